// Value edits, limits, fixed flags and the model table operations.
#include <gtest/gtest.h>

#include "core/settings/headless_host.h"
#include "core/project/layeredit.h"
#include "core/settings/messages.h"
#include "core/project/model_globals.h"
#include "core/project/modelundo.h"
#include "model_fixtures.h"

namespace quor {
namespace {

using test::installProject;
using test::lineStation;
using test::makeModelStation;
using test::ModelGlobalsGuard;

// Depths 0, 10, 30; thicknesses 10, 20.
StationData threeLayers() { return makeModelStation({100, 10, 1000}, {10, 5, 1}, {10, 20}); }

TEST(SetLayerValue, Parameters) {
    struct Case {
        int kind, layer;
        double value;
        complex limits;
        bool fixed;
        bool result;
        double stored;
    };
    const Case cases[] = {
        {0, 0, 0, {}, false, true, 0.001},
        {0, 0, 2e7, {}, false, true, 1e7},
        {0, 0, 100, {}, false, false, 100},         // unchanged value
        {0, 1, 70, {5, 50}, false, true, 50},       // moved to the nearer limit
        {0, 1, 2, {5, 50}, false, true, 5},
        {0, 1, 70, {}, true, false, 10},            // fixed
        {1, 2, -3, {}, false, true, 0},              // chargeability bound 0
        {1, 2, 150, {}, false, true, 99},
        {0, 3, 70, {}, false, false, 0},             // no such layer
        {2, 0, 70, {}, false, false, 0},             // no such kind
        {0, 0, NoValueMarker, {}, false, false, 100},
    };
    for (const Case& c : cases) {
        StationData s = threeLayers();
        if (c.kind <= 1 && c.layer < 3) {
            s.paramLimits[c.kind][c.layer] = c.limits;
            s.paramFixed[c.kind][c.layer] = c.fixed;
        }
        const StationData before = s;
        EXPECT_EQ(SetLayerValue(s, c.kind, QuantityParam, c.layer, c.value), c.result) << c.value;
        if (c.kind <= 1 && c.layer < 3) { EXPECT_EQ(s.params[c.kind][c.layer], c.stored) << c.value; }
        if (!c.result) { EXPECT_EQ(s.params, before.params); }
    }
}

TEST(SetLayerValue, ThicknessesAndDepths) {
    struct Case {
        int mode, index;
        double value;
        complex limit;  // thickness limits for mode 1 tests of depth order, depth limits of boundary 2 otherwise
        bool result;
        arofdoubleM thick, depth;
    };
    const Case cases[] = {
        {1, 0, 15, {}, true, {15, 20}, {0, 15, 35}},
        {1, 0, 0.005, {}, true, {0.01, 20}, {0, 0.01, 20.01}},     // raised to the smallest thickness
        {1, 0, 15, {25, 32}, false, {10, 20}, {0, 10, 30}},          // boundary 2 would leave its limits
        {1, 1, 5e5, {}, true, {10, 100000}, {0, 10, 100010}},
        {2, 1, 20, {}, true, {20, 10}, {0, 20, 30}},               // both adjoining thicknesses change
        {2, 2, 12, {}, true, {10, 2}, {0, 10, 12}},
        {2, 1, -5, {}, false, {10, 20}, {0, 10, 30}},               // above the boundary above
        {2, 1, 30, {}, false, {10, 20}, {0, 10, 30}},               // at the boundary below
        {2, 1, 29.995, {}, false, {10, 20}, {0, 10, 30}},           // leaves a thickness below 0.01
        {2, 0, 5, {}, false, {10, 20}, {0, 10, 30}},                // the model top is no boundary
        {2, 2, 40, {32, 35}, true, {10, 25}, {0, 10, 35}},          // clamped into its depth limits
        {1, 2, 5, {}, false, {10, 20}, {0, 10, 30}},                // no such thickness
    };
    for (const Case& c : cases) {
        StationData s = threeLayers();
        s.depthLimits[2] = c.limit;
        EXPECT_EQ(SetLayerValue(s, 0, c.mode, c.index, c.value), c.result) << c.mode << " " << c.value;
        EXPECT_EQ(s.thickness, c.thick) << c.mode << " " << c.value;
        ASSERT_EQ(s.depth.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(s.depth[i], c.depth[i], 1e-9) << c.mode << " " << c.value;
    }
    StationData fixed = threeLayers();
    fixed.thicknessFixed[0] = true;
    fixed.depthFixed[2] = true;
    EXPECT_FALSE(SetLayerValue(fixed, 0, QuantityThickness, 0, 15));
    EXPECT_FALSE(SetLayerValue(fixed, 0, QuantityDepth, 2, 40));
    EXPECT_EQ(fixed.depth, (arofdoubleM{0, 10, 30}));
}

TEST(SetLayerLimits, RefusalsAndMoves) {
    struct Case {
        int kind, quantity, index;
        double lower, upper;
        bool result;
        double value;  // the quantity's value afterwards
    };
    const Case cases[] = {
        {0, 0, 0, 5, 50, true, 50},
        {0, 0, 1, 20, 50, true, 20},
        {0, 0, 0, 0, 0, false, 100},         // a resistivity's limits cannot be cleared
        {1, 0, 0, 0, 0, true, 10},           // a chargeability's can
        {0, 0, 0, 50, 5, false, 100},        // lower above upper
        {0, 0, 0, -1, 5, false, 100},
        {0, 0, 0, 5, 2e7, false, 100},
        {2, 0, 0, 5, 50, false, 100},        // no such kind
        {0, 1, 1, 0.001, 50, false, 20},     // below the smallest thickness
        {0, 1, 1, 1, 15, true, 15},
        {0, 2, 1, -5, -1, false, 10},        // wholly above the boundary above
        {0, 2, 1, 35, 40, false, 10},        // below the boundary below
        {0, 2, 2, 35, 40, true, 35},         // the last boundary has none below it
        {0, 2, 0, 1, 2, false, 0},           // the model top
    };
    for (const Case& c : cases) {
        StationData s = threeLayers();
        EXPECT_EQ(SetLayerLimits(s, c.kind, c.quantity, c.index, c.lower, c.upper), c.result)
            << c.quantity << " " << c.lower << " " << c.upper;
        double v = 0;
        if (c.quantity == 0 && c.kind <= 1) v = s.params[c.kind][c.index];
        if (c.quantity == 1) v = s.thickness[c.index];
        if (c.quantity == 2) v = s.depth[c.index];
        if (c.kind <= 1 || c.quantity != 0) { EXPECT_EQ(v, c.value) << c.quantity << " " << c.lower; }
        if (c.result && c.kind <= 1 && c.quantity == 0) {
            EXPECT_EQ(s.paramLimits[c.kind][c.index], (complex{c.lower, c.upper}));
            EXPECT_EQ(s.paramRanges[c.kind][c.index], (complex{c.lower, c.upper}));
        }
    }
    // A range of zero width (a fix) keeps the saved range.
    StationData s = threeLayers();
    ASSERT_TRUE(SetLayerLimits(s, 0, 0, 0, 5, 50));
    ASSERT_TRUE(SetLayerLimits(s, 0, 0, 0, 20, 20));
    EXPECT_EQ(s.paramLimits[0][0], (complex{20, 20}));
    EXPECT_EQ(s.paramRanges[0][0], (complex{5, 50}));
    EXPECT_EQ(s.params[0][0], 20);
}

class ModelTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        installProject({threeLayers(), threeLayers(), threeLayers()}, 0);
        ResetUndo(project.undoRecord);
    }
    void TearDown() override { project = po{}; }
    ScopedHeadlessHost h;
    ModelGlobalsGuard guard;
    StationData& st(int i = 0) { return lineStation(i); }
};

// Columns of a station with both parameter kinds: 1 resistivity, 2 chargeability,
// 3 thickness, 4 depth; row r is layer r - 1.
TEST_F(ModelTableTest, ColumnMapping) {
    struct Case {
        int column, row, kind, quantity, layer, target;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0}, {2, 3, 1, 0, 2, 0}, {3, 2, 0, 1, 1, 0}, {4, 2, 0, 2, 1, 0},
        {1, 0, 0, 0, -1, 2}, {0, 2, 0, -1, 1, 1}, {0, 0, 0, -1, -1, -1}, {5, 1, 0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        int kind, quantity, layer, target;
        MapModelTableColumn(c.column, c.row, kind, quantity, layer, target);
        EXPECT_EQ(quantity, c.quantity) << c.column << "," << c.row;
        EXPECT_EQ(layer, c.layer) << c.column << "," << c.row;
        EXPECT_EQ(target, c.target) << c.column << "," << c.row;
        if (quantity == 0) { EXPECT_EQ(kind, c.kind); }
    }
    // Resistivity only: the thickness moves to column 2.
    st().hasParamKind = {true, false};
    int kind, quantity, layer, target;
    MapModelTableColumn(2, 1, kind, quantity, layer, target);
    EXPECT_EQ(quantity, QuantityThickness);
    // Chargeability only: column 1 is the chargeability, as the grid shows it.
    st().hasParamKind = {false, true};
    MapModelTableColumn(1, 1, kind, quantity, layer, target);
    EXPECT_EQ(quantity, QuantityParam);
    EXPECT_EQ(kind, 1);
}

TEST_F(ModelTableTest, CellFixedFlag) {
    st().thicknessFixed[1] = true;
    EXPECT_EQ(ModelTableCellFixed(0, 3, 2), 1);  // thickness of layer 2
    EXPECT_EQ(ModelTableCellFixed(0, 3, 1), 0);
    EXPECT_EQ(ModelTableCellFixed(0, 3, 3), -1);  // the half-space has no thickness
    EXPECT_EQ(ModelTableCellFixed(0, 1, 0), -1);  // header
    EXPECT_EQ(ModelTableCellFixed(0, 0, 2), -1);
    EXPECT_EQ(ModelTableCellFixed(0, 4, 1), -1);  // the model top is no boundary
    EXPECT_EQ(ModelTableCellFixed(5, 1, 1), -1);  // no such station
}

TEST_F(ModelTableTest, LimitsFixUnfix) {
    ModelTableEdit(0, OpSetLimits, 1, 1, 5, 50, false, false);
    EXPECT_EQ(st().paramLimits[0][0], (complex{5, 50}));
    EXPECT_EQ(st().params[0][0], 50);
    ModelTableEdit(0, OpFix, 1, 1, 0, 0, false, false);
    EXPECT_TRUE(st().paramFixed[0][0]);
    EXPECT_EQ(st().paramLimits[0][0], (complex{50, 50}));
    EXPECT_FALSE(SetLayerValue(st(), 0, QuantityParam, 0, 7));
    ModelTableEdit(0, OpUnfix, 1, 1, 0, 0, false, false);
    EXPECT_FALSE(st().paramFixed[0][0]);
    EXPECT_EQ(st().paramLimits[0][0], (complex{5, 50}));
    // Unfix on a value that is not fixed clears its limits and range.
    ModelTableEdit(0, OpUnfix, 1, 1, 0, 0, false, false);
    EXPECT_EQ(st().paramLimits[0][0], (complex{}));
    EXPECT_EQ(st().paramRanges[0][0], (complex{}));
    // Each edit refreshed the station and recorded undo.
    EXPECT_EQ(h->calls, (std::vector<std::string>(4, "update 0 1011")));
    EXPECT_EQ(project.undoRecord.cursor, 3);
}

TEST_F(ModelTableTest, PercentLimits) {
    struct Case {
        int column, row;
        double percent;
        complex want;
    };
    const Case cases[] = {
        {1, 1, 50, {100 / 1.5, 150}},    // logarithmic resistivity
        {2, 1, 50, {5, 15}},             // linear chargeability
        {2, 2, 1000, {0, 55}},           // kept inside the chargeability bounds
        {3, 2, 100, {10, 40}},           // thickness 20
        {4, 3, 50, {20, 45}},            // depth 30
    };
    for (const Case& c : cases) {
        SetUp();
        ModelTableEdit(0, OpSetLimits, c.column, c.row, c.percent, 0, false, true);
        int kind, quantity, layer, target;
        MapModelTableColumn(c.column, c.row, kind, quantity, layer, target);
        const complex got = quantity == 0   ? st().paramLimits[kind][layer]
                            : quantity == 1 ? st().thicknessLimits[layer]
                                            : st().depthLimits[layer];
        EXPECT_NEAR(got.re, c.want.re, 1e-12) << c.column << "," << c.row;
        EXPECT_NEAR(got.im, c.want.im, 1e-12) << c.column << "," << c.row;
    }
}

TEST_F(ModelTableTest, DefaultLimitsAndReset) {
    ModelTableEdit(0, OpDefaultLimits, 4, 0, 0, 0, false, false);  // every boundary
    EXPECT_EQ(st().depthLimits[1], (complex{5.01, 19.99}));
    EXPECT_EQ(st().depthLimits[2], (complex{20.01, 39.99}));
    EXPECT_EQ(st().depthRanges[2], (complex{20.01, 39.99}));
    EXPECT_EQ(st().depthLimits[0], (complex{}));
    ModelTableEdit(0, OpDefaultLimits, 1, 2, 0, 0, false, false);
    EXPECT_EQ(st().paramLimits[0][1], (complex{0.1, 100000}));
    ModelTableEdit(0, OpDefaultLimits, 3, 1, 0, 0, false, false);
    EXPECT_EQ(st().thicknessLimits[0], (complex{0.1, 1000}));

    // Reset: the initial value, moved into the current limits.
    ModelTableEdit(0, OpSetLimits, 1, 1, 5, 500, false, false);
    ModelTableEdit(0, OpReset, 1, 1, 0, 0, false, false);
    EXPECT_EQ(st().params[0][0], 5);
    ModelTableEdit(0, OpReset, 3, 2, 0, 0, false, false);
    EXPECT_EQ(st().thickness[1], 1);
    EXPECT_EQ(st().depth, (arofdoubleM{0, 10, 11}));
    ModelTableEdit(0, OpReset, 4, 2, 0, 0, false, false);  // depths are not reset
    EXPECT_EQ(st().depth, (arofdoubleM{0, 10, 11}));
}

TEST_F(ModelTableTest, DepthLimitsStayButTheDepthReturns) {
    ModelTableEdit(0, OpSetLimits, 4, 2, 12, 20, false, false);
    EXPECT_EQ(st().depthLimits[1], (complex{12, 20}));
    EXPECT_EQ(st().depth[1], 10);  // recomputed from the unchanged thicknesses
}

TEST_F(ModelTableTest, HeadersAndRanges) {
    // Column header: every layer of the column, for every station to the end of the line.
    ModelTableEdit(1, OpFix, 1, 0, 0, 0, true, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(st(i).paramFixed[0], (arofboolM{i >= 1, i >= 1, i >= 1})) << i;
    EXPECT_EQ(h->calls, (std::vector<std::string>{"update 1 1011", "update 2 1011"}));
    // Row header: both parameters, the thickness and the depth of the layer.
    ModelTableEdit(0, OpFix, 0, 2, 0, 0, false, false);
    EXPECT_TRUE(st().paramFixed[0][1]);
    EXPECT_TRUE(st().paramFixed[1][1]);
    EXPECT_TRUE(st().thicknessFixed[1]);
    EXPECT_TRUE(st().depthFixed[1]);
    EXPECT_FALSE(st().paramFixed[0][0]);
    EXPECT_EQ(st().thicknessLimits[1], (complex{20, 20}));
}

TEST_F(ModelTableTest, CellTexts) {
    st().paramRanges[1][2] = {1, 7};
    struct Case {
        int column, row;
        bool ok;
        std::string caption;
        double lower, upper;
    };
    const Case cases[] = {
        {1, 1, true, "Resistivity", 0.1, 100000},
        {2, 3, true, "Polarizability", 1, 7},
        {2, 0, true, "Polarizability", 0, 90},
        {3, 1, true, "Thickness", 0.01, 100000},
        {4, 2, true, "Depth", 0.01, 100000},
        {0, 0, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        double lo = -1, hi = -1;
        std::string caption;
        EXPECT_EQ(ModelTableCellText(0, c.column, c.row, lo, hi, caption), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(lo, c.lower) << c.column << "," << c.row;
        EXPECT_EQ(hi, c.upper) << c.column << "," << c.row;
    }
}

TEST(ModelCaptions, FollowTheInterfaceLanguage) {
    const auto savedNames = paramNames;
    const int32_t savedLanguage = language;
    language = 0;
    SetModelCaptionsFromMessages();
    EXPECT_EQ(paramNames, (std::array<std::string, 2>{"Resistivity", "Polarizability"}));
    EXPECT_EQ(geometryNames, (std::array<std::string, 2>{"Thickness", "Depth"}));
    language = 1;
    SetModelCaptionsFromMessages();
    EXPECT_NE(geometryNames[1], "Depth");
    EXPECT_FALSE(geometryNames[1].empty());
    language = savedLanguage;
    paramNames = savedNames;
    geometryNames = {"Thickness", "Depth"};
}

}  // namespace
}  // namespace quor
