#include "app/qthost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QStandardItemModel>

#include "app/mainform.h"
#include "app/mtplot.h"
#include "app/setupwindow.h"
#include "ui/modal.h"
#include "core/files/opendata.h"
#include "core/project/project.h"
#include "modelling/stationcompute.h"
#include "ui/chart/chart.h"
#include "views/survey/stationlocations.h"
#include "views/survey/stationplan.h"

namespace quor {

static QString qs(const std::string& s) { return QString::fromStdString(s); }

void QtHost::setStatusText(int panel, const std::string& text) { mainForm_->setStatusPanelText(panel, qs(text)); }

// The core asks for whichever window the user works in: the questions and messages belong to the
// window in front (an editor over the main window, a modal window), else to the main window.
QWidget* QtHost::askingWindow() const { return DialogParent(mainForm_); }

void QtHost::showMessage(const std::string& text) { modal().message(askingWindow(), qs(programName), qs(text)); }

bool QtHost::askYesNo(const std::string& text) { return modal().yesNo(askingWindow(), qs(programName), qs(text)); }

bool QtHost::askOkCancel(const std::string& text) {
    return modal().okCancel(askingWindow(), qs(programName), qs(text));
}

std::string QtHost::inputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
    return modal().input(askingWindow(), qs(caption), qs(prompt), qs(def)).toStdString();
}

bool QtHost::inputQuery(const std::string& caption, const std::string& prompt, std::string& answer) {
    QString text = qs(answer);
    if (!modal().inputQuery(askingWindow(), qs(caption), qs(prompt), text)) return false;
    answer = text.toStdString();
    return true;
}

void QtHost::processMessages() {
    // While a file opens or an inversion runs the commands that change the project are off.
    mainForm_->setBusy(ProjectBusy());
    // An inversion asks for the loop hundreds of times a station. Serving it at a steady pace
    // keeps Esc and the window answering at once, while the views' repaints queued in between
    // are coalesced into one each time.
    if (inversionRunning && served_.isValid() && served_.elapsed() < RunServeIntervalMs) return;
    flushStationViews();
    QApplication::processEvents();
    served_.start();
}

void QtHost::setMainWindowEnabled(bool enabled) {
    // A run ends (or a station of it): the views show where it stopped.
    if (enabled) flushStationViews();
    mainForm_->setBusy(!enabled || ProjectBusy());
}

void QtHost::setLineSelector(int lineCount, int selected) {
    QComboBox* box = mainForm_->lineSelector();
    const QSignalBlocker block(box);
    box->clear();
    for (int i = 1; i <= lineCount; ++i) box->addItem(QString("Line%1").arg(i));
    // A line without stations cannot be shown: its item stays (the items are numbered as the
    // lines) but cannot be chosen.
    if (auto* items = qobject_cast<QStandardItemModel*>(box->model())) {
        const alinedata& lines = project.profile.lines;
        for (int i = 0; i < lineCount && static_cast<size_t>(i) < lines.size(); ++i)
            if (QStandardItem* item = items->item(i)) item->setEnabled(!lines[static_cast<size_t>(i)].stations.empty());
    }
    if (selected >= 0 && selected < lineCount) box->setCurrentIndex(selected);
    showLineSelector(lineCount > 0);
}

void QtHost::showLineSelector(bool shown) {
    QWidget* panel = mainForm_->lineSelectorPanel();
    if (auto* a = qobject_cast<QAction*>(panel->property("toolbarAction").value<QObject*>())) a->setVisible(shown);
    panel->setVisible(shown);
}

int QtHost::selectedLine() const {
    QWidget* panel = mainForm_->lineSelectorPanel();
    auto* a = qobject_cast<QAction*>(panel->property("toolbarAction").value<QObject*>());
    if (a && !a->isVisible()) return -1;
    return mainForm_->lineSelector()->currentIndex();
}

void QtHost::setSaveCommandsEnabled(bool enabled) { mainForm_->setSaveCommandsEnabled(enabled); }

void QtHost::setInversionButtonImage(int index) {
    inversionImage_ = index;
    if (ToolbarButton* b = mainForm_->button("abcToolbarButton4")) b->setDown(index != 0);
}

StationRange QtHost::pasteRange() const {
    if (QAction* a = mainForm_->action("MenuItem2"); a && a->isChecked()) return StationRange::ToEnd;
    if (QAction* a = mainForm_->action("MenuItem3"); a && a->isChecked()) return StationRange::ToStart;
    return StationRange::Current;
}

bool QtHost::pasteUnfixedOnly() const {
    QAction* a = mainForm_->action("Unfixedonly1");
    return a && a->isChecked();
}

void QtHost::setFileDialogFolder(const std::string& folder) { fileDialogFolder_ = qs(folder); }

bool QtHost::checkForUpdates(const std::string& address) {
    // The answer comes later, without blocking the program; the check starts once the main
    // window is shown.
    mainForm_->startUpdateCheck(qs(address));
    return false;
}

int32_t QtHost::systemColorRgb(int index) const {
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (index) {
    case 5: c = pal.color(QPalette::Active, QPalette::Base); break;               // window
    case 8: c = pal.color(QPalette::Active, QPalette::Text); break;               // window text
    case 7: c = pal.color(QPalette::Active, QPalette::WindowText); break;         // menu text
    case 4: case 30: c = pal.color(QPalette::Active, QPalette::Window); break;    // menu, menu bar
    case 12: c = pal.color(QPalette::Active, QPalette::Dark); break;              // MDI workspace
    case 13: case 29: c = pal.color(QPalette::Active, QPalette::Highlight); break;
    case 14: c = pal.color(QPalette::Active, QPalette::HighlightedText); break;
    case 15: c = pal.color(QPalette::Active, QPalette::Button); break;            // button face
    case 16: c = pal.color(QPalette::Active, QPalette::Mid); break;               // button shadow
    case 17: c = pal.color(QPalette::Disabled, QPalette::Text); break;            // grey text
    case 18: c = pal.color(QPalette::Active, QPalette::ButtonText); break;
    case 20: c = pal.color(QPalette::Active, QPalette::Light); break;             // button highlight
    case 21: c = pal.color(QPalette::Active, QPalette::Shadow); break;            // dark shadow
    case 22: c = pal.color(QPalette::Active, QPalette::Midlight); break;          // 3D light
    case 23: c = pal.color(QPalette::Active, QPalette::ToolTipText); break;       // info text
    case 24: c = pal.color(QPalette::Active, QPalette::ToolTipBase); break;       // info background
    case 26: c = pal.color(QPalette::Active, QPalette::Link); break;              // hot light
    default: return DefaultSystemColorRgb(index);
    }
    return static_cast<int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

bool QtHost::showLinesDialog(SurveyPlan& plan, ProfileData& profile) {
    return ShowLinesDialog(plan, profile, mainForm_->displayState(), mainForm_);
}

void QtHost::editStationLocations(SurveyPlan& plan) {
    EditStationLocations(plan, false, Formsurv(mainForm_->displayState())->Chart1->leftAxis()->displayFactor, mainForm_);
}

bool QtHost::layersMinimize() const {
    QWidget* tool = mainForm_->toolWindow(1);
    const auto* w = tool ? tool->findChild<SetupWindow*>() : nullptr;
    return w && w->layersMinimize();
}

void QtHost::editMtStationPositions(arofstrM& positionTexts, arofboolM& use) {
    EditMtStationPositions(mainForm_, positionTexts, use);
}

}  // namespace quor
