// The binary borehole file ".crt": little-endian 8-byte doubles and nothing else. Integers,
// Booleans (0.0 / 1.0) and characters are stored as doubles; a string is its length and one
// value per byte (the bytes are kept as read, new text is UTF-8); an array is its count and its
// elements (a complex element as re, im).
//
// Layout: 153.0 (the file mark), 100 reserved values 123456789.0, the units mark, the number of
// boreholes, then one block per borehole: title, x, widthPercent, kind, normMode, dataIndex,
// logScale, fileName, columnLeft, columnRight, curve, colors, patterns, captions, valueRange
// (min, max), color, median, thicknesses, depths, crtValue, elevation, topOffset, mapX, mapY,
// lineIndex, stationIndex, hasMapXY, 93 reserved values 123456789.0, angle, and an array that is
// always written empty.
#pragma once

#include <string>

#include "core/project/dataconfig.h"

namespace quor {

inline constexpr double CrtFileMark = 153.0;

// The program variant with "mt" in its executable's name (IsMtVariant, core/settings) writes the
// units mark 1000, the others 1.
// Scale applied to positions and depths of a file with units mark `mark` read by this variant.
double CrtUnitsScale(double mark, bool mtVariant);

// The file's bytes for the list. An empty title is replaced, in the list itself, by x as text.
std::string CrtFileBytes(arcar& list, bool mtVariant);
// Writes the list atomically (the previous file survives a failed write). False on failure.
bool WriteCrtFile(const std::string& path, arcar& list, bool mtVariant);

enum class CrtReadResult {
    Read,    // the list holds the file's boreholes, boreholeFilePath is the file
    NotCrt,  // no file, unreadable, or no file mark: hand it to the borehole list reader
    Failed,  // a marked file that is truncated or holds impossible counts; nothing changed
};

struct CrtReadOptions {
    bool mtVariant = false;
    bool editorVisible = false;  // while the borehole editor is open columns keep their shape
};

// Reads a ".crt" file into the list and prepares it: positions and depths scaled by the units
// mark, columns turned into the stepped shape (editor hidden; only when the curve is empty or
// has two points per layer), value ranges, robust means (`median`), and `normCurve`, the curve
// (a log-scaled log curve as natural logarithms, like its range and robust mean) shifted by the
// difference between the record's median and the mean median of its data index (norm modes 1
// and 2; `curve` stays as read). Records already in the list keep the fields the file does not
// carry (the run-time series and picture references among them: the caller releases or
// reattaches those). Every count and length is checked against the values left
// before anything is allocated; a failed read leaves the list and boreholeFilePath untouched.
CrtReadResult ReadCrtFile(const std::string& path, arcar& list, const CrtReadOptions& options);

}  // namespace quor
