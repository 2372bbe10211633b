// Converters of the ".ves" column tables and the ".usf" sounding files into the native text
// form with explicit electrode rows (array code 5). Both collect the distinct electrode layouts
// of all their stations into one layout list shared by every station.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/files/nativefile.h"
#include "core/numerics/geoutm.h"
#include "core/numerics/numtext.h"
#include "core/project/forwardstate.h"

namespace quor {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A word of an attribute line that gives a number, read as the lists read their words ("200m",
// "−15" and "100.5m" are numbers, "~5" and "1.2k" none).
bool isNumber(std::string_view word, double& v) {
    const SortedListWord w = SortListWord(word);
    if (w.sort != ListWordSort::Value) return false;
    v = w.value;
    return true;
}

bool isTableHeader(const arofstrM& words);

// Whether the line is a name line as the program's own export writes it ("name Park1", also
// "name: Forest2"): its first word is "name" and the line is no table header ("Name AB/2 MN ro_a"
// is the header of a table with a name column).
bool isNameLine(const std::string& lowered) {
    const arofstrM w = ParseStringList(BlankChars(lowered, ":="));
    return !w.empty() && w[0] == "name" && !isTableHeader(SplitListWords(lowered));
}

// Whether a lower-cased word is an attribute word: one of the Latin words as a whole word, or a
// part of it between '_', '-', '.' or '/' ("lat", "site_name"; not "along", "latch", "rename"), or
// a word holding one of the Russian stems, whose endings change ("широта", "названия").
bool isAttributeWord(const std::string& word, std::initializer_list<const char*> latin,
                     std::initializer_list<const char*> stems) {
    for (const char* stem : stems)
        if (contains(word, stem)) return true;
    size_t from = 0;
    while (from <= word.size()) {
        const size_t end = std::min(word.find_first_of("_-./", from), word.size());
        const std::string_view part = std::string_view(word).substr(from, end - from);
        for (const char* w : latin)
            if (part == w) return true;
        from = end + 1;
    }
    return false;
}
bool isNameWord(const std::string& w) { return isAttributeWord(w, {"name", "title"}, {"назван", "имя"}); }
bool isLatitudeWord(const std::string& w) { return isAttributeWord(w, {"lat", "latitude"}, {"широт"}); }
bool isLongitudeWord(const std::string& w) { return isAttributeWord(w, {"long", "longitude"}, {"долгот"}); }

// The following take the words of a lower-cased line with ':', ',' and '=' made blanks.

// Whether a line is one of a station's own lines by its first word, the words by which a
// station's attribute lines name what they give, each a whole word (isAttributeWord): a name
// ("name", "title", "название", "имя") or a coordinate ("x", "y", "z", "xyz", "elevation",
// "высота", "bl", the latitude and longitude words). "along 8 1 130" is none.
bool isStationLine(const arofstrM& w) {
    if (w.empty()) return false;
    const std::string& first = w[0];
    for (const char* word : {"x", "y", "z", "xyz", "bl", "elevation", "высота"})
        if (first == word) return true;
    return isNameWord(first) || isLatitudeWord(first) || isLongitudeWord(first);
}

// Whether a line names the station as an attribute line does: a name word with a word after it
// ("Site name: Beta", "Point name: Beta", "name PK 2"; not "Filename: b.ves").
bool namesStation(const arofstrM& w) {
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (isNameWord(w[i])) return true;
    return false;
}

// Whether a line of a table's count whose first word is a coordinate's letter ("x", "y", "z") is
// a row: its first word stands under a column the header names but the table does not use ("dir"
// of crossed soundings: "x 1.5 1 50", "use" of a flag: "Y 1.5 1 50"), and no other word of the
// line names a coordinate ("X 1000 Y 2000" stays a station's line). firstWord is the line's first
// word as it stands.
// So is a line whose later words are all numbers and whose first word is no label ("lat 8 1 130",
// "name 8 1 130"; not "lat: 55.7 ..." nor "xyz 25 0 101", whose key takes several numbers).
bool isWordColumnRow(const std::string& firstWord, const arofstrM& w, const arofstrM& lowered) {
    if (firstWord == "x" || firstWord == "y" || firstWord == "z") {
        bool other = false;
        for (size_t i = 1; i < w.size(); ++i)
            other = other || w[i] == "x" || w[i] == "y" || w[i] == "z" || w[i] == "xyz";
        if (!other) return true;
    }
    if (firstWord.empty() || firstWord.back() == ':' || firstWord.back() == '=' || firstWord == "xyz" ||
        firstWord == "bl" || lowered.size() < 2)
        return false;
    return std::all_of(lowered.begin() + 1, lowered.end(),
                       [](const std::string& x) { return SortListWord(x).sort == ListWordSort::Value; });
}

// Whether a word of a table line is a number (a row holds one; a comment or a blank line none).
bool holdsNumber(const arofstrM& words) {
    return std::any_of(words.begin(), words.end(),
                       [](const std::string& w) { return SortListWord(w).sort == ListWordSort::Value; });
}

struct Layout {
    double a, b, m, n;  // x coordinates; the marker for an absent electrode
    double s, mn;
};

// One station being collected: values indexed by layout.
struct CollectedStation {
    std::string name;
    arofdoubleM res, eta, weight;
    bool chargeability = false;
    double position = 0.0, elevation = 0.0, x = 0.0, y = 0.0;
    bool hasXY = true;  // the position line carries x and y
    // Where the station's table ended before the next station began (see VesLeftOut).
    size_t endLine = 0, endWords = 0, headerWords = 0, rowsNotRead = 0;
    std::string endText;
    bool namesValues = false;  // the header names a column of values (not a text line holding "res")
    // The rows after a repeated header line, held apart until the table ends: they go on with the
    // station before the header unless they measure a layout it already holds (a second sounding).
    bool afterRepeatedHeader = false;
    // The lines of the file whose rows gave the station a value, the first and the last.
    size_t firstRow = SIZE_MAX, lastRow = 0;
    // The lines that gave the name, x, y and z (SIZE_MAX: none gave it).
    size_t nameLine = SIZE_MAX, xLine = SIZE_MAX, yLine = SIZE_MAX, zLine = SIZE_MAX;
    std::vector<size_t> valueLine;  // per layout, the line of the row that gave its values

    void ensure(size_t n) {
        if (res.size() < n) {
            res.resize(n, NoValueMarker);
            eta.resize(n, NoValueMarker);
            weight.resize(n, 1.0);
            valueLine.resize(n, SIZE_MAX);
        }
    }
};

bool sameCoordinate(double u, double v) {
    if (IsMissing(u) || IsMissing(v)) return IsMissing(u) && IsMissing(v);
    return std::fabs(u - v) < 1e-7;
}

size_t findOrAddLayout(std::vector<Layout>& layouts, const Layout& l) {
    for (size_t i = 0; i < layouts.size(); ++i) {
        const Layout& o = layouts[i];
        if (sameCoordinate(o.a, l.a) && sameCoordinate(o.b, l.b) && sameCoordinate(o.m, l.m) && sameCoordinate(o.n, l.n))
            return i;
    }
    layouts.push_back(l);
    return layouts.size() - 1;
}

std::string exponentRow(std::string_view key, const std::vector<Layout>& layouts, double Layout::*field) {
    std::string s(key);
    for (const Layout& l : layouts) s += FloatToText23(l.*field) + " ";
    return s;
}

// The values as the shortest texts that read back to the same numbers ("*" for no value).
std::string fullValuesText(const arofdoubleM& values, std::string_view lead) {
    std::string s(lead);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += ' ';
        s += IsMissing(values[i]) ? std::string("*") : FloatToShortText(values[i]);
    }
    return s;
}

// The native text of a layout list and its stations (frequency, code 5, the spacing row, the
// MN and electrode rows, one block per station).
std::string writeLayoutNative(double frequency, const std::vector<Layout>& layouts,
                              std::vector<CollectedStation>& stations) {
    // Resistances (frequency 8) are small numbers that the preparation multiplies by large
    // geometric factors: they go across in full, where a rounding to two decimals would change
    // the apparent resistivities by percents.
    const bool resistances = frequency == 8.0;
    std::string t = FloatToText23(frequency) + " 5\n";
    t += exponentRow("", layouts, &Layout::s) + '\n';
    t += exponentRow("mn ", layouts, &Layout::mn) + '\n';
    t += exponentRow("Ax ", layouts, &Layout::a) + '\n';
    t += exponentRow("Mx ", layouts, &Layout::m) + '\n';
    t += exponentRow("Nx ", layouts, &Layout::n) + '\n';
    t += exponentRow("Bx ", layouts, &Layout::b) + '\n';
    for (CollectedStation& st : stations) {
        st.ensure(layouts.size());
        st.res.resize(layouts.size());
        st.eta.resize(layouts.size());
        st.weight.resize(layouts.size());
        t += "{\n";
        t += st.name + '\n';
        t += FloatToText23(st.position) + " " + FloatToText23(st.elevation);
        if (st.hasXY) t += " " + FloatToText23(st.x) + " " + FloatToText23(st.y);
        t += '\n';
        t += (resistances ? fullValuesText(st.res, "ro_a ") : DoubleArrayToText(st.res, "ro_a ", 1, true)) + '\n';
        t += DoubleArrayToText(st.weight, "ro_a_w ", 1, true) + '\n';
        if (st.chargeability) t += DoubleArrayToText(st.eta, "eta_a ", 1, true) + '\n';
        t += "}\n";
    }
    return t;
}

size_t countPresent(const arofdoubleM& v) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](double x) { return !IsMissing(x); }));
}

std::vector<VesStationResult> stationResults(const std::vector<CollectedStation>& stations) {
    std::vector<VesStationResult> r;
    for (const CollectedStation& st : stations)
        r.push_back({st.name, countPresent(st.res) >= 3 || (st.chargeability && countPresent(st.eta) >= 3)});
    return r;
}

double geometricFactor(double a, double b, double m, double n) {
    const long double am = std::fabs(static_cast<long double>(a) - m);
    const long double an = std::fabs(static_cast<long double>(a) - n);
    const long double bm = std::fabs(static_cast<long double>(b) - m);
    const long double bn = std::fabs(static_cast<long double>(b) - n);
    const long double d = 1.0L / am - 1.0L / an - 1.0L / bm + 1.0L / bn;
    return static_cast<double>(2.0L * std::numbers::pi_v<long double> / d);
}

}  // namespace

// ---------------------------------------------------------------- ".ves"

namespace {

// The numbers after the keys of one axis or angle ("x", "y", "z"/"elevation", latitude and
// longitude words), each read by numberAt(index, value).
template <class NumberAt>
void readKeyedNumbers(const arofstrM& w, NumberAt numberAt, VesAttributes& attr) {
    double v = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] == "x" && numberAt(i + 1, v)) attr.x = v;
        if (w[i] == "y" && numberAt(i + 1, v)) attr.y = v, attr.hasY = true;
        if ((w[i] == "z" || w[i] == "elevation" || w[i] == "высота") && numberAt(i + 1, v)) attr.z = v, attr.hasZ = true;
        if ((contains(w[i], "широт") || contains(w[i], "lat")) && numberAt(i + 1, v)) attr.latitude = v;
        if ((contains(w[i], "долгот") || contains(w[i], "long")) && numberAt(i + 1, v)) attr.longitude = v;
    }
}

// The attribute line as the plain reading reads it: numbers as the plain syntax writes them, no
// name line, no hemisphere letters.
bool parsePlainVesAttributeLine(const std::string& rawLine, VesAttributes& attr) {
    const std::string line = LowerAscii(rawLine);
    for (const char* key : {"ro_a", "rok", "rk", "res", "u/i"})
        if (contains(line, key)) return true;
    const std::string blanked = BlankChars(line, ":,=");
    const arofstrM w = ParseStringList(blanked);
    const size_t n = w.size();
    double p = 0.0, q = 0.0, r = 0.0;
    auto numberAt = [&](size_t i, double& out) { return i < n && TryParseNumber(w[i], out); };
    readKeyedNumbers(w, numberAt, attr);
    for (size_t i = 0; i + 1 < n; ++i)
        // The name keeps the case of the file, as the allowances' reading keeps it.
        if (contains(w[i], "назван") || contains(w[i], "имя") || contains(w[i], "name") || contains(w[i], "title"))
            attr.name = RawTextFromWord(rawLine, blanked, i + 1);
    for (size_t i = 0; i < n; ++i)
        if (w[i] == "xyz" && numberAt(i + 1, p) && numberAt(i + 2, q) && numberAt(i + 3, r))
            attr.x = p, attr.y = q, attr.z = r, attr.hasY = attr.hasZ = true;
    for (size_t i = 0; i < n; ++i)
        if (w[i] == "bl" && numberAt(i + 1, p) && numberAt(i + 2, q)) attr.latitude = p, attr.longitude = q;
    return false;
}

}  // namespace

bool ParseVesAttributeLine(const std::string& rawLine, VesAttributes& attr) {
    const std::string line = LowerAscii(rawLine);
    if (isNameLine(line)) {
        // The rest of the line is the station's name, whatever it holds ("Park1" holds "rk",
        // "Forest2" "res", "Title 3" a name key and a number), in the case of the file.
        attr.name = RawTextFromWord(rawLine, BlankChars(line, ":="), 1);
        return false;
    }
    for (const char* key : {"ro_a", "rok", "rk", "res", "u/i"})
        if (contains(line, key)) return true;
    const std::string blanked = BlankChars(line, ":,=");
    const arofstrM names = ParseStringList(blanked);
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const std::string& k = names[i];
        if (contains(k, "назван") || contains(k, "имя") || contains(k, "name") || contains(k, "title")) {
            // The rest of the line as the file has it: the keys are found without case, the
            // name keeps its own.
            attr.name = RawTextFromWord(rawLine, blanked, i + 1);
        }
    }
    // The numbers are the line's words as a list splits them ("412 000" with a no-break space is
    // one number).
    const arofstrM w = SplitListWords(blanked);
    const size_t n = w.size();
    auto numberAt = [&](size_t i, double& out) { return i < n && isNumber(w[i], out); };
    readKeyedNumbers(w, numberAt, attr);
    double p = 0, q = 0, r = 0;
    // A hemisphere letter decides the axis: E is x (the longitude), N is y (the latitude),
    // whichever stands first ("XYZ: 6102000N 412000E 150", "BL 37.62E 55.75N").
    auto eastFirst = [&](size_t i) { return HemisphereAxis(w[i]) == 1 && HemisphereAxis(w[i + 1]) == 2; };
    for (size_t i = 0; i < n; ++i)
        if (w[i] == "xyz" && numberAt(i + 1, p) && numberAt(i + 2, q) && numberAt(i + 3, r)) {
            if (HemisphereAxis(w[i + 1]) == 2 && HemisphereAxis(w[i + 2]) == 1) std::swap(p, q);
            attr.x = p, attr.y = q, attr.z = r, attr.hasY = attr.hasZ = true;
        }
    for (size_t i = 0; i < n; ++i)
        if (w[i] == "bl" && numberAt(i + 1, p) && numberAt(i + 2, q)) {
            if (eastFirst(i + 1)) std::swap(p, q);
            attr.latitude = p, attr.longitude = q;
        }
    return false;
}

namespace {

enum class VesColumn { None, A, B, M, N, AB, S, HalfAB, MN, HalfMN, Rho, R, Eta, Name };

VesColumn vesColumnOf(const std::string& w) {
    if (w == "a" || w == "c1") return VesColumn::A;
    if (w == "b" || w == "c2") return VesColumn::B;
    if (w == "m" || w == "p1") return VesColumn::M;
    if (w == "n" || w == "p2") return VesColumn::N;
    if (w == "ab") return VesColumn::AB;
    if (w == "spacing" || w == "sp") return VesColumn::S;
    if (w == "c1c2" || w == "ao" || w == "ab/2") return VesColumn::HalfAB;
    if (w == "p1p2" || w == "mn") return VesColumn::MN;
    if (w == "mn/2") return VesColumn::HalfMN;
    if (w == "ro_a" || w == "rok" || w == "rk") return VesColumn::Rho;
    if (w == "res" || w == "u/i") return VesColumn::R;
    if (w == "eta_a" || w == "etak" || w == "nk") return VesColumn::Eta;
    if (w == "name") return VesColumn::Name;
    return VesColumn::None;
}

// The values of one table row; no value where the row gives none.
struct VesRow {
    double A = NoValueMarker, B = NoValueMarker, M = NoValueMarker, N = NoValueMarker, AB = NoValueMarker,
           s = NoValueMarker, MN = NoValueMarker, rho = NoValueMarker, R = NoValueMarker, eta = NoValueMarker;
};

// The words of a table line: as a list splits them, or by blanks and tabs in the plain reading.
arofstrM tableWords(const std::string& line, bool plain) { return plain ? ParseStringList(line) : SplitListWords(line); }

std::vector<VesColumn> vesColumns(const std::string& headerLine, bool plain = false) {
    std::vector<VesColumn> columns;
    for (const std::string& w : tableWords(LowerAscii(headerLine), plain)) columns.push_back(vesColumnOf(w));
    return columns;
}

// Whether a column places the electrodes (an electrode, a spacing or an MN length).
bool isLayoutColumn(VesColumn c) {
    return c != VesColumn::None && c != VesColumn::Rho && c != VesColumn::R && c != VesColumn::Eta &&
           c != VesColumn::Name;
}

// Whether the words of a line are the header of a table: none is a number, one names the
// resistivity or resistance column and one an electrode or spacing column ("AB/2 MN ro_a", "#
// AB/2 MN ro_a"; not the comments "# res unstable", "# ro_a noisy", "# res", nor a row).
bool isTableHeader(const arofstrM& words) {
    bool values = false, layout = false;
    for (const std::string& w : words) {
        if (SortListWord(w).sort == ListWordSort::Value) return false;
        const VesColumn c = vesColumnOf(LowerAscii(w));
        values = values || c == VesColumn::Rho || c == VesColumn::R;
        layout = layout || isLayoutColumn(c);
    }
    return values && layout;
}

// ---- How a table is read, and the allowances by which the reader reads more of a file.
//
// A table runs from its header line while a line has the header's count of words: such a line is
// a row, each of its words under its column, and a word that is no number is no value there. A
// line of more words is a row too and ends the table; a line of fewer ends it. The line that ends
// a table is the first of the next station's lines: attribute lines up to the next header.
//
// The reader leaves this reading only through the allowances below, each under its condition;
// where none applies, the reading stands. The file is read both ways (`convertVes`), and the
// allowances' reading is taken only where it holds all that the plain one holds
// (`VesHoldsAtLeast`); otherwise the plain reading stands for the file. Of the lines inside a table
// (`VesTable::allowanceAt`):
enum class VesAllowance {
    None,
    // The table's own header once more (a paged export): the rows after it go on with the
    // station, unless they measure a layout it holds already; then they are a second sounding, a
    // station of its own without a name or a place.
    HeaderAgain,
    // The header of another table of as many words ends the table: two tables one after the
    // other are two stations.
    NextHeader,
    // A station's own line (its first word a name or a coordinate key: "name PK 2", "XYZ: 25 0
    // 101", or a line naming the station: "Site name: Beta"; the keys whole words, so "along 8 1
    // 130" is none) ends the table when no row (a line of at least the header's count holding a
    // number) follows it before the next table's header, unless its first word stands under a
    // column of words the table does not use ("x 1.5 1 50", "lat 12 1 140" under "dir ab/2 mn
    // ro_a"). So "x 1 999" between rows is a row, and "name PK 2" before the next station's header
    // ends the table.
    StationLine,
    // A line without a number (a comment of another count, "# repeated reading", "# res", an
    // empty line) is passed over when the next line that is not one (the table's own header once
    // more is one) is a row: at least as many words as the header and a number among them. A
    // line naming the station is no such line: after an empty line, "Site name: Beta" names the
    // next station. Where the lines passed over hold an empty line and a bare name ("Beta"), the
    // rows after them are a station of that name; where they hold one of them, the rows go on with
    // the station unless they measure a layout it holds (then they are a station of their own, as
    // after HeaderAgain): no row overwrites a value across such lines.
    PassedOver,
};
// Besides the lines of a table, the reader
// - reads a line whose first word is "name" as the next station's name with the rest of the line
//   in its own case, never as a header, whatever it holds ("Forest2" holds "res"), and never as
//   the frequency line (`ParseVesAttributeLine`, the frequency pass), unless it is a table's header
//   ("Name AB/2 MN ro_a");
// - takes a header's "name" column as the stations' names: a station is named by its first row,
//   and where the name changes from one row to the next, the rows from there are a station of
//   their own, without a place;
// - keeps a name in the case of the file, without a blank before it;
// - reads a number written another way ("120m", "−5", "1 200", "45%") as that number, and a
//   hemisphere letter decides the axis of a pair of coordinates ("XYZ: 6102000N 412000E 150")
//   (`SortListWord`, `ListWordValue`);
// - gives the chargeability of a row without a resistivity (`evaluateVesRow`), and keeps a station
//   measured for chargeability only;
// - leaves out a station with fewer than 3 values, and names it; names a station whose table ended
//   at a line of another count before rows of its form, with the rows not read.

// What the allowances ask of a line of the file, found once per line.
struct VesLineFacts {
    arofstrM words, lowered;  // the line's words, and those of its lower-cased copy
    bool number = false;      // a word is a number
    bool tableHeader = false;
    bool stationKey = false;    // its first word names a coordinate or the name (isStationLine)
    bool namesStation = false;  // a word names the station, with a word after it
    bool letterRow = false;     // a row under an unused first column of words (isWordColumnRow)
};

class VesLines {
public:
    explicit VesLines(const arofstrM& lines) : lines_(lines), facts_(lines.size()) {}
    size_t size() const { return lines_.size(); }
    const VesLineFacts& operator[](size_t k) const {
        std::optional<VesLineFacts>& f = facts_[k];
        if (!f) {
            f.emplace();
            const std::string lowered = LowerAscii(lines_[k]);
            f->words = SplitListWords(lines_[k]);
            f->lowered = SplitListWords(lowered);
            f->number = holdsNumber(f->words);
            f->tableHeader = isTableHeader(f->words);
            const arofstrM w = ParseStringList(BlankChars(lowered, ":,="));
            f->stationKey = isStationLine(w);
            f->namesStation = namesStation(w);
            f->letterRow = !f->lowered.empty() && isWordColumnRow(f->lowered[0], w, f->lowered);
        }
        return *f;
    }

private:
    const arofstrM& lines_;
    mutable std::vector<std::optional<VesLineFacts>> facts_;
};

struct VesTable {
    const VesLines& lines;
    arofstrM header;  // the header's words, lower-cased
    bool firstColumnUnused = false;
    bool namesValues = false;

    bool isOwnHeader(const VesLineFacts& f) const { return f.lowered == header; }
    bool isRowOfForm(const VesLineFacts& f) const { return f.words.size() == header.size() && f.number; }
    // A row: a line of at least the header's count that holds a number.
    bool isRow(const VesLineFacts& f) const { return f.words.size() >= header.size() && f.number; }

    // Whether a line is one of a station's own lines that may end the table (see StationLine).
    bool isOwnLine(const VesLineFacts& f) const {
        if (f.words.size() == header.size() && firstColumnUnused && f.letterRow) return false;
        return f.stationKey || f.namesStation;
    }

    // Whether no row comes after line `from` - 1 before the next table's header or the end of the
    // file: no line of at least the header's count that holds a number and is no station's line.
    bool tableEndsBefore(size_t from) const {
        for (size_t k = from; k < lines.size(); ++k) {
            const VesLineFacts& f = lines[k];
            if (f.tableHeader) return true;
            if (isRow(f) && !isOwnLine(f)) return false;
        }
        return true;
    }

    // Whether a line is one that PassedOver passes over, rows of the form after it aside.
    bool isPassable(const VesLineFacts& f) const {
        if (f.number || f.namesStation) return false;
        return !f.tableHeader || isOwnHeader(f);
    }

    // Whether the next line from `from` on that PassedOver would not pass over is a row.
    bool rowsFollow(size_t from) const {
        for (size_t k = from; k < lines.size(); ++k)
            if (!isPassable(lines[k])) return isRow(lines[k]);
        return false;
    }

    // The allowance that applies to line k inside the table, if any.
    VesAllowance allowanceAt(size_t k) const {
        const VesLineFacts& f = lines[k];
        if (namesValues && isOwnHeader(f)) return VesAllowance::HeaderAgain;
        if (f.words.size() == header.size() && f.tableHeader) return VesAllowance::NextHeader;
        if (isOwnLine(f) && tableEndsBefore(k + 1)) return VesAllowance::StationLine;
        if (f.words.size() != header.size() && isPassable(f) && !f.tableHeader && rowsFollow(k + 1))
            return VesAllowance::PassedOver;
        return VesAllowance::None;
    }
};

VesRow readVesRow(const std::vector<VesColumn>& columns, const arofstrM& words, bool plain = false) {
    VesRow r;
    for (size_t c = 0; c < columns.size() && c < words.size(); ++c) {
        const double v = plain ? TextToFloatChecked(words[c], true, 0, 0) : ListWordValue(words[c]);
        switch (columns[c]) {
            case VesColumn::A: r.A = v; break;
            case VesColumn::B: r.B = v; break;
            case VesColumn::M: r.M = v; break;
            case VesColumn::N: r.N = v; break;
            case VesColumn::AB: r.AB = v; break;
            case VesColumn::S: r.s = v; break;
            case VesColumn::HalfAB:
                if (!IsMissing(v)) r.AB = 2.0 * v;
                break;
            case VesColumn::MN: r.MN = v; break;
            case VesColumn::HalfMN:
                if (!IsMissing(v)) r.MN = 2.0 * v;
                break;
            case VesColumn::Rho: r.rho = v; break;
            case VesColumn::R: r.R = v; break;
            case VesColumn::Eta: r.eta = v; break;
            case VesColumn::None:
            case VesColumn::Name: break;
        }
    }
    return r;
}

bool has(double v) { return !IsMissing(v); }

// The digits after the decimal point of the shortest text that reads back as v.
int decimalPlaces(double v) {
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    if (error != std::errc()) return -1;
    const std::string_view t(text, static_cast<size_t>(end - text));
    const size_t point = t.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(t.size() - point - 1);
}

// The distance between two electrodes as the decimal numbers of the file give it: M and N
// written as 7.9 and 8.1 give the MN 0.2 that a table with an MN column holds, not the binary
// difference 0.19999999999999929, so that one MN read back is one MN again. The difference is
// rounded to the decimal places of the two numbers as long as the doubles hold those places
// exactly; otherwise it is the plain difference.
double electrodeDistance(double m, double n) {
    const double d = std::fabs(m - n);
    const int places = std::max(decimalPlaces(m), decimalPlaces(n));
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (places < 0 || places > 15 || !std::isfinite(d)) return d;
    const double scale = powersOfTen[places];
    if (!(std::max(std::fabs(m), std::fabs(n)) * scale < 1e14)) return d;
    return std::round(d * scale) / scale;
}

// Completes the row's electrode positions, spacing and MN length (see the reader's description of
// the row rules); false when the row does not give enough of them.
bool completeVesLayout(VesRow& r) {
    double &A = r.A, &B = r.B, &M = r.M, &N = r.N, &s = r.s, &MN = r.MN;
    if (has(r.AB)) {
        A = -r.AB / 2, B = r.AB / 2, s = r.AB / 2;
        if (has(MN)) M = -MN / 2, N = MN / 2;
        else M = -0.05, N = 0.05, MN = 0.1;
    } else {
        if (!has(A) && !has(B) && !has(s)) return false;
        if (!has(M) && !has(N) && !has(MN)) return false;
        if (has(M) && has(N)) MN = electrodeDistance(M, N);
        if (!has(s)) {
            const bool abMissing = !has(A) || !has(B);
            if (abMissing && (!has(M) || !has(N))) {
                s = std::fabs(std::min(A, B) - std::min(M, N)) / 2;
            } else if (abMissing) {
                const double ab = std::min(A, B);
                s = (std::fabs(ab - M) + std::fabs(ab - N)) / 2;
            } else if (has(M) && has(N)) {
                const double c1 = (A + B) / 2, c2 = (M + N) / 2;
                s = c1 != c2 ? std::fabs(c1 - c2) / 2 : std::fabs(A - B) / 2;
            }
        }
    }
    if (!has(A) && !has(B)) A = -s, B = s;
    if (!has(M) && !has(N)) M = -MN / 2, N = MN / 2;
    return true;
}

// The layout of a completed row, centred as the layout list holds it.
Layout centredVesLayout(const VesRow& r) {
    double centre = 0.0;
    if (!((!has(r.A) || !has(r.B)) && has(r.M) && has(r.N))) {
        double lo = 1e19, hi = -1e19;
        for (double v : {r.A, r.B, r.M, r.N})
            if (has(v)) lo = std::min(lo, v), hi = std::max(hi, v);
        centre = (lo + hi) / 2;
    }
    // Absent electrodes keep the marker: shifting it would turn an electrode at infinity into
    // a real one far away.
    auto shift = [&](double v) { return has(v) ? v - centre : NoValueMarker; };
    return {shift(r.A), shift(r.B), shift(r.M), shift(r.N), r.s, r.MN};
}

// Evaluates one table row into the station. In a file of resistance data (frequency 8) a
// measured resistance stays a resistance: the preparation multiplies every value of such a file
// by its geometric factor. A row that gives a chargeability but no resistivity (nor resistance)
// still gives that chargeability at its layout, with no resistivity there: the program's own
// observed export writes such rows for a spacing measured for chargeability only.
// The plain reading (plain) evaluates a row only for its resistivity or resistance. line: the
// row's line of the file.
void evaluateVesRow(const std::vector<VesColumn>& columns, const arofstrM& words, std::vector<Layout>& layouts,
                    CollectedStation& station, bool resistanceData, bool plain, size_t line) {
    VesRow r = readVesRow(columns, words, plain);
    if (!has(r.rho) && !has(r.R) && (plain || !has(r.eta))) return;
    if (!completeVesLayout(r)) return;
    double rho = r.rho;
    if (!has(rho) && has(r.R)) rho = resistanceData ? r.R : r.R * geometricFactor(r.A, r.B, r.M, r.N);
    const size_t index = findOrAddLayout(layouts, centredVesLayout(r));
    station.ensure(index + 1);
    station.res[index] = rho;
    station.eta[index] = r.eta;
    station.firstRow = std::min(station.firstRow, line);
    station.lastRow = std::max(station.lastRow, line);
    station.valueLine[index] = line;
}

}  // namespace

namespace {

// Whether a line that PassedOver passes over is a bare name: a line of text that is no comment
// ("Beta", "Profile north"; not "# note", "// checked", "(retry)").
bool isBareName(const std::string& line) {
    const arofstrM w = ParseStringList(line);
    if (w.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(w[0][0]);
    return std::isalpha(c) || c >= 0x80;
}

// One reading of a ".ves" file: the plain reading (plain), or the reading with the allowances.
VesConversion convertVes(const arofstrM& lines, bool plain) {
    VesConversion out;
    // Frequency pass.
    double frequency = 0.0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string l = LowerAscii(lines[i]);
        if ((!plain && isNameLine(l)) || (!contains(l, "freq") && !contains(l, "част"))) continue;
        if (i + 1 < lines.size()) {
            // The frequency is read as the lists read their words ("8", "0.5"), the first item
            // when it is a number.
            const arofdoubleM v = plain ? ParseDoubleList(BlankChars(l, ":=")) : ParseValueList(BlankChars(l, ":="));
            if (!v.empty() && !IsMissing(v[0])) frequency = v[0];
        }
        break;
    }
    auto attributeLine = [plain](const std::string& line, VesAttributes& a) {
        return plain ? parsePlainVesAttributeLine(line, a) : ParseVesAttributeLine(line, a);
    };

    std::vector<Layout> layouts;
    std::vector<CollectedStation> stations;
    auto leftOut = [&](const CollectedStation& st, bool kept) {
        out.leftOut.push_back({st.name, std::max(countPresent(st.res), countPresent(st.eta)), st.endLine, st.endText,
                               st.endWords, st.headerWords, st.rowsNotRead, kept});
    };
    auto finishAt = [&](size_t k) {
        CollectedStation& st = stations[k];
        // A station measured for chargeability only is a station as well. A station without any
        // value is said to be left out only when its header names a column of values and its
        // table ended at a line that may have been meant as a row: a text line holding "res"
        // read as a header is no station of the file.
        if (countPresent(st.res) == 0 && countPresent(st.eta) == 0) {
            if (st.endLine > 0 && st.namesValues) leftOut(st, false);
            stations.erase(stations.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            st.chargeability = countPresent(st.eta) > 0;
            if (countPresent(st.res) < 3 && countPresent(st.eta) < 3) leftOut(st, false);
            else if (st.rowsNotRead > 0) leftOut(st, true);
        }
    };
    auto finish = [&]() {
        if (!stations.empty()) finishAt(stations.size() - 1);
    };
    // The rows after a repeated header (or after a break: an empty line or a bare name) join the
    // station before it, unless they measure a layout it holds already: then they began a station
    // of its own (two soundings one after the other under the same header), named by the bare
    // name if one stood before them, without a place.
    auto settleRepeatedHeader = [&]() {
        if (stations.size() < 2 || !stations.back().afterRepeatedHeader) return;
        CollectedStation& part = stations.back();
        CollectedStation& owner = stations[stations.size() - 2];
        part.afterRepeatedHeader = false;
        auto measured = [](const CollectedStation& st, size_t i) {
            return i < st.res.size() && (!IsMissing(st.res[i]) || !IsMissing(st.eta[i]));
        };
        for (size_t i = 0; i < part.res.size(); ++i)
            if (measured(part, i) && measured(owner, i)) {
                finishAt(stations.size() - 2);
                return;
            }
        owner.ensure(part.res.size());
        for (size_t i = 0; i < part.res.size(); ++i) {
            if (!IsMissing(part.res[i])) owner.res[i] = part.res[i];
            if (!IsMissing(part.eta[i])) owner.eta[i] = part.eta[i];
            if (!IsMissing(part.res[i]) || !IsMissing(part.eta[i])) owner.valueLine[i] = part.valueLine[i];
        }
        owner.firstRow = std::min(owner.firstRow, part.firstRow);
        owner.lastRow = std::max(owner.lastRow, part.lastRow);
        if (part.endLine > 0) {
            owner.endLine = part.endLine, owner.endText = part.endText, owner.endWords = part.endWords;
            owner.headerWords = part.headerWords, owner.rowsNotRead = part.rowsNotRead;
        }
        stations.pop_back();
    };
    // A station that a table begins without attribute lines of its own: no name, no place.
    auto stationWithoutLines = [&](const std::string& name, size_t nameLine) {
        const VesAttributes none;
        CollectedStation st;
        st.position = none.x, st.elevation = none.z, st.x = none.x, st.y = none.y;
        st.name = name;
        if (!name.empty()) st.nameLine = nameLine;
        st.namesValues = true;
        return st;
    };
    // The rows of a table's form after the line at which the table ended, up to the next header or
    // the next line naming a station: rows of the table that are not read. A coordinate line of
    // the table's count is no row.
    const VesLines facts(lines);
    auto rowsAfter = [&](const VesTable& table, size_t from) {
        size_t count = 0;
        for (size_t k = from; k < lines.size(); ++k) {
            const VesLineFacts& f = facts[k];
            VesAttributes scratch;
            if (f.tableHeader || f.namesStation || ParseVesAttributeLine(lines[k], scratch)) break;
            if (table.isRowOfForm(f) && !f.stationKey) ++count;
        }
        return count;
    };

    TextLineCursor in(lines);
    VesAttributes attr;
    // The lines that gave the attributes (nameLine .. zLine as in CollectedStation, then the
    // latitude's and the longitude's).
    std::array<size_t, 6> attrLines;
    attrLines.fill(SIZE_MAX);
    bool headerSeen = false;
    std::string pending;
    size_t pendingAt = 0;
    bool havePending = false;
    while (havePending || !in.atEnd()) {
        const size_t lineAt = havePending ? pendingAt : in.position();
        const std::string line = havePending ? pending : in.next();
        havePending = false;
        const VesAttributes before = attr;
        if (!attributeLine(line, attr)) {
            const bool changed[6] = {attr.name != before.name, attr.x != before.x, attr.hasY != before.hasY || attr.y != before.y,
                                     attr.hasZ != before.hasZ || attr.z != before.z, attr.latitude != before.latitude,
                                     attr.longitude != before.longitude};
            for (size_t i = 0; i < 6; ++i)
                if (changed[i]) attrLines[i] = lineAt;
            continue;
        }
        // A header line: a new station.
        finish();
        CollectedStation st;
        if (!IsMissing(attr.latitude) && !IsMissing(attr.longitude)) {
            GeographicToUtm(attr.latitude, attr.longitude, attr.x, attr.y);
            attr.hasY = true;
            attrLines[1] = attrLines[2] = std::max(attrLines[4], attrLines[5]);
        }
        st.position = attr.x, st.elevation = attr.z, st.x = attr.x, st.y = attr.y;
        st.nameLine = attr.name.empty() ? SIZE_MAX : attrLines[0];
        st.xLine = IsMissing(attr.x) ? SIZE_MAX : attrLines[1];
        st.yLine = attr.hasY ? attrLines[2] : SIZE_MAX, st.zLine = attr.hasZ ? attrLines[3] : SIZE_MAX;
        st.name = attr.name;
        stations.push_back(std::move(st));
        headerSeen = true;
        VesTable table{facts, SplitListWords(LowerAscii(line))};
        const std::vector<VesColumn> columns = vesColumns(line, plain);
        table.namesValues = std::any_of(columns.begin(), columns.end(), [](VesColumn c) {
            return c == VesColumn::Rho || c == VesColumn::R || c == VesColumn::Eta;
        });
        table.firstColumnUnused = !columns.empty() && columns[0] == VesColumn::None;
        stations.back().namesValues = table.namesValues;
        const size_t headerWords = columns.size();
        // A name column: each name it gives is a station of its own.
        const auto nameAt = std::find(columns.rbegin(), columns.rend(), VesColumn::Name);
        const size_t nameColumn =
            plain || nameAt == columns.rend() ? SIZE_MAX : static_cast<size_t>(columns.rend() - nameAt - 1);
        std::string rowName;
        bool named = false;
        // Lines passed over since the last row: whether one was empty, and the bare name among them.
        bool blank = false;
        std::string bareName;
        size_t bareAt = 0;
        while (!in.atEnd()) {
            const size_t at = in.position();
            const std::string row = in.next();
            const arofstrM plainWords = plain ? tableWords(row, true) : arofstrM{};
            const arofstrM& words = plain ? plainWords : facts[at].words;
            const VesAllowance allowance = plain ? VesAllowance::None : table.allowanceAt(at);
            if (allowance == VesAllowance::PassedOver) {
                blank = blank || words.empty();
                if (isBareName(row)) bareName = RawTextFromWord(row, row, 0), bareAt = at;
                continue;
            }
            if (allowance == VesAllowance::HeaderAgain) {
                settleRepeatedHeader();
                // Should the rows after it be a station of their own, it has the attributes of a
                // station without attribute lines.
                CollectedStation part = stationWithoutLines(bareName, bareAt);
                part.afterRepeatedHeader = true;
                stations.push_back(std::move(part));
                blank = false, bareName.clear();
                continue;
            }
            const bool ends = allowance != VesAllowance::None || words.size() != headerWords;
            if (allowance == VesAllowance::None && words.size() >= headerWords) {
                // A bare name after an empty line begins a station of its own; an empty line or a
                // bare name alone begins rows that go on with the station unless they measure a
                // layout it holds.
                if (blank || !bareName.empty()) {
                    settleRepeatedHeader();
                    if (blank && !bareName.empty()) {
                        finish();
                        stations.push_back(stationWithoutLines(bareName, bareAt));
                    } else {
                        CollectedStation part = stationWithoutLines(bareName, bareAt);
                        part.afterRepeatedHeader = true;
                        stations.push_back(std::move(part));
                    }
                    blank = false, bareName.clear();
                }
                if (nameColumn < words.size() && SortListWord(words[nameColumn]).sort != ListWordSort::Missing) {
                    const std::string& name = words[nameColumn];
                    if (!named) {
                        stations.back().name = name;
                        stations.back().nameLine = at;
                    } else if (name != rowName) {
                        settleRepeatedHeader();
                        finish();
                        stations.push_back(stationWithoutLines(name, at));
                    }
                    named = true, rowName = name;
                }
                evaluateVesRow(columns, words, layouts, stations.back(), frequency == 8.0, plain, at);
            }
            if (!ends) continue;
            // A table that ends at a line of another count that is no header may have lost rows:
            // the rows of its form after that line are counted, and the station named when it is
            // left with too few values or lost rows. A line without a number before the next
            // station's lines (an empty line before "name PK 2") ends a table as a table ends.
            VesAttributes scratch;
            if (!plain && allowance == VesAllowance::None && !ParseVesAttributeLine(row, scratch)) {
                const size_t notRead = rowsAfter(table, at + 1);
                if (notRead > 0 || holdsNumber(words)) {
                    CollectedStation& owner = stations.back();
                    owner.endLine = at + 1;
                    owner.endText = row;
                    owner.endWords = words.size();
                    owner.headerWords = headerWords;
                    owner.rowsNotRead = notRead;
                }
            }
            attr = VesAttributes{};
            attrLines.fill(SIZE_MAX);
            pending = row;
            pendingAt = at;
            havePending = true;
            break;
        }
        settleRepeatedHeader();
    }
    finish();
    if (stations.empty()) {
        out.refusal = headerSeen
                          ? "Error in data file: no table of the file gives a resistivity, a resistance or a "
                            "chargeability."
                          : "Error in data file: the file holds no table (a header line that names the "
                            "resistivity or resistance column: \"ro_a\", \"rok\", \"rk\", \"res\" or \"u/i\").";
        return out;
    }
    for (const CollectedStation& st : stations) {
        VesHolding h{st.firstRow, st.lastRow, {}, {}, st.nameLine, st.xLine, st.yLine, st.zLine};
        for (size_t i = 0; i < st.res.size(); ++i) {
            if (!IsMissing(st.res[i])) h.rhoLines.push_back(st.valueLine[i]);
            if (!IsMissing(st.eta[i])) h.etaLines.push_back(st.valueLine[i]);
        }
        out.holdings.push_back(std::move(h));
    }
    out.text = writeLayoutNative(frequency, layouts, stations);
    out.stations = stationResults(stations);
    out.ok = true;
    return out;
}

}  // namespace

bool VesHoldsAtLeast(const std::vector<VesHolding>& plain, const std::vector<VesHolding>& read) {
    // A line that one reading takes as a station's name or coordinate and the other as a row gives
    // the other nothing to hold against it: a name line read as a row of no layout, an "XYZ" line
    // read as a row under an unused column.
    std::vector<size_t> rowLines, attributeLines;
    for (const VesHolding& h : read) {
        rowLines.insert(rowLines.end(), h.rhoLines.begin(), h.rhoLines.end());
        rowLines.insert(rowLines.end(), h.etaLines.begin(), h.etaLines.end());
        attributeLines.insert(attributeLines.end(), {h.nameLine, h.xLine, h.yLine, h.zLine});
    }
    std::sort(rowLines.begin(), rowLines.end());
    std::sort(attributeLines.begin(), attributeLines.end());
    auto takenAsRow = [&](size_t line) { return std::binary_search(rowLines.begin(), rowLines.end(), line); };
    auto takenAsAttribute = [&](size_t line) {
        return std::binary_search(attributeLines.begin(), attributeLines.end(), line);
    };
    auto plainGiven = [&](size_t line) { return line != SIZE_MAX && !takenAsRow(line); };
    auto plainValues = [&](const std::vector<size_t>& lines) {
        return static_cast<long long>(std::count_if(lines.begin(), lines.end(), [&](size_t l) { return !takenAsAttribute(l); }));
    };
    struct Held {
        size_t firstRow, lastRow;
        long long rho, eta, station, names, x, y, z;
    };
    // Only the stations a read keeps (3 values of a kind) count; a plain station counts as a
    // station where it has a name or a place (a run of rows without either that the reading
    // joins to the station before it is no station of its own).
    std::vector<Held> p, r;
    for (const VesHolding& h : plain) {
        const long long rho = plainValues(h.rhoLines), eta = plainValues(h.etaLines);
        const bool name = plainGiven(h.nameLine), x = plainGiven(h.xLine), y = plainGiven(h.yLine), z = plainGiven(h.zLine);
        if (rho >= 3 || eta >= 3) p.push_back({h.firstRow, h.lastRow, rho, eta, name || x || y || z, name, x, y, z});
    }
    for (const VesHolding& h : read) {
        const auto rho = static_cast<long long>(h.rhoLines.size()), eta = static_cast<long long>(h.etaLines.size());
        if (rho >= 3 || eta >= 3)
            r.push_back({h.firstRow, h.lastRow, rho, eta, 1, h.nameLine != SIZE_MAX, h.xLine != SIZE_MAX,
                         h.yLine != SIZE_MAX, h.zLine != SIZE_MAX});
    }
    // The stations that share rows, of both readings, form groups; in each group the reading holds
    // as many stations, values of each kind, names and coordinates as the plain reading.
    const size_t n = p.size() + r.size();
    std::vector<size_t> group(n);
    for (size_t i = 0; i < n; ++i) group[i] = i;
    auto root = [&](size_t i) {
        while (group[i] != i) i = group[i];
        return i;
    };
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < r.size(); ++j)
            if (p[i].firstRow <= r[j].lastRow && r[j].firstRow <= p[i].lastRow) group[root(p.size() + j)] = root(i);
    std::vector<Held> sums(n, Held{0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto add = [](Held& s, const Held& h, long long sign) {
        s.rho += sign * h.rho, s.eta += sign * h.eta, s.station += sign * h.station, s.names += sign * h.names;
        s.x += sign * h.x, s.y += sign * h.y, s.z += sign * h.z;
    };
    for (size_t i = 0; i < p.size(); ++i) add(sums[root(i)], p[i], -1);
    for (size_t j = 0; j < r.size(); ++j) add(sums[root(p.size() + j)], r[j], 1);
    return std::all_of(sums.begin(), sums.end(), [](const Held& s) {
        return s.station >= 0 && s.rho >= 0 && s.eta >= 0 && s.names >= 0 && s.x >= 0 && s.y >= 0 && s.z >= 0;
    });
}

VesConversion ConvertVesToNative(const arofstrM& lines, bool plainReading) {
    if (plainReading) return convertVes(lines, true);
    VesConversion read = convertVes(lines, false);
    VesConversion plain = convertVes(lines, true);
    // The allowances' reading stands only where it holds all the plain reading holds.
    if (!plain.ok || (read.ok && VesHoldsAtLeast(plain.holdings, read.holdings))) return read;
    plain.plainStood = true;
    return plain;
}

std::string VesLeftOutText(const std::vector<VesLeftOut>& all, bool withLines) {
    // A kept station is named only for the rows of the user's file it lost.
    std::vector<VesLeftOut> leftOut;
    for (const VesLeftOut& s : all)
        if (!s.kept || (withLines && s.endLine > 0)) leftOut.push_back(s);
    std::string text;
    const size_t shown = std::min<size_t>(leftOut.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        const VesLeftOut& s = leftOut[i];
        const std::string name = ShownStationName(s.name);
        if (!text.empty()) text += '\n';
        text += "Station " + name;
        if (!s.kept)
            text += " is left out: its table gives " + std::to_string(s.values) + (s.values == 1 ? " value" : " values") +
                    ", fewer than 3";
        if (withLines && s.endLine > 0) {
            const std::string shownLine = ShownFileText(s.endText);
            text += std::string(s.kept ? ": its" : "; the") + " table ends at line " + std::to_string(s.endLine) +
                    " (\"" + shownLine + "\"), which has " + std::to_string(s.endWords) +
                    (s.endWords == 1 ? " word" : " words") + " where the header has " + std::to_string(s.headerWords);
            if (s.rowsNotRead > 0)
                text += "; " + std::to_string(s.rowsNotRead) + (s.rowsNotRead == 1 ? " row" : " rows") +
                        " of the table after it " + (s.rowsNotRead == 1 ? "is" : "are") + " not read";
        }
        text += '.';
    }
    if (leftOut.size() > shown) text += "\n... and " + std::to_string(leftOut.size() - shown) + " more.";
    return text;
}

double VesRowReadFactor(const std::string& headerLine, const std::string& row) {
    VesRow r = readVesRow(vesColumns(headerLine), SplitListWords(row));
    if (!completeVesLayout(r)) return std::nan("");
    const Layout l = centredVesLayout(r);
    // The positions as the native text carries them to the preparation.
    std::string electrodes = "x";
    for (double v : {l.a, l.b, l.m, l.n}) electrodes += " " + FloatToText23(v);
    arofdoubleM x;
    ParseElectrodeRow(LowerAscii(electrodes), x);
    return LineLayoutFactor(x[0], x[1], x[2], x[3]);
}

// ---------------------------------------------------------------- ".usf"

namespace {

enum class UsfArray { Schlumberger, Wenner, PolePole, Dipole };

struct UsfAttributes {
    double x = NoValueMarker, y = NoValueMarker, points = NoValueMarker;
};

void parseUsfAttributeLine(const std::string& line, UsfAttributes& a) {
    const std::string blanked = BlankChars(line, ":,");
    if (const size_t at = blanked.find("location"); at != std::string::npos) {
        // x and y are the first and second items after the key, each in its place: an item that
        // is not a number ("*") leaves its coordinate without a value and never gives the
        // other one's value to it.
        const size_t keyEnd = std::min(blanked.find_first_of(" \t", at), blanked.size());
        const arofdoubleM v = ParseValueListAfterKey(std::string_view(blanked).substr(keyEnd));
        if (v.size() >= 1) a.x = v[0];
        if (v.size() >= 2) a.y = v[1];
    }
    const arofdoubleM v = ParseDoubleList(blanked);
    if (contains(line, "points") && !v.empty()) a.points = v[0];
}

}  // namespace

VesConversion ConvertUsfToNative(const arofstrM& lines) {
    VesConversion out;
    TextLineCursor in(lines);
    if (!contains(LowerAscii(in.next()), "sounding")) return out;

    std::vector<Layout> layouts;
    std::vector<CollectedStation> stations;
    for (;;) {
        std::string line;
        bool found = false;
        while (!in.atEnd()) {
            line = LowerAscii(in.next());
            if (contains(line, "array") &&
                (contains(line, "schlumberger") || contains(line, "wenner") || contains(line, "dipole-dipole") ||
                 contains(line, "pole-dipole") || contains(line, "pole-pole") || contains(line, "bipole-dipole"))) {
                found = true;
                break;
            }
        }
        if (!found) break;
        UsfArray type = UsfArray::Schlumberger;
        if (contains(line, "schlumberger")) type = UsfArray::Schlumberger;
        if (contains(line, "wenner")) type = UsfArray::Wenner;
        if (contains(line, "dipole-dipole") || contains(line, "bipole-dipole") || contains(line, "pole-dipole"))
            type = UsfArray::Dipole;
        if (contains(line, "pole-pole")) type = UsfArray::PolePole;
        if (contains(line, "pole-dipole")) type = UsfArray::Dipole;

        UsfAttributes attr;
        stations.emplace_back();
        CollectedStation& st = stations.back();
        found = false;
        while (!in.atEnd()) {
            const std::string raw = in.next();
            line = LowerAscii(raw);
            if (contains(line, "index") && contains(line, "spacing")) {
                found = true;
                break;
            }
            if (contains(line, "/")) parseUsfAttributeLine(line, attr);
            if (contains(line, "sounding_name")) {
                // The name is the rest of the line after its key, as the file has it.
                const std::string blanked = BlankChars(line, ":=");
                const arofstrM w = ParseStringList(blanked);
                for (size_t i = 0; i < w.size(); ++i)
                    if (contains(w[i], "sounding_name")) {
                        st.name = RawTextFromWord(raw, blanked, i + 1);
                        break;
                    }
            }
        }
        if (!found) break;
        int colS = -1, colRho = -1, colMn = -1, colMask = -1, colErr = -1, colEta = -1;
        const arofstrM header = ParseStringList(line);
        for (size_t i = 0; i < header.size(); ++i) {
            const std::string& w = header[i];
            const int k = static_cast<int>(i);
            if (contains(w, "spacing")) colS = k;
            if (contains(w, "resistivity")) colRho = k;
            if (contains(w, "mn")) colMn = k;
            if (contains(w, "mask")) colMask = k;
            if (contains(w, "error")) colErr = k;
            if (contains(w, "charg")) colEta = k;
        }
        st.chargeability = true;
        st.position = static_cast<double>(stations.size() - 1);
        st.elevation = 0.0;

        // Without a count of points the table runs up to the first line without a number.
        const bool counted = !IsMissing(attr.points);
        const long long rows = counted ? std::max<long long>(0, RoundToInt64(attr.points)) : -1;
        for (long long r = 0; (!counted || r < rows) && !in.atEnd(); ++r) {
            // The columns are places: an item that is not a number is no value in its own
            // column and moves no later value into it.
            const std::string row = BlankChars(in.next(), ",");
            if (!counted && !ListHoldsValue(row)) break;
            // A row holds one item per column of the header.
            const arofdoubleM v = ParseValueListOfCount(row, header.size());
            auto value = [&](int col, double& out) {
                if (col < 0 || static_cast<size_t>(col) >= v.size()) return false;
                out = v[static_cast<size_t>(col)];
                return !IsMissing(out);
            };
            double mask = 0, s = 0, rho = NoValueMarker, m = 0.1, eta = NoValueMarker;
            if (!value(colMask, mask) || mask == 0.0) continue;
            // A row too short for its spacing column, or whose spacing is no number, is skipped;
            // so is a row that gives neither a resistivity nor a chargeability, and so are the
            // rows of the dipole arrays, for which no electrode layout is defined. A stand-in
            // ("—", "#N/A", "NULL") in the resistivity or chargeability column is no value there
            // and the rest of the row stays; an MN length that is no number is the one of a
            // file without the MN column.
            if (!value(colS, s)) continue;
            const bool hasRho = value(colRho, rho);
            const bool hasEta = value(colEta, eta);
            if (!hasRho && !hasEta) continue;
            if (colMn >= 0 && !value(colMn, m)) m = 0.1;
            if (type == UsfArray::Dipole) continue;
            Layout l{NoValueMarker, NoValueMarker, NoValueMarker, NoValueMarker, s, m};
            if (type == UsfArray::Schlumberger) l.a = -s, l.b = s, l.m = -m / 2, l.n = m / 2;
            else if (type == UsfArray::Wenner) l.a = -s, l.b = s, l.m = -m / 3, l.n = m / 3;
            else l.a = -s, l.m = m;
            const size_t index = findOrAddLayout(layouts, l);
            st.ensure(index + 1);
            st.res[index] = hasRho ? rho : NoValueMarker;
            if (hasEta) st.eta[index] = eta / 10.0;
            else if (colEta < 0) st.chargeability = false;
            double err = 0;
            if (hasRho && value(colErr, err)) {
                const double w = 1.0 - std::sqrt(err / rho);
                if (!std::isnan(w)) st.weight[index] = std::max(0.0, w);
            }
        }
        // A block without a location keeps the no-value marker in x and y, and has no position of
        // its own either: its running number would stand as a position the file gave, among the
        // X of the located ones. Its place follows from its neighbours.
        st.hasXY = true;
        st.x = attr.x;
        st.y = attr.y;
        if (IsMissing(st.x) || IsMissing(st.y)) st.position = NoValueMarker;
        if (in.atEnd()) break;
    }
    if (stations.empty()) return out;
    out.text = writeLayoutNative(0.0, layouts, stations);
    out.stations = stationResults(stations);
    out.ok = true;
    return out;
}

}  // namespace quor
