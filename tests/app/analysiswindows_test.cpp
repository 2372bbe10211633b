// The analysis windows of the model table's menu on the day's survey, opened as the user opens
// them: the equivalent models, the correlation matrix and the layer summarisation, on the project
// read from its data file and on the same project saved and opened again.
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/equivalencewindow.h"
#include "core/files/projectstream.h"
#include "core/project/lines.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "ui/chart/chartaxis.h"
#include "ui/viewkit/viewlinks.h"
#include "views/station/analysiswindows.h"
#include "views/station/modelchart.h"
#include "views/station/modeltableform.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AnalysisWindows : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        fs::copy_file(test::dataPath("walkthrough/day.qlf"), path("day.qlf"));
        TMainForm& f = makeForm();
        TakeCommandLineFile(f, {"QuorIP1D"});
        f.resize(1280, 900);
        f.show();
    }
    void TearDown() override {
        dialogs.onExec = nullptr;
        form.reset();
        MainFormTest::TearDown();
    }
    void openFromMenu(const std::string& file) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        ASSERT_NE(form->action("Opendatafile1"), nullptr);
        form->action("Opendatafile1")->trigger();
        ASSERT_EQ(project.profile.lineStations.empty(), false);
        QCoreApplication::processEvents();
    }
    void saveFromMenu(const std::string& file) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        ASSERT_NE(form->action("Savefile1"), nullptr);
        form->action("Savefile1")->trigger();
    }
    // An item of the model table's menu, its window answered by `inside`.
    void runTableItem(const char* item, std::function<void(QDialog*)> inside) {
        auto* table = form->findChild<TableFormContent*>();
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->action(item), nullptr);
        bool opened = false;
        dialogs.onExec = [&](QDialog* d) {
            if (opened) return 0;  // a window opened from the one answered closes at once
            opened = true;
            QCoreApplication::processEvents();
            inside(d);
            return 0;
        };
        table->action(item)->trigger();
        dialogs.onExec = nullptr;
        ASSERT_TRUE(opened) << item;
        QCoreApplication::processEvents();
    }
    StationData& current() { return project.profile.lineStations[static_cast<size_t>(project.currentStation)]; }
    QToolButton* undoButton() { return form->button("SpeedButton10"); }
    int messages(const QString& part) const {
        int n = 0;
        for (const auto& c : dialogs.calls) n += c.kind == "message" && c.text.contains(part);
        return n;
    }
};

// ---- equivalent models ----

TEST_F(AnalysisWindows, EquivalenceRunWithCalcLeavesTheMeasuredDataToUndoAndRedo) {
    openFromMenu(path("day.qlf"));
    ASSERT_EQ(current().name, "A01");
    const PerKind<ararofdoubleM> measured = current().observed;
    const PerKind<arofdoubleM> opened = current().params;
    // A layer split on the station's chart: the step the undo record holds before the window.
    auto* chart = dynamic_cast<TModelChart*>(viewLinks().modelChart(project.activeModelChart));
    ASSERT_NE(chart, nullptr);
    QTest::keyClick(chart, Qt::Key_S);
    ASSERT_EQ(current().params[0].size(), opened[0].size() + 1);
    const PerKind<arofdoubleM> model = current().params;
    const arofdoubleM thickness = current().thickness;
    std::string error;
    ASSERT_TRUE(WriteProjectStream(path("before.qlp"), true, error)) << error;

    bool ran = false;
    runTableItem("Equalenceplot1", [&](QDialog* d) {
        auto* w = dynamic_cast<TForm1*>(d);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->CheckBox1->isChecked());  // "Calc", as the window opens
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        ran = w->Chart1->seriesCount() > 0;
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(current().observed, measured);

    // One step back gives the model before the split, one forward the split model; the
    // station's measured data each time.
    QTest::mouseClick(undoButton(), Qt::LeftButton);
    EXPECT_EQ(current().observed[0], measured[0]);
    EXPECT_EQ(current().observed[1], measured[1]);
    EXPECT_EQ(current().params, opened);
    QTest::mouseClick(undoButton(), Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(current().observed[0], measured[0]);
    EXPECT_EQ(current().observed[1], measured[1]);
    EXPECT_EQ(current().params, model);
    EXPECT_EQ(current().thickness, thickness);

    ASSERT_TRUE(WriteProjectStream(path("after.qlp"), true, error)) << error;
    EXPECT_TRUE(fileBytes(path("after.qlp")) == fileBytes(path("before.qlp")));
}

// ---- correlation matrix ----

// Everything the open derives from the data of a station that the project file does not hold.
struct Derived {
    PerKind<double> spacingRange, stationSpacingRange;
    PerKind<PerKind<double>> positiveRange, negativeRange, axisRange;
    PerKind<double> logThreshold, logHalfThreshold;
    bool operator==(const Derived&) const = default;
};
std::vector<Derived> derivedOfAllStations() {
    StoreLineStations(project.profile);
    std::vector<Derived> all;
    for (const StationData& s : project.profile.stations)
        all.push_back({s.spacingRange, s.stationSpacingRange, s.positiveRange, s.negativeRange, s.axisRange,
                       s.logThreshold, s.logHalfThreshold});
    return all;
}

TEST_F(AnalysisWindows, CorrelationMatrixOfAReopenedProjectEqualsTheOneBeforeSaving) {
    openFromMenu(path("day.qlf"));
    auto matrixCells = [&] {
        std::vector<std::vector<std::string>> cells;
        runTableItem("Correlationmatrix1", [&](QDialog* d) {
            auto* w = dynamic_cast<TCorrForm*>(d);
            ASSERT_NE(w, nullptr);
            cells = w->table().cells;
        });
        return cells;
    };
    const auto before = matrixCells();
    ASSERT_GE(before.size(), 5u);
    EXPECT_NE(before[1][1], "*");
    const std::vector<Derived> derived = derivedOfAllStations();
    const double top = lineTopElevation;
    const ProfileData extremes = project.profile;
    saveFromMenu(path("day.qlp"));
    ASSERT_TRUE(fs::exists(path("day.qlp")));

    // The program starts again (nothing left of the first open) and opens the project.
    form.reset();
    project = po();
    lineTopElevation = 0;
    TMainForm& f = makeForm();
    TakeCommandLineFile(f, {"QuorIP1D"});
    f.resize(1280, 900);
    f.show();
    openFromMenu(path("day.qlp"));
    ASSERT_EQ(current().name, "A01");
    EXPECT_EQ(matrixCells(), before);
    EXPECT_EQ(messages("JACOBI"), 0);
    EXPECT_EQ(derivedOfAllStations(), derived);
    EXPECT_EQ(lineTopElevation, top);
    EXPECT_EQ(project.profile.smallestPositive, extremes.smallestPositive);
    EXPECT_EQ(project.profile.largestPositive, extremes.largestPositive);
    EXPECT_EQ(project.profile.nearestNegative, extremes.nearestNegative);
    EXPECT_EQ(project.profile.farthestNegative, extremes.farthestNegative);
}

// ---- layer summarisation ----

// Share of black pixels along each horizontal step of the proposal's staircases on the chart
// as it renders now (the smallest share of all steps of at least 10 pixels).
double blackShareOfSummary(TModelChart& chart, const ararofdoubleM& values, const arofdoubleM& thicknesses) {
    const QImage image = chart.renderToImage(chart.size());
    const QRect plot = chart.plotRect();
    auto black = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < plot.top() || y + dy > plot.bottom()) continue;
            const QColor c = image.pixelColor(x, y + dy);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) return true;
        }
        return false;
    };
    double least = 1.0;
    int steps = 0;
    for (int slot = 0; slot < 2; ++slot) {
        const int p = chart.display().modelChartKinds[slot];
        if (p < 0 || p > 1 || !chart.modelSeries[slot]) continue;
        const arofdoubleM& v = values[static_cast<size_t>(p)];
        ChartAxis* axis = slot == 0 ? chart.leftAxis() : chart.rightAxis();
        double depth = 0, x0 = plot.left();
        for (size_t h = 0; h < v.size(); ++h) {
            double x1 = plot.right();
            if (h < thicknesses.size()) {
                depth += thicknesses[h];
                x1 = chart.bottomAxis()->valueToPixel(depth);
            }
            const double y = axis->valueToPixel(v[h]);
            const int a = std::max(plot.left(), static_cast<int>(std::ceil(x0)) + 3);
            const int b = std::min(plot.right(), static_cast<int>(std::floor(x1)) - 3);
            x0 = x1;
            if (b - a < 10 || !std::isfinite(y) || y < plot.top() || y > plot.bottom()) continue;
            int hits = 0;
            for (int x = a; x <= b; ++x) hits += black(x, static_cast<int>(std::lround(y)));
            least = std::min(least, static_cast<double>(hits) / (b - a + 1));
            ++steps;
        }
    }
    return steps > 0 ? least : -1.0;
}

TEST_F(AnalysisWindows, LayerSummaryIsDrawnOverTheModelChartWhileTheWindowIsOpen) {
    openFromMenu(path("day.qlf"));
    auto* chart = dynamic_cast<TModelChart*>(viewLinks().modelChart(project.activeModelChart));
    ASSERT_NE(chart, nullptr);
    ararofdoubleM values;
    arofdoubleM thicknesses;
    double shown = -1, afterApply = -1, nextShown = -1, firstLeft = -1;
    runTableItem("Refoc1", [&](QDialog* d) {
        auto* w = dynamic_cast<TRefocForm*>(d);
        ASSERT_NE(w, nullptr);
        values = w->logic.summaryParams;
        thicknesses = w->logic.summaryThickness;
        ASSERT_FALSE(thicknesses.empty());
        shown = blackShareOfSummary(*chart, values, thicknesses);
        // "Apply" gives the station the proposal; the proposal stays drawn over its new model.
        QTest::mouseClick(w->abcPicBtn1, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(current().thickness, thicknesses);
        afterApply = blackShareOfSummary(*chart, w->logic.summaryParams, w->logic.summaryThickness);
        // ">": the proposal of the next station on its chart, and no longer on the first one.
        QTest::mouseClick(w->abcPicBtn4, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(current().name, "A02");
        auto* next = dynamic_cast<TModelChart*>(viewLinks().modelChart(project.activeModelChart));
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, chart);
        nextShown = blackShareOfSummary(*next, w->logic.summaryParams, w->logic.summaryThickness);
        firstLeft = blackShareOfSummary(*chart, values, thicknesses);
        values = w->logic.summaryParams;
        thicknesses = w->logic.summaryThickness;
    });
    EXPECT_GT(shown, 0.9);
    EXPECT_GT(afterApply, 0.9);
    EXPECT_GT(nextShown, 0.9);
    EXPECT_GE(firstLeft, 0.0);
    EXPECT_LT(firstLeft, 0.5);
    // With the window closed the chart shows the station's model alone.
    auto* last = dynamic_cast<TModelChart*>(viewLinks().modelChart(project.activeModelChart));
    ASSERT_NE(last, nullptr);
    const double closed = blackShareOfSummary(*last, values, thicknesses);
    EXPECT_GE(closed, 0.0);
    EXPECT_LT(closed, 0.5);
}

}  // namespace
}  // namespace quor
