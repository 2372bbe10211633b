// Handing a plan map to the Surfer contouring program: the job (exchange files, grid size and
// the map's levels and colours) and the one small interface through which the program would be
// driven. This platform has no Surfer: the only link there is reports that it cannot connect.
#pragma once

#include <string>

#include "core/numerics/arrays.h"
#include "core/survey/planpoints.h"

namespace quor {

struct SurferJob {
    int columns = 100, rows = 100;  // grid size
    int valueColumn = 3;            // column of the values in the data file (1-based)
    std::string levelFile, dataFile, gridFile;
    PointTableRange range;          // extremes of the data file, as the gridding takes them
    arofintM fillColors;            // one more than the levels (TColor)
    arofintM lineColors;
    arofboolM lineVisible;
    bool linesVisible = true;
};

class SurferLink {
public:
    virtual ~SurferLink() = default;
    // Starts or reaches the program; false when it is not there.
    virtual bool Connect() = 0;
    // Grids the data file into the grid file and shows a filled contour map of it with the job's
    // levels and colours in a new document.
    virtual void BuildContourMap(const SurferJob& job) = 0;
};

// The link of this platform: Connect always fails.
class NoSurferLink final : public SurferLink {
public:
    bool Connect() override { return false; }
    void BuildContourMap(const SurferJob&) override {}
};

enum class SurferResult { NotFound, DataUnreadable, Built };

// Connects first (NotFound when that fails, nothing else done), then reads and scans the data
// file (ScanPointTable) into the job's range and hands the job over.
SurferResult BuildSurferContourMap(SurferLink& link, SurferJob job);

}  // namespace quor
