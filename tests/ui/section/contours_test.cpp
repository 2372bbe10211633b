#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "core/files/textfile.h"
#include "core/numerics/parallel.h"
#include "ui/section/contourpaint.h"
#include "ui/section/sectiondata.h"

namespace quor {
namespace {

using Field = std::function<double(double, double)>;

std::unique_ptr<PseudoSectionData> grid(int nx, int ny, double dx, double dy, const Field& f) {
    auto d = std::make_unique<PseudoSectionData>();
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) d->AddPoint(false, i * dx, j * dy, f(i * dx, j * dy));
    d->Retriangulate(true);
    return d;
}

arofdoubleM levelsFor(double lo, double hi, bool log, int count) {
    auto d = grid(3, 3, 1, 1, [](double x, double y) { return x + y; });
    d->dataMin = lo;
    d->dataMax = hi;
    d->logScale = log;
    d->levelCount = count;
    d->UpdateLevels();
    return d->levels;
}

TEST(Levels, RoundedLevels) {
    EXPECT_EQ(levelsFor(1, 100, false, 10), (arofdoubleM{10, 19, 28, 37, 46, 55, 64, 73, 82, 91}));
    EXPECT_EQ(levelsFor(1, 1000, true, 2), (arofdoubleM{10, 100}));
    EXPECT_EQ(levelsFor(0.5, 37, false, 5), (arofdoubleM{7, 13, 19, 25, 31}));
    EXPECT_EQ(levelsFor(-15, 10, false, 3), (arofdoubleM{-9, 0, 4}));
}

TEST(Levels, ColoursValuesOnLevelsAndFixedLevels) {
    auto d = grid(3, 3, 1, 1, [](double x, double y) { return x + y; });
    d->vertices[1].z = 19;  // becomes a value on a level
    d->vertices[2].z = 0;
    d->dataMin = 1;
    d->dataMax = 100;
    d->levelCount = 10;
    d->UpdateLevels();
    EXPECT_DOUBLE_EQ(d->vertices[1].z, 19 * 1.00001);
    EXPECT_EQ(d->levelFillColors, d->palette.GetColors(10));
    EXPECT_EQ(d->levelLineColors, d->ipPalette.GetColors(9));
    EXPECT_EQ(d->levelLineVisible, arofboolM(10, true));

    auto z = grid(3, 3, 1, 1, [](double x, double y) { return x + y; });
    z->vertices[2].z = 0;
    z->dataMin = -15;
    z->dataMax = 10;
    z->levelCount = 3;
    z->UpdateLevels();
    EXPECT_EQ(z->levels[1], 0);
    EXPECT_EQ(z->vertices[2].z, 0);

    // Fixed: edited colours stay; levels stay only while the user limits are in force.
    d->fixedLevels = true;
    d->levelFillColors[3] = 0x123456;
    d->levels[0] = 11;
    d->UpdateLevels();
    EXPECT_EQ(d->levelFillColors[3], 0x123456);
    EXPECT_EQ(d->levels[0], 10);
    d->levels[0] = 11;
    d->useUserLimits = true;
    d->UpdateLevels();
    EXPECT_EQ(d->levels[0], 11);
    EXPECT_EQ(d->levelFillColors[3], 0x123456);
    d->levelCount = 5;
    d->UpdateLevels();
    EXPECT_FALSE(d->fixedLevels);
    EXPECT_EQ(d->levelFillColors, d->palette.GetColors(5));
}

double polygonArea(const ContourShape& s) {
    double a = 0;
    for (size_t i = 0; i < s.points.size(); ++i) {
        const auto& p = s.points[i];
        const auto& q = s.points[(i + 1) % s.points.size()];
        a += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
    }
    return std::fabs(a) / 2;
}

bool polygonContains(const ContourShape& s, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        const double xi = s.points[i][0], yi = s.points[i][1], xj = s.points[j][0], yj = s.points[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

void useLevels(PseudoSectionData& d, arofdoubleM levels) {
    d.levelCount = static_cast<int>(levels.size());
    d.levels = std::move(levels);
    d.levelFillColors.clear();
    for (int i = 0; i <= d.levelCount; ++i) d.levelFillColors.push_back(0x010101 * (10 + 20 * i));
    d.levelLineColors.clear();
    for (int i = 0; i < d.levelCount; ++i) d.levelLineColors.push_back(0x000001 * (i + 1));
    d.levelLineVisible.assign(static_cast<size_t>(d.levelCount), true);
}

int bandOf(const PseudoSectionData& d, double z) {
    int i = 0;
    while (i < d.levelCount && z > d.levels[static_cast<size_t>(i)]) ++i;
    return i;
}

// Every sample inside the points' outline lies in polygons of exactly its band's colour.
void checkBands(const PseudoSectionData& d, const Field& f, double x0, double x1, double y0, double y1) {
    int checked = 0;
    for (double x = x0; x <= x1; x += (x1 - x0) / 23.7)
        for (double y = y0; y <= y1; y += (y1 - y0) / 19.3) {
            const double z = f(x, y);
            bool nearLevel = false;
            for (double l : d.levels) nearLevel |= std::fabs(z - l) < 0.05;
            if (nearLevel) continue;
            const double mx = (x - d.minX) * d.scaleX, my = (y - d.minY) * d.scaleY;
            int hits = 0;
            for (const ContourShape& s : d.contourPicture) {
                if (!s.filled || !polygonContains(s, mx, my)) continue;
                ++hits;
                EXPECT_EQ(s.color, d.levelFillColors[static_cast<size_t>(bandOf(d, z))]) << x << " " << y << " z " << z;
            }
            EXPECT_GE(hits, 1) << x << " " << y;
            ++checked;
        }
    EXPECT_GT(checked, 100);
}

TEST(Bands, OneTriangleIsCoveredByItsBands) {
    PseudoSectionData d;
    d.AddPoint(false, 0, 0, 1);
    d.AddPoint(false, 10, 1, 9);
    d.AddPoint(false, 3, 8, 5);
    d.Retriangulate(true);
    ASSERT_EQ(d.triangleCount, 1);
    useLevels(d, {2, 4, 6, 8});
    d.linesVisible = false;
    d.RenderContours();
    double sum = 0;
    for (const ContourShape& s : d.contourPicture) sum += polygonArea(s);
    // The triangle spans the whole frame: (0,0), (100000, 12500), (30000, 100000).
    const double area = std::fabs(100000.0 * 100000 - 30000.0 * 12500) / 2;
    EXPECT_NEAR(sum, area, 200);
    EXPECT_EQ(d.contourPicture.size(), 5u);
    // Values inside, linearly interpolated between the corners.
    const auto f = [](double x, double y) {
        // Plane through (0,0,1), (10,1,9), (3,8,5).
        const double det = 10 * 8 - 3 * 1;
        const double a = (8 * 8 - 1 * 4) / det, b = (10 * 4 - 3 * 8) / det;
        return 1 + a * x + b * y;
    };
    for (double t : {0.2, 0.35, 0.5, 0.65}) {
        for (double u : {0.1, 0.25, 0.3}) {
            if (t + u > 0.95) continue;
            const double x = t * 10 + u * 3, y = t * 1 + u * 8;
            const double z = f(x, y);
            bool nearLevel = false;
            for (double l : d.levels) nearLevel |= std::fabs(z - l) < 0.1;
            if (nearLevel) continue;
            const double mx = x * d.scaleX, my = y * d.scaleY;
            int hits = 0;
            for (const ContourShape& s : d.contourPicture)
                if (polygonContains(s, mx, my)) {
                    ++hits;
                    EXPECT_EQ(s.color, d.levelFillColors[static_cast<size_t>(bandOf(d, z))]);
                }
            EXPECT_EQ(hits, 1);
        }
    }
}

TEST(Bands, WholeTrianglesInOneBand) {
    PseudoSectionData d;
    d.AddPoint(false, 0, 0, 11);
    d.AddPoint(false, 10, 1, 12);
    d.AddPoint(false, 3, 8, 13);
    d.Retriangulate(true);
    useLevels(d, {10, 20, 30});
    d.linesVisible = false;
    d.RenderContours();
    ASSERT_EQ(d.contourPicture.size(), 1u);
    EXPECT_EQ(d.contourPicture[0].color, d.levelFillColors[1]);
    for (double z : {31.0, 35.0}) {
        for (int i = 1; i <= 3; ++i) d.vertices[static_cast<size_t>(i)].z = z + i * (z == 35.0 ? 0 : 1);
        d.RenderContours();
        ASSERT_EQ(d.contourPicture.size(), 1u);
        EXPECT_EQ(d.contourPicture[0].color, d.levelFillColors[3]);
    }
}

TEST(Bands, ALinearFieldTilesTheSection) {
    const Field f = [](double x, double y) { return x + 2 * y; };
    auto d = grid(6, 5, 2, 1.5, f);
    useLevels(*d, {3.3, 6.3, 9.3, 12.3, 15.3});
    d->linesVisible = false;
    d->RenderContours();
    double sum = 0;
    for (const ContourShape& s : d->contourPicture) sum += polygonArea(s);
    EXPECT_NEAR(sum, 1e10, 1e10 * 1e-5);
    checkBands(*d, f, 0.05, 9.95, 0.05, 5.95);
}

TEST(Isolines, ClosedAroundABumpOpenOnARamp) {
    const Field bump = [](double x, double y) { return 10 * std::exp(-((x - 4) * (x - 4) + (y - 4) * (y - 4)) / 6); };
    auto d = grid(9, 9, 1, 1, bump);
    useLevels(*d, {3, 6});
    d->RenderContours();
    int lines = 0;
    for (const ContourShape& s : d->contourPicture) {
        if (s.filled) continue;
        ++lines;
        ASSERT_GT(s.points.size(), 20u);
        EXPECT_LE(std::abs(s.points.front()[0] - s.points.back()[0]), 1);
        EXPECT_LE(std::abs(s.points.front()[1] - s.points.back()[1]), 1);
        for (const auto& p : s.points) {
            EXPECT_GT(p[0], 0);
            EXPECT_LT(p[0], 100000);
        }
    }
    EXPECT_EQ(lines, 2);

    const Field ramp = [](double x, double y) { return x + 0.3 * y; };
    auto r = grid(7, 4, 1, 1, ramp);
    useLevels(*r, {1.5, 2.5, 3.5, 4.5});
    r->levelLineVisible[2] = false;
    r->RenderContours();
    std::vector<int32_t> colours;
    for (const ContourShape& s : r->contourPicture) {
        if (s.filled) continue;
        colours.push_back(s.color);
        // Starts and ends on the bottom or top border of the frame, with straight end pieces:
        // the first point is the border crossing, the next the middle of the first step.
        EXPECT_TRUE(s.points.front()[1] == 0 || s.points.front()[1] == 100000);
        EXPECT_TRUE(s.points.back()[1] == 0 || s.points.back()[1] == 100000);
        EXPECT_NE(s.points.front()[1], s.points.back()[1]);
    }
    EXPECT_EQ(colours, (std::vector<int32_t>{1, 2, 4}));
    // Hidden isolines leave the bands alone.
    int bands = 0;
    for (const ContourShape& s : r->contourPicture) bands += s.filled;
    EXPECT_GT(bands, 0);
    r->imageMode = true;
    r->RenderContours();
    for (const ContourShape& s : r->contourPicture) EXPECT_FALSE(s.filled);
}

TEST(SectionExports, PointTablesAndLevelFile) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    PseudoSectionData d;
    d.AddPoint(true, 5, 30, 20);
    d.AddPoint(false, 7.5, 10, 0.5);
    std::string error, written, bytes;
    ASSERT_TRUE(d.SaveXYZData(base + "/a.xyz", -100, -1, error)) << error;
    ASSERT_TRUE(ReadFileBytes(base + "/a.xyz", bytes));
    EXPECT_EQ(bytes,
              "X Y  Z\r\n"
              " 5.00000000000000E+0000  7.00000000000000E+0001  2.00000000000000E+0001\r\n"
              " 7.50000000000000E+0000  9.00000000000000E+0001  5.00000000000000E-0001\r\n");

    ASSERT_TRUE(d.SaveXYZFile(base + "/b.txt", true, written, error)) << error;
    EXPECT_EQ(written, base + "/b.dat");
    ASSERT_TRUE(ReadFileBytes(written, bytes));
    EXPECT_EQ(bytes,
              " 5.00000000000000E+0000   3.00000000000000E+0001  2.00000000000000E+0001\r\n"
              " 7.50000000000000E+0000   1.00000000000000E+0001  5.00000000000000E-0001\r\n");

    d.dataKind = 1;
    ASSERT_TRUE(d.SaveXYZFile(base + "/c", true, written, error)) << error;
    ASSERT_TRUE(ReadFileBytes(base + "/c.dat", bytes));
    EXPECT_EQ(bytes,
              "X -Z -lg(Z) P\r\n"
              " 5.00000000000000E+0000 -3.00000000000000E+0001 -1.47712125471966E+0000  2.00000000000000E+0001\r\n"
              " 7.50000000000000E+0000 -1.00000000000000E+0001 -1.00000000000000E+0000  5.00000000000000E-0001\r\n");
    d.dataKind = 0;
    ASSERT_TRUE(d.SaveXYZFile(base + "/d.dat", false, written, error)) << error;
    ASSERT_TRUE(ReadFileBytes(base + "/d.dat", bytes));
    const auto lines = SplitTextLines(bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "X -Z -lg(Z) P lg(P)");
    EXPECT_EQ(lines[2],
              " 7.50000000000000E+0000 -1.00000000000000E+0001 -1.00000000000000E+0000  5.00000000000000E-0001"
              " -3.01029995663981E-0001");

    d.levelCount = 10;
    useLevels(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    d.levelLineVisible[4] = false;
    ASSERT_TRUE(d.SaveLevelFile(base + "/levels.txt", error)) << error;
    ASSERT_TRUE(ReadFileBytes(base + "/levels.txt", bytes));
    const auto lvl = SplitTextLines(bytes);
    ASSERT_EQ(lvl.size(), 12u);
    EXPECT_EQ(lvl[0], "LVL2");
    EXPECT_EQ(lvl[6], " 5.00000000000000E+0000 0 \"R5 G0 B0\" \"Invisible\" 0 \"R90 G90 B90\" \"Black\" \"Solid\" 1 1 1");
    EXPECT_NE(lvl[7].find("\"Solid\" 0"), std::string::npos);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Whole numbers from 0 to range - 1, the same sequence for a seed on every machine.
class SeededNumbers {
public:
    explicit SeededNumbers(uint32_t seed) : seed_(seed) {}
    int32_t operator()(int32_t range) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed_ >> 8) % static_cast<uint32_t>(range));
    }

private:
    uint32_t seed_;
};

bool samePicture(const std::vector<ContourShape>& a, const std::vector<ContourShape>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].filled != b[i].filled || a[i].color != b[i].color || a[i].points != b[i].points) return false;
    return true;
}

// The picture is drawn again only when something it is drawn from changed: after every change
// it must equal the picture of data that never drew one.
TEST(Bands, ThePictureFollowsEveryChangeOfWhatItIsDrawnFrom) {
    const Field bump = [](double x, double y) { return 10 + 30 * std::exp(-((x - 4) * (x - 4) + (y - 3) * (y - 3)) / 6); };
    using Change = std::function<void(PseudoSectionData&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"nothing", [](PseudoSectionData&) {}},
        {"a level", [](PseudoSectionData& d) { d.levels[3] += 0.5; }},
        {"a band colour", [](PseudoSectionData& d) { d.levelFillColors[2] = 0x123456; }},
        {"an isoline colour", [](PseudoSectionData& d) { d.levelLineColors[1] = 0x654321; }},
        {"an isoline hidden", [](PseudoSectionData& d) { d.levelLineVisible[0] = false; }},
        {"a value", [](PseudoSectionData& d) { d.vertices[20].z += 7; }},
        {"a position", [](PseudoSectionData& d) { d.vertices[20].x += 0.3; }},
        {"the extents", [](PseudoSectionData& d) { d.scaleY *= 1.5; }},
        {"a neighbour", [](PseudoSectionData& d) { d.triangles[5].neighbour[0] = 0; d.triangles[5].boundary[0] = 1; }},
        {"fewer triangles", [](PseudoSectionData& d) { d.triangleCount -= 3; }},
        {"image mode", [](PseudoSectionData& d) { d.imageMode = true; }},
        {"no isolines", [](PseudoSectionData& d) { d.linesVisible = false; }},
        {"the picture cleared", [](PseudoSectionData& d) { d.contourPicture.clear(); }},
    };
    for (const auto& [what, change] : changes) {
        auto drawn = grid(9, 7, 1, 1, bump);
        auto fresh = grid(9, 7, 1, 1, bump);
        for (auto* d : {drawn.get(), fresh.get()}) {
            d->levelCount = 6;
            d->UpdateLevels();
        }
        drawn->RenderContours();
        ASSERT_FALSE(drawn->contourPicture.empty());
        change(*drawn);
        change(*fresh);
        if (std::string(what) == "the picture cleared") fresh->contourPicture.clear();
        drawn->RenderContours();
        fresh->RenderContours();
        EXPECT_TRUE(samePicture(drawn->contourPicture, fresh->contourPicture)) << what;
        EXPECT_EQ(drawn->contourBounds(), ContourShapeBounds(drawn->contourPicture)) << what;
    }
}

TEST(Bands, ALevelCountChangedSinceTheLevelsDrawsNoBands) {
    auto d = grid(4, 4, 1, 1, [](double x, double y) { return x + y; });
    useLevels(*d, {1.5, 3.5});
    d->levelCount = 7;
    d->RenderContours();
    for (const ContourShape& s : d->contourPicture) EXPECT_FALSE(s.filled);
}

TEST(Bands, ZeroValuesOnALevelOfZeroStayInside) {
    // Chargeability-like data: many zeros, and a level of 0 that the nudge cannot move them off.
    const Field f = [](double x, double y) { return std::max(0.0, x - 3 + 0.5 * y); };
    auto d = grid(8, 5, 1, 1, f);
    useLevels(*d, {0, 1.5, 2.5});
    d->RenderContours();
    double sum = 0;
    for (const ContourShape& s : d->contourPicture) {
        for (const auto& p : s.points) {
            EXPECT_GE(p[0], 0);
            EXPECT_LE(p[0], 100000);
            EXPECT_GE(p[1], 0);
            EXPECT_LE(p[1], 100000);
        }
        if (s.filled) sum += polygonArea(s);
    }
    EXPECT_NEAR(sum, 1e10, 1e10 * 0.01);
}

// A section of many chunks of triangles (drawn on several threads): waves over a trend.
const Field waves = [](double x, double y) { return 50 + 20 * std::sin(x / 7.0) * std::cos(y / 3.0) + 0.1 * x; };

std::unique_ptr<PseudoSectionData> wavesSection(int nx, int ny) {
    auto d = grid(nx, ny, 1, 1, waves);
    d->levelCount = 10;
    d->UpdateLevels();
    return d;
}

TEST(Bands, APictureDrawnOnSeveralThreadsEqualsTheSerialOneAndCoversEveryTriangleOnce) {
    auto serial = wavesSection(160, 60);
    auto spread = wavesSection(160, 60);
    ASSERT_GT(serial->triangleCount, 2 * 8192);  // more than two chunks
    {
        ScopedWorkerThreads one(1);
        serial->RenderContours();
    }
    {
        ScopedWorkerThreads four(4);
        spread->RenderContours();
    }
    EXPECT_TRUE(samePicture(serial->contourPicture, spread->contourPicture));
    // The shapes' extents come with the picture, until it changes.
    EXPECT_EQ(spread->contourBounds(), ContourShapeBounds(spread->contourPicture));
    EXPECT_EQ(serial->contourBounds(), ContourShapeBounds(serial->contourPicture));
    // The bands of every triangle, once: their areas add up to the triangles'.
    double bands = 0, triangles = 0;
    int lines = 0;
    for (const ContourShape& s : spread->contourPicture) {
        if (s.filled) bands += polygonArea(s);
        else ++lines;
    }
    const PseudoSectionData& d = *spread;
    for (int t = 1; t <= d.triangleCount; ++t) {
        ContourShape corners;
        for (int32_t v : d.triangles[static_cast<size_t>(t)].vertex)
            corners.points.push_back({d.ToMetaX(d.vertices[static_cast<size_t>(v)].x), d.ToMetaY(d.vertices[static_cast<size_t>(v)].y)});
        triangles += polygonArea(corners);
    }
    // (A triangle covers some 5e-5 of the whole; the smooth band edges and the rounding to
    // whole units change the sum by far less.)
    EXPECT_NEAR(bands, triangles, triangles * 1e-6);
    EXPECT_GT(lines, 10);
    // A band's piece of six corners or fewer holds them in itself (a long line's picture holds
    // millions of pieces, most crossed by a level or two).
    size_t held = 0;
    for (const ContourShape& s : spread->contourPicture) {
        if (!s.filled) continue;
        EXPECT_EQ(s.points.onHeap(), s.points.size() > 6);
        held += s.points.size() > 3 && !s.points.onHeap();
    }
    EXPECT_GT(held, 0u);
}

TEST(Bands, APicturePaintedInStripsOfRowsEqualsOnePaintersPicture) {
    auto d = wavesSection(60, 25);
    d->RenderContours();
    const QRect clip(20, 10, 450, 270);
    const QTransform frame = ContourFrameTransform(QRectF(15.3, 7.7, 460.2, 281.9), false);
    // With the rows' work the strips are cut to equal shares of it (here crowded into the
    // clip's rows), otherwise to equal heights.
    auto painted = [&](int threads, bool byWork) {
        ScopedWorkerThreads limit(threads);
        QImage image(500, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const std::vector<std::array<int32_t, 4>> shapeBounds = ContourShapeBounds(d->contourPicture);
        const std::vector<int64_t> costs = byWork ? ContourRowCosts(shapeBounds, frame, image.height()) : std::vector<int64_t>{};
        std::set<std::pair<int, int>> strips;
        std::mutex stripsLock;
        PaintImageInStrips(
            image,
            [&](QPainter& p, int from, int to) {
                {
                    const std::lock_guard<std::mutex> lock(stripsLock);
                    strips.insert({from, to});
                }
                // Every other band works out the shapes' rows itself.
                const ContourRowBand band{from, to, from % 2 == 0 ? &shapeBounds : nullptr};
                p.setClipRect(clip, Qt::IntersectClip);
                p.setRenderHint(QPainter::Antialiasing, false);
                PaintContourPicture(p, d->contourPicture, frame, false, &band);
            },
            8, costs);
        // The strips cover every row once.
        int next = 0;
        for (const auto& [from, to] : strips) {
            EXPECT_EQ(from, next);
            EXPECT_LT(from, to);
            next = to;
        }
        EXPECT_EQ(next, image.height());
        if (byWork && threads > 1) {
            EXPECT_GT(strips.size(), 4u);
            // The rows above the picture hold no work: one strip takes them all.
            EXPECT_GE(strips.begin()->second, 5);
        }
        return image;
    };
    const QImage one = painted(1, false);
    EXPECT_EQ(one, painted(4, false));
    EXPECT_EQ(one, painted(4, true));
    EXPECT_EQ(one, painted(3, true));
    // Bands and lines were painted, and only inside the clip.
    EXPECT_NE(one.pixel(200, 150), 0u);
    EXPECT_EQ(one.pixel(5, 150), 0u);
}

// Every shape of a picture painted by the painter itself, one after the other: polygons
// filled (odd-even, no outline), lines of width 1.
void paintEveryShape(QPainter& p, const std::vector<ContourShape>& picture, const QTransform& frame) {
    for (const ContourShape& shape : picture) {
        QPolygonF poly;
        for (const auto& q : shape.points) poly << frame.map(QPointF(q[0], q[1]));
        const QColor c(shape.color & 0xFF, (shape.color >> 8) & 0xFF, (shape.color >> 16) & 0xFF);
        if (shape.filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPolygon(poly, Qt::OddEvenFill);
        } else {
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(poly);
        }
    }
}

// The pixels of an image other than its background.
int inkedPixels(const QImage& image, QRgb background) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != background;
    return inked;
}

// Polygons that fill no pixel are left out of the painting: the picture is the one every
// polygon painted gives, for slivers and specks at any fraction of a pixel, under frames placed
// at fractions of a pixel and a painter that moves them again.
TEST(Bands, APictureOfSliversIsPaintedAsEveryPolygonPaintsIt) {
    std::vector<ContourShape> picture;
    SeededNumbers next(12345);
    for (int k = 0; k < 6000; ++k) {
        ContourShape shape;
        shape.filled = k % 50 != 0;  // a few lines among them
        shape.color = static_cast<int32_t>(0x10000 * (k % 7) * 30 + 0x100 * (k % 5) * 50 + (k % 3) * 90);
        const int32_t x = next(100000), y = next(100000);
        // Slivers narrower than a pixel (tall or wide), specks, and now and then a larger polygon.
        const int32_t w = k % 4 == 0 ? 1 + next(60) : k % 4 == 1 ? 1 + next(2000) : 1 + next(400);
        const int32_t h = k % 4 == 0 ? 1 + next(3000) : k % 4 == 1 ? 1 + next(60) : 1 + next(400);
        shape.points = {{x, y}, {x + w, y + h / 3}, {x + w / 2, y + h}};
        if (k % 9 == 0) shape.points.push_back({x - w / 4, y + h / 2});
        if (k % 13 == 0) shape.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};  // upright rectangles
        picture.push_back(shape);
    }
    const QRectF targets[] = {{15.3, 7.7, 460.2, 281.9}, {0, 0, 500, 300}, {-3.71, 12.5, 507.13, 250.25}};
    const QTransform moves[] = {QTransform(), QTransform::fromTranslate(0.37, -1.5), QTransform::fromScale(1.25, 0.8)};
    for (const QRectF& target : targets)
        for (const QTransform& move : moves) {
            SCOPED_TRACE(testing::Message() << target.x() << " " << move.dx() << " " << move.m11());
            const QTransform frame = ContourFrameTransform(target, false);
            auto canvas = [] {
                QImage image(520, 320, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                return image;
            };
            QImage painted = canvas(), every = canvas();
            {
                QPainter p(&painted);
                p.setTransform(move);
                p.setRenderHint(QPainter::Antialiasing, false);
                PaintContourPicture(p, picture, frame);
            }
            {
                QPainter p(&every);
                p.setTransform(move);
                p.setRenderHint(QPainter::Antialiasing, false);
                paintEveryShape(p, picture, frame);
            }
            EXPECT_EQ(painted, every);
            EXPECT_GT(inkedPixels(painted, 0), 1000);
        }
}

// Small polygons of every shape (convex, concave, crossing themselves, upright rectangles, of up to
// 64 corners), corners at any fraction of a pixel, many on pixel centres' rows and columns: the
// picture equals the one the painter gives polygon by polygon, on images of both pixel formats,
// with and without a clip (whole pixels or fractions of them) and under a painter moved by whole
// pixels or fractions of one.
TEST(Bands, SmallPolygonsArePaintedAsThePainterFillsThem) {
    std::vector<ContourShape> picture;
    SeededNumbers next(4242);
    // One pixel of a 500 x 300 target is 200 x 333 frame units.
    for (int k = 0; k < 20000; ++k) {
        ContourShape shape;
        shape.filled = true;
        shape.color = static_cast<int32_t>(0x10000 * (k % 7) * 30 + 0x100 * (k % 5) * 50 + (k % 3) * 90 + 1);
        const int32_t x = next(100000), y = next(100000);
        // Some with many corners (a band piece across many triangles).
        const int corners = k % 13 == 0 ? 17 + next(48) : 3 + next(8);
        const int32_t reach = k % 3 == 0 ? 400 : k % 3 == 1 ? 1200 : 2400;
        for (int c = 0; c < corners; ++c) {
            int32_t px = x + next(reach), py = y + next(reach);
            // Now and then a corner right on a centre's row or column, or half a unit off it.
            if (next(6) == 0) py = (py / 333) * 333 + 166 + next(2);
            if (next(6) == 0) px = (px / 200) * 200 + 100 + next(2);
            shape.points.push_back({px, py});
        }
        if (k % 11 == 0) {
            const int32_t w = 1 + next(reach), h = 1 + next(reach);
            shape.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        } else if (k % 17 == 0) {
            // A piece of a band between two rows of a section's points, its flat top and bottom
            // on a centre's row or a unit off it, or anywhere, and now and then a corner
            // between them.
            const auto row = [&](int32_t v) { return next(3) == 0 ? v : (v / 333) * 333 + 166 + next(3) - 1; };
            const int32_t top = row(y), bottom = row(y + 1 + next(reach));
            shape.points = {{x, top}, {x + next(reach), top}, {x + next(reach), bottom}, {x + next(reach), bottom}};
            if (next(2) == 0) shape.points.insert(shape.points.begin() + 2, {x + next(reach), top + next(std::max(bottom - top, 1))});
        }
        picture.push_back(shape);
    }
    const QTransform frame = ContourFrameTransform(QRectF(0, 0, 500, 300), false);
    const QTransform moves[] = {QTransform(), QTransform::fromTranslate(3, -2), QTransform::fromTranslate(0.37, 1.5)};
    const QRectF clips[] = {QRectF(), QRectF(17, 9, 450, 270), QRectF(17.5, 9.25, 450, 270)};
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (const QTransform& move : moves)
            for (const QRectF& clip : clips) {
                SCOPED_TRACE(testing::Message() << format << " " << move.dx() << " " << clip.x());
                auto canvas = [format] {
                    QImage image(510, 310, format);
                    image.fill(Qt::black);
                    return image;
                };
                auto begin = [&](QPainter& p) {
                    p.setTransform(move);
                    p.setRenderHint(QPainter::Antialiasing, false);
                    if (!clip.isNull()) p.setClipRect(clip);
                };
                QImage painted = canvas(), every = canvas();
                {
                    QPainter p(&painted);
                    begin(p);
                    PaintContourPicture(p, picture, frame);
                }
                {
                    QPainter p(&every);
                    begin(p);
                    paintEveryShape(p, picture, frame);
                }
                EXPECT_EQ(painted, every);
                EXPECT_GT(inkedPixels(painted, qRgb(0, 0, 0)), 50000);
            }
}

// Long isolines crossing many strips, with steps of a fraction of a pixel and of many pixels,
// flat, steep and turning back: each strip paints only the runs of a line that reach it, and
// the strips together give one painter's picture.
TEST(Bands, LongLinesPaintedInStripsEqualOnePaintersPicture) {
    std::vector<ContourShape> picture;
    SeededNumbers next(777);
    for (int line = 0; line < 40; ++line) {
        ContourShape shape;
        shape.filled = line % 8 == 0;  // a few large polygons under them
        shape.color = static_cast<int32_t>(0x203040 * (line % 5) + 0x10101 * line);
        int32_t x = next(100000), y = next(100000);
        const int steps = 200 + next(3000);
        const int32_t stepX = line % 3 == 0 ? 5 : line % 3 == 1 ? 60 : 900;
        const int32_t stepY = line % 4 == 0 ? 3 : line % 4 == 1 ? 40 : line % 4 == 2 ? 700 : 4000;
        for (int k = 0; k < steps; ++k) {
            shape.points.push_back({x, y});
            x = std::clamp(x + next(2 * stepX + 1) - stepX, -2000, 102000);
            y = std::clamp(y + next(2 * stepY + 1) - stepY, -2000, 102000);
        }
        picture.push_back(shape);
    }
    const QTransform frame = ContourFrameTransform(QRectF(11.37, 6.5, 471.3, 280.77), false);
    const QRect clip(5, 4, 490, 290);
    const std::vector<std::array<int32_t, 4>> shapeBounds = ContourShapeBounds(picture);
    // Listed: each strip reads only the shapes listed for it. Trailing: the lines after the
    // last polygon are painted after the strips, in runs of whole lines.
    const size_t lines = ContourTrailingLines(picture);
    ASSERT_EQ(lines, 33u);
    auto painted = [&](int threads, bool listed, bool trailing = false) {
        ScopedWorkerThreads limit(threads);
        QImage image(500, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const std::vector<int> cuts = ImageStripCuts(image, 1, ContourRowCosts(shapeBounds, frame, image.height()));
        const std::vector<std::vector<uint32_t>> stripShapes = ContourStripShapes(shapeBounds, frame, cuts);
        EXPECT_EQ(stripShapes.size() + 1, cuts.size());
        const auto begin = [&](QPainter& p) {
            p.setClipRect(clip, Qt::IntersectClip);
            p.setRenderHint(QPainter::Antialiasing, false);
        };
        PaintImageInStrips(
            image,
            [&](QPainter& p, int from, int to) {
                const size_t strip = static_cast<size_t>(std::find(cuts.begin(), cuts.end(), from) - cuts.begin());
                const ContourRowBand band{from, to, &shapeBounds, listed ? &stripShapes.at(strip) : nullptr};
                begin(p);
                PaintContourPicture(p, picture, frame, false, from == 0 && to == image.height() ? nullptr : &band,
                                    {0, trailing ? lines : picture.size()});
            },
            cuts);
        if (trailing) {
            std::set<std::pair<size_t, size_t>> runs;
            std::mutex runsLock;
            PaintTrailingLines(image, picture, lines, [&](QPainter& p, size_t from, size_t to) {
                {
                    const std::lock_guard<std::mutex> lock(runsLock);
                    runs.insert({from, to});
                }
                begin(p);
                PaintContourPicture(p, picture, frame, false, nullptr, {from, to});
            });
            // The runs take every line once, in order, at most one run per thread.
            size_t next = lines;
            for (const auto& [from, to] : runs) {
                EXPECT_EQ(from, next);
                next = to;
            }
            EXPECT_EQ(next, picture.size());
            EXPECT_LE(runs.size(), static_cast<size_t>(threads));
            EXPECT_EQ(runs.size() > 1, threads > 1);
        }
        return image;
    };
    const QImage one = painted(1, false);
    EXPECT_EQ(one, painted(8, false));
    EXPECT_EQ(one, painted(5, false));
    EXPECT_EQ(one, painted(8, true));
    EXPECT_EQ(one, painted(5, true));
    for (int threads : {1, 3, 8}) {
        EXPECT_EQ(one, painted(threads, false, true)) << threads;
        EXPECT_EQ(one, painted(threads, true, true)) << threads;
    }
}

// A picture made for a grid of pixels leaves out the band pieces of triangles that can fill none
// of its pixels (a long line puts many stations into each column), and paints exactly the pixels
// the whole picture paints there: on frames placed at fractions of a pixel, flipped or not, under
// a painter moved or scaled. A change of grid alone keeps the isolines as they were.
TEST(Bands, APictureMadeForAGridOfPixelsPaintsWhatTheWholePicturePaints) {
    const Field field = [](double x, double y) { return 50 + 20 * std::sin(x / 37.0) * std::cos(y / 1.3) + 0.02 * x + 3 * std::sin(x * 1.7); };
    auto d = grid(6000, 6, 1, 1, field);
    d->levelCount = 9;
    d->UpdateLevels();
    d->RenderContours();
    const std::vector<ContourShape> whole = d->contourPicture;
    const size_t wholeLines = whole.size() - ContourTrailingLines(whole);
    ASSERT_GT(wholeLines, 5u);
    // With a clip the painter is clipped to it (in its own coordinates).
    struct Case {
        QRectF target;
        bool flipped;
        QTransform move;
        QRect clip;
    };
    const Case cases[] = {
        {{15.3, 7.7, 460.2, 281.9}, false, QTransform(), {}},
        {{-3.71, 12.5, 507.13, 250.25}, false, QTransform::fromTranslate(0.37, -1.5), {}},
        {{20.5, 30.25, 200.5, 100.5}, true, QTransform::fromScale(2.25, 2.5), {10, 20, 180, 100}},
        // Zoomed in: nearly every triangle fills pixels, but only those in the clip can paint.
        {{-9000, 0, 18000, 300}, false, QTransform(), {}},
        {{-9000, 0, 18000, 300}, false, QTransform::fromTranslate(-0.5, 0.25), {5, 4, 490, 290}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x() << " " << c.flipped << " " << c.move.m11() << " " << c.clip.width());
        const QTransform frame = ContourFrameTransform(c.target, c.flipped);
        const ContourPixelGrid pixels = ContourGridOf(frame * c.move, c.clip.isEmpty() ? nullptr : &c.clip, c.move);
        const uint64_t before = d->contourPictureVersion();
        d->RenderContours(pixels);
        ASSERT_NE(d->contourPictureGrid(), nullptr);
        EXPECT_EQ(*d->contourPictureGrid(), pixels);
        EXPECT_EQ(d->contourPictureVersion(), before + 1);
        d->RenderContours(pixels);  // the same grid: nothing to do
        EXPECT_EQ(d->contourPictureVersion(), before + 1);
        const std::vector<ContourShape>& made = d->contourPicture;
        const size_t lines = ContourTrailingLines(made);
        EXPECT_TRUE(samePicture({made.begin() + static_cast<std::ptrdiff_t>(lines), made.end()},
                                {whole.end() - static_cast<std::ptrdiff_t>(wholeLines), whole.end()}));
        EXPECT_EQ(d->contourBounds(), ContourShapeBounds(made));
        if (c.target.width() * c.move.m11() < 600 || !c.clip.isEmpty()) {
            EXPECT_LT(lines * 3, whole.size() - wholeLines);
        }
        auto painted = [&](const std::vector<ContourShape>& picture, bool every) {
            QImage image(520, 320, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setTransform(c.move);
            if (!c.clip.isEmpty()) p.setClipRect(c.clip);
            p.setRenderHint(QPainter::Antialiasing, false);
            if (every) paintEveryShape(p, picture, frame);
            else PaintContourPicture(p, picture, frame);
            return image;
        };
        const QImage expected = painted(whole, true);
        EXPECT_EQ(painted(made, false), expected);
        EXPECT_GT(inkedPixels(expected, 0), 20000);
    }
    // Without a grid the whole picture again.
    d->RenderContours();
    EXPECT_EQ(d->contourPictureGrid(), nullptr);
    EXPECT_TRUE(samePicture(d->contourPicture, whole));

    // A station to about a pixel: a level's curve across a triangle bends towards the crossings
    // in its neighbours, and reaches pixel centres that the triangle itself does not.
    auto few = grid(400, 6, 1, 1, field);
    few->levelCount = 9;
    few->UpdateLevels();
    few->RenderContours();
    const std::vector<ContourShape> fewWhole = few->contourPicture;
    for (int k = 0; k < 13; ++k) {
        const QTransform frame = ContourFrameTransform(QRectF(-2.6 - k * 0.346, 0, 200 + k * 14.6, 300), false);
        const ContourPixelGrid pixels = ContourGridOf(frame);
        few->RenderContours(pixels);
        auto painted = [&](const std::vector<ContourShape>& picture) {
            QImage image(520, 320, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            PaintContourPicture(p, picture, frame);
            return image;
        };
        EXPECT_TRUE(painted(few->contourPicture) == painted(fewWhole)) << k;
    }
}

}  // namespace
}  // namespace quor

// A line with its repeated corners dropped paints the pixels of the whole line: lines traced
// through triangles narrower than a pixel, steps of no unit and of a few units, repeats at their
// ends, clipped at the image's edges or not, under frames placed at fractions of a pixel.
TEST(Isolines, ALineWithoutItsRepeatedCornersPaintsTheSamePixels) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<ContourShape> whole;
        SeededNumbers next(seed * 7919);
        for (int line = 0; line < 300; ++line) {
            ContourShape shape;
            shape.color = static_cast<int32_t>(0x203040 * (line % 5) + 0x10101 * line);
            int32_t x = next(100000), y = next(100000);
            const int steps = 2 + next(line % 10 == 0 ? 6 : 400);
            for (int k = 0; k < steps; ++k) {
                const int repeats = next(4) == 0 ? 0 : next(12);
                for (int r = 0; r <= repeats; ++r) shape.points.push_back({x, y});
                const int32_t reach = line % 3 == 0 ? 3 : line % 3 == 1 ? 40 : 600;
                x = std::clamp(x + next(2 * reach + 1) - reach, -2000, 102000);
                y = std::clamp(y + next(8 * reach + 1) - 4 * reach, -2000, 102000);
            }
            whole.push_back(shape);
        }
        std::vector<ContourShape> dropped = whole;
        size_t before = 0, after = 0;
        for (ContourShape& shape : dropped) {
            before += shape.points.size();
            DropRepeatedCorners(shape.points);
            after += shape.points.size();
            ASSERT_GE(shape.points.size(), 2u);
        }
        EXPECT_LT(after * 2, before);
        const QRectF targets[] = {{15.3, 7.7, 460.2, 281.9}, {0, 0, 500, 300}, {-3.71, 12.5, 5070.13, 250.25}, {2, 3, 40.5, 31.25}};
        for (const QRectF& target : targets) {
            SCOPED_TRACE(testing::Message() << target.x() << " " << target.width());
            const QTransform frame = ContourFrameTransform(target, target.x() < 0);
            auto painted = [&](const std::vector<ContourShape>& picture) {
                QImage image(520, 320, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing, false);
                PaintContourPicture(p, picture, frame);
                return image;
            };
            EXPECT_EQ(painted(whole), painted(dropped));
        }
    }
}

// A shape's corners, held in the shape while they fit and on the heap beyond: the corners kept
// through growth (also of a corner taken from the shape itself), insertion, copies and moves.
TEST(ContourCornersTest, KeepTheirCornersInAndBeyondTheShape) {
    for (int count : {0, 1, 5, 6, 40}) {
        SCOPED_TRACE(count);
        ContourCorners corners;
        std::vector<std::array<int32_t, 2>> expected;
        for (int i = 0; i < count; ++i) {
            const std::array<int32_t, 2> corner = {i, -3 * i};
            corners.push_back(i > 0 && i % 5 == 0 ? corners[0] : corner);
            expected.push_back(i > 0 && i % 5 == 0 ? expected[0] : corner);
        }
        corners.insert(corners.begin() + count / 2, {77, 88});
        expected.insert(expected.begin() + count / 2, {77, 88});
        ASSERT_EQ(corners.size(), expected.size());
        EXPECT_TRUE(std::equal(corners.begin(), corners.end(), expected.begin()));
        const ContourCorners copy = corners;
        ContourCorners moved = std::move(corners);
        EXPECT_TRUE(copy == moved);
        EXPECT_TRUE(corners.empty());
        corners = moved;
        moved = {{1, 2}, {3, 4}};
        EXPECT_TRUE(corners == copy);
        EXPECT_EQ(moved.size(), 2u);
        EXPECT_EQ(moved.back(), (std::array<int32_t, 2>{3, 4}));
        if (expected.size() >= 2) {
            corners.resize(2);
            EXPECT_TRUE(corners == (ContourCorners{expected[0], expected[1]}));
        }
    }
}

// A band's polygon without the corners that repeat the one before them fills the same pixels:
// slivers and specks with runs of repeated corners (a level's curve across a triangle narrower
// than a unit of the frame), under frames placed at fractions of a pixel.
TEST(Bands, APolygonWithoutItsRepeatedCornersFillsTheSamePixels) {
    std::vector<ContourShape> whole;
    SeededNumbers next(9001);
    for (int k = 0; k < 20000; ++k) {
        ContourShape shape;
        shape.filled = true;
        shape.color = static_cast<int32_t>(0x10000 * (k % 7) * 30 + 0x100 * (k % 5) * 50 + (k % 3) * 90);
        const int32_t x = next(100000), y = next(100000);
        const int32_t w = k % 3 == 0 ? 1 + next(8) : 1 + next(300), h = k % 3 == 1 ? 1 + next(8) : 1 + next(3000);
        const std::array<std::array<int32_t, 2>, 5> corners = {
            {{x, y}, {x + w, y + next(h + 1) / 4}, {x + w, y + h}, {x + next(w + 1), y + h}, {x, y + next(h + 1)}}};
        const int count = 3 + next(3);
        for (int c = 0; c < count; ++c) {
            const int repeats = next(3) == 0 ? 0 : next(8);
            for (int r = 0; r <= repeats; ++r) shape.points.push_back(corners[static_cast<size_t>(c)]);
        }
        whole.push_back(shape);
    }
    std::vector<ContourShape> dropped = whole;
    for (ContourShape& shape : dropped) {
        ContourCorners kept;
        for (const auto& corner : shape.points)
            if (kept.empty() || corner != kept.back()) kept.push_back(corner);
        shape.points = kept;
    }
    const QRectF targets[] = {{15.3, 7.7, 460.2, 281.9}, {0, 0, 500, 300}, {-3.71, 12.5, 5070.13, 250.25}};
    for (const QRectF& target : targets) {
        SCOPED_TRACE(target.x());
        const QTransform frame = ContourFrameTransform(target, target.x() < 0);
        auto painted = [&](const std::vector<ContourShape>& picture, bool plain) {
            QImage image(520, 320, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            if (plain) paintEveryShape(p, picture, frame);
            else PaintContourPicture(p, picture, frame);
            return image;
        };
        const QImage expected = painted(whole, true);
        EXPECT_GT(inkedPixels(expected, 0), 1000);
        EXPECT_EQ(painted(dropped, true), expected);
        EXPECT_EQ(painted(dropped, false), expected);
    }
}
