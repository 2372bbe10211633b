// Opening project files with the real forward engine: a failure at any point after the read
// (electrode geometry, first computation) leaves the loaded project, the settings, the lines,
// the undo record and the engine's geometry as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>

#include "core/files/dataexport.h"
#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/numerics/numtext.h"
#include "core/project/lines.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"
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
    };
    State state() {
        return {ProjectStreamBytes(project, true), CaptureSettings(), project.profile.currentLine,
                project.currentStation, project.undoRecord.cursor, geomFactors};
    }
    void expectUnchanged(const State& before) {
        const State after = state();
        EXPECT_EQ(after.stream, before.stream);  // the whole project as the file would hold it
        EXPECT_TRUE(after.settings == before.settings);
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

// A saved project whose head or header row is damaged either opens and computes, or fails with
// "Error in data file" and the loaded project stays. Numbers the computation cannot take (an
// unknown or infinite array code, a negative frequency, a distance unit that is no positive
// number, a water layer that is not finite) fail. A damaged copy that the reader does not keep
// changes nothing.
TEST_F(ProjectOpen, DamagedHeadNumbersEitherComputeOrFail) {
    loadProject();
    const std::string good = ProjectStreamBytes(project, true);
    const arofdoubleM header = project.profile.frequencies;
    ASSERT_EQ(header.size(), 2u);
    ASSERT_EQ(header[1], 5.0);
    ASSERT_TRUE(boreholes.empty());
    // Where the numbers stand: the head's header row copy at 8, the distance unit after it, the
    // water block, the borehole count and the settings block whose distance unit the reader keeps;
    // the kept copy of the header row follows the eight electrode arrays.
    auto arrayBytes = [](const arofdoubleM& a) {
        std::string out(4 + 8 * a.size(), '\0');
        const int32_t count = static_cast<int32_t>(a.size());
        std::memcpy(out.data(), &count, 4);
        std::memcpy(out.data() + 4, a.data(), 8 * a.size());
        return out;
    };
    const std::string rowBytes = arrayBytes(header);
    std::string electrodes;
    const ProfileData& p = project.profile;
    for (const arofdoubleM* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) electrodes += arrayBytes(*a);
    const size_t headRow = 8, headUnit = 12 + 8 * header.size();
    const size_t waterRho = headUnit + 68, waterDepth = headUnit + 76, keptUnit = headUnit + 112;
    ASSERT_EQ(good.substr(headRow, rowBytes.size()), rowBytes);
    ASSERT_EQ(good.find(electrodes + rowBytes), good.rfind(electrodes + rowBytes));
    ASSERT_NE(good.find(electrodes + rowBytes), std::string::npos);
    const size_t keptRow = good.find(electrodes + rowBytes) + electrodes.size();
    auto doubleAt = [&](size_t at) {
        double v;
        std::memcpy(&v, good.data() + at, 8);
        return v;
    };
    ASSERT_EQ(doubleAt(headUnit), 1.0);
    ASSERT_EQ(doubleAt(keptUnit), 1.0);
    ASSERT_EQ(doubleAt(waterRho), waterResistivity);
    ASSERT_EQ(doubleAt(waterDepth), waterThickness);

    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const size_t code = keptRow + 4 + 8, frequency = keptRow + 4;
    struct Case {
        const char* what;
        size_t at;
        double value;
        bool opens;
    };
    const Case cases[] = {
        {"array code 0", code, 0, true},  // the regular layout of the same positions
        {"array code inf", code, inf, false},
        {"array code -1e9", code, -1e9, false},
        {"array code NaN", code, nan, false},
        {"array code 7", code, 7, false},
        {"array code 4.5", code, 4.5, false},
        {"array code 5", code, 5, true},
        {"frequency -1", frequency, -1, false},
        {"frequency inf", frequency, inf, false},
        {"frequency NaN", frequency, nan, false},
        {"distance unit 0", keptUnit, 0, false},
        {"distance unit -1", keptUnit, -1, false},
        {"distance unit inf", keptUnit, inf, false},
        {"distance unit 1.0000005", keptUnit, 1.0000005, true},
        {"water resistivity NaN", waterRho, nan, false},
        {"water thickness inf", waterDepth, inf, false},
        {"ignored copy: array code inf", headRow + 4 + 8, inf, true},
        {"ignored copy: distance unit inf", headUnit, inf, true},
        // A double written four bytes late over the head: the array code there becomes 0 and
        // the distance unit after it 1.0000005; neither is kept.
        {"ignored copy: code and unit", headRow + 4 + 8 + 4, inf, true},
    };
    const State before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        std::memcpy(bytes.data() + c.at, &c.value, 8);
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
        // Every station computes.
        for (const StationData& s : project.profile.stations) {
            const arofdoubleM& rho = s.computed[0].at(0);
            EXPECT_TRUE(std::any_of(rho.begin(), rho.end(), [](double v) { return std::isfinite(v) && !IsMissing(v); }))
                << s.name;
        }
        // The loaded project again, for the next case.
        ApplySettings(before.settings);
        loadProject();
        ASSERT_TRUE(state().stream == before.stream);
    }
}

}  // namespace
}  // namespace quor
