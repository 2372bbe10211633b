// ".dat" and ".dtg" files judged by what they mean. Each file is written from known stations (names,
// values of each kind per spacing, some missing; positions 1, 2, ... as no position file gives
// others), then dressed as spreadsheets, loggers and field notebooks write them: numbers spelt
// otherwise, units after numbers, separators and comma lists with empty fields, labels before the
// values, tags before a row, notes and comments, caption lines, spreadsheet error words and other
// stand-ins anywhere. The plain reading (whole lines split at blanks and tabs, each word a number
// or no value in its place, the first n; written here from the format's steps, not calling the
// reader) is run beside the program and both are compared with the truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/files/nativefile.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {
namespace {

constexpr double X = NoValueMarker;

bool same(double a, double b) { return a == b || (IsMissing(a) && IsMissing(b)); }

// The ways a row is dressed; each row holds some of them.
enum Dress : int {
    Spelling,             // a number the plain syntax cannot read ("120m", "1 200", "120;")
    Unit,                 // a unit after a number ("120 Ohm.m", "5 %")
    Separator,            // a lone separator after a value ("100 , 110")
    Label,                // a label before the values ("rho:", "(Ohm.m)")
    LeadingTag,           // a tag before the row ("VES 3", "PK3", "#5")
    Note,                 // a note after the block's values ("ok", "(retry) 2", "see p. 12")
    CommentMark,          // a comment after a value, or a comment line inside the block ("# note 7")
    ErrorWord,            // a spreadsheet error word for a missing value ("#DIV/0!", "#N/A", a lone "#")
    DashStandIn,          // "(-)" for a missing value, also first or last
    StarStandIn,          // "*", "-", "n.d.", "—" for a missing value, also first or last
    CommaAfterStandIn,    // a comma list with a stand-in field ("*, 110, 120")
    EmptyField,           // a comma list with an empty field ("100, , 120")
    EmptyLastField,       // a comma list whose last field is empty ("100, 110, ")
    TagBeforeStandInEnd,  // a tag before a row ending in stand-ins ("VES 3 300 310 * *")
    UnitSeparatorEmpty,   // a unit with its own separator before an empty field ("100 m, , 120 m")
    kDresses
};
const char* const kDressNames[] = {"spelling", "unit", "separator", "label", "leading tag", "note", "comment mark",
                                   "error word", "(-)", "*", "comma after a stand-in", "empty field",
                                   "empty last field", "tag before stand-ins at the end", "unit separator empty field"};

bool commaStyle(const std::array<bool, kDresses>& d) {
    return d[CommaAfterStandIn] || d[EmptyField] || d[EmptyLastField] || d[UnitSeparatorEmpty];
}

// A station as the file means it.
struct TruthStation {
    std::string name;
    arofdoubleM rho, eta;  // per spacing (n of each), missing where the file holds no value
};
struct TruthFile {
    bool dtg = false, ip = false;
    arofdoubleM spacings;
    std::vector<TruthStation> stations;
    std::vector<size_t> nameLines;  // 1-based
    std::string text;
};

class FileWriter {
public:
    explicit FileWriter(uint32_t seed) : rng_(seed) {}
    int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T>
    T pick(std::initializer_list<T> list) { return *(list.begin() + below(static_cast<int>(list.size()))); }

    std::array<int, kDresses> rowsOf{};  // rows that hold each dress
    int captions = 0;

    TruthFile file(bool dtg) {
        TruthFile f;
        f.dtg = dtg;
        used_.clear();
        f.ip = chance(70);
        const size_t n = 3 + static_cast<size_t>(below(5));
        for (size_t i = 0; i < n; ++i) f.spacings.push_back(static_cast<double>(1 << i) * pick({1.0, 1.5, 2.5}));
        const size_t count = 3 + static_cast<size_t>(below(4));
        std::vector<std::string> lines;
        if (dtg) {
            lines = {"IPI2WIN data", "comment", std::to_string(count) + (f.ip ? " 1 " : " 0 ") + std::to_string(n) + " 0 0 s", "",
                     "1"};
        } else {
            lines = {"survey", "by hand", std::to_string(count) + (f.ip ? " 1 " : " 0 ") + std::to_string(n) + " s"};
            if (chance(25)) {
                ++captions;
                lines.push_back(pick({"AB/2, m", "AB/2 spacings of the"}));
                if (lines.back() == "AB/2 spacings of the") lines.push_back("sounding, m");
            }
        }
        for (const std::string& l : spacingLines(f.spacings)) lines.push_back(l);
        for (size_t k = 0; k < count; ++k) {
            TruthStation s;
            const int style = below(4);
            s.name = style == 0 ? "P" + std::to_string(k + 1)
                     : style == 1 ? "VES " + std::to_string(k + 1)
                     : style == 2 ? std::to_string(100 + k)
                                  : "Station " + std::to_string(k + 1) + " north";
            if (!dtg && chance(15)) lines.push_back("");
            lines.push_back(s.name);
            f.nameLines.push_back(lines.size());
            // Most stations measured at every spacing, some at the first ones only.
            const size_t c = chance(80) ? n : std::max<size_t>(1, n - 1 - static_cast<size_t>(below(2)));
            lines.push_back(dtg ? "0 " + std::to_string(c) : f.ip ? std::to_string(c) + " " + std::to_string(c) : std::to_string(c));
            s.rho.assign(n, X);
            s.eta.assign(n, X);
            blockLines(c, false, s.rho, lines);
            if (f.ip) blockLines(c, true, s.eta, lines);
            f.stations.push_back(std::move(s));
        }
        for (const std::string& l : lines) f.text += l + '\n';
        return f;
    }

private:
    std::string value(double v) { return FloatToShortText(v); }

    // A number as the plain syntax reads it, or (spelling) as it does not.
    std::string numberWord(double v, bool spelling, bool comma) {
        if (spelling) {
            const bool whole = v == std::floor(v);
            for (;;) {
                switch (below(5)) {
                    case 0: return value(v) + "m";
                    case 1: return value(v) + "Ohm.m";
                    case 2:
                        if (comma) continue;
                        return value(v) + ";";
                    case 3:
                        if (!whole || v < 1000) continue;
                        return std::to_string(static_cast<int>(v) / 1000) + "\xC2\xA0" + value(std::fmod(v, 1000.0) + 1000).substr(1);
                    default: return value(v) + "%";
                }
            }
        }
        const int r = below(10);
        if (r == 0) return "+" + value(v);
        if (r == 1 && v == std::floor(v)) return value(v) + ".0";
        if (r == 2 && !comma && v != std::floor(v)) {
            std::string s = value(v);
            std::replace(s.begin(), s.end(), '.', ',');
            return s;
        }
        return value(v);
    }

    std::string standIn(const std::array<bool, kDresses>& d) {
        std::vector<std::string> options;
        if (d[ErrorWord])
            for (const char* w : {"#DIV/0!", "#REF!", "#NUM!", "#NAME?", "#NULL!", "#N/A", "#VALUE!"}) options.push_back(w);
        if (d[DashStandIn] && (options.empty() || chance(50))) return "(-)";
        if (d[StarStandIn] || options.empty())
            for (const char* w : {"*", "*", "-", "n.d.", "\xE2\x80\x94"}) options.push_back(w);
        return options[static_cast<size_t>(below(static_cast<int>(options.size())))];
    }

    // The spacings: every value present, their row dressed with spellings, units, labels and separators.
    std::vector<std::string> spacingLines(const arofdoubleM& spacings) {
        std::string line;
        if (chance(15)) line = pick({"AB/2:", "(m)", "AB/2, m:"});
        for (double v : spacings) {
            if (!line.empty()) line += ' ';
            line += numberWord(v, chance(10), false);
            if (chance(8)) line += pick({" m", " , "});
        }
        return {line};
    }

    // A value block of c values over one to three lines; the truth's values go to `truth`.
    void blockLines(size_t c, bool eta, arofdoubleM& truth, std::vector<std::string>& lines) {
        const size_t lineCount = std::min<size_t>(c, chance(60) ? 1 : chance(75) ? 2 : 3);
        size_t from = 0;
        for (size_t l = 0; l < lineCount; ++l) {
            const bool last = l + 1 == lineCount;
            const size_t to = last ? c : from + std::max<size_t>(1, (c - from) / (lineCount - l));
            std::array<bool, kDresses> d{}, used{};
            // A comma list or a row split at blanks, each with its own dresses; any others beside.
            const bool comma = chance(55);
            for (const Dress k : {CommaAfterStandIn, EmptyField, EmptyLastField, UnitSeparatorEmpty}) d[k] = comma && chance(70);
            d[Separator] = !comma && chance(75);
            for (const Dress k : {Label, LeadingTag, CommentMark, StarStandIn, TagBeforeStandInEnd}) d[k] = chance(k == StarStandIn ? 35 : 25);
            for (const Dress k : {Spelling, Unit, ErrorWord, DashStandIn}) d[k] = chance(k == Spelling ? 65 : 45);
            d[Note] = last && chance(50);
            if (d[UnitSeparatorEmpty]) d[EmptyField] = d[Unit] = true;
            if (to - from < 2) d[EmptyLastField] = false;  // a line of one empty field holds nothing
            lines.push_back(row(truth, from, to, eta, d, last, used));
            if (d[CommentMark] && !last && !used[CommentMark]) {
                lines.push_back(pick({"# checked", "// rep 2", "# note 7"}));
                used[CommentMark] = true;
            }
            for (int k = 0; k < kDresses; ++k) rowsOf[static_cast<size_t>(k)] += used[static_cast<size_t>(k)];
            from = to;
        }
    }

    // One line of a block: the values from..to of the truth, generated here to suit the dresses;
    // `used`: the dresses the line holds.
    std::string row(arofdoubleM& truth, size_t from, size_t to, bool eta, const std::array<bool, kDresses>& d, bool lastLine,
                    std::array<bool, kDresses>& used) {
        const size_t count = to - from;
        std::vector<char> missing(count, 0);
        for (size_t i = 0; i < count; ++i) missing[i] = chance(12);
        const size_t forced = static_cast<size_t>(below(static_cast<int>(count)));  // a value dressed for sure
        if (d[ErrorWord] || d[DashStandIn] || d[StarStandIn] || d[CommaAfterStandIn] || d[EmptyField]) missing[forced] = 1;
        if (d[DashStandIn] || d[StarStandIn]) missing[chance(50) ? 0 : count - 1] = 1;
        if (d[EmptyLastField] || d[TagBeforeStandInEnd]) {
            missing[count - 1] = 1;
            if (count > 2 && chance(50)) missing[count - 2] = 1;
        }
        const bool comma = commaStyle(d);
        std::vector<std::string> fields;
        for (size_t i = 0; i < count; ++i) {
            double v = X;
            // Every value of a file its own, so that no reading gives one at another's place by chance.
            while (!missing[i] && (IsMissing(v) || !used_.insert(v).second))
                v = eta ? 0.25 * (1 + below(400)) : static_cast<double>(5 + below(3000)) + (chance(20) ? 0.5 : 0.0);
            truth[from + i] = v;
            std::string f;
            if (IsMissing(v)) {
                // In a comma list a missing value is an empty field or a stand-in.
                const bool standInHere = d[CommaAfterStandIn] && i == forced && !(d[EmptyField] && chance(50));
                const bool empty = comma && !standInHere &&
                                   ((d[EmptyField] && (i == forced || chance(50))) || (d[EmptyLastField] && i + 1 == count));
                if (empty) {
                    used[i + 1 == count && d[EmptyLastField] ? EmptyLastField : EmptyField] = true;
                    if (d[UnitSeparatorEmpty]) used[UnitSeparatorEmpty] = true;
                } else {
                    f = standIn(d);
                    // A lone "#" between values (first in a row it would be a sign before a number).
                    if (d[ErrorWord] && !comma && i > 0 && i + 1 < count && !missing[i + 1] && chance(15)) f = "#";
                    used[f == "(-)" ? DashStandIn : f[0] == '#' ? ErrorWord : StarStandIn] = true;
                    if (comma) used[CommaAfterStandIn] = true;
                }
            } else {
                const bool spelling = d[Spelling] && (i == forced || chance(30));
                f = numberWord(v, spelling, comma);
                used[Spelling] = used[Spelling] || spelling;
                if (d[Unit] && (i == forced || chance(50))) {
                    f += " " + std::string(pick({"Ohm.m", "m", "%", "mrad", "(Ohm.m)"}));
                    used[Unit] = true;
                }
            }
            fields.push_back(f);
        }
        const bool onlyEmptyFields = std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
        std::string text;
        if (d[LeadingTag] || d[TagBeforeStandInEnd]) {
            text += pick({"VES 3 ", "PK3 ", "#5 ", "\xE2\x84\x96" "5 ", "No. 4 ", "PK 2 "});
            used[LeadingTag] = true;
            used[TagBeforeStandInEnd] = IsMissing(truth[to - 1]);
        }
        if (d[Label]) {
            text += eta ? pick({"eta: ", "eta, %: ", "(%) ", "ip: "}) : pick({"rho: ", "ro_a: ", "(Ohm.m) ", "AB/2: "});
            used[Label] = true;
        }
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) text += comma ? ", " : (chance(10) ? "\t" : " ");
            text += fields[i];
            // A lone separator after a word that ends in one would be an empty field.
            const bool ownSeparator = !fields[i].empty() && (fields[i].back() == ',' || fields[i].back() == ';');
            if (!comma && d[Separator] && !ownSeparator && i + 1 < count && (i == 0 || chance(50))) {
                text += pick({" ,", " ;"});
                used[Separator] = true;
            }
        }
        // A line of empty fields only, with or without a tag or label before them, would write a
        // missing value as nothing at all: stand-ins instead.
        if (onlyEmptyFields) {
            text = "*";
            for (size_t i = 1; i < count; ++i) text += " *";
            used = {};
        }
        if (d[Note] && lastLine) {
            text += pick({" ok", " (retry) 2", " see p. 12", " note: 2", " [rep] 2", " # repeated 2 times"});
            used[Note] = true;
        }
        if (d[CommentMark] && (lastLine || chance(60))) {
            text += pick({" # note 7", " // checked 2", " # repeated 2 times"});
            used[CommentMark] = true;
        }
        return text;
    }

    std::mt19937 rng_;
    std::set<double> used_;  // the values of the file written so far
};

// A station as a reading gives it: the line of its name, its values and its position.
struct ReadStation {
    size_t line = 0;
    std::string name;
    arofdoubleM rho, eta;
    double position = X;
    bool kept = false;  // the native reader keeps it: 3 values of a kind
};

bool keeps(const arofdoubleM& values, size_t m) {
    size_t present = 0;
    for (size_t i = 0; i < values.size() && i < m; ++i) present += !IsMissing(values[i]);
    return present >= MinStationValues;
}

// The plain reading of a block: whole lines split at blanks and tabs until they hold n words (at
// least one line), each word a number or no value in its place, the first n; exact: n values,
// those past the end 0.
arofdoubleM plainBlock(const arofstrM& lines, size_t& at, size_t n, bool exact) {
    arofdoubleM values;
    size_t words = 0;
    bool first = true;
    while ((first || words < n) && at < lines.size()) {
        first = false;
        for (const std::string& w : ParseStringList(lines[at++])) {
            ++words;
            if (values.size() < n) values.push_back(TextToFloatChecked(w, false, 0.0, 0.0));
        }
    }
    if (exact) values.resize(n, 0.0);
    return values;
}

// The plain reading of a ".dat" or ".dtg" file: its spacings and stations.
std::vector<ReadStation> plainReading(const arofstrM& lines, bool dtg, arofdoubleM& spacings) {
    size_t at = 0;
    auto next = [&]() { return at < lines.size() ? lines[at++] : std::string(); };
    next(), next();
    const arofdoubleM counts = ParseDoubleList(next());
    const size_t declared = static_cast<size_t>(counts[0]), n = static_cast<size_t>(counts[2]);
    const bool ip = RoundToInt(counts[1]) == 1;
    if (dtg) next(), plainBlock(lines, at, 1, false);  // no MN change, one MN length
    spacings = plainBlock(lines, at, n, false);
    const size_t m = spacings.size();
    // The native reader reads no station where a spacing is no number.
    const bool spacingsRead = std::none_of(spacings.begin(), spacings.end(), [](double v) { return IsMissing(v); });
    std::vector<ReadStation> out;
    while (out.size() < declared) {
        if (!dtg)
            while (at < lines.size() && ParseStringList(lines[at]).empty()) ++at;
        if (at >= lines.size()) break;
        ReadStation s;
        s.name = next();
        s.line = at;
        s.position = static_cast<double>(out.size() + 1);
        size_t c = 0, ce = 0;
        if (dtg) {
            const arofdoubleM cl = ParseDoubleList(next());
            if (cl.size() < 2 || cl[1] < 1 || cl[1] > static_cast<double>(n)) break;
            c = ce = static_cast<size_t>(cl[1]);
        } else {
            const arofintM cl = ParseIntList(next());
            c = cl.empty() || cl[0] < 0 ? 0 : static_cast<size_t>(cl[0]);
            ce = cl.size() >= 2 && cl[1] > 0 ? static_cast<size_t>(cl[1]) : 0;
            if (ip && cl.size() < 2) ce = static_cast<size_t>(-1);
        }
        s.rho = plainBlock(lines, at, c, dtg);
        if (ip && ce != static_cast<size_t>(-1)) s.eta = plainBlock(lines, at, ce, dtg);
        s.rho.resize(std::min(s.rho.size(), m));
        s.eta.resize(std::min(s.eta.size(), m));
        s.kept = spacingsRead && (keeps(s.rho, m) || keeps(s.eta, m));
        out.push_back(std::move(s));
    }
    return out;
}

// The stations of the program's native text, each with its name line from the conversion.
std::vector<ReadStation> programReading(const std::string& text, const std::vector<ConvertedStation>& converted,
                                        arofdoubleM& spacings, size_t spacingRow) {
    const arofstrM lines = SplitTextLines(text);
    auto values = [](const std::string& line) {
        arofdoubleM v;
        const arofstrM words = ParseStringList(line);
        for (size_t i = 1; i < words.size(); ++i) v.push_back(TextToFloatChecked(words[i], false, 0.0, 0.0));
        return v;
    };
    spacings = ParseValueList(lines.at(spacingRow));
    std::vector<ReadStation> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "{") continue;
        ReadStation s;
        s.name = lines.at(i + 1);
        s.position = ParseValueList(lines.at(i + 2)).at(0);
        for (i += 3; lines.at(i) != "}"; ++i) {
            if (lines[i].find("eta_a") != std::string::npos) s.eta = values(lines[i]);
            else if (lines[i].find("ro_a") != std::string::npos) s.rho = values(lines[i]);
        }
        s.line = converted.at(out.size()).line;
        s.kept = keeps(s.rho, spacings.size()) || keeps(s.eta, spacings.size());
        out.push_back(std::move(s));
    }
    return out;
}

const ReadStation* atLine(const std::vector<ReadStation>& stations, size_t line) {
    for (const ReadStation& s : stations)
        if (s.line == line && s.kept) return &s;
    return nullptr;
}

double placeOf(const arofdoubleM& values, size_t i) { return i < values.size() ? values[i] : X; }

// Asserted: no file the plain reading reads is refused; every spacing the plain reading gives right
// and every station it keeps (at its name line, with its name) the program gives; the program gives
// the truth at places the plain reading misses. Counted, printed and held to a bound: the places
// (values, positions) where the plain reading gives the truth and the program does not, and the
// stations the truth holds that are neither read nor named; the second is 0. The first is not 0:
// where two lines of a block end with a separator after a value and only one of them closes an
// empty field, the count cannot tell which; where the plain reading keeps a station whose block
// takes in the next station's name and counts lines, the floor keeps a station there too. Both
// places are ones the truth leaves empty and the plain reading fills with nothing.


TEST(TruthReading, DatAndDtgFilesHoldWhatThePlainReadingGivesJudgedByTheTruth) {
    FileWriter writer(177);
    size_t places = 0, plainTrue = 0, programTrue = 0, programOnly = 0, stationsNotRead = 0;
    size_t wrongPlaces = 0, notNamed = 0;
    for (const bool dtg : {false, true}) {
        for (int file = 0; file < 2000; ++file) {
            const TruthFile truth = writer.file(dtg);
            const arofstrM lines = SplitTextLines(truth.text);
            arofdoubleM plainSpacings, programSpacings;
            const std::vector<ReadStation> plain = plainReading(lines, dtg, plainSpacings);
            std::vector<ConvertedStation> converted;
            std::string text, message;
            bool ok = false;
            size_t declared = 0;
            std::string stopped;
            if (dtg) {
                const DtgConversion c = ConvertDtgToNative(lines, nullptr);
                ok = c.ok, text = c.text, converted = c.stations, declared = c.stationsDeclared, stopped = c.stopped;
                message = c.refusal;
            } else {
                const DatConversion c = ConvertDatToNative(lines, nullptr);
                ok = c.ok, text = c.text, converted = c.stations, declared = c.stationsDeclared;
                message = c.refusal;
            }
            SCOPED_TRACE(truth.text);
            const bool plainReads = std::any_of(plain.begin(), plain.end(), [](const ReadStation& s) { return s.kept; });
            // An allowance never refuses a file that the plain reading reads.
            if (plainReads) {
                ASSERT_TRUE(ok);
            }
            std::vector<ReadStation> program;
            if (ok) program = programReading(text, converted, programSpacings, 1);
            size_t kept = 0;
            for (const ReadStation& s : program) kept += s.kept;
            if (ok) message = StationsNotReadText(declared, converted, kept, stopped);

            const size_t n = truth.spacings.size();
            // A file the plain reading refuses gives no place to judge the program by.
            for (size_t i = 0; plainReads && i < n; ++i) {
                const bool plainGives = same(placeOf(plainSpacings, i), truth.spacings[i]);
                if (plainGives) {
                    EXPECT_TRUE(same(placeOf(programSpacings, i), truth.spacings[i])) << "spacing " << i + 1;
                }
            }
            for (size_t k = 0; k < truth.stations.size(); ++k) {
                const TruthStation& t = truth.stations[k];
                const ReadStation* p = atLine(plain, truth.nameLines[k]);
                const ReadStation* q = atLine(program, truth.nameLines[k]);
                const bool holds = keeps(t.rho, n) || keeps(t.eta, n);
                if (holds && !q) {
                    ++stationsNotRead;
                    notNamed += message.empty();
                }
                if (p) {
                    EXPECT_TRUE(q) << "station " << t.name << " read plainly, not by the program";
                }
                if (!p || !q) continue;
                EXPECT_EQ(q->name, t.name);
                wrongPlaces += p->position == static_cast<double>(k + 1) && q->position != p->position;
                for (const bool eta : {false, true}) {
                    if (eta && !truth.ip) continue;
                    const arofdoubleM& tv = eta ? t.eta : t.rho;
                    for (size_t i = 0; i < n; ++i) {
                        ++places;
                        const double pv = placeOf(eta ? p->eta : p->rho, i), qv = placeOf(eta ? q->eta : q->rho, i);
                        const bool plainGives = same(pv, tv[i]), programGives = same(qv, tv[i]);
                        plainTrue += plainGives;
                        programTrue += programGives;
                        programOnly += programGives && !plainGives;
                        wrongPlaces += plainGives && !programGives;
                    }
                }
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
    for (int k = 0; k < kDresses; ++k) EXPECT_GE(writer.rowsOf[static_cast<size_t>(k)], 10000) << kDressNames[k];
    EXPECT_GE(writer.captions, 400);
    // The allowances are worth something: places the plain reading misses and the program gives.
    EXPECT_GT(programOnly, 0u);
    std::cout << places << " places: the plain reading gives the truth at " << plainTrue << ", the program at " << programTrue
              << " (" << programOnly << " that the plain reading misses, " << wrongPlaces
              << " where the plain reading gives it and the program does not); " << stationsNotRead
              << " stations the truth holds not read, " << notNamed << " of them not named\n";
    for (int k = 0; k < kDresses; ++k) std::cout << kDressNames[k] << ": " << writer.rowsOf[static_cast<size_t>(k)] << " rows\n";
    EXPECT_LE(wrongPlaces, 2u);
    EXPECT_EQ(notNamed, 0u);
}

}  // namespace
}  // namespace quor
