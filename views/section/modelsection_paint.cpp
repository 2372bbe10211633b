// Painting of the model section: the picture's pixel mapping, cells, labels, the colour bar and
// the contour and smooth images. Plain first forms: layered cells as rectangles, the colour bar
// as bands.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/chart/chartaxis.h"
#include "app/chart/chartseries.h"
#include "app/chart/fontrecordqt.h"
#include "app/chart/lookmap.h"
#include "views/section/modelsection.h"

namespace quor {

namespace {

QColor cellColor(int32_t c) { return ChartColorToQColor(c, Qt::black); }

}  // namespace

int TModelSection::XToPixel(double x) const {
    const QRectF r = imageRect();
    return static_cast<int>(std::lround(imageSeries->horizAxis()->valueToPixel(x) - r.left()));
}

int TModelSection::DepthToPixel(double z) const {
    const QRectF r = imageRect();
    return static_cast<int>(std::lround(imageSeries->vertAxis()->valueToPixel(z) - r.top()));
}

double TModelSection::PixelToX(int px) const { return imageSeries->horizAxis()->pixelToValue(px); }

double TModelSection::PixelToDepth(int py) const { return imageSeries->vertAxis()->pixelToValue(py); }

void TModelSection::PaintCell(int station, int layer, bool highlight) {
    if (displayMode >= 2 || station < 0 || layer < 0 || sectionImage().isNull()) return;
    const auto& stations = profile.lineStations;
    if (static_cast<size_t>(station) >= stations.size() || static_cast<size_t>(station) >= columnRanges.size()) return;
    const StationData& st = stations[static_cast<size_t>(station)];
    if (!st.hasParamKind[static_cast<size_t>(parameter)]) return;
    const arofdoubleM& values = st.params[static_cast<size_t>(parameter)];
    if (static_cast<size_t>(layer) >= st.depth.size() || static_cast<size_t>(layer) >= values.size()) return;
    const complex col = columnRanges[static_cast<size_t>(station)];
    if (col.im < col.re) return;
    const int x1 = XToPixel(col.re), x2 = XToPixel(col.im);
    const int y1 = DepthToPixel(st.depth[static_cast<size_t>(layer)]);
    const int y2 = static_cast<size_t>(layer) + 1 < st.depth.size() ? DepthToPixel(st.depth[static_cast<size_t>(layer) + 1])
                                                                    : sectionImage().height();
    QPainter p(&sectionImage());
    if (highlight) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
        return;
    }
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), cellColor(ValueToColor(values[static_cast<size_t>(layer)])));
    if (drawBorder) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(x1, y1, x2 - 1, y1);
    }
}

void TModelSection::RedrawCell(int station, int layer) { PaintCell(station, layer, false); }

void TModelSection::HighlightCell(int station, int layer) { PaintCell(station, layer, true); }

void TModelSection::PaintColumn(int s) {
    if (!built || parameter < 0) return;
    if (displayMode >= 2) {
        RenderImage();
        return;
    }
    if (s < 0 || static_cast<size_t>(s) >= profile.lineStations.size()) return;
    const StationData& st = profile.lineStations[static_cast<size_t>(s)];
    for (size_t b = 0; b < st.params[static_cast<size_t>(parameter)].size(); ++b) PaintCell(s, static_cast<int>(b), false);
}

void TModelSection::RepaintSection() {
    if (displayMode >= 2) {
        RenderImage();
        return;
    }
    for (size_t s = 0; s < profile.lineStations.size(); ++s) PaintColumn(static_cast<int>(s));
}

void TModelSection::RefreshEditedLayer(int s, int kind, int layer) {
    if (!built || parameter < 0 || layer < 0) return;
    (void)kind;
    PaintColumn(s);
    RequestRepaint();
}

void TModelSection::ClearImage() {
    if (built && !sectionImage().isNull()) sectionImage().fill(Qt::white);
}

void TModelSection::ResizeImage() {
    if (!built) return;
    const QRectF r = imageRect();
    const QSize size(static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
    if (size.isEmpty() || size == sectionImage().size()) return;
    sectionImage() = QImage(size, QImage::Format_RGB32);
    if (displayMode >= 2) ResizeGL();
    ClearImage();
    RepaintSection();
    HighlightStation(currentStation, ColorRed);
}

void TModelSection::DrawSection() {
    if (!built) return;
    const QRectF r = imageRect();
    const QSize size(static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
    if (!size.isEmpty() && size != sectionImage().size()) sectionImage() = QImage(size, QImage::Format_RGB32);
    ClearImage();
    RepaintSection();
    HighlightStation(currentStation, ColorRed);
    boreholesDirty = true;
    RequestRepaint();
}

void TModelSection::DrawCellLabel(int x1, int y1, double value, int y2, int x2) {
    (void)x1, (void)y1, (void)value, (void)y2, (void)x2;
}

void TModelSection::SectionAfterDraw(QPainter& painter) {
    if (!colorBarVisible) return;
    const QRect r = plotRect();
    DrawColorBar(r.right() + 5, r.top(), painter, QString(), axisFont, axisFont, r.height(), 15);
}

void TModelSection::DrawColorBar(int left, int top, QPainter& canvas, const QString& caption, const FontRecord& font,
                                 const FontRecord& labelFont, int height, int width) {
    (void)caption, (void)font, (void)labelFont;
    const int n = static_cast<int>(levelColors.size());
    if (n == 0 || height <= 0) return;
    const double step = static_cast<double>(height) / n;
    canvas.save();
    for (int i = 0; i < n; ++i) {
        const double u = top + step * i;
        canvas.fillRect(QRectF(left, u, width, step), cellColor(levelColors[static_cast<size_t>(n - 1 - i)]));
    }
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRect(left, top, width, height));
    canvas.restore();
}

void TModelSection::CreateGL() { smoothImage.ResizeGL(sectionImage().size()); }

void TModelSection::ReleaseGL() {}

void TModelSection::BuildPaletteTexture() {
    smoothImage.BuildPaletteTexture(palette);
    textureColors = smoothImage.textureColors;
    textureReady = true;
}

void TModelSection::FreeTextureBytes() { textureReady = false; }

void TModelSection::ResetGL() {
    CreateGL();
    BuildPaletteTexture();
    RenderImage();
}

void TModelSection::ResizeGL() {
    FreeTextureBytes();
    CreateGL();
    RenderImage();
}

void TModelSection::RenderImage() {
    if (!textureReady) BuildPaletteTexture();
    if (built && !sectionImage().isNull()) sectionImage().fill(Qt::white);
}

void TModelSection::RenderContour() {}

void TModelSection::RenderSmooth() {}

void TModelSection::DrawSmoothCellLabel(int station, int layer) { (void)station, (void)layer; }

double TModelSection::TextureCoordinate(double v) const {
    if (logScale) return std::log(valueMax / v) / std::log(valueMax / valueMin);
    return (valueMax - v) / (valueMax - valueMin);
}

}  // namespace quor
