// Project information: the ten descriptive lines of the project (note entries 0 to 9) edited in
// the "Project information" dialog, and the "Information" table that six of them feed, which
// the print previews place on the page as a title block and which is kept in ".tbl" files.
#pragma once

#include <QDialog>
#include <QWidget>

#include <array>

class QLineEdit;
class QLabel;
class QToolButton;

namespace quor {

class StringGrid;
class TMainForm;

// The dialog: labelled edits Edit1 .. Edit10 (Edit9 and Edit10 without labels, full width).
class Tprjinf : public QDialog {
    Q_OBJECT
public:
    explicit Tprjinf(QWidget* parent = nullptr);
    QLineEdit* edit(int i) const { return edits_[static_cast<size_t>(i)]; }  // 0..9 = Edit1..Edit10

private:
    std::array<QLineEdit*, 10> edits_{};
};

// The table window: a toolbar with "Open" and "Save" above the 2 x 4 grid.
class Tinfofrm : public QWidget {
    Q_OBJECT
public:
    explicit Tinfofrm(QWidget* parent = nullptr);
    StringGrid* grid() const { return grid_; }
    // Open dialog "Table files|*.tbl"; the file is read into the grid; a failure is reported and
    // leaves the grid as it was.
    void SpeedButton1Click();
    // Save dialog with the same filter; the name's extension becomes ".tbl".
    void SpeedButton2Click();

private:
    StringGrid* grid_ = nullptr;
};

// Table cell (column, row) of note entry i, or false for the entries without a cell.
bool InfoTableCell(int note, int& col, int& row);

// The table window of the program (created on first use, kept until DestroyInfoForm).
Tinfofrm* InfoForm();
void DestroyInfoForm();

// The main window's "Project information": nothing without stations on the current line; the
// note entries 0 .. 9 go into the edits (a project with fewer notes gets empty ones), the
// dialog is shown modally, the texts go back into the notes and the table cells.
void Projectinformation1Click(QWidget* parent);

// Connects "Project information", "Excel report" and "Excel map" of the main window.
void ConnectInformationCommands(TMainForm* form);

}  // namespace quor
