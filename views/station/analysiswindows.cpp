/*
 * Builds the three modal analysis windows that the model table's menu opens: a correlation matrix
 * grid, a correlation contour plot drawn on a pseudo-section pane, and a layers summarization
 * window. A static initializer registers each menu name with the function that opens its window.
 * The matrix grid gets each cell's colour, font and double-click target from the correlation
 * helpers through grid callbacks, and a double click opens the contour plot for that cell's pair.
 * TCorPlot holds the chosen pair in its kind and index fields, mirrors them into combo and spin
 * boxes, and on compute fills the section through its view interface. TRefocForm forwards every
 * control action and handled key to LayerSummaryWindow, then redraws its controls from that
 * object's state.
 */
#include "views/station/analysiswindows.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/symbolfont.h"
#include "ui/grid/stringgrid.h"
#include "core/project/model_globals.h"
#include "ui/modal.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "views/station/modelchart.h"
#include "views/station/modeltableform.h"
#include "views/station/tablecolors.h"
#include "ui/section/sectiondata.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/panes.h"
#include "ui/viewkit/viewinterfaces.h"
#include "ui/viewkit/viewlinks.h"

namespace quor {

namespace {

// The model table's menu opens these windows.
const bool registered = [] {
    // The lambda runs once during static initialisation; each command receives the table form,
    // which is then the parent of the window it opens.
    TableFormContent::setAnalysisCommand("Correlationmatrix1", [](TableFormContent* form) { ShowCorrelationMatrixWindow(form); });
    TableFormContent::setAnalysisCommand("Refoc1", [](TableFormContent* form) { ShowLayerSummaryWindow(form); });
    TableFormContent::setAnalysisCommand("Correlationplot1", [](TableFormContent* form) { ShowCorrelationPlotWindow(form); });
    return true;
}();

}  // namespace

// ---- correlation matrix ----

TCorrForm::TCorrForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CorrForm");
    setWindowTitle("Correlation matrix");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new StringGrid(this);
    grid_->setObjectName("AdvStringGrid1");
    grid_->setFixedCols(1);
    grid_->setFixedRows(1);
    grid_->setDefaultColWidth(40);
    grid_->setDefaultRowHeight(21);
    grid_->setFont(QFont("Tahoma", 8));
    grid_->setFixedFontBold(true);
    grid_->setGridLineColor(QColor(192, 192, 192));
    grid_->setRangeSelect(true);
    grid_->setColumnSizing(true);
    layout->addWidget(grid_);
    colors_ = CorrelationColors();
    // CorrelationCellColour gives CellWhite for white or an index into colors_; any other value
    // keeps the grid's default background. A non-empty font name replaces only the cell font's
    // family.
    grid_->onGetCellColor = [this](int c, int r, const GridCellState&, GridCellLook& look) {
        const int colour = CorrelationCellColour(table_, r, c);
        if (colour == CellWhite) look.background = Qt::white;
        else if (colour >= 0 && static_cast<size_t>(colour) < colors_.size())
            look.background = TColorToQColor(colors_[static_cast<size_t>(colour)]);
        const std::string font = CorrelationCellFont(mask_, table_, r, c);
        if (!font.empty()) look.font.setFamily(QString::fromStdString(font));
    };
    grid_->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignHCenter | Qt::AlignVCenter; };
    grid_->onCellDblClick = [this](int c, int r) {
        int k1 = 0, i1 = 0, k2 = 0, i2 = 0;
        // Only a cell that CorrelationCellPair maps through the mask to two parameters, each a
        // kind and an index, opens a plot; any other cell does nothing.
        if (CorrelationCellPair(mask_, r, c, k1, i1, k2, i2)) ShowCrossPlotWindow(this, k1, i1, k2, i2);
    };
    resize(361, 253);
}

// mask_ is kept because the colour, font and double-click callbacks read it later.
// BuildCorrelationGrid's cells are indexed [row][column], while setCell takes the column first.
void TCorrForm::setMatrix(const ararofdoubleM& matrix, const ararofboolM& mask) {
    mask_ = mask;
    table_ = BuildCorrelationGrid(matrix, mask);
    GridTable t(table_.colCount, table_.rowCount);
    t.setDefaultColWidth(40);
    for (int r = 0; r < table_.rowCount; ++r)
        for (int c = 0; c < table_.colCount; ++c)
            t.setCell(c, r, QString::fromStdString(table_.cells[static_cast<size_t>(r)][static_cast<size_t>(c)]));
    grid_->setTable(t);
}

// The dialog is a local, so it is destroyed when this function returns after execDialog. Without a
// matrix from CurrentCorrelationMatrix, nothing is shown and the result is false.
bool ShowCorrelationMatrixWindow(QWidget* parent) {
    ararofboolM mask;
    ararofdoubleM matrix;
    if (!CurrentCorrelationMatrix(mask, matrix)) return false;
    TCorrForm form(parent);
    form.setMatrix(matrix, mask);
    modal().execDialog(&form);
    return true;
}

// ---- correlation contour plot ----

TCorPlot::TCorPlot(QWidget* parent) : QDialog(parent) {
    setObjectName("CorPlot");
    setWindowTitle("Correlation contour plot");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setFixedHeight(41);
    QToolBar* bar = ToolBar1;
    SpeedButton1 = new QToolButton(bar);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("Compute");
    SpeedButton1->setToolTip("Compute");
    bar->addWidget(SpeedButton1);
    bar->addSeparator();
    // Each box lists three kinds in combo order: two parameter symbols, each resolved through its
    // symbol font, then the thickness symbol. Only the text is added, so a combo index is the kind
    // number that CrossPlotIndexLimit and ComputeCrossPlot take.
    auto kindBox = [&](const char* name) {
        auto* box = new QComboBox(bar);
        box->setObjectName(name);
        for (int k = 0; k < 3; ++k) {
            const QString letter = QString::fromStdString(k < 2 ? paramSymbols[static_cast<size_t>(k)] : thicknessSymbol);
            const FontText shown = k < 2 ? ResolveSymbolFont(QString::fromStdString(paramSymbolFonts[static_cast<size_t>(k)]), letter)
                                         : FontText{QStringLiteral("arial"), letter};
            box->addItem(shown.text);
        }
        box->setMinimumWidth(50);
        return box;
    };
    // The spin box shows a 1-based index; the stored index is one less. The range of 1 to 100 is
    // narrowed later by updateIndexLimits.
    auto indexBox = [&](const char* name, int value) {
        auto* spin = new QSpinBox(bar);
        spin->setObjectName(name);
        spin->setRange(1, 100);
        spin->setValue(value);
        if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);  // the arrows only
        return spin;
    };
    bar->addWidget(new QLabel(" p1 ", bar));
    ComboBox1 = kindBox("ComboBox1");
    bar->addWidget(ComboBox1);
    SpinEdit1 = indexBox("SpinEdit1", 1);
    bar->addWidget(SpinEdit1);
    bar->addSeparator();
    bar->addWidget(new QLabel(" p2 ", bar));
    ComboBox2 = kindBox("ComboBox2");
    bar->addWidget(ComboBox2);
    SpinEdit2 = indexBox("SpinEdit2", 2);
    bar->addWidget(SpinEdit2);
    layout->addWidget(bar);
    // The client area stays in place while the section is hidden, so the toolbar keeps the top.
    clientArea = new QWidget(this);
    clientArea->setObjectName("ClientArea");
    auto* client = new QVBoxLayout(clientArea);
    client->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clientArea, 1);
    // sectionDisplay_ is handed to the pane, which is why the destructor removes the widget first.
    // Either result may be null, and later uses check for that.
    const PaneObject pane = CreatePane(PanePseudoSection, clientArea, sectionDisplay_);
    sectionWidget = pane.widget;
    CPseudoSection = dynamic_cast<PseudoSectionView*>(pane.view);
    if (sectionWidget != nullptr) {
        sectionWidget->setObjectName("CPseudoSection");
        client->addWidget(sectionWidget);
        sectionWidget->setVisible(false);  // until the first computation
    }
    if (CPseudoSection != nullptr) {
        CPseudoSection->dataKind = -1;
        CPseudoSection->lineCommands = false;
    }
    // QComboBox::activated fires only on a user's choice, so showPair's setCurrentIndex does not
    // reset the index. valueChanged fires on every setValue as well, which routes programmatic
    // changes through indexChange.
    connect(ComboBox1, &QComboBox::activated, this, [this](int i) { kindChange(1, i); });
    connect(ComboBox2, &QComboBox::activated, this, [this](int i) { kindChange(2, i); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int) { indexChange(1); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int) { indexChange(2); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TCorPlot::SpeedButton1Click);
    resize(366, 314);
}

// Child widgets would otherwise be deleted by the QWidget base destructor, and that runs only
// after the member sectionDisplay_ has already been destroyed.
TCorPlot::~TCorPlot() {
    // Before the display state it reads.
    delete sectionWidget;
}

// The maximum never drops below 1, so the range 1..max stays valid. For example, a thickness limit
// of 0 gives a maximum of 1 with compute disabled. A lower maximum clamps the shown value, and the
// resulting valueChanged stores the clamped index.
void TCorPlot::updateIndexLimits() {
    const int limit1 = CrossPlotIndexLimit(ComboBox1->currentIndex());
    const int limit2 = CrossPlotIndexLimit(ComboBox2->currentIndex());
    SpinEdit1->setMaximum(std::max(1, limit1));
    SpinEdit2->setMaximum(std::max(1, limit2));
    // A model without such a quantity (a thickness of a one-layer model): nothing to vary.
    SpeedButton1->setEnabled(limit1 >= 1 && limit2 >= 1);
}

// The explicit reset to 0 covers a spin box that already shows 1: setValue(1) then emits nothing,
// so indexChange does not run.
void TCorPlot::kindChange(int which, int item) {
    (which == 1 ? p1Kind : p2Kind) = item;
    QSpinBox* spin = which == 1 ? SpinEdit1 : SpinEdit2;
    spin->setValue(1);
    (which == 1 ? p1Index : p2Index) = 0;
    updateIndexLimits();
}

// The limits are refreshed first because they can clamp the spin value; the stored index is read
// only after that.
void TCorPlot::indexChange(int which) {
    updateIndexLimits();
    (which == 1 ? p1Index : p2Index) = (which == 1 ? SpinEdit1 : SpinEdit2)->value() - 1;
}

// The pair is copied first because setValue and a clamping setMaximum call indexChange, which
// overwrites p1Index and p2Index from the spin boxes before both have been set.
void TCorPlot::showPair() {
    const int k1 = p1Kind, k2 = p2Kind, i1 = p1Index, i2 = p2Index;
    ComboBox1->setCurrentIndex(k1);
    ComboBox2->setCurrentIndex(k2);
    updateIndexLimits();
    SpinEdit1->setValue(i1 + 1);
    SpinEdit2->setValue(i2 + 1);
    p1Kind = k1, p2Kind = k2;
    // An index beyond the station's model is what its spin box shows.
    p1Index = SpinEdit1->value() - 1;
    p2Index = SpinEdit2->value() - 1;
}

// When ComputeCrossPlot returns false, the method returns silently. In both failure cases plot and
// the section keep their previous contents, because result is copied in only on success.
void TCorPlot::SpeedButton1Click() {
    CrossPlot result;
    try {
        if (!ComputeCrossPlot(p1Kind, p1Index, p2Kind, p2Index, result)) return;
    } catch (const std::exception& e) {
        // A model the forward computation cannot take: said, and the plot stays as it was.
        corPlotBusy = false;
        modal().message(this, windowTitle(), QString::fromStdString(e.what()));
        return;
    }
    plot = result;
    drawSection();
}

// Without a view, chart or section data, nothing is drawn. The axes are set up before
// StoreDefaultAxes. The level scale uses fixed user limits, split between the view (maximum, log
// flag) and the data (minimum). The points are added one at a time, then the section is
// retriangulated, its levels updated and its image refreshed, in that order.
void TCorPlot::drawSection() {
    PseudoSectionView* view = CPseudoSection;
    Chart* chart = view != nullptr ? view->sectionChart() : nullptr;
    PseudoSectionData* data = view != nullptr ? view->sectionData() : nullptr;
    if (chart == nullptr || data == nullptr) return;
    ChartAxis* left = chart->leftAxis();
    ChartAxis* bottom = chart->bottomAxis();
    left->setTitle("p2");
    bottom->setTitle("p1");
    for (ChartAxis* a : {left, bottom}) a->axisLook().autoLogFormat = true;
    left->setLogarithmic(plot.leftLog);
    bottom->setLogarithmic(plot.bottomLog);
    for (ChartAxis* a : {left, bottom}) a->axisLook().labelsSize = 0;
    const QMargins m = chart->chartMargins();
    // Only the left and bottom margins change, to 15 and 20; top and right keep their current
    // values.
    chart->setChartMargins(15, m.top(), m.right(), 20);
    data->levelCount = plot.levelCount;
    data->imageMode = true;
    data->linesVisible = false;
    sectionWidget->setVisible(true);
    view->triangleCount = 0;
    view->pointCount = 1;
    view->dataKind = -1;
    chart->StoreDefaultAxes();
    left->axisLook().startPosition = 0;
    view->valueSuffix = "%";
    // The scale is fixed: the same colours mean the same misfit in every plot.
    view->logScale = plot.levelLog;
    view->userMax = plot.levelMax;
    data->userMin = plot.levelMin;
    data->useUserLimits = true;
    for (const CrossPlotPoint& p : plot.points) view->AddPoint(false, p.x, p.y, p.value);
    view->Retriangulate(true);
    view->UpdateLevels();
    view->RefreshImage();
}

// With no computation, the section stays hidden until the user presses compute.
void ShowCorrelationPlotWindow(QWidget* parent) {
    TCorPlot form(parent);
    form.p1Kind = form.p2Kind = form.p1Index = 0;
    form.p2Index = 1;
    form.showPair();
    modal().execDialog(&form);
}

// The computation runs before the dialog is shown. If it fails, the error message appears with
// this dialog as its parent and the section stays hidden.
void ShowCrossPlotWindow(QWidget* parent, int p1Kind, int p1Index, int p2Kind, int p2Index) {
    TCorPlot form(parent);
    form.p1Kind = p1Kind, form.p1Index = p1Index, form.p2Kind = p2Kind, form.p2Index = p2Index;
    form.showPair();
    form.SpeedButton1Click();
    modal().execDialog(&form);
}

// ---- layers summarization ----

TRefocForm::TRefocForm(QWidget* parent) : QDialog(parent) {
    setObjectName("RefocForm");
    setWindowTitle("Layers summarization");
    // Every proposal is drawn over the active model chart until that chart repaints.
    logic.onSummary = [](const ararofdoubleM& values, const arofdoubleM& thicknesses) {
        const int k = project.activeModelChart;
        // Only a chart of the layout's linked row in use (the chart knows its layout's display).
        auto* chart = dynamic_cast<TModelChart*>(viewLinks().modelChart(k));
        if (chart == nullptr || k >= chart->display().modelChartCount) return;
        chart->DrawSummaryOverlay(values, thicknesses);
    };
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QGridLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItem(QString::fromStdString(paramNames[0]));
    ComboBox1->addItem(QString::fromStdString(paramNames[1]));
    layout->addWidget(ComboBox1, 0, 0, 1, 4);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    spinUp = new QToolButton(this);
    spinUp->setObjectName("SpinButton1Up");
    spinUp->setArrowType(Qt::UpArrow);
    spinDown = new QToolButton(this);
    spinDown->setObjectName("SpinButton1Down");
    spinDown->setArrowType(Qt::DownArrow);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(spinUp);
    spin->addWidget(spinDown);
    layout->addWidget(Edit1, 1, 0, 1, 3);
    layout->addLayout(spin, 1, 3);
    QFont buttons("Arial", 10);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(buttons);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    abcPicBtn3 = button("abcPicBtn3", "<");
    abcPicBtn1 = button("abcPicBtn1", "Apply");
    abcPicBtn2 = button("abcPicBtn2", "Close");
    abcPicBtn4 = button("abcPicBtn4", ">");
    layout->addWidget(abcPicBtn3, 2, 0);
    layout->addWidget(abcPicBtn1, 2, 1);
    layout->addWidget(abcPicBtn2, 2, 2);
    layout->addWidget(abcPicBtn4, 2, 3);
    // Together with the four buttons filtered when they were created, these controls send every
    // key press through eventFilter while they have focus.
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(spinUp),
                       static_cast<QWidget*>(spinDown)})
        w->installEventFilter(this);

    connect(ComboBox1, &QComboBox::activated, this, [this](int item) {
        logic.comboChange(item);
        showState();
    });
    // textEdited is not emitted by setText, so showState's updates do not come back here. Only the
    // Apply state is refreshed, which leaves the text being typed untouched.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic.editChange(text.toStdString());
        syncing_ = true;
        abcPicBtn1->setEnabled(logic.applyEnabled);
        syncing_ = false;
    });
    connect(spinUp, &QToolButton::clicked, this, [this] {
        logic.spinUp();
        showState();
    });
    connect(spinDown, &QToolButton::clicked, this, [this] {
        logic.spinDown();
        showState();
    });
    connect(abcPicBtn1, &QPushButton::clicked, this, [this] {
        logic.apply();
        showState();
    });
    connect(abcPicBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(abcPicBtn3, &QPushButton::clicked, this, [this] {
        logic.stepStation(-1);
        showState();
    });
    connect(abcPicBtn4, &QPushButton::clicked, this, [this] {
        logic.stepStation(1);
        showState();
    });
    resize(228, 140);
}

// A combo item outside the box's range, such as -1, leaves the current selection as it is.
void TRefocForm::showState() {
    syncing_ = true;
    if (logic.comboItem >= 0 && logic.comboItem < ComboBox1->count()) ComboBox1->setCurrentIndex(logic.comboItem);
    Edit1->setText(QString::fromStdString(logic.thresholdText));
    abcPicBtn1->setEnabled(logic.applyEnabled);
    syncing_ = false;
}

// Return and Enter become 13, Space 32, and the arrow keys Left, Up, Right and Down become 37 to
// 40. Any other key, or one that keyDown declines, returns false so normal handling continues.
bool TRefocForm::handleKey(QKeyEvent* event) {
    uint16_t code = 0;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: code = 13; break;
        case Qt::Key_Space: code = 32; break;
        case Qt::Key_Left: code = 37; break;
        case Qt::Key_Up: code = 38; break;
        case Qt::Key_Right: code = 39; break;
        case Qt::Key_Down: code = 40; break;
        default: return false;
    }
    if (!logic.keyDown(code)) return false;
    showState();
    return true;
}

void TRefocForm::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event)) return;
    QDialog::keyPressEvent(event);
}

// The window sees the keys before its controls.
bool TRefocForm::eventFilter(QObject* watched, QEvent* event) {
    // A key that handleKey consumes never reaches the watched control.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

// open() runs before showState so the controls start from the opened state; closed() runs once the
// modal dialog has returned.
void ShowLayerSummaryWindow(QWidget* parent) {
    TRefocForm form(parent);
    form.logic.open();
    form.showState();
    modal().execDialog(&form);
    form.logic.closed();
}

}  // namespace quor
