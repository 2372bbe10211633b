// An exact checker of plane triangulations for points of any finite double coordinates, kept
// apart from the code it checks: integers of any size in signed limbs of 24 bits (every double
// is an integer times a power of two), the orientation and circle tests in them, and the
// invariants of a Delaunay triangulation of a point set: every distinct point a vertex, triangles
// counter-clockwise that meet edge to edge and whose areas sum to the convex hull's area, and
// the empty-circle property across every inner edge (which makes it hold for every point).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hull_area.h"

namespace quor::test {

// A signed integer: the sum of limbs[k] * 2^(24 k). Limbs may be out of range between
// normalisations; `normal` brings every limb below the top into 0..2^24-1 and the top one
// holding the sign.
class Exact {
public:
    Exact() = default;
    // Not explicit: the hull helper starts its sums from 0.
    Exact(int64_t v) : limbs_{v} { normal(); }

    // m * 2^shift for shift >= 0.
    static Exact Shifted(int64_t m, int shift) {
        Exact e;
        e.limbs_.assign(static_cast<size_t>(shift / 24), 0);
        const bool negative = m < 0;
        uint64_t u = negative ? 0 - static_cast<uint64_t>(m) : static_cast<uint64_t>(m);
        while (u != 0) {
            e.limbs_.push_back(static_cast<int64_t>(u & 0xffffff));
            u >>= 24;
        }
        for (int64_t& l : e.limbs_) l *= int64_t{1} << (shift % 24);
        if (negative)
            for (int64_t& l : e.limbs_) l = -l;
        e.normal();
        return e;
    }

    int sign() const {
        for (size_t k = limbs_.size(); k-- > 0;)
            if (limbs_[k] != 0) return limbs_[k] > 0 ? 1 : -1;
        return 0;
    }

    friend Exact operator+(const Exact& a, const Exact& b) { return combine(a, b, 1); }
    friend Exact operator-(const Exact& a, const Exact& b) { return combine(a, b, -1); }
    friend Exact operator*(const Exact& a, const Exact& b) {
        Exact out;
        if (a.limbs_.empty() || b.limbs_.empty()) return out;
        out.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
        for (size_t i = 0; i < a.limbs_.size(); ++i)
            for (size_t j = 0; j < b.limbs_.size(); ++j) out.limbs_[i + j] += a.limbs_[i] * b.limbs_[j];
        out.normal();
        return out;
    }
    Exact& operator+=(const Exact& b) { return *this = *this + b; }
    friend bool operator==(const Exact& a, const Exact& b) { return (a - b).sign() == 0; }
    friend bool operator<(const Exact& a, const Exact& b) { return (a - b).sign() < 0; }
    friend bool operator<=(const Exact& a, int zero) { return a.sign() <= 0 && zero == 0; }

private:
    static Exact combine(const Exact& a, const Exact& b, int64_t sign) {
        Exact out;
        out.limbs_.assign(std::max(a.limbs_.size(), b.limbs_.size()), 0);
        for (size_t k = 0; k < a.limbs_.size(); ++k) out.limbs_[k] += a.limbs_[k];
        for (size_t k = 0; k < b.limbs_.size(); ++k) out.limbs_[k] += sign * b.limbs_[k];
        out.normal();
        return out;
    }

    // Carries with floor division: every limb but the top one in 0..2^24-1.
    void normal() {
        constexpr int64_t base = int64_t{1} << 24;
        int64_t carry = 0;
        for (int64_t& l : limbs_) {
            const int64_t c = l + carry;
            carry = c >= 0 ? c / base : -((-c + base - 1) / base);
            l = c - carry * base;
        }
        while (carry != 0 && carry != -1) {
            const int64_t c = carry;
            carry = c >= 0 ? c / base : -((-c + base - 1) / base);
            limbs_.push_back(c - carry * base);
        }
        if (carry == -1) limbs_.push_back(-1);
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<int64_t> limbs_;
};

// Doubles as integers over a common power of two (the smallest among them).
inline std::vector<Exact> ExactOver(const std::vector<double>& v) {
    std::vector<int64_t> mantissa(v.size(), 0);
    std::vector<int> exponent(v.size(), 0);
    int base = 0;
    bool any = false;
    for (size_t k = 0; k < v.size(); ++k) {
        if (v[k] == 0) continue;
        int e = 0;
        mantissa[k] = static_cast<int64_t>(std::ldexp(std::frexp(v[k], &e), 64 - 11));
        exponent[k] = e - 53;
        base = any ? std::min(base, exponent[k]) : exponent[k];
        any = true;
    }
    std::vector<Exact> out;
    for (size_t k = 0; k < v.size(); ++k) out.push_back(Exact::Shifted(mantissa[k], v[k] == 0 ? 0 : exponent[k] - base));
    return out;
}

inline int ExactOrient(double ax, double ay, double bx, double by, double cx, double cy) {
    const auto v = ExactOver({ax, ay, bx, by, cx, cy});
    return ((v[2] - v[0]) * (v[5] - v[1]) - (v[3] - v[1]) * (v[4] - v[0])).sign();
}

// +1 when d lies inside the circle through the counter-clockwise a, b, c.
inline int ExactInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const auto v = ExactOver({ax, ay, bx, by, cx, cy, dx, dy});
    Exact row[3][3];
    for (size_t k = 0; k < 3; ++k) {
        const Exact px = v[2 * k] - v[6], py = v[2 * k + 1] - v[7];
        row[k][0] = px;
        row[k][1] = py;
        row[k][2] = px * px + py * py;
    }
    const Exact det = row[0][0] * (row[1][1] * row[2][2] - row[1][2] * row[2][1]) -
                      row[0][1] * (row[1][0] * row[2][2] - row[1][2] * row[2][0]) +
                      row[0][2] * (row[1][0] * row[2][1] - row[1][1] * row[2][0]);
    return det.sign();
}

// What is wrong with `tris` as the Delaunay triangulation of the points `points` (indices into
// x and y, those with a coordinate that is not finite left out; of points at one place the
// last listed used): empty when nothing.
inline std::string DelaunayFaults(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<int32_t>& points, const std::vector<std::array<int32_t, 3>>& tris) {
    std::ostringstream out;
    // The point used at each place.
    std::map<std::pair<double, double>, int32_t> place;
    for (int32_t p : points) {
        const size_t i = static_cast<size_t>(p);
        if (p < 0 || i >= x.size() || i >= y.size() || !std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        place[{x[i] == 0 ? 0.0 : x[i], y[i] == 0 ? 0.0 : y[i]}] = p;
    }
    std::vector<double> px, py;
    for (const auto& [at, p] : place) px.push_back(at.first), py.push_back(at.second);
    auto xy = [&](int32_t p) { return std::pair<double, double>{x[static_cast<size_t>(p)], y[static_cast<size_t>(p)]}; };
    // Triangles counter-clockwise, of the points used, meeting edge to edge.
    std::map<std::pair<int32_t, int32_t>, int32_t> across;  // directed edge -> opposite corner
    std::vector<bool> isVertex(x.size(), false);
    for (const auto& t : tris) {
        for (int32_t p : t) {
            if (p < 0 || static_cast<size_t>(p) >= x.size()) return "a corner out of range";
            auto it = place.find(xy(p));
            if (it == place.end() || it->second != p) out << "corner " << p << " is not the point used there; ";
            isVertex[static_cast<size_t>(p)] = true;
        }
        const auto [ax, ay] = xy(t[0]);
        const auto [bx, by] = xy(t[1]);
        const auto [cx, cy] = xy(t[2]);
        if (ExactOrient(ax, ay, bx, by, cx, cy) <= 0) out << "triangle " << t[0] << "," << t[1] << "," << t[2] << " not counter-clockwise; ";
        for (size_t k = 0; k < 3; ++k)
            if (!across.emplace(std::pair{t[k], t[(k + 1) % 3]}, t[(k + 2) % 3]).second)
                out << "edge " << t[k] << "-" << t[(k + 1) % 3] << " twice on one side; ";
    }
    // Every place a vertex; none when the points lie on one line.
    bool oneLine = true;
    for (size_t k = 2; k < px.size() && oneLine; ++k) oneLine = ExactOrient(px[0], py[0], px[1], py[1], px[k], py[k]) == 0;
    if (oneLine) {
        if (!tris.empty()) out << "triangles of points on one line; ";
        return out.str();
    }
    for (const auto& [at, p] : place)
        if (!isVertex[static_cast<size_t>(p)]) out << "point " << p << " is no vertex; ";
    // Areas: twice the triangles' sum against twice the hull's, in integers over one power of two.
    std::vector<double> all;
    for (const auto& [at, p] : place) all.push_back(at.first), all.push_back(at.second);
    const std::vector<Exact> e = ExactOver(all);
    std::map<std::pair<double, double>, size_t> slot;
    size_t k = 0;
    for (const auto& [at, p] : place) slot[at] = k++;
    auto corner = [&](int32_t p) {
        const size_t s = slot[xy(p)];
        return std::array<Exact, 2>{e[2 * s], e[2 * s + 1]};
    };
    Exact area;
    for (const auto& t : tris) area += TwiceTurn<Exact>(corner(t[0]), corner(t[1]), corner(t[2]));
    std::vector<std::array<Exact, 2>> hullPoints;
    for (size_t s = 0; s < px.size(); ++s) hullPoints.push_back({e[2 * s], e[2 * s + 1]});
    if (!(area == TwiceHullArea<Exact>(std::move(hullPoints)))) out << "the triangles' area is not the hull's; ";
    // Empty circles: across every inner edge the opposite corner lies outside or on the circle.
    for (const auto& [edge, c] : across) {
        auto other = across.find({edge.second, edge.first});
        if (edge.first > edge.second || other == across.end()) continue;  // each inner edge once
        const auto [ax, ay] = xy(edge.first);
        const auto [bx, by] = xy(edge.second);
        const auto [cx, cy] = xy(c);
        const auto [dx, dy] = xy(other->second);
        if (ExactInCircle(ax, ay, bx, by, cx, cy, dx, dy) > 0)
            out << "point " << other->second << " inside the circle of " << edge.first << "," << edge.second << "," << c << "; ";
    }
    return out.str();
}

}  // namespace quor::test
