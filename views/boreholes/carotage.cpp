/*
 * Runs the borehole editor's "carotage mode" button: it edits the current log curve through the
 * kept settings window, or imports curves from a chosen file into the editor's list. The list and
 * current index are reached through the pointers in CarotageEditor, and the editor's own steps are
 * called only when they are set. run checks the list and index, picks settings or import, and then
 * finish norms every curve and refreshes the current borehole. A LAS import may append boreholes,
 * one for each non-empty curve after the first. A text import fills only the current borehole.
 */
#include "views/boreholes/carotage.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "core/geology/logcurves.h"
#include "ui/modal.h"
#include "views/boreholes/curvesettings.h"
#include "views/boreholes/logimportdialog.h"

namespace quor {

CarotageMode::CarotageMode(CarotageEditor editor) : e_(std::move(editor)) {}

// The window has the editor as its Qt parent and may be destroyed with it; the QPointer then reads
// null, and deleting null does nothing.
CarotageMode::~CarotageMode() { delete settings_.data(); }

// Built on first use and kept, so the depth unit chosen in it carries over to later runs.
Tcrsett& CarotageMode::settings() {
    if (!settings_) settings_ = new Tcrsett(e_.parent);
    return *settings_;
}

void CarotageMode::run() {
    // These guards keep currentBorehole() inside the list.
    if (!e_.boreholes || !e_.current || e_.boreholes->empty()) return;
    if (*e_.current < 0 || static_cast<size_t>(*e_.current) >= e_.boreholes->size()) return;
    const bool curveMode = e_.curveMode ? e_.curveMode() : currentBorehole().kind == 0;
    if (curveMode) {
        Tcrsett& s = settings();
        s.presetFrom(currentBorehole());
        modal().execDialog(&s);
        s.takeBackInto(currentBorehole());
    } else {
        // The marker is reset before a file is chosen, so a value read from an earlier LAS file
        // does not carry over.
        lasNullValue = NoValueMarker;
        const FileChoice f = modal().openFile(e_.parent, QStringLiteral("Open"), QString(),
                                              QStringLiteral("Carotage files|*.txt;*.dat;*.las"));
        if (f.accepted()) {
            if (IsLasFileName(f.fileName.toStdString())) {
                // An abandoned LAS import returns before finish, so nothing is renormed or
                // redrawn. A cancelled file dialog still reaches finish.
                if (!importLas(f.fileName)) return;
            } else {
                importText(f.fileName);
            }
        }
    }
    finish();
}

bool CarotageMode::importLas(const QString& path) {
    const std::string file = path.toStdString();
    lasNullValue = ReadLasNull(file);
    Texpdfrmlog form(e_.parent);
    if (!form.LoadFile(path)) {
        modal().message(e_.parent, QStringLiteral("Error"), QStringLiteral("Cannot read the file %1").arg(path));
        return false;
    }
    const LogImportTable& t = form.table;
    if (t.wrapNotRead) {
        modal().message(e_.parent, QStringLiteral("Error"),
                        QStringLiteral("%1 is a wrapped LAS file (WRAP. YES) whose data lines do not follow its curve "
                                       "list: wrapped data are read only as one depth line followed by its values.")
                            .arg(path));
        return false;
    }
    if (t.rows.empty()) {
        modal().message(e_.parent, QStringLiteral("Error"), QStringLiteral("Nothing to import: %1 holds no numbers.").arg(path));
        return false;
    }
    if (modal().execDialog(&form) != QDialog::Accepted) return false;
    form.BuildColumns();
    // A parameter column with no value gives no curve: the borehole it would go into stays as it
    // is, and no borehole is added for it.
    std::vector<size_t> taken;
    QStringList empty;
    for (size_t c = 0; c < t.curves.size(); ++c) {
        if (!t.curves[c].empty()) taken.push_back(c);
        else empty << QString::fromStdString(t.typeNames[static_cast<size_t>(t.parameterOfCurve[c]) + 1]);
    }
    if (taken.empty()) {
        modal().message(e_.parent, QStringLiteral("Error"),
                        QStringLiteral("Nothing to import: the columns chosen in %1 hold no depth with a value.").arg(path));
        return false;
    }
    Tcrsett& s = settings();
    // LAS depths are taken in metres: the unit box is fixed and locked while the curves are set,
    // and unlocked again after the loop.
    s.ComboBox2->setEnabled(false);
    s.ComboBox2->setCurrentIndex(LogDepthMetres);
    // The borehole that receives the first curve. Each added borehole copies its kind (set to 0 on
    // the first pass) and its x.
    const int first = *e_.current;
    for (const size_t c : taken) {
        if (c == taken.front()) {
            currentBorehole().kind = 0;
        } else {
            const size_t count = e_.boreholes->size();
            addBorehole();
            // When the editor adds nothing, the loop stops; curves already placed stay.
            if (e_.boreholes->size() != count + 1) break;  // no borehole was added: keep the others
            // The head is read only after addBorehole, because the push may move the list. Its
            // values are copied before the new borehole is written.
            const carotagedata& head = (*e_.boreholes)[static_cast<size_t>(first)];
            const int32_t kind = head.kind;
            const double x = head.x;
            currentBorehole().kind = kind;
            currentBorehole().x = x;
        }
        carotagedata& b = currentBorehole();
        b.logScale = t.logFlags[static_cast<size_t>(t.parameterOfCurve[c])] == 1;
        if (const int32_t color = LasCurveColor(c); color >= 0) b.color = color;
        b.curve = t.curves[c];
        b.normCurve = t.curves[c];
        b.colors.resize(b.curve.size());
        b.dataIndex = static_cast<int32_t>(c);
        b.title = LasCurveTitle(file);
        // The window is preset with the file's title plus the curve index, e.g. title "well" and
        // curve 2 give "well2".
        s.presetFrom(b, b.title + std::to_string(b.dataIndex));
        modal().execDialog(&s);
        s.takeBackInto(currentBorehole());
    }
    s.ComboBox2->setEnabled(true);
    if (!empty.isEmpty())
        modal().message(e_.parent, QStringLiteral("Warning"),
                        QStringLiteral("No value of %1 in %2: no curve made of it.").arg(empty.join(QStringLiteral(", ")), path));
    return true;
}

void CarotageMode::importText(const QString& path) {
    arofcomplexM pairs;
    if (!ReadCurvePairs(path.toStdString(), pairs)) {
        modal().message(e_.parent, QStringLiteral("Error"), QStringLiteral("Cannot read the file %1").arg(path));
        return;
    }
    if (pairs.size() < MinTextCurvePoints) {
        modal().message(e_.parent, QStringLiteral("Error"),
                        QStringLiteral("Nothing to import: %1 holds %2 lines of depth and value, a curve needs %3.")
                            .arg(path)
                            .arg(pairs.size())
                            .arg(MinTextCurvePoints));
        return;
    }
    carotagedata& b = currentBorehole();
    b.kind = 0;
    // Points are zeroed here and filled after the dialog, because the depth unit is chosen in it.
    b.curve.assign(pairs.size(), complex{});
    b.colors.resize(pairs.size());
    b.logScale = false;
    b.title = TextCurveTitle(path.toStdString());
    b.color = 0;
    b.normMode = 0;
    b.dataIndex = 0;
    Tcrsett& s = settings();
    s.ComboBox2->setEnabled(true);
    s.presetFrom(b);
    modal().execDialog(&s);
    s.takeBackInto(currentBorehole());
    const double factor = DepthUnitFactor(s.depthUnit());
    carotagedata& imported = currentBorehole();
    // Only depths are scaled; values stay as read. A factor of 0.5 turns depth 10 into 5.
    for (size_t k = 0; k < pairs.size(); ++k) imported.curve[k] = {pairs[k].re * factor, pairs[k].im};
}

void CarotageMode::addBorehole() {
    if (e_.addBorehole) {
        e_.addBorehole();
        return;
    }
    // Used when the editor gives no addBorehole: a column (kind 2) of one empty layer, each layer
    // array holding one entry.
    carotagedata b;
    b.kind = 2;
    b.x = 0.0;
    b.lineIndex = e_.line;
    b.thicknesses = {0.0};
    b.depths = {0.0};
    b.colors = {0};
    b.patterns = {0};
    b.captions = {std::string()};
    e_.boreholes->push_back(std::move(b));
    const int i = static_cast<int>(e_.boreholes->size()) - 1;
    if (e_.prepareBoreholeSeries) e_.prepareBoreholeSeries(i);
    *e_.current = i;
    if (e_.showBorehole) e_.showBorehole(i);
}

// Looks come first. Then all curves in the list are normed, and only after that is the current
// borehole prepared, shown and repainted.
void CarotageMode::finish() {
    if (e_.setCurveModeLooks) e_.setCurveModeLooks();
    NormalizeCurves(*e_.boreholes);
    if (e_.prepareBoreholeSeries) e_.prepareBoreholeSeries(*e_.current);
    if (e_.showBorehole) e_.showBorehole(*e_.current);
    if (e_.repaint) e_.repaint();
}

}  // namespace quor
