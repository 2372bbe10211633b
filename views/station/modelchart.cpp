/*
 * Plots one station's layered model as staircase lines over depth on the bottom axis, together
 * with observed and computed data curves, in two slots tied to the left and right axes.
 * Construction builds axes and menus and loads saved options and looks; SetProfile attaches the
 * project state and builds the chart menu. stationChanged rebuilds the series when the station's
 * curve count changes, the Fill methods load them, and RefreshEditedLayer moves only the points an
 * edit touches. FitAxes merges the ranges of up to two linked charts and gives them the same
 * limits; only the chart with plotIndex 0 stores looks and options.
 */
#include "views/station/modelchart.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/markstip.h"
#include "ui/chart/printpreview.h"
#include "ui/modal.h"
#include "ui/viewkit/editroute.h"
#include "ui/viewkit/panefactory.h"
#include "ui/viewkit/viewlinks.h"
#include "core/numerics/numtext.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "views/station/chartsetup.h"
#include "views/station/curvefill.h"
#include "views/station/curveplot.h"
#include "ui/viewkit/stationglobals.h"

namespace quor {

namespace {

// Only kinds 0 and 1 can be shown; -1, or any other value, marks a slot as empty, which hides its
// axis and makes every fill below skip it.
bool validKind(int k) { return k == 0 || k == 1; }

// Slot axis settings after a change of the slot kinds.
void applySlotAxis(const DisplayState& display, ChartAxis* a, int slot) {
    const int param = display.modelChartKinds[slot];
    const int curves = display.modelChartCurveKinds[slot];
    AxisLook& l = a->axisLook();
    // The axis is hidden only when the slot shows neither a parameter nor a data curve;
    // SetupAxesForKinds then drops the margin on that side.
    if (!validKind(param) && !validKind(curves)) {
        a->setVisible(false);
        return;
    }
    a->setVisible(true);
    // Scale value 1 means linear; any other value makes the axis logarithmic, with exponent labels
    // and eight minor ticks instead of one.
    const bool linear = display.modelChartAxisScale[slot] == 1;
    a->setLogarithmic(!linear);
    l.labelsExponent = !linear;
    a->valueFormat = linear ? QStringLiteral("#0.#") : QStringLiteral("0\"0\"e-0");
    l.minorTickCount = linear ? 1 : 8;
    const ChartColor color = seriesColors[slot];
    // When a slot shows both a parameter and a data curve, the parameter's title wins.
    if (validKind(param)) {
        a->setTitle(qs(paramSymbols[param]));
        setLookFont(l.titleFont, color, LegendFontsize, paramTitleFonts[param]);
    } else {
        a->setTitle(qs(apparentCaptionsHtml[curves]));
        setLookFont(l.titleFont, color, LegendFontsize, dataTitleFonts[curves]);
    }
    a->cornerTitle = true;
    a->cornerTitlePos = slot == 0 ? 4 : 3;
}

QString parameterCaption(int i) {
    // An empty caption falls back to a message text numbered from 103, so kind 1 reads message
    // 104.
    if (!parameterCaptions[i].empty()) return qs(parameterCaptions[i]);
    return qs(MessageText(103 + i));
}

}  // namespace

// ---- construction ----

TModelChart::TModelChart(DisplayState& display, QWidget* parent) : Chart(parent), display_(display) {
    // With plotIndex -1 the destructor and SaveOptions write nothing; only a chart whose plotIndex
    // is set to 0 stores options and looks.
    showWeights = true;
    plotIndex = -1;
    setObjectName(QStringLiteral("TModelChart"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    leftAxis()->equalScale = biLogScale;
    bottomAxis()->equalScale = biLogScale;
    chartLegend()->maxRows = 12;
    // A switch of the bottom axis between linear and logarithmic runs BottomAxisScaleChanged,
    // which FitAxes also calls after a change of the bottom range.
    bottomAxis()->onLogarithmicChange = [this](ChartAxis*) { BottomAxisScaleChanged(); };
    linkedCharts = {nullptr, nullptr};
    hasProfile = false;

    onBeforeDrawSeries = [this](QPainter&) {
        // The borehole strip needs the project state, so it is only updated once SetProfile has
        // run.
        if (hasProfile) UpdateBoreholeStrip();
    };
    marksTip = new MarksTipTool;
    marksTip->onGetText = [this](ChartSeries* s, int i) { return GetMarksTipText(s, i); };
    addTool(marksTip);
    // The summary overlay is painted by a tool after the chart itself, so it lies above all
    // series.
    addTool(new PaintAfterDrawTool([this](QPainter& p) { PaintSummaryOverlay(p); }));
    CreateBoreholeStrip();
    labelStyle = 2;
    resize(783, 324);
    panningEnabled = false;
    zoomEnabled = false;
    backColor = Qt::white;
    // A side gets an 8-pixel margin only when its slot shows a parameter or a curve kind;
    // SetupAxesForKinds redoes this after a change of kinds.
    setChartMargins(validKind(display_.modelChartKinds[0]) || validKind(display_.modelChartCurveKinds[0]) ? 8 : 0, 2,
                    validKind(display_.modelChartKinds[1]) || validKind(display_.modelChartCurveKinds[1]) ? 8 : 0, 2);
    ChartLegend* legend = chartLegend();
    setLookFont(legend->font, ChartColorBlack, 9, "Small fonts");
    legend->checkBoxes = true;

    // Axes: the spacing and depth below, the two slots left and right.
    for (ChartAxis* a : {bottomAxis(), topAxis()}) {
        setupValueAxis(a, ChartColorBlack, true);
        AxisLook& l = a->axisLook();
        l.maximum = 25;
        l.tickInnerLength = 2;
        l.grid.visible = false;
        l.minorGrid.visible = false;
    }
    topAxis()->setVisible(false);
    for (int slot = 0; slot < 2; ++slot) {
        ChartAxis* a = slotAxis(slot);
        // A slot axis starts logarithmic unless its stored scale is 1; applySlotAxis then sets the
        // matching labels, ticks and title.
        setupValueAxis(a, seriesColors[slot], display_.modelChartAxisScale[slot] != 1);
        AxisLook& l = a->axisLook();
        l.minimum = 1;
        l.maximum = 10;
        l.tickInnerLength = 0;
        l.titleAngle = 0;
        l.grid.visible = false;
        l.minorGrid.visible = false;
        applySlotAxis(display_, a, slot);
    }
    legend->visible = false;

    layerMenu = new QMenu(this);
    layerMenu->setObjectName(QStringLiteral("layerMenu"));
    const char* const layerItems[] = {"Split layer", "Delete layer", "Merge layers"};
    for (int i = 0; i < 3; ++i)
        connect(layerMenu->addAction(QString::fromLatin1(layerItems[i])), &QAction::triggered, this,
                [this, i] { LayerMenuClick(i); });
    buildPointMenu();

    title()->visible = true;
    connect(this, &Chart::clickTitle, this, [this](QMouseEvent*) {
        if (hasProfile) editRoute().gotoStation(station, false);
    });
    connect(this, &Chart::clickSeries, this, [this](ChartSeries* s, int i, QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        ClickSeries(s, i, e->button(), e->modifiers(), p.x(), p.y());
    });

    LoadOptions();
    // StoreDefaultAxes must run before LoadAxes, so the built look is kept as the default and the
    // saved look only overlays it.
    StoreDefaultAxes();
    LoadAxes(AxesLookName());
    // A look saved while a slot showed nothing (or another font chosen for its title) leaves the
    // parameter symbols in that font; they read as Greek letters only in the symbol font.
    for (int slot = 0; slot < 2; ++slot) {
        const int param = display_.modelChartKinds[slot];
        if (validKind(param)) slotAxis(slot)->axisLook().titleFont.name = paramTitleFonts[param];
    }
    // Changes made through the chart menu or an axis menu are copied to the linked charts, and all
    // their axes are refitted.
    onAfterMenu = [this](QObject*) { SyncLinkedCharts(); };
    onAfterAxisMenu = [this](QObject*) { SyncLinkedCharts(); };
}

TModelChart::~TModelChart() {
    // A drag that this chart began ends with it.
    if (dragMode != 0) editRoute().endDrag();
    // SaveOptions and the look saving below write only for plotIndex 0, so one chart's looks stand
    // for all; the names match those that createCurveSeries, createStaircase and createMarker
    // load.
    SaveOptions();
    if (plotIndex == 0) {
        SaveAxes(AxesLookName());
        for (int slot = 0; slot < 2; ++slot)
            if (modelSeries[slot]) SaveSeries(SeriesLookName("MC_ms_", slot, -1), modelSeries[slot]);
        for (int slot = 0; slot < 2; ++slot)
            for (size_t c = 0; c < observedSeries[slot].size(); ++c)
                SaveSeries(SeriesLookName("MC_os", slot, static_cast<int>(c)), observedSeries[slot][c]);
        for (int slot = 0; slot < 2; ++slot)
            for (size_t c = 0; c < computedSeries[slot].size(); ++c)
                SaveSeries(SeriesLookName("MC_ts", slot, static_cast<int>(c)), computedSeries[slot][c]);
        if (cursorSeries) SaveSeries(SeriesLookName("MC_curs_", -1, -1), cursorSeries);
    }
    // The back pointers in the linked charts are cleared, so linked() in those charts can no
    // longer reach this chart.
    viewLinks().forget(this);
    for (ModelChartView* other : linkedCharts)
        if (other)
            for (auto& back : other->linkedCharts)
                if (back == this) back = nullptr;
    delete chartMenu.data();
}

std::string TModelChart::SeriesLookName(const char* what, int slot, int curve) {
    // Builds the settings key of a series look; style text "S" with "MC_os", slot 1 and curve 2
    // gives "SMC_os1_2", while a slot or curve of -1 adds nothing.
    std::string name = styleText() + what;
    if (slot >= 0) name += std::to_string(slot);
    if (curve >= 0) name += "_" + std::to_string(curve);
    return name;
}

std::string TModelChart::AxesLookName() { return styleText() + "_mc"; }

std::string TModelChart::OptionsSection() { return "MCoptions" + styleText(); }

TModelChart* TModelChart::linked(int i) const {
    // Only indices 0 and 1 exist, and a linked view that is not a TModelChart gives nullptr.
    return i >= 0 && i < 2 ? dynamic_cast<TModelChart*>(linkedCharts[i]) : nullptr;
}

const StationData* TModelChart::shownStation() const {
    // Gives nullptr before SetProfile or when the station index lies outside the line's station
    // list; callers treat that as nothing to show.
    if (!state_ || station < 0 || station >= static_cast<int>(state_->profile.lineStations.size())) return nullptr;
    return &state_->profile.lineStations[station];
}

void TModelChart::SetupAxesForKinds() {
    for (int slot = 0; slot < 2; ++slot) applySlotAxis(display_, slotAxis(slot), slot);
    // The margins follow the new axis visibility: 8 pixels beside a visible slot axis, none beside
    // a hidden one.
    QMargins m = chartMargins();
    setChartMargins(leftAxis()->visible() ? 8 : 0, m.top(), rightAxis()->visible() ? 8 : 0, m.bottom());
    replot(rpQueuedReplot);
}

void TModelChart::SetTitleColor(int32_t color) {
    // Replots only when the colour really changes.
    if (title()->font.color == color) return;
    title()->font.color = color;
    replot(rpQueuedReplot);
}

void TModelChart::SetEqualScale(bool on) {
    leftAxis()->equalScale = on;
    bottomAxis()->equalScale = on;
    replot(rpQueuedReplot);
}

bool TModelChart::DepthRange(double& minimum, double& maximum) const {
    // Always succeeds; the range is the bottom axis's current one, which FitAxes shares with the
    // linked charts.
    minimum = bottomAxis()->minimum();
    maximum = bottomAxis()->maximum();
    return true;
}

// ---- profile and menus ----

void TModelChart::SetProfile(po& state) {
    // hasProfile gates the title click, the borehole strip and ownRange; the chart menu exists
    // only from here on, so DblClick does nothing before this call.
    state_ = &state;
    hasProfile = true;
    buildChartMenu();
}

void TModelChart::buildChartMenu() {
    chartMenu = new QMenu(this);
    chartMenu->setObjectName(QStringLiteral("chartMenu"));
    // Indices 3 and 6 are separators; QMenu::actions() lists separators too, so actions()[i] is
    // entry i and DblClick and ChartMenuClick can use the same numbers.
    const QString texts[9] = {qs(MessageText(4)),
                              qs(MessageText(63)),
                              qs(MessageText(3)),
                              QString(),
                              qs(MessageText(73)) + parameterCaption(0),
                              qs(MessageText(73)) + parameterCaption(1),
                              QString(),
                              qs(MessageText(74)) + parameterCaption(0),
                              qs(MessageText(74)) + parameterCaption(1)};
    for (int i = 0; i < 9; ++i) {
        if (i == 3 || i == 6) {
            chartMenu->addSeparator();
            continue;
        }
        QAction* a = chartMenu->addAction(texts[i]);
        // Print preview (0) and the setup dialog (2) are plain commands; the legend entry and the
        // four kind entries are checkable.
        a->setCheckable(i != 0 && i != 2);
        connect(a, &QAction::triggered, this, [this, i] { ChartMenuClick(i); });
    }
}

void TModelChart::buildPointMenu() {
    pointMenu = new QMenu(this);
    pointMenu->setObjectName(QStringLiteral("pointMenu"));
    // The same scheme applies here: separators at 3, 7 and 11 keep each index equal to its
    // position, so index 5 reads message 68 and index 9 reads message 71.
    for (int i = 0; i < 15; ++i) {
        if (i == 3 || i == 7 || i == 11) {
            pointMenu->addSeparator();
            continue;
        }
        QString text;
        if (i < 3) text = qs(MessageText(64 + i));
        else if (i < 7) text = qs(MessageText(67 + i - 4));
        else if (i < 11) text = qs(MessageText(70 + i - 8));
        else text = i == 12 ? QStringLiteral("Delete point") : i == 13 ? QStringLiteral("Delete point >>") : QStringLiteral("Delete point <<");
        connect(pointMenu->addAction(text), &QAction::triggered, this, [this, i] { PointMenuClick(i); });
    }
}

void TModelChart::DblClick() {
    if (!chartMenu) return;
    // A double click inside the plotted value range does nothing; only a double click over the
    // axes or margins opens the chart menu.
    auto inside = [](const ChartAxis* a, double v) {
        return v >= std::min(a->minimum(), a->maximum()) && v <= std::max(a->minimum(), a->maximum());
    };
    if (inside(bottomAxis(), mouseValues[0]) && inside(leftAxis(), mouseValues[1])) return;
    const StationData* st = shownStation();
    const auto actions = chartMenu->actions();
    // The checks mirror the current state, that is the legend and the parameter kind each slot
    // shows; a kind the station lacks is disabled.
    actions[1]->setChecked(chartLegend()->visible);
    for (int i = 0; i < 2; ++i) {
        actions[4 + i]->setChecked(display_.modelChartKinds[0] == i);
        actions[4 + i]->setEnabled(st && st->hasParamKind[i]);
        actions[7 + i]->setChecked(display_.modelChartKinds[1] == i);
        actions[7 + i]->setEnabled(st && st->hasParamKind[i]);
    }
    modal().popup(chartMenu, QCursor::pos());
}

void TModelChart::ChartMenuClick(int index) {
    if (!state_) return;
    // The charts to update are the first modelChartCount model charts of the view links (at most
    // 3), plus this chart when it is not among them.
    const int shown = std::clamp<int>(display_.modelChartCount, 0, 3);
    auto shownCharts = [&] {
        std::vector<TModelChart*> out;
        for (int i = 0; i < shown; ++i)
            if (auto* c = dynamic_cast<TModelChart*>(viewLinks().modelChart(i))) out.push_back(c);
        if (std::find(out.begin(), out.end(), this) == out.end()) out.push_back(this);
        return out;
    };
    bool kindsChanged = false;
    switch (index) {
        case 1: {
            // The new legend state is the negation of this chart's state and is applied to every
            // shown chart, so charts that differed end up equal.
            const bool v = !chartLegend()->visible;
            for (TModelChart* c : shownCharts()) {
                c->chartLegend()->visible = v;
                c->replot(rpQueuedReplot);
            }
            break;
        }
        case 4:
        case 5: {
            const int i = index - 4;
            // The same parameter kind cannot sit in both slots; picking the kind the other slot
            // already shows is ignored.
            if (i == display_.modelChartKinds[1]) break;
            kindsChanged = display_.modelChartKinds[0] != i;
            display_.modelChartKinds[0] = i;
            // A slot that also shows a data curve keeps its axis scale; otherwise the scale
            // follows the default of the chosen parameter kind.
            if (!validKind(display_.modelChartCurveKinds[0])) display_.modelChartAxisScale[0] = display_.paramAxisScaleDefault[i] ? 1 : 0;
            if (!modelSeries[0]) createStaircase(0);
            modelSeries[0]->setTitle(qs(paramSymbols[i]));
            break;
        }
        case 7:
        case 8: {
            const int j = index - 7;
            if (j == display_.modelChartKinds[0]) break;
            kindsChanged = display_.modelChartKinds[1] != j;
            display_.modelChartKinds[1] = j;
            if (!validKind(display_.modelChartCurveKinds[1])) display_.modelChartAxisScale[1] = display_.paramAxisScaleDefault[j] ? 1 : 0;
            // Without a staircase in the right slot, stationChanged creates one here and in the
            // visible linked charts; when no station is shown it returns early, and the title
            // below is then skipped.
            if (!modelSeries[1]) {
                stationChanged(station);
                for (int k = 0; k < 2; ++k)
                    if (TModelChart* c = linked(k); c && c->isVisible()) c->stationChanged(c->station);
            }
            if (modelSeries[1]) modelSeries[1]->setTitle(qs(paramSymbols[j]));
            break;
        }
        case 0: ShowChartPrintPreview(this, this); break;
        case 2:
            if (chartSetupDialog()) chartSetupDialog()(*this);
            break;
        default: break;
    }
    // Only a real change of a slot's kind leads on: every shown chart redoes its axes and refills
    // its staircases, then FitAxes on the first model chart, or on this one, spreads the new
    // limits to the linked charts.
    if (!kindsChanged) return;
    for (TModelChart* c : shownCharts()) {
        c->SetupAxesForKinds();
        for (int slot = 0; slot < 2; ++slot)
            if (display_.modelChartKinds[slot] != -1) c->FillModelSeries(display_.modelChartKinds[slot], true);
    }
    if (auto* first = dynamic_cast<TModelChart*>(viewLinks().modelChart(0))) {
        if (display_.modelChartKinds[0] != -1) first->FitAxes(1);
        if (display_.modelChartKinds[1] != -1) first->FitAxes(2);
    } else {
        if (display_.modelChartKinds[0] != -1) FitAxes(1);
        if (display_.modelChartKinds[1] != -1) FitAxes(2);
    }
}

// ---- series ----

ChartSeries* TModelChart::createCurveSeries(int slot, int kind, int c, int count, bool observed) {
    // The curve series of a slot share the slot's colour; observed ones get filled points and
    // error bars, computed ones get white points.
    ChartSeries* s = addSeries(ChartSeriesType::Line, bottomAxis(), slotAxis(slot));
    const ChartColor color = seriesColors[slot];
    SeriesLook& l = s->seriesLook();
    l.seriesColor = color;
    l.cursor = observed && slot == 0 ? -21 : 0;
    l.linePen = lookPen(color, psSolid, 1);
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
    s->noneEndsSegment = true;
    if (observed) {
        s->showErrorBars = true;
        // The three value lists hold, for each observed point, its data kind, curve and sample
        // index, which FillObserved writes.
        s->valueList("ind1");
        s->valueList("ind2");
        s->valueList("ind3");
    }
    // The curve number is added only when the station has more than one curve; for example, curve
    // index 1 of 3 is titled with "_o2".
    const QString number = count > 1 ? QString::number(c + 1) : QString();
    s->setTitle(qs(apparentSymbols[kind]) + (observed ? "_o" : "_c") + number);
    // StoreDefault before LoadSeries keeps the built look as the default, which a saved look of
    // the same name then overlays.
    s->StoreDefault();
    LoadSeries(SeriesLookName(observed ? "MC_os" : "MC_ts", slot, c), s);
    return s;
}

void TModelChart::createStaircase(int slot) {
    ChartSeries* s = addSeries(ChartSeriesType::Line, bottomAxis(), slotAxis(slot));
    SeriesLook& l = s->seriesLook();
    l.seriesColor = seriesColors[slot];
    l.linePen = lookPen(seriesColors[slot], psSolid, 3);
    l.pointer.visible = true;
    l.pointer.style = psRectangle;
    l.pointer.horizSize = l.pointer.vertSize = 2;
    l.pointer.brush.color = 0x00FFFF;
    l.pointer.brush.style = bsSolid;
    l.pointer.pen = lookPen(0x808080);
    l.marks.visible = false;
    s->stairs = true;
    // The staircase is left out of the bottom axis's automatic range because FillModelSeries puts
    // its end points at the plot edges, outside the depths.
    s->excludeFromXAuto = true;
    s->extendToPlotEdges = true;
    const int param = display_.modelChartKinds[slot];
    s->setTitle(validKind(param) ? qs(paramCaptionsHtml[param]) : QString());
    s->StoreDefault();
    LoadSeries(SeriesLookName("MC_ms_", slot, -1), s);
    modelSeries[slot] = s;
}

void TModelChart::createMarker() {
    if (cursorSeries) removeSeries(cursorSeries);
    ChartSeries* s = addSeries(ChartSeriesType::Point, bottomAxis(), leftAxis());
    SeriesLook& l = s->seriesLook();
    l.seriesColor = 0x00FF00;
    l.pointer.visible = true;
    l.pointer.style = psCircle;
    l.pointer.horizSize = l.pointer.vertSize = 4;
    l.pointer.pen = lookPen(ChartColorBlack);
    l.pointer.brush.color = 0x00FF00;
    l.marks.visible = false;
    s->excludeFromXAuto = true;
    s->excludeFromYAuto = true;
    s->showInLegend = false;
    s->ignoreMouse = false;
    // One placeholder point lets MarkModelLayer move point 0 with setXY; the marker stays inactive
    // until a layer is marked.
    s->addXY(1, 1);
    s->StoreDefault();
    LoadSeries(SeriesLookName("MC_curs_", -1, -1), s);
    s->setActive(false);
    cursorSeries = s;
}

void TModelChart::ensureStationShown() {
    // Series are rebuilt only when they were built for another station and the current one can be
    // shown.
    if (seriesStation_ != station && shownStation()) stationChanged(station);
}

void TModelChart::stationChanged(int s) {
    ClearSummaryOverlay();
    const StationData* st = shownStation();
    // With no station to show, seriesStation_ keeps its old value, so ensureStationShown tries
    // again on the next fill.
    if (!st) return;
    seriesStation_ = s;
    title()->lines = QStringList{qs(st->name)};
    bool created = false;
    for (int slot = 0; slot < 2; ++slot) {
        const int k = display_.modelChartCurveKinds[slot];
        if (!validKind(k)) continue;
        const int n = static_cast<int>(st->observed[k].size());
        // Curve series are remade only when the curve count differs; before removal each look is
        // saved under its name, so the new series load it back.
        if (n == static_cast<int>(observedSeries[slot].size())) continue;
        for (size_t c = 0; c < observedSeries[slot].size(); ++c) {
            SaveSeries(SeriesLookName("MC_os", slot, static_cast<int>(c)), observedSeries[slot][c]);
            removeSeries(observedSeries[slot][c]);
        }
        for (size_t c = 0; c < computedSeries[slot].size(); ++c) {
            SaveSeries(SeriesLookName("MC_ts", slot, static_cast<int>(c)), computedSeries[slot][c]);
            removeSeries(computedSeries[slot][c]);
        }
        observedSeries[slot].clear();
        computedSeries[slot].clear();
        for (int c = 0; c < n; ++c) {
            observedSeries[slot].push_back(createCurveSeries(slot, k, c, n, true));
            computedSeries[slot].push_back(createCurveSeries(slot, k, c, n, false));
        }
        created = true;
    }
    for (int slot = 0; slot < 2; ++slot) {
        // A staircase is made once for each slot with a parameter kind, and is then kept across
        // stations.
        if (display_.modelChartKinds[slot] == -1 || modelSeries[slot]) continue;
        createStaircase(slot);
        created = true;
    }
    // The marker is remade after any new series, and is always left cleared and hidden.
    if (created || !cursorSeries) createMarker();
    cursorSeries->clear();
    cursorSeries->setActive(false);
}

// ---- fills ----

void TModelChart::FillObserved(int kind) {
    ensureStationShown();
    const StationData* st = shownStation();
    for (int slot = 0; slot < 2; ++slot) {
        if (display_.modelChartCurveKinds[slot] != kind || !validKind(kind)) continue;
        for (ChartSeries* s : observedSeries[slot]) s->clear();
        // The observed series are emptied first, so a station without this data kind ends up with
        // empty curves.
        if (!st || !st->hasDataKind[kind]) continue;
        const ProfileData& prof = state_->profile;
        const int curves = std::min<int>(static_cast<int>(observedSeries[slot].size()), static_cast<int>(st->observed[kind].size()));
        for (int c = 0; c < curves; ++c) {
            ChartSeries* s = observedSeries[slot][c];
            const arofdoubleM& obs = st->observed[kind][c];
            const arofdoubleM* w = c < static_cast<int>(st->weights[kind].size()) ? &st->weights[kind][c] : nullptr;
            // Samples beyond the shortest of the profile's spacing list, the curve and the
            // station's spacings are not drawn.
            const int n = static_cast<int>(std::min({prof.sp.size(), obs.size(), st->spacings.size()}));
            ChartColor base = s->look().seriesColor;
            for (int j = 0; j < n; ++j) {
                const double v = obs[j];
                // A missing value adds no point.
                if (IsMissing(v)) continue;
                ChartColor color = base;
                // Where NextPointChangesMn holds, this point is added with ChartColorNone (the
                // series has noneEndsSegment set) and the following points take a lighter colour.
                if (NextPointChangesMn(prof, obs, nullptr, j)) {
                    color = ChartColorNone;
                    base = LighterSegmentColor(base);
                }
                double lo, hi;
                // A curve without weights, or a weight list shorter than the curve, counts as
                // weight 1.0.
                WeightErrorBar(v, w && j < static_cast<int>(w->size()) ? (*w)[j] : 1.0, lo, hi);
                const int i = s->addXY(st->spacings[j], v, color);
                s->errorLow.values[i] = lo;
                s->errorHigh.values[i] = hi;
                s->valueList("ind1").values[i] = kind;
                s->valueList("ind2").values[i] = c;
                s->valueList("ind3").values[i] = j;
            }
        }
    }
    replot(rpQueuedReplot);
}

void TModelChart::FillComputed(int kind, bool) {
    // The unnamed second argument is not used.
    ensureStationShown();
    const StationData* st = shownStation();
    for (int slot = 0; slot < 2; ++slot) {
        if (display_.modelChartCurveKinds[slot] != kind || !validKind(kind)) continue;
        for (ChartSeries* s : computedSeries[slot]) s->clear();
        if (!st || !st->hasDataKind[kind]) continue;
        const ProfileData& prof = state_->profile;
        const int curves = std::min<int>(static_cast<int>(computedSeries[slot].size()), static_cast<int>(st->observed[kind].size()));
        for (int c = 0; c < curves; ++c) {
            ChartSeries* s = computedSeries[slot][c];
            const arofdoubleM& obs = st->observed[kind][c];
            // A curve without computed values keeps its cleared series.
            if (c >= static_cast<int>(st->computed[kind].size())) continue;
            const arofdoubleM& comp = st->computed[kind][c];
            const int n = static_cast<int>(std::min({prof.sp.size(), obs.size(), comp.size(), st->spacings.size()}));
            ChartColor base = s->look().seriesColor;
            double sum = 0;
            int count = 0;
            for (int j = 0; j < n; ++j) {
                const double o = obs[j], m = comp[j];
                // Points where either value is missing are neither drawn nor counted in the
                // deviation.
                if (IsMissing(o) || IsMissing(m)) continue;
                sum += RelativeDeviation(o, m);
                ++count;
                ChartColor color = base;
                if (NextPointChangesMn(prof, obs, &comp, j)) {
                    color = ChartColorNone;
                    base = LighterSegmentColor(base);
                }
                s->addXY(st->spacings[j], m, color);
            }
            // Point 0 is labelled with the mean relative deviation in percent; deviations 0.02 and
            // 0.04 give 0.06 / 2 * 100 = 3. The label needs at least two drawn points.
            if (count > 0 && s->count() >= 2) s->setLabel(0, qs(FloatToTextDigits(0, true, sum / count * 100)));
        }
    }
    replot(rpQueuedReplot);
}

void TModelChart::FillModelSeries(int p, bool clear) {
    ensureStationShown();
    ClearSummaryOverlay();
    const StationData* st = shownStation();
    for (int slot = 0; slot < 2; ++slot) {
        if (display_.modelChartKinds[slot] != p || !validKind(p)) continue;
        ChartSeries* s = modelSeries[slot];
        if (!s) continue;
        if (clear) s->clear();
        if (!st || !st->hasParamKind[p]) continue;
        const arofdoubleM& v = st->params[p];
        const int n = static_cast<int>(v.size());
        // A parameter without layers leaves the staircase empty, even when clear was false.
        if (n == 0) {
            s->clear();
            continue;
        }
        const double elev = st->elevation;
        auto depthAt = [&](int i) {
            // A layer boundary missing from the depth list falls back to 1.0.
            return i < static_cast<int>(st->depth.size()) ? st->depth[i] - elev : 1.0;
        };
        // An update in place needs one point per layer and one more; otherwise build anew.
        if (s->count() != 0 && s->count() != n + 1) s->clear();
        // Built anew, point i sits at the top of layer i (depth minus elevation) with that layer's
        // value, and a closing point repeats the last value; three layers give (left edge, v0),
        // (d1 - e, v1), (d2 - e, v2), (right edge, v2) once the ends are moved below.
        if (s->count() == 0) {
            for (int i = 0; i < n; ++i) s->addXY(depthAt(i == 0 ? 1 : i), v[i]);
            s->addXY(s->xValue(n - 1), v[n - 1]);
        } else {
            // In place, every value is rewritten, the boundaries from layer 1 on are moved, and
            // the closing point takes the last layer's value.
            for (int i = 0; i < n; ++i) s->setXY(i, s->xValue(i), v[i]);
            for (int i = 1; i < static_cast<int>(st->depth.size()) && i < n; ++i) s->setXY(i, depthAt(i), s->yValue(i));
            s->setXY(n, s->xValue(n), s->yValue(n - 1));
        }
        // The first and last points are pinned to the plot's left and right edges, so the top and
        // bottom layers span the whole plot; a plot without width uses 1e-10 and 1e10 instead.
        const QRect r = plotRect();
        double left = 1e-10, right = 1e10;
        if (static_cast<double>(r.right()) - r.left() + 1 > 0) {
            left = bottomAxis()->pixelToValue(r.left());
            right = bottomAxis()->pixelToValue(r.right() + 1);
        }
        s->setXY(0, left, s->yValue(0));
        s->setXY(n, right, s->yValue(n));
    }
    replot(rpQueuedReplot);
}

void TModelChart::RefreshEditedLayer(int p, int q, int L) {
    ClearSummaryOverlay();
    const StationData* st = shownStation();
    // q names what was edited: 0 the value of layer L of parameter p, 1 a thickness, 2 a depth.
    if (!st || !validKind(p) || !st->hasParamKind[p]) return;
    const double elev = st->elevation;
    for (int slot = 0; slot < 2; ++slot) {
        ChartSeries* s = modelSeries[slot];
        const int shown = display_.modelChartKinds[slot];
        if (!s || !validKind(shown)) continue;
        const int n = static_cast<int>(st->params[shown].size());
        // A value edit changes one point, and only in slots showing p; when the point count no
        // longer matches the layer count, the series is refilled instead.
        if (q == 0) {
            if (shown != p) continue;
            if (s->count() != n + 1) {
                FillModelSeries(shown, true);
                continue;
            }
            if (L < 0 || L >= n) continue;
            s->setXY(L, s->xValue(L), st->params[p][L]);
            // For the last layer the closing point takes the same value.
            if (L == n - 1) s->setXY(n, s->xValue(n), st->params[p][L]);
        } else {
            // Thickness and depth edits move boundaries that all parameters share, so every slot
            // with a parameter the station has is updated.
            if (!st->hasParamKind[shown]) continue;
            if (s->count() != n + 1) {
                FillModelSeries(shown, true);
                continue;
            }
            const int depths = std::min<int>(static_cast<int>(st->depth.size()), n);
            if (q == 1) {
                // A thickness change of layer L shifts every deeper boundary, from point L + 1 on;
                // point 0 never moves, as it stays on the plot's left edge.
                for (int i = std::max(1, L + 1); i < depths; ++i) s->setXY(i, st->depth[i] - elev, s->yValue(i));
            } else if (q == 2 && L >= 1 && L < depths) {
                // A depth edit moves only the boundary at the top of layer L.
                s->setXY(L, st->depth[L] - elev, s->yValue(L));
            }
        }
    }
    replot(rpQueuedReplot);
}

// ---- summarised model ----

void TModelChart::DrawSummaryOverlay(const ararofdoubleM& values, const arofdoubleM& thicknesses) {
    // One chart of the row shows the proposal: that of the station it was made for.
    for (int i = 0; i < 2; ++i)
        if (TModelChart* c = linked(i)) c->ClearSummaryOverlay();
    // The proposal stays until ClearSummaryOverlay, which stationChanged, FillModelSeries and
    // RefreshEditedLayer call, so any redraw of the model removes it.
    summaryValues = values;
    summaryThicknesses = thicknesses;
    replot(rpQueuedReplot);
}

void TModelChart::ClearSummaryOverlay() {
    // Replots only when something was shown.
    if (summaryValues.empty() && summaryThicknesses.empty()) return;
    summaryValues.clear();
    summaryThicknesses.clear();
    replot(rpQueuedReplot);
}

void TModelChart::PaintSummaryOverlay(QPainter& painter) const {
    // A summary with k thicknesses has k + 1 groups, and a parameter's value list must have
    // exactly that many entries or its slot draws nothing; with nothing stored, no slot passes the
    // size check.
    const size_t groups = summaryThicknesses.size() + 1;
    const QRect r = plotRect();
    if (r.width() <= 0) return;
    auto finite = [](double v) { return std::isfinite(v); };
    painter.save();
    painter.setClipRect(r);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    for (int slot = 0; slot < 2; ++slot) {
        const int p = display_.modelChartKinds[slot];
        if (!modelSeries[slot] || !validKind(p) || static_cast<size_t>(p) >= summaryValues.size()) continue;
        const arofdoubleM& v = summaryValues[static_cast<size_t>(p)];
        if (v.size() != groups) continue;
        const ChartAxis* axis = slotAxis(slot);
        // From the plot's left edge and depth 0, each group draws a horizontal line at its value
        // up to its accumulated depth, then a step to the next value; thicknesses 2, 3 with values
        // 10, 20, 30 give 10 up to depth 2, 20 up to depth 5, and 30 to the right edge.
        double x = r.left(), depth = 0.0;
        for (size_t h = 0; h + 1 < groups; ++h) {
            depth += summaryThicknesses[h];
            const double xEnd = bottomAxis()->valueToPixel(depth);
            const double y = axis->valueToPixel(v[h]), yNext = axis->valueToPixel(v[h + 1]);
            // Non-finite pixels skip their line, and x only advances to a finite boundary.
            if (finite(xEnd) && finite(y)) painter.drawLine(QPointF(x, y), QPointF(xEnd, y));
            if (finite(xEnd) && finite(y) && finite(yNext)) painter.drawLine(QPointF(xEnd, y), QPointF(xEnd, yNext));
            if (finite(xEnd)) x = xEnd;
        }
        const double y = axis->valueToPixel(v.back());
        if (finite(y)) painter.drawLine(QPointF(x, y), QPointF(r.right(), y));
    }
    painter.restore();
}

void TModelChart::MarkModelLayer(int p, int L) {
    // Marking needs a staircase with at least two points in slot 0 and a marker; the slot used is
    // the one showing p, with slot 0 checked first.
    if (p < 0 || !modelSeries[0] || modelSeries[0]->count() < 2 || !cursorSeries) return;
    if (cursorSeries->count() == 0) cursorSeries->addXY(1, 1);
    int slot = -1;
    if (display_.modelChartKinds[0] == p) slot = 0;
    else if (display_.modelChartKinds[1] == p) slot = 1;
    if (slot < 0 || !modelSeries[slot] || !modelSeries[slot]->active()) return;
    ChartSeries* s = modelSeries[slot];
    const int c = s->count();
    if (c < 2) return;
    // L is clamped to the shown layers, 0 to c - 2, since c points stand for c - 1 layers.
    if (L + 1 > c - 1) L = c - 2;
    if (L < 0) L = 0;
    if (cursorSeries->vertAxis() != slotAxis(slot)) {
        // The marker follows the slot's axis: a new marker there with the same look.
        const std::string look = SeriesLookToText(*cursorSeries);
        removeSeries(cursorSeries);
        cursorSeries = addSeries(ChartSeriesType::Point, bottomAxis(), slotAxis(slot));
        // A look text that fails to parse leaves the new marker with its default look.
        try {
            SeriesLookFromText(cursorSeries, look);
        } catch (const std::exception&) {
        }
        cursorSeries->excludeFromXAuto = cursorSeries->excludeFromYAuto = true;
        cursorSeries->showInLegend = false;
        cursorSeries->addXY(1, 1);
    }
    cursorSeries->setActive(true);
    const QRect r = plotRect();
    // A layer's span runs from its own boundary to the next one; the first layer starts at the
    // left plot edge and the last ends at the right one, or at the series' end points when the
    // plot has no width.
    const double leftEdge = static_cast<double>(r.right()) - r.left() + 1 > 0 ? bottomAxis()->pixelToValue(r.left()) : s->xValue(0);
    const double rightEdge = static_cast<double>(r.right()) - r.left() + 1 > 0 ? bottomAxis()->pixelToValue(r.right() + 1) : s->xValue(c - 1);
    const double a = L == 0 ? leftEdge : s->xValue(L);
    const double b = L < c - 2 ? s->xValue(L + 1) : rightEdge;
    // The marker sits in the middle of the span: on a log axis at the geometric mean, so a = 1 and
    // b = 100 give 10; on a linear axis at (a + b) / 2, giving 50.5.
    const double x = bottomAxis()->logarithmic() ? std::pow(10.0, (std::log10(a) + std::log10(b)) / 2) : (a + b) / 2;
    cursorSeries->setXY(0, x, s->yValue(L));
    replot(rpQueuedReplot);
}

void TModelChart::HideLayerMarker() {
    if (cursorSeries && cursorSeries->active()) {
        cursorSeries->setActive(false);
        replot(rpQueuedReplot);
    }
}

// ---- axes ----

ChartAxis* TModelChart::fitAxis(int axis) const {
    // Axis numbers as used by FitAxes and SyncLinkedCharts: 0 bottom, 1 left, 2 right, 3 top.
    switch (axis) {
        case 0: return bottomAxis();
        case 1: return leftAxis();
        case 2: return rightAxis();
        case 3: return topAxis();
        default: return nullptr;
    }
}

bool TModelChart::ownRange(int axis, double& lo, double& hi) const {
    ChartAxis* a = fitAxis(axis);
    if (!hasProfile || !a) return false;
    // Starts from the data range of the axis's series; false means that neither data nor model
    // depths gave a range.
    bool any = a->dataRange(lo, hi);
    if (axis == 0) {
        // The model's depths widen the spacing range.
        if (const StationData* st = shownStation(); st && st->depth.size() >= 2) {
            // Depths are taken relative to depth[0]; depths 0, 2, 5, 12 widen the range to at
            // least 2 .. 12.
            const double top = st->depth[1] - st->depth[0];
            const double bottom = st->depth.back() - st->depth[0];
            if (!any) lo = top, hi = bottom, any = true;
            lo = std::min(lo, top);
            hi = std::max(hi, bottom);
        }
    }
    return any;
}

void TModelChart::FitAxes(int axis, bool) {
    ChartAxis* a = fitAxis(axis);
    if (!a) return;
    // moveBusy is set for the whole fit and then restored to its earlier value, so nested calls
    // keep the outer state.
    const bool wasBusy = moveBusy;
    moveBusy = true;
    double lo = 0, hi = 0;
    bool any = ownRange(axis, lo, hi);
    // The data position under the pointer during a drag.
    const bool dragging = dragMode != 0 && axis != 3;
    double dragX = 0, dragY = 0;
    const QPoint before(mouseX, mouseY);
    // The drag's value axis is the right one only when the edited parameter is shown in slot 1
    // alone; otherwise it is the left one.
    ChartAxis* dragAxis = editParam >= 0 && display_.modelChartKinds[1] == editParam && display_.modelChartKinds[0] != editParam ? rightAxis() : leftAxis();
    if (dragging) {
        dragX = bottomAxis()->pixelToValue(mouseX);
        dragY = dragAxis->pixelToValue(mouseY);
    }
    // The linked charts' ranges are merged in, so all charts of the row end up with one common
    // range.
    for (int i = 0; i < 2; ++i) {
        TModelChart* c = linked(i);
        if (!c || !c->hasProfile) continue;
        double l2, h2;
        if (!c->ownRange(axis, l2, h2)) continue;
        if (!any) lo = l2, hi = h2, any = true;
        lo = std::min(lo, l2);
        hi = std::max(hi, h2);
    }
    if (!any) lo = hi = 0;
    // An empty value range becomes 0 .. 0.5, so the axis still has a span.
    if ((axis == 1 || axis == 2) && lo == 0 && hi == 0) hi = 0.5;
    AxisLook& l = a->axisLook();
    // Log axes take increment 0; linear ones take the fixed step LinearAxisDivideStep.
    l.increment = a->logarithmic() ? 0 : LinearAxisDivideStep;
    l.storedMinimum = lo;
    l.storedMaximum = hi;
    // changed is decided on this chart only; the linked charts below replot only when it is true.
    const bool changed = a->RangeWouldChange();
    if (changed) {
        if (dragging) {
            // An immediate replot applies the new scale before the pixel of the dragged value is
            // looked up.
            replot(rpImmediateRefresh);
            QPoint to = before;
            if (axis == 0) {
                const double px = bottomAxis()->valueToPixel(dragX);
                // The pointer goes to the value's new pixel, shifted one pixel toward where it
                // was; a value now at 120.4 with the pointer at 130 puts it at 121.
                if (std::isfinite(px)) to.setX(static_cast<int>(std::lround(px)) + (before.x() > px ? 1 : before.x() < px ? -1 : 0));
            } else {
                const double py = dragAxis->valueToPixel(dragY);
                if (std::isfinite(py)) to.setY(static_cast<int>(std::lround(py)) + (before.y() > py ? 1 : before.y() < py ? -1 : 0));
            }
            // Best effort: a platform that does not move the pointer leaves the drag as it is.
            if (to != before) {
                QCursor::setPos(mapToGlobal(to));
                mouseX = to.x();
                mouseY = to.y();
            }
            if (axis == 0) BottomAxisScaleChanged();
        } else {
            replot(rpQueuedReplot);
        }
    }
    // The same stored limits and increment rule are set on the linked charts, which also get
    // BottomAxisScaleChanged for the bottom axis.
    for (int i = 0; i < 2; ++i) {
        TModelChart* c = linked(i);
        if (!c || !c->hasProfile) continue;
        ChartAxis* ca = c->fitAxis(axis);
        AxisLook& cl = ca->axisLook();
        cl.increment = ca->logarithmic() ? 0 : LinearAxisDivideStep;
        cl.storedMinimum = lo;
        cl.storedMaximum = hi;
        if (changed) {
            c->replot(rpQueuedReplot);
            if (axis == 0) c->BottomAxisScaleChanged();
        }
    }
    moveBusy = wasBusy;
}

void TModelChart::CopyLooksTo(TModelChart& target) const {
    const auto mine = chartAxes(), theirs = target.chartAxes();
    // Looks are copied pair by pair, up to the shorter series list of each slot; a series without
    // a partner keeps its look.
    for (int i = 0; i < 4; ++i) CopyAxisLook(mine[i]->look(), *theirs[i]);
    for (int slot = 0; slot < 2; ++slot) {
        for (size_t i = 0; i < std::min(observedSeries[slot].size(), target.observedSeries[slot].size()); ++i)
            CopySeriesLook(observedSeries[slot][i], target.observedSeries[slot][i]);
        for (size_t i = 0; i < std::min(computedSeries[slot].size(), target.computedSeries[slot].size()); ++i)
            CopySeriesLook(computedSeries[slot][i], target.computedSeries[slot][i]);
        if (modelSeries[slot] && target.modelSeries[slot]) CopySeriesLook(modelSeries[slot], target.modelSeries[slot]);
    }
    if (cursorSeries && target.cursorSeries) CopySeriesLook(cursorSeries, target.cursorSeries);
}

void TModelChart::SyncLinkedCharts() {
    for (int i = 0; i < 2; ++i)
        if (TModelChart* c = linked(i)) CopyLooksTo(*c);
    replot(rpQueuedReplot);
    // Axes 0 to 2 are refitted here and in each linked chart, while the top axis is left alone;
    // the linked charts also take this chart's legend visibility.
    for (int a = 0; a < 3; ++a) FitAxes(a);
    for (int i = 0; i < 2; ++i)
        if (TModelChart* c = linked(i)) {
            c->replot(rpQueuedReplot);
            for (int a = 0; a < 3; ++a) c->FitAxes(a);
            c->chartLegend()->visible = chartLegend()->visible;
        }
}

// ---- options ----

void TModelChart::SaveOptions() {
    // Only the chart with plotIndex 0 writes options, as with the looks in the destructor.
    if (plotIndex != 0) return;
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    ini.writeInteger(OptionsSection(), "LabelStyle", labelStyle);
    ini.writeBool(OptionsSection(), "ShowWeights", showWeights);
}

void TModelChart::LoadOptions() {
    // With noLoadViewOptions set, the built-in label style and weight setting stay.
    if (noLoadViewOptions) return;
    IniFile ini(SettingsFilePath());
    labelStyle = ini.readInteger(OptionsSection(), "LabelStyle", labelStyle, 0, 3);  // the four marks styles
    showWeights = ini.readBool(OptionsSection(), "ShowWeights", showWeights);
}

// ---- pane registration ----

namespace {
// The lambda runs while the program's static objects are initialised, which registers the model
// chart pane factory; the chart is passed for both members of PaneObject.
const bool modelChartRegistered = [] {
    RegisterPaneFactory(PaneModelChart, [](QWidget* host, DisplayState& display) {
        auto* chart = new TModelChart(display, host);
        return PaneObject{chart, chart};
    });
    return true;
}();
}  // namespace

}  // namespace quor
