// The display globals of the station views: axis scales of the slots, colours, captions and
// fonts of the data and parameter kinds. Header-only, like the layout settings they go with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/chart/chartglobals.h"
#include "ui/viewkit/layoutsettings.h"
#include "core/looks/chartlook.h"

namespace quor {

// Slot axis scales of the curve plots and the model charts: 1 linear, anything else logarithmic.
inline std::array<uint8_t, 2> curvePlotAxisScale{0, 1};
inline std::array<uint8_t, 2> modelChartAxisScale{0, 1};
// Per model parameter and per data kind: true linear, false logarithmic.
inline std::array<bool, 2> paramAxisScaleDefault{false, true};
inline std::array<bool, 2> dataAxisScaleDefault{false, true};
// Data kinds whose observed points may be graded and deleted in the views.
inline std::array<bool, 2> editableKinds{true, true};
inline std::array<bool, 2> shiftableKinds{true, false};
// Data kinds the profile plot's popup offers to switch to.
inline std::array<bool, 2> profileKindSwitch{true, true};
// The text before the level number of a profile plot's level labels ("Sp1", "Sp2", ...).
inline const std::string levelLabelPrefix = "Sp";

// Colours of the series (entries 0 and 1 colour the two axis slots: red, blue).
inline const std::array<ChartColor, 15> seriesColors{
    0x0000FF, 0xFF0000, 0x000000, 0x008000, 0xFF00FF, 0x808080, 0xFFFF00, 0xC0C0C0,
    0x800000, 0x00FF00, 0x000080, 0x00FFFF, 0x008080, 0x800080, 0x808000};

inline const std::array<std::string, 2> apparentSymbols{"ra", "ha"};
inline const std::array<std::string, 2> paramCaptionsHtml{"<font name=symbol>r<font name=arial size=-3>",
                                                          "<font name=symbol>h<font name=arial size=-3>"};
inline const std::array<std::string, 2> apparentCaptionsHtml{"<font name=symbol>r<font name=arial size=-3>a",
                                                             "<font name=symbol>h<font name=arial size=-3>a"};
inline const std::array<std::string, 2> paramTitleFonts{"symbol", "symbol"};
inline const std::array<std::string, 2> dataTitleFonts{"symbol", "symbol"};

}  // namespace quor
