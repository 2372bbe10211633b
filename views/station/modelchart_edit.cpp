// Mouse editing of the model chart: the staircase hit test and cursor, the drags of layer
// values, thicknesses and depths, the layer and point menus and the marks tip.
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "ui/chart/markstip.h"
#include "ui/chart/pointtools.h"
#include "ui/modal.h"
#include "core/numerics/numtext.h"
#include "core/project/layeredit.h"
#include "views/station/chartsetup.h"
#include "views/station/curvefill.h"
#include "views/station/modelchart.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/editroute.h"
#include "ui/viewkit/stationglobals.h"

namespace quor {

// Finds the staircase part nearest the mouse over both slots: a horizontal step (kind 0) whose
// span holds x, or a vertical step (kind 1) whose height holds y. A candidate under 4 pixels away
// fills layer, kind, parameter and hitSlot, and the nearest one wins. The result is true only
// under 3 pixels, and the outputs stay -1 when nothing lies within 4.
bool TModelChart::HitTestModel(int x, int y, int& layer, int& kind, int& parameter) {
    layer = kind = parameter = -1;
    double best = 10000;
    const QRect r = plotRect();
    for (int slot = 0; slot < 2; ++slot) {
        ChartSeries* s = modelSeries[slot];
        // A slot is skipped when it shows no parameter, has no series, has fewer than two points
        // or has an inactive series.
        if (display_.modelChartKinds[slot] == -1 || !s || s->count() < 2 || !s->active()) continue;
        const int c = s->count();
        ChartAxis* va = slotAxis(slot);
        std::vector<double> px(c), py(c);
        // Whole pixels, as the mouse has them.
        for (int i = 0; i < c; ++i) {
            px[i] = std::round(bottomAxis()->valueToPixel(s->xValue(i)));
            py[i] = std::round(va->valueToPixel(s->yValue(i)));
        }
        // Layer values: the horizontal steps, the first from the left edge, the last to the right.
        for (int j = 0; j <= c - 2; ++j) {
            // The first step reaches one pixel past the plot's left edge and the last one past its
            // right, so the outer layers can be hit anywhere across the plot.
            const double left = j == 0 ? r.left() - 1 : px[j];
            const double right = j == c - 2 ? r.right() + 1 : px[j + 1];
            // A value off the axis has a non-finite pixel and can't be hit.
            if (!(x >= left && x <= right) || !std::isfinite(py[j])) continue;
            const double d = std::fabs(py[j] - y);
            if (d < 4 && d < best) {
                layer = j, kind = 0, parameter = display_.modelChartKinds[slot], hitSlot = slot, best = d;
            }
        }
        // Boundaries: the vertical steps at the tops of layers 1 .. n - 1 (the last point only
        // closes the staircase at the right edge and is no boundary).
        for (int j = 0; j <= c - 3; ++j) {
            // Example: points 1 and 2 at rows 40 and 90 make the top boundary of layer 2 hittable
            // for y from 40 to 90, near column px[2].
            const double y0 = std::min(py[j], py[j + 1]), y1 = std::max(py[j], py[j + 1]);
            if (!(y >= y0 && y <= y1) || !std::isfinite(px[j + 1])) continue;
            const double d = std::fabs(x - px[j + 1]);
            if (d < 4 && d < best) {
                layer = j + 1, kind = 1, parameter = display_.modelChartKinds[slot], hitSlot = slot, best = d;
            }
        }
    }
    return best < 3;
}

// Kind -1 gives the arrow, a layer value the vertical sizer, and kinds 1 and 2 the horizontal one;
// any other kind leaves the cursor as it is. plotCursor keeps the choice, and setCursor runs only
// when the shape changes.
void TModelChart::SetEditCursor(int kind) {
    Qt::CursorShape shape;
    switch (kind) {
        case -1: shape = Qt::ArrowCursor; break;
        case 0: shape = Qt::SizeVerCursor; break;
        case 1:
        case 2: shape = Qt::SizeHorCursor; break;
        default: return;
    }
    plotCursor = shape;
    if (cursor().shape() != shape) setCursor(shape);
}

// Every layer edit of the chart goes through the edit route, which gets the whole array with the
// changed entry at the layer's index.
void TModelChart::DoChangeLayerParameter(int stationIndex, int field, EditMode mode, int layer, arofdoubleM& values) {
    editRoute().applyLayerEdit(stationIndex, field, mode, layer, values);
}

void TModelChart::MouseMove(Qt::KeyboardModifiers, int x, int y) {
    // moveBusy keeps a call that arrives while one is still running from doing the work again; it
    // is cleared at the end.
    if (moveBusy || !hasProfile) return;
    moveBusy = true;
    mouseX = x;
    mouseY = y;
    // The mouse in data values, through the staircase or else the first observed curve.
    for (int slot = 0; slot < 2; ++slot) {
        ChartSeries* through = nullptr;
        if (display_.modelChartKinds[slot] != -1 && modelSeries[slot]) through = modelSeries[slot];
        else if (display_.modelChartCurveKinds[slot] != -1 && !observedSeries[slot].empty()) through = observedSeries[slot][0];
        if (!through) continue;
        // mouseValues[0] holds the horizontal value, and mouseValues[1 + slot] the vertical value
        // of each slot.
        if (slot == 0) mouseValues[0] = through->horizAxis()->pixelToValue(x);
        mouseValues[1 + slot] = through->vertAxis()->pixelToValue(y);
        // Slot 0 normally gives the horizontal value; when slot 0 has neither staircase nor curve
        // to go through, slot 1 supplies it.
        if (slot == 1 && !(display_.modelChartKinds[0] != -1 && modelSeries[0]) &&
            !(display_.modelChartCurveKinds[0] != -1 && !observedSeries[0].empty()))
            mouseValues[0] = through->horizAxis()->pixelToValue(x);
    }
    // The status text is the horizontal value, then the vertical value of each slot that shows a
    // parameter or a curve.
    QString text = qs(FloatToTextDigits(0, true, mouseValues[0]));
    if (display_.modelChartKinds[0] != -1 || display_.modelChartCurveKinds[0] != -1) text += " " + qs(FloatToTextDigits(0, true, mouseValues[1]));
    if (display_.modelChartKinds[1] != -1 || display_.modelChartCurveKinds[1] != -1) text += " " + qs(FloatToTextDigits(0, true, mouseValues[2]));
    statusLine = text;

    // Outside a drag the hit test runs on every move, so the cursor and the hit fields describe
    // the last mouse position, which MouseDown then relies on.
    if (dragMode == 0) {
        const bool found = HitTestModel(x, y, hitLayer, hitKind, hitParam);
        SetEditCursor(found ? hitKind : -1);
    }
    const StationData* st = shownStation();
    if (st && dragMode != 0 && editLayer >= 0) {
        const double elev = st->elevation;
        // A value drag writes the mouse's vertical value into the dragged layer for every slot
        // that shows that parameter, then sends the whole array.
        if (dragMode == 1 && (editParam == 0 || editParam == 1)) {
            arofdoubleM values = st->params[editParam];
            if (editLayer < static_cast<int>(values.size())) {
                if (display_.modelChartKinds[0] == editParam) values[editLayer] = mouseValues[1];
                if (display_.modelChartKinds[1] == editParam) values[editLayer] = mouseValues[2];
                DoChangeLayerParameter(station, editParam, EditMode::WChangeParam, editLayer, values);
            }
        } else if (dragMode == 2) {
            // A thickness drag sets the thickness of the layer above the boundary to the mouse
            // value less that layer's top below the elevation. Example: elevation 100, depth[L-1]
            // 110 and the mouse at 35 give 35 - 10 = 25.
            const int L = editLayer;
            arofdoubleM values = st->thickness;
            if (L >= 1 && L - 1 < static_cast<int>(values.size()) && L - 1 < static_cast<int>(st->depth.size())) {
                values[L - 1] = mouseValues[0] - (st->depth[L - 1] - elev);
                DoChangeLayerParameter(station, editParam, EditMode::WChangeThickness, L - 1, values);
            }
        } else if (dragMode == 3) {
            // A depth drag puts the boundary at the mouse value plus the elevation, so 35 on the
            // axis with elevation 100 stores 135.
            arofdoubleM values = st->depth;
            if (editLayer < static_cast<int>(values.size())) {
                values[editLayer] = mouseValues[0] + elev;
                DoChangeLayerParameter(station, editParam, EditMode::WChangeDepth, editLayer, values);
            }
        }
    }
    moveBusy = false;
}

void TModelChart::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (!hasProfile) return;
    // A press first makes the chart's station the current one.
    if (state_ && state_->currentStation != station) editRoute().gotoStation(station, false);
    const QRect r = plotRect();
    const bool inside = x >= r.left() && x <= r.right() + 1 && y >= r.top() && y <= r.bottom() + 1;
    // A right press outside the plot without Shift acts as a double click and ends the press
    // there.
    if (!shift.testFlag(Qt::ShiftModifier) && button == Qt::RightButton && !inside) {
        cancelMouse = true;
        DblClick();
        return;
    }
    // With Shift held the press is left to the chart's own handling.
    if (shift.testFlag(Qt::ShiftModifier)) return;
    // The hit fields come from the hit test of the last move; with no hit, nothing starts.
    if (hitParam == -1 || hitKind == -1 || hitLayer == -1) return;
    editParam = hitParam;
    editLayer = hitLayer;
    // A right press on a layer value selects that layer and opens the layer menu instead of
    // starting a drag.
    if (button == Qt::RightButton && hitKind == 0) {
        cancelMouse = true;
        if (state_ && state_->activeLayer != hitLayer) editRoute().selectLayer(hitLayer);
        modal().popup(layerMenu, QCursor::pos());
        return;
    }
    cancelMouse = true;  // the chart's own handling does not see a drag's press
    // A boundary dragged with the left button moves its depth (mode 3); with another button it
    // changes the thickness above it (mode 2). A layer value gives mode 1.
    if (hitKind == 1) dragMode = button == Qt::LeftButton ? 3 : 2;
    else dragMode = 1;
    // Every edit of the drag, from this press to the release, is one undo step.
    editRoute().beginDrag();
    // The first edit of the drag is applied at the press position.
    MouseMove(Qt::NoModifier, x, y);
}

void TModelChart::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    // The release position is applied before endDrag closes the undo step; dragMode 0 then brings
    // hit testing back.
    MouseMove(Qt::NoModifier, x, y);
    if (dragMode != 0) editRoute().endDrag();
    dragMode = 0;
}

void TModelChart::LayerMenuClick(int item) {
    // Menu items 0, 1 and 2 map to split, delete and merge; any other index does nothing.
    static const int commands[] = {CmdSplitLayer, CmdDeleteLayer, CmdMergeLayers};
    if (item >= 0 && item < 3) ModelEditCommand(commands[item], false);
}

void TModelChart::ClickSeries(ChartSeries* series, int index, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                              int y) {
    // Only a non-left click on a point of an observed curve is taken; the model staircase has its
    // own editing.
    if (!hasProfile || button == Qt::LeftButton || !series) return;
    if (series == modelSeries[0] || series == modelSeries[1]) return;
    mouseX = x;
    mouseY = y;
    clickedCurve = nullptr;
    for (int slot = 0; slot < 2 && !clickedCurve; ++slot)
        for (ChartSeries* s : observedSeries[slot])
            if (s == series) clickedCurve = s;
    if (!clickedCurve || index < 0 || index >= series->count()) {
        clickedCurve = nullptr;
        return;
    }
    clickedIndex = index;
    // A point's kind, curve index and point index come from the series' value lists ind1, ind2 and
    // ind3, rounded; a missing or short list gives -1.
    auto listValue = [&](const char* name) {
        const ChartValueList* l = series->findValueList(name);
        return l && index < static_cast<int>(l->values.size()) ? static_cast<int>(std::lround(l->values[index])) : -1;
    };
    clickedStation = station;
    clickedKind = listValue("ind1");
    clickedCurveIndex = listValue("ind2");
    clickedPoint = listValue("ind3");
    // The point menu opens only for kind 0 or 1, and only when that kind is editable.
    if (clickedKind < 0 || clickedKind > 1 || !display_.editableKinds[clickedKind]) return;
    cancelMouse = true;
    modal().popup(pointMenu, QCursor::pos());
}

void TModelChart::PointMenuClick(int item) {
    // Items run from 0 to 14 in rows of four; an index with remainder 3 is refused.
    if (!state_ || item < 0 || item > 14 || item % 4 == 3) return;
    if (clickedStation < 0 || clickedStation >= static_cast<int>(state_->profile.lineStations.size())) return;
    StationData& st = state_->profile.lineStations[clickedStation];
    const int column = item / 4;  // 0 same spacing, 1 at or above, 2 at or below, 3 delete
    const int row = item % 4;
    // Example: item 9 is column 2, row 1, a selection at or below with weight 0.5. Item 13 is
    // column 3, row 1, a deletion whose selection is row 1.
    const PointSelection how = column == 3 ? static_cast<PointSelection>(row) : static_cast<PointSelection>(column);
    const std::vector<int> points = SelectCurvePoints(state_->profile, st, clickedKind, clickedCurveIndex, clickedPoint, how);
    if (points.empty()) return;
    DataEdit edit;
    if (column < 3) {
        // Grading: the weights change, nothing is recomputed and nothing recorded for undo.
        const double weight = row == 0 ? 1.0 : row == 1 ? 0.5 : 0.0;
        if (clickedCurveIndex >= static_cast<int>(st.weights[clickedKind].size())) return;
        for (int p : points)
            edit.changes.push_back({clickedStation, clickedKind, clickedCurveIndex, p, DataField::Weight, weight});
        edit.refreshKind = clickedKind;
        edit.observedOnly = true;
    } else {
        // Deletion: the station's state is recorded first, and the station is visited again
        // (its misfit anew), which records the state after it, for redo.
        for (int p : points)
            edit.changes.push_back(
                {clickedStation, clickedKind, clickedCurveIndex, p, DataField::Observed, NoValueMarker});
        edit.recordBefore = true;
        edit.revisit = clickedStation;
    }
    editRoute().applyDataEdit(edit);
}

QString TModelChart::GetMarksTipText(ChartSeries* series, int index) const {
    // No tip for the cursor series or for an index outside the series.
    if (!series || series == cursorSeries || index < 0 || index >= series->count()) return QString();
    if (series == modelSeries[0] || series == modelSeries[1]) {
        const StationData* st = shownStation();
        // Over the staircase a tip shows only while the vertical sizer is on, that is over a layer
        // value. It gives the hovered layer's parameter and, when the layer has one, its
        // thickness.
        if (!st || cursor().shape() != Qt::SizeVerCursor || hitParam < 0 || hitParam > 1 || hitKind < 0) return QString();
        const arofdoubleM& v = st->params[hitParam];
        if (hitLayer < 0 || hitLayer >= static_cast<int>(v.size())) return QString();
        QString text = "par= " + qs(FloatToTextDigits(0, true, v[hitLayer]));
        if (hitLayer < static_cast<int>(st->thickness.size()))
            text += "  H= " + qs(FloatToTextDigits(0, true, st->thickness[hitLayer]));
        return text;
    }
    // Any other point shows its horizontal value, then its vertical value to 3 digits or a star.
    return qs(FloatToTextDigits(0, true, series->xValue(index))) + " " + qs(FloatToTextOrStar(3, series->yValue(index)));
}

// ---- events ----

void TModelChart::mouseMoveEvent(QMouseEvent* event) {
    // The model edit runs first, then the chart's own move handling, then the pane hook.
    const QPoint p = event->position().toPoint();
    MouseMove(event->modifiers(), p.x(), p.y());
    Chart::mouseMoveEvent(event);
    if (PaneView::onAfterMouseMove) PaneView::onAfterMouseMove();
}

void TModelChart::mousePressEvent(QMouseEvent* event) {
    if (!hasProfile) {
        Chart::mousePressEvent(event);
        return;
    }
    // cancelMouse starts false on each press; MouseDown or ClickSeries set it to keep the press
    // from the chart's own handling.
    cancelMouse = false;
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    // After a close fit the computed curve lies over the measured points, and the chart finds
    // the series drawn last: a right press on a measured point is the point's all the same.
    if (!cancelMouse && event->button() == Qt::RightButton && !event->modifiers().testFlag(Qt::ShiftModifier)) {
        // The observed series of both slots are searched for a point under the mouse, and it is
        // handed on only when the chart's hit test found a different series.
        std::vector<ChartSeries*> observed(observedSeries[0].begin(), observedSeries[0].end());
        observed.insert(observed.end(), observedSeries[1].begin(), observedSeries[1].end());
        ChartSeries* under = nullptr;
        const int index = PointUnderMouse(observed, event->position(), &under);
        if (index >= 0 && hitTest(event->position()).series != under)
            ClickSeries(under, index, event->button(), event->modifiers(), p.x(), p.y());
    }
    if (!cancelMouse) Chart::mousePressEvent(event);
    event->accept();
}

void TModelChart::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!hasProfile) {
        Chart::mouseDoubleClickEvent(event);
        return;
    }
    // With a profile a double click goes only to DblClick, never to the chart.
    DblClick();
    event->accept();
}

void TModelChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!hasProfile) {
        Chart::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // Every release goes to MouseUp, which ends any drag.
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    event->accept();
}

}  // namespace quor
