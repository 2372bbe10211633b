#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/numerics/parallel.h"
#include "ui/section/sectiondata.h"

namespace quor {
namespace {

double signedArea(const PseudoSectionData& d, const dTriangle& t) {
    const dVertex3d& a = d.vertices[static_cast<size_t>(t.vertex[0])];
    const dVertex3d& b = d.vertices[static_cast<size_t>(t.vertex[1])];
    const dVertex3d& c = d.vertices[static_cast<size_t>(t.vertex[2])];
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

bool inside(const PseudoSectionData& d, const dTriangle& t, double x, double y) {
    double s[3];
    for (int k = 0; k < 3; ++k) {
        const dVertex3d& a = d.vertices[static_cast<size_t>(t.vertex[static_cast<size_t>(k)])];
        const dVertex3d& b = d.vertices[static_cast<size_t>(t.vertex[static_cast<size_t>((k + 1) % 3)])];
        s[k] = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    }
    return (s[0] < 0 && s[1] < 0 && s[2] < 0) || (s[0] > 0 && s[1] > 0 && s[2] > 0);
}

// How many triangles cover (x, y).
int cover(const PseudoSectionData& d, double x, double y) {
    int n = 0;
    for (int t = 1; t <= d.triangleCount; ++t) n += inside(d, d.triangles[static_cast<size_t>(t)], x, y);
    return n;
}

std::unique_ptr<PseudoSectionData> fill(const std::vector<std::array<double, 3>>& pts) {
    auto d = std::make_unique<PseudoSectionData>();
    for (const auto& p : pts) d->AddPoint(false, p[0], p[1], p[2]);
    d->Retriangulate(true);
    return d;
}

// The 2 % and 98 % values: those of the whole ascending order (NaN last), or the smallest and the
// largest where the two are equal; sets of every size, with repeated values and missing ones.
TEST(Triangulation, PercentileRangeIsThatOfTheSortedValues) {
    std::mt19937 rng(3);
    for (size_t n : {1u, 2u, 3u, 49u, 50u, 51u, 1000u}) {
        for (int variant = 0; variant < 3; ++variant) {
            PseudoSectionData d;
            std::vector<double> values;
            for (size_t i = 0; i < n; ++i) {
                double v = static_cast<double>(rng() % (variant == 1 ? 3 : 200));  // variant 1: few distinct values
                if (variant == 2 && rng() % 10 == 0) v = std::nan("");
                values.push_back(v);
                d.AddPoint(false, static_cast<double>(i), 1.0, v);
            }
            std::sort(values.begin(), values.end(), [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); });
            const size_t k = std::min(static_cast<size_t>(std::nearbyint(static_cast<double>(n) * 0.02)), n - 1);
            double low = values[k], high = values[n - 1 - k];
            if (low == high) low = values.front(), high = values.back();
            double gotLow = 0, gotHigh = 0;
            d.PercentileRange(gotLow, gotHigh);
            auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
            EXPECT_TRUE(same(gotLow, low)) << n << " " << variant << ": " << gotLow << " " << low;
            EXPECT_TRUE(same(gotHigh, high)) << n << " " << variant << ": " << gotHigh << " " << high;
        }
    }
}

TEST(Triangulation, ThreePointsAndAQuadrilateral) {
    auto d = fill({{0, 0, 1}, {4, 1, 2}, {1, 3, 3}});
    ASSERT_EQ(d->triangleCount, 1);
    const dTriangle& t = d->triangles[1];
    EXPECT_EQ(t.boundary, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(t.neighbour, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(t.neighbourEdge, (std::array<uint8_t, 3>{255, 255, 255}));

    auto q = fill({{0, 0, 1}, {5, 0.5, 2}, {5.5, 4, 3}, {0.5, 3.5, 4}});
    ASSERT_EQ(q->triangleCount, 2);
    for (int a = 1; a <= 2; ++a) {
        const dTriangle& t1 = q->triangles[static_cast<size_t>(a)];
        const dTriangle& t2 = q->triangles[static_cast<size_t>(3 - a)];
        int shared = 0;
        for (int k = 0; k < 3; ++k) {
            if (t1.neighbour[static_cast<size_t>(k)] == 0) {
                EXPECT_EQ(t1.boundary[static_cast<size_t>(k)], 1);
                continue;
            }
            ++shared;
            EXPECT_EQ(t1.neighbour[static_cast<size_t>(k)], 3 - a);
            EXPECT_EQ(t1.boundary[static_cast<size_t>(k)], 0);
            const int b = t1.neighbourEdge[static_cast<size_t>(k)];
            ASSERT_LT(b, 3);
            // The same two points, in the other direction.
            EXPECT_EQ(t1.vertex[static_cast<size_t>(k)], t2.vertex[static_cast<size_t>((b + 1) % 3)]);
            EXPECT_EQ(t1.vertex[static_cast<size_t>((k + 1) % 3)], t2.vertex[static_cast<size_t>(b)]);
            EXPECT_EQ(t2.neighbour[static_cast<size_t>(b)], a);
            EXPECT_EQ(t2.neighbourEdge[static_cast<size_t>(b)], k);
        }
        EXPECT_EQ(shared, 1);
    }
}

TEST(Triangulation, RegularStationsAndSpacings) {
    std::vector<std::array<double, 3>> pts;
    for (int s = 0; s < 20; ++s)
        for (int k = 0; k < 10; ++k) pts.push_back({25.0 * s, 1.0 + 0.5 * k, 100.0 + s + k});
    auto d = fill(pts);
    ASSERT_EQ(d->triangleCount, 342);
    double area = 0;
    for (int t = 1; t <= d->triangleCount; ++t) {
        const double a = signedArea(*d, d->triangles[static_cast<size_t>(t)]);
        EXPECT_LT(a, 0) << t;  // clockwise with y up
        area -= a;
    }
    EXPECT_NEAR(area, 475.0 * 4.5, 1e-6);
    for (double x = 1.3; x < 475; x += 7.1)
        for (double y = 1.03; y < 5.5; y += 0.37) EXPECT_EQ(cover(*d, x, y), 1) << x << " " << y;
    // Every inner edge has its neighbour, the outline 2 * (19 + 9) boundary edges.
    int boundary = 0;
    for (int t = 1; t <= d->triangleCount; ++t)
        for (int k = 0; k < 3; ++k) boundary += d->triangles[static_cast<size_t>(t)].boundary[static_cast<size_t>(k)];
    EXPECT_EQ(boundary, 56);
}

// A long line's triangles with their neighbours, found in chunks on several threads: each
// inner edge names the triangle across and its edge there, each outline edge none; the store
// is the one made on one thread.
TEST(Triangulation, NeighboursOfALongLineAreThoseOfItsEdges) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<std::array<double, 3>> pts;
    for (int s = 0; s < 3500; ++s) {
        const int spacings = s % 7 == 3 ? 14 : 20;
        for (int k = 0; k < spacings; ++k) pts.push_back({10.0 * s + jitter(rng), 1.5 * std::pow(1.3, k), 1.0});
    }
    std::unique_ptr<PseudoSectionData> one, many;
    {
        ScopedWorkerThreads limit(1);
        one = fill(pts);
    }
    {
        ScopedWorkerThreads limit(8);
        many = fill(pts);
    }
    ASSERT_GT(many->triangleCount, 100000);
    ASSERT_EQ(one->triangleCount, many->triangleCount);
    std::map<std::pair<int32_t, int32_t>, std::pair<int, int>> edges;  // directed edge: triangle, edge
    for (int t = 1; t <= many->triangleCount; ++t)
        for (int k = 0; k < 3; ++k) {
            const dTriangle& tr = many->triangles[static_cast<size_t>(t)];
            edges[{tr.vertex[static_cast<size_t>(k)], tr.vertex[static_cast<size_t>((k + 1) % 3)]}] = {t, k};
        }
    int outline = 0;
    for (int t = 1; t <= many->triangleCount; ++t) {
        const dTriangle& tr = many->triangles[static_cast<size_t>(t)];
        const dTriangle& alone = one->triangles[static_cast<size_t>(t)];
        ASSERT_EQ(tr.vertex, alone.vertex) << t;
        ASSERT_EQ(tr.neighbour, alone.neighbour) << t;
        ASSERT_EQ(tr.neighbourEdge, alone.neighbourEdge) << t;
        ASSERT_EQ(tr.boundary, alone.boundary) << t;
        for (size_t k = 0; k < 3; ++k) {
            const auto across = edges.find({tr.vertex[(k + 1) % 3], tr.vertex[k]});
            if (across == edges.end()) {
                ++outline;
                EXPECT_EQ(tr.neighbour[k], 0) << t;
                EXPECT_EQ(tr.neighbourEdge[k], 255) << t;
                EXPECT_EQ(tr.boundary[k], 1) << t;
            } else {
                EXPECT_EQ(tr.neighbour[k], across->second.first) << t;
                EXPECT_EQ(tr.neighbourEdge[k], across->second.second) << t;
                EXPECT_EQ(tr.boundary[k], 0) << t;
            }
        }
    }
    EXPECT_GT(outline, 3500);
}

TEST(Triangulation, RandomWideFlatSet) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> ux(0, 1000), uy(0, 10);
    std::vector<std::array<double, 3>> pts;
    for (int i = 0; i < 200; ++i) pts.push_back({ux(rng), uy(rng), 1.0});
    auto d = fill(pts);
    ASSERT_GT(d->triangleCount, 300);
    double area = 0;
    for (int t = 1; t <= d->triangleCount; ++t) {
        const double a = signedArea(*d, d->triangles[static_cast<size_t>(t)]);
        EXPECT_LE(a, 0);
        area -= a;
    }
    EXPECT_LE(area, 1000.0 * 10.0);
    for (double x = 0.7; x < 1000; x += 13.3)
        for (double y = 0.11; y < 10; y += 0.53) EXPECT_LE(cover(*d, x, y), 1) << x << " " << y;
}

TEST(Triangulation, DegenerateSets) {
    // A point twice: no failure, the later of the two is used, no triangle without area.
    auto twice = fill({{0, 0, 1}, {4, 0, 2}, {2, 3, 3}, {2, 1, 4}, {2, 1, 5}, {0, 3, 1}});
    EXPECT_GT(twice->triangleCount, 0);
    for (int t = 1; t <= twice->triangleCount; ++t) {
        const dTriangle& tr = twice->triangles[static_cast<size_t>(t)];
        EXPECT_LT(signedArea(*twice, tr), 0) << t;
        for (int v : tr.vertex) EXPECT_NE(v, 4) << t;
    }
    EXPECT_EQ(fill({{0, 0, 1}, {1, 1, 2}, {2, 2, 3}})->triangleCount, 0);
    EXPECT_EQ(fill({{0, 0, 1}, {1, 1e-9, 2}, {2, 0, 3}})->triangleCount, 1);
    // All on one horizontal or one vertical: no triangles, the value range is still made.
    auto flat = fill({{0, 5, 1}, {1, 5, 2}, {2, 5, 3}, {3, 5, 4}});
    EXPECT_EQ(flat->triangleCount, 0);
    EXPECT_EQ(flat->dataMin, 1);
    EXPECT_EQ(flat->dataMax, 4);
    EXPECT_EQ(fill({{3, 0, 1}, {3, 1, 2}, {3, 2, 3}, {3, 3, 4}})->triangleCount, 0);
}

TEST(Triangulation, InCircleBranches) {
    // General: a point on the circle counts as inside.
    EXPECT_TRUE(PseudoSectionData::InCircle(0, -1, -1, 0, 0, 1, 1, 0));
    EXPECT_FALSE(PseudoSectionData::InCircle(0, -1.01, -1, 0, 0, 1, 1, 0));
    // All flat: below or on the line.
    EXPECT_TRUE(PseudoSectionData::InCircle(5, 0, 0, 0, 1, 0, 2, 0));
    EXPECT_FALSE(PseudoSectionData::InCircle(5, 0.1, 0, 0, 1, 0, 2, 0));
    // Collinear with the middle point in the middle: left of the first point.
    EXPECT_TRUE(PseudoSectionData::InCircle(-3, 100, 0, 0, 1, 1, 2, 2));
    EXPECT_FALSE(PseudoSectionData::InCircle(0.5, 0, 0, 0, 1, 1, 2, 2));
}

TEST(Triangulation, AddPointKeepsEveryPointAndLabels) {
    auto d = std::make_unique<PseudoSectionData>();
    for (int i = 0; i < 20000; ++i) d->AddPoint(false, i, i % 7, i);
    EXPECT_EQ(d->pointCount, 20001);
    EXPECT_EQ(d->vertices[4500].z, 4499);
    EXPECT_EQ(d->vertices[20000].z, 19999);
    EXPECT_EQ(d->vertices[20000].rawX, 19999);
    d->pointCount = 1;
    d->AddPoint(true, 1, 2, 123.456);
    d->AddPoint(false, 1, 2, 0.05);
    d->AddPoint(false, 1, 2, 20);
    EXPECT_EQ(d->vertices[1].label, "");  // made for all the points at once
    d->MakeLabels();
    EXPECT_EQ(d->vertices[1].label, "123.5");
    EXPECT_EQ(d->vertices[1].flag, 1);
    EXPECT_EQ(d->vertices[2].label, "0.05");
    EXPECT_EQ(d->vertices[3].label, "20");
    EXPECT_EQ(d->vertices[3].rawX, 1);
    // Points added again from the start get labels of their own values.
    d->pointCount = 1;
    d->AddPoint(false, 3, 4, 7);
    d->MakeLabels();
    EXPECT_EQ(d->vertices[1].label, "7");
}

// The raw extents follow the points: a refill of as many points at other places, fewer points
// and more points.
TEST(Triangulation, RawExtentsFollowThePoints) {
    auto d = std::make_unique<PseudoSectionData>();
    auto extents = [&] {
        std::array<double, 4> e{};
        d->GetRawExtents(e[0], e[1], e[2], e[3]);
        return e;
    };
    for (int i = 0; i < 5; ++i) d->AddPoint(false, i, 10 + i, 1);
    EXPECT_EQ(extents(), (std::array<double, 4>{0, 4, 14, 10}));
    d->pointCount = 1;
    for (int i = 0; i < 5; ++i) d->AddPoint(false, -i, 20 - i, 1);
    EXPECT_EQ(extents(), (std::array<double, 4>{-4, 0, 20, 16}));
    d->pointCount = 3;
    EXPECT_EQ(extents(), (std::array<double, 4>{-1, 0, 20, 19}));
    d->AddPoint(false, 7, -3, 1);
    EXPECT_EQ(extents(), (std::array<double, 4>{-1, 7, 20, -3}));
}

std::unique_ptr<PseudoSectionData> valueRangeCase(int count) {
    auto d = std::make_unique<PseudoSectionData>();
    for (int i = 1; i <= count; ++i) d->AddPoint(false, i % 10, i / 10, i);
    return d;
}

TEST(Triangulation, ValueRange) {
    auto d = valueRangeCase(50);
    d->Retriangulate(true);
    EXPECT_EQ(d->dataMin, 2);
    EXPECT_EQ(d->dataMax, 49);
    EXPECT_EQ(d->userMin, 2);
    EXPECT_EQ(d->userMax, 49);

    d->userMin = 1;
    d->userMax = 100;
    d->useUserLimits = true;
    d->Retriangulate(false);
    EXPECT_EQ(d->dataMin, 1);
    EXPECT_EQ(d->dataMax, 100);
    d->useUserLimits = false;
    d->Retriangulate(false);
    EXPECT_EQ(d->dataMin, 2);
    EXPECT_EQ(d->userMax, 49);

    // Log scale with a user minimum <= 0 falls back to the percentiles.
    d->userMin = 0;
    d->userMax = 100;
    d->useUserLimits = true;
    d->logScale = true;
    d->Retriangulate(false);
    EXPECT_EQ(d->dataMin, 2);
    EXPECT_EQ(d->dataMax, 49);

    // Allowed ranges of the data kind and of the joined model parameter.
    d->logScale = false;
    d->dataKind = 1;
    d->userMin = 1;
    d->userMax = 100;
    d->Retriangulate(false);
    EXPECT_EQ(d->dataMax, 100);  // chargeability allows 1e-6 .. 100
    d->userMin = 1;
    d->userMax = 101;
    d->Retriangulate(false);
    EXPECT_EQ(d->dataMax, 49);
    d->userMin = 1;
    d->userMax = 1000;
    d->dataKind = 1;
    d->joinedParameter = 0;  // resistivity parameter: 0.001 .. 1e7
    d->Retriangulate(false);
    EXPECT_EQ(d->dataMax, 1000);

    auto same = std::make_unique<PseudoSectionData>();
    for (int i = 0; i < 6; ++i) same->AddPoint(false, i % 3, i / 3, 7);
    same->Retriangulate(true);
    EXPECT_DOUBLE_EQ(same->dataMin, 0.7);
    EXPECT_EQ(same->dataMax, 70);
}

TEST(Triangulation, RefillKeepsOrRedoesTriangles) {
    auto d = std::make_unique<PseudoSectionData>();
    auto fillLine = [&](double shift, double value) {
        d->pointCount = 1;
        for (int s = 0; s < 5; ++s)
            for (int k = 0; k < 4; ++k) d->AddPoint(false, 10.0 * s + (s == 2 ? shift : 0), 1 + k, value + s * k);
    };
    fillLine(0, 10);
    d->Retriangulate(true);
    const int count = d->triangleCount;
    const adTriangle before(d->triangles.begin(), d->triangles.begin() + count + 1);
    // Same positions, new values: the triangles stay (withAdjacency false, as the line fill passes).
    d->triangles[1].neighbour[0] = -7;  // a marker that a new triangulation would clear
    fillLine(0, 50);
    d->Retriangulate(false);
    EXPECT_EQ(d->triangles[1].neighbour[0], -7);
    EXPECT_EQ(d->dataMax, 50 + 12);
    // Same count, moved positions: triangulated again.
    fillLine(7, 50);
    d->Retriangulate(false);
    EXPECT_NE(d->triangles[1].neighbour[0], -7);
    for (int t = 1; t <= d->triangleCount; ++t) EXPECT_LE(signedArea(*d, d->triangles[static_cast<size_t>(t)]), 0);
}

// Two data kinds over one line stand on the same points: the second takes the triangles of the
// first and draws exactly the picture of its own triangulation; a store on other points, or one
// triangulated from places other than its raw ones, lends nothing.
TEST(Triangulation, SectionOnTheSamePointsAdoptsTheTriangles) {
    auto fillLine = [](PseudoSectionData& d, int stations, double shift, double value) {
        d.pointCount = 1;
        for (int s = 0; s < stations; ++s)
            for (int k = 0; k < 6; ++k)
                d.AddPoint(k == 0, 25.0 * s + (s == 3 ? shift : 0), 1.5 * std::pow(1.6, k), value * (1 + 0.3 * std::sin(s + k)));
    };
    auto triangulated = [&](int stations, double shift, double value) {
        auto d = std::make_unique<PseudoSectionData>();
        fillLine(*d, stations, shift, value);
        d->Retriangulate(true);
        return d;
    };
    const auto lender = triangulated(12, 0, 100);
    const auto own = triangulated(12, 0, 3);
    auto adopting = std::make_unique<PseudoSectionData>();
    fillLine(*adopting, 12, 0, 3);
    ASSERT_TRUE(adopting->AdoptTriangulation(*lender));
    adopting->Retriangulate(false);
    ASSERT_GT(own->triangleCount, 0);
    ASSERT_EQ(adopting->triangleCount, own->triangleCount);
    for (int t = 1; t <= own->triangleCount; ++t) {
        const dTriangle& a = adopting->triangles[static_cast<size_t>(t)];
        const dTriangle& b = own->triangles[static_cast<size_t>(t)];
        EXPECT_EQ(a.vertex, b.vertex);
        EXPECT_EQ(a.neighbour, b.neighbour);
        EXPECT_EQ(a.neighbourEdge, b.neighbourEdge);
        EXPECT_EQ(a.boundary, b.boundary);
    }
    EXPECT_EQ(adopting->dataMin, own->dataMin);
    EXPECT_EQ(adopting->dataMax, own->dataMax);
    for (auto* d : {adopting.get(), own.get()}) {
        d->UpdateLevels();
        d->RenderContours();
    }
    ASSERT_EQ(adopting->contourPicture.size(), own->contourPicture.size());
    for (size_t i = 0; i < own->contourPicture.size(); ++i) {
        EXPECT_EQ(adopting->contourPicture[i].color, own->contourPicture[i].color);
        EXPECT_EQ(adopting->contourPicture[i].points, own->contourPicture[i].points);
    }

    // A moved station, another count of points: nothing is taken.
    for (auto [stations, shift] : {std::pair{12, 5.0}, std::pair{11, 0.0}}) {
        PseudoSectionData other;
        fillLine(other, stations, shift, 3);
        other.triangles[1].neighbour[0] = -7;
        EXPECT_FALSE(other.AdoptTriangulation(*lender));
        EXPECT_EQ(other.triangles[1].neighbour[0], -7);
    }
    // Triangulated again after its points were moved to plotted places (a logarithmic axis): the
    // lender's triangles are no longer those of the raw places.
    for (int i = 1; i < lender->pointCount; ++i) lender->vertices[static_cast<size_t>(i)].y = std::log10(lender->vertices[static_cast<size_t>(i)].rawY);
    lender->Retriangulate(true);
    PseudoSectionData other;
    fillLine(other, 12, 0, 3);
    EXPECT_FALSE(other.AdoptTriangulation(*lender));
}

TEST(Triangulation, SharedEdgeOfSeveralTrianglesKeepsThePairwiseResult) {
    PseudoSectionData d;
    for (int i = 0; i < 5; ++i) d.AddPoint(false, i, i * i % 3, 1);
    // Three triangles on edge (1, 2) and one on its own.
    d.triangles[1].vertex = {1, 2, 3};
    d.triangles[2].vertex = {2, 1, 4};
    d.triangles[3].vertex = {5, 1, 2};
    d.triangles[4].vertex = {3, 4, 5};
    d.BuildAdjacency(4);
    EXPECT_EQ(d.triangles[1].neighbour[0], 3);
    EXPECT_EQ(d.triangles[1].neighbourEdge[0], 1);
    EXPECT_EQ(d.triangles[2].neighbour[0], 3);
    EXPECT_EQ(d.triangles[3].neighbour[1], 2);
    EXPECT_EQ(d.triangles[3].neighbourEdge[1], 0);
    EXPECT_EQ(d.triangles[4].boundary, (std::array<int32_t, 3>{1, 1, 1}));
}

}  // namespace
}  // namespace quor
