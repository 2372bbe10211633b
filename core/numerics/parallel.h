// Work spread over a few threads with a result that does not depend on how many: the work is cut
// into chunks fixed by the caller, each chunk writes only its own output, and the caller joins the
// outputs in chunk order. The thread count only decides how fast.
#pragma once

#include <functional>

namespace quor {

// Threads the chunked work may use: the processor's cores, at most 8; at least 1.
int WorkerThreads();

// Runs work(c) for every chunk c in 0 .. chunks - 1, on up to WorkerThreads() threads (the
// calling one among them), and returns when all are done. The first exception a chunk throws is
// thrown again here once the others have finished.
void ForEachChunk(int chunks, const std::function<void(int chunk)>& work);

// While one lives, the chunked work runs on at most `threads` threads (1: all on the caller's);
// for comparing a spread result with the serial one.
class ScopedWorkerThreads {
public:
    explicit ScopedWorkerThreads(int threads);
    ~ScopedWorkerThreads();
    ScopedWorkerThreads(const ScopedWorkerThreads&) = delete;
    ScopedWorkerThreads& operator=(const ScopedWorkerThreads&) = delete;

private:
    int previous_;
};

}  // namespace quor
