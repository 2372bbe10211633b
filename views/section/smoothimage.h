// The smooth section image, rendered in software: every triangle of a section is drawn with a
// palette texture, the value mapped to a texture coordinate at each corner and interpolated
// linearly over the triangle in screen space, nearest texel. Coverage is sampled at pixel
// centres with a top-left fill rule on a fixed-point grid, so triangles sharing an edge leave
// no gap and no pixel twice. The same machinery serves the model section (quadrilaterals split
// as a fan). No window and no graphics driver needed.
#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>

#include <functional>

#include "core/numerics/arrays.h"
#include "ui/palette/gradpalette.h"
#include "ui/section/sectiondata.h"

namespace quor {

class SmoothSectionImage {
public:
    static constexpr int kTexels = 251;

    // The rendered picture (image rows are the chart's pixel rows from the top of the image
    // rectangle, drawn unmirrored).
    QImage image;
    // The texture: 251 colours, entry 0 the top of the scale.
    arofintM textureColors;

    // Pixel position, relative to the image rectangle, of a point's raw coordinates.
    using PixelMap = std::function<QPointF(double rawX, double rawY)>;

    // Size of the picture (the image tool's rectangle); the texture is rebuilt at the next render.
    void ResizeGL(QSize size);
    QSize size() const { return size_; }
    // textureColors := GetColors(250) of palette, copied into palette.table (the colour bar
    // shows exactly these), then reversed.
    void BuildPaletteTexture(TGradPalette& palette);
    // (dataMax - v) / (dataMax - dataMin), or ln(dataMax / v) / ln(dataMax / dataMin) on the
    // logarithmic scale.
    static double TextureCoordinate(double v, double dataMin, double dataMax, bool logScale);
    // Texture colour at s: entry clamp(floor(s * 251), 0, 250); a non-finite s takes the bottom colour.
    int32_t texelColor(double s) const;

    // White background, the triangles of data (texture from data's palette, rebuilt here), then
    // white made transparent when transparency >= 1 (the image tool applies its own opacity).
    void RenderImage(PseudoSectionData& data, const PixelMap& map, int transparency);
    // The triangle pass alone, into the current image.
    void RenderTrianglesGL(const PseudoSectionData& data, const PixelMap& map);
    // New picture of the current size with a fresh texture, then RenderImage.
    void RebuildImage(PseudoSectionData& data, const PixelMap& map, int transparency);

    // One triangle into image: corners in pixels, texture coordinates per corner. Skipped when
    // the three rounded pixel rows are equal.
    void drawTriangle(const QPointF p[3], const double s[3]);
    // A quadrilateral as a fan from its first corner.
    void drawQuad(const QPointF p[4], const double s[4]);
    // Clears the picture to opaque white at the current size.
    void clear();
    // White pixels become transparent.
    void makeWhiteTransparent();

private:
    QSize size_;
};

}  // namespace quor
