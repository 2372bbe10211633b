// The main window's commands of the survey windows: the lines dialog, the SEG-Y export and the
// electrode array window, and the pseudo-borehole export.
#include "app/mainform.h"
#include "app/pseudoboreholes.h"
#include "core/project/lines.h"
#include "core/project/project.h"
#include "views/survey/segyexport.h"
#include "views/station/arrayform.h"

namespace quor {

void TMainForm::connectSurveyCommands() {
    connectCommand("Setlines1", [] { SetLines(project); });
    connectCommand("SEGYfile1", [this] { ShowSegyExport(this); });
    connectCommand("PseudoBHdata1", [this] { ExportPseudoBoreholes(this); });
    // The "Array" window lives from start-up to the end of the program.
    registerWindowFactory("arform", [](TMainForm* owner) -> QWidget* { return new Tarform(owner); });
    longLivedWindow("arform");
    connectCommand("Displayarray1", [this] {
        if (!plotWindowOpen()) return;
        auto* arform = qobject_cast<Tarform*>(longLivedWindow("arform"));
        if (!arform) return;
        arform->DrawElectrodeArray();
        arform->show();
        arform->raise();
    });
}

}  // namespace quor
