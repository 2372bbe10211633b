// Boreholes and log curves on a model section: where a record sits on the section of its line,
// the range its curve is scaled to, the points of a log curve, what a row of a column shows and
// the hint of a column's layer. Section x is the position along the line, depth grows downwards
// from the line's datum; a record's `curve` holds (depth below the borehole's top, value).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// The station column that holds x (the last of `columnRanges` whose left <= x <= right wins):
// elevation := its station's surface depth (depth[0]), stationIndex := its index, mapX / mapY :=
// its station's map position unless the record brings map coordinates of its own (hasMapXY).
// No column: elevation 0, the rest kept. topOffset := the surface depth at x, from `topography`
// when it has two points or more, else from the stations' (linePos, elevation) in line order.
void AttachBorehole(carotagedata& borehole, const arofcomplexM& columnRanges, const std::vector<StationData>& lineStations,
                    const arofcomplexM& topography);

// Drawn on the section of `currentLine` spanning [xMin, xMax]: its line is -1 (every line) or
// the current one (-2: none), and xMin <= x <= xMax.
bool BoreholeOnSection(const carotagedata& borehole, int currentLine, double xMin, double xMax);

// Depth of the borehole's top on the section: the flat surface of its column in display mode 0,
// the relief at x in the other modes.
double BoreholeTopDepth(const carotagedata& borehole, int displayMode);

// columnLeft / columnRight := x -/+ |xMax - xMin| * widthPercent / 100 (a half-width).
void SetBoreholeColumnEdges(carotagedata& borehole, double xMin, double xMax);

// The values of record `index` to draw: its valueRange; for a log curve of normMode 0 or 1
// widened by the valueRange of every other log curve of the same dataIndex drawn on this section.
std::array<double, 2> BoreholeDrawRange(const arcar& list, size_t index, int currentLine, double xMin, double xMax);

// The values the drawing reads: normCurve when it has a value for every curve point, else the
// curve itself.
const arofcomplexM& BoreholeDrawValues(const carotagedata& borehole);

// The points of a log curve: value lo on columnLeft, hi on columnRight, depth + top downwards;
// turned by `angle` degrees about (x, top) unless the angle is 0 or missing, and then closed by
// the axis points at the last and first depth and the first point again. A range without width
// puts the curve on the borehole's axis.
arofcomplexM LogCurvePoints(const carotagedata& borehole, double lo, double hi, double top);

// The interval i of the curve with curve[i] depth <= z <= curve[i + 1] depth (the first such), or
// -1 when z lies outside the curve. An interval with an unknown depth at either end (the marker or
// NaN, KnownDepth) holds no z: a layer without a known extent is not drawn.
int BoreholeIntervalAt(const carotagedata& borehole, double z);

// The first and the last known depth of the curve (the span a column is drawn over); false when
// the curve holds no known depth.
bool BoreholeKnownSpan(const carotagedata& borehole, double& top, double& bottom);

// What one row of a column at depth z below the top shows.
struct BoreholeRowFill {
    bool inside = false;  // z lies on the curve
    int32_t color = 0;    // kind 2: interpolated colour, not below 0
    int pattern = 0;      // kind 2: interpolated pattern; kind 3: 0
    double value = 0.0;   // kind 3: interpolated drawn value (its exponential with logScale)
};
// A kind 3 row between points of which one has no value (missing, NaN) is not inside: it has no
// colour to show.
BoreholeRowFill BoreholeColumnRow(const carotagedata& borehole, double z);

// The hint of a column's interval: its caption, " H = " and its thickness (no digits added; "*"
// when an end is unknown); empty when the interval has no caption entry.
std::string BoreholeLayerHint(const carotagedata& borehole, int interval);

// The values a record's normed curve starts from: those of `curve`, for a log curve (kind 0)
// with logScale their natural logarithms; a log curve's missing value, one without a logarithm
// or one the drawing cannot scale (LogValueScalable) is NaN, so that every point keeps its place
// and none is drawn. A column's values are taken as they stand: with logScale a column holds
// logarithms already, as the borehole list reader stores them.
arofcomplexM CurveValuesToNorm(const carotagedata& borehole);

// A drawn log curve value that a horizontal scale can hold: finite, not the missing marker and
// inside the open limits (+-1e20). Beyond them the width of a scale may not even be finite, and
// every curve sharing it would be drawn flat; such a value is no measurement and is left out.
bool LogValueScalable(double value);

// Value ranges, robust means and norming of records just read from a borehole list (a column's
// values already logarithmic with logScale, a log curve's as measured): normCurve starts from
// CurveValuesToNorm; valueRange := the range of its finite values, missing values left out
// ((1e19, -1e19) when none), the range the ".crt" reader gives; median := their robust mean;
// normCurve is shifted by median minus the mean median of the record's dataIndex (normMode 1
// and 2, the range shifted with it); curve stays as read.
void PrepareBoreholeListRecords(arcar& list);

// Records whose normCurve does not match their curve (kept in a project, which stores no
// normCurve, or a log curve the editor normed leaving out points without a logarithm) get it
// from their curve (CurveValuesToNorm) and median by the same norming rule, and their valueRange
// from it, so a log curve is drawn where the editor and the ".crt" reader put it.
void CompleteNormCurves(arcar& list);

}  // namespace quor
