// The pseudo-section as a view: drawing through the line fill, the colour bar, markers,
// picking, the image mode and the joined level scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/fontrecordqt.h"
#include "app/views/viewrefresh.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "views/section/pseudosection.h"

namespace quor {
namespace {

QColor tcolor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Saves a picture for a look when QUOR_SHOTS names a folder.
void shot(const QImage& image, const char* name) {
    const QByteArray dir = qgetenv("QUOR_SHOTS");
    if (!dir.isEmpty()) image.save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// A line of 6 stations 10 m apart, 8 spacings, resistivity growing with depth and along
// the line.
class SectionLine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DisplayState display;  // what the view under test shows
    TPseudoSection* view = nullptr;
    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        noLoadChartLooks = false;
        project = po{};
        project.profile.sp = {1, 2, 3, 5, 10, 20, 30, 50};
        for (int s = 0; s < 6; ++s) {
            StationData st;
            st.name = "Station" + std::to_string(s + 1);
            st.linePos = 10.0 * s;
            st.hasDataKind = {true, false};
            arofdoubleM values;
            for (size_t j = 0; j < project.profile.sp.size(); ++j)
                values.push_back(10.0 * (1 + j) + 7.0 * s + 3.0 * ((s * 7 + j * 3) % 5));
            st.observed[0] = {values};
            project.profile.lineStations.push_back(st);
        }
        view = new TPseudoSection(display);
        view->resize(700, 360);
        view->dataKind = 0;
        setViewLinks(&viewRegistry());
        viewRegistry().pseudoSections[0] = view;
    }
    void TearDown() override {
        viewRegistry().clear();
        delete view;
        project = po{};
        SetSettingsFilePath("");
    }
    void fill() { FillPseudoSection(project, display, 0, 0, 0); }
    QImage render() { return view->renderToImage(view->size()); }
    QRect barRect() const {
        const QRect r = view->plotRect();
        return QRect(r.left() + r.width() + 5, r.top(), 15, r.height());
    }
};

TEST_F(SectionLine, FillDrawsBandsAndTheBarShowsTheBandColoursLastOnTop) {
    fill();
    ASSERT_GT(view->pointCount, 2);
    ASSERT_FALSE(view->data.contourPicture.empty());
    const QImage image = render();
    shot(image, "section");
    const QRect bar = barRect();
    const int n = view->data.levelCount;
    const double h = bar.height() / (n + 1.0);
    for (int i = 0; i <= n; ++i) {
        const int y = static_cast<int>(bar.top() + (i + 0.5) * h);
        EXPECT_EQ(image.pixelColor(bar.left() + 7, y).rgb(), tcolor(view->data.levelFillColors[n - i]).rgb()) << i;
    }
    // Some labels, the frame in black.
    EXPECT_FALSE(view->barLabels.empty());
    EXPECT_EQ(image.pixelColor(bar.left(), bar.top() + bar.height() / 2).rgb(), QColor(Qt::black).rgb());
    // The bands fill the extent rectangle: its middle is not white.
    const QRectF e = view->ExtentRect().normalized();
    EXPECT_NE(image.pixelColor(e.center().toPoint()).rgb(), QColor(Qt::white).rgb());
}

// A fill queues one replot however many parts of the view ask for it; once the events are
// processed the pane shows the line as the project holds it, also after its values changed.
TEST_F(SectionLine, AFillIsDrawnOnceAndThePaneShowsTheValuesAsTheyAre) {
    view->show();
    QApplication::processEvents();
    int replots = 0;
    QObject::connect(view, &QCustomPlot::afterReplot, view, [&replots] { ++replots; });
    fill();
    QApplication::processEvents();
    EXPECT_EQ(replots, 1);
    const QImage before = view->grab().toImage();
    // The third station's values grow tenfold: its part of the section changes.
    for (double& v : project.profile.lineStations[2].observed[0][0]) v *= 10;
    fill();
    QApplication::processEvents();
    EXPECT_EQ(replots, 2);
    const QImage after = view->grab().toImage();
    EXPECT_NE(after, before);
    // What a pane made for the changed line shows.
    delete view;
    view = new TPseudoSection(display);
    view->resize(700, 360);
    view->dataKind = 0;
    viewRegistry().pseudoSections[0] = view;
    view->show();
    QApplication::processEvents();
    fill();
    QApplication::processEvents();
    EXPECT_EQ(view->grab().toImage(), after);
}

// A line none of whose stations has the pane's data kind: the pane shows empty axes of that
// line, nothing of the line shown before.
TEST_F(SectionLine, ALineWithoutTheKindLeavesEmptyAxesOfItsOwn) {
    fill();
    view->UpdateStationMarkers(0);
    ASSERT_GT(view->pointCount, 2);
    ASSERT_GT(view->stationSeries->count(), 0);
    ASSERT_LT(view->bottomAxis()->maximum(), 100);
    project = po{};
    project.profile.sp = {100, 200, 400};
    for (int s = 0; s < 4; ++s) {
        StationData st;
        st.name = "Other" + std::to_string(s);
        st.linePos = 1000.0 + 100.0 * s;
        st.hasDataKind = {false, true};
        st.observed[1] = {{1, 2, 3}};
        project.profile.lineStations.push_back(st);
    }
    fill();
    EXPECT_EQ(view->pointCount, 1);
    EXPECT_EQ(view->stationSeries->count(), 0);
    EXPECT_EQ(view->pointSeries->count(), 0);
    EXPECT_TRUE(view->imageTool->picture.isNull());
    view->replot();
    EXPECT_LE(view->bottomAxis()->minimum(), 1000);
    EXPECT_GE(view->bottomAxis()->maximum(), 1300);
    EXPECT_GT(view->bottomAxis()->minimum(), 500);
    const double top = std::min(view->leftAxis()->minimum(), view->leftAxis()->maximum());
    const double bottom = std::max(view->leftAxis()->minimum(), view->leftAxis()->maximum());
    EXPECT_LE(top, 100);
    EXPECT_GE(bottom, 400);
    EXPECT_GT(top, 5);  // the line before reached up to 1
}

// A line left with one station (the line settings dialog took the others off it): the views
// are attached to it and the pane is empty, with the axes of this line, not the picture of the
// line shown before.
TEST_F(SectionLine, ALineOfOneStationShowsNoPictureOfTheLineBefore) {
    display.pseudoSectionKinds = {0, -1};
    AttachViewsToProfile(project, display);
    ASSERT_GT(view->pointCount, 2);
    ASSERT_GT(view->stationSeries->count(), 0);
    const QImage before = render();
    const QPoint middle = view->plotRect().center();
    ASSERT_NE(before.pixelColor(middle).rgb(), QColor(Qt::white).rgb());

    StationData alone = project.profile.lineStations[2];
    alone.linePos = 500;
    project.profile.lineStations = StationArray(std::vector<StationData>{alone});
    AttachViewsToProfile(project, display);
    EXPECT_EQ(view->pointCount, 1);
    EXPECT_EQ(view->stationSeries->count(), 0);
    EXPECT_TRUE(view->imageTool->picture.isNull());
    const QImage after = render();
    for (const QPoint p : {middle, view->plotRect().topLeft() + QPoint(20, 20), view->plotRect().bottomRight() - QPoint(20, 20)})
        EXPECT_EQ(after.pixelColor(p).rgb(), QColor(Qt::white).rgb()) << p.x() << "," << p.y();
    // The axis of this line: around its one station, far from the line before (0 to 50).
    EXPECT_LE(view->bottomAxis()->minimum(), 500);
    EXPECT_GE(view->bottomAxis()->maximum(), 500);
    EXPECT_GT(view->bottomAxis()->minimum(), 100);
}

TEST_F(SectionLine, MarkersFollowTheCurrentStation) {
    fill();
    ASSERT_EQ(view->stationSeries->count(), 6);
    EXPECT_EQ(view->stationSeries->label(0), "Stati");
    project.currentStation = 0;
    GotoStation(project, display, 3, false);
    EXPECT_EQ(view->currentStation, 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(view->stationSeries->pointColor(i) == 0x0000FF, i == 3) << i;
    // A station without any value keeps its marker and name, as on the sections of a kind it has.
    for (double& v : project.profile.lineStations[2].observed[0][0]) v = NoValueMarker;
    fill();
    EXPECT_EQ(view->stationMarks.size(), 6u);
    ASSERT_EQ(view->stationSeries->count(), 6);
    EXPECT_EQ(view->stationSeries->label(2), QString::fromStdString(project.profile.lineStations[2].name).left(5));
}

TEST_F(SectionLine, PickingByZonesPressAndSeriesClick) {
    fill();
    view->prepare();
    const QRect r = view->plotRect();
    const QRectF e = view->ExtentRect().normalized();
    std::vector<int> picked;
    view->onChangeStation = [&](int s) { picked.push_back(s); };
    struct Case {
        QPoint at;
        int zone;
    };
    const int cx = static_cast<int>(e.center().x()), cy = static_cast<int>(e.center().y());
    view->mouseZone = 3;
    const std::vector<Case> cases = {
        {{cx, cy}, 0},
        {{r.left() - 5, cy}, 1},
        {{r.left() + r.width() + 20, cy}, 2},
        {{cx, r.top() - 5}, 3},
        {{cx, r.top() + r.height() + 5}, 4},
        {{r.left() - 5, r.top() - 5}, 4},  // a corner keeps the last zone
    };
    for (const Case& c : cases) {
        view->FindMouseZone(c.at.x(), c.at.y());
        EXPECT_EQ(view->mouseZone, c.zone) << c.at.x() << "," << c.at.y();
    }
    // A press inside the chart rectangle picks the station nearest to the pointer's x.
    view->SectionMouseMove(static_cast<int>(view->bottomAxis()->valueToPixel(21)), cy);
    EXPECT_NEAR(view->mouseX, 21, 0.5);
    view->SectionMouseDown(Qt::LeftButton, r.center().x(), r.top() + r.height() - 2);
    // On the colour bar nothing.
    view->SectionMouseDown(Qt::LeftButton, barRect().center().x(), r.center().y());
    ASSERT_EQ(picked, std::vector<int>{2});
    // A click on a data point picks the station at exactly its x.
    view->SeriesClick(view->pointSeries, 9, Qt::LeftButton);
    EXPECT_EQ(picked.back(), 1);
    view->SeriesClick(view->stationSeries, 4, Qt::LeftButton);
    EXPECT_EQ(picked.back(), 4);
    view->SeriesClick(view->stationSeries, 5, Qt::RightButton);
    EXPECT_EQ(picked.size(), 3u);
    // Tips: the point's position and value, the marker's name.
    EXPECT_EQ(view->GetTipText(view->stationSeries, 0), "Stati");
    const QString tip = view->GetTipText(view->pointSeries, 0);
    EXPECT_TRUE(tip.startsWith("0 1 ")) << tip.toStdString();
}

// Axes narrowed to a millionth, as typed in the axis dialog: the image reaches far beyond the
// plot, yet beside the plot are the strips whose double click opens the menu.
TEST_F(SectionLine, ZoomedInTheStripsBesideThePlotAreNotTheImage) {
    fill();
    view->bottomAxis()->setMinMax(25, 25.000001);
    view->leftAxis()->setMinMax(10, 10.000001);
    view->replot();
    const QRect r = view->plotRect();
    ASSERT_TRUE(view->imageTool->plotRect().normalized().contains(QRectF(r).adjusted(-20, -20, 20, 20)));
    const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    struct Case {
        QPoint at;
        int zone;
    };
    const std::vector<Case> cases = {
        {{cx, cy}, 0},
        {{r.left() - 5, cy}, 1},
        {{r.left() + r.width() + 5, cy}, 2},
        {{cx, r.top() - 5}, 3},
        {{cx, r.top() + r.height() + 5}, 4},
    };
    for (const Case& c : cases) {
        view->mouseZone = 0;
        view->FindMouseZone(c.at.x(), c.at.y());
        EXPECT_EQ(view->mouseZone, c.zone) << c.at.x() << "," << c.at.y();
    }
    // A corner reached from the plot is not on the image either.
    view->mouseZone = 0;
    view->FindMouseZone(r.left() + r.width() + 5, r.top() - 5);
    EXPECT_EQ(view->mouseZone, 3);
}

// A font whose line height is 14 pixels on an image, when one exists.
bool fontOfHeight(int pixels, const QImage& image, FontRecord& out) {
    for (int h = 6; h < 30; ++h) {
        FontRecord f;
        f.name = "Arial";
        f.height = -h;
        if (QFontMetrics(FontRecordToQFont(f), &image).height() == pixels) {
            out = f;
            return true;
        }
    }
    return false;
}

TEST_F(SectionLine, CrowdedLabelsAreSkippedAndTheGradientKeepsTheTicks) {
    view->data.levelCount = 9;
    view->data.levels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    view->data.levelFillColors = {0x000010, 0x000020, 0x000030, 0x000040, 0x000050,
                                  0x000060, 0x000070, 0x000080, 0x000090, 0x0000A0};
    view->data.levelLineColors = arofintM(9, 0x00FF00);
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    FontRecord font;
    if (!fontOfHeight(14, image, font)) GTEST_SKIP() << "no font of 14 pixels";
    {
        QPainter p(&image);
        view->DrawColorBar(p, 20, 50, 15, 100, font, "c");
    }
    std::vector<int> levels;
    for (const auto& l : view->barLabels) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<int>{8, 6, 4, 2, 0}));
    EXPECT_EQ(image.pixelColor(27, 55).rgb(), tcolor(0x0000A0).rgb());  // last band on top
    EXPECT_EQ(image.pixelColor(27, 145).rgb(), tcolor(0x000010).rgb());
    EXPECT_EQ(image.pixelColor(36, 60).rgb(), QColor(0, 255, 0).rgb());  // tick at level 8

    // Image mode: rows from the palette's table, 249 at the top, the same labels.
    view->data.imageMode = true;
    view->data.palette.UpdateColorTable();
    QImage gradient(200, 200, QImage::Format_ARGB32);
    gradient.fill(Qt::white);
    {
        QPainter p(&gradient);
        view->DrawColorBar(p, 20, 50, 15, 100, font, "c");
    }
    std::vector<int> again;
    for (const auto& l : view->barLabels) again.push_back(l.level);
    EXPECT_EQ(again, levels);
    // Row 50 is under the frame; row 51 already takes entry 248 (247.5 rounded to even).
    EXPECT_EQ(gradient.pixelColor(27, 51).rgb(), tcolor(view->data.palette.table[248]).rgb());
    const double bottomRow = std::min(std::max(250 - (149 - 50) / 100.0 * 250, 0.0), 249.0);
    EXPECT_EQ(gradient.pixelColor(27, 149).rgb(), tcolor(view->data.palette.table[RoundToInt(bottomRow)]).rgb());

    // Printed at 400 dpi (the screen's units scaled about four times) the bar stays solid in
    // both modes: no dot row inside its frame is left white.
    for (bool imageMode : {false, true}) {
        view->data.imageMode = imageMode;
        const double scale = 400.0 / 96.0;
        const int side = static_cast<int>(std::ceil(200 * scale));
        QImage paper(side, side, QImage::Format_ARGB32);
        paper.fill(Qt::white);
        {
            QPainter p(&paper);
            p.scale(scale, scale);
            view->DrawColorBar(p, 20, 50, 15, 100, font, "c");
        }
        for (int x : {RoundToInt(22 * scale), RoundToInt(27 * scale), RoundToInt(33 * scale)}) {
            int whiteRows = 0;
            for (int y = static_cast<int>(std::ceil(50 * scale)) + 2; y <= static_cast<int>(150 * scale) - 2; ++y)
                whiteRows += paper.pixel(x, y) == qRgb(255, 255, 255);
            EXPECT_EQ(whiteRows, 0) << "image mode " << imageMode << ", x " << x;
        }
    }
}

TEST_F(SectionLine, BarCaptionByDataKind) {
    view->valueSuffix = "%";
    const std::vector<std::pair<int, QString>> cases = {
        {-1, "%"},
        {0, "<font name=symbol>r<font name=arial size=-3>a"},
        {1, "<font name=symbol>h<font name=arial size=-3>a"}};
    for (const auto& [kind, caption] : cases) {
        view->dataKind = kind;
        EXPECT_EQ(view->BarCaption(), caption) << kind;
    }
    view->dataKind = 0;
}

TEST_F(SectionLine, LevelsOutOfOrderOrEqualStillGetLabels) {
    struct Case {
        double level, gap;
        int decimals;
    };
    const std::vector<Case> cases = {{0.5, -0.5, 1}, {2.25, 0, 0}, {0.03, NAN, 2}, {150, 0.25, 1}, {0, 5, 0},
                                     {12, 7, 0}};
    for (const Case& c : cases) EXPECT_EQ(TPseudoSection::LevelDecimals(c.level, c.gap), c.decimals) << c.level;
    view->data.levelCount = 3;
    view->data.levels = {5, 2, 2};
    view->data.levelFillColors = {1, 2, 3, 4};
    view->data.levelLineColors = {0, 0, 0};
    QImage image(100, 200, QImage::Format_ARGB32);
    QPainter p(&image);
    view->DrawColorBar(p, 10, 20, 15, 150, view->axisFont, "x");
    ASSERT_EQ(view->barLabels.size(), 3u);
    for (const auto& l : view->barLabels) EXPECT_FALSE(l.text.contains("nan", Qt::CaseInsensitive));
}

TEST_F(SectionLine, BarLabelsShowEachLevelAndTellThemApart) {
    view->data.levelCount = 4;
    view->data.levels = {2.9, 3.9, 4.9, 5.9};
    view->data.levelFillColors = {1, 2, 3, 4, 5};
    view->data.levelLineColors = {0, 0, 0, 0};
    QImage image(100, 400, QImage::Format_ARGB32);
    QPainter p(&image);
    view->DrawColorBar(p, 10, 20, 15, 300, view->axisFont, "x");
    std::vector<QString> texts;
    for (const auto& l : view->barLabels) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<QString>{"5.9", "4.9", "3.9", "2.9"}));
    view->data.levelCount = 3;
    view->data.levels = {10, 20, 30};
    view->DrawColorBar(p, 10, 20, 15, 300, view->axisFont, "x");
    texts.clear();
    for (const auto& l : view->barLabels) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<QString>{"30", "20", "10"}));
}

// 500 stations 10 m apart with 30 spacings each: 15000 points, all of them kept, and the
// section reaches the last station.
// Of a line long enough (from 65536 points) the series of points is filled while another
// thread triangulates them: both come out as they do one after the other.
TEST_F(SectionLine, ALongLineKeepsEveryPointAndIsColouredToItsEnd) {
    for (const int stations : {500, 2400}) {
        SCOPED_TRACE(stations);
        project.profile.sp.clear();
        for (int k = 0; k < 30; ++k) project.profile.sp.push_back(1.5 * std::pow(1.35, k));
        project.profile.lineStations.clear();
        for (int s = 0; s < stations; ++s) {
            StationData st;
            st.name = "S" + std::to_string(s + 1);
            st.linePos = 10.0 * s;
            st.hasDataKind = {true, false};
            arofdoubleM values;
            for (int k = 0; k < 30; ++k) values.push_back(100 + 60 * std::sin(s / 17.0) * std::cos(k / 3.0) + 0.1 * s);
            st.observed[0] = {values};
            project.profile.lineStations.push_back(st);
        }
        view->resize(1000, 400);
        fill();
        const int points = 30 * stations;
        const double last = 10.0 * (stations - 1);
        ASSERT_EQ(view->pointCount - 1, points);
        EXPECT_EQ(view->data.pointCount - 1, points);
        EXPECT_EQ(view->data.vertices[static_cast<size_t>(points)].rawX, last);
        ASSERT_EQ(view->pointSeries->count(), points);
        for (const int i : {0, points / 2, points - 1}) {
            const dVertex3d& v = view->data.vertices[static_cast<size_t>(i) + 1];
            EXPECT_EQ(view->pointSeries->xValue(i), v.rawX);
            EXPECT_EQ(view->pointSeries->yValue(i), v.rawY);
            EXPECT_EQ(view->pointSeries->label(i).toStdString(), v.label);
        }
        // A regular grid is covered: two triangles per cell.
        EXPECT_EQ(view->triangleCount, 2 * (stations - 1) * 29);
        EXPECT_EQ(view->data.triangleCount, view->triangleCount);
        const QImage image = render();
        shot(image, "long_line");
        const QRectF e = view->ExtentRect().normalized();
        // The column of the rightmost station, down the whole depth of the section.
        const int x = static_cast<int>(std::lround(view->bottomAxis()->valueToPixel(last))) - 1;
        int coloured = 0, rows = 0;
        for (int y = static_cast<int>(e.top()) + 2; y < static_cast<int>(e.bottom()) - 2; y += 5) {
            ++rows;
            coloured += image.pixelColor(x, y).rgb() != QColor(Qt::white).rgb();
        }
        ASSERT_GT(rows, 10);
        EXPECT_EQ(coloured, rows);
    }
}

TEST_F(SectionLine, ImageModePutsTheRenderedPictureOnTheExtentWithIsolinesAbove) {
    fill();
    view->data.imageMode = true;
    view->data.linesVisible = false;
    view->DrawSection();
    const QImage plain = render();
    const QRectF e = view->ExtentRect().normalized();
    ASSERT_FALSE(view->imageTool->picture.isNull());
    EXPECT_EQ(view->imageTool->picture.size(), view->smoothImage.image.size());
    // Inside the rectangle the texture's colours, white in the plot's margin above it.
    const QPoint inside = e.center().toPoint();
    const QColor shown = plain.pixelColor(inside);
    const QColor rendered = view->smoothImage.image.pixelColor(inside - e.topLeft().toPoint());
    EXPECT_LE(std::abs(shown.red() - rendered.red()) + std::abs(shown.green() - rendered.green()) +
                  std::abs(shown.blue() - rendered.blue()),
              6);
    EXPECT_NE(plain.pixelColor(inside).rgb(), QColor(Qt::white).rgb());
    const QRect r = view->plotRect();
    if (e.top() - r.top() > 3) { EXPECT_EQ(plain.pixelColor(inside.x(), r.top() + 1).rgb(), QColor(Qt::white).rgb()); }
    // The band colours are left to the image: the picture holds isolines only.
    view->data.linesVisible = true;
    view->DrawSection();
    for (const ContourShape& s : view->data.contourPicture) EXPECT_FALSE(s.filled);
    const QImage lined = render();
    shot(lined, "image_mode");
    int changed = 0, onLine = 0;
    for (int y = 0; y < lined.height(); ++y)
        for (int x = 0; x < lined.width(); ++x) {
            if (lined.pixel(x, y) == plain.pixel(x, y)) continue;
            ++changed;
            for (int32_t c : view->data.levelLineColors)
                if (lined.pixelColor(x, y).rgb() == tcolor(c).rgb()) ++onLine;
        }
    EXPECT_GT(changed, 50);
    EXPECT_GT(onLine, changed * 8 / 10);
}

TEST_F(SectionLine, ResizingRendersTheSmoothImageAtTheNewSize) {
    fill();
    view->data.imageMode = true;
    view->RefreshImage();
    const QSize before = view->imageTool->picture.size();
    view->resize(900, 500);
    render();  // the tool sees its new rectangle while drawing
    const QSize after = view->imageTool->picture.size();
    EXPECT_GT(after.width(), before.width());
    EXPECT_GT(after.height(), before.height());
    const QRectF e = view->ExtentRect().normalized();
    EXPECT_NEAR(after.width(), e.width(), 1);
    EXPECT_NEAR(after.height(), e.height(), 1);
}

TEST_F(SectionLine, NonPositiveSpacingTakesTheLinLogAxisOrDrawsNothing) {
    project.profile.sp[0] = 0;
    fill();
    // The logarithmic axis maps a range through 0 lin-log: every point has its place.
    ASSERT_TRUE(view->leftAxis()->linLogActive);
    EXPECT_FALSE(view->data.contourPicture.empty());
    for (int i = 1; i < view->pointCount; ++i) EXPECT_TRUE(std::isfinite(view->data.vertices[i].y)) << i;
    // A plain logarithmic axis has no place for 0: the section stays empty.
    view->leftAxis()->holdRange = true;
    view->leftAxis()->linLogActive = false;
    view->DrawSection();
    EXPECT_TRUE(view->data.contourPicture.empty());
    EXPECT_TRUE(view->imageTool->picture.isNull());
    EXPECT_FALSE(render().isNull());
    EXPECT_TRUE(std::isnan(TPseudoSection::PlottedCoordinate(view->leftAxis(), -1)));
    EXPECT_EQ(TPseudoSection::PlottedCoordinate(view->leftAxis(), 100), 2);
    EXPECT_EQ(TPseudoSection::PlottedCoordinate(view->bottomAxis(), -3), -3);
}

// A model section that records the steps a joined pseudo-section asks of it.
class RecordingModelSection : public ModelSectionView {
public:
    TGradPalette palette;
    std::vector<std::string> calls;
    void SetProfile(po&) override {}
    void SetCurrentStation(int) override {}
    void HighlightStation(int, int32_t) override {}
    void PaintColumn(int) override {}
    void RefreshEditedLayer(int, int, int) override {}
    int FindJoinedPseudoSection() override { return 0; }
    void LoadSettings() override {}
    TGradPalette* sectionPalette() override { return &palette; }
    void UpdateLevels() override { calls.push_back("UpdateLevels"); }
    void BuildPaletteTexture() override { calls.push_back("BuildPaletteTexture"); }
    void ResizeImage() override { calls.push_back("ResizeImage"); }
    void ClearImage() override { calls.push_back("ClearImage"); }
    void RepaintSection() override { calls.push_back("RepaintSection"); }
    void RequestRepaint() override { calls.push_back("RequestRepaint"); }
};

TEST_F(SectionLine, JoinedModelSectionTakesThePaletteAndRepaintsInOrder) {
    RecordingModelSection other, joined;
    other.parameter = 1;
    joined.parameter = 0;
    EXPECT_EQ(view->JoinedModelSectionIndex(), -1);
    viewRegistry().modelSections = {&joined, &other};
    EXPECT_EQ(view->JoinedModelSectionIndex(), 0);
    view->ApplyJoinedLevelScale();  // not joined: nothing
    EXPECT_TRUE(joined.calls.empty());
    joined.joinedLevelScale = true;
    joined.displayMode = 3;
    view->data.palette.colors = {0x0000FF, 0x00FF00, 0xFF0000};
    view->data.palette.stops = {0, 30, 100};
    view->ApplyJoinedLevelScale();
    EXPECT_EQ(joined.palette.colors, view->data.palette.colors);
    EXPECT_EQ(joined.palette.stops, view->data.palette.stops);
    EXPECT_EQ(joined.calls, (std::vector<std::string>{"UpdateLevels", "BuildPaletteTexture", "ResizeImage",
                                                      "ClearImage", "RepaintSection", "ResizeImage",
                                                      "RequestRepaint"}));
    EXPECT_TRUE(other.calls.empty());
    // The contour mode renders with the texture as well.
    joined.calls.clear();
    joined.displayMode = 2;
    view->ApplyJoinedLevelScale();
    ASSERT_GE(joined.calls.size(), 2u);
    EXPECT_EQ(joined.calls[1], "BuildPaletteTexture");
    viewRegistry().modelSections = {};
}

}  // namespace
}  // namespace quor
