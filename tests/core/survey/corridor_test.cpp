// The selection corridor around a drawn line.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/survey/corridor.h"

namespace quor {
namespace {

TEST(Corridor, HalfWidthFromThePlanDiagonal) {
    // 15 % of a 300 x 400 plan (diagonal 500): 7.5 to each side.
    const arofcomplexM band = BuildSelectionCorridor({{0, 0}, {100, 0}}, 15, 300, 400);
    ASSERT_EQ(band.size(), 5u);
    EXPECT_NEAR(band[0].re, -0.1, 1e-12);
    EXPECT_NEAR(band[0].im, -7.5, 1e-12);
    EXPECT_NEAR(band[1].re, 100.1, 1e-12);
    EXPECT_NEAR(band[1].im, -7.5, 1e-12);
    EXPECT_NEAR(band[2].im, 7.5, 1e-12);
    EXPECT_EQ(band[4], band[0]);
    EXPECT_TRUE(PointInCorridor({50, 7.4}, band));
    EXPECT_FALSE(PointInCorridor({50, 7.6}, band));
    EXPECT_FALSE(PointInCorridor({100.2, 0}, band));
}

TEST(Corridor, VerticesAndDegenerateLines) {
    const arofcomplexM l{{0, 0}, {100, 0}, {100, 100}, {200, 150}};
    const arofcomplexM band = BuildSelectionCorridor(l, 10, 300, 400);
    EXPECT_EQ(band.size(), 2 * l.size() + 1);
    // The mitred corner at (100, 0) lies at (100 + w, -w) on the right side.
    EXPECT_NEAR(band[1].re, 105, 1e-9);
    EXPECT_NEAR(band[1].im, -5, 1e-9);
    // A repeated vertex changes nothing.
    const arofcomplexM twice{{0, 0}, {100, 0}, {100, 0}, {100, 100}, {200, 150}};
    EXPECT_EQ(BuildSelectionCorridor(twice, 10, 300, 400), band);
    // A closed line selects nothing; fewer than two vertices give no outline.
    const arofcomplexM closed = BuildSelectionCorridor({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, 10, 300, 400);
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_FALSE(PointInCorridor({0, 0}, closed));
    EXPECT_FALSE(PointInCorridor({50, 1}, closed));
    EXPECT_TRUE(BuildSelectionCorridor({{1, 1}}, 10, 300, 400).empty());
    // Collinear neighbours: the corner is the midpoint of the two (equal) offset points.
    const arofcomplexM straight = BuildSelectionCorridor({{0, 0}, {50, 0}, {100, 0}}, 15, 300, 400);
    ASSERT_EQ(straight.size(), 7u);
    EXPECT_NEAR(straight[1].re, 50, 1e-12);
    EXPECT_NEAR(straight[1].im, -7.5, 1e-12);
}

TEST(Corridor, EdgeRule) {
    const arofcomplexM triangle{{0, 0}, {10, 0}, {0, 10}};
    // y = 0 is the lower end of both slanted edges: the crossing to the right counts.
    EXPECT_TRUE(PointInCorridor({5, 0}, triangle));
    // y = 10 is the upper end of both: nothing counts, also just left of the apex.
    EXPECT_FALSE(PointInCorridor({-1e-9, 10}, triangle));
    EXPECT_TRUE(PointInCorridor({2, 2}, triangle));
}

TEST(Corridor, OffsetAndIntersection) {
    const complex p = OffsetSegmentPoint({0, 0}, {10, 0}, true, 2);
    EXPECT_EQ(p, (complex{0, -2}));  // to the right of the direction
    EXPECT_EQ(OffsetSegmentPoint({3, 3}, {3, 3}, false, 2), (complex{3, 3}));
    bool ok = true;
    const complex x = IntersectLines({0, 0}, {10, 10}, {0, 10}, {10, 0}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(x.re, 5, 1e-12);
    EXPECT_NEAR(x.im, 5, 1e-12);
    IntersectLines({0, 0}, {1, 0}, {0, 1}, {1, 1}, &ok);
    EXPECT_FALSE(ok);
}

// Lines that reach the largest double, even from its negative end to its positive one: the band
// keeps its width and selects what lies within it, beside the ends too.
TEST(Corridor, LinesReachingTheLargestDouble) {
    const double big = 1.7e308;
    struct Case {
        const char* name;
        arofcomplexM line;
        double planWidth, planHeight;  // the half-width is 1.5 % of the diagonal
        complex P;
        bool inside;
    } cases[] = {
        // Diagonal 2.4e308: a half-width of 3.6e306.
        {"beside the first vertex", {{0, 0}, {big, -big}}, big, big, {10, 0}, true},
        {"behind the first vertex", {{0, 0}, {big, -big}}, big, big, {-1e305, 1e305}, true},
        {"on the middle", {{0, 0}, {big, -big}}, big, big, {big / 2, -big / 2}, true},
        {"beside the middle", {{0, 0}, {big, -big}}, big, big, {big / 2 + 1e306, -big / 2 + 1e306}, true},
        {"off the line", {{0, 0}, {big, -big}}, big, big, {0, 1e307}, false},
        // Diagonal 1.4e300: a half-width of 2.1e298.
        {"across the doubles, inside", {{-big, 0}, {big, 0}}, 1e300, 1e300, {0, 1e298}, true},
        {"across the doubles, outside", {{-big, 0}, {big, 0}}, 1e300, 1e300, {0, 3e298}, false},
        {"across the doubles, near its end", {{-big, 0}, {big, 0}}, 1e300, 1e300, {1.6e308, -1e298}, true},
        {"bent at the largest double", {{0, 0}, {DBL_MAX, 0}, {DBL_MAX, -DBL_MAX}}, 1e300, 1e300, {1.7e308, -1e298}, true},
        // Collinear vertices beyond half the largest double: the corner between the two parallel
        // offset segments is their midpoint, finite.
        {"straight through vertices past 9e307", {{0, 1e308}, {1e308, 1e308}, {1.7e308, 1e308}}, 1e300, 1e300,
         {1.2e308, 1e308 + 1e298}, true},
        {"straight through vertices past 9e307, beside the middle", {{0, 1e308}, {1e308, 1e308}, {1.7e308, 1e308}},
         1e300, 1e300, {1e308, 1e308 - 1e298}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const arofcomplexM band = BuildSelectionCorridor(c.line, 15, c.planWidth, c.planHeight);
        ASSERT_EQ(band.size(), 2 * c.line.size() + 1);
        for (const complex& v : band) EXPECT_TRUE(std::isfinite(v.re) && std::isfinite(v.im)) << v.re << " " << v.im;
        EXPECT_EQ(PointInCorridor(c.P, band), c.inside);
    }
    // The pieces on their own.
    const complex p = OffsetSegmentPoint({-big, 0}, {big, 0}, true, 2);
    EXPECT_EQ(p, (complex{-big, -2}));
    bool ok = false;
    const complex x = IntersectLines({-big, -big}, {big, big}, {-big, big}, {big, -big}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(x, (complex{0, 0}));
}

}  // namespace
}  // namespace quor
