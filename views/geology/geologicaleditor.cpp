/*
 * Builds and drives the geological editor window: a main window with File and Options menus, a
 * toolbar of exclusive edit-mode buttons, two status panels and a TPolygonChart. The chart's point
 * series Series1 holds two corner points, and ImageTool places the background picture by them. A
 * mode button sets the chart's editMode. While Shift, Alt or Control is held, the chart switches
 * to the move, add or delete mode of whichever line or node lies nearer the mouse, and the mode
 * saved on the press comes back on the release. A model comes from a ".sec" file (LoadSectionFile)
 * or from the model section view (InitFromModelSection); both show the chart, enable the toolbar,
 * update the pixel scales and rebuild shapes and line series.
 */
#include "views/geology/geologicaleditor.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/files/secfile.h"
#include "core/files/textfile.h"
#include "core/geology/polygongeometry.h"
#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"
#include "core/project/project.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/charttools.h"
#include "ui/chart/picturesettings.h"
#include "ui/chart/printpreview.h"
#include "ui/modal.h"
#include "ui/palette/gradpalette.h"
#include "ui/viewkit/viewinterfaces.h"
#include "views/geology/polygonchart.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

// One toolbar button: its object name, its tooltip and the editMode value the chart gets when it
// is clicked.
struct ModeButtonSpec {
    const char* name;
    const char* hint;
    int mode;
};

// The mode buttons in their order on the toolbar.
const ModeButtonSpec modeButtonSpecs[] = {
    {"SpeedButton1", "Add polygon", 0},
    {"SpeedButton9", "Delete sub-polygon", 8},
    {"SpeedButton2", "Add sub-polygon to other", 1},
    {"SpeedButton10", "Uncouple sub-polygon from polygon", 9},
    {"SpeedButton3", "Divide polygon", 2},
    {"SpeedButton12", "Move sub-polygon", 11},
    {"SpeedButton11", "Move polygon", 10},
    {"SpeedButton8", "Add node", 7},
    {"SpeedButton5", "Delete node", 4},
    {"SpeedButton4", "Uncouple nodes", 6},
    {"SpeedButton7", "Couple nodes", 3},
    {"SpeedButton6", "Move node", 5},
    {"SpeedButton14", "Add line", 1001},
    {"SpeedButton16", "Move node", 1003},
    {"SpeedButton15", "Delete node", 1002},
    {"SpeedButton17", "Add node", 1004},
    {"SpeedButton18", "Delete line", 1005},
    {"SpeedButton20", "Create polygon from two lines", 1006},
    {"SpeedButton22", "Create polygon from two lines", 1007},
    {"SpeedButton23", "Move line", 1008},
};

// Short button faces (the buttons have no pictures of their own).
QString buttonFace(int mode) {
    // Button faces by mode; a mode with no face gets an empty text.
    switch (mode) {
        case 0: return QStringLiteral("P+");
        case 8: return QStringLiteral("S-");
        case 1: return QStringLiteral("S+");
        case 9: return QStringLiteral("S|");
        case 2: return QStringLiteral("P/");
        case 11: return QStringLiteral("S~");
        case 10: return QStringLiteral("P~");
        case 7: return QStringLiteral("N+");
        case 4: return QStringLiteral("N-");
        case 6: return QStringLiteral("N|");
        case 3: return QStringLiteral("N=");
        case 5: return QStringLiteral("N~");
        case 1001: return QStringLiteral("L+");
        case 1003: return QStringLiteral("LN~");
        case 1002: return QStringLiteral("LN-");
        case 1004: return QStringLiteral("LN+");
        case 1005: return QStringLiteral("L-");
        case 1006: return QStringLiteral("LL1");
        case 1007: return QStringLiteral("LL2");
        case 1008: return QStringLiteral("L~");
    }
    return QString();
}

// The status bar hint for a mode. Modes 1006 to 1008 have no entry and clear the panel; mode 12
// has a hint but no button.
QString modeText(int mode) {
    switch (mode) {
        case 0: return QStringLiteral("\"Add polygon\" mode. Use left-click for adding point to polygon, right-click to close polygon");
        case 1: return QStringLiteral("\"Add sub-polygon to other\" mode. Use left-click for adding point to polygon, right-click to close polygon");
        case 2: return QStringLiteral("\"Divide polygon\" mode. Use left-click to select polygons border, right-click to divide polygon");
        case 3: return QStringLiteral("\"Couple nodes\" mode. Use left-click to choose first node, right-click to choose second node");
        case 4: return QStringLiteral("\"Delete node\" mode. Use right-click to remove node of polygon");
        case 5: return QStringLiteral("\"Move node\" mode. Use left-click dragging for nodes moving, right-click for new position placing");
        case 6: return QStringLiteral("\"Uncouple nodes\" mode. Use right-click to uncouple connected nodes of polygon");
        case 7: return QStringLiteral("\"Add node\" mode. Use right-click to add new node to polygon");
        case 8: return QStringLiteral("\"Delete sub-polygon\" mode. Use right-click to remove polygon");
        case 9: return QStringLiteral("\"Uncouple sub-polygon from polygon\" mode. Use right-click to uncouple polygon");
        case 10: return QStringLiteral("\"Move polygon\" mode. Use left-click dragging for polygons moving, right-click for new position placing");
        case 11: return QStringLiteral("\"Move sub-polygon\" mode. Use left-click dragging for polygons moving, right-click for new position placing");
        case 12: return QStringLiteral("\"Fix node\" mode. Use right-click to fix node");
        case 1001: return QStringLiteral("\"Add line\" mode. Use left-click for adding point to line, right-click to end");
        case 1002: return QStringLiteral("\"Delete line node\" mode. Use right-click to remove node of line");
        case 1003: return QStringLiteral("\"Move line node\" mode. Use left-click dragging for nodes moving, right-click for new position placing");
        case 1004: return QStringLiteral("\"Add line node\" mode. Use right-click to add new node to line");
        case 1005: return QStringLiteral("\"Delete line\" mode. Use right-click to remove line");
    }
    return QString();
}

QString numberText(double v) { return QString::fromStdString(FloatToTextDigits(1, true, v)); }

// The largest side a drawing is rendered with for the screen.
constexpr int DrawingSide = 2000;

// Rasterises an SVG drawing; an invalid drawing gives a null image, which LoadPicture takes as
// failure. scale() fits the default size into 2000 x 2000 both up and down, e.g. 500 x 250 becomes
// 2000 x 1000. An empty default size takes the full square. expandedTo keeps both sides at least
// 1: 4000 x 1 scales to 2000 x 0 and becomes 2000 x 1.
QImage renderDrawing(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) size = QSize(DrawingSide, DrawingSide);
    size.scale(DrawingSide, DrawingSide, Qt::KeepAspectRatio);
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // White under the drawing, so transparent parts show white.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QString withExtension(const QString& fileName, const char* ext) {
    return QString::fromStdString(ChangeFileExt(fileName.toStdString(), ext));
}

}  // namespace

// ---- "Model setup" ----

Tboxsetup111::Tboxsetup111(QWidget* parent) : QDialog(parent, Qt::Tool) {
    // A tool window whose only button, "Apply", accepts; ApplyModelSetup reads the edits whatever
    // the dialog returns.
    setObjectName(QStringLiteral("boxsetup111"));
    setWindowTitle(QStringLiteral("Model setup"));
    auto* form = new QFormLayout(this);
    auto edit = [this, form](const char* name, const char* label, const char* hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QString::fromLatin1(hint));
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    Edit1 = edit("Edit1", "  Left, m", "Left border of modelling area.");
    Edit2 = edit("Edit2", " Right, m", "Right border of modelling area.");
    Edit3 = edit("Edit3", " Bottom, m", "Bottom depths of last layer.");
    Button1 = new QPushButton(QStringLiteral("Apply"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    form->addRow(Button1);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- the window ----

Teditboundfrm::Teditboundfrm(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    // Stays above other windows; the pane and chart are built before the mouse callback is set,
    // since PolygonChart1 exists only after buildControls().
    setObjectName(QStringLiteral("editboundfrm"));
    setWindowTitle(QStringLiteral("Geological editor"));
    resize(870, 407);
    buildControls();
    // Every mouse move over the model refreshes the coordinates in the first status panel.
    PolygonChart1->onMouseMoveModel = [this](QObject*) { ShowMouseCoordinates(); };
}

Teditboundfrm::~Teditboundfrm() = default;

void Teditboundfrm::showEvent(QShowEvent* event) {
    // The first showing puts the window in the middle of its screen; later ones keep the place
    // the user gave it.
    if (!placed_ && !event->spontaneous() && !isMaximized() && !isFullScreen()) {
        placed_ = true;
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) {
            const QRect area = s->availableGeometry();
            const QSize outer = frameGeometry().size();
            // frameGeometry includes the window frame. std::max keeps the top-left corner on the
            // screen when the window is larger than the area: with an area 1920 wide and a window
            // 870 wide, the window moves 525 pixels right of the area's left edge.
            move(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
                 std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
        }
    }
    QMainWindow::showEvent(event);
}

void Teditboundfrm::buildControls() {
    // ---- menus ----
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    // Connects only when a slot is given; "Exit" passes none and is connected by hand to close().
    auto item = [this](QMenu* menu, const char* name, const char* caption, void (Teditboundfrm::*slot)()) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (slot) connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Opensection1 = item(file, "Opensection1", "Open section", &Teditboundfrm::OpenSectionClick);
    Savesection1 = item(file, "Savesection1", "Save section", &Teditboundfrm::SaveSectionClick);
    Removepicture1 = item(file, "Removepicture1", "Remove picture", &Teditboundfrm::RemovePictureClick);
    Printpreview1 = item(file, "Printpreview1", "Print preview", &Teditboundfrm::PrintPreviewClick);
    file->addSeparator();
    // "Exit" closes the editor's window; the editor and its model stay for the next showing.
    Exit1 = item(file, "Exit1", "Exit", nullptr);
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("Options1"));
    Automaticscaling1 = item(options, "Automaticscaling1", "Automatic scaling", &Teditboundfrm::AutomaticScalingClick);
    Automaticscaling1->setCheckable(true);
    // Starts ticked, matching the chart's SetAutomaticScaling(true) below.
    Automaticscaling1->setChecked(true);
    Modelsetup1 = item(options, "Modelsetup1", "Model setup", &Teditboundfrm::ModelSetupClick);
    Deleteallpoly1 = item(options, "Deleteallpoly1", "Delete all poly", &Teditboundfrm::DeleteAllPolyClick);
    options->addSeparator();
    Outputsettings1 = item(options, "Outputsettings1", "Output settings", &Teditboundfrm::OutputSettingsClick);

    // ---- toolbar ----
    ToolBar1 = addToolBar(QStringLiteral("Tools"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    // Disabled until a model is loaded; LoadSectionFile and InitFromModelSection enable it.
    ToolBar1->setEnabled(false);
    modeButtons = new QButtonGroup(this);
    // Only one mode button can be checked; ChooseModeButton turns this off for a moment to uncheck
    // all of them.
    modeButtons->setExclusive(true);
    for (const ModeButtonSpec& spec : modeButtonSpecs) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setToolTip(QString::fromLatin1(spec.hint));
        b->setText(buttonFace(spec.mode));
        b->setCheckable(true);
        // Clicking a mode button leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(b);
        modeButtons->addButton(b);
        // Pairs each button with its mode for modeButton() and buttonMode().
        modeButtonList_.emplace_back(b, spec.mode);
        connect(b, &QToolButton::clicked, this, [this, b] { ModeButtonClick(b); });
    }
    // The line-look and undo buttons stay out of the mode group and are not checkable.
    SpeedButton19 = new QToolButton(ToolBar1);
    SpeedButton19->setObjectName(QStringLiteral("SpeedButton19"));
    SpeedButton19->setText(QStringLiteral("LS"));
    SpeedButton19->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(SpeedButton19);
    connect(SpeedButton19, &QToolButton::clicked, this, &Teditboundfrm::LineLookClick);
    SpeedButton13 = new QToolButton(ToolBar1);
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    SpeedButton13->setToolTip(QStringLiteral("UnDo"));
    SpeedButton13->setText(QStringLiteral("UnDo"));
    SpeedButton13->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(SpeedButton13);
    connect(SpeedButton13, &QToolButton::clicked, this, &Teditboundfrm::UndoClick);

    // ---- status bar ----
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(100);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);

    // ---- the chart in its pane ----
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("Panel1"));
    setCentralWidget(pane);
    PolygonChart1 = new TPolygonChart(pane);
    PolygonChart1->setObjectName(QStringLiteral("PolygonChart1"));
    PolygonChart1->title()->lines = {QStringLiteral("TPolygonChart")};
    PolygonChart1->setMouseTracking(true);
    // The window sees the chart's key events first (see eventFilter).
    PolygonChart1->installEventFilter(this);
    // Hidden until a section is shown; chartShown() tests this, and most commands do nothing until
    // then.
    PolygonChart1->hide();
    // Holds only the two corner points of the picture; with ignoreMouse set, editing clicks do not
    // pick it.
    Series1 = PolygonChart1->addSeries(ChartSeriesType::Point);
    Series1->setObjectName(QStringLiteral("Series1"));
    {
        SeriesLook& l = Series1->seriesLook();
        l.pointer.visible = true;
        l.pointer.style = psCircle;
        l.pointer.horizSize = 5;
        l.pointer.vertSize = 5;
        l.marks.visible = false;
    }
    Series1->showInLegend = false;
    Series1->noEditor = true;
    Series1->ignoreMouse = true;
    ChartTool1 = new ImageTool;
    ChartTool1->series = Series1;
    // The depth axis points down: the picture's top row belongs to the smaller depth.
    ChartTool1->flipVertical = true;
    PolygonChart1->addTool(ChartTool1);
    PolygonChart1->SetAutomaticScaling(true);

    // A single shot with no delay: the command-line file opens once the event loop runs, after the
    // window has been built.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &Teditboundfrm::TimerTick);
}

// Linear searches over the button list; an unknown mode gives nullptr and an unknown button -1.
QToolButton* Teditboundfrm::modeButton(int mode) const {
    for (const auto& [b, m] : modeButtonList_)
        if (m == mode) return b;
    return nullptr;
}

int Teditboundfrm::buttonMode(const QToolButton* button) const {
    for (const auto& [b, m] : modeButtonList_)
        if (b == button) return m;
    return -1;
}

bool Teditboundfrm::chartShown() const { return PolygonChart1 && !PolygonChart1->isHidden(); }

// ---- modes ----

void Teditboundfrm::ShowModeHint(int mode) { StatusPanel1->setText(modeText(mode)); }

// A button that is not a mode button, or none, unchecks every button. The hint follows the chart's
// editMode, not the button.
void Teditboundfrm::ChooseModeButton(QToolButton* button) {
    if (button && buttonMode(button) >= 0) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = modeButtons->checkedButton()) {
        modeButtons->setExclusive(false);
        checked->setChecked(false);
        modeButtons->setExclusive(true);
    }
    ShowModeHint(PolygonChart1->editMode);
}

void Teditboundfrm::ModeButtonClick(QToolButton* button) {
    const int mode = buttonMode(button);
    if (mode < 0) return;
    // editMode is set before ChooseModeButton so that the hint shows the new mode; SetEditMode
    // then applies it.
    PolygonChart1->editMode = mode;
    ChooseModeButton(button);
    PolygonChart1->SetEditMode();
}

void Teditboundfrm::ShowMouseCoordinates() {
    const ChartAxis* b = PolygonChart1->bottomAxis();
    const ChartAxis* l = PolygonChart1->leftAxis();
    // Model coordinates in display units, (value + offset) * factor: mouseZ 100 with offset 0 and
    // factor -1 shows -100.
    const double x = (PolygonChart1->mouseX + b->displayOffset) * b->displayFactor;
    const double z = (PolygonChart1->mouseZ + l->displayOffset) * l->displayFactor;
    StatusPanel0->setText(numberText(x) + ' ' + numberText(z));
}

void Teditboundfrm::UndoClick() {
    // During an operation, "UnDo" ends it; otherwise it restores the last undo state.
    if (PolygonChart1->busy) PolygonChart1->EndOperation();
    else PolygonChart1->RestoreUndoState();
}

// The last line's look becomes the default for new lines: from its series' look when it has a
// series, else from its stored style text. No lines, no change.
void Teditboundfrm::LineLookClick() {
    const PolygonModel& m = PolygonChart1->model();
    if (m.lines.empty()) return;
    const line& last = m.lines.back();
    if (auto* s = static_cast<ChartSeries*>(last.series.get())) DefaultLineStyle = SeriesLookToText(*s);
    else DefaultLineStyle = last.style;
}

// ---- modifier keys ----

void Teditboundfrm::chooseNearerTarget(int lineMode, int nodeMode) {
    TPolygonChart& c = *PolygonChart1;
    // The mode in force before the key is kept, and handleKeyUp puts it back.
    savedMode = c.editMode;
    const PolygonModel& m = c.model();
    const complex p{c.mouseX, c.mouseZ};
    int lineIndex = -1, vertex = -1;
    double lineDistance = 0, linePixels = 0;
    NearestLinePoint(p, m.lines, c.pixelsPerUnitX, c.pixelsPerUnitY, lineIndex, vertex, lineDistance, linePixels);
    // Without nodes the node distance stays infinite, so the line mode is chosen.
    double nodePixels = std::numeric_limits<double>::infinity();
    if (!m.nodes.empty()) {
        double nodeDistance = 0;
        NearestNode(p, m.nodes, c.pixelsPerUnitX, c.pixelsPerUnitY, nodeDistance, nodePixels);
    }
    // A tie goes to the line.
    c.editMode = nodePixels >= linePixels ? lineMode : nodeMode;
    c.SetEditMode();
}

bool Teditboundfrm::handleKeyDown(int key) {
    TPolygonChart& c = *PolygonChart1;
    // Shift picks the move modes (1003 line, 5 node), Alt the add modes (1004, 7) and Control the
    // delete modes (1002, 4). When one of the pair is already in force, nothing switches, but the
    // key is still reported as taken.
    switch (key) {
        case Qt::Key_Shift:
            if (c.editMode != 5 && c.editMode != 1003) chooseNearerTarget(1003, 5);
            return true;
        case Qt::Key_Alt:
            if (c.editMode != 1004 && c.editMode != 7) chooseNearerTarget(1004, 7);
            return true;
        case Qt::Key_Control:
            if (c.editMode != 1002 && c.editMode != 4) chooseNearerTarget(1002, 4);
            return true;
        case Qt::Key_Escape:
            // The operation is abandoned; nodes already moved stay where they are.
            c.busy = false;
            c.editor().state().markPoints.clear();
            c.editor().state().rubberPoints.clear();
            c.editor().state().entryPoints.clear();
            // The markers are redrawn from the cleared lists, then one queued replot follows.
            static_cast<PolygonEditView&>(c).MarkersChanged();
            c.replot(QCustomPlot::rpQueuedReplot);
            return true;
    }
    return false;
}

bool Teditboundfrm::handleKeyUp(int key) {
    // Any of the three modifier keys restores savedMode on release.
    if (key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Control) return false;
    PolygonChart1->editMode = savedMode;
    PolygonChart1->SetEditMode();
    return true;
}

void Teditboundfrm::keyPressEvent(QKeyEvent* event) {
    // Auto-repeats go to the base class, so only the first press and the release change the mode.
    if (!event->isAutoRepeat() && handleKeyDown(event->key())) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Teditboundfrm::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && handleKeyUp(event->key())) {
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

bool Teditboundfrm::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: the window sees the chart's keys first.
    if (watched == PolygonChart1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->isAutoRepeat()) return false;
        const bool taken = event->type() == QEvent::KeyPress ? handleKeyDown(k->key()) : handleKeyUp(k->key());
        if (taken) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- the picture ----

bool Teditboundfrm::LoadPicture(const QString& fileName) {
    // An ".svg" name is drawn to an image for the screen, and its bytes are kept in vectorPicture
    // so that SaveFile writes the drawing back. Other pictures go through Qt's image readers and
    // clear vectorPicture, so a save writes a bitmap. On failure the current picture stays.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (QFileInfo(fileName).suffix().toLower() == QLatin1String("svg")) {
        QImage image = renderDrawing(bytes);
        if (image.isNull()) return false;
        ChartTool1->picture = image;
        vectorPicture = bytes;
        return true;
    }
    QImage image;
    if (!image.loadFromData(bytes)) return false;
    ChartTool1->picture = image;
    vectorPicture.clear();
    return true;
}

// The chart is shown with the ticked scaling mode, and Series1 ends with exactly the two corner
// points.
void Teditboundfrm::showChartWithPicture(double ax, double az, double bx, double bz) {
    TPolygonChart& c = *PolygonChart1;
    c.show();
    c.SetAutomaticScaling(Automaticscaling1->isChecked());
    ChartTool1->series = Series1;
    Series1->clear();
    Series1->addXY(ax, az);
    Series1->addXY(bx, bz);
    c.replot(QCustomPlot::rpQueuedReplot);
}

// ---- section files ----

bool Teditboundfrm::LoadSectionFile(const QString& fileName) {
    // Nothing in the window changes before the file and its model block have been read.
    SecPlacement placement;
    // The picture where the file names it, else beside the ".sec"; then exactly four numbers.
    if (!ReadSecFile(fileName.toStdString(), placement)) return false;
    TPolygonChart& c = *PolygonChart1;
    PolygonModel& m = c.model();
    const PolygonLoadResult loaded = m.LoadPolygonModel(fileName.toStdString());
    // A damaged block was reported; the model shown stays, so that nothing is lost.
    if (loaded == PolygonLoadResult::Failed) return false;
    pictureFile = QString::fromStdString(placement.picture);
    // The rectangle in the chart's depths (a file of an earlier model section holds heights).
    x1 = placement.x1;
    x2 = placement.x2;
    SecPlacementDepths(placement, c.leftAxis()->displayOffset, c.leftAxis()->displayFactor, z1, z2);
    // A loaded model brings its own box; any other result that is not a failure starts a new model
    // over the placement rectangle.
    if (loaded == PolygonLoadResult::Loaded) {
        c.SetBox(true, m.boxX1, m.boxX2, m.boxZ1, m.boxZ2);
    } else {
        c.NewModel({}, false, x1, x2, z1, z2);
    }
    // Whatever was under way belonged to the model replaced.
    c.EndOperation();
    showChartWithPicture(x1, z1, x2, z2);
    // The previous picture goes first, so a picture that fails to load leaves the chart without
    // one; the section still counts as loaded.
    vectorPicture.clear();
    ChartTool1->picture = QImage();
    LoadPicture(pictureFile);
    ToolBar1->setEnabled(true);
    // The pixel scales are taken after the chart is shown, then shapes and line series are rebuilt
    // from the model.
    c.UpdatePixelScales();
    c.RebuildShapes();
    c.RebuildLineSeries();
    return true;
}

void Teditboundfrm::OpenSection(const QString& fileName) {
    LoadSectionFile(fileName);
    // The window title names the whole path, the chart heading only the file name.
    setWindowTitle(QStringLiteral("Section editor ") + fileName);
    PolygonChart1->title()->lines = {QFileInfo(fileName).fileName()};
    PolygonChart1->replot(QCustomPlot::rpQueuedReplot);
}

bool Teditboundfrm::SaveFile(const QString& chosen) {
    // The name always ends in ".sec".
    const QString fileName = withExtension(chosen, ".sec");
    // The picture beside the section file: a drawing as ".svg", any other picture as ".bmp".
    QString picture;
    QByteArray pictureBytes;
    if (!vectorPicture.isEmpty()) {
        picture = withExtension(fileName, ".svg");
        pictureBytes = vectorPicture;
    } else {
        picture = withExtension(fileName, ".bmp");
        QImage image = ChartTool1->picture;
        // Without a picture a 1 x 1 white bitmap is written, so the section file always names a
        // picture file.
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_RGB32);
            image.fill(Qt::white);
        }
        QBuffer buffer(&pictureBytes);
        buffer.open(QIODevice::WriteOnly);
        // A picture that cannot be encoded stops the save before any file is written.
        if (!image.save(&buffer, "BMP")) {
            modal().message(this, windowTitle(), QStringLiteral("Cannot write %1").arg(picture));
            return false;
        }
    }
    double a = x1, b = z1, c = x2, d = z2;
    // The corners are taken from Series1 when it holds its two points, else from the rectangle
    // kept at loading.
    if (Series1->count() == 2) {
        a = Series1->xValue(0);
        b = Series1->yValue(0);
        c = Series1->xValue(1);
        d = Series1->yValue(1);
    }
    // The two placement lines and the model block go to a scratch file beside the target first;
    // the picture replaces its file next, and the scratch file replaces the section file last
    // (with the permissions of the section file it replaces). A failure before that leaves the
    // previous section file and its picture as they were (a name taken by a folder is refused
    // before the picture is touched).
    namespace fs = std::filesystem;
    const fs::path target = fs::path(fileName.toStdString());
    fs::path scratch = target;
    scratch += ".saving";
    // Removes the scratch file, reports the name that failed and returns false.
    const auto failed = [&](const QString& name) {
        std::error_code ec;
        fs::remove(scratch, ec);
        modal().message(this, windowTitle(), QStringLiteral("Cannot write %1").arg(name));
        return false;
    };
    if (QFileInfo(fileName).isDir() || !WriteSecFile(scratch.string(), picture.toStdString(), a, b, c, d) ||
        !PolygonChart1->model().SavePolygonModel(scratch.string(), 3))
        return failed(fileName);
    if (!SaveBytesAtomically(picture, pictureBytes)) return failed(picture);
    // The section's picture name follows the picture just written.
    pictureFile = picture;
    if (!ReplaceFileAtomic(scratch.string(), target.string())) return failed(fileName);
    return true;
}

bool Teditboundfrm::SaveMFFile(const QString& fileName) {
    // A name with one of the picture kinds offered decides the kind: ".bmp" a bitmap (at the
    // chart's size with "Automatic", else at the picture settings' scales), ".svg" (or the older
    // ".emf") the drawing. Any other name follows "Automatic": the drawing when it is ticked,
    // else the scaled bitmap.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    const bool drawing = ext == QLatin1String("emf") || ext == QLatin1String("svg");
    if (ext == QLatin1String("bmp") || (!drawing && !prntset().automatic()))
        return prntset().SaveScaledPicture(fileName.toStdString(), *PolygonChart1);
    // The drawing of the chart: an SVG picture of its size on the screen.
    const QString name = withExtension(fileName, ".svg");
    // The inner block ends the painter and the generator, which completes the SVG document in
    // bytes before they are saved.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(PolygonChart1->size());
        svg.setViewBox(QRect(QPoint(0, 0), PolygonChart1->size()));
        svg.setTitle(QFileInfo(name).completeBaseName());
        QPainter painter(&svg);
        PolygonChart1->renderTo(painter, QRect(QPoint(0, 0), PolygonChart1->size()));
    }
    if (!SaveBytesAtomically(name, bytes)) {
        modal().message(this, windowTitle(), QStringLiteral("Cannot write %1").arg(name));
        return false;
    }
    return true;
}

// ---- the model section ----

void Teditboundfrm::InitFromModelSection() {
    // Does nothing when there is no source, or the source gives no section view.
    ModelSectionView* section = modelSectionSource ? modelSectionSource() : nullptr;
    if (!section) return;
    TPolygonChart& c = *PolygonChart1;
    // Only an empty model is built from the section: axis display settings, the relief and the
    // section's box. An existing model keeps its shape, and only the corners and picture are
    // renewed.
    if (c.model().nodes.empty()) {
        if (const Chart* sc = section->sectionChart()) {
            auto take = [](const ChartAxis* from, ChartAxis* to) {
                to->displayOffset = from->displayOffset;
                to->displayFactor = from->displayFactor;
                to->setTitle(from->title());
                to->cornerTitle = from->cornerTitle;
                to->cornerTitlePos = from->cornerTitlePos;
            };
            take(sc->bottomAxis(), c.bottomAxis());
            take(sc->leftAxis(), c.leftAxis());
            c.leftAxis()->setLogarithmic(sc->leftAxis()->logarithmic());
            c.leftAxis()->linLogActive = sc->leftAxis()->linLogActive;
        }
        arofcomplexM relief;
        // The ground runs along the line, whatever order the project holds the stations in.
        const StationArray& line = project.profile.lineStations;
        for (int i : StationsAlongLine(line)) relief.push_back({line[static_cast<size_t>(i)].linePos, line[static_cast<size_t>(i)].z});
        // With fewer than two stations the new model is not given the relief.
        const bool withRelief = relief.size() >= 2;
        c.NewModel(relief, withRelief, section->xMin, section->xMax, section->zTop, section->zBottom);
    }
    const PolygonModel& m = c.model();
    // The corners only place the picture: no pointer, no part in the automatic ranges.
    Series1->seriesLook().pointer.visible = false;
    Series1->excludeFromXAuto = true;
    Series1->excludeFromYAuto = true;
    showChartWithPicture(m.boxX1, m.boxZ1, m.boxX2, m.boxZ2);
    ChartTool1->active = true;
    vectorPicture.clear();
    const QImage* picture = section->sectionPicture();
    // copy() gives the tool an image of its own; no section picture leaves the chart without one.
    ChartTool1->picture = picture ? picture->copy() : QImage();
    ToolBar1->setEnabled(true);
    c.UpdatePixelScales();
    c.title()->lines.clear();
    c.RebuildLineSeries();
    c.RebuildShapes();
}

// ---- "Model setup" ----

Tboxsetup111* Teditboundfrm::modelSetupDialog() {
    // Created on first use, owned by the window and kept for later use.
    if (!setupDialog_) setupDialog_ = new Tboxsetup111(this);
    return setupDialog_;
}

void Teditboundfrm::ApplyModelSetup(bool keepShape) {
    TPolygonChart& c = *PolygonChart1;
    Tboxsetup111* d = modelSetupDialog();
    const PolygonModel& m = c.model();
    // The edits start from the current box: left, right and bottom (boxZ2).
    d->Edit1->setText(numberText(m.boxX1));
    d->Edit2->setText(numberText(m.boxX2));
    d->Edit3->setText(numberText(m.boxZ2));
    modal().execDialog(d);
    const double left = TextToFloatChecked(d->Edit1->text().toStdString(), false, 0, 0);
    const double right = TextToFloatChecked(d->Edit2->text().toStdString(), false, 0, 0);
    const double bottom = TextToFloatChecked(d->Edit3->text().toStdString(), false, 0, 0);
    // The box changes only for left < right, three readable numbers and a bottom above 0: left 0,
    // right 1000 and bottom 300 change it, bottom 0 does not. The top (boxZ1) always stays.
    if (left < right && !IsMissing(left) && !IsMissing(right) && !IsMissing(bottom) && bottom > 0) {
        c.UpdatePixelScales();
        c.ChangeBox(keepShape, left, right, m.boxZ1, bottom);
    }
    c.UpdatePixelScales();
}

// ---- commands ----

void Teditboundfrm::OpenSectionClick() {
    const FileChoice choice =
        modal().openFile(this, QStringLiteral("Open section"), QString(), QStringLiteral("Section files [*.sec]|*.sec"));
    if (choice.accepted()) OpenSection(choice.fileName);
}

void Teditboundfrm::SaveSectionClick() {
    if (!chartShown()) return;
    // The filter text holds description and pattern pairs; the second pair, "Picture", saves the
    // chart's picture, any other choice saves the section.
    const FileChoice choice = modal().saveFile(this, QStringLiteral("Save section"), QString(),
                                               QStringLiteral("Section files [*.sec]|*.sec|Picture|*.svg;*.bmp"));
    if (!choice.accepted()) return;
    if (choice.filterIndex == 2) SaveMFFile(choice.fileName);
    else SaveFile(choice.fileName);
}

void Teditboundfrm::RemovePictureClick() {
    if (!chartShown()) return;
    ChartTool1->picture = QImage();
    // vectorPicture goes too, so the next section save writes the blank bitmap.
    vectorPicture.clear();
    PolygonChart1->replot(QCustomPlot::rpQueuedReplot);
}

void Teditboundfrm::PrintPreviewClick() {
    if (!chartShown()) return;
    ShowChartPrintPreview(this, PolygonChart1);
}

void Teditboundfrm::AutomaticScalingClick() {
    if (!chartShown()) {
        // The check follows the command only while the chart is shown.
        Automaticscaling1->setChecked(!Automaticscaling1->isChecked());
        return;
    }
    PolygonChart1->SetAutomaticScaling(Automaticscaling1->isChecked());
    PolygonChart1->replot(QCustomPlot::rpQueuedReplot);
}

void Teditboundfrm::ModelSetupClick() {
    if (!chartShown()) return;
    ApplyModelSetup(false);
    // Pending events are handled before the pixel scales are taken once more.
    QCoreApplication::processEvents();
    PolygonChart1->UpdatePixelScales();
}

void Teditboundfrm::DeleteAllPolyClick() {
    TPolygonChart& c = *PolygonChart1;
    PolygonModel& m = c.model();
    // Each line's chart series is removed and released before the lines are cleared, so none stays
    // on the chart.
    for (line& l : m.lines)
        if (auto* s = static_cast<ChartSeries*>(l.series.get())) {
            c.removeSeries(s);
            l.series.reset();
        }
    m.lines.clear();
    m.nodes.clear();
    m.polygons.clear();
    // The undo state and working copy belong to the model deleted and go with it.
    m.ClearUndoAndWorkingCopy();
    c.EndOperation();
    c.RebuildShapes();
    // With the nodes gone, InitFromModelSection builds a new model from the model section when
    // there is one.
    InitFromModelSection();
    // Without a model section nothing is left to edit: the mouse does nothing, as before a
    // model was made.
    if (m.nodes.empty()) m.modelLoaded = false;
    c.replot(QCustomPlot::rpQueuedReplot);
}

void Teditboundfrm::OutputSettingsClick() { ShowPictureSettings(this); }

void Teditboundfrm::setCommandLineFile(const QString& fileName) {
    // Only remembers the name here; TimerTick opens it once the event loop runs.
    commandLineFile_ = fileName;
    Timer1->start();
}

void Teditboundfrm::TimerTick() {
    Timer1->stop();
    // Only a ".sec" file is opened; the window is then shown and raised over others.
    if (QFileInfo(commandLineFile_).suffix().toLower() != QLatin1String("sec")) return;
    OpenSection(commandLineFile_);
    show();
    raise();
}

}  // namespace quor
