// Speed of the pseudo-section's data: triangulation with neighbours, contour picture and the
// smooth image, on a line of 300 stations by 15 spacings (4500 points).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "views/section/sectiondata.h"

namespace {

using quor::PseudoSectionData;

void fillLine(PseudoSectionData& d) {
    d.pointCount = 1;
    for (int s = 0; s < 300; ++s)
        for (int k = 0; k < 15; ++k) {
            const double x = 20.0 * s;
            const double y = std::log10(1.5 * std::pow(1.35, k));
            const double v = 100 + 60 * std::sin(s / 17.0) * std::cos(k / 3.0) + s * 0.1;
            d.AddPoint(k == 0 || k == 14, x, y, v);
        }
}

void BM_TriangulateWithAdjacency(benchmark::State& state) {
    auto d = std::make_unique<PseudoSectionData>();
    fillLine(*d);
    for (auto _ : state) {
        d->triangleCount = d->Triangulate(d->pointCount - 1, true);
        d->BuildAdjacency(d->triangleCount);
        benchmark::DoNotOptimize(d->triangleCount);
    }
    state.counters["triangles"] = d->triangleCount;
}
BENCHMARK(BM_TriangulateWithAdjacency)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_RenderContours(benchmark::State& state) {
    auto d = std::make_unique<PseudoSectionData>();
    fillLine(*d);
    d->Retriangulate(true);
    d->levelCount = 10;
    d->UpdateLevels();
    for (auto _ : state) {
        d->RenderContours();
        benchmark::DoNotOptimize(d->contourPicture.data());
    }
    state.counters["shapes"] = static_cast<double>(d->contourPicture.size());
}
BENCHMARK(BM_RenderContours)->Unit(benchmark::kMillisecond);

}  // namespace
