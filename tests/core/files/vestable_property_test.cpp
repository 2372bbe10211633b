// Generated ".ves" tables read as a plain reading of the table reads them: a row while a line has
// the header's count of words, each word under its column read as a number or as no value. The
// reader differs from that reading only where it reads more of the file, each time by a word it
// names: a station's own line ("name", "title", "XYZ:", "x" first) ends the table unless its first
// word stands under a column of words the table does not use ("dir", "use"), a number written
// another way ("120m", "−5", "1 200") is a number, a row of a chargeability without a
// resistivity gives its chargeability, a line without a number (a comment, an empty line) is
// passed over, and the header once more goes on with the station unless the rows after it
// measure its layouts again.
#include <gtest/gtest.h>

#include <algorithm>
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

// A table's reading: per layout (AB/2, MN) the resistivity and chargeability as the native text
// writes them (one digit in significant mode, "*" for none).
using Reading = std::map<std::pair<double, double>, std::pair<std::string, std::string>>;

// The words the reader reads more than the plain reading does.
struct Allowances {
    std::map<std::string, double> otherWays;  // a number written another way, and its value
};

bool isStationWord(std::string w) {
    w = LowerAscii(w);
    while (!w.empty() && (w.back() == ':' || w.back() == '=')) w.pop_back();
    return w == "name" || w == "title" || w == "xyz" || w == "x" || w == "y" || w == "z" || w == "lat";
}

// One row's reading under the columns: its layout and values, when it gives any (a resistivity,
// or with the allowances a chargeability too) and has a spacing.
bool readRow(const std::vector<std::string>& columns, const std::vector<std::string>& w, const Allowances* allow,
             Reading::key_type& layout, Reading::mapped_type& values) {
    double half = NoValueMarker, mn = NoValueMarker, rho = NoValueMarker, eta = NoValueMarker;
    for (size_t c = 0; c < columns.size(); ++c) {
        double v = TextToFloatChecked(w[c], true, 0, 0);
        if (allow && allow->otherWays.count(w[c])) v = allow->otherWays.at(w[c]);
        if (columns[c] == "ab/2") half = v;
        if (columns[c] == "mn") mn = v;
        if (columns[c] == "ro_a") rho = v;
        if (columns[c] == "eta_a") eta = v;
    }
    const bool gives = !IsMissing(rho) || (allow && !IsMissing(eta));
    if (!gives || IsMissing(half)) return false;
    layout = {half, IsMissing(mn) ? 0.1 : mn};
    values = {FloatToTextDigits(1, true, rho), FloatToTextDigits(1, true, eta)};
    return true;
}

// Whether a line of the table's count whose first word is a coordinate's letter stands under a
// column of words the table does not use ("dir", "use", "no"): then it is a row, unless another of
// its words names a coordinate too.
bool isWordColumnRow(const std::vector<std::string>& columns, const std::vector<std::string>& w) {
    static const std::vector<std::string> used = {"ab/2", "mn", "ro_a", "eta_a"};
    if (w.size() != columns.size() || std::find(used.begin(), used.end(), columns[0]) != used.end()) return false;
    const std::string first = LowerAscii(w[0]);
    if (first != "x" && first != "y" && first != "z") return false;
    std::string rest;
    for (size_t i = 1; i < w.size(); ++i) rest += LowerAscii(w[i]) + ' ';
    for (char& c : rest)
        if (c == ':' || c == ',' || c == '=') c = ' ';
    for (const std::string& x : blankWords(rest))
        if (x == "x" || x == "y" || x == "z" || x == "xyz") return false;
    return true;
}

bool holdsDigit(const std::string& line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The plain reading of a table and what follows it (allow == nullptr): a row while a line has the
// header's count of words, up to a station's own line (which ends the table whatever its count, as
// the guide allows), each word under its column a number or no value; after the table's end the
// next header line begins the next station.
// With the reader's allowances (see the top of the file): the stations the lines give, and the
// number of rows that measure each layout.
std::vector<Reading> readTable(const std::string& header, const std::vector<std::string>& rows, const Allowances* allow,
                               std::map<Reading::key_type, int>* measured = nullptr) {
    const std::vector<std::string> columns = blankWords(LowerAscii(header));
    std::vector<Reading> out;
    Reading station, part;
    bool inTable = true, inPart = false;
    // The rows after the header once more join the station, unless they measure its layouts again.
    auto settle = [&] {
        if (!inPart) return;
        inPart = false;
        bool again = false;
        for (const auto& [layout, v] : part) again = again || station.count(layout) > 0;
        if (again) {
            out.push_back(station);
            station = part;
        } else {
            for (const auto& [layout, v] : part) station[layout] = v;
        }
        part.clear();
    };
    auto endTable = [&] {
        settle();
        out.push_back(station);
        station.clear();
        inTable = false;
    };
    for (const std::string& row : rows) {
        const std::vector<std::string> w = blankWords(row);
        if (!inTable) {
            inTable = LowerAscii(row).find("ro_a") != std::string::npos;
            continue;
        }
        if (allow && LowerAscii(row) == LowerAscii(header)) {
            settle();
            inPart = true;
            continue;
        }
        if (!w.empty() && isStationWord(w[0]) && !(allow && isWordColumnRow(columns, w))) {
            endTable();
            continue;
        }
        if (allow && !holdsDigit(row)) continue;
        Reading::key_type layout;
        Reading::mapped_type values;
        if (w.size() >= columns.size() && readRow(columns, w, allow, layout, values)) {
            (inPart ? part : station)[layout] = values;
            if (measured) ++(*measured)[layout];
        }
        if (w.size() != columns.size()) endTable();
    }
    if (inTable) endTable();
    std::erase_if(out, [](const Reading& r) { return r.empty(); });
    return out;
}

// What the reader made of a file, station by station, from the native text it writes.
std::vector<Reading> programStations(const std::string& text) {
    const VesConversion c = ConvertVesToNative(SplitTextLines(text));
    std::vector<Reading> out;
    if (!c.ok) return out;
    const arofstrM lines = SplitTextLines(c.text);
    const arofstrM s = SplitListWords(lines[1]), mn = SplitListWords(lines[2]);
    arofstrM rho, eta;
    auto close = [&] {
        Reading r;
        for (size_t i = 0; i < s.size(); ++i) {
            const std::string v = i + 1 < rho.size() ? rho[i + 1] : "*";
            const std::string e = i + 1 < eta.size() ? eta[i + 1] : "*";
            if (v != "*" || e != "*") r[{ListWordValue(s[i]), ListWordValue(mn[i + 1])}] = {v, e};
        }
        out.push_back(r);
        rho.clear(), eta.clear();
    };
    for (const std::string& l : lines) {
        const arofstrM w = SplitListWords(l);
        if (!w.empty() && w[0] == "ro_a") rho = w;
        if (!w.empty() && w[0] == "eta_a") eta = w;
        if (!w.empty() && w[0] == "}") close();
    }
    return out;
}

std::string readingText(const std::vector<Reading>& stations) {
    std::string t;
    for (const Reading& r : stations) {
        t += "station:";
        for (const auto& [layout, v] : r)
            t += " " + FloatToShortText(layout.first) + "/" + FloatToShortText(layout.second) + "=" + v.first + "," + v.second;
        t += '\n';
    }
    return t;
}

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // A word for a value column: mostly a plain number, else one of the other kinds.
    std::string valueWord(double plain) {
        const int k = pick(100);
        if (k < 70) return FloatToShortText(plain);
        if (k < 76) return plainForms()[pick(plainForms().size())];
        if (k < 84) {
            const auto& [word, v] = otherWays()[pick(otherWays().size())];
            (void)v;
            return word;
        }
        if (k < 90) return standIns()[pick(standIns().size())];
        if (k < 93) return plainWords()[pick(plainWords().size())];
        if (k < 96) return labels()[pick(labels().size())];
        return tags()[pick(tags().size())];
    }

    // Extra words that change a row's count: a unit standing alone, a sign with its number.
    std::vector<std::string> extraWords() {
        const int k = pick(4);
        if (k == 0) return {units()[pick(units().size())]};
        if (k == 1) return {signs()[pick(signs().size())], std::to_string(1 + pick(9))};
        if (k == 2) return {plainWords()[pick(plainWords().size())]};
        return {units()[pick(units().size())], plainWords()[pick(plainWords().size())]};
    }

    std::string table(size_t rows, std::string& header, std::vector<std::string>& body, size_t& rowCount) {
        static const char* headers[] = {"AB/2 MN ro_a", "AB/2 MN ro_a eta_a", "Date Time AB/2 MN ro_a",
                                        "No AB/2 MN ro_a eta_a", "dir AB/2 MN ro_a", "use AB/2 MN ro_a eta_a"};
        header = headers[pick(6)];
        const std::vector<std::string> columns = blankWords(LowerAscii(header));
        body.clear();
        for (size_t r = 0; r < rows; ++r) {
            insertLines(header, body);
            std::vector<std::string> w;
            for (const std::string& c : columns) {
                if (c == "ab/2") w.push_back(pick(100) < 85 ? std::to_string(r + 1) : valueWord(double(r + 1)));
                else if (c == "mn") w.push_back(pick(100) < 85 ? "0.5" : valueWord(1));
                else if (c == "ro_a") w.push_back(valueWord(10 + pick(990)));
                else if (c == "eta_a") w.push_back(valueWord(0.1 * (1 + pick(99))));
                else if (c == "date") w.push_back("2024-05-0" + std::to_string(1 + pick(9)));
                else if (c == "time") w.push_back("12:0" + std::to_string(pick(10)) + ":05");
                else if (c == "dir" || c == "use") w.push_back(wordColumnWord(c));
                else w.push_back(valueWord(double(r + 1)));
            }
            const int k = pick(1000);
            if (k < 15) {  // one or two words more, at any place
                const std::vector<std::string> extra = extraWords();
                w.insert(w.begin() + static_cast<long>(pick(w.size() + 1)), extra.begin(), extra.end());
                keepANumber(w, r);
            } else if (k < 25) {  // one word fewer
                w.erase(w.begin() + static_cast<long>(pick(w.size())));
                keepANumber(w, r);
            } else if (k < 35) {  // a station's own line of the header's count
                w[0] = stationWords()[pick(stationWords().size())];
            }
            std::string line;
            for (const std::string& x : w) line += (line.empty() ? "" : pick(5) == 0 ? "\t" : " ") + x;
            body.push_back(line);
        }
        rowCount = rows;
        std::string text = "name S\nXYZ: 0 0 0\n" + header + '\n';
        for (const std::string& l : body) text += l + '\n';
        return text;
    }

    static const std::vector<std::pair<std::string, double>>& otherWays() {
        static const std::vector<std::pair<std::string, double>> w = {
            {"120m", 120}, {"120Ohm.m", 120}, {"\xE2\x88\x92" "5", -5}, {"45%", 45}, {"1\xC2\xA0" "200", 1200},
            {"3.5\xCE\xA9m", 3.5}, {"12ms", 12}, {"\xE2\x80\x93" "7", -7}, {"250Om", 250}};
        return w;
    }

private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    // Lines inside a table before a row: a comment (of any count, one of them with a number), an
    // empty line, the header once more (a paged export).
    void insertLines(const std::string& header, std::vector<std::string>& body) {
        const int k = pick(100);
        if (k < 6) body.push_back(comments()[pick(comments().size())]);
        else if (k < 8) body.push_back(pick(2) ? "" : "  \t");
        else if (k < 11) body.push_back(header);
    }

    // The word of a column the reader does not use: a direction of crossed soundings ("x", "y") or
    // a flag ("Y", "N"), now and then another word.
    std::string wordColumnWord(const std::string& column) {
        if (pick(10) == 0) return valueWord(1);
        if (column == "dir") return pick(2) ? "x" : "y";
        return pick(2) ? "Y" : "N";
    }

    // A row of another count always holds a number, so that it ends the table: a line without a
    // number is a comment, passed over.
    static void keepANumber(std::vector<std::string>& w, size_t r) {
        for (const std::string& x : w)
            if (!IsMissing(TextToFloatChecked(x, true, 0, 0))) return;
        if (!w.empty()) w[0] = std::to_string(r + 1);
    }

    static const std::vector<std::string>& plainForms() {
        static const std::vector<std::string> w = {"12.5", "1,5", "+7", "3e1", "0.25", "-4", "1E2"};
        return w;
    }
    static const std::vector<std::string>& standIns() {
        static const std::vector<std::string> w = {"*", "-", "\xE2\x80\x94", "n/a", "n.d.", "NULL",
                                                   "nan", "#N/A", "??", "x", "***"};
        return w;
    }
    static const std::vector<std::string>& plainWords() {
        static const std::vector<std::string> w = {"ok", "bad", "rep", "wet", "dry"};
        return w;
    }
    static const std::vector<std::string>& labels() {
        static const std::vector<std::string> w = {"rho:", "AB/2=", "(Ohm.m)", "[m]", "value:"};
        return w;
    }
    static const std::vector<std::string>& tags() {
        static const std::vector<std::string> w = {"PK25", "#5", "\xE2\x84\x96" "5", "VES3", ">4", "~8", "(120)"};
        return w;
    }
    static const std::vector<std::string>& units() {
        static const std::vector<std::string> w = {"m", "Ohm.m", "%", "asl", "Ohm"};
        return w;
    }
    static const std::vector<std::string>& signs() {
        static const std::vector<std::string> w = {"#", "\xE2\x84\x96", "No", "VES", "PK"};
        return w;
    }
    static const std::vector<std::string>& stationWords() {
        static const std::vector<std::string> w = {"name", "title", "XYZ:", "x", "z", "Lat"};
        return w;
    }
    static const std::vector<std::string>& comments() {
        static const std::vector<std::string> w = {"# repeated reading", "# bad point", "// checked",
                                                   "# repeated reading at 2 m", "% note", "#"};
        return w;
    }

    std::mt19937 rng_;
};

TEST(VesTableProperty, ReadsAsThePlainReadingButForTheWordsItNames) {
    Allowances allow;
    for (const auto& [word, v] : Generator::otherWays()) {
        // Each is a number the plain reading does not read.
        ASSERT_TRUE(IsMissing(TextToFloatChecked(word, true, 0, 0))) << word;
        const arofstrM asRead = SplitListWords(word);  // "1 200" with a no-break space is one word
        ASSERT_EQ(asRead.size(), 1u) << word;
        ASSERT_EQ(ListWordValue(asRead[0]), v) << word;
        allow.otherWays[word] = v;
    }
    Generator gen(164);
    size_t rows = 0, tables = 0, differing = 0, failures = 0, split = 0, joined = 0;
    while (rows < 10000) {
        std::string header;
        std::vector<std::string> body;
        size_t count = 0;
        const std::string text = gen.table(25, header, body, count);
        rows += count;
        ++tables;
        std::map<Reading::key_type, int> measured;
        const std::vector<Reading> plain = readTable(header, body, nullptr);
        const std::vector<Reading> expected = readTable(header, body, &allow, &measured);
        const std::vector<Reading> program = programStations(text);
        if (plain != expected) ++differing;
        const bool repeated = std::count(body.begin(), body.end(), header) > 0;
        if (expected.size() > 1) ++split;
        else if (repeated) ++joined;
        bool ok = program == expected;
        // Against the plain reading: every value it reads at a layout that the file measures once
        // is read at that layout, and no fewer stations, but for those the plain reading begins at
        // the table's own header once more (which the reader joins to the station before it; here
        // every later header is the table's own).
        ok = ok && program.size() >= std::min<size_t>(plain.size(), 1);
        for (const Reading& station : plain)
            for (const auto& [layout, values] : station) {
                if (measured[layout] != 1) continue;
                const bool found = std::any_of(program.begin(), program.end(), [&](const Reading& p) {
                    const auto at = p.find(layout);
                    return at != p.end() && at->second.first == values.first &&
                           (values.second == "*" || at->second.second == values.second);
                });
                ok = ok && found;
            }
        if (!ok && ++failures <= 5)
            ADD_FAILURE() << "table " << tables << ":\n" << text << "expected:\n" << readingText(expected)
                          << "read:\n" << readingText(program) << "plain:\n" << readingText(plain);
    }
    EXPECT_EQ(failures, 0u);
    // The generator reaches the words the reader reads more, in a fair share of its tables, and
    // headers once more both within one station and as a second sounding.
    EXPECT_GT(differing, tables / 10);
    EXPECT_GT(split, 0u);
    EXPECT_GT(joined, 0u);
}

}  // namespace vestable_property
}  // namespace quor
