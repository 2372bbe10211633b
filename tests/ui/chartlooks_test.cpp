// Chart looks in the settings file, the chart popups and their commands, the axis hint, the
// series "Save" and the chart editors.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "file_size_limit.h"

#include "ui/chart/axiseditor.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartdialogs.h"
#include "ui/chart/chartpersist.h"
#include "ui/chart/chartpopups.h"
#include "ui/chart/editorparts.h"
#include "ui/chart/legendeditor.h"
#include "ui/chart/linlogpanel.h"
#include "ui/chart/serieseditor.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"
#include "test_support.h"

namespace quor {
namespace {

// A settings file of its own for each test; the chart flags back to their defaults.
class ChartLooksTest : public ::testing::Test {
protected:
    // Points the settings at a fresh file inside this test's temporary folder, so nothing saved in
    // one test can be loaded by another. It also puts the three global chart flags back to false,
    // because several tests switch them on.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFilePath(dir.filePath("quor.in").toStdString());
        noLoadChartLooks = false;
        chartRussianTexts = false;
        polygonEditActive = false;
    }
    // Clears the settings path and the dialog runner. Tests install runners as lambdas that
    // capture their locals by reference, and those locals are gone once the test ends. The flags
    // are reset again here, so a test that stops at a failed ASSERT still leaves them false.
    void TearDown() override {
        SetSettingsFilePath("");
        SetChartDialogRunner(nullptr);
        noLoadChartLooks = false;
        chartRussianTexts = false;
        polygonEditActive = false;
    }
    // Deleted together with the fixture, along with the settings file and every file the save
    // tests write inside it.
    QTemporaryDir dir;
    // Supplies the answers the tests queue (popupAnswers, fileAnswers, colorAnswers, fontAnswers)
    // and records each dialog call for kinds() and calls. It is declared before scope because
    // members are constructed in declaration order, and scope is built from it.
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
};

// Line is series position 0 and points is position 1; the by-position keys ser_0_Line and
// ser_1_Point depend on this order. Line runs over x = 0..4 with y = 0, 1, 4, 9, 16. Points run
// over x = 0.5..4.5 with y = 10 down to 6. So the bottom axis data span 0..4.5.
struct TestChart {
    Chart chart;
    ChartSeries* line;
    ChartSeries* points;
    TestChart() {
        chart.resize(600, 400);
        chart.setChartMargins(10, 10, 10, 10);
        line = chart.addSeries(ChartSeriesType::Line);
        points = chart.addSeries(ChartSeriesType::Point);
        for (int i = 0; i < 5; ++i) {
            line->addXY(i, i * i);
            points->addXY(i + 0.5, 10 - i);
        }
        line->setTitle("line");
        points->setTitle("points");
        // Replots so that the plot rectangle, the legend rectangle and the point pixels exist
        // before any test presses on them.
        chart.replot();
    }
};

// Sends a press and then a release at one position through sendEvent, which delivers
// synchronously, so the chart has handled both before press returns. The release carries
// Qt::NoButton as the buttons still held, because the button is already up by then.
void press(Chart& c, QPointF pos, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent down(QEvent::MouseButtonPress, pos, c.mapToGlobal(pos), button, button, mods);
    QCoreApplication::sendEvent(&c, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, pos, c.mapToGlobal(pos), button, Qt::NoButton, mods);
    QCoreApplication::sendEvent(&c, &up);
}

// A hover move with no buttons held, used for the cursor and tooltip checks.
void move(Chart& c, QPointF pos) {
    QMouseEvent ev(QEvent::MouseMove, pos, c.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &ev);
}

// Returns the action texts in menu order, so the tests compare both the captions and their order.
QStringList captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << a->text();
    return out;
}

// Scans the legend rectangle's middle column from top to bottom for the first row that entryAt
// maps to index. It returns a point 3 pixels below that row, so the press lands inside the entry
// rather than on its top edge. It returns (-1,-1) when no row matches.
QPointF legendEntry(Chart& c, int index) {
    const QRect r = c.chartLegend()->rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (c.chartLegend()->entryAt(QPointF(r.center().x(), y)) == index) return QPointF(r.center().x(), y + 3);
    return QPointF(-1, -1);
}

// A point 10 pixels left of the plot area at its vertical middle; the tests press and hover there
// to reach the left axis.
QPointF onLeftAxis(Chart& c) { return QPointF(c.plotRect().left() - 10, c.plotRect().center().y()); }

// ---- settings file ----

TEST_F(ChartLooksTest, SaveThenLoadRestoresEveryAxisAndSeriesLookField) {
    // Copies taken while the first chart is still alive, so the later comparison is against what
    // was saved and not against a live chart.
    AxisLook axisLook;
    SeriesLook lineLook;
    {
        // This chart is destroyed at the closing brace, so everything read back later must come
        // from the settings file.
        TestChart t;
        AxisLook& a = t.chart.leftAxis()->axisLook();
        a.logarithmic = true;
        a.inverted = true;
        a.grid.color = RgbColor(1, 2, 3);
        a.labelsFont.name = "Courier New";
        a.labelsFont.setSize(12);
        a.minimumOffset = 4;
        a.maximumOffset = 6;
        a.decadeShift = 5;
        a.roundedLimits = true;
        a.titleCaption = "Rho a";
        a.increment = 2.5;
        SeriesLook& s = t.line->seriesLook();
        s.seriesColor = RgbColor(0, 128, 0);
        s.linePen.width = 3;
        s.linePen.style = psDash;
        s.pointer.visible = true;
        s.pointer.style = psCircle;
        s.pointer.horizSize = 5;
        s.marks.visible = true;
        s.marks.shadow.setSize(3);
        // The checks below show the layout. SaveAxes writes section "<name>_axes" with one key per
        // side. SaveAllSeries writes "<name>_series" with keys ser_<position>_<type>. SaveSeries
        // writes "<name>_serie" with the single key ser_<type>.
        t.chart.SaveAxes("look1");
        t.chart.SaveAllSeries("look1");
        t.chart.SaveSeries("one", t.line);
        axisLook = t.chart.leftAxis()->look();
        lineLook = t.line->look();
    }
    // The sections and keys of the file.
    IniFile ini(SettingsFilePath());
    for (const char* key : {"left", "right", "top", "bottom"}) EXPECT_TRUE(ini.valueExists("look1_axes", key)) << key;
    EXPECT_TRUE(ini.valueExists("look1_series", "ser_0_Line"));
    EXPECT_TRUE(ini.valueExists("look1_series", "ser_1_Point"));
    EXPECT_TRUE(ini.valueExists("one_serie", "ser_Line"));

    TestChart t;
    // Turned off first, so that the expected automatic = true below shows the load switching it
    // back on.
    t.chart.leftAxis()->axisLook().automatic = false;
    t.chart.LoadAxes("look1");
    t.chart.LoadAllSeries("look1");
    AxisLook expected = axisLook;
    AxisLook got = t.chart.leftAxis()->look();
    expected.automatic = true;
    // The limits are those of the new chart's range computation.
    got.minimum = expected.minimum;
    got.maximum = expected.maximum;
    // The look text leaves the title caption, the visibility and the stored limits alone.
    EXPECT_EQ(got.titleCaption, "");
    got.titleCaption = expected.titleCaption;
    // Compares every remaining field at once through the look's operator==.
    EXPECT_TRUE(got == expected);
    EXPECT_TRUE(t.line->look() == lineLook);

    TestChart single;
    // A point series looks for ser_Point, but only ser_Line was written under "one", so its width
    // stays away from the saved 3.
    single.chart.LoadSeries("one", single.points);  // another type: its key is not there
    EXPECT_NE(single.points->look().linePen.width, 3);
    single.chart.LoadSeries("one", single.line);
    EXPECT_TRUE(single.line->look() == lineLook);
}

TEST_F(ChartLooksTest, ANameNeverSavedLeavesLooksButMakesTheAxesAutomatic) {
    TestChart t;
    // Setting limits on every axis makes them all non-automatic. This way the load under an
    // unknown name is seen to turn automatic back on while keeping inverted and the series look.
    for (ChartAxis* a : t.chart.chartAxes()) a->setMinMax(-5, 5);
    t.chart.leftAxis()->axisLook().inverted = true;
    const SeriesLook before = t.line->look();
    t.chart.LoadAxes("never");
    t.chart.LoadAllSeries("never");
    for (ChartAxis* a : t.chart.chartAxes()) EXPECT_TRUE(a->automatic());
    EXPECT_TRUE(t.chart.leftAxis()->look().inverted);
    EXPECT_TRUE(t.line->look() == before);
}

TEST_F(ChartLooksTest, ChartsUnderOneNameShareLooksByPositionAndNothingLoadsWhileSuppressed) {
    TestChart a;
    a.line->seriesLook().linePen.width = 4;
    a.points->seriesLook().pointer.style = psDiamond;
    a.chart.bottomAxis()->axisLook().grid.visible = false;
    a.chart.SaveAxes("shared");
    a.chart.SaveAllSeries("shared");

    // Same positions: the looks come back on the same series.
    TestChart b;
    // Series are loaded before the axes here, the opposite order to the first test; each load goes
    // by its own section.
    b.chart.LoadAllSeries("shared");
    b.chart.LoadAxes("shared");
    EXPECT_EQ(b.line->look().linePen.width, 4);
    EXPECT_EQ(b.points->look().pointer.style, psDiamond);
    EXPECT_FALSE(b.chart.bottomAxis()->look().grid.visible);

    // Another order: position 0 is now a point series, whose key differs; nothing is applied.
    Chart swapped;
    ChartSeries* p = swapped.addSeries(ChartSeriesType::Point);
    ChartSeries* l = swapped.addSeries(ChartSeriesType::Line);
    swapped.LoadAllSeries("shared");
    EXPECT_NE(p->look().pointer.style, psDiamond);
    EXPECT_NE(l->look().linePen.width, 4);

    // With the flag set, none of the three loads applies anything; TearDown clears the flag again.
    noLoadChartLooks = true;
    TestChart c;
    // This axis stays fixed at 1..2, unlike the never-saved name, where the load made the axes
    // automatic.
    c.chart.leftAxis()->setMinMax(1, 2);
    c.chart.LoadAxes("shared");
    c.chart.LoadAllSeries("shared");
    c.chart.LoadSeries("shared", c.line);
    // 1 is the width a fresh TestChart line has, since none of the saved width 4 arrived.
    EXPECT_EQ(c.line->look().linePen.width, 1);
    EXPECT_TRUE(c.chart.bottomAxis()->look().grid.visible);
    EXPECT_FALSE(c.chart.leftAxis()->automatic());
}

// A stored axis text that has its range follow stored limits (with its limits in either order)
// on an axis that keeps none: the axis reads as automatic and spans its data, not 0..0 widened
// to -1..1. An axis that keeps stored limits keeps following them.
TEST_F(ChartLooksTest, AStoredLimitsFlagInTheFileLeavesAnAxisWithoutStoredLimitsOnItsData) {
    // Runs once with the stored limits in rising order (10, 50) and once reversed (50, 10).
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        // Starts from a default bottom look, so the written text differs only in the automatic
        // flags, the stored-limits flag and the limits. The temporary chart is destroyed at the
        // end of the statement.
        AxisLook damaged = TestChart().chart.bottomAxis()->look();
        damaged.automatic = damaged.automaticMinimum = damaged.automaticMaximum = false;
        damaged.useStoredLimits = true;
        damaged.minimum = inverted ? 50 : 10;
        damaged.maximum = inverted ? 10 : 50;
        // Written straight into the section that LoadAxes("stored") reads, without going through
        // SaveAxes.
        IniFile(SettingsFilePath()).writeString("stored_axes", "bottom", AxisToText(damaged));

        TestChart t;
        t.chart.LoadAxes("stored");
        // After the range is computed from data, the bottom axis spans the x values: 0 from the
        // line's first point and 4.5 from the last point of the point series.
        t.chart.bottomAxis()->ComputeRange();
        EXPECT_TRUE(t.chart.bottomAxis()->automatic());
        EXPECT_FALSE(t.chart.bottomAxis()->look().useStoredLimits);
        EXPECT_EQ(t.chart.bottomAxis()->look().minimum, 0);
        EXPECT_EQ(t.chart.bottomAxis()->look().maximum, 4.5);

        // This axis has stored limits of its own (-2..8), and those win over the file's 10..50
        // after the load.
        TestChart keeps;
        keeps.chart.bottomAxis()->axisLook().useStoredLimits = true;
        keeps.chart.bottomAxis()->axisLook().storedMinimum = -2;
        keeps.chart.bottomAxis()->axisLook().storedMaximum = 8;
        keeps.chart.LoadAxes("stored");
        keeps.chart.bottomAxis()->ComputeRange();
        EXPECT_TRUE(keeps.chart.bottomAxis()->look().useStoredLimits);
        EXPECT_EQ(keeps.chart.bottomAxis()->look().minimum, -2);
        EXPECT_EQ(keeps.chart.bottomAxis()->look().maximum, 8);
    }
}

// A flag of a stored axis text that is neither 0 nor 1 (a damaged file) leaves the axis as it
// is, and the next save writes the axis's own value over the damage.
TEST_F(ChartLooksTest, AFlagOtherThanZeroOrOneInTheFileLeavesTheAxisAsItIs) {
    {
        TestChart t;
        // A default chart writes one text for each axis under "0_ms_axes"; those texts are then
        // damaged field by field.
        t.chart.SaveAxes("0_ms");
    }
    // Splits at '~' into fields, starting from one empty field, so a text with no '~' is a single
    // field. It replaces the field at the given index, using at() so a bad index throws instead of
    // writing past the end, and joins the fields back with '~'.
    auto damage = [](const std::string& text, size_t field, const std::string& value) {
        std::vector<std::string> f(1);
        for (char c : text) {
            if (c == '~') f.emplace_back();
            else f.back() += c;
        }
        f.at(field) = value;
        std::string out;
        for (size_t i = 0; i < f.size(); ++i) out += (i ? "~" : "") + f[i];
        return out;
    };
    // Skips index separators and returns the text up to the next '~'. For the last field, find
    // returns npos and substr takes the rest.
    auto field = [](const std::string& text, size_t index) {
        size_t b = 0;
        for (size_t i = 0; i < index; ++i) b = text.find('~', b) + 1;
        return text.substr(b, text.find('~', b) - b);
    };
    IniFile ini(SettingsFilePath());
    const std::string left = ini.readString("0_ms_axes", "left", "");
    const std::string bottom = ini.readString("0_ms_axes", "bottom", "");
    // Both flags must start as "0", so the damage really changes them.
    ASSERT_EQ(field(left, 17), "0");
    ASSERT_EQ(field(bottom, 4), "0");
    // "2" and "-99999999" are neither 0 nor 1, so each is a flag value the loader must ignore.
    ini.writeString("0_ms_axes", "left", damage(left, 17, "2"));              // logarithmic
    ini.writeString("0_ms_axes", "bottom", damage(bottom, 4, "-99999999"));  // inverted

    TestChart t;
    t.chart.LoadAxes("0_ms");
    EXPECT_FALSE(t.chart.leftAxis()->look().logarithmic);
    EXPECT_FALSE(t.chart.bottomAxis()->look().inverted);
    // Saving again writes the axes' own 0 over both damaged fields.
    t.chart.SaveAxes("0_ms");
    EXPECT_EQ(field(ini.readString("0_ms_axes", "left", ""), 17), "0");
    EXPECT_EQ(field(ini.readString("0_ms_axes", "bottom", ""), 4), "0");
}

TEST_F(ChartLooksTest, ABrokenLookTextInTheFileDoesNotStopTheChart) {
    IniFile ini(SettingsFilePath());
    // Texts that do not parse. Loading them must not throw, and the left axis ends up automatic,
    // as it does for a name never saved.
    ini.writeString("bad_axes", "left", "1 x y z");
    ini.writeString("bad_series", "ser_0_Line", "garbage~text");
    TestChart t;
    EXPECT_NO_THROW(t.chart.LoadAxes("bad"));
    EXPECT_NO_THROW(t.chart.LoadAllSeries("bad"));
    EXPECT_TRUE(t.chart.leftAxis()->automatic());
}

// ---- presses and popups ----

TEST_F(ChartLooksTest, LegendPopupAndSeriesEditorFromTheLegend) {
    TestChart t;
    QStringList shown;
    std::vector<bool> checks;
    // Records the captions and check states of whatever popup opens, before the scripted answer is
    // chosen.
    dialogs.onPopup = [&](QMenu* m) {
        shown = captions(m);
        checks.clear();
        for (QAction* a : m->actions()) checks.push_back(a->isChecked());
    };
    const QPointF entry = legendEntry(t.chart, 1);
    ASSERT_GE(entry.x(), 0);
    // Set to 2 before the press. With this mode only "Y auto" shows checked in the expected check
    // states below.
    t.chart.legendMode = 2;
    // Shift with the right button on a legend entry opens the legend popup rather than an editor.
    press(t.chart, entry, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(shown, QStringList({"Options", "Visible", "X auto", "Y auto"}));
    EXPECT_EQ(checks, std::vector<bool>({false, false, false, true}));

    // A plain right press on an entry opens the series editor on that series.
    QString title;
    ChartSeries* edited = nullptr;
    // The runner gets the dialog in place of showing it, and its return value is taken as the
    // result. Rejected here means nothing is applied.
    SetChartDialogRunner([&](QDialog& d) {
        title = d.windowTitle();
        if (auto* e = dynamic_cast<SeriesEditor*>(&d)) edited = e->series();
        return int(QDialog::Rejected);
    });
    press(t.chart, entry, Qt::RightButton);
    EXPECT_EQ(title, "Graphic editor");
    EXPECT_EQ(edited, t.points);
    title.clear();
    // With noEditor set, the plain right press opens no editor, so the runner never runs and title
    // stays empty.
    t.points->noEditor = true;
    press(t.chart, entry, Qt::RightButton);
    EXPECT_TRUE(title.isEmpty());
}

TEST_F(ChartLooksTest, SeriesPopupNotForNoEditorNorWhilePolygonEditing) {
    TestChart t;
    // The pixel of the third point, at x = 2.5 and y = 8, where a press hits the point series.
    const QPointF on = t.points->pointPixel(2);
    press(t.chart, on, Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(dialogs.kinds(), QStringList({"popup"}));
    EXPECT_EQ(t.chart.clickedSeries, t.points);
    // While the flag is set, the press opens no popup. The same happens for a series with
    // noEditor, so kinds() still holds the first popup only.
    polygonEditActive = true;
    press(t.chart, on, Qt::RightButton, Qt::ShiftModifier);
    polygonEditActive = false;
    t.points->noEditor = true;
    press(t.chart, on, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.kinds(), QStringList({"popup"}));
    // An ignored series is never found.
    t.points->noEditor = false;
    // With ignoreMouse the series is not hit at all. clickedSeries is reset first so a stale value
    // cannot pass the check.
    t.points->ignoreMouse = true;
    t.chart.clickedSeries = nullptr;
    press(t.chart, on, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(t.chart.clickedSeries, nullptr);
}

TEST_F(ChartLooksTest, CaptionsInBothLanguages) {
    TestChart t;
    // Each case pairs a menu builder with its expected captions in both languages; "X auto" and "Y
    // auto" are the same in both.
    struct Case {
        QMenu* (*build)(Chart&);
        QStringList english, russian;
    } cases[] = {
        {BuildLegendMenu, {"Options", "Visible", "X auto", "Y auto"}, {"Опции", "Показать", "X auto", "Y auto"}},
        {BuildAxisMenu, {"Options", "Default", "Fix"}, {"Опции", "По умолчанию", "Фиксировать"}},
        {BuildSeriesMenu, {"Options", "Default", "Save"}, {"Опции", "По умолчанию", "Сохранить"}},
    };
    for (const Case& c : cases) {
        chartRussianTexts = false;
        // The test owns each built menu and deletes it at the end of the iteration.
        std::unique_ptr<QMenu> en(c.build(t.chart));
        EXPECT_EQ(captions(en.get()), c.english);
        chartRussianTexts = true;
        std::unique_ptr<QMenu> ru(c.build(t.chart));
        EXPECT_EQ(captions(ru.get()), c.russian);
    }
    chartRussianTexts = true;
    // The hint text is read when AxisHintText is called, so it follows the flag at call time.
    EXPECT_EQ(AxisHintText(), QString::fromUtf8("[Shift+правая кнопка] настройка оси"));
    chartRussianTexts = false;
    EXPECT_EQ(AxisHintText(), "[Shift+RightClick] axis settings");
}

TEST_F(ChartLooksTest, LegendModesFromThePopupAndEventsWithTheirSenders) {
    TestChart t;
    std::vector<QObject*> after, afterAxis;
    // The two callbacks record every sender, so the test can check both who fired and how many
    // times.
    t.chart.onAfterMenu = [&](QObject* s) { after.push_back(s); };
    t.chart.onAfterAxisMenu = [&](QObject* s) { afterAxis.push_back(s); };
    const QPointF entry = legendEntry(t.chart, 0);
    // Answering "X auto" in the legend popup sets legendMode to 1 and fires onAfterMenu once, with
    // the chart as sender.
    dialogs.popupAnswers = {"X auto"};
    press(t.chart, entry, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(t.chart.legendMode, 1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], &t.chart);
    // Mode 1: the check box switches the series' part in the horizontal automatic range.
    t.chart.legendEntryClicked(t.line);
    EXPECT_TRUE(t.line->excludeFromXAuto);
    EXPECT_FALSE(t.chart.chartLegend()->checked(t.line));

    // Series commands fire with the series, axis commands with the chart; once each.
    dialogs.popupAnswers = {"Default"};
    // "Default" from the series popup reports the series itself as sender. This is the second call
    // in total.
    press(t.chart, t.points->pointPixel(1), Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], t.points);
    dialogs.popupAnswers = {"Fix"};
    // "Fix" from the axis popup goes to onAfterAxisMenu instead, with the chart as sender, and
    // leaves cancelMouse set.
    press(t.chart, onLeftAxis(t.chart), Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(afterAxis.size(), 1u);
    EXPECT_EQ(afterAxis[0], &t.chart);
    EXPECT_TRUE(t.chart.cancelMouse);
}

TEST_F(ChartLooksTest, FixFreezesTheLimitsAndDefaultBringsBackTheRememberedLook) {
    TestChart t;
    ChartAxis* left = t.chart.leftAxis();
    // Remembers the current axis looks; the later "Default" brings back these remembered looks.
    t.chart.StoreDefaultAxes();
    t.chart.replot();
    // The limits computed from the data; after "Fix" they must not move.
    const double lo = left->minimum(), hi = left->maximum();
    dialogs.popupAnswers = {"Fix"};
    press(t.chart, onLeftAxis(t.chart), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(t.chart.clickedAxis, left);
    // The new point at (10, 500) would widen an automatic range, but the fixed axis keeps lo and
    // hi.
    t.line->addXY(10, 500);
    t.chart.replot();
    EXPECT_EQ(left->minimum(), lo);
    EXPECT_EQ(left->maximum(), hi);

    // Side and orientation come back with "Default", and so does the automatic range.
    left->axisLook().inverted = true;
    left->axisLook().horizontal = true;
    left->axisLook().otherSide = true;
    dialogs.popupAnswers = {"Default"};
    press(t.chart, onLeftAxis(t.chart), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(left->automatic());
    EXPECT_FALSE(left->look().inverted);
    EXPECT_FALSE(left->look().horizontal);
    EXPECT_FALSE(left->look().otherSide);
    t.chart.replot();
    // Now automatic again, so the replot takes in the point at y = 500.
    EXPECT_GE(left->maximum(), 500);
}

TEST_F(ChartLooksTest, AxisHintTenTimesThenNeverWhileTheHandCursorStays) {
    TestChart t;
    const QPointF on = onLeftAxis(t.chart);
    const QPointF off = t.chart.plotRect().center();
    // Twelve rounds. The hint shows in rounds 0 to 9 and never in rounds 10 and 11, while the hand
    // cursor appears on the axis every time and the arrow returns off it.
    for (int i = 0; i < 12; ++i) {
        move(t.chart, on);
        EXPECT_EQ(t.chart.cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(t.chart.toolTip(), i < 10 ? AxisHintText() : QString()) << i;
        move(t.chart, off);
        EXPECT_TRUE(t.chart.toolTip().isEmpty());
        EXPECT_EQ(t.chart.cursor().shape(), Qt::ArrowCursor);
    }
    // The counter stops at 10 and does not count the two extra hovers.
    EXPECT_EQ(t.chart.axisHintCount, 10);
}

// ---- series "Save" ----

TEST_F(ChartLooksTest, SaveWritesDisplayedValuesLikeTheGoldenFile) {
    Chart c;
    ChartSeries* s = c.addSeries(ChartSeriesType::Line);
    s->addXY(1, 0.5);
    s->addXY(-2.25, 1000);
    // Display offsets and factors change the written values from the stored ones. The golden file
    // holds the values as displayed, not the stored 1, 0.5, -2.25 and 1000.
    c.bottomAxis()->displayOffset = 2;
    c.bottomAxis()->displayFactor = 10;
    c.leftAxis()->displayOffset = -1;
    c.leftAxis()->displayFactor = 0.5;
    // Set directly, the same way a series popup press would set it.
    c.clickedSeries = s;
    const QString chosen = dir.filePath("curve.dat");
    dialogs.fileAnswers = {FileChoice{chosen, 1}};
    ChartSeries* sender = nullptr;
    c.onAfterMenu = [&](QObject* o) { sender = qobject_cast<ChartSeries*>(o); };
    // Command 2 is "Save", the third series menu caption.
    c.SeriesMenuClick(2);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Text files|*.txt");
    EXPECT_EQ(sender, s);
    // The ".dat" name chosen in the dialog is never written; the file goes to the same name with
    // ".txt".
    EXPECT_FALSE(QFile::exists(chosen));
    QFile written(dir.filePath("curve.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QString::fromStdString(test::dataPath("chart/series_save.txt")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());

    // Without points: the header line only.
    s->clear();
    EXPECT_TRUE(SaveSeriesText(*s, dir.filePath("empty.txt")));
    QFile empty(dir.filePath("empty.txt"));
    ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
    // With no points, only the tab-separated header is written, ending in CR LF.
    EXPECT_EQ(empty.readAll(), QByteArray("X\tY\r\n"));

    // With no extension, ".txt" is added. An extension such as ".TXT" becomes ".txt". The dot in
    // the folder name "b.x" is not taken as an extension.
    EXPECT_EQ(SeriesTextFileName("/a/b/c"), "/a/b/c.txt");
    EXPECT_EQ(SeriesTextFileName("/a/b.x/c.TXT"), "/a/b.x/c.txt");
    // A folder that does not exist: nothing written.
    EXPECT_FALSE(SaveSeriesText(*s, dir.filePath("missing/x.txt")));
}

TEST_F(ChartLooksTest, SaveOnAFullDiskKeepsTheEarlierFile) {
    Chart c;
    ChartSeries* s = c.addSeries(ChartSeriesType::Line);
    // Twenty points, more text than fits under the limit set below.
    for (int i = 0; i < 20; ++i) s->addXY(i, i * i);
    const QString name = dir.filePath("curve.txt");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    {
        // While this limit is in place, the save must fail and report false.
        test::ScopedFileSizeLimit full(16);
        EXPECT_FALSE(SaveSeriesText(*s, name));
    }
    QFile back(name);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The earlier content survives the failed save, and the folder listing, hidden files included,
    // shows that nothing else was left behind.
    EXPECT_EQ(back.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"curve.txt"});
}

TEST_F(ChartLooksTest, SaveThatCannotWriteSaysSoToTheChartsWindow) {
    QWidget owner;
    // Parented to owner, so the chart's window() is owner; the message is checked against it
    // below.
    Chart* c = new Chart(&owner);
    ChartSeries* s = c->addSeries(ChartSeriesType::Line);
    s->addXY(1, 2);
    c->clickedSeries = s;
    struct Case {
        QString chosen;   // the name given in the dialog
        QString written;  // the name the menu writes
    };
    // A folder named folder.txt. Choosing folder.dat maps to this name, so the write hits a
    // directory and fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    const Case cases[] = {
        {dir.filePath("missing/curve.txt"), dir.filePath("missing/curve.txt")},  // no such folder
        {dir.filePath("folder.dat"), dir.filePath("folder.txt")},                // a folder's name
    };
    for (const Case& k : cases) {
        dialogs.calls.clear();
        dialogs.fileAnswers = {FileChoice{k.chosen, 1}};
        c->SeriesMenuClick(2);
        // Each failed save gives exactly the save dialog and then one message.
        ASSERT_EQ(dialogs.kinds(), (QStringList{"save", "message"})) << k.chosen.toStdString();
        // Asked for the chart, like the save dialog: the seam puts it in front of the chart's window.
        EXPECT_EQ(dialogs.calls[1].parent, c);
        EXPECT_EQ(dialogs.calls[1].parent->window(), &owner);
        // The message names the file actually written, with native separators, not the name
        // chosen.
        EXPECT_TRUE(dialogs.calls[1].text.contains(QDir::toNativeSeparators(k.written))) << dialogs.calls[1].text.toStdString();
    }
    // Neither failure created anything: no "missing" folder and nothing inside folder.txt.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.txt")).isDir());
    EXPECT_TRUE(QDir(dir.filePath("folder.txt")).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"folder.txt"});

    // A written file gives no message.
    dialogs.calls.clear();
    dialogs.fileAnswers = {FileChoice{dir.filePath("fine.txt"), 1}};
    // A writable name gives the save dialog only, and the file appears.
    c->SeriesMenuClick(2);
    EXPECT_EQ(dialogs.kinds(), QStringList{"save"});
    EXPECT_TRUE(QFileInfo(dir.filePath("fine.txt")).isFile());
}

// ---- editors ----

TEST_F(ChartLooksTest, AxisEditorShowsLimitsInSignificantDigitsAndKeepsAnUntouchedOne) {
    TestChart t;
    ChartAxis* left = t.chart.leftAxis();
    // The low limit differs from 83.5 only in its last digits, as a range computed from data can.
    const double low = 83.5 + 1.5e-14;  // a range computed from data
    ASSERT_NE(low, 83.5);
    left->setMinMax(low, 250.00000000000003);
    AxisEditor editor(left);
    // Both boxes show the limits rounded to significant digits, "83.5" and "250", not the full
    // binary values.
    EXPECT_EQ(editor.minimumEdit()->text(), "83.5");
    EXPECT_EQ(editor.maximumEdit()->text(), "250");
    // Leaving a box as shown changes nothing: the limit is not rounded through its text.
    emit editor.minimumEdit()->editingFinished();
    EXPECT_EQ(left->minimum(), low);
    editor.minimumEdit()->setText("83.25");
    emit editor.minimumEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(left->minimum(), 83.25);
}

// The axis editor takes limits, a base and an increment up to what a chart scales, and a look
// text written with them reads back the same; beyond, the editor keeps the value it had.
TEST_F(ChartLooksTest, TheAxisEditorsExtremesReadBackFromTheLookText) {
    TestChart t;
    ChartAxis* bottom = t.chart.bottomAxis();
    AxisEditor editor(bottom);
    // Sets the text and emits editingFinished, which is the signal the editor acts on.
    const auto type = [](QLineEdit* e, const QString& text) {
        e->setText(text);
        emit e->editingFinished();
    };
    // 1e30 in magnitude is accepted for both limits, the base and the increment.
    type(editor.minimumEdit(), "-1E30");
    type(editor.maximumEdit(), "1E30");
    type(editor.baseEdit(), "1E30");
    type(editor.incrementEdit(), "1E30");
    EXPECT_EQ(bottom->look().minimum, -1e30);
    EXPECT_EQ(bottom->look().maximum, 1e30);
    EXPECT_EQ(bottom->look().logarithmicBase, 1e30);
    EXPECT_EQ(bottom->look().increment, 1e30);
    AxisLookRecord back;
    // Writing the look to text and parsing it back keeps all four values exactly.
    ASSERT_TRUE(AxisFromText(back, AxisToText(bottom->look()), false));
    EXPECT_EQ(back.look.minimum, -1e30);
    EXPECT_EQ(back.look.maximum, 1e30);
    EXPECT_EQ(back.look.logarithmicBase, 1e30);
    EXPECT_EQ(back.look.increment, 1e30);

    // Values beyond 1e30 are refused, so each field keeps the 1e30 it had.
    type(editor.maximumEdit(), "2E30");
    type(editor.baseEdit(), "1E31");
    type(editor.incrementEdit(), "1E300");
    EXPECT_EQ(bottom->look().maximum, 1e30);
    EXPECT_EQ(bottom->look().logarithmicBase, 1e30);
    EXPECT_EQ(bottom->look().increment, 1e30);
}

TEST_F(ChartLooksTest, AxisEditorShowsAndSetsDisplayedLimits) {
    TestChart t;
    ChartAxis* bottom = t.chart.bottomAxis();
    bottom->displayOffset = 2;
    bottom->displayFactor = 10;
    // Displayed = (value + offset) * factor, so 3 shows as (3 + 2) * 10 = 50 and 7 as (7 + 2) * 10
    // = 90.
    bottom->setMinMax(3, 7);
    AxisEditor editor(bottom);
    EXPECT_EQ(editor.windowTitle(), "Bottom axis edit");
    EXPECT_EQ(editor.size(), QSize(400, 300));
    EXPECT_EQ(editor.minimumEdit()->text(), "50");
    EXPECT_EQ(editor.maximumEdit()->text(), "90");
    // The reverse rule: 100 / 10 - 2 = 8 is stored, and typing a limit turns the automatic range
    // off.
    editor.minimumEdit()->setText("100");
    emit editor.minimumEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(bottom->minimum(), 8);
    EXPECT_FALSE(bottom->automatic());
    // A text that is no number is refused with the conversion message.
    editor.maximumEdit()->setText("abc");
    emit editor.maximumEdit()->editingFinished();
    EXPECT_EQ(dialogs.kinds(), QStringList({"message"}));
    EXPECT_DOUBLE_EQ(bottom->maximum(), 7);
    EXPECT_EQ(editor.maximumEdit()->text(), "90");

    // The lin-log panel follows "Logarithmic"; Cancel puts the look back.
    EXPECT_FALSE(editor.linLogPanel()->group()->isEnabled());
    editor.logarithmicBox()->setChecked(true);
    EXPECT_TRUE(editor.linLogPanel()->group()->isEnabled());
    EXPECT_TRUE(bottom->logarithmic());
    editor.linLogPanel()->roundedLimitsBox()->setChecked(true);
    EXPECT_TRUE(bottom->look().roundedLimits);
    // Cancel restores the whole look, including the minimum of 3 that had been replaced by the
    // typed 8.
    editor.reject();
    EXPECT_FALSE(bottom->logarithmic());
    EXPECT_FALSE(bottom->look().roundedLimits);
    EXPECT_DOUBLE_EQ(bottom->minimum(), 3);

    // No "Format" page under the automatic log format; only the axis' own chart.
    bottom->axisLook().autoLogFormat = true;
    AxisEditor auto_(bottom);
    EXPECT_EQ(auto_.formatPage(), nullptr);
    for (int i = 0; i < auto_.tabs()->count(); ++i) EXPECT_NE(auto_.tabs()->tabText(i), "Format");
    Chart other;
    // Refused because the axis does not belong to the given chart.
    EXPECT_FALSE(ShowAxisEditor(&other, bottom));
    EXPECT_EQ(AxisEditorCaption(t.chart.leftAxis()), "Left axis edit");
    EXPECT_EQ(AxisEditorCaption(t.chart.rightAxis()), "Right axis edit");
    EXPECT_EQ(AxisEditorCaption(t.chart.topAxis()), "Top axis edit");
}

// Limits beyond those an axis keeps (+-1e30) are refused with a message instead of being shown
// while the chart keeps its old range; the largest it keeps are taken and drawn.
TEST_F(ChartLooksTest, AxisEditorRefusesLimitsTheChartCannotDraw) {
    TestChart t;
    ChartAxis* bottom = t.chart.bottomAxis();
    bottom->setMinMax(0, 10);
    bottom->ComputeRange();
    t.chart.replot();
    AxisEditor editor(bottom);
    // The drawn range before the refused entries; it must stay the same through every one of them.
    const QCPRange shown = bottom->qcpAxis()->range();
    struct Typed {
        bool maximum;
        const char* text;
    };
    // Magnitudes above the 1e30 an axis keeps, for both boxes. Each must give one message and
    // leave the limits, both boxes, the drawn range and rangeTaken() unchanged.
    for (const Typed& typed :
         {Typed{true, "1e251"}, Typed{false, "-1e260"}, Typed{true, "1e300"}, Typed{true, "2e30"}, Typed{false, "-1.5e30"}}) {
        dialogs.calls.clear();
        QLineEdit* box = typed.maximum ? editor.maximumEdit() : editor.minimumEdit();
        box->setText(typed.text);
        emit box->editingFinished();
        EXPECT_EQ(dialogs.kinds(), QStringList({"message"})) << typed.text;
        EXPECT_DOUBLE_EQ(bottom->minimum(), 0) << typed.text;
        EXPECT_DOUBLE_EQ(bottom->maximum(), 10) << typed.text;
        EXPECT_EQ(editor.minimumEdit()->text(), "0") << typed.text;
        EXPECT_EQ(editor.maximumEdit()->text(), "10") << typed.text;
        EXPECT_EQ(bottom->qcpAxis()->range(), shown) << typed.text;
        EXPECT_TRUE(bottom->rangeTaken()) << typed.text;
    }
    // The widest range an axis keeps is taken and shown by the chart.
    dialogs.calls.clear();
    // The exact bounds are accepted with no message, and the drawn range reaches at least -1e30
    // and 1e30.
    editor.minimumEdit()->setText("-1e30");
    emit editor.minimumEdit()->editingFinished();
    editor.maximumEdit()->setText("1e30");
    emit editor.maximumEdit()->editingFinished();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_DOUBLE_EQ(bottom->minimum(), -1e30);
    EXPECT_DOUBLE_EQ(bottom->maximum(), 1e30);
    EXPECT_TRUE(bottom->rangeTaken());
    EXPECT_GE(bottom->qcpAxis()->range().upper, 1e30);
    EXPECT_LE(bottom->qcpAxis()->range().lower, -1e30);
}

TEST_F(ChartLooksTest, AxisOptionsFromThePopupOpenTheEditorOfThatAxis) {
    TestChart t;
    QString title;
    SetChartDialogRunner([&](QDialog& d) {
        title = d.windowTitle();
        auto* e = dynamic_cast<AxisEditor*>(&d);
        // setText alone does not emit textEdited, which is emitted only for user edits, so the
        // signal is emitted by hand.
        if (e) e->titleEdit()->setText("Depth");
        if (e) emit e->titleEdit()->textEdited("Depth");
        // Accepted, so the typed title stays on the left axis.
        return int(QDialog::Accepted);
    });
    dialogs.popupAnswers = {"Options"};
    press(t.chart, onLeftAxis(t.chart), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(title, "Left axis edit");
    EXPECT_EQ(t.chart.leftAxis()->title(), "Depth");
}

TEST_F(ChartLooksTest, SeriesEditorAppliesAtOnceAndCancelRestores) {
    TestChart t;
    const SeriesLook before = t.line->look();
    {
        SeriesEditor editor(t.line);
        // Each control applies its change to the series at once, while the editor is still open.
        editor.pointerVisibleBox()->setChecked(true);
        editor.pointerStyleBox()->setCurrentIndex(psTriangle);
        editor.pointerWidthBox()->setValue(7);
        editor.linePenRow()->widthBox()->setValue(3);
        editor.marksVisibleBox()->setChecked(true);
        EXPECT_TRUE(t.line->look().pointer.visible);
        EXPECT_EQ(t.line->look().pointer.style, psTriangle);
        EXPECT_EQ(t.line->look().pointer.horizSize, 7);
        EXPECT_EQ(t.line->look().linePen.width, 3);
        EXPECT_TRUE(t.line->look().marks.visible);
        // The colour button takes the queued colour answer.
        dialogs.colorAnswers = {QColor(0, 0, 255)};
        QTest::mouseClick(editor.colorButton(), Qt::LeftButton);
        EXPECT_EQ(t.line->look().seriesColor, RgbColor(0, 0, 255));
        editor.visibleBox()->setChecked(false);
        EXPECT_FALSE(t.line->active());
        // Cancel brings back the look and the active state as they were before the editor opened.
        editor.reject();
    }
    EXPECT_TRUE(t.line->look() == before);
    EXPECT_TRUE(t.line->active());
    {
        SeriesEditor editor(t.line);
        // Accept keeps the chosen style after the editor is gone.
        editor.pointerStyleBox()->setCurrentIndex(psDiamond);
        editor.accept();
    }
    EXPECT_EQ(t.line->look().pointer.style, psDiamond);
}

TEST_F(ChartLooksTest, LegendEditorFromThePopup) {
    TestChart t;
    SetChartDialogRunner([&](QDialog& d) {
        auto* e = dynamic_cast<LegendEditor*>(&d);
        // The legend popup's "Options" must open the legend editor; otherwise the runner rejects
        // and the checks below fail.
        EXPECT_NE(e, nullptr);
        EXPECT_EQ(d.windowTitle(), "Legend options");
        if (!e) return int(QDialog::Rejected);
        e->checkBoxesBox()->setChecked(true);
        // Index 1 puts the legend to the left of the plot, as the last check after the replot
        // shows.
        e->positionBox()->setCurrentIndex(1);
        // The font button takes the queued font answer.
        dialogs.fontAnswers = {QFont("Courier New", 14)};
        QTest::mouseClick(e->fontButton(), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    dialogs.popupAnswers = {"Options"};
    press(t.chart, legendEntry(t.chart, 0), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(t.chart.chartLegend()->checkBoxes);
    EXPECT_EQ(t.chart.chartLegend()->font.size, 14);
    EXPECT_EQ(t.chart.legendPosition(), 1);
    t.chart.replot();
    EXPECT_LT(t.chart.chartLegend()->rect().left(), t.chart.plotRect().left());
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(ChartLooksTest, SeriesEditorShowsTheFillOfFilledTypesOnly) {
    Chart c;
    // A filled type gets a fill box and no pointer box; a line series gets the reverse.
    ChartSeries* area = c.addSeries(ChartSeriesType::Area);
    SeriesEditor e(area);
    ASSERT_NE(e.fillStyleBox(), nullptr);
    EXPECT_EQ(e.pointerStyleBox(), nullptr);
    // The fill style reaches the series look as soon as the box changes.
    e.fillStyleBox()->setCurrentIndex(bsCross);
    EXPECT_EQ(area->look().brush.style, bsCross);
    ChartSeries* line = c.addSeries(ChartSeriesType::Line);
    SeriesEditor l(line);
    EXPECT_EQ(l.fillStyleBox(), nullptr);
    EXPECT_NE(l.pointerStyleBox(), nullptr);
}

}  // namespace
}  // namespace quor
