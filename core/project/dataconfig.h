// Record types of the project: stations, stored models, survey lines, the profile,
// boreholes, and the globals that go with them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/numerics/arrays.h"
#include "core/settings/settings.h"  // the settings globals belong with the record types

namespace quor {

template <class T>
using PerKind = std::array<T, 2>;  // indexed by data kind or parameter kind (0 resistivity, 1 chargeability)

// One magnetotelluric sample of a station.
struct MtSample {
    double period = 0.0;                // s
    double rhoObserved = NoValueMarker;  // ohm-m
    double rhoComputed = 0.0;
    double weight = 1.0;
    double phaseObserved = NoValueMarker;  // degrees
    double phaseComputed = 0.0;
};
using mtdata = std::vector<MtSample>;

// The layered model arrays shared by a station, its stored models and the undo slots.
// For n layers: n values per used parameter kind, n - 1 thicknesses (the last layer is the
// half-space) and n depths; every quantity has (min, max) limits ((0, 0) = none), a second
// (min, max) range set and a fixed flag.
struct LayerModel {
    PerKind<arofdoubleM> params;  // layer values per parameter kind, n each
    arofdoubleM thickness;        // n - 1
    arofdoubleM depth;            // n, counted from the station's elevation
    PerKind<arofcomplexM> paramLimits;
    arofcomplexM thicknessLimits;
    arofcomplexM depthLimits;
    PerKind<arofboolM> paramFixed;
    arofboolM thicknessFixed;
    arofboolM depthFixed;
    PerKind<arofcomplexM> paramRanges;
    arofcomplexM thicknessRanges;
    arofcomplexM depthRanges;
};

// One stored layered model of a station (six per station; 0..4 are "Model 1".."Model 5").
struct modrec : LayerModel {
    double x = 0.0;
    double y = 0.0;
    std::array<double, 2> extra{};  // kept and stored with the model
    std::string name;
};

// Parameter values and thicknesses of the model for which the computed curves were made.
struct ComputedModel {
    PerKind<arofdoubleM> params;
    arofdoubleM thickness;
};

// One sounding station.
// The model arrays (params, thickness, depth, limits, fixed flags, ranges) are those of the
// LayerModel base: the station's current model.
struct StationData : LayerModel {
    double x = 0.0;
    double y = 0.0;
    int32_t auxNumber = 0;   // kept and stored in the project file
    arofdoubleM auxValues;   // kept and stored in the project file
    std::string name;
    double linePos = 0.0;    // position along the line
    double elevation = 0.0;  // lineTopElevation - z; model depths count from it
    std::array<modrec, 6> models;
    ComputedModel computedModel;
    double misfit = 0.0;  // percent
    PerKind<double> kindMisfit{NoValueMarker, NoValueMarker};
    arofintM auxIndices;
    arofdoubleM spacings;             // the station's copy of ProfileData.sp
    PerKind<ararofdoubleM> observed;  // [kind][curve][spacing]
    PerKind<ararofdoubleM> computed;
    PerKind<ararofdoubleM> weights;
    PerKind<bool> hasDataKind{false, false};
    PerKind<bool> hasParamKind{false, false};
    // Display fields derived by the preparation; not stored in the project file.
    PerKind<double> spacingRange{};
    PerKind<double> stationSpacingRange{};
    PerKind<double> secondSpacingRange{};
    PerKind<PerKind<double>> positiveRange{};
    PerKind<PerKind<double>> negativeRange{};
    PerKind<PerKind<double>> axisRange{};
    PerKind<double> logThreshold{};
    PerKind<double> logHalfThreshold{};
    mtdata mtSamples;
    double z = 0.0;
    int32_t lineIndex = 0;  // index of this station in ProfileData.stations
    // The station's own position (linePos in the order of all stations, the one order of a project
    // without lines) was not given by its file but derived from its neighbours in that order. The
    // places of a station on the lines have their sources in the lines (linedata.sources).
    bool ownPositionDerived = false;
    // Set on the stations a data read brings, cleared by the preparation that follows the read
    // (not stored). Only these stations have their values converted by the preparation, so the
    // stations a project already holds keep theirs when data are added.
    bool awaitingPreparation = false;

    int layerCount() const;  // n: layers of the current model
    LayerModel& model() { return *this; }
    const LayerModel& model() const { return *this; }
};

// An array of stations that can be shared by two owners: without survey lines the working
// copy of the current line and the array of all stations are one array. Copying makes a deep
// copy; sharing is explicit (shareWith).
class StationArray {
public:
    StationArray();
    StationArray(const StationArray& other);
    StationArray(StationArray&& other) noexcept;
    StationArray& operator=(const StationArray& other);
    StationArray& operator=(StationArray&& other) noexcept;
    explicit StationArray(std::vector<StationData> items);

    void shareWith(const StationArray& other) { items_ = other.items_; }
    bool sharesWith(const StationArray& other) const { return items_ == other.items_; }

    std::vector<StationData>& items() { return *items_; }
    const std::vector<StationData>& items() const { return *items_; }
    size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    StationData& operator[](size_t i) { return (*items_)[i]; }
    const StationData& operator[](size_t i) const { return (*items_)[i]; }
    StationData& at(size_t i) { return items_->at(i); }
    const StationData& at(size_t i) const { return items_->at(i); }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return items_->cbegin(); }
    auto end() const { return items_->cend(); }
    void resize(size_t n) { items_->resize(n); }
    void clear() { items_->clear(); }
    void push_back(const StationData& s) { items_->push_back(s); }
    void push_back(StationData&& s) { items_->push_back(std::move(s)); }

private:
    std::shared_ptr<std::vector<StationData>> items_;
};
using arStationData = StationArray;

// Where the position of a station on one line comes from (each place of a station on a line has
// its own: a station on two lines may have a chainage given on one and derived on the other).
enum class PositionSource : int8_t {
    Located,  // the station's plan location: its projection on the line (its X where the stations
              // have no plan spread)
    Given,    // a position or chainage its file gave: it stays as given (measured from the other
              // end when the line is inverted)
    Derived,  // neither: placed from its neighbours on the line, in the order it stands there
};

// One survey line.
struct linedata {
    arofintM stations;    // indices into ProfileData.stations, in line order
    arofcomplexM points;  // polyline vertices (x, y)
    arofdoubleM values;   // chainage of each station, parallel to stations
    // The source of each chainage, parallel to stations; kept in step wherever the entries are
    // added, removed or reordered. A line built without it (shorter) has the sources of its
    // entries worked out from the stations and chainages (LineEntrySource).
    std::vector<PositionSource> sources;
};
using alinedata = std::vector<linedata>;

// The data of a project's profile.
struct ProfileData {
    arofstrM notes;
    arofdoubleM ax, bx, mx, nx;  // electrode x per spacing
    arofdoubleM ay, by, my, ny;  // electrode y per spacing
    arofdoubleM frequencies;     // header row: [0] frequency, [1] array code, [2..] layout parameters
    std::string fileName;
    std::string extraText;
    arofdoubleM sp;              // spacing value per spacing
    arofdoubleM secondSpacings;  // alternative layouts only
    arofdoubleM mn;              // MN length per spacing
    bool hasMn = false;
    std::array<double, 2> extraValues{};
    double minZ = 0.0;
    double maxZ = 0.0;
    PerKind<double> smallestPositive{};
    PerKind<double> largestPositive{};
    PerKind<double> nearestNegative{};
    PerKind<double> farthestNegative{};
    PerKind<bool> hasDataKind{false, false};
    PerKind<bool> hasParamKind{false, false};
    int32_t currentLine = 0;
    alinedata lines;
    arStationData stations;
    arStationData lineStations;

    ProfileData() = default;
    // Copies keep the sharing of lineStations with stations.
    ProfileData(const ProfileData& other);
    ProfileData& operator=(const ProfileData& other);
    ProfileData(ProfileData&&) noexcept = default;
    ProfileData& operator=(ProfileData&&) noexcept = default;

    size_t spacingCount() const { return sp.size(); }
};

// One borehole or log curve.
struct carotagedata {
    std::string fileName;
    int32_t kind = 0;  // 0 log curve, 1..4 column kinds
    bool logScale = false;
    double x = 0.0;
    double elevation = 0.0;
    double topOffset = 0.0;
    double columnLeft = 0.0;
    double columnRight = 0.0;
    double angle = 0.0;
    double widthPercent = 0.0;
    arofcomplexM curve;  // (depth, value)
    arofcomplexM normCurve;
    arofintM patterns;
    arofintM colors;
    std::array<double, 2> valueRange{};
    void* imageTool = nullptr;  // owned by the model section that draws the borehole
    void* series = nullptr;     // owned by the model section that draws the borehole
    std::string title;
    int32_t normMode = 0;
    int32_t dataIndex = 0;
    int32_t color = 0;
    double median = 0.0;
    arofstrM captions;
    double mapX = 0.0;
    double mapY = 0.0;
    int32_t lineIndex = -1;  // -1 every line, -2 none
    int32_t stationIndex = 0;
    bool hasMapXY = false;
    arofdoubleM thicknesses;
    arofdoubleM depths;
    double crtValue = 0.0;
};
using arcar = std::vector<carotagedata>;

// What a view's layer edit changed.
enum class EditMode { WNone, WChangeParam, WChangeThickness, WChangeDepth, WUser1, WUser2, WUser3 };

// ---- globals of this unit ----
extern std::string programName;  // "QuorIP1D": window caption and settings section stem
extern arcar boreholes;
extern arofcomplexM topographyPoints;          // (x, z) points
extern arofcomplexM topographyPointsOriginal;  // copy taken by the preparation before conversion
extern double lineTopElevation;
extern std::array<int32_t, 2> dataKindLayout;  // both 0: one curve per data kind
// UTM zone of the survey (negative in the southern hemisphere) and the "km/m units" choice of
// the UTM zone form; both are kept in the project file.
extern int32_t utmZone;
extern bool utmKmUnits;
// Borehole file to reload with the project, and the project whose boreholes it holds.
extern std::string boreholeFilePath;
extern std::string boreholeProjectFile;

// Builds a 1 x m matrix filled with v (the shape of observed, computed and weights).
ararofdoubleM OneCurve(size_t m, double v);

}  // namespace quor
