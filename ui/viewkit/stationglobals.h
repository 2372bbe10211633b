// The display constants of the station views: colours, captions and fonts of the data and
// parameter kinds. What may change while the program runs is in the display state
// (ui/viewkit/displaystate.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/chart/chartglobals.h"
#include "core/looks/chartlook.h"

namespace quor {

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
