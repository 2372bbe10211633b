/*
 * Keeps the contour levels of a pseudo-section in a structlev: their values, line and fill colours
 * and line visibility. ReadLevelFile parses an LVL2 level file or a colour list into a scratch
 * set, and moves it into the caller's set only once every line has passed; LoadLevelFile then
 * spreads the colours evenly over the set's gradient palettes. WriteLevelFile does the reverse,
 * writing each colour as one quoted "R.. G.. B.." word that ColorFromName reads back by its
 * digits. AutomaticLevels spaces levels between two bounds and rounds them to short steps.
 * LevelLabels gives each level the fewest decimals that keep its label near its value and unlike
 * its neighbours' labels.
 */
#include "ui/section/levelset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {

// The colour names a level file may use, matched without regard to case by ColorFromName; the
// table is built once, on the first call.
const std::vector<scr>& NamedColors() {
    static const std::vector<scr> table = {
    {"Black", 0, 0, 0},
    {"90% Black", 25, 25, 25},
    {"80% Black", 51, 51, 51},
    {"70% Black", 77, 77, 77},
    {"60% Black", 102, 102, 102},
    {"50% Black", 128, 128, 128},
    {"40% Black", 153, 153, 153},
    {"30% Black", 179, 179, 179},
    {"20% Black", 204, 204, 204},
    {"10% Black", 230, 230, 230},
    {"White", 255, 255, 255},
    {"Blue", 0, 0, 255},
    {"Cyan", 0, 255, 255},
    {"Green", 0, 255, 0},
    {"Yellow", 255, 255, 0},
    {"Red", 255, 0, 0},
    {"Magenta", 255, 0, 255},
    {"Purple", 153, 0, 204},
    {"Orange", 255, 102, 0},
    {"Pink", 255, 153, 204},
    {"Dark Brown", 102, 51, 51},
    {"Powder Blue", 204, 204, 255},
    {"Pastel Blue", 153, 153, 255},
    {"Baby Blue", 102, 153, 255},
    {"Electric Blue", 102, 102, 255},
    {"Twilight Blue", 102, 102, 204},
    {"Navy Blue", 0, 51, 153},
    {"Deep Navy Blue", 0, 0, 102},
    {"Desert Blue", 51, 102, 153},
    {"Sky Blue", 0, 204, 255},
    {"Ice Blue", 153, 255, 255},
    {"Light BlueGreen", 153, 204, 204},
    {"Ocean Green", 102, 153, 153},
    {"Moss Green", 51, 102, 102},
    {"Dark Green", 0, 51, 51},
    {"Forest Green", 0, 102, 51},
    {"Grass Green", 0, 153, 51},
    {"Kentucky Green", 51, 153, 102},
    {"Light Green", 51, 204, 102},
    {"Spring Green", 51, 204, 51},
    {"Turquoise", 102, 255, 204},
    {"Sea Green", 51, 204, 153},
    {"Faded Green", 153, 204, 153},
    {"Ghost Green", 204, 255, 204},
    {"Mint Green", 153, 255, 153},
    {"Army Green", 102, 153, 102},
    {"Avocado Green", 102, 153, 51},
    {"Martian Green", 153, 204, 51},
    {"Dull Green", 153, 204, 102},
    {"Chartreuse", 153, 255, 0},
    {"Moon Green", 204, 255, 102},
    {"Murky Green", 51, 51, 0},
    {"Olive Drab", 102, 102, 51},
    {"Khaki", 153, 153, 102},
    {"Olive", 153, 153, 51},
    {"Banana Yellow", 204, 204, 51},
    {"Light Yellow", 255, 255, 102},
    {"Chalk", 255, 255, 153},
    {"Pale Yellow", 255, 255, 204},
    {"Brown", 153, 102, 51},
    {"Red Brown", 204, 102, 51},
    {"Gold", 204, 153, 51},
    {"Autumn Orange", 255, 102, 51},
    {"Light Orange", 255, 153, 51},
    {"Peach", 255, 153, 102},
    {"Deep Yellow", 255, 204, 0},
    {"Sand", 255, 204, 153},
    {"Walnut", 102, 51, 0},
    {"Ruby Red", 153, 0, 0},
    {"Brick Red", 204, 51, 0},
    {"Tropical Pink", 255, 102, 102},
    {"Soft Pink", 255, 153, 153},
    {"Faded Pink", 255, 204, 204},
    {"Crimson", 153, 51, 102},
    {"Regal Red", 204, 51, 102},
    {"Deep Rose", 204, 51, 153},
    {"Neon Red", 255, 0, 102},
    {"Deep Pink", 255, 102, 153},
    {"Hot Pink", 255, 51, 153},
    {"Dusty Rose", 204, 102, 153},
    {"Plum", 102, 0, 102},
    {"Deep Violet", 153, 0, 153},
    {"Light Violet", 255, 153, 255},
    {"Violet", 204, 102, 204},
    {"Dusty Plum", 153, 102, 153},
    {"Pale Purple", 204, 153, 204},
    {"Majestic Purple", 153, 51, 204},
    {"Neon Purple", 204, 51, 255},
    {"Light Purple", 204, 102, 255},
    {"Twilight Violet", 153, 102, 204},
    {"Easter Purple", 204, 153, 255},
    {"Deep Purple", 51, 0, 102},
    {"Grape", 102, 51, 153},
    {"Blue Violet", 153, 102, 255},
    {"Blue Purple", 153, 0, 255},
    {"Deep River", 102, 0, 204},
    {"Deep Azure", 102, 51, 255},
    {"Storm Blue", 51, 0, 153},
    {"Deep Blue", 51, 0, 204},
    };
    return table;
}

// Quotes become spaces and spaces inside quotes become underscores, so a quoted phrase reaches
// ParseStringList with no space inside: 1 0 "R0 G0 B0" becomes 1 0  R0_G0_B0 before the split.
// Afterwards every underscore in the words turns back into a space, including one that was already
// in the text.
void SplitQuoted(std::string_view text, arofstrM& words) {
    std::string s(text);
    bool inside = false;
    for (char& ch : s) {
        if (ch == '"') {
            inside = !inside;
            ch = ' ';
        } else if (inside && ch == ' ') {
            ch = '_';
        }
    }
    words = ParseStringList(s);
    for (std::string& w : words) std::replace(w.begin(), w.end(), '_', ' ');
}

// Every character but 0-9 becomes a space, signs and decimal points included, so "R12 G-3 B4.5"
// leaves the digit runs 12, 3, 4 and 5.
void KeepDigits(std::string& text) {
    for (char& ch : text)
        if (ch < '0' || ch > '9') ch = ' ';
}

// A name from NamedColors is tried first. Otherwise the digits of the text are read as integers,
// and the first three, each 0 to 255, give red, green and blue: "R0 G128 B255" gives 0, 128, 255,
// and any further parts are ignored. On failure color is left as it was.
bool ColorFromName(std::string_view text, int32_t& color) {
    const std::string lower = LowerAscii(text);
    for (const scr& c : NamedColors()) {
        if (LowerAscii(c.name) == lower) {
            color = RgbColor(c.red, c.green, c.blue);
            return true;
        }
    }
    std::string digits(text);
    KeepDigits(digits);
    const arofintM parts = ParseIntList(digits);
    if (parts.size() < 3) return false;
    for (int i = 0; i < 3; ++i)
        if (parts[static_cast<size_t>(i)] < 0 || parts[static_cast<size_t>(i)] > 255) return false;
    color = RgbColor(parts[0], parts[1], parts[2]);
    return true;
}

// Returns -1 when the text is neither a known name nor three parts from 0 to 255.
int32_t ColorFromName(std::string_view text) {
    int32_t c = -1;
    return ColorFromName(text, c) ? c : -1;
}

namespace {

// Gives the palette a copy of the colours, with stops spread evenly from 0 to 100: five colours
// get 0, 25, 50, 75 and 100, and a single colour gets the one stop 0. A null palette or an empty
// list leaves the palette as it was.
void spreadOnPalette(const arofintM& colors, TGradPalette* palette) {
    if (!palette || colors.empty()) return;
    palette->colors = colors;
    const size_t n = colors.size();
    palette->stops.assign(n, 0.0);
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i)
        palette->stops[i] = static_cast<double>(static_cast<long double>(i) * 100.0L / static_cast<long double>(n - 1));
}

// 10^p in extended precision, exact for the powers the levels meet.
long double powerOfTen(int p) {
    long double r = 1.0L;
    // Multiplies |p| times and takes the reciprocal for negative p; RoundLevelsToSteps passes no
    // exponent beyond 4000, which bounds the loop.
    for (int i = 0; i < std::abs(p); ++i) r *= 10.0L;
    return p < 0 ? 1.0L / r : r;
}

}  // namespace

// Either palette pointer may be null; that palette is then skipped.
void SyncPalettes(structlev& set) {
    spreadOnPalette(set.fillColors, set.fillPalette);
    spreadOnPalette(set.lineColors, set.linePalette);
}

// Rounds each nonzero level to a power of ten no larger than both its own size and its step to the
// next level; the last level uses its step from the one before. Steps come from a copy of the
// original values, so rounding one level never changes its neighbour's step. Example: 123.7 then
// 173.7 give a step of 50, so the power is 10 and the levels become 120 and 170.
void RoundLevelsToSteps(arofdoubleM& levels) {
    const size_t n = levels.size();
    if (n >= 2) {
        const arofdoubleM c = levels;
        for (size_t i = 0; i < n; ++i) {
            if (levels[i] == 0.0) continue;
            const long double d = (i + 1 < n) ? static_cast<long double>(c[i + 1]) - c[i]
                                              : static_cast<long double>(c[i]) - c[i - 1];
            if (!(d > 0.0L)) continue;  // equal or descending neighbours give no step
            const long double e = std::floor(std::min(std::log10(std::fabs(static_cast<long double>(c[i]))), std::log10(d)));
            // A non-finite exponent, as from an infinite level, or one beyond 4000 leaves the
            // level as it is.
            if (!std::isfinite(e) || std::fabs(e) > 4000.0L) continue;
            const long double step = powerOfTen(static_cast<int>(e));
            // nearbyint follows the current rounding mode, which rounds halves to even by default,
            // so 2.5 on a step of 1 becomes 2.
            const long double r = std::nearbyint(static_cast<long double>(levels[i]) / step) * step;
            if (std::isfinite(r)) levels[i] = static_cast<double>(r);
        }
    }
    // Uses the rounded values: a middle level whose neighbours lie on opposite sides of zero is
    // set to exactly 0, so -5, 0.3, 5 becomes -5, 0, 5.
    for (size_t i = 1; i + 1 < n; ++i)
        if (levels[i - 1] < 0.0 && levels[i + 1] > 0.0) levels[i] = 0.0;
}

// Returns the number of decimals that reach the leading digit of the smaller of |level| and gap:
// level 0.25 with gap 0.05 gives 10^-2, so 2 decimals. A gap that is not positive and finite is
// ignored. Zero, a non-finite level, or a leading digit at 1 or above gives 0; the count is capped
// at 20.
int LevelLabelMinimumDecimals(double level, double gap) {
    if (level == 0 || !std::isfinite(level)) return 0;
    double e = std::log10(std::fabs(level));
    if (gap > 0 && std::isfinite(gap)) e = std::min(e, std::log10(gap));
    // A gap of 1.003 - 1.002 falls just short of 0.001 in binary: it still counts as 0.001.
    const double b = std::floor(e + 1e-9);
    if (!(b < 0)) return 0;
    return static_cast<int>(std::min(-b, 20.0));
}

std::string LevelLabelText(double level, int decimals) {
    if (!std::isfinite(level)) return FloatToTextDigits(0, true, level);
    char buf[400];
    // Decimals are clamped to 0..60; the 400-character buffer holds the largest double in fixed
    // form, about 309 integer digits, plus 60 decimals.
    const auto res = std::to_chars(buf, buf + sizeof buf, level, std::chars_format::fixed, std::clamp(decimals, 0, 60));
    if (res.ec != std::errc()) return FloatToTextDigits(0, true, level);
    std::string s(buf, res.ptr);
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0.0"
    return s;
}

// Labels keep the input order; values is the sorted set of distinct finite levels, used to find
// each level's nearest neighbours by value.
std::vector<std::string> LevelLabels(const arofdoubleM& levels) {
    const size_t n = levels.size();
    std::vector<std::string> labels(n);
    arofdoubleM values;
    for (double v : levels)
        if (std::isfinite(v)) values.push_back(v);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    constexpr int kMostForPrecision = 4;
    constexpr int kMostDecimals = 60;
    for (size_t k = 0; k < n; ++k) {
        const double level = levels[k];
        if (!std::isfinite(level)) {
            labels[k] = LevelLabelText(level, 0);
            continue;
        }
        double gap = std::numeric_limits<double>::quiet_NaN();
        // The gap is to the previous level in input order, or, for the first level, to the second.
        // With a single level it stays NaN, and only the level's size sets the decimals.
        if (k >= 1) gap = level - levels[k - 1];
        else if (n >= 2) gap = levels[1] - levels[0];
        int d = LevelLabelMinimumDecimals(level, gap);
        // The nearest other values: rounding keeps the order, so a label that differs from
        // these two differs from every other level's at the same decimals.
        const auto at = std::lower_bound(values.begin(), values.end(), level);
        const bool hasBelow = at != values.begin();
        // at points at the level itself, since every finite level is in values, so the neighbour
        // above is the entry after it.
        const bool hasAbove = at != values.end() && at + 1 != values.end();
        const double below = hasBelow ? *(at - 1) : 0.0, above = hasAbove ? *(at + 1) : 0.0;
        auto distinct = [&](const std::string& text, int decimals) {
            return (!hasBelow || LevelLabelText(below, decimals) != text) &&
                   (!hasAbove || LevelLabelText(above, decimals) != text);
        };
        // close: the label read back lies within 1% of the level, so a level of 0 must read back
        // as exactly 0.
        auto close = [&](const std::string& text) {
            double shown = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), shown);
            return r.ec == std::errc() && std::fabs(shown - level) <= 0.01 * std::fabs(level);
        };
        std::string text = LevelLabelText(level, d);
        const int most = std::max(d, kMostForPrecision);
        while (d < most && !(close(text) && distinct(text, d))) text = LevelLabelText(level, ++d);
        while (d < kMostDecimals && !distinct(text, d)) text = LevelLabelText(level, ++d);
        if (!distinct(text, d)) {
            // Levels apart by less than fixed decimals show: the shortest exact form.
            char buf[64];
            const auto r = std::to_chars(buf, buf + sizeof buf, level);
            text.assign(buf, r.ptr);
        }
        labels[k] = text;
    }
    return labels;
}

// Fills levels.size() values from min to max inclusive, evenly in value or, when logarithmic, in
// logarithm, then rounds them with RoundLevelsToSteps. On any refusal levels is unchanged and
// false is returned. Example: three logarithmic levels from 1 to 100 come out near 1, 10 and 100,
// and steps of 1, 10 and 10 round them to exactly those values.
bool AutomaticLevels(arofdoubleM& levels, double min, double max, bool logarithmic) {
    if (levels.size() < 2 || IsMissing(min) || IsMissing(max) || !std::isfinite(min) || !std::isfinite(max)) return false;
    // A logarithmic range needs a positive minimum to take its log.
    if (min >= max || (logarithmic && min <= 0.0)) return false;
    const size_t n = levels.size() - 1;
    arofdoubleM out(levels.size());
    for (size_t i = 0; i <= n; ++i) {
        const long double li = static_cast<long double>(i);
        if (logarithmic) {
            const long double a = std::log(static_cast<long double>(min)), b = std::log(static_cast<long double>(max));
            out[i] = static_cast<double>(std::exp(a + li * (b - a) / static_cast<long double>(n)));
        } else {
            out[i] = static_cast<double>(static_cast<long double>(min) +
                                         (static_cast<long double>(max) - min) * li / static_cast<long double>(n));
        }
    }
    RoundLevelsToSteps(out);
    levels = std::move(out);
    return true;
}

namespace {

// The colour becomes one quoted word, such as "R255 G0 B0", which SplitQuoted keeps whole when the
// file is read back.
std::string quotedColor(int32_t c) {
    return "\"R" + std::to_string(RedOf(c)) + " G" + std::to_string(GreenOf(c)) + " B" + std::to_string(BlueOf(c)) + "\"";
}

}  // namespace

// Writes the first count entries of each list; a count below 1 writes only the two header lines.
// Every list must hold at least count entries. The whole text is built before WriteFileAtomic is
// called, so a short list or a negative colour leaves the file unwritten.
bool WriteLevelFile(const std::string& path, int count, const arofdoubleM& levels, const arofintM& lineColors,
                    const arofboolM& lineVisible, const arofintM& fillColors, std::string& error) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (levels.size() < n || lineColors.size() < n || lineVisible.size() < n || fillColors.size() < n) {
        error = "The level set is incomplete: nothing was written";
        return false;
    }
    std::string text = "LVL2\r\n'Level Flags LColor LStyle LWidth FFGColor FBGColor FPattern FMode\r\n";
    for (size_t i = 0; i < n; ++i) {
        if (lineColors[i] < 0 || fillColors[i] < 0) {
            error = "Level " + std::to_string(i + 1) + " has a colour that is not an RGB value: nothing was written";
            return false;
        }
        text += FloatToText23(levels[i]) + ' ';
        // The Flags column is 1 on the first level and 0 on the rest; readLvl2 requires it to be
        // an integer but does not use it.
        text += i == 0 ? "1 " : "0 ";
        text += quotedColor(lineColors[i]) + ' ';
        text += lineVisible[i] ? "\"Solid\"" : "\"Invisible\"";
        text += " 0 ";
        text += quotedColor(fillColors[i]);
        text += " \"Black\" \"Solid\" 1 1 1\r\n";
    }
    if (!WriteFileAtomic(path, text)) {
        error = "Cannot write the file " + path;
        return false;
    }
    return true;
}

bool SaveLevelSet(const structlev& set, const std::string& fileName, std::string& written, std::string& error) {
    // The name gets the .lvl extension, and written reports the name used even when writing fails.
    written = ChangeFileExt(fileName, ".lvl");
    return WriteLevelFile(written, set.count, set.levels, set.lineColors, set.lineVisible, set.fillColors, error);
}

namespace {

std::string lowerExtension(const std::string& fileName) {
    // Only a dot after the last '/' starts the extension, which is returned with its dot and
    // lowercased; with no such dot the result is empty.
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return LowerAscii(fileName.substr(dot));
}

// Accepts an optional sign and 1 to 18 digits. Eighteen digits stay below the int64 limit, so
// stoll cannot throw on overflow.
bool isInteger(const std::string& word, int64_t& value) {
    size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    if (i >= word.size() || word.size() - i > 18) return false;
    for (size_t j = i; j < word.size(); ++j)
        if (word[j] < '0' || word[j] > '9') return false;
    value = std::stoll(word);
    return true;
}

// Index of the last word containing key, or fallback when no word does. With the header
// WriteLevelFile writes, "fgcolor" is found only in "ffgcolor", word 5.
int lastColumnContaining(const arofstrM& words, std::string_view key, int fallback) {
    int col = fallback;
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i].find(key) != std::string::npos) col = static_cast<int>(i);
    return col;
}

bool readLvl2(const std::vector<std::string>& lines, const std::string& fileName, structlev& scratch, std::string& error) {
    const arofstrM head = lines.size() > 1 ? ParseStringList(LowerAscii(lines[1])) : arofstrM{};
    const int lineCol = lastColumnContaining(head, "lcolor", 2);
    const int fillCol = lastColumnContaining(head, "fgcolor", 5);
    const int styleCol = lastColumnContaining(head, "lstyle", 3);
    // A row needs words up to the later of the line and fill colour columns: 6 words with the
    // default places.
    const size_t need = static_cast<size_t>(std::max({1, lineCol, fillCol})) + 1;
    for (size_t li = 2; li < lines.size(); ++li) {
        arofstrM words;
        SplitQuoted(lines[li], words);
        if (words.empty()) continue;  // a blank line
        // Messages number lines from 1.
        const std::string where = "Error in level file " + fileName + ", line " + std::to_string(li + 1) + ": ";
        if (words.size() < need) {
            error = where + "too few values";
            return false;
        }
        int64_t flags = 0;
        if (!isInteger(words[1], flags)) {
            error = where + "the Flags value is not an integer";
            return false;
        }
        int32_t lineColor = 0, fillColor = 0;
        if (!ColorFromName(words[static_cast<size_t>(lineCol)], lineColor) ||
            !ColorFromName(words[static_cast<size_t>(fillCol)], fillColor)) {
            error = where + "a colour is neither a colour name nor three parts from 0 to 255";
            return false;
        }
        // The style column may be missing; only the word Invisible, in any case, hides the line.
        const bool visible =
            !(static_cast<size_t>(styleCol) < words.size() && LowerAscii(words[static_cast<size_t>(styleCol)]) == "invisible");
        scratch.levels.push_back(TextToFloatChecked(words[0], false, 0.0, 0.0));
        scratch.lineVisible.push_back(visible);
        scratch.lineColors.push_back(lineColor);
        scratch.fillColors.push_back(fillColor);
    }
    return true;
}

// Each line with at least four numbers gives a level and its fill colour's red, green and blue.
// Lines with fewer numbers, such as a header or a blank line, are skipped. Every line gets line
// colour 0 and stays visible.
bool readClr(const std::vector<std::string>& lines, const std::string& fileName, structlev& scratch, std::string& error) {
    for (size_t li = 0; li < lines.size(); ++li) {
        const arofdoubleM v = ParseDoubleList(lines[li]);
        if (v.size() < 4) continue;
        int parts[3];
        for (int k = 0; k < 3; ++k) {
            // Parts are rounded to the nearest integer; a NaN fails the range test as well.
            const double p = std::nearbyint(v[static_cast<size_t>(k) + 1]);
            if (!(p >= 0.0 && p <= 255.0)) {
                error = "Error in colour list " + fileName + ", line " + std::to_string(li + 1) +
                        ": a colour part lies outside 0 to 255";
                return false;
            }
            parts[k] = static_cast<int>(p);
        }
        scratch.levels.push_back(v[0]);
        scratch.fillColors.push_back(RgbColor(parts[0], parts[1], parts[2]));
        scratch.lineColors.push_back(0);
        scratch.lineVisible.push_back(true);
    }
    return true;
}

}  // namespace

// An extension containing "lvl" picks the level file reader, and otherwise one containing "clr"
// picks the colour list reader. The set is changed only when the whole file reads and gives at
// least one level.
bool ReadLevelFile(const std::string& fileName, structlev& set, std::string& error) {
    const std::string ext = lowerExtension(fileName);
    const bool lvl = ext.find("lvl") != std::string::npos;
    const bool clr = !lvl && ext.find("clr") != std::string::npos;
    if (!lvl && !clr) {
        error = "Not a level file (.lvl) or colour list (.clr): " + fileName;
        return false;
    }
    std::vector<std::string> lines;
    if (!ReadTextFileLines(fileName, lines)) {
        error = "Cannot read the file " + fileName;
        return false;
    }
    structlev scratch;
    if (!(lvl ? readLvl2(lines, fileName, scratch, error) : readClr(lines, fileName, scratch, error))) return false;
    if (scratch.levels.empty()) {
        error = "The file " + fileName + " holds no levels";
        return false;
    }
    // The last fill colour is repeated, so fillColors holds count + 1 entries while the other
    // lists hold count.
    scratch.fillColors.push_back(scratch.fillColors.back());
    set.count = static_cast<int>(scratch.levels.size());
    set.levels = std::move(scratch.levels);
    set.fillColors = std::move(scratch.fillColors);
    set.lineColors = std::move(scratch.lineColors);
    set.lineVisible = std::move(scratch.lineVisible);
    return true;
}

bool LoadLevelFile(const std::string& fileName, structlev& set, std::string& error) {
    if (!ReadLevelFile(fileName, set, error)) return false;
    // Palettes are synced only after a successful read; they receive all count + 1 fill colours.
    SyncPalettes(set);
    return true;
}

}  // namespace quor
