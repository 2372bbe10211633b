/*
 * Loads horizon depths from a text table into the stations of the global project.
 * ParseBoundaryLines finds the x, y and horizon columns from the header and reads each row into a
 * point. LoadBoundaries gives each station with a plan place the horizons of its nearest point,
 * rebuilds its start model with one layer per horizon, sets thicknesses from the gaps between
 * horizons and refreshes that station's views. The model sections are rebuilt once, after all
 * stations.
 */
#include "core/files/boundaries.h"

#include <cmath>

#include "core/settings/host.h"
#include "core/numerics/numtext.h"
#include "core/project/linegeometry.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "core/files/textfile.h"

namespace quor {

namespace {

// Only the first 9 columns whose header word contains "hor" are read; any later ones are ignored.
constexpr size_t MaxHorizons = 9;

}  // namespace

// Repeats adjacent swaps until a full pass swaps nothing; an empty or one-element list returns
// after a single pass.
void SortDoublesAscending(arofdoubleM& v) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            if (v[i] > v[i + 1]) {
                std::swap(v[i], v[i + 1]);
                swapped = true;
            }
        }
    }
}

bool ParseBoundaryLines(const std::vector<std::string>& lines, std::vector<xypoint>& points, bool& hasXY) {
    points.clear();
    hasXY = false;
    if (lines.empty()) return false;
    const std::string header = LowerAscii(lines[0]);
    // The header is matched in lower case, so "HOR" or "Horizon" also marks a table; without it
    // the function returns false with no points.
    if (header.find("hor") == std::string::npos) return false;
    const arofstrM words = ParseStringList(header);
    int xCol = -1, yCol = -1;
    std::vector<size_t> horCols;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "x" && xCol < 0) xCol = static_cast<int>(i);
        if (words[i] == "y" && yCol < 0) yCol = static_cast<int>(i);
        if (words[i].find("hor") != std::string::npos && horCols.size() < MaxHorizons) horCols.push_back(i);
    }
    hasXY = xCol >= 0 && yCol >= 0;
    auto number = [](const arofstrM& w, int col) {
        if (col < 0 || static_cast<size_t>(col) >= w.size()) return NoValueMarker;
        return TextToFloatChecked(w[static_cast<size_t>(col)], false, 0.0, 0.0);
    };
    for (size_t li = 1; li < lines.size(); ++li) {
        const arofstrM w = ParseStringList(LowerAscii(lines[li]));
        // A row with fewer than five words is skipped, whatever the header's column count.
        if (w.size() < 5) continue;
        xypoint p;
        p.x = number(w, xCol);
        p.y = number(w, yCol);
        for (size_t c : horCols) {
            const double v = number(w, static_cast<int>(c));
            // Missing and non-finite values are dropped, so a row can have fewer horizons than
            // there are columns; negative values are kept as depths, so "-8" gives 8.
            if (!IsMissing(v) && std::isfinite(v)) p.horizons.push_back(std::fabs(v));
        }
        points.push_back(std::move(p));
    }
    return true;
}

bool LoadBoundaries(const std::string& fileName) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(fileName, lines)) return false;
    std::vector<xypoint> points;
    bool hasXY = false;
    // A readable file without a "hor" header, or without both x and y columns, returns true and
    // changes nothing; only a failed read gives false.
    if (!ParseBoundaryLines(lines, points, hasXY) || !hasXY) return true;

    auto& stations = project.profile.lineStations;
    for (size_t si = 0; si < stations.size(); ++si) {
        StationData& s = stations[si];
        if (!HasPlanLocation(s.x, s.y)) continue;  // no point of the file is near a station without a place
        xypoint* nearest = nullptr;
        double best = 1e19;
        for (xypoint& p : points) {
            const double d = std::sqrt((p.x - s.x) * (p.x - s.x) + (p.y - s.y) * (p.y - s.y));
            // Strict < keeps the first of several equally near points.
            if (d < best) {
                best = d;
                nearest = &p;
            }
        }
        if (!nearest || nearest->horizons.empty()) continue;
        arofdoubleM& h = nearest->horizons;
        BuildStartModels(s, ForwardModelDefaultFieldCurveIndex, ForwardModelDefaultDivideType,
                         ForwardModelDefaultParamType, ForwardModelDefaultDimensionType,
                         ForwardModelDefaultDimensionIndex, static_cast<int>(h.size()),
                         ForwardModelDefaultThicknessKoeff, ForwardModelDefaultParamKoeff);
        // The sort comes after the start model is built, which needs only the count; horizons {12,
        // 5, 20} become {5, 12, 20}, giving thicknesses 7 and 8. The sort changes the table point
        // in place, so a later station with the same nearest point sees it already sorted.
        SortDoublesAscending(h);
        // A layer without a horizon below its top keeps the start model's thickness.
        for (size_t k = 0; k < s.thickness.size() && k + 1 < h.size(); ++k) {
            s.thickness[k] = std::fabs(h[k + 1] - h[k]);
            // A thickness that starts fixed stays fixed at its new value.
            if (k < s.thicknessFixed.size() && s.thicknessFixed[k]) s.thicknessLimits[k] = {s.thickness[k], s.thickness[k]};
        }
        DepthsFromThicknesses(s);
        host().updateStationViews(static_cast<int>(si), StationViewUpdate{true, true, true, false});
    }
    // Runs even when no station was changed.
    host().rebuildModelSections();
    return true;
}

}  // namespace quor
