// Log (carotage) curves: boreholes of kind 0 whose points are (depth, value).
//
// Import: a two-column text file gives one curve from its number pairs; a LAS file is loaded
// into a table of words (one row per line, one column per word), the user marks which column is
// the depth ("Z") and which are parameters ("par1" to "par3"), and every parameter becomes one
// curve. Samples equal to -9999 or within 0.01 of the file's NULL value are left out.
//
// Norming and drawing: the drawn values (`normCurve`) are the curve values, as natural logarithms
// with `logScale`, minus the curve's robust mean for norm modes 1 and 2. A curve is drawn between
// the edges of its column; its horizontal scale is shared with the other curves of its data index
// on the current line in view (norm modes 0 and 1) or is its own range (mode 2).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// NULL value of the LAS file being imported; NoValueMarker when none is known.
extern double lasNullValue;

// A sample of exactly this value is never imported.
inline constexpr double LogDroppedValue = -9999.0;
// A sample closer than this to the NULL value is left out.
inline constexpr double LogNullTolerance = 0.01;

// The NULL value of a LAS header: the first number of the first line containing "null"
// (compared lower-cased) that holds one. Words are separated by blanks, tabs and ':' (so
// " NULL.  -999.2500: NULL VALUE" gives -999.25); a ',' in a number is read as the decimal
// point. The search ends with the first line containing "~a" (the data section). NoValueMarker
// when no such number is found or the file cannot be read.
double ReadLasNull(const std::string& path);
double LasNullFromLines(const std::vector<std::string>& lines);

// Column types of the import table, in the order of LogImportTable::typeNames.
enum LogColumnType { LogTypeNone = 0, LogTypePar1 = 1, LogTypePar2 = 2, LogTypePar3 = 3, LogTypeZ = 4 };
// Depth units, in the order of the "Z" units ("m", "km", "ft").
enum LogDepthUnit { LogDepthMetres = 0, LogDepthKilometres = 1, LogDepthFeet = 2 };

// Metres per depth unit: 1 for "m" (and anything unknown), 1000 for "km", 0.3048 for "ft".
double DepthUnitFactor(int unit);
double DepthUnitFactor(const std::string& unitName);

// The import table of a text or LAS file as its grid shows it, addressed (column, row):
// row 0 holds each column's type ("Type" in column 0), row 1 its unit ("Units"), rows 2 on the
// words of the file's lines with the line's number in column 0.
struct LogImportTable {
    arofstrM typeNames{"None", "par1", "par2", "par3", "Z"};
    // Unit choices of par1, par2, par3 and Z, then the list of "None".
    std::vector<arofstrM> unitNames{{"lin", "log"}, {"lin", "log"}, {"lin", "log"}, {"m", "km", "ft"}, {"none"}};

    std::vector<arofstrM> rows;  // words of each line that has any
    int32_t columnCount = 0;     // largest number of words in a line
    int32_t startRow = -1;       // first and last grid row of data; -1 unset
    int32_t endRow = -1;
    // A LAS file declared wrapped ("WRAP. YES"): each record's data lines are joined into one
    // row. wrapNotRead: its data do not fit the layout (the table is then left empty).
    bool wrapped = false;
    bool wrapNotRead = false;
    arofstrM types;  // type cell of each grid column (column 0: the row caption)
    arofstrM units;  // unit cell of each grid column

    // Built by BuildColumns: one (depth, value) curve per assigned parameter, in parameter order.
    std::vector<arofcomplexM> curves;
    std::array<int32_t, 3> logFlags{-1, -1, -1};          // per parameter: 1 "log", 0 "lin", -1 none
    std::array<int32_t, 3> curveOfParameter{-1, -1, -1};  // index in curves, -1 none
    arofintM parameterOfCurve;                            // parameter (0..2) of each curve

    LogImportTable() { Reset(); }

    // Two rows and three columns, "N" in the corner, nothing loaded.
    void Reset();
    int colCount() const { return static_cast<int>(types.size()); }
    int rowCount() const { return static_cast<int>(rows.size()) + 2; }
    int lastRow() const { return rowCount() - 1; }
    // The text of a grid cell; "" outside the table.
    std::string cell(int col, int row) const;

    // Index of a type name in typeNames; -1 when it is none of them.
    int typeIndex(const std::string& name) const;
    // The unit choices of a type index (par1..Z); the list of "None" for anything else.
    const arofstrM& unitsOfType(int type) const;
    // Sets a data column's type: its unit becomes the type's first unit, or empty for "None".
    // False (nothing changed) for column 0, a column outside the table or an unknown type name.
    bool SetColumnType(int col, const std::string& typeName);
    // Sets a data column's unit when the name is one of its type's units.
    bool SetColumnUnit(int col, const std::string& unitName);

    // Fills the table from a file (see LoadLines). False, table reset, when it cannot be read.
    bool LoadFile(const std::string& path);
    // Reset, then: when at least one line holds a number (a line without one is tried again with
    // every ',' read as a blank), every line with a word becomes a row of its words (split at
    // blanks and tabs, the ',' of a line without a number also splitting); every column's type
    // is "None"; the start row is the row after the first row whose first word contains "~a"
    // (lower-cased), else row 2; the end row is the last row.
    // A LAS file whose header says "WRAP. YES" holds each depth on a line of its own, its values
    // on the lines after it: the rows after "~a" are then the records, each the depth line and
    // the lines that follow it up to as many words as the "~C" section lists curves. A record
    // that does not start with a line of one word, or whose lines do not end with its last
    // value, leaves the table empty with wrapNotRead set: it would be read wrongly.
    void LoadLines(const std::vector<std::string>& lines);

    // Builds the curves from the column types. The last column of a type counts. Without a "Z"
    // column or without any parameter column nothing is built (false). An unset start row is
    // selectedRow, an unset end row the last row; rows are clamped to the data rows. A sample is
    // taken when the Z cell and the parameter cell are numbers, the value is not -9999 and lies
    // more than 0.01 from nullValue; it is (|Z| times the depth unit factor, value).
    bool BuildColumns(double nullValue, int selectedRow);
};

// Number pairs of a two-column text file: one (first, second number) per line holding at least
// two numbers (words that are not numbers are skipped). False when the file cannot be read.
bool ReadCurvePairs(const std::string& path, arofcomplexM& pairs);
arofcomplexM CurvePairsFromLines(const std::vector<std::string>& lines);
// A text file gives a curve only from this many pairs on.
inline constexpr size_t MinTextCurvePoints = 4;

// True when the lower-cased extension of the file name contains "las".
bool IsLasFileName(const std::string& path);
// Title of a LAS curve: the file name without folder, its extension replaced by "."
// ("c:/logs/well7.las" -> "well7."); of a text curve: the file name without folder and extension.
std::string LasCurveTitle(const std::string& path);
std::string TextCurveTitle(const std::string& path);
// Colour of the n-th curve of a LAS import: black, blue, red; -1 (keep the borehole's colour)
// for later curves.
int32_t LasCurveColor(size_t n);

// Derives normCurve, median and valueRange of every log curve (kind 0) of the list. Columns keep
// theirs, so their values survive any number of passes (a column whose normCurve is not in step
// with its curve gets a copy of the curve). normCurve holds the curve points as
// drawn: values as natural logarithms with logScale (points whose value is not positive then are
// left out), points with a missing or infinite value left out; median is the robust mean of those values;
// norm modes 1 and 2 subtract it from every value; valueRange is their minimum and maximum
// (1e19, -1e19 for no value).
void NormalizeCurves(arcar& list);

// A borehole is on the current line when its lineIndex is that line or -1 (every line).
bool OnCurrentLine(const carotagedata& borehole, int line);

// Horizontal limits (lo, hi) of log curve i: its valueRange, widened unless its norm mode is 2
// by the value ranges of the other log curves of the same data index on the current line whose
// x lies within xLow..xHigh (either order, both ends included).
std::pair<double, double> LogCurveLimits(const arcar& list, size_t i, int line, double xLow, double xHigh);

// A log curve as the editor's chart draws it.
struct LogCurveLine {
    size_t borehole = 0;  // index in the list
    arofcomplexM points;  // chart coordinates (x, vertical axis)
    std::string label;    // the label of the first point: the borehole's title
    int32_t color = 0;    // TColor of every point
    bool closed = false;  // turned curve closed along its axis
};

// The points of one curve between its column edges: value lo on columnLeft, hi on columnRight
// (equal limits: on the column's centre line), at top + depth; non-finite points are left out.
// With an angle other than 0 and NoValueMarker the curve is turned about the collar (x, top),
// and a turned curve of two points or more is closed: the axis points at the last and the
// first depth, then the first point again.
LogCurveLine LogCurvePolyline(const carotagedata& borehole, double lo, double hi, double top);

// The curve branch of the editor's column drawing: for every log curve of the current line, its
// column edges (columnLeft, columnRight = x -/+ |xHigh - xLow| * widthPercent / 100) are set and
// its polyline made with LogCurveLimits, the top being the ground elevation at x in the relief
// table ((position, elevation) pairs; 0 when the table is empty).
std::vector<LogCurveLine> DrawLogCurves(arcar& list, int line, double xLow, double xHigh, const arofcomplexM& relief);

}  // namespace quor
