// The "Array" window on hand-made profiles whose geometry the forward engine prepares.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "ui/chart/chart.h"
#include "core/project/forwardstate.h"
#include "modelling/vesforward.h"
#include "views/station/arrayform.h"

namespace quor {
namespace {

// Series 1 is expected in Red and series 2 in Blue; the values hold red in the low byte and blue
// in the third byte of the ChartColor.
constexpr ChartColor Red = 0x0000FF, Blue = 0xFF0000;

class ArrayFormTest : public ::testing::Test {
protected:
    ProfileData profile;
    // Each test gets a fresh window, so series filled by one test never carry over to the next.
    std::unique_ptr<Tarform> form = std::make_unique<Tarform>();

    // The geometry is the forward engine's module state: later tests start without one.
    void TearDown() override { geometryPrepared = false; }

    // Builds spacings 2, 4, …, 2·spacings (prepare(3, …) gives {2, 4, 6}) and hands the header in
    // as the profile's frequencies. PrepareElectrodeGeometry fills the module-level geometry
    // arrays (geomAx, geomMx, …) that DrawElectrodeArray and the tests read, so it must run first.
    void prepare(int spacings, arofdoubleM header) {
        profile.sp.clear();
        for (int i = 1; i <= spacings; ++i) profile.sp.push_back(i * 2.0);
        profile.hasMn = false;
        profile.frequencies = std::move(header);
        PrepareElectrodeGeometry(profile);
        // A failed assertion here returns only from this helper: the chart is not drawn, but the
        // calling test keeps running.
        ASSERT_TRUE(geometryPrepared);
        form->DrawElectrodeArray(profile);
    }
    // Bracket i of a series: four points from `first` on.
    static void expectBracket(const ChartSeries* s, int first, double base, double top, int label) {
        // A bracket is four points: up from base, across at top, down to base. Only the two top
        // points carry the label, both legs are vertical, and the last point has no colour so the
        // line breaks before the next bracket. For example, bracket 3 of Series1 in the symmetric
        // case is points 8 to 11 at heights 0, 3, 3, 0 labelled "3".
        SCOPED_TRACE(testing::Message() << "bracket " << label);
        const QString L = QString::number(label);
        EXPECT_EQ(s->yValue(first), base);
        EXPECT_EQ(s->yValue(first + 1), top);
        EXPECT_EQ(s->yValue(first + 2), top);
        EXPECT_EQ(s->yValue(first + 3), base);
        EXPECT_EQ(s->label(first), QString());
        EXPECT_EQ(s->label(first + 1), L);
        EXPECT_EQ(s->label(first + 2), L);
        EXPECT_EQ(s->xValue(first), s->xValue(first + 1));
        EXPECT_EQ(s->xValue(first + 2), s->xValue(first + 3));
        EXPECT_EQ(s->pointColor(first + 3), ChartColorNone);
    }
};

TEST_F(ArrayFormTest, WindowAndChartAreSetUp) {
    EXPECT_EQ(form->windowTitle(), "Array");
    EXPECT_EQ(form->Chart1->title()->lines, QStringList{"Electrodes array"});
    EXPECT_FALSE(form->Chart1->chartLegend()->visible);
    EXPECT_EQ(form->Series1->look().seriesColor, Red);
    EXPECT_EQ(form->Series2->look().seriesColor, Blue);
    EXPECT_TRUE(form->Series1->look().marks.visible);
    EXPECT_TRUE(form->Series2->look().pointer.visible);
}

// Ten spacings give ten four-point brackets per series. The current brackets (Series1) rise to
// +(i+1) and the potential brackets (Series2) drop to −(i+1).
TEST_F(ArrayFormTest, SymmetricArrayGivesTenBracketsEachWay) {
    prepare(10, {0, 1, 1});
    ASSERT_EQ(form->Series1->count(), 40);
    ASSERT_EQ(form->Series2->count(), 40);
    for (int i = 0; i < 10; ++i) {
        expectBracket(form->Series1, 4 * i, 0, i + 1, i + 1);
        expectBracket(form->Series2, 4 * i, 0, -(i + 1), i + 1);
        EXPECT_EQ(form->Series1->pointColor(4 * i), Red);
        EXPECT_EQ(form->Series2->pointColor(4 * i), Blue);
        // The current bracket spans A and B, centred on 0 with the potential one.
        const double a = std::fabs(geomAx[i] - geomBx[i]) / 2;
        // a is half the A–B distance and d is half the gap between the M–N and A–B midpoints. When
        // the midpoints coincide, d is 0 and the bracket runs from −a to a.
        const double d = std::fabs((geomMx[i] + geomNx[i]) / 2 - (geomAx[i] + geomBx[i]) / 2) / 2;
        EXPECT_DOUBLE_EQ(form->Series1->xValue(4 * i), -d - a);
        EXPECT_DOUBLE_EQ(form->Series1->xValue(4 * i + 2), a - d);
    }
    // Brackets at and left of 0: the bottom axis is linear.
    EXPECT_FALSE(form->Chart1->bottomAxis()->logarithmic());
}

TEST_F(ArrayFormTest, OffsetMovesThePotentialBracketsDown) {
    // Header {0, 0, 5} lowers the potential brackets to a base of −5. Bracket 3 (i = 2) then runs
    // from −5 down to −8, while the current brackets stay at base 0.
    prepare(4, {0, 0, 5});
    ASSERT_EQ(form->Series2->count(), 16);
    for (int i = 0; i < 4; ++i) {
        expectBracket(form->Series1, 4 * i, 0, i + 1, i + 1);
        expectBracket(form->Series2, 4 * i, -5, -5 - (i + 1), i + 1);
    }
}

TEST_F(ArrayFormTest, PoleDipoleAddsOnlyALineBreakAtAAndTruePotentialPositions) {
    // With geomKind 3, Series1 holds one uncoloured point per spacing at A, which only breaks the
    // line. Series2 brackets start at the computed M and N positions and heights rather than at 0.
    prepare(3, {0, 3, 0, 1, 0});
    ASSERT_EQ(geomKind, 3);
    ASSERT_EQ(form->Series1->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->Series1->xValue(i), geomAx[i]);
        EXPECT_EQ(form->Series1->pointColor(i), ChartColorNone);
    }
    ASSERT_EQ(form->Series2->count(), 12);
    for (int i = 0; i < 3; ++i) {
        const ChartSeries* s = form->Series2;
        EXPECT_EQ(s->xValue(4 * i), geomMx[i]);
        EXPECT_EQ(s->yValue(4 * i), geomMy[i]);
        EXPECT_EQ(s->xValue(4 * i + 1), geomMx[i]);
        EXPECT_EQ(s->yValue(4 * i + 1), geomMy[i] - (i + 1));
        EXPECT_EQ(s->xValue(4 * i + 2), geomNx[i]);
        EXPECT_EQ(s->yValue(4 * i + 2), geomNy[i] - (i + 1));
        EXPECT_EQ(s->xValue(4 * i + 3), geomNx[i]);
        EXPECT_EQ(s->label(4 * i + 2), QString::number(i + 1));
        EXPECT_EQ(s->pointColor(4 * i + 3), ChartColorNone);
    }
}

TEST_F(ArrayFormTest, NoSpacingsOrOtherCodesDrawNothing) {
    prepare(5, {0, 1, 1});
    ASSERT_GT(form->Series1->count(), 0);
    // Zero spacings empty both series, so a redraw clears what the previous prepare drew.
    prepare(0, {0, 1, 1});
    EXPECT_EQ(form->Series1->count(), 0);
    EXPECT_EQ(form->Series2->count(), 0);
    // A code between the known ones draws nothing (the geometry of code 1 is kept).
    prepare(3, {0, 1, 1});
    // The header is changed without calling PrepareElectrodeGeometry, so the code-1 geometry stays
    // in place while the drawing sees code 1.5.
    profile.frequencies = {0, 1.5, 1};
    form->DrawElectrodeArray(profile);
    EXPECT_EQ(form->Series1->count(), 0);
    EXPECT_EQ(form->Series2->count(), 0);
}

TEST_F(ArrayFormTest, BracketsAreDrawnAboveAndBelowTheAxis) {
    prepare(6, {0, 1, 1});
    form->Chart1->resize(500, 400);
    const QImage image = form->Chart1->renderToImage(form->Chart1->size());
    const QRect plot = form->Chart1->plotRect();
    ChartAxis* left = form->Chart1->leftAxis();
    // zero is the pixel row of value 0 on the left axis. Red counts only above it and blue only
    // below it, with a small margin for the line width.
    const int zero = static_cast<int>(std::lround(left->valueToPixel(0)));
    int red = 0, blue = 0, misplaced = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x) {
            const QColor c(image.pixel(x, y));
            // A pixel counts as red or blue only when that channel exceeds both others by more
            // than 80, so grey, white and antialiased edges are ignored.
            const bool isRed = c.red() - std::max(c.green(), c.blue()) > 80;
            const bool isBlue = c.blue() - std::max(c.red(), c.green()) > 80;
            red += isRed && y < zero - 2;
            blue += isBlue && y > zero + 2;
            // Misplaced uses a margin of 3 against 2 for the counts, so pixels one row either side
            // of the axis line count neither way.
            misplaced += (isRed && y > zero + 3) || (isBlue && y < zero - 3);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(misplaced, 0);
}

}  // namespace
}  // namespace quor
