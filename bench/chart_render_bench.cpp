// Rendering speed of a chart: 40 line series of 500 points with pointers into 1200 x 800.
#include <QApplication>

#include <cmath>

#include <benchmark/benchmark.h>

#include "ui/chart/chart.h"

namespace {

// Each iteration times only the image rendering; the 40 series of 500 points (20,000 in all) are
// built once, before the loop.
void BM_RenderFortyLineSeries(benchmark::State& state) {
    quor::Chart chart;
    chart.resize(1200, 800);
    for (int s = 0; s < 40; ++s) {
        quor::ChartSeries* series = chart.addSeries(quor::ChartSeriesType::Line);
        series->seriesLook().pointer.visible = true;
        // s % 12 cycles the pointer style through 0 to 11, so series 12, 24 and 36 repeat series
        // 0's style.
        series->seriesLook().pointer.style = s % 12;
        series->setTitle(QStringLiteral("series %1").arg(s));
        for (int i = 0; i < 500; ++i) series->addXY(i, s + std::sin(i * 0.05 + s));
    }
    chart.replot();
    for (auto _ : state) {
        QImage image = chart.renderToImage(QSize(1200, 800));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderFortyLineSeries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A platform already named in QT_QPA_PLATFORM is kept; otherwise the offscreen one lets
    // widgets render without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
