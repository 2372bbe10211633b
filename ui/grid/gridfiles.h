// The grid's own files.
//
// - Text: the cells from (fromCol, fromRow) to the last used row and column, one line per row;
//   each cell left-aligned and padded with blanks to the widest text of its column, one blank
//   between columns, trailing blanks removed, CR LF line ends, UTF-8.
// - Excel workbook (.xlsx): the same cells, cell (fromCol, fromRow) going to A1; empty cells are
//   not written. Every cell is a string, or, when asked, a cell whose text is a number as the
//   program writes numbers is a number cell showing as many decimals as its text.
// - ".tbl": first line "columns,rows"; one line "cw " + column + "," + width per column; then one
//   line column + "," + row + "," + text per non-empty cell. A line break inside a cell is
//   written as "\n" and a backslash as "\\". Reading is transactional: sizes up to
//   MaxTblCols x MaxTblRows, every index and width checked; a bad file leaves the table as it
//   was.
// Every write goes to a temporary file beside the target that is renamed over it, so a failed
// write leaves the previous file as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include "ui/grid/gridtable.h"

namespace quor {

inline constexpr int MaxTblCols = 1000;
inline constexpr int MaxTblRows = 1000;

// The text form (bytes as written).
QByteArray GridTextBytes(const GridTable& table, int fromCol, int fromRow);
// Error: "Cannot create file " + path.
bool SaveGridText(const GridTable& table, const QString& path, int fromCol, int fromRow, QString& error);

// How a workbook holds the cells' texts.
enum class XlsxCells { AllText, NumbersAsNumbers };

// A cell text that a workbook holds as a number: an optional '-', digits without a leading zero
// (or a single 0), optionally '.' and digits, at most 15 significant digits (so the number shows
// as the text did). `decimals` is the number of digits after the point. Anything else (the
// no-value "*", names, "007", "1e5", "+3") is not.
bool XlsxNumberText(const QString& text, double& value, int& decimals);

// Error: "Cannot create file " + path.
bool SaveGridXlsx(const GridTable& table, const QString& path, int fromCol, int fromRow, QString& error,
                  const QString& sheetName = QStringLiteral("Sheet1"), XlsxCells cells = XlsxCells::AllText);

QByteArray GridTblBytes(const GridTable& table);
// Error: "Cannot Create " + path.
bool SaveGridTbl(const GridTable& table, const QString& path, QString& error);
// Errors: "Cannot open file " + path; "File contains no data or corrupt file " + path.
bool LoadGridTbl(GridTable& table, const QString& path, QString& error);
// The same from the file's bytes (name only for the message).
bool ParseGridTbl(GridTable& table, const QByteArray& bytes, const QString& path, QString& error);

}  // namespace quor
