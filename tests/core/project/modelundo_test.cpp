// The 30-slot undo record.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "core/settings/headless_host.h"
#include "core/project/engine.h"
#include "core/project/layeredit.h"
#include "core/project/modelundo.h"
#include "model_fixtures.h"

namespace quor {
namespace {

using test::installProject;
using test::lineStation;
using test::makeModelStation;
using test::setCurves;

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<StationData> st;
        for (int i = 0; i < 2; ++i) {
            StationData s = makeModelStation({100, 10}, {}, {5}, 0, i == 0 ? "A" : "B");
            setCurves(s, {1, 2}, {50, 60}, {});
            st.push_back(s);
        }
        installProject(std::move(st), 0);
        ResetUndo(project.undoRecord);
        PushUndo(project.undoRecord);  // what opening a file records
    }
    void TearDown() override { project = po{}; }
    undo& u() { return project.undoRecord; }
    double rho(int station = 0) { return lineStation(station).params[0][0]; }
    void edit(double v) {
        lineStation(project.currentStation).params[0][0] = v;
        PushUndo(u());
    }
    ScopedHeadlessHost h;
};

TEST_F(UndoTest, NothingToUndoAfterOpening) {
    ASSERT_EQ(u().cursor, 0);
    UndoRedo(u(), -1);  // its target counter would be -1
    EXPECT_EQ(u().cursor, 0);
    EXPECT_TRUE(h->calls.empty());
}

TEST_F(UndoTest, TenEditsTenUndos) {
    for (int i = 1; i <= 10; ++i) edit(i);
    for (int step = 1; step <= 10; ++step) {
        UndoRedo(u(), -1);
        EXPECT_EQ(rho(), step == 10 ? 100 : 10 - step) << step;
        EXPECT_EQ(u().cursor, 10 - step);
    }
    UndoRedo(u(), -1);  // nothing before the opening state
    EXPECT_EQ(u().cursor, 0);
    for (int step = 1; step <= 10; ++step) UndoRedo(u(), +1);
    EXPECT_EQ(rho(), 10);
    UndoRedo(u(), +1);  // nothing newer
    EXPECT_EQ(u().cursor, 10);
}

TEST_F(UndoTest, ThirtyOnePushesReuseTheOldestSlot) {
    for (int i = 1; i <= 30; ++i) edit(i);  // counters 1..30; the 31st push overall
    EXPECT_EQ(u().useCounters[0], 30);
    EXPECT_EQ(u().cursor, 30);
    int steps = 0;
    while (true) {
        const int before = u().cursor;
        UndoRedo(u(), -1);
        if (u().cursor == before) break;
        ++steps;
    }
    EXPECT_EQ(u().cursor, 1);
    EXPECT_EQ(steps, 29);
    EXPECT_EQ(rho(), 1);
}

TEST_F(UndoTest, StatesOfOtherStationsAreSteppedOver) {
    edit(7);
    project.currentStation = 1;  // another station becomes current
    PushUndo(u());
    h->calls.clear();
    UndoRedo(u(), -1);  // state 1: station A, stepped over
    UndoRedo(u(), -1);  // state 0: station A, stepped over
    EXPECT_EQ(u().cursor, 0);
    EXPECT_EQ(rho(0), 7);
    EXPECT_EQ(rho(1), 100);
    EXPECT_TRUE(h->calls.empty());
}

TEST_F(UndoTest, EditAfterUndoThenRedoFindsNothing) {
    edit(1);
    edit(2);
    UndoRedo(u(), -1);
    UndoRedo(u(), -1);
    EXPECT_EQ(rho(), 100);
    edit(3);  // the two undone states are gone; the new one follows the state shown
    EXPECT_EQ(u().cursor, 1);
    UndoRedo(u(), +1);
    EXPECT_EQ(u().cursor, 1);
    EXPECT_EQ(rho(), 3);
    UndoRedo(u(), -1);  // the state before the new edit, never an undone one
    EXPECT_EQ(rho(), 100);
}

TEST_F(UndoTest, RestoreRefreshesInOrder) {
    lineStation(0).kindMisfit = {3.25, NoValueMarker};
    // The misfit is computed anew between the refreshes and the texts that show it.
    const EngineEntryPoints saved = engine();
    engine().computeStationMisfit = [this](StationData& s) { h->calls.push_back("misfit " + s.name); };
    edit(1);
    h->calls.clear();
    UndoRedo(u(), -1);  // only the model differs
    engine() = saved;
    EXPECT_EQ(h->calls, (std::vector<std::string>{"refreshcurves -1 1", "update 0 1110", "redraw 0", "misfit A",
                                                  "status 3: 3.2", "caption: Model table Err=3.2%"}));
    lineStation(0).observed[0][0][1] = 61;  // a curve point edit
    PushUndo(u());
    UndoRedo(u(), -1);
    ASSERT_FALSE(h->calls.empty());
    EXPECT_EQ(h->count("refreshcurves -1 0"), 1);
    EXPECT_EQ(lineStation(0).observed[0][0][1], 60);
}

TEST_F(UndoTest, SlotsCopyTheStation) {
    edit(5);
    lineStation(0).params[0][0] = 6;  // a later change does not reach the slot
    lineStation(0).computed[0][0][0] = 9;
    UndoRedo(u(), -1);
    UndoRedo(u(), +1);
    EXPECT_EQ(rho(), 5);
    EXPECT_EQ(lineStation(0).computed[0][0][0], 0);
}

TEST_F(UndoTest, PushWithoutStationOrFromAnOldProjectIsNeverRestored) {
    edit(5);  // slot 1 holds station A with 5
    // A new project with one station; the record is reset, as opening a file does.
    StationData other = makeModelStation({42, 4}, {}, {5}, 0, "N");
    setCurves(other, {1, 2}, {50, 60}, {});
    installProject({other}, -1);
    ResetUndo(u());
    PushUndo(u());  // no station current yet: counter 0, slot 0 keeps nothing usable
    project.currentStation = 0;
    PushUndo(u());
    lineStation(0).params[0][0] = 43;
    PushUndo(u());
    UndoRedo(u(), -1);
    EXPECT_EQ(rho(), 42);
    h->calls.clear();
    UndoRedo(u(), -1);  // counter 0: the push without a station
    EXPECT_EQ(rho(), 42);
    EXPECT_TRUE(h->calls.empty());
    EXPECT_EQ(u().cursor, 0);
}

// The record is a linear history: a state recorded after undo steps replaces everything after
// the state shown. A script of steps on station A: "e<v>" sets its first resistivity, "o<v>" its
// second observed value (each followed by a record, as every edit is), "n" records again, "v"
// records as a forced visit of the station does (only when the station differs from the state
// shown), "u" undoes, "r" redoes.
struct HistoryCase {
    std::string script;
    std::string shown;    // "resistivity/observed" of station A after the script
    std::string history;  // every state the record can reach, oldest first
};

std::string repeatedEdits(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "e" + std::to_string(i) + " ";
    return s;
}

std::string editedStates(int first, int last) {
    std::string s;
    for (int i = first; i <= last; ++i) s += (s.empty() ? "" : " ") + std::to_string(i) + "/60";
    return s;
}

TEST_F(UndoTest, LinearHistory) {
    const HistoryCase cases[] = {
        // Edit A, undo, edit B, undo: the state before B, and A's result is gone for good.
        {"e1 u e2 u", "100/60", "100/60 2/60"},
        {"e1 u e2 u u r", "2/60", "100/60 2/60"},
        {"e1 e2 u u e3 u", "100/60", "100/60 3/60"},
        {"e1 e2 u e3", "3/60", "100/60 1/60 3/60"},
        // Redo after a new edit has nothing to redo.
        {"e1 e2 u u e3 r r", "3/60", "100/60 3/60"},
        // Data edits as well: an undone point edit does not come back after the next one.
        {"o61 u o70 u", "100/60", "100/60 100/70"},
        {"o61 e5 u u o70 u", "100/60", "100/60 100/70"},
        // A visit of an unchanged station adds no step and keeps what can be redone.
        {"e1 v v", "1/60", "100/60 1/60"},
        {"e1 e2 u v r", "2/60", "100/60 1/60 2/60"},
        {"e1 u v u", "100/60", "100/60 1/60"},
        // A plain record after undo steps is a new state: nothing to redo.
        {"e1 e2 u n r", "1/60", "100/60 1/60 1/60"},
        // Thirty states at most: of the opening state and 31 edits the last 30 stay.
        {repeatedEdits(31), "31/60", editedStates(2, 31)},
        {repeatedEdits(40) + "u u u u e99", "99/60", editedStates(11, 36) + " 99/60"},
    };
    auto state = [this] {
        auto text = [](double v) { return std::to_string(static_cast<int>(v)); };
        return text(rho()) + "/" + text(lineStation(0).observed[0][0][1]);
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        std::istringstream steps(c.script);
        for (std::string step; steps >> step;) {
            const double v = step.size() > 1 ? std::stod(step.substr(1)) : 0;
            switch (step[0]) {
                case 'e': edit(v); break;
                case 'o':
                    lineStation(0).observed[0][0][1] = v;
                    PushUndo(u());
                    break;
                case 'n': PushUndo(u()); break;
                case 'v':
                    if (!UndoShowsCurrentState(u())) PushUndo(u());
                    break;
                case 'u': UndoRedo(u(), -1); break;
                case 'r': UndoRedo(u(), +1); break;
                default: FAIL() << step;
            }
        }
        EXPECT_EQ(state(), c.shown);
        int used = 0;
        for (int32_t counter : u().useCounters) used += counter >= 0;
        EXPECT_LE(used, UndoSlotCount);
        // Walk to the oldest state, then forward to the newest.
        for (int32_t before = -2; before != u().cursor;) {
            before = u().cursor;
            UndoRedo(u(), -1);
        }
        std::string history = state();
        for (int32_t before = -2; before != u().cursor;) {
            before = u().cursor;
            UndoRedo(u(), +1);
            if (u().cursor != before) history += " " + state();
        }
        EXPECT_EQ(history, c.history);
        EXPECT_EQ(used, static_cast<int>(std::count(c.history.begin(), c.history.end(), ' ')) + 1);
    }
}

TEST(FormatStationError, Texts) {
    StationData s;
    struct Case {
        double m0, m1;
        bool kind1;
        const char* text;
    };
    const Case cases[] = {
        {3.25, 1.5, true, "3.2/1.5"}, {3.25, 1.5, false, "3.2"}, {12, NoValueMarker, true, "12"},
        {0.034, 2, true, "0.03/2"},   {NoValueMarker, 2, true, "*/2"},
    };
    for (const Case& c : cases) {
        s.kindMisfit = {c.m0, c.m1};
        s.hasDataKind = {true, c.kind1};
        EXPECT_EQ(FormatStationError(s), c.text);
    }
}

}  // namespace
}  // namespace quor

#include "core/project/engine.h"

namespace quor {
namespace {

TEST_F(UndoTest, HeadlessHostComputesTheRestoredMisfitThroughTheEngine) {
    const EngineEntryPoints saved = engine();
    engine().computeStationMisfit = [](StationData& st) { st.kindMisfit = {9.0909, NoValueMarker}; };
    edit(1);
    UndoRedo(u(), -1);
    engine() = saved;
    EXPECT_EQ(lineStation(0).kindMisfit[0], 9.0909);
    EXPECT_EQ(h->statusPanels[3], "9.1");
    EXPECT_EQ(h->count("caption: Model table Err=9.1%"), 1);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// A command that replaces another station's model records that station first: the current
// station stays current, and the recorded state belongs to the other station.
TEST_F(UndoTest, RecordingAnotherStationKeepsTheCurrentOne) {
    PushUndoOfStation(u(), 1);
    EXPECT_EQ(project.currentStation, 0);
    int slot = -1;
    for (int s = 0; s < UndoSlotCount; ++s)
        if (u().useCounters[static_cast<size_t>(s)] == u().cursor) slot = s;
    ASSERT_GE(slot, 0);
    EXPECT_EQ(u().slots[static_cast<size_t>(slot)].stationIndex, 1);
    EXPECT_EQ(u().slots[static_cast<size_t>(slot)].params[0][0], 100);
}

}  // namespace
}  // namespace quor
