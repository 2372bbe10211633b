// The boundary lines tool through the main window: the tool strip, drawing on a real model
// section with the mouse, ".bnd" files through the dialog seam, and the reset by a new layout.
#include "app/boundarytool.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/views/layout.h"
#include "core/files/bndfile.h"
#include "core/model_fixtures.h"
#include "core/project/boundarylines.h"
#include "mainform_fixture.h"
#include "ui/chart/chartseries.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

class BoundaryToolTest : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        boundaryMode = false;
        boundaryLines.clear();
        std::vector<StationData> st;
        for (int i = 0; i < 5; ++i) {
            StationData s = test::makeModelStation({100, 10}, {}, {5}, 0.0, "P" + std::to_string(i));
            test::setCurves(s, {1, 2, 5}, {100, 90, 80}, {});
            s.linePos = 10.0 * i;
            st.push_back(std::move(s));
        }
        test::installProject(std::move(st), 0);
        project.profile.sp = {1, 2, 5};
        project.profile.hasDataKind = {true, false};
        project.profile.hasParamKind = {true, false};
        ProgramStyle = 0;
        TMainForm& f = makeForm();
        f.resize(1200, 800);
        f.show();
        CreateLayout(f.displayState(), 0);
        tool = boundaryToolOf(f);
        ASSERT_NE(tool, nullptr);
        section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
        ASSERT_NE(section, nullptr);
        section->replot();
    }
    void TearDown() override {
        form.reset();
        boundaryMode = false;
        boundaryLines.clear();
        MainFormTest::TearDown();
    }
    QToolButton* button(const char* name) const { return tool->strip()->findChild<QToolButton*>(name); }
    void click(const char* name) { button(name)->click(); }
    // A press at a fraction of the section picture's rectangle.
    void press(double fx, double fy, Qt::MouseButton b = Qt::LeftButton) {
        const QRectF r = section->imageTool->plotRect().normalized();
        const QPoint at(qRound(r.left() + fx * r.width()), qRound(r.top() + fy * r.height()));
        QTest::mousePress(section, b, {}, at);
        QTest::mouseRelease(section, b, {}, at);
    }
    // One boundary of n nodes drawn with the mouse (the last one with the right button).
    void drawBoundary(int n) {
        click("abcToolbarButton7");
        for (int k = 0; k < n; ++k) press(0.1 + 0.8 * k / std::max(1, n - 1), 0.3 + 0.1 * (k % 2), k + 1 == n ? Qt::RightButton : Qt::LeftButton);
    }

    BoundaryTool* tool = nullptr;
    TModelSection* section = nullptr;
};

TEST_F(BoundaryToolTest, StripButtonsHintsAndPlacement) {
    QWidget* strip = form->toolWindow(3);
    ASSERT_EQ(tool->strip(), strip);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->width(), 32);
    EXPECT_GE(strip->height(), 137);
    const char* names[] = {"abcToolbarButton6", "abcToolbarButton7", "abcToolbarButton12", "abcToolbarButton13",
                           "abcToolbarButton14"};
    for (const char* n : names) {
        QToolButton* b = button(n);
        ASSERT_NE(b, nullptr) << n;
        EXPECT_FALSE(b->isChecked());
        EXPECT_FALSE(b->autoRaise());  // raised, not flat
    }
    EXPECT_EQ(button("abcToolbarButton6")->toolTip(), "Enable/Disable adding boundaries mode");
    EXPECT_EQ(button("abcToolbarButton7")->toolTip(),
              "Add new boundary.\nUse left mouse button to add boundary node.\nRight button to close boundary.");
    EXPECT_EQ(button("abcToolbarButton12")->toolTip(), "Delete boundary");
    EXPECT_EQ(button("abcToolbarButton13")->toolTip(), "Save boundaries to file");
    EXPECT_EQ(button("abcToolbarButton14")->toolTip(), "Load boundaries from file");
    form->runCommand("Setboundaries1");
    EXPECT_TRUE(strip->isVisible());
    // Clear of the menu bar and the toolbar, over the profile area, with a title bar to move it by.
    const auto globalRect = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect placed = strip->frameGeometry();
    EXPECT_FALSE(placed.intersects(globalRect(form->menuBar()))) << "strip over the menu bar";
    for (const QToolBar* bar : form->findChildren<QToolBar*>())
        if (bar->isVisible()) {
            EXPECT_FALSE(placed.intersects(globalRect(bar))) << "strip over the toolbar";
        }
    EXPECT_TRUE(globalRect(form->centralWidget()).contains(strip->geometry().topLeft()));
    EXPECT_TRUE(strip->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(strip->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Dragged by its grip, the strip follows the mouse, and comes back where it was left.
    QWidget* grip = strip->findChild<QWidget*>("StripGrip");
    ASSERT_NE(grip, nullptr);
    EXPECT_LT(grip->geometry().bottom(), button("abcToolbarButton6")->y());
    const QPoint moved = strip->pos() + QPoint(40, 30);
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent drag(QEvent::MouseMove, QPointF(45, 35), grip->mapToGlobal(QPointF(45, 35)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grip, &drag);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(45, 35));
    EXPECT_EQ(strip->pos(), moved);
    strip->hide();
    form->runCommand("Setboundaries1");
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->pos(), moved);
    int lastY = -1;
    for (const char* n : names) {
        EXPECT_GT(button(n)->y(), lastY) << n;  // top to bottom
        EXPECT_LE(button(n)->geometry().bottom(), strip->height());
        lastY = button(n)->y();
    }
}

TEST_F(BoundaryToolTest, CommandsDoNothingWhileTheModeIsOff) {
    boundaryLines = {{{{1, 2}}, DefaultBoundaryLookText()}};
    for (const char* n : {"abcToolbarButton7", "abcToolbarButton12", "abcToolbarButton13", "abcToolbarButton14"}) click(n);
    EXPECT_FALSE(button("abcToolbarButton7")->isChecked());
    EXPECT_FALSE(tool->adding());
    EXPECT_EQ(boundaryLines.size(), 1u);
    EXPECT_TRUE(dialogs.calls.empty());  // no file dialog at all
    // Presses on the section draw nothing.
    press(0.5, 0.5);
    EXPECT_EQ(boundaryLines.front().points.size(), 1u);
}

TEST_F(BoundaryToolTest, DrawingOnTheSectionFeedsTheInversionGuide) {
    click("abcToolbarButton6");
    EXPECT_TRUE(boundaryMode);
    EXPECT_TRUE(button("abcToolbarButton6")->isChecked());
    EXPECT_TRUE(tool->boundaryWorkingSeries()->active());
    drawBoundary(3);
    // The right button ended the boundary: the adding state is off again.
    EXPECT_FALSE(tool->adding());
    EXPECT_FALSE(button("abcToolbarButton7")->isChecked());
    ASSERT_EQ(boundaryLines.size(), 1u);
    ASSERT_EQ(boundaryLines[0].points.size(), 3u);
    EXPECT_EQ(tool->boundarySection(), section);
    ChartSeries* s = tool->boundarySeries(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->chart(), section);
    EXPECT_EQ(s->count(), 3);
    EXPECT_TRUE(s->excludeFromXAuto && s->excludeFromYAuto);
    EXPECT_EQ(tool->boundaryWorkingSeries()->chart(), section);
    // The nodes are in the section's axis values, left to right.
    const QRectF r = section->imageTool->plotRect().normalized();
    EXPECT_NEAR(boundaryLines[0].points[0].re, section->bottomAxis()->pixelToValue(r.left() + 0.1 * r.width()), 0.5);
    EXPECT_LT(boundaryLines[0].points[0].re, boundaryLines[0].points[2].re);
    EXPECT_NEAR(s->yValue(1), boundaryLines[0].points[1].im, 1e-9);
    // A press after the end adds nothing until "Add new boundary" is pressed again.
    press(0.5, 0.5);
    EXPECT_EQ(boundaryLines[0].points.size(), 3u);

    arofcomplexM guide;
    ASSERT_TRUE(BoundaryGuidePoints(guide));
    EXPECT_EQ(guide.size(), 3u);
    // Mode off: the lines hide and the inversion no longer sees them.
    click("abcToolbarButton6");
    EXPECT_FALSE(s->active());
    EXPECT_FALSE(BoundaryGuidePoints(guide));
}

TEST_F(BoundaryToolTest, DeleteRemovesAllFive) {
    click("abcToolbarButton6");
    for (int i = 0; i < 5; ++i) drawBoundary(2);
    ASSERT_EQ(boundaryLines.size(), 5u);
    ASSERT_EQ(tool->seriesCount(), 5u);
    const int before = section->seriesCount();
    click("abcToolbarButton12");
    EXPECT_TRUE(boundaryLines.empty());
    EXPECT_EQ(tool->seriesCount(), 0u);
    EXPECT_EQ(section->seriesCount(), before - 5);
}

TEST_F(BoundaryToolTest, SaveAndLoadKeepPointsOrderAndLooksAndLoadingReplaces) {
    click("abcToolbarButton6");
    drawBoundary(3);
    drawBoundary(4);
    drawBoundary(2);
    // The second line goes back and forth in x; the third gets a look of its own on the chart.
    boundaryLines[1].points = {{30, 5}, {10, 6}, {20, 7}, {5, 8}};
    tool->boundarySeries(2)->seriesLook().seriesColor = 0x00FF00;
    tool->boundarySeries(2)->seriesLook().pointer.horizSize = 4;
    const std::vector<BoundaryLine> drawn = boundaryLines;

    dialogs.fileAnswers.push_back({QString::fromStdString(path("lines")), 1});
    click("abcToolbarButton13");
    const std::string file = path("lines.bnd");  // the extension is forced
    std::vector<BoundaryLine> written;
    ASSERT_TRUE(ReadBoundaryFile(file, written));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1].points, drawn[1].points);
    EXPECT_EQ(written[2].look, SeriesLookToText(*tool->boundarySeries(2)));
    EXPECT_NE(written[2].look, written[0].look);

    // Another boundary, then loading: the file's three replace the four drawn.
    drawBoundary(2);
    ASSERT_EQ(boundaryLines.size(), 4u);
    dialogs.fileAnswers.push_back({QString::fromStdString(file), 1});
    click("abcToolbarButton14");
    ASSERT_EQ(boundaryLines.size(), 3u);
    ASSERT_EQ(tool->seriesCount(), 3u);
    EXPECT_EQ(boundaryLines, written);
    for (size_t i = 0; i < 3; ++i) {
        ChartSeries* s = tool->boundarySeries(i);
        EXPECT_EQ(s->chart(), section);  // shown on the carrying section
        EXPECT_TRUE(s->active());
        EXPECT_EQ(SeriesLookToText(*s), written[i].look);
        ASSERT_EQ(s->count(), static_cast<int>(written[i].points.size()));
        for (int k = 0; k < s->count(); ++k) {
            EXPECT_EQ(s->xValue(k), written[i].points[static_cast<size_t>(k)].re);
            EXPECT_EQ(s->yValue(k), written[i].points[static_cast<size_t>(k)].im);
        }
    }
    EXPECT_EQ(tool->boundarySeries(2)->seriesLook().seriesColor, 0x00FF00);

    // A file that cannot be read leaves the boundaries as they are and says so.
    dialogs.fileAnswers.push_back({QString::fromStdString(path("missing.bnd")), 1});
    click("abcToolbarButton14");
    EXPECT_EQ(boundaryLines.size(), 3u);
    EXPECT_EQ(dialogs.calls.back().kind, "message");
}

TEST_F(BoundaryToolTest, ANewLayoutResetsTheTool) {
    click("abcToolbarButton6");
    drawBoundary(2);
    ChartSeries* oldWorking = tool->boundaryWorkingSeries();
    CreateLayout(form->displayState(), 0);
    EXPECT_TRUE(boundaryLines.empty());
    EXPECT_EQ(tool->seriesCount(), 0u);
    EXPECT_EQ(tool->boundarySection(), nullptr);
    ASSERT_NE(tool->boundaryWorkingSeries(), nullptr);
    EXPECT_NE(tool->boundaryWorkingSeries(), oldWorking);
    EXPECT_FALSE(tool->boundaryWorkingSeries()->seriesLook().pointer.visible);
    EXPECT_EQ(tool->boundaryWorkingSeries()->chart(), nullptr);
    // Drawing goes on on the new layout's section.
    section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
    ASSERT_NE(section, nullptr);
    section->replot();
    drawBoundary(2);
    EXPECT_EQ(tool->boundarySection(), section);
    EXPECT_EQ(boundaryLines.size(), 1u);
}

// The boundaries import of the Model menu gives the stations new models; the host then rebuilds
// every model section of the layout from them.
TEST_F(BoundaryToolTest, ModelSectionsAreRebuiltAfterAnImport) {
    EXPECT_EQ(section->autoHigh, 100);
    for (StationData& s : project.profile.lineStations) s.params[0] = {5000, 4000};
    host().rebuildModelSections();
    EXPECT_EQ(section->autoHigh, 5000);  // the section's value range comes from the new models
}

}  // namespace
}  // namespace quor
