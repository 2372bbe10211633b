// DXF drawings as vector pictures, and their drawing over a rectangle.
#include "ui/pictures/dxfpicture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <clocale>
#include <locale>

namespace quor {
namespace {

const std::string kDrawing = std::string(QUOR_TEST_DATA_DIR) + "/plan/plan_drawing.dxf";

TEST(DxfPicture, TheFixtureGivesTheExtentsOfItsEntities) {
    VectorPicture p;
    std::string error;
    ASSERT_TRUE(ReadDxfPicture(kDrawing, p, error)) << error;
    ASSERT_TRUE(p.hasExtents);
    // X from the polyline's first vertex to the inserted block's line, Y from the line's end to
    // the top of the arc, which lies between its ends.
    EXPECT_NEAR(p.minX, 100, 1e-9);
    EXPECT_NEAR(p.maxX, 500, 1e-9);
    EXPECT_NEAR(p.minY, 80, 1e-9);
    EXPECT_NEAR(p.maxY, 400, 1e-9);
    ASSERT_EQ(p.strokes.size(), 4u);  // line, arc, polyline, the block's line
    ASSERT_EQ(p.labels.size(), 1u);
    EXPECT_EQ(p.labels[0].text, "A1");
    EXPECT_NEAR(p.labels[0].at.x(), 150, 1e-9);
    EXPECT_NEAR(p.labels[0].height, 20, 1e-9);
    // The block's line turned by 90 degrees and scaled by 3: upward from the insertion point.
    const QRectF mark = p.strokes[3].path.boundingRect();
    EXPECT_NEAR(mark.left(), 500, 1e-9);
    EXPECT_NEAR(mark.width(), 0, 1e-9);
    EXPECT_NEAR(mark.top(), 200, 1e-9);
    EXPECT_NEAR(mark.bottom(), 230, 1e-9);
    // The arc from 45 to 135 degrees passes its top.
    const QRectF arc = p.strokes[1].path.boundingRect();
    EXPECT_NEAR(arc.bottom(), 400, 0.05);
    EXPECT_NEAR(arc.top(), 300 + 100 * std::sqrt(0.5), 0.05);
}

TEST(DxfPicture, NumbersReadTheSameUnderADecimalCommaLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    const std::string set = std::setlocale(LC_ALL, nullptr);
    VectorPicture p;
    std::string error;
    const bool read = ReadDxfPicture(kDrawing, p, error);
    const std::string after = std::setlocale(LC_ALL, nullptr);
    const std::string cppAfter = std::locale().name();
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(after, set);  // given back
    EXPECT_EQ(cppAfter, "C");
    EXPECT_NEAR(p.maxY, 400, 1e-9);
}

// A drawing by hand: a block that inserts itself, and one arrayed far beyond any sense.
std::string handDrawing() {
    auto pair = [](int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; };
    std::string s;
    s += pair(0, "SECTION") + pair(2, "BLOCKS");
    s += pair(0, "BLOCK") + pair(2, "LOOP") + pair(70, "0") + pair(10, "0") + pair(20, "0") + pair(30, "0");
    s += pair(0, "LINE") + pair(8, "0") + pair(10, "0") + pair(20, "0") + pair(30, "0") + pair(11, "1") +
         pair(21, "0") + pair(31, "0");
    s += pair(0, "INSERT") + pair(8, "0") + pair(2, "LOOP") + pair(10, "1") + pair(20, "0") + pair(30, "0");
    s += pair(0, "ENDBLK") + pair(0, "ENDSEC");
    s += pair(0, "SECTION") + pair(2, "ENTITIES");
    s += pair(0, "INSERT") + pair(8, "0") + pair(2, "LOOP") + pair(10, "0") + pair(20, "0") + pair(30, "0");
    s += pair(0, "INSERT") + pair(8, "0") + pair(2, "LOOP") + pair(10, "0") + pair(20, "5") + pair(30, "0") +
         pair(70, "30000") + pair(71, "30000") + pair(44, "2") + pair(45, "2");
    s += pair(0, "ENDSEC") + pair(0, "EOF");
    return s;
}

TEST(DxfPicture, ABlockInsertingItselfOrAHugeArrayStopsAtTheLimits) {
    QTemporaryDir dir;
    const QString path = dir.filePath("loop.dxf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(handDrawing()));
    f.close();
    VectorPicture p;
    std::string error;
    ASSERT_TRUE(ReadDxfPicture(path.toStdString(), p, error, 1000)) << error;
    EXPECT_EQ(p.strokes.size(), 1000u);
    EXPECT_GE(p.strokes.size(), 1u);
    EXPECT_NEAR(p.minX, 0, 1e-9);
    EXPECT_NEAR(p.minY, 0, 1e-9);
}

// An empty block arrayed 2^31 - 1 times in rows and columns: every instance counts against the
// limit, so the read ends soon with the drawing's line.
TEST(DxfPicture, AnArrayOfAnEmptyBlockStopsAtTheLimit) {
    VectorPicture p;
    std::string error;
    ASSERT_TRUE(ReadDxfPicture(std::string(QUOR_TEST_DATA_DIR) + "/fuzz/empty_block_array.dxf", p, error))
        << error;
    EXPECT_EQ(p.strokes.size(), 1u);
    EXPECT_NEAR(p.maxX, 10, 1e-9);
    EXPECT_NEAR(p.maxY, 5, 1e-9);
}

// A polyline announcing a billion vertices, or a count whose four doubles per vertex wrap
// around in the library's integer arithmetic, is refused before the library allocates for it.
TEST(DxfPicture, APolylineAnnouncingMoreVerticesThanTheFileHoldsIsRefused) {
    for (const char* name : {"huge_polyline.dxf", "wrapping_polyline_count.dxf"}) {
        VectorPicture p;
        p.include(7, 7);
        std::string error;
        EXPECT_FALSE(ReadDxfPicture(std::string(QUOR_TEST_DATA_DIR) + "/fuzz/" + name, p, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(p.strokes.empty()) << name;
        EXPECT_EQ(p.maxX, 7) << name;
    }
}

TEST(DxfPicture, FilesWithoutADrawingAreRefused) {
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.dxf");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some words\nand more\n");
    f.close();
    for (const QString& path : {text, dir.filePath("missing.dxf")}) {
        VectorPicture p;
        p.include(7, 7);
        std::string error;
        EXPECT_FALSE(ReadDxfPicture(path.toStdString(), p, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(p.maxX, 7);  // untouched
    }
}

TEST(VectorPicture, DrawnOverARectangleEachEntityLandsAtItsPlace) {
    VectorPicture p;
    std::string error;
    ASSERT_TRUE(ReadDxfPicture(kDrawing, p, error)) << error;
    // Extents 400 x 320 onto 400 x 320 pixels at (10, 10): x pixel = x - 90, y pixel = 410 - y.
    QImage img(420, 340, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        PaintVectorPicture(painter, p, QRectF(10, 10, 400, 320), false, false);
    }
    auto darkNear = [&](double x, double y) {
        const int px = static_cast<int>(std::lround(x - 90)), py = static_cast<int>(std::lround(410 - y));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(img.pixel(px + dx, py + dy)) < 160) return true;
        return false;
    };
    EXPECT_TRUE(darkNear(300, 115));  // the line's middle
    EXPECT_TRUE(darkNear(300, 400));  // the arc's top
    EXPECT_TRUE(darkNear(125, 175));  // on the polyline
    EXPECT_TRUE(darkNear(500, 215));  // the inserted line
    EXPECT_FALSE(darkNear(400, 300));
    EXPECT_FALSE(darkNear(485, 200));  // turned: nothing along X from the insertion point
    // Mirrored upside down: the arc's top near the bottom edge.
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        PaintVectorPicture(painter, p, QRectF(10, 10, 400, 320), false, true);
    }
    EXPECT_TRUE(darkNear(300, 80));  // drawn where Y 80 would be
}

}  // namespace
}  // namespace quor
