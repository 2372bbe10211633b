// The DXF writer: entities, layers, colours and texts as an independent reader (ezdxf) sees
// them, and its refusals.
#include "core/files/dxfdrawing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "dxf_reader.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own scratch directory, emptied in SetUp and removed in TearDown, so
// files left by an earlier or failed run never reach a test.
class DxfWriter : public ::testing::Test {
protected:
    fs::path dir = test::scratchDir("dxfdrawing_test");
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Joins a file name onto the scratch directory; names may hold subfolders, as "locked/a.dxf".
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

// Builds an entity from its layer, kind and points; colour 0 by default, which the writer puts out
// as ACI 7 with true colour 0.
DxfEntity entity(const std::string& layer, DxfKind kind, std::vector<DxfPoint> points, int32_t color = 0) {
    DxfEntity e;
    e.layer = layer;
    e.kind = kind;
    e.points = std::move(points);
    e.color = color;
    return e;
}

// Input colours are $00BBGGRR, while the true colour comes out as 0xRRGGBB: 0x0080FF (R FF, G 80,
// B 00) becomes 0xFF8000.
TEST(DxfColors, NearestIndexAndTrueColor) {
    struct Case {
        int32_t color;  // $00BBGGRR
        int aci;
        int32_t trueColor;
    };
    const Case cases[] = {
        {0x000000, 7, 0x000000},    // black is 7, never 0 ("by block")
        {0x0000FF, 1, 0xFF0000},    // red
        {0x00FFFF, 2, 0xFFFF00},    // yellow
        {0x00FF00, 3, 0x00FF00},    // green
        {0xFF0000, 5, 0x0000FF},    // blue
        {0x0080FF, 30, 0xFF8000},   // orange: the hue between red and yellow
        {0xFFFFFF, 255, 0xFFFFFF},  // white: the white of the greys, not 7
        {0x808080, 8, 0x808080},
    };
    for (const Case& c : cases) {
        // The colour is printed in hex on failure so the failing case can be found.
        EXPECT_EQ(NearestAciColor(c.color), c.aci) << std::hex << c.color;
        EXPECT_EQ(DxfTrueColor(c.color), c.trueColor) << std::hex << c.color;
    }
}

// Each code point outside printable ASCII, tab included, becomes \U+ with at least four hex
// digits; each byte that starts no valid UTF-8 sequence, or is cut short, becomes its own U+FFFD.
TEST(DxfText, NonAsciiAsUnicodeEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"ST-1", "ST-1"},
        {"Caf\xC3\xA9", "Caf\\U+00E9"},
        {"\xD0\x9F\xD0\xBA", "\\U+041F\\U+043A"},  // Cyrillic
        {"\xF0\x9F\x98\x80", "\\U+1F600"},          // beyond 16 bits
        {"a\xFF" "b", "a\\U+FFFDb"},                 // a byte that is no UTF-8
        {"\xE2\x82", "\\U+FFFD\\U+FFFD"},           // cut short
        {"tab\there", "tab\\U+0009here"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DxfEscapeText(in), out) << in;
}

TEST_F(DxfWriter, EntitiesLayersAndColoursAsAReaderSeesThem) {
    DxfDrawing d;
    // Layers are expected back in exactly this order, with "0" not moved first.
    d.layers = {"colorbar", "0", "mesh"};
    // A cell given in outline order (canvas Y downward).
    d.entities.push_back(entity("0", DxfKind::Solid, {{0, -100}, {50, -100}, {50, -60}, {0, -60}}, 0x0080FF));
    d.entities.push_back(entity("mesh", DxfKind::Line, {{0, -100}, {50, -100}}));
    d.entities.push_back(entity("mesh", DxfKind::Outline, {{0, 0}, {10, 0}, {10, 10}}));
    DxfEntity t = entity("colorbar", DxfKind::Text, {{25, -120}});
    t.text = "Caf\xC3\xA9 1.5";
    t.height = 7;
    t.hAlign = DxfHAlign::Center;
    t.vAlign = DxfVAlign::Top;
    d.entities.push_back(t);
    // Numbers are written with '.' whatever the process' locale.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may return null, and the string it returns can be overwritten by the next call, so
    // it is copied before the locale changes.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    std::string error;
    const bool written = WriteDxfDrawing(path("a.dxf"), d, error);
    // The locale is restored before any assertion, so a failure cannot leave later tests under the
    // German locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(written) << error;

    const test::DxfReadFile f = test::ReadDxfFile(path("a.dxf"));
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.version, "AC1015");
    EXPECT_EQ(f.layers, (std::vector<std::string>{"colorbar", "0", "mesh"}));
    ASSERT_EQ(f.entities.size(), 4u);
    const test::DxfReadEntity& solid = f.entities[0];
    EXPECT_EQ(solid.type, "SOLID");
    EXPECT_EQ(solid.layer, "0");
    EXPECT_EQ(solid.trueColor, 0xFF8000);
    EXPECT_EQ(solid.aci, 30);
    // DXF Y = -canvas Y; the corners in DXF's 1-2-4-3 order.
    using P = std::pair<double, double>;
    // Worked case: (0,-100),(50,-100),(50,-60),(0,-60) with Y negated gives
    // (0,100),(50,100),(50,60),(0,60); swapping the last two gives this order.
    EXPECT_EQ(solid.points, (std::vector<P>{{0, 100}, {50, 100}, {0, 60}, {50, 60}}));
    const test::DxfReadEntity& line = f.entities[1];
    EXPECT_EQ(line.type, "LINE");
    EXPECT_EQ(line.layer, "mesh");
    // The default colour 0 reads back as ACI 7 and no true colour.
    EXPECT_EQ(line.aci, 7);
    EXPECT_EQ(line.trueColor, 0);
    EXPECT_EQ(line.points, (std::vector<P>{{0, 100}, {50, 100}}));
    const test::DxfReadEntity& poly = f.entities[2];
    EXPECT_EQ(poly.type, "LWPOLYLINE");
    EXPECT_TRUE(poly.closed);
    // An Outline becomes a closed LWPOLYLINE holding its three points once each, with only Y
    // negated.
    EXPECT_EQ(poly.points, (std::vector<P>{{0, 0}, {10, 0}, {10, -10}}));
    const test::DxfReadEntity& text = f.entities[3];
    EXPECT_EQ(text.type, "TEXT");
    EXPECT_EQ(text.layer, "colorbar");
    EXPECT_EQ(text.text, "Caf\xC3\xA9 1.5");
    EXPECT_EQ(text.height, 7);
    // The reader reports centre alignment as 1 and top as 3.
    EXPECT_EQ(text.hAlign, 1);  // centre
    EXPECT_EQ(text.vAlign, 3);  // top
    EXPECT_EQ(text.points, (std::vector<P>{{25, 120}}));
}

TEST_F(DxfWriter, LargeCoordinatesKeepEveryDigit) {
    DxfDrawing d;
    d.layers = {"0"};
    // 5 km at 1:10000 drawing units per metre and a scale of 1000: beyond 32 bits.
    d.entities.push_back(entity("0", DxfKind::Line, {{5e10, -1234567891}, {-5e10, 0}}));
    std::string error;
    ASSERT_TRUE(WriteDxfDrawing(path("big.dxf"), d, error)) << error;
    const test::DxfReadFile f = test::ReadDxfFile(path("big.dxf"));
    ASSERT_TRUE(f.ok) << f.error;
    ASSERT_EQ(f.entities.size(), 1u);
    EXPECT_EQ(f.entities[0].points, (std::vector<std::pair<double, double>>{{5e10, 1234567891}, {-5e10, 0}}));
}

TEST_F(DxfWriter, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    DxfDrawing d;
    d.layers = {"0"};
    d.entities.push_back(entity("0", DxfKind::Line, {{0, 0}, {1, 1}}));
    std::string error;
    // A missing parent folder makes the write fail with a message, and the writer creates no
    // folder along the path.
    EXPECT_FALSE(WriteDxfDrawing(path("no/such/folder/a.dxf"), d, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(path("no")));

    // A read-only folder: the file there stays as it was.
    fs::create_directories(dir / "locked");
    const std::string kept = path("locked/a.dxf");
    std::ofstream(kept) << "previous";
    // Owner read and execute only: the file can be opened but no new file can be made in the
    // folder.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    error.clear();
    const bool ok = WriteDxfDrawing(kept, d, error);
    // Permissions come back before any check, so TearDown can still remove the folder.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    // The checks run only for a non-root user, since root can write into the read-only folder.
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        std::ifstream in(kept);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "previous");
    }
}

}  // namespace
}  // namespace quor
