#include "views/section/smoothimage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "views/section/pictureclip.h"

namespace quor {

namespace {

constexpr int kSub = 256;  // fixed-point steps per pixel

QRgb argbOf(int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Fixed-point coordinate; the range (about two million pixels either way) keeps every edge
// function product inside 64 bits.
int64_t toFixed(double v) {
    constexpr double kLimit = 536870912.0;  // 2^29
    const double f = std::nearbyint(v * kSub);
    return static_cast<int64_t>(std::clamp(f, -kLimit, kLimit));
}

struct Corner {
    QPointF p;
    double s;
};

// The part of a triangle inside box, its texture coordinate carried along linearly (it is linear
// over the screen inside a triangle).
std::vector<Corner> clipToBox(std::vector<Corner> polygon, const QRectF& box) {
    return ClipPolygonToBox(
        std::move(polygon), box, [](Corner& c) -> QPointF& { return c.p; },
        [](const Corner& a, const Corner& b, double t) { return Corner{a.p + t * (b.p - a.p), a.s + t * (b.s - a.s)}; });
}

}  // namespace

void SmoothSectionImage::ResizeGL(QSize size) {
    size_ = size;
    textureColors.clear();
}

void SmoothSectionImage::BuildPaletteTexture(TGradPalette& palette) {
    palette.GetColors(kTexels - 1, textureColors);
    palette.table = textureColors;
    std::reverse(textureColors.begin(), textureColors.end());
}

double SmoothSectionImage::TextureCoordinate(double v, double dataMin, double dataMax, bool logScale) {
    if (logScale) return std::log(dataMax / v) / std::log(dataMax / dataMin);
    return (dataMax - v) / (dataMax - dataMin);
}

int32_t SmoothSectionImage::texelColor(double s) const {
    if (textureColors.empty()) return 0xFFFFFF;
    const int last = static_cast<int>(textureColors.size()) - 1;
    if (!std::isfinite(s)) return textureColors[static_cast<size_t>(last)];
    const double e = std::floor(std::clamp(s, -1.0, 2.0) * kTexels);
    return textureColors[static_cast<size_t>(std::clamp(static_cast<int>(e), 0, last))];
}

void SmoothSectionImage::clear() {
    const QSize s(std::max(0, size_.width()), std::max(0, size_.height()));
    if (image.size() != s || image.format() != QImage::Format_ARGB32) image = QImage(s, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
}

void SmoothSectionImage::makeWhiteTransparent() {
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0x00FFFFFF;
    }
}

void SmoothSectionImage::drawTriangle(const QPointF p[3], const double s[3]) {
    if (image.isNull()) return;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k].x()) || !std::isfinite(p[k].y())) return;
    const double r0 = std::nearbyint(p[0].y()), r1 = std::nearbyint(p[1].y()), r2 = std::nearbyint(p[2].y());
    if (r0 == r1 && r1 == r2) return;
    // A corner far outside the picture (a zoomed-in axis): the visible part of the triangle, as a
    // fan of triangles that all lie near the picture.
    const QRectF box = PictureGuardBox(image.width(), image.height());
    if (!box.contains(p[0]) || !box.contains(p[1]) || !box.contains(p[2])) {
        const auto corner = [&](int k) { return Corner{p[k], std::isfinite(s[k]) ? s[k] : 1.0}; };
        const std::vector<Corner> part = clipToBox({corner(0), corner(1), corner(2)}, box);
        for (size_t k = 1; k + 1 < part.size(); ++k) {
            const QPointF q[3] = {part[0].p, part[k].p, part[k + 1].p};
            const double t[3] = {part[0].s, part[k].s, part[k + 1].s};
            if (box.contains(q[0]) && box.contains(q[1]) && box.contains(q[2])) drawTriangle(q, t);
        }
        return;
    }
    int64_t x[3], y[3];
    double t[3];
    for (int k = 0; k < 3; ++k) {
        x[k] = toFixed(p[k].x());
        y[k] = toFixed(p[k].y());
        // A corner without a coordinate on the scale takes the bottom of it.
        t[k] = std::isfinite(s[k]) ? s[k] : 1.0;
    }
    // Orientation with the inside on the positive side of every edge function.
    int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        std::swap(t[1], t[2]);
        area = -area;
    }
    // Edge k runs from corner k to k + 1; its function weighs the opposite corner k + 2.
    int64_t dx[3], dy[3];
    bool topLeft[3];
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        dx[k] = x[n] - x[k];
        dy[k] = y[n] - y[k];
        topLeft[k] = dy[k] < 0 || (dy[k] == 0 && dx[k] > 0);
    }
    const int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    // Pixel centres at (i + 0.5) * kSub inside the box.
    auto firstCentre = [](int64_t v) { return static_cast<int64_t>(std::ceil((static_cast<double>(v) - kSub / 2) / kSub)); };
    auto lastCentre = [](int64_t v) { return static_cast<int64_t>(std::floor((static_cast<double>(v) - kSub / 2) / kSub)); };
    const int64_t px0 = std::max<int64_t>(0, firstCentre(minX)), px1 = std::min<int64_t>(image.width() - 1, lastCentre(maxX));
    const int64_t py0 = std::max<int64_t>(0, firstCentre(minY)), py1 = std::min<int64_t>(image.height() - 1, lastCentre(maxY));
    const double invArea = 1.0 / static_cast<double>(area);
    // Edge functions stepped along the row (exact integers, the same values as evaluated at
    // every centre); a row of a triangle is one run of pixels, so the scan ends when it leaves.
    const int64_t step[3] = {dy[0] * kSub, dy[1] * kSub, dy[2] * kSub};
    const int64_t cx0 = px0 * kSub + kSub / 2;
    for (int64_t py = py0; py <= py1; ++py) {
        const int64_t cy = py * kSub + kSub / 2;
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(py)));
        int64_t w[3];
        for (int k = 0; k < 3; ++k) w[k] = dx[k] * (cy - y[k]) - dy[k] * (cx0 - x[k]);
        bool entered = false;
        for (int64_t px = px0; px <= px1; ++px, w[0] -= step[0], w[1] -= step[1], w[2] -= step[2]) {
            const bool in = (w[0] > 0 || (w[0] == 0 && topLeft[0])) && (w[1] > 0 || (w[1] == 0 && topLeft[1])) &&
                            (w[2] > 0 || (w[2] == 0 && topLeft[2]));
            if (!in) {
                if (entered) break;
                continue;
            }
            entered = true;
            // w[k] weighs the corner opposite edge k, that is corner k + 2.
            const double sv = (static_cast<double>(w[1]) * t[0] + static_cast<double>(w[2]) * t[1] +
                               static_cast<double>(w[0]) * t[2]) * invArea;
            row[px] = argbOf(texelColor(sv));
        }
    }
}

void SmoothSectionImage::drawQuad(const QPointF p[4], const double s[4]) {
    const QPointF a[3] = {p[0], p[1], p[2]}, b[3] = {p[0], p[2], p[3]};
    const double sa[3] = {s[0], s[1], s[2]}, sb[3] = {s[0], s[2], s[3]};
    drawTriangle(a, sa);
    drawTriangle(b, sb);
}

void SmoothSectionImage::RenderTrianglesGL(const PseudoSectionData& data, const PixelMap& map) {
    for (int t = 1; t <= data.triangleCount; ++t) {
        const dTriangle& tr = data.triangles.at(static_cast<size_t>(t));
        QPointF p[3];
        double s[3];
        for (int k = 0; k < 3; ++k) {
            const dVertex3d& v = data.vertices.at(static_cast<size_t>(tr.vertex[static_cast<size_t>(k)]));
            p[k] = map(v.rawX, v.rawY);
            s[k] = TextureCoordinate(v.z, data.dataMin, data.dataMax, data.logScale);
        }
        drawTriangle(p, s);
    }
}

void SmoothSectionImage::RenderImage(PseudoSectionData& data, const PixelMap& map, int transparency) {
    BuildPaletteTexture(data.palette);  // cheap; a palette change shows at once
    clear();
    RenderTrianglesGL(data, map);
    if (transparency >= 1) makeWhiteTransparent();
}

void SmoothSectionImage::RebuildImage(PseudoSectionData& data, const PixelMap& map, int transparency) {
    ResizeGL(size_);
    RenderImage(data, map, transparency);
}

}  // namespace quor
