// ".mod1d" files, 2D grid models, smoothing, section exports and boundaries files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

#include "core/files/boundaries.h"
#include "core/settings/headless_host.h"
#include "core/files/modelfiles.h"
#include "core/project/lines.h"
#include "core/project/modelundo.h"
#include "core/files/sectionexport.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "model_fixtures.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::dataPath;
using test::installProject;
using test::lineStation;
using test::makeModelStation;
using test::ModelGlobalsGuard;
using test::setCurves;

std::string fileText(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

// A private folder for written files, removed at the end.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("quor_modelfiles_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    size_t count() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator())); }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

void expectNear(const arofdoubleM& got, const arofdoubleM& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::fabs(want[i]) + 1e-12) << what << "[" << i << "]";
}

StationData placed(std::initializer_list<double> rho, std::initializer_list<double> thick, double pos,
                   const std::string& name = "S") {
    StationData s = makeModelStation(rho, {}, thick, 0.0, name);
    s.linePos = pos;
    return s;
}

// ---------------------------------------------------------------- ".mod1d"

ProfileData twoSoundingProfile() {
    StationData a = makeModelStation({100, 10}, {1.5, 3}, {12.5}, 0.0, "P1");
    a.x = 100, a.y = 200, a.z = 5, a.linePos = 0;
    a.paramRanges[0][1] = {5, 50};
    a.thicknessRanges[0] = {1, 20};
    StationData b = makeModelStation({20, 200, 2000}, {0.5, 1, 2}, {2, 30}, 0.0, "P2");
    b.x = 150, b.y = 200, b.z = -2.25, b.linePos = 50;
    ProfileData p;
    p.stations = StationArray({a, b});
    p.lineStations.shareWith(p.stations);
    return p;
}

TEST(Mod1d, ExportMatchesTheGoldenFile) {
    EXPECT_EQ(Mod1dText(twoSoundingProfile(), "/opt/quor/quorip1d", 1), fileText(dataPath("modelfiles/two_soundings.mod1d")));
}

TEST(Mod1d, HeaderLines) {
    struct Case {
        std::string exe;
        int line;
        std::string head;
    };
    const Case cases[] = {
        {"/opt/quor/quorip1d", -1, "format: quor1d_models\r\nsoftware: quorip1d\r\nunits: m\r\nsounding_number: 0\r\n"},
        {"/usr/bin/quormt1d", 0, "format: quor1d_models\r\nsoftware: quormt1d\r\nunits: km\r\nline_index: 1\r\nsounding_number: 0\r\n"},
        {"/x/QuorMT", -1, "format: quor1d_models\r\nsoftware: QuorMT\r\nunits: m\r\nsounding_number: 0\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Mod1dText(ProfileData{}, c.exe, c.line), c.head) << c.exe;
}

TEST(Mod1d, ExportWritesBesideWithTheExtension) {
    ScopedHeadlessHost h;
    TempDir dir;
    installProject({placed({5, 6}, {2}, 0)}, 0);
    ASSERT_TRUE(ExportMod1d(dir.file("line.dat")));
    EXPECT_TRUE(fs::exists(dir.file("line.mod1d")));
    EXPECT_EQ(dir.count(), 1u);  // no temporary file left behind
    EXPECT_FALSE(ExportMod1d(dir.file("missing/line.dat")));
    project = po{};
}

class Mod1dImportTest : public ::testing::Test {
protected:
    void TearDown() override { project = po{}; }
    ScopedHeadlessHost h;
    TempDir dir;
};

TEST_F(Mod1dImportTest, RoundTripOfEqualModelsReturnsThem) {
    std::vector<StationData> st;
    for (int i = 0; i < 3; ++i) st.push_back(placed({120, 7.5, 900}, {10, 20}, 40.0 * i, "S" + std::to_string(i)));
    installProject(st, 0);
    ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
    for (int i = 0; i < 3; ++i) lineStation(i).params[0] = {1, 1, 1};
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    for (int i = 0; i < 3; ++i) expectNear(lineStation(i).params[0], {120, 7.5, 900}, "station " + std::to_string(i));
    EXPECT_EQ(h->calls, (std::vector<std::string>{"update 0 1111", "update 1 1111", "update 2 1111"}));
}

TEST_F(Mod1dImportTest, AnExportLoadedBackLeavesEveryModelAsItWas) {
    // Models of their own under every station, positions that the export's 15 digits round
    // (100 / 3) and one station elevated (its depths start below the datum).
    StationData a = placed({120.13, 23.64, 365.68}, {12.5, 30}, 0, "A01");
    StationData b = placed({50, 5.5}, {7.25}, 100.0 / 3.0, "A02");
    StationData c = placed({1000, 10, 250.5, 80}, {2, 4.75, 16}, 0.1 + 0.2 + 100, "A03");
    c.depth = {3, 5, 9.75, 25.75};
    installProject({a, b, c}, 0);
    lineStation(2).params[1] = {4, 5, 6, 7};  // chargeability, thicknesses and limits stay
    lineStation(2).paramLimits[0][0] = {0.5, 2};
    ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
    for (int i = 0; i < 3; ++i)
        for (double& v : lineStation(i).params[0]) v *= 3;
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    expectNear(lineStation(0).params[0], {120.13, 23.64, 365.68}, "A01");
    expectNear(lineStation(1).params[0], {50, 5.5}, "A02");
    expectNear(lineStation(2).params[0], {1000, 10, 250.5, 80}, "A03");
    EXPECT_EQ(lineStation(2).params[1], (arofdoubleM{4, 5, 6, 7}));
    EXPECT_EQ(lineStation(2).paramLimits[0][0], (complex{0.5, 2}));
    EXPECT_EQ(lineStation(2).thickness, (arofdoubleM{2, 4.75, 16}));
    EXPECT_EQ(lineStation(2).depth, (arofdoubleM{3, 5, 9.75, 25.75}));
    EXPECT_EQ(h->calls, (std::vector<std::string>{"update 0 1111", "update 1 1111", "update 2 1111"}));
}

TEST_F(Mod1dImportTest, AnExportLoadedBackOnceOrFiveTimesChangesNoValue) {
    // Values and thicknesses with more digits than the export prints, a thin layer under a
    // thousandfold contrast, an elevated station, two stations sharing a position.
    struct Case {
        const char* what;
        std::vector<StationData> stations;
        const char* printed;  // a list as the export prints it, to fewer digits than the model holds
    };
    StationData elevated = placed({188.0904, 23.64449, 0.1234567, 1234.5678}, {3.14159, 0.0473, 17.00049}, 100.0 / 3.0, "A04");
    elevated.depth = {2.5, 5.64159, 5.68889, 22.68938};
    const Case cases[] = {
        {"thin layer, high contrast",
         {placed({10, 1000, 10}, {10.0004, 0.002}, 0, "T1"), placed({10, 1000, 10}, {10.0004, 0.002}, 50, "T2")},
         "par_thick: 10.000 0.00200\r\n"},
        {"many digits",
         {placed({120.13, 23.6, 365.6849}, {12.5004, 30.0006}, 0, "A01"), elevated,
          placed({50.00049, 5.5}, {0.0123456}, 0.1 + 0.2 + 100, "A05")},
         "par_rho: 188.090 23.644 0.123 1234.568\r\n"},
        {"shared position",
         {placed({100, 200}, {5.0004}, 10, "D1"), placed({300.0004, 400}, {5.0004}, 10, "D2"),
          placed({30, 40.0004}, {2.0004}, 10, "D3")},
         "par_rho: 300.000 400\r\n"},
    };
    for (const Case& c : cases) {
        installProject(c.stations, 0);
        std::vector<StationData> before(c.stations);
        for (size_t i = 0; i < before.size(); ++i) before[i] = lineStation(static_cast<int>(i));
        ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
        const std::string exported = fileText(dir.file("m.mod1d"));
        ASSERT_NE(exported.find(c.printed), std::string::npos) << c.what;
        for (int load = 1; load <= 5; ++load) {
            ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
            for (size_t i = 0; i < before.size(); ++i) {
                const StationData& s = lineStation(static_cast<int>(i));
                EXPECT_EQ(s.params[0], before[i].params[0]) << c.what << ", " << s.name << ", load " << load;
                EXPECT_EQ(s.thickness, before[i].thickness) << c.what << ", " << s.name;
                EXPECT_EQ(s.depth, before[i].depth) << c.what << ", " << s.name;
            }
        }
        // An export after the loads is the same file.
        ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
        EXPECT_EQ(fileText(dir.file("m.mod1d")), exported) << c.what;
    }
}

TEST_F(Mod1dImportTest, AStationsOwnSoundingGivesItsValuesLayerByLayer) {
    // The thin layer lies between printed boundaries 10.000 and 10.002 while the station's are
    // 10.0004 and 10.0024: its value still goes to that layer alone.
    installProject({placed({10, 1000, 10}, {10.0004, 0.002}, 0, "T1"), placed({10, 1000, 10}, {10.0004, 0.002}, 50, "T2")}, 0);
    ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
    std::string text = fileText(dir.file("m.mod1d"));
    const std::string from = "par_rho: 10 1000 10\r\n", to = "par_rho: 10 2000.5 20\r\n";
    ASSERT_NE(text.rfind(from), std::string::npos);
    text.replace(text.rfind(from), from.size(), to);  // the second sounding, edited
    ASSERT_TRUE(WriteFileAtomic(dir.file("m.mod1d"), text));
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    EXPECT_EQ(lineStation(0).params[0], (arofdoubleM{10, 1000, 10}));
    EXPECT_EQ(lineStation(1).params[0], (arofdoubleM{10, 2000.5, 20}));
    // A station whose layers the file does not print keeps the blend over its own layers.
    installProject({placed({1, 1, 1}, {10.01, 0.002}, 0, "T1")}, 0);
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    expectNear(lineStation(0).params[0], {(10 * 10 + 0.002 * 1000 + 0.008 * 10) / 10.01, 10, 10}, "resampled");
}

TEST_F(Mod1dImportTest, StationsBetweenSoundingsTakeTheBlendOfTheirNeighbours) {
    installProject({placed({100, 10, 1000}, {10, 20}, 0), placed({1, 10, 100}, {10, 20}, 100)}, 0);
    ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
    // Other stations on the line: before the first sounding, halfway, at the second, beyond.
    installProject({placed({5, 5, 5}, {10, 20}, -10), placed({5, 5, 5}, {10, 20}, 50), placed({5, 5}, {20}, 100),
                    placed({5, 5, 5}, {10, 20}, 150)},
                   0);
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    expectNear(lineStation(0).params[0], {100, 10, 1000}, "before the first: the only neighbour");
    expectNear(lineStation(1).params[0], {10, 10, std::sqrt(100000.0)}, "halfway: log-linear");
    expectNear(lineStation(2).params[0], {5.5, 10}, "at a sounding: its model over the station's layers");
    expectNear(lineStation(3).params[0], {1, 10, 100}, "beyond the last: the only neighbour");
}

TEST_F(Mod1dImportTest, SoundingsGoAlongTheLineWhateverOrderTheStationsWereReadIn) {
    // A project without lines whose station at 250 was added after the others: it stands last
    // among the stations, but the file walks the line, so a station at 210 of another project
    // takes the blend of the soundings at 200 and 250, its neighbours along the line.
    installProject({placed({5, 5, 5}, {10, 20}, 100, "P100"), placed({10, 50, 200}, {10, 20}, 200, "P200"),
                    placed({1, 10, 100}, {10, 20}, 300, "P300"), placed({5, 5, 5}, {10, 20}, 400, "P400"),
                    placed({5, 5, 5}, {10, 20}, 500, "P500"), placed({30, 100, 400}, {10, 20}, 250, "P250")},
                   0);
    ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
    std::vector<std::string> titles;
    std::istringstream text(fileText(dir.file("m.mod1d")));
    for (std::string l; std::getline(text, l);)
        if (l.find("_title: ") != std::string::npos) titles.push_back(l.substr(l.find(": ") + 2, 4));
    EXPECT_EQ(titles, (std::vector<std::string>{"P100", "P200", "P250", "P300", "P400", "P500"}));

    // A project with a line over three stations listed out of order; with no plan spread their
    // positions along the line are their X.
    project = po{};
    const double xs[] = {270, 210, 150};
    for (double x : xs) {
        StationData s = placed({1, 1, 1}, {10, 20}, NoValueMarker, "Q" + std::to_string(static_cast<int>(x)));
        s.x = x, s.y = 0;
        project.profile.stations.push_back(s);
    }
    project.profile.lines.resize(1);
    project.profile.lines[0].stations = {0, 1, 2};
    project.profile.lines[0].values = {NoValueMarker, NoValueMarker, NoValueMarker};
    SelectLine(project, 0, false);
    ASSERT_EQ(project.profile.lineStations.size(), 3u);
    ASSERT_EQ(lineStation(1).name, "Q210");
    ASSERT_EQ(lineStation(1).linePos, 210.0);
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    const auto blend = [](double a, double b, double t) { return std::exp(std::log(a) + t * (std::log(b) - std::log(a))); };
    expectNear(lineStation(1).params[0], {blend(10, 30, 0.2), blend(50, 100, 0.2), blend(200, 400, 0.2)}, "210: 200 and 250");
    expectNear(lineStation(2).params[0], {blend(30, 1, 0.4), blend(100, 10, 0.4), blend(400, 100, 0.4)}, "270: 250 and 300");
}

TEST_F(Mod1dImportTest, NeighboursAreTheNearestSoundingsByPositionWhateverTheFileOrder) {
    // Three-layer soundings with the stations' own thicknesses, so each station layer takes the
    // sounding's value of that layer unchanged and the blend can be written down by hand.
    struct Sounding {
        std::string name;
        double position;
        arofdoubleM rho;
    };
    const auto fileOf = [&](const std::vector<Sounding>& soundings) {
        std::string t = "format: quor1d_models\r\nunits: m\r\nsounding_number: " + std::to_string(soundings.size()) + "\r\n";
        for (size_t i = 0; i < soundings.size(); ++i) {
            const std::string n = "sounding_" + std::to_string(i + 1);
            t += n + "_title: " + soundings[i].name + "\r\n" + n + "_line_pos: " + FloatToText23(soundings[i].position) + "\r\n";
            t += "par_rho: " + DoubleArrayToText(soundings[i].rho, "", 6, true) + "\r\npar_thick: 10 20\r\n";
        }
        return t;
    };
    const auto blend = [](const arofdoubleM& a, const arofdoubleM& b, double t) {
        arofdoubleM out;
        for (size_t j = 0; j < a.size(); ++j) out.push_back(std::exp(std::log(a[j]) + t * (std::log(b[j]) - std::log(a[j]))));
        return out;
    };
    const arofdoubleM A{10, 10, 10}, B{20, 40, 80}, C{30, 90, 270}, D{40, 160, 640}, E{50, 250, 1250};
    struct Case {
        std::string what;
        std::vector<Sounding> file;
        std::vector<std::pair<double, arofdoubleM>> stations;  // position, the model it takes
    };
    const Case cases[] = {
        // Written elsewhere, or by an export that kept the order the stations were read in: the
        // station at 210 lies between 200 and 250, not between 200 and 300.
        {"out of position order",
         {{"C", 300, C}, {"A", 100, A}, {"D", 250, D}, {"B", 200, B}, {"E", 400, E}},
         {{50, A}, {210, blend(B, D, 0.2)}, {260, blend(D, C, 0.2)}, {320, blend(C, E, 0.2)}, {450, E}, {250, D}}},
        // In position order with two soundings at 200: after a station the first of them in the
        // file, before it the last, at 200 the first; as the file's order gives them.
        {"in position order with a tie",
         {{"A", 100, A}, {"B", 200, B}, {"C", 200, C}, {"D", 300, D}},
         {{150, blend(A, B, 0.5)}, {200, B}, {250, blend(C, D, 0.5)}, {350, D}, {0, A}}},
        // The same tie listed the other way round, the file out of order besides.
        {"out of order with a tie",
         {{"D", 300, D}, {"C", 200, C}, {"A", 100, A}, {"B", 200, B}},
         {{150, blend(A, C, 0.5)}, {200, C}, {250, blend(B, D, 0.5)}}},
    };
    for (const Case& c : cases) {
        std::vector<StationData> st;
        for (const auto& [pos, model] : c.stations) st.push_back(placed({1, 1, 1}, {10, 20}, pos, "S" + std::to_string(static_cast<int>(pos))));
        installProject(st, 0);
        ASSERT_TRUE(WriteFileAtomic(dir.file("m.mod1d"), fileOf(c.file)));
        ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
        for (size_t i = 0; i < c.stations.size(); ++i)
            expectNear(lineStation(static_cast<int>(i)).params[0], c.stations[i].second, c.what + ", station at " + lineStation(static_cast<int>(i)).name);
    }
}

// The soundings around a position as a pass over every sounding in file order finds them (the
// search before the soundings were sorted, copied literally).
SoundingsByPosition::Around AroundByEverySounding(const std::vector<ModelSounding>& soundings, double x) {
    const auto atPosition = [](double sounding, double station) {
        return std::fabs(sounding - station) <= 1e-13 * std::max(std::fabs(sounding), std::fabs(station));
    };
    SoundingsByPosition::Around r;
    for (const ModelSounding& s : soundings) {
        if (atPosition(s.position, x)) r.at.push_back(&s);
        if (s.position > x && (!r.after || s.position < r.after->position)) r.after = &s;
        if (s.position < x && (!r.before || s.position >= r.before->position)) r.before = &s;
    }
    return r;
}

TEST(SoundingsByPosition, FindsWhatAPassOverEverySoundingFinds) {
    // Positions from a small pool so that ties are common, with near ties inside and just outside
    // the 15 digits the export writes, both zeros, infinities, the missing marker, huge and
    // subnormal values; stations at those places, between them and without a position (NaN).
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> base{0.0, -0.0, 25.0, 50.0, 100.0 / 3, -75.5, 123456789.0, 1e300, -1e300, 5e-320, inf, -inf};
    std::vector<double> pool;
    for (double b : base) {
        pool.push_back(b);
        for (double f : {1 + 5e-14, 1 - 5e-14, 1 + 2e-13, 1 - 2e-13}) pool.push_back(b * f);
        pool.push_back(std::nextafter(b, inf));
        pool.push_back(std::nextafter(b, -inf));
    }
    std::mt19937_64 rng(178);
    int compared = 0, withTies = 0;
    for (int run = 0; run < 3000; ++run) {
        const size_t count = rng() % 40;
        const size_t kinds = 1 + rng() % pool.size();  // few places: many ties
        std::vector<ModelSounding> soundings(count);
        for (ModelSounding& s : soundings) {
            s.position = pool[rng() % kinds];
            if (rng() % 50 == 0) s.position = 10.0 * static_cast<double>(rng() % 20) - 100.0;
            if (rng() % 200 == 0) s.position = std::numeric_limits<double>::quiet_NaN();
        }
        const SoundingsByPosition sorted(soundings);
        for (int k = 0; k < 30; ++k) {
            double x = pool[rng() % pool.size()];
            if (k % 5 == 1) x = 10.0 * static_cast<double>(rng() % 20) - 105.0;
            if (k % 29 == 7) x = std::numeric_limits<double>::quiet_NaN();
            const auto got = sorted.around(x);
            const auto want = AroundByEverySounding(soundings, x);
            ASSERT_EQ(got.before, want.before) << "run " << run << " at " << x;
            ASSERT_EQ(got.after, want.after) << "run " << run << " at " << x;
            ASSERT_EQ(got.at, want.at) << "run " << run << " at " << x;
            ++compared;
            if (want.at.size() > 1) ++withTies;
        }
    }
    EXPECT_EQ(compared, 90000);
    EXPECT_GT(withTies, 5000);
}

TEST_F(Mod1dImportTest, KilometresAndSkippedBlocks) {
    // The one good sounding lies at 500 m with 100 over 10 below 20 m.
    installProject({placed({1, 1, 1}, {10, 20}, 0), placed({2, 2, 2}, {10, 20}, 500)}, 0);
    ASSERT_TRUE(LoadMod1d(dataPath("modelfiles/km_blocks.mod1d")));
    expectNear(lineStation(0).params[0], {100, 55, 10}, "averaged over the station's layers");
    expectNear(lineStation(1).params[0], {100, 55, 10}, "at the sounding");
    EXPECT_EQ(h->calls, (std::vector<std::string>{"update 0 1111", "update 1 1111"}));
}

TEST_F(Mod1dImportTest, FilesThatChangeNothing) {
    installProject({placed({3, 4}, {10}, 5)}, 0);
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"no_number.mod1d", "format: quor1d_models\r\nsounding_1_title: a\r\nsounding_1_line_pos: 1\r\npar_rho: 1 2\r\npar_thick: 3\r\n"},
        {"bad_values.mod1d", "sounding_number: 1\r\nsounding_1_title: a\r\nsounding_1_line_pos: 1\r\npar_rho: 1 -2\r\npar_thick: 3\r\n"},
        {"no_pos.mod1d", "sounding_number: 1\r\nsounding_1_title: a\r\nsounding_1_line_pos: *\r\npar_rho: 1 2\r\npar_thick: 3\r\n"},
        // A value and a thickness not given ("*"): the others must not close up into a sounding.
        {"stars.mod1d", "sounding_number: 1\r\nsounding_1_title: a\r\nsounding_1_line_pos: 1\r\npar_rho: 1 * 2\r\npar_thick: 3 *\r\n"},
        {"empty.mod1d", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(dir.file(c.name), c.text));
        EXPECT_TRUE(LoadMod1d(dir.file(c.name))) << c.name;
        EXPECT_EQ(lineStation(0).params[0], (arofdoubleM{3, 4})) << c.name;
    }
    EXPECT_FALSE(LoadMod1d(dir.file("absent.mod1d")));
    EXPECT_TRUE(h->calls.empty());
}

// One word of a list line put in place of another: the word `item` places after the key word.
struct Damage {
    const char* key;
    size_t item;
    const char* word;
};

// The text with every line that begins with a damage's key changed by it.
std::string damaged(const std::string& text, const std::vector<Damage>& damage) {
    std::string out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find("\r\n", from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        for (const Damage& d : damage) {
            if (line.rfind(d.key, 0) != 0) continue;
            std::vector<std::string> words;
            std::istringstream in(line);
            for (std::string w; in >> w;) words.push_back(w);
            if (d.item + 1 < words.size()) words[d.item + 1] = d.word;
            line.clear();
            for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
        }
        out += line + "\r\n";
        from = end + 2;
    }
    return out;
}

std::vector<StationData> threeStationLine() {
    return {placed({120, 7.5, 900}, {10, 20}, 0, "S1"), placed({80, 15, 450}, {12, 25}, 50, "S2"),
            placed({60, 30, 300}, {8, 30}, 100, "S3")};
}

// A station whose model has chargeabilities only: its resistivities are no model's and are
// written as "*"; loading the export back changes nothing, neither by its own sounding nor by a
// blend of its neighbours', and records no undo step.
TEST_F(Mod1dImportTest, AStationWithoutResistivityIsWrittenAsStarsAndLoadsBackAsItWas) {
    std::vector<StationData> line = threeStationLine();
    line[1].hasParamKind = {false, true};
    line[1].params[0] = {0, 0, 0};
    line[1].params[1] = {0.01, 0.05, 0.02};
    installProject(line, 1);
    ResetUndo(project.undoRecord);
    PushUndo(project.undoRecord);
    ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
    const std::string text = fileText(dir.file("m.mod1d"));
    const size_t block = text.find("sounding_2_title");
    ASSERT_NE(block, std::string::npos);
    EXPECT_EQ(text.substr(text.find("par_rho:", block), 14), "par_rho: * * *");
    EXPECT_EQ(text.find("par_rho: 0"), std::string::npos);

    h->calls.clear();
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    EXPECT_EQ(lineStation(1).params[0], (arofdoubleM{0, 0, 0}));
    EXPECT_EQ(lineStation(1).params[1], (arofdoubleM{0.01, 0.05, 0.02}));
    for (const std::string& call : h->calls) EXPECT_NE(call.rfind("update 1", 0), 0u) << call;
    EXPECT_EQ(project.undoRecord.cursor, 0);  // nothing changed, nothing recorded
}

// Resistivities beyond the range a user may type, as a start model or an inversion can leave
// them (any positive value below the open limit 1e20): the export loaded back leaves every model
// as it was (the station is not given a blend of its neighbours'), and a station whose model
// changed since takes the file's values again.
TEST_F(Mod1dImportTest, ResistivitiesBeyondTheTypedRangeReadBack) {
    struct Case {
        const char* what;
        arofdoubleM rho;
    };
    const Case cases[] = {
        {"below 0.001", {0.00407, 0.000715, 0.00199}},
        {"above 1e7", {2e7, 5.5e9, 1e12}},
        {"near the ends of what is read", {1e-300, 9.9e19, 5e-10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StationData> line = threeStationLine();
        line[1].params[0] = c.rho;
        installProject(line, 1);
        ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
        ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lineStation(i).params[0], line[static_cast<size_t>(i)].params[0]) << i;

        lineStation(1).params[0] = {1, 1, 1};
        ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
        const arofdoubleM& got = lineStation(1).params[0];
        ASSERT_EQ(got.size(), 3u);
        for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(got[j], c.rho[j], 0.01 * c.rho[j]) << j;
    }
}

TEST_F(Mod1dImportTest, DamagedSoundingsLeaveEveryModelAsItWas) {
    // Every sounding of the line's own export damaged the same way; the models were changed
    // since, so any sounding read would change them back.
    struct Case {
        const char* what;
        std::vector<Damage> damage;
    };
    const Case cases[] = {
        {"a resistivity of 1e308", {{"par_rho:", 2, "1e308"}}},
        {"a resistivity of the open limit 1e20", {{"par_rho:", 0, "1e20"}}},
        {"a resistivity of 0", {{"par_rho:", 2, "0"}}},
        {"a negative resistivity", {{"par_rho:", 1, "-120"}}},
        {"nan among values and thicknesses", {{"par_rho:", 1, "nan"}, {"par_thick:", 1, "nan"}}},
        {"inf among values and thicknesses", {{"par_rho:", 0, "inf"}, {"par_thick:", 0, "inf"}}},
        {"a number too large for a double", {{"par_rho:", 2, "1e999"}, {"par_thick:", 1, "1e999"}}},
        {"a word among values and thicknesses", {{"par_rho:", 1, "ohm"}, {"par_thick:", 0, "m"}}},
        {"a zero thickness", {{"par_thick:", 1, "0"}}},
        {"a negative thickness", {{"par_thick:", 0, "-5"}}},
        {"a position that is no number", {{"sounding_1_line_pos:", 0, "nan"}, {"sounding_2_line_pos:", 0, "inf"},
                                          {"sounding_3_line_pos:", 0, "x"}}},
    };
    for (const Case& c : cases) {
        installProject(threeStationLine(), 1);
        ResetUndo(project.undoRecord);
        PushUndo(project.undoRecord);
        ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
        const std::string text = damaged(fileText(dir.file("m.mod1d")), c.damage);
        ASSERT_NE(text, fileText(dir.file("m.mod1d"))) << c.what;
        ASSERT_TRUE(WriteFileAtomic(dir.file("m.mod1d"), text));
        std::vector<arofdoubleM> before;
        for (int i = 0; i < 3; ++i) {
            for (double& v : lineStation(i).params[0]) v *= 3;
            before.push_back(lineStation(i).params[0]);
        }
        h->calls.clear();
        EXPECT_TRUE(LoadMod1d(dir.file("m.mod1d"))) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lineStation(i).params[0], before[static_cast<size_t>(i)]) << c.what << ", station " << i;
        EXPECT_TRUE(h->calls.empty()) << c.what;
        EXPECT_EQ(project.undoRecord.cursor, 0) << c.what;  // nothing changed, nothing recorded
    }
}

TEST_F(Mod1dImportTest, ALoadIsOneUndoStepOfTheWholeLine) {
    // The file holds the models of one project; the stations of another, at the same places
    // with the same layers, take them.
    installProject(threeStationLine(), 1);
    ASSERT_TRUE(ExportMod1d(dir.file("m.mod1d")));
    std::vector<arofdoubleM> loaded;
    for (int i = 0; i < 3; ++i) loaded.push_back(lineStation(i).params[0]);
    std::vector<StationData> others = threeStationLine();
    for (StationData& s : others)
        for (double& v : s.params[0]) v *= 3;
    installProject(others, 1);
    ResetUndo(project.undoRecord);
    PushUndo(project.undoRecord);  // what opening a file records
    std::vector<arofdoubleM> before;
    for (int i = 0; i < 3; ++i) before.push_back(lineStation(i).params[0]);
    auto models = [] {
        std::vector<arofdoubleM> out;
        for (int i = 0; i < 3; ++i) out.push_back(lineStation(i).params[0]);
        return out;
    };

    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    ASSERT_EQ(models(), loaded);
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(models(), before) << "one UnDo gives every station its model back";
    UndoRedo(project.undoRecord, +1);
    EXPECT_EQ(models(), loaded) << "ReDo loads them again";

    // From another station (its arrival recorded), undo steps still reach the whole line.
    project.currentStation = 2;
    PushUndo(project.undoRecord);
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(models(), loaded);
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(models(), before);

    // A load that changes no model records no step.
    UndoRedo(project.undoRecord, +1);
    UndoRedo(project.undoRecord, +1);
    const int32_t cursor = project.undoRecord.cursor;
    ASSERT_TRUE(LoadMod1d(dir.file("m.mod1d")));
    EXPECT_EQ(models(), loaded);
    EXPECT_EQ(project.undoRecord.cursor, cursor);
}

TEST(ResampleLayerValues, Cases) {
    struct Case {
        arofdoubleM values, tops, bounds, want, boundsAfter;
    };
    const double M = NoValueMarker;
    const Case cases[] = {
        {{100, 10}, {0, 20}, {0, 10, 30, 45}, {100, 55, 10}, {0, 10, 30, 45}},
        {{100, 10}, {0, 20}, {0, 20, 40}, {100, 10}, {0, 20, 40}},
        {{100, 10}, {0, 20}, {0, 19.999995, 40}, {100, 10}, {0, 20, 40}},   // a bound snaps to the source top
        {{5, 7, 9}, {0, 1, 2}, {0, 3}, {7}, {0, 3}},                        // one target layer: (5 + 7 + 9) / 3
        {{5}, {0}, {0, 0}, {M}, {0, 0}},                                     // zero-thickness target layer
        {{5, 7}, {2, 4}, {0, 1, 3, 6}, {M, 5, 19.0 / 3.0}, {0, 1, 3, 6}},   // the source starts below the first bound
    };
    for (const Case& c : cases) {
        arofdoubleM bounds = c.bounds;
        arofdoubleM got = ResampleLayerValues(c.values, c.tops, bounds);
        const size_t m = c.bounds.size() - 1;
        arofdoubleM want(c.want.begin(), c.want.begin() + static_cast<std::ptrdiff_t>(m));
        expectNear(got, want, "resample");
        EXPECT_EQ(bounds, c.boundsAfter);
    }
    EXPECT_EQ(FindBoundaryIndex({1, 2, 2.000001}, 2.000001), 1);
    EXPECT_EQ(FindBoundaryIndex({}, 2), -1);
    EXPECT_EQ(FindBoundaryIndex({NoValueMarker}, NoValueMarker), -1);
}

// ---------------------------------------------------------------- 2D grid models and smoothing

TEST(GridModel, ParsesEveryItem) {
    GridModel g;
    ASSERT_TRUE(ParseGridModelFile(dataPath("modelfiles/grid_km.mod2d"), g));
    EXPECT_EQ(g.unit, "km");
    EXPECT_EQ(g.paramCount, 2);
    EXPECT_EQ(g.isLog, (arofboolM{true, false}));
    EXPECT_EQ(g.names, (arofstrM{"rho", "eta"}));
    EXPECT_EQ(g.colorRanges[0], (complex{1, 1000}));
    EXPECT_EQ(g.endPoints, (arofcomplexM{{0, 0}, {20, 0}}));
    EXPECT_EQ(g.topoConstant, 5);
    EXPECT_EQ(g.topoShift, 1.5);
    EXPECT_EQ(g.xGrid, (arofdoubleM{0, 0.01, 0.02}));
    EXPECT_EQ(g.zGrid, (arofdoubleM{0, 0.01, 0.03}));
    EXPECT_EQ(g.topoGrid, (arofdoubleM{0, 0, 0}));
    EXPECT_EQ(g.values[0], (ararofdoubleM{{100, 10}, {1000, 1}}));
    EXPECT_EQ(g.values[1], (ararofdoubleM{{1, 2}, {3, 4}}));
    EXPECT_FALSE(ParseGridModelFile(dataPath("modelfiles/grid_bad_index.mod2d"), g));
    EXPECT_FALSE(ParseGridModelLines({"paramnumb 0"}, g));
    EXPECT_FALSE(ParseGridModelLines({"paramnumb 1e12"}, g));
}

class GridImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        installProject({placed({1, 1, 1}, {10, 20}, 3), placed({1, 1, 1}, {10, 20}, 10), placed({1, 1, 1}, {10, 20}, 20)}, 0);
    }
    void TearDown() override { project = po{}; }
    ScopedHeadlessHost h;
};

TEST_F(GridImportTest, ColumnsGiveTheStationsTheirResistivity) {
    // Column centres 5 and 15 m (the km grid multiplied by 1000).
    ASSERT_TRUE(LoadDe2rModel(dataPath("modelfiles/grid_km.mod2d"), "/opt/quor/quorip1d"));
    expectNear(lineStation(0).params[0], {100, 10, 10}, "left of every column");
    expectNear(lineStation(1).params[0], {std::sqrt(100000.0), std::sqrt(10.0), std::sqrt(10.0)}, "halfway");
    expectNear(lineStation(2).params[0], {1000, 1, 1}, "right of every column");
    EXPECT_EQ(h->count("update "), 3);
}

TEST_F(GridImportTest, UnitsAndMissingData) {
    // A program working in km reads the same grid unconverted: the centres 0.005 and 0.015 lie
    // left of every station, and the second column's top cell is only 0.01 thick.
    ASSERT_TRUE(LoadDe2rModel(dataPath("modelfiles/grid_km.mod2d"), "/opt/de2r/quorde2r"));
    expectNear(lineStation(0).params[0], {(0.01 * 1000 + 9.99 * 1) / 10, 1, 1}, "km program");
    SetUp();
    // Only one cell in the first column, none in the others; the station keeps what has no source.
    ASSERT_TRUE(LoadDe2rModel(dataPath("modelfiles/grid_short.mod2d"), "/opt/quor/quorip1d"));
    expectNear(lineStation(0).params[0], {100, 100, 100}, "short column");
    EXPECT_FALSE(LoadDe2rModel(dataPath("modelfiles/grid_bad_index.mod2d"), "/opt/quor/quorip1d"));
    EXPECT_FALSE(LoadDe2rModel(dataPath("modelfiles/absent.mod2d"), "/opt/quor/quorip1d"));
    // No parameter named like a resistivity: nothing changes.
    h->calls.clear();
    SetUp();
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.file("eta.mod2d"), "paramname 1 eta\nx_grid\n0 10\nz_grid\n0 5\nparamvalues 1\n3\n"));
    ASSERT_TRUE(LoadDe2rModel(dir.file("eta.mod2d"), "/opt/quor/quorip1d"));
    EXPECT_EQ(lineStation(1).params[0], (arofdoubleM{1, 1, 1}));
    EXPECT_TRUE(h->calls.empty());
}

TEST_F(GridImportTest, AColumnWithACellThatIsNoResistivityIsNotUsed) {
    // Column centres 5 .. 55 m; cells 0 .. 10, 10 .. 30, and 30 down. The good columns at 5 and
    // 55 hold the same model; between them lie columns with a zero, a negative, a missing ("*"),
    // a marker and a word cell.
    const std::string text =
        "paramname 1 rho\nx_grid\n0 10 20 30 40 50 60\nz_grid\n0 10 30 60\nparamvalues 1\n"
        "20 40 80\n100 -5 7\n0 50 9\n100 * 50\n100 123456789 50\n100 abc 50\n20 40 80\n";
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.file("bad.mod2d"), text));
    std::vector<StationData> st;
    for (int q = 0; q < 6; ++q) st.push_back(placed({1, 1, 1}, {10, 20}, 5 + 10.0 * q, "S" + std::to_string(q)));
    installProject(st, 0);
    ASSERT_TRUE(LoadDe2rModel(dir.file("bad.mod2d"), "/opt/quor/quorip1d"));
    for (int q = 0; q < 6; ++q) expectNear(lineStation(q).params[0], {20, 40, 80}, "station at " + std::to_string(5 + 10 * q));
    GridModel g;
    ASSERT_TRUE(ParseGridModelLines({"x_grid", "0 10", "paramvalues 1", "100 * 50"}, g));
    ASSERT_EQ(g.values[0].size(), 1u);
    ASSERT_EQ(g.values[0][0].size(), 3u);  // the cell keeps its place
    EXPECT_TRUE(std::isnan(g.values[0][0][1]));
}

TEST_F(GridImportTest, GridsWithoutAUsableColumnChangeNothing) {
    // Columns at 5 and 15 m over cells 0 .. 10, 10 .. 30 and 30 down: each damaged grid has no
    // column a station could take.
    struct Case {
        const char* what;
        const char* zGrid;
        const char* columns;
    };
    const Case cases[] = {
        {"a resistivity of 1e308 in every column", "0 10 30 60", "20 40 1e308\n1e308 40 80\n"},
        {"resistivities outside the allowed range", "0 10 30 60", "20 2e7 80\n0.0005 40 80\n"},
        {"a z grid with a zero step", "0 10 10 60", "20 40 80\n20 40 80\n"},
        {"a z grid that goes up", "0 30 10 60", "20 40 80\n20 40 80\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SetUp();
        h->calls.clear();
        const std::string text = std::string("paramname 1 rho\nx_grid\n0 10 20\nz_grid\n") + c.zGrid +
                                 "\nparamvalues 1\n" + c.columns;
        ASSERT_TRUE(WriteFileAtomic(dir.file("bad.mod2d"), text));
        ResetUndo(project.undoRecord);
        PushUndo(project.undoRecord);
        ASSERT_TRUE(LoadDe2rModel(dir.file("bad.mod2d"), "/opt/quor/quorip1d")) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lineStation(i).params[0], (arofdoubleM{1, 1, 1})) << c.what << ", station " << i;
        EXPECT_TRUE(h->calls.empty()) << c.what;
        EXPECT_EQ(project.undoRecord.cursor, 0) << c.what;
    }
}

class SmoothTest : public ::testing::Test {
protected:
    void TearDown() override { project = po{}; }
    ScopedHeadlessHost h;
    ModelGlobalsGuard guard;
};

TEST_F(SmoothTest, EqualModelsStay) {
    std::vector<StationData> st;
    for (int i = 0; i < 3; ++i) st.push_back(makeModelStation({30, 3, 300}, {1, 2, 3}, {10, 20}));
    installProject(st, 0);
    SmoothModel();
    for (int i = 0; i < 3; ++i) {
        expectNear(lineStation(i).params[0], {30, 3, 300}, "rho");
        expectNear(lineStation(i).params[1], {1, 2, 3}, "eta");
    }
    EXPECT_EQ(h->calls, (std::vector<std::string>{"update 0 1111", "update 1 1111", "update 2 1111"}));
}

TEST_F(SmoothTest, TwoStationsMeetInTheMiddle) {
    installProject({makeModelStation({10, 1000}, {2, 6}, {10}), makeModelStation({1000, 10}, {6, 2}, {10})}, 0);
    SmoothModel();
    for (int i = 0; i < 2; ++i) {
        expectNear(lineStation(i).params[0], {100, 100}, "geometric mean");
        expectNear(lineStation(i).params[1], {4, 4}, "arithmetic mean");
        EXPECT_EQ(lineStation(i).thickness, (arofdoubleM{10}));
    }
}

TEST_F(SmoothTest, NeighboursAreAveragedOntoTheStationsLayers) {
    // Middle station: one boundary at 10; neighbours with one boundary at 20 (values 8 above, 2 below).
    installProject({makeModelStation({8, 2}, {}, {20}), makeModelStation({4, 4}, {}, {10}),
                    makeModelStation({8, 2}, {}, {20})},
                   0);
    paramScale = {1, 1};
    SmoothModel();
    // Pass 1, middle: layer 0: (4 + 8 + 8) / 3; layer 1 (10 .. 3000): own 4, neighbours
    // (10 * 8 + 2980 * 2) / 2990 each.
    const double below = (10 * 8 + 2980 * 2) / 2990.0;
    const double mid0 = 20.0 / 3.0, mid1 = (4 + 2 * below) / 3.0;
    // Outer stations, pass 1: layer 0 (0 .. 20): own 8, middle (10 * 4 + 10 * 4) / 20 = 4.
    const double out0 = (8 + 4) / 2.0, out1 = (2 + 4) / 2.0;
    // Pass 2, middle: its neighbours now hold (6, 3) with the boundary at 20.
    const double below2 = (10 * out0 + 2980 * out1) / 2990.0;
    expectNear(lineStation(1).params[0], {(mid0 + 2 * out0) / 3, (mid1 + 2 * below2) / 3}, "middle");
    // Pass 2, outer: middle resampled on 0..20 and 20..6000.
    const double m0 = (10 * mid0 + 10 * mid1) / 20;
    expectNear(lineStation(0).params[0], {(out0 + m0) / 2, (out1 + mid1) / 2}, "outer");
}

// ---------------------------------------------------------------- section exports

ProfileData sectionProfile() {
    StationData a = makeModelStation({100, 20, 500}, {1.5, 3, 0.25}, {10, 20}, 3.0);
    a.x = 1000, a.y = 2000, a.z = 100, a.linePos = 0, a.misfit = 2.5;
    StationData b = makeModelStation({50, 0}, {}, {12}, 13.0);
    b.x = 1025.4, b.y = 2010, b.z = 90, b.linePos = 25.5, b.misfit = 0;
    ProfileData p;
    p.stations = StationArray({a, b});
    p.lineStations.shareWith(p.stations);
    return p;
}

TEST(SectionExport, PointTableAndBlankingFile) {
    TempDir dir;
    ASSERT_TRUE(ExportSectionBln(dir.file("sec.dat"), sectionProfile()));
    EXPECT_EQ(fileText(dir.file("sec.dat")), fileText(dataPath("modelfiles/section_two.dat")));
    EXPECT_EQ(fileText(dir.file("sec.bln")), fileText(dataPath("modelfiles/section_two.bln")));
    EXPECT_FALSE(ExportSectionBln(dir.file("none.dat"), ProfileData{}));
    EXPECT_FALSE(fs::exists(dir.file("none.dat")));
}

TEST(SectionExport, ABlankingFileThatCannotBeWrittenLeavesTheTableAsItWas) {
    // The table of an earlier export stays with its own blanking outline: a blanking file that
    // cannot be written (its name taken by a folder) leaves the table unreplaced.
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.file("sec.dat"), "earlier table"));
    fs::create_directory(dir.file("sec.bln"));
    EXPECT_FALSE(ExportSectionBln(dir.file("sec.dat"), sectionProfile()));
    EXPECT_EQ(fileText(dir.file("sec.dat")), "earlier table");
    EXPECT_TRUE(fs::is_directory(dir.file("sec.bln")));
    EXPECT_EQ(dir.count(), 2u);
}

TEST(SectionExport, FiveStationsGiveNineVertices) {
    ProfileData p;
    std::vector<StationData> st;
    for (int i = 0; i < 5; ++i) {
        StationData s = makeModelStation({10, 20}, {1, 2}, {5});
        s.linePos = 10.0 * i;
        s.z = 50 + i;
        st.push_back(s);
    }
    p.stations = StationArray(st);
    p.lineStations.shareWith(p.stations);
    double minZ = 0;
    SectionPointTable(p, minZ);
    EXPECT_EQ(minZ, 45);
    const std::vector<std::string> lines = SplitTextLines(SectionBlankingText(p, minZ));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "9,1");
    EXPECT_EQ(lines[6], " 4.00000000000000E+0001   4.50000000000000E+0001");  // last station, deepest point
    EXPECT_EQ(lines[7], " 4.00000000000000E+0001   5.40000000000000E+0001");  // last station, highest station
    EXPECT_EQ(lines[9], " 0.00000000000000E+0000   5.00000000000000E+0001");  // back to the first station
}

TEST(SectionExport, LinearScalesHaveNoLogPrefix) {
    ModelGlobalsGuard guard;
    paramScale = {1, 0};
    double minZ = 0;
    const std::string t = SectionPointTable(sectionProfile(), minZ);
    EXPECT_EQ(SplitTextLines(t)[0], "Xpr Z  X  Y  Resistivity log_Polarizability");
    EXPECT_EQ(SplitTextLines(t)[1], "0 100 1000 2000 100 0.176");
}

// A parameter kind a station's model does not use has no values: the text exports write "*"
// for it, whatever the station's list of that kind holds.
TEST(SectionExport, AKindTheStationDoesNotUseIsWrittenAsAStar) {
    ModelGlobalsGuard guard;
    paramScale = {1, 1};  // linear: a 0 would be written as it is
    StationData charge = makeModelStation({0, 0}, {0.25, 0.5}, {10}, 0.0, "C");
    charge.hasParamKind = {false, true};
    charge.z = 100;
    StationData rho = makeModelStation({50, 80}, {0, 0}, {10}, 0.0, "R");
    rho.hasParamKind = {true, false};
    rho.z = 100;
    rho.linePos = 25;
    ProfileData p;
    p.stations = StationArray({charge, rho});
    p.lineStations.shareWith(p.stations);
    double minZ = 0;
    const std::vector<std::string> table = SplitTextLines(SectionPointTable(p, minZ));
    ASSERT_EQ(table.size(), 7u);
    for (size_t row = 1; row <= 3; ++row) {
        const arofstrM w = ParseStringList(table[row]);
        ASSERT_EQ(w.size(), 6u) << table[row];
        EXPECT_EQ(w[4], "*") << table[row];
        EXPECT_NE(w[5], "*") << table[row];
    }
    for (size_t row = 4; row <= 6; ++row) {
        const arofstrM w = ParseStringList(table[row]);
        ASSERT_EQ(w.size(), 6u) << table[row];
        EXPECT_NE(w[4], "*") << table[row];
        EXPECT_EQ(w[5], "*") << table[row];
    }
    const std::vector<std::string> columns = SplitTextLines(ModelColumnsText(p));
    ASSERT_EQ(columns.size(), 3u);
    const arofstrM c = ParseStringList(columns[1]), r = ParseStringList(columns[2]);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[3], "*");
    EXPECT_EQ(c[4], "*");
    double v = 0;
    ASSERT_TRUE(TryParseNumber(r[3], v)) << r[3];
    EXPECT_EQ(v, 50);
}

TEST(ModelColumns, GoldenAndShapes) {
    TempDir dir;
    ASSERT_TRUE(SaveModelText(dir.file("cols.dat"), sectionProfile()));
    EXPECT_EQ(fileText(dir.file("cols.dat")), fileText(dataPath("modelfiles/columns_two.txt")));
    EXPECT_EQ(ModelColumnsText(ProfileData{}), "x  z  eps rho1 \r\n");

    ProfileData p;
    p.stations = StationArray({makeModelStation({1, 2, 3}, {}, {1, 2}), makeModelStation({1, 2, 3, 4, 5}, {}, {1, 2, 3, 4})});
    p.lineStations.shareWith(p.stations);
    const std::vector<std::string> lines = SplitTextLines(ModelColumnsText(p));
    EXPECT_EQ(lines[0], "x  z  eps rho1 rho2 rho3 rho4 rho5 H1 H2 H3 H4 ");
    const std::string& row = lines[1];
    const std::string tail = " 3.00000000000000E+0000 * *  1.00000000000000E+0000  2.00000000000000E+0000 * * ";
    ASSERT_GT(row.size(), tail.size());
    EXPECT_EQ(row.substr(row.size() - tail.size()), tail);
}

// ---------------------------------------------------------------- boundaries

class BoundariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForwardModelDefaultDivideType = 1;  // incremental layering: exactly one layer per horizon
        std::vector<StationData> st;
        for (int i = 0; i < 3; ++i) {
            StationData s = makeModelStation({5, 5}, {1, 1}, {2}, 4.0, "S" + std::to_string(i));
            setCurves(s, {1, 2, 3}, {50, 60, 70}, {});
            s.hasParamKind = {true, true};
            s.x = 100.0 * i, s.y = 200;
            st.push_back(s);
        }
        installProject(st, 0);
    }
    void TearDown() override { project = po{}; }
    bool load(const std::string& text) {
        const std::string f = dir.file("b.txt");
        EXPECT_TRUE(WriteFileAtomic(f, text));
        return LoadBoundaries(f);
    }
    ModelGlobalsGuard guard;
    ScopedHeadlessHost h;
    TempDir dir;
};

TEST_F(BoundariesTest, HorizonsBecomeLayerTops) {
    struct Case {
        const char* row;
        arofdoubleM thick;
    };
    const Case cases[] = {
        {"0 200 5 0 12.5 40", {12.5, 27.5}},
        {"0 200 5 40 0 12.5", {12.5, 27.5}},    // any order
        {"0 200 5 0 -12.5 -40", {12.5, 27.5}},  // negative depths
        {"0 200 5 3 * 40", {37}},               // a word that is no number adds no horizon
        {"0 200 5 12 * *", {}},                 // one horizon: one layer
    };
    for (const Case& c : cases) {
        SetUp();
        h->calls.clear();
        ASSERT_TRUE(load(std::string("X Y Z HOR1 hor2 hor3\r\n") + c.row + "\r\n"));
        EXPECT_EQ(lineStation(0).thickness, c.thick) << c.row;
        arofdoubleM depth{4};
        for (double t : c.thick) depth.push_back(depth.back() + t);
        EXPECT_EQ(lineStation(0).depth, depth) << c.row;
        EXPECT_EQ(lineStation(0).params[0], arofdoubleM(c.thick.size() + 1, 1.0)) << c.row;
        EXPECT_EQ(CheckStationInvariants(lineStation(0), 3), "") << c.row;
        EXPECT_EQ(h->calls, (std::vector<std::string>{"update 0 1110", "update 1 1110", "update 2 1110", "sections"}));
    }
}

TEST_F(BoundariesTest, NearestPointFirstOnTies) {
    // Station 1 (x 100) lies 50 from both points: the earlier one wins.
    ASSERT_TRUE(load("x y hor1 hor2 w\n50 200 0 10 -\n150 200 0 30 -\n500 200 0 70 -\n"));
    EXPECT_EQ(lineStation(0).thickness, (arofdoubleM{10}));
    EXPECT_EQ(lineStation(1).thickness, (arofdoubleM{10}));
    EXPECT_EQ(lineStation(2).thickness, (arofdoubleM{30}));
}

TEST_F(BoundariesTest, AStationWithoutALocationKeepsItsModel) {
    for (const double missing : {NoValueMarker, std::nan("")}) {
        SetUp();
        project.profile.lineStations[1].y = missing;
        project.profile.lineStations[2].x = missing;
        // The last point is nearest to the marker: it reaches no station.
        ASSERT_TRUE(load("x y hor1 hor2 w\n0 200 0 10 -\n1e9 1e9 0 70 -\n"));
        EXPECT_EQ(lineStation(0).thickness, (arofdoubleM{10}));
        EXPECT_EQ(lineStation(1).thickness, (arofdoubleM{2}));
        EXPECT_EQ(lineStation(2).thickness, (arofdoubleM{2}));
    }
}

TEST_F(BoundariesTest, FilesThatChangeNoStation) {
    struct Case {
        const char* text;
        bool sectionsRebuilt;
    };
    const Case cases[] = {
        {"x y z depth1 depth2\n0 200 5 0 12\n", false},  // no "hor" in the header
        {"a b z hor1 hor2\n0 200 5 0 12\n", false},      // no x and y columns
        {"x y z hor1 hor2\n0 200 5 0\n", true},          // fewer than five words
        {"", false},
    };
    for (const Case& c : cases) {
        SetUp();
        h->calls.clear();
        ASSERT_TRUE(load(c.text));
        EXPECT_EQ(lineStation(0).thickness, (arofdoubleM{2})) << c.text;
        EXPECT_EQ(h->count("sections"), c.sectionsRebuilt ? 1 : 0) << c.text;
        EXPECT_EQ(h->count("update"), 0) << c.text;
    }
    EXPECT_FALSE(LoadBoundaries(dir.file("absent.txt")));
}

TEST_F(BoundariesTest, FixedThicknessesFollowTheHorizons) {
    defaultFixed = {false, false, true};
    ASSERT_TRUE(load("x y z hor1 hor2\n0 200 5 0 12\n"));
    EXPECT_TRUE(lineStation(0).thicknessFixed[0]);
    EXPECT_EQ(lineStation(0).thicknessLimits[0], (complex{12, 12}));
}

TEST(SortDoublesAscending, KeepsEqualValuesInOrder) {
    arofdoubleM v{40, 0, 12.5, 0, -3};
    SortDoublesAscending(v);
    EXPECT_EQ(v, (arofdoubleM{-3, 0, 0, 12.5, 40}));
}

}  // namespace
}  // namespace quor
