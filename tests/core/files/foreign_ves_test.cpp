#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/files/foreign_readers.h"
#include "core/numerics/geoutm.h"
#include "core/settings/headless_host.h"
#include "foreign_test_util.h"

namespace quor {
namespace {

using test::AllRowValues;
using test::Lines;
using test::RowValues;

constexpr double X = NoValueMarker;

TEST(VesConverter, WritesLayoutsAndStationOfASimpleTable) {
    const VesConversion c = ConvertVesToNative(Lines("AB/2 MN ro_a\n10 1 50\n"));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.text,
              " 0.00000000000000E+0000 5\n"
              " 1.00000000000000E+0001 \n"
              "mn  1.00000000000000E+0000 \n"
              "Ax -1.00000000000000E+0001 \n"
              "Mx -5.00000000000000E-0001 \n"
              "Nx  5.00000000000000E-0001 \n"
              "Bx  1.00000000000000E+0001 \n"
              "{\n"
              "\n"
              " 1.23456789000000E+0008  0.00000000000000E+0000  1.23456789000000E+0008  0.00000000000000E+0000\n"
              "ro_a 50\n"
              "ro_a_w 1\n"
              "}\n");
    ASSERT_EQ(c.stations.size(), 1u);
    EXPECT_FALSE(c.stations[0].keptByNativeReader);  // one value: the native reader drops it
}

struct VesLayoutCase {
    const char* name;
    const char* text;
    arofdoubleM sp, mn, a, m, n, b, res;
};

class VesLayouts : public ::testing::TestWithParam<VesLayoutCase> {};

TEST_P(VesLayouts, RowsBecomeLayouts) {
    const VesLayoutCase& c = GetParam();
    const VesConversion r = ConvertVesToNative(Lines(c.text));
    ASSERT_TRUE(r.ok);
    const arofstrM out = Lines(r.text);
    EXPECT_EQ(ParseDoubleList(out[1]), c.sp);
    auto near = [](const arofdoubleM& got, const arofdoubleM& want, const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << what << i;
    };
    near(RowValues(r.text, "mn"), c.mn, "mn");
    near(RowValues(r.text, "ax"), c.a, "ax");
    near(RowValues(r.text, "mx"), c.m, "mx");
    near(RowValues(r.text, "nx"), c.n, "nx");
    near(RowValues(r.text, "bx"), c.b, "bx");
    const arofdoubleM res = RowValues(r.text, "ro_a");
    ASSERT_EQ(res.size(), c.res.size());
    for (size_t i = 0; i < res.size(); ++i) EXPECT_NEAR(res[i], c.res[i], 0.06) << i;  // one decimal written
}

// Pole-dipole with resistance: K = 2 pi / (1/10 - 1/12 - 1/|B - M| + 1/|B - N|), B at the marker.
const double kPoleDipoleK =
    2.0 * std::numbers::pi / (1.0 / 10 - 1.0 / 12 - 1.0 / (X - 10) + 1.0 / (X - 12));

INSTANTIATE_TEST_SUITE_P(
    Cases, VesLayouts,
    ::testing::Values(
        VesLayoutCase{"halfAbMn", "AB/2 MN ro_a\n10 1 50\n20 1 60\n40 2 70\n", {10, 20, 40}, {1, 1, 2},
                      {-10, -20, -40}, {-0.5, -0.5, -1}, {0.5, 0.5, 1}, {10, 20, 40}, {50, 60, 70}},
        VesLayoutCase{"abOnly", "ab ro_a\n20 100\n40 110\n80 120\n", {10, 20, 40}, {0.1, 0.1, 0.1},
                      {-10, -20, -40}, {-0.05, -0.05, -0.05}, {0.05, 0.05, 0.05}, {10, 20, 40}, {100, 110, 120}},
        VesLayoutCase{"poleDipoleResistance", "a m n res\n0 10 12 0.5\n", {11}, {2}, {0}, {10}, {12}, {X},
                      {0.5 * kPoleDipoleK}},
        VesLayoutCase{"centredFourElectrodes", "a b m n ro_a\n0 30 10 20 100\n", {15}, {10}, {-15}, {-5}, {5}, {15},
                      {100}},
        VesLayoutCase{"polePoleKeepsAbsentElectrodes", "a m ro_a\n0 10 100\n", {5}, {X}, {-5}, {5}, {X}, {X}, {100}},
        VesLayoutCase{"halfMnAndSpacing", "sp mn/2 rk eta_a\n5 0.5 30 2\n", {5}, {1}, {-5}, {-0.5}, {0.5}, {5}, {30}},
        VesLayoutCase{"rowsWithoutValuesAreDropped", "ab/2 mn ro_a\n10 1 *\n20 1 60\n", {20}, {1}, {-20}, {-0.5},
                      {0.5}, {20}, {60}}),
    [](const ::testing::TestParamInfo<VesLayoutCase>& info) { return info.param.name; });

TEST(VesConverter, StationsShareLayoutsAndMissingOnesAreStars) {
    const char* text =
        "name: P1\n"
        "x 100\n"
        "ab/2 mn ro_a eta_a\n"
        "10 1 50 1\n"
        "20 1 60 2\n"
        "\n"
        "name: P2\n"
        "x=200,5\n"
        "ab/2 mn ro_a\n"
        "10 1 51\n"
        "20 1 61\n"
        "40 1 71\n";
    const VesConversion c = ConvertVesToNative(Lines(text));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(RowValues(c.text, "ax"), (arofdoubleM{-10, -20, -40}));
    const auto res = AllRowValues(c.text, "ro_a");
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0], (arofdoubleM{50, 60, X}));
    EXPECT_EQ(res[1], (arofdoubleM{51, 61, 71}));
    EXPECT_EQ(AllRowValues(c.text, "eta_a").size(), 1u);  // only the first station has chargeability
    const arofstrM out = Lines(c.text);
    EXPECT_EQ(out[8], "P1");
    EXPECT_EQ(ParseDoubleList(out[9]), (arofdoubleM{100, 0, 100, 0}));
    // "x=200,5": the comma separates values in attribute lines, so x is 200.
    EXPECT_EQ(ParseDoubleList(out[16]), (arofdoubleM{200, 0, 200, 0}));
    ASSERT_EQ(c.stations.size(), 2u);
    EXPECT_EQ(c.stations[1].name, "P2");
    EXPECT_TRUE(c.stations[1].keptByNativeReader);
    EXPECT_FALSE(c.stations[0].keptByNativeReader);  // two values only
}

TEST(VesConverter, AttributeWords) {
    struct Case {
        const char* line;
        double x, y, z;
        const char* name;
    };
    const Case cases[] = {
        {"xyz 1 2 3", 1, 2, 3, ""},
        {"x 5 xyz 1 2 3 x 7", 1, 2, 3, ""},  // xyz is applied after x
        {"Elevation: 12", X, 0, 12, ""},
        {"высота 15", X, 0, 15, ""},
        {"name: VES 1", X, 0, 0, "VES 1"},
        {"name: VES1 North", X, 0, 0, "VES1 North"},
        {"NAME:   Ves1 \t  North  ", X, 0, 0, "Ves1 North"},
        {"name=VES1,North", X, 0, 0, "VES1,North"},
        {"Title = Line 4 west", X, 0, 0, "Line 4 west"},
        {"имя P7", X, 0, 0, "P7"},
        {"x abc y 4", X, 4, 0, ""},
    };
    for (const Case& c : cases) {
        VesAttributes a;
        EXPECT_FALSE(ParseVesAttributeLine(c.line, a)) << c.line;
        EXPECT_EQ(a.x, c.x) << c.line;
        EXPECT_EQ(a.y, c.y) << c.line;
        EXPECT_EQ(a.z, c.z) << c.line;
        EXPECT_EQ(a.name, c.name) << c.line;
    }
    VesAttributes a;
    for (const char* header : {"AB/2 MN RO_A", "a b m n U/I", "Resistivity", "rk", "spacing res"})
        EXPECT_TRUE(ParseVesAttributeLine(header, a)) << header;
    VesAttributes g;
    ParseVesAttributeLine("bl 55.75 37.62", g);
    EXPECT_EQ(g.latitude, 55.75);
    EXPECT_EQ(g.longitude, 37.62);
}

TEST(VesConverter, GeographicPositionsBecomeUtm) {
    for (const char* attributes : {"широта 55.75\nдолгота 37.62\n", "lat 55.75\nlong 37.62\n", "bl 55.75 37.62\n"}) {
        const VesConversion c = ConvertVesToNative(Lines(std::string(attributes) + "ab ro_a\n2 1\n4 2\n8 3\n"));
        ASSERT_TRUE(c.ok) << attributes;
        const arofdoubleM pos = ParseDoubleList(Lines(c.text)[9]);
        ASSERT_EQ(pos.size(), 4u);
        EXPECT_NEAR(pos[2], 413380.720, 1.0) << attributes;
        EXPECT_NEAR(pos[3], 6179118.147, 1.0) << attributes;
        EXPECT_EQ(pos[0], pos[2]);  // the position is x
    }
}

TEST(VesConverter, FrequencyLineAndHeaderWordInText) {
    const VesConversion f = ConvertVesToNative(Lines("Freq = 0.5\nab ro_a\n2 1\n4 2\n8 3\n"));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(Lines(f.text)[0], " 5.00000000000000E-0001 5");
    const VesConversion r = ConvertVesToNative(Lines("частота: 8\nab ro_a\n2 1\n"));
    EXPECT_EQ(Lines(r.text)[0], " 8.00000000000000E+0000 5");
    // A frequency line that is the last line of the file is not read.
    const VesConversion last = ConvertVesToNative(Lines("ab ro_a\n2 1\nfreq 3"));
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(Lines(last.text)[0], " 0.00000000000000E+0000 5");

    // A text line with the word Resistivity is a table header: the name before it is lost to
    // an empty station, and the table after it starts a station without a name.
    const VesConversion h = ConvertVesToNative(Lines("name P1\nResistivity\nab ro_a\n2 1\n4 2\n8 3\n"));
    ASSERT_TRUE(h.ok);
    ASSERT_EQ(h.stations.size(), 1u);
    EXPECT_EQ(h.stations[0].name, "");
}

// A file of resistance data (frequency 8) hands a measured resistance over as it is, like a value
// of an "ro_a" column: the preparation multiplies both by the geometric factor, once. Other
// frequencies turn a resistance into an apparent resistivity here.
TEST(VesConverter, ResistancesOfResistanceDataStayResistances) {
    for (const char* column : {"res", "u/i", "ro_a"}) {
        SCOPED_TRACE(column);
        const VesConversion c =
            ConvertVesToNative(Lines(std::string("freq 8\nab/2 mn ") + column + "\n10 1 0.25\n20 1 0.125\n\n"));
        ASSERT_TRUE(c.ok);
        EXPECT_EQ(RowValues(c.text, "ro_a"), (arofdoubleM{0.25, 0.125}));
    }
    const VesConversion dc = ConvertVesToNative(Lines("freq 0\nab/2 mn res\n10 1 0.25\n\n"));
    ASSERT_TRUE(dc.ok);
    const double k = std::numbers::pi * (10.0 * 10.0 - 0.5 * 0.5) / 1.0;  // Schlumberger, AB/2 10, MN 1
    EXPECT_NEAR(RowValues(dc.text, "ro_a").at(0), 0.25 * k, 0.06);
}

TEST(VesConverter, ReadsTheStationTextExportBack) {
    // The station text export: "freq", then per station "name", "XYZ", the column header and
    // rows of sp, mn, ro_a, eta_a, a, b, m, n (an absent B as "*").
    const char* text =
        "freq  0.00000000000000E+0000\n"
        "name P1\n"
        "XYZ  1.50000000000000E+0002  2.00000000000000E+0001  3.00000000000000E+0000\n"
        "sp mn  ro_a  eta_a a b m n\n"
        "10 1 50.25 1.5 0 * 9.5 10.5 \n"
        "20 1 60.5 * 0 * 19.5 20.5 \n"
        "40 2 70 2.5 0 * 39 41 \n"
        "name P2\n"
        "XYZ  2.50000000000000E+0002  2.00000000000000E+0001  4.00000000000000E+0000\n"
        "sp mn  ro_a  eta_a a b m n\n"
        "10 1 51 * 0 * 9.5 10.5 \n"
        "20 1 61 * 0 * 19.5 20.5 \n"
        "40 2 71 * 0 * 39 41 \n";
    const VesConversion c = ConvertVesToNative(Lines(text));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(ParseDoubleList(Lines(c.text)[1]), (arofdoubleM{10, 20, 40}));
    EXPECT_EQ(RowValues(c.text, "mn"), (arofdoubleM{1, 1, 2}));
    EXPECT_EQ(RowValues(c.text, "ax"), (arofdoubleM{0, 0, 0}));
    EXPECT_EQ(RowValues(c.text, "mx"), (arofdoubleM{9.5, 19.5, 39}));
    EXPECT_EQ(RowValues(c.text, "nx"), (arofdoubleM{10.5, 20.5, 41}));
    EXPECT_EQ(RowValues(c.text, "bx"), (arofdoubleM{X, X, X}));
    const auto res = AllRowValues(c.text, "ro_a");
    EXPECT_EQ(res[0], (arofdoubleM{50.25, 60.5, 70}));
    EXPECT_EQ(res[1], (arofdoubleM{51, 61, 71}));
    EXPECT_EQ(RowValues(c.text, "eta_a"), (arofdoubleM{1.5, X, 2.5}));
    const arofstrM out = Lines(c.text);
    EXPECT_EQ(out[8], "P1");  // the exported name comes back as it was written
    EXPECT_EQ(ParseDoubleList(out[9]), (arofdoubleM{150, 3, 150, 20}));
}

TEST(VesConverter, NoStationWithValuesFails) {
    EXPECT_FALSE(ConvertVesToNative(Lines("name: x\nnothing here\n")).ok);
    EXPECT_FALSE(ConvertVesToNative(Lines("ab/2 mn ro_a\n10 1 *\n20 1 *\n")).ok);
    EXPECT_FALSE(ConvertVesToNative(Lines("")).ok);
}

// A station left with fewer than 3 values is listed with the line its table ended at when that
// line may have been meant as a row, and with the rows of its table's count after it; a text line
// holding "res" read as a header, a table that ends at a station's own line or the next header,
// or at an empty line before them, list no line.
TEST(VesConverter, LeftOutStationsNameTheLineTheirTableEndedAt) {
    const VesConversion c = ConvertVesToNative(Lines("Resistivity survey of line 3\nOperator Ivanov\n"
                                                     "name A\nAB/2 MN ro_a\n1 0.5 100 ok\n2 0.5 110\n"
                                                     "name B\nAB/2 MN ro_a\n1 0.5 100\n\n"
                                                     "name C\nAB/2 MN ro_a\n1 0.5 100\n2 0.5 110\n4 0.5 120\n"));
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.leftOut.size(), 2u);
    EXPECT_EQ(c.leftOut[0].name, "A");
    EXPECT_EQ(c.leftOut[0].values, 1u);
    EXPECT_EQ(c.leftOut[0].endLine, 5u);
    EXPECT_EQ(c.leftOut[0].endWords, 4u);
    EXPECT_EQ(c.leftOut[0].headerWords, 3u);
    EXPECT_EQ(c.leftOut[0].rowsNotRead, 1u);
    EXPECT_EQ(c.leftOut[1].name, "B");
    EXPECT_EQ(c.leftOut[1].endLine, 0u);
    EXPECT_EQ(VesLeftOutText(c.leftOut, true),
              "Station \"A\" is left out: its table gives 1 value, fewer than 3; the table ends at line 5 (\"1 0.5 "
              "100 ok\"), which has 4 words where the header has 3; 1 row of the table after it is not read.\n"
              "Station \"B\" is left out: its table gives 1 value, fewer than 3.");
    EXPECT_EQ(VesLeftOutText(c.leftOut, false).find("line"), std::string::npos);
}

// Lines inside a table: a row under a column of words the table does not use keeps its first
// word's place, a line without a number before rows of the table is passed over (a comment naming
// a column too), the table's own header once more goes on with the station unless its rows measure
// the station's layouts again; a coordinate line ends the table only before the next header, and
// a line naming the station after an empty line names the next one.
TEST(VesConverter, LinesInsideATable) {
    const struct {
        const char* what;
        const char* text;
        std::vector<arofdoubleM> res;  // the "ro_a" row of every station
    } cases[] = {
        {"direction column", "dir ab/2 mn ro_a\nx 1 0.5 100\ny 2 0.5 110\nz 4 0.5 120\n", {{100, 110, 120}}},
        // Rows of the table after it: it is a row, its words under their columns (AB/2 1000, ro_a 2000).
        {"a coordinate line of the header's count before rows of the table is a row",
         "dir ab/2 mn ro_a\nx 1 0.5 100\ny 2 0.5 110\nX 1000 Y 2000\nx 4 0.5 120\n", {{100, 110, 2000, 120}}},
        {"a coordinate line of the header's count before the next header ends the table",
         "dir ab/2 mn ro_a\nx 1 0.5 100\ny 2 0.5 110\nz 3 0.5 115\nX 1000 Y 2000\ndir ab/2 mn ro_a\nx 4 0.5 120\n"
         "y 8 0.5 130\nz 16 0.5 140\n",
         {{100, 110, 115, X, X, X}, {X, X, X, 120, 130, 140}}},
        {"flag column", "use ab/2 mn ro_a\nY 1 0.5 100\nN 2 0.5 110\nY 4 0.5 120\n", {{100, 110, 120}}},
        {"\"x\" first under a column the table uses, rows after it: a row without a spacing",
         "ab/2 mn ro_a\n1 0.5 100\n2 0.5 110\nx 4 0.5\n8 0.5 130\n", {{100, 110, 130}}},
        {"\"x\" first under a column the table uses, the next header after it: a coordinate line",
         "ab/2 mn ro_a\n1 0.5 100\n2 0.5 110\nx 4 0.5\nname B\nab/2 mn ro_a\n8 0.5 130\n", {{100, 110, X}, {X, X, 130}}},
        {"a comment naming a column of another count", "ab/2 mn ro_a\n1 0.5 100\n# res\n2 0.5 110\n4 0.5 120\n",
         {{100, 110, 120}}},
        {"a comment naming a column of the header's count", "ab/2 mn ro_a\n1 0.5 100\n# res unstable\n2 0.5 110\n"
         "# ro_a noisy\n4 0.5 120\n", {{100, 110, 120}}},
        {"a name line after an empty line names the next station", "ab/2 mn ro_a\n1 0.5 100\n2 0.5 110\n\n"
         "Site name: Beta\nAB/2 MN ro_a\n4 0.5 120\n", {{100, 110, X}, {X, X, 120}}},
        {"comments and empty lines", "ab/2 mn ro_a\n1 0.5 100\n\n# wet ground, repeated\n2 0.5 110\n   \n4 0.5 120\n",
         {{100, 110, 120}}},
        {"the header once more", "ab/2 mn ro_a\n1 0.5 100\n2 0.5 110\nAB/2 MN ro_a\n4 0.5 120\n",
         {{100, 110, 120}}},
        {"the header once more before the same layouts", "ab/2 mn ro_a\n1 0.5 100\n2 0.5 110\n4 0.5 120\n"
         "ab/2 mn ro_a\n1 0.5 200\n4 0.5 220\n8 0.5 230\n", {{100, 110, 120, X}, {200, X, 220, 230}}},
        {"the header once more twice", "ab/2 mn ro_a\n1 0.5 100\nab/2 mn ro_a\n2 0.5 110\n4 0.5 120\nab/2 mn ro_a\n"
         "2 0.5 210\n4 0.5 220\n8 0.5 230\n", {{100, 110, 120, X}, {X, 210, 220, 230}}},
        {"another header is another station", "ab/2 mn ro_a\n1 0.5 100\n2 0.5 110\n4 0.5 115\nab/2 mn rk\n"
         "8 0.5 120\n16 0.5 125\n32 0.5 130\n", {{100, 110, 115, X, X, X}, {X, X, X, 120, 125, 130}}},
        // Where the allowances leave stations of fewer than 3 values and the plain reading keeps one
        // (the other header read as a row of no value), the plain reading stands.
        {"two short tables that the plain reading reads as one station",
         "ab/2 mn ro_a\n1 0.5 100\n2 0.5 110\nab/2 mn rk\n4 0.5 120\n", {{100, 110, 120}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VesConversion v = ConvertVesToNative(Lines(c.text));
        ASSERT_TRUE(v.ok);
        EXPECT_EQ(AllRowValues(v.text, "ro_a"), c.res);
    }
}

// ---------------------------------------------------------------- UTM

struct UtmCase {
    double lat, lon;
    int zone;
    double easting, northing;  // reference values of an independent UTM implementation
};

TEST(GeographicToUtm, AgreesWithReferenceValues) {
    const UtmCase cases[] = {
        {55.75, 37.62, 37, 413380.720, 6179118.147},    {0.5, 3.2, 31, 522254.196, 55265.376},
        {-33.9, 18.4, 34, 259583.222, 6245888.045},     {-23.5, -46.6, 23, 336625.132, 7400218.860},
        {40.7, -74.0, 18, 584482.352, 4505935.869},     {60.0, 5.0, 32, 276979.926, 6658157.202},
        {78.0, 15.0, 33, 500000.000, 8658369.586},      {78.0, 8.0, 31, 615914.525, 8663320.201},
        {75.0, 25.0, 35, 442229.272, 8324580.857},      {80.0, 40.0, 37, 519384.803, 8881752.415},
        {-45.0, 170.0, 59, 421184.697, 5016563.232},    {35.0, 139.7, 54, 381369.338, 3873815.075},
        {51.5, -0.12, 30, 699889.807, 5709362.293},     {64.5, -20.0, 27, 548034.738, 7153110.825},
        {-0.3, -78.5, 17, 778272.523, 9966809.180},     {61.0, 10.5, 32, 581123.844, 6763716.194},
        {55.75, 397.62, 37, 413380.720, 6179118.147},
    };
    for (const UtmCase& c : cases) {
        EXPECT_EQ(UtmZoneOf(c.lat, c.lon), c.zone) << c.lat << " " << c.lon;
        double e = 0, n = 0;
        GeographicToUtm(c.lat, c.lon, e, n);
        EXPECT_NEAR(e, c.easting, 1.0) << c.lat << " " << c.lon;
        EXPECT_NEAR(n, c.northing, 1.0) << c.lat << " " << c.lon;
    }
}

// ---------------------------------------------------------------- ".usf"

const char* kUsf =
    "Sounding data file\n"
    "array: Schlumberger\n"
    "/ location: 100.5, 200.5\n"
    "/ points: 5\n"
    "/ Sounding_Name:  P1   North \n"
    "index spacing mn resistivity mask error chargeability\n"
    "1, 1, 0.5, 100, 1, 25, 25\n"
    "2, 2, 0.5, 110, 1, 0, 30\n"
    "3, 4, 0.5, 120, 0, 0, 35\n"
    "4, 8, 2, 130, 1, 200, 40\n"
    "5, 16, 2, 140, 1, 0, 45\n"
    "array: schlumberger\n"
    "/ points: 3\n"
    "index spacing mn resistivity mask\n"
    "1 1 0.5 200 1\n"
    "2 4 0.5 210 1\n"
    "3 32 2 220 1\n";

TEST(UsfConverter, BlocksBecomeStationsOnSharedLayouts) {
    const VesConversion c = ConvertUsfToNative(Lines(kUsf));
    ASSERT_TRUE(c.ok);
    // Layouts in order of appearance; the mask-0 row of spacing 4 adds none, the second block does.
    EXPECT_EQ(ParseDoubleList(Lines(c.text)[1]), (arofdoubleM{1, 2, 8, 16, 4, 32}));
    EXPECT_EQ(RowValues(c.text, "ax"), (arofdoubleM{-1, -2, -8, -16, -4, -32}));
    EXPECT_EQ(RowValues(c.text, "bx"), (arofdoubleM{1, 2, 8, 16, 4, 32}));
    EXPECT_EQ(RowValues(c.text, "mx"), (arofdoubleM{-0.25, -0.25, -1, -1, -0.25, -1}));
    EXPECT_EQ(RowValues(c.text, "nx"), (arofdoubleM{0.25, 0.25, 1, 1, 0.25, 1}));
    EXPECT_EQ(RowValues(c.text, "mn"), (arofdoubleM{0.5, 0.5, 2, 2, 0.5, 2}));
    const auto res = AllRowValues(c.text, "ro_a");
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res[0], (arofdoubleM{100, 110, 130, 140, X, X}));  // the mask-0 row leaves "*"
    EXPECT_EQ(res[1], (arofdoubleM{200, X, X, X, 210, 220}));    // the same spacings share layouts
    // The error of a quarter of the resistivity gives the weight 0.5, one above it 0.
    EXPECT_EQ(AllRowValues(c.text, "ro_a_w")[0], (arofdoubleM{0.5, 1, 0, 1, 1, 1}));
    const auto eta = AllRowValues(c.text, "eta_a");
    ASSERT_EQ(eta.size(), 1u);  // the second block has no chargeability column
    EXPECT_EQ(eta[0], (arofdoubleM{2.5, 3, 4, 4.5, X, X}));
    const arofstrM out = Lines(c.text);
    EXPECT_EQ(out[8], "P1 North");
    EXPECT_EQ(ParseDoubleList(out[9]), (arofdoubleM{0, 0, 100.5, 200.5}));
    // The second block has no location: x and y keep the no-value marker, and so does its
    // position (its running number is no position the file gives).
    EXPECT_EQ(ParseDoubleList(out[16]), (arofdoubleM{X, 0, X, X}));
    ProfileData p;
    ASSERT_TRUE(ReadNativeText(c.text, p));
    ASSERT_EQ(p.lineStations.size(), 2u);
    EXPECT_EQ(p.lineStations[0].x, 100.5);
    EXPECT_EQ(p.lineStations[0].y, 200.5);
    EXPECT_EQ(p.lineStations[1].x, X);
    EXPECT_EQ(p.lineStations[1].y, X);
}

TEST(UsfConverter, ArrayTypesAndFailures) {
    const VesConversion w =
        ConvertUsfToNative(Lines("sounding\narray wenner\n/points 3\nindex spacing mn resistivity mask\n1 3 3 10 1\n2 6 6 11 1\n3 9 9 12 1\n"));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(RowValues(w.text, "mx"), (arofdoubleM{-1, -2, -3}));
    const VesConversion pp =
        ConvertUsfToNative(Lines("sounding\narray pole-pole\n/points 3\nindex spacing mn resistivity mask\n1 3 1 10 1\n2 6 1 11 1\n3 9 1 12 1\n"));
    ASSERT_TRUE(pp.ok);
    EXPECT_EQ(RowValues(pp.text, "ax"), (arofdoubleM{-3, -6, -9}));
    EXPECT_EQ(RowValues(pp.text, "mx"), (arofdoubleM{1, 1, 1}));
    EXPECT_EQ(RowValues(pp.text, "bx"), (arofdoubleM{X, X, X}));

    EXPECT_FALSE(ConvertUsfToNative(Lines("no marker\narray wenner\n")).ok);
    EXPECT_FALSE(ConvertUsfToNative(Lines("sounding\nnothing else\n")).ok);
    // A row too short for its columns is skipped, not read beyond its numbers.
    const VesConversion s =
        ConvertUsfToNative(Lines("sounding\narray wenner\n/points 2\nindex spacing mn resistivity mask\n1 3 3\n2 6 6 11 1\n"));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(RowValues(s.text, "ro_a"), (arofdoubleM{11}));
    // Without a points attribute the table runs to the first line without numbers.
    const VesConversion n =
        ConvertUsfToNative(Lines("sounding\narray wenner\nindex spacing mn resistivity mask\n1 3 3 10 1\n2 6 6 11 1\nend\n"));
    ASSERT_TRUE(n.ok);
    EXPECT_EQ(RowValues(n.text, "ro_a"), (arofdoubleM{10, 11}));
}

}  // namespace
}  // namespace quor
