// How the survey windows run their own modal dialogs: exec() in the program, a script in tests
// (the script fills the dialog's widgets and returns the result), so no test blocks on a window.
#pragma once

#include <QDialog>

#include <functional>

namespace quor {

// Runs the dialog modally and returns its result (QDialog::Accepted or Rejected).
int RunSurveyDialog(QDialog& dialog);
// Tests install a script; an empty function restores exec().
void SetSurveyDialogRunner(std::function<int(QDialog&)> runner);

}  // namespace quor
