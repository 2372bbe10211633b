/*
 * Maps the misfit of the current station over a grid of values of two of its model quantities and
 * turns the map into contour-plot points. QuantityOf finds the storage of a kind and index inside
 * the station, and GetModelValue and SetModelValue read and write through it. ComputeMisfitGrid
 * puts the computed response in place of the observed data and sweeps both quantities over
 * CrossPlotNodes values each. It runs ComputeStation for every pair, then restores the data and
 * the two values and computes once more. ComputeCrossPlot guards this with corPlotBusy and writes
 * the plot only on success.
 */
#include "modelling/crossplot.h"

#include <algorithm>
#include <cmath>

#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "modelling/stationcompute.h"

namespace quor {

// Set for the duration of ComputeCrossPlot and cleared by its scope guard.
bool corPlotBusy = false;

namespace {

// nullptr when currentStation is out of range; every accessor here goes through this check.
StationData* CurrentStation() {
    arStationData& stations = project.profile.lineStations;
    if (project.currentStation < 0 || static_cast<size_t>(project.currentStation) >= stations.size()) return nullptr;
    return &stations[static_cast<size_t>(project.currentStation)];
}

// The storage of a quantity, or nullptr when it does not exist.
double* QuantityOf(StationData& s, int kind, int index) {
    // A kind outside 0..2 leaves a null pointer, so the quantity does not exist.
    if (index < 0) return nullptr;
    const size_t i = static_cast<size_t>(index);
    arofdoubleM* a = nullptr;
    if (kind == 0 || kind == 1)
        a = &s.params[static_cast<size_t>(kind)];
    else if (kind == 2)
        a = &s.thickness;
    if (a == nullptr || i >= a->size()) return nullptr;
    return &(*a)[i];
}

struct Range {
    double lo = 0.0, hi = 0.0;
    bool log = false;
    // Node 0 is lo and the last node is hi, spaced evenly or geometrically. With lo = 20 and hi =
    // 500 on a log range, the middle node (f = 0.5) is √(20·500) = 100.
    double node(int i) const {
        const double f = static_cast<double>(i) / (CrossPlotNodes - 1);
        return log ? std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * f) : lo + (hi - lo) * f;
    }
};

// A log range spans a factor of 5 each way: v = 100 gives 20 .. 500. A linear range has a
// half-width of a tenth of the allowed span, clipped at 0 and the maximum. With limits 0..1000 and
// v = 50 it is 0 .. 150.
Range RangeOf(int kind, double v) {
    Range r;
    r.log = IsLogQuantity(kind);
    if (r.log) {
        r.lo = v / 5.0;
        r.hi = v * 5.0;
    } else {
        const size_t k = static_cast<size_t>(kind);
        const double half = 0.1 * (paramMaxAllowed[k] - paramMinAllowed[k]);
        r.lo = std::max(v - half, 0.0);
        r.hi = std::min(v + half, paramMaxAllowed[k]);
    }
    return r;
}

}  // namespace

// Kind 2 is always logarithmic, kinds 0 and 1 follow paramScale, and any other kind is linear.
bool IsLogQuantity(int kind) { return kind == 2 || (kind >= 0 && kind < 2 && paramScale[static_cast<size_t>(kind)] == 0); }

double GetModelValue(int kind, int index) {
    StationData* s = CurrentStation();
    if (s == nullptr) return 0.0;
    const double* q = QuantityOf(*s, kind, index);
    return q != nullptr ? *q : 0.0;
}

void SetModelValue(int kind, int index, double value) {
    StationData* s = CurrentStation();
    if (s == nullptr) return;
    if (double* q = QuantityOf(*s, kind, index)) *q = value;
}

bool ComputeMisfitGrid(int p1Kind, int p1Index, int p2Kind, int p2Index, ararofdoubleM& grid, arofdoubleM& p1Axis,
                       arofdoubleM& p2Axis) {
    grid.clear();
    p1Axis.clear();
    p2Axis.clear();
    StationData* s = CurrentStation();
    if (s == nullptr || QuantityOf(*s, p1Kind, p1Index) == nullptr || QuantityOf(*s, p2Kind, p2Index) == nullptr)
        return false;
    StationData& st = *s;

    // The response of the current model stands in for the measured data.
    const PerKind<ararofdoubleM> savedObserved = st.observed;
    st.observed = st.computed;

    // The current values are kept so the model can be restored after the sweep.
    const double p = GetModelValue(p1Kind, p1Index);
    const double q = GetModelValue(p2Kind, p2Index);
    const Range r1 = RangeOf(p1Kind, p);
    const Range r2 = RangeOf(p2Kind, q);
    arofdoubleM v1(CrossPlotNodes), v2(CrossPlotNodes);
    p1Axis.resize(CrossPlotNodes);
    p2Axis.resize(CrossPlotNodes);
    for (int i = 0; i < CrossPlotNodes; ++i) {
        v1[i] = r1.node(i);
        v2[i] = r2.node(i);
        p1Axis[i] = r1.log ? std::log(v1[i]) : v1[i];
        p2Axis[i] = r2.log ? std::log(v2[i]) : v2[i];
    }

    grid.assign(CrossPlotNodes, arofdoubleM(CrossPlotNodes, 0.0));
    for (int i = 0; i < CrossPlotNodes; ++i) {
        for (int j = 0; j < CrossPlotNodes; ++j) {
            // Both values are set on every pass, since the previous pass left the other quantity
            // at its last node.
            SetModelValue(p1Kind, p1Index, v1[i]);
            SetModelValue(p2Kind, p2Index, v2[j]);
            ComputeStation(st, false, true);
            grid[i][j] = st.misfit;
        }
    }

    // The data and values are restored before the final ComputeStation, so the computed curves and
    // misfit match the restored model.
    st.observed = savedObserved;
    SetModelValue(p1Kind, p1Index, p);
    SetModelValue(p2Kind, p2Index, q);
    ComputeStation(st, false, true);
    return true;
}

bool ComputeCrossPlot(int p1Kind, int p1Index, int p2Kind, int p2Index, CrossPlot& plot) {
    if (corPlotBusy) return false;
    corPlotBusy = true;
    // The destructor clears the flag on every return path, the early failure included.
    struct Clear {
        ~Clear() { corPlotBusy = false; }
    } clear;
    CrossPlot out;
    out.p1Kind = p1Kind;
    out.p1Index = p1Index;
    out.p2Kind = p2Kind;
    out.p2Index = p2Index;
    out.bottomLog = IsLogQuantity(p1Kind);
    out.leftLog = IsLogQuantity(p2Kind);
    if (!ComputeMisfitGrid(p1Kind, p1Index, p2Kind, p2Index, out.grid, out.p1Axis, out.p2Axis)) return false;
    out.points.reserve(CrossPlotNodes * CrossPlotNodes);
    for (int i = 0; i < CrossPlotNodes; ++i) {
        for (int j = 0; j < CrossPlotNodes; ++j) {
            // The axes are turned back to plain values. Points run with p1 in the outer loop and
            // p2 in the inner one.
            const double x = out.bottomLog ? std::exp(out.p1Axis[i]) : out.p1Axis[i];
            const double y = out.leftLog ? std::exp(out.p2Axis[j]) : out.p2Axis[j];
            out.points.push_back({x, y, out.grid[i][j]});
        }
    }
    // plot is only overwritten here, so a failed call leaves it unchanged.
    plot = std::move(out);
    return true;
}

int CrossPlotIndexLimit(int kind) {
    StationData* s = CurrentStation();
    // Without a current station the limit is 1.
    if (s == nullptr) return 1;
    const int layers = s->layerCount();
    return kind == 2 ? layers - 1 : layers;
}

}  // namespace quor
