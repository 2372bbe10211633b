/*
 * Shows the observed and computed sounding curves of one station against spacing, with up to two
 * data kinds in the left (red) and right (blue) axis slots. The constructor sets up axes, tools
 * and menus and loads saved looks. SetProfile must come before any fill. stationChanged then
 * builds three series per curve in curveSeries: observed at [slot], computed at [2+slot] and a
 * legend spare at [4+slot]. FillObserved and FillComputed fill these from the station, and
 * SyncLinkedPlots copies looks and shared axis ranges to linked plots. Only the plot with
 * plotIndex 0 writes axes, options and series looks to the settings.
 */
#include "views/station/curveplot.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/markstip.h"
#include "ui/chart/printpreview.h"
#include "ui/modal.h"
#include "ui/viewkit/panefactory.h"
#include "ui/viewkit/viewlinks.h"
#include "core/numerics/numtext.h"
#include "ui/viewkit/editroute.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "views/station/chartsetup.h"
#include "views/station/curvefill.h"
#include "ui/viewkit/stationglobals.h"

namespace quor {

namespace {

// One curve-plot mouse move at a time, over all plots.
bool curvePlotMoveBusy = false;





}  // namespace

// ---- construction ----

TMultiCurvePlot::TMultiCurvePlot(DisplayState& display, QWidget* parent) : Chart(parent), display_(display) {
    // Stays -1 until set from outside. Only plotIndex 0 saves settings, in SaveOptions and in the
    // destructor.
    plotIndex = -1;
    setObjectName(QStringLiteral("TMultiCurvePlot"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    leftAxis()->equalScale = biLogScale;
    bottomAxis()->equalScale = biLogScale;

    // A circle drawn around the mouse. It is shown while Alt is held (mouseMoveEvent,
    // keyPressEvent), and Alt+wheel sizes it between 4 and 100 pixels.
    cursorCircle = new CursorTool;
    cursorCircle->circleMode = true;
    cursorCircle->circleRadius = 10;
    cursorCircle->pen = QPen(Qt::black, 1);
    cursorCircle->followMouse = true;
    addTool(cursorCircle);
    marksTip = new MarksTipTool;
    // The tip shows the spacing and value of the hovered point, formatted by GetMarksTipText.
    marksTip->onGetText = [this](ChartSeries* s, int i) { return GetMarksTipText(s, i); };
    addTool(marksTip);

    resize(783, 324);
    panningEnabled = true;
    zoomEnabled = true;
    backColor = Qt::white;
    setChartMargins(8, 2, 8, 2);

    // Bottom axis: the spacing.
    ChartAxis* b = bottomAxis();
    setupValueAxis(b, ChartColorBlack, true);
    AxisLook& bl = b->axisLook();
    // Only the starting range; LoadAxes below may replace it with the saved look.
    bl.maximum = 25;
    bl.tickInnerLength = 2;
    bl.grid = lookPen(RgbColor(128, 128, 128), psDot, 1, true);
    bl.minorGrid = lookPen(RgbColor(192, 192, 192), psDot, 1, true);
    b->setTitle(QStringLiteral("<font name=arial>sp,m"));
    b->cornerTitle = true;
    b->cornerTitlePos = 4;

    // Slot axes: left red, right blue.
    for (int slot = 0; slot < 2; ++slot) setupSlotAxis(slot);
    // A hidden slot leaves no margin on its side.
    setChartMargins(display_.curvePlotKinds[0] < 0 ? 0 : 8, 2, display_.curvePlotKinds[1] < 0 ? 0 : 8, 2);
    // The top axis is never used.
    topAxis()->setVisible(false);

    ChartLegend* legend = chartLegend();
    legend->visible = false;
    legend->checkBoxes = true;
    setLookFont(legend->font, ChartColorBlack, 9, "Small fonts");
    title()->visible = true;

    connect(this, &Chart::clickSeries, this,
            [this](ChartSeries* s, int i, QMouseEvent* e) { ClickSeries(s, i, e); });
    buildPointMenu();
    // Clicking the title makes this plot's station the current one.
    connect(this, &Chart::clickTitle, this, [this](QMouseEvent*) {
        if (hasProfile) editRoute().gotoStation(station, false);
    });
    // After the chart menu or an axis menu, the looks and the axis ranges are passed to the linked
    // plots.
    onAfterMenu = [this](QObject*) { SyncLinkedPlots(); };
    onAfterAxisMenu = [this](QObject*) { SyncLinkedPlots(); };

    // The default axes are stored before the saved ones are loaded, so "default" means the look
    // built here and not the loaded one.
    StoreDefaultAxes();
    LoadAxes(AxesLookName());
    LoadOptions();
}

// The axis of a slot for the kind the display gives it: hidden without one.
void TMultiCurvePlot::setupSlotAxis(int slot) {
    ChartAxis* a = slot == 0 ? leftAxis() : rightAxis();
    const int kind = display_.curvePlotKinds[slot];
    // Any kind other than 0 or 1 (such as -1) hides the slot's axis and leaves its look as it was.
    if (kind < 0 || kind > 1) {
        a->setVisible(false);
        return;
    }
    const ChartColor color = seriesColors[slot];
    setupValueAxis(a, color, display_.curvePlotAxisScale[slot] != 1);
    AxisLook& l = a->axisLook();
    l.minimum = 1;
    l.maximum = 10;
    l.tickInnerLength = 0;
    l.titleAngle = 0;
    a->setTitle(qs(apparentCaptionsHtml[kind]));
    a->cornerTitle = true;
    a->cornerTitlePos = slot == 0 ? 1 : 2;
    setLookFont(l.titleFont, color, LegendFontsize, dataTitleFonts[kind]);
    // Only the left slot draws grid lines, so the plot shows a single grid.
    if (slot == 0) {
        l.grid = lookPen(RgbColor(128, 128, 128), psDot, 1, true);
        l.minorGrid = lookPen(RgbColor(192, 192, 192), psDot, 1, true);
    } else {
        l.grid.visible = false;
        l.minorGrid.visible = false;
    }
}

void TMultiCurvePlot::SlotKindsChanged() {
    // A slot axis already shown keeps its look (the one loaded from the settings, or chosen
    // since); one that comes with a new kind is set up as a new plot sets it up.
    for (int slot = 0; slot < 2; ++slot) {
        const bool valid = display_.curvePlotKinds[slot] == 0 || display_.curvePlotKinds[slot] == 1;
        ChartAxis* a = slot == 0 ? leftAxis() : rightAxis();
        // A valid, already visible axis is left alone. A valid but hidden one is set up and then
        // shown. An invalid one goes through setupSlotAxis, which hides it.
        if (valid != a->visible() || !valid) setupSlotAxis(slot);
        // setupSlotAxis never shows an axis itself, so a valid slot is made visible here.
        if (valid) a->setVisible(true);
    }
    const QMargins m = chartMargins();
    // Only the side margins depend on the slots; top and bottom keep their current values.
    setChartMargins(display_.curvePlotKinds[0] < 0 ? 0 : 8, m.top(), display_.curvePlotKinds[1] < 0 ? 0 : 8, m.bottom());
    replot(rpQueuedReplot);
}

TMultiCurvePlot::~TMultiCurvePlot() {
    // A drag that this plot began ends with it.
    if (curveDragArmed) editRoute().endDrag();
    // Observed series looks are saved under the "os" names and computed ones under the "ts" names.
    // The spare series at [4+slot] are not saved.
    if (plotIndex == 0) {
        SaveAxes(AxesLookName());
        SaveOptions();
        for (int slot = 0; slot < 2; ++slot) {
            for (size_t j = 0; j < curveSeries[slot].size(); ++j)
                SaveSeries(LookName(true, slot, static_cast<int>(j)), curveSeries[slot][j]);
            for (size_t j = 0; j < curveSeries[2 + slot].size(); ++j)
                SaveSeries(LookName(false, slot, static_cast<int>(j)), curveSeries[2 + slot][j]);
        }
    }
    // Nothing keeps pointing at a freed plot.
    viewLinks().forget(this);
    // Other plots' back links to this plot are set to null; linked() and SyncLinkedPlots skip null
    // entries.
    for (CurvePlotView* other : linkedPlots)
        if (other)
            for (auto& back : other->linkedPlots)
                if (back == this) back = nullptr;
    delete chartMenu.data();
}

std::string TMultiCurvePlot::LookName(bool observed, int slot, int curve) {
    // For example, observed, slot 1 and curve 0 give styleText() + "MCP_os1_0".
    return styleText() + (observed ? "MCP_os" : "MCP_ts") + std::to_string(slot) + "_" + std::to_string(curve);
}

std::string TMultiCurvePlot::AxesLookName() { return styleText() + "_mcp"; }

std::string TMultiCurvePlot::OptionsSection() { return "MCPoptions" + styleText(); }

TMultiCurvePlot* TMultiCurvePlot::linked(int i) const {
    // Only indexes 0 and 1 are valid, and a linked view that is not a TMultiCurvePlot gives null.
    return i >= 0 && i < 2 ? dynamic_cast<TMultiCurvePlot*>(linkedPlots[i]) : nullptr;
}

const StationData* TMultiCurvePlot::shownStation() const {
    // Null before SetProfile or when station is outside lineStations.
    if (!state_ || station < 0 || station >= static_cast<int>(state_->profile.lineStations.size())) return nullptr;
    return &state_->profile.lineStations[station];
}

// ---- profile and station ----

void TMultiCurvePlot::SetProfile(po& state) {
    // The plot keeps a pointer to state; every fill reads the profile through it.
    state_ = &state;
    hasProfile = true;
    // The chart menu is built anew on each SetProfile.
    buildChartMenu();
}

void TMultiCurvePlot::buildChartMenu() {
    // The previous menu stays owned by the plot until the plot goes.
    chartMenu = new QMenu(this);
    chartMenu->setObjectName(QStringLiteral("chartMenu"));
    // Message numbers, with -1 for a separator. Each action's data is its position i, so
    // ChartMenuClick sees 0 (print preview), 2 (weights), 3 (legend) and 4 (setup).
    const int items[] = {4, -1, 62, 63, 3};
    for (int i = 0; i < 5; ++i) {
        if (items[i] < 0) {
            chartMenu->addSeparator();
            continue;
        }
        QAction* a = chartMenu->addAction(qs(MessageText(items[i])));
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { ChartMenuClick(i); });
    }
    // The separator is itself an action, so actions()[2] and [3] are the items with i = 2 and 3.
    chartMenu->actions()[2]->setCheckable(true);
    chartMenu->actions()[3]->setCheckable(true);
}

void TMultiCurvePlot::SetTitleColor(int32_t color) {
    if (title()->font.color == color) return;
    title()->font.color = color;
    replot(rpQueuedReplot);
}

void TMultiCurvePlot::SetEqualScale(bool on) {
    leftAxis()->equalScale = on;
    bottomAxis()->equalScale = on;
    replot(rpQueuedReplot);
}

void TMultiCurvePlot::ensureStationShown() {
    // Series are rebuilt only when the station has changed since the last build, which
    // seriesStation_ records.
    if (seriesStation_ != station && shownStation()) stationChanged(station, false);
}

void TMultiCurvePlot::stationChanged(int s, bool force) {
    const StationData* st = shownStation();
    if (!st) return;
    seriesStation_ = s;
    // Title: station name, line position and station index, for example "A 120/7".
    title()->lines = QStringList{qs(st->name) + " " + qs(FloatToShownText(0, true, st->linePos)) + "/" +
                                 QString::number(s)};
    for (int slot = 0; slot < 2; ++slot) {
        const int kind = display_.curvePlotKinds[slot];
        if (kind < 0 || kind > 1) continue;
        const int n = static_cast<int>(st->observed[kind].size());
        // Without force, a slot whose series count already equals its curve count keeps its series
        // and looks. Otherwise all three lists of the slot are rebuilt.
        if (!force && static_cast<int>(curveSeries[slot].size()) == n) continue;
        // Looks are saved before the series go, so new series with the same index load them back.
        freeSlotSeries(slot, true);
        createSlotSeries(slot, kind, n);
    }
}

void TMultiCurvePlot::freeSlotSeries(int slot, bool saveLooks) {
    for (size_t j = 0; j < curveSeries[slot].size(); ++j) {
        if (saveLooks) SaveSeries(LookName(true, slot, static_cast<int>(j)), curveSeries[slot][j]);
        removeSeries(curveSeries[slot][j]);
    }
    for (size_t j = 0; j < curveSeries[2 + slot].size(); ++j) {
        if (saveLooks) SaveSeries(LookName(false, slot, static_cast<int>(j)), curveSeries[2 + slot][j]);
        removeSeries(curveSeries[2 + slot][j]);
    }
    // Spare series are removed without saving a look.
    for (ChartSeries* s : curveSeries[4 + slot]) removeSeries(s);
    curveSeries[slot].clear();
    curveSeries[2 + slot].clear();
    curveSeries[4 + slot].clear();
}

void TMultiCurvePlot::createSlotSeries(int slot, int kind, int n) {
    ChartAxis* vert = slot == 0 ? leftAxis() : rightAxis();
    const ChartColor color = seriesColors[slot];
    auto common = [&](ChartSeries* s, bool observed) {
        SeriesLook& l = s->seriesLook();
        l.seriesColor = color;
        l.cursor = -21;
        // Computed curves on the left slot are dotted; every other line is solid. Observed points
        // are filled with the default colour, computed ones with white.
        l.linePen = lookPen(color, observed || slot == 1 ? psSolid : psDot, 1);
        l.pointer.visible = true;
        l.pointer.style = psCircle;
        l.pointer.horizSize = l.pointer.vertSize = 2;
        l.pointer.pen = lookPen(color);
        l.pointer.brush.color = observed ? ChartColorDefault : ChartColorWhite;
        l.pointer.brush.style = bsSolid;
        l.marks.visible = true;
        l.marks.style = smsLabel;
        l.marks.transparent = true;
        l.marks.frame.visible = false;
        l.marks.arrowLength = 0;
        setLookFont(l.marks.font, ChartColorBlack, DefaultFontSize, DefaultFontName);
        l.colorEachPoint = false;
        // The fills give the last point before an MN change ChartColorNone; with this flag set,
        // that point ends the line segment.
        s->noneEndsSegment = true;
    };
    for (int j = 0; j < n; ++j) {
        // The suffix is added only when there are several curves: three curves give _o1 to _o3, a
        // single curve gives _o.
        const QString number = n > 1 ? QString::number(j + 1) : QString();
        ChartSeries* o = addSeries(ChartSeriesType::Line, bottomAxis(), vert);
        common(o, true);
        o->showErrorBars = true;
        // Three value lists hold each point's kind, curve and spacing index; FillObserved sets
        // them, so a point can be traced back to its data.
        o->valueList("ind1");
        o->valueList("ind2");
        o->valueList("ind3");
        // The default is stored before the saved look is loaded, as for the axes.
        o->StoreDefault();
        LoadSeries(LookName(true, slot, j), o);
        o->setTitle(qs(apparentCaptionsHtml[kind]) + "_o" + number);

        ChartSeries* c = addSeries(ChartSeriesType::Line, bottomAxis(), vert);
        common(c, false);
        // Every curve series keeps a default look, so "Default" can restore it.
        c->StoreDefault();
        LoadSeries(LookName(false, slot, j), c);
        c->setTitle(qs(apparentCaptionsHtml[kind]) + "_c" + number);

        ChartSeries* spare = addSeries(ChartSeriesType::Line, bottomAxis(), vert);
        // The spare copies the computed look through its text form. If that throws, the exception
        // is dropped and the spare keeps the look it was created with.
        try {
            SeriesLookFromText(spare, SeriesLookToText(*c));
        } catch (const std::exception&) {
        }
        spare->seriesLook().colorEachPoint = false;
        // The spare is inactive and draws no data; it stands in the legend, even when empty, under
        // the computed title.
        spare->setActive(false);
        spare->legendWhenEmpty = true;
        spare->setTitle(c->title());

        curveSeries[slot].push_back(o);
        curveSeries[2 + slot].push_back(c);
        curveSeries[4 + slot].push_back(spare);
    }
}

double TMultiCurvePlot::ShiftedSpacing(int curve, double x) const {
    // Curve 0 is never shifted. Each later curve moves by curve·shift percent of a decade: shift
    // 10, curve 2 and x = 10 give 10^(1 + 0.2) ≈ 15.85.
    if (curveShift == 0 || curve == 0) return x;
    // In doubles (curve times shift can pass the integer range), in the same order as ever, so an
    // ordinary shift gives the same spacings.
    return std::pow(10.0, std::log10(x) + static_cast<double>(curve) * curveShift / 100.0);
}

// ---- fills ----

void TMultiCurvePlot::FillObserved(int kind) {
    // Builds the series for the current station first if needed.
    ensureStationShown();
    const StationData* st = shownStation();
    for (int slot = 0; slot < 2; ++slot) {
        // Only slots that show this kind are filled.
        if (display_.curvePlotKinds[slot] != kind || kind < 0 || kind > 1) continue;
        // Observed series are cleared even when the station has no data of this kind, so old
        // points never stay.
        for (ChartSeries* s : curveSeries[slot]) s->clear();
        if (!st || !st->hasDataKind[kind]) continue;
        const ProfileData& prof = state_->profile;
        // Curves are limited by both the series count and the data count.
        const int curves = std::min<int>(static_cast<int>(curveSeries[slot].size()), static_cast<int>(st->observed[kind].size()));
        for (int c = 0; c < curves; ++c) {
            ChartSeries* s = curveSeries[slot][c];
            const arofdoubleM& obs = st->observed[kind][c];
            // A curve without a weights list uses weight 1 for every point.
            const arofdoubleM* w = c < static_cast<int>(st->weights[kind].size()) ? &st->weights[kind][c] : nullptr;
            // base starts as the series colour and is lightened at each MN change. The point
            // before the change gets ChartColorNone, and the points after it use the lighter
            // colour.
            ChartColor base = s->look().seriesColor;
            const int n = static_cast<int>(std::min(prof.sp.size(), obs.size()));
            for (int p = 0; p < n; ++p) {
                const double v = obs[p];
                if (IsMissing(v)) continue;
                ChartColor color = base;
                if (NextPointChangesMn(prof, obs, nullptr, p)) {
                    color = ChartColorNone;
                    base = LighterSegmentColor(base);
                }
                // Weight 1 gives e = 0, so the bar shrinks to the value. Weight 0.5 gives e =
                // 0.25, so v = 100 gets a bar from 75 to 125.
                const double weight = w && p < static_cast<int>(w->size()) ? (*w)[p] : 1.0;
                double lo, hi;
                WeightErrorBar(v, weight, lo, hi);
                // The label appears only for a weight other than 1, and only with showWeights on.
                const QString label = weight != 1 && showWeights ? qs(FractionToText(weight)) : QString();
                const int i = s->addXY(ShiftedSpacing(c, prof.sp[p]), v, color, label);
                // The index returned by addXY places the error ends and the three index values on
                // the same point.
                s->errorLow.values[i] = lo;
                s->errorHigh.values[i] = hi;
                s->valueList("ind1").values[i] = kind;
                s->valueList("ind2").values[i] = c;
                s->valueList("ind3").values[i] = p;
            }
        }
    }
    replot(rpQueuedReplot);
}

void TMultiCurvePlot::fillComputedSeries(ChartSeries* s, const StationData& st, int kind, int c, bool rebuild) {
    const ProfileData& prof = state_->profile;
    const arofdoubleM& obs = st.observed[kind][c];
    // A curve with no computed list uses this empty one. n is then 0, and the series ends up with
    // no points.
    static const arofdoubleM none;
    const arofdoubleM& comp = c < static_cast<int>(st.computed[kind].size()) ? st.computed[kind][c] : none;
    const int n = static_cast<int>(std::min({prof.sp.size(), obs.size(), comp.size()}));
    if (!rebuild) {
        // In place only when the points are the same ones; otherwise build the series anew.
        int valid = 0;
        for (int p = 0; p < n; ++p)
            if (!IsMissing(obs[p]) && !IsMissing(comp[p])) ++valid;
        if (valid != s->count()) rebuild = true;
    }
    if (rebuild) s->clear();
    ChartColor base = s->look().seriesColor;
    double sum = 0;
    int count = 0, index = -1;
    for (int p = 0; p < n; ++p) {
        const double o = obs[p], m = comp[p];
        if (IsMissing(o) || IsMissing(m)) continue;
        // The misfit sums over all valid pairs, including those that close a segment.
        sum += RelativeDeviation(o, m);
        ++count;
        ChartColor color = base;
        if (NextPointChangesMn(prof, obs, &comp, p)) {
            color = ChartColorNone;
            base = LighterSegmentColor(base);
        }
        ++index;
        if (rebuild) s->addXY(ShiftedSpacing(c, prof.sp[p]), m, color);
        else s->setXY(index, s->xValue(index), m);
    }
    // Point 0 is labelled with the mean misfit in percent: deviations 0.02 and 0.04 give 3. There
    // is no label when the series has fewer than two points.
    if (count > 0 && s->count() > 1) s->setLabel(0, qs(FloatToTextDigits(0, true, sum / count * 100)));
}

void TMultiCurvePlot::FillComputed(int kind, bool rebuild) {
    ensureStationShown();
    const StationData* st = shownStation();
    for (int slot = 0; slot < 2; ++slot) {
        if (display_.curvePlotKinds[slot] != kind || kind < 0 || kind > 1) continue;
        // A rebuild clears all computed series of the slot. Without one, fillComputedSeries
        // decides per series whether it must rebuild.
        if (rebuild)
            for (ChartSeries* s : curveSeries[2 + slot]) s->clear();
        if (!st || !st->hasDataKind[kind]) continue;
        const int curves = std::min<int>(static_cast<int>(curveSeries[2 + slot].size()), static_cast<int>(st->observed[kind].size()));
        for (int c = 0; c < curves; ++c) fillComputedSeries(curveSeries[2 + slot][c], *st, kind, c, rebuild);
    }
    replot(rpQueuedReplot);
}

// ---- axes ----

ChartAxis* TMultiCurvePlot::axisAt(int axis) const {
    // Axis numbers shared with UpdateAxes and SyncLinkedPlots: 0 is spacing, 1 left, 2 right.
    switch (axis) {
        case 0: return bottomAxis();
        case 1: return leftAxis();
        case 2: return rightAxis();
        default: return nullptr;
    }
}

bool TMultiCurvePlot::ownRange(int axis, double& lo, double& hi) const {
    ChartAxis* a = axisAt(axis);
    // False when no profile is set or the axis has no data range.
    return hasProfile && a && a->dataRange(lo, hi);
}

void TMultiCurvePlot::UpdateAxes(int axis, bool) {
    ChartAxis* a = axisAt(axis);
    if (!a) return;
    double lo = 0, hi = 0;
    bool any = ownRange(axis, lo, hi);
    // With fitLinked, the range is the union over this plot and its linked plots that have a
    // profile. For example, 1..50 here and 2..80 on a linked plot give 1..80 on every one of them.
    std::vector<TMultiCurvePlot*> others;
    if (fitLinked)
        for (int i = 0; i < 2; ++i)
            if (TMultiCurvePlot* p = linked(i); p && p->hasProfile) others.push_back(p);
    for (TMultiCurvePlot* p : others) {
        double l2, h2;
        if (!p->ownRange(axis, l2, h2)) continue;
        if (!any) lo = l2, hi = h2, any = true;
        else lo = std::min(lo, l2), hi = std::max(hi, h2);
    }
    if (!any) return;
    auto apply = [&](TMultiCurvePlot* plot) {
        ChartAxis* x = plot->axisAt(axis);
        AxisLook& l = x->axisLook();
        l.storedMinimum = lo;
        l.storedMaximum = hi;
        // A plot is replotted only when the new stored limits would change its range.
        if (x->RangeWouldChange()) plot->replot(rpQueuedReplot);
    };
    apply(this);
    for (TMultiCurvePlot* p : others) apply(p);
}

void TMultiCurvePlot::CopyLooksTo(TMultiCurvePlot& target) const {
    const auto mine = chartAxes(), theirs = target.chartAxes();
    // All four axes are copied.
    for (int i = 0; i < 4; ++i) CopyAxisLook(mine[i]->look(), *theirs[i]);
    // Only the observed and computed lists (0 to 3) are copied, pairing curves up to the shorter
    // list; the spares are left out.
    for (int k = 0; k < 4; ++k) {
        const size_t n = std::min(curveSeries[k].size(), target.curveSeries[k].size());
        for (size_t i = 0; i < n; ++i) CopySeriesLook(curveSeries[k][i], target.curveSeries[k][i]);
    }
}

void TMultiCurvePlot::SyncLinkedPlots() {
    // Looks are copied first, so the range update that follows works on the copied axis settings.
    for (int i = 0; i < 2; ++i)
        if (TMultiCurvePlot* p = linked(i)) CopyLooksTo(*p);
    for (int a = 0; a < 3; ++a) UpdateAxes(a);
    replot(rpQueuedReplot);
    for (int i = 0; i < 2; ++i)
        if (TMultiCurvePlot* p = linked(i)) {
            for (int a = 0; a < 3; ++a) p->UpdateAxes(a);
            p->replot(rpQueuedReplot);
        }
}

// ---- options ----

void TMultiCurvePlot::LoadOptions() {
    // With noLoadViewOptions set, the constructor's values stay.
    if (noLoadViewOptions) return;
    IniFile ini(SettingsFilePath());
    const std::string section = OptionsSection();
    // Four marks styles; the curve shift is any whole percent the plot settings take.
    labelStyle = ini.readInteger(section, "labelstyle", labelStyle, 0, 3);
    curveShift = ini.readInteger(section, "percentdivision", curveShift);
    labelStyle = ini.readInteger(section, "LabelStyle" + styleText(), labelStyle, 0, 3);
    showWeights = ini.readBool(section, "ShowWeights", showWeights);
}

void TMultiCurvePlot::SaveOptions() {
    // Only the first plot writes, matching the destructor.
    if (plotIndex != 0) return;
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    const std::string section = OptionsSection();
    ini.writeInteger(section, "labelstyle", labelStyle);
    ini.writeInteger(section, "percentdivision", curveShift);
    ini.writeInteger(section, "LabelStyle" + styleText(), labelStyle);
    ini.writeBool(section, "ShowWeights", showWeights);
}

// ---- menu ----

void TMultiCurvePlot::DblClick() {
    if (!chartMenu) return;
    // The check marks are synced with the current state before the menu pops up.
    chartMenu->actions()[2]->setChecked(showWeights);
    chartMenu->actions()[3]->setChecked(chartLegend()->visible);
    modal().popup(chartMenu, QCursor::pos());
}

void TMultiCurvePlot::ChartMenuClick(int index) {
    if (!state_) return;
    switch (index) {
        case 2: {
            // The new value is taken from this plot and then set on each layout plot (at most
            // three), whose observed curves are refilled to add or drop the weight labels.
            const bool value = !showWeights;
            for (int i = 0; i < display_.curvePlotCount && i < 3; ++i) {
                auto* p = dynamic_cast<TMultiCurvePlot*>(viewLinks().curvePlot(i));
                if (!p) continue;
                p->showWeights = value;
                for (int slot = 0; slot < 2; ++slot)
                    if (display_.curvePlotKinds[slot] != -1) p->FillObserved(display_.curvePlotKinds[slot]);
            }
            // Without a layout, only this plot is toggled.
            if (!viewLinks().curvePlot(0) || display_.curvePlotCount == 0) {
                // A plot outside a layout still follows its own menu.
                showWeights = value;
                for (int slot = 0; slot < 2; ++slot)
                    if (display_.curvePlotKinds[slot] != -1) FillObserved(display_.curvePlotKinds[slot]);
            }
            break;
        }
        case 3: {
            const bool value = !chartLegend()->visible;
            // self records whether this plot was among the layout plots, so it toggles exactly
            // once.
            bool self = false;
            for (int i = 0; i < display_.curvePlotCount && i < 3; ++i) {
                auto* p = dynamic_cast<TMultiCurvePlot*>(viewLinks().curvePlot(i));
                if (!p) continue;
                self = self || p == this;
                p->chartLegend()->visible = value;
                p->replot(rpQueuedReplot);
            }
            if (!self) {
                chartLegend()->visible = value;
                replot(rpQueuedReplot);
            }
            break;
        }
        case 0: ShowChartPrintPreview(this, this); break;
        case 4:
            if (chartSetupDialog()) chartSetupDialog()(*this);
            break;
        default: break;
    }
}

// ---- mouse and keys ----

bool TMultiCurvePlot::MouseInPlot() const {
    const QPoint p = mapFromGlobal(QCursor::pos());
    // The test includes the right and bottom edges.
    return p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height();
}

void TMultiCurvePlot::setCircleActive(bool on) {
    if (cursorCircle->active == on) return;
    cursorCircle->active = on;
    replot(rpQueuedReplot);
}

void TMultiCurvePlot::mouseMoveEvent(QMouseEvent* event) {
    // The flag is shared by all plots, so a move that arrives while another is still being handled
    // only goes to the base Chart.
    if (curvePlotMoveBusy || !hasProfile) {
        Chart::mouseMoveEvent(event);
        return;
    }
    curvePlotMoveBusy = true;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    mouseX = pos.x();
    mouseY = pos.y();
    setCircleActive(event->modifiers().testFlag(Qt::AltModifier));
    // mouseValues holds spacing, left value and right value. A slot without series keeps its old
    // value.
    const bool left = display_.curvePlotKinds[0] != -1 && !curveSeries[0].empty();
    const bool right = display_.curvePlotKinds[1] != -1 && !curveSeries[1].empty();
    if (left) {
        mouseValues[0] = curveSeries[0][0]->horizAxis()->pixelToValue(mouseX);
        mouseValues[1] = curveSeries[0][0]->vertAxis()->pixelToValue(mouseY);
    }
    if (right) mouseValues[2] = curveSeries[1][0]->vertAxis()->pixelToValue(mouseY);
    QString text = qs(FloatToTextDigits(0, true, mouseValues[0]));
    if (display_.curvePlotKinds[0] != -1) text += " " + qs(FloatToTextDigits(0, true, mouseValues[1]));
    if (display_.curvePlotKinds[1] != -1) text += " " + qs(FloatToTextDigits(0, true, mouseValues[2]));
    statusLine = text;
    // Ctrl with the left button held passes mouseY to dragClickedCurve, but only after a click has
    // set a slot and a kind whose data the display marks as shiftable.
    if (event->modifiers().testFlag(Qt::ControlModifier) && event->buttons().testFlag(Qt::LeftButton) &&
        clickedSlot >= 0 && clickedKind >= 0 && clickedKind <= 1 && display_.shiftableKinds[clickedKind])
        dragClickedCurve(mouseY);
    Chart::mouseMoveEvent(event);
    if (PaneView::onAfterMouseMove) PaneView::onAfterMouseMove();
    curvePlotMoveBusy = false;
}

void TMultiCurvePlot::mousePressEvent(QMouseEvent* event) {
    if (!hasProfile) {
        Chart::mousePressEvent(event);
        return;
    }
    // Brush and drag state are reset at each press; mouseDoubleClickEvent reads brushDone.
    brushDone = false;
    curveDragged = false;
    if (state_ && state_->currentStation != station) editRoute().gotoStation(station, false);
    const QPoint pos = event->position().toPoint();
    const QRect plot = plotRect();
    // The plot rectangle counts its right and bottom edges plus one pixel.
    const bool inside = pos.x() >= plot.left() && pos.x() <= plot.right() + 1 && pos.y() >= plot.top() &&
                        pos.y() <= plot.bottom() + 1;
    // A right click outside the plot area, without Shift, opens the chart menu instead of passing
    // the press on.
    if (event->button() == Qt::RightButton && !event->modifiers().testFlag(Qt::ShiftModifier) && !inside) {
        cancelMouse = true;
        event->accept();
        DblClick();
        return;
    }
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (event->modifiers().testFlag(Qt::AltModifier)) {
        // The brush acts once, at the press; no zoom or panning follows.
        PaintBrush(event->position(), event->buttons() | event->button());
        event->accept();
        return;
    }
    // Where a computed point lies over an observed one (a close fit), the press goes to the
    // observed point: only those can be graded, deleted or dragged.
    cancelMouse = false;
    const ChartHit hit = hitTest(event->position());
    if (hit.kind == ChartHit::Series) {
        ChartSeries* under = nullptr;
        // ClickSeries may set cancelMouse; in that case the press stops here and the base Chart
        // never sees it.
        const int index = ObservedPointAt(event->position(), &under);
        if (index >= 0 && under != hit.series) {
            ClickSeries(under, index, event);
            if (cancelMouse) {
                event->accept();
                return;
            }
        }
    }
    Chart::mousePressEvent(event);
}

void TMultiCurvePlot::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!hasProfile || brushDone) {
        Chart::mouseDoubleClickEvent(event);
        return;
    }
    auto outside = [](const ChartAxis* a, double v) {
        // min and max allow for an inverted axis.
        return !(v >= std::min(a->minimum(), a->maximum()) && v <= std::max(a->minimum(), a->maximum()));
    };
    // A double click outside the spacing or left axis range opens the chart menu.
    if (outside(bottomAxis(), mouseValues[0]) || outside(leftAxis(), mouseValues[1])) {
        cancelMouse = true;
        event->accept();
        DblClick();
        return;
    }
    event->accept();  // a double click inside the data does nothing
}

void TMultiCurvePlot::wheelEvent(QWheelEvent* event) {
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    if (alt && MouseInPlot()) {
        // Alt may turn the wheel into a horizontal one.
        const QPoint d = event->angleDelta();
        // Each wheel event changes the radius by one pixel, whatever the size of the delta.
        const int step = d.y() != 0 ? d.y() : d.x();
        if (step > 0) cursorCircle->circleRadius = std::min(100, cursorCircle->circleRadius + 1);
        else if (step < 0) cursorCircle->circleRadius = std::max(4, cursorCircle->circleRadius - 1);
        cursorCircle->position = QPointF(mouseX, mouseY);
        replot(rpQueuedReplot);
        event->accept();
        return;
    }
    Chart::wheelEvent(event);
}

void TMultiCurvePlot::keyPressEvent(QKeyEvent* event) {
    if (MouseInPlot()) {
        if (!hasFocus()) setFocus(Qt::OtherFocusReason);
        // Alt held over the plot shows the circle at the last mouse position.
        if (event->modifiers().testFlag(Qt::AltModifier) || event->key() == Qt::Key_Alt) {
            cursorCircle->active = true;
            cursorCircle->position = QPointF(mouseX, mouseY);
            replot(rpQueuedReplot);
        }
    }
    // The key goes on to the window (station keys).
    event->ignore();
}

void TMultiCurvePlot::keyReleaseEvent(QKeyEvent* event) {
    // Any key release hides the circle.
    if (cursorCircle->active) {
        cursorCircle->active = false;
        replot(rpQueuedReplot);
    }
    event->ignore();
}

QString TMultiCurvePlot::GetMarksTipText(ChartSeries* s, int i) const {
    // A null series or an out-of-range index gives an empty tip.
    if (!s || i < 0 || i >= s->count()) return QString();
    return qs(FloatToTextDigits(0, true, s->xValue(i))) + " " + qs(FloatToTextDigits(0, true, s->yValue(i)));
}

// ---- pane registration ----

namespace {
// The curve plot factory is registered once, when the file's statics are initialised. The plot is
// passed as both members of the PaneObject.
const bool curvePlotRegistered = [] {
    RegisterPaneFactory(PaneCurvePlot, [](QWidget* host, DisplayState& display) {
        auto* plot = new TMultiCurvePlot(display, host);
        return PaneObject{plot, plot};
    });
    return true;
}();
}  // namespace

}  // namespace quor
