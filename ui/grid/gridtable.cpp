/*
 * Keeps every cell in one row-major vector of cols_ × rows_ strings, plus one width per column.
 * setSize rebuilds that vector whenever the size changes, moving over the block both sizes share.
 * setCellGrow calls setSize before it writes. The last-used scans read the vector directly.
 */
#include "ui/grid/gridtable.h"

#include <algorithm>

namespace quor {

void GridTable::setSize(int cols, int rows) {
    cols = std::clamp(cols, 0, MaxCols);
    rows = std::clamp(rows, 0, MaxRows);
    if (cols == cols_ && rows == rows_) return;
    // A fresh vector is needed because the row stride changes with the column count. The text at
    // old index r*cols_+c moves to r*cols+c; for example, growing 3×2 to 5×2 moves cell (2,1) from
    // index 5 to index 7.
    std::vector<QString> cells(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    const int keepCols = std::min(cols, cols_);
    const int keepRows = std::min(rows, rows_);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepCols; ++c)
            cells[static_cast<size_t>(r) * cols + c] = std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
    cells_ = std::move(cells);
    // resize keeps the widths of the columns that remain, gives added columns defaultWidth_, and
    // drops the widths of removed columns.
    widths_.resize(static_cast<size_t>(cols), defaultWidth_);
    cols_ = cols;
    rows_ = rows;
}

QString GridTable::cell(int col, int row) const {
    if (!contains(col, row)) return {};
    return cells_[static_cast<size_t>(row) * cols_ + col];
}

void GridTable::setCell(int col, int row, const QString& text) {
    if (!contains(col, row)) return;
    cells_[static_cast<size_t>(row) * cols_ + col] = text;
}

bool GridTable::setCellGrow(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= MaxCols || row >= MaxRows) return false;
    if (!contains(col, row)) {
        int cols = cols_, rows = rows_;
        // Growth example: with 10 columns, writing column 12 gives max(13, 15) = 15 columns. From
        // an empty table it gives exactly col + 1. Both are capped at MaxCols, which the check
        // above keeps larger than col.
        if (col >= cols) cols = std::min(MaxCols, std::max(col + 1, cols + cols / 2));
        if (row >= rows) rows = std::min(MaxRows, std::max(row + 1, rows + rows / 2));
        setSize(cols, rows);
    }
    setCell(col, row, text);
    return true;
}

void GridTable::clearCells() {
    for (QString& s : cells_) s.clear();
}

void GridTable::setDefaultColWidth(int px) {
    defaultWidth_ = std::max(0, px);
    // Overwrites widths set earlier with setColWidth as well.
    std::fill(widths_.begin(), widths_.end(), defaultWidth_);
}

int GridTable::colWidth(int col) const {
    if (col < 0 || col >= cols_) return defaultWidth_;
    return widths_[static_cast<size_t>(col)];
}

void GridTable::setColWidth(int col, int px) {
    if (col < 0 || col >= cols_) return;
    widths_[static_cast<size_t>(col)] = std::max(0, px);
}

int GridTable::lastUsedRow() const {
    for (int r = rows_ - 1; r >= 0; --r)
        for (int c = 0; c < cols_; ++c)
            if (!cells_[static_cast<size_t>(r) * cols_ + c].isEmpty()) return r;
    return -1;
}

int GridTable::lastUsedCol() const {
    // The inner loop only looks at columns right of the best found so far, and breaks at the first
    // hit from the right, so each row costs at most cols_ - last checks.
    int last = -1;
    for (int r = 0; r < rows_; ++r)
        for (int c = cols_ - 1; c > last; --c)
            if (!cells_[static_cast<size_t>(r) * cols_ + c].isEmpty()) {
                last = c;
                break;
            }
    return last;
}

}  // namespace quor
