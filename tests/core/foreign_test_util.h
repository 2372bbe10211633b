// Helpers of the foreign reader tests: lines from a literal and the rows of converted text.
#pragma once

#include <string>
#include <vector>

#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "core/files/textfile.h"

namespace quor::test {

inline arofstrM Lines(const std::string& text) { return SplitTextLines(text); }

// The values of the first line of text whose first word equals key (compared lower-cased),
// each read as a number ("*" gives the marker). Empty when there is no such line.
inline arofdoubleM RowValues(const std::string& text, const std::string& key) {
    for (const std::string& line : SplitTextLines(text)) {
        const arofstrM w = ParseStringList(line);
        if (w.empty() || LowerAscii(w[0]) != key) continue;
        arofdoubleM v;
        for (size_t i = 1; i < w.size(); ++i) v.push_back(TextToFloatChecked(w[i], false, 0, 0));
        return v;
    }
    return {};
}

// Every line of text whose first word equals key.
inline std::vector<arofdoubleM> AllRowValues(const std::string& text, const std::string& key) {
    std::vector<arofdoubleM> rows;
    for (const std::string& line : SplitTextLines(text)) {
        const arofstrM w = ParseStringList(line);
        if (w.empty() || LowerAscii(w[0]) != key) continue;
        arofdoubleM v;
        for (size_t i = 1; i < w.size(); ++i) v.push_back(TextToFloatChecked(w[i], false, 0, 0));
        rows.push_back(v);
    }
    return rows;
}

}  // namespace quor::test
