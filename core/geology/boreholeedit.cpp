#include "core/geology/boreholeedit.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "core/files/textfile.h"
#include "core/geology/boreholes.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

int layerCount(const carotagedata& b) { return static_cast<int>(b.depths.size()); }

// Blank- or tab-separated words of a line.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A whole-number word within the 32-bit range.
bool parseInt(std::string_view word, int32_t& value) {
    double v = 0;
    if (!TryParseNumber(word, v) || v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

void ThicknessesToDepths(carotagedata& b) {
    b.depths.resize(b.thicknesses.size());
    double sum = 0;
    for (size_t k = 0; k < b.thicknesses.size(); ++k) {
        sum += b.thicknesses[k];
        b.depths[k] = sum;
    }
}

void NormalizeLayerLists(carotagedata& b) {
    const size_t n = b.depths.size();
    b.colors.resize(n, 0);
    b.patterns.resize(n, 0);
    b.captions.resize(n);
    DepthsToThicknesses(b);
}

void ToEditorShape(carotagedata& b) {
    if (b.kind == 0) return;
    // The layer shape has no curve: a curve of two points per layer is the stepped shape. An odd
    // curve (a list's layer file with a line too many) keeps the layers as they are.
    if (!b.curve.empty() && b.curve.size() % 2 == 0) {
        SteppedToLayers(b);
        b.curve.clear();
        b.normCurve.clear();
    }
    NormalizeLayerLists(b);
}

void ToProjectShape(carotagedata& b) {
    if (b.kind == 0) return;
    NormalizeLayerLists(b);
    LayersToStepped(b);
}

bool InsertLayer(carotagedata& b, int k) {
    const int n = layerCount(b);
    if (n == 0 && k <= 0) {
        // A column without layers (a list's empty layer file) gets its first one.
        b.depths = {0.0};
        b.thicknesses = {0.0};
        b.colors = {0};
        b.patterns = {0};
        b.captions = {std::string()};
        return true;
    }
    if (k < 0 || k >= n) return false;
    NormalizeLayerLists(b);
    b.thicknesses.insert(b.thicknesses.begin() + k + 1, 0.0);
    b.colors.insert(b.colors.begin() + k + 1, b.colors[k]);
    b.patterns.insert(b.patterns.begin() + k + 1, b.patterns[k]);
    b.captions.insert(b.captions.begin() + k + 1, b.captions[k]);
    ThicknessesToDepths(b);
    return true;
}

bool DeleteLayer(carotagedata& b, int k) {
    const int n = layerCount(b);
    if (n < 2 || k < 0 || k >= n) return false;
    NormalizeLayerLists(b);
    b.thicknesses.erase(b.thicknesses.begin() + k);
    b.colors.erase(b.colors.begin() + k);
    b.patterns.erase(b.patterns.begin() + k);
    b.captions.erase(b.captions.begin() + k);
    ThicknessesToDepths(b);
    return true;
}

bool SetLayerDepth(carotagedata& b, int k, double value) {
    const int n = layerCount(b);
    if (k < 0 || k >= n || !std::isfinite(value) || IsMissing(value)) return false;
    if (!(value >= 0)) return false;
    if (k > 0 && !(value > b.depths[k - 1])) return false;
    if (k < n - 1 && !(value < b.depths[k + 1])) return false;
    b.depths[k] = value;
    NormalizeLayerLists(b);
    return true;
}

bool SetLayerThickness(carotagedata& b, int k, double value) {
    const int n = layerCount(b);
    if (k < 0 || k >= n || !std::isfinite(value) || IsMissing(value)) return false;
    if (value < 0 || value > MaxLayerThickness) return false;
    NormalizeLayerLists(b);
    b.thicknesses[k] = value;
    ThicknessesToDepths(b);
    return true;
}

void MakeEmptyColumn(carotagedata& b) {
    b.kind = 2;
    b.curve.clear();
    b.normCurve.clear();
    b.thicknesses = {0.0};
    b.depths = {0.0};
    b.colors = {0};
    b.patterns = {0};
    b.captions = {std::string()};
}

void SortBoreholesByX(arcar& list) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].x > list[i + 1].x) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
    }
}

int ExchangeLayerFills(arcar& list, const LayerFill& from, const LayerFill& to, FillExchange what) {
    int changed = 0;
    for (carotagedata& b : list) {
        if (b.kind == 0) continue;
        const size_t n = std::min(b.patterns.size(), b.colors.size());
        for (size_t k = 0; k < n; ++k) {
            if (b.patterns[k] != from.pattern || b.colors[k] != from.color) continue;
            if (what != FillExchange::Color) b.patterns[k] = to.pattern;
            if (what != FillExchange::Pattern) b.colors[k] = to.color;
            ++changed;
        }
    }
    return changed;
}

std::string PaletteFileText(const LayerPalette& palette) {
    std::string text;
    for (const LayerFill& f : palette) text += std::to_string(f.pattern) + " " + std::to_string(f.color) + "\r\n";
    return text;
}

bool ParsePaletteLines(const std::vector<std::string>& lines, LayerPalette& palette) {
    if (lines.size() < static_cast<size_t>(LayerPaletteSize)) return false;
    LayerPalette read;
    for (int j = 0; j < LayerPaletteSize; ++j) {
        const auto w = words(lines[j]);
        if (w.size() < 2 || !parseInt(w[0], read[j].pattern) || !parseInt(w[1], read[j].color)) return false;
    }
    palette = read;
    return true;
}

std::string ColumnBitmapName(const std::string& fileName) {
    std::string name = fileName;
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + ".bmp";
}

}  // namespace quor
