// Generated ".ves" tables read as a plain reading of the table reads them: a row while a line has
// the header's count of words, each word under its column read as a number or as no value. The
// reader differs from that reading only where it reads more of the file, each time by a word it
// names: a station's own line ("name", "title", "XYZ:", "x" first) ends the table, a number written
// another way ("120m", "−5", "1 200") is a number, and a row of a chargeability without a
// resistivity gives its chargeability.
#include <gtest/gtest.h>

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
    return w == "name" || w == "title" || w == "xyz" || w == "x" || w == "z" || w == "lat";
}

// The plain reading of one table (allow == nullptr), or the reading with the reader's allowances.
Reading readTable(const std::string& header, const std::vector<std::string>& rows, const Allowances* allow) {
    const std::vector<std::string> columns = blankWords(LowerAscii(header));
    Reading out;
    for (const std::string& row : rows) {
        const std::vector<std::string> w = blankWords(row);
        if (allow && !w.empty() && isStationWord(w[0])) break;
        if (w.size() >= columns.size()) {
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
            if (gives && !IsMissing(half))
                out[{half, IsMissing(mn) ? 0.1 : mn}] = {FloatToTextDigits(1, true, rho), FloatToTextDigits(1, true, eta)};
        }
        if (w.size() != columns.size()) break;
    }
    return out;
}

// What the reader made of a table, from the native text it writes.
Reading programReading(const std::string& text) {
    const VesConversion c = ConvertVesToNative(SplitTextLines(text));
    Reading out;
    if (!c.ok) return out;
    const arofstrM lines = SplitTextLines(c.text);
    const arofstrM s = SplitListWords(lines[1]), mn = SplitListWords(lines[2]);
    arofstrM rho, eta;
    for (const std::string& l : lines) {
        const arofstrM w = SplitListWords(l);
        if (!w.empty() && w[0] == "ro_a") rho = w;
        if (!w.empty() && w[0] == "eta_a") eta = w;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const std::string r = i + 1 < rho.size() ? rho[i + 1] : "*";
        const std::string e = i + 1 < eta.size() ? eta[i + 1] : "*";
        if (r != "*" || e != "*") out[{ListWordValue(s[i]), ListWordValue(mn[i + 1])}] = {r, e};
    }
    return out;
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
                                        "No AB/2 MN ro_a eta_a"};
        header = headers[pick(4)];
        const std::vector<std::string> columns = blankWords(LowerAscii(header));
        body.clear();
        for (size_t r = 0; r < rows; ++r) {
            if (pick(100) < 6) body.push_back(comments()[pick(comments().size())]);
            std::vector<std::string> w;
            for (const std::string& c : columns) {
                if (c == "ab/2") w.push_back(pick(100) < 85 ? std::to_string(r + 1) : valueWord(double(r + 1)));
                else if (c == "mn") w.push_back(pick(100) < 85 ? "0.5" : valueWord(1));
                else if (c == "ro_a") w.push_back(valueWord(10 + pick(990)));
                else if (c == "eta_a") w.push_back(valueWord(0.1 * (1 + pick(99))));
                else if (c == "date") w.push_back("2024-05-0" + std::to_string(1 + pick(9)));
                else if (c == "time") w.push_back("12:0" + std::to_string(pick(10)) + ":05");
                else w.push_back(valueWord(double(r + 1)));
            }
            const int k = pick(1000);
            if (k < 15) {  // one or two words more, at any place
                const std::vector<std::string> extra = extraWords();
                w.insert(w.begin() + static_cast<long>(pick(w.size() + 1)), extra.begin(), extra.end());
            } else if (k < 25) {  // one word fewer
                w.erase(w.begin() + static_cast<long>(pick(w.size())));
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
    size_t rows = 0, tables = 0, differing = 0, failures = 0;
    while (rows < 10000) {
        std::string header;
        std::vector<std::string> body;
        size_t count = 0;
        const std::string text = gen.table(25, header, body, count);
        rows += count;
        ++tables;
        const Reading plain = readTable(header, body, nullptr);
        const Reading expected = readTable(header, body, &allow);
        const Reading program = programReading(text);
        if (plain != expected) ++differing;
        if (program != expected && ++failures <= 5) ADD_FAILURE() << "table " << tables << ":\n" << text;
    }
    EXPECT_EQ(failures, 0u);
    // The generator reaches the words the reader reads more, in a fair share of its tables.
    EXPECT_GT(differing, tables / 10);
}

}  // namespace vestable_property
}  // namespace quor
