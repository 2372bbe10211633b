/*
 * Tests PrepareElectrodeGeometry through the UseProfile and UseLayout fixtures, where the profile
 * header holds the measuring frequency, an array code and the code's extra numbers. Each
 * preparation sets the layout kind, electrode coordinates, geometric factors K and, per spacing,
 * indices of AM, AN, BM and BN in an ascending table of distinct separations, plus J0 filter
 * weights for direct current. ExpectConsistentTable checks the invariants shared by every case,
 * and TearDown resets the profile for the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "forward_fixtures.h"
#include "modelling/vesforward.h"

namespace quor {
namespace {

using test::UseLayout;
using test::UseProfile;

// K = 2 pi / (1/AM - 1/AN - 1/BM + 1/BN) in the formulas below.
constexpr double kTwoPi = 2 * std::numbers::pi;

class ElectrodeGeometry : public ::testing::Test {
protected:
    void TearDown() override { project.profile = ProfileData(); }
};

// Every used index points at its separation in the ascending, duplicate-free table.
void ExpectConsistentTable() {
    for (size_t i = 1; i < distanceTable.size(); ++i) EXPECT_LT(distanceTable[i - 1], distanceTable[i]);
    for (size_t j = 0; j < geomFactors.size(); ++j)
        for (const arofintM* idx : {&amIndex, &anIndex, &bmIndex, &bnIndex})
            EXPECT_LT((*idx)[j], static_cast<int>(distanceTable.size()));
    // One designed filter weight per table entry.
    EXPECT_EQ(designedWeights.size(), distanceTable.size());
    EXPECT_EQ(designedAbscissae.size(), 90u);
    ASSERT_EQ(fixedAbscissae.size(), 61u);
    // The 61 fixed abscissae are log-spaced: 10^(k 0.116638303862 - 5.0825) for k = 0 to 60.
    EXPECT_DOUBLE_EQ(fixedAbscissae[0], std::pow(10.0, -5.0825));
    EXPECT_DOUBLE_EQ(fixedAbscissae[60], std::pow(10.0, 60 * 0.116638303862 - 5.0825));
}

// Code 0 without MN lengths: the first spacing 1 gives MN 0.2, so every M sits at s - 0.1 and N at
// s + 0.1.
TEST_F(ElectrodeGeometry, SymmetricArrayWithoutMnUsesAFifthOfTheFirstSpacing) {
    UseProfile({0, 0}, {1, 2, 5});
    EXPECT_EQ(geomKind, GeomPoleDipole);
    for (size_t i = 0; i < 3; ++i) {
        const double s = project.profile.sp[i];
        EXPECT_DOUBLE_EQ(geomMx[i], s - 0.1);
        EXPECT_DOUBLE_EQ(geomNx[i], s + 0.1);
        EXPECT_EQ(geomMy[i], 0.0);
        EXPECT_NEAR(geomFactors[i], kTwoPi / (1 / (s - 0.1) - 1 / (s + 0.1)), 1e-12 * geomFactors[i]);
        EXPECT_DOUBLE_EQ(distanceTable[amIndex[i]], s - 0.1);
        EXPECT_DOUBLE_EQ(distanceTable[anIndex[i]], s + 0.1);
    }
    ExpectConsistentTable();
    // A third header element offsets the potential electrodes across the profile.
    UseProfile({0, 0, 3}, {4, 8}, {1, 2});
    EXPECT_DOUBLE_EQ(geomMx[1], 7.0);
    EXPECT_DOUBLE_EQ(geomNx[1], 9.0);
    EXPECT_EQ(geomMy[1], 3.0);
    EXPECT_DOUBLE_EQ(distanceTable[amIndex[1]], std::sqrt(49.0 + 9.0));
}

TEST_F(ElectrodeGeometry, LayoutsOfTheArrayCodes) {
    struct Case {
        arofdoubleM header;
        double s;
        int kind;
        double ax, ay, bx, by, mx, my, nx, ny;
    };
    // MN here is one fortieth of the distance from A at the origin to the midpoint (20, 4), laid
    // along the direction cosines (0.6, 0.8).
    const double mn3 = std::sqrt(20.0 * 20.0 + 4.0 * 4.0) / 40;
    // Code 1: dipole length 10 puts B at 10; code 2: pole-pole with M at s; code 3: pole-dipole
    // offset 4 across; code 4: B at (-5, 1) with the same offset dipole.
    const Case cases[] = {
        {{0, 1, 10}, 20, GeomFourPoint, 0, 0, 10, 0, 20, 0, 30, 0},
        {{0, 2}, 20, GeomPolePole, 0, 0, 0, 0, 20, 0, 0, 0},
        {{0, 3, 4, 0.6, 0.8}, 20, GeomPoleDipole, 0, 0, 0, 0, 20 - mn3 * 0.3, 4 - mn3 * 0.4, 20 + mn3 * 0.3,
         4 + mn3 * 0.4},
        {{0, 4, -5, 1, 4, 0.6, 0.8}, 20, GeomFourPoint, 0, 0, -5, 1, 20 - mn3 * 0.3, 4 - mn3 * 0.4, 20 + mn3 * 0.3,
         4 + mn3 * 0.4},
    };
    for (const Case& c : cases) {
        UseProfile(c.header, {c.s});
        // Names the array code in any failure message of the loop.
        SCOPED_TRACE(c.header[1]);
        EXPECT_EQ(geomKind, c.kind);
        EXPECT_DOUBLE_EQ(geomAx[0], c.ax);
        EXPECT_DOUBLE_EQ(geomBx[0], c.bx);
        EXPECT_DOUBLE_EQ(geomBy[0], c.by);
        EXPECT_NEAR(geomMx[0], c.mx, 1e-12);
        EXPECT_NEAR(geomMy[0], c.my, 1e-12);
        EXPECT_NEAR(geomNx[0], c.nx, 1e-12);
        EXPECT_NEAR(geomNy[0], c.ny, 1e-12);
        ExpectConsistentTable();
    }
    // Dipole-dipole: K = 2 pi / (1/AM - 1/AN - 1/BM + 1/BN).
    UseProfile({0, 1, 10}, {20});
    // AM 20, AN 30, BM 10, BN 20: the separation 20 occurs twice but is stored once.
    EXPECT_NEAR(geomFactors[0], kTwoPi / (1.0 / 20 - 1.0 / 30 - 1.0 / 10 + 1.0 / 20), 1e-12 * std::fabs(geomFactors[0]));
    EXPECT_EQ(distanceTable, (arofdoubleM{10, 20, 30}));
    // Pole-pole: K = 2 pi AM.
    UseProfile({0, 2}, {7, 3});
    // The table is sorted, so spacing 7 (the first) points at index 1.
    EXPECT_NEAR(geomFactors[0], kTwoPi * 7, 1e-12);
    EXPECT_EQ(distanceTable, (arofdoubleM{3, 7}));
    EXPECT_EQ(amIndex, (arofintM{1, 0}));
}

TEST_F(ElectrodeGeometry, GeneralLayoutWithTheCurrentReturnAtInfinity) {
    const double inf = NoValueMarker;
    UseLayout({10, 20}, {0, 0}, {inf, inf}, {9, 18}, {11, 22});
    EXPECT_EQ(geomKind, GeomGeneral);
    // B at infinity has no separation in the table; its indices are -1.
    EXPECT_EQ(bmIndex, (arofintM{-1, -1}));
    EXPECT_EQ(bnIndex, (arofintM{-1, -1}));
    EXPECT_EQ(distanceTable, (arofdoubleM{9, 11, 18, 22}));
    EXPECT_NEAR(geomFactors[0], kTwoPi / (1.0 / 9 - 1.0 / 11 - 1.0 / inf + 1.0 / inf), 1e-12 * std::fabs(geomFactors[0]));
    ExpectConsistentTable();
}

TEST_F(ElectrodeGeometry, NearlyEqualSeparationsShareOneEntry) {
    // Pole-pole separations 10 and 10 + 5e-7 share an entry; 10 + 2e-6 gets its own (the
    // lookup, five times more tolerant, still finds the first entry for it).
    UseProfile({0, 2}, {10, 10 + 5e-7, 10 + 2e-6});
    EXPECT_EQ(distanceTable, (arofdoubleM{10, 10 + 2e-6}));
    EXPECT_EQ(amIndex, (arofintM{0, 0, 0}));
    // Different spacings and electrode pairs sharing a separation use it once.
    UseLayout({1, 2}, {0, 0}, {30, 30}, {10, 10}, {20, 20});
    EXPECT_EQ(distanceTable, (arofdoubleM{10, 20}));
}

TEST_F(ElectrodeGeometry, FiltersOnlyForDirectCurrent) {
    UseProfile({0, 0}, {1, 2, 5});
    // Direct current: one weight per separation.
    EXPECT_EQ(designedWeights.size(), distanceTable.size());
    // A measuring frequency hands the array to the AC response: no J0 filter.
    UseProfile({10, 0}, {1, 2, 5});
    EXPECT_TRUE(designedWeights.empty());
    EXPECT_TRUE(designedAbscissae.empty());
}

TEST_F(ElectrodeGeometry, EmSoundingCodeUsesItsElectrodeArraysOnlyForDirectCurrent) {
    const double inf = NoValueMarker;
    // Frequency 0: the layout of the electrode arrays (never zero separations).
    UseLayout({10, 20}, {0, 0}, {inf, inf}, {9, 18}, {11, 22}, 0.0, 100);
    EXPECT_EQ(geomKind, GeomGeneral);
    EXPECT_EQ(distanceTable, (arofdoubleM{9, 11, 18, 22}));
    for (double k : geomFactors) EXPECT_TRUE(std::isfinite(k) && k > 0);
    // A frequency: no direct-current layout at all.
    UseLayout({10, 20}, {0, 0}, {inf, inf}, {9, 18}, {11, 22}, 1000.0, 100);
    // With a frequency the same code gets kind GeomNone, an empty table and zero factors.
    EXPECT_EQ(geomKind, GeomNone);
    EXPECT_TRUE(distanceTable.empty());
    for (double k : geomFactors) EXPECT_EQ(k, 0.0);
    // Any other unknown code likewise.
    UseProfile({0, 7}, {10, 20});
    // Code 7 is unknown and gives no layout either.
    EXPECT_EQ(geomKind, GeomNone);
    EXPECT_TRUE(distanceTable.empty());
}

TEST_F(ElectrodeGeometry, ShortInputFailsAndLeavesNoUsableGeometry) {
    struct Case {
        arofdoubleM header;
        bool hasMn;
        size_t mnCount;
    };
    const Case cases[] = {
        {{0}, false, 0},           // no array code
        {{0, 1}, false, 0},        // dipole length missing
        {{0, 3, 4, 1}, false, 0},  // direction cosines missing
        {{0, 4, 1, 2, 3, 4}, false, 0},
        {{0, 0}, true, 2},  // MN lengths shorter than the spacings
    };
    for (const Case& c : cases) {
        // Each case starts from a prepared valid geometry, so before is what a failed call must
        // leave in place.
        UseProfile({0, 0}, {1, 2, 5});
        ASSERT_TRUE(geometryPrepared);
        const arofdoubleM before = geomFactors;
        arofdoubleM mn(c.mnCount, 1.0);
        // Too few header numbers or MN lengths throw std::out_of_range and clear geometryPrepared.
        EXPECT_THROW(PrepareElectrodeGeometry({1, 2, 5}, mn, c.header, c.hasMn, {}), std::out_of_range);
        EXPECT_FALSE(geometryPrepared);
        EXPECT_EQ(geomFactors, before);  // nothing half-built was installed
        arofdoubleM out{1, 2};
        // Without a prepared geometry the filter empties its output, which held two entries
        // before.
        ApparentResistivityDesignedFilter({100}, {}, out);
        EXPECT_TRUE(out.empty());
    }
    // General layout with an electrode array shorter than the spacings.
    arofdoubleM two{0, 0}, three{0, 0, 0};
    // The fourth array has two entries for three spacings.
    ElectrodeArrays e{&three, &three, &three, &two, &three, &three, &three, &three};
    EXPECT_THROW(PrepareElectrodeGeometry({1, 2, 5}, {}, {0, 5}, false, e), std::out_of_range);
    EXPECT_FALSE(geometryPrepared);
}

TEST_F(ElectrodeGeometry, EmptySpacingListGivesEmptyTables) {
    // No spacings is valid: prepared, with empty factors, table and weights, and an empty response
    // row.
    UseProfile({0, 0}, {});
    EXPECT_TRUE(geometryPrepared);
    EXPECT_TRUE(geomFactors.empty());
    EXPECT_TRUE(distanceTable.empty());
    EXPECT_TRUE(designedWeights.empty());
    ararofdoubleM r;
    ComputeVesResponse({100}, {0}, {}, r, true);
    EXPECT_TRUE(r[0].empty());
}

TEST(FindDistanceIndex, FirstEntryWithinTolerance) {
    const arofdoubleM t{1.0, 2.0, 2.000008, 5.0};
    EXPECT_EQ(FindDistanceIndex(t, 2.000009), 1);
    EXPECT_EQ(FindDistanceIndex(t, 5.0 - 9e-6), 3);
    EXPECT_EQ(FindDistanceIndex(t, 5.0 + 2e-5), -1);
    EXPECT_EQ(FindDistanceIndex({}, 1.0), -1);
}

}  // namespace
}  // namespace quor
