#include "ui/chart/chartaxis.h"

#include <QFontMetrics>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/lookmap.h"

namespace quor {

namespace {

// Rounds a step up to 1, 2 or 5 times a power of ten.
double niceStep(double raw) {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / p;
    const double n = m <= 1 + 1e-9 ? 1 : m <= 2 + 1e-9 ? 2 : m <= 5 + 1e-9 ? 5 : 10;
    return n * p;
}

// True for 1, 2 or 5 times a power of ten.
bool isNiceStep(double step) {
    if (!(step > 0) || !std::isfinite(step)) return false;
    const double p = std::pow(10.0, std::floor(std::log10(step)));
    const double m = step / p;
    for (double k : {1.0, 2.0, 5.0, 10.0})
        if (std::fabs(m - k) <= 1e-9 * k) return true;
    return false;
}

QString superscript(int k) {
    static const char16_t digits[] = u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    QString s;
    if (k < 0) s += QChar(0x207B);
    const std::string d = std::to_string(std::abs(k));
    for (char c : d) s += QChar(digits[c - '0']);
    return s;
}

// Tags of an HTML-like text left out, entities resolved: the plain text of a title.
QString plainText(const QString& html) {
    QString out;
    bool inTag = false;
    for (QChar c : html) {
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) out += c;
    }
    out.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    return out;
}

}  // namespace

// The axis' outer padding (the chart component's own) without the room of a tagged title.
constexpr int AxisPadding = 5;

QString FormatAxisValue(double v) {
    if (!std::isfinite(v)) return QString();
    // Fixed-point while a double holds the digits of the whole part; beyond, the exponent form
    // (a fixed text of 1e308 has over 300 digits, mostly noise).
    constexpr double LargestFixed = 1e15;
    if (std::fabs(v) >= LargestFixed) return QString::fromStdString(LookFloatToText(v));
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    if (res.ec != std::errc()) return QString::fromStdString(LookFloatToText(v));
    std::string s(buf, res.ptr);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") return QStringLiteral("0");
    return QString::fromStdString(s);
}

ChartAxis::ChartAxis(Chart* chart, QCPAxis* axis, AxisSide side) : chart_(chart), axis_(axis), side_(side) {
    look_.horizontal = isHorizontal();
    look_.otherSide = side == AxisSide::Right || side == AxisSide::Top;
    axis_->setTicker(QSharedPointer<QCPAxisTicker>(new ChartAxisTicker(this)));
    axis_->grid()->setZeroLinePen(Qt::NoPen);
    axis_->setPadding(AxisPadding);
}

void ChartAxis::setLogarithmic(bool on) {
    const bool changed = look_.logarithmic != on;
    look_.logarithmic = on;
    if (look_.autoLogFormat) {
        if (on) {
            look_.labelsExponent = true;
            valueFormat = QStringLiteral("0\"0\"e-0");
            look_.minorTickCount = 8;
            look_.increment = 0;
        } else {
            look_.labelsExponent = false;
            valueFormat = QStringLiteral("##0.###");
            look_.minorTickCount = 1;
        }
    }
    if (on) ComputeRange();
    else applyMapping();
    if (changed && onLogarithmicChange) onLogarithmicChange(this);
}

void ChartAxis::StoreDefault() { defaultLook = AxisToText(look_); }

void ChartAxis::setMinMax(double lo, double hi) {
    look_.automatic = false;
    look_.automaticMinimum = false;
    look_.automaticMaximum = false;
    look_.minimum = std::min(lo, hi);
    look_.maximum = std::max(lo, hi);
}

double ChartAxis::forward(double v) const {
    if (!look_.logarithmic) return v;
    if (linLogActive) return LinLogForward(linLogZone, v);
    return v > 0 ? std::log(v) : std::numeric_limits<double>::quiet_NaN();
}

double ChartAxis::inverse(double t) const {
    if (!look_.logarithmic) return t;
    return linLogActive ? LinLogInverse(linLogZone, t) : std::exp(t);
}

double ChartAxis::valueToPixel(double v) const {
    const double t = forward(v);
    if (!std::isfinite(t)) return std::numeric_limits<double>::quiet_NaN();
    return axis_->coordToPixel(t);
}

double ChartAxis::pixelToValue(double pixel) const { return inverse(axis_->pixelToCoord(pixel)); }

double ChartAxis::plotStartPixel() const {
    const QRect r = axis_->axisRect()->rect();
    if (isHorizontal()) return look_.inverted ? r.right() + 1 : r.left() - 1;
    return look_.inverted ? r.top() - 1 : r.bottom() + 1;
}

double ChartAxis::plotEndPixel() const {
    const QRect r = axis_->axisRect()->rect();
    if (isHorizontal()) return look_.inverted ? r.left() - 1 : r.right() + 1;
    return look_.inverted ? r.bottom() + 1 : r.top() - 1;
}

bool ChartAxis::hasSeries() const {
    for (int i = 0; i < chart_->seriesCount(); ++i) {
        const ChartSeries* s = chart_->series(i);
        if (s->horizAxis() == this || s->vertAxis() == this) return true;
    }
    return false;
}

bool ChartAxis::dataRange(double& lo, double& hi) const {
    bool found = false;
    auto take = [&](double v) {
        if (IsMissing(v) || !std::isfinite(v)) return;
        if (!found) lo = hi = v;
        else lo = std::min(lo, v), hi = std::max(hi, v);
        found = true;
    };
    for (int i = 0; i < chart_->seriesCount(); ++i) {
        const ChartSeries* s = chart_->series(i);
        if (!s->active() || s->count() == 0) continue;
        const bool asX = s->horizAxis() == this;
        const bool asY = s->vertAxis() == this;
        if (!asX && !asY) continue;
        if (asX && (isHorizontal() ? s->excludeFromXAuto : s->excludeFromYAuto)) continue;
        if (asY && (isHorizontal() ? s->excludeFromXAuto : s->excludeFromYAuto)) continue;
        const arofdoubleM& values = asX ? s->xValues() : s->yValues();
        for (int k = 0; k < s->count(); ++k) {
            if (s->skipped(k) || s->nullPoint(k)) continue;
            take(values[k]);
            // Error bars widen the range where they are drawn: where their two ends differ.
            if (asY && s->showErrorBars && k < static_cast<int>(s->errorLow.values.size()) &&
                k < static_cast<int>(s->errorHigh.values.size()) && s->errorLow.values[k] != s->errorHigh.values[k]) {
                take(s->errorLow.values[k]);
                take(s->errorHigh.values[k]);
            }
        }
    }
    return found;
}

void ChartAxis::ComputeRange() {
    AxisRangeContext ctx;
    ctx.zoomed = chart_->zoomed();
    ctx.hasData = dataRange(ctx.dataMinimum, ctx.dataMaximum);
    quor::ComputeRange(look_, *this, ctx);
    applyMapping();
}

bool ChartAxis::RangeWouldChange() {
    AxisRangeContext ctx;
    ctx.zoomed = chart_->zoomed();
    ctx.hasData = dataRange(ctx.dataMinimum, ctx.dataMaximum);
    return quor::RangeWouldChange(look_, *this, ctx);
}

void ChartAxis::LinLogOptionsChanged() {
    ComputeRange();
    chart_->replot(QCustomPlot::rpQueuedReplot);
    if (onLogarithmicChange) onLogarithmicChange(this);
}

void ChartAxis::applyMapping() {
    const double lo = look_.minimum, hi = look_.maximum;
    double t0 = forward(lo), t1 = forward(hi);
    if (!std::isfinite(t0) || !std::isfinite(t1)) {
        // A log axis with limits at or below zero: show the decades below the maximum.
        if (std::isfinite(t1)) t0 = t1 - 3 * std::log(10.0);
        else if (std::isfinite(t0)) t1 = t0 + 3 * std::log(10.0);
        else t0 = 0, t1 = std::log(10.0);
    }
    if (t0 > t1) std::swap(t0, t1);
    if (t1 - t0 < 1e-12 * std::max(1.0, std::fabs(t0))) {
        const double d = look_.logarithmic ? std::log(10.0) / 2 : (t0 == 0 ? 1 : std::fabs(t0) * 0.1);
        t0 -= d;
        t1 += d;
    }
    // A range the chart would refuse (it would keep its old one) becomes the widest it draws.
    ClampToDrawableRange(t0, t1);
    if (!(t1 - t0 > DrawableAxisSpan)) {
        // Both ends at a bound: the range reaches in from it.
        const double d = std::max(1.0, std::fabs(t1) * 0.1);
        if (t1 > 0) t0 = t1 - d;
        else t1 = t0 + d;
    }
    limitT0_ = t0;
    limitT1_ = t1;
    // End offsets: the minimum lies minimumOffset pixels inside the start of the axis, the
    // maximum maximumOffset pixels inside its end (negative values: outside). Start and end
    // positions (percent of the plot's length) place the limits inside the plot as well.
    const QRect r = axis_->axisRect() ? axis_->axisRect()->rect() : QRect();
    double length = isHorizontal() ? static_cast<double>(r.right()) - r.left() + 1
                                   : static_cast<double>(r.bottom()) - r.top() + 1;
    if (!(length > 0 && length < 1e6)) length = 0;  // no real layout yet
    const double sp = std::clamp(look_.startPosition / 100, 0.0, 1.0);
    const double ep = std::clamp(look_.endPosition / 100, sp, 1.0);
    const double span = length > 0 ? length : 1;  // before the first layout only the parts count
    const double lowGap = (length > 0 ? look_.minimumOffset : 0) + span * sp;
    const double highGap = (length > 0 ? look_.maximumOffset : 0) + span * (1 - ep);
    const double inner = span - lowGap - highGap;
    if (ep - sp > 0.01 && (lowGap != 0 || highGap != 0) && inner > (length > 0 ? 1 : 0.01)) {
        const double perPixel = (t1 - t0) / inner;
        t0 -= lowGap * perPixel;
        t1 += highGap * perPixel;
    }
    ClampToDrawableRange(t0, t1);
    axis_->setRange(t0, t1);
    const QCPRange taken = axis_->range();
    rangeTaken_ = taken.lower == std::min(t0, t1) && taken.upper == std::max(t0, t1);
}

void ChartAxis::applyLook() {
    const bool mainAxis = side_ == AxisSide::Left || side_ == AxisSide::Bottom;
    axis_->setVisible(look_.visible && (mainAxis || hasSeries()));
    axis_->setRangeReversed(look_.inverted);
    axis_->setBasePen(ChartPenToQPen(look_.axisPen));
    QCPGrid* grid = axis_->grid();
    const QPen gridPen = ChartPenToQPen(look_.grid);
    grid->setVisible(gridPen.style() != Qt::NoPen && axis_->visible());
    grid->setPen(gridPen);
    const QPen minorGridPen = ChartPenToQPen(look_.minorGrid);
    grid->setSubGridVisible(minorGridPen.style() != Qt::NoPen);
    grid->setSubGridPen(minorGridPen);
    const QPen tickPen = ChartPenToQPen(look_.ticks);
    axis_->setTicks(true);
    axis_->setTickPen(tickPen.style() == Qt::NoPen ? QPen(Qt::transparent) : tickPen);
    axis_->setTickLength(look_.tickInnerLength, look_.tickLength);
    const QPen minorPen = ChartPenToQPen(look_.minorTicks);
    axis_->setSubTicks(minorPen.style() != Qt::NoPen && look_.minorTickCount > 0);
    axis_->setSubTickPen(minorPen);
    axis_->setSubTickLength(0, look_.minorTickLength);
    axis_->setTickLabels(look_.labels && look_.labelStyle != talNone);
    axis_->setTickLabelSide(look_.labelsAlign == alOpposite ? QCPAxis::lsInside : QCPAxis::lsOutside);
    applyPosition();
    axis_->setTickLabelFont(ChartFontToQFont(look_.labelsFont));
    axis_->setTickLabelColor(ChartColorToQColor(look_.labelsFont.color));
    axis_->setTickLabelRotation(std::clamp(look_.labelsAngle > 180 ? look_.labelsAngle - 360 : look_.labelsAngle, -90, 90));
    const bool corner = cornerTitle && cornerTitlePos >= 1 && cornerTitlePos <= 4;
    QString text = look_.titleVisible && !corner ? title() : QString();
    htmlTitle_ = text.contains('<');
    if (htmlTitle_) {
        // The axis keeps the room of the plain text as padding and draws no text of its own; the
        // chart draws the tagged text there. (A text drawn invisible would still stand in a
        // vector picture, and viewers that ignore its transparency would show the title twice.)
        const QFont font = ChartFontToQFont(look_.titleFont);
        const QRect room = QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter | Qt::AlignVCenter,
                                                           plainText(text));
        axis_->setLabelFont(font);
        axis_->setPadding(AxisPadding + room.height() + axis_->labelPadding());
        text.clear();
    } else {
        axis_->setPadding(AxisPadding);
        axis_->setLabelFont(ChartFontFor(look_.titleFont, text));
        axis_->setLabelColor(ChartColorToQColor(look_.titleFont.color));
    }
    axis_->setLabel(text);
}

void ChartAxis::applyPosition() {
    const QRect plot = axis_->axisRect() ? axis_->axisRect()->rect() : QRect();
    double across = isHorizontal() ? static_cast<double>(plot.bottom()) - plot.top() + 1
                                   : static_cast<double>(plot.right()) - plot.left() + 1;
    if (!(across > 0 && across < 1e6)) across = 0;  // no real layout yet
    const double shift = look_.positionUnits == muPixels ? look_.positionPercent : across * look_.positionPercent / 100.0;
    axis_->setOffset(-static_cast<int>(std::lround(shift)));
}

void ChartAxis::generateTicks(const QCPRange& range, QVector<double>& ticks, QVector<double>* subTicks,
                              QVector<QString>* labels) const {
    ticks.clear();
    if (subTicks) subTicks->clear();
    if (labels) labels->clear();
    const QRect r = axis_->axisRect() ? axis_->axisRect()->rect() : QRect();
    // Wide arithmetic: a chart squeezed below its margins has an inverted rectangle.
    const double length = isHorizontal() ? static_cast<double>(r.right()) - r.left() + 1
                                         : static_cast<double>(r.bottom()) - r.top() + 1;
    const QFontMetrics fm(ChartFontToQFont(look_.labelsFont));
    const double sep = 1.0 + std::max(0, look_.labelsSeparation) / 100.0;
    auto maxTicksFor = [&](double labelSize) {
        return std::max(2.0, length > 0 ? std::floor(length / (labelSize * sep + 4)) : 5.0);
    };
    const int m = std::max(0, look_.minorTickCount);

    if (!look_.logarithmic || !(look_.logarithmicBase > 1)) {
        if (look_.logarithmic) return;
        const double f = displayFactor == 0 ? 1 : displayFactor;
        double d0 = (range.lower + displayOffset) * f, d1 = (range.upper + displayOffset) * f;
        if (d0 > d1) std::swap(d0, d1);
        const double span = d1 - d0;
        if (!(span > 0) || !std::isfinite(span)) return;
        // The widest label of a step (horizontal axes) or the font height (vertical ones).
        auto labelSize = [&](double step) {
            if (!isHorizontal()) return static_cast<double>(fm.height());
            int w = 0;
            for (double d : {std::ceil(d0 / step) * step, std::floor(d1 / step) * step, std::ceil(d0 / step) * step + step})
                w = std::max(w, fm.horizontalAdvance(FormatAxisValue(std::fabs(d) < step * 1e-9 ? 0.0 : d)));
            return static_cast<double>(w);
        };
        const double fixed = labelIncrement();
        double step = fixed > 0 ? fixed * std::fabs(f) : niceStep(span / 20);
        for (int guard = 0; guard < 60 && span / step > 10000; ++guard) step *= 10;
        for (int guard = 0; guard < 60; ++guard) {
            const double count = std::floor(span / step) + 1;
            if (length <= 0 ? count <= 10 : count * (labelSize(step) * sep + 4) <= length) break;
            // A fixed increment that does not leave room for the labels grows: a round one (1, 2
            // or 5 times a power of ten, as the equal scale sets it) through the next round steps,
            // any other by doubling.
            step = fixed > 0 && !isNiceStep(step) ? step * 2 : niceStep(step * 1.5);
        }
        const double first = std::ceil(d0 / step - 1e-9) * step;
        for (double d = first; d <= d1 + step * 1e-9; d += step) {
            const double clean = std::fabs(d) < step * 1e-9 ? 0.0 : d;
            ticks.push_back(clean / f - displayOffset);
            if (labels)
                labels->push_back(valueFormat == QStringLiteral("#0.#") ? FormatAxisValue(std::nearbyint(clean * 10) / 10)
                                                                        : FormatAxisValue(clean));
        }
        if (subTicks && m > 0) {
            for (double d = first - step; d <= d1 + step; d += step)
                for (int i = 1; i <= m; ++i) {
                    const double sd = d + i * step / (m + 1);
                    if (sd >= d0 && sd <= d1) subTicks->push_back(sd / f - displayOffset);
                }
        }
        return;
    }

    if (linLogActive) {
        // Labels at 0 and the signed powers of ten outside the zone, thinned to whole label
        // steps until they fit; minor ticks between neighbouring labels.
        const double c = linLogZone;
        const double v0 = inverse(range.lower), v1 = inverse(range.upper);
        const double maxTicks = maxTicksFor(isHorizontal() ? fm.horizontalAdvance(QStringLiteral("-10000")) : fm.height());
        const size_t all = LinLogLabelValues(c, v0, v1).size();
        int every = 1;
        while (every < 1000 && static_cast<double>((all + every - 1) / every) > maxTicks) ++every;
        for (double v : LinLogLabelValues(c, v0, v1, every)) {
            ticks.push_back(forward(v));
            if (labels) labels->push_back(labelText(v));
        }
        if (subTicks)
            for (double v : LinLogMinorTicks(c, v0, v1, m, every)) subTicks->push_back(forward(v));
        return;
    }
    const double base = look_.logarithmicBase;
    const double lnb = std::log(base);
    // The powers of the base in view; a base near 1 has billions of them, past the int range
    // (such a span takes the round values below, as one with too many powers does).
    const double lowest = std::ceil(range.lower / lnb - 1e-9), highest = std::floor(range.upper / lnb + 1e-9);
    const bool countable = highest >= lowest && highest - lowest < 2000 && std::fabs(lowest) < 1e9;
    const int kmin = countable ? static_cast<int>(lowest) : 1, kmax = countable ? static_cast<int>(highest) : 0;
    const double maxTicks = maxTicksFor(isHorizontal() ? fm.horizontalAdvance(QStringLiteral("10000")) : fm.height());
    if (countable) {
        int every = 1;
        while ((kmax - kmin) / every + 1 > maxTicks) ++every;
        for (int k = kmin; k <= kmax; ++k) {
            if (k % every != 0) continue;
            ticks.push_back(k * lnb);
            if (labels) labels->push_back(labelText(std::pow(base, k)));
        }
        if (subTicks && m > 0) {
            for (int k = kmin - 1; k <= kmax; ++k) {
                const double v = std::pow(base, k), w = std::pow(base, k + 1);
                for (int i = 1; i <= m; ++i) {
                    const double t = std::log(v + i * (w - v) / (m + 1));
                    if (t >= range.lower && t <= range.upper) subTicks->push_back(t);
                }
            }
        }
        return;
    }
    // Less than one power of the base in view: round values of the linear scale.
    const double v0 = std::exp(range.lower), v1 = std::exp(range.upper);
    const double step = niceStep((v1 - v0) / maxTicksFor(fm.height()));
    for (double v = std::ceil(v0 / step) * step; v <= v1 * (1 + 1e-12); v += step) {
        if (v <= 0) continue;
        ticks.push_back(std::log(v));
        if (labels) labels->push_back(FormatAxisValue(v * displayFactor));
    }
}

QString ChartAxis::labelText(double value) const {
    if (!look_.logarithmic) {
        const double shown = (value + displayOffset) * displayFactor;
        if (valueFormat == QStringLiteral("#0.#")) return FormatAxisValue(std::nearbyint(shown * 10) / 10);
        return FormatAxisValue(shown);
    }
    const double shown = value * displayFactor;
    if (value == 0) return QStringLiteral("0");
    if (value < 0) return QStringLiteral("-") + labelText(-value);
    if (look_.labelsExponent && displayFactor == 1 && look_.logarithmicBase > 1) {
        const double k = std::log(value) / std::log(look_.logarithmicBase);
        if (std::fabs(k - std::round(k)) < 1e-9)
            return FormatAxisValue(look_.logarithmicBase) + superscript(static_cast<int>(std::lround(k)));
    }
    if (shown != 0 && std::fabs(shown) < 0.001) return QString::fromStdString(LookFloatToText(shown));
    return FormatAxisValue(shown);
}

void ChartAxisTicker::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                               QVector<double>* subTicks, QVector<QString>* tickLabels) {
    // Labels and ticks only between the limits (the axis may run past them by its positions).
    QCPRange limits(axis_->limitT0(), axis_->limitT1());
    limits.normalize();
    const QCPRange shown(std::max(range.lower, limits.lower), std::min(range.upper, limits.upper));
    axis_->generateTicks(shown.upper > shown.lower ? shown : range, ticks, subTicks, tickLabels);
    // Ticks are in transformed values.
    if (axis_->logarithmic()) return;
    for (double& t : ticks) t = axis_->forward(t);
}

}  // namespace quor
