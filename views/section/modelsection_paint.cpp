// Painting of the model section: the picture's pixel mapping, cells, labels, the colour bar and
// the contour and smooth images, all through the section painter on the image tool's picture.
// The picture keeps exactly the pixel size of the image rectangle; it is repainted as a whole
// when that size changes or the section is drawn, and cell by cell while the model is edited.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "views/section/imagetoolmap.h"
#include "views/section/modelsection.h"
#include "views/section/modelsectionpaint.h"
#include "ui/viewkit/stationglobals.h"

namespace quor {

namespace {

ModelSectionPixelMap pixelMapOf(const TModelSection& view) {
    return view.imageTool ? ModelSectionPixelMap::FromImageTool(*view.imageTool) : ModelSectionPixelMap();
}

}  // namespace

int TModelSection::XToPixel(double x) const { return pixelMapOf(*this).XToPixel(x); }

int TModelSection::DepthToPixel(double z) const { return pixelMapOf(*this).DepthToPixel(z); }

double TModelSection::PixelToX(int px) const { return pixelMapOf(*this).PixelToX(px); }

double TModelSection::PixelToDepth(int py) const { return pixelMapOf(*this).PixelToDepth(py); }

void TModelSection::PaintCell(int station, int layer, bool highlight) {
    if (!imageTool || sectionImage().isNull()) return;
    const ModelSectionPixelMap map = pixelMapOf(*this);
    ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
    painter.PaintCell(station, layer, highlight);
}

void TModelSection::RedrawCell(int station, int layer) { PaintCell(station, layer, false); }

void TModelSection::HighlightCell(int station, int layer) { PaintCell(station, layer, true); }

void TModelSection::PaintColumn(int s) {
    if (!built || parameter < 0 || !imageTool) return;
    if (displayMode >= 2) {
        RenderImage();
    } else {
        const ModelSectionPixelMap map = pixelMapOf(*this);
        ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
        painter.PaintColumn(s);
    }
    // The chart shows its picture as it was at the last replot: the new column is shown by the
    // next one (queued, so that a run over many stations replots once per pass of the loop).
    RequestRepaint();
}

void TModelSection::RepaintSection() {
    if (!imageTool) return;
    if (displayMode >= 2) {
        RenderImage();
        return;
    }
    // Every column in one pass over the picture (no event processing here: the caller asks for
    // a repaint of the chart).
    const ModelSectionPixelMap map = pixelMapOf(*this);
    ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
    painter.RepaintSection();
}

void TModelSection::RefreshEditedLayer(int s, int kind, int layer) {
    if (!built || parameter < 0 || layer < 0 || !imageTool) return;
    {
        const ModelSectionPixelMap map = pixelMapOf(*this);
        ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
        painter.RefreshEditedLayer(s, kind, layer);
    }
    RequestRepaint();
}

void TModelSection::ClearImage() {
    if (built && imageTool && !sectionImage().isNull()) sectionImage().fill(Qt::white);
}

int TModelSection::pictureTurns() const {
    const QRectF r = imageTool ? imageTool->plotRect() : QRectF();
    return (r.width() < 0 ? 1 : 0) | (r.height() < 0 ? 2 : 0);
}

void TModelSection::ResizeImage() {
    if (leftAxis()->axisLook().titleAngle != 0) leftAxis()->axisLook().titleAngle = 0;
    if (!imageTool) return;
    if (!built) return;
    // The picture covers the part of the section over the plot area, in screen orientation; a
    // new size or a new place of that part in the whole section (the axes zoomed or panned)
    // needs a new painting.
    const ImagePictureWindow window = imageTool->pictureWindow();
    const QSize size = window.size;
    const int turns = pictureTurns();
    if (size == sectionImage().size() && window.offset == pictureOffset_ && turns == pictureTurns_) {
        // Levels or a palette changed since the contour or smooth picture was rendered (the
        // palette dialog edits the palette in place): the picture and the bar take them before
        // they are shown.
        if (displayMode >= 2 && !sectionImage().isNull() && (!textureReady || PaletteChangedSinceTexture())) {
            FreeTextureBytes();
            ClearImage();
            RepaintSection();
        }
        return;
    }
    pictureOffset_ = window.offset;
    pictureTurns_ = turns;
    // A new size: a new picture; either way repainted as a whole (the contour and smooth modes
    // render once, with a fresh texture).
    if (size != sectionImage().size()) sectionImage() = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    if (displayMode >= 2) FreeTextureBytes();
    ClearImage();
    RepaintSection();
    HighlightStation(currentStation, ColorRed);
    RequestRepaint();
}

void TModelSection::DrawSection() {
    if (!built || !imageTool) return;
    // The axes take the section's extents first, so that the picture maps onto them.
    prepare();
    const ImagePictureWindow window = imageTool->pictureWindow();
    const QSize size = window.size;
    pictureOffset_ = window.offset;
    pictureTurns_ = pictureTurns();
    if (size != sectionImage().size()) sectionImage() = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    ClearImage();
    RepaintSection();
    HighlightStation(currentStation, ColorRed);
    boreholesDirty = true;
    RedrawBoreholes();
    RequestRepaint();
}

const QImage* TModelSection::sectionPicture() const {
    if (!imageTool) return nullptr;
    // The picture shown is the whole section as it stands (xMin on the left, zTop at the top)
    // unless the axes are zoomed in or run backwards: then the whole section is painted apart,
    // at the plot area's size.
    const ImagePictureWindow window = imageTool->pictureWindow();
    const ModelSectionPixelMap shown = pixelMapOf(*this);
    const bool upright = shown.XToImage(xMax) >= shown.XToImage(xMin) && shown.DepthToImage(zBottom) >= shown.DepthToImage(zTop);
    if (!built || plotRect().isEmpty() || (window.whole && upright)) return &imageTool->picture;
    const QSize size = window.whole ? window.size : plotRect().size();
    wholePicture_ = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    if (wholePicture_.isNull()) return &wholePicture_;
    wholePicture_.fill(Qt::white);
    const ModelSectionPixelMap map =
        ModelSectionPixelMap::Linear(xMin, xMax, zTop, zBottom, size.width(), size.height());
    ModelSectionPainter painter(*this, map, wholePicture_, const_cast<TGradPalette*>(&palette), &topographyPoints);
    painter.RepaintSection();
    painter.finish();
    return &wholePicture_;
}

void TModelSection::DrawCellLabel(int x1, int y1, double value, int y2, int x2) {
    if (!imageTool || sectionImage().isNull()) return;
    const ModelSectionPixelMap map = pixelMapOf(*this);
    ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
    painter.DrawCellLabel(x1, y1, value, y2, x2);
}

void TModelSection::SectionAfterDraw(QPainter& painter) {
    // A section without columns has no scale to show.
    if (!colorBarVisible || !built) return;
    const QRect r = plotRect();
    DrawColorBar(r.left() + r.width() + 5, r.top(), painter, QString(), axisFont, axisFont, r.height(), 15);
}

void TModelSection::DrawColorBar(int left, int top, QPainter& canvas, const QString& caption, const FontRecord& font,
                                 const FontRecord& labelFont, int height, int width) {
    // The caption is always the shown parameter's; the other font is not used.
    (void)caption, (void)font;
    const QString title = parameter >= 0 && parameter <= 1
                              ? QString::fromStdString(paramCaptionsHtml[static_cast<size_t>(parameter)])
                              : QString();
    ModelSectionPainter::DrawColorBar(*this, &palette, canvas, left, top, title, labelFont, height, width);
}

// The contour and smooth modes are rendered in software into the picture itself: there is no
// rendering context to create or release.
void TModelSection::CreateGL() {}

void TModelSection::ReleaseGL() {}

void TModelSection::BuildPaletteTexture() {
    ModelSectionPainter::BuildPaletteTexture(palette, textureColors);
    smoothImage.textureColors = textureColors;
    textureKeyColors_ = palette.colors;
    textureStops_ = palette.stops;
    textureReady = true;
}

void TModelSection::FreeTextureBytes() {
    textureColors.clear();
    smoothImage.textureColors.clear();
    textureReady = false;
}

bool TModelSection::PaletteChangedSinceTexture() const {
    return palette.colors != textureKeyColors_ || palette.stops != textureStops_;
}

void TModelSection::PaletteChanged() {
    FreeTextureBytes();
    UpdateLevels();
    if (built && imageTool && !sectionImage().isNull()) {
        ClearImage();
        RepaintSection();
        HighlightStation(currentStation, ColorRed);
    }
    RequestRepaint();
}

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
    if (!imageTool || sectionImage().isNull()) return;
    if (!textureReady || textureColors.empty() || PaletteChangedSinceTexture()) BuildPaletteTexture();
    const ModelSectionPixelMap map = pixelMapOf(*this);
    ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
    painter.RenderImage();
}

void TModelSection::RenderContour() {
    if (!imageTool || sectionImage().isNull()) return;
    if (!textureReady || textureColors.empty() || PaletteChangedSinceTexture()) BuildPaletteTexture();
    const ModelSectionPixelMap map = pixelMapOf(*this);
    ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
    painter.RenderContour();
}

void TModelSection::RenderSmooth() {
    if (!imageTool || sectionImage().isNull()) return;
    if (!textureReady || textureColors.empty() || PaletteChangedSinceTexture()) BuildPaletteTexture();
    const ModelSectionPixelMap map = pixelMapOf(*this);
    ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
    painter.RenderSmooth();
}

void TModelSection::DrawSmoothCellLabel(int station, int layer) {
    if (!imageTool || sectionImage().isNull()) return;
    const ModelSectionPixelMap map = pixelMapOf(*this);
    ModelSectionPainter painter(*this, map, sectionImage(), &palette, &topographyPoints);
    painter.DrawSmoothCellLabel(station, layer);
}

double TModelSection::TextureCoordinate(double v) const { return ModelSectionPainter::TextureCoordinate(*this, v); }

}  // namespace quor
