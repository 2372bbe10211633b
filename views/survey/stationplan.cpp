/*
 * Shows the survey's stations and lines on a chart and lets the user draw, drag, select and remove
 * lines, and move stations. Series1 has one point per station in station order, Series2 holds
 * every polyline, Series3 the projections of the active line's stations, Series4 the rubber band
 * while drawing, and Series5 the selection corridor. PlanMouseTool turns mouse gestures into calls
 * on the dialog; each edit changes the attached SurveyPlan and the project lines in ProfileData,
 * and RedrawPlan then rebuilds the series from the plan. The spin box mirrors the plan's 1-based
 * active line. Closing is refused until a line holds a station; ShowLinesDialog attaches the data,
 * runs the single shared dialog and reattaches the globals afterwards.
 */
#include "views/survey/stationplan.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleHints>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/viewkit/viewlinks.h"
#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/modal.h"
#include "core/files/nativefile.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "core/survey/corridor.h"
#include "ui/pictures/rectdialog.h"
#include "views/survey/stationlocations.h"
#include "views/survey/utmzone.h"
#include "core/survey/utm.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/surveyglobals.h"

namespace quor {

namespace {

// Blue marks stations flagged for the active line, red the active polyline and the rubber band,
// and lime the projected points of the active line.
constexpr ChartColor kBlue = RgbColor(0, 0, 255);
constexpr ChartColor kRed = RgbColor(255, 0, 0);
constexpr ChartColor kLime = RgbColor(0, 255, 0);
// Radius in pixels within which a press or hover counts as hitting a station or a line vertex.
constexpr double kPickPixels = 4.0;
// Settings section holding the looks of the axes and series, keyed by their index ("axis0",
// "series0", …).
const char* const kLooksSection = "lineselector";

// Text of a value as shown in the status bar, the station tooltips and the coordinate prompt.
QString numberText(double v) { return QString::fromStdString(FloatToShownText(0, true, v)); }

}  // namespace

// The plan's mouse: presses on stations and vertices and in drawing mode are the dialog's;
// any other press goes on to the chart (zoom, panning). Outside the drawing mode a left press
// on a point of a line drags that point once the mouse has moved beyond the desktop's drag
// distance, and toggles nothing; a left click on a station (pressed and released without such a
// move) toggles it for the active line. Every line drawn through two stations has its ends on
// stations, so both gestures start on the same spot.
class PlanMouseTool : public ChartTool {
public:
    // The tool keeps no station data of its own; it reads the dialog's series and calls the
    // dialog's methods.
    explicit PlanMouseTool(TFormsurv* form) : form_(form) {}
    int dragIndex = -1;       // the vertex (point of Series2) under the left press
    int pressedStation = -1;  // the station (point of Series1) under the left press
    bool dragging = false;    // the mouse has moved far enough from the press to drag
    int nearest = -1;  // the station nearest to the mouse, ringed outside the drawing mode

    // Draws a dotted red ring of radius 6 px around the station nearest the mouse. It is skipped
    // in drawing mode, and also when nearest is out of range, because nearest can be stale after
    // Series1 was rebuilt with fewer points.
    void draw(QPainter& painter) override {
        if (nearest < 0 || nearest >= form_->Series1->count() || form_->drawing()) return;
        const QPointF p = form_->Series1->pointPixel(nearest);
        // A point whose pixel position is not finite gets no ring.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
        painter.save();
        painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(p, 6.0, 6.0);
        painter.restore();
    }

    // Clears the state left by any earlier gesture before it looks at this press. Returns true
    // when the press is taken here and false when it should go on to the chart's zoom and panning.
    bool mousePress(QMouseEvent* event) override {
        const QPointF pos = event->position();
        dragIndex = -1;
        pressedStation = -1;
        dragging = false;
        pressPos_ = pos;
        int station = -1;
        // Takes the first station in series order within kPickPixels, not the nearest one.
        for (int i = 0; i < form_->Series1->count() && station < 0; ++i) {
            const QPointF p = form_->Series1->pointPixel(i);
            if (std::hypot(p.x() - pos.x(), p.y() - pos.y()) <= kPickPixels) station = i;
        }
        // In drawing mode every press is taken, so a click never starts a zoom; a press on a
        // station is reported first, then the vertex is added.
        if (form_->drawing()) {
            if (station >= 0) form_->StationClick(station, event->button());
            form_->PlanMouseDown(pos, event->button());
            return true;
        }
        // A right press on a station opens the coordinate prompt; other non-left presses that miss
        // every station go on to the chart.
        if (event->button() != Qt::LeftButton) {
            if (station >= 0) form_->StationClick(station, event->button());
            return station >= 0;
        }
        // The station is remembered rather than toggled: the toggle waits for the release, and
        // only happens if the mouse did not drag.
        pressedStation = station;
        // The small epsilon also admits a vertex at exactly kPickPixels. The nearest vertex wins:
        // with vertices at 3 px and 2 px, dragIndex becomes the one at 2 px.
        double best = kPickPixels + 1e-9;
        for (int i = 0; i < form_->Series2->count(); ++i) {
            // Points coloured none are the breaks between lines, so they cannot be dragged.
            if (form_->Series2->pointColor(i) == ChartColorNone) continue;
            const QPointF p = form_->Series2->pointPixel(i);
            const double d = std::hypot(p.x() - pos.x(), p.y() - pos.y());
            if (d < best) best = d, dragIndex = i;
        }
        return station >= 0 || dragIndex >= 0;
    }
    // Updates the nearest-station ring, starts a drag once the manhattan distance from the press
    // reaches the desktop's drag distance, and then hands the move to the dialog.
    void mouseMove(QMouseEvent* event) override {
        const QPointF pos = event->position();
        nearest = form_->drawing() ? -1 : form_->nearestStationPixel(pos);
        // A press on a station also sets dragging, so a station press that moves is no longer a
        // click. If no vertex lies under it, the release then does nothing.
        if ((dragIndex >= 0 || pressedStation >= 0) && !dragging &&
            (pos - pressPos_).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
            dragging = true;
        // Only the series point follows the mouse here; the plan takes the new position on
        // release, through VertexDragged.
        if (dragging && dragIndex >= 0 && dragIndex < form_->Series2->count()) {
            const QPointF v = form_->PixelToPlan(pos);
            form_->Series2->setXY(dragIndex, v.x(), v.y());
        }
        form_->PlanMouseMove(pos);
    }
    // Copies the gesture state and clears it first, so every return path leaves the tool ready for
    // the next press.
    void mouseRelease(QMouseEvent* event) override {
        const int index = dragIndex, station = pressedStation;
        const bool dragged = dragging;
        dragIndex = pressedStation = -1;
        dragging = false;
        // Non-left releases do nothing, since their press already acted.
        if (event->button() != Qt::LeftButton) return;
        if (dragged) {
            if (index >= 0 && index < form_->Series2->count()) {
                const QPointF v = form_->PixelToPlan(event->position());
                form_->VertexDragged(index, v.x(), v.y());
            }
        } else if (station >= 0) {
            form_->StationClick(station, Qt::LeftButton);
        }
    }

private:
    TFormsurv* form_;
    QPointF pressPos_;
};

// plan_ and profile_ start on the global survey plan and project profile until Attach points them
// elsewhere. The constructor builds the tool bar, the chart with its five series, the status bar
// and the two menus, then reads the stored looks.
TFormsurv::TFormsurv(const DisplayState& display, QWidget* parent) : QDialog(parent), plan_(&surveyPlan), profile_(&project.profile) {
    setObjectName(QStringLiteral("Formsurv"));
    setWindowTitle(QStringLiteral("Line settings"));
    resize(900, 650);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(bar);

    // Builds one auto-raised tool button and adds it to the bar, from left to right in call order.
    auto button = [this, bar](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    SpeedButton8 = button("SpeedButton8", "Map", "Load map as background");
    SpeedButton10 = button("SpeedButton10", "Google", "Load google map");
    SpeedButton1 = button("SpeedButton1", "New line",
                          "Add new line. Use left mouse button to add line point\nand right button to close line.");
    // The checked state shows drawing mode; setDrawing keeps it in step with drawing_.
    SpeedButton1->setCheckable(true);
    SpeedButton3 = button("SpeedButton3", "Select", "Activate point in selection rectangle");
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setToolTip(QStringLiteral("Active line index"));
    SpinEdit2->setRange(0, 0);
    bar->addWidget(SpinEdit2);
    SpeedButton7 = button("SpeedButton7", "Remove line", "Remove active line");
    SpeedButton2 = button("SpeedButton2", "Remove all", "Remove all lines");
    SpeedButton5 = button("SpeedButton5", "BL->XY", "Transform BL coordinates to rectangular XY");
    QFont bold = SpeedButton5->font();
    bold.setBold(true);
    SpeedButton5->setFont(bold);
    SpeedButton9 = button("SpeedButton9", "Table", "Set coordinates in table");
    SpeedButton6 = button("SpeedButton6", "Scale", "Change axises scale");
    SpeedButton6->setCheckable(true);
    SpeedButton6->setChecked(true);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The caption is chosen by substrings of the program variant name, and later tests override
    // earlier ones: a name containing both "tem" and "ip" gets "spg,m".
    const QString variant = ProgramVariantName();
    QString caption = QStringLiteral("spg,m:   Min");
    if (variant.contains(QLatin1String("tem"))) caption = QStringLiteral("time,s:   Min");
    if (variant.contains(QLatin1String("mt"))) caption = QStringLiteral("per,s:    Min");
    if (variant.contains(QLatin1String("ip"))) caption = QStringLiteral("spg,m:   Min");
    const QString text = caption + QString(26, ' ') + QStringLiteral("Max") + QString(20, ' ');
    Panel1->setText(text);
    bar->addWidget(Panel1);
    // The blanks of the caption make room for the two edit boxes after "Min" and "Max".
    const QFontMetrics fm(Panel1->font());
    // The panel is fixed to the text width plus 4 px, and is at least 24 px high.
    Panel1->setFixedSize(fm.horizontalAdvance(text) + 4, std::max(fm.height() + 8, 24));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    const int gap = fm.horizontalAdvance(QLatin1Char(' '));
    // Edit1 begins one space after the caption. Its width makes it end one space before "Max": x1
    // + width = advance(caption + 26 blanks) − gap. Edit2 begins one space after "Max".
    const int x1 = fm.horizontalAdvance(caption) + gap;
    const int x2 = fm.horizontalAdvance(caption + QString(26, ' ') + QStringLiteral("Max")) + gap;
    Edit1->setGeometry(x1, 0, x2 - x1 - fm.horizontalAdvance(QStringLiteral("Max")) - 2 * gap, Panel1->height());
    // Edit2 fills the rest of the panel, up to 2 px before its right edge.
    Edit2->setGeometry(x2, 0, Panel1->width() - x2 - 2, Panel1->height());
    auto* heightLabel = new QLabel(QStringLiteral("Height of selection rectangle,%"), this);
    heightLabel->setObjectName(QStringLiteral("Panel2"));
    bar->addWidget(heightLabel);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 100);
    // The corridor's height is a percentage from 1 to 100, 15 by default; each change redraws the
    // corridor.
    SpinEdit1->setValue(15);
    bar->addWidget(SpinEdit1);
    bar->addStretch(1);
    SpeedButton4 = button("SpeedButton4", "Goto Interpretation mode", "Goto Interpretation mode");

    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    outer->addWidget(Chart1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 shows the mouse position, panel 1 the selection count, and panel 2 takes the
    // remaining width.
    const int widths[3] = {150, 250, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    outer->addWidget(StatusBar1);

    // PopupMenu2 opens on a right click on "New line"; Loadmap1 and Drawtopography1 are connected
    // below.
    PopupMenu1 = new QMenu(this);
    Loadmap1 = PopupMenu1->addAction(QStringLiteral("Load map"));
    Drawtopography1 = PopupMenu1->addAction(QStringLiteral("Draw topography"));
    PopupMenu2 = new QMenu(this);
    Setlinecoordinates1 = PopupMenu2->addAction(QStringLiteral("Set line coordinates"));
    Cursortonearpoint1 = PopupMenu2->addAction(QStringLiteral("Cursor to near point"));
    // When checked, appendVertex puts a new vertex exactly on the station nearest the click.
    Cursortonearpoint1->setCheckable(true);
    Invertline1 = PopupMenu2->addAction(QStringLiteral("Invert line "));
    Setlinecoordinates1->setObjectName(QStringLiteral("Setlinecoordinates1"));
    Cursortonearpoint1->setObjectName(QStringLiteral("Cursortonearpoint1"));
    Invertline1->setObjectName(QStringLiteral("Invertline1"));

    // ---- the plan chart ----
    Chart1->backColor = Qt::white;
    Chart1->chartLegend()->setVisible(false);
    Chart1->title()->setVisible(false);
    // Every axis gets a dotted grey grid with 4 minor ticks and equal scale; the hidden right and
    // top axes are set back to unequal scale just below.
    for (ChartAxis* a : Chart1->chartAxes()) {
        AxisLook& look = a->axisLook();
        look.grid.color = RgbColor(192, 192, 192);
        look.grid.style = psDot;
        look.minorTickCount = 4;
        a->equalScale = true;
    }
    // The stations are drawn on the left and bottom axes; the other two stay hidden.
    Chart1->rightAxis()->setVisible(false);
    Chart1->topAxis()->setVisible(false);
    Chart1->rightAxis()->equalScale = false;
    Chart1->topAxis()->equalScale = false;
    // The unit reads km only in the "mt" variant, and only when the display length factor is not
    // 1.
    const bool km = variant.contains(QLatin1String("mt")) && display.lengthUnitFactor != 1.0;
    const QString unit = km ? QStringLiteral("km") : QStringLiteral("m");
    Chart1->bottomAxis()->setTitle(QStringLiteral("<font name=arial>X<font name=arial size=-2>") + unit);
    Chart1->leftAxis()->setTitle(QStringLiteral("<font name=arial>Y<font name=arial size=-2>") + unit);
    // The titles sit at the plot's corners: Y at the upper left, X at the lower right.
    Chart1->leftAxis()->cornerTitle = true;
    Chart1->leftAxis()->cornerTitlePos = 1;
    Chart1->bottomAxis()->cornerTitle = true;
    Chart1->bottomAxis()->cornerTitlePos = 3;

    // The series are created in this order, which is also the order of their stored looks keys
    // "series0" to "series4"; reordering them would swap the looks read from settings.
    Series1 = Chart1->addSeries(ChartSeriesType::Point);
    Series2 = Chart1->addSeries(ChartSeriesType::Line);
    Series3 = Chart1->addSeries(ChartSeriesType::Point);
    Series4 = Chart1->addSeries(ChartSeriesType::Line);
    Series5 = Chart1->addSeries(ChartSeriesType::Line);
    {
        SeriesLook& l = Series1->seriesLook();
        // Each point is coloured on its own, blue for a station on the active line and white for
        // one off it.
        l.colorEachPoint = true;
        l.pointer.visible = true;
        l.pointer.style = psCircle;
        l.pointer.horizSize = l.pointer.vertSize = 4;
        l.marks.visible = true;
        l.marks.transparent = true;
        l.marks.font.height = -8;
        l.marks.arrowLength = 4;
    }
    // Station names that would run together are thinned.
    Series1->thinMarks = true;
    {
        SeriesLook& l = Series2->seriesLook();
        l.seriesColor = kRed;
        // Colouring each point lets the break points be coloured none and the active line be red.
        l.colorEachPoint = true;
        l.linePen.color = kRed;
        l.linePen.width = 2;
        l.pointer.visible = true;
        l.pointer.style = psRectangle;
        l.pointer.horizSize = l.pointer.vertSize = 2;
        l.marks.visible = true;
        l.marks.transparent = true;
        l.marks.font.height = -8;
    }
    {
        SeriesLook& l = Series3->seriesLook();
        l.seriesColor = kLime;
        l.pointer.visible = true;
        l.pointer.style = psCircle;
        l.pointer.brush.color = kLime;
        l.pointer.horizSize = l.pointer.vertSize = 2;
    }
    Series4->seriesLook().seriesColor = kRed;
    Series4->seriesLook().linePen.color = kRed;
    Series4->seriesLook().pointer.visible = false;
    Series5->seriesLook().seriesColor = ChartColorBlack;
    Series5->seriesLook().linePen.color = ChartColorBlack;
    Series5->seriesLook().pointer.visible = false;
    // The chart's own mouse handling ignores these series; PlanMouseTool picks Series2 vertices by
    // itself.
    for (ChartSeries* s : {Series2, Series3, Series4, Series5}) {
        s->ignoreMouse = true;
        s->showInLegend = false;
    }
    // The corridor's width follows the plan's present ranges: it never widens the automatic
    // ranges, or a plan left wide (by an earlier survey's looks) would stay wide.
    Series5->excludeFromXAuto = true;
    Series5->excludeFromYAuto = true;
    // The built looks are stored as defaults before loadLooks overwrites them from settings.
    Chart1->StoreDefaultAxes();
    for (ChartSeries* s : {Series1, Series2, Series3, Series4, Series5}) s->StoreDefault();
    mouseTool_ = new PlanMouseTool(this);
    Chart1->addTool(mouseTool_);
    loadLooks();

    // ---- connections ----
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        ToggleLineDrawing();
        SpeedButton1->setChecked(drawing_);
    });
    // A right click on "New line" opens the line menu at the mouse position.
    SpeedButton1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpeedButton1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { modal().popup(PopupMenu2, SpeedButton1->mapToGlobal(p)); });
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormsurv::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormsurv::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormsurv::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TFormsurv::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TFormsurv::SpeedButton7Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFormsurv::SpeedButton5Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &TFormsurv::SpeedButton9Click);
    // Map and Google are handled on the mouse press in eventFilter, so the pressed mouse button
    // can choose the action.
    SpeedButton10->installEventFilter(this);
    SpeedButton8->installEventFilter(this);
    Loadmap1->setObjectName(QStringLiteral("Loadmap1"));
    Drawtopography1->setObjectName(QStringLiteral("Drawtopography1"));
    connect(Loadmap1, &QAction::triggered, this, &TFormsurv::LoadStationPlanBackground);
    connect(Drawtopography1, &QAction::triggered, this, &TFormsurv::drawtopo);
    connect(Setlinecoordinates1, &QAction::triggered, this, &TFormsurv::Setlinecoordinates1Click);
    connect(Invertline1, &QAction::triggered, this, &TFormsurv::Invertline1Click);
    // The plan's active line is written first, because SpinEdit2Change reads it from the plan.
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int v) {
        plan_->activeLine = v;
        SpinEdit2Change();
    });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int) { RedrawPlan(); });
    // Mouse moves reach the dialog only through PlanMouseTool.
    Chart1->onAfterMouseMove = nullptr;
}

TFormsurv::~TFormsurv() = default;

// Only the pointers change; the plan and profile must stay alive while attached, and RedrawPlan or
// FormShow must run before the chart shows them.
void TFormsurv::Attach(SurveyPlan& plan, ProfileData& profile) {
    plan_ = &plan;
    profile_ = &profile;
}

// ---- the spin box "Active line index" is a view of the plan's active line ----

void TFormsurv::setSpin(int value, int minimum, int maximum) {
    // Also writes the plan's active line and maximum. The minimum and maximum are kept for
    // RedrawPlan. The range is widened to include the value so setValue does not clamp it: value
    // 0, min 1, max 3 gives range 0..3. Signals are blocked so the valueChanged handler does not
    // run SpinEdit2Change again.
    plan_->activeLine = value;
    plan_->activeLineMax = maximum;
    spinMin_ = minimum;
    spinMax_ = maximum;
    const QSignalBlocker block(SpinEdit2);
    SpinEdit2->setRange(std::min(minimum, value), std::max(maximum, value));
    SpinEdit2->setValue(value);
}

void TFormsurv::setDrawing(bool on) {
    drawing_ = on;
    SpeedButton1->setChecked(on);
}

// X comes from the bottom axis and Y from the left axis, the axes the stations are drawn on.
QPointF TFormsurv::PixelToPlan(QPointF pos) const {
    return {Chart1->bottomAxis()->pixelToValue(pos.x()), Chart1->leftAxis()->pixelToValue(pos.y())};
}

QPointF TFormsurv::PlanToPixel(double x, double y) const {
    return {Chart1->bottomAxis()->valueToPixel(x), Chart1->leftAxis()->valueToPixel(y)};
}

// ---- drawing ----

void TFormsurv::RedrawPlan() {
    // Rebuilds every series except the rubber band (Series4) from the plan. Series1 point i is
    // station i, which StationClick and the tooltips rely on.
    SurveyPlan& plan = *plan_;
    Series1->clear();
    Series2->clear();
    Series3->clear();
    Series5->clear();
    // A station without a location keeps its point (the points are the stations by index), with
    // neither coordinate: it is not drawn and its one coordinate does not widen the plan.
    for (const p3& st : plan.stations) {
        const bool located = HasPlanLocation(st.x, st.y);
        Series1->addXY(located ? st.x : NoValueMarker, located ? st.y : NoValueMarker,
                       st.onLine ? kBlue : ChartColorWhite, QString::fromStdString(st.name));
    }
    for (const p3& st : plan.stations)
        if (st.onLine && st.projX != NoValueMarker && st.lineIndex + 1 == plan.activeLine)
            Series3->addXY(st.projX, st.projY);
    // One series for all polylines: after the end vertex of every line but the last a point
    // coloured "none" breaks the series (the end vertex itself keeps its colour and label).
    const size_t lineCount = plan.lines.size();
    // series2Vertex_ maps each Series2 point to a vertex number counted across all lines, or to −1
    // for a break point; VertexDragged uses it. Empty lines add no points and no break.
    series2Vertex_.clear();
    int running = 0;
    for (size_t k = 0; k < lineCount; ++k) {
        const arofcomplexM& V = plan.lines[k];
        if (V.empty()) continue;
        const QString label = QString::number(k + 1);
        // Line k is active when k + 1 equals the plan's 1-based active line.
        const ChartColor c = static_cast<int>(k) + 1 == plan.activeLine ? kRed : ChartColorBlack;
        for (size_t j = 0; j < V.size(); ++j) {
            Series2->addXY(V[j].re, V[j].im, c, label);
            series2Vertex_.push_back(running++);
        }
        // The test counts the whole series, not this line, so a first line with a single vertex
        // gets no star.
        if (Series2->count() >= 2) Series2->setLabel(Series2->count() - 1, label + QStringLiteral("*"));
        // After each non-empty line whose index is below the last, a copy of its end vertex
        // coloured none splits it from the next line.
        if (k + 1 < lineCount) {
            Series2->addXY(V.back().re, V.back().im, ChartColorNone);
            series2Vertex_.push_back(-1);
        }
    }
    if (!plan.lines.empty()) {
        const size_t a = static_cast<size_t>(
            std::min<int>(std::max(0, plan.activeLine - 1), static_cast<int>(lineCount) - 1));
        if (plan.lines[a].size() >= 2) {
            const ChartAxis* b = Chart1->bottomAxis();
            const ChartAxis* l = Chart1->leftAxis();
            // The corridor depends on the spin box percentage and on the present axis spans, so
            // its width in plan units changes with zoom.
            const arofcomplexM band = BuildSelectionCorridor(plan.lines[a], SpinEdit1->value(),
                                                             b->maximum() - b->minimum(), l->maximum() - l->minimum());
            for (const complex& p : band) Series5->addXY(p.re, p.im);
        }
    }
    // The spin box shows the active line as the core's routines left it.
    {
        const QSignalBlocker block(SpinEdit2);
        SpinEdit2->setRange(std::min(spinMin_, plan.activeLine), std::max(spinMax_, plan.activeLine));
        SpinEdit2->setValue(plan.activeLine);
        // The spin box is enabled as soon as a line exists, and is never disabled here.
        if (!plan.lines.empty()) SpinEdit2->setEnabled(true);  // a line drawn on an empty plan
    }
    ShowSelectionCount();
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

// Shows how many stations are flagged for the active line, e.g. "3/10 selected".
void TFormsurv::ShowSelectionCount() {
    int flagged = 0;
    for (const p3& st : plan_->stations) flagged += st.onLine ? 1 : 0;
    StatusPanels[1]->setText(QStringLiteral("%1/%2 selected").arg(flagged).arg(plan_->stations.size()));
}

// Flips drawing mode. When the last line exists but has no vertex, only the flag changes. Turning
// drawing on calls AssignStationsToLine with true and flags every station. The spin box then goes
// to the number of lines, with a maximum of at least 1.
void TFormsurv::ToggleLineDrawing() {
    SurveyPlan& plan = *plan_;
    setDrawing(!drawing_);
    if (!plan.lines.empty() && plan.lines.back().empty()) return;
    if (drawing_) {
        AssignStationsToLine(plan, *profile_, true);
        for (p3& st : plan.stations) st.onLine = true;
    }
    const int n = static_cast<int>(plan.lines.size());
    setSpin(n, spinMin_, std::max(1, n));
    SpinEdit2Change();
    RefreshActiveLine();
    RedrawPlan();
    // The spin minimum becomes 1 once the spin box is enabled, and stays 0 otherwise.
    spinMin_ = SpinEdit2->isEnabled() ? 1 : 0;
}

// Delegates to the core routine, then takes the maximum it left in the plan.
void TFormsurv::SetActiveLine(int row) {
    quor::SetActiveLine(*plan_, *profile_, row);
    spinMax_ = plan_->activeLineMax;
}

void TFormsurv::RefreshActiveLine() { quor::RefreshActiveLine(*plan_, *profile_); }

void TFormsurv::AxesAutomatic() {
    // The plan is fitted anew: a zoom of the stations shown before is dropped first, so that an
    // undone zoom returns to these stations, not to the earlier ranges.
    Chart1->undoZoom();
    for (ChartAxis* a : Chart1->chartAxes()) {
        a->setAutomatic(true);
        a->axisLook().automaticMinimum = true;
        a->axisLook().automaticMaximum = true;
    }
}

// The order matters: the series must hold this plan's stations before FitPlanToStations reads
// their data ranges. The stations are assigned to the line afterwards and drawn again.
void TFormsurv::ResetPlanView(bool newLine) {
    viewReset = true;
    // The rubber band of an earlier drawing (perhaps over another project's stations) is no
    // part of this plan: it would widen the ranges to that plan's extent and stay drawn until
    // the mouse moves. The mouse position shown with it goes too.
    Series4->clear();
    StatusPanels[0]->clear();
    AxesAutomatic();
    RefreshActiveLine();
    RedrawPlan();
    FitPlanToStations();
    AssignStationsToLine(*plan_, *profile_, newLine);
    RedrawPlan();
}

// Padding example: stations from 0 to 90 give pad = 90 × 0.05 / 0.9 = 5 and a range of −5..95, so
// the stations fill 90 % with 5 % free at each side. An axis with no data is skipped, and equal
// ends are first widened by 1 each way.
void TFormsurv::FitPlanToStations() {
    // The ranges, computed here without serving the event loop; the stations keep 5 % of the
    // plot free at each side, so that none is drawn half outside the plot.
    for (ChartAxis* a : {Chart1->bottomAxis(), Chart1->leftAxis()}) {
        double lo = 0, hi = 0;
        if (!a->dataRange(lo, hi)) continue;
        if (hi == lo) lo -= 1, hi += 1;
        const double pad = (hi - lo) * 0.05 / 0.9;
        a->setMinMax(lo - pad, hi + pad);
    }
    // After prepare the ranges are kept in savedRanges, then each axis's range is set explicitly
    // to what prepare left, the hidden right and top axes included.
    Chart1->prepare();
    savedRanges[0] = Chart1->bottomAxis()->minimum();
    savedRanges[1] = Chart1->bottomAxis()->maximum();
    savedRanges[2] = Chart1->leftAxis()->minimum();
    savedRanges[3] = Chart1->leftAxis()->maximum();
    for (ChartAxis* a : Chart1->chartAxes()) a->setMinMax(a->minimum(), a->maximum());
}

void TFormsurv::FormShow() {
    SurveyPlan& plan = *plan_;
    const int n = static_cast<int>(plan.lines.size());
    int value = plan.activeLine;
    if (value == 0 && n == 1) value = 1;
    SpinEdit2->setEnabled(n > 0);
    setSpin(value, n > 0 ? 1 : 0, n);
    RefreshActiveLine();
    RedrawPlan();
}

// ---- mouse ----

int TFormsurv::nearestStationPixel(QPointF pos) const {
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < Series1->count(); ++i) {
        if (IsMissing(Series1->xValue(i)) || IsMissing(Series1->yValue(i))) continue;  // not on the plan
        const QPointF p = Series1->pointPixel(i);
        const double d = std::hypot(p.x() - pos.x(), p.y() - pos.y());
        if (!std::isfinite(d)) continue;
        if (best < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

// Adds a vertex to the last line, creating one if there are none, and copies that line's vertices
// to the last project line so both stay in step.
void TFormsurv::appendVertex(QPointF pos) {
    SurveyPlan& plan = *plan_;
    if (plan.lines.empty()) plan.lines.emplace_back();
    complex v;
    // Snapping copies the station's own coordinates, so the vertex lies exactly on the station.
    const int near = Cursortonearpoint1->isChecked() ? nearestStationPixel(pos) : -1;
    if (near >= 0) {
        v = {Series1->xValue(near), Series1->yValue(near)};
    } else {
        const QPointF p = PixelToPlan(pos);
        v = {p.x(), p.y()};
    }
    plan.lines.back().push_back(v);
    if (profile_->lines.empty()) profile_->lines.emplace_back();
    profile_->lines.back().points = plan.lines.back();
}

// A right press ends drawing but still adds its vertex as the line's last: left, left, right gives
// a three-vertex line.
void TFormsurv::PlanMouseDown(QPointF pos, Qt::MouseButton button) {
    if (!drawing_) return;
    if (button == Qt::RightButton) setDrawing(false);
    appendVertex(pos);
    RefreshActiveLine();
    RedrawPlan();
}

// Sets the tooltip, shows the mouse position in displayed units, and draws the rubber band from
// the last drawn vertex to the mouse while a line is being drawn.
void TFormsurv::PlanMouseMove(QPointF pos) {
    SurveyPlan& plan = *plan_;
    const bool started = !plan.lines.empty() && !plan.lines.back().empty() && Series2->count() > 0;
    if (drawing_) {
        Chart1->setToolTip(started ? QStringLiteral("Add point to line or close line by right click")
                                   : QStringLiteral("Use mouse left click to add lines nodes. Use right click to close line"));
    } else {
        int under = -1;
        for (int i = 0; i < Series1->count() && under < 0; ++i) {
            const QPointF p = Series1->pointPixel(i);
            if (std::hypot(p.x() - pos.x(), p.y() - pos.y()) <= kPickPixels) under = i;
        }
        Chart1->setToolTip(under >= 0 ? StationTipText(under) : QString());
    }
    // The band is cleared on every move and redrawn only while drawing, so it never outlives the
    // drawing mode.
    Series4->clear();
    const QPointF v = PixelToPlan(pos);
    StatusPanels[0]->setText(QStringLiteral("x: ") + numberText(v.x() * Chart1->bottomAxis()->displayFactor) +
                             QStringLiteral(", y: ") + numberText(v.y() * Chart1->leftAxis()->displayFactor));
    if (drawing_ && started) {
        const int last = Series2->count() - 1;
        Series4->addXY(Series2->xValue(last), Series2->yValue(last));
        Series4->addXY(v.x(), v.y());
    }
}

// Shows the coordinates as stored in the plan, without the display factor the status bar applies.
QString TFormsurv::StationTipText(int point) const {
    if (point < 0 || point >= Series1->count()) return {};
    return numberText(Series1->xValue(point)) + QLatin1Char(' ') + numberText(Series1->yValue(point)) +
           QLatin1Char(' ') + Series1->label(point);
}

// The station is found by exact X and Y equality with its series point, so when two stations share
// a place the first one in the list is the one changed. A left click toggles the station's flag; a
// right click asks for X, Y and Z in displayed units and stores them divided by the factor.
void TFormsurv::StationClick(int point, Qt::MouseButton button) {
    SurveyPlan& plan = *plan_;
    if (point < 0 || point >= Series1->count()) return;
    const double x = Series1->xValue(point), y = Series1->yValue(point);
    auto it = std::find_if(plan.stations.begin(), plan.stations.end(), [&](const p3& s) { return s.x == x && s.y == y; });
    if (it == plan.stations.end()) return;
    p3& st = *it;
    if (button == Qt::LeftButton) {
        st.onLine = !st.onLine;
        AssignStationsToLine(plan, *profile_, false);
        RefreshActiveLine();
        RedrawPlan();
    } else if (button == Qt::RightButton) {
        const double f = Chart1->leftAxis()->displayFactor;
        const QString def = numberText(st.x * f) + QLatin1Char(' ') + numberText(st.y * f) + QLatin1Char(' ') + numberText(st.z * f);
        QString answer = def;
        Chart1->cancelMouse = true;
        // Cancel, or OK on the offered text, keeps the station where it is (the text shows its
        // coordinates rounded).
        if (!modal().inputQuery(this, QStringLiteral("Set XYZ coordinates for ") + QString::fromStdString(st.name),
                                QString(), answer) ||
            answer == def)
            return;
        // Fewer than three numbers leave the station unchanged, though the plan is still redrawn.
        const arofdoubleM v = ParseDoubleList(answer.toStdString());
        if (v.size() >= 3) {
            st.x = v[0] / f;
            st.y = v[1] / f;
            st.z = v[2] / f;
        }
        RefreshActiveLine();
        RedrawPlan();
        Chart1->cancelMouse = true;
    }
}

// index is a Series2 point. It maps through series2Vertex_ to a vertex number, and the lines are
// then walked, counting vertices, to find that vertex.
void TFormsurv::VertexDragged(int index, double x, double y) {
    if (index < 0 || index >= static_cast<int>(series2Vertex_.size())) return;
    const int vertex = series2Vertex_[static_cast<size_t>(index)];
    if (vertex < 0) return;
    int running = 0;
    for (size_t k = 0; k < plan_->lines.size(); ++k)
        for (complex& v : plan_->lines[k]) {
            if (running++ == vertex) {
                v = {x, y};
                // The project line takes the moved vertex at once, whichever line is active, so the
                // move stays when another line is made active before "Goto Interpretation mode"
                // (its chainages follow when the line is placed again; Cancel restores the lines).
                if (k < profile_->lines.size()) profile_->lines[k].points = plan_->lines[k];
                RefreshActiveLine();
                RedrawPlan();
                return;
            }
        }
}

// An active line of 0 or less is set to 1 through setSpin, and the method returns without a
// redraw. Otherwise the active line is clamped to the number of lines, every station flag is
// cleared, and the stations listed in the matching project line are flagged again, but only when
// the project has at least as many lines as the plan.
void TFormsurv::SpinEdit2Change() {
    SurveyPlan& plan = *plan_;
    if (plan.activeLine <= 0) {
        setSpin(1, spinMin_, spinMax_);
        return;
    }
    const int maxValue = static_cast<int>(plan.lines.size());
    setSpin(std::min(maxValue, plan.activeLine), 1, maxValue);
    for (p3& st : plan.stations) st.onLine = false;
    const int row = plan.activeLine - 1;
    if (!profile_->lines.empty() && static_cast<int>(profile_->lines.size()) >= maxValue && row >= 0 &&
        row < static_cast<int>(profile_->lines.size()))
        for (int32_t idx : profile_->lines[static_cast<size_t>(row)].stations)
            if (idx >= 0 && static_cast<size_t>(idx) < plan.stations.size()) plan.stations[static_cast<size_t>(idx)].onLine = true;
    RefreshActiveLine();
    RedrawPlan();
}

// ---- commands ----

void TFormsurv::RemoveLine(int a) {
    SurveyPlan& plan = *plan_;
    if (plan.lines.empty()) return;
    if (plan.lines.size() > 1) {
        if (a >= 0 && a < static_cast<int>(profile_->lines.size())) profile_->lines.erase(profile_->lines.begin() + a);
        if (a >= 0 && a < static_cast<int>(plan.lines.size())) plan.lines.erase(plan.lines.begin() + a);
        ForgetPlanLine(plan, a);
        const int n = static_cast<int>(plan.lines.size());
        setSpin(std::min(n, plan.activeLine), spinMin_, n);
        SpinEdit2Change();
        RedrawPlan();
    } else {
        // Lines are forgotten from the highest index down.
        for (int k = static_cast<int>(plan.lines.size()); k-- > 0;) ForgetPlanLine(plan, k);
        profile_->lines.clear();
        plan.lines.clear();
        setSpin(std::min(0, plan.activeLine), spinMin_, 0);
        ToggleLineDrawing();
    }
}

void TFormsurv::SpeedButton7Click() {
    if (drawing_) return;
    // The 1-based active line becomes the 0-based index RemoveLine expects.
    RemoveLine(plan_->activeLine - 1);
}

// Removes every line, then ToggleLineDrawing turns drawing on, with all lines gone, and flags
// every station. The spin box ends at 0, with range 0..0.
void TFormsurv::SpeedButton2Click() {
    if (drawing_) return;
    setDrawing(false);
    for (int k = static_cast<int>(plan_->lines.size()); k-- > 0;) ForgetPlanLine(*plan_, k);
    plan_->lines.clear();
    profile_->lines.clear();
    ToggleLineDrawing();
    RefreshActiveLine();
    RedrawPlan();
    const int n = static_cast<int>(plan_->lines.size());
    setSpin(n, 1, n);
}

// The active line is clamped to an existing line. Each located station inside the corridor is
// flagged for the line, and each one outside is unflagged.
void TFormsurv::SpeedButton3Click() {
    SurveyPlan& plan = *plan_;
    if (drawing_ || plan.lines.empty()) return;
    int a = plan.activeLine - 1;
    if (a >= static_cast<int>(plan.lines.size())) a = static_cast<int>(plan.lines.size()) - 1;
    a = std::max(a, 0);
    const ChartAxis* b = Chart1->bottomAxis();
    const ChartAxis* l = Chart1->leftAxis();
    const arofcomplexM band = BuildSelectionCorridor(plan.lines[static_cast<size_t>(a)], SpinEdit1->value(),
                                                     b->maximum() - b->minimum(), l->maximum() - l->minimum());
    // A station without a location has no point on the plan, inside the rectangle or outside it:
    // it stays on the line or off it as it is.
    for (p3& st : plan.stations)
        if (HasPlanLocation(st.x, st.y)) st.onLine = PointInCorridor({st.x, st.y}, band);
    AssignStationsToLine(plan, *profile_, false);
    RedrawPlan();
}

// When no line holds a station the dialog stays open. Otherwise, when there are several lines,
// lines without stations are erased from the last one down, so the indexes still to be visited
// stay valid, and the dialog is accepted.
void TFormsurv::SpeedButton4Click() {
    SurveyPlan& plan = *plan_;
    RefreshActiveLine();
    AssignStationsToLine(plan, *profile_, false);
    if (!FormCloseQuery()) {
        RedrawPlan();
        return;
    }
    std::vector<linedata>& lines = profile_->lines;
    if (lines.size() > 1)
        for (size_t k = lines.size(); k-- > 0;)
            if (lines[k].stations.empty()) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
                if (k < plan.lines.size()) plan.lines.erase(plan.lines.begin() + static_cast<std::ptrdiff_t>(k));
                ForgetPlanLine(plan, static_cast<int32_t>(k));
            }
    if (!lines.empty()) accept();
}

// Toggles equal scale on the two visible axes only.
void TFormsurv::SpeedButton6Click() {
    equalScale_ = !equalScale_;
    Chart1->leftAxis()->equalScale = equalScale_;
    Chart1->bottomAxis()->equalScale = equalScale_;
    SpeedButton6->setChecked(equalScale_);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFormsurv::Invertline1Click() {
    SurveyPlan& plan = *plan_;
    const int v = plan.activeLine;
    if (drawing_ || v <= 0 || v > static_cast<int>(plan.lines.size())) return;
    InvertActiveLine(plan, *profile_);
    RefreshActiveLine();
    RedrawPlan();
}

// Works only while drawing. The four values from the rectangle dialog are divided by the display
// factor and appended to the last line as two vertices, (left, top) then (right, bottom). Drawing
// then ends.
void TFormsurv::Setlinecoordinates1Click() {
    if (!drawing_) return;
    SurveyPlan& plan = *plan_;
    Trectfrm rect(this);
    modal().execDialog(&rect);
    const double f = Chart1->leftAxis()->displayFactor;
    auto read = [f](QLineEdit* e) { return TextToFloatChecked(e->text().toStdString(), false, 0.0, 0.0) / f; };
    const double left = read(rect.Edit1), top = read(rect.Edit2), right = read(rect.Edit3), bottom = read(rect.Edit4);
    if (plan.lines.empty()) plan.lines.emplace_back();
    plan.lines.back().push_back({left, top});
    if (profile_->lines.empty()) profile_->lines.emplace_back();
    profile_->lines.back().points = plan.lines.back();
    plan.lines.back().push_back({right, bottom});
    profile_->lines.back().points = plan.lines.back();
    setDrawing(false);
    RefreshActiveLine();
    RedrawPlan();
}

// Converts each located station from latitude and longitude to UTM. All lines are then removed,
// since their vertices were placed in the old units, and the ranges are fitted to the converted
// stations.
void TFormsurv::SpeedButton5Click() {
    // Once the project's views exist the stations are in use: nothing is converted.
    if (viewLinks().modelChart(0) != nullptr) return;
    for (p3& st : plan_->stations) {
        if (!HasPlanLocation(st.x, st.y)) continue;  // nothing to convert
        double northing = 0, easting = 0;
        LatLonToUtm(st.x, st.y, northing, easting);  // the plan holds B in X and L in Y
        st.y = northing;
        st.x = easting;
    }
    SpeedButton2Click();
    AxesAutomatic();
    RefreshActiveLine();
    RedrawPlan();
    Chart1->prepare();
    savedRanges[0] = Chart1->bottomAxis()->minimum();
    savedRanges[1] = Chart1->bottomAxis()->maximum();
    savedRanges[2] = Chart1->leftAxis()->minimum();
    savedRanges[3] = Chart1->leftAxis()->maximum();
    for (ChartAxis* a : Chart1->chartAxes()) a->setMinMax(a->minimum(), a->maximum());
    RedrawPlan();
}

// The plan is fitted anew afterwards, because the table may have moved the stations.
void TFormsurv::SpeedButton9Click() {
    // The table's "v" column ticks stations for the active line, as clicks on the plan do: the
    // line takes them at once, so they stay with it when another line is made active and come
    // back with it (the flags are only a view of the active line).
    if (EditStationLocations(*plan_, true, Chart1->leftAxis()->displayFactor, this))
        AssignStationsToLine(*plan_, *profile_, false);
    AxesAutomatic();
    RefreshActiveLine();
    RedrawPlan();
    FitPlanToStations();
    RedrawPlan();
}

// Creates the background picture tool and its corner series once. Later calls do nothing, so one
// picture is kept and replaced.
void TFormsurv::EnsureBackgroundTool() {
    if (backgroundTool != nullptr) return;
    backgroundCorners = Chart1->addSeries(ChartSeriesType::Point);
    backgroundCorners->seriesLook().pointer.visible = false;
    backgroundCorners->ignoreMouse = true;
    backgroundCorners->showInLegend = false;
    // The corners follow the picture, not the other way round: they never widen the plan's
    // automatic ranges (an empty plan's elevation picture has them at +-1e19).
    backgroundCorners->excludeFromXAuto = true;
    backgroundCorners->excludeFromYAuto = true;
    backgroundTool = new ImageTool;
    backgroundTool->active = false;
    Chart1->addTool(backgroundTool);
    Chart1->moveToolToFront(backgroundTool);
}

// Presses are ignored while a map is loading. A press with any button other than the left hides
// the picture. A left press asks for the service address and the UTM zone, then loads a map for
// the plot's visible area.
void TFormsurv::SpeedButton10MouseDown(Qt::MouseButton button) {
    if (mapLoading_) return;
    if (button != Qt::LeftButton) {
        if (backgroundTool != nullptr) {
            backgroundTool->active = false;
            Chart1->replot(QCustomPlot::rpQueuedReplot);
        }
        return;
    }
    // Without the service's address nothing is asked, not even the zone.
    const QString address = StaticMapServiceOrMessage(this);
    if (address.isEmpty()) return;
    if (!ShowUtmZoneDialog(this)) return;
    // The plan is in km when utmKmUnits is set: a plan X of 512.3 is sent as 512300.
    const double f = utmKmUnits ? 1000.0 : 1.0;
    EnsureBackgroundTool();
    // The plot area's corners in plan values: (left, top) and (right, bottom).
    Chart1->prepare();
    const QRect plot = Chart1->plotRect();
    const ChartAxis* horiz = Series1->horizAxis();
    const ChartAxis* vert = Series1->vertAxis();
    const double x1 = horiz->pixelToValue(plot.left()), y1 = vert->pixelToValue(plot.top());
    const double x2 = horiz->pixelToValue(plot.left() + plot.width()), y2 = vert->pixelToValue(plot.top() + plot.height());
    QImage picture;
    // mapLoading_ makes close requests and further presses wait until the load returns.
    mapLoading_ = true;
    const bool loaded = LoadStaticMap(this, address, plot.width(), plot.height(), utmZone, f * x1, f * y1, f * x2,
                                      f * y2, picture, mapTimeoutMs);
    mapLoading_ = false;
    // A map that could not be loaded leaves the picture and its place as they were.
    if (!loaded) return;
    // The picture is flipped when the left axis is inverted, so north stays where the plan shows
    // it.
    backgroundTool->flipVertical = Chart1->leftAxis()->look().inverted;
    backgroundCorners->clear();
    backgroundCorners->addXY(x1, y1);
    backgroundCorners->addXY(x2, y2);
    backgroundTool->series = backgroundCorners;
    backgroundTool->picture = picture;
    backgroundTool->drawing.reset();
    backgroundTool->active = true;
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

// Presses on the enabled Map and Google buttons are taken here, so those buttons never emit their
// own click.
bool TFormsurv::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SpeedButton8 && event->type() == QEvent::MouseButtonPress && SpeedButton8->isEnabled()) {
        SpeedButton8MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    if (watched == SpeedButton10 && event->type() == QEvent::MouseButtonPress && SpeedButton10->isEnabled()) {
        SpeedButton10MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- closing ----

bool TFormsurv::FormCloseQuery() const {
    size_t total = 0;
    const size_t n = std::min(plan_->lines.size(), profile_->lines.size());
    for (size_t k = 0; k < n; ++k) total += profile_->lines[k].stations.size();
    return total > 0;
}

void TFormsurv::closeEvent(QCloseEvent* event) {
    if (mapLoading_ || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormsurv::done(int result) {
    // Closing is allowed only while the lines hold a station; OK comes only through "Goto
    // Interpretation mode", which checks the same.
    if (mapLoading_ || !FormCloseQuery()) return;
    FormClose();
    QDialog::done(result);
}

void TFormsurv::showEvent(QShowEvent* event) { QDialog::showEvent(event); }

void TFormsurv::FormClose() {
    setDrawing(false);
    Series4->clear();  // the rubber band ends with the drawing
    saveLooks();
}

// A missing key leaves that axis or series as it was built.
void TFormsurv::loadLooks() {
    try {
        IniFile ini(SettingsFilePath());
        const auto axes = Chart1->chartAxes();
        for (size_t i = 0; i < axes.size(); ++i) {
            const std::string text = ini.readString(kLooksSection, "axis" + std::to_string(i), "");
            if (!text.empty()) AxisFromStoredText(*axes[i], text);
        }
        for (int i = 0; i < Chart1->seriesCount(); ++i) {
            const std::string text = ini.readString(kLooksSection, "series" + std::to_string(i), "");
            if (!text.empty()) SeriesLookFromText(Chart1->series(i), text);
        }
    } catch (const std::exception&) {
        // A damaged look keeps the fields read before it; the rest stays as built.
    }
}

// Writes every axis and series by index, including the background corner series once it exists.
void TFormsurv::saveLooks() {
    IniFile ini(SettingsFilePath());
    const auto axes = Chart1->chartAxes();
    for (size_t i = 0; i < axes.size(); ++i) ini.writeString(kLooksSection, "axis" + std::to_string(i), axes[i]->lookText());
    for (int i = 0; i < Chart1->seriesCount(); ++i)
        ini.writeString(kLooksSection, "series" + std::to_string(i), SeriesLookToText(*Chart1->series(i)));
}

// ---- the host's entry ----

TFormsurv* Formsurv(const DisplayState& display) {
    static QPointer<TFormsurv> form;
    if (form.isNull()) form = new TFormsurv(display);
    return form.data();
}

bool ShowLinesDialog(SurveyPlan& plan, ProfileData& profile, const DisplayState& display, QWidget* parent) {
    TFormsurv* f = Formsurv(display);
    // Reparenting keeps the window flags, so the dialog stays a separate window.
    if (parent != nullptr && f->parentWidget() != parent) f->setParent(parent, f->windowFlags());
    f->Attach(plan, profile);
    f->Edit1->setText(QString::fromStdString(plan.rangeMinText));
    f->Edit2->setText(QString::fromStdString(plan.rangeMaxText));
    f->ResetPlanView(false);
    f->FormShow();
    const int result = modal().execDialog(f);
    // The range texts are written back whether the dialog was accepted or not.
    plan.rangeMinText = f->Edit1->text().toStdString();
    plan.rangeMaxText = f->Edit2->text().toStdString();
    // The profile may be one being prepared aside, which ends before the dialog does.
    f->Attach(surveyPlan, project.profile);
    return result == QDialog::Accepted;
}

}  // namespace quor
