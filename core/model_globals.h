// Settings globals read by the model editing routines (start models, value and limit
// edits, layer merging). Their compiled initial values are the defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/dataconfig.h"

namespace quor {

// ---- start-model defaults ("Defaults" page of the setup window) ----
extern int32_t ForwardModelDefaultFieldCurveIndex;  // 0
extern int32_t ForwardModelDefaultDivideType;       // 0 curve extremums, 1 incremental factor
extern int32_t ForwardModelDefaultParamType;        // 0 values from the data, 1 initial values
extern int32_t ForwardModelDefaultDimensionType;    // 0
extern int32_t ForwardModelDefaultDimensionIndex;   // 0
extern int32_t ForwardModelDefaultLayer_numb;       // 4: largest layer count of a start model
extern double ForwardModelDefaultThicknessKoeff;    // 0.5
extern double ForwardModelDefaultParamKoeff;        // 1.4

extern std::array<double, 2> parametersInitialValues;  // (1, 1)
extern double thicknessinitialValue;                   // 1
extern std::array<double, 2> parametersDefaultMin;     // (0.1, 0)
extern std::array<double, 2> ParametersDefaultMax;     // (100000, 90)
extern double MinThicknessDefault;                     // 0.1
extern double MaxThicknessDefault;                     // 1000
extern std::array<bool, 3> defaultFixed;               // parameter 0, parameter 1, thickness

// ---- model bounds and scales without a settings key ----
extern std::array<double, 2> paramMinAllowed;  // (0.001, 0)
extern std::array<double, 2> paramMaxAllowed;  // (1e7, 99)
extern double thicknessMinAllowed;             // 0.01
extern double thicknessMaxAllowed;             // 100000
extern std::array<double, 2> dataMinAllowed;   // (0.0001, 1e-6)
extern std::array<double, 2> dataMaxAllowed;   // (1e6, 100)
extern std::array<uint8_t, 2> paramScale;      // 0 logarithmic, 1 linear, 2 bi-logarithmic; (0, 1)
extern std::array<uint8_t, 2> dataScale;       // (0, 1)
extern std::array<int32_t, 2> paramDataKind;   // data kind giving the start values of each parameter kind; (0, 1)

// ---- captions in the interface language, set when the main window is created ----
extern std::array<std::string, 2> paramNames;     // "Resistivity", "Polarizability"
extern std::array<std::string, 2> geometryNames;  // "Thickness", "Depth"

// Smallest and largest layer count the setup window offers for start models.
inline constexpr int32_t MinStartLayerCount = 2;
inline constexpr int32_t MaxStartLayerCount = 60;

}  // namespace quor
