/*
 * Defines the project globals and the copy rules of the station records. StationArray reaches its
 * stations through a shared pointer: copies are deep, moves leave the source holding a fresh empty
 * array, and only shareWith makes two arrays one. ProfileData's copy carries that sharing over to
 * the new object's own arrays.
 */
#include "core/project/dataconfig.h"

namespace quor {

std::string programName = "QuorIP1D";
arcar boreholes;
arofcomplexM topographyPoints;
arofcomplexM topographyPointsOriginal;
double lineTopElevation = 0.0;
std::array<int32_t, 2> dataKindLayout{0, 0};
int32_t utmZone = 30;
bool utmKmUnits = false;
std::string boreholeFilePath;
std::string boreholeProjectFile;

// For m = 3 and v = 0 the result is {{0, 0, 0}}.
ararofdoubleM OneCurve(size_t m, double v) { return ararofdoubleM(1, arofdoubleM(m, v)); }

// Counts the values of the first parameter kind in use, resistivity before chargeability; with
// neither in use the depths give the count.
int StationData::layerCount() const {
    for (int k = 0; k < 2; ++k)
        if (hasParamKind[k]) return static_cast<int>(params[k].size());
    return static_cast<int>(depth.size());
}

StationArray::StationArray() : items_(std::make_shared<std::vector<StationData>>()) {}
StationArray::StationArray(std::vector<StationData> items)
    : items_(std::make_shared<std::vector<StationData>>(std::move(items))) {}
StationArray::StationArray(const StationArray& other)
    : items_(std::make_shared<std::vector<StationData>>(*other.items_)) {}
// The source gets a new empty vector rather than a null pointer, so its size(), push_back and
// indexing still work after the move.
StationArray::StationArray(StationArray&& other) noexcept : items_(std::move(other.items_)) {
    other.items_ = std::make_shared<std::vector<StationData>>();
}
StationArray& StationArray::operator=(const StationArray& other) {
    // A new vector replaces the pointer, so an array that shared with this one keeps the old
    // stations and stops sharing.
    if (this != &other) items_ = std::make_shared<std::vector<StationData>>(*other.items_);
    return *this;
}
StationArray& StationArray::operator=(StationArray&& other) noexcept {
    if (this != &other) {
        items_ = std::move(other.items_);
        other.items_ = std::make_shared<std::vector<StationData>>();
    }
    return *this;
}

// Runs the assignment on default-built members, which keeps the sharing rule in one place.
ProfileData::ProfileData(const ProfileData& other) { *this = other; }

ProfileData& ProfileData::operator=(const ProfileData& other) {
    if (this == &other) return *this;
    notes = other.notes;
    ax = other.ax, bx = other.bx, mx = other.mx, nx = other.nx;
    ay = other.ay, by = other.by, my = other.my, ny = other.ny;
    frequencies = other.frequencies;
    fileName = other.fileName;
    extraText = other.extraText;
    sp = other.sp;
    secondSpacings = other.secondSpacings;
    mn = other.mn;
    hasMn = other.hasMn;
    extraValues = other.extraValues;
    minZ = other.minZ, maxZ = other.maxZ;
    smallestPositive = other.smallestPositive;
    largestPositive = other.largestPositive;
    nearestNegative = other.nearestNegative;
    farthestNegative = other.farthestNegative;
    hasDataKind = other.hasDataKind;
    hasParamKind = other.hasParamKind;
    currentLine = other.currentLine;
    lines = other.lines;
    stations = other.stations;
    // Needs stations already copied: shareWith then binds lineStations to this copy's array, not
    // the source's; a plain copy would give it a separate array.
    if (other.lineStations.sharesWith(other.stations)) lineStations.shareWith(stations);
    else lineStations = other.lineStations;
    return *this;
}

}  // namespace quor
