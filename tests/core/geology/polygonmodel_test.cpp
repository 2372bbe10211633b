#include "core/geology/polygonmodel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/textfile.h"
#include "core/geology/polygonblock.h"
#include "core/geology/polygontopology.h"
#include "core/settings/headless_host.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Answers the questions as told and records what the model asked and released.
struct RecordingClient : PolygonModelClient {
    bool answer = false;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<void*> released;
    bool askYesNo(const std::string& q) override {
        questions.push_back(q);
        return answer;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void releaseLineSeries(line& l) override { released.push_back(l.series.get()); }
    std::string lineSeriesLook(const line& l) override { return "look of " + l.name; }
};

std::string fileBytes(const fs::path& p) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(p.string(), bytes)) << p;
    return bytes;
}

void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class PolygonModelFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratchDir("polygonmodel");
        fs::create_directories(dir);
        ResetDefaultBodyValues();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

PolygonModel emptyModel() {
    PolygonModel m;
    m.setProgramFileName("QuorIP1D");
    m.NewModel({}, false, 0, 1000, 0, 100);
    return m;
}

// The box 0..1000 x 0..100 under the relief -200/50, 400/20, 1400/50 (as depths 0, 30, 0; the
// box corners at depths 10 and 12, relief node 4 at (400, 30)); body B of polygon 0 rests on the
// relief between the top-left corner and the relief node and reaches the left side at depth 60;
// body A is a triangle of its own; two free lines.
const arofcomplexM Elevations{{-200, 50}, {400, 20}, {1400, 50}};

PolygonModel twoBodies() {
    PolygonModel m;
    m.setProgramFileName("QuorIP1D");
    m.NewModel(Elevations, true, 0, 1000, 0, 100);
    m.nodes.push_back({0, 60, false, 0, 1});    // 5: left side
    m.nodes.push_back({400, 60, true, 0, 0});   // 6: fixed
    m.nodes.push_back({100, 50, false, 0, 0});  // 7
    m.nodes.push_back({300, 50, false, 0, 0});  // 8
    m.nodes.push_back({200, 80, false, 0, 0});  // 9
    m.polygons[0][0].ring = {0, 5, 1, 2, 3, 4, 0, 4, 3, 2, 1};
    Polygon b = NewSubPolygon({0, 5, 6, 4});
    b.aaa[SlotShapeId] = int32_t{7};
    b.aaa[SlotLabelText] = std::string("red sand bed");
    b.aaa[SlotResistivity] = 2.5;
    b.aaa[SlotChargeability] = 0.05;
    m.polygons[0].push_back(b);
    Polygon a = NewSubPolygon({7, 9, 8});
    a.aaa[SlotShapeId] = int32_t{8};
    a.aaa[SlotLabelText] = std::string("");
    a.aaa[SlotDensity] = 2.65;
    a.aaa[SlotSusceptibility] = 123456789.0;
    m.polygons.push_back({a});
    RecomputeLinkClasses(0, m.polygons, m.nodes);
    RecomputeLinkClasses(1, m.polygons, m.nodes);
    m.headerValue1 = 3.5;
    m.headerValue2 = -2;
    line fault;
    fault.points = {{100, 20.5}, {250.3, 30}};
    fault.values = {1, 0.5, 123456789.0};
    fault.name = "fault F1";
    fault.style = "some style";
    m.lines.push_back(fault);
    line diagonal;
    diagonal.points = {{0, 0}, {1000, 100}};
    m.lines.push_back(diagonal);
    return m;
}

TEST_F(PolygonModelFile, EmptyModelGolden) {
    PolygonModel m = emptyModel();
    const fs::path file = dir / "empty.sec";
    ASSERT_TRUE(m.SavePolygonModel(file.string(), 0));
    EXPECT_EQ(fileBytes(file), fileBytes(test::dataPath("geology/polygon_empty_model.txt")));
}

TEST_F(PolygonModelFile, TwoBodiesGoldenAndRoundTrip) {
    PolygonModel m = twoBodies();
    const fs::path file = dir / "two.sec";
    ASSERT_TRUE(m.SavePolygonModel(file.string(), 0));
    EXPECT_EQ(fileBytes(file), fileBytes(test::dataPath("geology/polygon_two_bodies.txt")));

    PolygonModel loaded;
    loaded.setProgramFileName("QuorIP1D");
    loaded.NewModel(Elevations, true, 0, 1000, 0, 100);  // the chart's relief and box
    ASSERT_EQ(loaded.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    EXPECT_EQ(loaded.headerValue1, 3.5);
    EXPECT_EQ(loaded.headerValue2, -2);
    // Same bodies with the same values and node positions; the triangle's nodes are renumbered
    // in ring order.
    ASSERT_EQ(loaded.polygons.size(), 2u);
    ASSERT_EQ(loaded.polygons[0].size(), 2u);
    EXPECT_EQ(loaded.polygons[0][0].ring, m.polygons[0][0].ring);
    EXPECT_EQ(loaded.polygons[0][1].ring, m.polygons[0][1].ring);
    EXPECT_EQ(loaded.polygons[1][0].ring, (arofintM{7, 8, 9}));
    ASSERT_EQ(loaded.nodes.size(), 10u);
    const auto position = [](const node& n) { return std::pair(n.x, n.z); };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(loaded.nodes[i], m.nodes[i]) << i;
    EXPECT_EQ(position(loaded.nodes[7]), position(m.nodes[7]));
    EXPECT_EQ(position(loaded.nodes[8]), position(m.nodes[9]));
    EXPECT_EQ(position(loaded.nodes[9]), position(m.nodes[8]));
    for (int slot : {1, 2, 3, 4, 7, 8, 10, 12, 13}) {
        EXPECT_EQ(loaded.polygons[0][1].aaa[slot], m.polygons[0][1].aaa[slot]) << slot;
        if (slot != SlotLabelText) {
            EXPECT_EQ(loaded.polygons[1][0].aaa[slot], m.polygons[1][0].aaa[slot]) << slot;
        }
    }
    EXPECT_EQ(loaded.polygons[1][0].aaa[SlotLabelText], BodyValue(std::string(" ")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(loaded.polygons[1][0].aaa[SlotSusceptibility]));
    ASSERT_EQ(loaded.lines.size(), 2u);
    EXPECT_EQ(loaded.lines[0].points, m.lines[0].points);
    EXPECT_EQ(loaded.lines[0].values, m.lines[0].values);
    EXPECT_EQ(loaded.lines[0].name, "fault F1");
    EXPECT_EQ(loaded.lines[0].style, "some style");
    EXPECT_EQ(loaded.lines[1].points, m.lines[1].points);
    EXPECT_TRUE(loaded.lines[1].values.empty() && loaded.lines[1].name.empty());
    // The loaded model is the one snapshot.
    EXPECT_EQ(loaded.undoSlotCount(), 1);
    // ... and the working copy that an abandoned operation puts back.
    EXPECT_EQ(loaded.workNodes(), loaded.nodes);
    EXPECT_EQ(loaded.workPolygons(), loaded.polygons);

    const fs::path second = dir / "second.sec";
    const fs::path third = dir / "third.sec";
    ASSERT_TRUE(loaded.SavePolygonModel(second.string(), 0));
    PolygonModel again = loaded;
    ASSERT_EQ(again.LoadPolygonModel(second.string()), PolygonLoadResult::Loaded);
    ASSERT_TRUE(again.SavePolygonModel(third.string(), 0));
    EXPECT_EQ(fileBytes(second), fileBytes(third));
}

TEST_F(PolygonModelFile, KeptLinesOfTheFile) {
    const std::string five = "line 1\r\nline 2\r\nline \xe0\xe1 3\nline 4\r\nline 5";  // 8-bit bytes, mixed ends
    const std::string block = fileBytes(test::dataPath("geology/polygon_empty_model.txt"));
    struct Case {
        const char* what;
        int keep;
        std::string kept;
    };
    const Case cases[] = {
        {"three of five", 3, "line 1\r\nline 2\r\nline \xe0\xe1 3\n"},
        {"all five", -1, "line 1\r\nline 2\r\nline \xe0\xe1 3\nline 4\r\nline 5\r\n"},
        {"none", 0, ""},
        {"more than the file has", 7, "line 1\r\nline 2\r\nline \xe0\xe1 3\nline 4\r\nline 5\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "five.sec";
        writeBytes(file, five);
        PolygonModel m = emptyModel();
        ASSERT_TRUE(m.SavePolygonModel(file.string(), c.keep)) << c.what;
        EXPECT_EQ(fileBytes(file), c.kept + block) << c.what;
        // The block is found after the kept lines.
        PolygonModel back = emptyModel();
        EXPECT_EQ(back.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded) << c.what;
    }
    const fs::path fresh = dir / "new.sec";
    PolygonModel m = emptyModel();
    ASSERT_TRUE(m.SavePolygonModel(fresh.string(), 3));
    EXPECT_EQ(fileBytes(fresh), block);  // no file: no lines to keep
}

TEST_F(PolygonModelFile, ExistingFileThatCannotBeReadIsKept) {
    const fs::path folder = dir / "a folder";
    fs::create_directories(folder);
    PolygonModel m = emptyModel();
    EXPECT_FALSE(m.SavePolygonModel(folder.string(), 3));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(m.LoadPolygonModel(folder.string()), PolygonLoadResult::NoBlock);
    EXPECT_FALSE(m.SavePolygonModel((dir / "missing folder" / "x.sec").string(), 0));
}

TEST_F(PolygonModelFile, LabelTextInAFileWithEightBitLines) {
    // The picture lines before the block are in the older code page; the block's own UTF-8 text
    // still reads back.
    const fs::path file = dir / "mixed.sec";
    writeBytes(file, "\xcf\xf0\xee\xf4\xe8\xeb\xfc.bmp\r\n");
    PolygonModel m = twoBodies();
    ASSERT_TRUE(m.SavePolygonModel(file.string(), 1));
    PolygonModel back;
    back.NewModel(Elevations, true, 0, 1000, 0, 100);
    ASSERT_EQ(back.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    EXPECT_EQ(back.polygons[0][1].aaa[SlotLabelText], BodyValue(std::string("red sand bed")));
    // A block of the older program: byte 166 for the blank.
    const fs::path old = dir / "old.sec";
    std::string bytes = fileBytes(file);
    const std::string mark = "\xC2\xA6";
    for (size_t at; (at = bytes.find(mark)) != std::string::npos;) bytes.replace(at, mark.size(), "\xA6");
    writeBytes(old, bytes);
    ASSERT_EQ(back.LoadPolygonModel(old.string()), PolygonLoadResult::Loaded);
    EXPECT_EQ(back.polygons[0][1].aaa[SlotLabelText], BodyValue(std::string("red sand bed")));
}

TEST_F(PolygonModelFile, UnitsByProgramVariant) {
    struct Case {
        const char* what;
        const char* writer;
        const char* reader;
        const char* units;  // replaces the header's units word; nullptr: as written
        double scale;
    };
    const Case cases[] = {
        {"km read by the ordinary program", "QuorIP1D", "QuorIP1D", "units:km", 1000},
        {"km read by the mt variant", "QuorIP1D", "QuorMT1D", "units:km", 1},
        {"m read by the mt variant", "QuorIP1D", "QuorMT1D", "units:m", 0.001},
        {"m read by the ordinary program", "QuorIP1D", "QuorIP1D", "units:m", 1},
        {"the mt variant's own file", "QuorMT1D", "QuorMT1D", nullptr, 1},
        {"the mt variant's file read by the ordinary program", "QuorMT1D", "QuorIP1D", nullptr, 1000},
    };
    for (const Case& c : cases) {
        PolygonModel m;
        m.setProgramFileName(c.writer);
        m.NewModel({}, false, 0, 10, 0, 2);
        m.nodes.push_back({4, 1, false, 0, 0});
        m.nodes.push_back({6, 1, false, 0, 0});
        m.nodes.push_back({5, 1.5, false, 0, 0});
        m.polygons.push_back({NewSubPolygon({4, 6, 5})});
        line l;
        l.points = {{1, 1}};
        m.lines.push_back(l);
        const fs::path file = dir / "units.sec";
        ASSERT_TRUE(m.SavePolygonModel(file.string(), 0));
        if (c.units) {
            std::string bytes = fileBytes(file);
            const size_t at = bytes.find("units:");
            bytes.replace(at, bytes.find('\r') - at, c.units);
            writeBytes(file, bytes);
        }
        PolygonModel r;
        r.setProgramFileName(c.reader);
        RecordingClient client;
        client.answer = false;  // take the file's box
        r.setClient(&client);
        ASSERT_EQ(r.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded) << c.what;
        EXPECT_DOUBLE_EQ(r.boxX2, 10 * c.scale) << c.what;
        EXPECT_DOUBLE_EQ(r.boxZ2, 2 * c.scale) << c.what;
        ASSERT_EQ(r.nodes.size(), 7u) << c.what;
        EXPECT_DOUBLE_EQ(r.nodes[4].x, 4 * c.scale) << c.what;
        EXPECT_DOUBLE_EQ(r.nodes[5].z, 1.5 * c.scale) << c.what;  // renumbered in ring order
        EXPECT_EQ(r.lines[0].points[0].re, 1) << c.what;  // free lines as stored
    }
}

TEST_F(PolygonModelFile, KeepBoxQuestion) {
    PolygonModel m = twoBodies();
    m.boxX2 = 1200;  // saved with a wider box
    const fs::path file = dir / "box.sec";
    ASSERT_TRUE(m.SavePolygonModel(file.string(), 0));
    for (const bool keep : {true, false}) {
        PolygonModel r;
        RecordingClient client;
        client.answer = keep;
        r.setClient(&client);
        r.NewModel(Elevations, true, 0, 1000, 0, 100);
        ASSERT_EQ(r.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
        EXPECT_EQ(client.questions, std::vector<std::string>{"Do You want keep box size?"});
        EXPECT_EQ(r.boxX2, keep ? 1000 : 1200);
        EXPECT_EQ(r.nodes[2].x, r.boxX2);  // the box nodes sit on the box
        EXPECT_EQ(r.nodes[3].x, r.boxX2);
        EXPECT_TRUE(client.messages.empty());
    }
}

// A model with no model and no relief before it (a file opened first) takes the file's own
// box and relief without asking: the bodies come back as they were made over that relief.
TEST_F(PolygonModelFile, WithNothingHeldTheFilesBoxAndReliefAreTakenUnasked) {
    PolygonModel m = twoBodies();
    ASSERT_TRUE(m.SetBox(true, 0, 1200, 0, 150));
    const fs::path file = dir / "own.sec";
    ASSERT_TRUE(m.SavePolygonModel(file.string(), 0));
    // Loaded over the relief and box it was made with, the way the model section's editor does.
    PolygonModel made;
    made.setProgramFileName("QuorIP1D");
    RecordingClient madeClient;
    madeClient.answer = true;
    made.setClient(&madeClient);
    made.NewModel(Elevations, true, 0, 1200, 0, 150);
    ASSERT_EQ(made.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    const fs::path madeSaved = dir / "made.sec";
    ASSERT_TRUE(made.SavePolygonModel(madeSaved.string(), 0));
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        PolygonModel r;
        r.setProgramFileName("QuorIP1D");
        RecordingClient client;
        client.answer = answer;
        r.setClient(&client);
        ASSERT_EQ(r.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
        EXPECT_TRUE(client.questions.empty());
        EXPECT_EQ(r.boxX1, 0);
        EXPECT_EQ(r.boxX2, 1200);
        EXPECT_EQ(r.boxZ1, 0);
        EXPECT_EQ(r.boxZ2, 150);
        EXPECT_TRUE(r.hasRelief);
        EXPECT_EQ(r.relief, m.relief);
        EXPECT_EQ(r.nodes, made.nodes);
        ASSERT_EQ(r.polygons.size(), made.polygons.size());
        for (size_t g = 0; g < r.polygons.size(); ++g) {
            ASSERT_EQ(r.polygons[g].size(), made.polygons[g].size()) << g;
            for (size_t k = 0; k < r.polygons[g].size(); ++k)
                EXPECT_EQ(r.polygons[g][k].ring, made.polygons[g][k].ring) << g << " " << k;
        }
        const fs::path saved = dir / "again.sec";
        ASSERT_TRUE(r.SavePolygonModel(saved.string(), 0));
        EXPECT_EQ(fileBytes(saved), fileBytes(madeSaved));
    }
}

// A hand-made section whose relief lies 2.0 to 7.5 m down, a body resting on it between 200 and
// 350 m: opened with nothing held it keeps the relief and the body where they are written, and
// writes the same block back. Opened again over it, the question is asked and the relief held
// (as depths) stays, so the model is the same again.
TEST_F(PolygonModelFile, AReliefBelowTheDatumIsKeptAsWritten) {
    const std::string written = fileBytes(test::dataPath("sec/relief_below_datum.sec"));
    const fs::path file = dir / "relief.sec";
    writeBytes(file, written);
    PolygonModel r;
    r.setProgramFileName("QuorIP1D");
    RecordingClient client;
    client.answer = true;
    r.setClient(&client);
    ASSERT_EQ(r.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    EXPECT_TRUE(client.questions.empty());
    EXPECT_TRUE(r.hasRelief);
    EXPECT_TRUE(r.sourceReliefInDepths());
    EXPECT_EQ(r.relief, (arofcomplexM{{0, 2}, {200, 4.5}, {350, 6}, {500, 7.5}}));
    ASSERT_EQ(r.nodes.size(), 8u);
    EXPECT_EQ(r.nodes[0].z, 2);    // the top-left corner on the relief
    EXPECT_EQ(r.nodes[5].z, 4.5);  // the body's top nodes on it
    EXPECT_EQ(r.nodes[4].z, 6);
    EXPECT_EQ(r.nodes[7].z, 22);
    const fs::path saved = dir / "saved.sec";
    writeBytes(saved, written);
    ASSERT_TRUE(r.SavePolygonModel(saved.string(), 3));
    EXPECT_EQ(fileBytes(saved), written);

    const Tnodes first = r.nodes;
    ASSERT_EQ(r.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    EXPECT_EQ(client.questions, std::vector<std::string>{"Do You want keep box size?"});
    EXPECT_EQ(r.relief, (arofcomplexM{{0, 2}, {200, 4.5}, {350, 6}, {500, 7.5}}));
    EXPECT_EQ(r.nodes, first);
    // A model made anew over elevations holds those again: depths below their highest point.
    r.NewModel({{0, 10}, {500, 4.5}}, true, 0, 500, 0, 50);
    EXPECT_FALSE(r.sourceReliefInDepths());
    EXPECT_EQ(r.relief, (arofcomplexM{{0, 0}, {500, 5.5}}));
}

TEST_F(PolygonModelFile, WithoutAClientTheHostAsks) {
    PolygonModel m = twoBodies();
    m.boxX2 = 1200;
    const fs::path file = dir / "host.sec";
    ASSERT_TRUE(m.SavePolygonModel(file.string(), 0));
    HeadlessHost h;
    h.yesNoAnswers = {true};
    setHost(&h);
    PolygonModel r;
    r.NewModel(Elevations, true, 0, 1000, 0, 100);
    EXPECT_EQ(r.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    EXPECT_EQ(r.boxX2, 1000);  // Yes: the box is kept
    writeBytes(file, "QuorPolyModelDescription2.0 QuorIP1D units:m\r\n1 2\r\n");
    EXPECT_EQ(r.LoadPolygonModel(file.string()), PolygonLoadResult::Failed);
    setHost(nullptr);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"yesno: Do You want keep box size?", "message: Error in data file"}));
}

TEST_F(PolygonModelFile, SiblingBlockSavedWithRhoAndEtaOne) {
    const fs::path file = dir / "gm.sec";
    writeBytes(file,
               "QuorPolyModelDescription2.0 uorGM2D.exe units:m\r\n7 8\r\n0 1000 0 100\r\n0 0\r\n\r\n7\r\n"
               "0 0 0 0 1\r\n0 100 0 0 2\r\n1000 100 0 0 4\r\n1000 0 0 0 5\r\n"
               "100 50 0 0 0\r\n300 50 0 0 0\r\n200 80 0 0 0\r\n2\r\n1\r\n"
               "-1 * * * * * * * * * * * * * * * * * * * \r\n0 1 2 3 0 3 2 1 \r\n1\r\n"
               "5 b p g 0 * * t 3 * 0 0 2.67 15 * * * * * 0 \r\n4 6 5 \r\n0\r\nEndPolyModelDescription2.0\r\n");
    PolygonModel m = emptyModel();
    ASSERT_EQ(m.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    const aaa& v = m.polygons[1][0].aaa;
    EXPECT_EQ(v[SlotDensity], BodyValue(2.67));
    EXPECT_EQ(v[SlotSusceptibility], BodyValue(15.0));
    EXPECT_EQ(v[SlotResistivity], BodyValue(1.0));
    EXPECT_EQ(v[SlotChargeability], BodyValue(1.0));
    EXPECT_EQ(m.headerValue1, 1);
    EXPECT_EQ(m.headerValue2, 1);
    const fs::path out = dir / "gm_saved.sec";
    ASSERT_TRUE(m.SavePolygonModel(out.string(), 0));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFileLines(out.string(), lines));
    const auto body = std::find_if(lines.begin(), lines.end(), [](const std::string& s) { return s.rfind("5 b p g", 0) == 0; });
    ASSERT_NE(body, lines.end());
    EXPECT_EQ(*body, "5 b p g 0 * * t 3 * 2.670 15 1 1 * * * * * * ");
}

TEST_F(PolygonModelFile, DamagedBlockChangesNothingAndAsksNothing) {
    const std::string good = fileBytes(test::dataPath("geology/polygon_two_bodies.txt"));
    std::vector<std::string> goodLines = SplitTextLines(good);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated block", std::vector<std::string>(goodLines.begin(), goodLines.begin() + 20)});
    std::vector<std::string> fourteen = goodLines;
    fourteen[20] = "7 a b c 0 * * t 3 * 0 0 2.500 0.0500";
    cases.push_back({"value line of fourteen words", fourteen});
    std::vector<std::string> ring = goodLines;
    ring[21] = "0 5 6 10 ";
    cases.push_back({"ring index beyond the nodes", ring});
    // A box edge of 1e308 km is beyond the largest number in metres.
    cases.push_back({"box not finite in metres", SplitTextLines(fileBytes(test::dataPath("fuzz/km_box_overflow.sec")))});
    for (const Case& c : cases) {
        const fs::path file = dir / "bad.sec";
        std::string bytes;
        for (const std::string& l : c.lines) bytes += l + "\r\n";
        writeBytes(file, bytes);
        PolygonModel m = twoBodies();
        int series = 0;
        m.lines[0].series.reset(&series);
        RecordingClient client;
        m.setClient(&client);
        m.SaveWorkingCopy();
        const PolygonModel before = CopyModel(m);
        EXPECT_EQ(m.LoadPolygonModel(file.string()), PolygonLoadResult::Failed) << c.what;
        EXPECT_TRUE(client.questions.empty()) << c.what;
        EXPECT_EQ(client.messages, std::vector<std::string>{"Error in data file"}) << c.what;
        EXPECT_TRUE(client.released.empty()) << c.what;
        EXPECT_EQ(m.nodes, before.nodes) << c.what;
        EXPECT_EQ(m.polygons, before.polygons) << c.what;
        EXPECT_EQ(m.lines.size(), before.lines.size()) << c.what;
        EXPECT_EQ(m.lines[0].series.get(), &series) << c.what;
        EXPECT_EQ(m.headerValue1, 3.5) << c.what;
        EXPECT_EQ(m.undoStamps(), before.undoStamps()) << c.what;
        EXPECT_EQ(m.workNodes(), before.workNodes()) << c.what;
    }
    PolygonModel m = twoBodies();
    RecordingClient client;
    m.setClient(&client);
    const fs::path none = dir / "none.sec";
    writeBytes(none, "just a picture\r\n");
    EXPECT_EQ(m.LoadPolygonModel(none.string()), PolygonLoadResult::NoBlock);
    EXPECT_EQ(m.LoadPolygonModel((dir / "missing.sec").string()), PolygonLoadResult::NoBlock);
    EXPECT_TRUE(client.messages.empty() && client.questions.empty());
    EXPECT_EQ(m.nodes.size(), 10u);
}

TEST_F(PolygonModelFile, SaveTakesLineStylesFromTheirSeries) {
    PolygonModel m = twoBodies();
    RecordingClient client;
    m.setClient(&client);
    int series = 0;
    m.lines[0].series.reset(&series);  // the second line has no series and keeps its style
    const fs::path file = dir / "styles.sec";
    ASSERT_TRUE(m.SavePolygonModel(file.string(), 0));
    EXPECT_EQ(m.lines[0].style, "look of fault F1");
    EXPECT_EQ(m.lines[1].style, "");
    EXPECT_NE(fileBytes(file).find("\r\nlook of fault F1\r\n"), std::string::npos);
    // Loading releases the series of the lines it replaces.
    ASSERT_EQ(m.LoadPolygonModel(file.string()), PolygonLoadResult::Loaded);
    EXPECT_EQ(client.released, std::vector<void*>{&series});
    EXPECT_EQ(m.lines[0].series.get(), nullptr);
}

// ---- model state ----

TEST(PolygonModelState, NewModelAndReliefToDepth) {
    PolygonModel m;
    int series = 0;
    RecordingClient client;
    m.setClient(&client);
    m.lines.resize(1);
    m.lines[0].series.reset(&series);
    m.nodes = {{-5000, 5000, false, 0, 0}};  // a free node of an old model does not hold the new box
    m.NewModel(Elevations, true, 0, 1000, 5, 100);
    EXPECT_EQ(m.sourceRelief(), Elevations);
    EXPECT_EQ(m.relief, (arofcomplexM{{-200, 0}, {400, 30}, {1400, 0}}));
    EXPECT_TRUE(m.hasRelief && m.modelLoaded && m.lines.empty());
    EXPECT_EQ(client.released, std::vector<void*>{&series});
    EXPECT_EQ(m.boxX1, 0);
    EXPECT_EQ(m.boxX2, 1000);
    EXPECT_EQ(m.boxZ1, 5);
    EXPECT_EQ(m.boxZ2, 100);
    ASSERT_EQ(m.nodes.size(), 5u);
    EXPECT_EQ(m.nodes[4], (node{400, 30, false, 0, 6}));
    EXPECT_EQ(m.polygons[0][0].ring, (arofintM{0, 1, 2, 3, 4, 0, 4, 3, 2, 1}));
    EXPECT_EQ(m.undoSlotCount(), 1);

    struct Case {
        arofcomplexM given, depths;
    };
    const Case cases[] = {
        {{}, {}},
        {{{0, 7}}, {{0, 7}}},  // one point stays as given
        {{{0, 7}, {10, 9}}, {{0, 2}, {10, 0}}},
        {{{0, -3}, {5, -1}, {9, -2}}, {{0, 2}, {5, 0}, {9, 1}}},
    };
    for (const Case& c : cases) {
        m.ReliefToDepth(c.given);
        EXPECT_EQ(m.relief, c.depths);
    }
}

TEST(PolygonModelState, SetBoxGrowsFreelyButNotPastFreeNodes) {
    struct Case {
        const char* what;
        double x1, x2, z1, z2;
        double boxX1, boxX2, boxZ2;
        bool differs;
    };
    const Case cases[] = {
        {"same box", 0, 1000, 0, 100, 0, 1000, 100, false},
        {"grows", -100, 1200, 0, 150, -100, 1200, 150, true},
        {"right edge left of a free node", 0, 500, 0, 100, 0, 1000, 100, true},
        {"other edges still applied", 50, 500, 0, 90, 50, 1000, 90, true},
        {"bottom above a free node", 0, 1000, 0, 70, 0, 1000, 100, true},
        {"only the top differs", 0, 1000, 20, 100, 0, 1000, 100, true},
    };
    for (const Case& c : cases) {
        PolygonModel m = emptyModel();
        m.nodes.push_back({100, 50, false, 0, 0});
        m.nodes.push_back({900, 80, false, 0, 0});
        m.nodes.push_back({200, 70, false, 0, 0});
        m.polygons.push_back({NewSubPolygon({4, 5, 6})});
        EXPECT_EQ(m.SetBox(true, c.x1, c.x2, c.z1, c.z2), c.differs) << c.what;
        EXPECT_EQ(m.boxX1, c.boxX1) << c.what;
        EXPECT_EQ(m.boxX2, c.boxX2) << c.what;
        EXPECT_EQ(m.boxZ1, 0) << c.what;  // never changed here
        EXPECT_EQ(m.boxZ2, c.boxZ2) << c.what;
        EXPECT_EQ(m.nodes[1], (node{c.boxX1, c.boxZ2, false, 0, 2})) << c.what;
        EXPECT_EQ(m.nodes[2], (node{c.boxX2, c.boxZ2, false, 0, 4})) << c.what;
        EXPECT_EQ(m.nodes[3].x, c.boxX2) << c.what;
        EXPECT_EQ(m.nodes[4], (node{100, 50, false, 0, 0})) << c.what;
    }
}

TEST(PolygonModelState, SetBoxOverAReliefRebuildsTheBoxNodes) {
    PolygonModel m = twoBodies();
    // Wider: the corners move onto the relief at the new edges, the body keeps its nodes.
    EXPECT_TRUE(m.SetBox(false, -100, 1000, 0, 120));
    EXPECT_EQ(m.boxX1, -100);
    EXPECT_EQ(m.boxZ2, 120);
    EXPECT_EQ(m.nodes[0].x, -100);
    EXPECT_DOUBLE_EQ(m.nodes[0].z, 5);  // relief depth at -100
    EXPECT_EQ(m.nodes[1], (node{-100, 120, false, 0, 2}));
    EXPECT_EQ(m.nodes[5].x, -100);  // the body's side node follows the side
    EXPECT_EQ(m.nodes[6], (node{400, 60, true, 0, 0}));
    // Narrower, leaving out the relief node a body rests on: refused, nothing changes.
    const PolygonModel before = CopyModel(m);
    EXPECT_FALSE(m.SetBox(false, -100, 400, 0, 120));
    EXPECT_EQ(m.boxX2, 1000);
    EXPECT_EQ(m.nodes, before.nodes);
    EXPECT_EQ(m.polygons, before.polygons);
}

TEST(PolygonModelState, WorkingCopy) {
    PolygonModel m = twoBodies();
    m.SaveWorkingCopy();
    const Tnodes saved = m.nodes;
    const AllSpolygon savedPolygons = m.polygons;
    m.nodes[7].x = 150;
    m.polygons[1][0].ring.push_back(5);
    m.RestoreWorkingCopy();
    EXPECT_EQ(m.nodes, saved);
    EXPECT_EQ(m.polygons, savedPolygons);
    m.nodes.clear();  // nothing to put back into a model without nodes
    m.RestoreWorkingCopy();
    EXPECT_TRUE(m.nodes.empty());
}

// A model whose state is told apart by the x of node 4 (a free node) and the box's right edge.
PolygonModel countingModel() {
    PolygonModel m = emptyModel();
    m.nodes.push_back({0, 50, false, 0, 0});
    m.polygons.push_back({NewSubPolygon({4})});
    m.ClearUndoAndWorkingCopy();
    m.SaveUndoState();  // slot 0, stamp 0
    return m;
}

void edit(PolygonModel& m, double x) {
    m.nodes[4].x = x;
    m.boxX2 = 1000 + x;
    m.SaveUndoState();
}

TEST(PolygonModelUndo, UndoAfterAnEditRestoresTheStateBefore) {
    PolygonModel m = countingModel();  // the state as built, x 0
    int series = 0;
    RecordingClient client;
    m.setClient(&client);
    edit(m, 10);
    m.lines.resize(1);
    m.lines[0].series.reset(&series);
    m.lines[0].name = "drawn after the edit";
    EXPECT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, 0);
    EXPECT_EQ(m.boxX2, 1000);
    EXPECT_TRUE(m.lines.empty());
    EXPECT_EQ(client.released, std::vector<void*>{&series});
    EXPECT_FALSE(m.undoStepPending());
    // Again: back to the state as built; then, at the oldest snapshot, it stays.
    EXPECT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, 0);
    EXPECT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, 0);
}

// A new model and a step back leave the model shown as the working copy: an operation
// abandoned afterwards goes back to it, not to a state before.
TEST(PolygonModelState, TheWorkingCopyFollowsANewModelAndAnUndo) {
    PolygonModel built = twoBodies();
    built.SaveWorkingCopy();
    built.NewModel(Elevations, true, 0, 500, 0, 50);
    EXPECT_EQ(built.workNodes(), built.nodes);
    EXPECT_EQ(built.workPolygons(), built.polygons);

    PolygonModel m = countingModel();
    edit(m, 10);
    m.SaveWorkingCopy();
    ASSERT_TRUE(m.RestoreUndoState());
    ASSERT_EQ(m.nodes[4].x, 0);
    EXPECT_EQ(m.workNodes(), m.nodes);
    m.nodes[4].x = 55;  // an operation under way, then abandoned
    m.RestoreWorkingCopy();
    EXPECT_EQ(m.nodes[4].x, 0);
}

TEST(PolygonModelUndo, RestoresFreeLinesWithoutSeries) {
    PolygonModel m = countingModel();
    int series = 0;
    m.lines.resize(1);
    m.lines[0].name = "kept";
    m.lines[0].points = {{1, 2}};
    m.lines[0].series.reset(&series);
    m.SaveUndoState();
    edit(m, 10);
    ASSERT_TRUE(m.RestoreUndoState());
    ASSERT_EQ(m.lines.size(), 1u);
    EXPECT_EQ(m.lines[0].name, "kept");
    EXPECT_EQ(m.lines[0].points, (arofcomplexM{{1, 2}}));
    EXPECT_EQ(m.lines[0].series.get(), nullptr);  // the view makes a new series
}

TEST(PolygonModelUndo, OnlySlotRestoresItselfAgain) {
    PolygonModel m = countingModel();
    ASSERT_EQ(m.undoSlotCount(), 1);
    m.nodes[4].x = 77;  // a drag without a snapshot
    EXPECT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, 0);
    EXPECT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, 0);

    PolygonModel none;
    EXPECT_FALSE(none.RestoreUndoState());
    EXPECT_TRUE(none.nodes.empty());
}

TEST(PolygonModelUndo, TwentySixthSnapshotReplacesTheSmallestStamp) {
    PolygonModel m = countingModel();
    for (int i = 1; i < PolygonModel::undoCapacity; ++i) edit(m, i);
    ASSERT_EQ(m.undoSlotCount(), 25);
    edit(m, 25);
    EXPECT_EQ(m.undoSlotCount(), 25);
    EXPECT_EQ(m.undoStamps()[0], 25);
    EXPECT_EQ(m.undoNodes(0)[4].x, 25);
    EXPECT_EQ(m.undoBox(0).X2, 1025);
    edit(m, 26);
    EXPECT_EQ(m.undoStamps()[1], 26);
    // An undo empties the two newest slots and stores the restored state again as the newest:
    // in the slot with the smallest stamp, the first emptied one.
    ASSERT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, 25);
    EXPECT_EQ(m.undoStamps()[0], 25);
    EXPECT_EQ(m.undoStamps()[1], -1);
    EXPECT_EQ(m.undoNodes(0)[4].x, 25);
}

TEST(PolygonModelUndo, StillRestoresAfterManySnapshots) {
    PolygonModel m = countingModel();
    // Well past the point where every stamp is above 100000.
    const int last = 100100;
    for (int i = 1; i <= last; ++i) {
        m.nodes[4].x = i;
        m.SaveUndoState();
    }
    EXPECT_EQ(m.undoStamps()[last % 25], last);  // the slots keep turning round
    m.nodes[4].x = -1;
    m.SaveUndoState();
    ASSERT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, last);
    ASSERT_TRUE(m.RestoreUndoState());
    EXPECT_EQ(m.nodes[4].x, last - 1);
}

// ---- the clean-up ----

TEST(NormalizeModel, BodyFollowsTheCurrentRelief) {
    // The body rested on a flat relief at depth 20 between x 100 and 900 (nodes 4 and 5 top
    // nodes) with a bottom at 60; the chart's relief now has a valley at x 500.
    const Tnodes loadedNodes{{0, 20, false, 0, 1},   {0, 100, false, 0, 2},  {1000, 100, false, 0, 4},
                             {1000, 20, false, 0, 5}, {100, 20, false, 0, 6}, {900, 20, false, 0, 6},
                             {900, 60, false, 0, 0},  {100, 60, false, 0, 0}, {300, 20, false, 0, 6}};
    Polygon box;
    box.ring = {0, 1, 2, 3, 5, 8, 4, 0, 4, 8, 5, 3, 2, 1};
    box.aaa[SlotShapeId] = int32_t{-1};
    const AllSpolygon loaded{{box, NewSubPolygon({4, 7, 6, 5, 8})}};
    PolygonModel m;
    m.NewModel({{0, 50}, {500, 30}, {1000, 50}}, true, 0, 1000, 0, 100);  // depths 0, 20, 0
    m.NormalizeModel(loadedNodes, loaded);
    const arofintM& ring = m.polygons[0][1].ring;
    std::vector<std::pair<double, double>> positions;
    for (int e : ring) positions.emplace_back(m.nodes[e].x, m.nodes[e].z);
    // Top node 300 lies between two top nodes and on no relief point: dropped. The relief node
    // at 500 joins between the top nodes 900 and 100, which now lie on the relief.
    const std::vector<std::pair<double, double>> expected{{100, 4}, {100, 60}, {900, 60}, {900, 4}, {500, 20}};
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(ring[4], 4);  // the relief node of the new box
    // The body's top nodes join the top of the box ring, right to left.
    EXPECT_EQ(m.polygons[0][0].ring, (arofintM{0, 1, 2, 3, ring[3], 4, ring[0], 0, 4, 3, 2, 1}));
}

TEST(NormalizeModel, BodiesOnTheBoxJoinTheBoxRingAndNodesStayInside) {
    // No relief: the flat top at boxZ1. A body on the left side and the bottom, one node beyond
    // the box.
    const Tnodes loadedNodes{{0, 0, false, 0, 1},     {0, 100, false, 0, 2},   {1000, 100, false, 0, 4},
                             {1000, 0, false, 0, 5},  {0, 40, false, 0, 1},    {300, 100, false, 0, 3},
                             {1100, 60, false, 0, 0}, {500, -10, false, 0, 0}, {0, 40.0000001, false, 0, 1}};
    Polygon box;
    box.ring = {0, 4, 1, 5, 2, 3, 0, 3, 2, 1};
    box.aaa[SlotShapeId] = int32_t{-1};
    const AllSpolygon loaded{{box, NewSubPolygon({4, 1, 5})}, {NewSubPolygon({6, 7, 8, 5})}, {}};
    PolygonModel m;
    m.NewModel({}, false, 0, 1000, 0, 100);
    m.NormalizeModel(loadedNodes, loaded);
    EXPECT_EQ(m.polygons[0][0].ring, (arofintM{0, 4, 1, 5, 2, 3, 0, 3, 2, 1}));
    EXPECT_EQ(m.polygons[0][1].ring, (arofintM{4, 1, 5}));
    // Nodes at the same place merged; placements of other polygons cleared.
    EXPECT_EQ(m.polygons[1][0].ring, (arofintM{6, 7, 4, 5}));
    EXPECT_EQ(m.nodes.size(), 8u);
    EXPECT_EQ(m.nodes[6].x, 1000);  // pulled into the box
    EXPECT_EQ(m.nodes[7].z, 0);     // not above the top
    EXPECT_EQ(m.nodes[6].placement, 0);
    EXPECT_EQ(m.polygons.size(), 3u);
}

}  // namespace
}  // namespace quor
