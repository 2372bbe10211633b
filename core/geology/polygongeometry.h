// Geometric predicates and searches over a polygon body model: segment crossing, point in
// polygon, ring orientation, distances in screen pixels, the nearest node, edge, line vertex and
// line segment, snapping onto an edge, vector angles, node link classes and the crossing and
// nesting tests that keep a model valid. Plain routines without state; points are (x, z) pairs
// (re = x, im = z).
//
// Pixel scales sx and sz are the chart's pixels per model unit along x and z; a scaled distance
// is sqrt((dx sx)^2 + (dz sz)^2).
//
// Edge walks: an edge of a sub-polygon is a pair of consecutive ring entries, the last paired
// with the first. For the box sub-polygon (sub-polygon 0 of polygon 0), whose ring runs round the
// box and back again, only its first half counts: the entries before the second occurrence of
// its first node, the last of them paired with the first. An outline edge is one whose two
// nodes both have a link class below 2.
#pragma once

#include "core/geology/polygons.h"

namespace quor {

bool SegmentsIntersect(complex P1, complex P2, complex P3, complex P4);
bool NodeSegmentsIntersect(int a, int b, int c, int d, const Tnodes& nodes);
// A point within 1e-10 of a vertex is outside; otherwise the half-open crossing rule.
bool PointInPolygon(complex P, const arofcomplexM& points);
bool PointInRing(complex P, const arofintM& ring, const Tnodes& nodes);
// Clockwise in the (x, z) plane drawn with z upwards, judged by the vertex triples whose
// centroid lies inside; a list without such triples counts as clockwise.
bool IsClockwise(const arofcomplexM& points);
bool IsClockwiseRing(const arofintM& ring, const Tnodes& nodes);
void ReverseIfClockwise(arofcomplexM& points);

// Scaled distance of P from the segment A-B; a point beyond the segment's ends is judged at
// twice its scaled distance from the nearer end.
double PointSegmentDistance(complex P, complex A, complex B, double sx, double sz);

// Nearest node by scaled distance; ties keep the lowest index. The nodes must not be empty.
int NearestNode(complex P, const Tnodes& nodes, double sx, double sz, double& distance, double& scaledDistance);
// Nearest vertex of all lines; (-1, -1) and the distances of a point 100000 units away along
// both axes when no vertex is nearer.
void NearestLinePoint(complex P, const lines& ls, double sx, double sz, int& lineIndex, int& vertexIndex,
                      double& distance, double& scaledDistance);
// Nearest segment of all lines; line and segment -1 with distance 1e30 when there is none.
void NearestLineSegment(complex P, const lines& ls, double sx, double sz, int& lineIndex, int& segmentIndex,
                        double& scaledDistance);
// Nearest edge of all sub-polygons. Returns the end node within 2 pixels (the start node when
// both are equally near), else -1; nearEnd tells that the nearer end is within 2 pixels and
// closer than a tenth of the edge's length. Nothing found: -1, polygon and edge nodes -1,
// distance 1e30.
int NearestEdge(complex P, const Tnodes& nodes, const AllSpolygon& polygons, double sx, double sz, int& polygonIndex,
                int& edgeStart, int& edgeEnd, double& scaledDistance, bool& nearEnd);
// The same over outline edges only, with 7 pixels instead of 2; when nearEnd is set the
// distance returned is that of the nearer end.
int NearestOutlineEdge(complex P, const Tnodes& nodes, const AllSpolygon& polygons, double sx, double sz,
                       int& polygonIndex, int& edgeStart, int& edgeEnd, double& scaledDistance, bool& nearEnd);
// Moves P onto the line A-B: vertically when the edge is wider than high on screen, else
// horizontally.
void SnapToLine(complex& P, complex A, complex B, double sx, double sz);
// Angle between two vectors in degrees, 0 to 180. Neither may have zero length.
double VectorAngleDeg(complex u, complex v);
// Link class of a node in polygon g: 2 inner, 1 outline node shared by sub-polygons, 0 else.
int CollectNodeEdges(int nodeIndex, int g, const AllSpolygon& polygons, const Tnodes& nodes);

// First (polygon, sub-polygon) holding P, the box sub-polygon passed over; both -1 when none.
bool FindSubPolygonAt(const AllSpolygon& polygons, complex P, const Tnodes& nodes, int& g, int& k);
bool FindPolygonOfNode(int nodeIndex, const AllSpolygon& polygons, int& g);
bool SubPolygonsShareNode(int k1, int k2, int g, const AllSpolygon& polygons);
// Some sub-polygon of a polygon other than skip (-1: none) holds P.
bool PointInOtherPolygons(complex P, int skip, const AllSpolygon& polygons, const Tnodes& nodes);
bool EdgeCrossesPolygonOutline(complex P1, complex P2, int g, const Tnodes& nodes, const AllSpolygon& polygons);
bool EdgeCrossesOtherPolygons(complex P1, complex P2, int skip, const Tnodes& nodes, const AllSpolygon& polygons);
// The segment between nodes a and b crosses an edge of polygon g that does not end at a or b.
bool EdgeCrossesPolygonEdges(int a, int b, int g, const Tnodes& nodes, const AllSpolygon& polygons);
bool EdgeCrossesSubPolygon(int a, int b, int g, int k, const Tnodes& nodes, const AllSpolygon& polygons);
// The first node of either polygon lies inside a sub-polygon of the other.
bool PolygonsNest(int g1, int g2, const AllSpolygon& polygons, const Tnodes& nodes);
// The segment from the next-to-last point to P crosses an earlier segment of the list.
bool SegmentCrossesPolyline(complex P, const arofcomplexM& points);

bool FindInRing(int nodeIndex, const arofintM& ring, int& position);
// Next (previous) position with wrap-around and the node there; -1 and -1 for an empty ring.
int NextRingPosition(int position, const arofintM& ring, int& nodeIndex);
int PreviousRingPosition(int position, const arofintM& ring, int& nodeIndex);

// Number of ring entries an edge walk uses: the first half for the box sub-polygon, else all.
int EdgeWalkLength(const AllSpolygon& polygons, int g, int k);
// Position of the second occurrence of the ring's first entry; the ring's length when none.
int SecondOccurrenceOfFirst(const arofintM& ring);

}  // namespace quor
