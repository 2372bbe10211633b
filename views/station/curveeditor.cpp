/*
 * Implements the modal "Edit data" dialog, which shows one station curve as a chart and as a table
 * and writes edited values back to the project. LoadCurve fills two series: Series1 keeps the
 * values as they were when opened, and Series2 is the edited copy, which carries per-point lists
 * "ind1".."ind5" and exclusion flags in "vis1". PrepareToShow then fills the table and fixes the
 * left axis. Drags, typed or pasted values, smoothing and exclusions all change Series2 and pass
 * through redraw, which rescales the error bars from relLow_/relHigh_ and repaints the chart and
 * the grid. Apply turns each Series2 point into a PointChange for the station, and it goes to the
 * edit route only when PrepareCurveEdit finds a datum that really differs.
 */
#include "views/station/curveeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/chart/htmltext.h"
#include "ui/chart/pointtools.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "core/numerics/numtext.h"
#include "core/project/dataedit.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "ui/viewkit/editroute.h"
#include "views/station/chartsetup.h"
#include "views/station/curvefill.h"
#include "views/station/curveplot.h"
#include "ui/viewkit/stationglobals.h"

namespace quor {

// A QPointer becomes null when the dialog is destroyed, so the next InstallCurveEditor or
// EditDataForm call builds a new one.
QPointer<Tedidfrm> edidfrm;

namespace {

// The order matches AddCurvePoint: errLow, errHigh, kind, curve, spacing.
const char* const kIndLists[5] = {"ind1", "ind2", "ind3", "ind4", "ind5"};
const QColor kSilver(0xC0, 0xC0, 0xC0);

QString numberText(int digits, double v) { return QString::fromStdString(FloatToTextDigits(digits, true, v)); }

// -1 means no override. 0 or 1 is a value forced by SetTemVariantForTests.
int& temOverride() {
    static int on = -1;
    return on;
}

}  // namespace

// A set override wins. Otherwise the executable's file name is lower-cased first, so any
// capitalisation of "tem" counts.
bool TemVariant() {
    if (temOverride() >= 0) return temOverride() != 0;
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower().contains(QLatin1String("tem"));
}

void SetTemVariantForTests(int on) { temOverride() = on; }

// A dialog is created only when none exists. A later call returns the existing one, even with
// another parent or display, because the first display reference is the one kept.
Tedidfrm* InstallCurveEditor(QWidget* mainWindow, DisplayState& display) {
    if (!edidfrm) edidfrm = new Tedidfrm(display, mainWindow);
    return edidfrm;
}

Tedidfrm* EditDataForm(DisplayState& display, QWidget* parentIfNew) {
    if (!edidfrm) edidfrm = new Tedidfrm(display, parentIfNew);
    return edidfrm;
}

// ---- construction ----

Tedidfrm::Tedidfrm(DisplayState& display, QWidget* parent) : QDialog(parent), display_(display) {
    setObjectName(QStringLiteral("edidfrm"));
    setWindowTitle(QStringLiteral("Edit data"));
    resize(706, 529);
    // setupGrid must follow buildControls: it configures AdvStringGrid1, which is created there,
    // and its callbacks use Series2 and Chart1.
    buildControls();
    setupGrid();
}

Tedidfrm::~Tedidfrm() = default;

void Tedidfrm::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(35);
    // Adds an auto-raised button to ToolBar1 and returns it, so the member can be stored and
    // connected below.
    auto button = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setMinimumHeight(25);
        ToolBar1->addWidget(b);
        return b;
    };
    const QString gotoHint = QStringLiteral("Goto interpretation mode");
    SpeedButton10 = button("SpeedButton10", QStringLiteral("UnDo"), QStringLiteral("UnDo"));
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Shift"), QStringLiteral("Shift"));
    // Shift is the only checkable button. It starts not auto-raised, and SpeedButton1Click keeps
    // auto-raise the opposite of the checked state.
    SpeedButton1->setCheckable(true);
    SpeedButton1->setAutoRaise(false);
    SpeedButton3 = button("SpeedButton3", QStringLiteral("Smooth"), gotoHint);
    SpeedButton2 = button("SpeedButton2", QStringLiteral("Apply"), gotoHint);
    auto* gap = new QWidget(ToolBar1);
    gap->setObjectName(QStringLiteral("ToolButton1"));
    gap->setFixedWidth(17);
    ToolBar1->addWidget(gap);
    SpeedButton9 = button("SpeedButton9", QStringLiteral("OK"), gotoHint);
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    layout->addWidget(ToolBar1);

    abcBiSplit1 = new QSplitter(Qt::Horizontal, this);
    abcBiSplit1->setObjectName(QStringLiteral("abcBiSplit1"));
    abcBiSplit1->setChildrenCollapsible(false);
    layout->addWidget(abcBiSplit1, 1);

    Chart1 = new Chart(abcBiSplit1);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->backColor = Qt::white;
    Chart1->chartLegend()->visible = false;
    Chart1->setFocusPolicy(Qt::StrongFocus);
    Chart1->setMouseTracking(true);
    Chart1->setChartMargins(8, 4, 8, 4);
    Chart1->topAxis()->setVisible(false);
    Chart1->rightAxis()->setVisible(false);

    // The reference curve is grey and dotted with no pointers. Like Series2, it gets
    // ChartColorNone at segment ends from AddCurvePoint, with noneEndsSegment set.
    Series1 = Chart1->addSeries(ChartSeriesType::Line, Chart1->bottomAxis(), Chart1->leftAxis());
    Series1->setObjectName(QStringLiteral("Series1"));
    {
        SeriesLook& l = Series1->seriesLook();
        l.seriesColor = RgbColor(128, 128, 128);
        l.linePen = lookPen(RgbColor(128, 128, 128), psDot, 1);
        l.pointer.visible = false;
        l.colorEachPoint = false;
    }
    Series1->noneEndsSegment = true;
    Series1->showInLegend = false;

    Series2 = Chart1->addSeries(ChartSeriesType::Line, Chart1->bottomAxis(), Chart1->leftAxis());
    Series2->setObjectName(QStringLiteral("Series2"));
    Series2->noneEndsSegment = true;
    // Points with a nonzero flag in "vis1" are hidden on Series2. That is why clickSeries looks
    // for excluded points on Series1.
    Series2->hideList = "vis1";
    // Each list is requested before any point exists, so findValueList("vis1") in excluded can
    // find it.
    for (const char* name : kIndLists) Series2->valueList(name);
    Series2->valueList("vis1");

    // The Alt circle. Its radius starts at 10 pixels, Alt+wheel changes it between 4 and 100, and
    // the Alt key and mouse handlers switch it on and off.
    curstool = new CursorTool;
    curstool->circleMode = true;
    curstool->circleRadius = 10;
    curstool->pen = QPen(Qt::black, 1);
    curstool->followMouse = true;
    curstool->active = false;
    Chart1->addTool(curstool);

    // The row marker. RowSelected moves it to the point of the grid's current row.
    ChartTool2 = new NearestPointTool;
    ChartTool2->series = {Series2};
    ChartTool2->size = 6;
    ChartTool2->pen = QPen(Qt::black, 1, Qt::DotLine);
    ChartTool2->brush = Qt::NoBrush;
    ChartTool2->drawLine = false;
    Chart1->addTool(ChartTool2);

    ChartTool1 = new DragPointTool;
    ChartTool1->series = Series2;
    ChartTool1->style = DragPointTool::Style::Vertical;
    // A held index of -1 means the button was released, and dragPoint then only refills the table.
    ChartTool1->onDragPoint = [this](DragPointTool* t, int i) { dragPoint(i, t->heldIndex() >= 0); };
    Chart1->addTool(ChartTool1);

    connect(Chart1, &Chart::clickSeries, this,
            [this](ChartSeries* s, int i, QMouseEvent* e) { clickSeries(s, i, e); });
    // The dialog sees the chart's mouse, wheel and key events before the chart does, for the Alt
    // circle and the group shift.
    Chart1->installEventFilter(this);

    AdvStringGrid1 = new StringGrid(abcBiSplit1);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    abcBiSplit1->addWidget(Chart1);
    abcBiSplit1->addWidget(AdvStringGrid1);
    abcBiSplit1->setStretchFactor(0, 1);
    abcBiSplit1->setStretchFactor(1, 1);
    // The chart starts at 376 of 706 pixels, the same share as the default splitFraction_.
    abcBiSplit1->setSizes({376, 706 - 376});
    // A user drag stores the chart's share of the width, clamped to 5%–95%, so 300 of 600 pixels
    // gives 0.5. Moves made by resizeEvent are skipped through applyingSplit_ so they do not
    // overwrite it.
    connect(abcBiSplit1, &QSplitter::splitterMoved, this, [this](int pos, int) {
        if (applyingSplit_) return;
        const int total = abcBiSplit1->width();
        if (total > 0) splitFraction_ = std::clamp(static_cast<double>(pos) / total, 0.05, 0.95);
    });
}

void Tedidfrm::setupGrid() {
    StringGrid* g = AdvStringGrid1;
    // Column 0 is the row number, 1 the spacing sp, 2 MN and 3 the value. Row 0 holds the headers,
    // and row r shows point r-1.
    g->setGridSize(4, 2);
    g->setFixedCols(1);
    g->setFixedRows(1);
    g->setDefaultRowHeight(21);
    g->setColWidths(0, 30);
    g->setColWidths(1, 64);
    g->setColWidths(2, 64);
    g->setColWidths(3, 64);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    g->setFont(f);
    g->setFixedFontBold(true);
    g->setGridLineColor(kSilver);
    g->setRangeSelect(true);
    g->setEditable(true);
    g->setCell(0, 0, QStringLiteral("N"));
    g->setCell(2, 0, QStringLiteral("MN"));
    g->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignHCenter | Qt::AlignVCenter; };
    g->onGetCellColor = [this](int col, int row, const GridCellState&, GridCellLook& look) {
        // Every data cell of an excluded point is drawn silver.
        if (row >= 1 && col >= 1 && excluded(row - 1)) look.background = kSilver;
    };
    // Only the value column can be edited, and only while editable is set.
    g->onCanEditCell = [this](int col, int) { return col == 3 && editable; };
    // The text is parsed with the limits 1e-10 and 1e10. A result that IsMissing reports is
    // refused; otherwise the point's y changes at once and the chart is redrawn.
    g->onCellValidate = [this](int, int row, QString& text, bool& valid) {
        const double v = TextToFloatChecked(text.trimmed().toStdString(), true, 1e-10, 1e10);
        valid = !IsMissing(v);
        if (!valid) return;
        if (row >= 1 && row - 1 < Series2->count()) {
            Series2->setXY(row - 1, Series2->xValue(row - 1), v);
            redraw();
        }
    };
    // The headers of columns 1 and 3 show the axis titles as HTML text, centred. For a rect from 0
    // to 64 and a 40-pixel text, x = 0 + 32 - 20 = 12. Every other cell returns false and is drawn
    // normally.
    g->onDrawCell = [this](QPainter& painter, const QRect& rect, int col, int row, const GridCellState& state) {
        if (row != 0 || (col != 1 && col != 3)) return false;
        painter.fillRect(rect.adjusted(0, 0, 1, 1), AdvStringGrid1->cellLook(col, row, state).background);
        const QString text = (col == 1 ? Chart1->bottomAxis() : Chart1->leftAxis())->title();
        QSize ext;
        HtmlTextExtent(painter, text, ext);
        painter.setBackgroundMode(Qt::TransparentMode);
        const int x = static_cast<int>(std::nearbyint(rect.left() + std::abs(rect.left() - rect.right()) / 2.0 - ext.width() / 2.0));
        const int y = static_cast<int>(std::nearbyint(rect.top() + std::abs(rect.top() - rect.bottom()) / 2.0 - ext.height() / 2.0));
        HtmlTextOut(painter, x, y, text);
        return true;
    };
    g->onCellMouseDown = [this](int col, int row, Qt::MouseButton button, const QPoint&) {
        // A left click on a row number toggles that point's exclusion.
        if (col == 0 && row >= 1 && button == Qt::LeftButton) ToggleExcluded(row - 1);
    };
    g->onSelectCell = [this](int, int row) { RowSelected(row); };
    g->onKeyPress = [this](QKeyEvent* e) {
        if (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_V && e->modifiers().testFlag(Qt::ControlModifier))) {
            // Only the value column takes a paste; elsewhere the key does nothing.
            if (AdvStringGrid1->col() == 3 && editable) PasteValues(QGuiApplication::clipboard()->text());
            return true;
        }
        return false;
    };
    // Key presses in the grid also reach keyDown, so Alt shows the circle while the mouse is over
    // the chart.
    g->installEventFilter(this);
}

// ---- filling ----

void Tedidfrm::ClearCurve() {
    Series1->clear();
    Series2->clear();
    // relLow_ and relHigh_ run parallel to Series2's points and must be emptied with it.
    relLow_.clear();
    relHigh_.clear();
    dragIndex = -1;
    // Unmarks the point so the marker does not keep an index of a removed point.
    ChartTool2->markPoint(nullptr, -1);
}

void Tedidfrm::AddCurvePoint(const EditedCurvePoint& p, ChartColor color) {
    // The returned index i is the slot filled in each list below.
    const int i = Series2->addXY(p.x, p.y, p.segmentEnd ? ChartColorNone : color);
    Series2->valueList("ind1").values[i] = p.errLow;
    Series2->valueList("ind2").values[i] = p.errHigh;
    Series2->valueList("ind3").values[i] = p.kind;
    Series2->valueList("ind4").values[i] = p.curve;
    Series2->valueList("ind5").values[i] = p.spacing;
    Series2->valueList("vis1").values[i] = 0;
    Series2->errorLow.values[i] = p.errLow;
    Series2->errorHigh.values[i] = p.errHigh;
    // Error bars are kept as fractions of the value so syncErrorBars can rescale them. With y 10
    // and errLow 2 the ratio is 0.2, and after y becomes 50 the bar becomes 10. A zero, non-finite
    // or missing y gets the ratio 1.
    const bool scalable = p.y != 0 && std::isfinite(p.y) && !IsMissing(p.y);
    relLow_.push_back(scalable ? p.errLow / p.y : 1);
    relHigh_.push_back(scalable ? p.errHigh / p.y : 1);
    // Series1 takes the same values unedited and is the source that UnDo restores from.
    Series1->addXY(p.x, p.y, p.segmentEnd ? ChartColorNone : ChartColorDefault);
}

void Tedidfrm::LoadCurve(const EditedCurve& curve) {
    ChartAxis* left = Chart1->leftAxis();
    ChartAxis* bottom = Chart1->bottomAxis();
    // The bottom axis is black and the left one has the curve's colour.
    setupValueAxis(bottom, ChartColorBlack, curve.logBottom);
    setupValueAxis(left, curve.color, curve.logLeft);
    bottom->setTitle(curve.bottomTitle);
    left->setTitle(curve.leftTitle);
    bottom->cornerTitle = left->cornerTitle = true;
    bottom->cornerTitlePos = 4;
    left->cornerTitlePos = 1;
    left->setVisible(true);
    bottom->setVisible(true);
    // Stored limits are turned off again, after setupValueAxis turned them on, so the first layout
    // scales to this curve.
    for (ChartAxis* a : {left, bottom}) {
        a->axisLook().automatic = true;
        a->axisLook().useStoredLimits = false;
    }
    SeriesLook& l = Series2->seriesLook();
    l.seriesColor = curve.color;
    l.linePen = lookPen(curve.color, psSolid, 2);
    l.pointer.visible = true;
    l.pointer.style = psCircle;
    l.pointer.horizSize = l.pointer.vertSize = 3;
    l.pointer.pen = lookPen(curve.color);
    l.pointer.brush.color = ChartColorDefault;
    l.pointer.brush.style = bsSolid;
    l.colorEachPoint = false;
    // The bars are hidden, but syncErrorBars still keeps their values current.
    Series2->showErrorBars = false;
    ClearCurve();
    ChartColor running = curve.color;
    for (const EditedCurvePoint& p : curve.points) {
        // Each segment end lightens the colour of the points after it. The segment end itself
        // still gets ChartColorNone in AddCurvePoint.
        if (p.segmentEnd) running = LighterSegmentColor(running);
        AddCurvePoint(p, running);
    }
    station = curve.station;
    ChartTool1->active = true;
    PrepareToShow();
}

void Tedidfrm::PrepareToShow() {
    tableFillCount = 0;
    dragIndex = -1;
    DrawdataTotable();
    // Laid out without being shown: the axes are computed from the curve, then the left
    // axis keeps its range while points are dragged.
    ensurePolished();
    if (QLayout* l = layout()) l->activate();
    Chart1->leftAxis()->axisLook().automatic = true;
    SwitchOffAutoScale(Chart1->leftAxis());
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

int Tedidfrm::Execute() {
    if (QWidget* p = parentWidget()) {
        const QRect r = p->window()->geometry();
        // Centres the dialog on the parent's top-level window.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    return modal().execDialog(this);
}

// ---- the table ----

void Tedidfrm::DrawdataTotable() {
    ++tableFillCount;
    const ProfileData& prof = project.profile;
    StringGrid* g = AdvStringGrid1;
    // The MN column is hidden when the profile has no MN.
    g->setGridColumnHidden(2, !prof.hasMn);
    const int n = Series2->count();
    g->setRowCount(n + 1);
    const auto& ind5 = Series2->valueList("ind5").values;
    for (int i = 0; i < n; ++i) {
        const int r = i + 1;
        const double sIndex = ind5[i];
        // The spacing index is ind5 rounded, so 2.0 reads sp[2]. A non-finite value gives -1, and
        // both it and indices beyond the profile's arrays leave the sp and MN cells empty.
        const int s = std::isfinite(sIndex) ? static_cast<int>(std::lround(sIndex)) : -1;
        g->setCell(0, r, QString::number(r));
        g->setCell(1, r, s >= 0 && s < static_cast<int>(prof.sp.size()) ? numberText(2, prof.sp[s]) : QString());
        if (prof.hasMn) g->setCell(2, r, s >= 0 && s < static_cast<int>(prof.mn.size()) ? numberText(0, prof.mn[s]) : QString());
        g->setCell(3, r, numberText(2, Series2->yValue(i)));
    }
    g->viewport()->update();
}

bool Tedidfrm::excluded(int i) const {
    const ChartValueList* v = Series2->findValueList("vis1");
    // The result is false when the list is absent or i is out of range. Any nonzero flag counts as
    // excluded.
    return v && i >= 0 && i < static_cast<int>(v->values.size()) && v->values[i] != 0;
}

// A point that takes part in smoothing and group shifts: kept and with a value.
bool Tedidfrm::pointUsable(int i) const { return !excluded(i) && !IsMissing(Series2->yValue(i)); }

void Tedidfrm::syncErrorBars() {
    // Uses the shorter count, so relLow_ is never indexed past its end. Points with a missing
    // value keep their old bars.
    const int n = std::min<int>(Series2->count(), static_cast<int>(relLow_.size()));
    for (int i = 0; i < n; ++i) {
        const double y = Series2->yValue(i);
        if (IsMissing(y)) continue;
        Series2->errorLow.values[i] = y * relLow_[i];
        Series2->errorHigh.values[i] = y * relHigh_[i];
    }
}

void Tedidfrm::redraw() {
    // The bars are set before updateCurveData so the replot draws them with the current values.
    syncErrorBars();
    Series1->updateCurveData();
    Series2->updateCurveData();
    Chart1->replot(QCustomPlot::rpQueuedReplot);
    AdvStringGrid1->viewport()->update();
}

// Goes through the grid's edit path, so onCanEditCell and onCellValidate refuse or apply the text
// just as for a typed value.
bool Tedidfrm::SetRowValue(int row, const QString& text) { return AdvStringGrid1->editCell(3, row, text); }

void Tedidfrm::PasteValues(const QString& text) {
    StringGrid* g = AdvStringGrid1;
    const int rows = g->rowCount(), cols = g->colCount();
    QRect sel = g->selectionRect();
    // The paste starts at the top of the selection, or at the current row when nothing is
    // selected, and never at header row 0.
    const int top = sel.isNull() ? std::max(1, g->row()) : std::max(1, sel.top());
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A trailing line break, as in text copied from a table, does not become an empty value.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    // The first field of each line goes into the value column; lines beyond the last row are
    // dropped, so a paste never adds rows (or columns).
    for (int k = 0; k < lines.size() && top + k < rows; ++k)
        g->setCell(3, top + k, lines[k].section(QLatin1Char('\t'), 0, 0));
    // Sets the grid back to the row and column counts read before the paste.
    g->setGridSize(cols, rows);
    // Every row is read back into Series2, not only the pasted ones. The parse here has no limits,
    // unlike the check on typed values.
    for (int r = 1; r < rows && r - 1 < Series2->count(); ++r) {
        const double v = TextToFloatChecked(g->cell(3, r).trimmed().toStdString(), false, 0, 0);
        Series2->setXY(r - 1, Series2->xValue(r - 1), v);
    }
    redraw();
}

void Tedidfrm::ToggleExcluded(int i) {
    if (i < 0 || i >= Series2->count()) return;
    auto& v = Series2->valueList("vis1").values;
    // Any flag other than 1 becomes 1, and 1 becomes 0.
    v[i] = v[i] != 1 ? 1 : 0;
    redraw();
    // The table is refilled so its silver cells follow the new flags.
    DrawdataTotable();
}

void Tedidfrm::ExcludeInCircle(QPointF pos, bool exclude) {
    auto& v = Series2->valueList("vis1").values;
    for (int i = 0; i < Series2->count(); ++i) {
        const QPointF p = Series2->pointPixel(i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
        // The distance is in pixels. With radius 10, a point 3 right and 4 down from pos is 5 away
        // and changes. A left press excludes and a right press restores.
        if (std::hypot(p.x() - pos.x(), p.y() - pos.y()) <= curstool->circleRadius) v[i] = exclude ? 1 : 0;
    }
    redraw();
    DrawdataTotable();
}

void Tedidfrm::RowSelected(int row) {
    // The marker goes to the row's own point (row - 1), hidden or not.
    const int i = row - 1;
    if (i < 0 || i >= Series2->count()) return;
    // The flag lets this one move reach hidden points. It is cleared again so ordinary mouse moves
    // skip them.
    ChartTool2->includeHiddenNextMove = true;
    ChartTool2->moveTo(Series2->pointPixel(i));
    ChartTool2->includeHiddenNextMove = false;
    // The point is marked explicitly when moveTo settled on another point.
    if (ChartTool2->markedIndex() != i) ChartTool2->markPoint(Series2, i);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

// ---- buttons ----

void Tedidfrm::SpeedButton10Click() {
    // Every value comes back from Series1 and every exclusion is cleared. The relative error
    // ratios are unchanged, so the bars also return to their opened sizes.
    auto& v = Series2->valueList("vis1").values;
    for (int i = 0; i < Series2->count() && i < Series1->count(); ++i) {
        Series2->setXY(i, Series2->xValue(i), Series1->yValue(i));
        v[i] = 0;
    }
    redraw();
    DrawdataTotable();
}

bool Tedidfrm::groupShift() const { return SpeedButton1->isChecked(); }

void Tedidfrm::SpeedButton1Click() {
    // The checked state is the button's own; it stays from one opening to the next.
    SpeedButton1->setAutoRaise(!SpeedButton1->isChecked());
}

void Tedidfrm::SpeedButton3Click() {
    const bool logAxis = Chart1->leftAxis()->logarithmic();
    const int n = Series2->count();
    // A run gathers the consecutive usable points of one segment as (index, value). On a log axis
    // the value is the logarithm, so the smoothing is geometric.
    std::vector<std::pair<int, double>> run;
    auto flush = [&]() {
        const int m = static_cast<int>(run.size());
        // Runs of fewer than 3 points stay unchanged. Values 1, 4, 1 become (5·1+4)/6 = 1.5,
        // (1+3·4+1)/5 = 2.8 and 1.5.
        if (m >= 3) {
            std::vector<double> out(m);
            out[0] = (5 * run[0].second + run[1].second) / 6;
            out[m - 1] = (5 * run[m - 1].second + run[m - 2].second) / 6;
            for (int k = 1; k < m - 1; ++k) out[k] = (run[k - 1].second + 3 * run[k].second + run[k + 1].second) / 5;
            for (int k = 0; k < m; ++k) {
                const int i = run[k].first;
                Series2->setXY(i, Series2->xValue(i), logAxis ? std::exp(out[k]) : out[k]);
            }
        }
        run.clear();
    };
    for (int i = 0; i < n; ++i) {
        const bool segmentEnd = Series2->pointColor(i) == ChartColorNone;
        if (pointUsable(i)) {
            const double y = Series2->yValue(i);
            // Excluded points, and non-positive values on a log axis, are left out without ending
            // the run, so their neighbours are smoothed as adjacent.
            if (!logAxis || y > 0) run.push_back({i, logAxis ? std::log(y) : y});
        }
        // A segment end closes the run also when it is excluded itself: segments never mix.
        if (segmentEnd || i == n - 1) flush();
    }
    flush();
    redraw();
    DrawdataTotable();
}

void Tedidfrm::SpeedButton2Click() {
    // A station of -1 falls back to the project's current station.
    const int s = station >= 0 ? station : project.currentStation;
    auto& stations = project.profile.lineStations;
    if (s < 0 || s >= static_cast<int>(stations.size())) return;
    const StationData& st = stations[s];
    const auto& k3 = Series2->valueList("ind3").values;
    const auto& k4 = Series2->valueList("ind4").values;
    const auto& k5 = Series2->valueList("ind5").values;
    // The edited values go into the station, every view follows, and the station is visited
    // again (its misfit anew): an apply that changes data is one undo step.
    DataEdit edit;
    for (int i = 0; i < Series2->count(); ++i) {
        // ind3 selects observed set 0 or 1, ind4 the curve and ind5 the point. A point whose
        // indices fall outside the station's observed data is skipped.
        const long k = std::lround(k3[i]), c = std::lround(k4[i]), p = std::lround(k5[i]);
        if (k < 0 || k > 1 || c < 0 || c >= static_cast<long>(st.observed[k].size()) || p < 0 ||
            p >= static_cast<long>(st.observed[k][c].size()))
            continue;
        edit.changes.push_back({s, static_cast<int>(k), static_cast<int>(c), static_cast<int>(p), DataField::Observed,
                                excluded(i) ? NoValueMarker : Series2->yValue(i)});
    }
    edit.revisit = s;
    if (PrepareCurveEdit(edit)) editRoute().applyDataEdit(edit);
}

// Execute returns 1 after OK.
void Tedidfrm::SpeedButton9Click() { done(1); }

// ---- chart mouse ----

void Tedidfrm::dragPoint(int d, bool held) {
    if (!held) {
        // The release: the table shows the moved values.
        DrawdataTotable();
        return;
    }
    if (d < 0 || d >= Series2->count()) return;
    // The kind is read from the first point only and stands for the whole curve.
    const int kind = static_cast<int>(std::lround(Series2->valueList("ind3").values[0]));
    const bool shiftable = kind >= 0 && kind <= 1 && display_.shiftableKinds[kind];
    syncErrorBars();
    // The group shift needs the Shift button or Ctrl at the press, and a kind allowed by
    // display_.shiftableKinds. Otherwise only the dragged point moves and its bars follow.
    if (!(groupShift() || shiftState.testFlag(Qt::ControlModifier)) || !shiftable) return;
    dragIndex = d;
    const bool logAxis = Chart1->leftAxis()->logarithmic();
    const double yd = Series2->yValue(d);
    // On a log axis both values must be positive. If not, lastY is just updated and the next
    // callback measures from it.
    if (logAxis && !(yd > 0 && lastY > 0)) {
        lastY = yd;
        return;
    }
    // The delta covers only the movement since the last callback. On a log axis a drag from 10 to
    // 20 doubles every other shifted point; on a linear axis it adds 10.
    const double delta = logAxis ? std::log(yd) - std::log(lastY) : yd - lastY;
    const ProfileData& prof = project.profile;
    const auto& ind5 = Series2->valueList("ind5").values;
    auto mnOf = [&](int i) {
        const long s = std::lround(ind5[i]);
        return s >= 0 && s < static_cast<long>(prof.mn.size()) ? prof.mn[s] : NoValueMarker;
    };
    const double mnD = mnOf(d);
    for (int i = 0; i < Series2->count(); ++i) {
        if (i == d || !pointUsable(i)) continue;
        // With MN data only points of the dragged point's MN move. mnOf gives NoValueMarker for an
        // unknown spacing.
        if (prof.hasMn && mnOf(i) != mnD) continue;
        const double y = Series2->yValue(i);
        if (logAxis && !(y > 0)) continue;
        Series2->setXY(i, Series2->xValue(i), logAxis ? std::exp(std::log(y) + delta) : y + delta);
    }
    // lastY starts from the press in chartMouseDown.
    lastY = yd;
    syncErrorBars();
    Series2->updateCurveData();
}

void Tedidfrm::clickSeries(ChartSeries* s, int index, QMouseEvent* event) {
    dragIndex = -1;
    // Stored so that dragPoint can see Ctrl.
    shiftState = event->modifiers();
    if (index < 0) return;
    if (event->button() == Qt::LeftButton) {
        if (index + 1 < AdvStringGrid1->rowCount())
            AdvStringGrid1->setCurrentCell(AdvStringGrid1->col() >= 1 ? AdvStringGrid1->col() : 3, index + 1);
    } else if (event->button() == Qt::RightButton && (s == Series2 || s == Series1)) {
        // Only a press on a point itself toggles it (not one on the line between points). An
        // excluded point is not drawn on the edited curve; a right click on it in the
        // reference curve brings it back.
        const QPointF pos = event->position();
        // Hits count within 5 pixels of a point.
        int i = NearestSeriesPoint(Series2, pos, 5, false);
        if (i < 0) {
            i = NearestSeriesPoint(Series1, pos, 5, false);
            // A hit on the reference curve counts only for an excluded point, which is not drawn
            // on Series2.
            if (i >= 0 && !excluded(i)) i = -1;
        }
        if (i >= 0) {
            ToggleExcluded(i);
            Chart1->cancelMouse = true;
        }
    }
}

bool Tedidfrm::chartMouseDown(QMouseEvent* event) {
    shiftState = event->modifiers();
    // The axis value under the press is the base for the first group-shift delta.
    lastY = Chart1->leftAxis()->pixelToValue(event->position().y());
    Chart1->setFocus(Qt::MouseFocusReason);
    if (shiftState.testFlag(Qt::AltModifier)) {
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            ExcludeInCircle(event->position(), event->button() == Qt::LeftButton);
        return true;  // the circle's press is not a drag or a zoom
    }
    return false;
}

bool Tedidfrm::IsMouseOverChart() const {
    const QPoint p = Chart1->mapFromGlobal(QCursor::pos());
    // The bounds include the chart's width and height themselves.
    return p.x() >= 0 && p.y() >= 0 && p.x() <= Chart1->width() && p.y() <= Chart1->height();
}

void Tedidfrm::chartMouseMove(QMouseEvent* event) {
    if (!Chart1->hasFocus()) Chart1->setFocus(Qt::MouseFocusReason);
    // Kept so the wheel and key handlers can place the circle at the mouse.
    mouseX = static_cast<int>(event->position().x());
    mouseY = static_cast<int>(event->position().y());
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    // Replots only when the circle's state changes.
    if (!curstool->active && alt) {
        curstool->active = true;
        Chart1->replot(QCustomPlot::rpQueuedReplot);
    } else if (curstool->active && !alt) {
        curstool->active = false;
        Chart1->replot(QCustomPlot::rpQueuedReplot);
    }
}

bool Tedidfrm::chartWheel(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::AltModifier)) return false;
    const QPoint d = event->angleDelta();
    // The horizontal delta is used when the vertical one is zero.
    const int step = d.y() != 0 ? d.y() : d.x();
    // Each wheel event changes the radius by one pixel, within 4 to 100.
    if (step < 0) curstool->circleRadius = std::max(4, curstool->circleRadius - 1);
    else if (step > 0) curstool->circleRadius = std::min(100, curstool->circleRadius + 1);
    curstool->position = QPointF(mouseX, mouseY);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
    event->accept();
    return true;
}

bool Tedidfrm::keyDown(QKeyEvent* event) {
    if ((event->modifiers().testFlag(Qt::AltModifier) || event->key() == Qt::Key_Alt) &&
        (Chart1->hasFocus() || IsMouseOverChart())) {
        curstool->active = true;
        curstool->position = QPointF(mouseX, mouseY);
        Chart1->replot(QCustomPlot::rpQueuedReplot);
    }
    // Returns false so the key still reaches the chart or the grid.
    return false;
}

void Tedidfrm::keyUp(QKeyEvent*) {
    // Any key release hides the circle, not only Alt.
    if (!curstool->active) return;
    curstool->active = false;
    Chart1->replot(QCustomPlot::rpQueuedReplot);
    update();
}

bool Tedidfrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Chart1) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A press or double-click taken for the Alt circle is consumed.
                if (chartMouseDown(static_cast<QMouseEvent*>(event))) return true;
                break;
            case QEvent::MouseMove: chartMouseMove(static_cast<QMouseEvent*>(event)); break;
            case QEvent::Wheel:
                if (chartWheel(static_cast<QWheelEvent*>(event))) return true;
                break;
            default: break;
        }
    }
    if (watched == Chart1 || watched == AdvStringGrid1) {
        if (event->type() == QEvent::KeyPress) keyDown(static_cast<QKeyEvent*>(event));
        else if (event->type() == QEvent::KeyRelease) keyUp(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

void Tedidfrm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The chart and the table keep their proportion.
    const int total = abcBiSplit1->width();
    if (total <= 0) return;
    applyingSplit_ = true;
    // With a width of 800 and a fraction of 0.5 the sides are 400 and 400. The table keeps at
    // least one pixel.
    const int left = static_cast<int>(std::lround(total * splitFraction_));
    abcBiSplit1->setSizes({left, std::max(1, total - left)});
    applyingSplit_ = false;
}

bool PrepareCurveEdit(DataEdit& edit) {
    bool changes = false;
    for (const PointChange& c : edit.changes) {
        const double* datum = PointChangeTarget(project.profile, c);
        // A change counts only when its target exists and differs. Two missing values count as
        // equal.
        if (datum != nullptr && *datum != c.value && !(IsMissing(*datum) && IsMissing(c.value))) {
            changes = true;
            break;
        }
    }
    if (!changes) return false;
    // The state before the edit is recorded only when the undo record does not already show it.
    edit.recordBefore = !UndoShowsCurrentState(project.undoRecord);
    return true;
}

}  // namespace quor
