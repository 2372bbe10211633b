/*
 * Fetches a map picture of a UTM rectangle from a static map service over HTTP. FetchStaticMap
 * first asks for a road map with the rectangle's diagonal drawn in the marker colour, finds that
 * line's ends in the decoded GIF, then asks for a satellite picture with the same centre, zoom and
 * size and crops it to those ends. HttpGetToStream runs each request in a nested event loop, so
 * LoadStaticMap disables the calling window meanwhile and shows any StaticMapError in a message.
 * The service address comes from the settings and is checked by StaticMapAddressProblem before
 * use.
 */
#include "ui/staticmap.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/numerics/arrays.h"
#include "core/project/dataconfig.h"
#include "core/settings/settings.h"
#include "core/survey/utm.h"
#include "ui/modal.h"

namespace quor {

namespace {

// A map picture of 1024 x 1024 pixels is far smaller; an answer beyond this is not one.
constexpr qint64 kMaxAnswerBytes = 32 << 20;
// DecodeStaticMapGif reads the picture size from the header first, so a picture with a larger side
// is refused before its pixels are decoded.
constexpr int kMaxPictureSide = 8192;
// StaticMapZoom never returns more than this; it is also the zoom used for a zero or NaN span.
constexpr int kMaxZoom = 21;

// The system's proxy settings, except for the loopback, which no proxy can reach.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const QString host = query.peerHostName();
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

// Whole seconds print as seconds and anything else as milliseconds: 3000 gives "3 s", 2500 gives
// "2500 ms".
QString secondsText(int ms) {
    return ms % 1000 == 0 ? QString::number(ms / 1000) + QStringLiteral(" s") : QString::number(ms) + QStringLiteral(" ms");
}

}  // namespace

// Blocks until the reply finishes, runs out of time or grows too large, and returns true only when
// error stays empty; stream holds whatever body arrived, even on failure.
bool HttpGetToStream(const QString& url, QByteArray& stream, QString& error, int timeoutMs) {
    stream.clear();
    error.clear();
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        address.host().isEmpty()) {
        error = QStringLiteral("not an http or https address: ") + url;
        return false;
    }
    QNetworkAccessManager manager;
    manager.setProxyFactory(new SystemProxies);  // the manager owns it
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The reply is declared after the manager, so it is deleted before the manager that made it.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Both flags are set before abort(), so the reply's later OperationCanceledError is reported
    // as the timeout or size problem rather than as a network error.
    bool timedOut = false, tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        stream += reply->readAll();
        if (stream.size() > kMaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A zero or negative timeout still becomes a 1 ms timer, so the loop cannot wait forever.
    timer.start(std::max(timeoutMs, 1));
    // A reply that already finished would never emit finished again, and exec() would then only
    // end on the timer.
    if (!reply->isFinished()) loop.exec();
    timer.stop();
    // Bytes that came in after the last readyRead are collected here; after an oversize abort the
    // partial body is left as it is.
    if (!tooLarge && reply->isOpen()) stream += reply->readAll();
    // A status of 0 means no HTTP status line was received, as with a refused connection.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order of these checks sets which cause is reported when several apply: timeout, size,
    // non-2xx status, transport error, then a missing status.
    if (timedOut) {
        error = QStringLiteral("no answer within ") + secondsText(timeoutMs);
    } else if (tooLarge) {
        error = QStringLiteral("the answer is larger than any map picture");
    } else if (status != 0 && (status < 200 || status > 299)) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        error = QStringLiteral("the service answered with status ") + QString::number(status) +
                (phrase.isEmpty() ? QString() : QLatin1Char(' ') + phrase);
    } else if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
    } else if (status == 0) {
        error = QStringLiteral("no HTTP answer");
    }
    return error.isEmpty();
}

// Negative sides become 0; if the larger side exceeds kStaticMapMaxSide, both sides are scaled
// down by the same factor and rounded down, so the larger side becomes exactly kStaticMapMaxSide
// and the ratio is kept.
QSize StaticMapRequestSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int m = std::max(width, height);
    if (m <= kStaticMapMaxSide) return {width, height};
    // Integer arithmetic: the exact floor of width / m * 1024.
    const auto scaled = [m](int v) { return static_cast<int>(static_cast<int64_t>(v) * kStaticMapMaxSide / m); };
    return {scaled(width), scaled(height)};
}

// The zoom is one more than log2 of how many spans fit in 360 degrees, rounded with RoundToInt and
// clamped to 0..kMaxZoom: a span of 0.01 degrees gives log2(36000), about 15.1.
int StaticMapZoom(double spanDegrees) {
    if (!(spanDegrees > 0)) return kMaxZoom;  // a point: the closest view
    const double z = std::log2(360.0 / spanDegrees);
    // An infinite span gives log2(0) = -inf and zoom 0; a span so small that 360 / span overflows
    // gives +inf and the closest zoom.
    if (!std::isfinite(z)) return z > 0 ? kMaxZoom : 0;
    return std::clamp(RoundToInt(z) + 1, 0, kMaxZoom);
}

// The path is drawn from the first corner to the second in the colour FindMarkerCorners looks for,
// so the diagonal's ends mark the rectangle in pixels.
QString StaticMapRoadQuery(double centreLatitude, double centreLongitude, int zoom, int width, int height,
                           double latitude1, double longitude1, double latitude2, double longitude2) {
    // QString::asprintf formats in the C locale.
    return QString::asprintf(
        "center=%.6f,%.6f&zoom=%d&size=%dx%d&format=gif&path=color:0x123456FF|weight:2|%.6f,%.6f|%.6f,%.6f"
        "&maptype=roadmap&sensor=false",
        centreLatitude, centreLongitude, zoom, width, height, latitude1, longitude1, latitude2, longitude2);
}

QString StaticMapSatelliteQuery(double centreLatitude, double centreLongitude, int zoom, int width, int height) {
    return QString::asprintf("center=%.6f,%.6f&zoom=%d&size=%dx%d&format=gif&maptype=satellite&sensor=false",
                             centreLatitude, centreLongitude, zoom, width, height);
}

// Scans row by row for marker pixels, keeping the leftmost and rightmost, each with its row; when
// they share a column, it scans again for the topmost and bottommost.
MarkerCorners FindMarkerCorners(const QImage& roadMap) {
    const QImage img = roadMap.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    auto marker = [&](int x, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] == kStaticMapMarker; };
    // A marker pixel counts when it is the first or at most 5 pixels from the last one counted.
    struct Run {
        bool any = false;
        int lastX = 0, lastY = 0;
        // Each accepted pixel becomes the new anchor, so only a chain of pixels each at most 5
        // apart from the previous one, starting at the first marker pixel met, is followed; stray
        // marker pixels elsewhere are skipped.
        bool take(int x, int y) {
            if (any) {
                const int dx = x - lastX, dy = y - lastY;
                if (dx * dx + dy * dy > 25) return false;
            }
            any = true;
            lastX = x;
            lastY = y;
            return true;
        }
    };
    MarkerCorners c;
    c.left = 10000;
    c.right = -10000;
    Run run;
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w; ++x) {
            if (!marker(x, y) || !run.take(x, y)) continue;
            // The comparisons are strict, so among pixels in the same column the first one met,
            // the higher one, is kept.
            if (x < c.left) c.left = x, c.top = y;
            if (x > c.right) c.right = x, c.bottom = y;
        }
    // No marker pixel at all gives a value-initialised MarkerCorners.
    if (!run.any) return {};
    if (c.left == c.right) {
        // A vertical marker: its ends are the topmost and bottommost pixels.
        c.top = 10000;
        c.bottom = -10000;
        Run again;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!marker(x, y) || !again.take(x, y)) continue;
                if (y < c.top) c.left = x, c.top = y;
                if (y > c.bottom) c.right = x, c.bottom = y;
            }
    }
    // A diagonal running up to the right leaves the leftmost pixel below the rightmost; swapping
    // both pairs turns the two ends into a top-left and bottom-right corner.
    if (c.bottom < c.top) std::swap(c.top, c.bottom);
    if (c.right < c.left) std::swap(c.left, c.right);
    c.found = true;
    return c;
}

// Throws StaticMapError when GIF support is missing, the bytes are not a readable GIF or a side
// exceeds kMaxPictureSide; otherwise returns the first frame as ARGB32.
QImage DecodeStaticMapGif(const QByteArray& body) {
    if (!QImageReader::supportedImageFormats().contains("gif"))
        throw StaticMapError("GIF pictures cannot be read here (Qt's GIF image plugin is missing)");
    // QBuffer needs a modifiable byte array, so the const body is copied.
    QByteArray bytes = body;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // The reader is held to GIF, so other picture data is refused instead of being decoded by
    // another plugin.
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!reader.canRead() || size.width() <= 0 || size.height() <= 0)
        throw StaticMapError("the answer is not a GIF picture");
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        throw StaticMapError("the answer's picture is larger than any map picture");
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) throw StaticMapError("the answer is not a GIF picture");
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// Returns a null picture without any request when the clamped size is empty or when no marker is
// found in the road map; throws StaticMapError on a bad zone, corners that convert to non-finite
// coordinates, a failed fetch or an undecodable answer.
QImage FetchStaticMap(int width, int height, int zone, double easting1, double northing1, double easting2,
                      double northing2, const StaticMapFetch& fetch) {
    const QSize size = StaticMapRequestSize(width, height);
    // A zero or negative width or height sends no request at all.
    if (size.isEmpty()) return QImage();
    // Zones 1 to 60 are accepted with either sign.
    if (zone == 0 || std::abs(zone) > 60) throw StaticMapError(std::to_string(zone) + " is not a UTM zone");
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    UtmToLatLon(zone, northing1, easting1, lat1, lon1);
    UtmToLatLon(zone, northing2, easting2, lat2, lon2);
    for (double v : {lat1, lon1, lat2, lon2})
        if (!std::isfinite(v)) throw StaticMapError("the rectangle's corners are not coordinates");
    // The centre is the plain mean of the two corners' latitudes and longitudes, and the zoom is
    // taken from the larger of the two spans.
    const double centreLat = (lat1 + lat2) / 2, centreLon = (lon1 + lon2) / 2;
    const int zoom = StaticMapZoom(std::max(std::fabs(lat2 - lat1), std::fabs(lon2 - lon1)));
    const QString path = QString::fromLatin1(kStaticMapPath) + QLatin1Char('?');
    QByteArray body;
    QString error;
    auto failed = [&error] {
        return StaticMapError(error.isEmpty() ? std::string("the request failed") : error.toStdString());
    };
    if (!fetch(path + StaticMapRoadQuery(centreLat, centreLon, zoom, size.width(), size.height(), lat1, lon1, lat2, lon2),
               body, error))
        throw failed();
    // Throws if the road map cannot be decoded.
    const MarkerCorners c = FindMarkerCorners(DecodeStaticMapGif(body));
    // Without the marker the corners are unknown: the picture stays empty, and the satellite
    // picture is not asked for.
    if (!c.found) return QImage();
    // Same centre, zoom and size as the road map, so the marker's pixel corners fit this picture;
    // body and error are reused.
    if (!fetch(path + StaticMapSatelliteQuery(centreLat, centreLon, zoom, size.width(), size.height()), body, error))
        throw failed();
    const QImage satellite = DecodeStaticMapGif(body);
    // The crop is the rectangle between the two found corners in the satellite picture.
    return satellite.copy(c.left, c.top, c.right - c.left, c.bottom - c.top);
}

// Returns an empty string for a usable address, otherwise a message naming it.
QString StaticMapAddressProblem(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QStringLiteral("The map service address is not an http or https address: ") + address;
    // Requests are built by appending a path and a query to the address, so user info, a query or
    // a fragment in it would corrupt them.
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return QStringLiteral("The map service address holds more than a scheme, a host and a path: ") + address;
    return {};
}

StaticMapFetch HttpStaticMapFetch(const QString& address, int timeoutMs) {
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    // Captures the trimmed address and timeout by value, so the fetch stays usable after the
    // caller's strings are gone.
    return [base, timeoutMs](const QString& pathAndQuery, QByteArray& body, QString& error) {
        return HttpGetToStream(base + pathAndQuery, body, error, timeoutMs);
    };
}

// Returns the configured address, or an empty string after telling the user why no map will be
// requested.
QString StaticMapServiceOrMessage(QWidget* parent) {
    const QString address = QString::fromStdString(StaticMapServiceAddress());
    const QString caption = QString::fromStdString(programName);
    if (address.isEmpty()) {
        modal().message(parent, caption,
                        QStringLiteral("No address of a static map service is set (key \"") +
                            QLatin1String(StaticMapServiceKey) +
                            QStringLiteral("\" of section [common] of the settings file ") +
                            QString::fromStdString(SettingsFilePath()) + QStringLiteral("): no map is requested."));
        return {};
    }
    const QString problem = StaticMapAddressProblem(address);
    if (!problem.isEmpty()) {
        modal().message(parent, caption, problem);
        return {};
    }
    return address;
}

// Returns false and shows a message only for StaticMapError; on success picture is replaced,
// possibly with a null image when no marker was found or the size is empty.
bool LoadStaticMap(QWidget* window, const QString& address, int width, int height, int zone, double easting1,
                   double northing1, double easting2, double northing2, QImage& picture, int timeoutMs) {
    // The window's commands wait with it; a window closed meanwhile is not touched again.
    QPointer<QWidget> guard(window);
    // The window is re-enabled afterwards only if it was enabled before, so a window that was
    // already disabled stays so.
    const bool wasEnabled = window != nullptr && window->isEnabled();
    if (window != nullptr) window->setEnabled(false);
    QString problem;
    QImage result;
    try {
        result = FetchStaticMap(width, height, zone, easting1, northing1, easting2, northing2,
                                HttpStaticMapFetch(address, timeoutMs));
    } catch (const StaticMapError& e) {
        problem = QString::fromStdString(e.what());
    }
    // The QPointer turns null if the window was deleted during the nested event loops, so a
    // deleted window is not used.
    if (!guard.isNull() && wasEnabled) guard->setEnabled(true);
    if (!problem.isEmpty()) {
        modal().message(guard.data(), QString::fromStdString(programName),
                        QStringLiteral("The map could not be loaded: ") + problem + QLatin1Char('.'));
        return false;
    }
    // On failure picture keeps its earlier contents.
    picture = result;
    return true;
}

}  // namespace quor
