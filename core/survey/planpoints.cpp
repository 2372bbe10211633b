/*
 * Gathers the points of the plan map from a profile's stations, each point a name, X, Y and value,
 * and answers which stations belong to the project lines. CollectPlanPoints picks stations by
 * mode, skips those without a map place, a repeated place or a readable value, and reads the value
 * through stationValue and layerAt. CollectLayerValues reads one layer's parameter, thickness or
 * bottom for every located station, with no check for repeated places. ScanPointTable works apart
 * from the profile, on the text of a point table. Both collectors clear `points` first and return
 * nothing when the profile has no lines.
 */
#include "core/survey/planpoints.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/numerics/numtext.h"
#include "core/project/linegeometry.h"

namespace quor {

namespace {

// A value counts only when it is finite and is not the missing marker; every collector checks its
// value here before it keeps a point.
bool hasValue(double v) { return std::isfinite(v) && !IsMissing(v); }

// A linear search through every line's station list, made once for each station.
bool listedByALine(const ProfileData& profile, int i) {
    for (const linedata& line : profile.lines)
        for (int32_t s : line.stations)
            if (s == i) return true;
    return false;
}

// X and Y must match exactly. Only points already gathered count, so a station at the place of an
// earlier station that gave no value is still taken.
bool alreadyGathered(const arofp3& points, double x, double y) {
    for (const pp3& p : points)
        if (p.x == x && p.y == y) return true;
    return false;
}

// The layer holding depth h below the station's top: the first j with
// top(j) <= h < top(j + 1); when none, the last layer.
size_t layerAt(const StationData& s, double h) {
    // Tops are measured from depth[0]. For example, depth {2, 5, 9} gives tops 0, 3 and 7: h = 4
    // gives j = 1, and both h = -1 and h = 10 give the last j, 2. Without boundaries the result is
    // 0, and the caller checks it against its parameter list.
    const size_t n = s.depth.size();
    if (n == 0) return 0;
    for (size_t j = 0; j + 1 < n; ++j) {
        const double top = s.depth[j] - s.depth[0];
        const double next = s.depth[j + 1] - s.depth[0];
        if (top <= h && h < next) return j;
    }
    return n - 1;
}

bool stationValue(const StationData& s, int mode, int index, int pointIndex, bool absolute, double depth,
                  double& value) {
    switch (mode) {
        case PlanDataPoint: {
            // Only data kinds 0 and 1 exist, and only the first curve of that kind is read.
            if (index < 0 || index > 1 || pointIndex < 0) return false;
            const auto& curves = s.observed[static_cast<size_t>(index)];
            if (curves.empty() || static_cast<size_t>(pointIndex) >= curves[0].size()) return false;
            value = curves[0][static_cast<size_t>(pointIndex)];
            return hasValue(value);
        }
        case PlanTopography:
            value = s.z;
            return hasValue(value);
        case PlanParameterAtDepth: {
            if (index < 0 || index > 1) return false;
            const auto& params = s.params[static_cast<size_t>(index)];
            if (params.empty()) return false;
            // An absolute depth is an elevation turned into depth below the station. For example,
            // z = 100 and depth = 95 give h = 5.
            const double h = absolute && !IsMissing(depth) ? s.z - depth : depth;
            const size_t j = layerAt(s, h);
            // The parameter list may be shorter than the boundary list, so the layer may have no
            // value.
            if (j >= params.size()) return false;
            value = params[j];
            return hasValue(value);
        }
        case PlanIntResistivity: {
            // The index is not used here: the mean is always taken over parameter kind 0. For
            // example, thickness {2, 3} and rho {10, 100} give (20 + 300) / 5 = 64.
            const auto& rho = s.params[0];
            double sumH = 0, sumHR = 0;
            for (size_t j = 0; j < s.thickness.size() && j < rho.size(); ++j) {
                sumH += s.thickness[j];
                sumHR += s.thickness[j] * rho[j];
            }
            // A one-layer model has nothing above the basement: no value.
            if (!(sumH > 0)) return false;
            value = sumHR / sumH;
            return hasValue(value);
        }
        default:
            return false;
    }
}

}  // namespace

void CollectPlanPoints(const ProfileData& profile, int mode, int index, int pointIndex, arofp3& points,
                       bool absolute, double depth) {
    points.clear();
    if (profile.lines.empty()) return;
    // These modes depend on a station's model, so only stations that some line lists are taken.
    const bool lineStationsOnly = mode == PlanParameterAtDepth || mode == PlanIntResistivity;
    for (size_t i = 0; i < profile.stations.size(); ++i) {
        const StationData& s = profile.stations[i];
        if (lineStationsOnly && !listedByALine(profile, static_cast<int>(i))) continue;
        if (!HasPlanLocation(s.x, s.y)) continue;  // no place on the map
        if (alreadyGathered(points, s.x, s.y)) continue;
        double value = 0;
        if (!stationValue(s, mode, index, pointIndex, absolute, depth, value)) continue;
        points.push_back({s.name, s.x, s.y, value});
    }
}

void CollectLayerValues(const ProfileData& profile, int kind, int layer, arofp3& points) {
    points.clear();
    // A negative layer gathers nothing.
    if (profile.lines.empty() || layer < 0) return;
    const auto L = static_cast<size_t>(layer);
    for (const StationData& s : profile.stations) {
        if (!HasPlanLocation(s.x, s.y)) continue;  // no place on the map
        double value = 0;
        bool ok = false;
        switch (kind) {
            case 0:
            case 1: {
                const auto& params = s.params[static_cast<size_t>(kind)];
                ok = L < params.size();
                if (ok) value = params[L];
                break;
            }
            case 2:
                ok = L < s.thickness.size();
                if (ok) value = s.thickness[L];
                break;
            case 3:
            case 4:
                // The bottom of layer L is boundary L + 1. For example, depth {0, 2, 5} and layer
                // 1 give bottom 5; kind 3 then gives z - 5.
                ok = layer >= 1 && L + 1 < s.depth.size();
                if (ok) {
                    const double bottom = s.depth[L + 1] - s.depth[0];
                    value = kind == 3 ? s.z - bottom : bottom;
                }
                break;
            default:
                break;
        }
        if (ok && hasValue(value)) points.push_back({s.name, s.x, s.y, value});
    }
}

// Without lines the working index already counts among all stations. Otherwise an index out of
// range gives -1.
int CurrentStationGlobalIndex(const ProfileData& profile, int station) {
    if (profile.lines.empty()) return station;
    if (station < 0 || static_cast<size_t>(station) >= profile.lineStations.size()) return -1;
    return profile.lineStations[static_cast<size_t>(station)].lineIndex;
}

bool StationOnCurrentLine(const ProfileData& profile, int i) {
    if (profile.lines.empty()) return true;
    const int line = profile.currentLine;
    // A current line out of range belongs to no station.
    if (line < 0 || static_cast<size_t>(line) >= profile.lines.size()) return false;
    for (int32_t s : profile.lines[static_cast<size_t>(line)].stations)
        if (s == i) return true;
    return false;
}

// Reads the text line by line and drops a trailing CR, so CRLF text parses like LF text. Without
// any counting line, lines stays 0 and each minimum stays above its maximum.
PointTableRange ScanPointTable(const std::string& text, int valueColumn) {
    PointTableRange r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const arofdoubleM v = ParseDoubleList(line);
        // valueColumn counts from 1, so a column of 1 or 2 takes the value from x or y.
        if (v.size() < 3 || valueColumn < 1 || v.size() < static_cast<size_t>(valueColumn)) continue;
        const float x = static_cast<float>(v[0]);
        const float y = static_cast<float>(v[1]);
        const float z = static_cast<float>(v[static_cast<size_t>(valueColumn) - 1]);
        r.xMin = std::min(r.xMin, x);
        r.xMax = std::max(r.xMax, x);
        r.yMin = std::min(r.yMin, y);
        r.yMax = std::max(r.yMax, y);
        r.zMin = std::min(r.zMin, z);
        r.zMax = std::max(r.zMax, z);
        ++r.lines;
    }
    return r;
}

}  // namespace quor
