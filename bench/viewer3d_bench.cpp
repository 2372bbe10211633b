// Speed of the 3D viewer's data side: filling the sections from a project's lines and meshing
// them (target: 20 lines of 100 stations with 8 layers in at most 50 ms), and the horizontal plane
// through those sections, built and triangulated (about 2000 crossings; target at most 100 ms);
// the GPU buffers of 40 000 cells (positions, palette coordinates, triangles; target at most 20 ms).
// The plane through 80 000 crossing points (twenty result-file sections of 4000 columns; and one
// section of 80 000 columns on a diagonal line, whose crossings lie on one line): rebuilt on
// every keystroke of the level box, so well under a second (target at most 300 ms); the same
// with three crossings on a short section listed first beside 80 000 on a long parallel one.
// The Delaunay triangulation itself on 100 000 points: random ones, and two shapes where a few
// points start every triangle (a centre with the rest on a circle around it; three points on a
// short segment listed first beside the rest on a long parallel line), which should take no
// more than twice the random points' time.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

#include "core/geometry/delaunay.h"
#include "core/viewer3d/render3d.h"
#include "core/viewer3d/sections3d.h"

namespace {

using namespace quor;

ProfileData SurveyOfLines(int lines, int stationsPerLine, int layers) {
    ProfileData p;
    for (int l = 0; l < lines; ++l) {
        linedata line;
        line.points = {{0.0, 50.0 * l}, {10.0 * stationsPerLine, 50.0 * l + 30.0}};
        for (int k = 0; k < stationsPerLine; ++k) {
            StationData s;
            s.z = 100.0 + 0.3 * k;
            for (int j = 0; j < layers; ++j) {
                s.depth.push_back(j * (5.0 + 0.01 * k));
                s.params[0].push_back(10.0 + 20.0 * ((j + k + l) % 5));
                s.params[1].push_back(1.0 + j);
            }
            s.hasParamKind = {true, true};
            line.stations.push_back(static_cast<int32_t>(p.stations.size()));
            line.values.push_back(10.0 * (stationsPerLine - 1 - k));  // stored against chainage order
            p.stations.push_back(s);
        }
        p.lines.push_back(line);
    }
    p.lineStations = p.stations;
    return p;
}

void BM_FillAndMeshProjectSections(benchmark::State& state) {
    const ProfileData survey = SurveyOfLines(20, 100, 8);
    for (auto _ : state) {
        ProfileData p = survey;
        SectionViewerState viewer;
        ProjectSectionsFill fill;
        benchmark::DoNotOptimize(FillSectionsFromProject(viewer, p, fill));
        benchmark::DoNotOptimize(viewer.sections.back().points.data());
    }
}
BENCHMARK(BM_FillAndMeshProjectSections)->Unit(benchmark::kMillisecond);

void BM_MeshResultGrid(benchmark::State& state) {
    SectionViewerState viewer;
    fdata g;
    for (int i = 0; i <= 200; ++i) g.xNodes.push_back(5.0 * i);
    for (int j = 0; j <= 40; ++j) g.zNodes.push_back(j * (1.0 + 0.05 * j));
    g.cellValues.assign(1, ararofdoubleM(200, arofdoubleM(40, 100.0)));
    g.topography = {{0, -10}, {1000, -40}};
    g.flattening = 0.5;
    viewer.sections.push_back(g);
    BuildSectionPoints(viewer, 1);
    for (auto _ : state) {
        RebuildSection(viewer, 1);
        benchmark::DoNotOptimize(viewer.sections[1].points.data());
    }
}
BENCHMARK(BM_MeshResultGrid)->Unit(benchmark::kMillisecond);

void BM_DepthPlaneThroughProjectSections(benchmark::State& state) {
    ProfileData p = SurveyOfLines(20, 100, 8);
    SectionViewerState viewer;
    ProjectSectionsFill fill;
    FillSectionsFromProject(viewer, p, fill);
    viewer.planeLevelText = "12";
    viewer.planeFromTopo = true;
    for (auto _ : state) {
        BuildDepthPlane(viewer);
        benchmark::DoNotOptimize(viewer.sections[0].cells.data());
    }
    state.counters["crossings"] = static_cast<double>(viewer.planePointCount);
    state.counters["triangles"] = static_cast<double>(viewer.sections[0].cells.size());
}
BENCHMARK(BM_DepthPlaneThroughProjectSections)->Unit(benchmark::kMillisecond);

// A meshed section through the columns (plan positions) with nodes 0, 10, 20 below a ground at
// z = 0: one crossing per column at the level 5.
fdata Curtain(const std::vector<complex>& columns) {
    fdata s;
    s.visible = true;
    s.parameterCount = 0;
    for (size_t i = 0; i < columns.size(); ++i)
        for (int j = 0; j < 3; ++j)
            s.points.push_back({columns[i].re, columns[i].im, 10.0 * j, 100.0 + (i % 37) + j, static_cast<int32_t>(3 * i)});
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        for (int j = 0; j < 2; ++j) {
            const auto b = static_cast<int32_t>(3 * i + static_cast<size_t>(j));
            s.cells.push_back({b, b + 3, b + 4, b + 1});
        }
    return s;
}

void PlaneBench(benchmark::State& state, const std::vector<std::vector<complex>>& lines) {
    SectionViewerState viewer;
    for (const auto& line : lines) viewer.sections.push_back(Curtain(line));
    viewer.planeLevelText = "5";
    viewer.planeFromTopo = true;
    for (auto _ : state) {
        BuildDepthPlane(viewer);
        benchmark::DoNotOptimize(viewer.sections[0].cells.data());
    }
    state.counters["crossings"] = static_cast<double>(viewer.planePointCount);
    state.counters["triangles"] = static_cast<double>(viewer.sections[0].cells.size());
}

void BM_DepthPlane80000CrossingsOnTwentyLines(benchmark::State& state) {
    std::vector<std::vector<complex>> lines(20);
    for (int l = 0; l < 20; ++l)
        for (int k = 0; k < 4000; ++k)
            lines[static_cast<size_t>(l)].push_back(
                {5.0 * k + 0.7 * std::sin(0.37 * k + l), 250.0 * l + 0.08 * k + 3.0 * std::cos(0.011 * k + 0.5 * l)});
    PlaneBench(state, lines);
}
BENCHMARK(BM_DepthPlane80000CrossingsOnTwentyLines)->Unit(benchmark::kMillisecond);

void BM_DepthPlane80000CrossingsOnOneDiagonalLine(benchmark::State& state) {
    std::vector<std::vector<complex>> lines(1);
    for (int k = 0; k < 80000; ++k) lines[0].push_back({500000.0 + 2.5 * k, 6200000.0 + 2.5 * k});
    PlaneBench(state, lines);
}
BENCHMARK(BM_DepthPlane80000CrossingsOnOneDiagonalLine)->Unit(benchmark::kMillisecond);

void BM_DepthPlaneThreeCrossingsBeside80000OnAParallelLine(benchmark::State& state) {
    std::vector<std::vector<complex>> lines(2);
    for (int k = 0; k < 3; ++k) lines[0].push_back({100000.0 + 5.0 * k, 0.0});
    for (int k = 0; k < 80000; ++k) lines[1].push_back({2.5 * k, 400.0});
    PlaneBench(state, lines);
}
BENCHMARK(BM_DepthPlaneThreeCrossingsBeside80000OnAParallelLine)->Unit(benchmark::kMillisecond);

// The Delaunay triangulation of the points.
void TriangulateBench(benchmark::State& state, const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<int32_t> points(x.size());
    std::iota(points.begin(), points.end(), int32_t{0});
    size_t triangles = 0;
    for (auto _ : state) {
        const auto made = DelaunayTriangulation(x, y, points);
        triangles = made.size();
        benchmark::DoNotOptimize(made.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_Delaunay100000RandomPoints(benchmark::State& state) {
    std::vector<double> x, y;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0.0, 100000.0);
    for (int i = 0; i < 100000; ++i) {
        x.push_back(u(rng));
        y.push_back(u(rng));
    }
    TriangulateBench(state, x, y);
}
BENCHMARK(BM_Delaunay100000RandomPoints)->Unit(benchmark::kMillisecond);

void BM_Delaunay100000PointsFanAroundACentre(benchmark::State& state) {
    std::vector<double> x = {0.0}, y = {0.0};
    for (int k = 0; k < 99999; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 99999.0;
        x.push_back(50000.0 * std::cos(a));
        y.push_back(50000.0 * std::sin(a));
    }
    TriangulateBench(state, x, y);
}
BENCHMARK(BM_Delaunay100000PointsFanAroundACentre)->Unit(benchmark::kMillisecond);

void BM_Delaunay100000PointsThreeBesideALongParallelLine(benchmark::State& state) {
    std::vector<double> x, y;
    for (int k = 0; k < 3; ++k) x.push_back(50000.0 + 5.0 * k), y.push_back(0.0);
    for (int k = 0; k < 99997; ++k) x.push_back(1.0 * k), y.push_back(1000.0);
    TriangulateBench(state, x, y);
}
BENCHMARK(BM_Delaunay100000PointsThreeBesideALongParallelLine)->Unit(benchmark::kMillisecond);

// A result grid of 200 x 200 cells with values over three decades, on the logarithmic scale.
void BM_BuildGpuBuffers40000Cells(benchmark::State& state) {
    SectionViewerState viewer;
    fdata g;
    for (int i = 0; i <= 200; ++i) g.xNodes.push_back(5.0 * i);
    for (int j = 0; j <= 200; ++j) g.zNodes.push_back(j * (1.0 + 0.01 * j));
    g.cellValues.assign(1, ararofdoubleM(200, arofdoubleM(200)));
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) g.cellValues[0][i][j] = std::pow(10.0, 3.0 * ((i * 7 + j * 13) % 200) / 200.0);
    g.topography = {{0, -10}, {1000, -40}};
    g.vertices = {{500000.0, 6200000.0}, {500800.0, 6200600.0}};  // far from the origin
    viewer.sections.push_back(g);
    BuildSectionPoints(viewer, 1);
    RebuildSection(viewer, 1);
    ComputeSectionExtents(viewer);
    UpdateColorLimits(viewer, true);
    SectionBuffers buffers;
    for (auto _ : state) {
        BuildSectionBuffers(viewer, buffers);
        benchmark::DoNotOptimize(buffers.indices.data());
    }
    state.counters["cells"] = static_cast<double>(viewer.sections[1].cells.size());
    state.counters["vertices"] = static_cast<double>(buffers.texCoords.size());
}
BENCHMARK(BM_BuildGpuBuffers40000Cells)->Unit(benchmark::kMillisecond);

}  // namespace
