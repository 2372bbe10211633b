// Layer summarisation: proposes a model with fewer layers for a station whose inverted model
// shows a few blocks of similar values. The profile of one parameter kind over the layers is
// smoothed with an edge-preserving iteration, cut into groups where steps remain, and every
// group is averaged into one layer. A threshold in percent (0..100) says how strong a step must
// be to survive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/project/dataconfig.h"

namespace quor {

// The proposal: values of both parameter kinds per proposed layer (a row stays empty for a kind
// the station has no values of) and the thicknesses (one less than the layers).
struct SummaryProposal {
    ararofdoubleM params = ararofdoubleM(2);
    arofdoubleM thickness;
    int layerCount() const { return static_cast<int>(thickness.size()) + 1; }
};

// Proposes the summarised model of the station for parameter kind `kind` and threshold x
// (percent). True when the proposal has at least two layers. Models of fewer than three layers
// give no proposal (false, empty arrays).
bool SummariseModel(const StationData& station, int kind, ararofdoubleM& summaryParams, arofdoubleM& summaryThickness,
                    double x);
bool SummariseModel(const StationData& station, int kind, double x, SummaryProposal& proposal);

// Writes a proposal of at least two layers into the station: values of both kinds, thicknesses
// and depths; every limit and range becomes (0, 0), nothing stays fixed. The views of the current
// station are refreshed through the host. Proposals of fewer than two layers change nothing.
void ApplySummarisedModel(StationData& station, const ararofdoubleM& summaryParams,
                          const arofdoubleM& summaryThickness);

// Range of the threshold: 0 and 100 whatever the station and kind.
void GetSummaryThresholdRange(const StationData& station, int kind, double& min, double& max);

// Ascending order by repeated neighbour exchange.
void SortAscending(arofdoubleM& values);

// The proposal as a staircase of (depth below the model top, value) points for one parameter
// kind: a horizontal run per proposed layer, the last one ending at `bottom`.
arofcomplexM SummaryStaircase(const ararofdoubleM& summaryParams, const arofdoubleM& summaryThickness, int kind,
                              double bottom);

// The "Layers summarization" window without its widgets: the copy of the station under study,
// the threshold and its text, the chosen parameter kind, the proposal and whether "Apply" is
// enabled. The station views are refreshed through the host; the window that shows the
// proposal draws it through onSummary.
struct LayerSummaryWindow {
    StationData station;
    double rangeMin = 0.0;
    double rangeMax = 100.0;
    double threshold = 0.0;  // 0: not set yet
    int paramKind = 0;
    ararofdoubleM summaryParams = ararofdoubleM(2);
    arofdoubleM summaryThickness;
    std::string thresholdText;  // the edit box
    int comboItem = -1;         // the parameter kind box; -1 no selection
    bool applyEnabled = false;
    // Called with every new proposal (values of both kinds per layer, thicknesses), and with an
    // empty one when the window has closed.
    std::function<void(const ararofdoubleM& values, const arofdoubleM& thicknesses)> onSummary;

    // Opening from the model table: copies the current station, selects item 0 when nothing is
    // selected, records undo, sets the threshold and computes the proposal.
    void open();
    // After the modal window closed: undo record and a refresh of the current station's views.
    void closed();

    void initThreshold();
    void updateSummary();
    void comboChange(int item);
    // A new text in the threshold box: a number up to 100 becomes the threshold.
    void editChange(const std::string& text);
    void spinUp();
    void spinDown();
    void apply();            // "Apply"
    void stepStation(int delta);  // "<" (-1) and ">" (+1)
    // Enter, Space, Left, Up, Right, Down; true when the key was one of them.
    bool keyDown(uint16_t key);

private:
    void setThresholdText();
};

}  // namespace quor
