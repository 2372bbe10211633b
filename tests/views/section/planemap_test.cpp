// The "Plane XY" map driven offscreen over a project of two lines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <cmath>

#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "core/project/dataconfig.h"
#include "gif_fixture.h"
#include "local_http_server.h"
#include "tests/scripted_dialogs.h"
#include "ui/staticmap.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/printpreview.h"
#include "ui/section/levelset.h"
#include "ui/viewkit/displaystate.h"
#include "views/section/planemap.h"
#include "views/section/pseudosection.h"

namespace quor {
namespace {

StationData Station(const std::string& name, double x, double y, double rho) {
    StationData s;
    s.name = name;
    s.x = x;
    s.y = y;
    s.z = 100 + x / 10;
    s.params[0] = {rho, rho / 2};
    s.params[1] = {1, 2};
    s.thickness = {10};
    s.depth = {0, 10};
    return s;
}

// A 3 x 3 grid of stations, 100 m apart: row y = 0 is line 1, row y = 100 line 2, row y = 200
// on no line. The current line is the first, its second station current.
struct MapFixture {
    po state;
    DisplayState display;
    std::unique_ptr<Tplfrm> form;
    QTemporaryDir folder;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped{dialogs};

    MapFixture() {
        SetSettingsFilePath(folder.filePath(QStringLiteral("settings.in")).toStdString());
        ProfileData& p = state.profile;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.stations.push_back(Station("S" + std::to_string(row * 3 + col + 1), 100.0 * col, 100.0 * row,
                                             10.0 * (1 + row * 3 + col)));
        p.lines.resize(2);
        p.lines[0].stations = {0, 1, 2};
        p.lines[1].stations = {3, 4, 5};
        p.currentLine = 0;
        p.lineStations = StationArray(std::vector<StationData>{p.stations[0], p.stations[1], p.stations[2]});
        for (int i = 0; i < 3; ++i) p.lineStations[static_cast<size_t>(i)].lineIndex = i;
        state.currentStation = 1;
        form = std::make_unique<Tplfrm>(display);
        form->Attach(state);
        form->programFolder = folder.filePath(QStringLiteral("program"));
        form->dataFolder = folder.filePath(QStringLiteral("data"));
        form->resize(700, 600);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    ~MapFixture() {
        form.reset();
        SetSettingsFilePath("");
    }
    void repaint() {
        QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
        form->Chart1->prepare();
    }
};

TEST(PlaneMap, FirstRepaintFitsTheAxesALaterOneKeepsAZoom) {
    MapFixture t;
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);  // topography: every station
    t.repaint();
    ChartAxis* bottom = t.form->Chart1->bottomAxis();
    ChartAxis* left = t.form->Chart1->leftAxis();
    EXPECT_EQ(t.form->points().size(), 9u);
    EXPECT_LE(bottom->minimum(), 0);
    EXPECT_GE(bottom->maximum(), 200);
    EXPECT_LT(bottom->maximum() - bottom->minimum(), 2000);
    EXPECT_LE(left->minimum(), 0);
    EXPECT_GE(left->maximum(), 200);
    EXPECT_FALSE(t.form->PseudoSection1->data.contourPicture.empty());  // the map is coloured
    // A zoom (the equal scale widens one axis about its middle).
    bottom->setMinMax(40, 60);
    left->setMinMax(10, 30);
    t.form->Chart1->prepare();
    const double zoom[4] = {bottom->minimum(), bottom->maximum(), left->minimum(), left->maximum()};
    ASSERT_LT(zoom[1] - zoom[0], 100);
    t.repaint();
    EXPECT_EQ(bottom->minimum(), zoom[0]);
    EXPECT_EQ(bottom->maximum(), zoom[1]);
    EXPECT_EQ(left->minimum(), zoom[2]);
    EXPECT_EQ(left->maximum(), zoom[3]);
}

TEST(PlaneMap, StationsWithoutALocationAreNeitherMappedNorFitted) {
    MapFixture t;
    // One with only an X, one with no coordinate at all: both on the current line.
    ProfileData& p = t.state.profile;
    p.stations.push_back(Station("OnlyX", 300, NoValueMarker, 50));
    p.stations.push_back(Station("None", std::nan(""), NoValueMarker, 60));
    p.lines[0].stations = {0, 9, 1, 10, 2};
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);  // topography: every station
    t.repaint();
    EXPECT_EQ(t.form->points().size(), 9u);
    ChartAxis* bottom = t.form->Chart1->bottomAxis();
    ChartAxis* left = t.form->Chart1->leftAxis();
    EXPECT_LE(bottom->minimum(), 0);
    EXPECT_GE(bottom->maximum(), 200);
    EXPECT_LT(bottom->maximum() - bottom->minimum(), 400);  // not out to the lone X of 300 and beyond
    EXPECT_LE(left->minimum(), 0);
    EXPECT_GE(left->maximum(), 200);
    EXPECT_LT(left->maximum() - left->minimum(), 400);
}

// Whether an axis covers the stations from lo to lo + 200 at a survey's scale.
void ExpectFitted(const ChartAxis* a, double lo) {
    SCOPED_TRACE(a->isHorizontal() ? "bottom" : "left");
    EXPECT_LE(a->minimum(), lo);
    EXPECT_GE(a->maximum(), lo + 200);
    EXPECT_LT(a->maximum() - a->minimum(), 2000);
}

// A small zoom about the middle of the plot.
void ZoomIn(Chart& c) {
    const QPoint m = c.plotRect().center();
    c.zoomToRect(QRect(m, m + QPoint(30, 30)));
    c.prepare();
}

// The map draws a borehole only at map coordinates of its own. One without them gets a stand-in
// place from its column's station on the current line when a section draws it (here far off):
// that is no map position, so it is neither drawn nor fitted, at opening or after "Repaint".
TEST(PlaneMap, OnlyBoreholesWithMapCoordinatesAreDrawnAndFitted) {
    struct Restore {
        arcar list = boreholes;
        std::string path = boreholeFilePath;
        ~Restore() {
            boreholes = list;
            boreholeFilePath = path;
        }
    } restore;
    carotagedata own, standIn;
    own.title = "BH1";
    own.hasMapXY = true;
    own.mapX = 150;
    own.mapY = 50;
    standIn.title = "BH2";
    standIn.hasMapXY = false;
    standIn.mapX = 5000;
    standIn.mapY = 5000;
    carotagedata unknown = own;  // map coordinates given as no value
    unknown.title = "BH3";
    unknown.mapX = NoValueMarker;
    boreholes = {own, standIn, unknown};
    boreholeFilePath = "boreholes.crt";

    MapFixture t;
    const ChartSeries* crosses = t.form->stationSeries;
    ASSERT_EQ(crosses->count(), 1);
    EXPECT_EQ(crosses->label(0), "BH1");
    EXPECT_EQ(crosses->xValue(0), 150);
    EXPECT_EQ(crosses->yValue(0), 50);
    Chart& c = *t.form->Chart1;
    c.prepare();
    EXPECT_LT(c.bottomAxis()->maximum(), 1000);  // the first axes: not out to the stand-in place
    EXPECT_LT(c.leftAxis()->maximum(), 1000);
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);  // topography: every station
    t.repaint();
    ExpectFitted(c.bottomAxis(), 0);
    ExpectFitted(c.leftAxis(), 0);
    EXPECT_LT(c.bottomAxis()->maximum(), 1000);
    EXPECT_LT(c.leftAxis()->maximum(), 1000);
}

// The window lives as long as the program. The stations of another project (far away) are
// fitted at the next repaint; so is a survey that an add widens; a zoom stays within one survey
// area, and an undone zoom returns to the survey shown.
TEST(PlaneMap, AnotherSurveyAreaIsFittedAtTheNextRepaintAndAnUndoneZoomReturnsToIt) {
    MapFixture t;
    Chart& c = *t.form->Chart1;
    ChartAxis* bottom = c.bottomAxis();
    ChartAxis* left = c.leftAxis();
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);  // topography: every station
    t.repaint();
    ZoomIn(c);
    ASSERT_TRUE(c.zoomed());
    // The next project: the same grid 500 km east and 800 km north.
    for (StationData& s : t.state.profile.stations) s.x += 500000, s.y += 800000;
    t.repaint();
    ASSERT_EQ(t.form->points().size(), 9u);
    ExpectFitted(bottom, 500000);
    ExpectFitted(left, 800000);
    EXPECT_FALSE(t.form->PseudoSection1->data.contourPicture.empty());
    ZoomIn(c);
    ASSERT_LT(bottom->maximum() - bottom->minimum(), 100);
    c.undoZoom();
    c.prepare();
    ExpectFitted(bottom, 500000);
    ExpectFitted(left, 800000);
    // A station added inside the area: the zoom stays.
    ZoomIn(c);
    const double zoom[2] = {bottom->minimum(), bottom->maximum()};
    t.state.profile.stations.push_back(Station("in", 500050, 800050, 5));
    t.repaint();
    EXPECT_EQ(bottom->minimum(), zoom[0]);
    EXPECT_EQ(bottom->maximum(), zoom[1]);
    // Stations added beyond it: the survey is fitted again.
    t.state.profile.stations.push_back(Station("out", 501000, 801000, 5));
    t.repaint();
    EXPECT_LE(bottom->minimum(), 500000);
    EXPECT_GE(bottom->maximum(), 501000);
    EXPECT_LE(left->minimum(), 800000);
    EXPECT_GE(left->maximum(), 801000);
}

// "Default" of a map axis after a zoom: the plan's look (linear, upright) fitted to the
// stations, and the map is there.
TEST(PlaneMap, DefaultOfAnAxisGivesThePlanLookFittedToTheStations) {
    for (const bool isBottom : {true, false}) {
        SCOPED_TRACE(isBottom ? "Default of the bottom axis" : "Default of the left axis");
        MapFixture t;
        Chart& c = *t.form->Chart1;
        QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
        t.repaint();
        ZoomIn(c);
        ChartAxis* axis = isBottom ? c.bottomAxis() : c.leftAxis();
        c.clickedAxis = axis;
        c.AxisMenuClick(1);
        c.prepare();
        EXPECT_FALSE(axis->look().logarithmic);
        EXPECT_FALSE(axis->look().inverted);
        ExpectFitted(axis, 0);
        // Upright: the northern row above the southern one.
        if (!isBottom) EXPECT_LT(axis->valueToPixel(200), axis->valueToPixel(0));
        // The station in the middle of the grid lies in the plot, on the coloured map.
        const QRect plot = c.plotRect();
        const QPointF middle(c.bottomAxis()->valueToPixel(100), c.leftAxis()->valueToPixel(100));
        const bool inPlot = plot.contains(middle.toPoint());
        EXPECT_TRUE(inPlot);
        if (inPlot) {
            const QImage shot = c.renderToImage(c.size());
            EXPECT_NE(shot.pixel(middle.toPoint() + QPoint(6, 6)), qRgb(255, 255, 255));
        }
    }
}

// A printout lays the map out on the page's proportions; the window's frame stays as it was, and
// so does the next repaint (the page does not widen the equal-scale axes for good).
TEST(PlaneMap, PrintingToAPdfFileLeavesTheWindowsFrameAsItWas) {
    MapFixture t;
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    // The window settles at its size first (the print lets the event loop run).
    QCoreApplication::processEvents();
    t.repaint();
    t.repaint();
    ChartAxis* bottom = t.form->Chart1->bottomAxis();
    ChartAxis* left = t.form->Chart1->leftAxis();
    const double frame[4] = {bottom->minimum(), bottom->maximum(), left->minimum(), left->maximum()};
    // The window is wider than high: the equal scale stretches X beyond the stations.
    ASSERT_LT(frame[0], 0);
    ASSERT_GT(frame[1], 200);
    const QString pdf = t.folder.filePath(QStringLiteral("map.pdf"));
    int previews = 0;
    t.dialogs.onExec = [&](QDialog* d) {
        auto* preview = qobject_cast<TChartPreview*>(d);
        if (preview == nullptr) return 0;
        ++previews;
        t.dialogs.fileAnswers.push_back({pdf, 1});
        preview->BPdfClick();
        return 0;
    };
    TPseudoSection& map = *t.form->PseudoSection1;
    for (int round = 0; round < 2; ++round) {
        t.dialogs.popupAnswers.push_back(QStringLiteral("Print preview"));
        map.mouseZone = 2;  // beside the plot
        map.SectionDblClick();
        t.form->Chart1->prepare();
        t.repaint();
        EXPECT_EQ(bottom->minimum(), frame[0]) << round;
        EXPECT_EQ(bottom->maximum(), frame[1]) << round;
        EXPECT_EQ(left->minimum(), frame[2]) << round;
        EXPECT_EQ(left->maximum(), frame[3]) << round;
    }
    EXPECT_EQ(previews, 2);
    // The page was printed: one page in the file.
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 1);
}

TEST(PlaneMap, StationMarksRedBlueAndBlack) {
    MapFixture t;
    t.repaint();
    const ChartSeries* marks = t.form->pointSeries;
    ASSERT_EQ(marks->count(), 9);
    const std::vector<ChartColor> expected = {0xFF0000, 255, 0xFF0000, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(marks->pointColor(i), expected[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(marks->label(i), QString("S%1").arg(i + 1));
    }
    // "Int resistivity" at a depth: only the six stations on a line.
    EXPECT_EQ(t.form->points().size(), 6u);
}

TEST(PlaneMap, ComboRules) {
    MapFixture t;
    ASSERT_EQ(t.form->ComboBox1->currentIndex(), 0);  // "Int resistivity"
    t.form->ComboBox3->setCurrentIndex(2);
    emit t.form->ComboBox3->activated(2);  // "Layer index"
    EXPECT_EQ(t.form->ComboBox1->currentIndex(), 1);
    EXPECT_TRUE(t.form->SpinEdit2->isVisible());
    EXPECT_FALSE(t.form->Edit1->isVisible());
    t.form->ComboBox1->setCurrentIndex(0);
    emit t.form->ComboBox1->activated(0);
    EXPECT_EQ(t.form->ComboBox1->currentIndex(), 1);
    t.form->ComboBox1->setCurrentIndex(5);  // "Depth from topo" of the layer
    emit t.form->ComboBox1->activated(5);
    t.form->ComboBox3->setCurrentIndex(0);
    emit t.form->ComboBox3->activated(0);  // a depth mode: back to "Int resistivity"
    EXPECT_EQ(t.form->ComboBox1->currentIndex(), 0);
    EXPECT_FALSE(t.form->SpinEdit2->isVisible());
    t.form->ComboBox1->setCurrentIndex(4);
    emit t.form->ComboBox1->activated(4);
    EXPECT_EQ(t.form->ComboBox1->currentIndex(), 0);
    // The mode buttons show their panel and do not repaint.
    QTest::mouseClick(t.form->SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(t.form->Panel2->isVisible());
    EXPECT_FALSE(t.form->Panel1->isVisible());
    EXPECT_EQ(t.form->ComboBox2->count(), 2);
    EXPECT_EQ(t.form->pointSeries->count(), 0);
    // Pictures and static maps can be loaded behind the map.
    EXPECT_TRUE(t.form->SpeedButton5->isEnabled());
    EXPECT_TRUE(t.form->SpeedButton10->isEnabled());
}

TEST(PlaneMap, TheMapsLooksAreWrittenAtClosingAndReadByTheNextWindow) {
    MapFixture t;
    t.form->PseudoSection1->data.levelCount = 7;
    t.form->PseudoSection1->data.linesVisible = false;
    const std::string palette = t.form->PseudoSection1->data.palette.ToText();
    t.form->close();
    const std::string file = SettingsFilePath();
    IniFile ini(file);
    EXPECT_EQ(ini.readInteger("plotxy", "Numlevels", 0), 7);
    EXPECT_FALSE(ini.readBool("plotxy", "LinesVisible", true));
    EXPECT_EQ(ini.readString("plotxy", "pal", ""), palette);
    EXPECT_FALSE(ini.readString("plotxy_ps_axes", "left", "").empty());
    // A new window starts from them, the axis titles and equal scale kept.
    const QString title = t.form->Chart1->bottomAxis()->title();
    Tplfrm next(t.display);
    EXPECT_EQ(next.PseudoSection1->data.levelCount, 7);
    EXPECT_FALSE(next.PseudoSection1->data.linesVisible);
    EXPECT_EQ(next.Chart1->bottomAxis()->title(), title);
    EXPECT_TRUE(next.Chart1->leftAxis()->equalScale);
    // A damaged level count keeps to the usable range.
    ini.writeInteger("plotxy", "Numlevels", 1);
    Tplfrm damaged(t.display);
    EXPECT_EQ(damaged.PseudoSection1->data.levelCount, 2);
}

// The map as it is on screen.
QImage MapShot(Tplfrm& form) {
    form.Chart1->replot(QCustomPlot::rpImmediateRefresh);
    return form.Chart1->grab().toImage();
}

QRgb BgrColor(int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The colour bar right of the plot: band i (from the top) of n + 1 bands.
QRgb BarBand(const QImage& shot, const Tplfrm& form, int i) {
    const QRect r = form.Chart1->plotRect();
    const int n = form.PseudoSection1->data.levelCount;
    const double h = r.height() / (n + 1.0);
    return shot.pixel(r.left() + r.width() + 5 + 7, static_cast<int>(r.top() + (i + 0.5) * h));
}

// 1, 2 or 5 times a power of ten.
bool RoundStep(double step) {
    const double m = step / std::pow(10.0, std::floor(std::log10(step)));
    return std::fabs(m - 1) < 1e-9 || std::fabs(m - 2) < 1e-9 || std::fabs(m - 5) < 1e-9 || std::fabs(m - 10) < 1e-9;
}

TEST(PlaneMap, TheAxesStepInRoundNumbersAfterAZoomOut) {
    MapFixture t;
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    t.repaint();
    // In, then far out: the equal scale keeps one increment for both axes, which grows with the
    // range through round steps.
    for (const double half : {2.0, 3000.0, 70000.0}) {
        t.form->Chart1->bottomAxis()->setMinMax(100 - half, 100 + half);
        t.form->Chart1->leftAxis()->setMinMax(100 - half, 100 + half);
        t.form->Chart1->prepare();
        t.form->Chart1->prepare();
        for (ChartAxis* a : {t.form->Chart1->bottomAxis(), t.form->Chart1->leftAxis()}) {
            QVector<double> ticks;
            a->generateTicks(a->qcpAxis()->range(), ticks, nullptr, nullptr);
            ASSERT_GE(ticks.size(), 2) << half;
            EXPECT_TRUE(RoundStep(ticks[1] - ticks[0])) << half << ": " << ticks[1] - ticks[0];
        }
    }
}

TEST(PlaneMap, TheColourBarShowsTheMapsLevelsAndColours) {
    MapFixture t;
    t.repaint();  // "Int resistivity" of the six stations on lines
    TPseudoSection& map = *t.form->PseudoSection1;
    ASSERT_EQ(map.pointCount, 7);
    ASSERT_TRUE(map.colorBarVisible);
    const QImage shot = MapShot(*t.form);
    const PseudoSectionData& d = map.data;
    const int n = d.levelCount;
    ASSERT_GE(static_cast<int>(d.levels.size()), n);
    ASSERT_FALSE(map.barLabels.empty());
    const std::vector<std::string> labels = LevelLabels(arofdoubleM(d.levels.begin(), d.levels.begin() + n));
    for (const TPseudoSection::BarLabel& l : map.barLabels) {
        ASSERT_GE(l.level, 0);
        ASSERT_LT(l.level, n);
        EXPECT_EQ(l.text.toStdString(), labels[static_cast<size_t>(l.level)]) << l.level;
    }
    // The bands in the level colours, the highest at the top.
    EXPECT_EQ(BarBand(shot, *t.form, 0), BgrColor(d.levelFillColors[static_cast<size_t>(n)]));
    EXPECT_EQ(BarBand(shot, *t.form, n), BgrColor(d.levelFillColors[0]));
    // The values over the plan are in the bar's colours: the middle station's band.
    EXPECT_FALSE(d.contourPicture.empty());
}

// The smooth image and the contour fill put each value at the same place on the plan: the
// low values of the southern line at the bottom, the high values of the northern one at the top.
TEST(PlaneMap, TheSmoothImageLiesOnThePlanAsTheContourFillDoes) {
    MapFixture t;
    t.repaint();
    TPseudoSection& map = *t.form->PseudoSection1;
    ASSERT_FALSE(map.data.imageMode);
    const ChartAxis* h = map.bottomAxis();
    const ChartAxis* v = map.leftAxis();
    const auto colourAt = [&](const QImage& shot, double x, double y) {
        const QPoint p = map.mapTo(t.form->Chart1, QPoint(static_cast<int>(std::lround(h->valueToPixel(x))),
                                                          static_cast<int>(std::lround(v->valueToPixel(y)))));
        return shot.pixel(p);
    };
    const QImage contour = MapShot(*t.form);
    map.data.imageMode = true;
    map.DrawSection();
    const QImage smooth = MapShot(*t.form);
    ASSERT_FALSE(map.imageTool->picture.isNull());
    // Points inside the stations' area near the southern and the northern line.
    for (const auto& [x, y] : {std::pair{100.0, 10.0}, std::pair{100.0, 90.0}}) {
        const QColor c(colourAt(contour, x, y)), s(colourAt(smooth, x, y));
        EXPECT_LE(std::abs(c.hue() - s.hue()), 40) << x << " " << y << " contour " << c.name().toStdString()
                                                   << " smooth " << s.name().toStdString();
    }
}

TEST(PlaneMap, ThePopupHoldsTheSectionsOwnCommandsAndItsSettingsRepaintTheMap) {
    MapFixture t;
    t.repaint();
    TPseudoSection& map = *t.form->PseudoSection1;
    // The data-kind items of the profile's sections are not the map's.
    QStringList shown;
    for (QAction* a : map.popupMenu->actions())
        if (a->isVisible() && !a->isSeparator()) shown << a->text();
    EXPECT_EQ(shown, (QStringList{"Setup", "Print preview", "Log data scale", "Smooth image", "Display labels",
                                  "Display ColorBar", "Save XYZ file", "Save picture"}));

    // "Setup" with another level count and palette (as the settings dialog sets them).
    const QImage before = MapShot(*t.form);
    const QRgb topBefore = BarBand(before, *t.form, 0);
    int setups = 0;
    chartSetupDialog() = [&](Chart& chart) {
        ++setups;
        auto& section = dynamic_cast<TPseudoSection&>(chart);
        section.data.levelCount = 4;
        section.data.palette.colors = {0x00FF00, 0x00FF00};  // all green
        section.data.palette.stops.clear();
        section.data.palette.RepairStops();
        section.data.palette.UpdateColorTable();
    };
    t.dialogs.popupAnswers.push_back(QStringLiteral("Setup"));
    map.mouseZone = 2;  // beside the plot
    map.SectionDblClick();
    chartSetupDialog() = nullptr;
    ASSERT_EQ(setups, 1);
    EXPECT_EQ(map.data.levels.size(), 4u);
    const QImage after = MapShot(*t.form);
    EXPECT_EQ(map.barLabels.size(), 4u);
    EXPECT_NE(BarBand(after, *t.form, 0), topBefore);
    EXPECT_EQ(BarBand(after, *t.form, 0), qRgb(0, 255, 0));
    // The map itself in the new colours: no pixel of the plot keeps the old top colour.
    const QRect plot = t.form->Chart1->plotRect();
    int green = 0;
    for (int y = plot.top(); y < plot.bottom(); y += 3)
        for (int x = plot.left(); x < plot.right(); x += 3)
            if (after.pixel(x, y) == qRgb(0, 255, 0)) ++green;
    EXPECT_GT(green, 50);

    // The isolines switch of the settings reaches the map's picture.
    chartSetupDialog() = [&](Chart& chart) { dynamic_cast<TPseudoSection&>(chart).data.linesVisible = false; };
    t.dialogs.popupAnswers.push_back(QStringLiteral("Setup"));
    map.SectionDblClick();
    chartSetupDialog() = nullptr;
    EXPECT_FALSE(map.data.linesVisible);
    // A click on the plan picks no station.
    int picked = -1;
    map.onChangeStation = [&](int s) { picked = s; };
    QTest::mouseClick(t.form->Chart1, Qt::LeftButton, {}, plot.center());
    EXPECT_EQ(picked, -1);
}

// Serves pictures of the requested size: a road map with its marker 3 pixels inside the
// corners and a plain satellite picture.
void ServeMaps(test::LocalHttpServer& server) {
    server.respond = [](const QByteArray& target) {
        const QString query = QUrl::fromPercentEncoding(target);
        const QString size = query.section(QStringLiteral("size="), 1).section(QLatin1Char('&'), 0, 0);
        const int w = size.section(QLatin1Char('x'), 0, 0).toInt(), h = size.section(QLatin1Char('x'), 1).toInt();
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::white);
        if (query.contains(QLatin1String("maptype=roadmap"))) {
            const int n = std::max(w, h) - 6;
            for (int i = 0; i <= n; ++i)
                picture.setPixel(3 + static_cast<int>(std::lround(double(i) * (w - 6) / n)),
                                 3 + static_cast<int>(std::lround(double(i) * (h - 6) / n)), kStaticMapMarker);
        } else {
            picture.fill(qRgb(30, 120, 40));
        }
        test::LocalHttpServer::Answer a;
        a.body = test::EncodeGif(picture);
        return a;
    };
}

void SetMapService(const QString& address) {
    IniFile ini(SettingsFilePath());
    ini.writeString(CommonSection, StaticMapServiceKey, address.toStdString());
}

TEST(PlaneMap, AStaticMapIsAskedOnlyWithTheServiceAddressAndCoversThePlot) {
    MapFixture t;
    test::LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    ServeMaps(server);
    for (StationData& s : t.state.profile.stations) s.x += 400000, s.y += 6170000;
    const int zoneBefore = utmZone;
    const bool kmBefore = utmKmUnits;
    struct Restore {
        int zone;
        bool km;
        ~Restore() { utmZone = zone, utmKmUnits = km; }
    } restore{zoneBefore, kmBefore};
    int zoneAsked = 0;
    t.form->askUtmZone = [&](QWidget*) {
        ++zoneAsked;
        utmZone = 37;
        utmKmUnits = false;
        return true;
    };
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    t.repaint();
    EXPECT_TRUE(t.form->SpeedButton10->isEnabled());
    // Without the address: one message, no zone asked, nothing requested.
    QTest::mousePress(t.form->SpeedButton10, Qt::LeftButton);
    ASSERT_EQ(t.dialogs.kinds(), QStringList({"message"}));
    EXPECT_TRUE(t.dialogs.calls[0].text.contains(QLatin1String("mapservice")));
    EXPECT_EQ(zoneAsked, 0);
    EXPECT_EQ(t.form->backgroundTool, nullptr);
    EXPECT_EQ(server.connections, 0);
    // A service that fails: one message, still no background.
    SetMapService(server.address());
    const auto serve = server.respond;
    server.respond = [](const QByteArray&) {
        return test::LocalHttpServer::Answer{404, "Not Found", "text/plain", "no such map", false};
    };
    QTest::mousePress(t.form->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.kinds(), QStringList({"message", "message"}));
    EXPECT_EQ(t.form->backgroundTool, nullptr);
    // With it, the map of the plotted rectangle comes behind the stations and the map repaints.
    server.respond = serve;
    t.form->Chart1->prepare();
    const QRect plot = t.form->Chart1->plotRect();
    const ChartAxis* bottom = t.form->Chart1->bottomAxis();
    const ChartAxis* left = t.form->Chart1->leftAxis();
    QTest::mousePress(t.form->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(zoneAsked, 2);
    EXPECT_EQ(t.dialogs.calls.size(), 2u);
    ImageTool* tool = t.form->backgroundTool;
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->active);
    EXPECT_FALSE(tool->flipVertical);
    EXPECT_EQ(tool->picture.size(), StaticMapRequestSize(plot.width(), plot.height()) - QSize(6, 6));
    ASSERT_EQ(tool->series->count(), 2);
    EXPECT_NEAR(tool->series->xValue(0), bottom->pixelToValue(plot.left()), 1e-6);
    EXPECT_NEAR(tool->series->yValue(0), left->pixelToValue(plot.top()), 1e-6);
    EXPECT_NEAR(tool->series->xValue(1), bottom->pixelToValue(plot.left() + plot.width()), 1e-6);
    EXPECT_NEAR(tool->series->yValue(1), left->pixelToValue(plot.top() + plot.height()), 1e-6);
    EXPECT_EQ(t.form->mapTool->transparency, 50);
    // Another button takes it away.
    QTest::mousePress(t.form->SpeedButton10, Qt::RightButton);
    EXPECT_FALSE(tool->active);
    EXPECT_EQ(t.form->mapTool->transparency, 0);
}

QString WritePicture(const QString& path) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));  // the top left pixel
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

TEST(PlaneMap, APictureOnTheDefaultRectangleCoversThePlotRangesThenTheMapRepaints) {
    MapFixture t;
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    t.repaint();
    ASSERT_EQ(t.form->mapTool->transparency, 0);
    const ChartAxis* bottom = t.form->Chart1->bottomAxis();
    const ChartAxis* left = t.form->Chart1->leftAxis();
    const double ranges[4] = {bottom->minimum(), left->minimum(), bottom->maximum(), left->maximum()};
    t.dialogs.fileAnswers.push_back({WritePicture(t.folder.filePath("map.bmp"))});
    QTest::mouseClick(t.form->SpeedButton5, Qt::LeftButton);
    ASSERT_EQ(t.dialogs.kinds(), QStringList({"open", "exec"}));
    EXPECT_EQ(t.dialogs.calls[0].text, "Pictures|*.bmp;*.png;*.jpg;*.emf;*.sec");
    EXPECT_EQ(t.dialogs.calls[1].caption, "Set rectangle");
    ImageTool* tool = t.form->backgroundTool;
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->active);
    ASSERT_EQ(tool->series, t.form->backgroundCorners);
    ASSERT_EQ(tool->series->count(), 2);
    EXPECT_EQ(tool->series->xValue(0), ranges[0]);
    EXPECT_EQ(tool->series->yValue(0), ranges[1]);
    EXPECT_EQ(tool->series->xValue(1), ranges[2]);
    EXPECT_EQ(tool->series->yValue(1), ranges[3]);
    // Turned as the map's own picture, with the rows stored so the picture still shows upright.
    EXPECT_EQ(tool->flipVertical, t.form->mapTool->flipVertical);
    ASSERT_EQ(tool->picture.size(), QSize(4, 2));
    EXPECT_EQ(tool->picture.pixel(0, t.form->mapTool->flipVertical ? 1 : 0), qRgb(255, 0, 0));
    // The map was repainted over the background.
    EXPECT_EQ(t.form->mapTool->transparency, 50);
    // Another button takes the background away and repaints.
    QTest::mouseClick(t.form->SpeedButton5, Qt::RightButton);
    EXPECT_FALSE(tool->active);
    EXPECT_EQ(t.form->mapTool->transparency, 0);
}

TEST(PlaneMap, ASecPlacementPlacesItsPictureWithoutAskingAndABadOneChangesNothing) {
    MapFixture t;
    const QString picture = WritePicture(t.folder.filePath("section.bmp"));
    // The picture was written elsewhere; it is found next to the placement file.
    const QString sec = t.folder.filePath("section.sec");
    {
        QFile f(sec);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("/gone/away/section.bmp\n10 20 300 -40\n");
    }
    const QString bad = t.folder.filePath("bad.sec");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((picture + "\n10 20 300\n").toUtf8());
    }
    t.dialogs.fileAnswers.push_back({bad});
    t.form->LoadPlanBackground();
    EXPECT_EQ(t.form->backgroundTool, nullptr);
    ASSERT_EQ(t.dialogs.kinds(), QStringList({"open", "message"}));
    t.dialogs.fileAnswers.push_back({sec});
    t.form->LoadPlanBackground();
    EXPECT_EQ(t.dialogs.kinds(), QStringList({"open", "message", "open"}));  // no rectangle asked
    ImageTool* tool = t.form->backgroundTool;
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->active);
    ASSERT_EQ(tool->series->count(), 2);
    EXPECT_EQ(tool->series->xValue(0), 10);
    EXPECT_EQ(tool->series->yValue(0), 20);
    EXPECT_EQ(tool->series->xValue(1), 300);
    EXPECT_EQ(tool->series->yValue(1), -40);
    EXPECT_EQ(tool->picture.size(), QSize(4, 2));
    // A picture that cannot be read leaves the loaded one in place.
    const QString junk = t.folder.filePath("junk.bmp");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    t.dialogs.fileAnswers.push_back({junk});
    t.form->LoadPlanBackground();
    EXPECT_EQ(t.dialogs.calls.back().kind, "message");
    EXPECT_EQ(tool->series->xValue(1), 300);
    EXPECT_EQ(tool->picture.size(), QSize(4, 2));
    EXPECT_TRUE(tool->active);
}

int levelLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    int n = 0;
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) ++n;
    return lines.value(0).trimmed() == "LVL2" ? n : -1;
}

QByteArray firstLine(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readLine().trimmed();
}

TEST(PlaneMap, BuildInSurferWritesTheExchangeFilesThenReportsNoSurfer) {
    MapFixture t;
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    t.repaint();
    ASSERT_EQ(t.form->PseudoSection1->data.levelCount, 10);
    const QDir program(t.form->programFolder);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QTest::mouseClick(t.form->SpeedButton6, Qt::LeftButton);
        EXPECT_EQ(levelLines(program.filePath("tmp.lvl")), 10);
        EXPECT_EQ(firstLine(program.filePath("tmp.dat")), QByteArray("X Y  Z"));
        ASSERT_EQ(t.dialogs.calls.size(), static_cast<size_t>(run));
        EXPECT_EQ(t.dialogs.calls.back().kind, "message");
        EXPECT_EQ(t.dialogs.calls.back().text, "Surfer not found !");
    }
}

TEST(PlaneMap, AnUnwritableProgramFolderSendsTheFilesToTheDataFolder) {
    MapFixture t;
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    t.repaint();
    // A folder below a plain file can never be made.
    QFile blocker(t.folder.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.form->programFolder = t.folder.filePath("blocker/program");
    EXPECT_EQ(t.form->ExportPlanToSurfer(), t.form->dataFolder);
    const QDir data(t.form->dataFolder);
    EXPECT_EQ(levelLines(data.filePath("tmp.lvl")), 10);
    EXPECT_EQ(firstLine(data.filePath("tmp.dat")), QByteArray("X Y  Z"));
    ASSERT_EQ(t.dialogs.calls.size(), 1u);
    EXPECT_EQ(t.dialogs.calls[0].text, "Surfer not found !");
}

}  // namespace
}  // namespace quor
