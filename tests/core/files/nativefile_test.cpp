#include "core/files/nativefile.h"

#include <gtest/gtest.h>

#include <array>

#include "core/files/dataexport.h"
#include "core/project/forwardstate.h"
#include "core/settings/headless_host.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/files/textfile.h"
#include "test_support.h"

namespace quor {
namespace {

constexpr double X = NoValueMarker;

std::string dumpArray(const arofdoubleM& a) {
    std::string s;
    for (double v : a) s += FloatToShortText(v) + " ";
    return s + "\n";
}

// Everything a read may change, as text: equal texts mean an unchanged project.
std::string dump(const ProfileData& p) {
    std::string s = "file " + p.fileName + " hasMn " + std::to_string(p.hasMn) + " line " +
                    std::to_string(p.currentLine) + "\n";
    for (const auto* a : {&p.frequencies, &p.sp, &p.mn, &p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny})
        s += dumpArray(*a);
    for (const linedata& l : p.lines) {
        s += "line";
        for (auto i : l.stations) s += " " + std::to_string(i);
        s += "\n" + dumpArray(l.values) + dumpArray(PairsToDoubles(l.points));
    }
    for (const auto* list : {&p.stations, &p.lineStations}) {
        s += "stations " + std::to_string(list->size()) + "\n";
        for (const StationData& st : *list) {
            s += st.name + " " + dumpArray({st.x, st.y, st.z, st.linePos, st.elevation});
            for (int k = 0; k < 2; ++k)
                for (const auto* m : {&st.observed[k], &st.computed[k], &st.weights[k]})
                    for (const auto& c : *m) s += dumpArray(c);
            s += dumpArray(st.params[0]);
        }
    }
    s += "shared " + std::to_string(p.lineStations.sharesWith(p.stations)) + "\n";
    s += "topo " + dumpArray(PairsToDoubles(topographyPoints));
    s += "water " + FloatToShortText(waterResistivity) + "\n";
    return s;
}

bool readText(const std::string& text, ProfileData& p, const std::string& name = {}) {
    return ReadNativeDataText(text, p, name);
}

class NativeFile : public ::testing::Test {
protected:
    void SetUp() override {
        topographyPoints.clear();
        topographyPointsOriginal.clear();
        waterResistivity = 0.0;
        newProjectFlag = true;
    }
    ScopedHeadlessHost host_;
};

TEST_F(NativeFile, ReadsStationsValuesWeightsAndMnRow) {
    ProfileData p;
    const std::string path = test::dataPath("qlf/code0_mn.qlf");
    ASSERT_TRUE(ReadNativeDataFile(path, p));
    EXPECT_TRUE(newProjectFlag);
    EXPECT_EQ(host_->count("yesno"), 0);  // nothing loaded yet: no question
    EXPECT_EQ(p.fileName, path);
    EXPECT_EQ(p.frequencies, (arofdoubleM{0, 5}));
    EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 5}));
    EXPECT_EQ(p.mn, (arofdoubleM{0.5, 0.5, 1}));
    EXPECT_TRUE(p.hasMn);
    EXPECT_EQ(p.ax, (arofdoubleM{0, 0, 0}));
    EXPECT_EQ(p.bx, (arofdoubleM{X, X, X}));
    EXPECT_EQ(p.mx, (arofdoubleM{0.75, 1.75, 4.5}));
    EXPECT_EQ(p.nx, (arofdoubleM{1.25, 2.25, 5.5}));
    EXPECT_EQ(p.my, (arofdoubleM{0, 0, 0}));
    EXPECT_TRUE(p.lines.empty());
    EXPECT_TRUE(p.stations.empty());
    ASSERT_EQ(p.lineStations.size(), 2u);

    const StationData& a = p.lineStations[0];
    EXPECT_EQ(a.name, "St 1");
    EXPECT_EQ(a.linePos, 100);
    EXPECT_EQ(a.elevation, 12.5);
    EXPECT_EQ(a.z, 12.5);
    EXPECT_EQ(a.x, 1000);
    EXPECT_EQ(a.y, 2000);
    EXPECT_EQ(a.observed[0], (ararofdoubleM{{10, 20, 30}}));
    EXPECT_EQ(a.weights[0], (ararofdoubleM{{1, 0.5, 1}}));  // "*" keeps the weight 1
    EXPECT_EQ(a.observed[1], (ararofdoubleM{{1, 2, 3}}));
    EXPECT_EQ(a.weights[1], (ararofdoubleM{{2, 2, 2}}));
    EXPECT_EQ(a.computed[0].size(), 1u);
    EXPECT_EQ(a.spacings.size(), 3u);
    EXPECT_EQ(a.hasDataKind, (PerKind<bool>{true, true}));
    EXPECT_EQ(a.hasParamKind, (PerKind<bool>{true, true}));
    EXPECT_TRUE(a.params[0].empty());

    const StationData& b = p.lineStations[1];
    EXPECT_EQ(b.name, "St 2");
    EXPECT_EQ(b.linePos, 200);
    // No X and Y: beside a station off Y = 0 (a real coordinate) it has no location (at (200, 0)
    // it would make a spread of its own); its position is its place.
    EXPECT_EQ(b.x, NoValueMarker);
    EXPECT_EQ(b.y, NoValueMarker);
    EXPECT_EQ(b.z, 0);
    EXPECT_EQ(b.observed[1], (ararofdoubleM{{X, X, X}}));
    EXPECT_EQ(b.hasDataKind, (PerKind<bool>{true, false}));
    EXPECT_EQ(b.hasParamKind, (PerKind<bool>{true, false}));
    EXPECT_TRUE(CheckStationInvariants(b, 3).empty());
}

// Electrode positions of every array code (h = header row, s = spacing, d = MN length).
TEST_F(NativeFile, ElectrodePositionsOfEveryArrayCode) {
    struct Case {
        const char* name;
        std::string head;  // header row, spacing row and optional MN or electrode rows
        double code;       // header element 1 after the read
        arofdoubleM ax, bx, mx, nx, ay, by, my, ny, mn;
    };
    const std::vector<Case> cases = {
        // Code 0 without MN row: d = first spacing / 5 = 2; ProfileData.mn holds zeros.
        {"code 0 no MN", "0 0\n10 20 40\n", 5, {0, 0, 0}, {X, X, X}, {9, 19, 39}, {11, 21, 41},
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // Code 0 with the offset h2 = 3.
        {"code 0 offset", "0 0 3\n10 20 40\n", 5, {0, 0, 0}, {X, X, X}, {9, 19, 39}, {11, 21, 41},
         {0, 0, 0}, {0, 0, 0}, {3, 3, 3}, {3, 3, 3}, {0, 0, 0}},
        // Code 1 without MN row: M = (s, 0), N = (s + a, 0), B = (a, 0).
        {"code 1 no MN", "0 1 10\n20 30 40\n", 5, {0, 0, 0}, {10, 10, 10}, {20, 30, 40}, {30, 40, 50},
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"code 1 MN", "0 1 10\n20 30 40\n2 4 6\n", 5, {0, 0, 0}, {10, 10, 10}, {24, 33, 42}, {26, 37, 48},
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 4, 6}},
        // Code 2: pole-pole, B and N at infinity; an MN row is read but not used.
        {"code 2", "0 2\n1 2 4\n", 5, {0, 0, 0}, {X, X, X}, {1, 2, 4}, {X, X, X},
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // Code 3: d = sqrt(s^2 + h2^2) / 40 = 0.125 for s = 3, h2 = 4; L = d h3, K = d h4.
        {"code 3", "0 3 4 0.5 0.25\n3 3 3\n", 5, {0, 0, 0}, {X, X, X},
         {2.96875, 2.96875, 2.96875}, {3.03125, 3.03125, 3.03125}, {0, 0, 0}, {0, 0, 0},
         {3.984375, 3.984375, 3.984375}, {4.015625, 4.015625, 4.015625}, {0, 0, 0}},
        {"code 3 MN", "0 3 4 0.5 0.25\n3 3 3\n8 8 8\n", 5, {0, 0, 0}, {X, X, X}, {1, 1, 1}, {5, 5, 5},
         {0, 0, 0}, {0, 0, 0}, {3, 3, 3}, {5, 5, 5}, {8, 8, 8}},
        // Code 4: B = (h2, h3), MN centre (s, h4), d = sqrt(s^2 + h4^2) / 40, L = d h5, K = d h6.
        {"code 4", "0 4 50 10 4 1 0\n3 3 3\n", 5, {0, 0, 0}, {50, 50, 50}, {2.9375, 2.9375, 2.9375},
         {3.0625, 3.0625, 3.0625}, {0, 0, 0}, {10, 10, 10}, {4, 4, 4}, {4, 4, 4}, {0, 0, 0}},
        // Code 100 (EM sounding) keeps its code; like code 0 without an MN row.
        {"code 100", "1000 100\n10 20 40\n", 100, {0, 0, 0}, {X, X, X}, {9, 19, 39}, {11, 21, 41},
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // Code 5: electrode rows, "*" = at infinity, rows in any order, absent rows default.
        {"code 5", "0 5\n1 2 3\nNX 2 3 4\nax 0 0 0\nbx * * *\nmx 1 2 3\nmn 1 1 1\nMY 0.5 0.5 0.5\n", 5,
         {0, 0, 0}, {X, X, X}, {1, 2, 3}, {2, 3, 4}, {0, 0, 0}, {0, 0, 0}, {0.5, 0.5, 0.5}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileData p;
        geomKind = GeomNone;
        ASSERT_TRUE(readText(c.head + "{\nS\n0\nro_a 1 2 3\n}\n", p));
        EXPECT_EQ(p.frequencies[1], c.code);
        // Only the pole-pole code tells the forward engine its kind.
        EXPECT_EQ(geomKind, c.name == std::string("code 2") ? GeomPolePole : GeomNone);
        EXPECT_EQ(p.ax, c.ax);
        EXPECT_EQ(p.bx, c.bx);
        EXPECT_EQ(p.mx, c.mx);
        EXPECT_EQ(p.nx, c.nx);
        EXPECT_EQ(p.ay, c.ay);
        EXPECT_EQ(p.by, c.by);
        EXPECT_EQ(p.my, c.my);
        EXPECT_EQ(p.ny, c.ny);
        EXPECT_EQ(p.mn, c.mn);
    }
}

TEST_F(NativeFile, HasMnOnlyWithAnMnRow) {
    ProfileData p;
    p.hasMn = true;  // left over from a previous project
    ASSERT_TRUE(readText("0 0\n10 20 40\n{\nS\n0\nro_a 1 2 3\n}\n", p));
    EXPECT_FALSE(p.hasMn);
    ASSERT_TRUE(readText("0 0\n10 20 40\n1 1 1\n{\nS\n0\nro_a 1 2 3\n}\n", p));
    EXPECT_TRUE(p.hasMn);
}

TEST_F(NativeFile, WaterLineAndTopography) {
    ProfileData p;
    ASSERT_TRUE(ReadNativeDataFile(test::dataPath("qlf/water_topo.qlf"), p));
    EXPECT_EQ(waterResistivity, 35);
    EXPECT_EQ(p.frequencies, (arofdoubleM{0, 5, 10}));  // code -1: dipole-dipole with water
    EXPECT_EQ(p.bx, (arofdoubleM{10, 10, 10}));
    EXPECT_EQ(p.mx, (arofdoubleM{10, 20, 30}));
    EXPECT_EQ(topographyPoints, (arofcomplexM{{0, 100}, {10, 95}, {20, 90}, {50, 80}}));
    ASSERT_EQ(p.lineStations.size(), 1u);
    EXPECT_EQ(p.lineStations[0].observed[1], (ararofdoubleM{{-2, 1, 3}}));

    // The next read without water and topography resets both.
    ASSERT_TRUE(ReadNativeDataFile(test::dataPath("qlf/code0_mn.qlf"), p));
    EXPECT_EQ(host_->count("yesno: Add data in existing project"), 1);
    EXPECT_EQ(waterResistivity, 0);
    EXPECT_TRUE(topographyPoints.empty());
}

TEST_F(NativeFile, LinesBlockWithDroppedStationAndCrLf) {
    ProfileData p;
    ASSERT_TRUE(ReadNativeDataFile(test::dataPath("qlf/lines_crlf.qlf"), p));
    ASSERT_EQ(p.lineStations.size(), 2u);  // B has only two values and is dropped
    EXPECT_EQ(p.lineStations[0].name, "A");
    EXPECT_EQ(p.lineStations[1].name, "C");
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[0].points, (arofcomplexM{{0, 0}, {100, 0}}));
    EXPECT_EQ(p.lines[0].stations, (arofintM{0, 1}));  // file stations 0 and 2
    EXPECT_EQ(p.lines[0].values, (arofdoubleM{40, 30}));
    EXPECT_EQ(p.lines[1].points, (arofcomplexM{{0, 0}, {0, 50}}));  // odd last number dropped
    EXPECT_EQ(p.lines[1].stations, (arofintM{1}));
    EXPECT_EQ(p.lines[1].values, (arofdoubleM{5}));
    EXPECT_EQ(p.sp, (arofdoubleM{10, 20, 40}));
}

TEST_F(NativeFile, Windows1251StationName) {
    ProfileData p;
    ASSERT_TRUE(ReadNativeDataFile(test::dataPath("qlf/cp1251.qlf"), p));
    ASSERT_EQ(p.lineStations.size(), 1u);
    EXPECT_EQ(p.lineStations[0].name, "\xD0\x9F\xD0\xBA 1");  // "Пк 1" in UTF-8
}

// A station is read for a kind of three values; it then has every kind that holds two.
TEST_F(NativeFile, AKindOfTwoValuesCountsOnAStationKeptForTheOther) {
    struct Case {
        const char* name;
        const char* block;
        size_t stations;
        std::array<bool, 2> kinds;
    };
    const Case cases[] = {
        {"two resistivities, four chargeabilities", "ro_a 50 * * 80\neta_a 1 2 3 4\n", 1, {true, true}},
        {"four resistivities, two chargeabilities", "ro_a 50 60 70 80\neta_a * 2 * 4\n", 1, {true, true}},
        {"one resistivity, four chargeabilities", "ro_a 50 * * *\neta_a 1 2 3 4\n", 1, {false, true}},
        {"two of each: dropped", "ro_a 50 * * 80\neta_a 1 * * 4\n", 0, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileData p;
        const std::string text = std::string("0 0\n1 2 4 8\n{\nS\n0\n") + c.block + "}\n{\nT\n10\nro_a 1 2 3 4\n}\n";
        ASSERT_TRUE(readText(text, p));
        ASSERT_EQ(p.lineStations.size(), c.stations + 1);
        if (c.stations == 0) continue;
        const StationData& st = p.lineStations[0];
        EXPECT_EQ(st.hasDataKind[0], c.kinds[0]);
        EXPECT_EQ(st.hasDataKind[1], c.kinds[1]);
        EXPECT_EQ(st.hasParamKind[0], c.kinds[0]);
        EXPECT_EQ(st.hasParamKind[1], c.kinds[1]);
    }
}

TEST_F(NativeFile, TextEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        size_t stations;
        arofdoubleM ro;  // first station's resistivity
    };
    const std::vector<Case> cases = {
        {"lines 0: the second line is the header", "lines 0\n0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n", 1, {1, 2, 3}},
        {"frequency 1e9", "1e9 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n", 1, {1, 2, 3}},
        {"star is no value", "0 0\n1 2 3 4\n{\nS\n0\nro_a 12 * 15 16\n}\n", 1, {12, X, 15, 16}},
        {"comma decimals, tabs, extra items", "0 0\n1 2 3\n{\nS\n0\nRO_A\t1,5 2 3 4 5\n}\n", 1, {1.5, 2, 3}},
        {"missing items stay empty", "0 0\n1 2 3 4\n{\nS\n0\nro_a 1 2 3\n}\n", 1, {1, 2, 3, X}},
        {"later row overwrites", "0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\nro_a 7\n}\n", 1, {7, 2, 3}},
        {"curve number and unknown rows ignored", "0 0\n1 2 3\n{\nS\n0\nro_a1 1 2 3\nrho 9 9 9\nro_a\n}\n", 1,
         {1, 2, 3}},
        {"closing brace row counts", "0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3 }\n\n", 1, {1, 2, 3}},
        {"empty lines skipped", "\n\n0 0\n\n1 2 3\n\n{\nS\n\n0\nro_a 1 2 3\n}\n", 1, {1, 2, 3}},
        {"blocks without data dropped", "0 0\n1 2 3\n{\nS\n0\nro_a 1 2\n}\n{\nT\n0\neta_a 4 5 6\n}\n", 1, {X, X, X}},
        {"last line is not a data row",
         "0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n{\nT\n0\nro_a 4 5 6\neta_a 1 1 1", 2, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileData p;
        ASSERT_TRUE(readText(c.text, p));
        ASSERT_EQ(p.lineStations.size(), c.stations);
        EXPECT_EQ(p.lineStations[0].observed[0][0], c.ro);
    }
    // The last-line rule: the unterminated block keeps only the rows before the last line.
    ProfileData p;
    ASSERT_TRUE(readText(cases.back().text, p));
    EXPECT_FALSE(p.lineStations[1].hasDataKind[1]);
}

// Malformed files fail and leave the loaded project, its topography and water as they were.
TEST_F(NativeFile, MalformedFilesLeaveTheProjectUnchanged) {
    // One line of three stations, then the header, the spacings and the stations.
    const char* linesBlockThenData = "0 0 20 0\n0 1 2\n0 10 20\n0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"
                                     "{\nT\n10\nro_a 1 2 3\n}\n{\nU\n20\nro_a 1 2 3\n}\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"header of one number", "0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"no header at all", "\n\n"},
        {"two spacings", "0 0\n1 2\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"end before the spacing row", "0 0\n"},
        {"water line missing", "0 -1 10\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"MN row too short", "0 0\n1 2 3\n1 1\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"MN row too long", "0 0\n1 2 3\n1 1 1 1\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"end before the MN row", "0 0\n1 2 3\n"},
        {"electrode row too short", "0 5\n1 2 3\nax 0 0\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"electrode rows without a station", "0 5\n1 2 3\nax 0 0 0\n"},
        {"dipole-dipole without its length", "0 1\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"pole-dipole without direction", "0 3 5\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"free B without its layout", "0 4 5 5 5 1\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"position line without a number", "0 0\n1 2 3\n{\nS\nnorth\nro_a 1 2 3\n}\n"},
        {"end before the position line", "0 0\n1 2 3\n{\nS\n"},
        {"end before the name", "0 0\n1 2 3\n{"},
        {"no station with data", "0 0\n1 2 3\n{\nS\n0\nro_a 1 2\n}\n"},
        {"line count negative", "lines -1\n0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        // A damaged count: read as no lines, the line block's rows would pass for the header,
        // spacing and MN rows of a project of nonsense.
        {"count of lines damaged", std::string("lines 1\x01\n") + linesBlockThenData},
        {"count of lines missing", std::string("lines\n") + linesBlockThenData},
        {"lines block cut short", "lines 3\n0 0 1 1\n0\n0\n"},
        {"line index out of range", "lines 1\n0 0 1 1\n0 1\n0 5\n0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"line index negative", "lines 1\n0 0 1 1\n-1\n0\n0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"chainage count differs", "lines 1\n0 0 1 1\n0\n0 5\n0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        // Array codes the computation does not know: every electrode would stand at infinity.
        {"array code 7", "0 7\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"array code 6", "0 6\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"array code -7 with a water line", "0 -7\nwater 5\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"array code 99", "1000 99\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"array code 1e9", "0 1e9\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"array code -1e300", "0 -1e300\nwater 5\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        // Frequencies the computation does not take.
        {"frequency 1e300", "1e300 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"frequency above 1e9", "1000000001 5\n1 2 3\nax 0 0 0\n{\nS\n0\nro_a 1 2 3\n}\n"},
        {"frequency -1", "-1 100\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n"},
        // A count of one line over two line groups: the second group's vertices pass for the
        // header row (array code 200), its indices for the spacings.
        {"array code 200 of a second line group",
         "lines 1\n0 0 100 0\n0 1 2\n30 10 20\n0 200 100 50\n2 3 4\n5 0 9\n0 0\n1 2 3\n"
         "{\nS\n0\nro_a 1 2 3\n}\n{\nT\n10\nro_a 1 2 3\n}\n{\nU\n20\nro_a 1 2 3\n}\n"},
    };
    ProfileData p;
    ASSERT_TRUE(ReadNativeDataFile(test::dataPath("qlf/water_topo.qlf"), p));
    const std::string before = dump(p);
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        host_->defaultYesNo = false;  // new project: the failed read must not replace anything
        EXPECT_FALSE(readText(text, p));
        // Adding reads the lines block but ignores its indices.
        if (std::string(name).rfind("line", 0) != 0 && std::string(name).rfind("chainage", 0) != 0) {
            host_->defaultYesNo = true;  // adding: the same
            EXPECT_FALSE(readText(text, p));
        }
        EXPECT_EQ(dump(p), before);
        EXPECT_TRUE(newProjectFlag);
    }
    EXPECT_FALSE(ReadNativeDataFile(test::dataPath("qlf/does_not_exist.qlf"), p));
    EXPECT_EQ(dump(p), before);
}

TEST_F(NativeFile, AddingMatchesAndAppendsSpacingColumns) {
    ProfileData p;
    ASSERT_TRUE(readText("0 0\n1 2 5 10\n1 1 1 1\n{\nOld\n0\nro_a 1 2 5 10\n}\n", p, "first.qlf"));
    // Without lines the working copy is the array of all stations (as after the line list).
    p.stations = p.lineStations;
    p.lineStations.shareWith(p.stations);

    host_->yesNoAnswers = {true};
    ASSERT_TRUE(readText("0 0\n2 5 20\n1 1 1\n{\nNew\n7\nro_a 22 55 200\neta_a 1 2 3\n}\n", p, "second.qlf"));
    EXPECT_FALSE(newProjectFlag);
    EXPECT_EQ(p.fileName, "first.qlf");
    EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 5, 10, 20}));
    EXPECT_EQ(p.mn, (arofdoubleM{1, 1, 1, 1, 1}));
    EXPECT_EQ(p.mx, (arofdoubleM{0.5, 1.5, 4.5, 9.5, 19.5}));
    EXPECT_EQ(p.bx.size(), 5u);
    ASSERT_EQ(p.lineStations.size(), 2u);
    EXPECT_FALSE(p.lineStations.sharesWith(p.stations));
    const StationData& old = p.lineStations[0];
    EXPECT_EQ(old.observed[0], (ararofdoubleM{{1, 2, 5, 10, X}}));
    EXPECT_EQ(old.weights[0], (ararofdoubleM{{1, 1, 1, 1, 1}}));
    EXPECT_EQ(old.computed[1][0].size(), 5u);
    EXPECT_EQ(old.spacings.size(), 5u);
    const StationData& added = p.lineStations[1];
    EXPECT_EQ(added.observed[0], (ararofdoubleM{{X, 22, 55, X, 200}}));
    EXPECT_EQ(added.observed[1], (ararofdoubleM{{X, 1, 2, X, 3}}));
    EXPECT_TRUE(CheckStationInvariants(old, 5).empty());
    EXPECT_TRUE(CheckStationInvariants(added, 5).empty());
}

TEST_F(NativeFile, AddingKeepsLinesAndEditsOfTheCurrentLine) {
    ProfileData p;
    ASSERT_TRUE(ReadNativeDataFile(test::dataPath("qlf/lines_crlf.qlf"), p));
    // As after the line list: all stations, line 0 selected as working copies.
    p.stations = p.lineStations;
    p.lineStations.clear();
    for (int32_t idx : p.lines[0].stations) {
        StationData s = p.stations[static_cast<size_t>(idx)];
        s.lineIndex = idx;
        p.lineStations.push_back(s);
    }
    p.lineStations[1].name = "C edited";
    const alinedata lines = p.lines;

    host_->yesNoAnswers = {true};
    ASSERT_TRUE(readText("lines 1\n0 0 1 1\n0\n0\n0 0\n10 20 40\n{\nD\n5\nro_a 7 8 9\n}\n", p));
    ASSERT_EQ(p.lineStations.size(), 3u);
    EXPECT_EQ(p.lineStations[0].name, "A");
    EXPECT_EQ(p.lineStations[1].name, "C edited");
    EXPECT_EQ(p.lineStations[2].name, "D");
    EXPECT_EQ(p.lines.size(), lines.size());
    EXPECT_EQ(p.lines[0].stations, lines[0].stations);
}

TEST_F(NativeFile, AddingAFileWithoutStationsFails) {
    ProfileData p;
    ASSERT_TRUE(readText("0 0\n1 2 3\n{\nS\n0\nro_a 1 2 3\n}\n", p));
    const std::string before = dump(p);
    host_->yesNoAnswers = {true};
    EXPECT_FALSE(readText("0 0\n1 2 3\n{\nT\n0\nro_a 1\n}\n", p));
    EXPECT_EQ(dump(p), before);
}

TEST(NativeFileParts, RowNamesAndElectrodeRows) {
    EXPECT_EQ(DataKindOfRowName("ro_a"), 0);
    EXPECT_EQ(DataKindOfRowName("RO_A_w"), 0);
    EXPECT_EQ(DataKindOfRowName("ro_a2"), 0);
    EXPECT_EQ(DataKindOfRowName("eta_a"), 1);
    EXPECT_EQ(DataKindOfRowName("Eta_a_W"), 1);
    EXPECT_EQ(DataKindOfRowName("rho"), -1);
    arofdoubleM v;
    ParseElectrodeRow("bx * 1,5 x -2", v);
    EXPECT_EQ(v, (arofdoubleM{X, 1.5, X, -2}));
}

// The profile of the export goldens (header row frequency 0, array code 5).
ProfileData exportProfile() {
    ProfileData p;
    p.frequencies = {0, 5};
    p.sp = {1, 2.5, 10, 0.15};
    p.mn = {0.5, 0.5, 1};  // shorter than the table: "0" for the last spacing
    p.ax = {0, 0, 0, 0};
    p.bx = {X, X, X, X};
    p.mx = {0.75, 2.25, 9.5, 0.13};
    p.nx = {1.25, 2.75, 10.5, 0.17};
    StationData a;
    a.name = "P 1";
    a.x = 1000;
    a.y = -2.5;
    a.z = 0.001;
    a.observed = {ararofdoubleM{{12.345, 20, X, 7}}, ararofdoubleM{{1.5, X, X, -0.25}}};
    a.computed = {ararofdoubleM{{12, 21.5, 30, 8}}, ararofdoubleM{{1.4, 2, 3, 0.5}}};
    a.hasParamKind = {true, true};
    StationData b;
    b.name = "P2";
    b.x = -5;
    b.observed = {ararofdoubleM{{100, 200, 300, X}}, ararofdoubleM{{X, X, X, X}}};
    b.computed = {ararofdoubleM{{101, 201, 301, 401}}, ararofdoubleM{{1, 1, 1, 1}}};
    b.hasParamKind = {true, false};
    p.stations.push_back(a);
    p.stations.push_back(b);
    return p;
}

TEST(DataText, ExportMatchesTheGoldenFile) {
    const ProfileData p = exportProfile();
    const std::string dir = ::testing::TempDir();
    for (bool observed : {true, false}) {
        SCOPED_TRACE(observed ? "observed" : "computed");
        const std::string out = dir + "/export.ves";
        ASSERT_TRUE(WriteDataText(out, p, observed));
        std::string written, golden;
        ASSERT_TRUE(ReadFileBytes(out, written));
        ASSERT_TRUE(ReadFileBytes(test::dataPath(observed ? "qlf/export_observed.ves" : "qlf/export_computed.ves"),
                                  golden));
        EXPECT_EQ(written, golden);
    }
}
// Only resistance data (frequency 8) are written as resistances: with any other frequency
// the values go out as held, whatever geometric factors the engine holds, and an EM sounding
// of frequency 8 has no factors.
TEST(DataText, OtherFrequenciesWriteTheValuesAsHeld) {
    const arofdoubleM factorsBefore = geomFactors;
    geomFactors = {2, 3, 4, 5};
    for (const arofdoubleM& header : {arofdoubleM{1000, 5}, arofdoubleM{0.5, 5}, arofdoubleM{8, 100}}) {
        SCOPED_TRACE(header[0]);
        ProfileData p = exportProfile();
        p.frequencies = header;
        for (bool observed : {true, false}) {
            std::string golden;
            ASSERT_TRUE(ReadFileBytes(test::dataPath(observed ? "qlf/export_observed.ves" : "qlf/export_computed.ves"),
                                      golden));
            const std::string text = DataTextExport(p, observed);
            const size_t eol = text.find("\r\n");
            EXPECT_EQ(text.substr(0, eol), "freq " + FloatToText23(header[0]));
            EXPECT_EQ(text.substr(eol), golden.substr(golden.find("\r\n")));
        }
    }
    // Frequency 8: the kind-0 values as resistances that the geometric factor of the electrode
    // positions as written (A at 0, B at infinity, M and N as the row says) turns back into the
    // held values, whatever factors the engine holds; the other columns as held.
    ProfileData p = exportProfile();
    p.frequencies = {8, 5};
    std::string golden;
    ASSERT_TRUE(ReadFileBytes(test::dataPath("qlf/export_observed.ves"), golden));
    auto lines = [](const std::string& text) {
        arofstrM out;
        for (size_t at = 0, eol; (eol = text.find("\r\n", at)) != std::string::npos; at = eol + 2)
            out.push_back(text.substr(at, eol - at));
        return out;
    };
    const arofstrM rows = lines(DataTextExport(p, true)), goldenRows = lines(golden);
    ASSERT_EQ(rows.size(), goldenRows.size());
    const arofdoubleM held{12.345, 20, 7, 100, 200, 300};
    size_t k = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        arofstrM w = ParseStringList(rows[i]);
        const arofstrM g = ParseStringList(goldenRows[i]);
        if (w.size() != 8 || w[0] == "sp") {
            EXPECT_EQ(rows[i], goldenRows[i]);
            continue;
        }
        ASSERT_LT(k, held.size());
        auto number = [&](size_t c) { return TextToFloatChecked(w[c], false, 0.0, 0.0); };
        const double factor = LineLayoutFactor(number(4), number(5), number(6), number(7));
        EXPECT_NEAR(number(2) * factor, held[k], 1e-15 * held[k]) << rows[i];
        w[2] = g[2];
        EXPECT_EQ(w, g) << rows[i];
        ++k;
    }
    EXPECT_EQ(k, held.size());
    geomFactors = factorsBefore;
}

}  // namespace
}  // namespace quor
