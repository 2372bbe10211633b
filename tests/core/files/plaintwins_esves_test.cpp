// ".es" and ".ves" files in the forms users write them, each read through the real open routine
// beside its plain twin: the same data with the numbers and keys as the readers take them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/files/dataexport.h"
#include "core/files/opendata.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/project/linegeometry.h"
#include "core/settings/headless_host.h"
#include "test_support.h"

namespace quor {
namespace {

// A station as the user sees it after the open, printed readably when a check fails.
struct TwinStation {
    std::string name;
    double position, x, y, z;
    arofdoubleM rho, eta, params, thickness;
    bool operator==(const TwinStation&) const = default;
};

struct TwinProject {
    arofdoubleM spacings, mn;
    std::vector<TwinStation> stations;
    bool operator==(const TwinProject&) const = default;
};

void PrintTo(const TwinProject& p, std::ostream* os) {
    auto list = [os](const char* what, const arofdoubleM& v) {
        *os << " " << what << " [";
        for (double d : v) *os << " " << d;
        *os << " ]";
    };
    list("spacings", p.spacings);
    list("mn", p.mn);
    for (const TwinStation& s : p.stations) {
        *os << "\n  \"" << s.name << "\" at " << s.position << " x " << s.x << " y " << s.y << " z " << s.z;
        list("rho", s.rho);
        list("eta", s.eta);
        list("model", s.params);
        list("thickness", s.thickness);
    }
}

// Opens go through the real open routine with a headless host and a stand-in forward engine that
// copies the observed values into the computed ones.
class PlainTwinsEsVes : public ::testing::Test {
protected:
    void SetUp() override {
        fresh();
        engine().computeStation = [](StationData& s, bool, bool) { s.computed = s.observed; };
        engine().prepareElectrodeGeometry = [](const ProfileData& p) {
            geomFactors.assign(p.sp.size(), 0.0);
            for (size_t i = 0; i < p.sp.size(); ++i) geomFactors[i] = 2.0 * p.sp[i];
        };
    }
    void TearDown() override {
        engine() = EngineEntryPoints{};
        project = po{};
    }
    static void fresh() {
        project = po{};
        topographyPoints.clear();
        topographyPointsOriginal.clear();
        surveyPlan = SurveyPlan{};
        newProjectFlag = true;
        inversionRunning = false;
    }
    // The project a file opens to as a new project; nothing when it does not open.
    static std::optional<TwinProject> open(const std::string& file) {
        fresh();
        if (!OpenDataFile(0, file)) return std::nullopt;
        const ProfileData& p = project.profile;
        TwinProject out{p.sp, p.mn, {}};
        auto curve = [](const ararofdoubleM& m) { return m.empty() ? arofdoubleM{} : m[0]; };
        for (const StationData& s : p.stations)
            out.stations.push_back({s.name, s.linePos, s.x, s.y, s.z, curve(s.observed[0]),
                                    s.hasDataKind[1] ? curve(s.observed[1]) : arofdoubleM{}, s.params[0], s.thickness});
        return out;
    }

    ScopedHeadlessHost host_;
};

// Every file opens as its plain twin (the same name with ".plain" before the extension) does.
TEST_F(PlainTwinsEsVes, EveryFileReadsAsItsPlainTwin) {
    const struct Row {
        const char* file;
        const char* what;
    } rows[] = {
        // A key's qualifiers: groups in brackets, whatever they hold, and a comma with any words.
        {"es_ip_mrad.es", "ip (mrad)"},
        {"es_ip_msec.es", "IP (msec):"},
        {"es_ip_permille.es", "ip (\xE2\x80\xB0)"},
        {"es_altitude_asl.es", "altitude (m a.s.l.)"},
        {"es_altitude_comma.es", "Altitude, m asl"},
        {"es_altitude_brackets.es", "altitude [masl]"},
        {"es_model_ro_ohm_m.es", "model ro (Ohm m)"},
        {"es_data_ohm_m.es", "data (Ohm m), with data logger = 5 and description = data logger 2"},
        {"es_a1m_am.es", "a1m (AM)"},
        // A name's number with a hemisphere letter is no distance.
        {"es_name_hemisphere.es", "distance = 250, then name = 3S"},
        // A line that starts with "name" or another word ends a table of as many columns.
        {"ves_name_in_table.ves", "name PK 2 and title VES 3 in a table of three columns"},
        {"ves_long_names.ves", "observed data with names of seven and nine words"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + ": " + r.what);
        const std::filesystem::path file = test::dataPath(std::string("open/twins/") + r.file);
        std::filesystem::path twin = file;
        twin.replace_extension(".plain" + file.extension().string());
        const std::optional<TwinProject> plain = open(twin.string());
        const std::optional<TwinProject> read = open(file.string());
        if (!plain || !read) {
            ADD_FAILURE() << (plain ? file : twin) << " does not open";
            continue;
        }
        EXPECT_GE(plain->stations.size(), 2u);
        EXPECT_EQ(*read, *plain);
    }
}

// "Observed data files" read back to the stations saved: every name, whatever its count of words
// against the table's columns, and the X of a station that has none (the export writes the
// marker in the fixed exponent form of its "XYZ" line, which reads back as no value).
TEST_F(PlainTwinsEsVes, ObservedDataFilesReadBackEveryNameAndNoX) {
    const std::filesystem::path dir = test::scratchDir("quor_twins_observed");
    std::filesystem::create_directories(dir);
    const std::string data = (dir / "stations.qlf").string();
    ASSERT_TRUE(WriteFileAtomic(data, "0 0\n1 2 4 8\n"
                                      "{\na b c d e f g\n0 100 * 2000\nro_a 100 110 120 130\n}\n"
                                      "{\nLine 2 pk 100 200 300 400 500\n10 101 1010 2010\nro_a 200 210 220 230\n}\n"
                                      "{\nname PK 3\n20 102 1020 2020\nro_a 300 310 * 330\n}\n"
                                      "{\nS4\n30 103 1030 2030\nro_a 400 410 420 430\n}\n"));
    const std::optional<TwinProject> held = open(data);
    ASSERT_TRUE(held.has_value());
    ASSERT_EQ(held->stations.size(), 4u);
    ASSERT_EQ(held->stations[0].name, "a b c d e f g");
    ASSERT_TRUE(IsMissing(held->stations[0].x));

    const std::string observed = (dir / "observed.ves").string();
    ASSERT_TRUE(WriteDataText(observed, project.profile, true));
    const std::optional<TwinProject> back = open(observed);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->stations.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        const TwinStation &was = held->stations[k], &is = back->stations[k];
        SCOPED_TRACE(was.name);
        EXPECT_EQ(is.name, was.name);
        EXPECT_EQ(IsMissing(is.x), IsMissing(was.x));
        if (!IsMissing(was.x)) EXPECT_EQ(is.x, was.x);
        EXPECT_EQ(is.y, was.y);
        EXPECT_EQ(is.z, was.z);
        EXPECT_EQ(is.rho, was.rho);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quor
