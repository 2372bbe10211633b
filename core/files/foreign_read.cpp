// The readers of the foreign formats: read the file, convert it, and read the native text into
// a scratch copy of the profile, which replaces the profile only when everything succeeded.
#include <algorithm>
#include <cmath>

#include "core/numerics/emratio.h"
#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/files/nativefile.h"
#include "core/project/linegeometry.h"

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

// Gives the stations of a ".dat" read (from `first` on) the models of its ".res" file. A model
// goes to the station at its position, as the preparation will place the stations: a station
// that the position file leaves without a position takes its place among the others in the
// file's order, as the preparation places it (PlaceStationsInOrder over the same stations). A
// model without a position, or of a position that no station has, goes to the station of its own
// ordinal. A model never replaces another: the models that name a station's position come first,
// the first of them takes it and a later one goes on to the next station at that position; a
// model left without a station (its stations, or its ordinal station, have their models) is not
// applied.
void applyDatModels(StationArray& stations, size_t first, const std::vector<FileModel>& models) {
    auto& st = stations.items();
    arofdoubleM placed(st.size());
    for (size_t i = 0; i < st.size(); ++i) placed[i] = st[i].linePos;
    PlaceStationsInOrder(placed);
    std::vector<bool> taken(st.size(), false);
    std::vector<size_t> target(models.size(), st.size());  // st.size(): no station
    std::vector<bool> byPosition(models.size(), false);
    for (size_t k = 0; k < models.size(); ++k) {
        const double at = models[k].position;
        if (!HasLinePosition(at)) continue;  // no position: matches none, not even another missing one
        for (size_t i = first; i < st.size(); ++i) {
            if (!(std::fabs(placed[i] - at) < 0.01)) continue;
            byPosition[k] = true;
            if (taken[i]) continue;
            taken[i] = true;
            target[k] = i;
            break;
        }
    }
    for (size_t k = 0; k < models.size(); ++k) {
        const size_t i = first + k;
        if (byPosition[k] || i >= st.size() || taken[i]) continue;
        taken[i] = true;
        target[k] = i;
    }
    for (size_t k = 0; k < models.size(); ++k)
        if (target[k] < st.size()) ApplyFileModel(st[target[k]], models[k]);
}

constexpr const char* unreadable = "Error in data file: the file cannot be read.";

// A failed conversion: its reason, when it gives one, replaces "Error in data file".
bool refused(const std::string& reason) {
    if (!reason.empty()) SetDataReadRefusal(reason);
    return false;
}

// Why a ".dat" or ".dtg" read keeps no station, when its converter read none that gives values.
std::string noStationText(const std::vector<ConvertedStation>& stations, const std::string& stopped) {
    if (!stopped.empty()) return "Error in data file: " + stopped;
    if (stations.empty()) return "Error in data file: the file ends before its first station.";
    if (std::any_of(stations.begin(), stations.end(), [](const ConvertedStation& s) { return s.givesValues; })) return {};
    return "Error in data file: no station of the file gives " + std::to_string(MinStationValues) +
           " values; the first, " + ShownStationName(stations.front().name) + " at line " +
           std::to_string(stations.front().line) + ", gives fewer.";
}

// Where the file says how many stations it holds and fewer are read, the open says so.
void tellStationsNotRead(size_t declared, const std::vector<ConvertedStation>& stations, size_t kept,
                         const std::string& stopped = {}) {
    if (const std::string text = StationsNotReadText(declared, stations, kept, stopped); !text.empty())
        SetDataReadNotice(text);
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
    if (!conv.ok) return refused(conv.refusal);
    const arofstrM res = companionLines(path, ".res", haveRes);
    const bool read = ReadNativeText(conv.text, profile, [&](ProfileData& p, size_t first) {
        tellStationsNotRead(conv.stationsDeclared, conv.stations, p.lineStations.size() - first);
        topographyPointsOriginal.clear();
        if (!haveRes) return;
        const size_t count = p.lineStations.size() - first;
        applyDatModels(p.lineStations, first, ParseModelFile(res, false, conv.chargeability, count));
    });
    return read || refused(noStationText(conv.stations, {}));
}

bool ReadDtgFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    bool haveDpr = false, haveRes = false;
    const arofstrM dpr = companionLines(path, ".dpr", haveDpr);
    const DtgConversion conv = ConvertDtgToNative(*lines, haveDpr ? &dpr : nullptr);
    if (!conv.ok) return refused(conv.refusal);
    const arofstrM res = companionLines(path, ".res", haveRes);
    const bool read = ReadNativeText(conv.text, profile, [&](ProfileData& p, size_t first) {
        tellStationsNotRead(conv.stationsDeclared, conv.stations, p.lineStations.size() - first, conv.stopped);
        if (!haveRes) return;
        auto& st = p.lineStations;
        const std::vector<FileModel> models = ParseModelFile(res, true, conv.chargeability, st.size() - first);
        for (size_t k = 0; k < models.size(); ++k) ApplyFileModel(st[first + k], models[k]);
    });
    return read || refused(noStationText(conv.stations, conv.stopped));
}

bool ReadVmdFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    const TextConversion conv = ConvertVmdToNative(*lines);
    if (!conv.ok) return refused(conv.refusal);
    if (!ReadNativeText(conv.text, profile)) return false;
    emFiltersPending = true;
    return true;
}

namespace {

// Says which stations a ".ves" read leaves out for want of values: a file of no other station is
// refused with that reason, and a file that opens shows it once open.
bool tellLeftOut(const VesConversion& conv, bool read, bool withLines) {
    const std::string leftOut = VesLeftOutText(conv.leftOut, withLines);
    // The reason of a table that gives nothing speaks of the user's ".ves" file, not of a table
    // converted from another format.
    if (!read && !conv.ok && leftOut.empty()) return withLines ? refused(conv.refusal) : false;
    if (leftOut.empty()) return read;
    const bool noneKept = std::none_of(conv.stations.begin(), conv.stations.end(),
                                       [](const VesStationResult& s) { return s.keptByNativeReader; });
    if (!read && noneKept) SetDataReadRefusal("Error in data file: no station of the file gives 3 values.\n" + leftOut);
    if (read) SetDataReadNotice(leftOut);
    return read;
}

// withLines: the lines are the user's ".ves" file (not a table converted from another format), so
// a message may name them.
bool readVesLines(const arofstrM& vesLines, ProfileData& profile, bool withLines) {
    const VesConversion conv = ConvertVesToNative(vesLines);
    return tellLeftOut(conv, conv.ok && ReadNativeText(conv.text, profile), withLines);
}

}  // namespace

bool ReadVesFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return refused(unreadable);
    return readVesLines(*lines, profile, true);
}

bool ReadUsfFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    const VesConversion conv = ConvertUsfToNative(*lines);
    return conv.ok && ReadNativeText(conv.text, profile);
}

bool ReadEsFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return refused(unreadable);
    const EsConversion es = ConvertEsToVes(*lines);
    if (!es.ok || es.points.empty()) return refused(es.refusal);
    const VesConversion ves = ConvertVesToNative(SplitTextLines(es.vesText));
    if (!ves.ok && VesLeftOutText(ves.leftOut, false).empty())
        return refused("Error in data file: no point of the file gives a resistivity or a chargeability at a spacing "
                       "its array places (a \"data\" or \"ip\" list and an array of at least \"a1m\").");
    if (!ves.ok) return tellLeftOut(ves, false, false);
    const bool read = tellLeftOut(ves, ReadNativeText(ves.text, profile, [&](ProfileData& p, size_t first) {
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
    }), false);
    // The points left out for want of their array are named with the stations left out.
    if (read && !es.notice.empty()) {
        const std::string others = TakeDataReadNotice();
        SetDataReadNotice(es.notice + (others.empty() ? "" : "\n" + others));
    }
    return read;
}

bool ReadXmlFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path, true);
    if (!lines) return false;
    const TextConversion conv = ConvertXmlToVes(*lines);
    if (!conv.ok) return refused(conv.refusal);
    return readVesLines(SplitTextLines(conv.text), profile, false);
}

bool ReadAmpFile(const std::string& path, ProfileData& profile) {
    const auto lines = ReadForeignFileLines(path);
    if (!lines) return false;
    const TextConversion conv = ConvertAmpToVes(*lines);
    if (!conv.ok) return refused(conv.refusal);
    return readVesLines(SplitTextLines(conv.text), profile, false);
}

}  // namespace quor
