/*
 * Orders stations by their line position with a stable sort that puts non-finite positions last.
 * It inverts that order into ranks and answers neighbour and walk queries from the pair. LineOrder
 * computes order_ and rank_ once, in its constructor. Each free function builds a fresh LineOrder,
 * so every call sorts all the stations again.
 */
#include "core/project/lineorder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quor {

std::vector<int> StationsAlongLine(const StationArray& stations) { return StationsAlongLine(stations.items()); }

std::vector<int> StationsAlongLine(const std::vector<StationData>& stations) {
    std::vector<int> order(stations.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](int i) { return stations[static_cast<size_t>(i)].linePos; };
    // The stable sort keeps index order among equal positions and among non-finite ones, which
    // compare equal. Positions {3, NaN, 1, 3} give the order {2, 0, 3, 1}.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const double pa = key(a), pb = key(b);
        const bool fa = std::isfinite(pa), fb = std::isfinite(pb);
        if (fa != fb) return fa;  // a usable position before none
        return fa && pa < pb;
    });
    return order;
}

std::vector<int> RanksAlongLine(const std::vector<int>& order) {
    // An index the order does not name keeps -1; negative or out-of-range entries are skipped.
    std::vector<int> rank(order.size(), -1);
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] >= 0 && static_cast<size_t>(order[k]) < rank.size()) rank[static_cast<size_t>(order[k])] = static_cast<int>(k);
    return rank;
}

// Sorts the whole array on every call; a caller with repeated queries should keep a LineOrder.
int StationAlongLine(const StationArray& stations, int s, int step) { return LineOrder(stations).step(s, step); }

LineOrder::LineOrder(const StationArray& stations) : order_(StationsAlongLine(stations)), rank_(RanksAlongLine(order_)) {}

int LineOrder::place(int s) const {
    if (s < 0 || s >= size()) return -1;
    return rank_[static_cast<size_t>(s)];
}

int LineOrder::station(int p) const {
    if (p < 0 || p >= size()) return -1;
    return order_[static_cast<size_t>(p)];
}

int LineOrder::step(int s, int step) const {
    const int p = place(s);
    if (p < 0) return -1;
    // Example: p = 0 with step -1 gives k = -1, past the start, so the result is -1.
    const long k = static_cast<long>(p) + step;
    if (k < 0 || k >= static_cast<long>(size())) return -1;
    return order_[static_cast<size_t>(k)];
}

std::vector<int> LineOrder::from(int s, LineDirection direction) const {
    std::vector<int> stations;
    const int p = place(s);
    if (p < 0) return stations;
    // Both directions include s itself first; ToStart walks down to place 0.
    if (direction == LineDirection::ToEnd)
        for (int k = p; k < size(); ++k) stations.push_back(order_[static_cast<size_t>(k)]);
    else
        for (int k = p; k >= 0; --k) stations.push_back(order_[static_cast<size_t>(k)]);
    return stations;
}

int NextStationAlongLine(const StationArray& stations, int s) { return LineOrder(stations).next(s); }

int PreviousStationAlongLine(const StationArray& stations, int s) { return LineOrder(stations).previous(s); }

std::vector<int> StationsFromAlongLine(const StationArray& stations, int s, LineDirection direction) {
    return LineOrder(stations).from(s, direction);
}

// The copies lose their original indices; only the order remains.
std::vector<StationData> StationsInLineOrder(const StationArray& stations) {
    std::vector<StationData> list;
    list.reserve(stations.size());
    for (int i : StationsAlongLine(stations)) list.push_back(stations[static_cast<size_t>(i)]);
    return list;
}

}  // namespace quor
