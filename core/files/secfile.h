// ".sec" placement files: a picture and the rectangle it covers on a section. Plain text, lines
// ended by CR LF:
//   line 1   the picture's path as the writer was given it (often from another system, with
//            '\' between folders)
//   line 2   x1 z1 x2 z2: the left and right positions along the line and the depths of the
//            picture's top and bottom edges, in the section's own depth coordinate (growing
//            downwards, 0 at the line's highest point), as the section and the geological editor
//            draw them; a reader with a depth coordinate places the picture with them as they stand
//   line 3.. optional blocks of other writers (a polygon model), kept apart for them
// Model sections of earlier versions wrote the top and bottom as their depth axis labelled them
// (heights, growing upwards); such a file is known by its top written above its bottom, z1 > z2
// (see SecPlacementDepths).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quor {

struct SecPlacement {
    std::string picture;             // the picture to load (the one found, see ResolveSecPicture)
    double x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    std::vector<std::string> rest;   // lines 3 and on, as read
};

// The file name at the end of a path written on any system: the text after its last '/' or '\'.
std::string ForeignFileName(std::string_view path);

// The four numbers of a placement line (blanks or tabs between them, ',' read as '.', items that
// are not numbers skipped). False unless exactly four numbers are there.
bool ParseSecPlacementLine(std::string_view line, double& x1, double& z1, double& x2, double& z2);

// The picture a ".sec" file names: the path as written when such a file exists (a relative path
// taken from the ".sec" file's folder), else the file of the same name in the ".sec" file's
// folder; empty when neither exists.
std::string ResolveSecPicture(const std::string& secPath, const std::string& written);

// True when the placement's top is written above its bottom (z1 > z2): heights as an earlier
// model section's depth axis labelled them, not depths.
bool SecPlacementInHeights(const SecPlacement& placement);

// The placement's top and bottom as depths of a view whose depth axis labels a depth d as
// (d + axisOffset) * axisFactor: depths as they stand; heights (SecPlacementInHeights) back
// through that axis when it labels heights (axisFactor < 0), which is where the section that
// wrote them drew the picture, else counted down from the top edge (top 0, bottom z1 - z2).
void SecPlacementDepths(const SecPlacement& placement, double axisOffset, double axisFactor, double& top,
                        double& bottom);

// Reads a ".sec" file. False, with placement untouched and a reason in why, when the file cannot
// be read, names no picture that exists or has no placement line of exactly four numbers.
bool ReadSecFile(const std::string& secPath, SecPlacement& placement, std::string* why = nullptr);

// The text a section writes: the picture's path, then the placement line in the 23-character
// number form with one blank between the numbers, both lines ended by CR LF.
std::string SecFileText(std::string_view picturePath, double x1, double z1, double x2, double z2);

// Writes SecFileText atomically; false (and any previous file kept) when that fails.
bool WriteSecFile(const std::string& secPath, std::string_view picturePath, double x1, double z1, double x2,
                  double z2);

}  // namespace quor
