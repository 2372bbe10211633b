#include "core/files/opendata.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/files/foreign_readers.h"
#include "core/settings/host.h"
#include "core/project/lines.h"
#include "core/settings/messages.h"
#include "core/project/modelundo.h"
#include "core/project/startmodel.h"
#include "core/files/nativefile.h"
#include "core/project/prepare.h"
#include "core/files/projectstream.h"
#include "core/settings/settings.h"
#include "core/files/textfile.h"
#include "core/numerics/parallel.h"

namespace quor {

namespace {

struct ReaderTable {
    std::map<std::string, DataReader> readers;
    ProjectReader projectReader;
};

ReaderTable& table() {
    static ReaderTable t = [] {
        ReaderTable r;
        r.readers["qlf"] = [](const std::string& f, ProfileData& p) { return ReadNativeDataFile(f, p); };
        r.readers["vmd"] = ReadVmdFile;
        r.readers["dat"] = ReadDatFile;
        r.readers["dtg"] = ReadDtgFile;
        r.readers[".es"] = ReadEsFile;
        r.readers[".amp"] = ReadAmpFile;
        r.readers[".xml"] = ReadXmlFile;
        r.readers["usf"] = ReadUsfFile;
        r.readers["ves"] = ReadVesFile;
        r.projectReader = [](const std::string& f, po& state, bool modelsOnly) {
            std::string error;
            return OpenProject(f, state, modelsOnly, error);
        };
        return r;
    }();
    return t;
}

bool loading = false;
bool lastOpenChangedProject = false;

// The layout's size class of a line: no station, one station, more.
int sizeClass(size_t stations) { return std::min<int>(1, static_cast<int>(stations) - 1); }

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Runs every reader whose key matches the extension, in the fixed order; the last result counts.
bool readByExtension(const std::string& ext, const std::string& fileName, ProfileData& profile) {
    struct Key {
        const char* key;
        bool equal;
    };
    static const Key keys[] = {{"qlf", false}, {"vmd", false}, {"dat", false},  {"dtg", false}, {".es", true},
                               {".amp", true}, {".xml", true}, {"usf", false}, {"ves", false}};
    bool ok = false;
    for (const Key& k : keys) {
        if (k.equal ? ext != k.key : !contains(ext, k.key)) continue;
        const auto it = table().readers.find(k.key);
        ok = it != table().readers.end() && it->second && it->second(fileName, profile);
    }
    return ok;
}

bool hasModel(const StationData& s) { return !s.depth.empty() || !s.thickness.empty(); }

// Computes every working station (with MT response and misfit), showing the progress.
void computeAll(bool buildModels, bool modelsFromFile) {
    auto& w = project.profile.lineStations;
    const size_t n = w.size();
    // The start models first, in chunks on several threads (each station's own, from its data
    // and the settings alone), then the forward computation station by station.
    if (buildModels) {
        constexpr size_t kStationChunk = 64;
        ForEachChunk(static_cast<int>((n + kStationChunk - 1) / kStationChunk), [&](int c) {
            const size_t from = static_cast<size_t>(c) * kStationChunk, to = std::min(n, from + kStationChunk);
            for (size_t i = from; i < to; ++i) {
                StationData& s = w[i];
                if (!newProjectFlag && !s.params[0].empty()) {
                    // data were added: a station that has a model keeps it
                } else if (modelsFromFile && !s.params[0].empty()) {
                    DepthsFromThicknesses(s);
                } else {
                    BuildStartModels(s, ForwardModelDefaultFieldCurveIndex, ForwardModelDefaultDivideType,
                                     ForwardModelDefaultParamType, ForwardModelDefaultDimensionType,
                                     ForwardModelDefaultDimensionIndex, ForwardModelDefaultLayer_numb,
                                     ForwardModelDefaultThicknessKoeff, ForwardModelDefaultParamKoeff);
                    if (hasModel(s)) DepthsFromThicknesses(s);
                }
            }
        });
    }
    // The progress is shown, and the window served, when the shown percentage changes, and at
    // least every two thousandths of a second: a survey of tens of thousands of stations computes
    // each in microseconds, and serving the window after every one took longer than the work.
    constexpr auto kServeInterval = std::chrono::milliseconds(2);
    int shown = -1;
    auto served = std::chrono::steady_clock::now();
    for (size_t i = 0; i < n; ++i) {
        StationData& s = w[i];
        EngineComputeStation(s, true, true);
        const double percent = static_cast<double>(i + 1) / static_cast<double>(n) * 100.0;
        const int rounded = RoundToInt(percent);
        const auto now = std::chrono::steady_clock::now();
        if (rounded == shown && now - served < kServeInterval) continue;
        host().setStatusText(5, std::to_string(rounded) + MessageText(79));
        host().processMessages();
        shown = rounded;
        served = std::chrono::steady_clock::now();
    }
}

// Everything an open may replace: the project and the globals that a project file, a data
// read or the preparation brings. Taken before the open and put back when it fails at any point,
// with the forward engine's geometry of the restored profile. What the host shows (the layout's
// kind selections, the save commands) is changed only once the open is accepted.
struct OpenSnapshot {
    po state = project;
    // The project's own station arrays: the views share them, so a failed open puts the saved
    // stations back into these very arrays and the views stay connected.
    StationArray liveStations = sharing(project.profile.stations);
    StationArray liveLineStations = sharing(project.profile.lineStations);
    SettingsSnapshot settings = CaptureSettings();
    arcar boreholeData = boreholes;
    DataReadGlobals dataRead;
    int32_t zone = utmZone;
    bool kmUnits = utmKmUnits;
    double waterDepth = waterThickness;
    std::string boreholeFile = boreholeFilePath, boreholeProject = boreholeProjectFile;
    bool hadGeometry = geometryPrepared;

    static StationArray sharing(const StationArray& a) {
        StationArray s;
        s.shareWith(a);
        return s;
    }

    void restore() const {
        project = state;
        // Back into the arrays the views hold (one array when the line's copies are all stations).
        StationArray stations = sharing(liveStations), lineStations = sharing(liveLineStations);
        stations.items() = std::move(project.profile.stations.items());
        project.profile.stations.shareWith(stations);
        if (liveLineStations.sharesWith(liveStations)) {
            project.profile.lineStations.shareWith(stations);
        } else {
            lineStations.items() = std::move(project.profile.lineStations.items());
            project.profile.lineStations.shareWith(lineStations);
        }
        ApplySettings(settings);
        boreholes = boreholeData;
        dataRead.restore();
        utmZone = zone;
        utmKmUnits = kmUnits;
        waterThickness = waterDepth;
        boreholeFilePath = boreholeFile;
        boreholeProjectFile = boreholeProject;
        if (hadGeometry && !project.profile.sp.empty()) {
            try {
                EnginePrepareElectrodeGeometry(project.profile);
            } catch (const std::exception&) {
            }
        }
    }
};

// Whether the spacings of a file whose data were just added to the project compute, judged as
// the file alone is judged when it opens as a new project (MeasuredSpacingsCompute): the merged
// profile computes through the project's own spacings even when none of the file's does, and the
// file's stations would join with nothing to compute. The file's spacings are the columns where a
// station of the file holds a value (a column it gives no value is not its measurement, whether
// the read appended it or found it in the project's table). The forward engine's geometry is
// prepared for those columns alone; the preparation of the project (or the restore of a refused
// open) prepares it again.
bool addedSpacingsCompute(const ProfileData& merged) {
    std::vector<size_t> own;
    for (size_t c = 0; c < merged.sp.size(); ++c) {
        for (const StationData& s : merged.lineStations) {
            if (!s.awaitingPreparation) continue;  // a station the project held
            if (StationHoldsValueAt(s, c)) {
                own.push_back(c);
                break;
            }
        }
    }
    ProfileData alone;
    alone.frequencies = merged.frequencies;
    alone.hasMn = merged.hasMn;
    for (arofdoubleM ProfileData::*table : {&ProfileData::sp, &ProfileData::mn, &ProfileData::ax, &ProfileData::bx,
                                            &ProfileData::mx, &ProfileData::nx, &ProfileData::ay, &ProfileData::by,
                                            &ProfileData::my, &ProfileData::ny}) {
        const arofdoubleM& from = merged.*table;
        if (from.size() != merged.sp.size()) continue;  // not a column array of this table
        for (size_t c : own) (alone.*table).push_back(from[c]);
    }
    EnginePrepareElectrodeGeometry(alone);
    return PreparedLayoutComputes(alone);
}

// A station of the project before a read: its index in the array of all stations and what
// tells it from the others.
struct HeldStation {
    int32_t index = -1;
    std::string name;
    double x = 0.0, y = 0.0;
};

HeldStation heldStation(const po& state) {
    const ProfileData& p = state.profile;
    const int32_t shown = state.currentStation;
    if (shown < 0 || static_cast<size_t>(shown) >= p.lineStations.size()) return {};
    const StationData& s = p.lineStations[static_cast<size_t>(shown)];
    // Without lines the working stations are the array of all stations.
    const int32_t index = p.lines.empty() || p.lineStations.sharesWith(p.stations) ? shown : s.lineIndex;
    if (index < 0 || static_cast<size_t>(index) >= p.stations.size()) return {};
    return {index, s.name, s.x, s.y};
}

bool sameStation(const StationData& s, const HeldStation& h) {
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return s.name == h.name && same(s.x, h.x) && same(s.y, h.y);
}

// After data were added, the station that was current before, on the line shown: the line shown
// before is shown again when it lists the station, else the first line that lists it; -1 when
// it is not found or no line lists it. The stations held come first in the array of all stations,
// in their order, unless the locations table left some out: the station is looked for at its
// index, then among all.
int32_t showStationBeforeAdd(po& state, const HeldStation& held, int32_t lineBefore) {
    ProfileData& p = state.profile;
    if (held.index < 0) return -1;
    int32_t marked = -1;  // in the array of all stations
    if (static_cast<size_t>(held.index) < p.stations.size() && sameStation(p.stations[static_cast<size_t>(held.index)], held))
        marked = held.index;
    for (size_t i = 0; marked < 0 && i < p.stations.size(); ++i)
        if (sameStation(p.stations[i], held)) marked = static_cast<int32_t>(i);
    if (marked < 0) return -1;
    if (p.lines.empty()) return static_cast<size_t>(marked) < p.lineStations.size() ? marked : -1;
    const auto lists = [&p, marked](int32_t line) {
        if (line < 0 || static_cast<size_t>(line) >= p.lines.size()) return false;
        const auto& st = p.lines[static_cast<size_t>(line)].stations;
        return std::find(st.begin(), st.end(), marked) != st.end();
    };
    if (!lists(p.currentLine)) {
        int32_t line = lists(lineBefore) ? lineBefore : -1;
        for (int32_t n = 0; line < 0 && static_cast<size_t>(n) < p.lines.size(); ++n)
            if (lists(n)) line = n;
        if (line < 0) return -1;
        SelectLine(state, line, false);
        host().setLineSelector(static_cast<int>(p.lines.size()), line);
    }
    for (size_t j = 0; j < p.lineStations.size(); ++j)
        if (p.lineStations[j].lineIndex == marked) return static_cast<int32_t>(j);
    return -1;
}

// A read that refused to add the file's data says why, as does a file refused for a reason of
// its own (reason); any other failure is "Error in data file".
void failedRead(const std::string& reason) {
    std::string refusal = TakeDataAddRefusal();
    if (refusal.empty()) refusal = reason;
    host().showMessage(refusal.empty() ? MessageText(80) : refusal);
    host().setStatusText(5, "");
    newProjectFlag = true;
}

}  // namespace

void RegisterDataReader(const std::string& key, DataReader reader) {
    if (reader) table().readers[key] = std::move(reader);
    else table().readers.erase(key);
}

void RegisterProjectReader(ProjectReader reader) { table().projectReader = std::move(reader); }

bool ProjectBusy() { return loading || inversionRunning; }

bool OpenDataFile(int mode, const std::string& fileName) {
    if (ProjectBusy()) return false;
    loading = true;
    struct ClearLoading {
        ~ClearLoading() { loading = false; }
    } clearLoading;

    newProjectFlag = true;
    lastOpenChangedProject = false;
    TakeDataAddRefusal();  // a refusal of an earlier read is not this open's
    TakeDataReadNotice();
    const std::string ext = LowerAscii(std::filesystem::path(fileName).extension().string());
    const bool projectFile = mode == 1 || mode == 2 || (mode == 0 && contains(ext, "qlp"));

    // The readers work on a scratch copy, so the project is replaced only by a successful read;
    // a failure after the read (preparation, first computation) puts everything back.
    const OpenSnapshot before;
    // The station shown, to be found again among the stations after data are added to them.
    const HeldStation shownBefore = heldStation(project);
    bool ok = false;
    std::string reason;
    try {
        if (!projectFile) {
            ProfileData scratch = project.profile;
            ok = readByExtension(ext, fileName, scratch);
            if (ok) {
                project.profile = std::move(scratch);
                const bool modelsFromFile =
                    contains(ext, "dat") || contains(ext, "dtg") || ext == ".es" || ext == ".xml";
                if (newProjectFlag) project.profile.fileName = fileName;
                // A layout that computes no measured spacing is refused here as the project
                // reader refuses a layout that computes nothing: opened, it would be saved as a
                // project or as observed data (which leave out the spacings without a value) that
                // no longer open. Added data are judged by the file's own spacings first, before
                // the preparation asks anything.
                const bool fileComputes = newProjectFlag || addedSpacingsCompute(project.profile);
                if (fileComputes) PrepareProject(project.profile);
                if (!fileComputes || !MeasuredSpacingsCompute(project.profile)) {
                    reason = std::string("Error in data file: ") + UnusableLayoutReason;
                    ok = false;
                } else {
                    computeAll(true, modelsFromFile);
                }
            }
        } else {
            const ProjectReader& reader = table().projectReader;
            ok = reader && reader(fileName, project, mode == 2);
            if (ok) {
                inversionRunning = false;  // a stream saved during an inversion must not block the program
                computeAll(false, false);
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        before.restore();
        failedRead(reason);
        TakeDataReadNotice();
        return false;
    }
    // What the read left out of the file (stations with too few values) is said once the file is
    // open.
    const std::string notice = TakeDataReadNotice();

    // A new project from a data file is a survey of its own: the boreholes and the borehole file
    // of the project it replaces are not its (added data keep them; a project file brings its
    // own).
    if (!projectFile && newProjectFlag) {
        boreholes.clear();
        boreholeFilePath.clear();
        boreholeProjectFile.clear();
    }

    host().setStatusText(5, "");
    ShowAcceptedProfile(project.profile);
    RebuildLineList(project, false);
    const bool added = !newProjectFlag;
    const int32_t kept = added ? showStationBeforeAdd(project, shownBefore, before.state.profile.currentLine) : -1;
    ProfileData& p = project.profile;
    const int32_t count = static_cast<int32_t>(p.lineStations.size());
    if (kept >= 0) project.currentStation = kept;
    if (project.currentStation < 0 || project.currentStation >= count) project.currentStation = count > 0 ? 0 : -1;
    // Added data go to the layout shown when the line shown before is of the same size class (no
    // station, one, more) and the layout takes the line: the views of a kind the project did
    // not hold (added chargeability brings its sections, axes and curves) join the others,
    // which stay as they were, and the station shown stays current. Otherwise the layout is
    // built anew, as after an open, still at the station shown before an add.
    if (!added || count == 2 || sizeClass(before.state.profile.lineStations.size()) != sizeClass(p.lineStations.size()) ||
        !host().showAddedData(project, kept)) {
        host().createLayout(ProgramStyle);
        if (kept >= 0) host().gotoStation(kept, false);
    }
    ResetUndo(project.undoRecord);
    PushUndo(project.undoRecord);
    lastOpenChangedProject = added || mode == 2;
    newProjectFlag = true;
    if (!notice.empty()) host().showMessage(notice);
    return true;
}

bool TakeOpenChangedProject() { return std::exchange(lastOpenChangedProject, false); }

}  // namespace quor
