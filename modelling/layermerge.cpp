/*
 * Merges adjacent layers of a station whose values of one parameter kind lie closer than a
 * threshold, on the log scale where that kind uses it. MergeSimilarLayers numbers the groups of
 * layers, sums each group's transformed values, limits and thicknesses, then rewrites the
 * station's arrays with one layer per group. Depths are rebuilt from the merged thicknesses last.
 * The index overload picks the station from the project's line and refreshes its views.
 */
#include "modelling/layermerge.h"

#include <algorithm>
#include <cmath>

#include "core/settings/host.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"

namespace quor {

namespace {

// Only kinds 0 and 1 can be log-scaled; any other kind stays linear.
bool LogScale(int kind) { return kind >= 0 && kind < 2 && paramScale[static_cast<size_t>(kind)] == 0; }

struct Group {
    double sum[2] = {0.0, 0.0};
    complex limits[2] = {};
    double thickness = 0.0;
    int count = 0;
};

}  // namespace

// The bi-logarithmic scale counts as linear here: its zero would wipe out every merged
// chargeability.
double TransformScaled(int kind, double v) { return LogScale(kind) ? std::log(v) : v; }

double UntransformScaled(int kind, double y) { return LogScale(kind) ? std::exp(y) : y; }

int MergeSimilarLayers(StationData& st, int kind, double threshold) {
    const size_t n = st.depth.size();
    if (n < 2 || kind < 0 || kind > 1 || st.params[static_cast<size_t>(kind)].size() != n) return static_cast<int>(n);
    // Only the parameter kinds the station carries take part.
    bool used[2];
    for (size_t t = 0; t < 2; ++t)
        used[t] = st.params[t].size() == n && st.paramLimits[t].size() == n;

    // Group numbers.
    std::vector<int> group(n, 0);
    const arofdoubleM& v = st.params[static_cast<size_t>(kind)];
    for (size_t j = 0; j + 1 < n; ++j) {
        // A new group opens where neighbours differ by at least threshold; with threshold 0.5 on
        // log values, 10 and 12 stay together while 10 and 100 split.
        const bool split = std::fabs(TransformScaled(kind, v[j]) - TransformScaled(kind, v[j + 1])) >= threshold;
        group[j + 1] = group[j] + (split ? 1 : 0);
    }
    // Keeps at least two layers: three similar layers give groups 0, 0, 1 instead of one
    // half-space.
    if (group[n - 1] == 0) group[n - 1] = 1;

    // Sums per group.
    std::vector<Group> groups(static_cast<size_t>(group[n - 1]) + 1);
    for (size_t j = 0; j < n; ++j) {
        Group& g = groups[static_cast<size_t>(group[j])];
        const bool opens = g.count == 0;
        for (size_t t = 0; t < 2; ++t) {
            if (!used[t]) continue;
            g.sum[t] += TransformScaled(static_cast<int>(t), st.params[t][j]);
            const complex lim = st.paramLimits[t][j];
            if (opens) {
                g.limits[t] = lim;
            } else if (g.limits[t].re != 0.0 && g.limits[t].im != 0.0) {
                if (lim.re == 0.0 && lim.im == 0.0)
                    g.limits[t] = complex{};
                else
                    g.limits[t] = complex{std::min(g.limits[t].re, lim.re), std::max(g.limits[t].im, lim.im)};
            }
        }
        // Layers beyond the thickness array (the bottom half-space) add nothing.
        if (j < st.thickness.size()) g.thickness += st.thickness[j];
        ++g.count;
    }

    // The merged model.
    const size_t m = groups.size();
    for (size_t t = 0; t < 2; ++t) {
        if (!used[t]) continue;
        st.params[t].resize(m);
        st.paramLimits[t].resize(m);
        for (size_t g = 0; g < m; ++g) {
            // The mean of transformed values, so log-scaled 10 and 1000 merge to 100.
            st.params[t][g] = UntransformScaled(static_cast<int>(t), groups[g].sum[t] / groups[g].count);
            st.paramLimits[t][g] = groups[g].limits[t];
        }
        st.paramRanges[t] = st.paramLimits[t];
        st.paramFixed[t].assign(m, false);
    }
    // The last group is the half-space, so its summed thickness is dropped.
    st.thickness.resize(m - 1);
    for (size_t g = 0; g + 1 < m; ++g) st.thickness[g] = groups[g].thickness;
    st.thicknessLimits.assign(m - 1, complex{});
    st.thicknessRanges.assign(m - 1, complex{});
    st.thicknessFixed.assign(m - 1, false);
    st.depth.resize(m);
    st.depthLimits.assign(m, complex{});
    st.depthRanges.assign(m, complex{});
    st.depthFixed.assign(m, false);
    DepthsFromThicknesses(st);
    return static_cast<int>(m);
}

int MergeSimilarLayers(int index, int kind, double threshold) {
    StationArray& line = project.profile.lineStations;
    // Returns -1 for an index outside the line, without updating views.
    if (index < 0 || static_cast<size_t>(index) >= line.size()) return -1;
    const int layers = MergeSimilarLayers(line[static_cast<size_t>(index)], kind, threshold);
    host().updateStationViews(index, StationViewUpdate{true, true, true, true});
    return layers;
}

}  // namespace quor
