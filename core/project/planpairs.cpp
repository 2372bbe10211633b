#include "core/project/planpairs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>

#include "core/project/linegeometry.h"

namespace quor {

namespace {

bool finitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// The first pair of the scan order among located points of which one has an infinite
// coordinate. Such a pair is infinitely far apart exactly when, in X or in Y, the two differ and
// one of them is infinite (hypot of an infinite difference is infinite even beside a NaN; equal
// infinities differ by NaN): that is, when the two points differ in the kind of their X or of
// their Y (+inf, -inf or finite). Infinitely far is the largest distance there is, and no pair
// without an infinite coordinate comes near it; so the pair found is the first point together
// with the first later point of another kind, and nothing when all points are of one kind (every
// distance is then NaN, never farther than the 0 the scan starts from).
std::optional<std::pair<size_t, size_t>> firstInfinitePair(const std::vector<double>& x, const std::vector<double>& y,
                                                           const std::vector<size_t>& located) {
    const auto kind = [](double v) { return std::isinf(v) ? (v > 0 ? 1 : 2) : 0; };
    const auto kinds = [&](size_t i) { return std::pair{kind(x[i]), kind(y[i])}; };
    const size_t first = located.front();
    for (size_t k = 1; k < located.size(); ++k)
        if (kinds(located[k]) != kinds(first)) return std::pair{first, located[k]};
    return std::nullopt;
}

// The farthest pair of distinct finite plan positions by a search over a k-d tree of the
// positions, pairing nodes and leaving out every pair of nodes whose positions cannot be as far
// apart as the best pair found so far.
class FarthestSearch {
public:
    // qx, qy: the quartered coordinates of the positions; first: the lowest index of the points
    // at each position.
    FarthestSearch(std::vector<double> qx, std::vector<double> qy, std::vector<size_t> first)
        : qx_(std::move(qx)), qy_(std::move(qy)), first_(std::move(first)) {}

    std::pair<size_t, size_t> run() {
        order_.resize(qx_.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
        nodes_.reserve(2 * order_.size() / kLeafSize + 2);
        build(0, order_.size());
        seed();
        std::vector<std::pair<int32_t, int32_t>> stack{{0, 0}};
        while (!stack.empty()) {
            const auto [a, b] = stack.back();
            stack.pop_back();
            if (bound(nodes_[a], nodes_[b]) < best_) continue;
            const Node& na = nodes_[a];
            const Node& nb = nodes_[b];
            if (a == b) {
                if (na.left < 0) {
                    for (size_t i = na.begin; i < na.end; ++i)
                        for (size_t j = i + 1; j < na.end; ++j) consider(order_[i], order_[j]);
                } else {
                    stack.push_back({na.left, na.left});
                    stack.push_back({na.right, na.right});
                    stack.push_back({na.left, na.right});
                }
                continue;
            }
            if (na.left < 0 && nb.left < 0) {
                for (size_t i = na.begin; i < na.end; ++i)
                    for (size_t j = nb.begin; j < nb.end; ++j) consider(order_[i], order_[j]);
                continue;
            }
            // Split the larger node; the more promising pair is looked at first.
            const bool splitA = nb.left < 0 || (na.left >= 0 && na.end - na.begin >= nb.end - nb.begin);
            const Node& split = splitA ? na : nb;
            const int32_t other = splitA ? b : a;
            const double toLeft = bound(nodes_[split.left], nodes_[other]);
            const double toRight = bound(nodes_[split.right], nodes_[other]);
            if (toLeft < toRight) {
                stack.push_back({split.left, other});
                stack.push_back({split.right, other});
            } else {
                stack.push_back({split.right, other});
                stack.push_back({split.left, other});
            }
        }
        return {lo_, hi_};
    }

private:
    static constexpr size_t kLeafSize = 8;

    struct Node {
        size_t begin = 0, end = 0;
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        int32_t left = -1, right = -1;
    };

    // The node of order_[begin, end), split at the median of its wider side.
    int32_t build(size_t begin, size_t end) {
        const int32_t id = static_cast<int32_t>(nodes_.size());
        nodes_.emplace_back();
        Node n;
        n.begin = begin, n.end = end;
        n.minX = n.maxX = qx_[order_[begin]];
        n.minY = n.maxY = qy_[order_[begin]];
        for (size_t k = begin + 1; k < end; ++k) {
            const uint32_t p = order_[k];
            n.minX = std::min(n.minX, qx_[p]), n.maxX = std::max(n.maxX, qx_[p]);
            n.minY = std::min(n.minY, qy_[p]), n.maxY = std::max(n.maxY, qy_[p]);
        }
        if (end - begin > kLeafSize) {
            // The widths are compared halved, so that they stay finite.
            const bool alongX = n.maxX / 2 - n.minX / 2 >= n.maxY / 2 - n.minY / 2;
            const std::vector<double>& key = alongX ? qx_ : qy_;
            const size_t mid = begin + (end - begin) / 2;
            std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(begin),
                             order_.begin() + static_cast<std::ptrdiff_t>(mid),
                             order_.begin() + static_cast<std::ptrdiff_t>(end),
                             [&](uint32_t p, uint32_t q) { return key[p] < key[q]; });
            n.left = build(begin, mid);
            n.right = build(mid, end);
        }
        nodes_[static_cast<size_t>(id)] = n;
        return id;
    }

    // Not less than the distance of any position of a from any of b as computed: the differences of the boxes' far sides (a rounded difference never exceeds
    // the rounded difference of values farther apart), their hypot widened by more than its
    // error.
    static double bound(const Node& a, const Node& b) {
        const double dx = std::max(a.maxX - b.minX, b.maxX - a.minX);
        const double dy = std::max(a.maxY - b.minY, b.maxY - a.minY);
        return std::hypot(dx, dy) * (1.0 + 0x1p-50) + 0x1p-1070;
    }

    // A pair of positions: the first pair of their points in the scan order, at their distance.
    void consider(uint32_t p, uint32_t q) {
        size_t i = first_[p], j = first_[q];
        if (j < i) std::swap(i, j), std::swap(p, q);
        const double d = std::hypot(qx_[q] - qx_[p], qy_[q] - qy_[p]);
        if (d > best_ || (d == best_ && (i < lo_ || (i == lo_ && j < hi_)))) best_ = d, lo_ = i, hi_ = j;
    }

    // A first best pair among the positions at the extremes of X, Y and the two diagonals, so
    // that most pairs of nodes are left out from the start.
    void seed() {
        std::array<uint32_t, 8> extreme{};
        extreme.fill(0);
        for (uint32_t p = 1; p < qx_.size(); ++p) {
            const double s = qx_[p] / 2 + qy_[p] / 2, t = qx_[p] / 2 - qy_[p] / 2;
            const auto sum = [&](uint32_t q) { return qx_[q] / 2 + qy_[q] / 2; };
            const auto diff = [&](uint32_t q) { return qx_[q] / 2 - qy_[q] / 2; };
            if (qx_[p] < qx_[extreme[0]]) extreme[0] = p;
            if (qx_[p] > qx_[extreme[1]]) extreme[1] = p;
            if (qy_[p] < qy_[extreme[2]]) extreme[2] = p;
            if (qy_[p] > qy_[extreme[3]]) extreme[3] = p;
            if (s < sum(extreme[4])) extreme[4] = p;
            if (s > sum(extreme[5])) extreme[5] = p;
            if (t < diff(extreme[6])) extreme[6] = p;
            if (t > diff(extreme[7])) extreme[7] = p;
        }
        for (size_t u = 0; u < extreme.size(); ++u)
            for (size_t v = u + 1; v < extreme.size(); ++v)
                if (extreme[u] != extreme[v]) consider(extreme[u], extreme[v]);
    }

    std::vector<double> qx_, qy_;
    std::vector<size_t> first_;
    std::vector<uint32_t> order_;
    std::vector<Node> nodes_;
    double best_ = 0.0;
    size_t lo_ = 0, hi_ = 0;
};

}  // namespace

std::optional<std::pair<size_t, size_t>> FarthestPlanPair(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = std::min(x.size(), y.size());
    std::vector<size_t> located;
    located.reserve(n);
    bool allFinite = true;
    for (size_t i = 0; i < n; ++i) {
        if (!HasPlanLocation(x[i], y[i])) continue;
        located.push_back(i);
        allFinite = allFinite && finitePoint(x[i], y[i]);
    }
    if (located.size() < 2) return std::nullopt;
    if (!allFinite) return firstInfinitePair(x, y, located);

    // Points at one place (in quartered coordinates, which alone decide the distance) are one
    // position: their distance is 0, and a pair of positions is found first through the lowest
    // index of each.
    const auto quarter = [](double v) { return std::ldexp(v, -2); };
    std::vector<size_t> sorted = located;
    std::vector<double> qx(n), qy(n);
    for (size_t i : located) qx[i] = quarter(x[i]), qy[i] = quarter(y[i]);
    std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
        if (qx[a] != qx[b]) return qx[a] < qx[b];
        if (qy[a] != qy[b]) return qy[a] < qy[b];
        return a < b;
    });
    std::vector<double> px, py;
    std::vector<size_t> first;
    for (size_t k = 0; k < sorted.size(); ++k) {
        const size_t i = sorted[k];
        if (k > 0 && qx[i] == qx[sorted[k - 1]] && qy[i] == qy[sorted[k - 1]]) continue;
        px.push_back(qx[i]), py.push_back(qy[i]), first.push_back(i);
    }
    if (px.size() < 2) return std::nullopt;
    return FarthestSearch(std::move(px), std::move(py), std::move(first)).run();
}

namespace {

// Whether two of the points (indices into x and y, every coordinate finite) lie near each other in
// X and in Y: near(d) of the computed difference of their X and of their Y. near must hold for
// a difference exactly when it holds for every smaller one. A sweep along X: the window holds the
// points near the current one in X, ordered by Y. A rounded difference grows with the values'
// distance, so when any point of the window is near in Y, the nearest below or above it in Y is.
template <class Near>
bool twoNear(const std::vector<double>& x, const std::vector<double>& y, std::vector<size_t> points, Near near) {
    std::sort(points.begin(), points.end(), [&](size_t a, size_t b) { return x[a] != x[b] ? x[a] < x[b] : y[a] < y[b]; });
    std::deque<size_t> window;
    std::set<std::pair<double, size_t>> byY;
    for (size_t i : points) {
        while (!window.empty() && !near(x[i] - x[window.front()])) {
            byY.erase({y[window.front()], window.front()});
            window.pop_front();
        }
        const auto above = byY.lower_bound({y[i], 0});
        if (above != byY.end() && near(std::fabs(y[i] - above->first))) return true;
        if (above != byY.begin() && near(std::fabs(y[i] - std::prev(above)->first))) return true;
        window.push_back(i);
        byY.insert({y[i], i});
    }
    return false;
}

}  // namespace

bool PlanPositionShared(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = std::min(x.size(), y.size());
    // Two points without a location are not told apart. A located point with an infinite
    // coordinate is near no other (its difference from any is infinite or NaN).
    size_t unlocated = 0;
    std::vector<size_t> points;
    points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!HasPlanLocation(x[i], y[i])) {
            if (++unlocated >= 2) return true;
        } else if (finitePoint(x[i], y[i])) {
            points.push_back(i);
        }
    }
    return twoNear(x, y, std::move(points), [](double d) { return d <= 1e-7; });
}

bool TwoPointsCloserThan(const std::vector<double>& x, const std::vector<double>& y, double limit) {
    const size_t n = std::min(x.size(), y.size());
    // A point with a coordinate that is not finite is near no other (its difference from any is
    // infinite or NaN).
    std::vector<size_t> points;
    points.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (finitePoint(x[i], y[i])) points.push_back(i);
    return twoNear(x, y, std::move(points), [limit](double d) { return d < limit; });
}

}  // namespace quor
