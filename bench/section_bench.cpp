// Speed of the pseudo-section's data: triangulation with neighbours, contour picture and the
// smooth image, on a line of 300 stations by 15 spacings (4500 points), and the line fill of
// long lines of 500 and 2000 stations by 30 spacings (15000 and 60000 points).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "ui/section/sectiondata.h"
#include "views/section/smoothimage.h"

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
    double nudge = 1e-9;
    for (auto _ : state) {
        // A value that changes by a hair: the picture is drawn again, not kept.
        d->vertices[1].z += nudge;
        nudge = -nudge;
        d->RenderContours();
        benchmark::DoNotOptimize(d->contourPicture.data());
    }
    state.counters["shapes"] = static_cast<double>(d->contourPicture.size());
}
BENCHMARK(BM_RenderContours)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 9000 triangles into a 1600 x 600 picture: the line's triangles drawn twice, once into each
// half of the picture.
void BM_SmoothImage(benchmark::State& state) {
    auto d = std::make_unique<PseudoSectionData>();
    fillLine(*d);
    d->Retriangulate(true);
    quor::SmoothSectionImage img;
    img.ResizeGL(QSize(1600, 600));
    img.BuildPaletteTexture(d->palette);
    const double spanX = d->maxX - d->minX, spanY = d->maxY - d->minY;
    int drawn = 0;
    for (auto _ : state) {
        img.clear();
        drawn = 0;
        for (int half = 0; half < 2; ++half) {
            for (int t = 1; t <= d->triangleCount && drawn < 9000; ++t, ++drawn) {
                const auto& tr = d->triangles[static_cast<size_t>(t)];
                QPointF p[3];
                double s[3];
                for (int k = 0; k < 3; ++k) {
                    const auto& v = d->vertices[static_cast<size_t>(tr.vertex[static_cast<size_t>(k)])];
                    p[k] = QPointF((v.x - d->minX) / spanX * 1599, half * 300 + (v.y - d->minY) / spanY * 299);
                    s[k] = quor::SmoothSectionImage::TextureCoordinate(v.z, d->dataMin, d->dataMax, false);
                }
                img.drawTriangle(p, s);
            }
        }
        benchmark::DoNotOptimize(img.image.constBits());
    }
    state.counters["triangles"] = drawn;
}
BENCHMARK(BM_SmoothImage)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A long line as the line fill adds it: stations 10 m apart, 30 spacings growing by 1.35.
void fillLongLine(PseudoSectionData& d, int stations) {
    d.pointCount = 1;
    for (int s = 0; s < stations; ++s)
        for (int k = 0; k < 30; ++k) {
            const double v = 100 + 60 * std::sin(s / 17.0) * std::cos(k / 3.0) + s * 0.1;
            d.AddPoint(k == 0 || k == 29, 10.0 * s, 1.5 * std::pow(1.35, k), v);
        }
}

// Every point added and triangulated with neighbours, as a refill with a new point count does.
void BM_LongLineFillAndTriangulate(benchmark::State& state) {
    auto d = std::make_unique<PseudoSectionData>();
    const int stations = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fillLongLine(*d, stations);
        d->Retriangulate(true);
        benchmark::DoNotOptimize(d->triangleCount);
    }
    state.counters["points"] = d->pointCount - 1;
    state.counters["triangles"] = d->triangleCount;
}
BENCHMARK(BM_LongLineFillAndTriangulate)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The triangulation and the neighbours alone.
void BM_LongLineTriangulate(benchmark::State& state) {
    auto d = std::make_unique<PseudoSectionData>();
    fillLongLine(*d, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        d->triangleCount = d->Triangulate(d->pointCount - 1, true);
        d->BuildAdjacency(d->triangleCount);
        benchmark::DoNotOptimize(d->triangleCount);
    }
    state.counters["triangles"] = d->triangleCount;
}
BENCHMARK(BM_LongLineTriangulate)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Levels, bands and isolines of the long line (new values each time).
void BM_LongLineLevelsAndContours(benchmark::State& state) {
    auto d = std::make_unique<PseudoSectionData>();
    fillLongLine(*d, static_cast<int>(state.range(0)));
    d->Retriangulate(true);
    double nudge = 1e-9;
    for (auto _ : state) {
        d->vertices[1].z += nudge;
        nudge = -nudge;
        d->UpdateLevels();
        d->RenderContours();
        benchmark::DoNotOptimize(d->contourPicture.data());
    }
    state.counters["shapes"] = static_cast<double>(d->contourPicture.size());
}
BENCHMARK(BM_LongLineLevelsAndContours)->Arg(500)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
