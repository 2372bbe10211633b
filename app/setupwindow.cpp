/*
 * Builds the setup tool window's four tabs and moves values between their widgets and the
 * program's global settings. FillSetupWindow copies the globals into the widgets while filling_
 * holds back the depth-label updates. ApplySetupWindow reads them back: typed fields keep their
 * global when the text is not a number within its bounds. InstallSetupWindow places the window in
 * the main form's tool window 1 and applies it whenever that window closes. It also connects the
 * toolbar command that fills, centres and shows it. The 1.5D button runs a separate dialog whose
 * values are taken however it closes.
 */
#include "app/setupwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/chart/symbolfont.h"
#include "ui/grid/stringgrid.h"
#include "app/mainform.h"
#include "ui/modal.h"
#include "ui/translation.h"
#include "core/files/opendata.h"
#include "core/numerics/numtext.h"
#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/project/startmodel.h"
#include "core/settings/host.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// The text of v as FloatToTextDigits gives it for d digits, with the same flag as the reads below.
QString digits(int d, double v) { return QString::fromStdString(FloatToTextDigits(d, true, v)); }

// The text of a field read with the program's number syntax and inclusive bounds (0: none);
// false leaves the global alone.
bool readChecked(const QLineEdit* e, double low, double high, double& out) {
    // The result is tested with IsMissing, so a text that does not parse or falls outside the
    // bounds never reaches out.
    const double v = TextToFloatChecked(e->text().toStdString(), true, low, high);
    if (IsMissing(v))
        return false;
    out = v;
    return true;
}

QString msg(int k) { return QString::fromStdString(MessageText(k)); }

// Each make helper creates a widget owned by parent, so Qt deletes it with that parent, and gives
// it the object name passed in; makeSpin also sets the inclusive range.
QLineEdit* makeEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QSpinBox* makeSpin(const char* name, int lo, int hi, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    return s;
}

QCheckBox* makeCheck(const char* name, const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLabel* makeLabel(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QGroupBox* makeGroup(const char* name, const QString& title, QWidget* parent) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

QComboBox* makeList(const char* name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

}  // namespace

// The tabs are added in a fixed order: 0 Options, 1 Defaults, 2 Start model, 3 Inversion. The
// index checks below and setCurrentIndex(3) rely on that order.
SetupWindow::SetupWindow(TMainForm* mainForm, QWidget* parent) : QWidget(parent), mainForm_(mainForm) {
    setObjectName(QStringLiteral("SetupWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    buildOptions();
    buildDefaults();
    buildStartModel();
    buildInversion();
    PageControl1->setCurrentIndex(3);  // "Inversion" first
    // Each time the Start model tab becomes current, the maximal depth label is recomputed from
    // the grid and fields as they stand.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2) UpdateMaximalDepthLabel();  // TabSheet3Show
    });
}

// The Options tab holds autosave on or off with an interval of 1 to 100 minutes, and label and
// legend sizes of 1 to 15. It also holds two typed numbers that ApplySetupWindow bounds to
// 0.01..1000 and 0.1..100.
void SetupWindow::buildOptions() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    auto* g1 = makeGroup("GroupBox3", QStringLiteral("Project AutoSaving"), page);
    auto* f1 = new QFormLayout(g1);
    f1->setVerticalSpacing(2);
    f1->setContentsMargins(6, 2, 6, 2);
    CheckBox1 = makeCheck("CheckBox1", QString(), g1);
    SpinEdit2 = makeSpin("SpinEdit2", 1, 100, g1);
    f1->addRow(makeLabel("abcSuperLabel7", QStringLiteral("  Autosave"), g1), CheckBox1);
    f1->addRow(makeLabel("abcSuperLabel12", QStringLiteral("  Time interval (min)"), g1), SpinEdit2);
    auto* g2 = makeGroup("GroupBox4", QStringLiteral("Labels"), page);
    auto* f2 = new QFormLayout(g2);
    f2->setVerticalSpacing(2);
    f2->setContentsMargins(6, 2, 6, 2);
    FontComboBox1 = new QFontComboBox(g2);
    FontComboBox1->setObjectName(QStringLiteral("FontComboBox1"));
    SpinEdit4 = makeSpin("SpinEdit4", 1, 15, g2);
    SpinEdit6 = makeSpin("SpinEdit6", 1, 15, g2);
    f2->addRow(makeLabel("abcSuperLabel13", QStringLiteral("  Font"), g2), FontComboBox1);
    f2->addRow(makeLabel("abcSuperLabel14", QStringLiteral("  Label size"), g2), SpinEdit4);
    f2->addRow(makeLabel("abcSuperLabel17", QStringLiteral("  Legend size"), g2), SpinEdit6);
    auto* g3 = makeGroup("GroupBox5", QStringLiteral("Utils"), page);
    auto* f3 = new QFormLayout(g3);
    f3->setVerticalSpacing(2);
    f3->setContentsMargins(6, 2, 6, 2);
    Edit2 = makeEdit("Edit2", g3);
    Edit4 = makeEdit("Edit4", g3);
    f3->addRow(makeLabel("abcSuperLabel16", QStringLiteral("  Linear axis step"), g3), Edit2);
    f3->addRow(makeLabel("abcSuperLabel19", QStringLiteral("  Alarm if error >"), g3), Edit4);
    v->addWidget(g1);
    v->addWidget(g2);
    v->addWidget(g3);
    PageControl1->addTab(page, QStringLiteral("Options"));
}

// The Defaults tab is a grid of 6 columns by 4 rows with a fixed header row and column. Rows 1 and
// 2 are the two parameters and row 3 the thickness h. Columns 1 to 3 hold the initial value,
// minimum and maximum, as FillSetupWindow fills them.
void SetupWindow::buildDefaults() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* v = new QVBoxLayout(page);
    StringGrid1 = new StringGrid(page);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGridSize(6, 4);
    StringGrid1->setFixedCols(1);
    StringGrid1->setFixedRows(1);
    StringGrid1->setFixedFontBold(true);
    StringGrid1->setEditable(true);
    const int widths[6] = {40, 76, 75, 75, 61, 62};
    for (int c = 0; c < 6; ++c) StringGrid1->setColWidths(c, widths[c]);
    QFont f(QStringLiteral("Tahoma"));
    StringGrid1->setFont(f);
    StringGrid1->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignCenter; };
    // Columns 1-3 take typed numbers, 4 and 5 are the "Fixed" and "Invert" check boxes.
    StringGrid1->onCanEditCell = [](int col, int row) { return row >= 1 && col >= 1 && col <= 5; };
    // Every cell's font takes DefaultFontSize (at least 1), so the grid follows the label size
    // once the Options tab has been applied.
    StringGrid1->onGetCellColor = [](int, int, const GridCellState&, GridCellLook& look) {
        look.font.setPointSize(std::max(1, int(DefaultFontSize)));
    };
    // The parameter symbols are Latin letters of the "symbol" font: drawn as Greek letters.
    StringGrid1->onDrawCell = [this](QPainter& p, const QRect& r, int col, int row, const GridCellState&) {
        // Only the symbol cells (column 0, rows 1 and 2) are painted here; the other cells return
        // false.
        if (col != 0 || (row != 1 && row != 2))
            return false;
        // ResolveSymbolFont gives the family and text to draw; with an empty family the grid's own
        // font is kept.
        const FontText ft = ResolveSymbolFont(QStringLiteral("symbol"), StringGrid1->cell(col, row));
        QFont font = StringGrid1->font();
        if (!ft.family.isEmpty()) font.setFamily(ft.family);
        font.setBold(true);
        // save and restore leave the painter's font and pen as they were for the cells drawn after
        // this one.
        p.save();
        p.fillRect(r, QColor(240, 240, 240));
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, ft.text);
        p.restore();
        return true;
    };
    v->addWidget(StringGrid1);
    PageControl1->addTab(page, QStringLiteral("Defaults"));
}

// The Start model tab sets how layers are constructed (ComboBox2 index 0 or 1) and the layer count
// of 2 to 60. It also holds the two constructor factors and the maximal depth label
// abcSuperLabel6, which the "ReConstruct models" button uses.
void SetupWindow::buildStartModel() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* v = new QVBoxLayout(page);
    auto* top = new QFormLayout;
    ComboBox2 = makeList("ComboBox2", {QStringLiteral("curve extremums"), QStringLiteral("incremental factor")}, page);
    SpinEdit3 = makeSpin("SpinEdit3", 2, 60, page);
    layersLabel = makeLabel("abcSuperLabel9", QStringLiteral("  Layers number"), page);
    top->addRow(makeLabel("abcSuperLabel5", QStringLiteral("  Construct layers from"), page), ComboBox2);
    top->addRow(layersLabel, SpinEdit3);
    v->addLayout(top);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("ReConstruct models"));
    v->addWidget(SpeedButton1);
    auto* group = makeGroup("GroupBox2", QStringLiteral("Constructor options"), page);
    constructorGroup = group;
    auto* f = new QFormLayout(group);
    Edit6 = makeEdit("Edit6", group);
    Edit5 = makeEdit("Edit5", group);
    f->addRow(makeLabel("abcSuperLabel10", QStringLiteral("  Parameter factor"), group), Edit6);
    f->addRow(makeLabel("abcSuperLabel8", QStringLiteral("  Thikness incremental factor"), group), Edit5);
    abcSuperLabel6 = new QLabel(group);
    abcSuperLabel6->setObjectName(QStringLiteral("abcSuperLabel6"));
    f->addRow(abcSuperLabel6);
    v->addWidget(group);
    v->addStretch();
    PageControl1->addTab(page, QStringLiteral("Start model"));

    // activated fires only on the user's choice, not on setCurrentIndex, so filling the window
    // does not run ComboBox2Change and overwrite Edit5.
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    // filling_ is set while FillSetupWindow runs, so programmatic changes skip the recomputation;
    // FillSetupWindow recomputes the label once at its end.
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { if (!filling_) UpdateMaximalDepthLabel(); });
    connect(Edit5, &QLineEdit::textChanged, this, [this] { if (!filling_) UpdateMaximalDepthLabel(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &SetupWindow::SpeedButton1Click);
}

void SetupWindow::buildInversion() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    // Two columns: the inversion options beside the stop conditions, so that everything fits
    // the fixed size of the window.
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);
    auto* left = new QFormLayout;
    left->setVerticalSpacing(3);
    left->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    left->setRowWrapPolicy(QFormLayout::WrapLongRows);
    SpeedButton2 = new QToolButton(page);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("1.5D"));
    ComboBox5 = makeList("ComboBox5",
                         {QStringLiteral("Current station model"), QStringLiteral("Start station model"),
                          QStringLiteral("Previous station model")},
                         page);
    Edit1 = makeEdit("Edit1", page);
    // The two check boxes are captioned by labels of their own (as the texts of both languages
    // are label texts).
    CheckBox7 = makeCheck("CheckBox7", QString(), page);
    Edit9 = makeEdit("Edit9", page);
    CheckBox10 = makeCheck("CheckBox10", QString(), page);
    ComboBox1 = makeList("ComboBox1", {QStringLiteral("Standart"), QStringLiteral("Smooth"), QStringLiteral("Focused")}, page);
    ComboBox4 = makeList("ComboBox4", {}, page);
    // AdjustToContents lets each box widen to its longest item instead of cutting it off.
    for (QComboBox* c : {ComboBox5, ComboBox1, ComboBox4}) c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    left->addRow(SpeedButton2);
    left->addRow(makeLabel("abcSuperLabel18", QStringLiteral("  Profile style"), page), ComboBox5);
    left->addRow(makeLabel("abcSuperLabel1", QStringLiteral("  Smoothing factor"), page), Edit1);
    auto* depthRow = new QHBoxLayout;
    depthRow->setSpacing(4);
    depthRow->addWidget(CheckBox7);
    depthRow->addWidget(Edit9, 1);
    auto* depthLabel = makeLabel("abcSuperLabel23", QStringLiteral("        Depth smoothing"), page);
    depthLabel->setBuddy(CheckBox7);
    left->addRow(depthLabel, depthRow);
    auto* robustLabel = makeLabel("abcSuperLabel33", QStringLiteral("  Robust"), page);
    robustLabel->setBuddy(CheckBox10);
    left->addRow(robustLabel, CheckBox10);
    left->addRow(makeLabel("abcSuperLabel3", QStringLiteral("  Style"), page), ComboBox1);
    left->addRow(makeLabel("abcSuperLabel11", QStringLiteral("  Filter"), page), ComboBox4);
    auto* leftBox = new QVBoxLayout;
    leftBox->addLayout(left);
    leftBox->addStretch();
    // The stretch factors 5 and 3 share the row's width between the options column and the stop
    // conditions.
    row->addLayout(leftBox, 5);

    auto* stop = makeGroup("GroupBox1", QStringLiteral("Stop conditions"), page);
    auto* sf = new QFormLayout(stop);
    sf->setVerticalSpacing(3);
    SpinEdit1 = makeSpin("SpinEdit1", 3, 300, stop);
    Edit3 = makeEdit("Edit3", stop);
    Edit7 = makeEdit("Edit7", stop);
    Edit8 = makeEdit("Edit8", stop);
    CheckBox2 = makeCheck("CheckBox2", QStringLiteral("Thick/depth"), stop);
    CheckBox3 = makeCheck("CheckBox3", QStringLiteral("Layers minimize"), stop);
    ComboBox6 = makeList("ComboBox6", {QStringLiteral("Median model"), QStringLiteral("Start model"),
                                       QStringLiteral("Previous iter")}, stop);
    sf->addRow(makeLabel("abcSuperLabel4", QStringLiteral(" Iterations"), stop), SpinEdit1);
    sf->addRow(makeLabel("abcSuperLabel21", QStringLiteral(" RMS value"), stop), Edit3);
    sf->addRow(makeLabel("abcSuperLabel22", QStringLiteral("  Reduction error"), stop), Edit7);
    sf->addRow(makeLabel("abcSuperLabel2", QStringLiteral("  Threshold"), stop), Edit8);
    sf->addRow(CheckBox2);
    sf->addRow(CheckBox3);
    sf->addRow(QStringLiteral("m0"), ComboBox6);
    auto* rightBox = new QVBoxLayout;
    rightBox->addWidget(stop);
    rightBox->addStretch();
    row->addLayout(rightBox, 3);
    // The four numeric stop fields are capped at 60 pixels so the right column stays narrow.
    for (QWidget* e : std::initializer_list<QWidget*>{SpinEdit1, Edit3, Edit7, Edit8}) e->setMaximumWidth(60);
    // The whole of the longest choice is seen ("Median model").
    ComboBox6->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // With the size hint as the minimum, the layout cannot squeeze the box below its longest
    // choice.
    ComboBox6->setMinimumWidth(ComboBox6->sizeHint().width());
    PageControl1->addTab(page, QStringLiteral("Inversion"));
    // The filter list is filled once here from parameterCaptions; FillSetupWindow rebuilds it each
    // time the window is filled.
    fillFilterList();

    // activated and clicked come only from user actions, so FillSetupWindow's setCurrentIndex and
    // setChecked calls do not start these coupling handlers.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, &SetupWindow::SpeedButton2Click);
}

// The filter list gets one entry per parameter caption, prefixed with message 115, then a last
// entry from message 116. The selected index survives the rebuild, and an empty box (index -1)
// falls back to 0.
void SetupWindow::fillFilterList() {
    const int keep = ComboBox4->currentIndex();
    ComboBox4->clear();
    for (const std::string& c : parameterCaptions) ComboBox4->addItem(msg(115) + QString::fromStdString(c));
    ComboBox4->addItem(msg(116));
    ComboBox4->setCurrentIndex(keep >= 0 ? keep : 0);
}

// Copies the globals into the widgets. ShowSetupWindow calls it before showing, so the apply on
// close writes back what the user saw and changed.
void SetupWindow::FillSetupWindow() {
    filling_ = true;
    // Options
    CheckBox1->setChecked(isautosaving);
    SpinEdit2->setValue(time_autosaving);
    FontComboBox1->setCurrentFont(QFont(QString::fromStdString(DefaultFontName)));
    FontComboBox1->setEditText(QString::fromStdString(DefaultFontName));
    SpinEdit4->setValue(DefaultFontSize);
    SpinEdit6->setValue(LegendFontsize);
    Edit2->setText(digits(0, LinearAxisDivideStep));
    Edit4->setText(digits(0, eps_Alarm));
    // Defaults
    StringGrid1->setCell(0, 0, QStringLiteral("><"));
    StringGrid1->setCell(1, 0, msg(110));
    StringGrid1->setCell(2, 0, msg(111));
    StringGrid1->setCell(3, 0, msg(112));
    StringGrid1->setCell(4, 0, msg(114));
    StringGrid1->setCell(5, 0, msg(113));
    // Grid rows 1 and 2 map to index 0 and 1 of the parameter arrays; the symbol goes into column
    // 0 for the custom drawing above.
    for (int i = 1; i <= 2; ++i) {
        StringGrid1->setCell(0, i, QString::fromStdString(paramSymbols[size_t(i - 1)]));
        StringGrid1->setCell(1, i, digits(1, parametersInitialValues[size_t(i - 1)]));
        StringGrid1->setCell(2, i, digits(0, parametersDefaultMin[size_t(i - 1)]));
        StringGrid1->setCell(3, i, digits(0, ParametersDefaultMax[size_t(i - 1)]));
    }
    StringGrid1->setCell(0, 3, QStringLiteral("h"));
    StringGrid1->setCell(1, 3, digits(1, thicknessinitialValue));
    StringGrid1->setCell(2, 3, digits(0, MinThicknessDefault));
    StringGrid1->setCell(3, 3, digits(0, MaxThicknessDefault));
    // Rows 1 to 3 get check boxes in columns 4 and 5 from defaultFixed and invertFlags, each at
    // index row - 1.
    for (int i = 1; i <= 3; ++i) {
        StringGrid1->addCheckBox(4, i, defaultFixed[size_t(i - 1)]);
        StringGrid1->addCheckBox(5, i, invertFlags[size_t(i - 1)]);
    }
    // Start model
    ComboBox2->setCurrentIndex(std::clamp(int(ForwardModelDefaultDivideType), 0, 1));
    SpinEdit3->setValue(ForwardModelDefaultLayer_numb);
    Edit6->setText(digits(1, ForwardModelDefaultParamKoeff));
    Edit5->setText(digits(1, ForwardModelDefaultThicknessKoeff));
    // The constructor fields start enabled, and Edit6 only for construction index 0, matching what
    // ComboBox2Change sets.
    constructorGroup->setEnabled(true);
    Edit5->setEnabled(true);
    Edit6->setEnabled(ComboBox2->currentIndex() == 0);
    // Inversion
    ComboBox5->setCurrentIndex(std::clamp(int(profinversionstyle), 0, 2));
    Edit1->setText(digits(1, alpha));
    // depthresolution also serves as the switch: a value above 0 checks the box, and
    // ApplySetupWindow writes 0 when it is unchecked.
    CheckBox7->setChecked(depthresolution > 0);
    Edit9->setText(digits(0, depthresolution));
    CheckBox10->setChecked(RobustWeights);
    ComboBox1->setCurrentIndex(std::clamp(int(inversionstyle), 0, 2));
    fillFilterList();
    // The filter is the focusing parameter kind: -1 ("from Any") is the last entry.
    ComboBox4->setCurrentIndex(focusParameter < 0 || focusParameter >= ComboBox4->count() - 1 ? ComboBox4->count() - 1
                                                                                              : focusParameter);
    SpinEdit1->setValue(maxiter);
    Edit3->setText(digits(0, MinRelerr));
    Edit7->setText(digits(1, redlevel));
    Edit8->setText(digits(1, es));
    CheckBox2->setChecked(thicknessMode);
    ComboBox6->setCurrentIndex(std::clamp(int(referenceModelMode), 0, 2));
    filling_ = false;
    // The label is computed once here, with every field in place, since the change signals skipped
    // it while filling_ was set.
    UpdateMaximalDepthLabel();
}

// Writes the widgets back into the globals. Spin boxes, check boxes and combo boxes always
// overwrite their global. Typed fields go through readChecked with the bounds given here and keep
// the old value when rejected.
void SetupWindow::ApplySetupWindow() {
    StringGrid1->hideCellEditor();
    // Options
    isautosaving = CheckBox1->isChecked();
    time_autosaving = SpinEdit2->value();
    // Minutes become milliseconds for the autosave timer, so 5 minutes gives 300000. This happens
    // only when the main form and its timer exist.
    if (mainForm_ && mainForm_->timer())
        mainForm_->timer()->setInterval(time_autosaving * 60000);
    DefaultFontName = FontComboBox1->currentText().toStdString();
    DefaultFontSize = SpinEdit4->value();
    LegendFontsize = SpinEdit6->value();
    readChecked(Edit2, 0.01, 1000, LinearAxisDivideStep);
    readChecked(Edit4, 0.1, 100, eps_Alarm);
    // Defaults
    for (int i = 1; i <= 3; ++i) {
        // Row i's three number cells are checked against the allowed range of parameter i - 1, or
        // against the thickness range for row 3.
        const double lo = i < 3 ? paramMinAllowed[size_t(i - 1)] : double(thicknessMinAllowed);
        const double hi = i < 3 ? paramMaxAllowed[size_t(i - 1)] : double(thicknessMaxAllowed);
        auto read = [&](int col) {
            return TextToFloatChecked(StringGrid1->cell(col, i).toStdString(), true, lo, hi);
        };
        const double value = read(1), mn = read(2), mx = read(3);
        // A rejected initial value leaves its global alone; the minimum and maximum of the row are
        // still considered.
        if (!IsMissing(value)) {
            if (i < 3) parametersInitialValues[size_t(i - 1)] = value;
            else thicknessinitialValue = value;
        }
        // Minimum and maximum are taken only together and only when the maximum exceeds the
        // minimum. Typing 10 and 5 keeps both old values, as does either cell failing.
        if (!IsMissing(mn) && !IsMissing(mx) && mx > mn) {
            if (i < 3) {
                parametersDefaultMin[size_t(i - 1)] = mn;
                ParametersDefaultMax[size_t(i - 1)] = mx;
            } else {
                MinThicknessDefault = mn;
                MaxThicknessDefault = mx;
            }
        }
        defaultFixed[size_t(i - 1)] = StringGrid1->checkBoxState(4, i);
        invertFlags[size_t(i - 1)] = StringGrid1->checkBoxState(5, i);
    }
    // Start model
    ForwardModelDefaultDivideType = ComboBox2->currentIndex();
    ForwardModelDefaultLayer_numb = SpinEdit3->value();
    readChecked(Edit6, 1, 5, ForwardModelDefaultParamKoeff);
    readChecked(Edit5, 0.0001, 4, ForwardModelDefaultThicknessKoeff);
    // Inversion
    profinversionstyle = ComboBox5->currentIndex();
    readChecked(Edit1, 0, 100, alpha);
    // Unchecked writes 0 whatever Edit9 holds. Checked takes Edit9 only within 1..10; otherwise
    // the previous value stays.
    if (CheckBox7->isChecked())
        readChecked(Edit9, 1, 10, depthresolution);
    else
        depthresolution = 0;
    RobustWeights = CheckBox10->isChecked();
    inversionstyle = ComboBox1->currentIndex();
    // The last entry maps back to -1, the reverse of FillSetupWindow. With 3 entries, index 2
    // gives -1 and index 1 gives 1.
    focusParameter = ComboBox4->currentIndex() == ComboBox4->count() - 1 ? -1 : ComboBox4->currentIndex();
    maxiter = SpinEdit1->value();
    readChecked(Edit3, 0.00001, 5, MinRelerr);
    readChecked(Edit7, 0.00001, 10, redlevel);
    readChecked(Edit8, 0.001, 1, es);
    thicknessMode = CheckBox2->isChecked();
    referenceModelMode = ComboBox6->currentIndex();
}

// Sums a geometric run of thicknesses: h0 from grid cell (1, 3), each following one f times the
// previous, n - 1 terms in all. With h0 = 10, f = 1.4 and n = 4 the loop adds 14 and 19.6, so d =
// 43.6.
void SetupWindow::UpdateMaximalDepthLabel() {
    // Bounds 0 and 0 mean the texts are read without a range check.
    const double h0 = TextToFloatChecked(StringGrid1->cell(1, 3).toStdString(), true, 0, 0);
    const double f = TextToFloatChecked(Edit5->text().toStdString(), true, 0, 0);
    const int n = SpinEdit3->value();
    double d = h0, t = h0;
    for (int i = 0; i < n - 2; ++i) {
        t *= f;
        d += t;
    }
    // Only construction index 1 gets a depth from these numbers; index 0 shows an asterisk
    // instead.
    if (ComboBox2->currentIndex() == 1)
        abcSuperLabel6->setText(QStringLiteral("    Maximal depth : ") + digits(0, d) + QStringLiteral(" meters"));
    else
        abcSuperLabel6->setText(QStringLiteral("    Maximal depth :  *"));
}

// Switching the construction mode adjusts the thickness factor. Index 0 enables Edit6 and replaces
// a factor above 1 with 0.5. Index 1 disables Edit6 and replaces a factor that is missing or not
// above 1 with 1.4. So 0.5 becomes 1.4 there, while 2 is kept.
void SetupWindow::ComboBox2Change() {
    // The factor is read before any change, so the tests see the value the user left.
    const double f = TextToFloatChecked(Edit5->text().toStdString(), true, 0, 0);
    constructorGroup->setEnabled(true);
    Edit5->setEnabled(true);
    if (ComboBox2->currentIndex() == 0) {
        Edit6->setEnabled(true);
        layersLabel->setText(msg(108));
        if (!IsMissing(f) && f > 1) Edit5->setText(QStringLiteral("0.5"));
    } else {
        Edit6->setEnabled(false);
        if (IsMissing(f) || !(f > 1)) Edit5->setText(QStringLiteral("1.4"));
        layersLabel->setText(msg(109));
    }
    UpdateMaximalDepthLabel();
}

void SetupWindow::ComboBox1Change() {
    // Choosing style index 2 resets ComboBox6 to its first choice.
    if (ComboBox1->currentIndex() == 2)
        ComboBox6->setCurrentIndex(0);
}

void SetupWindow::CheckBox3Click() {
    // Checking the box forces style index 2 and ComboBox6 index 0. setCurrentIndex does not emit
    // activated, so ComboBox1Change does not run, and ComboBox6 is set here directly.
    if (CheckBox3->isChecked()) {
        ComboBox1->setCurrentIndex(2);
        ComboBox6->setCurrentIndex(0);
    }
}

// QtHost::layersMinimize reads this through the tool window: it gives the box's state at the
// moment of the call, applied or not.
bool SetupWindow::layersMinimize() const { return CheckBox3->isChecked(); }

// Does nothing while the project is busy. Otherwise it applies the window first, so the rebuild
// uses the values on screen. Then it rebuilds the start model of every station of the current line
// and refreshes that station's views.
void SetupWindow::SpeedButton1Click() {
    if (ProjectBusy())
        return;
    ApplySetupWindow();
    auto& line = project.profile.lineStations;
    for (size_t i = 0; i < line.size(); ++i) {
        BuildStartModels(line[i], ForwardModelDefaultFieldCurveIndex, ForwardModelDefaultDivideType,
                         ForwardModelDefaultParamType, ForwardModelDefaultDimensionType,
                         ForwardModelDefaultDimensionIndex, ForwardModelDefaultLayer_numb,
                         ForwardModelDefaultThicknessKoeff, ForwardModelDefaultParamKoeff);
        // All four update flags are set, and each station is refreshed right after its own
        // rebuild.
        host().updateStationViews(int(i), StationViewUpdate{true, true, true, true});
    }
}

// Loads the lateral globals into the dialog, centres it on the primary screen and runs it modally.
void SetupWindow::SpeedButton2Click() {
    Tsupinvfrm dlg(this);
    dlg.enable->setChecked(lateralEnabled);
    dlg.windowSize->setValue(lateralWindow);
    dlg.layerCount->setValue(lateralLayerCount);
    dlg.invertThicknesses->setChecked(lateralInvertThickness);
    dlg.weighPower->setText(digits(0, lateralWeighPower));
    dlg.shiftReduce->setChecked(lateralShiftReduce);
    if (QScreen* s = QGuiApplication::primaryScreen())
        dlg.move(s->geometry().center() - dlg.rect().center());
    modal().execDialog(&dlg);
    // However the dialog was closed, its values are taken.
    lateralEnabled = dlg.enable->isChecked();
    lateralWindow = dlg.windowSize->value();
    lateralLayerCount = dlg.layerCount->value();
    lateralInvertThickness = dlg.invertThicknesses->isChecked();
    // Bounds 0 and 0 mean no range check; an unreadable text keeps the previous weigh power.
    readChecked(dlg.weighPower, 0, 0, lateralWeighPower);
    lateralShiftReduce = dlg.shiftReduce->isChecked();
}

// A tool-style dialog with six lateral settings. Its widgets are public members, which
// SpeedButton2Click fills and reads. The spin boxes limit the window size to 0..20 and the layer
// count to 1..5.
Tsupinvfrm::Tsupinvfrm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("supinvfrm"));
    setWindowTitle(QStringLiteral("1.5D inversion options"));
    auto* f = new QFormLayout(this);
    enable = makeCheck("CheckBox1", QString(), this);
    windowSize = makeSpin("SpinEdit1", 0, 20, this);
    layerCount = makeSpin("SpinEdit2", 1, 5, this);
    invertThicknesses = makeCheck("CheckBox2", QString(), this);
    weighPower = makeEdit("Edit1", this);
    shiftReduce = makeCheck("CheckBox3", QString(), this);
    f->addRow(QStringLiteral(" Enable"), enable);
    f->addRow(QStringLiteral(" Window size"), windowSize);
    f->addRow(QStringLiteral(" Layers number"), layerCount);
    f->addRow(QStringLiteral(" Invert thicknesses"), invertThicknesses);
    f->addRow(QStringLiteral(" Weigh power"), weighPower);
    f->addRow(QStringLiteral(" Shift reduce"), shiftReduce);
}

namespace {

// Applies the setup window when its tool window is closed.
class SetupCloseFilter : public QObject {
public:
    SetupCloseFilter(SetupWindow* w, QObject* parent) : QObject(parent), w_(w) {}
    // Returning false lets the close event go on, so the tool window closes normally; every close
    // applies, with no way to discard the edits.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close)
            w_->ApplySetupWindow();  // abcToolWindow1Close
        return false;
    }

private:
    SetupWindow* w_;
};

}  // namespace

// Returns nullptr and installs nothing when the main form has no tool window 1.
SetupWindow* InstallSetupWindow(TMainForm& form) {
    QWidget* tool = form.toolWindow(1);
    if (!tool)
        return nullptr;
    // Parenting to the tool window lets ShowSetupWindow and QtHost::layersMinimize find the window
    // with findChild.
    auto* w = new SetupWindow(&form, tool);
    if (tool->layout())
        tool->layout()->addWidget(w);
    // The setup window's texts are in the main window's table (the filter list is the code's).
    ApplyTranslation(tool, TranslationTable::MainWindow, language);
    // The rebuild button shows the text of its hint.
    w->SpeedButton1->setText(w->SpeedButton1->toolTip());
    tool->setFixedSize(427, 308);
    // The filter is parented to the tool window, which deletes it along with itself.
    tool->installEventFilter(new SetupCloseFilter(w, tool));
    // The lambda holds a reference to form, so the form must outlive this connection.
    form.connectCommand(QStringLiteral("abcToolbarButton8"), [&form] { ShowSetupWindow(form); });
    return w;
}

// Refills the window from the globals each time before showing it. It then centres the tool window
// on the primary screen's full geometry: a 1920 x 1080 screen and the 427 x 308 window give (746,
// 386), as nearbyint rounds 746.5 to even.
void ShowSetupWindow(TMainForm& form) {
    QWidget* tool = form.toolWindow(1);
    auto* w = tool ? tool->findChild<SetupWindow*>() : nullptr;
    // Without an installed setup window the command does nothing.
    if (!w)
        return;
    w->FillSetupWindow();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        tool->move(int(std::nearbyint(g.width() / 2.0 - tool->width() / 2.0)),
                   int(std::nearbyint(g.height() / 2.0 - tool->height() / 2.0)));
    }
    ShowInFront(tool);
}

}  // namespace quor
