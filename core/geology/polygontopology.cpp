/*
 * Edits the topology of the polygon model. Nodes live in one shared vector, and each sub-polygon
 * ring refers to them by index, so every edit that adds or removes nodes must extend or renumber
 * the rings in step. Sub-polygon 0 of polygon 0 is the model box; edge walks use only the leading
 * part of its ring that EdgeWalkLength gives. Most edits rewrite rings and then call
 * RecomputeLinkClasses to refresh each node's linkClass. Edits that can disconnect a polygon then
 * call SplitPolygon, and often TidyBoxRing. Geometry tests from polygongeometry decide when an
 * edit returns false.
 */
#include "core/geology/polygontopology.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "core/geology/modelbox.h"
#include "core/geology/polygongeometry.h"

namespace quor {

namespace {

// Returns a signed size, so loop indexes compare with int without casts.
int count(const auto& v) { return static_cast<int>(v.size()); }

// at() throws on an index outside the node vector instead of reading past it.
complex pos(const Tnodes& nodes, int i) {
    const node& n = nodes.at(static_cast<size_t>(i));
    return complex{n.x, n.z};
}

complex minus(complex a, complex b) { return complex{a.re - b.re, a.im - b.im}; }

// The model box. Tests of bodies against each other skip it.
bool isBox(int g, int k) { return g == 0 && k == 0; }

// The ring entries an outline walk uses (the box: its first half).
arofintM walkRing(const AllSpolygon& polygons, int g, int k) {
    const arofintM& ring = polygons.at(g).at(k).ring;
    return arofintM(ring.begin(), ring.begin() + EdgeWalkLength(polygons, g, k));
}

bool holds(const arofintM& ring, int n) { return std::find(ring.begin(), ring.end(), n) != ring.end(); }

// New nodes are free (placement 0) and not fixed, and they stay class 0 until RecomputeLinkClasses
// runs.
node freshNode(complex P) { return node{P.re, P.im, false, 0, 0}; }

// Calls f(u, v) for each edge of sub-polygon k of g; stops when f returns true.
template <class F>
bool anyEdge(const AllSpolygon& polygons, int g, int k, F f) {
    // The modulo makes the last walked entry close the ring back to the first.
    const arofintM& ring = polygons.at(g).at(k).ring;
    const int n = EdgeWalkLength(polygons, g, k);
    for (int i = 0; i < n; ++i) {
        if (f(ring[i], ring[(i + 1) % n])) return true;
    }
    return false;
}

// Tests g against every polygon index, g itself included.
bool nestsWithAny(int g, const AllSpolygon& polygons, const Tnodes& nodes) {
    for (int p = 0; p < count(polygons); ++p) {
        if (PolygonsNest(g, p, polygons, nodes)) return true;
    }
    return false;
}

// Index guards that let the public functions return false instead of throwing on out-of-range
// arguments.
bool validNode(int n, const Tnodes& nodes) { return n >= 0 && n < count(nodes); }
bool validPolygon(int g, const AllSpolygon& polygons) { return g >= 0 && g < count(polygons); }

// Nodes 0-3 are the box corners: the box ring and the relief top are found through them, so
// they are never deleted nor merged away.
bool isBoxCorner(int n, const AllSpolygon& polygons) { return n >= 0 && n < 4 && !polygons.empty(); }

}  // namespace

// Erases node n and shifts every ring entry above n down by one, so entries keep naming the same
// nodes. Entries equal to n are not touched and would then name the former node n+1, so n must
// already be gone from the rings. Example: removing 5 turns ring {2, 7, 9} into {2, 6, 8}.
void RemoveNodeIndex(int n, AllSpolygon& polygons, Tnodes& nodes) {
    nodes.erase(nodes.begin() + n);
    for (SPolygon& sp : polygons) {
        for (Polygon& p : sp) {
            for (int32_t& e : p.ring) {
                if (e > n) --e;
            }
        }
    }
}

// Only nodes on rings of polygon g are updated. A node shared with other polygons gets the class
// that CollectNodeEdges finds for g.
void RecomputeLinkClasses(int g, const AllSpolygon& polygons, Tnodes& nodes) {
    for (const Polygon& p : polygons.at(g)) {
        for (int i : p.ring) nodes.at(i).linkClass = CollectNodeEdges(i, g, polygons, nodes);
    }
}

// Labels the sub-polygons of g by connected component, two being linked when SubPolygonsShareNode
// says they share a node. Every component except the one holding sub-polygon 0 moves to a new
// polygon appended at the end. Link classes are then refreshed, and the nodes of every polygon
// other than polygon 0 are reset to free placement.
void SplitPolygon(int g, AllSpolygon& polygons, Tnodes& nodes) {
    if (!validPolygon(g, polygons)) return;
    const int n = count(polygons[g]);
    std::vector<int> label(n, -1);
    int labels = 0;
    for (int start = 0; start < n; ++start) {
        if (label[start] >= 0) continue;
        label[start] = labels;
        // The spread is repeated up to n times because each pass scans in index order. With links
        // 0-2, 2-1 and 1-3, the first pass labels 2 and 1 but reaches 3 only in the second pass,
        // because 1 was labelled after its turn as i had passed.
        for (int pass = 0; pass < n; ++pass) {
            for (int i = 0; i < n; ++i) {
                if (label[i] != labels) continue;
                for (int j = 0; j < n; ++j) {
                    if (label[j] < 0 && SubPolygonsShareNode(i, j, g, polygons)) label[j] = labels;
                }
            }
        }
        ++labels;
    }
    // Index of the first appended polygon, so the link classes are recomputed only for g and the
    // new polygons.
    const int first = count(polygons);
    if (labels > 1) {
        SPolygon kept;
        std::vector<SPolygon> parts(labels - 1);
        for (int i = 0; i < n; ++i) {
            // Label 0 always holds sub-polygon 0, so when g is 0 the box keeps its slot at polygon
            // 0, sub-polygon 0.
            if (label[i] == 0) {
                kept.push_back(std::move(polygons[g][i]));
            } else {
                parts[label[i] - 1].push_back(std::move(polygons[g][i]));
            }
        }
        polygons[g] = std::move(kept);
        for (SPolygon& part : parts) polygons.push_back(std::move(part));
    }
    RecomputeLinkClasses(g, polygons, nodes);
    for (int p = first; p < count(polygons); ++p) RecomputeLinkClasses(p, polygons, nodes);
    // Covers every polygon after 0, not only the new ones, so a part split off the box loses its
    // box placements.
    for (int p = 1; p < count(polygons); ++p) {
        for (const Polygon& sp : polygons[p]) {
            for (int i : sp.ring) nodes.at(i).placement = 0;
        }
    }
}

// A point of either ring lying inside the other counts as an overlap. Testing both ways catches a
// new ring drawn around a body as well as a body around the new ring.
bool NewRingOverlapsBodies(const arofcomplexM& points, const AllSpolygon& polygons, const Tnodes& nodes) {
    if (points.empty()) return false;
    for (int g = 0; g < count(polygons); ++g) {
        for (int k = 0; k < count(polygons[g]); ++k) {
            if (isBox(g, k)) continue;
            const arofintM& ring = polygons[g][k].ring;
            // Every point is tested, not only the first: the ring may have been turned round,
            // which would move the point the user started with to its end.
            for (const complex& P : points) {
                if (PointInRing(P, ring, nodes)) return true;
            }
            for (int i : ring) {
                if (PointInPolygon(pos(nodes, i), points)) return true;
            }
        }
    }
    return false;
}

// Appends each point as a new free node and the ring as a new polygon with one sub-polygon. The
// model is unchanged when it returns false, and fewer than three points are refused.
bool AddPolygon(const arofcomplexM& points, AllSpolygon& polygons, Tnodes& nodes) {
    if (points.size() < 3) return false;
    arofcomplexM ring = points;
    ReverseIfClockwise(ring);
    if (NewRingOverlapsBodies(ring, polygons, nodes)) return false;
    arofintM indexes;
    for (const complex& P : ring) {
        indexes.push_back(count(nodes));
        nodes.push_back(freshNode(P));
    }
    polygons.push_back(SPolygon{NewSubPolygon(indexes)});
    return true;
}

// Checks the newest point of a polygon being drawn. The point must lie outside existing polygons,
// and its edge must cross neither those polygons nor the earlier drawn edges. With closing set,
// the edge from the last point back to the first is tested too. An empty list fails, and with two
// points only the first edge exists, so the self-crossing test waits for three points.
bool CheckNewPolygonPoint(const arofcomplexM& points, const AllSpolygon& polygons, const Tnodes& nodes,
                          bool closing) {
    const int n = count(points);
    if (n == 0) return false;
    if (PointInOtherPolygons(points[n - 1], -1, polygons, nodes)) return false;
    if (n == 2 && EdgeCrossesOtherPolygons(points[0], points[1], -1, nodes, polygons)) return false;
    if (n < 3) return true;
    if (EdgeCrossesOtherPolygons(points[n - 2], points[n - 1], -1, nodes, polygons)) return false;
    if (SegmentCrossesPolyline(points[n - 1], points)) return false;
    if (closing && EdgeCrossesOtherPolygons(points[0], points[n - 1], -1, nodes, polygons)) return false;
    return true;
}

// Adds to g a sub-polygon bounded by the drawn path between nodes a and b and by the outline of g
// walked from a to b. The path's inner points become new nodes. The ring runs a, new nodes, b,
// then the walked outline nodes in reverse back to a.
bool AttachSubPolygon(int a, int b, int g, bool reverse, Tnodes& nodes, AllSpolygon& polygons,
                      const arofcomplexM& inPath) {
    if (!validPolygon(g, polygons) || !validNode(a, nodes) || !validNode(b, nodes) || inPath.size() < 2) return false;
    arofcomplexM path = inPath;
    // The path and its end nodes are always swapped together, so their pairing is kept. The
    // reverse flag then takes the other way round the outline.
    if (path.size() >= 3 && IsClockwise(path)) {
        std::swap(a, b);
        std::reverse(path.begin(), path.end());
    }
    if (reverse) {
        std::swap(a, b);
        std::reverse(path.begin(), path.end());
    }
    // Walk the outline from a towards b, always turning towards the path.
    complex R = path[1];
    int current = a;
    arofintM visited;
    arofintM walk;
    std::set<int> reached{a};
    while (true) {
        int winner = -1;
        int candidates = 0;
        double best = 0.0;
        for (int k = 0; k < count(polygons[g]); ++k) {
            const arofintM ring = walkRing(polygons, g, k);
            const int n = count(ring);
            for (int i = 0; i < n; ++i) {
                if (ring[i] != current) continue;
                const int c = ring[(i + 1) % n];
                // Inner nodes (class 2) and nodes that already won a fork are never candidates.
                if (nodes.at(c).linkClass >= 2 || holds(visited, c)) continue;
                const complex u = minus(pos(nodes, c), pos(nodes, current));
                const complex v = minus(R, pos(nodes, current));
                // A degenerate vector gives no direction: such a candidate loses.
                const bool degenerate = (u.re == 0.0 && u.im == 0.0) || (v.re == 0.0 && v.im == 0.0);
                const double angle = degenerate ? 1000.0 : VectorAngleDeg(u, v);
                ++candidates;
                if (winner < 0 || angle < best) {
                    winner = c;
                    best = angle;
                }
            }
        }
        if (winner < 0) return false;
        R = pos(nodes, current);
        // Only a node won against two or more candidates is excluded from later steps.
        if (candidates >= 2) visited.push_back(winner);
        current = winner;
        if (current == b) break;
        // A walk that comes back to a node it passed cannot reach b.
        if (!reached.insert(current).second) return false;
        walk.push_back(current);
    }
    // Example: with a = 4, b = 9, a three-point path and an outline walk of 6 then 7, the ring
    // becomes {4, new, 9, 7, 6}.
    arofintM ring{a};
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        ring.push_back(count(nodes));
        nodes.push_back(freshNode(path[i]));
    }
    ring.push_back(b);
    ring.insert(ring.end(), walk.rbegin(), walk.rend());
    // Turned so that IsClockwiseRing is false for the stored ring, the orientation
    // ValidateMovedNodes requires of body rings.
    if (IsClockwiseRing(ring, nodes)) std::reverse(ring.begin(), ring.end());
    polygons[g].push_back(NewSubPolygon(ring));
    if (nestsWithAny(g, polygons, nodes)) return false;
    RecomputeLinkClasses(g, polygons, nodes);
    return true;
}

// Attaches to polygon 0 and then gives each node of the new ring its box placement from
// NodePlacement, using Z2, X2 and X1.
bool AttachSubPolygonToBox(int a, int b, bool reverse, Tnodes& nodes, AllSpolygon& polygons,
                           const arofcomplexM& path, double Z2, double X2, double X1) {
    if (!AttachSubPolygon(a, b, 0, reverse, nodes, polygons, path)) return false;
    for (int i : polygons[0].back().ring) nodes.at(i).placement = NodePlacement(i, polygons, nodes, Z2, X2, X1);
    return true;
}

// Cuts into two rings along the chord a-b the sub-polygon of g whose ring holds a and b once each
// and contains their midpoint. Both halves copy the old body values with the shape id reset to -1,
// and shapeId receives the old id.
bool DivideSubPolygon(int a, int b, int g, int& shapeId, Tnodes& nodes, AllSpolygon& polygons) {
    if (!validPolygon(g, polygons) || !validNode(a, nodes) || !validNode(b, nodes) || a == b) return false;
    const complex mid{(nodes[a].x + nodes[b].x) / 2, (nodes[a].z + nodes[b].z) / 2};
    int k = -1;
    // The midpoint test picks the intended ring when a and b lie together on several sub-polygons.
    for (int j = 0; j < count(polygons[g]) && k < 0; ++j) {
        const arofintM& ring = polygons[g][j].ring;
        const auto hits = std::count_if(ring.begin(), ring.end(), [&](int e) { return e == a || e == b; });
        if (hits == 2 && holds(ring, a) && holds(ring, b) && PointInRing(mid, ring, nodes)) k = j;
    }
    if (k < 0) return false;
    const Polygon old = polygons[g][k];
    shapeId = ShapeIdOf(old);
    const arofintM& ring = old.ring;
    const int n = count(ring);
    // An existing edge a-b divides nothing.
    for (int i = 0; i < n; ++i) {
        const int u = ring[i], v = ring[(i + 1) % n];
        if ((u == a && v == b) || (u == b && v == a)) return false;
    }
    if (EdgeCrossesSubPolygon(a, b, g, k, nodes, polygons)) return false;
    // i0 is the first of a or b in ring order and i1 is the other. Each half runs between them
    // inclusive, so both halves hold a and b. Example: ring {1, 2, 3, 4, 5} with a = 2 and b = 4
    // gives {2, 3, 4} and {4, 5, 1, 2}.
    int i0 = 0;
    while (ring[i0] != a && ring[i0] != b) ++i0;
    int i1 = (i0 + 1) % n;
    while (ring[i1] != a && ring[i1] != b) i1 = (i1 + 1) % n;
    Polygon first = old, second = old;
    first.ring.clear();
    second.ring.clear();
    for (int i = i0;; i = (i + 1) % n) {
        first.ring.push_back(ring[i]);
        if (i == i1) break;
    }
    for (int i = i1;; i = (i + 1) % n) {
        second.ring.push_back(ring[i]);
        if (i == i0) break;
    }
    first.aaa[SlotShapeId] = int32_t{-1};
    second.aaa[SlotShapeId] = int32_t{-1};
    // Both halves are appended before the erase, so k still names the old ring when it is erased.
    polygons[g].push_back(std::move(first));
    polygons[g].push_back(std::move(second));
    polygons[g].erase(polygons[g].begin() + k);
    RecomputeLinkClasses(g, polygons, nodes);
    return true;
}

// P is snapped onto line a-b by SnapToLine with sx and sz. It is then inserted after the first
// matching edge of each walked ring of g, so sub-polygons sharing that edge also share the new
// node.
bool InsertNodeOnEdge(int a, int b, int g, double sx, double sz, Tnodes& nodes, AllSpolygon& polygons, complex P) {
    if (!validPolygon(g, polygons) || !validNode(a, nodes) || !validNode(b, nodes)) return false;
    const auto near = [&](int i) {
        const complex d = minus(P, pos(nodes, i));
        return std::hypot(d.re, d.im) <= 1e-4;
    };
    // A point within 1e-4 of either end would make an edge of almost zero length.
    if (near(a) || near(b)) return false;
    SnapToLine(P, pos(nodes, a), pos(nodes, b), sx, sz);
    const int fresh = count(nodes);
    nodes.push_back(freshNode(P));
    for (int k = 0; k < count(polygons[g]); ++k) {
        arofintM& ring = polygons[g][k].ring;
        const int n = EdgeWalkLength(polygons, g, k);
        for (int i = 0; i < n; ++i) {
            const int u = ring[i], v = ring[(i + 1) % n];
            if ((u == a && v == b) || (u == b && v == a)) {
                // Inserting at i + 1 puts the node between u and v; for the closing edge it goes
                // after the last walked entry.
                ring.insert(ring.begin() + i + 1, fresh);
                break;
            }
        }
    }
    RecomputeLinkClasses(g, polygons, nodes);
    return true;
}

// Removes node a from every ring of g and renumbers the rings. It then returns false when a body
// edge crosses what its class is tested against, or when g nests with a polygon. Otherwise g is
// split into its connected parts. An inner node is tested against g's own edges; an outline node
// is tested against other polygons and g's outline.
bool DeleteNode(int a, int g, AllSpolygon& polygons, Tnodes& nodes) {
    if (!validPolygon(g, polygons) || !validNode(a, nodes) || isBoxCorner(a, polygons)) return false;
    // Read before removal, because RemoveNodeIndex shifts the vector and a's slot then holds
    // another node.
    const int linkClass = nodes[a].linkClass;
    for (Polygon& p : polygons[g]) {
        std::erase(p.ring, a);
        // A ring left with fewer than three entries no longer encloses an area.
        if (p.ring.size() < 3) return false;
    }
    RemoveNodeIndex(a, polygons, nodes);
    for (int k = 0; k < count(polygons[g]); ++k) {
        if (isBox(g, k)) continue;
        const bool crossing = anyEdge(polygons, g, k, [&](int u, int v) {
            if (linkClass == 2) return EdgeCrossesPolygonEdges(u, v, g, nodes, polygons);
            return EdgeCrossesOtherPolygons(pos(nodes, u), pos(nodes, v), g, nodes, polygons) ||
                   EdgeCrossesPolygonOutline(pos(nodes, u), pos(nodes, v), g, nodes, polygons);
        });
        if (crossing) return false;
    }
    if (nestsWithAny(g, polygons, nodes)) return false;
    SplitPolygon(g, polygons, nodes);
    return true;
}

// Removes sub-polygon k and every node that only it used. It then drops polygons left empty,
// splits g if the removal disconnected it, and tidies the box ring.
bool DeleteSubPolygon(int k, int g, AllSpolygon& polygons, Tnodes& nodes) {
    if (!validPolygon(g, polygons) || k < 0 || k >= count(polygons[g]) || isBox(g, k)) return false;
    arofintM distinct;
    for (int i : polygons[g][k].ring) {
        if (!holds(distinct, i)) distinct.push_back(i);
    }
    arofintM only;
    for (int i : distinct) {
        int users = 0;
        for (int j = 0; j < count(polygons[g]); ++j) {
            // users counts the sub-polygons of g, k included, whose walked ring holds i, so 1
            // means only k uses it.
            if (holds(walkRing(polygons, g, j), i)) ++users;
        }
        if (users == 1) only.push_back(i);
    }
    polygons[g].erase(polygons[g].begin() + k);
    // Removing from highest to lowest leaves the smaller pending indexes unshifted.
    std::sort(only.begin(), only.end(), std::greater<>());
    for (int i : only) RemoveNodeIndex(i, polygons, nodes);
    std::erase_if(polygons, [](const SPolygon& sp) { return sp.empty(); });
    SplitPolygon(g, polygons, nodes);
    TidyBoxRing(polygons, nodes);
    return true;
}

// Replaces node a by node b. Across two polygons, when both nodes are outline nodes, all
// sub-polygons of one polygon move into the other. Within one polygon, consecutive duplicates of b
// are also removed, which collapses the edge a-b.
bool MergeNodes(int a, int b, int ga, Tnodes& nodes, AllSpolygon& polygons, int gb) {
    if (a == b || !validNode(a, nodes) || !validNode(b, nodes) || !validPolygon(ga, polygons) ||
        !validPolygon(gb, polygons) || isBoxCorner(a, polygons))
        return false;
    if (ga != gb) {
        if (nodes[a].linkClass < 2 && nodes[b].linkClass < 2) {
            for (Polygon& p : polygons[ga]) std::replace(p.ring.begin(), p.ring.end(), a, b);
            RemoveNodeIndex(a, polygons, nodes);
            // Polygon 0 keeps its place whenever it takes part, so the box stays first; otherwise
            // gb receives ga's sub-polygons.
            const int keep = ga == 0 ? 0 : gb;
            const int drop = ga == 0 ? gb : ga;
            for (Polygon& p : polygons[drop]) polygons[keep].push_back(std::move(p));
            polygons.erase(polygons.begin() + drop);
            // Erasing drop shifts later polygons down by one. Example: with keep 5 and drop 2, the
            // merged polygon is 4.
            const int merged = keep > drop ? keep - 1 : keep;
            RecomputeLinkClasses(merged, polygons, nodes);
        } else {
            RecomputeLinkClasses(std::min(ga, gb), polygons, nodes);
        }
        return true;
    }
    for (Polygon& p : polygons[ga]) {
        std::replace(p.ring.begin(), p.ring.end(), a, b);
        bool removed = true;
        // The wrap pair of last and first entries is checked too. Example: with a = 8 and b = 6,
        // ring {3, 8, 6, 2} becomes {3, 6, 6, 2} and then {3, 6, 2}.
        while (removed && p.ring.size() > 1) {
            removed = false;
            const int n = count(p.ring);
            for (int i = 0; i < n; ++i) {
                if (p.ring[i] == b && p.ring[(i + 1) % n] == b) {
                    p.ring.erase(p.ring.begin() + i);
                    removed = true;
                    break;
                }
            }
        }
    }
    // a is removed only after all rings are rewritten, so no entry equal to a is left when the
    // indexes shift.
    RemoveNodeIndex(a, polygons, nodes);
    RecomputeLinkClasses(ga, polygons, nodes);
    return true;
}

// Detaches shared node a. Its first walked occurrence in g keeps a, and each later occurrence gets
// its own copy of the node with placement 0. Then g is split and the box ring tidied. A class 0
// node is refused.
bool UncoupleNode(int a, int g, AllSpolygon& polygons, Tnodes& nodes) {
    if (!validPolygon(g, polygons) || !validNode(a, nodes) || nodes[a].linkClass == 0) return false;
    bool first = true;
    for (int k = 0; k < count(polygons[g]); ++k) {
        const int n = EdgeWalkLength(polygons, g, k);
        for (int i = 0; i < n; ++i) {
            int32_t& e = polygons[g][k].ring[i];
            if (e != a) continue;
            if (first) {
                first = false;
                continue;
            }
            // Copied to a local first because push_back may reallocate nodes.
            node copy = nodes[a];
            copy.placement = 0;
            // e points into a ring, not into nodes, so the growth of nodes below leaves it valid.
            e = count(nodes);
            nodes.push_back(copy);
        }
    }
    SplitPolygon(g, polygons, nodes);
    TidyBoxRing(polygons, nodes);
    return true;
}

// Gives sub-polygon k its own copy of a when another walked ring of g also holds a. Only the last
// occurrence in k's ring is replaced, and the copy keeps a's placement. Link classes are not
// refreshed here; UncoupleSubPolygon gets them through SplitPolygon.
bool UncoupleSubPolygonNode(int a, int k, int g, Tnodes& nodes, AllSpolygon& polygons) {
    if (!validPolygon(g, polygons) || k < 0 || k >= count(polygons[g]) || !validNode(a, nodes)) return false;
    if (nodes[a].linkClass == 0) return false;
    bool shared = false;
    for (int j = 0; j < count(polygons[g]) && !shared; ++j) {
        if (j != k && holds(walkRing(polygons, g, j), a)) shared = true;
    }
    if (!shared) return false;
    arofintM& ring = polygons[g][k].ring;
    const auto last = std::find(ring.rbegin(), ring.rend(), a);
    if (last == ring.rend()) return false;
    *last = count(nodes);
    nodes.push_back(nodes[a]);
    return true;
}

bool UncoupleSubPolygon(int k, int g, AllSpolygon& polygons, Tnodes& nodes) {
    if (!validPolygon(g, polygons) || k < 0 || k >= count(polygons[g])) return false;
    // Iterates over a copy because each call rewrites entries of the ring. Calls that find nothing
    // to do return false, and that result is ignored.
    const arofintM entries = polygons[g][k].ring;
    for (int e : entries) UncoupleSubPolygonNode(e, k, g, nodes, polygons);
    SplitPolygon(g, polygons, nodes);
    TidyBoxRing(polygons, nodes);
    return true;
}

// Checks polygon g after the nodes in moved were shifted. Every body ring must be non-clockwise,
// and g must not nest with any polygon. Levels 0 and 1 also test the edges that touch a moved
// node: level 0 against g's own edges and other polygons, level 1 only against other polygons and
// skipping edges with an inner end. Other levels test no edges.
bool ValidateMovedNodes(const arofintM& moved, int g, AllSpolygon& polygons, int level, Tnodes& nodes) {
    if (!validPolygon(g, polygons)) return false;
    for (int k = 0; k < count(polygons[g]); ++k) {
        if (!isBox(g, k) && IsClockwiseRing(polygons[g][k].ring, nodes)) return false;
    }
    if (level == 0 || level == 1) {
        for (int k = 0; k < count(polygons[g]); ++k) {
            const bool crossing = anyEdge(polygons, g, k, [&](int u, int v) {
                if (!holds(moved, u) && !holds(moved, v)) return false;
                if (level == 1 && (nodes.at(u).linkClass > 1 || nodes.at(v).linkClass > 1)) return false;
                if (level == 0 && EdgeCrossesPolygonEdges(u, v, g, nodes, polygons)) return true;
                return EdgeCrossesOtherPolygons(pos(nodes, u), pos(nodes, v), g, nodes, polygons);
            });
            if (crossing) return false;
        }
    }
    return !nestsWithAny(g, polygons, nodes);
}

namespace {

// Lists each distinct node of the chosen sub-polygons once, in first-seen order. wholeMovable ends
// false if any of them is fixed or has a box placement, even when freeOnly leaves that node out of
// the list.
void collectNodes(bool freeOnly, const std::vector<int>& which, const AllSpolygon& polygons, int g, arofintM& list, bool& wholeMovable, const Tnodes& nodes) {
    list.clear();
    wholeMovable = true;
    arofintM seen;
    for (int k : which) {
        for (int i : polygons[g][k].ring) {
            if (holds(seen, i)) continue;
            seen.push_back(i);
            const node& n = nodes.at(i);
            const bool free = !n.fixed && n.placement == 0;
            if (!free) wholeMovable = false;
            if (!freeOnly || free) list.push_back(i);
        }
    }
}

}  // namespace

void CollectPolygonNodes(bool freeOnly, int g, const AllSpolygon& polygons, arofintM& list, bool& wholeMovable,
                         const Tnodes& nodes) {
    std::vector<int> all(polygons.at(g).size());
    for (int k = 0; k < count(all); ++k) all[k] = k;
    collectNodes(freeOnly, all, polygons, g, list, wholeMovable, nodes);
}

void CollectSubPolygonNodes(bool freeOnly, int g, int k, arofintM& list, bool& wholeMovable, const Tnodes& nodes,
                            const AllSpolygon& polygons) {
    (void)polygons.at(g).at(k);
    collectNodes(freeOnly, {k}, polygons, g, list, wholeMovable, nodes);
}

// A double id is truncated toward zero. A non-finite double, a string or an empty slot gives -1,
// the same as an unset id.
int ShapeIdOf(const Polygon& p) {
    const BodyValue& v = p.aaa[SlotShapeId];
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return std::isfinite(*d) ? static_cast<int>(*d) : -1;
    return -1;
}

// The three output arrays are parallel. A sub-polygon with id >= 0 matches the entry with that id;
// one with id -1 matches only its own (g, k) entry, so sub-polygons without a shape are never
// grouped. Returns the matched or appended index. Example: with ids {4, -1}, a sub-polygon with id
// 4 returns 0.
int CollectShapeOfSubPolygon(int g, int k, const AllSpolygon& polygons, arofintM& shapeIds, arofintM& polygonIndexes,
                             arofintM& subPolygonIndexes, const Tnodes& nodes) {
    (void)nodes;
    const int id = ShapeIdOf(polygons.at(g).at(k));
    for (int i = 0; i < count(shapeIds); ++i) {
        const bool same = id >= 0 ? shapeIds[i] == id : (polygonIndexes[i] == g && subPolygonIndexes[i] == k);
        if (same) return i;
    }
    shapeIds.push_back(id);
    polygonIndexes.push_back(g);
    subPolygonIndexes.push_back(k);
    return count(shapeIds) - 1;
}

void CollectShapesOfNodes(const arofintM& list, int g, const AllSpolygon& polygons, arofintM& shapeIds,
                          arofintM& polygonIndexes, arofintM& subPolygonIndexes, const Tnodes& nodes) {
    // Each sub-polygon of g that holds any node of list is collected once.
    for (int k = 0; k < count(polygons.at(g)); ++k) {
        const arofintM& ring = polygons[g][k].ring;
        if (std::any_of(list.begin(), list.end(), [&](int n) { return holds(ring, n); })) {
            CollectShapeOfSubPolygon(g, k, polygons, shapeIds, polygonIndexes, subPolygonIndexes, nodes);
        }
    }
}

void CollectShapesOfPolygon(int g, const AllSpolygon& polygons, const Tnodes& nodes, arofintM& shapeIds,
                            arofintM& polygonIndexes, arofintM& subPolygonIndexes) {
    for (int k = 0; k < count(polygons.at(g)); ++k) {
        CollectShapeOfSubPolygon(g, k, polygons, shapeIds, polygonIndexes, subPolygonIndexes, nodes);
    }
}

// Deletes first-half box-ring nodes that appear neither in the ring's second half, nor in another
// sub-polygon of polygon 0, nor among the corners. It deletes one per pass and restarts, because
// each deletion changes the ring and the indexes.
void TidyBoxRing(AllSpolygon& polygons, Tnodes& nodes) {
    bool deleted = true;
    while (deleted && !polygons.empty() && !polygons[0].empty()) {
        deleted = false;
        // A copy, because DeleteNode rewrites the box ring during the pass.
        const arofintM ring = polygons[0][0].ring;
        const int m = SecondOccurrenceOfFirst(ring);
        for (int i = 0; i < m && !deleted; ++i) {
            const int n = ring[i];
            const bool inSecondHalf = std::find(ring.begin() + m, ring.end(), n) != ring.end();
            bool inBody = false;
            for (int k = 1; k < count(polygons[0]) && !inBody; ++k) inBody = holds(polygons[0][k].ring, n);
            if (!inSecondHalf && !inBody && !isBoxCorner(n, polygons)) {
                // A deletion that changes nothing (refused at once) must not start another pass.
                const size_t nodeCount = nodes.size();
                DeleteNode(n, 0, polygons, nodes);
                deleted = nodes.size() != nodeCount || polygons.empty() || polygons[0].empty() ||
                          polygons[0][0].ring != ring;
            }
        }
    }
}

namespace {

// The box ring's top entries: from the first node 3 up to the next node 0, then 0.
arofintM topList(const arofintM& boxRing) {
    // Empty when the ring holds no 3. If no 0 follows, the list runs to the ring's end and still
    // ends with 0.
    arofintM top;
    const auto three = std::find(boxRing.begin(), boxRing.end(), 3);
    if (three == boxRing.end()) return top;
    for (auto it = three; it != boxRing.end() && *it != 0; ++it) top.push_back(*it);
    top.push_back(0);
    return top;
}

}  // namespace

// After relief node a has moved, rebuilds the top runs in each body of polygon 0 whose ring passes
// along the top through a. The run becomes every top node whose x lies within the run's x span,
// sorted by x. The box ring's top run is then re-sorted so x decreases. Nothing happens without
// relief or when a is not on the top line.
void ReorderRelief(int a, bool hasRelief, AllSpolygon& polygons, const Tnodes& nodes) {
    if (!hasRelief || !validNode(a, nodes) || nodes[a].placement != 6 || polygons.empty() || polygons[0].empty()) {
        return;
    }
    arofintM& boxRing = polygons[0][0].ring;
    const arofintM top = topList(boxRing);
    const auto onTop = [&](int n) { return holds(top, n); };
    for (int k = 1; k < count(polygons[0]); ++k) {
        arofintM& ring = polygons[0][k].ring;
        const int n = count(ring);
        int p = -1;
        if (!FindInRing(a, ring, p) || n < 3) continue;
        // The whole run of top entries through a, from position first to position last.
        int first = p;
        int last = p;
        int length = 1;
        // length < n stops the scan when every entry of the ring is a top entry.
        while (length < n && onTop(ring[(first - 1 + n) % n])) {
            first = (first - 1 + n) % n;
            ++length;
        }
        while (length < n && onTop(ring[(last + 1) % n])) {
            last = (last + 1) % n;
            ++length;
        }
        // A single top entry, or a ring made only of top entries, is left as it is.
        if (length < 2 || length == n) continue;
        double left = nodes[a].x;
        double right = nodes[a].x;
        for (int i = 0; i < length; ++i) {
            const double x = nodes[ring[(first + i) % n]].x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        arofintM run;
        // Top nodes within the span that the ring skipped are taken in, so the body meets the top
        // line at each of its nodes there.
        for (int t : top) {
            if (nodes[t].x >= left && nodes[t].x <= right) run.push_back(t);
        }
        std::stable_sort(run.begin(), run.end(), [&](int u, int v) { return nodes[u].x < nodes[v].x; });
        arofintM rest;
        // rest runs from the entry after the run round to the entry before it.
        for (int i = (last + 1) % n; i != first; i = (i + 1) % n) rest.push_back(ring[i]);
        arofintM rebuilt = run;
        rebuilt.insert(rebuilt.end(), rest.begin(), rest.end());
        // If ascending x gives a clockwise ring, the run is put in descending x instead.
        if (IsClockwiseRing(rebuilt, nodes)) {
            rebuilt.assign(run.rbegin(), run.rend());
            rebuilt.insert(rebuilt.end(), rest.begin(), rest.end());
        }
        ring = std::move(rebuilt);
    }
    // The top run of the box ring's first half, right to left.
    const int half = SecondOccurrenceOfFirst(boxRing);
    int start = -1;
    for (int i = 0; i < half; ++i) {
        if (boxRing[i] == 3) {
            start = i + 1;
            break;
        }
    }
    if (start < 0) return;
    // A bubble sort into descending x, from the entry after the first 3 up to the half mark, so
    // node 3 itself stays in place.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = start; i + 1 < half; ++i) {
            if (nodes[boxRing[i]].x < nodes[boxRing[i + 1]].x) {
                std::swap(boxRing[i], boxRing[i + 1]);
                swapped = true;
            }
        }
    }
}

// Moves the model to a new box. It builds the initial model for both extents from the same relief
// and maps the first oldCount nodes to their new numbers. Every later node shifts by the
// difference in node counts. The box ring is rebuilt from the new initial ring with the user-added
// box nodes put back, and the later nodes are appended to the new initial nodes.
bool ResizeBoxWithRelief(const arofcomplexM& relief, bool hasRelief, AllSpolygon& polygons, Tnodes& nodes,
                         const BoxExtent& newBox, const BoxExtent& oldBox) {
    if (!hasRelief || polygons.empty() || polygons[0].empty()) return true;
    Tnodes oldNodes;
    Tnodes newNodes;
    SPolygon oldPolygon;
    SPolygon newPolygon;
    const int oldCount =
        BuildInitialModel(oldNodes, oldPolygon, relief, hasRelief, oldBox.Z2, oldBox.Z1, oldBox.X2, oldBox.X1);
    const int newCount =
        BuildInitialModel(newNodes, newPolygon, relief, hasRelief, newBox.Z2, newBox.Z1, newBox.X2, newBox.X1);
    // A model with fewer nodes than the old initial model cannot have been built from it.
    if (oldCount > count(nodes) || newPolygon.empty()) return false;
    // Example: with an old initial model of 12 nodes and a new one of 10, shift is -2 and node 15
    // becomes 13.
    const int shift = newCount - oldCount;
    // The corners keep their numbers; a relief node goes to the new node of the same relief point
    // (a point added or trimmed at either end moves the others), -1 when the new box leaves it out.
    std::vector<int> reliefMap(static_cast<size_t>(oldCount), -1);
    for (int i = 0; i < oldCount; ++i) {
        if (i < 4) {
            reliefMap[i] = i;
            continue;
        }
        // A relief node is matched by exact coordinate equality.
        for (int j = 4; j < newCount; ++j)
            if (newNodes[j].x == oldNodes[i].x && newNodes[j].z == oldNodes[i].z) {
                reliefMap[i] = j;
                break;
            }
    }
    // Returns false before anything is changed when a body uses a relief node that the new box
    // drops.
    for (int g = 0; g < count(polygons); ++g)
        for (int k = 0; k < count(polygons[g]); ++k) {
            if (isBox(g, k)) continue;
            for (int32_t e : polygons[g][k].ring)
                if (e >= 0 && e < oldCount && reliefMap[e] < 0) return false;
        }
    const auto renumbered = [&](int e) { return e >= oldCount ? e + shift : e >= 0 ? reliefMap[e] : e; };
    const arofintM& current = polygons[0][0].ring;
    arofintM ring = newPolygon[0].ring;
    const int half = SecondOccurrenceOfFirst(current);
    // Nodes added to the sides and the bottom: after their predecessor.
    for (int i = 1; i < half && current[i] != 3; ++i) {
        const int e = current[i];
        if (e < oldCount || nodes.at(e).placement == 6) continue;
        const auto previous = std::find(ring.begin(), ring.end(), renumbered(current[i - 1]));
        ring.insert(previous == ring.end() ? ring.end() : previous + 1, e + shift);
    }
    // Nodes added to the top: between the nodes right and left of them.
    const auto xOf = [&](int e) { return e < newCount ? newNodes[e].x : nodes.at(e - shift).x; };
    arofintM placed;
    for (int i = 0; i < half; ++i) {
        const int e = current[i];
        if (e < oldCount || nodes.at(e).placement != 6 || holds(placed, e)) continue;
        placed.push_back(e);
        const double x = nodes[e].x;
        const auto three = std::find(ring.begin(), ring.end(), 3);
        // A top node goes between neighbours whose x values bracket it with the larger first,
        // matching the descending order after 3.
        for (auto j = three; j != ring.end() && j + 1 != ring.end(); ++j) {
            if (xOf(*j) > x && xOf(*(j + 1)) < x) {
                ring.insert(j + 1, e + shift);
                break;
            }
        }
    }
    polygons[0][0].ring = std::move(ring);
    for (int g = 0; g < count(polygons); ++g) {
        for (int k = 0; k < count(polygons[g]); ++k) {
            if (isBox(g, k)) continue;
            for (int32_t& e : polygons[g][k].ring) e = renumbered(e);
        }
    }
    // Initial nodes come from the new model; later nodes are copied unchanged and land at their
    // old index plus shift.
    Tnodes rebuilt = newNodes;
    for (int i = oldCount; i < count(nodes); ++i) rebuilt.push_back(CopyNode(nodes[i]));
    nodes = std::move(rebuilt);
    // Each body of polygon 0 touching the top is reordered once, starting from its first top node.
    for (int k = 1; k < count(polygons[0]); ++k) {
        for (int e : polygons[0][k].ring) {
            if (nodes.at(e).placement == 6) {
                ReorderRelief(e, hasRelief, polygons, nodes);
                break;
            }
        }
    }
    RecomputeLinkClasses(0, polygons, nodes);
    return true;
}

}  // namespace quor
