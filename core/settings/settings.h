// The program's settings: the globals with their compiled defaults, the settings file that
// overrides them at start-up and receives them again when the main window closes, and the
// monthly update-check state.
//
// The settings file is an ini file (core/inifile.h) at the executable's path with the
// extension ".in" when the executable's folder is writable, else the same file name in the
// user's config folder ($XDG_CONFIG_HOME or ~/.config, sub-folder "QuorIP1D").
// Sections: programName + "param" ("QuorIP1Dparam") and "common"; other parts of the program
// keep their own sections in the same file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quor {

class IniFile;

using SettingsDouble2 = std::array<double, 2>;
using SettingsBool3 = std::array<bool, 3>;
using SettingsString2 = std::array<std::string, 2>;
using SettingsByte2 = std::array<uint8_t, 2>;

// Every settings global: X(type, name, compiled default). The globals of a settings key bear
// the key's name.
#define QUOR_SETTINGS_GLOBALS(X)                                                                     \
    /* start models */                                                                               \
    X(int32_t, ForwardModelDefaultFieldCurveIndex, 0)                                                \
    X(int32_t, ForwardModelDefaultDivideType, 0) /* 0 curve extremums, 1 incremental factor */      \
    X(int32_t, ForwardModelDefaultParamType, 0)                                                      \
    X(int32_t, ForwardModelDefaultDimensionType, 0)                                                  \
    X(int32_t, ForwardModelDefaultDimensionIndex, 0)                                                 \
    X(int32_t, ForwardModelDefaultLayer_numb, 4)                                                     \
    X(double, ForwardModelDefaultThicknessKoeff, 0.5)                                                \
    X(double, ForwardModelDefaultParamKoeff, 1.4)                                                    \
    /* defaults of new layers, per parameter kind */                                                 \
    X(SettingsDouble2, parametersInitialValues, (SettingsDouble2{1.0, 1.0}))                         \
    X(double, thicknessinitialValue, 1.0)                                                            \
    X(SettingsDouble2, parametersDefaultMin, (SettingsDouble2{0.1, 0.0}))                            \
    X(SettingsDouble2, ParametersDefaultMax, (SettingsDouble2{100000.0, 90.0}))                      \
    X(double, MinThicknessDefault, 0.1)                                                              \
    X(double, MaxThicknessDefault, 1000.0)                                                           \
    /* new layers of parameter kind 0, 1 and new thicknesses start fixed */                          \
    X(SettingsBool3, defaultFixed, (SettingsBool3{false, false, false}))                             \
    /* which of parameter kind 0, 1 and the thicknesses the inversion changes */                     \
    X(SettingsBool3, invertFlags, (SettingsBool3{true, true, true}))                                 \
    /* windows and labels */                                                                         \
    X(int32_t, ProgramStyle, 0)                                                                      \
    X(int32_t, WindowTileMode, 0)                                                                    \
    X(double, LinearAxisDivideStep, 1.0)                                                             \
    X(std::string, DefaultFontName, "Arial")                                                         \
    X(int32_t, LegendFontsize, 10)                                                                   \
    X(int32_t, DefaultFontSize, 7)                                                                   \
    /* autosaving */                                                                                 \
    X(int32_t, time_autosaving, 10) /* minutes */                                                    \
    X(bool, isautosaving, false)                                                                     \
    /* inversion */                                                                                  \
    X(int32_t, InversionMode, 1)                                                                     \
    X(double, alpha, 0.05)                                                                           \
    X(double, MinRelerr, 0.1)                                                                        \
    X(int32_t, maxiter, 50)                                                                          \
    X(double, eps_Alarm, 90.0) /* misfit (percent) above which the profile inversion asks */         \
    X(int32_t, profinversionstyle, 0)                                                                \
    X(double, depthresolution, 2.0)                                                                  \
    X(double, redlevel, 0.1)                                                                         \
    X(int32_t, inversionstyle, 0) /* 0 standard, 1 smooth, 2 focused */                              \
    X(double, es, 0.01)                                                                              \
    X(bool, L2eps, true)                                                                             \
    X(bool, RobustWeights, false)                                                                    \
    /* kept only in the project stream */                                                            \
    X(double, distanceUnitFactor, 1.0)                                                               \
    X(bool, jointInversion, true)                                                                    \
    X(bool, biLogScale, false)                                                                       \
    X(int32_t, referenceModelMode, 0) /* 0 median model, 1 start model, 2 previous iteration */      \
    X(int32_t, focusParameter, 0)     /* parameter kind of the focusing weights, -1 any */           \
    X(bool, thicknessMode, true)      /* the inversion changes thicknesses, else boundary depths */  \
    X(bool, lateralEnabled, false)                                                                   \
    X(int32_t, lateralWindow, 1)                                                                     \
    X(int32_t, lateralLayerCount, 1)                                                                 \
    X(bool, lateralInvertThickness, true)                                                            \
    X(double, lateralWeighPower, 1.0)                                                                \
    X(bool, lateralShiftReduce, false)                                                               \
    X(double, thicknessMinAllowed, 0.01)                                                             \
    X(double, thicknessMaxAllowed, 100000.0)                                                         \
    /* without a key */                                                                              \
    X(SettingsString2, paramNames, (SettingsString2{"Resistivity", "Polarizability"}))               \
    X(SettingsByte2, paramScale, (SettingsByte2{0, 1})) /* 0 logarithmic, 1 linear, 2 bi-log */

#define QUOR_SETTINGS_DECLARE(type, name, def) extern type name;
QUOR_SETTINGS_GLOBALS(QUOR_SETTINGS_DECLARE)
#undef QUOR_SETTINGS_DECLARE

// Fixed names of the program's files.
extern const std::string dataFileExt;     // "qlf"
extern const std::string projectFileExt;  // "qlp"

// A copy of every settings global (read a file into a snapshot and apply it on success).
struct SettingsSnapshot {
#define QUOR_SETTINGS_FIELD(type, name, def) type name = def;
    QUOR_SETTINGS_GLOBALS(QUOR_SETTINGS_FIELD)
#undef QUOR_SETTINGS_FIELD
    bool operator==(const SettingsSnapshot&) const = default;
};
SettingsSnapshot CaptureSettings();  // the globals as they are
void ApplySettings(const SettingsSnapshot& s);
void RestoreDefaultSettings();  // the compiled defaults

// The one place that says which range each number of the settings may hold: everything the
// setup windows let a user set, and no value the computation or the drawing cannot take (a
// NaN or an infinity never). Every value of s outside its range is put back to its value in
// kept, as is the allowed thickness range when its lower end is not below its upper one. Both
// the settings file and a project's copy of the settings pass through it. Returns the names
// (as the settings file's keys, with the index of an array element appended) of the values put
// back. The distance unit is not among them: a project that has none fails to read.
std::vector<std::string> KeepSettingsInRange(SettingsSnapshot& s, const SettingsSnapshot& kept);
// The range of each value KeepSettingsInRange keeps, named as it names them (bounds included).
// Every bound is a number the settings file holds exactly (15 significant digits at most, or
// the largest doubles), so that any value within a range reads back within it.
struct SettingsRange {
    std::string name;
    double lo, hi;
};
std::vector<SettingsRange> SettingsRanges();

// ---- the settings file ----
// The rule: exePath with the extension ".in" when exeFolderWritable, else the same file name
// in configHome + "/QuorIP1D" (configHome: $XDG_CONFIG_HOME when absolute, else ~/.config).
std::string SettingsFilePathFor(const std::string& exePath, bool exeFolderWritable, const std::string& configHome);
// The user's config folder ($XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config).
std::string UserConfigHome();
// The executable of this process.
std::string ExecutablePath();
// The program variant for magnetotellurics: the lower-case file name of the executable contains
// "mt" (model files then count thicknesses in km). The first form checks a given path.
bool IsMtVariant(const std::string& exePath);
bool ProgramIsMtVariant();
// The settings file of this process (decided once). SetSettingsFilePath overrides it (tests,
// a command-line choice); an empty path restores the rule.
std::string SettingsFilePath();
void SetSettingsFilePath(const std::string& path);

// Section names.
std::string ParameterSection();  // programName + "param"
inline constexpr const char* CommonSection = "common";

// Reads the settings file into the globals (missing keys and unreadable values keep the
// current values); runs the monthly update-check step first. A file that lacks a start-model
// coefficient is kept, copied to <file>.bak, and reading goes on; that coefficient keeps its
// current value.
void LoadProgramSettings();
// Writes the globals into the settings file in one atomic write; other keys and sections of
// the file are kept. False when the file could not be written.
bool SaveProgramSettings();
// Start-up: reads the settings. (File types are registered by packaging or by the explicit
// per-user step of core/filetypes.h, never at every start; no system setting is changed.)
void StartUp();
// The user's "clear settings" command: deletes the settings file (a missing file is fine) and
// suppresses every later settings write of this run, so that the next start runs on the
// compiled defaults. False when the file exists and could not be deleted.
bool ClearSettingsFile();
// Reads [common] "alang" into `language` (values other than 0 and 1 read as 0) and returns it.
int32_t LoadLanguageSetting();

// ---- static map service ----
// The address (scheme and host, for example "https://maps.example.org") of the static map
// service behind the station plan: [common] "mapservice" of the settings file, blanks around it
// dropped. Empty, the default, means that no map is ever requested. No key or login is kept.
std::string StaticMapServiceAddress();
inline constexpr const char* StaticMapServiceKey = "mapservice";

// ---- monthly update check ----
// Source of today's day of the month (1..31); nullptr restores the system clock.
void SetDayOfMonthSource(std::function<int()> source);
int TodayDayOfMonth();
// [common] "checkupd": 5 = a check is due on the next second day of a month, 0 = done.
// On day 2 with the state 5 the check is run (through the host, only when the user turned
// it on with [common] "updatecheck" = 1 and [common] "updateurl" holds an https address)
// and the state becomes 0; on any other day the state becomes 5. True when the host was
// asked to check.
bool MonthlyUpdateCheck(IniFile& ini, int dayOfMonth);

}  // namespace quor
