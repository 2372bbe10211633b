// The station report and the model table of the whole project, saved as an Excel workbook or
// as a padded text file, and the main window's "Excel report" and "Excel map" commands.
//
// Both tables are filled from row 1 and column 1 (row 0 and column 0 stay empty) and grow as
// needed, so a project of any size is written whole.
#pragma once

#include <QString>

#include "ui/grid/gridtable.h"
#include "core/project/dataconfig.h"

class QWidget;

namespace quor {

// A number as the exports write it: whole numbers as integers, the no-value marker as "*",
// others with `digits` digits after the leading ones and '.' as the decimal point.
QString FormatExportNumber(int digits, double value);

// The tables (rows and cells as the exports place them).
GridTable ReportTable(const ProfileData& profile);
GridTable ModelTable(const ProfileData& profile);

// Saves a filled table by its name: a name containing ".xls" gives a workbook (the cells whose
// text is a number as numbers showing the same decimals, the others as text), one containing
// ".txt" a text file (both are written for a name with both, one after the other; a name with
// neither writes nothing). False with the first error's text when a write failed.
bool SaveExportTable(const GridTable& table, const QString& fileName, QString& error);

// Store the current line's working copies, fill the table from all stations of the project
// and save it.
bool ExportReport(const QString& fileName, QString& error);
bool ExportModelTable(const QString& fileName, QString& error);

// The menu commands: a save dialog with the filters "Excel files" and "Text files"; the first
// gives the name the extension ".xlsx", the second ".txt"; a failed write is reported in a
// message box.
void Report1Click(QWidget* parent);
void Map1Click(QWidget* parent);

}  // namespace quor
