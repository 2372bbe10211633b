// A long line (500 stations) opened through the main window over a project already shown: the
// status bar counts the stations computed, and the program keeps serving its event loop (a timer
// fires, windows uncovered meanwhile are painted) while it reads and computes; what the views
// ask for meanwhile does not reach the project being opened.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "bench/long_line.h"
#include "app/views/layout.h"
#include "app/views/viewrefresh.h"
#include "ui/chart/chart.h"
#include "ui/viewkit/editroute.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "core/settings/messages.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"

namespace quor {
namespace {

using test::MainFormTest;

constexpr int kStations = 500;

// Counts the paint events of the main window's children, and keeps the texts that the status
// bar's progress panel showed when it was painted.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* window, QLabel* progress) : window_(window), progress_(progress) {}
    int windowPaints = 0;
    std::vector<QString> progressTexts;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        if (o == progress_) {
            if (progressTexts.empty() || progressTexts.back() != progress_->text()) progressTexts.push_back(progress_->text());
        } else if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == window_) {
            // A profile window or a view in one of them.
            for (QWidget* p = w; p != nullptr && p != window_; p = p->parentWidget())
                if (qobject_cast<QMdiSubWindow*>(p)) {
                    ++windowPaints;
                    break;
                }
        }
        return false;
    }

private:
    QWidget* window_;
    QLabel* progress_;
};

// The percentage of a progress text ("40 % processed"), -1 for any other text.
int percentOf(const QString& text) {
    const QString suffix = QString::fromStdString(MessageText(79));
    if (!text.endsWith(suffix)) return -1;
    bool ok = false;
    const int v = text.left(text.size() - suffix.size()).trimmed().toInt(&ok);
    return ok ? v : -1;
}

// What a chart's replot drew: the ranges of its four axes and the points of its series.
struct ChartLook {
    std::vector<double> limits;
    std::vector<int> points;
    bool operator==(const ChartLook&) const = default;
};

ChartLook lookOf(const Chart& c) {
    ChartLook look;
    for (const ChartAxis* a : c.chartAxes()) look.limits.insert(look.limits.end(), {a->minimum(), a->maximum()});
    for (int i = 0; i < c.seriesCount(); ++i) look.points.push_back(c.series(i)->count());
    return look;
}

// Keeps, at every paint of the status bar's misfit and progress fields, the texts both show;
// and, at every paint of a chart of a window made after the watch started, what the chart's
// last replot drew (or that it painted nothing, holding its picture), and how many status
// paints came before it.
class StatusWatch : public QObject {
public:
    StatusWatch(QMdiArea* area, QLabel* misfit, QLabel* progress) : misfit_(misfit), progress_(progress) {
        for (QMdiSubWindow* w : area->subWindowList()) before_.push_back(w);
    }
    struct Shot {
        QString misfit, progress;
    };
    struct ChartPaint {
        const Chart* chart;
        std::optional<ChartLook> shown;  // none: the chart painted before any replot was seen
        bool held;                       // it painted its background only
        size_t shotsBefore;
    };
    std::vector<Shot> shots;
    std::vector<ChartPaint> chartPaints;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == misfit_ || o == progress_) {
            if (e->type() == QEvent::Paint) shots.push_back({misfit_->text(), progress_->text()});
            return false;
        }
        auto* chart = qobject_cast<Chart*>(o);
        if (chart == nullptr || !inNewWindow(chart)) return false;
        // Seen from its first event on (before the resize that lays it out and draws it).
        if (!watched_.contains(chart)) {
            watched_.insert(chart);
            // What a replot draws is settled once it has laid the chart out (the paint of an
            // immediate replot comes before its afterReplot).
            QObject::connect(chart, &QCustomPlot::afterLayout, this, [this, chart] { drawn_[chart] = lookOf(*chart); });
        }
        if (e->type() == QEvent::Paint) {
            const auto it = drawn_.find(chart);
            chartPaints.push_back({chart, it == drawn_.end() ? std::nullopt : std::optional(it->second),
                                   chart->pictureHeld(), shots.size()});
        }
        return false;
    }

private:
    bool inNewWindow(const QWidget* w) const {
        for (const QWidget* p = w; p != nullptr; p = p->parentWidget())
            if (auto* sub = qobject_cast<const QMdiSubWindow*>(p))
                return std::find(before_.begin(), before_.end(), sub) == before_.end();
        return false;
    }

    QLabel* misfit_;
    QLabel* progress_;
    std::vector<QPointer<QMdiSubWindow>> before_;
    std::set<const Chart*> watched_;
    std::map<const Chart*, ChartLook> drawn_;
};

// The charts of the views of the layout shown: pseudo-sections, model sections, profile charts,
// the model charts and curve plots in use.
std::vector<const Chart*> layoutViewCharts(const DisplayState& display) {
    std::vector<const Chart*> charts;
    const ViewRegistry& views = viewRegistry();
    auto add = [&](const PaneView* v) {
        if (auto* c = dynamic_cast<const Chart*>(v)) charts.push_back(c);
    };
    for (const auto* v : views.pseudoSections) add(v);
    for (const auto* v : views.modelSections) add(v);
    for (const auto* v : views.profileCharts) add(v);
    for (int k = 0; k < display.modelChartCount; ++k) add(views.modelCharts[static_cast<size_t>(k)]);
    for (int k = 0; k < display.curvePlotCount; ++k) add(views.curvePlots[static_cast<size_t>(k)]);
    return charts;
}

class LongLineTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        longLine = path("long.qlf");
        const std::string text = bench::GenerateLineText(kStations);
        ASSERT_FALSE(text.empty());
        std::ofstream(longLine, std::ios::binary) << text;
        RestoreDefaultSettings();
        project = po();
    }

    bool openThroughMenu(TMainForm& f, const std::string& file) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        dialogs.yesNoAnswers.push_back(false);  // a new project, not data added to the shown one
        f.runCommand("Opendatafile1");
        return project.profile.fileName == file;
    }

    // The main window on screen with a project shown, which the long line is to replace;
    // nullptr when that project does not open.
    TMainForm* formShowingAProject() {
        TMainForm& f = makeForm();
        f.resize(1280, 800);
        f.show();
        QApplication::processEvents();
        if (!openThroughMenu(f, test::dataPath("walkthrough/day.qlf"))) return nullptr;
        // Its views drawn, and then the station's texts.
        for (int pass = 0; pass < 50 && LayoutViewsBeingDrawn(); ++pass) QApplication::processEvents();
        QApplication::processEvents();
        return &f;
    }

    std::string longLine;
};

TEST_F(LongLineTest, OpeningALongLineShowsProgressAndKeepsTheWindowsPainted) {
    // A project on screen: its windows must be served while the long line replaces it.
    TMainForm* shown = formShowingAProject();
    ASSERT_NE(shown, nullptr);
    TMainForm& f = *shown;
    QMdiArea* area = f.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(area->subWindowList().isEmpty());

    PaintWatch watch(&f, f.statusPanel(5));
    qApp->installEventFilter(&watch);
    bool opening = true;
    int ticks = 0, paintsAtTicks = 0;
    // Every few ticks the windows are uncovered again, as another program's window passing
    // over them would do.
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!opening) return;
        if (++ticks % 25 == 0) {
            paintsAtTicks = watch.windowPaints;
            for (QMdiSubWindow* w : area->subWindowList()) w->update();
            f.statusPanel(5)->update();
        }
    });
    timer.start();
    const bool opened = openThroughMenu(f, longLine);
    opening = false;
    timer.stop();
    qApp->removeEventFilter(&watch);

    ASSERT_TRUE(opened);
    ASSERT_EQ(project.profile.lineStations.size(), static_cast<size_t>(kStations));
    // Every response computed.
    for (const StationData& s : project.profile.lineStations) {
        ASSERT_FALSE(s.computed[0].empty());
        for (double v : s.computed[0][0]) ASSERT_TRUE(std::isfinite(v) && v > 0) << s.name;
    }
    // The event loop ran all along the work, and windows uncovered meanwhile were painted
    // (not only once at the end).
    EXPECT_GT(ticks, 100);
    EXPECT_GT(paintsAtTicks, 0);
    // The progress panel was painted many times with a count that only grows, up to the end.
    std::vector<int> percents;
    for (const QString& t : watch.progressTexts)
        if (const int p = percentOf(t); p >= 0) percents.push_back(p);
    ASSERT_GE(percents.size(), 5u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LE(percents.front(), 10);
    EXPECT_GE(percents.back(), 90);
    // Done: the progress is gone from the status bar and the line is on screen.
    EXPECT_EQ(percentOf(f.statusPanelText(5)), -1);
    EXPECT_FALSE(area->subWindowList().isEmpty());
}


TEST_F(LongLineTest, TheStatusTellsOfTheViewsBeingDrawnUntilTheyAreShown) {
    TMainForm* shown = formShowingAProject();
    ASSERT_NE(shown, nullptr);
    TMainForm& f = *shown;
    const QString previousMisfit = f.statusPanelText(3);
    ASSERT_FALSE(previousMisfit.isEmpty());
    QMdiArea* area = f.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);

    StatusWatch watch(area, f.statusPanel(3), f.statusPanel(5));
    qApp->installEventFilter(&watch);
    const bool opened = openThroughMenu(f, longLine);
    // The views draw the line and the station's texts follow, a few passes of the event loop.
    const QString stationText = QString::fromStdString(StationStatusText(project.profile.lineStations[0]));
    for (int pass = 0; pass < 50 && f.statusPanelText(5) != stationText; ++pass) QApplication::processEvents();
    QApplication::processEvents();  // the final status is painted
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(opened);

    // Every view of the layout: both pseudo-sections and both model sections (resistivity and
    // chargeability) and the three model charts.
    const std::vector<const Chart*> views = layoutViewCharts(f.displayState());
    ASSERT_EQ(views.size(), 7u);
    std::map<const Chart*, ChartLook> final;
    for (const Chart* c : views) final[c] = lookOf(*c);
    // A view drawn with the line: painted (not holding its picture) with what it shows at the end.
    auto drawnWithTheLine = [&](const StatusWatch::ChartPaint& p) {
        return !p.held && p.shown && final.contains(p.chart) && *p.shown == final[p.chart];
    };
    // Shot i was painted once every view had been drawn with the line.
    auto allViewsDrawnBefore = [&](size_t shot) {
        return std::all_of(views.begin(), views.end(), [&](const Chart* c) {
            return std::any_of(watch.chartPaints.begin(), watch.chartPaints.end(), [&](const StatusWatch::ChartPaint& p) {
                return p.chart == c && p.shotsBefore <= shot && drawnWithTheLine(p);
            });
        });
    };
    // A view of the new layout shows nothing or the line: never the empty axes of a view just
    // made nor the previous line's.
    for (const StatusWatch::ChartPaint& p : watch.chartPaints)
        if (final.contains(p.chart)) EXPECT_TRUE(p.held || drawnWithTheLine(p)) << p.chart->objectName().toStdString();

    // From the end of the computation until every view is drawn, the status names the drawing
    // (shown before the work, not blank) and no misfit is shown.
    const QString drawing = QString::fromStdString(MessageText(124));
    EXPECT_EQ(drawing, "Drawing views...");
    size_t done = watch.shots.size();
    for (size_t i = 0; i < watch.shots.size(); ++i)
        if (percentOf(watch.shots[i].progress) == 100) done = i;
    ASSERT_LT(done, watch.shots.size());
    size_t whileDrawing = 0;
    for (size_t i = done + 1; i < watch.shots.size() && !allViewsDrawnBefore(i); ++i, ++whileDrawing) {
        EXPECT_EQ(watch.shots[i].progress, drawing) << i;
        EXPECT_EQ(watch.shots[i].misfit, "") << i;
    }
    EXPECT_GT(whileDrawing, 0u);
    // The station's texts and misfit are painted only once every view has been drawn with
    // the line.
    bool told = false;
    for (size_t i = done + 1; i < watch.shots.size(); ++i) {
        EXPECT_FALSE(watch.shots[i].progress.isEmpty()) << i;
        if (watch.shots[i].progress == stationText || !watch.shots[i].misfit.isEmpty()) {
            told = true;
            EXPECT_TRUE(allViewsDrawnBefore(i)) << i;
        }
    }
    EXPECT_TRUE(told);
    // Then the usual status of the current station, on screen.
    const StationData& first = project.profile.lineStations[0];
    EXPECT_EQ(f.statusPanelText(5).toStdString(), StationStatusText(first));
    EXPECT_EQ(f.statusPanelText(3).toStdString(), FormatStationError(first));
    ASSERT_FALSE(watch.shots.empty());
    EXPECT_EQ(watch.shots.back().progress, f.statusPanelText(5));
    EXPECT_EQ(watch.shots.back().misfit, f.statusPanelText(3));
}

TEST_F(LongLineTest, ViewsAskingForEditsWhileTheLineOpensChangeNothing) {
    TMainForm& f = makeForm();
    f.resize(1280, 800);
    f.show();
    ASSERT_TRUE(openThroughMenu(f, test::dataPath("walkthrough/day.qlf")));
    QApplication::processEvents();
    // Half way through the open the user clicks a station and drags a layer of the views still
    // showing the previous project.
    bool asked = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (asked || percentOf(f.statusPanelText(5)) < 50) return;
        asked = true;
        editRoute().gotoStation(3, false);
        arofdoubleM values = project.profile.lineStations[0].params[0];
        ASSERT_FALSE(values.empty());
        values[0] = 999;
        editRoute().beginDrag();
        editRoute().applyLayerEdit(0, 0, EditMode::WChangeParam, 0, values);
        editRoute().endDrag();
        editRoute().recordUndo();
    });
    timer.start();
    const bool opened = openThroughMenu(f, longLine);
    timer.stop();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(asked);
    EXPECT_EQ(project.currentStation, 0);
    const StationData& first = project.profile.lineStations[0];
    ASSERT_FALSE(first.params[0].empty());
    EXPECT_NE(first.params[0][0], 999);
}

}  // namespace
}  // namespace quor
