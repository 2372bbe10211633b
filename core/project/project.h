// The one project state: the global `project` of type `po`, the undo record and the plan
// records of the lines dialog.
#pragma once

#include <array>
#include <string>

#include "core/project/dataconfig.h"

namespace quor {

// One saved state of a station's data and model.
struct undounit : LayerModel {
    int32_t stationIndex = -1;
    PerKind<ararofdoubleM> observed;
    PerKind<ararofdoubleM> computed;
    PerKind<ararofdoubleM> weights;
    // A state of the whole line (a model file loaded onto it): the model of every station of the
    // current line, in the line's order; empty for a state of one station.
    std::vector<LayerModel> lineModels;
};

inline constexpr int UndoSlotCount = 30;

// Qt defines "slots" as a keyword macro; keep the field's name intact when a Qt header came first
// (GUI code that reads the field includes this header before Qt or uses QT_NO_KEYWORDS).
#pragma push_macro("slots")
#undef slots
// The model undo record: at most 30 states in slots; a larger counter is a later state.
struct undo {
    undo() { useCounters.fill(-1); }
    std::array<int32_t, UndoSlotCount> useCounters{};  // -1 marks an empty slot
    std::array<undounit, UndoSlotCount> slots;
    bool pushed = false;
    int32_t cursor = -1;  // use counter of the state shown; -1 after a reset
};
#pragma pop_macro("slots")

// One station on the plan of the lines dialog.
struct p3 {
    std::string name;
    double x = 0.0, y = 0.0, z = 0.0;
    double projX = NoValueMarker;  // foot point on the active line; marker = none
    double projY = 0.0;
    double chainage = 0.0;
    int32_t lineIndex = 0;
    int32_t stationIndex = 0;  // index in ProfileData.stations
    double lineDistance = 1e100;
    bool onLine = false;
    // A position its file gave the station (the marker for none): a station without a location
    // takes it as its given chainage when it joins a line while its file is prepared.
    double givenPosition = NoValueMarker;
};
using ar3 = std::vector<p3>;

// The project state: the project's data, the current selection and the undo record. The views
// of the layout are no part of it (the shell keeps them in its view registry).
struct po {
    ProfileData profile;
    int32_t currentStation = -1;  // index into profile.lineStations
    int32_t activeField = -1;
    int32_t activeLayer = -1;
    int32_t activeCurvePlot = 0;
    int32_t activeModelChart = 0;
    StationData editStation;  // model copy buffer of copy and paste
    undo undoRecord;
};

extern po project;

// Flags of a running inversion.
extern bool stopRequested;  // set by Esc, cleared by every inversion command
extern bool inversionRunning;
extern bool inversionRefreshViews;

// Checks the invariants of the record types. Returns an empty text when all hold, else
// a description of the first broken one.
//  1. the ten spacing-table arrays have one length m; observed, computed and weights of
//     every station and data kind are 1 x m, and the station's spacings have m values;
//  2. a model of n layers has n values per used parameter kind (with limits, fixed flags and
//     ranges), n - 1 thicknesses and n depths (with theirs); the same for every stored model;
//  3. every line has as many chainages as stations, each a valid index of stations;
//  4. currentLine is valid when there are lines; currentStation is valid or -1.
std::string CheckProfileInvariants(const ProfileData& profile);
std::string CheckProjectInvariants(const po& state);
// Invariants 1 and 2 for one station against a spacing table of m entries.
std::string CheckStationInvariants(const StationData& station, size_t m);

}  // namespace quor
