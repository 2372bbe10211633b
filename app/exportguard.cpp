/*
 * Checks the loaded project before an export: when neither the project nor the current line holds
 * a station, or a line-only export meets an empty line, it shows a message and returns false.
 */
#include "app/exportguard.h"

#include "core/project/project.h"
#include "ui/modal.h"

namespace quor {

bool HasStationsToExport(QWidget* parent, const QString& caption, ExportScope scope) {
    const ProfileData& p = project.profile;
    if (p.stations.empty() && p.lineStations.empty()) {
        modal().message(parent, caption, QStringLiteral("No data are loaded. Open a data file first."));
        return false;
    }
    if (scope == ExportScope::CurrentLine && p.lineStations.empty()) {
        modal().message(parent, caption, QStringLiteral("The line has no stations."));
        return false;
    }
    return true;
}

}  // namespace quor
