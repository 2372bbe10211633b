// Parameter correlation matrix of a station: the sensitivities of its data with respect to every
// free model parameter, the damped normal matrix, its inverse as a covariance matrix, the
// correlation coefficients, and a lower and an upper bound around every free parameter.
//
// Free parameters are named by a mask of three rows: row 0 one flag per layer for the
// resistivity, row 1 one per layer for the chargeability, row 2 one per thickness. They are
// numbered in mask order (free resistivities by layer, free chargeabilities, free thicknesses);
// that numbering orders the rows and columns of every matrix here.
#pragma once

#include <string>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// The mask of the parameters that the inversion may change (invertFlags), without the kinds
// the station does not use and without fixed values and thicknesses.
ararofboolM CorrelationFreeMask(const StationData& station);
int CountFree(const ararofboolM& mask);

// Sensitivity matrix J (free parameter x datum) of the station's data of the kinds asked for,
// each derivative scaled by its parameter's scale (times the value on a logarithmic scale,
// times (|value| + a) * 2.3026 on the bi-logarithmic one, a thickness times the thickness), and
// the weight of every datum. A datum is a point of an observed curve whose value is present,
// whose weight is positive and which has a computed value, so J and w always agree in length.
void ComputeStationJacobian(const StationData& station, const ararofboolM& mask, const arofboolM& kinds,
                            ararofdoubleM& jacobian, arofdoubleM& weights);
// The same (the weight list of the data as above).
void ComputeStationJacobianAll(const StationData& station, const ararofboolM& mask, const arofboolM& kinds,
                               ararofdoubleM& jacobian, arofdoubleM& weights);

// Row of the forward sensitivities (ComputeVesResponseJacobian) of a mask element.
int ForwardSensitivityRow(const StationData& station, int maskRow, int index);

// Bounds of a free parameter of value p with spread s: on a logarithmic scale (and for
// thicknesses) p exp(-s/2) .. p exp(s/2) when 0 < |s| < 10, on the others max(p / s, 0) .. p s
// (in order) when |s| > 0; the no-value marker for both otherwise.
void ParameterBounds(double p, double s, bool logScale, double& lower, double& upper);

// Mask and result matrix: n rows of correlation coefficients (1 on the diagonal), then the rows
// "par" (values), "min" and "max" (bounds, or the no-value marker). Empty when fewer than two
// parameters are free.
void ComputeCorrelationMatrix(const StationData& station, ararofboolM& mask, ararofdoubleM& result);

// The mask and matrix of the current station of the line; false when there is none or the
// matrix is empty (nothing to show).
bool CurrentCorrelationMatrix(ararofboolM& mask, ararofdoubleM& matrix);

// ---- the "Correlation matrix" grid ----
// Texts of the grid: n + 4 rows of n + 1 columns; row 0 and column 0 hold the labels ("r1",
// "h3" ...), the last three rows begin with "par", "min", "max"; values with one significant
// digit ("*" for the no-value marker and NaN).
struct CorrelationGrid {
    int rowCount = 0;
    int colCount = 0;
    std::vector<std::vector<std::string>> cells;  // [row][column]
};
CorrelationGrid BuildCorrelationGrid(const ararofdoubleM& matrix, const ararofboolM& mask);

// The 251 cell colours, blue (index 0) through white (125) to red (250), as 0x00BBGGRR values.
arofintM CorrelationColors();

inline constexpr int CellOwnColour = -2;  // the cell keeps the grid's colour
inline constexpr int CellWhite = -1;
// Colour of a cell: CellOwnColour for the header cells and the last three rows, CellWhite for a
// text that is not a number, else the index into CorrelationColors (124 (v + 1) rounded, within
// 0..250).
int CorrelationCellColour(const CorrelationGrid& grid, int row, int column);
// Font of a header cell: the symbol font of its parameter kind for resistivity and chargeability
// labels; empty (the grid's font) otherwise.
std::string CorrelationCellFont(const ararofboolM& mask, const CorrelationGrid& grid, int row, int column);

// Free parameter number k as (kind = mask row, index); false when there is none.
bool FreeParameter(const ararofboolM& mask, int k, int& kind, int& index);
// The pair of a double-clicked cell: the column's parameter is p1, the row's p2; false for the
// header row and column and for cells outside the correlation rows and columns.
bool CorrelationCellPair(const ararofboolM& mask, int row, int column, int& p1Kind, int& p1Index, int& p2Kind,
                         int& p2Index);

}  // namespace quor
