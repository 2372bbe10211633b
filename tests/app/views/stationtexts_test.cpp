// The texts that describe the current station (misfit and layer count in the status bar, the
// model table's caption) on the main window with a project opened from a file: every command
// that changes the station's model or data leaves them as a visit of the station would show them.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/mainform.h"
#include "app/views/layout.h"
#include "app/views/modelcommands.h"
#include "app/views/viewrefresh.h"
#include "app/views/viewregistry.h"
#include "core/project/layeredit.h"
#include "core/numerics/numtext.h"
#include "core/project/modelundo.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"
#include "scripted_dialogs.h"
#include "ui/grid/stringgrid.h"
#include "ui/viewkit/editroute.h"
#include "views/section/pseudosection.h"
#include "views/station/curveplot.h"
#include "views/station/profilechart.h"
#include "views/survey/stationlocations.h"
#include "views/survey/stationplan.h"
#include "test_support.h"
#include "view_fixture.h"

namespace quor::test {
namespace {

struct StationTexts {
    std::string misfit, station, caption;
    friend bool operator==(const StationTexts&, const StationTexts&) = default;
};

void PrintTo(const StationTexts& t, std::ostream* os) { *os << t.misfit << " | " << t.station << " | " << t.caption; }

class StationTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFilePath(dir.filePath("texts.in").toStdString());
        RegisterModellingEngine();
        scoped = std::make_unique<ScopedDialogs>(dialogs);
        form = std::make_unique<TMainForm>();
        form->resize(1280, 900);
        form->show();
        ASSERT_TRUE(form->openFile(0, QString::fromStdString(dataPath("open/four_stations.qlf"))));
        // The station's texts come once the new views are drawn.
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        ASSERT_NE(tableForm, nullptr);
        ASSERT_EQ(project.currentStation, 0);
    }
    void TearDown() override {
        project = po{};
        viewRegistry().clearLayout();
        while (!plotWindows.empty()) delete plotWindows.back();
        delete tableForm;
        form.reset();
        scoped.reset();
        SetSettingsFilePath("");
        viewRegistry().clear();
    }

    StationData& current() { return project.profile.lineStations[static_cast<size_t>(project.currentStation)]; }
    StationTexts shown() const {
        return {form->statusPanelText(3).toStdString(), form->statusPanelText(5).toStdString(), tableForm->Caption()};
    }
    // What a visit of the current station shows (its misfit computed from the data as they are).
    StationTexts visited() {
        GotoStation(project, form->displayState(), project.currentStation, true);
        return shown();
    }
    // A model table file of the given resistivities and thicknesses (in metres), one row per
    // layer as the table's own "Save table" writes it: the values of the station's parameter
    // kinds, the thickness and the depth.
    QString tableFile(const arofdoubleM& rho, const arofdoubleM& thickness) {
        const QString name = dir.filePath("model.mdl");
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        std::string text = "units m\r\n";
        double depth = 0;
        for (size_t i = 0; i < rho.size(); ++i) {
            text += " " + std::to_string(rho[i]);
            if (current().hasParamKind[1]) text += " 2";
            if (i < thickness.size()) text += " " + std::to_string(thickness[i]);
            text += " " + std::to_string(depth) + "\r\n";
            if (i < thickness.size()) depth += thickness[i];
        }
        f.write(text.c_str());
        return name;
    }
    void loadTable(const QString& name) {
        dialogs.fileAnswers = {{name, 1}};
        QAction* open = tableForm->findChild<QAction*>("Opentable1");
        ASSERT_NE(open, nullptr);
        open->trigger();
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<ScopedDialogs> scoped;
    std::unique_ptr<TMainForm> form;
    LayoutGuard guard;
};

TEST_F(StationTextsTest, EveryModelCommandShowsTheStationAsAVisitWould) {
    struct Command {
        const char* name;
        std::function<void()> run;
        const char* layers;  // the layer count the station text must name afterwards
    };
    const Command commands[] = {
        {"load table", [&] { loadTable(tableFile({10, 200, 30, 400}, {2, 5, 10})); }, "4 layers"},
        {"delete layer", [] { project.activeLayer = 1; ModelEditCommand(CmdDeleteLayer, false); }, "3 layers"},
        {"split layer", [] { project.activeLayer = 1; ModelEditCommand(CmdSplitLayer, false); }, "4 layers"},
        {"merge layers", [] { project.activeLayer = 0; ModelEditCommand(CmdMergeLayers, false); }, "3 layers"},
        {"paste", [&] {
             project.editStation = current();
             project.editStation.params[0][0] *= 7;
             ModelEditCommand(CmdPasteModel, false);
         }, "3 layers"},
        {"drag", [&] {
             // A drag of a layer value on a model chart: several moves, one undo step.
             arofdoubleM values = current().params[0];
             editRoute().beginDrag();
             for (double f : {1.5, 2.0, 3.0}) {
                 values[1] = current().params[0][1] * f;
                 editRoute().applyLayerEdit(project.currentStation, 0, EditMode::WChangeParam, 1, values);
             }
             editRoute().endDrag();
         }, "3 layers"},
        {"Ctrl shift", [&] {
             // The curve plot moves the whole curve while Ctrl is held and refreshes at the release.
             editRoute().beginDrag();
             for (double f : {1.2, 1.5}) {
                 DataEdit edit;
                 const arofdoubleM& curve = current().observed[0][0];
                 for (int p = 0; p < static_cast<int>(curve.size()); ++p)
                     edit.changes.push_back({project.currentStation, 0, 0, p, DataField::Observed, curve[p] * f});
                 edit.refresh = false;
                 editRoute().applyDataEdit(edit);
             }
             editRoute().refreshCurves(-1, false);
             editRoute().endDrag();
         }, "3 layers"},
        {"undo the shift", [] { UndoButtonDown(Qt::LeftButton); }, "3 layers"},
        {"undo the drag", [] { UndoButtonDown(Qt::LeftButton); }, "3 layers"},
        {"undo the paste", [] { UndoButtonDown(Qt::LeftButton); }, "3 layers"},
        {"undo the merge", [] { UndoButtonDown(Qt::LeftButton); }, "4 layers"},
        {"redo the merge", [] { UndoButtonDown(Qt::RightButton); }, "3 layers"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        const StationTexts before = shown();
        c.run();
        const StationTexts after = shown();
        EXPECT_NE(after, before);  // every command here changes what the texts say
        EXPECT_NE(after.station.find(c.layers), std::string::npos) << after.station;
        EXPECT_EQ(after.caption, "Model table Err=" + after.misfit + "%");
        EXPECT_EQ(after, visited());
    }
}

// The model table's commands that replace the whole model are undo steps like every other edit.
TEST_F(StationTextsTest, ModelsReplacedFromTheTableWindowCanBeUndone) {
    struct Replace {
        const char* action;
        bool table;  // reads a table file first
    };
    for (const Replace& r : {Replace{"Opentable1", true}, Replace{"Returntostartmodel1", false}}) {
        SCOPED_TRACE(r.action);
        // A model of the user's own first, then the replacement.
        loadTable(tableFile({10, 200, 30, 400, 5}, {2, 5, 10, 20}));
        const LayerModel own = current().model();
        const StationTexts ownTexts = shown();
        if (r.table) dialogs.fileAnswers = {{tableFile({70, 8}, {3}), 1}};
        QAction* action = tableForm->findChild<QAction*>(r.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        const LayerModel replaced = current().model();
        ASSERT_NE(replaced.params, own.params);
        UndoButtonDown(Qt::LeftButton);
        EXPECT_EQ(current().params, own.params);
        EXPECT_EQ(current().thickness, own.thickness);
        EXPECT_EQ(shown(), ownTexts);
        UndoButtonDown(Qt::RightButton);
        EXPECT_EQ(current().params, replaced.params);
        EXPECT_EQ(current().thickness, replaced.thickness);
    }
}

// A file that cannot be read leaves the project as it was, and the status bar says so: the field
// the reading used for its progress names the current station again.
TEST_F(StationTextsTest, AFailedOpenShowsTheCurrentStationAgain) {
    GotoStation(project, form->displayState(), 2, false);
    const StationTexts before = shown();
    ASSERT_NE(before.station.find("Station: "), std::string::npos) << before.station;
    struct Damaged {
        const char* name;
        QByteArray bytes;
    };
    const Damaged files[] = {
        {"cut.qlf", "0 0\r\n1 2\r\n{\r\nS\r\n0\r\nro_a 1 2 3\r\n}\r\n"},
        {"noise.qlp", QByteArray("\x00\x00\x00\x00\x00\xB0\x9D\x40garbage", 16)},
        {"empty.ves", ""},
    };
    for (const Damaged& d : files) {
        SCOPED_TRACE(d.name);
        const QString name = dir.filePath(d.name);
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d.bytes);
        f.close();
        dialogs.calls.clear();
        dialogs.fileAnswers = {{name, 1}};
        form->runCommand("Opendatafile1");
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.back().kind, "message");
        EXPECT_EQ(project.currentStation, 2);
        EXPECT_EQ(shown(), before);
    }
}

// A layout of the user's own with M on B at some spacings gives no computed value there. The
// misfit shown is that of the spacings with both values; a station measured only at such
// spacings has no misfit and shows "*" as any station without one; none is NaN in the project.
TEST_F(StationTextsTest, SpacingsWithoutAComputedValueLeaveTheMisfitToTheOthers) {
    dialogs.yesNoAnswers = {false};  // a new project, not added
    ASSERT_TRUE(form->openFile(0, QString::fromStdString(dataPath("open/m_on_b.qlf"))));
    // The station's texts come once the new views are drawn.
    ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
    ASSERT_EQ(project.profile.lineStations.size(), 2u);
    for (const StationData& s : project.profile.lineStations) {
        EXPECT_FALSE(std::isnan(s.misfit)) << s.name;
        EXPECT_FALSE(std::isnan(s.kindMisfit[0])) << s.name;
    }
    GotoStation(project, form->displayState(), 0, true);
    const StationData& g1 = current();
    ASSERT_EQ(g1.name, "G1");
    double sum = 0;
    for (size_t j : {0u, 4u}) {
        const double o = g1.observed[0][0][j], x = g1.computed[0][0][j];
        sum += std::fabs(o - x) / (std::max(o, x) + 1e-10);
    }
    const std::string expected = FloatToTextDigits(0, true, 100 * sum / 2);
    EXPECT_EQ(shown().misfit, expected);
    EXPECT_EQ(shown().caption, "Model table Err=" + expected + "%");

    GotoStation(project, form->displayState(), 1, true);
    ASSERT_EQ(current().name, "G2");
    EXPECT_EQ(current().misfit, NoValueMarker);
    EXPECT_EQ(shown().misfit, "*");
    EXPECT_EQ(shown().caption, "Model table Err=*%");
}

// Positions near the largest double, as a user sees them: the status bar, the curve plot's title
// and the "Stations locations" table (Line settings > Table) show the number held in a short
// form (that reads back as it), never "+Inf" nor hundreds of digits; an ordinary position keeps
// its text.
TEST_F(StationTextsTest, PositionsNearTheLargestDoubleShowTheNumberHeld) {
    const QString name = dir.filePath("far.qlf");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 0\r\n1 2 4\r\n{\r\nNEAR\r\n12.5 0\r\nro_a 10 20 30\r\n}\r\n"
                "{\r\nFAR\r\n1.7e308 0\r\nro_a 10 20 30\r\n}\r\n");
    }
    dialogs.yesNoAnswers = {false};  // a new project, not added
    ASSERT_TRUE(form->openFile(0, name));
    ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
    ASSERT_EQ(project.profile.lineStations.size(), 2u);
    form->runCommand("QuorInterpretation1");  // the layout with a curve plot
    ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
    ASSERT_NE(dynamic_cast<TMultiCurvePlot*>(viewRegistry().curvePlots[0]), nullptr);
    // The title of the curve plot that shows station s (the plots scroll through the stations).
    auto plotTitle = [](int s) {
        for (CurvePlotView* v : viewRegistry().curvePlots)
            if (auto* plot = dynamic_cast<TMultiCurvePlot*>(v); plot != nullptr && plot->station == s) {
                plot->replot(QCustomPlot::rpImmediateRefresh);
                return plot->title()->lines.join('|').toStdString();
            }
        return std::string("no plot shows station ") + std::to_string(s);
    };
    const struct {
        const char* station;
        double position;
        const char* shown;
    } cases[] = {{"NEAR", 12.5, "12.5"}, {"FAR", 1.7e308, "1.7E308"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].station);
        GotoStation(project, form->displayState(), i, true);
        QApplication::processEvents();
        ASSERT_EQ(current().name, cases[i].station);
        ASSERT_EQ(current().linePos, cases[i].position);
        const std::string station = shown().station;
        EXPECT_NE(station.find(std::string(", position ") + cases[i].shown + ", "), std::string::npos) << station;
        EXPECT_EQ(plotTitle(i), std::string(cases[i].station) + " " + cases[i].shown + "/" + std::to_string(i));
    }

    // The plan's table: X as held, and a number that reads back to it.
    QStringList xs, ys;
    dialogs.onExec = [&](QDialog* d) {
        if (auto* lines = dynamic_cast<TFormsurv*>(d)) {
            QTest::mouseClick(lines->SpeedButton9, Qt::LeftButton);
        } else if (auto* table = dynamic_cast<Tcrdfrm*>(d)) {
            for (int r = 1; r < table->AdvStringGrid1->rowCount(); ++r) {
                xs << table->AdvStringGrid1->cell(1, r);
                ys << table->AdvStringGrid1->cell(2, r);
            }
        }
        return int(QDialog::Rejected);
    };
    form->runCommand("Setlines1");
    dialogs.onExec = nullptr;
    EXPECT_EQ(xs, (QStringList{"12.500", "1.7E308"}));
    EXPECT_EQ(ys, (QStringList{"0", "0"}));
    EXPECT_EQ(project.profile.stations[1].x, 1.7e308);
}

// A line whose positions reach past what a chart's axis can span (about 1e250), opened through
// File > Open data after a line at 0..1000: the pseudo-section's and the profile's position axes
// take the widest range they draw over the new positions, from 0 on, and the mouse read-out
// gives positions of that axis, never of the last line's. Nothing of the section is painted
// outside the plot.
TEST_F(StationTextsTest, PositionAxesPastTheChartsLimitsShowTheOpenedLine) {
    form->runCommand("QuorProfile1");  // the layout with a pseudo-section and a profile
    ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
    auto open = [&](const char* file) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(dataPath(file)), 1});
        dialogs.yesNoAnswers = {false};  // a new project, not added
        form->runCommand("Opendatafile1");
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        QApplication::processEvents();
        ASSERT_EQ(project.profile.fileName, dataPath(file));
    };
    // The bottom axis' range and the read-out at the middle of the plot after a mouse move, of
    // the pseudo-section and the profile as the layout shows them now.
    auto readOut = [](Chart* chart, const std::function<std::string()>& text) {
        chart->replot(QCustomPlot::rpImmediateRefresh);
        const QRect r = chart->plotRect();
        const QPoint at(r.center().x(), r.center().y());
        QMouseEvent e(QEvent::MouseMove, QPointF(at), chart->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(chart, &e);
        const std::string shown = text();
        EXPECT_FALSE(shown.empty());
        return std::make_pair(chart->bottomAxis()->qcpAxis()->range(), shown.empty() ? 0.0 : std::stod(shown.substr(0, shown.find(' '))));
    };
    struct Shown {
        const char* view;
        QCPRange range;
        double middle, atMiddle;
    };
    auto views = [&readOut] {
        std::vector<Shown> out;
        auto* section = dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[0]);
        auto* profile = dynamic_cast<TProfileChart*>(viewRegistry().profileCharts[0]);
        EXPECT_NE(section, nullptr);
        EXPECT_NE(profile, nullptr);
        if (section == nullptr || profile == nullptr) return out;
        const auto s = readOut(section, [section] { return section->statusText(); });
        out.push_back({"pseudo-section", s.first, s.second, section->bottomAxis()->pixelToValue(section->plotRect().center().x())});
        const auto p = readOut(profile, [profile] { return profile->statusText(); });
        out.push_back({"profile", p.first, p.second, profile->bottomAxis()->pixelToValue(profile->plotRect().center().x())});
        return out;
    };

    ASSERT_NO_FATAL_FAILURE(open("open/range_1000.qlf"));
    for (const Shown& v : views()) {
        SCOPED_TRACE(v.view);
        EXPECT_LE(v.range.lower, 0);
        EXPECT_GE(v.range.upper, 1000);
        EXPECT_LT(v.range.upper, 2000);
        EXPECT_GT(v.middle, 0);
        EXPECT_LT(v.middle, 1000);
    }

    for (const char* file : {"open/range_huge.qlf", "open/range_1e260.qlf"}) {
        SCOPED_TRACE(file);
        ASSERT_NO_FATAL_FAILURE(open(file));
        const std::vector<Shown> shown = views();
        ASSERT_EQ(shown.size(), 2u);
        for (const Shown& v : shown) {
            SCOPED_TRACE(v.view);
            // From about 0 (the axis' own margins aside) to near 1e250.
            EXPECT_LE(v.range.lower, 0);
            EXPECT_GT(v.range.lower, -1e249);
            EXPECT_GT(v.range.upper, 9e249);
            EXPECT_LT(v.range.upper, 1e250);
            EXPECT_GT(v.middle, 4e249);
            EXPECT_LT(v.middle, 6e249);
            EXPECT_NEAR(v.middle, v.atMiddle, 1e-3 * std::fabs(v.atMiddle));
        }
        auto* section = dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[0]);
        ASSERT_NE(section, nullptr);
        // The section's bands stay within the plot: outside it (the colour bar and its level ticks
        // aside) the picture holds only the greys of labels and markers.
        // As the window shows it.
        section->replot(QCustomPlot::rpImmediateRefresh);
        const QImage image = section->grab().toImage();
        if (const QByteArray shots = qgetenv("QUOR_SHOTS"); !shots.isEmpty())
            image.save(QString::fromUtf8(shots) + "/far_positions_" + QFileInfo(file).baseName() + ".png");
        // The part of the plot between the axis' limits (the axis may start inside the plot).
        const ChartAxis* bottom = section->bottomAxis();
        const double from = bottom->qcpAxis()->coordToPixel(bottom->limitT0()), to = bottom->qcpAxis()->coordToPixel(bottom->limitT1());
        const QRect whole = section->plotRect();
        const QRect plot = QRect(QPoint(static_cast<int>(std::floor(std::min(from, to))), whole.top()),
                                 QPoint(static_cast<int>(std::ceil(std::max(from, to))), whole.bottom()))
                               .intersected(whole);
        const QRect bar(whole.left() + whole.width() + 5, whole.top(), 15, whole.height());
        int coloured = 0;
        QPoint first;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (plot.adjusted(-1, -1, 1, 1).contains(x, y) || bar.adjusted(-1, -1, 5, 1).contains(x, y)) continue;
                const QColor c = image.pixelColor(x, y);
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40) {
                    if (coloured++ == 0) first = QPoint(x, y);
                }
            }
        EXPECT_EQ(coloured, 0) << "first at " << first.x() << "," << first.y() << " beside the plot " << plot.left() << ","
                               << plot.top() << " " << plot.width() << "x" << plot.height() << " of " << image.width() << "x"
                               << image.height();
    }
}

// A plan that reaches the largest double, in a file without a lines block: the line runs from S0
// at (0, 0) to SBIG at (1.7e308, -1.7e308), and S10 at (10, 0) stands 7.07 along it (10 times
// cos 45 degrees), not at 0 with S0; SBIG, 2.4e308 along it, stands at the largest double.
TEST_F(StationTextsTest, APlanReachingTheLargestDoubleKeepsTheStationsPositions) {
    const QString name = dir.filePath("oblique.qlf");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 0\r\n1 2 4\r\n"
                "{\r\nS0\r\n0 100 0 0\r\nro_a 10 20 30\r\n}\r\n"
                "{\r\nS10\r\n10 101 10 0\r\nro_a 10 20 30\r\n}\r\n"
                "{\r\nSBIG\r\n20 102 1.7e308 -1.7e308\r\nro_a 10 20 30\r\n}\r\n");
    }
    dialogs.yesNoAnswers = {false};  // a new project, not added
    ASSERT_TRUE(form->openFile(0, name));  // the lines dialog (a plan spread) is closed as it comes
    ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
    ASSERT_EQ(project.profile.lineStations.size(), 3u);
    const struct {
        const char* station;
        double position;
        const char* shown;
    } cases[] = {{"S0", 0, "0"}, {"S10", 10 * std::sqrt(0.5), "7.1"}, {"SBIG", DBL_MAX, "1.7976931348623157E308"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].station);
        GotoStation(project, form->displayState(), i, true);
        QApplication::processEvents();
        ASSERT_EQ(current().name, cases[i].station);
        EXPECT_NEAR(current().linePos, cases[i].position, 1e-12);
        const std::string station = shown().station;
        EXPECT_NE(station.find(std::string(", position ") + cases[i].shown + ", "), std::string::npos) << station;
    }
}

}  // namespace
}  // namespace quor::test
