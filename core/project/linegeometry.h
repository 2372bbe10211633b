// Plane geometry of survey lines: the foot point of a station on a polyline (the open ends of
// the line stretched), its chainage (distance along the line from the first vertex), and the
// storing of a line's stations and chainages into the project.
//
// The plan of the lines dialog lives here as data (SurveyPlan) so that a data file is prepared
// without any window: the dialog of the survey views edits the same record through the host
// interface (Host::showLinesDialog).
#pragma once

#include <string>
#include <vector>

#include "core/project/project.h"

namespace quor {

// The stations and drawn lines of the plan, with the dialog fields the core reads back.
struct SurveyPlan {
    ar3 stations;                 // one record per station, edited in place by the dialog
    ararofcomplexM lines;         // drawn polylines, one per project line, vertices (x, y)
    int32_t activeLine = 1;       // "Active line index" (1-based)
    int32_t activeLineMax = 1;    // its maximum
    std::string rangeMinText;     // spacing range minimum (text field)
    std::string rangeMaxText;     // spacing range maximum (text field)
    // The given chainages "Invert line " mirrored last on each line (of the stations on it and
    // of those taken off it), so that inverting the line back gives each exactly as it was (a
    // chainage measured from the other end is rounded).
    struct MirroredPlace {
        int32_t station = 0;
        double before = 0.0, after = 0.0;
    };
    struct MirroredLine {
        arofcomplexM points;  // the line's vertices after that inversion
        std::vector<MirroredPlace> places;
    };
    std::vector<MirroredLine> mirrored;
    // The stations taken off a line, each with the place it has there (as it would stand had it
    // not been taken off): put back once the line holds a station it did not hold when the first
    // of those now off it came off, a station goes where a station new to the line goes, with that
    // place (a given chainage, say the lines block's, which nothing else keeps while the station
    // is off the line, measured from the other end after an "Invert line "; a derived one is
    // worked out again).
    struct TakenOff {
        int32_t line = 0;
        int32_t station = 0;
        PositionSource source = PositionSource::Derived;
        double value = NoValueMarker;
    };
    std::vector<TakenOff> takenOff;
    // For each line with stations off it: the line as it stands with them all back, kept up by
    // every assignment and "Invert line " of the line as the line itself would be had they never
    // been taken off. While the line holds only stations of that list, every station put back (one
    // at a time or together, in any order, in any window) takes its place there, and once all are
    // back the line is that list.
    struct WholeLine {
        int32_t line = 0;
        linedata list;
    };
    std::vector<WholeLine> wholeLines;
};

// The plan shared by the core's line routines and the lines dialog.
extern SurveyPlan surveyPlan;

// Station `station` leaves the plan (the stations after it move up one index): the records of the
// stations taken off a line and of the chainages Invert mirrored forget it and follow the others.
void ForgetPlanStation(SurveyPlan& plan, int32_t station);
// Line `line` is removed (the lines after it move up one index): the stations taken off it are
// forgotten, those taken off the lines after it follow their lines.
void ForgetPlanLine(SurveyPlan& plan, int32_t line);

// A plan position: both coordinates present (neither the no-value marker nor NaN).
bool HasPlanLocation(double x, double y);

// A position along a line: a finite number that is not the no-value marker.
bool HasLinePosition(double v);

// Positions along a line of stations listed in their order, some of them without a position
// (missing, or not a finite number): each of those is placed between its nearest neighbours with
// a position, in proportion to its place in the order; before the first or after the last of
// them it goes on at their mean step per place (0 where they are all equal: the stations beyond
// an end then stand at that place; 1 where a single position gives no step), a step made smaller
// where that would run past the largest double. Without any position the stations take their
// order numbers 0, 1, 2, ... Positions that are present stay as they are; every position given
// is finite.
void PlaceStationsInOrder(arofdoubleM& positions);

// The order of a line's entries and the positions of those that follow from their neighbours.
// positions[j] is the position of entry j in the line's list; derived[j] marks an entry whose
// position follows from its neighbours (so does every entry without a finite position). Only the
// entries with a place of their own decide the order: they are put in ascending order of their
// positions, equal ones in their list order (in its reverse where the list falls: its last entry
// with a place stands before its first, and the list is read from its end). A derived entry takes
// no part in it: a run of them stays beside the entry it follows in the list, on its side towards
// the entry after the run (so between the two where they stay neighbours, whichever way the list
// runs), and a run before the first entry with a place stays at the start, one after the last at
// the end (the other way round where the list falls). The derived ones are then placed in that
// order by PlaceStationsInOrder (between their nearest neighbours, never outside the interval they
// span, or one mean step per place beyond an end). Applied to its own result it changes nothing.
// Returns the new order (element k: the old index of entry k); positions are reordered and filled.
// tieKeys (none, or one per entry): among entries with a place of their own at one position, those
// with a finite key stand in the ascending order of their keys (in the slots they hold there): a
// finer order than the positions, where rounding made two of them equal.
std::vector<size_t> OrderLineEntries(arofdoubleM& positions, const std::vector<bool>& derived,
                                     const arofdoubleM& tieKeys = {});
// The derived entries' positions as OrderLineEntries gives them, each left in its place in the
// line's list (the other entries are not touched).
void DeriveLinePositions(arofdoubleM& positions, const std::vector<bool>& derived);

// Removes entry j of a line: its station, chainage and position source.
void EraseLineEntry(linedata& line, size_t j);
// The source of entry j of a line whose station has a plan location or not: a station with one is
// located; one that lost its location is derived where it stands; otherwise the source stored.
// An entry stored without a source (a line built before sources were kept) is given when its
// chainage is a position (a chainage with a plan spread, a position along X without one), else
// derived.
PositionSource LineEntrySource(const linedata& line, size_t j, bool located);
// Gives every entry of the line its source (LineEntrySource, the stations' locations from
// `stations`; an index outside them keeps what it has): sources then has one per station.
void SettleLineSources(linedata& line, const StationArray& stations);

// Settles the line's sources and puts its lists in the one order of a line's entries, the only
// place where it is decided (AssignStationsToLine uses the same): ascending along the line (the
// chainage where the stations have a plan spread, else along X), equal places in the order the
// line already holds them (read from its end where it falls; but located stations at one
// chainage of a drawn line in the order of their feet along the line read in its one direction,
// which the chainage rounded may not tell apart), a derived entry kept in its slot between the
// entries it stands between.
// A located entry's chainage is its projection; a given value is a chainage with a plan spread and
// a position along X without one; the derived chainages and positions are worked out between their
// neighbours (exactly at their place between two equal ones). Returns the position along the line
// of every entry in that order: the chainage with a plan spread, else the X of a located station
// and the value of a given place.
arofdoubleM PlaceLineEntries(linedata& line, const StationArray& stations, bool spread);
// PlaceLineEntries for every line; each station listed by a line takes its position along line
// `first` when that lists it, else along the first line that does (a station on no line keeps
// its own). Returns the positions of line `first` in its list order (empty without it).
arofdoubleM PlaceLines(alinedata& lines, StationArray& stations, int first);

// The plane routines below take coordinates of any size, up to the largest double: past 1e100
// they are worked out without products that leave the doubles, and a distance or chainage past
// the largest double is the largest double.
//
// Foot of the perpendicular from P onto the infinite line through A and B (A when A = B).
complex PerpendicularFoot(complex P, complex A, complex B);
// Distance of P from the infinite line through A and B (|P - A| when A = B).
double PointLineDistance(complex P, complex A, complex B);

struct SegmentDistance {
    double distance = 0.0;  // 1e99 when the foot point falls outside the (stretched) segment
    complex foot;
    double sign = 1.0;      // -1 on the stretched piece before the first vertex
    bool held = false;      // the (stretched) segment holds the foot point
};
// Distance of station P from segment m (A = vertex m, B = vertex m + 1) of a polyline. With
// openEnd the first segment is stretched backwards by 100000 units (and forwards as well when
// the line is that single segment), the last segment forwards.
SegmentDistance StationLineDistance(complex A, complex B, complex P, int m, bool openEnd, bool singleSegment);

// Foot points and chainages of the plan stations flagged on polyline N (projX = marker and
// chainage 0 for the others, and for stations without a plan location). N = -1 or beyond the polylines: the stations up to the first
// flagged one are reset and the procedure ends there. A station's foot does not depend on the
// way the line was drawn: it is found along the line read in one direction fixed by its vertices
// (between two segments equally near, the foot lesser in X, then Y), and a line drawn the other
// way round gives each station the line's length less that chainage, so that turning a line
// round reverses the order of its stations and keeps every tie.
void ProjectStationsOnLine(SurveyPlan& plan, int N);
// Stores the flagged plan stations into project line N (the active line, or a new line with
// newLine), with their chainages and sources, and the polyline's vertices. The stations the line
// held keep their order there, and so do those taken off it while it holds only stations it held
// when the first of those now off it came off (SurveyPlan::wholeLines): put back, one at a time or
// together, each takes its place in that list again. A station new to the line with a place of its
// own goes after the last entry with a place of its own not greater than its own (a located one
// before a located entry at its place whose foot lies beyond its own) and after the derived
// entries that follow that one (derived places are not compared; several in one such slot in the
// order of their places); one without stands where the order of the stations in the table (the
// plan's order) puts it, between the nearest stations before and after it there that the line
// holds; a line that held none takes them in the plan's order. A flagged station with a plan
// location is located: its chainage is its projection (its X on a line of fewer than two
// vertices). One without has no foot point: the line's place it held keeps its source and
// chainage (a located place whose station lost its location becomes derived where it stands);
// one taken off the line earlier takes the place it had there back (SurveyPlan::takenOff); one new
// to the line is given when its plan record carries a given position, else derived. The line is
// then put in its order along the line as PlaceLineEntries does. Takes time in proportion to
// n log n for n stations, however many join or leave the line at once.
void AssignStationsToLine(SurveyPlan& plan, ProfileData& profile, bool newLine);
// "Invert line ": reverses the active line's polyline (also in the project line) and assigns its
// stations again, so that every chainage counts from the former end. A line of fewer than two
// vertices has no other end: Invert changes nothing there. Where the stations spread
// over the plan the line's order is reversed, not sorted: the located ones are projected anew, a
// given one, c, becomes the line's length less c (held between the new places of the located
// stations beside it, so that a tie stays a tie), and the derived ones are worked out again
// between the same neighbours; inverting it back gives every given place exactly as it was
// (SurveyPlan::mirrored), so Invert twice gives back the order and every place. Without a plan
// spread the places are along X: a given position stays where it is, as the X of the others does,
// and so does the order. While stations are off the line, the line as it stands with them back
// (SurveyPlan::wholeLines) is turned round with it, and their kept places with it: a station put
// back stands where the line inverted with it puts it, and inverted back exactly where it stood.
void InvertActiveLine(SurveyPlan& plan, ProfileData& profile);
// Active line := row + 1 (at most the number of drawn lines); flags exactly the stations that
// project line row lists.
void SetActiveLine(SurveyPlan& plan, const ProfileData& profile, int row);
// Projects the stations onto the active line (limited to the project's lines).
void RefreshActiveLine(SurveyPlan& plan, const ProfileData& profile);
// The core part of re-showing the plan: project onto the active line, then
// AssignStationsToLine(flag).
void ResetPlanView(SurveyPlan& plan, ProfileData& profile, bool flag);

}  // namespace quor
