#include "core/files/nativefile.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/project/forwardstate.h"
#include "core/settings/host.h"
#include "core/project/linegeometry.h"
#include "core/project/lines.h"
#include "core/project/prepare.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/files/textfile.h"

namespace quor {

bool newProjectFlag = true;

namespace {

std::string addRefusal;

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// Walks the lines of the file.
class Cursor {
public:
    explicit Cursor(const std::vector<std::string>& lines) : lines_(lines) {}
    bool eof() const { return pos_ >= lines_.size(); }
    const std::string& peek() const { return lines_[pos_]; }
    const std::string& next() { return lines_[pos_++]; }
    // Moves to the next line that is not empty (blanks and tabs only count as empty) without
    // taking it; false at the end of the file.
    bool skipEmpty() {
        while (!eof() && isBlank(peek())) ++pos_;
        return !eof();
    }

private:
    const std::vector<std::string>& lines_;
    size_t pos_ = 0;
};

// The spacing table as the file gives it.
struct FileTable {
    arofdoubleM sp, mn, ax, bx, mx, nx, ay, by, my, ny;
    bool hasMnRow = false;
};

// The ten arrays of a spacing table in their fixed order.
std::array<arofdoubleM*, 10> tableArrays(ProfileData& p) {
    return {&p.sp, &p.mn, &p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny};
}
std::array<const arofdoubleM*, 10> tableArrays(const ProfileData& p) {
    return {&p.sp, &p.mn, &p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny};
}

// The array codes of the header row the computation takes: the regular layouts 0 to 4, the
// electrode rows 5 and the EM sounding 100.
bool knownArrayCode(int code) { return (code >= 0 && code <= 5) || code == 100; }

// Electrode positions of the regular layouts (array codes 0 to 4 and 100); false when the
// header row lacks a layout parameter that the code needs.
bool buildPositions(int code, const arofdoubleM& h, FileTable& t) {
    const size_t m = t.sp.size();
    auto need = [&](size_t count) { return h.size() >= count; };
    if (code == 1 && !need(3)) return false;
    if (code == 3 && !need(5)) return false;
    if (code == 4 && !need(7)) return false;
    for (size_t i = 0; i < m; ++i) {
        const double s = t.sp[i];
        switch (code) {
            case 0:
            case 100: {
                const double h2 = h.size() > 2 ? h[2] : 0.0;
                const double d = t.hasMnRow ? t.mn[i] : t.sp[0] / 5.0;
                t.ax[i] = 0.0;
                t.mx[i] = s - d / 2.0, t.my[i] = h2;
                t.nx[i] = s + d / 2.0, t.ny[i] = h2;
                break;
            }
            case 1: {
                const double d = t.hasMnRow ? t.mn[i] : h[2];
                t.ax[i] = 0.0;
                t.bx[i] = h[2];
                t.mx[i] = s - d / 2.0 + h[2] / 2.0;
                t.nx[i] = s + d / 2.0 + h[2] / 2.0;
                break;
            }
            case 2:
                t.ax[i] = 0.0;
                t.mx[i] = s;
                break;
            case 3: {
                const double d = t.hasMnRow ? t.mn[i] : std::sqrt(s * s + h[2] * h[2]) / 40.0;
                const double L = d * h[3], K = d * h[4];
                t.ax[i] = 0.0;
                t.mx[i] = s - L / 2.0, t.my[i] = h[2] - K / 2.0;
                t.nx[i] = s + L / 2.0, t.ny[i] = h[2] + K / 2.0;
                break;
            }
            case 4: {
                const double d = t.hasMnRow ? t.mn[i] : std::sqrt(s * s + h[4] * h[4]) / 40.0;
                const double L = d * h[5], K = d * h[6];
                t.ax[i] = 0.0;
                t.bx[i] = h[2], t.by[i] = h[3];
                t.mx[i] = s - L / 2.0, t.my[i] = h[4] - K / 2.0;
                t.nx[i] = s + L / 2.0, t.ny[i] = h[4] + K / 2.0;
                break;
            }
            default:  // no known layout: every electrode at infinity
                break;
        }
    }
    return true;
}

// A fresh station of the file over m spacings: no values, weights 1, no model.
StationData freshStation(size_t m) {
    StationData s;
    for (int k = 0; k < 2; ++k) {
        s.observed[k] = OneCurve(m, NoValueMarker);
        s.computed[k] = OneCurve(m, NoValueMarker);
        s.weights[k] = OneCurve(m, 1.0);
    }
    s.spacings.assign(m, 0.0);
    s.awaitingPreparation = true;
    return s;
}

// Grows the data of a station held before an adding read to m spacings: the new columns hold
// no value (weights 1).
void growStation(StationData& s, size_t m) {
    for (int k = 0; k < 2; ++k) {
        const std::pair<ararofdoubleM*, double> mats[] = {
            {&s.observed[k], NoValueMarker}, {&s.computed[k], NoValueMarker}, {&s.weights[k], 1.0}};
        for (auto [mat, fill] : mats) {
            if (mat->empty()) mat->emplace_back();
            for (auto& curve : *mat)
                if (curve.size() < m) curve.resize(m, fill);
        }
    }
    if (s.spacings.size() < m) s.spacings.resize(m, 0.0);
}

// One data row of a station block.
void parseDataRow(const std::string& line, const std::vector<int>& columnMap, StationData& s) {
    const arofstrM items = ParseStringList(line);
    if (items.size() < 2) return;
    const int kind = DataKindOfRowName(items[0]);
    if (kind < 0) return;
    const bool weightRow = contains(LowerAscii(items[0]), "_w");
    for (size_t j = 1; j < items.size() && j - 1 < columnMap.size(); ++j) {
        const size_t col = static_cast<size_t>(columnMap[j - 1]);
        const double v = TextToFloatChecked(items[j], false, 0.0, 0.0);
        if (weightRow) {
            // A weight that is not a number keeps the default weight 1: the marker as a weight
            // would make the value count 1e8 times in the inversion.
            if (!IsMissing(v)) s.weights[kind][0][col] = v;
        } else {
            s.observed[kind][0][col] = v;
        }
    }
}

// Observed, computed and weights of both kinds are 1 x m, the station's spacings m.
bool dataShapeOk(const StationData& s, size_t m) {
    if (s.spacings.size() != m) return false;
    for (int k = 0; k < 2; ++k)
        for (const auto* mat : {&s.observed[k], &s.computed[k], &s.weights[k]})
            if (mat->size() != 1 || (*mat)[0].size() != m) return false;
    return true;
}

// Every word of a row of the program's own (an electrode row, a row of the lines block) in its
// place, from word skip on: a word there is a damaged number, never a label, and gives the
// no-value marker.
arofdoubleM everyItemInPlace(std::string_view row, int skip = 0) {
    arofdoubleM out;
    for (const std::string& item : ParseStringList(row, skip)) out.push_back(TextToFloatChecked(item, false, 0.0, 0.0));
    return out;
}

std::string lineItemReason(size_t place, std::string_view list, size_t lineNo, std::string_view what) {
    return "Error in data file: item " + std::to_string(place) + " of the " + std::string(list) + " of line " +
           std::to_string(lineNo) + " " + std::string(what) + ".";
}

size_t countValues(const arofdoubleM& curve) {
    size_t n = 0;
    for (double v : curve)
        if (!IsMissing(v)) ++n;
    return n;
}

// What the header row says about how every station of a profile is computed: the frequency
// (0 direct current; 8 resistance data), the EM sounding (array code 100) against the
// direct-current layouts, and the EM sounding's height.
struct HeaderKind {
    double frequency = 0.0;
    bool em = false;
    double emHeight = 0.0;
};

HeaderKind headerKind(const arofdoubleM& h) {
    HeaderKind k;
    if (!h.empty()) k.frequency = h[0];
    k.em = h.size() > 1 && RoundToInt(std::fabs(h[1])) == 100;
    if (k.em && h.size() > 2) k.emHeight = h[2];
    return k;
}

// The reason why stations of a file with header row `file` cannot join a project of header row
// `held`; empty when they can. The project keeps one header row for all its stations, so a file
// of another frequency or kind would change how every held station is computed.
std::string headerMismatch(const arofdoubleM& held, const arofdoubleM& file) {
    const HeaderKind p = headerKind(held), f = headerKind(file);
    const std::string lead = "The data were not added: ";
    if (f.em != p.em)
        return lead + (f.em ? "the file holds EM soundings (array code 100), the project direct-current soundings."
                            : "the file holds direct-current soundings, the project EM soundings (array code 100).");
    if (f.frequency != p.frequency)
        return lead + "the file's frequency (" + FloatToShortText(f.frequency) + ") differs from the project's (" +
               FloatToShortText(p.frequency) + ").";
    if (f.emHeight != p.emHeight)
        return lead + "the file's EM height (" + FloatToShortText(f.emHeight) + ") differs from the project's (" +
               FloatToShortText(p.emHeight) + ").";
    return {};
}

// The relief of a project that data are added to: the points as the project read them (the
// preparation converts them to depths again), so that its stations keep standing on it. The file's
// own points join them only beyond the stretch the project's points cover, ordered along the
// line: over that stretch the relief stays the one the held stations stand on.
arofcomplexM reliefAfterAdd(const arofcomplexM& held, const arofcomplexM& file) {
    if (held.empty()) return file;
    double first = held[0].re, last = held[0].re;
    for (const complex& p : held) first = std::min(first, p.re), last = std::max(last, p.re);
    arofcomplexM before, after;
    for (const complex& p : file) {
        if (p.re < first) before.push_back(p);
        else if (p.re > last) after.push_back(p);
    }
    const auto alongLine = [](const complex& a, const complex& b) { return a.re < b.re; };
    std::stable_sort(before.begin(), before.end(), alongLine);
    std::stable_sort(after.begin(), after.end(), alongLine);
    arofcomplexM joined = std::move(before);
    joined.insert(joined.end(), held.begin(), held.end());
    joined.insert(joined.end(), after.begin(), after.end());
    return joined;
}

}  // namespace

std::string TakeDataAddRefusal() { return std::exchange(addRefusal, std::string()); }

void SetDataReadRefusal(std::string reason) { addRefusal = std::move(reason); }

namespace {
std::string readNotice;
}

void SetDataReadNotice(std::string notice) { readNotice = std::move(notice); }

std::string TakeDataReadNotice() { return std::exchange(readNotice, std::string()); }

// Every item of the electrode row after its name is the coordinate of one spacing.
void ParseElectrodeRow(std::string_view line, arofdoubleM& values) { values = everyItemInPlace(line, 1); }

int DataKindOfRowName(std::string_view firstWord) {
    const std::string w = LowerAscii(firstWord);
    if (contains(w, "ro_a")) return 0;
    if (contains(w, "eta_a")) return 1;
    return -1;
}

int FindSpacingColumn(const ProfileData& profile, const ProfileData& table, size_t fileColumn) {
    const auto mine = tableArrays(profile);
    const auto theirs = tableArrays(table);
    for (size_t c = 0; c < profile.sp.size(); ++c) {
        bool equal = true;
        for (size_t a = 0; a < mine.size() && equal; ++a) {
            const arofdoubleM& x = *mine[a];
            const arofdoubleM& y = *theirs[a];
            if (c >= x.size() || fileColumn >= y.size()) continue;  // not compared
            equal = x[c] == y[fileColumn];
        }
        if (equal) return static_cast<int>(c);
    }
    return -1;
}

int FindOrAppendSpacingColumn(ProfileData& profile, const ProfileData& table, size_t fileColumn) {
    if (const int c = FindSpacingColumn(profile, table, fileColumn); c >= 0) return c;
    const size_t m = profile.sp.size();
    const auto mine = tableArrays(profile);
    const auto theirs = tableArrays(table);
    for (size_t a = 0; a < mine.size(); ++a) {
        arofdoubleM& x = *mine[a];
        if (a > 0 && x.size() != m) continue;  // an array that does not belong to the table
        const arofdoubleM& y = *theirs[a];
        const bool isX = a >= 2 && a <= 5;
        x.push_back(fileColumn < y.size() ? y[fileColumn] : (isX ? NoValueMarker : 0.0));
    }
    return static_cast<int>(m);
}

bool ReadNativeDataLines(const std::vector<std::string>& lines, ProfileData& profile, const std::string& fileName) {
    addRefusal.clear();
    // A refusal for a reason the open routine shows in place of "Error in data file".
    const auto refuse = [](std::string reason) {
        addRefusal = std::move(reason);
        return false;
    };
    // 1. New project or added data.
    const bool adding = !profile.lineStations.empty() && host().askYesNo("Add data in existing project");

    Cursor c(lines);
    if (c.eof()) return false;

    // 2. Lines block.
    alinedata fileLines;
    std::string candidate = c.next();
    if (contains(LowerAscii(candidate), "lines")) {
        const arofdoubleM count = ParseDoubleList(candidate);
        // A count that does not read (a damaged byte) is a damaged file: taken as no lines, the
        // rows of the line blocks would be read as the header, spacing and MN rows.
        if (count.empty()) return false;
        const double L = std::nearbyint(count[0]);
        if (!(L >= 0.0)) return false;
        // Every item of the three rows of a line keeps its place. The vertices place the line on
        // the plan and the indices name its stations: an item of either that does not read would
        // hand its place to the next one (a station of another line would join, a vertex would
        // pair with the wrong coordinate), so it refuses the file. A chainage that does not read
        // is no chainage of its own; its station is placed among the line's others below.
        for (double g = 0; g < L; ++g) {
            const size_t lineNo = fileLines.size() + 1;
            if (c.eof()) return false;
            linedata line;
            const arofdoubleM vertices = everyItemInPlace(c.next());
            for (size_t j = 0; j < vertices.size(); ++j)
                if (IsMissing(vertices[j])) return refuse(lineItemReason(j + 1, "vertices", lineNo, "is not a number"));
            line.points = DoublesToPairs(vertices);
            if (c.eof()) return false;
            const arofdoubleM indices = everyItemInPlace(c.next());
            for (size_t j = 0; j < indices.size(); ++j) {
                const double v = indices[j];
                if (IsMissing(v) || v != std::trunc(v) || v < 0.0 || v > 2147483647.0)
                    return refuse(lineItemReason(j + 1, "stations", lineNo, "is not a station number"));
                line.stations.push_back(static_cast<int32_t>(v));
            }
            if (c.eof()) return false;
            line.values = everyItemInPlace(c.next());
            if (line.values.size() != line.stations.size())
                return refuse("Error in data file: line " + std::to_string(lineNo) + " lists " +
                              std::to_string(line.stations.size()) + " stations and " +
                              std::to_string(line.values.size()) + " chainages.");
            fileLines.push_back(std::move(line));
        }
        if (c.eof()) return false;
        candidate = c.next();
    }

    // 4. Header row and water line.
    if (isBlank(candidate)) {
        if (!c.skipEmpty()) return false;
        candidate = c.next();
    }
    arofdoubleM header = ParseDoubleList(candidate);
    if (header.size() < 2) return false;
    const bool waterLine = header[1] < 0.0;
    const int code = RoundToInt(std::fabs(header[1]));
    // Only the layouts the computation knows: any other code (say the chainages of a second line
    // group read as the header row) would leave every electrode at infinity and nothing computed.
    if (!knownArrayCode(code)) return refuse(std::string("Error in data file: ") + UnusableLayoutReason);
    // A frequency the responses cannot compute (a project file with it is refused as well).
    if (!ComputableFrequency(header[0])) return false;
    if (adding) {
        addRefusal = headerMismatch(profile.frequencies, header);
        if (!addRefusal.empty()) return false;
    }
    double water = 0.0;
    if (waterLine) {
        for (;;) {
            if (c.eof()) return false;
            const std::string& line = c.next();
            if (contains(LowerAscii(line), "water")) {
                const arofdoubleM v = ParseDoubleList(line);
                water = v.empty() ? 0.0 : v[0];
                break;
            }
        }
    }

    // 5. Spacing row.
    if (!c.skipEmpty()) return false;
    FileTable t;
    // Every item of the spacing row is a spacing: the data rows give their values by column, so
    // an item that is not a number ("*") would, left out, move every later value to the spacing
    // before its own. Such a row fails the read.
    for (const std::string& item : ParseStringList(c.next())) {
        double v = 0.0;
        if (!TryParseNumber(item, v)) return false;
        t.sp.push_back(v);
    }
    const size_t m = t.sp.size();
    if (m < 3) return false;
    t.mn.assign(m, 0.0);
    for (auto* a : {&t.ax, &t.bx, &t.mx, &t.nx}) a->assign(m, NoValueMarker);
    for (auto* a : {&t.ay, &t.by, &t.my, &t.ny}) a->assign(m, 0.0);

    // 6. Electrode rows or MN row, then the positions.
    if (code == 5) {
        static const std::pair<const char*, arofdoubleM FileTable::*> rows[] = {
            {"ax", &FileTable::ax}, {"bx", &FileTable::bx}, {"mx", &FileTable::mx},
            {"nx", &FileTable::nx}, {"mn", &FileTable::mn}, {"ay", &FileTable::ay},
            {"by", &FileTable::by}, {"my", &FileTable::my}, {"ny", &FileTable::ny}};
        for (;;) {
            if (c.eof()) return false;
            if (contains(c.peek(), "{")) break;
            const std::string line = LowerAscii(c.next());
            for (const auto& [word, member] : rows) {
                if (!contains(line, word)) continue;
                arofdoubleM values;
                ParseElectrodeRow(line, values);
                if (values.size() != m) return false;
                t.*member = std::move(values);
                if (member == &FileTable::mn) t.hasMnRow = true;
            }
        }
    } else if (code < 5) {
        if (!c.skipEmpty()) return false;
        // A "{" opens the first station and a "topo" line starts the topography list: in both
        // cases the file has no MN row.
        if (!contains(c.peek(), "{") && !contains(c.peek(), "topo")) {
            const arofdoubleM values = ParseDoubleList(c.next());
            if (values.size() != m) return false;
            t.mn = values;
            t.hasMnRow = true;
        }
    }
    if (code != 5 && !buildPositions(code, header, t)) return false;

    // 3 and 7. The scratch project and the column map.
    ProfileData work;
    std::vector<int> columnMap(m);
    size_t heldStations = 0;
    ProfileData fileTable;
    fileTable.sp = t.sp, fileTable.mn = t.mn;
    fileTable.ax = t.ax, fileTable.bx = t.bx, fileTable.mx = t.mx, fileTable.nx = t.nx;
    fileTable.ay = t.ay, fileTable.by = t.by, fileTable.my = t.my, fileTable.ny = t.ny;
    if (adding) {
        work = profile;
        StoreLineStations(work);  // edits of the current line's working copies are kept
        work.lineStations = work.stations;  // a copy
        heldStations = work.lineStations.size();
        // The project's stations were prepared when they were loaded.
        for (StationData& s : work.lineStations) s.awaitingPreparation = false;
        work.hasMn = work.hasMn || t.hasMnRow;
        for (size_t i = 0; i < m; ++i) columnMap[i] = FindOrAppendSpacingColumn(work, fileTable, i);
    } else {
        if (contains(LowerAscii(fileName), ".qlf")) work.fileName = fileName;
        for (auto [mine, theirs] : {std::pair{&work.sp, &fileTable.sp}, {&work.mn, &fileTable.mn},
                                    {&work.ax, &fileTable.ax}, {&work.bx, &fileTable.bx},
                                    {&work.mx, &fileTable.mx}, {&work.nx, &fileTable.nx},
                                    {&work.ay, &fileTable.ay}, {&work.by, &fileTable.by},
                                    {&work.my, &fileTable.my}, {&work.ny, &fileTable.ny}})
            *mine = *theirs;
        work.hasMn = t.hasMnRow;
        for (size_t i = 0; i < m; ++i) columnMap[i] = static_cast<int>(i);
    }
    const size_t total = work.sp.size();

    // 8. The electrode arrays are authoritative from now on (except for the EM sounding). Added
    // data keep the project's header row: it is the same frequency and kind, and the file's
    // layout parameters live on in the electrode arrays of its columns.
    header[1] = code == 100 ? 100.0 : 5.0;
    if (!adding) work.frequencies = header;
    arofcomplexM topography;

    // 9. Station blocks. The stations' array is made large enough at once (a line with "{" opens
    // every block): grown step by step it would move every station held several times over.
    {
        size_t blocks = 0;
        for (const std::string& line : lines) blocks += contains(line, "{") ? 1 : 0;
        work.lineStations.items().reserve(work.lineStations.size() + blocks);
    }
    std::vector<int> keptIndex;  // per station block of the file: index among the kept, -1 dropped
    std::vector<std::string> blockNames;  // per station block of the file
    std::vector<size_t> withoutXY;  // the kept stations whose position line gave no X and no Y
    size_t added = 0;
    while (!c.eof()) {
        const std::string& line = c.next();
        if (contains(line, "{")) {
            if (c.eof()) return false;
            StationData s = freshStation(total);
            s.name = c.next();
            blockNames.push_back(s.name);
            if (!c.skipEmpty()) return false;
            // p [e [x [y]]]: every item keeps its place, so that an item that does not read
            // ("*") is no value of its own (no position, no x, no y: the station keeps its place
            // among the others and has no place on the plan) and never gives its value to the
            // item before it. An elevation that does not read is 0, as when none is given.
            const std::string& posLine = c.next();
            if (!ListHoldsValue(posLine)) return false;  // no number at all
            const arofdoubleM pos = ParseValueList(posLine);
            s.linePos = pos[0];
            s.elevation = pos.size() > 1 && !IsMissing(pos[1]) ? pos[1] : 0.0;
            s.x = pos.size() > 2 ? pos[2] : pos[0];
            s.y = pos.size() > 3 ? pos[3] : 0.0;
            s.z = s.elevation;
            // Without a position its place among the stations follows from its neighbours.
            s.ownPositionDerived = !HasLinePosition(s.linePos);
            while (!c.eof()) {
                const std::string& row = c.next();
                if (c.eof()) break;  // the last line of the file is not a data row
                parseDataRow(row, columnMap, s);
                if (contains(row, "}")) break;
            }
            // A station is kept when one of its kinds holds three values; a kept station has
            // every kind that holds two (a curve of two points still gives its two layers).
            const bool kept = countValues(s.observed[0][0]) >= MinStationValues ||
                              countValues(s.observed[1][0]) >= MinStationValues;
            for (int k = 0; k < 2; ++k) {
                s.hasDataKind[k] = kept && countValues(s.observed[k][0]) >= MinDataKindValues;
                s.hasParamKind[k] = s.hasDataKind[k];
            }
            if (s.hasDataKind[0] || s.hasDataKind[1]) {
                if (pos.size() <= 2) withoutXY.push_back(work.lineStations.size());
                keptIndex.push_back(static_cast<int>(added++));
                work.lineStations.push_back(std::move(s));
            } else {
                keptIndex.push_back(-1);
            }
        } else if (contains(line, "topo")) {
            while (!c.eof() && !contains(c.peek(), "{")) {
                const arofdoubleM p = ParseDoubleList(c.next());
                if (p.size() == 2) topography.push_back({p[0], p[1]});
            }
        }
    }

    // 10. Result and the final shape of the project.
    if (added == 0) return false;
    // A station whose file gave no X and Y stands at (p, 0) on a profile without coordinates.
    // Beside stations that spread over the plan that is no place of its own (it would stand far
    // off the survey): it has no location, and its position is given. Whether they spread is
    // decided once, from the X and Y the files gave, before any such station is placed: one
    // station off Y = 0 is a real coordinate, and (p, 0) beside it would make a spread of its own.
    {
        auto& kept = work.lineStations.items();
        for (size_t i : withoutXY) kept[i].x = kept[i].y = NoValueMarker;
        bool offTheAxis = false;
        for (const StationData& s : kept)
            if (HasPlanLocation(s.x, s.y) && s.y != 0.0) offTheAxis = true;
        if (!offTheAxis)
            for (size_t i : withoutXY) kept[i].x = kept[i].linePos, kept[i].y = 0.0;
    }
    if (adding) {
        for (size_t i = 0; i < heldStations; ++i) growStation(work.lineStations[i], total);
    } else {
        // The file's lines index its station blocks; dropped stations leave their lines. Each
        // place on a line has its source: a station with a location is located there; one
        // without has the chainage the lines block gives it, or else the position its station
        // block gives it, as given; with neither its chainage is derived, between the stations it
        // stands between in the line's list, worked out when a line is shown (every line at once:
        // the views of every line, shown or not, take the chainages as they are).
        const auto& kept = work.lineStations.items();
        for (size_t n = 0; n < fileLines.size(); ++n) {
            linedata& line = fileLines[n];
            linedata entries;
            entries.points = line.points;
            std::vector<bool> listed(keptIndex.size(), false);
            for (size_t j = 0; j < line.stations.size(); ++j) {
                const int32_t idx = line.stations[j];
                if (idx < 0 || static_cast<size_t>(idx) >= keptIndex.size())
                    return refuse(lineItemReason(j + 1, "stations", n + 1, "names no station of the file"));
                // A line passes a station once: a second place of it is a damaged list.
                if (listed[static_cast<size_t>(idx)])
                    return refuse(lineItemReason(j + 1, "stations", n + 1,
                                                 "names station " + std::to_string(idx) + " (\"" +
                                                     blockNames[static_cast<size_t>(idx)] + "\") a second time"));
                listed[static_cast<size_t>(idx)] = true;
                if (keptIndex[idx] < 0) continue;
                const StationData& s = kept[static_cast<size_t>(keptIndex[idx])];
                double value = line.values[j];
                PositionSource source = PositionSource::Located;
                if (!HasPlanLocation(s.x, s.y)) {
                    if (!HasLinePosition(value) && !s.ownPositionDerived) value = s.linePos;
                    source = HasLinePosition(value) ? PositionSource::Given : PositionSource::Derived;
                }
                entries.stations.push_back(keptIndex[idx]);
                entries.values.push_back(value);
                entries.sources.push_back(source);
            }
            line = std::move(entries);
        }
        work.lines = std::move(fileLines);
        work.currentLine = 0;
    }
    for (const auto* a : tableArrays(static_cast<const ProfileData&>(work)))
        if (a->size() != total) return false;
    for (const StationData& s : work.lineStations)
        if (!dataShapeOk(s, total)) return false;

    // Commit.
    profile = std::move(work);
    topographyPoints = adding ? reliefAfterAdd(topographyPointsOriginal, topography) : std::move(topography);
    if (!adding) waterResistivity = water;
    // A pole-pole file tells the forward engine its kind at once (the preparation confirms it).
    if (code == 2) geomKind = GeomPolePole;
    newProjectFlag = !adding;
    return true;
}

bool ReadNativeDataText(std::string_view bytes, ProfileData& profile, const std::string& fileName) {
    return ReadNativeDataLines(SplitTextLines(DecodeTextBytes(bytes)), profile, fileName);
}

bool ReadNativeDataFile(const std::string& fileName, ProfileData& profile) {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) return false;
    return ReadNativeDataText(bytes, profile, fileName);
}

}  // namespace quor
