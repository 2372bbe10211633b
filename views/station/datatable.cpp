/*
 * A grid that shows and edits the layered model of one station. Column 0 numbers the layers, then
 * comes one column per parameter kind the station holds (kinds 0 and 1), then thickness and depth;
 * row 0 holds headers. Each value cell is coloured by its state: locked when fixed, range when
 * limits are set, free otherwise. Range cells also draw their limits in a smaller font. A typed
 * value goes from CellValidate through CommitCell to the edit route, and RefreshTable or
 * RefreshEditedLayer rewrite the texts. Single letter keys run model commands, both in the grid
 * and through an event filter on keyHost_. Column widths, precision and colours are read from the
 * settings file when the grid is built and written back when it is destroyed.
 */
#include "views/station/datatable.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPainter>

#include <cmath>

#include "ui/chart/chartglobals.h"
#include "ui/chart/symbolfont.h"
#include "ui/modal.h"
#include "ui/viewkit/editroute.h"
#include "ui/viewkit/displaystate.h"
#include "core/numerics/numtext.h"
#include "core/project/layeredit.h"
#include "core/project/model_globals.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "views/station/limitsdialog.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A text that the parser returns as missing counts as not a number.
bool isNumber(const QString& text, double& v) {
    v = TextToFloatChecked(text.toStdString(), false, 0, 0);
    return !IsMissing(v);
}

// A bounds-checked pointer. Callers treat null as "no such layer", including for a negative index.
template <class T>
const T* element(const std::vector<T>& a, int i) {
    return i >= 0 && static_cast<size_t>(i) < a.size() ? &a[static_cast<size_t>(i)] : nullptr;
}

// An index outside the flag array reads as not set.
bool flagAt(const arofboolM& a, int i) { return i >= 0 && static_cast<size_t>(i) < a.size() && a[static_cast<size_t>(i)]; }

constexpr const char* kTableSection = "table";

}  // namespace

TDataTable::TDataTable(QWidget* parent) : StringGrid(parent) {
    setObjectName("DataTable1");
    // Keys typed here belong to the model table window; the main window's key commands skip them.
    setProperty("takesTyping", true);
    precision = 1;
    colors.SetDefault();
    showLimits = true;

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu");
    // Fourteen actions whose positions PopupMenuClick decodes: 5 and 11 are separators, 0–4 act on
    // the pressed cell, 6–10 act up to the line end, and 12–13 split and delete a row. Texts for
    // 0–10 are set in MouseDown for each press.
    for (int i = 0; i < 14; ++i) {
        QAction* a = popupMenu_->addAction(QString());
        if (i == 5 || i == 11) a->setSeparator(true);
        items_[static_cast<size_t>(i)] = a;
    }
    items_[11]->setText("-");
    items_[12]->setText("Split row");
    items_[13]->setText("Delete row");
    // The row-only entries stay hidden until a row menu is opened.
    for (int i = 11; i < 14; ++i) items_[static_cast<size_t>(i)]->setVisible(false);
    stationAssigned = false;

    // The first column and the first row are fixed. Five columns fit two kinds plus thickness and
    // depth after the number column.
    setFixedCols(1);
    setFixedRows(1);
    setGridSize(5, 2);
    setLines(true, false);
    setColumnSizing(true);
    setEditable(true);
    setFocusFrame(false);
    setDefaultColWidth(35);
    setColWidths(0, 20);
    setMouseTracking(true);

    onGetCellColor = [this](int c, int r, const GridCellState& s, GridCellLook& look) {
        // A kind column's header uses that kind's symbol font.
        if (s.fixed && r == 0 && KindOfColumn(c) >= 0)
            look.font.setFamily(qs(paramSymbolFonts[static_cast<size_t>(KindOfColumn(c))]));
        // A value cell in the colour of its state, as DrawCell paints it (the printed table
        // takes its colours from here).
        if (!s.fixed && stationAssigned && !cell(c, r).isEmpty()) {
            const CellState state = StateOfCell(c, r);
            if (state != StateNone) {
                look.background = TColorToQColor(state == StateLocked  ? colors.lockColor
                                                 : state == StateRange ? colors.rangeColor
                                                                       : colors.freeColor);
                look.font = colors.qfont();
                look.fontColor = colors.fontColor();
            }
        }
    };
    onGetAlignment = [this](int c, int r, Qt::Alignment& a) {
        // Only fixed cells are centred here; value cells are placed by DrawCell.
        if (c < fixedCols() || r < fixedRows()) a = Qt::AlignHCenter | Qt::AlignVCenter;
    };
    // Before a station is assigned any cell can be selected; afterwards only editable ones can.
    onCanSelectCell = [this](int c, int r) { return !stationAssigned || CellEditable(c, r); };
    onCanEditCell = [this](int c, int r) { return CellEditable(c, r); };
    onSelectCell = [this](int c, int r) { SelectCell(c, r); };
    onCellValidate = [this](int c, int r, QString& text, bool& valid) { CellValidate(c, r, text, valid); };
    onKeyPress = [this](QKeyEvent* e) { return KeyPress(e); };
    onCellMouseDown = [this](int c, int r, Qt::MouseButton b, const QPoint& p) { MouseDown(c, r, b, p); };
    onCellDblClick = [this](int, int) { DblClick(); };
    onCellMouseMove = [this](int c, int r) { MouseMove(c, r); };
    onDrawCell = [this](QPainter& p, const QRect& rect, int c, int r, const GridCellState& s) {
        return DrawCell(p, rect, c, r, s);
    };
    onMeasureCell = [this](int c, int r) { return MeasureCell(c, r); };
    // A cell edit started after a model command is an edit of its own.
    onEditorShown = [this](int, int) { keyHandled = false; };

    // Widths of columns 1–4 are read within 0 to LargestColumnWidth, and precision within 0–15,
    // defaulting to 1.
    if (!noLoadViewOptions) {
        IniFile ini(SettingsFilePath());
        setColCount(5);
        // A column may be dragged as wide as a header section can be (far beyond a screen).
        constexpr int32_t LargestColumnWidth = 1048575;
        for (int i = 1; i <= 4; ++i)
            setColWidths(i, ini.readInteger(kTableSection, "Cwidth" + std::to_string(i), colWidths(i), 0, LargestColumnWidth));
        precision = ini.readInteger(kTableSection, "precis", 1, 0, 15);
        // The current colours serve as the default text, so a missing entry keeps them.
        colors.FromText(ini.readString(kTableSection, "colors", colors.ToText()));
    }
    // Applied after loading, so the stored font and cell height take effect at once.
    applyColors();
}

TDataTable::~TDataTable() {
    colors.SaveToSettings();
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    // Widths are written for every column present at destruction. With two kinds that is 1–4, the
    // same keys the constructor reads.
    for (int i = 1; i < colCount(); ++i) ini.writeInteger(kTableSection, "Cwidth" + std::to_string(i), colWidths(i));
    ini.writeInteger(kTableSection, "precis", precision);
    ini.writeString(kTableSection, "colors", colors.ToText());
}

void TDataTable::applyColors() {
    setFont(colors.qfont());
    // The row height is set only when it differs, and is never below 1.
    if (defaultRowHeight() != colors.cellHeight) setDefaultRowHeight(std::max(1, colors.cellHeight));
    viewport()->update();
}

// ---- the station ----

StationData* TDataTable::shownStation() const {
    // Null before SetProfile, and for a station index beyond the line.
    if (!state_ || station < 0) return nullptr;
    auto& line = state_->profile.lineStations;
    if (static_cast<size_t>(station) >= line.size()) return nullptr;
    return &line[static_cast<size_t>(station)];
}

void TDataTable::SetProfile(po& state) {
    state_ = &state;
    // Removing first keeps a single filter on keyHost_ when SetProfile is called more than once.
    if (keyHost_) {
        keyHost_->removeEventFilter(this);
        keyHost_->installEventFilter(this);
    }
}

bool TDataTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keyHost_ && event->type() == QEvent::KeyPress) {
        // A command key on the host is consumed; any other key goes on as usual.
        if (KeyPress(static_cast<QKeyEvent*>(event))) return true;
    }
    return StringGrid::eventFilter(watched, event);
}

// A negative station is ignored. Columns follow the kinds the station holds, in order. For example
// a station with only kind 1 gives kinds_ {1}: column 1 is kind 1, 2 is thickness and 3 is depth.
// The layout is rebuilt only when the kinds change; a change in the layer count is handled by
// RefreshTable's AdjustLayout.
void TDataTable::SetStation(int s) {
    if (s < 0) return;
    station = s;
    std::vector<int> kinds;
    if (const StationData* st = shownStation())
        for (int k = 0; k < 2; ++k)
            if (st->hasParamKind[static_cast<size_t>(k)]) kinds.push_back(k);
    const int g = static_cast<int>(kinds.size());
    const bool changed = g != groupCount || kinds != kinds_;
    kinds_ = kinds;
    if (changed) {
        groupCount = g;
        AdjustLayout();
    }
    stationAssigned = true;
}

int TDataTable::KindOfColumn(int c) const {
    // Column c shows kinds_[c-1]. The number, thickness and depth columns give -1.
    return c >= 1 && c <= static_cast<int>(kinds_.size()) ? kinds_[static_cast<size_t>(c - 1)] : -1;
}

int TDataTable::ColumnOfKind(int k) const {
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i] == k) return static_cast<int>(i) + 1;
    return -1;
}

// Depths are shown below the station's top depth[0]. For example a top of 100 shows 130 as 30. A
// missing value stays missing, and a limit of 0 stays 0 because it means no limit.
double TDataTable::DepthToDisplay(double v, bool limit) const {
    if (IsMissing(v)) return NoValueMarker;
    if (limit && v == 0.0) return 0.0;
    const StationData* st = shownStation();
    const double top = st && !st->depth.empty() ? st->depth[0] : 0.0;
    return v - top;
}

// The inverse of DepthToDisplay, without the special case for a zero limit: 30 with a top of 100
// becomes 130.
double TDataTable::DepthFromDisplay(double v) const {
    if (IsMissing(v)) return NoValueMarker;
    const StationData* st = shownStation();
    const double top = st && !st->depth.empty() ? st->depth[0] : 0.0;
    return v + top;
}

QString TDataTable::numberText(double v) const { return qs(FloatToTextDigits(precision, true, v)); }

// Rows go up to the layer count n. Thickness is editable in rows 1 to n−1 and depth in rows 2 to
// n. For example, with n = 4, thickness rows 1–3 and depth rows 2–4 are editable, and the top
// depth never is.
bool TDataTable::CellEditable(int col, int row) const {
    const StationData* st = shownStation();
    if (!st || row < 1 || col < 1) return false;
    const int n = static_cast<int>(st->depth.size());
    const int g = static_cast<int>(kinds_.size());
    if (row > n) return false;
    if (col <= g) return element(st->params[static_cast<size_t>(KindOfColumn(col))], row - 1) != nullptr;
    if (col == g + 1) return row <= n - 1;
    if (col == g + 2) return row >= 2;
    return false;
}

// Picks the value, limit and fixed-flag arrays of the column. It returns false when the value
// array has no entry for the row. The depth column's value and limits come back in displayed
// (relative) form.
bool TDataTable::CellValues(int col, int row, double& value, double& lower, double& upper, bool& fixed) const {
    const StationData* st = shownStation();
    if (!st || row < 1 || col < 1) return false;
    const int i = row - 1;
    const int g = static_cast<int>(kinds_.size());
    const arofdoubleM* values = nullptr;
    const arofcomplexM* limits = nullptr;
    const arofboolM* flags = nullptr;
    if (col <= g) {
        const size_t k = static_cast<size_t>(KindOfColumn(col));
        values = &st->params[k], limits = &st->paramLimits[k], flags = &st->paramFixed[k];
    } else if (col == g + 1) {
        values = &st->thickness, limits = &st->thicknessLimits, flags = &st->thicknessFixed;
    } else if (col == g + 2) {
        values = &st->depth, limits = &st->depthLimits, flags = &st->depthFixed;
    } else {
        return false;
    }
    const double* v = element(*values, i);
    if (!v) return false;
    value = *v;
    // A row beyond the limits array counts as limits (0, 0), not fixed.
    const complex* lim = element(*limits, i);
    lower = lim ? lim->re : 0.0;
    upper = lim ? lim->im : 0.0;
    fixed = flagAt(*flags, i);
    if (col == g + 2) {
        value = DepthToDisplay(value);
        lower = DepthToDisplay(lower, true);
        upper = DepthToDisplay(upper, true);
    }
    return true;
}

TDataTable::CellState TDataTable::StateOfCell(int col, int row) const {
    double v = 0, lo = 0, hi = 0;
    bool fixed = false;
    if (!CellValues(col, row, v, lo, hi, fixed)) return StateNone;
    if (fixed) return StateLocked;
    // Fixed wins over limits. Any non-zero limit makes a range: (0, 5) and (3, 3) are ranges,
    // while (0, 0) is free.
    if (lo != hi || hi != 0.0) return StateRange;
    return StateFree;
}

// ---- layout and content ----

void TDataTable::AdjustLayout() {
    const int g = std::max(0, groupCount);
    // There are always g + 3 columns: numbers, g kinds, thickness and depth.
    if (colCount() != g + 3) setColCount(g + 3);
    const StationData* st = shownStation();
    const int n = st ? static_cast<int>(st->depth.size()) : 0;
    // When the row count already fits, the current cell and cell texts are left as they are.
    if (rowCount() == n + 1) return;
    setRowCount(n + 1);
    // The last layer's thickness cell is cleared because thickness has no entry for it.
    setCell(g + 1, n, QString());
    setCurrentCell(1, 1);
}

void TDataTable::setHeaders() {
    const int g = static_cast<int>(kinds_.size());
    setCell(0, 0, "N");
    for (int c = 1; c <= g; ++c) setCell(c, 0, qs(paramSymbols[static_cast<size_t>(KindOfColumn(c))]));
    setCell(g + 1, 0, qs(layerSizeSymbols[0]));
    setCell(g + 2, 0, qs(layerSizeSymbols[1]));
}

void TDataTable::RefreshTable() {
    AdjustLayout();
    applyColors();
    // Cells the shown station has no value for are empty (no text of an earlier station stays).
    for (int r = 1; r < rowCount(); ++r)
        for (int c = 1; c < colCount(); ++c) setCell(c, r, QString());
    setHeaders();
    for (int r = 1; r < rowCount(); ++r) setCell(0, r, QString::number(r));
    for (int k = 0; k < static_cast<int>(kinds_.size()); ++k) FillColumn(k, 0);
    // Kind 1 fills thickness and depth; the index is not used for that kind.
    FillColumn(0, 1);
    // Limits and states may have changed with the texts kept.
    refitColumns();
    viewport()->update();
    // modelShown is emitted after every full refresh.
    emit modelShown();
}

void TDataTable::writeThicknessCell(int row) {
    const StationData* st = shownStation();
    if (!st) return;
    // Row r shows thickness[r-1]. A row past the thickness array is not written.
    if (const double* t = element(st->thickness, row - 1)) setCell(static_cast<int>(kinds_.size()) + 1, row, numberText(*t));
}

void TDataTable::writeDepthCell(int row) {
    const StationData* st = shownStation();
    if (!st) return;
    const double* d = element(st->depth, row - 1);
    if (!d) return;
    QString text = numberText(DepthToDisplay(*d));
    // Row 1 also shows the station's z after a slash, written with zero digits.
    if (row == 1) text += "/" + qs(FloatToTextDigits(0, true, st->z));
    setCell(static_cast<int>(kinds_.size()) + 2, row, text);
}

void TDataTable::FillColumn(int index, int kind) {
    const StationData* st = shownStation();
    if (!st) return;
    // Kind 0 fills the parameter column index + 1. Any other kind fills thickness and depth.
    if (kind == 0) {
        const int k = KindOfColumn(index + 1);
        if (k < 0) return;
        const arofdoubleM& values = st->params[static_cast<size_t>(k)];
        for (size_t i = 0; i < values.size(); ++i) setCell(index + 1, static_cast<int>(i) + 1, numberText(values[i]));
        return;
    }
    for (size_t i = 0; i < st->thickness.size(); ++i) writeThicknessCell(static_cast<int>(i) + 1);
    for (size_t i = 0; i < st->depth.size(); ++i) writeDepthCell(static_cast<int>(i) + 1);
}

void TDataTable::RefreshEditedLayer(int paramIndex, int kind, int layer) {
    if (paramIndex < 0 || layer < 0) return;
    const StationData* st = shownStation();
    if (!st) return;
    const int n = static_cast<int>(st->depth.size());
    // Kind 0 rewrites one parameter cell. Kind 1, a thickness change, rewrites that thickness and
    // every depth from row max(2, layer+1) down. Kind 2, a depth change, rewrites that depth (the
    // top row excepted) and the thicknesses of rows layer and layer+1. For example, a depth change
    // at layer 2 rewrites depth row 3 and thickness rows 2 and 3.
    switch (kind) {
        case 0: {
            const int c = ColumnOfKind(paramIndex);
            if (c < 0) return;
            if (const double* v = element(st->params[static_cast<size_t>(paramIndex)], layer))
                setCell(c, layer + 1, numberText(*v));
            break;
        }
        case 1:
            writeThicknessCell(layer + 1);
            for (int r = std::max(2, layer + 1); r <= n; ++r) writeDepthCell(r);
            break;
        case 2:
            if (layer != 0) writeDepthCell(layer + 1);
            if (layer >= 1) writeThicknessCell(layer);
            writeThicknessCell(layer + 1);
            break;
        default: break;
    }
    emit modelShown();
}

// ---- selection and commits ----

void TDataTable::SelectCell(int col, int row) {
    if (!stationAssigned || !state_) return;
    editCol = col;
    editRow = row;
    // A header row never changes the active layer, and the route is called only when the row
    // differs from the active one.
    if (row >= 1 && row != state_->activeLayer + 1) editRoute().selectLayer(row - 1);
}

void TDataTable::CellValidate(int col, int row, QString& text, bool& valid) {
    if (!stationAssigned) return;
    SelectCell(col, row);
    valid = true;
    double entered = 0;
    // A non-number or a cell that cannot be edited is refused before anything is stored.
    if (!isNumber(text, entered) || !CellEditable(col, row)) {
        valid = false;
        return;
    }
    const double v = CommitCell(col, row, text);
    if (IsMissing(v)) {
        valid = false;
        return;
    }
    const int g = static_cast<int>(kinds_.size());
    // The editor text is replaced by the stored value as the grid formats it, with depths relative
    // to the top.
    text = numberText(col == g + 2 ? DepthToDisplay(v) : v);
    valid = true;
}

double TDataTable::CommitCell(int col, int row, const QString& text) {
    // Right after a command key, nothing is stored. The views are refreshed, and missing is
    // returned so that CellValidate rejects the editor's text.
    if (keyHandled) {
        keyHandled = false;
        editRoute().updateStationViews(station, StationViewUpdate{true, true, true, true});
        return NoValueMarker;
    }
    StationData* st = shownStation();
    if (!st) return NoValueMarker;
    const int g = static_cast<int>(kinds_.size());
    const int i = row - 1;
    double entered = 0;
    const bool number = isNumber(text, entered);
    arofdoubleM values;
    int field = 0;
    EditMode mode = EditMode::WNone;
    if (col >= 1 && col <= g) {
        field = KindOfColumn(col);
        values = CopyDoubleArray(st->params[static_cast<size_t>(field)]);
        mode = EditMode::WChangeParam;
        if (i < 0 || static_cast<size_t>(i) >= values.size()) return NoValueMarker;
        // Only a text that really changed replaces the stored value (not rounded to the digits shown).
        if (number && text != numberText(values[static_cast<size_t>(i)])) values[static_cast<size_t>(i)] = entered;
    } else if (col == g + 1) {
        values = CopyDoubleArray(st->thickness);
        mode = EditMode::WChangeThickness;
        if (i < 0 || static_cast<size_t>(i) >= values.size()) return NoValueMarker;
        if (number && text != numberText(values[static_cast<size_t>(i)])) values[static_cast<size_t>(i)] = entered;
    } else if (col == g + 2) {
        values = CopyDoubleArray(st->depth);
        mode = EditMode::WChangeDepth;
        if (i < 0 || static_cast<size_t>(i) >= values.size()) return NoValueMarker;
        // A depth is compared and entered in display form and stored absolute: with a top of 100,
        // typing 30 stores 130.
        if (number && text != numberText(DepthToDisplay(values[static_cast<size_t>(i)])))
            values[static_cast<size_t>(i)] = DepthFromDisplay(entered);
    } else {
        return NoValueMarker;
    }
    const int s = station;
    // The whole copied array goes to the edit route with one entry replaced, and it is applied
    // even when no text changed.
    DoChangeLayerParameter(s, field, mode, i, values);
    // The station is looked up again after the edit, and the stored value read back is returned,
    // not the entered one.
    st = shownStation();
    if (!st) return NoValueMarker;
    const arofdoubleM& after = mode == EditMode::WChangeParam    ? st->params[static_cast<size_t>(field)]
                               : mode == EditMode::WChangeThickness ? st->thickness
                                                                    : st->depth;
    const double* v = element(after, i);
    return v ? *v : NoValueMarker;
}

void TDataTable::DoChangeLayerParameter(int s, int field, EditMode mode, int layer, arofdoubleM& values) {
    editRoute().applyLayerEdit(s, field, mode, layer, values);
}

// ---- keys ----

bool TDataTable::KeyPress(QKeyEvent* event) {
    // Keys with Ctrl, Alt or Meta are left to others; Shift does not prevent a command.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int command = -1;
    bool escape = false;
    switch (event->key()) {
        case Qt::Key_C: command = CmdCopyModel; break;
        case Qt::Key_P: command = CmdPasteModel; break;
        case Qt::Key_S: command = CmdSplitLayer; break;
        case Qt::Key_D: command = CmdDeleteLayer; break;
        case Qt::Key_M: command = CmdMergeLayers; break;
        case Qt::Key_Escape: escape = true; break;
        default: return false;
    }
    keyHandled = false;
    // The command acts on the current row's layer; row 0 gives -1.
    if (state_) state_->activeLayer = row() - 1;
    if (escape) {
        stopRequested = true;
    } else {
        const bool editing = isEditing();
        // keyHandled is false while the command runs, so a commit it causes is written normally.
        if (editing) hideCellEditor();  // the key is a command, never part of the number
        ModelEditCommand(command, false);
    }
    // Set afterwards, so the next CommitCell only refreshes and stores nothing.
    keyHandled = true;
    event->accept();
    return true;
}

// ---- mouse ----

void TDataTable::MouseDown(int col, int row, Qt::MouseButton button, const QPoint& globalPos) {
    // The pressed cell is recorded for every button, because DblClick and the menu commands use
    // it.
    menuKind = -1;
    popupCol = col;
    popupRow = row;
    if (button != Qt::RightButton && button != Qt::MiddleButton) return;
    const int g = static_cast<int>(kinds_.size());
    const bool depthCol = col == g + 2;
    // No menu opens on the corner cell, on an empty cell or on the top depth cell.
    if ((col == 0 && row == 0) || cell(col, row).isEmpty() || (depthCol && row == 1)) return;
    // Column 0 gives the row menu (1), row 0 the column menu (2), and any other cell the cell menu
    // (0).
    menuKind = col == 0 ? 1 : (row == 0 ? 2 : 0);
    for (int i = 11; i < 14; ++i) items_[static_cast<size_t>(i)]->setVisible(false);
    auto text = [](int message) { return qs(MessageText(message)); };
    auto item = [this](int i) { return items_[static_cast<size_t>(i)]; };
    for (int i = 0; i < 11; ++i) item(i)->setVisible(true);
    switch (menuKind) {
        case 1:  // row menu
            item(0)->setText(text(33));
            item(1)->setText(text(34));
            item(2)->setText(text(35));
            item(2)->setVisible(false);
            item(3)->setText(text(36));
            item(4)->setText(text(37));
            item(8)->setText(text(40));
            item(8)->setVisible(false);
            for (int i = 11; i < 14; ++i) item(i)->setVisible(true);
            break;
        case 2:  // column menu
            item(0)->setText(text(43));
            item(1)->setText(text(44));
            item(2)->setText(text(45));
            item(2)->setVisible(!depthCol);
            item(3)->setText(text(46));
            item(4)->setText(text(47));
            item(4)->setVisible(!depthCol);
            item(8)->setText(text(40));
            item(8)->setVisible(!depthCol);
            item(10)->setVisible(!depthCol);
            break;
        default:  // cell menu
            item(0)->setText(text(48));
            item(1)->setText(text(49));
            item(2)->setText(text(50));
            item(3)->setText(text(51));
            // In the depth column the cell menu hides 3, 4, 8, 9 and 10, leaving 0, 1, 2, 6 and 7.
            item(3)->setVisible(!depthCol);
            item(4)->setText(text(52));
            item(4)->setVisible(!depthCol);
            item(8)->setText(text(40));
            item(8)->setVisible(!depthCol);
            item(9)->setVisible(!depthCol);
            item(10)->setVisible(!depthCol);
            break;
    }
    item(6)->setText(text(38));
    item(7)->setText(text(39));
    item(9)->setText(text(41));
    item(10)->setText(text(42));
    // The popup returns the chosen action, which is then mapped back to its position.
    QAction* chosen = modal().popup(popupMenu_, globalPos);
    if (!chosen) return;
    for (int i = 0; i < 14; ++i)
        if (items_[static_cast<size_t>(i)] == chosen) {
            PopupMenuClick(i);
            break;
        }
}

void TDataTable::PopupMenuClick(int index) {
    if (!state_) return;
    const int cs = state_->currentStation;
    // Positions i and i + 6 run the same operation; the second set applies it up to the line end.
    const bool toLineEnd = index >= 6 && index <= 10;
    switch (index) {
        case 0:
        case 6: ModelTableEdit(cs, OpFix, popupCol, popupRow, 0, 0, toLineEnd, false); break;
        case 1:
        case 7: ModelTableEdit(cs, OpUnfix, popupCol, popupRow, 0, 0, toLineEnd, false); break;
        case 2:
        case 8: showLimitsDialog(toLineEnd); break;
        case 3:
        case 9: ModelTableEdit(cs, OpDefaultLimits, popupCol, popupRow, 0, 0, toLineEnd, false); break;
        case 4:
        case 10: ModelTableEdit(cs, OpReset, popupCol, popupRow, 0, 0, toLineEnd, false); break;
        case 12:
        case 13:
            // Split and delete act on the layer of the row that was pressed.
            state_->activeLayer = popupRow - 1;
            ModelEditCommand(index == 12 ? CmdSplitLayer : CmdDeleteLayer, false);
            break;
        default: break;
    }
}

void TDataTable::showLimitsDialog(bool toLineEnd) {
    double lower = 0, upper = 0;
    std::string name;
    // Gives the cell's current limits and its name; a cell without them opens no dialog.
    if (!ModelTableCellText(station, popupCol, popupRow, lower, upper, name)) return;
    const bool depthCol = popupCol == static_cast<int>(kinds_.size()) + 2;
    // A saved depth range is shown as the grid shows depths, so that reading it back restores it;
    // without one the default range is shown as it stands.
    if (depthCol) {
        const StationData* st = shownStation();
        const complex* saved = st != nullptr ? element(st->depthRanges, popupRow - 1) : nullptr;
        if (saved != nullptr && !(saved->re == 0.0 && saved->im == 0.0))
            lower = DepthToDisplay(lower, true), upper = DepthToDisplay(upper, true);
    }
    TOKBottomDlg dialog(this);
    dialog.Edit1->setText(numberText(lower));
    dialog.Edit2->setText(numberText(upper));
    dialog.Label3->setText(qs(MessageText(53)) + qs(name));
    // The edit is dropped when the dialog is not accepted or the profile is gone.
    if (modal().execDialog(&dialog) != QDialog::Accepted || !state_) return;
    auto read = [](const QLineEdit* e) { return TextToFloatChecked(e->text().toStdString(), false, 0, 0); };
    double v1 = 0, v2 = 0;
    bool percent = false;
    // The first page takes Edit1 and Edit2 as lower and upper; the other page takes Edit3 and
    // Edit2 and marks the values as percentages.
    if (dialog.PageControl1->currentIndex() == 0) {
        v1 = read(dialog.Edit1);
        v2 = read(dialog.Edit2);
        if (depthCol) v1 = DepthFromDisplay(v1);
    } else {
        v1 = read(dialog.Edit3);
        v2 = read(dialog.Edit2);
        percent = true;
    }
    if (depthCol) v2 = DepthFromDisplay(v2);
    ModelTableEdit(state_->currentStation, OpSetLimits, popupCol, popupRow, v1, v2, toLineEnd, percent);
}

void TDataTable::DblClick() {
    if (!state_) return;
    // Toggles the fixed state of the cell under the last press; a negative result means there is
    // no such cell.
    const int f = ModelTableCellFixed(state_->currentStation, popupCol, popupRow);
    if (f < 0) return;
    ModelTableEdit(state_->currentStation, f ? OpUnfix : OpFix, popupCol, popupRow, 0, 0, false, false);
    hideCellEditor();
}

void TDataTable::MouseMove(int col, int row) {
    if (col < 0 || row < 0) return;
    // Hint 54 is for the number column, 55 for the header row and 56 for value cells.
    const int message = col == 0 ? 54 : (row == 0 ? 55 : 56);
    setHint(qs(MessageText(message)));
}

// ---- drawing ----

bool TDataTable::DrawCell(QPainter& painter, const QRect& rect, int col, int row, const GridCellState& state) {
    // Returning false leaves the cell to the grid's own drawing: before a station is assigned, for
    // fixed cells, empty cells and cells without values.
    if (!stationAssigned) return false;
    if (state.fixed) return false;
    QString text = cell(col, row);
    if (text.isEmpty()) return false;
    double value = 0, lower = 0, upper = 0;
    bool fixed = false;
    if (!CellValues(col, row, value, lower, upper, fixed)) return false;
    // The same state rule as StateOfCell, worked out from the values already read.
    const CellState cs = fixed ? StateLocked : ((lower != upper || upper != 0.0) ? StateRange : StateFree);
    const int32_t background = cs == StateLocked ? colors.lockColor : cs == StateRange ? colors.rangeColor : colors.freeColor;
    QFont font = colors.qfont();
    painter.setFont(font);
    // A border in the active colour marks the current cell.
    painter.setPen(state.current ? TColorToQColor(colors.activeColor) : QColor(Qt::black));
    painter.setBrush(TColorToQColor(background));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const QColor textColor = colors.fontColor();
    // In a range cell, the upper limit sits at the top right, the lower limit at the bottom right,
    // and the value on the left, centred vertically.
    if (cs == StateRange && showLimits) {
        const QFont small = limitFont();
        painter.setFont(small);
        const QFontMetrics sm(small);
        QString minText, maxText;
        limitTexts(lower, upper, minText, maxText);
        painter.setPen(TColorToQColor(colors.maxColor));
        painter.drawText(QRect(rect.left(), rect.top(), rect.width() - 3, sm.height()), Qt::AlignRight | Qt::AlignTop, maxText);
        painter.setPen(TColorToQColor(colors.minColor));
        painter.drawText(QRect(rect.left(), rect.bottom() + 1 - sm.height(), rect.width() - 3, sm.height()),
                         Qt::AlignRight | Qt::AlignTop, minText);
        painter.setFont(font);
        QColor valueColor = textColor;
        // A value within 0.1% of a limit takes that limit's colour. For example 10 against a lower
        // limit of 10.005 differs by about 0.05%. The 1e-30 keeps the division finite when both
        // values are 0.
        if (std::fabs(lower - value) / (std::max(value, lower) + 1e-30) * 100 < 0.1)
            valueColor = TColorToQColor(colors.minColor);
        else if (std::fabs(upper - value) / (std::max(value, upper) + 1e-30) * 100 < 0.1)
            valueColor = TColorToQColor(colors.maxColor);
        painter.setPen(valueColor);
        const QFontMetrics fm(font);
        const int y = static_cast<int>(std::nearbyint((rect.top() + rect.bottom()) / 2.0 - fm.height() / 2.0));
        painter.drawText(QRect(rect.left() + 1, y, rect.width() - 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
    } else {
        painter.setPen(textColor);
        const QFontMetrics fm(font);
        const int w = fm.horizontalAdvance(text);
        // Without limits the value is centred horizontally and vertically.
        const int x = static_cast<int>(std::nearbyint((rect.left() + rect.right()) / 2.0 - w / 2.0));
        const int y = static_cast<int>(std::nearbyint((rect.top() + rect.bottom()) / 2.0 - fm.height() / 2.0));
        painter.drawText(QRect(x, y, w + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return true;
}

QFont TDataTable::limitFont() const {
    QFont small = colors.qfont();
    // Two points smaller than the cell font, and never below 1.
    small.setPointSizeF(std::max(1.0, small.pointSizeF() - 2));
    return small;
}

void TDataTable::limitTexts(double lower, double upper, QString& minText, QString& maxText) const {
    // Limits use precision + 1 significant digits. At precision 1, for example, 1234 is written as
    // 1.2e+03.
    const int digits = std::max(1, precision + 1);
    maxText = QString::number(upper, 'g', digits);
    minText = QString::number(lower, 'g', digits);
}

int TDataTable::MeasureCell(int col, int row) const {
    // -1 lets the grid measure the cell itself. The width must match the layout used by DrawCell.
    if (!stationAssigned || col < fixedCols() || row < fixedRows()) return -1;
    const QString text = cell(col, row);
    if (text.isEmpty()) return -1;
    double value = 0, lower = 0, upper = 0;
    bool fixed = false;
    if (!CellValues(col, row, value, lower, upper, fixed)) return -1;
    const QFontMetrics fm(colors.qfont());
    const int valueWidth = fm.horizontalAdvance(text);
    const bool range = !fixed && (lower != upper || upper != 0.0);
    // A centred value: a pixel of frame and two of space on either side.
    if (!(range && showLimits)) return valueWidth + 6;
    // The value from a pixel in on the left, the limits up to 3 pixels before the right edge,
    // with 3 pixels between them.
    const QFontMetrics sm(limitFont());
    QString minText, maxText;
    limitTexts(lower, upper, minText, maxText);
    // Example: a 30-pixel value and limits up to 20 pixels wide give 1 + 30 + 3 + 20 + 3 = 57.
    return 1 + valueWidth + 3 + std::max(sm.horizontalAdvance(minText), sm.horizontalAdvance(maxText)) + 3;
}

}  // namespace quor
