// Structural edits of a polygon body model: adding polygons and sub-polygons, dividing, joining
// and detaching them, inserting, deleting, merging and uncoupling nodes, checking a model after
// nodes moved, and listing the nodes and shapes an edit touches.
//
// Every editing routine works in place on the polygons and nodes and returns true when the edit
// was made. A routine may already have changed the arrays when it refuses: the caller takes a
// working copy before the edit and puts it back on false. Nothing here shows a message.
//
// Node, sub-polygon and polygon indexes change under deletions, merges and splits; a caller that
// holds indexes across an edit finds them again afterwards (FindPolygonOfNode).
#pragma once

#include "core/geology/polygons.h"

namespace quor {

// Removes node n: later nodes move down one place and every ring entry above n decreases by one.
// The rings must no longer hold n.
void RemoveNodeIndex(int n, AllSpolygon& polygons, Tnodes& nodes);
// Link class of every node of polygon g, freshly computed.
void RecomputeLinkClasses(int g, const AllSpolygon& polygons, Tnodes& nodes);
// Keeps polygon g connected: sub-polygon 0 and those joined to it stay; every further connected
// part becomes a new polygon at the end (in the order of first appearance). Link classes of g
// and the new polygons are recomputed; nodes of polygons other than polygon 0 get placement 0.
void SplitPolygon(int g, AllSpolygon& polygons, Tnodes& nodes);

// A point of the list lies inside a body, or a node of a body lies inside the point ring.
bool NewRingOverlapsBodies(const arofcomplexM& points, const AllSpolygon& polygons, const Tnodes& nodes);
// A new polygon of one sub-polygon over the points, stored counter-clockwise (z up).
bool AddPolygon(const arofcomplexM& points, AllSpolygon& polygons, Tnodes& nodes);
// The last point of a polygon being entered may be taken (closing: the ring is being closed).
bool CheckNewPolygonPoint(const arofcomplexM& points, const AllSpolygon& polygons, const Tnodes& nodes,
                          bool closing);
// A new sub-polygon of g between the path (from node a to node b) and g's outline back to a.
bool AttachSubPolygon(int a, int b, int g, bool reverse, Tnodes& nodes, AllSpolygon& polygons,
                      const arofcomplexM& path);
// The same on polygon 0; the new body's nodes then carry their place on the box.
bool AttachSubPolygonToBox(int a, int b, bool reverse, Tnodes& nodes, AllSpolygon& polygons,
                           const arofcomplexM& path, double Z2, double X2, double X1);
// Divides the sub-polygon holding nodes a and b along the chord a-b; shapeId receives the
// divided sub-polygon's shape identifier.
bool DivideSubPolygon(int a, int b, int g, int& shapeId, Tnodes& nodes, AllSpolygon& polygons);
// A new node on edge a-b of polygon g at P (snapped onto the edge); it is the last node.
bool InsertNodeOnEdge(int a, int b, int g, double sx, double sz, Tnodes& nodes, AllSpolygon& polygons, complex P);
bool DeleteNode(int a, int g, AllSpolygon& polygons, Tnodes& nodes);
// Removes sub-polygon k of g with the nodes only it used. The box sub-polygon is never removed.
bool DeleteSubPolygon(int k, int g, AllSpolygon& polygons, Tnodes& nodes);
// Node a (of polygon ga) merged into node b (of polygon gb).
bool MergeNodes(int a, int b, int ga, Tnodes& nodes, AllSpolygon& polygons, int gb);
bool UncoupleNode(int a, int g, AllSpolygon& polygons, Tnodes& nodes);
bool UncoupleSubPolygon(int k, int g, AllSpolygon& polygons, Tnodes& nodes);
bool UncoupleSubPolygonNode(int a, int k, int g, Tnodes& nodes, AllSpolygon& polygons);
// After nodes of g moved: level 0 checks the moved edges against g's own edges and the other
// polygons, level 1 only outline edges against the other polygons, level 2 no edges.
bool ValidateMovedNodes(const arofintM& moved, int g, AllSpolygon& polygons, int level, Tnodes& nodes);

// The distinct nodes of g (of sub-polygon k) in ring order; freeOnly lists only nodes that are
// not fixed and lie off the box. wholeMovable: no node is fixed or on the box.
void CollectPolygonNodes(bool freeOnly, int g, const AllSpolygon& polygons, arofintM& list, bool& wholeMovable,
                         const Tnodes& nodes);
void CollectSubPolygonNodes(bool freeOnly, int g, int k, arofintM& list, bool& wholeMovable, const Tnodes& nodes,
                            const AllSpolygon& polygons);
// Shape identifier (slot 0) of a sub-polygon; -1 when it has none.
int ShapeIdOf(const Polygon& p);
// Shapes of g whose rings hold a listed node; a shape identifier appears once (sub-polygons
// without a shape are each listed).
void CollectShapesOfNodes(const arofintM& list, int g, const AllSpolygon& polygons, arofintM& shapeIds,
                          arofintM& polygonIndexes, arofintM& subPolygonIndexes, const Tnodes& nodes);
void CollectShapesOfPolygon(int g, const AllSpolygon& polygons, const Tnodes& nodes, arofintM& shapeIds,
                            arofintM& polygonIndexes, arofintM& subPolygonIndexes);
// Adds (g, k) to the lists unless its shape is listed already; returns its list position.
int CollectShapeOfSubPolygon(int g, int k, const AllSpolygon& polygons, arofintM& shapeIds, arofintM& polygonIndexes,
                             arofintM& subPolygonIndexes, const Tnodes& nodes);

// Removes from the box ring's first half every node that neither its second half nor another
// body of polygon 0 uses, until a pass removes nothing.
void TidyBoxRing(AllSpolygon& polygons, Tnodes& nodes);

// After node a moved along a relief top (placement 6, relief flag set): every body of polygon 0
// whose ring runs along the top through a takes, between the leftmost and the rightmost top
// node of that run, every top node in order of x, keeping its ring counter-clockwise; then the
// top run of the box ring is put back into order of decreasing x.
void ReorderRelief(int a, bool hasRelief, AllSpolygon& polygons, const Tnodes& nodes);

// The extent of a model box: X1 left, X2 right, Z1 top, Z2 bottom.
struct BoxExtent {
    double X1 = 0.0;
    double X2 = 1000.0;
    double Z1 = 0.0;
    double Z2 = 100.0;
};
// Rebuilds the box nodes of a model with a relief top for a new box: the box nodes are those of
// a new model of the new box, the other nodes follow renumbered, nodes added to the sides and
// the bottom stay after their predecessor in the box ring and nodes added to the top go by
// their x. The nodes of relief points keep their identity by position: a body resting on one
// follows it to its new number. When the new box leaves out a relief node that a body rests on,
// the resize is refused (false) and nothing changes. Nothing happens without the relief flag.
// The caller then puts the side and bottom nodes onto the new box (MoveBoxNodes).
bool ResizeBoxWithRelief(const arofcomplexM& relief, bool hasRelief, AllSpolygon& polygons, Tnodes& nodes,
                         const BoxExtent& newBox, const BoxExtent& oldBox);

}  // namespace quor
