// ".bnd" files: the boundary lines of the model section as text. Two lines per boundary, in list
// order: its points as "x y " pairs in the 23-character scientific form, each number followed by
// one blank; then the series-look text of its chart series. Lines end with CR LF; no header.
#pragma once

#include <string>
#include <vector>

#include "core/project/boundarylines.h"

namespace quor {

// The file's text for the lines.
std::string BoundaryFileText(const std::vector<BoundaryLine>& lines);

// The boundaries of a file's lines, in file order. Lines are taken in pairs: a numbers line
// (blank- or tab-separated numbers, ',' read as the decimal point, unreadable words dropped) and
// a look line. A pair whose numbers line holds fewer than two numbers is skipped; the last number
// of an odd count has no partner and is dropped. An empty look line gives the default look. A
// numbers line without a look line after it is the last boundary (default look).
std::vector<BoundaryLine> ParseBoundaryFile(const std::vector<std::string>& lines);

// Writes the file atomically (the previous file stays whole when anything fails).
bool WriteBoundaryFile(const std::string& path, const std::vector<BoundaryLine>& lines);
// Reads a file; false (lines untouched) when it cannot be read.
bool ReadBoundaryFile(const std::string& path, std::vector<BoundaryLine>& lines);

// The name with the extension ".bnd" forced: an extension of the file name is replaced, a name
// without one gets it.
std::string WithBndExtension(const std::string& fileName);

}  // namespace quor
