/*
 * Defines the model bounds, data scales, parameter kinds and header captions that the header
 * declares, with English defaults for the captions; SetModelCaptionsFromMessages later replaces
 * the parameter and geometry captions with message texts in the interface language.
 */
#include "core/project/model_globals.h"

#include "core/settings/messages.h"

namespace quor {

std::array<double, 2> paramMinAllowed{0.001, 0.0};
std::array<double, 2> paramMaxAllowed{1e7, 99.0};
std::array<double, 2> dataMinAllowed{0.0001, 1e-6};
std::array<double, 2> dataMaxAllowed{1e6, 100.0};
std::array<uint8_t, 2> dataScale{0, 1};
std::array<int32_t, 2> paramDataKind{0, 1};

// These English captions hold only until SetModelCaptionsFromMessages replaces them.
std::array<std::string, 2> geometryNames{"Thickness", "Depth"};

void SetModelCaptionsFromMessages() {
    paramNames = {MessageText(103), MessageText(104)};
    geometryNames = {MessageText(101), MessageText(121)};
}

std::array<std::string, 2> paramSymbols{"r", "h"};
std::array<std::string, 2> paramSymbolFonts{"symbol", "symbol"};
std::string thicknessSymbol = "h";
std::array<std::string, 2> layerSizeSymbols{"h", "z"};
std::array<std::string, 2> layerSizeSymbolFonts{"arial", "arial"};
std::array<std::string, 2> dataNames{"ro_a", "eta_a"};
std::string spacingColumnTitle = "sp,m";

}  // namespace quor
