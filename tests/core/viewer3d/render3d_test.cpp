// The 3D viewer's drawing side without a window: palette coordinates, normals and turns, the
// colour scale, colour limits, axis scales, the view's projection and the GPU buffers.
#include "core/viewer3d/render3d.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace quor {
namespace {

// A state with one vertical section (a 2 x 2 grid of points, one cell) in the plane y = 50 from
// x = 0 to 100 and z = 0 to 40, whose values are the given four.
SectionViewerState OneSection(arofdoubleM values = {1, 10, 100, 1000}) {
    SectionViewerState state;
    state.sections.resize(2);
    fdata& s = state.sections[1];
    s.visible = true;
    s.parameterCount = 0;
    s.points = {{0, 50, 0, values[0], 0}, {100, 50, 0, values[1], 1}, {100, 50, 40, values[2], 1}, {0, 50, 40, values[3], 0}};
    s.cells = {{0, 1, 2, 3}};
    s.corners = {s.points[0], s.points[1], s.points[2], s.points[3]};
    s.vertices = {{0, 50}, {100, 50}};
    ComputeSectionExtents(state);
    return state;
}

TEST(Render3D, ValueTexCoordTable) {
    struct Case {
        double v, lo, hi;
        bool log;
        double s;
    } cases[] = {
        {31.62, 1, 1000, true, 256.0 / 520},  // the middle of the logarithms
        {1, 1, 1000, true, 0.01},              // k = 0 gives 0.01, not 0
        {0.5, 1, 1000, true, 0.01},
        {1000, 1, 1000, true, 511.0 / 520},     // the strip's last texels stay unused
        {5000, 1, 1000, true, 511.0 / 520},
        {50, 0, 100, false, 256.0 / 520},
        {50, 0, 100, true, 256.0 / 520},        // a limit <= 0: linear, not NaN
        {7, 3, 3, false, 0.01},                 // equal limits: the lower end
        {0, 1, 1000, true, 0.01},               // no logarithm of 0
    };
    for (const Case& c : cases) {
        const TexCoord t = ValueTexCoord(c.v, c.lo, c.hi, c.log);
        EXPECT_DOUBLE_EQ(t.s, c.s) << c.v << " in " << c.lo << ".." << c.hi;
        EXPECT_EQ(t.t, 1.0);
    }
}

TEST(Render3D, PaletteStripTakesEntries0To511) {
    arofintM table(514);
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<int32_t>(i * 3);
    arofintM strip;
    UpdatePaletteStrip(table, strip);
    ASSERT_EQ(strip.size(), 512u);
    EXPECT_EQ(strip[0], 0);
    EXPECT_EQ(strip[511], 511 * 3);
    UpdatePaletteStrip(arofintM{5, 6}, strip);  // a short table: the rest black
    ASSERT_EQ(strip.size(), 512u);
    EXPECT_EQ(strip[1], 6);
    EXPECT_EQ(strip[2], 0);
}

TEST(Render3D, QuadNormalAndTurns) {
    const Vec3 n = QuadNormal({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    EXPECT_DOUBLE_EQ(n.x, 0);
    EXPECT_DOUBLE_EQ(n.y, 0);
    EXPECT_DOUBLE_EQ(n.z, -1);
    const Vec3 big = QuadNormal({0, 0, 0}, {0, 0, 300}, {0, 500, 300});
    EXPECT_DOUBLE_EQ(std::hypot(big.x, big.y, big.z), 1.0);
    // Coinciding or collinear corners (a section of zero height): no normal, no division by 0.
    const Vec3 flat = QuadNormal({0, 0, 0}, {5, 0, 0}, {10, 0, 0});
    EXPECT_EQ(flat.x, 0);
    EXPECT_EQ(flat.y, 0);
    EXPECT_EQ(flat.z, 0);

    struct Case {
        std::vector<ScreenPoint> q;
        bool positive;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},   // clockwise on a y-down screen
        {{{0, 10}, {10, 10}, {10, 0}, {0, 0}}, false},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false},   // collinear: zero is not positive
        // Four corners examine only 1, 2, 3 (here collinear), never 0, 1, 2.
        {{{0, 50}, {0, 0}, {10, 0}, {20, 0}}, false},
        // Five points step back past the collinear last triple.
        {{{0, 0}, {0, 10}, {10, 0}, {10, 10}, {10, 20}}, true},
        {{{0, 0}, {10, 0}, {10, 10}}, true},            // three points: the one triple
        {{{0, 0}, {10, 0}}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(IsPositiveTurn(cases[i].q), cases[i].positive) << i;
}

TEST(Render3D, ColorScaleTickCounts) {
    EXPECT_EQ(ColorScaleTickCount(141, 13), 5);
    EXPECT_EQ(ColorScaleTickCount(20, 13), 2);
    EXPECT_EQ(ColorScaleTickCount(500, 13), 7);
    EXPECT_EQ(ColorScaleTickCount(100, 0), 7);  // no text height: no division by zero
}

TEST(Render3D, ColorScaleTicksAndLabels) {
    struct Case {
        double lo, hi;
        bool log;
        int n;
        arofdoubleM ticks;
        arofstrM labels;
    } cases[] = {
        {0, 100, false, 5, {0, 25, 50, 75, 100}, {"0", "25", "50", "75", "100"}},
        {0, 2, false, 5, {0, 0.5, 1, 1.5, 2}, {"0", "0.5", "1.0", "1.5", "2.0"}},
        {1, 1000, true, 4, {1, 10, 100, 1000}, {"1", "10", "100", "1000"}},
        {-10, 10, false, 3, {-10, 0, 10}, {"-10", "0", "10"}},
        {0, 100, true, 3, {0, 50, 100}, {"0", "50", "100"}},  // logarithmic flag with 0: linear
    };
    for (const Case& c : cases) {
        const arofdoubleM ticks = RoundColorScaleTicks(ColorScaleTickValues(c.lo, c.hi, c.n, c.log));
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (size_t k = 0; k < ticks.size(); ++k) EXPECT_EQ(ticks[k], c.ticks[k]) << c.lo << ".." << c.hi << " #" << k;
        EXPECT_EQ(ColorScaleLabels(ticks), c.labels) << c.lo << ".." << c.hi;
    }
    // Equal limits: no rounding by a distance of zero, labels still plain numbers.
    EXPECT_EQ(ColorScaleLabels(RoundColorScaleTicks({3, 3})), (arofstrM{"3", "3"}));
}

TEST(Render3D, ColorScaleLayoutRoundsTheLimits) {
    SectionViewerState state = OneSection();
    state.colorLimits[0] = {1.2345, 987.6};
    ColorScaleLayout l;
    ASSERT_TRUE(LayoutColorScale(state, 10, 10, 150, 60, 13, l));
    EXPECT_EQ(l.width, 51);
    EXPECT_EQ(l.barHeight, 141);
    EXPECT_EQ(l.pictureHeight, 141 + 26);
    ASSERT_EQ(l.ticks.size(), 5u);
    EXPECT_EQ(l.ticks.front(), 1.2);
    EXPECT_EQ(l.ticks.back(), 990);
    // Drawing the scale moves the colour limits to the rounded end ticks.
    EXPECT_EQ(state.colorLimits[0].re, 1.2);
    EXPECT_EQ(state.colorLimits[0].im, 990);
    EXPECT_EQ(l.rowColorIndex.front(), 512);
    EXPECT_EQ(l.rowColorIndex.back(), 0);
    EXPECT_DOUBLE_EQ(l.tickY.front(), 140 + 13);
    EXPECT_DOUBLE_EQ(l.tickY.back(), 13);

    SectionViewerState empty;
    empty.colorLimits[0] = {1, 10};
    EXPECT_FALSE(LayoutColorScale(empty, 10, 10, 150, 60, 13, l));
    EXPECT_EQ(empty.colorLimits[0].re, 1);
    SectionViewerState never = OneSection();  // limits never computed: no scale
    EXPECT_FALSE(LayoutColorScale(never, 10, 10, 150, 60, 13, l));
}

TEST(Render3D, ColorLimits) {
    struct Case {
        arofdoubleM values;
        double lo, hi;
    } cases[] = {
        {{5, 5, 5, 5}, 2.5, 10},
        {{0, 0, 0, 0}, -1, 1},      // (0, 0) would stay equal
        {{-4, -4, -4, -4}, -8, -2}, // (v / 2, 2 v) would invert them
        {{3, 1, 9, 2}, 1, 9},
    };
    for (const Case& c : cases) {
        SectionViewerState state = OneSection(c.values);
        UpdateColorLimits(state, true);
        EXPECT_EQ(state.colorLimits[0].re, c.lo);
        EXPECT_EQ(state.colorLimits[0].im, c.hi);
    }
    // Not automatic: computed only once; typed equal limits are spread too.
    SectionViewerState state = OneSection({3, 1, 9, 2});
    UpdateColorLimits(state, false);
    EXPECT_EQ(state.colorLimits[0].im, 9);
    state.colorLimits[0] = {4, 4};
    UpdateColorLimits(state, false);
    EXPECT_EQ(state.colorLimits[0].re, 2);
    EXPECT_EQ(state.colorLimits[0].im, 8);
    // No points at all: the limits stay unset.
    SectionViewerState none;
    none.sections.resize(2);
    UpdateColorLimits(none, true);
    EXPECT_EQ(none.colorLimits[0].re, 1e10);
    EXPECT_EQ(none.colorLimits[0].im, -1e10);
    EXPECT_EQ(ColorLimitText(2.5), "2.50");  // one extra digit
}

// Polarizability shown: a section that has resistivity only (its mesh empty, its points still
// the resistivity ones) does not stretch the automatic limits.
TEST(Render3D, ColorLimitsLeaveOutSectionsWithoutTheShownParameter) {
    SectionViewerState state = OneSection({0.5, 1, 2, 3.5});
    state.sections[1].parameterCount = 1;
    state.sections.push_back(state.sections[1]);
    fdata& resistivityOnly = state.sections[2];
    resistivityOnly.parameterCount = 0;
    resistivityOnly.cells.clear();
    for (point3d& p : resistivityOnly.points) p.value = 220;
    state.parameterIndex = 1;
    UpdateColorLimits(state, true);
    EXPECT_EQ(state.colorLimits[1].re, 0.5);
    EXPECT_EQ(state.colorLimits[1].im, 3.5);
}

TEST(Render3D, TypedColorLimits) {
    SectionViewerState state = OneSection();
    state.colorLimits[0] = {1, 100};
    EXPECT_TRUE(SetTypedColorLimit(state, false, "2,5"));
    EXPECT_EQ(state.colorLimits[0].re, 2.5);
    EXPECT_TRUE(SetTypedColorLimit(state, true, "500"));
    EXPECT_EQ(state.colorLimits[0].im, 500);
    // Not a number, or no logarithm for the logarithmic resistivity: refused, nothing changed.
    for (const char* text : {"", "abc", "0", "-3", "nan"}) EXPECT_FALSE(SetTypedColorLimit(state, false, text)) << text;
    EXPECT_EQ(state.colorLimits[0].re, 2.5);
    state.parameterIndex = 1;  // linear polarizability takes any number
    EXPECT_TRUE(SetTypedColorLimit(state, false, "-3"));
    EXPECT_EQ(state.colorLimits[1].re, -3);
}

TEST(Render3D, AxisScales) {
    SectionViewerState state;
    state.sections.resize(2);
    state.extents = {0, 1000, 0, 10, 0, 100};
    AxisRanges3 r;
    ASSERT_TRUE(ApplyAxisScales(state, 500, 500, 500, r));
    EXPECT_EQ(r.bottom, (AxisRange{0, 1000}));
    EXPECT_EQ(r.depth, (AxisRange{0, 10}));
    EXPECT_EQ(r.left, (AxisRange{0, 100}));
    // Equal scale: uX = 2 is the largest; Y widened by 10 * (2 / 0.02 - 1) / 2 = 495 a side.
    state.equalScale = true;
    ASSERT_TRUE(ApplyAxisScales(state, 500, 500, 500, r));
    EXPECT_EQ(r.bottom, (AxisRange{0, 1000}));
    EXPECT_DOUBLE_EQ(r.depth.min, -495);
    EXPECT_DOUBLE_EQ(r.depth.max, 505);
    EXPECT_DOUBLE_EQ(r.left.min, -450);
    EXPECT_DOUBLE_EQ(r.left.max, 550);
    // A factor above 1 widens the range: that direction shrinks on the screen.
    state.axisFactors = {2, 1, 1};
    ASSERT_TRUE(ApplyAxisScales(state, 500, 500, 500, r));
    EXPECT_DOUBLE_EQ(r.bottom.min, -500);
    EXPECT_DOUBLE_EQ(r.bottom.max, 1500);
    // An axis of no length: the plain extents.
    ASSERT_TRUE(ApplyAxisScales(state, 500, 0, 500, r));
    EXPECT_EQ(r.depth, (AxisRange{0, 10}));
    // A zero extent counts as one unit (no division by zero); equal scale stays finite.
    state.extents = {0, 1000, 5, 5, 0, 100};
    state.axisFactors = {1, 1, 1};
    ASSERT_TRUE(ApplyAxisScales(state, 500, 500, 500, r));
    EXPECT_DOUBLE_EQ(r.depth.min + r.depth.max, 10);
    EXPECT_DOUBLE_EQ(r.depth.max - r.depth.min, 1000);
    state.equalScale = false;
    ASSERT_TRUE(ApplyAxisScales(state, 500, 500, 500, r));
    EXPECT_EQ(r.depth, (AxisRange{4.5, 5.5}));
    // No section: the sentinels leave the axes as they are.
    ComputeSectionExtents(state);
    const AxisRanges3 before = r;
    EXPECT_FALSE(ApplyAxisScales(state, 500, 500, 500, r));
    EXPECT_EQ(r.bottom, before.bottom);
    EXPECT_EQ(r.left, before.left);
}

TEST(Render3D, AxisFactorControls) {
    EXPECT_DOUBLE_EQ(TrackBarFactor(0), 0.1);
    EXPECT_DOUBLE_EQ(TrackBarFactor(50), 1);
    EXPECT_DOUBLE_EQ(TrackBarFactor(100), 10);
    for (int pos : {0, 4, 50, 77, 100}) EXPECT_EQ(TrackBarPosition(TrackBarFactor(pos)), pos);
    EXPECT_EQ(TrackBarPosition(0.01), 0);
    EXPECT_EQ(TrackBarPosition(1000), 100);
    EXPECT_EQ(AxisFactorsText({1, 1, 1}), "1:1:1");
    EXPECT_EQ(AxisFactorsText({TrackBarFactor(0), 1, TrackBarFactor(100)}), "0.1:1:10");
    std::array<double, 3> f{1, 1, 1};
    EXPECT_TRUE(ReadAxisFactorsText("2:0.001:3", f));
    EXPECT_EQ(f, (std::array<double, 3>{2, 0.01, 3}));
    EXPECT_TRUE(ReadAxisFactorsText("5", f));
    EXPECT_EQ(f, (std::array<double, 3>{5, 0.01, 3}));
    EXPECT_FALSE(ReadAxisFactorsText(":x:", f));
    EXPECT_EQ(f, (std::array<double, 3>{5, 0.01, 3}));
}

TEST(Render3D, ProjectionFrontView) {
    Projection3D p;
    AxisRanges3 axes{{0, 100}, {0, 100}, {0, 40}};
    p.setup(800, 600, axes, View3DState{});
    EXPECT_EQ(p.boxWidth(), 680);
    EXPECT_EQ(p.boxHeight(), 480);
    EXPECT_EQ(p.boxDepth(), 480);
    EXPECT_DOUBLE_EQ(p.bottomPos(50), 340);
    EXPECT_DOUBLE_EQ(p.leftPos(40), 480);  // z grows downward
    // The box centre is the canvas centre; x runs right, z down, y into the screen (smaller).
    const ScreenPoint c = p.projectData(50, 50, 20);
    EXPECT_NEAR(c.x, 400, 1e-9);
    EXPECT_NEAR(c.y, 300, 1e-9);
    EXPECT_GT(p.projectData(100, 50, 20).x, c.x);
    EXPECT_GT(p.projectData(50, 50, 40).y, c.y);
    EXPECT_LT(p.projectData(100, 100, 20).x, p.projectData(100, 0, 20).x);
    // Offsets move the picture; a larger zoom enlarges it.
    View3DState moved;
    moved.horizOffset = 30;
    moved.vertOffset = -20;
    p.setup(800, 600, axes, moved);
    EXPECT_NEAR(p.projectData(50, 50, 20).x, 430, 1e-9);
    EXPECT_NEAR(p.projectData(50, 50, 20).y, 280, 1e-9);
    View3DState zoomed;
    zoomed.zoom = 40;
    Projection3D q;
    q.setup(800, 600, axes, zoomed);
    p.setup(800, 600, axes, View3DState{});
    EXPECT_GT(q.projectData(100, 0, 0).x - 400, 1.9 * (p.projectData(100, 0, 0).x - 400));
}

TEST(Render3D, ClipMatrixMatchesTheProjection) {
    const AxisRanges3 axes{{1000, 1100}, {2000, 2050}, {-10, 30}};
    const Vec3 origin{1040, 2010, 5};
    for (View3DState v : {View3DState{}, View3DState{30, 137, 320, 15, -7, 50}, View3DState{20, 200, 300, 0, 0, 0}}) {
        Projection3D p;
        p.setup(640, 480, axes, v);
        const auto m = p.clipMatrix(origin);
        for (const Vec3& d : {Vec3{1000, 2000, -10}, Vec3{1100, 2050, 30}, Vec3{1033, 2041, 12}}) {
            const double r[4] = {d.x - origin.x, d.y - origin.y, d.z - origin.z, 1};
            double clip[4] = {0, 0, 0, 0};
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) clip[row] += m[static_cast<size_t>(col * 4 + row)] * r[col];
            const ScreenPoint s = p.projectData(d.x, d.y, d.z);
            EXPECT_NEAR((clip[0] / clip[3] + 1) / 2 * 640, s.x, 1e-2) << v.rotation;
            EXPECT_NEAR((1 - clip[1] / clip[3]) / 2 * 480, s.y, 1e-2) << v.rotation;
            EXPECT_LT(std::fabs(clip[2] / clip[3]), 1.0);  // inside the depth range
        }
    }
}

TEST(Render3D, SectionNormalFacesTheViewerFromBothSides) {
    const SectionViewerState state = OneSection();
    const AxisRanges3 axes{{0, 100}, {0, 100}, {0, 40}};
    for (int rotation : {360, 180, 30, 300}) {
        View3DState v;
        v.rotation = rotation;
        v.elevation = 340;
        Projection3D p;
        p.setup(800, 600, axes, v);
        bool lit = false;
        const Vec3 n = SectionNormal(state.sections[1], p, lit);
        EXPECT_TRUE(lit);
        EXPECT_GT(p.eyeDirection(n).z, 0.1) << rotation;  // toward the viewer, so the light reaches it
    }
    // Corners of a section of zero height: drawn unlit.
    fdata flat = state.sections[1];
    flat.corners = {{0, 50, 0}, {50, 50, 0}, {100, 50, 0}, {100, 50, 0}};
    Projection3D p;
    p.setup(800, 600, axes, View3DState{});
    bool lit = true;
    SectionNormal(flat, p, lit);
    EXPECT_FALSE(lit);
}

TEST(Render3D, SectionBuffers) {
    SectionViewerState state = OneSection();
    state.colorLimits[0] = {1, 1000};
    // The plane (element 0): one triangle; a cell with a bad index is left out.
    fdata& plane = state.sections[0];
    plane.points = {{0, 0, 0, 0, 0}, {0, 0, 20, 10, 0}, {100, 0, 20, 100, 0}, {100, 100, 20, 1000, 0}};
    plane.cells = {{1, 2, 3}, {1, 2, 9}};
    plane.corners = {plane.points[1], plane.points[2], plane.points[3], plane.points[1]};
    SectionBuffers b;
    BuildSectionBuffers(state, b);
    ASSERT_EQ(b.ranges.size(), 2u);
    EXPECT_EQ(b.ranges[0].section, 0u);
    EXPECT_EQ(b.ranges[0].indexCount, 3u);
    EXPECT_EQ(b.ranges[1].section, 1u);
    EXPECT_EQ(b.ranges[1].firstIndex, 3u);
    EXPECT_EQ(b.ranges[1].indexCount, 6u);  // a quadrilateral as two triangles
    EXPECT_EQ(b.indices, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 4, 6, 7}));
    ASSERT_EQ(b.texCoords.size(), 8u);
    EXPECT_FLOAT_EQ(b.texCoords[4], 0.01f);
    EXPECT_FLOAT_EQ(b.texCoords[7], static_cast<float>(511.0 / 520));
    EXPECT_FLOAT_EQ(b.texCoords[5], static_cast<float>(ValueTexCoord(10, 1, 1000, true).s));
    // Positions relative to the centre of the extents.
    EXPECT_FLOAT_EQ(b.positions[3 * 5 + 0], 50.0f);
    EXPECT_FLOAT_EQ(b.positions[3 * 6 + 2], 20.0f);
    EXPECT_TRUE(BuffersMatchLimits(state, b));
    state.colorLimits[0].im = 500;
    EXPECT_FALSE(BuffersMatchLimits(state, b));
    EXPECT_TRUE(SectionDrawable(state, 1));
    state.parameterIndex = 1;
    EXPECT_FALSE(SectionDrawable(state, 1));  // the section has no polarizability
}

TEST(Render3D, AxisTicks) {
    EXPECT_EQ(AxisTickValues(0, 1000, 5), (arofdoubleM{0, 200, 400, 600, 800, 1000}));
    EXPECT_EQ(AxisTickValues(-3, 7, 5), (arofdoubleM{-2, 0, 2, 4, 6}));
    EXPECT_EQ(AxisTickValues(5, 5, 4), (arofdoubleM{5}));
    EXPECT_EQ(AxisTickLabel(2.5, 0.5), "2.5");
    EXPECT_EQ(AxisTickLabel(200, 200), "200");
    EXPECT_EQ(AxisTickLabel(-0.0, 1), "0");
}

// Numbers near the largest double on the axes, the colour scale and its limit fields: the short
// form that reads back as the number, never hundreds of digits.
TEST(Render3D, LabelsNearTheLargestDoubleAreShort) {
    EXPECT_EQ(AxisTickLabel(1.7e308, 1e307), "1.7E308");
    EXPECT_EQ(AxisTickLabel(-1.2e300, 2e299), "-1.2E300");
    EXPECT_EQ(AxisTickLabel(1e20, 1e19), "1E20");
    EXPECT_EQ(AxisTickLabel(123456789012, 1e10), "123456789012");  // ordinary numbers as before
    EXPECT_EQ(ColorScaleLabels({0, 8.5e307, 1.7e308}), (arofstrM{"0", "8.5E307", "1.7E308"}));
    EXPECT_EQ(ColorLimitText(1.7e308), "1.7E308");
    EXPECT_EQ(ColorLimitText(-DBL_MAX), "-1.7976931348623157E308");
    EXPECT_EQ(AxisFactorsText({1e300, 1, 0.5}), "1E300:1:0.5");
    std::array<double, 3> f{};
    EXPECT_TRUE(ReadAxisFactorsText(AxisFactorsText({1e300, 1, 0.5}), f));
    EXPECT_EQ(f[0], 1e300);
}

}  // namespace
}  // namespace quor
