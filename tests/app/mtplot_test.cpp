/*
 * Tests for the MT plot tool window and the commands around it: the chart's setup for resistivity
 * and phase against period, how station samples become points and a misfit title, which values are
 * left off the logarithmic axes, where corner titles and labels land on the picture, the menu and
 * window states, and loading keyword and MDF files. The fixture builds the main form, finds the
 * plot in tool window 4, and gives the project three stations with station 1 current. The tests
 * drive the form through runCommand and scripted dialogs (queued file answers, an onExec hook) and
 * swap in a HeadlessHost to record the calls that commands make.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <fstream>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "app/mtplot.h"
#include "app/qthost.h"
#include "core/numerics/numtext.h"
#include "core/settings/headless_host.h"
#include "mainform_fixture.h"
#include "modelling/mtfiles.h"

namespace quor {
namespace {

using test::MainFormTest;

// Builds one sample from its period and its observed and computed resistivity and phase; the tests
// pass NoValueMarker for a value the sample lacks.
MtSample sample(double per, double ro, double rc, double po, double pc) {
    MtSample m;
    m.period = per;
    m.rhoObserved = ro;
    m.rhoComputed = rc;
    m.phaseObserved = po;
    m.phaseComputed = pc;
    return m;
}

// Each test gets a fresh main form with the plot found and three stations, S0, S1 and S2, at 0,
// 1000 and 2000 along the line.
struct MtPlotTest : MainFormTest {
    TMtPlot* plot = nullptr;
    void SetUp() override {
        MainFormTest::SetUp();
        makeForm();
        // The MT plot lives in tool window 4; the tests below show and hide that window to switch
        // the plot between drawing and idle.
        plot = form->toolWindow(4)->findChild<TMtPlot*>();
        ASSERT_TRUE(plot);
        std::vector<StationData> v(3);
        for (int i = 0; i < 3; ++i) {
            v[size_t(i)].name = "S" + std::to_string(i);
            v[size_t(i)].linePos = 1000.0 * i;
        }
        project.profile.stations = StationArray(v);
        // lineStations shares the array just built, so samples written through current() are the
        // ones the commands read and draw.
        project.profile.lineStations.shareWith(project.profile.stations);
        project.currentStation = 1;
        // Registered so that commands that load or remove data redraw this plot.
        viewRegistry().mtPlot = plot;
    }
    // Station 1, the current station, is the one DrawMtPlot and the load commands act on in most
    // tests.
    StationData& current() { return project.profile.lineStations[1]; }
};

// Series 0 is the observed resistivity and series 3 the phase; resistivity and period are
// logarithmic, phase is linear on the right axis. The corner positions 1, 3 and 2 are checked on
// the picture further down as upper left, lower right and upper right.
TEST_F(MtPlotTest, ChartIsPreparedForResistivityAndPhase) {
    Chart* c = plot->Chart2;
    ASSERT_EQ(c->seriesCount(), 4);
    EXPECT_EQ(c->series(0)->title(), "<font name=symbol>r<font name=arial size=-3>a_o");
    EXPECT_EQ(c->series(3)->title(), "<font name=symbol>f<font name=arial size=-3>");
    EXPECT_TRUE(c->leftAxis()->logarithmic());
    EXPECT_TRUE(c->bottomAxis()->logarithmic());
    EXPECT_FALSE(c->rightAxis()->logarithmic());
    EXPECT_EQ(c->leftAxis()->cornerTitlePos, 1);
    EXPECT_EQ(c->bottomAxis()->cornerTitlePos, 3);
    EXPECT_EQ(c->rightAxis()->cornerTitlePos, 2);
    EXPECT_EQ(c->bottomAxis()->title(), "<font name=arial>T");
    for (ChartAxis* a : {c->leftAxis(), c->bottomAxis(), c->rightAxis()}) EXPECT_TRUE(a->look().roundedLimits);
    EXPECT_EQ(c->rightAxis()->look().increment, 10);
    EXPECT_TRUE(c->chartLegend()->checkBoxes);
}

TEST_F(MtPlotTest, DrawsPointsAndMisfitLines) {
    form->toolWindow(4)->show();
    // Sample one has both resistivities and only a computed phase, sample two only observed
    // values, sample three only a computed resistivity.
    current().mtSamples = {sample(0.01, 100, 110, NoValueMarker, 40), sample(0.1, 200, NoValueMarker, 45, NoValueMarker),
                           sample(1, NoValueMarker, 50, NoValueMarker, NoValueMarker)};
    plot->DrawMtPlot(current());
    Chart* c = plot->Chart2;
    EXPECT_EQ(plot->LineSeries1->count(), 2);  // no point without an observed resistivity
    // Computed values are expected only beside an observed one: 110 is drawn, while 50 and the
    // computed phase 40 are not.
    EXPECT_EQ(plot->LineSeries2->count(), 1);
    EXPECT_EQ(plot->Series3->count(), 1);
    EXPECT_EQ(plot->Series4->count(), 0);
    // Only the first sample has both resistivities: |110 - 100| / 110.
    ASSERT_EQ(c->title()->lines.size(), 1);  // no sample with both phases: no "/" line
    // 100 * 10 / 110 is about 9.09, formatted with zero digits.
    EXPECT_EQ(c->title()->lines[0].toStdString(), "Err%= " + FloatToTextDigits(0, true, 100.0 * 10 / 110));
    EXPECT_TRUE(plot->LineSeries1->showInLegend);
    EXPECT_FALSE(plot->Series4->showInLegend);

    StationData copy = current();
    copy.mtSamples.clear();
    plot->DrawMtPlot(copy);  // a copy draws nothing
    // The series still hold the two points drawn for the real station.
    EXPECT_EQ(plot->LineSeries1->count(), 2);

    // Emptying the station itself clears the series and the title and takes the series out of the
    // legend.
    current().mtSamples.clear();
    plot->DrawMtPlot(current());
    EXPECT_EQ(plot->LineSeries1->count(), 0);
    EXPECT_TRUE(c->title()->lines.isEmpty());
    EXPECT_FALSE(plot->LineSeries1->showInLegend);
}

// A resistivity of 0 or below has no place on the logarithmic axis: neither drawn nor counted
// in the misfit, whether the station holds it or a file (keyword or MDF) brought it.
TEST_F(MtPlotTest, ResistivitiesOfZeroOrBelowAreNeitherDrawnNorCounted) {
    form->toolWindow(4)->show();
    // Only the first and last samples have a positive observed resistivity; the last one's
    // computed value of -1 keeps it out of the misfit, so the error stays 10/110 as before.
    current().mtSamples = {sample(0.01, 100, 110, 40, 41), sample(0.1, 0, 90, 45, 44), sample(1, -5, 80, 43, 42),
                           sample(10, 120, -1, 42, 42)};
    plot->DrawMtPlot(current());
    ASSERT_EQ(plot->LineSeries1->count(), 2);
    EXPECT_EQ(plot->LineSeries1->xValue(1), 10);
    EXPECT_EQ(plot->LineSeries2->count(), 1);  // nor a computed value below 0
    EXPECT_EQ(plot->Series3->count(), 4);  // the phases stay
    // Every sample has both phases, so a second title line is expected beside the error.
    ASSERT_EQ(plot->Chart2->title()->lines.size(), 2);
    EXPECT_EQ(plot->Chart2->title()->lines[0].toStdString(), "Err%= " + FloatToTextDigits(0, true, 100.0 * 10 / 110));

    const std::string mt = path("zero.txt");
    // Position 1 puts the block on station 1; the resistivities 0, -5 and the unreadable "abc" are
    // stored as samples but none of them is drawn.
    std::ofstream(mt) << "pos 1\nper 0.1 1 10 100\napp.res 100 0 -5 abc\npha 45 abc 43 42\n";
    const std::string mdf = path("zero.mdf");
    // The same four periods and values in MDF form: a period line, then a braced block with a
    // name, position 1, a ro_a line and a phi line.
    std::ofstream(mdf) << "0.1 1 10 100\n{\nskip\n1\n100 0 -5 abc ro_a\n45 abc 43 42 phi\n}\n";
    struct Case {
        const char* command;
        std::string file;
    };
    for (const Case& c : {Case{"LoadMTdata1", mt}, Case{"LoadMDF1", mdf}}) {
        SCOPED_TRACE(c.command);
        current().mtSamples.clear();
        // The queued answer is what the command's open dialog returns.
        dialogs.fileAnswers.push_back({QString::fromStdString(c.file)});
        form->runCommand(c.command);
        // All four samples are kept even though only one resistivity is drawable, so the drawing,
        // not the reader, leaves out values of zero or below.
        ASSERT_EQ(current().mtSamples.size(), 4u);
        ASSERT_EQ(plot->LineSeries1->count(), 1);
        EXPECT_EQ(plot->LineSeries1->yValue(0), 100);
    }
}

TEST_F(MtPlotTest, WithoutDataTheLogarithmicAxesShowPositiveLabelsOnly) {
    form->toolWindow(4)->show();
    // With no samples the axes fall back to their own limits, which must stay above zero on a
    // logarithmic scale.
    current().mtSamples = {};
    plot->DrawMtPlot(current());
    Chart* c = plot->Chart2;
    c->replot();
    for (ChartAxis* a : {c->leftAxis(), c->bottomAxis()}) {
        EXPECT_GT(a->minimum(), 0);
        QVector<double> ticks;
        QVector<QString> labels;
        // Builds the ticks and labels the axis would draw for its current range.
        a->generateTicks(a->qcpAxis()->range(), ticks, nullptr, &labels);
        ASSERT_FALSE(ticks.isEmpty());
        for (int i = 0; i < ticks.size(); ++i) {
            // Each tick, passed through the axis' inverse, must be a positive value.
            EXPECT_GT(a->inverse(ticks[i]), 0) << labels[i].toStdString();
            // QChar 0x2212 is the typographic minus sign, checked alongside the plain hyphen.
            EXPECT_FALSE(labels[i] == "0" || labels[i].startsWith('-') || labels[i].startsWith(QChar(0x2212)))
                << labels[i].toStdString();
        }
    }
}

// The plot's texts, found by their ink: the chart is drawn with some of its texts in the
// paper's white, and the pixels that differ from the drawing with every text white are the ink
// of the texts left. The corner titles stand clear of the axes' labels (the end labels sit at
// the corners), and no text is cut by the window's edge.
TEST_F(MtPlotTest, CornerTitlesAndEndLabelsNeitherOverlapNorLeaveThePicture) {
    form->toolWindow(4)->show();
    current().mtSamples = {sample(0.01, 900, 850, 30, 32), sample(0.1, 300, 320, 40, 41), sample(1, 60, 70, 50, 48),
                           sample(10, 20, 25, 60, 58)};
    plot->DrawMtPlot(current());
    Chart* c = plot->Chart2;
    ChartAxis* left = c->leftAxis();
    ChartAxis* bottom = c->bottomAxis();
    ChartAxis* right = c->rightAxis();
    const std::vector<ChartAxis*> axes = {left, bottom, right};
    std::vector<std::pair<ChartColor, ChartColor>> colours;
    // The original colours are kept so each drawing can turn a text back on, and restored at the
    // end.
    for (ChartAxis* a : axes) colours.emplace_back(a->look().titleFont.color, a->look().labelsFont.color);
    // Drawn with the title of `titleOf` (none: no title) and the labels of all axes or none.
    auto draw = [&](QSize size, ChartAxis* titleOf, bool labels) {
        for (size_t i = 0; i < axes.size(); ++i) {
            axes[i]->axisLook().titleFont.color = axes[i] == titleOf ? colours[i].first : ChartColorWhite;
            axes[i]->axisLook().labelsFont.color = labels ? colours[i].second : ChartColorWhite;
        }
        return c->renderToImage(size).convertToFormat(QImage::Format_RGB32);
    };
    // Lists every pixel where the two images differ; both come from the same size, so their pixels
    // line up.
    auto ink = [](const QImage& with, const QImage& without) {
        std::vector<QPoint> points;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) points.emplace_back(x, y);
        return points;
    };
    // The smallest rectangle holding all the points; an empty list gives an empty rectangle, which
    // the ASSERTs below reject.
    auto box = [](const std::vector<QPoint>& points) {
        QRect r;
        for (const QPoint& p : points) r |= QRect(p, QSize(1, 1));
        return r;
    };
    // Two sizes, the second small enough to crowd the titles toward the labels and the edges.
    for (const QSize size : {QSize(420, 300), QSize(300, 200)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        c->resize(size);  // the chart's own size: its plot rectangle is the picture's
        const QImage bare = draw(size, nullptr, false);
        const QRect picture(QPoint(0, 0), size);
        const std::vector<QPoint> labelInk = ink(draw(size, nullptr, true), bare);
        ASSERT_FALSE(labelInk.empty());
        const QRect labels = box(labelInk);
        // Shrinking the picture by one pixel on each side means a label touching the border counts
        // as cut.
        EXPECT_TRUE(picture.adjusted(1, 1, -1, -1).contains(labels)) << "labels cut: " << labels.x() << ","
                                                                      << labels.y() << " " << labels.width() << "x"
                                                                      << labels.height();
        for (ChartAxis* a : axes) {
            const QRect title = box(ink(draw(size, a, false), bare));
            ASSERT_FALSE(title.isEmpty()) << a->cornerTitlePos;
            EXPECT_TRUE(picture.adjusted(1, 1, -1, -1).contains(title)) << "title " << a->cornerTitlePos << " cut";
            int touching = 0;
            // The title's box grown by one pixel must hold no label ink, so a title one pixel away
            // from a label fails as well.
            for (const QPoint& p : labelInk) touching += title.adjusted(-1, -1, 1, 1).contains(p);
            EXPECT_EQ(touching, 0) << "title " << a->cornerTitlePos << " over the labels";
        }
        // The titles keep their corners: the resistivity's above the plot's upper left corner,
        // the period's below its lower right corner, the phase's above its upper right corner.
        const QRect plotArea = c->plotRect();
        const QRect rho = box(ink(draw(size, left, false), bare));
        const QRect period = box(ink(draw(size, bottom, false), bare));
        const QRect phase = box(ink(draw(size, right, false), bare));
        EXPECT_LT(rho.bottom(), plotArea.top());
        // Quarter-width margins: with a plot area from x 40, 360 wide, the resistivity title must
        // end left of x 130 and the other two must start right of x 310.
        EXPECT_LT(rho.right(), plotArea.left() + plotArea.width() / 4);
        EXPECT_GT(period.top(), plotArea.bottom());
        EXPECT_GT(period.left(), plotArea.left() + plotArea.width() * 3 / 4);
        EXPECT_LT(phase.bottom(), plotArea.top());
        EXPECT_GT(phase.left(), plotArea.left() + plotArea.width() * 3 / 4);
    }
    // The colour changes stay on the chart's axes, so they are undone for the saved picture and
    // any later use.
    for (size_t i = 0; i < axes.size(); ++i) {
        axes[i]->axisLook().titleFont.color = colours[i].first;
        axes[i]->axisLook().labelsFont.color = colours[i].second;
    }
    // Setting QUOR_SHOTS to a folder saves the finished chart there as mtplot.png for a visual
    // check.
    if (!qgetenv("QUOR_SHOTS").isEmpty()) c->renderToImage(c->size()).save(QString::fromUtf8(qgetenv("QUOR_SHOTS")) + "/mtplot.png");
}

TEST_F(MtPlotTest, HiddenWindowKeepsSeriesButUpdatesTheLegend) {
    form->toolWindow(4)->show();
    current().mtSamples = {sample(0.01, 100, 110, 30, 40)};
    plot->DrawMtPlot(current());
    // Hidden, the plot is expected to leave its series alone: LineSeries1 keeps its point, and the
    // legend entry of the cleared LineSeries2 follows its empty contents.
    form->toolWindow(4)->hide();
    plot->LineSeries2->clear();
    plot->DrawMtPlot(current());
    EXPECT_EQ(plot->LineSeries1->count(), 1);
    EXPECT_FALSE(plot->LineSeries2->showInLegend);
}

TEST_F(MtPlotTest, MenuStatesAndRemove) {
    // With stations on the line, the MT data menu is enabled.
    Options1Click(*form);
    EXPECT_TRUE(form->menu("MTdata1")->isEnabled());
    jointInversion = false;
    // MTdata1Click sets the menu's check marks from jointInversion and from whether the plot
    // window is shown.
    MTdata1Click(*form);
    EXPECT_FALSE(form->action("Jointinversion1")->isChecked());
    EXPECT_FALSE(form->action("DisplayMTplot1")->isChecked());
    form->action("Jointinversion1")->trigger();
    EXPECT_TRUE(jointInversion);
    form->action("DisplayMTplot1")->trigger();
    EXPECT_TRUE(form->toolWindow(4)->isVisible());
    MTdata1Click(*form);
    EXPECT_TRUE(form->action("DisplayMTplot1")->isChecked());

    project.profile.lineStations[0].mtSamples = {sample(1, 1, 1, 1, 1)};
    current().mtSamples = {sample(1, 1, 1, 1, 1)};
    // The recording host stands in so the update call that the removal makes can be checked, and
    // the form's own host is put back after.
    HeadlessHost h;
    setHost(&h);
    form->runCommand("RemoveMTdata1");
    EXPECT_TRUE(current().mtSamples.empty());
    // Only the current station loses its samples; station 0 keeps its one sample.
    EXPECT_EQ(project.profile.lineStations[0].mtSamples.size(), 1u);
    EXPECT_EQ(h.calls, std::vector<std::string>{"update 1 1110"});
    setHost(form->qtHost());

    // With no stations on the line the MT data menu is disabled.
    project.profile.lineStations.clear();
    Options1Click(*form);
    EXPECT_FALSE(form->menu("MTdata1")->isEnabled());
}

TEST_F(MtPlotTest, TheWindowHasAFrameAndACloseBox) {
    form->resize(1000, 700);
    form->show();
    QWidget* w = form->toolWindow(4);
    form->action("DisplayMTplot1")->trigger();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    // A top-level window with a title bar and a close button, not a frameless panel.
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(w->windowTitle(), "MT plot");
    // Over the profile area, clear of its left side where the first section is.
    const QWidget* area = form->centralWidget();
    const QRect areaRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    // The window opens inside the central profile area, right of its left third.
    EXPECT_TRUE(areaRect.contains(w->frameGeometry().topLeft()));
    EXPECT_GT(w->frameGeometry().left(), areaRect.left() + areaRect.width() / 3);
    // The close box closes it; the menu shows it closed.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    MTdata1Click(*form);
    EXPECT_FALSE(form->action("DisplayMTplot1")->isChecked());
}

TEST_F(MtPlotTest, StationsPositionsAreCheckedInTheGrid) {
    const char* file =
        "pos 0\nper 0.1 1 10\napp.res 10 20 30\n"
        "pos 1\nper 0.1 1 10\napp.res 11 21 31\n"
        "pos 2\nper 0.1 1 10\napp.res 12 22 32\n"
        "pos 3\nper 0.1 1 10\napp.res 13 23 33\n";
    // Counts how often the station dialog is shown; the hook stands in for the user and edits the
    // grid before it returns.
    int shown = 0;
    dialogs.onExec = [&](QDialog* d) {
        ++shown;
        auto* grid = static_cast<Tstefrm*>(d)->grid;
        // A header row plus one row per block in the file, four blocks here; column 3 holds the
        // use check boxes.
        EXPECT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(grid->cell(3, 0), "use");
        grid->setCell(2, 1, "2000");   // the first block moves to station 2
        grid->setCell(2, 2, "far");    // not a number: keeps 1000
        // Unticking use for the third and fourth blocks means those blocks load nowhere.
        grid->setCheckBoxState(3, 3, false);
        grid->setCheckBoxState(3, 4, false);
        return 0;
    };
    // "Load MT data" reads the file chosen, then shows the MT plot window.
    const std::string mtFile = path("blocks.txt");
    std::ofstream(mtFile) << file;
    dialogs.fileAnswers.push_back({QString::fromStdString(mtFile)});
    ASSERT_FALSE(form->toolWindow(4)->isVisible());
    form->runCommand("LoadMTdata1");
    EXPECT_EQ(shown, 1);
    auto& line = project.profile.lineStations;
    // Results: the first block on station 2 at 2000, the second on station 1 at 1000, and station
    // 0 untouched since no block went there.
    ASSERT_EQ(line[2].mtSamples.size(), 3u);
    EXPECT_EQ(line[2].mtSamples[0].rhoObserved, 10);
    ASSERT_EQ(line[1].mtSamples.size(), 3u);
    EXPECT_EQ(line[1].mtSamples[0].rhoObserved, 11);
    EXPECT_TRUE(line[0].mtSamples.empty());
    EXPECT_TRUE(form->toolWindow(4)->isVisible());
}

// A file that holds no MT data, chosen in either command: the message says so, in front of the
// main window, and no station's samples change; the MT plot is not opened.
TEST_F(MtPlotTest, AFileWithoutMtDataIsRefusedWithAMessage) {
    const std::string notes = path("notes.txt");
    // Plain text, with neither keywords nor an MDF block.
    std::ofstream(notes) << "Survey of the day\nweather fine\n";
    for (const char* command : {"LoadMTdata1", "LoadMDF1"}) {
        SCOPED_TRACE(command);
        project.profile.lineStations[0].mtSamples.clear();
        // Station 1 starts with two samples, which must survive the refused load.
        current().mtSamples = {sample(0.1, 100, 110, 40, 42), sample(1, 120, 115, 38, 37)};
        dialogs.calls.clear();
        dialogs.fileAnswers.push_back({QString::fromStdString(notes)});
        form->runCommand(command);
        // Exactly two dialogs are expected: the open dialog, then the message, with nothing shown
        // in between.
        ASSERT_EQ(dialogs.kinds(), QStringList({"open", "message"}));
        EXPECT_EQ(dialogs.calls[1].text, "The file holds no MT data");
        EXPECT_EQ(dialogs.calls[1].parent, form.get());
        EXPECT_TRUE(project.profile.lineStations[0].mtSamples.empty());
        ASSERT_EQ(current().mtSamples.size(), 2u);
        EXPECT_EQ(current().mtSamples[1].rhoComputed, 115);
        EXPECT_FALSE(form->toolWindow(4)->isVisible());
    }
}

// After either load the MT plot stands in front showing the current station's samples, and the
// main window keeps the keyboard: the next key typed (to whatever has the focus) reaches the
// station keys.
TEST_F(MtPlotTest, AfterALoadTheNextKeyGoesToTheStations) {
    // A focusable view in an MDI subwindow holds the keyboard before each load, as a profile view
    // would.
    auto* view = new QWidget;
    view->setFocusPolicy(Qt::StrongFocus);
    form->mdiArea()->addSubWindow(view)->show();
    form->show();
    const std::string mt = path("mt.txt");
    std::ofstream(mt) << "pos 0\nper 0.1 1 10\napp.res 10 20 30\n";
    const std::string mdf = path("s0.mdf");
    std::ofstream(mdf) << "0.1 1 10\n{\nS0\n0\n21 26 40 ro_a\n43 40 36 phi\n}\n";
    QWidget* plotWindow = form->toolWindow(4);
    struct Case {
        const char* command;
        std::string file;
    };
    for (const Case& c : {Case{"LoadMTdata1", mt}, Case{"LoadMDF1", mdf}}) {
        SCOPED_TRACE(c.command);
        plotWindow->hide();
        for (StationData& st : project.profile.lineStations) st.mtSamples.clear();
        // Each case starts from a hidden plot, empty samples and station 0 current, so nothing
        // from the previous case can satisfy the checks.
        plot->Chart2->title()->lines.clear();
        project.currentStation = 0;
        form->activateWindow();
        // Activation and focus are asynchronous, so the test waits until both have arrived before
        // it loads.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
        view->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }));
        dialogs.fileAnswers.push_back({QString::fromStdString(c.file)});
        form->runCommand(c.command);
        ASSERT_TRUE(plotWindow->isVisible());  // loaded
        ASSERT_FALSE(project.profile.lineStations[0].mtSamples.empty());
        EXPECT_GT(plot->Chart2->series(0)->count(), 0);
        QTest::qWait(50);  // activation is asynchronous
        EXPECT_EQ(QApplication::activeWindow(), form.get());

        HeadlessHost recorder;
        setHost(&recorder);
        QWidget* focus = QApplication::focusWidget();
        // The key goes to whatever has the focus after the load, or to the active window if
        // nothing does.
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_Right);
        setHost(form->qtHost());
        // Exactly one goto is expected, so the station keys received the key once and were not
        // passed it twice.
        EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "goto 1 0"), 1);
    }
}

}  // namespace
}  // namespace quor
