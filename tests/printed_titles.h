// What a picture of a model section shows of the titles of two borehole columns (one in each
// half of the plot) and of the bottom axis' labels, for tests that compare a printed section
// with the section on the screen.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QRect>
#include <QString>

#include <algorithm>
#include <utility>

namespace quor::test {

// The first page of a PDF file rendered at dpi on white paper; a null image when it does not load.
inline QImage PdfPageOnWhite(const QString& file, int dpi) {
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None) return {};
    const QImage rendered = pdf.render(0, (pdf.pagePointSize(0) * dpi / 72).toSize());
    QImage page(rendered.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, rendered);
    return page;
}

struct TitlesSeen {
    QRect left, right;     // the yellow boxes behind the titles
    int labelHeight = 0;   // the rows of the bottom axis labels' ink
    int redBelowLeft = 0;  // the rows of the left column's red top layer seen below its title
};

inline TitlesSeen SeeColumnTitles(const QImage& image) {
    TitlesSeen seen;
    const int w = image.width(), h = image.height();
    // The plot's middle only: the colour bar beside it has a yellow band of its own.
    const auto yellowBox = [&](int from, int to) {
        QRect box;
        for (int y = 0; y < h; ++y)
            for (int x = from; x < to; ++x) {
                const QColor c(image.pixel(x, y));
                if (c.red() > 200 && c.green() > 200 && c.blue() < 90) box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    seen.left = yellowBox(w / 5, w / 2);
    seen.right = yellowBox(w / 2, w * 4 / 5);
    // The lowest row of the section's colours is the plot's bottom; of the first bands of ink
    // below it (the ticks, the labels, the axis title) the labels hold the most ink.
    int bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = w / 5; x < w * 4 / 5; x += 2) {
            const QColor c(image.pixel(x, y));
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) bottom = y;
        }
    int bands = 0, rows = 0, ink = 0, mostInk = 0;
    for (int y = bottom + 1; bottom >= 0 && y < h && bands < 3; ++y) {
        int inRow = 0;
        for (int x = w / 5; x < w * 4 / 5; ++x) inRow += qGray(image.pixel(x, y)) < 128;
        if (inRow > 0) {
            ++rows;
            ink += inRow;
        } else if (rows > 0) {
            if (ink > mostInk) mostInk = ink, seen.labelHeight = rows;
            ++bands;
            rows = ink = 0;
        }
    }
    if (!seen.left.isEmpty()) {
        // Down from the title's box (its edge may blend into the layer over a row or two).
        const int x = seen.left.center().x();
        for (int y = seen.left.bottom() + 1; y < h; ++y) {
            const QColor c(image.pixel(x, y));
            const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            if (red) ++seen.redBelowLeft;
            else if (seen.redBelowLeft > 0 || y > seen.left.bottom() + 3) break;
        }
    }
    return seen;
}

// A printed section against the section on the screen: each title's height and width keep their
// relation to the axis labels' height, and the left title covers no more of its column's top
// layer.
inline void ExpectTitlesAsOnTheScreen(const TitlesSeen& screen, const TitlesSeen& printed) {
    ASSERT_GT(screen.labelHeight, 0);
    ASSERT_GT(printed.labelHeight, 0);
    for (const auto& [onScreen, onPaper] : {std::pair{screen.left, printed.left}, std::pair{screen.right, printed.right}}) {
        ASSERT_FALSE(onScreen.isEmpty());
        ASSERT_FALSE(onPaper.isEmpty());
        const double tall = (double(onPaper.height()) / printed.labelHeight) / (double(onScreen.height()) / screen.labelHeight);
        const double wide = (double(onPaper.width()) / printed.labelHeight) / (double(onScreen.width()) / screen.labelHeight);
        EXPECT_GT(tall, 0.7);
        EXPECT_LT(tall, 1.35);
        EXPECT_GT(wide, 0.7);
        EXPECT_LT(wide, 1.35);
    }
    const double coveredOnScreen = double(screen.left.height()) / (screen.left.height() + screen.redBelowLeft);
    const double coveredOnPaper = double(printed.left.height()) / (printed.left.height() + printed.redBelowLeft);
    EXPECT_LT(coveredOnPaper, coveredOnScreen * 1.1);
}

}  // namespace quor::test
