// The station inversion driver and the profile walk, on data made by the forward model.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/settings/headless_host.h"
#include "core/settings/host.h"
#include "core/project/boundarylines.h"
#include "core/project/layeredit.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "inversion_fixtures.h"
#include "modelling/stationinversion.h"

namespace quor {
namespace {

using test::ModelStation;

bool Finite(const StationData& st) {
    for (int t = 0; t < 2; ++t)
        for (double v : st.params[t])
            if (!std::isfinite(v)) return false;
    for (double v : st.thickness)
        if (!std::isfinite(v) || v <= 0) return false;
    for (double v : st.depth)
        if (!std::isfinite(v)) return false;
    return true;
}

class StationInversion : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CaptureSettings();
        RestoreDefaultSettings();
        waterResistivity = 0.0;
        stopRequested = false;
        inversionRunning = false;
        setHost(&headless);
        test::UseProfile({0, 0}, sp);
        ResetUndo(project.undoRecord);
    }
    void TearDown() override {
        setHost(nullptr);
        stopRequested = false;
        ApplySettings(saved);
        project.profile = ProfileData();
        project.currentStation = -1;
        ResetUndo(project.undoRecord);
    }
    // A station whose observed data are the response of the true model (with relative noise of
    // at most noise on every resistivity), carrying the start model.
    StationData Synthetic(const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h,
                          const arofdoubleM& rho0, const arofdoubleM& eta0, const arofdoubleM& h0, double noise = 0.0,
                          unsigned seed = 7) {
        StationData st = ModelStation(rho, eta, h, sp.size());
        SetStationSpacings(st);
        test::ObserveOwnResponse(st);
        if (noise > 0) {
            std::mt19937 gen(seed);
            for (double& v : st.observed[0][0]) v *= 1.0 + noise * (2.0 * gen() / 4294967295.0 - 1.0);
        }
        StationData start = ModelStation(rho0, eta0, h0, sp.size());
        static_cast<LayerModel&>(st) = static_cast<const LayerModel&>(start);
        ComputeStation(st, false, true);
        return st;
    }
    void UseLine(std::vector<StationData> stations, int current = 0) {
        project.profile.lineStations = StationArray(std::move(stations));
        project.currentStation = current;
    }
    StationData& Line(size_t i) { return project.profile.lineStations[i]; }

    const arofdoubleM sp = test::LogSpacings(1.5, 300, 24);
    HeadlessHost headless;
    SettingsSnapshot saved;
};

TEST_F(StationInversion, RecoversLayeredEarthsFromAPoorStart) {
    struct Case {
        const char* name;
        arofdoubleM rho, eta, h;     // true model
        arofdoubleM rho0, eta0, h0;  // start model
    };
    const Case cases[] = {
        {"two layers", {100, 10}, {2, 8}, {6}, {30, 30}, {5, 5}, {20}},
        {"three layers, thin conductor", {100, 5, 300}, {1, 10, 2}, {5, 2}, {40, 40, 40}, {4, 4, 4}, {3, 8}},
        {"three layers, resistive middle", {20, 400, 8}, {3, 3, 3}, {4, 15}, {60, 60, 60}, {5, 5, 5}, {2, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLine({Synthetic(c.rho, c.eta, c.h, c.rho0, c.eta0, c.h0)});
        const double startMisfit = Line(0).misfit;
        const InversionSummary r = InvertStation(Line(0));
        const StationData& st = Line(0);
        ASSERT_TRUE(r.ran);
        ASSERT_TRUE(Finite(st));
        EXPECT_GT(startMisfit, 10.0);
        EXPECT_LT(st.misfit, 1.0);
        EXPECT_LT(st.kindMisfit[0], 1.0);
        EXPECT_LT(st.kindMisfit[1], 2.0);
        EXPECT_LT(r.bestObjective, r.startObjective);
        EXPECT_NEAR(st.params[0][0], c.rho[0], 0.05 * c.rho[0]);
        EXPECT_NEAR(st.params[0].back(), c.rho.back(), 0.1 * c.rho.back());
        if (c.rho.size() == 2) {
            EXPECT_NEAR(st.params[0][1], c.rho[1], 0.05 * c.rho[1]);
            EXPECT_NEAR(st.thickness[0], c.h[0], 0.05 * c.h[0]);
            EXPECT_NEAR(st.params[1][1], c.eta[1], 0.1 * c.eta[1]);
        } else if (c.rho[1] < c.rho[0]) {
            // Only the conductance of a thin conductor is resolved.
            EXPECT_NEAR(st.thickness[1] / st.params[0][1], c.h[1] / c.rho[1], 0.1 * c.h[1] / c.rho[1]);
        } else {
            // Only the transverse resistance of a thin resistor is resolved.
            EXPECT_NEAR(st.thickness[1] * st.params[0][1], c.h[1] * c.rho[1], 0.15 * c.h[1] * c.rho[1]);
        }
        // The run leaves the program free: flag cleared, button back to its first image, window enabled.
        EXPECT_FALSE(inversionRunning);
        EXPECT_EQ(headless.buttonImage, 0);
        EXPECT_GE(headless.count("enabled 1"), 1);
    }
}

TEST_F(StationInversion, NoisyDataEndNearTheNoiseLevel) {
    UseLine({Synthetic({80, 15, 200}, {2, 2, 2}, {3, 12}, {40, 40, 40}, {2, 2, 2}, {5, 5}, 0.03)});
    invertFlags = {true, false, true};
    InvertStation(Line(0));
    const StationData& st = Line(0);
    ASSERT_TRUE(Finite(st));
    // Uniform noise of +-3 % has a mean deviation of 1.5 %.
    EXPECT_LT(st.kindMisfit[0], 2.5);
    EXPECT_GT(st.kindMisfit[0], 0.5);
    EXPECT_EQ(invertFlags, (SettingsBool3{true, false, true}));
}

TEST_F(StationInversion, StopsAndIterationLimits) {
    struct Case {
        const char* name;
        int maxiter;
        int stopAtCall;  // processMessages call that sets the stop flag; 0 never
        int iterations;  // expected iterations completed; -1 any
    };
    const Case cases[] = {
        {"one iteration", 1, 0, 1},
        {"three iterations", 3, 0, 3},
        {"stop in the first damping search", 50, 3, 0},
        {"stop in the first step-length search", 50, 17, 0},
        {"stop later", 50, 60, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless.calls.clear();
        headless.processMessagesCount = 0;
        maxiter = c.maxiter;
        UseLine({Synthetic({100, 10}, {2, 8}, {6}, {30, 30}, {5, 5}, {20})});
        const StationData start = Line(0);
        headless.onProcessMessages = [&](int n) {
            if (c.stopAtCall > 0 && n == c.stopAtCall) stopRequested = true;
        };
        const InversionSummary r = InvertStation(Line(0));
        headless.onProcessMessages = nullptr;
        const StationData& st = Line(0);
        ASSERT_TRUE(Finite(st));
        if (c.iterations >= 0) { EXPECT_EQ(r.iterations, c.iterations); }
        if (c.iterations == 0) {
            // Nothing better was found: the start model stays, with its response.
            // (up to the rounding of the passage through the logarithms)
            for (int t = 0; t < 2; ++t)
                for (size_t j = 0; j < 2; ++j) EXPECT_NEAR(st.params[t][j], start.params[t][j], 1e-12 * start.params[t][j]);
            EXPECT_NEAR(st.thickness[0], start.thickness[0], 1e-12);
            for (size_t p = 0; p < sp.size(); ++p)
                EXPECT_NEAR(st.computed[0][0][p], start.computed[0][0][p], 1e-9 * start.computed[0][0][p]);
            EXPECT_EQ(headless.count("update 0 1000"), 0);
        } else {
            EXPECT_LT(st.misfit, start.misfit);
            EXPECT_LE(r.bestObjective, r.startObjective);
            // Views are refreshed only at new best objectives.
            EXPECT_GE(headless.count("update 0 1000"), 1);
            EXPECT_LE(headless.count("update 0 1000"), r.iterations);
        }
        // The final refresh, the button reset and one undo entry.
        EXPECT_EQ(headless.count("update 0 1011"), 1);
        EXPECT_EQ(headless.buttonImage, 0);
        EXPECT_FALSE(inversionRunning);
        EXPECT_TRUE(project.undoRecord.pushed);
        stopRequested = false;
        ResetUndo(project.undoRecord);
    }
}

TEST_F(StationInversion, RunEndsWhenTheFitReachesTheFieldRmsValue) {
    struct Case {
        double minRelerr;
        bool early;
    };
    const Case cases[] = {{5.0, true}, {0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minRelerr);
        MinRelerr = c.minRelerr;
        maxiter = 12;
        UseLine({Synthetic({100, 10, 300}, {2, 8, 1}, {6, 10}, {30, 30, 30}, {5, 5, 5}, {3, 30})});
        const InversionSummary r = InvertStation(Line(0));
        if (c.early) {
            EXPECT_LT(r.iterations, 12);
            EXPECT_LE(Line(0).misfit, 5.0);
        } else {
            EXPECT_EQ(r.iterations, 12);
        }
    }
}

TEST_F(StationInversion, FixedParameters) {
    // Everything fixed: nothing to fit, nothing changes.
    UseLine({Synthetic({100, 10}, {2, 8}, {6}, {30, 30}, {5, 5}, {20})});
    invertFlags = {false, false, false};
    const StationData before = Line(0);
    const InversionSummary none = InvertStation(Line(0));
    EXPECT_FALSE(none.ran);
    EXPECT_EQ(Line(0).params, before.params);
    EXPECT_EQ(Line(0).thickness, before.thickness);
    EXPECT_FALSE(inversionRunning);

    // One free parameter: the second layer's resistivity, the rest at the true values. The run
    // goes on below the default target misfit, so that the parameter itself is pinned down.
    invertFlags = {true, true, true};
    MinRelerr = 0.0;
    StationData st = Synthetic({100, 10, 300}, {2, 8, 1}, {6, 10}, {100, 50, 300}, {2, 8, 1}, {6, 10});
    for (int t = 0; t < 2; ++t) st.paramFixed[t].assign(3, true);
    st.paramFixed[0][1] = false;
    st.thicknessFixed.assign(2, true);
    UseLine({st});
    const InversionSummary one = InvertStation(Line(0));
    EXPECT_TRUE(one.ran);
    EXPECT_NEAR(Line(0).params[0][1], 10.0, 0.01);
    EXPECT_EQ(Line(0).params[0][0], 100.0);
    EXPECT_EQ(Line(0).thickness, (arofdoubleM{6, 10}));
    EXPECT_LT(Line(0).misfit, 0.1);
}

// Noise-free soundings of chargeable earths, inverted with the default settings from the
// default start model, fit their data: a thin conductive, chargeable layer (Schlumberger) and
// a K section over a chargeable basement (dipole-dipole).
TEST_F(StationInversion, ChargeableEarthsFitFromTheDefaultStart) {
    struct Case {
        const char* name;
        arofdoubleM header, spacings, rho, eta, h;
    };
    const Case cases[] = {
        {"thin conductive layer", {0, 0}, sp, {100, 5, 200}, {2, 10, 2}, {10, 2}},
        {"dipole-dipole K section", {0, 1, 5}, test::LogSpacings(10, 300, 20), {20, 300, 10}, {0, 0, 10}, {3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UseProfile(c.header, c.spacings, c.header[1] == 0 ? arofdoubleM(c.spacings.size(), 1.0) : arofdoubleM{});
        StationData st = ModelStation(c.rho, c.eta, c.h, c.spacings.size());
        SetStationSpacings(st);
        test::ObserveOwnResponse(st);
        BuildDefaultStartModel(st);
        ComputeStation(st, false, true);
        UseLine({st});
        const InversionSummary r = InvertStation(Line(0));
        EXPECT_TRUE(r.ran);
        EXPECT_LT(Line(0).misfit, 0.5) << r.iterations << " iterations";
    }
}

TEST_F(StationInversion, StationWithoutChargeabilityDataFitsResistivities) {
    StationData st = Synthetic({100, 10}, {2, 8}, {6}, {30, 30}, {5, 5}, {20});
    st.hasDataKind[1] = false;
    UseLine({st});
    InvertStation(Line(0));
    EXPECT_LT(Line(0).kindMisfit[0], 1.0);
    // The chargeabilities have no data to move them.
    EXPECT_EQ(Line(0).params[1], (arofdoubleM{5, 5}));
}

TEST_F(StationInversion, LayersMinimizeMergesAndInvertsAgain) {
    inversionstyle = 2;
    es = 0.05;
    headless.minimizeLayers = true;
    UseLine({Synthetic({100, 10}, {2, 8}, {6}, {60, 55, 50, 45, 40, 35}, {4, 4, 4, 4, 4, 4}, {2, 2, 3, 4, 6})});
    const InversionSummary r = InvertStation(Line(0));
    const StationData& st = Line(0);
    ASSERT_TRUE(Finite(st));
    EXPECT_GE(r.restarts, 1);
    EXPECT_LT(st.depth.size(), 6u);
    EXPECT_GE(st.depth.size(), 2u);
    EXPECT_LT(st.kindMisfit[0], 3.0);
    EXPECT_EQ(CheckStationInvariants(st, sp.size()), "");
}

TEST_F(StationInversion, CommandsWaitWhileARunIsActive) {
    UseLine({Synthetic({100, 10}, {2, 8}, {6}, {30, 30}, {5, 5}, {20})});
    maxiter = 2;
    int refused = 0;
    headless.onProcessMessages = [&](int) {
        // A layer command arriving through the message loop is refused.
        const size_t n = Line(0).depth.size();
        project.activeLayer = 0;
        ModelEditCommand(CmdDeleteLayer, false);
        KeyCommand(' ');
        if (Line(0).depth.size() == n) ++refused;
    };
    InvertStation(Line(0));
    headless.onProcessMessages = nullptr;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(headless.count("invert"), 0);
    EXPECT_EQ(Line(0).depth.size(), 2u);
}

class ProfileInversion : public StationInversion {
protected:
    // Five stations whose true models vary smoothly along the line; all start from the model
    // (40, 40 | 10).
    void UseSmoothLine() {
        std::vector<StationData> v;
        for (int i = 0; i < 5; ++i) {
            StationData st = Synthetic({100.0 + 10 * i, 10.0 + i}, {2, 8}, {6.0 + 0.5 * i}, {40, 40}, {4, 4}, {10});
            st.linePos = 10.0 * i;
            v.push_back(st);
        }
        UseLine(v);
        headless.followGoto = true;
    }
};

TEST_F(ProfileInversion, EveryStartStyleRecoversEveryStation) {
    struct Case {
        int style;
        int first, last;
    };
    const Case cases[] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {2, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " from " << c.first);
        UseSmoothLine();
        project.currentStation = c.first;
        profinversionstyle = c.style;
        headless.calls.clear();
        InvertStationRange(c.first, c.last);
        EXPECT_EQ(project.currentStation, c.last);
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_LT(Line(i).kindMisfit[0], 1.0);
            EXPECT_NEAR(Line(i).params[0][0], 100.0 + 10 * i, 5.0);
            EXPECT_NEAR(Line(i).thickness[0], 6.0 + 0.5 * i, 0.4);
        }
        EXPECT_EQ(headless.count("goto"), 4);
        EXPECT_EQ(headless.count("okcancel"), 0);
        EXPECT_EQ(profinversionstyle, c.style);
        // Style 2 leaves the last result in the buffer; the others the first station's start model.
        if (c.style == 2)
            EXPECT_EQ(project.editStation.params[0], Line(static_cast<size_t>(c.last)).params[0]);
        else
            EXPECT_EQ(project.editStation.params[0], (arofdoubleM{40, 40}));
        ResetUndo(project.undoRecord);
    }
}

// Stations added to a project without lines stand after the others whatever their positions:
// a run "To end" or "To start" goes along the line all the same, each station once.
TEST_F(ProfileInversion, ARunGoesAlongTheLineWhateverTheOrderOfTheStations) {
    const double positions[] = {0, 10, 30, 40, 20};  // the last station lies in the middle
    struct Case {
        int first, last;
        std::vector<std::string> visits;
    };
    const Case cases[] = {{0, 3, {"goto 1 0", "goto 4 0", "goto 2 0", "goto 3 0"}},
                          {3, 0, {"goto 2 0", "goto 4 0", "goto 1 0", "goto 0 0"}},
                          {4, 3, {"goto 2 0", "goto 3 0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.first << " to " << c.last);
        UseSmoothLine();
        for (size_t i = 0; i < 5; ++i) Line(i).linePos = positions[i];
        maxiter = 2;
        const std::vector<StationData> before = project.profile.lineStations.items();
        project.currentStation = c.first;
        headless.calls.clear();
        InvertStationRange(c.first, c.last);
        std::vector<std::string> visits;
        for (const std::string& call : headless.calls)
            if (call.rfind("goto", 0) == 0) visits.push_back(call);
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(project.currentStation, c.last);
        size_t inverted = 0;
        for (size_t i = 0; i < 5; ++i) inverted += Line(i).params != before[i].params;
        EXPECT_EQ(inverted, c.visits.size() + 1);
        ResetUndo(project.undoRecord);
    }
}

TEST_F(ProfileInversion, OneStationRunsInItsOwnStyle) {
    UseSmoothLine();
    project.currentStation = 2;
    profinversionstyle = 1;
    Line(2).params[0] = {90, 20};
    project.editStation = Line(0);
    project.editStation.params[0] = {1, 1};
    eps_Alarm = -1.0;  // even the last station never asks
    InvertStationRange(2, 2);
    EXPECT_EQ(profinversionstyle, 1);
    EXPECT_EQ(project.currentStation, 2);
    EXPECT_EQ(headless.count("okcancel"), 0);
    EXPECT_EQ(headless.count("goto"), 0);
    EXPECT_LT(Line(2).kindMisfit[0], 1.0);
    EXPECT_EQ(Line(1).params[0], (arofdoubleM{40, 40}));
}

TEST_F(ProfileInversion, AlarmQuestion) {
    struct Case {
        const char* name;
        double alarm;
        bool answer;
        int questions;
        int endStation;
    };
    // A misfit exactly at the level asks nothing; Cancel stays at the station just inverted.
    const Case cases[] = {
        {"below the level", 1e9, true, 0, 4},
        {"OK goes on", -1.0, true, 4, 4},
        {"Cancel ends the run", -1.0, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSmoothLine();
        maxiter = 2;
        eps_Alarm = c.alarm;
        headless.calls.clear();
        headless.defaultOkCancel = c.answer;
        InvertStationRange(0, 4);
        EXPECT_EQ(headless.count("okcancel: Very big model error. Continue?"), c.questions);
        EXPECT_EQ(project.currentStation, c.endStation);
        ResetUndo(project.undoRecord);
    }
    // Exactly at the level: the test is strictly greater. The runs are deterministic, so the
    // first station's misfit after one iteration is known from a first run.
    maxiter = 1;
    UseSmoothLine();
    InvertStationRange(0, 0);
    const double level = Line(0).misfit;
    for (const double alarm : {level, std::nextafter(level, 0.0)}) {
        UseSmoothLine();
        eps_Alarm = alarm;
        headless.calls.clear();
        headless.defaultOkCancel = true;
        InvertStationRange(0, 1);
        ASSERT_EQ(Line(0).misfit, level);
        EXPECT_EQ(headless.count("okcancel"), alarm == level ? 0 : 1);
        EXPECT_EQ(project.currentStation, 1);
    }
}

TEST_F(ProfileInversion, StyleTwoStopInSecondStationKeepsFirstResult) {
    UseSmoothLine();
    profinversionstyle = 2;
    int station1Calls = -1;
    headless.onProcessMessages = [&](int n) {
        if (project.currentStation == 1 && station1Calls < 0) station1Calls = n;
        if (station1Calls >= 0 && n == station1Calls + 2) stopRequested = true;
    };
    InvertStationRange(0, 4);
    headless.onProcessMessages = nullptr;
    EXPECT_EQ(project.currentStation, 1);
    EXPECT_EQ(project.editStation.params[0], Line(0).params[0]);
    EXPECT_TRUE(Finite(Line(1)));
}

TEST_F(ProfileInversion, LateralShiftReductionLowersTheShiftedStationsMisfit) {
    UseSmoothLine();
    // Station 2 measured with a static shift of +40 % on every resistivity.
    for (double& v : Line(2).observed[0][0]) v *= 1.4;
    for (size_t i = 0; i < 5; ++i) Line(i).params = PerKind<arofdoubleM>{arofdoubleM{100.0 + 10 * i, 10.0 + i}, arofdoubleM{2, 8}};
    for (size_t i = 0; i < 5; ++i) Line(i).thickness = {6.0 + 0.5 * i};
    for (size_t i = 0; i < 5; ++i) DepthsFromThicknesses(Line(i)), ComputeStation(Line(i), false, true);
    const double before = Line(2).kindMisfit[0];
    lateralEnabled = true;
    lateralWindow = 1;
    lateralShiftReduce = true;
    project.currentStation = 2;
    InvertStation(Line(2));
    ASSERT_TRUE(Finite(Line(2)));
    EXPECT_LT(Line(2).kindMisfit[0], before);
    // The neighbours' records keep their models.
    EXPECT_EQ(Line(1).params[0], (arofdoubleM{110, 11}));
    EXPECT_EQ(Line(3).params[0], (arofdoubleM{130, 13}));
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// The inversion reads the first boundary line from the core, with no window and the silent host.
TEST(GuidingBoundary, DepthFromTheFirstLineWhileTheModeIsOn) {
    setHost(nullptr);
    StationData st;
    st.linePos = 15;
    st.elevation = -2;
    boundaryLines = {{{{20, -30}, {10, -10}}, ""}, {{{0, -99}, {100, -99}}, ""}};
    boundaryMode = false;
    EXPECT_TRUE(IsMissing(GuidingBoundaryDepth(st)));
    boundaryMode = true;
    EXPECT_DOUBLE_EQ(GuidingBoundaryDepth(st), -20 - (-2));  // drawn right to left, read in ascending x
    st.linePos = 25;  // beyond the line's last x
    EXPECT_TRUE(IsMissing(GuidingBoundaryDepth(st)));
    boundaryLines.clear();
    boundaryMode = false;
}

}  // namespace
}  // namespace quor
