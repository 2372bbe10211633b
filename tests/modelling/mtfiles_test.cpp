#include "modelling/mtfiles.h"

#include <gtest/gtest.h>

#include "core/settings/headless_host.h"

namespace quor {
namespace {

// A project without lines whose working stations stand at the given line positions.
po makeProject(std::initializer_list<double> positions) {
    po state;
    for (double p : positions) {
        StationData s;
        s.linePos = p;
        s.name = "S" + std::to_string(static_cast<int>(p));
        state.profile.stations.push_back(s);
    }
    state.profile.lineStations.shareWith(state.profile.stations);
    state.currentStation = 0;
    return state;
}

TEST(ParseMtRow, DropsFirstWordAndMarksNonNumbers) {
    EXPECT_EQ(ParseMtRow("per 1 2,5 x"), (arofdoubleM{1, 2.5, NoValueMarker}));
}

TEST(LoadMTData, BlockWithoutPositionGoesToCurrentStation) {
    ScopedHeadlessHost h;
    po state = makeProject({0, 100, 200});
    state.currentStation = 1;
    std::string error;
    ASSERT_TRUE(LoadMTDataText(state, "app.res 10 20 30\nfrq 1 10 100\nphase 40 41 42\n", error)) << error;
    const mtdata& s = state.profile.lineStations[1].mtSamples;
    ASSERT_EQ(s.size(), 3u);
    // Frequencies become periods, sorted ascending with their values.
    EXPECT_DOUBLE_EQ(s[0].period, 0.01);
    EXPECT_EQ(s[0].rhoObserved, 30);
    EXPECT_EQ(s[0].phaseObserved, 42);
    EXPECT_DOUBLE_EQ(s[2].period, 1);
    EXPECT_EQ(s[2].rhoObserved, 10);
    EXPECT_EQ(s[2].rhoComputed, NoValueMarker);
    EXPECT_EQ(s[2].weight, 1.0);
    EXPECT_TRUE(state.profile.lineStations[0].mtSamples.empty());
    // The views of the station follow (the command that loaded the file shows the MT plot).
    EXPECT_EQ(h->calls.back(), "update 1 1110");
}

TEST(LoadMTData, BlocksGoToNearestStationAndShortPhaseRowsLeaveMarkers) {
    ScopedHeadlessHost h;
    po state = makeProject({0, 1000, 1500, 2000});
    const char* text =
        "pos 1.5\n"
        "period 1 2 3\n"
        "ro_a 5 6 7\n"
        "phi 30\n"
        "pos 0.1\n"
        "pos 0.2\n"  // a second position line in a row is ignored
        "freq 7 8\n"  // not frequencies
        "per 4 5\n"
        "app.res 8 9\n";
    std::string error;
    ASSERT_TRUE(LoadMTDataText(state, text, error)) << error;
    EXPECT_EQ(h->calls[0], "mtpositions 1500 100");
    const mtdata& a = state.profile.lineStations[2].mtSamples;
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].phaseObserved, 30);
    EXPECT_EQ(a[1].phaseObserved, NoValueMarker);
    const mtdata& b = state.profile.lineStations[0].mtSamples;
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].period, 5);
    EXPECT_EQ(b[1].rhoObserved, 9);
}

TEST(LoadMTData, UntickedRecordsAreDroppedAndEditedPositionsUsed) {
    ScopedHeadlessHost h;
    po state = makeProject({0, 1000, 2000});
    h->mtRowsToUntick = {0, 1};
    h->mtPositionEdits = {{2, "1900,5"}};
    const char* text = "pos 0\nper 1 2\nro_a 1 2\npos 1\nper 1 2\nro_a 3 4\npos 0\nper 1 2\nro_a 5 6\n";
    std::string error;
    ASSERT_TRUE(LoadMTDataText(state, text, error)) << error;
    EXPECT_TRUE(state.profile.lineStations[0].mtSamples.empty());
    EXPECT_TRUE(state.profile.lineStations[1].mtSamples.empty());
    ASSERT_EQ(state.profile.lineStations[2].mtSamples.size(), 2u);
    EXPECT_EQ(state.profile.lineStations[2].mtSamples[0].rhoObserved, 5);
}

TEST(LoadMTData, PositionLineWithoutNumberFailsAndChangesNothing) {
    ScopedHeadlessHost h;
    po state = makeProject({0, 100});
    state.profile.lineStations[0].mtSamples = {MtSample{1.0, 7.0}};
    std::string error;
    EXPECT_FALSE(LoadMTDataText(state, "per 1 2\nro_a 1 2\npos here\n", error));
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(state.profile.lineStations[0].mtSamples.size(), 1u);
    EXPECT_EQ(state.profile.lineStations[0].mtSamples[0].rhoObserved, 7.0);
}

TEST(LoadMTData, WithLinesSamplesReachTheProjectStation) {
    ScopedHeadlessHost h;
    po state;
    for (int i = 0; i < 3; ++i) state.profile.stations.push_back(StationData{});
    state.profile.lines.push_back({{2, 0}, {}, {0, 500}});
    state.profile.lineStations.push_back(state.profile.stations[2]);
    state.profile.lineStations.push_back(state.profile.stations[0]);
    state.profile.lineStations[1].linePos = 500;
    state.currentStation = 0;
    std::string error;
    ASSERT_TRUE(LoadMTDataText(state, "pos 0.5\nper 1 2\nro_a 3 4\n", error));
    EXPECT_EQ(state.profile.lineStations[1].mtSamples.size(), 2u);
    EXPECT_EQ(state.profile.stations[0].mtSamples.size(), 2u);
    EXPECT_TRUE(state.profile.stations[2].mtSamples.empty());
}

TEST(LoadMDFData, RowsWeightsAndCarriedPhases) {
    ScopedHeadlessHost h;
    po state = makeProject({0, 1000});
    state.profile.lineStations[1].mtSamples = {MtSample{9, 1, 77.0}};
    const char* text =
        "0.1 1\n"
        "{\n"
        "header\n"
        "1.0\n"
        "12 15 ro_a\n"
        "1 1 ro_a_w\n"
        "50 60 phi\n"
        "}\n"
        "{\n"
        "header\n"
        "0\n"
        "ro_a 12 15\n"
        "}\n";
    std::string error;
    ASSERT_TRUE(LoadMDFDataText(state, text, "a.mdf", error)) << error;
    const mtdata& a = state.profile.lineStations[1].mtSamples;
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].rhoObserved, 12);
    EXPECT_EQ(a[1].rhoObserved, 15);
    EXPECT_EQ(a[0].phaseObserved, 50);
    EXPECT_EQ(a[0].rhoComputed, 77.0);  // existing sample keeps its computed value
    EXPECT_EQ(a[1].rhoComputed, 0.0);
    const mtdata& b = state.profile.lineStations[0].mtSamples;
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].rhoObserved, NoValueMarker);  // the word "ro_a" itself
    EXPECT_EQ(b[1].rhoObserved, 12);
    EXPECT_EQ(b[1].phaseObserved, 60);  // phases carried over from the previous block
}

TEST(LoadMDFData, M2dHasNoHeaderLineAndShortRowsFail) {
    ScopedHeadlessHost h;
    po state = makeProject({0, 1000});
    std::string error;
    ASSERT_TRUE(LoadMDFDataText(state, "1 2\n{\n1\nro_a 3 4 5\n}", "x.M2D", error)) << error;
    EXPECT_EQ(state.profile.lineStations[1].mtSamples.size(), 2u);
    po other = makeProject({0});
    EXPECT_FALSE(LoadMDFDataText(other, "1 2 3\n{\n1\nro_a 5\n}", "x.m2d", error));
    EXPECT_TRUE(other.profile.lineStations[0].mtSamples.empty());
}

}  // namespace
}  // namespace quor
