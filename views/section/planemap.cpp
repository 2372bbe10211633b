/*
 * A plan (map) dialog for the survey: a pseudo-section chart is set up with a linear, upward,
 * equal-scale Y axis and shows contoured values at the stations' map positions, their marks and
 * borehole crosses. The M, D and T buttons pick model values, data points or topography, and the
 * combo boxes and spin boxes below them pick the quantity, depth or layer. RefreshPlanMap gathers
 * the points, lets the section triangulate, level and draw them, then marks the stations and fits
 * the axes when the survey's area changed. Backgrounds come from a picture file, a .sec placement
 * or a static map service and are shown by a second image tool whose corners live in a hidden
 * point series. Chart looks are loaded at construction and saved whenever the dialog closes.
 */
#include "views/section/planemap.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/files/secfile.h"
#include "core/numerics/numtext.h"
#include "core/project/dataconfig.h"
#include "core/project/linegeometry.h"
#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "core/survey/surferlink.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/charttools.h"
#include "ui/modal.h"
#include "ui/pictures/rectdialog.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/surveyglobals.h"
#include "views/section/pseudosection.h"

namespace quor {

namespace {

// Mark colours: red for the current station and the boreholes, blue for stations on the current
// line, black for all others.
constexpr ChartColor kMarkRed = 255;
constexpr ChartColor kMarkBlue = 0xFF0000;
constexpr ChartColor kMarkBlack = 0;

// Settings key of the plan's chart looks, shared by LoadSettings and SaveSettings so they are
// stored apart from the section view's own.
constexpr const char* kSettingsSection = "plotxy";

// Indices of ComboBox3's items, in the order they are added; the change handlers and
// RefreshPlanMap compare currentIndex() with these.
enum DepthMode { DepthFromTopo = 0, AbsoluteDepth = 1, LayerIndex = 2 };

}  // namespace

// Builds the toolbar, the two option panels and the chart, then sets the model mode and loads
// stored looks last, so a stored look overrides the defaults set here (within what LoadSettings
// keeps). Nothing is plotted until Repaint is pressed.
Tplfrm::Tplfrm(DisplayState& display, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("plfrm"));
    setWindowTitle(QStringLiteral("Plane XY"));
    resize(760, 620);
    programFolder = QCoreApplication::applicationDirPath();
    dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The Surfer export goes through this link; it is set here so that `*surfer` is valid whenever
    // the S button is clicked.
    surfer = std::make_unique<NoSurferLink>();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    outer->addLayout(bar);
    // Each call appends a button to the bar, so the toolbar order is the call order (Map, G, S, M,
    // D, T, Repaint), with the panels added after them.
    auto button = [&](const char* name, const QString& hint, const QString& text) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setText(text);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    SpeedButton5 = button("SpeedButton5", QStringLiteral("Load map as background"), QStringLiteral("Map"));
    SpeedButton10 = button("SpeedButton10", QStringLiteral("Load google map"), QStringLiteral("G"));
    SpeedButton6 = button("SpeedButton6", QStringLiteral("Build in surfer"), QStringLiteral("S"));
    {
        QFont f(QStringLiteral("Arial Narrow"));
        f.setBold(true);
        SpeedButton6->setFont(f);
        QPalette pal = SpeedButton6->palette();
        pal.setColor(QPalette::ButtonText, Qt::blue);
        SpeedButton6->setPalette(pal);
    }
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Diaplay model parameters"), QStringLiteral("M"));
    SpeedButton2 = button("SpeedButton2", QStringLiteral("Display data points"), QStringLiteral("D"));
    SpeedButton3 = button("SpeedButton3", QStringLiteral("Display topography"), QStringLiteral("T"));
    // Only the three mode buttons toggle; SetMode keeps exactly one of them checked.
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) b->setCheckable(true);
    // The two background buttons are watched through eventFilter rather than clicked(), so a press
    // of any mouse button reaches them: the left button loads a background, any other turns it
    // off.
    SpeedButton5->installEventFilter(this);
    SpeedButton10->installEventFilter(this);
    SpeedButton4 = button("SpeedButton4", QStringLiteral("Repaint"), QStringLiteral("Repaint"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    {
        auto* l = new QHBoxLayout(Panel1);
        l->setContentsMargins(0, 0, 0, 0);
        ComboBox1 = new QComboBox(Panel1);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->setToolTip(QStringLiteral("Type of model parameter"));
        ComboBox1->addItem(QStringLiteral("Int resistivity"));
        // Item order matters: RefreshPlanMap takes index - 1 as the kind, so index 0 gives -1
        // (interval resistivity), 1 and 2 the parameters 0 and 1, 3 the thickness, and 4 and 5 are
        // allowed only in layer-index mode.
        ComboBox1->addItem(QString::fromStdString(paramNames[0]));
        ComboBox1->addItem(QString::fromStdString(paramNames[1]));
        ComboBox1->addItem(QStringLiteral("Thickness"));
        ComboBox1->addItem(QStringLiteral("Absolute depth"));
        ComboBox1->addItem(QStringLiteral("Depth from topo"));
        ComboBox1->setCurrentIndex(0);
        Edit1 = new QLineEdit(QStringLiteral("0"), Panel1);
        Edit1->setObjectName(QStringLiteral("Edit1"));
        Edit1->setToolTip(QStringLiteral("Depth"));
        Edit1->setMaximumWidth(70);
        SpinEdit2 = new QSpinBox(Panel1);
        SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
        SpinEdit2->setToolTip(QStringLiteral("Layer index"));
        // Shown as 1-based layer numbers; RefreshPlanMap subtracts 1. It stays hidden until
        // ComboBox3 selects the layer index.
        SpinEdit2->setRange(1, 15);
        SpinEdit2->setValue(1);
        SpinEdit2->setVisible(false);
        ComboBox3 = new QComboBox(Panel1);
        ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
        ComboBox3->addItems({QStringLiteral("Depth from topo"), QStringLiteral("Absolute depth"),
                             QStringLiteral("Layer index")});
        ComboBox3->setCurrentIndex(0);
        l->addWidget(ComboBox1);
        l->addWidget(Edit1);
        l->addWidget(SpinEdit2);
        l->addWidget(ComboBox3);
    }
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    {
        auto* l = new QHBoxLayout(Panel2);
        l->setContentsMargins(0, 0, 0, 0);
        ComboBox2 = new QComboBox(Panel2);
        ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
        ComboBox2->setToolTip(QStringLiteral("Type of data"));
        SpinEdit1 = new QSpinBox(Panel2);
        SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
        SpinEdit1->setToolTip(QStringLiteral("Point index"));
        // A provisional range: showEvent resets it from the profile's spacing count every time the
        // dialog is shown.
        SpinEdit1->setRange(1, 10);
        SpinEdit1->setValue(1);
        l->addWidget(ComboBox2);
        l->addWidget(SpinEdit1);
    }
    bar->addWidget(Panel1);
    bar->addWidget(Panel2);
    bar->addStretch(1);
    // SetMode(Mode::Model) at the end of the constructor sets the panels' visibility again.
    Panel2->setVisible(false);

    PseudoSection1 = new TPseudoSection(display, this);
    PseudoSection1->setObjectName(QStringLiteral("PseudoSection1"));
    // Chart1 and PseudoSection1 point to the same widget: chart calls go through Chart1, the
    // section's own fields through PseudoSection1.
    Chart1 = PseudoSection1;
    outer->addWidget(Chart1, 1);
    PseudoSection1->dataKind = -1;
    // A click on the plan is not a place along a line: the map picks no station.
    PseudoSection1->pickStations = false;
    // A plan: Y grows upward on a linear axis (the section's left axis is a logarithmic depth).
    Chart1->leftAxis()->setInverted(false);
    Chart1->leftAxis()->setLogarithmic(false);
    // Equal scale keeps a metre in X as long as a metre in Y, so the plan is not stretched; each
    // axis is drawn between 5 % and 95 % of its length.
    for (ChartAxis* a : {Chart1->leftAxis(), Chart1->bottomAxis()}) {
        a->equalScale = true;
        a->axisLook().startPosition = 5;
        a->axisLook().endPosition = 95;
        a->axisLook().titleAngle = 0;
        a->applyLook();
    }
    {
        const QMargins m = Chart1->chartMargins();
        // Only the left margin is widened here, for the Y labels; showEvent sets the left and
        // bottom margins again.
        Chart1->setChartMargins(50, m.top(), m.right(), m.bottom());
    }
    // Kilometres only when the program variant's name contains "mt" (in any case) and the
    // display's length factor is not 1; a factor of exactly 1 keeps "m".
    const bool km = ProgramVariantName().toLower().contains(QLatin1String("mt")) && display.lengthUnitFactor != 1.0;
    const QString unit = km ? QStringLiteral("km") : QStringLiteral("m");
    Chart1->bottomAxis()->setTitle(QStringLiteral("<font name=arial>X<font name=arial size=-2>") + unit);
    Chart1->leftAxis()->setTitle(QStringLiteral("<font name=arial>Y<font name=arial size=-2>") + unit);
    Chart1->leftAxis()->cornerTitle = true;
    Chart1->leftAxis()->cornerTitlePos = 1;
    Chart1->bottomAxis()->cornerTitle = true;
    Chart1->bottomAxis()->cornerTitlePos = 3;
    // "Default" of an axis gives it this plan look, its range following the stations.
    Chart1->leftAxis()->StoreDefault();
    Chart1->bottomAxis()->StoreDefault();

    // The section's own image tool, which paints the contour picture; a background tool copies its
    // vertical flip.
    mapTool = PseudoSection1->imageTool;
    // The station marks: the section's point series, shown, with their names.
    pointSeries = PseudoSection1->pointSeries;
    {
        SeriesLook& l = pointSeries->seriesLook();
        l.colorEachPoint = true;
        l.pointer.visible = true;
        l.pointer.style = psCircle;
        l.pointer.horizSize = l.pointer.vertSize = 3;
        l.pointer.brush.color = ChartColorDefault;  // the pointers in the marks' colours
        l.marks.visible = true;
        l.marks.transparent = true;
        l.marks.font.height = -6;
        l.marks.callout.distance = 8;
    }
    pointSeries->thinMarks = true;
    PseudoSection1->drawPoints = true;
    pointSeries->setActive(true);
    // The boreholes: the section's station series, red diagonal crosses with red names.
    stationSeries = PseudoSection1->stationSeries;
    {
        SeriesLook& l = stationSeries->seriesLook();
        l.colorEachPoint = true;
        l.cursor = 0;
        l.pointer.visible = true;
        l.pointer.style = psDiagCross;
        l.pointer.horizSize = l.pointer.vertSize = 5;
        l.marks.visible = true;
        l.marks.transparent = true;
        l.marks.angle = 0;
        l.marks.font.height = -8;
        l.marks.font.color = kMarkRed;
    }
    stationSeries->thinMarks = false;
    for (ChartSeries* s : {pointSeries, stationSeries}) s->showInLegend = false;
    // Also done in showEvent, so the menu is trimmed again each time the dialog appears.
    HideForeignPopupItems();

    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex corrections
    // inside the change handlers trigger no handler again.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SetMode(Mode::Model); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SetMode(Mode::Data); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SetMode(Mode::Topography); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { RefreshPlanMap(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { ExportPlanToSurfer(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    SetMode(Mode::Model);
    LoadSettings();
}

Tplfrm::~Tplfrm() = default;

// Does nothing when noLoadChartLooks is set. The axis titles are saved before and restored after
// the stored look is applied, and equal scale is forced back on, so a stored look cannot change
// them.
void Tplfrm::LoadSettings() {
    if (noLoadChartLooks) return;
    // The axes keep their titles, places and the equal scale whatever a stored look says.
    ChartAxis* axes[2] = {Chart1->leftAxis(), Chart1->bottomAxis()};
    QString titles[2];
    for (int i = 0; i < 2; ++i) titles[i] = axes[i]->title();
    PseudoSection1->LoadSettings(kSettingsSection);
    for (int i = 0; i < 2; ++i) {
        axes[i]->setTitle(titles[i]);
        axes[i]->equalScale = true;
    }
    // The station marks' series follows the section's drawPoints flag that the stored look may
    // have changed.
    pointSeries->setActive(PseudoSection1->drawPoints);
}

// Called from done(), so every way of closing the dialog stores the plan's looks.
void Tplfrm::SaveSettings() { PseudoSection1->SaveSettings(kSettingsSection); }

void Tplfrm::HideForeignPopupItems() {
    // The data-kind items (and the curve choice) are the profile's; the map keeps the section's
    // own commands.
    const QList<QAction*> items = PseudoSection1->popupMenu->actions();
    // Every action from index firstKindItem on is hidden; the earlier ones stay. When
    // firstKindItem is at or past the end, nothing changes.
    for (int i = PseudoSection1->firstKindItem; i < items.size(); ++i) items[i]->setVisible(false);
}

void Tplfrm::done(int result) {
    SaveSettings();
    QDialog::done(result);
}

// Without a state of its own the dialog reads the global project.
po& Tplfrm::state() const { return state_ ? *state_ : project; }

// Panel1 shows only in model mode and Panel2 only in data mode; topography shows neither. The user
// limits are dropped so the next refresh takes its levels from the new values; nothing is redrawn
// until Repaint.
void Tplfrm::SetMode(Mode mode) {
    mode_ = mode;
    SpeedButton1->setChecked(mode == Mode::Model);
    SpeedButton2->setChecked(mode == Mode::Data);
    SpeedButton3->setChecked(mode == Mode::Topography);
    Panel1->setVisible(mode == Mode::Model);
    Panel2->setVisible(mode == Mode::Data);
    PseudoSection1->data.useUserLimits = false;
}

// Layer-index mode has no interval resistivity, so index 0 moves to 1; the depth modes allow only
// indices 0 to 3, so picking 4 or 5 there falls back to 0. Example: depth-from-topo mode with
// "Absolute depth" (4) chosen becomes index 0.
void Tplfrm::ComboBox1Change() {
    PseudoSection1->data.useUserLimits = false;
    if (ComboBox3->currentIndex() == LayerIndex) {
        if (ComboBox1->currentIndex() == 0) ComboBox1->setCurrentIndex(1);
    } else if (ComboBox1->currentIndex() >= 4) {
        ComboBox1->setCurrentIndex(0);
    }
}

void Tplfrm::ComboBox2Change() { PseudoSection1->data.useUserLimits = false; }

// Switches the depth box for the layer spin box. Entering layer mode moves index 0 to 1; leaving
// it moves only the last item (index 5) back to 0, while index 4 stays.
void Tplfrm::ComboBox3Change() {
    const bool layer = ComboBox3->currentIndex() == LayerIndex;
    SpinEdit2->setVisible(layer);
    Edit1->setVisible(!layer);
    if (layer && ComboBox1->currentIndex() == 0) ComboBox1->setCurrentIndex(1);
    if (!layer && ComboBox1->currentIndex() == ComboBox1->count() - 1) ComboBox1->setCurrentIndex(0);
}

// Each show refills the data kinds from dataKindCaptions, resets the point range to 1 to the
// spacing count (at least 1), puts the plan axis back to linear and not inverted, sets margins of
// 30 on the left and bottom and redraws the boreholes.
void Tplfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ComboBox2->clear();
    for (const std::string& name : dataKindCaptions) ComboBox2->addItem(QString::fromStdString(name));
    ComboBox2->setCurrentIndex(0);
    SpinEdit1->setRange(1, std::max<int>(1, static_cast<int>(state().profile.spacingCount())));
    Chart1->leftAxis()->setInverted(false);
    Chart1->leftAxis()->setLogarithmic(false);
    // The tool's picture is flipped because rows grow downward while Y grows upward on this axis.
    mapTool->flipVertical = true;  // the left axis is not inverted
    Chart1->leftAxis()->axisLook().inverted = false;
    {
        const QMargins m = Chart1->chartMargins();
        Chart1->setChartMargins(30, m.top(), m.right(), 30);
    }
    HideForeignPopupItems();
    drawBoreholes();
}

// The crosses are cleared first, so an empty borehole file path leaves none.
void Tplfrm::drawBoreholes() {
    stationSeries->clear();
    if (boreholeFilePath.empty()) return;
    // Only a borehole with map coordinates of its own has a place on the map: one without them
    // is placed on a section by its column's station on the current line, which is no map
    // position (it would move with the line chosen and widen the map's ranges).
    for (const carotagedata& b : boreholes)
        if (b.hasMapXY && HasPlanLocation(b.mapX, b.mapY) && std::isfinite(b.mapX) && std::isfinite(b.mapY))
            stationSeries->addXY(b.mapX, b.mapY, kMarkRed, QString::fromStdString(b.title));
}

// One mark per profile station, in profile order. Red beats blue: the current station is red even
// when it lies on the current line, and blue is used only when the profile has lines.
void Tplfrm::drawStationMarks() {
    const ProfileData& profile = state().profile;
    pointSeries->clear();
    const int current = CurrentStationGlobalIndex(profile, state().currentStation);
    for (size_t i = 0; i < profile.stations.size(); ++i) {
        const StationData& s = profile.stations[i];
        const int index = static_cast<int>(i);
        ChartColor c = kMarkBlack;
        if (index == current)
            c = kMarkRed;
        else if (!profile.lines.empty() && StationOnCurrentLine(profile, index))
            c = kMarkBlue;
        // A station without a location keeps its mark (by index), with neither coordinate.
        const bool located = HasPlanLocation(s.x, s.y);
        pointSeries->addXY(located ? s.x : NoValueMarker, located ? s.y : NoValueMarker, c,
                           QString::fromStdString(s.name));
    }
}

// Returns {min x, max x, min y, max y} over stations with finite coordinates and a plan location;
// with none of them all four stay 0. Example: stations at (1, 5) and (3, 2) give {1, 3, 2, 5}.
Tplfrm::PlanExtent Tplfrm::surveyExtent(const ProfileData& profile) {
    PlanExtent e{0, 0, 0, 0};
    bool first = true;
    for (const StationData& s : profile.stations) {
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || !HasPlanLocation(s.x, s.y)) continue;
        if (first) {
            e = {s.x, s.x, s.y, s.y};
            first = false;
            continue;
        }
        e[0] = std::min(e[0], s.x);
        e[1] = std::max(e[1], s.x);
        e[2] = std::min(e[2], s.y);
        e[3] = std::max(e[3], s.y);
    }
    return e;
}

void Tplfrm::RefreshPlanMap() {
    const ProfileData& profile = state().profile;
    // Over a background the map lets it show through.
    mapTool->transparency = backgroundTool != nullptr && backgroundTool->active ? 50 : 0;
    bool logScale = false;
    if (mode_ == Mode::Topography) {
        CollectPlanPoints(profile, PlanTopography, 0, 0, points_);
    } else if (mode_ == Mode::Model) {
        // Kind follows ComboBox1's order: -1 interval resistivity, 0 and 1 the parameters, 2 the
        // thickness and higher the depths.
        const int kind = ComboBox1->currentIndex() - 1;
        if (ComboBox3->currentIndex() == LayerIndex) {
            CollectLayerValues(profile, kind, SpinEdit2->value() - 1, points_);
            // In layer mode thickness and the depths (kind > 1) are always logarithmic, a
            // parameter only when its paramScale is not 1; max(kind, 0) keeps the index from going
            // negative.
            logScale = kind > 1 || paramScale[static_cast<size_t>(std::max(kind, 0))] != 1;
        } else if (kind < 0) {
            CollectPlanPoints(profile, PlanIntResistivity, 0, 0, points_);
            logScale = true;
        } else {
            // The depth text is checked and bounded to ±1e300; ComboBox3 decides whether it is an
            // absolute depth or a depth below the topography.
            const double depth = TextToFloatChecked(Edit1->text().toStdString(), true, -1e300, 1e300);
            CollectPlanPoints(profile, PlanParameterAtDepth, kind, 0, points_,
                              ComboBox3->currentIndex() == AbsoluteDepth, depth);
            logScale = kind <= 1 && paramScale[static_cast<size_t>(kind)] != 1;
        }
    } else {
        // An empty data combo gives index -1, clamped to 0. Every kind from 1 up takes dataScale
        // entry 1, and the point index is the spin value minus 1.
        const int kind = std::max(0, ComboBox2->currentIndex());
        CollectPlanPoints(profile, PlanDataPoint, kind, SpinEdit1->value() - 1, points_);
        logScale = dataScale[static_cast<size_t>(std::min(kind, 1))] != 1;
    }
    // A logarithmic map needs positive values.
    if (logScale && std::any_of(points_.begin(), points_.end(), [](const pp3& p) { return !(p.value > 0); }))
        logScale = false;

    TPseudoSection& section = *PseudoSection1;
    section.logScale = logScale;
    section.pointCount = 1;
    for (const pp3& p : points_) section.AddPoint(false, p.x, p.y, p.value);
    // Order matters: the triangulation comes before the levels, and both before drawing.
    section.Retriangulate(true);
    section.UpdateLevels();
    section.DrawSection();

    drawStationMarks();
    // The axes are fitted to the survey at the first refresh and whenever the survey's area
    // changed since the last fit (another project, or stations added outside it); otherwise
    // they keep the user's ranges (and zoom).
    const PlanExtent extent = surveyExtent(profile);
    // The extent of the last fit is kept; an unchanged extent keeps the user's ranges and zoom.
    if (!fittedExtent_ || *fittedExtent_ != extent) {
        fittedExtent_ = extent;
        // A zoom of the area shown before is dropped: an undone zoom returns to this survey.
        Chart1->undoZoom();
        for (ChartAxis* a : {Chart1->bottomAxis(), Chart1->leftAxis()}) {
            a->setAutomatic(true);
            a->axisLook().automaticMinimum = true;
            a->axisLook().automaticMaximum = true;
        }
        // prepare computes the automatic ranges, and setMinMax then fixes them, so later refreshes
        // over the same survey keep any range the user sets.
        Chart1->prepare();
        for (ChartAxis* a : {Chart1->bottomAxis(), Chart1->leftAxis()}) a->setMinMax(a->minimum(), a->maximum());
    }
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

QString Tplfrm::ExportPlanToSurfer() {
    // The program folder when it can be written, else the user's data folder.
    const auto writable = [](const QString& folder) {
        // mkpath creates a missing folder; an empty path never counts as writable.
        return !folder.isEmpty() && QDir().mkpath(folder) && QFileInfo(folder).isWritable();
    };
    const QString folder = writable(programFolder) ? programFolder : dataFolder;
    std::string error;
    const QDir exchange(folder);
    // The level file is written before the XYZ data, and the first failure stops the rest.
    const bool written =
        writable(folder) &&
        PseudoSection1->data.SaveLevelFile(exchange.filePath(QStringLiteral("tmp.lvl")).toStdString(), error) &&
        PseudoSection1->data.SaveXYZData(exchange.filePath(QStringLiteral("tmp.dat")).toStdString(), 0.0, 1.0, error);
    if (!written) {
        // An empty error means no folder could be written, so the message names the folder tried.
        if (error.empty()) error = "No folder can be written: " + folder.toStdString();
        modal().message(this, windowTitle(), QString::fromStdString(error));
        // An empty string tells the caller nothing was exported; otherwise the folder used is
        // returned.
        return {};
    }
    const QDir dir(folder);
    SurferJob job;
    // The Surfer job gets the two files just written and the grid path tmp.grd in the same folder,
    // with the map's level colours and line visibility.
    job.levelFile = dir.filePath(QStringLiteral("tmp.lvl")).toStdString();
    job.dataFile = dir.filePath(QStringLiteral("tmp.dat")).toStdString();
    job.gridFile = dir.filePath(QStringLiteral("tmp.grd")).toStdString();
    const PseudoSectionData& map = PseudoSection1->data;
    job.fillColors = map.levelFillColors;
    job.lineColors = map.levelLineColors;
    job.lineVisible = map.levelLineVisible;
    job.linesVisible = map.linesVisible;
    // Only a NotFound result is reported; any other result passes silently.
    if (BuildSurferContourMap(*surfer, job) == SurferResult::NotFound)
        modal().message(this, windowTitle(), QStringLiteral("Surfer not found !"));
    return folder;
}

// Creates the background only once: a hidden point series holding the picture's two corners,
// ignored by the mouse and by the automatic ranges, and an ImageTool that stays inactive until a
// picture is loaded.
void Tplfrm::EnsureBackgroundTool() {
    if (backgroundTool != nullptr) return;
    backgroundCorners = Chart1->addSeries(ChartSeriesType::Point);
    backgroundCorners->seriesLook().pointer.visible = false;
    backgroundCorners->ignoreMouse = true;
    backgroundCorners->showInLegend = false;
    // The corners follow the picture: they never widen the map's automatic ranges.
    backgroundCorners->excludeFromXAuto = true;
    backgroundCorners->excludeFromYAuto = true;
    backgroundTool = new ImageTool;
    backgroundTool->active = false;
    backgroundTool->flipVertical = mapTool->flipVertical;
    Chart1->addTool(backgroundTool);
    Chart1->moveToolToFront(backgroundTool);
}

bool Tplfrm::eventFilter(QObject* watched, QEvent* event) {
    // Only presses on an enabled button are taken, and they are consumed so the button does not
    // handle them too; every other event goes on to QDialog.
    if (watched == SpeedButton5 && event->type() == QEvent::MouseButtonPress && SpeedButton5->isEnabled()) {
        SpeedButton5MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    if (watched == SpeedButton10 && event->type() == QEvent::MouseButtonPress && SpeedButton10->isEnabled()) {
        SpeedButton10MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tplfrm::SpeedButton10MouseDown(Qt::MouseButton button) {
    // mapLoading_ guards against a second press while LoadStaticMap is still running.
    if (mapLoading_) return;
    // Any button other than the left turns an existing background off and repaints.
    if (button != Qt::LeftButton) {
        if (backgroundTool == nullptr) return;
        backgroundTool->active = false;
        RefreshPlanMap();
        return;
    }
    // Without the service's address nothing is asked, not even the zone.
    const QString address = StaticMapServiceOrMessage(this);
    if (address.isEmpty()) return;
    if (askUtmZone && !askUtmZone(this)) return;
    // Map values are multiplied by 1000 when utmKmUnits is set: a plot edge at 2.5 is asked for as
    // 2500.
    const double f = utmKmUnits ? 1000.0 : 1.0;
    // The plot area's corners in map values: (left, top) and (right, bottom).
    Chart1->prepare();
    const QRect plot = Chart1->plotRect();
    const ChartAxis* horiz = Chart1->bottomAxis();
    const ChartAxis* vert = Chart1->leftAxis();
    const double x1 = horiz->pixelToValue(plot.left()), y1 = vert->pixelToValue(plot.top());
    // The picture is asked at the plot area's pixel size, so it covers that area exactly at the
    // current zoom.
    const double x2 = horiz->pixelToValue(plot.left() + plot.width()), y2 = vert->pixelToValue(plot.top() + plot.height());
    QImage picture;
    mapLoading_ = true;
    const bool loaded = LoadStaticMap(this, address, plot.width(), plot.height(), utmZone, f * x1, f * y1, f * x2,
                                      f * y2, picture, mapTimeoutMs);
    mapLoading_ = false;
    // A map that could not be loaded leaves the background and its place as they were.
    if (!loaded) return;
    EnsureBackgroundTool();
    // Here the flip follows the left axis's inverted look, and the picture is not mirrored, unlike
    // a picture loaded from file.
    backgroundTool->flipVertical = Chart1->leftAxis()->look().inverted;
    backgroundCorners->clear();
    backgroundCorners->addXY(x1, y1);
    backgroundCorners->addXY(x2, y2);
    backgroundTool->series = backgroundCorners;
    backgroundTool->picture = picture;
    backgroundTool->drawing.reset();
    backgroundTool->active = true;
    RefreshPlanMap();
}

void Tplfrm::SpeedButton5MouseDown(Qt::MouseButton button) {
    // The left button loads a picture; any other button turns an existing background off and
    // repaints.
    if (button == Qt::LeftButton) {
        LoadPlanBackground();
        return;
    }
    if (backgroundTool == nullptr) return;
    backgroundTool->active = false;
    RefreshPlanMap();
}

void Tplfrm::LoadPlanBackground() {
    const QString fileName =
        modal().openFileName(this, QStringLiteral("Load map"), QString(),
                             QStringLiteral("Pictures|*.bmp;*.png;*.jpg;*.emf;*.sec"));
    if (fileName.isEmpty()) return;
    const QString ext = QFileInfo(fileName).suffix().toLower();
    // Metafiles are refused with a message before anything else is done.
    if (ext == QLatin1String("emf") || ext == QLatin1String("wmf")) {
        modal().message(this, windowTitle(),
                        QStringLiteral("Windows metafiles (") + QFileInfo(fileName).fileName() +
                            QStringLiteral(") cannot be read here: save the picture as BMP, PNG or JPG."));
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString picturePath = fileName;
    // A .sec file supplies both the picture's path and its corners (x and z), so no rectangle is
    // asked for.
    if (ext == QLatin1String("sec")) {
        SecPlacement placement;
        std::string why;
        if (!ReadSecFile(fileName.toStdString(), placement, &why)) {
            modal().message(this, windowTitle(),
                            QStringLiteral("No picture is loaded from ") + fileName + QStringLiteral(": ") +
                                QString::fromStdString(why) + QLatin1Char('.'));
            return;
        }
        picturePath = QString::fromStdString(placement.picture);
        x1 = placement.x1, y1 = placement.z1, x2 = placement.x2, y2 = placement.z2;
    } else {
        // Every other picture is placed by a rectangle, offered as the map's current ranges.
        if (!AskChartRectangle(this, windowTitle(), *Chart1, x1, y1, x2, y2)) return;
    }
    // The picture is read before anything changes: an unreadable one leaves the map as it was.
    QImageReader reader(picturePath);
    // Auto-transform applies the orientation stored in the image file before it is placed.
    reader.setAutoTransform(true);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        modal().message(this, windowTitle(),
                        QStringLiteral("The picture ") + picturePath + QStringLiteral(" cannot be read: ") +
                            reader.errorString() + QLatin1Char('.'));
        return;
    }
    EnsureBackgroundTool();
    // The background is turned as the map's own picture is; its rows are stored so that it still
    // shows with its first row at the top of the rectangle.
    backgroundTool->flipVertical = mapTool->flipVertical;
    if (backgroundTool->flipVertical) picture = picture.mirrored(false, true);
    // The old corners are replaced and the cached drawing is reset, so the new picture is drawn
    // afresh on the repaint that follows.
    backgroundCorners->clear();
    backgroundCorners->addXY(x1, y1);
    backgroundCorners->addXY(x2, y2);
    backgroundTool->series = backgroundCorners;
    backgroundTool->picture = picture;
    backgroundTool->drawing.reset();
    backgroundTool->active = true;
    RefreshPlanMap();
}

}  // namespace quor
