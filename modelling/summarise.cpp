#include "modelling/summarise.h"

#include <algorithm>
#include <cmath>

#include "core/settings/host.h"
#include "core/project/layeredit.h"
#include "core/project/lineorder.h"
#include "core/project/modelundo.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/project/startmodel.h"

namespace quor {

namespace {

// The profile of a kind: natural logarithms on the logarithmic scale, the values themselves on
// the linear and the bi-logarithmic ones.
bool IsLogScale(int kind) { return paramScale[static_cast<size_t>(kind)] == 0; }

double ProfileValue(int kind, double v) { return IsLogScale(kind) ? std::log(v) : v; }

StationData* CurrentLineStation() {
    arStationData& stations = project.profile.lineStations;
    if (project.currentStation < 0 || static_cast<size_t>(project.currentStation) >= stations.size()) return nullptr;
    return &stations[static_cast<size_t>(project.currentStation)];
}

}  // namespace

void SortAscending(arofdoubleM& values) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < values.size(); ++i) {
            if (values[i] > values[i + 1]) {
                std::swap(values[i], values[i + 1]);
                swapped = true;
            }
        }
    }
}

void GetSummaryThresholdRange(const StationData&, int, double& min, double& max) {
    min = 0.0;
    max = 100.0;
}

bool SummariseModel(const StationData& station, int kind, ararofdoubleM& summaryParams, arofdoubleM& summaryThickness,
                    double x) {
    summaryParams.assign(2, arofdoubleM());
    summaryThickness.clear();
    if (kind < 0 || kind > 1) return false;
    const arofdoubleM& values = station.params[static_cast<size_t>(kind)];
    const size_t n = values.size();
    // Three layers at least: the self weight needs the second largest of the jumps.
    if (n < 3 || station.depth.size() < n || station.thickness.size() + 1 < n) return false;

    // 1. Steps of the layer boundaries on a logarithmic depth scale.
    arofdoubleM z(n);
    for (size_t i = 0; i < n; ++i) z[i] = station.depth[i] - station.depth[0];
    arofdoubleM r(n - 1);
    r[0] = std::fabs(std::log(z[1]));
    for (size_t i = 1; i + 1 < n; ++i) r[i] = std::fabs(std::log(z[i + 1]) - std::log(z[i]));
    double rSum = 0.0;
    for (double v : r) rSum += v;
    const double rMean = rSum / static_cast<double>(n);

    // 2. The profile.
    arofdoubleM f(n);
    for (size_t i = 0; i < n; ++i) f[i] = ProfileValue(kind, values[i]);

    // 3. Self weight from the jumps of the profile.
    arofdoubleM jumps(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) jumps[i] = std::fabs(f[i] - f[i + 1]);
    SortAscending(jumps);
    const double t = jumps[jumps.size() - 2] / 500.0;
    double smallest = 1e19;
    for (double j : jumps) {
        if (j > t) {
            smallest = j;
            break;
        }
    }
    const double selfStep = x / 100.0 * smallest;

    // 4. Edge-preserving smoothing: neighbours across small steps pull hard, across large
    // steps hardly at all.
    const double e = 1e-8;
    const double wSelf = 1.0 / ((selfStep + e) * (selfStep + e));
    arofdoubleM g(n);
    for (int pass = 0; pass < 201; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            double num = wSelf * f[i];
            double den = wSelf;
            for (size_t j : {i - 1, i + 1}) {
                if (j >= n) continue;  // i - 1 wraps for i = 0
                const double d = std::fabs(f[i] - f[j]) + e;
                const double w = 1.0 / (d * d);
                num += w * f[j];
                den += w;
            }
            g[i] = num / den;
        }
        f.swap(g);
    }

    // 5. Group threshold from the largest step that survived.
    double largest = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) largest = std::max(largest, std::fabs(f[i] - f[i + 1]));
    const double u = x / 100.0 * largest / 2.0;

    // 6. First grouping; -1 marks a layer left undecided.
    arofintM group(n, -1);
    arofboolM decided(n, false);
    group[0] = 0;
    int32_t gc = 0;
    double ref = f[0];
    double lastB = 0.0;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double a = f[i] - f[i - 1];
        const double b = f[i + 1] - f[i];
        lastB = b;
        if (std::fabs(a) < u) {
            group[i] = gc;
            ref = f[i];
        } else if (std::fabs(a) > u && std::fabs(b) < u) {
            group[i] = ++gc;
            ref = f[i];
        } else if (std::fabs(f[i] - ref) > 3.0 * u && r[i] / rMean > 1.0) {
            group[i] = ++gc;
            ref = f[i];
        } else {
            group[i] = -1;
        }
    }
    if (std::fabs(lastB) > u) ++gc;
    group[n - 1] = gc;
    for (size_t i = 0; i < n; ++i) decided[i] = group[i] >= 0;

    // 7. Runs of undecided layers are split between the group above and the next one.
    for (size_t p = 1; p + 1 < n; ++p) {
        if (group[p] != -1) continue;
        size_t q = p;
        while (q + 1 < n && group[q + 1] == -1) ++q;
        size_t s = p;
        double biggest = -1.0;
        for (size_t i = p; i <= q; ++i) {
            const double jump = std::fabs(f[i] - f[i + 1]);
            if (jump > biggest) {
                biggest = jump;
                s = i;
            }
        }
        if (2.0 * biggest < std::fabs(f[p] - f[q])) {
            // No dominant step inside the run: cut at the boundary nearest to the geometric
            // middle of the run's depth range.
            const double zm = std::exp((std::log(z[p]) + std::log(z[q + 1])) / 2.0);
            size_t nearest = 0;
            for (size_t i = 1; i < n; ++i)
                if (std::fabs(z[i] - zm) < std::fabs(z[nearest] - zm)) nearest = i;
            s = nearest + 1;
        }
        // The layers below the cut open the next group; that is the group of the decided layer
        // that ends the run whenever it differs from the group above, and never beyond it (a
        // run closed by a layer of the group above, as in a flat profile or at threshold 0,
        // joins that group instead of opening a group that no decided layer has).
        const int32_t above = group[p - 1];
        const int32_t below = std::min(above + 1, group[q + 1]);
        for (size_t j = p; j <= q; ++j) group[j] = j < s ? above : below;
        p = q;
    }

    // 8. Averages of the decided layers of every group.
    const int32_t groups = group[n - 1] + 1;
    for (int t2 = 0; t2 < 2; ++t2) {
        const arofdoubleM& v = station.params[static_cast<size_t>(t2)];
        if (v.size() != n) continue;
        arofdoubleM& out = summaryParams[static_cast<size_t>(t2)];
        out.assign(static_cast<size_t>(groups), 0.0);
        for (int32_t h = 0; h < groups; ++h) {
            double sum = 0.0;
            int count = 0;
            // A group without a decided layer (it cannot arise from the rules above) is
            // averaged over all its layers.
            bool any = false;
            for (size_t i = 0; i < n; ++i) any = any || (group[i] == h && decided[i]);
            for (size_t i = 0; i < n; ++i) {
                if (group[i] != h || (any && !decided[i])) continue;
                sum += ProfileValue(t2, v[i]);
                ++count;
            }
            const double mean = count > 0 ? sum / count : NoValueMarker;
            out[static_cast<size_t>(h)] = count > 0 && IsLogScale(t2) ? std::exp(mean) : mean;
        }
    }
    summaryThickness.assign(static_cast<size_t>(groups), 0.0);
    for (size_t i = 0; i + 1 < n; ++i) summaryThickness[static_cast<size_t>(group[i])] += station.thickness[i];
    summaryThickness.pop_back();  // the last group is the half-space
    return groups >= 2;
}

bool SummariseModel(const StationData& station, int kind, double x, SummaryProposal& proposal) {
    return SummariseModel(station, kind, proposal.params, proposal.thickness, x);
}

void ApplySummarisedModel(StationData& station, const ararofdoubleM& summaryParams,
                          const arofdoubleM& summaryThickness) {
    const size_t g = summaryThickness.size() + 1;
    if (g < 2) return;
    SetModelLayerCount(station, static_cast<int>(g));
    for (size_t k = 0; k < 2; ++k) {
        if (k < summaryParams.size() && summaryParams[k].size() == g) station.params[k] = summaryParams[k];
        station.paramLimits[k].assign(g, complex{0.0, 0.0});
        station.paramRanges[k].assign(g, complex{0.0, 0.0});
        station.paramFixed[k].assign(g, false);
    }
    station.thickness = summaryThickness;
    DepthsFromThicknesses(station);
    station.thicknessLimits.assign(g - 1, complex{0.0, 0.0});
    station.thicknessRanges.assign(g - 1, complex{0.0, 0.0});
    station.depthLimits.assign(g, complex{0.0, 0.0});
    station.depthRanges.assign(g, complex{0.0, 0.0});
    station.thicknessFixed.assign(g - 1, false);
    station.depthFixed.assign(g, false);
    host().updateStationViews(project.currentStation, StationViewUpdate{true, true, true, true});
}

arofcomplexM SummaryStaircase(const ararofdoubleM& summaryParams, const arofdoubleM& summaryThickness, int kind,
                              double bottom) {
    arofcomplexM points;
    if (kind < 0 || static_cast<size_t>(kind) >= summaryParams.size()) return points;
    const arofdoubleM& v = summaryParams[static_cast<size_t>(kind)];
    if (v.size() != summaryThickness.size() + 1) return points;
    double top = 0.0;
    for (size_t h = 0; h < v.size(); ++h) {
        const double base = h + 1 < v.size() ? top + summaryThickness[h] : bottom;
        points.push_back({top, v[h]});
        points.push_back({base, v[h]});
        top = base;
    }
    return points;
}

// ---- the window ----

void LayerSummaryWindow::setThresholdText() { editChange(FloatToTextDigits(2, true, threshold)); }

void LayerSummaryWindow::initThreshold() {
    GetSummaryThresholdRange(station, paramKind, rangeMin, rangeMax);
    if (threshold == 0.0) threshold = 20.0;
    setThresholdText();
}

void LayerSummaryWindow::updateSummary() {
    applyEnabled = SummariseModel(station, paramKind, summaryParams, summaryThickness, threshold);
    if (onSummary) onSummary(summaryParams, summaryThickness);
}

void LayerSummaryWindow::open() {
    if (const StationData* s = CurrentLineStation()) station = *s;
    if (comboItem < 0) comboItem = 0;
    PushUndo(project.undoRecord);
    initThreshold();
    updateSummary();
}

void LayerSummaryWindow::closed() {
    // The proposal is not drawn any longer than the window is open.
    if (onSummary) onSummary(ararofdoubleM(), arofdoubleM());
    PushUndo(project.undoRecord);
    host().updateStationViews(project.currentStation, StationViewUpdate{true, false, true, false});
}

void LayerSummaryWindow::comboChange(int item) {
    comboItem = item;
    paramKind = item;
    if (item >= 0 && item <= 1 && station.hasParamKind[static_cast<size_t>(item)]) return;
    paramKind = 0;
    comboItem = 0;
    initThreshold();
    updateSummary();
}

void LayerSummaryWindow::editChange(const std::string& text) {
    thresholdText = text;
    const double v = TextToFloatChecked(text, true, 0.0, rangeMax + 1e-6);
    if (v == NoValueMarker) return;
    threshold = v;
    updateSummary();
}

void LayerSummaryWindow::spinUp() {
    threshold = std::min(threshold + (rangeMax - rangeMin) / 100.0, 100.0);
    setThresholdText();
}

void LayerSummaryWindow::spinDown() {
    threshold = std::max(threshold - (rangeMax - rangeMin) / 100.0, 0.0);
    setThresholdText();
}

void LayerSummaryWindow::apply() {
    if (StationData* s = CurrentLineStation()) ApplySummarisedModel(*s, summaryParams, summaryThickness);
    initThreshold();
    updateSummary();
}

void LayerSummaryWindow::stepStation(int delta) {
    // "<" and ">" go to the neighbours along the line, as the arrow keys do.
    const int s = StationAlongLine(project.profile.lineStations, project.currentStation, delta);
    if (s >= 0) host().gotoStation(s, false);
    if (const StationData* s = CurrentLineStation()) station = *s;
    initThreshold();
    updateSummary();
}

bool LayerSummaryWindow::keyDown(uint16_t key) {
    switch (key) {
        case 13:
            if (StationData* s = CurrentLineStation()) ApplySummarisedModel(*s, summaryParams, summaryThickness);
            return true;
        case 32:
            KeyCommand(32);
            return true;
        case 37:
            stepStation(-1);
            return true;
        case 38:
            threshold = std::min(threshold + (rangeMax - rangeMin) / 10.0, 100.0);
            setThresholdText();
            return true;
        case 39:
            stepStation(+1);
            return true;
        case 40:
            threshold = std::max(threshold - (rangeMax - rangeMin) / 10.0, 0.0);
            setThresholdText();
            return true;
        default:
            return false;
    }
}

}  // namespace quor
