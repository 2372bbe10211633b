// The pictures of the section charts under zoomed, damaged and inverted axes: the picture covers
// only what the plot area shows, at screen resolution, and still shows its colours where the
// section lies; an inverted axis shows the section mirrored; the unzoomed picture keeps its
// pixels.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <string>

#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/stationglobals.h"
#include "views/section/imagetoolmap.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/section/smoothimage.h"

namespace quor {
namespace {

StationData pictureStation(double pos, const arofdoubleM& values, const arofdoubleM& depths) {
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

// The section's picture may never be larger than the plot area it is shown in.
void ExpectPictureWithinPlot(const TModelSection& view, const std::string& what) {
    const QRect plot = view.plotRect();
    EXPECT_LE(view.sectionImage().width(), plot.width()) << what;
    EXPECT_LE(view.sectionImage().height(), plot.height()) << what;
}

class SectionPicture : public ::testing::Test {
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
        // Six stations: 10 above a 1000 layer whose top deepens along the line, the bottom layer
        // from 10 to 110.
        std::vector<StationData> line;
        for (int i = 0; i < 6; ++i) line.push_back(pictureStation(100.0 * i, {10, 1000, 10 + 20.0 * i}, {0, 4.0 + i, 20}));
        project.profile.stations = StationArray(line);
        project.profile.lineStations.shareWith(project.profile.stations);
    }
    void TearDown() override {
        project = po{};
        topographyPoints.clear();
        SetSettingsFilePath("");
    }

    // A section in the given mode, drawn once at the chart's size.
    void show(TModelSection& view, int mode) {
        view.resize(700, 450);
        view.SetProfile(project);
        view.drawLabels = false;
        view.displayMode = mode;
        view.RebuildSection();
        view.replot();
    }

    // The screen's colour at section point (x, depth).
    static QRgb at(TModelSection& view, double x, double depth) {
        const QImage shot = view.renderToImage(view.size());
        return shot.pixel(static_cast<int>(std::floor(view.bottomAxis()->valueToPixel(x))),
                          static_cast<int>(std::floor(view.leftAxis()->valueToPixel(depth))));
    }
};

// Points inside cells of one colour in every mode: the top layer (10) and the 1000 layer,
// half-way between the second and third stations.
constexpr double kX = 150, kTop = 1.5, kMiddle = 14;

TEST_F(SectionPicture, AxesNarrowedToAMillionthKeepThePictureWithinThePlotAndShowItsColours) {
    struct Zoom {
        const char* name;
        bool depth, position;
    };
    const Zoom zooms[] = {{"depth axis", true, false}, {"position axis", false, true}, {"both axes", true, true}};
    for (int mode : {0, 1, 2, 3}) {
        for (const Zoom& zoom : zooms) {
            for (double depth : {kTop, kMiddle}) {
                const std::string what = "mode " + std::to_string(mode) + ", " + zoom.name + " at depth " +
                                         std::to_string(depth);
                TModelSection view(display);
                show(view, mode);
                const QRgb unzoomed = at(view, kX, depth);
                const double limits[4] = {view.leftAxis()->minimum(), view.leftAxis()->maximum(),
                                          view.bottomAxis()->minimum(), view.bottomAxis()->maximum()};
                ASSERT_NE(unzoomed, qRgb(255, 255, 255)) << what;
                // 1e-6 of the axes' ranges, as typed in the axis dialog: minimum, then maximum.
                if (zoom.depth) {
                    const double h = (view.leftAxis()->maximum() - view.leftAxis()->minimum()) * 0.5e-6;
                    view.leftAxis()->setMinMax(depth - h, depth + h);
                }
                if (zoom.position) {
                    const double h = (view.bottomAxis()->maximum() - view.bottomAxis()->minimum()) * 0.5e-6;
                    view.bottomAxis()->setMinMax(kX - h, kX + h);
                }
                view.replot();
                ExpectPictureWithinPlot(view, what);
                EXPECT_FALSE(view.sectionImage().isNull()) << what;
                EXPECT_EQ(at(view, kX, depth), unzoomed) << what;
                // Back to the whole section: the picture is that of the section again.
                view.leftAxis()->setMinMax(limits[0], limits[1]);
                view.bottomAxis()->setMinMax(limits[2], limits[3]);
                view.replot();
                EXPECT_EQ(at(view, kX, depth), unzoomed) << what;
            }
        }
    }
}

TEST_F(SectionPicture, ANarrowedAxisPannedAlongTheSectionFollowsIt) {
    TModelSection view(display);
    show(view, 0);
    // A window of one metre panned over the line: every place shows its cell.
    for (double x : {20.0, 150.0, 260.0, 480.0}) {
        view.bottomAxis()->setMinMax(x - 0.5, x + 0.5);
        view.replot();
        ExpectPictureWithinPlot(view, std::to_string(x));
        EXPECT_EQ(at(view, x, 2), qRgb(RedOf(view.ValueToColor(10)), GreenOf(view.ValueToColor(10)),
                                       BlueOf(view.ValueToColor(10))))
            << x;
        EXPECT_EQ(at(view, x, 15), qRgb(RedOf(view.ValueToColor(1000)), GreenOf(view.ValueToColor(1000)),
                                        BlueOf(view.ValueToColor(1000))))
            << x;
    }
    // Beyond the section: nothing of it is shown, and no picture is kept for it.
    view.bottomAxis()->setMinMax(2000, 3000);
    view.replot();
    EXPECT_TRUE(view.sectionImage().isNull());
}

// The model section's axes in the settings file with every second number of their texts
// replaced by -99999999 (counted from the first number, and from the second): whatever the axes
// make of them, the picture stays within the plot.
TEST_F(SectionPicture, DamagedAxisSettingsKeepThePictureWithinThePlot) {
    {
        TModelSection view(display);
        show(view, 0);
    }  // writes its settings
    std::string saved[2];
    {
        IniFile ini(SettingsFilePath());
        ASSERT_TRUE(ini.sectionExists("0_ms_axes"));
        saved[0] = ini.readString("0_ms_axes", "left", "");
        saved[1] = ini.readString("0_ms_axes", "bottom", "");
    }
    for (int first : {0, 1}) {
        {
            IniFile ini(SettingsFilePath());
            for (int k = 0; k < 2; ++k) {
                const QString text = QString::fromStdString(saved[k]);
                ASSERT_FALSE(text.isEmpty()) << k;
                QString damaged;
                qsizetype last = 0;
                int count = 0;
                static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?"));
                for (auto it = number.globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    damaged += text.mid(last, m.capturedStart() - last);
                    damaged += (count++ % 2 == first) ? QStringLiteral("-99999999") : m.captured();
                    last = m.capturedEnd();
                }
                damaged += text.mid(last);
                ini.writeString("0_ms_axes", k == 0 ? "left" : "bottom", damaged.toStdString());
            }
        }
        for (int mode : {0, 1, 2, 3}) {
            TModelSection view(display);
            show(view, mode);
            view.replot();
            ExpectPictureWithinPlot(view, "mode " + std::to_string(mode) + " from number " + std::to_string(first));
        }
    }
}

// An inverted axis mirrors the section on the screen: every point of it keeps its colour.
TEST_F(SectionPicture, InvertedAxesShowTheSectionMirrored) {
    for (int mode : {0, 1, 2, 3}) {
        TModelSection view(display);
        show(view, mode);
        const QRgb top = at(view, kX, kTop), middle = at(view, kX, kMiddle);
        const QRgb left = at(view, 20, kMiddle), right = at(view, 480, 19);
        ASSERT_NE(top, middle);
        for (int turn = 1; turn < 4; ++turn) {
            const bool positionInverted = turn & 1, depthUpwards = turn & 2;
            const std::string what = "mode " + std::to_string(mode) + " turn " + std::to_string(turn);
            view.bottomAxis()->setInverted(positionInverted);
            view.leftAxis()->setInverted(!depthUpwards);  // the depth axis is inverted by default
            view.replot();
            EXPECT_EQ(at(view, kX, kTop), top) << what;
            EXPECT_EQ(at(view, kX, kMiddle), middle) << what;
            EXPECT_EQ(at(view, 20, kMiddle), left) << what;
            EXPECT_EQ(at(view, 480, 19), right) << what;
            // Left and right, or top and bottom, have changed places on the screen.
            const double xl = view.bottomAxis()->valueToPixel(20), xr = view.bottomAxis()->valueToPixel(480);
            EXPECT_EQ(xl > xr, positionInverted) << what;
            const double yTop = view.leftAxis()->valueToPixel(kTop), yMid = view.leftAxis()->valueToPixel(kMiddle);
            EXPECT_EQ(yTop > yMid, depthUpwards) << what;
        }
        // Upright again: the same picture as before.
        view.bottomAxis()->setInverted(false);
        view.leftAxis()->setInverted(true);
        view.replot();
        EXPECT_EQ(at(view, kX, kTop), top);
    }
}

// The picture of the whole, unzoomed section is pixel for pixel the one kept in
// tests/data/section/picture (made before the picture followed the zoom).
TEST_F(SectionPicture, TheUnzoomedPictureKeepsItsPixels) {
    const QString folder = QStringLiteral(QUOR_TEST_DATA_DIR "/section/picture");
    const bool write = qEnvironmentVariableIsSet("QUOR_WRITE_SECTION_PICTURES");
    struct Case {
        const char* name;
        int mode;
        bool relief;
        bool highlight;
    };
    const Case cases[] = {{"rectangles", 0, false, true},
                          {"surface", 1, false, true},
                          {"relief", 1, true, false},
                          {"contour", 2, false, false},
                          {"smooth", 3, false, false}};
    for (const Case& c : cases) {
        topographyPoints.clear();
        if (c.relief)
            for (int i = 0; i <= 10; ++i) topographyPoints.push_back({50.0 * i, 0.3 * std::sin(i)});
        TModelSection view(display);
        show(view, c.mode);
        view.DrawSection();
        if (c.highlight) view.HighlightCell(2, 1);
        const QImage picture = view.sectionImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << c.name;
        const QString path = folder + "/" + c.name + ".png";
        if (write) {
            QDir().mkpath(folder);
            ASSERT_TRUE(picture.save(path, "PNG")) << c.name;
            continue;
        }
        const QImage kept = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(kept.isNull()) << c.name;
        EXPECT_EQ(picture, kept) << c.name;
        // All of it is shown, at the rectangle's rounded corner.
        const ImagePictureWindow w = view.imageTool->pictureWindow();
        const QRectF r = view.imageTool->plotRect().normalized();
        EXPECT_TRUE(w.whole) << c.name;
        EXPECT_EQ(w.corner, QPoint(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top()))));
    }
}

// The geological editor takes the whole section's picture whatever the axes show.
TEST_F(SectionPicture, TheWholeSectionPictureIsUprightWhileTheAxesAreZoomedOrTurned) {
    TModelSection view(display);
    show(view, 0);
    const QImage whole = view.sectionPicture()->copy();
    ASSERT_FALSE(whole.isNull());
    const auto colourAt = [](const QImage& im, double fx, double fy) {
        return im.pixel(static_cast<int>(fx * im.width()), static_cast<int>(fy * im.height()));
    };
    view.bottomAxis()->setMinMax(140, 160);
    view.leftAxis()->setInverted(false);
    view.replot();
    const QImage* other = view.sectionPicture();
    ASSERT_NE(other, nullptr);
    ExpectPictureWithinPlot(view, "zoomed");
    EXPECT_LE(other->width(), view.plotRect().width());
    // The cells at the same places of the whole section (top left: 10; middle of the 1000 layer).
    for (auto [fx, fy] : {std::pair{0.02, 0.05}, std::pair{0.5, 0.7}, std::pair{0.98, 0.98}})
        EXPECT_EQ(colourAt(*other, fx, fy), colourAt(whole, fx, fy)) << fx << " " << fy;
}

// The smooth picture of a pseudo-section: within the plot at any zoom, its colour where the
// section is.
TEST_F(SectionPicture, PseudoSectionSmoothImageStaysWithinThePlot) {
    TPseudoSection view(display);
    view.resize(500, 320);
    view.pointCount = 1;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) view.AddPoint(j == 0, 20.0 * i, 1.0 + 2 * j, 10.0 + 7 * i + 5 * j);
    view.Retriangulate(true);
    view.UpdateLevels();
    view.data.imageMode = true;
    view.DrawSection();
    view.replot();
    ASSERT_FALSE(view.imageTool->picture.isNull());
    const QImage unzoomed = view.renderToImage(view.size());
    const auto shotAt = [&](const QImage& shot, double x, double y) {
        return shot.pixel(static_cast<int>(std::floor(view.bottomAxis()->valueToPixel(x))),
                          static_cast<int>(std::floor(view.leftAxis()->valueToPixel(y))));
    };
    const QRgb colour = shotAt(unzoomed, 30, 3);
    ASSERT_NE(colour, qRgb(255, 255, 255));
    for (ChartAxis* axis : {view.bottomAxis(), view.leftAxis()}) {
        const double c = axis == view.bottomAxis() ? 30 : 3;
        const double h = (axis->maximum() - axis->minimum()) * 0.5e-6;
        axis->setMinMax(c - h, c + h);
    }
    view.replot();
    const QRect plot = view.plotRect();
    EXPECT_LE(view.imageTool->picture.width(), plot.width());
    EXPECT_LE(view.imageTool->picture.height(), plot.height());
    EXPECT_LE(view.smoothImage.image.width(), plot.width());
    EXPECT_LE(view.smoothImage.image.height(), plot.height());
    const QImage zoomed = view.renderToImage(view.size());
    const QRgb seen = shotAt(zoomed, 30, 3);
    EXPECT_NE(seen, qRgb(255, 255, 255));
    EXPECT_LE(std::abs(qRed(seen) - qRed(colour)) + std::abs(qGreen(seen) - qGreen(colour)) +
                  std::abs(qBlue(seen) - qBlue(colour)),
              24);
}

// A triangle whose corners lie far beyond the picture (a zoomed-in axis) colours the picture
// as its linear texture coordinate says.
TEST(SmoothImageClipping, FarCornersKeepTheTextureCoordinateExact) {
    SmoothSectionImage img;
    img.ResizeGL(QSize(200, 100));
    for (int k = 0; k < SmoothSectionImage::kTexels; ++k) img.textureColors.push_back(k);  // texel k: red k
    img.clear();
    // s grows by 1e-9 per pixel to the right; the picture lies 3e8 pixels right of the left
    // corners, where s is 0.3.
    const double far = 1e9;
    const QPointF p[3] = {{-3e8, -far}, {-3e8 + far, -far}, {-3e8, far}};
    const double s[3] = {0.0, 1.0, 0.0};
    img.drawTriangle(p, s);
    for (int x : {0, 100, 199}) {
        const double expected = (x + 0.5 + 3e8) / far;
        const int texel = static_cast<int>(std::floor(expected * SmoothSectionImage::kTexels));
        EXPECT_EQ(img.image.pixel(x, 50), qRgb(texel, 0, 0)) << x;
    }
}

}  // namespace
}  // namespace quor
