// Where a station stands on each line it is on: a located place is the station's projection (its X
// where the stations have no plan spread), a given one the position or chainage its file gave, a
// derived one placed between the stations it stands between. Driven through
// the user's paths: opening a file, adding one, the lines dialog ("Goto Interpretation mode",
// "Invert line ", ticks and coordinates of the "Stations locations" table), the line selector,
// saving the project and opening it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/files/nativefile.h"
#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/files/textfile.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/project/linegeometry.h"
#include "core/project/lines.h"
#include "core/settings/headless_host.h"
#include "test_support.h"

namespace quor {
namespace {

std::string placesFile(const std::string& name) { return test::dataPath("open/" + name); }

// Generated projects per run of the property test (four runs).
constexpr unsigned kGeneratedPerRun = 1250;
// Generated projects per run of the property test of "Invert line " (four runs).
constexpr unsigned kInvertPerRun = 500;

class LinePlaces : public ::testing::Test {
protected:
    void SetUp() override {
        project = po{};
        topographyPoints.clear();
        topographyPointsOriginal.clear();
        surveyPlan = SurveyPlan{};
        newProjectFlag = true;
        inversionRunning = false;
        engine().computeStation = [](StationData& s, bool, bool) { s.computed = s.observed; };
        engine().prepareElectrodeGeometry = [](const ProfileData& p) { geomFactors.assign(p.sp.size(), 1.0); };
    }
    void TearDown() override {
        engine() = EngineEntryPoints{};
        project = po{};
        surveyPlan = SurveyPlan{};
    }

    // File > Open data, a new project.
    void open(const std::string& file) {
        project = po{};
        surveyPlan = SurveyPlan{};
        newProjectFlag = true;
        host_->yesNoAnswers.clear();
        ASSERT_TRUE(OpenDataFile(0, file)) << file;
    }
    // File > Open data with Yes to "Add data in existing project"; the lines dialog, when it
    // opens, is closed with "Goto Interpretation mode".
    void add(const std::string& file) {
        host_->yesNoAnswers = {true};
        host_->onLinesDialog = [](SurveyPlan& plan) {
            RefreshActiveLine(plan, project.profile);
            AssignStationsToLine(plan, project.profile, false);
            return true;
        };
        ASSERT_TRUE(OpenDataFile(0, file)) << file;
        host_->onLinesDialog = nullptr;
    }
    // Options > "Set lines/coordinates": `edit` on the plan, then "Goto Interpretation mode"
    // (which projects onto the active line and assigns its flagged stations).
    void linesDialog(const std::function<void(SurveyPlan&)>& edit) {
        host_->onLinesDialog = [&](SurveyPlan& plan) {
            edit(plan);
            RefreshActiveLine(plan, project.profile);
            AssignStationsToLine(plan, project.profile, false);
            return true;
        };
        SetLines(project);
        host_->onLinesDialog = nullptr;
    }
    // File > Save data as a project, then File > Open data of it.
    void saveAndReopen() {
        const std::string saved = test::scratchDir("lineplaces").string() + ".qlp";
        std::string error;
        ASSERT_TRUE(SaveProject(saved, error)) << error;
        open(saved);
    }

    ScopedHeadlessHost host_;
};

p3& planStationNamed(SurveyPlan& plan, const std::string& name) {
    for (p3& st : plan.stations)
        if (st.name == name) return st;
    ADD_FAILURE() << "no plan station " << name;
    return plan.stations.front();
}

int stationIndexNamed(const ProfileData& p, const std::string& name) {
    for (size_t i = 0; i < p.stations.size(); ++i)
        if (p.stations[i].name == name) return static_cast<int>(i);
    return -1;
}

bool lineLists(const linedata& line, int index) {
    for (int32_t idx : line.stations)
        if (idx == index) return true;
    return false;
}

// The position of a station as the views see it: without lines its position among the stations;
// with lines on `line` shown by the line selector, and, while another line is shown, the position
// that the views of all lines read (the station's record) when `line` is the first that lists it.
void expectPlace(const std::string& station, int line, double wanted) {
    SCOPED_TRACE(station + " on line " + std::to_string(line + 1));
    ProfileData& p = project.profile;
    if (line < 0) {
        ASSERT_TRUE(p.lines.empty());
        bool found = false;
        for (const StationData& s : p.lineStations)
            if (s.name == station) {
                EXPECT_EQ(s.linePos, wanted);
                found = true;
            }
        EXPECT_TRUE(found);
        return;
    }
    ASSERT_LT(static_cast<size_t>(line), p.lines.size());
    const int index = stationIndexNamed(p, station);
    int firstListing = -1;
    for (size_t n = 0; n < p.lines.size() && firstListing < 0; ++n)
        if (lineLists(p.lines[n], index)) firstListing = static_cast<int>(n);
    // As the views of all lines read it while the line shown (the one the project opened on)
    // does not list the station.
    StoreLineStations();
    if (p.currentLine >= 0 && !lineLists(p.lines[static_cast<size_t>(p.currentLine)], index) && firstListing == line)
        EXPECT_EQ(p.stations[static_cast<size_t>(index)].linePos, wanted) << "before its line is shown";
    SelectLine(line, false);
    bool found = false;
    for (const StationData& s : p.lineStations)
        if (s.name == station) {
            EXPECT_EQ(s.linePos, wanted) << "shown: " << std::setprecision(17) << s.linePos;
            found = true;
        }
    EXPECT_TRUE(found) << "not on the line shown";
    for (size_t k = 0; k < p.lines.size(); ++k) {
        if (static_cast<int>(k) == line || p.lines[k].stations.empty()) continue;
        StoreLineStations();
        SelectLine(static_cast<int>(k), false);
        StoreLineStations();
        if (!lineLists(p.lines[k], index) && firstListing == line)
            EXPECT_EQ(p.stations[static_cast<size_t>(index)].linePos, wanted) << "while line " << k + 1 << " is shown";
    }
    StoreLineStations();
    SelectLine(line, false);
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
}

// A left click on a station of the plan: it goes on or off the active line, which takes it at once.
void clickOn(SurveyPlan& plan, const std::string& name) {
    p3& st = planStationNamed(plan, name);
    st.onLine = !st.onLine;
    AssignStationsToLine(plan, project.profile, false);
}

// "Activate point in selection rectangle" with a rectangle that holds the stations on the active
// line and `names`: they all go on the line at once.
void selectAll(SurveyPlan& plan, const std::vector<std::string>& names) {
    for (const std::string& name : names) planStationNamed(plan, name).onLine = true;
    AssignStationsToLine(plan, project.profile, false);
}

TEST_F(LinePlaces, EveryPlaceKeepsItsSourceOnEveryPath) {
    using Step = std::function<void()>;
    auto unchangedDialog = [&] { linesDialog([](SurveyPlan&) {}); };
    auto invert = [&] { linesDialog([](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); }); };
    auto setXY = [&](const char* name, double x, double y) {
        return [=, this] {
            linesDialog([=](SurveyPlan& plan) {
                p3& st = planStationNamed(plan, name);
                st.x = x, st.y = y;
            });
        };
    };
    auto setEveryY = [&](double y) {
        return [=, this] {
            linesDialog([=](SurveyPlan& plan) {
                for (p3& st : plan.stations)
                    if (HasPlanLocation(st.x, st.y)) st.y = y;
            });
        };
    };
    // A tick in column "v" of the table: the station on or off the dialog's active line.
    auto tick = [&](const char* name, int line, bool on) {
        return [=, this] {
            linesDialog([=](SurveyPlan& plan) {
                SetActiveLine(plan, project.profile, line);
                planStationNamed(plan, name).onLine = on;
            });
        };
    };
    // A left click on a station of the plan (it toggles the station on the active line, which the
    // plan assigns at once), then "Goto Interpretation mode".
    auto click = [&](const char* name) {
        return [=, this] {
            linesDialog([=](SurveyPlan& plan) {
                p3& st = planStationNamed(plan, name);
                st.onLine = !st.onLine;
                AssignStationsToLine(plan, project.profile, false);
            });
        };
    };
    // The values line 1 holds (its chainages, or positions along X on a line not drawn).
    auto lineValues = [&](arofdoubleM wanted) {
        return [=] {
            ASSERT_FALSE(project.profile.lines.empty());
            EXPECT_EQ(project.profile.lines[0].values, wanted);
        };
    };
    auto saveAndReopenStep = [&] { saveAndReopen(); };
    // The "Stations locations" table opened from the plan twice in one window: the station's tick
    // cleared, the table closed (the line takes it at once), then ticked again and closed.
    auto offAndOnInOneWindow = [&](const char* name) {
        return [=, this] {
            linesDialog([=](SurveyPlan& plan) {
                for (bool on : {false, true}) {
                    planStationNamed(plan, name).onLine = on;
                    AssignStationsToLine(plan, project.profile, false);
                }
            });
        };
    };
    // A window of another line: its line made active, nothing changed, "Goto Interpretation mode".
    auto visitLine = [&](int line) {
        return [=, this] { linesDialog([=](SurveyPlan& plan) { SetActiveLine(plan, project.profile, line); }); };
    };
    // A window in which a station is clicked on the plan (or ticked in the table, which the line
    // takes at once), closed without OK.
    auto cancelledClick = [&](const char* name) {
        return [=, this] {
            host_->onLinesDialog = [=](SurveyPlan& plan) {
                p3& st = planStationNamed(plan, name);
                st.onLine = !st.onLine;
                AssignStationsToLine(plan, project.profile, false);
                return false;
            };
            SetLines(project);
            host_->onLinesDialog = nullptr;
        };
    };
    // "Invert line " in a lines dialog closed without OK.
    auto cancelledInvert = [&] {
        host_->onLinesDialog = [](SurveyPlan& plan) {
            InvertActiveLine(plan, project.profile);
            return false;
        };
        SetLines(project);
        host_->onLinesDialog = nullptr;
    };
    // One lines window of line 1 in which `edit` is done, closed with "Goto Interpretation mode".
    auto inWindow = [&](std::function<void(SurveyPlan&)> edit) {
        return [=, this] {
            linesDialog([=](SurveyPlan& plan) {
                SetActiveLine(plan, project.profile, 0);
                edit(plan);
            });
        };
    };
    // The six soundings of a ".dtg" (with its ".dpr") added, then all ticked onto line 1 in the
    // "Stations locations" table (the line takes them when the table closes).
    auto addTableOrder = [&] { add(placesFile("places_table_order.dtg")); };
    auto tickTableOrder = [&] {
        linesDialog([](SurveyPlan& plan) {
            SetActiveLine(plan, project.profile, 0);
            for (const char* name : {"T225", "T250", "T275", "T300", "T325", "T350"}) planStationNamed(plan, name).onLine = true;
            AssignStationsToLine(plan, project.profile, false);
        });
    };
    // A .dat with its .dpr: one station with a position and an elevation, no X and no Y. Beside
    // stations that spread over the plan it has no location (it is no station at (410, 0)).
    auto addFarStation = [&] {
        add(placesFile("places_far_station.dat"));
        const ProfileData& p = project.profile;
        const int index = stationIndexNamed(p, "D17");
        ASSERT_GE(index, 0);
        const StationData& s = p.stations[static_cast<size_t>(index)];
        EXPECT_FALSE(HasPlanLocation(s.x, s.y)) << s.x << " " << s.y;
        EXPECT_EQ(s.linePos, 410);
        EXPECT_FALSE(s.ownPositionDerived);
    };
    struct Case {
        const char* what;
        const char* file;
        std::vector<Step> steps;
        const char* station;
        int line;  // -1: the project has no lines
        double wanted;
        PositionSource source;
        std::vector<std::string> order = {};  // the line's stations in their order, when given
    };
    const PositionSource L = PositionSource::Located, G = PositionSource::Given, D = PositionSource::Derived;
    const double M = NoValueMarker;
    const std::vector<Case> cases = {
        // Positions a file gives stay.
        {"lines block and station blocks give them", "places_given_lines.qlf", {}, "P1", 0, 100, G},
        {"lines block and station blocks give them", "places_given_lines.qlf", {}, "P4", 0, 400, G},
        {"lines block, the line selected again", "places_given_lines.qlf", {unchangedDialog}, "P5", 0, 500, G},
        {"station blocks, located data added", "places_given.qlf",
         {[&] { add(placesFile("places_added_located.qlf")); }}, "P3", -1, 300, G},
        {"station blocks, located data added", "places_given.qlf",
         {[&] { add(placesFile("places_added_located.qlf")); }}, "P5", -1, 500, G},
        {"station blocks, the added station", "places_given.qlf",
         {[&] { add(placesFile("places_added_located.qlf")); }}, "X1", -1, 250, G},
        // A station on two lines: each place its own source.
        {"given on line 1, derived on line 2", "places_two_lines_given1.qlf", {}, "U", 0, 25, G},
        {"given on line 1, derived on line 2", "places_two_lines_given1.qlf", {}, "U", 1, 15, D},
        {"given on line 1, ticked onto line 2", "places_two_lines_given1_only.qlf", {tick("U", 1, true)}, "U", 0, 25, G},
        {"given on line 1, ticked onto line 2", "places_two_lines_given1_only.qlf", {tick("U", 1, true)}, "U", 1, -10, D},
        {"derived on line 1, given on line 2", "places_two_lines_given2.qlf", {}, "U", 0, 20, D},
        {"derived on line 1, its neighbour taken off", "places_two_lines_given2.qlf", {tick("S4", 0, false)}, "U", 0, 25, D},
        {"derived on line 1, given on line 2 stays", "places_two_lines_given2.qlf", {tick("S4", 0, false)}, "U", 1, 15, G},
        // A derived station stays between its neighbours whichever way the line runs.
        {"a line drawn from its far end", "places_day_falling.qlf", {}, "A05", 0, 175, D},
        {"a line drawn from its far end, dialogs", "places_day_falling.qlf",
         {unchangedDialog, unchangedDialog, unchangedDialog}, "A05", 0, 175, D},
        {"inverted", "unlocated_spread_order.qlf", {invert}, "U", 0, 20, D},
        {"inverted, dialogs", "unlocated_spread_order.qlf", {invert, unchangedDialog, unchangedDialog, unchangedDialog},
         "U", 0, 20, D},
        {"falling X, no lines block", "places_falling_x.qlf", {}, "U", 0, -190, D},
        {"falling X, dialogs", "places_falling_x.qlf", {unchangedDialog, unchangedDialog, unchangedDialog}, "U", 0, -190, D},
        {"a position beside another X", "places_position_and_x.qlf", {}, "U", 0, 105, D},
        {"a position beside another X, dialog", "places_position_and_x.qlf", {unchangedDialog}, "U", 0, 105, D},
        // A given chainage is measured from the other end of an inverted line.
        {"given 5", "places_spread_given5.qlf", {}, "U", 0, 5, G},
        {"given 5, inverted", "places_spread_given5.qlf", {invert}, "U", 0, 35, G},
        {"given 5, inverted twice", "places_spread_given5.qlf", {invert, invert}, "U", 0, 5, G},
        // A location typed and cleared; a spread that goes and comes back.
        {"typed at X 32", "unlocated_spread_order.qlf", {setXY("U", 32, 5)}, "U", 0, 32, L},
        {"typed, then cleared", "unlocated_spread_order.qlf", {setXY("U", 32, 5), setXY("U", M, M)}, "U", 0, 35, D},
        {"typed, cleared, its neighbour moved", "unlocated_spread_order.qlf",
         {setXY("U", 32, 5), setXY("U", M, M), setXY("S5", 60, 5)}, "U", 0, 45, D},
        // Without the spread positions are X, and U's file gave it no position of its own.
        {"given 25, the spread gone", "unlocated_spread_given.qlf", {setEveryY(0)}, "U", 0, 25, G},
        {"given 25, the spread gone and back", "unlocated_spread_given.qlf", {setEveryY(0), setEveryY(5)}, "U", 0, 25, G},
        // Every line's views see every line's places.
        {"ticked onto line 3", "places_three_lines.qlf", {tick("U", 2, true)}, "U", 2, -10, D},
        // Equal places keep the order the line holds them in, whichever path orders the line.
        {"a tie on a line drawn falling", "places_tie_falling.qlf", {}, "P64", 0, 25, G},
        {"a tie on a line drawn falling, saved twice", "places_tie_falling.qlf", {saveAndReopenStep}, "P64", 0, 25, G},
        {"a tie on a line drawn falling, a station added elsewhere", "places_tie_falling.qlf",
         {[&] { add(placesFile("places_added_far.qlf")); }}, "P64", 0, 25, G},
        {"a tie on the second line", "places_tie_two_lines.qlf", {}, "A94", 1, 248, G},
        {"a tie on the second line, dialog", "places_tie_two_lines.qlf", {unchangedDialog}, "A94", 1, 248, G},
        {"derived between two at one chainage", "places_tie_spread.qlf", {}, "D", 0, 30, D},
        {"derived between two at one chainage, dialogs", "places_tie_spread.qlf", {unchangedDialog, unchangedDialog},
         "D", 0, 30, D},
        {"derived between two equal positions", "places_tie_rounding.qlf", {}, "S3", 0, 15, D},
        {"derived between two equal positions, dialog", "places_tie_rounding.qlf", {unchangedDialog}, "S4", 0, 15, D},
        {"derived between two at one chainage, inverted", "places_tie_invert.qlf", {invert}, "P3", 0, 225.5, D},
        {"derived between two at one chainage, inverted twice", "places_tie_invert.qlf", {invert, invert}, "P3", 0,
         374.5, D},
        // Without a plan spread the lines block's value of a station without a location is its
        // position along X.
        {"only the lines block places them", "places_unlocated_given.qlf", {}, "U1", 0, 5, G},
        {"only the lines block places them, inverted", "places_unlocated_given.qlf", {invert}, "U1", 0, 5, G},
        {"only the lines block places them, inverted", "places_unlocated_given.qlf", {invert}, "U2", 0, 20, G},
        {"given between two located", "places_unlocated_between.qlf", {}, "P", 0, 15, G},
        {"given between two located, dialog", "places_unlocated_between.qlf", {unchangedDialog}, "P", 0, 15, G},
        {"a spread typed, then cleared", "places_unlocated_given.qlf",
         {setXY("U1", 0, 5), setXY("U3", 30, 5), setXY("U3", M, M)}, "U2", 0, 20, G},
        // A line drawn falling without a plan spread: positions along X.
        {"falling without a spread", "places_falling_nospread.qlf", {}, "A1", 0, 10, D},
        {"falling without a spread", "places_falling_nospread.qlf", {}, "A5", 0, 52.5, D},
        {"falling without a spread, dialog", "places_falling_nospread.qlf", {unchangedDialog}, "A1", 0, 10, D},
        {"falling without a spread, inverted", "places_falling_nospread.qlf", {invert}, "A5", 0, 52.5, D},
        // A located station stands at its projection whatever the lines block says.
        {"located, the lines block says *", "places_located_star.qlf", {}, "P5", 0, 15, L},
        {"located, the lines block says *, dialog", "places_located_star.qlf", {unchangedDialog}, "P5", 0, 15, L},
        // A station whose files give no X and Y beside a survey in real coordinates.
        {"no X and Y beside a survey, ticked onto a line", "places_survey_utm.qlf",
         {addFarStation, tick("D17", 0, true)}, "D17", 0, 410, G},
        // Derived stations take no part in the order: beside neighbours a few ulps apart (a
        // located station's projection a few ulps below a given 11) they stand between them, at
        // open and through Invert; a located station a few ulps below a given 6 likewise.
        {"between neighbours a few ulps apart", "places_near_tie.qlf", {}, "D4", 0, 10.999999999999989, D,
         {"Z34", "D4", "D3", "D2", "D1", "S41", "E9"}},
        {"between neighbours a few ulps apart", "places_near_tie.qlf", {}, "D1", 0, 10.999999999999996, D},
        {"between neighbours a few ulps apart, inverted", "places_near_tie.qlf", {invert}, "D1", 0, 90.118742080783434, D,
         {"E9", "S41", "D1", "D2", "D3", "D4", "Z34"}},
        {"between neighbours a few ulps apart, inverted twice", "places_near_tie.qlf", {invert, invert}, "D1", 0,
         10.999999999999996, D, {"Z34", "D4", "D3", "D2", "D1", "S41", "E9"}},
        {"a located station a few ulps from a given one", "places_near_tie_invert.qlf", {}, "S67", 0, 5.9999999999999813, D,
         {"P52", "P54", "S67", "A83", "P18", "Q9"}},
        {"a located station a few ulps from a given one, inverted", "places_near_tie_invert.qlf", {invert}, "S67", 0,
         55.846584384264929, D, {"Q9", "P18", "A83", "S67", "P54", "P52"}},
        {"a located station a few ulps from a given one, inverted twice", "places_near_tie_invert.qlf",
         {invert, invert}, "S67", 0, 5.9999999999999813, D, {"P52", "P54", "S67", "A83", "P18", "Q9"}},
        {"a located station a few ulps from a given one, inverted twice", "places_near_tie_invert.qlf",
         {invert, invert}, "P52", 0, -8, G},
        // A station put on a line goes after the last place not greater than its own: a derived
        // station at the start of the line stays before the station it stood before.
        {"a derived end station", "places_put_on_line.qlf", {}, "D1", 0, 49, D},
        {"a derived end station, a station clicked onto the line", "places_put_on_line.qlf", {click("B3")}, "D1", 0,
         35, D, {"B3", "D1", "A2"}},
        {"a derived end station, a station clicked on and off", "places_put_on_line.qlf", {click("B3"), click("B3")},
         "D1", 0, 49, D, {"D1", "A2"}},
        {"a derived end station, a given one ticked", "places_put_on_line_given.qlf", {tick("P57", 0, true)}, "P51", 0,
         61.5, D, {"P57", "P51", "A78"}},
        {"a derived end station, a given one ticked", "places_put_on_line_given.qlf", {tick("P57", 0, true)}, "P57", 0,
         52, G},
        {"a derived end station, a given one ticked, unticked, ticked", "places_put_on_line_given.qlf",
         {tick("P57", 0, true), tick("P57", 0, false), tick("P57", 0, true)}, "P51", 0, 61.5, D,
         {"P57", "P51", "A78"}},
        {"a derived end station, a given one ticked and unticked", "places_put_on_line_given.qlf",
         {tick("P57", 0, true), tick("P57", 0, false)}, "P51", 0, 70, D, {"P51", "A78"}},
        // Invert twice gives back the order of a tie (the line is 3.0000000000000004 long).
        {"a tie inverted twice", "places_tie_invert_twice.qlf", {invert, invert}, "Z2", 0, 3, G, {"Z90", "Z2", "Z33"}},
        {"a tie inverted twice", "places_tie_invert_twice.qlf", {invert, invert}, "Z33", 0, 3, L},
        // Inverted, the station on the line's first vertex stands at its far end: at its length.
        {"a tie inverted", "places_tie_invert_twice.qlf", {invert}, "Z90", 0, 3.0000000000000004, L,
         {"Z33", "Z2", "Z90"}},
        // One station off Y = 0 is a real coordinate: those with only a position have no
        // location beside it, and the project (no two stations apart) keeps their positions.
        {"one station off Y = 0", "places_off_axis.qlf", {}, "S61", -1, 75, G},
        {"one station off Y = 0", "places_off_axis.qlf", {}, "Z98", -1, 62, G},
        {"one station off Y = 0", "places_off_axis.qlf", {}, "S87", -1, 56, G},
        // A line that is not drawn: its located stations stand at their X from open.
        {"a line of one vertex", "places_undrawn.qlf", {lineValues({10, 20, 30})}, "A1", 0, 10, L},
        {"a line of one vertex", "places_undrawn.qlf", {}, "A3", 0, 30, L, {"A1", "A2", "A3"}},
        {"a line without vertices", "places_undrawn_empty.qlf", {lineValues({10, 20, 30})}, "A2", 0, 20, L},
        // A derived station stands between its two neighbours in the order held, in proportion to
        // its slot, also beside a tie and where the order falls: the stations of a file without
        // lines listed 63, 63, *, 50 (a tie, then falling), and that order kept by a save.
        {"no lines, derived after a tie, the file falling", "places_saved_tie.qlf", {}, "A14", -1, 56.5, D,
         {"S11", "A14", "A51", "S30"}},
        {"no lines, derived after a tie, saved twice", "places_saved_tie.qlf", {saveAndReopenStep}, "A14", -1, 56.5, D,
         {"S11", "A14", "A51", "S30"}},
        {"no lines, derived after a tie, the file falling", "places_saved_tie.qlf", {}, "S30", -1, 63, G},
        {"no lines, derived after a tie, UTM size", "places_saved_tie_utm.qlf", {}, "A14", -1, 6000056.5, D,
         {"S11", "A14", "A51", "S30"}},
        {"no lines, derived after a tie, UTM size, saved twice", "places_saved_tie_utm.qlf", {saveAndReopenStep},
         "A14", -1, 6000056.5, D},
        // A line listed falling (drawn from its far end) with a tie, then derived ones.
        {"listed falling, derived after a tie", "places_falling_tie_derived.qlf", {}, "A4", 0, 72.5, D,
         {"Z13", "A4", "P66", "S95"}},
        {"listed falling, derived after a tie, dialogs", "places_falling_tie_derived.qlf",
         {unchangedDialog, saveAndReopenStep, unchangedDialog}, "A4", 0, 72.5, D, {"Z13", "A4", "P66", "S95"}},
        {"listed falling, derived after a tie", "places_falling_tie_derived.qlf", {}, "Z13", 0, 63, G},
        {"listed falling, derived after a tie, UTM size", "places_falling_tie_derived_utm.qlf", {}, "P26", 0,
         6000031.5, D, {"Z13", "P26", "P66", "S95"}},
        {"listed falling, derived after a tie, UTM size, dialog", "places_falling_tie_derived_utm.qlf",
         {unchangedDialog}, "P26", 0, 6000031.5, D, {"Z13", "P26", "P66", "S95"}},
        // A station taken off a line and put back in the next dialog: it is compared with the
        // places of their own only, and goes after the derived stations that follow the station
        // before it, so every place comes back.
        {"given 6 after a tie, off and on again", "places_off_and_on.qlf", {}, "S67", 0, 6, D,
         {"P52", "P54", "S67", "A83", "P18"}},
        {"given 6 after a tie, off", "places_off_and_on.qlf", {tick("P18", 0, false)}, "A83", 0, 34, D,
         {"P52", "P54", "S67", "A83"}},
        {"given 6 after a tie, off and on again", "places_off_and_on.qlf",
         {tick("P18", 0, false), tick("P18", 0, true)}, "S67", 0, 6, D, {"P52", "P54", "S67", "A83", "P18"}},
        {"given 6 after a tie, off and on again", "places_off_and_on.qlf",
         {tick("P18", 0, false), tick("P18", 0, true)}, "A83", 0, 6, D},
        {"given 6 after a tie, off and on again", "places_off_and_on.qlf",
         {tick("P18", 0, false), tick("P18", 0, true)}, "P18", 0, 6, G},
        {"given 6 after a tie, off, saved, on again", "places_off_and_on.qlf",
         {tick("P18", 0, false), saveAndReopenStep, tick("P18", 0, true)}, "A83", 0, 6, D,
         {"P52", "P54", "S67", "A83", "P18"}},
        // Data added to a project without lines move none of the stations it held: a derived end
        // station keeps its place from then on (given there, so that a save keeps it), the added
        // ones are placed among them.
        {"no lines, a derived end station, data added", "places_no_lines_end.qlf",
         {[&] { add(placesFile("places_no_lines_added.qlf")); }}, "D", -1, 20, G, {"A", "B", "D", "X", "Y"}},
        {"no lines, a derived end station, data added", "places_no_lines_end.qlf",
         {[&] { add(placesFile("places_no_lines_added.qlf")); }}, "Y", -1, 26.666666666666668, D},
        {"a located one a few ulps before a given one, off and on again", "places_near_tie_invert.qlf",
         {tick("P54", 0, false), tick("P54", 0, true)}, "S67", 0, 5.9999999999999813, D,
         {"P52", "P54", "S67", "A83", "P18", "Q9"}},
        // Invert is a mirror: located stations whose projections are 1 ulp apart keep their
        // order, reversed, and the derived station between them and its other neighbour stays
        // there (S7 at 19.500000000000007 and, on the line 91.241437954473298 long inverted,
        // at 71.741437954473298).
        {"located 1 ulp apart", "places_invert_near_tie.qlf", {}, "S7", 0, 19.500000000000007, D,
         {"S79", "S7", "A24", "Z61"}},
        {"located 1 ulp apart, inverted", "places_invert_near_tie.qlf", {invert}, "S7", 0, 71.741437954473298, D,
         {"Z61", "A24", "S7", "S79"}},
        {"located 1 ulp apart, inverted twice", "places_invert_near_tie.qlf", {invert, invert}, "S7", 0,
         19.500000000000007, D, {"S79", "S7", "A24", "Z61"}},
        {"located 1 ulp apart, inverted, saved, inverted", "places_invert_near_tie.qlf",
         {invert, saveAndReopenStep, invert}, "S7", 0, 19.500000000000007, D, {"S79", "S7", "A24", "Z61"}},
        // A station 1 m from two segments of a bent line has one foot whichever way the line was
        // drawn: the one lesser in X, (55, 51) on the second segment, 21 from the first vertex.
        {"equally near two segments", "places_corner.qlf", {}, "P4", 0, 21, L, {"P40", "P10", "S69", "P4"}},
        {"equally near two segments", "places_corner.qlf", {}, "P10", 0, 12.25, D},
        {"equally near two segments, inverted", "places_corner.qlf", {invert}, "P4", 0, 89, L,
         {"P4", "S69", "P10", "P40"}},
        {"equally near two segments, inverted", "places_corner.qlf", {invert}, "P10", 0, 97.75, D},
        {"equally near two segments, inverted twice", "places_corner.qlf", {invert, invert}, "P10", 0, 12.25, D,
         {"P40", "P10", "S69", "P4"}},
        // A line of one vertex has no other end: Invert changes nothing, also in a project
        // saved and opened again between two Inverts.
        {"one vertex, inverted", "places_one_vertex_invert.qlf", {invert, lineValues({5, 120, 140})}, "G3", 0, 5, G,
         {"G3", "A1", "B2"}},
        {"one vertex, inverted, saved, inverted", "places_one_vertex_invert.qlf",
         {invert, saveAndReopenStep, invert, lineValues({5, 120, 140})}, "G3", 0, 5, G, {"G3", "A1", "B2"}},
        // A dialog closed without OK keeps the record of the chainages the last Invert mirrored
        // that goes with the lines it leaves: inverted back later, a given 0.7 is 0.7 again.
        {"inverted, inverted in a cancelled dialog, inverted", "places_invert_cancelled.qlf",
         {invert, cancelledInvert, invert}, "U", 0, 0.7, G, {"S1", "U", "S5"}},
        {"inverted, inverted in a cancelled dialog", "places_invert_cancelled.qlf", {invert, cancelledInvert}, "U", 0,
         29.3, G, {"S5", "U", "S1"}},
        // On a line drawn from its far end, located S3 (9.999999999999998, 7) and T (10, 8) both
        // stand at 45 once the length less their feet is rounded, as does G, given 45: T, ticked,
        // goes before S3, whose foot lies beyond its own, and Invert reverses the order (G held
        // between the located stations beside it).
        {"a rounding tie, a located station ticked", "places_rounding_tie_tick.qlf", {tick("T", 0, true)}, "T", 0, 45,
         L, {"E", "T", "S3", "D", "G", "A"}},
        {"a rounding tie, a located station ticked, inverted", "places_rounding_tie_tick.qlf",
         {tick("T", 0, true), invert}, "G", 0, 14.999999999999998, G, {"A", "G", "D", "S3", "T", "E"}},
        {"a rounding tie, a located station ticked, inverted twice", "places_rounding_tie_tick.qlf",
         {tick("T", 0, true), invert, invert}, "G", 0, 45, G, {"E", "T", "S3", "D", "G", "A"}},
        {"a rounding tie, a located station ticked and unticked", "places_rounding_tie_tick.qlf",
         {tick("T", 0, true), tick("T", 0, false)}, "D", 0, 45, D, {"E", "S3", "D", "G", "A"}},
        // G's only place is the chainage 40 of the lines block (its station block says "*"), D is
        // derived between it and B (65). Taken off and put back, G stands at 40 again and D at
        // 65: in one window (the table closed between), in a later window, after a window of
        // the other line, and after a window closed without OK in which G was put back or
        // another station taken off.
        {"lines block only, off and on in one window", "places_put_back_block.qlf", {offAndOnInOneWindow("G")}, "G", 0,
         40, G, {"A", "G", "D", "B"}},
        {"lines block only, off and on in one window", "places_put_back_block.qlf", {offAndOnInOneWindow("G")}, "D", 0,
         65, D},
        {"lines block only, off, on in a later window", "places_put_back_block.qlf",
         {tick("G", 0, false), tick("G", 0, true)}, "G", 0, 40, G, {"A", "G", "D", "B"}},
        {"lines block only, off, on in a later window", "places_put_back_block.qlf",
         {tick("G", 0, false), tick("G", 0, true)}, "D", 0, 65, D},
        {"lines block only, off, the other line, on", "places_put_back_block.qlf",
         {tick("G", 0, false), visitLine(1), tick("G", 0, true)}, "G", 0, 40, G, {"A", "G", "D", "B"}},
        {"lines block only, off, the other line, on", "places_put_back_block.qlf",
         {tick("G", 0, false), visitLine(1), tick("G", 0, true)}, "D", 0, 65, D},
        {"lines block only, off, put back in a window closed without OK, on", "places_put_back_block.qlf",
         {tick("G", 0, false), cancelledClick("G"), tick("G", 0, true)}, "G", 0, 40, G, {"A", "G", "D", "B"}},
        {"lines block only, off, another taken off in a window closed without OK, on", "places_put_back_block.qlf",
         {tick("G", 0, false), cancelledClick("A"), tick("G", 0, true)}, "D", 0, 65, D, {"A", "G", "D", "B"}},
        // A derived station taken off and put back after a window closed without OK in which it
        // was put back: between G and B again, not before A, where the plan's order puts a
        // station new to the line.
        {"derived, off, put back in a window closed without OK, on", "places_put_back_block.qlf",
         {tick("D", 0, false), cancelledClick("D"), tick("D", 0, true)}, "D", 0, 65, D, {"A", "G", "D", "B"}},
        // Inverted while G is off the line (the line is 100 long), G put back stands at 60; inverted
        // back, at 40.
        {"lines block only, off, inverted, on", "places_put_back_block.qlf",
         {tick("G", 0, false), invert, tick("G", 0, true)}, "G", 0, 60, G, {"B", "D", "G", "A"}},
        {"lines block only, off, inverted, on, inverted", "places_put_back_block.qlf",
         {tick("G", 0, false), invert, tick("G", 0, true), invert}, "G", 0, 40, G, {"A", "G", "D", "B"}},
        {"lines block only, off, inverted twice, on", "places_put_back_block.qlf",
         {tick("G", 0, false), invert, invert, tick("G", 0, true)}, "D", 0, 65, D, {"A", "G", "D", "B"}},
        // L1 20, D derived, L2 30: L2 taken off, L1 moved past L2's slot to 35, L2 put back: the
        // order along the line puts L2 before L1, and D stays between them.
        {"a neighbour moved past the slot", "places_put_back_moved.qlf",
         {tick("L2", 0, false), setXY("L1", 35, 0), tick("L2", 0, true)}, "D", 0, 32.5, D, {"L2", "D", "L1"}},
        {"a neighbour moved past the slot, one window", "places_put_back_moved.qlf",
         {[&] {
             linesDialog([&](SurveyPlan& plan) {
                 planStationNamed(plan, "L2").onLine = false;
                 AssignStationsToLine(plan, project.profile, false);
                 planStationNamed(plan, "L1").x = 35;
                 RefreshActiveLine(plan, project.profile);
                 planStationNamed(plan, "L2").onLine = true;
                 AssignStationsToLine(plan, project.profile, false);
             });
         }},
         "D", 0, 32.5, D, {"L2", "D", "L1"}},
        {"a neighbour moved, keeping the order", "places_put_back_moved.qlf",
         {tick("L2", 0, false), setXY("L1", 24, 0), tick("L2", 0, true)}, "D", 0, 27, D, {"L1", "D", "L2"}},
        // A10, L1 20, D, L2 30 (given by its station block), B 34, L3 40: L1 moved past L2 and B
        // while L2 is off changes the line's order; put back, L2 goes where a station new to the
        // line goes, and D stands between B and L1, as it does when L1 is moved with L2 on.
        {"a neighbour moved past the slot and another", "places_put_back_moved_past.qlf",
         {tick("L2", 0, false), setXY("L1", 35, 7), tick("L2", 0, true)}, "D", 0, 34.5, D,
         {"A", "L2", "B", "D", "L1", "L3"}},
        {"a neighbour moved past the slot and another", "places_put_back_moved_past.qlf",
         {tick("L2", 0, false), setXY("L1", 35, 7), tick("L2", 0, true)}, "L2", 0, 30, G},
        {"a neighbour moved past two, the station on the line", "places_put_back_moved_past.qlf",
         {setXY("L1", 35, 7)}, "D", 0, 34.5, D, {"A", "L2", "B", "D", "L1", "L3"}},
        // S1 16 and S2 1 ulp beyond it, D derived after them, on a line 100 long: inverted, S1 and
        // S2 both stand at 84 (the length less 16 rounded) and D before them at their place, its
        // mirror, not a metre away; inverted back, or inverted, saved and inverted, 1 ulp beyond S2.
        {"beyond a near tie", "places_end_near_tie.qlf", {}, "D", 0, 16.000000000000007, D, {"S1", "S2", "D"}},
        {"beyond a near tie, inverted", "places_end_near_tie.qlf", {invert}, "D", 0, 84, D, {"D", "S2", "S1"}},
        {"beyond a near tie, inverted twice", "places_end_near_tie.qlf", {invert, invert}, "D", 0, 16.000000000000007,
         D, {"S1", "S2", "D"}},
        {"beyond a near tie, inverted, saved, inverted", "places_end_near_tie.qlf", {invert, saveAndReopenStep, invert},
         "D", 0, 16.000000000000007, D, {"S1", "S2", "D"}},
        // L1 located at 20, D1 and D2 derived beyond it (21, 22) on a line 100 long: L1 taken off,
        // the line inverted, L1 put back stands where Invert alone puts it (D2 78, D1 79, L1 80);
        // inverted again, every place is as opened.
        {"off, inverted, on", "places_invert_while_off.qlf", {tick("L1", 0, false), invert, tick("L1", 0, true)}, "D2",
         0, 78, D, {"D2", "D1", "L1"}},
        {"off, inverted, on", "places_invert_while_off.qlf", {tick("L1", 0, false), invert, tick("L1", 0, true)}, "L1",
         0, 80, L},
        {"off, inverted, on, inverted", "places_invert_while_off.qlf",
         {tick("L1", 0, false), invert, tick("L1", 0, true), invert}, "D2", 0, 22, D, {"L1", "D1", "D2"}},
        {"off, inverted, on, inverted", "places_invert_while_off.qlf",
         {tick("L1", 0, false), invert, tick("L1", 0, true), invert}, "D1", 0, 21, D},
        // U given 7.3 by the lines block: inverted (92.7), taken off, inverted back while off and
        // put back, it stands at 7.3 exactly (the length less 92.7 is 7.2999999999999972).
        {"inverted, off, inverted, on", "places_invert_off_given.qlf",
         {invert, tick("U", 0, false), invert, tick("U", 0, true)}, "U", 0, 7.3, G, {"A", "U", "D", "B"}},
        {"off, inverted, on, inverted", "places_invert_off_given.qlf",
         {tick("U", 0, false), invert, tick("U", 0, true), invert}, "U", 0, 7.3, G, {"A", "U", "D", "B"}},
        // T1 and T2 located at one chainage, D derived beyond them: T1 taken off, the line
        // inverted, T1 put back: the tie in the reversed order, as Invert alone leaves it.
        {"a tie, one off, inverted, on", "places_tie_off_invert.qlf", {tick("T1", 0, false), invert, tick("T1", 0, true)},
         "D", 0, 70, D, {"D", "T2", "T1"}},
        {"a tie, one off, inverted, on, inverted", "places_tie_off_invert.qlf",
         {tick("T1", 0, false), invert, tick("T1", 0, true), invert}, "D", 0, 30, D, {"T1", "T2", "D"}},
        // D1 derived at -20 before A 0, B 20, C 40: A and B taken off (two clicks) and put back
        // together (a selection rectangle), in one window or a later one: D1 at -20 again.
        {"two clicked off, both selected", "places_off_two_select.qlf",
         {inWindow([](SurveyPlan& plan) {
             clickOn(plan, "A"), clickOn(plan, "B");
             selectAll(plan, {"A", "B"});
         })},
         "D1", 0, -20, D, {"D1", "A", "B", "C"}},
        {"two clicked off, both selected in a later window", "places_off_two_select.qlf",
         {inWindow([](SurveyPlan& plan) { clickOn(plan, "A"), clickOn(plan, "B"); }),
          inWindow([](SurveyPlan& plan) { selectAll(plan, {"A", "B"}); })},
         "D1", 0, -20, D, {"D1", "A", "B", "C"}},
        {"two clicked off, put back first-off-first-on", "places_off_two_select.qlf",
         {inWindow([](SurveyPlan& plan) { clickOn(plan, "A"), clickOn(plan, "B"), clickOn(plan, "A"), clickOn(plan, "B"); })},
         "D1", 0, -20, D, {"D1", "A", "B", "C"}},
        // A 0, S 20, L2 30, D1 derived at 35, B 40: S and L2 taken off in two windows and put back
        // first-off-first-on (also after a window closed without OK), or together: D1 at 35.
        {"off in two windows, put back first-off-first-on", "places_off_two_windows.qlf",
         {tick("S", 0, false), tick("L2", 0, false), tick("S", 0, true), tick("L2", 0, true)}, "D1", 0, 35, D,
         {"A", "S", "L2", "D1", "B"}},
        {"off in two windows, a window closed without OK, put back first-off-first-on", "places_off_two_windows.qlf",
         {tick("S", 0, false), tick("L2", 0, false), cancelledClick("S"), tick("S", 0, true), tick("L2", 0, true)},
         "D1", 0, 35, D, {"A", "S", "L2", "D1", "B"}},
        {"off in two windows, put back together", "places_off_two_windows.qlf",
         {tick("S", 0, false), tick("L2", 0, false), inWindow([](SurveyPlan& plan) { selectAll(plan, {"S", "L2"}); })},
         "D1", 0, 35, D, {"A", "S", "L2", "D1", "B"}},
        // Six soundings of a ".dtg" without coordinates added beside a survey, their ".dpr" row
        // "225 250 275 * 325 350": ticked onto the line in the table, T300 (no position) stands
        // between T275 and T325, at 300, also after Invert (at 340 on the line 640 long) and back.
        {"no position, ticked in the table's order", "places_table_order.qlf", {addTableOrder, tickTableOrder}, "T300", 0,
         300, D, {"A", "B", "C", "T225", "T250", "T275", "T300", "T325", "T350", "E", "F"}},
        {"no position, ticked in the table's order, inverted", "places_table_order.qlf",
         {addTableOrder, tickTableOrder, invert}, "T300", 0, 340, D,
         {"F", "E", "T350", "T325", "T300", "T275", "T250", "T225", "C", "B", "A"}},
        {"no position, ticked in the table's order, inverted twice", "places_table_order.qlf",
         {addTableOrder, tickTableOrder, invert, invert}, "T300", 0, 300, D,
         {"A", "B", "C", "T225", "T250", "T275", "T300", "T325", "T350", "E", "F"}},
    };
    auto expectOrder = [](const Case& c) {
        if (c.order.empty()) return;
        StoreLineStations();
        SelectLine(c.line, false);
        std::vector<std::string> names;
        for (const StationData& s : project.profile.lineStations) names.push_back(s.name);
        EXPECT_EQ(names, c.order) << "the order along the line";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + c.file + ")");
        open(placesFile(c.file));
        for (const Step& step : c.steps) step();
        {
            SCOPED_TRACE("after the steps");
            expectPlace(c.station, c.line, c.wanted);
            expectOrder(c);
        }
        saveAndReopen();
        {
            SCOPED_TRACE("saved and opened again");
            expectPlace(c.station, c.line, c.wanted);
            expectOrder(c);
        }
        // The saved project held a derived place as no value and the others as numbers: read
        // back, that is the place's source.
        const ProfileData& p = project.profile;
        const int index = stationIndexNamed(p, c.station);
        ASSERT_GE(index, 0);
        if (c.line < 0) {
            EXPECT_EQ(p.stations[static_cast<size_t>(index)].ownPositionDerived, c.source == PositionSource::Derived);
            continue;
        }
        const linedata& line = p.lines[static_cast<size_t>(c.line)];
        for (size_t j = 0; j < line.stations.size(); ++j)
            if (line.stations[j] == index) EXPECT_EQ(line.sources.at(j), c.source) << "source as saved";
    }
}

// A line removed in the lines window takes the memory of the stations taken off it along: G, taken
// off line 1 (where the lines block gave it 40) before line 1 was removed, ticked onto the line
// that was line 2 is no station put back there (it has no place of its own on that line).
TEST_F(LinePlaces, ARemovedLineForgetsTheStationsTakenOffIt) {
    open(placesFile("places_put_back_block.qlf"));
    linesDialog([](SurveyPlan& plan) {
        SetActiveLine(plan, project.profile, 0);
        planStationNamed(plan, "G").onLine = false;
    });
    ASSERT_FALSE(surveyPlan.takenOff.empty());
    linesDialog([](SurveyPlan& plan) {
        // "Remove active line" on line 1, as the window does it.
        project.profile.lines.erase(project.profile.lines.begin());
        plan.lines.erase(plan.lines.begin());
        ForgetPlanLine(plan, 0);
        SetActiveLine(plan, project.profile, 0);
        planStationNamed(plan, "G").onLine = true;
    });
    ASSERT_EQ(project.profile.lines.size(), 1u);
    const linedata& line = project.profile.lines[0];
    const int g = stationIndexNamed(project.profile, "G");
    const auto at = std::find(line.stations.begin(), line.stations.end(), g);
    ASSERT_NE(at, line.stations.end());
    EXPECT_EQ(line.sources[static_cast<size_t>(at - line.stations.begin())], PositionSource::Derived);
}

// Saved, opened again and saved again, a project gives the same file, byte for byte: every place,
// derived ones included, and every order come back as they were written (the stream holds a
// derived place as no value, and the stations and lines in their order).
TEST_F(LinePlaces, ASavedProjectSavedAgainIsTheSameFile) {
    for (const char* file : {"places_saved_tie.qlf", "places_saved_tie_utm.qlf", "places_falling_tie_derived.qlf",
                             "places_falling_tie_derived_utm.qlf", "places_off_and_on.qlf", "places_near_tie_invert.qlf",
                             "places_day_falling.qlf", "places_off_axis.qlf", "places_tie_two_lines.qlf"}) {
        SCOPED_TRACE(file);
        open(placesFile(file));
        const std::string first = ProjectStreamBytes(project, true);
        saveAndReopen();
        EXPECT_TRUE(ProjectStreamBytes(project, true) == first) << "saved again";
    }
}

// A generated project: one or two lines, each drawn rising or falling, with or without a plan
// spread and a lines block; each station located, given (a position without a location), placed
// by the lines block only, or neither; one station in five at the place of the one before it; now
// and then a located station a few ulps from the given place of the station before it, with a run
// of one to four derived stations between them, and runs of one to four derived stations at the
// ends of a line; with two lines and a lines block perhaps a station without a location on both;
// with a lines block perhaps a station on no line, located or given, to be put on line 1. One
// project in ten instead holds a single located station off Y = 0 beside stations with only a
// position, and derived ones.
struct GeneratedProject {
    std::string text;
    std::map<std::pair<std::string, int>, double> given;  // (station, line) -> its given position
    int lines = 1;
    bool spread = false;
    bool block = false;
    // Per line of a lines block: its entries as the block lists them (name, a place of its own).
    std::vector<std::vector<std::pair<std::string, bool>>> lists;
    std::string extra;          // a station on no line ("" without one)
    bool extraLocated = false;  // it has a location (else a given position)
    double extraPlace = 0.0;    // its given position
    bool offAxis = false;       // the project of one station off Y = 0
    std::map<std::string, double> ownPositions;  // offAxis: the positions the files give
    // Stations of line 1 with a place of their own that comes back when they are put on it again
    // (located, or given by their station block).
    std::vector<std::string> returnable;
};

// A number written so that it reads back as the same double.
std::string exactText(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

GeneratedProject generateOffAxis(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    GeneratedProject g;
    g.offAxis = true;
    std::vector<std::pair<std::string, std::string>> stations;  // name, position line
    const int n = 2 + pick(5);
    for (int j = 0; j < n; ++j) {
        const std::string name = "Q" + std::to_string(j + 1);
        if (pick(4) == 0) {
            stations.push_back({name, "* 1"});
            continue;
        }
        const double p = 10.0 * pick(10);  // ties now and then
        g.ownPositions[name] = p;
        stations.push_back({name, exactText(p) + " 1"});
    }
    const double x = 10.0 * pick(30) + 5, y = 1 + pick(9);
    g.ownPositions["O1"] = x;
    stations.insert(stations.begin() + pick(static_cast<int>(stations.size()) + 1),
                    {"O1", exactText(x) + " 1 " + exactText(x) + " " + exactText(y)});
    g.text = "0 0\n1 2 4\n";
    for (const auto& [name, position] : stations) g.text += "{\n" + name + "\n" + position + "\nro_a 100 110 120\n}\n";
    return g;
}

// One line whose lines block lists its stations falling (the places of their own fall along the
// list, whichever way the line is drawn), in groups of one to three at one place, a run of one to
// three derived stations after a group now and then (after a tie in one case of two); its
// stations located, given by their station blocks or by the lines block only; with or without a
// plan spread, in coordinates of UTM size now and then.
GeneratedProject generateFallingTies(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    GeneratedProject g;
    g.block = true;
    g.spread = pick(2) == 1;
    const double base = pick(3) == 0 ? 6000000.0 : 0.0;
    const int groups = 3 + pick(4);
    const double y = g.spread ? 5.0 : 0.0;
    const double nearEnd = base - 5.0, farEnd = base + 10.0 * groups + 5.0;
    const bool drawnFalling = pick(2) == 1;
    // Places along the line: chainages with a spread (from the first vertex drawn), else X.
    auto xOfPlace = [&](double place) {
        if (!g.spread) return place;
        return drawnFalling ? farEnd - place : nearEnd + place;
    };
    const double firstPlace = g.spread ? (farEnd - nearEnd) - 5.0 : farEnd - 5.0;
    struct Entry {
        std::string name, position, value;
        bool anchor = true;
    };
    std::vector<Entry> list;
    int derived = 0, located = 0;
    double place = firstPlace;
    for (int gi = 0; gi < groups; ++gi, place -= 10.0) {
        const int size = gi == 0 || pick(2) == 0 ? 1 + pick(3) : 1;
        for (int m = 0; m < size; ++m) {
            const std::string name = "F" + std::to_string(gi + 1) + std::string(1, static_cast<char>('a' + m));
            const double x = xOfPlace(place);
            int kind = pick(3);  // 0 located, 1 given by its station block, 2 by the lines block only
            if (located < 2 && (gi + 2 >= groups || pick(2) == 0)) kind = 0;
            Entry e;
            e.name = name;
            switch (kind) {
                case 0:
                    // Stations at one place stand across the line from each other with a spread.
                    e.position = exactText(x) + " 1 " + exactText(x) + " " + exactText(g.spread ? y + 2.0 * m : y);
                    e.value = "*";
                    g.returnable.push_back(name);
                    ++located;
                    break;
                case 1:
                    e.position = exactText(place) + " 1 * *";
                    e.value = exactText(place);
                    g.given[{name, 0}] = place;
                    g.returnable.push_back(name);
                    break;
                default:
                    e.position = "* 1 * *";
                    e.value = exactText(place);
                    g.given[{name, 0}] = place;
                    break;
            }
            list.push_back(e);
        }
        // Derived stations after the group (not after the last: they would stand beyond it).
        if (gi + 1 < groups && pick(size > 1 ? 2 : 4) == 0)
            for (int r = 1 + pick(3); r > 0; --r)
                list.push_back({"E" + std::to_string(++derived), "* 1", "*", false});
    }
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<size_t> fileIndex(list.size());
    for (size_t i = 0; i < order.size(); ++i) fileIndex[order[i]] = i;
    std::string& t = g.text;
    t += "lines 1\n";
    t += drawnFalling ? exactText(farEnd) + " " + exactText(y) + " " + exactText(nearEnd) + " " + exactText(y)
                      : exactText(nearEnd) + " " + exactText(y) + " " + exactText(farEnd) + " " + exactText(y);
    t += "\n";
    std::vector<std::pair<std::string, bool>> names;
    for (size_t q = 0; q < list.size(); ++q) t += std::to_string(fileIndex[q]) + " ", names.push_back({list[q].name, list[q].anchor});
    t += "\n";
    for (const Entry& e : list) t += e.value + " ";
    t += "\n0 0\n1 2 4\n";
    g.lists.push_back(std::move(names));
    for (size_t i : order) t += "{\n" + list[i].name + "\n" + list[i].position + "\nro_a 100 110 120\n}\n";
    return g;
}

GeneratedProject generateProject(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    if (pick(10) == 0) return generateOffAxis(rng);
    if (pick(6) == 0) return generateFallingTies(rng);
    GeneratedProject g;
    const bool block = pick(2) == 1;
    const bool spread = pick(2) == 1;
    g.spread = spread;
    g.block = block;
    g.lines = block ? 1 + pick(2) : 1;
    struct Station {
        std::string name;
        std::string position;  // the station block's position line
    };
    std::vector<Station> stations;
    struct Line {
        std::string vertices;
        std::vector<size_t> entries;  // station numbers, along the line from its first vertex
        std::vector<std::string> chainages;
        std::vector<double> places;  // each entry's place along the line (chainage or X)
        std::vector<bool> anchors;   // each entry has a place of its own
    };
    std::vector<Line> lines(static_cast<size_t>(g.lines));
    const bool shared = g.lines == 2 && pick(2) == 1;
    int derivedCount = 0;
    auto derivedEntry = [&](Line& line) {
        const std::string name = "D" + std::to_string(++derivedCount);
        line.entries.push_back(stations.size());
        line.chainages.push_back("*");
        line.places.push_back(0.0);
        line.anchors.push_back(false);
        stations.push_back({name, "* 1"});
    };
    auto derivedRun = [&](Line& line) {
        for (int r = 1 + pick(4); r > 0; --r) derivedEntry(line);
    };
    for (int k = 0; k < g.lines; ++k) {
        Line& line = lines[static_cast<size_t>(k)];
        const bool falling = pick(2) == 1;
        const int n = 3 + pick(4);
        const int x0 = 100 * k, y = spread ? 5 + 45 * k : 0;
        const int far = x0 + 10 * (n - 1) + 5;
        line.vertices = falling ? std::to_string(far) + " " + std::to_string(y) + " " + std::to_string(x0 - 5) + " " +
                                      std::to_string(y)
                                : std::to_string(x0 - 5) + " " + std::to_string(y) + " " + std::to_string(far) + " " +
                                      std::to_string(y);
        // Two located stations at least, so that a line is drawn also without a lines block.
        std::vector<int> kinds(static_cast<size_t>(n));
        for (int& kind : kinds) kind = pick(4);  // 0 located, 1 given, 2 neither, 3 the lines block's only
        kinds[static_cast<size_t>(pick(n))] = 0;
        // A located station a few ulps from the given place of the one before it, a run of derived
        // stations between them.
        int nearTie = -1;
        if (n >= 4 && pick(2) == 1) {
            // Without a lines block the first station is located (one end of the line drawn).
            nearTie = block ? 1 + pick(n - 2) : 2 + pick(n - 3);
            kinds[static_cast<size_t>(nearTie - 1)] = 1;
            kinds[static_cast<size_t>(nearTie)] = 0;
        }
        for (int located = 0; std::count(kinds.begin(), kinds.end(), 0) < 2; ++located)
            if (located != nearTie - 1) kinds[static_cast<size_t>(located)] = 0;
        if (!block) kinds.front() = kinds.back() = 0;  // two located stations apart
        if (block && pick(2) == 1) derivedRun(line);
        int x = x0;
        for (int j = 0; j < n; ++j) {
            // One in five stands at the place of the one before it (a located one across the line
            // where the stations spread over the plan, else on the same point); the last does not.
            // Nor do the two beside a near tie (two located stations a few ulps apart are not told
            // apart the same way from both ends of a line).
            const bool besideNearTie = nearTie >= 0 && (j == nearTie - 1 || j == nearTie + 1);
            const bool tie = j == nearTie || (j > 0 && j + 1 < n && !besideNearTie && pick(5) == 0);
            if (!tie && j > 0) x += 10;
            double at = x;
            if (j == nearTie) {
                const int ulps = 1 + pick(4);
                const double toward = pick(2) == 1 ? 1e9 : -1e9;
                for (int u = 0; u < ulps; ++u) at = std::nextafter(at, toward);
                derivedRun(line);
            }
            const int chainage = falling ? far - x : x - (x0 - 5);
            const int place = spread ? chainage : x;  // the position along the line
            const int across = tie && spread ? y + 2 : y;
            const std::string name = "L" + std::to_string(k + 1) + "S" + std::to_string(j + 1);
            std::string position, value;
            bool anchor = true;
            switch (kinds[static_cast<size_t>(j)]) {
                case 0:
                    position = exactText(at) + " 1 " + exactText(at) + " " + std::to_string(across);
                    value = std::to_string(chainage);
                    if (k == 0) g.returnable.push_back(name);
                    break;
                case 1:
                    position = std::to_string(place) + " 1 * *";
                    value = std::to_string(place);
                    g.given[{name, k}] = place;
                    if (k == 0) g.returnable.push_back(name);
                    break;
                case 3:
                    if (block) {
                        position = "* 1 * *";
                        value = std::to_string(place);
                        g.given[{name, k}] = place;
                        break;
                    }
                    [[fallthrough]];
                default:
                    position = "* 1";
                    value = "*";
                    anchor = false;
                    break;
            }
            line.entries.push_back(stations.size());
            line.chainages.push_back(value);
            line.places.push_back(place);
            line.anchors.push_back(anchor);
            stations.push_back({name, position});
        }
        if (block && pick(2) == 1) derivedRun(line);
        if (falling) {
            std::reverse(line.entries.begin(), line.entries.end());
            std::reverse(line.chainages.begin(), line.chainages.end());
            std::reverse(line.places.begin(), line.places.end());
            std::reverse(line.anchors.begin(), line.anchors.end());
        }
    }
    if (shared) {
        // On both lines, at a random place of each, given on one, derived on the other or both.
        const size_t w = stations.size();
        stations.push_back({"W", "* 1"});
        for (int k = 0; k < 2; ++k) {
            Line& line = lines[static_cast<size_t>(k)];
            size_t at = static_cast<size_t>(pick(static_cast<int>(line.entries.size()) + 1));
            std::string value = "*";
            // Between its neighbours' places along the line (two with a place of their own).
            const bool between = at > 0 && at < line.entries.size() && line.anchors[at - 1] && line.anchors[at];
            if (pick(2) == 1 && between) {
                const double place = (line.places[at - 1] + line.places[at]) / 2.0;
                value = exactText(place);
                g.given[{"W", k}] = place;
            }
            line.entries.insert(line.entries.begin() + static_cast<std::ptrdiff_t>(at), w);
            line.chainages.insert(line.chainages.begin() + static_cast<std::ptrdiff_t>(at), value);
            line.places.insert(line.places.begin() + static_cast<std::ptrdiff_t>(at), 0.0);
            line.anchors.insert(line.anchors.begin() + static_cast<std::ptrdiff_t>(at), value != "*");
        }
    }
    // A station on no line, to be put on line 1: located beside it, or with a given position.
    if (block && pick(2) == 1) {
        g.extra = "T";
        g.extraLocated = pick(2) == 1;
        const double x = 5.0 * pick(12) - 5.0;
        if (g.extraLocated) {
            stations.push_back({"T", exactText(x) + " 1 " + exactText(x) + " " + std::to_string(spread ? 8 : 0)});
        } else {
            g.extraPlace = x;
            stations.push_back({"T", exactText(x) + " 1 * *"});
        }
    }
    // The station blocks in a shuffled order (the plan's order); the lines block names them so.
    std::vector<size_t> order(stations.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<size_t> fileIndex(stations.size());
    for (size_t i = 0; i < order.size(); ++i) fileIndex[order[i]] = i;
    std::string& t = g.text;
    if (block) {
        t += "lines " + std::to_string(g.lines) + "\n";
        for (const Line& line : lines) {
            t += line.vertices + "\n";
            for (size_t e : line.entries) t += std::to_string(fileIndex[e]) + " ";
            t += "\n";
            for (const std::string& c : line.chainages) t += c + " ";
            t += "\n";
            std::vector<std::pair<std::string, bool>> list;
            for (size_t q = 0; q < line.entries.size(); ++q) list.push_back({stations[line.entries[q]].name, line.anchors[q]});
            g.lists.push_back(std::move(list));
        }
    }
    t += "0 0\n1 2 4\n";
    for (size_t i : order) t += "{\n" + stations[i].name + "\n" + stations[i].position + "\nro_a 100 110 120\n}\n";
    // Without a lines block a given station block position is given on the line drawn, which
    // the file does not name: its given place is the position it gives.
    return g;
}

// Every station's position on every line that lists it and the order of every line, as the line
// selector shows them; the line shown first is shown again at the end.
struct LinesAsShown {
    std::map<std::pair<std::string, int>, double> positions;
    std::vector<std::vector<std::string>> orders;
    bool operator==(const LinesAsShown&) const = default;
};

LinesAsShown linesAsShown() {
    LinesAsShown out;
    ProfileData& p = project.profile;
    const int shown = p.currentLine;
    StoreLineStations();
    out.orders.resize(p.lines.size());
    // Looking changes nothing: the working copies of the lines looked at are not stored back. The
    // line shown is read as it stands.
    bool moved = false;
    for (size_t k = 0; k < p.lines.size(); ++k) {
        if (p.lines[k].stations.empty()) continue;
        if (static_cast<int>(k) != p.currentLine) SelectLine(static_cast<int>(k), false), moved = true;
        for (const StationData& s : p.lineStations) {
            out.positions[{s.name, static_cast<int>(k)}] = s.linePos;
            out.orders[k].push_back(s.name);
        }
    }
    if (moved) SelectLine(shown, false);
    return out;
}

// Every derived station of a lines block stands between the places of its neighbours with a place
// of their own in the block's list, or, in a run at an end of the list, beyond all of them.
void expectDerivedBetweenNeighbours(const GeneratedProject& g, const LinesAsShown& shown) {
    for (size_t k = 0; k < g.lists.size(); ++k) {
        const auto& list = g.lists[k];
        auto placeOf = [&](const std::string& name) { return shown.positions.at({name, static_cast<int>(k)}); };
        for (size_t q = 0; q < list.size(); ++q) {
            if (list[q].second) continue;
            const double v = placeOf(list[q].first);
            int before = -1, after = -1;
            for (size_t r = q; r-- > 0;)
                if (list[r].second) {
                    before = static_cast<int>(r);
                    break;
                }
            for (size_t r = q + 1; r < list.size(); ++r)
                if (list[r].second) {
                    after = static_cast<int>(r);
                    break;
                }
            if (before < 0 && after < 0) continue;
            if (before >= 0 && after >= 0) {
                const double a = placeOf(list[static_cast<size_t>(before)].first);
                const double b = placeOf(list[static_cast<size_t>(after)].first);
                EXPECT_GE(v, std::min(a, b)) << list[q].first << " on line " << k + 1;
                EXPECT_LE(v, std::max(a, b)) << list[q].first << " on line " << k + 1;
                continue;
            }
            bool below = true, above = true;
            for (const auto& [name, anchor] : list)
                if (anchor) below = below && v <= placeOf(name), above = above && v >= placeOf(name);
            EXPECT_TRUE(below || above) << list[q].first << " at " << v << " at an end of line " << k + 1;
        }
    }
}

// Every derived station of a lines block between two neighbours with a place of their own in the
// block's list stands in proportion to its slot between them (to a few ulps: the weighted mean of
// their places), where the places of their own rise or fall along the list, ties or not (a near
// tie listed the wrong way round turns, and the neighbours of a derived station with it).
void expectDerivedInProportion(const GeneratedProject& g, const LinesAsShown& shown) {
    for (size_t k = 0; k < g.lists.size(); ++k) {
        const auto& list = g.lists[k];
        auto placeOf = [&](const std::string& name) { return shown.positions.at({name, static_cast<int>(k)}); };
        arofdoubleM own;
        for (const auto& [name, anchor] : list)
            if (anchor) own.push_back(placeOf(name));
        if (!std::is_sorted(own.begin(), own.end()) && !std::is_sorted(own.rbegin(), own.rend())) continue;
        for (size_t a = 0; a < list.size(); ++a) {
            if (!list[a].second) continue;
            size_t b = a + 1;
            while (b < list.size() && !list[b].second) ++b;
            if (b >= list.size()) break;
            const double pa = placeOf(list[a].first), pb = placeOf(list[b].first);
            const double ulp = std::numeric_limits<double>::epsilon() * std::max({std::fabs(pa), std::fabs(pb), 1.0});
            for (size_t q = a + 1; q < b; ++q) {
                const double t = static_cast<double>(q - a) / static_cast<double>(b - a);
                EXPECT_NEAR(placeOf(list[q].first), pa + (pb - pa) * t, 8 * ulp)
                    << list[q].first << " between " << list[a].first << " and " << list[b].first << " on line " << k + 1;
            }
        }
    }
}

// Generated projects in four runs (which the test shards spread): every fifth takes the paths that
// write files (save and open again, data added), all the others the paths within one project.
class GeneratedLinePlaces : public LinePlaces, public ::testing::WithParamInterface<unsigned> {};

TEST_P(GeneratedLinePlaces, NoPathMovesAPositionOfAGeneratedProject) {
    // A station added elsewhere: on no line, at the stations' Y.
    const std::string elsewhere = test::scratchDir("lineplaces_elsewhere").string() + ".qlf";
    const std::string elsewhereSpread = test::scratchDir("lineplaces_elsewhere_spread").string() + ".qlf";
    ASSERT_TRUE(WriteFileAtomic(elsewhere, "0 0\n1 2 4\n{\nFAR\n1000 1 1000 0\nro_a 100 110 120\n}\n"));
    ASSERT_TRUE(WriteFileAtomic(elsewhereSpread, "0 0\n1 2 4\n{\nFAR\n1000 1 1000 5\nro_a 100 110 120\n}\n"));
    const std::string file = test::scratchDir("lineplaces_generated").string() + ".qlf";
    // QUOR_SEED starts a run at a given seed (to look at one failing project again).
    const unsigned from = std::getenv("QUOR_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("QUOR_SEED"))) : GetParam();
    for (unsigned seed = from; seed < GetParam() + kGeneratedPerRun; ++seed) {
        const GeneratedProject g = generateProject(seed);
        const bool writes = seed % 5 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + g.text);
        ASSERT_TRUE(WriteFileAtomic(file, g.text));
        open(file);
        if (g.offAxis) {
            // No two stations apart: no line; each keeps the position its file gives, and one
            // with only a position has no location beside the station off Y = 0.
            const ProfileData& p = project.profile;
            EXPECT_TRUE(p.lines.empty());
            for (const StationData& s : p.lineStations) {
                const auto own = g.ownPositions.find(s.name);
                if (own == g.ownPositions.end()) continue;
                EXPECT_EQ(s.linePos, own->second) << s.name;
                if (s.name != "O1") EXPECT_FALSE(HasPlanLocation(s.x, s.y)) << s.name;
            }
            {
                // Saved and opened again, every station keeps its position and the order.
                std::vector<std::pair<std::string, double>> before;
                for (const StationData& s : project.profile.lineStations) before.push_back({s.name, s.linePos});
                saveAndReopen();
                std::vector<std::pair<std::string, double>> after;
                for (const StationData& s : project.profile.lineStations) after.push_back({s.name, s.linePos});
                EXPECT_EQ(after, before) << "saved and opened again";
            }
            if (::testing::Test::HasFailure()) break;
            continue;
        }
        ASSERT_FALSE(project.profile.lines.empty());
        const LinesAsShown opened = linesAsShown();
        ASSERT_FALSE(opened.positions.empty());
        for (const auto& [place, value] : g.given)
            if (place.second < static_cast<int>(project.profile.lines.size()))
                EXPECT_EQ(opened.positions.at(place), value) << place.first << " on line " << place.second + 1 << ": given";
        // Along every line the positions rise in the line's order, and every derived station
        // stands between its neighbours.
        for (size_t k = 0; k < opened.orders.size(); ++k)
            for (size_t i = 1; i < opened.orders[k].size(); ++i)
                EXPECT_LE(opened.positions.at({opened.orders[k][i - 1], static_cast<int>(k)}),
                          opened.positions.at({opened.orders[k][i], static_cast<int>(k)}))
                    << "line " << k + 1;
        expectDerivedBetweenNeighbours(g, opened);
        expectDerivedInProportion(g, opened);
        auto expectUnchanged = [&](const char* after, const LinesAsShown& wanted) {
            SCOPED_TRACE(after);
            const LinesAsShown now = linesAsShown();
            EXPECT_EQ(now.positions, wanted.positions);
            EXPECT_EQ(now.orders, wanted.orders);
            EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
        };
        // Every line selected, then the first again.
        for (size_t k = 0; k < project.profile.lines.size(); ++k) {
            StoreLineStations();
            SelectLine(static_cast<int>(k), true);
        }
        StoreLineStations();
        SelectLine(0, true);
        expectUnchanged("every line selected and back", opened);
        auto onLine = [&](size_t k, const std::function<void(SurveyPlan&)>& edit) {
            linesDialog([&](SurveyPlan& plan) {
                SetActiveLine(plan, project.profile, static_cast<int>(k));
                edit(plan);
            });
        };
        onLine(0, [](SurveyPlan&) {});
        expectUnchanged("the lines dialog accepted unchanged", opened);
        for (size_t k = 0; k < project.profile.lines.size(); ++k) {
            onLine(k, [](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
            if (k == 0) expectDerivedBetweenNeighbours(g, linesAsShown());
            onLine(k, [](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
        }
        expectUnchanged("every line inverted twice", opened);
        if (!g.extra.empty()) {
            // Put on line 1 (a tick in the table, or a click on the plan for a located one): the
            // stations the line held keep their order and their places of their own, the derived
            // ones stay between their neighbours. Taken off in one dialog and put on in the next,
            // the line is as it was each time.
            const bool click = g.extraLocated && seed % 2 == 0;
            auto putOn = [&](bool on) {
                onLine(0, [&](SurveyPlan& plan) {
                    p3& st = planStationNamed(plan, g.extra);
                    if (click) {
                        if (st.onLine != on) st.onLine = on, AssignStationsToLine(plan, project.profile, false);
                    } else {
                        st.onLine = on;
                    }
                });
            };
            putOn(true);
            const LinesAsShown ticked = linesAsShown();
            {
                SCOPED_TRACE(click ? "clicked onto line 1" : "ticked onto line 1");
                std::vector<std::string> held = ticked.orders[0];
                held.erase(std::remove(held.begin(), held.end(), g.extra), held.end());
                EXPECT_EQ(held, opened.orders[0]);
                for (const auto& [place, value] : opened.positions) {
                    if (place.second != 0) EXPECT_EQ(ticked.positions.at(place), value) << place.first;
                }
                for (const auto& [place, value] : g.given)
                    if (place.second == 0) EXPECT_EQ(ticked.positions.at(place), value) << place.first;
                if (!g.extraLocated) EXPECT_EQ(ticked.positions.at({g.extra, 0}), g.extraPlace);
                expectDerivedBetweenNeighbours(g, ticked);
            }
            putOn(false);
            expectUnchanged("taken off line 1 again", opened);
            putOn(true);
            expectUnchanged("put on line 1 in the next dialog", ticked);
            putOn(false);
        }
        if (!g.returnable.empty()) {
            // A station of line 1 with a place of its own taken off it (its tick cleared in the
            // table, or a click) and put back in the next dialog: every place comes back.
            const std::string& name = g.returnable[seed % g.returnable.size()];
            const bool click = seed % 3 == 0;
            auto putOn = [&](bool on) {
                onLine(0, [&](SurveyPlan& plan) {
                    p3& st = planStationNamed(plan, name);
                    st.onLine = on;
                    if (click && HasPlanLocation(st.x, st.y)) AssignStationsToLine(plan, project.profile, false);
                });
            };
            putOn(false);
            {
                SCOPED_TRACE(name + " taken off line 1");
                const LinesAsShown off = linesAsShown();
                for (const auto& [place, value] : g.given)
                    if (place.first != name && place.second == 0) EXPECT_EQ(off.positions.at(place), value) << place.first;
            }
            putOn(true);
            expectUnchanged((name + " taken off line 1 and put back in the next dialog").c_str(), opened);
            // Saved while it is off, the project no longer knows where it stood: put back, it goes
            // after the last station with a place of its own not greater than its own and the
            // derived ones after that one. Every place comes back where no derived station
            // followed it and the station after it (if any) stood further along.
            const linedata& first = project.profile.lines[0];
            const int index = stationIndexNamed(project.profile, name);
            const auto at = std::find(first.stations.begin(), first.stations.end(), index) - first.stations.begin();
            const size_t j = static_cast<size_t>(at);
            const bool lastOne = j + 1 == first.stations.size();
            const bool placedByRule =
                j < first.stations.size() &&
                (lastOne || (first.sources[j + 1] != PositionSource::Derived &&
                             opened.positions.at({opened.orders[0][j + 1], 0}) > opened.positions.at({name, 0}))) &&
                (j == 0 || first.sources[j - 1] != PositionSource::Derived ||
                 std::any_of(first.sources.begin(), first.sources.begin() + at,
                             [](PositionSource src) { return src != PositionSource::Derived; }));
            if (writes && placedByRule) {
                putOn(false);
                saveAndReopen();
                putOn(true);
                expectUnchanged((name + " taken off line 1, saved and put back").c_str(), opened);
            }
        }
        if (writes) {
            saveAndReopen();
            expectUnchanged("saved and opened again", opened);
            expectDerivedInProportion(g, linesAsShown());
            saveAndReopen();
            expectUnchanged("saved and opened twice", opened);
            add(g.spread ? elsewhereSpread : elsewhere);
            expectUnchanged("a station added elsewhere", opened);
        }
        if (::testing::Test::HasFailure()) break;  // one project's trace is enough
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedLinePlaces,
                         ::testing::Values(1u, 1u + kGeneratedPerRun, 1u + 2 * kGeneratedPerRun, 1u + 3 * kGeneratedPerRun));

// Generated projects for "Invert line ": one line of a lines block, drawn either way, of one of
// three shapes. A slanted line with located stations whose projections lie 1 to 8 ulps apart (the
// second across the line from the first, moved by a few ulps), runs of derived stations beside
// them and given chainages between; a bent line of segments along X and Y with stations in its
// corners, equally near the two segments that meet there, and derived and given ones beside them;
// a line of one vertex with located stations (at their X) and given places.
struct InvertProject {
    std::string text;
    std::vector<std::pair<std::string, bool>> list;  // the block's entries (name, a place of its own)
    double length = 0.0;                            // the drawn line's length (0: one vertex)
};

InvertProject generateInvertProject(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    InvertProject g;
    const int shape = pick(3);  // 0 slanted, 1 bent, 2 one vertex
    std::vector<complex> vertices;
    struct Entry {
        std::string name, position, value;
        bool anchor = true;
    };
    std::vector<Entry> entries;
    int count = 0;
    auto name = [&](char c) { return std::string(1, c) + std::to_string(++count); };
    auto located = [&](complex at) { entries.push_back({name('S'), "* 1 " + exactText(at.re) + " " + exactText(at.im), "*"}); };
    auto given = [&](double place) { entries.push_back({name('G'), "* 1 * *", exactText(place)}); };
    auto derivedRun = [&] {
        for (int r = 1 + pick(3); r > 0; --r) entries.push_back({name('D'), "* 1 * *", "*", false});
    };
    auto maybeDerived = [&] {
        if (pick(2) == 1) derivedRun();
    };
    if (shape == 0) {
        // From (0, 0) to (a, b): the stations at chainages 10, 20, ... beside the line.
        const double a = 60 + pick(60), b = 5 + pick(40);
        vertices = {{0, 0}, {a, b}};
        const double len = std::hypot(a, b);
        const complex u{a / len, b / len}, nrm{-b / len, a / len};
        maybeDerived();
        for (double c = 7; c + 7 < len; c += 9 + pick(6)) {
            const double off = 1 + pick(5);
            const complex at{u.re * c + nrm.re * off, u.im * c + nrm.im * off};
            if (pick(3) == 0) {
                given(c);
            } else if (pick(2) == 0) {
                located(at);
                // Across the line, moved a few ulps along X: its projection a few ulps away.
                maybeDerived();
                complex other{at.re - 2 * nrm.re * off, at.im - 2 * nrm.im * off};
                for (int q = 1 + pick(8); q > 0; --q) other.re = std::nextafter(other.re, pick(2) == 1 ? 1e9 : -1e9);
                located(other);
            } else {
                located(at);
            }
            maybeDerived();
        }
    } else if (shape == 1) {
        // Segments along X, then Y, then X: (0, 0), (w, 0), (w, h), (w + e, h); a station in each
        // inner corner, d from both segments, and others away from the corners.
        const double w = 30 + pick(30), h = 20 + pick(20), e = 20 + pick(20);
        vertices = {{0, 0}, {w, 0}, {w, h}, {w + e, h}};
        const double d = 1 + pick(3);
        maybeDerived();
        for (double x = 5; x + d + 2 < w; x += 7 + pick(5)) {
            if (pick(3) == 0) given(x);
            else located({x, 1.0 + pick(3)});
            maybeDerived();
        }
        located({w - d, d});  // the inner corner of (w, 0)
        maybeDerived();
        if (pick(2) == 1) given(w + h / 2), maybeDerived();
        located({w - d, h / 2});
        maybeDerived();
        located({w + d, h - d});  // the inner corner of (w, h)
        maybeDerived();
        located({w + e - 3, h + 1 + pick(2)});
        maybeDerived();
    } else {
        // One vertex: the located stations stand at their X, the given ones at their place.
        vertices = {{50.0 + pick(50), 10.0 + pick(20)}};
        maybeDerived();
        for (double x = 10 * (1 + pick(3)); x < 150; x += 10 + pick(15)) {
            if (pick(3) == 0) given(x);
            else located({x, 5.0 + pick(30)});
            maybeDerived();
        }
    }
    for (size_t m = 0; m + 1 < vertices.size(); ++m)
        g.length += std::hypot(vertices[m + 1].re - vertices[m].re, vertices[m + 1].im - vertices[m].im);
    // Drawn from the far end: the block lists the stations from that end too, each given
    // chainage measured from it.
    if (vertices.size() >= 2 && pick(2) == 1) {
        std::reverse(vertices.begin(), vertices.end());
        std::reverse(entries.begin(), entries.end());
        for (Entry& en : entries)
            if (en.anchor && en.value != "*") en.value = exactText(g.length - std::strtod(en.value.c_str(), nullptr));
    }
    // The station blocks in a shuffled order; the block names them so.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<size_t> fileIndex(entries.size());
    for (size_t i = 0; i < order.size(); ++i) fileIndex[order[i]] = i;
    std::string& t = g.text;
    t += "lines 1\n";
    for (const complex& v : vertices) t += exactText(v.re) + " " + exactText(v.im) + " ";
    t += "\n";
    for (size_t q = 0; q < entries.size(); ++q) t += std::to_string(fileIndex[q]) + " ";
    t += "\n";
    for (const Entry& en : entries) t += en.value + " ";
    t += "\n0 0\n1 2 4\n";
    for (size_t i : order) t += "{\n" + entries[i].name + "\n" + entries[i].position + "\nro_a 100 110 120\n}\n";
    for (const Entry& en : entries) g.list.push_back({en.name, en.anchor});
    return g;
}

// a and b within `ulps` units in the last place of `scale` (the larger of their sizes without one).
bool withinUlps(double a, double b, int ulps, double scale = 0.0) {
    const double s = std::max({std::fabs(a), std::fabs(b), std::fabs(scale)});
    const double unit = std::nextafter(s, std::numeric_limits<double>::infinity()) - s;
    return std::fabs(a - b) <= ulps * unit;
}

class GeneratedInvertPlaces : public LinePlaces, public ::testing::WithParamInterface<unsigned> {};

// Invert is a mirror: the order reversed and every place measured from the other end, every
// derived station between the neighbours it had; on a line of one vertex it changes nothing.
// Invert twice gives back the order exactly and every place within 4 ulps (exactly, as far as
// rounding goes, within one session); a save and reopen changes no place. Saved and opened
// again between the two Inverts, a given chainage measured back from the other end is within
// 4 ulps of the line's length (the record of the chainages mirrored lives as long as the
// program).
TEST_P(GeneratedInvertPlaces, InvertIsAMirror) {
    const std::string file = test::scratchDir("lineplaces_inverted").string() + ".qlf";
    const unsigned from = std::getenv("QUOR_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("QUOR_SEED"))) : GetParam();
    auto invert = [&] {
        linesDialog([](SurveyPlan& plan) {
            SetActiveLine(plan, project.profile, 0);
            InvertActiveLine(plan, project.profile);
        });
    };
    for (unsigned seed = from; seed < GetParam() + kInvertPerRun; ++seed) {
        const InvertProject g = generateInvertProject(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + g.text);
        ASSERT_TRUE(WriteFileAtomic(file, g.text));
        open(file);
        ASSERT_EQ(project.profile.lines.size(), 1u);
        const LinesAsShown opened = linesAsShown();
        GeneratedProject asList;
        asList.lists = {g.list};
        expectDerivedBetweenNeighbours(asList, opened);
        // Without a spread over the plan the places are along X, which Invert does not change.
        const bool drawn = g.length > 0 && HasPlanSpread(project.profile.stations);
        auto places = [](const LinesAsShown& shown) {
            std::map<std::string, double> out;
            for (const auto& [key, value] : shown.positions) out[key.first] = value;
            return out;
        };
        const std::map<std::string, double> before = places(opened);
        // Inverted once: the order reversed, each place the length less the old one.
        invert();
        const LinesAsShown inverted = linesAsShown();
        {
            SCOPED_TRACE("inverted");
            std::vector<std::string> reversed = opened.orders[0];
            if (drawn) std::reverse(reversed.begin(), reversed.end());
            EXPECT_EQ(inverted.orders[0], reversed);
            for (const auto& [station, value] : places(inverted)) {
                const double wanted = drawn ? g.length - before.at(station) : before.at(station);
                EXPECT_TRUE(withinUlps(value, wanted, 4, g.length))
                    << station << " at " << std::setprecision(17) << value << ", not " << wanted;
            }
            expectDerivedBetweenNeighbours(asList, inverted);
        }
        auto expectBack = [&](const char* after, int scale) {
            SCOPED_TRACE(after);
            const LinesAsShown now = linesAsShown();
            EXPECT_EQ(now.orders, opened.orders);
            for (const auto& [station, value] : places(now))
                EXPECT_TRUE(withinUlps(value, before.at(station), 4, scale ? g.length : 0.0))
                    << station << " at " << std::setprecision(17) << value << ", not " << before.at(station);
            EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
        };
        invert();
        expectBack("inverted twice", 0);
        if (seed % 3 == 0) {
            saveAndReopen();
            {
                SCOPED_TRACE("saved and opened again");
                const LinesAsShown now = linesAsShown();
                EXPECT_EQ(now.positions, opened.positions);
                EXPECT_EQ(now.orders, opened.orders);
            }
            invert();
            saveAndReopen();
            {
                SCOPED_TRACE("inverted, saved and opened again");
                const LinesAsShown now = linesAsShown();
                EXPECT_EQ(now.orders, inverted.orders);
                EXPECT_EQ(places(now), places(inverted));
            }
            invert();
            expectBack("inverted, saved and opened again, inverted", 1);
        }
        if (::testing::Test::HasFailure()) break;  // one project's trace is enough
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedInvertPlaces,
                         ::testing::Values(1u, 1u + kInvertPerRun, 1u + 2 * kInvertPerRun, 1u + 3 * kInvertPerRun));


// Generated projects per run of the property test of a station put back (four runs).
constexpr unsigned kPutBackPerRun = 1250;

// One line 60 to 150 long, drawn either way, with a plan spread: at one end two located stations
// whose chainages lie 1 to 4 ulps apart (across the line from each other), 1 to 16 from that end,
// and a run of one to three derived stations beyond them; between, located stations, given ones
// and derived ones. Measured from the other end the two chainages may round to one.
GeneratedProject generateEndNearTie(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    GeneratedProject g;
    g.block = true;
    g.spread = true;
    const double length = 60 + pick(91);
    const bool drawnFalling = pick(2) == 1;
    const bool atStart = pick(2) == 1;  // the near tie at the line's first vertex, else its last
    // Chainages along the line from its first vertex as drawn; X of a chainage.
    auto xOf = [&](double c) { return drawnFalling ? length - c : c; };
    struct Entry {
        std::string name, block, value;
        bool anchor = true;
    };
    std::vector<Entry> list;
    const double c0 = 1 + pick(16);
    double c1 = c0;
    for (int u = 1 + pick(4); u > 0; --u) c1 = std::nextafter(c1, atStart ? 1e9 : -1e9);
    const double tieA = atStart ? c0 : length - c0, tieB = atStart ? c1 : length - c1;
    int derived = 0;
    auto derivedRun = [&] {
        for (int r = 1 + pick(3); r > 0; --r) list.push_back({"E" + std::to_string(++derived), "* 1", "*", false});
    };
    auto located = [&](const std::string& name, double c, double y) {
        list.push_back({name, exactText(xOf(c)) + " 1 " + exactText(xOf(c)) + " " + exactText(y), "*", true});
        g.returnable.push_back(name);
    };
    if (atStart) derivedRun(), located("T1", tieB, 7), located("T2", tieA, 3);
    for (double c = 25; c < length - 20; c += 10 + pick(10)) {
        switch (pick(3)) {
            case 0: located("M" + std::to_string(static_cast<int>(c)), c, 3 + pick(5)); break;
            case 1:
                list.push_back({"G" + std::to_string(static_cast<int>(c)), "* 1 * *", exactText(c), true});
                g.given[{list.back().name, 0}] = c;
                break;
            default: list.push_back({"E" + std::to_string(++derived), "* 1", "*", false}); break;
        }
    }
    if (!atStart) located("T1", tieA, 3), located("T2", tieB, 7), derivedRun();
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<size_t> fileIndex(list.size());
    for (size_t i = 0; i < order.size(); ++i) fileIndex[order[i]] = i;
    std::string& t = g.text;
    t += "lines 1\n";
    t += drawnFalling ? exactText(length) + " 5 0 5\n" : "0 5 " + exactText(length) + " 5\n";
    std::vector<std::pair<std::string, bool>> names;
    // The block lists the stations along the line from its first vertex as drawn.
    std::vector<size_t> listed(list.size());
    for (size_t q = 0; q < list.size(); ++q) listed[q] = drawnFalling ? list.size() - 1 - q : q;
    for (size_t q : listed) t += std::to_string(fileIndex[q]) + " ", names.push_back({list[q].name, list[q].anchor});
    t += "\n";
    for (size_t q : listed) t += (list[q].value == "*" ? std::string("*") : exactText(drawnFalling ? length - std::stod(list[q].value) : std::stod(list[q].value))) + " ";
    t += "\n0 0\n1 2 4\n";
    g.lists.push_back(std::move(names));
    for (size_t i : order) t += "{\n" + list[i].name + "\n" + list[i].block + "\nro_a 100 110 120\n}\n";
    return g;
}

// Stations of the lines (located, given by their station blocks or only by the lines block, or
// derived) taken off and put back in any order, together or one by one, in one window or several,
// with other steps between (Invert, a save, a neighbour moved, a line removed, data added, a window
// closed without OK): every line is then exactly what the same steps without the take-off give,
// Invert twice gives it back and so do a save and an open. And a station of line 1 taken off, a
// located station beside it moved (keeping the order of the line or past the station's slot) and
// the station put back: every station stands where the move alone leaves it (the project opened
// again and only the move made), exactly: the stations with a place of their own other than the
// one moved where they stood, the put-back one too, the places rising along every line and every
// derived station between its neighbours in proportion (a move that keeps the order, undone, gives
// every place back). Projects with two chainages 1 to 4 ulps apart at an end and derived stations
// beyond them are inverted as well: a derived station beyond the end stays within a few ulps of its
// mirrored place (not a metre away when the length less the two chainages rounds to one), and
// inverted back it stands where it stood.
double trackLengthOf(const arofcomplexM& v) {
    double length = 0;
    for (size_t m = 0; m + 1 < v.size(); ++m) length += std::hypot(v[m + 1].re - v[m].re, v[m + 1].im - v[m].im);
    return length;
}

class GeneratedPutBack : public LinePlaces, public ::testing::WithParamInterface<unsigned> {};

TEST_P(GeneratedPutBack, AStationPutBackStandsWhereItStood) {
    const std::string file = test::scratchDir("lineplaces_putback").string() + ".qlf";
    const unsigned from = std::getenv("QUOR_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("QUOR_SEED"))) : GetParam();
    for (unsigned seed = from; seed < GetParam() + kPutBackPerRun; ++seed) {
        std::mt19937 rng(seed * 7919u + 17u);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const bool endTie = seed % 4 == 0;
        GeneratedProject g = endTie ? generateEndNearTie(rng) : generateProject(seed + 100000u);
        for (unsigned again = 1; g.offAxis; ++again) g = generateProject(seed + 100000u + again * 1000003u);
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + g.text);
        ASSERT_TRUE(WriteFileAtomic(file, g.text));
        open(file);
        ASSERT_FALSE(project.profile.lines.empty());
        const LinesAsShown opened = linesAsShown();
        auto expectAsOpened = [&](const std::string& after) {
            SCOPED_TRACE(after);
            const LinesAsShown now = linesAsShown();
            EXPECT_EQ(now.positions, opened.positions);
            EXPECT_EQ(now.orders, opened.orders);
        };
        auto onLine = [&](size_t k, const std::function<void(SurveyPlan&)>& edit) {
            linesDialog([&](SurveyPlan& plan) {
                SetActiveLine(plan, project.profile, static_cast<int>(k));
                edit(plan);
            });
        };
        // Near ties at an end: Invert mirrors the derived stations beyond it.
        if (endTie) {
            const double length = trackLengthOf(project.profile.lines[0].points);
            onLine(0, [](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
            const LinesAsShown inverted = linesAsShown();
            for (const auto& [place, value] : opened.positions) {
                const double mirrored = inverted.positions.at(place);
                EXPECT_TRUE(withinUlps(mirrored, length - value, 4, length))
                    << place.first << " at " << value << " stands at " << mirrored << " on the inverted line";
            }
            onLine(0, [](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
            expectAsOpened("inverted twice");
        }
        const std::vector<std::string>& along = opened.orders[0];
        const int path = endTie ? pick(2) : pick(5);
        if (path < 4) {
            // Stations taken off (one to three of line 1, perhaps one of the last line) and put
            // back in any order: several together (a selection rectangle), one by one in one
            // window, or in separate windows, with steps between them: "Invert line " of line 1
            // once or twice while they are off, a save, a neighbour moved, the last line removed,
            // data added, a window closed without OK. Then every line is exactly what the same
            // steps without the take-off give (places, orders, sources); Invert twice gives it
            // back exactly, and so does a save and an open of it (checked in a third of them).
            struct Off {
                std::string name;
                size_t line = 0;
            };
            std::vector<Off> off;
            const size_t lastLine = project.profile.lines.size() - 1;
            {
                std::vector<std::string> pool = along;
                std::shuffle(pool.begin(), pool.end(), rng);
                const size_t count = std::min(pool.size() - 1, static_cast<size_t>(1 + pick(3)));
                for (size_t q = 0; q < count; ++q) off.push_back({pool[q], 0});
                const std::vector<std::string>& other = opened.orders[lastLine];
                if (lastLine > 0 && other.size() >= 2 && pick(2) == 0)
                    off.push_back({other[static_cast<size_t>(pick(static_cast<int>(other.size())))], lastLine});
            }
            if (off.empty()) continue;
            struct Step {
                std::string what;
                std::function<void(bool)> run;  // true: on the path with the stations taken off
            };
            std::vector<Step> steps;
            // The stations in windows of their lines, each window putting them off or on
            // together or one by one.
            auto windows = [&](std::vector<Off> group, bool on) {
                std::shuffle(group.begin(), group.end(), rng);
                for (size_t q = 0; q < group.size();) {
                    std::vector<std::string> names{group[q].name};
                    const size_t k = group[q].line;
                    for (++q; q < group.size() && group[q].line == k && pick(2) == 0; ++q) names.push_back(group[q].name);
                    const bool together = pick(2) == 0;
                    std::string what = std::string(on ? "on" : "off") + (together ? " together" : " one by one") +
                                       " (line " + std::to_string(k + 1) + "):";
                    for (const std::string& n : names) what += " " + n;
                    steps.push_back({what, [=, &onLine](bool withOff) {
                                         if (!withOff) return;
                                         onLine(k, [&](SurveyPlan& plan) {
                                             for (const std::string& n : names) {
                                                 planStationNamed(plan, n).onLine = on;
                                                 if (!together) AssignStationsToLine(plan, project.profile, false);
                                             }
                                             AssignStationsToLine(plan, project.profile, false);
                                         });
                                     }});
                }
            };
            bool removed = false, added = false;
            std::vector<std::string> movable;
            for (const std::string& s : along) {
                const StationData& st = project.profile.stations[static_cast<size_t>(stationIndexNamed(project.profile, s))];
                if (HasPlanLocation(st.x, st.y) && std::none_of(off.begin(), off.end(), [&](const Off& o) { return o.name == s; }))
                    movable.push_back(s);
            }
            const std::string saved = test::scratchDir("lineplaces_putback_saved").string() + ".qlp";
            auto invertLine1 = [&] {
                steps.push_back({"Invert line 1", [&onLine](bool) {
                                     onLine(0, [](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
                                 }});
            };
            auto between = [&] {
                switch (pick(9)) {
                    case 0: invertLine1(); break;
                    case 1:
                        steps.push_back({"saved", [saved](bool) {
                                             std::string error;
                                             ASSERT_TRUE(SaveProject(saved, error)) << error;
                                         }});
                        break;
                    case 2: {
                        if (movable.empty()) break;
                        const std::string moved = movable[static_cast<size_t>(pick(static_cast<int>(movable.size())))];
                        const double by = (pick(2001) - 1000) / 64.0;
                        steps.push_back({moved + " moved by " + exactText(by), [=, &onLine](bool) {
                                             onLine(0, [&](SurveyPlan& plan) { planStationNamed(plan, moved).x += by; });
                                         }});
                        break;
                    }
                    case 3:
                        if (removed || lastLine == 0) break;
                        removed = true;
                        std::erase_if(off, [&](const Off& o) { return o.line == lastLine; });
                        steps.push_back({"the last line removed", [this, lastLine](bool) {
                                             linesDialog([&](SurveyPlan& plan) {
                                                 project.profile.lines.erase(project.profile.lines.begin() + static_cast<std::ptrdiff_t>(lastLine));
                                                 plan.lines.erase(plan.lines.begin() + static_cast<std::ptrdiff_t>(lastLine));
                                                 ForgetPlanLine(plan, static_cast<int32_t>(lastLine));
                                                 SetActiveLine(plan, project.profile, 0);
                                             });
                                         }});
                        break;
                    case 4:
                        if (added) break;
                        added = true;
                        steps.push_back({"data added", [this](bool) { add(placesFile("places_added_far.qlf")); }});
                        break;
                    case 5: {
                        const std::string other = along[static_cast<size_t>(pick(static_cast<int>(along.size())))];
                        steps.push_back({other + " clicked in a window closed without OK", [this, other](bool) {
                                             host_->onLinesDialog = [&](SurveyPlan& plan) {
                                                 SetActiveLine(plan, project.profile, 0);
                                                 p3& st = planStationNamed(plan, other);
                                                 st.onLine = !st.onLine;
                                                 AssignStationsToLine(plan, project.profile, false);
                                                 return false;
                                             };
                                             SetLines(project);
                                             host_->onLinesDialog = nullptr;
                                         }});
                        break;
                    }
                    default: break;
                }
            };
            // Taken off: all at once, or in windows with steps between them.
            if (pick(3) == 0) {
                std::vector<Off> first;
                for (const Off& o : off)
                    if (o.line == 0) first.push_back(o);
                windows(first, false);
                std::vector<Off> rest;
                for (const Off& o : off)
                    if (o.line != 0) rest.push_back(o);
                windows(rest, false);
            } else {
                const std::vector<Off> each = off;
                for (const Off& o : each) {
                    // A station of a line removed meanwhile stays off it.
                    if (std::none_of(off.begin(), off.end(), [&](const Off& x) { return x.name == o.name && x.line == o.line; }))
                        continue;
                    windows({o}, false);
                    between();
                }
            }
            for (int n = pick(3); n > 0; --n) invertLine1();
            between();
            // Put back in any order: first-off-first-on, last-off-first-on, shuffled, together.
            std::vector<Off> back = off;
            switch (pick(3)) {
                case 0: break;
                case 1: std::reverse(back.begin(), back.end()); break;
                default: std::shuffle(back.begin(), back.end(), rng); break;
            }
            if (pick(3) == 0) {
                windows(back, true);
            } else {
                for (const Off& o : back) {
                    if (std::none_of(off.begin(), off.end(), [&](const Off& x) { return x.name == o.name && x.line == o.line; }))
                        continue;
                    windows({o}, true);
                    between();
                }
            }
            std::string what;
            for (const Step& s : steps) what += "\n  " + s.what;
            SCOPED_TRACE("steps:" + what);
            auto sources = [] {
                std::map<std::pair<std::string, int>, PositionSource> out;
                const ProfileData& p = project.profile;
                for (size_t k = 0; k < p.lines.size(); ++k)
                    for (size_t j = 0; j < p.lines[k].stations.size(); ++j)
                        out[{p.stations[static_cast<size_t>(p.lines[k].stations[j])].name, static_cast<int>(k)}] =
                            p.lines[k].sources.at(j);
                return out;
            };
            for (const Step& s : steps) s.run(true);
            const LinesAsShown putBack = linesAsShown();
            const auto putBackSources = sources();
            if (seed % 3 == 0) {  // a third of the projects, to keep the time down
                onLine(0, [](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
                onLine(0, [](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
                EXPECT_EQ(linesAsShown(), putBack) << "inverted twice";
                saveAndReopen();
                EXPECT_EQ(linesAsShown(), putBack) << "saved and opened again";
                EXPECT_EQ(sources(), putBackSources) << "saved and opened again";
            }
            // The same steps without the take-off.
            open(file);
            for (const Step& s : steps) s.run(false);
            const LinesAsShown without = linesAsShown();
            EXPECT_EQ(putBack.positions, without.positions) << "as the steps without the take-off leave them";
            EXPECT_EQ(putBack.orders, without.orders) << "as the steps without the take-off leave them";
            EXPECT_EQ(putBackSources, sources()) << "as the steps without the take-off leave them";
            if (::testing::Test::HasFailure()) break;
            continue;
        }
        const std::string name = along[static_cast<size_t>(pick(static_cast<int>(along.size())))];
        auto put = [&](SurveyPlan& plan, bool on) {
            planStationNamed(plan, name).onLine = on;
            AssignStationsToLine(plan, project.profile, false);
        };
        std::string what;
        // A located station of line 1 other than the one taken off moved along the line, within
        // the places beside it (the order kept) or to a place beyond the station taken off.
        std::vector<std::string> movable;
        for (const std::string& s : along)
            if (s != name) {
                const StationData& st = project.profile.stations[static_cast<size_t>(stationIndexNamed(project.profile, s))];
                if (HasPlanLocation(st.x, st.y)) movable.push_back(s);
            }
        if (movable.empty()) continue;
        const std::string moved = movable[static_cast<size_t>(pick(static_cast<int>(movable.size())))];
        const int at = static_cast<int>(std::find(along.begin(), along.end(), moved) - along.begin());
        const int self = static_cast<int>(std::find(along.begin(), along.end(), name) - along.begin());
        bool keep = pick(2) == 0;
        // The nearest places of their own before and after the one moved (none: 20 beyond it).
        auto placeOf = [&](int j) { return opened.positions.at({along[static_cast<size_t>(j)], 0}); };
        const linedata& first = project.profile.lines[0];
        auto own = [&](int j) {
            const int idx = stationIndexNamed(project.profile, along[static_cast<size_t>(j)]);
            for (size_t q = 0; q < first.stations.size(); ++q)
                if (first.stations[q] == idx) return first.sources[q] != PositionSource::Derived;
            return false;
        };
        double lo = placeOf(at) - 20, hi = placeOf(at) + 20;
        for (int j = at - 1; j >= 0; --j)
            if (own(j)) {
                lo = placeOf(j);
                break;
            }
        for (int j = at + 1; j < static_cast<int>(along.size()); ++j)
            if (own(j)) {
                hi = placeOf(j);
                break;
            }
        // Keeping the order: a third of the way towards the next place of its own (a station at
        // its place after it would be passed, so then towards the one before it).
        double target = placeOf(at);
        if (hi > placeOf(at)) target += (hi - placeOf(at)) / 3;
        else if (lo < placeOf(at)) target -= (placeOf(at) - lo) / 3;
        else keep = false;
        if (!keep) target = placeOf(self) + (self > at ? 3.5 : -3.5);
        // Places are chainages with a spread, X without one; the generated lines lie along X, and a
        // line drawn from its far end counts its chainages from there.
        const arofcomplexM& vertices = first.points;
        const bool backwards = vertices.size() >= 2 && vertices.front().re > vertices.back().re;
        const double x = !g.spread ? target : backwards ? vertices.front().re - target : vertices.front().re + target;
        double oldX = 0;
        what = std::string("taken off, ") + moved + (keep ? " moved keeping the order" : " moved past it") + ", put back";
        onLine(0, [&](SurveyPlan& plan) { put(plan, false); });
        onLine(0, [&](SurveyPlan& plan) {
            p3& st = planStationNamed(plan, moved);
            oldX = st.x;
            st.x = x;
        });
        onLine(0, [&](SurveyPlan& plan) { put(plan, true); });
        {
            SCOPED_TRACE(name + " " + what);
            const LinesAsShown now = linesAsShown();
            for (size_t k = 0; k < now.orders.size(); ++k) {
                const linedata& line = project.profile.lines[k];
                arofdoubleM places;
                std::vector<bool> derived;
                for (const std::string& s : now.orders[k]) {
                    places.push_back(now.positions.at({s, static_cast<int>(k)}));
                    const int idx = stationIndexNamed(project.profile, s);
                    const auto q = std::find(line.stations.begin(), line.stations.end(), idx) - line.stations.begin();
                    derived.push_back(line.sources.at(static_cast<size_t>(q)) == PositionSource::Derived);
                    if (!derived.back() && s != moved) EXPECT_EQ(places.back(), opened.positions.at({s, static_cast<int>(k)})) << s;
                }
                EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "line " << k + 1;
                // The derived ones in proportion between their neighbours in the order shown.
                arofdoubleM wanted = places;
                for (size_t j = 0; j < wanted.size(); ++j)
                    if (derived[j]) wanted[j] = NoValueMarker;
                PlaceStationsInOrder(wanted);
                EXPECT_EQ(places, wanted) << "line " << k + 1;
            }
            if (keep) {
                EXPECT_EQ(now.orders, opened.orders);
                expectDerivedBetweenNeighbours(g, now);
            }
            // As if it had never been taken off: the project opened again and only the move made.
            open(file);
            onLine(0, [&](SurveyPlan& plan) { planStationNamed(plan, moved).x = x; });
            const LinesAsShown movedOnly = linesAsShown();
            EXPECT_EQ(now.positions, movedOnly.positions) << "as the move alone leaves them";
            EXPECT_EQ(now.orders, movedOnly.orders) << "as the move alone leaves them";
        }
        if (keep) {
            onLine(0, [&](SurveyPlan& plan) { planStationNamed(plan, moved).x = oldX; });
            expectAsOpened(name + " " + what + ", the move undone");
        }
        if (::testing::Test::HasFailure()) break;  // one project's trace is enough
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPutBack,
                         ::testing::Values(1u, 1u + kPutBackPerRun, 1u + 2 * kPutBackPerRun, 1u + 3 * kPutBackPerRun));

// The line's stations go back into the array of all stations, each into its own place (a long
// line's in chunks on several threads); where two name one place the later stands, and one
// that names no place is left out.
TEST(StoreLineStations, EachIntoItsPlaceTheLaterOfTwo) {
    ProfileData p;
    p.lines.resize(1);
    const size_t total = 5000;
    for (size_t i = 0; i < total; ++i) {
        StationData s;
        s.name = "S" + std::to_string(i);
        s.lineIndex = static_cast<int32_t>(i);
        p.stations.push_back(s);
    }
    std::map<size_t, std::string> expected;
    for (size_t i = 0; i < total; i += 3) {
        StationData s = p.stations[i];
        s.name = "L" + std::to_string(i);
        s.linePos = static_cast<double>(i);
        p.lineStations.push_back(s);
        expected[i] = s.name;
    }
    StationData twice = p.stations[7];
    twice.name = "first of two";
    p.lineStations.push_back(twice);
    twice.name = "second of two";
    p.lineStations.push_back(twice);
    expected[7] = "second of two";
    for (const int32_t nowhere : {-1, static_cast<int32_t>(total)}) {
        StationData s;
        s.name = "nowhere";
        s.lineIndex = nowhere;
        p.lineStations.push_back(s);
    }
    StoreLineStations(p);
    ASSERT_EQ(p.stations.size(), total);
    for (size_t i = 0; i < total; ++i) {
        const auto e = expected.find(i);
        EXPECT_EQ(p.stations[i].name, e == expected.end() ? "S" + std::to_string(i) : e->second) << i;
    }
}

}  // namespace
}  // namespace quor
