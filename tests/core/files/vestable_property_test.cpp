// Generated ".ves" files read as the table reading reads them, but where one of the reader's named
// allowances applies. The reference here is that reading, written from its steps: lines are
// attribute lines until a header line (one holding "ro_a", "rok", "rk", "res" or "u/i"); a table
// then runs while a line has the header's count of words, each word under its column read by
// TextToFloatChecked; a line of more words is a row that ends the table, a line of fewer ends it
// and is the first attribute line of the next station; a row gives its resistivity at its layout,
// and a station without a resistivity is no station. The same reading with a switch for each
// allowance gives what the reader must read with all of them on, and, with the fewest of them left
// off, which allowances explain a difference from the reference. The generated files hold, before
// a row's first value, between its values and past its count, and on lines of their own inside a
// table: stand-ins, units, bracket groups, tags, labels, lone separators, comment marks with words
// and numbers, numbers written other ways, comment lines naming a column ("# res unstable"),
// coordinate letters as a first word ("x 1 999"), name lines ("Site name: Beta"), empty lines, the
// header once more and another table's header.
//
// Further down, files written from known stations and dressed as field files are judged by the
// truth, beside the program's plain reading, and so are ".amp" coordinate lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/files/foreign_readers.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {
namespace vestable_property {

std::vector<std::string> blankWords(const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    for (char c : line + ' ') {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}

std::string blanked(std::string line, const std::string& chars) {
    for (char& c : line)
        if (chars.find(c) != std::string::npos) c = ' ';
    return line;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The allowances of the reader, by the names it gives them.
enum Allowance { HeaderAgain, NextHeader, StationLine, PassedOver, NameFirst, NumberForms, ChargeabilityOnly, Count };
const char* const allowanceNames[Count] = {"the header once more",
                                           "the next table's header",
                                           "a station's own line ends the table",
                                           "a line without a number before rows is passed over",
                                           "a line starting with \"name\" is a name line",
                                           "a number written another way",
                                           "a row of chargeability only"};
using Switches = std::array<bool, Count>;

// A station's reading: per layout (AB/2, MN) the resistivity and chargeability as the native text
// writes them (one digit in significant mode, "*" for none).
using Layout = std::pair<double, double>;
struct Station {
    size_t key = 0;  // the line of the header that began it
    std::string name;
    std::map<Layout, std::pair<std::string, std::string>> values;
    arofdoubleM place;  // the program's position line: position, elevation, x, y
    bool operator==(const Station& o) const { return values == o.values; }
};
struct Reading {
    std::vector<Station> stations;
    std::vector<size_t> rowLines;      // the lines read as rows that give a value
    std::vector<size_t> stationLines;  // the lines at which a station's own line ended a table
};

// Whether a word holds a number as the reader's conditions take it (the allowances' own test).
bool isNumberWord(const std::string& w) { return SortListWord(w).sort == ListWordSort::Value; }
bool holdsNumber(const std::vector<std::string>& w) { return std::any_of(w.begin(), w.end(), isNumberWord); }

// Per line of a file: its words, those of its lower-cased copy, and what the allowances ask of it.
struct Facts {
    std::vector<std::vector<std::string>> words, lowered;
    std::vector<bool> number, tableHeader, namesStation, stationKey;
};

class Reader {
public:
    Reader(const std::vector<std::string>& lines, const Facts& facts, const Switches& on)
        : lines_(lines), on_(on), words_(facts.words), lowered_(facts.lowered), number_(facts.number),
          tableHeader_(facts.tableHeader), namesStation_(facts.namesStation), stationKey_(facts.stationKey) {}

    static Facts factsOf(const std::vector<std::string>& lines) {
        Facts f;
        for (const std::string& l : lines) {
            f.words.push_back(blankWords(l));
            f.lowered.push_back(blankWords(LowerAscii(l)));
            f.number.push_back(holdsNumber(f.words.back()));
            f.tableHeader.push_back(isTableHeader(f.words.back()));
            f.namesStation.push_back(namesStation(l));
            f.stationKey.push_back(firstWordIsStationKey(l));
        }
        return f;
    }

    Reading read() {
        std::string name;
        size_t i = 0;
        while (i < lines_.size()) {
            if (!attributeLine(lines_[i], name)) {
                ++i;
                continue;
            }
            i = table(i, name);
            name.clear();
        }
        std::erase_if(out_.stations, [](const Station& s) { return s.values.empty(); });
        return out_;
    }

private:
    // Returns true for a header line; otherwise takes the station's name from the line.
    bool attributeLine(const std::string& line, std::string& name) const {
        const std::string lowered = LowerAscii(line);
        const std::vector<std::string> raw = blankWords(blanked(line, ":,="));
        if (on_[NameFirst] && !raw.empty() && LowerAscii(raw[0]) == "name" && !isTableHeader(blankWords(line))) {
            name = restOf(raw, 1);
            return false;
        }
        for (const char* key : {"ro_a", "rok", "rk", "res", "u/i"})
            if (has(lowered, key)) return true;
        for (size_t k = 0; k + 1 < raw.size(); ++k) {
            const std::string w = LowerAscii(raw[k]);
            if (has(w, "name") || has(w, "title") || has(w, "назван") || has(w, "имя")) name = restOf(raw, k + 1);
        }
        return false;
    }
    static std::string restOf(const std::vector<std::string>& w, size_t from) {
        std::string s;
        for (size_t k = from; k < w.size(); ++k) s += (s.empty() ? "" : " ") + w[k];
        return s;
    }

    double value(const std::string& word) const {
        const double v = TextToFloatChecked(word, true, 0, 0);
        if (!IsMissing(v) || !on_[NumberForms]) return v;
        // An integer in groups of three ("1 200" with a no-break space) is one word of its digits.
        const arofstrM joined = SplitListWords(word);
        return joined.size() == 1 ? ListWordValue(joined[0]) : NoValueMarker;
    }

    // One row under the columns into the station (the layout of its AB/2 and MN; an MN of no value
    // is 0.1).
    void row(const std::vector<std::string>& columns, const std::vector<std::string>& w, size_t at, Station& st) {
        double half = NoValueMarker, mn = NoValueMarker, rho = NoValueMarker, eta = NoValueMarker;
        for (size_t c = 0; c < columns.size(); ++c) {
            const double v = value(w[c]);
            if (columns[c] == "ab/2" && !IsMissing(v)) half = v;
            if (columns[c] == "mn") mn = v;
            if (columns[c] == "ro_a" || columns[c] == "rk") rho = v;
            if (columns[c] == "eta_a") eta = v;
        }
        const bool gives = !IsMissing(rho) || (on_[ChargeabilityOnly] && !IsMissing(eta));
        if (!gives || IsMissing(half)) return;
        st.values[{half, IsMissing(mn) ? 0.1 : mn}] = {FloatToTextDigits(1, true, rho), FloatToTextDigits(1, true, eta)};
        out_.rowLines.push_back(at);
    }

    // ---- the conditions of the allowances
    const std::vector<std::string>& words(size_t k) const { return words_[k]; }
    bool isOwnHeader(size_t k) const { return lowered_[k] == header_; }
    static bool isTableHeader(const std::vector<std::string>& w) {
        bool values = false, layout = false;
        for (const std::string& x : w) {
            if (isNumberWord(x)) return false;
            const std::string l = LowerAscii(x);
            values = values || l == "ro_a" || l == "rk" || l == "rok" || l == "res" || l == "u/i";
            for (const char* c : {"a", "b", "m", "n", "c1", "c2", "p1", "p2", "ab", "spacing", "sp", "c1c2", "ao",
                                  "ab/2", "p1p2", "mn", "mn/2"})
                layout = layout || l == c;
        }
        return values && layout;
    }
    // An attribute word: a Latin key as a whole word or a part between '_', '-', '.', '/', or a
    // word holding a Russian stem.
    static bool attributeWord(const std::string& w, std::initializer_list<const char*> latin,
                              std::initializer_list<const char*> stems) {
        for (const char* stem : stems)
            if (has(w, stem)) return true;
        for (const std::string& part : blankWords(blanked(w, "_-./")))
            for (const char* l : latin)
                if (part == l) return true;
        return false;
    }
    static bool nameWord(const std::string& w) { return attributeWord(w, {"name", "title"}, {"назван", "имя"}); }
    static bool namesStation(const std::string& line) {
        const std::vector<std::string> w = blankWords(blanked(LowerAscii(line), ":,="));
        for (size_t k = 0; k + 1 < w.size(); ++k)
            if (nameWord(w[k])) return true;
        return false;
    }
    static bool firstWordIsStationKey(const std::string& line) {
        const std::vector<std::string> w = blankWords(blanked(LowerAscii(line), ":,="));
        if (w.empty()) return false;
        for (const char* k : {"x", "y", "z", "xyz", "bl", "elevation", "высота"})
            if (w[0] == k) return true;
        return nameWord(w[0]) || attributeWord(w[0], {"lat", "latitude"}, {"широт"}) ||
               attributeWord(w[0], {"long", "longitude"}, {"долгот"});
    }
    // A row under an unused first column of words: "x", "y" or "z" first and no other coordinate
    // word, or a first word that is no label ("lat", not "lat:", "xyz" or "bl") before numbers only.
    bool isWordColumnRow(size_t k) const {
        const std::vector<std::string>& raw = lowered_[k];
        if (!firstUnused_ || raw.size() != header_.size()) return false;
        if (raw[0] == "x" || raw[0] == "y" || raw[0] == "z") {
            const std::vector<std::string> w = blankWords(blanked(LowerAscii(lines_[k]), ":,="));
            bool other = false;
            for (size_t i = 1; i < w.size(); ++i) other = other || w[i] == "x" || w[i] == "y" || w[i] == "z" || w[i] == "xyz";
            if (!other) return true;
        }
        const std::string& first = raw[0];
        if (first.back() == ':' || first.back() == '=' || first == "xyz" || first == "bl" || raw.size() < 2) return false;
        return std::all_of(raw.begin() + 1, raw.end(), isNumberWord);
    }
    bool isOwnLine(size_t k) const {
        return (stationKey_[k] || namesStation_[k]) && !isWordColumnRow(k);
    }
    bool isPassable(size_t k) const {
        if (number_[k] || namesStation_[k]) return false;
        return !tableHeader_[k] || isOwnHeader(k);
    }
    Allowance allowanceAt(size_t k) const {
        const std::vector<std::string>& w = words(k);
        if (on_[HeaderAgain] && isOwnHeader(k)) return HeaderAgain;
        if (on_[NextHeader] && w.size() == header_.size() && tableHeader_[k]) return NextHeader;
        if (on_[StationLine] && isOwnLine(k)) {
            bool ends = true;
            for (size_t j = k + 1; j < lines_.size(); ++j) {
                if (tableHeader_[j]) break;
                if (words_[j].size() >= header_.size() && number_[j] && !isOwnLine(j)) {
                    ends = false;
                    break;
                }
            }
            if (ends) return StationLine;
        }
        if (on_[PassedOver] && w.size() != header_.size() && isPassable(k) && !tableHeader_[k]) {
            for (size_t j = k + 1; j < lines_.size(); ++j)
                if (!isPassable(j)) {
                    if (words_[j].size() >= header_.size() && number_[j]) return PassedOver;
                    break;
                }
        }
        return Count;
    }

    // The table whose header is line h; returns the line after it (the first line of the next
    // station's lines).
    size_t table(size_t h, const std::string& name) {
        header_ = blankWords(LowerAscii(lines_[h]));
        firstUnused_ = header_[0] != "ab/2" && header_[0] != "mn" && header_[0] != "ro_a" && header_[0] != "rk" &&
                       header_[0] != "eta_a";
        Station station{h, name, {}, {}}, part;
        bool inPart = false;
        // The rows after the header once more join the station, unless they measure its layouts again.
        auto settle = [&] {
            if (!inPart) return;
            inPart = false;
            bool again = false;
            for (const auto& [layout, v] : part.values) again = again || station.values.count(layout) > 0;
            if (again) {
                out_.stations.push_back(station);
                station = part;
            } else {
                for (const auto& [layout, v] : part.values) station.values[layout] = v;
            }
            part = Station{};
        };
        // An empty line or a bare name passed over: the rows after it are held apart as after the
        // header once more, and the name names them if they are a station of their own.
        bool blank = false;
        std::string bareName;
        size_t k = h + 1;
        for (; k < lines_.size(); ++k) {
            const std::vector<std::string>& w = words(k);
            const Allowance a = allowanceAt(k);
            if (a == PassedOver) {
                const bool bare = !w.empty() && (std::isalpha(static_cast<unsigned char>(w[0][0])) ||
                                                 static_cast<unsigned char>(w[0][0]) >= 0x80);
                blank = blank || w.empty();
                if (bare) bareName = restOf(w, 0);
                continue;
            }
            if (a == HeaderAgain) {
                settle();
                inPart = true;
                part = Station{k, bareName, {}, {}};
                blank = false, bareName.clear();
                continue;
            }
            if (a == StationLine) out_.stationLines.push_back(k);
            if (a == Count && w.size() >= header_.size() && (blank || !bareName.empty())) {
                settle();
                if (blank && !bareName.empty()) {  // a station of its own
                    out_.stations.push_back(station);
                    station = Station{k, bareName, {}, {}};
                } else {
                    inPart = true;
                    part = Station{k, bareName, {}, {}};
                }
                blank = false, bareName.clear();
            }
            if (a == Count && w.size() >= header_.size()) row(header_, w, k, inPart ? part : station);
            if (a != Count || w.size() != header_.size()) break;
        }
        settle();
        out_.stations.push_back(station);
        return k;
    }

    const std::vector<std::string>& lines_;
    Switches on_;
    const std::vector<std::vector<std::string>>& words_;
    const std::vector<std::vector<std::string>>& lowered_;
    const std::vector<bool>&number_, &tableHeader_, &namesStation_, &stationKey_;
    std::vector<std::string> header_;
    bool firstUnused_ = false;
    Reading out_;
};

Reading readLines(const std::vector<std::string>& lines, const Facts& facts, const Switches& on) {
    return Reader(lines, facts, on).read();
}

// What the program made of a file, station by station, from the native text it writes.
std::vector<Station> programStations(const VesConversion& c) {
    std::vector<Station> out;
    if (!c.ok) return out;
    const arofstrM lines = SplitTextLines(c.text);
    const arofstrM s = SplitListWords(lines[1]), mn = SplitListWords(lines[2]);
    arofstrM rho, eta;
    std::string name;
    arofdoubleM place;
    size_t inBlock = 0;
    for (const std::string& l : lines) {
        const arofstrM w = SplitListWords(l);
        if (inBlock == 1) name = l;
        if (inBlock == 2) place = ParseDoubleList(l);
        if (inBlock) ++inBlock;
        if (!w.empty() && w[0] == "{") inBlock = 1;
        if (!w.empty() && w[0] == "ro_a") rho = w;
        if (!w.empty() && w[0] == "eta_a") eta = w;
        if (!w.empty() && w[0] == "}") {
            Station st;
            st.name = name;
            st.place = place;
            for (size_t i = 0; i < s.size(); ++i) {
                const std::string v = i + 1 < rho.size() ? rho[i + 1] : "*";
                const std::string e = i + 1 < eta.size() ? eta[i + 1] : "*";
                if (v != "*" || e != "*") st.values[{ListWordValue(s[i]), ListWordValue(mn[i + 1])}] = {v, e};
            }
            out.push_back(st);
            rho.clear(), eta.clear(), inBlock = 0;
        }
    }
    return out;
}

std::string readingText(const std::vector<Station>& stations) {
    std::string t;
    for (const Station& r : stations) {
        t += "station \"" + r.name + "\":";
        for (const auto& [layout, v] : r.values)
            t += " " + FloatToShortText(layout.first) + "/" + FloatToShortText(layout.second) + "=" + v.first + "," + v.second;
        t += '\n';
    }
    return t;
}

// The random choices of the file generators.
class RandomPicks {
public:
    explicit RandomPicks(unsigned seed) : rng_(seed) {}

protected:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    template <size_t N>
    const char* any(const char* const (&list)[N]) {
        return list[pick(N)];
    }

    std::mt19937 rng_;
};

class Generator : RandomPicks {
public:
    explicit Generator(unsigned seed) : RandomPicks(seed) {}

    // A file of one or two stations; rows counts the lines written as rows.
    std::string file(size_t& rows) {
        std::string text;
        const size_t stations = 1 + pick(2);
        for (size_t k = 0; k < stations; ++k) {
            if (k > 0 && pick(3) == 0) text += "\n";
            static const char* names[] = {"name", "Site name:", "Point name:", "title", "name:"};
            // A name that holds a header's key ("Forest" holds "res") stands after "name".
            text += pick(6) ? std::string(names[pick(5)]) + " S" : std::string("name Forest");
            text += std::to_string(++station_) + "\n";
            if (pick(2)) text += "XYZ: " + std::to_string(25 * k) + " 0 100\n";
            static const char* headers[] = {"AB/2 MN ro_a",         "AB/2 MN ro_a eta_a",     "Date Time AB/2 MN ro_a",
                                            "No AB/2 MN ro_a eta_a", "dir AB/2 MN ro_a",       "use AB/2 MN ro_a eta_a",
                                            "AB/2 ro_a"};
            const std::string header = headers[pick(7)];
            text += header + "\n";
            const std::vector<std::string> columns = blankWords(LowerAscii(header));
            const size_t n = 2 + pick(4);
            for (size_t r = 0; r < n; ++r) {
                text += ownLines(header, columns.size());
                text += rowLine(columns, r) + "\n";
                ++rows;
            }
        }
        return text;
    }

private:

    // A word of another kind: stand-ins, units, bracket groups, tags, labels, separators, comment
    // marks with words and numbers, numbers written in other forms.
    std::string oddWord() {
        static const char* const words[] = {
            "*", "-", "x", "n.d.", "M", "\xE2\x80\x94", "m", "Ohm.m", "mrad", "%", "(-)", "(retry)", "[rep]",
            "(2nd try)", "(moved 2 m)", "PK1", "VES 1", "\xE2\x84\x96 1", "# 1", "note:", "rho:", "n=3", ",", ";", ", ,",
            "# note 7", "// ok 2", "120m", "\xE2\x88\x92" "5", "45%", "1\xC2\xA0" "200", "12.5", "1,5", "+7", "3e1", "1E2"};
        return any(words);
    }

    // A value column's word: mostly a plain number.
    std::string valueWord(double plain) {
        if (pick(100) < 75) return FloatToShortText(plain);
        return oddWord();
    }

    std::string rowLine(const std::vector<std::string>& columns, size_t r) {
        std::vector<std::string> w;
        for (const std::string& c : columns) {
            if (c == "ab/2") w.push_back(pick(100) < 85 ? std::to_string(r + 1) : valueWord(double(r + 1)));
            else if (c == "mn") w.push_back(pick(100) < 85 ? "0.5" : valueWord(1));
            else if (c == "ro_a") w.push_back(valueWord(10 + pick(990)));
            else if (c == "eta_a") w.push_back(valueWord(0.1 * (1 + pick(99))));
            else if (c == "date") w.push_back("2024-05-0" + std::to_string(1 + pick(9)));
            else if (c == "time") w.push_back("12:0" + std::to_string(pick(10)) + ":05");
            else if (c == "dir") w.push_back(pick(5) ? (pick(2) ? "x" : "y") : oddWord());
            else if (c == "use") w.push_back(pick(5) ? (pick(2) ? "Y" : "N") : oddWord());
            else w.push_back(valueWord(double(r + 1)));
        }
        const size_t k = pick(100);
        // A word of another kind before the first value, between values or past the count; the
        // first word a coordinate's letter.
        if (k < 6) w.insert(w.begin(), oddWord());
        else if (k < 12) w.insert(w.begin() + static_cast<long>(1 + pick(w.size())), oddWord());
        else if (k < 18) w.push_back(oddWord());
        else if (k < 21) w[0] = any({"x", "y", "z", "X"});
        std::string line;
        for (const std::string& x : w) line += (line.empty() ? "" : pick(5) == 0 ? "\t" : " ") + x;
        return line;
    }

    // Lines of their own inside a table, before a row.
    std::string ownLines(const std::string& header, size_t count) {
        const size_t k = pick(100);
        if (k < 4) return std::string(any({"# res unstable", "# ro_a noisy", "# res", "# repeated reading", "// checked",
                                           "# note 7", "// ok 2", "# bad point"})) + "\n";
        if (k < 6) return "\n";
        if (k < 7) return header + "\n";
        if (k < 8) {  // another table's header of the same count
            std::string other = header;
            other.replace(other.find("ro_a"), 4, "rk");
            return other + "\n";
        }
        if (k < 10) {  // a coordinate's letter first, of the header's count
            std::string line = any({"x", "y", "z"});
            for (size_t i = 1; i < count; ++i) line += " " + std::to_string(1 + pick(999));
            return line + "\n";
        }
        if (k < 12) return std::string(pick(2) ? "\n" : "") + any({"Site name: Beta", "Point name: Beta"}) + "\n";
        if (k < 13) return std::string(any({"- ", ", ", "(retry) ", "PK1 "})) + "\n";
        return "";
    }

    size_t station_ = 0;
};

TEST(VesTableProperty, ReadsAsTheTableReadingButWhereANamedAllowanceApplies) {
    Generator gen(173);
    Switches all;
    all.fill(true);
    const Switches none{};
    size_t rows = 0, files = 0, failures = 0, differing = 0, plainStood = 0;
    std::array<size_t, Count> explained{}, readsMore{};
    auto fail = [&](const std::string& text, const std::string& what, const std::vector<Station>& reference,
                    const std::vector<Station>& expected, const std::vector<Station>& program) {
        if (++failures <= 5)
            ADD_FAILURE() << what << "\nfile " << files << ":\n" << text << "reference:\n" << readingText(reference)
                          << "expected:\n" << readingText(expected) << "program:\n" << readingText(program);
    };
    while (files < 2000 || rows < 10000) {
        const std::string text = gen.file(rows);
        ++files;
        const arofstrM lines = SplitTextLines(text);
        const Facts facts = Reader::factsOf(lines);
        const Reading reference = readLines(lines, facts, none);
        const VesConversion c = ConvertVesToNative(lines);
        // Where the allowances' reading holds less than the plain one, the plain reading stands.
        plainStood += c.plainStood;
        const Reading expected = readLines(lines, facts, c.plainStood ? none : all);
        const std::vector<Station> program = programStations(c);
        // The reader reads as the table reading with every allowance.
        if (program != expected.stations) {
            fail(text, "the program does not read as the table reading with its allowances", reference.stations,
                 expected.stations, program);
            continue;
        }
        for (size_t k = 0; k < program.size(); ++k)
            if (program[k].name != expected.stations[k].name)
                fail(text, "station " + std::to_string(k) + " is named \"" + program[k].name + "\"", reference.stations,
                     expected.stations, program);
        // Every value the reference reads at a place (the station its header began, the layout)
        // the program reads there, or the fewest allowances, left off together, give it back. A
        // value the program reads more is counted for the allowance without which it is not read.
        std::map<unsigned, std::vector<Station>> without;
        auto withoutThese = [&](unsigned set) -> const std::vector<Station>& {
            auto it = without.find(set);
            if (it == without.end()) {
                Switches but = all;
                for (int a = 0; a < Count; ++a)
                    if (set & (1u << a)) but[a] = false;
                it = without.emplace(set, readLines(lines, facts, but).stations).first;
            }
            return it->second;
        };
        auto at = [](const std::vector<Station>& stations, size_t key, const Layout& layout) -> const std::string* {
            for (const Station& s : stations)
                if (s.key == key && s.values.count(layout)) return &s.values.at(layout).first;
            return nullptr;
        };
        bool differs = false;
        for (const Station& s : reference.stations)
            for (const auto& [layout, v] : s.values) {
                const std::string* read = at(expected.stations, s.key, layout);
                if (read && *read == v.first) continue;
                differs = true;
                // The fewest allowances that, left off together, give the value back.
                unsigned which = 0;
                for (int size = 1; size <= Count && !which; ++size)
                    for (unsigned set = 1; set < (1u << Count) && !which; ++set) {
                        if (std::popcount(set) != size) continue;
                        const std::string* back = at(withoutThese(set), s.key, layout);
                        if (back && *back == v.first) which = set;
                    }
                if (!which)
                    fail(text, "a value at AB/2 " + FloatToShortText(layout.first) + " of the station of line " +
                                   std::to_string(s.key + 1) + " differs, and no allowance explains it",
                         reference.stations, expected.stations, program);
                for (int a = 0; a < Count; ++a)
                    if (which & (1u << a)) ++explained[a];
            }
        for (const Station& s : expected.stations)
            for (const auto& [layout, v] : s.values) {
                if (files > 200 || at(reference.stations, s.key, layout)) continue;
                for (int a = 0; a < Count; ++a)
                    if (!at(withoutThese(1u << a), s.key, layout)) {
                        ++readsMore[a];
                        break;
                    }
            }
        differing += differs;
        // No station is dropped without a message naming it: a station of fewer than 3 values is
        // left out with its name.
        for (const Station& s : program) {
            size_t rho = 0, eta = 0;
            for (const auto& [layout, v] : s.values) rho += v.first != "*", eta += v.second != "*";
            if (rho >= 3 || eta >= 3) continue;
            const bool named = std::any_of(c.leftOut.begin(), c.leftOut.end(),
                                           [&](const VesLeftOut& l) { return !l.kept && l.name == s.name; });
            if (!named) fail(text, "station \"" + s.name + "\" is left out without a word", reference.stations,
                             expected.stations, program);
        }
        // No row the reference reads is dropped: each is read by the program too, unless it is a
        // station's own line that ends the table (read as that station's line).
        auto holds = [](const std::vector<size_t>& list, size_t line) {
            return std::find(list.begin(), list.end(), line) != list.end();
        };
        for (size_t line : reference.rowLines) {
            if (holds(expected.rowLines, line)) continue;
            if (holds(expected.stationLines, line)) ++explained[StationLine];
            else fail(text, "the row of line " + std::to_string(line + 1) + " is not read", reference.stations,
                      expected.stations, program);
        }
    }
    EXPECT_EQ(failures, 0u);
    RecordProperty("files where the plain reading stood", std::to_string(plainStood));
    // The generator reaches the differences the allowances make.
    EXPECT_GT(differing, files / 40);
    for (int a = 0; a < Count; ++a) {
        SCOPED_TRACE(allowanceNames[a]);
        if (a != NameFirst) EXPECT_GT(explained[a] + readsMore[a], 0u);
    }
}


// ---- Judged by the truth: files written from known stations, then dressed as field notebooks,
// loggers and spreadsheets write them. Wherever the plain reading gives a station's value or
// coordinates as they are, the program gives them too; an allowance never puts a value in the
// wrong place; a station the file holds and the program does not read is named in the message.

struct TruthStation {
    std::string name;
    bool placed = false;  // the file gives x, y and z
    double x = 0, y = 0, z = 0;
    std::map<Layout, std::pair<double, double>> values;  // (AB/2, MN) -> resistivity, chargeability
};

class TruthGenerator : RandomPicks {
public:
    explicit TruthGenerator(unsigned seed) : RandomPicks(seed) {}

    // A file of one to four stations, each with its table, and the stations it holds.
    std::string file(std::vector<TruthStation>& truth) {
        truth.clear();
        std::string text;
        const bool eta = pick(3) == 0;
        std::vector<std::string> names = {"Alpha", "Beta", "Gamma", "Delta", "Kappa", "Sigma", "Omega", "North", "South"};
        std::shuffle(names.begin(), names.end(), rng_);
        const size_t count = 1 + pick(4);
        std::string header;  // the header of the table the last station stood in
        for (size_t k = 0; k < count;) {
            const size_t kind = pick(10);
            if (kind < 2 && k > 0 && !header.empty()) {
                // A bare name after an empty line, rows of the table before it.
                TruthStation st = station(names[k], false, eta);
                text += "\n" + st.name + "\n" + rows(st, header);
                truth.push_back(st);
                ++k;
            } else if (kind < 4) {
                // A table with a name column holding one to three stations.
                header = std::string("Name AB/2 MN ro_a") + (eta ? " eta_a" : "");
                text += (pick(2) ? "# profile\n" : "") + header + "\n";
                const size_t n = std::min(count - k, 1 + pick(3));
                for (size_t i = 0; i < n; ++i, ++k) {
                    TruthStation st = station(names[k], false, eta);
                    text += rows(st, header);
                    truth.push_back(st);
                }
                header.clear();  // a bare name after it would lose its name column
            } else {
                TruthStation st = station(names[k], pick(4) != 0, eta);
                text += attributeLines(st);
                static const char* const firsts[] = {"", "", "dir ", "No ", "use "};
                header = std::string(any(firsts)) + "AB/2 MN ro_a" + (eta ? " eta_a" : "");
                text += header + "\n" + rows(st, header);
                truth.push_back(st);
                ++k;
            }
        }
        return text;
    }

private:

    TruthStation station(const std::string& name, bool placed, bool eta) {
        static const double spacings[] = {1.5, 3, 6, 12, 24, 48};
        TruthStation st;
        st.name = name;
        st.placed = placed;
        st.x = 1000 + 25.0 * static_cast<double>(pick(40)), st.y = 2000 + static_cast<double>(pick(50)),
        st.z = 100 + static_cast<double>(pick(60));
        // A run of three to six spacings, from the first or a later one.
        const size_t from = pick(3), n = 3 + pick(4 - from);
        for (size_t i = from; i < from + n; ++i)
            st.values[{spacings[i], 1.0}] = {double(10 + pick(990)), eta ? 0.1 * double(1 + pick(99)) : NoValueMarker};
        return st;
    }

    std::string attributeLines(const TruthStation& st) {
        static const char* const nameKeys[] = {"name", "name:", "Site name:", "Point name:", "title", "Name ="};
        std::string t = std::string(any(nameKeys)) + " " + st.name + "\n";
        if (st.placed) {
            const std::string x = FloatToShortText(st.x), y = FloatToShortText(st.y), z = FloatToShortText(st.z);
            switch (pick(4)) {
                case 0: t += "XYZ: " + x + " " + y + " " + z + "\n"; break;
                case 1: t += "X = " + x + " Y = " + y + " Z = " + z + "\n"; break;
                case 2: t += "x: " + x + "\ny: " + y + "\nelevation " + z + "\n"; break;
                default: t += "XYZ " + x + "E " + y + "N " + z + "\n"; break;
            }
        }
        if (pick(4) == 0) t += any({"# VES by hand", "Operator: Ivanov", "// checked twice"}) + std::string("\n");
        return t;
    }

    // The station's rows under the header, dressed: words under an unused first column (among
    // them first words holding "long" or "lat"), glued units, tabs, comment lines naming a column,
    // the header once more.
    std::string rows(const TruthStation& st, const std::string& header) {
        const std::vector<std::string> columns = blankWords(LowerAscii(header));
        std::string t;
        for (const auto& [layout, v] : st.values) {
            const size_t own = pick(100);
            if (own < 4) t += any({"# res unstable", "# ro_a noisy", "# repeated reading", "// checked"}) + std::string("\n");
            else if (own < 6 && !t.empty()) t += header + "\n";
            std::string line;
            for (const std::string& c : columns) {
                std::string w;
                if (c == "ab/2") w = FloatToShortText(layout.first) + (pick(8) ? "" : "m");
                else if (c == "mn") w = FloatToShortText(layout.second);
                else if (c == "ro_a") w = FloatToShortText(v.first) + (pick(10) ? "" : "Ohm.m");
                else if (c == "eta_a") w = FloatToShortText(v.second) + (pick(10) ? "" : "%");
                else if (c == "name") w = st.name;
                else if (c == "dir") w = any({"x", "y", "along", "long", "lat", "belong", "latch", "z"});
                else if (c == "no") w = std::to_string(1 + pick(30));
                else w = any({"Y", "N", "yes"});
                line += (line.empty() ? "" : pick(6) ? " " : "\t") + w;
            }
            t += line + "\n";
        }
        return t;
    }

};

// A program station's values as the truth writes them (one digit in significant mode).
std::pair<std::string, std::string> shown(const std::pair<double, double>& v) {
    return {FloatToTextDigits(1, true, v.first), FloatToTextDigits(1, true, v.second)};
}

const Station* named(const std::vector<Station>& stations, const std::string& name) {
    for (const Station& s : stations)
        if (s.name == name) return &s;
    return nullptr;
}

bool placedAt(const Station& s, const TruthStation& t) {
    return s.place.size() >= 4 && s.place[1] == t.z && s.place[2] == t.x && s.place[3] == t.y;
}

TEST(VesTableProperty, WhereThePlainReadingGivesTheTruthTheProgramGivesIt) {
    TruthGenerator gen(177);
    size_t files = 0, failures = 0, valuesPlainRight = 0, valuesOnlyProgramRight = 0, named_ = 0, plainStood = 0;
    std::vector<TruthStation> truth;
    while (files < 2000) {
        const std::string text = gen.file(truth);
        ++files;
        const arofstrM lines = SplitTextLines(text);
        const VesConversion c = ConvertVesToNative(lines);
        const std::vector<Station> program = programStations(c);
        const std::vector<Station> plain = programStations(ConvertVesToNative(lines, true));
        const std::string said = VesLeftOutText(c.leftOut, true);
        plainStood += c.plainStood;
        auto fail = [&](const std::string& what) {
            if (++failures <= 5)
                ADD_FAILURE() << what << "\nfile " << files << ":\n" << text << "plain reading:\n" << readingText(plain)
                              << "program:\n" << readingText(program) << "said: " << said;
        };
        for (const TruthStation& t : truth) {
            const Station* p = named(plain, t.name);
            const Station* g = named(program, t.name);
            if (!g) {
                // Not read: named in the message.
                if (said.find("\"" + t.name + "\"") == std::string::npos) fail("station " + t.name + " is lost without a word");
                else ++named_;
                continue;
            }
            for (const auto& [layout, v] : t.values) {
                const bool plainRight = p && p->values.count(layout) && p->values.at(layout) == shown(v);
                const bool right = g->values.count(layout) && g->values.at(layout) == shown(v);
                valuesPlainRight += plainRight;
                valuesOnlyProgramRight += right && !plainRight;
                if (plainRight && !right)
                    fail("station " + t.name + " at AB/2 " + FloatToShortText(layout.first) + ": the plain reading is right");
            }
            // No value in the wrong place: every value the program gives the station is the truth's.
            if (!c.plainStood)
                for (const auto& [layout, v] : g->values)
                    if (!t.values.count(layout) || shown(t.values.at(layout)) != v)
                        fail("station " + t.name + " at AB/2 " + FloatToShortText(layout.first) + ": a value in the wrong place");
            if (t.placed && p && placedAt(*p, t) && !placedAt(*g, t)) fail("station " + t.name + ": the plain reading places it");
        }
    }
    EXPECT_EQ(failures, 0u);
    // The dressing reaches values the plain reading loses and the program reads.
    EXPECT_GT(valuesOnlyProgramRight, valuesPlainRight / 10);
    RecordProperty("values the plain reading gives", std::to_string(valuesPlainRight));
    RecordProperty("values only the program gives", std::to_string(valuesOnlyProgramRight));
    RecordProperty("stations named as not read", std::to_string(named_));
    RecordProperty("files where the plain reading stood", std::to_string(plainStood));
}

// ".amp" line 4 written from known coordinates in the forms loggers and notebooks give it: where
// the plain reading gives x, y and z, the program gives them, and it gives them in every form.
TEST(AmpLineFourProperty, GivesTheCoordinatesInEveryForm) {
    std::mt19937 rng(1146);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const std::string table = "x\ny\nSounding\n7 10 0 0\nindex\n1\nheader\nTime No Tx Rx Dx App.R\n1 1 0 2 1 50\n"
                              "2 2 0 4 1 60\n3 3 0 8 1 70\n";
    auto xyzLine = [&](const std::string& line4, bool plain) {
        const TextConversion c = ConvertAmpToVes(SplitTextLines("maker\nmodel\ndate\n" + line4 + "\n" + table), plain);
        return c.ok ? SplitTextLines(c.text)[1] : std::string("refused");
    };
    size_t failures = 0, plainRight = 0, onlyProgramRight = 0;
    const std::string nbsp = "\xC2\xA0";
    for (size_t file = 0; file < 2000; ++file) {
        const long long x = 400000 + static_cast<long long>(pick(100000)), y = 6100000 + static_cast<long long>(pick(100000));
        const long long z = static_cast<long long>(pick(300)) - 50;
        const std::string X = std::to_string(x), Y = std::to_string(y), Z = std::to_string(z);
        const std::string minusZ = z < 0 ? "\xE2\x88\x92" + std::to_string(-z) : Z;
        auto grouped = [&](long long v) {
            const std::string d = std::to_string(v);
            std::string g;
            for (size_t i = 0; i < d.size(); ++i) g += ((i > 0 && (d.size() - i) % 3 == 0) ? nbsp : "") + d[i];
            return g;
        };
        static const char* const tags[] = {"Line 2", "Profile 3", "VES 1", "Station 12", "Point 4", "PK 7", "PK7",
                                           "No. 3", "\xE2\x84\x96 5", "# 2", "#2", "Station:"};
        const std::string tag = tags[pick(std::size(tags))];
        const std::string tagged = tag + (tag.back() == ':' ? " 1 " : " ");
        const std::string forms[] = {
            X + " " + Y + " " + Z,
            "X: " + X + " Y: " + Y + " Z: " + Z,
            "E " + X + " N " + Y + " Z " + Z,
            X + " mE " + Y + " mN " + Z + " m",
            Y + "N " + X + "E " + Z,
            "GPS " + X + " " + Y + " " + Z + " 0.8",
            "UTM " + X + " " + Y + " " + Z + " 37",
            "Easting " + X + " Northing " + Y + " Elevation " + Z + " HDOP 1.2",
            tagged + X + " " + Y + " " + Z,
            tagged + X + " " + Y + " " + minusZ,
            tagged + X + "m " + Y + " " + Z,
            tagged + X + "E " + Y + "N " + Z,
            tagged + grouped(x) + " " + grouped(y) + " " + Z,
        };
        const std::string truth = xyzLine(X + " " + Y + " " + Z, true);
        const std::string& line4 = forms[pick(std::size(forms))];
        const bool plainGives = xyzLine(line4, true) == truth;
        plainRight += plainGives;
        const std::string read = xyzLine(line4, false);
        onlyProgramRight += read == truth && !plainGives;
        if (read != truth && ++failures <= 5)
            ADD_FAILURE() << "line 4 \"" << line4 << "\" reads \"" << read << "\", not \"" << truth << "\""
                          << (plainGives ? " (the plain reading gives it)" : "");
    }
    EXPECT_EQ(failures, 0u);
    // Both where the plain reading gives the coordinates and where only the program does.
    EXPECT_GT(plainRight, 0u);
    EXPECT_GT(onlyProgramRight, 0u);
}

}  // namespace vestable_property
}  // namespace quor
