/*
 * Checks the conversion between the program's font records and QFont. A record parsed from
 * '#'-separated text comes back unchanged after a trip through QFont. A font chosen without a
 * record takes its colour and character set from the base record it is given.
 */
#include "ui/chart/fontrecordqt.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(FontRecordQt, TextToQtFontAndBackKeepsTheRecord) {
    // Stars in the name stand for spaces, as the family "Times New Roman" read back shows.
    const auto record = TextToFont("1#255#-16#12#96#0#0#1010#Times*New*Roman");
    ASSERT_TRUE(record.has_value());
    const QFont font = FontRecordToQFont(*record);
    EXPECT_EQ(font.family(), "Times New Roman");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    const FontRecord back = QFontToFontRecord(font, *record);
    EXPECT_EQ(back, *record);
    EXPECT_EQ(FontToText(back), "1#255#-16#12#96#0#0#1010#Times*New*Roman");
    EXPECT_EQ(FontRecordColor(back), QColor(255, 0, 0));
}

TEST(FontRecordQt, ADialogFontKeepsColourAndCharacterSet) {
    FontRecord base;
    base.color = 0x00FF00;
    base.charset = 204;
    QFont chosen("Arial");
    chosen.setPointSize(10);
    chosen.setItalic(true);
    const FontRecord r = QFontToFontRecord(chosen, base);
    EXPECT_EQ(r.color, 0x00FF00);
    EXPECT_EQ(r.charset, 204);
    EXPECT_EQ(r.size(), 10);
    // The negative height follows the point size: here 10 points give -13, just as 12 points pair
    // with -16 in the text record above.
    EXPECT_EQ(r.height, -13);
    EXPECT_TRUE(r.italic);
    EXPECT_EQ(r.name, "Arial");
}

}  // namespace
}  // namespace quor
