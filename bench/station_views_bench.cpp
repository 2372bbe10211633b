// Speed of the station views on a synthetic line: a station change of three linked curve
// plots, the in-place refresh of a computed curve, and one drag step of the model chart.
#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "ui/viewkit/displaystate.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"

namespace {

using namespace quor;

// A line of 12 stations, both data kinds with two curves each, `spacings` spacings, `layers` layers.
void makeLine(int spacings, int layers) {
    // Resets the global project. The views get this project through SetProfile, so each benchmark
    // calls makeLine before it builds them.
    project = po{};
    ProfileData& p = project.profile;
    for (int i = 0; i < spacings; ++i) {
        // The spacings are log-spaced as 10^(3i/spacings); for 40 spacings they run from 1 up to
        // about 841.
        p.sp.push_back(std::pow(10.0, i * 3.0 / spacings));
        // The first half of the spacings gets mn 1 and the rest get 10.
        p.mn.push_back(i < spacings / 2 ? 1 : 10);
    }
    p.hasMn = true;
    p.hasDataKind = {true, true};
    p.hasParamKind = {true, true};
    for (int s = 0; s < 12; ++s) {
        StationData st;
        st.name = "S" + std::to_string(s);
        st.linePos = 25.0 * s;
        st.elevation = 100;
        st.hasDataKind = {true, true};
        st.hasParamKind = {true, true};
        st.spacings = p.sp;
        // Depths start at 100 and each layer's thickness is 2(l + 1). For 6 layers that gives
        // depths 100, 102, 106, 112, 120, 130 and thicknesses 2, 4, 6, 8, 10, so thickness has one
        // entry fewer than there are layers.
        double depth = 100;
        for (int l = 0; l < layers; ++l) {
            // The first parameter cycles through 10, 40, 70, shifted by the station index so that
            // neighbouring stations differ.
            st.params[0].push_back(10 + 30 * ((l + s) % 3));
            st.params[1].push_back(1 + (l % 4));
            st.depth.push_back(depth);
            if (l + 1 < layers) st.thickness.push_back(2.0 * (l + 1));
            depth += 2.0 * (l + 1);
        }
        for (int k = 0; k < 2; ++k)
            for (int c = 0; c < 2; ++c) {
                arofdoubleM o, m, w;
                for (int i = 0; i < spacings; ++i) {
                    // Each station and curve gets its own phase, i * 0.2 + s + c, so the two
                    // curves of a kind differ, and so do adjacent stations.
                    const double v = (k == 0 ? 50 : 3) * (1 + 0.3 * std::sin(i * 0.2 + s + c));
                    o.push_back(v);
                    m.push_back(v * 1.05);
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

// Each benchmark declares Settings before its views. Locals are destroyed in reverse order, so the
// display state the views were built from outlives them.
struct Settings {
    QTemporaryDir dir;
    DisplayState display;  // what the views show
    Settings() {
        SetSettingsFilePath(dir.filePath("bench.in").toStdString());
        // Both kinds are listed for the curve plots, the model chart and the model chart's curves.
        display.curvePlotKinds = {0, 1};
        display.modelChartKinds = {0, 1};
        display.modelChartCurveKinds = {0, 1};
    }
    ~Settings() { SetSettingsFilePath(""); }
};

void BM_CurvePlotStationChange(benchmark::State& state) {
    Settings settings;
    makeLine(40, 6);
    settings.display.curvePlotCount = 3;
    std::unique_ptr<TMultiCurvePlot> plots[3];
    for (int i = 0; i < 3; ++i) {
        plots[i] = std::make_unique<TMultiCurvePlot>(settings.display);
        plots[i]->SetProfile(project);
        plots[i]->show();
    }
    // Each plot links to the other two: plot 0 to plots 1 and 2, plot 1 to plots 2 and 0, plot 2
    // to plots 0 and 1.
    for (int i = 0; i < 3; ++i) plots[i]->linkedPlots = {plots[(i + 1) % 3].get(), plots[(i + 2) % 3].get()};
    int first = 0;
    for (auto _ : state) {
        // first runs from 0 to 8, and the three plots show stations first to first + 2, so the
        // highest station shown is 10 of the 12.
        first = (first + 1) % 9;
        for (int i = 0; i < 3; ++i) {
            TMultiCurvePlot& p = *plots[i];
            p.ShowStation(first + i, false);
            for (int k = 0; k < 2; ++k) {
                p.FillObserved(k);
                p.FillComputed(k, true);
            }
        }
        for (int a = 0; a < 3; ++a) plots[0]->UpdateAxes(a);
        for (auto& p : plots) p->replot(QCustomPlot::rpImmediateRefresh);
    }
    // The links are cleared before the array destroys the plots, so no plot is left holding a
    // pointer to one already destroyed.
    for (auto& p : plots) p->linkedPlots = {nullptr, nullptr};
}
BENCHMARK(BM_CurvePlotStationChange)->Unit(benchmark::kMillisecond);

void BM_CurvePlotComputedInPlace(benchmark::State& state) {
    Settings settings;
    makeLine(40, 6);
    TMultiCurvePlot plot(settings.display);
    plot.SetProfile(project);
    plot.show();
    plot.ShowStation(0, false);
    for (int k = 0; k < 2; ++k) {
        plot.FillObserved(k);
        plot.FillComputed(k, true);
    }
    for (int a = 0; a < 3; ++a) plot.UpdateAxes(a);
    // Setup fills and draws once before timing, so the loop covers only the refill of kind 0's
    // computed curve and its redraw.
    plot.replot();
    StationData& st = project.profile.lineStations[0];
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Alternating 1.01 and 1/1.01 changes station 0's first computed curve on every iteration
        // without drifting.
        for (auto& v : st.computed[0][0]) v *= step % 2 ? 1.01 : 1 / 1.01;
        plot.FillComputed(0, false);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_CurvePlotComputedInPlace)->Unit(benchmark::kMillisecond);

void BM_ModelChartDragStep(benchmark::State& state) {
    Settings settings;
    makeLine(30, 6);
    settings.display.modelChartCount = 1;
    TModelChart chart(settings.display);
    chart.SetProfile(project);
    chart.show();
    chart.ShowStation(0);
    for (int k = 0; k < 2; ++k) {
        chart.FillModelSeries(k, true);
        chart.FillObserved(k);
        chart.FillComputed(k, true);
    }
    chart.replot();
    for (int a = 0; a < 3; ++a) chart.FitAxes(a);
    chart.replot();
    StationData& st = project.profile.lineStations[0];
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Layer 2's first parameter cycles through 40 to 59, so every step sets a new value, as a
        // drag does, including the wrap from 59 back to 40.
        st.params[0][2] = 40 + step % 20;
        // Each step refreshes only the edited layer, refits axis 1 and marks the layer, then
        // draws; the model series are not refilled inside the loop.
        chart.RefreshEditedLayer(0, 0, 2);
        chart.FitAxes(1);
        chart.MarkModelLayer(0, 2);
        chart.replot(QCustomPlot::rpImmediateRefresh);
    }
}
BENCHMARK(BM_ModelChartDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
