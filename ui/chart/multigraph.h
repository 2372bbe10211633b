// A multi-curve graph group: one line series per level drawn into one chart, coloured by a
// ramp, one colour or random colours, with one look for the whole group kept in the settings
// file. The group owns its series; a chart only shows them, so a group outlives a rebuild of
// its chart.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/looks/chartlook.h"
#include "core/numerics/arrays.h"

namespace quor {

class Chart;
class ChartSeries;

using arseries = std::vector<ChartSeries*>;

class multigraph {
public:
    multigraph();
    ~multigraph();
    multigraph(const multigraph&) = delete;
    multigraph& operator=(const multigraph&) = delete;

    std::vector<ChartColor> randomColors;  // 10001 entries, each below $7FFFFFFF
    int32_t seriesCount = 0;
    ChartColor minColor = 0;
    ChartColor oneThirdColor = 0;
    ChartColor twoThirdsColor = 0;
    ChartColor maxColor = 0;
    ChartColor constantColor = 0;
    bool ownLineColor = false;
    bool ownPointerColor = false;
    bool ownBorderColor = false;
    ChartColor lineColor = 0;
    ChartColor borderColor = 0;
    ChartColor pointerColor = 0;
    int32_t colorMode = 0;  // 0 "Interpolate", 1 "Constant", 2 "Random"
    Chart* chart = nullptr;
    std::string seriesLook;
    std::string defaultSeriesLook;
    std::string paramsText;
    std::string defaultParamsText;
    arseries series;  // index = level; owned by the group
    arofintM colors;
};

inline constexpr int kMultigraphRandomColors = 10001;

// Every field to its default: a new random table, the default colours, flags and mode, the
// template look as seriesLook and defaultSeriesLook, both params texts.
void DefaultMultigraph(multigraph& group);
// The twelve "mgparams" values separated by single blanks.
std::string MultigraphParamsToText(const multigraph& group);
// The integers of the text (blanks and tabs separate, ',' as decimal point, rounded, unreadable
// words skipped) set the fields in order; fields beyond a short text keep their values.
void MultigraphParamsFromText(multigraph& group, std::string_view text);
// Section "MGr" + ProgramStyle + suffix, keys "mgparams" and "seroptions".
std::string MultigraphSection(const std::string& suffix);
void SaveMultigraph(multigraph& group, const std::string& suffix);
void LoadMultigraph(multigraph& group, const std::string& suffix);
// colors for seriesCount series by the colour mode.
void BuildMultigraphColors(multigraph& group);
// Brings series to seriesCount entries on the group's chart (series kept where present, new
// ones created, those beyond the count taken off the chart and deleted), then applies the
// look and the three colour rules to every series.
void CreateMultigraphSeries(multigraph& group);

}  // namespace quor
