#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/headless_host.h"
#include "core/settings/host.h"
#include "core/project/project.h"
#include "inversion_fixtures.h"
#include "modelling/inversionstep.h"
#include "modelling/inversionvectors.h"
#include "modelling/vessensitivity.h"

namespace quor {
namespace {

using test::MakeRun;
using test::ModelStation;

class InversionStep : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CaptureSettings();
        RestoreDefaultSettings();
        waterResistivity = 0.0;
        stopRequested = false;
        setHost(&headless);
        test::UseProfile({0, 0}, sp, {0.4, 1, 2, 4, 8, 16, 32, 64});
    }
    void TearDown() override {
        setHost(nullptr);
        stopRequested = false;
        ApplySettings(saved);
        project.profile = ProfileData();
    }
    // count stations with observed data of the model (rho, eta, h), MT samples when asked.
    void UseLine(size_t count, const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h, bool mt = false) {
        std::vector<StationData> v;
        for (size_t i = 0; i < count; ++i) {
            StationData st = ModelStation(rho, eta, h, sp.size());
            SetStationSpacings(st);
            if (mt) st.mtSamples = {MtSample{0.01, 1, 0, 1, 1, 0}, MtSample{1, 1, 0, 1, 1, 0}, MtSample{100, 1, 0, 1, 1, 0}};
            test::ObserveOwnResponse(st);
            if (mt)
                for (MtSample& s : st.mtSamples) s.rhoObserved = s.rhoComputed, s.phaseObserved = s.phaseComputed;
            v.push_back(st);
        }
        project.profile.lineStations = StationArray(v);
    }
    // The preparation of a run as the station inversion does it.
    void Prepare(InversionRun& run) {
        BuildInversionVectors(run);
        run.m = BuildModelVector(run);
        run.m0 = run.m;
        run.best = run.m;
        run.mStart = run.m;
        run.mPrev = run.m;
        run.R = BuildRoughnessMatrix(run);
        EvaluateWindowResponses(run, true);
        run.alphaLocal = alpha;
    }
    // One iteration up to the step-length search; returns the objective reached.
    double Iterate(InversionRun& run) {
        ++run.iteration;
        UpdateReferenceModel(run);
        run.J = BuildInversionJacobian(run);
        run.A = BuildNormalMatrix(run);
        run.g = BuildDataGradient(run);
        run.gr = RegularisationGradient(run);
        if (run.iteration == 1) {
            InitialDampingRange(run, run.lo, run.hi);
            run.lambda = (run.lo + run.hi) / 2;
            run.phiBest = run.phiPrev = InversionObjective(run);
        }
        run.A0 = run.A;
        run.mIter = run.m;
        const double lnLambda = SearchDamping(run, run.iteration == 1 ? 15 : 8, std::log(run.lo), std::log(run.hi));
        run.lambda = std::exp(lnLambda);
        run.lo = 0.05 * run.lambda;
        run.hi = 3 * run.lambda;
        return SearchStepLength(run);
    }
    // Central differences of every item's calc in inversion space.
    ararofdoubleM FiniteDifferences(InversionRun& run) {
        const arofdoubleM m = BuildModelVector(run);
        ararofdoubleM d(m.size(), arofdoubleM(run.items.size()));
        for (size_t i = 0; i < m.size(); ++i) {
            const double step = 1e-5;
            arofdoubleM up = m, down = m;
            up[i] += step;
            down[i] -= step;
            ApplyModelVector(run, up);
            EvaluateWindowResponses(run, false);
            arofdoubleM calcUp;
            for (const auto& item : run.items) calcUp.push_back(item.calc);
            ApplyModelVector(run, down);
            EvaluateWindowResponses(run, false);
            for (size_t k = 0; k < run.items.size(); ++k) d[i][k] = (calcUp[k] - run.items[k].calc) / (2 * step);
        }
        ApplyModelVector(run, m);
        EvaluateWindowResponses(run, false);
        return d;
    }
    SettingsSnapshot saved;
    HeadlessHost headless;
    const arofdoubleM sp = test::LogSpacings(2, 300, 8);
};

// The Jacobian in inversion space agrees with central differences of the items' computed
// values, for thicknesses and depths, with MT data, and over a 1.5D window whose deeper
// parameters are shared.
TEST_F(InversionStep, JacobianMatchesFiniteDifferences) {
    struct Case {
        bool thicknessMode;
        int32_t w;
        bool mt;
    };
    for (const Case& c : {Case{true, 0, false}, Case{false, 0, false}, Case{true, 0, true}, Case{false, 0, true},
                          Case{true, 1, true}, Case{false, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.thicknessMode) + " w=" + std::to_string(c.w) + " mt=" + std::to_string(c.mt));
        thicknessMode = c.thicknessMode;
        invertFlags = {true, false, true};
        lateralLayerCount = 2;
        UseLine(3, {80, 20, 300, 40}, {0, 0, 0, 0}, {4, 15, 30}, c.mt);
        // Start away from the data so that the residuals are not zero.
        for (StationData& st : project.profile.lineStations) {
            st.params[0] = {60, 30, 200, 50};
            st.thickness = {5, 12, 35};
            DepthsFromThicknesses(st);
        }
        InversionRun run = MakeRun(1, c.w, {true, false});
        Prepare(run);
        const ararofdoubleM J = BuildInversionJacobian(run);
        EvaluateWindowResponses(run, false);
        const ararofdoubleM fd = FiniteDifferences(run);
        ASSERT_EQ(J.size(), run.params.size());
        for (size_t i = 0; i < J.size(); ++i)
            for (size_t k = 0; k < run.items.size(); ++k)
                EXPECT_NEAR(J[i][k], fd[i][k], 2e-5 * std::max(1.0, std::fabs(fd[i][k])))
                    << "parameter " << i << " (type " << run.params[i].type << " layer " << run.params[i].layer
                    << " station " << run.params[i].station << ") item " << k << " kind " << run.items[k].kind
                    << " of station " << run.items[k].station;
    }
}

// With chargeability inverted, every row (resistivities, chargeabilities, thicknesses or
// depths) equals central differences of the transformed item values, chargeability items
// included, on models whose layers are chargeable.
TEST_F(InversionStep, ChargeableJacobianMatchesFiniteDifferences) {
    struct Case {
        const char* name;
        arofdoubleM header;
        bool mn;
        double water;
        bool thicknessMode;
    };
    const arofdoubleM mn{0.4, 1, 2, 4, 8, 16, 32, 64};
    for (const Case& c : {Case{"schlumberger, thicknesses", {0, 0}, true, 0.0, true},
                          Case{"schlumberger, depths", {0, 0}, true, 0.0, false},
                          Case{"dipole-dipole, thicknesses", {0, 1, 5}, false, 0.0, true},
                          Case{"dipole-dipole, depths", {0, 1, 5}, false, 0.0, false},
                          Case{"water layer, thicknesses", {0, 0}, true, 2.0, true},
                          Case{"water layer, depths", {0, 0}, true, 2.0, false}}) {
        SCOPED_TRACE(c.name);
        test::UseProfile(c.header, sp, c.mn ? mn : arofdoubleM{});
        waterResistivity = c.water == 0.0 ? 0.0 : 0.5;
        waterThickness = c.water;
        thicknessMode = c.thicknessMode;
        invertFlags = {true, true, true};
        UseLine(1, {80, 20, 300}, {2, 10, 2}, {4, 15});
        StationData& st = project.profile.lineStations[0];
        st.params[0] = {60, 30, 200};
        st.params[1] = {3, 7, 4};
        st.thickness = {5, 12};
        DepthsFromThicknesses(st);
        InversionRun run = MakeRun(0);
        Prepare(run);
        const ararofdoubleM J = BuildInversionJacobian(run);
        EvaluateWindowResponses(run, false);
        const ararofdoubleM fd = FiniteDifferences(run);
        ASSERT_EQ(J.size(), run.params.size());
        for (size_t i = 0; i < J.size(); ++i) {
            if (run.params[i].type == ParamShift) continue;
            double largest = 0;
            for (double v : J[i]) largest = std::max(largest, std::fabs(v));
            ASSERT_GT(largest, 0.0) << "parameter " << i;
            for (size_t k = 0; k < run.items.size(); ++k)
                EXPECT_NEAR(J[i][k], fd[i][k], 2e-5 * largest)
                    << "parameter " << i << " (type " << run.params[i].type << " layer " << run.params[i].layer
                    << ") item " << k << " kind " << run.items[k].kind;
        }
    }
    waterResistivity = 0.0;
    waterThickness = 0.0;
}

TEST_F(InversionStep, DepthRowOfATwoLayerModelIsItsThicknessRow) {
    invertFlags = {false, false, true};
    UseLine(1, {50, 400}, {0, 0}, {10});
    InversionRun run = MakeRun(0, 0, {true, false});
    Prepare(run);
    const ararofdoubleM thickness = BuildInversionJacobian(run);
    thicknessMode = false;
    InversionRun depth = MakeRun(0, 0, {true, false});
    Prepare(depth);
    EXPECT_EQ(BuildInversionJacobian(depth), thickness);
}

TEST_F(InversionStep, ShiftsHaveAConstantSensitivity) {
    UseLine(3, {80, 20, 300}, {0, 0, 0}, {4, 15});
    lateralShiftReduce = true;
    invertFlags = {true, false, false};
    InversionRun run = MakeRun(1, 1, {true, false});
    Prepare(run);
    const ararofdoubleM J = BuildInversionJacobian(run);
    for (size_t i = 0; i < run.params.size(); ++i) {
        if (run.params[i].type != ParamShift) continue;
        for (size_t k = 0; k < run.items.size(); ++k)
            EXPECT_EQ(J[i][k], run.items[k].shiftIndex == static_cast<int32_t>(i) ? 0.1 : 0.0);
    }
}

TEST_F(InversionStep, NormalMatrixAndGradients) {
    InversionRun run;
    run.params.resize(2);
    run.params[1].type = ParamShift;
    run.items.resize(3);
    const double u[] = {1.0, 0.5, 2.0}, res[] = {0.1, -0.2, 0.3};
    for (int k = 0; k < 3; ++k) {
        run.items[k].workWeight = u[k];
        run.items[k].obs = 1.0 + res[k];
        run.items[k].calc = 1.0;
    }
    run.J = {{1, 2, 3}, {0, -1, 4}};
    const ararofdoubleM A = BuildNormalMatrix(run);
    EXPECT_DOUBLE_EQ(A[0][0], 1 + 0.25 * 4 + 4 * 9);
    EXPECT_DOUBLE_EQ(A[0][1], 0.25 * 2 * -1 + 4 * 3 * 4);
    EXPECT_EQ(A[1][0], A[0][1]);
    EXPECT_DOUBLE_EQ(A[1][1], 0.25 + 4 * 16);
    const arofdoubleM g = BuildDataGradient(run);
    EXPECT_NEAR(g[0], 0.1 * 1 + 0.25 * -0.2 * 2 + 4 * 0.3 * 3, 1e-12);
    EXPECT_NEAR(g[1], 0.25 * -0.2 * -1 + 4 * 0.3 * 4, 1e-12);
    // Regularisation gradient: alpha R (m - m0), ten times for shifts; 0 at the reference.
    run.alphaLocal = 0.5;
    run.R = {{2, -1}, {-1, 2}};
    run.m = {1.0, 3.0};
    run.m0 = {0.5, 1.0};
    const arofdoubleM gr = RegularisationGradient(run);
    EXPECT_DOUBLE_EQ(gr[0], 0.5 * (2 * 0.5 - 2.0));
    EXPECT_DOUBLE_EQ(gr[1], 0.5 * 10 * (-0.5 + 4.0));
    run.m0 = run.m;
    EXPECT_EQ(RegularisationGradient(run), (arofdoubleM{0, 0}));
}

TEST_F(InversionStep, RegularisationStyles) {
    InversionRun run;
    StationData st;
    st.params = {arofdoubleM{10, 10, 1000}, arofdoubleM{}};
    run.station = &st;
    auto descriptor = [](int32_t type, int32_t layer, bool prev, bool next) {
        ParameterDescriptor d;
        d.type = type;
        d.layer = layer;
        d.noPrevLink = !prev;
        d.noNextLink = !next;
        d.isGeometry = type == ParamGeometry;
        return d;
    };
    run.params = {descriptor(0, 0, false, true), descriptor(0, 1, true, true), descriptor(0, 2, true, false),
                  descriptor(2, 0, false, false), descriptor(2, 1, false, false), descriptor(3, -1, false, false)};
    inversionstyle = 0;
    ararofdoubleM R = BuildRoughnessMatrix(run);
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = 0; j < 6; ++j) EXPECT_EQ(R[i][j], i == j ? 1.0 : 0.0);

    inversionstyle = 1;
    R = BuildRoughnessMatrix(run);
    const ararofdoubleM smooth{{1, -1, 0, 0, 0, 0}, {-1, 2, -1, 0, 0, 0}, {0, -1, 1, 0, 0, 0},
                               {0, 0, 0, 2, 0, 0},  {0, 0, 0, 0, 2, 0},   {0, 0, 0, 0, 0, 4}};
    EXPECT_EQ(R, smooth);

    // A guiding boundary below layer 1 weakens the links across it and, in depth mode, marks the
    // boundary's own parameter.
    run.boundaryLayer = 1;
    run.boundaryWeight = 0.25;
    thicknessMode = false;
    R = BuildRoughnessMatrix(run);
    EXPECT_EQ(R[1][2], -0.25);
    EXPECT_EQ(R[2][1], -0.25);
    EXPECT_EQ(R[1][0], -1.0);
    EXPECT_EQ(R[1][1], 1.25);
    EXPECT_EQ(R[4][4], 8.0);
    EXPECT_EQ(R[3][3], 2.0);
    thicknessMode = true;
    R = BuildRoughnessMatrix(run);
    EXPECT_EQ(R[4][4], 2.0);
    run.boundaryLayer = -1;

    // Focused: links between similar values keep weight near 1, a jump of ln 100 is damped to
    // es / (jump^2 + es), but not below 0.001.
    inversionstyle = 2;
    focusParameter = 0;
    es = 0.01;
    R = BuildRoughnessMatrix(run);
    const double jump = std::log(1000.0) - std::log(10.0);
    const double w = std::max(0.001, 0.01 / (jump * jump + 0.01));
    EXPECT_EQ(R[0][1], -1.0);
    EXPECT_DOUBLE_EQ(R[1][2], -w);
    EXPECT_DOUBLE_EQ(R[1][1], 1.0 + w);
    es = 100.0;
    R = BuildRoughnessMatrix(run);
    EXPECT_DOUBLE_EQ(R[1][2], -100.0 / (jump * jump + 100.0));
    // The focus kind is the chargeability, which this station lacks: its own kind is used.
    focusParameter = 1;
    EXPECT_NO_THROW(R = BuildRoughnessMatrix(run));
    EXPECT_DOUBLE_EQ(R[1][2], -100.0 / (jump * jump + 100.0));
}

TEST(ConjugateGradient, SolvesSmallSystemsAndNeverDividesZeroByZero) {
    struct Case {
        ararofdoubleM A;
        arofdoubleM b, expected;
    };
    const Case cases[] = {
        {{{4, 1, 0}, {1, 3, 1}, {0, 1, 2}}, {1, 2, 3}, {}},
        {{{2.5}}, {5}, {2}},
        {{{2, 0}, {0, 8}}, {0, 0}, {0, 0}},  // zero right-hand side
        {{{1e-3, 0}, {0, 1e3}}, {1, 1}, {1e3, 1e-3}},
    };
    for (const Case& c : cases) {
        arofdoubleM x;
        SolveConjugateGradient(c.A, c.b, x, 1e-30, 1000);
        ASSERT_EQ(x.size(), c.b.size());
        for (size_t i = 0; i < x.size(); ++i) {
            ASSERT_TRUE(std::isfinite(x[i]));
            double s = 0;
            for (size_t j = 0; j < x.size(); ++j) s += c.A[i][j] * x[j];
            EXPECT_NEAR(s, c.b[i], 1e-12 * std::max(1.0, std::fabs(c.b[i])));
            if (!c.expected.empty()) { EXPECT_NEAR(x[i], c.expected[i], 1e-12 * std::max(1.0, c.expected[i])); }
        }
    }
    // A zero matrix, or a direction of negative curvature: the solver stops without NaN.
    arofdoubleM x;
    EXPECT_EQ(SolveConjugateGradient({{0, 0}, {0, 0}}, {1, 1}, x, 1e-30, 1000), 0);
    EXPECT_EQ(x, (arofdoubleM{0, 0}));
    x.clear();
    SolveConjugateGradient({{-1, 0}, {0, -2}}, {1, 1}, x, 1e-30, 1000);
    for (double v : x) EXPECT_TRUE(std::isfinite(v));
    // A start vector of the right length is used as it is; maxSteps bounds the work.
    x = {1, 1, 1};
    EXPECT_EQ(SolveConjugateGradient(cases[0].A, cases[0].b, x, 1e-30, 1), 1);
}

TEST(LogDerivativeFactor, Values) {
    EXPECT_DOUBLE_EQ(LogDerivativeFactor(0.2, 0.0), 1 / 0.2 / 2.3026);
    EXPECT_DOUBLE_EQ(LogDerivativeFactor(0.2, -0.6), 1 / (4 * 0.2 * 2.3026));
    EXPECT_DOUBLE_EQ(LogDerivativeFactor(1e-20, 50.0), 1 / ((50.0 / 1e-20 + 1) * (1e-20 * 2.3026)));
}

TEST_F(InversionStep, InitialDampingRange) {
    InversionRun run;
    auto d = [](int32_t type) {
        ParameterDescriptor p;
        p.type = type;
        p.isGeometry = type == ParamGeometry;
        return p;
    };
    run.params = {d(0), d(0), d(2), d(3)};
    run.A = {{4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 100, 0}, {0, 0, 0, 1000}};
    double lo, hi;
    invertFlags = {true, false, true};
    InitialDampingRange(run, lo, hi);
    EXPECT_EQ(lo, 2.0);  // the zero diagonal is not positive, the geometry and the shift left out
    EXPECT_EQ(hi, 8.0);
    invertFlags = {false, false, true};
    InitialDampingRange(run, lo, hi);
    EXPECT_EQ(lo, 2.0);
    EXPECT_EQ(hi, 200.0);
    // Only geometry is free although the resistivity flag is set (its layers are all fixed):
    // the geometry gives the range instead of none at all.
    run.params = {d(2), d(2), d(3)};
    run.A = {{3, 0, 0}, {0, 12, 0}, {0, 0, 50}};
    invertFlags = {true, true, true};
    InitialDampingRange(run, lo, hi);
    EXPECT_EQ(lo, 1.5);
    EXPECT_EQ(hi, 24.0);
}

TEST_F(InversionStep, RobustWeightsOnlyDecreaseRunByRun) {
    InversionRun run;
    auto item = [](int32_t station, int32_t kind, double residual) {
        InversionDataItem it;
        it.station = station;
        it.kind = kind;
        it.obs = residual;
        it.calc = 0.0;
        it.weight = it.workWeight = 1.0;
        return it;
    };
    // Station 0: three resistivities; station 1: two resistivities and one final chargeability,
    // which is weighed with the run before it.
    run.items = {item(0, 0, 0.1), item(0, 0, 0.0), item(0, 0, 2.0), item(1, 0, 0.5), item(1, 0, 0.5), item(1, 1, 4.0)};
    ReweightRobust(run);
    const double c0 = (0.1 + 0 + 2.0) / (std::sqrt(0.1) + 0 + std::sqrt(2.0));
    EXPECT_EQ(run.items[0].workWeight, 1.0);  // c0 / 0.1 > 1: no increase
    EXPECT_EQ(run.items[1].workWeight, 1.0);  // zero residual untouched
    EXPECT_DOUBLE_EQ(run.items[2].workWeight, c0 / 2.0);
    const double c1 = (0.5 + 0.5 + 4.0) / (std::sqrt(0.5) * 2 + 2.0);
    EXPECT_EQ(run.items[3].workWeight, std::min(1.0, c1 / 0.5));
    EXPECT_DOUBLE_EQ(run.items[5].workWeight, c1 / 4.0);
    for (const InversionDataItem& it : run.items) EXPECT_EQ(it.weight, 1.0);
}

// A few iterations of damped steps from a wrong start model find the model of the data. The
// smooth style pulls towards the mean model (its reference), so it stops at a compromise.
TEST_F(InversionStep, DampingAndStepSearchesConverge) {
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        inversionstyle = style;
        invertFlags = {true, true, true};
        UseLine(1, {80, 20, 300}, {2, 12, 4}, {4, 15});
        StationData& st = project.profile.lineStations[0];
        st.params = {arofdoubleM{50, 35, 150}, arofdoubleM{5, 5, 5}};
        st.thickness = {6, 10};
        DepthsFromThicknesses(st);
        InversionRun run = MakeRun(0);
        Prepare(run);
        const double start = InversionObjective(run);
        double phi = start;
        for (int k = 0; k < 6; ++k) {
            phi = Iterate(run);
            ASSERT_TRUE(std::isfinite(phi));
            EXPECT_GE(run.stepFactor, 0.5);
            EXPECT_LE(run.stepFactor, 1.25);
        }
        ComputeStation(st, false, true);
        if (style == 1) {
            EXPECT_LT(phi, 0.2 * start);
            EXPECT_LT(st.misfit, 15.0);
        } else {
            EXPECT_LT(phi, 1e-2 * start);
            EXPECT_LT(st.misfit, 2.0);
        }
    }
}

// Dampings solved alongside the one tried (and kept for their own trials) give exactly the steps
// a solve of their system alone gives, in every regularisation style.
TEST_F(InversionStep, DampingsSolvedAlongsideGiveTheStepsSolvedAlone) {
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        inversionstyle = style;
        invertFlags = {true, true, true};
        UseLine(1, {80, 20, 300}, {2, 12, 4}, {4, 15});
        StationData& st = project.profile.lineStations[0];
        st.params = {arofdoubleM{50, 35, 150}, arofdoubleM{5, 5, 5}};
        st.thickness = {6, 10};
        DepthsFromThicknesses(st);
        InversionRun run = MakeRun(0);
        Prepare(run);
        UpdateReferenceModel(run);
        run.J = BuildInversionJacobian(run);
        run.A = BuildNormalMatrix(run);
        run.g = BuildDataGradient(run);
        run.gr = RegularisationGradient(run);
        InitialDampingRange(run, run.lo, run.hi);
        run.A0 = run.A;
        run.mIter = run.m;
        const arofdoubleM lnLambdas = {std::log(run.hi), std::log(run.hi) - 1.7, std::log(run.lo) + 0.3,
                                       std::log(run.lo)};
        TrialDamping(run, lnLambdas[0], {lnLambdas[1], lnLambdas[2], lnLambdas[3]});
        for (double lnLambda : lnLambdas) {
            // The roughness of the damped system is that of the iteration's model (Focused
            // rebuilds it there).
            run.m = run.mIter;
            ApplyModelVector(run, run.m);
            run.boundaryLayer = FindBoundaryLayer(run);
            if (inversionstyle == 2) run.R = BuildRoughnessMatrix(run);
            const ararofdoubleM R = run.R;
            const double phi = TrialDamping(run, lnLambda);
            const arofdoubleM x = run.x;
            // The system of that damping, solved alone.
            const double lambda = std::exp(lnLambda);
            const size_t P = run.params.size();
            ararofdoubleM A = run.A0;
            arofdoubleM h(P), alone(P, 0.0);
            for (size_t i = 0; i < P; ++i) {
                for (size_t j = 0; j < P; ++j) A[i][j] += lambda * R[i][j];
                h[i] = run.g[i] - lambda * run.gr[i];
            }
            SolveConjugateGradient(A, h, alone, 1e-30, 1000);
            EXPECT_EQ(x, alone) << lnLambda;
            EXPECT_TRUE(std::isfinite(phi));
        }
    }
}

TEST_F(InversionStep, SearchesTreatNonFiniteObjectivesAsInfinite) {
    invertFlags = {true, false, false};
    UseLine(1, {80, 20, 300}, {0, 0, 0}, {4, 15});
    InversionRun run = MakeRun(0, 0, {true, false});
    Prepare(run);
    run.items[0].obs = std::nan("");  // every objective is NaN
    UpdateReferenceModel(run);
    run.J = BuildInversionJacobian(run);
    run.A = BuildNormalMatrix(run);
    double lo, hi;
    InitialDampingRange(run, lo, hi);
    Iterate(run);
    // The damping keeps its value, the step length falls back to the shortest step.
    EXPECT_DOUBLE_EQ(run.lambda, (lo + hi) / 2);
    EXPECT_EQ(run.stepFactor, 0.5);
    for (double v : run.m) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(InversionStep, StopRequestEndsTheSearches) {
    invertFlags = {true, false, false};
    UseLine(1, {80, 20, 300}, {0, 0, 0}, {4, 15});
    InversionRun run = MakeRun(0, 0, {true, false});
    Prepare(run);
    UpdateReferenceModel(run);
    run.J = BuildInversionJacobian(run);
    run.A = run.A0 = BuildNormalMatrix(run);
    run.g = BuildDataGradient(run);
    run.gr = RegularisationGradient(run);
    run.mIter = run.m;
    run.lambda = 1.0;
    int served = 0;
    headless.onProcessMessages = [&](int) {
        ++served;
        stopRequested = true;
    };
    // Only the strongest damping is tried before the stop.
    const double ln = SearchDamping(run, 8, std::log(0.01), std::log(100.0));
    EXPECT_DOUBLE_EQ(ln, std::log(100.0));
    EXPECT_EQ(served, 1);
    EXPECT_EQ(SearchStepLength(run), 0.0);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Chargeability parameters act through the VES Jacobian's chargeability rows divided by the
// derivative of their bi-logarithm (1 / (a1 * 2.3026) at a chargeability of 0); resistivities
// and thicknesses multiply by their value (logarithmic parameters).
TEST_F(InversionStep, JacobianRowsOfEveryParameterType) {
    invertFlags = {true, true, true};
    UseLine(1, {80, 20, 300}, {0, 6, 2}, {4, 15});
    InversionRun run = MakeRun(0);
    Prepare(run);
    StationData& st = project.profile.lineStations[0];
    st.params[1][0] = 0.0;
    run.params[3].value = 0.0;  // chargeability of layer 0
    const ararofdoubleM J = BuildInversionJacobian(run);
    ararofdoubleM V;
    ComputeVesResponseJacobian(st.params[0], st.params[1], st.thickness, true, run.a1, V);
    const size_t m = sp.size();
    for (size_t i = 0; i < run.params.size(); ++i) {
        const ParameterDescriptor& d = run.params[i];
        for (size_t k = 0; k < run.items.size(); ++k) {
            const InversionDataItem& item = run.items[k];
            const double v = V[d.column][item.kind * m + item.point];
            // Chargeability items are five times the bi-logarithm: the five stays on the rows
            // of resistivities and thicknesses.
            const double five = item.kind == ItemChargeability ? 5.0 : 1.0;
            const double expected =
                d.type == ParamChargeability ? v / LogDerivativeFactor(run.a1, d.value) : v * d.value * five;
            EXPECT_DOUBLE_EQ(J[i][k], expected) << i << " " << k;
        }
    }
    EXPECT_EQ(run.params[3].type, ParamChargeability);
    EXPECT_DOUBLE_EQ(1 / LogDerivativeFactor(run.a1, 0.0), run.a1 * 2.3026);
}

}  // namespace
}  // namespace quor
