// Speed of the model section's painting: a full repaint of a line of 300 stations with 10 layers
// each into a 1600 x 700 picture, layered (mode 0) and smooth (mode 3), labels on, and the
// repaint of one edited cell.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

#include "views/section/modelsectionpaint.h"

namespace {

using quor::ModelSectionPainter;
using quor::ModelSectionPixelMap;
using quor::ModelSectionState;

// The picture is 1600 x 700 pixels; mapOf spreads the section's 3000 units of width (-5 to 2995)
// and 220 units of depth over it, about 0.53 pixel per unit across and 3.2 down, so each 10-unit
// column is some 5 pixels wide.
constexpr int kStations = 300, kLayers = 10, kWidth = 1600, kHeight = 700;

ModelSectionState makeLine(int mode) {
    ModelSectionState s;
    s.parameter = 0;
    s.built = true;
    s.displayMode = mode;
    s.drawLabels = true;
    s.drawBorder = true;
    s.logScale = true;
    for (int a = 0; a < kStations; ++a) {
        quor::StationData st;
        st.linePos = 10.0 * a;
        st.hasParamKind[0] = true;
        // Each station gets 10 layer tops and 9 thicknesses, the last layer having none; the top
        // is stored before the thickness is added. The deepest top stays under about 137 (at most
        // 9 plus 1.3 times the sum of 2 x 1.4^b over b = 0 to 8, about 98), well above zBottom.
        double z = 5 + 4 * std::sin(a / 23.0);
        for (int b = 0; b < kLayers; ++b) {
            st.depth.push_back(z);
            // With the sine at -1 to 1, every value lies between 100e^-1.5 (about 22.3) and
            // 100e^1.5 (about 448), the range set below.
            st.params[0].push_back(100 * std::exp(std::sin(a / 31.0 + b) * 1.5));
            const double h = 2.0 * std::pow(1.4, b) * (1 + 0.3 * std::cos(a / 13.0 + b));
            if (b + 1 < kLayers) st.thickness.push_back(h);
            z += h;
        }
        s.profile.lineStations.push_back(std::move(st));
    }
    for (int a = 0; a < kStations; ++a) {
        const double left = a == 0 ? -5.0 : 10.0 * a - 5.0, right = 10.0 * a + 5.0;
        s.columnRanges.push_back({left, right});
    }
    s.xMin = -5;
    s.xMax = 10 * (kStations - 1) + 5;
    s.zTop = 0;
    s.zBottom = 220;
    s.valueMin = 100 * std::exp(-1.5);
    s.valueMax = 100 * std::exp(1.5);
    // The ten levels are spaced evenly on a log scale strictly inside the range: each is e^(3/11),
    // about 1.31, times the one before, the first near 29.3.
    for (int i = 1; i <= 10; ++i) s.levels.push_back(s.valueMin * std::pow(s.valueMax / s.valueMin, i / 11.0));
    quor::TGradPalette palette;
    palette.SetDefault();
    s.levelColors = palette.GetColors(10);
    ModelSectionPainter::BuildPaletteTexture(palette, s.textureColors);
    return s;
}

ModelSectionPixelMap mapOf(const ModelSectionState& s) {
    return ModelSectionPixelMap::Linear(s.xMin, s.xMax, s.zTop, s.zBottom, kWidth, kHeight);
}

void fullRepaint(benchmark::State& state, int mode) {
    const ModelSectionState s = makeLine(mode);
    const ModelSectionPixelMap map = mapOf(s);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        ModelSectionPainter p(s, map, image);
        p.ClearImage();
        p.RepaintSection();
        p.finish();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FullRepaintLayered(benchmark::State& state) { fullRepaint(state, 0); }
BENCHMARK(BM_FullRepaintLayered)->Unit(benchmark::kMillisecond);

void BM_FullRepaintSmooth(benchmark::State& state) { fullRepaint(state, 3); }
BENCHMARK(BM_FullRepaintSmooth)->Unit(benchmark::kMillisecond);

void BM_FullRepaintContour(benchmark::State& state) { fullRepaint(state, 2); }
BENCHMARK(BM_FullRepaintContour)->Unit(benchmark::kMillisecond);

// One full paint, in its own braces, before the loop leaves every timed pass only the refresh of a
// single cell on a finished picture.
void BM_RefreshEditedCell(benchmark::State& state) {
    const ModelSectionState s = makeLine(0);
    const ModelSectionPixelMap map = mapOf(s);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        ModelSectionPainter p(s, map, image);
        p.ClearImage();
        p.RepaintSection();
    }
    for (auto _ : state) {
        ModelSectionPainter p(s, map, image);
        p.RefreshEditedLayer(150, 0, 4);
        p.finish();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RefreshEditedCell)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when none is given, so a run needs no display but can
    // still be pointed at another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
