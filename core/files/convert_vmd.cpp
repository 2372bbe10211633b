// Converter of ".vmd" frequency soundings (vertical magnetic dipole, ratio Hz/Hr) into the
// native text form with the array code 100.
#include <algorithm>
#include <string>

#include "core/numerics/emratio.h"
#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The row of ratios of a block: its first word names hz/hr, not a weight row and not one of
// the numbered rows hz/hr2 .. hz/hr5.
bool isRatioRow(const arofstrM& words) {
    if (words.empty()) return false;
    const std::string& w = words[0];
    if (!contains(w, "hz/hr")) return false;
    for (const char* t : {"_w", "2", "3", "4", "5"})
        if (contains(w, t)) return false;
    return true;
}

// A refused file: the reason, after the open routine's "Error in data file: ".
TextConversion refuse(TextConversion& out, const std::string& why) {
    out.ok = false;
    out.refusal = "Error in data file: " + why;
    return out;
}

}  // namespace

TextConversion ConvertVmdToNative(const arofstrM& lines) {
    TextConversion out;
    TextLineCursor in(lines);
    const arofdoubleM first = ParseDoubleList(in.next());
    // The ratios of a station go to the distances by their order: a distance that is not a
    // number places nothing, and left out it would move every later ratio to the distance
    // before its own. Such a file is refused.
    const arofdoubleM distances = ParseValueList(in.next());
    const arofdoubleM third = ParseDoubleList(in.next());
    if (first.empty()) return refuse(out, "line 1 holds no number (the height of source and receivers).");
    if (third.empty()) return refuse(out, "line 3 holds no number (the frequency).");
    if (const auto bad = std::find_if(distances.begin(), distances.end(), [](double d) { return IsMissing(d); });
        bad != distances.end())
        return refuse(out, "item " + std::to_string(bad - distances.begin() + 1) +
                               " of the distances on line 2 is not a number.");
    const double h = first[0];
    const double f = third[0];

    std::string& t = out.text;
    t += DoubleArrayToText({f, 100.0, h}, "", 0, true) + '\n';
    t += DoubleArrayToText(distances, "", 3, true) + '\n';
    while (!in.atEnd()) {
        const std::string line = in.next();
        if (!contains(line, "{")) continue;
        t += "{\n";
        const std::string name = in.next();
        t += name + '\n';
        t += in.next() + '\n';  // position line
        bool written = false;
        while (!in.atEnd()) {
            const size_t rowLine = in.position() + 1;
            const std::string row = LowerAscii(in.next());
            if (contains(row, "}")) break;
            if (written) continue;
            const arofstrM words = ParseStringList(row);
            if (!isRatioRow(words)) continue;
            // The ratios after the row's name, each at its distance, the first as many as there
            // are distances (an explicit label or unit takes no place; a word that may be a label
            // keeps its place unless a ratio would otherwise fall past the last distance). A ratio
            // past the last distance is one more than the file places: the file is refused.
            CountedRowOptions options;
            options.skip = 1;
            const CountedRow read = ReadCountedRow(row, distances.size(), options);
            if (read.numberPastCount) {  // more ratios than distances
                return refuse(out, "the ratio row of station " + ShownStationName(name) + " (line " + std::to_string(rowLine) +
                                       ") holds a ratio past the " + std::to_string(distances.size()) +
                                       (distances.size() == 1 ? " distance" : " distances") + " of line 2.");
            }
            arofdoubleM values = read.values;
            for (size_t i = 0; i < values.size(); ++i) values[i] = HzHrRatioToResistivity(values[i], distances[i], f);
            t += DoubleArrayToText(values, "ro_a ", 2, true) + '\n';
            written = true;
        }
        // Every block is closed, also one without a ratio row or one cut off by the end of the file.
        t += "}\n";
    }
    out.ok = true;
    return out;
}

}  // namespace quor
