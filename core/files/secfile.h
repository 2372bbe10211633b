// ".sec" placement files: a picture and the rectangle it covers on a section. Plain text, lines
// ended by CR LF:
//   line 1   the picture's path as the writer was given it (often from another system, with
//            '\' between folders)
//   line 2   x1 z1 x2 z2: the left and right positions along the line and the top and bottom
//            values of the picture, as the writer's depth axis labels them
//   line 3.. optional blocks of other writers (a polygon model), kept apart for them
// One reader serves every view that places such a picture; each converts z1 and z2 to its own
// coordinates with its own axis.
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
