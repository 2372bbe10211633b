// The readers of the foreign formats end to end: file, companions, native read, models.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "core/files/dataexport.h"
#include "core/numerics/emratio.h"
#include "core/files/foreign_readers.h"
#include "core/settings/headless_host.h"
#include "core/files/nativefile.h"
#include "core/numerics/numtext.h"
#include "test_support.h"

namespace quor {
namespace {

using test::dataPath;

std::string reader(const std::string& name) { return dataPath("readers/" + name); }

arofdoubleM firstCurve(const StationData& s, int kind) { return s.observed[kind].at(0); }

// Reads a file and, as the preparation after loading does for a project without lines, makes
// the working copy the array of all stations.
bool readAndShare(bool (*read)(const std::string&, ProfileData&), const std::string& path, ProfileData& p) {
    if (!read(path, p)) return false;
    p.stations.shareWith(p.lineStations);
    return true;
}

TEST(ForeignReaders, DatWithCompanionsFoundWithoutRegardToCase) {
    ScopedHeadlessHost host;
    ProfileData p;
    ASSERT_TRUE(ReadDatFile(reader("SURVEY.DAT"), p));
    ASSERT_EQ(p.lineStations.size(), 3u);
    EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 4, 8}));
    EXPECT_EQ(p.frequencies.at(1), 5);
    const StationData& p1 = p.lineStations[0];
    const StationData& p2 = p.lineStations[1];
    EXPECT_EQ(p1.name, "P1");
    EXPECT_EQ(p1.linePos, 10);  // survey.dpr: step 10
    EXPECT_EQ(p2.linePos, 20);
    EXPECT_EQ(p2.elevation, 51);
    EXPECT_EQ(firstCurve(p.lineStations[2], 0), (arofdoubleM{300, 310, 320, NoValueMarker}));
    // Survey.RES: the model of position 20 goes to P2, the one of position 10 to P1.
    EXPECT_EQ(p2.params[0], (arofdoubleM{100, 10, 1000}));
    EXPECT_EQ(p2.thickness, (arofdoubleM{5, 10}));
    EXPECT_EQ(p2.depth, (arofdoubleM{51, 56, 66}));
    EXPECT_EQ(p1.params[0], (arofdoubleM{50, 500}));
    EXPECT_TRUE(p.lineStations[2].params[0].empty());
    EXPECT_EQ(host->count("input:"), 0);
}

TEST(ForeignReaders, AddedDataTakeModelsOnlyForTheAppendedStations) {
    ScopedHeadlessHost host;
    ProfileData p;
    ASSERT_TRUE(readAndShare(ReadDatFile, reader("SURVEY.DAT"), p));
    host->yesNoAnswers = {true};  // add to the open project
    ASSERT_TRUE(ReadDatFile(reader("extra.dat"), p));
    EXPECT_FALSE(newProjectFlag);
    newProjectFlag = true;
    ASSERT_EQ(p.lineStations.size(), 5u);
    // extra.res names position 20, which only the old station P2 has: the model goes to the
    // first appended station instead, and P2 keeps its own.
    EXPECT_EQ(p.lineStations[1].params[0], (arofdoubleM{100, 10, 1000}));
    EXPECT_EQ(p.lineStations[3].name, "Q1");
    EXPECT_EQ(p.lineStations[3].params[0], (arofdoubleM{7, 70}));
    EXPECT_TRUE(p.lineStations[4].params[0].empty());
}

TEST(ForeignReaders, FailedReadsLeaveTheProjectUnchanged) {
    ScopedHeadlessHost host;
    ProfileData p;
    ASSERT_TRUE(readAndShare(ReadDatFile, reader("SURVEY.DAT"), p));
    const std::string before = DataTextExport(p, true);
    host->defaultYesNo = true;
    EXPECT_FALSE(ReadDatFile(reader("broken.dat"), p));
    EXPECT_FALSE(ReadDtgFile(reader("badcount.dtg"), p));
    EXPECT_FALSE(ReadDatFile(reader("missing.dat"), p));
    EXPECT_FALSE(ReadVesFile(reader("pickets.xml"), p));
    EXPECT_FALSE(ReadXmlFile(reader("profile.ves"), p));
    EXPECT_FALSE(ReadAmpFile(reader("profile.ves"), p));
    EXPECT_FALSE(ReadEsFile(reader("profile.ves"), p));
    EXPECT_FALSE(ReadUsfFile(reader("profile.ves"), p));
    EXPECT_FALSE(ReadVmdFile(reader("profile.ves"), p));
    EXPECT_EQ(p.lineStations.size(), 3u);
    EXPECT_EQ(DataTextExport(p, true), before);
    EXPECT_NE(before.find("P3"), std::string::npos);
    EXPECT_EQ(p.lineStations[1].params[0], (arofdoubleM{100, 10, 1000}));
}

// A spacing list with an item that is not a number fails the read in every format: the values
// of the spacings after it would otherwise move to the spacing before their own, and the value
// of the last spacing would be lost. The loaded project stays, and nothing is added to it.
TEST(ForeignReaders, SpacingThatIsNotANumberNeverMovesAValue) {
    struct Case {
        const char* file;
        bool (*read)(const std::string&, ProfileData&);
        const char* text;
    };
    const Case cases[] = {
        {"star.dat", ReadDatFile,
         "title\ncomment\n3 0 4 s\n1 2 * 8\nA\n4\n100 110 120 130\nB\n4\n100 110 120 130\n"
         "C\n4\n100 110 120 130\n"},
        {"star.qlf", ReadNativeDataFile, "0 0\n1 2 * 8\n{\nA\n10\nro_a 100 110 120 130\n}\n"},
        {"word.qlf", ReadNativeDataFile, "0 5\n1 2 x 8\nax 0 0 0 0\nmx 1 2 3 8\n{\nA\n10\nro_a 100 110 120 130\n}\n"},
        {"star.dtg", ReadDtgFile, "IPI2WIN data\ncomment\n1 0 4 0 0 s\n\n1\n1 2 * 8\nA\n0 4\n100 110 120 130\n"},
        {"star.vmd", ReadVmdFile, "0\n50 * 150\n1000\n{\nE1\n0\nhz/hr 1 1 1\n}\n"},
    };
    const std::filesystem::path dir = test::scratchDir("quor_spacing_star");
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = (dir / c.file).string();
        std::ofstream(file, std::ios::binary) << c.text;
        for (bool adding : {false, true}) {
            ScopedHeadlessHost host;
            ProfileData p;
            ASSERT_TRUE(readAndShare(ReadDatFile, reader("SURVEY.DAT"), p));
            const std::string before = DataTextExport(p, true);
            host->defaultYesNo = adding;
            EXPECT_FALSE(c.read(file, p));
            EXPECT_EQ(DataTextExport(p, true), before);
            newProjectFlag = true;
        }
        // Read on its own, too.
        ScopedHeadlessHost host;
        ProfileData fresh;
        EXPECT_FALSE(c.read(file, fresh));
        EXPECT_TRUE(fresh.lineStations.empty());
    }
    std::filesystem::remove_all(dir);
}

// Lists whose item place means something keep every item in its place: an item that is not a
// number is no value in its own place (or, in a list that places the layouts, refuses the file),
// never a value in the place of another.
TEST(ForeignReaders, ListItemThatIsNotANumberNeverMovesAValue) {
    struct Case {
        const char* file;
        bool (*read)(const std::string&, ProfileData&);
        const char* text;
        std::function<void(const ProfileData&)> check;  // empty: the file is refused
    };
    auto station = [](const ProfileData& p) -> const StationData& { return p.lineStations.at(0); };
    constexpr double X = NoValueMarker;
    const Case cases[] = {
        // ".usf": the table's columns and the location's x and y.
        {"columns.usf", ReadUsfFile,
         "Sounding file\nArray: Schlumberger\n/ Location: *, 9\n/ Points: 4\n"
         "Index Mask Spacing Resistivity Chargeability\n"
         "1, 1, 1, 100, 10\n2, 1, 2, *, 25\n3, 1, 4, 120, 30\n4, 1, 8, 130, 40\n",
         [&](const ProfileData& p) {
             // The row without a resistivity keeps its chargeability at its spacing.
             EXPECT_EQ(p.sp, (arofdoubleM{1, 2, 4, 8}));
             EXPECT_EQ(firstCurve(station(p), 0), (arofdoubleM{100, X, 120, 130}));
             EXPECT_EQ(firstCurve(station(p), 1), (arofdoubleM{1, 2.5, 3, 4}));
             EXPECT_EQ(station(p).x, X);
             EXPECT_EQ(station(p).y, 9);
         }},
        // ".xml": the measurements go to the spacings by their order.
        {"spacings.xml", ReadXmlFile,
         "<Spacings>\n<Spacing Value=\"2\"/>\n<Spacing Value=\"x\"/>\n<Spacing Value=\"6\"/>\n"
         "<Spacing Value=\"8\"/>\n</Spacings>\n<Pickets>\n<Picket Id=\"P1\">\n"
         "<Resistance Voltage=\"1\" Current=\"2\"/>\n<Resistance Voltage=\"1\" Current=\"4\"/>\n"
         "<Resistance Voltage=\"1\" Current=\"8\"/>\n<Resistance Voltage=\"1\" Current=\"16\"/>\n"
         "</Picket>\n</Pickets>\n",
         {}},
        // ".amp": x, y and z of line 4 are its first three numbers; a line of fewer gives none.
        {"coordinates.amp", ReadAmpFile,
         "maker\nmodel\ndate\n10 * 30 40\nx\ny\nSounding\n7 10 0 0\nindex\n1\nheader\n"
         "Time No Tx Rx Dx App.R\n1 1 0 1 1 50\n2 2 0 2 1 60\n3 3 0 4 1 70\n",
         [&](const ProfileData& p) {
             EXPECT_EQ(station(p).x, 10);
             EXPECT_EQ(station(p).y, 30);
             EXPECT_EQ(station(p).z, 40);
         }},
        {"two_coordinates.amp", ReadAmpFile,
         "maker\nmodel\ndate\n10 * 30\nx\ny\nSounding\n7 10 0 0\nindex\n1\nheader\n"
         "Time No Tx Rx Dx App.R\n1 1 0 1 1 50\n2 2 0 2 1 60\n3 3 0 4 1 70\n",
         [&](const ProfileData& p) {
             EXPECT_EQ(station(p).x, 0);
             EXPECT_EQ(station(p).y, 0);
             EXPECT_EQ(station(p).z, 0);
         }},
        // ".vmd": the ratios go to the distances by their order.
        {"distances.vmd", ReadVmdFile, "0\n50 * 150 200\n1000\n{\nE1\n0\nhz/hr 1 1 1\n}\n", {}},
        // ".dtg": the j-th MN change goes with the j-th MN length.
        {"changes.dtg", ReadDtgFile,
         "IPI2WIN data\ncomment\n1 0 4 1 0 s\n* 2\n1 2\n1 2 4 8\nA\n0 4\n100 110 120 130 140 150\n", {}},
    };
    const std::filesystem::path dir = test::scratchDir("quor_list_items");
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = (dir / c.file).string();
        std::ofstream(file, std::ios::binary) << c.text;
        ScopedHeadlessHost host;
        ProfileData p;
        TakeDataAddRefusal();
        const bool read = c.read(file, p);
        EXPECT_EQ(read, static_cast<bool>(c.check));
        if (read && c.check) c.check(p);
    }
    {
        // The refused ".xml" file says which spacing value does not read.
        ScopedHeadlessHost host;
        ProfileData p;
        EXPECT_FALSE(ReadXmlFile((dir / "spacings.xml").string(), p));
        EXPECT_EQ(TakeDataAddRefusal(), "Error in data file: spacing value 2 is not a number.");
    }

    // The position file of a ".dat" file: station k takes item k of the row. A model file whose
    // layer list has an item that is not a number is ignored.
    std::filesystem::copy_file(reader("SURVEY.DAT"), dir / "SURVEY.DAT");
    std::ofstream(dir / "SURVEY.DPR", std::ios::binary) << "-1\n10 * 30\nignored\n1\n50 * 52\n";
    std::ofstream(dir / "SURVEY.RES", std::ios::binary) << "models\n\n1\n10\n2\n50 *\n5\n";
    ScopedHeadlessHost host;
    ProfileData p;
    ASSERT_TRUE(ReadDatFile((dir / "SURVEY.DAT").string(), p));
    ASSERT_EQ(p.lineStations.size(), 3u);
    EXPECT_EQ(p.lineStations[0].linePos, 10);
    EXPECT_EQ(p.lineStations[1].linePos, X);
    EXPECT_EQ(p.lineStations[2].linePos, 30);
    EXPECT_EQ(p.lineStations[0].elevation, 50);
    EXPECT_EQ(p.lineStations[1].elevation, 0);
    EXPECT_EQ(p.lineStations[2].elevation, 52);
    EXPECT_TRUE(p.lineStations[0].params[0].empty());
    std::filesystem::remove_all(dir);
}

TEST(ForeignReaders, DtgWithModelsAndChargeability) {
    ScopedHeadlessHost host;
    ProfileData p;
    p.lines.resize(1);  // lines of no loaded station: a new project starts without lines
    ASSERT_TRUE(ReadDtgFile(reader("line.dtg"), p));
    EXPECT_TRUE(p.lines.empty());
    ASSERT_EQ(p.lineStations.size(), 2u);
    EXPECT_EQ(p.mn, (arofdoubleM{1, 1, 1, 1}));
    EXPECT_EQ(p.ax, (arofdoubleM{-1, -2, -4, -8}));
    EXPECT_EQ(firstCurve(p.lineStations[1], 1), (arofdoubleM{1.1, 2.1, 3.1, NoValueMarker}));
    EXPECT_EQ(p.lineStations[0].params[0], (arofdoubleM{30, 300}));
    EXPECT_EQ(p.lineStations[0].params[1], (arofdoubleM{0.5, 1.5}));
    EXPECT_EQ(p.lineStations[1].params[0], (arofdoubleM{99}));
    EXPECT_EQ(p.lineStations[1].params[1], (arofdoubleM{0.7}));
    EXPECT_TRUE(p.lineStations[1].thickness.empty());
}

TEST(ForeignReaders, VmdKeepsTheEmCodeAndRequestsNewFilters) {
    ScopedHeadlessHost host;
    ProfileData p;
    emFiltersPending = false;
    ASSERT_TRUE(ReadVmdFile(reader("em.vmd"), p));
    EXPECT_TRUE(emFiltersPending);
    EXPECT_EQ(p.frequencies.at(0), 1000);
    EXPECT_EQ(p.frequencies.at(1), 100);
    ASSERT_EQ(p.lineStations.size(), 1u);
    const arofdoubleM v = firstCurve(p.lineStations[0], 0);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[2], HzHrRatioToResistivity(1, 150, 1000), 1e-3);
}

TEST(ForeignReaders, EsModelsFollowTheirPointsPastDroppedOnes) {
    ScopedHeadlessHost host;
    ProfileData p;
    ASSERT_TRUE(readAndShare(ReadDatFile, reader("SURVEY.DAT"), p));
    host->yesNoAnswers = {true};
    ASSERT_TRUE(ReadEsFile(reader("points.es"), p));
    newProjectFlag = true;
    // E2 holds one value and is dropped; E1 and E3 are appended after the three old stations.
    ASSERT_EQ(p.lineStations.size(), 5u);
    EXPECT_EQ(p.lineStations[3].name, "E1");
    EXPECT_EQ(p.lineStations[3].params[0], (arofdoubleM{10, 100}));
    EXPECT_EQ(p.lineStations[4].name, "E3");
    EXPECT_EQ(p.lineStations[4].linePos, 50);
    EXPECT_EQ(p.lineStations[4].params[0], (arofdoubleM{20, 200, 2000}));
    EXPECT_EQ(p.lineStations[4].thickness, (arofdoubleM{4, 8}));
    EXPECT_EQ(p.lineStations[0].params[0], (arofdoubleM{50, 500}));  // old models untouched
    EXPECT_TRUE(p.hasDataKind[1] || p.lineStations[3].hasDataKind[1]);
}

// The measured values of an ".es" point reach the stations with the precision of the ".ves"
// step that every table reader ends in (one digit in significant mode: two decimals from 1 on,
// one more than the first significant digit below), not rounded to fewer digits on the way.
TEST(ForeignReaders, EsValuesKeepTheDigitsOfTheVesStep) {
    struct Case {
        double rho, eta;  // as the file gives them
        double rhoRead, etaRead;
    };
    const Case cases[] = {
        {154.6351, 1.44660, 154.64, 1.45},
        {98.76543, 8.23200, 98.77, 8.23},
        {45.6789, 0.012345, 45.68, 0.012},
        {0.8765, 0.5, 0.88, 0.5},
        {2000, 12.5, 2000, 12.5},
    };
    std::string data = "data =", ip = "ip =";
    for (const Case& c : cases) data += " " + FloatToShortText(c.rho) + ";", ip += " " + FloatToShortText(c.eta) + ";";
    std::string file = "[Array 1]\na1m = 9; 19; 39; 79; 159\na1n = 11; 21; 41; 81; 161\n"
                       "b1m = 11; 21; 41; 81; 161\nb1n = 9; 19; 39; 79; 159\nabscissa = 10; 20; 40; 80; 160\n"
                       "symmetric = yes\n[Point]\nname = E1\narray = 1\n" +
                       data + "\n" + ip + "\n";
    const std::filesystem::path dir = test::scratchDir("quor_es_digits");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "digits.es").string();
    std::ofstream(path, std::ios::binary) << file;
    ScopedHeadlessHost host;
    ProfileData p;
    ASSERT_TRUE(ReadEsFile(path, p));
    std::filesystem::remove_all(dir);
    ASSERT_EQ(p.lineStations.size(), 1u);
    const arofdoubleM rho = firstCurve(p.lineStations[0], 0), eta = firstCurve(p.lineStations[0], 1);
    ASSERT_EQ(rho.size(), std::size(cases));
    ASSERT_EQ(eta.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rho[i], cases[i].rhoRead);
        EXPECT_EQ(eta[i], cases[i].etaRead);
    }
}

TEST(ForeignReaders, XmlFromUtf16GivesTheSameStations) {
    ScopedHeadlessHost host;
    std::ifstream in(reader("pickets.xml"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string utf16 = "\xFF\xFE";
    for (char ch : bytes) utf16 += ch, utf16 += '\0';
    const auto dir = test::scratchDir("quor_xml_read");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Pickets.XML").string();
    std::ofstream(path, std::ios::binary) << utf16;

    ProfileData narrow, wide;
    ASSERT_TRUE(readAndShare(ReadXmlFile, reader("pickets.xml"), narrow));
    ASSERT_TRUE(readAndShare(ReadXmlFile, path, wide));
    EXPECT_EQ(DataTextExport(wide, true), DataTextExport(narrow, true));
    ASSERT_EQ(narrow.lineStations.size(), 2u);
    EXPECT_EQ(narrow.lineStations[0].name, "P1");
    EXPECT_EQ(narrow.lineStations[0].x, 100);
    EXPECT_EQ(narrow.lineStations[0].z, 12);
    std::filesystem::remove_all(dir);
}

TEST(ForeignReaders, VesExportReadsBackToTheSameValues) {
    ScopedHeadlessHost host;
    ProfileData p;
    ASSERT_TRUE(readAndShare(ReadVesFile, reader("profile.ves"), p));
    ASSERT_EQ(p.lineStations.size(), 2u);
    const std::string exported = DataTextExport(p, true);
    const auto dir = test::scratchDir("quor_ves_back");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "back.ves").string();
    std::ofstream(path, std::ios::binary) << exported;
    ProfileData q;
    ASSERT_TRUE(ReadVesFile(path, q));
    EXPECT_EQ(q.sp, p.sp);
    EXPECT_EQ(q.mn, p.mn);
    EXPECT_EQ(q.mx, p.mx);
    EXPECT_EQ(q.nx, p.nx);
    ASSERT_EQ(q.lineStations.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(firstCurve(q.lineStations[k], 0), firstCurve(p.lineStations[k], 0));
        EXPECT_EQ(q.lineStations[k].x, p.lineStations[k].x);
        EXPECT_EQ(q.lineStations[k].z, p.lineStations[k].z);
    }
    EXPECT_EQ(firstCurve(q.lineStations[0], 1), firstCurve(p.lineStations[0], 1));
    std::filesystem::remove_all(dir);
}

TEST(ForeignReaders, RussianKeywordsMatchInWindows1251Files) {
    ScopedHeadlessHost host;
    // "частота 2", "широта 55.75", "долгота 37.62" in Windows-1251, with CR LF line ends.
    const std::string bytes =
        "\xF7\xE0\xF1\xF2\xEE\xF2\xE0 2\r\n"
        "\xF8\xE8\xF0\xEE\xF2\xE0 55.75\r\n"
        "\xE4\xEE\xEB\xE3\xEE\xF2\xE0 37.62\r\n"
        "ab ro_a\r\n2 1\r\n4 2\r\n8 3\r\n";
    const auto dir = test::scratchDir("quor_ves_1251");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "geo.ves").string();
    std::ofstream(path, std::ios::binary) << bytes;
    ProfileData p;
    ASSERT_TRUE(ReadVesFile(path, p));
    ASSERT_EQ(p.lineStations.size(), 1u);
    EXPECT_NEAR(p.lineStations[0].x, 413380.720, 1.0);
    EXPECT_NEAR(p.lineStations[0].y, 6179118.147, 1.0);
    EXPECT_EQ(p.frequencies.at(0), 2);
    std::filesystem::remove_all(dir);
}

struct FormatCase {
    const char* file;
    bool (*read)(const std::string&, ProfileData&);
    size_t stations;
    double firstValue;
};

TEST(ForeignReaders, EveryFormatReadsItsFixture) {
    const FormatCase cases[] = {
        {"SURVEY.DAT", ReadDatFile, 3, 100}, {"line.dtg", ReadDtgFile, 2, 10},   {"profile.ves", ReadVesFile, 2, 50},
        {"soundings.usf", ReadUsfFile, 1, 100}, {"points.es", ReadEsFile, 2, 100}, {"pickets.xml", ReadXmlFile, 2, 0},
        {"sounding.amp", ReadAmpFile, 1, 50},
    };
    for (const FormatCase& c : cases) {
        ScopedHeadlessHost host;
        ProfileData p;
        ASSERT_TRUE(c.read(reader(c.file), p)) << c.file;
        EXPECT_EQ(p.lineStations.size(), c.stations) << c.file;
        EXPECT_EQ(p.frequencies.at(1), 5) << c.file;
        if (c.firstValue != 0) { EXPECT_EQ(firstCurve(p.lineStations[0], 0).at(0), c.firstValue) << c.file; }
    }
}

}  // namespace
}  // namespace quor
