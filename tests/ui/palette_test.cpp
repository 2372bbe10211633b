/*
 * Checks the gradient palette: its settings text, its .csf file form, the colour lists and
 * 251-entry table derived from colours and stops, stop sorting that keeps the shared selection
 * indices in step, the presets, and the choice of readable label colours over fills. Most palettes
 * are built with paletteOf, which sets colours and stops directly with no repair. That lets a test
 * feed stops that coincide, lie outside 0..100 or are missing. Every failing read is checked to
 * leave the palette exactly as it was.
 */
#include "ui/palette/gradpalette.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

#include "core/files/textfile.h"
#include "ui/palette/textcontrast.h"

namespace quor {
namespace {

// Returns the file's bytes as one string, for comparing a written file with its expected text.
std::string readAll(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// Sets colours and stops as given, with no sorting, clamping or repair, so a test can start from
// any pair of lists.
TGradPalette paletteOf(std::vector<int32_t> colors, std::vector<double> stops) {
    TGradPalette p;
    p.colors = std::move(colors);
    p.stops = std::move(stops);
    return p;
}

TEST(GradPalette, DefaultTextRoundTrip) {
    TGradPalette p;
    p.SetDefault();
    // The text is the count, then the colours, then the stops, space-separated: six colours give 1
    // + 6 + 6 numbers.
    EXPECT_EQ(p.ToText(), "6 5249280 16733989 47360 65535 4737279 16711935 0 20 40 60 80 100");
    TGradPalette q;
    q.FromText(p.ToText());
    EXPECT_EQ(q.colors, p.colors);
    EXPECT_EQ(q.stops, p.stops);
}

TEST(GradPalette, FourNumberFormSpreadsStops) {
    TGradPalette ipal;
    // Four numbers with no count read as four colours with evenly spread stops; the text shows
    // 100/3 and 200/3 as 33.33 and 66.67.
    ipal.FromText("255 65535 32768 16711680");
    EXPECT_EQ(ipal.colors, (arofintM{255, 65535, 32768, 16711680}));
    EXPECT_EQ(ipal.ToText(), "4 255 65535 32768 16711680 0 33.33 66.67 100");
    // Stops already four and ordered are kept.
    TGradPalette kept = paletteOf({1, 2, 3, 4}, {0, 10, 20, 100});
    kept.FromText("255 65535 32768 16711680");
    EXPECT_EQ(kept.stops, (arofdoubleM{0, 10, 20, 100}));
}

TEST(GradPalette, ADamagedTextLeavesThePalette) {
    // Each text must make FromText return false and leave both lists untouched: a negative count,
    // a word among the numbers, a count of 5 against the twelve numbers that follow, and an empty
    // text.
    const char* const damaged[] = {
        "-99999999 5249280 16733989 47360 65535 4737279 16711935 0 20 40 60 80 100",  // the count
        "6 5249280 16733989 47360 nan 4737279 16711935 0 20 40 60 80 100",           // a word
        "5 5249280 16733989 47360 65535 4737279 16711935 0 20 40 60 80 100",
        "",
    };
    for (const char* text : damaged) {
        TGradPalette p = paletteOf({255, 65535, 0xFF0000}, {0, 50, 100});
        EXPECT_FALSE(p.FromText(text)) << text;
        EXPECT_EQ(p.colors, (arofintM{255, 65535, 0xFF0000})) << text;
        EXPECT_EQ(p.stops, (arofdoubleM{0, 50, 100})) << text;
    }
    TGradPalette p;
    EXPECT_TRUE(p.FromText("3 255 -2147483633 16711680 0 12.5 100"));  // a system colour is one
    EXPECT_EQ(p.colors, (arofintM{255, -2147483633, 16711680}));
    EXPECT_EQ(p.stops, (arofdoubleM{0, 12.5, 100}));
}

// Stops beyond the scale and numbers that are no colour values, as a ".csf" file may hold them:
// the file and the settings text read them alike (stops at the scale's ends, the plain RGB the
// scale draws), so the palette loaded from the file is the one the next start reads back.
TEST(GradPalette, AFileAndTheSettingsTextReadAPaletteAlike) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/wide.csf";
    ASSERT_TRUE(WriteFileAtomic(path, "4\r\n"
                                      "5249280 -20\r\n"
                                      "16777216 30.5\r\n"      // a bit above blue
                                      "1E12 150\r\n"           // beyond any integer colour
                                      "2147483647 1E300\r\n"));
    TGradPalette fromFile;
    fromFile.SetDefault();
    std::string error;
    ASSERT_TRUE(ReadCsfFile(path, fromFile, error)) << error;
    // Colours are brought into 0..0xFFFFFF and stops into 0..100: -20 becomes 0, 150 and 1E300
    // become 100, 16777216 becomes 0, and 1E12 and 2147483647 become 0xFFFFFF.
    EXPECT_EQ(fromFile.colors, (arofintM{5249280, 0, 0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(fromFile.stops, (arofdoubleM{0, 30.5, 100, 100}));

    // Saved at the end, read at the next start.
    TGradPalette atStart;
    atStart.SetDefault();
    // Reading back the loaded palette's text must give the same lists, so the clamped values
    // survive a save and a restart.
    ASSERT_TRUE(atStart.FromText(fromFile.ToText()));
    EXPECT_EQ(atStart.colors, fromFile.colors);
    EXPECT_EQ(atStart.stops, fromFile.stops);

    // A settings text holding such values reads as the file does.
    TGradPalette fromText;
    ASSERT_TRUE(fromText.FromText("4 5249280 16777216 1E12 2147483647 -20 30.5 150 1E300"));
    EXPECT_EQ(fromText.colors, fromFile.colors);
    EXPECT_EQ(fromText.stops, fromFile.stops);
    TGradPalette four;
    // The four-number form follows the same colour rule: 16777216 again reads as 0.
    ASSERT_TRUE(four.FromText("255 16777216 32768 16711680"));
    EXPECT_EQ(four.colors, (arofintM{255, 0, 32768, 16711680}));
}

TEST(GradPalette, GetColorsTables) {
    // Two colours at 0 and 100 make a straight ramp: entry i of 11 lies at i * 10 %, so entry 1 is
    // 255 * 0.9 = 229.5, expected as 230.
    TGradPalette grey = paletteOf({0xFFFFFF, 0}, {0, 100});
    const int want[] = {255, 230, 204, 178, 153, 128, 102, 76, 51, 26, 0};
    const arofintM g = grey.GetColors(10);
    ASSERT_EQ(g.size(), 11u);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(g[static_cast<size_t>(i)], RgbColor(want[i], want[i], want[i])) << i;

    // With stops at 10 and 90, entries below the first stop and above the last are 0, while
    // entries 1 and 9 land on the stops and take their colours.
    TGradPalette inner = paletteOf({0xFFFFFF, 0x0000FF}, {10, 90});
    const arofintM in = inner.GetColors(10);
    EXPECT_EQ(in[0], 0);
    EXPECT_EQ(in[10], 0);
    EXPECT_EQ(in[1], 0xFFFFFF);
    EXPECT_EQ(in[9], 0x0000FF);

    TGradPalette def;
    def.SetDefault();
    // With six colours and only four entries the expected list is the first four colours; with
    // eleven entries the colours sit at every second entry, stops 20 apart, with blends between.
    EXPECT_EQ(def.GetColors(3), (arofintM{5249280, 16733989, 47360, 65535}));
    EXPECT_EQ(def.GetColors(10), (arofintM{5249280, 11024402, 16733989, 8423442, 47360, 56448, 65535, 2401535,
                                           4737279, 10757375, 16711935}));

    // The four-colour line palette: key colours at entries 0, 3, 6 and 9 (extended arithmetic).
    TGradPalette ipal;
    // The all-zero stops are cleared so RepairStops spreads them evenly; 9 steps then put the four
    // colours at entries 0, 3, 6 and 9.
    ipal.FromText("4 255 65535 32768 16711680 0 0 0 0");
    ipal.stops.clear();
    ipal.RepairStops();
    EXPECT_EQ(ipal.GetColors(9),
              (arofintM{255, 22015, 43775, 65535, 54698, 43605, 32768, 5592320, 11152128, 16711680}));
}

TEST(GradPalette, ColorTable) {
    TGradPalette def;
    def.SetDefault();
    def.stops = {0, 5, 10, 15, 20, 100};  // the table ignores the stops
    def.UpdateColorTable();
    // The table has 251 entries and places the six colours one every 50 entries; entry 25 is the
    // same blend as entry 1 of GetColors(10).
    ASSERT_EQ(def.table.size(), 251u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(def.table[static_cast<size_t>(50 * k)], def.colors[static_cast<size_t>(k)]);
    EXPECT_EQ(def.table[25], 11024402);

    // A single colour gives a table of 251 zeros, and a palette with no colours gives 6 zeros for
    // 5 steps.
    TGradPalette one = paletteOf({0x123456}, {0});
    one.UpdateColorTable();
    EXPECT_EQ(one.table, arofintM(251, 0));
    TGradPalette none;
    none.RepairStops();
    EXPECT_EQ(none.GetColors(5), arofintM(6, 0));
}

TEST(GradPalette, CoincidingStopsGiveTheLaterColour) {
    // Where two stops coincide the later colour wins, both in the derived list and in ColorAt.
    TGradPalette p = paletteOf({0x0000FF, 0x00FF00, 0xFF0000}, {0, 50, 50});
    const arofintM c = p.GetColors(10);
    EXPECT_EQ(c[5], 0xFF0000);
    EXPECT_EQ(p.ColorAt(50), 0xFF0000);
    // Two stops dragged within one entry of a short list.
    TGradPalette q = paletteOf({0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}, {0, 41, 42, 100});
    // At 4 steps, stops 41 and 42 fall within one entry, and that entry takes the later of their
    // two colours.
    const arofintM d = q.GetColors(4);
    EXPECT_EQ(d[1], 0xFF0000);
    // Stops outside 0..100 are clamped when deriving, kept in the palette.
    TGradPalette wide = paletteOf({0xFFFFFF, 0}, {-50, 150});
    const arofintM w = wide.GetColors(2);
    EXPECT_EQ(w.size(), 3u);
    EXPECT_EQ(wide.stops, (arofdoubleM{-50, 150}));
}

TEST(GradPalette, ColorAt) {
    TGradPalette def;
    def.SetDefault();
    // Halfway between green $00B900 and yellow $00FFFF.
    EXPECT_EQ(def.ColorAt(50), RgbColor(128, 220, 0));
    EXPECT_EQ(def.ColorAt(40), 47360);
    EXPECT_EQ(def.ColorAt(0), 5249280);
    EXPECT_EQ(def.ColorAt(100), 16711935);
    // A position beyond 100 gives 0, while 0 and 100 give the first and last colours.
    EXPECT_EQ(def.ColorAt(101), 0);
}

TEST(GradPalette, SortStopsFollowsSelection) {
    TGradPalette p = paletteOf({1, 2, 3, 4}, {0, 30, 60, 100});
    // selectedStop and draggedStop are shared globals: moving stop 1 past stop 2 must reorder
    // colours and stops together and carry both indices to the new place, 2. They are reset at the
    // end so later tests start from selection 0 and no drag.
    selectedStop = 1;
    draggedStop = 1;
    p.stops[1] = 70;
    p.SortStops();
    EXPECT_EQ(p.colors, (arofintM{1, 3, 2, 4}));
    EXPECT_EQ(p.stops, (arofdoubleM{0, 60, 70, 100}));
    EXPECT_EQ(selectedStop, 2);
    EXPECT_EQ(draggedStop, 2);
    selectedStop = 0;
    draggedStop = -1;
}

TEST(GradPalette, Presets) {
    // Applying a preset replaces the colours and spreads the stops evenly, discarding the two
    // stops set beforehand.
    ASSERT_EQ(PalettePresets().size(), 6u);
    EXPECT_STREQ(PalettePresets()[5].caption, "Standart");
    TGradPalette p;
    p.stops = {1, 2};
    ApplyPalettePreset(p, 3);
    EXPECT_EQ(p.colors, (arofintM{0x0000FF, 0xFFFFFF, 0xFF0000}));
    EXPECT_EQ(p.stops, (arofdoubleM{0, 50, 100}));
}

TEST(GradPalette, CsfGoldenAndRoundTrip) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    TGradPalette def;
    def.SetDefault();
    std::string written, error;
    // WriteCsfFile swaps the given extension for .csf and reports the path it wrote in written.
    ASSERT_TRUE(WriteCsfFile(def, base + "/scale.txt", written, error)) << error;
    EXPECT_EQ(written, base + "/scale.csf");
    // The count line is followed by one colour and stop per line, two spaces apart, the stop with
    // a 15-digit mantissa and a four-digit exponent, each line ending in CR LF.
    EXPECT_EQ(readAll(written),
              "6\r\n5249280  0.00000000000000E+0000\r\n16733989  2.00000000000000E+0001\r\n"
              "47360  4.00000000000000E+0001\r\n65535  6.00000000000000E+0001\r\n"
              "4737279  8.00000000000000E+0001\r\n16711935  1.00000000000000E+0002\r\n");
    // A one-colour palette to read into shows that the whole palette is replaced.
    TGradPalette back = paletteOf({7}, {0});
    ASSERT_TRUE(ReadCsfFile(written, back, error)) << error;
    EXPECT_EQ(back.colors, def.colors);
    EXPECT_EQ(back.stops, def.stops);
}

TEST(GradPalette, BadCsfKeepsThePalette) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    // Each file must fail with a non-empty error and leave the default palette's text unchanged: a
    // count that is a word, zero or a fraction, fewer lines than counted, a line with one number,
    // an empty file.
    const std::pair<const char*, const char*> cases[] = {
        {"abc\r\n1 0\r\n", "not a count"},
        {"0\r\n", "zero count"},
        {"2.5\r\n1 0\r\n2 100\r\n", "fraction"},
        {"3\r\n1 0\r\n2 100\r\n", "a line missing"},
        {"2\r\n1 0\r\n2\r\n", "one number"},
        {"", "empty"},
    };
    for (const auto& [text, what] : cases) {
        const std::string path = base + "/bad.csf";
        ASSERT_TRUE(WriteFileAtomic(path, text));
        TGradPalette p;
        p.SetDefault();
        std::string error;
        EXPECT_FALSE(ReadCsfFile(path, p, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_EQ(p.ToText(), "6 5249280 16733989 47360 65535 4737279 16711935 0 20 40 60 80 100") << what;
    }
    TGradPalette p;
    std::string error;
    // A file that does not exist fails too.
    EXPECT_FALSE(ReadCsfFile(base + "/missing.csf", p, error));
}

TEST(GradPalette, ChangeFileExt) {
    // Only the last path part's extension changes: a dot in a folder name is none, and of several
    // dots only the last counts.
    EXPECT_EQ(ChangeFileExt("/a/b.c/name", ".lvl"), "/a/b.c/name.lvl");
    EXPECT_EQ(ChangeFileExt("/a/name.txt", ".lvl"), "/a/name.lvl");
    EXPECT_EQ(ChangeFileExt("a.b.txt", ".csf"), "a.b.csf");
}

// Labels over fills: the wanted colour while it stands out, else black or white.
TEST(TextContrast, LabelsStayReadableOnEveryFill) {
    struct Case {
        QColor wanted, fill, expected;
    };
    // Each case is the wanted text colour, the fill under it and the colour expected; black on
    // black must turn white.
    const Case cases[] = {
        {Qt::black, QColor(10, 26, 74), Qt::white},     // black on the dark navy of a low band
        {Qt::black, QColor(255, 0, 255), Qt::black},    // magenta lets black be read
        {Qt::black, QColor(255, 255, 0), Qt::black},    // yellow
        {Qt::white, QColor(255, 255, 0), Qt::black},    // white on yellow vanishes
        {Qt::red, Qt::white, Qt::red},                  // a chosen colour that stands out stays
        {Qt::black, Qt::black, Qt::white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadableTextColor(c.wanted, c.fill), c.expected) << c.wanted.name().toStdString() << " on "
                                                                   << c.fill.name().toStdString();
    // The ratio runs from 1 for equal colours to 21 for black on white.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::red, Qt::red), 1.0);
}

}  // namespace
}  // namespace quor
