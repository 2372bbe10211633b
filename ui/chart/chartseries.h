// A data series of a chart: our own points (kept in the order they were added), per-point
// colours (ChartColorNone breaks the line), named value lists, look record and flags. A
// QCPCurve subclass draws it on the chart's axes.
#pragma once

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "core/looks/chartlook.h"

namespace quor {

class Chart;
class ChartAxis;
class ChartSeries;

// One mark as drawn: the point's index, the box its text stands in before it is turned, the
// place it covers on the chart once turned, and its text and font.
struct MarkPlace {
    int index = -1;
    QPointF point;
    QRectF box;
    QRectF bounds;
    QString text;
    QFont font;
};

// The marks kept where labels would crowd: `bounds` are the places of the labels in their
// order along the series. No two kept labels overlap. The labels listed in `always` are kept,
// then the first and the last unless they would cover one of those; the others are thinned
// evenly (every k-th label, k as small as lets them stand clear of each other) and any that
// would still cover a kept one is left out. Returns the kept positions in `bounds`, in order.
std::vector<int> ThinMarkPlaces(const std::vector<QRectF>& bounds, const std::vector<int>& always);
// The same with the n places given one at a time: bounds(k) is asked only for the labels the
// thinning looks at (the result is that of the list of all n).
std::vector<int> ThinMarkPlaces(int n, const std::function<const QRectF&(int)>& bounds, const std::vector<int>& always);

// A named list of extra values, one per point.
struct ChartValueList {
    std::string name;
    arofdoubleM values;
};

// The adapter: a QCPCurve whose data are the transformed points and whose drawing is ours.
class SeriesCurve : public QCPCurve {
public:
    SeriesCurve(ChartSeries* series, QCPAxis* keyAxis, QCPAxis* valueAxis);
    ChartSeries* series() const { return series_; }
    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    ChartSeries* series_;
};

class ChartSeries : public QObject, public SeriesLookTarget {
    Q_OBJECT
public:
    ChartSeries(Chart* chart, ChartSeriesType type, ChartAxis* horizAxis, ChartAxis* vertAxis);
    // A series on no chart yet (owned by its creator; Chart::attachSeries shows it).
    explicit ChartSeries(ChartSeriesType type);
    // False for series owned elsewhere (Chart::attachSeries).
    bool ownedByChart = true;
    // Puts the adapter on a chart's axes / takes it off (chartattach.cpp).
    void attachToChart(Chart* chart, ChartAxis* horizAxis, ChartAxis* vertAxis);
    void detachFromChart();
    ~ChartSeries() override;

    SeriesLook& seriesLook() override { return look_; }
    const SeriesLook& look() const { return look_; }
    ChartSeriesType seriesType() const override { return type_; }
    Chart* chart() const { return chart_; }
    SeriesCurve* curve() const { return curve_; }
    ChartAxis* horizAxis() const { return horizAxis_; }
    ChartAxis* vertAxis() const { return vertAxis_; }

    // ---- points ----
    int count() const { return static_cast<int>(x_.size()); }
    int addXY(double x, double y, ChartColor color = ChartColorDefault, const QString& label = {});
    // Makes room for `points` points in all (a series of hundreds of thousands filled point by
    // point would otherwise move them all many times).
    void reservePoints(int points);
    // Appends `points` points of one colour, point(i, x, y, label) giving the i-th (0-based) of
    // them: the points of a long series filled in chunks on several threads, as addXY would add
    // them one by one.
    void appendPoints(int points, ChartColor color, const std::function<void(int i, double& x, double& y, QString& label)>& point);
    void clear();
    void deletePoint(int index);
    void setXY(int index, double x, double y);
    double xValue(int i) const { return x_[i]; }
    double yValue(int i) const { return y_[i]; }
    const arofdoubleM& xValues() const { return x_; }
    const arofdoubleM& yValues() const { return y_; }
    ChartColor pointColor(int i) const { return colors_[i]; }
    void setPointColor(int i, ChartColor c);
    // The text a mark shows beside the point (empty: no mark).
    QString label(int i) const { return labels_[i]; }
    void setLabel(int i, const QString& text);

    // ---- value lists ----
    // The two "StdError" lists of a series with error bars (absolute values of the bar ends).
    ChartValueList errorLow{"StdError", {}};
    ChartValueList errorHigh{"StdError", {}};
    // A list by name ("ind1" .. "ind3", "Skip", ...), created with zeros on first use.
    ChartValueList& valueList(const std::string& name);
    const ChartValueList* findValueList(const std::string& name) const;
    // Points whose entry in the list "Skip", or in the list named by hideList, is not 0 are
    // not drawn and take no part in hit tests and the automatic range.
    bool skipped(int i) const;
    // The name of a further list that hides points (empty: none), e.g. an exclusion mark.
    std::string hideList;

    // ---- the program's flags ----
    bool showErrorBars = false;
    bool extendToPlotEdges = false;
    bool extendVertical = false;   // extend along the vertical axis instead of the horizontal one
    bool excludeFromXAuto = false;
    bool excludeFromYAuto = false;
    bool ignoreMouse = false;
    bool noEditor = false;
    bool showInLegend = true;
    // Listed in the legend even without points (an inactive series then shows unchecked).
    bool legendWhenEmpty = false;
    // Marks that would cover each other are thinned (ThinMarkPlaces) as the chart is drawn, so
    // the choice follows every zoom and resize; keptMark (a point index, -1 none) is always
    // drawn, like the first and the last mark.
    bool thinMarks = false;
    int keptMark = -1;
    // Stairs: from each point a horizontal step to the next point's X, then a vertical one.
    bool stairs = false;
    // A point coloured ChartColorNone is still drawn (pointer, error bar, mark) in the colour
    // of the point before it; only the line from it on to the next point is left out. Without
    // the flag such a point is a null point: not drawn and the line broken on both sides.
    bool noneEndsSegment = false;
    // An area series fills from its line to this value of its vertical axis (which may lie
    // outside the plot) instead of to 0 clamped to the plot.
    bool useAreaOrigin = false;
    double areaOrigin = 0;
    ChartSeries* linkedSeries = nullptr;
    std::string defaultLook;
    void StoreDefault() { defaultLook = SeriesLookToText(look_, type_); }

    bool active() const { return active_; }
    void setActive(bool on);
    QString title() const { return title_; }   // HTML-like text
    void setTitle(const QString& t) { title_ = t; }

    // ---- look ----
    // The colour of the series (the chart's palette colour while the look says "default").
    QColor color() const;
    void setColor(const QColor& c);
    QColor pointQColor(int i) const;
    // A point coloured "none" that is not drawn (see noneEndsSegment).
    bool nullPoint(int i) const;
    // Pixel position of point i on the chart's last layout (NaN where it has no place),
    // extendToPlotEdges applied.
    QPointF pointPixel(int i) const;
    // Index of the point nearest to pos within `tolerance` pixels, or -1; a press on the line
    // between two drawn points gives the first of them.
    int pointAt(QPointF pos, double tolerance = 4) const;
    // Re-sends the points to the adapter (after the axes changed their transform).
    void updateCurveData();
    // Draws the series (lines, error bars, pointers, marks) with the painter.
    void drawSeries(QPainter& painter) const;
    // The legend symbol in a rectangle.
    void drawSymbol(QPainter& painter, const QRectF& rect) const;
    // Draws the marks: each point's label beside it (points with an empty label get none).
    void drawMarks(QPainter& painter) const;
    // The marks drawMarks draws on the chart's last layout (thinned when thinMarks is set).
    // `device`: the device the text is measured for (the chart when null).
    std::vector<MarkPlace> markPlaces(const QPaintDevice* device = nullptr) const;

signals:
    void activeChanged(bool active);

private:
    bool drawsLine() const { return type_ == ChartSeriesType::Line || type_ == ChartSeriesType::FastLine; }
    bool drawsPointer() const;

    Chart* chart_;
    ChartSeriesType type_;
    ChartAxis* horizAxis_;
    ChartAxis* vertAxis_;
    SeriesCurve* curve_ = nullptr;
    SeriesLook look_;
    arofdoubleM x_, y_;
    std::vector<ChartColor> colors_;
    std::vector<QString> labels_;
    std::vector<ChartValueList> lists_;
    bool active_ = true;
    QString title_;
    int paletteIndex_ = 0;
};

}  // namespace quor
