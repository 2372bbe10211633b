#include "core/project/prepare.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/numerics/arrayops.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/settings/host.h"
#include "core/project/linegeometry.h"
#include "core/project/lines.h"
#include "core/files/nativefile.h"

namespace quor {

namespace {

const arofdoubleM* firstCurve(const ararofdoubleM& m) { return m.empty() ? nullptr : &m[0]; }

// Sorts the spacing table (by MN first when some MN length occurs more than twice) and makes
// every station's observed values and weights follow.
void sortSpacings(ProfileData& p) {
    const size_t m = p.sp.size();
    std::vector<size_t> perm(m);
    for (size_t i = 0; i < m; ++i) perm[i] = i;

    bool mnFirst = false;
    // The MN length each spacing is sorted by: the first of the lengths within 0.01 of it, so
    // that lengths computed from electrode positions (0.3 as 1.65 - 1.35) sort as the one length
    // they are, by spacing, and not by their rounding noise.
    arofdoubleM mnGroup;
    if (p.hasMn && p.mn.size() == m) {
        arofdoubleM distinct;
        std::vector<int> counts;
        for (double v : p.mn) {
            const size_t idx = static_cast<size_t>(AddUniqueValue(distinct, 0.01, v));
            if (idx >= counts.size()) counts.resize(idx + 1, 0);
            ++counts[idx];
            mnGroup.push_back(distinct[idx]);
        }
        mnFirst = std::any_of(counts.begin(), counts.end(), [](int c) { return c > 2; });
    }

    arofdoubleM sp = p.sp;
    arofdoubleM mn = p.mn;
    const bool mnSorted = mn.size() == m;
    arofdoubleM* electrodes[] = {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny};
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < m; ++i) {
            const bool exchange =
                mnFirst ? (mnGroup[i] > mnGroup[i + 1] || (mnGroup[i] == mnGroup[i + 1] && sp[i] > sp[i + 1]))
                        : sp[i] > sp[i + 1];
            if (!exchange) continue;
            if (mnSorted) std::swap(mn[i], mn[i + 1]);
            if (mnFirst) std::swap(mnGroup[i], mnGroup[i + 1]);
            std::swap(sp[i], sp[i + 1]);
            for (arofdoubleM* a : electrodes)
                if (i + 1 < a->size()) std::swap((*a)[i], (*a)[i + 1]);
            std::swap(perm[i], perm[i + 1]);
            swapped = true;
        }
    }

    for (StationData& s : p.lineStations) {
        for (int k = 0; k < 2; ++k) {
            auto reorder = [&](ararofdoubleM& curves, double fill) {
                for (arofdoubleM& c : curves) {
                    if (c.empty()) continue;
                    arofdoubleM sorted(c.size(), fill);
                    for (size_t i = 0; i < sorted.size() && i < m; ++i)
                        if (perm[i] < c.size()) sorted[i] = c[perm[i]];
                    c = std::move(sorted);
                }
            };
            reorder(s.observed[k], NoValueMarker);
            reorder(s.weights[k], 1.0);
        }
    }
    p.mn = std::move(mn);
    p.sp = std::move(sp);
}

}  // namespace

int AddUniqueValue(arofdoubleM& values, double tolerance, double x) {
    for (size_t i = 0; i < values.size(); ++i)
        if (std::fabs(values[i] - x) < tolerance) return static_cast<int>(i);
    values.push_back(x);
    return static_cast<int>(values.size()) - 1;
}

void ComputeDataAxisRanges(StationData& s) {
    for (int k = 0; k < 2; ++k) {
        if (!s.hasDataKind[k]) continue;
        const ararofdoubleM& obs = s.observed[k];
        const double smallestPositive = MinMatrixValue(obs, 1);
        const double largestPositive = MaxMatrixValue(obs, 1);
        const double nearestNegative = MinMatrixValue(obs, 2);
        const double farthestNegative = MaxMatrixValue(obs, 2);
        s.positiveRange[k] = {smallestPositive, largestPositive};
        s.negativeRange[k] = {nearestNegative, farthestNegative};

        double low = s.axisRange[k][0];
        double high = s.axisRange[k][1];
        if (largestPositive > 0.0) low = 0.0;
        if (farthestNegative < 0.0) {
            low = -std::pow(10.0, std::ceil(std::log10(std::fabs(farthestNegative))));
            high = 0.0;
        }
        if (largestPositive > 0.0) high = std::pow(10.0, std::ceil(std::log10(largestPositive)));
        double t = std::pow(10.0, std::min(std::ceil(std::log10(std::fabs(smallestPositive + 1e-30))),
                                           std::ceil(std::log10(std::fabs(nearestNegative + 1e-30)))));
        double a = 0.0;
        if (high != 0.0) a = std::max(std::log10(std::fabs(high)) - std::log10(t), 0.0);
        if (low != 0.0) a = std::max(std::log10(std::fabs(low)) - std::log10(t), a);
        if (a > 5.0) t = std::pow(10.0, a + std::log10(t) - 5.0);
        if (high != 0.0) high = std::max(high, t);
        if (low != 0.0) low = -std::max(std::fabs(low), t);
        s.axisRange[k] = {low, high};
        s.logThreshold[k] = t;
        s.logHalfThreshold[k] = t / 2.0;
    }
}

void DeriveDisplayRanges(ProfileData& p) {
    auto& w = p.lineStations.items();
    for (StationData& s : w) {
        s.spacingRange = {1e10, -1e10};
        s.stationSpacingRange = {1e10, -1e10};
        s.secondSpacingRange = {1e10, -1e10};
        for (int k = 0; k < 2; ++k) {
            const arofdoubleM* c = firstCurve(s.observed[k]);
            if (!c) continue;
            for (size_t i = 0; i < c->size() && i < p.sp.size() && i < s.spacings.size(); ++i) {
                if (IsMissing((*c)[i])) continue;
                if (p.sp[i] < s.spacingRange[0]) {
                    s.spacingRange[0] = p.sp[i];
                    s.stationSpacingRange[0] = s.spacings[i];
                }
                if (p.sp[i] > s.spacingRange[1]) {
                    s.spacingRange[1] = p.sp[i];
                    s.stationSpacingRange[1] = s.spacings[i];
                }
            }
        }
    }

    for (StationData& s : w) ComputeDataAxisRanges(s);

    for (int k = 0; k < 2; ++k) {
        if (!w.empty() && w[0].hasDataKind[k]) {
            p.smallestPositive[k] = w[0].positiveRange[k][0];
            p.largestPositive[k] = w[0].positiveRange[k][1];
            p.nearestNegative[k] = w[0].negativeRange[k][0];
            p.farthestNegative[k] = w[0].negativeRange[k][1];
        } else {
            p.smallestPositive[k] = -1e10;
            p.largestPositive[k] = -1e10;
            p.nearestNegative[k] = 1e10;
            p.farthestNegative[k] = 1e10;
        }
        for (size_t i = 1; i < w.size(); ++i) {
            const StationData& s = w[i];
            if (!s.hasDataKind[k]) continue;
            const double sp = s.positiveRange[k][0], lp = s.positiveRange[k][1];
            const double nn = s.negativeRange[k][0], fn = s.negativeRange[k][1];
            if (sp > 0.0 && (sp < p.smallestPositive[k] || p.smallestPositive[k] < 0.0)) p.smallestPositive[k] = sp;
            if (lp > 0.0 && lp > p.largestPositive[k]) p.largestPositive[k] = lp;
            if (nn < 0.0 && (nn > p.nearestNegative[k] || p.nearestNegative[k] > 0.0)) p.nearestNegative[k] = nn;
            if (fn < 0.0 && fn < p.farthestNegative[k]) p.farthestNegative[k] = fn;
        }
    }
}

bool HoldsResistanceData(const ProfileData& p) {
    const bool emSounding = p.frequencies.size() > 1 && p.frequencies[1] == 100.0;
    return !p.frequencies.empty() && p.frequencies[0] == 8.0 && !emSounding;
}

void PrepareProject(ProfileData& p) {
    const bool isNew = newProjectFlag;

    // Topography: a copy as read, then the stations' elevations from it. Stations added to a
    // project take the relief's height only over the stretch it covers: beyond it the relief
    // belongs to another survey, and they keep the elevation their file gives.
    topographyPointsOriginal = topographyPoints;
    if (topographyPoints.size() >= 2) {
        double first = topographyPoints[0].re, last = first;
        for (const complex& pt : topographyPoints) first = std::min(first, pt.re), last = std::max(last, pt.re);
        for (StationData& s : p.lineStations) {
            if (IsMissing(s.linePos)) continue;  // placed after the plan positions, without relief
            if (!isNew && s.awaitingPreparation && (s.linePos < first || s.linePos > last)) continue;
            s.elevation = InterpolateInPairs(topographyPoints, s.linePos);
        }
    }

    // Line entries that name no working station are dropped with their chainages.
    const int32_t lastStation = static_cast<int32_t>(p.lineStations.size()) - 1;
    for (linedata& line : p.lines) {
        for (size_t j = line.stations.size(); j-- > 0;) {
            if (line.stations[j] <= lastStation && line.stations[j] >= 0) continue;
            EraseLineEntry(line, j);
        }
    }

    // The stations of this read stand on the relief (or at the elevation their file gives): every
    // station of a new project, the added ones when data are added. The stations a project held
    // keep their Z.
    for (StationData& s : p.lineStations)
        if (isNew || s.awaitingPreparation) s.z = s.elevation;

    BuildPlanPositions(p);

    // A station on no line whose file gave it no position takes its place among the stations;
    // when data are added, only the added ones (the stations the project held stay where they are).
    PlaceStationsWithoutPosition(p.lineStations, p.lines, !isNew);
    // Data added to a project that stays without lines move none of the stations it held: one whose
    // position was worked out keeps it from then on, as a position of its own (a save writes it,
    // and opening the project again places the added stations among the same positions).
    if (!isNew && p.lines.empty())
        for (StationData& s : p.lineStations)
            if (!s.awaitingPreparation && s.ownPositionDerived && HasLinePosition(s.linePos)) s.ownPositionDerived = false;
    // A new project without lines is sorted by position, its derived stations each kept between
    // the two stations it stands between in the file (which it is placed between).
    if (isNew && p.lines.empty()) OrderStationsWithoutLines(p.lineStations);
    auto& w = p.lineStations.items();

    sortSpacings(p);

    for (int k = 0; k < 2; ++k) {
        p.hasParamKind[k] = std::any_of(w.begin(), w.end(), [k](const StationData& s) { return s.hasParamKind[k]; });
        p.hasDataKind[k] = std::any_of(w.begin(), w.end(), [k](const StationData& s) { return s.hasDataKind[k]; });
    }

    p.minZ = 1e10;
    p.maxZ = -1e10;
    for (StationData& s : w) {
        s.spacings = p.sp;
        p.minZ = std::min(p.minZ, s.z);
        p.maxZ = std::max(p.maxZ, s.z);
    }
    lineTopElevation = p.maxZ;
    if (topographyPoints.size() >= 2)
        for (complex& pt : topographyPoints) pt.im = p.maxZ - pt.im;

    for (StationData& s : w) s.elevation = p.maxZ - s.z;
    DeriveDisplayRanges(p);

    EnginePrepareElectrodeGeometry(p);

    // Resistance data (frequency entry 8): apparent resistivity = value x geometric factor. The
    // EM sounding (code 100) has no geometric factors. Only the stations of this read hold
    // resistances: the stations a project held before data were added were converted when they
    // were loaded (or were saved converted in the project file). A spacing whose layout has no
    // usable factor (M on N, A or B) has no apparent resistivity: its value becomes "no value".
    if (HoldsResistanceData(p)) {
        std::vector<bool> usable(geomFactors.size());
        for (size_t i = 0; i < usable.size(); ++i) usable[i] = UsableGeometricFactor(i);
        for (StationData& s : w) {
            if (!s.awaitingPreparation || s.observed[0].empty()) continue;
            arofdoubleM& c = s.observed[0][0];
            for (size_t i = 0; i < c.size() && i < usable.size(); ++i) {
                if (IsMissing(c[i])) continue;
                c[i] = usable[i] ? c[i] * geomFactors[i] : NoValueMarker;
            }
        }
    }
    for (StationData& s : w) s.awaitingPreparation = false;
}

void ShowAcceptedProfile(const ProfileData& p) {
    host().setSaveCommandsEnabled(true);
    host().resetViewKindSelections(p.hasDataKind, p.hasParamKind);
}

void DataReadGlobals::restore() const {
    topographyPoints = relief;
    topographyPointsOriginal = reliefAsRead;
    waterResistivity = waterRho;
    lineTopElevation = lineTop;
    surveyPlan = plan;
}

namespace {

// An EM sounding measured at a frequency: no electrode layout is used.
bool emAtFrequency(const ProfileData& p) {
    return p.frequencies.size() >= 2 && p.frequencies[1] == 100.0 && p.frequencies[0] != 0.0;
}

}  // namespace

bool PreparedLayoutComputes(const ProfileData& p) {
    if (!geometryPrepared || emAtFrequency(p)) return true;
    for (size_t i = 0; i < p.sp.size(); ++i)
        if (UsableGeometricFactor(i)) return true;
    return false;
}

bool StationHoldsValueAt(const StationData& s, size_t column) {
    for (int k = 0; k < 2; ++k)
        if (!s.observed[k].empty() && column < s.observed[k][0].size() && !IsMissing(s.observed[k][0][column]))
            return true;
    return false;
}

bool MeasuredSpacingsCompute(const ProfileData& p) {
    if (!geometryPrepared || emAtFrequency(p)) return true;
    for (size_t i = 0; i < p.sp.size(); ++i) {
        if (!UsableGeometricFactor(i)) continue;
        for (const StationData& s : p.lineStations)
            if (StationHoldsValueAt(s, i)) return true;
    }
    return false;
}

}  // namespace quor
