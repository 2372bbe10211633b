// Model bounds and scales of the data configuration that no settings key changes, read by
// the model editing routines together with the settings globals of core/settings.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/project/dataconfig.h"
#include "core/settings/settings.h"

namespace quor {

extern std::array<double, 2> paramMinAllowed;  // (0.001, 0): smallest value of each parameter kind
extern std::array<double, 2> paramMaxAllowed;  // (1e7, 99)
extern std::array<double, 2> dataMinAllowed;   // (0.0001, 1e-6): smallest usable observed value per data kind
extern std::array<double, 2> dataMaxAllowed;   // (1e6, 100)
extern std::array<uint8_t, 2> dataScale;       // 0 logarithmic, 1 linear, 2 bi-logarithmic; (0, 1)
extern std::array<int32_t, 2> paramDataKind;   // data kind giving the start values of each parameter kind; (0, 1)

// Captions of thickness and depth in the interface language, set when the main window is created.
extern std::array<std::string, 2> geometryNames;  // "Thickness", "Depth"
// Sets paramNames (messages 103, 104) and geometryNames (messages 101, 121) in the interface
// language; the main window calls it when it is created.
void SetModelCaptionsFromMessages();

// Letters of the parameter kinds in the grid headers and the fonts they are drawn in (the
// "symbol" font shows "r" and "h" as the Greek rho and eta), and the letter of thicknesses,
// drawn in the grid's own font.
extern std::array<std::string, 2> paramSymbols;      // "r", "h"
extern std::array<std::string, 2> paramSymbolFonts;  // "symbol", "symbol"
extern std::string thicknessSymbol;                  // "h"
// Letters of thickness and depth in the table headers and the fonts they are drawn in.
extern std::array<std::string, 2> layerSizeSymbols;      // "h", "z"
extern std::array<std::string, 2> layerSizeSymbolFonts;  // "arial", "arial"
// Column names of the observed and computed values of the two data kinds in the exports (the
// suffixes "_o" and "_c" are added), and the title of the spacing column.
extern std::array<std::string, 2> dataNames;  // "ro_a", "eta_a"
extern std::string spacingColumnTitle;        // "sp,m"

// Smallest and largest layer count the setup window offers for start models.
inline constexpr int32_t MinStartLayerCount = 2;
inline constexpr int32_t MaxStartLayerCount = 60;

}  // namespace quor
