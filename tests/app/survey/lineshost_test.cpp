// "Set lines/coordinates" through the Qt host: the core fills the dialog, the user draws a
// second line and confirms, or cancels and gets the old lines back.
#include <gtest/gtest.h>

#include <QToolButton>

#include <QAction>
#include <QComboBox>

#include "app/mainform.h"
#include "app/views/layout.h"
#include "core/files/projectstream.h"
#include "core/project/lines.h"
#include "core/settings/host.h"
#include "test_support.h"
#include "app/views/viewregistry.h"
#include "ui/grid/stringgrid.h"
#include "views/survey/stationlocations.h"
#include "../../views/survey/plan_fixture.h"

namespace quor {
namespace {

StationData station(const std::string& name, double x, double y) {
    StationData s;
    s.name = name;
    s.x = x;
    s.y = y;
    return s;
}

struct HostFixture {
    QTemporaryDir dir;
    test::ScopedPlanDialogs scripted;
    std::unique_ptr<TMainForm> form;  // installs its Qt host
    HostFixture() {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        newProjectFlag = true;
        project = po();
        ProfileData& p = project.profile;
        p.stations = StationArray({station("s0", 0, 0), station("s1", 100, 0), station("s2", 200, 0),
                                   station("s3", 200, 100), station("s4", 100, 100), station("s5", 0, 100)});
        linedata line;
        line.stations = {0, 1, 2};
        line.points = {{0, 0}, {200, 0}};
        line.values = {0, 100, 200};
        p.lines = {line};
        SelectLine(project, 0, false);
        form = std::make_unique<TMainForm>();
    }
    ~HostFixture() {
        form.reset();
        project = po();
        SetSettingsFilePath("");
    }
};

void click(TFormsurv& f, double x, double y, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(f.Chart1, b, {}, f.PlanToPixel(x, y).toPoint());
}

TEST(LinesHost, SecondLineDrawnAndConfirmed) {
    HostFixture t;
    t.scripted.dialogs.onExec = [](QDialog* d) {
        auto& f = dynamic_cast<TFormsurv&>(*d);
        f.resize(800, 600);
        f.show();
        f.Chart1->replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_EQ(f.plan().lines.size(), 1u);
        QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);  // a new line
        click(f, 250, 110);
        click(f, -50, 110, Qt::RightButton);
        for (double x : {0.0, 100.0, 200.0}) click(f, x, 100);  // its stations
        QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
        return d->result();
    };
    t.form->action("Setlines1")->trigger();  // "Set lines/coordinates"
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.lines.size(), 2u);
    QComboBox* list = t.form->lineSelector();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Line1");
    EXPECT_EQ(list->itemText(1), "Line2");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(p.currentLine, 0);
    EXPECT_EQ(p.lines[1].stations, (arofintM{3, 4, 5}));
    ASSERT_EQ(p.lines[1].values.size(), 3u);
    EXPECT_NEAR(p.lines[1].values[0], 50, 1.0);  // the vertex lies on a pixel
    EXPECT_NEAR(p.lines[1].values[2], 250, 1.0);
    ASSERT_EQ(p.lineStations.size(), 3u);
    EXPECT_EQ(p.lineStations[0].name, "s0");
    EXPECT_LT(p.lineStations[0].linePos, p.lineStations[1].linePos);
    EXPECT_LT(p.lineStations[1].linePos, p.lineStations[2].linePos);

    // The new line selected: its stations in chainage order, from the line's start at the right.
    SelectLine(project, 1, false);
    EXPECT_EQ(project.profile.lineStations[0].name, "s3");
    EXPECT_EQ(project.profile.lineStations[2].name, "s5");
}

TEST(LinesHost, CancelBringsTheOldLinesBack) {
    HostFixture t;
    const alinedata before = project.profile.lines;
    t.scripted.dialogs.onExec = [](QDialog* d) {
        auto& f = dynamic_cast<TFormsurv&>(*d);
        f.show();
        QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);  // "Remove all lines"
        EXPECT_TRUE(f.drawing());
        return int(QDialog::Rejected);
    };
    SetLines(project);
    ASSERT_EQ(project.profile.lines.size(), 1u);
    EXPECT_EQ(project.profile.lines[0].stations, before[0].stations);
    EXPECT_EQ(project.profile.lines[0].points, before[0].points);
}

// A line that has lost all its stations is listed but cannot be shown: choosing it leaves the
// selector on the line the views show.
TEST(LinesHost, ALineWithoutStationsIsNotTakenForTheLineShown) {
    HostFixture t;
    linedata empty;
    empty.points = {{0, 100}, {200, 100}};
    project.profile.lines.push_back(empty);
    host().setLineSelector(2, 0);
    QComboBox* list = t.form->lineSelector();
    ASSERT_EQ(list->count(), 2);
    list->setCurrentIndex(1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(project.profile.currentLine, 0);
    ASSERT_EQ(project.profile.lineStations.size(), 3u);
    EXPECT_EQ(project.profile.lineStations[0].name, "s0");
}

// "New line" and one click on the plan: a second line of one vertex and no station.
void StartASecondLine(TFormsurv& f) {
    f.resize(800, 600);
    f.show();
    f.Chart1->replot(QCustomPlot::rpImmediateRefresh);
    ASSERT_EQ(f.plan().lines.size(), 1u);
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    click(f, 15, 2);
    ASSERT_EQ(f.plan().lines.size(), 2u);
    ASSERT_EQ(f.plan().lines[1].size(), 1u);
    ASSERT_EQ(f.profile().lines.size(), 2u);
}

// A project of the older text form whose data file has coordinates and no lines: "Line settings"
// opens over the project being read, never over the project shown meanwhile.
QString TextProject(const QTemporaryDir& dir, int models) {
    QFile::copy(QString::fromStdString(test::dataPath("open/plan_no_lines.qlf")), dir.filePath("field.qlf"));
    QByteArray text = "field.qlf\n" + QByteArray::number(models) + "\n";
    for (int i = 0; i < models; ++i) text += "{\nP" + QByteArray::number(i + 1) + "\n100 10\n\n\n0 0\n\n\n\n\n5\n\n\n0\n\n\n\n\n}\n";
    QFile f(dir.filePath("old.qlp"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
}

TEST(LinesHost, TheDialogOfAProjectBeingReadLeavesTheShownProjectAlone) {
    HostFixture t;
    const alinedata before = project.profile.lines;
    // Its models are fewer than its stations: the read fails and the shown project stays.
    const std::string shortFile = TextProject(t.dir, 1).toStdString();
    int shown = 0;
    t.scripted.dialogs.onExec = [&](QDialog* d) {
        ++shown;
        auto& f = dynamic_cast<TFormsurv&>(*d);
        EXPECT_EQ(f.plan().stations.size(), 4u);
        return int(QDialog::Rejected);
    };
    std::string error;
    EXPECT_FALSE(OpenProject(shortFile, project, false, error));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(project.profile.lines.size(), 1u);
    EXPECT_EQ(project.profile.lines[0].stations, before[0].stations);
    EXPECT_EQ(project.profile.lines[0].points, before[0].points);

    // Read whole: the line drawn in the dialog is the read project's.
    const std::string file = TextProject(t.dir, 4).toStdString();
    t.scripted.dialogs.onExec = [&](QDialog* d) {
        auto& f = dynamic_cast<TFormsurv&>(*d);
        StartASecondLine(f);
        click(f, 25, 3, Qt::RightButton);
        for (double x : {10.0, 20.0}) click(f, x, x == 10.0 ? 5.0 : 0.0);
        QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
        return d->result();
    };
    po read;
    ASSERT_TRUE(OpenProject(file, read, false, error)) << error;
    ASSERT_EQ(read.profile.lines.size(), 2u);
    EXPECT_EQ(read.profile.lines[1].stations, (arofintM{1, 2}));
    ASSERT_EQ(project.profile.lines.size(), 1u);
    EXPECT_EQ(project.profile.lines[0].stations, before[0].stations);
}

// A survey with coordinates and no lines opened on the main window: "Line settings" opens by
// itself over the line the program drew through the two farthest stations.
struct OpenFixture {
    QTemporaryDir dir;
    test::ScopedPlanDialogs scripted;
    std::unique_ptr<TMainForm> form;
    OpenFixture() {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        project = po();
        form = std::make_unique<TMainForm>();
        form->resize(1280, 900);
        form->show();
    }
    ~OpenFixture() {
        project = po();
        viewRegistry().clearLayout();
        while (!plotWindows.empty()) delete plotWindows.back();
        delete tableForm;
        form.reset();
        SetSettingsFilePath("");
        viewRegistry().clear();
    }
    bool open(const std::string& file = "open/plan_no_lines.qlf") {
        return form->openFile(0, QString::fromStdString(test::dataPath(file)));
    }
    QStringList selectorItems() const {
        QStringList items;
        for (int i = 0; i < form->lineSelector()->count(); ++i) items << form->lineSelector()->itemText(i);
        return items;
    }
};

TEST(LinesHost, ClosingTheDialogAtLoadLeavesTheLinesTheLoadMade) {
    OpenFixture t;
    int shown = 0;
    t.scripted.dialogs.onExec = [&](QDialog* d) {
        auto& f = dynamic_cast<TFormsurv&>(*d);
        ++shown;
        StartASecondLine(f);
        f.close();  // the window's close button
        EXPECT_FALSE(f.isVisible());
        return d->result();
    };
    ASSERT_TRUE(t.open());
    EXPECT_EQ(shown, 1);
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0].stations.size(), 4u);
    EXPECT_EQ(p.lineStations.size(), 4u);
    EXPECT_EQ(p.currentLine, 0);
    EXPECT_EQ(t.selectorItems(), QStringList{"Line1"});
    EXPECT_EQ(surveyPlan.lines.size(), 1u);

    // The next "Set lines/coordinates" shows the one line, without the vertex of the closed one.
    QStringList labels;
    t.scripted.dialogs.onExec = [&](QDialog* d) {
        auto& f = dynamic_cast<TFormsurv&>(*d);
        EXPECT_EQ(f.plan().lines.size(), 1u);
        for (int i = 0; i < f.Series2->count(); ++i) labels << f.Series2->label(i);
        return int(QDialog::Rejected);
    };
    t.form->action("Setlines1")->trigger();
    EXPECT_EQ(labels, (QStringList{"1", "1*"}));
    EXPECT_EQ(p.lines.size(), 1u);
}

TEST(LinesHost, ASecondLineConfirmedAtLoadIsKept) {
    OpenFixture t;
    t.scripted.dialogs.onExec = [&](QDialog* d) {
        auto& f = dynamic_cast<TFormsurv&>(*d);
        StartASecondLine(f);
        click(f, 25, 3, Qt::RightButton);  // its end
        for (double x : {10.0, 20.0}) click(f, x, x == 10.0 ? 5.0 : 0.0);  // its stations, P2 and P3
        QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
        return d->result();
    };
    ASSERT_TRUE(t.open());
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[1].stations, (arofintM{1, 2}));
    EXPECT_EQ(p.lines[1].points.size(), 2u);
    EXPECT_EQ(t.selectorItems(), (QStringList{"Line1", "Line2"}));
    EXPECT_EQ(surveyPlan.lines.size(), 2u);
}

// Three lines of three stations (A1-A3, B1-B3, C1-C3; C1 and C2 at 25 and 75 along line 2): ticks
// made in the
// "Stations locations" table belong to the line active while it was open. Switching lines and
// back shows them again, and "Goto Interpretation mode" gives them to that line.
TEST(LinesHost, TableTicksStayWithTheirLineAcrossALineSwitch) {
    OpenFixture t;
    ASSERT_TRUE(t.open("plan/three_lines.qlf"));
    ASSERT_EQ(project.profile.lines.size(), 3u);
    const auto index = [](const char* name) {
        const StationArray& w = project.profile.stations;
        for (size_t i = 0; i < w.size(); ++i)
            if (w[i].name == name) return static_cast<int>(i);
        return -1;
    };
    const int b1 = index("B1"), c1 = index("C1"), c2 = index("C2");
    ASSERT_GE(b1, 0);
    ASSERT_GE(c1, 0);
    ASSERT_GE(c2, 0);
    QStringList counts;
    bool tableTicks[2] = {false, true};  // C2, B1 as the table shows them when opened again
    t.scripted.dialogs.onExec = [&](QDialog* d) {
        if (auto* table = dynamic_cast<Tcrdfrm*>(d)) {
            table->show();
            StringGrid* g = table->AdvStringGrid1;
            if (counts.size() == 2) {
                // The first time: C1 and C2 ticked, B1's tick cleared (rows follow the stations).
                for (int row : {c1 + 1, c2 + 1, b1 + 1}) {
                    g->setCurrentCell(4, row);
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(4, row).center()));
                }
            } else {
                tableTicks[0] = g->checkBoxState(4, c2 + 1);
                tableTicks[1] = g->checkBoxState(4, b1 + 1);
            }
            return int(QDialog::Rejected);  // the table is closed
        }
        auto& f = dynamic_cast<TFormsurv&>(*d);
        f.resize(800, 600);
        f.show();
        f.Chart1->replot(QCustomPlot::rpImmediateRefresh);
        const auto spin = [&](Qt::Key key) {
            f.SpinEdit2->setFocus();
            QTest::keyClick(f.SpinEdit2, key);
            counts << f.StatusPanels[1]->text();
        };
        counts << f.StatusPanels[1]->text();
        spin(Qt::Key_Up);  // line 2 active
        QTest::mouseClick(f.SpeedButton9, Qt::LeftButton);  // "Table"
        counts << f.StatusPanels[1]->text();
        spin(Qt::Key_Down);  // line 1
        spin(Qt::Key_Up);    // line 2 again
        EXPECT_TRUE(f.plan().stations[static_cast<size_t>(c2)].onLine);
        EXPECT_FALSE(f.plan().stations[static_cast<size_t>(b1)].onLine);
        EXPECT_EQ(f.Series1->pointColor(c2), RgbColor(0, 0, 255));
        QTest::mouseClick(f.SpeedButton9, Qt::LeftButton);  // the table shows them too
        QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);  // "Goto Interpretation mode"
        return d->result();
    };
    t.form->action("Setlines1")->trigger();
    t.scripted.dialogs.onExec = nullptr;
    EXPECT_EQ(counts.join(", ").toStdString(), "3/9 selected, 3/9 selected, 4/9 selected, 3/9 selected, 4/9 selected");
    EXPECT_TRUE(tableTicks[0]);
    EXPECT_FALSE(tableTicks[1]);

    // The project: line 2 holds C1, B2, C2 and B3 in their order along it; C2 stays on line 3 and
    // B1 is on no line any more.
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[1].stations.size(), 4u);
    EXPECT_NE(std::find(p.lines[1].stations.begin(), p.lines[1].stations.end(), c2), p.lines[1].stations.end());
    EXPECT_EQ(std::find(p.lines[1].stations.begin(), p.lines[1].stations.end(), b1), p.lines[1].stations.end());
    EXPECT_NE(std::find(p.lines[2].stations.begin(), p.lines[2].stations.end(), c2), p.lines[2].stations.end());
    t.form->lineSelector()->setCurrentIndex(1);
    ASSERT_EQ(p.currentLine, 1);
    QStringList names;
    QList<double> places;
    for (const StationData& s : p.lineStations) names << QString::fromStdString(s.name), places << s.linePos;
    EXPECT_EQ(names.join(' ').toStdString(), "C1 B2 C2 B3");
    EXPECT_EQ(places, (QList<double>{25, 50, 75, 100})) << places.size();
}

// "Set lines/coordinates" on a project without lines opens nothing: a message in front of the
// main window says why and what gives the project a line.
TEST(LinesHost, WithoutLinesTheCommandSaysWhy) {
    struct Case {
        const char* what;
        const char* file;   // nullptr: nothing loaded
        const char* added;  // a file added to it, or nullptr
        const char* says;
    };
    const Case cases[] = {
        {"nothing loaded", nullptr, nullptr, "No data are loaded. Open a data file first."},
        {"positions, no X and Y", "open/places_given.qlf", nullptr, "none of the project's 5 stations has coordinates"},
        {"one located station added", "open/places_given.qlf", "open/places_added_located.qlf",
         "only one of the project's 6 stations (X1) has coordinates"},
        {"one station", "readers/sounding.amp", nullptr, "the project has only one station"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFixture t;
        if (c.file != nullptr) ASSERT_TRUE(t.open(c.file));
        if (c.added != nullptr) {
            t.scripted.dialogs.yesNoAnswers = {true};  // "Add data in existing project"
            ASSERT_TRUE(t.form->openFile(0, QString::fromStdString(test::dataPath(c.added))));
        }
        ASSERT_TRUE(project.profile.lines.empty());
        int shown = 0;
        t.scripted.dialogs.onExec = [&](QDialog*) { return ++shown, int(QDialog::Rejected); };
        t.scripted.dialogs.messages.clear();
        t.scripted.dialogs.messageParents.clear();
        t.form->action("Setlines1")->trigger();
        t.scripted.dialogs.onExec = nullptr;
        EXPECT_EQ(shown, 0);
        ASSERT_EQ(t.scripted.dialogs.messages.size(), 1);
        EXPECT_TRUE(t.scripted.dialogs.messages[0].contains(c.says)) << t.scripted.dialogs.messages[0].toStdString();
        if (c.file != nullptr) EXPECT_TRUE(t.scripted.dialogs.messages[0].contains("File > \"Open data\""));
        EXPECT_EQ(t.scripted.dialogs.messageParents[0], t.form.get());
        EXPECT_TRUE(project.profile.lines.empty());
    }
}

// "Invert line " in a dialog closed without OK leaves the record of the chainages the last
// accepted Invert mirrored: inverted back in the next dialog, a given 0.7 is 0.7 again (not the
// 0.6999999999999886 that 200 less 199.3 gives).
TEST(LinesHost, AnInvertInACancelledDialogLeavesTheRecordOfMirroredChainages) {
    HostFixture t;
    ProfileData& p = project.profile;
    StoreLineStations(p);
    p.stations.push_back(station("u", NoValueMarker, NoValueMarker));
    linedata& line = p.lines[0];
    line.stations = {0, 6, 1, 2};
    line.values = {0, 0.7, 100, 200};
    line.sources = {PositionSource::Located, PositionSource::Given, PositionSource::Located, PositionSource::Located};
    SelectLine(project, 0, false);
    auto valueOfU = [] {
        const linedata& l = project.profile.lines[0];
        for (size_t j = 0; j < l.stations.size(); ++j)
            if (l.stations[j] == 6) return l.values[j];
        ADD_FAILURE() << "u is not on the line";
        return 0.0;
    };
    auto dialog = [&](bool ok) {
        t.scripted.dialogs.onExec = [ok](QDialog* d) {
            auto& f = dynamic_cast<TFormsurv&>(*d);
            f.show();
            f.Invertline1->trigger();
            if (!ok) return int(QDialog::Rejected);
            QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);  // "Goto Interpretation mode"
            return d->result();
        };
        SetLines(project);
    };
    dialog(true);
    EXPECT_EQ(valueOfU(), 199.3);
    dialog(false);
    EXPECT_EQ(valueOfU(), 199.3);
    dialog(true);
    EXPECT_EQ(valueOfU(), 0.7);
}

}  // namespace
}  // namespace quor
