/*
 * Tests the parameter correlation analysis on a three-layer station whose observed data are its
 * own model response. ComputeCorrelationMatrix fills a mask of the free parameters and a matrix
 * whose first rows are correlations, followed by one row each of values, lower bounds and upper
 * bounds. BuildCorrelationGrid turns mask and matrix into a labelled text grid, and the colour,
 * font and cell-pair helpers read that grid back. The fixture installs a log-spaced profile before
 * each test and afterwards restores project, paramScale and invertFlags, since several tests
 * change them and the analyses read them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis_fixtures.h"
#include "core/settings/headless_host.h"
#include "modelling/correlation.h"
#include "modelling/vessensitivity.h"

namespace quor {
namespace {

class Correlation : public ::testing::Test {
protected:
    // Twenty spacings from 1.5 to 1000 with MN a fifth of AB/2, no water layer.
    void SetUp() override { test::UseAnalysisProfile(); }
    // Resets every value the tests change, so a test that switches off a kind through invertFlags
    // does not leak into the next one.
    void TearDown() override {
        project = po();
        paramScale = {0, 1};
        invertFlags = {true, true, true};
    }
    // A thin conductive layer between two resistive ones.
    static StationData ThinLayer(bool withCharge) {
        // Layer 2 (10 ohm-m, 2 thick) is the thin conductor; without the flag the station has
        // neither chargeability data nor chargeability parameters.
        return test::ModelStation({100, 10, 1000}, withCharge ? arofdoubleM{2, 8, 4} : arofdoubleM{}, {5, 2});
    }
    // Column headers from row 0, skipping the corner cell of column 0.
    static std::vector<std::string> Headers(const CorrelationGrid& g) {
        std::vector<std::string> h;
        for (int c = 1; c < g.colCount; ++c) h.push_back(g.cells[0][static_cast<size_t>(c)]);
        return h;
    }
};

TEST_F(Correlation, HeadersRowsAndForwardRows) {
    StationData st = ThinLayer(false);
    ararofboolM mask;
    ararofdoubleM m;
    ComputeCorrelationMatrix(st, mask, m);
    // Three resistivities and two thicknesses give 5 correlation rows, followed by the par, min
    // and max rows.
    ASSERT_EQ(m.size(), 5u + 3u);
    const CorrelationGrid g = BuildCorrelationGrid(m, mask);
    // 9 rows = header + 5 parameters + 3 value rows; 6 columns = label column + 5 parameters.
    EXPECT_EQ(g.rowCount, 9);
    EXPECT_EQ(g.colCount, 6);
    EXPECT_EQ(Headers(g), (std::vector<std::string>{"r1", "r2", "r3", "h1", "h2"}));
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(g.cells[static_cast<size_t>(r)][0], g.cells[0][static_cast<size_t>(r)]);
    EXPECT_EQ(g.cells[6][0], "par");
    EXPECT_EQ(g.cells[7][0], "min");
    EXPECT_EQ(g.cells[8][0], "max");
    // The diagonal of the first parameter reads "1", and its par cell is the resistivity 100 of
    // layer 1.
    EXPECT_EQ(g.cells[1][1], "1");
    EXPECT_EQ(g.cells[6][1], "100");
    // Thickness rows of the forward sensitivities: after the resistivities, or after the
    // chargeabilities when the station uses them.
    EXPECT_EQ(ForwardSensitivityRow(st, 2, 0), 3);
    // Without chargeabilities, thickness i sits at row 3 + i, after the three resistivities.
    EXPECT_EQ(ForwardSensitivityRow(st, 2, 1), 4);
    const StationData charged = ThinLayer(true);
    // With chargeabilities, rows 0-2 are resistivities, 3-5 chargeabilities and 6-7 thicknesses,
    // so (kind 1, index 2) is 3 + 2 = 5 and (kind 2, index 0) is 6.
    EXPECT_EQ(ForwardSensitivityRow(charged, 1, 2), 5);
    EXPECT_EQ(ForwardSensitivityRow(charged, 2, 0), 6);
    EXPECT_EQ(ForwardSensitivityRow(charged, 2, 1), 7);
    ComputeCorrelationMatrix(charged, mask, m);
    // Chargeability and thickness headers share the letters h1, h2; only the font (checked below)
    // tells them apart.
    EXPECT_EQ(Headers(BuildCorrelationGrid(m, mask)),
              (std::vector<std::string>{"r1", "r2", "r3", "h1", "h2", "h3", "h1", "h2"}));
}

TEST_F(Correlation, FixedAndExcludedParametersHaveNoRowOrColumn) {
    StationData st = ThinLayer(true);
    st.paramFixed[0][1] = true;
    st.paramFixed[1][0] = true;
    st.thicknessFixed[0] = true;
    ararofboolM mask;
    ararofdoubleM m;
    ComputeCorrelationMatrix(st, mask, m);
    // Mask rows are resistivity, chargeability and thickness, one entry per layer or per
    // thickness; a fixed parameter is false.
    EXPECT_EQ(mask, (ararofboolM{{true, false, true}, {false, true, true}, {false, true}}));
    // Columns keep the order of the mask: free resistivities, free chargeabilities, free
    // thicknesses.
    EXPECT_EQ(Headers(BuildCorrelationGrid(m, mask)), (std::vector<std::string>{"r1", "r3", "h2", "h3", "h2"}));
    // invertFlags excludes whole kinds even where their parameters are free, here leaving only the
    // resistivities.
    invertFlags = {true, false, false};
    ComputeCorrelationMatrix(st, mask, m);
    EXPECT_EQ(Headers(BuildCorrelationGrid(m, mask)), (std::vector<std::string>{"r1", "r3"}));
    // Chargeability not used by the station: its row of the mask is cleared.
    invertFlags = {true, true, true};
    st.hasParamKind[1] = false;
    // With the station not using the kind, all of its entries are false whatever paramFixed says.
    EXPECT_EQ(CorrelationFreeMask(st)[1], (arofboolM{false, false, false}));
}

TEST_F(Correlation, MatrixOfAThinConductiveLayer) {
    const StationData st = ThinLayer(false);
    ararofboolM mask;
    ararofdoubleM m;
    ComputeCorrelationMatrix(st, mask, m);
    // Five free parameters: a 5 x 5 correlation block plus three rows of five values.
    ASSERT_EQ(m.size(), 8u);
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(m[i].size(), 5u);
        // The block keeps the rules of a correlation matrix: unit diagonal, symmetry and
        // magnitudes at most 1.
        EXPECT_NEAR(m[i][i], 1.0, 1e-12);
        for (size_t j = 0; j < 5; ++j) {
            EXPECT_NEAR(m[i][j], m[j][i], 1e-9);
            EXPECT_LE(std::fabs(m[i][j]), 1.0 + 1e-12);
        }
    }
    // Only the conductance h2 / r2 is resolved: the two trade against each other.
    EXPECT_GT(m[1][4], 0.9);
    // The par row holds the model values in column order.
    EXPECT_EQ(m[5], (arofdoubleM{100, 10, 1000, 5, 2}));
    // Logarithmic bounds: the value is their geometric mean.
    for (size_t k = 0; k < 5; ++k) {
        // Rows 6 and 7 are min and max; each must exist and bracket the value.
        ASSERT_NE(m[6][k], NoValueMarker);
        EXPECT_LT(m[6][k], m[5][k]);
        EXPECT_GT(m[7][k], m[5][k]);
        EXPECT_NEAR(std::sqrt(m[6][k] * m[7][k]) / m[5][k], 1.0, 1e-12);
    }
    // The trade-off makes r2 and h2 far less certain than r1.
    EXPECT_GT(m[7][1] / m[6][1], m[7][0] / m[6][0]);
}

// ParameterBounds(p, s, log, lo, hi): on a log scale lo = p exp(-s/2) and hi = p exp(s/2) while 0
// < s < 10; on a linear scale the bounds are p / s and p s in ascending order. Zero, NaN or a log
// spread of 10 give no bounds.
TEST_F(Correlation, BoundsRules) {
    const double p = 50;
    struct {
        double s;
        bool log;
        double lo, hi;
    } const cases[] = {
        {0.5, true, p * std::exp(-0.25), p * std::exp(0.25)},
        {9.99, true, p * std::exp(-9.99 / 2), p * std::exp(9.99 / 2)},
        {10, true, NoValueMarker, NoValueMarker},
        {0, true, NoValueMarker, NoValueMarker},
        {std::nan(""), true, NoValueMarker, NoValueMarker},
        {0.5, false, p * 0.5, p / 0.5},  // spread below 1: exchanged
        {4, false, p / 4, p * 4},
        {0, false, NoValueMarker, NoValueMarker},
        {-2, false, -100, 0},  // p / s below 0 is raised to 0, then exchanged
    };
    // Worked case: s = -2 on the linear scale gives p / s = -25, raised to 0, and p s = -100, so
    // after the exchange lo = -100 and hi = 0.
    for (const auto& c : cases) {
        double lo = 0, hi = 0;
        ParameterBounds(p, c.s, c.log, lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.s << " " << c.log;
        EXPECT_DOUBLE_EQ(hi, c.hi) << c.s << " " << c.log;
    }
    double lo = 0, hi = 0;
    ParameterBounds(p, 1.3, true, lo, hi);
    // On the log scale the span hi / lo equals exp(s).
    EXPECT_NEAR(hi / lo, std::exp(1.3), 1e-12);
}

// Each Jacobian row belongs to a free parameter in mask order and each column to a usable datum:
// resistivity data first, then chargeability data, with missing or zero-weight data dropped.
TEST_F(Correlation, SensitivitiesAreScaledByTheParameterScales) {
    StationData st = ThinLayer(true);
    st.observed[0][0][3] = NoValueMarker;  // missing: no datum
    st.weights[0][0][5] = 0.0;             // zero weight: no datum
    st.weights[1][0][2] = 0.5;
    const size_t s = st.spacings.size();
    ararofdoubleM forward;
    // The same offset a enters the forward Jacobian and the bi-logarithmic chargeability factor
    // (|eta| + a) 2.3026.
    const double a = st.positiveRange[1][1] / 50;
    ComputeVesResponseJacobian(st.params[0], st.params[1], st.thickness, true, a, forward);
    const ararofboolM mask{{true, false, false}, {false, true, false}, {false, true}};
    // Chargeability scale 0 multiplies by eta, 1 leaves the derivative as it is, 2 uses the offset
    // factor, as f1 below spells out.
    for (uint8_t scale1 : {0, 1, 2}) {
        paramScale[1] = scale1;
        ararofdoubleM j;
        arofdoubleM w;
        ComputeStationJacobianAll(st, mask, arofboolM{true, true}, j, w);
        ASSERT_EQ(j.size(), 3u);
        // Resistivity data lose two of s spacings (missing and zero weight); chargeability data
        // keep all s, so w has 2s - 2 entries and the 0.5 weight sits at s - 2 + 2.
        ASSERT_EQ(w.size(), 2 * s - 2);
        EXPECT_EQ(j[0].size(), w.size());
        EXPECT_EQ(w[s - 2 + 2], 0.5);
        // Datum 3 is spacing 4 (spacings 3 and 5 are left out).
        const double eta = st.params[1][1];
        const double f1 = scale1 == 0 ? eta : scale1 == 2 ? (std::fabs(eta) + a) * 2.3026 : 1.0;
        // r1 is scaled by its value 100; forward row 4 is chargeability of layer 2 and row 7
        // thickness 2, scaled by its thickness 2; forward column s + 1 is chargeability datum 1.
        EXPECT_NEAR(j[0][3], forward[0][4] * 100.0, 1e-12 * std::fabs(forward[0][4] * 100.0));
        EXPECT_NEAR(j[1][3], forward[4][4] * f1, 1e-12 * std::fabs(forward[4][4] * f1) + 1e-300);
        EXPECT_NEAR(j[2][s - 2 + 1], forward[7][s + 1] * 2.0, 1e-12 * std::fabs(forward[7][s + 1] * 2.0));
    }
    // Only the resistivity data.
    ararofdoubleM j;
    arofdoubleM w;
    // With only the resistivity kind selected, only its s - 2 usable data become columns.
    ComputeStationJacobian(st, mask, arofboolM{true, false}, j, w);
    EXPECT_EQ(w.size(), s - 2);
}

TEST_F(Correlation, NothingToShowAndNoUsableData) {
    StationData st = ThinLayer(false);
    // Only r3 stays free; a single parameter gives an empty matrix.
    st.paramFixed[0] = {true, true, false};
    st.thicknessFixed = {true, true};
    ararofboolM mask;
    ararofdoubleM m;
    ComputeCorrelationMatrix(st, mask, m);
    EXPECT_TRUE(m.empty());
    // CurrentCorrelationMatrix works on the installed current station and reports false when there
    // is nothing to show.
    test::InstallStation(st);
    EXPECT_FALSE(CurrentCorrelationMatrix(mask, m));
    EXPECT_TRUE(m.empty());
    // Two free parameters are shown.
    test::CurrentStation().paramFixed[0][1] = false;
    // r2 and r3 free: a 2 x 2 block plus three value rows.
    EXPECT_TRUE(CurrentCorrelationMatrix(mask, m));
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(mask[0], (arofboolM{false, true, true}));
    // No usable datum: the matrix is still formed (its values are not finite) and shown.
    for (auto& v : test::CurrentStation().weights[0][0]) v = 0.0;
    // With every weight zero the call still succeeds; the non-finite bounds are shown as "*".
    EXPECT_TRUE(CurrentCorrelationMatrix(mask, m));
    ASSERT_EQ(m.size(), 5u);
    const CorrelationGrid g = BuildCorrelationGrid(m, mask);
    EXPECT_EQ(g.cells[4][1], "*");  // "min" of the first parameter
    // Without a current station there is nothing.
    project.currentStation = -1;
    // currentStation -1 means no station, so false and an empty matrix.
    EXPECT_FALSE(CurrentCorrelationMatrix(mask, m));
    EXPECT_TRUE(m.empty());
}

TEST_F(Correlation, CellColoursFontsAndDoubleClicks) {
    const arofintM colours = CorrelationColors();
    // 251 colours run from red at index 0 through white at 125 to blue at 250.
    ASSERT_EQ(colours.size(), 251u);
    EXPECT_EQ(colours[0], 0xFF0000);
    EXPECT_EQ(colours[125], 0xFFFFFF);
    EXPECT_EQ(colours[250], 0x0000FF);

    const ararofboolM mask{{true, false}, {false, false}, {true}};
    // Two correlation rows (r1, h1), then par, min and max rows; NoValueMarker in min and max of
    // r1.
    const ararofdoubleM matrix{{1, -1}, {0, 0.5}, {10, 3}, {NoValueMarker, 2}, {NoValueMarker, 4}};
    const CorrelationGrid g = BuildCorrelationGrid(matrix, mask);
    ASSERT_EQ(g.rowCount, 6);
    ASSERT_EQ(g.colCount, 3);
    struct {
        int row, col, colour;
    } const cells[] = {
        {1, 1, 248}, {1, 2, 0}, {2, 1, 124}, {2, 2, 186},   // 124 (v + 1)
        {0, 1, CellOwnColour}, {1, 0, CellOwnColour},        // headers
        {3, 1, CellOwnColour}, {4, 1, CellOwnColour}, {5, 2, CellOwnColour},  // par, min, max
        {0, 0, CellWhite},                                   // not a number
        {9, 1, CellOwnColour},                               // outside
    };
    // Headers, labels and the par, min and max rows keep their own colour, the non-numeric corner
    // is white and a cell outside the grid keeps its own colour.
    for (const auto& c : cells) EXPECT_EQ(CorrelationCellColour(g, c.row, c.col), c.colour) << c.row << "," << c.col;
    EXPECT_EQ(g.cells[4][1], "*");
    // The resistivity header gets the symbol font; thickness labels and numeric or par cells get
    // none.
    EXPECT_EQ(CorrelationCellFont(mask, g, 0, 1), "symbol");
    EXPECT_EQ(CorrelationCellFont(mask, g, 2, 0), "");  // thickness label
    EXPECT_EQ(CorrelationCellFont(mask, g, 1, 1), "");
    EXPECT_EQ(CorrelationCellFont(mask, g, 3, 0), "");  // "par"

    // CorrelationCellPair maps a correlation cell to (kind, index) of its column parameter (k1,
    // i1) and row parameter (k2, i2); header, label and value-row cells give false, with k1 set to
    // -1 in the header case shown.
    int k1 = 0, i1 = 0, k2 = 0, i2 = 0;
    EXPECT_FALSE(CorrelationCellPair(mask, 0, 1, k1, i1, k2, i2));
    EXPECT_EQ(k1, -1);
    EXPECT_FALSE(CorrelationCellPair(mask, 2, 0, k1, i1, k2, i2));
    EXPECT_FALSE(CorrelationCellPair(mask, 3, 1, k1, i1, k2, i2));  // "par" row
    ASSERT_TRUE(CorrelationCellPair(mask, 1, 2, k1, i1, k2, i2));
    // Cell (1, 2) is row r1 against column h1: the thickness (2, 0) and the resistivity (0, 0).
    EXPECT_EQ((std::vector<int>{k1, i1, k2, i2}), (std::vector<int>{2, 0, 0, 0}));
    EXPECT_FALSE(CorrelationCellPair(mask, 0, 2, k1, i1, k2, i2));  // header row
}

}  // namespace
}  // namespace quor
