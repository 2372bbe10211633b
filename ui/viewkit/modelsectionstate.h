// The data of a model section: which parameter it shows, the columns of the line's stations,
// the extents, the value range and the colour levels. The section view fills it when it builds;
// the painting routines read it. Kept apart from the view so that the painting can be driven
// without a chart (pictures, printing, tests).
#pragma once

#include <cstdint>

#include "core/looks/fonttext.h"
#include "core/numerics/arrays.h"
#include "core/project/dataconfig.h"

namespace quor {

struct ModelSectionState {
    int parameter = 0;      // model parameter shown: 0 resistivity, 1 chargeability
    bool logScale = true;   // levels spaced logarithmically
    bool joinedLevelScale = false;
    bool joinedMargins = false;

    ProfileData profile;    // the section's copy; its stations are shared with the project
    bool built = false;     // the columns exist; nothing is painted while false
    // zTop and zBottom were computed and are kept: a line without the parameter leaves the
    // section unbuilt but keeps them, so that "Increase bottom", "Set bottom" and the range of
    // the first build survive it as they survive any other change of line.
    bool depthRangeSet = false;
    int displayMode = 0;    // 0 layered, 1 layered with relief, 2 contour, 3 smooth

    int levelCount = 10;
    arofintM levelColors;   // levelCount + 1 colours, index 0 for values up to the first level
    arofdoubleM levels;     // ascending

    float zTop = 0.0f, zBottom = 0.0f;
    float xMax = 0.0f, xMin = 0.0f;
    float sectionWidth = 0.0f, sectionHeight = 0.0f;

    bool colorBarVisible = true;
    double valueMax = 0.0, valueMin = 0.0;
    double userMax = NoValueMarker, userMin = NoValueMarker;
    double autoHigh = 0.0, autoLow = 0.0;
    bool useUserLimits = false;

    arofcomplexM columnRanges;               // per line station (left, right); (-1, -2) = no column
    std::vector<arofcomplexM> columnTops;    // per line station the relief points over its column
    // The line's stations in their order along it (indices into profile.lineStations), and the
    // place of each station in that order; set with the columns. Stations added to a project
    // without lines stand after the others in the array whatever their positions, so every walk
    // over neighbouring stations goes by these.
    std::vector<int> lineOrder, lineRank;

    // The line station at place k along the line (the index itself before the order is set).
    int StationAlongLine(size_t k) const {
        return lineOrder.size() == profile.lineStations.size() && k < lineOrder.size() ? lineOrder[k] : static_cast<int>(k);
    }
    // The line station `step` places from station a along the line (-1 and 1 its neighbours);
    // -1 past either end.
    int NeighbourAlongLine(int a, int step) const {
        const int n = static_cast<int>(profile.lineStations.size());
        if (a < 0 || a >= n) return -1;
        const bool ordered = lineOrder.size() == static_cast<size_t>(n) && lineRank.size() == static_cast<size_t>(n);
        const int k = (ordered ? lineRank[static_cast<size_t>(a)] : a) + step;
        if (k < 0 || k >= n) return -1;
        return ordered ? lineOrder[static_cast<size_t>(k)] : k;
    }

    int markedStation = -1, markedLayer = -1;
    int hoverStation = -1, hoverLayer = -1;
    int selectedStation = -1;
    int dragBoundary = -1, hoverBoundary = -1;
    uint8_t editMode = 0;

    bool drawLabels = true;
    int currentStation = 0;
    FontRecord marksFont;   // cell labels
    FontRecord axisFont;    // colour bar labels
    bool drawBorder = true;
    double columnPercent = 0.0;

    arofintM textureColors; // the 251 colours of the smooth modes, top of the scale first

    // The colour of a value on the level scale: black without levels, levelColors[0] up to the
    // first level, levelColors[i + 1] for levels[i] < v <= levels[i + 1], the last colour above.
    int32_t ValueToColor(double v) const {
        if (levels.empty() || levelColors.empty()) return 0;
        if (v <= levels.front()) return levelColors.front();
        if (v > levels.back()) return levelColors.back();
        for (size_t i = 0; i + 1 < levels.size(); ++i)
            if (levels[i] < v && v <= levels[i + 1])
                return i + 1 < levelColors.size() ? levelColors[i + 1] : levelColors.back();
        return levelColors.back();
    }
};

}  // namespace quor
