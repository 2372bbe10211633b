// Borehole lists: plain text, three lines per borehole (the layer file's path, the title, and a
// line of numbers), and their layer files (one curve point per line: depth, value, colour,
// pattern, caption). Columns arrive in the stepped shape, two lines per layer. The export of the
// current line's 1D models as pseudo boreholes writes such a list and one layer file per station.
#pragma once

#include <string>
#include <vector>

#include "core/geology/crtfile.h"
#include "core/project/dataconfig.h"

namespace quor {

// Reads the third line of a block into the record. Blank- or tab-separated numbers (',' as the
// decimal point; other words are skipped): x (also mapX), widthPercent, kind, normMode,
// dataIndex, color, then optionally logScale, an unused value, map Y and map X (both or neither;
// they set hasMapXY) and lineIndex (-1 when missing). False, record untouched, when fewer than six
// numbers are given.
bool ParseBoreholeListNumbers(const std::string& line, carotagedata& borehole);

// True when the fields a number line sets lie where the program can use them: x, mapX and mapY
// inside the open limits (+-1e20), widthPercent 0 to 100, kind 0 to 4, normMode 0 to 2,
// dataIndex 0 to 5, lineIndex -2 or above.
bool BoreholeListFieldsUsable(const carotagedata& borehole);

// Adds one curve point and one colour, pattern and caption entry per layer-file line that starts
// with two numbers (depth, value); a depth of "*" or "nan" is a depth the file does not know and
// is kept as NoValueMarker, like the marker itself. Colour and pattern (words 2 and 3) carry over from the previous
// line when missing (-1 before the first); a last word that is not a number is the caption, '_'
// read as a blank. With logScale a column's value (kind other than 0, read from the number line
// before) is stored as its natural logarithm (NaN when it is not positive); a missing value
// (NoValueMarker) stays missing, as the ".crt" reader keeps it; a log curve (kind 0) keeps its
// measured values, which its normed curve takes as logarithms.
void ParseBoreholeLayerLines(const std::vector<std::string>& lines, carotagedata& borehole);

// Reads a borehole list. A relative layer path is looked up next to the list first, then in the
// current folder. A block whose layer file is missing or whose number line has fewer than six
// numbers is skipped whole and reading goes on. False, list untouched, when the list itself
// cannot be read or a number line holds a field the program cannot use (a damaged list);
// otherwise the list is replaced by the boreholes read (possibly none).
bool ReadBoreholeList(const std::string& path, arcar& list);

// A borehole file as the program opens it: a ".crt" file, else (no file mark) a borehole list.
// False, list untouched, when neither could be read.
bool ReadBoreholeFile(const std::string& path, arcar& list, const CrtReadOptions& options);

// Column width of the pseudo boreholes of a line of `stations` stations: min(max(S/400, 0.1), 1).
double PseudoBoreholeWidth(size_t stations);

// Writes the current models of `stations` as pseudo boreholes: the list at `chosenPath` with its
// extension made ".crt", listing the stations in their order along the line (by position; those
// at one position in their given order), and next to it one layer file per station, named after
// the station's line position ('.' turned into '_', ".txt" added); where that name is already
// taken by a station before it (two stations at one position), "(2)", "(3)", ... is put before
// ".txt", and the list names each station's own file. A missing resistivity (NaN or the marker),
// and every resistivity of a station whose model does not use the kind, is written as
// NoValueMarker. Lines end in CR LF; every file is written atomically. False,
// with a message in `error`, when a file cannot be written.
bool WritePseudoBoreholes(const std::string& chosenPath, const std::vector<StationData>& stations, std::string& error);

}  // namespace quor
