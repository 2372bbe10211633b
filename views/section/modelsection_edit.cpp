// Editing on the model section: the cell under the mouse is highlighted and named in the
// status text, a press on a cell makes its station current, a press on a boundary drags it
// (left button as a depth, any other as the thickness of the layer above), a double click on a
// cell asks for its value and the strip left of the plot makes the section deeper or shallower.
// While the main window's boundary tool draws, presses on the picture add boundary nodes.
// Every model change goes through the edit route; a drag is one undo step.
#include <QCursor>
#include <QMouseEvent>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/numerics/numtext.h"
#include "core/project/model_globals.h"
#include "core/settings/messages.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/modal.h"
#include "ui/viewkit/boundarydrawing.h"
#include "ui/viewkit/editroute.h"
#include "views/section/modelsection.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A boundary is picked when the mouse is closer than this many pixels.
constexpr int BoundaryPickPixels = 3;

}  // namespace

void TModelSection::FindMouseZone(int x, int y) {
    const QRectF image = imageRect();
    const QRect plot = plotRect();
    const int plotRight = plot.left() + plot.width(), plotBottom = plot.top() + plot.height();
    const bool rows = plot.top() <= y && y <= plotBottom, columns = plot.left() <= x && x <= plotRight;
    // On a zoomed-in axis the image reaches far beyond the plot: its cells there are not on the
    // screen, and the mouse beside the plot is on the strips around it.
    if (rows && columns && !image.isEmpty() && image.left() < x && x <= image.right() && image.top() <= y &&
        y <= image.bottom())
        mouseZone = 0;
    else if (x < plot.left() && rows)
        mouseZone = 1;
    else if (columns && y < plot.top())
        mouseZone = 3;
    else if (columns && y > plotBottom)
        mouseZone = 4;
    else if (x >= plotRight && rows)
        mouseZone = 2;
    else if (mouseZone == 0 && !rows && !columns)
        mouseZone = y < plot.top() ? 3 : 4;  // the strips left of the plot act on a press
}

bool TModelSection::HitCell(int& station, int& layer, double z, double x) const {
    if (mouseZone != 0) return false;
    station = -1;
    layer = -1;
    for (size_t i = 0; i < columnRanges.size(); ++i)
        if (columnRanges[i].re <= x && x <= columnRanges[i].im) {
            station = static_cast<int>(i);
            break;
        }
    if (station < 0 || static_cast<size_t>(station) >= profile.lineStations.size()) return false;
    // The empty column of a station without the parameter: the station, but no cell.
    if ((parameter != 0 && parameter != 1) ||
        !profile.lineStations[static_cast<size_t>(station)].hasParamKind[static_cast<size_t>(parameter)])
        return false;
    const arofdoubleM& depth = profile.lineStations[static_cast<size_t>(station)].depth;
    if (depth.empty()) return false;
    for (size_t k = 0; k + 1 < depth.size(); ++k)
        if (depth[k] <= z && z <= depth[k + 1]) {
            layer = static_cast<int>(k);
            return true;
        }
    if (z >= depth.back()) {
        layer = static_cast<int>(depth.size()) - 1;
        return true;
    }
    return false;
}

int TModelSection::HitBoundary(int station, int layer, double z) const {
    if (station < 0 || static_cast<size_t>(station) >= profile.lineStations.size() || layer < 0 ||
        (parameter != 0 && parameter != 1))
        return -1;
    const StationData& st = profile.lineStations[static_cast<size_t>(station)];
    const arofdoubleM& depth = st.depth;
    const int layers = static_cast<int>(st.params[static_cast<size_t>(parameter)].size());
    if (layers <= 1 || depth.size() < 2 || layer >= static_cast<int>(depth.size())) return -1;
    // In 64 bits: on a zoomed-in axis the pixels of far boundaries reach the ends of the int range.
    const int64_t zp = DepthToPixel(z);
    auto near = [&](int k) {
        return std::abs(zp - static_cast<int64_t>(DepthToPixel(depth[static_cast<size_t>(k)]))) < BoundaryPickPixels;
    };
    if (layer == 0) {
        // The surface is never picked: only the bottom of the first layer, from its lower half.
        if (!(std::abs(z - depth[1]) < std::abs(z - depth[0]))) return -1;
        return near(1) ? 1 : -1;
    }
    if (layer >= layers - 1) {
        const int last = static_cast<int>(depth.size()) - 1;
        return near(last) ? last : -1;
    }
    const int64_t top = DepthToPixel(depth[static_cast<size_t>(layer)]);
    const int64_t bottom = DepthToPixel(depth[static_cast<size_t>(layer) + 1]);
    const int64_t dTop = std::abs(zp - top), dBottom = std::abs(zp - bottom);
    if (dBottom <= dTop) return dBottom < BoundaryPickPixels ? layer + 1 : -1;
    return dTop < BoundaryPickPixels ? layer : -1;
}

void TModelSection::UpdateBoundaryCursor(int boundary) {
    const Qt::CursorShape shape = boundary != -1 ? Qt::SplitVCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
}

void TModelSection::leaveEvent(QEvent* event) {
    // The frame of the cell under the mouse goes with the mouse.
    if (markedStation >= 0 && markedLayer >= 0) {
        RedrawCell(markedStation, markedLayer);
        RequestRepaint();
    }
    markedStation = markedLayer = hoverStation = hoverLayer = -1;
    Chart::leaveEvent(event);
}

void TModelSection::SectionMouseMove(Qt::KeyboardModifiers shift, int x, int y) {
    cursorX = static_cast<float>(PixelToX(x));
    cursorZ = static_cast<float>(PixelToDepth(y));
    const double offset = leftAxis()->displayOffset, factor = leftAxis()->displayFactor;
    mouseText = FloatToTextDigits(0, true, cursorX) + " " + FloatToTextDigits(0, true, (cursorZ + offset) * factor);
    FindMouseZone(x, y);
    if (!built || busy) return;
    busy = true;

    BoundaryDrawing* tool = boundaryDrawing();
    if (mouseZone == 0 && tool && tool->drawing()) tool->sectionMove(this, cursorX, cursorZ);

    if (editMode == 0) {
        if (HitCell(hoverStation, hoverLayer, cursorZ, cursorX)) {
            mouseText += MessageText(19) + std::to_string(hoverStation + 1) + MessageText(20) +
                         std::to_string(hoverLayer + 1);
            hoverBoundary = HitBoundary(hoverStation, hoverLayer, cursorZ);
        } else {
            if (mouseZone != 0) hoverStation = hoverLayer = -1;
            hoverBoundary = -1;
        }
        UpdateBoundaryCursor(hoverBoundary);
        if (hoverStation != markedStation || hoverLayer != markedLayer) {
            RedrawCell(markedStation, markedLayer);
            HighlightCell(hoverStation, hoverLayer);
            markedStation = hoverStation;
            markedLayer = hoverLayer;
            RequestRepaint();
        }
    }

    const auto& line = profile.lineStations;
    if (selectedStation >= 0 && static_cast<size_t>(selectedStation) < line.size() && dragBoundary >= 1) {
        const StationData& st = line[static_cast<size_t>(selectedStation)];
        const size_t b = static_cast<size_t>(dragBoundary);
        if (editMode == 2 && hoverLayer != -1 && b - 1 < st.thickness.size() && b - 1 < st.depth.size()) {
            // The layer above the boundary gets the thickness that puts its bottom under the
            // mouse; the layers below keep theirs and move with it.
            arofdoubleM values = st.thickness;
            values[b - 1] = cursorZ - st.depth[b - 1];
            DoChangeLayerParameter(selectedStation, parameter, values, dragBoundary - 1, EditMode::WChangeThickness);
        } else if (editMode == 3 && b < st.depth.size()) {
            arofdoubleM values = st.depth;
            values[b] = cursorZ;
            DoChangeLayerParameter(selectedStation, parameter, values, dragBoundary, EditMode::WChangeDepth);
        }
    }

    if (onStatusMouseMove) onStatusMouseMove(shift, x, y);
    busy = false;
}

bool TModelSection::SectionMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (!built || shift.testFlag(Qt::ShiftModifier)) return false;
    (void)x;

    // Boundary drawing: the press adds a node (the right button ends the boundary), nothing else.
    BoundaryDrawing* tool = boundaryDrawing();
    if (tool && tool->drawing() && mouseZone == 0) {
        tool->sectionPress(this, cursorX, cursorZ, button == Qt::RightButton);
        return true;
    }

    if (mouseZone == 0 && hoverStation >= 0) {
        if (displayMode >= 2) return false;
        if (hoverStation != selectedStation) {
            selectedStation = hoverStation;
            DoChangeStation(hoverStation);
        }
        if (hoverBoundary != -1) {
            dragBoundary = hoverBoundary;
            editMode = button == Qt::LeftButton ? 3 : 2;
            // Every edit from this press to the release is one undo step.
            editRoute().beginDrag();
            return true;
        }
        return false;
    }

    // The strip left of the plot: the right button in its lower third deepens the section, in
    // its upper third makes it shallower. The bottom never reaches the top.
    if (mouseZone == 1 && button == Qt::RightButton) {
        const QRect plot = plotRect();
        const double h = plot.height();
        float bottom = zBottom;
        if (y > plot.top() + 2.0 * h / 3.0) bottom = zBottom * 1.1f;
        else if (y < plot.top() + h / 3.0) bottom = zBottom / 1.1f;
        if (bottom != zBottom && bottom > zTop) {
            zBottom = bottom;
            sectionHeight = zBottom - zTop;
            imageSeries->clear();
            imageSeries->addXY(xMin, zTop);
            imageSeries->addXY(xMax, zBottom);
            RequestRepaint();
            LayoutForDrawing();
            DrawSection();
        }
        return true;
    }
    return false;
}

void TModelSection::SectionMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y) {
    // The final position of a drag is applied once more, then the drag is one undo step.
    SectionMouseMove(shift, x, y);
    if (editMode != 0) editRoute().endDrag();
    editMode = 0;
}

void TModelSection::DoChangeStation(int station) {
    if (onChangeStation) onChangeStation(station);
    editRoute().gotoStation(station, false);
}

void TModelSection::DoChangeLayerParameter(int station, int field, arofdoubleM& values, int layer, EditMode mode) {
    if (onChangeLayerParameter) onChangeLayerParameter(station, field, mode, layer, values);
    editRoute().applyLayerEdit(station, field, mode, layer, values);
}

bool TModelSection::SectionDblClick(const QPoint& pos, const QPoint& globalPos) {
    FindMouseZone(pos.x(), pos.y());
    if (mouseZone != 0) {
        cancelMouse = true;
        ShowPopupMenu(globalPos);
        return true;
    }
    if (displayMode >= 2) RenderImage();
    if (editMode != 0 || !built || (parameter != 0 && parameter != 1)) return false;
    int station = -1, layer = -1;
    if (!HitCell(station, layer, PixelToDepth(pos.y()), PixelToX(pos.x()))) return false;
    const StationData& st = profile.lineStations[static_cast<size_t>(station)];
    const size_t p = static_cast<size_t>(parameter);
    if (static_cast<size_t>(layer) >= st.params[p].size()) return false;
    hoverStation = station;
    hoverLayer = layer;
    cancelMouse = true;
    QString answer = qs(FloatToTextDigits(1, true, st.params[p][static_cast<size_t>(layer)]));
    if (!modal().inputQuery(this, qs(MessageText(17)), qs(MessageText(18)), answer)) return true;
    const double v = TextToFloatChecked(answer.trimmed().toStdString(), true, paramMinAllowed[p], paramMaxAllowed[p]);
    if (v == NoValueMarker) return true;
    arofdoubleM values = st.params[p];
    values[static_cast<size_t>(layer)] = v;
    DoChangeLayerParameter(station, parameter, values, layer, EditMode::WChangeParam);
    PaintColumn(station);
    RequestRepaint();
    return true;
}

// ---- events ----

void TModelSection::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The hover state follows the press position even when no move came before it.
    if (editMode == 0) SectionMouseMove(event->modifiers(), pos.x(), pos.y());
    if (SectionMouseDown(event->button(), event->modifiers(), pos.x(), pos.y())) {
        event->accept();
        return;
    }
    Chart::mousePressEvent(event);
}

void TModelSection::mouseMoveEvent(QMouseEvent* event) {
    Chart::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    SectionMouseMove(event->modifiers(), pos.x(), pos.y());
    // The profile window puts the new status text into the status bar.
    if (PaneView::onAfterMouseMove) PaneView::onAfterMouseMove();
}

void TModelSection::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    SectionMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
    Chart::mouseReleaseEvent(event);
}

void TModelSection::mouseDoubleClickEvent(QMouseEvent* event) {
    if (SectionDblClick(event->position().toPoint(), event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    Chart::mouseDoubleClickEvent(event);
}

}  // namespace quor
