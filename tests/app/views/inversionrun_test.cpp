// "To end" from the inversion button through the main window and its views (the layout of a
// first start) on a small line: the run ends with the models of a run without windows, the
// views follow it to its last station, and Esc typed into a view stops it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/mainform.h"
#include "app/qthost.h"
#include "app/views/layout.h"
#include "app/views/modelcommands.h"
#include "app/views/viewregistry.h"
#include "core/project/modelundo.h"
#include "core/settings/headless_host.h"
#include "modelling/inversion_fixtures.h"
#include "modelling/stationcompute.h"
#include "modelling/stationinversion.h"
#include "core/numerics/numtext.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "views/section/pseudosection.h"
#include "views/station/modeltableform.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

constexpr int Stations = 6;

class InversionRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved = CaptureSettings();
        SetSettingsFilePath(dir.filePath("QuorIP1D.in").toStdString());
        RestoreDefaultSettings();
        form = std::make_unique<TMainForm>();
        form->resize(1100, 800);
        form->show();
        // The settings of a first start, then a line as an open leaves it.
        RestoreDefaultSettings();
        maxiter = 4;
        eps_Alarm = 1e9;  // no question between stations
        const arofdoubleM sp = test::LogSpacings(1, 200, 10);
        arofdoubleM mn;
        for (double s : sp) mn.push_back(s / 5);
        test::UseProfile({0, 0}, sp, mn);
        project.profile.hasDataKind = {true, true};
        project.profile.hasParamKind = {true, true};
        for (int i = 0; i < Stations; ++i) {
            const double f = 1.0 + 0.2 * i;
            StationData s = test::ModelStation({100 * f, 20, 300, 50 / f}, {1, 5 * f, 2, 3}, {3, 10 * f, 20}, sp.size());
            SetStationSpacings(s);
            test::ObserveOwnResponse(s);
            s.params[0] = {150, 30, 200, 60};  // a start model that does not fit
            s.params[1] = {2, 2, 2, 2};
            ComputeStation(s, true, true);
            s.name = "S" + std::to_string(i);
            s.linePos = 10.0 * i;
            line.push_back(std::move(s));
        }
    }
    void TearDown() override {
        viewRegistry().clearLayout();
        form.reset();
        viewRegistry().clear();
        inversionRunning = false;
        stopRequested = false;
        project = po{};
        ApplySettings(saved);
        SetSettingsFilePath("");
    }
    void install() {
        project.profile.stations = StationArray(line);
        project.profile.lineStations.shareWith(project.profile.stations);
        project.currentStation = 0;
        ResetUndo(project.undoRecord);
        PushUndo(project.undoRecord);
    }
    StationData& station(int i) { return project.profile.lineStations[static_cast<size_t>(i)]; }
    // The models and misfits of the line after the same range without windows.
    std::vector<StationData> headlessRun() {
        std::vector<StationData> out;
        {
            ScopedHeadlessHost headless;
            headless->followGoto = true;
            install();
            InvertStationRange(0, Stations - 1);
            for (int i = 0; i < Stations; ++i) out.push_back(station(i));
        }
        setHost(form->qtHost());
        return out;
    }
    void showLine() {
        install();
        form->qtHost()->createLayout(ProgramStyle);
        QApplication::processEvents();
        form->action("ostart1")->trigger();
    }

    QTemporaryDir dir;
    SettingsSnapshot saved;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped{dialogs};
    std::unique_ptr<TMainForm> form;
    std::vector<StationData> line;
};

TEST_F(InversionRun, ToEndThroughTheWindowEndsWithTheModelsOfARunWithoutWindows) {
    const std::vector<StationData> expected = headlessRun();
    showLine();
    ASSERT_NE(viewRegistry().pseudoSections[0], nullptr);
    InversionButtonDown(form.get(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(form->busy());
    EXPECT_EQ(project.currentStation, Stations - 1);
    for (int i = 0; i < Stations; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(station(i).params, expected[static_cast<size_t>(i)].params);
        EXPECT_EQ(station(i).thickness, expected[static_cast<size_t>(i)].thickness);
        EXPECT_EQ(station(i).computed, expected[static_cast<size_t>(i)].computed);
        EXPECT_EQ(station(i).misfit, expected[static_cast<size_t>(i)].misfit);
    }
    // The views show the last station.
    auto* section = dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[0]);
    ASSERT_NE(section, nullptr);
    ASSERT_GT(section->pointCount, 2);
    EXPECT_EQ(section->currentStation, Stations - 1);
    EXPECT_EQ(section->stationSeries->pointColor(Stations - 1), 0x0000FF);
    int charts = 0;
    for (ModelChartView* c : viewRegistry().modelCharts)
        if (c != nullptr && c->station == Stations - 1) ++charts;
    for (CurvePlotView* p : viewRegistry().curvePlots)
        if (p != nullptr && p->station == Stations - 1) ++charts;
    EXPECT_GT(charts, 0);
    EXPECT_EQ(form->statusPanelText(3).toStdString(), FormatStationError(station(Stations - 1)));
}

// The "Limits" page of the model table, shown while the current station is inverted, lists and
// draws the fitted model, not the start model.
TEST_F(InversionRun, TheLimitsPageShownFollowsTheInversion) {
    install();
    form->qtHost()->createLayout(ProgramStyle);
    QApplication::processEvents();
    ASSERT_NE(tableForm, nullptr);
    auto* table = tableForm->findChild<TableFormContent*>();
    ASSERT_NE(table, nullptr);
    table->PageControl1->setCurrentIndex(1);  // resistivity first
    auto listed = [&] {
        QStringList values;
        for (int r = 1; r < table->AdvStringGrid2->rowCount(); ++r) values << table->AdvStringGrid2->cell(1, r);
        return values;
    };
    auto drawn = [&] {
        arofdoubleM values;
        for (int i = 0; i < table->Series10->count(); i += 2) values.push_back(table->Series10->xValue(i));
        return values;
    };
    auto model = [&] {
        QStringList values;
        for (double v : station(0).params[0]) values << QString::fromStdString(FloatToTextDigits(1, true, v));
        return values;
    };
    const arofdoubleM start = station(0).params[0];
    ASSERT_EQ(listed(), model());
    InversionButtonDown(form.get(), Qt::LeftButton);  // the current station
    QApplication::processEvents();
    EXPECT_FALSE(form->busy());
    ASSERT_EQ(project.currentStation, 0);
    ASSERT_NE(station(0).params[0], start);
    EXPECT_EQ(listed(), model());
    EXPECT_EQ(drawn(), station(0).params[0]);
    // Undo gives the start model back, on the page too.
    UndoRedo(project.undoRecord, -1);
    ASSERT_EQ(station(0).params[0], start);
    EXPECT_EQ(listed(), model());
}

TEST_F(InversionRun, TheModelSectionShowsTheModelsOfTheRun) {
    showLine();
    ModelSectionView* section = viewRegistry().modelSections[0];
    auto* widget = dynamic_cast<QWidget*>(section);
    ASSERT_NE(widget, nullptr);
    QApplication::processEvents();
    const QImage before = widget->grab().toImage();
    InversionButtonDown(form.get(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(project.currentStation, Stations - 1);
    const QImage shown = widget->grab().toImage();
    // What the section shows is what it draws anew from the models the run left.
    section->RebuildSection();
    QApplication::processEvents();
    const QImage rebuilt = widget->grab().toImage();
    EXPECT_NE(rebuilt, before);
    EXPECT_EQ(shown, rebuilt);
}

TEST_F(InversionRun, EscTypedIntoAViewStopsTheRun) {
    showLine();
    QWidget* view = dynamic_cast<QWidget*>(viewRegistry().pseudoSections[0]);
    ASSERT_NE(view, nullptr);
    // The key waits in the queue of the event loop: only a run that serves the loop sees it.
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    InversionButtonDown(form.get(), Qt::LeftButton);
    EXPECT_TRUE(stopRequested);
    EXPECT_FALSE(inversionRunning);
    EXPECT_FALSE(form->busy());
    EXPECT_EQ(project.currentStation, 0);
    // The stations after the stop keep their start models.
    for (int i = 1; i < Stations; ++i) EXPECT_EQ(station(i).params, line[static_cast<size_t>(i)].params) << i;
}

TEST_F(InversionRun, StepRefreshesOfARunAreShownWhenTheLoopIsServed) {
    showLine();
    auto error = [&] { return form->statusPanelText(3).toStdString(); };
    station(0).misfit = 12.5;
    station(0).kindMisfit = {12.5, 3.5};
    const std::string before = error();
    ASSERT_NE(before, FormatStationError(station(0)));
    inversionRunning = true;
    form->qtHost()->updateStationViews(0, StationViewUpdate{true, false, false, false});
    EXPECT_EQ(error(), before);  // gathered
    form->qtHost()->processMessages();
    EXPECT_EQ(error(), FormatStationError(station(0)));
    // Gathered refreshes are shown also when the run ends without another service.
    station(0).misfit = 7.25;
    station(0).kindMisfit = {7.25, 1.5};
    form->qtHost()->updateStationViews(0, StationViewUpdate{true, false, false, false});
    inversionRunning = false;
    form->qtHost()->setMainWindowEnabled(true);
    EXPECT_EQ(error(), FormatStationError(station(0)));
}

}  // namespace
}  // namespace quor
