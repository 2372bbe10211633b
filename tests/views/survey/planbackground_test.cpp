// The pictures behind the station plan: "Load map" (pictures, ".sec" placements, DXF drawings)
// and "Draw topography".
#include <gtest/gtest.h>

#include <cmath>

#include <QFile>
#include <QImage>
#include <QMenu>

#include "plan_fixture.h"
#include "ui/chart/charttools.h"
#include "ui/chart/vectorpicture.h"
#include "ui/pictures/rectdialog.h"
#include "ui/section/sectiondata.h"
#include "views/survey/elevationraster.h"

namespace quor {
namespace {

using test::PlanFixture;
using test::Station;

// The DXF drawing used by the drawing test; the rectangle the dialog offers for it is 100, 400,
// 500, 80, as checked there.
const QString kDrawing = QStringLiteral(QUOR_TEST_DATA_DIR "/plan/plan_drawing.dxf");

// Plan fixture that answers the rectangle dialog from a script and adds helpers that write files,
// load them through the background command, read the placed corners and capture the chart.
struct BackgroundPlan : PlanFixture {
    // Counts the rectangle dialogs run, so a test can tell which loads asked for a rectangle:
    // ".sec" files and refused metafiles ask for none.
    int rectDialogs = 0;
    QStringList offered;  // the texts the rectangle dialog showed: Left, Top, Right, Bottom
    QStringList typed;    // answers typed into it (empty: left as offered)
    // Numbers the pictures saved by shot(), so that each saved picture gets its own file name.
    int shots = 0;

    BackgroundPlan() {
        // Every executed dialog passes through here; any dialog that is not the rectangle dialog
        // returns 0 uncounted. The offered texts are read before the typed ones are written, so
        // offered always holds what the form proposed. A typed list shorter than four leaves the
        // remaining edits as offered.
        scripted.dialogs.onExec = [this](QDialog* d) {
            auto* r = qobject_cast<Trectfrm*>(d);
            if (r == nullptr) return 0;
            ++rectDialogs;
            // The edits in the order Left, Top, Right, Bottom, matching the indices of offered and
            // typed.
            QLineEdit* edits[4] = {r->Edit1, r->Edit2, r->Edit3, r->Edit4};
            offered.clear();
            for (int i = 0; i < 4; ++i) {
                offered << edits[i]->text();
                if (i < typed.size()) edits[i]->setText(typed[i]);
            }
            return 0;  // the dialog has no buttons: its result is not looked at
        };
    }
    // Four stations on the corners of a 600 by 600 square, with elevations 10 to 40, so the ranges
    // and the topography have a real extent.
    void openSquare() {
        open({Station("a", 0, 0, 10), Station("b", 600, 0, 20), Station("c", 0, 600, 30), Station("d", 600, 600, 40)});
    }
    // Writes raw bytes under the fixture's temporary folder and returns the path, ready to be
    // queued as a file-dialog answer.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // A 3 by 2 bitmap: the tests check for that size to tell that this picture, and not another
    // one, was loaded. The colour tells files apart.
    QString bitmap(const QString& name, QColor c = Qt::red) {
        QImage img(3, 2, QImage::Format_RGB32);
        img.fill(c);
        const QString path = dir.filePath(name);
        img.save(path, "BMP");
        return path;
    }
    // Queues the path as the next file-dialog answer before running the command. Lays the chart
    // out afterwards so that the corners and the plot rectangle reflect the load. With an empty
    // queue, the file dialog counts as cancelled.
    void load(const QString& path) {
        scripted.dialogs.fileNames.push_back(path);
        form->LoadStationPlanBackground();
        layout();
    }
    // The corner series holds two points, first and second; the QRectF is not normalised. For
    // example, points (100, 500) and (400, 200) give top() 500 and bottom() 200.
    QRectF corners() const {
        const ChartSeries* s = form->backgroundCorners;
        return QRectF(QPointF(s->xValue(0), s->yValue(0)), QPointF(s->xValue(1), s->yValue(1)));
    }
    // Replots at once so that the grab shows the state just set rather than a stale frame.
    QImage shot() {
        form->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        QImage img = form->Chart1->grab().toImage();
        // QUOR_SHOT=name.png keeps each picture as name.png.1, name.png.2, ... to look at.
        if (qEnvironmentVariableIsSet("QUOR_SHOT"))
            img.save(qEnvironmentVariable("QUOR_SHOT") + QLatin1Char('.') + QString::number(++shots), "PNG");
        return img;
    }
};

TEST(PlanBackground, ABitmapWithTheOfferedRectangleCoversThePlotRanges) {
    struct Case {
        double factor, offset;
    };
    for (const Case c : {Case{1, 0}, Case{0.001, 0}, Case{0.3, 17.25}}) {
        SCOPED_TRACE(c.factor);
        BackgroundPlan t;
        t.openSquare();
        ChartAxis* left = t.form->Chart1->leftAxis();
        ChartAxis* bottom = t.form->Chart1->bottomAxis();
        left->displayFactor = c.factor;
        left->displayOffset = c.offset;
        // Changing the factor changes the label widths and so the equal-scale ranges; the expected
        // values are taken only after this layout.
        t.layout();  // the labels' widths settle the equal-scale ranges
        t.load(t.bitmap("site.bmp"));
        ASSERT_EQ(t.rectDialogs, 1);
        ASSERT_NE(t.form->backgroundTool, nullptr);
        EXPECT_TRUE(t.scripted.dialogs.messages.isEmpty()) << t.scripted.dialogs.messages.join('|').toStdString();
        // Top and Bottom as the left axis labels them, in ten significant digits.
        const double top = (left->minimum() + c.offset) * c.factor, bottomValue = (left->maximum() + c.offset) * c.factor;
        // The relative tolerance of 1e-9 matches labels written with ten significant digits.
        EXPECT_NEAR(t.offered[1].toDouble(), top, std::fabs(top) * 1e-9);
        EXPECT_NEAR(t.offered[3].toDouble(), bottomValue, std::fabs(bottomValue) * 1e-9);
        EXPECT_EQ(t.form->backgroundCorners->xValue(0), bottom->minimum());
        EXPECT_EQ(t.form->backgroundCorners->xValue(1), bottom->maximum());
        EXPECT_EQ(t.form->backgroundCorners->yValue(0), left->minimum());
        EXPECT_EQ(t.form->backgroundCorners->yValue(1), left->maximum());
        ImageTool* tool = t.form->backgroundTool;
        EXPECT_TRUE(tool->active);
        EXPECT_EQ(tool->picture.size(), QSize(3, 2));
        // The picture tool comes first in the chart's tool list.
        EXPECT_EQ(t.form->Chart1->tools().front().get(), tool);
        const QRect plot = t.form->Chart1->plotRect();
        // QRect::bottom() lies one pixel above the rectangle's lower edge, hence the +1.
        EXPECT_NEAR(tool->plotRect().left(), plot.left(), 1.0);
        EXPECT_NEAR(tool->plotRect().bottom(), plot.bottom() + 1, 1.0);
        // A typed rectangle is read back through the axis' offset and factor.
        t.typed = {QStringLiteral("10"), QString::number((300 + c.offset) * c.factor, 'g', 17), QStringLiteral("200"),
                   QString::number((100 + c.offset) * c.factor, 'g', 17)};
        t.load(t.bitmap("site2.bmp"));
        EXPECT_NEAR(t.corners().top(), 300, 1e-9);
        EXPECT_NEAR(t.corners().bottom(), 100, 1e-9);
        EXPECT_EQ(t.corners().left(), 10);
    }
}

// The first line of a ".sec" file names a picture by a path from another machine; only its file
// name is used, and it is looked for beside the ".sec" file. The second line gives the corners
// directly, so no rectangle dialog is shown.
TEST(PlanBackground, ASecFileFindsItsPictureBesideItAndNeedsFourNumbers) {
    BackgroundPlan t;
    t.openSquare();
    t.bitmap("section.bmp", Qt::blue);
    // Windows line ends, and corners in the order x1 y1 x2 y2, as read back below.
    const QString sec = t.write("section.sec", "D:\\gone\\folder\\section.bmp\r\n100 500 400 200\r\n");
    t.load(sec);
    EXPECT_EQ(t.rectDialogs, 0);
    ASSERT_NE(t.form->backgroundTool, nullptr);
    EXPECT_TRUE(t.scripted.dialogs.messages.isEmpty()) << t.scripted.dialogs.messages.join('|').toStdString();
    EXPECT_EQ(t.form->backgroundTool->picture.size(), QSize(3, 2));
    EXPECT_EQ(t.corners(), QRectF(QPointF(100, 500), QPointF(400, 200)));

    // Three numbers: nothing changes.
    const QImage before = t.form->backgroundTool->picture;
    // A different colour for this picture, so that an unchanged picture shows that the bad file
    // was not taken.
    t.bitmap("other.bmp", Qt::green);
    t.load(t.write("three.sec", "other.bmp\r\n1 2 3\r\n"));
    EXPECT_EQ(t.corners(), QRectF(QPointF(100, 500), QPointF(400, 200)));
    EXPECT_TRUE(t.form->backgroundTool->picture == before);
    EXPECT_EQ(t.scripted.dialogs.messages.size(), 1);
    // On a plan without a background a bad ".sec" makes no tool at all.
    BackgroundPlan fresh;
    fresh.openSquare();
    fresh.load(fresh.write("three.sec", "other.bmp\r\n1 2 3\r\n"));
    EXPECT_EQ(fresh.form->backgroundTool, nullptr);
}

// Checks both formats through one fixture. The last filter shown by the open dialog must list both
// extensions. The 5 by 4 size tells these pictures apart from the bitmaps.
TEST(PlanBackground, PngAndJpgPicturesAreOfferedAndLoad) {
    BackgroundPlan t;
    t.openSquare();
    for (const char* format : {"PNG", "JPG"}) {
        QImage img(5, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString path = t.dir.filePath(QStringLiteral("site.") + QString::fromLatin1(format).toLower());
        ASSERT_TRUE(img.save(path, format));
        t.load(path);
        ASSERT_FALSE(t.scripted.dialogs.openFilters.isEmpty());
        const QString filter = t.scripted.dialogs.openFilters.back();
        EXPECT_TRUE(filter.contains(QLatin1String("*.png")) && filter.contains(QLatin1String("*.jpg"))) << filter.toStdString();
        ASSERT_NE(t.form->backgroundTool, nullptr) << format;
        EXPECT_EQ(t.form->backgroundTool->picture.size(), QSize(5, 4)) << format;
    }
    EXPECT_TRUE(t.scripted.dialogs.messages.isEmpty()) << t.scripted.dialogs.messages.join('|').toStdString();
}

// A metafile is refused with a "cannot be read" message before any rectangle is asked for, so the
// earlier picture and corners stay. The typed rectangle set here is used only by the broken bitmap
// that follows.
TEST(PlanBackground, MetafilesAreRefusedAndUnreadablePicturesLeaveTheToolEmpty) {
    BackgroundPlan t;
    t.openSquare();
    t.load(t.bitmap("site.bmp"));
    ImageTool* tool = t.form->backgroundTool;
    ASSERT_NE(tool, nullptr);
    const QImage before = tool->picture;
    const QRectF placed = t.corners();
    t.typed = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    t.load(t.write("drawing.emf", "\x01\x00\x00\x00 not read here"));
    ASSERT_EQ(t.scripted.dialogs.messages.size(), 1);
    EXPECT_TRUE(t.scripted.dialogs.messages[0].contains(QLatin1String("cannot be read")));
    EXPECT_EQ(t.rectDialogs, 1);  // none for the metafile
    EXPECT_TRUE(tool->picture == before);
    EXPECT_EQ(t.corners(), placed);
    // A picture that cannot be read: placed, then a message, and no picture.
    t.load(t.write("broken.bmp", "BM this is no bitmap"));
    EXPECT_EQ(t.rectDialogs, 2);
    EXPECT_EQ(t.scripted.dialogs.messages.size(), 2);
    EXPECT_TRUE(tool->picture.isNull());
    EXPECT_EQ(t.corners(), QRectF(QPointF(1, 2), QPointF(3, 4)));
    // A text that is not a number places nothing.
    t.typed = {QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("3"), QStringLiteral("4")};
    // "x" as Top gives a third message; the picture stays empty from the broken load.
    t.load(t.bitmap("site.bmp"));
    EXPECT_EQ(t.scripted.dialogs.messages.size(), 3);
    EXPECT_TRUE(tool->picture.isNull());
    // Another mouse button on the picture button hides the background.
    QTest::mousePress(t.form->SpeedButton8, Qt::RightButton);
    EXPECT_FALSE(tool->active);
}

// A DXF drawing sets the tool's drawing and leaves its picture empty. The rectangle offered is the
// drawing's extents, and the drawing's lines land at their own plan coordinates. darkNear accepts
// any pixel darker than grey 150 in the 3 by 3 block around the point.
TEST(PlanBackground, ADxfDrawingIsPlacedByItsExtentsAndDrawnAtItsCoordinates) {
    BackgroundPlan t;
    t.openSquare();
    t.load(kDrawing);
    EXPECT_TRUE(t.scripted.dialogs.messages.isEmpty()) << t.scripted.dialogs.messages.join('|').toStdString();
    ASSERT_EQ(t.rectDialogs, 1);
    EXPECT_EQ(t.offered, QStringList({"100", "400", "500", "80"}));
    ImageTool* tool = t.form->backgroundTool;
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->drawing, nullptr);
    EXPECT_TRUE(tool->picture.isNull());
    EXPECT_EQ(t.corners(), QRectF(QPointF(100, 400), QPointF(500, 80)));
    const QImage img = t.shot();
    auto darkNear = [&](double x, double y) {
        const QPoint p = t.pixel(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(img.pixel(p + QPoint(dx, dy))) < 150) return true;
        return false;
    };
    EXPECT_TRUE(darkNear(300, 115));  // the line's middle
    EXPECT_TRUE(darkNear(300, 400));  // the arc's top
    EXPECT_TRUE(darkNear(175, 175));  // on the polyline
    EXPECT_TRUE(darkNear(500, 215));  // the inserted block's line
    // An empty spot of the drawing, so that a picture dark everywhere would fail.
    EXPECT_FALSE(darkNear(400, 300));
    // Zoomed in, the lines stay one pixel wide.
    ChartAxis* bottom = t.form->Chart1->bottomAxis();
    ChartAxis* left = t.form->Chart1->leftAxis();
    // Zooms to 40 units each way. Counting the dark pixels along a 41-pixel row through the line
    // shows that the stroke is at most 4 pixels wide and does not grow with the zoom.
    bottom->setMinMax(280, 320);
    left->setMinMax(95, 135);
    t.layout();
    const QImage zoomed = t.shot();
    const QPoint mid = t.pixel(300, 115);
    int dark = 0;
    for (int dx = -20; dx <= 20; ++dx) dark += qGray(zoomed.pixel(mid + QPoint(dx, 0))) < 150 ? 1 : 0;
    EXPECT_GE(dark, 1);
    EXPECT_LE(dark, 4);
    // A bitmap afterwards replaces the drawing.
    t.typed.clear();
    t.load(t.bitmap("site.bmp"));
    EXPECT_EQ(tool->drawing, nullptr);
    EXPECT_FALSE(tool->picture.isNull());
}

// Stations a and b lie 0.0005 apart and merge into one point. The kept point carries a's elevation
// 5, not b's 7. The vertices are read from index 1: index 1 is the merged point, index 2 is
// station c.
TEST(PlanBackground, StationsNearerThanAMillimetreGiveOnePoint) {
    BackgroundPlan t;
    t.open({Station("a", 10, 10, 5), Station("b", 10.0005, 10, 7), Station("c", 50, 10, 9), Station("d", 10, 60, 1)});
    t.form->drawtopo();
    PseudoSectionData* section = ElevationRasterSection();
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->pointCount, 4);  // three points from four stations
    EXPECT_EQ(section->vertices[1].z, 5);
    EXPECT_EQ(section->vertices[2].rawX, 50);
    // The corners at the bounding box of all four.
    EXPECT_EQ(t.corners(), QRectF(QPointF(10, 10), QPointF(50, 60)));
}

// Runs twice: once with a tool created by drawtopo itself, once with an existing tool whose
// flipVertical is off. The elevation picture must come out the same way up in both.
TEST(PlanBackground, TheElevationPictureIsDarkAtTheLowestStationAndLightAtTheHighest) {
    for (bool madeByTheMap : {false, true}) {
        SCOPED_TRACE(madeByTheMap ? "tool made with the static map's flip" : "tool made here");
        BackgroundPlan t;
        t.open({Station("lo", 0, 0, 100), Station("mid", 600, 0, 150), Station("hi", 0, 600, 200)});
        if (madeByTheMap) {
            t.form->EnsureBackgroundTool();
            t.form->backgroundTool->flipVertical = false;
        }
        t.form->drawtopo();
        ImageTool* tool = t.form->backgroundTool;
        ASSERT_NE(tool, nullptr);
        ASSERT_FALSE(tool->picture.isNull());
        EXPECT_TRUE(tool->active);
        EXPECT_EQ(t.form->Chart1->tools().front().get(), tool);
        EXPECT_EQ(t.corners(), QRectF(QPointF(0, 0), QPointF(600, 600)));
        const QImage img = t.shot();
        // Just inside the triangle near each station.
        const int lo = qGray(img.pixel(t.pixel(40, 40)));
        const int mid = qGray(img.pixel(t.pixel(520, 40)));
        const int hi = qGray(img.pixel(t.pixel(40, 520)));
        EXPECT_LT(lo, 145);
        EXPECT_LT(lo, mid);
        EXPECT_LT(mid, hi);
        EXPECT_GT(hi, 235);
        // Outside the triangle the plan shows through.
        EXPECT_GT(qGray(img.pixel(t.pixel(500, 500))), 180);
    }
}

// With no stations the corners stay at 1e19 and -1e19, an inverted box, and no picture is made.
// The shot checks that drawing this state goes through.
TEST(PlanBackground, TopographyOnAnEmptyPlanGivesOpenCornersAndNoPicture) {
    BackgroundPlan t;
    t.open({});
    t.form->drawtopo();
    ASSERT_NE(t.form->backgroundTool, nullptr);
    ASSERT_EQ(t.form->backgroundCorners->count(), 2);
    EXPECT_EQ(t.form->backgroundCorners->xValue(0), 1e19);
    EXPECT_EQ(t.form->backgroundCorners->yValue(0), 1e19);
    EXPECT_EQ(t.form->backgroundCorners->xValue(1), -1e19);
    EXPECT_EQ(t.form->backgroundCorners->yValue(1), -1e19);
    EXPECT_TRUE(t.form->backgroundTool->picture.isNull());
    t.shot();
    // Stations added later: the open corners do not stretch the plan's ranges.
    t.plan.stations = {Station("a", 0, 0, 1), Station("b", 100, 100, 2)};
    t.form->ResetPlanView(false);
    EXPECT_LT(t.form->Chart1->bottomAxis()->maximum(), 1000);
    EXPECT_GT(t.form->Chart1->bottomAxis()->minimum(), -1000);
    // Two stations: still no picture, now over their box.
    t.form->drawtopo();
    EXPECT_TRUE(t.form->backgroundTool->picture.isNull());
    EXPECT_EQ(t.corners(), QRectF(QPointF(0, 0), QPointF(100, 100)));
}

// A left press opens the button's menu, recorded as its item texts joined by "|". popupChoice
// picks the item. The third press keeps "Load map" chosen, but the file queue is empty, so the
// file dialog counts as cancelled.
TEST(PlanBackground, TheButtonMenuOffersBothCommands) {
    BackgroundPlan t;
    t.openSquare();
    t.scripted.dialogs.popupChoice = QStringLiteral("Draw topography");
    QTest::mousePress(t.form->SpeedButton8, Qt::LeftButton);
    ASSERT_EQ(t.scripted.dialogs.popupMenus, QStringList({"Load map|Draw topography"}));
    ASSERT_NE(t.form->backgroundTool, nullptr);
    EXPECT_FALSE(t.form->backgroundTool->picture.isNull());
    t.scripted.dialogs.popupChoice = QStringLiteral("Load map");
    t.scripted.dialogs.fileNames.push_back(t.bitmap("site.bmp"));
    QTest::mousePress(t.form->SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(t.rectDialogs, 1);
    EXPECT_EQ(t.form->backgroundTool->picture.size(), QSize(3, 2));
    // Cancelled file dialog: nothing changes.
    QTest::mousePress(t.form->SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(t.rectDialogs, 1);
    EXPECT_EQ(t.form->backgroundTool->picture.size(), QSize(3, 2));
}

}  // namespace
}  // namespace quor
