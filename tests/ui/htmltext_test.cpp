/*
 * Tests for the tagged-text drawer. Each test paints on an all-white QImage or a widget with
 * HtmlDrawText, HtmlTextOut or HtmlTextExtent. It then compares the reported runs, extent, error
 * string or pixels with values found independently through QFontMetrics and direct drawText calls.
 * The helpers drawnFont and drawnText rebuild the font and text a run should be drawn with,
 * sending symbol-family runs through SymbolReplacementFamily and ResolveSymbolFont. After calls,
 * including failing ones, several tests also check that the painter's font, pen and brush are as
 * before and that HtmlFontStateStack and HtmlStyleTagStack are empty.
 */
#include "ui/chart/htmltext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/chart/symbolfont.h"

namespace quor {
namespace {

// Relative sizes in the cases are expected as offsets from this value: size=-2 gives 10 and
// size=+2 gives 14. The subscript case expects half of it, 6.
constexpr int kBaseSize = 12;  // the canvas font of the tests: Arial 12 pt

// Tests compare against a fresh image like this to show that nothing was drawn, and
// firstInkedColumn counts any non-white pixel as ink.
QImage whiteImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The font a run is drawn with, built independently of the code under test.
QFont drawnFont(const QString& family, int size, bool bold) {
    // A run in a symbol family is expected to be drawn in the replacement family rather than the
    // named one, so the expected metrics follow the same substitution.
    QFont f(IsSymbolFamily(family) ? SymbolReplacementFamily() : family, size);
    f.setBold(bold);
    return f;
}

// Gives the text whose advance is measured. Letters of a symbol run go through ResolveSymbolFont,
// so "r" becomes the Greek rho (see the SymbolFont test); other runs stay as written.
QString drawnText(const QString& family, const QString& text) {
    return IsSymbolFamily(family) ? ResolveSymbolFont(family, text).text : text;
}

// The defaults are regular weight, black, on the line, same line, not raised and not centred, so
// most cases list only text, family and size.
struct ExpectedRun {
    QString text;
    QString family;
    int size;
    bool bold = false;
    QColor color = Qt::black;
    int lowerByFontOf = 0;  // the run's top lies the em height of this point size lower (0: on the line)
    bool newLine = false;   // the run opens a new line after a break
    bool raised = false;    // superscript: half the base font's em height higher
    bool centred = false;   // placed half its width to the left of the pen
};

// Both HtmlDrawText and HtmlLastError must return the same error string. A failing case still
// lists the runs laid out before the error, e.g. "q" before the unknown FONT attribute.
struct LayoutCase {
    const char* name;
    QString text;
    QString error;
    std::vector<ExpectedRun> runs;
};

// Lays every case out at (7, 5) and checks each run's place, font and colour and the extent
// against widths and heights measured here with QFontMetrics of the same fonts.
TEST(HtmlText, LayoutOfTheTaggedTexts) {
    // Runs after a name=arial attribute are expected in upper case, though the tag writes the name
    // in lower case. Untagged runs keep the painter's own "Arial".
    const QString arial = "ARIAL";
    const QColor red(255, 0, 0);
    // In the subscript case the digit is expected at 6 points and lowered by the em height of a
    // 6-point Arial (lowerByFontOf = kBaseSize / 2). H2 is expected at 36 points whatever the base
    // size.
    const std::vector<LayoutCase> cases = {
        {"rho with index a", "<font name=symbol>r<font name=arial size=-2>a", "",
         {{"r", "SYMBOL", kBaseSize}, {"a", arial, kBaseSize - 2}}},
        {"delta U", "<font name=symbol>D<font name=arial>U", "", {{"D", "SYMBOL", kBaseSize}, {"U", arial, kBaseSize}}},
        {"entity between letters", "a&lt;b", "", {{"a<b", "Arial", kBaseSize}}},
        {"all four entities", "&quot;&amp;&gt;", "", {{"\"&>", "Arial", kBaseSize}}},
        {"subscript digit", "A<SUB>2</SUB>B", "",
         {{"A", "Arial", kBaseSize}, {"2", "Arial", kBaseSize / 2, false, Qt::black, kBaseSize / 2},
          {"B", "Arial", kBaseSize}}},
        {"bold closed by </>", "<B>x</>y", "", {{"x", "Arial", kBaseSize, true}, {"y", "Arial", kBaseSize}}},
        {"font closed by </>", "<FONT COLOR=RED>x</>y", "", {{"x", "Arial", kBaseSize, false, red}, {"y", "Arial", kBaseSize}}},
        {"colour #FF0000", "<FONT COLOR=#FF0000>z", "", {{"z", "Arial", kBaseSize, false, red}}},
        {"size +2 and a name with a blank", "<FONT SIZE=+2 NAME=COURIER NEW>c", "", {{"c", "COURIER NEW", kBaseSize + 2}}},
        {"weight bold", "<font weight=bold>w", "", {{"w", "Arial", kBaseSize, true}}},
        {"heading size", "<H2>h", "", {{"h", "Arial", 36}}},
        {"unknown attribute", "q<FONT X=1>t", "Unknown field in FONT: X", {{"q", "Arial", kBaseSize}}},
        {"unknown weight", "<FONT WEIGHT=HEAVY>t", "Unknown field in FONT WEIGHT=HEAVY", {}},
        {"size not an integer", "<FONT SIZE=big>t", "'BIG' is not a valid integer value", {}},
        {"missing >", "a<B", "Missing > at B", {{"a", "Arial", kBaseSize}}},
        {"unknown tag drawn as text", "<TABLE>x", "", {{"<TABLE>", "Arial", kBaseSize}, {"x", "Arial", kBaseSize}}},
        {"image keeps the pen", "<IMG SRC=\"pic.bmp\" WIDTH=20>q", "", {{"q", "Arial", kBaseSize}}},
        {"image without a source", "<IMG WIDTH=20>q", "", {{"q", "Arial", kBaseSize}}},
        {"superscript", "a<SUPER>2</SUPER>b", "",
         {{"a", "Arial", kBaseSize}, {"2", "Arial", kBaseSize, false, Qt::black, 0, false, true}, {"b", "Arial", kBaseSize}}},
        {"centred runs", "<CENTER>ab</CENTER>c", "",
         {{"ab", "Arial", kBaseSize, false, Qt::black, 0, false, false, true}, {"c", "Arial", kBaseSize}}},
        {"line break", "a<BR>b", "", {{"a", "Arial", kBaseSize}, {"b", "Arial", kBaseSize, false, Qt::black, 0, true}}},
        {"line end ending a run", "a\r\n<B>b", "", {{"a", "Arial", kBaseSize}, {"b", "Arial", kBaseSize, true, Qt::black, 0, true}}},
    };
    // The image also serves as the paint device for QFontMetrics and HtmlFontHeight, so measured
    // widths use the same resolution as the painter.
    QImage img = whiteImage(400, 200);
    // Line breaks and superscript raising are expected in multiples of this base height.
    const int em12 = HtmlFontHeight(QFont("Arial", kBaseSize), &img);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh painter, so the checks at the end of the loop see only what that
        // case left behind.
        QPainter p(&img);
        p.setFont(QFont("Arial", kBaseSize));
        p.setPen(Qt::black);
        // Starting at (-1, -1) makes the extent check fail if the call never writes it. A case
        // with no runs expects (0, 0).
        QSize extent(-1, -1);
        std::vector<HtmlRun> runs;
        const QString error = HtmlDrawText(p, 7, 5, extent, true, c.text, &runs);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(HtmlLastError(), c.error);
        ASSERT_EQ(runs.size(), c.runs.size());
        // The test moves its own pen: each run starts where the previous one ended, so the widths
        // of earlier runs add up into later positions.
        int x = 7;
        int y = 5;
        int right = 0;
        int height = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            const ExpectedRun& e = c.runs[i];
            if (e.newLine) {
                x = 7;
                y += 2 * em12;  // a break moves one font height, the first run of the new line one more
            }
            // These metrics are built without the code under test, so a wrong size, bold flag or
            // symbol substitution shows up as a width or height mismatch.
            const QFontMetrics fm(drawnFont(e.family, e.size, e.bold), &img);
            const int w = fm.horizontalAdvance(drawnText(e.family, e.text));
            // Vertical offset from the line's top. The subscript "2" moves down by the height of
            // Arial 6, a superscript moves up by em12 / 2, and a plain run gets 0.
            const int lower = (e.lowerByFontOf ? HtmlFontHeight(QFont("Arial", e.lowerByFontOf), &img) : 0) -
                              (e.raised ? em12 / 2 : 0);
            // In the centred case the pen then moves on by the whole width, so "c" after "ab" is
            // expected at 7 - w/2 + w, where w is the width of "ab".
            if (e.centred) x -= w / 2;
            EXPECT_EQ(runs[i].text, e.text);
            EXPECT_EQ(runs[i].font.family(), e.family);
            EXPECT_EQ(runs[i].font.pointSize(), e.size);
            EXPECT_EQ(runs[i].font.bold(), e.bold);
            EXPECT_EQ(runs[i].color, e.color);
            EXPECT_EQ(runs[i].topLeft, QPoint(x, y + lower));
            EXPECT_EQ(runs[i].width, w);
            EXPECT_EQ(runs[i].height, fm.height());
            x += w;
            // right is an absolute pen position, so the expected extent width includes the start x
            // of 7. Height is the tallest single run, even in cases with a line break; with no
            // runs both stay 0.
            right = std::max(right, x);
            height = std::max(height, fm.height());
        }
        EXPECT_EQ(extent, QSize(right, height));
        // Even after an error, the painter's font and pen must be what they were before the call.
        EXPECT_EQ(p.font(), QFont("Arial", kBaseSize));
        EXPECT_EQ(p.pen().color(), QColor(Qt::black));
    }
}

TEST(HtmlText, ExtentIsWidthAndLargerLineHeightOfRhoA) {
    QImage img = whiteImage(100, 50);
    QPainter p(&img);
    p.setFont(QFont("Arial", kBaseSize));
    QSize extent;
    // size=-2 draws the index at 10 points against the base of 12, so the width is rho's advance
    // at 12 points plus the advance of 'a' at 10 points.
    EXPECT_EQ(HtmlTextExtent(p, "<font name=symbol>r<font name=arial size=-2>a", extent), "");
    const QFontMetrics rho(QFont(SymbolReplacementFamily(), kBaseSize), &img);
    const QFontMetrics a(QFont("Arial", kBaseSize - 2), &img);
    EXPECT_EQ(extent.width(), rho.horizontalAdvance(QChar(0x03C1)) + a.horizontalAdvance('a'));
    EXPECT_EQ(extent.height(), std::max(rho.height(), a.height()));
    // Measuring draws no text.
    EXPECT_EQ(img, whiteImage(100, 50));
}

// Inked columns of an image: x of the first column with a non-white pixel at or after `from`.
int firstInkedColumn(const QImage& img, int from) {
    // Scans column by column, so the leftmost inked column wins. Returns -1 when every pixel from
    // `from` onward is white.
    for (int x = from; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return x;
    return -1;
}

TEST(HtmlText, RhoHeaderDrawsGreekRhoThenSmallerIndex) {
    constexpr int size = 40;
    // With size 40 the tag reads size=-20, so the index is drawn at 20 points, which is the font
    // am measures below.
    const QString header = QString("<font name=symbol>r<font name=arial size=-%1>a").arg(size / 2);
    QImage drawn = whiteImage(200, 100);
    {
        QPainter p(&drawn);
        p.setFont(QFont("Arial", size));
        p.setPen(Qt::black);
        EXPECT_EQ(HtmlTextOut(p, 0, 0, header), "");
    }
    // The same rho drawn directly from its code point at the same place.
    const QFont greek(SymbolReplacementFamily(), size);
    const QFontMetrics gm(greek, &drawn);
    const int advance = gm.horizontalAdvance(QChar(0x03C1));
    QImage rhoOnly = whiteImage(200, 100);
    {
        QPainter p(&rhoOnly);
        p.setFont(greek);
        p.setPen(Qt::black);
        // Putting the baseline at the ascent places the glyph's top at y 0, where HtmlTextOut at
        // (0, 0) is expected to put its first run.
        p.drawText(QPoint(0, gm.ascent()), QString(QChar(0x03C1)));
    }
    QImage latinR = whiteImage(200, 100);
    {
        QPainter p(&latinR);
        p.setFont(greek);
        p.setPen(Qt::black);
        p.drawText(QPoint(0, gm.ascent()), "r");
    }
    // If the replacement font drew "r" and rho alike, the comparison below could not show whether
    // the mapping happened.
    ASSERT_NE(rhoOnly, latinR);
    // Up to the rho's advance the header is exactly the rho.
    EXPECT_EQ(drawn.copy(0, 0, advance, 100), rhoOnly.copy(0, 0, advance, 100));
    // Everything else is the index, which starts after the advance.
    int firstDifference = -1;
    // The outer condition and the break together stop at the leftmost column where the header and
    // the lone rho differ.
    for (int x = 0; x < 200 && firstDifference < 0; ++x)
        for (int y = 0; y < 100; ++y)
            if (drawn.pixel(x, y) != rhoOnly.pixel(x, y)) {
                firstDifference = x;
                break;
            }
    EXPECT_GE(firstDifference, advance);
    // The index is smaller than the rho: its ink is lower than the rho's top and narrower.
    const QFontMetrics am(QFont("Arial", size / 2), &drawn);
    EXPECT_LT(firstInkedColumn(drawn, advance) - advance, am.horizontalAdvance('a'));
    EXPECT_NE(firstInkedColumn(drawn, advance), -1);
}

// Anti-aliased edges are neither pure red nor pure black. So the test asks for over 50 fully red
// pixels and none fully black, which shows the painter's black pen never inks.
TEST(HtmlText, ColourTagDrawsRed) {
    QImage img = whiteImage(120, 80);
    QPainter p(&img);
    p.setFont(QFont("Arial", 40));
    p.setPen(Qt::black);
    EXPECT_EQ(HtmlTextOut(p, 0, 0, "<FONT COLOR=#FF0000>M"), "");
    int red = 0;
    int black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            red += img.pixel(x, y) == qRgb(255, 0, 0);
            black += img.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(black, 0);
}

// A grey background sets apart the untouched pixels from both the white fill and the red frame of
// the box.
TEST(HtmlText, ImageWithSourceDrawsPlaceholderBox) {
    QImage img(80, 80, QImage::Format_RGB32);
    const QRgb grey = qRgb(100, 100, 100);
    img.fill(grey);
    QPainter p(&img);
    p.setFont(QFont("Arial", kBaseSize));
    std::vector<HtmlRun> runs;
    QSize extent;
    // The text gives only a width. The expected box is 20 columns wide from x 10 and 40 rows tall
    // from y 10.
    EXPECT_EQ(HtmlDrawText(p, 10, 10, extent, true, "<img src=\"c:\\pic.bmp\" width=20>", &runs), "");
    // Painting is ended before the pixels are read.
    p.end();
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // The frame covers columns 10..29 and rows 10..49.
    for (int x = 10; x < 30; ++x) {
        EXPECT_EQ(img.pixel(x, 10), red) << x;
        EXPECT_EQ(img.pixel(x, 49), red) << x;
    }
    for (int y = 10; y < 50; ++y) {
        EXPECT_EQ(img.pixel(10, y), red) << y;
        EXPECT_EQ(img.pixel(29, y), red) << y;
        EXPECT_EQ(img.pixel(30, y), grey) << y;
        EXPECT_EQ(img.pixel(9, y), grey) << y;
    }
    EXPECT_EQ(img.pixel(20, 50), grey);
    EXPECT_EQ(img.pixel(20, 9), grey);
    // White inside, crossed by both diagonals.
    EXPECT_EQ(img.pixel(20, 14), white);
    EXPECT_EQ(img.pixel(20, 45), white);
    // Each of these rows must cross the inside of the box at exactly two red pixels, one for each
    // diagonal.
    for (int y : {13, 20, 40, 46}) {
        int inner = 0;
        for (int x = 11; x < 29; ++x) inner += img.pixel(x, y) == red;
        EXPECT_EQ(inner, 2) << y;
    }
    // The box adds nothing to the extent, matching the layout case where only "q" is a run.
    EXPECT_EQ(extent, QSize(0, 0));
}

TEST(HtmlText, SameExtentEveryTimeAndStacksEmptyAfterEachCall) {
    QImage img = whiteImage(100, 50);
    QPainter p(&img);
    const QFont start("Arial", kBaseSize);
    p.setFont(start);
    const QString header = "<font name=symbol>r<font name=arial size=-2>a";
    QSize first;
    ASSERT_EQ(HtmlTextExtent(p, header, first), "");
    EXPECT_GT(first.width(), 0);
    // A thousand draw-and-measure rounds: state left over from one call would show as a changed
    // extent or a non-empty stack in a later round.
    for (int i = 0; i < 1000; ++i) {
        QSize extent;
        ASSERT_EQ(HtmlTextOut(p, 0, 0, header), "");
        ASSERT_EQ(HtmlTextExtent(p, header, extent), "");
        ASSERT_EQ(extent, first) << i;
        ASSERT_TRUE(HtmlFontStateStack().empty());
        ASSERT_TRUE(HtmlStyleTagStack().empty());
    }
    EXPECT_EQ(p.font(), start);
}

TEST(HtmlText, FontPenAndBrushPutBackAfterUnclosedTagsAndErrors) {
    QImage img = whiteImage(300, 100);
    QPainter p(&img);
    const QFont start("Arial", 9);
    p.setFont(start);
    p.setPen(QColor(1, 2, 3));
    p.setBrush(QColor(4, 5, 6));
    // Each text leaves tags open or fails part-way: an unclosed FONT/B/I/SUB, an IMG, an unknown
    // attribute, a trailing "<" without ">", and an HR.
    for (const QString& text : {QString("<FONT NAME=COURIER NEW SIZE=30 COLOR=RED><B><I>x<SUB>2"),
                                QString("<B>x<IMG SRC=a.bmp>"), QString("<FONT SIZE=20>x<FONT X=2>y"),
                                QString("<PRE><U>x<"), QString("<HR>y")}) {
        SCOPED_TRACE(text.toStdString());
        // The return value is ignored; only the restored painter and empty stacks are checked.
        HtmlTextOut(p, 0, 0, text);
        EXPECT_EQ(p.font(), start);
        EXPECT_EQ(p.pen().color(), QColor(1, 2, 3));
        EXPECT_EQ(p.brush().color(), QColor(4, 5, 6));
        EXPECT_TRUE(HtmlFontStateStack().empty());
        EXPECT_TRUE(HtmlStyleTagStack().empty());
    }
}

// Each call takes one token off the front of rest. A ">" outside a tag stays text ("x>y"), and a
// "<" starts a tag that runs to the next ">".
TEST(HtmlText, NextTokenCutsTagsAndText) {
    struct Case {
        QString rest;
        std::vector<QString> tokens;
    };
    const std::vector<Case> cases = {
        {"plain", {"plain"}},
        {"ab<B>cd</>", {"ab", "<B>", "cd", "</>"}},
        {"<a><b>", {"<a>", "<b>"}},
        {"x>y<z>", {"x>y", "<z>"}},
    };
    for (const Case& c : cases) {
        QString rest = c.rest;
        std::vector<QString> tokens;
        while (!rest.isEmpty()) tokens.push_back(HtmlNextToken(rest));
        EXPECT_EQ(tokens, c.tokens) << c.rest.toStdString();
    }
    // A tag with no closing ">" throws, and the message quotes the tag body without its "<".
    QString rest = "<font name=arial";
    try {
        HtmlNextToken(rest);
        FAIL() << "no exception";
    } catch (const HtmlParserException& e) {
        EXPECT_STREQ(e.what(), "Missing > at font name=arial");
    }
}

// Names are matched without regard to case and with surrounding blanks ignored, "#RRGGBB" is hex,
// and a "cl" prefix is accepted. The "$" and decimal forms put red in the lowest byte: 255 is red
// and 16711680 (0xFF0000) is blue.
TEST(HtmlText, ParsesColourValues) {
    struct Case {
        const char* value;
        QColor color;
    };
    const Case cases[] = {
        {"red", QColor(255, 0, 0)},     {" Blue ", QColor(0, 0, 255)},  {"GREEN", QColor(0, 128, 0)},
        {"LIME", QColor(0, 255, 0)},    {"YELLOW", QColor(255, 255, 0)}, {"#00FF80", QColor(0, 255, 128)},
        {"#a0b0c0", QColor(160, 176, 192)}, {"clNavy", QColor(0, 0, 128)}, {"CLMAROON", QColor(128, 0, 0)},
        {"$0000FF", QColor(255, 0, 0)}, {"255", QColor(255, 0, 0)},     {"16711680", QColor(0, 0, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlParseColor(c.value), c.color) << c.value;
    // Rejected inputs: an unknown name, five hex digits, non-hex digits, an empty string, a
    // negative number and a "$" value above six hex digits.
    for (const char* bad : {"purple-ish", "#12345", "#GG0000", "", "-1", "$1000000"})
        EXPECT_THROW(HtmlParseColor(bad), HtmlAttributeException) << bad;
}

// The family is trimmed and compared without regard to case, but must match whole, so "Symbolic"
// is left alone. Letters map to Greek, digits stay, "-" becomes U+2212, and a non-symbol family
// keeps both text and family.
TEST(SymbolFont, MapsLettersByTheSymbolEncoding) {
    struct Case {
        QString family;
        QString text;
        QString mapped;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"symbol", "r", QString(QChar(0x03C1)), true},
        {"Symbol", "D", QString(QChar(0x0394)), true},
        {" SYMBOL ", "h", QString(QChar(0x03B7)), true},
        {"symbol", "ab1", QString(QChar(0x03B1)) + QChar(0x03B2) + "1", true},
        {"symbol", "W-w", QString(QChar(0x03A9)) + QChar(0x2212) + QChar(0x03C9), true},
        {"arial", "r", "r", false},
        {"Symbolic", "r", "r", false},
    };
    for (const Case& c : cases) {
        const FontText resolved = ResolveSymbolFont(c.family, c.text);
        EXPECT_EQ(resolved.text, c.mapped) << c.family.toStdString();
        EXPECT_EQ(resolved.family, c.replaced ? SymbolReplacementFamily() : c.family) << c.family.toStdString();
    }
    QFont font("symbol", 11);
    font.setBold(true);
    QString text = "m";
    // Rewrites text in place and returns a font in the replacement family with the same point size
    // and bold flag.
    const QFont drawn = SymbolResolvedFont(font, text);
    EXPECT_EQ(text, QString(QChar(0x03BC)));
    EXPECT_EQ(drawn.family(), SymbolReplacementFamily());
    EXPECT_EQ(drawn.pointSize(), 11);
    EXPECT_TRUE(drawn.bold());
}

// Keeps what HtmlTextOut returned during painting. The initial "not painted" makes the test fail
// if paintEvent never ran.
class HeaderWidget : public QWidget {
public:
    QString text;
    QString error = "not painted";

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        error = HtmlTextOut(p, 2, 2, text);
    }
};

// grab() renders the widget and so runs paintEvent. The last text is valid, so it also checks that
// HtmlLastError is cleared after the earlier failures.
TEST(HtmlText, MalformedTextInPaintEventReportsInsteadOfThrowing) {
    for (const auto& [text, message] : {std::pair<QString, QString>{"ab<B", "Missing > at B"},
                                        {"<font name=arial zz=1>x", "Unknown field in FONT: ZZ"},
                                        {"<font name=symbol>r<font name=arial size=-2>a", ""}}) {
        HeaderWidget widget;
        widget.resize(120, 40);
        widget.text = text;
        QPixmap shot;
        EXPECT_NO_THROW(shot = widget.grab());
        EXPECT_FALSE(shot.isNull());
        EXPECT_EQ(widget.error, message);
        EXPECT_EQ(HtmlLastError(), message);
    }
}

}  // namespace
}  // namespace quor
