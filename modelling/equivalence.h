// Equivalent models: a family of layered models of a station that fit its data about as well as
// its current model. For the chosen parameter kind every free layer value, then every free
// thickness, is pushed away from its start value in steps of 10 %, held fixed, and the rest of
// the model is re-inverted with a short inversion; every result whose misfit stays at or below a
// threshold joins the family.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// Runs one trial inversion of a station copy in place (its model, response and misfit). An
// empty one stands for the station inversion command, InvertStation.
using StationInverter = std::function<void(StationData& station)>;

// True while an equivalence run started from the window runs.
extern bool equivalenceBusy;

// Result of a run: per kept model [0] the values of the chosen kind per layer, [1] the
// thicknesses; the misfit in percent of each. The last entry is always the start model.
struct EquivalenceFamily {
    arararofdoubleM models;
    arofdoubleM misfits;
};

// The family of station `stationIndex` of the line for parameter kind `kind` (0 or 1) and misfit
// threshold u (percent). During the run maxiter is 5, the style "Standart" and the 1.5D terms off
// (the previous values come back at the end) and views are not refreshed. The station of the
// line ends the run with its own model and that model's response (MT included); the undo
// record is left as it was (the trials add no steps).
void RunEquivalence(int stationIndex, int kind, arararofdoubleM& models, double threshold, arofdoubleM& misfits,
                    const StationInverter& invert = {});
void RunEquivalence(int stationIndex, int kind, double threshold, EquivalenceFamily& family,
                    const StationInverter& invert = {});

// The plot of a family: one line series per entry as a staircase of (depth, value) points, the
// entries but the last sorted by falling misfit and shaded from black (smallest misfit) to white
// (largest); the start model last, red, wider and not in the legend.
struct EquivalenceSeries {
    std::string title;  // "1", "2", ...
    int32_t colour = 0; // 0x00BBGGRR
    int penWidth = 1;
    bool inLegend = true;
    bool active = true;
    arofcomplexM points;  // (depth, value)
};
struct EquivalencePlot {
    std::string title;        // "Models of " + the kind's name
    double bottomDepth = 0.0; // depth at which the half-spaces end
    double depthBiLogConstant = 1.0;
    bool valueLog = false;    // the value axis is logarithmic
    std::vector<EquivalenceSeries> series;
};
// Sorts the family (misfits and models together) and builds its plot.
EquivalencePlot DrawEquivalencePlot(int kind, arofdoubleM& misfits, arararofdoubleM& models);

// The compute button: with "Calc" the station's computed response stands in for its measured
// data during the run (missing points stay missing); the threshold is read from its text (a text
// that is not a number reads as the no-value marker, so every trial joins). False when a run is
// going on already. The station's data are as before afterwards.
bool ComputeEquivalentModels(int kind, const std::string& thresholdText, bool calc, EquivalenceFamily& family,
                             EquivalencePlot& plot, const StationInverter& invert = {});

// Threshold text after "Calc" is ticked ("1") or cleared (the current station's misfit).
std::string EquivalenceThresholdText(bool calc);

// The mouse wheel over the legend: the pattern of shown models (every series but the last)
// moves one place up or down the list; the legend's scroll position follows.
void EquivalenceWheelUp(std::vector<EquivalenceSeries>& series, int& scrollPosition);
void EquivalenceWheelDown(std::vector<EquivalenceSeries>& series, int& scrollPosition, int visibleItems);

}  // namespace quor
