#include "core/settings/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>

#include "core/files/textfile.h"
#include "core/numerics/arrays.h"
#include "core/project/dataconfig.h"
#include "core/settings/host.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/project/project.h"

namespace quor {

#define QUOR_SETTINGS_DEFINE(type, name, def) type name = def;
QUOR_SETTINGS_GLOBALS(QUOR_SETTINGS_DEFINE)
#undef QUOR_SETTINGS_DEFINE

const std::string dataFileExt = "qlf";
const std::string projectFileExt = "qlp";

SettingsSnapshot CaptureSettings() {
    SettingsSnapshot s;
#define QUOR_SETTINGS_CAPTURE(type, name, def) s.name = name;
    QUOR_SETTINGS_GLOBALS(QUOR_SETTINGS_CAPTURE)
#undef QUOR_SETTINGS_CAPTURE
    return s;
}

void ApplySettings(const SettingsSnapshot& s) {
#define QUOR_SETTINGS_APPLY(type, name, def) name = s.name;
    QUOR_SETTINGS_GLOBALS(QUOR_SETTINGS_APPLY)
#undef QUOR_SETTINGS_APPLY
}

void RestoreDefaultSettings() { ApplySettings(SettingsSnapshot{}); }

// ---------------------------------------------------------------------------------------------
// where the file lives

namespace {

std::mutex pathMutex;
std::string settingsPathOverride;
std::string settingsPathCached;

std::function<int()> dayOfMonthSource;

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string SettingsFilePathFor(const std::string& exePath, bool exeFolderWritable, const std::string& configHome) {
    namespace fs = std::filesystem;
    fs::path p(exePath);
    p.replace_extension(".in");
    if (exeFolderWritable) return p.string();
    return (fs::path(configHome) / "QuorIP1D" / p.filename()).string();
}

std::string UserConfigHome() {
    const std::string xdg = envText("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg;  // a relative value is to be ignored
    std::string home = envText("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = "/tmp";
    return home + "/.config";
}

std::string ExecutablePath() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p.string();
    return programName;
}

bool IsMtVariant(const std::string& exePath) {
    std::string name = std::filesystem::path(exePath).filename().string();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name.find("mt") != std::string::npos;
}

bool ProgramIsMtVariant() { return IsMtVariant(ExecutablePath()); }

std::string SettingsFilePath() {
    std::lock_guard<std::mutex> lock(pathMutex);
    if (!settingsPathOverride.empty()) return settingsPathOverride;
    if (settingsPathCached.empty()) {
        const std::string exe = ExecutablePath();
        const std::string folder = std::filesystem::path(exe).parent_path().string();
        const bool writable = !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
        settingsPathCached = SettingsFilePathFor(exe, writable, UserConfigHome());
    }
    return settingsPathCached;
}

void SetSettingsFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(pathMutex);
    settingsPathOverride = path;
}

std::string ParameterSection() { return programName + "param"; }

// ---------------------------------------------------------------------------------------------
// update check state

void SetDayOfMonthSource(std::function<int()> source) { dayOfMonthSource = std::move(source); }

int TodayDayOfMonth() {
    if (dayOfMonthSource) return dayOfMonthSource();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local.tm_mday;
}

bool MonthlyUpdateCheck(IniFile& ini, int dayOfMonth) {
    constexpr int Due = 5;
    constexpr int Done = 0;
    if (dayOfMonth != 2) {
        ini.writeInteger(CommonSection, "checkupd", Due);
        return false;
    }
    if (ini.readInteger(CommonSection, "checkupd", Due) != Due) return false;
    // The check asks a server on the network: only when the user asked for it, and only for
    // an https address.
    bool asked = false;
    const bool enabled = ini.readBool(CommonSection, "updatecheck", false);
    const std::string address = ini.readString(CommonSection, "updateurl", "");
    if (enabled && address.rfind("https://", 0) == 0 && address.size() > 8) {
        host().checkForUpdates(address);
        asked = true;
    }
    ini.writeInteger(CommonSection, "checkupd", Done);
    return asked;
}

std::string StaticMapServiceAddress() {
    IniFile ini(SettingsFilePath());
    std::string address = ini.readString(CommonSection, StaticMapServiceKey, "");
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!address.empty() && blank(address.back())) address.pop_back();
    size_t first = 0;
    while (first < address.size() && blank(address[first])) ++first;
    return address.substr(first);
}

// ---------------------------------------------------------------------------------------------
// reading and writing the globals

namespace {

std::string digitKey(const std::string& stem, int i) { return stem + std::to_string(i); }

// The settings file's bytes; empty when there is no regular file to read (a folder or a pipe in
// its place, no permission, a read error), which the settings then treat as no file at all.
std::string fileBytes(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return in.bad() ? std::string() : bytes;
    } catch (const std::exception&) {
        return {};
    }
}

// Leaves a copy of the settings file as it was found at <file>.bak (atomically), so that a
// damaged file can be looked at.
void keepBackup(const std::string& path, const std::string& bytes) {
    // Through the shared writer, so a backup written again keeps the mode its owner gave it.
    WriteFileAtomic(path + ".bak", bytes);
}

std::string folderOf(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

}  // namespace

namespace {

// Keeps every value of s in its range (see KeepSettingsInRange); lists the ranges in ranges
// when it is given.
std::vector<std::string> keepInRange(SettingsSnapshot& s, const SettingsSnapshot& kept,
                                     std::vector<SettingsRange>* ranges) {
    // The smallest positive value, rounded up to the 15 digits the settings file holds: the
    // smallest normal double itself is written as 2.2250738585072E-308, which reads back
    // below it, so that a value the file kept would not survive the next start.
    constexpr double Positive = 2.2250738585073e-308;
    static_assert(Positive > std::numeric_limits<double>::min());
    constexpr double AnyValue = std::numeric_limits<double>::lowest();
    constexpr double AnyIndex = std::numeric_limits<int32_t>::max();
    constexpr double LargestParam = 1e12, LargestThickness = 1e6, LargestKoeff = 1000;
    std::vector<std::string> putBack;
    auto keep = [&](const std::string& name, auto& v, const auto& keptValue, double lo, double hi) {
        if (ranges) ranges->push_back({name, lo, hi});
        if (v >= lo && v <= hi) return;  // false for a NaN
        v = keptValue;
        putBack.push_back(name);
    };
    auto value = [&](const char* name, auto SettingsSnapshot::*field, double lo, double hi) {
        keep(name, s.*field, kept.*field, lo, hi);
    };
    auto element = [&](const char* stem, SettingsDouble2 SettingsSnapshot::*field, int i, double lo, double hi) {
        keep(digitKey(stem, i), (s.*field)[size_t(i)], (kept.*field)[size_t(i)], lo, hi);
    };
    using S = SettingsSnapshot;

    // Start models.
    value("ForwardModelDefaultFieldCurveIndex", &S::ForwardModelDefaultFieldCurveIndex, 0, AnyIndex);
    value("ForwardModelDefaultDivideType", &S::ForwardModelDefaultDivideType, 0, 1);
    value("ForwardModelDefaultParamType", &S::ForwardModelDefaultParamType, 0, 2);
    value("ForwardModelDefaultDimensionType", &S::ForwardModelDefaultDimensionType, 0, AnyIndex);
    value("ForwardModelDefaultDimensionIndex", &S::ForwardModelDefaultDimensionIndex, 0, AnyIndex);
    value("ForwardModelDefaultLayer_numb", &S::ForwardModelDefaultLayer_numb, 2, 60);
    value("ForwardModelDefaultThicknessKoeff", &S::ForwardModelDefaultThicknessKoeff, Positive, LargestKoeff);
    value("ForwardModelDefaultParamKoeff", &S::ForwardModelDefaultParamKoeff, Positive, LargestKoeff);

    // Parameter values: resistivity above 0; polarizability any value up to the largest (the
    // setup window puts no lower bound on it, so a negative value, limits included, is the
    // user's); thicknesses above 0.
    const double paramLow[2] = {Positive, AnyValue};
    const double paramMinLow[2] = {0.0, AnyValue};
    for (int i = 0; i < 2; ++i) element("parametersInitialValues", &S::parametersInitialValues, i, paramLow[i], LargestParam);
    value("thicknessinitialValue", &S::thicknessinitialValue, Positive, LargestThickness);
    for (int i = 0; i < 2; ++i) element("parametersDefaultMin", &S::parametersDefaultMin, i, paramMinLow[i], LargestParam);
    for (int i = 0; i < 2; ++i) element("ParametersDefaultMax", &S::ParametersDefaultMax, i, paramLow[i], LargestParam);
    value("MinThicknessDefault", &S::MinThicknessDefault, 0.0, LargestThickness);
    value("MaxThicknessDefault", &S::MaxThicknessDefault, Positive, LargestThickness);

    // Windows and labels.
    value("ProgramStyle", &S::ProgramStyle, 0, 3);
    value("WindowTileMode", &S::WindowTileMode, 0, 1);
    // The step the setup window allows: a larger one rounds every linear model axis out to
    // a single step (a value axis of 0 to 99999999).
    value("LinearAxisDivideStep", &S::LinearAxisDivideStep, 0.01, 1000.0);
    value("LegendFontsize", &S::LegendFontsize, 1, 15);
    value("DefaultFontSize", &S::DefaultFontSize, 1, 15);
    value("time_autosaving", &S::time_autosaving, 1, 100);

    // Inversion.
    value("InversionMode", &S::InversionMode, 0, 1);
    // The smoothing factor has no lower bound in the setup window.
    value("alpha", &S::alpha, AnyValue, 1e6);
    value("MinRelerr", &S::MinRelerr, 0.0, 100.0);
    value("maxiter", &S::maxiter, 3, 300);
    value("eps_Alarm", &S::eps_Alarm, 0.0, 1e12);  // a large value: never ask
    value("profinversionstyle", &S::profinversionstyle, 0, 2);
    value("depthresolution", &S::depthresolution, 0.0, 1e6);
    value("redlevel", &S::redlevel, 0.0, 100.0);
    value("inversionstyle", &S::inversionstyle, 0, 2);
    value("es", &S::es, Positive, 1e6);

    // Kept only in a project: the choices of the setup window and its 1.5D options (a window
    // of 20 neighbours each side, 1 to 5 layers, any weigh power), and the thickness range
    // every thickness of a model and of the inversion keeps to.
    value("referenceModelMode", &S::referenceModelMode, 0, 2);
    value("focusParameter", &S::focusParameter, -1, 1);  // -1: any parameter kind
    value("lateralWindow", &S::lateralWindow, 0, 20);
    value("lateralLayerCount", &S::lateralLayerCount, 1, 5);
    value("lateralWeighPower", &S::lateralWeighPower, AnyValue, std::numeric_limits<double>::max());
    value("thicknessMinAllowed", &S::thicknessMinAllowed, Positive, LargestThickness);
    value("thicknessMaxAllowed", &S::thicknessMaxAllowed, Positive, LargestThickness);
    if (!(s.thicknessMinAllowed < s.thicknessMaxAllowed)) {
        for (auto field : {&S::thicknessMinAllowed, &S::thicknessMaxAllowed}) {
            if (s.*field == kept.*field) continue;
            s.*field = kept.*field;
            putBack.push_back(field == &S::thicknessMinAllowed ? "thicknessMinAllowed" : "thicknessMaxAllowed");
        }
    }
    return putBack;
}

}  // namespace

std::vector<std::string> KeepSettingsInRange(SettingsSnapshot& s, const SettingsSnapshot& kept) {
    return keepInRange(s, kept, nullptr);
}

std::vector<SettingsRange> SettingsRanges() {
    std::vector<SettingsRange> ranges;
    SettingsSnapshot s;
    keepInRange(s, SettingsSnapshot{}, &ranges);
    return ranges;
}

void LoadProgramSettings() {
    const std::string path = SettingsFilePath();
    const std::string asFound = fileBytes(path);
    IniFile ini(path);
    const std::string S = ParameterSection();

    project.profile.fileName = ini.readString(S, "LastPath", project.profile.fileName);
    host().setFileDialogFolder(folderOf(project.profile.fileName));

    MonthlyUpdateCheck(ini, TodayDayOfMonth());

    // Every number has the range its use allows (KeepSettingsInRange); a value outside it (a
    // damaged file) reads as the current value, as a missing key does.
    const SettingsSnapshot before = CaptureSettings();
    auto readInt = [&](const char* key, int32_t& v) { v = ini.readInteger(S, key, v); };
    auto readDouble = [&](const std::string& key, double& v) { v = ini.readFloat(S, key, v); };
    auto readBool = [&](const std::string& key, bool& v) { v = ini.readBool(S, key, v); };

    readInt("ForwardModelDefaultFieldCurveIndex", ForwardModelDefaultFieldCurveIndex);
    readInt("ForwardModelDefaultDivideType", ForwardModelDefaultDivideType);
    readInt("ForwardModelDefaultParamType", ForwardModelDefaultParamType);
    readInt("ForwardModelDefaultDimensionType", ForwardModelDefaultDimensionType);
    readInt("ForwardModelDefaultDimensionIndex", ForwardModelDefaultDimensionIndex);
    readInt("ForwardModelDefaultLayer_numb", ForwardModelDefaultLayer_numb);

    // The two coefficients are the file's sign of health: a file that has the parameter
    // section but lacks one of them (or holds one no start model can use) is damaged or
    // foreign. It is kept (with a copy for inspection) and the coefficient keeps its compiled
    // value.
    const double thicknessKoeff = ini.readFloat(S, "ForwardModelDefaultThicknessKoeff", NoValueMarker);
    const double paramKoeff = ini.readFloat(S, "ForwardModelDefaultParamKoeff", NoValueMarker);
    bool koeffDamaged = thicknessKoeff == NoValueMarker || paramKoeff == NoValueMarker;
    if (thicknessKoeff != NoValueMarker) ForwardModelDefaultThicknessKoeff = thicknessKoeff;
    if (paramKoeff != NoValueMarker) ForwardModelDefaultParamKoeff = paramKoeff;

    for (int i = 0; i < 2; ++i) readDouble(digitKey("parametersInitialValues", i), parametersInitialValues[i]);
    readDouble("thicknessinitialValue", thicknessinitialValue);
    for (int i = 0; i < 2; ++i) readDouble(digitKey("parametersDefaultMin", i), parametersDefaultMin[i]);
    for (int i = 0; i < 2; ++i) readDouble(digitKey("ParametersDefaultMax", i), ParametersDefaultMax[i]);
    readInt("ProgramStyle", ProgramStyle);
    readInt("InversionMode", InversionMode);
    readInt("time_autosaving", time_autosaving);
    readBool("isautosaving", isautosaving);
    readDouble("alpha", alpha);
    readDouble("MinRelerr", MinRelerr);
    readInt("maxiter", maxiter);
    readInt("WindowTileMode", WindowTileMode);
    readDouble("MinThicknessDefault", MinThicknessDefault);
    readDouble("MaxThicknessDefault", MaxThicknessDefault);
    readDouble("LinearAxisDivideStep", LinearAxisDivideStep);
    DefaultFontName = ini.readString(S, "DefaultFontName", DefaultFontName);
    readInt("LegendFontsize", LegendFontsize);
    readInt("DefaultFontSize", DefaultFontSize);
    for (int i = 0; i < 3; ++i) {
        bool v = defaultFixed[static_cast<size_t>(i)];
        readBool(digitKey("DefaultFixed", i), v);
        defaultFixed[static_cast<size_t>(i)] = v;
    }
    // The invert keys carry the interface language's word: read the current language's key,
    // else the other language's, else keep the value.
    const std::string invertStem = MessageText(113);
    const std::string otherInvertStem = MessageText(113, 1 - language);
    for (int i = 0; i < 3; ++i) {
        bool v = invertFlags[static_cast<size_t>(i)];
        if (ini.valueExists(S, digitKey(invertStem, i))) readBool(digitKey(invertStem, i), v);
        else readBool(digitKey(otherInvertStem, i), v);
        invertFlags[static_cast<size_t>(i)] = v;
    }
    readDouble("eps_Alarm", eps_Alarm);
    readInt("profinversionstyle", profinversionstyle);
    readDouble("depthresolution", depthresolution);
    readDouble("redlevel", redlevel);
    readInt("inversionstyle", inversionstyle);
    readDouble("es", es);
    readBool("L2eps", L2eps);
    readBool("RobustWeights", RobustWeights);

    SettingsSnapshot read = CaptureSettings();
    for (const std::string& name : KeepSettingsInRange(read, before))
        if (name == "ForwardModelDefaultThicknessKoeff" || name == "ForwardModelDefaultParamKoeff") koeffDamaged = true;
    ApplySettings(read);
    if (koeffDamaged && ini.sectionExists(S)) keepBackup(path, asFound);
}

bool SaveProgramSettings() {
    IniFile ini(SettingsFilePath());
    const std::string S = ParameterSection();
    const std::string invertStem = MessageText(113);
    IniFile::Batch batch(ini);
    bool ok = true;
    auto wInt = [&](const std::string& key, int32_t v) { ok = ini.writeInteger(S, key, v) && ok; };
    auto wDouble = [&](const std::string& key, double v) { ok = ini.writeFloat(S, key, v) && ok; };
    auto wBool = [&](const std::string& key, bool v) { ok = ini.writeBool(S, key, v) && ok; };

    wInt("ForwardModelDefaultFieldCurveIndex", ForwardModelDefaultFieldCurveIndex);
    wInt("ForwardModelDefaultDivideType", ForwardModelDefaultDivideType);
    wInt("ForwardModelDefaultParamType", ForwardModelDefaultParamType);
    wInt("ForwardModelDefaultDimensionType", ForwardModelDefaultDimensionType);
    wInt("ForwardModelDefaultDimensionIndex", ForwardModelDefaultDimensionIndex);
    wInt("ForwardModelDefaultLayer_numb", ForwardModelDefaultLayer_numb);
    wDouble("ForwardModelDefaultThicknessKoeff", ForwardModelDefaultThicknessKoeff);
    wDouble("ForwardModelDefaultParamKoeff", ForwardModelDefaultParamKoeff);
    for (int i = 0; i < 2; ++i) wDouble(digitKey("parametersInitialValues", i), parametersInitialValues[i]);
    wDouble("thicknessinitialValue", thicknessinitialValue);
    for (int i = 0; i < 2; ++i) wDouble(digitKey("parametersDefaultMin", i), parametersDefaultMin[i]);
    for (int i = 0; i < 2; ++i) wDouble(digitKey("ParametersDefaultMax", i), ParametersDefaultMax[i]);
    wInt("ProgramStyle", ProgramStyle);
    wInt("InversionMode", InversionMode);
    wInt("time_autosaving", time_autosaving);
    wBool("isautosaving", isautosaving);
    wDouble("alpha", alpha);
    wDouble("MinRelerr", MinRelerr);
    wInt("maxiter", maxiter);
    // A path with a line break cannot be stored in the file; the old value then stays.
    if (IniFile::isValidValue(project.profile.fileName)) ok = ini.writeString(S, "LastPath", project.profile.fileName) && ok;
    ok = ini.writeInteger(CommonSection, "alang", language) && ok;
    wInt("WindowTileMode", WindowTileMode);
    wDouble("MinThicknessDefault", MinThicknessDefault);
    wDouble("MaxThicknessDefault", MaxThicknessDefault);
    wDouble("LinearAxisDivideStep", LinearAxisDivideStep);
    if (IniFile::isValidValue(DefaultFontName)) ok = ini.writeString(S, "DefaultFontName", DefaultFontName) && ok;
    wInt("LegendFontsize", LegendFontsize);
    wInt("DefaultFontSize", DefaultFontSize);
    for (int i = 0; i < 3; ++i) wBool(digitKey("DefaultFixed", i), defaultFixed[static_cast<size_t>(i)]);
    for (int i = 0; i < 3; ++i) wBool(digitKey(invertStem, i), invertFlags[static_cast<size_t>(i)]);
    wDouble("eps_Alarm", eps_Alarm);
    wInt("profinversionstyle", profinversionstyle);
    wDouble("depthresolution", depthresolution);
    wDouble("redlevel", redlevel);
    wInt("inversionstyle", inversionstyle);
    wDouble("es", es);
    wBool("L2eps", L2eps);
    wBool("RobustWeights", RobustWeights);
    return batch.commit() && ok;
}

void StartUp() { LoadProgramSettings(); }

bool ClearSettingsFile() {
    IniFile::suppressAllWrites(true);
    std::error_code ec;
    std::filesystem::remove(SettingsFilePath(), ec);
    return !ec;
}

int32_t LoadLanguageSetting() {
    IniFile ini(SettingsFilePath());
    const int32_t v = ini.readInteger(CommonSection, "alang", 0);
    language = (v == 0 || v == 1) ? v : 0;
    return language;
}

}  // namespace quor
