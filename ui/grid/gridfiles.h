// The grid's own files.
//
// - Text: the cells from (fromCol, fromRow) to the last used row and column, one line per row;
//   each cell left-aligned and padded with blanks to the widest text of its column, one blank
//   between columns, trailing blanks removed, CR LF line ends, UTF-8.
// - Excel workbook (.xlsx): the same cells, every one written as a string, cell (fromCol,
//   fromRow) going to A1; empty cells are not written.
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

// Error: "Cannot create file " + path.
bool SaveGridXlsx(const GridTable& table, const QString& path, int fromCol, int fromRow, QString& error,
                  const QString& sheetName = QStringLiteral("Sheet1"));

QByteArray GridTblBytes(const GridTable& table);
// Error: "Cannot Create " + path.
bool SaveGridTbl(const GridTable& table, const QString& path, QString& error);
// Errors: "Cannot open file " + path; "File contains no data or corrupt file " + path.
bool LoadGridTbl(GridTable& table, const QString& path, QString& error);
// The same from the file's bytes (name only for the message).
bool ParseGridTbl(GridTable& table, const QByteArray& bytes, const QString& path, QString& error);

}  // namespace quor
