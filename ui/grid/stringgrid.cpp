/*
 * Shows a GridTable in a QTableView, with at most one fixed row and one fixed column. The fixed
 * row is drawn by the horizontal header, the fixed column by the vertical header, and cell (0,0)
 * by the view's corner button. The data cells come from a model offset by (fixedCols_,
 * fixedRows_). All drawing goes through paintCell, which asks cellLook, cellAlignment and the on…
 * hooks. Column widths are the stored width in table_ used as a minimum, raised to the widest
 * text; refitColumns marks columns stale, and a single queued fitColumns measures them. syncing_
 * is set during code-driven header resizes so the sectionResized handlers do not write those sizes
 * back. Size or fixed-count changes go through rebuildModel.
 */
#include "ui/grid/stringgrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>

#include "ui/chart/htmltext.h"
#include "ui/chart/symbolfont.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// The Qt model: the data cells (fixed cells are the headers).
class StringGridModel : public QAbstractTableModel {
public:
    // The model keeps only the grid pointer; it is parented to the grid, so the grid owns it.
    explicit StringGridModel(StringGrid* grid) : QAbstractTableModel(grid), g_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // The max with 0 covers a grid with fewer rows than fixed rows, such as 0 rows with one
        // fixed row, which would otherwise give -1.
        return parent.isValid() ? 0 : std::max(0, g_->rowCount() - g_->fixedRows());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, g_->colCount() - g_->fixedCols());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return g_->cell(index.column() + g_->fixedCols(), index.row() + g_->fixedRows());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Header texts come from row 0 and column 0. applyGeometry hides a header when there is no
        // fixed row or column to show.
        if (orientation == Qt::Horizontal) return g_->cell(section + g_->fixedCols(), 0);
        return g_->cell(0, section + g_->fixedRows());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        const int col = index.column() + g_->fixedCols();
        const int row = index.row() + g_->fixedRows();
        // Cells the grid refuses are neither enabled nor selectable, so the view never makes them
        // current or selected.
        if (!g_->canSelectCell(col, row)) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (g_->canEditCell(col, row)) f |= Qt::ItemIsEditable;
        return f;
    }
    // A full reset invalidates every index; it is needed whenever the size or fixed counts change,
    // because they shift the offsets.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // Sends a change to dataChanged or to the matching header signal, depending on which area the
    // cell is in. The corner cell (both fixed) emits nothing; StringGrid::setCell repaints the
    // corner button itself.
    void cellChanged(int col, int row) {
        if (col >= g_->fixedCols() && row >= g_->fixedRows()) {
            const QModelIndex i = index(row - g_->fixedRows(), col - g_->fixedCols());
            emit dataChanged(i, i);
        } else if (row < g_->fixedRows() && col >= g_->fixedCols()) {
            emit headerDataChanged(Qt::Horizontal, col - g_->fixedCols(), col - g_->fixedCols());
        } else if (col < g_->fixedCols() && row >= g_->fixedRows()) {
            emit headerDataChanged(Qt::Vertical, row - g_->fixedRows(), row - g_->fixedRows());
        }
    }

private:
    StringGrid* g_;
};

// ---------------------------------------------------------------------------------------------
// Draws the data cells through the grid and edits them with a line edit.
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), g_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int col = index.column() + g_->fixedCols();
        const int row = index.row() + g_->fixedRows();
        // Style and option state are ignored: the grid computes the cell state from its own
        // current cell and selection.
        g_->paintCell(*painter, option.rect, col, row, g_->stateOf(col, row));
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setFont(g_->font());
        // The grid records the editor here; isEditing and hideCellEditor depend on that record.
        g_->editorCreated(edit);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(g_->cell(index.column() + g_->fixedCols(), index.row() + g_->fixedRows()));
    }
    // Goes through editCell, so the edit-permission check, the validation hook and the change
    // hooks all apply to typed text.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            g_->editCell(index.column() + g_->fixedCols(), index.row() + g_->fixedRows(), edit->text());
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // One pixel smaller than the cell, so the grid lines at the right and bottom stay visible
        // while editing.
        editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
    }

protected:
    // The grid's key handler sees the editor's keys before the editor and the delegate do.
    bool eventFilter(QObject* object, QEvent* event) override {
        // forwardingKey_ is set while StringGrid::keyPressEvent passes a key on to the view.
        // Skipping the handler then keeps a key that opens the editor from reaching the grid's
        // handler a second time.
        if (event->type() == QEvent::KeyPress && !g_->forwardingKey_) {
            if (g_->gridKeyPress(static_cast<QKeyEvent*>(event))) return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    StringGrid* g_;
};

// ---------------------------------------------------------------------------------------------
// Row 0 (horizontal) and column 0 (vertical), drawn as the grid's fixed cells.
class StringGridHeader : public QHeaderView {
public:
    StringGridHeader(Qt::Orientation o, StringGrid* grid) : QHeaderView(o, grid), g_(grid) {
        // Sections are not clickable, so a header press never selects a whole row or column; mouse
        // tracking lets moves reach the grid's event filter.
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        viewport()->setMouseTracking(true);
    }
    // A horizontal section is a column of row 0, and a vertical section is a row of column 0. With
    // one fixed column, horizontal logical 2 is grid column 3.
    int gridCol(int logical) const { return orientation() == Qt::Horizontal ? logical + g_->fixedCols() : 0; }
    int gridRow(int logical) const { return orientation() == Qt::Horizontal ? 0 : logical + g_->fixedRows(); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        const int col = gridCol(logicalIndex), row = gridRow(logicalIndex);
        painter->save();
        // Header sections are painted as grid cells through paintCell, in the fixed state that
        // stateOf gives them.
        g_->paintCell(*painter, rect, col, row, g_->stateOf(col, row));
        painter->restore();
    }

private:
    StringGrid* g_;
};

// ---------------------------------------------------------------------------------------------

StringGrid::StringGrid(QWidget* parent) : QTableView(parent) {
    model_ = new StringGridModel(this);
    delegate_ = new StringGridDelegate(this);
    hHeader_ = new StringGridHeader(Qt::Horizontal, this);
    vHeader_ = new StringGridHeader(Qt::Vertical, this);
    setHorizontalHeader(hHeader_);
    setVerticalHeader(vHeader_);
    setModel(model_);
    setItemDelegate(delegate_);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts switched off; setEditable installs the edit triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    hHeader_->setSectionResizeMode(QHeaderView::Fixed);
    vHeader_->setSectionResizeMode(QHeaderView::Fixed);
    // Header viewports are filtered so presses, double clicks and moves on them reach
    // mouseOnHeader.
    hHeader_->viewport()->installEventFilter(this);
    vHeader_->viewport()->installEventFilter(this);
    // The corner cell (0, 0) is the view's corner button: drawn and pressed as a grid cell.
    for (QAbstractButton* b : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner_ = b;
        corner_->installEventFilter(this);
    }
    connect(hHeader_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A width dragged by the user becomes the column's stored width, which fittedWidth then
        // uses as the minimum.
        if (!syncing_) table_.setColWidth(logical + fixedCols_, size);
    });
    connect(vHeader_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Row heights are keyed by grid row, so the vertical header's logical index is shifted
        // back by fixedRows_.
        if (!syncing_) rowHeights_[logical + fixedRows_] = size;
    });
    table_.setDefaultColWidth(64);
    applyGeometry();
}

StringGrid::~StringGrid() = default;

// ---- size and content ----

void StringGrid::setGridSize(int cols, int rows) {
    // Only the lower bound is applied here; table_.setSize clamps to MaxCols and MaxRows.
    cols = std::max(0, cols);
    rows = std::max(0, rows);
    if (cols == colCount() && rows == rowCount()) return;
    // The current cell is taken before the reset clears it, and restored only if it still lies
    // inside the new size.
    const int c = col(), r = row();
    table_.setSize(cols, rows);
    // Check boxes outside the new size are dropped, so none refers to a cell the table no longer
    // has.
    std::erase_if(checkBoxes_, [&](const auto& e) { return e.first.first >= cols || e.first.second >= rows; });
    rebuildModel();
    if (c >= 0 && r >= 0 && c < cols && r < rows) setCurrentCell(c, r);
}

void StringGrid::setFixedCols(int n) {
    // Limited to 0 or 1, because only one header in each direction draws fixed cells.
    n = std::clamp(n, 0, 1);
    if (n == fixedCols_) return;
    fixedCols_ = n;
    rebuildModel();
}

void StringGrid::setFixedRows(int n) {
    n = std::clamp(n, 0, 1);
    if (n == fixedRows_) return;
    fixedRows_ = n;
    rebuildModel();
}

void StringGrid::setCell(int col, int row, const QString& text) {
    // Unchanged text does nothing, so there is no repaint and no refit. Unlike editCell, this path
    // calls neither the validation hook nor the change hook.
    if (!table_.contains(col, row) || table_.cell(col, row) == text) return;
    table_.setCell(col, row, text);
    model_->cellChanged(col, row);
    // The corner cell has no model index, so its button is repainted directly.
    if (row < fixedRows_ && col < fixedCols_ && corner_) corner_->update();
    refitColumns(col);
}

void StringGrid::clearCells() {
    table_.clearCells();
    refitColumns();
    viewport()->update();
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
    if (corner_) corner_->update();
}

void StringGrid::setTable(const GridTable& table) {
    const int c = col(), r = row();
    table_ = table;
    // Check boxes beyond the new table's size are removed, as in setGridSize.
    std::erase_if(checkBoxes_, [&](const auto& e) {
        return e.first.first >= table_.colCount() || e.first.second >= table_.rowCount();
    });
    rebuildModel();
    if (table_.contains(c, r)) setCurrentCell(c, r);
}

void StringGrid::rebuildModel() {
    // The open editor is closed first, because its index becomes invalid once the model resets.
    if (editor_) hideCellEditor();
    model_->reset();
    applyGeometry();
    if (corner_) corner_->update();
    refitColumns();
}

// ---- geometry ----

void StringGrid::applyGeometry() {
    syncing_ = true;
    // The horizontal header is shown only with a fixed row and at least one row. The vertical
    // header also hides when column 0 is a hidden column.
    hHeader_->setVisible(fixedRows_ > 0 && rowCount() > 0);
    vHeader_->setVisible(fixedCols_ > 0 && colCount() > 0 && !gridColumnHidden(0));
    vHeader_->setDefaultSectionSize(std::max(1, defaultRowHeight_));
    if (fixedRows_ > 0) hHeader_->setFixedHeight(rowHeights(0));
    // The fixed column is the whole width of the vertical header, so its fitted width sets that
    // header's width.
    if (fixedCols_ > 0) vHeader_->setFixedWidth(fittedWidth(0));
    for (int c = fixedCols_; c < colCount(); ++c) {
        hHeader_->resizeSection(c - fixedCols_, fittedWidth(c));
        setColumnHidden(c - fixedCols_, gridColumnHidden(c));
    }
    for (int r = fixedRows_; r < rowCount(); ++r) {
        const int h = rowHeights(r);
        // Sections already at the right height are left alone, which saves work on tall grids.
        if (vHeader_->sectionSize(r - fixedRows_) != h) vHeader_->resizeSection(r - fixedRows_, h);
    }
    syncing_ = false;
    updateGeometries();
    viewport()->update();
}

void StringGrid::setDefaultColWidth(int px) {
    table_.setDefaultColWidth(px);
    applyGeometry();
}

void StringGrid::setDefaultRowHeight(int px) {
    defaultRowHeight_ = std::max(1, px);
    // Clearing the explicit heights makes every row take the new default.
    rowHeights_.clear();
    applyGeometry();
}

void StringGrid::setColWidths(int col, int px) {
    if (col < 0 || col >= colCount()) return;
    table_.setColWidth(col, px);
    syncing_ = true;
    // The fixed column is resized through the vertical header's width; other columns through their
    // horizontal section.
    if (col < fixedCols_) vHeader_->setFixedWidth(fittedWidth(col));
    else hHeader_->resizeSection(col - fixedCols_, fittedWidth(col));
    syncing_ = false;
    updateGeometries();
}

// ---- column widths that fit their texts ----

int StringGrid::fittedWidth(int col) const {
    // textWidths_ can be shorter than the column count before the first fit; missing entries count
    // as 0.
    const int text = col >= 0 && static_cast<size_t>(col) < textWidths_.size() ? textWidths_[static_cast<size_t>(col)] : 0;
    return std::max(colWidths(col), text);
}

int StringGrid::shownColWidth(int col) const {
    // A stale column is measured at once instead of waiting for the queued fit, so renderImage and
    // the print pictures get current widths.
    if (col >= 0 && static_cast<size_t>(col) < stale_.size() && stale_[static_cast<size_t>(col)])
        return std::max(colWidths(col), measureColumn(col));
    return fittedWidth(col);
}

int StringGrid::cellTextWidth(int col, int row) const {
    // A measuring hook that returns a negative width falls back to the default measurement below.
    if (onMeasureCell && table_.contains(col, row))
        if (const int w = onMeasureCell(col, row); w >= 0) return w;
    QString text = cell(col, row);
    const bool box = hasCheckBox(col, row);
    if (text.isEmpty() && !box) return 0;
    GridCellState s;
    s.fixed = col < fixedCols_ || row < fixedRows_;
    const GridCellLook look = cellLook(col, row, s);
    // paintCell draws the text 2 pixels in from either side of the cell without its grid line.
    constexpr int insets = 2 + 2 + 1;
    int w = 0;
    if (text.contains(QLatin1String("<font"), Qt::CaseInsensitive)) {
        // Headers with font tags are drawn by the views' hooks as HTML-like text.
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&probe);
        painter.setFont(look.font);
        QSize extent;
        HtmlTextExtent(painter, text, extent);
        w = extent.width() + insets;
    } else if (!text.isEmpty()) {
        // The symbol font draws its letters as other characters: the text is measured as drawn.
        const QFont font = SymbolResolvedFont(look.font, text);
        w = QFontMetrics(font, this).horizontalAdvance(text) + insets;
    }
    // The check box is 13 pixels square, so a cell with one is at least 18 pixels wide even
    // without text.
    if (box) w = std::max(w, 13 + insets);
    return w;
}

int StringGrid::measureColumn(int col) const {
    int w = 0;
    // Every row is measured, fixed ones included, so the cost grows with the row count.
    for (int r = 0; r < rowCount(); ++r) w = std::max(w, cellTextWidth(col, r));
    return w;
}

// Marks a column (-1: every column) to be measured again and asks for a fit.
void StringGrid::refitColumns(int col) {
    // Both vectors follow the current column count; added entries start neither stale nor
    // measured.
    stale_.resize(static_cast<size_t>(colCount()), 0);
    textWidths_.resize(static_cast<size_t>(colCount()), 0);
    if (col < 0) std::fill(stale_.begin(), stale_.end(), 1);
    else if (static_cast<size_t>(col) < stale_.size()) stale_[static_cast<size_t>(col)] = 1;
    // Repeated calls before the fit runs only add stale marks and share one queued fit.
    if (fitQueued_) return;
    fitQueued_ = true;
    // Measured once the cells of a change are all set, as the cells are drawn.
    QMetaObject::invokeMethod(this, [this] { fitColumns(); }, Qt::QueuedConnection);
}

void StringGrid::fitColumns() {
    // The flag is cleared first, so a refit requested during this fit queues a new one.
    fitQueued_ = false;
    stale_.resize(static_cast<size_t>(colCount()), 0);
    textWidths_.resize(static_cast<size_t>(colCount()), 0);
    bool changed = false;
    syncing_ = true;
    for (int c = 0; c < colCount(); ++c) {
        if (!stale_[static_cast<size_t>(c)]) continue;
        stale_[static_cast<size_t>(c)] = 0;
        const int w = measureColumn(c);
        // An unchanged measurement leaves the header untouched.
        if (w == textWidths_[static_cast<size_t>(c)]) continue;
        textWidths_[static_cast<size_t>(c)] = w;
        changed = true;
        // The new width is kept; setGridColumnHidden calls applyGeometry, which sizes the column
        // from fittedWidth when it is shown again.
        if (gridColumnHidden(c)) continue;  // sized when it is shown again
        if (c < fixedCols_) vHeader_->setFixedWidth(fittedWidth(c));
        else hHeader_->resizeSection(c - fixedCols_, fittedWidth(c));
    }
    syncing_ = false;
    if (changed) {
        updateGeometries();
        viewport()->update();
    }
}

void StringGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A new font changes every measured text width.
    if (event->type() == QEvent::FontChange) refitColumns();
}

int StringGrid::rowHeights(int row) const {
    auto it = rowHeights_.find(row);
    // Rows without an explicit entry take defaultRowHeight_.
    return it == rowHeights_.end() ? defaultRowHeight_ : it->second;
}

void StringGrid::setRowHeights(int row, int px) {
    if (row < 0 || row >= rowCount()) return;
    rowHeights_[row] = std::max(1, px);
    syncing_ = true;
    // The fixed row is the horizontal header, so its height is that header's fixed height.
    if (row < fixedRows_) hHeader_->setFixedHeight(px);
    else vHeader_->resizeSection(row - fixedRows_, px);
    syncing_ = false;
    updateGeometries();
}

void StringGrid::setGridColumnHidden(int col, bool hidden) {
    if (col < 0) return;
    // A column is hidden exactly when it has an entry in hiddenCols_.
    if (hidden) hiddenCols_[col] = true;
    else hiddenCols_.erase(col);
    applyGeometry();
}

bool StringGrid::gridColumnHidden(int col) const { return hiddenCols_.count(col) != 0; }

// ---- current cell and selection ----

QModelIndex StringGrid::indexOf(int col, int row) const {
    // Fixed cells and cells outside the table have no model index; callers treat the invalid index
    // as "no such cell".
    if (col < fixedCols_ || row < fixedRows_ || !table_.contains(col, row)) return {};
    return model_->index(row - fixedRows_, col - fixedCols_);
}

int StringGrid::col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + fixedCols_ : -1;
}

int StringGrid::row() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + fixedRows_ : -1;
}

void StringGrid::setCurrentCell(int col, int row) {
    const QModelIndex i = indexOf(col, row);
    if (!i.isValid()) return;
    // ClearAndSelect makes the new current cell the only selected cell.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
    if (current.isValid() && onSelectCell) onSelectCell(current.column() + fixedCols_, current.row() + fixedRows_);
}

QRect StringGrid::selectionRect() const {
    const QModelIndexList sel = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // With no selection, the current cell gives a 1×1 rectangle. With neither, the null QRect
    // makes selectionText and pasteText do nothing.
    if (sel.isEmpty()) {
        if (col() < 0) return {};
        return QRect(col(), row(), 1, 1);
    }
    // Takes the bounding box of the selected indexes. Example: model columns 0 and 2 and rows 1
    // and 3, with one fixed row and column, give the grid rectangle (1,2)–(3,4).
    int c0 = INT_MAX, r0 = INT_MAX, c1 = -1, r1 = -1;
    for (const QModelIndex& i : sel) {
        c0 = std::min(c0, i.column());
        c1 = std::max(c1, i.column());
        r0 = std::min(r0, i.row());
        r1 = std::max(r1, i.row());
    }
    return QRect(QPoint(c0 + fixedCols_, r0 + fixedRows_), QPoint(c1 + fixedCols_, r1 + fixedRows_));
}

void StringGrid::selectRange(int col0, int row0, int col1, int row1) {
    // Both corners are clamped into the data area. Example: (0,0)–(99,99) on a 5×5 grid with one
    // fixed row and column becomes (1,1)–(4,4).
    const QModelIndex a = indexOf(std::max(col0, fixedCols_), std::max(row0, fixedRows_));
    const QModelIndex b = indexOf(std::min(col1, colCount() - 1), std::min(row1, rowCount() - 1));
    if (!a.isValid() || !b.isValid()) return;
    // The current index moves to the top-left corner without touching the selection; the next line
    // then replaces the selection with the whole range.
    selectionModel()->setCurrentIndex(a, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    viewport()->update();
}

bool StringGrid::cellSelected(int col, int row) const {
    const QModelIndex i = indexOf(col, row);
    return i.isValid() && selectionModel() && selectionModel()->isSelected(i);
}

GridCellState StringGrid::stateOf(int col, int row) const {
    GridCellState s;
    s.fixed = col < fixedCols_ || row < fixedRows_;
    // Fixed cells are never current or selected, and the current cell always counts as selected.
    s.current = !s.fixed && col == this->col() && row == this->row();
    s.selected = !s.fixed && (s.current || cellSelected(col, row));
    return s;
}

bool StringGrid::cellAt(const QPoint& pos, int& col, int& row) const {
    col = row = -1;
    // The corner is treated as cell (0,0) only when there is both a fixed row and a fixed column.
    if (corner_ && corner_->isVisible() && corner_->geometry().contains(pos) && fixedCols_ && fixedRows_) {
        col = row = 0;
        return table_.contains(0, 0);
    }
    if (hHeader_->isVisible() && hHeader_->geometry().contains(pos)) {
        // Positions are in grid coordinates and are shifted into the header's own coordinates
        // before the section lookup.
        const int l = hHeader_->logicalIndexAt(pos - hHeader_->geometry().topLeft());
        if (l < 0) return false;
        col = l + fixedCols_;
        row = 0;
        return true;
    }
    if (vHeader_->isVisible() && vHeader_->geometry().contains(pos)) {
        const int l = vHeader_->logicalIndexAt(pos - vHeader_->geometry().topLeft());
        if (l < 0) return false;
        col = 0;
        row = l + fixedRows_;
        return true;
    }
    if (viewport()->geometry().contains(pos)) {
        const QModelIndex i = indexAt(pos - viewport()->geometry().topLeft());
        if (!i.isValid()) return false;
        col = i.column() + fixedCols_;
        row = i.row() + fixedRows_;
        return true;
    }
    return false;
}

QRect StringGrid::cellRect(int col, int row) const {
    if (!table_.contains(col, row)) return {};
    const bool fixedCol = col < fixedCols_, fixedRow = row < fixedRows_;
    // The corner cell's rectangle is the corner button's geometry, or empty when there is no
    // button.
    if (fixedCol && fixedRow) return corner_ ? corner_->geometry() : QRect();
    if (fixedRow) {
        const int l = col - fixedCols_;
        return QRect(hHeader_->geometry().left() + hHeader_->sectionViewportPosition(l), hHeader_->geometry().top(),
                     hHeader_->sectionSize(l), hHeader_->height());
    }
    if (fixedCol) {
        const int l = row - fixedRows_;
        return QRect(vHeader_->geometry().left(), vHeader_->geometry().top() + vHeader_->sectionViewportPosition(l),
                     vHeader_->width(), vHeader_->sectionSize(l));
    }
    // visualRect is in viewport coordinates and is shifted into grid coordinates to match the
    // header cases.
    return visualRect(indexOf(col, row)).translated(viewport()->geometry().topLeft());
}

// ---- clipboard ----

QString StringGrid::selectionText() const {
    const QRect r = selectionRect();
    if (r.isNull()) return {};
    QString out;
    // Cells in a row are separated by tabs, and every row, the last included, ends with CR LF.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (x > r.left()) out += u'\t';
            out += cell(x, y);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

void StringGrid::copySelectionToClipboard() const {
    if (QClipboard* cb = QApplication::clipboard()) cb->setText(selectionText());
}

int StringGrid::pasteText(const QString& text) {
    const QRect r = selectionRect();
    if (r.isNull() || text.isEmpty()) return 0;
    QString t = text;
    // CR LF and lone CR both become LF. A final empty line is dropped, so "a\tb\r\nc\r\n" pastes
    // a\tb into two cells of the first row and c into the next row.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    int written = 0;
    for (int dy = 0; dy < lines.size(); ++dy) {
        const int y = r.top() + dy;
        // Pasting never enlarges the grid; rows and columns past its end are dropped.
        if (y >= rowCount()) break;
        const QStringList cells = lines[dy].split(u'\t');
        for (int dx = 0; dx < cells.size(); ++dx) {
            const int x = r.left() + dx;
            if (x >= colCount()) break;
            // Each cell goes through editCell, so refused or rejected cells are not counted as
            // written.
            if (editCell(x, y, cells[dx])) ++written;
        }
    }
    return written;
}

int StringGrid::pasteFromClipboard() {
    QClipboard* cb = QApplication::clipboard();
    return cb ? pasteText(cb->text()) : 0;
}

// ---- options ----

void StringGrid::setEditable(bool on) {
    editable_ = on;
    setEditTriggers(on ? (QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::DoubleClicked)
                       : QAbstractItemView::NoEditTriggers);
}

void StringGrid::setRangeSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

void StringGrid::setFixedFontBold(bool on) {
    fixedFontBold_ = on;
    refitColumns();
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
}

void StringGrid::setGridLineColor(const QColor& c) {
    gridLineColor_ = c;
    viewport()->update();
}

void StringGrid::setFixedColor(const QColor& c) {
    fixedColor_ = c;
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
}

void StringGrid::setLines(bool vertical, bool horizontal) {
    verticalLines_ = vertical;
    horizontalLines_ = horizontal;
    viewport()->update();
}

void StringGrid::setFocusFrame(bool on) {
    focusFrame_ = on;
    viewport()->update();
}

void StringGrid::setColumnSizing(bool on) {
    hHeader_->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// ---- check boxes ----

void StringGrid::addCheckBox(int col, int row, bool state) {
    if (!table_.contains(col, row)) return;
    // Adding a box where one already exists only replaces its state.
    checkBoxes_[{col, row}] = state;
    model_->cellChanged(col, row);
    refitColumns(col);
}

void StringGrid::removeCheckBox(int col, int row) {
    if (checkBoxes_.erase({col, row})) {
        model_->cellChanged(col, row);
        refitColumns(col);
    }
}

bool StringGrid::hasCheckBox(int col, int row) const { return checkBoxes_.count({col, row}) != 0; }

bool StringGrid::checkBoxState(int col, int row) const {
    auto it = checkBoxes_.find({col, row});
    return it != checkBoxes_.end() && it->second;
}

void StringGrid::setCheckBoxState(int col, int row, bool state) {
    auto it = checkBoxes_.find({col, row});
    if (it == checkBoxes_.end() || it->second == state) return;
    it->second = state;
    model_->cellChanged(col, row);
}

bool StringGrid::toggleCheckBox(int col, int row) {
    auto it = checkBoxes_.find({col, row});
    if (it == checkBoxes_.end()) return false;
    // Fixed cells, a read-only grid, and cells the edit hook refuses never toggle.
    if (col < fixedCols_ || row < fixedRows_ || !editable_) return false;
    if (onCanEditCell && !onCanEditCell(col, row)) return false;
    it->second = !it->second;
    const bool state = it->second;
    model_->cellChanged(col, row);
    // Only this path calls onCheckBoxClick; setCheckBoxState changes the state silently.
    if (onCheckBoxClick) onCheckBoxClick(col, row, state);
    return true;
}

// ---- editing ----

bool StringGrid::canSelectCell(int col, int row) const {
    if (col < fixedCols_ || row < fixedRows_ || !table_.contains(col, row)) return false;
    return !onCanSelectCell || onCanSelectCell(col, row);
}

bool StringGrid::canEditCell(int col, int row) const {
    if (!editable_ || col < fixedCols_ || row < fixedRows_ || !table_.contains(col, row)) return false;
    // Check box cells never open the text editor; they toggle instead.
    if (hasCheckBox(col, row)) return false;
    return !onCanEditCell || onCanEditCell(col, row);
}

bool StringGrid::editCell(int col, int row, const QString& text) {
    if (!canEditCell(col, row)) return false;
    QString t = text;
    bool valid = true;
    // The validator can rewrite t and can reject it by clearing valid.
    if (onCellValidate) onCellValidate(col, row, t, valid);
    if (!valid) {
        // Rejection re-emits the change so the view goes back to showing the stored text.
        model_->cellChanged(col, row);  // the old text is shown again
        return false;
    }
    const bool changed = cell(col, row) != t;
    // The text is stored even when unchanged; the refit and onCellChanged run only on a real
    // change.
    table_.setCell(col, row, t);
    model_->cellChanged(col, row);
    if (changed) refitColumns(col);
    if (changed && onCellChanged) onCellChanged(col, row);
    return true;
}

bool StringGrid::isEditing() const { return state() == QAbstractItemView::EditingState && editor_; }

void StringGrid::showCellEditor() {
    const QModelIndex i = currentIndex();
    if (i.isValid() && canEditCell(col(), row())) edit(i);
}

void StringGrid::hideCellEditor() {
    if (!editor_) return;
    QLineEdit* e = editor_;
    // editor_ is cleared before closing, so isEditing and a nested hideCellEditor already see no
    // editor.
    editor_ = nullptr;
    // RevertModelCache closes the editor without committing its text.
    closeEditor(e, QAbstractItemDelegate::RevertModelCache);
}

void StringGrid::editorCreated(QLineEdit* editor) {
    editor_ = editor;
    if (onEditorShown) onEditorShown(col(), row());
}

// ---- events ----

bool StringGrid::gridKeyPress(QKeyEvent* event) { return onKeyPress && onKeyPress(event); }

void StringGrid::keyPressEvent(QKeyEvent* event) {
    // The handler goes first, then copy, paste, and Space on a check box; only after all of these
    // does the view get the key.
    if (gridKeyPress(event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelectionToClipboard();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The paste key is consumed even on a read-only grid.
        if (editable_) pasteFromClipboard();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && hasCheckBox(col(), row())) {
        toggleCheckBox(col(), row());
        event->accept();
        return;
    }
    // A key that opens the editor is passed on to it by the view; the handler has seen it already.
    forwardingKey_ = true;
    QTableView::keyPressEvent(event);
    forwardingKey_ = false;
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex i = indexAt(pos);
    const int c = i.isValid() ? i.column() + fixedCols_ : -1;
    const int r = i.isValid() ? i.row() + fixedRows_ : -1;
    if (event->button() == Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        // The toggle comes after the view's own press, so the clicked cell is already current.
        if (i.isValid() && hasCheckBox(c, r)) toggleCheckBox(c, r);
    } else {
        // Other buttons leave the current cell where it is.
        event->accept();
    }
    // The hook runs for every button and only for data cells; header presses are reported through
    // mouseOnHeader.
    if (i.isValid() && onCellMouseDown) onCellMouseDown(c, r, event->button(), event->globalPosition().toPoint());
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && hasCheckBox(i.column() + fixedCols_, i.row() + fixedRows_)) {
        // The second click of a double click toggles like the first.
        toggleCheckBox(i.column() + fixedCols_, i.row() + fixedRows_);
        event->accept();
    } else {
        QTableView::mouseDoubleClickEvent(event);
    }
    // The double-click hook runs whether or not a check box was toggled.
    if (i.isValid() && onCellDblClick) onCellDblClick(i.column() + fixedCols_, i.row() + fixedRows_);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    if (!onCellMouseMove) return;
    const QModelIndex i = indexAt(event->position().toPoint());
    // Moves outside any data cell are reported as (-1, -1).
    if (i.isValid()) onCellMouseMove(i.column() + fixedCols_, i.row() + fixedRows_);
    else onCellMouseMove(-1, -1);
}

bool StringGrid::mouseOnHeader(QObject* watched, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    int c = -1, r = -1;
    if (watched == corner_) {
        c = r = 0;
    } else {
        // Any watched object that is neither the corner nor the horizontal header's viewport is
        // the vertical header's viewport.
        StringGridHeader* h = watched == hHeader_->viewport() ? hHeader_ : vHeader_;
        const int l = h->logicalIndexAt(me->position().toPoint());
        if (l >= 0) {
            c = h->gridCol(l);
            r = h->gridRow(l);
        }
    }
    // contains rejects (-1, -1), so events past the last section are not reported as cells.
    const bool inside = table_.contains(c, r);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (inside && onCellMouseDown) onCellMouseDown(c, r, me->button(), me->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonDblClick:
        if (inside && onCellDblClick) onCellDblClick(c, r);
        break;
    case QEvent::MouseMove:
        if (onCellMouseMove) {
            if (inside) onCellMouseMove(c, r);
            else onCellMouseMove(-1, -1);
        }
        break;
    default:
        break;
    }
    // The corner never selects everything; the headers keep their column sizing.
    return watched == corner_ && event->type() != QEvent::MouseMove;
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    const bool header = watched == hHeader_->viewport() || watched == vHeader_->viewport();
    // The corner button's own drawing is replaced by paintCell; returning true keeps the button
    // from drawing itself over it.
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter p(corner_);
        if (table_.contains(0, 0)) paintCell(p, corner_->rect(), 0, 0, stateOf(0, 0));
        return true;
    }
    if ((header || watched == corner_) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseMove)) {
        if (mouseOnHeader(watched, event)) return true;
    }
    return QTableView::eventFilter(watched, event);
}

void StringGrid::setHint(const QString& hint) {
    // An unchanged hint is skipped, so the same tooltip is not set again on all four widgets.
    if (toolTip() == hint) return;
    setToolTip(hint);
    viewport()->setToolTip(hint);
    hHeader_->viewport()->setToolTip(hint);
    vHeader_->viewport()->setToolTip(hint);
}

// ---- drawing ----

GridCellLook StringGrid::cellLook(int col, int row, const GridCellState& state) const {
    GridCellLook look;
    // Fixed cells take fixedColor_ and other cells white; the colour hook may then override any
    // part of the look.
    look.background = state.fixed ? fixedColor_ : QColor(Qt::white);
    look.font = font();
    if (state.fixed && fixedFontBold_) look.font.setBold(true);
    look.fontColor = Qt::black;
    if (onGetCellColor) onGetCellColor(col, row, state, look);
    return look;
}

Qt::Alignment StringGrid::cellAlignment(int col, int row) const {
    Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
    if (onGetAlignment) onGetAlignment(col, row, a);
    return a;
}

void StringGrid::paintCell(QPainter& painter, const QRect& rect, int col, int row, const GridCellState& state) const {
    painter.save();
    painter.setClipRect(rect);
    const QRect inner = rect.adjusted(0, 0, -1, -1);  // without the grid lines at the right and bottom
    // When onDrawCell returns true, the hook has drawn the content; the grid lines and the focus
    // frame below are still drawn.
    if (!(onDrawCell && onDrawCell(painter, inner, col, row, state))) {
        GridCellLook look = cellLook(col, row, state);
        QColor textColor = look.fontColor;
        // The current cell keeps its own colours, while other selected cells take the palette's
        // highlight colours.
        if (state.selected && !state.current) {
            look.background = palette().color(QPalette::Highlight);
            textColor = palette().color(QPalette::HighlightedText);
        }
        // The whole rectangle is filled, line pixels included; the lines are drawn over it
        // afterwards.
        painter.fillRect(rect, look.background);
        const Qt::Alignment align = cellAlignment(col, row);
        auto cb = checkBoxes_.find({col, row});
        if (cb != checkBoxes_.end()) {
            QStyleOptionButton opt;
            const int side = 13;
            int x = inner.left() + 2;
            // The box position follows the text alignment. Example: an inner width of 60 with
            // centred alignment puts it 23 pixels from the left edge.
            if (align & Qt::AlignHCenter) x = inner.left() + (inner.width() - side) / 2;
            else if (align & Qt::AlignRight) x = inner.right() - side - 2;
            opt.rect = QRect(x, inner.top() + (inner.height() - side) / 2, side, side);
            opt.state = QStyle::State_Enabled | (cb->second ? QStyle::State_On : QStyle::State_Off);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &painter, this);
        }
        QString text = cell(col, row);
        if (!text.isEmpty()) {
            const QFont f = SymbolResolvedFont(look.font, text);
            painter.setFont(f);
            painter.setPen(textColor);
            painter.drawText(inner.adjusted(2, 0, -2, 0), static_cast<int>(align), text);
        }
    }
    // Fixed cells always get both lines, in grey; data cells get only the lines switched on by
    // setLines.
    painter.setPen(state.fixed ? QColor(160, 160, 160) : gridLineColor_);
    if (state.fixed || verticalLines_) painter.drawLine(rect.topRight(), rect.bottomRight());
    if (state.fixed || horizontalLines_) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // The dotted frame is left out while editing, because the editor covers the cell.
    if (focusFrame_ && state.current && hasFocus() && !isEditing()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

QImage StringGrid::renderImage() const {
    int w = 0, h = 0;
    std::vector<int> widths(static_cast<size_t>(colCount()));
    for (int c = 0; c < colCount(); ++c) {
        // shownColWidth measures stale columns now, so the image does not wait for the queued fit.
        widths[static_cast<size_t>(c)] = shownColWidth(c);
        if (!gridColumnHidden(c)) w += widths[static_cast<size_t>(c)];
    }
    for (int r = 0; r < rowCount(); ++r) h += rowHeights(r);
    // The image is at least 1×1, so a grid with no rows or columns still gives a valid image.
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    int y = 0;
    for (int r = 0; r < rowCount(); ++r) {
        int x = 0;
        for (int c = 0; c < colCount(); ++c) {
            if (gridColumnHidden(c)) continue;
            GridCellState s;
            // A fresh state is used, so the image shows no current cell or selection.
            s.fixed = c < fixedCols_ || r < fixedRows_;
            paintCell(p, QRect(x, y, widths[static_cast<size_t>(c)], rowHeights(r)), c, r, s);
            x += widths[static_cast<size_t>(c)];
        }
        y += rowHeights(r);
    }
    return img;
}

}  // namespace quor
