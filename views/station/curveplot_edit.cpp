// Point editing on the curve plot: the point menu (grading, deletion, "Edit data"), the Alt
// brush, the Ctrl drag of a curve and the hand-over to the curve editor.
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "ui/chart/charttools.h"
#include "ui/chart/pointtools.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "core/settings/messages.h"
#include "views/station/chartsetup.h"
#include "views/station/curveeditor.h"
#include "views/station/curvefill.h"
#include "views/station/curveplot.h"
#include "ui/viewkit/editroute.h"
#include "ui/viewkit/stationglobals.h"

namespace quor {

namespace {

// Reads the named index list of series s at point i, rounded to the nearest integer, so a stored
// 2.0000001 gives 2. It gives -1 when the list is absent, i is out of range or the value is not
// finite, and observedAt turns any such -1 into null, so callers need only one check.
int listIndex(const ChartSeries* s, const char* name, int i) {
    const ChartValueList* l = s->findValueList(name);
    if (!l || i < 0 || i >= static_cast<int>(l->values.size()) || !std::isfinite(l->values[i])) return -1;
    return static_cast<int>(std::lround(l->values[i]));
}

// The observed value of a datum, or null for an index outside the station's arrays.
double* observedAt(StationData& st, int k, int c, int p) {
    // Only kinds 0 and 1 exist in observed, so a kind of -1 from listIndex, or any other value,
    // ends here as null.
    if (k < 0 || k > 1 || c < 0 || c >= static_cast<int>(st.observed[k].size()) || p < 0 ||
        p >= static_cast<int>(st.observed[k][c].size()))
        return nullptr;
    return &st.observed[k][c][p];
}

}  // namespace

// The item number passed to PopupMenuClick counts separators too. Grading takes positions 0–2, 4–6
// and 8–10, with separators at 3, 7 and 11. The deletions take 12–14, a separator sits at 15 and
// "Edit data" is 16. PopupMenuClick decodes exactly these positions.
void TMultiCurvePlot::buildPointMenu() {
    pointMenu = new QMenu(this);
    pointMenu->setObjectName(QStringLiteral("pointMenu"));
    const int messages[] = {64, 65, 66, -1, 67, 68, 69, -1, 70, 71, 72, -1};
    int item = 0;
    for (int m : messages) {
        if (m < 0) {
            pointMenu->addSeparator();
        } else {
            QAction* a = pointMenu->addAction(qs(MessageText(m)));
            // The position is captured by value, so each action keeps its own number after the
            // loop goes on.
            connect(a, &QAction::triggered, this, [this, item] { PopupMenuClick(item); });
        }
        ++item;
    }
    // These texts come as written, not from the message table. They continue the position count at
    // 12.
    const char* english[] = {"Delete point", "Delete point >>", "Delete point <<", nullptr, "Edit data"};
    for (const char* text : english) {
        if (!text) {
            pointMenu->addSeparator();
        } else {
            QAction* a = pointMenu->addAction(QString::fromLatin1(text));
            connect(a, &QAction::triggered, this, [this, item] { PopupMenuClick(item); });
        }
        ++item;
    }
}

void TMultiCurvePlot::clearClicked() {
    clickedSlot = clickedSeriesNo = clickedIndex = -1;
    clickedKind = clickedCurve = clickedPoint = clickedStation = -1;
    // Disarming here also means a later Ctrl move cannot shift a curve from an earlier press.
    curveDragArmed = false;
}

StationData* TMultiCurvePlot::clickedStationData() const {
    if (!state_ || clickedStation < 0 || clickedStation >= static_cast<int>(state_->profile.lineStations.size()))
        return nullptr;
    return &state_->profile.lineStations[clickedStation];
}

void TMultiCurvePlot::ClickSeries(ChartSeries* series, int index, QMouseEvent* event) {
    // Every press starts from an empty capture, so a press on a computed series or on nothing
    // leaves no stale datum for the menu or the drag.
    clearClicked();
    if (!hasProfile || !series || index < 0) return;
    // Only slots 0 and 1, the observed series, are searched. The outer loop stops at the first
    // slot that holds the series.
    for (int slot = 0; slot < 2 && clickedSlot < 0; ++slot) {
        const auto& list = curveSeries[slot];
        for (size_t j = 0; j < list.size(); ++j) {
            if (list[j] != series) continue;
            clickedKind = listIndex(series, "ind1", index);
            clickedCurve = listIndex(series, "ind2", index);
            clickedPoint = listIndex(series, "ind3", index);
            clickedIndex = index;
            clickedSlot = slot;
            clickedSeriesNo = static_cast<int>(j);
            // The station is stored with the datum, so the menu and the drag act on the station
            // that was clicked even if the plot moves on.
            clickedStation = station;
            break;
        }
    }
    if (clickedSlot < 0) return;
    StationData* st = clickedStationData();
    // A datum whose kind, curve or spacing index lies outside the station's arrays is dropped
    // entirely. The menu and the drag never act on it.
    if (!st || !observedAt(*st, clickedKind, clickedCurve, clickedPoint)) {
        clearClicked();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Plain means no Shift, Ctrl or Alt is held; a right press with any of these goes on to the
    // chart instead of opening the menu.
    const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (event->button() == Qt::RightButton && plain) {
        cancelMouse = true;
        // pointMenu is a QPointer and stays null until buildPointMenu has run.
        if (pointMenu) modal().popup(pointMenu, event->globalPosition().toPoint());
        return;
    }
    if (mods.testFlag(Qt::ControlModifier) && event->button() == Qt::LeftButton) {
        // For a kind that cannot be shifted, the capture is cleared, so the Ctrl press only zooms
        // as usual.
        if (display_.shiftableKinds[clickedKind]) {
            // The drag, from this press to the release, is one undo step.
            editRoute().beginDrag();
            curveDragArmed = true;
            cancelMouse = true;  // no zoom rectangle while the curve is dragged
        } else {
            clearClicked();
        }
    }
}

int TMultiCurvePlot::ObservedPointAt(QPointF pos, ChartSeries** series) const {
    // Left observed series come first, then right ones. The index returned refers to the series
    // written to *series, not to this merged list.
    std::vector<ChartSeries*> observed(curveSeries[0].begin(), curveSeries[0].end());
    observed.insert(observed.end(), curveSeries[1].begin(), curveSeries[1].end());
    return PointUnderMouse(observed, pos, series);
}

void TMultiCurvePlot::PaintBrush(QPointF pos, Qt::MouseButtons buttons) {
    if (!state_) return;
    // The brush edits the shown station. The radius is the cursor circle's radius, or 10 pixels
    // without one.
    StationData* st = const_cast<StationData*>(shownStation());
    if (!st) return;
    DataEdit edit;
    edit.recordBefore = true;
    bool deleted = false;
    // All points hit by one press go into a single DataEdit, applied once at the end.
    const double radius = cursorCircle ? cursorCircle->circleRadius : 10;
    for (int slot = 0; slot < 2; ++slot) {
        for (ChartSeries* s : curveSeries[slot]) {
            if (!s || s->count() == 0 || !s->active()) continue;
            for (int h = 0; h < s->count(); ++h) {
                const QPointF p = s->pointPixel(h);
                // A point with no finite pixel position, such as a missing value, cannot be hit.
                if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
                if (std::hypot(p.x() - pos.x(), p.y() - pos.y()) > radius) continue;
                const int k = listIndex(s, "ind1", h), c = listIndex(s, "ind2", h), q = listIndex(s, "ind3", h);
                double* obs = observedAt(*st, k, c, q);
                // observedAt has already confirmed k is 0 or 1 before editableKinds is indexed
                // with it.
                if (!obs || !display_.editableKinds[k]) continue;
                // A weight array may be shorter than the observed one. Such a point gets no weight
                // change but can still be deleted.
                const bool hasWeight = c < static_cast<int>(st->weights[k].size()) &&
                                       q < static_cast<int>(st->weights[k][c].size());
                if (hasWeight && buttons & (Qt::LeftButton | Qt::RightButton)) {
                    double w = st->weights[k][c][q];
                    // Left halves the weight and right doubles it, capped at 1. For example 0.5
                    // becomes 0.25 with left and 1.0 with right. With both buttons it is halved
                    // and then doubled, so 0.8 goes to 0.4 and back to 0.8.
                    if (buttons.testFlag(Qt::LeftButton)) w = std::max(0.0, w / 2);
                    if (buttons.testFlag(Qt::RightButton)) w = std::min(1.0, 2 * w);
                    edit.changes.push_back({station, k, c, q, DataField::Weight, w});
                }
                // The middle button deletes whether or not the point has a weight, marking both
                // its observed and computed values as missing.
                if (buttons.testFlag(Qt::MiddleButton)) {
                    edit.changes.push_back({station, k, c, q, DataField::Observed, NoValueMarker});
                    edit.changes.push_back({station, k, c, q, DataField::Computed, NoValueMarker});
                    deleted = true;
                }
            }
        }
    }
    // The edit is limited to observed data only while nothing was deleted.
    edit.observedOnly = !deleted;
    editRoute().applyDataEdit(edit);
    // brushDone is set even when no point lay inside the circle.
    brushDone = true;
}

void TMultiCurvePlot::dragClickedCurve(int y) {
    StationData* st = clickedStationData();
    // A press without Ctrl began no drag (and started a zoom): Ctrl held later moves nothing.
    if (!st || clickedSlot < 0 || !curveDragArmed) return;
    // The clicked value is read again on each move. So delta is measured from where the curve is
    // now, and the clicked point follows the mouse instead of the shifts adding up.
    const double* yc = observedAt(*st, clickedKind, clickedCurve, clickedPoint);
    if (!yc || IsMissing(*yc)) return;
    // Slot 0 is drawn on the left axis and slot 1 on the right, as in curveSeries.
    ChartAxis* axis = clickedSlot == 0 ? leftAxis() : rightAxis();
    const double value = axis->pixelToValue(y);
    const bool logAxis = axis->logarithmic();
    if (!std::isfinite(value) || (logAxis && !(value > 0 && *yc > 0))) return;
    // Worked example: on a log axis, a clicked value of 10 and a mouse value of 20 give delta ln
    // 2, so every point is doubled (5 goes to 10). On a linear axis the same values give delta 10,
    // so 5 goes to 15.
    const double delta = logAxis ? std::log(value) - std::log(*yc) : value - *yc;
    const ProfileData& prof = state_->profile;
    // With MN spacings known, only the points whose MN length matches the clicked point's move,
    // that is, its own segment of the curve.
    const bool segments = prof.hasMn && static_cast<int>(prof.mn.size()) > clickedPoint;
    const double mn0 = segments ? prof.mn[clickedPoint] : 0;
    const arofdoubleM& obs = st->observed[clickedKind][clickedCurve];
    DataEdit edit;
    for (int p = 0; p < static_cast<int>(obs.size()) && p < static_cast<int>(prof.sp.size()); ++p) {
        if (IsMissing(obs[p])) continue;
        if (segments && (p >= static_cast<int>(prof.mn.size()) || !SameMnLength(prof.mn[p], mn0))) continue;
        // A non-positive value has no logarithm, so it stays where it is on a log axis.
        if (logAxis && !(obs[p] > 0)) continue;
        const double moved = logAxis ? std::exp(std::log(obs[p]) + delta) : obs[p] + delta;
        edit.changes.push_back({clickedStation, clickedKind, clickedCurve, p, DataField::Observed, moved});
    }
    // Only this plot follows the drag; every view is refreshed at the release.
    edit.refresh = false;
    editRoute().applyDataEdit(edit);
    curveDragged = true;
    // Only this kind's observed series on this plot are refilled during the drag.
    FillObserved(clickedKind);
}

void TMultiCurvePlot::mouseReleaseEvent(QMouseEvent* event) {
    // The base class finishes its own release handling first. Then every view is refreshed once
    // after a drag, and endDrag closes the undo step opened by beginDrag in ClickSeries, only when
    // that press armed it.
    Chart::mouseReleaseEvent(event);
    if (curveDragged) editRoute().refreshCurves(-1, false);
    if (curveDragArmed) editRoute().endDrag();
    curveDragged = false;
    clearClicked();
}

void TMultiCurvePlot::PopupMenuClick(int item) {
    StationData* st = clickedStationData();
    if (!st || !state_) return;
    const ProfileData& prof = state_->profile;
    // These are the indexes captured by the last press, checked again in case the station's data
    // changed since.
    const int k = clickedKind, c = clickedCurve, p = clickedPoint;
    if (!observedAt(*st, k, c, p)) return;
    auto selection = [](int group) {
        return group == 0 ? PointSelection::Same : group == 1 ? PointSelection::AtOrAbove : PointSelection::AtOrBelow;
    };
    // Grading items 0–10 without the separators: item % 4 chooses the weight and item / 4 the
    // selection. For example item 9 gives weight 0.5 applied to the points AtOrBelow the clicked
    // one.
    if (item >= 0 && item <= 10 && item % 4 != 3) {
        static const double weights[3] = {1.0, 0.5, 0.0};
        const double w = weights[item % 4];
        const std::vector<int> points = SelectCurvePoints(prof, *st, k, c, p, selection(item / 4));
        DataEdit edit;
        for (int q : points) edit.changes.push_back({clickedStation, k, c, q, DataField::Weight, w});
        edit.refreshKind = k;
        edit.observedOnly = true;
        editRoute().applyDataEdit(edit);
        return;
    }
    // Items 12, 13 and 14 delete with selections Same, AtOrAbove and AtOrBelow.
    if (item >= 12 && item <= 14) {
        const std::vector<int> points = SelectCurvePoints(prof, *st, k, c, p, selection(item - 12));
        DataEdit edit;
        edit.recordBefore = true;
        for (int q : points) edit.changes.push_back({clickedStation, k, c, q, DataField::Observed, NoValueMarker});
        // The station is visited again: its misfit is that of the data as they are now.
        edit.revisit = clickedStation;
        editRoute().applyDataEdit(edit);
        return;
    }
    if (item == 16) editClickedCurve();
}

void TMultiCurvePlot::CopyToEditForm(ChartSeries* source, ChartSeries* target, Chart* chart) {
    // The form is fetched before the argument checks, so it exists even when nothing is copied.
    Tedidfrm* form = EditDataForm(display_, window());
    if (!source || !target || !chart) return;
    form->AdvStringGrid1->setCell(2, 0, TemVariant() ? QStringLiteral("T") : QStringLiteral("MN"));

    // The axes: the source's vertical axis on the left, this plot's bottom axis below.
    auto copyAxis = [](const ChartAxis* from, ChartAxis* to, bool horizontal, int corner) {
        try {
            // The look is copied through its text form. If parsing throws, the target keeps its
            // previous look, and the settings below still apply.
            AxisFromText(*to, AxisToText(from->look()), true);
        } catch (const std::exception&) {
        }
        AxisLook& l = to->axisLook();
        l.horizontal = horizontal;
        l.otherSide = false;
        to->setTitle(from->title());
        to->setVisible(true);
        to->cornerTitle = true;
        to->cornerTitlePos = corner;
        // Automatic limits let the editor's axes fit the edited points rather than this plot's
        // zoom.
        l.automatic = true;
        l.automaticMinimum = l.automaticMaximum = true;
        l.useStoredLimits = false;
    };
    // The vertical axis is whichever of this plot's axes the source series is drawn on.
    ChartAxis* vert = source->vertAxis() == rightAxis() ? rightAxis() : leftAxis();
    copyAxis(vert, chart->leftAxis(), false, 1);
    copyAxis(bottomAxis(), chart->bottomAxis(), true, 4);

    // The edited series takes the source's look, a little larger.
    form->ClearCurve();
    target->showErrorBars = source->showErrorBars;
    try {
        SeriesLookFromText(target, SeriesLookToText(*source));
    } catch (const std::exception&) {
    }
    SeriesLook& l = target->seriesLook();
    l.pointer.horizSize += 1;
    l.pointer.vertSize += 1;
    l.linePen.width += 1;
    l.marks.visible = false;
    chart->title()->lines = title()->lines;

    // A point whose colour is ChartColorNone ends a segment, and it and the points after it take a
    // lighter colour. For example, markers at points 3 and 7 give points 0–2 the series colour,
    // 3–6 one step lighter and 7 on two steps lighter.
    ChartColor running = source->look().seriesColor;
    for (int i = 0; i < source->count(); ++i) {
        EditedCurvePoint p;
        p.x = source->xValue(i);
        p.y = source->yValue(i);
        // An error list shorter than the series gives 0 for the remaining points.
        p.errLow = i < static_cast<int>(source->errorLow.values.size()) ? source->errorLow.values[i] : 0;
        p.errHigh = i < static_cast<int>(source->errorHigh.values.size()) ? source->errorHigh.values[i] : 0;
        p.kind = listIndex(source, "ind1", i);
        p.curve = listIndex(source, "ind2", i);
        p.spacing = listIndex(source, "ind3", i);
        p.segmentEnd = source->pointColor(i) == ChartColorNone;
        if (p.segmentEnd) running = LighterSegmentColor(running);
        form->AddCurvePoint(p, running);
    }
}

void TMultiCurvePlot::editClickedCurve() {
    if (clickedSlot < 0 || clickedSeriesNo < 0 || clickedSeriesNo >= static_cast<int>(curveSeries[clickedSlot].size()))
        return;
    // Station and kind are saved before ensureStationShown, which may rebuild the series.
    const int s = clickedStation, k = clickedKind;
    // The series of the clicked curve as it is now (a refresh may have refilled it).
    ensureStationShown();
    // The index is checked again because the rebuilt list may be shorter.
    if (clickedSeriesNo >= static_cast<int>(curveSeries[clickedSlot].size())) return;
    ChartSeries* source = curveSeries[clickedSlot][clickedSeriesNo];
    Tedidfrm* form = EditDataForm(display_, window());
    CopyToEditForm(source, form->Series2, form->Chart1);
    form->ChartTool1->active = true;
    form->editable = display_.editableKinds[k];
    form->station = s;
    form->PrepareToShow();
    // Undo records the curve only when the editor changes it (apply or OK): opening and
    // cancelling leaves the undo and redo steps as they were.
    form->plot = this;
    const int result = form->Execute();
    form->plot = nullptr;
    // Only result 1 writes the edited values back; any other result returns without an edit.
    if (result != 1) return;
    // The editor's own indexes of each point: after an apply this plot's series may hold other
    // points than the editor's.
    auto& stations = state_->profile.lineStations;
    if (s < 0 || s >= static_cast<int>(stations.size())) return;
    StationData& st = stations[s];
    ChartSeries* edited = form->Series2;
    DataEdit edit;
    for (int i = 0; i < edited->count(); ++i) {
        // The editor's series keeps kind, curve and spacing in ind3, ind4 and ind5, not in the
        // ind1–ind3 of this plot. A point the editor excluded is written as missing.
        const int kk = listIndex(edited, "ind3", i), c = listIndex(edited, "ind4", i), p = listIndex(edited, "ind5", i);
        if (!observedAt(st, kk, c, p)) continue;
        edit.changes.push_back({s, kk, c, p, DataField::Observed, form->excluded(i) ? NoValueMarker : edited->yValue(i)});
    }
    edit.revisit = s;
    // The edit is applied only when PrepareCurveEdit accepts it.
    if (PrepareCurveEdit(edit)) editRoute().applyDataEdit(edit);
}

}  // namespace quor
