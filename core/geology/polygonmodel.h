// One polygon body model as the polygon chart holds it, without a widget: the model record
// (bodies, nodes, free lines, box, relief, header values), the working copy that a failed edit
// puts back, the undo store of 25 snapshots, and the model's text block in a file. The chart
// wraps one PolygonModel: it edits the record through the topology routines, takes snapshots
// after completed edits, and redraws after the calls below that replace the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geology/polygons.h"
#include "core/geology/polygontopology.h"

namespace quor {

// What the model asks of the one who shows it. The question and the message go to the
// program's host (core/settings/host.h) unless overridden; the other calls have harmless
// defaults, so a caller overrides only what it needs.
class PolygonModelClient {
public:
    virtual ~PolygonModelClient() = default;
    // A Yes/No question ("Do You want keep box size?"): true for Yes.
    virtual bool askYesNo(const std::string& question);
    // A message box ("Error in data file").
    virtual void showMessage(const std::string& text);
    // The model is about to drop this free line: free the series that draws it.
    virtual void releaseLineSeries(line& l) {}
    // The current look of the series of a free line (series look text); called for lines that
    // have a series when the model is saved. Without one the stored style stays.
    virtual std::string lineSeriesLook(const line& l) { return l.style; }
};

enum class PolygonLoadResult {
    Loaded,   // the file's block is the model now
    NoBlock,  // the file holds no block (or cannot be read): nothing changed
    Failed,   // the block is damaged: "Error in data file" was shown, nothing changed
};

class PolygonModel {
public:
    // ---- the model record (edited in place by the topology routines) ----
    AllSpolygon polygons;
    Tnodes nodes;
    quor::lines lines;
    double boxX1 = 0.0;
    double boxX2 = 1000.0;
    double boxZ1 = 0.0;
    double boxZ2 = 100.0;
    bool hasRelief = false;
    arofcomplexM relief;  // as depths (ReliefToDepth)
    double headerValue1 = 0.0;  // read, kept and written back only
    double headerValue2 = 0.0;
    bool modelLoaded = false;  // NewModel or a load made a model

    static constexpr int undoCapacity = 25;

    PolygonModel();

    // The client that answers questions and owns the line series; nullptr: a client with the
    // defaults above (questions to the host, nothing to release). Not owned.
    void setClient(PolygonModelClient* client) { client_ = client; }
    PolygonModelClient* client() const { return client_; }
    // The executable's file name (with its extension): written into the block's header, and a
    // name holding "mt" (any case) makes the magnetotelluric variant, whose units are km.
    // The executable of this process unless set.
    void setProgramFileName(const std::string& name) { programFileName_ = name; }
    const std::string& programFileName() const { return programFileName_; }

    // ---- building ----
    // A new model in the box x1..x2 x z1..z2: the box nodes and box sub-polygon over the relief
    // (given as elevations, kept in sourceRelief; the model holds it as depths) when withRelief
    // is set; the free lines are dropped, the undo store emptied, and the new model is the
    // first snapshot and the working copy. The relief held from here on is this one, in elevations.
    void NewModel(const arofcomplexM& reliefPoints, bool withRelief, double x1, double x2, double z1, double z2);
    // relief := the points; with two or more, each z becomes (largest z - z): the highest point
    // gets depth 0.
    void ReliefToDepth(const arofcomplexM& reliefPoints);
    // The box side of the chart's box change: the box grows freely but never shrinks past a free
    // node, and boxZ1 never changes here. Unless keepShape, the box nodes are rebuilt for the new
    // box along the relief first (ResizeBoxWithRelief); when that is refused nothing changes.
    // Side, bottom and corner nodes are then moved onto the box. True when any of the four
    // values differed from the box.
    bool SetBox(bool keepShape, double x1, double x2, double z1, double z2);

    // ---- working copy ----
    void SaveWorkingCopy();
    // Puts the working copy back (only when the model has nodes).
    void RestoreWorkingCopy();

    // ---- undo ----
    // Stores the model (bodies, nodes, free lines, box) as the newest snapshot: in a new slot
    // while fewer than undoCapacity exist, else in the slot with the smallest stamp.
    void SaveUndoState();
    // Brings back the state before the last completed edit (the newest snapshot is the model
    // shown, so the one before it is taken; it is then stored again as the newest). The oldest
    // snapshot is never emptied: undo there restores it again. The free lines are replaced by
    // lines without series (their old series released through the client); the state brought
    // back is the working copy from then on. False when there is no snapshot.
    bool RestoreUndoState();
    // Empties the undo store and the working copy (for a model emptied as well: a model that
    // stays must be given its working copy again).
    void ClearUndoAndWorkingCopy();

    // ---- the text block ----
    // Writes the file: its first `keep` lines as they are (negative: all of them; missing lines
    // are written empty), then the model's block. Atomic: the file is replaced only by a
    // complete new one. False, nothing written, when the existing file cannot be read or the
    // new one cannot be written. The lines' styles are first taken from their series.
    bool SavePolygonModel(const std::string& fileName, int keep);
    // Reads the first block in the file. The whole block is checked first; a damaged one shows
    // "Error in data file" and changes nothing. A sound one asks "Do You want keep box size?"
    // (No: the box becomes the file's), or, with neither a model nor a relief to keep, takes
    // the file's box and relief without asking, the relief at the depths the file gives (held
    // from then on as those depths); then its bodies are fitted into the box and relief
    // (NormalizeModel), its free lines replace the model's, the box nodes are put on the box and
    // the loaded model becomes the first snapshot and the working copy.
    PolygonLoadResult LoadPolygonModel(const std::string& fileName);
    // Fits loaded nodes and bodies into a new model (NewModel: free lines dropped, undo store
    // emptied) of the current box and of the relief held (sourceRelief): top nodes
    // follow the relief (with no relief points the flat top at boxZ1), relief nodes between a
    // body's top nodes join its ring, body nodes on the box sides, bottom and top join the box
    // ring, nodes at the same place are merged, unused ones are left out, and no node lies
    // outside the box or above the relief.
    void NormalizeModel(const Tnodes& loadedNodes, const AllSpolygon& loadedPolygons);

    // ---- read access to the copies ----
    const AllSpolygon& workPolygons() const { return workPolygons_; }
    const Tnodes& workNodes() const { return workNodes_; }
    // The relief held for new models: as last handed to NewModel (elevations), or the depths a
    // file brought when it was loaded with nothing held (sourceReliefInDepths).
    const arofcomplexM& sourceRelief() const { return sourceRelief_; }
    bool sourceReliefInDepths() const { return sourceReliefInDepths_; }
    // The newest snapshot equals the model shown (set during an undo).
    bool undoStepPending() const { return undoStepPending_; }
    int undoSlotCount() const { return static_cast<int>(undoStamps_.size()); }
    // Age stamp of each slot (larger is newer); -1 for an emptied slot.
    const arofintM& undoStamps() const { return undoStamps_; }
    const AllSpolygon& undoPolygons(int slot) const { return undoPolygons_.at(slot); }
    const Tnodes& undoNodes(int slot) const { return undoNodes_.at(slot); }
    const quor::lines& undoLines(int slot) const { return undoLines_.at(slot); }
    const BoxExtent& undoBox(int slot) const { return undoBoxes_.at(slot); }

private:
    PolygonModelClient& activeClient() const;
    void releaseLines();
    BoxExtent box() const { return {boxX1, boxX2, boxZ1, boxZ2}; }
    bool mtVariant() const;
    // NewModel with the relief either as elevations (turned into depths below its highest
    // point) or as depths taken as they are.
    void buildModel(const arofcomplexM& reliefPoints, bool inDepths, bool withRelief, double x1, double x2,
                    double z1, double z2);

    PolygonModelClient* client_ = nullptr;
    std::string programFileName_;
    AllSpolygon workPolygons_;
    Tnodes workNodes_;
    std::vector<AllSpolygon> undoPolygons_;
    std::vector<Tnodes> undoNodes_;
    std::vector<quor::lines> undoLines_;
    std::vector<BoxExtent> undoBoxes_;
    arofintM undoStamps_;
    bool undoStepPending_ = false;
    arofcomplexM sourceRelief_;
    bool sourceReliefInDepths_ = false;
};

// A deep copy of a whole model (lines without their series).
PolygonModel CopyModel(const PolygonModel& m);

}  // namespace quor
