// Text exports of the layered models of the current line: the point table of the model
// section with its Surfer blanking file, and the models in fixed columns. Both take the working
// stations in their order along the line.
#pragma once

#include <string>

#include "core/project/dataconfig.h"

namespace quor {

// The point table: one row at the surface and one per layer of every working station (one
// third down into each finite layer, at the top of the half-space), values as log10 for
// logarithmic parameter kinds. Missing values and logarithms of values <= 0 are written "*".
std::string SectionPointTable(const ProfileData& profile, double& minZ);
// The blanking polygon over the ground (Surfer ".bln"): the stations, then four closing vertices.
std::string SectionBlankingText(const ProfileData& profile, double minZ);
// Writes fileName and the ".bln" file beside it, each atomically. False when the line has no
// stations or a file cannot be written.
bool ExportSectionBln(const std::string& fileName, const ProfileData& profile);

// One row per working station: position, elevation offset, misfit, resistivities and
// thicknesses, "* " where a station has fewer layers than the deepest model.
std::string ModelColumnsText(const ProfileData& profile);
bool SaveModelText(const std::string& fileName, const ProfileData& profile);

}  // namespace quor
