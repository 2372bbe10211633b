// The order of a line's stations along it. The working copy of a line is kept in that order when
// the line is chosen, but a project without lines works on all its stations as they were read:
// stations added later stand after the earlier ones whatever their positions. Whatever walks the
// stations of the line (a section's columns, stepping from station to station, a command over
// the stations to the end or the start of the line, an export in line order) goes by these,
// never by the stations' indices.
#pragma once

#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// Indices of the stations in their order along the line: by position, ascending; stations with
// the same position keep their order, and those without a usable position (NaN, infinite) come
// last in theirs.
std::vector<int> StationsAlongLine(const StationArray& stations);
std::vector<int> StationsAlongLine(const std::vector<StationData>& stations);

// The inverse of an order: rank[order[k]] = k.
std::vector<int> RanksAlongLine(const std::vector<int>& order);

// The station `step` places from station s along the line (-1 and 1 its neighbours); -1 when
// that runs past either end of the line or s is not one of its stations.
int StationAlongLine(const StationArray& stations, int s, int step);

// Which way a command goes along the line from a station.
enum class LineDirection { ToEnd, ToStart };

// The order of a line taken once, for a caller that asks it more than once (a run over the
// line, a row of linked charts). Station indices are those of the array it was taken from.
class LineOrder {
public:
    explicit LineOrder(const StationArray& stations);

    int size() const { return static_cast<int>(order_.size()); }
    // The place of station s along the line (0 the first); -1 when s is not one of its stations.
    int place(int s) const;
    // The station at place p; -1 outside the line.
    int station(int p) const;
    // The station `step` places from s along the line; -1 past either end or when s is not on it.
    int step(int s, int step) const;
    int next(int s) const { return step(s, 1); }
    int previous(int s) const { return step(s, -1); }
    // The first and the last station along the line; -1 for an empty line.
    int first() const { return station(0); }
    int last() const { return station(size() - 1); }
    // Station s and every station after it (ToEnd) or before it (ToStart) along the line, in the
    // order met going that way from s; empty when s is not on the line.
    std::vector<int> from(int s, LineDirection direction) const;

private:
    std::vector<int> order_, rank_;
};

// The station after and before s along the line; -1 at that end or when s is not on the line.
int NextStationAlongLine(const StationArray& stations, int s);
int PreviousStationAlongLine(const StationArray& stations, int s);

// Station s and the stations from it to the end or to the start of the line, in the order met
// going that way; empty when s is not on the line.
std::vector<int> StationsFromAlongLine(const StationArray& stations, int s, LineDirection direction);

// Copies of the stations in their order along the line, for a consumer that takes a plain list
// (an export writing one entry per station, a relief looked up by position).
std::vector<StationData> StationsInLineOrder(const StationArray& stations);

}  // namespace quor
