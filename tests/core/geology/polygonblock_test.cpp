/*
 * Tests the text form of a polygon model block. PolygonValuesToText writes one word per body-value
 * slot, each followed by a blank, and TextToPolygonValues reads such a line back into only some
 * slots, refusing a bad line before it changes any. AddNodeUnique, FindNodeX and FindPointX look
 * up nodes and points by coordinate within tolerances, and PolygonBlockUnitFactor picks a
 * coordinate scale from the header and the MT flag. ReadPolygonBlock parses a whole block, laid
 * out as in triangleBlock, into a PolygonBlock and on failure leaves its header value and nodes as
 * they were.
 */
#include "core/geology/polygonblock.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace quor {
namespace {

const std::string Mark = "\xC2\xA6";  // U+00A6, the written blank of a label text
// The look words a new body carries in slots 1 to 3, given as one string of three blank-separated
// words.
const std::string Looks = "12632257#0 8421504&0&0&1&0&4&1 50$0$0$65535$16711680$0$255$0";

TEST(PolygonValuesToText, SlotKinds) {
    struct Case {
        const char* what;
        int slot;
        BodyValue value;
        std::string word;
    };
    // Doubles are formatted by slot: resistivity (12) with three decimals, chargeability (13) with
    // four, and a whole number with none, so 100.0 becomes 100. The missing marker and empty text
    // outside the label write *. Slot 8 takes an integer or numeric text, and any other text
    // becomes *. In the label text (slot 7) each blank, tab or line break becomes one Mark, and an
    // empty label is a lone Mark so the word never disappears.
    const Case cases[] = {
        {"empty slot", 10, std::monostate{}, "*"},
        {"resistivity 2.5", 12, 2.5, "2.500"},
        {"chargeability 0.05", 13, 0.05, "0.0500"},
        {"integral double", 12, 100.0, "100"},
        {"missing marker as a double", 11, 123456789.0, "*"},
        {"integer", 4, int32_t{16711680}, "16711680"},
        {"negative integer", 0, int32_t{-1}, "-1"},
        {"label mode as an integer", 8, int32_t{3}, "3"},
        {"label mode held as text", 8, std::string("2"), "2"},
        {"label mode text that is no number", 8, std::string("x"), "*"},
        {"label text with blanks", 7, std::string("red sand bed"), "red" + Mark + "sand" + Mark + "bed"},
        {"empty label text", 7, std::string(""), Mark},
        {"one blank as label text", 7, std::string(" "), Mark},
        {"label text with a tab and a line break", 7, std::string("a\tb\nc"), "a" + Mark + "b" + Mark + "c"},
        {"a look text", 1, std::string("12632257#0"), "12632257#0"},
        {"an empty string elsewhere", 2, std::string(""), "*"},
    };
    for (const Case& c : cases) {
        // The slots are value-initialised, so every slot except the one under test is empty and
        // writes *.
        aaa slots{};
        slots[c.slot] = c.value;
        std::string expected;
        // Every word, the last one included, is followed by a blank.
        for (int i = 0; i < BodyValueCount; ++i) expected += (i == c.slot ? c.word : std::string("*")) + " ";
        EXPECT_EQ(PolygonValuesToText(slots), expected) << c.what;
    }
}

TEST(PolygonValuesToText, NewBody) {
    // The defaults are global, so they are reset before comparing against fixed text.
    ResetDefaultBodyValues();
    EXPECT_EQ(PolygonValuesToText(NewSubPolygon({}).aaa),
              "-1 " + Looks + " 0 * * " + Mark + " 3 * 0 0 100 1 * * * * * 0 ");
}

TEST(TextToPolygonValues, WordsAndSlots) {
    aaa slots{};
    slots[5] = std::string("kept");
    slots[12] = 7.0;
    // Words 0, 4 and 8 become integers, words 1 and 3 text, and words 10 to 14 doubles. A
    // non-number such as abc stores the missing marker, * leaves its slot as it was, and the
    // integer text 4 in slot 14 still becomes the double 4.0.
    ASSERT_TRUE(TextToPolygonValues(
        slots, "12 brush pen grad 255 x y red" + Mark + "sand" + Mark + "bed 1 z 2.65 abc * 0.0500 4 15 16 17 18 19"));
    EXPECT_EQ(slots[0], BodyValue(int32_t{12}));
    EXPECT_EQ(slots[1], BodyValue(std::string("brush")));
    EXPECT_EQ(slots[3], BodyValue(std::string("grad")));
    EXPECT_EQ(slots[4], BodyValue(int32_t{255}));
    EXPECT_EQ(slots[5], BodyValue(std::string("kept")));  // words 5, 6, 9, 15-19 are not read
    EXPECT_TRUE(std::holds_alternative<std::monostate>(slots[6]));
    // Marks turn back into blanks.
    EXPECT_EQ(slots[7], BodyValue(std::string("red sand bed")));
    EXPECT_EQ(slots[8], BodyValue(int32_t{1}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(slots[9]));
    EXPECT_EQ(slots[10], BodyValue(2.65));
    EXPECT_EQ(slots[11], BodyValue(123456789.0));  // no number
    EXPECT_EQ(slots[12], BodyValue(7.0));          // "*" leaves the slot
    EXPECT_EQ(slots[13], BodyValue(0.05));
    EXPECT_EQ(slots[14], BodyValue(4.0));
    for (int i = 15; i < 20; ++i) EXPECT_TRUE(std::holds_alternative<std::monostate>(slots[i])) << i;
}

TEST(TextToPolygonValues, RoundTrips) {
    const std::vector<std::string> labels{"red sand bed", " ", "clay", "two  blanks"};
    for (const std::string& label : labels) {
        // Each label goes through a write and a read. "two  blanks" comes back with both blanks,
        // so every blank gets its own Mark.
        aaa v = NewSubPolygon({}).aaa;
        v[SlotLabelText] = label;
        v[SlotResistivity] = 2.5;
        v[SlotChargeability] = 0.05;
        aaa back{};
        ASSERT_TRUE(TextToPolygonValues(back, PolygonValuesToText(v))) << label;
        EXPECT_EQ(back[SlotLabelText], BodyValue(label));
        EXPECT_EQ(back[SlotResistivity], BodyValue(2.5));
        EXPECT_EQ(back[SlotChargeability], BodyValue(0.05));
        EXPECT_EQ(back[SlotLabelMode], BodyValue(int32_t{3}));
        EXPECT_EQ(back[SlotBrush], v[SlotBrush]);
    }
    aaa empty = NewSubPolygon({}).aaa;
    empty[SlotLabelText] = std::string("");
    aaa back{};
    ASSERT_TRUE(TextToPolygonValues(back, PolygonValuesToText(empty)));
    EXPECT_EQ(back[SlotLabelText], BodyValue(std::string(" ")));  // the mark alone reads as one blank
    // The marker is written as *, and * leaves the slot of the fresh target empty, so it does not
    // come back as the marker.
    aaa missing{};
    missing[SlotSusceptibility] = 123456789.0;
    aaa read{};
    ASSERT_TRUE(TextToPolygonValues(read, PolygonValuesToText(missing)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(read[SlotSusceptibility]));
}

TEST(TextToPolygonValues, RefusedLinesLeaveTheSlots) {
    // Fifteen words is the least accepted, as the tab-separated line below shows.
    const std::vector<std::string> bad{
        "1 a b c 0 * * t 3 * 0 0 100 1",        // fourteen words
        "",                                     // none
        "1.5 a b c 0 * * t 3 * 0 0 100 1 *",    // word 0 not an integer
        "1 a b c red * * t 3 * 0 0 100 1 *",    // word 4 not an integer
        "1 a b c 0 * * t 9e99 * 0 0 100 1 *",   // word 8 outside the integers
    };
    for (const std::string& line : bad) {
        aaa slots = NewSubPolygon({}).aaa;
        // The copy shows a refused line changes no slot, so every check comes before any write.
        const aaa before = slots;
        EXPECT_FALSE(TextToPolygonValues(slots, line)) << line;
        EXPECT_EQ(slots, before) << line;
    }
    aaa slots{};
    EXPECT_TRUE(TextToPolygonValues(slots, "1\ta b c 0 * * t 3 * 0 0 100 1 *"));  // tabs separate too
    // Word 12 is the resistivity: 100 reads as the double 100.0.
    EXPECT_EQ(slots[SlotResistivity], BodyValue(100.0));
}

TEST(NodeLookups, RelativeTolerances) {
    Tnodes nodes{{1000, 50, false, 0, 1}, {0, 0, false, 0, 0}};
    // Matching is on coordinates only. 1000.005 is 5e-6 relative to 1000 and 50.0004 is 8e-6
    // relative to 50, both under 1e-5, so index 0 comes back even though fixed, link class and
    // placement differ, and nothing is appended.
    EXPECT_EQ(AddNodeUnique(nodes, node{1000.005, 50.0004, true, 2, 6}), 0);  // within 1e-5 relative
    EXPECT_EQ(AddNodeUnique(nodes, node{0, 1e-14, false, 0, 0}), 1);        // near zero: absolute 1e-13
    EXPECT_EQ(nodes.size(), 2u);
    const node far{1000.02, 50, true, 2, 6};
    // 1000.02 is 2e-5 relative, outside the tolerance, so the node is appended at index 2.
    EXPECT_EQ(AddNodeUnique(nodes, far), 2);
    EXPECT_EQ(nodes[2], far);  // every field of the appended copy
    // FindNodeX is tighter: 1000.00005 (5e-8 relative) matches, but 1000.001 (1e-6) already
    // misses.
    EXPECT_EQ(FindNodeX(nodes, 1000.00005), 0);
    EXPECT_EQ(FindNodeX(nodes, 1000.001), -1);
    EXPECT_EQ(FindNodeX(nodes, 1000.02), 2);
    const arofcomplexM points{{-5, 1}, {300, 2}, {300, 3}};
    EXPECT_EQ(FindPointX(points, 300), 1);  // the first one
    EXPECT_EQ(FindPointX(points, 301), -1);
    EXPECT_EQ(FindPointX({}, 0), -1);
}

TEST(PolygonBlockUnitFactor, ByUnitsAndVariant) {
    struct Case {
        const char* header;
        bool mt;
        double factor;
    };
    // Without MT, km scales coordinates by 1000. With MT, units:m scales by 0.001 and km stays at
    // 1. Without a units word the factor is 1 either way.
    const Case cases[] = {
        {"quorpolymodeldescription2.0 quorip1d units:km", false, 1000.0},
        {"quorpolymodeldescription2.0 quorip1d units:km", true, 1.0},
        {"quorpolymodeldescription2.0 quormt1d units:m", true, 0.001},
        {"quorpolymodeldescription2.0 quorip1d units:m", false, 1.0},
        {"quorpolymodeldescription2.0 quorip1d", true, 1.0},
        {"quorpolymodeldescription2.0 quorip1d", false, 1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(PolygonBlockUnitFactor(c.header, c.mt), c.factor) << c.header << c.mt;
}

// A small block: box 0..1000 x 0..100 and one triangle of nodes 4-6 in polygon 1.
std::vector<std::string> triangleBlock(const std::string& header = "QuorPolyModelDescription2.0 QuorIP1D units:m") {
    // The damage tests rely on these line indices: 0 picture, 1 header, 2 the two header values, 3
    // the box (X2 is its second number), 4 two integers, 6 the node count, 7-13 nodes as x z fixed
    // linkClass placement, and 14 the polygon count. Then each polygon has a sub-polygon count and
    // each sub-polygon a value line and a ring: 15-17 the box, 18-20 the triangle. Next come 21
    // the line count, 22-25 one free line's points, values, name and style, and 26 the end marker.
    return {"picture line",
            header,
            "1 2",
            "0 1000 0 100",
            "0 0",
            "",
            "7",
            "0 0 0 0 1",
            "0 100 0 0 2",
            "1000 100 0 0 4",
            "1000 0 0 0 5",
            "100 50 0 0 0",
            "300 50 0 0 0",
            "200 80 1 0 0",
            "2",
            "1",
            "-1 * * * * * * * * * * * * * * * * * * * ",
            "0 1 2 3 0 3 2 1 ",
            "1",
            "5 b p g 0 * * ¦ 3 * 2.65 7 120 4 * * * * * 0 ",
            "4 6 5 ",
            "1",
            "10 20 30 40",
            "1 * 2",
            "fault",
            "style",
            "EndPolyModelDescription2.0"};
}

TEST(ReadPolygonBlock, ReadsEveryField) {
    PolygonBlock b;
    ASSERT_EQ(ReadPolygonBlock(triangleBlock(), false, b), PolygonBlockRead::Read);
    EXPECT_EQ(b.headerValue1, 1);
    EXPECT_EQ(b.headerValue2, 2);
    EXPECT_EQ(b.box.X2, 1000);
    ASSERT_EQ(b.nodes.size(), 7u);
    EXPECT_EQ(b.nodes[6], (node{200, 80, true, 0, 0}));
    ASSERT_EQ(b.polygons.size(), 2u);
    EXPECT_EQ(b.polygons[1][0].ring, (arofintM{4, 6, 5}));
    // The lone ¦ on the triangle's value line reads back as one blank.
    EXPECT_EQ(b.polygons[1][0].aaa[SlotLabelText], BodyValue(std::string(" ")));
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(b.lines[0].points, (arofcomplexM{{10, 20}, {30, 40}}));
    EXPECT_EQ(b.lines[0].values, (arofdoubleM{1, 123456789.0, 2}));  // "*" keeps its place
    EXPECT_EQ(b.lines[0].name, "fault");
    EXPECT_EQ(b.lines[0].style, "style");
}

TEST(ReadPolygonBlock, SiblingKindsAndUnits) {
    struct Case {
        const char* header;
        bool mt;
        double density, susceptibility, rho, eta, header1, scale;
    };
    // With header values 5 6, a QuorIP1D header keeps them and all four property words. The two
    // sibling headers reset both header values to 1 and set resistivity and chargeability to 1.
    // With uorGM2D.exe the words 120 and 4 land in density and susceptibility instead.
    const Case cases[] = {
        {"QuorPolyModelDescription2.0 QuorIP1D units:m", false, 2.65, 7, 120, 4, 1, 1},
        {"QuorPolyModelDescription2.0 uorGM2D.exe", false, 120, 4, 1, 1, 1, 1},
        {"QuorPolyModelDescription2.0 uorST2D.exe", false, 2.65, 7, 1, 1, 1, 1},
        {"QuorPolyModelDescription2.0 QuorIP1D units:km", false, 2.65, 7, 120, 4, 1, 1000},
        {"QuorPolyModelDescription2.0 QuorIP1D units:m", true, 2.65, 7, 120, 4, 1, 0.001},
    };
    for (const Case& c : cases) {
        std::vector<std::string> text = triangleBlock(c.header);
        // Distinct header values show whether the header line was read or replaced.
        text[2] = "5 6";
        PolygonBlock b;
        ASSERT_EQ(ReadPolygonBlock(text, c.mt, b), PolygonBlockRead::Read) << c.header;
        const aaa& v = b.polygons[1][0].aaa;
        EXPECT_EQ(v[SlotDensity], BodyValue(c.density)) << c.header;
        EXPECT_EQ(v[SlotSusceptibility], BodyValue(c.susceptibility)) << c.header;
        EXPECT_EQ(v[SlotResistivity], BodyValue(c.rho)) << c.header;
        EXPECT_EQ(v[SlotChargeability], BodyValue(c.eta)) << c.header;
        // Only the sibling headers yield resistivity 1, which is how they are told apart here.
        const bool sibling = c.rho == 1;
        EXPECT_EQ(b.headerValue1, sibling ? 1 : 5) << c.header;
        EXPECT_EQ(b.headerValue2, sibling ? 1 : 6) << c.header;
        // Node 5 is (300,50): km multiplies by 1000, and MT with metres multiplies by 0.001.
        EXPECT_DOUBLE_EQ(b.nodes[5].x, 300 * c.scale) << c.header;
        EXPECT_DOUBLE_EQ(b.nodes[5].z, 50 * c.scale) << c.header;
        EXPECT_DOUBLE_EQ(b.box.X2, 1000 * c.scale) << c.header;
        EXPECT_EQ(b.lines[0].points[1].re, 30) << c.header;  // free lines are not scaled
    }
}

TEST(ReadPolygonBlock, DamagedBlocksFail) {
    struct Case {
        const char* what;
        size_t line;  // replaced (or, with erase, the block cut before it)
        const char* text;
        bool erase;
    };
    // Each case damages one line of a good block: a wrong count of numbers, a count or ring index
    // outside the data, or a block cut short.
    const Case cases[] = {
        {"no number on the header values line", 2, "x", false},
        {"three numbers on the box line", 3, "0 1000 0", false},
        {"one integer on the relief line", 4, "0", false},
        {"four numbers on a node line", 8, "0 100 0 0", false},
        {"node count beyond the lines", 6, "70", false},
        {"negative node count", 6, "-1", false},
        {"polygon count missing", 14, "", false},
        {"sub-polygon count beyond the lines", 18, "9", false},
        {"value line of fourteen words", 19, "5 b p g 0 * * t 3 * 2.65 7 120 4", false},
        {"ring index beyond the nodes", 20, "4 7 5 ", false},
        {"negative ring index", 20, "4 -1 5 ", false},
        {"line count beyond the lines", 21, "2", false},
        {"truncated inside the nodes", 10, "", true},
        {"truncated before the free lines", 21, "", true},
        {"truncated inside a free line", 24, "", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> text = triangleBlock();
        // resize(c.line) drops that line and everything after it.
        if (c.erase)
            text.resize(c.line);
        else
            text.at(c.line) = c.text;
        PolygonBlock b;
        // A marker value that a partial read would overwrite; it has to survive.
        b.headerValue1 = 42;
        EXPECT_EQ(ReadPolygonBlock(text, false, b), PolygonBlockRead::Failed) << c.what;
        EXPECT_EQ(b.headerValue1, 42) << c.what;
        EXPECT_TRUE(b.nodes.empty()) << c.what;
    }
    PolygonBlock b;
    // A block without its header line is reported as NoBlock, not as a failure.
    EXPECT_EQ(ReadPolygonBlock({"picture", "EndPolyModelDescription2.0"}, false, b), PolygonBlockRead::NoBlock);
    EXPECT_EQ(ReadPolygonBlock({}, false, b), PolygonBlockRead::NoBlock);
}

}  // namespace
}  // namespace quor
