/*
 * Defines the settings globals the model editing routines read, with their compiled starting
 * values: start-model choices, initial values and default limits for the two parameter kinds and
 * for thickness, wider allowed bounds for parameters, thickness and data, scale codes and
 * captions.
 */
#include "core/model_globals.h"

namespace quor {

int32_t ForwardModelDefaultFieldCurveIndex = 0;
int32_t ForwardModelDefaultDivideType = 0;
int32_t ForwardModelDefaultParamType = 0;
int32_t ForwardModelDefaultDimensionType = 0;
int32_t ForwardModelDefaultDimensionIndex = 0;
int32_t ForwardModelDefaultLayer_numb = 4;
double ForwardModelDefaultThicknessKoeff = 0.5;
double ForwardModelDefaultParamKoeff = 1.4;

std::array<double, 2> parametersInitialValues{1.0, 1.0};
double thicknessinitialValue = 1.0;
std::array<double, 2> parametersDefaultMin{0.1, 0.0};
std::array<double, 2> ParametersDefaultMax{100000.0, 90.0};
double MinThicknessDefault = 0.1;
double MaxThicknessDefault = 1000.0;
std::array<bool, 3> defaultFixed{false, false, false};

// The allowed bounds enclose the defaults; for example, parameter 0 defaults to 0.1..100000 inside
// the allowed 0.001..1e7, and thickness to 0.1..1000 inside 0.01..100000.
std::array<double, 2> paramMinAllowed{0.001, 0.0};
std::array<double, 2> paramMaxAllowed{1e7, 99.0};
double thicknessMinAllowed = 0.01;
double thicknessMaxAllowed = 100000.0;
std::array<double, 2> dataMinAllowed{0.0001, 1e-6};
std::array<double, 2> dataMaxAllowed{1e6, 100.0};
std::array<uint8_t, 2> paramScale{0, 1};
std::array<uint8_t, 2> dataScale{0, 1};
std::array<int32_t, 2> paramDataKind{0, 1};

std::array<std::string, 2> paramNames{"Resistivity", "Polarizability"};
std::array<std::string, 2> geometryNames{"Thickness", "Depth"};

}  // namespace quor
