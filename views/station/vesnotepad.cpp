// The VES notepad window: its grid, calculations, chart and editing commands.
// Sheets and files are in vesnotepad_files.cpp.
#include "views/station/vesnotepad.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/htmltext.h"
#include "ui/chart/pointtools.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "core/project/prepare.h"
#include "views/station/chartsetup.h"

namespace quor {

// Global pointer to the notepad window. The constructor sets it, and the destructor clears it only
// while it still points at that window, so a pointer to a later window is kept.
Tfrmeditor* frmeditor = nullptr;

namespace {

// Range pairs handed to readNumber per column: spacing, MN and current cells use the first, ΔU the
// second, K, ρa and ηa the rest.
constexpr double SpacingLow = 0.01, SpacingHigh = 10000;  // also MN and I
constexpr double VoltageLow = -10000, VoltageHigh = 10000;
constexpr double KLow = 1e-10, KHigh = 1e10;
constexpr double RhoLow = 0.001, RhoHigh = 1e8;
constexpr double EtaLow = -100, EtaHigh = 100;

// Indexed by array type, the same index that ComboBox1 returns and that SpacingHeader, mnShown,
// CalcKoeff and GeometricFactor switch on (0 Schlumberger through 5 Sapozhnikov).
const char* const arrayCaptions[] = {"Schlumberger", "Half-schlumberger", "Wenner",
                                     "Dipole-dipole", "Pole-Pole",         "Sapozhnikov array"};

// HTML captions: HtmlTextOut paints them in the grid header (AdvStringGrid1DrawCell), and they
// also serve as chart axis and series titles.
const QString rhoHtml = QStringLiteral("<font name=symbol>r<font name=arial size=-2>a");
const QString etaHtml = QStringLiteral("<font name=symbol>h<font name=arial size=-2>a");
const QString deltaUHtml = QStringLiteral("<font name=symbol>D<font name=arial>U");

// Types 2 (Wenner) and 4 (Pole-Pole) take no MN input; ComboBox1Change hides grid column 2 for
// them.
bool mnShown(int type) { return type != 2 && type != 4; }

// Computed values are shown with one significant digit after the leading ones.
QString numText(double v) { return QString::fromStdString(FloatToTextDigits(1, true, v)); }

// Callers check the result with IsMissing; every validation and calculation below rejects or skips
// a cell whose text fails here.
double readNumber(const QString& text, double low, double high) {
    return TextToFloatChecked(text.toStdString(), true, low, high);
}

// The apparent resistivity of a factor, a potential difference and a current: always positive,
// as the chart, the levelling and the interpretation take it.
double apparentResistivity(double k, double du, double i) { return std::fabs(k * du / i); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// construction

Tfrmeditor::Tfrmeditor(QWidget* parent) : QDialog(parent) {
    frmeditor = this;
    FormCreate();
}

Tfrmeditor::~Tfrmeditor() {
    if (frmeditor == this) frmeditor = nullptr;
}

// Caption of the spacing column per array type. Any index outside 0..5, such as the -1 that
// buildChart passes for the bottom axis, gives plain "SP".
QString Tfrmeditor::SpacingHeader(int type) {
    static const char* const headers[] = {"AB/2", "AO", "AB/2", "OO", "AM", "NA"};
    return type >= 0 && type < 6 ? QString::fromLatin1(headers[type]) : QStringLiteral("SP");
}

// Captions of grid columns 0..7: row number, spacing, MN, ΔU, current, factor K, ρa, ηa. Columns
// 3, 6 and 7 hold HTML and are painted by AdvStringGrid1DrawCell.
QString Tfrmeditor::ColumnHeader(int col) {
    switch (col) {
    case 0: return QStringLiteral("N");
    case 1: return QStringLiteral("SP");
    case 2: return QStringLiteral("MN");
    case 3: return deltaUHtml;
    case 4: return QStringLiteral("I");
    case 5: return QStringLiteral("K");
    case 6: return rhoHtml;
    case 7: return etaHtml;
    default: return {};
    }
}

void Tfrmeditor::FormCreate() {
    setObjectName("frmeditor");
    setWindowTitle("VES notepad");
    resize(1035, 860);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolbar creates Panel1 and Panel2, so it must run before the toolbar layout adds them.
    buildToolbar();
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName("ToolBar1");
    toolbar->setFixedHeight(49);
    auto* tl = new QHBoxLayout(toolbar);
    tl->setContentsMargins(2, 2, 2, 2);
    tl->addWidget(Panel1);
    tl->addWidget(Panel2);
    tl->addStretch(1);
    layout->addWidget(toolbar);

    abcBiSplit1 = new QSplitter(Qt::Horizontal, this);
    abcBiSplit1->setObjectName("abcBiSplit1");
    // AdvStringGrid1 and Chart1 must exist before they are added to the splitter below.
    buildGrid();
    buildChart();
    abcBiSplit1->addWidget(AdvStringGrid1);
    abcBiSplit1->addWidget(Chart1);
    abcBiSplit1->setChildrenCollapsible(false);
    layout->addWidget(abcBiSplit1, 1);
    buildMenus();
    // Sizes are set once both panes are in the splitter; 517 + 518 matches the 1035-pixel window
    // width set above.
    abcBiSplit1->setSizes({517, 518});
}

void Tfrmeditor::buildToolbar() {
    // Helper lambdas: each creates a widget, names it and appends it to the given panel's
    // horizontal layout, which the panel lambda creates.
    auto button = [this](QFrame* panel, const char* name, const QString& hint) {
        auto* b = new QToolButton(panel);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFixedHeight(30);
        panel->layout()->addWidget(b);
        return b;
    };
    auto edit = [](QFrame* panel, const char* name, const QString& text, int width) {
        auto* e = new QLineEdit(text, panel);
        e->setObjectName(name);
        e->setFixedWidth(width);
        panel->layout()->addWidget(e);
        return e;
    };
    auto panel = [this](const char* name) {
        auto* p = new QFrame(this);
        p->setObjectName(name);
        p->setFrameShape(QFrame::StyledPanel);
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(3);
        return p;
    };

    Panel1 = panel("Panel1");
    QStyle* st = style();
    SpeedButton7 = button(Panel1, "SpeedButton7", "Open text database");
    SpeedButton7->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    SpeedButton8 = button(Panel1, "SpeedButton8", "Save text database");
    SpeedButton8->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName("ComboBox1");
    for (const char* c : arrayCaptions) ComboBox1->addItem(QString::fromLatin1(c));
    ComboBox1->setCurrentIndex(0);
    Panel1->layout()->addWidget(ComboBox1);
    // Label3 and Edit5 (Binf, used by GeometricFactor as the B electrode position of type 5) start
    // hidden; ComboBox1Change shows them only for the Sapozhnikov array.
    Label3 = new QLabel("Binf", Panel1);
    Label3->setObjectName("Label3");
    Panel1->layout()->addWidget(Label3);
    Edit5 = edit(Panel1, "Edit5", "500", 40);
    Label3->setVisible(false);
    Edit5->setVisible(false);
    SpeedButton1 = button(Panel1, "SpeedButton1", "Add new point");
    SpeedButton1->setText("+");
    SpeedButton2 = button(Panel1, "SpeedButton2", "Delete current point");
    // U+2212, the minus sign, as the delete button's text.
    SpeedButton2->setText(QString(QChar(0x2212)));
    SpeedButton3 = button(Panel1, "SpeedButton3", "Copy worksheet ");
    SpeedButton3->setText("Copy");
    SpeedButton4 = button(Panel1, "SpeedButton4", "Paste worksheet");
    SpeedButton4->setText("Paste");
    SpeedButton5 = button(Panel1, "SpeedButton5", "Prev point\nRight click - First point");
    SpeedButton5->setArrowType(Qt::LeftArrow);
    SpeedButton6 = button(Panel1, "SpeedButton6", "Next point\nRight click - Last point");
    SpeedButton6->setArrowType(Qt::RightArrow);
    Label2 = new QLabel("1/1", Panel1);
    Label2->setObjectName("Label2");
    Label2->setMinimumWidth(40);
    Label2->setAlignment(Qt::AlignCenter);
    Panel1->layout()->addWidget(Label2);

    Panel2 = panel("Panel2");
    auto* xyz = new QLabel("XYZ", Panel2);
    xyz->setObjectName("Label1");
    Panel2->layout()->addWidget(xyz);
    Edit1 = edit(Panel2, "Edit1", "0", 52);
    Edit2 = edit(Panel2, "Edit2", "0", 52);
    Edit3 = edit(Panel2, "Edit3", "0", 40);
    Edit4 = edit(Panel2, "Edit4", "name", 66);
    auto* frq = new QLabel("Frq", Panel2);
    frq->setObjectName("Label4");
    Panel2->layout()->addWidget(frq);
    Edit6 = edit(Panel2, "Edit6", "0", 34);
    SpeedButton9 = button(Panel2, "SpeedButton9", "Goto interpretation mode");
    SpeedButton9->setText("Goto interpretation mode");

    // activated is emitted only for a choice made by the user, so ComboBox1Change then gets a
    // non-null sender and recalculates every row.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Change(ComboBox1); });
    // textEdited reacts to typing only; text set from code does not reach Edit5Change.
    connect(Edit5, &QLineEdit::textEdited, this, [this](const QString&) { Edit5Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    // The stepping buttons act on the press and tell the mouse buttons apart.
    SpeedButton5->installEventFilter(this);
    SpeedButton6->installEventFilter(this);
}

void Tfrmeditor::buildGrid() {
    AdvStringGrid1 = new StringGrid(this);
    StringGrid* g = AdvStringGrid1;
    g->setObjectName("AdvStringGrid1");
    // Eight columns (0 for row numbers, 1..7 for data) and one header row above DataRows data
    // rows; row 0 and column 0 are fixed.
    g->setGridSize(8, DataRows + 1);
    g->setFixedCols(1);
    g->setFixedRows(1);
    g->setDefaultColWidth(55);
    g->setColWidths(0, 30);
    g->setDefaultRowHeight(21);
    g->setEditable(true);
    g->setRangeSelect(true);
    g->setHint("Use Ctrl+C and Ctrl+V to copy/paste columns");
    for (int c = 0; c <= DataCols; ++c) g->setCell(c, 0, ColumnHeader(c));
    for (int r = 1; r <= DataRows; ++r) g->setCell(0, r, QString::number(r));

    g->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignCenter; };
    // Column 5 (K) is refused for editing: RecalcRow and AdvStringGrid1CellValidate write it from
    // the spacing and MN.
    g->onCanEditCell = [](int col, int) { return col != 5; };
    g->onCellValidate = [this](int c, int r, QString& t, bool& v) { AdvStringGrid1CellValidate(c, r, t, v); };
    g->onCellMouseDown = [this](int c, int r, Qt::MouseButton b, const QPoint& p) { AdvStringGrid1MouseDown(c, r, b, p); };
    g->onCellMouseMove = [this](int c, int r) { AdvStringGrid1MouseMove(c, r); };
    // The handler returns false for every cell it does not paint, leaving that cell to the grid.
    g->onDrawCell = [this](QPainter& p, const QRect& rect, int c, int r, const GridCellState&) {
        return AdvStringGrid1DrawCell(p, rect, c, r);
    };
    // Keys reach the window's handlers before the grid's own (Ctrl+C, Ctrl+V, Delete).
    g->installEventFilter(this);
    g->viewport()->installEventFilter(this);
}

// Paints only the header cells of ΔU, ρa and ηa, whose captions are HTML, centred in the cell.
// Example: a rect from 100 to 154 and a text 20 wide give x = 100 + 27 − 10 = 117.
bool Tfrmeditor::AdvStringGrid1DrawCell(QPainter& painter, const QRect& rect, int col, int row) {
    if (row != 0 || (col != 3 && col != 6 && col != 7)) return false;
    GridCellState state;
    state.fixed = true;
    // A fixed-cell state so the header gets the grid's fixed-cell colours and font.
    const GridCellLook look = AdvStringGrid1->cellLook(col, row, state);
    painter.fillRect(rect.adjusted(0, 0, 1, 1), look.background);
    painter.setFont(look.font);
    painter.setPen(look.fontColor);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QString text = AdvStringGrid1->cell(col, row);
    QSize extent;
    HtmlTextExtent(painter, text, extent);
    const int x = static_cast<int>(std::lround(rect.left() + std::abs(rect.left() - rect.right()) / 2.0 - extent.width() / 2.0));
    const int y = static_cast<int>(std::lround(rect.top() + std::abs(rect.top() - rect.bottom()) / 2.0 - extent.height() / 2.0));
    HtmlTextOut(painter, x, y, text);
    return true;
}

void Tfrmeditor::buildChart() {
    Chart1 = new Chart(this);
    Chart* c = Chart1;
    c->setObjectName("Chart1");
    c->backColor = Qt::white;
    c->chartLegend()->visible = false;
    c->title()->visible = false;
    c->zoomEnabled = false;
    c->panningEnabled = false;
    c->setChartMargins(8, 4, 8, 4);
    c->topAxis()->setVisible(false);

    auto axis = [](ChartAxis* a, bool logarithmic) {
        setupValueAxis(a, ChartColorBlack, logarithmic);
        AxisLook& l = a->axisLook();
        l.useStoredLimits = false;
        l.startPosition = 4;
        l.endPosition = 96;
        l.axisPen.width = 1;
    };
    ChartAxis* b = c->bottomAxis();
    // The bottom (spacing) and left (ρa) axes are logarithmic. The right (ηa) axis is linear,
    // since ηa may be zero or negative (EtaLow is −100).
    axis(b, true);
    b->setTitle(SpacingHeader(-1));
    ChartAxis* left = c->leftAxis();
    axis(left, true);
    left->setTitle(rhoHtml);
    left->cornerTitle = true;
    left->cornerTitlePos = 1;
    ChartAxis* right = c->rightAxis();
    axis(right, false);
    right->setTitle(etaHtml);
    right->cornerTitle = true;
    right->cornerTitlePos = 2;
    right->axisLook().labels = true;
    right->axisLook().increment = 5;
    right->axisLook().grid.visible = false;
    right->axisLook().minorGrid.visible = false;
    for (ChartAxis* a : {b, left, right}) a->applyLook();

    // Each series keeps a value list ("ind1" or "ind2") holding, per point, the grid row it came
    // from. RedrawChart fills it, and the click and drag handlers read it back.
    auto series = [c](ChartAxis* vert, ChartColor color, const QString& title, const char* list) {
        ChartSeries* s = c->addSeries(ChartSeriesType::Line, c->bottomAxis(), vert);
        SeriesLook& l = s->seriesLook();
        l.seriesColor = color;
        l.linePen = lookPen(color, psSolid, 2);
        l.pointer.visible = true;
        l.pointer.style = psCircle;
        l.pointer.horizSize = l.pointer.vertSize = 3;
        l.pointer.pen = lookPen(color);
        l.pointer.brush.color = color;
        l.pointer.brush.style = bsSolid;
        // Points carry their colours (the colour "none" ends a segment's line).
        l.colorEachPoint = false;
        s->noneEndsSegment = true;
        s->showInLegend = false;
        s->setTitle(title);
        s->valueList(list);
        return s;
    };
    Series1 = series(left, RgbColor(255, 0, 0), rhoHtml, "ind1");
    Series1->setObjectName("Series1");
    Series2 = series(right, RgbColor(0, 0, 255), etaHtml, "ind2");
    Series2->setObjectName("Series2");

    connect(c, &Chart::clickSeries, this, [this](ChartSeries* s, int i, QMouseEvent*) { Chart1ClickSeries(s, i); });
    c->installEventFilter(this);
    setupChartTools();
}

void Tfrmeditor::setupChartTools() {
    // The marker of the point nearest to the mouse over both curves; the drag tool works on
    // the curve it marks.
    ChartTool2 = new NearestPointTool;
    ChartTool2->series = {Series1, Series2};
    ChartTool2->size = 5;
    ChartTool2->drawLine = false;
    ChartTool2->pen = QPen(Qt::black, 1);
    // The drag tool switches to the marked curve only while no point is held, so a drag in
    // progress stays on its curve.
    ChartTool2->onChange = [this](NearestPointTool* t) {
        if (t->markedSeries() && ChartTool1->heldIndex() < 0) ChartTool1->series = t->markedSeries();
    };
    ChartTool1 = new DragPointTool;
    ChartTool1->series = Series1;
    ChartTool1->style = DragPointTool::Style::Vertical;
    // heldIndex() ≥ 0 means the point is still held, and each move writes its value to the grid.
    // Otherwise the point was released.
    ChartTool1->onDragPoint = [this](DragPointTool* t, int index) {
        if (t->heldIndex() >= 0) {
            ChartTool1DragPoint(t->series, index);
            return;
        }
        // Released: the axis scales itself again.
        if (t->series) {
            AxisLook& l = t->series->vertAxis()->axisLook();
            l.automatic = l.automaticMinimum = l.automaticMaximum = true;
        }
        // Clearing dragSeries_ makes the next Ctrl-drag take its starting value from the ρa cell,
        // not from dragPrevious_.
        dragSeries_ = nullptr;
        Chart1->replot();
    };
    Chart1->addTool(ChartTool2);
    Chart1->addTool(ChartTool1);
}

void Tfrmeditor::buildMenus() {
    // Adds a named action whose trigger calls the given member slot.
    auto item = [this](QMenu* m, const char* name, const QString& caption, void (Tfrmeditor::*slot)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    item(PopupMenu1, "Deletepoint1", "Delete line", &Tfrmeditor::Deletepoint1Click);
    item(PopupMenu1, "Insertpoint1", "Insert line", &Tfrmeditor::Insertpoint1Click);
    item(PopupMenu1, "Copyline1", "Copy line", &Tfrmeditor::Copyline1Click);
    item(PopupMenu1, "Pasteline1", "Paste line", &Tfrmeditor::Pasteline1Click);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    item(PopupMenu2, "PastefromExcel1", "Paste from Excel", &Tfrmeditor::PastefromExcel1Click);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    item(PopupMenu3, "Shiftsegmentstofirst1", "Shift segments to first", &Tfrmeditor::Shiftsegmentstofirst1Click);
    item(PopupMenu3, "Shiftsegmentstolast1", "Shift segments to last", &Tfrmeditor::Shiftsegmentstolast1Click);
    item(PopupMenu3, "Shiftsegmentstouser1", "Shift segments to user", &Tfrmeditor::Shiftsegmentstouser1Click);
}

// ---------------------------------------------------------------------------------------------
// cells

QString Tfrmeditor::cellText(int col, int row) const {
    // While AdvStringGrid1CellValidate runs, the cell being checked reads as its new, not yet
    // stored text, so CalcKoeff and cellValue see the row as it will be.
    if (col == pendingCol_ && row == pendingRow_) return pendingText_;
    return AdvStringGrid1->cell(col, row);
}

// Yields the missing marker when the text fails readNumber; callers test it with IsMissing.
double Tfrmeditor::cellValue(int col, int row, double low, double high) const {
    return readNumber(cellText(col, row), low, high);
}

void Tfrmeditor::setCellText(int col, int row, const QString& text) { AdvStringGrid1->setCell(col, row, text); }

int Tfrmeditor::arrayType() const { return ComboBox1->currentIndex(); }

// Order: the Binf edit's own text, then the current sheet's stored binf, then 500 when there is no
// valid sheet index.
double Tfrmeditor::currentBinf() const {
    // The shown edit first: a pasted worksheet brings its own until it is stored.
    const double shown = TextToFloatChecked(Edit5->text().toStdString(), true, 0, 0);
    if (!IsMissing(shown)) return shown;
    if (currentSheet >= 0 && currentSheet < static_cast<int>(sheets.size())) return sheets[size_t(currentSheet)].binf;
    return 500;
}

double Tfrmeditor::rowMn(int row) const {
    // A Wenner curve is one segment: its MN differs on every row.
    if (arrayType() == 2) return NoValueMarker;
    return cellValue(2, row, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// calculations

double Tfrmeditor::GeometricFactor(int type, double s, double m, double binf) {
    // Four-electrode factor K = 2π / (1/AM − 1/AN − 1/BM + 1/BN), from electrode positions A=a,
    // B=b, M=mm, N=n on a line, per array type. s is the spacing cell and m the MN cell.
    long double a, b, mm, n;
    const long double S = s, M = m;
    switch (type) {
    // Schlumberger: s = 10 and m = 2 give AM = BN = 9 and AN = BM = 11, so d = 4/99 and K =
    // 2π·99/4 ≈ 155.5.
    case 0: a = -S, b = S, mm = -M / 2, n = M / 2; break;
    // Half-Schlumberger: A is put at −1e8, so its two terms are nearly zero and K follows from B,
    // M and N.
    case 1: a = -1e8L, b = S, mm = -M / 2, n = M / 2; break;
    // Wenner: M and N at ±S/3, so AM = 2S/3 and K = 4πS/3. The MN cell is not used.
    case 2: a = -S, b = S, mm = -S / 3, n = S / 3; break;
    case 3: a = -S / 2 - M / 2, b = -S / 2 + M / 2, mm = S / 2 - M / 2, n = S / 2 + M / 2; break;
    // Pole-Pole: B and N are 1e10 away, leaving K ≈ 2π·S from AM = S.
    case 4: a = 0, b = 1e10L, mm = S, n = -1e10L; break;
    // Sapozhnikov: s = 10, m = 5 and binf = 500 give d ≈ 1/15 − 1/10 − 1/505 + 1/500 ≈ −0.0333 and
    // K ≈ −188.6. A negative K like this is why callers take absFactor.
    case 5: a = S, b = binf, mm = -M, n = 0; break;
    default: return NoValueMarker;
    }
    const long double am = std::fabs(a - mm), an = std::fabs(a - n), bm = std::fabs(b - mm), bn = std::fabs(b - n);
    // Coincident electrodes (a zero distance) or a NaN distance yield the missing marker instead
    // of a division by zero.
    if (!(am > 0) || !(an > 0) || !(bm > 0) || !(bn > 0)) return NoValueMarker;
    const long double d = 1.0L / am - 1.0L / an - 1.0L / bm + 1.0L / bn;
    // A zero or non-finite sum would give an infinite or meaningless K, so it also yields the
    // missing marker.
    if (d == 0 || !std::isfinite(static_cast<double>(d))) return NoValueMarker;
    const long double twoPi = 6.283185307179586L;
    const double k = static_cast<double>(twoPi / d);
    return std::isfinite(k) ? k : NoValueMarker;
}

double Tfrmeditor::CalcKoeff(int row) const {
    const double s = cellValue(1, row, SpacingLow, SpacingHigh);
    if (IsMissing(s)) return NoValueMarker;
    const int type = arrayType();
    double m = NoValueMarker;
    if (type == 0 || type == 1 || type == 3 || type == 5) {
        m = cellValue(2, row, SpacingLow, SpacingHigh);
        if (IsMissing(m)) return NoValueMarker;
        // Schlumberger-type arrays need AB > MN, i.e. 2·s > m. For example, s = 1 and m = 3 give
        // no factor.
        if ((type == 0 || type == 1) && !(2 * s > m)) return NoValueMarker;
    }
    // For types 2 and 4, m stays missing; GeometricFactor does not read it for those types.
    return GeometricFactor(type, s, m, currentBinf());
}

namespace {
// Keeps the missing marker as it is, so IsMissing still recognises it after the absolute value is
// taken.
double absFactor(double k) { return IsMissing(k) ? k : std::fabs(k); }
}  // namespace

void Tfrmeditor::RecalcRow(int row) {
    const double k = absFactor(CalcKoeff(row));
    if (!IsMissing(k)) {
        setCellText(5, row, numText(k));
        const double i = cellValue(4, row, SpacingLow, SpacingHigh);
        const double du = cellValue(3, row, VoltageLow, VoltageHigh);
        if (!IsMissing(i) && !IsMissing(du)) setCellText(6, row, numText(apparentResistivity(k, du, i)));
    } else {
        // Without a factor, spacing and MN texts that do not read in range are wiped. ρa and the
        // other cells are left untouched.
        if (IsMissing(cellValue(1, row, SpacingLow, SpacingHigh))) setCellText(1, row, QString());
        if (IsMissing(cellValue(2, row, SpacingLow, SpacingHigh))) setCellText(2, row, QString());
        setCellText(5, row, QString());
    }
}

void Tfrmeditor::RecalcAll() {
    for (int r = 1; r <= DataRows; ++r) RecalcRow(r);
    RedrawChart();
}

void Tfrmeditor::ClearData() {
    for (int r = 1; r <= DataRows; ++r)
        for (int c = 1; c <= DataCols; ++c) setCellText(c, r, QString());
    RedrawChart();
}

// With a null sender, only the header, axis title, MN column and Binf visibility are updated and
// the chart replotted; no row is recalculated.
void Tfrmeditor::ComboBox1Change(QObject* sender) {
    const int type = arrayType();
    const QString header = SpacingHeader(type);
    setCellText(1, 0, header);
    Chart1->bottomAxis()->setTitle(header);
    Chart1->bottomAxis()->applyLook();
    AdvStringGrid1->setGridColumnHidden(2, !mnShown(type));
    Label3->setVisible(type == 5);
    Edit5->setVisible(type == 5);
    if (sender) RecalcAll();
    else Chart1->replot();
}

// An unreadable Binf text changes nothing. Otherwise the value is stored in the current sheet and
// every row's K and ρa follow it.
void Tfrmeditor::Edit5Change() {
    const double v = TextToFloatChecked(Edit5->text().toStdString(), true, 0, 0);
    if (IsMissing(v)) return;
    if (currentSheet >= 0 && currentSheet < static_cast<int>(sheets.size())) sheets[size_t(currentSheet)].binf = v;
    for (int r = 1; r <= DataRows; ++r) RecalcRow(r);
    RedrawChart();
}

void Tfrmeditor::AdvStringGrid1CellValidate(int col, int row, QString& text, bool& valid) {
    // The checks read the row with the new text in its cell.
    struct Pending {
        Tfrmeditor* f;
        ~Pending() { f->pendingCol_ = f->pendingRow_ = -1; }
    } restore{this};
    pendingCol_ = col;
    pendingRow_ = row;
    pendingText_ = text;

    switch (col) {
    case 1:
    case 2: {
        if (IsMissing(readNumber(text, SpacingLow, SpacingHigh))) {
            valid = false;
            return;
        }
        const double k = absFactor(CalcKoeff(row));
        if (IsMissing(k)) {
            // An MN the array cannot have with the row's spacing.
            if (col == 2 && !IsMissing(cellValue(1, row, SpacingLow, SpacingHigh))) {
                valid = false;
                return;
            }
            // A spacing that leaves the row without a factor takes the old one away with it.
            setCellText(5, row, QString());
        } else {
            setCellText(5, row, numText(k));
            // The K just written must itself read inside KLow..KHigh before ρa is recomputed from
            // it.
            if (!IsMissing(cellValue(5, row, KLow, KHigh))) {
                const double i = cellValue(4, row, SpacingLow, SpacingHigh);
                const double du = cellValue(3, row, VoltageLow, VoltageHigh);
                if (!IsMissing(i) && !IsMissing(du)) setCellText(6, row, numText(apparentResistivity(k, du, i)));
            }
        }
        break;
    }
    case 3:
    case 4: {
        const double v = readNumber(text, VoltageLow, VoltageHigh);
        if (IsMissing(v)) {
            valid = false;
            return;
        }
        const double k = absFactor(CalcKoeff(row));
        if (!IsMissing(k) && !IsMissing(cellValue(5, row, KLow, KHigh))) {
            // In the current column, the new text is the current; in the ΔU column, the new value
            // v is ΔU.
            const double i = col == 3 ? cellValue(4, row, SpacingLow, SpacingHigh) : readNumber(text, SpacingLow, SpacingHigh);
            const double du = col == 3 ? v : cellValue(3, row, VoltageLow, VoltageHigh);
            if (!IsMissing(i) && !IsMissing(du)) setCellText(6, row, numText(apparentResistivity(k, du, i)));
        }
        break;
    }
    case 6:
        if (IsMissing(readNumber(text, RhoLow, RhoHigh))) {
            valid = false;
            return;
        }
        break;
    case 7:
        if (IsMissing(readNumber(text, EtaLow, EtaHigh))) {
            valid = false;
            return;
        }
        break;
    // Column 0, column 5 (K) and any other column are refused.
    default:
        valid = false;
        return;
    }
    // batch_ is set during fill and paste, which redraw once at the end instead of once per cell.
    if (!batch_) RedrawChart();
}

// ---------------------------------------------------------------------------------------------
// chart

void Tfrmeditor::BuildRows(adata& rows) const {
    // Collects the rows that can be plotted, with their spacing, MN, ρa, ηa and grid row number.
    rows.clear();
    for (int r = 1; r <= DataRows; ++r) {
        const double x = cellValue(1, r, 0, 0);
        const double rho = cellValue(6, r, 0, 0);
        // A resistivity of 0 (or below) has no place on the logarithmic axis nor in the levelling.
        if (IsMissing(x) || IsMissing(rho) || !(rho > 0)) continue;
        rows.push_back({x, rowMn(r), rho, cellValue(7, r, 0, 0), r});
    }
    // Sorted by MN, then by spacing, so each MN forms one run of rows (a segment). The stable sort
    // keeps grid order for equal keys.
    std::stable_sort(rows.begin(), rows.end(), [](const NotepadDataRow& a, const NotepadDataRow& b) {
        return a.mn < b.mn || (a.mn == b.mn && a.x < b.x);
    });
}

void Tfrmeditor::RedrawChart() {
    adata rows;
    BuildRows(rows);
    Series1->clear();
    Series2->clear();
    const size_t n = rows.size();
    // The chargeability points: each ends its line where the next one lies in another segment.
    std::vector<size_t> etaRows;
    for (size_t i = 0; i < n; ++i)
        if (!IsMissing(rows[i].etaA)) etaRows.push_back(i);
    for (size_t i = 0; i < n; ++i) {
        // A point whose next point has another MN gets the colour "none", which ends the line
        // there. For MN values 1, 1, 5, 5, the line breaks between the second and third points.
        const bool ends = i + 1 < n && rows[i].mn != rows[i + 1].mn;
        const int p = Series1->addXY(rows[i].x, rows[i].rhoA, ends ? ChartColorNone : RgbColor(255, 0, 0));
        Series1->valueList("ind1").values[size_t(p)] = rows[i].row;
    }
    for (size_t k = 0; k < etaRows.size(); ++k) {
        const NotepadDataRow& r = rows[etaRows[k]];
        // ηa points are joined only among rows that have an ηa, so a segment's end is judged
        // against the next such row.
        const bool ends = k + 1 < etaRows.size() && r.mn != rows[etaRows[k + 1]].mn;
        const int p = Series2->addXY(r.x, r.etaA, ends ? ChartColorNone : RgbColor(0, 0, 255));
        Series2->valueList("ind2").values[size_t(p)] = r.row;
    }
    Chart1->replot();
}

// Missing values (e.g. a Wenner row's MN) are dropped before quor::AddUniqueValue sees them with
// the tolerance.
void Tfrmeditor::AddUniqueValue(arofdoubleM& values, double tolerance, double value) {
    if (IsMissing(value)) return;
    quor::AddUniqueValue(values, tolerance, value);
}

void Tfrmeditor::SortAscending(arofdoubleM& values) { std::sort(values.begin(), values.end()); }

// Levels ρa across MN segments. Each segment gets a log offset from rows sharing a spacing with
// rows of other MN values, and the offsets are chained outward from a reference segment that stays
// put.
void Tfrmeditor::ShiftSegments(adata& rows, int mode) {
    arofdoubleM values;
    for (const NotepadDataRow& r : rows) AddUniqueValue(values, 1e-5, r.mn);
    SortAscending(values);
    const int count = static_cast<int>(values.size());
    if (count <= 1) return;
    // mode −1 picks the first segment (smallest MN), −2 the last, and k ≥ 1 the k-th. Mode 0 or an
    // index past the count returns without change.
    const int ref = mode == -1 ? 0 : mode == -2 ? count - 1 : mode - 1;
    if (mode < -2 || ref < 0 || ref >= count) return;

    std::vector<asegm> segs(static_cast<size_t>(count));
    for (int s = 0; s < count; ++s) {
        for (size_t e = 0; e < rows.size(); ++e) {
            if (rows[e].mn != values[size_t(s)]) continue;
            for (size_t o = 0; o < rows.size(); ++o) {
                // Rows without an MN belong to no segment and level nothing.
                if (o == e || rows[o].x != rows[e].x || IsMissing(rows[o].mn)) continue;
                // Pairs each row e of this segment with every row o at the same spacing: "up" when
                // o has a larger MN, "down" when o has a smaller one.
                if (rows[o].mn > rows[e].mn) segs[size_t(s)].pairsUp.push_back({int(e), int(o)});
                else if (rows[o].mn < rows[e].mn) segs[size_t(s)].pairsDown.push_back({int(e), int(o)});
            }
        }
        arofdoubleM up, down;
        for (auto [e, o] : segs[size_t(s)].pairsUp)
            AddUniqueValue(up, 1e-5, std::log(rows[size_t(o)].rhoA) - std::log(rows[size_t(e)].rhoA));
        for (auto [e, o] : segs[size_t(s)].pairsDown)
            AddUniqueValue(down, 1e-5, std::log(rows[size_t(e)].rhoA) - std::log(rows[size_t(o)].rhoA));
        // up is the mean of ln(ρo/ρe) toward larger MN, down the mean of ln(ρe/ρo) toward smaller
        // MN; a segment without such pairs gets 0.
        segs[size_t(s)].up = up.empty() ? 0 : MeanValue(up);
        segs[size_t(s)].down = down.empty() ? 0 : MeanValue(down);
    }
    segs[size_t(ref)].total = 0;
    // Totals chain from the reference. Example: MN 1 and MN 5 overlap at one spacing with ρa 100
    // and 120, so up(0) = down(1) = ln 1.2. With the first as reference, total(1) = −ln 1.2 and
    // 120 becomes 100; with the last, total(0) = +ln 1.2 and 100 becomes 120.
    for (int s = ref + 1; s < count; ++s) segs[size_t(s)].total = segs[size_t(s - 1)].total - segs[size_t(s)].down;
    for (int s = ref - 1; s >= 0; --s) segs[size_t(s)].total = segs[size_t(s + 1)].total + segs[size_t(s)].up;
    // Only the rows that move are rewritten: the others keep their texts as typed.
    for (int s = 0; s < count; ++s) {
        if (segs[size_t(s)].total == 0) continue;
        for (NotepadDataRow& r : rows) {
            if (r.mn != values[size_t(s)]) continue;
            // Multiplies ρa by exp(total) and writes the rounded text back to column 6.
            r.rhoA = std::exp(std::log(r.rhoA) + segs[size_t(s)].total);
            setCellText(6, r.row, numText(r.rhoA));
        }
    }
    RedrawChart();
}

void Tfrmeditor::ChartTool1DragPoint(ChartSeries* series, int index) {
    if (!series || index < 0 || index >= series->count()) return;
    if (series == Series1) {
        const ChartValueList& ind = Series1->valueList("ind1");
        const int row = static_cast<int>(ind.values[size_t(index)]);
        const double value = series->yValue(index);
        // With Ctrl held at the mouse press (shiftState), the other points of the same MN segment
        // move by the same factor as the dragged point.
        if (shiftState & Qt::ControlModifier) {
            // The factor since the last call of this drag (the cell holds a rounded text).
            const double old = dragSeries_ == series && dragIndex_ == index ? dragPrevious_ : cellValue(6, row, 0, 0);
            if (!IsMissing(old) && old > 0 && value > 0) {
                const double factor = value / old;  // exp(ln value - ln old)
                const double m0 = rowMn(row);
                for (int j = 0; j < series->count(); ++j) {
                    if (j == index) continue;
                    const int rj = static_cast<int>(ind.values[size_t(j)]);
                    if (rowMn(rj) != m0) continue;
                    const double y = series->yValue(j) * factor;
                    series->setXY(j, series->xValue(j), y);
                    setCellText(6, rj, numText(y));
                }
            }
        }
        // The dragged point's own ρa cell is written on each move. For ηa (Series2), only the ηa
        // cell follows and no other point moves.
        setCellText(6, row, numText(value));
        dragSeries_ = series;
        dragIndex_ = index;
        dragPrevious_ = value;
        Series1->updateCurveData();
    } else if (series == Series2) {
        const int row = static_cast<int>(Series2->valueList("ind2").values[size_t(index)]);
        setCellText(7, row, numText(series->yValue(index)));
    }
    Chart1->replot();
}

void Tfrmeditor::Chart1ClickSeries(ChartSeries* series, int index) {
    const char* list = series == Series1 ? "ind1" : series == Series2 ? "ind2" : nullptr;
    if (!list || index < 0 || index >= series->count()) return;
    const int row = static_cast<int>(series->valueList(list).values[size_t(index)]);
    // Rows outside 1..DataRows are ignored, so a stray index in the value list never selects a
    // header or missing row.
    if (row < 1 || row > DataRows) return;
    // A point taken by the drag tool: the axis keeps its scale while the point moves.
    if (ChartTool1 && ChartTool1->heldIndex() >= 0 && series == ChartTool1->series) SwitchOffAutoScale(series->vertAxis());
    // Keeps the grid's current column unless it is column 0, which would select the row-number
    // cell.
    const int col = AdvStringGrid1->col() >= 1 ? AdvStringGrid1->col() : 1;
    AdvStringGrid1->setCurrentCell(col, row);
}

bool Tfrmeditor::Chart1MouseDown(QMouseEvent* event) {
    // Modifiers are kept for ChartTool1DragPoint, and dragSeries_ is cleared so a new drag starts
    // from the cell value.
    shiftState = event->modifiers();
    dragSeries_ = nullptr;
    if (event->button() != Qt::RightButton || (event->modifiers() & Qt::ShiftModifier)) return false;
    const QRect plot = Chart1->plotRect();
    const QPoint p = event->position().toPoint();
    // A right press left of, above or below the plot area opens the segment-shift menu and is
    // consumed. Inside the plot, or with Shift, it passes on to the chart.
    if (p.x() < plot.left() || p.y() < plot.top() || p.y() > plot.bottom()) {
        modal().popup(PopupMenu3, event->globalPosition().toPoint());
        return true;
    }
    return false;
}

void Tfrmeditor::Shiftsegmentstofirst1Click() {
    adata rows;
    BuildRows(rows);
    ShiftSegments(rows, -1);
}

void Tfrmeditor::Shiftsegmentstolast1Click() {
    adata rows;
    BuildRows(rows);
    ShiftSegments(rows, -2);
}

void Tfrmeditor::Shiftsegmentstouser1Click() {
    // The answer is a 1-based segment number in order of ascending MN, with 1 pre-filled.
    QString answer = QStringLiteral("1");
    if (!modal().inputQuery(this, "Set segment index", QString(), answer)) return;
    bool ok = false;
    const int k = answer.trimmed().toInt(&ok);
    if (!ok) {
        modal().message(this, QStringLiteral("Error"), QStringLiteral("'%1' is not a valid integer value").arg(answer));
        return;
    }
    // ShiftSegments also rejects numbers past the segment count.
    if (k < 1) return;  // no such segment
    adata rows;
    BuildRows(rows);
    ShiftSegments(rows, k);
}

// ---------------------------------------------------------------------------------------------
// grid mouse, keys and line commands

void Tfrmeditor::AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button, const QPoint& globalPos) {
    clickedCol = col;
    clickedRow = row;
    // A left press arms fill-drag; eventFilter disarms it on the left button's release over the
    // viewport.
    if (button == Qt::LeftButton) {
        fillActive_ = true;
        return;
    }
    if (button != Qt::RightButton || row < 1) return;
    // A right press on a row number opens the line menu; a right press on any data column but K
    // opens the paste menu.
    if (col == 0) {
        modal().popup(PopupMenu1, globalPos);
    } else if (col != 5) {
        modal().popup(PopupMenu2, globalPos);
    }
}

void Tfrmeditor::AdvStringGrid1MouseMove(int col, int row) {
    // Fill-drag copies the pressed cell only within its own column, and only in MN (2) or current
    // (4).
    if (!fillActive_ || row < 1 || col != clickedCol || row == clickedRow || clickedRow < 1) return;
    if (col != 2 && col != 4) return;
    FillDown(col, clickedRow, row);
}

void Tfrmeditor::FillDown(int col, int from, int to) {
    if (from < 1 || from > DataRows || to < 1 || to > DataRows) return;
    const QString text = AdvStringGrid1->cell(col, from);
    batch_ = true;
    // Rows between the two ends, both included, take the source text through editCell. batch_
    // keeps AdvStringGrid1CellValidate from redrawing per cell, and one RedrawChart follows.
    for (int r = std::min(from, to); r <= std::max(from, to); ++r) AdvStringGrid1->editCell(col, r, text);
    batch_ = false;
    RedrawChart();
}

void Tfrmeditor::Deletepoint1Click() {
    if (clickedRow < 1 || clickedRow > DataRows) return;
    // Rows below move up by one, and the last row is emptied; column 0 keeps its row numbers.
    for (int r = clickedRow; r < DataRows; ++r)
        for (int c = 1; c <= DataCols; ++c) setCellText(c, r, AdvStringGrid1->cell(c, r + 1));
    for (int c = 1; c <= DataCols; ++c) setCellText(c, DataRows, QString());
    RedrawChart();
}

void Tfrmeditor::Insertpoint1Click() {
    if (clickedRow < 1 || clickedRow > DataRows) return;
    // Rows from the clicked one move down by one; the last row's content is dropped.
    for (int r = DataRows; r > clickedRow; --r)
        for (int c = 1; c <= DataCols; ++c) setCellText(c, r, AdvStringGrid1->cell(c, r - 1));
    for (int c = 1; c <= DataCols; ++c) setCellText(c, clickedRow, QString());
    RedrawChart();
}

void Tfrmeditor::Copyline1Click() {
    if (clickedRow < 1 || clickedRow > DataRows) return;
    // Holds the texts of columns 1..DataCols of the clicked row for Pasteline1Click.
    clipLine.clear();
    for (int c = 1; c <= DataCols; ++c) clipLine.push_back(AdvStringGrid1->cell(c, clickedRow).toStdString());
}

void Tfrmeditor::Pasteline1Click() {
    if (clipLine.empty() || clickedRow < 1 || clickedRow > DataRows) return;
    for (int c = 1; c <= DataCols && c <= static_cast<int>(clipLine.size()); ++c)
        setCellText(c, clickedRow, QString::fromStdString(clipLine[size_t(c - 1)]));
    RedrawChart();
}

void Tfrmeditor::PastefromExcel1Click() {
    // The paste starts at the clicked cell when it is a data cell; otherwise it starts at the
    // current selection.
    if (clickedCol >= 1 && clickedRow >= 1) AdvStringGrid1->setCurrentCell(clickedCol, clickedRow);
    pasteClipboard();
}

// Tab-separated text of the selection, one line per row, each ending in a newline. Hidden columns
// are skipped, e.g. MN in Wenner.
QString Tfrmeditor::selectionText() const {
    const QRect r = AdvStringGrid1->selectionRect();
    if (r.isNull()) return {};
    QString out;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool first = true;
        for (int x = r.left(); x <= r.right(); ++x) {
            if (AdvStringGrid1->gridColumnHidden(x)) continue;
            if (!first) out += u'\t';
            first = false;
            out += AdvStringGrid1->cell(x, y);
        }
        out += u'\n';
    }
    return out;
}

void Tfrmeditor::copySelection() {
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(selectionText());
}

int Tfrmeditor::pasteText(const QString& text) {
    const QRect sel = AdvStringGrid1->selectionRect();
    if (sel.isNull() || text.isEmpty()) return 0;
    QString t = text;
    // CR-LF and lone CR become LF, and the trailing empty line left by a final newline is dropped.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    // The shown columns from the selection's left on: a pasted table fills what the user sees.
    std::vector<int> cols;
    // Pasted fields map onto shown columns from the selection's left, starting at 1 or later. In
    // Wenner, fields 10, 5, 2 from column 1 land in columns 1, 3 and 4.
    for (int c = std::max(1, sel.left()); c <= DataCols; ++c)
        if (!AdvStringGrid1->gridColumnHidden(c)) cols.push_back(c);
    int written = 0;
    batch_ = true;
    for (int dy = 0; dy < lines.size(); ++dy) {
        const int row = sel.top() + dy;
        if (row > DataRows) break;
        const QStringList cells = lines[dy].split(u'\t');
        for (int dx = 0; dx < cells.size() && dx < static_cast<int>(cols.size()); ++dx) {
            const int col = cols[size_t(dx)];
            // A field aimed at a column refused for editing (K) is skipped and still uses up its
            // place.
            if (!AdvStringGrid1->canEditCell(col, row)) continue;
            const QString cell = cells[dx].trimmed();
            // An empty field clears the cell and counts as written. Other fields count only when
            // editCell accepts them.
            if (cell.isEmpty()) {
                setCellText(col, row, QString());
                ++written;
            } else if (AdvStringGrid1->editCell(col, row, cell)) {
                ++written;
            }
        }
    }
    batch_ = false;
    // Every row is recalculated and the chart redrawn once, after batch_ is cleared.
    RecalcAll();
    return written;
}

void Tfrmeditor::pasteClipboard() {
    if (QClipboard* cb = QGuiApplication::clipboard()) pasteText(cb->text());
}

bool Tfrmeditor::FormShortCut(QKeyEvent* event) {
    // While a cell editor is open, Ctrl+C, Ctrl+V and Delete go to the editor.
    if (AdvStringGrid1->isEditing()) return false;
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return true;
    }
    // Delete without modifiers empties the current editable cell and recalculates that row. It is
    // consumed even when nothing is cleared.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const int c = AdvStringGrid1->col(), r = AdvStringGrid1->row();
        if (c >= 1 && r >= 1 && AdvStringGrid1->canEditCell(c, r)) {
            setCellText(c, r, QString());
            RecalcRow(r);
            RedrawChart();
        }
        return true;
    }
    return false;
}

bool Tfrmeditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AdvStringGrid1 && event->type() == QEvent::KeyPress) {
        if (FormShortCut(static_cast<QKeyEvent*>(event))) return true;
    } else if (watched == AdvStringGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) fillActive_ = false;
    } else if (watched == Chart1 && event->type() == QEvent::MouseButtonPress) {
        if (Chart1MouseDown(static_cast<QMouseEvent*>(event))) return true;
    } else if ((watched == SpeedButton5 || watched == SpeedButton6) && event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
        if (watched == SpeedButton5) SpeedButton5MouseDown(b);
        else SpeedButton6MouseDown(b);
        // The right button is consumed so the tool button does not act on it; the left button
        // passes on after SpeedButton5MouseDown or SpeedButton6MouseDown.
        return b == Qt::RightButton;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quor
