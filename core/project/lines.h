// Survey lines and the working copy of the current line's stations.
//
// Without lines ProfileData.lineStations and ProfileData.stations are one array. With lines the
// working copies of the current line are the only place where views edit; StoreLineStations
// writes them back (each over the station its lineIndex names) before anything reads all
// stations or another line is selected.
#pragma once

#include "core/project/project.h"

namespace quor {

// Writes the working copies of the current line back into the array of all stations, each over
// the station its lineIndex names (an index outside the array is skipped), so nothing is lost
// even when the line's station list changed meanwhile. Nothing to do without lines.
void StoreLineStations(ProfileData& profile);
void StoreLineStations();  // of the project

// Gives every station without a position along the line (linePos missing or not finite) one from
// its place among the stations, as PlaceStationsInOrder does; the others keep theirs. Without a
// plan spread (positions are X) every station without a location has its position derived (and
// is marked so), whatever position its file gave: by its place in the first of `lines` that
// lists it, as SelectLine derives it (on none: among all stations), among the X of the stations
// with one.
void PlaceStationsWithoutPosition(StationArray& stations, const alinedata& lines = {});

// The stations have a plan spread when some station after the first has a Y that differs from
// the first station's Y or is not 0 (only stations with a location count); positions along a
// line are then chainages, else X.
bool HasPlanSpread(const StationArray& stations);

// Makes line current and fills the working copies of its stations, sorted by position along the
// line (the line's station and chainage lists are reordered the same way). The position is the
// chainage with a plan spread, else X. A station without a location has its position derived
// from its place in the line's order and its neighbours' positions (OrderLineEntries), anew on
// every selection; with a plan spread a chainage its file gave is kept. Elevations are counted
// from the line's highest station. With refresh the views are attached again, or the
// layout rebuilt when the line's size class (empty, one station, more) changed. An index
// outside the lines, or a line without stations, changes nothing. The caller stores the working
// copies first.
void SelectLine(po& state, int line, bool refresh);
void SelectLine(int line, bool refresh);  // of the project

// After a read: the working stations become all stations; with lines the line selector is
// filled ("Line1", "Line2", ...), the undo record reset and the first line that lists a station
// selected (a line whose stations the read dropped cannot be shown), the selector naming it.
void RebuildLineList(po& state, bool refresh);

// Part of the preparation after a data read: plan positions, the station locations check, the
// default line through the two farthest stations, the lines dialog (only when the stations have
// a plan spread or data were added; closed without OK it leaves the lines as they were when it
// opened) and the spacing range filter.
void BuildPlanPositions(ProfileData& profile);

// The line settings command: the lines dialog over all stations; on OK the line list is rebuilt
// and the first line with stations selected, on Cancel lines and working stations stay as they
// are.
void SetLines(po& state);

}  // namespace quor
