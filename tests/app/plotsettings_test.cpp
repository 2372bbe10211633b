/*
 * Exercises TSetupObjectsForm, the settings form whose InitFromChart picks a page and a kind from
 * the view it is given: 0 for a pseudosection, 1 for a model section, 2 for a curve plot, 3 for a
 * model chart, 4 for a profile chart and -1 for any other chart. Each test binds the form, edits
 * its widgets, applies them with the button or ApplyClick, and then checks the view's fields or
 * its redrawn pixels. The modal editors it opens (levels, palette, fonts, graphics setup) are
 * answered by the fixture's scripted dialogs. Views are found through the registry that SetUp
 * links and TearDown clears.
 */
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
#include "ui/palette/palettedialog.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"
#include "views/station/profilechart.h"

namespace quor {
namespace {

// Builds on the station fixture, so each test has a display, a project and a registry to bind
// views against.
class PlotSettingsTest : public test::StationViewTest {
protected:
    // Scripted answers for modal dialogs: onExec decides each exec result, and fontAnswers queues
    // chosen fonts; an empty queue counts as a cancel.
    test::ScriptedDialogs dialogs;
    // Held through a pointer so it is created only after the base SetUp and dropped in TearDown
    // before the base fixture is torn down.
    std::unique_ptr<test::ScopedDialogs> scoped;

    void SetUp() override {
        StationViewTest::SetUp();
        setViewLinks(&viewRegistry());  // the views find each other in the shell's registry
        scoped = std::make_unique<test::ScopedDialogs>(dialogs);
        paneKindNames = {"Pseudosection", "Model section", "Curve plot", "Model plot", "Profile plot"};
    }
    void TearDown() override {
        // Views made in a test body are destroyed when the body ends, so the registry is emptied
        // before the next test can read their stale pointers.
        viewRegistry().clear();
        scoped.reset();
        StationViewTest::TearDown();
    }

    // Builds a curve plot filled with station 0 and registers it in curve-plot slot index; the
    // caller owns it, while the registry keeps only a raw pointer.
    std::unique_ptr<TMultiCurvePlot> curvePlot(int index) {
        auto plot = std::make_unique<TMultiCurvePlot>(display);
        plot->plotIndex = 9;  // writes no options when it goes
        plot->SetProfile(project);
        plot->ShowStation(0, false);
        plot->FillObserved(0);
        plot->FillComputed(0, true);
        viewRegistry().curvePlots[static_cast<size_t>(index)] = plot.get();
        return plot;
    }
};

// Only plots 0 and 1 count as shown here, because curvePlotCount is 2; applying from plot 1 must
// still reach plot 2.
TEST_F(PlotSettingsTest, CurvePlotSettingsGoToAllThreeAndOnlyShownPlotsAreRefilled) {
    display.curvePlotKinds = {0, -1};
    display.curvePlotCount = 2;
    // All three are registered in slots 0..2, so Apply can reach each of them through the
    // registry.
    std::unique_ptr<TMultiCurvePlot> plots[3] = {curvePlot(0), curvePlot(1), curvePlot(2)};
    TSetupObjectsForm form;
    form.InitFromChart(plots[1].get());
    // Kind 2 is the curve-plot binding, and it selects the curve/model page.
    ASSERT_EQ(form.kind, 2);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabCurveModel);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Curve plot setup"));
    // The margin field is loaded from the bound plot's curveShift.
    EXPECT_EQ(form.MCMargin->text(), QString::number(plots[1]->curveShift));

    form.MCLabelStyle->setCurrentIndex(0);
    form.MCMargin->setText(QStringLiteral("45"));
    // A real click goes through the button's signal, whereas the later tests call ApplyClick
    // directly.
    QTest::mouseClick(form.applyButton, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plots[i]->labelStyle, 0) << i;
        EXPECT_EQ(plots[i]->curveShift, 45) << i;
    }
    // Rebuilt below the shown count, emptied above it.
    EXPECT_FALSE(plots[0]->curveSeries[0].empty());
    EXPECT_FALSE(plots[1]->curveSeries[0].empty());
    // Slot 2 is past the shown count, so its series stay empty after Apply, both the first and the
    // third.
    EXPECT_TRUE(plots[2]->curveSeries[0].empty());
    EXPECT_TRUE(plots[2]->curveSeries[2].empty());
    // "Apply" shows what the chart now holds.
    EXPECT_EQ(form.MCMargin->text(), QStringLiteral("45"));
}

// A model chart shares the curve page but takes only the label style; the typed shift of 77 must
// not reach the registered curve plot.
TEST_F(PlotSettingsTest, ModelChartIgnoresTheCurveShift) {
    std::unique_ptr<TMultiCurvePlot> plot = curvePlot(0);
    display.curvePlotCount = 1;
    const int shift = plot->curveShift;
    auto chart = std::make_unique<TModelChart>(display);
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
    // The curve plot keeps style 2, so the style of 3 chosen on the form went only to the model
    // chart.
    EXPECT_EQ(plot->labelStyle, 2);
    // The chart is refilled after Apply, so its observed series is not empty.
    EXPECT_FALSE(chart->observedSeries[0].empty());
}

// Range checks on a form that has no binding: the pseudosection allows 2..1000 levels, the model
// section 2..50.
TEST_F(PlotSettingsTest, LevelRangesOfTheTwoSectionPages) {
    TSetupObjectsForm form;
    EXPECT_EQ(form.PSLevNum->minimum(), 2);
    EXPECT_EQ(form.PSLevNum->maximum(), 1000);
    EXPECT_EQ(form.MSNumLevels->minimum(), 2);
    EXPECT_EQ(form.MSNumLevels->maximum(), 50);
    // The left margin of the pseudosection page and the bottom margin of the model section page
    // both run from 0 to 100.
    for (QSpinBox* s : {form.PSLeftval, form.MSBottom}) {
        EXPECT_EQ(s->minimum(), 0);
        EXPECT_EQ(s->maximum(), 100);
    }
}

// A plain Chart matches no kind, so the title stays as set and Apply leaves the margins alone,
// even with a left margin of 77 typed in.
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
    TPseudoSection view(display);
    // Four levels with five fill colours, one more than the levels, and one line colour and
    // visibility flag per level.
    view.data.levels = {1, 2, 4, 8};
    view.data.levelCount = 4;
    view.data.levelFillColors = {0, 1, 2, 3, 4};
    view.data.levelLineColors = {0, 0, 0, 0};
    view.data.levelLineVisible = {true, true, true, true};
    TSetupObjectsForm form;
    form.InitFromChart(&view);
    ASSERT_EQ(form.kind, 0);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabPseudo);
    // Before any user minimum is set, the minimum field shows "*".
    EXPECT_EQ(form.PSExtMin->text(), QStringLiteral("*"));

    // An empty minimum is read as "automatic".
    form.PSuseExternal->setChecked(true);
    form.PSExtMin->setText(QString());
    form.PSExtMax->setText(QStringLiteral("50"));
    form.PSLeftval->setValue(33);
    form.ApplyClick();
    EXPECT_TRUE(view.data.useUserLimits);
    // NoValueMarker stands for "automatic" in the stored limits.
    EXPECT_EQ(view.data.userMin, NoValueMarker);
    EXPECT_EQ(view.data.userMax, 50);
    // PSLeftval feeds the view's left chart margin.
    EXPECT_EQ(view.chartMargins().left(), 33);

    // "Settings" with an editor that changes a level.
    dialogs.onExec = [](QDialog* d) {
        // Any dialog other than the levels editor is refused with 0; the editor is accepted with 1
        // after its first level is changed.
        auto* editor = dynamic_cast<Tcontsetfrm*>(d);
        if (!editor) return 0;
        editor->levelSet.levels[0] = 0.5;
        // levelsEdited tells the form that the levels changed, which is what triggers the limit
        // update checked below.
        editor->levelsEdited = true;
        return 1;
    };
    form.PSLevNum->setValue(4);
    // BitBtn4 opens the levels editor on the bound pseudosection.
    QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(form.PSuseExternal->isChecked());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(view.data.fixedLevels);
    EXPECT_EQ(view.data.levels.front(), 0.5);
    // After an edit the limits are taken from the first and last levels, 0.5 and 8, and the limits
    // group is disabled because the levels are now fixed.
    EXPECT_EQ(form.PSExtMin->text(), QStringLiteral("0.5"));
    EXPECT_EQ(form.PSExtMax->text(), QStringLiteral("8"));
    EXPECT_FALSE(form.PSLimitsGroup->isEnabled());

    // Unchanged levels keep the limit texts.
    dialogs.onExec = [](QDialog*) { return 1; };
    // The editor is accepted without levelsEdited, so this typed maximum of 60 has to survive.
    form.PSExtMax->setText(QStringLiteral("60"));
    QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
    EXPECT_EQ(form.PSExtMax->text(), QStringLiteral("60"));

    // The spin arrows without focus leave "Fixed" set; typing a count clears it.
    form.PSLevNum->stepUp();
    EXPECT_TRUE(form.CheckBox1->isChecked());
    // Keyboard focus needs a shown and active window; without focus the typed count would not
    // count as typing.
    form.show();
    QApplication::setActiveWindow(&form);
    form.PSLevNum->setFocus();
    if (!form.PSLevNum->hasFocus()) GTEST_SKIP() << "the platform gives no keyboard focus";
    // The spin box's inner line edit receives the keystrokes.
    auto* line = form.PSLevNum->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // Selecting all makes "12" replace the current count instead of being added to it.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("12"));
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(view.data.fixedLevels);
    EXPECT_TRUE(form.PSLimitsGroup->isEnabled());
}

// Kind 1 selects the model section page; Apply writes the level count, limits, border and margins
// back and rebuilds the levels.
TEST_F(PlotSettingsTest, ModelSectionPageWritesBackAndRebuilds) {
    TModelSection section(display);
    section.parameter = 0;
    section.SetProfile(project);
    TSetupObjectsForm form;
    form.InitFromChart(&section);
    ASSERT_EQ(form.kind, 1);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabModel);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Model section setup"));

    // Each click handler is called straight after setChecked so the form updates as it would after
    // a user click.
    form.MSCommonCB->setChecked(false);
    form.MSCommonCBClick();
    form.MSNumLevels->setValue(7);
    form.MSuseext->setChecked(true);
    form.MSuseextClick();
    EXPECT_TRUE(form.MSextmin->isEnabled());
    form.MSextmin->setText(QStringLiteral("12,5"));
    // An unreadable maximum is entered to check how Apply treats it.
    form.MSextmax->setText(QStringLiteral("abc"));
    form.CheckBox3->setChecked(false);
    form.MSBottom->setValue(44);
    form.ApplyClick();
    EXPECT_EQ(section.levelCount, 7);
    EXPECT_EQ(static_cast<int>(section.levels.size()), 7);
    // Seven levels give eight colours, one more than the levels.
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
    // Sharing sizes with the pseudosection also disables the section's own margin fields.
    form.MSCommonSizes->setChecked(true);
    form.MSCommonSizesClick();
    EXPECT_FALSE(form.MSLeft->isEnabled());
}

// "Palette" edits the model section's palette in place: in the contour and smooth modes the
// picture and the colour bar take it at once, and "Apply" keeps it.
TEST_F(PlotSettingsTest, ModelSectionPaletteReachesContourAndSmoothPicturesAtOnce) {
    // Each mode gets a new section, so the palette change in one pass cannot carry into the next.
    for (int mode : {2, 3}) {
        TModelSection section(display);
        section.parameter = 0;
        section.resize(600, 400);
        section.SetProfile(project);
        section.drawLabels = false;
        section.displayMode = mode;
        section.palette.SetDefault();  // not the one the previous section saved
        section.UpdateLevels();
        section.DrawSection();
        TSetupObjectsForm form;
        form.InitFromChart(&section);
        ASSERT_TRUE(form.BitBtn1->isEnabled());
        // The plot and colour-bar probe points are taken before the edit, so both images are
        // compared at the same places.
        const QRect plot = section.plotRect();
        // The bar sample sits 12 pixels right of the plot area, at half its height.
        const QPoint bar(plot.left() + plot.width() + 12, plot.top() + plot.height() / 2);
        const QPoint middle = section.imageTool->plotRect().normalized().center().toPoint();
        const QImage before = section.renderToImage(section.size());
        dialogs.onExec = [](QDialog* d) {
            auto* editor = dynamic_cast<Tgradfrmsetup*>(d);
            // Refuses anything but the palette editor, and also refuses the editor when it has no
            // palette to edit.
            if (!editor || !editor->palette) return 0;
            editor->palette->colors = {0x00A000, 0x404040};  // green to grey, no end as before
            editor->palette->stops.clear();
            // With the stops cleared, RepairStops rebuilds them from the two new colours.
            editor->palette->RepairStops();
            return 1;
        };
        // BitBtn1 opens the palette editor; the edit has to show on both probe points before Apply
        // is ever pressed.
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        const QImage after = section.renderToImage(section.size());
        EXPECT_NE(after.pixel(middle), before.pixel(middle)) << mode;
        EXPECT_NE(after.pixel(bar), before.pixel(bar)) << mode;
        // Apply must keep the edited palette: the picture after Apply matches the one taken
        // straight after the edit.
        form.ApplyClick();
        const QImage applied = section.renderToImage(section.size());
        EXPECT_EQ(applied.pixel(middle), after.pixel(middle)) << mode;
        EXPECT_EQ(applied.pixel(bar), after.pixel(bar)) << mode;
    }
}

// "Edit levels" with the dialog open: the bands are drawn again together with the bar.
TEST_F(PlotSettingsTest, EditLevelsRedrawsTheBandsWithTheBar) {
    // A small pseudosection of 6 by 5 points whose values run from 10 to 45, rising by 3 per
    // column and by 5 per row.
    TPseudoSection view(display);
    view.resize(600, 360);
    view.data.linesVisible = false;
    view.pointCount = 1;
    for (int s = 0; s < 6; ++s)
        for (int k = 0; k < 5; ++k) view.AddPoint(k == 0, 10.0 * s, 1.0 + k, 10 + 3.0 * s + 5.0 * k);
    // Triangulating, making the levels and redrawing give the contour picture that the edit must
    // later replace.
    view.Retriangulate(true);
    view.UpdateLevels();
    view.Redraw();
    ASSERT_FALSE(view.data.contourPicture.empty());
    TSetupObjectsForm form;
    form.InitFromChart(&view);
    const QPoint middle = view.ExtentRect().normalized().center().toPoint();
    const QRect r = view.plotRect();
    // The bar is split into levelCount + 1 bands; with a plot 300 high and 9 levels, for example,
    // each band is 30 pixels and the sample lies 15 pixels below the top.
    const double band = r.height() / (view.data.levelCount + 1.0);
    // The sample is taken 12 pixels right of the plot area, 5 plus 7, in the middle of the first
    // band.
    const QPoint bar(r.left() + r.width() + 5 + 7, r.top() + static_cast<int>(band / 2));
    const QColor green(0, 255, 0);
    // The middle must not already be green, or the check after the edit would prove nothing.
    ASSERT_NE(view.renderToImage(view.size()).pixelColor(middle), green);
    dialogs.onExec = [](QDialog* d) {
        auto* editor = dynamic_cast<Tcontsetfrm*>(d);
        if (!editor) return 0;
        // Every fill colour turns green without setting levelsEdited, yet both the bands and the
        // bar must be redrawn.
        for (int32_t& c : editor->levelSet.fillColors) c = 0x00FF00;
        return 1;
    };
    QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
    const QImage after = view.renderToImage(view.size());
    EXPECT_EQ(after.pixelColor(middle), green);
    EXPECT_EQ(after.pixelColor(bar), green);
}

TEST_F(PlotSettingsTest, ProfilePlotTakesItsMarkStyleAndRebuilds) {
    auto chart = std::make_unique<TProfileChart>(display);
    chart->dataKind = 0;
    chart->SetProfile(project);
    chart->BuildSeries();
    TSetupObjectsForm form;
    form.InitFromChart(chart.get());
    // Kind 4 selects the profile page, and its mark style combo is loaded from the chart's
    // labelStyle.
    ASSERT_EQ(form.kind, 4);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabProfile);
    EXPECT_EQ(form.pplabelstyle->currentIndex(), chart->labelStyle);
    form.pplabelstyle->setCurrentIndex(0);
    form.ApplyClick();
    EXPECT_EQ(chart->labelStyle, 0);
    ASSERT_FALSE(chart->observedGroup.series.empty());
    // Rebuilt with the new style: every level's mark on its first point.
    ChartSeries* level = chart->observedGroup.series[0];
    // At least two points are needed so that the first point's mark can be told apart from the
    // last.
    ASSERT_GT(level->count(), 1);
    EXPECT_FALSE(level->label(0).isEmpty());
    EXPECT_TRUE(level->label(level->count() - 1).isEmpty());

    // "Observed " opens "Graphics setup" on the observed group.
    QString title;
    dialogs.onExec = [&](QDialog* d) {
        title = d->windowTitle();
        return 0;
    };
    // BitBtn7 opens the graphics setup on the observed group; the scripted exec records its title
    // and cancels.
    QTest::mouseClick(form.BitBtn7, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Graphics setup"));
}

TEST_F(PlotSettingsTest, FontButtonsShowTheChosenFontAndCancelKeepsIt) {
    TModelSection section(display);
    TSetupObjectsForm form;
    form.InitFromChart(&section);
    const std::string before = section.marksFont.name;
    form.BitBtn2Click();  // cancelled: no answer queued
    EXPECT_EQ(section.marksFont.name, before);
    QFont chosen(QStringLiteral("Courier"), 13);
    // The queued font is handed to the next font dialog, so this axis-font button is accepted.
    dialogs.fontAnswers.push_back(chosen);
    form.BitBtn3Click();
    EXPECT_EQ(section.axisFont.name, "Courier");
    // The stored font record has to turn back into a 13-point QFont.
    EXPECT_EQ(FontRecordToQFont(section.axisFont).pointSize(), 13);
    // The button itself takes the chosen font so the choice can be seen.
    EXPECT_EQ(form.BitBtn3->font().family(), QStringLiteral("Courier"));
}

// Installing sets up the chart and pane setup hooks that the view commands use.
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
    // Both hooks open a form bound to the plot, and it shows the curve plot title.
    chartSetupDialog()(*plot);
    EXPECT_EQ(title, QStringLiteral("Curve plot setup"));
    title.clear();
    ASSERT_TRUE(paneSetupDialog());
    paneSetupDialog()(plot.get(), plot.get());
    EXPECT_EQ(title, QStringLiteral("Curve plot setup"));
    EXPECT_EQ(paneSetupForm(&main), paneSetupForm(&main));  // one kept for the pane menus
    // The hooks are global, so they are reset before the local main widget is destroyed.
    chartSetupDialog() = nullptr;
    paneSetupDialog() = nullptr;
}

}  // namespace
}  // namespace quor
