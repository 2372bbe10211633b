/*
 * Tests the layer editing of a borehole column record. The record exists in two shapes: the editor
 * shape, with one depth, colour, pattern and caption per layer, and the project shape, with two
 * curve points per layer and per-point colours. The tests check how inserting, deleting and
 * setting depths or thicknesses keep the per-layer lists and the derived thicknesses in step,
 * including around the missing-value marker. They also cover the round trip between the two
 * shapes, stable sorting by x, exchanging layer fills, palette file text and bitmap names. Most
 * cases start from a fresh threeLayers() so that no edit leaks into the next.
 */
#include "core/geology/boreholeedit.h"
#include "core/geology/boreholes.h"
#include "core/files/textfile.h"
#include "test_support.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

#include <gtest/gtest.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

// A column of layers with bottom depths 2, 5, 9.
carotagedata threeLayers() {
    carotagedata b;
    b.kind = 2;
    b.depths = {2, 5, 9};
    b.colors = {10, 20, 30};
    b.patterns = {0, 4, 12};
    b.captions = {"sand", "clay", "rock"};
    // Depths are layer bottoms measured from 0, so this derives thicknesses 2, 3, 4; the tests
    // compare both lists, so thicknesses must be derived after the depths are set.
    DepthsToThicknesses(b);
    return b;
}

TEST(BoreholeEdit, InsertAndDeleteLayers) {
    carotagedata b = threeLayers();
    // Inserting at k duplicates layer k after it: the copy shares its bottom, so its thickness is
    // 0, and it copies colour, pattern and caption.
    ASSERT_TRUE(InsertLayer(b, 2));  // below the last
    EXPECT_EQ(b.depths, (arofdoubleM{2, 5, 9, 9}));
    EXPECT_EQ(b.thicknesses, (arofdoubleM{2, 3, 4, 0}));
    EXPECT_EQ(b.colors.back(), 30);
    EXPECT_EQ(b.patterns.back(), 12);
    EXPECT_EQ(b.captions.back(), "rock");
    ASSERT_TRUE(InsertLayer(b, 0));
    EXPECT_EQ(b.depths, (arofdoubleM{2, 2, 5, 9, 9}));
    EXPECT_EQ(b.captions, (arofstrM{"sand", "sand", "clay", "rock", "rock"}));
    // With five layers only indices 0 to 4 are accepted.
    EXPECT_FALSE(InsertLayer(b, 5));
    EXPECT_FALSE(InsertLayer(b, -1));

    carotagedata c = threeLayers();
    // Removing layer 1 also removes its thickness 3 from every depth below, so 9 becomes 6; the
    // next delete takes 2 off 6, leaving 4.
    ASSERT_TRUE(DeleteLayer(c, 1));
    EXPECT_EQ(c.depths, (arofdoubleM{2, 6}));
    EXPECT_EQ(c.colors, (arofintM{10, 30}));
    EXPECT_EQ(c.captions, (arofstrM{"sand", "rock"}));
    ASSERT_TRUE(DeleteLayer(c, 0));
    EXPECT_FALSE(DeleteLayer(c, 0));  // the only layer stays
    EXPECT_EQ(c.depths, (arofdoubleM{4}));

    carotagedata none;
    none.kind = 2;
    // An empty column gains one layer at depth 0 with one entry in each list.
    ASSERT_TRUE(InsertLayer(none, 0));
    EXPECT_EQ(none.depths, arofdoubleM{0});
    EXPECT_EQ(none.colors.size(), 1u);
    EXPECT_EQ(none.captions.size(), 1u);
}

// Layers 2 and 3 of a column whose second depth is missing have no known thickness; edits
// never add or subtract the marker, and the known depth below the gap stays where it is.
TEST(BoreholeEdit, EditsAroundAMissingDepthNeverComputeWithIt) {
    const double M = NoValueMarker;
    // Each call builds a fresh column, so every edit below starts from the same gap.
    auto gap = [M] {
        carotagedata b = threeLayers();
        b.depths = {5, M, 22};
        DepthsToThicknesses(b);
        return b;
    };
    carotagedata b = gap();
    EXPECT_EQ(b.thicknesses, (arofdoubleM{5, M, M}));
    EXPECT_EQ(LastKnownDepth(b.depths), 22.0);

    // A new depth for the unknown one is bounded by the known depths around it.
    carotagedata d = gap();
    // The new depth must lie between the known depths 5 and 22; 12 then gives thicknesses 5, 7 and
    // 10.
    EXPECT_FALSE(SetLayerDepth(d, 1, 30));
    EXPECT_FALSE(SetLayerDepth(d, 1, 4));
    ASSERT_TRUE(SetLayerDepth(d, 1, 12));
    EXPECT_EQ(d.thicknesses, (arofdoubleM{5, 7, 10}));
    carotagedata first = gap();
    ASSERT_TRUE(SetLayerDepth(first, 0, 15));  // below 5, above 22: the gap bounds nothing
    EXPECT_EQ(first.depths, (arofdoubleM{15, M, 22}));

    // The top of layer 3 is unknown: it has no thickness to set. Layer 1's thickness moves its
    // bottom; the sum stops at the gap.
    carotagedata t = gap();
    EXPECT_FALSE(SetLayerThickness(t, 2, 10));
    // The new bottom 6 would shift the depths below, but the marker stops the shift, so 22 keeps
    // its place.
    ASSERT_TRUE(SetLayerThickness(t, 0, 6));
    EXPECT_EQ(t.depths, (arofdoubleM{6, M, 22}));
    EXPECT_EQ(t.thicknesses, (arofdoubleM{6, M, M}));

    carotagedata ins = gap();
    ASSERT_TRUE(InsertLayer(ins, 1));
    EXPECT_EQ(ins.depths, (arofdoubleM{5, M, M, 22}));
    carotagedata del = gap();
    // Layer 3's thickness is recomputed from the known depths around the gap: 22 - 5 = 17.
    ASSERT_TRUE(DeleteLayer(del, 1));  // the layer with the unknown bottom goes
    EXPECT_EQ(del.depths, (arofdoubleM{5, 22}));
    EXPECT_EQ(del.thicknesses, (arofdoubleM{5, 17}));
    // Every depth must be the marker itself or a plain value under 1000, as all the edits above
    // should give.
    for (const carotagedata* c : {&d, &first, &t, &ins, &del})
        for (double v : c->depths) EXPECT_TRUE(v == M || v < 1000) << v;
}

TEST(BoreholeEdit, DepthAndThicknessLimits) {
    struct Case {
        int k;
        double value;
        bool accepted;
    };
    // For layer 0 the accepted range is from 0 up to, but not including, the next bottom (5).
    // Later layers must lie strictly between their neighbours, the last has no upper bound here,
    // and index 3 does not exist.
    const Case depthCases[] = {{0, 0, true},  {0, 2, true},   {0, 5, false}, {0, -0.5, false}, {1, 2, false},
                               {1, 9, false}, {1, 8.9, true}, {2, 5, false}, {2, 1e6, true},   {3, 10, false}};
    for (const Case& c : depthCases) {
        carotagedata b = threeLayers();
        EXPECT_EQ(SetLayerDepth(b, c.k, c.value), c.accepted) << c.k << " " << c.value;
        if (c.accepted) {
            EXPECT_EQ(b.depths[c.k], c.value);
            // The thickness of an edited layer is its new bottom minus the previous bottom, or the
            // bottom itself for layer 0.
            EXPECT_EQ(b.thicknesses[c.k], c.k == 0 ? c.value : c.value - b.depths[c.k - 1]);
        } else {
            // A rejected depth leaves the whole column as it was.
            EXPECT_EQ(b.depths, threeLayers().depths);
        }
    }
    // Thicknesses from 0 to 10000 inclusive are accepted.
    const Case thicknessCases[] = {{1, 10000, true}, {1, 10001, false}, {1, 0, true}, {1, -1, false}};
    for (const Case& c : thicknessCases) {
        carotagedata b = threeLayers();
        EXPECT_EQ(SetLayerThickness(b, c.k, c.value), c.accepted) << c.value;
        // Layer 2 keeps its thickness 4, so its bottom follows the change: thickness 0 gives 2 + 0
        // + 4 = 6.
        EXPECT_EQ(b.depths[2], c.accepted ? 2 + c.value + 4 : 9);
    }
}

TEST(BoreholeEdit, ShapesBetweenProjectAndEditor) {
    carotagedata b = threeLayers();
    // Each layer becomes a top and a bottom point, and each point gets its layer's colour.
    ToProjectShape(b);
    EXPECT_EQ(b.curve.size(), 6u);
    EXPECT_EQ(b.colors, (arofintM{10, 10, 20, 20, 30, 30}));
    // Going back drops the curve and restores one entry per layer.
    ToEditorShape(b);
    EXPECT_TRUE(b.curve.empty());
    EXPECT_EQ(b.depths, (arofdoubleM{2, 5, 9}));
    EXPECT_EQ(b.colors, (arofintM{10, 20, 30}));
    EXPECT_EQ(b.captions, (arofstrM{"sand", "clay", "rock"}));

    // Lists of the wrong length from a file: every layer gets an entry, nothing more.
    carotagedata odd;
    odd.kind = 1;
    odd.depths = {1, 3};
    odd.colors = {7};
    odd.patterns = {1, 2, 3, 4, 5};
    // Lists are padded with 0 or cut to the number of depths, captions are added, and thicknesses
    // come out as 1 and 3 - 1 = 2.
    ToEditorShape(odd);
    EXPECT_EQ(odd.colors, (arofintM{7, 0}));
    EXPECT_EQ(odd.patterns, (arofintM{1, 2}));
    EXPECT_EQ(odd.captions.size(), 2u);
    EXPECT_EQ(odd.thicknesses, (arofdoubleM{1, 2}));
}

// Layer edits of a column whose points carry values (a pseudo borehole's resistivities): each
// layer keeps its own value in the curve and in normCurve through the editor and back.
TEST(BoreholeEdit, LayerEditsKeepTheCurveValues) {
    struct Case {
        const char* edit;
        std::function<bool(carotagedata&)> apply;
        arofdoubleM depths;
        arofdoubleM values;  // one per layer
    };
    const std::vector<Case> cases = {
        {"none", [](carotagedata&) { return true; }, {2, 5, 9}, {100, 20, 300}},
        {"thickness", [](carotagedata& b) { return SetLayerThickness(b, 1, 4); }, {2, 6, 10}, {100, 20, 300}},
        {"depth", [](carotagedata& b) { return SetLayerDepth(b, 0, 1); }, {1, 5, 9}, {100, 20, 300}},
        {"insert", [](carotagedata& b) { return InsertLayer(b, 0); }, {2, 2, 5, 9}, {100, 100, 20, 300}},
        {"insert last", [](carotagedata& b) { return InsertLayer(b, 2); }, {2, 5, 9, 9}, {100, 20, 300, 300}},
        {"delete", [](carotagedata& b) { return DeleteLayer(b, 1); }, {2, 6}, {100, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        carotagedata b = threeLayers();
        b.kind = 3;
        ToProjectShape(b);
        const double layerValues[] = {100, 20, 300};
        // Points 2i and 2i+1 belong to layer i; normCurve holds the base-10 log of each value.
        for (size_t p = 0; p < b.curve.size(); ++p) b.curve[p].im = layerValues[p / 2];
        b.normCurve = b.curve;
        for (complex& p : b.normCurve) p.im = std::log10(p.im);

        ToEditorShape(b);
        ASSERT_EQ(b.depths, (arofdoubleM{2, 5, 9}));
        ASSERT_TRUE(c.apply(b));
        // A second ToEditorShape on a record already in editor shape must change nothing,
        // including the curve carried along.
        const carotagedata editorRecord = b;
        ToEditorShape(b);  // the editor's own record (as its file holds it) is taken as it is
        EXPECT_EQ(b.depths, editorRecord.depths);
        EXPECT_EQ(b.colors, editorRecord.colors);
        EXPECT_EQ(b.curve, editorRecord.curve);

        // The curve is rebuilt from the edited depths, with layer 0's top at 0 and each layer
        // keeping the value it had.
        ToProjectShape(b);
        EXPECT_EQ(b.depths, c.depths);
        ASSERT_EQ(b.curve.size(), 2 * c.depths.size());
        ASSERT_EQ(b.normCurve.size(), b.curve.size());
        for (size_t p = 0; p < b.curve.size(); ++p) {
            const double top = p / 2 == 0 ? 0.0 : c.depths[p / 2 - 1];
            EXPECT_EQ(b.curve[p].re, p % 2 == 0 ? top : c.depths[p / 2]) << p;
            EXPECT_EQ(b.curve[p].im, c.values[p / 2]) << p;
            EXPECT_EQ(b.normCurve[p].re, b.curve[p].re) << p;
            EXPECT_DOUBLE_EQ(b.normCurve[p].im, std::log10(c.values[p / 2])) << p;
        }
    }
}

TEST(BoreholeEdit, SortKeepsEqualPositionsInOrder) {
    arcar list(5);
    const double xs[] = {30, 10, 30, 10, 20};
    for (int i = 0; i < 5; ++i) list[i].x = xs[i], list[i].title = std::to_string(i);
    // Equal x keep their input order: the 10s (1, 3), then 20 (4), then the 30s (0, 2).
    SortBoreholesByX(list);
    std::string order;
    for (const auto& b : list) order += b.title;
    EXPECT_EQ(order, "13402");
}

TEST(BoreholeEdit, ExchangeChangesOnlyTheRememberedFill) {
    arcar list{threeLayers(), threeLayers()};
    // Only layer 0 of the first column then has both pattern 0 and colour 10.
    list[1].colors[0] = 20;  // pattern 0 colour 20: not the remembered fill
    carotagedata curve;
    curve.kind = 0;
    curve.patterns = {0};
    curve.colors = {10};
    list.push_back(curve);
    arcar pc = list, p = list, c = list;
    // A layer matches only if both its pattern and its colour equal the old fill; the return value
    // counts changed layers, and a column of kind 0 is skipped.
    EXPECT_EQ(ExchangeLayerFills(pc, {0, 10}, {5, 99}, FillExchange::PatternAndColor), 1);
    EXPECT_EQ(pc[0].patterns[0], 5);
    EXPECT_EQ(pc[0].colors[0], 99);
    EXPECT_EQ(pc[1].patterns, list[1].patterns);
    EXPECT_EQ(pc[1].colors, list[1].colors);
    EXPECT_EQ(pc[2].colors, arofintM{10});  // log curves have no layers
    // Pattern 4 with colour 20 matches layer 1 of both columns, so 2; this mode replaces only the
    // pattern.
    EXPECT_EQ(ExchangeLayerFills(p, {4, 20}, {5, 99}, FillExchange::Pattern), 2);
    EXPECT_EQ(p[0].patterns, (arofintM{0, 5, 12}));
    EXPECT_EQ(p[1].colors, (arofintM{20, 20, 30}));
    // Layer 0 of the second column has colour 20 but pattern 0, so only layer 1 gets colour 99.
    EXPECT_EQ(ExchangeLayerFills(c, {4, 20}, {5, 99}, FillExchange::Color), 2);
    EXPECT_EQ(c[1].patterns, (arofintM{0, 4, 12}));
    EXPECT_EQ(c[1].colors, (arofintM{20, 99, 30}));
}

TEST(BoreholeEdit, PaletteTextRoundTripsAndBadFilesChangeNothing) {
    LayerPalette palette;
    // Entry j holds {5j, 66051j}, so the second value of entry 1 starts with the digit 6.
    for (int j = 0; j < LayerPaletteSize; ++j) palette[j] = {j * 5, 0x010203 * j};
    const std::string text = PaletteFileText(palette);
    // Each entry is written as two decimal integers on a line ending in CRLF.
    EXPECT_EQ(text.substr(0, 8), "0 0\r\n5 6");
    LayerPalette back;
    ASSERT_TRUE(ParsePaletteLines(SplitTextLines(text), back));
    EXPECT_EQ(back, palette);

    std::vector<std::string> lines = SplitTextLines(text);
    LayerPalette untouched;
    // A missing line, a word that is not a number and a fractional number each fail, and a failed
    // parse leaves the palette at its default.
    lines.pop_back();
    EXPECT_FALSE(ParsePaletteLines(lines, untouched));
    lines.push_back("3 x");
    EXPECT_FALSE(ParsePaletteLines(lines, untouched));
    lines.back() = "3 1.5";
    EXPECT_FALSE(ParsePaletteLines(lines, untouched));
    EXPECT_EQ(untouched, LayerPalette{});
}

TEST(BoreholeEdit, ColumnBitmapNames) {
    // Only the last path part is kept and its last extension becomes .bmp; backslashes also
    // separate parts, and an empty name gives just the extension.
    EXPECT_EQ(ColumnBitmapName(""), ".bmp");
    EXPECT_EQ(ColumnBitmapName("bh1.txt"), "bh1.bmp");
    EXPECT_EQ(ColumnBitmapName("/data/layers/bh.2.txt"), "bh.2.bmp");
    EXPECT_EQ(ColumnBitmapName("..\\..\\evil"), "evil.bmp");
}

}  // namespace
}  // namespace quor
