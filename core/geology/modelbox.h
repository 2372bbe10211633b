// The model box: building the box part of a new model, the place of a node on the box, moving
// box nodes when the box changes, the extents of the free nodes, and keeping a dragged box node
// on its side. The box runs from X1 (left) to X2 (right) and from Z1 (top) to Z2 (bottom); its
// top may follow a relief line of (x, z) points in profile order.
#pragma once

#include "core/geology/polygons.h"

namespace quor {

// Four corner nodes 0-3 (top-left, bottom-left, bottom-right, top-right; placements 1, 2, 4, 5),
// then the relief points strictly between X1 and X2 from right to left (placement 6), and one
// polygon holding the box sub-polygon with the doubled ring 0 1 2 3 r... 0 ...r 3 2 1. Relief
// points that play no part in the box are dropped first; when none remains the relief counts
// as absent. Returns the node count.
int BuildInitialModel(Tnodes& nodes, SPolygon& box, const arofcomplexM& relief, bool hasRelief, double Z2, double Z1,
                      double X2, double X1);
// Placement code 0-6 of a node, each coordinate compared within 1e-5.
int NodePlacement(int nodeIndex, const AllSpolygon& polygons, const Tnodes& nodes, double Z2, double X2, double X1);
// Puts side, bottom and corner nodes back onto the box edges; free and top nodes stay.
void MoveBoxNodes(Tnodes& nodes, double Z2, double X2, double X1);
// Smallest and largest x and largest z of the free nodes (1e30, -1e30, -1e30 when there are none).
void FreeNodeExtents(double& minX, double& maxX, const Tnodes& nodes, double& maxZ);
// For a node being dragged to (x, z): true when it is a movable box node (a side, bottom or top
// node of the box outline), with (x, z) corrected onto its side; false for corners and ordinary
// nodes. The top follows the relief when hasRelief is set, else lies at flatTopZ.
bool ConstrainBoxNodeMove(int nodeIndex, const arofcomplexM& relief, bool hasRelief, const Tnodes& nodes,
                          const AllSpolygon& polygons, double& z, double& x, double Z2, double flatTopZ, double X2,
                          double X1);

}  // namespace quor
