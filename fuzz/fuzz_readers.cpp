// One libFuzzer entry point per reader of the core; the build chooses the reader with a
// QUOR_FUZZ_<NAME> definition; errors go to a silent host. Readers of files get the input as a file in a private temporary
// folder; where a reader also reads companion files, a line "#--" in the input starts the next
// companion (".dpr", then ".res").
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/boundaries.h"
#include "core/files/foreign_readers.h"
#include "core/files/modelfiles.h"
#include "core/files/nativefile.h"
#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/files/textfile.h"
#include "core/looks/chartlook.h"
#include "core/looks/fonttext.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"
#include "modelling/mtfiles.h"

namespace {

using namespace quor;

// Kept alive to the end of the process: the exit handler removes the folder.
const std::string& folder() {
    static const std::string* path = [] {
        auto* p = new std::string((std::filesystem::temp_directory_path() / "quor-fuzz-XXXXXX").string());
        if (!::mkdtemp(p->data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return p;
    }();
    return *path;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input cut at lines "#--": the main part first, then the companions in order.
std::vector<std::string_view> parts(std::string_view input, size_t most) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < most) {
        const size_t at = input.find("\n#--\n");
        if (at == std::string_view::npos) break;
        out.push_back(input.substr(0, at + 1));
        input.remove_prefix(at + 5);
    }
    out.push_back(input);
    return out;
}

// Writes the main file "f<ext>" and its companions (a missing companion is removed).
std::string writeSet(std::string_view input, const std::string& ext, std::vector<std::string> companions) {
    const auto p = parts(input, companions.size() + 1);
    const std::string base = folder() + "/f";
    writeFile(base + ext, p[0]);
    for (size_t i = 0; i < companions.size(); ++i) {
        std::error_code ec;
        if (i + 1 < p.size())
            writeFile(base + companions[i], p[i + 1]);
        else
            std::filesystem::remove(base + companions[i], ec);
    }
    return base + ext;
}

void resetGlobals() {
    static bool once = [] {
        IniFile::suppressAllWrites(true);
        return true;
    }();
    (void)once;
    RestoreDefaultSettings();
    project = po{};
}

arofstrM linesOf(std::string_view input) { return SplitTextLines(DecodeTextBytes(input)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    resetGlobals();
    ProfileData profile;
#if defined(QUOR_FUZZ_NATIVE)
    ReadNativeDataText(input, profile);
#elif defined(QUOR_FUZZ_STREAM)
    po state;
    std::string error;
    ReadProjectStreamBytes(input, state, error);
#elif defined(QUOR_FUZZ_OPEN)
    // A project file through the open routine with the real forward engine: the read, the
    // electrode geometry and the first computation of every station.
    static const bool registered = [] {
        RegisterModellingEngine();
        return true;
    }();
    (void)registered;
    inversionRunning = false;
    OpenDataFile(1, writeSet(input, ".qlp", {}));
#elif defined(QUOR_FUZZ_TEXTMODELS)
    // A native data file, then the model part of a text project.
    const auto p = parts(input, 2);
    if (ReadNativeDataText(p[0], profile) && p.size() > 1) ReadTextProjectModels(linesOf(p[1]), 0, profile);
#elif defined(QUOR_FUZZ_DAT)
    ReadDatFile(writeSet(input, ".dat", {".dpr", ".res"}), profile);
#elif defined(QUOR_FUZZ_DTG)
    ReadDtgFile(writeSet(input, ".dtg", {".dpr", ".res"}), profile);
#elif defined(QUOR_FUZZ_VMD)
    ReadVmdFile(writeSet(input, ".vmd", {}), profile);
#elif defined(QUOR_FUZZ_VES)
    ReadVesFile(writeSet(input, ".ves", {}), profile);
#elif defined(QUOR_FUZZ_USF)
    ReadUsfFile(writeSet(input, ".usf", {}), profile);
#elif defined(QUOR_FUZZ_ES)
    ReadEsFile(writeSet(input, ".es", {}), profile);
#elif defined(QUOR_FUZZ_XML)
    ReadXmlFile(writeSet(input, ".xml", {}), profile);
#elif defined(QUOR_FUZZ_AMP)
    ReadAmpFile(writeSet(input, ".amp", {}), profile);
#elif defined(QUOR_FUZZ_MODELS)
    // The first byte chooses the variant; the rest is a model file.
    if (size == 0) return 0;
    const arofstrM lines = linesOf(input.substr(1));
    ParseModelFile(lines, data[0] & 1, data[0] & 2, data[0] >> 2);
    VesAttributes attr;
    for (const std::string& line : lines) ParseVesAttributeLine(line, attr);
#elif defined(QUOR_FUZZ_MOD1D)
    ParseMod1dLines(linesOf(input));
#elif defined(QUOR_FUZZ_MOD2D)
    GridModel grid;
    ParseGridModelLines(linesOf(input), grid);
#elif defined(QUOR_FUZZ_BLN)
    std::vector<xypoint> points;
    bool hasXY = false;
    ParseBoundaryLines(linesOf(input), points, hasXY);
#elif defined(QUOR_FUZZ_LOOKS)
    // The first byte chooses the parser; the rest is the look text.
    if (size == 0) return 0;
    const std::string_view text = input.substr(1);
    switch (data[0] % 8) {
    case 0: TextToBrush(text); break;
    case 1: TextToPen(text); break;
    case 2: TextToGradient(text); break;
    case 3: TextToChartFont(text); break;
    case 4: TextToShadow(text); break;
    case 5: {
        AxisLookRecord axis;
        try {
            AxisFromText(axis, text, data[0] & 8);
        } catch (const LookTextError&) {  // the documented failure of a bad field
        }
        break;
    }
    case 6: TextToFont(text); break;
    default: {
        struct Series : SeriesLookTarget {
            SeriesLook look;
            ChartSeriesType type;
            SeriesLook& seriesLook() override { return look; }
            ChartSeriesType seriesType() const override { return type; }
        } series;
        series.type = static_cast<ChartSeriesType>((data[0] >> 3) % 7);
        try {
            SeriesLookFromText(&series, text);
        } catch (const LookTextError&) {
        }
    }
    }
#elif defined(QUOR_FUZZ_INI)
    const std::string path = folder() + "/settings.ini";
    writeFile(path, input);
    SetSettingsFilePath(path);
    LoadProgramSettings();
    IniFile ini(path);
    for (const std::string& section : ini.readSections())
        for (const std::string& key : ini.readSectionKeys(section)) ini.readFloat(section, key, 0.0);
#elif defined(QUOR_FUZZ_MT)
    // MT data attach to the stations of a loaded profile (three stations at 0, 10 and 20).
    po state;
    std::string error;
    if (!ReadNativeDataText("0 0\n1 2 4\n{\nA\n0\nro_a 1 2 3\n}\n{\nB\n10\nro_a 1 2 3\n}\n"
                            "{\nC\n20\nro_a 1 2 3\n}\n",
                            state.profile))
        std::abort();
    if (size > 0 && (data[0] & 1))
        LoadMDFDataText(state, input.substr(1), "f.mdf", error);
    else
        LoadMTDataText(state, input.substr(size > 0 ? 1 : 0), error);
#else
#error "choose a reader with QUOR_FUZZ_<NAME>"
#endif
    return 0;
}
