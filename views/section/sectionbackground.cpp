/*
 * Loads background pictures for a section and bends them by the relief of the line.
 * LoadBackgroundPicture dispatches on the file name: SEG-Y names go to SegyToBitmap, SVG is
 * rendered at a bounded size, metafiles are refused, and the rest goes through QImageReader. Each
 * failure returns a null image with a message. InsertTopographyImage uses LineRelief to make the
 * picture taller, then shifts each pixel column down by the elevation interpolated at its
 * position.
 */
#include "views/section/sectionbackground.h"

#include <QColor>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/numerics/arrayops.h"
#include "ui/pictures/segypicture.h"

namespace quor {

namespace {

// The largest picture "Insert topography" makes (an image's side is limited to 32767 pixels).
constexpr int kLargestSide = 32767;
// 2^27 = 134217728 pixels, which is 512 MiB at four bytes per pixel.
constexpr int64_t kLargestPixelCount = int64_t{1} << 27;

// A size of at least one pixel whose larger side is at most kLargestRenderedSide, with the
// proportions of the requested size.
QSize boundedRenderSize(QSize wanted, QSize fallback) {
    // An empty request falls back to the drawing's default size, then to 1024x1024. An oversized
    // request keeps its proportions, e.g. 8192x3000 becomes 4096x1500.
    if (wanted.width() < 1 || wanted.height() < 1) wanted = fallback;
    if (wanted.width() < 1 || wanted.height() < 1) wanted = QSize(kLargestRenderedSide / 4, kLargestRenderedSide / 4);
    const int side = std::max(wanted.width(), wanted.height());
    if (side > kLargestRenderedSide) {
        const double f = static_cast<double>(kLargestRenderedSide) / side;
        wanted = QSize(std::max(1, static_cast<int>(std::lround(wanted.width() * f))),
                       std::max(1, static_cast<int>(std::lround(wanted.height() * f))));
    }
    return wanted;
}

// render() with no bounds fills the whole transparent image, so the drawing is stretched to the
// chosen size.
QImage renderSvg(const QString& fileName, QSize size, QString& error) {
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid()) {
        error = QStringLiteral("The drawing %1 cannot be read.").arg(fileName);
        return QImage();
    }
    QImage image(boundedRenderSize(size, renderer.defaultSize()), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        error = QStringLiteral("The drawing %1 is too large to be shown.").arg(fileName);
        return QImage();
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

}  // namespace

QString BackgroundPictureFilter() { return QStringLiteral("Pictures|*.bmp *.png *.jpg *.svg *.sec *.sgy"); }

QImage LoadBackgroundPicture(const QString& fileName, QSize svgSize, QString& error) {
    error.clear();
    const QFileInfo info(fileName);
    const QString name = info.fileName().toLower();
    if (!info.isFile()) {
        error = QStringLiteral("The picture %1 is not there.").arg(fileName);
        return QImage();
    }
    // ".sgy" anywhere in the lower-cased name selects the SEG-Y reader, not only as the suffix.
    if (name.contains(QLatin1String(".sgy"))) {
        QImage image = SegyToBitmap(fileName, error);
        if (image.isNull() && error.isEmpty()) error = QStringLiteral("The SEG-Y file %1 holds no traces.").arg(fileName);
        return image;
    }
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf")) {
        error = QStringLiteral("Windows metafiles cannot be shown: save %1 as SVG, PNG or BMP.").arg(fileName);
        return QImage();
    }
    if (suffix == QLatin1String("svg")) return renderSvg(fileName, svgSize, error);
    QImageReader reader(fileName);
    // The format comes from the content, so a misnamed extension still reads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        error = QStringLiteral("The picture %1 cannot be read: %2").arg(fileName, reader.errorString());
        return QImage();
    }
    // Converts to one of the two 32-bit formats, which InsertTopographyImage copies pixel by pixel
    // as QRgb.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

double LineRelief(const arofdoubleM& elevations) {
    bool any = false;
    double low = 0, high = 0;
    for (double e : elevations) {
        // The first valid elevation sets both low and high; missing and non-finite values are
        // skipped.
        if (IsMissing(e) || !std::isfinite(e)) continue;
        low = any ? std::min(low, e) : e;
        high = any ? std::max(high, e) : e;
        any = true;
    }
    return any ? std::abs(high - low) : 0.0;
}

QImage InsertTopographyImage(const QImage& picture, double bottom, double top, double right, double left,
                             const arofdoubleM& positions, const arofdoubleM& elevations) {
    if (picture.isNull()) return picture;
    const double relief = LineRelief(elevations);
    // This is the picture's height in section units. With bottom 100, top 0 and relief 20 it is
    // 80; a 400-pixel picture then grows to 400*20/80+400 = 500 rows.
    const double span = std::abs((bottom - relief) - top);
    if (!(span > 0) || !std::isfinite(span)) return picture;
    const int w = picture.width(), h = picture.height();
    const double grown = std::nearbyint(h * relief / span + h);
    // Heights below 1, above 32767 rows, or above 2^27 pixels return the picture unchanged.
    if (!(grown >= 1) || grown > kLargestSide || grown * w > static_cast<double>(kLargestPixelCount)) return picture;
    const int height = static_cast<int>(grown);

    // The stations with an elevation, by position.
    std::vector<std::pair<double, double>> table;
    for (size_t i = 0; i < positions.size() && i < elevations.size(); ++i)
        if (!IsMissing(positions[i]) && !IsMissing(elevations[i]) && std::isfinite(positions[i]) && std::isfinite(elevations[i]))
            table.emplace_back(positions[i], elevations[i]);
    // Interpolation needs the positions ascending; equal positions keep their input order.
    std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    arofdoubleM xs, ys;
    for (const auto& [x, e] : table) {
        xs.push_back(x);
        ys.push_back(e);
    }

    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = picture.convertToFormat(format);
    QImage out(w, height, format);
    if (out.isNull()) return picture;
    out.fill(QColor(Qt::white));
    const double width = std::abs(right - left);
    for (int i = 0; i < w; ++i) {
        const double x = left + width * i / w;
        const double e = xs.empty() ? 0.0 : InterpolateInTable(xs, ys, x);
        // Columns pushed beyond either end of the picture keep none of their pixels.
        const double shift = std::clamp(std::nearbyint(h * e / span), -static_cast<double>(h), static_cast<double>(height));
        const int s = static_cast<int>(shift);
        for (int r = std::max(0, -s); r < h && s + r < height; ++r)
            reinterpret_cast<QRgb*>(out.scanLine(s + r))[i] = reinterpret_cast<const QRgb*>(source.constScanLine(r))[i];
    }
    return out;
}

}  // namespace quor
