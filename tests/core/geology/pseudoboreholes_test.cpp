#include "core/files/textfile.h"
#include "core/geology/boreholelist.h"
#include "core/geology/boreholesection.h"
#include "test_support.h"

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

StationData station(double pos, const std::string& name, arofdoubleM depth, arofdoubleM rho) {
    StationData s;
    s.linePos = pos;
    s.name = name;
    s.depth = std::move(depth);
    s.params[0] = std::move(rho);
    s.hasParamKind[0] = true;  // a model of resistivities
    return s;
}

std::string fileText(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(ReadFileBytes(p.string(), s)) << p;
    return s;
}

class PseudoBoreholes : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratchDir("pseudobh");
        fs::create_directories(dir / "elsewhere");
        home = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(dir);
    }
    fs::path dir, home;
};

TEST_F(PseudoBoreholes, ListAndLayerFilesByteExact) {
    const std::vector<StationData> line{station(125.5, "S1", {0, 20}, {100, 10}),
                                        station(100, "S 2", {3}, {50})};
    std::string error;
    ASSERT_TRUE(WritePseudoBoreholes((dir / "models.dat").string(), line, error)) << error;
    EXPECT_FALSE(fs::exists(dir / "models.dat"));
    // The list goes along the line: the station at 100 before the one at 125.5 given first.
    EXPECT_EQ(fileText(dir / "models.crt"),
              "100.txt\r\nS 2\r\n 1.00000000000000E+0002  1.00000000000000E-0001 3 0 0 0 1\r\n"
              "125_5.txt\r\nS1\r\n 1.25500000000000E+0002  1.00000000000000E-0001 3 0 0 0 1\r\n");
    EXPECT_EQ(fileText(dir / "125_5.txt"),
              " 0.00000000000000E+0000  1.00000000000000E+0002 0 0\r\n"
              " 2.00000000000000E+0001  1.00000000000000E+0002 0 0\r\n"
              " 2.00000000000000E+0001  1.00000000000000E+0001 0 0\r\n"
              " 2.40000000000000E+0001  1.00000000000000E+0001 0 0\r\n");
    // The half-space alone: top and bottom both 0, depths counted from the first.
    EXPECT_EQ(fileText(dir / "100.txt"),
              " 0.00000000000000E+0000  5.00000000000000E+0001 0 0\r\n"
              " 0.00000000000000E+0000  5.00000000000000E+0001 0 0\r\n");
}

// A station whose model has chargeabilities only has no resistivity to give its pseudo borehole:
// every value is the missing marker, which the list reader keeps missing (not the logarithm of
// 0) and the section draws no colour for.
TEST_F(PseudoBoreholes, AStationWithoutResistivityWritesNoValues) {
    StationData s = station(100, "C1", {0, 20}, {0, 0});
    s.hasParamKind = {false, true};
    s.params[1] = {0.02, 0.04};
    std::string error;
    ASSERT_TRUE(WritePseudoBoreholes((dir / "bh.crt").string(), {s}, error)) << error;
    EXPECT_EQ(fileText(dir / "100.txt"), " 0.00000000000000E+0000  1.23456789000000E+0008 0 0\r\n"
                                         " 2.00000000000000E+0001  1.23456789000000E+0008 0 0\r\n"
                                         " 2.00000000000000E+0001  1.23456789000000E+0008 0 0\r\n"
                                         " 2.40000000000000E+0001  1.23456789000000E+0008 0 0\r\n");
    arcar list;
    ASSERT_TRUE(ReadBoreholeFile((dir / "bh.crt").string(), list, {}));
    ASSERT_EQ(list.size(), 1u);
    PrepareBoreholeListRecords(list);
    ASSERT_EQ(list[0].curve.size(), 4u);
    for (const complex& p : list[0].curve) EXPECT_TRUE(IsMissing(p.im)) << p.im;
    for (const double z : {1.0, 10.0, 22.0}) EXPECT_FALSE(BoreholeColumnRow(list[0], z).inside) << z;
}

TEST_F(PseudoBoreholes, WidthFollowsTheStationCount) {
    const std::pair<size_t, double> cases[] = {{0, 0.1}, {1, 0.1}, {40, 0.1}, {200, 0.5}, {400, 1.0}, {1000, 1.0}};
    for (const auto& [count, width] : cases) EXPECT_DOUBLE_EQ(PseudoBoreholeWidth(count), width) << count;

    std::vector<StationData> many(200, station(1, "s", {0}, {1}));
    std::string error;
    ASSERT_TRUE(WritePseudoBoreholes((dir / "many.crt").string(), many, error));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFileLines((dir / "many.crt").string(), lines));
    ASSERT_EQ(lines.size(), 600u);
    EXPECT_EQ(lines[2], " 1.00000000000000E+0000  5.00000000000000E-0001 3 0 0 0 1");
}

TEST_F(PseudoBoreholes, ListReadsBackFromAnotherCurrentFolder) {
    const std::vector<StationData> line{station(125.5, "S1", {0, 20}, {100, 10}), station(7, "S2", {1, 2, 4}, {5, 6, 7}),
                                        station(7, "S3", {0, 5}, {30, 40})};
    std::string error;
    ASSERT_TRUE(WritePseudoBoreholes((dir / "pb.crt").string(), line, error));
    fs::current_path(dir / "elsewhere");
    arcar list;
    ASSERT_TRUE(ReadBoreholeFile((dir / "pb.crt").string(), list, {}));
    ASSERT_EQ(list.size(), 3u);
    // Along the line: the two stations at 7 in their given order, then the one at 125.5.
    EXPECT_EQ(list[0].title, "S2");
    EXPECT_EQ(list[1].title, "S3");
    const carotagedata& b = list[2];
    EXPECT_EQ(b.kind, 3);
    EXPECT_TRUE(b.logScale);
    EXPECT_EQ(b.title, "S1");
    EXPECT_EQ(b.x, 125.5);
    EXPECT_DOUBLE_EQ(b.widthPercent, 0.1);
    ASSERT_EQ(b.curve.size(), 4u);
    EXPECT_EQ(b.curve[3].re, 24);
    EXPECT_DOUBLE_EQ(b.curve[0].im, std::log(100.0));
    EXPECT_DOUBLE_EQ(b.curve[3].im, std::log(10.0));
    EXPECT_EQ(b.colors, (arofintM{0, 0, 0, 0}));
    // Two stations at one position keep a layer file each.
    EXPECT_NE(list[0].fileName, list[1].fileName);
    ASSERT_EQ(list[0].curve.size(), 6u);
    EXPECT_DOUBLE_EQ(list[0].curve[0].im, std::log(5.0));
    ASSERT_EQ(list[1].curve.size(), 4u);
    EXPECT_DOUBLE_EQ(list[1].curve[0].im, std::log(30.0));
}

// Stations whose positions give one file name (a repeated sounding, or positions that differ
// beyond the digits written) each get a file of their own, the first the plain name; the list
// read back gives every station its own model.
TEST_F(PseudoBoreholes, StationsGivingOneNameKeepTheirOwnModels) {
    struct Case {
        std::vector<double> positions;
        std::vector<std::string> names;  // in the list's order, along the line
    };
    const Case cases[] = {
        {{7, 7}, {"7.txt", "7(2).txt"}},
        {{7, 7, 7, 8}, {"7.txt", "7(2).txt", "7(3).txt", "8.txt"}},
        {{125.5, 125.5, 125.55}, {"125_5.txt", "125_5(2).txt", "125_5(3).txt"}},
        {{-1.5, -1.5, 1.5}, {"-1_5.txt", "-1_5(2).txt", "1_5.txt"}},
    };
    for (const Case& c : cases) {
        std::vector<StationData> line;
        for (size_t i = 0; i < c.positions.size(); ++i)
            line.push_back(station(c.positions[i], "S" + std::to_string(i), {0, 10.0 + i}, {100.0 + i, 7}));
        const fs::path folder = dir / ("case" + std::to_string(&c - cases));
        fs::create_directories(folder);
        std::string error;
        ASSERT_TRUE(WritePseudoBoreholes((folder / "pb.crt").string(), line, error)) << error;
        std::vector<std::string> listLines;
        ASSERT_TRUE(ReadTextFileLines((folder / "pb.crt").string(), listLines));
        ASSERT_EQ(listLines.size(), 3 * c.names.size());
        arcar list;
        ASSERT_TRUE(ReadBoreholeFile((folder / "pb.crt").string(), list, {}));
        ASSERT_EQ(list.size(), c.names.size());
        for (size_t k = 0; k < c.names.size(); ++k) {
            EXPECT_EQ(listLines[3 * k], c.names[k]) << k;
            EXPECT_TRUE(fs::exists(folder / c.names[k])) << c.names[k];
            // Positions are ascending in every case, so the k-th borehole is station k.
            EXPECT_EQ(list[k].title, "S" + std::to_string(k));
            ASSERT_EQ(list[k].curve.size(), 4u) << k;
            EXPECT_DOUBLE_EQ(list[k].curve[0].im, std::log(100.0 + k)) << k;
            EXPECT_EQ(list[k].curve[1].re, 10.0 + k) << k;
        }
    }
}

TEST_F(PseudoBoreholes, UnwritableFolderIsReported) {
    std::string error;
    EXPECT_FALSE(WritePseudoBoreholes((dir / "no" / "such" / "x.crt").string(), {station(1, "a", {0}, {1})}, error));
    EXPECT_NE(error.find("Cannot write"), std::string::npos);
}

TEST_F(PseudoBoreholes, AListThatCannotBeWrittenLeavesTheLayerFilesAsTheyWere) {
    // An earlier list's layer file stays as that list named it when the new list cannot be
    // written (its name taken by a folder).
    ASSERT_TRUE(WriteFileAtomic((dir / "1.txt").string(), "earlier layers"));
    fs::create_directory(dir / "x.crt");
    std::string error;
    EXPECT_FALSE(WritePseudoBoreholes((dir / "x.crt").string(), {station(1, "a", {0, 5}, {10, 20})}, error));
    EXPECT_NE(error.find((dir / "x.crt").string()), std::string::npos) << error;
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes((dir / "1.txt").string(), bytes));
    EXPECT_EQ(bytes, "earlier layers");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().rfind(".1.txt.", 0), std::string::npos) << e.path();  // no temporary left
}

}  // namespace
}  // namespace quor
