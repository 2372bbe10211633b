// Boreholes and log curves on the model section. A log curve is a line series scaled across its
// column; a column (kinds 1 to 3) is a picture painted row by row for the pixel rectangle of its
// two-point series and shown by a picture tool, white taken as transparent. Pictures follow the
// section's layout: DrawSection redraws them, a column drawn on another rectangle than its
// picture was painted for (resize, zoom, a printed or saved picture of the chart) is painted
// anew before it is drawn, and a paint that finds the section on a new rectangle asks for a
// redraw after the paint.
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "core/geology/boreholelist.h"
#include "core/geology/boreholesection.h"
#include "core/geology/crtfile.h"
#include "core/settings/settings.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/fillpatterns.h"
#include "ui/viewkit/viewlinks.h"
#include "views/section/imagetoolmap.h"
#include "views/section/modelsection.h"

namespace quor {

namespace {

// A TColor (red in the low byte) as a QColor.
QColor colorOf(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

bool isColumn(const carotagedata& b) { return b.kind >= 1 && b.kind <= 3; }

// The chart pixel a column picture's point is drawn at, with the tool's rotation undone.
QPointF unrotated(const ImageTool& tool, QPointF pos) {
    if (tool.rotation == 0) return pos;
    const QRectF r = tool.plotRect().normalized();
    const QPointF pivot(r.center().x(), r.top());
    QTransform t;
    t.translate(pivot.x(), pivot.y());
    t.rotate(tool.rotation);
    t.translate(-pivot.x(), -pivot.y());
    return t.inverted().map(pos);
}

}  // namespace

bool TModelSection::IsFirstModelSection() const {
    return viewLinks().modelSection(0) == static_cast<const ModelSectionView*>(this);
}

void TModelSection::AttachBoreholes(arcar& list) {
    if (!IsFirstModelSection()) return;
    const std::vector<StationData>& line = profile.lineStations.items();
    for (carotagedata& b : list)
        if (b.lineIndex == -1 || b.lineIndex == profile.currentLine) AttachBorehole(b, columnRanges, line, topographyPoints);
}

void TModelSection::CreateBoreholeSeries(arcar& list) {
    if (!IsFirstModelSection()) return;
    // Items of records that are gone.
    while (boreholeItems.size() > list.size()) {
        BoreholeItems& items = boreholeItems.back();
        if (items.tool) removeTool(items.tool);
        if (items.series) removeSeries(items.series);
        boreholeItems.pop_back();
    }
    boreholeItems.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        carotagedata& b = list[i];
        BoreholeItems& items = boreholeItems[i];
        if (!items.series) {
            items.series = addSeries(ChartSeriesType::Line);
            items.series->showInLegend = false;
            items.series->noEditor = true;
            items.series->ignoreMouse = true;
            // The section keeps its extents whatever the boreholes reach.
            items.series->excludeFromXAuto = true;
            items.series->excludeFromYAuto = true;
            items.series->setTitle(QStringLiteral("Borehole"));
        }
        SeriesLook& look = items.series->seriesLook();
        look.marks.visible = false;
        look.pointer.visible = isColumn(b);
        look.linePen.visible = b.kind == 0;
        if (b.kind == 0) items.series->setColor(colorOf(b.color));
        items.series->setActive(b.kind == 0);
        if (isColumn(b)) {
            if (!items.tool) {
                items.tool = new ImageTool;
                items.tool->active = false;
                items.tool->unscaled = true;
                addTool(items.tool);
                items.tool->onMouseMove = [this](ImageTool* tool, QMouseEvent* event) { BoreholeToolMouseMove(tool, event); };
                items.tool->onBeforeDraw = [this](ImageTool* tool, QPainter&) { BoreholeToolBeforeDraw(tool); };
                items.tool->onAfterDraw = [this](ImageTool*, QPainter&) { ImageDrawn(); };
            }
            items.tool->series = items.series;
            items.tool->tag = static_cast<int>(i);
        } else if (items.tool) {
            removeTool(items.tool);
            items.tool = nullptr;
        }
        b.series = items.series;
        b.imageTool = items.tool;
    }
}

void TModelSection::DrawBoreholes(arcar& list, double xMax, double xMin) {
    if (!IsFirstModelSection()) return;
    if (boreholeItems.size() != list.size() || (!list.empty() && !boreholeItems.front().series)) CreateBoreholeSeries(list);
    // Records brought by a project have no normed curve of their own yet.
    CompleteNormCurves(list);
    const int line = profile.currentLine;
    for (size_t i = 0; i < list.size(); ++i) {
        carotagedata& b = list[i];
        BoreholeItems& items = boreholeItems[i];
        items.series->setActive(false);
        if (items.tool) items.tool->active = false;
        if (!BoreholeOnSection(b, line, xMin, xMax) || b.kind < 0 || b.kind > 3) continue;
        SetBoreholeColumnEdges(b, xMin, xMax);
        const double top = BoreholeTopDepth(b, displayMode);
        items.top = top;
        if (b.kind == 0) {
            const std::array<double, 2> range = BoreholeDrawRange(list, i, line, xMin, xMax);
            // Always refilled: the column, the range and the top change with the line and the
            // section even when the curve keeps its length.
            items.series->clear();
            const arofcomplexM points = LogCurvePoints(b, range[0], range[1], top);
            for (size_t k = 0; k < points.size(); ++k)
                items.series->addXY(points[k].re, points[k].im, ChartColorDefault,
                                    k == 0 ? QString::fromStdString(b.title) : QString());
            items.series->setActive(true);
            continue;
        }
        // The column spans its known depths; an unknown one (a missing value of the file) is
        // no place to draw to.
        double first = 0.0, last = 0.0;
        if (!items.tool || !BoreholeKnownSpan(b, first, last)) continue;
        items.series->clear();
        items.series->addXY(b.columnLeft, first + top);
        items.series->addXY(b.columnRight, last + top);
        items.tool->rotation = b.angle != 0.0 && b.angle != NoValueMarker && std::isfinite(b.angle) ? b.angle : 0.0;
        items.tool->active = true;
        items.hintedLayer = -1;
        PaintBoreholeColumn(b, items);
    }
    boreholeRect_ = imageTool ? imageTool->plotRect() : QRectF();
    boreholesDirty = false;
    RequestRepaint();
}

void TModelSection::PaintBoreholeColumn(const carotagedata& b, BoreholeItems& items) {
    ImageTool& tool = *items.tool;
    // The part of the column over the plot area, in screen orientation.
    const ImagePictureWindow window = tool.pictureWindow();
    const QSize size = window.size;
    if (size.isEmpty()) {
        tool.picture = QImage();
        return;
    }
    const QRectF shown = tool.plotRect().normalized();
    items.paintedRect = tool.plotRect();
    items.paintedOffset = window.offset;
    const ChartAxis* depthAxis = items.series->vertAxis();
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        const int w = size.width();
        // The whole column's frame and title, placed as on the whole column's picture.
        const double dx = -window.offset.x(), dy = -window.offset.y();
        const double fullW = std::round(shown.width()), fullH = std::round(shown.height());
        int lastPattern = 0;
        for (int row = 0; row < size.height(); ++row) {
            // Depths below the borehole's top, as the curve counts them.
            const double z = depthAxis->pixelToValue(shown.top() + window.offset.y() + row + 0.5) - items.top;
            const BoreholeRowFill f = BoreholeColumnRow(b, z);
            if (!f.inside) continue;
            const QRectF line(0, row, w, 1);
            if (b.kind == 1) {
                p.fillRect(line, Qt::black);
                continue;
            }
            const int32_t color = b.kind == 2 ? f.color : ValueToColor(f.value);
            FillPatternRect(p, line, f.pattern, colorOf(color));
            if (f.pattern != lastPattern) p.fillRect(line, Qt::black);  // a layer boundary
            lastPattern = f.pattern;
        }
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        if (window.whole) p.drawRect(0, 0, w - 1, size.height() - 1);
        else p.drawRect(QRectF(dx, dy, fullW - 1, fullH - 1));
        QFont font(QStringLiteral("Small Fonts"));
        font.setPointSize(7);
        p.setFont(font);
        p.setPen(QColor(0, 0, 255));
        p.setBackground(QColor(255, 255, 0));
        p.setBackgroundMode(Qt::OpaqueMode);
        p.drawText(QPointF(dx + 1, dy + 1 + p.fontMetrics().ascent()), QString::fromStdString(b.title));
    }
    // White is the picture's transparent colour: the section shows through.
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* px = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (px[x] == white) px[x] = 0;
    }
    tool.picture = std::move(picture);
}

void TModelSection::BoreholeToolBeforeDraw(ImageTool* tool) {
    if (!tool || !tool->active) return;
    const int index = tool->tag.toInt();
    if (index < 0 || static_cast<size_t>(index) >= boreholeItems.size() || static_cast<size_t>(index) >= boreholes.size())
        return;
    BoreholeItems& items = boreholeItems[static_cast<size_t>(index)];
    if (items.tool != tool || !items.series || !isColumn(boreholes[static_cast<size_t>(index)])) return;
    const ImagePictureWindow window = tool->pictureWindow();
    if (tool->picture.size() == window.size && tool->plotRect() == items.paintedRect && window.offset == items.paintedOffset)
        return;
    PaintBoreholeColumn(boreholes[static_cast<size_t>(index)], items);
}

void TModelSection::BoreholeToolMouseMove(ImageTool* tool, QMouseEvent* event) {
    if (!tool || !tool->active) return;
    const int index = tool->tag.toInt();
    if (index < 0 || static_cast<size_t>(index) >= boreholeItems.size() || static_cast<size_t>(index) >= boreholes.size())
        return;
    BoreholeItems& items = boreholeItems[static_cast<size_t>(index)];
    const carotagedata& b = boreholes[static_cast<size_t>(index)];
    if (items.tool != tool || b.kind != 2 || !items.series) return;
    // The hint of a column goes when the mouse leaves its layers, so that it is not shown
    // over the rest of the chart.
    const auto takeHintOff = [&] {
        items.hintedLayer = -1;
        if (boreholeHintTool != tool) return;
        boreholeHintTool = nullptr;
        if (toolTip() == boreholeHint) setToolTip(QString());
        QToolTip::hideText();
    };
    const QPointF pos = unrotated(*tool, event->position());
    if (!tool->plotRect().normalized().contains(pos)) {
        takeHintOff();
        return;
    }
    const double z = items.series->vertAxis()->pixelToValue(pos.y()) - items.top;
    const int i = BoreholeIntervalAt(b, z);
    if (i == items.hintedLayer) return;
    const std::string text = BoreholeLayerHint(b, i);
    if (text.empty()) {
        takeHintOff();
        return;
    }
    items.hintedLayer = i;
    QToolTip::hideText();
    boreholeHint = QString::fromStdString(text);
    boreholeHintTool = tool;
    setToolTip(boreholeHint);
    QToolTip::showText(event->globalPosition().toPoint(), boreholeHint, this);
}

bool TModelSection::LoadBoreholeList(const std::string& fileName, arcar& list) {
    if (!IsFirstModelSection()) return false;
    arcar read;
    if (!ReadBoreholeList(fileName, read)) return false;
    FreeBoreholeItems();
    list = std::move(read);
    AttachBoreholes(list);
    PrepareBoreholeListRecords(list);
    CreateBoreholeSeries(list);
    return true;
}

void TModelSection::BoreholesChanged() {
    if (!IsFirstModelSection()) return;
    CreateBoreholeSeries(boreholes);
    if (!built) return;
    AttachBoreholes(boreholes);
    DrawBoreholes(boreholes, xMax, xMin);
}

void TModelSection::LoadProjectBoreholes() {
    if (!IsFirstModelSection()) return;
    const std::string& file = profile.fileName;
    const bool exists = !boreholeFilePath.empty() && QFileInfo(QString::fromStdString(boreholeFilePath)).isFile();
    if (boreholeProjectFile == file && exists) {
        if (boreholes.empty()) {
            const CrtReadResult r = ReadCrtFile(boreholeFilePath, boreholes, {ProgramIsMtVariant(), false});
            if (r == CrtReadResult::Read) {
                FreeBoreholeItems();
                CreateBoreholeSeries(boreholes);
            } else if (r == CrtReadResult::NotCrt) {
                LoadBoreholeList(boreholeFilePath, boreholes);
            }
        }
        if (boreholes.empty()) {
            boreholeFilePath.clear();
        } else {
            AttachBoreholes(boreholes);
            DrawBoreholes(boreholes, xMax, xMin);
        }
    } else {
        boreholeFilePath.clear();
    }
    boreholeProjectFile = file;
}

void TModelSection::RedrawBoreholes() {
    if (!built || !IsFirstModelSection() || (boreholes.empty() && boreholeItems.empty())) return;
    AttachBoreholes(boreholes);
    DrawBoreholes(boreholes, xMax, xMin);
}

void TModelSection::FreeBoreholeItems() {
    ForgetBoreholeItems();
    while (!boreholeItems.empty()) {
        BoreholeItems& items = boreholeItems.back();
        if (items.tool) removeTool(items.tool);
        if (items.series) removeSeries(items.series);
        boreholeItems.pop_back();
    }
}

void TModelSection::ForgetBoreholeItems() {
    for (carotagedata& b : boreholes)
        for (const BoreholeItems& items : boreholeItems) {
            if (b.series && b.series == items.series) b.series = nullptr;
            if (b.imageTool && b.imageTool == items.tool) b.imageTool = nullptr;
        }
}

void TModelSection::ImageDrawn() {
    boreholesDirty = true;
    // A picture drawn on a new rectangle (the chart was resized or zoomed): the borehole
    // pictures are painted again for it once this paint is over.
    if (boreholeRedrawQueued_ || !built || !imageTool || (boreholes.empty() && boreholeItems.empty())) return;
    if (imageTool->plotRect() == boreholeRect_ || !IsFirstModelSection()) return;
    boreholeRedrawQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        boreholeRedrawQueued_ = false;
        RedrawBoreholes();
    });
}

}  // namespace quor
