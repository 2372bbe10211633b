// Layer editing of column boreholes in the layer shape (boreholes.h), the borehole editor's fill
// palette and its text file, and the names of the column pictures. Everything here works on plain records; the editor window calls it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// The largest layer thickness (and depth text) the editor accepts.
inline constexpr double MaxLayerThickness = 10000.0;

// depths[k] = thicknesses[0] + ... + thicknesses[k]. Where the sum is lost (an unknown
// thickness or boundary above) a layer keeps the depth it has, known or not, its thickness
// follows from it, and the sum goes on from it: a missing value is never added.
void ThicknessesToDepths(carotagedata& borehole);

// Brings a column's per-layer lists (thicknesses, colours, patterns, captions) to one entry per
// depth: missing entries are 0 or empty, extra ones dropped; thicknesses follow from the depths.
// A record read from a file may carry lists of any length; after this every layer index below
// depths.size() is valid in every list.
void NormalizeLayerLists(carotagedata& borehole);

// The record as the editor keeps it: a column (kind not 0) given in the stepped shape (a curve of
// two points per layer) is turned into the layer shape; then the lists are normalized. A curve
// holding values (any value not 0) stays beside the layers, two points per layer, and every layer
// edit below keeps it (and normCurve when it has as many points) in step; a curve of zeros goes.
// A column whose lists already have one entry per layer next to such a curve is taken as it is.
// Log curves are left as they are.
void ToEditorShape(carotagedata& borehole);

// The record as the project keeps it: columns in the stepped shape. Log curves stay as they are.
void ToProjectShape(carotagedata& borehole);

// A new layer k + 1 below layer k (0 <= k < layers) with thickness 0 and the fill and caption of
// layer k (and the curve value at its bottom); the layers below move down. A column without layers gets one layer of thickness 0,
// colour 0, pattern 0 and no caption. False, nothing changed, for a k out of range.
bool InsertLayer(carotagedata& borehole, int k);
// Removes layer k; the layers below move up. Only with at least two layers and a valid k.
bool DeleteLayer(carotagedata& borehole, int k);
// Depth k := value when value >= 0, value > the nearest known depth above and value < the nearest
// known depth below (unknown depths bound nothing); the thicknesses follow. False, nothing
// changed, otherwise.
bool SetLayerDepth(carotagedata& borehole, int k, double value);
// The thickness of layer k when value lies in 0 .. MaxLayerThickness and the layer's top is known;
// the depths follow (ThicknessesToDepths).
bool SetLayerThickness(carotagedata& borehole, int k, double value);

// Turns the record into an empty editor column: kind 2, no curve, one layer of thickness and
// depth 0, colour 0, pattern 0, empty caption.
void MakeEmptyColumn(carotagedata& borehole);

// Sorts by x with passes over neighbouring pairs (a pair is swapped only when the first x is
// greater), so equal positions keep their order.
void SortBoreholesByX(arcar& list);

// A layer fill: pattern code (fillpatterns.h) and colour (0x00BBGGRR).
struct LayerFill {
    int32_t pattern = 0;
    int32_t color = 0xFFFFFF;
    bool operator==(const LayerFill&) const = default;
};

inline constexpr int LayerPaletteSize = 11;
using LayerPalette = std::array<LayerFill, LayerPaletteSize>;

// Which parts of a fill the exchange commands replace.
enum class FillExchange { PatternAndColor, Pattern, Color };
// Every layer of every column whose pattern and colour equal `from` gets the chosen parts of
// `to`. Returns the number of layers changed.
int ExchangeLayerFills(arcar& list, const LayerFill& from, const LayerFill& to, FillExchange what);

// A pattern as the fill editor hands it back: masked to 7 bits.
inline int32_t MaskPattern(int32_t style) { return style & 0x7F; }

// The palette file: 11 lines, line j "pattern colour" as decimal integers, CR LF.
std::string PaletteFileText(const LayerPalette& palette);
// Reads the 11 lines (two integers each, further words ignored); false, palette untouched, when
// fewer than 11 lines hold two integers each.
bool ParsePaletteLines(const std::vector<std::string>& lines, LayerPalette& palette);

// The file name a column's picture gets in a chosen folder: the file name part of `fileName`
// ('/' and '\' both separate folders) with its extension replaced by ".bmp"; an empty name gives
// ".bmp".
std::string ColumnBitmapName(const std::string& fileName);

}  // namespace quor
