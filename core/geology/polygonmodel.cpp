/*
 * Builds, resizes, snapshots, saves and loads a polygon body model. NewModel and loading both go
 * through buildModel, which empties the old model, its lines and its undo store, and then lays a
 * fresh box over the relief. LoadPolygonModel checks the whole block before touching anything,
 * settles which box and relief to use, then rebuilds through NormalizeModel and makes the loaded
 * model the first snapshot. The undo store keeps up to 25 stamped slots, and an undo walks them by
 * stamp. Every call to the client goes through activeClient, which falls back to a shared default
 * client.
 */
#include "core/geology/polygonmodel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <utility>

#include "core/files/textfile.h"
#include "core/geology/modelbox.h"
#include "core/geology/polygonblock.h"
#include "core/geology/polygongeometry.h"
#include "core/numerics/arrayops.h"
#include "core/settings/host.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

constexpr const char* KeepBoxQuestion = "Do You want keep box size?";
// Number of the message text, looked up through MessageText, that is shown when a block is
// damaged.
constexpr int DataFileErrorMessage = 80;

// Linear search; NormalizeModel uses it so a relief node never enters a ring twice.
bool holds(const arofintM& ring, int e) { return std::find(ring.begin(), ring.end(), e) != ring.end(); }

// Both ends are excluded and a and b may come in either order: v=5 between a=10 and b=0 is true,
// while v=10 is false.
bool strictlyBetween(double v, double a, double b) { return std::min(a, b) < v && v < std::max(a, b); }

// The file's bytes; false when it cannot be read (the stream reports some read errors, a folder
// among them, by throwing).
bool readBytes(const std::string& path, std::string& bytes) {
    try {
        return ReadFileBytes(path, bytes);
    } catch (const std::exception&) {
        return false;
    }
}

// The file's lines, each decoded on its own: the kept lines before a block may be in the older
// 8-bit code page while the block itself is UTF-8.
std::vector<std::string> decodedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // For "a\r\nb" this yields "a" and then "b"; the last line ends at the end of the bytes
        // even without a line feed.
        size_t end = bytes.find('\n', pos);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        std::string_view raw(bytes.data() + pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        lines.push_back(DecodeTextBytes(raw));
        pos = next;
    }
    return lines;
}

// The file's lines as bytes, each with its own line end; a last line without one gets CR LF.
std::vector<std::string> rawLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) {
            // The appended CR LF makes the model's block, which SavePolygonModel writes after the
            // kept lines, start on its own line.
            lines.push_back(bytes.substr(pos) + "\r\n");
            break;
        }
        // The slice keeps the line feed and any CR before it, so a kept line is written back byte
        // for byte.
        lines.push_back(bytes.substr(pos, end - pos + 1));
        pos = end + 1;
    }
    return lines;
}

}  // namespace

bool PolygonModelClient::askYesNo(const std::string& question) { return host().askYesNo(question); }

void PolygonModelClient::showMessage(const std::string& text) { host().showMessage(text); }

PolygonModelClient& PolygonModel::activeClient() const {
    // Base-class behaviour: questions and messages go to the host, and nothing is released. It is
    // shared by every model that has no client set.
    static PolygonModelClient standard;
    return client_ ? *client_ : standard;
}

PolygonModel::PolygonModel() : programFileName_(std::filesystem::path(ExecutablePath()).filename().string()) {}

bool PolygonModel::mtVariant() const { return IsMtVariant(programFileName_); }

void PolygonModel::releaseLines() {
    // Only lines that have a series reach the client; the list itself is left as it is, so callers
    // clear or replace it afterwards.
    for (line& l : lines)
        if (l.series) activeClient().releaseLineSeries(l);
}

void PolygonModel::ReliefToDepth(const arofcomplexM& reliefPoints) {
    relief = reliefPoints;
    // With fewer than two points the relief is kept as given. Otherwise, for elevations 10, 30 and
    // 20 the top is 30 and the depths become 20, 0 and 10.
    if (relief.size() < 2) return;
    double top = relief[0].im;
    for (const complex& p : relief) top = std::max(top, p.im);
    for (complex& p : relief) p.im = top - p.im;
}

void PolygonModel::NewModel(const arofcomplexM& reliefPoints, bool withRelief, double x1, double x2, double z1,
                            double z2) {
    buildModel(reliefPoints, false, withRelief, x1, x2, z1, z2);
}

void PolygonModel::buildModel(const arofcomplexM& reliefPoints, bool inDepths, bool withRelief, double x1,
                              double x2, double z1, double z2) {
    const arofcomplexM given = reliefPoints;  // may be sourceRelief itself
    sourceRelief_ = given;
    sourceReliefInDepths_ = inDepths;
    if (inDepths) relief = given;
    else ReliefToDepth(given);
    ClearUndoAndWorkingCopy();
    // The series must be freed through the client before the lines holding them are dropped.
    releaseLines();
    lines.clear();
    // The old model goes first: its free nodes must not hold the new box.
    nodes.clear();
    polygons.clear();
    boxX1 = x1;
    boxX2 = x2;
    boxZ1 = z1;
    boxZ2 = z2;
    hasRelief = withRelief;
    SPolygon box;
    BuildInitialModel(nodes, box, relief, hasRelief, boxZ2, boxZ1, boxX2, boxX1);
    // The box sub-polygon is sub-polygon 0 of polygon 0, which is where NormalizeModel and the
    // edge walks look for it.
    polygons = {box};
    modelLoaded = true;
    // The undo store was just emptied, so this snapshot takes slot 0 with stamp 0.
    SaveUndoState();
    // The new model is the state an abandoned operation goes back to.
    SaveWorkingCopy();
}

bool PolygonModel::SetBox(bool keepShape, double x1, double x2, double z1, double z2) {
    // The result reflects the request, not what gets applied. With box x 0..1000 and free nodes
    // between 100 and 900, asking x1=200 returns true even though boxX1 stays 0.
    const bool differs = x1 != boxX1 || x2 != boxX2 || z1 != boxZ1 || z2 != boxZ2;
    double minX = 0.0, maxX = 0.0, maxZ = 0.0;
    FreeNodeExtents(minX, maxX, nodes, maxZ);
    // Each edge moves only if it still encloses every free node, so the box may grow but never cut
    // off a free node.
    const double newX1 = x1 <= minX ? x1 : boxX1;
    const double newX2 = x2 >= maxX ? x2 : boxX2;
    const double newZ2 = z2 >= maxZ ? z2 : boxZ2;
    if (!keepShape &&
        !ResizeBoxWithRelief(relief, hasRelief, polygons, nodes, BoxExtent{newX1, newX2, boxZ1, newZ2}, box()))
        return false;
    boxX1 = newX1;
    boxX2 = newX2;
    boxZ2 = newZ2;
    MoveBoxNodes(nodes, boxZ2, boxX2, boxX1);
    return differs;
}

void PolygonModel::SaveWorkingCopy() {
    workPolygons_ = CopyPolygons(polygons);
    workNodes_ = CopyNodes(nodes);
}

void PolygonModel::RestoreWorkingCopy() {
    // A model without nodes is never filled from a working copy.
    if (nodes.empty()) return;
    polygons = CopyPolygons(workPolygons_);
    nodes = CopyNodes(workNodes_);
}

void PolygonModel::ClearUndoAndWorkingCopy() {
    workPolygons_.clear();
    workNodes_.clear();
    undoPolygons_.clear();
    undoNodes_.clear();
    undoLines_.clear();
    undoBoxes_.clear();
    undoStamps_.clear();
}

void PolygonModel::SaveUndoState() {
    int32_t newest = -1;
    for (int32_t s : undoStamps_) newest = std::max(newest, s);
    // Renumbering replaces each stamp by its rank among all stamps, with -1 entries counted. For
    // {-1, 5, MAX} the result is {-1, 1, 2}, and the new snapshot then gets 3.
    if (newest == std::numeric_limits<int32_t>::max()) {
        // Stamps used up: number the kept snapshots afresh in their order.
        arofintM order = undoStamps_;
        std::sort(order.begin(), order.end());
        for (int32_t& s : undoStamps_)
            if (s >= 0) s = static_cast<int32_t>(std::lower_bound(order.begin(), order.end(), s) - order.begin());
        newest = *std::max_element(undoStamps_.begin(), undoStamps_.end());
    }
    size_t slot = 0;
    // Emptied slots stay in the vectors; they are reused only once all undoCapacity slots exist.
    if (undoStamps_.size() < static_cast<size_t>(undoCapacity)) {
        slot = undoStamps_.size();
        undoPolygons_.emplace_back();
        undoNodes_.emplace_back();
        undoLines_.emplace_back();
        undoBoxes_.emplace_back();
        undoStamps_.push_back(-1);
    } else {
        // The least recently stored slot (emptied slots first), whatever the stamps have grown to.
        int32_t smallest = std::numeric_limits<int32_t>::max();
        for (size_t i = 0; i < undoStamps_.size(); ++i) {
            // The strict comparison makes the first slot win a tie. An emptied slot (-1) always
            // beats a stored one.
            if (undoStamps_[i] < smallest) {
                smallest = undoStamps_[i];
                slot = i;
            }
        }
    }
    undoStamps_[slot] = newest + 1;
    undoPolygons_[slot] = CopyPolygons(polygons);
    undoNodes_[slot] = CopyNodes(nodes);
    undoLines_[slot] = CopyLines(lines);
    undoBoxes_[slot] = box();
    undoStepPending_ = false;
}

bool PolygonModel::RestoreUndoState() {
    bool restored = false;
    // Two passes. The first takes the newest snapshot, which is the model shown, and empties it.
    // The second takes the one before it and stores it again as the newest. For stamps {0,1,2},
    // slots 2 and 1 are emptied and a new slot with stamp 1 is appended, giving {0,-1,-1,1}.
    for (;;) {
        int slot = -1;
        int32_t newest = -1;
        for (size_t i = 0; i < undoStamps_.size(); ++i) {
            if (undoStamps_[i] > newest) {
                newest = undoStamps_[i];
                slot = static_cast<int>(i);
            }
        }
        if (slot < 0) return restored;
        polygons = CopyPolygons(undoPolygons_[slot]);
        nodes = CopyNodes(undoNodes_[slot]);
        releaseLines();
        lines = CopyLines(undoLines_[slot]);
        const BoxExtent& b = undoBoxes_[slot];
        boxX1 = b.X1;
        boxX2 = b.X2;
        boxZ1 = b.Z1;
        boxZ2 = b.Z2;
        restored = true;
        // The state stepped back to is the last completed one now.
        SaveWorkingCopy();
        const auto inUse = std::count_if(undoStamps_.begin(), undoStamps_.end(), [](int32_t s) { return s != -1; });
        // The last snapshot in use is never emptied, so undo at the oldest state restores that
        // same state again.
        if (inUse > 1) undoStamps_[slot] = -1;
        if (undoStepPending_) {
            SaveUndoState();
            return true;
        }
        undoStepPending_ = true;
    }
}

bool PolygonModel::SavePolygonModel(const std::string& fileName, int keep) {
    std::string out;
    std::error_code ec;
    // An error while checking counts as no file, and then keep adds no lines.
    if (std::filesystem::exists(fileName, ec)) {
        std::string bytes;
        if (!readBytes(fileName, bytes)) return false;  // its lines would be lost
        const std::vector<std::string> existing = rawLines(bytes);
        const size_t n = keep < 0 ? existing.size() : static_cast<size_t>(keep);
        // keep=3 on a one-line file writes that line followed by two empty CR LF lines.
        for (size_t i = 0; i < n; ++i) out += i < existing.size() ? existing[i] : std::string("\r\n");
    }
    for (line& l : lines)
        if (l.series) l.style = activeClient().lineSeriesLook(l);
    PolygonBlock block;
    block.headerValue1 = headerValue1;
    block.headerValue2 = headerValue2;
    block.box = box();
    block.hasRelief = hasRelief;
    block.relief = relief;
    block.nodes = nodes;
    block.polygons = polygons;
    block.lines = CopyLines(lines);
    out += PolygonBlockText(block, programFileName_, mtVariant());
    return WriteFileAtomic(fileName, out);
}

PolygonLoadResult PolygonModel::LoadPolygonModel(const std::string& fileName) {
    std::string bytes;
    // An unreadable file is reported like a file without a block: nothing changes and no message
    // is shown.
    if (!readBytes(fileName, bytes)) return PolygonLoadResult::NoBlock;
    PolygonBlock block;
    switch (ReadPolygonBlock(decodedLines(bytes), mtVariant(), block)) {
        case PolygonBlockRead::NoBlock: return PolygonLoadResult::NoBlock;
        case PolygonBlockRead::Failed:
            activeClient().showMessage(MessageText(DataFileErrorMessage));
            return PolygonLoadResult::Failed;
        case PolygonBlockRead::Read: break;
    }
    // With no model and no relief there is nothing to keep: the file's own box and relief are
    // taken without asking, the relief at the depths written (a hand-made relief may start below
    // depth 0; moving it to 0 would lift the bodies resting on it). Otherwise the user chooses the
    // box, and the relief stays the one the model was made over.
    const bool nothingHeld = (!modelLoaded || nodes.empty()) && sourceRelief_.empty();
    const bool keepBox = !nothingHeld && activeClient().askYesNo(KeepBoxQuestion);
    if (nothingHeld && block.hasRelief) {
        sourceRelief_ = block.relief;
        sourceReliefInDepths_ = true;
    }
    if (!keepBox) {
        boxX1 = block.box.X1;
        boxX2 = block.box.X2;
        boxZ1 = block.box.Z1;
        boxZ2 = block.box.Z2;
    }
    headerValue1 = block.headerValue1;
    headerValue2 = block.headerValue2;
    NormalizeModel(block.nodes, block.polygons);
    releaseLines();
    lines = std::move(block.lines);
    // With keepShape set the box nodes are not rebuilt. This only holds the box at the free nodes'
    // extents and moves the box nodes onto it.
    SetBox(true, boxX1, boxX2, boxZ1, boxZ2);
    modelLoaded = true;
    // NormalizeModel's buildModel stored the bare box as a snapshot; clearing here leaves the
    // loaded model as the only one.
    ClearUndoAndWorkingCopy();
    SaveUndoState();
    SaveWorkingCopy();
    return PolygonLoadResult::Loaded;
}

void PolygonModel::NormalizeModel(const Tnodes& loadedNodes, const AllSpolygon& loadedPolygons) {
    const Tnodes& N = loadedNodes;
    const AllSpolygon& P = loadedPolygons;
    // The loaded nodes are never reused directly. Only nodes reached from a loaded ring are added
    // to the fresh model, so unused ones drop out.
    buildModel(sourceRelief_, sourceReliefInDepths_, !sourceRelief_.empty(), boxX1, boxX2, boxZ1, boxZ2);
    // The top the bodies rest on: the relief, or the flat top of the box without relief points.
    const arofcomplexM top = relief.empty() ? arofcomplexM{{boxX1, boxZ1}, {boxX2, boxZ1}} : relief;
    const auto topZ = [&top](double x) { return InterpolateInPairs(top, x); };

    Tnodes M = CopyNodes(nodes);
    AllSpolygon Q = CopyPolygons(polygons);
    if (Q.size() < P.size()) Q.resize(P.size());
    for (size_t g = 0; g < P.size(); ++g)
        if (Q[g].size() < P[g].size()) Q[g].resize(P[g].size());

    for (size_t g = 0; g < P.size(); ++g) {
        for (size_t k = 0; k < P[g].size(); ++k) {
            if (g == 0 && k == 0) continue;  // the box sub-polygon is the new model's
            const Polygon& source = P[g][k];
            Polygon& target = Q[g][k];
            target.aaa = source.aaa;
            const size_t len = source.ring.size();
            arofintM ring;
            for (size_t p = 0; p < len; ++p) {
                const int n = source.ring[p];
                node copy = N.at(n);
                // Placement-6 nodes and loaded nodes 0 and 3 are lowered or raised onto the top.
                // One lying between two other placement-6 nodes is dropped unless its x matches a
                // top point.
                if (copy.placement == 6 || n == 0 || n == 3) {
                    copy.z = topZ(copy.x);
                    const int before = source.ring[(p + len - 1) % len];
                    const int after = source.ring[(p + 1) % len];
                    if (N.at(before).placement == 6 && N.at(after).placement == 6 && FindPointX(top, copy.x) < 0)
                        continue;
                }
                // AddNodeUnique merges a node with one already at the same place, so a node shared
                // by bodies is stored once.
                ring.push_back(AddNodeUnique(M, copy));
            }
            // Relief nodes between two top nodes of the body join its ring.
            for (bool inserted = true; inserted;) {
                inserted = false;
                for (size_t i = 0; i < ring.size() && !inserted; ++i) {
                    const node& a = M[ring[i]];
                    const node& b = M[ring[(i + 1) % ring.size()]];
                    if (a.placement != 6 || b.placement != 6) continue;
                    const double margin = std::fabs(b.x - a.x) / 1000.0;
                    const double lo = std::min(a.x, b.x) + margin;
                    const double hi = std::max(a.x, b.x) - margin;
                    for (const complex& r : top) {
                        if (!(lo < r.re && r.re < hi)) continue;
                        const int c = FindNodeX(M, r.re);
                        if (c < 0 || holds(ring, c)) continue;
                        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(i) + 1, c);
                        inserted = true;
                        break;
                    }
                }
            }
            target.ring = std::move(ring);
        }
    }

    // The box nodes must sit on the box before they are used below to bracket body nodes.
    MoveBoxNodes(M, boxZ2, boxX2, boxX1);
    // Body nodes on the sides, the bottom and the top join the box ring between the box nodes
    // that bracket them.
    arofintM& boxRing = Q[0][0].ring;
    for (size_t i = 0; i < M.size(); ++i) {
        const node& n = M[i];
        const int pl = n.placement;
        if (pl != 1 && pl != 3 && pl != 5 && pl != 6) continue;
        if (pl == 6 && FindPointX(top, n.x) >= 0) continue;
        // Only adjacent pairs are tried, without wrap-around, and each node is inserted at most
        // once, after the first pair that brackets it.
        for (size_t j = 0; j + 1 < boxRing.size(); ++j) {
            const node& u = M[boxRing[j]];
            const node& v = M[boxRing[j + 1]];
            const auto both = [&](std::initializer_list<int> codes) {
                const auto has = [&](int c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
                return has(u.placement) && has(v.placement);
            };
            bool fits = false;
            switch (pl) {
                case 1: fits = both({1, 2}) && strictlyBetween(n.z, u.z, v.z); break;
                case 5: fits = both({4, 5}) && strictlyBetween(n.z, u.z, v.z); break;
                case 3: fits = both({2, 3, 4}) && strictlyBetween(n.x, u.x, v.x); break;
                default: fits = both({1, 5, 6}) && strictlyBetween(n.x, u.x, v.x); break;
            }
            if (fits) {
                boxRing.insert(boxRing.begin() + static_cast<std::ptrdiff_t>(j) + 1, static_cast<int32_t>(i));
                break;
            }
        }
    }
    MoveBoxNodes(M, boxZ2, boxX2, boxX1);
    nodes = CopyNodes(M);
    polygons = CopyPolygons(Q);

    for (size_t g = 0; g < polygons.size(); ++g) {
        for (const Polygon& sub : polygons[g]) {
            for (int e : sub.ring) {
                nodes[e].linkClass = CollectNodeEdges(e, static_cast<int>(g), polygons, nodes);
                // Every node in a ring of polygon 1 or later ends with placement 0, even one the
                // box ring also holds. The last polygon visited sets linkClass.
                if (g != 0) nodes[e].placement = 0;
            }
        }
    }
    for (node& n : nodes) {
        n.x = std::max(boxX1, std::min(n.x, boxX2));
        // The cap at boxZ2 comes before the relief floor, so a node whose top depth lies below
        // boxZ2 ends on the relief.
        n.z = std::min(n.z, boxZ2);
        n.z = std::max(topZ(n.x), n.z);
    }
    // Clamping may have moved box nodes; this puts them back on the box.
    MoveBoxNodes(nodes, boxZ2, boxX2, boxX1);
}

// A member-wise copy: the undo store, the working copy and the client pointer are copied along
// with the record.
PolygonModel CopyModel(const PolygonModel& m) { return m; }

}  // namespace quor
