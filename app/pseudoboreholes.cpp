/*
 * Exports the current line's stations as pseudo boreholes. The guards run first, then the save
 * dialog. The chosen name gets the filter's extension, and WritePseudoBoreholes writes the file;
 * its error text is shown in a message box.
 */
#include "app/pseudoboreholes.h"

#include "app/exportguard.h"
#include "app/views/viewregistry.h"
#include "core/geology/boreholelist.h"
#include "core/project/project.h"
#include "ui/modal.h"
#include "ui/offeredname.h"

namespace quor {

void ExportPseudoBoreholes(QWidget* parent) {
    if (!HasStationsToExport(parent, QStringLiteral("Pseudo BH data"), ExportScope::CurrentLine)) return;
    // Without the first model section it returns before any dialog, and says nothing.
    if (!viewRegistry().modelSections[0]) return;
    const QString filter = "1D models as pseudo borehole for 2D [*.crt]|*.crt";
    const FileChoice choice = modal().saveFile(parent, "Save", QString(), filter, 1, OfferedSaveName(filter));
    if (!choice.accepted()) return;
    const QString name = WithFilterExtension(choice.fileName, filter, choice.filterIndex);
    std::string error;
    if (!WritePseudoBoreholes(name.toStdString(), project.profile.lineStations.items(), error))
        modal().message(parent, "Error", QString::fromStdString(error));
}

}  // namespace quor
