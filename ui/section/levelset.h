// A level set: contour levels with the colour and visibility of each isoline and the colours of
// the bands between them; the named colours of level files; the automatic levels; and the level
// files: Surfer "LVL2" (".lvl", written and read) and ".clr" colour lists (read). Nothing here
// needs a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/numerics/arrays.h"
#include "ui/palette/gradpalette.h"

namespace quor {

struct structlev {
    int count = 0;             // number of levels
    arofdoubleM levels;        // ascending
    arofintM fillColors;       // count + 1 band colours: below the first level .. above the last
    arofintM lineColors;       // one isoline colour per level
    arofboolM lineVisible;     // one flag per level
    TGradPalette* linePalette = nullptr;  // the view's "ipal" (not owned)
    TGradPalette* fillPalette = nullptr;  // the view's "pal" (not owned)
};

// One entry of the named colour table.
struct scr {
    const char* name;
    uint8_t red, green, blue;
};
// The 99 named colours of level files, in table order.
const std::vector<scr>& NamedColors();

// Words of a level file line: blanks inside double quotes stay inside one word, underscores
// outside quotes become blanks ("R255 G0 B0" in quotes is one word, Deep_Blue reads Deep Blue).
void SplitQuoted(std::string_view text, arofstrM& words);
// Every character that is not a decimal digit becomes a blank.
void KeepDigits(std::string& text);
// A colour word: a name of the table in any case, else its first three numbers as red, green and
// blue (R255 G128 B0). False when neither gives a colour with parts 0..255.
bool ColorFromName(std::string_view text, int32_t& color);
// The same as a TColor; -1 when the word gives no colour.
int32_t ColorFromName(std::string_view text);

// The band and line palettes take the band and line colours as key colours, evenly spread.
void SyncPalettes(structlev& set);

// Rounds every non-zero level to the decimal order of its spacing to the next level (the last
// one to the previous), halves to even, then sets to 0 each inner level whose neighbours lie on
// both sides of zero (upward, over the values already changed). Shared by the automatic levels
// and the section views.
void RoundLevelsToSteps(arofdoubleM& levels);

// ---- colour bar labels (both sections, on screen and in pictures) ----
// The least decimals of a level's label: from the smaller of the level and its gap to the
// neighbouring level (both as decimal orders); a gap that is not positive and finite leaves the
// level alone to decide; 0 for a level of 0; at most 20. An order a rounding error short of a
// power of ten counts as that power.
int LevelLabelMinimumDecimals(double level, double gap);
// The fixed-point text of a level with the given decimals ("-0.0" is written "0.0"); a value
// that is not finite in the significant form.
std::string LevelLabelText(double level, int decimals);
// The labels of a bar's levels, in the order given. Each level takes at least the minimum
// decimals (its gap the one to the level before it, the first level's the one to the second),
// and more, up to 4 in all, until its text shows it within 1 % and differs from the texts, at
// the same decimals, of the nearest other level values below and above it. Two labels are
// equal only for equal levels: where 4 decimals cannot tell two levels apart, as many as it
// takes are used.
std::vector<std::string> LevelLabels(const arofdoubleM& levels);

// The "Automatic" computation: levels.size() levels from min to max, evenly or logarithmically
// spaced, then RoundLevelsToSteps. False, with the levels unchanged, when min >= max, either limit
// is missing, the logarithmic scale has min <= 0, or there are fewer than two levels.
bool AutomaticLevels(arofdoubleM& levels, double min, double max, bool logarithmic);

// Writes an "LVL2" file under path as given (CR LF, atomically) from count levels and their
// colours and flags; the band colour above the last level is not written. False with a message
// when a colour is negative, an array is shorter than count, or the file cannot be written.
bool WriteLevelFile(const std::string& path, int count, const arofdoubleM& levels, const arofintM& lineColors,
                    const arofboolM& lineVisible, const arofintM& fillColors, std::string& error);
// The level set's "LVL2" file; the extension is forced to ".lvl" (the name in written).
bool SaveLevelSet(const structlev& set, const std::string& fileName, std::string& written, std::string& error);

// Reads an "LVL2" (extension containing "lvl") or ".clr" (containing "clr") file into a scratch
// set that replaces set's levels, colours, flags and count only on success. A line with too few
// words, an unknown colour word, a colour part above 255 or a Flags word that is not an integer
// fails the read with a message; so does a file without level lines (the set is kept).
// Isoline visibility is taken from the line style ("Invisible" hides).
bool ReadLevelFile(const std::string& fileName, structlev& set, std::string& error);
// ReadLevelFile, then SyncPalettes on success.
bool LoadLevelFile(const std::string& fileName, structlev& set, std::string& error);

}  // namespace quor
