// One of the four axes of a chart: the axis look record plus the program's own axis fields,
// drawn by a linear QCPAxis that plots transformed values (identity on a linear axis, the
// natural logarithm on a logarithmic one) with a ticker of ours. Everything that maps a value
// to a pixel or back goes through forward()/inverse().
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <string>

#include <qcustomplot.h>

#include "ui/chart/linlog.h"
#include "core/looks/chartlook.h"

namespace quor {

class Chart;
class ChartSeries;

enum class AxisSide { Left, Right, Top, Bottom };

class ChartAxis : public QObject, public AxisLookTarget, public AxisRangeState {
    Q_OBJECT
public:
    ChartAxis(Chart* chart, QCPAxis* axis, AxisSide side);

    AxisLook& axisLook() override { return look_; }
    const AxisLook& look() const { return look_; }
    QCPAxis* qcpAxis() const { return axis_; }
    Chart* chart() const { return chart_; }
    AxisSide side() const { return side_; }
    bool isHorizontal() const { return side_ == AxisSide::Top || side_ == AxisSide::Bottom; }

    // ---- the program's fields ----
    double displayOffset = 0;   // shown value = (value + displayOffset) * displayFactor
    double displayFactor = 1;
    std::string defaultLook;    // restored by "Default"
    bool cornerTitle = false;   // title drawn as HTML-like text 3 px off a corner of the plot
    int cornerTitlePos = 0;     // 1 upper left, 2 upper right, 3 lower right, 4 lower left; 0 normal place
    std::function<void(ChartAxis*)> onLogarithmicChange;
    // Label format of linear labels ("##0.###") or of exponent labels on a log axis.
    QString valueFormat = QStringLiteral("##0.###");
    // The label step that equal scales chose for the present drawing (0: none). It takes the
    // place of the look's increment while drawing but is no part of the look, so it is neither
    // saved nor kept for the next drawing: the look's increment is the user's own.
    double equalScaleIncrement = 0;
    // The label step the ticker starts from: the equal-scale one, else the look's.
    double labelIncrement() const { return equalScaleIncrement > 0 ? equalScaleIncrement : look_.increment; }

    // ---- look ----
    QString title() const { return QString::fromStdString(look_.titleCaption); }
    void setTitle(const QString& t) { look_.titleCaption = t.toStdString(); }
    bool logarithmic() const { return look_.logarithmic; }
    // Switches the mode; with autoLogFormat the label format, exponent labels, minor tick count
    // and increment follow, and onLogarithmicChange is fired when the value changed.
    void setLogarithmic(bool on) override;
    void setInverted(bool on) override { look_.inverted = on; }
    bool visible() const { return look_.visible; }
    void setVisible(bool v) { look_.visible = v; }
    void StoreDefault();
    std::string lookText() const { return AxisToText(look_); }

    // ---- limits ----
    double minimum() const { return look_.minimum; }
    double maximum() const { return look_.maximum; }
    bool automatic() const { return look_.automatic; }
    void setAutomatic(bool a) override { look_.automatic = a; }
    // Sets both limits and switches the automatic range off.
    void setMinMax(double lo, double hi);
    // The automatic range over the active series on this axis (those excluded from the
    // automatic range of this direction left out); false when no series has a usable value.
    bool dataRange(double& lo, double& hi) const;
    // The range computation (automatic and stored limits, lin-log state, rounding, zone) unless
    // the range is held; then the mapping follows the limits.
    void ComputeRange();
    void computeRange() { ComputeRange(); }
    // Whether the range computation would give other limits than the last ones.
    bool RangeWouldChange();
    // After a lin-log option changed: recompute, remap, repaint, notify.
    void LinLogOptionsChanged();
    // Sets the QCPAxis range from the present limits through forward().
    void applyMapping();
    // Whether lin-log labels and ticks apply.
    bool linLogMapping() const { return look_.logarithmic && linLogActive; }

    // ---- mapping ----
    virtual double forward(double v) const;
    virtual double inverse(double t) const;
    // Pixel of a value along the axis (x for horizontal axes, y for vertical ones), from the
    // last layout; NaN where the value has no place (a non-positive value on a log axis).
    double valueToPixel(double v) const;
    double pixelToValue(double pixel) const;
    // The plot rectangle's pixel range along this axis: start (minimum side unless inverted).
    double plotStartPixel() const;
    double plotEndPixel() const;

    // Brings look, limits and ticker to the QCPAxis (the chart calls it before each drawing).
    void applyLook();
    // Moves the axis into the plot by its position (percent of the plot's other side or pixels).
    void applyPosition();
    // A title with tags at the axis' normal place: the chart draws it as HTML-like text.
    bool htmlTitle() const { return htmlTitle_; }
    // The series drawn on this axis.
    bool hasSeries() const;

    // The ticker's work: ticks and labels for a transformed range.
    void generateTicks(const QCPRange& range, QVector<double>& ticks, QVector<double>* subTicks,
                       QVector<QString>* labels) const;
    QString labelText(double value) const;
    // The transformed limits of the last mapping (the axis' range without its positions).
    double limitT0() const { return limitT0_; }
    double limitT1() const { return limitT1_; }
    // Whether the chart's axis took the range of the last mapping. It refuses one beyond about
    // 1e250 (or narrower than about 1e-280) and keeps its old range, so the mapping brings every
    // range within those bounds first; this stays as the check that it did.
    bool rangeTaken() const { return rangeTaken_; }

private:
    double limitT0_ = 0, limitT1_ = 1;
    bool rangeTaken_ = true;
    Chart* chart_;
    QCPAxis* axis_;
    AxisSide side_;
    AxisLook look_;
    bool htmlTitle_ = false;
};

// The ticker that asks its axis.
class ChartAxisTicker : public QCPAxisTicker {
public:
    explicit ChartAxisTicker(const ChartAxis* axis) : axis_(axis) {}
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;

private:
    const ChartAxis* axis_;
};

// "##0.###": at most three decimals, no trailing zeros, no thousands separator, '.' always.
QString FormatAxisValue(double v);

}  // namespace quor
