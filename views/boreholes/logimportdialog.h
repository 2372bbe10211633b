// "Export text data": the window in which the columns of a LAS (or other text) file are assigned
// before its curves are imported. Row 0 ("Type") and row 1 ("Units") of the grid hold each
// column's type and unit, chosen from drop-down lists; the file's lines follow, numbered in
// column 0. "Start" and "End" mark the first and last data row; "OK" accepts.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include <vector>

#include "core/geology/logcurves.h"

class QAction;
class QToolBar;

namespace quor {

class StringGrid;
class LogColumnChoiceDelegate;

class Texpdfrmlog : public QDialog {
    Q_OBJECT
public:
    explicit Texpdfrmlog(QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    QAction* ToolButton1;  // "OK"
    QAction* ToolButton2;  // "Start"
    QAction* ToolButton3;  // "End"
    StringGrid* AdvStringGrid1;

    // The grid's content as data: typeNames, unitNames, rows, columnCount, startRow, endRow,
    // and, after BuildColumns, curves, logFlags, curveOfParameter and parameterOfCurve.
    LogImportTable table;

    // Loads a file into the table and the grid. False (grid reset) when it cannot be read.
    bool LoadFile(const QString& path);
    // Builds the curves from the column types; the grid's selected row stands in for an unset
    // start row. Samples at lasNullValue are left out.
    bool BuildColumns();

    // The "Start" and "End" buttons: the selected row becomes the start row (a data row only) or
    // the end row (any row but row 0).
    void setStartRow();
    void setEndRow();

    // What the drop-down list of a type or unit cell offers.
    QStringList choicesFor(int col, int row) const;

private:
    friend class LogColumnChoiceDelegate;
    void fillGrid();
    // A choice taken in a type or unit cell.
    void cellChosen(int col, int row);
    // Width of a cell of printable ASCII text (the grid's insets included); -1 for other text.
    int asciiTextWidth(const QString& text);
    LogColumnChoiceDelegate* choices_;
    QFont advancesFont_;
    std::vector<qreal> advances_;  // advance of each ASCII character in advancesFont_
};

}  // namespace quor
