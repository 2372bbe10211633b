#include "views/section/pseudosection.h"
#include "ui/chart/charttools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "ui/chart/chartglobals.h"
#include "ui/chart/chartseries.h"
#include "ui/viewkit/panefactory.h"
#include "ui/viewkit/panes.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

class PseudoSectionSettings : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DisplayState display;
    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 0;
        noLoadChartLooks = false;
    }
    void TearDown() override { SetSettingsFilePath(""); }
};

TEST_F(PseudoSectionSettings, DestroyWritesKeysInOrderWithDefaults) {
    {
        TPseudoSection view(display);
        view.dataKind = 0;
    }
    IniFile ini(SettingsFilePath());
    const std::vector<std::string> keys = {"pal", "ipal", "Numlevels", "drawgrid", "MarginLeft", "MarginRight",
                                           "MarginTop", "MarginBottom", "CBVisible", "JoinedLevelScale",
                                           "LinesVisible", "axisfont"};
    EXPECT_EQ(ini.readSectionKeys("PS00"), keys);
    const std::vector<std::pair<const char*, const char*>> values = {
        {"Numlevels", "10"}, {"drawgrid", "0"},  {"MarginLeft", "25"}, {"MarginRight", "70"},
        {"MarginTop", "20"}, {"MarginBottom", "20"}, {"CBVisible", "1"}, {"JoinedLevelScale", "0"},
        {"LinesVisible", "1"}};
    for (const auto& [key, value] : values) EXPECT_EQ(ini.readString("PS00", key, "?"), value) << key;
    EXPECT_NE(ini.readString("PS00", "axisfont", "").find("arial"), std::string::npos);
    EXPECT_TRUE(ini.sectionExists("PS00_ps_axes"));
}

TEST_F(PseudoSectionSettings, ReadBackClampsLevelsAndSkipsOtherData) {
    {
        IniFile ini(SettingsFilePath());
        ini.writeInteger("PS01", "Numlevels", 1);
        ini.writeInteger("PS01", "MarginRight", 90);
        ini.writeBool("PS01", "CBVisible", false);
    }
    TPseudoSection view(display);
    view.LoadSettings("");  // no data kind: nothing read
    EXPECT_EQ(view.data.levelCount, 10);
    view.dataKind = 1;
    view.LoadSettings("");
    EXPECT_EQ(view.data.levelCount, 2);
    EXPECT_EQ(view.chartMargins().right(), 90);
    EXPECT_FALSE(view.colorBarVisible);
    view.dataKind = -1;  // nothing written for other data
}

TEST_F(PseudoSectionSettings, CrossPlotOwnerWritesNothing) {
    {
        QWidget owner;
        owner.setObjectName("CorPlot");
        auto* view = new TPseudoSection(display, &owner);
        view->dataKind = 0;
    }
    IniFile ini(SettingsFilePath());
    EXPECT_FALSE(ini.sectionExists("PS00"));
}

TEST_F(PseudoSectionSettings, SavedPointSeriesLookReturns) {
    {
        TPseudoSection view(display);
        view.dataKind = 0;
        view.pointSeries->seriesLook().linePen.width = 5;
    }
    TPseudoSection view(display);
    EXPECT_NE(view.pointSeries->look().linePen.width, 5);
    view.dataKind = 0;
    view.LoadSettings("");
    EXPECT_EQ(view.pointSeries->look().linePen.width, 5);
}

TEST_F(PseudoSectionSettings, FactoryMakesThePaneAndFillProtocolReachesTheStore) {
    QWidget host;
    PaneObject pane = paneFactories()[PanePseudoSection](&host, display);
    auto* view = dynamic_cast<TPseudoSection*>(pane.view);
    ASSERT_NE(view, nullptr);
    view->pointCount = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) view->AddPoint(j == 0, 10.0 * i, 1.0 + j, 1.0 + i + j);
    EXPECT_EQ(view->pointCount, 10);
    view->Retriangulate(true);
    EXPECT_GT(view->triangleCount, 0);
    view->UpdateLevels();
    view->RenderContours();
    EXPECT_FALSE(view->data.contourPicture.empty());
}

// A line of three stations, two at one position; markers at the stations.
TEST_F(PseudoSectionSettings, MarkersAndPicking) {
    project = po{};
    for (const auto& [name, pos] : std::vector<std::pair<std::string, double>>{{"Station1", 0}, {"S2", 50}, {"S3", 50}}) {
        StationData st;
        st.name = name;
        st.linePos = pos;
        project.profile.lineStations.push_back(st);
    }
    TPseudoSection view(display);
    view.resize(400, 300);
    view.pointCount = 5;
    view.stationMarks = {{0, 1}, {50, 1}, {50, 1}};
    view.UpdateStationMarkers(1);
    ASSERT_EQ(view.stationSeries->count(), 3);
    EXPECT_EQ(view.stationSeries->label(0), "Stati");
    EXPECT_EQ(view.stationSeries->pointColor(1), 0x0000FF);
    EXPECT_EQ(view.stationSeries->pointColor(0), 0);
    view.stationMarks.pop_back();  // a station without values: no markers
    view.UpdateStationMarkers(0);
    EXPECT_EQ(view.stationSeries->count(), 0);

    EXPECT_EQ(view.NearestStation(40), 1);  // the first of two at one position
    EXPECT_EQ(view.NearestStation(-5), 0);
    std::vector<int> picked;
    view.onChangeStation = [&](int s) { picked.push_back(s); };
    view.replot();
    const QRect r = view.axisRect()->rect();
    view.mouseX = 49;
    view.SectionMouseDown(Qt::LeftButton, r.center().x(), r.center().y());
    view.SectionMouseDown(Qt::RightButton, r.center().x(), r.center().y());
    view.SectionMouseDown(Qt::LeftButton, r.right() + 20, r.center().y());  // on the colour bar
    EXPECT_EQ(picked, std::vector<int>{1});
    // Through the real mouse: a move over x near 0 and a left press pick the first station.
    view.bottomAxis()->qcpAxis()->setRange(-100, 60);
    const int px = r.center().x();
    const QPointF at(px, r.center().y());
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(px, r.center().y()));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(px, r.center().y()));
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_NEAR(view.mouseX, -20, 2);
    EXPECT_EQ(picked.back(), 0);
    EXPECT_FALSE(view.statusText().empty());
    project = po{};
}

// A section of a window's own values belongs to no line: presses and clicks on the markers pick
// no station and a double click beside the plot opens no menu; with the line's commands both do.
TEST_F(PseudoSectionSettings, AWindowsOwnSectionPicksNoStationAndOpensNoMenu) {
    project = po{};
    for (int i = 0; i < 3; ++i) {
        StationData st;
        st.name = "S" + std::to_string(i);
        st.linePos = 10.0 * i;
        project.profile.lineStations.push_back(st);
    }
    for (const bool lineCommands : {true, false}) {
        SCOPED_TRACE(lineCommands);
        test::ScriptedDialogs dialogs;
        test::ScopedDialogs scoped{dialogs};
        TPseudoSection view(display);
        view.lineCommands = lineCommands;
        view.resize(400, 300);
        view.pointCount = 5;
        view.stationMarks = {{0, 1}, {10, 1}, {20, 1}};
        view.UpdateStationMarkers(0);
        std::vector<int> picked;
        view.onChangeStation = [&](int s) { picked.push_back(s); };
        view.replot();
        const QRect r = view.axisRect()->rect();
        view.mouseX = 10;
        view.SectionMouseDown(Qt::LeftButton, r.center().x(), r.center().y());
        view.SeriesClick(view.stationSeries, 2, Qt::LeftButton);
        dialogs.popupAnswers.push_back("");
        QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(r.left() - 10, r.center().y()));
        EXPECT_EQ(picked, lineCommands ? std::vector<int>({1, 2}) : std::vector<int>{});
        EXPECT_EQ(dialogs.kinds(), lineCommands ? QStringList{"popup"} : QStringList{});
    }
    project = po{};
}

// A section of `stations` stations 20 m apart with `depths` points each (the first flagged),
// triangulated, contoured and shown on screen; with marks, a station mark over each.
void ShowGridSection(TPseudoSection& view, int stations, int depths, bool marks) {
    view.resize(500, 320);
    view.pointCount = 1;
    for (int i = 0; i < stations; ++i) {
        if (marks) view.stationMarks.push_back({20.0 * i, 1.0});
        for (int j = 0; j < depths; ++j) view.AddPoint(j == 0, 20.0 * i, 1.0 + 2 * j, 10.0 + 7 * i + 5 * j * (i % 2 + 1));
    }
    view.Retriangulate(true);
    view.UpdateLevels();
    view.RenderContours();
    view.Redraw();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
}

// A drawn section of four stations: a new current station repaints the markers only, and the
// window then shows what a repaint of the whole chart shows.
TEST_F(PseudoSectionSettings, MovingTheCurrentStationLeavesTheContourPictureAsDrawn) {
    project = po{};
    for (int i = 0; i < 4; ++i) {
        StationData st;
        st.name = "P" + std::to_string(i);
        st.linePos = 20.0 * i;
        project.profile.lineStations.push_back(st);
    }
    TPseudoSection view(display);
    ASSERT_NO_FATAL_FAILURE(ShowGridSection(view, 4, 3, true));
    ASSERT_FALSE(view.data.contourPicture.empty());
    ASSERT_GT(view.contourPictureDraws, 0);
    const QImage before = view.grab().toImage();
    const int draws = view.contourPictureDraws;

    for (int s : {2, 3, 0}) {
        SCOPED_TRACE(s);
        view.UpdateStationMarkers(s);
        QApplication::processEvents();
        EXPECT_EQ(view.contourPictureDraws, draws);
        EXPECT_EQ(view.currentStation, s);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(view.stationSeries->pointColor(i), i == s ? 0x0000FF : 0);
    }
    const QImage moved = view.grab().toImage();
    EXPECT_NE(moved, before);  // the red marker went from station 1 to station 0
    view.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_GT(view.contourPictureDraws, draws);
    EXPECT_EQ(view.grab().toImage(), moved);

    // New marks (a renamed station) are a change of the chart: drawn as a whole.
    project.profile.lineStations[1].name = "Q1";
    const int whole = view.contourPictureDraws;
    view.UpdateStationMarkers(1);
    QApplication::processEvents();
    EXPECT_EQ(view.stationSeries->label(1), "Q1");
    EXPECT_GT(view.contourPictureDraws, whole);
    project = po{};
}

// The contour picture is painted once and laid again by every replot that finds it and its
// place unchanged, pixel for pixel as its polygons paint it (an export paints the polygons).
// A new picture, another size and a see-through picture over a background are painted anew.
TEST_F(PseudoSectionSettings, ARepeatedReplotLaysTheContourPictureAsPainted) {
    project = po{};
    TPseudoSection view(display);
    ASSERT_NO_FATAL_FAILURE(ShowGridSection(view, 6, 4, false));
    ASSERT_GT(view.contourPicturePaints, 0);
    const int paints = view.contourPicturePaints, draws = view.contourPictureDraws;
    const QImage laid = view.toPixmap(0, 0, 1.0).toImage();  // an export paints the polygons
    EXPECT_EQ(view.contourPicturePaints, paints + 1);
    view.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_GT(view.contourPictureDraws, draws);
    EXPECT_EQ(view.contourPicturePaints, paints + 1);
    const QImage shown = view.grab().toImage().convertToFormat(laid.format());
    const QRect plot = view.plotRect();
    EXPECT_EQ(shown.copy(plot), laid.copy(plot));

    // New values: a new picture.
    view.pointCount = 1;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j) view.AddPoint(j == 0, 20.0 * i, 1.0 + 2 * j, 90.0 - 7 * i - 3 * j);
    view.Retriangulate(false);
    view.UpdateLevels();
    view.RenderContours();
    view.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(view.contourPicturePaints, paints + 2);
    view.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(view.contourPicturePaints, paints + 2);
    // Another size.
    view.resize(420, 300);
    QApplication::processEvents();
    view.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(view.contourPicturePaints, paints + 3);
    // Over a background every replot paints the picture, see-through.
    view.imageTool->transparency = 40;
    view.replot(QCustomPlot::rpImmediateRefresh);
    view.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(view.contourPicturePaints, paints + 5);
}

// A long line's picture painted ahead on another thread for the next replot: that replot lays
// it as the image it would paint itself, pixel for pixel. A replot that finds the chart at
// another size paints its own.
TEST_F(PseudoSectionSettings, APicturePaintedAheadIsTheOneTheReplotWouldPaint) {
    project = po{};
    const auto fill = [](TPseudoSection& view, double step) {
        view.pointCount = 1;
        for (int i = 0; i < 1500; ++i)
            for (int j = 0; j < 20; ++j) view.AddPoint(j == 0, 20.0 * i, 1.0 + 2 * j, 10.0 + step * i + 5 * j * (i % 2 + 1));
        view.Retriangulate(true);
        view.UpdateLevels();
        view.RenderContours();
        view.Redraw();
    };
    const auto shown = [&](bool ahead) {
        auto view = std::make_unique<TPseudoSection>(display);
        view->resize(500, 320);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
        std::vector<QImage> images;
        fill(*view, 0.07);
        EXPECT_GT(view->data.contourPicture.size(), 20000u);
        if (ahead) view->PrepareImage();
        view->replot(QCustomPlot::rpImmediateRefresh);
        images.push_back(view->grab().toImage());
        fill(*view, 0.05);
        if (ahead) view->PrepareImage();
        view->resize(520, 300);
        QApplication::processEvents();
        view->replot(QCustomPlot::rpImmediateRefresh);
        images.push_back(view->grab().toImage());
        return std::pair(std::move(view), images);
    };
    const auto [own, painted] = shown(false);
    const auto [ahead, laid] = shown(true);
    EXPECT_EQ(own->contourPicturesLaidAhead, 0);
    EXPECT_EQ(ahead->contourPicturesLaidAhead, 1);
    EXPECT_EQ(ahead->contourPicturePaints, own->contourPicturePaints);
    ASSERT_EQ(laid.size(), painted.size());
    for (size_t k = 0; k < laid.size(); ++k) EXPECT_TRUE(laid[k] == painted[k]) << k;
}

// A long line's picture is made for the pixels of the chart that shows it: the band pieces of
// triangles that fill none of them are left out, and the chart shows exactly what the whole
// picture shows. An export on other pixels makes it for those; a picture seen through (over a
// background) is made whole.
TEST_F(PseudoSectionSettings, ALongLinesPictureIsMadeForThePixelsThatShowIt) {
    project = po{};
    auto view = std::make_unique<TPseudoSection>(display);
    view->resize(500, 320);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QApplication::processEvents();
    view->pointCount = 1;
    for (int i = 0; i < 6800; ++i)
        for (int j = 0; j < 10; ++j)
            view->AddPoint(j == 0, 5.0 * i, 1.0 + 2 * j, 50 + 20 * std::sin(i / 45.0) * std::cos(j / 1.3) + 3 * std::sin(i * 1.7));
    view->Retriangulate(true);
    view->UpdateLevels();
    view->StartContours();
    view->FinishContours();
    view->Redraw();
    view->PrepareImage();
    view->replot(QCustomPlot::rpImmediateRefresh);
    ASSERT_NE(view->data.contourPictureGrid(), nullptr);
    EXPECT_EQ(view->contourPicturesRefit, 0);
    EXPECT_EQ(view->contourPicturesLaidAhead, 1);
    const size_t made = view->data.contourPicture.size();
    const QImage shown = view->grab().toImage();
    // An export at twice the size.
    const QImage twice = view->toPixmap(0, 0, 2.0).toImage();
    EXPECT_EQ(view->contourPicturesRefit, 1);
    EXPECT_GT(view->data.contourPicture.size(), made);

    // See-through: the whole picture, which the chart then shows alike, also when opaque again.
    view->imageTool->transparency = 40;
    view->Redraw();
    EXPECT_EQ(view->data.contourPictureGrid(), nullptr);
    EXPECT_GT(view->data.contourPicture.size(), made * 2);
    view->imageTool->transparency = 0;
    EXPECT_TRUE(view->toPixmap(0, 0, 2.0).toImage() == twice);
    view->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_TRUE(view->grab().toImage() == shown);
    EXPECT_EQ(view->contourPicturesRefit, 1);

    view->Redraw();
    view->replot(QCustomPlot::rpImmediateRefresh);
    ASSERT_NE(view->data.contourPictureGrid(), nullptr);
    EXPECT_EQ(view->data.contourPicture.size(), made);
    EXPECT_TRUE(view->grab().toImage() == shown);

    // Zoomed in on a few stations: only the triangles in the plot are drawn, and the chart
    // shows what the whole picture shows there.
    const QRect plot = view->plotRect();
    view->zoomToRect(QRect(plot.left() + plot.width() / 3, plot.top() + 10, 12, plot.height() - 30));
    view->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(view->contourPicturesRefit, 2);
    ASSERT_NE(view->data.contourPictureGrid(), nullptr);
    EXPECT_LT(view->data.contourPicture.size(), made);
    const QImage zoomed = view->grab().toImage();
    view->data.RenderContours();
    view->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(view->contourPicturesRefit, 2);
    EXPECT_TRUE(view->grab().toImage() == zoomed);
    EXPECT_FALSE(zoomed == shown);
}

// Two long sections filled as a line's layout fills them: the second one's points are put in
// while the first one's triangles are made on another thread, and the second takes the first
// one's triangles, on another thread too, while the first one's picture is still being drawn
// on another thread. Both
// sections' triangles and pictures are the ones made at once, one section after the other.
TEST_F(PseudoSectionSettings, PicturesDrawnApartEqualThoseDrawnAtOnce) {
    project = po{};
    const int stations = 3700, spacings = 20;
    auto fill = [&](TPseudoSection& view, int kind) {
        view.dataKind = kind;
        view.pointCount = 1;
        for (int i = 0; i < stations; ++i)
            for (int j = 0; j < spacings; ++j)
                view.AddPoint(j == 0, 10.0 * i, 1.5 * std::pow(1.3, j),
                              kind == 0 ? 100 + 50 * std::sin(i * 0.01 + j * 0.3) : 5 + 3 * std::cos(i * 0.02 - j * 0.2));
    };
    auto drawn = [&](bool apart) {
        auto first = std::make_unique<TPseudoSection>(display);
        auto second = std::make_unique<TPseudoSection>(display);
        fill(*first, 0);
        if (apart) {
            first->StartRetriangulate(true);
            fill(*second, 1);
            first->FinishRetriangulate();
        } else {
            first->Retriangulate(true);
        }
        first->UpdateLevels();
        if (apart) first->StartContours();
        else first->RenderContours();
        if (!apart) fill(*second, 1);
        if (apart) {
            EXPECT_TRUE(second->data.CanAdoptTriangulation(first->data));
            second->StartRetriangulate(false, &first->data);
            second->FinishRetriangulate();
        } else {
            EXPECT_TRUE(second->data.AdoptTriangulation(first->data));
            second->Retriangulate(false);
        }
        second->UpdateLevels();
        if (apart) second->StartContours();
        else second->RenderContours();
        first->FinishContours();
        second->FinishContours();
        return std::pair(std::move(first), std::move(second));
    };
    const auto [first, second] = drawn(false);
    const auto [firstApart, secondApart] = drawn(true);
    ASSERT_GT(first->pointCount, 65536);
    for (const auto& [at, apart] : {std::pair(first.get(), firstApart.get()), std::pair(second.get(), secondApart.get())}) {
        EXPECT_GT(at->triangleCount, 100000);
        EXPECT_EQ(at->triangleCount, apart->triangleCount);
        EXPECT_EQ(at->userMax, apart->userMax);
        EXPECT_EQ(at->data.levels, apart->data.levels);
        for (int t = 1; t <= at->triangleCount; ++t)
            ASSERT_EQ(at->data.triangles[static_cast<size_t>(t)].vertex, apart->data.triangles[static_cast<size_t>(t)].vertex) << t;
        // Made for the pixels of the charts (of one size): the band pieces that fill none are
        // left out alike.
        ASSERT_NE(at->data.contourPictureGrid(), nullptr);
        ASSERT_NE(apart->data.contourPictureGrid(), nullptr);
        EXPECT_EQ(*at->data.contourPictureGrid(), *apart->data.contourPictureGrid());
        ASSERT_GT(at->data.contourPicture.size(), 50000u);
        ASSERT_EQ(at->data.contourPicture.size(), apart->data.contourPicture.size());
        for (size_t i = 0; i < at->data.contourPicture.size(); ++i) {
            const ContourShape &a = at->data.contourPicture[i], &b = apart->data.contourPicture[i];
            ASSERT_TRUE(a.filled == b.filled && a.color == b.color && a.points == b.points) << i;
        }
        EXPECT_EQ(at->data.contourBounds(), apart->data.contourBounds());
        // The plotted extents, found chunk by chunk on several threads: those of every point
        // in turn.
        const PseudoSectionData& d = apart->data;
        std::array<double, 4> expected = {d.vertices[1].x, d.vertices[1].x, d.vertices[1].y, d.vertices[1].y};
        for (int i = 2; i < d.pointCount; ++i) {
            const dVertex3d& v = d.vertices[static_cast<size_t>(i)];
            expected = {std::min(expected[0], v.x), std::max(expected[1], v.x), std::max(expected[2], v.y),
                        std::min(expected[3], v.y)};
        }
        EXPECT_EQ((std::array<double, 4>{d.minX, d.maxX, d.maxY, d.minY}), expected);
    }
}

}  // namespace
}  // namespace quor
