// Speed of the numeric utility routines the forward model and the analyses call in their loops.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/numerics/arrayops.h"
#include "core/numerics/complexmath.h"
#include "core/numerics/linalg.h"
#include "core/numerics/numtext.h"

namespace {

using namespace quor;

void BM_ComplexTanh(benchmark::State& state) {
    complex z{0.3, 1.1};
    for (auto _ : state) {
        z.re = z.re < 5 ? z.re + 0.001 : 0.3;
        benchmark::DoNotOptimize(ComplexTanh(z));
    }
}
BENCHMARK(BM_ComplexTanh);

void BM_BesselK0K1(benchmark::State& state) {
    double x = 0.1;
    for (auto _ : state) {
        x = x < 6 ? x + 0.01 : 0.1;
        benchmark::DoNotOptimize(BesselK0Complex({x, 0.5 * x}));
        benchmark::DoNotOptimize(BesselK1Complex({x, 0.5 * x}));
    }
}
BENCHMARK(BM_BesselK0K1);

ararofdoubleM symmetricMatrix(size_t n) {
    ararofdoubleM a(n, arofdoubleM(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) a[i][j] = 1.0 / (1.0 + static_cast<double>(i + j)) + (i == j ? 1.0 : 0.0);
    return a;
}

void BM_SvdInverse(benchmark::State& state) {
    const ararofdoubleM a = symmetricMatrix(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SvdInverse(a));
}
BENCHMARK(BM_SvdInverse)->Arg(10)->Arg(40);

void BM_JacobiEigen(benchmark::State& state) {
    const ararofdoubleM a = symmetricMatrix(static_cast<size_t>(state.range(0)));
    arofdoubleM d;
    ararofdoubleM v;
    int rotations = 0;
    for (auto _ : state) {
        ararofdoubleM work = a;
        JacobiEigen(work, d, v, rotations);
        benchmark::DoNotOptimize(d.data());
    }
}
BENCHMARK(BM_JacobiEigen)->Arg(10)->Arg(40);

void BM_SplineInterpolateArray(benchmark::State& state) {
    arofdoubleM xs, ys, us;
    for (int i = 0; i < 40; ++i) {
        xs.push_back(std::pow(10.0, 0.1 * i));
        ys.push_back(std::log(xs.back()) * std::sin(0.3 * i));
    }
    for (int i = 0; i < 200; ++i) us.push_back(std::pow(10.0, 0.02 * i));
    for (auto _ : state) benchmark::DoNotOptimize(SplineInterpolateArray(us, xs, ys));
}
BENCHMARK(BM_SplineInterpolateArray);

// The robust mean of a well log (the norming of an imported curve): 20 000 samples; with a
// second argument of 1, one of them infinite (no data: the time stays that of the others).
void BM_RobustMeanOfALog(benchmark::State& state) {
    arofdoubleM values;
    uint64_t seed = 88172645463325252ull;
    for (int i = 0; i < state.range(0); ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        values.push_back(3.0 + std::sin(0.01 * i) + static_cast<double>(seed % 1000) * 1e-3);
    }
    if (state.range(1) == 1) values[values.size() / 3] = std::numeric_limits<double>::infinity();
    for (auto _ : state) benchmark::DoNotOptimize(RobustMean(values));
}
BENCHMARK(BM_RobustMeanOfALog)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);

// A line of "(" that never close (a damaged or binary file picked as data) read as a position
// line and as a counted row: the time grows with the line's length, not with its square
// (compare the times per word at 8, 32 and 128 KB).
void BM_LineOfOpeners(benchmark::State& state) {
    std::string line;
    for (int64_t i = 0; i < state.range(0); ++i) line += "( ";
    line += "5 7";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseValueList(line));
        benchmark::DoNotOptimize(ReadCountedRow(line, 3));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LineOfOpeners)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
