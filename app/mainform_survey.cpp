// The main window's commands of the survey windows: the lines dialog and the SEG-Y export.
#include "app/mainform.h"
#include "core/project/lines.h"
#include "core/project/project.h"
#include "survey/segyexport.h"

namespace quor {

void TMainForm::connectSurveyCommands() {
    connectCommand("Setlines1", [] { SetLines(project); });
    connectCommand("SEGYfile1", [this] { ShowSegyExport(this); });
}

}  // namespace quor
