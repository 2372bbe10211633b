#include "core/project/lineorder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quor {

std::vector<int> StationsAlongLine(const StationArray& stations) {
    std::vector<int> order(stations.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](int i) { return stations[static_cast<size_t>(i)].linePos; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const double pa = key(a), pb = key(b);
        const bool fa = std::isfinite(pa), fb = std::isfinite(pb);
        if (fa != fb) return fa;  // a usable position before none
        return fa && pa < pb;
    });
    return order;
}

std::vector<int> RanksAlongLine(const std::vector<int>& order) {
    std::vector<int> rank(order.size(), -1);
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] >= 0 && static_cast<size_t>(order[k]) < rank.size()) rank[static_cast<size_t>(order[k])] = static_cast<int>(k);
    return rank;
}

int StationAlongLine(const StationArray& stations, int s, int step) {
    if (s < 0 || static_cast<size_t>(s) >= stations.size()) return -1;
    const std::vector<int> order = StationsAlongLine(stations);
    const std::vector<int> rank = RanksAlongLine(order);
    const long k = static_cast<long>(rank[static_cast<size_t>(s)]) + step;
    if (k < 0 || k >= static_cast<long>(order.size())) return -1;
    return order[static_cast<size_t>(k)];
}

}  // namespace quor
