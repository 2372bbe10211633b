/*
 * Keeps the colour scale used by the views: key colours at percent stops, and colour lists derived
 * from them. Colours and stops come in through FromText or ReadCsfFile, which pass each value
 * through readKeyColor and readStop. GetColors repairs the stops and then interpolates count + 1
 * entries with InterpolateColorsAtStops, while UpdateColorTable spreads the key colours evenly and
 * ignores the stops. SortStops is the only code here that rewrites the globals selectedStop and
 * draggedStop, which the palette dialog shares.
 */
#include "ui/palette/gradpalette.h"

#include <algorithm>
#include <cmath>

#include "core/files/textfile.h"
#include "core/looks/fonttext.h"
#include "core/numerics/numtext.h"

namespace quor {

int selectedStop = 0;
int draggedStop = -1;

namespace {

const std::vector<int32_t> kDefaultColors = {0x501900, 16733989 /* $FF5725 */, 0x00B900, 0x00FFFF, 0x4848FF, 0xFF00FF};

// Entry index of a stop for a list of count + 1 colours: Floor(count * stop / 100) with the
// extended intermediates of the original arithmetic; stops outside 0..100 are clamped.
int64_t stopEntry(int count, double stop) {
    // The arithmetic runs in long double before the floor. For example, count 250 at stop 33.3
    // gives 83.25, which becomes entry 83, and stop 100 gives entry 250, so the entry never lies
    // past count.
    const long double s = std::clamp<long double>(stop, 0.0L, 100.0L);
    return static_cast<int64_t>(std::floor(static_cast<long double>(count) * s / 100.0L));
}

// Blends the red, green and blue bytes (shifts 0, 8, 16) linearly and drops the byte above blue.
// nearbyint rounds halves to even, so 0 to 255 at step 1 of span 2 gives 127.5, which becomes 128.
// span must not be zero; the caller handles that case itself.
int32_t channelBlend(int64_t step, int64_t span, int32_t c1, int32_t c2) {
    int32_t color = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int64_t a = (c1 >> shift) & 0xFF;
        const int64_t b = (c2 >> shift) & 0xFF;
        const long double v = static_cast<long double>(step * (b - a)) / static_cast<long double>(span) + a;
        color |= static_cast<int32_t>(std::nearbyint(v)) << shift;
    }
    return color;
}

// A key colour read from a file or a settings text: a colour value stays as it is; any other
// number becomes the plain RGB that the colour scale draws for it (a system colour resolved,
// the bytes above blue dropped), so that the palette reads back the same from the settings.
int32_t readKeyColor(double v) {
    const int32_t c = RoundToInt(v);
    return IsValidColor(c) ? c : (ColorToRgb(c) & 0xFFFFFF);
}

// A stop read from a file or a settings text: within the scale, 0 to 100 percent (the colour
// list takes a stop beyond an end at that end).
double readStop(double v) { return std::clamp(v, 0.0, 100.0); }

}  // namespace

void TGradPalette::SetDefault() {
    colors = kDefaultColors;
    RepairStops();
}

// Stops are kept when their count matches and they never decrease (equal neighbours count as
// ordered). Otherwise they are spread evenly: six colours give 0, 20, 40, 60, 80, 100. With no
// colours the stops end up empty.
void TGradPalette::RepairStops() {
    const size_t n = colors.size();
    bool ordered = true;
    for (size_t i = 0; i + 1 < stops.size(); ++i)
        if (stops[i] > stops[i + 1]) ordered = false;
    if (stops.size() == n && ordered) return;
    stops.assign(n, 0.0);
    if (n < 2) return;  // one key colour sits at 0; nothing to spread
    for (size_t j = 0; j < n; ++j)
        stops[j] = static_cast<double>(static_cast<long double>(j) / static_cast<long double>(n - 1) * 100.0L);
}

// The bubble sort swaps a colour whenever it swaps a stop, so each pair stays together. It swaps
// only on strictly greater, so equal stops keep their order. The selected and dragged indices are
// then found again by the value of their stop. When two stops share that value, the index lands on
// the first of them.
void TGradPalette::SortStops() {
    const int n = static_cast<int>(std::min(colors.size(), stops.size()));
    const bool haveSelected = selectedStop >= 0 && selectedStop < n;
    const bool haveDragged = draggedStop >= 0 && draggedStop < n;
    const double selectedValue = haveSelected ? stops[static_cast<size_t>(selectedStop)] : 0.0;
    const double draggedValue = haveDragged ? stops[static_cast<size_t>(draggedStop)] : 0.0;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (stops[static_cast<size_t>(i)] > stops[static_cast<size_t>(i) + 1]) {
                std::swap(stops[static_cast<size_t>(i)], stops[static_cast<size_t>(i) + 1]);
                std::swap(colors[static_cast<size_t>(i)], colors[static_cast<size_t>(i) + 1]);
                swapped = true;
            }
        }
    }
    auto find = [&](double v, int& index) {
        for (int i = 0; i < n; ++i)
            if (stops[static_cast<size_t>(i)] == v) {
                index = i;
                return;
            }
    };
    if (haveSelected) find(selectedValue, selectedStop);
    if (haveDragged) find(draggedValue, draggedStop);
}

void TGradPalette::UpdateColorTable() {
    InterpolateColors(250, colors, static_cast<int>(colors.size()) - 1, table);
}

// Not const, because RepairStops may rewrite the stops before they are used.
void TGradPalette::GetColors(int count, arofintM& result) {
    RepairStops();
    InterpolateColorsAtStops(count, colors, stops, result);
}

// Every enclosing pair is visited and the last one wins. With stops 0, 50, 100, position 50 is
// taken from the second pair at t = 0, which gives the same middle colour. With stops 20 and 60,
// position 30 gives t = 0.25. Colours are blended as stored, without ColorToRgb.
int32_t TGradPalette::ColorAt(double p) const {
    int32_t result = 0;
    const size_t n = std::min(colors.size(), stops.size());
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!(stops[i] <= p && p <= stops[i + 1])) continue;
        const int32_t c1 = colors[i], c2 = colors[i + 1];
        if (stops[i + 1] == stops[i]) {
            result = c2;  // coinciding stops: the later key colour
            continue;
        }
        const double t = (p - stops[i]) / (stops[i + 1] - stops[i]);
        int32_t color = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = (c1 >> shift) & 0xFF;
            const int b = (c2 >> shift) & 0xFF;
            color |= static_cast<int32_t>(std::nearbyint((b - a) * t + a)) << shift;
        }
        result = color;
    }
    return result;
}

void TGradPalette::AssignTo(TGradPalette& dest) const {
    dest.colors = colors;
    dest.stops = stops;
}

// FromText reads this back only when there are as many stops as colours, because it checks the
// length against 1 + 2n.
std::string TGradPalette::ToText() const {
    std::string s = std::to_string(colors.size());
    for (int32_t c : colors) s += ' ' + std::to_string(c);
    for (double v : stops) s += ' ' + FloatToTextDigits(1, true, v);
    return s;
}

// A text in the new form always holds an odd number of values, so four values can only be the
// older form. In that form the stops are kept if the palette already has four ascending ones;
// otherwise they are spread evenly. For example, "2 255 65280 0 100" gives n = 2, while five
// values starting with 3 are refused.
bool TGradPalette::FromText(std::string_view text) {
    const arofdoubleM values = ParseDoubleList(text);
    if (values.size() == 4) {
        colors.clear();
        for (double v : values) colors.push_back(readKeyColor(v));
        RepairStops();
        return true;
    }
    // "n c1 .. cn s1 .. sn": a text whose count does not hold (a damaged file) leaves the
    // palette as it is. Colours and stops are taken as a ".csf" file gives them.
    const size_t n = values.empty() ? 0 : (values.size() - 1) / 2;
    if (n == 0 || values.size() != 1 + 2 * n || values[0] != static_cast<double>(n)) return false;
    colors.assign(n, 0);
    stops.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        colors[i] = readKeyColor(values[1 + i]);
        stops[i] = readStop(values[1 + n + i]);
    }
    return true;
}

// When count is at most n - 1, the first count + 1 key colours are copied raw, without ColorToRgb.
// Otherwise each pair fills entries a..m, and the next pair overwrites entry m with the same
// colour at step 0. With count 250 and stops 0, 50, 100, the pairs fill 0..125 and 125..250.
void InterpolateColorsAtStops(int count, const arofintM& colors, const arofdoubleM& stops, arofintM& result) {
    if (count < 0) {
        result.clear();
        return;
    }
    result.assign(static_cast<size_t>(count) + 1, 0);
    const int n = static_cast<int>(colors.size());
    if (count <= n - 1) {
        for (int j = 0; j <= count; ++j) result[static_cast<size_t>(j)] = colors[static_cast<size_t>(j)];
        return;
    }
    if (n < 2 || stops.size() < colors.size()) return;  // too few key colours: black
    for (int i = 0; i + 1 < n; ++i) {
        const int32_t c1 = ColorToRgb(colors[static_cast<size_t>(i)]);
        const int32_t c2 = ColorToRgb(colors[static_cast<size_t>(i) + 1]);
        const int64_t a = stopEntry(count, stops[static_cast<size_t>(i)]);
        const int64_t m = stopEntry(count, stops[static_cast<size_t>(i) + 1]);
        for (int64_t j = a; j <= m; ++j) {
            // Two stops on one entry: that entry takes the later key colour.
            result[static_cast<size_t>(j)] = (m == a) ? c2 : channelBlend(j - a, m - a, c1, c2);
        }
    }
}

// Built once on first call. The dialog's combo box lists these in the same order and uses the list
// index as the preset index.
const std::vector<PalettePreset>& PalettePresets() {
    static const std::vector<PalettePreset> presets = {
        {"Rainbow", {0xFF0000, 0x008000, 0x00FFFF, 0x0000FF}},
        {"Inverse rainbow", {0x0000FF, 0x00FFFF, 0x008000, 0xFF0000}},
        {"Gray scale", {0xFFFFFF, 0x000000}},
        {"R-W-B", {0x0000FF, 0xFFFFFF, 0xFF0000}},
        {"B-W-R", {0xFF0000, 0xFFFFFF, 0x0000FF}},
        {"Standart", kDefaultColors},
    };
    return presets;
}

// Clearing the stops forces RepairStops to spread them evenly. An index outside the list changes
// nothing.
void ApplyPalettePreset(TGradPalette& palette, int index) {
    const auto& presets = PalettePresets();
    if (index < 0 || index >= static_cast<int>(presets.size())) return;
    palette.colors = presets[static_cast<size_t>(index)].colors;
    palette.stops.clear();
    palette.RepairStops();
}

// Only '/' separates folders. "a/b.txt" becomes "a/b.csf", and "dir.v/scale" becomes
// "dir.v/scale.csf", because its last dot lies before the last slash.
std::string ChangeFileExt(const std::string& fileName, const std::string& ext) {
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return fileName.substr(0, dot) + ext;
    return fileName + ext;
}

// A colour without a stop is written at stop 0. written is set before writing, so the error
// message names the file that was tried.
bool WriteCsfFile(const TGradPalette& palette, const std::string& fileName, std::string& written, std::string& error) {
    written = ChangeFileExt(fileName, ".csf");
    std::string text = std::to_string(palette.colors.size()) + "\r\n";
    for (size_t i = 0; i < palette.colors.size(); ++i) {
        const double stop = i < palette.stops.size() ? palette.stops[i] : 0.0;
        text += std::to_string(palette.colors[i]) + ' ' + FloatToText23(stop) + "\r\n";
    }
    if (!WriteFileAtomic(written, text)) {
        error = "Cannot write the file " + written;
        return false;
    }
    return true;
}

bool ReadCsfFile(const std::string& fileName, TGradPalette& palette, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(fileName, lines)) {
        error = "Cannot read the file " + fileName;
        return false;
    }
    const arofstrM head = lines.empty() ? arofstrM{} : ParseStringList(lines[0]);
    double count = 0.0;
    if (head.empty() || !TryParseNumber(head[0], count) || count != std::floor(count) || count < 1.0 ||
        count > 1e6) {
        error = "Error in colour scale file " + fileName + ": the first line must hold the number of colours";
        return false;
    }
    const size_t n = static_cast<size_t>(count);
    TGradPalette scratch;
    scratch.table = palette.table;
    scratch.colors.resize(n);
    scratch.stops.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const arofdoubleM v = i + 1 < lines.size() ? ParseDoubleList(lines[i + 1]) : arofdoubleM{};
        if (v.size() < 2) {
            error = "Error in colour scale file " + fileName + ": line " + std::to_string(i + 2) +
                    " needs a colour and a stop";
            return false;
        }
        scratch.colors[i] = readKeyColor(v[0]);
        scratch.stops[i] = readStop(v[1]);
    }
    palette.colors = std::move(scratch.colors);
    palette.stops = std::move(scratch.stops);
    return true;
}

}  // namespace quor
