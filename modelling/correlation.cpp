/*
 * Builds the parameter correlation matrix of a station and the grid texts, colours and fonts that
 * show it. CorrelationFreeMask chooses the free parameters, and FreeList numbers them in mask
 * order. ComputeStationJacobian picks the matching rows of the forward sensitivities, keeps only
 * the columns of usable data and scales each row to its parameter's scale.
 * ComputeCorrelationMatrix forms the weighted normal matrix, damps and inverts it into a
 * covariance, turns that into correlations and appends rows of values and bounds. The grid
 * functions read that matrix together with a mask, which must be the one ComputeCorrelationMatrix
 * returned, or the labels and cell pairs name other parameters.
 */
#include "modelling/correlation.h"

#include <algorithm>
#include <cmath>

#include "core/numerics/arrayops.h"
#include "core/looks/fonttext.h"
#include "core/numerics/linalg.h"
#include "core/project/model_globals.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "modelling/inversionstep.h"
#include "modelling/vessensitivity.h"

namespace quor {

namespace {

// One free parameter as its place in the mask; its position in FreeList is its row and column
// number in every matrix here.
struct FreeItem {
    int row = 0;    // mask row: 0 resistivity, 1 chargeability, 2 thickness
    int index = 0;  // layer or thickness
};

// Rows are walked in the order 0, 1, 2 and any row past the third is ignored, so free
// resistivities come first, then chargeabilities, then thicknesses. The list is rebuilt on every
// call, so numbers only match between calls made with the same mask.
std::vector<FreeItem> FreeList(const ararofboolM& mask) {
    std::vector<FreeItem> list;
    for (size_t r = 0; r < mask.size() && r < 3; ++r)
        for (size_t i = 0; i < mask[r].size(); ++i)
            if (mask[r][i]) list.push_back({static_cast<int>(r), static_cast<int>(i)});
    return list;
}

// An index past the end reads as NoValueMarker, so a weight or computed curve shorter than its
// observed curve counts as a missing value.
double ValueAt(const arofdoubleM& a, size_t i) { return i < a.size() ? a[i] : NoValueMarker; }

}  // namespace

// The layer count is taken from the resistivities; the thickness row is one shorter, or empty with
// no layers. A whole resistivity or chargeability row is cleared when the station lacks that kind
// or has fewer values than layers. This keeps the later lookups station.params[row][index] within
// range. A fixed-flag list shorter than the row leaves the remaining flags as invertFlags set
// them.
ararofboolM CorrelationFreeMask(const StationData& station) {
    const size_t layers = station.params[0].size();
    ararofboolM mask(3);
    mask[0].assign(layers, invertFlags[0]);
    mask[1].assign(layers, invertFlags[1]);
    mask[2].assign(layers > 0 ? layers - 1 : 0, invertFlags[2]);
    for (size_t r = 0; r < 2; ++r) {
        if (!station.hasParamKind[r] || station.params[r].size() < layers) {
            mask[r].assign(layers, false);
            continue;
        }
        for (size_t l = 0; l < layers; ++l)
            if (l < station.paramFixed[r].size() && station.paramFixed[r][l]) mask[r][l] = false;
    }
    for (size_t i = 0; i < mask[2].size(); ++i)
        if (i < station.thicknessFixed.size() && station.thicknessFixed[i]) mask[2][i] = false;
    return mask;
}

int CountFree(const ararofboolM& mask) { return static_cast<int>(FreeList(mask).size()); }

// Forward rows run resistivities, then chargeabilities when the station has them, then
// thicknesses. With 3 layers and chargeability, thickness 1 is row 6 + 1 = 7; without
// chargeability it is 3 + 1 = 4. The layer count here comes from station.depth.
int ForwardSensitivityRow(const StationData& station, int maskRow, int index) {
    const int layers = static_cast<int>(station.depth.size());
    switch (maskRow) {
        case 0: return index;
        case 1: return layers + index;
        default: return (station.hasParamKind[1] ? 2 * layers : layers) + index;
    }
}

void ComputeStationJacobian(const StationData& station, const ararofboolM& mask, const arofboolM& kinds,
                            ararofdoubleM& jacobian, arofdoubleM& weights) {
    jacobian.clear();
    weights.clear();
    const std::vector<FreeItem> free = FreeList(mask);
    // The shift of the logarithmic chargeability: a fiftieth of the largest positive observed
    // chargeability.
    const double a = std::fabs(station.positiveRange[1][1]) / 50.0;

    const bool withCharge = station.hasParamKind[1];
    ararofdoubleM forward;
    // The forward sensitivities cover every parameter; only the rows of free items are read below.
    ComputeVesResponseJacobian(station.params[0], station.params[1], station.thickness, withCharge, a, forward);
    const size_t columns = forward.empty() ? 0 : forward[0].size();
    const size_t s = station.spacings.size();

    // The data: present observed values with a positive weight and a computed value.
    std::vector<size_t> dataColumns;
    // Forward columns hold kind 0 for all s spacings, then kind 1. With s = 20, point 3 of kind 1
    // is column 23.
    for (size_t k = 0; k < 2; ++k) {
        if (k >= kinds.size() || !kinds[k]) continue;
        const ararofdoubleM& obs = station.observed[k];
        for (size_t c = 0; c < obs.size(); ++c) {
            for (size_t i = 0; i < obs[c].size(); ++i) {
                if (obs[c][i] == NoValueMarker) continue;
                const double w = c < station.weights[k].size() ? ValueAt(station.weights[k][c], i) : NoValueMarker;
                // The negated test also drops a NaN weight.
                if (w == NoValueMarker || !(w > 0.0)) continue;
                const double x = c < station.computed[k].size() ? ValueAt(station.computed[k][c], i) : NoValueMarker;
                if (x == NoValueMarker) continue;
                const size_t column = k * s + i;
                if (i >= s || column >= columns) continue;  // no sensitivity for this point
                dataColumns.push_back(column);
                weights.push_back(w);
            }
        }
    }

    jacobian.assign(free.size(), arofdoubleM(dataColumns.size(), 0.0));
    for (size_t f = 0; f < free.size(); ++f) {
        const FreeItem& item = free[f];
        const size_t row = static_cast<size_t>(ForwardSensitivityRow(station, item.row, item.index));
        double factor = 1.0;
        // The factor turns a derivative by the value into one by the scaled parameter. Scale 0
        // multiplies by the value, since d/d(ln p) = p d/dp. Scale 2 divides by
        // LogDerivativeFactor with the shift a. Other scales leave the derivative as it is, and a
        // thickness is always multiplied by itself.
        if (item.row < 2) {
            const double value = station.params[static_cast<size_t>(item.row)][static_cast<size_t>(item.index)];
            switch (paramScale[static_cast<size_t>(item.row)]) {
                case 0: factor = value; break;
                case 2: factor = 1.0 / LogDerivativeFactor(a, value); break;
                default: break;
            }
        } else {
            factor = station.thickness[static_cast<size_t>(item.index)];
        }
        // at() throws when the forward matrix has fewer rows or columns than the mask implies.
        for (size_t d = 0; d < dataColumns.size(); ++d) jacobian[f][d] = forward.at(row).at(dataColumns[d]) * factor;
    }
}

void ComputeStationJacobianAll(const StationData& station, const ararofboolM& mask, const arofboolM& kinds,
                               ararofdoubleM& jacobian, arofdoubleM& weights) {
    ComputeStationJacobian(station, mask, kinds, jacobian, weights);
}

void ComputeCorrelationMatrix(const StationData& station, ararofboolM& mask, ararofdoubleM& result) {
    result.clear();
    mask = CorrelationFreeMask(station);
    const std::vector<FreeItem> free = FreeList(mask);
    const size_t n = free.size();
    // With fewer than two free parameters the result stays empty, but the mask has already been
    // replaced.
    if (n < 2) return;

    const arofboolM kinds{station.hasDataKind[0], station.hasDataKind[1]};
    ararofdoubleM j;
    arofdoubleM w;
    ComputeStationJacobianAll(station, mask, kinds, j, w);

    // Normal matrix of the weighted sensitivities.
    ararofdoubleM normal(n, arofdoubleM(n, 0.0));
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            double sum = 0.0;
            // The weights enter squared, so the sum is J W² Jᵀ with W the diagonal of weights.
            for (size_t d = 0; d < w.size(); ++d) sum += j[a][d] * w[d] * w[d] * j[b][d];
            normal[a][b] = sum;
        }

    // Damping: a hundredth of the mean eigenvalue on every diagonal element; a parameter
    // without sensitivity keeps a zero row instead.
    ararofdoubleM copy = normal;
    arofdoubleM eigenvalues;
    ararofdoubleM vectors;
    EigenSystem(copy, eigenvalues, vectors);
    // The mean of the undamped eigenvalues, divided by 100. Eigenvalues 4 and 0.2 give a mean of
    // 2.1 and a damping of 0.021.
    const double lambda = MeanValue(eigenvalues) / 100.0;
    for (size_t i = 0; i < n; ++i) {
        // A near-zero diagonal means the data barely see this parameter, so its whole row is
        // zeroed and it receives no damping.
        if (normal[i][i] <= 1e-10)
            std::fill(normal[i].begin(), normal[i].end(), 0.0);
        else
            normal[i][i] += lambda;
    }

    const ararofdoubleM covariance = SvdInverse(normal);
    arofdoubleM spread(n);
    // The spread is 0.07 times the standard deviation: a variance of 4 gives 0.14, and logarithmic
    // bounds of p·e^-0.07 .. p·e^0.07.
    for (size_t k = 0; k < n; ++k) spread[k] = 0.07 * std::sqrt(covariance[k][k]);
    result = CovarianceToCorrelation(covariance);

    arofdoubleM par(n), lower(n), upper(n);
    for (size_t k = 0; k < n; ++k) {
        const FreeItem& item = free[k];
        // Thicknesses and scale-0 parameters take the exponential bounds; the others take the
        // ratio form.
        const bool logBounds = item.row == 2 || paramScale[static_cast<size_t>(item.row)] == 0;
        const double p = item.row == 2 ? station.thickness[static_cast<size_t>(item.index)]
                                       : station.params[static_cast<size_t>(item.row)][static_cast<size_t>(item.index)];
        double lo = NoValueMarker, hi = NoValueMarker;
        ParameterBounds(p, spread[k], logBounds, lo, hi);
        par[k] = p;
        lower[k] = lo;
        upper[k] = hi;
    }
    result.push_back(par);
    result.push_back(lower);
    result.push_back(upper);
}

// Log case: p = 100, s = 0.4 gives 100·e^-0.2 ≈ 81.9 .. 100·e^0.2 ≈ 122.1. Otherwise: p = 10, s =
// 2 gives 5 .. 20, and s = 0.5 gives 20 .. 5, which the swap turns into 5 .. 20.
void ParameterBounds(double p, double s, bool logScale, double& lower, double& upper) {
    lower = NoValueMarker;
    upper = NoValueMarker;
    if (logScale) {
        if (std::fabs(s) > 0.0 && std::fabs(s) < 10.0) {
            lower = p * std::exp(-s / 2.0);
            upper = p * std::exp(s / 2.0);
        }
    } else if (std::fabs(s) > 0.0) {
        lower = std::max(p / s, 0.0);
        upper = p * s;
    }
    // Both ends are set together, so the markers are never swapped with a real bound.
    if (lower > upper) std::swap(lower, upper);
}

bool CurrentCorrelationMatrix(ararofboolM& mask, ararofdoubleM& matrix) {
    mask.clear();
    matrix.clear();
    arStationData& stations = project.profile.lineStations;
    // Without a valid current station, false is returned with the mask and matrix left cleared.
    if (project.currentStation < 0 || static_cast<size_t>(project.currentStation) >= stations.size()) return false;
    ComputeCorrelationMatrix(stations[static_cast<size_t>(project.currentStation)], mask, matrix);
    return !matrix.empty();
}

// ---- the grid ----

CorrelationGrid BuildCorrelationGrid(const ararofdoubleM& matrix, const ararofboolM& mask) {
    CorrelationGrid g;
    if (matrix.empty()) return g;
    // n excludes the three appended rows. For n = 4 the grid has 8 rows and 5 columns, with "par"
    // in row 5.
    const size_t n = matrix.size() - 3;
    g.colCount = static_cast<int>(n + 1);
    g.rowCount = static_cast<int>(matrix.size() + 1);
    g.cells.assign(matrix.size() + 1, std::vector<std::string>(n + 1));
    const std::vector<FreeItem> free = FreeList(mask);
    for (size_t i = 0; i < free.size() && i < n; ++i) {
        const FreeItem& item = free[i];
        const std::string label =
            (item.row < 2 ? paramSymbols[static_cast<size_t>(item.row)] : thicknessSymbol) + std::to_string(item.index + 1);
        g.cells[i + 1][0] = label;
        g.cells[0][i + 1] = label;
    }
    g.cells[n + 1][0] = "par";
    g.cells[n + 2][0] = "min";
    g.cells[n + 3][0] = "max";
    for (size_t i = 0; i < matrix.size(); ++i)
        for (size_t j = 0; j < matrix[i].size() && j < n; ++j) g.cells[i + 1][j + 1] = FloatToTextDigits(1, true, matrix[i][j]);
    return g;
}

arofintM CorrelationColors() {
    arofintM table;
    InterpolateColors(250, arofintM{0xFF0000, 0xFFFFFF, 0x0000FF}, 2, table);
    return table;
}

int CorrelationCellColour(const CorrelationGrid& grid, int row, int column) {
    // Indices outside the grid keep the grid's own colour.
    if (row < 0 || column < 0 || row >= grid.rowCount || column >= grid.colCount) return CellOwnColour;
    if ((row == 0) != (column == 0)) return CellOwnColour;  // header cells
    if (row >= grid.rowCount - 3) return CellOwnColour;     // "par", "min", "max"
    const double v = TextToFloatChecked(grid.cells[static_cast<size_t>(row)][static_cast<size_t>(column)], false, 0, 0);
    if (v == NoValueMarker) return CellWhite;
    // -1 maps to 0, 0 to 124 and 1 to 248; v = 0.5 gives 186. The clamp only bites for values
    // outside -1..1.
    return std::clamp(RoundToInt(InterpolateLinear(v, -1.0, 1.0, 0.0, 248.0)), 0, 250);
}

std::string CorrelationCellFont(const ararofboolM& mask, const CorrelationGrid& grid, int row, int column) {
    // Only header cells, with exactly one of row and column 0, get a font; the corner and the body
    // return empty.
    if ((row == 0) == (column == 0)) return {};
    const int k = (row == 0 ? column : row) - 1;
    if (row >= grid.rowCount - 3) return {};
    int kind = 0, index = 0;
    // Thickness labels keep the grid's font.
    if (!FreeParameter(mask, k, kind, index) || kind == 2) return {};
    return paramSymbolFonts[static_cast<size_t>(kind)];
}

bool FreeParameter(const ararofboolM& mask, int k, int& kind, int& index) {
    const std::vector<FreeItem> free = FreeList(mask);
    if (k < 0 || static_cast<size_t>(k) >= free.size()) return false;
    kind = free[static_cast<size_t>(k)].row;
    index = free[static_cast<size_t>(k)].index;
    return true;
}

bool CorrelationCellPair(const ararofboolM& mask, int row, int column, int& p1Kind, int& p1Index, int& p2Kind,
                         int& p2Index) {
    p1Kind = -1;
    p2Kind = -1;
    if (row < 1 || column < 1) return false;
    // The par, min and max rows give row - 1 ≥ n, so FreeParameter fails and the call returns
    // false.
    return FreeParameter(mask, column - 1, p1Kind, p1Index) && FreeParameter(mask, row - 1, p2Kind, p2Index);
}

}  // namespace quor
