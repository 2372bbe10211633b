// Opening project files with the real forward engine: a failure at any point after the read
// (electrode geometry, first computation) leaves the loaded project, the settings, the lines,
// the undo record and the engine's geometry as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <type_traits>

#include "core/files/dataexport.h"
#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/numerics/numtext.h"
#include "core/project/linegeometry.h"
#include "core/project/lines.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"
#include "modelling/inversionvectors.h"
#include "modelling/stationinversion.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class ProjectOpen : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CaptureSettings();
        RestoreDefaultSettings();
        project = po{};
        inversionRunning = false;
        RegisterModellingEngine();
        dir = test::scratchDir("quor_project_open");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        RegisterModellingEngine();
        project = po{};
        ApplySettings(saved);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string file = (dir / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // A loaded project with a line chosen, undo steps and a setting of its own.
    void loadProject() {
        ASSERT_TRUE(OpenDataFile(0, test::dataPath("open/two_lines.qlf")));
        SelectLine(1, false);
        project.undoRecord.cursor = 17;
        project.undoRecord.useCounters[3] = 5;
        maxiter = 33;
    }
    struct State {
        std::string stream;
        SettingsSnapshot settings;
        int32_t currentLine, currentStation, undoCursor;
        arofdoubleM factors;
        // Outside the project: the relief, the plan and the fields of the lines dialog, and the
        // resets of the layout's kind selections asked of the host so far.
        double lineTop;
        arofcomplexM relief, reliefAsRead;
        std::string plan;
        int kindResets;
    };
    static std::string planText() {
        const SurveyPlan& p = surveyPlan;
        std::string text = "active " + std::to_string(p.activeLine) + "/" + std::to_string(p.activeLineMax) +
                           " range " + p.rangeMinText + ".." + p.rangeMaxText + " stations";
        for (const p3& r : p.stations) text += " " + r.name + "@" + FloatToTextDigits(6, true, r.x) + "," +
                                               FloatToTextDigits(6, true, r.y) + (r.onLine ? "+" : "-");
        text += " lines";
        for (const arofcomplexM& line : p.lines) text += " " + std::to_string(line.size());
        return text;
    }
    State state() {
        return {ProjectStreamBytes(project, true), CaptureSettings(), project.profile.currentLine,
                project.currentStation, project.undoRecord.cursor, geomFactors, lineTopElevation,
                topographyPoints, topographyPointsOriginal, planText(), host.count("viewkinds")};
    }
    void expectUnchanged(const State& before) {
        const State after = state();
        EXPECT_EQ(after.stream, before.stream);  // the whole project as the file would hold it
        EXPECT_TRUE(after.settings == before.settings);
        EXPECT_EQ(after.lineTop, before.lineTop);
        EXPECT_EQ(after.relief, before.relief);
        EXPECT_EQ(after.reliefAsRead, before.reliefAsRead);
        EXPECT_EQ(after.plan, before.plan);
        EXPECT_EQ(after.kindResets, before.kindResets);
        EXPECT_EQ(after.currentLine, before.currentLine);
        EXPECT_EQ(after.currentStation, before.currentStation);
        EXPECT_EQ(after.undoCursor, before.undoCursor);
        EXPECT_EQ(project.undoRecord.useCounters[3], 5);
        EXPECT_EQ(after.factors, before.factors);
        EXPECT_TRUE(geometryPrepared);
    }

    SettingsSnapshot saved;
    ScopedHeadlessHost scoped;
    HeadlessHost& host = scoped.get();
    fs::path dir;
};

TEST_F(ProjectOpen, SavedEmptyProjectOpensAgain) {
    const std::string bytes = ProjectStreamBytes(project, true);
    const std::string file = write("empty.qlp", bytes);
    std::string error;
    po state;
    EXPECT_EQ(ReadProjectStreamBytes(bytes, state, error), StreamReadResult::Ok) << error;
    EXPECT_TRUE(state.profile.stations.empty());
    EXPECT_TRUE(state.profile.sp.empty());

    // Over a loaded project, through the open routine: the empty project replaces it.
    loadProject();
    EXPECT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_TRUE(project.profile.stations.empty());
    EXPECT_TRUE(project.profile.lineStations.empty());
    EXPECT_EQ(maxiter, 50);  // the settings saved with the empty project
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ProjectOpen, StreamWithAShortHeaderRowFailsAndKeepsTheLoadedProject) {
    loadProject();
    // The same project with array code 1 and no dipole length in its header row.
    const arofdoubleM header = project.profile.frequencies;
    project.profile.frequencies = {0, 1};
    maxiter = 12;
    const std::string file = write("short_header.qlp", ProjectStreamBytes(project, true));
    project.profile.frequencies = header;
    maxiter = 33;
    const State before = state();

    std::string error;
    po scratch = project;
    EXPECT_FALSE(OpenProject(file, scratch, false, error));  // no exception escapes
    EXPECT_NE(error.find("Error in project file"), std::string::npos) << error;
    expectUnchanged(before);

    host.messages.clear();
    EXPECT_FALSE(OpenDataFile(0, file));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file"}));
    expectUnchanged(before);
    EXPECT_FALSE(ProjectBusy());
}

// A computation that fails after a successful read ends as a failed open.
TEST_F(ProjectOpen, FailureOfTheFirstComputationIsAFailedOpen) {
    loadProject();
    const std::string file = write("good.qlp", ProjectStreamBytes(project, true));
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("open/four_stations.qlf")));
    SelectLine(0, false);
    project.undoRecord.cursor = 17;
    project.undoRecord.useCounters[3] = 5;
    const State before = state();
    engine().computeStation = [](StationData&, bool, bool) { throw std::runtime_error("no response"); };
    for (const std::string& f : {file, test::dataPath("open/one_station.qlf")}) {
        SCOPED_TRACE(f);
        host.messages.clear();
        EXPECT_FALSE(OpenDataFile(0, f));
        EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file"}));
        expectUnchanged(before);
    }
}

// The project computes all its stations with one header row. Data of another frequency, of the
// other kind (EM soundings, array code 100, against direct-current layouts) or, for EM
// soundings, of another height are not added: a message says why and the stations, the header
// row and the misfits stay as they were. Data of the same frequency and kind are added.
TEST_F(ProjectOpen, AddingDataOfAnotherFrequencyOrKindIsRefused) {
    const std::string dc = test::dataPath("open/two_lines.qlf");  // direct current
    const std::string em = test::dataPath("readers/em.vmd");      // EM, 1000 Hz, height 0
    const std::string ac = write("ac.qlf", "1000 0\n1 2 3\n{\nAC1\n40 0 40 0\nro_a 7 7 7\n}\n");
    const std::string acVes = write("ac.ves", "Freq = 500\nname: V1\nXYZ: 40 0 0\nAB/2 MN ro_a\n1 0.5 50\n"
                                              "2 0.5 60\n4 1 70\n8 1 80\n");
    const std::string resistance = write("resistance.qlf", "8 0\n1 2 3\n{\nR1\n40 0 40 0\nro_a 7 7 7\n}\n");
    const std::string em2k = write("em2k.vmd", "0\n50 100 150\n2000\n{\nE2\n10\nhz/hr 1 1 1\n}\n");
    const std::string emHigh = write("emhigh.vmd", "2\n50 100 150\n1000\n{\nE3\n10\nhz/hr 1 1 1\n}\n");
    const std::string lead = "The data were not added: ";
    struct Case {
        std::string project, added, message;
    };
    const Case cases[] = {
        {dc, em, lead + "the file holds EM soundings (array code 100), the project direct-current soundings."},
        {dc, ac, lead + "the file's frequency (1000) differs from the project's (0)."},
        {dc, acVes, lead + "the file's frequency (500) differs from the project's (0)."},
        {dc, resistance, lead + "the file's frequency (8) differs from the project's (0)."},
        {em, dc, lead + "the file holds direct-current soundings, the project EM soundings (array code 100)."},
        {em, em2k, lead + "the file's frequency (2000) differs from the project's (1000)."},
        {em, emHigh, lead + "the file's EM height (2) differs from the project's (0)."},
    };
    using Misfits = std::vector<std::pair<double, PerKind<double>>>;
    auto misfits = [] {
        Misfits out;
        for (const StationData& s : project.profile.stations) out.emplace_back(s.misfit, s.kindMisfit);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        ASSERT_TRUE(OpenDataFile(0, c.project));
        const State before = state();
        const arofdoubleM header = project.profile.frequencies;
        const Misfits fits = misfits();
        const size_t count = project.profile.stations.size();
        host.messages.clear();
        host.yesNoAnswers = {true};
        EXPECT_FALSE(OpenDataFile(0, c.added));
        EXPECT_EQ(host.messages, (std::vector<std::string>{c.message}));
        EXPECT_EQ(project.profile.stations.size(), count);
        EXPECT_EQ(project.profile.frequencies, header);
        EXPECT_EQ(misfits(), fits);
        EXPECT_TRUE(state().stream == before.stream) << "the project as the file would hold it changed";
        EXPECT_EQ(state().factors, before.factors);
        // A later failure of another kind says "Error in data file" again.
        host.messages.clear();
        EXPECT_FALSE(OpenDataFile(0, write("empty.qlf", "")));
        EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file"}));
    }

    // The same frequency and kind: added, and the header row stays the project's.
    const std::string acMore = write("ac_more.qlf", "1000 0\n1 2 4\n{\nAC2\n50 0 50 0\nro_a 8 8 8\n}\n");
    const std::string emMore = write("em_more.vmd", "0\n50 100 150\n1000\n{\nE4\n20\nhz/hr 1 1 1\n}\n");
    for (const auto& [first, added] : {std::pair{ac, acMore}, {em, emMore}}) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(OpenDataFile(0, first));
        const arofdoubleM header = project.profile.frequencies;
        const Misfits fits = misfits();
        host.messages.clear();
        host.yesNoAnswers = {true};
        ASSERT_TRUE(OpenDataFile(0, added)) << (host.messages.empty() ? "" : host.messages[0]);
        EXPECT_EQ(project.profile.stations.size(), fits.size() + 1);
        EXPECT_EQ(project.profile.frequencies, header);
        EXPECT_TRUE(host.messages.empty());
    }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Resistance data (frequency 8) saved as "Observed data files" or "Calculated data files" and
// opened again give the project's values, for layouts of every array code whose electrode
// positions have more decimals than the file writes: the resistance written is the held value
// over the geometric factor of the positions as written. The values agree to the last binary
// digits of the written resistance (relative 1e-15); a factor of the project's own positions
// would put them off by percents.
TEST_F(ProjectOpen, ResistanceDataSavedAsStationTextOpenToTheProjectsValues) {
    std::mt19937 rng(124);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // A random number between lo and hi with three or four decimals.
    auto decimals = [&](double lo, double hi) {
        const double scale = rng() % 2 ? 1000.0 : 10000.0;
        return std::round((lo + (hi - lo) * unit(rng)) * scale) / scale;
    };
    auto row = [](const char* lead, const arofdoubleM& v) {
        std::string s = lead;
        for (double x : v) s += " " + (IsMissing(x) ? std::string("*") : FloatToShortText(x));
        return s + "\n";
    };
    struct Made {
        std::string text;
        int code;
    };
    std::vector<Made> files;
    for (int code = 0; code <= 5; ++code) {
        for (int set = 0; set < 3; ++set) {
            arofdoubleM sp, mn;
            for (int j = 0; j < 4; ++j) sp.push_back(decimals(1.0, 1.9) * std::pow(2.0, j));
            for (int j = 0; j < 4; ++j) mn.push_back(decimals(0.1, 0.45) * sp[j]);
            std::string header = "8 " + std::to_string(code);
            std::string table = row("", sp);
            if (code == 1) header += " " + FloatToShortText(decimals(0.3, 0.9));
            if (code == 3) header += " " + FloatToShortText(decimals(0.1, 0.5)) + " 0.8 0.6";
            if (code == 4) header += " " + FloatToShortText(decimals(-30, -20)) + " 0.25 0.125 0.6 0.8";
            if (code == 5) {
                // A and B about the MN centre, B at infinity in every other set (pole-dipole).
                arofdoubleM ax, bx, mx, nx;
                for (size_t j = 0; j < sp.size(); ++j) {
                    const double centre = decimals(-0.5, 0.5);
                    ax.push_back(centre - sp[j]);
                    bx.push_back(set % 2 ? NoValueMarker : centre + sp[j]);
                    mx.push_back(centre - mn[j] / 2);
                    nx.push_back(centre + mn[j] / 2);
                }
                table += row("Ax", ax) + row("Bx", bx) + row("Mx", mx) + row("Nx", nx);
            } else if (set != 2 || code == 1) {
                table += row("", mn);  // the third set of codes 0, 2, 3, 4 takes the default MN
            }
            arofdoubleM r1, r2;
            for (int j = 0; j < 4; ++j) r1.push_back(decimals(0.01, 3.0) / std::pow(2.0, j));
            for (int j = 0; j < 4; ++j) r2.push_back(j == 1 ? NoValueMarker : decimals(0.01, 3.0) / std::pow(2.0, j));
            files.push_back({header + "\n" + table + "{\nS1\n10\n" + row("ro_a", r1) + "}\n{\nS2\n20\n" + row("ro_a", r2) +
                                 row("eta_a", {1, 2, 3, 4}) + "}\n",
                             code});
        }
    }
    // Per station and spacing (as written), the kind-0 values of the project at the spacings the
    // files hold (those with an observed value of either kind).
    using Values = std::map<std::pair<size_t, std::string>, double>;
    auto values = [](bool observed) {
        Values out;
        const ProfileData& p = project.profile;
        for (size_t s = 0; s < p.stations.size(); ++s) {
            const StationData& st = p.stations[s];
            const arofdoubleM& c = (observed ? st.observed[0] : st.computed[0]).at(0);
            for (size_t j = 0; j < p.sp.size(); ++j)
                if (!IsMissing(c[j]) && (!IsMissing(st.observed[0][0][j]) || !IsMissing(st.observed[1][0][j])))
                    out[{s, FloatToTextDigits(1, true, p.sp[j])}] = c[j];
        }
        return out;
    };
    for (const Made& made : files) {
        SCOPED_TRACE(made.text);
        for (bool observed : {true, false}) {
            SCOPED_TRACE(observed ? "observed" : "computed");
            ASSERT_TRUE(OpenDataFile(0, write("layout.qlf", made.text))) << (host.messages.empty() ? "" : host.messages[0]);
            ASSERT_EQ(project.profile.stations.size(), 2u);
            const Values held = values(observed);
            ASSERT_EQ(held.size(), observed ? 7u : 8u);
            const std::string saved = (dir / "saved.ves").string();
            ASSERT_TRUE(WriteDataText(saved, project.profile, observed));
            ASSERT_TRUE(OpenDataFile(0, saved)) << (host.messages.empty() ? "" : host.messages[0]);
            EXPECT_EQ(project.profile.frequencies.at(0), 8);
            const Values back = values(true);
            ASSERT_EQ(back.size(), held.size());
            for (const auto& [key, value] : held) {
                ASSERT_TRUE(back.count(key)) << key.second;
                EXPECT_NEAR(back.at(key), value, 1e-15 * std::fabs(value)) << "station " << key.first << " spacing " << key.second;
            }
        }
    }
}

// Resistance data whose electrode rows put M on N, A or B (also when only the rounding of the
// positions parts them) have no apparent resistivity at that spacing: the value becomes "no
// value" and is shown as "*"; the other spacings get the value times their factor.
TEST_F(ProjectOpen, ResistanceDataOfElectrodesOnOnePlaceHaveNoValue) {
    struct Case {
        const char* what;
        const char* layout;
        std::vector<bool> usable;
    };
    const Case cases[] = {
        // M on N, on A, on B.
        {"code 5", "8 5\n1 2 3 4\nax 0 0 0 0\nbx 10 10 10 10\nmx 1 3 0 10\nnx 2 3 1 11\n", {true, false, false, false}},
        // M 0.35 - 0.2 + 0.15 a rounding away from B (0.3); M on N (MN 0).
        {"code 1", "8 1 0.3\n0.35 0.7 1 2\n0.4 0 0.2 0.2\n", {false, false, true, true}},
        // M on A, the other electrodes at infinity (pole-pole).
        {"pole-pole", "8 5\n1 2 3 4\nax 0 0 0 0\nbx * * * *\nmx 1 0 3 4\nnx * * * *\n", {true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        const std::string file =
            write("touching.qlf", std::string(c.layout) + "{\nR1\n10\nro_a 5 5 5 5\n}\n{\nR2\n20\nro_a 6 * 6 6 6\n}\n");
        ASSERT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
        ASSERT_EQ(project.profile.stations.size(), 2u);
        ASSERT_EQ(geomFactors.size(), c.usable.size());
        for (const StationData& s : project.profile.stations) {
            const double value = s.name == "R1" ? 5 : 6;
            const arofdoubleM& rho = s.observed[0].at(0);
            ASSERT_EQ(rho.size(), c.usable.size());
            for (size_t j = 0; j < rho.size(); ++j) {
                SCOPED_TRACE(s.name + " spacing " + std::to_string(j));
                if (s.name == "R2" && j == 1) {
                    EXPECT_EQ(rho[j], NoValueMarker);
                    continue;
                }
                if (c.usable[j]) {
                    EXPECT_EQ(rho[j], value * geomFactors[j]);
                    EXPECT_TRUE(std::isfinite(rho[j]) && std::fabs(rho[j]) > 1e-3) << rho[j];
                } else {
                    EXPECT_EQ(FloatToTextDigits(2, true, rho[j]), "*") << rho[j];
                }
            }
        }
    }
}

// A regular layout whose spacing puts an electrode on another (M on A or B, also when only the
// rounding of the positions parts them) has no response at that spacing: the station opens, the other spacings compute, the bad one shows as no value, the
// misfit is taken over the others and the station inverts to a finite model with a finite misfit.
TEST_F(ProjectOpen, SpacingWithAnElectrodeOnAnotherComputesNoValue) {
    struct Case {
        const char* what;
        const char* layout;  // header row, spacings and MN lengths
        size_t bad;          // the spacing whose layout cannot be computed
    };
    const Case cases[] = {
        {"code 0, M on A", "0 0\n1 2 4 8\n0.4 0.8 8 2\n", 2},
        // Dipole 2: the spacing 2 puts M on B.
        {"code 1, M on B", "0 1 2\n1 2 4 8\n", 1},
        {"code 2, M on A", "0 2\n0 1 4 8\n", 0},
        {"code 3, M on A", "0 3 0 1 0\n1 2 4 8\n0.4 4 1 2\n", 1},
        {"code 4, M on B", "0 4 3 0 0 1 0\n1 4 6 8\n0.4 2 1 2\n", 1},
        // M 0.35 + 0.15 - 0.2 only a rounding away from B (0.3).
        {"code 1, M by B", "0 1 0.3\n0.35 0.7 1 2\n0.4 0.4 0.4 0.4\n", 0},
        // The same dipole-dipoles measured at 10 Hz.
        {"code 1 at 10 Hz, M on B", "10 1 2\n1 2 4 8\n", 1},
        {"code 1 at 10 Hz, M by B", "10 1 0.3\n0.35 0.7 1 2\n0.4 0.4 0.4 0.4\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        const std::string file = write("touching.qlf", std::string(c.layout) +
                                                           "{\nS1\n10\nro_a 50 40 30 25\neta_a 2 3 4 5\n}\n"
                                                           "{\nS2\n20\nro_a 60 45 35 30\neta_a 3 3 4 4\n}\n");
        ASSERT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
        ASSERT_EQ(project.profile.lineStations.size(), 2u);
        auto expectNoValueOnlyAtTheBadSpacing = [&](const StationData& s) {
            for (int k = 0; k < 2; ++k) {
                const arofdoubleM& v = s.computed[k].at(0);
                ASSERT_EQ(v.size(), 4u);
                for (size_t j = 0; j < v.size(); ++j) {
                    SCOPED_TRACE(s.name + " kind " + std::to_string(k) + " spacing " + std::to_string(j));
                    if (j == c.bad)
                        EXPECT_EQ(v[j], NoValueMarker);
                    else
                        EXPECT_TRUE(std::isfinite(v[j]) && v[j] != NoValueMarker && (k == 1 || v[j] > 0.0)) << v[j];
                }
            }
            EXPECT_TRUE(std::isfinite(s.misfit) && s.misfit != NoValueMarker) << s.name << " " << s.misfit;
        };
        for (const StationData& s : project.profile.lineStations) expectNoValueOnlyAtTheBadSpacing(s);

        StationData& st = project.profile.lineStations[0];
        const double before = st.misfit;
        // The inversion fits the other spacings of both kinds and leaves the bad one out.
        InversionRun run;
        run.station = &st;
        run.line = &project.profile.lineStations;
        BuildInversionVectors(run);
        EXPECT_EQ(run.items.size(), 6u);
        EvaluateWindowResponses(run, false);
        for (const InversionDataItem& item : run.items) {
            EXPECT_NE(item.point, static_cast<int32_t>(c.bad));
            EXPECT_TRUE(std::isfinite(item.calc) && std::fabs(item.calc) < 20.0) << item.calc;
        }
        EXPECT_TRUE(std::isfinite(InversionObjective(run)));

        const InversionSummary r = InvertStation(st);
        EXPECT_TRUE(r.ran);
        EXPECT_TRUE(std::isfinite(r.bestObjective)) << r.bestObjective;
        for (int k = 0; k < 2; ++k)
            for (double v : st.params[k]) EXPECT_TRUE(std::isfinite(v) && v != NoValueMarker) << v;
        for (double v : st.thickness) EXPECT_TRUE(std::isfinite(v) && v > 0.0) << v;
        expectNoValueOnlyAtTheBadSpacing(st);
        EXPECT_LT(st.misfit, before);
    }
}

// A data file whose electrode layout computes no spacing is refused at open, with the reason, as
// the project reader refuses a project of that layout (also as the data file of the older text
// project form): what opens can be saved and opened again. The loaded project stays, also when
// the file is added to it.
TEST_F(ProjectOpen, DataFileWhoseLayoutComputesNothingIsRefusedAtOpen) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
    };
    const std::string station = "{\nS1\n10\nro_a 50 40 30\n}\n";
    const Case cases[] = {
        {"code 0, MN 0", "nothing.qlf", "0 0\n1 2 3\n0 0 0\n" + station},
        {"code 1, dipole length 0", "nothing.qlf", "0 1 0\n1 2 3\n" + station},
        {"code 3, both direction cosines 0", "nothing.qlf", "0 3 10 0 0\n1 2 3\n" + station},
        {"code 5 without electrode rows", "nothing.qlf", "0 5\n1 2 3\n" + station},
        {"code 5, M on N", "nothing.qlf", "0 5\n1 2 3\nax 0 0 0\nbx 10 10 10\nmx 4 5 6\nnx 4 5 6\n" + station},
        // The file is judged by the spacings that hold a value (those its observed data are saved
        // with): a usable layout at a spacing without a value computes nothing of the file.
        {"code 5, a usable layout only where no value is", "nothing.qlf",
         "0 5\n1 2 3 4\nax 0 0 0 0\nbx 10 20 30 40\nmx 4 20 30 40\nnx 6 8 12 16\n"
         "{\nS1\n10\nro_a * 60 70 80\n}\n{\nS2\n20\nro_a * 61 71 81\n}\n"},
        // An array code of no layout.
        {"code 9", "nothing.qlf", "0 9\n1 2 3\n" + station},
        // A foreign file goes the same way.
        {"table of M on N", "nothing.ves", "name: V1\nXYZ: 10 0 0\na b m n ro_a\n0 10 4 4 50\n0 10 5 5 40\n0 10 6 6 30\n"},
    };
    loadProject();
    const State before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = write(c.file, c.text);
        host.messages.clear();
        EXPECT_FALSE(OpenDataFile(0, file));
        EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file: no spacing with a usable electrode layout"}));
        expectUnchanged(before);

        // Added to the loaded project, whose own spacings compute, the file is judged by its own
        // spacings: refused the same way, nothing added.
        host.messages.clear();
        host.yesNoAnswers = {true};
        EXPECT_FALSE(OpenDataFile(0, file));
        EXPECT_TRUE(host.yesNoAnswers.empty());  // the question was asked and answered Yes
        EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file: no spacing with a usable electrode layout"}));
        expectUnchanged(before);
        if (std::string(c.file).ends_with(".ves")) continue;

        // The same file as the data of an older text project.
        const std::string textProject = write("nothing.qlp", file + "\n1\n");
        std::string error;
        po scratch = project;
        EXPECT_FALSE(OpenProject(textProject, scratch, false, error));
        EXPECT_EQ(error, "Error in data file: no spacing with a usable electrode layout");
        expectUnchanged(before);
    }

    // A layout that computes opens, is saved as a project and that project opens again.
    host.messages.clear();
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("walkthrough/day.qlf")));
    const std::string saved = ProjectStreamBytes(project, true);
    const std::string file = (dir / "day.qlp").string();
    std::string error;
    ASSERT_TRUE(SaveProject(file, error)) << error;
    project = po{};
    EXPECT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(project.profile.stations.size(), 22u);
    EXPECT_EQ(ProjectStreamBytes(project, true), saved);
}

// A file refused after its candidate was prepared (a layout that computes nothing; an older text
// project whose models do not fit its data file) shows nothing of itself: over no project the
// save commands stay off and the layout's kind selections are left alone, and the relief, the
// plan and the lines dialog's fields are those of before.
TEST_F(ProjectOpen, ARefusedFileOverNoProjectShowsNothingOfItself) {
    for (const char* file : {"open/refused_layout.qlf", "open/refused_text.qlp", "open/short_models.qlp"}) {
        SCOPED_TRACE(file);
        project = po{};
        surveyPlan = SurveyPlan{};
        surveyPlan.rangeMinText = "5";
        surveyPlan.rangeMaxText = "50";
        lineTopElevation = 7;
        topographyPoints = {{0, 1}, {10, 2}};
        topographyPointsOriginal = {{0, 3}, {10, 4}};
        host.saveEnabled = false;
        host.calls.clear();
        host.messages.clear();
        const std::string plan = planText();
        EXPECT_FALSE(OpenDataFile(0, test::dataPath(file)));
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_FALSE(host.saveEnabled);
        EXPECT_EQ(host.count("viewkinds"), 0);
        EXPECT_EQ(planText(), plan);
        EXPECT_EQ(lineTopElevation, 7);
        EXPECT_EQ(topographyPoints, (arofcomplexM{{0, 1}, {10, 2}}));
        EXPECT_EQ(topographyPointsOriginal, (arofcomplexM{{0, 3}, {10, 4}}));
        EXPECT_TRUE(project.profile.stations.empty());
    }
    surveyPlan = SurveyPlan{};
    lineTopElevation = 0;
    topographyPoints.clear();
    topographyPointsOriginal.clear();
}

// A saved project whose head or header row is damaged either opens and computes every station,
// or fails with "Error in data file" and the loaded project stays. Numbers the computation
// cannot take fail: an unknown or infinite array code, a frequency that is negative or above
// what the frequency-domain responses compute (1e9 Hz), layout parameters of the regular codes
// that put the electrodes beyond any computable distance, a distance unit that is no positive
// number, a water layer that is not finite, a UTM zone beyond 60. A damaged copy that the reader
// does not keep changes nothing.
TEST_F(ProjectOpen, DamagedHeadNumbersEitherComputeOrFail) {
    loadProject();
    ASSERT_EQ(project.profile.frequencies, (arofdoubleM{0, 5}));
    ASSERT_TRUE(boreholes.empty());
    State before = state();
    const std::string loadedBytes = before.stream;
    const int32_t zoneBefore = utmZone;
    const double waterBefore[2] = {waterResistivity, waterThickness};

    // The saved projects the cases damage: the loaded one (direct current, array code 5); the
    // same with a header row that holds the layout parameters of every regular code (code 0: MN
    // at y 0.5; code 1: dipole 0.5; code 3: MN centre at y 0.5, direction (0.6, 0.8); code 4: B at
    // (0.5, 0.6), MN centre at y 0.8, direction (1, 0)); and an EM sounding at 1000 Hz and height 0
    // (array code 100).
    enum Base { Dc, Layout, Em };
    struct Saved {
        std::string bytes;
        size_t keptRow;  // the kept copy of the header row follows the eight electrode arrays
    };
    std::map<Base, Saved> bases;
    auto save = [&](Base base) {
        auto arrayBytes = [](const arofdoubleM& a) {
            std::string out(4 + 8 * a.size(), '\0');
            const int32_t count = static_cast<int32_t>(a.size());
            std::memcpy(out.data(), &count, 4);
            std::memcpy(out.data() + 4, a.data(), 8 * a.size());
            return out;
        };
        const ProfileData& p = project.profile;
        std::string electrodes;
        for (const arofdoubleM* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) electrodes += arrayBytes(*a);
        const std::string tail = electrodes + arrayBytes(p.frequencies);
        const std::string bytes = ProjectStreamBytes(project, true);
        ASSERT_NE(bytes.find(tail), std::string::npos);
        ASSERT_EQ(bytes.find(tail), bytes.rfind(tail));
        bases[base] = {bytes, bytes.find(tail) + electrodes.size()};
    };
    save(Dc);
    project.profile.frequencies = {0, 5, 0.5, 0.6, 0.8, 1, 0};
    save(Layout);
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("readers/em.vmd")));
    ASSERT_EQ(project.profile.frequencies, (arofdoubleM{1000, 100, 0}));
    save(Em);
    loadProject();
    ASSERT_TRUE(state().stream == loadedBytes);
    // The opens above changed the plan and the layout's kinds; a failed open leaves them as now.
    before = state();

    // Where the numbers stand: the head's header row copy at 8, the distance unit after it, the
    // flags, the reference model mode, the UTM block, the water block, then the borehole count
    // and the settings block whose distance unit the reader keeps; the kept copy of the header
    // row follows the eight electrode arrays.
    enum Field { KeptRow, HeadRow, HeadUnit, KeptUnit, Running, Joint, BiLog, ReferenceMode, Zone, WaterRho, WaterDepth };
    auto offsetOf = [&](Base base, Field field) -> size_t {
        const std::string& bytes = bases.at(base).bytes;
        int32_t headCount;
        std::memcpy(&headCount, bytes.data() + 8, 4);
        const size_t headUnit = 12 + 8 * static_cast<size_t>(headCount);
        switch (field) {
            case HeadRow: return 8;
            case HeadUnit: return headUnit;
            case Running: return headUnit + 8;
            case Joint: return headUnit + 12;
            case BiLog: return headUnit + 16;
            case ReferenceMode: return headUnit + 20;
            case Zone: return headUnit + 52;
            case WaterRho: return headUnit + 68;
            case WaterDepth: return headUnit + 76;
            case KeptUnit: return headUnit + 112;
            case KeptRow: return bases.at(base).keptRow;
        }
        return 0;
    };
    for (const auto& [base, saved] : bases) {
        const std::string& bytes = saved.bytes;
        double v;
        std::memcpy(&v, bytes.data() + offsetOf(base, HeadUnit), 8);
        ASSERT_EQ(v, 1.0);
        std::memcpy(&v, bytes.data() + offsetOf(base, KeptUnit), 8);
        ASSERT_EQ(v, 1.0);
        std::memcpy(&v, bytes.data() + offsetOf(base, WaterRho), 8);
        ASSERT_EQ(v, waterResistivity);
        std::memcpy(&v, bytes.data() + offsetOf(base, WaterDepth), 8);
        ASSERT_EQ(v, waterThickness);
        int32_t zone;
        std::memcpy(&zone, bytes.data() + offsetOf(base, Zone), 4);
        ASSERT_EQ(zone, utmZone);
        // Both copies of the header row hold the same numbers.
        ASSERT_EQ(bytes.substr(offsetOf(base, KeptRow), offsetOf(base, HeadUnit) - 8), bytes.substr(8, offsetOf(base, HeadUnit) - 8));
    }

    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double huge = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
    // One number written: into element `element` of a header row (for the other fields 0), `shift`
    // bytes later; an int32 where `asInt`.
    struct Write {
        Field field;
        size_t element;
        double value;
        size_t shift = 0;
        bool asInt = false;
    };
    auto code = [](double v) { return Write{KeptRow, 1, v}; };
    auto frequency = [](double v) { return Write{KeptRow, 0, v}; };
    auto param = [](size_t element, double v) { return Write{KeptRow, element, v}; };
    auto number = [](Field field, double v) { return Write{field, 0, v}; };
    auto integer = [](Field field, double v) { return Write{field, 0, v, 0, true}; };
    struct Case {
        const char* what;
        Base base;
        std::vector<Write> writes;
        bool opens;
    };
    const Case cases[] = {
        // The array code.
        {"array code 0", Dc, {code(0)}, true},  // the regular layout of the same positions
        {"array code inf", Dc, {code(inf)}, false},
        {"array code -1e9", Dc, {code(-1e9)}, false},
        {"array code NaN", Dc, {code(nan)}, false},
        {"array code 7", Dc, {code(7)}, false},
        {"array code 200", Dc, {code(200)}, false},
        {"array code 4.5", Dc, {code(4.5)}, false},
        {"array code 5", Dc, {code(5)}, true},
        // The frequency: 0 is direct current; above 0 the frequency-domain response of the
        // electrode arrays, and for array code 100 the EM response.
        {"frequency -1", Dc, {frequency(-1)}, false},
        {"frequency inf", Dc, {frequency(inf)}, false},
        {"frequency NaN", Dc, {frequency(nan)}, false},
        {"frequency 1e300", Dc, {frequency(1e300)}, false},
        {"frequency largest", Dc, {frequency(huge)}, false},
        {"frequency above 1e9", Dc, {frequency(std::nextafter(1e9, inf))}, false},
        {"frequency 1e9", Dc, {frequency(1e9)}, true},
        {"frequency 1000", Dc, {frequency(1000)}, true},
        {"frequency smallest", Dc, {frequency(tiny)}, true},
        {"frequency -0", Dc, {frequency(-0.0)}, true},
        {"EM frequency 1e300", Em, {frequency(1e300)}, false},
        {"EM frequency above 1e9", Em, {frequency(std::nextafter(1e9, inf))}, false},
        {"EM frequency 1e9", Em, {frequency(1e9)}, true},
        {"EM frequency smallest", Em, {frequency(tiny)}, true},
        {"EM frequency 0", Em, {frequency(0)}, true},  // direct current over the electrode arrays
        {"EM height 1e300", Em, {param(2, 1e300)}, true},
        {"EM height -1e300", Em, {param(2, -1e300)}, true},
        {"EM height inf", Em, {param(2, inf)}, false},
        // The layout parameters of the regular codes.
        {"code 0 offset 0.5", Layout, {code(0)}, true},
        {"code 0 offset 1e300", Layout, {code(0), param(2, 1e300)}, false},
        {"code 0 offset -1e300", Layout, {code(0), param(2, -1e300)}, false},
        {"code 0 offset smallest", Layout, {code(0), param(2, tiny)}, true},
        {"code 1 dipole 0.5", Layout, {code(1)}, true},
        {"code 1 dipole 1e300", Layout, {code(1), param(2, 1e300)}, false},
        {"code 1 dipole -1e300", Layout, {code(1), param(2, -1e300)}, false},
        {"code 1 dipole largest", Layout, {code(1), param(2, huge)}, false},
        {"code 1 dipole smallest", Layout, {code(1), param(2, tiny)}, false},  // B on A
        {"code 1 dipole inf", Layout, {code(1), param(2, inf)}, false},
        {"code 1 dipole 1e150", Layout, {code(1), param(2, 1e150)}, false},
        {"code 1 dipole 1e20", Layout, {code(1), param(2, 1e20)}, false},
        {"code 1 dipole 1e-150", Layout, {code(1), param(2, 1e-150)}, false},
        {"code 0 offset 1e150", Layout, {code(0), param(2, 1e150)}, false},
        {"code 0 offset 1e20", Layout, {code(0), param(2, 1e20)}, false},
        {"code 3 direction 1e150", Layout, {code(3), param(3, 1e150)}, false},
        {"code 3 direction 1e20", Layout, {code(3), param(3, 1e20)}, false},
        {"code 4 B at 1e150", Layout, {code(4), param(2, 1e150)}, false},
        {"code 4 B at 1e20", Layout, {code(4), param(2, 1e20)}, false},
        {"code 0 offset 1e150 at 1000 Hz", Layout, {code(0), param(2, 1e150), frequency(1000)}, false},
        {"code 1 dipole 1e150 at 1000 Hz", Layout, {code(1), param(2, 1e150), frequency(1000)}, false},
        {"code 2", Layout, {code(2)}, true},
        {"code 2 at 1000 Hz", Layout, {code(2), frequency(1000)}, true},
        {"code 3", Layout, {code(3)}, true},
        {"code 3 centre 1e300", Layout, {code(3), param(2, 1e300)}, false},
        {"code 3 direction 1e300", Layout, {code(3), param(3, 1e300)}, false},
        {"code 3 direction -1e300", Layout, {code(3), param(4, -1e300)}, false},
        {"code 3 direction 0", Layout, {code(3), param(3, 0), param(4, 0)}, false},
        {"code 4", Layout, {code(4)}, true},
        {"code 4 B at 1e300", Layout, {code(4), param(2, 1e300)}, false},
        {"code 4 B at -1e300", Layout, {code(4), param(3, -1e300)}, false},
        {"code 4 centre 1e300", Layout, {code(4), param(4, 1e300)}, false},
        {"code 4 direction 1e300", Layout, {code(4), param(5, 1e300)}, false},
        {"code 4 direction -1e300", Layout, {code(4), param(6, -1e300)}, false},
        {"code 5 ignores the parameters", Layout, {param(2, 1e300), param(6, -1e300)}, true},
        {"code 1 at 1000 Hz", Layout, {code(1), frequency(1000)}, true},
        // The distance unit (the computation does not use it).
        {"distance unit 0", Dc, {number(KeptUnit, 0)}, false},
        {"distance unit -1", Dc, {number(KeptUnit, -1)}, false},
        {"distance unit inf", Dc, {number(KeptUnit, inf)}, false},
        {"distance unit NaN", Dc, {number(KeptUnit, nan)}, false},
        {"distance unit 1.0000005", Dc, {number(KeptUnit, 1.0000005)}, true},
        {"distance unit largest", Dc, {number(KeptUnit, huge)}, true},
        {"distance unit smallest", Dc, {number(KeptUnit, tiny)}, true},
        // The water layer above the electrodes (of the direct-current response).
        {"water resistivity NaN", Dc, {number(WaterRho, nan)}, false},
        {"water thickness inf", Dc, {number(WaterDepth, inf)}, false},
        {"water 0.3 over 2.5", Dc, {number(WaterRho, 0.3), number(WaterDepth, 2.5)}, true},
        {"water resistivity 1e300", Dc, {number(WaterRho, 1e300), number(WaterDepth, 2.5)}, true},
        {"water resistivity smallest", Dc, {number(WaterRho, tiny), number(WaterDepth, 2.5)}, true},
        {"water resistivity -0.3", Dc, {number(WaterRho, -0.3), number(WaterDepth, 2.5)}, true},
        {"water resistivity -1e300", Dc, {number(WaterRho, -1e300), number(WaterDepth, 2.5)}, true},
        {"water thickness 1e300", Dc, {number(WaterRho, 0.3), number(WaterDepth, 1e300)}, true},
        {"water thickness smallest", Dc, {number(WaterRho, 0.3), number(WaterDepth, tiny)}, true},
        {"water thickness -2.5", Dc, {number(WaterRho, 0.3), number(WaterDepth, -2.5)}, true},
        {"water thickness -1e300", Dc, {number(WaterRho, 0.3), number(WaterDepth, -1e300)}, true},
        {"water without thickness", Dc, {number(WaterRho, -1e300)}, true},
        // Flags and modes (the reader takes the lowest byte of a flag).
        {"inversion running 2", Dc, {integer(Running, 2)}, true},
        {"joint inversion -1", Dc, {integer(Joint, -1)}, true},
        {"bi-log scale 256", Dc, {integer(BiLog, 256)}, true},
        {"reference model mode -2147483648", Dc, {integer(ReferenceMode, -2147483648.0)}, true},
        {"reference model mode 2147483647", Dc, {integer(ReferenceMode, 2147483647)}, true},
        // The UTM zone: -60 to 60 (south negative).
        {"UTM zone -60", Dc, {integer(Zone, -60)}, true},
        {"UTM zone 60", Dc, {integer(Zone, 60)}, true},
        {"UTM zone 61", Dc, {integer(Zone, 61)}, false},
        {"UTM zone -2147483648", Dc, {integer(Zone, -2147483648.0)}, false},
        {"UTM zone 2147483647", Dc, {integer(Zone, 2147483647)}, false},
        // Copies the reader does not keep.
        {"ignored copy: array code inf", Dc, {Write{HeadRow, 1, inf}}, true},
        {"ignored copy: frequency 1e300", Dc, {Write{HeadRow, 0, 1e300}}, true},
        {"ignored copy: distance unit inf", Dc, {number(HeadUnit, inf)}, true},
        // A double written four bytes late over the head: the array code there becomes 0 and
        // the distance unit after it 1.0000005; neither is kept.
        {"ignored copy: code and unit", Dc, {Write{HeadRow, 1, inf, 4}}, true},
    };
    auto finite = [](double v) { return std::isfinite(v) && !IsMissing(v); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = bases.at(c.base).bytes;
        for (const Write& w : c.writes) {
            size_t at = offsetOf(c.base, w.field) + w.shift;
            if (w.field == KeptRow || w.field == HeadRow) at += 4 + 8 * w.element;
            if (w.asInt) {
                const int32_t v = static_cast<int32_t>(w.value);
                std::memcpy(bytes.data() + at, &v, 4);
            } else {
                std::memcpy(bytes.data() + at, &w.value, 8);
            }
        }
        const std::string file = write("damaged.qlp", bytes);
        host.messages.clear();
        const bool opened = OpenDataFile(0, file);
        EXPECT_EQ(opened, c.opens) << (host.messages.empty() ? "" : host.messages[0]);
        if (!opened) {
            EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file"}));
            expectUnchanged(before);
            continue;
        }
        EXPECT_TRUE(host.messages.empty());
        // Every station computes: finite values where it computes at all (the marker where a
        // spacing has no usable layout), and some.
        ASSERT_FALSE(project.profile.stations.empty());
        for (const StationData& s : project.profile.stations) {
            const arofdoubleM& rho = s.computed[0].at(0);
            EXPECT_TRUE(std::any_of(rho.begin(), rho.end(), finite)) << s.name;
            EXPECT_TRUE(std::all_of(rho.begin(), rho.end(), [&](double v) { return finite(v) || v == NoValueMarker; }))
                << s.name;
            EXPECT_TRUE(std::isfinite(s.misfit)) << s.name << " " << s.misfit;
        }
        // The loaded project again, for the next case.
        ApplySettings(before.settings);
        utmZone = zoneBefore;
        waterResistivity = waterBefore[0], waterThickness = waterBefore[1];
        loadProject();
        ASSERT_TRUE(state().stream == before.stream);
        before = state();
    }
}

// Where each ranged settings value of a saved project stands in its bytes (the project has no
// boreholes): the settings block follows the head, the values of the two parameter kinds follow
// the profile block; the reference model mode is part of the head. The offsets are checked
// against the values saved.
struct SettingsField {
    std::string name;
    size_t at = 0;
    bool isInt = false;
    std::function<double(const SettingsSnapshot&)> get;
    std::function<void(SettingsSnapshot&, double)> set;
};

std::map<std::string, SettingsField> settingsFields(const std::string& bytes) {
    auto intAt = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return static_cast<size_t>(v);
    };
    int32_t headCount;
    std::memcpy(&headCount, bytes.data() + 8, 4);
    const size_t headUnit = 12 + 8 * static_cast<size_t>(headCount);
    const size_t block = headUnit + 112;  // the kept distance unit opens the settings block
    std::map<std::string, SettingsField> fields;
    auto member = [&](const char* name, size_t at, auto SettingsSnapshot::*m) {
        using T = std::remove_reference_t<decltype(SettingsSnapshot{}.*m)>;
        fields[name] = {name, at, std::is_same_v<T, int32_t>, [m](const SettingsSnapshot& s) { return double(s.*m); },
                        [m](SettingsSnapshot& s, double v) { s.*m = static_cast<T>(v); }};
    };
    auto element = [&](const std::string& name, size_t at, SettingsDouble2 SettingsSnapshot::*m, size_t k) {
        fields[name] = {name, at, false, [m, k](const SettingsSnapshot& s) { return (s.*m)[k]; },
                        [m, k](SettingsSnapshot& s, double v) { (s.*m)[k] = v; }};
    };
    using S = SettingsSnapshot;
    member("referenceModelMode", headUnit + 20, &S::referenceModelMode);
    member("lateralLayerCount", block + 8, &S::lateralLayerCount);
    member("lateralWindow", block + 12, &S::lateralWindow);
    member("lateralWeighPower", block + 24, &S::lateralWeighPower);
    member("focusParameter", block + 36, &S::focusParameter);
    member("ProgramStyle", block + 40, &S::ProgramStyle);
    member("InversionMode", block + 44, &S::InversionMode);
    member("time_autosaving", block + 48, &S::time_autosaving);
    member("alpha", block + 56, &S::alpha);
    member("MinRelerr", block + 64, &S::MinRelerr);
    member("maxiter", block + 72, &S::maxiter);
    member("eps_Alarm", block + 76, &S::eps_Alarm);
    member("profinversionstyle", block + 84, &S::profinversionstyle);
    member("depthresolution", block + 88, &S::depthresolution);
    member("redlevel", block + 104, &S::redlevel);
    member("inversionstyle", block + 112, &S::inversionstyle);
    member("es", block + 116, &S::es);
    member("ForwardModelDefaultFieldCurveIndex", block + 124, &S::ForwardModelDefaultFieldCurveIndex);
    member("ForwardModelDefaultDivideType", block + 128, &S::ForwardModelDefaultDivideType);
    member("ForwardModelDefaultParamType", block + 132, &S::ForwardModelDefaultParamType);
    member("ForwardModelDefaultDimensionType", block + 136, &S::ForwardModelDefaultDimensionType);
    member("ForwardModelDefaultDimensionIndex", block + 140, &S::ForwardModelDefaultDimensionIndex);
    member("ForwardModelDefaultLayer_numb", block + 144, &S::ForwardModelDefaultLayer_numb);
    member("ForwardModelDefaultThicknessKoeff", block + 148, &S::ForwardModelDefaultThicknessKoeff);
    member("ForwardModelDefaultParamKoeff", block + 156, &S::ForwardModelDefaultParamKoeff);
    member("thicknessMinAllowed", block + 164, &S::thicknessMinAllowed);
    member("thicknessMaxAllowed", block + 172, &S::thicknessMaxAllowed);
    member("MinThicknessDefault", block + 180, &S::MinThicknessDefault);
    member("MaxThicknessDefault", block + 188, &S::MaxThicknessDefault);
    size_t at = block + 200;
    at += 4 + 16 * intAt(at);  // the topography
    at += 4 + 16 * intAt(at);  // its copy
    member("LinearAxisDivideStep", at, &S::LinearAxisDivideStep);
    at += 8;
    at += 4 + intAt(at);  // the font name
    member("LegendFontsize", at, &S::LegendFontsize);
    member("DefaultFontSize", at + 4, &S::DefaultFontSize);
    member("thicknessinitialValue", at + 8, &S::thicknessinitialValue);
    at += 16;
    // The profile block.
    for (int a = 0; a < 9; ++a) at += 4 + 8 * intAt(at);  // eight electrode arrays, the header row
    for (int t = 0; t < 2; ++t) at += 4 + intAt(at);     // file name, extra text
    for (int a = 0; a < 3; ++a) at += 4 + 8 * intAt(at);  // spacings, second spacings, MN
    at += 4 + 16 + 16 + 4 + 40;                          // MN flag, extra values, elevations, line
    for (size_t k = 0; k < 2; ++k) {
        element("parametersInitialValues" + std::to_string(k), at, &S::parametersInitialValues, k);
        element("parametersDefaultMin" + std::to_string(k), at + 16, &S::parametersDefaultMin, k);
        element("ParametersDefaultMax" + std::to_string(k), at + 24, &S::ParametersDefaultMax, k);
        at += 8 + 4 + 4 + 8 + 8 + 4 + 40;
    }
    return fields;
}

// A project's copy of the settings has the ranges of the settings file: a value beyond what the
// program lets a user set (or what the computation and the views take) keeps the program's
// value, and the rest of the project opens with its own settings; a value at the end of its
// range opens as it stands. A linear axis step of 99999999 would flatten the chargeability axis
// of every model chart; a thickness range past the settings' or turned over, a NaN smoothing
// factor or a window of 2147483647 neighbours would break the inversion.
TEST_F(ProjectOpen, DamagedSettingsOfAProjectKeepTheProgramsValues) {
    loadProject();
    const size_t stationCount = project.profile.stations.size();
    ASSERT_GT(stationCount, 0u);
    // The project's settings, each of them other than the program's (the compiled defaults, and
    // maxiter 33) when the project is opened.
    RestoreDefaultSettings();
    maxiter = 33;
    const SettingsSnapshot programs = CaptureSettings();
    lateralLayerCount = 2, lateralWindow = 4, lateralWeighPower = 1.5, focusParameter = -1;
    ProgramStyle = 2, InversionMode = 0, time_autosaving = 7, alpha = 0.07, MinRelerr = 0.3, maxiter = 12;
    eps_Alarm = 80, profinversionstyle = 1, depthresolution = 3, redlevel = 0.2, inversionstyle = 1, es = 0.02;
    ForwardModelDefaultFieldCurveIndex = 1, ForwardModelDefaultDivideType = 1, ForwardModelDefaultParamType = 1;
    ForwardModelDefaultDimensionType = 1, ForwardModelDefaultDimensionIndex = 1, ForwardModelDefaultLayer_numb = 6;
    ForwardModelDefaultThicknessKoeff = 0.6, ForwardModelDefaultParamKoeff = 1.6;
    thicknessMinAllowed = 0.05, thicknessMaxAllowed = 90000, MinThicknessDefault = 0.2, MaxThicknessDefault = 900;
    LinearAxisDivideStep = 2, LegendFontsize = 9, DefaultFontSize = 8, thicknessinitialValue = 1.5;
    parametersInitialValues = {50, 2}, parametersDefaultMin = {0.5, 1}, ParametersDefaultMax = {5000, 80};
    referenceModelMode = 1;
    const SettingsSnapshot inFile = CaptureSettings();
    const std::string bytes = ProjectStreamBytes(project, true);
    const std::map<std::string, SettingsField> fields = settingsFields(bytes);
    for (const auto& [name, f] : fields) {
        SCOPED_TRACE(name);
        EXPECT_NE(f.get(inFile), f.get(programs));
        if (f.isInt) {
            int32_t v;
            std::memcpy(&v, bytes.data() + f.at, 4);
            EXPECT_EQ(v, f.get(inFile));
        } else {
            double v;
            std::memcpy(&v, bytes.data() + f.at, 8);
            EXPECT_EQ(v, f.get(inFile));
        }
    }

    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double huge = std::numeric_limits<double>::max(), lowest = std::numeric_limits<double>::lowest();
    // The smallest positive value a range keeps: one the settings file's 15 digits hold, so
    // not the smallest normal double, which they write as a number below it.
    double smallest = 0;
    for (const SettingsRange& r : SettingsRanges())
        if (r.name == "thicknessMinAllowed") smallest = r.lo;
    ASSERT_GT(smallest, 0);
    constexpr double IntMin = std::numeric_limits<int32_t>::min(), IntMax = std::numeric_limits<int32_t>::max();
    struct Case {
        std::vector<std::pair<std::string, double>> writes;
        std::vector<std::string> kept;  // the values that keep the program's
    };
    const Case cases[] = {
        // The linear axis step: 0.01 to 1000, as the setup window allows.
        {{{"LinearAxisDivideStep", 99999999}}, {"LinearAxisDivideStep"}},
        {{{"LinearAxisDivideStep", nan}}, {"LinearAxisDivideStep"}},
        {{{"LinearAxisDivideStep", -1}}, {"LinearAxisDivideStep"}},
        {{{"LinearAxisDivideStep", 0}}, {"LinearAxisDivideStep"}},
        {{{"LinearAxisDivideStep", inf}}, {"LinearAxisDivideStep"}},
        {{{"LinearAxisDivideStep", 0.009}}, {"LinearAxisDivideStep"}},
        {{{"LinearAxisDivideStep", 0.01}}, {}},
        {{{"LinearAxisDivideStep", 1000}}, {}},
        // The smoothing factor: no lower bound.
        {{{"alpha", nan}}, {"alpha"}},
        {{{"alpha", inf}}, {"alpha"}},
        {{{"alpha", -inf}}, {"alpha"}},
        {{{"alpha", 1e300}}, {"alpha"}},
        {{{"alpha", lowest}}, {}},
        {{{"alpha", 100}}, {}},
        // The allowed thickness range: above 0, up to the largest thickness of the settings,
        // its lower end below its upper one.
        {{{"thicknessMinAllowed", 0}}, {"thicknessMinAllowed"}},
        {{{"thicknessMinAllowed", -1}}, {"thicknessMinAllowed"}},
        {{{"thicknessMinAllowed", nan}}, {"thicknessMinAllowed"}},
        {{{"thicknessMaxAllowed", 1e300}}, {"thicknessMaxAllowed"}},
        {{{"thicknessMaxAllowed", inf}}, {"thicknessMaxAllowed"}},
        {{{"thicknessMinAllowed", 200000}}, {"thicknessMinAllowed", "thicknessMaxAllowed"}},
        {{{"thicknessMinAllowed", 5}, {"thicknessMaxAllowed", 5}}, {"thicknessMinAllowed", "thicknessMaxAllowed"}},
        {{{"thicknessMinAllowed", smallest}, {"thicknessMaxAllowed", 1e6}}, {}},
        {{{"thicknessMinAllowed", std::numeric_limits<double>::denorm_min()}}, {"thicknessMinAllowed"}},
        {{{"thicknessMinAllowed", std::numeric_limits<double>::min()}}, {"thicknessMinAllowed"}},
        {{{"MinThicknessDefault", -1}, {"MaxThicknessDefault", 0}}, {"MinThicknessDefault", "MaxThicknessDefault"}},
        {{{"thicknessinitialValue", 0}}, {"thicknessinitialValue"}},
        {{{"thicknessinitialValue", 2e6}}, {"thicknessinitialValue"}},
        // Parameter values: resistivities above 0, polarizabilities of any sign.
        {{{"parametersInitialValues0", 0}, {"parametersInitialValues1", -1e300}}, {"parametersInitialValues0"}},
        {{{"parametersDefaultMin0", -1}, {"ParametersDefaultMax1", nan}}, {"parametersDefaultMin0", "ParametersDefaultMax1"}},
        {{{"parametersDefaultMin1", lowest}, {"ParametersDefaultMax0", 1e12}}, {}},
        {{{"ParametersDefaultMax0", 1e13}}, {"ParametersDefaultMax0"}},
        // Start models.
        {{{"ForwardModelDefaultLayer_numb", 1}, {"ForwardModelDefaultDivideType", 2}},
         {"ForwardModelDefaultLayer_numb", "ForwardModelDefaultDivideType"}},
        {{{"ForwardModelDefaultLayer_numb", IntMax}, {"ForwardModelDefaultParamType", -1}},
         {"ForwardModelDefaultLayer_numb", "ForwardModelDefaultParamType"}},
        {{{"ForwardModelDefaultThicknessKoeff", 0}, {"ForwardModelDefaultParamKoeff", nan}},
         {"ForwardModelDefaultThicknessKoeff", "ForwardModelDefaultParamKoeff"}},
        {{{"ForwardModelDefaultFieldCurveIndex", -1}, {"ForwardModelDefaultDimensionIndex", IntMin}},
         {"ForwardModelDefaultFieldCurveIndex", "ForwardModelDefaultDimensionIndex"}},
        {{{"ForwardModelDefaultLayer_numb", 60}, {"ForwardModelDefaultDimensionType", IntMax}}, {}},
        // Inversion.
        {{{"maxiter", 0}, {"MinRelerr", -0.1}, {"es", 0}}, {"maxiter", "MinRelerr", "es"}},
        {{{"maxiter", IntMax}, {"redlevel", nan}, {"depthresolution", -1}}, {"maxiter", "redlevel", "depthresolution"}},
        {{{"inversionstyle", 3}, {"profinversionstyle", -1}, {"InversionMode", 2}},
         {"inversionstyle", "profinversionstyle", "InversionMode"}},
        {{{"eps_Alarm", inf}, {"time_autosaving", 0}}, {"eps_Alarm", "time_autosaving"}},
        {{{"maxiter", 300}, {"inversionstyle", 2}, {"depthresolution", 0}}, {}},
        // The 1.5D options and the choices kept only in a project.
        {{{"lateralWindow", IntMax}}, {"lateralWindow"}},
        {{{"lateralWindow", -1}, {"lateralLayerCount", 0}}, {"lateralWindow", "lateralLayerCount"}},
        {{{"lateralLayerCount", 6}, {"lateralWeighPower", nan}}, {"lateralLayerCount", "lateralWeighPower"}},
        {{{"lateralWindow", 20}, {"lateralLayerCount", 5}, {"lateralWeighPower", lowest}}, {}},
        {{{"lateralWeighPower", huge}}, {}},
        {{{"focusParameter", 2}, {"referenceModelMode", -1}}, {"focusParameter", "referenceModelMode"}},
        {{{"focusParameter", IntMin}, {"referenceModelMode", IntMax}}, {"focusParameter", "referenceModelMode"}},
        // Windows and labels.
        {{{"ProgramStyle", 4}, {"LegendFontsize", 0}, {"DefaultFontSize", 16}},
         {"ProgramStyle", "LegendFontsize", "DefaultFontSize"}},
        {{{"ProgramStyle", 3}, {"LegendFontsize", 15}, {"DefaultFontSize", 1}}, {}},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const auto& [name, v] : c.writes) what += name + " " + std::to_string(v) + "; ";
        SCOPED_TRACE(what);
        std::string damaged = bytes;
        SettingsSnapshot expected = inFile;
        for (const auto& [name, v] : c.writes) {
            const SettingsField& f = fields.at(name);
            if (f.isInt) {
                const int32_t i = static_cast<int32_t>(v);
                std::memcpy(damaged.data() + f.at, &i, 4);
            } else {
                std::memcpy(damaged.data() + f.at, &v, 8);
            }
            f.set(expected, v);
        }
        for (const std::string& name : c.kept) fields.at(name).set(expected, fields.at(name).get(programs));
        const std::string file = write("damaged_settings.qlp", damaged);
        ApplySettings(programs);
        host.messages.clear();
        EXPECT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(project.profile.stations.size(), stationCount);
        const SettingsSnapshot opened = CaptureSettings();
        EXPECT_TRUE(opened == expected);
        for (const auto& [name, f] : fields) EXPECT_EQ(f.get(opened), f.get(expected)) << name;
    }
}

// Every value the setup window and its 1.5D options accept, at either end of its range, comes
// back from a inFile project.
TEST_F(ProjectOpen, TheEndsOfTheSetupRangesComeBackFromAProject) {
    loadProject();
    auto lowEnds = [] {
        RestoreDefaultSettings();
        time_autosaving = 1, DefaultFontSize = 1, LegendFontsize = 1, ProgramStyle = 0, InversionMode = 0;
        LinearAxisDivideStep = 0.01, eps_Alarm = 0.1;
        parametersInitialValues = {0.001, std::numeric_limits<double>::lowest()};
        parametersDefaultMin = {0.001, std::numeric_limits<double>::lowest()};
        ParametersDefaultMax = {0.002, -1e299};
        thicknessinitialValue = 0.01, MinThicknessDefault = 0.01, MaxThicknessDefault = 0.02;
        ForwardModelDefaultDivideType = 0, ForwardModelDefaultLayer_numb = 2;
        ForwardModelDefaultParamKoeff = 1, ForwardModelDefaultThicknessKoeff = 0.0001;
        profinversionstyle = 0, alpha = std::numeric_limits<double>::lowest(), depthresolution = 0;
        inversionstyle = 0, focusParameter = -1, maxiter = 3, MinRelerr = 0.00001, redlevel = 0.00001, es = 0.001;
        referenceModelMode = 0, thicknessMode = false;
        lateralEnabled = false, lateralWindow = 0, lateralLayerCount = 1, lateralInvertThickness = false;
        lateralWeighPower = std::numeric_limits<double>::lowest(), lateralShiftReduce = false;
    };
    auto highEnds = [] {
        RestoreDefaultSettings();
        time_autosaving = 100, DefaultFontSize = 15, LegendFontsize = 15, ProgramStyle = 3, InversionMode = 1;
        LinearAxisDivideStep = 1000, eps_Alarm = 100;
        parametersInitialValues = {1e7, 99}, parametersDefaultMin = {9999999, 98}, ParametersDefaultMax = {1e7, 99};
        thicknessinitialValue = 100000, MinThicknessDefault = 99999, MaxThicknessDefault = 100000;
        ForwardModelDefaultDivideType = 1, ForwardModelDefaultLayer_numb = 60;
        ForwardModelDefaultParamKoeff = 5, ForwardModelDefaultThicknessKoeff = 4;
        profinversionstyle = 2, alpha = 100, depthresolution = 10;
        inversionstyle = 2, focusParameter = 1, maxiter = 300, MinRelerr = 5, redlevel = 10, es = 1;
        referenceModelMode = 2, thicknessMode = true;
        lateralEnabled = true, lateralWindow = 20, lateralLayerCount = 5, lateralInvertThickness = true;
        lateralWeighPower = std::numeric_limits<double>::max(), lateralShiftReduce = true;
    };
    for (const auto& ends : {std::function<void()>(lowEnds), std::function<void()>(highEnds)}) {
        ends();
        const SettingsSnapshot taken = CaptureSettings();
        const std::string file = (dir / "ends.qlp").string();
        std::string error;
        ASSERT_TRUE(SaveProject(file, error)) << error;
        RestoreDefaultSettings();
        host.messages.clear();
        EXPECT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
        const SettingsSnapshot opened = CaptureSettings();
        EXPECT_TRUE(opened == taken);
        EXPECT_EQ(opened.alpha, taken.alpha);
        EXPECT_EQ(opened.LinearAxisDivideStep, taken.LinearAxisDivideStep);
        EXPECT_EQ(opened.lateralWeighPower, taken.lateralWeighPower);
        EXPECT_EQ(opened.parametersDefaultMin, taken.parametersDefaultMin);
        EXPECT_EQ(opened.focusParameter, taken.focusParameter);
    }
}

// A station whose resistivity curve has two usable points gets two layers that start from the
// measured values at those spacings, moved apart by the parameter factor; the chargeability,
// measured at every spacing, is read at the same two spacings.
TEST_F(ProjectOpen, TwoUsableResistivitiesGiveATwoLayerStartModel) {
    const std::string file = write("two.ves", "name: V1\nXYZ: 100 20 3\nAB/2 MN ro_a eta_a\n1 0.5 50 1\n"
                                              "2 0.5 * 2\n4 0.5 * 3\n8 0.5 80 4\n");
    ASSERT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
    ASSERT_EQ(project.profile.lineStations.size(), 1u);
    const StationData& s = project.profile.lineStations[0];
    ASSERT_EQ(s.params[0].size(), 2u);
    EXPECT_NEAR(s.params[0][0], 50 / 1.4, 1e-9);
    EXPECT_NEAR(s.params[0][1], 80 * 1.4, 1e-9);
    ASSERT_EQ(s.params[1].size(), 2u);
    EXPECT_NEAR(s.params[1][0], 1 / 1.4, 1e-9);
    EXPECT_NEAR(s.params[1][1], 4 * 1.4, 1e-9);
    ASSERT_EQ(s.depth.size(), 2u);
    EXPECT_NEAR(s.depth[1] - s.depth[0], 0.5 * std::sqrt(8.0), 1e-12);
    // The model computes: the misfit is a number.
    EXPECT_TRUE(std::isfinite(s.misfit) && !IsMissing(s.misfit)) << s.misfit;
}

// The observed ".ves" export read back gives every spacing the MN written: M and N written as
// 7.9 and 8.1 are the MN 0.2 of the others of their segment, not a length of its own.
TEST_F(ProjectOpen, ObservedStationTextGivesBackTheMnWritten) {
    // Pole-dipole layouts, A at 0 and B far away, the MN centred at s: M and N stand at s - MN/2
    // and s + MN/2. Three MN segments that overlap in their spacings.
    struct Spacing {
        double s, mn;
    };
    std::vector<Spacing> layouts;
    for (double s : {1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0}) layouts.push_back({s, 0.2});
    for (double s : {6.0, 8.0, 10.0, 15.0, 20.0}) layouts.push_back({s, 0.5});
    for (double s : {15.0, 20.0, 30.0, 40.0, 60.0, 80.0}) layouts.push_back({s, 1.0});
    auto row = [&](const char* lead, const std::function<std::string(const Spacing&)>& item) {
        std::string r = lead;
        for (const Spacing& l : layouts) r += " " + item(l);
        return r + "\n";
    };
    // In hundredths, so that every position is written as its short decimal (7.9, 8.1).
    auto text = [](double v) { return FloatToShortText(std::round(v * 100) / 100); };
    std::string file = "0 5\n" + row("", [&](const Spacing& l) { return text(l.s); }) +
                       row("mn", [&](const Spacing& l) { return text(l.mn); }) +
                       row("Ax", [](const Spacing&) { return std::string("0"); }) +
                       row("Bx", [](const Spacing&) { return std::string("*"); }) +
                       row("Mx", [&](const Spacing& l) { return text(l.s - l.mn / 2); }) +
                       row("Nx", [&](const Spacing& l) { return text(l.s + l.mn / 2); });
    for (int k = 0; k < 2; ++k)
        file += "{\nS" + std::to_string(k + 1) + "\n" + std::to_string(10 * k) + "\n" +
                row("ro_a", [&](const Spacing& l) { return text(50 + l.s + 3 * l.mn + k); }) + "}\n";
    ASSERT_TRUE(OpenDataFile(0, write("segments.qlf", file))) << (host.messages.empty() ? "" : host.messages[0]);
    using Layouts = std::multiset<std::pair<double, double>>;
    auto held = [] {
        Layouts out;
        const ProfileData& p = project.profile;
        for (size_t j = 0; j < p.sp.size(); ++j) out.insert({p.sp[j], p.mn.at(j)});
        return out;
    };
    const Layouts before = held();
    ASSERT_EQ(before.size(), layouts.size());
    std::set<double> mns;
    for (const auto& [sp, mn] : before) mns.insert(mn);
    ASSERT_EQ(mns, (std::set<double>{0.2, 0.5, 1.0}));

    const std::string saved = (dir / "observed.ves").string();
    ASSERT_TRUE(WriteDataText(saved, project.profile, true));
    ASSERT_TRUE(OpenDataFile(0, saved)) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_TRUE(project.profile.hasMn);
    EXPECT_EQ(held(), before);  // exactly the MN written, spacing by spacing
}

}  // namespace
}  // namespace quor
