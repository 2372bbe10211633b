#include "ui/section/contourpaint.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>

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

// Filling of a polygon straight into the pixels of an image, in the place of an aliased fill
// by the painter: a pixel is filled when its centre lies inside the polygon (odd-even), as
// the painter's rasterizer decides. The painter works in fixed point; a polygon with an edge
// that crosses a centre row near a centre (a 32nd of a pixel, and more along flat edges),
// or corners near a centre row with a centre close by, is left to the painter, so that every
// pixel is filled here as the painter fills it.
class DirectFill {
public:
    // Ready when the painter paints on an image of 32-bit pixels with nothing that changes a
    // filled pixel's colour: opaque colours over, full opacity, a clip of whole pixels.
    DirectFill(QPainter& painter, const QTransform& frameToDevice, bool wanted) {
        auto* image = wanted ? dynamic_cast<QImage*>(painter.device()) : nullptr;
        // The painter's pixels are the image's own (not shared with a copy).
        if (image == nullptr || !image->isDetached() || image->devicePixelRatio() != 1.0 ||
            frameToDevice.type() > QTransform::TxScale)
            return;
        const QImage::Format f = image->format();
        if (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_ARGB32 && f != QImage::Format_RGB32) return;
        if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) return;
        if (painter.deviceTransform().type() > QTransform::TxTranslate) return;
        clip_ = image->rect();
        if (painter.hasClipping()) {
            const QRegion region = painter.clipRegion();
            if (region.rectCount() != 1) {
                if (!region.isEmpty()) return;
                clip_ = QRect();
            } else {
                const QRect r = region.boundingRect();
                if (painter.clipBoundingRect() != QRectF(r)) return;  // a clip that cuts pixels
                const QTransform& d = painter.deviceTransform();
                const double tx = d.dx(), ty = d.dy();
                if (tx != std::floor(tx) || ty != std::floor(ty)) return;
                clip_ &= r.translated(static_cast<int>(tx), static_cast<int>(ty));
            }
        }
        bits_ = image->bits();
        bytesPerLine_ = image->bytesPerLine();
        sx_ = frameToDevice.m11(), sy_ = frameToDevice.m22(), dx_ = frameToDevice.dx(), dy_ = frameToDevice.dy();
    }

    bool ready() const { return bits_ != nullptr; }

    // Fills the shape in colour (a TColor); false, having filled nothing, when the painter
    // must fill it.
    bool fill(const ContourCorners& points, int32_t color) {
        const size_t n = points.size();
        if (n < 3 || n > kMostCorners) return false;
        double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
        for (size_t i = 0; i < n; ++i) {
            const double x = sx_ * points[i][0] + dx_, y = sy_ * points[i][1] + dy_;
            xs_[i] = x;
            ys_[i] = y;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        if (!(x1 - x0 < kMostPixels) || !(y1 - y0 < kMostPixels)) return false;
        // The centre rows the polygon spans (centres at k + 0.5).
        const int rowFirst = static_cast<int>(std::ceil(y0 - 0.5)), rowLast = static_cast<int>(std::floor(y1 - 0.5));
        // Corners near a centre row, in runs along the outline near the same row (with the flat
        // edges between them): the painter may see the run's edges cross that row or not, at
        // places between the run's corners or near its ends by the slopes of the edges that
        // come in and go out; a pixel centre there is left to the painter. Away from them the
        // row is crossed as often as here: once where the outline passes from one side of the
        // row to the other, an even number of times where it comes back.
        for (size_t i = 0; i < n; ++i) nearRow_[i] = nearCentre(ys_[i]) ? static_cast<int>(std::floor(ys_[i])) : kNoRow;
        const auto before = [n](size_t i) { return i == 0 ? n - 1 : i - 1; };
        const auto after = [n](size_t i) { return i + 1 == n ? 0 : i + 1; };
        const auto steepness = [&](size_t a, size_t b) { return std::fabs((xs_[b] - xs_[a]) / (ys_[b] - ys_[a])); };
        const auto centreWithin = [](double from, double to) { return std::floor(from - 0.5) != std::floor(to - 0.5); };
        const bool oneRow = std::all_of(nearRow_.begin(), nearRow_.begin() + static_cast<std::ptrdiff_t>(n),
                                        [&](int row) { return row != kNoRow && row == nearRow_[0]; });
        if (oneRow) {
            // Every corner near one row: only a centre among them could be filled.
            const auto [lo, hi] = std::minmax_element(xs_.begin(), xs_.begin() + static_cast<std::ptrdiff_t>(n));
            if (centreWithin(*lo - kMargin, *hi + kMargin)) return false;
        } else {
            for (size_t i = 0; i < n; ++i) {
                if (nearRow_[i] == kNoRow || nearRow_[before(i)] == nearRow_[i]) continue;
                // A run from corner i on.
                size_t last = i;
                double lo = xs_[i], hi = xs_[i];
                while (nearRow_[after(last)] == nearRow_[i]) {
                    last = after(last);
                    lo = std::min(lo, xs_[last]), hi = std::max(hi, xs_[last]);
                }
                const double reach = kMargin + (steepness(before(i), i) + steepness(last, after(last))) * (kMargin + 1.0 / 64);
                if (!(reach < 1) || centreWithin(lo - reach, hi + reach)) return false;
            }
        }
        if (rowFirst > rowLast) return true;  // no centre row: the painter fills nothing either
        const uint32_t pixel = 0xFF000000u | (static_cast<uint32_t>(color & 0xFF) << 16) |
                               (static_cast<uint32_t>(color & 0xFF00)) | (static_cast<uint32_t>((color >> 16) & 0xFF));
        // All rows checked before any pixel is set: a polygon handed back stays untouched.
        int spanCount = 0;
        for (int row = rowFirst; row <= rowLast; ++row) {
            const double yc = row + 0.5;
            int crossings = 0;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const double ya = ys_[j], yb = ys_[i];
                if ((ya < yc) == (yb < yc)) continue;
                const double slope = (xs_[i] - xs_[j]) / (yb - ya);
                const double x = xs_[j] + (yc - ya) * slope;
                // The painter's corners are rounded to a 64th of a pixel: along a flat edge a
                // small shift up or down moves the crossing far. An edge from a corner near
                // this row crosses it where its run was found clear of centres.
                if (nearRow_[i] != row && nearRow_[j] != row && nearCentre(x, kMargin + std::fabs(slope) / 32)) return false;
                cross_[crossings++] = x;
            }
            std::sort(cross_.begin(), cross_.begin() + crossings);
            for (int k = 0; k + 1 < crossings; k += 2) {
                const int from = static_cast<int>(std::ceil(cross_[static_cast<size_t>(k)] - 0.5));
                const int to = static_cast<int>(std::floor(cross_[static_cast<size_t>(k) + 1] - 0.5));
                if (from <= to) spans_[static_cast<size_t>(spanCount++)] = {row, from, to};
            }
        }
        for (int k = 0; k < spanCount; ++k) {
            const auto [row, from, to] = spans_[static_cast<size_t>(k)];
            if (row < clip_.top() || row > clip_.bottom()) continue;
            const int a = std::max(from, clip_.left()), b = std::min(to, clip_.right());
            if (a > b) continue;
            auto* line = reinterpret_cast<uint32_t*>(bits_ + static_cast<qsizetype>(row) * bytesPerLine_);
            std::fill(line + a, line + b + 1, pixel);
        }
        return true;
    }

private:
    // Polygons of a few pixels only: the band pieces of a long line's triangles.
    static constexpr size_t kMostCorners = 64;
    static constexpr double kMostPixels = 8;
    // Four times the most that the painter's rounding of a corner to a 64th of a pixel moves it.
    static constexpr double kMargin = 1.0 / 32;
    static bool nearCentre(double v, double margin = kMargin) {
        const double off = v - 0.5 - std::floor(v - 0.5);  // distance past the centre before
        return !(off > margin && off < 1.0 - margin);
    }
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    QRect clip_;
    double sx_ = 1, sy_ = 1, dx_ = 0, dy_ = 0;
    static constexpr int kNoRow = std::numeric_limits<int>::min();
    std::array<double, kMostCorners> xs_{}, ys_{}, cross_{};
    std::array<int, kMostCorners> nearRow_{};  // the centre row a corner is near, or kNoRow
    std::array<std::array<int, 3>, static_cast<size_t>(kMostPixels + 2) * kMostCorners> spans_{};
};

}  // namespace

QTransform ContourFrameTransform(const QRectF& target, bool flipped) {
    const double sx = target.width() / PseudoSectionData::metafileWidth;
    const double sy = target.height() / PseudoSectionData::metafileHeight;
    if (flipped) return QTransform(sx, 0, 0, -sy, target.left(), target.bottom());
    return QTransform(sx, 0, 0, sy, target.left(), target.top());
}

ContourPixelGrid ContourGridOf(const QTransform& frameToDevice, const QRect* clip, const QTransform& clipToDevice) {
    ContourPixelGrid grid;
    grid.sx = frameToDevice.m11(), grid.dx = frameToDevice.dx(), grid.sy = frameToDevice.m22(), grid.dy = frameToDevice.dy();
    if (clip != nullptr) {
        const QRectF on = clipToDevice.mapRect(QRectF(*clip));
        if (on.isValid()) {
            grid.firstColumn = std::floor(on.left()) - 1, grid.lastColumn = std::ceil(on.right()) + 1;
            grid.firstRow = std::floor(on.top()) - 1, grid.lastRow = std::ceil(on.bottom()) + 1;
        }
    }
    return grid;
}

std::vector<std::array<int32_t, 4>> ContourShapeBounds(const std::vector<ContourShape>& picture) {
    std::vector<std::array<int32_t, 4>> bounds(picture.size());
    constexpr size_t kChunk = 65536;
    ForEachChunk(static_cast<int>((picture.size() + kChunk - 1) / kChunk), [&](int c) {
        const size_t first = static_cast<size_t>(c) * kChunk, last = std::min(picture.size(), first + kChunk);
        for (size_t i = first; i < last; ++i) bounds[i] = ContourShapeExtent(picture[i]);
    });
    return bounds;
}

void PaintContourPicture(QPainter& painter, const std::vector<ContourShape>& picture, const QTransform& toDevice,
                         bool outlineFills, const ContourRowBand* band, ContourShapeRange range) {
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
    // The shapes' extents, given or worked out here one shape at a time.
    const std::vector<std::array<int32_t, 4>>* given =
        band != nullptr && band->shapeBounds != nullptr && band->shapeBounds->size() == picture.size() ? band->shapeBounds : nullptr;
    auto boundsOf = [&](size_t i) { return given != nullptr ? (*given)[i] : ContourShapeExtent(picture[i]); };
    auto outsideBand = [&](const std::array<int32_t, 4>& b) {
        const double top = frameToDevice.m22() * b[1] + frameToDevice.dy(), bottom = frameToDevice.m22() * b[3] + frameToDevice.dy();
        return std::max(top, bottom) < band->from - 2 || std::min(top, bottom) > band->to + 2;
    };
    // An aliased fill on a raster device paints the pixels whose centres its polygon holds: a
    // polygon whose device extent holds no pixel centre along one of the axes paints nothing.
    // Of a long line's picture most band polygons are slivers narrower than a pixel, and the
    // painter's work on a polygon comes before it finds that it fills no pixel; such polygons are
    // left out (ContourBoxFillsNothing).
    const QPaintEngine* engine = painter.paintEngine();
    const bool slivers = !outlineFills && frameToDevice.type() <= QTransform::TxScale &&
                         !painter.testRenderHint(QPainter::Antialiasing) && engine != nullptr &&
                         engine->type() == QPaintEngine::Raster;
    const ContourPixelGrid grid = ContourGridOf(frameToDevice);
    const auto paintsNothing = [&](const std::array<int32_t, 4>& b) { return ContourBoxFillsNothing(grid, b[0], b[1], b[2], b[3]); };
    // The small polygons straight into the image's pixels.
    DirectFill direct(painter, frameToDevice, slivers);
    // With the band's shapes listed, only those are read.
    const std::vector<uint32_t>* listed = banded && band->shapes != nullptr ? band->shapes : nullptr;
    const size_t last = std::min(range.last, picture.size());
    size_t step = 0, steps = last;
    if (listed != nullptr) {
        step = static_cast<size_t>(std::lower_bound(listed->begin(), listed->end(), range.first) - listed->begin());
        steps = static_cast<size_t>(std::lower_bound(listed->begin(), listed->end(), last) - listed->begin());
    } else {
        step = range.first;
    }
    // Listed shapes lie apart in the picture: the extents and the records of those some steps
    // on are fetched ahead while this one is painted.
    constexpr size_t kAhead = 12;
    for (; step < steps; ++step) {
        const size_t i = listed != nullptr ? (*listed)[step] : step;
        if (listed != nullptr && step + kAhead < steps) {
            const size_t ahead = (*listed)[step + kAhead];
            if (ahead < picture.size()) {
                __builtin_prefetch(&picture[ahead]);
                if (given != nullptr) __builtin_prefetch(&(*given)[ahead]);
            }
        }
        if (i >= last) continue;
        // The extents first: with them given, a shape left out is never read (a strip of a long
        // line's picture passes over millions of shapes to paint its share).
        if (banded || slivers) {
            const std::array<int32_t, 4> b = boundsOf(i);
            if (banded && outsideBand(b)) continue;
            if (slivers && picture[i].filled && paintsNothing(b)) continue;
        }
        const ContourShape& s = picture[i];
        if (s.points.size() < 2) continue;
        if (direct.ready() && s.filled && direct.fill(s.points, s.color)) continue;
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

std::vector<int64_t> ContourRowCosts(const std::vector<std::array<int32_t, 4>>& shapeBounds, const QTransform& frameToDevice,
                                     int height) {
    if (height <= 0 || frameToDevice.type() > QTransform::TxScale) return {};
    // Each shape counts on the rows it may reach (as a band of rows selects it: a pen of width 1
    // and the rounding reach less than two pixels beyond), summed through the row ends.
    // Chunks of the picture counted on several threads.
    constexpr size_t kChunk = 1 << 18;
    const size_t chunks = (shapeBounds.size() + kChunk - 1) / kChunk;
    std::vector<std::vector<int64_t>> changes(chunks);
    const double scale = frameToDevice.m22(), shift = frameToDevice.dy();
    ForEachChunk(static_cast<int>(chunks), [&](int chunk) {
        std::vector<int64_t>& change = changes[static_cast<size_t>(chunk)];
        change.assign(static_cast<size_t>(height) + 1, 0);
        const size_t from = static_cast<size_t>(chunk) * kChunk, to = std::min(shapeBounds.size(), from + kChunk);
        for (size_t i = from; i < to; ++i) {
            const std::array<int32_t, 4>& bounds = shapeBounds[i];
            if (bounds[1] > bounds[3]) continue;
            const double a = scale * bounds[1] + shift, b = scale * bounds[3] + shift;
            const double low = std::floor(std::min(a, b) - 2), high = std::ceil(std::max(a, b) + 2);
            if (!(high >= 0) || !(low < height)) continue;
            const int first = static_cast<int>(std::max(low, 0.0)), last = static_cast<int>(std::min(high, height - 1.0));
            ++change[static_cast<size_t>(first)];
            --change[static_cast<size_t>(last) + 1];
        }
    });
    std::vector<int64_t> change(static_cast<size_t>(height) + 1, 0);
    for (const std::vector<int64_t>& part : changes)
        for (size_t y = 0; y < change.size(); ++y) change[y] += part[y];
    std::vector<int64_t> costs(static_cast<size_t>(height));
    int64_t running = 0;
    for (int y = 0; y < height; ++y) costs[static_cast<size_t>(y)] = running += change[static_cast<size_t>(y)];
    return costs;
}

std::vector<int> ImageStripCuts(const QImage& image, int minRows, const std::vector<int64_t>& rowCosts) {
    const int height = image.height();
    const int most = height / std::max(minRows, 1);
    const int threads = std::min(WorkerThreads(), most);
    if (threads <= 1 || image.devicePixelRatio() != 1.0) return {0, height};
    // The shapes crowd into some rows: twice as many strips as threads, each taken
    // by the next thread free. With the work of each row known, the strips are cut to equal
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
    return cuts;
}

size_t ContourTrailingLines(const std::vector<ContourShape>& picture) {
    size_t first = picture.size();
    while (first > 0 && !picture[first - 1].filled) --first;
    return first;
}

void PaintTrailingLines(QImage& image, const std::vector<ContourShape>& picture, size_t first,
                        const std::function<void(QPainter& painter, size_t from, size_t to)>& paint) {
    const size_t end = picture.size();
    if (first >= end) return;
    // Runs of about equal numbers of corners, in the lines' order.
    size_t corners = 0;
    for (size_t i = first; i < end; ++i) corners += picture[i].points.size();
    const size_t runs = std::min<size_t>(static_cast<size_t>(std::max(WorkerThreads(), 1)), end - first);
    std::vector<size_t> cuts{first};
    size_t done = 0;
    for (size_t i = first; i < end; ++i) {
        done += picture[i].points.size();
        if (i + 1 < end && cuts.size() < runs && done * runs >= corners * cuts.size()) cuts.push_back(i + 1);
    }
    cuts.push_back(end);
    if (cuts.size() <= 2 || image.devicePixelRatio() != 1.0 || image.format() != QImage::Format_ARGB32_Premultiplied) {
        QPainter painter(&image);
        paint(painter, first, end);
        return;
    }
    std::vector<QImage> parts(cuts.size() - 1);
    ForEachChunk(static_cast<int>(parts.size()), [&](int r) {
        QImage& part = parts[static_cast<size_t>(r)];
        part = QImage(image.size(), image.format());
        part.fill(Qt::transparent);
        QPainter painter(&part);
        paint(painter, cuts[static_cast<size_t>(r)], cuts[static_cast<size_t>(r) + 1]);
    });
    // Laid over in order: a pixel a later run painted covers those of the runs before it.
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QImage& part : parts) painter.drawImage(QPoint(0, 0), part);
}

std::vector<std::vector<uint32_t>> ContourStripShapes(const std::vector<std::array<int32_t, 4>>& shapeBounds,
                                                      const QTransform& frameToDevice, const std::vector<int>& cuts) {
    const size_t strips = cuts.size() < 2 ? 0 : cuts.size() - 1;
    std::vector<std::vector<uint32_t>> shapes(strips);
    if (strips == 0 || frameToDevice.type() > QTransform::TxScale) return shapes;
    const double scale = frameToDevice.m22(), shift = frameToDevice.dy();
    // Chunks of the picture listed on several threads, then each strip's lists joined in
    // chunk order.
    constexpr size_t kChunk = 1 << 18;
    const size_t chunks = (shapeBounds.size() + kChunk - 1) / kChunk;
    std::vector<std::vector<std::vector<uint32_t>>> parts(chunks, std::vector<std::vector<uint32_t>>(strips));
    ForEachChunk(static_cast<int>(chunks), [&](int chunk) {
        std::vector<std::vector<uint32_t>>& lists = parts[static_cast<size_t>(chunk)];
        const size_t first = static_cast<size_t>(chunk) * kChunk, last = std::min(shapeBounds.size(), first + kChunk);
        for (size_t i = first; i < last; ++i) {
            const std::array<int32_t, 4>& b = shapeBounds[i];
            if (b[1] > b[3]) continue;  // no corner: nothing to paint
            const double top = scale * b[1] + shift, bottom = scale * b[3] + shift;
            const double low = std::min(top, bottom), high = std::max(top, bottom);
            // As a band selects shapes: a pen of width 1 and the rounding reach less than two
            // pixels beyond.
            size_t c = static_cast<size_t>(
                std::upper_bound(cuts.begin() + 1, cuts.end(), low - 2, [](double v, int cut) { return v <= cut; }) -
                cuts.begin() - 1);
            for (; c < strips && !(cuts[c] - 2 > high); ++c) lists[c].push_back(static_cast<uint32_t>(i));
        }
    });
    ForEachChunk(static_cast<int>(strips), [&](int strip) {
        std::vector<uint32_t>& list = shapes[static_cast<size_t>(strip)];
        size_t total = 0;
        for (const auto& lists : parts) total += lists[static_cast<size_t>(strip)].size();
        list.reserve(total);
        for (auto& lists : parts) {
            std::vector<uint32_t>& part = lists[static_cast<size_t>(strip)];
            list.insert(list.end(), part.begin(), part.end());
            std::vector<uint32_t>().swap(part);
        }
    });
    return shapes;
}

void PaintImageInStrips(QImage& image, const std::function<void(QPainter& painter, int from, int to)>& paint, int minRows,
                        const std::vector<int64_t>& rowCosts) {
    PaintImageInStrips(image, paint, ImageStripCuts(image, minRows, rowCosts));
}

void PaintImageInStrips(QImage& image, const std::function<void(QPainter& painter, int from, int to)>& paint,
                        const std::vector<int>& cuts) {
    const int height = image.height();
    const int strips = static_cast<int>(cuts.size()) - 1;
    const int threads = std::min(WorkerThreads(), strips);
    if (threads <= 1 || image.devicePixelRatio() != 1.0 || cuts.front() != 0 || cuts.back() != height) {
        QPainter painter(&image);
        paint(painter, 0, height);
        return;
    }
    // A thread paints its strips into an image of the whole size, so that the coordinates and
    // the painter's steps are those of the single painter; only the strips' own rows are kept.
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
