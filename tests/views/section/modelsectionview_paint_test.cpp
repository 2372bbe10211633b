// The model section view painting through its picture: what reaches the screen, the colour bar
// beside the plot, cell edits and the smooth modes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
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
