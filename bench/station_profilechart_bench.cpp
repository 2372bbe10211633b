// Speed of the profile plot on a long line: 300 stations of 30 spacings with the computed
// levels shown. A refill with its drawing should stay under 100 ms, a station change with its
// drawing under 30 ms, and the in-place update of one station's computed values under 1 ms.
#include <QApplication>
#include <QTemporaryDir>

#include <cmath>

#include <benchmark/benchmark.h>

#include "core/project/project.h"
#include "core/settings/settings.h"
#include "views/station/profilechart.h"

namespace {

using namespace quor;

// 300 stations 20 m apart (linePos 0 to 5980), with 30 spacings each, set the size of the plotted
// line.
constexpr int kStations = 300;
constexpr int kSpacings = 30;

void makeLine() {
    project = po{};
    ProfileData& p = project.profile;
    for (int i = 0; i < kSpacings; ++i) {
        // The spacings are log-spaced as 10^(0.2 + i/12), from about 1.58 at i = 0 to about 414 at
        // i = 29.
        p.sp.push_back(std::pow(10.0, 0.2 + i * 2.5 / kSpacings));
        p.mn.push_back(1);
    }
    p.hasDataKind = {true, true};
    p.hasParamKind = {true, true};
    for (int s = 0; s < kStations; ++s) {
        StationData st;
        st.name = "PK" + std::to_string(s);
        st.linePos = 20.0 * s;
        st.hasDataKind = {true, true};
        st.hasParamKind = {true, true};
        st.spacings = p.sp;
        for (int k = 0; k < 2; ++k) {
            arofdoubleM o, m, w;
            for (int i = 0; i < kSpacings; ++i) {
                const double v = (k == 0 ? 50 : 3) * (1 + 0.02 * i) * (1 + 0.3 * std::sin(s * 0.05 + i * 0.2));
                // About one value in 97 becomes NoValueMarker, at a different spacing per station
                // where (7s + i) % 97 == 0: station 0 at spacing 0, station 13 at spacing 6. The
                // observed curves therefore carry missing values.
                o.push_back((s * 7 + i) % 97 == 0 ? NoValueMarker : v);
                // Computed values sit 4 % above the unmarked observed value, also where the
                // observed one is missing.
                m.push_back(v * 1.04);
                w.push_back(i % 5 == 0 ? 0.5 : 1);
            }
            st.observed[k].push_back(o);
            st.computed[k].push_back(m);
            st.weights[k].push_back(w);
        }
        p.lineStations.push_back(st);
    }
    project.currentStation = 0;
}

// Each benchmark builds its own chart, fully filled and drawn once before any timing, and tears it
// down afterwards.
struct Fixture {
    QTemporaryDir dir;
    DisplayState display;  // what the chart shows
    TProfileChart* chart = nullptr;
    Fixture() {
        // The settings file is pointed into the temporary directory before the chart exists, and
        // the destructor resets it only after the chart is deleted.
        SetSettingsFilePath(dir.filePath("bench.in").toStdString());
        makeLine();
        chart = new TProfileChart(display);
        chart->dataKind = 0;
        // SetProfile is given the global project that makeLine fills, so makeLine must run first.
        chart->SetProfile(project);
        chart->showComputed = true;
        chart->resize(1000, 400);
        chart->show();
        chart->BuildSeries();
        chart->replot(QCustomPlot::rpImmediateRefresh);
    }
    ~Fixture() {
        delete chart;
        SetSettingsFilePath("");
    }
};

void BM_ProfileChartFill(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.chart->FillSeries();
        f.chart->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ProfileChartFill)->Unit(benchmark::kMillisecond);

void BM_ProfileChartStationChange(benchmark::State& state) {
    Fixture f;
    int s = 0;
    for (auto _ : state) {
        // Steps of 7 modulo 300 visit every station once in each 300 iterations, since 7 and 300
        // share no factor, and every step moves the current station.
        s = (s + 7) % kStations;
        f.chart->SetCurrentStation(s);
        f.chart->replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ProfileChartStationChange)->Unit(benchmark::kMillisecond);

void BM_ProfileChartUpdateStation(benchmark::State& state) {
    Fixture f;
    // Station 150 is the middle of the line; this is a reference into the global project the chart
    // was set up with, so edits here change that data.
    StationData& st = project.profile.lineStations[150];
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Multiplying alternately by 1.01 and 1/1.01 changes the values on every iteration while
        // keeping them within 1 % of their start, so no drift builds up over long runs.
        for (auto& v : st.computed[0][0]) v *= step % 2 ? 1.01 : 1 / 1.01;
        f.chart->UpdateStation(150);
    }
}
BENCHMARK(BM_ProfileChartUpdateStation)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the widgets run without a display; a value already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
