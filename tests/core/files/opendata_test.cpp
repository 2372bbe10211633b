#include "core/files/opendata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

#include "core/numerics/arrayops.h"
#include "core/numerics/emratio.h"
#include "core/project/engine.h"
#include "core/files/dataexport.h"
#include "core/files/foreign_readers.h"
#include "core/project/forwardstate.h"
#include "core/settings/headless_host.h"
#include "core/project/linegeometry.h"
#include "core/project/lines.h"
#include "core/files/nativefile.h"
#include "core/numerics/numtext.h"
#include "core/project/prepare.h"
#include "core/files/projectstream.h"
#include "core/files/textfile.h"
#include "test_support.h"

namespace quor {
namespace {

constexpr double X = NoValueMarker;

std::string path(const char* name) { return test::dataPath(std::string("open/") + name); }

std::string fileBytes(const std::string& file) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
    return bytes;
}

std::vector<std::string> names(const StationArray& a) {
    std::vector<std::string> out;
    for (const StationData& s : a) out.push_back(s.name);
    return out;
}

// Loads go through the real open routine with a headless host and a stand-in forward engine
// that copies the observed values into the computed ones and counts the stations it computed.
class OpenData : public ::testing::Test {
protected:
    void SetUp() override {
        project = po{};
        topographyPoints.clear();
        topographyPointsOriginal.clear();
        surveyPlan = SurveyPlan{};
        newProjectFlag = true;
        inversionRunning = false;
        engine().computeStation = [this](StationData& s, bool withMt, bool withMisfit) {
            ++computed;
            EXPECT_TRUE(withMt);
            EXPECT_TRUE(withMisfit);
            s.computed = s.observed;
        };
        engine().prepareElectrodeGeometry = [this](const ProfileData& p) {
            ++geometryCalls;
            geomFactors.assign(p.sp.size(), 0.0);
            for (size_t i = 0; i < p.sp.size(); ++i) geomFactors[i] = 2.0 * p.sp[i];
        };
    }
    void TearDown() override {
        engine() = EngineEntryPoints{};
        project = po{};
    }
    std::vector<std::string> statusTexts(int panel) {
        std::vector<std::string> out;
        const std::string prefix = "status " + std::to_string(panel) + ": ";
        for (const std::string& c : host_->calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
        return out;
    }

    ScopedHeadlessHost host_;
    int computed = 0;
    int geometryCalls = 0;
};

TEST_F(OpenData, LoadsSortsAndBuildsTheDefaultLine) {
    ASSERT_TRUE(OpenDataFile(0, path("four_stations.qlf")));
    const ProfileData& p = project.profile;
    EXPECT_EQ(p.fileName, path("four_stations.qlf"));
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);

    // Spacings sorted, data and electrode positions follow their spacing.
    EXPECT_EQ(p.sp, (arofdoubleM{10, 20, 30}));
    EXPECT_EQ(p.mx, (arofdoubleM{7, 17, 27}));  // d = first spacing of the file / 5 = 6
    EXPECT_EQ(p.nx, (arofdoubleM{13, 23, 33}));

    // Y all 0: no plan spread, no dialog; one line through the farthest pair B (X 0) and C (X 30).
    EXPECT_EQ(host_->count("linesdialog"), 0);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0].points, (arofcomplexM{{0, 0}, {30, 0}}));
    EXPECT_EQ(names(p.stations), (std::vector<std::string>{"A", "B", "C", "D"}));  // file order
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"B", "D", "A", "C"}));  // along the line
    EXPECT_EQ(p.lines[0].stations, (arofintM{1, 3, 0, 2}));
    EXPECT_EQ(p.lines[0].values, (arofdoubleM{0, 10, 20, 30}));
    for (size_t j = 0; j < p.lineStations.size(); ++j) {
        EXPECT_EQ(p.lineStations[j].lineIndex, p.lines[0].stations[j]);
        EXPECT_EQ(p.lineStations[j].linePos, p.lineStations[j].x);
    }
    const StationData& a = p.lineStations[2];
    EXPECT_EQ(a.observed[0], (ararofdoubleM{{1, 2, 3}}));
    EXPECT_EQ(a.observed[1], (ararofdoubleM{{0.1, 0.2, 0.3}}));
    EXPECT_EQ(a.spacings, p.sp);
    EXPECT_EQ(a.spacingRange, (PerKind<double>{10, 30}));

    // Elevations from the highest station (Z 95, 110, 100, 120 along the line).
    EXPECT_EQ(lineTopElevation, 120);
    EXPECT_EQ(p.minZ, 95);
    EXPECT_EQ(p.maxZ, 120);
    std::vector<double> elevations;
    for (const StationData& s : p.lineStations) elevations.push_back(s.elevation);
    EXPECT_EQ(elevations, (std::vector<double>{25, 10, 20, 0}));

    // Progress per station, emptied at the end; every station computed once, geometry built once.
    EXPECT_EQ(statusTexts(5), (std::vector<std::string>{"25 % processed", "50 % processed", "75 % processed",
                                                        "100 % processed", ""}));
    EXPECT_EQ(host_->processMessagesCount, 4);
    EXPECT_EQ(computed, 4);
    EXPECT_EQ(geometryCalls, 1);
    EXPECT_EQ(p.lineStations[0].computed[0], p.lineStations[0].observed[0]);

    EXPECT_EQ(p.hasDataKind, (PerKind<bool>{true, true}));
    EXPECT_EQ(host_->count("viewkinds 11 11"), 1);
    EXPECT_EQ(host_->count("layout"), 1);
    EXPECT_TRUE(host_->lineSelectorShown);
    EXPECT_EQ(host_->lineCount, 1);
    EXPECT_TRUE(host_->saveEnabled);
    EXPECT_EQ(project.currentStation, 0);
    EXPECT_TRUE(project.undoRecord.pushed);
    EXPECT_TRUE(newProjectFlag);
}

TEST_F(OpenData, ProgressRoundsHalvesToEven) {
    std::string text = "0 0\n1 2 3\n";
    for (int i = 0; i < 8; ++i) text += "{\nS" + std::to_string(i) + "\n" + std::to_string(i) + "\nro_a 1 2 3\n}\n";
    const std::string file = ::testing::TempDir() + "/eight.qlf";
    ASSERT_TRUE(WriteFileAtomic(file, text));
    ASSERT_TRUE(OpenDataFile(0, file));
    EXPECT_EQ(statusTexts(5), (std::vector<std::string>{"12 % processed", "25 % processed", "38 % processed",
                                                        "50 % processed", "62 % processed", "75 % processed",
                                                        "88 % processed", "100 % processed", ""}));
}

TEST_F(OpenData, LinesFromTheFileAreSortedByChainage) {
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    ProfileData& p = project.profile;
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.currentLine, 0);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L1b", "L1c", "L1a"}));
    EXPECT_EQ(p.lines[0].stations, (arofintM{1, 2, 0}));
    EXPECT_EQ(p.lines[0].values, (arofdoubleM{10, 20, 30}));
    EXPECT_EQ(p.lineStations[0].linePos, 10);  // plan spread: positions are the chainages
    EXPECT_EQ(host_->count("linesdialog"), 0);   // the file brought its lines
    EXPECT_EQ(host_->lineCount, 2);
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
}

TEST_F(OpenData, SwitchingLinesKeepsEdits) {
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    ProfileData& p = project.profile;
    p.lineStations[0].observed[0][0][1] = 99;  // L1b, station 1
    p.lineStations[2].name = "L1a edited";     // station 0

    StoreLineStations();
    SelectLine(1, true);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L2b", "L2a"}));
    EXPECT_EQ(p.lineStations[0].lineIndex, 4);
    p.lineStations[1].observed[0][0][0] = 77;  // L2a, station 3

    StoreLineStations();
    SelectLine(0, true);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L1b", "L1c", "L1a edited"}));
    EXPECT_EQ(p.lineStations[0].observed[0][0][1], 99);
    EXPECT_EQ(p.stations[3].observed[0][0][0], 77);

    // The line lost a station meanwhile (the dialog removed it): the working copies still go
    // back to their own stations.
    p.lineStations[2].name = "L1a again";
    p.lines[0].stations.pop_back();
    p.lines[0].values.pop_back();
    StoreLineStations();
    EXPECT_EQ(p.stations[0].name, "L1a again");
    EXPECT_EQ(p.stations[1].observed[0][0][1], 99);

    // Selecting a line that does not exist changes nothing.
    const auto before = names(p.lineStations);
    SelectLine(5, true);
    SelectLine(-1, true);
    EXPECT_EQ(names(p.lineStations), before);
}

TEST_F(OpenData, ALineOfTheSameSizeClassGoesToTheLayoutShown) {
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    // Without a layout shown the layout is built for the line.
    host_->calls.clear();
    StoreLineStations();
    SelectLine(1, true);
    EXPECT_EQ(host_->count("layout"), 1);
    EXPECT_EQ(host_->count("attach"), 0);
    // With one the line is handed to its views.
    host_->layoutShown = true;
    host_->calls.clear();
    StoreLineStations();
    SelectLine(0, true);
    EXPECT_EQ(host_->count("attach"), 1);
    EXPECT_EQ(host_->count("layout"), 0);
}

TEST_F(OpenData, SpacingRangeFromTheLinesDialog) {
    host_->onLinesDialog = [](SurveyPlan& plan) {
        EXPECT_EQ(plan.rangeMinText, "1");
        EXPECT_EQ(plan.rangeMaxText, "100");
        plan.rangeMinText = "5";
        plan.rangeMaxText = "50";
        return true;
    };
    ASSERT_TRUE(OpenDataFile(0, path("spread_range.qlf")));
    EXPECT_EQ(host_->count("linesdialog"), 1);  // plan spread: the dialog is shown
    const ProfileData& p = project.profile;
    EXPECT_EQ(p.sp, (arofdoubleM{5, 10}));
    for (const auto* a : {&p.mn, &p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) EXPECT_EQ(a->size(), 2u);
    EXPECT_EQ(p.mx, (arofdoubleM{5 - 0.1, 10 - 0.1}));
    ASSERT_EQ(p.lineStations.size(), 2u);
    EXPECT_EQ(p.lineStations[0].observed[0], (ararofdoubleM{{5, 10}}));
    EXPECT_EQ(p.lineStations[1].observed[0], (ararofdoubleM{{6, 11}}));
    EXPECT_EQ(p.lineStations[1].weights[0][0].size(), 2u);
    EXPECT_EQ(p.lineStations[1].linePos, 50);  // chainage along the line P1 -> P2
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
}

TEST_F(OpenData, SpacingsSortedByMnFirst) {
    ASSERT_TRUE(OpenDataFile(0, path("mn_first.qlf")));
    const ProfileData& p = project.profile;
    EXPECT_EQ(p.sp, (arofdoubleM{10, 20, 30, 10, 20, 30}));
    EXPECT_EQ(p.mn, (arofdoubleM{1, 1, 1, 5, 5, 5}));
    EXPECT_EQ(p.mx, (arofdoubleM{9.5, 19.5, 29.5, 7.5, 17.5, 27.5}));
    EXPECT_EQ(p.lineStations[0].observed[0], (ararofdoubleM{{101, 201, 301, 105, 205, 305}}));
}

// MN lengths that differ only by rounding (as lengths computed from electrode positions do) are
// one length: the spacings keep their ascending order.
TEST_F(OpenData, MnLengthsEqualButForRoundingSortBySpacing) {
    ASSERT_TRUE(OpenDataFile(0, path("mn_noise.qlf")));
    const ProfileData& p = project.profile;
    EXPECT_EQ(p.sp, (arofdoubleM{1.5, 2, 20, 30}));
    EXPECT_EQ(p.mn, (arofdoubleM{0.30000000000000004, 0.3, 0.29999999999999716, 0.2999999999999998}));
    EXPECT_EQ(p.lineStations[0].observed[0], (ararofdoubleM{{11, 12, 13, 14}}));
}

TEST_F(OpenData, OneStationAndItsDisplayRanges) {
    ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
    const ProfileData& p = project.profile;
    EXPECT_TRUE(p.lines.empty());
    EXPECT_TRUE(p.lineStations.sharesWith(p.stations));
    EXPECT_FALSE(host_->lineSelectorShown);
    const StationData& s = p.lineStations[0];
    EXPECT_EQ(s.elevation, 0);
    EXPECT_EQ(s.positiveRange[0], (PerKind<double>{5, 500}));
    EXPECT_EQ(s.axisRange[0], (PerKind<double>{0, 1000}));
    EXPECT_EQ(s.logThreshold[0], 10);
    EXPECT_EQ(s.logHalfThreshold[0], 5);
    EXPECT_EQ(s.axisRange[1], (PerKind<double>{-10, 10}));
    EXPECT_EQ(s.logThreshold[1], 1);
    EXPECT_EQ(s.logHalfThreshold[1], 0.5);
    EXPECT_EQ(p.smallestPositive[1], 1);
    EXPECT_EQ(p.nearestNegative[1], -2);
    EXPECT_EQ(p.farthestNegative[1], -2);
}

TEST_F(OpenData, ResistanceDataTimesGeometricFactor) {
    ASSERT_TRUE(OpenDataFile(0, path("resistance.qlf")));
    EXPECT_EQ(project.profile.lineStations[0].observed[0], (ararofdoubleM{{20, 40, 60, X}}));
    // Any other frequency leaves the values alone.
    ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
    EXPECT_EQ(project.profile.lineStations[0].observed[0], (ararofdoubleM{{5, 50, 500}}));
}

// The kind-0 values of every station of the project by name: (spacing, MN length, value) of
// each value it holds, so that projects with other spacing tables compare.
using StationValues = std::map<std::string, std::vector<std::tuple<double, double, double>>>;
StationValues kindZeroValues() {
    StationValues out;
    const ProfileData& p = project.profile;
    for (const StationData& s : p.stations) {
        auto& values = out[s.name];
        const arofdoubleM& c = s.observed[0].at(0);
        for (size_t i = 0; i < c.size(); ++i)
            if (!IsMissing(c[i])) values.emplace_back(p.sp.at(i), i < p.mn.size() ? p.mn[i] : 0.0, c[i]);
        std::sort(values.begin(), values.end());
    }
    return out;
}

// Resistance data added to a resistance project: only the added stations are converted to
// apparent resistivity; the stations the project holds were converted when they were loaded
// (from the data file, or saved so in the project file) and keep their values. The added
// stations hold what the added file gives when it is opened alone.
TEST_F(OpenData, AddedResistanceDataConvertOnlyTheAddedStations) {
    const std::string dir = ::testing::TempDir();
    const std::string moreQlf = dir + "/resistance_more.qlf";
    ASSERT_TRUE(WriteFileAtomic(moreQlf, "8 0\n1 2 3 5\n{\nR2\n10\nro_a 5 5 5 5\n}\n"));
    const std::string savedQlp = dir + "/resistance_saved.qlp";
    const std::string firstVes = dir + "/resistance_first.ves";
    ASSERT_TRUE(WriteFileAtomic(firstVes, "Freq = 8\nname: V1\nXYZ: 40 0 0\nAB/2 MN ro_a\n1 0.5 50\n"
                                          "2 0.5 60\n4 1 70\n8 1 80\n"));
    const std::string moreVes = dir + "/resistance_more.ves";
    ASSERT_TRUE(WriteFileAtomic(moreVes, "Freq = 8\nname: V2\nXYZ: 60 0 0\nAB/2 MN ro_a\n1 0.5 5\n"
                                         "2 0.5 6\n4 1 7\n16 1 9\n"));
    struct Case {
        const char* what;
        std::string held, added;
        bool saveAsProject;  // the held project is saved and opened again before the add
    };
    const Case cases[] = {
        {"data file", path("resistance.qlf"), moreQlf, false},
        {"saved project", path("resistance.qlf"), moreQlf, true},
        {"foreign files", firstVes, moreVes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenDataFile(0, c.added));
        const StationValues alone = kindZeroValues();
        ASSERT_TRUE(OpenDataFile(0, c.held));
        if (c.saveAsProject) {
            std::string error;
            const StationValues converted = kindZeroValues();
            ASSERT_TRUE(SaveProject(savedQlp, error)) << error;
            ASSERT_TRUE(OpenDataFile(0, savedQlp));
            EXPECT_EQ(kindZeroValues(), converted);  // the file holds them converted
        }
        StationValues expected = kindZeroValues();
        for (const auto& [name, values] : alone) ASSERT_TRUE(expected.emplace(name, values).second) << name;

        host_->yesNoAnswers = {true};
        ASSERT_TRUE(OpenDataFile(0, c.added));
        EXPECT_TRUE(host_->messages.empty());
        EXPECT_EQ(project.profile.frequencies[0], 8);
        EXPECT_EQ(kindZeroValues(), expected);
        EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
    }
    // The numbers of the first case (geometric factor 2 x spacing): the held station keeps
    // 20, 40, 60, the added one gets 10, 20, 30, 50.
    ASSERT_TRUE(OpenDataFile(0, path("resistance.qlf")));
    host_->yesNoAnswers = {true};
    ASSERT_TRUE(OpenDataFile(0, moreQlf));
    const ProfileData& p = project.profile;
    EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 3, 4, 5}));
    ASSERT_EQ(names(p.stations), (std::vector<std::string>{"R", "R2"}));
    EXPECT_EQ(p.stations[0].observed[0], (ararofdoubleM{{20, 40, 60, X, X}}));
    EXPECT_EQ(p.stations[1].observed[0], (ararofdoubleM{{10, 20, 30, X, 50}}));
}

// The program's own ".ves" export of resistance data, read back as a new project, gives the
// project's values: the file keeps the header's frequency 8, so it must hold resistances, which
// the read multiplies by the geometric factors once. The stand-in geometry here gives every
// spacing the factor of its electrode positions on the line, as the forward engine does for a
// layout read from a ".ves" file. Both the observed and the computed export (the stand-in engine
// computes the observed values); they agree to the last binary digits of the written resistance.
TEST_F(OpenData, ResistanceExportReadsBackToTheSameValues) {
    engine().prepareElectrodeGeometry = [](const ProfileData& p) {
        geomFactors.assign(p.sp.size(), 0.0);
        for (size_t i = 0; i < p.sp.size(); ++i) geomFactors[i] = LineLayoutFactor(p.ax[i], p.bx[i], p.mx[i], p.nx[i]);
    };
    const std::string dir = ::testing::TempDir();
    const std::string withMn = dir + "/resistance_mn.qlf";
    ASSERT_TRUE(WriteFileAtomic(withMn, "8 0\n1 2 3 5\n0.5 0.5 1 1\n{\nR2\n10\nro_a 5 * 7 0.3\neta_a 1 2 3 4\n}\n"));
    const std::string fine = dir + "/resistance_fine.qlf";
    ASSERT_TRUE(WriteFileAtomic(fine, "8 0\n1.5 3 4.5 6\n0.25 0.25 0.75 1\n{\nR3\n10\nro_a 0.5 0.25 0.125 0.0625\n}\n"));
    auto spacingValues = [](bool observed) {
        std::map<double, double> out;
        const ProfileData& p = project.profile;
        EXPECT_EQ(p.stations.size(), 1u);
        const ararofdoubleM& m = observed ? p.stations.at(0).observed[0] : p.stations.at(0).computed[0];
        for (size_t i = 0; i < p.sp.size(); ++i)
            if (!IsMissing(m.at(0).at(i))) out[p.sp[i]] = m[0][i];
        return out;
    };
    for (const std::string& file : {path("resistance.qlf"), withMn, fine}) {
        for (bool observed : {true, false}) {
            SCOPED_TRACE(file + (observed ? " observed" : " computed"));
            ASSERT_TRUE(OpenDataFile(0, file));
            const std::map<double, double> held = spacingValues(observed);
            ASSERT_EQ(held.size(), file == path("resistance.qlf") || file == withMn ? 3u : 4u);
            const arofdoubleM eta = project.profile.stations[0].observed[1][0];
            const std::string exported = dir + "/resistance_back.ves";
            ASSERT_TRUE(WriteDataText(exported, project.profile, observed));
            EXPECT_EQ(fileBytes(exported).substr(0, 30), "freq  8.00000000000000E+0000\r\n");

            project = po{};
            ASSERT_TRUE(OpenDataFile(0, exported));
            EXPECT_EQ(project.profile.frequencies.at(0), 8);
            const std::map<double, double> back = spacingValues(true);
            ASSERT_EQ(back.size(), held.size());
            for (const auto& [sp, value] : held) EXPECT_NEAR(back.at(sp), value, 1e-15 * value) << sp;
            if (file == withMn) {
                // The spacing without a resistivity comes back with its chargeability.
                EXPECT_EQ(project.profile.sp, (arofdoubleM{1, 2, 3, 5}));
                EXPECT_EQ(project.profile.stations[0].observed[0].at(0).at(1), X);
                EXPECT_EQ(project.profile.stations[0].observed[1], (ararofdoubleM{{1, 2, 3, 4}}));
            }
        }
    }
}

// Resistances of a ".ves" file of frequency 8 reach the project in full: a value rounded to two
// decimals on the way would change its apparent resistivity by percents.
TEST_F(OpenData, VesResistancesKeepTheirDigits) {
    const std::string file = ::testing::TempDir() + "/small_resistances.ves";
    ASSERT_TRUE(WriteFileAtomic(file, "Freq = 8\nname: V1\nXYZ: 40 0 0\nAB/2 MN ro_a\n1 0.5 0.0105\n"
                                      "2 0.5 0.000637\n4 1 0.4567\n8 1 12.3456789\n"));
    ASSERT_TRUE(OpenDataFile(0, file));
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.sp, (arofdoubleM{1, 2, 4, 8}));
    const arofdoubleM expected{0.0105 * 2, 0.000637 * 4, 0.4567 * 8, 12.3456789 * 16};
    const arofdoubleM& got = p.stations.at(0).observed[0].at(0);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << i;
}

// An item of an ".es" list that is not a number ("*", "nan") is no value at its own spacing; the
// items after it keep theirs. A spacing whose resistivity has no value keeps its chargeability,
// and a point measured for chargeability only is a station.
TEST_F(OpenData, EsListItemThatIsNotANumberKeepsItsPlace) {
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("readers/missing_items.es")));
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.sp, (arofdoubleM{10, 20, 40, 80}));
    ASSERT_EQ(p.stations.size(), 3u);
    const StationData& e1 = p.stations[0];
    const StationData& e2 = p.stations[1];
    EXPECT_EQ(e1.name, "E1");
    EXPECT_EQ(e1.observed[0].at(0), (arofdoubleM{100.12, X, 300.46, 400.79}));
    EXPECT_EQ(e1.observed[1].at(0), (arofdoubleM{1.23, 2.35, X, 4.57}));
    EXPECT_EQ(e2.name, "E2");
    EXPECT_EQ(e2.observed[0].at(0), (arofdoubleM{50, 60, 70, 80}));
    EXPECT_EQ(e2.observed[1].at(0), (arofdoubleM{X, 2.5, 3.5, 4.5}));
    const StationData& e3 = p.stations[2];
    EXPECT_EQ(e3.name, "E3");
    EXPECT_EQ(e3.observed[0].at(0), (arofdoubleM{X, X, X, X}));
    EXPECT_EQ(e3.observed[1].at(0), (arofdoubleM{1, 2, 3, 4}));
    EXPECT_TRUE(p.hasDataKind[1]);
}

// An item of an ".es" layout list (or of a layer model) that is not a number places nothing: the
// file is refused with the reason, and the loaded project stays, where the plain reading reads no
// station either (here: resistivities with their unit on them, "100Ohm.m", are no plain numbers).
TEST_F(OpenData, EsLayoutOrModelListThatIsNotANumberIsRefused) {
    const std::string array = "[Array 1]\nabscissa = 10; 20; 40\na1m = 9; 19; 39\na1n = 11; 21; 41\n";
    const std::string point = "[Point]\nname = E1\ndata = 100Ohm.m; 200Ohm.m; 300Ohm.m\n";
    const struct Case {
        std::string text, reason;
    } cases[] = {
        {"[Array 1]\nabscissa = 10; 20; 40\na1m = 9; x; 19; 39\na1n = 11; 21; 41\n" + point,
         "Error in data file: item 2 (\"x\") of \"a1m\" in array 1 is not a number."},
        {"[Array 1]\nabscissa = 10;; 20; 40\na1m = 9; 19; 39\na1n = 11; 21; 41\n" + point,
         "Error in data file: item 2 (empty) of \"abscissa\" in array 1 is not a number."},
        {array + "[Array 2]\nabscissa = 10\na1m = 9\nb1n = *\n" + point,
         "Error in data file: item 1 (\"*\") of \"b1n\" in array 2 is not a number."},
        {array + point + "[Point]\ndata = 1Ohm.m; 2Ohm.m; 3Ohm.m\nmodel ro = 10; *; 1000\nmodel h = 5; 10\n",
         "Error in data file: item 2 (\"*\") of \"model ro\" in point 2 is not a number."},
        // A word that holds a digit and is no number is named as the file has it.
        {"[Array 1]\nabscissa = 10; 20; 40\na1m = 9; 1.2k; 39\na1n = 11; 21; 41\n" + point,
         "Error in data file: item 2 (\"1.2k\") of \"a1m\" in array 1 is not a number."},
    };
    const std::string file = ::testing::TempDir() + "/refused_list.es";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
        const std::vector<std::string> before = names(project.profile.stations);
        ASSERT_TRUE(WriteFileAtomic(file, c.text));
        host_->messages.clear();
        EXPECT_FALSE(OpenDataFile(0, file));
        EXPECT_EQ(host_->messages, (std::vector<std::string>{c.reason}));
        EXPECT_EQ(names(project.profile.stations), before);
    }
    // A file the plain reading reads is never refused: "a1m = 9; x; 19; 39" is read as the plain
    // reading reads it, the word passed over.
    ASSERT_TRUE(WriteFileAtomic(file, "[Array 1]\nabscissa = 10; 20; 40\na1m = 9; x; 19; 39\n[Point]\nname = E1\n"
                                      "data = 100; 200; 300\n"));
    host_->messages.clear();
    ASSERT_TRUE(OpenDataFile(0, file));
    EXPECT_EQ(names(project.profile.stations), std::vector<std::string>{"E1"});
    EXPECT_EQ(project.profile.sp, (arofdoubleM{10, 20, 40}));
}

// A coordinate the converters write reads back as a number, also the largest double (which
// rounds up past the double range at 15 digits), and an item of a station's position line that
// does not read is no value in its own place: it never gives the next item's value to it.
TEST_F(OpenData, PositionItemThatDoesNotReadKeepsItsPlace) {
    const struct Case {
        const char* file;
        std::string text;  // written to the file, or empty for the fixture of that name
        double x, y, z;
    } cases[] = {
        {"readers/largest_location.usf", "", 1.79769313486231e308, 9, 0},
        // The position line of the largest double as the converters wrote it before: no number.
        {"largest_x.qlf",
         "0 5\n1 2 4\nmn 1 1 1\nAx -1 -2 -4\nMx -0.5 -0.5 -0.5\nNx 0.5 0.5 0.5\nBx 1 2 4\n{\nU1\n"
         " 0.00000000000000E+0000  0.00000000000000E+0000  1.79769313486232E+0308  9.00000000000000E+0000\n"
         "ro_a 100 110 120\n}\n",
         X, 9, 0},
        {"star_x.qlf", "0 0\n1 2 4\n{\nA\n5 2 * 7\nro_a 100 110 120\n}\n", X, 7, 2},
        {"star_y.qlf", "0 0\n1 2 4\n{\nA\n5 2 30 *\nro_a 100 110 120\n}\n", 30, X, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = test::dataPath(c.file);
        if (!c.text.empty()) {
            file = ::testing::TempDir() + "/" + c.file;
            ASSERT_TRUE(WriteFileAtomic(file, c.text));
        }
        ASSERT_TRUE(OpenDataFile(0, file));
        ASSERT_EQ(project.profile.stations.size(), 1u);
        const StationData& s = project.profile.stations[0];
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.z, c.z);
    }
}

// A label or unit word beside the numbers of a list ("pos:", "(Ohm.m)", "X:", "m", "n=") is no
// item: the numbers keep the places they have without it. An item that stands for a number but
// does not read ("*", "1x0", "1.2.3") keeps its place as no value, or refuses the file where a
// list without that value places nothing; no value ever moves to another place. Every form goes
// through the real open routine.
TEST_F(OpenData, LabelsBesideTheNumbersOfAListTakeNoPlace) {
    struct Form {
        std::vector<std::pair<std::string, std::string>> files;  // name and text; the first is opened
        std::function<void(const ProfileData&)> check;         // empty: the file is refused
        std::string reason;                                     // the refusal's message, when it has one
    };
    struct Case {
        const char* what;
        Form labelled, damaged;
    };
    auto named = [](const ProfileData& p, const std::string& name) -> const StationData& {
        for (const StationData& s : p.stations)
            if (s.name == name) return s;
        ADD_FAILURE() << "no station " << name;
        static const StationData none;
        return none;
    };
    auto rho = [](const StationData& s) { return s.observed[0].at(0); };
    auto eta = [](const StationData& s) { return s.observed[1].at(0); };

    const std::string esArray5 =
        "[Array 1]\nabscissa = 10; 20; 40; 80; 160\na1m = 9; 19; 39; 79; 159\na1n = 11; 21; 41; 81; 161\n"
        "b1m = 11; 21; 41; 81; 161\nb1n = 9; 19; 39; 79; 159\nsymmetric = yes\n"
        "[Point]\nname = E0\ndata = 50; 60; 70; 80; 90\nip = 5; 6; 7; 8; 9\n";
    auto esArray3 = [](const std::string& a1m) {
        return "[Array 1]\nabscissa = 10; 20; 40\n" + a1m + "\na1n (m) = 11; 21; 41\nb1m = 11; 21; 41\n"
               "b1n = 9; 19; 39\nsymmetric = yes\n[Point]\nname = E1\ndata = 100; 200; 300\n";
    };
    const std::string dat =
        "survey\nby hand\n3 0 4 s\n1 2 4 8\nP1\n4\n100 110 120 130\nP2\n4\n200 210 220 230\n"
        "P3\n4\n300 310 320 330\n";
    auto dpr = [](const std::string& positions, const std::string& elevations) {
        return "-1\n" + positions + "\nelevations follow\n1\n" + elevations + "\n";
    };
    auto res = [](const std::string& resistivities) { return "models\n\n1\n1\n2\n" + resistivities + "\n5\n"; };
    auto usf = [](const std::string& location) {
        return "Sounding file\nArray: Schlumberger\n" + location +
               "\n/ Points: 3\nIndex Mask Spacing Resistivity\n1, 1, 1, 100\n2, 1, 2, 110\n3, 1, 4, 120\n";
    };
    auto amp = [](const std::string& line4, const std::string& line8) {
        return "maker\nmodel\ndate\n" + line4 + "\nx\ny\nSounding\n" + line8 +
               "\nindex\n1\nheader\nTime No Tx Rx Dx App.R\n1 1 0 2 1 50\n2 2 0 4 1 60\n3 3 0 8 1 70\n";
    };
    auto vmd = [](const std::string& distances) {
        return "10\n" + distances + "\n1000\n{\nE1\n0\nhz/hr 1 1 1\n}\n";
    };
    auto xml = [](const std::string& second) {
        return "<Spacings>\n<!-- spacing values in metres -->\n<Spacing Value=\"2\"/>\n" + second +
               "\n<Spacing Value=\"6\"/>\n</Spacings>\n<Pickets>\n<Picket Id=\"P1\">\n"
               "<Resistance Voltage=\"1\" Current=\"2\"/>\n<Resistance Voltage=\"1\" Current=\"4\"/>\n"
               "<Resistance Voltage=\"1\" Current=\"8\"/>\n</Picket>\n</Pickets>\n";
    };
    auto dtg = [](const std::string& changes, const std::string& counts) {
        return "IPI2WIN data\ncomment\n1 0 4 1 0 s\n" + changes + "\n1 2\n1 2 4 8\nA\n" + counts +
               "\n100 110 120 130 140 150\n";
    };
    auto xyz = [&](double x, double y, double z) {
        return [=](const ProfileData& p) {
            ASSERT_EQ(p.stations.size(), 1u);
            EXPECT_EQ(p.stations[0].x, x);
            EXPECT_EQ(p.stations[0].y, y);
            EXPECT_EQ(p.stations[0].z, z);
        };
    };
    auto sorted = [](arofdoubleM v) {
        std::sort(v.begin(), v.end());
        return v;
    };

    const Case cases[] = {
        {".es data and ip with units",
         {{{"units.es", esArray5 + "[Point]\nname = E1\ndata (Ohm.m) = 100; 200; 300; 400; 500\n"
                                   "ip (%) = 1; 2; 3; 4; 5\n"}},
          [&](const ProfileData& p) {
              EXPECT_EQ(rho(named(p, "E1")), (arofdoubleM{100, 200, 300, 400, 500}));
              EXPECT_EQ(eta(named(p, "E1")), (arofdoubleM{1, 2, 3, 4, 5}));
          }},
         {{{"units.es", esArray5 + "[Point]\nname = E1\ndata (Ohm.m) = 100; 2x0; 300; 400; 500\n"
                                   "ip (%) = 1; 2; 3; 1.2.3; 5\n"}},
          [&](const ProfileData& p) {
              const arofdoubleM r = rho(named(p, "E1")), e = eta(named(p, "E1"));
              EXPECT_EQ(r, (arofdoubleM{100, X, 300, 400, 500}));
              ASSERT_EQ(e.size(), 5u);
              EXPECT_EQ(e[0], 1);
              EXPECT_EQ(e[2], 3);
              EXPECT_EQ(e[3], X);
              EXPECT_EQ(e[4], 5);
          }}},
        {".es layout list with a unit",
         {{{"layout.es", esArray3("a1m (m) = 9; 19; 39")}},
          [&](const ProfileData& p) {
              EXPECT_EQ(p.sp, (arofdoubleM{10, 20, 40}));
              EXPECT_EQ(rho(named(p, "E1")), (arofdoubleM{100, 200, 300}));
          }},
         {{{"layout.es", esArray3("a1m (m) = 9; 1x9; 39")}},
          {},
          "Error in data file: item 2 (\"1x9\") of \"a1m\" in array 1 is not a number."}},
        {".dpr positions and elevations with labels",
         {{{"labels.dat", dat}, {"labels.dpr", dpr("pos: 10 35 60", "z: 100 110 120")}},
          [&](const ProfileData& p) {
              EXPECT_EQ(named(p, "P1").x, 10);
              EXPECT_EQ(named(p, "P2").x, 35);
              EXPECT_EQ(named(p, "P3").x, 60);
              EXPECT_EQ(named(p, "P1").z, 100);
              EXPECT_EQ(named(p, "P2").z, 110);
              EXPECT_EQ(named(p, "P3").z, 120);
          }},
         {{{"labels.dat", dat}, {"labels.dpr", dpr("pos: 10 * 60", "z: 100 1x0 120")}},
          [&](const ProfileData& p) {
              EXPECT_EQ(named(p, "P1").x, 10);
              EXPECT_EQ(named(p, "P3").x, 60);
              EXPECT_EQ(named(p, "P1").z, 100);
              EXPECT_EQ(named(p, "P2").z, 0);  // an elevation that does not read stays 0
              EXPECT_EQ(named(p, "P3").z, 120);
          }}},
        {".res layer list with a label",
         {{{"model.dat", dat}, {"model.res", res("rho: 30 300")}},
          [&](const ProfileData& p) {
              EXPECT_EQ(named(p, "P1").params[0], (arofdoubleM{30, 300}));
              EXPECT_EQ(named(p, "P1").thickness, (arofdoubleM{5}));
          }},
         {{{"model.dat", dat}, {"model.res", res("rho: 30 3x0")}},
          [&](const ProfileData& p) {  // a damaged model file is ignored: start models
              for (const StationData& s : p.stations) {
                  ASSERT_FALSE(s.params[0].empty());
                  EXPECT_NE(s.params[0][0], 30);
                  for (double v : s.params[0]) EXPECT_NE(v, X);
              }
          }}},
        {".usf location with a unit",
         {{{"unit.usf", usf("/ Location (m): 100.5, 200.5")}}, xyz(100.5, 200.5, 0)},
         {{{"unit.usf", usf("/ Location (m): *, 200.5")}}, xyz(X, 200.5, 0)}},
        {".usf location with coordinate names",
         {{{"names.usf", usf("/ Location: X 100.5, Y 200.5")}}, xyz(100.5, 200.5, 0)},
         {{{"names.usf", usf("/ Location: X 100.5.1, Y 200.5")}}, xyz(X, 200.5, 0)}},
        {".qlf position line with a label",
         {{{"pos.qlf", "0 0\n1 2 4\n{\nA\npos: 10 0 1010 2010\nro_a 100 110 120\n}\n"}}, xyz(1010, 2010, 0)},
         {{{"pos.qlf", "0 0\n1 2 4\n{\nA\npos: 10 0 1x10 2010\nro_a 100 110 120\n}\n"}}, xyz(X, 2010, 0)}},
        {".amp coordinates with names",
         {{{"names.amp", amp("X: 1000.5 Y: 2000 Z: 150", "7 10 0 0")}}, xyz(1000.5, 2000, 150)},
         {{{"names.amp", amp("X: * Y: 20 Z: 30", "7 10 0 0")}}, xyz(0, 0, 0)}},
        {".amp coordinates with units",
         {{{"units.amp", amp("1000.5 m 2000 m 150 m", "7 10 0 0")}}, xyz(1000.5, 2000, 150)},
         {{{"units.amp", amp("1000.5 m nan m 150 m", "7 10 0 0")}}, xyz(0, 0, 0)}},
        {".amp array code with a label",
         {{{"code.amp", amp("0 0 0", "Array code: 4")}},
          [&](const ProfileData& p) {
              ASSERT_EQ(p.stations.size(), 1u);
              EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 4}));  // pole-pole: sp = |tx - rx a| / 2
              EXPECT_EQ(rho(p.stations[0]), (arofdoubleM{50, 60, 70}));
          }},
         {{{"code.amp", amp("0 0 0", "Array code: 4.0.1")}}, {}}},
        {".vmd distances with a label",
         {{{"label.vmd", vmd("r: 50 100 150")}}, [&](const ProfileData& p) { EXPECT_EQ(p.sp, (arofdoubleM{50, 100, 150})); }},
         {{{"label.vmd", vmd("r: 50 1x0 150")}}, {}}},
        {".vmd distances with a unit",
         {{{"unit.vmd", vmd("50 100 150 m")}}, [&](const ProfileData& p) { EXPECT_EQ(p.sp, (arofdoubleM{50, 100, 150})); }},
         {{{"unit.vmd", vmd("50 100 * m")}}, {}}},
        {".xml comment about the spacing values",
         {{{"comment.xml", xml("<Spacing Value=\"4\"/>")}},
          [&](const ProfileData& p) {
              ASSERT_EQ(p.stations.size(), 1u);
              EXPECT_EQ(p.sp.size(), 3u);
              EXPECT_EQ(named(p, "P1").observed[0].at(0).size(), 3u);
          }},
         {{{"comment.xml", xml("<Spacing Value=\"4.0.1\"/>")}},
          {},
          "Error in data file: spacing value 2 (\"4.0.1\") is not a number."}},
        {".dtg MN changes with a label",
         {{{"changes.dtg", dtg("changes: 2", "0 4")}},
          [&](const ProfileData& p) {
              EXPECT_EQ(sorted(rho(named(p, "A"))), (arofdoubleM{100, 110, 120, 130, 140, 150}));
          }},
         {{{"changes.dtg", dtg("changes: 2.0.1", "0 4")}}, {}}},
        {".dtg counts with a label",
         {{{"counts.dtg", dtg("2", "n= 0 4")}},
          [&](const ProfileData& p) {
              EXPECT_EQ(sorted(rho(named(p, "A"))), (arofdoubleM{100, 110, 120, 130, 140, 150}));
          }},
         {{{"counts.dtg", dtg("2", "n= 0 *")}}, {}}},
    };
    const std::filesystem::path dir = test::scratchDir("quor_list_labels");
    int n = 0;
    for (const Case& c : cases) {
        for (const bool damaged : {false, true}) {
            const Form& f = damaged ? c.damaged : c.labelled;
            SCOPED_TRACE(std::string(c.what) + (damaged ? ", damaged item" : ", labelled"));
            const std::filesystem::path folder = dir / std::to_string(n++);
            std::filesystem::create_directories(folder);
            for (const auto& [name, text] : f.files) ASSERT_TRUE(WriteFileAtomic((folder / name).string(), text));
            ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
            const std::vector<std::string> before = names(project.profile.stations);
            host_->messages.clear();
            const bool opened = OpenDataFile(0, (folder / f.files.front().first).string());
            EXPECT_EQ(opened, static_cast<bool>(f.check));
            if (opened && f.check) f.check(project.profile);
            if (!opened) {
                EXPECT_EQ(names(project.profile.stations), before);
                if (!f.reason.empty()) EXPECT_EQ(host_->messages, (std::vector<std::string>{f.reason}));
            }
        }
    }
    std::filesystem::remove_all(dir);
}

// Every word of a list whose items have places is taken by its form: a number (with "−" and the
// dashes before a digit as a minus, a trailing ',' or ';' as a separator, digit groups joined by a
// no-break or thin space), a stand-in for a missing value (no value in its place), a number with a
// unit of the data's quantities glued to it, a label (no item: "3D:", "X=", a group in brackets
// holding a letter, a word without a digit), the line's tag ("3D", "1st", "Station 1A" before its
// first number), or a damaged item, which keeps its place as no value (">120", "~5", "(5)",
// "1.2k", "PK25"). Each case goes through the real open routine; the files of the issue's cases
// are fixtures (tests/data/open/word_forms).
TEST_F(OpenData, EveryWordOfAListIsReadByItsForm) {
    using Check = std::function<void(const ProfileData&)>;
    struct Row {
        std::string what;
        std::vector<std::pair<std::string, std::string>> files;  // name and bytes; the first is opened
        Check check;
    };
    auto only = [](const ProfileData& p) -> const StationData& {
        EXPECT_EQ(p.stations.size(), 1u);
        static const StationData none;
        return p.stations.empty() ? none : p.stations[0];
    };
    auto named = [](const ProfileData& p, const std::string& name) -> const StationData& {
        for (const StationData& s : p.stations)
            if (s.name == name) return s;
        ADD_FAILURE() << "no station " << name;
        static const StationData none;
        return none;
    };
    // The first curve of a kind; none for a station that is not there.
    auto rho = [](const StationData& s) { return s.observed[0].empty() ? arofdoubleM{} : s.observed[0][0]; };
    auto eta = [](const StationData& s) { return s.observed[1].empty() ? arofdoubleM{} : s.observed[1][0]; };
    // The values of a station by the spacing they belong to (layouts of one spacing side by side).
    auto bySpacing = [](const ProfileData& p, const arofdoubleM& v) {
        std::vector<std::pair<double, double>> out;
        for (size_t i = 0; i < v.size() && i < p.sp.size(); ++i) out.emplace_back(p.sp[i], v[i]);
        std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.first < b.first; });
        arofdoubleM values;
        for (const auto& [s, x] : out) values.push_back(x);
        return values;
    };

    // ".qlf" position line p e x y.
    auto qlf = [](const std::string& posLine) {
        return std::pair<std::string, std::string>{"pos.qlf", "0 0\n1 2 4\n{\nA\n" + posLine + "\nro_a 100 110 120\n}\n"};
    };
    auto at = [&](double pos, double z, double x, double y) -> Check {
        return [=, &only](const ProfileData& p) {
            const StationData& s = only(p);
            EXPECT_EQ(s.linePos, pos);
            EXPECT_EQ(s.z, z);
            EXPECT_EQ(s.x, x);
            EXPECT_EQ(s.y, y);
        };
    };
    auto xyz = [&](double x, double y, double z) -> Check {
        return [=, &only](const ProfileData& p) {
            const StationData& s = only(p);
            EXPECT_EQ(s.x, x);
            EXPECT_EQ(s.y, y);
            EXPECT_EQ(s.z, z);
        };
    };
    auto usf = [](const std::string& location, const std::string& table) {
        return std::pair<std::string, std::string>{
            "s.usf", "Sounding file\nArray: Schlumberger\n" + location + "\n/ Points: 4\n" + table};
    };
    const std::string usfTable = "Index Mask Spacing Resistivity\n1, 1, 1, 100\n2, 1, 2, 110\n3, 1, 4, 120\n4, 1, 8, 130\n";
    const std::string dat4 = "survey\nby hand\n4 0 4 s\n1 2 4 8\nP1\n4\n100 110 120 130\nP2\n4\n200 210 220 230\n"
                             "P3\n4\n300 310 320 330\nP4\n4\n400 410 420 430\n";
    auto dpr = [](const std::string& positions, const std::string& elevations) {
        return std::pair<std::string, std::string>{"d.dpr", "-1\n" + positions + "\nelevations follow\n1\n" + elevations + "\n"};
    };
    auto dprCheck = [&](arofdoubleM x, arofdoubleM z) -> Check {
        return [=, &named](const ProfileData& p) {
            for (size_t k = 0; k < 4; ++k) {
                const StationData& s = named(p, "P" + std::to_string(k + 1));
                EXPECT_EQ(s.linePos, x[k]) << "P" << k + 1;
                EXPECT_EQ(s.z, z[k]) << "P" << k + 1;
            }
        };
    };
    const std::string esArray4 =
        "[Array 1]\nabscissa = 10; 20; 40; 80\na1m = 9; 19; 39; 79\na1n = 11; 21; 41; 81\n"
        "b1m = 11; 21; 41; 81\nb1n = 9; 19; 39; 79\nsymmetric = yes\n";
    auto amp = [](const std::string& line4) {
        return std::pair<std::string, std::string>{
            "a.amp", "maker\nmodel\ndate\n" + line4 +
                         "\nx\ny\nSounding\n7 10 0 0\nindex\n1\nheader\nTime No Tx Rx Dx App.R\n1 1 0 2 1 50\n"
                         "2 2 0 4 1 60\n3 3 0 8 1 70\n"};
    };
    auto spacings = [](arofdoubleM sp) -> Check { return [=](const ProfileData& p) { EXPECT_EQ(p.sp, sp); }; };
    auto fixture = [](const std::string& name) {
        return std::pair<std::string, std::string>{name, fileBytes(test::dataPath("open/word_forms/" + name))};
    };
    // Stations by name at (elevation, x, y) on the plan.
    using Place = std::tuple<std::string, double, double, double>;
    auto placed = [&](std::vector<Place> places) -> Check {
        return [=, &named](const ProfileData& p) {
            EXPECT_EQ(p.stations.size(), places.size());
            for (const auto& [name, z, x, y] : places) {
                const StationData& s = named(p, name);
                EXPECT_EQ(s.z, z) << name;
                EXPECT_EQ(s.x, x) << name;
                EXPECT_EQ(s.y, y) << name;
            }
        };
    };

    const Row rows[] = {
        // A word holding a digit that is no number keeps its place as no value.
        {"dat damaged value", {fixture("damaged_row.dat")},
         [&](const ProfileData& p) {
             EXPECT_EQ(names(p.stations), (std::vector<std::string>{"P1", "P2", "P3"}));
             EXPECT_EQ(rho(named(p, "P1")), (arofdoubleM{100, 110, X, 130}));
             EXPECT_EQ(rho(named(p, "P2")), (arofdoubleM{200, 210, 220, 230}));
             EXPECT_EQ(rho(named(p, "P3")), (arofdoubleM{300, 310, 320, 330}));
         }},
        {"dtg damaged value", {fixture("damaged_row.dtg")},
         [&](const ProfileData& p) { EXPECT_EQ(bySpacing(p, rho(only(p))), (arofdoubleM{10, 20, 30, X})); }},
        {"vmd damaged ratio", {fixture("damaged_ratio.vmd")},
         [&](const ProfileData& p) {
             EXPECT_EQ(p.sp, (arofdoubleM{50, 100, 150, 200}));
             arofdoubleM expected;
             for (const auto& [ratio, r] : {std::pair{0.9, 50.0}, {1.1, 150.0}, {1.2, 200.0}})
                 expected.push_back(ParseDoubleList(FloatToTextDigits(2, true, HzHrRatioToResistivity(ratio, r, 1000)))[0]);
             EXPECT_EQ(rho(only(p)), (arofdoubleM{expected[0], X, expected[1], expected[2]}));
         }},
        {"usf damaged resistivity", {fixture("damaged_row.usf")},
         [&](const ProfileData& p) {
             EXPECT_EQ(bySpacing(p, rho(only(p))), (arofdoubleM{100, X, 120, 130}));
             EXPECT_EQ(bySpacing(p, eta(only(p))), (arofdoubleM{1, 2, 3, 4}));
         }},
        {"qlf damaged elevations", {fixture("damaged_positions.qlf")},
         placed({{"A", 0, 1200, 2200}, {"B", 0, 1240, 2240}, {"C", -5, 1210, 2210}})},
        {"dpr damaged positions", {fixture("pickets.dat"), fixture("pickets.dpr")},
         [&](const ProfileData& p) {
             ASSERT_EQ(p.stations.size(), 4u);
             for (size_t k = 0; k < 4; ++k) {
                 const StationData& s = named(p, "P" + std::to_string(k + 1));
                 EXPECT_TRUE(s.ownPositionDerived) << s.name;  // no position of its own
                 EXPECT_EQ(s.z, 100.0 + 10.0 * static_cast<double>(k)) << s.name;
             }
         }},
        {"es damaged data", {fixture("damaged_data.es")},
         [&](const ProfileData& p) {
             EXPECT_EQ(p.sp, (arofdoubleM{10, 40, 80}));  // a spacing without any value is not kept
             EXPECT_EQ(rho(named(p, "E1")), (arofdoubleM{100, 300, 400}));
         }},
        // A line's tag takes no place; letters that are no unit are read off no number.
        {"qlf tags", {fixture("tags.qlf")},
         placed({{"A", 0, 1150, 2150}, {"B", 0, 1160, 2160}, {"C", 0, 1170, 2170}})},
        {"dpr tag 1st", {fixture("pickets.dat"), fixture("first.dpr")}, dprCheck({0, 25, 50, 75}, {100, 110, 120, 130})},
        {"dtg dpr tag 2nd", {fixture("second.dtg"), fixture("second.dpr")},
         [&](const ProfileData& p) {
             EXPECT_EQ(named(p, "A").linePos, 0);
             EXPECT_EQ(named(p, "B").linePos, 25);
         }},
        {"amp line 4 Station 1A", {fixture("station.amp")}, xyz(10, 20, 30)},
        {"ves scaled and mistyped values", {fixture("scaled.ves")},
         [&](const ProfileData& p) {
             EXPECT_EQ(p.sp, (arofdoubleM{1, 4, 8}));
             EXPECT_EQ(rho(only(p)), (arofdoubleM{100, 120, 130}));
         }},
        {"usf scaled value", {fixture("scaled.usf")},
         [&](const ProfileData& p) {
             EXPECT_EQ(p.sp, (arofdoubleM{1, 4, 8}));
             EXPECT_EQ(rho(only(p)), (arofdoubleM{100, 120, 130}));
         }},
        {"es scaled value", {fixture("scaled.es")},
         [&](const ProfileData& p) {
             EXPECT_EQ(p.sp, (arofdoubleM{10, 40, 80}));
             EXPECT_EQ(rho(named(p, "E1")), (arofdoubleM{100, 300, 400}));
         }},
        // Single-value and coordinate lines read their words as the lists do.
        {"ves coordinates with units and a minus", {fixture("coordinates.ves")},
         placed({{"V1", 4, 200, 20}, {"V2", 15, 100.5, 200}, {"V3", -15, 5, 0}})},
        {"es distance, altitude and abscissa with units", {fixture("units.es")},
         [&](const ProfileData& p) {
             EXPECT_EQ(p.sp, (arofdoubleM{15, 25, 45, 85}));
             const StationData& s = named(p, "E1");
             EXPECT_EQ(s.linePos, 25);
             EXPECT_EQ(s.z, 150);
             EXPECT_EQ(rho(s), (arofdoubleM{100, 200, 300, 400}));
         }},
        // No-break and thin spaces.
        {"qlf no-break and thin spaces", {fixture("spaces.qlf")},
         placed({{"A", 0, 1260, 2260}, {"B", 0, 1261, 2261}, {"C", 0, 412000, 6170000}})},
        {"dpr thousands", {fixture("pickets.dat"), fixture("thousands.dpr")},
         dprCheck({0, 1000, 2000, 3000}, {100, 110, 120, 130})},

        {"qlf Unicode minus", {qlf("30 \xE2\x88\x92" "5 1030 2030")}, at(30, -5, 1030, 2030)},
        {"qlf em dash", {qlf("40 \xE2\x80\x94 1040 2040")}, at(40, 0, 1040, 2040)},
        {"qlf en dash", {qlf("50 \xE2\x80\x93 1050 2050")}, at(50, 0, 1050, 2050)},
        {"qlf n/d", {qlf("60 \xD0\xBD/\xD0\xB4 1060 2060")}, at(60, 0, 1060, 2060)},
        {"qlf n/d in Windows-1251", {qlf("61 \xED/\xE4 1061 2061")}, at(61, 0, 1061, 2061)},
        {"qlf em dash in Windows-1251", {qlf("41 \x97 1041 2041")}, at(41, 0, 1041, 2041)},
        {"qlf #N/A", {qlf("70 #N/A 1070 2070")}, at(70, 0, 1070, 2070)},
        {"qlf None", {qlf("80 None 1080 2080")}, at(80, 0, 1080, 2080)},
        {"qlf N.A.", {qlf("240 N.A. 1240 2240")}, at(240, 0, 1240, 2240)},
        {"qlf key=number", {qlf("90 0 X=1090 Y=2090")}, at(90, 0, 1090, 2090)},
        {"qlf glued units", {qlf("100 0 1100E 2100N")}, at(100, 0, 1100, 2100)},
        {"qlf label 3D:", {qlf("3D: 140 0 1140 2140")}, at(140, 0, 1140, 2140)},
        {"qlf semicolons", {qlf("180; 0; 1180; 2180")}, at(180, 0, 1180, 2180)},
        {"qlf commas", {qlf("200.5, 0.5, 1200.5, 2200.5")}, at(200.5, 0.5, 1200.5, 2200.5)},
        {"qlf decimal comma", {qlf("250 0 1040,5 2050")}, at(250, 0, 1040.5, 2050)},
        {"usf location UTM zone", {usf("/ Location (UTM zone 37N): 412000, 6170000", usfTable)}, xyz(412000, 6170000, 0)},
        {"usf location EPSG", {usf("/ Location (EPSG:32637): 412000, 6170000", usfTable)}, xyz(412000, 6170000, 0)},
        {"usf location minus", {usf("/ Location: \xE2\x88\x92" "100.5, 200.5", usfTable)}, xyz(-100.5, 200.5, 0)},
        {"usf MN dash",
         {usf("/ Location: 0, 0",
              "Index Mask Spacing MN Resistivity Chargeability\n1, 1, 1, 0.5, 100, 5\n2, 1, 2, \xE2\x80\x94, 110, 6\n"
              "3, 1, 4, 0.5, 120, 7\n4, 1, 8, 0.5, 130, 8\n")},
         [&](const ProfileData& p) {
             EXPECT_EQ(bySpacing(p, rho(only(p))), (arofdoubleM{100, 110, 120, 130}));
             EXPECT_EQ(bySpacing(p, eta(only(p))), (arofdoubleM{0.5, 0.6, 0.7, 0.8}));
         }},
        {"usf #N/A resistivity",
         {usf("/ Location: 0, 0",
              "Index Spacing Resistivity Mask Chargeability\n1, 1, 100, 1, 5\n2, 2, #N/A, 1, 6\n3, 4, 120, 1, 7\n"
              "4, 8, 130, 1, 8\n")},
         [&](const ProfileData& p) {
             EXPECT_EQ(bySpacing(p, rho(only(p))), (arofdoubleM{100, X, 120, 130}));
             EXPECT_EQ(bySpacing(p, eta(only(p))), (arofdoubleM{0.5, 0.6, 0.7, 0.8}));
         }},
        {"usf NULL resistivity",
         {usf("/ Location: 0, 0",
              "Index Spacing Resistivity Mask Chargeability\n1, 1, 100, 1, 5\n2, 2, NULL, 1, 6\n3, 4, 120, 1, 7\n"
              "4, 8, 130, 1, 8\n")},
         [&](const ProfileData& p) {
             EXPECT_EQ(bySpacing(p, rho(only(p))), (arofdoubleM{100, X, 120, 130}));
             EXPECT_EQ(bySpacing(p, eta(only(p))), (arofdoubleM{0.5, 0.6, 0.7, 0.8}));
         }},
        {"usf dash chargeability",
         {usf("/ Location: 0, 0",
              "Index Spacing Resistivity Chargeability Mask\n1, 1, 100, 5, 1\n2, 2, 110, \xE2\x80\x94, 1\n"
              "3, 4, 120, 7, 1\n4, 8, 130, 8, 1\n")},
         [&](const ProfileData& p) {
             EXPECT_EQ(bySpacing(p, rho(only(p))), (arofdoubleM{100, 110, 120, 130}));
             EXPECT_EQ(bySpacing(p, eta(only(p))), (arofdoubleM{0.5, X, 0.7, 0.8}));
         }},
        {"usf rows with units",
         {usf("/ Location: 0, 0",
              "Spacing MN Resistivity Mask Index\n1m, 0.5m, 100, 1\n2m, 0.5m, 110, 1\n4m, 0.5m, 120, 1\n8m, 0.5m, 130, 1\n")},
         [&](const ProfileData& p) {
             EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 4, 8}));
             EXPECT_EQ(rho(only(p)), (arofdoubleM{100, 110, 120, 130}));
         }},
        {"dpr dash", {{"d.dat", dat4}, dpr("0 25 \xE2\x80\x94 75", "100 110 \xE2\x88\x92" "5 130")},
         dprCheck({0, 25, 50, 75}, {100, 110, -5, 130})},
        {"dpr n/d", {{"d.dat", dat4}, dpr("0 25 \xD0\xBD/\xD0\xB4 75", "100 110 120 130")},
         dprCheck({0, 25, 50, 75}, {100, 110, 120, 130})},
        {"dpr n/d in Windows-1251", {{"d.dat", dat4}, dpr("0 25 \xED/\xE4 75", "100 110 120 130")},
         dprCheck({0, 25, 50, 75}, {100, 110, 120, 130})},
        {"dpr label 1st:", {{"d.dat", dat4}, dpr("1st: 0 25 50 75", "100 110 120 130")},
         dprCheck({0, 25, 50, 75}, {100, 110, 120, 130})},
        {"es data with a dash and blanks",
         {{"e.es", esArray4 + "[Point]\nname = E1\ndata = 100 200 \xE2\x80\x94 400\n"}},
         [&](const ProfileData& p) {
             // No value at the third spacing (a spacing without any value is not kept), 400 at the fourth.
             EXPECT_EQ(p.sp, (arofdoubleM{10, 20, 80}));
             EXPECT_EQ(rho(named(p, "E1")), (arofdoubleM{100, 200, 400}));
         }},
        {"es ip with percent",
         {{"e.es", esArray4 + "[Point]\nname = E1\ndata = 100; 200; 300; 400\nip = 1%; 2%; 3%; 4%\n"}},
         [&](const ProfileData& p) { EXPECT_EQ(eta(named(p, "E1")), (arofdoubleM{1, 2, 3, 4})); }},
        {"vmd distances with units", {{"v.vmd", "10\n50m 100m 150m\n1000\n{\nE1\n0\nhz/hr 1 1 1\n}\n"}},
         spacings({50, 100, 150})},
        {"amp key=number", {amp("X=1000.5 Y=2000 Z=150")}, xyz(1000.5, 2000, 150)},
        {"amp glued units", {amp("1000.5E 2000N 150")}, xyz(1000.5, 2000, 150)},
        {"amp commas", {amp("1000.5, 2000.5, 150.5")}, xyz(1000.5, 2000.5, 150.5)},
        {"xml comment",
         {{"c.xml", "<Spacings>\n<!-- AB spacing values of the 2D line -->\n<Spacing Value=\"2\"/>\n"
                    "<Spacing Value=\"4\"/>\n<Spacing Value=\"6\"/>\n</Spacings>\n<Pickets>\n<Picket Id=\"P1\">\n"
                    "<Resistance Voltage=\"1\" Current=\"2\"/>\n<Resistance Voltage=\"1\" Current=\"4\"/>\n"
                    "<Resistance Voltage=\"1\" Current=\"8\"/>\n</Picket>\n</Pickets>\n"}},
         spacings({1, 2, 3})},  // the spacing values are AB
        {"dat value row with a label",
         {{"r.dat", "survey\nby hand\n1 0 4 s\n1 2 4 8\nP1\n4\nrho: 100 110 120 130\n"}},
         [&](const ProfileData& p) { EXPECT_EQ(rho(named(p, "P1")), (arofdoubleM{100, 110, 120, 130})); }},
        {"dat spacings with a label",
         {{"s.dat", "survey\nby hand\n1 0 4 s\nAB/2 (m): 1 2 4 8\nP1\n4\n100 110 120 130\n"}},
         spacings({1, 2, 4, 8})},
        {"dtg value row with a label",
         {{"g.dtg", "IPI2WIN data\ncomment\n1 0 4 1 0 s\n2\n1 2\n1 2 4 8\nA\n0 4\nrho: 10 20 30 40 50 60\n"}},
         [&](const ProfileData& p) {
             arofdoubleM v = rho(named(p, "A"));
             std::sort(v.begin(), v.end());
             EXPECT_EQ(v, (arofdoubleM{10, 20, 30, 40, 50, 60}));
         }},
    };
    const std::filesystem::path dir = test::scratchDir("quor_list_forms");
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::filesystem::path folder = dir / std::to_string(n++);
        std::filesystem::create_directories(folder);
        // Companions take the name of the file opened.
        const std::string stem = std::filesystem::path(r.files.front().first).stem().string();
        for (const auto& [name, text] : r.files)
            ASSERT_TRUE(WriteFileAtomic((folder / (stem + std::filesystem::path(name).extension().string())).string(), text));
        project = po{};
        newProjectFlag = true;
        host_->messages.clear();
        const bool opened = OpenDataFile(0, (folder / r.files.front().first).string());
        EXPECT_TRUE(opened);
        if (opened) r.check(project.profile);
    }
    std::filesystem::remove_all(dir);
}

// The models of a ".dat" file's ".res" go to the stations at their positions as the stations are
// placed: P2, without a position in the ".dpr", stands between P1 at 30 and P3 at 10, at 20. A
// model without a position (or of a position no station has) goes to the station of its own
// ordinal, unless that station has its model by position: no model replaces another.
TEST_F(OpenData, DatModelsGoToTheStationsAtTheirPlacedPositions) {
    const std::string dat = "title\ncomment\n3 0 4 s\n1 2 4 8\nP1\n4\n100 110 120 130\nP2\n4\n200 210 220 230\n"
                            "P3\n4\n300 310 320 330\n";
    const std::string m30 = "30\n2\n55 555\n7\n", m10 = "10\n3\n66 666 6666\n4 8\n", m20 = "20\n2\n77 777\n9\n";
    const std::string none = "*\n2\n88 888\n6\n", m40 = "40\n2\n88 888\n6\n";
    const arofdoubleM rho30{55, 555}, rho10{66, 666, 6666}, rho20{77, 777}, rho88{88, 888};
    const struct Case {
        const char* what;
        std::string models;  // the ".res" models, after its count line
        arofdoubleM p1, p2, p3;  // the stations' resistivities; empty: a start model
    } cases[] = {
        {"positions 30, 10, 20", m30 + m10 + m20, rho30, rho20, rho10},
        {"positions *, 10, 20", none + m10 + m20, rho88, rho20, rho10},
        {"positions 30, 10, 40", m30 + m10 + m40, rho30, {}, rho10},
        {"positions *, 30, 10", none + m30 + m10, rho30, {}, rho10},
    };
    const std::filesystem::path dir = test::scratchDir("quor_dat_models");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "line.dat").string();
        ASSERT_TRUE(WriteFileAtomic(file, dat));
        ASSERT_TRUE(WriteFileAtomic((dir / "line.dpr").string(), "-1\n30 * 10\nignored\n0\n"));
        ASSERT_TRUE(WriteFileAtomic((dir / "line.res").string(), "models\nof the line\n3\n" + c.models));
        ASSERT_TRUE(OpenDataFile(0, file));
        std::map<std::string, const StationData*> byName;
        for (const StationData& s : project.profile.lineStations) byName[s.name] = &s;
        ASSERT_EQ(byName.size(), 3u);
        const StationData& p1 = *byName.at("P1");
        const StationData& p2 = *byName.at("P2");
        const StationData& p3 = *byName.at("P3");
        EXPECT_EQ(p1.linePos, 30);
        EXPECT_EQ(p2.linePos, 20);
        EXPECT_EQ(p3.linePos, 10);
        const std::pair<const StationData*, const arofdoubleM*> expected[] = {{&p1, &c.p1}, {&p2, &c.p2}, {&p3, &c.p3}};
        for (const auto& [station, model] : expected) {
            SCOPED_TRACE(station->name);
            const arofdoubleM& rho = station->params[0];
            if (!model->empty()) {
                EXPECT_EQ(rho, *model);
            } else {
                EXPECT_FALSE(rho.empty());
                for (const arofdoubleM* m : {&rho30, &rho10, &rho20, &rho88}) EXPECT_NE(rho, *m);
            }
        }
        if (c.p1 == rho30) EXPECT_EQ(p1.thickness, (arofdoubleM{7}));
        if (c.p1 == rho88) EXPECT_EQ(p1.thickness, (arofdoubleM{6}));
        if (c.p2 == rho20) EXPECT_EQ(p2.thickness, (arofdoubleM{9}));
        EXPECT_EQ(p3.thickness, (arofdoubleM{4, 8}));
    }
    std::filesystem::remove_all(dir);
}

// A list key of an ".es" file inside another word ("ip" in "description", "equipment" or
// "Philip", "data" in "metadata") is no key: the point keeps its data and its chargeability.
TEST_F(OpenData, EsWordHoldingAListKeyChangesNoList) {
    const std::string array =
        "[Array 1]\nabscissa = 10; 20; 40; 80\na1m = 9; 19; 39; 79\na1n = 11; 21; 41; 81\n"
        "b1m = 11; 21; 41; 81\nb1n = 9; 19; 39; 79\nsymmetric = yes\n";
    const std::string second = "[Point]\nname = E2\ndata = 50; 60; 70; 80\n";
    const struct Case {
        std::string point, name;
    } cases[] = {
        {"[Point]\nname = E1\ndata = 100; 200; 300; 400\nip = 1; 2; 3; 4\ndescription = near the road\n", "E1"},
        {"[Point]\nname = E1\ndata = 100; 200; 300; 400\nip = 1; 2; 3; 4\nequipment = standard\n", "E1"},
        {"[Point]\ndata = 100; 200; 300; 400\nip = 1; 2; 3; 4\nname = Philip\n", "Philip"},
        {"[Point]\nname = E1\ndata = 100; 200; 300; 400\ncomment = metadata here\nip = 1; 2; 3; 4\n", "E1"},
        {"[Point]\nname = E1\nip = 1; 2; 3; 4\ndata = 100; 200; 300; 400\ncomment = metadata; see the notes\n", "E1"},
    };
    const std::string file = ::testing::TempDir() + "/key_inside_a_word.es";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        ASSERT_TRUE(WriteFileAtomic(file, array + c.point + second));
        ASSERT_TRUE(OpenDataFile(0, file));
        const ProfileData& p = project.profile;
        ASSERT_EQ(p.stations.size(), 2u);
        const StationData& e1 = p.stations[0];
        EXPECT_EQ(e1.name, c.name);
        EXPECT_EQ(e1.observed[0].at(0), (arofdoubleM{100, 200, 300, 400}));
        EXPECT_EQ(e1.observed[1].at(0), (arofdoubleM{1, 2, 3, 4}));
        EXPECT_EQ(p.stations[1].observed[0].at(0), (arofdoubleM{50, 60, 70, 80}));
    }
}

// A station of an ".es" file as the user sees it, printed readably when a check fails.
struct EsStation {
    std::string name;
    double x, z;
    arofdoubleM rho, eta, params, thickness;
    bool operator==(const EsStation&) const = default;
};

void PrintTo(const EsStation& s, std::ostream* os) {
    auto list = [os](const arofdoubleM& v) {
        *os << "[";
        for (double d : v) *os << " " << d;
        *os << " ]";
    };
    *os << s.name << " x " << s.x << " z " << s.z << " rho ";
    list(s.rho);
    *os << " eta ";
    list(s.eta);
    *os << " model ";
    list(s.params);
    list(s.thickness);
}

// The key of an ".es" line is its text before the "=" (before the ":" of a line without one, the
// whole line otherwise), taken as whole words. A line whose key is another word, whatever its
// text holds ("data" in "metadata", "ip" in "ip meter", "point" in "checkpoint", numbers after
// them), changes no list, starts no point and names nothing: the file opens as it does without
// that line. The keys in the forms files give them (units, a point's number, a spacing's name,
// upper case, a ":") read as the plain keys do, and so do numbers with their units.
TEST_F(OpenData, EsLineOfAnotherKeyChangesNothing) {
    const std::vector<std::string> base = {
        "[Array 1]",
        "abscissa = 10; 20; 40; 80",
        "a1m = 9; 19; 39; 79",
        "a1n = 11; 21; 41; 81",
        "b1m = 11; 21; 41; 81",
        "b1n = 9; 19; 39; 79",
        "symmetric = yes",
        "[Point]",
        "name = P1",
        "data = 100; 200; 300; 400",
        "ip = 1; 2; 3; 4",
        "[Point]",
        "name = P2",
        "altitude = 120",
        "data = 50; 60; 70; 80",
        "ip = 5; 6; 7; 8",
        "[Point]",
        "name = P3",
        "distance = 7",
        "array = 1",
        "data = 10; 20; 30; 40",
        "model h = 5",
        "model ro = 10; 100",
    };
    using Station = EsStation;
    const std::string file = ::testing::TempDir() + "/other_key.es";
    auto open = [&](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        EXPECT_TRUE(WriteFileAtomic(file, text));
        project = po{};
        std::vector<Station> out;
        if (!OpenDataFile(0, file)) return out;
        EXPECT_EQ(project.profile.sp, (arofdoubleM{10, 20, 40, 80}));
        for (const StationData& s : project.profile.stations)
            out.push_back({s.name, s.x, s.z, s.observed[0].at(0), s.hasDataKind[1] ? s.observed[1].at(0) : arofdoubleM{},
                           s.params[0], s.thickness});
        return out;
    };
    const std::vector<Station> expected = open(base);
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(expected[0].name, "P1");
    ASSERT_EQ(expected[1].z, 120);
    ASSERT_EQ(expected[2].x, 7);
    ASSERT_EQ(expected[2].params, (arofdoubleM{10, 100}));

    auto lineOf = [&](const std::string& text) {
        const auto at = std::find(base.begin(), base.end(), text);
        EXPECT_NE(at, base.end()) << text;
        return static_cast<size_t>(at - base.begin());
    };
    // A line added right after a line of the file.
    const struct Added {
        std::string after, line;
    } added[] = {
        {"ip = 1; 2; 3; 4", "description = borehole 7"},
        {"data = 100; 200; 300; 400", "metadata: 2024"},
        {"name = P1", "metadata: 2024"},
        {"data = 50; 60; 70; 80", "comment = metadata 3 lines"},
        {"data = 50; 60; 70; 80", "description = data logger 2, ip meter 3"},
        {"name = P2", "description = near the checkpoint"},
        {"[Array 1]", "description = near the checkpoint"},
        {"a1n = 11; 21; 41; 81", "remark = a1m 5, b1m 7, abscissa 3"},
        {"symmetric = yes", "symmetry axis = none"},
        {"name = P3", "instrument name = ERA 2"},
        {"name = P3", "distance to the road = 250"},
        {"data = 10; 20; 30; 40", "data quality = 2"},
        {"model ro = 10; 100", "comment = model h 7 from the log, model ro 3"},
        {"name = P2", "arrays used: 2"},
        {"name = P2", "points measured: 3"},
        {"name = P2", "ip meter 3"},
        {"name = P2", "altitude of the base = 90"},
        {"name = P2", "data logger = 5"},
        {"a1n = 11; 21; 41; 81", "abscissa of the base = 1; 2; 3; 4"},
    };
    for (const Added& c : added) {
        SCOPED_TRACE(c.line + " after " + c.after);
        std::vector<std::string> lines = base;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lineOf(c.after) + 1), c.line);
        EXPECT_EQ(open(lines), expected);
    }
    // A line of the file written in another form of its key.
    const struct Changed {
        std::string line, form;
    } changed[] = {
        {"[Array 1]", "[array]"},
        {"abscissa = 10; 20; 40; 80", "Abscissa (m) = 10; 20; 40; 80"},
        {"a1m = 9; 19; 39; 79", "A1M [m] = 9; 19; 39; 79"},
        {"symmetric = yes", "Symmetrical: yes"},
        {"[Point]", "[point 1]"},
        {"[Point]", "Point"},
        {"name = P1", "Name: P1"},
        {"data = 100; 200; 300; 400", "data (Ohm.m) = 100; 200; 300; 400"},
        {"data = 100; 200; 300; 400", "Data: 100; 200; 300; 400"},
        {"ip = 1; 2; 3; 4", "ip (%) = 1; 2; 3; 4"},
        {"ip = 1; 2; 3; 4", "IP % = 1; 2; 3; 4"},
        {"altitude = 120", "altitude (m) = 120"},
        {"distance = 7", "Distance [m]: 7"},
        {"model ro = 10; 100", "Model  RO (Ohm.m) = 10; 100"},
        {"abscissa = 10; 20; 40; 80", "abscissa AB/2, m = 10; 20; 40; 80"},
        {"abscissa = 10; 20; 40; 80", "Abscissa (AB/2, m) = 10; 20; 40; 80"},
        {"data = 100; 200; 300; 400", "data, Ohm.m = 100; 200; 300; 400"},
        {"ip = 1; 2; 3; 4", "ip (mV/V) = 10; 20; 30; 40"},
        {"altitude = 120", "altitude = 120m"},
        {"distance = 7", "Distance, m: 7m"},
        {"data = 50; 60; 70; 80", "data (raw) = 50; 60; 70; 80"},
    };
    for (const Changed& c : changed) {
        SCOPED_TRACE(c.form);
        std::vector<std::string> lines = base;
        lines[lineOf(c.line)] = c.form;
        EXPECT_EQ(open(lines), expected);
    }
}

TEST_F(OpenData, FailedOpenLeavesTheProjectUntouched) {
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    SelectLine(1, false);
    project.undoRecord.cursor = 17;
    project.undoRecord.useCounters[3] = 5;
    const po before = project;
    host_->defaultYesNo = true;
    for (const std::string& file : {path("malformed.qlf"), path("missing.qlf"), path("four_stations.xyz")}) {
        SCOPED_TRACE(file);
        host_->messages.clear();
        EXPECT_FALSE(OpenDataFile(0, file));
        EXPECT_EQ(host_->messages, (std::vector<std::string>{"Error in data file"}));
        EXPECT_EQ(host_->statusPanels[5], "");
        const ProfileData& p = project.profile;
        EXPECT_EQ(names(p.stations), names(before.profile.stations));
        EXPECT_EQ(names(p.lineStations), names(before.profile.lineStations));
        EXPECT_EQ(p.currentLine, 1);
        EXPECT_EQ(p.lines.size(), 2u);
        EXPECT_EQ(p.lines[1].stations, before.profile.lines[1].stations);
        EXPECT_EQ(p.sp, before.profile.sp);
        EXPECT_EQ(project.undoRecord.cursor, 17);
        EXPECT_EQ(project.undoRecord.useCounters, before.undoRecord.useCounters);
        EXPECT_TRUE(newProjectFlag);
    }
}

// The views share the project's station arrays: a failed open of any kind of file puts the
// project back into those very arrays, so that the views keep following the project.
TEST_F(OpenData, AFailedOpenOfEveryKindKeepsTheArraysTheViewsShare) {
    const std::string dir = ::testing::TempDir();
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    std::string error;
    ASSERT_TRUE(SaveProject(dir + "/whole_for_cut.qlp", error)) << error;
    const std::string whole = fileBytes(dir + "/whole_for_cut.qlp");
    ASSERT_GT(whole.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut.qlp", whole.substr(0, whole.size() / 2)},
        {"empty.ves", ""},
        {"broken.dat", fileBytes(test::dataPath("readers/broken.dat"))},
        {"damaged.xml", "<?xml version=\"1.0\"?>\n<survey><picket name=\"P1\" x=\"zz\">"},
        {"damaged.usf", "//USF\n/POINTS: x\n"},
        {"damaged.amp", "station\n1 2\n"},
        {"damaged.es", "not a sounding\n"},
        {"damaged.vmd", "\x01\x02\x03"},
        {"damaged.dtg", "1 2 3\n"},
        {"damaged.qlf", "lines 2\n0 0 x\n{\nA01\n"},
    };
    for (bool withLines : {true, false}) {
        ASSERT_TRUE(OpenDataFile(0, path(withLines ? "two_lines.qlf" : "one_station.qlf")));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withLines ? " over lines" : " over one station"));
            const std::string file = dir + "/" + c.name;
            { std::ofstream(file, std::ios::binary) << c.bytes; }
            // What a view holds: the arrays shared, not copies.
            StationArray viewStations, viewLine;
            viewStations.shareWith(project.profile.stations);
            viewLine.shareWith(project.profile.lineStations);
            const std::vector<std::string> before = names(project.profile.lineStations);
            host_->messages.clear();
            EXPECT_FALSE(OpenDataFile(0, file));
            // Some files are refused with the reason after the words.
            ASSERT_EQ(host_->messages.size(), 1u);
            EXPECT_EQ(host_->messages[0].rfind("Error in data file", 0), 0u) << host_->messages[0];
            EXPECT_TRUE(viewStations.sharesWith(project.profile.stations));
            EXPECT_TRUE(viewLine.sharesWith(project.profile.lineStations));
            EXPECT_EQ(project.profile.lineStations.sharesWith(project.profile.stations), !withLines);
            EXPECT_EQ(names(viewLine), before);
            // A model edit of the project reaches the view.
            project.profile.lineStations[0].params[0][0] = 4321;
            EXPECT_EQ(viewLine[0].params[0][0], 4321);
            EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
        }
    }
}

// Data added to a project of one station make a line of many: the layout is built for it, as
// after an open; added data of the same size class go to the layout shown.
TEST_F(OpenData, AddingDataBuildsTheLayoutOfTheNewLineSize) {
    host_->layoutShown = true;
    ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
    EXPECT_FALSE(TakeOpenChangedProject());  // an open replaces the project
    host_->calls.clear();
    host_->yesNoAnswers = {true};
    ASSERT_TRUE(OpenDataFile(0, path("four_stations.qlf")));
    ASSERT_EQ(project.profile.lineStations.size(), 5u);
    EXPECT_EQ(host_->count("layout"), 1);
    EXPECT_TRUE(TakeOpenChangedProject());  // the project took the data
    EXPECT_FALSE(TakeOpenChangedProject());  // answered once
    // Five stations and four more: the line shown goes to the views of the layout.
    host_->calls.clear();
    host_->yesNoAnswers = {true};
    ASSERT_TRUE(OpenDataFile(0, path("four_stations.qlf")));
    EXPECT_EQ(host_->count("layout"), 0);
    EXPECT_EQ(host_->count("added"), 1);
    EXPECT_TRUE(TakeOpenChangedProject());
}

// Chargeability added to a project of resistivity only, or resistivity to a project that holds
// both kinds: the layout shown takes the added data (and adds the views of a kind the project
// did not hold), never built anew.
TEST_F(OpenData, AddingAKindOfDataTheProjectDidNotHoldGoesToTheLayoutShown) {
    const char* const cases[][2] = {
        {"kinds_resistivity.qlf", "kinds_chargeability.qlf"},
        {"kinds_chargeability.qlf", "kinds_resistivity.qlf"},
    };
    for (const auto& [opened, added] : cases) {
        SCOPED_TRACE(added);
        host_->layoutShown = true;
        host_->yesNoAnswers.clear();
        ASSERT_TRUE(OpenDataFile(0, path(opened)));
        host_->calls.clear();
        host_->yesNoAnswers = {true};
        ASSERT_TRUE(OpenDataFile(0, path(added)));
        ASSERT_EQ(project.profile.stations.size(), 6u);
        EXPECT_EQ(project.profile.hasDataKind, (PerKind<bool>{true, true}));
        EXPECT_EQ(host_->count("layout"), 0);
        EXPECT_EQ(host_->count("added"), 1);
    }
}

// The station shown before data are added stays current wherever the add puts it along the
// line, and with lines on the line shown before (not the first line); the views are sent to it,
// by the layout shown or after a layout built anew (a line of two stations).
TEST_F(OpenData, AddedDataKeepTheStationShown) {
    struct Case {
        const char* opened;
        int line;
        const char* shown;
        const char* added;
    };
    const Case cases[] = {
        {"kinds_resistivity.qlf", 0, "R2", "kinds_chargeability.qlf"},
        {"kinds_resistivity.qlf", 0, "R3", "kinds_chargeability.qlf"},
        {"two_lines.qlf", 1, "L2a", "four_stations.qlf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " " + c.shown);
        host_->layoutShown = true;
        host_->yesNoAnswers.clear();
        ASSERT_TRUE(OpenDataFile(0, path(c.opened)));
        if (c.line != project.profile.currentLine) {
            StoreLineStations();
            SelectLine(c.line, false);
        }
        const std::vector<std::string> before = names(project.profile.lineStations);
        const auto at = std::find(before.begin(), before.end(), c.shown);
        ASSERT_NE(at, before.end());
        project.currentStation = static_cast<int32_t>(at - before.begin());
        host_->calls.clear();
        host_->yesNoAnswers = {true};
        ASSERT_TRUE(OpenDataFile(0, path(c.added)));
        ASSERT_GT(project.profile.stations.size(), before.size());
        EXPECT_EQ(project.profile.currentLine, c.line);
        const StationArray& w = project.profile.lineStations;
        ASSERT_GE(project.currentStation, 0);
        ASSERT_LT(static_cast<size_t>(project.currentStation), w.size());
        EXPECT_EQ(w[static_cast<size_t>(project.currentStation)].name, c.shown);
        const std::string shown = std::to_string(project.currentStation);
        EXPECT_EQ(host_->count("added " + shown) + host_->count("goto " + shown), 1) << testing::PrintToString(host_->calls);
    }
}

TEST_F(OpenData, AddingKeepsModelsOfLoadedStations) {
    ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
    StationData& old = project.profile.lineStations[0];
    old.params[0] = {10, 100};
    old.params[1] = {1, 2};
    old.thickness = {5};
    old.depth = {0, 5};
    computed = 0;
    host_->yesNoAnswers = {true};
    ASSERT_TRUE(OpenDataFile(0, path("four_stations.qlf")));
    const ProfileData& p = project.profile;
    EXPECT_EQ(p.fileName, path("one_station.qlf"));  // added data keep the project's name
    ASSERT_EQ(p.stations.size(), 5u);
    EXPECT_EQ(p.stations[0].name, "Alone");
    EXPECT_EQ(p.stations[0].params[0], (arofdoubleM{10, 100}));
    EXPECT_EQ(p.stations[0].thickness, (arofdoubleM{5}));
    for (size_t i = 1; i < p.stations.size(); ++i) EXPECT_FALSE(p.stations[i].params[0].empty());  // start models
    EXPECT_EQ(computed, 5);
    EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 3, 10, 20, 30}));
    EXPECT_EQ(host_->count("linesdialog"), 1);  // data added: the dialog is shown
}

// Data added to a project keep its survey lines, whatever the format of the added file: the new
// stations join no line until the user selects them in the line settings (the ".qlf" row is
// the reference; a foreign file once cleared the lines and left one default line).
TEST_F(OpenData, AddedDataKeepTheLinesInEveryFormat) {
    for (const char* added : {"open/four_stations.qlf", "readers/line.dtg", "readers/points.es", "readers/pickets.xml"}) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
        const alinedata lines = project.profile.lines;
        const std::vector<std::string> lineNames = names(project.profile.lineStations);
        const size_t held = project.profile.stations.size();
        ASSERT_EQ(lines.size(), 2u);
        host_->yesNoAnswers = {true};
        ASSERT_TRUE(OpenDataFile(0, test::dataPath(added)));
        const ProfileData& p = project.profile;
        EXPECT_GT(p.stations.size(), held);
        ASSERT_EQ(p.lines.size(), 2u);
        for (size_t l = 0; l < lines.size(); ++l) {
            EXPECT_EQ(p.lines[l].points, lines[l].points);
            EXPECT_EQ(p.lines[l].stations, lines[l].stations);
            EXPECT_EQ(p.lines[l].values, lines[l].values);
        }
        EXPECT_EQ(names(p.lineStations), lineNames);
        EXPECT_EQ(host_->lineCount, 2);
        EXPECT_TRUE(host_->lineSelectorShown);
        EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
    }
}

TEST_F(OpenData, ProjectStreamRoundTrip) {
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    project.profile.lineStations[0].name = "edited before saving";
    const std::string file = ::testing::TempDir() + "/round_trip.qlp";
    std::string error;
    ASSERT_TRUE(SaveProject(file, error)) << error;
    const auto savedStations = names(project.profile.stations);

    ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
    computed = 0;
    ASSERT_TRUE(OpenDataFile(0, file));
    const ProfileData& p = project.profile;
    EXPECT_EQ(names(p.stations), savedStations);
    EXPECT_EQ(p.stations[1].name, "edited before saving");
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"edited before saving", "L1c", "L1a"}));
    EXPECT_EQ(computed, 5);  // every station recomputed, no preparation again
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
}

// Every position along the line and every chainage of the project: finite, rising along the line.
void expectFinitePositionsInOrder(const ProfileData& p) {
    double previous = -std::numeric_limits<double>::infinity();
    for (const StationData& s : p.lineStations) {
        EXPECT_TRUE(std::isfinite(s.linePos)) << s.name << ": " << s.linePos;
        EXPECT_GE(s.linePos, previous) << s.name;
        previous = s.linePos;
    }
    for (const linedata& line : p.lines)
        for (double v : line.values) EXPECT_TRUE(std::isfinite(v)) << v;
}

// A station without a location after a located station near the largest double: its place
// beyond it is a finite position, when the file opens and in the project saved and opened again.
TEST_F(OpenData, AStationPlacedBeyondTheLargestPositionsHasAFinitePosition) {
    ASSERT_TRUE(OpenDataFile(0, path("beyond_largest.usf")));
    const std::string file = ::testing::TempDir() + "/beyond_largest.qlp";
    for (const char* when : {"opened", "saved and opened again"}) {
        SCOPED_TRACE(when);
        const ProfileData& p = project.profile;
        ASSERT_EQ(names(p.lineStations), (std::vector<std::string>{"U1", "U2", "U3"}));
        expectFinitePositionsInOrder(p);
        EXPECT_EQ(p.lineStations[0].linePos, 0.0);
        EXPECT_EQ(p.lineStations[1].linePos, 1.7e308);
        EXPECT_GT(p.lineStations[2].linePos, 1.7e308);
        std::string error;
        ASSERT_TRUE(SaveProject(file, error)) << error;
        ASSERT_TRUE(OpenDataFile(1, file));
    }
}

// A project file that holds positions which are not finite (as one saved with a station placed
// beyond the largest double): a chainage of that kind is placed among the line's others, a plan
// coordinate of that kind is no location, and a position of a station of a project without
// lines is placed among its neighbours'.
TEST_F(OpenData, PositionsOfAProjectFileThatAreNotFiniteArePlaced) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string file = ::testing::TempDir() + "/not_finite.qlp";
    std::string error;

    // With a line: B, D, A, C at chainages 0, 10, 20, 30 (X the same, Y 0).
    ASSERT_TRUE(OpenDataFile(0, path("four_stations.qlf")));
    project.profile.lines[0].values[3] = inf;  // C
    project.profile.lineStations[3].x = -inf;  // C, saved with the line's working copies
    ASSERT_TRUE(SaveProject(file, error)) << error;
    ASSERT_TRUE(OpenDataFile(1, file));
    {
        const ProfileData& p = project.profile;
        EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"B", "D", "A", "C"}));
        expectFinitePositionsInOrder(p);
        EXPECT_EQ(p.lines[0].values, (arofdoubleM{0, 10, 20, 30}));
        EXPECT_TRUE(IsMissing(p.stations[2].x));
        EXPECT_EQ(p.lineStations[3].linePos, 30);
    }

    // Without lines: the stations in the order of the file, B's position not finite (C has its
    // location again: a station without one has its position derived from its neighbours').
    StoreLineStations();
    project.profile.stations[2].x = 30;
    project.profile.lines.clear();
    project.profile.lineStations.shareWith(project.profile.stations);
    project.profile.stations[1].linePos = inf;
    ASSERT_TRUE(SaveProject(file, error)) << error;
    ASSERT_TRUE(OpenDataFile(1, file));
    const ProfileData& p = project.profile;
    ASSERT_TRUE(p.lines.empty());
    ASSERT_EQ(names(p.lineStations), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(p.lineStations[1].linePos, 25);  // between A at 20 and C at 30
}

// The boreholes belong to the survey they were made on: a data file opened as a new project
// starts without them and without their file, and a project saved then holds none; data added
// to the project, and a read that fails, keep them.
TEST_F(OpenData, ANewProjectFromDataStartsWithoutTheBoreholes) {
    const std::string dir = ::testing::TempDir();
    const struct Case {
        const char* file;
        bool add;    // the answer to "Add data in existing project"
        bool opens;
        bool kept;
    } cases[] = {
        {"open/four_stations.qlf", false, true, false},
        {"readers/line.dtg", false, true, false},
        {"open/four_stations.qlf", true, true, true},
        {"open/malformed.qlf", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.add ? ", added" : ", new project"));
        ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
        carotagedata well;
        well.title = "W1";
        well.x = 12;
        well.thicknesses = {3, 4};
        well.patterns = {1, 2, 3};
        well.colors = {0, 0, 0};
        boreholes = {well};
        boreholeFilePath = dir + "/two_lines.crt";
        boreholeProjectFile = project.profile.fileName;
        host_->yesNoAnswers = {c.add};
        EXPECT_EQ(OpenDataFile(0, test::dataPath(c.file)), c.opens);
        if (c.kept) {
            ASSERT_EQ(boreholes.size(), 1u);
            EXPECT_EQ(boreholes[0].title, "W1");
            EXPECT_EQ(boreholeFilePath, dir + "/two_lines.crt");
            EXPECT_EQ(boreholeProjectFile, path("two_lines.qlf"));
            continue;
        }
        EXPECT_TRUE(boreholes.empty());
        EXPECT_TRUE(boreholeFilePath.empty());
        EXPECT_TRUE(boreholeProjectFile.empty());
        // Saved and opened again: the project file brings no borehole either.
        const std::string saved = dir + "/new_project.qlp";
        std::string error;
        ASSERT_TRUE(SaveProject(saved, error)) << error;
        boreholes = {well};
        boreholeFilePath = "elsewhere.crt";
        ASSERT_TRUE(OpenDataFile(1, saved));
        EXPECT_TRUE(boreholes.empty());
        EXPECT_TRUE(boreholeFilePath.empty());
    }
    boreholes.clear();
    boreholeFilePath.clear();
    boreholeProjectFile.clear();
}

TEST_F(OpenData, BusyAndProjectFiles) {
    inversionRunning = true;
    EXPECT_TRUE(ProjectBusy());
    EXPECT_FALSE(OpenDataFile(0, path("one_station.qlf")));
    EXPECT_TRUE(project.profile.stations.empty());
    EXPECT_TRUE(host_->messages.empty());
    inversionRunning = false;

    // Project files go to the registered project reader (".qlp" also in mode 0).
    std::vector<std::pair<std::string, bool>> seen;
    RegisterProjectReader([&](const std::string& f, po& state, bool modelsOnly) {
        seen.emplace_back(f, modelsOnly);
        return ReadNativeDataFile(path("one_station.qlf"), state.profile);
    });
    EXPECT_TRUE(OpenDataFile(0, "saved.QLP"));
    EXPECT_TRUE(OpenDataFile(2, "saved.qlp"));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"saved.QLP", false}, {"saved.qlp", true}}));
    EXPECT_EQ(computed, 2);
    RegisterProjectReader(nullptr);
    EXPECT_FALSE(OpenDataFile(1, "saved.qlp"));
    RegisterProjectReader([](const std::string& f, po& state, bool modelsOnly) {
        std::string error;
        return OpenProject(f, state, modelsOnly, error);
    });

    // A foreign reader registered under its key; ".es" must be the whole extension.
    int foreign = 0;
    RegisterDataReader(".es", [&](const std::string&, ProfileData& p) {
        ++foreign;
        return ReadNativeDataFile(path("one_station.qlf"), p);
    });
    EXPECT_TRUE(OpenDataFile(0, "field.ES"));
    EXPECT_FALSE(OpenDataFile(0, "field.ess"));
    EXPECT_EQ(foreign, 1);
    RegisterDataReader(".es", ReadEsFile);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(OpenData, TopographyGivesElevationsAndBecomesDepths) {
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("qlf/water_topo.qlf")));
    const ProfileData& p = project.profile;
    ASSERT_EQ(p.lineStations.size(), 1u);
    // The station at position 0 takes the topography's height 100 as its Z; it is the highest.
    EXPECT_EQ(p.lineStations[0].z, 100);
    EXPECT_EQ(p.lineStations[0].elevation, 0);
    EXPECT_EQ(lineTopElevation, 100);
    EXPECT_EQ(topographyPointsOriginal, (arofcomplexM{{0, 100}, {10, 95}, {20, 90}, {50, 80}}));
    EXPECT_EQ(topographyPoints, (arofcomplexM{{0, 0}, {10, 5}, {20, 10}, {50, 20}}));
    EXPECT_EQ(waterResistivity, 35);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(OpenData, LineSettingsDialogOkAndCancel) {
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    SelectLine(1, false);
    ProfileData& p = project.profile;
    p.lineStations[0].name = "L2b edited";
    const alinedata lines = p.lines;

    // Cancel: the lines stay, the working copies too; the selector shows (two lines).
    host_->onLinesDialog = [](SurveyPlan& plan) {
        EXPECT_EQ(plan.activeLine, 2);
        EXPECT_FALSE(plan.stations[0].onLine);
        EXPECT_TRUE(plan.stations[3].onLine);
        return false;
    };
    SetLines(project);
    EXPECT_EQ(p.lines[1].stations, lines[1].stations);
    EXPECT_EQ(p.lines[0].values, lines[0].values);
    EXPECT_EQ(p.currentLine, 1);
    EXPECT_EQ(p.stations[4].name, "L2b edited");  // stored before the dialog
    EXPECT_TRUE(host_->lineSelectorShown);

    // OK: positions edited in the dialog reach the stations; line 1 of the list is selected.
    project.undoRecord.cursor = 9;
    host_->onLinesDialog = [](SurveyPlan& plan) {
        plan.stations[0].name = "moved";
        plan.stations[0].x = 35;
        return true;
    };
    SetLines(project);
    EXPECT_EQ(p.stations[0].name, "moved");
    EXPECT_EQ(p.stations[0].x, 35);
    EXPECT_EQ(p.currentLine, 0);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L1b", "L1c", "moved"}));
    EXPECT_EQ(project.undoRecord.cursor, -1);
    EXPECT_EQ(host_->lineCount, 2);
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
}

// A file whose first line keeps no station (their rows name no data kind, so the read drops them)
// opens on the first line that has stations, and the selector names it. A line without stations
// cannot be shown: choosing it leaves the line shown current. The line settings dialog accepted
// with an empty first line shows the first line with stations too.
TEST_F(OpenData, AFileOpensOnTheFirstLineThatHasStations) {
    ASSERT_TRUE(OpenDataFile(0, path("first_line_empty.qlf")));
    ProfileData& p = project.profile;
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_TRUE(p.lines[0].stations.empty());
    EXPECT_EQ(p.currentLine, 1);
    EXPECT_EQ(host_->line, 1);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L2b", "L2a"}));
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);

    StoreLineStations();
    SelectLine(0, true);
    EXPECT_EQ(p.currentLine, 1);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L2b", "L2a"}));

    // Saved as a project and opened again: the same line.
    const std::string saved = ::testing::TempDir() + "/first_line_empty.qlp";
    std::string error;
    ASSERT_TRUE(SaveProject(saved, error)) << error;
    project = po{};
    host_->line = -1;
    ASSERT_TRUE(OpenDataFile(0, saved));
    EXPECT_EQ(p.currentLine, 1);
    EXPECT_EQ(host_->line, 1);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L2b", "L2a"}));

    // The lines dialog empties line 1 of the day's two lines: line 2 is shown and named.
    ASSERT_TRUE(OpenDataFile(0, path("two_lines.qlf")));
    host_->onLinesDialog = [](SurveyPlan&) {
        project.profile.lines[0].stations.clear();
        project.profile.lines[0].values.clear();
        return true;
    };
    SetLines(project);
    EXPECT_EQ(p.currentLine, 1);
    EXPECT_EQ(host_->line, 1);
    EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"L2b", "L2a"}));
    EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// What a station of the project stands on: its Z, its elevation below the highest station and
// its model depths.
struct Standing {
    double z, elevation;
    arofdoubleM depth;
    bool operator==(const Standing&) const = default;
};
std::map<std::string, Standing> standings() {
    std::map<std::string, Standing> out;
    for (const StationData& s : project.profile.stations) out[s.name] = {s.z, s.elevation, s.depth};
    return out;
}

// Data added to a project with a relief keep the relief: the held stations stay where they
// stood (Z, elevation, model depths), the relief as read and as depths stays, and the added
// stations stand on it over the stretch it covers, as the stations of a new project do; beyond
// it they keep the elevation their file gives. The formats without a relief of their own are a
// table (the ".dat" reader empties the relief of a new project).
TEST_F(OpenData, AddedDataKeepTheProjectsRelief) {
    const arofcomplexM asRead{{0, 100}, {50, 120}, {100, 90}};
    const arofcomplexM asDepths{{0, 20}, {50, 0}, {100, 30}};
    struct Case {
        const char* added;
        std::map<std::string, double> addedZ;  // empty: the relief's height at the position
    };
    const Case cases[] = {
        {"open/relief_add.qlf", {{"E", 110}, {"F", 95}}},
        {"readers/extra.dat", {}},
        {"readers/line.dtg", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        ASSERT_TRUE(OpenDataFile(0, path("relief.qlf")));
        ASSERT_EQ(topographyPointsOriginal, asRead);
        ASSERT_EQ(topographyPoints, asDepths);
        const std::map<std::string, Standing> held = standings();
        ASSERT_EQ(held.at("C").z, 105);  // between two relief points
        ASSERT_EQ(held.at("C").elevation, 15);
        ASSERT_EQ(held.at("C").depth.at(0), 15);

        host_->yesNoAnswers = {true};
        ASSERT_TRUE(OpenDataFile(0, test::dataPath(c.added)));
        EXPECT_TRUE(host_->messages.empty());
        EXPECT_EQ(topographyPointsOriginal, asRead);
        EXPECT_EQ(topographyPoints, asDepths);
        EXPECT_EQ(lineTopElevation, 120);
        const std::map<std::string, Standing> after = standings();
        ASSERT_GT(after.size(), held.size());
        for (const auto& [name, was] : held) {
            SCOPED_TRACE(name);
            EXPECT_EQ(after.at(name), was);
        }
        for (const StationData& s : project.profile.stations) {
            if (held.count(s.name)) continue;
            SCOPED_TRACE(s.name);
            const double z = c.addedZ.empty() ? InterpolateInPairs(asRead, s.linePos) : c.addedZ.at(s.name);
            EXPECT_EQ(s.z, z);
            EXPECT_EQ(s.elevation, 120 - z);
            // A start model begins at the station's surface.
            if (!c.addedZ.empty()) EXPECT_EQ(s.depth.at(0), s.elevation);
        }
        EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
    }
}

// An added file with a relief of its own: the project's relief stays over the stretch it covers
// (the held stations stand on it), the file's points extend it beyond that stretch, ordered along
// the line; the added stations stand on the joined relief.
TEST_F(OpenData, AnAddedReliefExtendsTheProjectsRelief) {
    ASSERT_TRUE(OpenDataFile(0, path("relief.qlf")));
    const std::map<std::string, Standing> held = standings();
    host_->yesNoAnswers = {true};
    ASSERT_TRUE(OpenDataFile(0, path("relief_add_own.qlf")));
    EXPECT_TRUE(host_->messages.empty());
    // The file's 50 130 lies within the project's relief and is not taken; 200 60, listed first,
    // takes its place along the line.
    EXPECT_EQ(topographyPointsOriginal, (arofcomplexM{{-50, 80}, {0, 100}, {50, 120}, {100, 90}, {150, 70}, {200, 60}}));
    EXPECT_EQ(topographyPoints, (arofcomplexM{{-50, 40}, {0, 20}, {50, 0}, {100, 30}, {150, 50}, {200, 60}}));
    const std::map<std::string, Standing> after = standings();
    for (const auto& [name, was] : held) EXPECT_EQ(after.at(name), was) << name;
    EXPECT_EQ(after.at("G").z, 110);  // on the project's relief, not at the file's 7
    EXPECT_EQ(after.at("H").z, 65);   // on the file's relief beyond the project's
    EXPECT_EQ(after.at("K").z, 55);   // beyond every relief: the file's elevation
    EXPECT_EQ(after.at("G").elevation, 10);
    EXPECT_EQ(after.at("H").elevation, 55);
    EXPECT_EQ(after.at("K").elevation, 65);

    // A project without a relief takes the added file's relief as it is; its station keeps its
    // Z, the added ones stand on the relief.
    ASSERT_TRUE(OpenDataFile(0, path("one_station.qlf")));
    ASSERT_EQ(standings().at("Alone").z, 7);
    host_->yesNoAnswers = {true};
    ASSERT_TRUE(OpenDataFile(0, path("relief.qlf")));
    EXPECT_EQ(topographyPointsOriginal, (arofcomplexM{{0, 100}, {50, 120}, {100, 90}}));
    EXPECT_EQ(topographyPoints, (arofcomplexM{{0, 20}, {50, 0}, {100, 30}}));
    const std::map<std::string, Standing> joined = standings();
    EXPECT_EQ(joined.at("Alone").z, 7);
    EXPECT_EQ(joined.at("A").z, 100);
    EXPECT_EQ(joined.at("C").z, 105);
}

// An add that is refused or fails leaves the relief as read and as depths as they were.
TEST_F(OpenData, ARefusedAddKeepsTheRelief) {
    ASSERT_TRUE(OpenDataFile(0, path("relief.qlf")));
    const arofcomplexM asRead = topographyPointsOriginal, asDepths = topographyPoints;
    const std::map<std::string, Standing> held = standings();
    for (const char* file : {"relief_add_resistance.qlf", "malformed.qlf"}) {
        SCOPED_TRACE(file);
        host_->messages.clear();
        host_->yesNoAnswers = {true};
        EXPECT_FALSE(OpenDataFile(0, path(file)));
        EXPECT_EQ(host_->messages.size(), 1u);
        EXPECT_EQ(topographyPointsOriginal, asRead);
        EXPECT_EQ(topographyPoints, asDepths);
        EXPECT_EQ(standings(), held);
    }
    // The project keeps the relief for a later add.
    host_->yesNoAnswers = {true};
    ASSERT_TRUE(OpenDataFile(0, path("relief_add.qlf")));
    EXPECT_EQ(topographyPointsOriginal, asRead);
    EXPECT_EQ(standings().at("E").z, 110);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// The day's survey with one row of its lines block replaced: rows 1 to 3 are line 1's vertices,
// station indices and chainages, rows 4 to 6 those of line 2.
std::string dayWithLinesRow(size_t row, const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(test::dataPath("walkthrough/day.qlf"), bytes));
    std::vector<std::string> rows = SplitTextLines(bytes);
    EXPECT_GT(rows.size(), 7u);
    if (row > 0) rows.at(row) = text;
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
}

// Every item of the lines block keeps its place: a chainage that does not read is no chainage
// of its own and its station is placed among its line's neighbours; a station index or a vertex
// coordinate that does not read places nothing, and the file is refused with the reason. A
// station never takes another one's chainage, and no station joins or leaves a line.
TEST_F(OpenData, LinesBlockItemsKeepTheirPlace) {
    const arofdoubleM line1Chainages{0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 275};
    const struct Case {
        const char* what;
        size_t row;  // 0: the file as it is
        std::string text;
        std::string refusal;  // empty: the file opens with line 1 as the day's survey has it
    } cases[] = {
        {"the day's survey", 0, "", ""},
        {"a chainage in the middle", 3, "0 * 50 75 100 125 150 175 200 225 250 275", ""},
        {"the first chainage", 3, "* 25 50 75 100 125 150 175 200 225 250 275", ""},
        {"the last chainage", 3, "0 25 50 75 100 125 150 175 200 225 250 *", ""},
        {"a damaged chainage", 3, "0 25 5O 75 100 125 150 175 200 225 250 275", ""},
        {"one chainage more than stations", 3, "0 * 50 75 100 125 150 175 200 225 250 275 300",
         "Error in data file: line 1 lists 12 stations and 13 chainages."},
        {"a station index", 2, "0 1 * 3 4 5 6 7 8 9 10 11 12",
         "Error in data file: item 3 of the stations of line 1 is not a station number."},
        {"a station index, as many as chainages", 2, "0 1 * 3 4 5 6 7 8 9 10 11",
         "Error in data file: item 3 of the stations of line 1 is not a station number."},
        {"a station index with a fraction", 2, "0 1 2.5 3 4 5 6 7 8 9 10 11",
         "Error in data file: item 3 of the stations of line 1 is not a station number."},
        {"a station index of line 2", 5, "12 13 14 * 16 17 18 19 20 21",
         "Error in data file: item 4 of the stations of line 2 is not a station number."},
        {"a station index beyond the file", 2, "0 1 2 3 4 5 6 7 8 9 10 40",
         "Error in data file: item 12 of the stations of line 1 names no station of the file."},
        {"a station listed twice", 2, "0 1 2 3 4 5 6 7 8 9 10 3",
         "Error in data file: item 12 of the stations of line 1 names station 3 (\"A04\") a second time."},
        {"a station listed twice on line 2", 5, "12 13 14 15 16 17 13 19 20 21",
         "Error in data file: item 7 of the stations of line 2 names station 13 (\"B02\") a second time."},
        {"a vertex coordinate", 1, "0 * 275 0",
         "Error in data file: item 2 of the vertices of line 1 is not a number."},
        {"a vertex coordinate of line 2", 4, "0 200 225 x",
         "Error in data file: item 4 of the vertices of line 2 is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project = po{};
        host_->messages.clear();
        const std::string file = ::testing::TempDir() + "/day_lines.qlf";
        ASSERT_TRUE(WriteFileAtomic(file, dayWithLinesRow(c.row, c.text)));
        const bool opened = OpenDataFile(0, file);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(host_->messages, (std::vector<std::string>{c.refusal}));
            EXPECT_TRUE(project.profile.stations.empty());
            continue;
        }
        EXPECT_TRUE(opened);
        if (!opened) continue;
        EXPECT_TRUE(host_->messages.empty());
        const ProfileData& p = project.profile;
        ASSERT_EQ(p.lines.size(), 2u);
        EXPECT_EQ(p.currentLine, 0);
        EXPECT_EQ(names(p.lineStations), (std::vector<std::string>{"A01", "A02", "A03", "A04", "A05", "A06", "A07",
                                                                   "A08", "A09", "A10", "A11", "A12"}));
        EXPECT_EQ(p.lines[0].stations, (arofintM{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_EQ(p.lines[0].values, line1Chainages);
        EXPECT_EQ(p.lines[0].points, (arofcomplexM{{0, 0}, {275, 0}}));
        arofdoubleM positions;
        for (const StationData& s : p.lineStations) positions.push_back(s.linePos);
        EXPECT_EQ(positions, line1Chainages);
        // The other line, not shown, holds chainages too (the 3D viewer takes them as they are).
        EXPECT_EQ(p.lines[1].stations.size(), 10u);
        for (double v : p.lines[1].values) EXPECT_FALSE(IsMissing(v));
        EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
    }
}

StationData stationNamed(const StationArray& a, const std::string& name) {
    for (const StationData& s : a)
        if (s.name == name) return s;
    ADD_FAILURE() << "no station " << name;
    return {};
}

// A station without a location takes the position that follows from its place in its line: when
// the file opens, when its line is selected again (as the line selector does), in the project
// saved and opened again, and in the observed data saved and opened again.
TEST_F(OpenData, AStationWithoutALocationKeepsItsPlacedPosition) {
    const std::string dir = ::testing::TempDir();
    const std::string data = dir + "/unlocated_first.qlf";
    ASSERT_TRUE(WriteFileAtomic(data,
                                "0 0\n1 2 4\n"
                                "{\nP1\n* 6\nro_a 100 110 120\n}\n"
                                "{\nQ\n10 4\nro_a 101 111 121\n}\n"
                                "{\nR\n5 96\nro_a 102 112 122\n}\n"
                                "{\nS\n20 2\nro_a 103 113 123\n}\n"));
    ASSERT_TRUE(OpenDataFile(0, data));
    ASSERT_EQ(project.profile.lines.size(), 1u);
    // First in its line, before R at 5, Q at 10 and S at 20 (the line runs along X): one mean
    // step (7.5) before R.
    const double placed = -2.5;
    auto expectPlaced = [&](const char* when) {
        SCOPED_TRACE(when);
        const ProfileData& p = project.profile;
        EXPECT_EQ(stationNamed(p.lineStations, "P1").linePos, placed);
        EXPECT_EQ(stationNamed(p.lineStations, "Q").linePos, 10);
        EXPECT_EQ(stationNamed(p.lineStations, "R").linePos, 5);
        EXPECT_EQ(stationNamed(p.lineStations, "S").linePos, 20);
        expectFinitePositionsInOrder(p);
        EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
    };
    auto selectAgain = [] {
        StoreLineStations();
        SelectLine(project.profile.currentLine, true);
    };
    expectPlaced("opened");
    selectAgain();
    expectPlaced("line selected again");
    selectAgain();
    expectPlaced("line selected a third time");

    std::string error;
    const std::string saved = dir + "/unlocated_first.qlp";
    ASSERT_TRUE(SaveProject(saved, error)) << error;
    ASSERT_TRUE(OpenDataFile(0, saved));
    expectPlaced("project saved and opened again");
    selectAgain();
    expectPlaced("reopened project's line selected again");
    ASSERT_TRUE(SaveProject(saved, error)) << error;
    ASSERT_TRUE(OpenDataFile(0, saved));
    expectPlaced("saved and opened a second time");

    const std::string observed = dir + "/unlocated_first.ves";
    StoreLineStations();
    ASSERT_TRUE(WriteDataText(observed, project.profile, true));
    ASSERT_TRUE(OpenDataFile(0, observed));
    expectPlaced("observed data saved and opened again");
}

// A station without a location among stations with one: its position follows from where it
// stands now, its line, its place in that line's order and its neighbours' positions, with or
// without a plan spread, whichever way it got there (opened, added, moved to another line in the
// lines dialog, the spread gone), and again after the project is saved and opened. A chainage
// its file gives stays.
TEST_F(OpenData, AStationWithoutALocationFollowsItsLine) {
    auto planStation = [](SurveyPlan& plan, const std::string& name) -> p3& {
        for (p3& st : plan.stations)
            if (st.name == name) return st;
        ADD_FAILURE() << "no plan station " << name;
        return plan.stations.front();
    };
    // "Set lines/coordinates" over the plan edited by `edit`, closed with "Goto Interpretation
    // mode" (which assigns the flagged stations to the active line).
    auto setLines = [&](std::function<void(SurveyPlan&)> edit) {
        host_->onLinesDialog = [&, edit](SurveyPlan& plan) {
            edit(plan);
            AssignStationsToLine(plan, project.profile, false);
            return true;
        };
        SetLines(project);
        host_->onLinesDialog = nullptr;
    };
    auto setY = [&](const char* name, double y) {
        return [&, name, y] { setLines([&, name, y](SurveyPlan& plan) { planStation(plan, name).y = y; }); };
    };
    auto untickU = [&] { setLines([&](SurveyPlan& plan) { planStation(plan, "U").onLine = false; }); };
    auto tickUOnLine2 = [&] {
        setLines([&](SurveyPlan& plan) {
            SetActiveLine(plan, project.profile, 1);  // the dialog's active line 2
            planStation(plan, "U").onLine = true;
        });
    };
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::function<void()>> steps;
        int line;  // shown at the end
        std::vector<std::string> order;
        arofdoubleM positions;
    };
    const std::vector<std::string> line1{"S1", "S2", "U", "S4", "S5"};
    const std::vector<Case> cases = {
        {"opened, along X", "unlocated_two_lines.qlf", {}, 0, line1, {0, 10, 20, 30, 40}},
        {"taken off its line", "unlocated_two_lines.qlf", {untickU}, 0, {"S1", "S2", "S4", "S5"}, {0, 10, 30, 40}},
        {"moved to line 2", "unlocated_two_lines.qlf", {untickU, tickUOnLine2}, 1,
         {"U", "T1", "T2", "T3", "T4"}, {90, 100, 110, 120, 130}},
        {"added and ticked onto line 1", "unlocated_two_lines.qlf",
         {[&] {
             host_->yesNoAnswers = {true};  // "Add data in existing project"
             host_->onLinesDialog = [&](SurveyPlan& plan) {
                 planStation(plan, "W1").onLine = planStation(plan, "W2").onLine = true;
                 AssignStationsToLine(plan, project.profile, false);
                 return true;
             };
             ASSERT_TRUE(OpenDataFile(0, path("unlocated_added.qlf")));
             host_->onLinesDialog = nullptr;
         }},
         0, {"S1", "S2", "U", "S4", "S5", "W1", "W2"}, {0, 10, 20, 30, 40, 50, 60}},
        {"added, then ticked onto line 1", "unlocated_two_lines.qlf",
         {[&] {
              host_->yesNoAnswers = {true};
              host_->onLinesDialog = [&](SurveyPlan& plan) {
                  AssignStationsToLine(plan, project.profile, false);
                  return true;
              };
              ASSERT_TRUE(OpenDataFile(0, path("unlocated_added.qlf")));
              host_->onLinesDialog = nullptr;
          },
          [&] {
              setLines([&](SurveyPlan& plan) { planStation(plan, "W1").onLine = planStation(plan, "W2").onLine = true; });
          }},
         0, {"S1", "S2", "U", "S4", "S5", "W1", "W2"}, {0, 10, 20, 30, 40, 50, 60}},
        {"X from 1000", "unlocated_a1000.qlf", {}, 0, line1, {1000, 1010, 1020, 1030, 1040}},
        {"X from 1000, spread by S5's Y", "unlocated_a1000.qlf", {setY("S5", 5)}, 0, line1, {0, 10, 20, 30, 40}},
        {"X from 1000, the spread gone", "unlocated_a1000.qlf", {setY("S5", 5), setY("S5", 0)}, 0, line1,
         {1000, 1010, 1020, 1030, 1040}},
        {"spread, opened", "unlocated_spread_order.qlf", {}, 0, line1, {0, 10, 20, 30, 40}},
        {"spread, the lines dialog unchanged", "unlocated_spread_order.qlf", {[&] { setLines([](SurveyPlan&) {}); }},
         0, line1, {0, 10, 20, 30, 40}},
        {"spread, a chainage the file gives", "unlocated_spread_given.qlf",
         {[&] { setLines([](SurveyPlan&) {}); }}, 0, line1, {0, 10, 25, 30, 40}},
    };
    const std::string saved = ::testing::TempDir() + "/follows_its_line.qlp";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project = po{};
        surveyPlan = SurveyPlan{};
        newProjectFlag = true;
        host_->yesNoAnswers.clear();
        ASSERT_TRUE(OpenDataFile(0, path(c.file)));
        for (const auto& step : c.steps) step();
        auto expectLine = [&](const char* when) {
            SCOPED_TRACE(when);
            StoreLineStations();
            SelectLine(c.line, false);
            const ProfileData& p = project.profile;
            EXPECT_EQ(names(p.lineStations), c.order);
            arofdoubleM positions;
            for (const StationData& s : p.lineStations) positions.push_back(s.linePos);
            EXPECT_EQ(positions, c.positions);
            EXPECT_TRUE(CheckProjectInvariants(project).empty()) << CheckProjectInvariants(project);
        };
        expectLine("after the steps");
        // Another line shown meanwhile changes nothing.
        if (project.profile.lines.size() > 1) {
            StoreLineStations();
            SelectLine(1 - c.line, false);
        }
        expectLine("selected again");
        std::string error;
        ASSERT_TRUE(SaveProject(saved, error)) << error;
        ASSERT_TRUE(OpenDataFile(0, saved));
        expectLine("saved and opened again");
    }
}

}  // namespace
}  // namespace quor
