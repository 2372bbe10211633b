// SEG-Y files as grey pictures: IBM samples, reduction and magnification, byte orders and sample
// formats, refused and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

#include "core/survey/segyfile.h"
#include "ui/pictures/segypicture.h"
#include "segy_fixture.h"

namespace quor {
namespace {

using test::makeSegy;
using test::waves;

QImage picture(const QByteArray& bytes, QString* error = nullptr) {
    QTemporaryDir dir;
    const QString name = dir.filePath("p.sgy");
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    QString e;
    QImage img = SegyToBitmap(name, e);
    if (error) *error = e;
    return img;
}

TEST(SegyPicture, IbmEncoding) {
    EXPECT_EQ(FloatToIbm(1.0f), 0x41100000u);
    EXPECT_EQ(FloatToIbm(-118.625f), 0xC276A000u);
    EXPECT_EQ(IbmToFloat(0x41100000u), 1.0f);
    EXPECT_EQ(IbmToFloat(0xC276A000u), -118.625f);
    EXPECT_EQ(IbmToFloat(0u), 0.0f);
    // Beyond the float range: the largest float, not an undefined conversion.
    EXPECT_EQ(IbmToFloat(0x7FFFFFFFu), std::numeric_limits<float>::max());
    EXPECT_EQ(IbmToFloat(0xFFFFFFFFu), -std::numeric_limits<float>::max());
}

TEST(SegyPicture, ReducedAndMagnified) {
    const QImage img = picture(makeSegy(waves(100, 1000), 5, false));
    EXPECT_EQ(img.size(), QSize(199, 400));
    const QImage small = picture(makeSegy(waves(30, 20), 5, false));
    // 29 (E + 1) + 30 > 200 first for E = 5; 19 (F + 1) + 20 > 200 first for F = 9
    EXPECT_EQ(small.size(), QSize(29 * 6 + 1, 19 * 10 + 1));
}

TEST(SegyPicture, ByteOrderAndFormatGiveTheSamePicture) {
    const auto t = waves(40, 120);
    const QImage ieee = picture(makeSegy(t, 5, false));
    const QImage ibm = picture(makeSegy(t, 1, true));
    const QImage ints = picture(makeSegy(t, 5, true));
    ASSERT_FALSE(ieee.isNull());
    EXPECT_EQ(ieee, ibm);
    EXPECT_EQ(ieee, ints);
    // Grey runs from black to white across the picture.
    int lo = 255, hi = 0;
    for (int y = 0; y < ieee.height(); ++y)
        for (int x = 0; x < ieee.width(); ++x) lo = std::min(lo, qRed(ieee.pixel(x, y))), hi = std::max(hi, qRed(ieee.pixel(x, y)));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
}

TEST(SegyPicture, RefusedAndDamagedFiles) {
    QString error;
    EXPECT_TRUE(picture(makeSegy(waves(5, 10), 4, false), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(picture(makeSegy(waves(5, 10), 5, false).left(3000), &error).isNull());
    QByteArray noCode = makeSegy(waves(5, 10), 5, false);
    noCode[3224] = 0x7f;
    noCode[3225] = 0x7f;
    EXPECT_TRUE(picture(noCode, &error).isNull());

    // Cut in the middle of the fourth trace: three whole traces.
    QByteArray cut = makeSegy(waves(4, 100), 5, false);
    cut.chop(200);
    const QImage three = picture(cut, &error);
    EXPECT_EQ(three.width(), 2 * ((200 - 3) / 2 + 1) + 1);  // E for three traces: 2E + 2 + 3 > 200 -> E = 98
    // A huge sample count in a trace header stops the read there.
    QByteArray lie = makeSegy(waves(3, 10), 5, false);
    lie[3600 + 280 + 114] = static_cast<char>(0xff);
    lie[3600 + 280 + 115] = static_cast<char>(0x7f);
    const QImage one = picture(lie, &error);
    EXPECT_EQ(one.width(), 1);

    // A flat file is mid-grey.
    const QImage flat = picture(makeSegy(std::vector<std::vector<float>>(3, std::vector<float>(5, 2.0f)), 5, false));
    ASSERT_FALSE(flat.isNull());
    EXPECT_EQ(qRed(flat.pixel(flat.width() / 2, flat.height() / 2)), 128);
    // A shorter later trace is padded with 0: its column is darker than the others at the bottom.
    auto uneven = std::vector<std::vector<float>>(3, std::vector<float>(6, 5.0f));
    uneven[1].resize(3);
    const QImage padded = picture(makeSegy(uneven, 3, false));
    ASSERT_FALSE(padded.isNull());
    const int midX = padded.width() / 2;
    EXPECT_LT(qRed(padded.pixel(midX, padded.height() - 1)), qRed(padded.pixel(0, padded.height() - 1)));
}

}  // namespace
}  // namespace quor
