// "Load google map" on the station plan, against a map service on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>

#include <map>

#include "core/settings/inifile.h"
#include "core/survey/utm.h"
#include "gif_fixture.h"
#include "local_http_server.h"
#include "plan_fixture.h"
#include "ui/chart/charttools.h"
#include "ui/staticmap.h"
#include "views/survey/utmzone.h"

namespace quor {
namespace {

using test::LocalHttpServer;
using test::PlanFixture;
using test::Station;

// Serves pictures of the requested size: a road map with its marker 3 pixels inside the
// corners and a satellite picture of 4-pixel squares.
struct MapService {
    LocalHttpServer server;
    std::map<std::pair<int, int>, std::pair<QByteArray, QByteArray>> pictures;

    MapService() {
        server.respond = [this](const QByteArray& target) {
            const QString query = QUrl::fromPercentEncoding(target);
            // The text between "size=" and the next '&' is read as WxH; for example
            // "size=640x480&maptype=roadmap" gives w = 640 and h = 480, and with no size parameter
            // both come out 0.
            const QString size = query.section(QStringLiteral("size="), 1).section(QLatin1Char('&'), 0, 0);
            const int w = size.section(QLatin1Char('x'), 0, 0).toInt(), h = size.section(QLatin1Char('x'), 1).toInt();
            const auto& [road, satellite] = picturesOf(w, h);
            LocalHttpServer::Answer a;
            // Requests with "maptype=roadmap" get the road map with the marker; every other
            // request gets the satellite picture of the same size.
            a.body = query.contains(QLatin1String("maptype=roadmap")) ? road : satellite;
            return a;
        };
    }
    // Pictures are cached per size, so repeated requests for one size get identical bytes; the
    // returned reference stays valid because std::map never moves its elements on insert.
    const std::pair<QByteArray, QByteArray>& picturesOf(int w, int h) {
        auto it = pictures.find({w, h});
        if (it != pictures.end()) return it->second;
        QImage road(w, h, QImage::Format_RGB32), satellite(w, h, QImage::Format_RGB32);
        road.fill(Qt::white);
        // The marker is a diagonal from (3, 3) to (w-3, h-3), one pixel per step along the longer
        // side so it has no gaps. For w = 100 and h = 60, n = 94, and step 47 lands on (50, 30).
        const int n = std::max(w, h) - 6;
        for (int i = 0; i <= n; ++i)
            road.setPixel(3 + static_cast<int>(std::lround(double(i) * (w - 6) / n)),
                          3 + static_cast<int>(std::lround(double(i) * (h - 6) / n)), kStaticMapMarker);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Each 4x4 block gets one colour, and p cycles from 0 to 249. The block at the
                // origin has p = 0, so it is qRgb(0, 60, 250); the corner 3 pixels in is still in
                // that block.
                const int p = (x / 4 + 7 * (y / 4)) % 250;
                satellite.setPixel(x, y, qRgb(p, 60, 250 - p));
            }
        return pictures[{w, h}] = {test::EncodeGif(road), test::EncodeGif(satellite)};
    }
    // Any request makes the service fail in this way from now on.
    void failWith(LocalHttpServer::Answer a) {
        // The answer is captured by value. The closure replaces the one that parses sizes, so the
        // picture cache is no longer consulted.
        server.respond = [a](const QByteArray&) { return a; };
    }
};

// Opens three stations in UTM units, points the settings at the local service and answers the zone
// dialog by script.
struct MapPlan : PlanFixture {
    MapService service;
    // zone and km are the answers typed into the zone dialog. zoneDialogs counts only the Tutmfrm
    // dialogs that were executed.
    int zone = 37;
    bool km = false;
    int zoneDialogs = 0;

    explicit MapPlan(bool kilometres = false) : km(kilometres) {
        // In kilometres the same places are stored as a thousandth; for example, 400000 m becomes
        // 400.
        const double f = km ? 0.001 : 1.0;
        open({Station("a", 400000 * f, 6170000 * f), Station("b", 401000 * f, 6170500 * f),
              Station("c", 402000 * f, 6171000 * f)});
        setAddress(service.server.address());
        scripted.dialogs.onExec = [this](QDialog* d) {
            auto* u = qobject_cast<Tutmfrm*>(d);
            // Any other dialog returns 0, and the zone dialog is accepted with the fixture's zone
            // and unit.
            if (u == nullptr) return 0;
            ++zoneDialogs;
            u->SpinEdit1->setValue(zone);
            u->CheckBox1->setChecked(km);
            return static_cast<int>(QDialog::Accepted);
        };
    }
    void setAddress(const QString& address) {
        IniFile ini(SettingsFilePath());
        // An empty address is written as an empty string, which the command treats as having no
        // service.
        ini.writeString(CommonSection, StaticMapServiceKey, address.toStdString());
    }
    void press(Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(form->SpeedButton10, b);
        // The layout after the press lets the chart settle before any checks read pixels or plot
        // rectangles.
        layout();
    }
    QString lastRoadQuery() const {
        // The search runs backwards, so the most recent roadmap request wins; the result is empty
        // if there was none.
        for (qsizetype i = service.server.targets.size(); i-- > 0;)
            if (service.server.targets[i].contains("maptype=roadmap"))
                return QUrl::fromPercentEncoding(service.server.targets[i]);
        return {};
    }
};

// Each edge is allowed 1 unit of difference, since the plot rectangle is in whole pixels.
void expectNear(QRectF a, QRectF b) {
    EXPECT_NEAR(a.left(), b.left(), 1.0);
    EXPECT_NEAR(a.top(), b.top(), 1.0);
    EXPECT_NEAR(a.right(), b.right(), 1.0);
    EXPECT_NEAR(a.bottom(), b.bottom(), 1.0);
}

TEST(PlanStaticMap, ThePictureCoversThePlotAndFlipsOnAnInvertedLeftAxis) {
    MapPlan t;
    t.press();
    ImageTool* tool = t.form->backgroundTool;
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(t.scripted.dialogs.messages.isEmpty()) << t.scripted.dialogs.messages.join('|').toStdString();
    EXPECT_EQ(t.zoneDialogs, 1);
    EXPECT_EQ(utmZone, 37);
    // One press makes two requests: the road map that locates the marker and the satellite picture
    // that is shown.
    EXPECT_EQ(t.service.server.targets.size(), 2);
    EXPECT_TRUE(tool->active);
    EXPECT_FALSE(tool->flipVertical);
    EXPECT_EQ(t.form->Chart1->tools().front().get(), tool);  // drawn first, behind everything
    const QRect plot = t.form->Chart1->plotRect();
    expectNear(tool->plotRect(), QRectF(plot.left(), plot.top(), plot.width(), plot.height()));
    // The satellite picture cut at the marker's ends, 3 pixels in from each side.
    EXPECT_EQ(tool->picture.size(), StaticMapRequestSize(plot.width(), plot.height()) - QSize(6, 6));
    // Alpha is masked off; the cropped pixel (0, 0) comes from satellite block p = 0.
    EXPECT_EQ(tool->picture.pixel(0, 0) & 0xFFFFFF, qRgb(0, 60, 250) & 0xFFFFFF);

    t.form->Chart1->leftAxis()->setInverted(true);
    t.layout();
    t.press();
    ASSERT_EQ(t.form->backgroundTool, tool);  // the same tool, still first
    EXPECT_EQ(t.form->Chart1->tools().front().get(), tool);
    EXPECT_TRUE(tool->flipVertical);
    EXPECT_EQ(t.form->backgroundCorners->count(), 2);
    expectNear(tool->plotRect().normalized(), QRectF(plot.left(), plot.top(), plot.width(), plot.height()));
    EXPECT_GT(tool->plotRect().top(), tool->plotRect().bottom());  // the largest Y at the bottom

    // Another button hides the picture and asks nothing.
    t.press(Qt::RightButton);
    EXPECT_FALSE(tool->active);
    // These counts come from the two left presses, each of which asked for the zone once and made
    // two requests; the right press added nothing.
    EXPECT_EQ(t.zoneDialogs, 2);
    EXPECT_EQ(t.service.server.targets.size(), 4);
}

TEST(PlanStaticMap, KilometreUnitsMultiplyTheCornersBy1000) {
    for (bool km : {true, false}) {
        SCOPED_TRACE(km ? "km" : "m");
        MapPlan t(km);
        t.press();
        ASSERT_NE(t.form->backgroundCorners, nullptr);
        ASSERT_EQ(t.form->backgroundCorners->count(), 2);
        // f turns the stored corners back into metres before they are converted to latitude and
        // longitude.
        const double f = km ? 1000.0 : 1.0;
        const double x1 = t.form->backgroundCorners->xValue(0), y1 = t.form->backgroundCorners->yValue(0);
        const double x2 = t.form->backgroundCorners->xValue(1), y2 = t.form->backgroundCorners->yValue(1);
        // The first corner lies west of the westernmost station and north of the northernmost one.
        EXPECT_LT(x1, 400000 / f);
        EXPECT_GT(y1, 6171000 / f);
        double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
        // The northing is passed before the easting.
        UtmToLatLon(37, f * y1, f * x1, lat1, lon1);
        UtmToLatLon(37, f * y2, f * x2, lat2, lon2);
        EXPECT_NEAR(lat1, 55.67, 0.05);
        // The road request draws the corner-to-corner path with six decimals per coordinate.
        const QString path = QString::asprintf("path=color:0x123456FF|weight:2|%.6f,%.6f|%.6f,%.6f&", lat1, lon1, lat2, lon2);
        EXPECT_TRUE(t.lastRoadQuery().contains(path)) << t.lastRoadQuery().toStdString() << "\n" << path.toStdString();
        EXPECT_TRUE(t.form->backgroundTool->active);
    }
}

TEST(PlanStaticMap, AFailedMapKeepsThePictureAndItsPlace) {
    struct Case {
        const char* what;
        LocalHttpServer::Answer answer;
    };
    const Case cases[] = {
        {"status 404", {404, "Not Found", "text/plain", "gone", false}},
        {"an HTML page", {200, "OK", "text/html", "<html>Please sign in</html>", false}},
        {"no answer", {200, "OK", "", "", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapPlan t;
        t.press();
        // The timeout is set after the first, successful press, which keeps the unanswered case
        // short.
        t.form->mapTimeoutMs = 300;
        ImageTool* tool = t.form->backgroundTool;
        ASSERT_NE(tool, nullptr);
        ASSERT_FALSE(tool->picture.isNull());
        const QImage before = tool->picture;
        ChartSeries* corners = t.form->backgroundCorners;
        const QRectF placed(QPointF(corners->xValue(0), corners->yValue(0)), QPointF(corners->xValue(1), corners->yValue(1)));
        // The user moves the view, then the service fails.
        ChartAxis* bottom = t.form->Chart1->bottomAxis();
        // The view moves 300 units so a correct failure must leave the corners on their old values
        // and not on the new view.
        bottom->setMinMax(bottom->minimum() + 300, bottom->maximum() + 300);
        t.layout();
        t.service.failWith(c.answer);
        t.press();
        ASSERT_EQ(t.scripted.dialogs.messages.size(), 1);
        EXPECT_TRUE(t.scripted.dialogs.messages[0].startsWith("The map could not be loaded: "))
            << t.scripted.dialogs.messages[0].toStdString();
        // The failing press adds only one request after the first two.
        EXPECT_EQ(t.service.server.targets.size(), 3);
        EXPECT_TRUE(tool->picture == before);
        EXPECT_TRUE(tool->active);
        // Still over the same plan values.
        ASSERT_EQ(corners->count(), 2);
        EXPECT_EQ(QRectF(QPointF(corners->xValue(0), corners->yValue(0)), QPointF(corners->xValue(1), corners->yValue(1))),
                  placed);
        // After a failure the form and the map button are usable again.
        EXPECT_TRUE(t.form->isEnabled());
        EXPECT_TRUE(t.form->SpeedButton10->isEnabled());
    }
}

TEST(PlanStaticMap, WithoutAServiceAddressNothingIsAsked) {
    MapPlan t;
    t.setAddress(QString());
    t.press();
    ASSERT_EQ(t.scripted.dialogs.messages.size(), 1);
    // The message names the settings key the user has to fill in.
    EXPECT_TRUE(t.scripted.dialogs.messages[0].contains(QLatin1String("mapservice")));
    EXPECT_EQ(t.zoneDialogs, 0);
    EXPECT_EQ(t.form->backgroundTool, nullptr);
    EXPECT_EQ(t.service.server.connections, 0);
    // With the address the same command reaches the service; without it again, nothing does.
    t.setAddress(t.service.server.address());
    t.press();
    // Each press that reaches the service makes two connections; the later presses without an
    // address or with a cancelled zone dialog add none.
    EXPECT_EQ(t.service.server.connections, 2);
    t.setAddress(QString());
    t.press();
    EXPECT_EQ(t.service.server.connections, 2);
    EXPECT_EQ(t.scripted.dialogs.messages.size(), 2);
    // A cancelled zone dialog asks nothing either.
    t.setAddress(t.service.server.address());
    // Every dialog is now rejected, the zone dialog included.
    t.scripted.dialogs.onExec = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    t.press();
    EXPECT_EQ(t.service.server.connections, 2);
}

}  // namespace
}  // namespace quor
