/*
 * Carries the drawing rules the station plots share, as free functions that hold no state. The
 * curve fills call NextPointChangesMn for each point and LighterSegmentColor when it returns true,
 * so each later MN segment gets its own colour. WeightErrorBar and RelativeDeviation work on one
 * value or one pair at a time. SelectCurvePoints returns indexes into the profile spacings, not
 * into a series.
 */
#include "views/station/curvefill.h"

#include <algorithm>
#include <cmath>

namespace quor {

bool NextPointChangesMn(const ProfileData& profile, const arofdoubleM& observed, const arofdoubleM* computed, int p) {
    const int n = static_cast<int>(std::min(profile.sp.size(), observed.size()));
    // n is the shorter of the spacings and the observed values. An mn list shorter than n gives
    // false instead of an out-of-range read.
    if (!profile.hasMn || p < 0 || p >= n - 1 || profile.mn.size() < static_cast<size_t>(n)) return false;
    for (int q = p + 1; q < n; ++q) {
        if (IsMissing(observed[q])) continue;
        if (computed && (q >= static_cast<int>(computed->size()) || IsMissing((*computed)[q]))) continue;
        // Only the first later valid point decides. For example, with p = 2 and point 3 missing,
        // mn[4] is compared with mn[2].
        return !SameMnLength(profile.mn[q], profile.mn[p]);
    }
    return false;
}

ChartColor LighterSegmentColor(ChartColor c) {
    // Green is bits 8 to 15. A green byte of 200 gives min(255, 300) = 255; a green byte of 100
    // gives 200.
    const int green = std::min(255, ((c >> 8) & 0xFF) + 100);
    return (c & ~0xFF00) | (green << 8);
}

void WeightErrorBar(double v, double w, double& low, double& high) {
    double e = std::fabs(1 - w) / 2;
    // The negated test also turns a NaN e into 0.99. For example, w = 3 gives e = 1, which becomes
    // 0.99, so low is 0.01·v.
    if (!(e < 1)) e = 0.99;
    low = v - v * e;
    high = v + v * e;
}

// The 1e-15 keeps o = m = 0 at 0 instead of 0/0.
double RelativeDeviation(double o, double m) { return std::fabs(o - m) / (std::max(std::fabs(o), std::fabs(m)) + 1e-15); }

std::vector<int> SelectCurvePoints(const ProfileData& profile, const StationData& station, int kind, int curve,
                                   int clickedPoint, PointSelection how) {
    std::vector<int> out;
    if (kind < 0 || kind > 1 || curve < 0 || curve >= static_cast<int>(station.observed[kind].size())) return out;
    const arofdoubleM& obs = station.observed[kind][curve];
    const int n = static_cast<int>(std::min(profile.sp.size(), obs.size()));
    if (clickedPoint < 0 || clickedPoint >= n) return out;
    const double at = profile.sp[clickedPoint];
    for (int p = 0; p < n; ++p) {
        if (IsMissing(obs[p])) continue;
        const double s = profile.sp[p];
        // Same compares the doubles exactly.
        const bool take = how == PointSelection::Same ? s == at : how == PointSelection::AtOrAbove ? s >= at : s <= at;
        if (take) out.push_back(p);
    }
    return out;
}

}  // namespace quor
