/*
 * Builds families of models that fit a station about as well as its own model, draws them and
 * scrolls their legend. ComputeEquivalentModels refuses re-entry, can put the computed response in
 * place of the measured data, reads the threshold, runs RunEquivalence and then
 * DrawEquivalencePlot. RunEquivalence works on a station copy: each free value of the chosen kind,
 * then each free thickness, is fixed and stepped up and down by 10 % while the rest is
 * re-inverted. Results within the threshold are kept, with the start model last. Guard objects
 * restore the inversion settings, undo record and station data at the end, also on an exception.
 */
#include "modelling/equivalence.h"

#include <algorithm>
#include <cmath>

#include "core/numerics/arrayops.h"
#include "core/looks/fonttext.h"
#include "core/settings/messages.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/project/startmodel.h"
#include "modelling/stationcompute.h"
#include "modelling/stationinversion.h"

namespace quor {

// Set by ComputeEquivalentModels and cleared by its Restore guard, also when the run throws.
bool equivalenceBusy = false;

namespace {

// The model arrays a run pushes, fixes and restores.
struct StartModel {
    PerKind<arofdoubleM> params;
    PerKind<arofboolM> paramFixed;
    arofdoubleM thickness;
    arofboolM thicknessFixed;

    explicit StartModel(const StationData& s)
        : params(s.params), paramFixed(s.paramFixed), thickness(s.thickness), thicknessFixed(s.thicknessFixed) {}

    // Every pushed quantity starts from this snapshot, so earlier pushes and their inversions do
    // not carry over.
    void restoreInto(StationData& s) const {
        s.params = params;
        s.paramFixed = paramFixed;
        s.thickness = thickness;
        s.thicknessFixed = thicknessFixed;
        DepthsFromThicknesses(s);
    }
};

// The inversion settings a run changes, given back when it ends (also by an exception).
class RunSettings {
public:
    // Saves the three settings before overriding them. inversionRefreshViews is not saved: it is
    // set back to true at the end whatever it was before.
    RunSettings() : lateral_(lateralEnabled), iterations_(maxiter), style_(inversionstyle) {
        inversionstyle = 0;
        maxiter = 5;
        lateralEnabled = false;
        inversionRefreshViews = false;
    }
    ~RunSettings() {
        lateralEnabled = lateral_;
        maxiter = iterations_;
        inversionstyle = style_;
        inversionRefreshViews = true;
    }
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;

private:
    bool lateral_;
    int32_t iterations_;
    int32_t style_;
};

// The undo record as it was before a run, given back when the run ends (also by an exception):
// each trial inversion records the station, and with "Calc" that record would hold the
// substituted data in place of the measured ones. The trials are no steps of the user's work.
class KeptUndoRecord {
public:
    // Copies the record at the start; the destructor moves that copy back, dropping whatever the
    // trial inversions recorded.
    KeptUndoRecord() : record_(project.undoRecord) {}
    ~KeptUndoRecord() { project.undoRecord = std::move(record_); }
    KeptUndoRecord(const KeptUndoRecord&) = delete;
    KeptUndoRecord& operator=(const KeptUndoRecord&) = delete;

private:
    undo record_;
};

// Pushes the model and its misfit together, so models[i] and misfits[i] always belong to the same
// entry.
void AddEquivalentModel(const StationData& s, int kind, arararofdoubleM& models, arofdoubleM& misfits) {
    models.push_back(ararofdoubleM{s.params[static_cast<size_t>(kind)], s.thickness});
    misfits.push_back(s.misfit);
}

}  // namespace

void RunEquivalence(int stationIndex, int kind, arararofdoubleM& models, double threshold, arofdoubleM& misfits,
                    const StationInverter& invert) {
    models.clear();
    misfits.clear();
    arStationData& stations = project.profile.lineStations;
    // A bad index or kind returns with both outputs empty.
    if (stationIndex < 0 || static_cast<size_t>(stationIndex) >= stations.size() || kind < 0 || kind > 1) return;
    auto trial = [&](StationData& s) {
        if (invert)
            invert(s);
        else
            InvertStation(s);
        // The misfit is recomputed after either inverter, so both paths are judged the same way.
        ComputeStationMisfit(s);
        return s.misfit <= threshold;
    };

    // Both guards are declared before the copy and destroyed in reverse order when the function
    // ends: the undo record first, then the settings.
    const RunSettings settings;
    const KeptUndoRecord undoRecord;
    // A copy, so the trials never touch the line's station.
    StationData s = stations[static_cast<size_t>(stationIndex)];
    const StartModel start(s);
    const size_t k = static_cast<size_t>(kind);

    // One quantity after the other: pushed up by 10 % per trial, then down from its start
    // value, at most five trials each way, each series ending at the first misfit above u.
    auto pushQuantity = [&](auto value, auto fixed, size_t i) {
        start.restoreInto(s);
        // Quantities the user fixed are skipped; the pushed one is fixed so the inversion cannot
        // move it back.
        if (fixed(s)[i]) return;
        fixed(s)[i] = true;
        const double v0 = value(s, i);
        // Only the pushed value restarts at v0 for the downward series; the other quantities keep
        // what the last upward trial left them.
        for (const bool up : {true, false}) {
            double v = v0;
            for (int t = 0; t < 5; ++t) {
                // For v0 = 100 the upward series tries 110, 121, 133.1, ... and the downward
                // series 90.91, 82.64, ...
                v = up ? v * 1.1 : v / 1.1;
                value(s, i) = v;
                DepthsFromThicknesses(s);
                // The first trial over the threshold ends its series and is not kept, so each
                // quantity adds at most ten models.
                if (!trial(s)) break;
                AddEquivalentModel(s, kind, models, misfits);
            }
        }
    };
    for (size_t l = 0; l < start.params[k].size() && l < start.paramFixed[k].size(); ++l)
        pushQuantity([k](StationData& st, size_t i) -> double& { return st.params[k][i]; },
                     [k](StationData& st) -> arofboolM& { return st.paramFixed[k]; }, l);
    for (size_t i = 0; i < start.thickness.size() && i < start.thicknessFixed.size(); ++i)
        pushQuantity([](StationData& st, size_t j) -> double& { return st.thickness[j]; },
                     [](StationData& st) -> arofboolM& { return st.thicknessFixed; }, i);

    // The start model closes the family, with the misfit of its own response.
    start.restoreInto(s);
    // Recomputes the start model's response and misfit, since the trials overwrote the copy's
    // values.
    ComputeStation(s, true, true);
    AddEquivalentModel(s, kind, models, misfits);

    // The station of the line keeps its model; its computed curves and MT response are those
    // of that model again.
    StationData& target = stations[static_cast<size_t>(stationIndex)];
    // Only the response is copied back; the model of the line's station was never changed.
    target.computed = s.computed;
    target.mtSamples = s.mtSamples;
}

void RunEquivalence(int stationIndex, int kind, double threshold, EquivalenceFamily& family,
                    const StationInverter& invert) {
    RunEquivalence(stationIndex, kind, family.models, threshold, family.misfits, invert);
}

EquivalencePlot DrawEquivalencePlot(int kind, arofdoubleM& misfits, arararofdoubleM& models) {
    EquivalencePlot plot;
    const size_t count = std::min(misfits.size(), models.size());
    // Every entry but the start model by falling misfit; equal misfits keep their order.
    if (count >= 3) {
        // A bubble sort whose passes stop one short of the end, so the start model never moves and
        // the largest misfit ends up first. With fewer than three entries there is at most one
        // other entry.
        for (size_t pass = 0; pass + 2 < count; ++pass)
            for (size_t i = 0; i + 2 < count - pass; ++i)
                if (misfits[i] < misfits[i + 1]) {
                    std::swap(misfits[i], misfits[i + 1]);
                    std::swap(models[i], models[i + 1]);
                }
    }

    arofintM shades;
    // 100 grey shades, from black at index 0 to white at index 99.
    InterpolateColors(100, arofintM{0x000000, 0xFFFFFF}, 1, shades);
    if (kind >= 0 && kind <= 1) plot.title = MessageText(85) + paramNames[static_cast<size_t>(kind)];

    // A model without a thickness entry counts as a single half-space.
    auto thicknessOf = [&](size_t i) -> const arofdoubleM& {
        static const arofdoubleM none;
        return models[i].size() > 1 ? models[i][1] : none;
    };
    double deepest = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double sum = 0.0;
        for (double h : thicknessOf(i)) sum += h;
        deepest = std::max(deepest, sum);
    }
    // Half-spaces end at the next power of ten below the deepest boundary (1 for models of a
    // single layer).
    plot.bottomDepth = deepest > 0.0 ? std::pow(10.0, std::ceil(std::log10(deepest))) - 1e-10 : 1.0;
    // Taken from the start model's first thickness: 3.5 gives 10.
    if (count > 0 && !thicknessOf(count - 1).empty() && thicknessOf(count - 1)[0] > 0.0)
        plot.depthBiLogConstant = std::pow(10.0, std::ceil(std::log10(thicknessOf(count - 1)[0])));
    plot.valueLog = kind >= 0 && kind <= 1 && paramScale[static_cast<size_t>(kind)] == 0;

    const arofdoubleM used(misfits.begin(), misfits.begin() + static_cast<std::ptrdiff_t>(count));
    const double lo = MinPositiveValue(used, 0);
    const double hi = MaxPositiveValue(used, 0);
    for (size_t i = 0; i < count; ++i) {
        EquivalenceSeries series;
        series.title = std::to_string(i + 1);
        if (i + 1 < count) {
            // All misfits equal: the whole family is drawn black.
            const int shade = hi > lo ? std::clamp(RoundToInt(99.0 * (misfits[i] - lo) / (hi - lo)), 0, 100) : 0;
            series.colour = shades[static_cast<size_t>(shade)];
            series.penWidth = 1;
            series.inLegend = true;
        } else {
            // Colours are 0x00BBGGRR, so 0x0000FF sets only the red byte.
            series.colour = 0x0000FF;  // red
            series.penWidth = 2;
            series.inLegend = false;
        }
        const arofdoubleM& values = models[i].empty() ? arofdoubleM() : models[i][0];
        const arofdoubleM& thick = thicknessOf(i);
        double top = 0.0;
        for (size_t s = 0; s < values.size(); ++s) {
            // The last layer, or any layer without a thickness, runs down to bottomDepth. Values
            // {100, 10} with thicknesses {5} give (0, 100), (5, 100), (5, 10), (bottomDepth, 10).
            const double bottom = s < thick.size() && s + 1 < values.size() ? top + thick[s] : plot.bottomDepth;
            series.points.push_back({top, values[s]});
            series.points.push_back({bottom, values[s]});
            top = bottom;
        }
        plot.series.push_back(std::move(series));
    }
    return plot;
}

bool ComputeEquivalentModels(int kind, const std::string& thresholdText, bool calc, EquivalenceFamily& family,
                             EquivalencePlot& plot, const StationInverter& invert) {
    // A run already going on is refused, not queued.
    if (equivalenceBusy) return false;
    arStationData& stations = project.profile.lineStations;
    if (project.currentStation < 0 || static_cast<size_t>(project.currentStation) >= stations.size()) return false;
    equivalenceBusy = true;
    const size_t index = static_cast<size_t>(project.currentStation);
    // Copies taken before any substitution; Restore refers to them and puts them back.
    const PerKind<ararofdoubleM> observed = stations[index].observed;
    const PerKind<ararofdoubleM> computed = stations[index].computed;
    // Runs on every return from here on, also by an exception. It restores the data only when calc
    // was set, and it always clears the busy flag.
    struct Restore {
        bool calc;
        StationData& station;
        const PerKind<ararofdoubleM>& observed;
        const PerKind<ararofdoubleM>& computed;
        ~Restore() {
            if (calc) {
                station.observed = observed;
                station.computed = computed;
            }
            equivalenceBusy = false;
        }
    } restore{calc, stations[index], observed, computed};

    if (calc) {
        StationData& s = stations[index];
        for (size_t k = 0; k < 2; ++k) {
            // Both kinds take the computed response as their data.
            s.observed[k] = computed[k];
            // Points missing in the measured data stay missing.
            for (size_t c = 0; c < s.observed[k].size(); ++c)
                for (size_t i = 0; i < s.observed[k][c].size(); ++i) {
                    // Cells beyond the measured arrays also count as missing.
                    const bool wasMissing = c >= observed[k].size() || i >= observed[k][c].size() ||
                                            observed[k][c][i] == NoValueMarker;
                    if (wasMissing) s.observed[k][c][i] = NoValueMarker;
                }
        }
    }
    const double u = TextToFloatChecked(thresholdText, true, 0.0, 0.0);
    RunEquivalence(project.currentStation, kind, u, family, invert);
    plot = DrawEquivalencePlot(kind, family.misfits, family.models);
    return true;
}

std::string EquivalenceThresholdText(bool calc) {
    if (calc) return "1";
    const arStationData& stations = project.profile.lineStations;
    if (project.currentStation < 0 || static_cast<size_t>(project.currentStation) >= stations.size()) return "1";
    // Without Calc the threshold starts at the station's own misfit, so the family collects models
    // that fit no worse than the current one.
    return FloatToTextDigits(0, true, stations[static_cast<size_t>(project.currentStation)].misfit);
}

// Moves the pattern of active flags over every series but the last one place toward the front.
// With n = 6 and flags F F T T F on entries 0..4, first = 2 and the result is F T T F F.
void EquivalenceWheelUp(std::vector<EquivalenceSeries>& series, int& scrollPosition) {
    const int n = static_cast<int>(series.size());
    int first = -1;
    for (int i = 0; i <= n - 2; ++i)
        if (series[static_cast<size_t>(i)].active) {
            first = i;
            break;
        }
    // Nothing to do when no entry is active or the pattern already starts at the top.
    if (first <= 0) return;
    for (int j = first - 1; j <= n - 3; ++j) series[static_cast<size_t>(j)].active = series[static_cast<size_t>(j + 1)].active;
    series[static_cast<size_t>(n - 2)].active = false;
    scrollPosition = std::max(scrollPosition - 1, 0);
}

void EquivalenceWheelDown(std::vector<EquivalenceSeries>& series, int& scrollPosition, int visibleItems) {
    const int n = static_cast<int>(series.size());
    int last = -1;
    for (int k = n - 2; k >= 0; --k)
        if (series[static_cast<size_t>(k)].active) {
            last = k;
            break;
        }
    // Nothing to move when no entry is active or the pattern already reaches the last legend
    // entry.
    if (last < 0 || last == n - 2) return;
    for (int j = last + 1; j >= 1; --j) series[static_cast<size_t>(j)].active = series[static_cast<size_t>(j - 1)].active;
    series[0].active = false;
    // For visibleItems of 2 or more this is scrollPosition + 1; with 1 the position stays where it
    // is.
    scrollPosition = std::min(scrollPosition + visibleItems - 1, scrollPosition + 1);
}

}  // namespace quor
