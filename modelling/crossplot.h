// Misfit cross-plot: how the response of the current station changes when two of its model
// quantities are varied together around their current values. For a 25 x 25 grid of pairs the
// forward response is compared with the response of the current model; the misfit in percent
// over the two quantities shows whether they can trade against each other.
//
// A model quantity is named by a kind and an index: kind 0 the resistivity of a layer, 1 the
// chargeability of a layer (index = layer, 0-based), 2 a thickness (index = thickness, 0-based).
#pragma once

#include "core/project/dataconfig.h"

namespace quor {

inline constexpr int CrossPlotNodes = 25;

// True while a cross-plot computation runs (guards against re-entry from the window's events).
extern bool corPlotBusy;

// A quantity is logarithmic when it is a thickness or its kind's paramScale is 0.
bool IsLogQuantity(int kind);

// The value of a quantity of the current station of the line; 0 for a kind above 2, for an
// index outside the model and when there is no current station.
double GetModelValue(int kind, int index);
// Sets a quantity of the current station; nothing for a kind above 2 or an index outside.
void SetModelValue(int kind, int index, double value);

// Fills grid[i][j] with the misfit in percent between the response at the i-th value of p1 and
// the j-th of p2 and the response of the current model; the axes hold the 25 values of p1 and
// p2 (natural logarithms for logarithmic quantities). The station is left as it was (observed
// data, model, computed data, misfit). False, with everything empty, when there is no current
// station or a quantity does not exist in its model.
bool ComputeMisfitGrid(int p1Kind, int p1Index, int p2Kind, int p2Index, ararofdoubleM& grid, arofdoubleM& p1Axis,
                       arofdoubleM& p2Axis);

// What the contour plot shows: the grid as 625 points (plain values on both axes), the axes'
// scales and the fixed colour scale (50 levels from 1 % to 100 %).
struct CrossPlotPoint {
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
};
struct CrossPlot {
    int p1Kind = 0, p1Index = 0, p2Kind = 0, p2Index = 1;
    ararofdoubleM grid;
    arofdoubleM p1Axis, p2Axis;
    bool bottomLog = false;  // p1
    bool leftLog = false;    // p2
    std::vector<CrossPlotPoint> points;
    int levelCount = 50;
    double levelMin = 1.0;
    double levelMax = 100.0;
    bool levelLog = false;
};

// The compute button: the grid of the pair and the points of the plot. False (plot unchanged)
// while another computation runs or when the grid cannot be computed.
bool ComputeCrossPlot(int p1Kind, int p1Index, int p2Kind, int p2Index, CrossPlot& plot);

// Largest index (1-based, the spin box maximum) of a quantity kind in the current station: the
// layer count for kinds 0 and 1, one less for thicknesses.
int CrossPlotIndexLimit(int kind);

}  // namespace quor
