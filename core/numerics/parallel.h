// Work spread over a few threads with a result that does not depend on how many: the work is cut
// into chunks fixed by the caller, each chunk writes only its own output, and the caller joins the
// outputs in chunk order. The thread count only decides how fast.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace quor {

// Threads the chunked work may use: the processor's cores, at most 8; at least 1.
int WorkerThreads();

// Runs work(c) for every chunk c in 0 .. chunks - 1, on up to WorkerThreads() threads (the
// calling one among them), and returns when all are done. The first exception a chunk throws is
// thrown again here once the others have finished.
void ForEachChunk(int chunks, const std::function<void(int chunk)>& work);

// std::stable_sort of [first, last) by less, its parts sorted on several threads and merged in
// rounds (each merge stable): the order is the one stable order, whatever the threads.
template <class It, class Less>
void StableSortSpread(It first, It last, Less less) {
    const std::ptrdiff_t n = last - first;
    const int parts = static_cast<int>(std::min<std::ptrdiff_t>(WorkerThreads(), n / 65536));
    if (parts <= 1) {
        std::stable_sort(first, last, less);
        return;
    }
    std::vector<It> bound(static_cast<size_t>(parts) + 1);
    for (int p = 0; p <= parts; ++p) bound[static_cast<size_t>(p)] = first + n * p / parts;
    ForEachChunk(parts, [&](int p) { std::stable_sort(bound[static_cast<size_t>(p)], bound[static_cast<size_t>(p) + 1], less); });
    for (size_t width = 1; width < static_cast<size_t>(parts); width *= 2) {
        const int merges = static_cast<int>((static_cast<size_t>(parts) + 2 * width - 1) / (2 * width));
        ForEachChunk(merges, [&](int m) {
            const size_t a = static_cast<size_t>(m) * 2 * width, b = std::min(a + width, static_cast<size_t>(parts)),
                         c = std::min(a + 2 * width, static_cast<size_t>(parts));
            if (b < c) std::inplace_merge(bound[a], bound[b], bound[c], less);
        });
    }
}

// Touches the storage of v between its size and its capacity on several threads, a byte per page,
// so that a resize into it finds the pages mapped: the first write to each page of a fresh block
// of hundreds of megabytes costs far more than the write, and a resize makes them one by one.
template <class T>
void TouchSpareCapacity(std::vector<T>& v) {
    constexpr size_t kPage = 4096, kChunk = size_t{1} << 21;
    auto* from = reinterpret_cast<unsigned char*>(v.data() + v.size());
    auto* to = reinterpret_cast<unsigned char*>(v.data() + v.capacity());
    const size_t bytes = static_cast<size_t>(to - from);
    if (bytes < 4 * kChunk) return;
    ForEachChunk(static_cast<int>((bytes + kChunk - 1) / kChunk), [&](int c) {
        unsigned char* begin = from + static_cast<size_t>(c) * kChunk;
        unsigned char* end = from + std::min(bytes, (static_cast<size_t>(c) + 1) * kChunk);
        for (unsigned char* page = begin; page < end; page += kPage) *static_cast<volatile unsigned char*>(page) = 0;
    });
}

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
