/*
 * Builds the model table window: a grid of the current station's model on one tab and a limits
 * page on the other. An options menu offers precision, limit display, colours, start model, .mdl
 * save and open, and analysis items whose commands are registered from outside into one shared
 * map. The limits page works on a copy of the current station taken by takeStation; each edit goes
 * to ModelTableEdit, and then the copy and its grid or chart are refilled. ownEdit_ keeps the
 * modelShown refill away during those edits, and filling_ keeps the grid's callbacks quiet while
 * it is filled.
 */
#include "views/station/modeltableform.h"

#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "ui/translation.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/panefactory.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/project/layeredit.h"
#include "core/project/lineorder.h"
#include "core/project/model_globals.h"
#include "core/project/modelundo.h"
#include "core/project/startmodel.h"
#include "ui/viewkit/editroute.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "views/station/datatable.h"
#include "views/station/tablecolorsdialog.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Every flag is set, for changes that touch the whole station model.
constexpr StationViewUpdate AllFlags{true, true, true, true};

// A function-local static, so the map exists at its first use whatever the order of static setup.
// It is keyed by menu object name, and an entry may hold an empty function.
std::map<QString, std::function<void(TableFormContent*)>>& analysisCommands() {
    static std::map<QString, std::function<void(TableFormContent*)>> commands;
    return commands;
}

// These menu items run commands looked up in analysisCommands and are enabled only while one is
// registered.
const char* const kAnalysisItems[] = {"Correlationmatrix1", "Correlationplot1", "Equalenceplot1", "Refoc1"};

// Callers test the result with IsMissing before using it.
double numberOf(const QString& text) { return TextToFloatChecked(text.trimmed().toStdString(), false, 0, 0); }

// Gives null for any index outside the line, -1 included.
StationData* lineStation(int s) {
    auto& line = project.profile.lineStations;
    if (s < 0 || static_cast<size_t>(s) >= line.size()) return nullptr;
    return &line[static_cast<size_t>(s)];
}

QString limitText(double v) { return qs(FloatToTextDigits(1, true, v)); }

// A pair of zeros marks a layer with no range set.
bool noRange(const complex& r) { return r.re == 0.0 && r.im == 0.0; }

// The content of the layout's model table window.
const bool registered = [] {
    // Registered during static setup. The factory makes the window both caption window and parent
    // of the content, and hands back the data table with it.
    RegisterModelTableFactory([](QWidget* window) {
        auto* form = new TableFormContent(window, window);
        return ModelTableContent{form, form->DataTable1};
    });
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// ".mdl" files

QByteArray ModelTableFileBytes(const StringGrid& grid, bool mtVariant) {
    // A units line first, then one line per grid row from row 1, skipping the fixed column 0. An
    // empty cell becomes two spaces and each line ends in CR LF.
    QByteArray out = mtVariant ? "units km\r\n" : "units m\r\n";
    for (int r = 1; r < grid.rowCount(); ++r) {
        QString line;
        for (int c = 1; c < grid.colCount(); ++c) {
            const QString text = grid.cell(c, r);
            line += text.isEmpty() ? QStringLiteral("  ") : QStringLiteral(" ") + text;
        }
        out += line.toUtf8() + "\r\n";
    }
    return out;
}

// Reads an .mdl table into station s, taking only lines whose number count fits the grid's
// colCount. It returns false when the station is missing, when fewer than two rows are found, or
// when there are too few thicknesses. On success the model, its depths and its cleared limits are
// replaced, the views refreshed and an undo step recorded.
bool ReadModelTableLines(const std::vector<std::string>& lines, int colCount, int s, bool mtVariant) {
    StationData* st = lineStation(s);
    if (!st) return false;
    std::vector<int> kinds;
    for (int k = 0; k < 2; ++k)
        if (st->hasParamKind[static_cast<size_t>(k)]) kinds.push_back(k);
    double factor = 1.0;
    PerKind<arofdoubleM> params;
    arofdoubleM thickness;
    const size_t c = static_cast<size_t>(std::max(colCount, 0));
    for (const std::string& raw : lines) {
        std::string line = LowerAscii(raw);
        if (line.find("units") != std::string::npos) {
            // The factor turns the file's units into the station's: without the variant a km
            // file's thickness 0.5 becomes 500; with it, a metre file's 500 becomes 0.5.
            if (line.find("km") != std::string::npos) factor = mtVariant ? 1.0 : 1000.0;
            else factor = mtVariant ? 0.001 : 1.0;
        }
        const size_t slash = line.find('/');
        // Text from a slash onward is dropped before parsing.
        if (slash != std::string::npos) line.resize(slash);
        const arofdoubleM values = ParseDoubleList(line);
        // Example: colCount 5 makes a full row 4 numbers, whose third (index 2) is the thickness.
        // A row of 3 numbers counts as a last row only after some full row.
        const bool full = c >= 3 && values.size() == c - 1;
        const bool last = c >= 3 && values.size() == c - 2 && !thickness.empty();
        if (!full && !last) continue;
        // The j-th value is the j-th parameter kind the station uses; unused kinds get 0.
        PerKind<double> v{0.0, 0.0};
        for (size_t j = 0; j < kinds.size() && j < values.size(); ++j) v[static_cast<size_t>(kinds[j])] = values[j];
        params[0].push_back(v[0]);
        params[1].push_back(v[1]);
        if (full) thickness.push_back(values[c - 3]);
    }
    const size_t n = params[0].size();
    // Example: 4 rows give 4 layers and need at least 3 thicknesses.
    if (n < 2 || thickness.empty() || thickness.size() < n - 1) return false;
    // A thickness on the last row too: the half-space has none.
    thickness.resize(n - 1);
    for (double& t : thickness) t *= factor;
    // The layer count is set before the arrays are assigned, and depths are rebuilt from the new
    // thicknesses.
    SetModelLayerCount(*st, static_cast<int>(n));
    for (int k : kinds) st->params[static_cast<size_t>(k)] = params[static_cast<size_t>(k)];
    st->thickness = thickness;
    DepthsFromThicknesses(*st);
    // Every limit and range is cleared, because they belonged to the old layering.
    for (int k = 0; k < 2; ++k) {
        for (complex& l : st->paramLimits[static_cast<size_t>(k)]) l = {};
        for (complex& r : st->paramRanges[static_cast<size_t>(k)]) r = {};
    }
    for (auto* a : {&st->thicknessLimits, &st->thicknessRanges, &st->depthLimits, &st->depthRanges})
        for (complex& l : *a) l = {};
    editRoute().updateStationViews(s, AllFlags);
    // Like every model change, the table read is a step the user can undo.
    editRoute().recordUndo();
    return true;
}

// ---------------------------------------------------------------------------------------------
// the window

void TableFormContent::setAnalysisCommand(const QString& item, std::function<void(TableFormContent*)> open) {
    // Replaces any earlier command for the item; the map is shared by every table window.
    analysisCommands()[item] = std::move(open);
}

// Gives an empty function when nothing is registered for the item.
std::function<void(TableFormContent*)> TableFormContent::analysisCommand(const QString& item) {
    const auto it = analysisCommands().find(item);
    return it != analysisCommands().end() ? it->second : nullptr;
}

TableFormContent::TableFormContent(QWidget* captionWindow, QWidget* parent) : QWidget(parent) {
    setObjectName("TableFormContent");
    // Without a caption window the content is its own window and takes its own title.
    captionWindow_ = captionWindow ? captionWindow : this;
    if (!captionWindow) setWindowTitle("Model table");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* page1 = new QVBoxLayout(TabSheet1);
    page1->setContentsMargins(0, 0, 0, 0);
    DataTable1 = new TDataTable(TabSheet1);
    page1->addWidget(DataTable1);
    PageControl1->addTab(TabSheet1, "Model table");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet2, "Limits");
    layout->addWidget(PageControl1);

    // The option menu.
    abcSystemMenu1 = new QMenu(this);
    abcSystemMenu1->setObjectName("abcSystemMenu1");
    auto add = [this](const char* name, const QString& caption) {
        QAction* a = abcSystemMenu1->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    connect(add("Dataprecision1", "Significant digits 0"), &QAction::triggered, this, &TableFormContent::Dataprecision1Click);
    QAction* limits = add("Displaylimits1", "Display limits");
    limits->setCheckable(true);
    limits->setChecked(true);
    connect(limits, &QAction::triggered, this, &TableFormContent::Displaylimits1Click);
    connect(add("Options1", "Options"), &QAction::triggered, this, &TableFormContent::Options1Click);
    abcSystemMenu1->addSeparator()->setObjectName("N1");
    add("Correlationmatrix1", "Correlation matrix");
    add("Correlationplot1", "Correlation plot");
    add("Equalenceplot1", "Equalence plot");
    abcSystemMenu1->addSeparator()->setObjectName("N2");
    connect(add("Returntostartmodel1", "Start model"), &QAction::triggered, this, &TableFormContent::Returntostartmodel1Click);
    connect(add("Savetabletofile1", "Save table"), &QAction::triggered, this, &TableFormContent::Savetabletofile1Click);
    connect(add("Opentable1", "Open table"), &QAction::triggered, this, &TableFormContent::Opentable1Click);
    abcSystemMenu1->addSeparator()->setObjectName("N3");
    add("Refoc1", "Layers summarization");
    // The command is looked up when the item is triggered, so one registered after this window was
    // built still runs.
    for (const char* name : kAnalysisItems) {
        QAction* a = action(name);
        const QString item = QString::fromLatin1(name);
        connect(a, &QAction::triggered, this, [this, item] {
            auto it = analysisCommands().find(item);
            if (it != analysisCommands().end() && it->second) it->second(this);
        });
    }
    // Item enablement is refreshed each time the menu is about to show.
    connect(abcSystemMenu1, &QMenu::aboutToShow, this, &TableFormContent::updateAnalysisItems);
    updateAnalysisItems();

    // The caption bar's buttons as tool buttons in the tab bar's corner.
    auto* corner = new QWidget(PageControl1);
    corner->setObjectName("mxCaptionBarButtons1");
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 2, 0);
    cornerLayout->setSpacing(1);
    const char* hints[3] = {"Options", "Next", "Previous"};
    const Qt::ArrowType arrows[3] = {Qt::DownArrow, Qt::RightArrow, Qt::LeftArrow};
    // The buttons are created as Options, Next and Previous (indices 0 to 2); the two inserts
    // below move them to Previous, Next, Options.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(corner);
        b->setObjectName(QString("CaptionButton%1").arg(i));
        b->setToolTip(hints[i]);
        b->setArrowType(arrows[i]);
        b->setAutoRaise(true);
        cornerLayout->addWidget(b);
        captionButtons_.push_back(b);
    }
    // Left to right as the user reads them: Previous, Next, Options.
    cornerLayout->insertWidget(0, captionButtons_[2]);
    cornerLayout->insertWidget(1, captionButtons_[1]);
    PageControl1->setCornerWidget(corner, Qt::TopRightCorner);
    connect(captionButtons_[0], &QToolButton::clicked, this, &TableFormContent::OptionsButtonClick);
    connect(captionButtons_[1], &QToolButton::clicked, this, &TableFormContent::NextButtonClick);
    connect(captionButtons_[2], &QToolButton::clicked, this, &TableFormContent::PreviousButtonClick);

    buildLimitsPage();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        PageControl1Change();
        if (index == 1) TabSheet2Show();
    });
    // The limits page follows the model wherever it changed (an inversion, undo, another
    // station, the model table) while it is the page shown; its own edits refill it themselves.
    connect(DataTable1, &TDataTable::modelShown, this, [this] {
        // Skipped during this window's own limit edits, which refill the page themselves, and
        // while another page is shown.
        if (ownEdit_ || PageControl1->currentIndex() != 1) return;
        const StationData* shown = DataTable1->shownStation();
        if (shown == nullptr) return;
        // A drag still in progress referred to the old model's layers, so it is dropped.
        dragLayer = -1;
        ShowLimitsOf(*shown);
    });

    // The keys of this window are its own: C, P, S, D, M and Esc go to the grid's key handler,
    // and the main window's key commands leave them alone.
    DataTable1->setKeyHost(captionWindow_);
    // Every focusable child is marked to take typing, so the window keeps those keys.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) w->setProperty("takesTyping", true);
    PageControl1->tabBar()->setProperty("takesTyping", true);
    resize(300, 260);

    // The window's texts in the interface language; the caption the code writes later (with the
    // misfit) replaces the window's.
    ApplyTranslation(this, TranslationTable::ModelTable, language);
    setCaption(TranslatedCaption(TranslationTable::ModelTable, "TTableForm", language));
}

TableFormContent::~TableFormContent() {
    // Each limit series is saved under the same name buildLimitsPage loads it from.
    ChartSeries* series[3] = {Series8, Series9, Series10};
    for (int i = 0; i < 3; ++i) {
        series[i]->StoreDefault();
        Chart3->SaveSeries(seriesLookName(i), series[i]);
    }
}

QAction* TableFormContent::action(const QString& objectName) const {
    // Gives null when the menu has no action of that name.
    return abcSystemMenu1->findChild<QAction*>(objectName);
}

void TableFormContent::setCaption(const QString& caption) {
    // A window view gets the caption through SetCaption; any other widget gets its title set.
    if (auto* view = dynamic_cast<ModelTableWindowView*>(captionWindow_)) view->SetCaption(caption.toStdString());
    else captionWindow_->setWindowTitle(caption);
}

void TableFormContent::PageControl1Change() {
    // Back on the table the caption shows the current station's misfit again, as the views'
    // refresh writes it; the other pages show their own name.
    const int page = PageControl1->currentIndex();
    // Only the table page shows the misfit; the others show their tab text without '&'.
    const StationData* st = page == 0 ? lineStation(project.currentStation) : nullptr;
    if (st) setCaption(qs("Model table Err=" + FormatStationError(*st) + "%"));
    else setCaption(PageControl1->tabText(page).remove('&'));
}

void TableFormContent::updateAnalysisItems() {
    for (const char* name : kAnalysisItems) {
        auto it = analysisCommands().find(name);
        action(name)->setEnabled(it != analysisCommands().end() && it->second);
    }
}

void TableFormContent::OptionsButtonClick() {
    // "Significant digits 0" of the window's language with the grid's precision for the 0.
    QString digits = TranslatedCaption(TranslationTable::ModelTable, "Dataprecision1", language);
    // The translated caption's last character is replaced by the grid's precision; precision 3
    // gives "Significant digits 3".
    digits.chop(1);
    action("Dataprecision1")->setText(digits + QString::number(DataTable1->precision));
    updateAnalysisItems();
    modal().popup(abcSystemMenu1, QCursor::pos());
}

// The arrows go to the neighbours along the line, as the arrow keys do; at either end nothing.
void TableFormContent::NextButtonClick() {
    // Gives -1 at the end of the line, and then nothing happens.
    const int s = NextStationAlongLine(project.profile.lineStations, project.currentStation);
    if (s >= 0) editRoute().gotoStation(s, false);
}
void TableFormContent::PreviousButtonClick() {
    const int s = PreviousStationAlongLine(project.profile.lineStations, project.currentStation);
    if (s >= 0) editRoute().gotoStation(s, false);
}

void TableFormContent::Dataprecision1Click() {
    const QString answer = modal().input(this, "Data presision", "Set precision value 0..5",
                                         QString::number(DataTable1->precision));
    const double v = numberOf(answer);
    // A missing answer or one outside 0 to 5 leaves the precision as it was; 2.6 is rounded to 3.
    if (IsMissing(v) || v < 0 || v > 5) return;
    DataTable1->precision = static_cast<int>(std::nearbyint(v));
    DataTable1->RefreshTable();
    DataTable1->viewport()->update();
}

void TableFormContent::Displaylimits1Click() {
    DataTable1->showLimits = !DataTable1->showLimits;
    action("Displaylimits1")->setChecked(DataTable1->showLimits);
    DataTable1->refitColumns();
    DataTable1->viewport()->update();
}

void TableFormContent::Options1Click() {
    TtblcolSetfrm dialog(this);
    // The dialog edits the grid's colours in place through the pointer, and they are applied once
    // it closes.
    dialog.colors = &DataTable1->colors;
    dialog.ShowColors();
    modal().execDialog(&dialog);
    DataTable1->applyColors();
}

void TableFormContent::Returntostartmodel1Click() {
    StationData* st = lineStation(project.currentStation);
    if (!st) return;
    // Rebuilds the current station's start model from the forward-model defaults; its views are
    // then refreshed and an undo step recorded.
    BuildStartModels(*st, ForwardModelDefaultFieldCurveIndex, ForwardModelDefaultDivideType,
                     ForwardModelDefaultParamType, ForwardModelDefaultDimensionType, ForwardModelDefaultDimensionIndex,
                     ForwardModelDefaultLayer_numb, ForwardModelDefaultThicknessKoeff, ForwardModelDefaultParamKoeff);
    editRoute().updateStationViews(project.currentStation, AllFlags);
    editRoute().recordUndo();
}

void TableFormContent::Savetabletofile1Click() {
    // Tables are kept beside the data: the dialog starts in the data file's folder.
    const QString data = QString::fromStdString(project.profile.fileName);
    const QString folder = data.isEmpty() ? QString() : QFileInfo(data).absolutePath();
    QString name = modal().saveFileName(this, "Save table", folder, "Model table files|*.mdl");
    if (name.isEmpty()) return;
    const QFileInfo info(name);
    // The extension is replaced: "model.txt" and "model" both become "model.mdl". A name whose
    // only dot leads it, such as ".x", keeps that dot and becomes ".x.mdl".
    const qsizetype dot = info.fileName().lastIndexOf(u'.');
    if (dot > 0) name.chop(info.fileName().size() - dot);
    name += ".mdl";
    if (!SaveBytesAtomically(name, ModelTableFileBytes(*DataTable1, ProgramIsMtVariant())))
        modal().message(this, "Error", "Cannot create file " + name);
}

void TableFormContent::Opentable1Click() {
    const QString name = modal().openFileName(this, "Open table", QString(), "Model table files|*.mdl");
    if (name.isEmpty()) return;
    std::vector<std::string> lines;
    // A file that can't be read ends the command silently, and the parse result is not checked.
    if (!ReadTextFileLines(QFile::encodeName(name).toStdString(), lines)) return;
    ReadModelTableLines(lines, DataTable1->colCount(), project.currentStation, ProgramIsMtVariant());
}

// ---------------------------------------------------------------------------------------------
// limits page

std::string TableFormContent::seriesLookName(int i) {
    // The style number comes first, so each style keeps its own look: style 1, series 2 gives
    // "1table_lim_2".
    return std::to_string(ProgramStyle) + "table_lim_" + std::to_string(i);
}

void TableFormContent::buildLimitsPage() {
    limitQuantity = 0;
    dragLayer = -1;
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, TabSheet2);
    split->setObjectName("abcTriSplit1");
    auto* top = new QWidget(split);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    ComboBox2 = new QComboBox(top);
    ComboBox2->setObjectName("ComboBox2");
    abcToolbarButton6 = new QToolButton(top);
    abcToolbarButton6->setObjectName("abcToolbarButton6");
    abcToolbarButton6->setText("Auto               ");
    QFont bold("Arial");
    bold.setBold(true);
    abcToolbarButton6->setFont(bold);
    Edit2 = new QLineEdit("5", top);
    Edit2->setObjectName("Edit2");
    Edit2->setMaximumWidth(50);
    topLayout->addWidget(ComboBox2, 1);
    topLayout->addWidget(abcToolbarButton6);
    topLayout->addWidget(Edit2);
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    AdvStringGrid2 = new StringGrid(bottom);
    AdvStringGrid2->setObjectName("AdvStringGrid2");
    // Five columns: number, value, Min, Max and Fix. Only Min, Max and Fix can be edited.
    AdvStringGrid2->setGridSize(5, 2);
    AdvStringGrid2->setFixedCols(1);
    AdvStringGrid2->setFixedRows(1);
    AdvStringGrid2->setDefaultColWidth(40);
    AdvStringGrid2->setDefaultRowHeight(21);
    AdvStringGrid2->setGridLineColor(QColor(192, 192, 192));
    AdvStringGrid2->setEditable(true);
    AdvStringGrid2->onCanEditCell = [](int c, int) { return c >= 2 && c <= 4; };
    AdvStringGrid2->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignHCenter | Qt::AlignVCenter; };
    AdvStringGrid2->onGetCellColor = [this](int c, int r, const GridCellState& s, GridCellLook& look) {
        // Only the header cell of the value column takes the symbol font of the shown quantity.
        if (!s.fixed || r != 0 || c != 1) return;
        look.font.setFamily(limitQuantity == 2 ? qs(layerSizeSymbolFonts[0])
                                               : qs(paramSymbolFonts[static_cast<size_t>(limitQuantity)]));
    };
    AdvStringGrid2->onCellValidate = [this](int c, int r, QString& text, bool& valid) {
        AdvStringGrid2CellValidate(c, r, text, valid);
    };
    AdvStringGrid2->onCheckBoxClick = [this](int c, int r, bool state) { AdvStringGrid2CheckBoxClick(c, r, state); };
    Chart3 = new Chart(bottom);
    Chart3->setObjectName("Chart3");
    Chart3->zoomEnabled = false;
    Chart3->panningEnabled = false;
    Chart3->chartLegend()->visible = false;
    Chart3->title()->visible = false;
    Chart3->backColor = Qt::white;
    for (ChartAxis* a : Chart3->chartAxes()) {
        a->setAutomatic(false);
        a->axisLook().autoLogFormat = true;
        a->axisLook().roundedLimits = true;
        ChartPen grid = a->look().grid;
        grid.visible = false;
        a->setGrid(grid);
        a->valueFormat = "0.#";
        a->setVisible(true);
    }
    // Both depth axes are inverted so that depth grows downward.
    Chart3->leftAxis()->setInverted(true);
    Chart3->rightAxis()->setInverted(true);
    // Series8 draws the lower bounds in red, Series9 the upper bounds in blue, and Series10 the
    // values in black.
    Series8 = Chart3->addSeries(ChartSeriesType::Line, Chart3->bottomAxis(), Chart3->leftAxis());
    Series9 = Chart3->addSeries(ChartSeriesType::Line, Chart3->bottomAxis(), Chart3->leftAxis());
    Series10 = Chart3->addSeries(ChartSeriesType::Line, Chart3->bottomAxis(), Chart3->leftAxis());
    ChartSeries* series[3] = {Series8, Series9, Series10};
    const char* names[3] = {"Series8", "Series9", "Series10"};
    const QColor colors[3] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        series[i]->setObjectName(names[i]);
        series[i]->setColor(colors[i]);
        series[i]->StoreDefault();
        Chart3->LoadSeries(seriesLookName(i), series[i]);
    }
    Series10->ignoreMouse = true;  // the value is not dragged; the bounds on it are
    connect(Chart3, &Chart::clickSeries, this,
            [this](ChartSeries* s, int, QMouseEvent* e) { Chart3ClickSeries(s, e); });
    // The filter sees moves and releases on the chart; mouse tracking delivers moves with no
    // button held, for the cursor.
    Chart3->installEventFilter(this);
    Chart3->setMouseTracking(true);
    bottom->addWidget(AdvStringGrid2);
    bottom->addWidget(Chart3);
    bottom->setStretchFactor(1, 1);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(1, 1);
    layout->addWidget(split);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addAction("Options")->setObjectName("MenuItem1");
    PopupMenu1->addAction("Default")->setObjectName("Default1");
    connect(ComboBox2, &QComboBox::activated, this, [this](int) { ComboBox2Change(); });
    connect(abcToolbarButton6, &QToolButton::clicked, this, &TableFormContent::abcToolbarButton6Click);
}

void TableFormContent::takeStation() {
    // With no current station the copy becomes an empty station.
    if (const StationData* st = lineStation(project.currentStation)) station = *st;
    else station = StationData{};
}

int TableFormContent::limitColumn() const {
    // Parameter kinds take the model table's columns from 1 in order, and the thickness comes
    // after them. Both kinds give columns 1, 2 and 3; only kind 1 gives its parameter column 1 and
    // the thickness column 2.
    const int g = (station.hasParamKind[0] ? 1 : 0) + (station.hasParamKind[1] ? 1 : 0);
    if (limitQuantity == 2) return g + 1;
    return 1 + ((limitQuantity == 1 && station.hasParamKind[0]) ? 1 : 0);
}

const arofdoubleM* TableFormContent::limitValues() const {
    // Points into the copy taken by takeStation; a quantity other than 0, 1 or 2 gives null.
    if (limitQuantity == 2) return &station.thickness;
    if (limitQuantity < 0 || limitQuantity > 1) return nullptr;
    return &station.params[static_cast<size_t>(limitQuantity)];
}

const arofcomplexM* TableFormContent::limitRanges() const {
    if (limitQuantity == 2) return &station.thicknessRanges;
    if (limitQuantity < 0 || limitQuantity > 1) return nullptr;
    return &station.paramRanges[static_cast<size_t>(limitQuantity)];
}

const arofboolM* TableFormContent::limitFixed() const {
    if (limitQuantity == 2) return &station.thicknessFixed;
    if (limitQuantity < 0 || limitQuantity > 1) return nullptr;
    return &station.paramFixed[static_cast<size_t>(limitQuantity)];
}

void TableFormContent::TabSheet2Show() {
    takeStation();
    ShowLimitsOf(station);
}

void TableFormContent::ShowLimitsOf(const StationData& shown) {
    // The copy is refreshed unless the copy itself was passed in.
    if (&shown != &station) station = shown;
    // The quantities the station has: its parameter kinds and the thickness.
    const QSignalBlocker block(ComboBox2);
    const int keep = limitQuantity;
    ComboBox2->clear();
    for (int k = 0; k < 2; ++k)
        if (station.hasParamKind[static_cast<size_t>(k)]) ComboBox2->addItem(qs(parameterCaptions[static_cast<size_t>(k)]), k);
    ComboBox2->addItem(qs(layerSizeCaptions[0]), 2);
    // The quantity shown before stays if the station still offers it; otherwise the first entry is
    // taken. A station that lost kind 1 falls back to the first item.
    int index = ComboBox2->findData(keep);
    if (index < 0) index = 0;
    ComboBox2->setCurrentIndex(index);
    limitQuantity = ComboBox2->itemData(index).toInt();
    FillLimitsGrid();
}

void TableFormContent::ComboBox2Change() {
    limitQuantity = ComboBox2->currentData().toInt();
    takeStation();
    FillLimitsGrid();
}

void TableFormContent::FillLimitsGrid() {
    // While filling_ is set, the grid's validate and check box callbacks do nothing.
    filling_ = true;
    StringGrid* g = AdvStringGrid2;
    const arofdoubleM* values = limitValues();
    const arofcomplexM* ranges = limitRanges();
    const arofboolM* fixed = limitFixed();
    const int elements = values ? static_cast<int>(values->size()) : 0;
    g->setGridSize(5, elements + 1);
    g->clearCells();
    // Old check boxes are removed before each row gets a new one.
    for (int r = 1; r <= elements; ++r) g->removeCheckBox(4, r);
    g->setCell(0, 0, "N");
    g->setCell(1, 0, limitQuantity == 2 ? QStringLiteral("H") : qs(paramSymbols[static_cast<size_t>(limitQuantity)]));
    g->setCell(2, 0, "Min");
    g->setCell(3, 0, "Max");
    g->setCell(4, 0, "Fix");
    for (int i = 0; i < elements; ++i) {
        const int r = i + 1;
        g->setCell(0, r, QString::number(r));
        g->setCell(1, r, limitText((*values)[static_cast<size_t>(i)]));
        const complex range = ranges && static_cast<size_t>(i) < ranges->size() ? (*ranges)[static_cast<size_t>(i)] : complex{};
        // A parameter's pair (0, 0) is no range; a thickness needs both bounds.
        const bool none = limitQuantity == 2 ? (range.re == 0.0 || range.im == 0.0) : noRange(range);
        g->setCell(2, r, none ? QStringLiteral("*") : limitText(range.re));
        g->setCell(3, r, none ? QStringLiteral("*") : limitText(range.im));
        const bool f = fixed && static_cast<size_t>(i) < fixed->size() && (*fixed)[static_cast<size_t>(i)];
        g->addCheckBox(4, r, f);
    }
    filling_ = false;
    FillLimitsChart();
}

void TableFormContent::FillLimitsChart() {
    Chart3->title()->lines = QStringList{qs(station.name)};
    Series8->clear();
    Series9->clear();
    Series10->clear();
    const arofdoubleM* values = limitValues();
    const arofcomplexM* ranges = limitRanges();
    const arofdoubleM& d = station.depth;
    const size_t n = d.size();
    // The depth axis: 0 to 1.1 times the depth of the model's deepest boundary below its top.
    double depthMax = n >= 2 ? 1.1 * (d[n - 1] - d[0]) : 0.0;
    if (!(depthMax > 0)) depthMax = 1.0;
    Chart3->leftAxis()->setMinMax(0, depthMax);
    Chart3->rightAxis()->setMinMax(0, depthMax);
    if (!values || values->empty()) {
        Chart3->replot();
        return;
    }
    // The value extent takes in both bounds of every set range.
    double lo = 1e30, hi = -1e30;
    for (size_t i = 0; i < values->size(); ++i) {
        lo = std::min(lo, (*values)[i]);
        hi = std::max(hi, (*values)[i]);
        if (ranges && i < ranges->size() && !noRange((*ranges)[i])) {
            lo = std::min(lo, (*ranges)[i].re);
            hi = std::max(hi, (*ranges)[i].im);
        }
    }
    const bool linear = limitQuantity < 2 && ParamAxisLinearDefault(limitQuantity);
    // A linear axis stops at the largest allowed value.
    if (linear) hi = std::min(hi, paramMaxAllowed[static_cast<size_t>(limitQuantity)]);
    // A single value still gets an axis of some width.
    if (!(hi > lo)) {
        // A lone value 100 gets 99 to 101 on a linear axis and 50 to 200 on a logarithmic one; a
        // value at or below 0 on a logarithmic axis gets lo to lo + 1.
        if (linear) lo -= 1, hi += 1;
        else if (lo > 0) lo /= 2, hi *= 2;
        else hi = lo + 1;
    }
    // A little room on both sides, so that a bound at the extent is not drawn on the axis
    // where it could not be taken with the mouse.
    if (linear || lo <= 0) {
        const double pad = (hi - lo) * 0.05;
        lo -= pad;
        hi += pad;
    } else {
        // On a logarithmic axis 10 to 1000 gives f = 100^0.05, about 1.26, so about 7.9 to 1260.
        const double f = std::pow(hi / lo, 0.05);
        lo /= f;
        hi *= f;
    }
    for (ChartAxis* a : {Chart3->bottomAxis(), Chart3->topAxis()}) {
        a->setLogarithmic(!linear);
        a->setMinMax(lo, hi);
    }
    const size_t m = values->size();
    for (size_t i = 0; i < m; ++i) {
        const double top = i < n ? d[i] - d[0] : 0.0;
        const double bottom = (i + 1 < m && i + 1 < n) ? d[i + 1] - d[0] : depthMax;
        const double v = (*values)[i];
        const complex r = ranges && i < ranges->size() ? (*ranges)[i] : complex{};
        const bool has = !noRange(r);
        const ChartColor red = RgbColor(255, 0, 0), blue = RgbColor(0, 0, 255), white = RgbColor(255, 255, 255);
        // Each element adds two points, 2i at its top and 2i + 1 at its bottom, which the drag
        // moves. A layer without a range has both bound lines on its value, in white.
        Series8->addXY(has ? r.re : v, top, has ? red : white);
        Series8->addXY(has ? r.re : v, bottom, has ? red : white);
        Series9->addXY(has ? r.im : v, top, has ? blue : white);
        Series9->addXY(has ? r.im : v, bottom, has ? blue : white);
        Series10->addXY(v, top);
        Series10->addXY(v, bottom);
    }
    Chart3->replot();
}

void TableFormContent::sendRange(int element, double lower, double upper) {
    // The element's grid row is element + 1. ownEdit_ stays set for the call only, so modelShown
    // does not refill the page in between.
    const QScopedValueRollback own(ownEdit_, true);
    ModelTableEdit(project.currentStation, OpSetLimits, limitColumn(), element + 1, lower, upper, false, false);
}

void TableFormContent::AdvStringGrid2CellValidate(int col, int row, QString& text, bool& valid) {
    valid = true;
    // Only the Min and Max columns are checked, and never during filling.
    if (filling_ || (col != 2 && col != 3)) return;
    // Bounds are never negative: a negative entry is refused.
    const double entered = numberOf(text);
    if (!IsMissing(entered) && entered < 0) {
        valid = false;
        return;
    }
    const double v = numberOf(AdvStringGrid2->cell(1, row));
    const double lower = numberOf(col == 2 ? text : AdvStringGrid2->cell(2, row));
    const double upper = numberOf(col == 3 ? text : AdvStringGrid2->cell(3, row));
    // A range is sent only when both bounds are numbers that bracket the value; otherwise the text
    // is kept and nothing is sent. With a value of 100, Min 50 and Max 200 are sent, but Min 150
    // is kept without sending.
    if (IsMissing(v) || IsMissing(lower) || IsMissing(upper) || !(lower <= v && v <= upper)) return;
    if (v < 0 || lower < 0) {
        valid = false;
        return;
    }
    sendRange(row - 1, lower, upper);
    takeStation();
    FillLimitsChart();
}

void TableFormContent::AdvStringGrid2CheckBoxClick(int col, int row, bool state) {
    if (filling_ || col != 4) return;
    const QScopedValueRollback own(ownEdit_, true);
    // The row is the element's 1-based number, the one ModelTableEdit expects here.
    ModelTableEdit(project.currentStation, state ? OpFix : OpUnfix, limitColumn(), row, 0, 0, false, false);
    takeStation();
}

void TableFormContent::abcToolbarButton6Click() {
    const double p = numberOf(Edit2->text());
    // Accepts percentages from 1 to 2000 only.
    if (IsMissing(p) || p < 1 || p > 2000) return;
    const arofdoubleM values = limitValues() ? *limitValues() : arofdoubleM{};
    const bool linear = limitQuantity < 2 && ParamAxisLinearDefault(limitQuantity);
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = values[i];
        double lower, upper;
        // A logarithmic quantity divides and multiplies by 1 + p/100: p 5 and value 100 give about
        // 95.2 to 105. A linear one takes the value less and plus p percent within the allowed
        // limits, and a zero value gets an upper bound of p.
        if (!linear) {
            lower = x / (1 + p / 100);
            upper = x * (1 + p / 100);
        } else {
            lower = x - x * p / 100;
            upper = x == 0.0 ? p : x + x * p / 100;
            lower = std::max(lower, paramMinAllowed[static_cast<size_t>(limitQuantity)]);
            upper = std::min(upper, paramMaxAllowed[static_cast<size_t>(limitQuantity)]);
        }
        sendRange(static_cast<int>(i), lower, upper);
    }
    takeStation();
    FillLimitsGrid();
}

void TableFormContent::Chart3ClickSeries(ChartSeries* series, QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click opens the series menu and remembers the series.
        clickedSeries = series;
        modal().popup(PopupMenu1, event->globalPosition().toPoint());
        return;
    }
    dragLayer = -1;
    dragMoved_ = false;
    if (series != Series8 && series != Series9) return;
    dragLine = series == Series8 ? 0 : 1;
    const double y = series->vertAxis()->pixelToValue(event->position().y());
    const arofdoubleM& d = station.depth;
    const int m = limitValues() ? static_cast<int>(limitValues()->size()) : 0;
    // Finds the layer whose depth span holds the press: its top lies above y (or it is the first
    // layer) and the next top below y (or it is the last layer).
    for (int i = 0; i < m && static_cast<size_t>(i) < d.size(); ++i) {
        const bool below = d[static_cast<size_t>(i)] - d[0] < y || i == 0;
        const bool above = i == m - 1 || (static_cast<size_t>(i + 1) < d.size() && d[static_cast<size_t>(i + 1)] - d[0] > y);
        if (below && above) {
            dragLayer = i;
            break;
        }
    }
}

void TableFormContent::Chart3MouseMove(QMouseEvent* event) {
    // With no drag under way, the split cursor shows over a bound line.
    if (dragLayer < 0) {
        // The bounds can be dragged: the split cursor over them.
        const ChartHit hit = Chart3->hitTest(event->position());
        const bool overBound = hit.kind == ChartHit::Series && (hit.series == Series8 || hit.series == Series9);
        Chart3->setCursor(overBound ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    const arofdoubleM* values = limitValues();
    if (!values || static_cast<size_t>(dragLayer) >= values->size()) return;
    const double x = Series8->horizAxis()->pixelToValue(event->position().x());
    const double v = (*values)[static_cast<size_t>(dragLayer)];
    // On a layer without a range both bounds lie on the value: the direction of the first move
    // tells which one is taken.
    const arofcomplexM* ranges = limitRanges();
    const bool hasRange = ranges && static_cast<size_t>(dragLayer) < ranges->size() &&
                          !noRange((*ranges)[static_cast<size_t>(dragLayer)]);
    // On a layer without a range, the first move off the value decides the line: left of it takes
    // the lower bound, right of it the upper.
    if (!hasRange && !dragMoved_ && x != v) dragLine = x < v ? 0 : 1;
    ChartSeries* s = dragLine == 0 ? Series8 : Series9;
    // A lower bound can only move left of the value and an upper bound only right; a parameter
    // also stays within its allowed limits.
    if (dragLine == 0 ? !(x < v) : !(x > v)) return;
    if (limitQuantity < 2) {
        const size_t k = static_cast<size_t>(limitQuantity);
        if (x < paramMinAllowed[k] || x > paramMaxAllowed[k]) return;
    }
    const int p = 2 * dragLayer;
    if (p + 1 >= s->count()) return;
    // Both points of the layer's segment move, so the line stays vertical.
    s->setXY(p, x, s->yValue(p));
    s->setXY(p + 1, x, s->yValue(p + 1));
    dragMoved_ = true;
    Chart3->replot();
}

void TableFormContent::Chart3MouseUp(QMouseEvent*) {
    const int layer = dragLayer;
    // dragLayer is cleared first, so that later moves only set the cursor.
    dragLayer = -1;
    if (layer < 0) return;
    const arofdoubleM* values = limitValues();
    const arofcomplexM* ranges = limitRanges();
    if (!values || static_cast<size_t>(layer) >= values->size()) return;
    ChartSeries* s = dragLine == 0 ? Series8 : Series9;
    if (2 * layer >= s->count()) return;
    const double dragged = s->xValue(2 * layer);
    const complex stored = ranges && static_cast<size_t>(layer) < ranges->size() ? (*ranges)[static_cast<size_t>(layer)] : complex{};
    double lower, upper;
    // A stored range keeps its other bound; a layer without one pairs the dragged bound with the
    // value, and a click with no move sets nothing.
    if (noRange(stored)) {
        // A layer without a range: a plain click sets nothing; a drag pairs with the value.
        if (!dragMoved_) return;
        const double v = (*values)[static_cast<size_t>(layer)];
        lower = dragLine == 0 ? dragged : v;
        upper = dragLine == 0 ? v : dragged;
    } else {
        lower = dragLine == 0 ? dragged : stored.re;
        upper = dragLine == 0 ? stored.im : dragged;
    }
    sendRange(layer, lower, upper);
    takeStation();
    FillLimitsGrid();
}

bool TableFormContent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Chart3) {
        // The filter only looks on and returns the base result, so the chart still handles the
        // events itself.
        if (event->type() == QEvent::MouseMove) Chart3MouseMove(static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::MouseButtonRelease) Chart3MouseUp(static_cast<QMouseEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quor
