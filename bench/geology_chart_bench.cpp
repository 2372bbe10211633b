// The polygon chart with 400 bodies in a 40 x 10 grid: rebuilding every shape, moving three
// shapes from the back of the list to its front (what an edit does before a drag), and the
// picture of the whole chart.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "core/geology/polygontopology.h"
#include "views/geology/bodyseries.h"
#include "views/geology/polygonchart.h"

namespace {

using namespace quor;

struct Model {
    TPolygonChart chart;
    Model() {
        chart.resize(1200, 600);
        chart.NewModel({}, false, 0, 4000, 0, 1000);
        PolygonModel& m = chart.model();
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 10; ++j) {
                const double x = 100.0 * i + 10, z = 100.0 * j + 10;
                AddPolygon({{x, z}, {x + 80, z}, {x + 80, z + 80}, {x, z + 80}}, m.polygons, m.nodes);
            }
        chart.RebuildShapes();
    }
};

void BM_RebuildShapes400(benchmark::State& state) {
    Model m;
    for (auto _ : state) {
        m.chart.RebuildShapes();
        benchmark::DoNotOptimize(m.chart.bodySeries()->count());
    }
}
BENCHMARK(BM_RebuildShapes400)->Unit(benchmark::kMillisecond);

void BM_MoveThreeShapesToFront400(benchmark::State& state) {
    Model m;
    for (auto _ : state) {
        arofintM list = {397, 398, 399};
        m.chart.MoveShapesToFront(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_MoveThreeShapesToFront400)->Unit(benchmark::kMillisecond);

void BM_RenderChart400(benchmark::State& state) {
    Model m;
    for (auto _ : state) {
        const QImage image = m.chart.renderToImage(QSize(1200, 600));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderChart400)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
