#include "views/station/analysiswindows.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/chart/chart.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "ui/section/sectiondata.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/files/opendata.h"
#include "test_support.h"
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

// The survey of the walkthrough opened as the program opens it, at its first station.
class CorrelationPlotOnSurvey : public ::testing::Test {
protected:
    test::ScopedTableHost host;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
    QTemporaryDir dir;
    void SetUp() override {
        project = po{};
        const QString copy = dir.filePath("day.qlf");
        ASSERT_TRUE(QFile::copy(QString::fromStdString(test::dataPath("walkthrough/day.qlf")), copy));
        ASSERT_TRUE(OpenDataFile(0, copy.toStdString()));
        ASSERT_GE(project.currentStation, 0);
    }
    void TearDown() override { project = po{}; }
    // Runs the window as the model table's menu opens it; check sees it shown.
    void openFromMenu(const std::function<void(TCorPlot*)>& check) {
        dialogs.onExec = [&](QDialog* d) {
            check(static_cast<TCorPlot*>(d));
            return int(QDialog::Accepted);
        };
        ShowCorrelationPlotWindow(nullptr);
        EXPECT_EQ(dialogs.kinds(), QStringList{"exec"});
    }
};

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
int colourDistance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The misfit of rho 1 against rho 2 is a pseudo-section over the grid: image mode, 50 levels
// from 1 % to 100 % whatever the grid holds, "%" over its colour bar, and a picture without gaps
// whose colours are the bar's.
TEST_F(CorrelationPlotOnSurvey, TheMisfitIsAColourSectionWithItsColourScale) {
    openFromMenu([](TCorPlot* form) {
        auto* chart = form->findChild<Chart*>("CPseudoSection");
        ASSERT_NE(chart, nullptr);
        EXPECT_FALSE(chart->isVisible());
        form->resize(500, 420);
        form->SpeedButton1->click();
        ASSERT_TRUE(chart->isVisible());
        chart->replot();

        auto* view = dynamic_cast<PseudoSectionView*>(chart);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->sectionData(), nullptr);
        const PseudoSectionData& data = *view->sectionData();
        EXPECT_EQ(view->dataKind, -1);
        EXPECT_EQ(view->valueSuffix, "%");
        EXPECT_EQ(view->pointCount, CrossPlotNodes * CrossPlotNodes + 1);
        EXPECT_GT(view->triangleCount, 2 * 24 * 24 - 10);
        EXPECT_EQ(data.levelCount, 50);
        EXPECT_TRUE(data.imageMode);
        EXPECT_FALSE(data.linesVisible);
        EXPECT_FALSE(data.logScale);
        EXPECT_TRUE(data.useUserLimits);
        EXPECT_EQ(data.userMin, 1.0);
        EXPECT_EQ(data.userMax, 100.0);
        EXPECT_EQ(data.dataMin, 1.0);
        EXPECT_EQ(data.dataMax, 100.0);
        ASSERT_EQ(data.levels.size(), 50u);
        EXPECT_GT(data.levels.front(), 1.0);
        EXPECT_LT(data.levels.back(), 100.0);
        EXPECT_TRUE(chart->leftAxis()->logarithmic());
        EXPECT_TRUE(chart->bottomAxis()->logarithmic());
        EXPECT_EQ(chart->leftAxis()->title(), "p2");
        EXPECT_EQ(chart->bottomAxis()->title(), "p1");

        const QImage image = chart->grab().toImage();
        const QRect r = chart->plotRect();
        ASSERT_GT(r.width(), 100);
        ASSERT_GT(r.height(), 100);
        // Rows and columns through the plot: coloured everywhere, no step larger than a few
        // neighbouring colours of the scale.
        const QColor white(Qt::white);
        for (int k = 1; k <= 3; ++k) {
            const int y = r.top() + r.height() * k / 4;
            const int x = r.left() + r.width() * k / 4;
            for (int i = r.left() + 3; i < r.right() - 3; ++i) {
                ASSERT_GT(colourDistance(pixel(image, i, y), white), 20) << "white at " << i << "," << y;
                ASSERT_LT(colourDistance(pixel(image, i, y), pixel(image, i + 1, y)), 60) << i << "," << y;
            }
            for (int j = r.top() + 3; j < r.bottom() - 3; ++j) {
                ASSERT_GT(colourDistance(pixel(image, x, j), white), 20) << "white at " << x << "," << j;
                ASSERT_LT(colourDistance(pixel(image, x, j), pixel(image, x, j + 1)), 60) << x << "," << j;
            }
        }
        // The colour bar right of the plot, from its top to its bottom colour; the current model
        // (the middle of both logarithmic ranges, misfit 0) has the bar's bottom colour.
        const int barX = r.left() + r.width() + 5 + 7;
        const QColor barTop = pixel(image, barX, r.top() + 2);
        const QColor barBottom = pixel(image, barX, r.top() + r.height() - 2);
        EXPECT_GT(colourDistance(barTop, barBottom), 100);
        for (int j = r.top() + 2; j < r.top() + r.height() - 2; ++j)
            ASSERT_GT(colourDistance(pixel(image, barX, j), white), 20) << "bar white at " << j;
        EXPECT_LT(colourDistance(pixel(image, r.center().x(), r.center().y()), barBottom), 30);
    });
}

// The index boxes run to the layer count of the current station's model for resistivities and
// chargeabilities and one less for thicknesses, on the survey's station and on a three-layer
// model; the last quantity offered is computed.
TEST_F(CorrelationPlotOnSurvey, IndexBoxesStopAtTheStationsLayers) {
    struct Case {
        bool threeLayers;
        int item;
    };
    for (const Case c : {Case{false, 0}, Case{false, 1}, Case{false, 2}, Case{true, 0}, Case{true, 1}, Case{true, 2}}) {
        SCOPED_TRACE(std::to_string(c.threeLayers) + " item " + std::to_string(c.item));
        if (c.threeLayers) {
            StationData s = test::makeModelStation({100, 20, 500}, {1, 2, 3}, {5, 10}, 0, "T");
            test::setCurves(s, {1, 2, 4, 8, 16, 32, 64}, {100, 90, 70, 50, 60, 90, 150}, {2, 2, 3, 3, 4, 4, 4});
            test::installProject({s}, 0);
            project.profile.sp = s.spacings;
        }
        const int layers = test::lineStation(project.currentStation).layerCount();
        ASSERT_GE(layers, 3);
        const int expected = c.item == 2 ? layers - 1 : layers;
        dialogs.calls.clear();
        openFromMenu([&](TCorPlot* form) {
            for (QSpinBox* spin : {form->SpinEdit1, form->SpinEdit2}) {
                QComboBox* box = spin == form->SpinEdit1 ? form->ComboBox1 : form->ComboBox2;
                box->setCurrentIndex(c.item);
                emit box->activated(c.item);
                EXPECT_EQ(spin->value(), 1);
                spin->setValue(100);
                EXPECT_EQ(spin->value(), expected);
                spin->stepUp();
                EXPECT_EQ(spin->value(), expected);
            }
            EXPECT_EQ(form->p1Index, expected - 1);
            EXPECT_EQ(form->p2Index, expected - 1);
            // Same quantity twice: the plot varies along p2, and it is drawn.
            form->SpeedButton1->click();
            EXPECT_TRUE(form->findChild<Chart*>("CPseudoSection")->isVisible());
        });
    }
}

// Before any plot and after one, the toolbar sits at the top across the window, the plot below.
TEST_F(CorrelationPlotOnSurvey, TheToolbarStaysAtTheTop) {
    openFromMenu([](TCorPlot* form) {
        auto* bar = form->findChild<QToolBar*>("ToolBar1");
        ASSERT_NE(bar, nullptr);
        auto* chart = form->findChild<Chart*>("CPseudoSection");
        ASSERT_NE(chart, nullptr);
        for (const QSize size : {QSize(366, 314), QSize(600, 500)}) {
            form->resize(size);
            QApplication::processEvents();
            EXPECT_EQ(bar->geometry().topLeft(), QPoint(0, 0));
            EXPECT_EQ(bar->width(), form->width());
            EXPECT_EQ(bar->height(), 41);
        }
        form->SpeedButton1->click();
        QApplication::processEvents();
        EXPECT_EQ(bar->geometry().top(), 0);
        EXPECT_GE(chart->mapTo(form, QPoint(0, 0)).y(), bar->height());
        EXPECT_EQ(chart->mapTo(form, QPoint(0, chart->height())).y(), form->height());
    });
}

}  // namespace
}  // namespace quor
