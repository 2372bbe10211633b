/*
 * Runs each survey dialog through an installed runner when one is set, and through exec()
 * otherwise.
 */
#include "survey/surveymodal.h"

namespace quor {

namespace {
std::function<int(QDialog&)>& runner() {
    // Built on first use and empty until a runner is installed; an empty one sends dialogs back to
    // exec().
    static std::function<int(QDialog&)> r;
    return r;
}
}  // namespace

int RunSurveyDialog(QDialog& dialog) {
    if (runner()) return runner()(dialog);
    return dialog.exec();
}

void SetSurveyDialogRunner(std::function<int(QDialog&)> r) { runner() = std::move(r); }

}  // namespace quor
