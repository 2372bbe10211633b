// The main window's entry into the VES notepad: the notepad is prepared and shown modally; when
// it closes with "Goto interpretation mode" the station file it wrote is opened as field data.
#include <QCoreApplication>
#include <QSplitter>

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
    // array type applied.
    notepad->ClearSheets();
    notepad->ClearData();
    notepad->show();
    notepad->ComboBox1Change(notepad);
    notepad->Chart1->replot();
    const int half = notepad->abcBiSplit1->width() / 2;
    notepad->abcBiSplit1->setSizes({half, notepad->abcBiSplit1->width() - half});
    notepad->hide();
    QCoreApplication::processEvents();
    if (modal().execDialog(notepad) != 1) return;
    // The caption and the recent-files list stay as they are.
    if (openFile(0, Tfrmeditor::InterpretationFilePath())) enableModelCommands();
}

}  // namespace quor
