/*
 * Builds the rectangular box that bounds a section model and keeps nodes on its edges.
 * BuildInitialModel makes the corner and top nodes and one box polygon whose ring walks the
 * outline twice. NodePlacement derives the placement code that MoveBoxNodes, FreeNodeExtents and
 * ConstrainBoxNodeMove read back, so placements must be current before those are called.
 */
#include "core/geology/modelbox.h"

#include <algorithm>
#include <cmath>

#include "core/geology/polygongeometry.h"
#include "core/numerics/arrayops.h"

namespace quor {

int BuildInitialModel(Tnodes& nodes, SPolygon& box, const arofcomplexM& relief, bool hasRelief, double Z2, double Z1,
                      double X2, double X1) {
    arofdoubleM xs, zs;
    if (hasRelief) {
        const size_t n = relief.size();
        for (size_t l = 0; l < n; ++l) {
            // Keeps the last point at or left of X1, the first point at or right of X2 and every
            // point between, so the top can be interpolated at both edges. For example, x 0, 5,
            // 10, 15 with X1 = 6 and X2 = 9 keeps 5 and 10.
            if (l + 1 < n && relief[l + 1].re <= X1) continue;  // the next point is still left of the box
            if (l > 0 && relief[l - 1].re >= X2) continue;      // the previous point is already right of it
            xs.push_back(relief[l].re);
            zs.push_back(relief[l].im);
        }
        if (xs.empty()) hasRelief = false;
    }
    const auto top = [&](double x) { return hasRelief ? InterpolateInTable(xs, zs, x) : Z1; };
    nodes.assign(4, node{});
    nodes[0] = {X1, top(X1), false, 0, 1};
    nodes[1] = {X1, Z2, false, 0, 2};
    nodes[2] = {X2, Z2, false, 0, 4};
    nodes[3] = {X2, top(X2), false, 0, 5};
    arofintM reliefNodes;
    if (hasRelief) {
        for (size_t i = xs.size(); i-- > 0;) {
            const double x = xs[i];
            if (!(X1 < x && x < X2)) continue;
            reliefNodes.push_back(static_cast<int32_t>(nodes.size()));
            nodes.push_back({x, InterpolateInTable(xs, zs, x), false, 0, 6});
        }
    }
    // With top nodes 4 and 5 the ring is 0 1 2 3 4 5 0 5 4 3 2 1, and ConstrainBoxNodeMove splits
    // it at the second 0.
    Polygon outline;
    outline.ring = {0, 1, 2, 3};
    outline.ring.insert(outline.ring.end(), reliefNodes.begin(), reliefNodes.end());
    outline.ring.push_back(0);
    outline.ring.insert(outline.ring.end(), reliefNodes.rbegin(), reliefNodes.rend());
    outline.ring.insert(outline.ring.end(), {3, 2, 1});
    outline.aaa[SlotShapeId] = int32_t{-1};
    box.assign(1, outline);
    return static_cast<int>(nodes.size());
}

int NodePlacement(int nodeIndex, const AllSpolygon& polygons, const Tnodes& nodes, double Z2, double X2, double X1) {
    constexpr double tol = 1e-5;
    const node& n = nodes.at(nodeIndex);
    const bool atX1 = std::fabs(n.x - X1) <= tol;
    const bool atX2 = std::fabs(n.x - X2) <= tol;
    const bool atZ2 = std::fabs(n.z - Z2) <= tol;
    // Corners are tested first, so a node at X1 and Z2 gets 2 rather than 1 or 3.
    if (atX1 && atZ2) return 2;
    if (atX1) return 1;
    if (atX2 && atZ2) return 4;
    if (atX2) return 5;
    if (atZ2) return 3;
    // A node that matches any node of the box ring but lies on no side and not on the bottom is a
    // top node (6).
    if (!polygons.empty() && !polygons[0].empty()) {
        for (int i : polygons[0][0].ring) {
            const node& b = nodes.at(i);
            const double dx = b.x - n.x, dz = b.z - n.z;
            if (std::sqrt(dx * dx + dz * dz) <= tol) return 6;
        }
    }
    return 0;
}

void MoveBoxNodes(Tnodes& nodes, double Z2, double X2, double X1) {
    for (node& n : nodes) {
        switch (n.placement) {
            case 1: n.x = X1; break;
            case 2: n.x = X1; n.z = Z2; break;
            case 3: n.z = Z2; break;
            case 4: n.z = Z2; n.x = X2; break;
            case 5: n.x = X2; break;
            default: break;
        }
    }
}

void FreeNodeExtents(double& minX, double& maxX, const Tnodes& nodes, double& maxZ) {
    minX = 1e30;
    maxX = -1e30;
    maxZ = -1e30;
    for (const node& n : nodes) {
        if (n.placement != 0) continue;
        minX = std::min(minX, n.x);
        maxX = std::max(maxX, n.x);
        maxZ = std::max(maxZ, n.z);
    }
}

bool ConstrainBoxNodeMove(int nodeIndex, const arofcomplexM& relief, bool hasRelief, const Tnodes& nodes,
                          const AllSpolygon& polygons, double& z, double& x, double Z2, double flatTopZ, double X2,
                          double X1) {
    if (polygons.empty() || polygons[0].empty()) return false;
    const arofintM& ring = polygons[0][0].ring;
    const int half = SecondOccurrenceOfFirst(ring);
    if (half >= static_cast<int>(ring.size())) return false;  // not a box ring
    // A node whose index is above the largest index in the ring's second half is not a box node
    // and is never constrained.
    const int top = *std::max_element(ring.begin() + half, ring.end());
    if (nodeIndex > top || nodeIndex < 0) return false;
    // These clamps run before the placement is tested, so x and z are limited to the box even when
    // false is returned.
    x = std::max(X1, std::min(x, X2));
    z = std::min(z, Z2);
    switch (nodes.at(nodeIndex).placement) {
        case 1: x = X1; return true;
        case 3: z = Z2; return true;
        case 5: x = X2; return true;
        case 6: z = hasRelief && !relief.empty() ? InterpolateInPairs(relief, x) : flatTopZ; return true;
        default: return false;
    }
}

}  // namespace quor
