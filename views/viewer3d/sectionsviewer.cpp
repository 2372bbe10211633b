/*
 * Builds and runs a dialog for viewing sections in 3D. It has a toolbar, a "Lines" tab with an
 * editable grid of sections beside a plan chart, a "3D View" tab that holds a Sections3DView, and
 * an "Options" tab. Every edit writes into the shared `state_`: the `sections` vector, where
 * element 0's visibility is the depth plane's switch and grid row n matches `sections[n]`, plus
 * the plane, colour and scale settings. Free functions such as `RebuildSection`,
 * `ComputeSectionExtents` and `BuildDepthPlane` then rework the derived data, and
 * `view_->sectionsChanged()` with `DrawLinesPlan` refresh both pictures. Mouse and wheel input on
 * the 3D chart arrives through an event filter and turns, tilts, pans or zooms the view, or drags
 * the colour bar. The main window fills the dialog in embedded mode, and in file mode the user
 * opens result files and viewer projects.
 */
#include "views/viewer3d/sectionsviewer.h"

#include <QBuffer>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/messages.h"
#include "ui/chart/axiseditor.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "views/viewer3d/chart3.h"
#include "views/viewer3d/sections3dview.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

// Grid columns: 0 is the row number, 1 the file name, 2 to 5 the line ends X0, Y0, X1, Y1, and 6
// the check box that switches a section on or off.
constexpr int kColumns = 7;
constexpr int kCheckColumn = 6;
const QString kResultFilter = QStringLiteral("QuorRes2D data files|*.q2d;*.cht");
const QString kProjectFilter = QStringLiteral("Project file|*.prj");
// Each filter is made of "description|pattern" pairs. The order of the pairs here sets
// `filterIndex` in `SaveData`: 1 is the project, 2 the picture, 3 the base table.
const QString kSaveFilter = QStringLiteral("Project file|*.prj|Picture|*.bmp|Base|*.dat");

// Makes an auto-raised tool button owned by `parent`. The tooltip is set only when `hint` is
// non-empty, so empty hints leave no blank tip.
QToolButton* ToolButton(const char* name, const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Swaps the last suffix for `suffix`, which carries its own dot, or appends it when the name has
// none. Example: "a/b.x.prj" with ".bmp": completeSuffix "x.prj" is non-empty, suffix "prj" plus
// its dot is 4 characters, giving "a/b.x.bmp". "a/b" gives "a/b.bmp".
QString WithSuffix(const QString& fileName, const QString& suffix) {
    const QFileInfo info(fileName);
    const QString base = info.completeSuffix().isEmpty() ? fileName
                                                         : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + suffix;
}

}  // namespace

Tsect3dfrm::Tsect3dfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sect3dfrm"));
    setWindowTitle(QStringLiteral("3D sections viewer"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(1100, 760);

    // The view is created first because `buildToolBar` and `buildPages` move its widgets into this
    // window. The view itself stays without a parent until `placeView` puts it on its page.
    view_ = new Sections3DView(state_);
    buildToolBar();
    buildPages();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(PageControl1, 1);

    // At 100 ms per tick, with 4 degrees per tick in `Timer2Timer`, a full turn takes 90 ticks,
    // about 9 seconds.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    // The filter sends the chart's presses, moves, releases and wheel turns to the `Chart3*`
    // handlers. With mouse tracking off, move events arrive only while a button is held.
    chart3()->installEventFilter(this);
    chart3()->setMouseTracking(false);
    chart3()->setFocusPolicy(Qt::StrongFocus);

    // The state calls this back with the opened project's rows so the grid and controls follow.
    // The destructor clears it so that no call reaches a dialog being destroyed.
    state_.afterProjectOpen = [this](const std::vector<SectionGridRow>& rows) { onProjectOpened(rows); };
    // Runs last, once every widget it touches exists.
    FormCreate();
}

Tsect3dfrm::~Tsect3dfrm() {
    // No rotation tick may reach the chart while the dialog is torn down.
    Timer2->stop();
    state_.afterProjectOpen = nullptr;
    // The chart sends events while it is destroyed (with the view here, or with the page later,
    // after this destructor): none may reach the filter, which asks the view for its chart.
    chart3()->removeEventFilter(this);
    // A view that was never placed has no Qt parent, so only this delete frees it. Once placed,
    // the page owns it and deletes it.
    if (!view_->parent()) delete view_;
}

void Tsect3dfrm::placeView() {
    // Only the first call does anything. Adding the view to the page's layout reparents it, and
    // the axis scales are then applied to the placed chart before it repaints.
    if (view_->parent() == viewPage) return;
    viewPage->layout()->addWidget(view_);
    view_->show();
    view_->ApplyAxisScales();
    chart3()->update();
}

bool Tsect3dfrm::OpenGLCompositionOffered() {
    const QString platform = QGuiApplication::platformName();
    // Offscreen and minimal platforms are ruled out by name whatever `Chart3` reports.
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal") && Chart3::OpenGLAvailable();
}

bool Tsect3dfrm::viewPlaced() const { return view_->parent() == viewPage; }

Chart3* Tsect3dfrm::chart3() const { return view_->chart(); }

void Tsect3dfrm::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Open, Save, "+" and "-" are the file-mode buttons that `SetEmbeddedMode` hides and
    // `SetFileMode` shows again.
    SpeedButton4 = ToolButton("SpeedButton4", QStringLiteral("Open"), QStringLiteral("Open data"), ToolBar1);
    SpeedButton5 = ToolButton("SpeedButton5", QStringLiteral("Save"), QStringLiteral("Save data"), ToolBar1);
    SpeedButton1 = ToolButton("SpeedButton1", QStringLiteral("+"), QString(), ToolBar1);
    SpeedButton6 = ToolButton("SpeedButton6", QStringLiteral("-"), QString(), ToolBar1);
    SpeedButton2 =
        ToolButton("SpeedButton2", QStringLiteral("Print"), QStringLiteral("Show print preview dialog"), ToolBar1);
    SpeedButton11 = ToolButton("SpeedButton11", QStringLiteral("Rotate"), QStringLiteral("Rotate image"), ToolBar1);
    SpeedButton11->setCheckable(true);
    SpeedButton9 = ToolButton("SpeedButton9", QStringLiteral("Plane"),
                              QStringLiteral("Show/Hide XY plane dor specified depth"), ToolBar1);
    SpeedButton9->setCheckable(true);
    // Holds the depth plane's level as text. `state_.planeLevelText` copies it only when it parses
    // as a number.
    Edit1 = new QLineEdit(QStringLiteral("0"), ToolBar1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Value of depth(absolute or from topo)"));
    Edit1->setMaximumWidth(70);
    // Two stacked arrow buttons stand in for a spin control. `SpinButton1Click` divides or
    // multiplies the level by 1.2.
    auto* spin = new QWidget(ToolBar1);
    spin->setObjectName(QStringLiteral("SpinButton1"));
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    SpinUp = ToolButton("SpinUp", QString(), QString(), spin);
    SpinUp->setArrowType(Qt::UpArrow);
    SpinUp->setMaximumHeight(12);
    SpinDown = ToolButton("SpinDown", QString(), QString(), spin);
    SpinDown->setArrowType(Qt::DownArrow);
    SpinDown->setMaximumHeight(12);
    spinLayout->addWidget(SpinUp);
    spinLayout->addWidget(SpinDown);
    Panel1 = new QWidget(ToolBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setToolTip(QStringLiteral("Sets this option if You wont get XY plane for depth from topo or\n"
                                      "disable for absolute depth."));
    CheckBox1 = new QCheckBox(QStringLiteral("Depth from topo"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(Panel1->toolTip());
    auto* panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(4, 0, 4, 0);
    panel1Layout->addWidget(CheckBox1);
    Panel2 = new QWidget(ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(120);
    auto* panel2Layout = new QHBoxLayout(Panel2);
    panel2Layout->setContentsMargins(4, 0, 4, 0);
    panel2Layout->addWidget(ComboBox1);
    SpeedButton3 = ToolButton("SpeedButton3", QStringLiteral("Z axis"), QStringLiteral("Settings for Zaxis"), ToolBar1);

    ToolBar1->addWidget(SpeedButton4);
    ToolBar1->addWidget(SpeedButton5);
    ToolBar1->addWidget(SpeedButton1);
    ToolBar1->addWidget(SpeedButton6);
    // Kept so that embedded mode can hide the separator together with the four file buttons.
    fileSeparator = ToolBar1->addSeparator();
    ToolBar1->addWidget(SpeedButton2);
    ToolBar1->addWidget(SpeedButton11);
    ToolBar1->addWidget(SpeedButton9);
    ToolBar1->addWidget(Edit1);
    ToolBar1->addWidget(spin);
    ToolBar1->addWidget(Panel1);
    // The equal-scale button and the factors edit belong to the view; they sit on the toolbar.
    view_->SpeedButton10->setParent(ToolBar1);
    view_->Edit2->setParent(ToolBar1);
    // A few characters ("1:1:1"); on a toolbar a line edit would take all the room left.
    view_->Edit2->setMaximumWidth(80);
    ToolBar1->addWidget(view_->SpeedButton10);
    // A widget's visibility on a toolbar goes through its action.
    QAction* edit2Action = ToolBar1->addWidget(view_->Edit2);
    edit2Action->setVisible(false);
    // The view calls this to show or hide its factors edit. Both the toolbar action and the widget
    // are switched, because the action alone governs the widget's place on the toolbar.
    view_->showEdit2 = [this, edit2Action](bool shown) {
        edit2Action->setVisible(shown);
        view_->Edit2->setVisible(shown);
    };
    // The parameter chooser stays hidden until `SetParameterChoice` shows it for a file or project
    // with a polarizability block.
    panel2Action_ = ToolBar1->addWidget(Panel2);
    panel2Action_->setVisible(false);
    ToolBar1->addWidget(SpeedButton3);

    connect(SpeedButton4, &QToolButton::clicked, this, [this] { OpenData(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SaveData(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { AddRow(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { DeleteRow(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { ShowPrintPreview(this); });
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    // `textEdited` fires only on typing, not on `setText`. This is why `SpinButton1Click` stores
    // the new level itself.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1Change(); });
    connect(SpinUp, &QToolButton::clicked, this, [this] { SpinButton1Click(true); });
    connect(SpinDown, &QToolButton::clicked, this, [this] { SpinButton1Click(false); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // `activated` fires only on a user's choice. `setCurrentIndex` in `SetParameterChoice` and
    // `onProjectOpened` therefore rebuilds nothing.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { ParameterChange(index); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void Tsect3dfrm::buildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- "Lines": the sections grid beside the plan ----
    linesSplitter = new QSplitter(Qt::Horizontal);
    linesSplitter->setObjectName(QStringLiteral("linesSplitter"));
    AdvStringGrid1 = new StringGrid(linesSplitter);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    // Header row plus one row for section 1. Column 0 and row 0 are fixed.
    AdvStringGrid1->setGridSize(kColumns, 2);
    AdvStringGrid1->setFixedCols(1);
    AdvStringGrid1->setFixedRows(1);
    AdvStringGrid1->setEditable(true);
    const char* headers[kColumns] = {"#", "File Name", "X0", "Y0", "X1", "Y1", "v"};
    const int widths[kColumns] = {20, 127, 70, 71, 66, 72, 27};
    for (int c = 0; c < kColumns; ++c) {
        AdvStringGrid1->setCell(c, 0, QString::fromLatin1(headers[c]));
        AdvStringGrid1->setColWidths(c, widths[c]);
    }
    AdvStringGrid1->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignCenter; };
    // Banded rows.
    AdvStringGrid1->onGetCellColor = [](int, int row, const GridCellState& s, GridCellLook& look) {
        if (!s.fixed && !s.selected && row % 2 == 0) look.background = QColor(240, 240, 248);
    };
    AdvStringGrid1->onCanEditCell = [this](int col, int) {
        // In embedded mode only the check column can be edited. In file mode the four coordinate
        // columns and the check column can be, but never the number or the name.
        return embedded_ ? col == kCheckColumn : col >= 2 && col <= kCheckColumn;
    };
    AdvStringGrid1->onCellValidate = [this](int col, int row, QString& text, bool& valid) {
        // Accepting the edit also writes it into the state and redraws (see `CellValidate`). A
        // false result rejects the typed text.
        valid = CellValidate(col, row, text);
    };
    AdvStringGrid1->onCheckBoxClick = [this](int, int row, bool state) {
        // The grid row number is the section index. The header row and rows past the end of
        // `sections` change no state but still repaint.
        if (row > 0 && static_cast<size_t>(row) < state_.sections.size()) state_.sections[static_cast<size_t>(row)].visible = state;
        repaint3D();
    };
    // Selecting a row redraws the plan so that its section is drawn in red.
    AdvStringGrid1->onSelectCell = [this](int, int) { DrawLinesPlan(); };
    AdvStringGrid1->onCellMouseDown = [this](int col, int row, Qt::MouseButton button, const QPoint&) {
        AdvStringGrid1MouseDown(col, row, button);
    };

    Chart1 = new Chart(linesSplitter);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->backColor = Qt::white;
    Chart1->chartLegend()->setVisible(false);
    Chart1->title()->setVisible(false);
    Chart1->rightAxis()->setVisible(false);
    Chart1->topAxis()->setVisible(false);
    for (ChartAxis* a : {Chart1->leftAxis(), Chart1->bottomAxis()}) {
        // Each axis is drawn from 5% to 95% of the chart's extent.
        a->axisLook().startPosition = 5;
        a->axisLook().endPosition = 95;
        a->applyLook();
    }
    Chart1->bottomAxis()->setTitle(QStringLiteral("X"));
    Chart1->leftAxis()->setTitle(QStringLiteral("Y"));
    Chart1->leftAxis()->cornerTitle = true;
    Chart1->leftAxis()->cornerTitlePos = 1;
    Chart1->bottomAxis()->cornerTitle = true;
    Chart1->bottomAxis()->cornerTitlePos = 3;
    Series1 = Chart1->addSeries(ChartSeriesType::Line, Chart1->bottomAxis(), Chart1->leftAxis());
    Series1->setObjectName(QStringLiteral("Series1"));
    {
        SeriesLook& l = Series1->seriesLook();
        // Colours are set per point. `DrawLinesPlan` gives each section's last point
        // `ChartColorNone`, which with `noneEndsSegment` keeps one section's line from joining the
        // next.
        l.colorEachPoint = true;
        l.linePen.width = 2;
        l.pointer.visible = true;
        l.pointer.style = psCircle;
        l.pointer.horizSize = l.pointer.vertSize = 3;
        l.marks.visible = true;
        l.marks.transparent = true;
    }
    Series1->noneEndsSegment = true;
    Series1->showInLegend = false;
    linesSplitter->addWidget(AdvStringGrid1);
    linesSplitter->addWidget(Chart1);
    linesSplitter->setStretchFactor(0, 0);
    linesSplitter->setStretchFactor(1, 1);
    // Starting widths. Only the plan chart takes extra room when the splitter grows.
    linesSplitter->setSizes({470, 600});
    PageControl1->addTab(linesSplitter, QStringLiteral("Lines"));

    // ---- "3D View" ----
    // The view with its OpenGL chart joins the window only when its page is first shown: a
    // window holding an OpenGL widget is composed through OpenGL from then on, which not every
    // platform offers (tests run offscreen with the view kept apart).
    viewPage = new QWidget;
    viewPage->setObjectName(QStringLiteral("viewPage"));
    auto* viewLayout = new QVBoxLayout(viewPage);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1->addTab(viewPage, QStringLiteral("3D View"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Switching to the 3D tab places the view the first time. After that `placeView` returns
        // at once.
        if (PageControl1->widget(index) == viewPage) placeView();
    });

    // ---- "Options": the view's colour and scale groups, the maximal depth and topography ----
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("Options"));
    auto* optionsLayout = new QVBoxLayout(options);
    // The view's colour scale and axis scale groups are moved onto this page.
    view_->colorScaleGroup->setParent(options);
    view_->axisScalesGroup->setParent(options);
    optionsLayout->addWidget(view_->colorScaleGroup);
    optionsLayout->addWidget(view_->axisScalesGroup);
    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(new QLabel(QStringLiteral("  Maximal depth for sections"), options));
    Edit3 = new QLineEdit(QStringLiteral("*"), options);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaximumWidth(80);
    depthRow->addWidget(Edit3);
    SpeedButton7 = ToolButton("SpeedButton7", QStringLiteral("Apply"), QStringLiteral("Apply"), options);
    depthRow->addWidget(SpeedButton7);
    depthRow->addStretch(1);
    optionsLayout->addLayout(depthRow);
    auto* topoRow = new QHBoxLayout;
    CheckBox2 = new QCheckBox(QStringLiteral("  Without topography"), options);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    topoRow->addWidget(CheckBox2);
    SpeedButton8 = ToolButton("SpeedButton8", QStringLiteral("Apply"), QStringLiteral("Apply"), options);
    topoRow->addWidget(SpeedButton8);
    topoRow->addStretch(1);
    optionsLayout->addLayout(topoRow);
    optionsLayout->addStretch(1);
    PageControl1->addTab(options, QStringLiteral("Options"));

    // Both Apply buttons and Enter in the depth edit run the same `ApplyClick`, which reads the
    // depth text and the topography box together.
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { ApplyClick(); });
    connect(Edit3, &QLineEdit::returnPressed, this, [this] { ApplyClick(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { ApplyClick(); });
}

void Tsect3dfrm::FormCreate() {
    embedded_ = false;
    // The colour bar rectangle is stored as {left, right, top, bottom}, matching the hit test in
    // `Chart3MouseDown`: x from 10 to 60, y from 10 to 150.
    state_.colorBarRect = {10, 60, 10, 150};
    state_.colorLimits.assign(4, complex{1e10, -1e10});
    state_.logFlags.assign(4, false);
    state_.logFlags[0] = true;
    state_.axisFactors = {1.0, 1.0, 1.0};
    // Only element 0 exists at first. Sections loaded into grid rows are stored at their row index
    // from 1 up.
    state_.sections.resize(1);
    state_.sections[0].visible = true;
    SpeedButton9->setChecked(true);  // the plane button shows element 0's visibility
    state_.parameterIndex = 0;
    AdvStringGrid1->setCell(0, 1, QStringLiteral("1"));
    view_->UpdatePaletteStrip();
    // The zoom is set in both the state and the chart, so that neither starts from another value.
    state_.viewZoom = 20;
    chart3()->view.zoom = 20;
}

// ---- the main window's filling ----

void Tsect3dfrm::SetSectionRows(const std::string& nameHeader, const std::vector<SectionGridRow>& rows) {
    // The grid is cut or grown to the larger of the sections count and 2, header included, before
    // the rows are written.
    AdvStringGrid1->setRowCount(static_cast<int>(std::max<size_t>(state_.sections.size(), 2)));
    AdvStringGrid1->setCell(1, 0, QString::fromStdString(nameHeader));
    for (const SectionGridRow& r : rows) {
        // Row 0 is the header, so numbers below 1 are skipped. Each remaining row grows the grid
        // as needed and gets a fresh check box.
        if (r.number < 1) continue;
        ensureGridRows(r.number + 1);
        AdvStringGrid1->setCell(0, r.number, QString::number(r.number));
        AdvStringGrid1->setCell(1, r.number, QString::fromStdString(r.name));
        for (int c = 0; c < 4; ++c)
            AdvStringGrid1->setCell(2 + c, r.number, QString::fromStdString(r.ends[static_cast<size_t>(c)]));
        AdvStringGrid1->addCheckBox(kCheckColumn, r.number, r.checked);
    }
    view_->sectionsChanged();
}

void Tsect3dfrm::SetParameterChoice(bool shown, const arofstrM& items) {
    // The chooser is cleared on either call. When shown, the first entry is selected without
    // firing `activated`.
    ComboBox1->clear();
    if (shown) {
        for (const std::string& item : items) ComboBox1->addItem(QString::fromStdString(item));
        ComboBox1->setCurrentIndex(0);
    }
    // Visibility goes through the toolbar action that holds the panel.
    panel2Action_->setVisible(shown);
}

void Tsect3dfrm::SetEmbeddedMode() {
    // Each file button is hidden through its toolbar action and as a widget.
    for (QToolButton* b : {SpeedButton4, SpeedButton5, SpeedButton1, SpeedButton6}) {
        for (QAction* a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == b) a->setVisible(false);
        b->setVisible(false);
    }
    fileSeparator->setVisible(false);
    // From here the grid accepts only check box edits, and a right click no longer opens a file
    // into a row.
    embedded_ = true;
}

void Tsect3dfrm::SetFileMode() {
    // Leaving embedded mode resets the viewer. Leaving file mode for file mode keeps the sections
    // already loaded.
    if (embedded_) {
        // The project's lines are not result files: the viewer starts again from a blank first
        // row (the depth plane and its controls stay as they are).
        state_.sections.resize(1);
        state_.parameterIndex = 0;
        // Check boxes are removed from the bottom up before the grid shrinks to the header and one
        // blank row.
        for (int row = AdvStringGrid1->rowCount() - 1; row >= 1; --row)
            if (AdvStringGrid1->hasCheckBox(kCheckColumn, row)) AdvStringGrid1->removeCheckBox(kCheckColumn, row);
        AdvStringGrid1->setRowCount(2);
        AdvStringGrid1->setCell(1, 0, QStringLiteral("File Name"));
        AdvStringGrid1->setCell(0, 1, QStringLiteral("1"));
        for (int c = 1; c < kColumns; ++c) AdvStringGrid1->setCell(c, 1, QString());
        SetParameterChoice(false, {});
        // With only element 0 left, the extents, plane and colour scale are rebuilt before the
        // view and plan redraw.
        quor::ComputeSectionExtents(state_);
        BuildDepthPlane(state_);
        view_->FreeColorScale();
        view_->sectionsChanged();
        DrawLinesPlan();
    }
    for (QToolButton* b : {SpeedButton4, SpeedButton5, SpeedButton1, SpeedButton6}) {
        for (QAction* a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == b) a->setVisible(true);
        b->setVisible(true);
    }
    fileSeparator->setVisible(true);
    embedded_ = false;
}

void Tsect3dfrm::setCommandLineFile(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    // Only .prj and .q2d names, in any case, are taken. Anything else is dropped without a
    // message.
    if (ext != QLatin1String("prj") && ext != QLatin1String("q2d")) return;
    commandLineFile_ = fileName;
    // After the main window is up: the viewer is shown over it.
    QTimer::singleShot(0, this, [this] { OpenCommandLineFile(); });
}

void Tsect3dfrm::OpenCommandLineFile() {
    const QString fileName = commandLineFile_;
    // Cleared first so that a second queued call finds nothing to do.
    commandLineFile_.clear();
    if (fileName.isEmpty()) return;
    // File mode is set before loading, so a project starts from the blank first row.
    SetFileMode();
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("prj")) {
        if (!OpenViewerProject(state_, fileName.toStdString())) return;
        projectInUse_ = QFileInfo(fileName).absoluteFilePath();
    } else if (!LoadSectionIntoRow(1, fileName)) {
        return;
    }
    ShowModal();
}

// These forward the main window's requests to the state or the view, so callers outside need not
// reach `view_`.
void Tsect3dfrm::FreeCachedPicture() { view_->FreeColorScale(); }

void Tsect3dfrm::ComputeSectionExtents() { quor::ComputeSectionExtents(state_); }

void Tsect3dfrm::UpdateColorLimits() { view_->UpdateColorLimits(); }

void Tsect3dfrm::ApplyAxisScales() { view_->ApplyAxisScales(); }

void Tsect3dfrm::DrawLinesPlan() {
    // The plan is rebuilt from scratch. Every vertex of sections 1 and up becomes one point.
    Series1->clear();
    const int current = AdvStringGrid1->row();
    for (size_t n = 1; n < state_.sections.size(); ++n) {
        const arofcomplexM& v = state_.sections[n].vertices;
        for (size_t i = 0; i < v.size(); ++i) {
            // Example: sections 1 and 2 with 3 and 2 vertices give 5 points. Labels "1" and "2"
            // sit on points 0 and 3, and points 2 and 4 carry the none colour. With grid row 2
            // current, points 3 and 4 are red.
            ChartColor color = static_cast<int>(n) == current ? RgbColor(255, 0, 0) : RgbColor(0, 0, 0);
            if (i + 1 == v.size()) color = ChartColorNone;
            Series1->addXY(v[i].re, v[i].im, color, i == 0 ? QString::number(n) : QString());
        }
    }
    // A queued replot merges the redraws of several quick changes into one.
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void Tsect3dfrm::ShowModal() {
    // On a screen that composes windows through OpenGL the view joins its page before the window
    // appears. Joining a window already on screen makes Qt re-create its native window: under a
    // window manager (openbox) the new window lost its maximised and modal state and could keep
    // a black page.
    if (!isVisible() && !viewPlaced() && OpenGLCompositionOffered()) placeView();
    view_->sectionsChanged();
    // `execDialog` returns only when the dialog closes. The timer stop and unchecked Rotate button
    // that follow mean each showing starts with the view still.
    setWindowState(windowState() | Qt::WindowMaximized);
    modal().execDialog(this);
    Timer2->stop();
    SpeedButton11->setChecked(false);
}

// ---- grid ----

void Tsect3dfrm::ensureGridRows(int rows) {
    // Only grows the grid, never cuts it.
    if (AdvStringGrid1->rowCount() < rows) AdvStringGrid1->setRowCount(rows);
}

void Tsect3dfrm::setRowTexts(int row, const fdata& s, int extraDigits) {
    ensureGridRows(row + 1);
    AdvStringGrid1->setCell(0, row, QString::number(row));
    AdvStringGrid1->setCell(1, row, QString::fromStdString(FileNamePart(s.fileName)));
    // The end cells are cleared first, so a section with fewer than two vertices shows blank ends.
    for (int c = 0; c < 4; ++c) AdvStringGrid1->setCell(2 + c, row, QString());
    if (s.vertices.size() >= 2) {
        // The ends are the first and last vertices, with `re` as X and `im` as Y. `extraDigits`
        // goes to `FloatToShownText` for every coordinate.
        const double ends[4] = {s.vertices.front().re, s.vertices.front().im, s.vertices.back().re,
                                s.vertices.back().im};
        for (int c = 0; c < 4; ++c)
            AdvStringGrid1->setCell(2 + c, row, QString::fromStdString(FloatToShownText(extraDigits, true, ends[c])));
    }
    // Reusing a row's existing check box avoids adding a second one when a row is loaded again.
    if (AdvStringGrid1->hasCheckBox(kCheckColumn, row))
        AdvStringGrid1->setCheckBoxState(kCheckColumn, row, s.visible);
    else
        AdvStringGrid1->addCheckBox(kCheckColumn, row, s.visible);
}

bool Tsect3dfrm::CellValidate(int col, int row, const QString& text) {
    // Only the four coordinate columns are checked. Other columns pass unchanged.
    if (col < 2 || col > 5) return true;
    double value = 0;
    if (!TryParseNumber(text.trimmed().toStdString(), value)) return false;
    // Text that does not parse is rejected. Rows with no section behind them accept the number but
    // change nothing.
    if (row < 1 || static_cast<size_t>(row) >= state_.sections.size()) return true;
    fdata& s = state_.sections[static_cast<size_t>(row)];
    // A row without line ends gets both; the edited one takes the value.
    while (s.vertices.size() < 2) s.vertices.push_back(s.vertices.empty() ? complex{} : s.vertices.back());
    complex& end = col < 4 ? s.vertices.front() : s.vertices.back();
    (col % 2 == 0 ? end.re : end.im) = value;
    const size_t n = static_cast<size_t>(row);
    // After the section is rebuilt, its extents, axis scales, depth plane, 3D view and plan are
    // refreshed in turn.
    RebuildSection(state_, n);
    quor::ComputeSectionExtents(state_);
    view_->ApplyAxisScales();
    BuildDepthPlane(state_);
    view_->sectionsChanged();
    DrawLinesPlan();
    return true;
}

void Tsect3dfrm::AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button) {
    // A click on a data cell selects it and redraws the plan with that row highlighted.
    if (col > 0 && row >= 1) {
        AdvStringGrid1->setCurrentCell(std::max(col, 1), row);
        DrawLinesPlan();
    }
    // A right click on the number or name of a data row opens a result file into that row, in file
    // mode only.
    if (embedded_ || button != Qt::RightButton || col > 1 || row < 1) return;
    const FileChoice choice = modal().openFile(this, QStringLiteral("Open"), dialogFolder(), kResultFilter);
    if (!choice.accepted()) return;
    LoadSectionIntoRow(row, choice.fileName);
}

bool Tsect3dfrm::LoadSectionIntoRow(int row, const QString& fileName) {
    if (row < 1) return false;
    fdata read;
    bool twoBlocks = false;
    // A failed read reports message 80 when the file exists, or "File not found" when it does not.
    if (!ReadSectionFile(fileName.toStdString(), read, twoBlocks)) {
        const QString text = QFileInfo(fileName).isFile() ? QString::fromStdString(MessageText(80)) + QLatin1Char(' ')
                                                          : QStringLiteral("File not found ");
        modal().message(this, windowTitle(), text + QFileInfo(fileName).fileName());
        return false;
    }
    const size_t r = static_cast<size_t>(row);
    // Rejected when it does not fit the viewer. The state keeps what it had.
    if (!SectionFitsViewer(state_, read, r)) {
        modal().message(this, windowTitle(), QString::fromStdString(ViewerFullMessage(QFileInfo(fileName).fileName().toStdString())));
        return false;
    }
    // Rows past the end add default sections for any gap, so the grid row number stays the section
    // index.
    if (state_.sections.size() <= r) state_.sections.resize(r + 1);
    state_.sections[r] = std::move(read);
    // Remembered so that later file dialogs open in this file's folder.
    resultFileInUse_ = QFileInfo(fileName).absoluteFilePath();
    BuildSectionPoints(state_, r);
    RebuildSection(state_, r);
    // A file with a polarizability block offers both parameters.
    if (twoBlocks && ComboBox1->count() == 0) SetParameterChoice(true, {"Resistivity", "Polarizability"});
    setRowTexts(row, state_.sections[r], 1);
    quor::ComputeSectionExtents(state_);
    BuildDepthPlane(state_);
    view_->sectionsChanged();
    DrawLinesPlan();
    return true;
}

void Tsect3dfrm::AddRow() {
    // One empty section and one blank numbered grid row are added. The new row number is the old
    // row count.
    state_.sections.emplace_back();
    const int row = AdvStringGrid1->rowCount();
    AdvStringGrid1->setRowCount(row + 1);
    AdvStringGrid1->setCell(0, row, QString::number(row));
    for (int c = 1; c < kColumns; ++c) AdvStringGrid1->setCell(c, row, QString());
    repaint3D();
}

void Tsect3dfrm::DeleteRow() {
    const int r = AdvStringGrid1->row();
    // At least three sections (the plane and two lines) must exist, and row 1 can never be
    // deleted.
    if (state_.sections.size() < 3 || r <= 1) return;
    const size_t last = state_.sections.size() - 1;
    if (static_cast<size_t>(r) < last) {
        // For a row before the last section, the section is erased and grid columns 1 to 5 shift
        // up one row. Column 0 keeps its numbers.
        state_.sections.erase(state_.sections.begin() + r);
        // The rows below move up with their texts and check boxes; the numbers stay in order.
        const int rows = AdvStringGrid1->rowCount();
        for (int k = r; k + 1 < rows; ++k) {
            for (int c = 1; c < kCheckColumn; ++c) AdvStringGrid1->setCell(c, k, AdvStringGrid1->cell(c, k + 1));
            const bool below = AdvStringGrid1->hasCheckBox(kCheckColumn, k + 1);
            const bool checked = below && AdvStringGrid1->checkBoxState(kCheckColumn, k + 1);
            if (below && !AdvStringGrid1->hasCheckBox(kCheckColumn, k)) AdvStringGrid1->addCheckBox(kCheckColumn, k, checked);
            else if (below) AdvStringGrid1->setCheckBoxState(kCheckColumn, k, checked);
            else if (AdvStringGrid1->hasCheckBox(kCheckColumn, k)) AdvStringGrid1->removeCheckBox(kCheckColumn, k);
        }
        // The bottom row's check box has moved up, so it is removed and the grid loses its last
        // row.
        AdvStringGrid1->removeCheckBox(kCheckColumn, rows - 1);
        AdvStringGrid1->setRowCount(rows - 1);
    } else {
        // Otherwise the last section and the bottom grid row go, whichever row is selected.
        state_.sections.pop_back();
        AdvStringGrid1->removeCheckBox(kCheckColumn, AdvStringGrid1->rowCount() - 1);
        AdvStringGrid1->setRowCount(AdvStringGrid1->rowCount() - 1);
    }
    // The extents are recomputed for the sections that remain, before the view and plan redraw.
    quor::ComputeSectionExtents(state_);
    view_->sectionsChanged();
    DrawLinesPlan();
}

// ---- toolbar ----

void Tsect3dfrm::OpenData() {
    const FileChoice choice = modal().openFile(this, QStringLiteral("Open"), dialogFolder(), kProjectFilter);
    if (!choice.accepted()) return;
    // `projectInUse_` changes only when the project opens. A failed open leaves both the state's
    // use and the remembered folder as they were.
    if (OpenViewerProject(state_, choice.fileName.toStdString()))
        projectInUse_ = QFileInfo(choice.fileName).absoluteFilePath();
}

QString Tsect3dfrm::dialogFolder() const {
    // The viewer project in use, else the result file loaded last, else the project's data.
    for (const QString& file : {projectInUse_, resultFileInUse_, QString::fromStdString(project.profile.fileName)}) {
        if (file.isEmpty()) continue;
        const QFileInfo info(file);
        if (info.absoluteDir().exists()) return info.absolutePath();
    }
    return QString();
}

void Tsect3dfrm::onProjectOpened(const std::vector<SectionGridRow>& rows) {
    // Rows 2 onward are the project's; row 1 keeps what it showed.
    AdvStringGrid1->setRowCount(2);
    for (const SectionGridRow& r : rows) {
        ensureGridRows(r.number + 1);
        AdvStringGrid1->setCell(0, r.number, QString::number(r.number));
        AdvStringGrid1->setCell(1, r.number, QString::fromStdString(r.name));
        for (int c = 0; c < 4; ++c)
            AdvStringGrid1->setCell(2 + c, r.number, QString::fromStdString(r.ends[static_cast<size_t>(c)]));
        AdvStringGrid1->addCheckBox(kCheckColumn, r.number, r.checked);
    }
    // A result file with a polarizability block offers both parameters.
    const bool secondBlock =
        std::any_of(rows.begin(), rows.end(), [](const SectionGridRow& r) { return r.secondBlock; });
    if (secondBlock && ComboBox1->count() == 0) SetParameterChoice(true, {"Resistivity", "Polarizability"});
    // After a project opens, the first parameter is selected whether or not the chooser was just
    // created.
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
    // The view's controls take the opened state's settings before the palette and pictures are
    // redrawn.
    view_->viewFromState();
    view_->UpdatePaletteStrip();
    view_->sectionsChanged();
    DrawLinesPlan();
}

bool Tsect3dfrm::savePicture(const QString& fileName) {
    // The picture is taken from the chart's OpenGL framebuffer. A null frame, for instance when
    // nothing was rendered, is reported as failure.
    const QImage frame = chart3()->grabFramebuffer();
    if (frame.isNull()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoded as BMP in memory first, so the file is written in one step and only when encoding
    // succeeded.
    buffer.open(QIODevice::WriteOnly);
    return frame.save(&buffer, "BMP") && SaveBytesAtomically(fileName, bytes);
}

void Tsect3dfrm::SaveData() {
    // Filter 1, the project, is preselected and `projectInUse_` is offered as the name.
    const FileChoice choice = modal().saveFile(this, QStringLiteral("Save"), dialogFolder(), kSaveFilter, 1, projectInUse_);
    if (!choice.accepted()) return;
    bool ok = true;
    QString written;
    switch (choice.filterIndex) {
    case 2:
        // The chosen type forces its suffix, whatever the typed name ended with.
        written = WithSuffix(choice.fileName, QStringLiteral(".bmp"));
        ok = savePicture(written);
        break;
    case 3:
        written = WithSuffix(choice.fileName, QStringLiteral(".dat"));
        ok = WritePlanePointTable(state_, written.toStdString());
        break;
    default:
        written = WithSuffix(choice.fileName, QStringLiteral(".prj"));
        // The view's current settings are copied into the state first, so the project file stores
        // them.
        view_->viewToState();
        ok = SaveViewerProject(state_, written.toStdString());
        // Only a project save changes the remembered project.
        if (ok) projectInUse_ = QFileInfo(written).absoluteFilePath();
        break;
    }
    if (!ok) modal().message(this, windowTitle(), QStringLiteral("Cannot write ") + written);
}

void Tsect3dfrm::ParameterChange(int index) {
    // Indexes outside the chooser are ignored.
    if (index < 0 || index >= ComboBox1->count()) return;
    state_.parameterIndex = index;
    // Every loaded section is rebuilt for the new parameter.
    for (size_t n = 1; n < state_.sections.size(); ++n) RebuildSection(state_, n);
    // Automatic limits once for the new parameter; the check box keeps its state.
    const bool automatic = view_->MSuseext->isChecked();
    // Automatic limits are forced on while the extents and colour limits are recomputed, so the
    // colours fit the new parameter. The box then gets back the state it had.
    view_->MSuseext->setChecked(true);
    quor::ComputeSectionExtents(state_);
    view_->UpdateColorLimits();
    view_->MSuseext->setChecked(automatic);
    DrawLinesPlan();
    view_->ApplyAxisScales();
    BuildDepthPlane(state_);
    view_->sectionsChanged();
}

void Tsect3dfrm::SpeedButton9Click() {
    // Element 0's visibility follows the Plane button. The level text and topography flag are read
    // with it, so the plane is built from what is shown even if the level edit was never
    // committed.
    state_.sections[0].visible = SpeedButton9->isChecked();
    state_.planeLevelText = Edit1->text().toStdString();
    state_.planeFromTopo = CheckBox1->isChecked();
    BuildDepthPlane(state_);
    view_->sectionsChanged();
}

void Tsect3dfrm::SpinButton1Click(bool up) {
    double level = 0;
    // Unparsable text leaves everything unchanged.
    if (!TryParseNumber(Edit1->text().trimmed().toStdString(), level)) return;
    // Up divides by 1.2 and down multiplies by it. Example: 120 goes up to 100 or down to 144. A
    // level of 0 stays 0.
    level = up ? level / 1.2 : level * 1.2;
    // Rewritten with no extra digits. The stored text is the reformatted one, not the raw value.
    Edit1->setText(QString::fromStdString(FloatToShownText(0, true, level)));
    state_.planeLevelText = Edit1->text().toStdString();
    BuildDepthPlane(state_);
    view_->sectionsChanged();
}

void Tsect3dfrm::Edit1Change() {
    double level = 0;
    // Text that does not parse is not stored, so the plane keeps its last valid level.
    if (!TryParseNumber(Edit1->text().trimmed().toStdString(), level)) return;
    state_.planeLevelText = Edit1->text().toStdString();
    BuildDepthPlane(state_);
    view_->sectionsChanged();
}

void Tsect3dfrm::CheckBox1Click() {
    // The flag is stored at once, but the plane is rebuilt only when the level text parses.
    state_.planeFromTopo = CheckBox1->isChecked();
    double level = 0;
    if (!TryParseNumber(Edit1->text().trimmed().toStdString(), level)) return;
    BuildDepthPlane(state_);
    view_->sectionsChanged();
}

void Tsect3dfrm::ApplyClick() {
    state_.maximalDepthText = Edit3->text().toStdString();
    state_.withoutTopography = CheckBox2->isChecked();
    // The maximal depth and topography option apply to every section, so all are rebuilt before
    // the extents and plane.
    for (size_t n = 1; n < state_.sections.size(); ++n) RebuildSection(state_, n);
    quor::ComputeSectionExtents(state_);
    BuildDepthPlane(state_);
    view_->sectionsChanged();
}

void Tsect3dfrm::SpeedButton3Click() {
    // The chart layer's axis editor works on an axis of ours that mirrors the z axis; a range
    // the user fixes there stays until the editor is left on "Automatic" again.
    Chart holder;
    holder.hide();
    ChartAxis* z = holder.leftAxis();
    z->setTitle(QStringLiteral("z"));
    // Inverted and labelled with factor -1, so heights read upward while the axis holds the
    // chart's depth range.
    z->axisLook().inverted = true;
    z->axisLook().automatic = !view_->fixedZ.has_value();
    z->axisLook().minimum = chart3()->axes.left.min;
    z->axisLook().maximum = chart3()->axes.left.max;
    z->displayFactor = -1;  // labelled in heights
    z->applyLook();
    AxisEditor editor(z, this);
    if (modal().execDialog(&editor) != QDialog::Accepted) return;
    // Cancelling keeps the previous range. An accepted manual range is kept only when minimum <
    // maximum, and anything else returns to automatic.
    if (!z->automatic() && z->minimum() < z->maximum())
        view_->fixedZ = AxisRange{z->minimum(), z->maximum()};
    else
        view_->fixedZ.reset();
    view_->ApplyAxisScales();
}

void Tsect3dfrm::SpeedButton11Click() {
    // Starts or stops the rotation, and the button's checked state follows the timer rather than
    // the click.
    if (Timer2->isActive()) Timer2->stop();
    else Timer2->start();
    SpeedButton11->setChecked(Timer2->isActive());
}

void Tsect3dfrm::Timer2Timer() {
    int& rotation = chart3()->view.rotation;
    // The angle is first brought into range by `ViewRotationInRange`, then 4 degrees are added.
    // Reaching 360 wraps to 0: 356 becomes 0.
    const int next = ViewRotationInRange(rotation) + 4;
    rotation = next >= 360 ? 0 : next;
    repaint3D();
}

// ---- 3D view mouse ----

void Tsect3dfrm::repaint3D() { chart3()->update(); }

void Tsect3dfrm::Chart3MouseDown(Qt::MouseButton button, const QPoint& pos) {
    // Only the left button starts a turn. The colour bar hit test is done for every button, but
    // only a right drag moves the bar.
    rotating_ = button == Qt::LeftButton;
    rotateFrom_ = pos;
    const auto& r = state_.colorBarRect;
    // The bounds are strict, so a press on the rectangle's edge is outside the bar.
    draggingColorBar_ = r[0] < pos.x() && pos.x() < r[1] && r[2] < pos.y() && pos.y() < r[3];
    if (button == Qt::RightButton) lastMouse_ = pos;
}

void Tsect3dfrm::Chart3MouseMove(Qt::MouseButtons buttons, const QPoint& pos) {
    // The chart takes focus on any move it receives, so later key and wheel input goes to it.
    if (!chart3()->hasFocus()) chart3()->setFocus(Qt::MouseFocusReason);
    if (buttons & Qt::RightButton) {
        const int dx = pos.x() - lastMouse_.x();
        const int dy = pos.y() - lastMouse_.y();
        if (draggingColorBar_) {
            // The bar keeps its size; a move along one axis only leaves it in place.
            if (dx != 0 && dy != 0) {
                auto& r = state_.colorBarRect;
                r = {r[0] + dx, r[1] + dx, r[2] + dy, r[3] + dy};
            }
        } else {
            // A right drag away from the bar pans the picture by the mouse's movement in pixels.
            chart3()->view.horizOffset += dx;
            chart3()->view.vertOffset += dy;
            repaint3D();
        }
        // The anchor follows the mouse, so each move adds only the step since the last one.
        lastMouse_ = pos;
    } else if ((buttons & Qt::LeftButton) && rotating_) {
        // Turning: across the view about the vertical axis, up and down the elevation.
        View3DState& v = chart3()->view;
        // Example: rotation 350 with a 20 pixel move right gives 370, and 370 % 360 is 10. From 5
        // with a 360 pixel move left, -355 % 360 is -355, plus 360 gives 5, then % 360 gives 5.
        // 64-bit sums avoid int overflow on huge moves.
        const int64_t turned = int64_t{v.rotation} + pos.x() - rotateFrom_.x();
        v.rotation = static_cast<int>((turned % 360 + 360) % 360);
        // Moving up raises the elevation, and it is clamped to the allowed range.
        v.elevation = static_cast<int>(std::clamp<int64_t>(int64_t{v.elevation} - (pos.y() - rotateFrom_.y()),
                                                           kMinViewElevation, kMaxViewElevation));
        rotateFrom_ = pos;
        repaint3D();
    }
}

void Tsect3dfrm::Chart3MouseUp() {
    // The bar is not repainted while it is dragged, so one repaint on release shows where it
    // ended.
    if (draggingColorBar_) repaint3D();
    draggingColorBar_ = false;
    rotating_ = false;
}

void Tsect3dfrm::Chart3Wheel(int notches) {
    int& zoom = chart3()->view.zoom;
    // Each notch changes the zoom by 2 units, clamped to the allowed range in 64 bits.
    zoom = static_cast<int>(std::clamp<int64_t>(int64_t{zoom} + 2 * int64_t{notches}, kMinViewZoom, kMaxViewZoom));
    repaint3D();
}

bool Tsect3dfrm::eventFilter(QObject* watched, QEvent* event) {
    // Every press, move, release and wheel event on the 3D chart is consumed here. Other events
    // and other objects go on to `QDialog`.
    if (watched == chart3()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            Chart3MouseDown(e->button(), e->position().toPoint());
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            Chart3MouseMove(e->buttons(), e->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease:
            Chart3MouseUp();
            return true;
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            // One notch is 120 units. Example: 240 gives 2 steps, zooming in by 4. Deltas under
            // one notch, as from touchpads, give 0 and are dropped but still accepted.
            const int steps = e->angleDelta().y() / 120;
            if (steps != 0) Chart3Wheel(steps);
            e->accept();
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsect3dfrm::keyPressEvent(QKeyEvent* event) {
    // The viewer is a window to work in, not a question: Enter applies the edit it was typed in
    // (the edit has done so when the key comes here) and presses no button of the window, and
    // Escape does not close it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting the key stops it from reaching `QDialog`, which would otherwise press the
        // default button or close the window.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

}  // namespace quor
