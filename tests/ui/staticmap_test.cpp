// Static map pictures: the request texts, the marker search and the crop with an injected
// request function, then the same over HTTP against a server on 127.0.0.1.
#include "ui/staticmap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "core/project/dataconfig.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "core/survey/utm.h"
#include "gif_fixture.h"
#include "local_http_server.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

using test::EncodeGif;
using test::LocalHttpServer;

QImage whitePicture(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

// A one-pixel marker line between two pixels, in the marker colour.
void drawMarker(QImage& img, QPoint a, QPoint b) {
    const int n = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    for (int i = 0; i <= n; ++i) {
        const double t = n == 0 ? 0.0 : double(i) / n;
        img.setPixel(static_cast<int>(std::lround(a.x() + t * (b.x() - a.x()))),
                     static_cast<int>(std::lround(a.y() + t * (b.y() - a.y()))), kStaticMapMarker);
    }
}

// A picture whose every pixel tells its place (251 colours, fit for a GIF).
QImage satellitePicture(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int p = (x + 13 * y) % 251;
            img.setPixel(x, y, qRgb(p, 255 - p, (p * 7) % 256));
        }
    return img;
}

bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

// The value of a query key in a request text.
QString queryValue(const QString& request, const QString& key) {
    const QString query = QUrl::fromPercentEncoding(request.toLatin1()).section(QLatin1Char('?'), 1);
    for (const QString& part : query.split(QLatin1Char('&')))
        if (part.startsWith(key + QLatin1Char('='))) return part.mid(key.size() + 1);
    return {};
}

// Records every request and answers with the road map, then the satellite picture.
struct RecordingFetch {
    QByteArray road, satellite;
    std::vector<QString> requests;
    StaticMapFetch fetch() {
        return [this](const QString& request, QByteArray& body, QString&) {
            requests.push_back(request);
            body = request.contains(QLatin1String("maptype=roadmap")) ? road : satellite;
            return true;
        };
    }
};

// Corners of a rectangle given in degrees, in UTM metres of their zone.
struct UtmRect {
    int zone = 0;
    double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
};
UtmRect utmOf(double lat1, double lon1, double lat2, double lon2) {
    UtmRect r;
    LatLonToUtm(lat1, lon1, r.n1, r.e1);
    LatLonToUtm(lat2, lon2, r.n2, r.e2);
    r.zone = utmZone;
    return r;
}

TEST(StaticMap, RequestSizeKeepsTheLongerSideWithin1024) {
    struct Case {
        int w, h, rw, rh;
    };
    const Case cases[] = {{1600, 800, 1024, 512}, {800, 600, 800, 600}, {1024, 1024, 1024, 1024},
                          {800, 1600, 512, 1024}, {1025, 3, 1024, 2},    {3000, 1, 1024, 0}, {0, 500, 0, 500}};
    for (const Case& c : cases) EXPECT_EQ(StaticMapRequestSize(c.w, c.h), QSize(c.rw, c.rh)) << c.w << "x" << c.h;

    // The sizes as asked of the service.
    RecordingFetch f;
    f.road = f.satellite = EncodeGif(whitePicture(8, 8));
    const UtmRect r = utmOf(55.5, 37.5, 55.6, 37.7);
    FetchStaticMap(1600, 800, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch());
    FetchStaticMap(800, 600, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch());
    ASSERT_EQ(f.requests.size(), 2u);  // no marker: no satellite requests
    EXPECT_EQ(queryValue(f.requests[0], "size"), "1024x512");
    EXPECT_EQ(queryValue(f.requests[1], "size"), "800x600");
    // Nothing to show: no request at all.
    for (QSize s : {QSize(0, 600), QSize(800, 0), QSize(0, 0), QSize(5000, 2)})
        EXPECT_TRUE(FetchStaticMap(s.width(), s.height(), r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch()).isNull());
    EXPECT_EQ(f.requests.size(), 2u);
}

TEST(StaticMap, ZoomFromTheLargerSpan) {
    // 0.5 degree wide in longitude and 0.3 high: round(log2(720)) + 1.
    RecordingFetch f;
    f.road = f.satellite = EncodeGif(whitePicture(8, 8));
    const UtmRect r = utmOf(55.6, 37.35, 55.9, 37.85);
    FetchStaticMap(800, 600, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch());
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(queryValue(f.requests[0], "zoom"), "10");
    struct Case {
        double span;
        int zoom;
    };
    const Case cases[] = {{0.5, 10}, {360, 1}, {1, 9}, {1e-9, 21}, {0, 21}, {720, 0}, {5000, 0}};
    for (const Case& c : cases) EXPECT_EQ(StaticMapZoom(c.span), c.zoom) << c.span;
}

TEST(StaticMap, QueryTextsCharacterForCharacter) {
    // Texts in the C locale whatever the process' locale is.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(StaticMapRoadQuery(55.7, 37.6, 10, 1024, 512, 55.55, 37.35, -33.9000004, 18.12345649),
              "center=55.700000,37.600000&zoom=10&size=1024x512&format=gif&path=color:0x123456FF|weight:2|"
              "55.550000,37.350000|-33.900000,18.123456&maptype=roadmap&sensor=false");
    EXPECT_EQ(StaticMapSatelliteQuery(-0.5, 179.9999996, 21, 800, 600),
              "center=-0.500000,180.000000&zoom=21&size=800x600&format=gif&maptype=satellite&sensor=false");
    std::setlocale(LC_NUMERIC, before.c_str());

    // FetchStaticMap fills them with the corners, their centre and the path of the service.
    RecordingFetch f;
    QImage road = whitePicture(60, 40);
    drawMarker(road, {10, 5}, {50, 35});
    f.road = EncodeGif(road);
    f.satellite = EncodeGif(satellitePicture(60, 40));
    const UtmRect r = utmOf(55.6, 37.35, 55.9, 37.85);
    FetchStaticMap(60, 40, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch());
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    UtmToLatLon(r.zone, r.n1, r.e1, lat1, lon1);
    UtmToLatLon(r.zone, r.n2, r.e2, lat2, lon2);
    ASSERT_EQ(f.requests.size(), 2u);
    const QString path = QStringLiteral("/maps/api/staticmap?");
    EXPECT_EQ(f.requests[0], path + StaticMapRoadQuery((lat1 + lat2) / 2, (lon1 + lon2) / 2, 10, 60, 40, lat1, lon1, lat2, lon2));
    EXPECT_EQ(f.requests[1], path + StaticMapSatelliteQuery((lat1 + lat2) / 2, (lon1 + lon2) / 2, 10, 60, 40));
    EXPECT_TRUE(f.requests[0].contains(QLatin1String("|55.600000,37.350000|55.900000,37.850000&"))) << f.requests[0].toStdString();
}

TEST(StaticMap, ASouthernZoneSubtractsTheFalseNorthing) {
    RecordingFetch f;
    f.road = f.satellite = EncodeGif(whitePicture(8, 8));
    const UtmRect r = utmOf(-33.9, 18.4, -33.8, 18.6);  // zone 34, northings above 6000000
    ASSERT_EQ(r.zone, 34);
    ASSERT_GT(r.n1, 6000000);
    FetchStaticMap(80, 60, -34, r.e1, r.n1, r.e2, r.n2, f.fetch());
    FetchStaticMap(80, 60, 34, r.e1, r.n1 - 10000000, r.e2, r.n2 - 10000000, f.fetch());
    ASSERT_EQ(f.requests.size(), 2u);
    EXPECT_EQ(f.requests[0], f.requests[1]);
    EXPECT_TRUE(f.requests[0].contains(QLatin1String("|-33.900000,18.400000|-33.800000,18.600000&")))
        << f.requests[0].toStdString();
}

TEST(StaticMap, MarkerPixelsCountWithinFivePixelsOfTheLastOne) {
    struct Case {
        const char* what;
        std::vector<QPoint> pixels;
        MarkerCorners want;
    };
    const std::vector<QPoint> run = {{10, 10}, {11, 11}, {12, 12}};
    auto with = [&run](std::vector<QPoint> more) {
        std::vector<QPoint> all = run;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Case cases[] = {
        {"5 pixels along the row", with({{17, 12}}), {true, 10, 10, 17, 12}},
        {"6 pixels along the row", with({{18, 12}}), {true, 10, 10, 12, 12}},
        {"5 pixels on a diagonal (3, 4)", with({{15, 16}}), {true, 10, 10, 15, 16}},
        {"a second line far off", with({{30, 15}, {31, 16}}), {true, 10, 10, 12, 12}},
        {"a line from the upper right", {{20, 3}, {19, 4}, {18, 5}, {17, 6}}, {true, 17, 3, 20, 6}},
        {"row 0 and column 0 are not looked at", with({{0, 13}, {14, 0}}), {true, 10, 10, 12, 12}},
        {"no marker", {}, {false, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage img = whitePicture(40, 20);
        img.setPixel(5, 5, qRgb(0x12, 0x34, 0x57));  // near the marker colour is not the marker
        for (QPoint p : c.pixels) img.setPixel(p, kStaticMapMarker);
        const MarkerCorners m = FindMarkerCorners(img);
        EXPECT_EQ(m.found, c.want.found);
        if (!c.want.found) continue;
        EXPECT_EQ(QRect(QPoint(m.left, m.top), QPoint(m.right, m.bottom)),
                  QRect(QPoint(c.want.left, c.want.top), QPoint(c.want.right, c.want.bottom)));
    }
}

TEST(StaticMap, AVerticalMarkerIsScannedAgainForItsEnds) {
    QImage img = whitePicture(40, 30);
    drawMarker(img, {20, 3}, {20, 25});
    MarkerCorners m = FindMarkerCorners(img);
    ASSERT_TRUE(m.found);
    EXPECT_EQ(QRect(QPoint(m.left, m.top), QPoint(m.right, m.bottom)), QRect(QPoint(20, 3), QPoint(20, 25)));
    // The second scan starts at row 0.
    drawMarker(img, {20, 0}, {20, 3});
    m = FindMarkerCorners(img);
    EXPECT_EQ(m.top, 0);
    EXPECT_EQ(m.bottom, 25);
}

TEST(StaticMap, ThePictureIsTheSatelliteCutAtTheMarkerEnds) {
    RecordingFetch f;
    QImage road = whitePicture(100, 80);
    drawMarker(road, {70, 20}, {30, 50});  // drawn from the upper right
    f.road = EncodeGif(road);
    const QImage satellite = satellitePicture(100, 80);
    f.satellite = EncodeGif(satellite);
    const UtmRect r = utmOf(55.6, 37.35, 55.9, 37.85);
    const QImage result = FetchStaticMap(100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch());
    EXPECT_TRUE(samePixels(result, satellite.copy(30, 20, 40, 30)));

    // Without the marker the picture is empty.
    f.road = EncodeGif(whitePicture(100, 80));
    f.requests.clear();
    EXPECT_TRUE(FetchStaticMap(100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch()).isNull());
    EXPECT_EQ(f.requests.size(), 1u);
}

TEST(StaticMap, BadAnswersAndCornersAreErrors) {
    const UtmRect r = utmOf(55.6, 37.35, 55.9, 37.85);
    RecordingFetch f;
    f.road = "<html><body>Not a picture</body></html>";
    EXPECT_THROW(FetchStaticMap(100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch()), StaticMapError);
    QImage road = whitePicture(10, 10);
    drawMarker(road, {2, 2}, {8, 8});
    f.road = EncodeGif(road);
    f.satellite = QByteArray("GIF89a\x0A\x00\x0A\x00", 10);  // cut short
    EXPECT_THROW(FetchStaticMap(100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, f.fetch()), StaticMapError);
    const StaticMapFetch refusing = [](const QString&, QByteArray&, QString& error) {
        error = QStringLiteral("refused");
        return false;
    };
    try {
        FetchStaticMap(100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, refusing);
        ADD_FAILURE() << "no error";
    } catch (const StaticMapError& e) {
        EXPECT_STREQ(e.what(), "refused");
    }
    f.requests.clear();
    EXPECT_THROW(FetchStaticMap(100, 80, 0, r.e1, r.n1, r.e2, r.n2, f.fetch()), StaticMapError);
    EXPECT_THROW(FetchStaticMap(100, 80, r.zone, std::nan(""), r.n1, r.e2, r.n2, f.fetch()), StaticMapError);
    EXPECT_TRUE(f.requests.empty());
    // Equal corners: the closest zoom, not an overflow.
    f.satellite = EncodeGif(whitePicture(10, 10));
    FetchStaticMap(100, 80, r.zone, r.e1, r.n1, r.e1, r.n1, f.fetch());
    ASSERT_EQ(f.requests.size(), 2u);
    EXPECT_EQ(queryValue(f.requests[0], "zoom"), "21");
}

// ---- over HTTP ----

struct ServedMaps {
    LocalHttpServer server;
    QImage satellite = satellitePicture(100, 80);
    QByteArray roadGif, satelliteGif;
    ServedMaps() {
        QImage road = whitePicture(100, 80);
        drawMarker(road, {30, 20}, {70, 50});
        roadGif = EncodeGif(road);
        satelliteGif = EncodeGif(satellite);
        server.respond = [this](const QByteArray& target) {
            LocalHttpServer::Answer a;
            a.body = target.contains("maptype=roadmap") ? roadGif : satelliteGif;
            return a;
        };
    }
};

TEST(StaticMapHttp, FetchesBothPicturesFromTheService) {
    ServedMaps t;
    ASSERT_TRUE(t.server.listening());
    const UtmRect r = utmOf(55.6, 37.35, 55.9, 37.85);
    const QImage result =
        FetchStaticMap(100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, HttpStaticMapFetch(t.server.address() + "/", 5000));
    EXPECT_TRUE(samePixels(result, t.satellite.copy(30, 20, 40, 30)));
    ASSERT_EQ(t.server.targets.size(), 2);
    EXPECT_TRUE(t.server.targets[0].startsWith("/maps/api/staticmap?center=")) << t.server.targets[0].toStdString();
    EXPECT_EQ(queryValue(QString::fromLatin1(t.server.targets[0]), "maptype"), "roadmap");
    EXPECT_EQ(queryValue(QString::fromLatin1(t.server.targets[1]), "maptype"), "satellite");
    const QByteArray agent = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    EXPECT_EQ(t.server.userAgents, QList<QByteArray>({agent, agent}));
}

TEST(StaticMapHttp, FailuresGiveOneMessageAndKeepThePicture) {
    struct Case {
        const char* what;
        LocalHttpServer::Answer answer;
        const char* reason;
    };
    const Case cases[] = {
        {"status 404", {404, "Not Found", "text/plain", "no such map", false}, "status 404 Not Found"},
        {"an HTML page", {200, "OK", "text/html", "<html><body>Sign in first</body></html>", false}, "not a GIF"},
        {"no answer", {200, "OK", "", "", true}, "no answer within 300 ms"},
    };
    const UtmRect r = utmOf(55.6, 37.35, 55.9, 37.85);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServedMaps t;
        t.server.respond = [&c](const QByteArray&) { return c.answer; };
        test::ScriptedDialogs scripted;
        test::ScopedDialogs installed(scripted);
        QWidget window;
        QImage picture = satellitePicture(5, 5);
        const QImage before = picture;
        EXPECT_FALSE(LoadStaticMap(&window, t.server.address(), 100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, picture, 300));
        EXPECT_EQ(picture, before);
        ASSERT_EQ(scripted.kinds(), QStringList{"message"});
        EXPECT_TRUE(scripted.calls[0].text.startsWith("The map could not be loaded: ")) << scripted.calls[0].text.toStdString();
        EXPECT_TRUE(scripted.calls[0].text.contains(QLatin1String(c.reason))) << scripted.calls[0].text.toStdString();
        EXPECT_EQ(t.server.targets.size(), 1);
        EXPECT_TRUE(window.isEnabled());
    }
    // And a map that loads replaces the picture without a word; the window waits disabled.
    ServedMaps t;
    test::ScriptedDialogs scripted;
    test::ScopedDialogs installed(scripted);
    QWidget window;
    QList<bool> enabledWhileAsked;
    const auto serve = t.server.respond;
    t.server.respond = [&](const QByteArray& target) {
        enabledWhileAsked << window.isEnabled();
        return serve(target);
    };
    QImage picture;
    EXPECT_TRUE(LoadStaticMap(&window, t.server.address(), 100, 80, r.zone, r.e1, r.n1, r.e2, r.n2, picture, 5000));
    EXPECT_TRUE(samePixels(picture, t.satellite.copy(30, 20, 40, 30)));
    EXPECT_TRUE(scripted.calls.empty());
    EXPECT_EQ(enabledWhileAsked, QList<bool>({false, false}));
    EXPECT_TRUE(window.isEnabled());
}

TEST(StaticMapHttp, TheServiceAddressComesFromTheSettings) {
    QTemporaryDir dir;
    SetSettingsFilePath(dir.filePath("settings.in").toStdString());
    test::ScriptedDialogs scripted;
    test::ScopedDialogs installed(scripted);
    EXPECT_EQ(StaticMapServiceOrMessage(nullptr), QString());
    ASSERT_EQ(scripted.kinds(), QStringList{"message"});
    EXPECT_TRUE(scripted.calls[0].text.contains(QLatin1String("\"mapservice\""))) << scripted.calls[0].text.toStdString();
    struct Case {
        const char* address;
        bool usable;
    };
    const Case cases[] = {{"https://maps.example.org", true},      {"http://127.0.0.1:8080", true},
                          {"ftp://maps.example.org", false},       {"maps.example.org", false},
                          {"https://user:secret@maps.example.org", false}, {"https://maps.example.org/?key=1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        {
            IniFile ini(SettingsFilePath());
            ini.writeString(CommonSection, StaticMapServiceKey, c.address);
        }
        scripted.calls.clear();
        EXPECT_EQ(StaticMapServiceOrMessage(nullptr), c.usable ? QString::fromLatin1(c.address) : QString());
        EXPECT_EQ(scripted.calls.size(), c.usable ? 0u : 1u);
        EXPECT_EQ(StaticMapAddressProblem(QString::fromLatin1(c.address)).isEmpty(), c.usable);
    }
    SetSettingsFilePath("");
}

TEST(StaticMapHttp, GetReportsStatusAndRefusesOtherSchemes) {
    LocalHttpServer server;
    server.respond = [](const QByteArray&) {
        return LocalHttpServer::Answer{503, "Service Unavailable", "text/plain", "later", false};
    };
    QByteArray body = "old";
    QString error;
    EXPECT_FALSE(HttpGetToStream(server.address() + "/x", body, error, 5000));
    EXPECT_EQ(error, "the service answered with status 503 Service Unavailable");
    EXPECT_FALSE(HttpGetToStream("file:///etc/hostname", body, error, 5000));
    EXPECT_TRUE(body.isEmpty());
    EXPECT_TRUE(error.startsWith("not an http or https address")) << error.toStdString();
    server.respond = [](const QByteArray&) { return LocalHttpServer::Answer{200, "OK", "text/plain", "hello", false}; };
    EXPECT_TRUE(HttpGetToStream(server.address() + "/x", body, error, 5000)) << error.toStdString();
    EXPECT_EQ(body, "hello");
    EXPECT_EQ(server.connections, 2);
}

}  // namespace
}  // namespace quor
