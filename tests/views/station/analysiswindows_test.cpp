#include "views/station/analysiswindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/chart/chart.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "modeltable_fixtures.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

TEST(CorrelationWindow, CoefficientsColouredFromBlueToRed) {
    // Two free parameters: the resistivities of layers 1 and 2.
    const ararofboolM mask = {{true, true}, {false, false}, {false}};
    const ararofdoubleM matrix = {{1, -1}, {-1, 1}, {100, 20}, {50, 10}, {200, 40}};
    TCorrForm form;
    form.setMatrix(matrix, mask);
    EXPECT_EQ(form.windowTitle(), "Correlation matrix");
    StringGrid* g = form.grid();
    ASSERT_EQ(g->colCount(), 3);
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->cell(1, 0), "r1");
    EXPECT_EQ(g->cell(0, 2), "r2");
    EXPECT_EQ(g->cell(0, 3), "par");
    GridCellState s;
    const QColor red = g->cellLook(1, 1, s).background;
    const QColor blue = g->cellLook(2, 1, s).background;
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.blue(), 60);
    EXPECT_GT(blue.blue(), 200);
    EXPECT_LT(blue.red(), 60);
    s.fixed = true;
    EXPECT_EQ(g->cellLook(1, 0, s).font.family(), "symbol");
}

TEST(LayerSummaryWindowTest, ProposesAndAppliesAFewerLayerModel) {
    test::ScopedTableHost h;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
    // Two blocks of similar resistivities: 10, 11, 10 over 100, 105, 98.
    test::installProject({test::makeModelStation({10, 11, 10, 100, 105, 98}, {}, {2, 3, 4, 6, 8}, 0, "A")}, 0);
    dialogs.onExec = [](QDialog* d) {
        auto* form = static_cast<TRefocForm*>(d);
        EXPECT_EQ(form->windowTitle(), "Layers summarization");
        EXPECT_EQ(form->Edit1->text(), "20");
        EXPECT_TRUE(form->abcPicBtn1->isEnabled());
        form->abcPicBtn1->click();
        form->abcPicBtn2->click();
        return int(QDialog::Accepted);
    };
    ShowLayerSummaryWindow(nullptr);
    EXPECT_EQ(dialogs.kinds(), QStringList{"exec"});
    EXPECT_LT(test::lineStation(0).depth.size(), 6u);
    EXPECT_GE(test::lineStation(0).depth.size(), 2u);
    project = po{};
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST(CorrelationPlotWindow, ComputeButtonDrawsTheGridsPoints) {
    test::ScopedTableHost h;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
    StationData s = test::makeModelStation({100, 20, 500}, {1, 2, 3}, {5, 10}, 0, "A");
    test::setCurves(s, {1, 2, 4, 8, 16, 32, 64}, {100, 90, 70, 50, 60, 90, 150}, {});
    test::installProject({s}, 0);
    project.profile.sp = s.spacings;
    dialogs.onExec = [](QDialog* d) {
        auto* form = static_cast<TCorPlot*>(d);
        EXPECT_EQ(form->windowTitle(), "Correlation contour plot");
        EXPECT_EQ(form->SpinEdit1->value(), 1);
        EXPECT_EQ(form->SpinEdit2->value(), 2);
        EXPECT_FALSE(form->plotChart->isVisible());
        form->SpinEdit2->setValue(1);
        form->ComboBox2->setCurrentIndex(2);
        emit form->ComboBox2->activated(2);  // thickness 1 against resistivity 1
        form->SpeedButton1->click();
        EXPECT_EQ(form->p2Kind, 2);
        EXPECT_EQ(form->p2Index, 0);
        EXPECT_EQ(form->points->count(), CrossPlotNodes * CrossPlotNodes);
        EXPECT_TRUE(form->plotChart->isVisible());
        return int(QDialog::Accepted);
    };
    ShowCorrelationPlotWindow(nullptr);
    EXPECT_EQ(dialogs.kinds(), QStringList{"exec"});
    EXPECT_EQ(TCorPlot::levelColor(0.5), TCorPlot::levelColor(1.0));
    EXPECT_NE(TCorPlot::levelColor(1.0), TCorPlot::levelColor(100.0));
    project = po{};
}

}  // namespace
}  // namespace quor
