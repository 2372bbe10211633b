// The text block of a polygon body model. Any text file may carry it after lines of its own (the
// geological editor puts it after the picture lines of its ".sec" files). The block, one item a
// line, every line ending in CR LF ("R" is the 23-character real of FloatToText23):
//
//   QuorPolyModelDescription2.0 <program file> units:m      (units:km from the "mt" variant)
//   R(headerValue1) R(headerValue2)
//   R(boxX1) R(boxX2) R(boxZ1) R(boxZ2)
//   <relief flag 0|1> <relief point count>
//   R(x) R(z) ... per relief point, a blank after each number (empty line: no points)
//   <node count>, then per node: R(x) R(z) <fixed 0|1> <linkClass> <placement>
//   <polygon count>, then per polygon <sub-polygon count> and per sub-polygon its value line
//     (PolygonValuesToText) and its ring (every node index followed by a blank)
//   <free line count>, then per line its points x0 z0 x1 z1 ..., its values (short numbers:
//     DoubleArrayToText without digits of its own), its name and its style text
//   EndPolyModelDescription2.0
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/geology/polygons.h"
#include "core/geology/polygontopology.h"

namespace quor {

inline constexpr std::string_view PolygonBlockMagic = "QuorPolyModelDescription2.0";
inline constexpr std::string_view PolygonBlockEnd = "EndPolyModelDescription2.0";
// What a blank of the label text (slot 7) is written as, so that the text stays one word:
// U+00A6 (broken bar) in UTF-8. A file of the older 8-bit kind holds byte 166, which the text
// decoding (Windows-1251) also turns into U+00A6.
inline constexpr std::string_view LabelBlankMark = "\xC2\xA6";

// The value line of a sub-polygon: the twenty slots in order, each followed by one blank. An
// empty slot is "*"; a double is FloatToTextDigits (2 digits, significant; the missing marker
// "*"); an integer, and slot 8 whatever it holds, the integer; a string the string, except that
// in slot 7 every blank (and tab or line break) is written as LabelBlankMark and an empty text
// as the mark alone, and an empty string elsewhere is "*" (an empty word would shift the words
// after it); anything else "*".
std::string PolygonValuesToText(const aaa& slots);
// Reads a value line into the slots. Words are split at blanks and tabs; "*" leaves its slot as
// it is. Words 0, 4 and 8 are integers, 1 to 3 strings, 7 the label text (the mark read back as a
// blank), 10 to 14 numbers (a word that is no number gives 123456789); words 5, 6, 9 and 15 to 19
// are not read. False, slots untouched, when the line has fewer than fifteen words or an integer
// word is no integer.
bool TextToPolygonValues(aaa& slots, const std::string& line);

// Index of a node at the same place (both coordinates within the relative tolerance 1e-5), else
// of a copy of n appended to the nodes.
int AddNodeUnique(Tnodes& nodes, const node& n);
// Index of the first node (point) whose x equals x within the relative tolerance 1e-7; -1 if none.
int FindNodeX(const Tnodes& nodes, double x);
int FindPointX(const arofcomplexM& points, double x);

// Scale of the coordinates of a block whose lower-cased header line is given, read by the
// program variant ("mt" in the executable's name) or not: 1000 for "units:km" read by the
// ordinary program, 0.001 for "units:m" read by the "mt" variant, else 1.
double PolygonBlockUnitFactor(std::string_view lowerHeader, bool mtVariant);

// A block's contents. Read: coordinates of the nodes and the box already scaled by the unit
// factor (free lines and relief as stored); the relief flag and points are informative only.
struct PolygonBlock {
    std::string header;  // the magic line as found
    double headerValue1 = 0.0;
    double headerValue2 = 0.0;
    BoxExtent box;
    bool hasRelief = false;
    arofcomplexM relief;
    Tnodes nodes;
    AllSpolygon polygons;
    quor::lines lines;
};

// The block's text, every line ended by CR LF. The header names programFileName and the units
// of the variant that writes it.
std::string PolygonBlockText(const PolygonBlock& block, const std::string& programFileName, bool mtVariant);

enum class PolygonBlockRead {
    Read,     // block filled
    NoBlock,  // no magic line
    Failed,   // the block is damaged; block is left as it was
};

// Reads the block that begins at the first line holding the magic word. Checked before use: a
// line with fewer numbers or words than its fields (no number on line 2, fewer than four on the
// box line, two on the relief line, five on a node line, fifteen words on a value line), a count
// that is negative or needs more lines than are left, a box or node position that is not finite
// once scaled by the unit factor, and a ring index outside the nodes make the read fail. Blocks of the sibling 2D programs: "uorst2d" gets resistivity and
// chargeability 1; "uorgm2d" first moves its two values into density and susceptibility; both
// get the header values 1.
PolygonBlockRead ReadPolygonBlock(const std::vector<std::string>& lines, bool mtVariant, PolygonBlock& block);

}  // namespace quor
