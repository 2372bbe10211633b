/*
 * Keeps a group of line series that share one look text, with colours taken from a four-key ramp,
 * one constant colour or a table of random colours. The twelve colour parameters travel as
 * space-separated integers, and they are saved with the look text in a settings section named by
 * the program style and a suffix. CreateMultigraphSeries brings the series list to seriesCount,
 * builds the colours, applies the look text and then overrides its colours. seriesCount and
 * colorMode must therefore be set before it is called.
 */
#include "ui/chart/multigraph.h"

#include <random>

#include "ui/chart/chart.h"
#include "core/looks/fonttext.h"
#include "core/numerics/numtext.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

multigraph::multigraph() = default;

// The group owns its series: each one is taken off its chart before it is deleted.
multigraph::~multigraph() {
    for (ChartSeries* s : series) {
        if (!s) continue;
        if (Chart* c = s->chart()) c->detachSeries(s);
        delete s;
    }
}

namespace {

// The template of the group's look: black line, white circles 2 by 2 with black border,
// visible transparent marks in "small fonts" 7.
std::string templateLook() {
    SeriesLookRecord t(ChartSeriesType::Line);
    SeriesLook& l = t.look;
    l.seriesColor = ChartColorBlack;
    l.pointer.visible = true;
    l.pointer.style = psCircle;
    l.pointer.brush.color = ChartColorWhite;
    l.pointer.pen.color = ChartColorBlack;
    l.pointer.horizSize = 2;
    l.pointer.vertSize = 2;
    l.marks.visible = true;
    l.marks.transparent = true;
    l.marks.font.name = "small fonts";
    l.marks.font.setSize(7);
    return SeriesLookToText(l, ChartSeriesType::Line);
}

std::mt19937& randomSource() {
    // One generator, seeded once on first use, is shared by every call.
    static std::mt19937 source{std::random_device{}()};
    return source;
}

// The RGB part of a colour of the table (random colours carry bits above it).
ChartColor rgbOf(int32_t c) { return c & 0xFFFFFF; }

}  // namespace

void DefaultMultigraph(multigraph& g) {
    // The upper bound keeps random values non-negative, because negative colour values mean system
    // colours. rgbOf drops the bits above RGB later.
    std::uniform_int_distribution<int32_t> draw(0, 0x7FFFFFFE);
    g.randomColors.assign(kMultigraphRandomColors, 0);
    for (ChartColor& c : g.randomColors) c = draw(randomSource());
    // Colours have red in the low byte, so the ramp runs red, yellow, green, blue.
    g.minColor = 0xFF;
    g.oneThirdColor = 0xFFFF;
    g.twoThirdsColor = 0x8000;
    g.maxColor = 0xFF0000;
    g.constantColor = 0;
    g.ownLineColor = false;
    g.ownPointerColor = true;
    g.ownBorderColor = false;
    g.lineColor = 0;
    g.borderColor = 0;
    g.pointerColor = 0xFFFFFF;
    g.colorMode = 0;
    g.seriesLook = g.defaultSeriesLook = templateLook();
    g.paramsText = g.defaultParamsText = MultigraphParamsToText(g);
}

std::string MultigraphParamsToText(const multigraph& g) {
    // This order is the text format: MultigraphParamsFromText reads flags at indexes 5 to 7 and
    // the colour mode at 11. Flags are written as 0 or 1.
    const int32_t values[12] = {g.minColor,      g.oneThirdColor,   g.twoThirdsColor,  g.maxColor,
                                g.constantColor, g.ownLineColor,    g.ownPointerColor, g.ownBorderColor,
                                g.lineColor,     g.borderColor,     g.pointerColor,    g.colorMode};
    std::string out;
    for (int i = 0; i < 12; ++i) {
        if (i) out += ' ';
        out += std::to_string(values[i]);
    }
    return out;
}

void MultigraphParamsFromText(multigraph& g, std::string_view text) {
    // A text with fewer than twelve values updates only the leading fields, and extra values are
    // ignored. ints is null only at indexes 5 to 7, which are exactly the flag slots.
    const arofintM v = ParseIntListSM2(text);
    int32_t* ints[12] = {&g.minColor, &g.oneThirdColor, &g.twoThirdsColor, &g.maxColor, &g.constantColor, nullptr,
                         nullptr,     nullptr,          &g.lineColor,       &g.borderColor, &g.pointerColor, &g.colorMode};
    bool* flags[12] = {nullptr, nullptr, nullptr, nullptr, nullptr, &g.ownLineColor, &g.ownPointerColor,
                       &g.ownBorderColor};
    const size_t n = std::min<size_t>(12, v.size());
    constexpr size_t ColorModeField = 11;
    for (size_t i = 0; i < n; ++i) {
        // A colour that is none, a colour mode beyond the three or a flag other than 0 and 1
        // (a damaged text) keeps its field as it is.
        if (i == ColorModeField) {
            if (v[i] >= 0 && v[i] <= 2) *ints[i] = v[i];
        } else if (ints[i]) {
            if (IsValidColor(v[i])) *ints[i] = v[i];
        } else if (v[i] == 0 || v[i] == 1) {
            *flags[i] = v[i] == 1;
        }
    }
}

// For example, style 2 and suffix "B" give section "MGr2B".
std::string MultigraphSection(const std::string& suffix) { return "MGr" + std::to_string(ProgramStyle) + suffix; }

void SaveMultigraph(multigraph& g, const std::string& suffix) {
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    const std::string section = MultigraphSection(suffix);
    ini.writeString(section, "mgparams", MultigraphParamsToText(g));
    ini.writeString(section, "seroptions", g.seriesLook);
}

void LoadMultigraph(multigraph& g, const std::string& suffix) {
    IniFile ini(SettingsFilePath());
    const std::string section = MultigraphSection(suffix);
    // The current parameters are the default, so a missing key leaves every field as it is.
    MultigraphParamsFromText(g, ini.readString(section, "mgparams", MultigraphParamsToText(g)));
    g.seriesLook = ini.readString(section, "seroptions", g.seriesLook);
}

void BuildMultigraphColors(multigraph& g) {
    // A negative count gives no colours.
    const int n = std::max(0, g.seriesCount);
    g.colors.assign(n, 0);
    switch (g.colorMode) {
        case 0: {
            const arofintM keys = {g.minColor, g.oneThirdColor, g.twoThirdsColor, g.maxColor};
            ExpandColorRamp(n, keys, 3, g.colors);
            break;
        }
        case 1:
            for (auto& c : g.colors) c = g.constantColor;
            break;
        case 2:
            // A random table shorter than the count leaves the remaining colours 0.
            for (int i = 0; i < n && i < static_cast<int>(g.randomColors.size()); ++i) g.colors[i] = g.randomColors[i];
            break;
        // An unknown mode leaves every colour 0.
        default: break;
    }
}

void CreateMultigraphSeries(multigraph& g) {
    const size_t n = static_cast<size_t>(std::max(0, g.seriesCount));
    // Series beyond the count leave the chart and go.
    while (g.series.size() > n) {
        ChartSeries* s = g.series.back();
        g.series.pop_back();
        if (!s) continue;
        if (Chart* c = s->chart()) c->detachSeries(s);
        delete s;
    }
    // The new slots start null and are created in the loop below.
    g.series.resize(n, nullptr);
    BuildMultigraphColors(g);
    for (size_t i = 0; i < n; ++i) {
        ChartSeries*& s = g.series[i];
        if (!s) {
            s = new ChartSeries(ChartSeriesType::Line);
            // The group, not the chart, deletes these series.
            s->ownedByChart = false;
            s->noEditor = true;
            s->showErrorBars = true;
            s->errorLow.name = "StdError";
            s->errorHigh.name = "StdError";
        }
        if (g.chart && s->chart() != g.chart) g.chart->attachSeries(s);
        try {
            SeriesLookFromText(s, g.seriesLook);
        } catch (const LookTextError&) {
            // A damaged look text leaves the fields before the bad one applied.
        }
        // The colours are set after the look text is applied, so they override whatever colours
        // the text holds. A missing colour falls back to 0.
        const ChartColor level = i < g.colors.size() ? rgbOf(g.colors[i]) : 0;
        SeriesLook& look = s->seriesLook();
        look.seriesColor = g.ownLineColor ? rgbOf(g.lineColor) : level;
        look.pointer.pen.color = g.ownBorderColor ? rgbOf(g.borderColor) : level;
        look.pointer.brush.color = g.ownPointerColor ? rgbOf(g.pointerColor) : level;
    }
    if (g.chart) g.chart->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace quor
