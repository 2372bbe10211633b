// The string grid of every table of the program: a QTableView over a table of strings addressed
// (column, row) like the tables of the program's descriptions.
//
// - At most one fixed row and one fixed column (row 0 and column 0): drawn as headers (bold when
//   fixedFontBold is set), never edited or selected, and kept in view while the cells scroll.
//   Column 0's width is the width of the row header; row 0's height that of the column header.
// - Column widths and row heights in pixels; hidden columns keep their number and content. A
//   column's set width is its least width: it is shown wider where a text of the column (its
//   header included) needs more in the font in use, measured again whenever cells, fonts or
//   sizes change.
// - Per-cell callbacks: look (background, font, font colour), alignment, edit rights, whether a
//   cell may become the current cell, validation of a typed text before it is accepted, and a
//   drawing hook that may draw a cell itself. Fonts named "symbol" draw their letters as Greek.
// - Check-box cells toggled by a click or the space bar.
// - Range selection; Ctrl+C copies the selection as tab-separated text; Ctrl+V pastes such text
//   at the selection's top-left cell, each pasted cell going through the edit rights and the
//   validation like a typed text.
// - Key presses reach `onKeyPress` first, also while a cell editor is open; a key it consumes is
//   neither typed into the editor nor handled by the grid.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ui/grid/gridtable.h"


namespace quor {

class StringGridModel;
class StringGridDelegate;
class StringGridHeader;

// What a cell looks like; the look callback may change any field.
struct GridCellLook {
    QColor background;
    QFont font;
    QColor fontColor;
};

// The state a cell is drawn in.
struct GridCellState {
    bool fixed = false;
    bool current = false;   // the grid's current cell
    bool selected = false;  // inside the selection (the current cell included)
};

class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // ---- size and content ----
    int colCount() const { return table_.colCount(); }
    int rowCount() const { return table_.rowCount(); }
    void setColCount(int cols) { setGridSize(cols, rowCount()); }
    void setRowCount(int rows) { setGridSize(colCount(), rows); }
    void setGridSize(int cols, int rows);
    int fixedCols() const { return fixedCols_; }
    int fixedRows() const { return fixedRows_; }
    void setFixedCols(int n);  // 0 or 1
    void setFixedRows(int n);  // 0 or 1

    QString cell(int col, int row) const { return table_.cell(col, row); }
    void setCell(int col, int row, const QString& text);
    void clearCells();
    const GridTable& table() const { return table_; }
    // Replaces size, cells and column widths.
    void setTable(const GridTable& table);

    // ---- geometry ----
    int defaultColWidth() const { return table_.defaultColWidth(); }
    void setDefaultColWidth(int px);
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int px);  // every row
    // The set (least) width of a column.
    int colWidths(int col) const { return table_.colWidth(col); }
    void setColWidths(int col, int px);
    // The width a column is shown with: its set width or, when wider, what its widest text needs.
    int shownColWidth(int col) const;
    // The width the text of a cell needs (insets and grid line included; a text with font tags
    // measured as the HTML-like text the views draw it as); 0 for an empty cell.
    int cellTextWidth(int col, int row) const;
    // Measures the columns whose texts or fonts changed now rather than at the next turn of the
    // event loop.
    void fitColumns();
    // Asks for a column (-1: every column) to be measured again, e.g. after what onMeasureCell
    // gives changed without a change of text.
    void refitColumns(int col = -1);
    int rowHeights(int row) const;
    void setRowHeights(int row, int px);
    void setGridColumnHidden(int col, bool hidden);
    bool gridColumnHidden(int col) const;

    // ---- current cell and selection ----
    int col() const;  // current cell; -1 when none
    int row() const;
    // Makes (col, row) the current cell (a data cell inside the grid), selecting it alone.
    void setCurrentCell(int col, int row);
    // The selected block in grid coordinates (the current cell when nothing else is selected);
    // null when there is no current cell.
    QRect selectionRect() const;
    void selectRange(int col0, int row0, int col1, int row1);
    // The cell (col, row) under a position of the grid widget, header cells included; false
    // outside the cells.
    bool cellAt(const QPoint& pos, int& col, int& row) const;
    // The rectangle of a cell in the grid widget's coordinates (empty when not shown).
    QRect cellRect(int col, int row) const;

    // ---- clipboard ----
    QString selectionText() const;  // tab-separated, CR LF between rows
    void copySelectionToClipboard() const;
    // Pastes tab-separated text at the top-left cell of the selection; cells beyond the grid
    // are dropped. Returns the number of cells written.
    int pasteText(const QString& text);
    int pasteFromClipboard();

    // ---- options ----
    bool editable() const { return editable_; }
    void setEditable(bool on);
    void setRangeSelect(bool on);
    bool fixedFontBold() const { return fixedFontBold_; }
    void setFixedFontBold(bool on);
    QColor gridLineColor() const { return gridLineColor_; }
    void setGridLineColor(const QColor& c);
    void setFixedColor(const QColor& c);
    void setLines(bool vertical, bool horizontal);  // lines between data cells
    void setColumnSizing(bool on);                  // the user may drag column widths
    void setFocusFrame(bool on);                    // dotted frame around the current cell

    // ---- check boxes ----
    void addCheckBox(int col, int row, bool state);
    void removeCheckBox(int col, int row);
    bool hasCheckBox(int col, int row) const;
    bool checkBoxState(int col, int row) const;
    void setCheckBoxState(int col, int row, bool state);  // no callback

    // ---- editing ----
    bool isEditing() const;
    // Opens the cell editor on the current cell (when it may be edited).
    void showCellEditor();
    // Closes the cell editor without taking its text.
    void hideCellEditor();
    QLineEdit* cellEditor() const { return editor_; }
    // As if the user had typed text into (col, row) and pressed Enter: edit rights, then the
    // validation; true when the text was taken.
    bool editCell(int col, int row, const QString& text);
    // Whether a cell may be edited now (grid editable, not fixed, no check box, edit rights).
    bool canEditCell(int col, int row) const;
    bool canSelectCell(int col, int row) const;

    // ---- callbacks ----
    std::function<void(int col, int row, const GridCellState& state, GridCellLook& look)> onGetCellColor;
    std::function<void(int col, int row, Qt::Alignment& alignment)> onGetAlignment;
    std::function<bool(int col, int row)> onCanEditCell;
    std::function<bool(int col, int row)> onCanSelectCell;
    // The current cell moved to (col, row).
    std::function<void(int col, int row)> onSelectCell;
    // A typed or pasted text: valid starts true; the text may be changed.
    std::function<void(int col, int row, QString& text, bool& valid)> onCellValidate;
    // A cell's text was changed by the user.
    std::function<void(int col, int row)> onCellChanged;
    std::function<void(int col, int row, bool state)> onCheckBoxClick;
    // Draws a cell itself and returns true; false leaves the cell to the grid's drawing.
    std::function<bool(QPainter& painter, const QRect& rect, int col, int row, const GridCellState& state)> onDrawCell;
    // The width a cell drawn by onDrawCell needs (its whole width, insets included); a negative
    // value leaves the cell to be measured by its text.
    std::function<int(int col, int row)> onMeasureCell;
    // Mouse over the cells (header cells included): press with its button and global position,
    // double click, move (col = row = -1 outside the cells).
    std::function<void(int col, int row, Qt::MouseButton button, const QPoint& globalPos)> onCellMouseDown;
    std::function<void(int col, int row)> onCellDblClick;
    std::function<void(int col, int row)> onCellMouseMove;
    // A cell editor was opened on (col, row).
    std::function<void(int col, int row)> onEditorShown;
    // Every key press of the grid and its cell editor; true consumes the key.
    std::function<bool(QKeyEvent* event)> onKeyPress;

    // The tool tip over the cells and the headers.
    void setHint(const QString& hint);

    // ---- drawing (for the layers that paint a grid elsewhere, e.g. on a printed page) ----
    GridCellLook cellLook(int col, int row, const GridCellState& state) const;
    Qt::Alignment cellAlignment(int col, int row) const;
    void paintCell(QPainter& painter, const QRect& rect, int col, int row, const GridCellState& state) const;
    // The whole grid as shown (all rows and columns, headers included) into a picture.
    QImage renderImage() const;

    // ---- Qt index mapping ----
    QModelIndex indexOf(int col, int row) const;  // invalid for fixed cells

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // The key handler shared by the grid and its editor; true when the key was consumed.
    virtual bool gridKeyPress(QKeyEvent* event);

private:
    friend class StringGridModel;
    friend class StringGridDelegate;
    friend class StringGridHeader;

    void rebuildModel();
    void applyGeometry();
    int measureColumn(int col) const;
    int fittedWidth(int col) const;  // the set width or the last measured text width
    void editorCreated(QLineEdit* editor);
    bool mouseOnHeader(QObject* watched, QEvent* event);
    bool toggleCheckBox(int col, int row);
    bool cellSelected(int col, int row) const;
    GridCellState stateOf(int col, int row) const;

    GridTable table_;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int defaultRowHeight_ = 24;
    std::map<int, int> rowHeights_;  // rows with their own height
    std::map<int, bool> hiddenCols_;
    std::map<std::pair<int, int>, bool> checkBoxes_;  // (col, row) -> state
    bool editable_ = false;
    bool fixedFontBold_ = false;
    bool verticalLines_ = true;
    bool horizontalLines_ = true;
    bool focusFrame_ = true;
    QColor gridLineColor_ = QColor(192, 192, 192);
    QColor fixedColor_ = QColor(240, 240, 240);
    StringGridModel* model_ = nullptr;
    StringGridDelegate* delegate_ = nullptr;
    StringGridHeader* hHeader_ = nullptr;
    StringGridHeader* vHeader_ = nullptr;
    QWidget* corner_ = nullptr;
    QPointer<QLineEdit> editor_;
    bool syncing_ = false;  // geometry being applied: header resizes are not user sizing
    bool forwardingKey_ = false;  // the view passes a key on to a new editor
    std::vector<int> textWidths_;    // per column: what its widest text needs, as last measured
    std::vector<char> stale_;        // per column: to be measured again
    bool fitQueued_ = false;
};

}  // namespace quor
