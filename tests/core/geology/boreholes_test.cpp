#include "core/geology/boreholes.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

arofdoubleM curveDepths(const carotagedata& b) {
    arofdoubleM d;
    for (const complex& p : b.curve) d.push_back(p.re);
    return d;
}

carotagedata threeLayers() {
    carotagedata b;
    b.kind = 2;
    b.depths = {2, 5, 9};
    b.colors = {10, 20, 30};
    b.patterns = {1, 2, 3};
    b.captions = {"soil", "sand", "clay"};
    return b;
}

TEST(BoreholeShapes, LayersSpreadToTwoPointsPerLayer) {
    carotagedata b = threeLayers();
    LayersToStepped(b);
    EXPECT_EQ(curveDepths(b), (arofdoubleM{0, 2, 2, 5, 5, 9}));
    EXPECT_EQ(b.colors, (arofintM{10, 10, 20, 20, 30, 30}));
    EXPECT_EQ(b.patterns, (arofintM{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(b.captions, (arofstrM{"soil", "soil", "sand", "sand", "clay", "clay"}));
    EXPECT_EQ(b.depths, (arofdoubleM{2, 5, 9}));

    // Back to layers: bottoms from the odd points, fills from the even ones, thicknesses derived.
    SteppedToLayers(b);
    EXPECT_EQ(b.depths, (arofdoubleM{2, 5, 9}));
    EXPECT_EQ(b.thicknesses, (arofdoubleM{2, 3, 4}));
    EXPECT_EQ(b.colors, (arofintM{10, 20, 30}));
    EXPECT_EQ(b.patterns, (arofintM{1, 2, 3}));
    EXPECT_EQ(b.captions, (arofstrM{"soil", "sand", "clay"}));
}

TEST(BoreholeShapes, CurveValuesKeptAndSteppedListsNotSpreadTwice) {
    carotagedata b = threeLayers();
    LayersToStepped(b);
    for (size_t i = 0; i < b.curve.size(); ++i) b.curve[i].im = 100.0 + static_cast<double>(i);
    const carotagedata once = b;
    // A second conversion of a list already in the stepped shape changes nothing.
    LayersToStepped(b);
    EXPECT_EQ(b.curve, once.curve);
    EXPECT_EQ(b.colors, once.colors);
    EXPECT_EQ(b.captions, once.captions);

    // The editor moved a boundary: only the depths change, the values stay.
    SteppedToLayers(b);
    b.depths[1] = 6;
    LayersToStepped(b);
    EXPECT_EQ(curveDepths(b), (arofdoubleM{0, 2, 2, 6, 6, 9}));
    for (size_t i = 0; i < b.curve.size(); ++i) EXPECT_EQ(b.curve[i].im, 100.0 + static_cast<double>(i));
}

TEST(BoreholeShapes, ShortAndEmptyListsAreSafe) {
    carotagedata b;
    b.depths = {4};
    b.colors = {};                 // shorter than the layer count: padded, not spread
    b.patterns = {7, 8, 9, 9, 9};  // longer: cut to two entries per layer
    LayersToStepped(b);
    EXPECT_EQ(curveDepths(b), (arofdoubleM{0, 4}));
    EXPECT_EQ(b.colors, (arofintM{0, 0}));
    EXPECT_EQ(b.patterns, (arofintM{7, 8}));

    carotagedata odd;
    odd.curve = {{0, 1}, {3, 1}, {3, 2}};  // an odd point count: the lone last point has no layer
    odd.colors = {5};
    SteppedToLayers(odd);
    EXPECT_EQ(odd.depths, (arofdoubleM{3}));
    EXPECT_EQ(odd.colors, (arofintM{5}));
    EXPECT_EQ(odd.captions, (arofstrM{""}));

    carotagedata none;
    LayersToStepped(none);
    SteppedToLayers(none);
    EXPECT_TRUE(none.curve.empty());
    EXPECT_TRUE(none.depths.empty());
}

TEST(BoreholeShapes, TwoLPointsGiveLLayersAndComeBackStepped) {
    constexpr double M = NoValueMarker;
    // A column as the section holds it: 2L points, each layer's value on both of its points.
    struct Case {
        arofcomplexM curve;
        arofdoubleM layerDepths;
        arofdoubleM backDepths;
    };
    const Case cases[] = {
        {{{0, 1}, {2, 1}, {2, 2}, {5, 2}, {5, 3}, {9, 3}}, {2, 5, 9}, {0, 2, 2, 5, 5, 9}},
        {{{0, 1}, {4, 1}}, {4}, {0, 4}},
        // An odd count: the integer half of the points are layers.
        {{{0, 1}, {2, 1}, {2, 2}, {5, 2}, {5, 3}}, {2, 5}, {0, 2, 2, 5}},
        // A boundary the file gives once, as a bottom or as the next top, is that depth; one it
        // gives as neither stays unknown.
        {{{0, 1}, {5, 1}, {5, 2}, {M, 2}, {12, 3}, {30, 3}}, {5, 12, 30}, {0, 5, 5, 12, 12, 30}},
        {{{0, 1}, {M, 1}, {5, 2}, {M, 2}, {M, 3}, {40, 3}}, {5, M, 40}, {0, 5, 5, M, M, 40}},
        {{{M, 1}, {M, 1}, {M, 2}, {40, 2}}, {M, 40}, {0, M, M, 40}},
    };
    for (const Case& c : cases) {
        carotagedata b;
        b.kind = 1;
        b.curve = c.curve;
        for (size_t i = 0; i < c.curve.size(); ++i) {
            b.colors.push_back(static_cast<int32_t>(10 * (i / 2)));
            b.patterns.push_back(static_cast<int32_t>(i / 2));
            b.captions.push_back("c" + std::to_string(i / 2));
        }
        SteppedToLayers(b);
        EXPECT_EQ(b.depths, c.layerDepths);
        const size_t layers = c.layerDepths.size();
        ASSERT_EQ(b.colors.size(), layers);
        for (size_t s = 0; s < layers; ++s) {
            EXPECT_EQ(b.colors[s], static_cast<int32_t>(10 * s));
            EXPECT_EQ(b.captions[s], "c" + std::to_string(s));
        }
        LayersToStepped(b);
        EXPECT_EQ(curveDepths(b), c.backDepths);
        EXPECT_EQ(b.colors.size(), 2 * layers);
        for (size_t s = 0; s < layers; ++s) {
            EXPECT_EQ(b.patterns[2 * s], static_cast<int32_t>(s));
            EXPECT_EQ(b.patterns[2 * s + 1], static_cast<int32_t>(s));
        }
    }
}

TEST(ReliefPoints, AddUniquePointKeepsTheFirstAtAPosition) {
    arofcomplexM relief;
    AddUniquePoint(relief, {10, 100});
    AddUniquePoint(relief, {10.000009, 200});  // within 1e-5: the first stays
    AddUniquePoint(relief, {10.00002, 300});   // beyond
    AddUniquePoint(relief, {5, 50});
    AddUniquePoint(relief, {9.99999, 60});     // within 1e-5 of 10 (below)
    EXPECT_EQ(relief, (arofcomplexM{{10, 100}, {10.00002, 300}, {5, 50}}));
}

}  // namespace
}  // namespace quor
