// The main window's file commands: open, save, the recent-files list, model files, the
// joint-inversion file, boundaries and smoothing.
#include <QFileInfo>

#include "app/mainform.h"
#include "core/project/dataconfig.h"
#include "core/settings/filemenuopens.h"
#include "core/settings/settings.h"

namespace quor {

void TMainForm::connectFileCommands() {
    recentFiles_->setOnAction([this](const std::string& fileName) { FileMenuOpens1Action(fileName); });
}

void TMainForm::FileMenuOpens1Action(const std::string& fileName) {
    (void)fileName;
}

}  // namespace quor
