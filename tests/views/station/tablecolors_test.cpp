/*
 * Checks the table colour settings object and its dialog. Ttablecolors becomes one line of text:
 * seven space-separated numbers, then a font text of nine '#'-separated fields. FromText reads
 * such a line back field by field, so a short or partly bad line changes only the fields it holds.
 * FontToText and TextToFont convert a FontRecord on their own. TtblcolSetfrm is given a pointer to
 * a Ttablecolors, and ShowColors loads it into the colour buttons and the spin box. Only OK writes
 * the controls back, and the colour and font dialogs take their answers from the scripted dialogs.
 */
#include "views/station/tablecolors.h"

#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "scripted_dialogs.h"
#include "views/station/tablecolorsdialog.h"

namespace quor {
namespace {

TEST(TableColors, DefaultText) {
    Ttablecolors c;
    const std::string text = c.ToText();
    // Reading by position, the first six numbers run from the lock colour to the active colour,
    // and the seventh is the cell height; the font text follows.
    EXPECT_EQ(text.substr(0, 46), "8421504 16777215 12632256 255 16711680 255 24 ");
    EXPECT_EQ(text.substr(46), "1#-16777208#-12#9#96#0#0#0000#arial");
    Ttablecolors back;
    // The lock colour is changed beforehand, so the equality shows that the fields read from the
    // text replace what was there.
    back.lockColor = 1;
    back.FromText(text);
    EXPECT_EQ(back, c);
}

TEST(TableColors, ShortOrBadTextsKeepTheRest) {
    Ttablecolors c;
    c.cellHeight = 31;
    c.font.name = "Courier New";
    c.FromText("1 2 3 4 5 6");
    EXPECT_EQ(c.lockColor, 1);
    EXPECT_EQ(c.activeColor, 6);
    EXPECT_EQ(c.cellHeight, 31);
    EXPECT_EQ(c.font.name, "Courier New");
    c.FromText("7 8 9 10 11 12 20");
    EXPECT_EQ(c.cellHeight, 20);
    EXPECT_EQ(c.font.name, "Courier New");
    c.FromText("x 1 2");  // a bad field keeps its colour
    // Fields count by position even when they fail, so 1 and 2 land in the second and third
    // colours while the fourth keeps 10 from the earlier text.
    EXPECT_EQ(c.lockColor, 7);
    EXPECT_EQ(c.freeColor, 1);
    EXPECT_EQ(c.rangeColor, 2);
    EXPECT_EQ(c.minColor, 10);
    c.FromText("1 2 3 4 5 6 7 1#0#-12");  // a font text that does not read
    EXPECT_EQ(c.font.name, "Courier New");
    c.FromText("");
    // The empty text changes nothing: the height 7 is the one read from the previous line, whose
    // font text failed.
    EXPECT_EQ(c.cellHeight, 7);
}

TEST(TableColors, FontTextFields) {
    FontRecord f;
    f.name = "Times New Roman";
    f.bold = true;
    f.underline = true;
    f.setSize(12);
    const std::string text = Ttablecolors::FontToText(f);
    // Bold and underline show as the flags 1010, and each space of the name is written as '*'.
    EXPECT_EQ(text, "1#-16777208#-16#12#96#0#0#1010#Times*New*Roman");
    FontRecord back;
    ASSERT_TRUE(Ttablecolors::TextToFont(text, back));
    EXPECT_EQ(back.name, "Times New Roman");
    EXPECT_EQ(back, f);
    // Character set, pixels per inch and pitch are kept as read, so the text round-trips.
    const std::string odd = "204#255#-25#15#120#0#2#0100#Arial";
    ASSERT_TRUE(Ttablecolors::TextToFont(odd, back));
    EXPECT_EQ(Ttablecolors::FontToText(back), odd);
    EXPECT_EQ(back.size(), 15);
    // The flags 0100 set italic.
    EXPECT_TRUE(back.italic);
    // The size field wins over the height.
    ASSERT_TRUE(Ttablecolors::TextToFont("1#0#-11#20#96#0#0#0000#Arial", back));
    EXPECT_EQ(back.size(), 20);
}

class TableColorsDialogTest : public ::testing::Test {
protected:
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
    Ttablecolors colors;
    TtblcolSetfrm dialog;
    // The dialog works on a pointer to the test's own object; ShowColors must come after the
    // assignment to load that object into the controls.
    void SetUp() override {
        colors.lockColor = 0x00FF00;
        colors.cellHeight = 30;
        dialog.colors = &colors;
        dialog.ShowColors();
    }
};

TEST_F(TableColorsDialogTest, ShowsAndReadsTheObject) {
    EXPECT_EQ(dialog.windowTitle(), "Table colors");
    EXPECT_EQ(dialog.colorButtons[0]->color(), QColor(0, 255, 0));
    EXPECT_EQ(dialog.SpinEdit1->value(), 30);
    EXPECT_EQ(dialog.SpinEdit1->minimum(), 5);
    EXPECT_EQ(dialog.SpinEdit1->maximum(), 50);
    // The palette: a colour chosen from the menu.
    auto* range = dialog.findChild<TableColorButton*>("abcColorComboBox2");
    ASSERT_NE(range, nullptr);
    // The palette menu holds tool buttons named by index; Palette9 gives red.
    auto* red = range->menu()->findChild<QToolButton*>("Palette9");
    ASSERT_NE(red, nullptr);
    red->click();
    EXPECT_EQ(range->color(), QColor(255, 0, 0));
    // "Other" through the colour dialog; it also becomes a custom colour.
    dialogs.colorAnswers = {QColor(1, 2, 3)};
    dialog.colorButtons[3]->chooseOther();
    EXPECT_EQ(dialog.colorButtons[3]->color(), QColor(1, 2, 3));
    EXPECT_EQ(dialog.colorButtons[3]->customColors()[0], QColor(1, 2, 3));
    // "ABC": the font dialog starts from the current font; the button shows the chosen one.
    QFont chosen("Times New Roman", 14);
    chosen.setBold(true);
    dialogs.fontAnswers = {chosen};
    dialog.Button1->click();
    EXPECT_EQ(dialog.Button1->font().family(), "Times New Roman");
    dialog.SpinEdit1->setValue(12);
    // Only OK reads the controls back into the object; the font size 14 comes from the QFont point
    // size.
    dialog.okButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Colours are stored with red in the low byte: QColor(255,0,0) becomes 0x0000FF and
    // QColor(1,2,3) becomes 0x030201.
    EXPECT_EQ(colors.rangeColor, 0x0000FF);
    EXPECT_EQ(colors.minColor, 0x030201);
    EXPECT_EQ(colors.font.name, "Times New Roman");
    EXPECT_EQ(colors.font.size(), 14);
    EXPECT_TRUE(colors.font.bold);
    EXPECT_EQ(colors.cellHeight, 12);
}

TEST_F(TableColorsDialogTest, DefaultStaysAfterTheCloseBox) {
    dialog.show();
    // Default resets the object at once, before any OK, and reloads the buttons from it.
    dialog.defaultButton->click();
    EXPECT_EQ(colors, Ttablecolors());
    EXPECT_EQ(dialog.colorButtons[0]->color(), QColor(128, 128, 128));
    dialog.colorButtons[0]->setColor(Qt::yellow);
    dialog.close();  // the close box: nothing read
    EXPECT_EQ(colors, Ttablecolors());
}

}  // namespace
}  // namespace quor
