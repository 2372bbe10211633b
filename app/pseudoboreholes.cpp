#include "app/pseudoboreholes.h"

#include "app/views/viewregistry.h"
#include "core/geology/boreholelist.h"
#include "core/project/project.h"
#include "ui/modal.h"

namespace quor {

void ExportPseudoBoreholes(QWidget* parent) {
    if (!viewRegistry().modelSections[0]) return;
    const FileChoice choice =
        modal().saveFile(parent, "Save", QString(), "1D models as pseudo borehole for 2D [*.crt]|*.crt");
    if (!choice.accepted()) return;
    std::string error;
    if (!WritePseudoBoreholes(choice.fileName.toStdString(), project.profile.lineStations.items(), error))
        modal().message(parent, "Error", QString::fromStdString(error));
}

}  // namespace quor
