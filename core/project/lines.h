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

// Gives every station that no line lists and whose own position is derived (its file gave none:
// StationData.ownPositionDerived, set here too for a station without a position) one from its
// place among the stations, in the order of all stations (a derived one placed before keeps its
// place along them: OrderLineEntries); the others keep theirs. With onlyAwaiting only the
// stations of the read being prepared are placed (data added to a project move none it held).
void PlaceStationsWithoutPosition(StationArray& stations, const alinedata& lines = {}, bool onlyAwaiting = false);

// Puts the stations of a project without lines in their order along the line, the order a line
// puts its entries in (OrderLineEntries): rising by position, equal ones in the array's order
// (from its end where the array falls), each station whose own position is derived kept in its
// slot between the stations it stands between and placed there. Saved, the stations keep that
// order, so the derived positions worked out again on reading are the same.
void OrderStationsWithoutLines(StationArray& stations);

// The stations have a plan spread when some station after the first has a Y that differs from
// the first station's Y or is not 0 (only stations with a location count); positions along a
// line are then chainages, else X.
bool HasPlanSpread(const StationArray& stations);

// Makes line current and fills the working copies of its stations, sorted by position along the
// line (the line's station, chainage and source lists are reordered the same way). The position
// is the chainage with a plan spread, else X (PlaceLineEntries). The derived places of
// every line are worked out anew (PlaceLines), so that each station of the project holds its
// position along the line shown, or else along the first line that lists it; located and given
// places stand as they are. Elevations are counted from the line's highest station. With refresh
// the views are attached again, or the layout rebuilt when the line's size class (empty, one
// station, more) changed. An index outside the lines, or a line without stations, changes
// nothing. The caller stores the working copies first.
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
