#include "modelling/acresponse.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>

namespace quor {
namespace {

constexpr double kPi = std::numbers::pi;

// A symmetric array given as its half A-MN (array code 0): A at the origin, B at infinity, MN
// around s.
AcElectrodeLayout halfArrays(const arofdoubleM& s, double mn) {
    AcElectrodeLayout l;
    for (double v : s) {
        l.ax.push_back(0), l.ay.push_back(0), l.bx.push_back(NoValueMarker), l.by.push_back(0);
        l.mx.push_back(v - mn / 2), l.my.push_back(0), l.nx.push_back(v + mn / 2), l.ny.push_back(0);
    }
    return l;
}

struct Electrodes {
    double ax, ay, bx, by, mx, my, nx, ny;
};
AcElectrodeLayout general(const std::vector<Electrodes>& e) {
    AcElectrodeLayout l;
    for (const Electrodes& x : e) {
        l.ax.push_back(x.ax), l.ay.push_back(x.ay), l.bx.push_back(x.bx), l.by.push_back(x.by);
        l.mx.push_back(x.mx), l.my.push_back(x.my), l.nx.push_back(x.nx), l.ny.push_back(x.ny);
    }
    return l;
}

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
    const arofdoubleM s = {1, 2, 5, 10};
    PrepareAcRecords(halfArrays(s, 0.2));
    ASSERT_EQ(AcRecords().size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const ABMNrecord& r = AcRecords()[i];
        EXPECT_EQ(r.pointA, (complex{0, 0}));
        EXPECT_EQ(r.pointB, (complex{2 * s[i], 0}));
        EXPECT_NEAR(r.geometricFactor, kPi * (s[i] * s[i] - 0.01) / 0.2, 1e-9 * r.geometricFactor);
        EXPECT_DOUBLE_EQ(r.abLength, 2 * s[i]);
        EXPECT_NEAR(r.mnLength, 0.2, 1e-12);
        EXPECT_EQ(r.mnCos, 1.0);
        EXPECT_EQ(r.mnSin, 0.0);
    }
    // Every separation a record names is in the table; those of the end-point potentials as
    // they are.
    const arofdoubleM& table = AcDistanceTable();
    for (const ABMNrecord& r : AcRecords()) {
        const complex* current[2] = {&r.pointA, &r.pointB};
        const complex* receiving[2] = {&r.pointM, &r.pointN};
        for (int k = 0; k < 4; ++k) {
            const complex c = *current[k / 2], e = *receiving[k % 2];
            ASSERT_GE(r.endIndex[k], 0);
            EXPECT_DOUBLE_EQ(AcEndDistanceTable()[r.endIndex[k]], std::hypot(c.re - e.re, c.im - e.im));
        }
        for (int j = 0; j < r.mnOrder; ++j) {
            for (int i = 0; i < r.abOrder; ++i)
                EXPECT_NEAR(table[r.pairIndices[i][j]], std::hypot(r.pairVectors[i][j].re, r.pairVectors[i][j].im),
                            1e-3 * table[r.pairIndices[i][j]]);
        }
    }
}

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
    const Case cases[] = {
        {"receiver beyond B", {0, 0, 100, 0, 110, 0, 120, 0}, 4, 5},
        {"receiver across the first point of four", {0, 0, 100, 0, 5, 0, 8, 0}, 3, 5},
        {"receiver across points of four and of three", {0, 0, 100, 0, 30, 0, 70, 0}, 2, 5},
        {"receiver across every point", {0, 0, 100, 0, 1, 5, 99, 5}, 0, 5},
        {"receiver point on the wire", {0, 0, 100, 0, 6.94318, -0.5, 6.94318, 0.5}, 4, 4},
    };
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
    EXPECT_EQ(std::abs(AcRecords()[0].mnSin), 1.0);
    EXPECT_NEAR(AcRecords()[1].mnCos, 1.0, 1e-15);
    EXPECT_NEAR(AcRecords()[1].mnSin, 0.0, 1e-15);
}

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

TEST(AcResponse, InductionGrowsWithFrequencyAndSpacing) {
    const arofdoubleM s = {10, 1000};
    PrepareAcRecords(halfArrays(s, 2));
    arofdoubleM slow, fast;
    ComputeAcResponse({10}, {}, slow, 0.01);
    ComputeAcResponse({10}, {}, fast, 100.0);
    EXPECT_NEAR(fast[0], slow[0], 0.005 * slow[0]);
    EXPECT_GT(std::abs(fast[1] - slow[1]), 0.05 * slow[1]);
}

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
                EXPECT_NEAR(D[row][j], numeric, 1e-5 * std::abs(numeric) + 1e-8 * base[j] / p0)
                    << "row " << row << " record " << j;
            }
        }
    }
}

TEST(AcResponse, RejectsMissingInput) {
    AcElectrodeLayout short_ = halfArrays({1, 2}, 0.2);
    short_.ny.pop_back();
    EXPECT_THROW(PrepareAcRecords(short_), std::invalid_argument);
    PrepareAcRecords(halfArrays({1, 2}, 0.2));
    arofdoubleM out;
    EXPECT_THROW(ComputeAcResponse({10, 100}, {}, out, 10.0), std::invalid_argument);
}

}  // namespace
}  // namespace quor
