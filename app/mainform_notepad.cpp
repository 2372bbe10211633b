// The main window's entry into the VES notepad: the notepad is prepared and shown modally; when
// it closes with "Goto interpretation mode" the station file it wrote is opened as field data.
#include <QLayout>
#include <QSplitter>

#include <algorithm>

#include "ui/chart/chart.h"
#include "app/mainform.h"
#include "ui/modal.h"
#include "views/station/vesnotepad.h"

namespace quor {

namespace {

const bool notepadRegistered = [] {
    TMainForm::registerWindowFactory("frmeditor", [](TMainForm* owner) -> QWidget* { return new Tfrmeditor(owner); });
    return true;
}();

}  // namespace

void TMainForm::VESnotepad1Click() {
    auto* notepad = qobject_cast<Tfrmeditor*>(longLivedWindow("frmeditor"));
    if (!notepad) return;
    // Lay the window out before it runs modally: an empty sheet list, an empty grid and the
    // array type applied, the grid and the chart side by side in halves. The window is laid out
    // hidden and shown once, by the modal run: a show and a hide before it could leave the
    // window manager with a window it never maps while the run blocks the program.
    notepad->ClearSheets();
    notepad->ClearData();
    notepad->ensurePolished();
    if (QLayout* layout = notepad->layout()) layout->activate();
    notepad->ComboBox1Change(notepad);
    notepad->Chart1->replot();
    const int width = std::max(2, notepad->abcBiSplit1->width());
    notepad->abcBiSplit1->setSizes({width / 2, width - width / 2});
    if (modal().execDialog(notepad) != 1) return;
    // The caption and the recent-files list stay as they are.
    if (openFile(0, Tfrmeditor::InterpretationFilePath())) enableModelCommands();
}

}  // namespace quor
