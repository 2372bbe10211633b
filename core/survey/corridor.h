// The selection corridor of a survey line: a band of given half-width around the drawn
// polyline, with mitred corners, whose inside selects stations.
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

// The point at A (atA) or B moved by d to the right of the direction A -> B (A or B unmoved
// when A = B).
complex OffsetSegmentPoint(complex A, complex B, bool atA, double d);
// Intersection of the line through P1, P2 with the line through P3, P4; ok is false when the
// two are parallel (the result is then meaningless).
complex IntersectLines(complex P1, complex P2, complex P3, complex P4, bool* ok = nullptr);
// The closed outline (2n + 1 vertices for n distinct consecutive vertices) of the band around
// the line whose half-width is the diagonal of the shown plan (width x height in plan units)
// times percent / 1000. Fewer than two vertices: empty; a closed line: two copies of its first
// vertex. Where neighbouring offset segments are parallel the corner is the midpoint of their
// two offset points.
arofcomplexM BuildSelectionCorridor(const arofcomplexM& line, int percent, double planWidth, double planHeight);
// Even-odd rule over the outline's edges (the lower end of an edge's y range counts, the
// upper not).
bool PointInCorridor(complex P, const arofcomplexM& polygon);

}  // namespace quor
