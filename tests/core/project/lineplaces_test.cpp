// Where a station stands on each line it is on: a located place is the station's projection (its X
// where the stations have no plan spread), a given one the position or chainage its file gave, a
// derived one placed between the stations it stands between. Driven through
// the user's paths: opening a file, adding one, the lines dialog ("Goto Interpretation mode",
// "Invert line ", ticks and coordinates of the "Stations locations" table), the line selector,
// saving the project and opening it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
            EXPECT_EQ(s.linePos, wanted) << "shown";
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
    struct Case {
        const char* what;
        const char* file;
        std::vector<Step> steps;
        const char* station;
        int line;  // -1: the project has no lines
        double wanted;
        PositionSource source;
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
        {"given 25, the spread gone", "unlocated_spread_given.qlf", {setEveryY(0)}, "U", 0, 20, G},
        {"given 25, the spread gone and back", "unlocated_spread_given.qlf", {setEveryY(0), setEveryY(5)}, "U", 0, 25, G},
        // Every line's views see every line's places.
        {"ticked onto line 3", "places_three_lines.qlf", {tick("U", 2, true)}, "U", 2, -10, D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + c.file + ")");
        open(placesFile(c.file));
        for (const Step& step : c.steps) step();
        {
            SCOPED_TRACE("after the steps");
            expectPlace(c.station, c.line, c.wanted);
        }
        saveAndReopen();
        {
            SCOPED_TRACE("saved and opened again");
            expectPlace(c.station, c.line, c.wanted);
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

// A generated project: one or two lines, each drawn rising or falling, with or without a plan
// spread and a lines block; each station located, given (a position without a location) or
// neither; with two lines and a lines block perhaps a station without a location on both.
struct GeneratedProject {
    std::string text;
    std::map<std::pair<std::string, int>, double> given;  // (station, line) -> its given position
    int lines = 1;
};

GeneratedProject generateProject(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    GeneratedProject g;
    const bool block = pick(2) == 1;
    const bool spread = pick(2) == 1;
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
    };
    std::vector<Line> lines(static_cast<size_t>(g.lines));
    const bool shared = g.lines == 2 && pick(2) == 1;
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
        for (int& kind : kinds) kind = pick(3);  // 0 located, 1 given, 2 neither
        kinds[static_cast<size_t>(pick(n))] = 0;
        for (int located = 0; std::count(kinds.begin(), kinds.end(), 0) < 2; ++located) kinds[static_cast<size_t>(located)] = 0;
        for (int j = 0; j < n; ++j) {
            const int x = x0 + 10 * j;
            const int chainage = falling ? far - x : x - (x0 - 5);
            const std::string name = "L" + std::to_string(k + 1) + "S" + std::to_string(j + 1);
            std::string position, value;
            switch (kinds[static_cast<size_t>(j)]) {
                case 0:
                    position = std::to_string(x) + " 1 " + std::to_string(x) + " " + std::to_string(y);
                    value = std::to_string(chainage);
                    break;
                case 1:
                    position = std::to_string(chainage) + " 1 * *";
                    value = std::to_string(chainage);
                    g.given[{name, k}] = chainage;
                    break;
                default:
                    position = "* 1";
                    value = "*";
                    break;
            }
            line.entries.push_back(stations.size());
            line.chainages.push_back(value);
            stations.push_back({name, position});
        }
        if (falling) {
            std::reverse(line.entries.begin(), line.entries.end());
            std::reverse(line.chainages.begin(), line.chainages.end());
        }
    }
    if (shared) {
        // On both lines, at a random place of each, given on one, derived on the other or both.
        const size_t w = stations.size();
        stations.push_back({"W", "* 1"});
        for (int k = 0; k < 2; ++k) {
            Line& line = lines[static_cast<size_t>(k)];
            const size_t at = static_cast<size_t>(pick(static_cast<int>(line.entries.size()) + 1));
            std::string value = "*";
            if (pick(2) == 1 && at > 0 && at < line.entries.size()) {
                // Between its neighbours' places along the line (which run 10 apart). Its own
                // position is none: along X (without a spread) it is placed by its neighbours.
                const double before = 10.0 * static_cast<double>(at) - 2.0;
                value = std::to_string(static_cast<int>(before));
                if (spread) g.given[{"W", k}] = before;
            }
            line.entries.insert(line.entries.begin() + static_cast<std::ptrdiff_t>(at), w);
            line.chainages.insert(line.chainages.begin() + static_cast<std::ptrdiff_t>(at), value);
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
        }
    }
    t += "0 0\n1 2 4\n";
    for (size_t i : order) t += "{\n" + stations[i].name + "\n" + stations[i].position + "\nro_a 100 110 120\n}\n";
    // Without a lines block a given station block position is given on the line drawn, which
    // the file does not name: its given place is the position it gives.
    return g;
}

// Every station's position on every line that lists it, as the line selector shows it; the
// line shown first is shown again at the end.
std::map<std::pair<std::string, int>, double> positionsOnEveryLine() {
    std::map<std::pair<std::string, int>, double> out;
    ProfileData& p = project.profile;
    const int shown = p.currentLine;
    for (size_t k = 0; k < p.lines.size(); ++k) {
        if (p.lines[k].stations.empty()) continue;
        StoreLineStations();
        SelectLine(static_cast<int>(k), false);
        for (const StationData& s : p.lineStations) out[{s.name, static_cast<int>(k)}] = s.linePos;
    }
    StoreLineStations();
    SelectLine(shown, false);
    return out;
}

TEST_F(LinePlaces, NoPathMovesAPositionOfAGeneratedProject) {
    for (unsigned seed = 1; seed <= 80; ++seed) {
        const GeneratedProject g = generateProject(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + g.text);
        const std::string file = test::scratchDir("lineplaces_generated").string() + ".qlf";
        ASSERT_TRUE(WriteFileAtomic(file, g.text));
        open(file);
        ASSERT_FALSE(project.profile.lines.empty());
        const auto opened = positionsOnEveryLine();
        ASSERT_FALSE(opened.empty());
        for (const auto& [place, value] : g.given)
            if (place.second < static_cast<int>(project.profile.lines.size()))
                EXPECT_EQ(opened.at(place), value) << place.first << " on line " << place.second + 1 << ": given";
        auto expectUnchanged = [&](const char* after) {
            SCOPED_TRACE(after);
            EXPECT_EQ(positionsOnEveryLine(), opened);
            EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
        };
        // Every line selected, then the first again.
        for (size_t k = 0; k < project.profile.lines.size(); ++k) {
            StoreLineStations();
            SelectLine(static_cast<int>(k), true);
        }
        StoreLineStations();
        SelectLine(0, true);
        expectUnchanged("every line selected and back");
        for (size_t k = 0; k < project.profile.lines.size(); ++k) {
            auto onLine = [&](const std::function<void(SurveyPlan&)>& edit) {
                linesDialog([&](SurveyPlan& plan) {
                    SetActiveLine(plan, project.profile, static_cast<int>(k));
                    edit(plan);
                });
            };
            onLine([](SurveyPlan&) {});
            expectUnchanged("the lines dialog accepted unchanged");
            onLine([](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
            onLine([](SurveyPlan& plan) { InvertActiveLine(plan, project.profile); });
            expectUnchanged("the line inverted twice");
        }
        saveAndReopen();
        expectUnchanged("saved and opened again");
    }
}

}  // namespace
}  // namespace quor
