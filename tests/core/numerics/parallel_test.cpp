#include "core/numerics/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <utility>
#include <stdexcept>
#include <vector>

namespace quor {
namespace {

TEST(Parallel, EveryChunkRunsOnceWhateverTheThreads) {
    for (int threads : {1, 3, 8}) {
        ScopedWorkerThreads limit(threads);
        std::vector<std::atomic<int>> runs(100);
        ForEachChunk(100, [&](int c) { ++runs[static_cast<size_t>(c)]; });
        for (size_t c = 0; c < runs.size(); ++c) EXPECT_EQ(runs[c].load(), 1) << threads << " threads, chunk " << c;
    }
    EXPECT_NO_THROW(ForEachChunk(0, [](int) { throw std::runtime_error("no chunk"); }));
}

TEST(Parallel, AFailingChunkFailsTheWholeAfterTheOthersEnded) {
    ScopedWorkerThreads limit(4);
    std::atomic<int> running{0};
    EXPECT_THROW(ForEachChunk(64,
                              [&](int c) {
                                  ++running;
                                  if (c == 5) {
                                      --running;
                                      throw std::runtime_error("chunk 5");
                                  }
                                  --running;
                              }),
                 std::runtime_error);
    // No chunk is still running once the failure is thrown.
    EXPECT_EQ(running.load(), 0);
}

// Many equal keys: the spread sort keeps their order as the stable sort does, on any threads.
TEST(Parallel, TheSpreadSortIsTheStableSort) {
    std::mt19937 rng(7);
    for (size_t n : {1000u, 200001u}) {
        std::vector<std::pair<int, size_t>> values(n);
        for (size_t i = 0; i < n; ++i) values[i] = {static_cast<int>(rng() % 1000), i};
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        auto expected = values;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        for (int threads : {1, 3, 8}) {
            ScopedWorkerThreads limit(threads);
            auto sorted = values;
            StableSortSpread(sorted.begin(), sorted.end(), byKey);
            EXPECT_TRUE(sorted == expected) << n << " values, " << threads << " threads";
        }
    }
}

TEST(Parallel, TheLimitHoldsWhileItLives) {
    const int cores = WorkerThreads();
    {
        ScopedWorkerThreads one(1);
        EXPECT_EQ(WorkerThreads(), 1);
    }
    EXPECT_EQ(WorkerThreads(), cores);
}

// The spare capacity touched before a large resize: the elements, the size and the capacity
// stay as they were, and the resize that follows gives the values it always gives.
TEST(Parallel, TouchingTheSpareCapacityChangesNothingHeld) {
    for (size_t spare : {size_t{0}, size_t{1000}, size_t{5} << 20}) {
        std::vector<int64_t> v(1234);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int64_t>(i * 7);
        v.reserve(v.size() + spare);
        const size_t capacity = v.capacity();
        TouchSpareCapacity(v);
        ASSERT_EQ(v.size(), 1234u);
        EXPECT_EQ(v.capacity(), capacity);
        for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], static_cast<int64_t>(i * 7));
        v.resize(capacity, -1);
        EXPECT_EQ(v.back(), spare == 0 ? static_cast<int64_t>(1233 * 7) : -1);
    }
}

}  // namespace
}  // namespace quor
