/*
 * Builds the column-assignment window for a text log file and keeps its grid in step with a
 * LogImportTable. fillGrid copies the table into the grid: types in row 0, units in row 1, and the
 * file's lines from row 2 with 1-based numbers in column 0. Rows 0 and 1 are edited through
 * LogColumnChoiceDelegate, which offers choicesFor's list and hands a changed choice to
 * cellChosen; that updates the table and rewrites both header cells from it. Start and End only
 * store row numbers in the table and repaint, and BuildColumns passes the table the grid's current
 * row as well.
 */
#include "views/boreholes/logimportdialog.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

#include "ui/grid/gridtable.h"
#include "ui/grid/stringgrid.h"

namespace quor {

namespace {
// Row backgrounds: both header rows share one colour, and the start and end colours are applied
// after it, so they win on the same row.
const QColor TypeRowsColor(255, 255, 0);  // $FFFF
const QColor StartRowColor(0, 128, 0);    // $8000
const QColor EndRowColor(255, 0, 0);      // $FF
}  // namespace

// Edits the type and unit rows with a drop-down list; draws their cells as the grid does.
class LogColumnChoiceDelegate : public QStyledItemDelegate {
public:
    // The dialog is both the delegate's parent and its only source of grid and table.
    explicit LogColumnChoiceDelegate(Texpdfrmlog* dialog) : QStyledItemDelegate(dialog), d_(dialog) {}

    // Painting goes back to the grid's own paintCell with the current and selected flags, so the
    // choice rows look like the rest of the grid.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        StringGrid* g = d_->AdvStringGrid1;
        GridCellState state;
        state.current = index == g->currentIndex();
        state.selected = g->selectionModel() && g->selectionModel()->isSelected(index);
        g->paintCell(*painter, option.rect, gridCol(index), gridRow(index), state);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("ColumnChoice"));
        // The list is built anew each time an editor opens, so a unit list follows the type the
        // column has at that moment.
        box->addItems(d_->choicesFor(gridCol(index), gridRow(index)));
        // A choice is taken at once, as a drop-down cell does.
        connect(box, &QComboBox::activated, this, [this, box] {
            // The lambda runs inside a const member, while emitting a signal needs a non-const
            // object; committing and closing at once ends the edit on the pick itself rather than
            // on a focus change.
            auto* self = const_cast<LogColumnChoiceDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const int i = box->findText(d_->AdvStringGrid1->cell(gridCol(index), gridRow(index)));
            // Cell text not in the list selects the first entry.
            box->setCurrentIndex(std::max(0, i));
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const int col = gridCol(index), row = gridRow(index);
            // A list closed on the same choice (focus moved away) changes nothing, the unit of a
            // typed column included.
            if (box->currentText() == d_->AdvStringGrid1->cell(col, row)) return;
            // cellChosen runs only when the grid accepts the edit, so a rejected edit leaves the
            // table as it was.
            if (d_->AdvStringGrid1->editCell(col, row, box->currentText())) d_->cellChosen(col, row);
        }
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

private:
    // Model indexes to grid coordinates: with one fixed column, model column 0 is grid column 1;
    // with no fixed rows the row is unchanged.
    int gridCol(const QModelIndex& i) const { return i.column() + d_->AdvStringGrid1->fixedCols(); }
    int gridRow(const QModelIndex& i) const { return i.row() + d_->AdvStringGrid1->fixedRows(); }
    Texpdfrmlog* d_;
};

Texpdfrmlog::Texpdfrmlog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("expdfrmlog"));
    setWindowTitle(QStringLiteral("Export text data"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = ToolBar1->addAction(QStringLiteral("OK"));
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setToolTip(QStringLiteral("Import data"));
    ToolButton2 = ToolBar1->addAction(QStringLiteral("Start"));
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setToolTip(QStringLiteral("Set start line of data"));
    ToolButton3 = ToolBar1->addAction(QStringLiteral("End"));
    ToolButton3->setObjectName(QStringLiteral("ToolButton3"));
    ToolButton3->setToolTip(QStringLiteral("Set end line of data"));
    layout->addWidget(ToolBar1);
    // OK only accepts; building the curves is left to the caller through BuildColumns.
    connect(ToolButton1, &QAction::triggered, this, &QDialog::accept);
    connect(ToolButton2, &QAction::triggered, this, &Texpdfrmlog::setStartRow);
    connect(ToolButton3, &QAction::triggered, this, &Texpdfrmlog::setEndRow);

    AdvStringGrid1 = new StringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setHint(QStringLiteral("Select column headers  in first row"));
    // With no fixed rows the type and unit rows scroll and edit like data rows, while the fixed
    // column 0 holds the line numbers.
    AdvStringGrid1->setFixedRows(0);
    AdvStringGrid1->setFixedCols(1);
    AdvStringGrid1->setEditable(true);
    layout->addWidget(AdvStringGrid1);

    choices_ = new LogColumnChoiceDelegate(this);
    // With no fixed rows, model rows 0 and 1 are exactly the type and unit rows.
    AdvStringGrid1->setItemDelegateForRow(0, choices_);
    AdvStringGrid1->setItemDelegateForRow(1, choices_);

    // Column 0 and columns past the table never edit, nor do data rows; row 0 always edits, and
    // row 1 only when the column's type index is above LogTypeNone, so an untyped column offers no
    // units.
    AdvStringGrid1->onCanEditCell = [this](int col, int row) {
        if (col < 1 || col >= table.colCount()) return false;
        if (row == 0) return true;
        return row == 1 && table.typeIndex(table.types[static_cast<size_t>(col)]) > LogTypeNone;
    };
    AdvStringGrid1->onGetCellColor = [this](int, int row, const GridCellState&, GridCellLook& look) {
        if (row < 2) look.background = TypeRowsColor;
        if (row == table.startRow) look.background = StartRowColor;
        if (row == table.endRow) look.background = EndRowColor;
    };
    // Whole rows are selected among the data rows; the type and unit rows select single cells.
    // A click on a line number selects its row as well.
    AdvStringGrid1->onCellMouseDown = [this](int col, int row, Qt::MouseButton button, const QPoint&) {
        if (button != Qt::LeftButton) return;
        // Data rows switch the grid to whole-row selection; the grid row is turned into a model
        // row by subtracting the fixed rows.
        if (row >= 2) {
            AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
            AdvStringGrid1->selectRow(row - AdvStringGrid1->fixedRows());
        } else if (col >= 1) {
            AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
            AdvStringGrid1->setCurrentCell(col, row);
            // A header cell opens its drop-down list straight away on the click.
            AdvStringGrid1->showCellEditor();
        }
    };
    // A long file has many thousand cells to fit the columns to: its words (plain ASCII as a
    // rule) are measured by their letters' advances instead of being shaped one by one.
    AdvStringGrid1->onMeasureCell = [this](int col, int row) {
        // -1 hands the measuring back to the grid, for the header rows here and for non-ASCII text
        // in asciiTextWidth.
        return row < 2 ? -1 : asciiTextWidth(AdvStringGrid1->cell(col, row));
    };
    fillGrid();
}

int Texpdfrmlog::asciiTextWidth(const QString& text) {
    if (text.isEmpty()) return 0;
    const QFont& font = AdvStringGrid1->font();
    // The advance table is rebuilt only on first use or when the grid's font has changed; its 128
    // slots are indexed by character code, and only 32 to 126 are filled.
    if (advancesFont_ != font || advances_.empty()) {
        advancesFont_ = font;
        const QFontMetricsF fm(font, AdvStringGrid1);
        advances_.assign(128, 0.0);
        for (int c = 32; c < 127; ++c) advances_[static_cast<size_t>(c)] = fm.horizontalAdvance(QChar(c));
    }
    qreal w = 0;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u < 32 || u >= 127) return -1;  // measured by the grid
        // A plain sum of advances without kerning: for "12.5" with advances 7, 7, 3.5 and 7 the
        // sum is 24.5, ceil gives 25, and the width returned is 30.
        w += advances_[u];
    }
    // The grid draws a text 2 pixels in from either side, without the cell's grid line.
    return static_cast<int>(std::ceil(w)) + 5;
}

QStringList Texpdfrmlog::choicesFor(int col, int row) const {
    QStringList out;
    // Column 0 and columns outside the table offer nothing, as do data rows.
    if (col < 1 || col >= table.colCount()) return out;
    if (row == 0) {
        for (const std::string& n : table.typeNames) out << QString::fromStdString(n);
    } else if (row == 1) {
        // The unit list depends on the type the table holds for that column at this moment.
        for (const std::string& n : table.unitsOfType(table.typeIndex(table.types[static_cast<size_t>(col)])))
            out << QString::fromStdString(n);
    }
    return out;
}

void Texpdfrmlog::cellChosen(int col, int row) {
    const std::string text = AdvStringGrid1->cell(col, row).toStdString();
    // Both header cells are then rewritten from the table, so the grid shows whatever type and
    // unit SetColumnType or SetColumnUnit left in it.
    if (row == 0) table.SetColumnType(col, text);
    else if (row == 1) table.SetColumnUnit(col, text);
    AdvStringGrid1->setCell(col, 0, QString::fromStdString(table.cell(col, 0)));
    AdvStringGrid1->setCell(col, 1, QString::fromStdString(table.cell(col, 1)));
}

void Texpdfrmlog::fillGrid() {
    // A fresh GridTable is filled and handed over whole with setTable; file line r lands in grid
    // row r + 2 with the number r + 1.
    GridTable t(table.colCount(), table.rowCount());
    t.setDefaultColWidth(AdvStringGrid1->defaultColWidth());
    for (int c = 0; c < table.colCount(); ++c) {
        t.setCell(c, 0, QString::fromStdString(table.types[static_cast<size_t>(c)]));
        t.setCell(c, 1, QString::fromStdString(table.units[static_cast<size_t>(c)]));
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const int row = static_cast<int>(r) + 2;
        t.setCell(0, row, QString::number(r + 1));
        const arofstrM& words = table.rows[r];
        // Word k of a line goes to column k + 1; a line with fewer words leaves the rest of its
        // row as GridTable makes it.
        for (size_t k = 0; k < words.size(); ++k)
            t.setCell(static_cast<int>(k) + 1, row, QString::fromStdString(words[k]));
    }
    AdvStringGrid1->setTable(t);
}

bool Texpdfrmlog::LoadFile(const QString& path) {
    const bool ok = table.LoadFile(path.toStdString());
    // The grid is refilled whether or not loading worked, so it always shows what the table then
    // holds.
    fillGrid();
    return ok;
}

bool Texpdfrmlog::BuildColumns() { return table.BuildColumns(lasNullValue, AdvStringGrid1->row()); }

void Texpdfrmlog::setStartRow() {
    const int row = AdvStringGrid1->row();
    // The type and unit rows can never be the start row.
    if (row < 2) return;
    table.startRow = row;
    AdvStringGrid1->viewport()->update();
}

void Texpdfrmlog::setEndRow() {
    const int row = AdvStringGrid1->row();
    if (row < 1) return;  // row 0 never; no selection neither
    // Only marks the row and repaints; no order against the start row is checked.
    table.endRow = row;
    AdvStringGrid1->viewport()->update();
}

}  // namespace quor
