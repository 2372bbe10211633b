// Look texts of chart axes and series: one-line text forms of brushes, pens, gradients,
// fonts, shadows, axis looks and series looks, kept in the settings file and in the
// geological model files.
//
// The records below hold the values the texts carry and nothing else; the chart layer
// embeds them in its axes and series and maps them to its drawing objects. Colours stay
// signed 32-bit colour values (red in the low byte, negative = system colour, ChartColorNone,
// ChartColorDefault) and enumerations stay ordinals, so every field survives a round trip,
// also the ones the drawing cannot show.
//
// Separators: series and axis looks "~", brush "#", pen "&", gradient "$", font "^",
// shadow "@". Names and titles are written with every blank as "*".
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/numerics/arrays.h"

namespace quor {

// ---- colours and enumeration ordinals ----
using ChartColor = int32_t;
inline constexpr ChartColor ChartColorNone = 536870911;     // no colour
inline constexpr ChartColor ChartColorDefault = 536870912;  // the chart's default colour
inline constexpr ChartColor ChartColorBlack = 0;
inline constexpr ChartColor ChartColorWhite = 0xFFFFFF;
// System colour with index i (high bit set, index in the low byte).
inline constexpr ChartColor SystemColor(int index) { return static_cast<ChartColor>(0x80000000u | static_cast<uint32_t>(index)); }
// Red, green and blue (0..255) as a colour value.
inline constexpr ChartColor RgbColor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Axis values (limits, increments, bases) the charts can scale: the axis editor takes none
// beyond it and a look text holding one keeps that field.
inline constexpr double LargestAxisValue = 1e30;

enum BrushStyleOrd { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum PenStyleOrd { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum PenModeOrd { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
                  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };
enum PenEndStyleOrd { esRound, esSquare, esFlat };
enum GradientDirectionOrd { gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft,
                            gdFromBottomLeft, gdRadial, gdDiagonalUp, gdDiagonalDown };
enum FontPitchOrd { fpDefault, fpVariable, fpFixed };
enum AxisLabelAlignOrd { alDefault, alOpposite };
enum AxisLabelStyleOrd { talAuto, talNone, talValue, talMark, talText };
enum TeeUnitsOrd { muPercent, muPixels };
enum BevelCutOrd { bvNone, bvLowered, bvRaised, bvSpace };
enum ShapeStyleOrd { fosRectangle, fosRoundRectangle };
enum MarksStyleOrd { smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend, smsPercentTotal,
                     smsLabelPercentTotal, smsXValue, smsXY };
enum PointerStyleOrd { psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond,
                       psSmallDot, psNothing, psLeftTriangle, psRightTriangle };
enum ArrowHeadStyleOrd { ahNone, ahLine, ahSolid };
enum ErrorSeriesStyleOrd { essLeft, essRight, essLeftRight, essTop, essBottom, essTopBottom };
enum ErrorWidthUnitsOrd { ewuPercent, ewuPixels };

// ---- nested records ----
struct ChartBrush {
    ChartColor color = ChartColorWhite;
    int32_t style = bsSolid;
    friend bool operator==(const ChartBrush&, const ChartBrush&) = default;
};

struct ChartPen {
    ChartColor color = ChartColorBlack;
    bool smallDots = false;
    int32_t endStyle = esRound;
    bool visible = true;
    int32_t style = psSolid;
    int32_t mode = pmCopy;
    int32_t width = 1;
    friend bool operator==(const ChartPen&, const ChartPen&) = default;
};

struct ChartGradient {
    int32_t balance = 50;
    int32_t direction = gdTopBottom;
    int32_t radialX = 0;
    ChartColor midColor = ChartColorNone;
    ChartColor endColor = ChartColorWhite;
    int32_t radialY = 0;
    ChartColor startColor = ChartColorWhite;
    bool visible = false;
    friend bool operator==(const ChartGradient&, const ChartGradient&) = default;
};

struct ChartShadow {
    ChartColor color = RgbColor(128, 128, 128);
    int32_t horizSize = 0;
    int32_t transparency = 0;  // 0..100
    int32_t vertSize = 0;
    // Both sizes at once (the shadow text's first field).
    void setSize(int32_t s) { horizSize = vertSize = s; }
    int32_t size() const { return horizSize > vertSize ? horizSize : vertSize; }
    friend bool operator==(const ChartShadow&, const ChartShadow&) = default;
};

struct ChartFont {
    int32_t charset = 1;
    ChartColor color = ChartColorBlack;
    int32_t height = -11;  // negative: character height in pixels at pixelsPerInch
    int32_t interCharSize = 0;
    int32_t size = 8;  // points
    int32_t pixelsPerInch = 96;
    int32_t pitch = fpDefault;
    ChartGradient gradient;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string name = "Tahoma";
    // Setting the size sets the height for the present pixels per inch, so a size read
    // after a height wins over it.
    void setSize(int32_t points);
    friend bool operator==(const ChartFont&, const ChartFont&) = default;
};

// ---- axis look ----
struct AxisLook {
    bool automatic = true;                       // 0
    ChartPen axisPen{ChartColorBlack, false, esFlat, true, psSolid, pmCopy, 2};  // 1
    ChartPen grid{RgbColor(128, 128, 128), false, esRound, true, psDot, pmCopy, 1};  // 2
    bool gridCentered = false;                   // 3
    bool inverted = false;                       // 4
    bool horizontal = false;                     // 5
    bool otherSide = false;                      // 6
    bool labels = true;                          // 7
    int32_t labelsAlign = alDefault;             // 8
    int32_t labelsAngle = 0;                     // 9
    bool labelsExponent = false;                 // 10
    ChartFont labelsFont;                        // 11
    bool labelsMultiLine = false;                // 12
    bool labelsOnAxis = true;                    // 13
    int32_t labelsSeparation = 10;               // 14
    int32_t labelsSize = 0;                      // 15
    int32_t labelStyle = talAuto;                // 16
    bool logarithmic = false;                    // 17
    int32_t maximumOffset = 0;                   // 18
    int32_t minimumOffset = 0;                   // 19
    ChartPen minorGrid{RgbColor(128, 128, 128), false, esRound, false, psDot, pmCopy, 1};  // 20
    int32_t minorTickCount = 3;                  // 21
    int32_t minorTickLength = 2;                 // 22
    ChartPen minorTicks{RgbColor(128, 128, 128), false, esRound, true, psSolid, pmCopy, 1};  // 23
    double startPosition = 0;                    // 24
    double endPosition = 100;                    // 25
    double positionPercent = 0;                  // 26
    int32_t positionUnits = muPercent;           // 27
    bool roundFirstLabel = true;                 // 28
    int32_t tickInnerLength = 0;                 // 29
    int32_t tickLength = 4;                      // 30
    ChartPen ticks{RgbColor(128, 128, 128), false, esRound, true, psSolid, pmCopy, 1};  // 31
    ChartPen ticksInner{RgbColor(128, 128, 128), false, esRound, true, psSolid, pmCopy, 1};  // 32
    bool tickOnLabelsOnly = true;                // 33
    int32_t titleAngle = 0;                      // 34
    ChartFont titleFont;                         // 35
    bool titleVisible = true;                    // 36
    int32_t titleSize = 0;                       // 37
    bool visible = true;                         // 38
    int32_t decadeShift = 3;                     // 39
    bool roundedLimits = false;                  // 40
    bool minDecadeOn = false;                    // 41
    double minDecade = 0.01;                     // 42
    bool automaticMinimum = true;                // 43
    bool automaticMaximum = true;                // 44
    double logarithmicBase = 10;                 // 45
    double increment = 0;                        // 46
    double storedMinimum = 0;                    // 47
    double storedMaximum = 0;                    // 48
    double minimum = 0;                          // 49
    double maximum = 0;                          // 50
    bool autoLogFormat = false;                  // 51
    bool useStoredLimits = false;                // 52
    std::string titleCaption;                    // 53
    friend bool operator==(const AxisLook&, const AxisLook&) = default;
};

// What AxisFromText writes into. Every setter stores into axisLook(); an axis of the chart
// layer overrides the ones with side effects. The reader calls them in this order: fields
// 0 to 4, 5 and 6 only with placement, 7 to 16, 18 to 37, 39 to 46, 49, 50, 51, 17, 52.
class AxisLookTarget {
public:
    virtual ~AxisLookTarget() = default;
    virtual AxisLook& axisLook() = 0;

    virtual void setAutomatic(bool v) { axisLook().automatic = v; }
    virtual void setAxisPen(const ChartPen& v) { axisLook().axisPen = v; }
    virtual void setGrid(const ChartPen& v) { axisLook().grid = v; }
    virtual void setGridCentered(bool v) { axisLook().gridCentered = v; }
    virtual void setInverted(bool v) { axisLook().inverted = v; }
    virtual void setHorizontal(bool v) { axisLook().horizontal = v; }
    virtual void setOtherSide(bool v) { axisLook().otherSide = v; }
    virtual void setLabels(bool v) { axisLook().labels = v; }
    virtual void setLabelsAlign(int32_t v) { axisLook().labelsAlign = v; }
    virtual void setLabelsAngle(int32_t v) { axisLook().labelsAngle = v; }
    virtual void setLabelsExponent(bool v) { axisLook().labelsExponent = v; }
    virtual void setLabelsFont(const ChartFont& v) { axisLook().labelsFont = v; }
    virtual void setLabelsMultiLine(bool v) { axisLook().labelsMultiLine = v; }
    virtual void setLabelsOnAxis(bool v) { axisLook().labelsOnAxis = v; }
    virtual void setLabelsSeparation(int32_t v) { axisLook().labelsSeparation = v; }
    virtual void setLabelsSize(int32_t v) { axisLook().labelsSize = v; }
    virtual void setLabelStyle(int32_t v) { axisLook().labelStyle = v; }
    virtual void setLogarithmic(bool v) { axisLook().logarithmic = v; }
    virtual void setMaximumOffset(int32_t v) { axisLook().maximumOffset = v; }
    virtual void setMinimumOffset(int32_t v) { axisLook().minimumOffset = v; }
    virtual void setMinorGrid(const ChartPen& v) { axisLook().minorGrid = v; }
    virtual void setMinorTickCount(int32_t v) { axisLook().minorTickCount = v; }
    virtual void setMinorTickLength(int32_t v) { axisLook().minorTickLength = v; }
    virtual void setMinorTicks(const ChartPen& v) { axisLook().minorTicks = v; }
    virtual void setStartPosition(double v) { axisLook().startPosition = v; }
    virtual void setEndPosition(double v) { axisLook().endPosition = v; }
    virtual void setPositionPercent(double v) { axisLook().positionPercent = v; }
    virtual void setPositionUnits(int32_t v) { axisLook().positionUnits = v; }
    virtual void setRoundFirstLabel(bool v) { axisLook().roundFirstLabel = v; }
    virtual void setTickInnerLength(int32_t v) { axisLook().tickInnerLength = v; }
    virtual void setTickLength(int32_t v) { axisLook().tickLength = v; }
    virtual void setTicks(const ChartPen& v) { axisLook().ticks = v; }
    virtual void setTicksInner(const ChartPen& v) { axisLook().ticksInner = v; }
    virtual void setTickOnLabelsOnly(bool v) { axisLook().tickOnLabelsOnly = v; }
    virtual void setTitleAngle(int32_t v) { axisLook().titleAngle = v; }
    virtual void setTitleFont(const ChartFont& v) { axisLook().titleFont = v; }
    virtual void setTitleVisible(bool v) { axisLook().titleVisible = v; }
    virtual void setTitleSize(int32_t v) { axisLook().titleSize = v; }
    virtual void setDecadeShift(int32_t v) { axisLook().decadeShift = v; }
    virtual void setRoundedLimits(bool v) { axisLook().roundedLimits = v; }
    virtual void setMinDecadeOn(bool v) { axisLook().minDecadeOn = v; }
    virtual void setMinDecade(double v) { axisLook().minDecade = v; }
    virtual void setAutomaticMinimum(bool v) { axisLook().automaticMinimum = v; }
    virtual void setAutomaticMaximum(bool v) { axisLook().automaticMaximum = v; }
    virtual void setLogarithmicBase(double v) { axisLook().logarithmicBase = v; }
    virtual void setIncrement(double v) { axisLook().increment = v; }
    // Stored directly, without any check of the limits against each other.
    virtual void setMinimum(double v) { axisLook().minimum = v; }
    virtual void setMaximum(double v) { axisLook().maximum = v; }
    virtual void setAutoLogFormat(bool v) { axisLook().autoLogFormat = v; }
    virtual void setUseStoredLimits(bool v) { axisLook().useStoredLimits = v; }
};

// A plain axis look as a target (tests, scratch looks).
struct AxisLookRecord : AxisLookTarget {
    AxisLook look;
    AxisLookRecord() = default;
    explicit AxisLookRecord(const AxisLook& l) : look(l) {}
    AxisLook& axisLook() override { return look; }
};

// ---- series look ----
enum class ChartSeriesType { Line, Point, FastLine, Area, Bar, ErrorBar, HighLow };

// Type name ("Line", "Fast Line", ...) and class name ("TLineSeries", ...) of a series type.
// The names are the same in both interface languages.
std::string SeriesTypeName(ChartSeriesType type);
std::string SeriesClassName(ChartSeriesType type);

struct SeriesMarksCallout {
    int32_t length = 0;
    bool visible = false;
    ChartPen arrow;
    int32_t arrowHead = ahNone;
    int32_t arrowHeadSize = 8;
    int32_t distance = 0;
    int32_t style = psRectangle;
    ChartBrush brush;  // its colour is the callout colour
    int32_t horizSize = 4;
    ChartPen pen;
    int32_t vertSize = 4;
    ChartGradient gradient;
    friend bool operator==(const SeriesMarksCallout&, const SeriesMarksCallout&) = default;
};

struct SeriesMarks {
    int32_t angle = 0;
    ChartPen arrow{ChartColorWhite, false, esRound, true, psSolid, pmCopy, 1};
    int32_t arrowLength = 8;
    SeriesMarksCallout callout;
    int32_t bevel = bvNone;
    int32_t bevelWidth = 2;
    ChartBrush brush{RgbColor(255, 255, 225), bsSolid};  // its colour is the marks' back colour and colour
    bool clip = false;
    ChartFont font;
    ChartPen frame;
    ChartGradient gradient;
    bool multiLine = false;
    int32_t shapeStyle = fosRectangle;
    int32_t style = smsLabel;
    bool visible = false;
    int32_t transparency = 0;
    ChartShadow shadow;
    bool transparent = false;
    int32_t drawEvery = 1;
    friend bool operator==(const SeriesMarks&, const SeriesMarks&) = default;
};

struct SeriesPointer {
    ChartBrush brush;  // its colour is the pointer colour
    bool dark3D = true;
    ChartGradient gradient;
    int32_t horizSize = 4;
    ChartPen pen;
    int32_t style = psRectangle;
    int32_t vertSize = 4;
    bool visible = false;
    friend bool operator==(const SeriesPointer&, const SeriesPointer&) = default;
};

struct SeriesLook {
    ChartColor seriesColor = ChartColorDefault;  // 0, 1
    bool colorEachPoint = false;                 // 2
    ChartBrush brush;                            // 3
    ChartPen pen;                                // 4
    int32_t cursor = 0;                          // 5
    SeriesMarks marks;                           // 6..38, 40, last field
    bool singlePoint = true;                     // 39
    // Type-specific blocks (only the block of the series' type is written).
    ChartPen linePen;                            // line and point series
    ChartPen errorPen;                           // error-bar series
    int32_t errorStyle = essTopBottom;
    int32_t errorWidth = 100;
    int32_t errorWidthUnits = ewuPercent;
    ChartBrush highBrush;                        // high-low series
    ChartPen highPen;
    ChartBrush lowBrush;
    ChartPen lowPen;
    int32_t highLowTransparency = 0;
    SeriesPointer pointer;                       // line and point series
    friend bool operator==(const SeriesLook&, const SeriesLook&) = default;
};

// What SeriesLookFromText writes into; the same pattern as AxisLookTarget. The reader calls
// the setters in field order (colour twice, pens given twice set twice).
class SeriesLookTarget {
public:
    virtual ~SeriesLookTarget() = default;
    virtual SeriesLook& seriesLook() = 0;
    virtual ChartSeriesType seriesType() const = 0;

    virtual void setSeriesColor(ChartColor v) { seriesLook().seriesColor = v; }
    virtual void setColorEachPoint(bool v) { seriesLook().colorEachPoint = v; }
    virtual void setBrush(const ChartBrush& v) { seriesLook().brush = v; }
    virtual void setPen(const ChartPen& v) { seriesLook().pen = v; }
    virtual void setCursor(int32_t v) { seriesLook().cursor = v; }
    virtual void setMarksAngle(int32_t v) { seriesLook().marks.angle = v; }
    virtual void setMarksArrow(const ChartPen& v) { seriesLook().marks.arrow = v; }
    virtual void setMarksArrowLength(int32_t v) { seriesLook().marks.arrowLength = v; }
    virtual void setCalloutLength(int32_t v) { seriesLook().marks.callout.length = v; }
    virtual void setCalloutVisible(bool v) { seriesLook().marks.callout.visible = v; }
    virtual void setCalloutArrow(const ChartPen& v) { seriesLook().marks.callout.arrow = v; }
    virtual void setCalloutArrowHead(int32_t v) { seriesLook().marks.callout.arrowHead = v; }
    virtual void setCalloutArrowHeadSize(int32_t v) { seriesLook().marks.callout.arrowHeadSize = v; }
    virtual void setCalloutDistance(int32_t v) { seriesLook().marks.callout.distance = v; }
    virtual void setCalloutStyle(int32_t v) { seriesLook().marks.callout.style = v; }
    virtual void setCalloutColor(ChartColor v) { seriesLook().marks.callout.brush.color = v; }
    virtual void setCalloutBrush(const ChartBrush& v) { seriesLook().marks.callout.brush = v; }
    virtual void setCalloutHorizSize(int32_t v) { seriesLook().marks.callout.horizSize = v; }
    virtual void setCalloutPen(const ChartPen& v) { seriesLook().marks.callout.pen = v; }
    virtual void setCalloutVertSize(int32_t v) { seriesLook().marks.callout.vertSize = v; }
    virtual void setCalloutGradient(const ChartGradient& v) { seriesLook().marks.callout.gradient = v; }
    virtual void setMarksBackColor(ChartColor v) { seriesLook().marks.brush.color = v; }
    virtual void setMarksBevel(int32_t v) { seriesLook().marks.bevel = v; }
    virtual void setMarksBevelWidth(int32_t v) { seriesLook().marks.bevelWidth = v; }
    virtual void setMarksBrush(const ChartBrush& v) { seriesLook().marks.brush = v; }
    virtual void setMarksClip(bool v) { seriesLook().marks.clip = v; }
    virtual void setMarksColor(ChartColor v) { seriesLook().marks.brush.color = v; }
    virtual void setMarksFont(const ChartFont& v) { seriesLook().marks.font = v; }
    virtual void setMarksFrame(const ChartPen& v) { seriesLook().marks.frame = v; }
    virtual void setMarksGradient(const ChartGradient& v) { seriesLook().marks.gradient = v; }
    virtual void setMarksMultiLine(bool v) { seriesLook().marks.multiLine = v; }
    virtual void setMarksShapeStyle(int32_t v) { seriesLook().marks.shapeStyle = v; }
    virtual void setMarksStyle(int32_t v) { seriesLook().marks.style = v; }
    virtual void setMarksVisible(bool v) { seriesLook().marks.visible = v; }
    virtual void setMarksTransparency(int32_t v) { seriesLook().marks.transparency = v; }
    virtual void setMarksShadow(const ChartShadow& v) { seriesLook().marks.shadow = v; }
    virtual void setSinglePoint(bool v) { seriesLook().singlePoint = v; }
    virtual void setMarksTransparent(bool v) { seriesLook().marks.transparent = v; }
    virtual void setLinePen(const ChartPen& v) { seriesLook().linePen = v; }
    virtual void setErrorPen(const ChartPen& v) { seriesLook().errorPen = v; }
    virtual void setErrorStyle(int32_t v) { seriesLook().errorStyle = v; }
    virtual void setErrorWidth(int32_t v) { seriesLook().errorWidth = v; }
    virtual void setErrorWidthUnits(int32_t v) { seriesLook().errorWidthUnits = v; }
    virtual void setHighBrush(const ChartBrush& v) { seriesLook().highBrush = v; }
    virtual void setHighPen(const ChartPen& v) { seriesLook().highPen = v; }
    virtual void setLowBrush(const ChartBrush& v) { seriesLook().lowBrush = v; }
    virtual void setLowPen(const ChartPen& v) { seriesLook().lowPen = v; }
    virtual void setHighLowTransparency(int32_t v) { seriesLook().highLowTransparency = v; }
    virtual void setPointerColor(ChartColor v) { seriesLook().pointer.brush.color = v; }
    virtual void setPointerBrush(const ChartBrush& v) { seriesLook().pointer.brush = v; }
    virtual void setPointerDark3D(bool v) { seriesLook().pointer.dark3D = v; }
    virtual void setPointerGradient(const ChartGradient& v) { seriesLook().pointer.gradient = v; }
    virtual void setPointerHorizSize(int32_t v) { seriesLook().pointer.horizSize = v; }
    virtual void setPointerPen(const ChartPen& v) { seriesLook().pointer.pen = v; }
    virtual void setPointerStyle(int32_t v) { seriesLook().pointer.style = v; }
    virtual void setPointerVertSize(int32_t v) { seriesLook().pointer.vertSize = v; }
    virtual void setPointerVisible(bool v) { seriesLook().pointer.visible = v; }
    virtual void setDrawEvery(int32_t v) { seriesLook().marks.drawEvery = v; }
};

// A plain series look of a given type as a target.
struct SeriesLookRecord : SeriesLookTarget {
    SeriesLook look;
    ChartSeriesType type = ChartSeriesType::Line;
    SeriesLookRecord() = default;
    explicit SeriesLookRecord(ChartSeriesType t, const SeriesLook& l = {}) : look(l), type(t) {}
    SeriesLook& seriesLook() override { return look; }
    ChartSeriesType seriesType() const override { return type; }
};

// A look text that cannot be applied: a field that is not an integer where one belongs, a
// series text that ends inside its type-specific or pointer block, a high-low transparency
// above 100. The fields before the bad one stay applied.
class LookTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- word and number reading ----
using TEEarofint = arofintM;
using TEEarofstr = arofstrM;

std::string ReplaceCharWithSpace(std::string_view text, char c);
// Words separated by runs of blanks and tabs, the first skip words left out.
TEEarofstr ParseLookWords(std::string_view text, int skip = 0);
// The words that read as decimal numbers (first ',' as '.'), rounded half to even; words are
// counted from 0 whether they read or not, those before skip are left out.
TEEarofint ParseLookNumbers(std::string_view text, int skip = 0);

// General number form with up to 15 significant digits and '.' ("0.01", "1E-5", "1E15").
std::string LookFloatToText(double v);

// ---- nested forms ----
std::string BrushToText(const ChartBrush& b);
std::string PenToText(const ChartPen& p);
std::string GradientToText(const ChartGradient& g);
std::string ChartFontToText(const ChartFont& f);
std::string ShadowToText(const ChartShadow& s);
// The readers return nothing for a text with fewer numbers (or words) than the form has.
// TextToChartFont starts from `base` (so pixels per inch and a rejected gradient keep their values).
std::optional<ChartBrush> TextToBrush(std::string_view text);
std::optional<ChartPen> TextToPen(std::string_view text);
std::optional<ChartGradient> TextToGradient(std::string_view text);
std::optional<ChartFont> TextToChartFont(std::string_view text, const ChartFont& base = {});
std::optional<ChartShadow> TextToShadow(std::string_view text);

// ---- axis and series looks ----
std::string AxisToText(const AxisLook& axis);
// Applies an axis-look text. Returns false (nothing applied) for a text without words or
// with fewer than 53 fields; throws LookTextError on a bad field, the earlier fields applied.
// A number beyond what its field allows (a Boolean other than 0 and 1 among them; in a nested
// pen, brush, gradient, font or shadow text, any of its numbers) is a damaged field and keeps
// its present value.
bool AxisFromText(AxisLookTarget& axis, std::string_view text, bool withPlacement);
// Applies an axis-look text kept in the settings file to an axis of a view (without
// placement). A bad field ends the reading, the earlier fields applied. Whether the range
// follows stored limits is the view's own design (the views that keep such limits set it
// before their looks are read): the text cannot switch it on for an axis without them, whose
// range would then shrink to 0..0.
void AxisFromStoredText(AxisLookTarget& axis, std::string_view text);
void CopyAxisLook(const AxisLook& source, AxisLookTarget& target);

std::string SeriesLookToText(const SeriesLook& look, ChartSeriesType type);
std::string SeriesLookToText(SeriesLookTarget& series);
// False when the series is absent or the text empty; true otherwise, also when the text is
// too short or of another type and nothing is applied. Throws LookTextError as above.
bool SeriesLookFromText(SeriesLookTarget* series, std::string_view text);
void CopySeriesLook(SeriesLookTarget* source, SeriesLookTarget* target);

}  // namespace quor
