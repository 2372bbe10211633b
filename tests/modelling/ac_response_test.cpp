/*
 * Tests of the layered-earth AC response. PrepareAcRecords turns a layout of electrode coordinates
 * into records that AcRecords(), AcDistanceTable() and AcEndDistanceTable() then return.
 * ComputeAcResponse and ComputeAcJacobian read those records, so each test prepares its layout
 * before it computes, and record i belongs to layout entry i. The helpers halfArrays and general
 * build the AcElectrodeLayout, either from spacings of a half array or from explicit coordinates.
 * Results are checked against exact geometry, a half-space, finite differences, stored figures and
 * turned or mirrored copies of the same layouts.
 */
#include "modelling/acresponse.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Used for the geometric factors and for the angles of the turned layouts.
constexpr double kPi = std::numbers::pi;

// A symmetric array given as its half A-MN (array code 0): A at the origin, B at infinity, MN
// around s.
AcElectrodeLayout halfArrays(const arofdoubleM& s, double mn) {
    // Fills the eight parallel coordinate lists with one entry per spacing, so every list has
    // s.size() entries.
    AcElectrodeLayout l;
    for (double v : s) {
        // B's x is NoValueMarker, which marks an electrode at infinity; its y of 0 is a
        // placeholder.
        l.ax.push_back(0), l.ay.push_back(0), l.bx.push_back(NoValueMarker), l.by.push_back(0);
        // M and N sit symmetric about v on the x axis; for example v = 5 and mn = 0.2 give M at
        // 4.9 and N at 5.1.
        l.mx.push_back(v - mn / 2), l.my.push_back(0), l.nx.push_back(v + mn / 2), l.ny.push_back(0);
    }
    return l;
}

// One layout's eight coordinates, in the order A, B, M, N, each x before its y; NoValueMarker in
// an x puts that electrode at infinity.
struct Electrodes {
    double ax, ay, bx, by, mx, my, nx, ny;
};
AcElectrodeLayout general(const std::vector<Electrodes>& e) {
    // Copies each entry into the parallel lists in order, so the records come out in the order the
    // entries were given.
    AcElectrodeLayout l;
    for (const Electrodes& x : e) {
        l.ax.push_back(x.ax), l.ay.push_back(x.ay), l.bx.push_back(x.bx), l.by.push_back(x.by);
        l.mx.push_back(x.mx), l.my.push_back(x.my), l.nx.push_back(x.nx), l.ny.push_back(x.ny);
    }
    return l;
}

// For each rule of one to seven points on [0, 1], the weights must sum to 1 and the first moment
// must be 0.5. Node i and node n-1-i must mirror each other about 0.5.
TEST(AcResponse, GaussRulesIntegrateOnTheUnitInterval) {
    for (int n = 1; n <= 7; ++n) {
        double sum = 0, first = 0;
        for (int i = 0; i < n; ++i) {
            sum += GaussLegendreWeight(n, i);
            first += GaussLegendreWeight(n, i) * GaussLegendreNode(n, i);
            EXPECT_NEAR(GaussLegendreNode(n, i) + GaussLegendreNode(n, n - 1 - i), 1.0, 1e-7) << n;
        }
        EXPECT_NEAR(sum, 1.0, 2e-7) << n;
        EXPECT_NEAR(first, 0.5, 2e-7) << n;
    }
}

TEST(AcResponse, SeparationsWithinOneThousandthShareAnEntry) {
    // FindOrAddAcDistance returns the index of an entry within one thousandth of the value, or
    // else appends the value. Traced: 100 gives 0, 100.09 and 99.91 are within 0.1 of it and give
    // 0, 100.11 is 0.11 off and is appended as 1, 50 becomes 2, and 100.1101 matches 100.11 and
    // gives 1.
    arofdoubleM table;
    EXPECT_EQ(FindOrAddAcDistance(table, 100.0), 0);
    EXPECT_EQ(FindOrAddAcDistance(table, 100.09), 0);
    EXPECT_EQ(FindOrAddAcDistance(table, 99.91), 0);
    EXPECT_EQ(FindOrAddAcDistance(table, 100.11), 1);
    EXPECT_EQ(FindOrAddAcDistance(table, 50.0), 2);
    EXPECT_EQ(FindOrAddAcDistance(table, 100.1101), 1);
    EXPECT_EQ(table, (arofdoubleM{100.0, 100.11, 50.0}));
}

TEST(AcResponse, SymmetricArrayIsComputedWhole) {
    // Half arrays with A at 0 and B at infinity are completed to whole symmetric arrays, so B
    // lands at 2s.
    const arofdoubleM s = {1, 2, 5, 10};
    PrepareAcRecords(halfArrays(s, 0.2));
    ASSERT_EQ(AcRecords().size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const ABMNrecord& r = AcRecords()[i];
        EXPECT_EQ(r.pointA, (complex{0, 0}));
        EXPECT_EQ(r.pointB, (complex{2 * s[i], 0}));
        // The factor is pi (s² − (MN/2)²) / MN; for s = 1 and MN = 0.2 it is pi · 0.99 / 0.2,
        // about 15.55.
        EXPECT_NEAR(r.geometricFactor, kPi * (s[i] * s[i] - 0.01) / 0.2, 1e-9 * r.geometricFactor);
        EXPECT_DOUBLE_EQ(r.abLength, 2 * s[i]);
        EXPECT_NEAR(r.mnLength, 0.2, 1e-12);
        // MN lies along AB, so its direction relative to the current wire is cos 1, sin 0.
        EXPECT_EQ(r.mnCos, 1.0);
        EXPECT_EQ(r.mnSin, 0.0);
    }
    // Every separation a record names is in the table; those of the end-point potentials as
    // they are.
    const arofdoubleM& table = AcDistanceTable();
    // The end distances must be stored exactly, hence DOUBLE_EQ. The shared table of Gauss-point
    // separations may hold a value up to one thousandth off, the tolerance FindOrAddAcDistance
    // merges at.
    for (const ABMNrecord& r : AcRecords()) {
        const complex* current[2] = {&r.pointA, &r.pointB};
        const complex* receiving[2] = {&r.pointM, &r.pointN};
        // k/2 picks A or B and k%2 picks M or N, so k runs through AM, AN, BM and BN.
        for (int k = 0; k < 4; ++k) {
            const complex c = *current[k / 2], e = *receiving[k % 2];
            ASSERT_GE(r.endIndex[k], 0);
            EXPECT_DOUBLE_EQ(AcEndDistanceTable()[r.endIndex[k]], std::hypot(c.re - e.re, c.im - e.im));
        }
        // pairVectors[i][j] joins AB Gauss point i with MN Gauss point j, and its length must
        // match the table entry that pairIndices names.
        for (int j = 0; j < r.mnOrder; ++j) {
            for (int i = 0; i < r.abOrder; ++i)
                EXPECT_NEAR(table[r.pairIndices[i][j]], std::hypot(r.pairVectors[i][j].re, r.pairVectors[i][j].im),
                            1e-3 * table[r.pairIndices[i][j]]);
        }
    }
}

// Each case gives a layout with at most one electrode missing and the coordinates expected after
// completion. In the cases a missing electrode is the mirror of its partner across the
// perpendicular bisector of the other pair. A(0,0) mirrored across x = 10, the bisector of M(9,3)
// and N(11,3), gives B(20,0). M(30,2) mirrored across x = 5, the bisector of A(0,0) and B(10,0),
// gives N(−20,2).
TEST(AcResponse, HalfArraysAreCompletedToTheirSymmetricWhole) {
    const double inf = NoValueMarker;
    struct Case {
        const char* name;
        Electrodes given, expected;
    };
    const Case cases[] = {
        {"symmetric half, receiver off the line", {0, 0, inf, 0, 9, 3, 11, 3}, {0, 0, 20, 0, 9, 3, 11, 3}},
        {"A at infinity", {inf, 0, 5, 5, 20, 0, 30, 0}, {45, 5, 5, 5, 20, 0, 30, 0}},
        {"N at infinity", {0, 0, 10, 0, 30, 2, inf, 0}, {0, 0, 10, 0, 30, 2, -20, 2}},
        {"M at infinity, current wire across", {0, 0, 0, 10, inf, 0, 4, 20}, {0, 0, 0, 10, 4, -10, 4, 20}},
        {"pole-pole stays", {0, 0, inf, 0, 50, 0, inf, 0}, {0, 0, inf, 0, 50, 0, inf, 0}},
        {"four electrodes stay", {0, 0, 10, 0, 30, 2, 35, 4}, {0, 0, 10, 0, 30, 2, 35, 4}},
    };
    // The expected values are exact in these cases, so the tolerance is 1e-12.
    for (const Case& c : cases) {
        complex a{c.given.ax, c.given.ay}, b{c.given.bx, c.given.by}, m{c.given.mx, c.given.my}, n{c.given.nx, c.given.ny};
        CompleteAcElectrodes(a, b, m, n);
        const Electrodes& e = c.expected;
        for (auto [got, want] : {std::pair{a, complex{e.ax, e.ay}}, std::pair{b, complex{e.bx, e.by}},
                                 std::pair{m, complex{e.mx, e.my}}, std::pair{n, complex{e.nx, e.ny}}}) {
            EXPECT_NEAR(got.re, want.re, 1e-12) << c.name;
            EXPECT_NEAR(got.im, want.im, 1e-12) << c.name;
        }
    }
    // A receiver at an angle: the mirror of A gives B at the distances of A, crossed.
    complex a{0, 0}, b{NoValueMarker, 0}, m{38, 4}, n{42, 9};
    CompleteAcElectrodes(a, b, m, n);
    const auto dist = [](complex p, complex q) { return std::hypot(p.re - q.re, p.im - q.im); };
    EXPECT_NEAR(dist(b, n), dist(a, m), 1e-12);
    EXPECT_NEAR(dist(b, m), dist(a, n), 1e-12);
}

TEST(AcResponse, GaussOrdersAvoidTheReceivingDipole) {
    struct Case {
        const char* name;
        Electrodes e;
        int abOrder, mnOrder;
    };
    // A receiving wire lying over more of the current wire lowers abOrder from 4 down to 0, while
    // mnOrder stays 5 in every case. For example, a receiver from 30 to 70 over a wire from 0 to
    // 100 expects 2, and one from 1 to 99 expects 0. A receiver 0.9 beside a 100 m wire counts as
    // over it, while one 5 beside keeps all 4.
    const Case cases[] = {
        {"receiver beyond B", {0, 0, 100, 0, 110, 0, 120, 0}, 4, 5},
        {"receiver across the first point of four", {0, 0, 100, 0, 5, 0, 8, 0}, 3, 5},
        {"receiver across points of four and of three", {0, 0, 100, 0, 30, 0, 70, 0}, 2, 5},
        {"receiver over every point", {0, 0, 100, 0, 1, 0, 99, 0}, 0, 5},
        {"receiver along the line at an angle", {0, 0, 86.6025403784, 50, 25.9807621135, 15, 60.6217782649, 35}, 2, 5},
        {"receiver within a hundredth of the wire over it", {0, 0, 100, 0, 1, 0.9, 99, 0.9}, 0, 5},
        {"receiver beside the wire, alongside every point", {0, 0, 100, 0, 1, 5, 99, 5}, 4, 5},
        {"receiver beside the wire, alongside some points", {0, 0, 100, 0, 50, 100, 150, 100}, 4, 5},
        {"receiver across the wire through a point", {0, 0, 100, 0, 6.94318, -0.5, 6.94318, 0.5}, 3, 5},
    };
    // All cases go through one PrepareAcRecords call, so record i is case i.
    std::vector<Electrodes> all;
    for (const Case& c : cases) all.push_back(c.e);
    PrepareAcRecords(general(all));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(AcRecords()[i].abOrder, cases[i].abOrder) << cases[i].name;
        EXPECT_EQ(AcRecords()[i].mnOrder, cases[i].mnOrder) << cases[i].name;
    }
}

TEST(AcResponse, ReceiverDirectionInTheFrameOfTheCurrentWire) {
    // AB along y: a receiver along x is perpendicular to it, one along y parallel.
    PrepareAcRecords(general({{0, 0, 0, 100, 40, 50, 60, 50}, {0, 0, 0, 100, 40, 120, 40, 140}}));
    EXPECT_EQ(AcRecords()[0].mnCos, 0.0);
    // Only the size of the sine is fixed, because its sign depends on which way the receiver turns
    // from AB.
    EXPECT_EQ(std::abs(AcRecords()[0].mnSin), 1.0);
    EXPECT_NEAR(AcRecords()[1].mnCos, 1.0, 1e-15);
    EXPECT_NEAR(AcRecords()[1].mnSin, 0.0, 1e-15);
}

// A single layer of 100 ohm.m with no thickness, at 0.01 Hz, must give an apparent resistivity of
// 100 within 0.5 for every layout. This includes electrodes at infinity and receivers over a
// current electrode.
TEST(AcResponse, HalfSpaceAtLowFrequencyGivesItsResistivity) {
    const arofdoubleM s = {1.5, 5, 20, 100, 500, 1000};
    struct Case {
        const char* name;
        AcElectrodeLayout layout;
    };
    const std::vector<Case> cases = {
        {"symmetric", halfArrays(s, 0.3)},
        {"dipole-dipole", general({{0, 0, 10, 0, 30, 0, 40, 0}, {0, 0, 10, 0, 110, 0, 120, 0}})},
        {"general, off the line", general({{0, 0, 50, 0, 20, 30, 40, 35}, {-100, 0, 100, 0, -10, 20, 10, 20}})},
        // Receivers running over a current electrode, and B on the receiving wire.
        {"interleaved dipoles", general({{0, 0, 10, 0, 1.5, 0, 11.5, 0},
                                         {0, 0, 10, 0, 3, 0, 13, 0},
                                         {0, 0, 10, 0, 6, 0, 16, 0},
                                         {0, 0, 100, 0, 20, 0, 30, 0}})},
        {"electrodes at infinity", general({{0, 0, NoValueMarker, 0, 20, 5, 24, 8},
                                            {0, 0, NoValueMarker, 0, 60, 0, NoValueMarker, 0},
                                            {0, 0, 30, 0, 70, -10, NoValueMarker, 0}})},
    };
    for (const Case& c : cases) {
        PrepareAcRecords(c.layout);
        arofdoubleM rhoa;
        ComputeAcResponse({100}, {}, rhoa, 0.01);
        ASSERT_EQ(rhoa.size(), AcRecords().size());
        for (double v : rhoa) EXPECT_NEAR(v, 100.0, 0.5) << c.name;
    }
}

TEST(AcResponse, SymmetricPerpendicularReceiverSeesNoVoltage) {
    // M and N on the perpendicular bisector of AB: equal distances from A and from B.
    PrepareAcRecords(general({{0, 0, 100, 0, 50, 10, 50, 30}, {0, 0, 100, 0, 60, 10, 60, 30}}));
    arofdoubleM rhoa;
    ComputeAcResponse({30, 300}, {20}, rhoa, 1000.0);
    EXPECT_LT(AcRecords()[0].voltageModulus, 1e-9 * AcRecords()[1].voltageModulus);
    EXPECT_GT(AcRecords()[1].voltageModulus, 0.0);
    EXPECT_GT(rhoa[1], 1.0);
}

// At 0.01 Hz and at 100 Hz over 10 ohm.m, the 10 m spacing must stay within 0.5 %, while the 1000
// m spacing must move by more than 5 %.
TEST(AcResponse, InductionGrowsWithFrequencyAndSpacing) {
    const arofdoubleM s = {10, 1000};
    PrepareAcRecords(halfArrays(s, 2));
    arofdoubleM slow, fast;
    ComputeAcResponse({10}, {}, slow, 0.01);
    ComputeAcResponse({10}, {}, fast, 100.0);
    EXPECT_NEAR(fast[0], slow[0], 0.005 * slow[0]);
    EXPECT_GT(std::abs(fast[1] - slow[1]), 0.05 * slow[1]);
}

// D has one row per resistivity and one per thickness, 2n − 1 rows for n layers, and one column
// per record. Each row is checked against a central difference with a relative step of 1e-5.
TEST(AcResponse, DerivativesAgreeWithFiniteDifferences) {
    struct Case {
        const char* name;
        AcElectrodeLayout layout;
        arofdoubleM rho, thick;
        double f;
    };
    const std::vector<Case> cases = {
        {"symmetric, two layers", halfArrays({5, 50, 300}, 2), {50, 500}, {30}, 100.0},
        {"symmetric, three layers", halfArrays({10, 100, 700}, 4), {200, 20, 1000}, {15, 60}, 1000.0},
        {"general", general({{0, 0, 100, 0, 20, 30, 60, 50}, {0, 0, 0, 200, 150, 20, 150, 80}}), {80, 10, 300},
         {10, 40}, 500.0},
        {"half-space", general({{0, 0, 20, 0, 60, 0, 80, 0}}), {100}, {}, 1000.0},
        {"interleaved dipoles, pole-pole", general({{0, 0, 10, 0, 3, 0, 13, 0}, {0, 0, NoValueMarker, 0, 40, 0, NoValueMarker, 0}}),
         {30, 300}, {8}, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareAcRecords(c.layout);
        arofdoubleM base;
        ComputeAcResponse(c.rho, c.thick, base, c.f);
        ararofdoubleM D;
        ComputeAcJacobian(c.rho, c.thick, D, c.f);
        const size_t n = c.rho.size();
        ASSERT_EQ(D.size(), 2 * n - 1);
        for (size_t row = 0; row < D.size(); ++row) {
            arofdoubleM rho = c.rho, thick = c.thick;
            // p refers into the copies rho and thick, so each step changes only the perturbed
            // model and leaves the case's own vectors as they are.
            double& p = row < n ? rho[row] : thick[row - n];
            const double p0 = p, step = p0 * 1e-5;
            arofdoubleM plus, minus;
            p = p0 + step;
            ComputeAcResponse(rho, thick, plus, c.f);
            p = p0 - step;
            ComputeAcResponse(rho, thick, minus, c.f);
            ASSERT_EQ(D[row].size(), base.size());
            for (size_t j = 0; j < base.size(); ++j) {
                const double numeric = (plus[j] - minus[j]) / (2 * step);
                // The tolerance is relative 1e-5 plus a floor of 1e-8 · base / p0. For example,
                // base 100 with p0 50 gives a floor of 2e-8 for derivatives near zero.
                EXPECT_NEAR(D[row][j], numeric, 1e-5 * std::abs(numeric) + 1e-8 * base[j] / p0)
                    << "row " << row << " record " << j;
            }
        }
    }
}

TEST(AcResponse, RejectsMissingInput) {
    // ny loses its last entry, so the lists differ in length and preparing must throw.
    AcElectrodeLayout short_ = halfArrays({1, 2}, 0.2);
    short_.ny.pop_back();
    EXPECT_THROW(PrepareAcRecords(short_), std::invalid_argument);
    // Two records are prepared, then two resistivities with no thickness must throw.
    PrepareAcRecords(halfArrays({1, 2}, 0.2));
    arofdoubleM out;
    EXPECT_THROW(ComputeAcResponse({10, 100}, {}, out, 10.0), std::invalid_argument);
}

// Layouts on one line (symmetric arrays, also with an MN so long that it covers points of the
// AB rule, dipole-dipole arrays and dipoles that run into each other) keep the Gauss orders and
// the apparent resistivities they had when the points to leave out were found along x alone.
TEST(AcResponse, LayoutsOnOneLineKeepTheirOrdersAndResults) {
    // Nine symmetric layouts, twelve dipole-dipole layouts and four interleaved ones make 25
    // records, matching the 25 orders and the 25 values in each expected row.
    std::vector<Electrodes> e;
    const double symmetric[][2] = {{1.5, 0.3}, {5, 0.3}, {20, 2},  {100, 10}, {500, 20},
                                   {10, 8},    {5, 9},   {50, 35}, {30, 12}};  // s, MN
    // s is the centre of MN, and B is at infinity to be completed by the preparation.
    for (const auto& v : symmetric) e.push_back({0, 0, NoValueMarker, 0, v[0] - v[1] / 2, 0, v[0] + v[1] / 2, 0});
    for (double a : {10.0, 100.0})
        for (int n = 1; n <= 6; ++n) e.push_back({0, 0, a, 0, (n + 1) * a, 0, (n + 2) * a, 0});
    e.push_back({0, 0, 10, 0, 1.5, 0, 11.5, 0});
    e.push_back({0, 0, 10, 0, 3, 0, 13, 0});
    e.push_back({0, 0, 10, 0, 6, 0, 16, 0});
    e.push_back({0, 0, 100, 0, 30, 0, 70, 0});
    const std::pair<int, int> orders[] = {{4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {2, 5}, {0, 5}, {2, 5}, {4, 5},
                                          {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5},
                                          {4, 5}, {4, 5}, {4, 5}, {0, 5}, {0, 5}, {1, 5}, {2, 5}};
    // Computed before the rule was expressed in the plane: half-space 100 ohm.m, then 100/10/1000
    // ohm.m with 5 and 20 m, each at 1, 100 and 1000 Hz.
    const arofdoubleM expected[6] = {
        {99.999584511565331, 100.00089530835228, 99.999097097355801, 99.999740409197273, 100.08679363101308,
         100.00008211320625, 99.999940986412469, 100.00012397506356, 100.00013327069634, 99.999914812264194,
         99.999303111838643, 99.99983580610666, 100.00231594789439, 99.99529481711717, 100.00603349452381,
         99.998333156955795, 99.993737771398798, 99.985063687732293, 99.974270775081294, 99.948922888748314,
         99.928848162083, 99.999868667353738, 99.999966257807273, 100.00108273053515, 100.00013109135425},
        {99.999586277407147, 100.00096292115907, 100.00386361123144, 100.85596955888778, 220.69069973510832,
         100.00054189723541, 99.999940987447815, 100.06913640387734, 100.01721122902373, 99.998412055282401,
         99.993429813136117, 99.985480605663199, 99.974239664029326, 99.947238631163998, 99.930818937197415,
         98.957917991983464, 96.6229613579317, 93.060988864211041, 88.484753413858755, 83.145814947448287,
         77.339628027375227, 99.999868670656824, 99.999966264629307, 100.00458363684369, 100.06733526345033},
        {99.999641790284826, 100.00319436464105, 100.18758919455388, 136.0046674573675, 1044.4958542518393,
         100.01600472254435, 99.999941089408367, 102.7701266114305, 100.7559956116756, 99.956445999290892,
         99.837486659334132, 99.622388997399767, 99.29687933757728, 98.840194578934614, 98.27471444616782,
         85.052245849751813, 65.585110392822898, 49.58392875902684, 42.315112650051368, 42.861243150943558,
         46.133663456402886, 99.999868994023259, 99.99996693413101, 100.17726511355828, 102.7603551615225},
        {99.517212633471175, 86.961303694663897, 19.030135739454302, 46.577879046009244, 200.16459893935649,
         60.405171060299232, 97.916257584404534, 22.387230342522322, 16.715604613705999, 43.484212144663218,
         16.070773549813843, 12.056955650073444, 12.822724619598251, 14.727668547619695, 16.998262002385292,
         41.776206568721818, 67.786169694531182, 91.908605899997269, 114.98421012098271, 137.23611975113695,
         158.75490157375305, 92.893929302198785, 84.57239747223062, 61.870989249642186, 21.921505607743807},
        {99.517214624729505, 86.961380471347468, 19.038011717443588, 47.448739224289575, 264.51765850464068,
         60.405706236151957, 97.916246225632577, 22.479977458198977, 16.748545515018737, 43.482602943605329,
         16.064651658904729, 12.042515093235478, 12.795443055033672, 14.682365659151024, 16.929144271870655,
         40.928164641553508, 65.064593433612487, 86.179947290045064, 105.0868489536697, 122.02177707654077,
         137.12052229322225, 92.89388691997236, 84.572290386745323, 61.870069661851666, 22.015756823163137},
        {99.517297508669799, 86.964706089778929, 19.517515642537852, 77.172505683578507, 674.8817700274534,
         60.429809991059159, 97.91584876941765, 26.754075004279883, 18.824171492589905, 43.425422805561382,
         15.861181949112204, 11.591207074675127, 11.992837976655688, 13.425881601580269, 15.117279935306545,
         27.601642400760571, 33.663127723272005, 34.911953597206562, 34.087157098776515, 32.393567477882414,
         30.331299001099101, 92.892403274783362, 84.568539385983598, 61.937642531754342, 26.517683954851009},
    };
    // Orders must match exactly before any response is compared.
    PrepareAcRecords(general(e));
    ASSERT_EQ(AcRecords().size(), std::size(orders));
    for (size_t i = 0; i < std::size(orders); ++i) {
        EXPECT_EQ(AcRecords()[i].abOrder, orders[i].first) << "record " << i;
        EXPECT_EQ(AcRecords()[i].mnOrder, orders[i].second) << "record " << i;
    }
    // expected[3·earth + k] pairs the half-space (earth 0) or the three layers (earth 1) with 1,
    // 100 or 1000 Hz.
    const arofdoubleM rhos[2] = {{100}, {100, 10, 1000}}, thicks[2] = {{}, {5, 20}};
    const double frequencies[3] = {1, 100, 1000};
    for (int earth = 0; earth < 2; ++earth)
        for (int k = 0; k < 3; ++k) {
            arofdoubleM rhoa;
            ComputeAcResponse(rhos[earth], thicks[earth], rhoa, frequencies[k]);
            const arofdoubleM& want = expected[3 * earth + k];
            ASSERT_EQ(rhoa.size(), want.size());
            // The stored figures must be reproduced to a relative 1e-6.
            for (size_t j = 0; j < want.size(); ++j)
                EXPECT_NEAR(rhoa[j], want[j], 1e-6 * want[j])
                    << "earth " << earth << ", " << frequencies[k] << " Hz, record " << j;
        }
}

// Turned about any point or mirrored, a layout measures the same: which points of the current
// wire are left out depends on where they lie against the receiving wire, not on x.
TEST(AcResponse, TurnedOrMirroredLayoutsMeasureTheSame) {
    // The layouts put the receiver beside, across and along the current wire, so that which AB
    // points are left out varies from layout to layout.
    std::vector<Electrodes> base = {
        {0, 0, 100, 0, 0, 600, 100, 600},   // receiver beside AB, covering all its points
        {0, 0, 100, 0, 50, 100, 150, 100},  // beside, covering some of them
        {0, 0, 100, 0, 1, 5, 99, 5},        // close beside
        {0, 0, 50, 0, 20, 30, 40, 35},      // off the line, at angles
        {0, 0, 100, 0, 20, 30, 60, 50},     //
        {0, 0, 100, 0, -3, -10, 17, 10},    // across the wire
        {0, 0, 20, 0, 6, 0, 14, 0},         // symmetric array with a long MN
        {0, 0, 10, 0, 3, 0, 13, 0},         // dipoles running into each other
        {0, 0, 100, 0, 400, 0, 500, 0},     // dipole-dipole
    };
    // Nine more layouts put a receiver over the full length of AB at 1, 3 and 6 wire lengths
    // beside it, for wires of 10, 100 and 500 m.
    for (double ab : {10.0, 100.0, 500.0})
        for (double beside : {1.0, 3.0, 6.0}) base.push_back({0, 0, ab, 0, 0, beside * ab, ab, beside * ab});
    // Mirrors y first, then turns about the origin, then shifts by (37.5, −12.25), so a shift is
    // checked along with the turn.
    const auto turned = [&](double degrees, bool mirror) {
        const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
        const auto move = [&](double& x, double& y) {
            const double my = mirror ? -y : y;
            const double tx = c * x - s * my + 37.5, ty = s * x + c * my - 12.25;
            x = tx, y = ty;
        };
        std::vector<Electrodes> out = base;
        for (Electrodes& e : out) move(e.ax, e.ay), move(e.bx, e.by), move(e.mx, e.my), move(e.nx, e.ny);
        return general(out);
    };
    const arofdoubleM rhos[2] = {{100}, {100, 10, 1000}}, thicks[2] = {{}, {5, 20}};
    const double frequencies[3] = {1, 100, 1000};
    arofdoubleM reference[2][3];
    // The reference orders and responses come from the unmoved layouts.
    PrepareAcRecords(general(base));
    std::vector<std::pair<int, int>> orders;
    for (const ABMNrecord& r : AcRecords()) orders.push_back({r.abOrder, r.mnOrder});
    for (int earth = 0; earth < 2; ++earth)
        for (int k = 0; k < 3; ++k) ComputeAcResponse(rhos[earth], thicks[earth], reference[earth][k], frequencies[k]);
    struct Case {
        const char* name;
        double degrees;
        bool mirror;
    };
    const Case cases[] = {{"turned by 30 degrees", 30, false},
                          {"turned by 90 degrees", 90, false},
                          {"mirrored", 0, true},
                          {"mirrored and turned by 120 degrees", 120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each moved layout must keep every order exactly, and its responses must stay within a
        // relative 1e-3 of the reference.
        PrepareAcRecords(turned(c.degrees, c.mirror));
        for (size_t i = 0; i < orders.size(); ++i) {
            EXPECT_EQ(AcRecords()[i].abOrder, orders[i].first) << "layout " << i;
            EXPECT_EQ(AcRecords()[i].mnOrder, orders[i].second) << "layout " << i;
        }
        for (int earth = 0; earth < 2; ++earth)
            for (int k = 0; k < 3; ++k) {
                arofdoubleM rhoa;
                ComputeAcResponse(rhos[earth], thicks[earth], rhoa, frequencies[k]);
                const arofdoubleM& want = reference[earth][k];
                ASSERT_EQ(rhoa.size(), want.size());
                for (size_t j = 0; j < want.size(); ++j)
                    EXPECT_NEAR(rhoa[j], want[j], 1e-3 * want[j])
                        << "earth " << earth << ", " << frequencies[k] << " Hz, layout " << j;
            }
    }
}

// A receiving wire parallel to AB and beside it, over the whole length of AB: figures of an
// independent layered-earth modeller of grounded wires.
TEST(AcResponse, ReceiverBesideTheCurrentWireKeepsItsInduction) {
    // A 100 m current wire with a receiver 600 beside it over its whole length keeps all four AB
    // points.
    PrepareAcRecords(general({{0, 0, 100, 0, 0, 600, 100, 600}}));
    EXPECT_EQ(AcRecords()[0].abOrder, 4);
    EXPECT_EQ(AcRecords()[0].mnOrder, 5);
    struct Case {
        arofdoubleM rho, thick;
        double f, expected;
    };
    // Each case lists the layers, the frequency and the expected apparent resistivity, which the
    // response must meet within 1 %.
    const Case cases[] = {{{100}, {}, 1000, 215.507},
                          {{100, 10, 1000}, {5, 20}, 1000, 112.03},
                          {{100, 10, 1000}, {5, 20}, 100, 255.2}};
    for (const Case& c : cases) {
        arofdoubleM rhoa;
        ComputeAcResponse(c.rho, c.thick, rhoa, c.f);
        EXPECT_NEAR(rhoa[0], c.expected, 0.01 * c.expected) << c.rho.size() << " layers, " << c.f << " Hz";
    }
}

}  // namespace
}  // namespace quor
