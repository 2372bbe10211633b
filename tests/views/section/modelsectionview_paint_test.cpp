// The model section view painting through its picture: what reaches the screen, the colour bar
// beside the plot, cell edits and the smooth modes.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/printpreview.h"
#include "ui/viewkit/displaystate.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "views/section/imagetoolmap.h"
#include "views/section/modelsection.h"
#include "views/section/modelsectionpaint.h"

namespace quor {
namespace {

StationData layered(double pos, const arofdoubleM& values, const arofdoubleM& depths) {
    StationData st;
    st.name = "S" + std::to_string(static_cast<int>(pos));
    st.linePos = pos;
    st.hasParamKind[0] = true;
    st.params[0] = values;
    st.depth = depths;
    for (size_t k = 1; k < depths.size(); ++k) st.thickness.push_back(depths[k] - depths[k - 1]);
    st.elevation = depths.front();
    return st;
}

class ModelSectionViewPaint : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DisplayState display;
    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 0;
        noLoadChartLooks = false;
        project = po{};
        topographyPoints.clear();
        lineTopElevation = 0;
        display.modelSectionKinds = {0, -1};
        display.pseudoSectionKinds = {0, -1};
        std::vector<StationData> line;
        for (int i = 0; i < 6; ++i)
            line.push_back(layered(100.0 * i, {10, 1000, 10 + 20.0 * i}, {0, 4.0 + i, 20}));
        project.profile.stations = StationArray(line);
        project.profile.lineStations.shareWith(project.profile.stations);
    }
    void TearDown() override {
        project = po{};
        SetSettingsFilePath("");
    }
    static QRgb rgb(int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
};

TEST_F(ModelSectionViewPaint, ScreenShowsTheCellsAndTheColourBar) {
    TModelSection view(display);
    view.resize(700, 450);
    view.SetProfile(project);
    view.drawLabels = false;
    view.DrawSection();
    const QImage shot = view.renderToImage(view.size());
    ASSERT_EQ(view.sectionImage().size(), ImageToolPixelSize(*view.imageTool));
    const auto at = [&](double x, double depth) {
        return shot.pixel(static_cast<int>(std::lround(view.bottomAxis()->valueToPixel(x))),
                          static_cast<int>(std::lround(view.leftAxis()->valueToPixel(depth))));
    };
    EXPECT_EQ(at(20, 2), rgb(view.ValueToColor(10)));
    EXPECT_EQ(at(20, 10), rgb(view.ValueToColor(1000)));
    EXPECT_EQ(at(480, 7), rgb(view.ValueToColor(10)));
    EXPECT_EQ(at(480, 11), rgb(view.ValueToColor(1000)));
    // The colour bar right of the plot: the highest colour on top, the lowest at the bottom.
    const QRect plot = view.plotRect();
    const int barX = plot.left() + plot.width() + 5 + 7;
    EXPECT_EQ(shot.pixel(barX, plot.top() + 3), rgb(view.levelColors.back()));
    EXPECT_EQ(shot.pixel(barX, plot.top() + plot.height() - 3), rgb(view.levelColors.front()));
    view.colorBarVisible = false;
    const QImage without = view.renderToImage(view.size());
    EXPECT_EQ(without.pixel(barX, plot.top() + 3), qRgb(255, 255, 255));
}

// A station without the parameter leaves the section empty over its column: the chargeability
// of the one station that has it is not spread over its neighbour.
TEST_F(ModelSectionViewPaint, AStationWithoutTheParameterLeavesItsColumnEmpty) {
    StationData p64 = layered(30, {100, 300}, {0, 5});  // resistivity only
    StationData x1 = layered(70, {50, 200}, {0, 8});
    x1.name = "X1";
    x1.hasParamKind[1] = true;
    x1.params[1] = {0.7, 0.7};
    p64.params[1] = {0, 0};  // what the resizing of its model left
    project.profile.stations = StationArray(std::vector<StationData>{p64, x1});
    project.profile.lineStations.shareWith(project.profile.stations);
    display.modelSectionKinds = {1, -1};
    TModelSection view(display);
    view.resize(700, 450);
    view.parameter = 1;
    view.SetProfile(project);
    view.drawLabels = false;
    view.DrawSection();
    ASSERT_TRUE(view.built);
    EXPECT_FLOAT_EQ(view.xMin, 30);
    EXPECT_FLOAT_EQ(view.xMax, 70);
    const QImage shot = view.renderToImage(view.size());
    const auto at = [&](double x, double depth) {
        return shot.pixel(static_cast<int>(std::lround(view.bottomAxis()->valueToPixel(x))),
                          static_cast<int>(std::lround(view.leftAxis()->valueToPixel(depth))));
    };
    const QRgb filled = rgb(view.ValueToColor(0.7));
    ASSERT_NE(filled, qRgb(255, 255, 255));
    for (double depth : {2.0, 6.0}) {
        EXPECT_EQ(at(36, depth), qRgb(255, 255, 255)) << depth;
        EXPECT_EQ(at(45, depth), qRgb(255, 255, 255)) << depth;
        EXPECT_EQ(at(56, depth), filled) << depth;
        EXPECT_EQ(at(66, depth), filled) << depth;
    }
}

// A narrow section: the inner columns have room for their labels, the first and the last, which
// the line's ends cut in half, have not. Their labels are drawn all the same, inside the picture,
// clear of their neighbours' labels; an edit beside them leaves the picture of a full repaint.
TEST_F(ModelSectionViewPaint, TheLinesEndColumnsShowTheirLabelsInANarrowSection) {
    // Four-digit values: their labels need the whole of a column.
    for (size_t i = 0; i < project.profile.stations.size(); ++i) project.profile.stations[i].params[0] = {4000, 1000, 3000.0 + i};
    TModelSection view(display);
    view.resize(400, 300);
    view.SetProfile(project);
    view.DrawSection();
    ASSERT_FALSE(view.sectionImage().isNull());
    const QImage with = view.sectionImage().copy();
    view.drawLabels = false;
    view.DrawSection();
    const QImage without = view.sectionImage().copy();
    view.drawLabels = true;
    view.DrawSection();
    ASSERT_EQ(with.size(), without.size());
    const int w = with.width();
    // Picture columns of the stations (the picture spans the line from its first station to its
    // last): the ink of the labels per column of pixels.
    std::vector<int> ink(static_cast<size_t>(w), 0);
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < w; ++x) ink[static_cast<size_t>(x)] += with.pixel(x, y) != without.pixel(x, y);
    const double perMetre = w / 500.0;
    auto inkBetween = [&](double from, double to) {
        int sum = 0;
        for (int x = std::max(0, int(from * perMetre)); x < std::min(w, int(to * perMetre)); ++x) sum += ink[size_t(x)];
        return sum;
    };
    // The inner columns show labels (the section is narrow, not too narrow).
    ASSERT_GT(inkBetween(150, 250), 0);
    EXPECT_LT(perMetre * 50, 30) << "the end columns are wide enough for the usual rule";
    // The end columns show theirs, and nothing touches the picture's edges.
    EXPECT_GT(inkBetween(0, 50), 0);
    EXPECT_GT(inkBetween(450, 500), 0);
    EXPECT_EQ(ink.front(), 0);
    EXPECT_EQ(ink.back(), 0);
    // Between the first station's labels and the second's, and the last's and the one before,
    // a column of pixels without ink.
    auto gapBetween = [&](double from, double to) {
        for (int x = int(from * perMetre); x < int(to * perMetre); ++x)
            if (ink[size_t(x)] == 0) return true;
        return false;
    };
    EXPECT_TRUE(gapBetween(20, 90));
    EXPECT_TRUE(gapBetween(410, 480));
    // An edit of the station beside the first: the same picture as a full repaint.
    StationData& st = view.profile.lineStations[1];
    st.params[0][1] = 700;
    view.RefreshEditedLayer(1, 0, 1);
    const QImage edited = view.sectionImage().copy();
    view.DrawSection();
    EXPECT_EQ(view.sectionImage(), edited);
}

TEST_F(ModelSectionViewPaint, EditsRepaintTheirCellsAndTheHighlightComesOff) {
    TModelSection view(display);
    view.resize(700, 450);
    view.SetProfile(project);
    view.DrawSection();
    ASSERT_FALSE(view.sectionImage().isNull());
    const QImage before = view.sectionImage().copy();
    view.HighlightCell(2, 1);
    EXPECT_NE(view.sectionImage(), before);
    view.HighlightCell(2, 1);
    EXPECT_EQ(view.sectionImage(), before);
    // A thicker first layer at station 2: the refreshed picture is the full repaint of the edit.
    StationData& st = view.profile.lineStations[2];
    st.thickness[0] = 12;
    st.depth[1] = 12;
    view.RefreshEditedLayer(2, 1, 0);
    const QImage edited = view.sectionImage().copy();
    EXPECT_NE(edited, before);
    view.DrawSection();
    EXPECT_EQ(view.sectionImage(), edited);
}

TEST_F(ModelSectionViewPaint, SmoothModeRendersWithThePaletteTexture) {
    for (size_t i = 0; i < project.profile.stations.size(); ++i) project.profile.stations[i].params[0][1] = 100 + 150.0 * i;
    TModelSection view(display);
    view.resize(700, 450);
    view.SetProfile(project);
    view.displayMode = 3;
    view.palette.table.clear();
    view.DrawSection();
    ASSERT_EQ(view.palette.table.size(), 251u);
    ASSERT_EQ(view.textureColors.size(), 251u);
    const QImage& im = view.sectionImage();
    ASSERT_FALSE(im.isNull());
    // Across a layer the colour changes from station to station; the top is the texture's.
    const ModelSectionPixelMap map = ModelSectionPixelMap::FromImageTool(*view.imageTool);
    const int y = map.DepthToPixel(15);
    EXPECT_NE(im.pixel(map.XToPixel(10), y), im.pixel(map.XToPixel(490), y));
    const QImage shot = view.renderToImage(view.size());
    const QRect plot = view.plotRect();
    EXPECT_EQ(shot.pixel(plot.left() + plot.width() + 12, plot.top() + 1), rgb(view.palette.table[249]));
}

// "Print to PDF file" of the print preview, read back at 400 dpi: the colour bar's fill stays
// inside its black frame, smooth or layered; no colour of the bar lies right of the frame or
// below it (on paper a unit of the chart is several dots wide).
TEST_F(ModelSectionViewPaint, PrintedColourBarStaysInsideItsFrame) {
    for (size_t i = 0; i < project.profile.stations.size(); ++i) project.profile.stations[i].params[0][1] = 100 + 150.0 * i;
    QTemporaryDir out;
    for (int mode : {3, 0}) {
        SCOPED_TRACE(mode);
        TModelSection view(display);
        view.resize(700, 450);
        view.SetProfile(project);
        view.drawLabels = false;
        view.displayMode = mode;
        view.DrawSection();
        TChartPreview form;
        form.TeePreviewPanel1->SetPanel(&view);
        form.TeePreviewPanel1->resize(600, 600);
        form.TeePreviewPanel1->Orientation = 2;
        form.refreshControls();
        if (form.TeePreviewPanel1->printer()) GTEST_SKIP() << "a printer is installed: its page is the paper";
        const QString name = out.filePath(QStringLiteral("section%1.pdf").arg(mode));
        QString error;
        ASSERT_TRUE(form.TeePreviewPanel1->PrintToPdf(name, &error)) << error.toStdString();
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(name), QPdfDocument::Error::None);
        const QImage rendered = pdf.render(0, (pdf.pagePointSize(0) * 400 / 72).toSize());
        QImage page(rendered.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).drawImage(0, 0, rendered);

        const auto coloured = [&](int x, int y) {
            const QColor q(page.pixel(x, y));
            return std::max({q.red(), q.green(), q.blue()}) - std::min({q.red(), q.green(), q.blue()}) > 60;
        };
        // The bar is the rightmost colour on the page (its labels and ticks are black).
        int barRight = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = page.width() - 1; x > barRight; --x)
                if (coloured(x, y)) barRight = x;
        ASSERT_GT(barRight, 0);
        // Its height down a column surely inside it.
        int barTop = -1, barBottom = -1;
        for (int y = 0; y < page.height(); ++y)
            if (coloured(barRight - 12, y)) {
                if (barTop < 0) barTop = y;
                barBottom = y;
            }
        ASSERT_GT(barBottom - barTop, 400);
        int barLeft = barRight;
        while (barLeft > 0 && coloured(barLeft - 1, (barTop + barBottom) / 2)) --barLeft;
        ASSERT_GT(barRight - barLeft, 30);
        // From inside the bar to the right and downwards: the frame is the first dot much darker
        // than the fill just before it; after it no dot of the fill's colour may follow.
        const auto brightness = [&](int x, int y) {
            const QColor q(page.pixel(x, y));
            return q.red() + q.green() + q.blue();
        };
        const auto near = [&](int x, int y, QRgb fill) {
            const QColor q(page.pixel(x, y)), f(fill);
            return std::abs(q.red() - f.red()) + std::abs(q.green() - f.green()) + std::abs(q.blue() - f.blue()) < 60;
        };
        const auto check = [&](int x, int y, int dx, int dy) {
            while (x > 0 && y > 0 && x < page.width() - 16 && y < page.height() - 16 &&
                   brightness(x + dx, y + dy) >= 0.7 * brightness(x - 2 * dx, y - 2 * dy)) {
                x += dx;
                y += dy;
            }
            const QRgb fill = page.pixel(x - 2 * dx, y - 2 * dy);
            int beyond = 0;
            for (int k = 2; k <= 15; ++k) beyond += near(x + k * dx, y + k * dy, fill);
            return beyond;
        };
        const int middle = (barLeft + barRight) / 2;
        for (int k = 1; k <= 4; ++k) {
            const int y = barTop + (barBottom - barTop) * k / 5;
            EXPECT_EQ(check(middle, y, 1, 0), 0) << "right of row " << y;
        }
        // Down the smooth bar from its middle (the layered bar changes colour at its bands).
        if (mode == 3)
            for (int x : {barLeft + 10, middle, barRight - 10})
                EXPECT_EQ(check(x, (barTop + barBottom) / 2, 0, 1), 0) << "below column " << x;
    }
}

// The palette dialog edits the palette in place and the plot settings dialog then asks for a
// repaint; in the contour and smooth modes the texture must follow at once, in the picture and
// in the colour bar, and not only after a switch to a layered mode.
TEST_F(ModelSectionViewPaint, APaletteChangeReachesPictureAndBarAtOnceInContourAndSmoothModes) {
    for (size_t i = 0; i < project.profile.stations.size(); ++i) project.profile.stations[i].params[0][1] = 100 + 150.0 * i;
    for (int mode : {2, 3}) {
        TModelSection view(display);
        view.resize(700, 450);
        view.SetProfile(project);
        view.drawLabels = false;
        view.displayMode = mode;
        view.DrawSection();
        const QRect plot = view.plotRect();
        const QPoint bar(plot.left() + plot.width() + 12, plot.top() + plot.height() / 3);
        const ModelSectionPixelMap map = ModelSectionPixelMap::FromImageTool(*view.imageTool);
        const QPoint cell(static_cast<int>(std::lround(map.left())) + map.XToPixel(250),
                          static_cast<int>(std::lround(map.top())) + map.DepthToPixel(15));
        const QImage before = view.renderToImage(view.size());

        // In place, as the palette dialog does, then the repaint the settings dialog asks for.
        view.palette.colors = {0x00FFFF, 0xFF00FF, 0x808000};
        view.palette.stops.clear();
        view.palette.RepairStops();
        view.RequestRepaint();
        const QImage after = view.renderToImage(view.size());
        EXPECT_NE(after.pixel(cell), before.pixel(cell)) << mode;
        EXPECT_NE(after.pixel(bar), before.pixel(bar)) << mode;
        // Both in the new texture: the bar's row from the palette's table, the picture's pixel
        // one of the texture's colours.
        ASSERT_EQ(view.palette.table.size(), 251u);
        const int row = RoundToInt(std::min(std::max(250.0 - (bar.y() - plot.top()) / double(plot.height()) * 250.0, 0.0), 249.0));
        EXPECT_EQ(after.pixel(bar), rgb(view.palette.table[static_cast<size_t>(row)])) << mode;
        bool inTexture = false;
        for (int32_t c : view.textureColors) inTexture |= rgb(c) == after.pixel(cell);
        EXPECT_TRUE(inTexture) << mode;

        // The same through the view's own call, and a change of levels clears the texture too.
        view.palette.colors = {0x0000FF, 0x00FF00};
        view.palette.stops.clear();
        view.palette.RepairStops();
        view.PaletteChanged();
        EXPECT_TRUE(view.textureReady);
        EXPECT_EQ(view.textureColors.front(), 0x00FF00) << "top of the scale first";
        const QImage again = view.renderToImage(view.size());
        EXPECT_NE(again.pixel(bar), after.pixel(bar)) << mode;
        EXPECT_NE(again.pixel(cell), after.pixel(cell)) << mode;
        view.UpdateLevels();
        EXPECT_FALSE(view.textureReady);
    }
}

}  // namespace
}  // namespace quor
