/*
 * Plots one profile line as a chart: for each level, the observed values run as a line across the
 * stations, with an optional dotted line of computed values beside it, a row of station markers
 * along the top edge and a numbered label per level. SetProfile attaches the project state and
 * picks the data kind. BuildSeries then creates one observed and one computed series per level and
 * links them. FillSeries fills the series from the stations and tags every observed point with its
 * station, curve and level. Later clicks, menus and the Alt brush read those tags back to turn the
 * clicked points into a DataEdit, which is passed to the edit route. Options, axes and marker
 * looks are kept in the settings file, in sections named after the style text and the data kind.
 */
#include "views/station/profilechart.h"

#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/freelegend.h"
#include "ui/chart/markstip.h"
#include "ui/chart/printpreview.h"
#include "ui/chart/setupmg.h"
#include "ui/modal.h"
#include "ui/viewkit/panefactory.h"
#include "ui/viewkit/viewlinks.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "views/station/chartsetup.h"
#include "views/station/curvefill.h"
#include "views/station/curveplot.h"
#include "ui/viewkit/stationglobals.h"

namespace quor {

namespace {

// The current station's marker takes kMarkerRed and every other marker takes kMarkerBlack, both in
// FillSeries and in SetCurrentStation.
constexpr ChartColor kMarkerRed = 0x0000FF;
constexpr ChartColor kMarkerBlack = 0x000000;

// The value of station `st`, data kind `kind`, curve `curve`, spacing `i` in a per-kind matrix,
// or the no-value marker where the station has no such entry.
double entryOf(const PerKind<ararofdoubleM>& values, int kind, int curve, int i) {
    // Only kinds 0 and 1 exist. Each index that is out of range falls back to the no-value marker,
    // so a caller needs only the single missing-value test it already makes for stored gaps. For
    // example, curve 3 of a station with two curves gives the marker.
    if (kind < 0 || kind > 1) return NoValueMarker;
    const ararofdoubleM& curves = values[static_cast<size_t>(kind)];
    if (curve < 0 || curve >= static_cast<int>(curves.size())) return NoValueMarker;
    const arofdoubleM& v = curves[static_cast<size_t>(curve)];
    if (i < 0 || i >= static_cast<int>(v.size())) return NoValueMarker;
    return v[static_cast<size_t>(i)];
}

// The writable entry, or null where the station has none.
double* entryRef(PerKind<ararofdoubleM>& values, int kind, int curve, int i) {
    // The same bounds as entryOf, but a pointer is returned so that BrushEdit can read the current
    // weight. A null result makes it skip the point instead of inventing a slot.
    if (kind < 0 || kind > 1) return nullptr;
    ararofdoubleM& curves = values[static_cast<size_t>(kind)];
    if (curve < 0 || curve >= static_cast<int>(curves.size())) return nullptr;
    arofdoubleM& v = curves[static_cast<size_t>(curve)];
    if (i < 0 || i >= static_cast<int>(v.size())) return nullptr;
    return &v[static_cast<size_t>(i)];
}

// Reads the j-th entry of a tag list that FillSeries wrote (ind1 is the station, ind2 the curve,
// ind3 the level) as an int. It returns -1 when the list is absent or j is out of range, and
// lineStation(-1) then yields null.
int indexValue(const ChartSeries* s, const char* list, int j) {
    const ChartValueList* l = s->findValueList(list);
    if (!l || j < 0 || j >= static_cast<int>(l->values.size())) return -1;
    return static_cast<int>(l->values[static_cast<size_t>(j)]);
}

// The settings page of the profile plot: the level labels' place and the two groups' looks.
class ProfilePlotSetup : public QDialog {
public:
    // Builds a small grid: the label-style choice, one button per group for its multigraph
    // settings, and Apply and Close. Nothing is written to the chart until Apply or Close.
    explicit ProfilePlotSetup(TProfileChart* chart) : QDialog(chart), chart_(chart) {
        setObjectName(QStringLiteral("ProfilePlotSetup"));
        setWindowTitle(QStringLiteral("ProfilePlot setup"));
        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel(QStringLiteral("  Mark style"), this), 0, 0);
        labelStyle = new QComboBox(this);
        labelStyle->setObjectName(QStringLiteral("pplabelstyle"));
        labelStyle->addItems({QStringLiteral("Left points"), QStringLiteral("All points"), QStringLiteral("Right points")});
        // The chart's labelStyle is a plain int that may come from settings, so it is clamped to
        // the combo's three entries before it is shown.
        labelStyle->setCurrentIndex(std::clamp(chart->labelStyle, 0, 2));
        grid->addWidget(labelStyle, 0, 1);
        auto* observed = new QPushButton(QStringLiteral("Observed "), this);
        observed->setObjectName(QStringLiteral("BitBtn7"));
        auto* computed = new QPushButton(QStringLiteral("Calculated "), this);
        computed->setObjectName(QStringLiteral("BitBtn8"));
        grid->addWidget(observed, 1, 0);
        grid->addWidget(computed, 1, 1);
        auto* apply = new QPushButton(QStringLiteral("Apply"), this);
        apply->setObjectName(QStringLiteral("Apply"));
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        close->setObjectName(QStringLiteral("Close"));
        grid->addWidget(apply, 2, 0);
        grid->addWidget(close, 2, 1);
        // Each button opens the multigraph setup for the matching group of this chart, with this
        // dialog as its parent.
        connect(observed, &QPushButton::clicked, this, [this] { ShowMultigraphSetup(chart_->observedGroup, this); });
        connect(computed, &QPushButton::clicked, this, [this] { ShowMultigraphSetup(chart_->computedGroup, this); });
        connect(apply, &QPushButton::clicked, this, [this] { applySettings(); });
        // Close applies before accepting, so closing the page never drops a changed label style.
        connect(close, &QPushButton::clicked, this, [this] {
            applySettings();
            accept();
        });
    }
    QComboBox* labelStyle;

private:
    // Writes the choice back and rebuilds every series, which refills the points and re-places the
    // level labels. The clamped value is then shown again.
    void applySettings() {
        chart_->labelStyle = labelStyle->currentIndex();
        chart_->BuildSeries();
        labelStyle->setCurrentIndex(std::clamp(chart_->labelStyle, 0, 2));
    }
    TProfileChart* chart_;
};

}  // namespace

// ---- construction ----

TProfileChart::TProfileChart(DisplayState& display, QWidget* parent) : Chart(parent), display_(display) {
    setObjectName(QStringLiteral("TProfileChart"));
    // Strong focus and mouse tracking let the key and move handlers see Alt while no button is
    // held, which is when the brush circle must appear.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    // The brush circle that BrushEdit uses to pick points. Its radius is in pixels and is changed
    // by Alt+wheel within 5..100.
    cursorTool = new CursorTool;
    cursorTool->pen = QPen(Qt::black, 1);
    cursorTool->circleMode = true;
    cursorTool->circleRadius = 10;
    cursorTool->followMouse = true;
    // Shown exactly while Alt is held.
    cursorTool->active = false;
    addTool(cursorTool);

    // Defaults before LoadOptions: observed levels shown, computed hidden, and labels on each
    // level's last point (style 2 in FillSeries).
    showObserved = true;
    showComputed = false;
    labelStyle = 2;

    buildPointMenu();
    // Both groups get their default looks before the computed look is altered. The dotted look
    // written below therefore becomes the computed group's default as well.
    DefaultMultigraph(computedGroup);
    DefaultMultigraph(observedGroup);
    // The computed levels are told from the observed ones by a dotted line without points.
    {
        ChartSeries look(ChartSeriesType::Line);
        // If the stored look text cannot be read, the look keeps its constructed state and the
        // dotted changes are applied to that.
        try {
            SeriesLookFromText(&look, computedGroup.seriesLook);
        } catch (const std::exception&) {
        }
        SeriesLook& l = look.seriesLook();
        l.linePen.style = psDot;
        l.pointer.visible = false;
        l.marks.visible = false;
        // Writing both the current and the default look keeps the dotted style after a reset to
        // defaults.
        computedGroup.seriesLook = computedGroup.defaultSeriesLook = SeriesLookToText(l, ChartSeriesType::Line);
    }
    computedGroup.chart = this;
    observedGroup.chart = this;
    tipTool = new MarksTipTool;
    tipTool->onGetText = [this](ChartSeries* s, int i) { return TipText(s, i); };
    addTool(tipTool);
    // No profile is attached yet; every handler and fill method returns early until SetProfile
    // sets this.
    profileSet = false;
    station = 0;
    curveIndex = 0;
    dataKind = 0;
    // The chart menu is built here, after dataKind is set, because its kind entries depend on
    // display_ and the project's data kinds.
    buildChartMenu();

    // The station markers along the top edge.
    stationSeries = addSeries(ChartSeriesType::Point, bottomAxis(), leftAxis());
    stationSeries->showInLegend = false;
    stationSeries->noEditor = true;
    // Names that would run together are thinned; the current station's stays.
    stationSeries->thinMarks = true;
    // Kept at the top edge by the drawing hook; they never widen the value range.
    stationSeries->excludeFromYAuto = true;
    {
        SeriesLook& l = stationSeries->seriesLook();
        l.cursor = -21;
        l.colorEachPoint = true;
        l.pointer.visible = true;
        l.pointer.style = psDownTriangle;
        // The pointer is a small filled triangle pointing down at the station's place; its outline
        // pen is hidden.
        l.pointer.horizSize = l.pointer.vertSize = 2;
        l.pointer.brush.color = ChartColorDefault;  // filled in the marker's colour
        l.pointer.pen = lookPen(ChartColorBlack);
        l.pointer.pen.visible = false;
        l.marks.visible = true;
        l.marks.transparent = true;
        l.marks.style = smsLabel;
        l.marks.angle = 90;
        l.marks.arrowLength = 8;
        l.marks.arrow.visible = false;
        l.marks.callout.distance = 8;
        l.marks.frame.visible = false;
        setLookFont(l.marks.font, ChartColorBlack, 6, "small fonts");
    }
    // The built look is stored as the default first, so the saved look loaded next overrides it
    // while a reset can still return to it.
    stationSeries->StoreDefault();
    LoadSeries(StationLookName(), stationSeries);

    resize(783, 324);
    move(0, 0);
    zoomEnabled = true;
    panningEnabled = true;
    backColor = Qt::white;
    setChartMargins(10, 10, 70, 1);

    // Bottom axis: the position along the line.
    ChartAxis* b = bottomAxis();
    setupValueAxis(b, ChartColorBlack, false);
    {
        AxisLook& l = b->axisLook();
        l.grid = lookPen(ChartColorBlack, psSolid, 1);
        l.grid.visible = false;
        l.maximum = 25;
        l.minorTickCount = 1;
        l.tickInnerLength = 2;
        l.labelsOnAxis = false;
        l.labelsSeparation = 30;
        l.titleAngle = 0;
        l.useStoredLimits = false;
    }
    // The kilometre title is used only in the MT variant when the distance factor is not 1.
    const bool km = ProgramIsMtVariant() && distanceUnitFactor != 1.0;
    b->setTitle(km ? QStringLiteral("<font name=arial>X<font name=arial size=-2>km")
                   : QStringLiteral("<font name=arial>X<font name=arial size=-2>m"));
    b->cornerTitle = true;
    b->cornerTitlePos = 3;

    // Left axis: the apparent values.
    ChartAxis* a = leftAxis();
    // The left axis becomes logarithmic when kind 0's scale is not the default one. SetProfile
    // repeats this for the kind actually shown.
    setupValueAxis(a, ChartColorBlack, !display_.dataAxisScaleDefault[0]);
    {
        AxisLook& l = a->axisLook();
        l.grid.visible = false;
        // Starting limits only; useStoredLimits is off, and FillSeries recomputes the range from
        // the data.
        l.maximum = 1000;
        l.minimum = 0.01;
        l.minorTickCount = 0;
        l.tickInnerLength = 2;
        l.labelsOnAxis = false;
        l.labelsSeparation = 30;
        l.titleAngle = 0;
        l.increment = 0;
        l.useStoredLimits = false;
        setLookFont(l.titleFont, ChartColorBlack, LegendFontsize, dataTitleFonts[0]);
    }
    rightAxis()->setVisible(false);
    rightAxis()->axisLook().grid.visible = false;
    topAxis()->setVisible(false);

    title()->visible = true;
    ChartLegend* legend = chartLegend();
    legend->visible = true;
    legend->checkBoxes = true;
    setLookFont(legend->font, ChartColorBlack, 7, "small fonts");
    // The legend is taken out of the normal layout; updateLayout places it beside the plotting
    // area.
    FreeChartLegend(*this);

    // Before the markers are drawn they move to the top of the value range (after a zoom or
    // a rescale the range changed since they were placed).
    onBeforeDrawSeries = [this](QPainter& painter) {
        // The level labels are thinned on each draw first, because which labels crowd depends on
        // the current pixel layout.
        thinLevelLabels(painter.device());
        if (!stationSeries || stationSeries->count() == 0) return;
        const double top = leftAxis()->maximum();
        // The markers are always moved together, so a first marker already at the top means all of
        // them are there and no point needs moving.
        if (stationSeries->yValue(0) == top) return;
        for (int i = 0; i < stationSeries->count(); ++i) stationSeries->setXY(i, stationSeries->xValue(i), top);
    };
    // Changes made from the axis menu can alter the range, so the points and markers are refilled
    // afterwards.
    onAfterAxisMenu = [this](QObject*) { FillSeries(); };

    // The default axes are stored before the saved ones are loaded, in the same order as the
    // station look.
    StoreDefaultAxes();
    LoadAxes(AxesLookName());
    // dataKind is still 0 here, so this reads kind 0's options section; SetProfile reads again for
    // another kind.
    LoadOptions();
}

TProfileChart::~TProfileChart() {
    // Settings are saved before the chart is torn down. The chart is also removed from the view
    // links so that no link points to it afterwards.
    SaveSettings();
    viewLinks().forget(this);
    delete chartMenu.data();
    delete pointMenu.data();
}

void TProfileChart::SaveSettings() {
    SaveOptions();
    SaveAxes(AxesLookName());
    SaveSeries(StationLookName(), stationSeries);
}

// Three settings names built from the style text. Only the options section also carries the data
// kind, so each kind keeps its own label style and group switches.
std::string TProfileChart::AxesLookName() { return styleText() + "_pc"; }
std::string TProfileChart::StationLookName() { return styleText() + "PC_ss"; }
std::string TProfileChart::OptionsSection() const { return "ProfGr" + styleText() + "_" + std::to_string(dataKind); }

void TProfileChart::buildPointMenu() {
    pointMenu = new QMenu(this);
    pointMenu->setObjectName(QStringLiteral("pointMenu"));
    // Each caption's array index is the item number that PointMenuClick receives. Index 3 is a
    // separator and never reaches it, and item 7 acts on every visible level rather than on the
    // clicked one.
    const char* captions[] = {"Set weight level", "Set weight >>", "Set weight <<", "-",
                              "Delete level",     "Delete >>",     "Delete <<",     "Set weight visible levels"};
    for (int i = 0; i < 8; ++i) {
        if (std::string(captions[i]) == "-") {
            pointMenu->addSeparator();
            continue;
        }
        QAction* act = pointMenu->addAction(QString::fromLatin1(captions[i]));
        // The lambda captures the caption index i, not the action's position, so the separator
        // does not shift the later item numbers.
        connect(act, &QAction::triggered, this, [this, i] { PointMenuClick(i); });
    }
}

void TProfileChart::buildChartMenu() {
    chartMenu = new QMenu(this);
    chartMenu->setObjectName(QStringLiteral("chartMenu"));
    // kindOfItem_ runs parallel to chartMenu->actions(): it holds one entry per action or
    // separator, -1 for each non-kind entry and the data kind for a kind entry. Menu indices
    // therefore match PopupMenuClick's item numbers and ShowChartMenu's action list.
    kindOfItem_.clear();
    auto add = [this](const QString& text) {
        const int index = static_cast<int>(kindOfItem_.size());
        QAction* act = chartMenu->addAction(text);
        connect(act, &QAction::triggered, this, [this, index] { PopupMenuClick(index); });
        kindOfItem_.push_back(-1);
        return act;
    };
    auto separator = [this] {
        chartMenu->addSeparator();
        kindOfItem_.push_back(-1);
    };
    // Resulting layout: 0 settings, 1 print preview, 2 separator, 3 checkable computed toggle, 4
    // delete invisible, 5 separator, then the kind part.
    add(qs(MessageText(3)));
    add(qs(MessageText(4)));
    separator();
    add(qs(MessageText(59)))->setCheckable(true);
    add(QStringLiteral("Delete invisible"));
    separator();
    // firstKindItem is the index of the separator that opens the kind part. With the layout above
    // it is 6, and the kind entries follow from 7.
    firstKindItem = static_cast<int>(kindOfItem_.size());
    separator();
    // The data kinds the line has and the plot may switch to, known when the layout is built.
    for (int j = 0; j < 2; ++j) {
        // A kind is offered only when the display allows switching to it and the project's profile
        // has data of that kind.
        if (!display_.profileKindSwitch[static_cast<size_t>(j)] || !project.profile.hasDataKind[static_cast<size_t>(j)]) continue;
        QAction* act = add(qs(dataKindCaptions[static_cast<size_t>(j)] + MessageText(16)));
        act->setCheckable(true);
        // The entry just added by add() was tagged -1; it is retagged with its kind so that a
        // click switches to kind j.
        kindOfItem_.back() = j;
    }
}

// ---- profile ----

StationData* TProfileChart::lineStation(int t) const {
    // Returns null without a profile or for an index outside the line's stations, including the -1
    // that indexValue gives for an absent tag.
    if (!state_ || t < 0 || t >= static_cast<int>(state_->profile.lineStations.size())) return nullptr;
    return &state_->profile.lineStations[static_cast<size_t>(t)];
}

void TProfileChart::setLeftAxisTitle(bool withLegendSize) {
    // Any dataKind other than 1 uses kind 0's caption and font.
    const int k = dataKind == 1 ? 1 : 0;
    ChartAxis* a = leftAxis();
    a->setTitle(qs(apparentCaptionsHtml[static_cast<size_t>(k)]));
    ChartFont& f = a->axisLook().titleFont;
    f.name = dataTitleFonts[static_cast<size_t>(k)];
    // Only callers that pass true reset the title font size to the legend size; SetProfile keeps
    // the loaded size.
    if (withLegendSize) f.setSize(LegendFontsize);
    a->cornerTitle = true;
    a->cornerTitlePos = 4;
}

void TProfileChart::SetProfile(po& state) {
    // The chart keeps a pointer to the given state, not a copy, and reads its stations on every
    // fill and edit.
    state_ = &state;
    profileSet = true;
    // An out-of-range kind falls back to 0 before it is used to index per-kind arrays.
    if (dataKind < 0 || dataKind > 1) dataKind = 0;
    // The options were read for kind 0 at construction; a plot of another kind reads its own.
    if (dataKind != 0) LoadOptions();
    setLeftAxisTitle(false);
    // The axis scale follows the current kind's display setting.
    leftAxis()->setLogarithmic(!display_.dataAxisScaleDefault[static_cast<size_t>(dataKind)]);
}

void TProfileChart::BuildSeries() {
    if (!profileSet || !state_) return;
    // There is one level per entry of profile.sp, and both groups get that many series, so index i
    // links observed level i with computed level i.
    const int n = static_cast<int>(state_->profile.sp.size());
    observedGroup.seriesCount = n;
    computedGroup.seriesCount = n;
    BuildMultigraphColors(observedGroup);
    CreateMultigraphSeries(observedGroup);
    BuildMultigraphColors(computedGroup);
    CreateMultigraphSeries(computedGroup);
    for (int i = 0; i < n; ++i) {
        ChartSeries* o = observedGroup.series[static_cast<size_t>(i)];
        ChartSeries* c = computedGroup.series[static_cast<size_t>(i)];
        // The link lets MoveLevelWindow switch a computed level together with its observed one.
        o->linkedSeries = c;
        // These calls create the three tag lists that FillSeries fills per point: the station, the
        // curve and the level.
        o->valueList("ind1");
        o->valueList("ind2");
        o->valueList("ind3");
        // A point before a gap is drawn; only the line on from it is left out.
        o->noneEndsSegment = true;
        c->noneEndsSegment = true;
        // Only the observed levels appear in the legend, so the legend's level entries (used by
        // MoveLevelWindow) are the observed series.
        c->showInLegend = false;
        c->showErrorBars = false;
    }
    FillSeries();
}

void TProfileChart::FillSeries() {
    if (!profileSet || !state_) return;
    const int kind = dataKind;
    // The smaller group size bounds every level loop, so a short group is never indexed past its
    // end.
    const int levels = std::min(static_cast<int>(observedGroup.series.size()), static_cast<int>(computedGroup.series.size()));
    stationSeries->clear();
    for (int i = 0; i < levels; ++i) {
        observedGroup.series[static_cast<size_t>(i)]->clear();
        // Level titles count from 1: level index 0 is titled "1".
        observedGroup.series[static_cast<size_t>(i)]->setTitle(QString::number(i + 1));
        computedGroup.series[static_cast<size_t>(i)]->clear();
    }
    auto& stations = state_->profile.lineStations;
    const int count = static_cast<int>(stations.size());
    if (kind >= 0 && kind <= 1) {
        const size_t k = static_cast<size_t>(kind);
        // Whether station t has a value at level i (a station without the kind has none).
        auto hasValue = [&](int t, int i) {
            const StationData& st = stations[static_cast<size_t>(t)];
            return st.hasDataKind[k] && !IsMissing(entryOf(st.observed, kind, curveIndex, i));
        };
        // The lines run along the line, from station to station in their order along it.
        const std::vector<int> order = StationsAlongLine(stations);
        for (int place = 0; place < count; ++place) {
            const int t = order[static_cast<size_t>(place)];
            const StationData& st = stations[static_cast<size_t>(t)];
            // Stations without this kind, or without the current curve, contribute no points.
            if (!st.hasDataKind[k] || curveIndex >= static_cast<int>(st.observed[k].size())) continue;
            const arofdoubleM& obs = st.observed[k][static_cast<size_t>(curveIndex)];
            // A station with fewer values than there are levels adds points only to the levels it
            // has.
            const int n = std::min(levels, static_cast<int>(obs.size()));
            for (int i = 0; i < n; ++i) {
                const double v = obs[static_cast<size_t>(i)];
                if (IsMissing(v)) continue;
                // When the next station along the line has no value at this level, the point gets
                // ChartColorNone and the line from it onward is left out. For example, with
                // stations A, B, C in order and B missing level 2, A's level-2 point ends its
                // segment, so no line is drawn from A to C.
                const int next = place + 1 < count ? order[static_cast<size_t>(place) + 1] : -1;
                const ChartColor color = next >= 0 && !hasValue(next, i) ? ChartColorNone : ChartColorDefault;
                double w = entryOf(st.weights, kind, curveIndex, i);
                // A missing weight counts as full weight 1 for the error bar.
                if (IsMissing(w)) w = 1;
                double low, high;
                WeightErrorBar(v, w, low, high);
                ChartSeries* o = observedGroup.series[static_cast<size_t>(i)];
                // addXY returns the new point's index j, and the error and tag entries are written
                // at that same index.
                const int j = o->addXY(st.linePos, v, color);
                o->errorLow.values[static_cast<size_t>(j)] = low;
                o->errorHigh.values[static_cast<size_t>(j)] = high;
                o->valueList("ind1").values[static_cast<size_t>(j)] = t;
                o->valueList("ind2").values[static_cast<size_t>(j)] = curveIndex;
                o->valueList("ind3").values[static_cast<size_t>(j)] = i;
                // A computed point is added only with the computed group shown. In that case the
                // computed level holds exactly one point per observed point, which UpdateStation
                // relies on.
                if (showComputed) {
                    // A missing computed value stays a gap at its index, so that both levels
                    // keep one point per observed point.
                    const double m = entryOf(st.computed, kind, curveIndex, i);
                    computedGroup.series[static_cast<size_t>(i)]->addXY(st.linePos, IsMissing(m) ? NoValueMarker : m, color);
                }
            }
        }
    }
    // Level labels.
    levelLabels_.clear();
    for (int i = 0; i < levels; ++i) {
        ChartSeries* o = observedGroup.series[static_cast<size_t>(i)];
        const int n = o->count();
        if (n == 0) continue;
        const QString text = qs(levelLabelPrefix) + QString::number(i + 1);
        int point = -1;
        switch (labelStyle) {
            case 0: point = 0; break;
            // Style 1 staggers the labels by giving level i its i-th point. For example, level
            // index 2 with 5 points is labelled at point 2, and with 2 points at point 1, the
            // last.
            case 1: point = n > i ? i : n - 1; break;
            case 2: point = n - 1; break;
            default: break;
        }
        // A labelStyle outside 0..2 leaves the levels without labels.
        if (point < 0) continue;
        o->setLabel(point, text);
        levelLabels_.push_back({i, point, text});
    }
    // Visibility is applied first; both axes then re-read their looks and recompute their ranges,
    // and the markers are placed at the new top.
    ApplyGroupVisibility();
    leftAxis()->applyLook();
    leftAxis()->ComputeRange();
    bottomAxis()->applyLook();
    bottomAxis()->ComputeRange();
    const double top = leftAxis()->maximum();
    // The current station's name is kept when the marker names are thinned.
    stationSeries->keptMark = station;
    for (int t = 0; t < count; ++t) {
        const StationData& st = stations[static_cast<size_t>(t)];
        // Markers are added in stored station order, not along-line order, so a marker's index
        // equals its station index, as stationClicked expects.
        stationSeries->addXY(st.linePos, top, t == station ? kMarkerRed : kMarkerBlack, qs(st.name));
    }
    replot(rpQueuedReplot);
}

void TProfileChart::ApplyGroupVisibility() {
    // A group switched on or off shows or hides all its levels; otherwise every level keeps
    // the visibility the user gave it (the computed levels follow their observed ones).
    const bool observedSwitched = showObserved != appliedObserved_;
    for (ChartSeries* s : observedGroup.series) {
        if (!s) continue;
        if (!showObserved) s->setActive(false);
        else if (observedSwitched) s->setActive(true);
    }
    for (size_t i = 0; i < computedGroup.series.size(); ++i) {
        ChartSeries* c = computedGroup.series[i];
        if (!c) continue;
        const ChartSeries* o = i < observedGroup.series.size() ? observedGroup.series[i] : nullptr;
        // A computed level is on only when the computed group is shown and either its observed
        // partner is on or the observed group is off, in which case every computed level shows.
        c->setActive(showComputed && (!showObserved || !o || o->active()));
    }
    appliedObserved_ = showObserved;
    appliedComputed_ = showComputed;
}

void TProfileChart::SetCurrentStation(int s) {
    // Only the marker colours change; the points are not refilled. The new station's name is kept
    // by the thinning.
    station = s;
    stationSeries->keptMark = s;
    for (int i = 0; i < stationSeries->count(); ++i) stationSeries->setPointColor(i, i == s ? kMarkerRed : kMarkerBlack);
    replot(rpQueuedReplot);
}

void TProfileChart::UpdateStation(int s) {
    // Refreshes the computed values of one station in place, without a full refill. Nothing
    // happens while the computed group is hidden.
    if (!profileSet || !showComputed) return;
    const StationData* st = lineStation(s);
    const int kind = dataKind;
    if (!st || kind < 0 || kind > 1 || !st->hasDataKind[static_cast<size_t>(kind)]) return;
    if (curveIndex >= static_cast<int>(st->computed[static_cast<size_t>(kind)].size())) return;
    const size_t levels = std::min(observedGroup.series.size(), computedGroup.series.size());
    bool changed = false;
    for (size_t i = 0; i < levels; ++i) {
        ChartSeries* o = observedGroup.series[i];
        ChartSeries* c = computedGroup.series[i];
        // Point j of the two series corresponds only when both hold the same number of points; any
        // other level is left alone.
        if (o->count() != c->count()) continue;
        const ChartValueList* ind1 = o->findValueList("ind1");
        if (!ind1) continue;
        for (int j = 0; j < o->count(); ++j) {
            // Only points tagged with station s are updated; a point's x stays and only its y is
            // replaced.
            if (static_cast<int>(ind1->values[static_cast<size_t>(j)]) != s) continue;
            if (IsMissing(o->yValue(j))) continue;
            // Each point's own curve tag is used, so the value comes from the curve the point was
            // filled from.
            const int curve = indexValue(o, "ind2", j);
            const double m = entryOf(st->computed, kind, curve, static_cast<int>(i));
            c->setXY(j, c->xValue(j), IsMissing(m) ? NoValueMarker : m);
            changed = true;
        }
    }
    if (changed) replot(rpQueuedReplot);
}

// Looks s up in the observed group first and then in the computed one. It returns the level index
// and tells the caller which group matched. The station series and null give -1.
int TProfileChart::levelOf(const ChartSeries* s, bool* observed) const {
    if (!s) return -1;
    for (size_t i = 0; i < observedGroup.series.size(); ++i)
        if (observedGroup.series[i] == s) {
            if (observed) *observed = true;
            return static_cast<int>(i);
        }
    for (size_t i = 0; i < computedGroup.series.size(); ++i)
        if (computedGroup.series[i] == s) {
            if (observed) *observed = false;
            return static_cast<int>(i);
        }
    return -1;
}

// ---- options ----

void TProfileChart::LoadOptions() {
    // When loading view options is switched off, the constructed defaults stay.
    if (noLoadViewOptions) return;
    {
        IniFile ini(SettingsFilePath());
        const std::string section = OptionsSection();
        // The stored label style is read within the bounds 0..2, and the current value is the
        // fallback.
        labelStyle = ini.readInteger(section, "LabelStyle", labelStyle, 0, 2);
        showObserved = ini.readBool(section, "drawobs", showObserved);
        showComputed = ini.readBool(section, "drawth", showComputed);
    }
    // The scoped block ends the IniFile's lifetime before the group settings are loaded.
    LoadMultigraph(computedGroup, styleText() + "PC_ts");
    LoadMultigraph(observedGroup, styleText() + "PC_os");
}

void TProfileChart::SaveOptions() {
    {
        IniFile ini(SettingsFilePath());
        // The batch lives only for the three writes of this block, which ends before the groups
        // are saved.
        IniFile::Batch batch(ini);
        const std::string section = OptionsSection();
        ini.writeInteger(section, "LabelStyle", labelStyle);
        ini.writeBool(section, "drawobs", showObserved);
        ini.writeBool(section, "drawth", showComputed);
    }
    SaveMultigraph(computedGroup, styleText() + "PC_ts");
    SaveMultigraph(observedGroup, styleText() + "PC_os");
}

// ---- edits ----

void TProfileChart::ApplyDataEdit(DataEdit edit, int kind, bool weightsOnly) {
    // The edit carries the kind to refresh and whether only weights change; the edit route applies
    // it to the data.
    edit.refreshKind = kind;
    edit.observedOnly = weightsOnly;
    editRoute().applyDataEdit(edit);
    // A plot outside the layout (not one of the layout's profile plots) refills itself.
    bool listed = false;
    // Any plot registered in one of the layout's two profile slots counts as listed.
    for (int slot = 0; slot < 2; ++slot) listed = listed || viewLinks().profileChart(slot) == this;
    // An unlisted plot refills itself only when the edit concerns all kinds (-1) or the kind it
    // shows.
    if (!listed && (kind == -1 || kind == dataKind)) FillSeries();
}

void TProfileChart::DeleteInvisibleLevels() {
    if (!profileSet || !state_) return;
    // With the observed group switched off no level counts as hidden by the user.
    if (!showObserved) return;
    const int kind = dataKind;
    if (kind < 0 || kind > 1) return;
    std::vector<int> hidden;
    for (size_t i = 0; i < observedGroup.series.size(); ++i)
        if (!observedGroup.series[i]->active()) hidden.push_back(static_cast<int>(i));
    if (hidden.empty()) return;
    DataEdit edit;
    const int stations = static_cast<int>(state_->profile.lineStations.size());
    for (int t = 0; t < stations; ++t) {
        for (int i : hidden) {
            // Every hidden level at every station loses its observed and computed values and gets
            // weight 0. For example, 10 stations and 2 hidden levels give 60 changes.
            edit.changes.push_back({t, kind, curveIndex, i, DataField::Observed, NoValueMarker});
            edit.changes.push_back({t, kind, curveIndex, i, DataField::Computed, NoValueMarker});
            edit.changes.push_back({t, kind, curveIndex, i, DataField::Weight, 0.0});
        }
    }
    // Kind -1 refreshes every kind, and the false flag marks values, not only weights, as changed.
    ApplyDataEdit(edit, -1, false);
}

// Collects the points that a point-menu item acts on. Item 7 takes every point of every active
// observed level. Other items use the clicked level: items 1 and 5 run from the clicked point to
// the end, items 2 and 6 from the start to the clicked point, and items 0 and 4 cover the whole
// level. For example, with 6 points and point 2 clicked, item 5 gives points 2..5.
std::vector<std::pair<ChartSeries*, int>> TProfileChart::menuRange(int item) const {
    std::vector<std::pair<ChartSeries*, int>> out;
    if (item == 7) {
        if (!showObserved) return out;
        for (ChartSeries* s : observedGroup.series)
            if (s && s->active())
                for (int j = 0; j < s->count(); ++j) out.emplace_back(s, j);
        return out;
    }
    ChartSeries* s = clickedSeries;
    bool observed = false;
    // Only an observed level of this chart with points qualifies; a stale or computed
    // clickedSeries gives an empty range.
    if (levelOf(s, &observed) < 0 || !observed || s->count() == 0) return out;
    const int last = s->count() - 1;
    // The clicked index is clamped, so a point index past a refilled series' end still yields a
    // valid range.
    const int clicked = std::clamp(clickedPoint, 0, last);
    int from = 0, to = last;
    if (item == 1 || item == 5) from = clicked;
    if (item == 2 || item == 6) to = clicked;
    for (int j = from; j <= to; ++j) out.emplace_back(s, j);
    return out;
}

void TProfileChart::PointMenuClick(int item) {
    if (!profileSet || !state_) return;
    const int kind = dataKind;
    if (kind < 0 || kind > 1) return;
    const bool weightItem = item == 0 || item == 1 || item == 2 || item == 7;
    const bool deleteItem = item == 4 || item == 5 || item == 6;
    if (!weightItem && !deleteItem) return;
    // Every item except 7 needs a clicked level of this chart.
    if (item != 7 && levelOf(clickedSeries) < 0) return;
    if (weightItem) {
        // Cancel leaves every weight as it is.
        QString text = QStringLiteral("1");
        // The query opens with 1 in the field and returns early when it is cancelled.
        if (!modal().inputQuery(this, qs(MessageText(57)), QStringLiteral("  0..1"), text)) return;
        // The text is read within 0..1, and anything missing or outside that range is rejected
        // without a change.
        const double w = TextToFloatChecked(text.toStdString(), true, 0, 1);
        if (IsMissing(w) || !(w >= 0 && w <= 1)) return;
        DataEdit edit;
        // Each point's tags give the station, curve and level of its change. Only this kind is
        // refreshed, and the edit is marked as weights only.
        for (const auto& [s, j] : menuRange(item))
            edit.changes.push_back({indexValue(s, "ind1", j), kind, indexValue(s, "ind2", j), indexValue(s, "ind3", j),
                                    DataField::Weight, w});
        ApplyDataEdit(edit, kind, true);
        return;
    }
    DataEdit edit;
    for (const auto& [s, j] : menuRange(item))
        edit.changes.push_back({indexValue(s, "ind1", j), kind, indexValue(s, "ind2", j), indexValue(s, "ind3", j),
                                DataField::Observed, NoValueMarker});
    // Deletion clears only the observed value and refreshes every kind.
    ApplyDataEdit(edit, -1, false);
}

void TProfileChart::BrushEdit(QPointF pos, Qt::MouseButtons buttons) {
    if (!profileSet || !state_) return;
    const int kind = dataKind;
    if (kind < 0 || kind > 1) return;
    DataEdit edit;
    // The edit asks for the prior values to be recorded along with the changes.
    edit.recordBefore = true;
    bool deleted = false;
    // The radius is in pixels and is compared with the pixel distance of each point from the press
    // position.
    const double radius = cursorTool->circleRadius;
    if (showObserved) {
        for (ChartSeries* s : observedGroup.series) {
            if (!s || !s->active()) continue;
            for (int j = 0; j < s->count(); ++j) {
                const QPointF p = s->pointPixel(j);
                // Points that have no finite pixel position cannot be hit and are skipped.
                if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
                // For example, with radius 10 a point 6 px across and 8 px down (distance 10) is
                // taken, while one at distance 11 is not.
                if (std::hypot(p.x() - pos.x(), p.y() - pos.y()) > radius) continue;
                const int t = indexValue(s, "ind1", j);
                StationData* st = lineStation(t);
                if (!st) continue;
                const int curve = indexValue(s, "ind2", j), i = indexValue(s, "ind3", j);
                if (const double* w = entryRef(st->weights, kind, curve, i);
                    w && buttons & (Qt::LeftButton | Qt::RightButton)) {
                    double v = *w;
                    if (buttons.testFlag(Qt::LeftButton)) v = std::max(v / 2, 0.0);
                    if (buttons.testFlag(Qt::RightButton)) v = std::min(v * 2, 1.0);
                    edit.changes.push_back({t, kind, curve, i, DataField::Weight, v});
                }
                // The middle button deletes the point's observed and computed values together.
                if (buttons.testFlag(Qt::MiddleButton)) {
                    edit.changes.push_back({t, kind, curve, i, DataField::Observed, NoValueMarker});
                    edit.changes.push_back({t, kind, curve, i, DataField::Computed, NoValueMarker});
                    deleted = true;
                }
            }
        }
    }
    // The edit counts as weights only unless something was deleted.
    ApplyDataEdit(edit, -1, !deleted);
}

// ---- menus ----

void TProfileChart::ShowChartMenu(const QPoint& globalPos) {
    if (!profileSet || !chartMenu) return;
    const QList<QAction*> actions = chartMenu->actions();
    for (int i = 0; i < actions.size() && i < static_cast<int>(kindOfItem_.size()); ++i) {
        // Action 3 is the computed toggle, and each kind entry is checked when it is the kind now
        // shown.
        if (i == 3) actions[i]->setChecked(showComputed);
        if (kindOfItem_[static_cast<size_t>(i)] >= 0) actions[i]->setChecked(kindOfItem_[static_cast<size_t>(i)] == dataKind);
    }
    modal().popup(chartMenu, globalPos);
}

void TProfileChart::PopupMenuClick(int item) {
    if (!profileSet || !state_) return;
    int kind = dataKind;
    switch (item) {
        case 0: {
            // The program's plot settings dialog where the main window installed it; else the
            // plot's own page of it.
            if (chartSetupDialog()) {
                chartSetupDialog()(*this);
                break;
            }
            ProfilePlotSetup dialog(this);
            modal().execDialog(&dialog);
            break;
        }
        case 1: ShowChartPrintPreview(this, this); break;
        case 3:
            // Computed points are created only while the group is shown, so toggling it needs a
            // full rebuild rather than a visibility change.
            showComputed = !showComputed;
            BuildSeries();
            break;
        case 4: DeleteInvisibleLevels(); break;
        default:
            // Only kind entries change the kind; separators and the other items leave it as it is.
            if (item >= 0 && item < static_cast<int>(kindOfItem_.size()) && kindOfItem_[static_cast<size_t>(item)] >= 0)
                kind = kindOfItem_[static_cast<size_t>(item)];
            break;
    }
    // The layout's kind entry of this plot: the n-th entry other than -1 belongs to plot n.
    int slot = -1;
    for (int n = 0; n < 2; ++n)
        if (viewLinks().profileChart(n) == this) slot = n;
    if (slot >= 0) {
        int seen = 0;
        for (int32_t& k : display_.profileChartKinds) {
            if (k == -1) continue;
            // For example, with entries {-1, 0, -1, 1} and slot 1, the fourth entry is set.
            if (seen++ == slot) {
                k = kind;
                break;
            }
        }
    }
    // The series are rebuilt only when the kind actually changes.
    if (kind != dataKind) {
        dataKind = kind;
        BuildSeries();
    }
    setLeftAxisTitle(true);
    replot(rpQueuedReplot);
}

// ---- single level, legend window ----

void TProfileChart::holdSingleLevel(int level) {
    // Entered by a left click on a level point: only that level stays on while the button is held.
    // The left axis range is held so the scale does not jump, and the previous on/off states are
    // saved for the release.
    singleLevel = true;
    leftAxis()->holdRange = true;
    savedObserved_.clear();
    savedComputed_.clear();
    for (ChartSeries* s : observedGroup.series) savedObserved_.push_back(s && s->active());
    for (ChartSeries* s : computedGroup.series) savedComputed_.push_back(s && s->active());
    for (size_t i = 0; i < observedGroup.series.size(); ++i) {
        const bool on = static_cast<int>(i) == level;
        // A level of a hidden group stays off even when it is the chosen level.
        if (ChartSeries* s = observedGroup.series[i]) s->setActive(on && showObserved);
        if (i < computedGroup.series.size())
            if (ChartSeries* c = computedGroup.series[i]) c->setActive(on && showComputed);
    }
    replot(rpQueuedReplot);
}

// Undoes holdSingleLevel on mouse release. Saved states are restored only for groups that are
// still shown.
void TProfileChart::releaseSingleLevel() {
    singleLevel = false;
    leftAxis()->holdRange = false;
    if (showObserved)
        for (size_t i = 0; i < observedGroup.series.size() && i < savedObserved_.size(); ++i)
            observedGroup.series[i]->setActive(savedObserved_[i]);
    if (showComputed)
        for (size_t i = 0; i < computedGroup.series.size() && i < savedComputed_.size(); ++i)
            computedGroup.series[i]->setActive(savedComputed_[i]);
    replot(rpQueuedReplot);
}

void TProfileChart::MoveLevelWindow(int direction) {
    if (!profileSet || direction == 0) return;
    // The observed levels listed in the legend, in order.
    std::vector<ChartSeries*> listed;
    // Only legend entries that are levels of this chart count; the computed levels are not listed
    // in the legend.
    for (ChartSeries* s : chartLegend()->entries())
        if (levelOf(s) >= 0) listed.push_back(s);
    const int n = static_cast<int>(listed.size());
    if (n == 0) return;
    auto shown = [&](int i) { return listed[static_cast<size_t>(i)]->active(); };
    auto setShown = [&](int i, bool on) {
        ChartSeries* s = listed[static_cast<size_t>(i)];
        s->setActive(on);
        if (s->linkedSeries) s->linkedSeries->setActive(on && showComputed);
    };
    ChartLegend* legend = chartLegend();
    // Moves the shown window of levels one step up the list. For example, with 5 levels and {2,3}
    // shown, first is 2, and after the shift {1,2} are shown. Nothing moves when the first level
    // is already shown or none is.
    if (direction < 0) {
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i)
            if (shown(i)) first = i;
        if (first <= 0) return;
        for (int i = first - 1; i < n - 1; ++i) setShown(i, shown(i + 1));
        setShown(n - 1, false);
        legend->scrollPosition = std::max(0, legend->scrollPosition - 1);
    } else {
        int last = -1;
        for (int i = n - 1; i >= 0 && last < 0; --i)
            if (shown(i)) last = i;
        // Moves the window one step down. For example, with 5 levels and {1,2} shown, last is 2,
        // and after the shift {2,3} are shown. Nothing moves when the last level is already shown
        // or none is.
        if (last < 0 || last == n - 1) return;
        for (int i = last + 1; i >= 1; --i) setShown(i, shown(i - 1));
        setShown(0, false);
        ++legend->scrollPosition;
    }
    replot(rpQueuedReplot);
}

QString TProfileChart::TipText(ChartSeries* s, int index) const {
    if (!s || index < 0 || index >= s->count()) return QString();
    // A station marker's tip is its label, which FillSeries set to the station name.
    if (s == stationSeries) return s->label(index);
    const int level = levelOf(s);
    if (level < 0 || !state_) return QString();
    // A level point shows its x and y and then, when the level exists in the profile, that level's
    // entry of profile.sp.
    QString text = qs(FloatToShownText(0, true, s->xValue(index))) + " " + qs(FloatToShownText(0, true, s->yValue(index)));
    if (level < static_cast<int>(state_->profile.sp.size()))
        text += " " + qs(FloatToTextDigits(1, true, state_->profile.sp[static_cast<size_t>(level)]));
    return text;
}

// ---- mouse and keys ----

bool TProfileChart::mouseOverChart() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

// Listeners are told of the new station first, and then the edit route moves to it.
void TProfileChart::stationClicked(int index) {
    emit OnChangeStation(index);
    editRoute().gotoStation(index, false);
}

// Handles a click on a level point. A click on an observed point also moves to that point's
// station. clickedSeries is always the observed series of the level, even for a computed point, so
// menu ranges act on observed values. A right click opens the point menu and a left click holds
// the single level.
void TProfileChart::levelPointClicked(ChartSeries* s, int index, QMouseEvent* event) {
    bool observed = false;
    const int level = levelOf(s, &observed);
    if (level < 0) return;
    if (observed) {
        const int t = indexValue(s, "ind1", index);
        if (t >= 0) editRoute().gotoStation(t, false);
    }
    clickedSeries = observedGroup.series[static_cast<size_t>(level)];
    clickedPoint = index;
    singleLevel = false;
    if (event->button() == Qt::RightButton) {
        modal().popup(pointMenu, event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        holdSingleLevel(level);
    }
}

// The order of tests decides what a press does. Alt brushes. A right click outside the plotting
// area without Shift opens the chart menu. After that come the station markers, then the level
// points, and anything else goes to the base chart. Shift skips the markers and points, leaving
// the press to the base chart.
void TProfileChart::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!profileSet) return;
    setFocus(Qt::MouseFocusReason);
    const QPointF pos = event->position();
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (alt) {
        // The pressed button is ORed into the held ones so that the brush sees the button that
        // caused the event.
        BrushEdit(pos, event->buttons() | event->button());
        return;
    }
    const QRect plot = plotRect();
    // The +1 makes the right and bottom edges inclusive, since QRect's right() and bottom() lie
    // one pixel inside the width and height.
    const bool inside = pos.x() >= plot.left() && pos.x() <= plot.right() + 1 && pos.y() >= plot.top() &&
                        pos.y() <= plot.bottom() + 1;
    if (event->button() == Qt::RightButton && !shift && !inside) {
        ShowChartMenu(event->globalPosition().toPoint());
        return;
    }
    // The station markers are taken before the level points they may cover.
    if (stationSeries->active() && stationSeries->count() > 0) {
        const int i = stationSeries->pointAt(pos);
        if (i >= 0 && !shift) {
            stationClicked(i);
            return;
        }
    }
    const ChartHit hit = hitTest(pos);
    if (hit.kind == ChartHit::Series && !shift && levelOf(hit.series) >= 0) {
        levelPointClicked(hit.series, hit.pointIndex, event);
        return;
    }
    Chart::mousePressEvent(event);
}

void TProfileChart::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (!profileSet) return;
    if (event->modifiers().testFlag(Qt::AltModifier)) {
        BrushEdit(event->position(), event->buttons() | event->button());
        return;
    }
    // A double click on the legend goes to the base chart; any other one opens the chart menu with
    // zooming off until the release.
    if (hitTest(event->position()).kind == ChartHit::Legend) {
        Chart::mouseDoubleClickEvent(event);
        return;
    }
    zoomEnabled = false;
    ShowChartMenu(event->globalPosition().toPoint());
}

void TProfileChart::mouseReleaseEvent(QMouseEvent* event) {
    // The release re-enables zooming after a double click and ends any single-level hold from a
    // left click on a point.
    zoomEnabled = true;
    if (singleLevel) releaseSingleLevel();
    Chart::mouseReleaseEvent(event);
}

void TProfileChart::mouseMoveEvent(QMouseEvent* event) {
    if (!profileSet) {
        Chart::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // The last mouse position is kept so that an Alt key press can place the brush circle where
    // the mouse is.
    mouseX = pos.x();
    mouseY = pos.y();
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    // The brush circle follows the Alt state on every move, and the chart replots only when that
    // state changes.
    if (cursorTool->active != alt) {
        cursorTool->active = alt;
        replot(rpQueuedReplot);
    }
    if (!observedGroup.series.empty()) {
        const ChartSeries* first = observedGroup.series.front();
        // The cursor readout uses the first observed level's axes, falling back to the chart's
        // bottom and left axes.
        const ChartAxis* h = first->horizAxis() ? first->horizAxis() : bottomAxis();
        const ChartAxis* v = first->vertAxis() ? first->vertAxis() : leftAxis();
        cursorX = h->pixelToValue(mouseX);
        cursorY = v->pixelToValue(mouseY);
        cursorText = qs(FloatToShownText(0, true, cursorX)) + " " + qs(FloatToShownText(0, true, cursorY));
    }
    Chart::mouseMoveEvent(event);
    if (PaneView::onAfterMouseMove) PaneView::onAfterMouseMove();
}

void TProfileChart::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!profileSet) return;
    const QPoint d = event->angleDelta();
    // Alt may turn the wheel into a horizontal one.
    const int step = d.y() != 0 ? d.y() : d.x();
    if (step == 0) return;
    if (event->modifiers().testFlag(Qt::AltModifier)) {
        // Each wheel event changes the radius by one pixel, clamped to 5..100, and shows the
        // circle at the wheel position.
        cursorTool->circleRadius = step > 0 ? std::min(100, cursorTool->circleRadius + 1)
                                            : std::max(5, cursorTool->circleRadius - 1);
        cursorTool->position = event->position();
        cursorTool->active = true;
        replot(rpQueuedReplot);
        return;
    }
    // Over the legend the wheel scrolls the level window: a positive step moves it to earlier
    // levels.
    if (hitTest(event->position()).kind == ChartHit::Legend) MoveLevelWindow(step > 0 ? -1 : 1);
}

void TProfileChart::keyPressEvent(QKeyEvent* event) {
    if (!profileSet) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape only raises the stop flag and is consumed.
        stopRequested = true;
        event->accept();
        return;
    }
    if (mouseOverChart()) {
        if (!hasFocus()) setFocus(Qt::OtherFocusReason);
        // Pressing Alt over the chart shows the brush circle at the last mouse position.
        if (event->modifiers().testFlag(Qt::AltModifier) || event->key() == Qt::Key_Alt) {
            cursorTool->active = true;
            cursorTool->position = QPointF(mouseX, mouseY);
            replot(rpQueuedReplot);
        }
    }
    // The arrow keys go on to the window's station commands.
    event->ignore();
}

void TProfileChart::keyReleaseEvent(QKeyEvent* event) {
    // Any key release hides the brush circle, and the event still goes on to the parent.
    if (profileSet && cursorTool->active) {
        cursorTool->active = false;
        replot(rpQueuedReplot);
    }
    event->ignore();
}

void TProfileChart::resizeEvent(QResizeEvent* event) {
    Chart::resizeEvent(event);
    // A resize changes the pixel layout, so the chart is replotted.
    replot(rpQueuedReplot);
}

void TProfileChart::updateLayout() {
    // The legend stands in the right margin beside the plotting area and takes no room of it.
    if (!ChartLegendFree(*this)) FreeChartLegend(*this);
    Chart::updateLayout();
    const QRect plot = plotRect();
    // The legend's top-left corner goes 5 px to the right of the plotting area, level with its
    // top.
    PlaceFreeLegend(*this, QPoint(plot.left() + plot.width() + 5, plot.top()));
}

// ---- pane registration ----

namespace {
// Runs once during static initialisation, so the pane factory can create profile charts before any
// of them is asked for.
const bool profileChartRegistered = [] {
    RegisterPaneFactory(PaneProfileChart, [](QWidget* host, DisplayState& display) {
        auto* chart = new TProfileChart(display, host);
        return PaneObject{chart, chart};
    });
    return true;
}();
}  // namespace

// Restores every level label, collects the pixel bounds of each one on this device, sorts them
// from the lowest on screen (largest y) upward, and clears every label that ThinMarkPlaces does
// not keep. Fewer than two placed labels need no thinning.
void TProfileChart::thinLevelLabels(const QPaintDevice* device) {
    // Every label back first: which of them crowd depends on this drawing's layout.
    struct Placed {
        size_t label;
        QRectF bounds;
    };
    std::vector<Placed> placed;
    for (size_t k = 0; k < levelLabels_.size(); ++k) {
        const LevelLabel& l = levelLabels_[k];
        if (l.level < 0 || static_cast<size_t>(l.level) >= observedGroup.series.size()) continue;
        ChartSeries* s = observedGroup.series[static_cast<size_t>(l.level)];
        if (!s || l.point >= s->count()) continue;
        s->setLabel(l.point, l.text);
        for (const MarkPlace& m : s->markPlaces(device))
            if (m.index == l.point) placed.push_back({k, m.bounds});
    }
    if (placed.size() < 2) return;
    // One rule with the station names: thinned in their order up the plot, none covering another.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.bounds.center().y() > b.bounds.center().y(); });
    std::vector<QRectF> bounds;
    for (const Placed& p : placed) bounds.push_back(p.bounds);
    std::vector<bool> kept(placed.size(), false);
    // ThinMarkPlaces returns the positions, in the sorted order, of the labels to keep; every
    // other label is cleared below.
    for (int k : ThinMarkPlaces(bounds, {})) kept[static_cast<size_t>(k)] = true;
    for (size_t k = 0; k < placed.size(); ++k) {
        if (kept[k]) continue;
        const LevelLabel& l = levelLabels_[placed[k].label];
        // The dropped label's text is cleared on its series; the next draw restores it before
        // thinning again.
        observedGroup.series[static_cast<size_t>(l.level)]->setLabel(l.point, QString());
    }
}

}  // namespace quor
