/*
 * Edits station positions in a grid. Row 0 holds the titles and row r shows positions[r-1] in the
 * columns name, X, Y, Z and the tick "v". Cell validation and tick clicks write straight into the
 * array the caller hands in. The buttons import coordinates from text, convert lon/lat to UTM, or
 * shift all stations so one lands at a given lon/lat. Stations that share a place turn red through
 * cached flags, which are rebuilt after any change sets sharedPlaceStale_. EditStationLocations
 * decides whether to open the table, runs it modally on the plan's stations in scaled units and
 * scales them back.
 */
#include "views/survey/stationlocations.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/project/planpairs.h"
#include "core/survey/utm.h"

namespace quor {

namespace {

enum Column { ColName = 0, ColX = 1, ColY = 2, ColZ = 3, ColV = 4 };

QString numberText(int digits, double v) { return QString::fromStdString(FloatToShownText(digits, true, v)); }
// Text that is not a number comes back as NoValueMarker, which every caller here tests for.
double cellNumber(const QString& text) { return TextToFloatChecked(text.toStdString(), false, 0.0, 0.0); }

}  // namespace

// Linear search: returns the first entry within 1e-7 in both X and Y, ignoring Z and keeping that
// entry's name; otherwise appends and returns the new index. Callers spot a match by comparing the
// result with the size before the call. A NaN coordinate never matches, so such a station is
// always appended.
int AddDistinctPosition(const std::string& name, ar3& list, double x, double y, double z) {
    for (size_t i = 0; i < list.size(); ++i)
        if (std::fabs(list[i].x - x) < 1e-7 && std::fabs(list[i].y - y) < 1e-7) return static_cast<int>(i);
    p3 p;
    p.name = name;
    p.x = x;
    p.y = y;
    p.z = z;
    list.push_back(p);
    return static_cast<int>(list.size()) - 1;
}

Tcrdfrm::Tcrdfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("crdfrm"));
    setWindowTitle(QStringLiteral("Stations locations"));
    resize(420, 480);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    outer->addLayout(bar);
    auto button = [this, bar](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        bar->addWidget(b);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", "Import", "Import coordinates from a text file");
    SpeedButton3 = button("SpeedButton3", "LL->XY", "Recalculate LonLat-> XY");
    SpeedButton2 = button("SpeedButton2", "UTM", "Calculate UTM from one point");
    CheckBox1 = new QCheckBox(QStringLiteral("to km"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Use this options if coordinates presented in km"));
    bar->addWidget(CheckBox1);
    bar->addStretch(1);

    ReasonLabel = new QLabel(this);
    ReasonLabel->setObjectName(QStringLiteral("ReasonLabel"));
    ReasonLabel->setWordWrap(true);
    ReasonLabel->setVisible(false);
    outer->addWidget(ReasonLabel);

    AdvStringGrid1 = new StringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setFixedRows(1);
    AdvStringGrid1->setFixedCols(0);
    AdvStringGrid1->setEditable(true);
    AdvStringGrid1->setRangeSelect(true);
    AdvStringGrid1->setColumnSizing(true);
    outer->addWidget(AdvStringGrid1, 1);

    StringGrid* g = AdvStringGrid1;
    g->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignCenter; };
    // Only data rows and only the coordinate and tick columns turn red; names stay black.
    g->onGetCellColor = [this](int col, int row, const GridCellState&, GridCellLook& look) {
        if (row >= 1 && col != ColName && duplicated(row)) look.fontColor = QColor(255, 0, 0);
    };
    // The name is taken as typed. Columns outside X to Z are ignored, and for X, Y and Z a value
    // that is not a number is refused. An accepted number marks the duplicate flags stale and
    // repaints so the red marks follow the edit.
    g->onCellValidate = [this](int col, int row, QString& text, bool& valid) {
        p3* p = position(row);
        if (p == nullptr) return;
        if (col == ColName) {
            p->name = text.toStdString();
            return;
        }
        if (col < ColX || col > ColZ) return;
        const double v = cellNumber(text);
        if (v == NoValueMarker) {
            valid = false;  // not a number: the position keeps its value
            return;
        }
        (col == ColX ? p->x : col == ColY ? p->y : p->z) = v;
        sharedPlaceStale_ = true;
        AdvStringGrid1->viewport()->update();
    };
    g->onCheckBoxClick = [this](int, int row, bool state) {
        if (p3* p = position(row)) p->onLine = state;
    };
    // A right click on an X or Y cell fills the rows below it with a fixed step.
    g->onCellMouseDown = [this](int col, int row, Qt::MouseButton button, const QPoint&) {
        if (button == Qt::RightButton && row >= 1 && (col == ColX || col == ColY)) SetIncrement(col, row);
    };
    connect(SpeedButton1, &QToolButton::clicked, this, &Tcrdfrm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tcrdfrm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tcrdfrm::SpeedButton3Click);
}

// Row 1 maps to index 0. The title row, rows past the end and a missing array all give null.
p3* Tcrdfrm::position(int row) const {
    if (positions == nullptr || row < 1 || row > static_cast<int>(positions->size())) return nullptr;
    return &(*positions)[static_cast<size_t>(row - 1)];
}

// The flags are rebuilt when stale or when the array size no longer matches theirs. Places are
// compared exactly here, whereas AddDistinctPosition uses 1e-7.
bool Tcrdfrm::duplicated(int row) const {
    const p3* p = position(row);
    if (p == nullptr) return false;
    if (sharedPlaceStale_ || sharedPlace_.size() != positions->size()) {
        const ar3& all = *positions;
        sharedPlace_.assign(all.size(), 0);
        // Stations in the order of their X and Y; a run of equal places shares one. A NaN
        // coordinate equals none.
        std::vector<size_t> order;
        // NaNs are kept out of the sort because they would break its ordering.
        order.reserve(all.size());
        for (size_t i = 0; i < all.size(); ++i)
            if (!std::isnan(all[i].x) && !std::isnan(all[i].y)) order.push_back(i);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return all[a].x < all[b].x || (all[a].x == all[b].x && all[a].y < all[b].y);
        });
        for (size_t k = 1; k < order.size(); ++k) {
            const p3& a = all[order[k - 1]];
            const p3& b = all[order[k]];
            // Example: (1,2), (0,0), (1,2) sort to indices 1, 0, 2; the pair 0 and 2 is equal, so
            // rows 1 and 3 turn red. In a run of three, every consecutive pair marks both of its
            // stations.
            if (a.x == b.x && a.y == b.y) sharedPlace_[order[k - 1]] = sharedPlace_[order[k]] = 1;
        }
        sharedPlaceStale_ = false;
    }
    return sharedPlace_[static_cast<size_t>(row - 1)] != 0;
}

void Tcrdfrm::FillGrid(int digits) {
    sharedPlaceStale_ = true;
    StringGrid* g = AdvStringGrid1;
    const int n = positions ? static_cast<int>(positions->size()) : 0;
    // One title row plus one row per station; with no array only the titles remain.
    g->setGridSize(5, n + 1);
    const char* titles[5] = {"name", "X", "Y", "Z", "v"};
    const int widths[5] = {90, 64, 64, 64, 64};
    for (int c = 0; c < 5; ++c) {
        g->setCell(c, 0, QString::fromLatin1(titles[c]));
        g->setColWidths(c, widths[c]);
    }
    for (int r = 1; r <= n; ++r) {
        const p3& p = (*positions)[static_cast<size_t>(r - 1)];
        g->setCell(ColName, r, QString::fromStdString(p.name));
        g->setCell(ColX, r, numberText(digits, p.x));
        g->setCell(ColY, r, numberText(digits, p.y));
        g->setCell(ColZ, r, numberText(digits, p.z));
        // Each tick is added once and afterwards only set, so refilling does not stack checkboxes.
        if (!g->hasCheckBox(ColV, r)) g->addCheckBox(ColV, r, p.onLine);
        else g->setCheckBoxState(ColV, r, p.onLine);
    }
}

// Copies parsed X and Y back into the position after cells were written directly, as SetIncrement
// and the UTM buttons do. A cell that is not a number leaves its coordinate as it was.
void Tcrdfrm::takeXYFromCells(int row) {
    p3* p = position(row);
    if (p == nullptr) return;
    const double x = cellNumber(AdvStringGrid1->cell(ColX, row));
    const double y = cellNumber(AdvStringGrid1->cell(ColY, row));
    if (x != NoValueMarker) p->x = x;
    if (y != NoValueMarker) p->y = y;
    sharedPlaceStale_ = true;
}

void Tcrdfrm::SetIncrement(int col, int row) {
    StringGrid* g = AdvStringGrid1;
    QString answer = QStringLiteral("0");
    if (!modal().inputQuery(this, QStringLiteral("Set increment"), QString(), answer)) return;
    const double step = cellNumber(answer);
    if (step == NoValueMarker) return;
    // Each row takes the row above plus the step, reading the text just written with two digits.
    // Example: X = 10 and step 5 give 15, 20, 25 down to the last row. The clicked row itself is
    // unchanged, and filling stops at the first cell that is not a number.
    for (int r = row + 1; r < g->rowCount(); ++r) {
        const double above = cellNumber(g->cell(col, r - 1));
        if (above == NoValueMarker) break;
        g->setCell(col, r, numberText(2, above + step));
        takeXYFromCells(r);
    }
    g->viewport()->update();
}

bool Tcrdfrm::ImportCoordinates(const QString& fileName) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(fileName.toStdString(), lines)) {
        modal().message(this, windowTitle(), QStringLiteral("Cannot read the file %1.").arg(fileName));
        return false;
    }
    // A read failure is reported and returns false; with no array the file is read and nothing
    // changes.
    if (positions == nullptr) return true;
    for (const std::string& raw : lines) {
        const std::string line = LowerAscii(raw);
        const arofdoubleM numbers = ParseDoubleList(line);
        if (numbers.size() < 2) continue;
        for (p3& p : *positions) {
            const std::string name = LowerAscii(p.name);
            // The first position, in array order, whose lowered name occurs anywhere in the line
            // takes the first two numbers, and the third if present. A name that is contained in a
            // longer name can therefore match that longer name's line.
            if (name.empty() || line.find(name) == std::string::npos) continue;
            p.x = numbers[0];
            p.y = numbers[1];
            if (numbers.size() >= 3) p.z = numbers[2];
            break;
        }
    }
    sharedPlaceStale_ = true;
    // The coordinates written again with one extra digit.
    for (int r = 1; r < AdvStringGrid1->rowCount(); ++r)
        if (const p3* p = position(r)) {
            AdvStringGrid1->setCell(ColX, r, numberText(1, p->x));
            AdvStringGrid1->setCell(ColY, r, numberText(1, p->y));
            AdvStringGrid1->setCell(ColZ, r, numberText(1, p->z));
        }
    AdvStringGrid1->viewport()->update();
    return true;
}

void Tcrdfrm::SpeedButton1Click() {
    const QString name = modal().openFileName(this, QStringLiteral("Open"), QString(), QStringLiteral("Coordinates text file (*)"));
    if (!name.isEmpty()) ImportCoordinates(name);
}

void Tcrdfrm::SpeedButton3Click() {
    StringGrid* g = AdvStringGrid1;
    // X is read as longitude and Y as latitude. With "to km" the results are divided by 1000.
    const double scale = CheckBox1->isChecked() ? 1000.0 : 1.0;
    for (int r = 1; r < g->rowCount(); ++r) {
        const double lon = cellNumber(g->cell(ColX, r));
        const double lat = cellNumber(g->cell(ColY, r));
        if (lon == NoValueMarker || lat == NoValueMarker) continue;  // not a coordinate: left alone
        double northing = 0, easting = 0;
        LatLonToUtm(lat, lon, northing, easting);
        g->setCell(ColX, r, numberText(2, easting / scale));
        g->setCell(ColY, r, numberText(2, northing / scale));
        takeXYFromCells(r);
    }
    g->viewport()->update();
}

void Tcrdfrm::SpeedButton2Click() {
    StringGrid* g = AdvStringGrid1;
    QString answer = QStringLiteral("0.0 0.0");
    if (!modal().inputQuery(this, QStringLiteral("Set long/lat of active point"), QString(), answer)) return;
    const arofdoubleM v = ParseDoubleList(answer.toStdString());
    // Exactly two numbers are required, longitude first.
    if (v.size() != 2) return;
    double northing = 0, easting = 0;
    LatLonToUtm(v[1], v[0], northing, easting);
    if (CheckBox1->isChecked()) northing /= 1000.0, easting /= 1000.0;
    // The current data row anchors the shift; the title row or no selection falls back to row 1.
    const int current = g->row() >= 1 ? g->row() : 1;
    const double x0 = cellNumber(g->cell(ColX, current));
    const double y0 = cellNumber(g->cell(ColY, current));
    if (x0 == NoValueMarker || y0 == NoValueMarker) return;
    for (int r = 1; r < g->rowCount(); ++r) {
        const double x = cellNumber(g->cell(ColX, r));
        const double y = cellNumber(g->cell(ColY, r));
        if (x != NoValueMarker) g->setCell(ColX, r, numberText(2, easting + x - x0));
        // Offsets from the anchor are kept: with the anchor at X = 100 and easting 500000, a row
        // at X = 130 becomes 500030.
        if (y != NoValueMarker) g->setCell(ColY, r, numberText(2, northing + y - y0));
        takeXYFromCells(r);
    }
    g->viewport()->update();
}

// Returns an empty string when no two stations share a place, and the caller uses that to hide the
// label. AddDistinctPosition keeps the first name found at a place, so distinct[at] names the
// earlier station of the pair.
QString SharedPlaceReason(const ar3& stations) {
    // The first station found at the place of one before it, as the open's check finds it.
    ar3 distinct;
    for (const p3& s : stations) {
        const size_t before = distinct.size();
        const size_t at = static_cast<size_t>(AddDistinctPosition(s.name, distinct, s.x, s.y, s.z));
        if (at == before) continue;
        // A station without a name is still one of the two the sentence names.
        const auto shown = [](const std::string& name) {
            const QString text = QString::fromStdString(name).trimmed();
            return text.isEmpty() ? QStringLiteral("(no name)") : text;
        };
        const QString names = QStringLiteral("Stations %1 and %2").arg(shown(distinct[at].name), shown(s.name));
        const QString dropped = QStringLiteral(" A station whose tick \"v\" is cleared is left out of the project.");
        // Two stations without a location cannot be told apart on the plan either.
        if (!HasPlanLocation(s.x, s.y)) return names + QStringLiteral(" have no X and Y: give each its own here.") + dropped;
        return names + QStringLiteral(" stand at one place: give each its own X and Y here.") + dropped;
    }
    return {};
}

// Returns false without showing anything when there are fewer than two stations, or when not
// forced and no pair is closer than 1e-7. Otherwise it returns true whatever the user did in the
// dialog.
bool EditStationLocations(SurveyPlan& plan, bool force, double factor, QWidget* parent) {
    // Unless forced, the table opens only when a station stands at the place of another (within
    // 1e-7 in X and Y, as AddDistinctPosition tells places apart).
    const size_t n = plan.stations.size();
    if (n < 2) return false;
    if (!force) {
        std::vector<double> xs, ys;
        xs.reserve(n), ys.reserve(n);
        for (const p3& s : plan.stations) xs.push_back(s.x), ys.push_back(s.y);
        if (!TwoPointsCloserThan(xs, ys, 1e-7)) return false;
    }
    // Zero, NaN and infinite factors all fall back to 1.
    if (!(factor != 0.0) || !std::isfinite(factor)) factor = 1.0;

    // The table works on the plan's own array, in shown units while it is open.
    const ar3 stored = plan.stations;
    for (p3& s : plan.stations) s.x *= factor, s.y *= factor, s.z *= factor;
    Tcrdfrm form(parent);
    form.positions = &plan.stations;
    form.FillGrid(2);
    // Opened by itself (two stations at one place), the table says why, and what its ticks do
    // here: the stations left unticked are dropped from the project that is being opened.
    if (!force) {
        QLabel* reason = form.ReasonLabel;
        reason->setText(SharedPlaceReason(stored));
        reason->setVisible(!reason->text().isEmpty());
        // Wide enough for the line to stand on one row, up to a width that still fits a screen.
        const QMargins m = form.layout()->contentsMargins();
        const int wanted = reason->fontMetrics().horizontalAdvance(reason->text()) + m.left() + m.right() + 8;
        // Widened only as far as the text needs and never past 1000 pixels.
        if (reason->isVisibleTo(&form) && wanted > form.width()) form.resize(std::min(wanted, 1000), form.height());
    }
    modal().execDialog(&form);
    // Back in plan units; a value the table did not change comes back exactly.
    for (size_t i = 0; i < plan.stations.size() && i < stored.size(); ++i) {
        p3& s = plan.stations[i];
        const p3& o = stored[i];
        // x·f/f need not give x back exactly in floating point, so a value still equal to its
        // scaled original takes the stored value instead.
        s.x = s.x == o.x * factor ? o.x : s.x / factor;
        s.y = s.y == o.y * factor ? o.y : s.y / factor;
        s.z = s.z == o.z * factor ? o.z : s.z / factor;
    }
    return true;
}

}  // namespace quor
