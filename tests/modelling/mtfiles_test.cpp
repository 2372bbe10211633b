#include "modelling/mtfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/settings/headless_host.h"
#include "modelling/mt1d.h"
#include "modelling/stationcompute.h"
#include "test_support.h"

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
    // The samples of a station without a model have no computed values, whatever it had before.
    for (const MtSample& m : a) {
        EXPECT_EQ(m.rhoComputed, NoValueMarker);
        EXPECT_EQ(m.phaseComputed, NoValueMarker);
    }
    const mtdata& b = state.profile.lineStations[0].mtSamples;
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].rhoObserved, NoValueMarker);  // the word "ro_a" itself
    EXPECT_EQ(b[1].rhoObserved, 12);
    EXPECT_EQ(b[1].phaseObserved, 60);  // phases carried over from the previous block
}

// A block loaded over samples of other periods: the station's samples carry the response of
// its model at the new periods, the same a fresh computation (as after reopening) gives, and
// nothing of the old periods' computed values.
TEST(LoadMDFData, BlockOverOtherPeriodsGetsTheResponseOfTheModel) {
    ScopedHeadlessHost h;
    po state;
    for (int i = 0; i < 2; ++i) state.profile.stations.push_back(StationData{});
    state.profile.lines.push_back({{1, 0}, {}, {0, 1000}});
    state.profile.lineStations.push_back(state.profile.stations[1]);
    state.profile.lineStations.push_back(state.profile.stations[0]);
    state.profile.lineStations[1].linePos = 1000;
    StationData& st = state.profile.lineStations[1];
    st.params[0] = {10, 300, 1000};
    st.thickness = {40, 200};
    // Eleven periods from 0.001 s, with their computed response.
    for (int k = 0; k < 11; ++k) st.mtSamples.push_back(MtSample{0.001 * std::pow(10.0, 0.5 * k), 50.0, 0, 1, 40.0, 0});
    MtForward1D(st.params[0], st.thickness, st.mtSamples);
    const mtdata old = st.mtSamples;
    // Six periods from 0.001 to 100 s, the first for the station with the model, the second for
    // the station without one.
    const char* text =
        "0.001 0.01 0.1 1 10 100\n"
        "{\nheader\n1\n"
        "11 12 13 14 15 16 ro_a\n"
        "41 42 43 44 45 46 phi\n"
        "}\n"
        "{\nheader\n0\n"
        "21 22 23 24 25 26 ro_a\n"
        "}\n";
    std::string error;
    ASSERT_TRUE(LoadMDFDataText(state, text, "b.mdf", error)) << error;
    const mtdata& a = state.profile.lineStations[1].mtSamples;
    ASSERT_EQ(a.size(), 6u);
    StationData fresh = state.profile.lineStations[1];
    for (MtSample& m : fresh.mtSamples) m.rhoComputed = m.phaseComputed = NoValueMarker;
    ComputeMtResponse(fresh);
    for (size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(a[k].rhoObserved, 11.0 + double(k));
        EXPECT_EQ(a[k].phaseObserved, 41.0 + double(k));
        EXPECT_EQ(a[k].rhoComputed, fresh.mtSamples[k].rhoComputed);
        EXPECT_EQ(a[k].phaseComputed, fresh.mtSamples[k].phaseComputed);
        // From the second period on the old samples were of other periods.
        if (k > 0) {
            EXPECT_NE(a[k].rhoComputed, old[k].rhoComputed);
            EXPECT_NE(a[k].phaseComputed, old[k].phaseComputed);
        }
    }
    // The survey's record of the station holds the same samples.
    const mtdata& record = state.profile.stations[0].mtSamples;
    ASSERT_EQ(record.size(), 6u);
    EXPECT_EQ(record[5].phaseComputed, a[5].phaseComputed);
    // Without a model there is nothing to compute.
    const mtdata& b = state.profile.lineStations[0].mtSamples;
    ASSERT_EQ(b.size(), 6u);
    for (const MtSample& m : b) {
        EXPECT_EQ(m.rhoComputed, NoValueMarker);
        EXPECT_EQ(m.phaseComputed, NoValueMarker);
    }
}

// A file that holds no block of samples is refused with a message; nothing changes, not even
// the views.
TEST(LoadMtFiles, FileWithoutMtDataIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        bool mdf;
        const char* text;
    };
    const Case cases[] = {
        {"two lines of text", false, "Survey notes\nnothing else\n"},
        {"empty", false, ""},
        {"positions without samples", false, "pos 0\nnote\npos 1\n"},
        {"a single period", false, "per 1\nro_a 5\n"},
        {"two lines of text (MDF)", true, "Survey notes\nnothing else\n"},
        {"periods without a block", true, "0.1 1 10\n"},
        {"a block of a single period", true, "1\n{\nheader\n0\nro_a 5\n}\n"},
        {"a block without resistivities", true, "1 2\n{\nheader\n0\nphi 40 41\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedHeadlessHost h;
        po state = makeProject({0, 1000});
        state.profile.lineStations[1].mtSamples = {MtSample{2, 7, 8, 1, 30, 31}, MtSample{5, 9, 10, 1, 32, 33}};
        const mtdata before = state.profile.lineStations[1].mtSamples;
        std::string error;
        const bool ok = c.mdf ? LoadMDFDataText(state, c.text, "n.mdf", error) : LoadMTDataText(state, c.text, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "The file holds no MT data");
        EXPECT_TRUE(state.profile.lineStations[0].mtSamples.empty());
        ASSERT_EQ(state.profile.lineStations[1].mtSamples.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(state.profile.lineStations[1].mtSamples[k].period, before[k].period);
            EXPECT_EQ(state.profile.lineStations[1].mtSamples[k].rhoComputed, before[k].rhoComputed);
        }
        EXPECT_TRUE(h->calls.empty());
    }
}

// Values the MT computation cannot use (a position, period, resistivity or phase that is not
// finite or beyond 1e20, a period not above 0) refuse the file with the message before the
// positions are shown; the samples the stations hold stay. Unreadable words stay "no value".
TEST(LoadMtFiles, ValuesTheComputationCannotUseRefuseTheFile) {
    struct Case {
        const char* name;
        bool mdf;
        const char* text;
    };
    const Case cases[] = {
        {"position 1e308", false, "pos 1e308\nper 1 2\nro_a 5 6\nphi 40 41\n"},
        {"position 1e18 km", false, "pos -1e18\nper 1 2\nro_a 5 6\n"},
        {"period 1e308", false, "pos 0\nper 1 1e308\nro_a 5 6\n"},
        {"period 0", false, "pos 0\nper 0 2\nro_a 5 6\n"},
        {"period -1", false, "per -1 2\nro_a 5 6\n"},
        {"frequency 0", false, "pos 0\nfrq 0 10\nro_a 5 6\n"},
        {"frequency 1e-308", false, "pos 0\nfrq 1e-308 10\nro_a 5 6\n"},
        // A period or frequency that does not read is no place for a sample.
        {"period nan", false, "pos 0\nper 1 nan\nro_a 1 2\n"},
        {"period inf", false, "pos 0\nper inf 1\nro_a 1 2\n"},
        {"period not a number", false, "per 1 x\nro_a 1 2\n"},
        {"period the no-value marker", false, "pos 0\nper 1 123456789\nro_a 1 2\n"},
        {"frequency nan", false, "pos 0\nfrq 1 nan\nro_a 1 2\n"},
        {"period nan in the second block", false, "pos 0\nper 1 2\nro_a 5 6\npos 1\nper * 2\nro_a 5 6\n"},
        {"resistivity 1e308", false, "pos 0\nper 1 2\nro_a 5 1e308\n"},
        {"phase -1e300", false, "pos 0\nper 1 2\nro_a 5 6\nphi -1e300 40\n"},
        {"in the second block", false, "pos 0\nper 1 2\nro_a 5 6\npos 1\nper 1 2\nro_a 1e308 6\n"},
        {"MDF position 1e308", true, "1 2\n{\nheader\n1e308\nro_a 5 6\n}\n"},
        {"MDF period 1e308", true, "1 1e308\n{\nheader\n0\nro_a 5 6\n}\n"},
        {"MDF period 0", true, "0 1\n{\nheader\n0\nro_a 5 6\n}\n"},
        {"MDF period the no-value marker", true, "1 123456789\n{\nheader\n0\nro_a 5 6\n}\n"},
        {"MDF resistivity 1e308", true, "1 2\n{\nheader\n0\nro_a 1e308 6\n}\n"},
        {"MDF phase 1e21", true, "1 2\n{\nheader\n0\nro_a 5 6\nphi 1e21 40\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedHeadlessHost h;
        po state = makeProject({0, 1000});
        state.profile.lineStations[0].mtSamples = {MtSample{2, 7, 8, 1, 30, 31}, MtSample{5, 9, 10, 1, 32, 33}};
        std::string error;
        const bool ok = c.mdf ? LoadMDFDataText(state, c.text, "n.mdf", error) : LoadMTDataText(state, c.text, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.rfind("Error in data file: ", 0), 0u) << error;
        ASSERT_EQ(state.profile.lineStations[0].mtSamples.size(), 2u);
        EXPECT_EQ(state.profile.lineStations[0].mtSamples[1].rhoObserved, 9);
        EXPECT_TRUE(state.profile.lineStations[1].mtSamples.empty());
        EXPECT_TRUE(h->calls.empty());  // neither the positions form nor a refresh
    }
    // Large but usable values are taken; resistivities and phases that are no numbers are
    // samples without a value.
    ScopedHeadlessHost h;
    po state = makeProject({0, 1000});
    std::string error;
    ASSERT_TRUE(LoadMTDataText(state, "pos 1\nper 1e5 9e19\nro_a 1e19 x\nphi -180 nan\n", error)) << error;
    const mtdata& s = state.profile.lineStations[1].mtSamples;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].period, 1e5);
    EXPECT_EQ(s[0].rhoObserved, 1e19);
    EXPECT_EQ(s[1].period, 9e19);
    EXPECT_EQ(s[1].rhoObserved, NoValueMarker);
    EXPECT_EQ(s[1].phaseObserved, NoValueMarker);
}

// Every word of the MDF period line from its first number on is a period: a word that is not a
// positive number below 1e20 refuses the file (in both MDF forms, after a label or without one,
// and as the first period) instead of letting the later resistivities and phases slide onto the
// periods before them; nothing changes.
TEST(LoadMDFData, PeriodLineWithAWordThatIsNoPeriodRefusesTheFile) {
    const char* const lines[] = {"0.01 W 1 10 100", "Periods 0.01 W 1 10 100", "W 0.01 1 10 100", "T, s W 0.1 1 10 100"};
    std::vector<std::string> periodLines;
    for (const char* word : {"nan", "inf", "-INF", "*", "0", "-1", "1e20", "1e30", "1O"})
        for (std::string line : lines) periodLines.push_back(line.replace(line.find('W'), 1, word));
    for (const std::string& periodLine : periodLines) {
        for (const char* name : {"s.mdf", "s.m2d"}) {
            SCOPED_TRACE(periodLine + " in " + name);
            ScopedHeadlessHost h;
            po state = makeProject({0, 1000});
            state.profile.lineStations[0].mtSamples = {MtSample{2, 7, 8, 1, 30, 31}, MtSample{5, 9, 10, 1, 32, 33}};
            const std::string header = std::string(name) == "s.mdf" ? "skip\n" : "";
            const std::string text = periodLine + "\n{\n" + header +
                                     "0.05\n100 120 140 150 160 ro_a\n45 40 35 30 25 phi\n}\n";
            std::string error;
            EXPECT_FALSE(LoadMDFDataText(state, text, name, error));
            EXPECT_EQ(error.rfind("Error in data file", 0), 0u) << error;
            const mtdata& s = state.profile.lineStations[0].mtSamples;
            ASSERT_EQ(s.size(), 2u);
            EXPECT_EQ(s[1].period, 5);
            EXPECT_EQ(s[1].rhoObserved, 9);
            EXPECT_EQ(s[1].phaseObserved, 32);
            EXPECT_TRUE(state.profile.lineStations[1].mtSamples.empty());
            EXPECT_TRUE(h->calls.empty());
        }
    }
    // The same file with a readable period keeps every value on its own period.
    ScopedHeadlessHost h;
    po state = makeProject({0, 1000});
    std::string error;
    ASSERT_TRUE(LoadMDFDataText(state, "0.01 0.1 1 10 100\n{\nskip\n0.05\n100 120 140 150 160 ro_a\n45 40 35 30 25 phi\n}\n",
                                "s.mdf", error))
        << error;
    const mtdata& s = state.profile.lineStations[0].mtSamples;
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[2].period, 1);
    EXPECT_EQ(s[2].rhoObserved, 140);
    EXPECT_EQ(s[2].phaseObserved, 35);
}

// An MDF period line that begins with its label ("Periods 0.01 0.1 1 10 100"): the words before
// the first number are skipped, and every value goes to its own period, in both MDF forms.
TEST(LoadMDFData, ALabelBeforeThePeriodsIsSkipped) {
    for (const char* name : {"mt/labelled_periods.mdf", "mt/labelled_periods.m2d"}) {
        SCOPED_TRACE(name);
        ScopedHeadlessHost h;
        po state = makeProject({0, 1000});
        std::string error;
        ASSERT_TRUE(LoadMDFData(state, test::dataPath(name), error)) << error;
        const mtdata& s = state.profile.lineStations[0].mtSamples;
        ASSERT_EQ(s.size(), 5u);
        const double period[] = {0.01, 0.1, 1, 10, 100}, rho[] = {100, 120, 140, 150, 160}, phase[] = {45, 40, 35, 30, 25};
        for (size_t k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(s[k].period, period[k]);
            EXPECT_EQ(s[k].rhoObserved, rho[k]);
            EXPECT_EQ(s[k].phaseObserved, phase[k]);
        }
        EXPECT_TRUE(state.profile.lineStations[1].mtSamples.empty());
    }
}

// An apparent resistivity of 0 or below is no value, as an unreadable one is, in the keyword
// and both MDF forms; the phases of those periods stay.
TEST(LoadMtFiles, ResistivitiesOfZeroOrBelowAreNoValue) {
    struct Case {
        const char* name;
        const char* fileName;  // nullptr: the keyword form
        const char* text;
    };
    const Case cases[] = {
        {"keyword", nullptr, "pos 0.075\nper 0.1 1 10 100\napp.res 100 0 -5 abc\npha 45 abc 43 42\n"},
        {"MDF", "s.mdf", "0.1 1 10 100\n{\nskip\n0.075\n100 0 -5 abc ro_a\n45 abc 43 42 phi\n}\n"},
        {"M2D", "s.m2d", "0.1 1 10 100\n{\n0.075\n100 -0 -5e-3 abc ro_a\n45 abc 43 42 phi\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedHeadlessHost h;
        po state = makeProject({0, 1000});
        std::string error;
        ASSERT_TRUE(c.fileName ? LoadMDFDataText(state, c.text, c.fileName, error) : LoadMTDataText(state, c.text, error))
            << error;
        const mtdata& s = state.profile.lineStations[0].mtSamples;
        ASSERT_EQ(s.size(), 4u);
        const double rho[] = {100, NoValueMarker, NoValueMarker, NoValueMarker};
        const double pha[] = {45, NoValueMarker, 43, 42};
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(s[k].rhoObserved, rho[k]);
            EXPECT_EQ(s[k].phaseObserved, pha[k]);
        }
    }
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
