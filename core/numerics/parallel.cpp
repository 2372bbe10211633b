#include "core/numerics/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quor {

namespace {

std::atomic<int> threadLimit{0};  // 0: no limit set

#if defined(__GLIBC__)
// The chunked work of a long line makes millions of small blocks on each thread (the shapes of a
// section's picture). A thread's heap grows only by the pages each block asks for, every step
// a call into the system that holds up the other threads: with a top pad of the heaps' largest
// size a thread's heap is made whole at once (address space only: pages are taken when first
// written), and the main heap grows by that much at a time. Set before any thread starts.
const bool heapsGrowInLargeSteps = [] { return mallopt(M_TOP_PAD, 64 << 20) == 1; }();
#endif

}  // namespace

int WorkerThreads() {
    const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int limit = threadLimit.load();
    return limit > 0 ? std::min(cores, limit) : cores;
}

void ForEachChunk(int chunks, const std::function<void(int chunk)>& work) {
    if (chunks <= 0) return;
    const int threads = std::min(WorkerThreads(), chunks);
    if (threads <= 1) {
        for (int c = 0; c < chunks; ++c) work(c);
        return;
    }
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&] {
        for (int c = next++; c < chunks; c = next++) {
            try {
                work(c);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
                next = chunks;  // the chunks not started are left
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(threads - 1));
    for (int i = 1; i < threads; ++i) helpers.emplace_back(run);
    run();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

ScopedWorkerThreads::ScopedWorkerThreads(int threads) : previous_(threadLimit.exchange(std::max(threads, 1))) {}

ScopedWorkerThreads::~ScopedWorkerThreads() { threadLimit = previous_; }

}  // namespace quor
