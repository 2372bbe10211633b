/*
 * Tests for the project data model: how a profile's working station array (lineStations) relates
 * to its station array, the shape of a freshly built station, and the project invariant checker.
 * makeStation and makeProfile build a consistent profile that every test starts from. A test then
 * either makes lineStations share the stations array, as when there are no lines, or fills it with
 * per-line copies, and checks that copying a ProfileData keeps that arrangement inside the copy.
 * The invariant tests start from a state that CheckProjectInvariants accepts with an empty
 * message, then break one rule at a time and expect a non-empty message.
 */
#include "core/project/project.h"

#include <functional>

#include <gtest/gtest.h>

namespace quor {
namespace {

// A station with a 3-layer model of both kinds over m spacings.
StationData makeStation(const std::string& name, size_t m) {
    StationData s;
    s.name = name;
    s.spacings.assign(m, 1.0);
    for (int k = 0; k < 2; ++k) {
        // OneCurve(m, v) gives a single row of m copies of v, as StationOfKindZeroOnly checks;
        // kind 1 gets only markers and is flagged absent in hasDataKind below.
        s.observed[k] = OneCurve(m, k == 0 ? 100.0 : NoValueMarker);
        s.computed[k] = OneCurve(m, 0.0);
        s.weights[k] = OneCurve(m, 1.0);
        // Three parameters per kind set the sizes that follow: three entries in each per-parameter
        // array, two thicknesses and three depths.
        s.params[k] = {10, 20, 30};
        s.paramLimits[k].assign(3, {});
        s.paramFixed[k].assign(3, false);
        s.paramRanges[k].assign(3, {});
    }
    s.hasDataKind = {true, false};
    s.hasParamKind = {true, true};
    s.thickness = {1, 2};
    s.thicknessLimits.assign(2, {});
    s.thicknessFixed.assign(2, false);
    s.thicknessRanges.assign(2, {});
    // Depths are the running sum of the thicknesses {1, 2} from 0, so they agree with them.
    s.depth = {0, 1, 3};
    s.depthLimits.assign(3, {});
    s.depthFixed.assign(3, false);
    s.depthRanges.assign(3, {});
    return s;
}

ProfileData makeProfile(size_t stations, size_t m) {
    ProfileData p;
    // All ten spacing tables get the same length m; the invariant check compares them, so
    // shortening one (ny in the breakage list) is reported.
    for (auto* a : {&p.sp, &p.mn, &p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(m, 0.0);
    for (size_t i = 0; i < stations; ++i) p.stations.push_back(makeStation("S" + std::to_string(i), m));
    return p;
}

TEST(ProjectModel, WithoutLinesWorkingCopyIsTheStationArray) {
    ProfileData p = makeProfile(3, 4);
    // With no lines the working copy is the station array itself, so the write through
    // lineStations must show in stations.
    p.lineStations.shareWith(p.stations);
    p.lineStations[1].params[0][0] = 555;
    EXPECT_EQ(p.stations[1].params[0][0], 555);
    // Appending through the shared working copy grows stations from 3 to 4.
    p.lineStations.push_back(makeStation("new", 4));
    EXPECT_EQ(p.stations.size(), 4u);

    // Copying the profile (a scratch project) keeps the two fields one array in the copy
    // and leaves the original alone.
    ProfileData copy = p;
    EXPECT_TRUE(copy.lineStations.sharesWith(copy.stations));
    EXPECT_FALSE(copy.stations.sharesWith(p.stations));
    copy.lineStations[0].name = "changed";
    EXPECT_EQ(copy.stations[0].name, "changed");
    EXPECT_EQ(p.stations[0].name, "S0");
}

TEST(ProjectModel, WithLinesWorkingCopiesAreIndependent) {
    ProfileData p = makeProfile(3, 4);
    // One line over stations 2 and 0; its third field holds one value per station, and a length
    // mismatch there is the "line lengths" breakage below.
    p.lines.push_back({{2, 0}, {}, {0.0, 10.0}});
    // Each working copy is a separate copy of its station that records its index in stations, so
    // the edit below leaves stations[2] at its original 10.
    for (int32_t idx : p.lines[0].stations) {
        p.lineStations.push_back(p.stations[static_cast<size_t>(idx)]);
        p.lineStations.items().back().lineIndex = idx;
    }
    p.lineStations[0].params[0][0] = 555;
    EXPECT_EQ(p.stations[2].params[0][0], 10);
    EXPECT_FALSE(p.lineStations.sharesWith(p.stations));
    EXPECT_EQ(p.lineStations[0].lineIndex, p.lines[0].stations[0]);
    ProfileData copy = p;
    EXPECT_FALSE(copy.lineStations.sharesWith(copy.stations));
    EXPECT_EQ(copy.lineStations[0].params[0][0], 555);
}

TEST(ProjectModel, StationOfKindZeroOnly) {
    StationData s = makeStation("a", 5);
    EXPECT_EQ(s.observed[1].size(), 1u);
    EXPECT_EQ(s.observed[1][0], arofdoubleM(5, NoValueMarker));
    EXPECT_EQ(s.layerCount(), 3);
    // A fresh station has no misfit yet, so kindMisfit holds the marker.
    EXPECT_EQ(s.kindMisfit[0], NoValueMarker);
}

TEST(ProjectModel, InvariantsHoldForAConsistentProject) {
    po state;
    state.profile = makeProfile(2, 4);
    state.profile.lineStations.shareWith(state.profile.stations);
    // currentStation may be any station index or -1; with two stations, 2 and -2 are the failing
    // cases in the next test.
    state.currentStation = 1;
    EXPECT_EQ(CheckProjectInvariants(state), "");
    state.currentStation = -1;
    EXPECT_EQ(CheckProjectInvariants(state), "");
}

TEST(ProjectModel, InvariantCheckCatchesEachBrokenInvariant) {
    struct Breakage {
        const char* what;
        std::function<void(po&)> breakIt;
    };
    // Each case breaks exactly one rule of a consistent two-station state; the description is
    // printed if the checker misses it.
    const Breakage cases[] = {
        {"spacing table lengths", [](po& s) { s.profile.ny.pop_back(); }},
        {"observed shape", [](po& s) { s.profile.stations[0].observed[1][0].pop_back(); }},
        {"weights rows", [](po& s) { s.profile.stations[1].weights[0].push_back({}); }},
        {"station spacings", [](po& s) { s.profile.stations[0].spacings.push_back(1); }},
        {"param count", [](po& s) { s.profile.stations[0].params[1].push_back(1); }},
        {"param limits", [](po& s) { s.profile.stations[0].paramLimits[0].pop_back(); }},
        {"thickness count", [](po& s) { s.profile.stations[0].thickness.push_back(1); }},
        {"depth flags", [](po& s) { s.profile.stations[1].depthFixed.pop_back(); }},
        {"stored model", [](po& s) {
             modrec& m = s.profile.stations[0].models[2];
             // Copies the station's LayerModel part into stored record 2, so the record is
             // consistent until the next line empties one of its arrays.
             static_cast<LayerModel&>(m) = s.profile.stations[0];
             m.thicknessRanges.clear();
         }},
        {"line lengths", [](po& s) { s.profile.lines.push_back({{0, 1}, {}, {0.0}}); }},
        {"line index", [](po& s) { s.profile.lines.push_back({{0, 7}, {}, {0.0, 1.0}}); }},
        {"current line", [](po& s) {
             // The added line is consistent in itself; only currentLine = 1, past the single line,
             // is wrong.
             s.profile.lines.push_back({{0}, {}, {0.0}});
             s.profile.currentLine = 1;
         }},
        {"current station", [](po& s) { s.currentStation = 2; }},
        {"current station below -1", [](po& s) { s.currentStation = -2; }},
    };
    for (const auto& c : cases) {
        // A fresh state for each case keeps one breakage from masking or adding to another.
        po state;
        state.profile = makeProfile(2, 4);
        state.profile.lineStations.shareWith(state.profile.stations);
        // The unbroken state must pass first, so a later failure can only come from breakIt.
        ASSERT_EQ(CheckProjectInvariants(state), "");
        c.breakIt(state);
        EXPECT_NE(CheckProjectInvariants(state), "") << c.what;
    }
}

TEST(ProjectModel, StartStateIsEmpty) {
    EXPECT_TRUE(project.profile.stations.empty());
    EXPECT_TRUE(project.profile.lines.empty());
    EXPECT_EQ(project.profile.currentLine, 0);
    EXPECT_EQ(project.undoRecord.cursor, -1);
}

}  // namespace
}  // namespace quor
