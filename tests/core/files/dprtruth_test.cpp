// ".dpr" files written from known positions and elevations and dressed as spreadsheets, loggers
// and field notebooks write them, read by the program and by the format's plain reading (a line
// holding at least as many numbers as stations is their row, station k the k-th number; else the
// first number of each line). Judged by the truth: wherever the plain reading gives a station its
// true position or elevation, the program gives it too, and where the program reads otherwise than
// the plain reading it never gives a station a value that belongs to another station.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/files/foreign_readers.h"
#include "core/numerics/numtext.h"

namespace quor {
namespace {
namespace dpr_truth {

class Dice {
public:
    explicit Dice(uint32_t seed) : rng_(seed) {}
    int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    const std::string& pick(const std::vector<std::string>& list) {
        return list[static_cast<size_t>(below(static_cast<int>(list.size())))];
    }

private:
    std::mt19937 rng_;
};

// A section's true values: one per station, NaN where the station has none.
using Values = arofdoubleM;

// The plain reading of a ".dpr" file, written here on its own: per station the value and whether
// the file gave it.
struct PlainSection {
    arofdoubleM values;
    std::vector<char> read;
};
void plainReading(const arofstrM& lines, size_t count, PlainSection& positions, PlainSection& elevations) {
    size_t at = 0;
    auto next = [&]() { return at < lines.size() ? lines[at++] : std::string(); };
    auto section = [&](PlainSection& s, double factor) {
        const arofdoubleM first = ParseDoubleList(next());
        if (first.size() >= count) {
            for (size_t k = 0; k < count; ++k) s.values[k] = first[k] * factor, s.read[k] = 1;
            return;
        }
        for (size_t k = 0; k < count; ++k) {
            if (k > 0 && at >= lines.size()) break;
            const arofdoubleM line = k == 0 ? first : ParseDoubleList(next());
            if (!line.empty()) s.values[k] = line[0], s.read[k] = 1;
        }
    };
    positions = {arofdoubleM(count, 0.0), std::vector<char>(count, 0)};
    elevations = positions;
    const arofdoubleM mode = ParseDoubleList(next());
    if (!mode.empty() && RoundToInt(mode[0]) == -1) section(positions, 1.0);
    next();
    const arofdoubleM elevationMode = ParseDoubleList(next());
    if (elevationMode.empty() || RoundToInt(elevationMode[0]) != 1) return;
    section(elevations, elevationMode.size() >= 2 ? elevationMode[1] : 1.0);
}

// The word kinds a file is dressed with.
enum Kind {
    Plain, GluedUnit, UnitApart, UnitSeparator, Commas, WordBetween, TagBetween, LabelBetween, VesBetween,
    LeadingLabel, TrailingNote, StandIn, ErrorWord, EmptyField, PlainWordLabel, NumberedLine, KindCount
};
const char* const kKindNames[] = {"plain", "glued unit", "unit apart", "unit and separator", "commas",
                                  "word between", "tag between", "label between", "VES tag between",
                                  "leading label", "trailing note", "stand-in", "spreadsheet error",
                                  "empty field", "plain-word label", "numbered line"};

class Writer {
public:
    explicit Writer(Dice& d) : d_(d) {}
    std::vector<int> used = std::vector<int>(KindCount, 0);

    std::string missingWord() {
        if (d_.chance(30)) {
            ++used[ErrorWord];
            return d_.pick({"#DIV/0!", "#REF!", "#NUM!", "#NAME?", "#NULL!", "#N/A", "#VALUE!"});
        }
        ++used[StandIn];
        return d_.pick({"*", "(-)", "M", "n.d.", "--", "??", "n/a"});
    }

    // A row of every station.
    std::string row(const Values& v) {
        const int style = d_.below(9);
        const std::string word = d_.pick({"ft", "metres", "m.", "m"});
        const std::string unit = d_.pick({"m", "m asl"});
        std::string out;
        if (d_.chance(25)) {
            ++used[LeadingLabel];
            out += d_.pick({"x ", "pos ", "z ", "Elev: ", "positions: "});
        }
        for (size_t k = 0; k < v.size(); ++k) {
            const bool missing = IsMissing(v[k]);
            const std::string n = missing ? std::string() : FloatToShortText(v[k]);
            const std::string tagNumber = std::to_string(k + 1);
            std::string item;
            switch (style) {
                case 0: item = missing ? missingWord() : n, ++used[Plain]; break;
                case 1: item = missing ? missingWord() : n + "m", ++used[GluedUnit]; break;
                case 2: item = missing ? missingWord() : n + " " + unit, ++used[UnitApart]; break;
                case 3:
                    // Separators after a unit or a number; an empty field for a missing value.
                    if (missing && d_.chance(80)) item = ",", ++used[EmptyField];
                    else item = (missing ? missingWord() : n + (d_.chance(50) ? " m" : "")) + ",";
                    ++used[UnitSeparator];
                    if (k + 1 == v.size() && item.size() > 1) item.pop_back();
                    break;
                case 4:
                    if (missing && d_.chance(80)) item = ",", ++used[EmptyField];
                    else item = (missing ? missingWord() : n) + ",";
                    ++used[Commas];
                    if (k + 1 == v.size() && item.size() > 1) item.pop_back();
                    break;
                case 5: item = missing ? missingWord() : n + " " + word, ++used[WordBetween]; break;
                case 6: item = "PK" + tagNumber + " " + (missing ? missingWord() : n), ++used[TagBetween]; break;
                case 7: item = "PK" + tagNumber + ": " + (missing ? missingWord() : n), ++used[LabelBetween]; break;
                default: item = "VES" + tagNumber + " " + (missing ? missingWord() : n), ++used[VesBetween]; break;
            }
            out += item + " ";
        }
        if (d_.chance(25)) {
            ++used[TrailingNote];
            out += d_.pick({"m asl", "ok", "(retry) 2", "# note 7", "west end"});
        }
        return out;
    }

    // One value per line.
    std::vector<std::string> perLine(const Values& v) {
        const int style = d_.below(6);
        const std::string sign = d_.pick({"#", "No. ", "\xE2\x84\x96 ", "PK ", "PK"});
        std::vector<std::string> out;
        for (size_t k = 0; k < v.size(); ++k) {
            const bool missing = IsMissing(v[k]);
            const std::string n = missing ? missingWord() : FloatToShortText(v[k]);
            std::string line;
            switch (style) {
                case 0: line = n, ++used[Plain]; break;
                case 1:
                    line = d_.pick({"Station A ", "North end ", "Top of hill ", "Middle ", "South end "}) + n;
                    ++used[PlainWordLabel];
                    break;
                case 2: line = sign + std::to_string(k + 1) + " " + n, ++used[NumberedLine]; break;
                case 3: line = d_.pick({"PK", "VES"}) + std::to_string(k + 1) + (d_.chance(50) ? ": " : " ") + n, ++used[TagBetween]; break;
                case 4: line = n + (missing ? "" : d_.pick({" m", "m", " ft", " m asl"})), ++used[UnitApart]; break;
                default: line = n + (missing ? "" : d_.pick({" west end", " (retry) 2", " # note 7", " Baltic"})), ++used[TrailingNote]; break;
            }
            out.push_back(line);
        }
        return out;
    }

private:
    Dice& d_;
};

TEST(PositionFileTruth, ProgramGivesEveryTrueValueThePlainReadingGivesAndNoneOfAnotherStation) {
    Dice d(177);
    Writer w(d);
    int files = 0, programBetter = 0, plainRight = 0;
    constexpr int kFiles = 4000;
    for (int file = 0; file < kFiles; ++file) {
        const size_t count = 1 + static_cast<size_t>(d.below(5));
        // Distinct true values, none a small whole number that a tag or a mode line writes.
        const double base = std::vector<double>{0, 100, 1250, -50, 37.5}[static_cast<size_t>(d.below(5))];
        const double step = std::vector<double>{25, 12.5, 10, 50}[static_cast<size_t>(d.below(4))];
        Values positions(count), elevations(count);
        for (size_t k = 0; k < count; ++k) {
            positions[k] = d.chance(12) ? NoValueMarker : base + step * static_cast<double>(k);
            elevations[k] = d.chance(12) ? NoValueMarker : 300.0 + 10.0 * static_cast<double>(k) + d.below(10) / 10.0;
        }
        arofstrM lines{d.chance(80) ? "-1" : "-1 positions"};
        auto section = [&](const Values& v) {
            if (d.chance(50)) lines.push_back(w.row(v));
            else for (const std::string& l : w.perLine(v)) lines.push_back(l);
        };
        section(positions);
        lines.push_back(d.pick({"ignored", "elevations", ""}));
        lines.push_back(d.chance(50) ? "1" : "1 1");
        section(elevations);

        PlainSection plainP, plainE;
        plainReading(lines, count, plainP, plainE);
        arofdoubleM p(count), e(count, 0.0);
        for (size_t k = 0; k < count; ++k) p[k] = static_cast<double>(k + 1);
        ApplyPositionFile(lines, p, e);

        std::string text;
        for (const std::string& l : lines) text += "\n  " + l;
        // Every true value of the file: a value the program gives a station that is another's.
        auto othersValue = [&](double v, const Values& own, size_t k) {
            for (size_t j = 0; j < count; ++j) {
                if (j != k && !IsMissing(own[j]) && v == own[j]) return true;
                if (&own != &positions && !IsMissing(positions[j]) && v == positions[j]) return true;
                if (&own != &elevations && !IsMissing(elevations[j]) && v == elevations[j]) return true;
            }
            return false;
        };
        bool better = false;
        auto check = [&](const char* what, const arofdoubleM& program, const Values& truth, const PlainSection& plain,
                         bool positionsStart) {
            for (size_t k = 0; k < count; ++k) {
                const bool plainTrue = plain.read[k] && !IsMissing(truth[k]) && plain.values[k] == truth[k];
                plainRight += plainTrue;
                const bool programTrue = !IsMissing(truth[k]) && program[k] == truth[k];
                if (plainTrue)
                    EXPECT_TRUE(programTrue) << what << " of station " << k + 1 << ": " << program[k] << " where the plain reading gives the true "
                                             << truth[k] << text;
                better = better || (programTrue && !plainTrue);
                const bool asPlain = plain.read[k] ? program[k] == plain.values[k] : false;
                const double start = positionsStart ? static_cast<double>(k + 1) : 0.0;
                if (!asPlain && !IsMissing(program[k]) && program[k] != start && !programTrue)
                    EXPECT_FALSE(othersValue(program[k], truth, k))
                        << what << " of station " << k + 1 << ": " << program[k] << " is another station's value" << text;
            }
        };
        check("position", p, positions, plainP, true);
        check("elevation", e, elevations, plainE, false);
        programBetter += better;
        ++files;
        if (::testing::Test::HasFailure()) return;
    }
    // The program reads more than the plain reading in many files, and every word kind was written often.
    EXPECT_EQ(files, kFiles);
    EXPECT_GT(programBetter, kFiles / 4);
    EXPECT_GT(plainRight, kFiles);
    for (int k = 0; k < KindCount; ++k) EXPECT_GT(w.used[static_cast<size_t>(k)], 200) << kKindNames[k];
}

}  // namespace dpr_truth
}  // namespace
}  // namespace quor
