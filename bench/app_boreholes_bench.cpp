// The borehole editor's chart with 40 columns of 12 layers: drawn at the section's scale and
// zoomed in to a millimetre of depth, where the columns reach millions of pixels. The columns are
// vector shapes, so the deep zoom should cost no more than the overview.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "core/geology/boreholeedit.h"
#include "ui/chart/chart.h"
#include "views/boreholes/boreholeeditor.h"

namespace {

using namespace quor;

struct Editor {
    Tbhfrm1 form;
    Editor() {
        form.Timer1->stop();
        arcar list;
        for (int i = 0; i < 40; ++i) {
            carotagedata b;
            b.kind = 2;
            b.x = 25.0 * i + 10;
            b.widthPercent = 1;
            for (int k = 0; k < 12; ++k) {
                b.depths.push_back(2.5 * (k + 1) + 0.1 * i);
                b.patterns.push_back(k % 2 == 0 ? k : 9 + k);
                b.colors.push_back(0x102030 * k);
            }
            NormalizeLayerLists(b);
            ToProjectShape(b);
            list.push_back(b);
        }
        form.SetHorizontalRange(0, 1000);
        form.SetBoreholes(list);
        form.resize(1200, 700);
    }
    void depthRange(double lo, double hi) {
        form.SetDepthAxis(lo, hi, 0, 1, false);
        form.RedrawAfterZoom();
    }
};

void render(benchmark::State& state, double lo, double hi) {
    Editor e;
    e.depthRange(lo, hi);
    for (auto _ : state) {
        const QImage img = e.form.Chart1->renderToImage(QSize(900, 650));
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_BoreholeColumnsOverview(benchmark::State& state) { render(state, 0, 35); }
BENCHMARK(BM_BoreholeColumnsOverview)->Unit(benchmark::kMillisecond);

void BM_BoreholeColumnsDeepZoom(benchmark::State& state) { render(state, 10, 10.001); }
BENCHMARK(BM_BoreholeColumnsDeepZoom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
