// Delaunay triangulation of scattered points in the plane. The points are inserted one by one
// in a randomised order made local by a space-filling curve through the points' medians (so
// clusters and far points cost no more than evenly spread ones); each is found by a walk
// through the triangles from the last one made, and the triangles whose circumcircle holds it
// are replaced by a fan around it (Bowyer-Watson). Expected time O(n log n).
//
// Outside the convex hull of the points inserted so far lie "outer" triangles, one per hull
// edge, whose third corner is a single vertex at infinity. The circle of an outer triangle is
// the open half-plane beyond its hull edge (with the open edge itself), so a point outside the
// hull replaces the hull edges it sees, and the triangles always cover the hull exactly: no
// enclosing triangle at a finite distance whose circles could swallow thin triangles along
// the hull.
//
// The orientation and circle tests are exact for any finite coordinates, however large, small
// or mixed their magnitudes (a floating-point filter, then exact expansion arithmetic, or
// integers of any size when the coordinates span too many orders of magnitude for it). Four
// points on one circle are decided by a fixed symbolic perturbation that ranks the points by
// position (x, then y), so the triangulation is unique whatever the order of insertion: on a
// regular grid of rectangles every diagonal leans the same way. Nothing here needs Qt.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quor {

// +1 when a, b, c turn counter-clockwise (y up), -1 clockwise, 0 on one line. Exact.
int OrientSign(double ax, double ay, double bx, double by, double cx, double cy);
// For counter-clockwise a, b, c: +1 when d lies inside their circumcircle, -1 outside, 0 on
// it. Exact.
int InCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

// The Delaunay triangulation of the points `points` (indices into x and y): triangles that
// cover the points' convex hull exactly, counter-clockwise, each starting at its smallest index,
// sorted. Of several points at one place only the last in `points` is used; points with a
// coordinate that is not finite are left out. No triangle when all points lie on one line.
std::vector<std::array<int32_t, 3>> DelaunayTriangulation(const std::vector<double>& x, const std::vector<double>& y,
                                                          const std::vector<int32_t>& points);
// The same triangles, every point inserted in turn (a long list on far rows, as a section's,
// is otherwise laid as a ladder of strips between its rows, or cut into runs on several
// threads): the plain way, to hold the others to.
std::vector<std::array<int32_t, 3>> DelaunayTriangulationByInsertion(const std::vector<double>& x, const std::vector<double>& y,
                                                                     const std::vector<int32_t>& points);

}  // namespace quor
