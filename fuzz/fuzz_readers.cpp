// One libFuzzer entry point per reader (of the core, and the DXF and level files of the widget
// floor); the build chooses the reader with a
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
#if defined(QUOR_FUZZ_CRT) || defined(QUOR_FUZZ_BOREHOLES) || defined(QUOR_FUZZ_LOGS)
#include "core/geology/boreholelist.h"
#include "core/geology/crtfile.h"
#include "core/geology/logcurves.h"
#endif
#if defined(QUOR_FUZZ_POLYBLOCK) || defined(QUOR_FUZZ_SEC) || defined(QUOR_FUZZ_BND)
#include "core/files/bndfile.h"
#include "core/files/secfile.h"
#include "core/geology/polygonblock.h"
#endif
#if defined(QUOR_FUZZ_SURFER)
#include "core/survey/planpoints.h"
#include "ui/section/levelset.h"
#endif
#if defined(QUOR_FUZZ_SEGY)
#include "core/survey/segyfile.h"
#endif
#if defined(QUOR_FUZZ_Q2D) || defined(QUOR_FUZZ_PRJ)
#include "core/viewer3d/sections3d.h"
#endif
#if defined(QUOR_FUZZ_DXF)
#include "ui/pictures/dxfpicture.h"
#endif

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
#elif defined(QUOR_FUZZ_CRT)
    // A borehole file through the reader of the borehole editor (".crt", or a borehole list when
    // it is not one), then the log curves normed and drawn as the model section draws them.
    static const std::string path = folder() + "/f.crt";
    writeFile(path, input);
    arcar list;
    CrtReadOptions options;
    options.mtVariant = size > 0 && (data[0] & 1);
    options.editorVisible = size > 0 && (data[0] & 2);
    if (ReadBoreholeFile(path, list, options)) {
        DrawLogCurves(list, 0, -1e4, 1e4, {});
        NormalizeCurves(list);
        CrtFileBytes(list, options.mtVariant);
    }
#elif defined(QUOR_FUZZ_BOREHOLES)
    // A borehole list and the layer file "f.lay" it may name (after a line "#--"); the list's
    // lines parsed one by one as well.
    arcar list;
    if (ReadBoreholeList(writeSet(input, ".txt", {".lay"}), list)) NormalizeCurves(list);
    const arofstrM lines = linesOf(input);
    carotagedata borehole;
    for (const std::string& line : lines) ParseBoreholeListNumbers(line, borehole);
    ParseBoreholeLayerLines(lines, borehole);
#elif defined(QUOR_FUZZ_LOGS)
    // A LAS or text log: the import table with Z in column 1 and parameters in the next columns
    // (the first byte says which), its curves normed and drawn; the pairs of a text curve.
    if (size == 0) return 0;
    const arofstrM lines = linesOf(input.substr(1));
    LogImportTable table;
    table.LoadLines(lines);
    table.SetColumnType(1 + (data[0] & 1), "Z");
    table.SetColumnType(2 - (data[0] & 1), "par1");
    if (data[0] & 2) table.SetColumnType(3, "par2");
    if (data[0] & 4) table.SetColumnUnit(1 + (data[0] & 1), "ft");
    if (data[0] & 8) table.SetColumnUnit(2 - (data[0] & 1), "log");
    arcar list;
    if (table.BuildColumns(LasNullFromLines(lines), 2)) {
        for (size_t c = 0; c < table.curves.size(); ++c) {
            carotagedata b;
            b.curve = table.curves[c];
            b.logScale = table.logFlags[static_cast<size_t>(table.parameterOfCurve[c])] == 1;
            b.normMode = data[0] >> 6;
            list.push_back(std::move(b));
        }
    }
    carotagedata pairs;
    pairs.curve = CurvePairsFromLines(lines);
    pairs.normMode = 1;
    list.push_back(std::move(pairs));
    NormalizeCurves(list);
    DrawLogCurves(list, 0, -1e4, 1e4, {});
#elif defined(QUOR_FUZZ_POLYBLOCK)
    // A polygon model block; the text written of a block read must read back.
    if (size == 0) return 0;
    const bool mt = data[0] & 1;
    PolygonBlock block;
    if (ReadPolygonBlock(linesOf(input.substr(1)), mt, block) == PolygonBlockRead::Read) {
        PolygonBlock again;
        if (ReadPolygonBlock(SplitTextLines(PolygonBlockText(block, "QuorIP1D", mt)), mt, again) !=
            PolygonBlockRead::Read)
            std::abort();
    }
#elif defined(QUOR_FUZZ_SEC)
    // A ".sec" placement file next to the picture it may name ("p.bmp"), then its polygon block.
    static const bool picture = [] {
        writeFile(folder() + "/p.bmp", "BM");
        return true;
    }();
    (void)picture;
    SecPlacement placement;
    std::string why;
    if (ReadSecFile(writeSet(input, ".sec", {}), placement, &why)) {
        PolygonBlock block;
        ReadPolygonBlock(placement.rest, false, block);
    }
#elif defined(QUOR_FUZZ_BND)
    std::vector<BoundaryLine> lines;
    ReadBoundaryFile(writeSet(input, ".bnd", {}), lines);
#elif defined(QUOR_FUZZ_SURFER)
    // The first byte chooses: a point table as the contouring takes it (value column 1 to 8), a
    // level file "LVL2" or a colour list.
    if (size == 0) return 0;
    const std::string_view rest = input.substr(1);
    switch (data[0] % 3) {
    case 0: ScanPointTable(std::string(rest), 1 + (data[0] >> 2) % 8); break;
    default: {
        structlev set;
        std::string error;
        ReadLevelFile(writeSet(rest, data[0] % 3 == 1 ? ".lvl" : ".clr", {}), set, error);
    }
    }
#elif defined(QUOR_FUZZ_SEGY)
    SegyTraces traces;
    std::string error;
    if (ReadSegyTraces(input, traces, error)) SegyTracesToGrey(traces);
#elif defined(QUOR_FUZZ_Q2D)
    // A result file (the first byte: ".q2d" or ".cht", and the parameter shown), meshed with its
    // depth plane as the viewer meshes it.
    if (size == 0) return 0;
    SectionViewerState state;
    fdata read;
    bool twoBlocks = false;
    if (ReadSectionFile(writeSet(input.substr(1), (data[0] & 1) ? ".cht" : ".q2d", {}), read, twoBlocks)) {
        state.parameterIndex = (data[0] >> 1) & 1;
        state.sections.push_back(std::move(read));
        BuildSectionPoints(state, 1);
        RebuildAllSections(state);
        ComputeSectionExtents(state);
    }
#elif defined(QUOR_FUZZ_PRJ)
    // A viewer project and the result file "f.q2d" it may name (after a line "#--").
    SectionViewerState state;
    OpenViewerProject(state, writeSet(input, ".prj", {".q2d"}));
#elif defined(QUOR_FUZZ_DXF)
    // With a lower limit than the program's: the same cut-offs, reached in a tenth of a second
    // under the sanitizers instead of ten.
    VectorPicture picture;
    std::string error;
    ReadDxfPicture(writeSet(input, ".dxf", {}), picture, error, 20000);
#else
#error "choose a reader with QUOR_FUZZ_<NAME>"
#endif
    return 0;
}
