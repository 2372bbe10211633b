#include "views/station/stationlooks.h"

#include "app/chart/chart.h"
#include "app/chart/chartglobals.h"
#include "core/looks/chartlook.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

const char* const kAxisKeys[4] = {"left", "right", "top", "bottom"};

std::string seriesKey(const ChartSeries& s) { return "ser_" + SeriesTypeName(s.seriesType()); }

}  // namespace

void LoadChartAxes(Chart& chart, const std::string& name) {
    if (noLoadChartLooks) return;
    IniFile ini(SettingsFilePath());
    const auto axes = chart.chartAxes();
    for (int i = 0; i < 4; ++i) {
        const std::string text = ini.readString(name + "_axes", kAxisKeys[i], "");
        if (!text.empty()) {
            try {
                AxisFromText(*axes[i], text, true);
            } catch (const std::exception&) {
                // A damaged look text keeps the fields read before the fault.
            }
        }
        axes[i]->setAutomatic(true);
    }
}

void SaveChartAxes(Chart& chart, const std::string& name) {
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    const auto axes = chart.chartAxes();
    for (int i = 0; i < 4; ++i) ini.writeString(name + "_axes", kAxisKeys[i], axes[i]->lookText());
}

void LoadSeriesLookNamed(ChartSeries& series, const std::string& name) {
    if (noLoadChartLooks) return;
    IniFile ini(SettingsFilePath());
    const std::string text = ini.readString(name + "_serie", seriesKey(series), "");
    if (text.empty()) return;
    try {
        SeriesLookFromText(&series, text);
    } catch (const std::exception&) {
    }
}

void SaveSeriesLookNamed(ChartSeries& series, const std::string& name) {
    IniFile ini(SettingsFilePath());
    ini.writeString(name + "_serie", seriesKey(series), SeriesLookToText(series));
}

}  // namespace quor
