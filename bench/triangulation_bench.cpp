// Speed of the Delaunay triangulation on 400 000 points whatever their layout: uniform points in
// a square, the same with one point far off (a station whose easting was read as 0 beside a
// survey, the shape of the 3D viewer's depth plane then), points in 50 tight clusters of
// width 1e-6 each, and the points of one straight line plus one point off it (a survey line's
// crossings with the depth plane and one crossing of another line), the line along an axis and
// slanted, also at 1 600 000 points; and a pseudo-section's grid of 32 000 stations. Long
// lists are triangulated in runs on several threads, but for the line, whose points are all on
// the hull, and the pseudo-section, laid as a ladder of strips between its rows. The far point and the clusters should take no more than 2.5 times the uniform
// points' time of the same count, the line no more than 2.5 times it on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "core/geometry/delaunay.h"

namespace {

using namespace quor;

constexpr int kPoints = 400000;

struct PointSet {
    std::vector<double> x, y;
};

PointSet Uniform(int count) {
    PointSet p;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    for (int i = 0; i < count; ++i) {
        p.x.push_back(u(rng));
        p.y.push_back(u(rng));
    }
    return p;
}

void Triangulate(benchmark::State& state, const PointSet& p) {
    std::vector<int32_t> points(p.x.size());
    std::iota(points.begin(), points.end(), int32_t{0});
    size_t triangles = 0;
    for (auto _ : state) {
        const auto made = DelaunayTriangulation(p.x, p.y, points);
        triangles = made.size();
        benchmark::DoNotOptimize(made.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_Delaunay400000UniformPoints(benchmark::State& state) { Triangulate(state, Uniform(kPoints)); }
BENCHMARK(BM_Delaunay400000UniformPoints)->Unit(benchmark::kMillisecond);

void BM_Delaunay400000UniformPointsAndOneFarPoint(benchmark::State& state) {
    PointSet p = Uniform(kPoints);
    p.x.push_back(1e9);
    p.y.push_back(1e9);
    Triangulate(state, p);
}
BENCHMARK(BM_Delaunay400000UniformPointsAndOneFarPoint)->Unit(benchmark::kMillisecond);

void BM_Delaunay400000PointsIn50TightClusters(benchmark::State& state) {
    PointSet p;
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> centre(0.0, 1000.0), offset(0.0, 1e-6);
    std::vector<double> cx, cy;
    for (int c = 0; c < 50; ++c) cx.push_back(centre(rng)), cy.push_back(centre(rng));
    for (int i = 0; i < kPoints; ++i) {
        const size_t c = static_cast<size_t>(i % 50);
        p.x.push_back(cx[c] + offset(rng));
        p.y.push_back(cy[c] + offset(rng));
    }
    Triangulate(state, p);
}
BENCHMARK(BM_Delaunay400000PointsIn50TightClusters)->Unit(benchmark::kMillisecond);

void BM_DelaunayUniformPoints(benchmark::State& state) { Triangulate(state, Uniform(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_DelaunayUniformPoints)->Arg(1600000)->Unit(benchmark::kMillisecond);

// count - 1 points of one line in shuffled order (every point on it exactly), then one point
// off the line. slope 0: the line runs along x; otherwise y = slope * x + 100 with whole x.
PointSet LineAndOnePoint(int count, double slope) {
    PointSet p;
    std::vector<double> t(static_cast<size_t>(count - 1));
    std::iota(t.begin(), t.end(), 0.0);
    std::shuffle(t.begin(), t.end(), std::mt19937_64(17));
    for (double v : t) {
        p.x.push_back(v * 0.25);
        p.y.push_back(slope == 0 ? 500.0 : slope * v + 100.0);
    }
    p.x.push_back(0.3 * count);
    p.y.push_back(slope == 0 ? 700.0 : -700.0);
    return p;
}

void BM_DelaunayPointsOfOneLineAlongXAndOnePoint(benchmark::State& state) {
    Triangulate(state, LineAndOnePoint(static_cast<int>(state.range(0)), 0.0));
}
BENCHMARK(BM_DelaunayPointsOfOneLineAlongXAndOnePoint)->Arg(kPoints)->Arg(1600000)->Unit(benchmark::kMillisecond);

void BM_DelaunayPointsOfOneSlantedLineAndOnePoint(benchmark::State& state) {
    Triangulate(state, LineAndOnePoint(static_cast<int>(state.range(0)), 2.0));
}
BENCHMARK(BM_DelaunayPointsOfOneSlantedLineAndOnePoint)->Arg(kPoints)->Arg(1600000)->Unit(benchmark::kMillisecond);

// A pseudo-section's points: `stations` along a line, 20 spacings each (fewer at some
// stations), y mapped onto the x extent as the section does before it triangulates.
PointSet PseudoSection(int stations) {
    PointSet p;
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double length = stations * 25.0;
    for (int s = 0; s < stations; ++s) {
        const int spacings = u(rng) < 0.1 ? 14 + static_cast<int>(u(rng) * 6) : 20;
        for (int k = 0; k < spacings; ++k) {
            p.x.push_back(s * 25.0);
            p.y.push_back(length * k / 19.0);
        }
    }
    return p;
}

void BM_DelaunayPseudoSection(benchmark::State& state) { Triangulate(state, PseudoSection(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_DelaunayPseudoSection)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
