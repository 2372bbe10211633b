/*
 * Writes and reads axis and series look texts in the settings file, each kind in its own section
 * named after the caller's look name. Axes are keyed by side. When all series are saved, each is
 * keyed by its index and type name; a single series is keyed by its type name alone. Every load
 * does nothing while noLoadChartLooks is set, and each load that reads something queues a replot
 * instead of drawing at once.
 */
#include "ui/chart/chartpersist.h"

#include "ui/chart/chart.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// Paired by index with chartAxes(), so the order here must match the order that function returns.
const char* const kAxisKeys[4] = {"left", "right", "top", "bottom"};

// Series 2 gets "ser_2_" followed by its type name, so two series of the same type stay apart.
std::string allSeriesKey(int index, const ChartSeries* s) {
    return "ser_" + std::to_string(index) + "_" + SeriesTypeName(s->seriesType());
}

// One key per type, so every series of that type in the section shares one stored look.
std::string seriesKey(const ChartSeries* s) { return "ser_" + SeriesTypeName(s->seriesType()); }

// A look text from the file that does not read leaves the fields before the bad one applied,
// like any other look text; the chart goes on with what it has.
void applySeriesText(ChartSeries* s, const std::string& text) {
    // A failing text is dropped here, so one bad entry never stops the other series from loading.
    try {
        SeriesLookFromText(s, text);
    } catch (const LookTextError&) {
    }
}

}  // namespace

void Chart::SaveAxes(const std::string& name) {
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    const std::vector<ChartAxis*> axes = chartAxes();
    for (int i = 0; i < 4; ++i) ini.writeString(AxesSection(name), kAxisKeys[i], axes[i]->lookText());
}

void Chart::LoadAxes(const std::string& name) {
    if (noLoadChartLooks) return;
    IniFile ini(SettingsFilePath());
    const std::vector<ChartAxis*> axes = chartAxes();
    for (int i = 0; i < 4; ++i) {
        AxisFromStoredText(*axes[i], ini.readString(AxesSection(name), kAxisKeys[i], std::string()));
        // Whatever the stored text says, each loaded axis follows the data again.
        axes[i]->setAutomatic(true);
    }
    replot(rpQueuedReplot);
}

void Chart::SaveAllSeries(const std::string& name) {
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    for (int i = 0; i < seriesCount(); ++i)
        ini.writeString(AllSeriesSection(name), allSeriesKey(i, series(i)), SeriesLookToText(*series(i)));
}

void Chart::LoadAllSeries(const std::string& name) {
    if (noLoadChartLooks) return;
    IniFile ini(SettingsFilePath());
    // A series whose type at this index differs from the saved one finds no key and is given the
    // empty default text.
    for (int i = 0; i < seriesCount(); ++i)
        applySeriesText(series(i), ini.readString(AllSeriesSection(name), allSeriesKey(i, series(i)), std::string()));
    replot(rpQueuedReplot);
}

void Chart::SaveSeries(const std::string& name, ChartSeries* s) {
    // A null series is ignored, and nothing is written.
    if (!s) return;
    IniFile ini(SettingsFilePath());
    ini.writeString(SeriesSection(name), seriesKey(s), SeriesLookToText(*s));
}

void Chart::LoadSeries(const std::string& name, ChartSeries* s) {
    if (noLoadChartLooks || !s) return;
    IniFile ini(SettingsFilePath());
    applySeriesText(s, ini.readString(SeriesSection(name), seriesKey(s), std::string()));
    replot(rpQueuedReplot);
}

}  // namespace quor
