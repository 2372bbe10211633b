#include "app/qthost.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStatusBar>

#include "app/mainform.h"
#include "app/modal.h"
#include "core/project/project.h"
#include "modelling/stationcompute.h"
#include "survey/stationplan.h"

namespace quor {

static QString qs(const std::string& s) { return QString::fromStdString(s); }

void QtHost::setStatusText(int panel, const std::string& text) { mainForm_->setStatusPanelText(panel, qs(text)); }

void QtHost::showMessage(const std::string& text) { modal().message(mainForm_, qs(programName), qs(text)); }

bool QtHost::askYesNo(const std::string& text) { return modal().yesNo(mainForm_, qs(programName), qs(text)); }

std::string QtHost::inputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
    return modal().input(mainForm_, qs(caption), qs(prompt), qs(def)).toStdString();
}

void QtHost::processMessages() { QApplication::processEvents(); }

void QtHost::setMainWindowEnabled(bool enabled) { mainForm_->setEnabled(enabled); }

void QtHost::computeStationMisfit(StationData& station) { ComputeStationMisfit(station); }

bool QtHost::showLinesDialog(SurveyPlan& plan) {
    return ShowLinesDialog(plan, project.profile, mainForm_);
}

}  // namespace quor
