/*
 * Tests loading and saving the settings globals through an INI file, the language setting, the map
 * service address, the monthly update check, the rule for the settings file's path, and default
 * values and snapshots. Each SettingsTest points the settings file at a new temporary folder and
 * starts from compiled defaults, English and a fixed day of the month. TearDown undoes all of this
 * so no global leaks into other tests. ScopedHeadlessHost records each host request, such as a
 * dialog folder or an update check, in host->calls for the tests to inspect. A load of a file that
 * lacks a coefficient leaves a .bak copy beside it, and a file the program wrote itself leaves
 * none.
 */
#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

#include "core/settings/headless_host.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/project/project.h"
#include "settings_fixture.h"
#include "test_support.h"

namespace quor {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Every test runs on compiled defaults, a private settings file, English, and a fixed day.
class SettingsTest : public ::testing::Test {
protected:
    // Defaults are restored before the path is set, so every load and save that follows uses this
    // test's file. The day source is fixed so the update check inside LoadProgramSettings does not
    // depend on the real date.
    void SetUp() override {
        RestoreDefaultSettings();
        language = 0;
        project.profile.fileName.clear();
        path = dir.file("QuorIP1D.in");
        SetSettingsFilePath(path);
        setDay(15);
    }
    // Clearing the path and the day source lets tests outside this fixture, such as SettingsPath,
    // see the real executable's file and the real date again.
    void TearDown() override {
        SetSettingsFilePath("");
        SetDayOfMonthSource(nullptr);
        RestoreDefaultSettings();
        language = 0;
        project.profile.fileName.clear();
    }
    void setDay(int d) {
        // The lambda captures d by value, so the source stays valid after setDay returns.
        SetDayOfMonthSource([d] { return d; });
    }

    TempFolder dir;
    std::string path;
    // host-> gives the recorder of host requests. Tests read its calls list, count entries in it
    // and clear it.
    ScopedHeadlessHost host;
};

TEST_F(SettingsTest, SavingTheDefaultsWritesEveryKey) {
    ASSERT_TRUE(SaveProgramSettings());
    // defaults.in is the exact text expected for a save made from compiled defaults.
    EXPECT_EQ(readBytes(path), readBytes(test::dataPath("settings/defaults.in")));
    // Saving again changes nothing.
    ASSERT_TRUE(SaveProgramSettings());
    EXPECT_EQ(readBytes(path), readBytes(test::dataPath("settings/defaults.in")));
}

// A .bak with mode 0600 already exists. Loading the hand-written file replaces its contents, and
// the test checks that its mode is kept.
TEST_F(SettingsTest, ABackupWrittenAgainKeepsItsOwnersPermissions) {
    const std::string original = readBytes(test::dataPath("settings/handwritten.in"));
    writeBytes(path, original);
    writeBytes(path + ".bak", "an older copy");
    ASSERT_EQ(::chmod((path + ".bak").c_str(), 0600), 0);
    LoadProgramSettings();

    // The backup now holds the settings file as it was before the load.
    EXPECT_EQ(readBytes(path + ".bak"), original);
    struct stat st {};
    ASSERT_EQ(::stat((path + ".bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsTest, LoadingAHandWrittenFile) {
    const std::string original = readBytes(test::dataPath("settings/handwritten.in"));
    writeBytes(path, original);
    LoadProgramSettings();

    EXPECT_EQ(project.profile.fileName, "/home/геолог/профиль 3.qlf");
    // The folder of the last profile path goes to the host as the dialog folder, and it is the
    // first request made.
    EXPECT_EQ(host->calls.front(), "dialog folder: /home/геолог/");
    EXPECT_EQ(ForwardModelDefaultLayer_numb, 7);
    EXPECT_EQ(ForwardModelDefaultDivideType, 1);
    EXPECT_EQ(ForwardModelDefaultThicknessKoeff, 0.75);
    EXPECT_EQ(ForwardModelDefaultParamKoeff, 1.4);  // missing: the compiled value stays
    // alpha and MinRelerr come from the file, not from their compiled values.
    EXPECT_EQ(alpha, 0.2);
    EXPECT_EQ(MinRelerr, 0.015);
    EXPECT_EQ(maxiter, 50);  // "abc"
    // Only the second maximum is set in the file; the first keeps its compiled 100000.
    EXPECT_EQ(ParametersDefaultMax, (SettingsDouble2{100000.0, 95.5}));
    EXPECT_EQ(DefaultFontName, "Таймс");
    EXPECT_EQ(defaultFixed, (SettingsBool3{false, false, true}));
    EXPECT_EQ(invertFlags, (SettingsBool3{true, false, true}));
    EXPECT_FALSE(isautosaving);   // "2": neither 0 nor 1, the compiled value stays
    EXPECT_FALSE(RobustWeights);  // "-1": likewise
    EXPECT_FALSE(L2eps);
    EXPECT_EQ(es, 0.01);  // empty value
    EXPECT_EQ(language, 0);  // "alang" is read before any window, not here

    // The file lacks a coefficient: it is kept, a copy is left beside it, and the other
    // sections are untouched.
    EXPECT_EQ(readBytes(path + ".bak"), original);
    // After the load the file is read back directly. This shows that keys outside the parameter
    // section were not rewritten.
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("QuorIP1D", "MainLeft", 0), 10);
    EXPECT_EQ(ini.readString("FileOpen", "1", ""), "/data/a.qlf");
    // On day 15 the update-check state of 5 is left as it was.
    EXPECT_EQ(ini.readInteger("common", "checkupd", -1), 5);
    EXPECT_EQ(ini.readInteger("common", "alang", -1), 1);
}

// Every saved global is given a value other than its default, so any key that fails to round-trip
// shows up as a snapshot mismatch.
TEST_F(SettingsTest, SaveAndLoadGiveTheSameGlobals) {
    ForwardModelDefaultFieldCurveIndex = 1;
    ForwardModelDefaultParamType = 2;
    ForwardModelDefaultDimensionType = 1;
    ForwardModelDefaultDimensionIndex = 3;
    // Fifteen significant digits and a small exponent check that saved doubles keep their full
    // precision.
    ForwardModelDefaultThicknessKoeff = 0.333333333333333;
    ForwardModelDefaultParamKoeff = 2.5e-7;
    parametersInitialValues = {150.0, 3.5};
    thicknessinitialValue = 12.25;
    parametersDefaultMin = {0.5, 1.0};
    ParametersDefaultMax = {1e6, 80.0};
    ProgramStyle = 3;
    InversionMode = 0;
    time_autosaving = 25;
    isautosaving = true;
    alpha = 0.125;
    MinRelerr = 2.0;
    maxiter = 300;
    WindowTileMode = 1;
    MinThicknessDefault = 0.25;
    MaxThicknessDefault = 5000.0;
    LinearAxisDivideStep = 0.5;
    DefaultFontName = "DejaVu Sans";
    LegendFontsize = 12;
    DefaultFontSize = 9;
    defaultFixed = {true, false, true};
    invertFlags = {false, true, false};
    eps_Alarm = 45.5;
    profinversionstyle = 2;
    // Zero is a valid value here and must come back as 0, not as the default.
    depthresolution = 0.0;
    redlevel = 0.05;
    inversionstyle = 2;
    es = 0.001;
    L2eps = false;
    RobustWeights = true;
    // A path with Cyrillic letters and a space must be saved and read back byte for byte.
    project.profile.fileName = "/data/Профиль 1.qlp";
    const SettingsSnapshot saved = CaptureSettings();
    ASSERT_TRUE(SaveProgramSettings());
    RestoreDefaultSettings();
    project.profile.fileName.clear();
    LoadProgramSettings();
    // One comparison covers every captured global. The profile path is checked separately because
    // the snapshot does not hold it.
    EXPECT_TRUE(CaptureSettings() == saved);
    EXPECT_EQ(project.profile.fileName, "/data/Профиль 1.qlp");
    // A file the program wrote itself reads cleanly, so the load leaves no backup.
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

// The ends of every range the setup window accepts, written at the end of a session and read
// at the next start. Negative polarizabilities and smoothing factors are the user's: the window
// puts no lower bound on them.
TEST_F(SettingsTest, TheExtremesTheSetupWindowAcceptsSurviveARestart) {
    // Lower ends of the ranges. lowest() is the most negative finite double and must survive
    // formatting and parsing unchanged.
    const auto setLowest = [] {
        time_autosaving = 1;
        DefaultFontSize = 1;
        LegendFontsize = 1;
        LinearAxisDivideStep = 0.01;
        eps_Alarm = 0.1;
        parametersInitialValues = {0.001, std::numeric_limits<double>::lowest()};
        thicknessinitialValue = 0.01;
        parametersDefaultMin = {0.001, std::numeric_limits<double>::lowest()};
        // The maximum is kept above its minimum, matching the setup window's ordering.
        ParametersDefaultMax = {0.002, -1e299};
        MinThicknessDefault = 0.01;
        MaxThicknessDefault = 0.02;
        ForwardModelDefaultDivideType = 0;
        ForwardModelDefaultLayer_numb = 2;
        ForwardModelDefaultParamKoeff = 1;
        ForwardModelDefaultThicknessKoeff = 0.0001;
        profinversionstyle = 0;
        alpha = std::numeric_limits<double>::lowest();
        depthresolution = 0;
        inversionstyle = 0;
        maxiter = 3;
        MinRelerr = 0.00001;
        redlevel = 0.00001;
        es = 0.001;
    };
    // Upper ends of the ranges, with each minimum just below its maximum.
    const auto setLargest = [] {
        time_autosaving = 100;
        DefaultFontSize = 15;
        LegendFontsize = 15;
        LinearAxisDivideStep = 1000;
        eps_Alarm = 100;
        parametersInitialValues = {1e7, 99};
        thicknessinitialValue = 100000;
        parametersDefaultMin = {9999999, 98.5};
        ParametersDefaultMax = {1e7, 99};
        MinThicknessDefault = 99999;
        MaxThicknessDefault = 100000;
        ForwardModelDefaultDivideType = 1;
        ForwardModelDefaultLayer_numb = 60;
        ForwardModelDefaultParamKoeff = 5;
        ForwardModelDefaultThicknessKoeff = 4;
        profinversionstyle = 2;
        alpha = 100;
        depthresolution = 10;
        inversionstyle = 2;
        maxiter = 300;
        MinRelerr = 5;
        redlevel = 10;
        es = 1;
    };
    // Applied on top of defaults, these show that ordinary negative values are kept too, not only
    // the extreme ones.
    const auto setSmallNegatives = [] {
        alpha = -1;
        parametersInitialValues[1] = -5;
        parametersDefaultMin[1] = -10;
        ParametersDefaultMax[1] = -2;
    };
    for (const auto& set : {std::function<void()>(setLowest), std::function<void()>(setLargest),
                            std::function<void()>(setSmallNegatives)}) {
        // Each setter starts from defaults, so any field it does not set is saved and compared at
        // its default.
        RestoreDefaultSettings();
        set();
        const SettingsSnapshot saved = CaptureSettings();
        ASSERT_TRUE(SaveProgramSettings());
        RestoreDefaultSettings();
        LoadProgramSettings();
        EXPECT_TRUE(CaptureSettings() == saved);
        // Each separate check names the field that differs when the snapshot comparison fails.
        EXPECT_EQ(alpha, saved.alpha);
        EXPECT_EQ(parametersInitialValues, saved.parametersInitialValues);
        EXPECT_EQ(parametersDefaultMin, saved.parametersDefaultMin);
        EXPECT_EQ(ParametersDefaultMax, saved.ParametersDefaultMax);
        EXPECT_EQ(LinearAxisDivideStep, saved.LinearAxisDivideStep);
    }
}

// A linear axis step beyond what the setup window allows rounds every linear model axis out to
// one step: it reads as the default.
TEST_F(SettingsTest, ALinearAxisStepTheSetupWindowRefusesReadsAsTheDefault) {
    // The accepted step runs from 0.01 to 1000, as setLowest and setLargest show. Here two values
    // lie above that range and two below it.
    for (const char* step : {"99999999", "1000.5", "0.009", "1E-300"}) {
        SCOPED_TRACE(step);
        RestoreDefaultSettings();
        writeBytes(path, std::string("[QuorIP1Dparam]\nLinearAxisDivideStep=") + step + "\nmaxiter=20\n");
        LoadProgramSettings();
        EXPECT_EQ(LinearAxisDivideStep, 1.0);
        // maxiter comes after the step in the file, so reading goes on past the rejected value.
        EXPECT_EQ(maxiter, 20);
    }
}

TEST_F(SettingsTest, SaveKeepsOtherKeysAndSections) {
    // The file holds a key the program does not know and sections it does not own. Saving must
    // keep them and still write the parameter keys.
    writeBytes(path, "[QuorIP1D]\nMainLeft=10\n[QuorIP1Dparam]\nmaxiter=7\nSomethingElse=x\n[FileOpen]\n1=/a.qlf\n");
    ASSERT_TRUE(SaveProgramSettings());
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("QuorIP1D", "MainLeft", 0), 10);
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "SomethingElse", ""), "x");
    // maxiter=7 from the file is overwritten with the current global, which is the default 50.
    EXPECT_EQ(ini.readInteger("QuorIP1Dparam", "maxiter", 0), 50);
    EXPECT_EQ(ini.readString("FileOpen", "1", ""), "/a.qlf");
    EXPECT_EQ(ini.readSectionKeys("QuorIP1Dparam").front(), "maxiter");  // replaced in place
}

// Doubles written with a decimal comma are read as if the comma were a point.
TEST_F(SettingsTest, ACommaLocaleFileReadsItsDoubles) {
    writeBytes(path,
               "[QuorIP1Dparam]\nForwardModelDefaultThicknessKoeff=0,6\nForwardModelDefaultParamKoeff=1,5\n"
               "alpha=0,07\nparametersDefaultMin0=0,01\n");
    LoadProgramSettings();
    EXPECT_EQ(ForwardModelDefaultThicknessKoeff, 0.6);
    EXPECT_EQ(ForwardModelDefaultParamKoeff, 1.5);
    EXPECT_EQ(alpha, 0.07);
    EXPECT_EQ(parametersDefaultMin[0], 0.01);
    // Both coefficients are present and readable, so the load leaves no backup.
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

// The compiled coefficients are 0.5 and 1.4. A coefficient that is missing, unreadable or out of
// range reads as its compiled value, while the other coefficient keeps what the file gives. For
// example, 123456789 for the thickness coefficient gives 0.5, with the parameter coefficient at 3.
// A parameter coefficient of 1E308 gives 1.4, with the thickness coefficient at 0.7.
TEST_F(SettingsTest, MissingOrUnreadableCoefficients) {
    struct Case {
        const char* params;
        double thickness, param;
    };
    const Case cases[] = {
        {"ForwardModelDefaultThicknessKoeff=0.7\n", 0.7, 1.4},
        {"ForwardModelDefaultParamKoeff=2\n", 0.5, 2.0},
        {"ForwardModelDefaultThicknessKoeff=x\nForwardModelDefaultParamKoeff=3\n", 0.5, 3.0},
        {"ForwardModelDefaultThicknessKoeff=123456789\nForwardModelDefaultParamKoeff=3\n", 0.5, 3.0},
        {"ForwardModelDefaultThicknessKoeff=-99999999\nForwardModelDefaultParamKoeff=3\n", 0.5, 3.0},
        {"ForwardModelDefaultThicknessKoeff=0.7\nForwardModelDefaultParamKoeff=1E308\n", 0.7, 1.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        RestoreDefaultSettings();
        // Removing last round's backup makes the check below see only this round's copy.
        std::filesystem::remove(path + ".bak");
        const std::string text = std::string("[QuorIP1Dparam]\nForwardModelDefaultLayer_numb=9\n") + c.params + "maxiter=20\n";
        writeBytes(path, text);
        LoadProgramSettings();
        EXPECT_EQ(ForwardModelDefaultThicknessKoeff, c.thickness);
        EXPECT_EQ(ForwardModelDefaultParamKoeff, c.param);
        EXPECT_EQ(ForwardModelDefaultLayer_numb, 9);  // read before the coefficients
        EXPECT_EQ(maxiter, 20);                       // read after them: reading goes on
        // The backup holds the file byte for byte as it was before the load.
        EXPECT_EQ(readBytes(path + ".bak"), text);
        // The original file stays in place; it is kept, not moved to the backup.
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

TEST_F(SettingsTest, ANumberOutsideWhatItsUseAllowsReadsAsTheDefault) {
    // Every second key damaged; the good keys between them keep their values.
    const char* const damaged[] = {"-99999999", "1E308", "-1E308", "nan", "inf", "-1"};
    for (const char* bad : damaged) {
        SCOPED_TRACE(bad);
        RestoreDefaultSettings();
        const std::string b = bad;
        writeBytes(path, "[QuorIP1Dparam]\n"
                         "ForwardModelDefaultLayer_numb=" + b + "\n"
                         "ForwardModelDefaultThicknessKoeff=0.75\n"
                         "ForwardModelDefaultParamKoeff=2\n"
                         "parametersInitialValues0=" + b + "\n"
                         "parametersInitialValues1=3.5\n"
                         "thicknessinitialValue=" + b + "\n"
                         "ParametersDefaultMax0=" + b + "\n"
                         "ParametersDefaultMax1=50\n"
                         "ProgramStyle=2\n"
                         "time_autosaving=" + b + "\n"
                         "maxiter=20\n"
                         "WindowTileMode=" + b + "\n"
                         "alpha=0.2\n"
                         "MinThicknessDefault=" + b + "\n"
                         "MaxThicknessDefault=500\n"
                         "LinearAxisDivideStep=" + b + "\n"
                         "LegendFontsize=12\n"
                         "DefaultFontSize=" + b + "\n"
                         "profinversionstyle=1\n"
                         "inversionstyle=" + b + "\n"
                         "redlevel=0.5\n"
                         "es=" + b + "\n"
                         "eps_Alarm=" + b + "\n");
        LoadProgramSettings();
        // The compiled values are 4 layers, initial values of 1.0, maximum 100000, autosave 10,
        // tile mode 0, minimum thickness 0.1, step 1.0, font size 7, inversion style 0, es 0.01
        // and eps_Alarm 90.
        EXPECT_EQ(ForwardModelDefaultLayer_numb, 4);
        EXPECT_EQ(ForwardModelDefaultThicknessKoeff, 0.75);
        EXPECT_EQ(ForwardModelDefaultParamKoeff, 2.0);
        EXPECT_EQ(parametersInitialValues, (SettingsDouble2{1.0, 3.5}));
        EXPECT_EQ(thicknessinitialValue, 1.0);
        EXPECT_EQ(ParametersDefaultMax, (SettingsDouble2{100000.0, 50.0}));
        EXPECT_EQ(ProgramStyle, 2);
        EXPECT_EQ(time_autosaving, 10);
        EXPECT_EQ(maxiter, 20);
        EXPECT_EQ(WindowTileMode, 0);
        EXPECT_EQ(alpha, 0.2);
        EXPECT_EQ(MinThicknessDefault, 0.1);
        EXPECT_EQ(MaxThicknessDefault, 500.0);
        EXPECT_EQ(LinearAxisDivideStep, 1.0);
        EXPECT_EQ(LegendFontsize, 12);
        EXPECT_EQ(DefaultFontSize, 7);
        EXPECT_EQ(profinversionstyle, 1);
        EXPECT_EQ(inversionstyle, 0);
        EXPECT_EQ(redlevel, 0.5);
        EXPECT_EQ(es, 0.01);
        EXPECT_EQ(eps_Alarm, 90.0);
    }
}

// Both ends of every range a value of the settings file keeps, written by the program at the
// end of a session and read at the next start, come back as they were and leave no backup.
TEST_F(SettingsTest, BothEndsOfEveryRangeSurviveTheProgramsOwnWriting) {
    // The parameter section's name comes from the code under test rather than being typed in here.
    const std::string S = ParameterSection();
    ASSERT_TRUE(SaveProgramSettings());
    const std::vector<std::string> keys = IniFile(path).readSectionKeys(S);
    int checked = 0;
    for (const SettingsRange& r : SettingsRanges()) {
        if (std::find(keys.begin(), keys.end(), r.name) == keys.end()) continue;  // kept in projects only
        // Each range is checked at its lower end and at its upper end.
        for (const double end : {r.lo, r.hi}) {
            SCOPED_TRACE(r.name + " " + IniFile::formatFloat(end));
            RestoreDefaultSettings();
            // Removing the file and its backup gives each end a freshly saved default file, so one
            // key differs from the defaults at a time.
            std::filesystem::remove(path);
            std::filesystem::remove(path + ".bak");
            ASSERT_TRUE(SaveProgramSettings());
            // Only this key is set to the end value. The saves that follow must keep it.
            ASSERT_TRUE(IniFile(path).writeFloat(S, r.name, end));
            // Two sessions: each reads the file at its start and writes it at its end.
            for (int session = 0; session < 2; ++session) {
                RestoreDefaultSettings();
                LoadProgramSettings();
                ASSERT_TRUE(SaveProgramSettings());
            }
            // NoValueMarker is the fallback, so a key the saves dropped fails the comparison
            // instead of matching a default.
            EXPECT_EQ(IniFile(path).readFloat(S, r.name, NoValueMarker), end);
            EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
            ++checked;
        }
    }
    // At least 30 ranges must have both of their ends checked in the file.
    EXPECT_GE(checked, 2 * 30);
}

// A flag that is neither 0 nor 1 (a damaged file) keeps the value it had.
TEST_F(SettingsTest, AFlagOtherThanZeroOrOneKeepsItsValue) {
    // Each bad flag is neither 0 nor 1, covering a value just above, one just below and a far-off
    // one.
    for (const char* bad : {"2", "-1", "-99999999"}) {
        SCOPED_TRACE(bad);
        RestoreDefaultSettings();
        const std::string b = bad;
        writeBytes(path, "[QuorIP1Dparam]\n"
                         "ForwardModelDefaultThicknessKoeff=0.75\nForwardModelDefaultParamKoeff=2\n"
                         "isautosaving=" + b + "\n"
                         "DefaultFixed0=" + b + "\nDefaultFixed1=1\nDefaultFixed2=" + b + "\n"
                         "Invert0=" + b + "\nInvert1=0\nInvert2=" + b + "\n"
                         "L2eps=" + b + "\nRobustWeights=" + b + "\nmaxiter=20\n");
        LoadProgramSettings();
        EXPECT_FALSE(isautosaving);
        // Only the valid middle entries come from the file. The damaged first and last entries
        // keep their compiled values.
        EXPECT_EQ(defaultFixed, (SettingsBool3{false, true, false}));
        EXPECT_EQ(invertFlags, (SettingsBool3{true, false, true}));
        // L2eps keeps its compiled true, and RobustWeights keeps false.
        EXPECT_TRUE(L2eps);
        EXPECT_FALSE(RobustWeights);
        EXPECT_EQ(maxiter, 20);
        // The next save writes the values kept, not the damage made valid.
        ASSERT_TRUE(SaveProgramSettings());
        IniFile ini(path);
        // The keys that were damaged are written back as the values that were kept.
        EXPECT_EQ(ini.readString("QuorIP1Dparam", "isautosaving", ""), "0");
        EXPECT_EQ(ini.readString("QuorIP1Dparam", "RobustWeights", ""), "0");
    }
}

TEST_F(SettingsTest, NoFileReadsTheDefaults) {
    LoadProgramSettings();
    // A default snapshot compared with the captured one shows that every global kept its compiled
    // value.
    EXPECT_TRUE(CaptureSettings() == SettingsSnapshot{});
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    // A load with no file creates one that holds only the update-check state for day 15.
    EXPECT_EQ(readBytes(path), "[common]\ncheckupd=5\n");
}

// Something in the settings file's place that cannot be read as a file counts as no file: the
// defaults hold, and neither the start nor the saving at the end touches what is there.
TEST_F(SettingsTest, AFileThatCannotBeReadReadsTheDefaultsAndIsLeftAlone) {
    // Three kinds of path cannot be read as a settings file: a folder, a named pipe and a file
    // without read permission.
    enum Kind { Folder, Pipe, NoPermission };
    for (const Kind kind : {Folder, Pipe, NoPermission}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(path);
        if (kind == Folder) {
            std::filesystem::create_directory(path);
            writeBytes(path + "/inside", "[QuorIP1Dparam]\nmaxiter=7\n");
        } else if (kind == Pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else {
            if (::geteuid() == 0) continue;  // the superuser reads every file
            writeBytes(path, "[QuorIP1Dparam]\nmaxiter=7\n");
            // With every permission removed, the file exists but cannot be opened for reading.
            std::filesystem::permissions(path, std::filesystem::perms::none);
        }
        RestoreDefaultSettings();
        project.profile.fileName.clear();
        EXPECT_NO_THROW(LoadProgramSettings());
        EXPECT_TRUE(CaptureSettings() == SettingsSnapshot{});
        EXPECT_EQ(project.profile.fileName, "");
        // A changed value gives the save something to write, yet it must still return false.
        maxiter = 99;
        EXPECT_FALSE(SaveProgramSettings());
        // Only the original entry remains in the folder, so no backup or temporary file was
        // created.
        EXPECT_EQ(test::folderListing(dir.path()), "QuorIP1D.in");  // no copy, no temporary file
        EXPECT_EQ(std::filesystem::status(path).type(), kind == Folder ? std::filesystem::file_type::directory
                                                        : kind == Pipe ? std::filesystem::file_type::fifo
                                                                       : std::filesystem::file_type::regular);
        if (kind == Folder) {
            EXPECT_EQ(readBytes(path + "/inside"), "[QuorIP1Dparam]\nmaxiter=7\n");
        }
        // Giving permissions back lets remove_all at the next round and the folder's cleanup
        // delete the entry.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
}

// Each Invert flag has an English and a Russian key. The current language's key wins, and the
// other one is used only when it is missing. The last case shows that key names are matched
// without regard to case.
TEST_F(SettingsTest, InvertKeysFollowTheLanguage) {
    struct Case {
        const char* file;
        int lang;
        bool flag0;
    };
    const Case cases[] = {
        {"Invert0=0\nИнвер0=1\n", 0, false},
        {"Invert0=0\nИнвер0=1\n", 1, true},
        {"Инвер0=0\n", 0, false},  // the other language's key when the own one is missing
        {"Invert0=0\n", 1, false},
        {"", 0, true},
        {"", 1, true},
        {"INVERT0=0\n", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " language " + std::to_string(c.lang));
        RestoreDefaultSettings();
        language = c.lang;
        writeBytes(path, std::string("[QuorIP1Dparam]\n") + c.file);
        LoadProgramSettings();
        EXPECT_EQ(invertFlags[0], c.flag0);
        // invertFlags[1] is never set in these files, so it keeps its compiled true.
        EXPECT_TRUE(invertFlags[1]);
    }
    // Saving writes the current language's keys only; the others stay as they were.
    writeBytes(path, "[QuorIP1Dparam]\nInvert0=0\n");
    // With language 1, the save writes the Russian keys from {true, false, true} and leaves the
    // English ones alone.
    language = 1;
    invertFlags = {true, false, true};
    ASSERT_TRUE(SaveProgramSettings());
    IniFile ini(path);
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "Invert0", ""), "0");
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "Инвер0", ""), "1");
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "Инвер1", ""), "0");
    // An English key that was absent before the save is not created by it.
    EXPECT_FALSE(ini.valueExists("QuorIP1Dparam", "Invert1"));
    // The save also writes the current language to alang in [common].
    EXPECT_EQ(ini.readInteger("common", "alang", -1), 1);
}

TEST_F(SettingsTest, LanguageSetting) {
    // A missing, out-of-range or unreadable alang gives 0. The key name is matched without regard
    // to case.
    const std::pair<const char*, int> cases[] = {{"", 0}, {"alang=0\n", 0}, {"alang=1\n", 1}, {"alang=7\n", 0},
                                                 {"alang=-1\n", 0}, {"alang=x\n", 0}, {"ALANG=1\n", 1}};
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        // language starts at the other value, so the check below shows that LoadLanguageSetting
        // sets the global and does not just return a value.
        language = 1 - want;
        writeBytes(path, std::string("[common]\n") + text);
        EXPECT_EQ(LoadLanguageSetting(), want);
        EXPECT_EQ(language, want);
    }
}

// The address comes only from mapservice in [common], with blanks and tabs trimmed from both ends,
// and the key name is matched without regard to case. A missing key, an empty value, a key in
// another section or no file at all gives "".
TEST_F(SettingsTest, StaticMapServiceAddressIsEmptyUnlessTheUserSetsOne) {
    EXPECT_EQ(StaticMapServiceAddress(), "");  // no file
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"[common]\nalang=1\n", ""},
        {"[common]\nmapservice=\n", ""},
        {"[common]\nmapservice=https://maps.example.org\n", "https://maps.example.org"},
        {"[common]\nMAPSERVICE=  http://127.0.0.1:8080 \t\n", "http://127.0.0.1:8080"},
        {"[QuorIP1Dparam]\nmapservice=https://elsewhere.example\n", ""},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        writeBytes(path, text);
        EXPECT_EQ(StaticMapServiceAddress(), want);
    }
    // Saving the settings keeps the user's address.
    writeBytes(path, "[common]\nmapservice=https://maps.example.org\n");
    // Saving the settings must not drop a [common] key the program does not write itself.
    ASSERT_TRUE(SaveProgramSettings());
    EXPECT_EQ(StaticMapServiceAddress(), "https://maps.example.org");
}

// The monthly update check: (day, stored state, opt-in, address) -> asked, state afterwards.
TEST_F(SettingsTest, MonthlyUpdateCheck) {
    struct Case {
        int day;
        const char* common;  // lines of [common]
        bool asked;
        int stateAfter;  // -1: no key
        bool fileChanged;
    };
    const Case cases[] = {
        {2, "updatecheck=1\nupdateurl=https://example.org/q.zip\n", true, 0, true},  // state missing = due
        {2, "checkupd=5\nupdatecheck=1\nupdateurl=https://example.org/q.zip\n", true, 0, true},
        {2, "checkupd=0\nupdatecheck=1\nupdateurl=https://example.org/q.zip\n", false, 0, false},
        {3, "checkupd=0\nupdatecheck=1\nupdateurl=https://example.org/q.zip\n", false, 5, true},
        {3, "checkupd=5\n", false, 5, false},  // rewritten with the same text
        {2, "checkupd=5\n", false, 0, true},  // not turned on: no request, the month counts as done
        {2, "checkupd=5\nupdatecheck=1\n", false, 0, true},                               // no address
        {2, "checkupd=5\nupdatecheck=1\nupdateurl=http://example.org/q.zip\n", false, 0, true},  // not https
        {2, "checkupd=5\nupdatecheck=0\nupdateurl=https://example.org/q.zip\n", false, 0, true},
        {2, "checkupd=3\nupdatecheck=1\nupdateurl=https://example.org/q.zip\n", false, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + ": " + c.common);
        host->calls.clear();
        const std::string text = std::string("[common]\n") + c.common;
        writeBytes(path, text);
        IniFile ini(path);
        // The check works on the IniFile passed in, using the day given and not the fixture's day
        // source.
        EXPECT_EQ(MonthlyUpdateCheck(ini, c.day), c.asked);
        EXPECT_EQ(host->count("check updates: https://example.org/q.zip"), c.asked ? 1 : 0);
        EXPECT_EQ(ini.readInteger("common", "checkupd", -1), c.stateAfter);
        // A changed file is detected by comparing bytes, so a key rewritten with its old value
        // counts as unchanged.
        EXPECT_EQ(readBytes(path) != text, c.fileChanged);
    }
}

// The first load on day 2 asks once and stores 0. A second load that day finds 0 and does not ask.
// Day 3 sets the state back to 5, so the next day 2 asks again, for two requests in all.
TEST_F(SettingsTest, TwoStartsOnTheSecondDayCheckOnce) {
    writeBytes(path, "[common]\nupdatecheck=1\nupdateurl=https://example.org/q.zip\n");
    setDay(2);
    LoadProgramSettings();
    EXPECT_EQ(host->count("check updates: "), 1);
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));  // no parameter section yet: nothing to keep
    ASSERT_TRUE(SaveProgramSettings());
    LoadProgramSettings();
    EXPECT_EQ(host->count("check updates: "), 1);
    setDay(3);
    LoadProgramSettings();
    setDay(2);
    LoadProgramSettings();
    EXPECT_EQ(host->count("check updates: "), 2);
}

TEST_F(SettingsTest, SuppressedWritesLeaveTheFile) {
    ASSERT_TRUE(SaveProgramSettings());
    const std::string before = readBytes(path);
    // suppressAllWrites is a switch for all of IniFile, not for one file.
    IniFile::suppressAllWrites(true);
    maxiter = 99;
    EXPECT_FALSE(SaveProgramSettings());
    // Loading on day 15 writes nothing here, but suppression would also block the update-check
    // state from being written.
    LoadProgramSettings();  // the update-check state is not written either
    // Writes are turned back on before the check, because the switch would also block writes in
    // every later test.
    IniFile::suppressAllWrites(false);
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(SettingsTest, ClearingTheSettingsKeepsThemCleared) {
    ASSERT_TRUE(SaveProgramSettings());
    // ClearSettingsFile removes the file and leaves writes suppressed for the rest of the run.
    EXPECT_TRUE(ClearSettingsFile());
    EXPECT_FALSE(SaveProgramSettings());  // the rest of the run writes nothing
    LoadProgramSettings();
    // Whether the file exists is read before writes are turned back on, so the check reflects the
    // suppressed state.
    const bool gone = !std::filesystem::exists(path);
    IniFile::suppressAllWrites(false);
    EXPECT_TRUE(gone);
    // A second clear with no file present still reports success, and it also suppresses writes
    // again, so they are turned back on after it.
    EXPECT_TRUE(ClearSettingsFile());  // no file: nothing to do
    IniFile::suppressAllWrites(false);
}

// A path with line breaks would put a section header and a key into the file. Such a path is not
// written, so LastPath keeps the earlier value and maxiter stays at 50.
TEST_F(SettingsTest, LastPathWithALineBreakIsNotWritten) {
    project.profile.fileName = "/data/a.qlf";
    ASSERT_TRUE(SaveProgramSettings());
    project.profile.fileName = "/data/b\n[QuorIP1Dparam]\nmaxiter=1";
    SaveProgramSettings();
    IniFile ini(path);
    EXPECT_EQ(ini.readString("QuorIP1Dparam", "LastPath", ""), "/data/a.qlf");
    EXPECT_EQ(ini.readInteger("QuorIP1Dparam", "maxiter", 0), 50);
}

// When the program's folder is writable, the settings file lies beside the executable, with any
// extension replaced by .in or .in added when there is none. A dot in a folder name is left alone.
// When the folder is not writable, the file goes in a folder named after the program under the
// config home.
TEST(SettingsPath, Rule) {
    struct Case {
        const char* exe;
        bool writable;
        const char* want;
    };
    const Case cases[] = {
        {"/opt/quor/QuorIP1D", true, "/opt/quor/QuorIP1D.in"},
        {"/opt/quor/QuorIP1D.exe", true, "/opt/quor/QuorIP1D.in"},
        {"/opt/quor.d/QuorIP1D", true, "/opt/quor.d/QuorIP1D.in"},
        {"/usr/bin/QuorIP1D", false, "/home/u/.config/QuorIP1D/QuorIP1D.in"},
        {"/usr/bin/QuorIP1D.bin", false, "/home/u/.config/QuorIP1D/QuorIP1D.in"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFilePathFor(c.exe, c.writable, "/home/u/.config"), c.want) << c.exe;
}

TEST(SettingsPath, ConfigHomeAndThisProcess) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied, because setenv may invalidate the pointers that getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_CONFIG_HOME", "/srv/cfg", 1);
    // An absolute XDG_CONFIG_HOME is used as it is. Otherwise HOME/.config is used.
    EXPECT_EQ(UserConfigHome(), "/srv/cfg");
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    EXPECT_EQ(UserConfigHome(), "/home/u/.config");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserConfigHome(), "/home/u/.config");
    // The environment is restored, and HOME is unset again if it was unset before.
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");

    // The test program's folder is writable, so its settings file lies beside it.
    SetSettingsFilePath("");
    const std::filesystem::path exe = ExecutablePath();
    EXPECT_EQ(exe.filename(), "core_tests");
    // The test program is named core_tests, so its settings file is core_tests.in beside it.
    EXPECT_EQ(SettingsFilePath(), exe.parent_path().string() + "/core_tests.in");
    SetSettingsFilePath("/elsewhere/x.in");
    EXPECT_EQ(SettingsFilePath(), "/elsewhere/x.in");
    // The override is cleared so later tests derive the path again.
    SetSettingsFilePath("");
}

// CaptureSettings copies the globals into a snapshot, and ApplySettings writes a snapshot back
// into them. This lets the defaults be compared with, and changes be restored, independently of
// later edits.
TEST(SettingsGlobals, DefaultsAndSnapshots) {
    RestoreDefaultSettings();
    EXPECT_EQ(ForwardModelDefaultLayer_numb, 4);
    EXPECT_EQ(ParametersDefaultMax, (SettingsDouble2{100000.0, 90.0}));
    EXPECT_EQ(thicknessMaxAllowed, 100000.0);
    EXPECT_EQ(paramScale, (SettingsByte2{0, 1}));
    EXPECT_EQ(dataFileExt, "qlf");
    EXPECT_EQ(projectFileExt, "qlp");
    const SettingsSnapshot defaults = CaptureSettings();
    lateralWindow = 7;
    DefaultFontName = "Courier";
    SettingsSnapshot changed = CaptureSettings();
    EXPECT_EQ(changed.lateralWindow, 7);
    RestoreDefaultSettings();
    // RestoreDefaultSettings also resets globals that are not saved, such as lateralWindow.
    EXPECT_EQ(lateralWindow, 1);
    EXPECT_EQ(DefaultFontName, "Arial");
    // The snapshot taken earlier is unaffected by the edits made after it, so it still equals the
    // defaults.
    EXPECT_TRUE(CaptureSettings() == defaults);
    ApplySettings(changed);
    EXPECT_EQ(DefaultFontName, "Courier");
    // Compiled defaults are left in place for the tests that follow.
    RestoreDefaultSettings();
}

}  // namespace
}  // namespace quor
