// Speed of the pseudo-section as the user meets it on a long line: the whole redraw after a
// refill of 500 stations by 30 spacings (15000 points) - points added, triangulated with
// neighbours, levels, bands and isolines, the chart laid out and painted into a picture - with
// the level bands and with the smooth image; and a repaint alone.
#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

#include "ui/viewkit/displaystate.h"
#include "views/section/pseudosection.h"

namespace {

using quor::TPseudoSection;

// New values at every call (as after an inversion), so that nothing drawn before can be kept.
void refill(TPseudoSection& view, int stations) {
    static int call = 0;
    const double shift = 0.37 * (++call % 100);
    view.pointCount = 1;
    view.triangleCount = 0;
    for (int s = 0; s < stations; ++s)
        for (int k = 0; k < 30; ++k) {
            const double v = 100 + 60 * std::sin(s / 17.0) * std::cos(k / 3.0) + s * 0.1 + shift;
            view.AddPoint(k == 0, 10.0 * s, 1.5 * std::pow(1.35, k), v);
        }
    // The calls of the line fill, in its order.
    view.Retriangulate(true);
    view.UpdateLevels();
    view.RenderContours();
    view.Redraw();
    view.SetShown(true);
    view.RefreshImage();
}

void BM_PseudoSectionRefillAndPaint(benchmark::State& state) {
    quor::DisplayState display;
    TPseudoSection view(display);
    view.resize(1200, 450);
    view.data.imageMode = state.range(1) != 0;
    const int stations = static_cast<int>(state.range(0));
    QImage picture;
    for (auto _ : state) {
        refill(view, stations);
        picture = view.renderToImage(view.size());
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["points"] = view.pointCount - 1;
    state.counters["shapes"] = static_cast<double>(view.data.contourPicture.size());
}
BENCHMARK(BM_PseudoSectionRefillAndPaint)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

void BM_PseudoSectionPaint(benchmark::State& state) {
    quor::DisplayState display;
    TPseudoSection view(display);
    view.resize(1200, 450);
    refill(view, static_cast<int>(state.range(0)));
    QImage picture;
    for (auto _ : state) {
        picture = view.renderToImage(view.size());
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_PseudoSectionPaint)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
