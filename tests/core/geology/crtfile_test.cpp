#include "core/geology/crtfile.h"
#include "core/files/textfile.h"
#include "core/geology/boreholeedit.h"
#include "core/geology/boreholelist.h"
#include "core/geology/boreholesection.h"
#include "core/geology/logcurves.h"
#include "test_support.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

constexpr double M = 123456789.0;

std::vector<double> valuesOf(const std::string& bytes) {
    std::vector<double> v(bytes.size() / 8);
    std::memcpy(v.data(), bytes.data(), v.size() * 8);  // the test machines are little-endian
    return v;
}

std::string bytesOf(const std::vector<double>& values) {
    std::string s(values.size() * 8, '\0');
    std::memcpy(s.data(), values.data(), s.size());
    return s;
}

void append(std::vector<double>& v, std::initializer_list<double> values) { v.insert(v.end(), values); }

std::vector<double> header(double mark, double count) {
    std::vector<double> v{153.0};
    v.insert(v.end(), 100, M);
    append(v, {mark, count});
    return v;
}

carotagedata bh1() {
    carotagedata b;
    b.title = "BH1";
    b.x = 100;
    b.widthPercent = 1;
    b.kind = 2;
    b.thicknesses = {5};
    b.depths = {5};
    b.colors = {255};
    b.patterns = {3};
    b.captions = {"sand"};
    b.lineIndex = -1;
    return b;
}

class CrtFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratchDir("crtfile");
        fs::create_directories(dir);
        savedPath = boreholeFilePath;
        boreholeFilePath = "before.crt";
    }
    void TearDown() override {
        boreholeFilePath = savedPath;
        fs::remove_all(dir);
    }
    std::string put(const std::string& name, const std::string& bytes) {
        const std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path dir;
    std::string savedPath;
};

TEST_F(CrtFile, EmptyListIsTheHeaderOnly) {
    arcar none;
    const std::string bytes = CrtFileBytes(none, false);
    EXPECT_EQ(bytes.size(), 824u);
    EXPECT_EQ(valuesOf(bytes), header(1.0, 0));
    EXPECT_EQ(valuesOf(CrtFileBytes(none, true)), header(1000.0, 0));

    arcar list{bh1()};
    ASSERT_EQ(ReadCrtFile(put("empty.crt", bytes), list, {}), CrtReadResult::Read);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(boreholeFilePath, (dir / "empty.crt").string());
}

TEST_F(CrtFile, OneBoreholeByteExact) {
    std::vector<double> want = header(1.0, 1);
    append(want, {3, 'B', 'H', '1', 100, 1, 2, 0, 0, 0});  // title, x, width, kind, norm, index, log
    append(want, {0, 0, 0});                               // fileName, columnLeft, columnRight
    append(want, {0, 1, 255, 1, 3, 1, 4, 's', 'a', 'n', 'd'});  // curve, colors, patterns, captions
    append(want, {0, 0, 0, 0});                           // valueRange, color, median
    append(want, {1, 5, 1, 5});                           // thicknesses, depths
    append(want, {0, 0, 0, 0, 0, -1, 0, 0});              // extra .. hasMapXY
    want.insert(want.end(), 93, M);
    append(want, {0, 0});  // angle, the empty array

    arcar list{bh1()};
    const std::string path = (dir / "one.crt").string();
    ASSERT_TRUE(WriteCrtFile(path, list, false));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    const std::vector<double> got = valuesOf(bytes);
    ASSERT_EQ(got.size(), 238u);
    EXPECT_EQ(got, want);
    EXPECT_EQ((std::vector<double>(got.begin() + 103, got.begin() + 107)), (std::vector<double>{3, 66, 72, 49}));
    EXPECT_EQ(got[140], -1.0);
    EXPECT_EQ(bytes.size() % 8, 0u);
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(CrtFile, EmptyTitleBecomesThePositionAndFieldsReadBack) {
    carotagedata b = bh1();
    b.title = "";
    b.x = 125.5;
    b.fileName = "\xCF\xEA.txt";  // bytes of another code page are kept as they are
    b.captions = {"\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBE\xD0\xBA"};
    b.curve = {{0, 10}, {5, 10}};
    b.colors = {255, 255};
    b.patterns = {3, 3};
    b.captions.push_back(b.captions[0]);
    b.mapX = 7.5;
    b.mapY = -2.25;
    b.hasMapXY = true;
    b.angle = 12.5;
    b.elevation = 311;
    b.topOffset = 0.5;
    b.crtValue = 42;
    b.stationIndex = 9;
    arcar list{b};
    const std::string path = (dir / "t.crt").string();
    ASSERT_TRUE(WriteCrtFile(path, list, false));
    EXPECT_EQ(list[0].title, "125.5");

    arcar back;
    ASSERT_EQ(ReadCrtFile(path, back, {.mtVariant = false, .editorVisible = true}), CrtReadResult::Read);
    ASSERT_EQ(back.size(), 1u);
    const carotagedata& r = back[0];
    EXPECT_EQ(r.title, "125.5");
    EXPECT_EQ(r.fileName, b.fileName);
    EXPECT_EQ(r.captions, b.captions);
    EXPECT_EQ(r.curve, b.curve);
    EXPECT_EQ(r.colors, b.colors);
    EXPECT_EQ(r.patterns, b.patterns);
    EXPECT_EQ(r.depths, b.depths);
    EXPECT_EQ(r.thicknesses, b.thicknesses);
    EXPECT_EQ(r.x, 125.5);
    EXPECT_EQ(r.mapX, 7.5);
    EXPECT_EQ(r.mapY, -2.25);
    EXPECT_TRUE(r.hasMapXY);
    EXPECT_EQ(r.angle, 12.5);
    EXPECT_EQ(r.elevation, 311);
    EXPECT_EQ(r.topOffset, 0.5);
    EXPECT_EQ(r.crtValue, 42);
    EXPECT_EQ(r.stationIndex, 9);
    EXPECT_EQ(r.lineIndex, -1);
    EXPECT_EQ(r.kind, 2);
}

TEST_F(CrtFile, UnitsMarkScalesByVariant) {
    struct Case {
        double mark;
        bool readerMt;
        double scale;
    };
    const Case cases[] = {
        {1000.0, false, 1000.0}, {1.0, false, 1.0}, {M, false, 1.0},
        {1.0, true, 0.001},      {1000.0, true, 1.0}, {M, true, 1.0},
    };
    for (const Case& c : cases) {
        carotagedata b = bh1();
        b.kind = 0;  // a log curve keeps its points as they are
        b.x = 100;
        b.depths = {4, 10};
        b.thicknesses = {4, 6};
        b.curve = {{2, 50}, {8, 60}};
        arcar list{b};
        std::vector<double> v = valuesOf(CrtFileBytes(list, false));
        v[101] = c.mark;
        arcar back;
        ASSERT_EQ(ReadCrtFile(put("u.crt", bytesOf(v)), back, {.mtVariant = c.readerMt}), CrtReadResult::Read);
        SCOPED_TRACE(testing::Message() << c.mark << " mt=" << c.readerMt);
        EXPECT_DOUBLE_EQ(back[0].x, 100 * c.scale);
        EXPECT_DOUBLE_EQ(back[0].depths[1], 10 * c.scale);
        EXPECT_DOUBLE_EQ(back[0].thicknesses[1], 6 * c.scale);
        EXPECT_DOUBLE_EQ(back[0].curve[1].re, 8 * c.scale);
        EXPECT_EQ(back[0].curve[1].im, 60);
    }
}

TEST_F(CrtFile, ColumnsTurnSteppedWhileTheEditorIsHidden) {
    carotagedata layered = bh1();
    layered.depths = {2, 5, 9};
    layered.thicknesses = {2, 3, 4};
    layered.colors = {1, 2, 3};
    layered.patterns = {4, 5, 6};
    layered.captions = {"a", "b", "c"};
    carotagedata stepped = layered;
    stepped.curve = {{0, 1}, {2, 1}, {2, 2}, {5, 2}, {5, 3}, {9, 3}};
    stepped.colors = {1, 1, 2, 2, 3, 3};
    stepped.patterns = {4, 4, 5, 5, 6, 6};
    stepped.captions = {"a", "a", "b", "b", "c", "c"};
    carotagedata odd = layered;
    odd.curve = {{0, 1}, {1, 1}, {2, 2}, {3, 2}};  // neither empty nor two points per layer
    arcar list{layered, stepped, odd};
    const std::string path = (dir / "s.crt").string();
    ASSERT_TRUE(WriteCrtFile(path, list, false));

    arcar hidden;
    ASSERT_EQ(ReadCrtFile(path, hidden, {}), CrtReadResult::Read);
    ASSERT_EQ(hidden[0].curve.size(), 6u);
    const double depths[] = {0, 2, 2, 5, 5, 9};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(hidden[0].curve[i].re, depths[i]);
    EXPECT_EQ(hidden[0].colors, stepped.colors);
    EXPECT_EQ(hidden[0].patterns, stepped.patterns);
    EXPECT_EQ(hidden[0].captions, stepped.captions);
    // A list already stepped is kept, not spread a second time.
    EXPECT_EQ(hidden[1].curve, stepped.curve);
    EXPECT_EQ(hidden[1].colors, stepped.colors);
    EXPECT_EQ(hidden[1].captions, stepped.captions);
    EXPECT_EQ(hidden[2].curve, odd.curve);
    EXPECT_EQ(hidden[2].colors, odd.colors);

    arcar shown;
    ASSERT_EQ(ReadCrtFile(path, shown, {.editorVisible = true}), CrtReadResult::Read);
    EXPECT_TRUE(shown[0].curve.empty());
    EXPECT_EQ(shown[0].colors, layered.colors);
}

// A column whose file leaves a depth out (the marker or NaN): the layers it bounds have no known
// extent. The section draws the known ones only, the editor's thicknesses never subtract the
// missing value, and a save writes the missing depth back as it was read.
TEST_F(CrtFile, AColumnWithAMissingDepthKeepsItMissingEverywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double missing : {M, nan}) {
        SCOPED_TRACE(missing);
        carotagedata b = bh1();
        b.depths = {5, missing, 22};
        b.thicknesses = {5, 7, 10};
        b.colors = {10, 20, 30};
        b.patterns = {1, 2, 3};
        b.captions = {"soil", "sand", "clay"};
        arcar list{b};
        const std::string path = (dir / "gap.crt").string();
        ASSERT_TRUE(WriteCrtFile(path, list, false));

        // The model section's record (editor hidden), read by the variant that scales by 1000:
        // the missing depth is not scaled into a depth.
        arcar project;
        ASSERT_EQ(ReadCrtFile(path, project, {.mtVariant = true}), CrtReadResult::Read);
        ASSERT_EQ(project[0].curve.size(), 6u);
        EXPECT_TRUE(IsMissing(project[0].depths[1]));
        EXPECT_TRUE(IsMissing(project[0].curve[3].re));
        EXPECT_DOUBLE_EQ(project[0].curve[5].re, 0.022);
        // Only the soil (0 to 5 m, here 0.005 km) is drawn; no layer fills the unknown rest.
        EXPECT_TRUE(BoreholeColumnRow(project[0], 0.003).inside);
        EXPECT_EQ(BoreholeColumnRow(project[0], 0.003).color, 10);
        for (const double z : {0.01, 0.02, 1000.0, 123456.0}) EXPECT_FALSE(BoreholeColumnRow(project[0], z).inside) << z;
        double top = 0, bottom = 0;
        ASSERT_TRUE(BoreholeKnownSpan(project[0], top, bottom));
        EXPECT_EQ(top, 0.0);
        EXPECT_DOUBLE_EQ(bottom, 0.022);

        // The editor's record: the thicknesses of the layers with an unknown end are unknown.
        arcar edited;
        ASSERT_EQ(ReadCrtFile(path, edited, {.editorVisible = true}), CrtReadResult::Read);
        NormalizeLayerLists(edited[0]);
        ASSERT_EQ(edited[0].thicknesses.size(), 3u);
        EXPECT_EQ(edited[0].thicknesses[0], 5.0);
        EXPECT_EQ(edited[0].thicknesses[1], M);
        EXPECT_EQ(edited[0].thicknesses[2], M);
        EXPECT_EQ(edited[0].depths[2], 22.0);

        // Saved and read again, the depths are what the file held.
        ASSERT_TRUE(WriteCrtFile(path, edited, false));
        arcar again;
        ASSERT_EQ(ReadCrtFile(path, again, {.editorVisible = true}), CrtReadResult::Read);
        EXPECT_EQ(again[0].depths[0], 5.0);
        EXPECT_TRUE(IsMissing(again[0].depths[1]));
        EXPECT_EQ(again[0].depths[2], 22.0);
    }
}

TEST_F(CrtFile, RangesMediansAndTheShiftPerDataIndex) {
    auto logCurve = [](int index, int mode, std::vector<double> values) {
        carotagedata b;
        b.dataIndex = index;
        b.normMode = mode;
        for (size_t i = 0; i < values.size(); ++i) b.curve.push_back({static_cast<double>(i), values[i]});
        return b;
    };
    arcar list{logCurve(0, 1, {10, 10, 10}), logCurve(0, 2, {20, 20, 20}), logCurve(0, 0, {30, 30}),
               logCurve(1, 1, {8, 20, 8}), logCurve(2, 2, {})};
    list.back().angle = 5;  // a stored angle of 123456789 keeps the record's own
    carotagedata lg = logCurve(3, 0, {1, std::exp(2.0), -4});
    lg.logScale = true;
    list.push_back(lg);
    std::vector<double> v = valuesOf(CrtFileBytes(list, false));
    const std::string path = put("n.crt", bytesOf(v));
    // Patch the angle of record 4 to the marker: it is the second-last value of that block.
    arcar firstFive(list.begin(), list.begin() + 5);
    const size_t end4 = valuesOf(CrtFileBytes(firstFive, false)).size();
    v[end4 - 2] = M;
    put("n.crt", bytesOf(v));

    arcar back(5);
    back[4].angle = 33;
    ASSERT_EQ(ReadCrtFile(path, back, {}), CrtReadResult::Read);
    ASSERT_EQ(back.size(), 6u);
    // Data index 0: medians 10, 20, 30 -> mean 20; modes 1 and 2 shift, mode 0 does not.
    EXPECT_EQ(back[0].median, 10);
    EXPECT_EQ(back[0].normCurve[0].im, 20);
    EXPECT_EQ(back[0].curve[0].im, 10);  // the curve stays as read
    EXPECT_EQ(back[0].valueRange, (std::array<double, 2>{20, 20}));
    EXPECT_EQ(back[1].normCurve[2].im, 20);
    EXPECT_EQ(back[2].normCurve[0].im, 30);
    EXPECT_EQ(back[2].valueRange, (std::array<double, 2>{30, 30}));
    // A lone record of its data index has no shift.
    EXPECT_EQ(back[3].median, 8);
    EXPECT_EQ(back[3].normCurve, back[3].curve);
    EXPECT_EQ(back[3].valueRange, (std::array<double, 2>{8, 20}));
    // No values: the empty range, no shift; the marker angle kept the record's angle.
    EXPECT_EQ(back[4].valueRange, (std::array<double, 2>{1e19, -1e19}));
    EXPECT_TRUE(back[4].normCurve.empty());
    EXPECT_EQ(back[4].angle, 33);
    EXPECT_EQ(back[5].angle, 0);
    // Logarithmic: the range of the logarithms of the positive values.
    EXPECT_DOUBLE_EQ(back[5].valueRange[0], 0.0);
    EXPECT_DOUBLE_EQ(back[5].valueRange[1], 2.0);
}

TEST_F(CrtFile, ACurveWithMissingValuesGetsTheListReadersRange) {
    // The same log curve from a borehole list (its layer file) and from a ".crt" file: one range,
    // the missing values left out, and the same empty range when no value is left.
    struct Case {
        const char* name;
        std::vector<double> values;  // whole numbers, at depths 0, 5, 10, ...
        bool logScale;
        int normMode;
        std::array<double, 2> range;
    };
    const Case cases[] = {
        {"linear", {10, M, 40, 20}, false, 0, {10, 40}},
        {"linear, normed alone", {M, 10, 40}, false, 1, {10, 40}},
        {"logarithmic", {10, M, 40}, true, 0, {std::log(10.0), std::log(40.0)}},
        {"only missing values", {M, M}, false, 0, {1e19, -1e19}},
        {"no values", {}, false, 0, {1e19, -1e19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string layers;
        carotagedata b;
        b.kind = 0;
        b.x = 150;
        b.widthPercent = 2;
        b.normMode = c.normMode;
        b.dataIndex = 1;
        b.logScale = c.logScale;
        for (size_t i = 0; i < c.values.size(); ++i) {
            layers += std::to_string(5 * i) + " " + std::to_string(static_cast<long long>(c.values[i])) + "\r\n";
            b.curve.push_back({5.0 * static_cast<double>(i), c.values[i]});
        }
        ASSERT_TRUE(WriteFileAtomic((dir / "log.txt").string(), layers));
        const std::string listPath = (dir / "list.txt").string();
        ASSERT_TRUE(WriteFileAtomic(listPath, std::string("log.txt\r\nlog\r\n150 2 0 ") + std::to_string(c.normMode) +
                                                  " 1 0 " + (c.logScale ? "1" : "0") + "\r\n"));
        arcar listed;
        ASSERT_TRUE(ReadBoreholeList(listPath, listed));
        ASSERT_EQ(listed.size(), 1u);
        ASSERT_EQ(listed[0].curve, b.curve);
        PrepareBoreholeListRecords(listed);

        arcar written{b};
        const std::string crtPath = (dir / "log.crt").string();
        ASSERT_TRUE(WriteCrtFile(crtPath, written, false));
        arcar read;
        ASSERT_EQ(ReadCrtFile(crtPath, read, {}), CrtReadResult::Read);
        ASSERT_EQ(read.size(), 1u);

        for (const arcar* list : {&listed, &read}) {
            EXPECT_DOUBLE_EQ((*list)[0].valueRange[0], c.range[0]);
            EXPECT_DOUBLE_EQ((*list)[0].valueRange[1], c.range[1]);
            // A missing value is no point of the drawn curve.
            for (const complex& p : (*list)[0].normCurve) EXPECT_FALSE(p.im == M) << p.re;
        }
    }
}

// A pseudo borehole (a log-scaled column) whose second layer has no value, from every way it
// arrives: a list typed by hand, the export of 1D models (a model value missing as the marker or
// as NaN) and a ".crt" file (the marker or NaN). The layer stays missing as read, in the values
// the section draws, and after the list is saved as a ".crt" and read back.
TEST_F(CrtFile, ALogScaledColumnKeepsAMissingValueMissing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double lg = std::log(100.0);
    auto column = [&](double missing) {
        carotagedata b;
        b.kind = 3;
        b.logScale = true;
        b.x = 150;
        b.widthPercent = 1;
        b.curve = {{0, lg}, {5, lg}, {5, missing}, {6, missing}};
        b.colors = b.patterns = {0, 0, 0, 0};
        b.captions = {"", "", "", ""};
        return b;
    };
    auto station = [](double missing) {
        StationData s;
        s.linePos = 150;
        s.name = "S1";
        s.depth = {0, 5};
        s.params[0] = {100, missing};
        s.hasParamKind[0] = true;
        return s;
    };
    struct Case {
        const char* name;
        std::function<bool(arcar&)> read;  // the list as its reader gives it
        bool fromList;                     // read by the borehole list reader
    };
    const Case cases[] = {
        {"typed list", [&](arcar& list) {
             const std::string listPath = (dir / "typed.crt").string();
             return WriteFileAtomic((dir / "s1.txt").string(), "0 100\r\n5 100\r\n5 123456789\r\n6 123456789\r\n") &&
                    WriteFileAtomic(listPath, "s1.txt\r\nS1\r\n150 1 3 0 0 0 1\r\n") && ReadBoreholeFile(listPath, list, {});
         }, true},
        {"export, marker", [&](arcar& list) {
             std::string error;
             return WritePseudoBoreholes((dir / "marker.crt").string(), {station(M)}, error) &&
                    ReadBoreholeFile((dir / "marker.crt").string(), list, {});
         }, true},
        {"export, NaN", [&](arcar& list) {
             std::string error;
             return WritePseudoBoreholes((dir / "nan.crt").string(), {station(nan)}, error) &&
                    ReadBoreholeFile((dir / "nan.crt").string(), list, {});
         }, true},
        {"crt, marker", [&](arcar& list) {
             arcar written{column(M)};
             return WriteCrtFile((dir / "m.crt").string(), written, false) && ReadBoreholeFile((dir / "m.crt").string(), list, {});
         }, false},
        {"crt, NaN", [&](arcar& list) {
             arcar written{column(nan)};
             return WriteCrtFile((dir / "n.crt").string(), written, false) && ReadBoreholeFile((dir / "n.crt").string(), list, {});
         }, false},
    };
    auto expectMissing = [&](const arcar& list, const char* stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(list.size(), 1u);
        const carotagedata& b = list[0];
        ASSERT_EQ(b.curve.size(), 4u);
        EXPECT_DOUBLE_EQ(b.curve[0].im, lg);
        EXPECT_DOUBLE_EQ(b.curve[1].im, lg);
        EXPECT_EQ(b.curve[2].re, 5);
        EXPECT_EQ(b.curve[3].re, 6);
        for (size_t i : {2u, 3u}) {
            EXPECT_TRUE(IsMissing(b.curve[i].im)) << b.curve[i].im;
            EXPECT_TRUE(IsMissing(BoreholeDrawValues(b)[i].im)) << BoreholeDrawValues(b)[i].im;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arcar list;
        ASSERT_TRUE(c.read(list));
        // What the model section does with a list it read.
        if (c.fromList) PrepareBoreholeListRecords(list);
        expectMissing(list, "as read");
        if (c.fromList) {
            EXPECT_DOUBLE_EQ(list[0].valueRange[1], lg);  // the missing layer is no value of the range
        }
        const std::string saved = (dir / "saved.crt").string();
        ASSERT_TRUE(WriteCrtFile(saved, list, false));
        arcar back;
        ASSERT_EQ(ReadCrtFile(saved, back, {}), CrtReadResult::Read);
        expectMissing(back, "saved and read back");
    }
}

TEST_F(CrtFile, ALogScaledCurveIsDrawnWhereTheEditorDrawsIt) {
    // A log curve imported "To logarithm" at x 150, as the editor hands it over: its own values
    // in the curve, their logarithms in the normed curve and the range.
    carotagedata lg;
    lg.kind = 0;
    lg.title = "lg";
    lg.x = 150;
    lg.widthPercent = 2;
    lg.logScale = true;
    lg.curve = {{0, 10}, {5, 100}, {10, 1000}, {15, -1}};  // the last value has no logarithm
    struct Case {
        const char* name;
        int normMode;
    };
    for (const Case c : {Case{"common limits", 0}, Case{"med", 2}}) {
        SCOPED_TRACE(c.name);
        lg.normMode = c.normMode;
        arcar editor{lg};
        NormalizeCurves(editor);
        const std::string path = (dir / "lg.crt").string();
        ASSERT_TRUE(WriteCrtFile(path, editor, false));

        arcar read;
        ASSERT_EQ(ReadCrtFile(path, read, {}), CrtReadResult::Read);
        ASSERT_EQ(read.size(), 1u);
        // A project keeps no normed curve: reopened, the section makes it from the curve.
        arcar reopened = read;
        reopened[0].normCurve.clear();
        CompleteNormCurves(reopened);

        // As the section draws a list: normed curves completed first.
        const auto drawn = [](arcar& list) {
            CompleteNormCurves(list);
            SetBoreholeColumnEdges(list[0], 0, 1000);
            const std::array<double, 2> range = BoreholeDrawRange(list, 0, 0, 0, 1000);
            arofcomplexM points;
            for (const complex& p : LogCurvePoints(list[0], range[0], range[1], 0))
                if (std::isfinite(p.re)) points.push_back(p);
            return points;
        };
        const arofcomplexM fromEditor = drawn(editor);
        ASSERT_EQ(fromEditor.size(), 3u);
        // lo on the left edge, hi on the right: inside the column 130..170.
        EXPECT_DOUBLE_EQ(fromEditor.front().re, 130);
        EXPECT_DOUBLE_EQ(fromEditor[1].re, 150);
        EXPECT_DOUBLE_EQ(fromEditor.back().re, 170);
        for (arcar* list : {&read, &reopened}) {
            const arofcomplexM points = drawn(*list);
            ASSERT_EQ(points.size(), fromEditor.size());
            for (size_t i = 0; i < points.size(); ++i) {
                EXPECT_NEAR(points[i].re, fromEditor[i].re, 1e-9) << i;
                EXPECT_EQ(points[i].im, fromEditor[i].im) << i;
            }
        }
        // The curve itself stays as imported.
        EXPECT_EQ(read[0].curve, lg.curve);
    }
}

TEST_F(CrtFile, NotACrtFileGoesToTheListReader) {
    arcar list{bh1()};
    EXPECT_EQ(ReadCrtFile((dir / "missing.crt").string(), list, {}), CrtReadResult::NotCrt);
    EXPECT_EQ(ReadCrtFile(put("text.crt", "path.txt\r\nBH\r\n1 2 3 0 0 0\r\n"), list, {}), CrtReadResult::NotCrt);
    EXPECT_EQ(ReadCrtFile(put("short.crt", "abc"), list, {}), CrtReadResult::NotCrt);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, "BH1");
    EXPECT_EQ(boreholeFilePath, "before.crt");
}

TEST_F(CrtFile, TruncatedOrImplausibleFilesFailAndChangeNothing) {
    carotagedata b = bh1();
    b.curve = {{0, 1}, {5, 2}};
    b.colors = {255, 255};
    b.captions = {"sand", "sand"};
    arcar two{b, bh1()};
    const std::string full = CrtFileBytes(two, false);
    const std::vector<double> v = valuesOf(full);

    const arcar before{bh1()};
    auto expectUnchanged = [&](const arcar& list) {
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].title, "BH1");
        EXPECT_EQ(list[0].colors, (arofintM{255}));
        EXPECT_EQ(boreholeFilePath, "before.crt");
    };
    for (size_t cut = 8; cut < full.size(); ++cut) {
        arcar list = before;
        ASSERT_EQ(ReadCrtFile(put("cut.crt", full.substr(0, cut)), list, {}), CrtReadResult::Failed) << cut;
        expectUnchanged(list);
    }

    // Count, length and code positions of the first block (value numbers).
    const size_t count = 102, title = 103, firstChar = 104, curve = 103 + 13, captions = 103 + 23;
    ASSERT_EQ(v[curve], 2.0);
    ASSERT_EQ(v[captions], 2.0);
    struct Case {
        size_t at;
        double value;
    };
    const Case cases[] = {
        {count, 1e300},  {count, -1},         {count, NAN},         {count, 3},  {count, 1e6},
        {title, 1e18},   {title, -5},         {title, INFINITY},    {firstChar, 300},
        {firstChar, -1}, {curve, 4e9},        {curve, 1e3},         {curve, -2}, {captions, 1e12},
        {103 + 6, 1e20},  // the kind, an integer far out of range
    };
    for (const Case& c : cases) {
        std::vector<double> bad = v;
        bad[c.at] = c.value;
        arcar list = before;
        EXPECT_EQ(ReadCrtFile(put("bad.crt", bytesOf(bad)), list, {}), CrtReadResult::Failed) << c.at << " " << c.value;
        expectUnchanged(list);
    }
}

}  // namespace
}  // namespace quor
