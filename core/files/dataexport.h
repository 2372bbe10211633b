// Station text export (".ves"): every station of the project with its name, coordinates and a
// column table of spacing, MN length, the two data kinds and the x positions of A, B, M, N.
#pragma once

#include <string>

#include "core/project/dataconfig.h"

namespace quor {

// The export as text (lines end with CR LF). observed true: the observed values, false: the
// computed ones. Spacings whose observed values of both kinds are missing are left out.
// All stations of profile.stations are written: the caller stores the working copies of the
// current line first.
std::string DataTextExport(const ProfileData& profile, bool observed);
// Writes DataTextExport atomically to fileName (created or replaced); false when it fails.
bool WriteDataText(const std::string& fileName, const ProfileData& profile, bool observed);

}  // namespace quor
