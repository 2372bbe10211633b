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

// Whether a curve holds any value worth keeping (a missing value counts: it is the record's own).
bool holdsValues(const arofcomplexM& points) {
    return std::any_of(points.begin(), points.end(), [](const complex& p) { return p.im != 0.0; });
}

// The depths of a stepped point list (two points per layer) follow the layers' bottom depths;
// the values stay.
void stepDepths(arofcomplexM& points, const arofdoubleM& depths) {
    const size_t n = depths.size();
    if (points.size() != 2 * n || n == 0) return;
    points[0].re = 0.0;
    for (size_t i = 1; i < n; ++i) points[2 * i - 1].re = points[2 * i].re = depths[i - 1];
    points[2 * n - 1].re = depths[n - 1];
}

// The curve's values travel with their layers: `edit` is applied to the curve when it holds two
// points per layer (`layers` before the edit), and to normCurve when it is in step with the
// curve; a normCurve out of step with the curve is dropped (the curve stands for it).
template <typename Edit>
void editLayerPoints(carotagedata& b, size_t layers, Edit edit) {
    if (b.curve.empty() || b.curve.size() != 2 * layers) return;
    const bool normInStep = b.normCurve.size() == b.curve.size();
    edit(b.curve);
    if (normInStep)
        edit(b.normCurve);
    else
        b.normCurve.clear();
}

void stepCurves(carotagedata& b) {
    if (b.curve.size() != 2 * b.depths.size()) return;
    stepDepths(b.curve, b.depths);
    if (b.normCurve.size() == b.curve.size()) stepDepths(b.normCurve, b.depths);
}

}  // namespace

void ThicknessesToDepths(carotagedata& b) {
    b.depths.resize(b.thicknesses.size(), NoValueMarker);
    double sum = 0;
    for (size_t k = 0; k < b.thicknesses.size(); ++k) {
        // Below an unknown boundary or an unknown thickness the sum is lost: the depth stays the
        // one the layer had (missing when it had none), its thickness follows from it, and the
        // sum goes on from there.
        if (KnownDepth(sum) && KnownDepth(b.thicknesses[k])) {
            b.depths[k] = sum + b.thicknesses[k];
        } else {
            b.thicknesses[k] = KnownDepth(sum) && KnownDepth(b.depths[k]) ? b.depths[k] - sum : NoValueMarker;
        }
        sum = b.depths[k];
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
    // A curve of two points per layer is the stepped shape; an odd curve (a list's layer file
    // with a line too many) keeps the layers as they are. A curve whose per-layer lists already
    // have one entry per layer (the editor's own file) is in the layer shape already.
    if (!b.curve.empty() && b.curve.size() % 2 == 0) {
        const size_t layers = b.curve.size() / 2;
        const bool layered = b.depths.size() == layers && b.colors.size() == layers && b.patterns.size() == layers;
        if (!layered) SteppedToLayers(b);
        // The values of the points (a pseudo borehole's resistivities, a column's measured values)
        // stay with their layers; a curve with no value is only the stepped outline and goes.
        if (holdsValues(b.curve) || holdsValues(b.normCurve)) {
            if (b.normCurve.size() != b.curve.size()) b.normCurve.clear();
            NormalizeLayerLists(b);
            stepCurves(b);
            return;
        }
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
    b.depths.insert(b.depths.begin() + k + 1, b.depths[k]);
    b.colors.insert(b.colors.begin() + k + 1, b.colors[k]);
    b.patterns.insert(b.patterns.begin() + k + 1, b.patterns[k]);
    b.captions.insert(b.captions.begin() + k + 1, b.captions[k]);
    // The new layer of no thickness carries the value at the bottom of layer k.
    editLayerPoints(b, static_cast<size_t>(n), [k](arofcomplexM& points) {
        const complex bottom = points[2 * k + 1];
        points.insert(points.begin() + 2 * k + 2, 2, bottom);
    });
    ThicknessesToDepths(b);
    stepCurves(b);
    return true;
}

bool DeleteLayer(carotagedata& b, int k) {
    const int n = layerCount(b);
    if (n < 2 || k < 0 || k >= n) return false;
    NormalizeLayerLists(b);
    b.thicknesses.erase(b.thicknesses.begin() + k);
    b.depths.erase(b.depths.begin() + k);
    b.colors.erase(b.colors.begin() + k);
    b.patterns.erase(b.patterns.begin() + k);
    b.captions.erase(b.captions.begin() + k);
    editLayerPoints(b, static_cast<size_t>(n),
                    [k](arofcomplexM& points) { points.erase(points.begin() + 2 * k, points.begin() + 2 * k + 2); });
    ThicknessesToDepths(b);
    stepCurves(b);
    return true;
}

bool SetLayerDepth(carotagedata& b, int k, double value) {
    const int n = layerCount(b);
    if (k < 0 || k >= n || !std::isfinite(value) || IsMissing(value)) return false;
    if (!(value >= 0)) return false;
    // The nearest known boundaries above and below bound the new depth; unknown ones do not.
    for (int j = k - 1; j >= 0; --j)
        if (KnownDepth(b.depths[j])) {
            if (!(value > b.depths[j])) return false;
            break;
        }
    for (int j = k + 1; j < n; ++j)
        if (KnownDepth(b.depths[j])) {
            if (!(value < b.depths[j])) return false;
            break;
        }
    b.depths[k] = value;
    NormalizeLayerLists(b);
    stepCurves(b);
    return true;
}

bool SetLayerThickness(carotagedata& b, int k, double value) {
    const int n = layerCount(b);
    if (k < 0 || k >= n || !std::isfinite(value) || IsMissing(value)) return false;
    if (value < 0 || value > MaxLayerThickness) return false;
    // A layer whose top is unknown has no thickness to set.
    if (k > 0 && !KnownDepth(b.depths[k - 1])) return false;
    NormalizeLayerLists(b);
    b.thicknesses[k] = value;
    ThicknessesToDepths(b);
    stepCurves(b);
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
