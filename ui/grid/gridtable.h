// A plain table of strings addressed (column, row), with column widths in pixels: the content
// of every grid of the program, and what the exports fill without any widget.
#pragma once

#include <QString>

#include <vector>

namespace quor {

class GridTable {
public:
    // Largest size a table takes (the grid files and paste never go beyond it).
    static constexpr int MaxCols = 1000;
    static constexpr int MaxRows = 1000000;

    GridTable() = default;
    GridTable(int cols, int rows) { setSize(cols, rows); }

    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    // Sizes are clamped to 0..MaxCols and 0..MaxRows; cells inside both sizes keep their text,
    // columns keep their widths, new columns get the default width.
    void setSize(int cols, int rows);
    void setColCount(int cols) { setSize(cols, rows_); }
    void setRowCount(int rows) { setSize(cols_, rows); }

    bool contains(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
    // "" outside the table.
    QString cell(int col, int row) const;
    // Ignored outside the table.
    void setCell(int col, int row, const QString& text);
    // Enlarges the table (by at least half its size, up to the limits) when the cell lies
    // outside it; false (nothing written) for a negative index or one beyond the limits.
    bool setCellGrow(int col, int row, const QString& text);
    // Every cell empty; size and widths kept.
    void clearCells();

    int defaultColWidth() const { return defaultWidth_; }
    void setDefaultColWidth(int px);  // applies to every column
    int colWidth(int col) const;      // the default for a column outside the table
    void setColWidth(int col, int px);

    // Last row / column holding a non-empty cell (-1 when all are empty).
    int lastUsedRow() const;
    int lastUsedCol() const;

    bool operator==(const GridTable& other) const = default;

private:
    int cols_ = 0;
    int rows_ = 0;
    int defaultWidth_ = 64;
    std::vector<QString> cells_;  // row-major, cols_ per row
    std::vector<int> widths_;
};

}  // namespace quor
