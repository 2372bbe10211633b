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
};

// The plan shared by the core's line routines and the lines dialog.
extern SurveyPlan surveyPlan;

// A plan position: both coordinates present (neither the no-value marker nor NaN).
bool HasPlanLocation(double x, double y);

// A position along a line: a finite number that is not the no-value marker.
bool HasLinePosition(double v);

// Positions along a line of stations listed in their order, some of them without a position
// (missing, or not a finite number): each of those is placed between its nearest neighbours with
// a position, in proportion to its place in the order; before the first or after the last of
// them it goes on at their mean step per place (1 when they give none), a step made smaller
// where that would run past the largest double. Without any position the stations take their
// order numbers 0, 1, 2, ... Positions that are present stay as they are; every position given
// is finite.
void PlaceStationsInOrder(arofdoubleM& positions);

// The order of a line's entries and the positions of those that follow from their neighbours.
// positions[j] is the position of entry j in the line's order; derived[j] marks an entry whose
// position is to be derived (so is every entry without a finite position). The other entries are
// put in ascending order of position (equal ones keep their order); a derived entry stays right
// after the entry with a position it followed (those before the first stay first; a list whose
// first position is above its last is read from its end) and is placed among its new neighbours
// by PlaceStationsInOrder. Applied to its own result it changes
// nothing. Returns the new order (element k: the old index of entry k); positions are reordered
// and filled.
std::vector<size_t> OrderLineEntries(arofdoubleM& positions, const std::vector<bool>& derived);
// The derived entries' positions as OrderLineEntries gives them, each left in its place in the
// line's list (the other entries are not touched).
void DeriveLinePositions(arofdoubleM& positions, const std::vector<bool>& derived);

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
// flagged one are reset and the procedure ends there.
void ProjectStationsOnLine(SurveyPlan& plan, int N);
// Stores the flagged plan stations into project line N (the active line, or a new line with
// newLine), in the order of the plan with their chainages, and the polyline's vertices. A flagged
// station without a plan location has no foot point: one the line held keeps its place after the
// located station it followed there (the first ones stay first), one new to the line takes its
// place in the plan's order. Its chainage is the one the line held when that was given (not
// derived, p3.positionDerived false); otherwise it is derived as OrderLineEntries does, and the
// record is marked derived.
void AssignStationsToLine(SurveyPlan& plan, ProfileData& profile, bool newLine);
// Active line := row + 1 (at most the number of drawn lines); flags exactly the stations that
// project line row lists.
void SetActiveLine(SurveyPlan& plan, const ProfileData& profile, int row);
// Projects the stations onto the active line (limited to the project's lines).
void RefreshActiveLine(SurveyPlan& plan, const ProfileData& profile);
// The core part of re-showing the plan: project onto the active line, then
// AssignStationsToLine(flag).
void ResetPlanView(SurveyPlan& plan, ProfileData& profile, bool flag);

}  // namespace quor
