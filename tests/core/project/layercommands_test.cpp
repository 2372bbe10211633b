// Split, delete and merge layers, copy and paste models, and the key commands.
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/headless_host.h"
#include "core/project/layeredit.h"
#include "core/project/model_globals.h"
#include "core/project/modelundo.h"
#include "model_fixtures.h"

namespace quor {
namespace {

using test::installProject;
using test::lineStation;
using test::makeModelStation;
using test::ModelGlobalsGuard;

// Four layers: depths 0, 10, 30, 60.
StationData fourLayers() { return makeModelStation({1, 2, 3, 4}, {11, 12, 13, 14}, {10, 20, 30}); }

bool sameModel(const LayerModel& a, const LayerModel& b) {
    return a.params == b.params && a.thickness == b.thickness && a.depth == b.depth && a.paramLimits == b.paramLimits &&
           a.thicknessLimits == b.thicknessLimits && a.depthLimits == b.depthLimits && a.paramFixed == b.paramFixed &&
           a.thicknessFixed == b.thicknessFixed && a.depthFixed == b.depthFixed && a.paramRanges == b.paramRanges &&
           a.thicknessRanges == b.thicknessRanges && a.depthRanges == b.depthRanges;
}

TEST(SplitLayer, NewBoundaryAndValues) {
    struct Case {
        int layer;
        double axisMin, axisMax, elevation;
        bool ok;
        arofdoubleM depth;
        arofdoubleM rho;
    };
    const double r300 = std::sqrt(300.0);
    const Case cases[] = {
        {1, 0.5, 100, 0, true, {0, 10, r300, 30, 60}, {1, 2, 2, 3, 4}},
        {1, 0.5, 100, 7, true, {7, 17, 7 + r300, 37, 67}, {1, 2, 2, 3, 4}},
        {0, 1, 100, 0, true, {0, std::sqrt(10.0), 10, 30, 60}, {1, 1, 2, 3, 4}},
        {3, 1, 240, 0, true, {0, 10, 30, 60, 120}, {1, 2, 3, 4, 4}},   // half-space: sqrt(60 * 240)
        {9, 1, 240, 0, true, {0, 10, 30, 60, 120}, {1, 2, 3, 4, 4}},   // clamped to the half-space
        {-1, 1, 100, 0, false, {0, 10, 30, 60}, {1, 2, 3, 4}},
        {0, 20, 100, 0, false, {0, 10, 30, 60}, {1, 2, 3, 4}},          // sqrt(200) lies below boundary 1
        {0, -1, 100, 0, false, {0, 10, 30, 60}, {1, 2, 3, 4}},          // axis minimum not positive
        {3, 1, 50, 0, false, {0, 10, 30, 60}, {1, 2, 3, 4}},            // axis maximum above the last boundary
        {3, 1, NAN, 0, false, {0, 10, 30, 60}, {1, 2, 3, 4}},           // no model chart
    };
    for (const Case& c : cases) {
        StationData s = makeModelStation({1, 2, 3, 4}, {11, 12, 13, 14}, {10, 20, 30}, c.elevation);
        s.paramLimits[0][std::min(c.layer < 0 ? 0 : c.layer, 3)] = {0.5, 9};
        s.paramFixed[1][std::min(c.layer < 0 ? 0 : c.layer, 3)] = true;
        const StationData before = s;
        EXPECT_EQ(SplitLayer(s, c.layer, c.axisMin, c.axisMax), c.ok) << c.layer;
        ASSERT_EQ(s.depth.size(), c.depth.size()) << c.layer;
        for (size_t i = 0; i < c.depth.size(); ++i) EXPECT_NEAR(s.depth[i], c.depth[i], 1e-9) << c.layer << " " << i;
        EXPECT_EQ(s.params[0], c.rho) << c.layer;
        EXPECT_EQ(CheckStationInvariants(s, 0), "") << c.layer;
        if (!c.ok) {
            EXPECT_EQ(s.paramLimits[0], before.paramLimits[0]);
            continue;
        }
        // The upper half starts free; the lower half keeps the old layer's limits and flags.
        const size_t L = static_cast<size_t>(std::min(c.layer, 3));
        EXPECT_EQ(s.paramLimits[0][L], (complex{}));
        EXPECT_FALSE(s.paramFixed[1][L]);
        EXPECT_EQ(s.paramLimits[0][L + 1], (complex{0.5, 9}));
        EXPECT_TRUE(s.paramFixed[1][L + 1]);
        EXPECT_EQ(s.params[1][L], s.params[1][L + 1]);
        EXPECT_EQ(s.depthLimits[L + 1], (complex{}));
    }
}

TEST(SplitLayer, OneLayerModelSplitsInsideTheShownRange) {
    StationData s = makeModelStation({5}, {}, {});
    EXPECT_TRUE(SplitLayer(s, 0, 1, 100));
    ASSERT_EQ(s.depth.size(), 2u);
    EXPECT_NEAR(s.depth[1], 10.0, 1e-12);
    EXPECT_EQ(s.params[0], (arofdoubleM{5, 5}));
    EXPECT_EQ(CheckStationInvariants(s, 0), "");
}

TEST(DeleteLayer, Cases) {
    struct Case {
        int layer;
        bool ok;
        arofdoubleM rho, thick, depth;
    };
    const Case cases[] = {
        {1, true, {1, 3, 4}, {10, 30}, {0, 10, 40}},   // an inner layer takes its thickness along
        {0, true, {2, 3, 4}, {20, 30}, {0, 20, 50}},
        {3, true, {1, 2, 3}, {10, 20}, {0, 10, 30}},   // the layer above becomes the half-space
        {4, false, {1, 2, 3, 4}, {10, 20, 30}, {0, 10, 30, 60}},
        {-1, false, {1, 2, 3, 4}, {10, 20, 30}, {0, 10, 30, 60}},
    };
    for (const Case& c : cases) {
        StationData s = fourLayers();
        s.depthLimits = {{}, {5, 15}, {25, 35}, {55, 65}};
        s.depthFixed = {false, true, true, true};
        s.thicknessLimits[2] = {20, 40};
        EXPECT_EQ(DeleteLayer(s, c.layer), c.ok) << c.layer;
        EXPECT_EQ(s.params[0], c.rho) << c.layer;
        EXPECT_EQ(s.thickness, c.thick) << c.layer;
        EXPECT_EQ(s.depth, c.depth) << c.layer;
        EXPECT_EQ(CheckStationInvariants(s, 0), "") << c.layer;
        if (c.ok) {
            for (size_t i = static_cast<size_t>(c.layer); i < s.depthLimits.size(); ++i) {
                EXPECT_EQ(s.depthLimits[i], (complex{})) << c.layer;
                EXPECT_FALSE(s.depthFixed[i]) << c.layer;
            }
        }
    }
    StationData two = makeModelStation({1, 2}, {3, 4}, {5});
    EXPECT_FALSE(DeleteLayer(two, 0));
    EXPECT_FALSE(MergeLayers(two, 0));
    EXPECT_EQ(two.params[0].size(), 2u);
}

TEST(MergeLayers, MeansByScale) {
    ModelGlobalsGuard guard;
    struct Case {
        int layer;
        arofdoubleM rho, eta, thick;
    };
    const Case cases[] = {
        {0, {100, 5, 7}, {4, 1, 9}, {30, 30}},              // sqrt(10 * 1000) and (2 + 6) / 2
        {1, {10, std::sqrt(5000.0), 7}, {2, 3.5, 9}, {10, 50}},
        {3, {10, 1000, std::sqrt(35.0)}, {2, 6, 5}, {10, 20}},  // half-space with the layer above
        {2, {10, 1000, std::sqrt(35.0)}, {2, 6, 5}, {10, 20}},
    };
    for (const Case& c : cases) {
        StationData s = makeModelStation({10, 1000, 5, 7}, {2, 6, 1, 9}, {10, 20, 30});
        EXPECT_TRUE(MergeLayers(s, c.layer)) << c.layer;
        EXPECT_EQ(s.params[0], c.rho) << c.layer;  // exact: 10 and 1000 give 100
        EXPECT_EQ(s.params[1], c.eta) << c.layer;
        EXPECT_EQ(s.thickness, c.thick) << c.layer;
        EXPECT_EQ(CheckStationInvariants(s, 0), "") << c.layer;
    }
    // A scale that is neither logarithmic nor linear keeps the lower layer's value.
    paramScale = {2, 2};
    StationData s = makeModelStation({10, 1000, 5}, {2, 6, 1}, {10, 20});
    EXPECT_TRUE(MergeLayers(s, 0));
    EXPECT_EQ(s.params[0], (arofdoubleM{1000, 5}));
}

TEST(MergeLayers, LowerHalfFixedKeepsItsValuesAndLimits) {
    StationData s = makeModelStation({10, 1000, 5}, {2, 6, 1}, {10, 20});
    s.paramFixed[0][1] = true;
    s.paramLimits[0][1] = {1000, 1000};
    s.paramLimits[1][1] = {5, 5.5};
    s.thicknessLimits[1] = {15, 40};
    EXPECT_TRUE(MergeLayers(s, 0));
    EXPECT_EQ(s.params[0][0], 1000);
    EXPECT_TRUE(s.paramFixed[0][0]);
    EXPECT_EQ(s.params[1][0], 5.0);  // the mean 4 moved into the lower layer's limits
    EXPECT_EQ(s.thicknessLimits[0], (complex{15, 40}));
    EXPECT_EQ(s.thickness[0], 30);
}

TEST(PasteModel, WholeModelAndUnfixedOnly) {
    StationData source = makeModelStation({100, 200, 300}, {1, 2, 3}, {5, 6});
    source.paramFixed[0] = {false, true, true};
    source.thicknessFixed = {true, false};
    source.depthLimits[1] = {1, 9};
    StationData buffer;
    CopyModel(source, buffer);

    StationData whole = makeModelStation({7, 8}, {9, 9}, {50}, 12.0);
    whole.depthLimits[1] = {60, 70};
    PasteModel(whole, buffer, false);
    EXPECT_EQ(whole.params[0], (arofdoubleM{100, 200, 300}));
    EXPECT_EQ(whole.thickness, (arofdoubleM{5, 6}));
    EXPECT_EQ(whole.depth, (arofdoubleM{12, 17, 23}));  // hangs from the target's elevation
    EXPECT_EQ(whole.paramFixed[0], (arofboolM{false, true, true}));
    for (const complex& c : whole.depthLimits) EXPECT_EQ(c, (complex{}));
    EXPECT_EQ(CheckStationInvariants(whole, 0), "");

    StationData keep = makeModelStation({7, 8}, {9, 9}, {50}, 12.0);
    PasteModel(keep, buffer, true);
    // Fixed in the copy: layer 1 keeps the target's 8; layer 2 has no target value and is pasted.
    EXPECT_EQ(keep.params[0], (arofdoubleM{100, 8, 300}));
    EXPECT_EQ(keep.paramFixed[0], (arofboolM{false, false, true}));
    EXPECT_EQ(keep.thickness, (arofdoubleM{50, 6}));
    EXPECT_EQ(keep.params[1], (arofdoubleM{1, 2, 3}));
}

TEST(PasteModel, NothingCopiedAndUnusedKinds) {
    ModelGlobalsGuard guard;
    StationData target = makeModelStation({7, 8}, {9, 9}, {50});
    const StationData before = target;
    PasteModel(target, StationData{}, false);
    EXPECT_EQ(target.params[0], before.params[0]);
    EXPECT_EQ(target.thickness, before.thickness);

    // The target does not use chargeability: it gets the initial value in every layer.
    parametersInitialValues = {1, 3};
    StationData buffer;
    CopyModel(makeModelStation({100, 200, 300}, {1, 2, 3}, {5, 6}), buffer);
    StationData rhoOnly = makeModelStation({7, 8}, {}, {50});
    PasteModel(rhoOnly, buffer, false);
    EXPECT_EQ(rhoOnly.params[1], (arofdoubleM{3, 3, 3}));
    EXPECT_FALSE(rhoOnly.hasParamKind[1]);

    // A copy without chargeability pasted into a station that uses it: initial values, sized.
    StationData noEta;
    CopyModel(makeModelStation({100, 200, 300}, {}, {5, 6}), noEta);
    StationData both = makeModelStation({7, 8}, {9, 9}, {50});
    PasteModel(both, noEta, false);
    EXPECT_EQ(both.params[1], (arofdoubleM{3, 3, 3}));
    EXPECT_EQ(CheckStationInvariants(both, 0), "");
}

class LayerCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<StationData> st;
        for (int i = 0; i < 4; ++i) st.push_back(makeModelStation({10.0 + i, 20, 30}, {}, {5, 10}, 0, "S" + std::to_string(i)));
        installProject(std::move(st), 1);
        ResetUndo(project.undoRecord);
        h->hasModelChart = true;
        h->chartMin = 1;
        h->chartMax = 100;
    }
    void TearDown() override { project = po{}; }
    ScopedHeadlessHost h;
};

TEST_F(LayerCommandTest, CommandsRefreshThenRecordUndo) {
    struct Case {
        uint16_t key;
        int layer;
        size_t layersAfter;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {'S', 1, 4, {"update 1 1111"}},
        {'D', 1, 2, {"update 1 1111"}},
        {'M', 0, 2, {"update 1 1111"}},
        {'D', 7, 3, {"update 1 1111"}},  // refused, refreshed and recorded all the same
        {'C', 0, 3, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        project.activeLayer = c.layer;
        EXPECT_TRUE(KeyCommand(c.key));
        EXPECT_EQ(lineStation(1).depth.size(), c.layersAfter) << char(c.key);
        EXPECT_EQ(h->calls, c.calls) << char(c.key);
        EXPECT_EQ(project.undoRecord.cursor, 0) << char(c.key);
        EXPECT_EQ(project.undoRecord.slots[0].stationIndex, 1);
        EXPECT_EQ(project.undoRecord.slots[0].depth, lineStation(1).depth);
        h->calls.clear();
    }
}

// Neither half of a split may be thinner than the smallest thickness allowed; a split that
// would make one is refused and changes nothing.
TEST(SplitLayer, NeitherHalfThinnerThanTheSmallestThickness) {
    // Layer 1 of depths 0, 10, 30, 60 splits at sqrt(300): halves of 7.32 and 12.68.
    const struct {
        double smallest;
        bool ok;
    } cases[] = {{0.01, true}, {7.3, true}, {7.33, false}, {12.7, false}};
    const double kept = thicknessMinAllowed;
    for (const auto& c : cases) {
        thicknessMinAllowed = c.smallest;
        StationData s = fourLayers();
        const StationData before = s;
        EXPECT_EQ(SplitLayer(s, 1, 1, 100), c.ok) << c.smallest;
        if (!c.ok) {
            EXPECT_TRUE(sameModel(s.model(), before.model())) << c.smallest;
        }
    }
    thicknessMinAllowed = kept;
}

// S pressed again and again on a first layer typed as 0.5 m (the model chart from 0.1 m): the
// boundaries close in on the chart's minimum until the next split would make a layer thinner
// than the smallest thickness; from then on S changes nothing.
TEST_F(LayerCommandTest, RepeatedSplitsOfTheFirstLayerStopAtTheSmallestThickness) {
    ASSERT_TRUE(SetLayerValue(lineStation(1), 0, QuantityThickness, 0, 0.5));
    h->chartMin = 0.1;
    project.activeLayer = 0;
    for (int i = 0; i < 60; ++i) KeyCommand('S');
    const StationData& s = lineStation(1);
    EXPECT_LT(s.depth.size(), 8u);
    for (double t : s.thickness) EXPECT_GE(t, thicknessMinAllowed);
    const LayerModel settled = s.model();
    KeyCommand('S');
    EXPECT_TRUE(sameModel(lineStation(1).model(), settled));
    EXPECT_EQ(CheckStationInvariants(lineStation(1), 0), "");
}

TEST_F(LayerCommandTest, PasteRanges) {
    struct Case {
        bool useRange;
        StationRange range;
        std::vector<int> pasted;
    };
    const Case cases[] = {
        {false, StationRange::ToEnd, {1}},
        {true, StationRange::ToEnd, {1, 2, 3}},
        {true, StationRange::ToStart, {1, 0}},  // from the current station towards the start
    };
    for (const Case& c : cases) {
        SetUp();
        project.currentStation = 2;
        ModelEditCommand(CmdCopyModel, false);  // copies station 2 (rho 12)
        project.currentStation = 1;
        h->calls.clear();
        h->range = c.range;
        ModelEditCommand(CmdPasteModel, c.useRange);
        std::vector<std::string> want;
        for (int i : c.pasted) want.push_back("update " + std::to_string(i) + " 1111");
        EXPECT_EQ(h->calls, want);
        for (int i = 0; i < 4; ++i) {
            const bool pasted = std::find(c.pasted.begin(), c.pasted.end(), i) != c.pasted.end();
            EXPECT_EQ(lineStation(i).params[0][0], pasted || i == 2 ? 12.0 : 10.0 + i) << i;
        }
        EXPECT_EQ(project.undoRecord.cursor, 1);  // copy and paste each recorded a state
    }
}

// UnDo after a Paste "To end" gives the model back to the station current at the paste alone:
// the other stations pasted into keep the pasted model, also when one of them is gone to and
// UnDo is clicked there (as the guide says).
TEST_F(LayerCommandTest, UndoTakesARangePasteBackOnTheCurrentStationOnly) {
    project.currentStation = 3;
    ModelEditCommand(CmdCopyModel, false);  // copies station 3 (rho 13)
    project.currentStation = 1;
    PushUndo(project.undoRecord);  // going to a station records it
    h->range = StationRange::ToEnd;
    ModelEditCommand(CmdPasteModel, true);
    for (int i = 1; i < 4; ++i) ASSERT_EQ(lineStation(i).params[0][0], 13.0) << i;
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(lineStation(1).params[0][0], 11.0);
    EXPECT_EQ(lineStation(2).params[0][0], 13.0);
    project.currentStation = 2;
    PushUndo(project.undoRecord);
    for (int step = 0; step < 3; ++step) UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(lineStation(2).params[0][0], 13.0);
    EXPECT_EQ(lineStation(1).params[0][0], 11.0);
}

TEST_F(LayerCommandTest, PasteKeyIgnoresTheMenuRange) {
    h->range = StationRange::ToEnd;
    ModelEditCommand(CmdCopyModel, false);
    project.currentStation = 2;
    KeyCommand('P');
    EXPECT_EQ(lineStation(2).params[0][0], 11.0);
    EXPECT_EQ(lineStation(3).params[0][0], 13.0);
}

TEST_F(LayerCommandTest, OtherKeys) {
    struct Case {
        uint16_t key;
        bool handled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {37, true, {"goto 0 0"}}, {38, true, {"goto 0 0"}}, {39, true, {"goto 2 0"}},
        {40, true, {"goto 2 0"}}, {32, true, {"invert 1"}}, {'X', false, {}},
    };
    for (const Case& c : cases) {
        h->calls.clear();
        EXPECT_EQ(KeyCommand(c.key), c.handled) << c.key;
        EXPECT_EQ(h->calls, c.calls) << c.key;
    }
    stopRequested = false;
    EXPECT_TRUE(KeyCommand(27));
    EXPECT_TRUE(stopRequested);
    stopRequested = false;
    EXPECT_EQ(project.undoRecord.cursor, -1);  // none of these changes a model
}

TEST_F(LayerCommandTest, NothingWithoutAStation) {
    project.currentStation = -1;
    h->calls.clear();
    for (uint16_t key : {'C', 'P', 'S', 'D', 'M', ' '}) KeyCommand(key);
    EXPECT_TRUE(h->calls.empty());
    EXPECT_FALSE(project.undoRecord.pushed);
}

}  // namespace
}  // namespace quor
