// A model section's picture and its ".sec" placement, saved with File > "Save data" as a "Section
// file" on line 2 of the day's survey (a line whose top lies at 107.5 m), read by the program's
// other readers: the geological editor opens it with its top above its bottom and takes a body
// drawn with the mouse inside it, and the section itself puts it back where it was painted.
#include <QComboBox>
#include <QCoreApplication>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>

#include "core/files/secfile.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/charttools.h"
#include "views/geology/geologicaleditor.h"
#include "views/geology/polygonchart.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

enum { ItemAddBackground = 16 };

class SectionPlacement : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        fs::copy_file(test::dataPath("walkthrough/day.qlf"), path("day.qlf"));
    }
    TModelSection* modelSection() { return dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]); }
};

TEST_F(SectionPlacement, ALineTwoSectionFileOpensUprightInTheEditorAndBackUnderTheSection) {
    TMainForm& f = makeForm();
    f.resize(1280, 900);
    f.show();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("day.qlf")), 1});
    f.action("Opendatafile1")->trigger();
    ASSERT_EQ(project.profile.lines.size(), 2u);
    QComboBox* lines = f.lineSelector();
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_Down);
    ASSERT_EQ(project.profile.currentLine, 1);
    TModelSection* section = modelSection();
    ASSERT_NE(section, nullptr);
    section->replot();
    // The line's top and bottom as its depth axis labels them: heights of 107.5 m and 48.73 m.
    ASSERT_LT(section->zTop, section->zBottom);
    const double labelTop = (section->zTop + section->leftAxis()->displayOffset) * section->leftAxis()->displayFactor;
    const double labelBottom = (section->zBottom + section->leftAxis()->displayOffset) * section->leftAxis()->displayFactor;
    ASSERT_NEAR(labelTop, 107.5, 1e-3);
    ASSERT_NEAR(labelBottom, 48.73, 1e-2);

    // File > Save data, "Section file".
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("line2.sec")), 4});
    f.action("Savefile1")->trigger();
    const std::string sec = path("line2Resistivity.sec");
    SecPlacement placement;
    ASSERT_TRUE(ReadSecFile(sec, placement));
    EXPECT_EQ(placement.x1, section->xMin);
    EXPECT_EQ(placement.x2, section->xMax);
    EXPECT_NEAR(placement.z1, section->zTop, 1e-9);  // 15 digits of a float
    EXPECT_NEAR(placement.z2, section->zBottom, 1e-9);

    // Geological editor > Open section.
    f.runCommand("Geologicaleditor1");
    Teditboundfrm* editor = f.geologicalEditor();
    ASSERT_NE(editor, nullptr);
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(sec), 1});
    editor->OpenSectionClick();
    ASSERT_TRUE(editor->chartShown());
    TPolygonChart& chart = *editor->PolygonChart1;
    PolygonModel& model = chart.model();
    EXPECT_EQ(model.boxX1, section->xMin);
    EXPECT_EQ(model.boxX2, section->xMax);
    EXPECT_NEAR(model.boxZ1, section->zTop, 1e-9);
    EXPECT_NEAR(model.boxZ2, section->zBottom, 1e-9);
    EXPECT_LT(model.boxZ1, model.boxZ2);
    // The picture covers the box, its first row (the surface) at the top of the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    chart.UpdatePixelScales();
    EXPECT_LT(chart.modelToPixel(0, model.boxZ1).y(), chart.modelToPixel(0, model.boxZ2).y());
    // Its depth axis labels the heights of the section.
    EXPECT_NEAR((model.boxZ1 + chart.leftAxis()->displayOffset) * chart.leftAxis()->displayFactor, labelTop, 1e-3);

    // A body drawn with the mouse: three points, closed with the right button.
    QToolButton* addPolygon = editor->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(addPolygon, nullptr);
    QTest::mouseClick(addPolygon, Qt::LeftButton);
    const double w = model.boxX2 - model.boxX1, h = model.boxZ2 - model.boxZ1;
    const double at[][2] = {{0.3, 0.3}, {0.7, 0.35}, {0.5, 0.8}};
    const size_t bodies = model.polygons.size();
    for (size_t k = 0; k < 3; ++k) {
        const QPointF p = chart.modelToPixel(model.boxX1 + at[k][0] * w, model.boxZ1 + at[k][1] * h);
        const QPoint px(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
        QTest::mouseMove(&chart, px + QPoint(2, 0));
        QTest::mouseMove(&chart, px);
        QTest::mouseClick(&chart, k == 2 ? Qt::RightButton : Qt::LeftButton, {}, px);
    }
    ASSERT_EQ(model.polygons.size(), bodies + 1);
    const arofintM& ring = model.polygons.back().front().ring;
    ASSERT_EQ(ring.size(), 3u);
    for (int n : ring) {
        EXPECT_GT(model.nodes[static_cast<size_t>(n)].z, model.boxZ1);
        EXPECT_LT(model.nodes[static_cast<size_t>(n)].z, model.boxZ2);
    }
    editor->hide();

    // "Add background" of the section with the same file: where the section was painted.
    dialogs.calls.clear();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(sec), 1});
    section->PopupMenuClick(ItemAddBackground);
    EXPECT_EQ(dialogs.kinds(), QStringList{"open"});
    ASSERT_NE(section->backgroundSeries, nullptr);
    ASSERT_EQ(section->backgroundSeries->count(), 2);
    EXPECT_DOUBLE_EQ(section->backgroundSeries->xValue(0), section->xMin);
    EXPECT_NEAR(section->backgroundSeries->yValue(0), section->zTop, 1e-9);
    EXPECT_DOUBLE_EQ(section->backgroundSeries->xValue(1), section->xMax);
    EXPECT_NEAR(section->backgroundSeries->yValue(1), section->zBottom, 1e-9);
    section->replot();
    EXPECT_EQ(section->backgroundTool->plotRect().normalized(), section->imageTool->plotRect().normalized());
}

}  // namespace
}  // namespace quor
