#include "views/station/analysiswindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/grid/stringgrid.h"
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
