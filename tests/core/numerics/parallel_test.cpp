#include "core/numerics/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(Parallel, TheLimitHoldsWhileItLives) {
    const int cores = WorkerThreads();
    {
        ScopedWorkerThreads one(1);
        EXPECT_EQ(WorkerThreads(), 1);
    }
    EXPECT_EQ(WorkerThreads(), cores);
}

}  // namespace
}  // namespace quor
