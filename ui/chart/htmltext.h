// Short texts with HTML-like tags, measured and drawn on a QPainter.
//
// Column headers and corner axis titles mix a Greek letter of the Symbol font with a smaller
// Latin index, e.g. "<font name=symbol>r<font name=arial size=-2>a" (rho with the index a).
// The tags understood: BR, P, BIG, SMALL, H1-H6, SUB, SUPER, PRE, FONT (NAME/FAMILY, SIZE,
// COLOR, WEIGHT), CENTER, B/BOLD/STRONG, I, U, STRIKE, their closing tags, "</>" (closes the
// last opened tag), HR and IMG; the entities &lt; &gt; &amp; &quot;. Any other tag is drawn as
// text, brackets included.
//
// Errors never leave these routines: a text with a "<" and no ">" or a bad FONT attribute
// stops the layout at the fault, keeps what was drawn, puts the painter's font back and
// returns the message (also kept for HtmlLastError). Both tag stacks start empty at every call,
// so tags a text leaves open never reach a later call. IMG never reads a file: with a SRC it
// draws the placeholder box.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include <stdexcept>
#include <vector>

class QPainter;
class QPaintDevice;

namespace quor {

// A "<" without a later ">".
class HtmlParserException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A FONT attribute, WEIGHT value, colour or number that cannot be read.
class HtmlAttributeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The font state the tags save and restore: the font and its colour.
struct HtmlFontState {
    QFont font;
    QColor color;
};

// One text run as laid out (for callers that want to know where things went, e.g. tests).
struct HtmlRun {
    QString text;   // after the entities, before the Symbol mapping
    QPoint topLeft; // the pen position the run was placed at (y = top of the line)
    QFont font;     // the font as the tags left it (family as named in the text)
    QColor color;
    int width = 0;
    int height = 0;
};

// Layout state of one call.
struct HtmlDrawState {
    QPainter* canvas = nullptr;
    int x0 = 0;         // left edge: where line breaks return to
    int x = 0;          // pen position; y is the top of the current line
    int y = 0;
    int lineHeight = 0;
    bool centre = false;
    bool draw = false;  // false: measure only (text runs are not drawn)
    QSize extent{0, 0}; // largest x reached, largest line height
    bool tagSavedFont = false;         // the tag being handled pushed a font state
    bool previousTagSavedFont = false; // the tag before it did
    bool afterLineBreak = false;       // the next run opens a new line
    HtmlFontState current;
    std::vector<HtmlRun>* runs = nullptr;
};

// Lays the text out from (x, y) (y = top of the first line), drawing it when `draw` is set, and
// returns the extent: the largest x reached (absolute) and the largest line height. The
// painter's font, pen and brush are the same afterwards. Returns "" or the error message.
QString HtmlDrawText(QPainter& canvas, int x, int y, QSize& extent, bool draw, const QString& text,
                     std::vector<HtmlRun>* runs = nullptr);
// HtmlDrawText at (0, 0) without drawing: the extent is the text's width and height.
QString HtmlTextExtent(QPainter& canvas, const QString& text, QSize& extent);
// HtmlDrawText drawing at (x, y).
QString HtmlTextOut(QPainter& canvas, int x, int y, const QString& text);
// The message of the most recent call ("" when it succeeded).
QString HtmlLastError();

// The steps, public for the layers that build on them.
// Cuts the next token (a tag with its brackets, or the text up to the next "<") off `rest`.
// Throws HtmlParserException("Missing > at " + rest) for a "<" without a later ">".
QString HtmlNextToken(QString& rest);
void HtmlProcessToken(HtmlDrawState& state, QString token);
// `tag` is the whole upper-cased tag, "<FONT ...>". Throws HtmlAttributeException.
void HtmlApplyFontTag(HtmlDrawState& state, const QString& tag);
// Colour names, "#RRGGBB", the standard "cl" colour names and integers ($00BBGGRR, decimal or
// "$" hex). Throws HtmlAttributeException.
QColor HtmlParseColor(const QString& value);
void HtmlTextRun(HtmlDrawState& state, QString text);
void HtmlDrawImage(HtmlDrawState& state, const QString& tag);

// The absolute height of a font on a device in pixels (the em height: points at the device's
// resolution). Sub- and superscripts and line breaks move by it.
int HtmlFontHeight(const QFont& font, const QPaintDevice* device);

// The two stacks (empty between calls).
const std::vector<HtmlFontState>& HtmlFontStateStack();
const std::vector<QString>& HtmlStyleTagStack();

}  // namespace quor
