/*
 * Tests how the inversion turns a line of stations into parameter descriptors, data items, weights
 * and a model vector, and how it evaluates the objective, the reference model and the boundary
 * guide. The fixture saves the global settings, loads the defaults and sets a profile with six
 * spacings; TearDown applies the saved settings again and empties the profile, because the code
 * under test reads and writes these globals. BuildInversionVectors must run before
 * BuildModelVector, ApplyModelVector or EvaluateWindowResponses, since those work from the
 * descriptors and items it fills into the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/numerics/arrayops.h"
#include "core/project/model_globals.h"
#include "inversion_fixtures.h"
#include "modelling/inversionvectors.h"

namespace quor {
namespace {

using test::MakeRun;
using test::ModelStation;

class InversionVectors : public ::testing::Test {
protected:
    void SetUp() override {
        // Captured before the defaults are loaded, so TearDown can put back whatever settings were
        // in force before the test ran.
        saved = CaptureSettings();
        RestoreDefaultSettings();
        // Set after RestoreDefaultSettings, so every test sees the same value whatever the
        // defaults hold.
        waterResistivity = 0.0;
        test::UseProfile({0, 0}, sp, {0.4, 1, 2, 4, 8, 16});
    }
    void TearDown() override {
        ApplySettings(saved);
        // Clearing the profile keeps stations and data from leaking into the next test.
        project.profile = ProfileData();
    }
    // Stations 0..count-1 on the line, each with the same three-layer model.
    void UseLine(size_t count) {
        std::vector<StationData> v;
        for (size_t i = 0; i < count; ++i) {
            // Resistivities 100, 20 and 300, second values 1, 8 and 2, and thicknesses 5 and 20,
            // so three layers and two boundaries, with data arrays sized to the six spacings.
            StationData st = ModelStation({100, 20, 300}, {1, 8, 2}, {5, 20}, sp.size());
            SetStationSpacings(st);
            v.push_back(st);
        }
        project.profile.lineStations = StationArray(v);
    }
    SettingsSnapshot saved;
    const arofdoubleM sp{2, 5, 10, 20, 40, 80};
};

TEST(InversionTransforms, RoundTripsAndForms) {
    struct Case {
        int32_t type;
        double a, v;
    };
    // The cases cover type 0 (log), type 1 with a = 0.2 on a positive value, on zero and on a
    // negative value, type 2, and type 3 with a negative value.
    for (const Case& c : {Case{0, 0.0, 37.5}, Case{1, 0.2, 7.0}, Case{1, 0.2, 0.0}, Case{1, 0.2, -3.0},
                          Case{2, 0.0, 12.25}, Case{3, 0.0, -0.4}}) {
        const double y = TransformParamValue(c.type, c.a, c.v);
        // The tolerance is relative for |v| above 1 and an absolute 1e-12 below it.
        EXPECT_NEAR(UntransformParamValue(c.type, c.a, y), c.v, 1e-12 * std::max(1.0, std::fabs(c.v))) << c.type;
    }
    EXPECT_DOUBLE_EQ(TransformParamValue(0, 0, 100), std::log(100.0));
    EXPECT_DOUBLE_EQ(TransformParamValue(1, 0.2, 7), 5 * ValueToBiLog(7, 0.2));
    EXPECT_EQ(TransformParamValue(3, 0, 0.7), 0.7);
    // An unknown type maps to 0 in both directions.
    EXPECT_EQ(TransformParamValue(9, 0, 0.7), 0.0);
    EXPECT_EQ(UntransformParamValue(9, 0, 0.7), 0.0);
    // exp is clamped to [-50, 50].
    EXPECT_EQ(UntransformParamValue(0, 0, 80), std::exp(50.0));
    // The clamp also holds at the low end: -1000 gives exp(-50), not 0.
    EXPECT_EQ(ClampedExp(-1000), std::exp(-50.0));
    EXPECT_DOUBLE_EQ(TransformDataValue(0, 0, 50), std::log(50.0));
    EXPECT_DOUBLE_EQ(TransformDataValue(1, 0.3, 4), 5 * ValueToBiLog(4, 0.3));
    // Data types 6 and 7 use the bilog without the factor of 5 that type 1 applies.
    EXPECT_DOUBLE_EQ(TransformDataValue(6, 1e-20, 50), ValueToBiLog(50, 1e-20));
    EXPECT_DOUBLE_EQ(TransformDataValue(7, 1.0, 45), ValueToBiLog(45, 1.0));
}

TEST_F(InversionVectors, DescriptorOrderColumnsLinksAndLimits) {
    // Columns are fixed by position: resistivities take columns 0 to 2, chargeabilities 3 to 5 and
    // thicknesses 6 to 7. A fixed parameter gets no descriptor but keeps its column, so the
    // descriptor after resistivity 0 has column 2.
    UseLine(1);
    StationData& st = project.profile.lineStations[0];
    st.paramFixed[0][1] = true;               // a fixed middle resistivity breaks both links
    st.paramLimits[1][2] = complex{0.0, 5.0};  // (0, 5) is taken as it is
    st.thicknessLimits[1] = complex{10, 30};
    InversionRun run = MakeRun(0);
    BuildInversionVectors(run);
    struct Expect {
        int32_t type, layer, column;
        double min, max;
        bool noPrev, noNext;
    };
    const Expect expected[] = {
        {0, 0, 0, paramMinAllowed[0], paramMaxAllowed[0], true, true},
        {0, 2, 2, paramMinAllowed[0], paramMaxAllowed[0], true, true},
        {1, 0, 3, paramMinAllowed[1], paramMaxAllowed[1], true, false},
        {1, 1, 4, paramMinAllowed[1], paramMaxAllowed[1], false, false},
        {1, 2, 5, 0.0, 5.0, false, true},
        {2, 0, 6, thicknessMinAllowed, thicknessMaxAllowed, true, true},
        {2, 1, 7, 10, 30, true, true},
    };
    // Seven descriptors: 3 + 3 + 2 = 8 columns, less the fixed one.
    ASSERT_EQ(run.params.size(), std::size(expected));
    for (size_t i = 0; i < run.params.size(); ++i) {
        const ParameterDescriptor& d = run.params[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(d.type, expected[i].type);
        EXPECT_EQ(d.layer, expected[i].layer);
        EXPECT_EQ(d.column, expected[i].column);
        EXPECT_EQ(d.station, 0);
        EXPECT_EQ(d.min, expected[i].min);
        EXPECT_EQ(d.max, expected[i].max);
        EXPECT_EQ(d.noPrevLink, expected[i].noPrev);
        EXPECT_EQ(d.noNextLink, expected[i].noNext);
        // Only thickness descriptors count as geometry.
        EXPECT_EQ(d.isGeometry, d.type == 2);
    }
    // With no lateral width the window holds only the inverted station.
    EXPECT_EQ(run.window, (arofintM{0}));
    // Without free chargeabilities the thickness rows follow the resistivity rows directly.
    invertFlags[1] = false;
    // With chargeabilities left out, the thicknesses move up to columns 3 and 4: the column count
    // is kept across the types that are inverted.
    BuildInversionVectors(run);
    ASSERT_EQ(run.params.size(), 4u);
    EXPECT_EQ(run.params[2].column, 3);
    EXPECT_EQ(run.params[3].column, 4);
}

TEST_F(InversionVectors, DepthModeValuesAndLimits) {
    UseLine(1);
    StationData& st = project.profile.lineStations[0];
    st.elevation = 3;
    // With elevation 3, the boundaries lie 5 and 25 below the top.
    DepthsFromThicknesses(st);  // depths 3, 8, 28
    // Limits are given as depths and are shifted by the elevation: 13 − 3 = 10 and 53 − 3 = 50.
    st.depthLimits[2] = complex{13, 53};
    st.depthFixed[1] = false;
    thicknessMode = false;
    // Only geometry is inverted, so there is one descriptor per free boundary.
    invertFlags = {false, false, true};
    InversionRun run = MakeRun(0);
    BuildInversionVectors(run);
    ASSERT_EQ(run.params.size(), 2u);
    EXPECT_EQ(run.params[0].value, 5.0);
    EXPECT_EQ(run.params[0].min, 0.01);
    EXPECT_EQ(run.params[0].max, 1000000.0);
    EXPECT_EQ(run.params[1].value, 25.0);
    EXPECT_EQ(run.params[1].min, 10.0);
    EXPECT_EQ(run.params[1].max, 50.0);
    // A fixed depth has no descriptor.
    st.depthFixed[2] = true;
    BuildInversionVectors(run);
    EXPECT_EQ(run.params.size(), 1u);
}

TEST_F(InversionVectors, ApplyModelVectorClampsAndKeepsBoundariesApart) {
    UseLine(1);
    thicknessMode = false;
    invertFlags = {false, false, true};
    StationData& st = project.profile.lineStations[0];
    InversionRun run = MakeRun(0);
    // Boundary 1 is at 25 when boundary 0 is applied. Its new value of 5000 does not widen the
    // room for boundary 0, which is held thicknessMinAllowed above 25.
    BuildInversionVectors(run);  // boundaries at 5 and 25
    // Boundary 0 asked to go below boundary 1, boundary 1 far down.
    ApplyModelVector(run, {std::log(40.0), std::log(5000.0)});
    EXPECT_DOUBLE_EQ(run.params[0].value, 25 - thicknessMinAllowed);
    EXPECT_DOUBLE_EQ(run.params[1].value, 5000.0);  // the deepest: only its limits
    EXPECT_DOUBLE_EQ(st.depth[1], 25 - thicknessMinAllowed);
    EXPECT_DOUBLE_EQ(st.thickness[0], 25 - thicknessMinAllowed);
    // The thicknesses are then derived from the stored depths: 5000 − (25 − thicknessMinAllowed).
    EXPECT_DOUBLE_EQ(st.thickness[1], 5000 - (25 - thicknessMinAllowed));
    // The clamped values come back through BuildModelVector.
    const arofdoubleM m = BuildModelVector(run);
    EXPECT_DOUBLE_EQ(m[0], std::log(25 - thicknessMinAllowed));
    // Thickness mode: limits only; depths follow the thicknesses.
    thicknessMode = true;
    // Resistivities fill model entries 0 to 2 and the one free thickness fills entry 3.
    invertFlags = {true, false, true};
    // UseLine replaces the stations, so the earlier reference st no longer points into the line.
    // st2 is taken afresh after the call.
    UseLine(1);
    StationData& st2 = project.profile.lineStations[0];
    st2.paramLimits[0][0] = complex{50, 150};
    InversionRun run2 = MakeRun(0);
    BuildInversionVectors(run2);
    arofdoubleM m2 = BuildModelVector(run2);
    m2[0] = std::log(1000.0);  // above its limit
    m2[3] = std::log(2.0);     // thickness 0
    ApplyModelVector(run2, m2);
    // exp(log 1000) is cut to the station's upper limit of 150.
    EXPECT_EQ(st2.params[0][0], 150.0);
    EXPECT_DOUBLE_EQ(st2.thickness[0], 2.0);
    EXPECT_DOUBLE_EQ(st2.depth[1], 2.0);
    // The depths add up from the top: 0 + 2 = 2, then 2 + 20 = 22.
    EXPECT_DOUBLE_EQ(st2.depth[2], 22.0);
}

TEST_F(InversionVectors, WeightsOfTheWindowStations) {
    UseLine(5);
    struct Case {
        double power;
        int32_t w;
        arofintM window;
    };
    // The window lists the neighbours that exist in ascending order, then the inverted station.
    // With w = 3 on five stations it is cut to stations 0, 1, 3 and 4, plus 2.
    for (const Case& c : {Case{1.0, 0, {2}}, Case{2.0, 0, {2}}, Case{2.0, 1, {1, 3, 2}}, Case{1.0, 3, {0, 1, 3, 4, 2}}}) {
        lateralWeighPower = c.power;
        InversionRun run = MakeRun(2, c.w);
        BuildInversionVectors(run);
        EXPECT_EQ(run.window, c.window);
        for (const InversionDataItem& item : run.items) {
            // The weight is 1 / power^(distance + 1). With power 1 every weight is 1; with power 2
            // station 2 gets 1/2 and stations 1 and 3 get 1/4.
            const double q = std::pow(c.power, std::abs(item.station - 2) + 1);
            EXPECT_EQ(item.weight, 1.0 / q);
            EXPECT_EQ(item.workWeight, item.weight);
        }
        // Items of each station: 6 resistivities then 6 chargeabilities, in window order.
        ASSERT_EQ(run.items.size(), 12 * c.window.size());
        for (size_t k = 0; k < run.items.size(); ++k) {
            EXPECT_EQ(run.items[k].station, c.window[k / 12]);
            EXPECT_EQ(run.items[k].kind, (k % 12) < 6 ? 0 : 1);
        }
    }
    // 2.0 halves the inverted station's weights and quarters its direct neighbours'.
    lateralWeighPower = 2.0;
    InversionRun run = MakeRun(2, 1);
    BuildInversionVectors(run);
    // The last item belongs to station 2, the last in the window. The first item belongs to
    // station 1, the first neighbour.
    EXPECT_EQ(run.items.back().weight, 0.5);
    EXPECT_EQ(run.items.front().weight, 0.25);
}

TEST_F(InversionVectors, NeighbourDescriptorsCopyTheUpperLayers) {
    UseLine(3);
    lateralLayerCount = 2;
    lateralInvertThickness = false;
    InversionRun run = MakeRun(1, 1);
    BuildInversionVectors(run);
    // Own: rho 0..2, eta 0..2, h 0..1 = 8; each neighbour: rho 0, 1 and eta 0, 1 = 4.
    ASSERT_EQ(run.params.size(), 16u);
    for (size_t i = 8; i < 16; ++i) {
        const ParameterDescriptor& d = run.params[i];
        EXPECT_EQ(d.station, i < 12 ? 0 : 2);
        EXPECT_LT(d.layer, 2);
        EXPECT_NE(d.type, 2);
        EXPECT_TRUE(d.noPrevLink && d.noNextLink);
    }
    lateralInvertThickness = true;
    BuildInversionVectors(run);
    // With thicknesses, each neighbour also gets thicknesses 0 and 1: 2 + 2 + 2 = 6.
    EXPECT_EQ(run.params.size(), 8u + 2 * 6);
}

TEST_F(InversionVectors, StaticShiftsOnlyInAWindowExceptForMt) {
    UseLine(3);
    lateralShiftReduce = true;
    // Each station gets a single MT sample, so each one can carry one MT shift.
    for (StationData& st : project.profile.lineStations) st.mtSamples = {MtSample{0.1, 50, 0, 1, 40, 0}};
    // w = 0: no resistivity shift, but the MT resistivity gets one.
    InversionRun run = MakeRun(1, 0);
    BuildInversionVectors(run);
    size_t shifts = 0;
    for (const ParameterDescriptor& d : run.params) shifts += d.type == ParamShift;
    EXPECT_EQ(shifts, 1u);
    for (const InversionDataItem& item : run.items) {
        // Only MT resistivity items point at a shift; the rest hold -1.
        if (item.kind == ItemMtResistivity) EXPECT_EQ(run.params.at(item.shiftIndex).type, ParamShift);
        else EXPECT_EQ(item.shiftIndex, -1);
    }
    // w = 1: a new resistivity shift wherever the MN length changes (0.4, 1, 2, 4, 8, 16:
    // every point), per station, plus the MT shift.
    project.profile.mn = {1, 1, 2, 2, 2, 4};
    run = MakeRun(1, 1);
    BuildInversionVectors(run);
    shifts = 0;
    for (const ParameterDescriptor& d : run.params) shifts += d.type == ParamShift;
    // Three stations, each with resistivity shifts starting at points 0, 2 and 5 of the MN lengths
    // 1, 1, 2, 2, 2, 4, plus one MT shift: 3 × 4 = 12.
    EXPECT_EQ(shifts, 3u * (3 + 1));
    int32_t previous = -1;
    for (const InversionDataItem& item : run.items) {
        if (item.kind != ItemResistivity) continue;
        const ParameterDescriptor& d = run.params.at(item.shiftIndex);
        EXPECT_EQ(d.station, item.station);
        EXPECT_EQ(d.min, -5.0);
        EXPECT_EQ(d.max, 5.0);
        // Items run station by station in point order, so point 0 always opens a new shift and
        // keeps stations from sharing one.
        if (item.point == 0 || item.point == 2 || item.point == 5) EXPECT_NE(item.shiftIndex, previous);
        else EXPECT_EQ(item.shiftIndex, previous);
        previous = item.shiftIndex;
    }
}

TEST_F(InversionVectors, UnusableDataAreSkipped) {
    UseLine(1);
    StationData& st = project.profile.lineStations[0];
    st.observed[0][0][0] = NoValueMarker;
    st.observed[0][0][1] = -4;  // no logarithm
    st.observed[0][0][2] = 0;
    st.weights[0][0][3] = 0;
    st.observed[1][0][0] = std::nan("");
    st.observed[1][0][1] = -2;  // chargeabilities may be negative
    st.observed[1][0][2] = 40;
    InversionRun run = MakeRun(0);
    BuildInversionVectors(run);
    size_t rho = 0, eta = 0;
    for (const InversionDataItem& item : run.items) (item.kind == 0 ? rho : eta)++;
    // Resistivity points 0 to 3 are dropped (marker, negative, zero and zero weight), leaving
    // points 4 and 5.
    EXPECT_EQ(rho, 2u);
    // Only the NaN at point 0 is dropped from the six chargeabilities.
    EXPECT_EQ(eta, 5u);
    EXPECT_DOUBLE_EQ(run.a1, 40.0 / 50);
    // Chargeability data not fitted: no chargeability items.
    run = MakeRun(0, 0, {true, false});
    BuildInversionVectors(run);
    EXPECT_EQ(run.items.size(), 2u);
}

// MT resistivities enter as logarithms: 0, negatives and unreadable values are no data; phases
// are data unless missing. Every MT item is a finite number.
TEST_F(InversionVectors, MtValuesWithoutDataAreSkipped) {
    UseLine(1);
    const double nan = std::nan("");
    project.profile.lineStations[0].mtSamples = {
        MtSample{0.01, 100, 0, 1, 45, 0},           MtSample{0.1, 0, 0, 1, 40, 0},
        MtSample{1, -5, 0, 1, nan, 0},              MtSample{10, nan, 0, 1, NoValueMarker, 0},
        MtSample{100, NoValueMarker, 0, 1, 42, 0},
    };
    InversionRun run = MakeRun(0);
    BuildInversionVectors(run);
    std::vector<int32_t> rho, phase;
    for (const InversionDataItem& item : run.items) {
        if (item.kind == ItemMtResistivity) rho.push_back(item.point);
        if (item.kind == ItemMtPhase) phase.push_back(item.point);
        EXPECT_TRUE(std::isfinite(item.obs)) << item.kind << " " << item.point;
    }
    EXPECT_EQ(rho, (std::vector<int32_t>{0}));
    // Sample 0 gives both items, samples 1 and 4 give only a phase, and samples 2 and 3 give
    // nothing.
    EXPECT_EQ(phase, (std::vector<int32_t>{0, 1, 4}));
}

TEST_F(InversionVectors, ObjectiveAndReferenceModel) {
    UseLine(1);
    StationData& st = project.profile.lineStations[0];
    st.paramFixed[0][1] = true;  // fixed, but still in the mean of the reference model
    // Only resistivities are inverted. With layer 1 fixed, the model vector holds layers 0 and 2.
    invertFlags = {true, false, false};
    InversionRun run = MakeRun(0, 0, {true, false});
    BuildInversionVectors(run);
    run.m = BuildModelVector(run);
    EvaluateWindowResponses(run, true);
    EXPECT_NE(st.misfit, 0.0);
    double expected = 0;
    for (size_t p = 0; p < sp.size(); ++p) {
        const double r = std::log(100.0) - std::log(st.computed[0][0][p]);
        EXPECT_DOUBLE_EQ(run.items[p].calc, std::log(st.computed[0][0][p]));
        expected += r * r;
    }
    // The misfit is the mean squared log residual over the six points.
    expected /= sp.size();
    // Standart with the current model as reference: no regularisation term.
    inversionstyle = 0;
    referenceModelMode = 0;
    // An identity matrix sized to the two free parameters.
    run.R = {{1, 0}, {0, 1}};
    UpdateReferenceModel(run);
    EXPECT_EQ(run.m0, run.m);
    EXPECT_DOUBLE_EQ(InversionObjective(run), expected);
    // Smooth: the reference is the mean of all layer values (fixed ones included).
    inversionstyle = 1;
    // Smooth mode sets every reference entry to the mean of log 100, log 20 and log 300.
    UpdateReferenceModel(run);
    const double mean = (std::log(100.0) + std::log(20.0) + std::log(300.0)) / 3;
    EXPECT_DOUBLE_EQ(run.m0[0], mean);
    EXPECT_DOUBLE_EQ(run.m0[1], mean);
    run.alphaLocal = 0.05;
    const double d0 = run.m[0] - mean, d1 = run.m[1] - mean;
    // The regularisation is alpha × (d0² + d1²) divided by the number of parameters, 2.
    EXPECT_NEAR(InversionObjective(run), expected + 0.05 * (d0 * d0 + d1 * d1) / 2, 1e-12);
    // Weighted items count with their squared working weight.
    run.items[0].workWeight = 0.5;
    // A working weight of 0.5 keeps a quarter of item 0's squared residual, so the objective drops
    // by 0.75·r0²/6.
    const double r0 = run.items[0].obs - run.items[0].calc;
    EXPECT_NEAR(InversionObjective(run), expected - 0.75 * r0 * r0 / sp.size() + 0.05 * (d0 * d0 + d1 * d1) / 2,
                1e-12);
}

// The regularisation term is the full double sum over R in order, zeros of R included: the same
// number whatever R holds, and not a number when a model value is not.
TEST_F(InversionVectors, RegularisationTermIsTheFullSumInOrder) {
    InversionRun run;
    // Four descriptors set the divisor of the regularisation term. No items are added, so only
    // that term contributes.
    run.params.resize(4);
    run.alphaLocal = 0.05;
    run.m0 = {0.1, -0.2, 0.3, 0.05};
    auto plain = [&]() {
        double reg = 0.0;
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = 0; j < 4; ++j) reg += (run.m[i] - run.m0[i]) * run.R[i][j] * (run.m[j] - run.m0[j]);
        // The sum is alpha × |sum over i and j of (m − m0)ᵢ·Rᵢⱼ·(m − m0)ⱼ| divided by 4. An
        // infinite entry times a zero of R gives NaN, so the last model must also come out as NaN.
        return run.alphaLocal * std::fabs(reg) / 4;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const ararofdoubleM& R : {ararofdoubleM{{2, -1, 0, 0}, {-1, 2, -1, 0}, {0, -1, 2, -1}, {0, 0, -1, 1}},
                                   ararofdoubleM{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 4}},
                                   ararofdoubleM{{0.3, -0.7, 0.1, 1e-3}, {-0.7, 2, -1, 0}, {0.1, -1, 3, -1}, {1e-3, 0, -1, 1}}})
        for (const arofdoubleM& m : {arofdoubleM{4.6, 2.9, 5.7, 1.2}, arofdoubleM{0.1, -0.2, 0.3, 0.05},
                                     arofdoubleM{4.6, nan, 5.7, 1.2}, arofdoubleM{inf, 2.9, 5.7, 1.2}}) {
            run.R = R;
            run.m = m;
            const double expected = plain(), got = InversionObjective(run);
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(got, expected);
        }
}

TEST_F(InversionVectors, BoundaryLayerNearestTheGuide) {
    UseLine(1);
    StationData& st = project.profile.lineStations[0];
    st.params = {arofdoubleM{10, 20, 30, 40}, arofdoubleM{0, 0, 0, 0}};
    st.thickness = {5, 10, 20};
    st.elevation = 2;
    DepthsFromThicknesses(st);  // 2, 7, 17, 37: boundaries 5, 15, 35 below the top
    struct Case {
        double target;
        int32_t b;
        double bw;
    };
    // The marker leaves the layer at -1 and the weight at 7. A guide of 12 lies between boundaries
    // 5 and 15 and is nearest to 15, so b = 1 and the weight is (3/10)². A guide of 8 is nearest
    // to 5, so b = 0 with the same weight. Guides of 40 and 1 lie outside and get 0.1, as does a
    // guide exactly on boundary 15.
    for (const Case& c : {Case{NoValueMarker, -1, 7.0}, Case{12, 1, (3.0 / 10) * (3.0 / 10)},
                          Case{8, 0, (3.0 / 10) * (3.0 / 10)}, Case{40, 2, 0.1}, Case{1, 0, 0.1}, Case{15, 1, 0.1}}) {
        InversionRun run = MakeRun(0);
        run.boundaryWeight = 7.0;
        run.boundaryDepth = c.target;
        EXPECT_EQ(FindBoundaryLayer(run), c.b) << c.target;
        EXPECT_NEAR(run.boundaryWeight, c.bw, 1e-15) << c.target;
    }
    // One boundary: the guide cannot be bracketed, the weight is that of an outside guide.
    st.params = {arofdoubleM{10, 20}, arofdoubleM{0, 0}};
    st.thickness = {5};
    DepthsFromThicknesses(st);
    InversionRun run = MakeRun(0);
    run.boundaryDepth = 3;
    // A guide of 3 lies above the only boundary at 5, so it falls to layer 0.
    EXPECT_EQ(FindBoundaryLayer(run), 0);
    EXPECT_EQ(run.boundaryWeight, 0.1);
}

}  // namespace
}  // namespace quor
