#include "ui/section/contourpaint.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/numerics/parallel.h"

namespace quor {

namespace {

QColor tcolor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

QTransform ContourFrameTransform(const QRectF& target, bool flipped) {
    const double sx = target.width() / PseudoSectionData::metafileWidth;
    const double sy = target.height() / PseudoSectionData::metafileHeight;
    if (flipped) return QTransform(sx, 0, 0, -sy, target.left(), target.bottom());
    return QTransform(sx, 0, 0, sy, target.left(), target.top());
}

std::vector<std::array<int32_t, 2>> ContourShapeRows(const std::vector<ContourShape>& picture) {
    std::vector<std::array<int32_t, 2>> rows(picture.size());
    constexpr size_t kChunk = 65536;
    ForEachChunk(static_cast<int>((picture.size() + kChunk - 1) / kChunk), [&](int c) {
        const size_t first = static_cast<size_t>(c) * kChunk, last = std::min(picture.size(), first + kChunk);
        for (size_t i = first; i < last; ++i) {
            int32_t low = std::numeric_limits<int32_t>::max(), high = std::numeric_limits<int32_t>::min();
            for (const auto& p : picture[i].points) {
                low = std::min(low, p[1]);
                high = std::max(high, p[1]);
            }
            rows[i] = {low, high};
        }
    });
    return rows;
}

void PaintContourPicture(QPainter& painter, const std::vector<ContourShape>& picture, const QTransform& toDevice,
                         bool outlineFills, const ContourRowBand* band) {
    painter.save();
    // One polygon buffer for every shape, and pen and brush set only when they change: a long
    // line's picture holds tens of thousands of small polygons.
    QPolygonF poly;
    // A frame transform scales and moves only: mapped here as QTransform maps it.
    const bool scaleOnly = toDevice.type() <= QTransform::TxScale;
    const double sx = toDevice.m11(), sy = toDevice.m22(), dx = toDevice.dx(), dy = toDevice.dy();
    int32_t brushColor = -1, penColor = -1;
    bool penOn = true;
    // The brushes of the colours met so far: a brush made anew at every change of colour (from
    // one band to the next, shape after shape) costs more than the polygon it fills.
    std::vector<std::pair<int32_t, QBrush>> brushes;
    auto brushOf = [&](int32_t color) -> const QBrush& {
        for (const auto& [c, brush] : brushes)
            if (c == color) return brush;
        brushes.emplace_back(color, QBrush(tcolor(color)));
        return brushes.back().second;
    };
    // The rows a shape may touch, from the extent of its frame rows (a pen of width 1 and the
    // rounding reach less than two pixels beyond).
    const QTransform frameToDevice = toDevice * painter.deviceTransform();
    const bool banded = band != nullptr && frameToDevice.type() <= QTransform::TxScale;
    const bool rowsGiven = banded && band->shapeRows != nullptr && band->shapeRows->size() == picture.size();
    auto outsideBand = [&](size_t i) {
        std::array<int32_t, 2> rows;
        if (rowsGiven) {
            rows = (*band->shapeRows)[i];
        } else {
            rows = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
            for (const auto& p : picture[i].points) rows = {std::min(rows[0], p[1]), std::max(rows[1], p[1])};
        }
        const double a = frameToDevice.m22() * rows[0] + frameToDevice.dy(), b = frameToDevice.m22() * rows[1] + frameToDevice.dy();
        return std::max(a, b) < band->from - 2 || std::min(a, b) > band->to + 2;
    };
    // An aliased fill on a raster device paints the pixels whose centres its polygon holds: a
    // polygon whose device extent holds no pixel centre along one of the axes paints nothing.
    // Of a long line's picture most band polygons are slivers narrower than a pixel, and the
    // painter's work on a polygon comes before it finds that it fills no pixel; such polygons are
    // left out. The test keeps away from the centres and from the pixel edges alike by a
    // sixteenth of a pixel, more than any rounding of the painter's fixed-point coordinates.
    const QPaintEngine* engine = painter.paintEngine();
    const bool slivers = !outlineFills && frameToDevice.type() <= QTransform::TxScale &&
                         !painter.testRenderHint(QPainter::Antialiasing) && engine != nullptr &&
                         engine->type() == QPaintEngine::Raster;
    const auto noCentre = [](double a, double b) {
        constexpr double margin = 1.0 / 16;
        const double low = std::min(a, b) - margin, high = std::max(a, b) + margin;
        // No multiple of a half pixel between low and high.
        return std::isfinite(low) && std::isfinite(high) && std::floor(low * 2) == std::floor(high * 2);
    };
    const auto paintsNothing = [&](const ContourShape& s) {
        int32_t x0 = std::numeric_limits<int32_t>::max(), x1 = std::numeric_limits<int32_t>::min();
        int32_t y0 = x0, y1 = x1;
        for (const auto& p : s.points) {
            x0 = std::min(x0, p[0]);
            x1 = std::max(x1, p[0]);
            y0 = std::min(y0, p[1]);
            y1 = std::max(y1, p[1]);
        }
        return noCentre(frameToDevice.m11() * x0 + frameToDevice.dx(), frameToDevice.m11() * x1 + frameToDevice.dx()) ||
               noCentre(frameToDevice.m22() * y0 + frameToDevice.dy(), frameToDevice.m22() * y1 + frameToDevice.dy());
    };
    for (size_t i = 0; i < picture.size(); ++i) {
        // The band first: with the rows given it reads no shape (a strip of a long line's picture
        // passes over a million shapes to paint its share).
        if (banded && outsideBand(i)) continue;
        const ContourShape& s = picture[i];
        if (s.points.size() < 2) continue;
        if (slivers && s.filled && paintsNothing(s)) continue;
        poly.resize(static_cast<qsizetype>(s.points.size()));
        QPointF* out = poly.data();
        if (scaleOnly) {
            for (const auto& p : s.points) *out++ = QPointF(sx * p[0] + dx, sy * p[1] + dy);
        } else {
            for (const auto& p : s.points) *out++ = toDevice.map(QPointF(p[0], p[1]));
        }
        if (s.filled && outlineFills) {
            QPainterPath path;
            path.addPolygon(poly);
            path.closeSubpath();
            QPen pen(tcolor(s.color), 1);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.setBrush(tcolor(s.color));
            painter.drawPath(path);
            brushColor = penColor = -1;
            penOn = true;
        } else if (s.filled) {
            if (penOn) {
                painter.setPen(Qt::NoPen);
                penOn = false;
                penColor = -1;
            }
            if (brushColor != s.color) {
                painter.setBrush(brushOf(s.color));
                brushColor = s.color;
            }
            painter.drawPolygon(poly.constData(), static_cast<int>(poly.size()), Qt::OddEvenFill);
        } else {
            if (!penOn || penColor != s.color) {
                QPen pen(tcolor(s.color));
                pen.setWidth(1);
                painter.setPen(pen);
                penOn = true;
                penColor = s.color;
            }
            if (brushColor != -2) {
                painter.setBrush(Qt::NoBrush);
                brushColor = -2;
            }
            painter.drawPolyline(poly.constData(), static_cast<int>(poly.size()));
        }
    }
    painter.restore();
}

std::vector<int64_t> ContourRowCosts(const std::vector<std::array<int32_t, 2>>& shapeRows, const QTransform& frameToDevice,
                                     int height) {
    if (height <= 0 || frameToDevice.type() > QTransform::TxScale) return {};
    // Each shape counts on the rows it may reach (as a band of rows selects it: a pen of width 1
    // and the rounding reach less than two pixels beyond), summed through the row ends.
    std::vector<int64_t> change(static_cast<size_t>(height) + 1, 0);
    const double scale = frameToDevice.m22(), shift = frameToDevice.dy();
    for (const auto& rows : shapeRows) {
        if (rows[0] > rows[1]) continue;
        const double a = scale * rows[0] + shift, b = scale * rows[1] + shift;
        const double low = std::floor(std::min(a, b) - 2), high = std::ceil(std::max(a, b) + 2);
        if (!(high >= 0) || !(low < height)) continue;
        const int first = static_cast<int>(std::max(low, 0.0)), last = static_cast<int>(std::min(high, height - 1.0));
        ++change[static_cast<size_t>(first)];
        --change[static_cast<size_t>(last) + 1];
    }
    std::vector<int64_t> costs(static_cast<size_t>(height));
    int64_t running = 0;
    for (int y = 0; y < height; ++y) costs[static_cast<size_t>(y)] = running += change[static_cast<size_t>(y)];
    return costs;
}

void PaintImageInStrips(QImage& image, const std::function<void(QPainter& painter, int from, int to)>& paint, int minRows,
                        const std::vector<int64_t>& rowCosts) {
    const int height = image.height();
    const int most = height / std::max(minRows, 1);
    const int threads = std::min(WorkerThreads(), most);
    if (threads <= 1 || image.devicePixelRatio() != 1.0) {
        QPainter painter(&image);
        paint(painter, 0, height);
        return;
    }
    // The shapes crowd into some rows: twice as many strips as threads, each taken
    // by the next thread free. A thread paints its strips into an image of the whole size, so
    // that the coordinates and the painter's steps are those of the single painter; only the
    // strips' own rows are kept. With the work of each row known, the strips are cut to equal
    // shares of it, three per thread.
    std::vector<int> cuts;
    if (rowCosts.size() == static_cast<size_t>(height)) {
        int64_t total = 0;
        for (int64_t c : rowCosts) total += std::max<int64_t>(c, 0);
        const int shares = threads * 3;
        cuts.push_back(0);
        int64_t done = 0;
        for (int y = 0; y < height; ++y) {
            done += std::max<int64_t>(rowCosts[static_cast<size_t>(y)], 0);
            const int64_t reached = total > 0 ? done * shares / total : 0;
            if (y + 1 < height && reached >= static_cast<int64_t>(cuts.size())) cuts.push_back(y + 1);
        }
        cuts.push_back(height);
    } else {
        const int strips = std::min(most, threads * 2);
        for (int c = 0; c <= strips; ++c) cuts.push_back(height * c / strips);
    }
    const int strips = static_cast<int>(cuts.size()) - 1;
    auto rowsOf = [&](int c) {
        return std::pair<int, int>(cuts[static_cast<size_t>(c)], cuts[static_cast<size_t>(c) + 1]);
    };
    std::vector<QImage> parts(static_cast<size_t>(threads));
    std::vector<int> paintedBy(static_cast<size_t>(strips), 0);
    std::atomic<int> next{0};
    ForEachChunk(threads, [&](int t) {
        QImage& part = parts[static_cast<size_t>(t)];
        part = QImage(image.size(), image.format());
        part.fill(Qt::transparent);
        for (int c = next++; c < strips; c = next++) {
            const auto [from, to] = rowsOf(c);
            paintedBy[static_cast<size_t>(c)] = t;
            QPainter painter(&part);
            painter.setClipRect(QRect(0, from, image.width(), to - from));
            paint(painter, from, to);
        }
    });
    const size_t rowBytes = static_cast<size_t>(image.bytesPerLine());
    for (int c = 0; c < strips; ++c) {
        const auto [from, to] = rowsOf(c);
        const QImage& part = parts[static_cast<size_t>(paintedBy[static_cast<size_t>(c)])];
        for (int y = from; y < to; ++y) std::memcpy(image.scanLine(y), part.constScanLine(y), rowBytes);
    }
}

}  // namespace quor
