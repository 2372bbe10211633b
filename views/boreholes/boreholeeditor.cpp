/*
 * Implements a dialog that edits a list of borehole records: a record of kind 0 is a log curve
 * drawn as a chart line, the others are layered columns drawn by a column tool tied to a chart
 * series of their own. The main window passes a list in with SetBoreholes and gets it back with
 * TakeBoreholes, which converts between project and editor shapes and strips the chart references;
 * OpenCrtFile can replace the list from a file. The records, the index current and the chart
 * objects they point to are shared by every method: an edit changes the record, ShowBorehole
 * refreshes the layer grid and fields, and Repaint resets the depth range and redraws through
 * DrawColumns. Curve mode is handed to a CarotageMode object that calls back into the dialog.
 */
#include "views/boreholes/boreholeeditor.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/files/secfile.h"
#include "core/files/textfile.h"
#include "core/geology/boreholelist.h"
#include "core/geology/boreholes.h"
#include "core/geology/boreholesection.h"
#include "core/geology/crtfile.h"
#include "core/geology/logcurves.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "core/settings/settings.h"
#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/chart/fillpatterns.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "views/boreholes/carotage.h"
#include "views/boreholes/columntool.h"
#include "views/boreholes/filleditor.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

// OpenClick and SaveClick test the chosen filter against 2, the second entry: a section file loads
// a background picture, a bitmap choice writes the column pictures.
const QString OpenFilter = QStringLiteral("Carotage file|*.crt|Section file|*.sec");
const QString SaveFilter = QStringLiteral("Carotage file|*.crt|Bitmaps array|*.bmp");
// LoadDefaultPaletteClick opens this with entry 3, the palette text file, preselected.
const QString PaletteOpenFilter = QStringLiteral("Carotage file|*.crt|Section file|*.sec|Palette|*.txt");
const QString DataError = QStringLiteral("Error in data file");

// Grid columns: ColN the layer number, ColH its thickness, ColZ its depth, ColC its fill swatch
// (painted, not text), ColCaption its caption.
enum LayerColumn { ColN = 0, ColH = 1, ColZ = 2, ColC = 3, ColCaption = 4 };

QString numberText(int digits, double v) { return QString::fromStdString(FloatToTextDigits(digits, true, v)); }

// Accepts only text that parses and gives a finite value that is not the missing marker;
// surrounding blanks are ignored. A field edit that fails leaves the record as it was.
bool readNumber(const QString& text, double& v) {
    return TryParseNumber(text.trimmed().toStdString(), v) && std::isfinite(v) && !IsMissing(v);
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setAutoRaise(true);
    return b;
}

// The colour is also kept in the property "chosenColor", from which ChartColorClick starts the
// colour dialog.
void setButtonColor(QToolButton* button, const QColor& c) {
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    button->setProperty("chosenColor", c);
}

// Layer k exists in every per-layer list of the record.
bool hasLayer(const carotagedata& b, int k) {
    // Every indexing of patterns or colors by layer goes through this guard, since those lists may
    // be shorter than depths; a log curve (kind 0) has no layers at all.
    return b.kind != 0 && k >= 0 && k < static_cast<int>(b.depths.size()) && k < static_cast<int>(b.patterns.size()) &&
           k < static_cast<int>(b.colors.size());
}

}  // namespace

// buildControls must run first: SetEditorMode and the callbacks below use the buttons and grids it
// creates.
Tbhfrm1::Tbhfrm1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("bhfrm1"));
    setWindowTitle(QStringLiteral("Add borehole data"));
    resize(1000, 640);
    buildControls();
    SetEditorMode(0);
    // CarotageMode reaches the list and the index through pointers to these members, so it sees
    // every later change; the line is copied, which is why SetCurrentLine also calls setLine.
    CarotageEditor steps;
    steps.boreholes = &boreholes;
    steps.current = &current;
    steps.line = currentLine_;
    steps.parent = this;
    steps.curveMode = [this] { return editorMode_ == 1; };
    steps.setCurveModeLooks = [this] {
        ColumnModeButton->setChecked(false);
        CarotageModeButton->setChecked(true);
    };
    steps.prepareBoreholeSeries = [this](int i) { PrepareBoreholeSeries(i); };
    steps.showBorehole = [this](int i) { ShowBorehole(i); };
    steps.repaint = [this] { Repaint(); };
    steps.addBorehole = [this] { AddBorehole(); };
    carotage_ = std::make_unique<CarotageMode>(std::move(steps));
    carotageHandler = [this] { carotage_->run(); };
    // The timer starts here; TimerTick stops it on its first tick and then opens the file named on
    // the command line.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tbhfrm1::TimerTick);
    Timer1->start();
}

Tbhfrm1::~Tbhfrm1() {
    // The chart owns the series and tools; the records only lose their references.
    for (carotagedata& b : boreholes) b.series = b.imageTool = nullptr;
}

// Builds the menu, a two-row tool bar (commands, then the record's fields, palette strip and
// options), a splitter holding the layer grid and the chart, and the status bar.
void Tbhfrm1::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // ---- main menu ----
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = MainMenu1->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Open project"), this, &Tbhfrm1::OpenClick);
    file->addAction(QStringLiteral("Save project"), this, &Tbhfrm1::SaveClick);
    file->addAction(QStringLiteral("Exit"), this, &QDialog::close);
    QMenu* options = MainMenu1->addMenu(QStringLiteral("Options"));
    options->addAction(QStringLiteral("Add borehole"), this, &Tbhfrm1::AddBoreholeClick);
    options->addAction(QStringLiteral("Remove borehole"), this, &Tbhfrm1::RemoveBoreholeClick);
    options->addAction(QStringLiteral("Add layer"), this, &Tbhfrm1::AddLayerClick);
    options->addAction(QStringLiteral("Remove layer"), this, &Tbhfrm1::DeleteLayerClick);
    options->addAction(QStringLiteral("Prev borehole"), this, &Tbhfrm1::PrevClick);
    options->addAction(QStringLiteral("Next borehole"), this, &Tbhfrm1::NextClick);
    options->addAction(QStringLiteral("Refresh image"), this, &Tbhfrm1::RepaintClick);
    options->addAction(QStringLiteral("Sort boreholes"), this, &Tbhfrm1::SortClick);
    outer->setMenuBar(MainMenu1);

    // ---- tool bar ----
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    SpeedButton8 = toolButton(bar, QStringLiteral("SpeedButton8"), QStringLiteral("Open"));
    SpeedButton9 = toolButton(bar, QStringLiteral("SpeedButton9"), QStringLiteral("Save"));
    AddBoreholeButton = toolButton(bar, QStringLiteral("AddBoreholeButton"), QStringLiteral("Add new borehole"));
    RemoveBoreholeButton = toolButton(bar, QStringLiteral("RemoveBoreholeButton"), QStringLiteral("Remove borehole"));
    AddLayerButton = toolButton(bar, QStringLiteral("AddLayerButton"), QStringLiteral("Add layer"));
    DeleteLayerButton = toolButton(bar, QStringLiteral("DeleteLayerButton"), QStringLiteral("Delete layer"));
    ColumnModeButton = toolButton(bar, QStringLiteral("ColumnModeButton"), QStringLiteral("Column mode"));
    CarotageModeButton = toolButton(bar, QStringLiteral("CarotageModeButton"), QStringLiteral("carotage mode"));
    PrevButton = toolButton(bar, QStringLiteral("PrevButton"), QStringLiteral("Prev borehole"));
    NextButton = toolButton(bar, QStringLiteral("NextButton"), QStringLiteral("Next borehole"));
    RepaintButton = toolButton(bar, QStringLiteral("RepaintButton"), QStringLiteral("Repaint"));
    SortButton = toolButton(bar, QStringLiteral("SortButton"), QStringLiteral("Sort boreholes by coordinates"));
    ColumnModeButton->setCheckable(true);
    CarotageModeButton->setCheckable(true);
    for (QToolButton* b : {SpeedButton8, SpeedButton9, AddBoreholeButton, RemoveBoreholeButton, AddLayerButton,
                           DeleteLayerButton, ColumnModeButton, CarotageModeButton, PrevButton, NextButton,
                           RepaintButton, SortButton})
        row->addWidget(b);
    connect(SpeedButton8, &QToolButton::clicked, this, &Tbhfrm1::OpenClick);
    connect(SpeedButton9, &QToolButton::clicked, this, &Tbhfrm1::SaveClick);
    connect(AddBoreholeButton, &QToolButton::clicked, this, &Tbhfrm1::AddBoreholeClick);
    connect(RemoveBoreholeButton, &QToolButton::clicked, this, &Tbhfrm1::RemoveBoreholeClick);
    connect(AddLayerButton, &QToolButton::clicked, this, &Tbhfrm1::AddLayerClick);
    connect(DeleteLayerButton, &QToolButton::clicked, this, &Tbhfrm1::DeleteLayerClick);
    connect(ColumnModeButton, &QToolButton::clicked, this, &Tbhfrm1::ColumnModeClick);
    connect(CarotageModeButton, &QToolButton::clicked, this, &Tbhfrm1::CarotageButtonClick);
    connect(PrevButton, &QToolButton::clicked, this, &Tbhfrm1::PrevClick);
    connect(NextButton, &QToolButton::clicked, this, &Tbhfrm1::NextClick);
    connect(RepaintButton, &QToolButton::clicked, this, &Tbhfrm1::RepaintClick);
    connect(SortButton, &QToolButton::clicked, this, &Tbhfrm1::SortClick);

    row->addStretch();
    // The second row: the panel of the shown borehole, the palette strip and the options.
    row = new QHBoxLayout;
    rows->addLayout(row);
    auto* panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* fields = new QHBoxLayout(panel);
    fields->setContentsMargins(6, 0, 6, 0);
    auto addField = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, panel);
        label->setBuddy(w);
        fields->addWidget(label);
        fields->addWidget(w);
    };
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(70);
    SpinEdit1 = new QSpinBox(panel);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 30);
    SpinEdit1->setEnabled(false);
    Edit2 = new QLineEdit(panel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setFixedWidth(90);
    Edit3 = new QLineEdit(panel);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFixedWidth(45);
    addField(QStringLiteral("Profile horizontal position/ X coordinate"), Edit1);
    addField(QStringLiteral("Line index"), SpinEdit1);
    addField(QStringLiteral("title"), Edit2);
    addField(QStringLiteral("angle"), Edit3);
    connect(Edit1, &QLineEdit::textEdited, this, &Tbhfrm1::xEdited);
    connect(Edit2, &QLineEdit::textEdited, this, &Tbhfrm1::titleEdited);
    connect(Edit3, &QLineEdit::textEdited, this, &Tbhfrm1::angleEdited);
    row->addWidget(panel);

    // The palette strip.
    StringGrid1 = new StringGrid(bar);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // One row of LayerPaletteSize cells; the cells carry no text, onDrawCell paints each from
    // layerPalette.
    StringGrid1->setGridSize(LayerPaletteSize, 1);
    StringGrid1->setDefaultColWidth(30);
    StringGrid1->setDefaultRowHeight(30);
    StringGrid1->setEditable(false);
    StringGrid1->setFocusFrame(false);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setFixedSize(LayerPaletteSize * 31 + 4, 34);
    StringGrid1->onDrawCell = [this](QPainter& p, const QRect& r, int col, int, const GridCellState&) {
        // The column is clamped into the palette, so an index outside it paints the nearest entry
        // instead of reading past the array.
        const LayerFill& f = layerPalette[std::clamp(col, 0, LayerPaletteSize - 1)];
        p.fillRect(r, Qt::white);
        FillPatternRect(p, r, f.pattern, RecordColor(f.color));
        return true;
    };
    // A left press applies this entry to the selected layer, another button stores that layer's
    // fill into this entry (PaletteMouseDown).
    StringGrid1->onCellMouseDown = [this](int col, int, Qt::MouseButton button, const QPoint&) {
        PaletteMouseDown(col, button);
    };
    row->addWidget(StringGrid1);

    abcToolbarButton1 = toolButton(bar, QStringLiteral("abcToolbarButton1"), QString());
    abcToolbarButton1->setToolTip(QStringLiteral("Chart color"));
    abcToolbarButton1->setAutoRaise(false);
    abcToolbarButton1->setFixedSize(24, 24);
    setButtonColor(abcToolbarButton1, Qt::white);
    connect(abcToolbarButton1, &QToolButton::clicked, this, &Tbhfrm1::ChartColorClick);
    row->addWidget(abcToolbarButton1);
    SpeedButton10 = toolButton(bar, QStringLiteral("SpeedButton10"), QStringLiteral("Options"));
    connect(SpeedButton10, &QToolButton::clicked, this, &Tbhfrm1::OptionsClick);
    row->addWidget(SpeedButton10);
    row->addStretch();
    outer->addWidget(bar);

    OptionsPopup = new QMenu(this);
    OptionsPopup->setObjectName(QStringLiteral("PopupMenu1"));
    OptionsPopup->addAction(QStringLiteral("Load default palette "), this, &Tbhfrm1::LoadDefaultPaletteClick);
    OptionsPopup->addAction(QStringLiteral("Save default palette"), this, &Tbhfrm1::SaveDefaultPaletteClick);
    OptionsPopup->addAction(QStringLiteral("Set percent"), this, &Tbhfrm1::SetPercentClick);
    ExchangePopup = new QMenu(this);
    ExchangePopup->setObjectName(QStringLiteral("PopupMenu2"));
    // In Qt menu text "&&" shows a single "&". The three exchange actions start from the fill
    // remembered by the last non-left press on a C cell.
    ExchangePopup->addAction(QStringLiteral("Exchange P&&C"), this, [this] { ExchangeClick(FillExchange::PatternAndColor); });
    ExchangePopup->addAction(QStringLiteral("Exchange P"), this, [this] { ExchangeClick(FillExchange::Pattern); });
    ExchangePopup->addAction(QStringLiteral("Exchange C"), this, [this] { ExchangeClick(FillExchange::Color); });

    // ---- the layer grid and the chart ----
    auto* split = new QSplitter(Qt::Horizontal, this);
    AdvStringGrid1 = new StringGrid(split);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    // One header row and the number column are fixed; ShowBorehole resizes the rows to the shown
    // record's layers.
    AdvStringGrid1->setGridSize(5, 2);
    AdvStringGrid1->setFixedRows(1);
    AdvStringGrid1->setFixedCols(1);
    const int widths[5] = {45, 45, 45, 45, 301};
    const char* headers[5] = {"N", "H", "Z", "C", "caption"};
    for (int c = 0; c < 5; ++c) {
        AdvStringGrid1->setColWidths(c, widths[c]);
        AdvStringGrid1->setCell(c, 0, QString::fromLatin1(headers[c]));
    }
    AdvStringGrid1->setEditable(true);
    AdvStringGrid1->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignCenter; };
    // Validation writes straight into the record (layerCellValidate), so the grid holds no values
    // of its own.
    AdvStringGrid1->onCanEditCell = [this](int col, int row) { return layerCellEditable(col, row); };
    AdvStringGrid1->onCellValidate = [this](int col, int row, QString& text, bool& valid) {
        layerCellValidate(col, row, text, valid);
    };
    AdvStringGrid1->onDrawCell = [this](QPainter& p, const QRect& r, int col, int row, const GridCellState&) {
        if (col != ColC || row < 1) return false;
        paintLayerCell(p, r, col, row);
        return true;
    };
    // Keeps the previously selected row in lastRow; LayerCellMouseDown compares against it to tell
    // a press on an already selected row.
    AdvStringGrid1->onSelectCell = [this](int, int row) {
        lastRow = selectedRow_;
        selectedRow_ = row;
    };
    AdvStringGrid1->onCellMouseDown = [this](int col, int row, Qt::MouseButton button, const QPoint& pos) {
        LayerCellMouseDown(col, row, button, pos);
    };

    Chart1 = new Chart(split);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->chartLegend()->visible = false;
    Chart1->backColor = Qt::white;
    Chart1->setChartMargins(10, 4, 4, 4);
    for (ChartAxis* a : Chart1->chartAxes()) {
        a->axisLook().grid.visible = false;
        a->axisLook().minorGrid.visible = false;
    }
    ChartAxis* depth = Chart1->leftAxis();
    // Depth grows downward; 0..100 holds until Repaint sets the range from the records.
    depth->setInverted(true);
    depth->setMinMax(0, 100);
    ChartAxis* along = Chart1->bottomAxis();
    along->axisLook().startPosition = 5;
    along->axisLook().endPosition = 95;
    along->setMinMax(0, 1000);
    Chart1->setMouseTracking(true);
    // The filter shows the pointer position in the status bar (eventFilter).
    Chart1->installEventFilter(this);
    // Column widths depend on the visible horizontal range, so a zoom redraws the columns.
    connect(Chart1, &Chart::zoomChanged, this, &Tbhfrm1::RedrawAfterZoom);
    Series1 = Chart1->addSeries(ChartSeriesType::Line, along, depth);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->showInLegend = false;
    Series1->noEditor = true;
    // The background comes first among the tools, so that it is drawn under the columns.
    backgroundSeries = Chart1->addSeries(ChartSeriesType::Point, along, depth);
    backgroundSeries->seriesLook().pointer.visible = false;
    backgroundSeries->showInLegend = false;
    backgroundSeries->noEditor = true;
    backgroundSeries->ignoreMouse = true;
    // The picture is stretched between the two points of backgroundSeries that SetBackground adds;
    // inactive until a picture is set.
    backgroundTool = new ImageTool;
    backgroundTool->series = backgroundSeries;
    backgroundTool->flipVertical = true;
    backgroundTool->active = false;
    Chart1->addTool(backgroundTool);
    split->addWidget(AdvStringGrid1);
    split->addWidget(Chart1);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // The grid pane starts at 505 px: four 45 px columns, the 301 px caption column and 24 more.
    split->setSizes({45 * 4 + 301 + 24, 600});
    outer->addWidget(split, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setMinimumWidth(50);
    StatusBar1->addWidget(StatusPanel);
    outer->addWidget(StatusBar1);
}

// ---- what the main window gives and takes back ----

void Tbhfrm1::SetBoreholes(const arcar& list) {
    // The chart objects of the old list are removed before it is replaced, since its records are
    // their only references.
    releaseAll();
    boreholes = list;
    for (size_t i = 0; i < boreholes.size(); ++i) {
        carotagedata& b = boreholes[i];
        // References copied with the list are cleared, so PrepareBoreholeSeries builds new series
        // and tools on this chart rather than take them over.
        b.series = b.imageTool = nullptr;
        ToEditorShape(b);
        PrepareBoreholeSeries(static_cast<int>(i));
    }
    // The editor draws normCurve as NormalizeCurves makes it (logarithms, the curve's own
    // robust mean), whatever the list's owner left there.
    NormalizeCurves(boreholes);
    current = 0;
    // An empty list leaves no field of a borehole shown before (ShowBorehole clears them).
    ShowBorehole(0);
    // Repaint would draw a background even with no records; here it runs only for a non-empty
    // list.
    if (!boreholes.empty()) Repaint();
}

// Returns a copy in project shape without chart references; the edited list is left as it is.
arcar Tbhfrm1::TakeBoreholes() const {
    arcar out = boreholes;
    for (carotagedata& b : out) {
        b.series = b.imageTool = nullptr;
        ToProjectShape(b);
    }
    return out;
}

// Nothing is redrawn here: Editable and the next Repaint use the new line.
void Tbhfrm1::SetCurrentLine(int line) {
    currentLine_ = line;
    carotage_->setLine(line);
}

void Tbhfrm1::SetRelief(const arofcomplexM& pairs) { relief = pairs; }

void Tbhfrm1::SetReliefFromStations(const std::vector<StationData>& stations) {
    relief.clear();
    // Each station gives a (line position, elevation) pair; DrawColumns interpolates the column
    // tops from these pairs.
    for (const StationData& s : stations) AddUniquePoint(relief, {s.linePos, s.elevation});
}

void Tbhfrm1::SetHorizontalRange(double xMin, double xMax) {
    // The ends may come in either order: (500, 100) sets 100..500.
    Chart1->bottomAxis()->setMinMax(std::min(xMin, xMax), std::max(xMin, xMax));
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void Tbhfrm1::SetDepthAxis(double minimum, double maximum, double displayOffset, double displayFactor,
                           bool logarithmic) {
    ChartAxis* a = Chart1->leftAxis();
    a->setLogarithmic(logarithmic);
    a->setMinMax(minimum, maximum);
    // MouseReadout and LoadBackgroundPicture convert depths with this offset and factor.
    a->displayOffset = displayOffset;
    a->displayFactor = displayFactor;
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void Tbhfrm1::SetBackground(const QImage& picture, double x1, double z1, double x2, double z2) {
    // A null picture clears the points and switches the tool off, which removes the background;
    // Repaint reads the two points' depths into the depth range.
    backgroundSeries->clear();
    backgroundTool->picture = picture;
    backgroundTool->active = !picture.isNull();
    if (!picture.isNull()) {
        backgroundSeries->addXY(x1, z1);
        backgroundSeries->addXY(x2, z2);
    }
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

bool Tbhfrm1::HasBackground() const { return backgroundTool && !backgroundTool->picture.isNull(); }

// ---- run-time references ----

BoreholeColumnTool* Tbhfrm1::toolOf(const carotagedata& b) const { return static_cast<BoreholeColumnTool*>(b.imageTool); }

ChartSeries* Tbhfrm1::seriesOf(const carotagedata& b) const { return static_cast<ChartSeries*>(b.series); }

void Tbhfrm1::releaseRunTime(carotagedata& b) {
    // The tool, which points at the series, is removed first.
    if (BoreholeColumnTool* t = toolOf(b)) Chart1->removeTool(t);
    if (ChartSeries* s = seriesOf(b)) Chart1->removeSeries(s);
    b.imageTool = b.series = nullptr;
}

void Tbhfrm1::releaseAll() {
    for (carotagedata& b : boreholes) releaseRunTime(b);
}

carotagedata* Tbhfrm1::shown() {
    if (boreholes.empty()) return nullptr;
    // Clamps current as a side effect: with three records a current of 5 becomes 2. Null on an
    // empty list.
    current = std::clamp(current, 0, static_cast<int>(boreholes.size()) - 1);
    return &boreholes[current];
}

bool Tbhfrm1::Editable(int i) const {
    if (i < 0 || i >= static_cast<int>(boreholes.size())) return false;
    const int32_t line = boreholes[i].lineIndex;
    return line == -1 || line == currentLine_;
}

int Tbhfrm1::selectedLayer() const {
    if (boreholes.empty()) return -1;
    const carotagedata& b = boreholes[std::clamp(current, 0, static_cast<int>(boreholes.size()) - 1)];
    // Grid row 1 is layer 0; the header row or a row past the record's depths gives -1. Unlike
    // shown(), current is only read here.
    const int k = AdvStringGrid1->row() - 1;
    return k >= 0 && k < static_cast<int>(b.depths.size()) ? k : -1;
}

// ---- routines ----

void Tbhfrm1::ShowBorehole(int i) {
    // Fills the grid and fields from record i clamped into the list; current itself is not
    // changed, so callers set it first.
    StringGrid* g = AdvStringGrid1;
    if (boreholes.empty()) {
        // Nothing to show: no values of a borehole no longer there stay in the fields.
        if (g->rowCount() != 2) g->setRowCount(2);
        for (int c = 0; c < 5; ++c) g->setCell(c, 1, QString());
        g->viewport()->update();
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
        SpinEdit1->setValue(std::clamp(currentLine_ + 1, SpinEdit1->minimum(), SpinEdit1->maximum()));
        SetEditorMode(0);  // nor the curve mode of a log curve shown before
        return;
    }
    i = std::clamp(i, 0, static_cast<int>(boreholes.size()) - 1);
    const carotagedata& b = boreholes[i];
    g->setCell(ColH, 0, QStringLiteral("H"));
    g->setCell(ColZ, 0, QStringLiteral("Z"));
    const int layers = b.kind == 0 ? 0 : static_cast<int>(b.depths.size());
    // A log curve has no layers but the grid keeps a header and one empty row; three layers give
    // four rows.
    const int rows = std::max(2, layers + 1);
    const int keepCol = g->col(), keepRow = g->row();
    if (g->rowCount() != rows) g->setRowCount(rows);
    // Every body cell is cleared before the layers are written, so nothing of a record with more
    // layers stays behind.
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < 5; ++c) g->setCell(c, r, QString());
    for (int k = 0; k < layers; ++k) {
        g->setCell(ColN, k + 1, QString::number(k + 1));
        // A layer without a thickness entry shows 0.
        g->setCell(ColH, k + 1, numberText(2, k < static_cast<int>(b.thicknesses.size()) ? b.thicknesses[k] : 0.0));
        g->setCell(ColZ, k + 1, numberText(2, b.depths[k]));
        g->setCell(ColCaption, k + 1, k < static_cast<int>(b.captions.size()) ? QString::fromStdString(b.captions[k]) : QString());
    }
    // The cursor cell stays when still inside the body; otherwise it moves into it, e.g. row 5
    // with three rows goes to row 2, and column 0 goes to column 1.
    if (keepRow < 1 || keepRow >= rows || keepCol < 1) g->setCurrentCell(std::max(1, keepCol), std::clamp(keepRow, 1, rows - 1));
    g->viewport()->update();
    Edit1->setText(numberText(2, b.x));
    SpinEdit1->setValue(b.lineIndex + 1);
    Edit2->setText(QString::fromStdString(b.title));
    Edit3->setText(numberText(0, b.angle));
    // A log curve switches to curve mode, a column to column mode.
    SetEditorMode(b.kind == 0 ? 1 : 0);
}

// Curve mode (anything but 0) hides the layer grid and disables the layer buttons.
void Tbhfrm1::SetEditorMode(int mode) {
    editorMode_ = mode;
    const bool columns = mode == 0;
    AddLayerButton->setEnabled(columns);
    DeleteLayerButton->setEnabled(columns);
    AdvStringGrid1->setVisible(columns);
    updateModeButtons();
}

void Tbhfrm1::updateModeButtons() {
    const bool columns = editorMode_ == 0;
    ColumnModeButton->setChecked(columns);
    CarotageModeButton->setChecked(!columns);
}

// A new column record (kind 2) at X 0 on the current line becomes the current record. No repaint
// here: AddBoreholeClick and CarotageMode's callback do that.
void Tbhfrm1::AddBorehole() {
    carotagedata b;
    b.kind = 2;
    b.x = 0;
    b.lineIndex = currentLine_;
    MakeEmptyColumn(b);
    boreholes.push_back(b);
    const int i = static_cast<int>(boreholes.size()) - 1;
    PrepareBoreholeSeries(i);
    current = i;
    ShowBorehole(i);
}

void Tbhfrm1::ThicknessesToDepths(int i) {
    // An index outside the list is ignored.
    if (i >= 0 && i < static_cast<int>(boreholes.size())) quor::ThicknessesToDepths(boreholes[i]);
}

void Tbhfrm1::DepthsToThicknesses(int i) {
    if (i >= 0 && i < static_cast<int>(boreholes.size())) quor::DepthsToThicknesses(boreholes[i]);
}

void Tbhfrm1::InsertLayer(int k) {
    carotagedata* b = shown();
    // Layer edits are refused for a log curve and for a record of another line; the grid and chart
    // refresh only when the insertion was made.
    if (!b || b->kind == 0 || !Editable(current)) return;
    if (!quor::InsertLayer(*b, k)) return;
    ShowBorehole(current);
    Repaint();
}

void Tbhfrm1::DeleteLayer(int k) {
    carotagedata* b = shown();
    if (!b || b->kind == 0 || !Editable(current)) return;
    if (!quor::DeleteLayer(*b, k)) return;
    ShowBorehole(current);
    Repaint();
}

// Unlike InsertLayer and DeleteLayer, neither the grid nor the chart is refreshed here; the caller
// does that.
bool Tbhfrm1::SetLayerDepth(int k, double value) {
    carotagedata* b = shown();
    if (!b || !Editable(current)) return false;
    return quor::SetLayerDepth(*b, k, value);
}

void Tbhfrm1::PrepareBoreholeSeries(int i) {
    if (i < 0 || i >= static_cast<int>(boreholes.size())) return;
    carotagedata& b = boreholes[i];
    // A width of 0 percent becomes 1 percent.
    if (b.widthPercent == 0) b.widthPercent = 1.0;
    if (!b.series) {
        // The series is created once per record; for a column its line is hidden and it ignores
        // the mouse, the column tool drawing and taking clicks instead.
        ChartSeries* s = Chart1->addSeries(ChartSeriesType::Line, Chart1->bottomAxis(), Chart1->leftAxis());
        s->showInLegend = false;
        s->noEditor = true;
        SeriesLook& look = s->seriesLook();
        look.pointer.visible = false;
        if (b.kind != 0) {
            look.linePen.visible = false;
            s->ignoreMouse = true;
        }
        b.series = s;
    }
    // A column that became a log curve keeps its series with the curve's look.
    if (b.kind == 0) setCurveLook(b);
    // Only kinds 1 to 4 get a column tool; its presses go to LayerPictureClick.
    if (b.kind >= 1 && b.kind <= 4 && !b.imageTool) {
        auto* tool = new BoreholeColumnTool;
        tool->series = seriesOf(b);
        tool->active = false;
        tool->onMousePress = [this](BoreholeColumnTool* t, Qt::MouseButton button, QPointF pos) {
            LayerPictureClick(t, button, pos);
        };
        Chart1->addTool(tool);
        b.imageTool = tool;
    }
}

void Tbhfrm1::setCurveLook(carotagedata& b) {
    // Any column tool is removed first, since a curve is drawn by its series alone.
    if (BoreholeColumnTool* t = toolOf(b)) Chart1->removeTool(t);
    b.imageTool = nullptr;
    ChartSeries* s = seriesOf(b);
    if (!s) return;
    SeriesLook& look = s->seriesLook();
    look.pointer.visible = false;
    look.linePen.visible = true;
    look.linePen.color = b.color;
    look.marks.visible = true;  // the title at the first point
    s->ignoreMouse = true;      // a press on a curve zooms like one beside it
    s->setColor(RecordColor(b.color));
}

// A range narrower than 1e-7 is widened by 1 on each side, so 50..50 becomes 49..51 and
// DrawColumns never works from a zero width.
double Tbhfrm1::widenedLow(double lo, double hi) { return std::fabs(hi - lo) < 1e-7 ? lo - 1 : lo; }

double Tbhfrm1::widenedHigh(double lo, double hi) { return std::fabs(hi - lo) < 1e-7 ? hi + 1 : hi; }

void Tbhfrm1::Repaint(bool fromButton) {
    if (boreholes.empty() && !HasBackground()) return;
    double lo = NoValueMarker, hi = -NoValueMarker;
    // The background picture's two depths open the range; each record then adds depth 0, its
    // deepest known layer depth and the end of its known span.
    if (HasBackground() && backgroundSeries->count() == 2) {
        lo = std::min(backgroundSeries->yValue(0), backgroundSeries->yValue(1));
        hi = std::max(backgroundSeries->yValue(0), backgroundSeries->yValue(1));
    }
    auto widen = [&](double v) {
        if (!std::isfinite(v) || IsMissing(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const carotagedata& b : boreholes) {
        widen(0);
        // The deepest known depths: a missing one says nothing about where the column ends.
        widen(LastKnownDepth(b.depths));
        double first = 0, last = 0;
        if (BoreholeKnownSpan(b, first, last)) widen(last);
    }
    // An empty range (nothing placed) leaves the depth axis as it is.
    if ((!fromButton || boreholes.size() == 1) && lo <= hi) {
        ChartAxis* depth = Chart1->leftAxis();
        depth->setMinMax(lo, hi);
        depth->setAutomatic(true);
    }
    ChartAxis* along = Chart1->bottomAxis();
    DrawColumns(Chart1, widenedLow(along->minimum(), along->maximum()), widenedHigh(along->minimum(), along->maximum()));
}

// Three passes: every curve series is cleared and switched off, the curve lines from DrawLogCurves
// for the current line are added with their label on the first point, then the columns are placed.
void Tbhfrm1::DrawColumns(Chart* chart, double xLow, double xHigh) {
    // Log curves: the curves of the current line as lines (edges and limits set by the core).
    for (carotagedata& b : boreholes)
        if (b.kind == 0) {
            if (!seriesOf(b)) continue;
            setCurveLook(b);
            seriesOf(b)->clear();
            seriesOf(b)->setActive(false);
        }
    for (const LogCurveLine& line : DrawLogCurves(boreholes, currentLine_, xLow, xHigh, relief)) {
        ChartSeries* s = seriesOf(boreholes[line.borehole]);
        if (!s) continue;
        for (size_t k = 0; k < line.points.size(); ++k)
            s->addXY(line.points[k].re, line.points[k].im, ChartColorDefault,
                     k == 0 ? QString::fromStdString(line.label) : QString());
        s->setActive(true);
    }
    for (size_t i = 0; i < boreholes.size(); ++i) {
        carotagedata& b = boreholes[i];
        if (b.kind == 0) continue;
        ChartSeries* s = seriesOf(b);
        BoreholeColumnTool* tool = toolOf(b);
        // Columns of another line are switched off, series and tool alike.
        const bool onLine = b.lineIndex == -1 || b.lineIndex == currentLine_;
        if (!onLine) {
            if (s) s->setActive(false);
            if (tool) tool->active = false;
            continue;
        }
        // Half-width from the visible range: range 0..1000 at 1 percent gives 10, so a column at X
        // 300 spans 290..310. columnLeft and columnRight are stored even when the record has no
        // tool.
        const double w = std::fabs(xHigh - xLow) * b.widthPercent / 100;
        b.columnLeft = b.x - w;
        b.columnRight = b.x + w;
        if (!s || !tool) continue;
        // The top is the relief height at the column's X, or 0 without relief.
        const double top = relief.empty() ? 0.0 : InterpolateInPairs(relief, b.x);
        tool->left = b.columnLeft;
        tool->right = b.columnRight;
        tool->collarX = b.x;
        tool->top = top;
        tool->angle = b.angle;
        tool->depths = b.depths;
        tool->patterns = b.patterns;
        tool->colors = b.colors;
        tool->highlighted = static_cast<int>(i) == current;
        s->clear();
        const double bottom = LastKnownDepth(b.depths);
        const bool layers = KnownDepth(bottom);
        // Two points span the column's box, from the top down to top plus the deepest known depth;
        // a column without a known depth is switched off.
        if (layers) {
            s->addXY(b.columnLeft, top);
            s->addXY(b.columnRight, top + bottom);
        }
        s->setActive(layers);
        tool->active = layers;
    }
    chart->replot(QCustomPlot::rpQueuedReplot);
}

// After a zoom only the columns are placed again, with widths from the new horizontal range; the
// depth axis is left as zoomed.
void Tbhfrm1::RedrawAfterZoom() {
    ChartAxis* along = Chart1->bottomAxis();
    DrawColumns(Chart1, widenedLow(along->minimum(), along->maximum()), widenedHigh(along->minimum(), along->maximum()));
}

void Tbhfrm1::LayerPictureClick(BoreholeColumnTool* tool, Qt::MouseButton button, QPointF position) {
    int i = -1;
    for (size_t j = 0; j < boreholes.size(); ++j)
        if (boreholes[j].imageTool == tool) i = static_cast<int>(j);
    if (i < 0) return;
    // A click on another record's column first makes it current and redraws.
    if (i != current) {
        current = i;
        ShowBorehole(current);
        Repaint();
    }
    const int k = tool->layerAt(position);
    if (!hasLayer(boreholes[current], k)) return;
    // Selects the clicked layer's grid row; a right click on an editable record then opens the
    // fill editor for it.
    AdvStringGrid1->setCurrentCell(std::max(1, AdvStringGrid1->col()), k + 1);
    if (button != Qt::RightButton || !Editable(current)) return;
    carotagedata& b = boreholes[current];
    LayerFill fill{b.patterns[k], b.colors[k]};
    if (!editFill(fill)) return;
    b.patterns[k] = fill.pattern;
    b.colors[k] = fill.color;
    AdvStringGrid1->viewport()->update();
    Repaint();
}

// Every caller leaves the fill unchanged when this returns false.
bool Tbhfrm1::editFill(LayerFill& fill) { return EditLayerFill(this, fill); }

// ---- files ----

bool Tbhfrm1::OpenCrtFile(const QString& fileName) {
    // Read into a scratch list: the edited list is replaced only by a good read.
    arcar read;
    CrtReadOptions options;
    options.mtVariant = ProgramIsMtVariant();
    options.editorVisible = true;  // the editor keeps its columns in the layer shape
    const std::string path = fileName.toStdString();
    const CrtReadResult result = ReadCrtFile(path, read, options);
    // On a failed read the message is shown and the edited list is kept.
    if (result == CrtReadResult::Failed) {
        modal().message(this, windowTitle(), DataError + QStringLiteral(": ") + fileName);
        return false;
    }
    if (result == CrtReadResult::NotCrt) {
        // A borehole list; one that names no readable borehole keeps the edited list.
        if (!ReadBoreholeList(path, read) || read.empty()) {
            modal().message(this, windowTitle(), DataError + QStringLiteral(": ") + fileName);
            return false;
        }
    }
    // From here the read list replaces the edited one, rebuilt the same way as in SetBoreholes.
    releaseAll();
    boreholes = std::move(read);
    for (size_t i = 0; i < boreholes.size(); ++i) {
        boreholes[i].series = boreholes[i].imageTool = nullptr;
        ToEditorShape(boreholes[i]);
        PrepareBoreholeSeries(static_cast<int>(i));
    }
    // The reader shifts normCurve by the data index's mean median and leaves it without
    // logarithms; the editor norms its curves its own way.
    NormalizeCurves(boreholes);
    current = 0;
    ShowBorehole(0);
    Repaint();
    return true;
}

bool Tbhfrm1::SaveCrtFile(const QString& fileName) {
    // The list is written as it is held by the editor; a failure is reported and gives false.
    if (WriteCrtFile(fileName.toStdString(), boreholes, ProgramIsMtVariant())) return true;
    modal().message(this, windowTitle(), QStringLiteral("Cannot write ") + fileName);
    return false;
}

bool Tbhfrm1::LoadBackgroundPicture(const QString& fileName) {
    SecPlacement placement;
    bool loaded = false;
    // The .sec file names the picture and its placement; auto-transform is off so the picture is
    // read as stored.
    if (ReadSecFile(fileName.toStdString(), placement)) {
        QImageReader reader(QString::fromStdString(placement.picture));
        reader.setAutoTransform(false);
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            // Placed at its depths (a file of an earlier model section holds heights).
            const ChartAxis* depth = Chart1->leftAxis();
            double top = 0, bottom = 0;
            SecPlacementDepths(placement, depth->displayOffset, depth->displayFactor, top, bottom);
            SetBackground(picture, placement.x1, top, placement.x2, bottom);
            loaded = true;
        }
    }
    // Repaint runs even when nothing was loaded; the previous background is then kept.
    Repaint();
    return loaded;
}

int Tbhfrm1::SaveColumnBitmaps(const QString& chosenFile) {
    // Each active column tool's picture is written into the chosen file's folder under a name from
    // the record's fileName; the chosen file's own name is not used. Returns how many were
    // written, stopping at the first failure.
    Chart1->prepare();
    const QString folder = QFileInfo(chosenFile).absolutePath();
    int written = 0;
    for (const carotagedata& b : boreholes) {
        const BoreholeColumnTool* tool = toolOf(b);
        if (b.kind == 0 || !tool || !tool->active) continue;  // no column picture
        QImage picture = tool->renderPicture(10000);
        if (picture.isNull()) continue;
        // White is transparent.
        for (int y = 0; y < picture.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = qRgba(255, 255, 255, 0);
        }
        const QString name = folder + QLatin1Char('/') + QString::fromStdString(ColumnBitmapName(b.fileName));
        if (!SaveBytesAtomically(name, TransparentBmpBytes(picture))) {
            modal().message(this, windowTitle(), QStringLiteral("Cannot write ") + name);
            return written;
        }
        ++written;
    }
    return written;
}

// ---- commands ----

void Tbhfrm1::OpenClick() {
    const FileChoice choice = modal().openFile(this, QStringLiteral("Open"), QString(), OpenFilter, 1);
    if (!choice.accepted()) return;
    // Entry 2, the section file, loads a background picture; anything else is read as a carotage
    // file.
    if (choice.filterIndex == 2) LoadBackgroundPicture(choice.fileName);
    else OpenCrtFile(choice.fileName);
}

void Tbhfrm1::SaveClick() {
    const FileChoice choice = modal().saveFile(this, QStringLiteral("Save"), QString(), SaveFilter, 1);
    if (!choice.accepted()) return;
    if (choice.filterIndex == 2) {
        SaveColumnBitmaps(choice.fileName);
        return;
    }
    const QFileInfo info(choice.fileName);
    // The extension is always .crt: "a.b.txt" becomes "a.b.crt". beforeCrtSave runs first, when
    // set.
    const QString name = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".crt");
    if (beforeCrtSave) beforeCrtSave();
    SaveCrtFile(name);
}

void Tbhfrm1::AddBoreholeClick() {
    // AddBorehole does not repaint, so this does.
    AddBorehole();
    ShowBorehole(current);
    Repaint();
}

void Tbhfrm1::RemoveBoreholeClick() {
    // The last record cannot be removed, nor one of another line. Its chart objects go before the
    // record, since the record is their only reference.
    if (boreholes.size() < 2 || !Editable(current)) return;
    releaseRunTime(boreholes[current]);
    boreholes.erase(boreholes.begin() + current);
    // Removing the last of three records at index 2 leaves current 1.
    current = std::min(static_cast<int>(boreholes.size()) - 1, std::max(0, current));
    ShowBorehole(current);
    Repaint();
}

void Tbhfrm1::AddLayerClick() {
    if (editorMode_ != 0) return;
    // The selected grid row gives the layer: row 1 is layer 0.
    InsertLayer(AdvStringGrid1->row() - 1);
}

void Tbhfrm1::DeleteLayerClick() {
    if (editorMode_ != 0) return;
    DeleteLayer(AdvStringGrid1->row() - 1);
}

void Tbhfrm1::ColumnModeClick() {
    // Already in column mode, with no record or a record of another line, the click only sets the
    // checked states back, since pressing a checkable button toggles it.
    if (editorMode_ == 0 || !shown() || !Editable(current)) {
        updateModeButtons();
        return;
    }
    carotagedata& b = boreholes[current];
    // The record's series and tool are dropped and built again for its new column shape.
    releaseRunTime(b);
    MakeEmptyColumn(b);
    SetEditorMode(0);
    PrepareBoreholeSeries(current);
    ShowBorehole(current);
    Repaint();
}

void Tbhfrm1::CarotageButtonClick() {
    // The checked states are set back first; the carotage handler may then switch the looks
    // through setCurveModeLooks.
    updateModeButtons();
    if (carotageHandler) carotageHandler();
}

void Tbhfrm1::PrevClick() {
    if (boreholes.empty()) return;
    // The index stops at the first and last records.
    current = std::max(0, current - 1);
    ShowBorehole(current);
    Repaint();
}

void Tbhfrm1::NextClick() {
    if (boreholes.empty()) return;
    current = std::min(static_cast<int>(boreholes.size()) - 1, current + 1);
    ShowBorehole(current);
    Repaint();
}

// True limits the depth range reset to a single record (see Repaint).
void Tbhfrm1::RepaintClick() { Repaint(true); }

void Tbhfrm1::SortClick() {
    if (boreholes.empty()) return;
    SortBoreholesByX(boreholes);
    // The index stays; the grid and the fields show the borehole now at that index, the one the
    // edits go to.
    ShowBorehole(current);
    Repaint();
}

void Tbhfrm1::OptionsClick() { modal().popup(OptionsPopup, QCursor::pos()); }

void Tbhfrm1::LoadDefaultPaletteClick() {
    // Entry 3, the palette text file, is preselected.
    const FileChoice choice = modal().openFile(this, QStringLiteral("Load default palette"), QString(), PaletteOpenFilter, 3);
    if (!choice.accepted()) return;
    std::vector<std::string> lines;
    if (!ReadTextFileLines(choice.fileName.toStdString(), lines) || !ParsePaletteLines(lines, layerPalette)) {
        modal().message(this, windowTitle(), DataError + QStringLiteral(": ") + choice.fileName);
        return;
    }
    StringGrid1->viewport()->update();
}

void Tbhfrm1::SaveDefaultPaletteClick() {
    const FileChoice choice = modal().saveFile(this, QStringLiteral("Save default palette"), QString(), SaveFilter, 1);
    if (!choice.accepted()) return;
    const QFileInfo info(choice.fileName);
    // The extension is always .txt, whatever the chosen name had.
    const QString name = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".txt");
    if (!WriteFileAtomic(name.toStdString(), PaletteFileText(layerPalette)))
        modal().message(this, windowTitle(), QStringLiteral("Cannot write ") + name);
}

// The percent applies to every record but redraws nothing: the next Repaint or zoom uses it. With
// 2 percent and a range of 0..1000 the half-width becomes 20.
void Tbhfrm1::SetPercentClick() {
    QString answer = QStringLiteral("1");
    if (!modal().inputQuery(this, QStringLiteral("Set percent"), QStringLiteral("Percent"), answer)) return;
    double v = 0;
    // Text that is no number leaves the widths unchanged.
    if (!readNumber(answer, v)) return;
    for (carotagedata& b : boreholes) b.widthPercent = v;
}

void Tbhfrm1::ChartColorClick() {
    QColor c = abcToolbarButton1->property("chosenColor").value<QColor>();
    if (!modal().chooseColor(this, c)) return;
    setButtonColor(abcToolbarButton1, c);
    // The button keeps the colour for the next dialog.
    Chart1->backColor = c;
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void Tbhfrm1::ExchangeClick(FillExchange what) {
    // The editor starts from the fill remembered by the last non-left press on a C cell; what
    // decides whether pattern, colour or both are exchanged across all records.
    const LayerFill from{rememberedPattern, rememberedColor};
    LayerFill to = from;
    if (!editFill(to)) return;
    ExchangeLayerFills(boreholes, from, to, what);
    ShowBorehole(current);
    Repaint();
}

void Tbhfrm1::TimerTick() {
    // Stopped at once, so only the first tick does anything; firstTick_ keeps later ticks from
    // reopening the file.
    Timer1->stop();
    if (!firstTick_) return;
    firstTick_ = false;
    if (commandLineFile_.isEmpty()) return;
    // Only a .crt file is opened, in any case of letters: "A.CRT" is taken.
    if (QFileInfo(commandLineFile_).suffix().toLower() != QStringLiteral("crt")) return;
    if (!OpenCrtFile(commandLineFile_)) return;
    // The file named on the command line is what the user wants to see.
    ShowInFront(this);
}

// ---- the grids ----

bool Tbhfrm1::layerCellEditable(int col, int row) const {
    // Only H, Z and caption cells of existing layers are editable, in column mode and on a record
    // of the current line.
    if (editorMode_ != 0 || boreholes.empty() || !Editable(current)) return false;
    const carotagedata& b = boreholes[current];
    if (b.kind == 0 || row < 1 || row > static_cast<int>(b.depths.size())) return false;
    return col == ColH || col == ColZ || col == ColCaption;
}

void Tbhfrm1::layerCellValidate(int col, int row, QString& text, bool& valid) {
    carotagedata* b = shown();
    const int k = row - 1;
    if (!b || !layerCellEditable(col, row)) {
        valid = false;
        return;
    }
    if (col == ColCaption) {
        // A caption beyond the captions list first has the record's layer lists evened out by
        // NormalizeLayerLists.
        if (k >= static_cast<int>(b->captions.size())) NormalizeLayerLists(*b);
        b->captions[k] = text.toStdString();
    } else {
        // Thickness and depth must read as numbers from 0 to MaxLayerThickness; a missing result
        // is refused.
        const double v = TextToFloatChecked(text.trimmed().toStdString(), true, 0, MaxLayerThickness);
        bool taken = false;
        if (!IsMissing(v)) taken = col == ColH ? SetLayerThickness(*b, k, v) : quor::SetLayerDepth(*b, k, v);
        if (taken) {
            // When taken, the whole grid is refilled and the edited text replaced by the grid's
            // own formatted value, so thicknesses changed by a depth edit show at once.
            ShowBorehole(current);
            text = AdvStringGrid1->cell(col, row);
        } else {
            valid = false;
        }
    }
    // Repaint runs whether or not the value was taken.
    Repaint();
}

void Tbhfrm1::paintLayerCell(QPainter& painter, const QRect& rect, int, int row) {
    // Every C cell is painted white first; cells past the record's layers stay white.
    painter.fillRect(rect, Qt::white);
    if (boreholes.empty()) return;
    const carotagedata& b = boreholes[std::clamp(current, 0, static_cast<int>(boreholes.size()) - 1)];
    const int k = row - 1;
    if (!hasLayer(b, k)) return;
    FillPatternRect(painter, rect.adjusted(0, 0, -1, -1), b.patterns[k], RecordColor(b.colors[k]));
}

void Tbhfrm1::LayerCellMouseDown(int col, int row, Qt::MouseButton button, const QPoint& globalPos) {
    // Read before lastRow changes: a left press opens the fill editor only on a row that was
    // already the last one.
    const bool wasSelected = lastRow == row;
    if (button == Qt::LeftButton) lastRow = row;
    carotagedata* b = shown();
    const int k = row - 1;
    if (col != ColC || !b || !hasLayer(*b, k)) return;
    if (button == Qt::LeftButton) {
        if (!wasSelected || !Editable(current)) return;
        LayerFill fill{b->patterns[k], b->colors[k]};
        if (!editFill(fill)) return;
        // The record is fetched again through shown() after the modal fill editor.
        b = shown();
        b->patterns[k] = fill.pattern;
        b->colors[k] = fill.color;
        AdvStringGrid1->viewport()->update();
        Repaint();
        return;
    }
    // Any other button remembers this layer's fill for the exchange popup and opens it at the
    // press.
    rememberedPattern = b->patterns[k];
    rememberedColor = b->colors[k];
    modal().popup(ExchangePopup, globalPos);
}

void Tbhfrm1::PaletteMouseDown(int col, Qt::MouseButton button) {
    // Palette presses act only in column mode.
    if (editorMode_ != 0 || col < 0 || col >= LayerPaletteSize) return;
    carotagedata* b = shown();
    const int k = selectedLayer();
    if (!b || !hasLayer(*b, k)) return;
    if (button == Qt::LeftButton) {
        if (!Editable(current)) return;
        b->patterns[k] = layerPalette[col].pattern;
        b->colors[k] = layerPalette[col].color;
        Repaint();
    } else {
        // Storing a layer's fill into the palette does not change the record, so it is allowed on
        // any line.
        layerPalette[col] = {b->patterns[k], b->colors[k]};
    }
    AdvStringGrid1->viewport()->update();
    StringGrid1->viewport()->update();
}

// ---- the fields of the shown borehole ----

void Tbhfrm1::xEdited(const QString& text) {
    double v = 0;
    // Every keystroke that reads as a number moves the column at once; partial text such as "-" is
    // ignored.
    if (!shown() || !Editable(current) || !readNumber(text, v)) return;
    boreholes[current].x = v;
    Repaint();
}

void Tbhfrm1::titleEdited(const QString& text) {
    if (!shown()) return;
    boreholes[current].title = text.toStdString();
    Repaint();
}

void Tbhfrm1::angleEdited(const QString& text) {
    double v = 0;
    if (!shown() || !readNumber(text, v)) return;
    // The angle goes to the column tool at the next DrawColumns.
    boreholes[current].angle = v;
    Repaint();
}

QString Tbhfrm1::MouseReadout(QPointF pixel) const {
    const ChartAxis* depth = Chart1->leftAxis();
    const double x = Chart1->bottomAxis()->pixelToValue(pixel.x());
    // The depth is shown in display units: axis value 10 with offset 2 and factor 1.5 reads 18.
    const double z = (depth->pixelToValue(pixel.y()) + depth->displayOffset) * depth->displayFactor;
    return numberText(1, x) + QLatin1Char(' ') + numberText(1, z);
}

bool Tbhfrm1::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse moves over the chart update the status text; every event is still passed on.
    if (watched == Chart1 && event->type() == QEvent::MouseMove)
        StatusPanel->setText(MouseReadout(static_cast<QMouseEvent*>(event)->position()));
    return QDialog::eventFilter(watched, event);
}

}  // namespace quor
