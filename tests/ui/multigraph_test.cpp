// Multi-curve graph groups: defaults and their text, settings file, colours, series building,
// and the "Graphics setup" dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "ui/chart/chart.h"
#include "ui/chart/chartdialogs.h"
#include "ui/chart/editorparts.h"
#include "ui/chart/multigraph.h"
#include "ui/chart/serieseditor.h"
#include "ui/chart/setupmg.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

// Each test gets a fresh group on a 500 by 350 chart, built from defaults, with its settings
// written to a temporary file and modal dialogs answered by the scripted runner.
class MultigraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Settings go to a file in the temporary directory, so saves never reach the real settings
        // file; TearDown clears the path again.
        SetSettingsFilePath(dir.filePath("quor.in").toStdString());
        savedStyle = ProgramStyle;
        // The program style is part of each section name, so fixing it at 0 makes "0PC_os" map to
        // "MGr00PC_os"; the old value is put back in TearDown.
        ProgramStyle = 0;
        chart.resize(500, 350);
        group.chart = &chart;
        DefaultMultigraph(group);
    }
    void TearDown() override {
        SetSettingsFilePath("");
        SetChartDialogRunner(nullptr);
        ProgramStyle = savedStyle;
    }
    // Builds or rebuilds the group's series, then fills only the series that are still empty with
    // four points, x from 1 to 4 and y = (i+1)*(k+2). Series 0 gets 2, 3, 4, 5 and series 1 gets
    // 4, 6, 8, 10. A rebuild that keeps a series therefore does not add points to it again.
    void build(int count) {
        group.seriesCount = count;
        CreateMultigraphSeries(group);
        for (int i = 0; i < count; ++i)
            if (group.series[i]->count() == 0)
                for (int k = 0; k < 4; ++k) group.series[i]->addXY(k + 1, (i + 1) * (k + 2));
    }
    QTemporaryDir dir;
    int32_t savedStyle = 0;
    // Answers colour dialogs from colorAnswers, as the dialog tests set them.
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
    Chart chart;  // declared before the group: the group goes first
    multigraph group;
};

// Twelve fields in the order min, one-third, two-thirds, max, constant colour, the three
// own-colour flags, line, border and pointer colour, and colour mode, as the parsing test maps
// them.
const char* const kDefaults = "255 65535 32768 16711680 0 0 1 0 0 0 16777215 0";

TEST_F(MultigraphTest, DefaultsAndTheirTextInTheSettingsFile) {
    EXPECT_EQ(MultigraphParamsToText(group), kDefaults);
    EXPECT_EQ(group.paramsText, kDefaults);
    EXPECT_EQ(group.defaultParamsText, kDefaults);
    EXPECT_EQ(group.seriesLook, group.defaultSeriesLook);
    // Each group holds 10001 random colours, each at least 0 and below 0x7FFFFFFF.
    ASSERT_EQ(group.randomColors.size(), 10001u);
    for (ChartColor c : group.randomColors) ASSERT_TRUE(c >= 0 && c < 0x7FFFFFFF);
    multigraph other;
    DefaultMultigraph(other);
    EXPECT_NE(other.randomColors, group.randomColors);  // drawn anew for every group

    // The template look: black line, white circles 2 by 2, transparent marks in small fonts 7.
    SeriesLookRecord t(ChartSeriesType::Line);
    SeriesLookFromText(&t, group.seriesLook);
    EXPECT_EQ(t.look.seriesColor, 0);
    EXPECT_TRUE(t.look.pointer.visible);
    EXPECT_EQ(t.look.pointer.style, psCircle);
    EXPECT_EQ(t.look.pointer.brush.color, 0xFFFFFF);
    EXPECT_EQ(t.look.pointer.horizSize, 2);
    EXPECT_TRUE(t.look.marks.visible && t.look.marks.transparent);
    EXPECT_EQ(t.look.marks.font.name, "small fonts");
    EXPECT_EQ(t.look.marks.font.size, 7);

    // The section name is "MGr" plus the program style digit plus the given name, so style 0 with
    // "0PC_os" gives "MGr00PC_os" and style 3 with "3PC_ts" gives "MGr33PC_ts".
    SaveMultigraph(group, "0PC_os");
    IniFile ini(SettingsFilePath());
    EXPECT_EQ(ini.readString("MGr00PC_os", "mgparams", ""), kDefaults);
    EXPECT_EQ(ini.readString("MGr00PC_os", "seroptions", ""), group.seriesLook);
    ProgramStyle = 3;
    EXPECT_EQ(MultigraphSection("3PC_ts"), "MGr33PC_ts");
}

TEST_F(MultigraphTest, ParamsFromTextAndLoading) {
    // ',' decimals rounded half to even, an unreadable word skipped.
    MultigraphParamsFromText(group, "2,5 7,5 x 3 4 5 1 0 1 7 8 9 2");
    EXPECT_EQ(group.minColor, 2);
    EXPECT_EQ(group.oneThirdColor, 8);
    EXPECT_EQ(group.twoThirdsColor, 3);
    EXPECT_EQ(group.maxColor, 4);
    EXPECT_EQ(group.constantColor, 5);
    EXPECT_TRUE(group.ownLineColor);
    EXPECT_FALSE(group.ownPointerColor);
    EXPECT_TRUE(group.ownBorderColor);
    EXPECT_EQ(group.lineColor, 7);
    EXPECT_EQ(group.borderColor, 8);
    EXPECT_EQ(group.pointerColor, 9);
    EXPECT_EQ(group.colorMode, 2);
    // A short text sets the leading fields and keeps the rest.
    MultigraphParamsFromText(group, "10 20");
    EXPECT_EQ(MultigraphParamsToText(group), "10 20 3 4 5 1 0 1 7 8 9 2");

    // A missing section changes nothing; a saved one comes back.
    const std::string before = MultigraphParamsToText(group);
    // Loading a section that was never saved leaves every field as it was.
    LoadMultigraph(group, "none");
    EXPECT_EQ(MultigraphParamsToText(group), before);
    SaveMultigraph(group, "x");
    multigraph fresh;
    DefaultMultigraph(fresh);
    // The changed look must be overwritten by the saved "seroptions" value.
    fresh.seriesLook = "changed";
    LoadMultigraph(fresh, "x");
    EXPECT_EQ(MultigraphParamsToText(fresh), before);
    EXPECT_EQ(fresh.seriesLook, group.seriesLook);
}

TEST_F(MultigraphTest, AFlagOtherThanZeroOrOneKeepsItsField) {
    // Values of 2, -1, 5 or -99999999 in a flag position are not 0 or 1, so each flag keeps its
    // start value. The 7 in the second text is also not a flag value. The parser still moves on,
    // so the colours after the flags are read.
    for (const char* flags : {"2 -1 5", "-99999999 7 2"}) {
        SCOPED_TRACE(flags);
        for (const bool start : {false, true}) {
            group.ownLineColor = group.ownPointerColor = group.ownBorderColor = start;
            MultigraphParamsFromText(group, std::string("1 2 3 4 5 ") + flags + " 7 8 9 2");
            EXPECT_EQ(group.ownLineColor, start);
            EXPECT_EQ(group.ownPointerColor, start);
            EXPECT_EQ(group.ownBorderColor, start);
            EXPECT_EQ(group.lineColor, 7);  // the fields after them are read
        }
    }
}

TEST_F(MultigraphTest, ColoursByMode) {
    // Ten series need eleven colours: index 0 is min, 3 is one-third, 6 is two-thirds and 10 is
    // max. Index 10 belongs to no series, so the last series, index 9, never gets the pure max
    // colour.
    group.seriesCount = 10;
    BuildMultigraphColors(group);
    ASSERT_EQ(group.colors.size(), 11u);
    EXPECT_EQ(group.colors[0], 0xFF);        // red
    EXPECT_EQ(group.colors[3], 0xFFFF);      // yellow
    EXPECT_EQ(group.colors[6], 0x8000);      // green
    EXPECT_EQ(group.colors[10], 0xFF0000);   // blue, one step past the last series
    EXPECT_NE(group.colors[9], 0xFF0000);
    build(10);
    EXPECT_EQ(group.series[0]->look().seriesColor, 0xFF);
    EXPECT_EQ(group.series[9]->look().seriesColor, group.colors[9]);

    // With two series the three colours start at min, then one-third.
    group.seriesCount = 2;
    BuildMultigraphColors(group);
    ASSERT_EQ(group.colors.size(), 3u);
    EXPECT_EQ(group.colors[0], group.minColor);
    EXPECT_EQ(group.colors[1], group.oneThirdColor);

    // In constant mode the line and pointer pen take the constant colour. The brush stays white
    // because ownPointerColor is on by default and the default pointer colour is 0xFFFFFF.
    group.colorMode = 1;
    group.constantColor = RgbColor(10, 20, 30);
    build(4);
    for (ChartSeries* s : group.series) {
        EXPECT_EQ(s->look().seriesColor, RgbColor(10, 20, 30));
        EXPECT_EQ(s->look().pointer.pen.color, RgbColor(10, 20, 30));
        EXPECT_EQ(s->look().pointer.brush.color, 0xFFFFFF);  // ownPointerColor
    }
    group.colorMode = 2;
    build(4);
    // Random mode uses the first random colours in order, with only their low 24 bits.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(group.series[i]->look().seriesColor, group.randomColors[i] & 0xFFFFFF);
    // Colour mode 7 is not one of the handled modes, so every entry is 0.
    group.colorMode = 7;
    BuildMultigraphColors(group);
    for (int32_t c : group.colors) EXPECT_EQ(c, 0);
}

TEST_F(MultigraphTest, RebuildingKeepsSeriesAndASmallerCountRemovesTheRest) {
    build(5);
    ASSERT_EQ(chart.seriesCount(), 5);
    // Every series is built without an editor and shows error bars named "StdError" at both ends,
    // attached to the group's chart.
    for (ChartSeries* s : group.series) {
        EXPECT_TRUE(s->noEditor);
        EXPECT_TRUE(s->showErrorBars);
        EXPECT_EQ(s->errorLow.name, "StdError");
        EXPECT_EQ(s->errorHigh.name, "StdError");
        EXPECT_EQ(s->chart(), &chart);
    }
    const arseries before = group.series;
    // Rebuilding with the same count keeps the same series objects and their data, so series 2
    // still has 4 points.
    build(5);
    EXPECT_EQ(group.series, before);
    EXPECT_EQ(group.series[2]->count(), 4);
    // Lowering the count to 2 removes the extra series from the chart but leaves the first two in
    // place.
    build(2);
    EXPECT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(0), before[0]);
    EXPECT_EQ(chart.series(1), before[1]);
    chart.replot();
    // Clearing the chart's own series leaves the group's alone.
    ChartSeries* own = chart.addSeries();
    chart.removeSeries(own);
    EXPECT_EQ(chart.seriesCount(), 2);
}

TEST_F(MultigraphTest, AGroupOutlivesItsChart) {
    auto first = std::make_unique<Chart>();
    group.chart = first.get();
    build(3);
    first->replot();
    // Deleting the chart detaches the group's series, so chart() becomes null, but the group keeps
    // all three series and their points.
    first.reset();
    ASSERT_EQ(group.series.size(), 3u);
    EXPECT_EQ(group.series[1]->chart(), nullptr);
    EXPECT_EQ(group.series[1]->count(), 4);
    Chart second;
    second.resize(300, 200);
    group.chart = &second;
    // Rebuilding on a new chart attaches the kept series again in their old order instead of
    // making new ones.
    CreateMultigraphSeries(group);
    EXPECT_EQ(second.seriesCount(), 3);
    EXPECT_EQ(second.series(1), group.series[1]);
    const QImage img = second.renderToImage(second.size());
    EXPECT_FALSE(img.isNull());
    // Error lists that are still empty (both ends 0) draw no bar and leave the range alone.
    EXPECT_GE(second.leftAxis()->minimum(), 2);
}

// The stored look is applied to each series first, then the colour rules are applied over it.
TEST_F(MultigraphTest, TheLookComesFirstAndTheColourRulesWin) {
    SeriesLookRecord red(ChartSeriesType::Line);
    SeriesLookFromText(&red, group.seriesLook);
    red.look.seriesColor = RgbColor(255, 0, 0);
    red.look.pointer.style = psDiamond;
    red.look.pointer.brush.color = RgbColor(255, 0, 0);
    // The look saved here has a red line, a diamond pointer and a red brush.
    group.seriesLook = SeriesLookToText(red.look, ChartSeriesType::Line);
    group.colorMode = 1;
    group.constantColor = RgbColor(0, 0, 200);
    build(3);
    for (ChartSeries* s : group.series) {
        // The constant colour replaces the red line, the diamond style from the look survives, and
        // ownPointerColor turns the red brush white.
        EXPECT_EQ(s->look().seriesColor, RgbColor(0, 0, 200));
        EXPECT_EQ(s->look().pointer.style, psDiamond);
        EXPECT_EQ(s->look().pointer.brush.color, 0xFFFFFF);
    }
    group.ownLineColor = true;
    group.lineColor = RgbColor(0, 99, 0);
    group.ownBorderColor = true;
    group.borderColor = RgbColor(1, 2, 3);
    // The own line colour now overrides the constant colour, and the own border colour sets the
    // pointer pen.
    CreateMultigraphSeries(group);
    EXPECT_EQ(group.series[0]->look().seriesColor, RgbColor(0, 99, 0));
    EXPECT_EQ(group.series[0]->look().pointer.pen.color, RgbColor(1, 2, 3));
}

// ---- dialog ----

TEST_F(MultigraphTest, DialogModesShowAndEnableTheirControls) {
    build(4);
    TsetMG d;
    d.group = &group;
    d.LoadFromGroup();
    EXPECT_EQ(d.windowTitle(), "Graphics setup");
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
    EXPECT_NE(d.findChild<QComboBox*>("ComboBox1"), nullptr);
    EXPECT_NE(d.findChild<QGroupBox*>("GroupBox9"), nullptr);
    EXPECT_NE(d.findChild<ColorComboBox*>("abcColorComboBox8"), nullptr);
    // Before showing, the handlers only set the controls' states.
    EXPECT_FALSE(d.abcColorComboBox8->isVisibleTo(&d));
    EXPECT_FALSE(d.abcColorComboBox5->isEnabled());
    EXPECT_TRUE(d.abcColorComboBox6->isEnabled());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));

    struct Mode {
        int index;
        bool groupEnabled, keysVisible, keysEnabled, constantVisible, othersVisible;
        const char* firstLabel;
    } modes[] = {
        {1, true, false, false, true, false, "  Color"},
        {2, false, true, false, false, true, "  Min color"},
        {0, true, true, true, false, true, "  Min color"},
    };
    for (const Mode& m : modes) {
        d.ComboBox1->setCurrentIndex(m.index);
        // setCurrentIndex alone does not emit QComboBox::activated, which only user actions emit,
        // so the signal is emitted by hand to run the dialog's handler.
        emit d.ComboBox1->activated(m.index);
        EXPECT_EQ(group.colorMode, m.index);
        // Mode 1 (constant) shows only the constant box and titles the first label "  Color". Mode
        // 2 (random) disables the whole group box but keeps the four key boxes visible. Mode 0
        // shows and enables the four key boxes.
        EXPECT_EQ(d.GroupBox9->isEnabled(), m.groupEnabled) << m.index;
        for (ColorComboBox* k : {d.abcColorComboBox1, d.abcColorComboBox2, d.abcColorComboBox3, d.abcColorComboBox4}) {
            EXPECT_EQ(k->isVisible(), m.keysVisible) << m.index;
            EXPECT_EQ(k->isEnabled(), m.keysEnabled && m.groupEnabled) << m.index;
        }
        EXPECT_EQ(d.abcColorComboBox8->isVisible(), m.constantVisible) << m.index;
        for (QLabel* l : {d.abcSuperLabel35, d.abcSuperLabel36, d.abcSuperLabel34})
            EXPECT_EQ(l->isVisible(), m.othersVisible) << m.index;
        EXPECT_EQ(d.abcSuperLabel33->text(), m.firstLabel);
    }

    // The check boxes enable their colour boxes and take effect at once.
    d.CheckBox1->click();
    EXPECT_TRUE(d.abcColorComboBox5->isEnabled());
    EXPECT_TRUE(group.ownLineColor);
    EXPECT_EQ(group.series[2]->look().seriesColor, group.lineColor);
}

TEST_F(MultigraphTest, DialogRecoloursAtOnceAndDefaultRestores) {
    build(3);
    TsetMG d;
    d.group = &group;
    d.LoadFromGroup();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.ComboBox1->setCurrentIndex(1);
    emit d.ComboBox1->activated(1);
    // A named colour from the list, then a custom one through the colour dialog.
    const int blue = d.abcColorComboBox8->findText("Blue");
    d.abcColorComboBox8->setCurrentIndex(blue);
    emit d.abcColorComboBox8->activated(blue);
    for (ChartSeries* s : group.series) EXPECT_EQ(s->look().seriesColor, RgbColor(0, 0, 255));
    dialogs.colorAnswers = {QColor(12, 34, 56)};
    // The last entry opens the colour dialog, which the scripted dialogs answer with the queued
    // colour. The box then reads "Custom".
    const int custom = d.abcColorComboBox8->count() - 1;
    d.abcColorComboBox8->setCurrentIndex(custom);
    emit d.abcColorComboBox8->activated(custom);
    EXPECT_EQ(group.constantColor, RgbColor(12, 34, 56));
    for (ChartSeries* s : group.series) EXPECT_EQ(s->look().seriesColor, RgbColor(12, 34, 56));
    EXPECT_EQ(d.abcColorComboBox8->currentText(), "Custom");

    group.seriesLook = "something else";
    // Button2 restores the default parameters and look, resets the mode box to 0 and recolours the
    // series, so series 0 is red again.
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    EXPECT_EQ(MultigraphParamsToText(group), kDefaults);
    EXPECT_EQ(group.seriesLook, group.defaultSeriesLook);
    EXPECT_EQ(d.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(group.series[0]->look().seriesColor, 0xFF);

    // Button3 accepts the dialog and hides it.
    QTest::mouseClick(d.Button3, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(MultigraphTest, OptionsSpreadsTheEditedLookOverTheGroup) {
    build(3);
    TsetMG d;
    d.group = &group;
    d.LoadFromGroup();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QString title;
    // The runner receives each modal chart dialog instead of running it. Any dialog that is not a
    // SeriesEditor is rejected. For the editor it picks the diamond style and answers the colour
    // button with green before accepting.
    SetChartDialogRunner([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* e = dynamic_cast<SeriesEditor*>(&dialog);
        if (!e) return int(QDialog::Rejected);
        e->pointerStyleBox()->setCurrentIndex(psDiamond);
        dialogs.colorAnswers = {QColor(0, 128, 0)};
        QTest::mouseClick(e->colorButton(), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    // Button1 opens the editor titled "Graphic editor". Its line colour becomes the group's line
    // colour and appears in the line-colour box. Its pointer style is spread to every series.
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    EXPECT_EQ(title, "Graphic editor");
    EXPECT_EQ(group.lineColor, RgbColor(0, 128, 0));
    EXPECT_EQ(d.abcColorComboBox5->color(), RgbColor(0, 128, 0));
    for (ChartSeries* s : group.series) EXPECT_EQ(s->look().pointer.style, psDiamond);
}

}  // namespace
}  // namespace quor
