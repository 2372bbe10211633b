// The commands of File > Export to say at once when there is nothing to export, before any
// dialog, and then ask nothing.
#pragma once

#include <QString>

class QWidget;

namespace quor {

// What an export writes: the stations of the current line, or those of every line.
enum class ExportScope { CurrentLine, WholeProject };

// True when there are stations to export. Otherwise a message of `parent` under `caption` says
// why ("No data are loaded. Open a data file first." without a project, "The line has no
// stations." when the current line has none) and false is returned: the command stops there.
bool HasStationsToExport(QWidget* parent, const QString& caption, ExportScope scope);

}  // namespace quor
