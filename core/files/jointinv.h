// The joint-inversion text file: per station of the current line, in their order along the line,
// its position, the AB/2 of every used point, the MN lengths (when the data gave them) and the
// observed apparent resistivities.
#pragma once

#include <string>

#include "core/project/dataconfig.h"

namespace quor {

// The file's text (lines end with CR LF, one empty line at the end).
std::string JointInvFileText(const ProfileData& profile);
// Writes the text of the working stations atomically (replacing an existing file); false when
// the file cannot be written.
bool WriteJointInvFile(const std::string& fileName, const ProfileData& profile);

}  // namespace quor
