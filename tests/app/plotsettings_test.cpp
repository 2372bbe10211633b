#include "app/plotsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <memory>

#include "../views/station/station_fixture.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/fontrecordqt.h"
#include "app/views/threewindow.h"
#include "app/views/viewregistry.h"
#include "scripted_dialogs.h"
#include "views/section/levelsdialog.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"
#include "views/station/profilechart.h"

namespace quor {
namespace {

class PlotSettingsTest : public test::StationViewTest {
protected:
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScopedDialogs> scoped;

    void SetUp() override {
        StationViewTest::SetUp();
        setViewLinks(&viewRegistry());  // the views find each other in the shell's registry
        scoped = std::make_unique<test::ScopedDialogs>(dialogs);
        paneKindNames = {"Pseudosection", "Model section", "Curve plot", "Model plot", "Profile plot"};
    }
    void TearDown() override {
        viewRegistry().clear();
        scoped.reset();
        StationViewTest::TearDown();
    }

    std::unique_ptr<TMultiCurvePlot> curvePlot(int index) {
        auto plot = std::make_unique<TMultiCurvePlot>();
        plot->plotIndex = 9;  // writes no options when it goes
        plot->SetProfile(project);
        plot->ShowStation(0, false);
        plot->FillObserved(0);
        plot->FillComputed(0, true);
        viewRegistry().curvePlots[static_cast<size_t>(index)] = plot.get();
        return plot;
    }
};

TEST_F(PlotSettingsTest, CurvePlotSettingsGoToAllThreeAndOnlyShownPlotsAreRefilled) {
    curvePlotKinds = {0, -1};
    curvePlotCount = 2;
    std::unique_ptr<TMultiCurvePlot> plots[3] = {curvePlot(0), curvePlot(1), curvePlot(2)};
    TSetupObjectsForm form;
    form.InitFromChart(plots[1].get());
    ASSERT_EQ(form.kind, 2);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabCurveModel);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Curve plot setup"));
    EXPECT_EQ(form.MCMargin->text(), QString::number(plots[1]->curveShift));

    form.MCLabelStyle->setCurrentIndex(0);
    form.MCMargin->setText(QStringLiteral("45"));
    QTest::mouseClick(form.applyButton, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plots[i]->labelStyle, 0) << i;
        EXPECT_EQ(plots[i]->curveShift, 45) << i;
    }
    // Rebuilt below the shown count, emptied above it.
    EXPECT_FALSE(plots[0]->curveSeries[0].empty());
    EXPECT_FALSE(plots[1]->curveSeries[0].empty());
    EXPECT_TRUE(plots[2]->curveSeries[0].empty());
    EXPECT_TRUE(plots[2]->curveSeries[2].empty());
    // "Apply" shows what the chart now holds.
    EXPECT_EQ(form.MCMargin->text(), QStringLiteral("45"));
}

TEST_F(PlotSettingsTest, ModelChartIgnoresTheCurveShift) {
    std::unique_ptr<TMultiCurvePlot> plot = curvePlot(0);
    curvePlotCount = 1;
    const int shift = plot->curveShift;
    auto chart = std::make_unique<TModelChart>();
    chart->SetProfile(project);
    chart->ShowStation(0);
    viewRegistry().modelCharts[0] = chart.get();
    TSetupObjectsForm form;
    form.InitFromChart(chart.get());
    ASSERT_EQ(form.kind, 3);
    form.MCLabelStyle->setCurrentIndex(3);
    form.MCMargin->setText(QStringLiteral("77"));
    form.ApplyClick();
    EXPECT_EQ(chart->labelStyle, 3);
    EXPECT_EQ(plot->curveShift, shift);
    EXPECT_EQ(plot->labelStyle, 2);
    EXPECT_FALSE(chart->observedSeries[0].empty());
}

TEST_F(PlotSettingsTest, LevelRangesOfTheTwoSectionPages) {
    TSetupObjectsForm form;
    EXPECT_EQ(form.PSLevNum->minimum(), 2);
    EXPECT_EQ(form.PSLevNum->maximum(), 1000);
    EXPECT_EQ(form.MSNumLevels->minimum(), 2);
    EXPECT_EQ(form.MSNumLevels->maximum(), 50);
    for (QSpinBox* s : {form.PSLeftval, form.MSBottom}) {
        EXPECT_EQ(s->minimum(), 0);
        EXPECT_EQ(s->maximum(), 100);
    }
}

TEST_F(PlotSettingsTest, OtherChartsBindNothing) {
    Chart chart;
    TSetupObjectsForm form;
    form.setWindowTitle(QStringLiteral("kept"));
    form.InitFromChart(&chart);
    EXPECT_EQ(form.kind, -1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("kept"));
    const QMargins before = chart.chartMargins();
    form.PSLeftval->setValue(77);
    form.ApplyClick();
    EXPECT_EQ(chart.chartMargins(), before);
}

TEST_F(PlotSettingsTest, PseudoSectionLimitsFixedLevelsAndTypedLevelCount) {
    TPseudoSection view;
    view.data.levels = {1, 2, 4, 8};
    view.data.levelCount = 4;
    view.data.levelFillColors = {0, 1, 2, 3, 4};
    view.data.levelLineColors = {0, 0, 0, 0};
    view.data.levelLineVisible = {true, true, true, true};
    TSetupObjectsForm form;
    form.InitFromChart(&view);
    ASSERT_EQ(form.kind, 0);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabPseudo);
    EXPECT_EQ(form.PSExtMin->text(), QStringLiteral("*"));

    // An empty minimum is read as "automatic".
    form.PSuseExternal->setChecked(true);
    form.PSExtMin->setText(QString());
    form.PSExtMax->setText(QStringLiteral("50"));
    form.PSLeftval->setValue(33);
    form.ApplyClick();
    EXPECT_TRUE(view.data.useUserLimits);
    EXPECT_EQ(view.data.userMin, NoValueMarker);
    EXPECT_EQ(view.data.userMax, 50);
    EXPECT_EQ(view.chartMargins().left(), 33);

    // "Settings" with an editor that changes a level.
    dialogs.onExec = [](QDialog* d) {
        auto* editor = dynamic_cast<Tcontsetfrm*>(d);
        if (!editor) return 0;
        editor->levelSet.levels[0] = 0.5;
        editor->levelsEdited = true;
        return 1;
    };
    form.PSLevNum->setValue(4);
    QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(form.PSuseExternal->isChecked());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(view.data.fixedLevels);
    EXPECT_EQ(view.data.levels.front(), 0.5);
    EXPECT_EQ(form.PSExtMin->text(), QStringLiteral("0.5"));
    EXPECT_EQ(form.PSExtMax->text(), QStringLiteral("8"));
    EXPECT_FALSE(form.PSLimitsGroup->isEnabled());

    // Unchanged levels keep the limit texts.
    dialogs.onExec = [](QDialog*) { return 1; };
    form.PSExtMax->setText(QStringLiteral("60"));
    QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
    EXPECT_EQ(form.PSExtMax->text(), QStringLiteral("60"));

    // The spin arrows without focus leave "Fixed" set; typing a count clears it.
    form.PSLevNum->stepUp();
    EXPECT_TRUE(form.CheckBox1->isChecked());
    form.show();
    QApplication::setActiveWindow(&form);
    form.PSLevNum->setFocus();
    if (!form.PSLevNum->hasFocus()) GTEST_SKIP() << "the platform gives no keyboard focus";
    auto* line = form.PSLevNum->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("12"));
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(view.data.fixedLevels);
    EXPECT_TRUE(form.PSLimitsGroup->isEnabled());
}

TEST_F(PlotSettingsTest, ModelSectionPageWritesBackAndRebuilds) {
    TModelSection section;
    section.parameter = 0;
    section.SetProfile(project);
    TSetupObjectsForm form;
    form.InitFromChart(&section);
    ASSERT_EQ(form.kind, 1);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabModel);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Model section setup"));

    form.MSCommonCB->setChecked(false);
    form.MSCommonCBClick();
    form.MSNumLevels->setValue(7);
    form.MSuseext->setChecked(true);
    form.MSuseextClick();
    EXPECT_TRUE(form.MSextmin->isEnabled());
    form.MSextmin->setText(QStringLiteral("12,5"));
    form.MSextmax->setText(QStringLiteral("abc"));
    form.CheckBox3->setChecked(false);
    form.MSBottom->setValue(44);
    form.ApplyClick();
    EXPECT_EQ(section.levelCount, 7);
    EXPECT_EQ(static_cast<int>(section.levels.size()), 7);
    EXPECT_EQ(section.levelColors.size(), 8u);
    EXPECT_FALSE(section.drawBorder);
    EXPECT_EQ(section.chartMargins().bottom(), 44);
    EXPECT_TRUE(section.useUserLimits);
    // An unreadable maximum is "automatic": the section offers its automatic range again.
    EXPECT_NE(section.userMax, NoValueMarker);

    // Joined to the pseudo-section: level controls and palette are disabled.
    form.MSCommonCB->setChecked(true);
    form.MSCommonCBClick();
    EXPECT_FALSE(form.MSNumLevels->isEnabled());
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    EXPECT_FALSE(form.MSextmin->isEnabled());
    form.MSCommonSizes->setChecked(true);
    form.MSCommonSizesClick();
    EXPECT_FALSE(form.MSLeft->isEnabled());
}

TEST_F(PlotSettingsTest, ProfilePlotTakesItsMarkStyleAndRebuilds) {
    auto chart = std::make_unique<TProfileChart>();
    chart->dataKind = 0;
    chart->SetProfile(project);
    chart->BuildSeries();
    TSetupObjectsForm form;
    form.InitFromChart(chart.get());
    ASSERT_EQ(form.kind, 4);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabProfile);
    EXPECT_EQ(form.pplabelstyle->currentIndex(), chart->labelStyle);
    form.pplabelstyle->setCurrentIndex(0);
    form.ApplyClick();
    EXPECT_EQ(chart->labelStyle, 0);
    ASSERT_FALSE(chart->observedGroup.series.empty());
    // Rebuilt with the new style: every level's mark on its first point.
    ChartSeries* level = chart->observedGroup.series[0];
    ASSERT_GT(level->count(), 1);
    EXPECT_FALSE(level->label(0).isEmpty());
    EXPECT_TRUE(level->label(level->count() - 1).isEmpty());

    // "Observed " opens "Graphics setup" on the observed group.
    QString title;
    dialogs.onExec = [&](QDialog* d) {
        title = d->windowTitle();
        return 0;
    };
    QTest::mouseClick(form.BitBtn7, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Graphics setup"));
}

TEST_F(PlotSettingsTest, FontButtonsShowTheChosenFontAndCancelKeepsIt) {
    TModelSection section;
    TSetupObjectsForm form;
    form.InitFromChart(&section);
    const std::string before = section.marksFont.name;
    form.BitBtn2Click();  // cancelled: no answer queued
    EXPECT_EQ(section.marksFont.name, before);
    QFont chosen(QStringLiteral("Courier"), 13);
    dialogs.fontAnswers.push_back(chosen);
    form.BitBtn3Click();
    EXPECT_EQ(section.axisFont.name, "Courier");
    EXPECT_EQ(FontRecordToQFont(section.axisFont).pointSize(), 13);
    EXPECT_EQ(form.BitBtn3->font().family(), QStringLiteral("Courier"));
}

TEST_F(PlotSettingsTest, ViewSetupCommandsOpenABoundDialog) {
    QWidget main;
    InstallPlotSettingsDialog(&main);
    std::unique_ptr<TMultiCurvePlot> plot = curvePlot(0);
    QString title;
    dialogs.onExec = [&](QDialog* d) {
        title = d->windowTitle();
        return 0;
    };
    ASSERT_TRUE(chartSetupDialog());
    chartSetupDialog()(*plot);
    EXPECT_EQ(title, QStringLiteral("Curve plot setup"));
    title.clear();
    ASSERT_TRUE(paneSetupDialog());
    paneSetupDialog()(plot.get(), plot.get());
    EXPECT_EQ(title, QStringLiteral("Curve plot setup"));
    EXPECT_EQ(paneSetupForm(&main), paneSetupForm(&main));  // one kept for the pane menus
    chartSetupDialog() = nullptr;
    paneSetupDialog() = nullptr;
}

}  // namespace
}  // namespace quor
