// The "Stations locations" table, the "UTM zone" dialog and the plan's coordinate commands.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "ui/grid/stringgrid.h"
#include "../../views/survey/plan_fixture.h"
#include "recording_route.h"
#include "views/survey/stationlocations.h"
#include "core/survey/utm.h"
#include "views/survey/utmzone.h"

namespace quor {
namespace {

using test::Station;

// Shows each dialog the code under test runs, counting every one in shown (table or not), and lets
// script act on a Tcrdfrm while it is visible. It always reports Rejected, yet the tests read the
// plan afterwards, so edits made in the open table reach the plan even when the table is not
// accepted.
struct TableFixture {
    test::ScopedPlanDialogs scripted;
    SurveyPlan plan;
    int shown = 0;
    std::function<void(Tcrdfrm&)> script;
    TableFixture() {
        scripted.dialogs.onExec = [this](QDialog* d) {
            ++shown;
            if (auto* f = dynamic_cast<Tcrdfrm*>(d)) {
                f->show();
                if (script) script(*f);
            }
            return int(QDialog::Rejected);
        };
    }
};

// Builds st1..st5 at x = 0, 10, 20, 30, 40, with y 5 and z 1. All are on the line, so every tick
// in column 4 starts checked.
ar3 fiveStations() {
    ar3 s;
    for (int i = 0; i < 5; ++i) s.push_back(Station("st" + std::to_string(i + 1), 10.0 * i, 5.0, 1.0));
    for (p3& p : s) p.onLine = true;
    return s;
}

TEST(StationLocations, ShownWhenPositionsCoincide) {
    TableFixture t;
    // c sits only 5e-8 from b in x and still counts as the same place as b, so the table opens
    // without being forced.
    t.plan.stations = {Station("a", 0, 0), Station("b", 1, 1), Station("c", 1 + 5e-8, 1)};
    EXPECT_TRUE(EditStationLocations(t.plan, false, 1.0));
    EXPECT_EQ(t.shown, 1);
    t.plan.stations = {Station("a", 0, 0), Station("b", 1, 1), Station("c", 2, 1)};
    EXPECT_FALSE(EditStationLocations(t.plan, false, 1.0));
    t.plan.stations = {Station("a", 0, 0)};
    // Even when forced, a single station opens no table and the call returns false, so shown stays
    // 1.
    EXPECT_FALSE(EditStationLocations(t.plan, true, 1.0));
    EXPECT_EQ(t.shown, 1);
    t.plan.stations = {Station("a", 0, 0), Station("b", 1, 1)};
    EXPECT_TRUE(EditStationLocations(t.plan, true, 1.0));  // forced
    EXPECT_EQ(t.shown, 2);
}

TEST(StationLocations, OpenedByItselfItSaysWhyAndWhatAClearedTickDoes) {
    // The first two stations found at one place are named; a table asked for says nothing.
    struct Case {
        const char* what;
        ar3 stations;
        bool force;
        QString reason;  // empty: no line shown
    };
    // This sentence ends every reason the label gives.
    const QString dropped = " A station whose tick \"v\" is cleared is left out of the project.";
    const Case cases[] = {
        {"one place", {Station("a", 0, 0), Station("b", 3, 3), Station("c", 3, 3 + 5e-8)}, false,
         "Stations b and c stand at one place: give each its own X and Y here." + dropped},
        {"no location", {Station("a", 0, 0), Station("u1", NoValueMarker, NoValueMarker), Station("u2", NoValueMarker, NoValueMarker)},
         false, "Stations u1 and u2 have no X and Y: give each its own here." + dropped},
        {"no name", {Station("a", 0, 0), Station("", NoValueMarker, NoValueMarker), Station("PK2", NoValueMarker, NoValueMarker)},
         false, "Stations (no name) and PK2 have no X and Y: give each its own here." + dropped},
        {"asked for", {Station("a", 0, 0), Station("b", 3, 3), Station("c", 3, 3)}, true, ""},
    };
    // Each case gets a fresh fixture, so neither the shown count nor the script carries over
    // between cases.
    for (const Case& c : cases) {
        TableFixture t;
        t.plan.stations = c.stations;
        QString shownText;
        bool visible = false;
        // The label's visibility and text are read while the table is shown.
        t.script = [&](Tcrdfrm& f) {
            visible = f.ReasonLabel->isVisible();
            shownText = f.ReasonLabel->text();
        };
        EXPECT_TRUE(EditStationLocations(t.plan, c.force, 1.0)) << c.what;
        EXPECT_EQ(visible, !c.reason.isEmpty()) << c.what;
        if (!c.reason.isEmpty()) EXPECT_EQ(shownText, c.reason) << c.what;
    }
}

// Row 0 is the header and station i sits on row i + 1. So b and c, which share (3, 3), are rows 2
// and 3: their columns 1 to 4 turn red, the name column does not.
TEST(StationLocations, DuplicatedRowsAreRedBesideTheName) {
    TableFixture t;
    t.plan.stations = {Station("a", 0, 0), Station("b", 3, 3), Station("c", 3, 3)};
    t.script = [](Tcrdfrm& f) {
        StringGrid* g = f.AdvStringGrid1;
        EXPECT_EQ(g->cell(0, 0), "name");
        EXPECT_EQ(g->cell(4, 0), "v");
        EXPECT_TRUE(g->checkBoxState(4, 2));
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(g->cellLook(col, 2, {}).fontColor, QColor(255, 0, 0)) << col;
            EXPECT_EQ(g->cellLook(col, 3, {}).fontColor, QColor(255, 0, 0)) << col;
            EXPECT_NE(g->cellLook(col, 1, {}).fontColor, QColor(255, 0, 0)) << col;
        }
        EXPECT_NE(g->cellLook(0, 2, {}).fontColor, QColor(255, 0, 0));
        // A typed number moves the station; a text that is not a number changes nothing.
        EXPECT_TRUE(g->editCell(1, 3, "4,5"));
        EXPECT_FALSE(g->editCell(2, 3, "abc"));
        EXPECT_NE(g->cellLook(1, 2, {}).fontColor, QColor(255, 0, 0));
        // A station typed onto another's place: both red, the one it left no longer.
        EXPECT_TRUE(g->editCell(1, 1, "3"));
        EXPECT_TRUE(g->editCell(2, 1, "3"));
        EXPECT_EQ(g->cellLook(1, 1, {}).fontColor, QColor(255, 0, 0));
        EXPECT_EQ(g->cellLook(1, 2, {}).fontColor, QColor(255, 0, 0));
        EXPECT_NE(g->cellLook(1, 3, {}).fontColor, QColor(255, 0, 0));
        EXPECT_TRUE(g->editCell(1, 1, "0"));
        EXPECT_NE(g->cellLook(1, 2, {}).fontColor, QColor(255, 0, 0));
        // The check box takes the station off the line.
        g->setCurrentCell(4, 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(4, 1).center()));
    };
    for (p3& p : t.plan.stations) p.onLine = true;
    EditStationLocations(t.plan, false, 1.0);
    EXPECT_EQ(t.plan.stations[2].x, 4.5);
    EXPECT_EQ(t.plan.stations[2].y, 3);
    EXPECT_EQ(t.plan.stations[0].x, 0);
    EXPECT_EQ(t.plan.stations[0].y, 3);
    EXPECT_FALSE(t.plan.stations[0].onLine);
}

// A right click on the x cell of station index 1 (row 2) asks for a step. With 10, each row below
// gets the previous x plus 10: 110, 120, 130. Rows above it are kept.
TEST(StationLocations, EqualStepsBelowTheClickedCell) {
    TableFixture t;
    t.plan.stations = fiveStations();
    t.plan.stations[1].x = 100;
    t.scripted.dialogs.inputAnswers = {"10"};
    t.script = [](Tcrdfrm& f) {
        StringGrid* g = f.AdvStringGrid1;
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->viewport()->mapFrom(g, g->cellRect(1, 2).center()));
        EXPECT_EQ(g->cell(1, 5), "130");
    };
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_EQ(t.scripted.dialogs.inputPrompts.value(0), " [0]");
    EXPECT_EQ(t.plan.stations[0].x, 0);
    EXPECT_EQ(t.plan.stations[1].x, 100);
    EXPECT_EQ(t.plan.stations[2].x, 110);
    EXPECT_EQ(t.plan.stations[3].x, 120);
    EXPECT_EQ(t.plan.stations[4].x, 130);
}

// The boxes of the table and of the plan whose answer moves stations: Cancel moves none, nor
// does OK on the coordinates the plan offers (they are shown rounded).
TEST(StationLocations, CancelledBoxesMoveNoStation) {
    // These coordinates have more decimals than the plan shows, so the rounded text offered back
    // would move a station if it were parsed.
    const ar3 stations = {Station("a", 500123.456, 6100456.789, 12.345), Station("b", 500223.456, 6100556.789, 13.5),
                          Station("c", 500323.456, 6100656.789, 14.25)};
    auto rightClick = [](StringGrid* g, int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->viewport()->mapFrom(g, g->cellRect(col, row).center()));
    };
    struct Case {
        const char* name;
        bool okOnOffered;                     // else Cancel
        std::function<void(Tcrdfrm&)> table;  // a command of the table; none: a right click on the plan
    } cases[] = {
        {"Set increment on X", false, [&](Tcrdfrm& f) { rightClick(f.AdvStringGrid1, 1, 1); }},
        {"Set increment on Y", false, [&](Tcrdfrm& f) { rightClick(f.AdvStringGrid1, 2, 2); }},
        {"UTM", false,
         [](Tcrdfrm& f) {
             // The UTM shift uses the current row. With no scripted answer, its input box is
             // cancelled.
             f.AdvStringGrid1->setCurrentCell(1, 2);
             QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
         }},
        {"Set XYZ, Cancel", false, nullptr},
        {"Set XYZ, OK on the offered text", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ar3 after;
        // Table commands run through EditStationLocations; the other cases open the plan and
        // right-click station b.
        if (c.table) {
            TableFixture t;
            t.plan.stations = stations;
            t.script = c.table;
            EditStationLocations(t.plan, true, 1.0);
            // Exactly one input box must have been asked for in each case.
            EXPECT_EQ(t.scripted.dialogs.inputPrompts.size(), 1);
            after = t.plan.stations;
        } else {
            test::PlanFixture t;
            t.open(stations, {{{500000, 6100000}, {500400, 6100800}}});
            if (c.okOnOffered) {
                // The offered text is rebuilt the way the plan displays it, scaled by the axis
                // display factor. Answering OK with it unchanged must leave the stored, unrounded
                // values alone.
                const double f = t.form->Chart1->leftAxis()->displayFactor;
                QStringList offered;
                for (double v : {stations[1].x, stations[1].y, stations[1].z})
                    offered << QString::fromStdString(FloatToTextDigits(0, true, v * f));
                t.scripted.dialogs.inputAnswers = {offered.join(' ')};
            }
            t.clickStation(1, Qt::RightButton);
            EXPECT_EQ(t.scripted.dialogs.inputPrompts.size(), 1);
            // The scripted answer must have been used by that one box.
            EXPECT_TRUE(t.scripted.dialogs.inputAnswers.empty());
            after = t.plan.stations;
        }
        // Exact equality: any round trip through the rounded text would fail here.
        for (size_t i = 0; i < stations.size(); ++i) {
            EXPECT_EQ(after[i].x, stations[i].x) << i;
            EXPECT_EQ(after[i].y, stations[i].y) << i;
            EXPECT_EQ(after[i].z, stations[i].z) << i;
        }
    }
}

// The file mixes a header line without numbers, CRLF and tab separators, a decimal comma, a line
// with only x and y, and a name that is not in the project.
TEST(StationLocations, ImportByName) {
    QTemporaryDir dir;
    const QString file = dir.filePath("coords.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "ST12" matches station st12 whatever the case. The st3 line gives no z, so its z is read
        // as 0, and station x, which has no line, keeps its position.
        f.write("header line without numbers\nST12 500,5 600 12\r\nst3\t7 8\nnobody 1 2 3\n");
    }
    TableFixture t;
    t.plan.stations = {Station("st12", 0, 0), Station("st3", 1, 1), Station("x", 2, 2)};
    t.scripted.dialogs.fileNames = {file};
    QString shown;
    t.script = [&shown](Tcrdfrm& f) {
        QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
        shown = f.AdvStringGrid1->cell(1, 1);
    };
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_EQ(shown, "500.50");  // rewritten with one extra digit
    EXPECT_EQ(t.plan.stations[0].x, 500.5);
    EXPECT_EQ(t.plan.stations[0].y, 600);
    EXPECT_EQ(t.plan.stations[0].z, 12);
    EXPECT_EQ(t.plan.stations[1].x, 7);
    EXPECT_EQ(t.plan.stations[1].y, 8);
    EXPECT_EQ(t.plan.stations[1].z, 0);
    EXPECT_EQ(t.plan.stations[2].x, 2);

    // A position named "st1" listed first takes the line: its name occurs in it too.
    t.plan.stations = {Station("st1", 0, 0), Station("st12", 1, 1)};
    t.scripted.dialogs.fileNames = {file};
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_EQ(t.plan.stations[0].x, 500.5);
    EXPECT_EQ(t.plan.stations[1].x, 1);

    // A file that cannot be read: a message and nothing changed.
    t.plan.stations = {Station("st1", 0, 0), Station("st12", 1, 1)};
    t.scripted.dialogs.fileNames = {dir.filePath("missing.txt")};
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_EQ(t.scripted.dialogs.messages.size(), 1);
    EXPECT_EQ(t.plan.stations[0].x, 0);
}

// x holds longitude and y latitude. SpeedButton3 converts every row whose cells are numbers, and
// the conversion sets the global utmZone to 37.
TEST(StationLocations, LonLatToXYAndTheUtmShift) {
    TableFixture t;
    t.plan.stations = {Station("a", 37.6, 55.7), Station("b", 37.61, 55.71), Station("c", 0, 0)};
    t.script = [](Tcrdfrm& f) {
        // This row reads "none", so station c keeps (0, 0).
        f.AdvStringGrid1->setCell(1, 3, "none");  // not a number: that row stays as it is
        QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
    };
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_NEAR(t.plan.stations[0].x, 412013.092, 0.001);
    EXPECT_NEAR(t.plan.stations[0].y, 6173579.316, 0.001);
    EXPECT_EQ(utmZone, 37);
    EXPECT_EQ(t.plan.stations[2].x, 0);
    EXPECT_EQ(t.plan.stations[2].y, 0);

    // A local grid moved onto UTM through its current row.
    t.plan.stations = {Station("a", 0, 0), Station("b", 100, 200), Station("c", 150, 260)};
    t.scripted.dialogs.inputAnswers = {"37.6 55.7"};
    t.script = [](Tcrdfrm& f) {
        f.AdvStringGrid1->setCurrentCell(1, 2);
        QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    };
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_NEAR(t.plan.stations[1].x, 412013.092, 0.001);
    EXPECT_NEAR(t.plan.stations[1].y, 6173579.316, 0.001);
    EXPECT_NEAR(t.plan.stations[0].x - t.plan.stations[1].x, -100, 0.001);
    EXPECT_NEAR(t.plan.stations[2].y - t.plan.stations[1].y, 60, 0.001);
    // Not exactly two numbers: nothing happens.
    const ar3 before = t.plan.stations;
    // A three-number answer is ignored and no station moves.
    t.scripted.dialogs.inputAnswers = {"37.6 55.7 1"};
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_EQ(t.plan.stations[1].x, before[1].x);
    // utmZone is global and was changed by the conversions above, so it is set back for the tests
    // that follow.
    utmZone = 30;
}

// With a factor of 1000 the table shows values times 1000 (0.1234567 shows as 123.457). Closing
// without edits keeps the stored values exact instead of re-reading the rounded text.
TEST(StationLocations, LabelFactorRoundTrip) {
    TableFixture t;
    t.plan.stations = {Station("a", 0.1234567, 1.7654321, 0.003), Station("b", 0.3, 0.7, 0.011)};
    const ar3 before = t.plan.stations;
    t.script = [](Tcrdfrm& f) { EXPECT_EQ(f.AdvStringGrid1->cell(1, 1), "123.457"); };
    EditStationLocations(t.plan, true, 1000.0);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(t.plan.stations[i].x, before[i].x);
        EXPECT_EQ(t.plan.stations[i].y, before[i].y);
        EXPECT_EQ(t.plan.stations[i].z, before[i].z);
    }
    // A typed value is stored divided by the factor.
    t.script = [](Tcrdfrm& f) { f.AdvStringGrid1->editCell(2, 2, "2500"); };
    EditStationLocations(t.plan, true, 1000.0);
    EXPECT_EQ(t.plan.stations[1].y, 2.5);
}

// A southern latitude leaves utmZone positive (34), but the dialog offers -34. Checking CheckBox1
// turns km units on, and the spin box allows -60 to 60.
TEST(UtmZoneDialog, OffersTheSouthernSign) {
    test::ScopedPlanDialogs scripted;
    int seen = 0;
    scripted.dialogs.onExec = [&seen](QDialog* d) {
        auto* f = dynamic_cast<Tutmfrm*>(d);
        seen = f->SpinEdit1->value();
        f->CheckBox1->setChecked(true);
        return int(QDialog::Accepted);
    };
    double n = 0, e = 0;
    LatLonToUtm(-33.9, 18.4, n, e);
    EXPECT_EQ(utmZone, 34);
    EXPECT_TRUE(ShowUtmZoneDialog());
    EXPECT_EQ(seen, -34);
    EXPECT_EQ(utmZone, -34);
    EXPECT_TRUE(utmKmUnits);
    Tutmfrm f;
    EXPECT_EQ(f.SpinEdit1->minimum(), -60);
    EXPECT_EQ(f.SpinEdit1->maximum(), 60);
    // The UTM globals are restored so later tests start from the same state.
    utmZone = 30;
    utmKmUnits = false;
    utmLastSouthern = false;
}

TEST(StationPlanCoordinates, TransformBLOnlyBeforeTheViewsExist) {
    test::PlanFixture t;
    t.open({Station("a", 55.7, 37.6), Station("b", 55.71, 37.62)}, {{{55.7, 37.6}, {55.71, 37.62}}});
    test::TestLinks links;
    // A non-null model chart makes the plan believe the views exist, so SpeedButton5 must change
    // neither the stations nor the line.
    links.modelCharts[0] = reinterpret_cast<ModelChartView*>(&t);  // the views exist
    QTest::mouseClick(t.form->SpeedButton5, Qt::LeftButton);
    links.modelCharts[0] = nullptr;
    EXPECT_EQ(t.plan.stations[0].x, 55.7);
    ASSERT_EQ(t.plan.lines.size(), 1u);
    EXPECT_EQ(t.plan.lines[0].size(), 2u);

    // With no views, the lat/lon stations are converted to UTM. All lines are dropped and an empty
    // one is started, and the axis is rescaled to the new range.
    QTest::mouseClick(t.form->SpeedButton5, Qt::LeftButton);
    EXPECT_NEAR(t.plan.stations[0].x, 412013.092, 0.001);
    EXPECT_NEAR(t.plan.stations[0].y, 6173579.316, 0.001);
    EXPECT_TRUE(t.form->drawing());  // all lines removed, a new one started
    ASSERT_EQ(t.plan.lines.size(), 1u);
    EXPECT_TRUE(t.plan.lines[0].empty());
    EXPECT_GT(t.form->Chart1->bottomAxis()->maximum(), 412000);
    utmZone = 30;
}

// a and b coincide. "Table" on the plan opens Tcrdfrm, and the x typed for b (row 2) reaches both
// the plan and the plotted point after the table closes.
TEST(StationPlanCoordinates, TableFromThePlan) {
    test::PlanFixture t;
    t.open({Station("a", 1, 1), Station("b", 1, 1), Station("c", 5, 5)}, {{{0, 0}, {5, 5}}});
    t.scripted.dialogs.onExec = [](QDialog* d) {
        auto* f = dynamic_cast<Tcrdfrm*>(d);
        EXPECT_NE(f, nullptr);
        if (f) f->AdvStringGrid1->editCell(1, 2, "3");
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(t.form->SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(t.plan.stations[1].x, 3);
    EXPECT_EQ(t.form->Series1->xValue(1), 3);
}

}  // namespace
}  // namespace quor

#include <QClipboard>
#include <QGuiApplication>

#include "app/mainform.h"
#include "core/project/lines.h"

namespace quor {
namespace {

// Copying cells (1,1) to (2,2) gives station 1's x and y first. Pasting six rows at row 3 fills
// only rows 3 to 5 (stations 2 to 4); the extra rows are dropped and the grid keeps 6 rows and 5
// columns.
TEST(StationLocations, CopyAndPasteKeepTheTable) {
    TableFixture t;
    t.plan.stations = fiveStations();
    t.script = [](Tcrdfrm& f) {
        StringGrid* g = f.AdvStringGrid1;
        g->setFocus();
        g->selectRange(1, 1, 2, 2);
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().left(5), "0\t5\r\n");
        QGuiApplication::clipboard()->setText("7\t8\r\n9\t10\r\n11\t12\r\n13\t14\r\n15\t16\r\n17\t18\r\n");
        g->setCurrentCell(1, 3);
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g->rowCount(), 6);
        EXPECT_EQ(g->colCount(), 5);
    };
    EditStationLocations(t.plan, true, 1.0);
    EXPECT_EQ(t.plan.stations[1].x, 10);
    EXPECT_EQ(t.plan.stations[2].x, 7);
    EXPECT_EQ(t.plan.stations[2].y, 8);
    EXPECT_EQ(t.plan.stations[4].x, 11);
    EXPECT_EQ(t.plan.stations[4].y, 12);
}

// b and c share x = 10, so BuildPlanPositions brings up the table through the Qt host.
// lineStations shares storage with stations, so the x typed for b shows up as lineStations[1].x =
// 50.
TEST(StationLocations, TheQtHostShowsTheTableForCoincidingStations) {
    QTemporaryDir dir;
    SetSettingsFilePath(dir.filePath("settings.in").toStdString());
    test::ScopedPlanDialogs scripted;
    QStringList shown;
    scripted.dialogs.onExec = [&shown](QDialog* d) {
        shown << d->objectName();
        if (auto* f = dynamic_cast<Tcrdfrm*>(d)) f->AdvStringGrid1->editCell(1, 2, "50");
        return int(QDialog::Rejected);
    };
    {
        // The form lives in its own scope so it is destroyed before the project and settings path
        // are reset.
        TMainForm form;
        newProjectFlag = true;
        project = po();
        StationData a, b, c;
        a.name = "a", b.name = "b", c.name = "c";
        a.x = 0, b.x = 10, c.x = 10;
        project.profile.stations = StationArray({a, b, c});
        project.profile.lineStations.shareWith(project.profile.stations);
        BuildPlanPositions(project.profile);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown[0], "crdfrm");
        EXPECT_EQ(project.profile.lineStations[1].x, 50);
    }
    project = po();
    SetSettingsFilePath("");
}

// One default station gives the line a station, so the command is enabled. The export window is
// looked for first among visible top-level widgets, then among the form's children.
TEST(SegyExportCommand, TheMenuItemShowsTheExportWindow) {
    QTemporaryDir dir;
    SetSettingsFilePath(dir.filePath("settings.in").toStdString());
    {
        TMainForm form;
        // A line with a station: without one the command says so instead.
        project = po();
        project.profile.stations = StationArray(std::vector<StationData>(1));
        project.profile.lineStations.shareWith(project.profile.stations);
        QAction* a = form.action("SEGYfile1");
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "sgyfrm" && top->isVisible()) w = top;
        if (w == nullptr)
            for (QWidget* c : form.findChildren<QWidget*>("sgyfrm"))
                if (c->isVisible()) w = c;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "SegY export");
        w->close();
    }
    project = po();
    SetSettingsFilePath("");
}

}  // namespace
}  // namespace quor
