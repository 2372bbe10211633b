/*
 * Turns one station inversion into two flat lists, the free parameters and the fitted data items,
 * and moves values between natural units and inversion space. BuildInversionVectors must run
 * first. It fills the window, the descriptors (own ones first, then neighbour copies, then
 * shifts), the items and a1. The descriptor indexes it assigns are the indexes of every model
 * vector. ApplyModelVector pushes a vector into the descriptors and the inverted station's own
 * layers, EvaluateWindowResponses computes each window station's response through the inverted
 * station's arrays, and InversionObjective scores run.m against run.m0. Two file-scope scratch
 * objects make the model passage single-threaded.
 */
#include "modelling/inversionvectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/numerics/arrayops.h"
#include "core/project/mnlength.h"
#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "modelling/mt1d.h"
#include "modelling/stationcompute.h"
#include "modelling/vesforward.h"

namespace quor {

namespace {

// Limits of boundary depths without limits of their own.
constexpr double DepthMinAllowed = 0.01;
constexpr double DepthMaxAllowed = 1000000.0;
// Bi-logarithmic constants of the MT items, stored in item.a so that observed and calculated
// values pass through the same transform.
constexpr double MtResistivityConstant = 1e-20;
constexpr double MtPhaseConstant = 1.0;

// Only neighbouring layers of the same resistivity or chargeability kind are linked; boundaries
// never are. Resistivity layers 2 and 3 link, but layers 1 and 3 do not (when layer 2 is fixed and
// left out of the list).
bool SameLinkedLayer(const ParameterDescriptor& a, const ParameterDescriptor& b) {
    return a.type == b.type && a.type != ParamGeometry && std::abs(a.layer - b.layer) == 1;
}

// A static shift is an additive offset in inversion space, so its value stays untransformed and
// starts at 0 within [-5, 5]. Its column stays -1, so it has no row of the VES Jacobian, and it
// takes part in no regularisation link.
ParameterDescriptor ShiftDescriptor(int32_t station) {
    ParameterDescriptor d;
    d.type = ParamShift;
    d.layer = -1;
    d.station = station;
    d.value = 0.0;
    d.min = -5.0;
    d.max = 5.0;
    d.isGeometry = false;
    d.noPrevLink = d.noNextLink = true;
    return d;
}

}  // namespace

// ---------------------------------------------------------------- transforms

double ClampedExp(double y) { return std::exp(std::max(-50.0, std::min(50.0, y))); }

// Apparent resistivities take a plain natural logarithm and ignore a. Chargeabilities are
// bi-logarithmic scaled by 5, and any other kind is bi-logarithmic with its own constant.
double TransformDataValue(int32_t kind, double a, double v) {
    if (kind == ItemResistivity) return std::log(v);
    if (kind == ItemChargeability) return 5.0 * ValueToBiLog(v, a);
    return ValueToBiLog(v, a);
}

// Resistivities and geometry share the logarithm, so their inverse below uses the clamped
// exponential. A shift passes unchanged, and an unknown type maps to 0.
double TransformParamValue(int32_t type, double a, double v) {
    switch (type) {
        case ParamResistivity:
        case ParamGeometry: return std::log(v);
        case ParamChargeability: return 5.0 * ValueToBiLog(v, a);
        case ParamShift: return v;
        default: return 0.0;
    }
}

// ClampedExp keeps a runaway step finite: y = 800 gives exp(50) instead of infinity.
double UntransformParamValue(int32_t type, double a, double y) {
    switch (type) {
        case ParamResistivity:
        case ParamGeometry: return ClampedExp(y);
        case ParamChargeability: return BiLogToValue(y / 5.0, a);
        case ParamShift: return y;
        default: return 0.0;
    }
}

double ParamConstant(const InversionRun& run, int32_t type) {
    if (type == ParamResistivity) return run.a0;
    if (type == ParamChargeability) return run.a1;
    return 0.0;
}

double DataConstant(const InversionRun& run, const InversionDataItem& item) {
    if (item.kind == ItemResistivity) return run.a0;
    if (item.kind == ItemChargeability) return run.a1;
    return item.a;
}

// The value is read without range checks and the weight with them. The tests are written negated
// so that a NaN weight or value also counts as not fitted.
bool IsFittedPoint(const StationData& station, int t, size_t c, size_t p) {
    const double v = station.observed[t][c][p];
    if (IsMissing(v)) return false;
    if (!(station.weights[t].at(c).at(p) > 0.0)) return false;
    if (t == 0 && !(v > 0.0)) return false;
    return true;
}

// ---------------------------------------------------------------- building

void BuildInversionVectors(InversionRun& run) {
    StationData& st = run.inverted();
    const int32_t n = static_cast<int32_t>(st.depth.size());
    const int32_t cur = run.cur;
    run.params.clear();
    run.items.clear();

    // Descriptors of the inverted station: resistivities, chargeabilities, then the geometry.
    for (int t = 0; t < 2; ++t) {
        if (!invertFlags[t] || !st.hasParamKind[t]) continue;
        for (int32_t j = 0; j < n; ++j) {
            if (st.paramFixed[t].at(j)) continue;
            ParameterDescriptor d;
            d.type = t;
            d.layer = j;
            d.station = cur;
            // Columns follow the layout of the VES Jacobian: with n layers, resistivities take
            // 0..n-1 and chargeabilities n..2n-1.
            d.column = t * n + j;
            d.value = st.params[t].at(j);
            // A limit pair of (0, 0) means the layer has no limits of its own, so the global range
            // of its kind applies.
            const complex lim = st.paramLimits[t].at(j);
            if (lim.re == 0.0 && lim.im == 0.0) {
                d.min = paramMinAllowed[t];
                d.max = paramMaxAllowed[t];
            } else {
                d.min = lim.re;
                d.max = lim.im;
            }
            run.params.push_back(d);
        }
    }
    // Geometry columns follow the chargeability rows only when those rows exist; otherwise they
    // start at n.
    const bool chargeabilityRows = st.hasParamKind[1] && invertFlags[1];
    if (invertFlags[2]) {
        for (int32_t j = 0; j < static_cast<int32_t>(st.thicknessFixed.size()); ++j) {
            // Boundary j lies below layer j, which in depth mode is depth[j + 1] because depth[0]
            // is the top.
            const bool fixed = thicknessMode ? st.thicknessFixed[j] : st.depthFixed.at(j + 1);
            if (fixed) continue;
            ParameterDescriptor d;
            d.type = ParamGeometry;
            d.layer = j;
            d.station = cur;
            d.isGeometry = true;
            d.column = (chargeabilityRows ? 2 * n : n) + j;
            if (thicknessMode) {
                d.value = st.thickness.at(j);
                const complex lim = st.thicknessLimits.at(j);
                if (lim.re == 0.0 && lim.im == 0.0) {
                    d.min = thicknessMinAllowed;
                    d.max = thicknessMaxAllowed;
                } else {
                    d.min = lim.re;
                    d.max = lim.im;
                }
            } else {
                // Depth-mode values and limits are measured from the top, so a top at 100 with a
                // boundary at 130 gives 30.
                d.value = st.depth.at(j + 1) - st.depth.at(0);
                const complex lim = st.depthLimits.at(j + 1);
                if (lim.re == 0.0 && lim.im == 0.0) {
                    d.min = DepthMinAllowed;
                    d.max = DepthMaxAllowed;
                } else {
                    d.min = lim.re - st.depth[0];
                    d.max = lim.im - st.depth[0];
                }
            }
            run.params.push_back(d);
        }
    }
    // Regularisation links join neighbouring layers of one parameter kind.
    const size_t own = run.params.size();
    // Own descriptors come grouped by kind in layer order, so list neighbours are the only
    // candidates for a link. A skipped fixed layer breaks the link because the layer gap becomes
    // 2.
    for (size_t i = 0; i < own; ++i) {
        ParameterDescriptor& d = run.params[i];
        d.noPrevLink = i == 0 || !SameLinkedLayer(d, run.params[i - 1]);
        d.noNextLink = i + 1 == own || !SameLinkedLayer(d, run.params[i + 1]);
    }

    // The window: the neighbours in line order, then the inverted station.
    run.window.clear();
    // Stations within halfWidth of cur, clipped to the line, then cur last so that
    // EvaluateWindowResponses leaves the inverted station with its own model. For cur = 0,
    // halfWidth = 2 and five stations the window is 1, 2, 0.
    const int32_t last = static_cast<int32_t>(run.line->size()) - 1;
    for (int32_t s = std::max(0, cur - run.halfWidth); s <= std::min(last, cur + run.halfWidth); ++s)
        if (s != cur) run.window.push_back(s);
    run.window.push_back(cur);

    // Neighbours start from the inverted station's values of their upper layers.
    for (size_t w = 0; w + 1 < run.window.size(); ++w)
        for (size_t i = 0; i < own; ++i) {
            const ParameterDescriptor& d = run.params[i];
            // Neighbour copies cover only the upper lateralLayerCount layers, and geometry only
            // with lateralInvertThickness. They are appended after the own descriptors, so indexes
            // [0, own) stay the inverted station's.
            if (d.layer < lateralLayerCount && (lateralInvertThickness || d.type != ParamGeometry)) {
                ParameterDescriptor copy = d;
                copy.station = run.window[w];
                copy.noPrevLink = copy.noNextLink = true;
                run.params.push_back(copy);
            }
        }

    // The chargeability constant: a fiftieth of the largest fitted chargeability of curve 0.
    double largest = 0.0;
    // Only curve 0 of the inverted station is scanned, at points with a value and a positive
    // weight.
    if (!st.observed[1].empty())
        for (size_t p = 0; p < st.observed[1][0].size(); ++p)
            if (!IsMissing(st.observed[1][0][p]) && st.weights[1].at(0).at(p) > 0.0)
                largest = std::max(largest, std::fabs(st.observed[1][0][p]));
    run.a1 = largest / 50.0;
    // A largest value of 25 gives a1 = 0.5. Without any such value a1 falls back to 0.1, so the
    // chargeability constant is never 0.
    if (run.a1 == 0.0) run.a1 = 0.1;

    // Data items, window station by window station.
    const ProfileData& profile = project.profile;
    for (int32_t s : run.window) {
        const StationData& ws = run.lineStation(s);
        // Weights fall with the distance from cur: with lateralWeighPower 2, the inverted
        // station's weights are halved and those one station away are quartered.
        const double q = std::pow(lateralWeighPower, std::abs(s - cur) + 1);
        for (int t = 0; t < 2; ++t) {
            if (!run.kinds[t]) continue;
            const double a = t == 0 ? run.a0 : run.a1;
            // Shifts apply only to resistivity data, and only when a window of neighbours exists.
            const bool shifts = t == 0 && lateralShiftReduce && run.halfWidth != 0;
            int32_t shiftIndex = -1;
            double shiftMn = 0.0;
            for (size_t c = 0; c < ws.observed[t].size(); ++c)
                for (size_t p = 0; p < ws.observed[t][c].size(); ++p) {
                    // A spacing whose layout gives no response has nothing to fit.
                    if (!IsFittedPoint(ws, t, c, p) || !SpacingHasResponse(p)) continue;
                    InversionDataItem item;
                    item.obs = TransformDataValue(t, a, ws.observed[t][c][p]);
                    item.weight = item.workWeight = ws.weights[t][c][p] / q;
                    item.kind = t;
                    item.station = s;
                    item.curve = static_cast<int32_t>(c);
                    item.point = static_cast<int32_t>(p);
                    if (shifts) {
                        const double mn = profile.hasMn && p < profile.mn.size() ? profile.mn[p] : 0.0;
                        // Items arrive in point order, so a new shift descriptor starts at each
                        // station's first resistivity item. Another starts whenever the MN length
                        // differs from the previous group's; without MN data a station gets a
                        // single shift.
                        if (shiftIndex < 0 || (profile.hasMn && !SameMnLength(mn, shiftMn))) {
                            run.params.push_back(ShiftDescriptor(s));
                            shiftIndex = static_cast<int32_t>(run.params.size()) - 1;
                            shiftMn = mn;
                        }
                        item.shiftIndex = shiftIndex;
                    }
                    run.items.push_back(item);
                }
        }
        if (jointInversion && !ws.mtSamples.empty()) {
            int32_t shiftIndex = -1;
            for (size_t j = 0; j < ws.mtSamples.size(); ++j) {
                const MtSample& sample = ws.mtSamples[j];
                if (!IsMtResistivityValue(sample.rhoObserved)) continue;  // no value, or none a logarithm takes
                InversionDataItem item;
                item.kind = ItemMtResistivity;
                item.a = MtResistivityConstant;
                item.obs = ValueToBiLog(sample.rhoObserved, MtResistivityConstant);
                item.weight = item.workWeight = sample.weight / q;
                item.station = s;
                item.point = static_cast<int32_t>(j);
                // The MT resistivities of one station share a single shift whenever
                // lateralShiftReduce is on, even with no window; the MT phases below get none.
                if (lateralShiftReduce) {
                    if (shiftIndex < 0) {
                        run.params.push_back(ShiftDescriptor(s));
                        shiftIndex = static_cast<int32_t>(run.params.size()) - 1;
                    }
                    item.shiftIndex = shiftIndex;
                }
                run.items.push_back(item);
            }
            for (size_t j = 0; j < ws.mtSamples.size(); ++j) {
                const MtSample& sample = ws.mtSamples[j];
                if (!IsMtPhaseValue(sample.phaseObserved)) continue;
                InversionDataItem item;
                item.kind = ItemMtPhase;
                item.a = MtPhaseConstant;
                item.obs = ValueToBiLog(sample.phaseObserved, MtPhaseConstant);
                item.weight = item.workWeight = sample.weight / q;
                item.station = s;
                item.point = static_cast<int32_t>(j);
                run.items.push_back(item);
            }
        }
    }
}

// ---------------------------------------------------------------- model vectors

arofdoubleM BuildModelVector(const InversionRun& run) {
    arofdoubleM m(run.params.size());
    for (size_t i = 0; i < m.size(); ++i) {
        const ParameterDescriptor& d = run.params[i];
        m[i] = TransformParamValue(d.type, ParamConstant(run, d.type), d.value);
    }
    return m;
}

// Descriptors of station s are written into the inverted station's arrays, not into station s.
// Layers that s has no descriptor for keep the inverted station's values, and shifts are skipped.
void WriteStationDescriptors(InversionRun& run, int32_t s) {
    StationData& st = run.inverted();
    for (const ParameterDescriptor& d : run.params) {
        if (d.station != s) continue;
        if (d.type == ParamResistivity || d.type == ParamChargeability) {
            st.params[d.type].at(d.layer) = d.value;
        } else if (d.type == ParamGeometry) {
            if (thicknessMode)
                st.thickness.at(d.layer) = d.value;
            else
                st.depth.at(d.layer + 1) = d.value + st.depth.at(0);
        }
    }
}

namespace {

// A snapshot of the depths at entry: the boundary clamps below use these old depths, not the ones
// being moved in the same call.
arofdoubleM depthsBefore;  // scratch of ApplyModelVector (one thread)

// The natural values of the latest model vector, parameter by parameter: the searches apply
// the vector of the iteration again and again, and the same (type, constant, value) always
// gives the same natural value.
struct Untransformed {
    int32_t type = -1;
    double a = 0.0, y = 0.0, value = 0.0;
};
// One cache entry per descriptor index, grown on demand; a hit needs the same type and the same
// bits of a and y.
std::vector<Untransformed> untransformed;

// The comparison is bitwise, so a NaN matches itself (which == never does) and -0 and +0 differ.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

double CachedUntransform(size_t i, int32_t type, double a, double y) {
    if (untransformed.size() <= i) untransformed.resize(i + 1);
    Untransformed& u = untransformed[i];
    if (u.type == type && SameBits(u.a, a) && SameBits(u.y, y)) return u.value;
    u.type = type;
    u.a = a;
    u.y = y;
    u.value = UntransformParamValue(type, a, y);
    return u.value;
}

}  // namespace

void ApplyModelVector(InversionRun& run, const arofdoubleM& m) {
    StationData& st = run.inverted();
    depthsBefore = st.depth;
    const arofdoubleM& d0 = depthsBefore;
    for (size_t i = 0; i < run.params.size(); ++i) {
        ParameterDescriptor& d = run.params[i];
        double v = CachedUntransform(i, d.type, ParamConstant(run, d.type), m.at(i));
        if (d.type == ParamGeometry && !thicknessMode) {
            // A boundary cannot pass its neighbours.
            const size_t j = static_cast<size_t>(d.layer);
            // In depth mode, boundary j stays at least thicknessMinAllowed away from the old
            // depths of boundaries j - 1 and j + 1. With old depths 10, 15, 30, 50 and j = 1, the
            // lower bound is 5 + min and the upper is 40 - min; the deepest boundary gets an upper
            // bound of 1e10.
            const double lower = d0.at(j) - d0.at(0) + thicknessMinAllowed;
            const double upper = j + 2 < d0.size() ? d0[j + 2] - d0[0] - thicknessMinAllowed : 1e10;
            v = std::max(lower, std::min(upper, v));
        }
        // The descriptor's own limits are applied last, so they take precedence over the neighbour
        // clamp.
        v = std::max(d.min, std::min(d.max, v));
        d.value = v;
        // A shift's value is copied into every item that points at its index; calc picks it up
        // only at the next EvaluateWindowResponses.
        if (d.type == ParamShift)
            for (InversionDataItem& item : run.items)
                if (item.shiftIndex == static_cast<int32_t>(i)) item.shift = v;
    }
    // Only the inverted station's own descriptors reach its arrays here; neighbour descriptors are
    // written only during EvaluateWindowResponses. The other geometry form is then derived from
    // the one just written.
    WriteStationDescriptors(run, run.cur);
    if (thicknessMode)
        DepthsFromThicknesses(st);
    else
        ThicknessesFromDepths(st);
}

// ---------------------------------------------------------------- responses and objective

void EvaluateWindowResponses(InversionRun& run, bool withMisfit) {
    StationData& st = run.inverted();
    for (size_t w = 0; w < run.window.size(); ++w) {
        const int32_t s = run.window[w];
        // Each window station borrows the inverted station's arrays: its descriptors overwrite
        // them, and in depth mode the thicknesses are derived again before computing.
        WriteStationDescriptors(run, s);
        if (!thicknessMode) ThicknessesFromDepths(st);
        const bool last = w + 1 == run.window.size();
        // The misfit is computed only for the last station, which is the inverted one.
        ComputeStation(st, false, withMisfit && last);
        StationData& ws = run.lineStation(s);
        // The MT response uses the current model but writes into the samples of window station s,
        // which are read below for its items.
        if (!ws.mtSamples.empty()) MtForward1D(st.params[0], st.thickness, ws.mtSamples);
        for (InversionDataItem& item : run.items) {
            if (item.station != s) continue;
            double computed;
            if (item.kind == ItemResistivity || item.kind == ItemChargeability) {
                // The window stations share the inverted station's spacings.
                computed = st.computed[item.kind].at(item.curve).at(item.point);
                // The shift is added in inversion space, after the transform.
                item.calc = TransformDataValue(item.kind, DataConstant(run, item), computed) + item.shift;
            } else {
                const MtSample& sample = ws.mtSamples.at(item.point);
                computed = item.kind == ItemMtResistivity ? sample.rhoComputed : sample.phaseComputed;
                item.calc = ValueToBiLog(computed, item.a) + item.shift;
            }
        }
    }
}

double InversionObjective(const InversionRun& run) {
    const size_t n = run.items.size();
    double data = 0.0;
    for (const InversionDataItem& item : run.items) {
        const double r = item.obs - item.calc;
        data += item.workWeight * item.workWeight * r * r;
    }
    // The mean over the items keeps the data term from growing with the item count; with no items
    // it is 0. Two items of work weight 1 with residuals 0.1 and 0.3 give (0.01 + 0.09) / 2 =
    // 0.05.
    data = n > 0 ? data / static_cast<double>(n) : 0.0;
    const size_t p = run.params.size();
    double reg = 0.0;
    // The regularisation term counts only when R, m and m0 all have one entry per descriptor. It
    // uses run.m, so the caller must keep run.m in step with the descriptors.
    if (p > 0 && run.R.size() == p && run.m.size() == p && run.m0.size() == p) {
        for (size_t i = 0; i < p; ++i) {
            const double di = run.m[i] - run.m0[i];
            for (size_t j = 0; j < p; ++j) reg += di * run.R[i][j] * (run.m[j] - run.m0[j]);
        }
        reg = run.alphaLocal * std::fabs(reg) / static_cast<double>(p);
    }
    return data + reg;
}

void UpdateReferenceModel(InversionRun& run) { UpdateReferenceModel(run, BuildModelVector(run)); }

void UpdateReferenceModel(InversionRun& run, const arofdoubleM& modelVector) {
    StationData& st = run.inverted();
    if (referenceModelMode == 0) {
        run.m0 = modelVector;
        // For any inversion style other than 0, resistivity and chargeability entries take the
        // mean of the inverted station's transformed values of that kind over all its layers,
        // fixed ones included. Shifts are referred to 0, and geometry keeps its current value.
        if (inversionstyle != 0) {
            double mean[2];
            for (int t = 0; t < 2; ++t) {
                arofdoubleM transformed(st.params[t].size());
                for (size_t j = 0; j < transformed.size(); ++j)
                    transformed[j] = TransformParamValue(t, ParamConstant(run, t), st.params[t][j]);
                mean[t] = MeanValue(transformed);
            }
            for (size_t i = 0; i < run.params.size(); ++i) {
                const int32_t type = run.params[i].type;
                if (type == ParamResistivity || type == ParamChargeability)
                    run.m0[i] = mean[type];
                else if (type == ParamShift)
                    run.m0[i] = 0.0;
            }
        }
    }
    // In depth mode, the descriptors of the guided boundary, neighbour copies included, are
    // referred to the guiding depth; the log matches the geometry transform. This runs for every
    // referenceModelMode.
    if (run.boundaryLayer != -1 && !thicknessMode && run.m0.size() == run.params.size())
        for (size_t i = 0; i < run.params.size(); ++i)
            if (run.params[i].type == ParamGeometry && run.params[i].layer == run.boundaryLayer)
                run.m0[i] = std::log(run.boundaryDepth);
}

// Returns a boundary index in the descriptor convention (i - 1 for depth[i]). boundaryWeight is
// left unchanged when -1 is returned.
int32_t FindBoundaryLayer(InversionRun& run) {
    const double target = run.boundaryDepth;
    if (target == NoValueMarker) return -1;
    const arofdoubleM& d = run.inverted().depth;
    auto nearest = [&](size_t skip) {
        double best = 1e10;
        size_t found = 0;
        for (size_t i = 1; i < d.size(); ++i) {
            if (i == skip) continue;
            const double e = std::fabs(d[i] - d[0] - target);
            if (e < best) {
                best = e;
                found = i;
            }
        }
        return found;  // 0: none
    };
    // Finds the first and second nearest boundaries. Ties go to the shallower index, because only
    // a strictly smaller distance replaces the current best.
    const size_t i1 = nearest(0);
    if (i1 == 0) return -1;  // a single layer has no boundary
    const size_t i2 = nearest(i1);
    const double e1 = d[i1] - d[0] - target;
    if (i2 == 0) {
        // One boundary only: it cannot be bracketed by a second one.
        run.boundaryWeight = 0.1;
        return static_cast<int32_t>(i1) - 1;
    }
    const double e2 = d[i2] - d[0] - target;
    if (e2 * e1 >= 0.0) {
        run.boundaryWeight = 0.1;
    } else {
        // For a bracketed target, the weight is the squared share of the gap between the two
        // boundaries. With depths 0, 10, 30 and target 15: e1 = -5, gap 20, r = 0.25, weight
        // 0.0625, boundary 0.
        const double r = std::fabs(e1) / std::fabs(d[i2] - d[i1]);
        run.boundaryWeight = r * r;
    }
    return static_cast<int32_t>(i1) - 1;
}

}  // namespace quor
