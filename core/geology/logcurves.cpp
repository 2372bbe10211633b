/*
 * Reads well-log curves from LAS and plain text files, norms the log curves of a borehole list and
 * lays them out as polylines on a section. LogImportTable holds a file's words as a grid with a
 * type row, a unit row and a row-number column. LoadLines fills the grid, SetColumnType and
 * SetColumnUnit pick a depth column and up to three parameter columns, and BuildColumns then turns
 * the chosen rows into depth/value curves. NormalizeCurves fills normCurve, median and valueRange,
 * which LogCurveLimits and LogCurvePolyline read when DrawLogCurves lays out each log curve of a
 * section line.
 */
#include "core/geology/logcurves.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>

#include "core/files/textfile.h"
#include "core/geology/boreholesection.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/linalg.h"
#include "core/numerics/numtext.h"

namespace quor {

double lasNullValue = NoValueMarker;

namespace {

namespace fs = std::filesystem;

// Words of a line split at blanks and tabs.
arofstrM splitWords(std::string_view line) { return ParseStringList(line); }

bool holdsNumber(std::string_view line) { return !ParseDoubleList(line).empty(); }

// A line as the import table reads it: one without any number has its ',' read as blanks
// (comma-separated files).
std::string tableLine(const std::string& line) {
    if (holdsNumber(line) || line.find(',') == std::string::npos) return line;
    std::string t = line;
    std::replace(t.begin(), t.end(), ',', ' ');
    return t;
}

// Empty cells are rejected before parsing, so a short row's missing word never counts as a number.
bool cellNumber(const std::string& text, double& value) { return !text.empty() && TryParseNumber(text, value); }

// Strips blanks, tabs and carriage returns from both ends and lowers ASCII letters; an all-blank
// line gives an empty string.
std::string trimmedLower(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = line.find_last_not_of(" \t\r");
    return LowerAscii(line.substr(first, last - first + 1));
}

// The LAS header before the data section ("~A"): whether it declares the data wrapped
// ("WRAP.  YES : ..."), and how many curves its "~C" section lists (lines that are neither empty
// nor comments).
struct LasHeader {
    bool wrapped = false;
    size_t curves = 0;
};

// Scans the raw lines up to the first section line starting with ~a; a later WRAP line overrides
// an earlier one.
LasHeader readLasHeader(const std::vector<std::string>& lines) {
    LasHeader h;
    bool inCurves = false;
    for (const std::string& raw : lines) {
        const std::string line = trimmedLower(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '~') {
            if (line.starts_with("~a")) break;
            inCurves = line.starts_with("~c");
            continue;
        }
        if (inCurves) ++h.curves;
        if (line.starts_with("wrap")) {
            // The value lies between the mnemonic's '.' (and its unit, none here) and the ':'.
            const size_t dot = line.find('.');
            const size_t colon = line.find(':');
            if (dot != std::string::npos && (colon == std::string::npos || dot < colon)) {
                // Example: "wrap.   yes : one line per depth step" has its dot before the colon,
                // the text between them trims to "yes", and wrapped becomes true; any other value
                // makes it false.
                const std::string value = trimmedLower(line.substr(dot + 1, colon == std::string::npos ? std::string::npos : colon - dot - 1));
                h.wrapped = value == "yes";
            }
        }
    }
    return h;
}

// Joins the wrapped records of the rows after `dataStart`: a record is a row of one word (the
// depth) and the rows after it, up to `curves` words in all. False when a row breaks that layout.
bool joinWrappedRecords(std::vector<arofstrM>& rows, size_t dataStart, size_t curves) {
    if (curves == 0) return false;
    std::vector<arofstrM> joined(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(dataStart));
    arofstrM record;
    for (size_t r = dataStart; r < rows.size(); ++r) {
        const arofstrM& words = rows[r];
        if (record.empty() && words.size() != 1 && curves > 1) return false;  // no depth line
        record.insert(record.end(), words.begin(), words.end());
        if (record.size() > curves) return false;  // a line runs into the next record
        if (record.size() == curves) {
            joined.push_back(std::move(record));
            record.clear();
        }
    }
    if (!record.empty()) return false;  // the last record is cut short
    rows = std::move(joined);
    return true;
}

}  // namespace

// ---- NULL value ----

double LasNullFromLines(const std::vector<std::string>& lines) {
    // Takes the first number on the first line containing "null" in any case that holds one,
    // looking no further than the line holding "~a", though that line is still checked; without
    // one the result is NoValueMarker.
    for (const std::string& raw : lines) {
        const std::string line = LowerAscii(raw);
        if (line.find("null") != std::string::npos) {
            // "NULL.  -999.2500: NULL VALUE": the unit dot and the description's colon may touch
            // the number.
            std::string t = line;
            std::replace(t.begin(), t.end(), ':', ' ');
            const arofdoubleM numbers = ParseDoubleList(t);
            if (!numbers.empty()) return numbers.front();
        }
        if (line.find("~a") != std::string::npos) break;
    }
    return NoValueMarker;
}

double ReadLasNull(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines)) return NoValueMarker;
    return LasNullFromLines(lines);
}

// Units other than kilometres and feet, an unknown index of -1 among them, are taken as metres;
// 1200 ft gives 1200 × 0.3048 = 365.76 m.
double DepthUnitFactor(int unit) {
    switch (unit) {
        case LogDepthKilometres: return 1000.0;
        case LogDepthFeet: return 0.3048;
        default: return 1.0;
    }
}

double DepthUnitFactor(const std::string& unitName) {
    if (unitName == "km") return DepthUnitFactor(LogDepthKilometres);
    if (unitName == "ft") return DepthUnitFactor(LogDepthFeet);
    return 1.0;
}

// ---- import table ----

void LogImportTable::Reset() {
    // Empties the table to a three-column header; -1 marks an unset start row, end row, log flag
    // or curve index.
    rows.clear();
    columnCount = 0;
    startRow = endRow = -1;
    wrapped = wrapNotRead = false;
    types.assign(3, std::string());
    units.assign(3, std::string());
    types[0] = "N";
    curves.clear();
    logFlags = {-1, -1, -1};
    curveOfParameter = {-1, -1, -1};
    parameterOfCurve.clear();
}

std::string LogImportTable::cell(int col, int row) const {
    // Grid rows 0 and 1 are the type and unit headers, column 0 numbers data rows from 1 (grid row
    // 2 shows "1"), and any other cell is word col - 1 of rows[row - 2]; past a short row's end or
    // outside the grid the cell is empty.
    if (col < 0 || col >= colCount() || row < 0 || row >= rowCount()) return {};
    if (row == 0) return types[static_cast<size_t>(col)];
    if (row == 1) return units[static_cast<size_t>(col)];
    if (col == 0) return std::to_string(row - 1);
    const arofstrM& words = rows[static_cast<size_t>(row - 2)];
    return static_cast<size_t>(col - 1) < words.size() ? words[static_cast<size_t>(col - 1)] : std::string();
}

int LogImportTable::typeIndex(const std::string& name) const {
    for (size_t i = 0; i < typeNames.size(); ++i)
        if (typeNames[i] == name) return static_cast<int>(i);
    return -1;
}

const arofstrM& LogImportTable::unitsOfType(int type) const {
    // Types outside the parameter-to-depth range fall back to the last unit list.
    if (type >= LogTypePar1 && type <= LogTypeZ) return unitNames[static_cast<size_t>(type - 1)];
    return unitNames.back();
}

bool LogImportTable::SetColumnType(int col, const std::string& typeName) {
    const int t = typeIndex(typeName);
    // Column 0 holds row numbers and takes no type; a new type resets the column's unit to the
    // type's first unit, or to none for the empty type.
    if (col < 1 || col >= colCount() || t < 0) return false;
    types[static_cast<size_t>(col)] = typeName;
    units[static_cast<size_t>(col)] = t == LogTypeNone ? std::string() : unitsOfType(t).front();
    return true;
}

bool LogImportTable::SetColumnUnit(int col, const std::string& unitName) {
    if (col < 1 || col >= colCount()) return false;
    const int t = typeIndex(types[static_cast<size_t>(col)]);
    // Only a column with a real type has units, and only a unit listed for that type is taken.
    if (t <= LogTypeNone) return false;
    const arofstrM& choices = unitsOfType(t);
    if (std::find(choices.begin(), choices.end(), unitName) == choices.end()) return false;
    units[static_cast<size_t>(col)] = unitName;
    return true;
}

bool LogImportTable::LoadFile(const std::string& path) {
    std::vector<std::string> lines;
    // An unreadable file leaves an empty table; a readable one gives true even when it holds no
    // numbers.
    if (!ReadTextFileLines(path, lines)) {
        Reset();
        return false;
    }
    LoadLines(lines);
    return true;
}

void LogImportTable::LoadLines(const std::vector<std::string>& lines) {
    Reset();
    // First pass: is there anything to show at all?
    bool anyNumber = false;
    for (const std::string& line : lines)
        if (holdsNumber(tableLine(line))) {
            anyNumber = true;
            break;
        }
    if (!anyNumber) return;
    // Second pass: the words of every line that has any.
    std::vector<arofstrM> read;
    read.reserve(lines.size());
    size_t widest = 0;
    for (const std::string& line : lines) {
        arofstrM words = splitWords(tableLine(line));
        // Lines without words are dropped, so grid rows do not follow the file's line numbers.
        if (words.empty()) continue;
        widest = std::max(widest, words.size());
        read.push_back(std::move(words));
    }
    // The first row of the data section: the row after the first whose first word contains "~a".
    size_t dataStart = 0;
    for (size_t r = 0; r < read.size(); ++r)
        if (LowerAscii(read[r].front()).find("~a") != std::string::npos) {
            dataStart = r + 1;
            break;
        }
    const LasHeader header = readLasHeader(lines);
    // Wrapping applies only when the header declares it and a ~a row was found; if the records
    // cannot be joined, wrapNotRead is set and rows stays empty, so nothing can be built.
    if (header.wrapped && dataStart > 0) {
        wrapped = true;
        if (!joinWrappedRecords(read, dataStart, header.curves)) {
            wrapNotRead = true;
            return;
        }
        widest = 0;
        for (const arofstrM& words : read) widest = std::max(widest, words.size());
    }
    rows = std::move(read);
    columnCount = static_cast<int32_t>(widest);
    types.assign(widest + 1, typeNames[LogTypeNone]);
    units.assign(widest + 1, std::string());
    types[0] = "Type";
    units[0] = "Units";
    // Grid rows run two ahead of the rows index, so the first row after ~a is dataStart + 2;
    // without ~a the range starts at the first data row.
    startRow = dataStart > 0 ? static_cast<int32_t>(dataStart) + 2 : 2;
    endRow = lastRow();
}

bool LogImportTable::BuildColumns(double nullValue, int selectedRow) {
    // Column and unit of each type; a later column of a type replaces an earlier one.
    std::array<int, 5> columnOf{-1, -1, -1, -1, -1};
    std::array<int, 5> unitOf{-1, -1, -1, -1, -1};
    for (int c = 1; c < colCount(); ++c) {
        const int t = typeIndex(types[static_cast<size_t>(c)]);
        if (t <= LogTypeNone) continue;
        columnOf[static_cast<size_t>(t)] = c;
        const arofstrM& choices = unitsOfType(t);
        const auto it = std::find(choices.begin(), choices.end(), units[static_cast<size_t>(c)]);
        unitOf[static_cast<size_t>(t)] = it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
    }
    const bool anyParameter = columnOf[LogTypePar1] >= 0 || columnOf[LogTypePar2] >= 0 || columnOf[LogTypePar3] >= 0;
    // Without a depth column and at least one parameter column nothing changes and the result is
    // false.
    if (columnOf[LogTypeZ] < 0 || !anyParameter) return false;

    curves.clear();
    parameterOfCurve.clear();
    // Parameters that are present get curves in parameter order, curveOfParameter mapping
    // parameter to curve and parameterOfCurve back; an absent one has -1 for both its curve and
    // its log flag.
    for (int p = 0; p < 3; ++p) {
        const size_t t = static_cast<size_t>(p + 1);
        if (columnOf[t] < 0) {
            curveOfParameter[static_cast<size_t>(p)] = -1;
            logFlags[static_cast<size_t>(p)] = -1;
            continue;
        }
        curveOfParameter[static_cast<size_t>(p)] = static_cast<int32_t>(curves.size());
        logFlags[static_cast<size_t>(p)] = unitOf[t] == 1 ? 1 : 0;  // "log" is the second unit
        parameterOfCurve.push_back(p);
        curves.emplace_back();
    }

    // An unset start row falls back to the caller's selected row and an unset end row to the last
    // row; the range is then clamped to the data rows.
    if (startRow < 0) startRow = selectedRow;
    if (endRow < 0) endRow = lastRow();
    const int first = std::max(startRow, 2);
    const int last = std::min<int>(endRow, lastRow());
    const int zCol = columnOf[LogTypeZ];
    const double factor = DepthUnitFactor(unitOf[LogTypeZ]);
    for (int r = first; r <= last; ++r) {
        const arofstrM& words = rows[static_cast<size_t>(r - 2)];
        const auto wordAt = [&](int col) -> const std::string& {
            // The empty string is static, so the returned reference stays valid after the lambda
            // returns.
            static const std::string empty;
            return static_cast<size_t>(col - 1) < words.size() ? words[static_cast<size_t>(col - 1)] : empty;
        };
        double z = 0.0;
        // A row whose depth cell is not a number is skipped for every parameter.
        if (!cellNumber(wordAt(zCol), z)) continue;
        for (int p = 0; p < 3; ++p) {
            const int c = columnOf[static_cast<size_t>(p + 1)];
            if (c < 0) continue;
            double v = 0.0;
            if (!cellNumber(wordAt(c), v)) continue;
            // A value within LogNullTolerance of the null value counts as missing; the negated
            // test also drops NaN.
            if (v == LogDroppedValue || !(std::fabs(v - nullValue) > LogNullTolerance)) continue;
            // Depths are taken as absolute values times the unit factor, so -1200 in a feet column
            // gives 365.76.
            curves[static_cast<size_t>(curveOfParameter[static_cast<size_t>(p)])].push_back({std::fabs(z) * factor, v});
        }
    }
    return true;
}

// ---- text curves ----

arofcomplexM CurvePairsFromLines(const std::vector<std::string>& lines) {
    arofcomplexM pairs;
    for (const std::string& line : lines) {
        const arofdoubleM numbers = ParseDoubleList(line);
        // Only the first two numbers of a line count; lines with fewer are skipped.
        if (numbers.size() >= 2) pairs.push_back({numbers[0], numbers[1]});
    }
    return pairs;
}

bool ReadCurvePairs(const std::string& path, arofcomplexM& pairs) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines)) return false;
    pairs = CurvePairsFromLines(lines);
    return true;
}

bool IsLasFileName(const std::string& path) {
    // Any extension containing "las" in any case matches, ".LAS" among them.
    return LowerAscii(fs::path(path).extension().string()).find("las") != std::string::npos;
}

std::string LasCurveTitle(const std::string& path) { return fs::path(path).stem().string() + "."; }

std::string TextCurveTitle(const std::string& path) { return fs::path(path).stem().string(); }

int32_t LasCurveColor(size_t n) {
    static constexpr int32_t colors[] = {0x000000, 0xFF0000, 0x0000FF};  // black, blue, red (TColor)
    return n < 3 ? colors[n] : -1;
}

// ---- norming ----

void NormalizeCurves(arcar& list) {
    // Rebuilds normCurve, median and valueRange of each log curve (kind 0) from its curve.
    for (carotagedata& b : list) {
        // A column's values are no curve to norm: with logScale they are logarithms already, and
        // its normed values (drawn by the section) stay as its reader made them; a column without
        // them draws its values as they stand.
        if (b.kind != 0) {
            if (b.normCurve.size() != b.curve.size()) b.normCurve = b.curve;
            continue;
        }
        b.normCurve.clear();
        b.normCurve.reserve(b.curve.size());
        for (const complex& p : b.curve) {
            if (IsMissing(p.im) || !std::isfinite(p.im)) continue;  // no data
            if (b.logScale && !(p.im > 0.0)) continue;               // no logarithm
            const double v = b.logScale ? std::log(p.im) : p.im;
            if (!LogValueScalable(v)) continue;  // no scale could hold it
            b.normCurve.push_back({p.re, v});
        }
        arofdoubleM values;
        values.reserve(b.normCurve.size());
        for (const complex& p : b.normCurve) values.push_back(p.im);
        b.median = RobustMean(values);
        // Norm modes 1 and 2 subtract the record's own robust mean. Example: if RobustMean gives 2
        // for normed values 0 and 4.6, they become -2 and 2.6, and the range below is (-2, 2.6).
        if ((b.normMode == 1 || b.normMode == 2) && !IsMissing(b.median))
            for (complex& p : b.normCurve) p.im -= b.median;
        // An empty normed curve leaves the empty range (1e19, -1e19), which LogCurveLimits skips
        // for other curves.
        double lo = 1e19, hi = -1e19;
        for (const complex& p : b.normCurve) {
            lo = std::min(lo, p.im);
            hi = std::max(hi, p.im);
        }
        b.valueRange = {lo, hi};
    }
}

// ---- drawing ----

bool OnCurrentLine(const carotagedata& borehole, int line) {
    // A line index of -1 puts the borehole on every line.
    return borehole.lineIndex == line || borehole.lineIndex == -1;
}

std::pair<double, double> LogCurveLimits(const arcar& list, size_t i, int line, double xLow, double xHigh) {
    const carotagedata& b = list[i];
    double lo = b.valueRange[0], hi = b.valueRange[1];
    // Norm mode 2 keeps the curve's own range; other modes widen it over each other log curve of
    // the same data index on the line whose x lies in the visible span, so own (0, 5) and another
    // (-1, 3) give (-1, 5).
    if (b.normMode == 2) return {lo, hi};
    const double left = std::min(xLow, xHigh), right = std::max(xLow, xHigh);
    for (size_t j = 0; j < list.size(); ++j) {
        const carotagedata& o = list[j];
        if (j == i || o.kind != 0 || o.dataIndex != b.dataIndex || !OnCurrentLine(o, line)) continue;
        if (!(o.x >= left && o.x <= right)) continue;
        if (!(o.valueRange[0] <= o.valueRange[1])) continue;  // a curve without a value
        lo = std::min(lo, o.valueRange[0]);
        hi = std::max(hi, o.valueRange[1]);
    }
    return {lo, hi};
}

LogCurveLine LogCurvePolyline(const carotagedata& b, double lo, double hi, double top) {
    LogCurveLine out;
    out.label = b.title;
    out.color = b.color;
    // width holds whichever side columnRight lies on. Example: a column from 90 to 110 with limits
    // 0 and 10 places a value of 5 at x = 100.
    const double left = b.columnLeft, width = std::fabs(b.columnRight - b.columnLeft);
    // An angle of 0 or the marker draws the curve upright.
    const bool turned = b.angle != 0.0 && b.angle != NoValueMarker;
    const double a = b.angle * std::numbers::pi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    // Depths of the first and last drawn point (the ends of the turned axis).
    double firstDepth = 0.0, lastDepth = 0.0;
    out.points.reserve(b.normCurve.size() + 3);
    for (const complex& p : b.normCurve) {
        const double z = p.re, v = p.im;
        if (!std::isfinite(z) || !std::isfinite(v)) continue;
        // Equal limits give no scale: the curve runs down the column's centre line.
        const double h = hi > lo ? width * (v - lo) / (hi - lo) + left : (b.columnLeft + b.columnRight) / 2.0;
        if (out.points.empty()) firstDepth = z;
        lastDepth = z;
        if (turned) {
            // A turned curve rotates its offset d from the borehole axis and its depth z by the
            // angle around (x, top): x' = d·cos a − z·sin a + x, y' = top + d·sin a + z·cos a.
            const double d = h - b.x;
            out.points.push_back({d * ca - z * sa + b.x, top + d * sa + z * ca});
        } else {
            out.points.push_back({h, top + z});
        }
    }
    // With two points or more the outline is closed along the turned axis: its points at the last
    // and first drawn depth (offset 0), then the first curve point again.
    if (turned && out.points.size() >= 2) {
        const complex first = out.points.front();
        out.points.push_back({-lastDepth * sa + b.x, top + lastDepth * ca});
        out.points.push_back({-firstDepth * sa + b.x, top + firstDepth * ca});
        out.points.push_back(first);
        out.closed = true;
    }
    return out;
}

std::vector<LogCurveLine> DrawLogCurves(arcar& list, int line, double xLow, double xHigh, const arofcomplexM& relief) {
    std::vector<LogCurveLine> lines;
    const double span = std::fabs(xHigh - xLow);
    for (size_t i = 0; i < list.size(); ++i) {
        carotagedata& b = list[i];
        if (b.kind != 0 || !OnCurrentLine(b, line)) continue;
        const auto [lo, hi] = LogCurveLimits(list, i, line, xLow, xHigh);
        // The column reaches widthPercent of the visible span on each side of x and is written
        // back to the record for LogCurvePolyline; a span of 1000 and 2 percent give x - 20 to x +
        // 20.
        const double w = span * b.widthPercent / 100.0;
        b.columnLeft = b.x - w;
        b.columnRight = b.x + w;
        // The curve hangs from the relief height interpolated at x, or from 0 without relief.
        const double top = relief.empty() ? 0.0 : InterpolateInPairs(relief, b.x);
        LogCurveLine l = LogCurvePolyline(b, lo, hi, top);
        l.borehole = i;
        lines.push_back(std::move(l));
    }
    return lines;
}

}  // namespace quor
