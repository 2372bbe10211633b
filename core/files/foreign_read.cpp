// The readers of the foreign formats: read the file, convert it, and read the native text into
// a scratch copy of the profile, which replaces the profile only when everything succeeded.
#include <cmath>

#include "core/numerics/emratio.h"
#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/files/nativefile.h"

namespace quor {

namespace {

arofstrM companionLines(const std::string& path, std::string_view extension, bool& found) {
    found = false;
    if (const auto companion = FindCompanionFile(path, extension))
        if (auto lines = ReadForeignFileLines(*companion)) {
            found = true;
            return std::move(*lines);
        }
    return {};
}

// A failed conversion: its reason, when it gives one, replaces "Error in data file".
bool refused(const std::string& reason) {
    if (!reason.empty()) SetDataReadRefusal(reason);
    return false;
}

}  // namespace

bool ReadNativeText(const std::string& nativeText, ProfileData& profile, const AfterNativeRead& after) {
    ProfileData scratch = profile;
    const size_t held = scratch.stations.size();
    // The converted text carries no lines block: a new project starts without lines, and data
    // added to the loaded project keep its lines (the new stations join a line when the user
    // selects them in the line settings).
    if (!ReadNativeDataText(nativeText, scratch)) return false;
    // Stations held before an adding read stay first; the file's stations follow them.
    const size_t firstAppended = newProjectFlag ? 0 : std::min(held, scratch.lineStations.size());
    if (after) after(scratch, firstAppended);
    profile = std::move(scratch);
    return true;
}

bool ReadDatFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    bool haveDpr = false, haveRes = false;
    const arofstrM dpr = companionLines(path, ".dpr", haveDpr);
    const DatConversion conv = ConvertDatToNative(*lines, haveDpr ? &dpr : nullptr);
    if (!conv.ok) return false;
    const arofstrM res = companionLines(path, ".res", haveRes);
    return ReadNativeText(conv.text, profile, [&](ProfileData& p, size_t first) {
        topographyPointsOriginal.clear();
        if (!haveRes) return;
        auto& st = p.lineStations;
        const size_t count = st.size() - first;
        const std::vector<FileModel> models = ParseModelFile(res, false, conv.chargeability, count);
        for (size_t k = 0; k < models.size(); ++k) {
            size_t target = first + k;
            for (size_t i = first; i < st.size(); ++i)
                if (std::fabs(st[i].linePos - models[k].position) < 0.01) {
                    target = i;
                    break;
                }
            ApplyFileModel(st[target], models[k]);
        }
    });
}

bool ReadDtgFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    bool haveDpr = false, haveRes = false;
    const arofstrM dpr = companionLines(path, ".dpr", haveDpr);
    const DtgConversion conv = ConvertDtgToNative(*lines, haveDpr ? &dpr : nullptr);
    if (!conv.ok) return false;
    const arofstrM res = companionLines(path, ".res", haveRes);
    return ReadNativeText(conv.text, profile, [&](ProfileData& p, size_t first) {
        if (!haveRes) return;
        auto& st = p.lineStations;
        const std::vector<FileModel> models = ParseModelFile(res, true, conv.chargeability, st.size() - first);
        for (size_t k = 0; k < models.size(); ++k) ApplyFileModel(st[first + k], models[k]);
    });
}

bool ReadVmdFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    const TextConversion conv = ConvertVmdToNative(*lines);
    if (!conv.ok || !ReadNativeText(conv.text, profile)) return false;
    emFiltersPending = true;
    return true;
}

namespace {

bool readVesLines(const arofstrM& vesLines, ProfileData& profile) {
    const VesConversion conv = ConvertVesToNative(vesLines);
    return conv.ok && ReadNativeText(conv.text, profile);
}

}  // namespace

bool ReadVesFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    return lines && readVesLines(*lines, profile);
}

bool ReadUsfFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    const VesConversion conv = ConvertUsfToNative(*lines);
    return conv.ok && ReadNativeText(conv.text, profile);
}

bool ReadEsFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    const EsConversion es = ConvertEsToVes(*lines);
    if (!es.ok || es.points.empty()) return refused(es.refusal);
    const VesConversion ves = ConvertVesToNative(SplitTextLines(es.vesText));
    if (!ves.ok) return false;
    return ReadNativeText(ves.text, profile, [&](ProfileData& p, size_t first) {
        // Pair the appended stations with their points: the ".ves" stations in order, each the
        // next point of the same name; points and stations that were dropped are passed over.
        std::vector<std::pair<const std::string*, const EsPointModel*>> kept;
        size_t next = 0;
        for (const VesStationResult& vs : ves.stations) {
            const EsPointModel* match = nullptr;
            for (size_t i = next; i < es.points.size(); ++i)
                if (es.points[i].vesName == vs.name) {
                    match = &es.points[i];
                    next = i + 1;
                    break;
                }
            if (vs.keptByNativeReader) kept.emplace_back(&vs.name, match);
        }
        auto& st = p.lineStations;
        if (kept.size() != st.size() - first) return;  // the pairing is not certain
        for (size_t k = 0; k < kept.size(); ++k)
            if (st[first + k].name != *kept[k].first) return;
        for (size_t k = 0; k < kept.size(); ++k)
            if (kept[k].second && kept[k].second->hasModel) ApplyFileModel(st[first + k], kept[k].second->model);
    });
}

bool ReadXmlFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path, true);
    if (!lines) return false;
    const TextConversion conv = ConvertXmlToVes(*lines);
    if (!conv.ok) return refused(conv.refusal);
    return readVesLines(SplitTextLines(conv.text), profile);
}

bool ReadAmpFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    const TextConversion conv = ConvertAmpToVes(*lines);
    return conv.ok && readVesLines(SplitTextLines(conv.text), profile);
}

}  // namespace quor
