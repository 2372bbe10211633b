#include "core/files/modelfiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/numerics/arrayops.h"
#include "core/project/lineorder.h"
#include "core/project/model_globals.h"
#include "core/project/modelundo.h"
#include "core/settings/host.h"
#include "core/numerics/numtext.h"
#include "core/settings/settings.h"
#include "core/files/textfile.h"

namespace quor {

namespace {

constexpr const char* CrLf = "\r\n";

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Values that cannot be written as numbers (NaN, infinities) are written as the marker.
double writable(double v) { return std::isfinite(v) ? v : NoValueMarker; }

std::string listText(const arofdoubleM& values) {
    arofdoubleM w(values.size());
    for (size_t i = 0; i < values.size(); ++i) w[i] = writable(values[i]);
    return DoubleArrayToText(w, "", 2, true);
}

// The layer values of a parameter kind; "*" for every layer of a kind the station's model does
// not use (its values are no model's).
std::string kindListText(const StationData& s, size_t kind) {
    return s.hasParamKind[kind] ? listText(s.params[kind]) : listText(arofdoubleM(s.params[kind].size(), NoValueMarker));
}

std::string longText(double v) { return IsMissing(writable(v)) ? std::string("*") : FloatToText23(v); }

std::string withExtension(const std::string& fileName, const char* ext) {
    std::filesystem::path p(fileName);
    p.replace_extension(ext);
    return p.string();
}

const StationViewUpdate AllFlags{true, true, true, true};

// A resistivity that a station can take: a number within the allowed range of the kind.
bool usableResistivity(double v) {
    return std::isfinite(v) && !IsMissing(v) && v > 0.0 && v >= paramMinAllowed[0] && v <= paramMaxAllowed[0];
}

// A resistivity that a ".mod1d" sounding can give: a positive number below the open limit 1e20,
// other than the marker. The file holds the models of stations as they stood, and a start model
// or an inversion may leave a station's values outside the range a user may type: they read back
// as written. A value at the open limit or beyond (1e308) is none the computation can take.
bool soundingResistivity(double v) { return !IsMissing(v) && v > 0.0 && v < OpenLimit; }

// A layer thickness that a sounding can give: a finite positive number that is not the marker.
bool usableThickness(double t) { return std::isfinite(t) && !IsMissing(t) && t > 0.0; }

// A sounding lies at a station's position when the two agree to the 15 significant digits that
// the export writes positions with.
bool atPosition(double sounding, double station) {
    return std::fabs(sounding - station) <= 1e-13 * std::max(std::fabs(sounding), std::fabs(station));
}

// Half a unit of the last decimal that the export prints for v: the most by which the printed
// number can differ from v. Whole numbers are printed exactly.
double printedHalfUnit(double v) {
    const std::string text = FloatToTextDigits(2, true, v);
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return 0.0;
    return 0.5 * std::pow(10.0, -static_cast<double>(text.size() - dot - 1));
}

// True when a number read from a file is the station's value as the export prints it (or
// closer): the file carries nothing that the station does not already hold.
bool printedFrom(double fileValue, double stationValue) {
    if (!std::isfinite(fileValue) || !std::isfinite(stationValue)) return false;
    const double slack = 1e-12 * std::max(std::fabs(fileValue), std::fabs(stationValue));
    return std::fabs(fileValue - stationValue) <= printedHalfUnit(stationValue) * (1.0 + 1e-9) + slack;
}

// True when a sounding read from a ".mod1d" file has the station's layers: the same count and
// every thickness the station's own as the export prints it.
bool hasStationLayers(const ModelSounding& s, const StationData& st) {
    const size_t n = st.params[0].size();
    if (n == 0 || s.values.size() != n || st.depth.size() != n || s.thicknesses.size() + 1 != n) return false;
    for (size_t j = 0; j + 1 < n; ++j)
        if (!printedFrom(s.thicknesses[j], st.depth[j + 1] - st.depth[j])) return false;
    return true;
}

// True when every value of the sounding is the station's own as the export prints it.
bool hasStationValues(const ModelSounding& s, const StationData& st) {
    for (size_t j = 0; j < s.values.size(); ++j)
        if (!printedFrom(s.values[j], st.params[0][j])) return false;
    return true;
}

// The items of a list line after the word that contains key. Every word there keeps its place:
// one that is not a number ("*", the marker the export writes, but also "nan", "inf", a number
// too large for a double or any other text) is NaN, so the values after it stay in their
// layers and the sounding is refused rather than read shifted by a layer. Without the key word
// the numbers of the line are its items.
arofdoubleM listAfterKey(const std::string& line, const char* key) {
    arofdoubleM out;
    const arofstrM items = ParseStringList(line);
    size_t from = 0;
    while (from < items.size() && !contains(items[from], key)) ++from;
    if (from == items.size()) return ParseDoubleList(line);
    for (size_t i = from + 1; i < items.size(); ++i) {
        if (i == from + 1 && items[i] == ":") continue;  // "par_rho : ..."
        double v = 0.0;
        out.push_back(items[i] != "." && TryParseNumber(items[i], v) ? v : std::numeric_limits<double>::quiet_NaN());
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- ".mod1d" export

std::string Mod1dText(const ProfileData& profile, const std::string& exeFileName, int selectedLine) {
    const std::string exe = std::filesystem::path(exeFileName).filename().string();
    std::string t;
    auto line = [&](const std::string& s) { t += s + CrLf; };
    line("format: quor1d_models");
    line("software: " + exe);
    line(exe.find("mt") != std::string::npos ? "units: km" : "units: m");
    if (selectedLine >= 0) line("line_index: " + std::to_string(selectedLine + 1));
    // The soundings go along the line, whatever order the stations were read in (stations added
    // to a project without lines stand after the others): the import takes a station's
    // neighbours from the order of the file.
    const auto& st = profile.lineStations;
    const std::vector<int> order = StationsAlongLine(st);
    line("sounding_number: " + std::to_string(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        const StationData& s = st[static_cast<size_t>(order[i])];
        const std::string n = "sounding_" + std::to_string(i + 1);
        line(n + "_title: " + s.name);
        line(n + "_XYZ: " + longText(s.x) + " " + longText(s.y) + " " + longText(s.z));
        line(n + "_line_pos: " + longText(s.linePos));
        line("numb_of_layers: " + std::to_string(s.params[0].size()));
        line("pars_names: rho etha");
        line("is_log_pars: true false");
        line("par_rho: " + kindListText(s, 0));
        line("par_rho_range: " + listText(PairsToDoubles(s.paramRanges[0])));
        line("par_etha: " + kindListText(s, 1));
        line("par_etha_range: " + listText(PairsToDoubles(s.paramRanges[1])));
        line("par_thick: " + listText(s.thickness));
        line("par_thick_range: " + listText(PairsToDoubles(s.thicknessRanges)));
    }
    return t;
}

bool ExportMod1d(const std::string& fileName) {
    const std::string text = Mod1dText(project.profile, ExecutablePath(), host().selectedLine());
    return WriteFileAtomic(withExtension(fileName, ".mod1d"), text);
}

// ---------------------------------------------------------------- ".mod1d" import

std::vector<ModelSounding> ParseMod1dLines(const std::vector<std::string>& rawLines) {
    std::vector<ModelSounding> out;
    std::vector<std::string> lines;
    lines.reserve(rawLines.size());
    for (const auto& l : rawLines) lines.push_back(LowerAscii(l));

    double unit = 1.0;
    size_t i = 0;
    while (i < lines.size() && !contains(lines[i], "sounding_number")) {
        if (contains(lines[i], "units") && contains(lines[i], "km")) unit = 1000.0;
        ++i;
    }
    if (i >= lines.size()) return out;
    if (!contains(lines[i], "title")) {
        while (i < lines.size() && !contains(lines[i], "title")) ++i;
    }
    // i is at a "title" line (or the end): each title line opens a block.
    while (i < lines.size()) {
        ++i;
        double position = NoValueMarker;
        arofdoubleM values, thick;
        for (; i < lines.size() && !contains(lines[i], "title"); ++i) {
            const std::string& l = lines[i];
            if (contains(l, "line_pos")) {
                const arofdoubleM nums = listAfterKey(l, "line_pos");
                position = nums.empty() ? NoValueMarker : nums[0];
            } else if (contains(l, "par_rho") && !contains(l, "range")) {
                values = listAfterKey(l, "par_rho");
            } else if (contains(l, "par_thick") && !contains(l, "range")) {
                thick = listAfterKey(l, "par_thick");
            }
        }
        if (IsMissing(position) || !std::isfinite(position) || values.empty() || values.size() != thick.size() + 1)
            continue;
        // A sounding with a resistivity or a thickness that is not a positive number is no
        // model: it is skipped.
        if (!std::all_of(values.begin(), values.end(), soundingResistivity) ||
            !std::all_of(thick.begin(), thick.end(), usableThickness))
            continue;
        ModelSounding s;
        s.position = position * unit;
        s.values = values;
        s.thicknesses = thick;
        for (double& t : s.thicknesses) t *= unit;
        s.tops.assign(values.size(), 0.0);
        double top = 0.0;
        for (size_t j = 0; j < thick.size(); ++j) {
            top += thick[j];
            s.tops[j + 1] = top;
        }
        for (double& t : s.tops) t *= unit;
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

// The resistivities station st takes from the soundings; false when no sounding reaches it.
bool resistivitiesFromSoundings(const SoundingsByPosition& soundings, const StationData& st, arofdoubleM& rho) {
    const double x = st.linePos;
    // The neighbours are the nearest soundings on either side by position, whatever the order of
    // the file (one written elsewhere, or before the export went along the line). Of soundings
    // that share the nearest place, the one met first in the file is taken after x and the one
    // met last before it: a file in position order gives the soundings next to x in the file.
    const SoundingsByPosition::Around near = soundings.around(x);
    const ModelSounding* left = near.before;
    const ModelSounding* right = near.after;
    const ModelSounding* here = near.at.empty() ? nullptr : near.at.front();
    const ModelSounding* own = nullptr;
    // Of several soundings with the station's layers at its position, one that holds the
    // station's values (its own export, when stations share a position) wins.
    for (const ModelSounding* s : near.at)
        if (hasStationLayers(*s, st) && (!own || (!hasStationValues(*own, st) && hasStationValues(*s, st)))) own = s;
    rho = st.params[0];
    if (own) {
        // The station's own layers, as printed: each value is the station's layer value. One
        // that the file holds only to its printed digits leaves the station's exact value, so
        // loading an export back changes nothing, however often it is done; averaging across
        // the printed boundaries would blend a sliver of each neighbouring layer in.
        for (size_t j = 0; j < rho.size(); ++j)
            if (!printedFrom(own->values[j], rho[j])) rho[j] = own->values[j];
        return true;
    }
    // Another sounding at the station's own position is its model: no blend of the
    // neighbours, averaged over the station's layers.
    if (here) left = right = here;
    if (!left) left = right;
    if (!right) right = left;
    if (!left || st.depth.empty()) return false;

    arofdoubleM bounds(st.depth.size());
    for (size_t j = 0; j < st.depth.size(); ++j) bounds[j] = st.depth[j] - st.depth[0];
    bounds.push_back(1.5 * bounds.back());
    const arofdoubleM L = ResampleLayerValues(left->values, left->tops, bounds);
    const arofdoubleM R = ResampleLayerValues(right->values, right->tops, bounds);
    for (size_t j = 0; j < rho.size() && j < L.size() && j < R.size(); ++j) {
        if (IsMissing(L[j]) || IsMissing(R[j])) continue;  // no source for this layer: keep the old value
        double v = L[j];
        if (L[j] != R[j]) {
            if (!(L[j] > 0.0) || !(R[j] > 0.0)) continue;
            v = std::exp(InterpolateLinear(x, left->position, right->position, std::log(L[j]), std::log(R[j])));
        }
        if (std::isfinite(v)) rho[j] = v;
    }
    return true;
}

}  // namespace

SoundingsByPosition::SoundingsByPosition(const std::vector<ModelSounding>& soundings) : soundings_(soundings) {
    order_.reserve(soundings.size());
    for (size_t i = 0; i < soundings.size(); ++i)
        if (!std::isnan(soundings[i].position)) order_.push_back(i);
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t a, size_t b) { return soundings[a].position < soundings[b].position; });
}

SoundingsByPosition::Around SoundingsByPosition::around(double x) const {
    Around r;
    if (std::isnan(x)) return r;  // a station without a position lies between no soundings
    const auto pos = [&](size_t k) { return soundings_[order_[k]].position; };
    const size_t n = order_.size();
    // [below, above): the soundings exactly at x; before them all lie below x, after them above.
    const auto first = order_.begin();
    const size_t below = static_cast<size_t>(
        std::lower_bound(first, order_.end(), x, [&](size_t i, double v) { return soundings_[i].position < v; }) - first);
    const size_t above = static_cast<size_t>(
        std::upper_bound(first, order_.end(), x, [&](double v, size_t i) { return v < soundings_[i].position; }) - first);
    if (below > 0) r.before = &soundings_[order_[below - 1]];
    if (above < n) r.after = &soundings_[order_[above]];
    // Those at x to the digits the export writes lie next to x in position order. An infinite
    // position is, by the same test, at every finite x and at every position but its own: for
    // an infinite x that is every other sounding, for a finite one the ends of the order are
    // looked at too.
    size_t lo = below, hi = above;
    if (std::isinf(x)) {
        lo = x > 0 ? 0 : above;
        hi = x > 0 ? below : n;
    }
    while (lo > 0 && atPosition(pos(lo - 1), x)) --lo;
    while (hi < n && atPosition(pos(hi), x)) ++hi;
    std::vector<size_t> at(first + static_cast<std::ptrdiff_t>(lo), first + static_cast<std::ptrdiff_t>(hi));
    for (size_t k = 0; k < lo && std::isinf(pos(k)); ++k)
        if (atPosition(pos(k), x)) at.push_back(order_[k]);
    for (size_t k = n; k > hi && std::isinf(pos(k - 1)); --k)
        if (atPosition(pos(k - 1), x)) at.push_back(order_[k - 1]);
    std::sort(at.begin(), at.end());
    for (size_t i : at) r.at.push_back(&soundings_[i]);
    return r;
}

void ApplySoundingsToStations(const std::vector<ModelSounding>& allSoundings) {
    if (allSoundings.empty()) return;
    const SoundingsByPosition soundings(allSoundings);
    auto& stations = project.profile.lineStations;
    std::vector<arofdoubleM> next(stations.size());
    std::vector<bool> reached(stations.size(), false);
    bool changes = false;
    for (size_t si = 0; si < stations.size(); ++si) {
        // A station whose model has no resistivity takes none: it would be no part of its model.
        if (!stations[si].hasParamKind[0]) continue;
        reached[si] = resistivitiesFromSoundings(soundings, stations[si], next[si]);
        if (reached[si] && !SameDoubleArrays(next[si], stations[si].params[0])) changes = true;
    }
    // The line's models before and after the load are undo steps, so one UnDo gives every
    // station its model back and ReDo loads them again.
    if (changes) PushLineUndo(project.undoRecord);
    for (size_t si = 0; si < stations.size(); ++si) {
        if (!reached[si]) continue;
        stations[si].params[0] = std::move(next[si]);
        host().updateStationViews(static_cast<int>(si), AllFlags);
    }
    if (changes) PushLineUndo(project.undoRecord);
}

bool LoadMod1d(const std::string& fileName) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(fileName, lines)) return false;
    ApplySoundingsToStations(ParseMod1dLines(lines));
    return true;
}

// ---------------------------------------------------------------- layer averaging

int FindBoundaryIndex(const arofdoubleM& list, double value) {
    if (list.empty() || value == NoValueMarker) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (std::fabs(list[i] - value) <= 1e-5) return static_cast<int>(i);
    return -1;
}

namespace {

// Index of the last element smaller than v, -1 when none.
int lastBelow(const arofdoubleM& a, double v) {
    int r = -1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] < v) r = static_cast<int>(i);
    return r;
}

}  // namespace

arofdoubleM ResampleLayerValues(const arofdoubleM& v, const arofdoubleM& a, arofdoubleM& t) {
    const size_t m = t.empty() ? 0 : t.size() - 1;
    arofdoubleM result(m, NoValueMarker);
    if (m == 0 || v.empty() || a.empty()) return result;
    arofdoubleM A = a, V = v, T = t;
    // Merge the source tops into the target bounds.
    for (double top : a) {
        const int k = FindBoundaryIndex(T, top);
        if (k >= 0) {
            T[static_cast<size_t>(k)] = top;
            const int kt = FindBoundaryIndex(t, top);
            if (kt >= 0) t[static_cast<size_t>(kt)] = top;
        } else {
            const int j = lastBelow(T, top);
            if (j >= 0) T.insert(T.begin() + j + 1, top);
        }
    }
    // Describe the source on every merged boundary below its first top.
    for (double b : T) {
        if (FindBoundaryIndex(A, b) >= 0) continue;
        const int j = lastBelow(A, b);
        if (j < 0) continue;
        const size_t at = static_cast<size_t>(j) + 1;
        const double value = V[std::min(static_cast<size_t>(j), V.size() - 1)];
        A.insert(A.begin() + static_cast<std::ptrdiff_t>(at), b);
        V.insert(V.begin() + static_cast<std::ptrdiff_t>(std::min(at, V.size())), value);
    }
    // Thickness-weighted means per target layer.
    std::vector<long double> sum(m, 0.0L), weight(m, 0.0L);
    int largest = -1;
    for (size_t i = 0; i + 1 < A.size(); ++i) {
        int layer = -1;
        for (size_t j = 0; j < m; ++j) {
            if (A[i] >= t[j] && A[i + 1] <= t[j + 1]) {
                layer = static_cast<int>(j);
                break;
            }
        }
        if (layer < 0) layer = largest;
        if (layer < 0) continue;
        largest = std::max(largest, layer);
        const long double w = std::fabs(A[i + 1] - A[i]);
        const double value = V[std::min(i, V.size() - 1)];
        sum[static_cast<size_t>(layer)] += w * value;
        weight[static_cast<size_t>(layer)] += w;
    }
    for (size_t j = 0; j < m; ++j)
        if (weight[j] > 0.0L) result[j] = static_cast<double>(sum[j] / weight[j]);
    return result;
}

// ---------------------------------------------------------------- 2D grid models

namespace {

constexpr int32_t MaxGridParams = 1000;

// Parameter index of a keyword line: the nearest integer to its first number, minus 1.
bool paramIndex(const std::string& line, int32_t count, size_t& index) {
    const arofdoubleM nums = ParseDoubleList(line);
    if (nums.empty() || !(nums[0] >= 0.5 && nums[0] < count + 0.5)) return false;  // NaN refused too
    const int32_t k = RoundToInt(nums[0]) - 1;
    if (k < 0 || k >= count) return false;
    index = static_cast<size_t>(k);
    return true;
}

// The cells of one grid column, top to bottom. A cell that is not a number ("*" and the like)
// keeps its place as NaN, so the cells below it stay at their depths.
arofdoubleM gridRow(const std::string& line) {
    arofdoubleM row;
    for (const std::string& item : ParseStringList(line)) {
        double v = 0.0;
        row.push_back(item != "." && TryParseNumber(item, v) ? v : std::numeric_limits<double>::quiet_NaN());
    }
    return row;
}

}  // namespace

bool ParseGridModelLines(const std::vector<std::string>& rawLines, GridModel& out) {
    GridModel g;
    std::vector<std::string> lines;
    lines.reserve(rawLines.size());
    for (const auto& l : rawLines) lines.push_back(LowerAscii(l));

    for (const auto& l : lines) {
        if (!contains(l, "units")) continue;
        const arofstrM words = ParseStringList(l);
        if (!words.empty()) g.unit = words.back();
        break;
    }
    for (const auto& l : lines) {
        if (!contains(l, "paramnumb")) continue;
        const arofdoubleM nums = ParseDoubleList(l);
        if (!nums.empty()) {
            if (!(std::fabs(nums.back()) < 1e9)) return false;
            g.paramCount = RoundToInt(nums.back());
        }
        break;
    }
    if (g.paramCount < 1 || g.paramCount > MaxGridParams) return false;
    const size_t count = static_cast<size_t>(g.paramCount);
    g.isLog.assign(count, false);
    g.names.assign(count, "");
    g.colorRanges.assign(count, {});
    g.values.assign(count, {});

    for (const auto& l : lines) {
        const bool isLog = contains(l, "islog"), isName = contains(l, "paramname"), isRange = contains(l, "minmaxcs");
        if (!isLog && !isName && !isRange) continue;
        size_t k = 0;
        if (!paramIndex(l, g.paramCount, k)) return false;
        if (isLog) g.isLog[k] = contains(l, "yes");
        if (isName) {
            const arofstrM words = ParseStringList(l);
            g.names[k] = words.back();
        }
        if (isRange) {
            const arofdoubleM nums = ParseDoubleList(l);
            if (nums.size() >= 3) g.colorRanges[k] = {nums[1], nums[2]};
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::string next = i + 1 < lines.size() ? lines[i + 1] : std::string();
        if (contains(l, "gcoord")) {
            const arofdoubleM nums = ParseDoubleList(l);
            if (nums.size() >= 4)
                g.endPoints = {{nums[0], nums[1]}, {nums[nums.size() - 2], nums[nums.size() - 1]}};
        }
        if (contains(l, "topo_shift")) {
            const arofdoubleM nums = ParseDoubleList(l);
            if (!nums.empty()) g.topoShift = nums[0];
        } else if (contains(l, "topoc")) {
            const arofdoubleM nums = ParseDoubleList(l);
            if (!nums.empty()) g.topoConstant = nums[0];
        }
        if (contains(l, "x_grid")) g.xGrid = ParseDoubleList(next);
        if (contains(l, "z_grid")) g.zGrid = ParseDoubleList(next);
        if (contains(l, "topo_grid")) g.topoGrid = ParseDoubleList(next);
    }
    const size_t columns = g.xGrid.size() > 1 ? g.xGrid.size() - 1 : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!contains(lines[i], "paramvalues")) continue;
        size_t k = 0;
        if (!paramIndex(lines[i], g.paramCount, k)) return false;
        ararofdoubleM rows(columns);
        // Missing lines at the end of the file give empty columns.
        for (size_t q = 0; q < columns && i + 1 + q < lines.size(); ++q) rows[q] = gridRow(lines[i + 1 + q]);
        g.values[k] = std::move(rows);
    }
    out = std::move(g);
    return true;
}

bool ParseGridModelFile(const std::string& fileName, GridModel& grid) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(fileName, lines)) return false;
    return ParseGridModelLines(lines, grid);
}

bool LoadDe2rModel(const std::string& fileName, const std::string& exePath) {
    const bool de2r = contains(LowerAscii(exePath), "de2r");
    GridModel g;
    if (!ParseGridModelFile(fileName, g)) return false;
    double factor = 1.0;
    if (g.unit == "m" && de2r) factor = 1.0 / 1000.0;
    if (g.unit == "km" && !de2r) factor = 1000.0;
    if (factor != 1.0) {
        for (auto* grid : {&g.xGrid, &g.zGrid, &g.topoGrid})
            for (double& v : *grid) v = factor == 1000.0 ? v * 1000.0 : v / 1000.0;
    }
    int rho = -1;
    for (size_t k = 0; k < g.names.size(); ++k)
        if (contains(g.names[k], "rho")) rho = static_cast<int>(k);
    if (rho < 0) return true;

    std::vector<ModelSounding> columns;
    const ararofdoubleM& values = g.values[static_cast<size_t>(rho)];
    arofdoubleM tops = g.zGrid;
    if (!tops.empty()) tops.pop_back();
    // The cells' tops must go down by positive, finite steps; a z grid that does not gives no
    // layers to take.
    for (size_t j = 0; j < tops.size(); ++j)
        if (!std::isfinite(tops[j]) || (j > 0 && !usableThickness(tops[j] - tops[j - 1]))) return true;
    for (size_t q = 0; q + 1 < g.xGrid.size() && q < values.size(); ++q) {
        ModelSounding s;
        s.position = (g.xGrid[q] + g.xGrid[q + 1]) / 2;
        if (!std::isfinite(s.position)) continue;
        // A column with fewer cells than the z grid describes only the cells it has.
        const size_t cells = std::min(values[q].size(), tops.size());
        if (cells == 0) continue;
        // A column with a cell that is not a usable resistivity (not a number, or outside the
        // allowed range) is no sounding: the stations take their models from the other columns.
        if (!std::all_of(values[q].begin(), values[q].begin() + static_cast<std::ptrdiff_t>(cells), usableResistivity))
            continue;
        s.values.assign(values[q].begin(), values[q].begin() + static_cast<std::ptrdiff_t>(cells));
        s.tops.assign(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(cells));
        columns.push_back(std::move(s));
    }
    ApplySoundingsToStations(columns);
    return true;
}

bool LoadDe2rModel(const std::string& fileName) { return LoadDe2rModel(fileName, ExecutablePath()); }

// ---------------------------------------------------------------- smoothing

void SmoothModel() {
    auto& st = project.profile.lineStations;
    const size_t count = st.size();
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<PerKind<arofdoubleM>> means(count);
        for (size_t i = 0; i < count; ++i) {
            const StationData& s = st[i];
            for (size_t k = 0; k < 2; ++k) {
                means[i][k] = s.params[k];
                if (!s.hasParamKind[k] || s.depth.empty() || s.params[k].empty()) continue;
                const bool logScale = paramScale[k] == 0;
                const size_t n = s.params[k].size();
                arofdoubleM bounds(s.depth.size());
                for (size_t j = 0; j < s.depth.size(); ++j) bounds[j] = s.depth[j] - s.depth[0];
                bounds.push_back(300.0 * bounds.back());
                auto term = [&](double v) { return logScale ? std::log(v) : v; };
                std::vector<long double> sum(n, 0.0L);
                for (size_t j = 0; j < n; ++j) sum[j] = term(s.params[k][j]);
                int terms = 1;
                for (int side : {-1, +1}) {
                    if ((side < 0 && i == 0) || (side > 0 && i + 1 >= count)) continue;
                    const StationData& nb = st[side < 0 ? i - 1 : i + 1];
                    ++terms;
                    arofdoubleM tops;
                    if (!nb.depth.empty())
                        for (double d : nb.depth) tops.push_back(d - nb.depth[0]);
                    tops.push_back(bounds.back());
                    const arofdoubleM r = ResampleLayerValues(nb.params[k], tops, bounds);
                    for (size_t j = 0; j < n; ++j) {
                        // A layer the neighbour says nothing about counts with the station's own value.
                        const double nv = j < r.size() && !IsMissing(r[j]) ? r[j] : s.params[k][j];
                        sum[j] += term(nv);
                    }
                }
                for (size_t j = 0; j < n; ++j) {
                    long double mean = sum[j] / terms;
                    const double v = static_cast<double>(logScale ? std::exp(mean) : mean);
                    if (std::isfinite(v)) means[i][k][j] = v;  // else the layer keeps its value
                }
            }
        }
        for (size_t i = 0; i < count; ++i)
            for (size_t k = 0; k < 2; ++k)
                if (st[i].hasParamKind[k]) st[i].params[k] = means[i][k];
    }
    for (size_t i = 0; i < count; ++i) host().updateStationViews(static_cast<int>(i), AllFlags);
}

}  // namespace quor
