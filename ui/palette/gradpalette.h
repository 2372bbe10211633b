// The colour scale of the program's views: a short list of key colours, each at a stop in percent
// of the scale, from which colour lists of any length are derived by linear interpolation of the
// red, green and blue parts. Colours are TColor integers ($00BBGGRR: red in the low byte); a
// QColor is made only when painting. Also the one-line text form kept in the settings file and
// the ".csf" colour scale file. Nothing here needs a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/looks/chartlook.h"
#include "core/numerics/arrays.h"

namespace quor {

// Index of the selected and of the dragged key colour of the palette dialog (shared by every
// instance of it); SortStops keeps both on their key colours.
extern int selectedStop;  // 0 at start and at every showing of the dialog
extern int draggedStop;   // -1 when none

class TGradPalette {
public:
    arofintM colors;     // key colours
    arofdoubleM stops;   // one stop per key colour, percent of the scale, ascending
    arofintM table;      // 251 derived colours (UpdateColorTable) or an owner's own table

    // The six default key colours with even stops; the table is left as it is.
    void SetDefault();
    // Makes the stops as many as the key colours and ascending; otherwise spreads them evenly.
    void RepairStops();
    // Sorts key colours by their stops; selectedStop and draggedStop follow their key colours.
    void SortStops();
    // table := the 251 colours of the key colours spread evenly (the stops are not used).
    void UpdateColorTable();
    // RepairStops, then count + 1 colours placed at the stops.
    void GetColors(int count, arofintM& result);
    arofintM GetColors(int count) {
        arofintM r;
        GetColors(count, r);
        return r;
    }
    // The colour at a position in percent (0 where no pair of stops encloses it).
    int32_t ColorAt(double position) const;
    // dest's key colours and stops become copies of these; dest's table is kept.
    void AssignTo(TGradPalette& dest) const;
    // "n c1 .. cn s1 .. sn"; FromText also takes the older form of four key colours alone. A
    // text that is neither (a wrong count) leaves the palette as it is and answers false.
    // Colours and stops are read as ReadCsfFile reads them: a stop beyond 0..100 is taken at
    // its end, a number that is no colour value as the plain RGB the scale draws for it.
    std::string ToText() const;
    bool FromText(std::string_view text);
};

// count + 1 colours: with at least count + 1 key colours the first ones unchanged, otherwise
// each pair of key colours interpolated over the entries between their stops (entries outside
// the first and last stop stay black).
void InterpolateColorsAtStops(int count, const arofintM& colors, const arofdoubleM& stops, arofintM& result);

// Presets of the palette dialog, in list order ("Rainbow" .. "Standart").
struct PalettePreset {
    const char* caption;
    std::vector<int32_t> colors;
};
const std::vector<PalettePreset>& PalettePresets();
// The preset's key colours with even stops.
void ApplyPalettePreset(TGradPalette& palette, int index);

// The parts of a TColor (RgbColor(r, g, b) = r + 256 g + 65536 b is core's).
inline int RedOf(int32_t c) { return c & 0xFF; }
inline int GreenOf(int32_t c) { return (c >> 8) & 0xFF; }
inline int BlueOf(int32_t c) { return (c >> 16) & 0xFF; }

// fileName with its extension (after the last '.' of the file part) replaced by ext (".csf"),
// or ext appended when it has none.
std::string ChangeFileExt(const std::string& fileName, const std::string& ext);

// ".csf" colour scale file: "n", then per key colour the TColor, a blank and the stop in the
// 23-character form; CR LF. The name's extension is forced to ".csf" (returned in written).
// Written atomically; false with a message when it cannot be written.
bool WriteCsfFile(const TGradPalette& palette, const std::string& fileName, std::string& written, std::string& error);
// Reads a ".csf" file into palette only when the whole file is sound: a positive integer count
// first, then that many lines with at least two numbers. Otherwise the palette stays as it was
// and error holds the message. Colours and stops are read as FromText reads them, so that the
// palette comes back the same from the settings.
bool ReadCsfFile(const std::string& fileName, TGradPalette& palette, std::string& error);

}  // namespace quor
