// The 3D view: two sections rendered through OpenGL (skipped where no context can be made), the
// colour scale over the frame, and the colour and scale controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "scripted_dialogs.h"
#include "ui/palette/palettedialog.h"
#include "views/viewer3d/chart3.h"
#include "views/viewer3d/sections3dview.h"

namespace quor {
namespace {

// A vertical section of one cell in the plane y = 50, from x0 to x1 and z 0 to 40, with one value.
fdata Section(double x0, double x1, double value) {
    fdata s;
    s.visible = true;
    s.sourceKind = 1;
    s.parameterCount = 0;
    s.points = {{x0, 50, 0, value, 0}, {x1, 50, 0, value, 1}, {x1, 50, 40, value, 1}, {x0, 50, 40, value, 0}};
    s.cells = {{0, 1, 2, 3}};
    s.corners = s.points;
    s.vertices = {{x0, 50}, {x1, 50}};
    return s;
}

// Sections 1 (low values) and 2 (high values) side by side, facing the front.
SectionViewerState TwoSections() {
    SectionViewerState state;
    state.sections.push_back(Section(0, 100, 1));
    state.sections.push_back(Section(150, 250, 1000));
    ComputeSectionExtents(state);
    return state;
}

struct Rgb {
    int r, g, b;
};
Rgb RgbOf(int32_t c) { return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; }
Rgb RgbOf(QRgb c) { return {qRed(c), qGreen(c), qBlue(c)}; }

// The brightness of a lit pixel against its texel (1: fully lit, 0.35: ambient only), or -1
// when the pixel is not that texel's colour at some brightness.
double LitShare(QRgb pixel, int32_t texel) {
    const Rgb p = RgbOf(pixel), t = RgbOf(texel);
    const double k = double(p.r + p.g + p.b) / std::max(t.r + t.g + t.b, 1);
    if (std::abs(p.r - k * t.r) > 12 || std::abs(p.g - k * t.g) > 12 || std::abs(p.b - k * t.b) > 12) return -1;
    return k;
}

// The texel a value is drawn with.
int32_t TexelOf(const Chart3& chart, const SectionViewerState& state, double value) {
    const double s = ValueTexCoord(state, value).s;
    return chart.paletteStrip()[static_cast<size_t>(std::floor(s * PaletteStripWidth))];
}

struct ViewFixture {
    SectionViewerState state = TwoSections();
    Sections3DView view{state};
    Chart3* chart = view.chart();
    ViewFixture() {
        // Never shown: on the offscreen platform a visible OpenGL widget cannot be flushed by the
        // event loop; the frames are rendered by grabFramebuffer.
        view.resize(1000, 640);
        view.layout()->activate();
        view.sectionsChanged();
    }
    // The colour scale picture made (as a paint does).
    void makeScale() {
        QImage canvas(200, 200, QImage::Format_RGB32);
        QPainter painter(&canvas);
        chart->PaintColorScale(painter, 10, 10, 150, 60);
    }
};

// Palette table index of row r of a colour bar H pixels high.
size_t BarIndex(int r, int H) { return static_cast<size_t>(512 - RoundToInt(r * 512.0 / (H - 1))); }

TEST(Chart3, CreationState) {
    ViewFixture f;
    EXPECT_EQ(f.chart->view.zoom, 20);
    EXPECT_EQ(f.chart->view.rotation, 360);
    EXPECT_EQ(f.chart->view.elevation, 360);
    EXPECT_EQ(f.chart->view.perspective, 50);
    EXPECT_EQ(f.state.colorBarRect, (std::array<int32_t, 4>{10, 60, 10, 150}));
    // Automatic limits of the fixture, shown in the edits, and axes set from the extents.
    EXPECT_EQ(f.state.colorLimits[0].re, 1);
    EXPECT_EQ(f.state.colorLimits[0].im, 1000);
    EXPECT_EQ(f.view.MSextmin->text(), "1");
    EXPECT_EQ(f.chart->axes.bottom, (AxisRange{0, 250}));
    EXPECT_EQ(f.chart->axes.left, (AxisRange{0, 40}));
    EXPECT_EQ(f.chart->axes.depth, (AxisRange{49.5, 50.5}));
    // The view angles go to and from the state (viewer projects keep them).
    f.state.viewRotation = 120;
    f.state.viewZoom = 26;
    f.view.viewFromState();
    EXPECT_EQ(f.chart->view.rotation, 120);
    EXPECT_EQ(f.chart->view.zoom, 26);
    f.chart->view.elevation = 330;
    f.view.viewToState();
    EXPECT_EQ(f.state.viewElevation, 330);
    // The strip holds entries 0..511 of the palette's 514 colours.
    ASSERT_EQ(f.chart->paletteStrip().size(), 512u);
    EXPECT_EQ(f.chart->paletteStrip()[0], f.view.palette.colors.front());
    EXPECT_EQ(f.view.palette.table.size(), 514u);
}

// Tick labels 30 x 16 pixels: those that would overlap the last one written are left out.
TEST(Chart3, TickLabelsKeepClearOfEachOther) {
    const auto at = [](double x, double y) { return QRectF(x, y, 30, 16); };
    struct Case {
        const char* axis;
        std::vector<QRectF> boxes;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"spaced", {at(0, 0), at(40, 0), at(80, 0)}, {true, true, true}},
        {"end-on", {at(0, 0), at(3, 2), at(6, 4), at(9, 6)}, {true, false, false, false}},
        {"against the last written", {at(0, 0), at(20, 0), at(35, 0), at(70, 0)}, {true, false, true, true}},
        {"edge to edge", {at(0, 0), at(30, 0)}, {true, true}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Chart3::SpacedLabels(c.boxes), c.shown) << c.axis;
}

// At an oblique view the first labels of one axis meet the last ones of the axis written before
// at their shared corner: those are left out too, and the next axis keeps clear of both.
TEST(Chart3, TickLabelsOfTwoAxesKeepClearAtTheirCorner) {
    const auto at = [](double x, double y) { return QRectF(x, y, 30, 16); };
    std::vector<QRectF> taken;
    EXPECT_EQ(Chart3::SpacedLabels({at(0, 100), at(40, 90), at(80, 80)}, taken), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(taken.size(), 3u);
    // The second axis starts at the first one's end, running up to the right.
    EXPECT_EQ(Chart3::SpacedLabels({at(90, 75), at(120, 50), at(150, 25)}, taken),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(taken.size(), 5u);
    // A third one over both.
    EXPECT_EQ(Chart3::SpacedLabels({at(10, 95), at(125, 55), at(300, 0)}, taken),
              (std::vector<bool>{false, false, true}));
}

TEST(Chart3, RendersSectionsInPaletteColoursWithTheColourScale) {
    if (!Chart3::OpenGLAvailable()) GTEST_SKIP() << "no OpenGL context on this display";
    ViewFixture f;
    const QImage frame = f.chart->grabFramebuffer();
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(frame.size(), f.chart->size());

    // Drawing the scale kept the limits (1 and 1000 are their own rounded ticks).
    EXPECT_EQ(f.state.colorLimits[0].re, 1);
    EXPECT_EQ(f.state.colorLimits[0].im, 1000);
    const int32_t low = TexelOf(*f.chart, f.state, 1);
    const int32_t high = TexelOf(*f.chart, f.state, 1000);
    ASSERT_NE(low, high);
    for (const auto& [x, value] : {std::pair{50.0, low}, std::pair{200.0, high}}) {
        for (double z : {10.0, 20.0, 30.0}) {
            const ScreenPoint p = f.chart->projectPoint(x, 50, z);
            const QRgb pixel = frame.pixel(RoundToInt(p.x), RoundToInt(p.y));
            const double lit = LitShare(pixel, value);
            EXPECT_GT(lit, 0.6) << "x " << x << " z " << z << ": " << std::hex << pixel << " vs " << value;
            EXPECT_LT(lit, 1.05);
        }
    }
    // Between the sections: the white canvas.
    const ScreenPoint gap = f.chart->projectPoint(125, 50, 20);
    EXPECT_EQ(frame.pixel(RoundToInt(gap.x), RoundToInt(gap.y)), qRgb(255, 255, 255));

    // The colour scale at its rectangle: the bar's top row the last colour, its bottom row
    // colour 0, a black frame at its left edge.
    const auto& bar = f.state.colorBarRect;
    const int th = f.chart->colorScaleTextHeight();
    const QImage& picture = f.chart->colorBarBitmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), bar[1] - bar[0] + 1);
    EXPECT_EQ(picture.height(), bar[3] - bar[2] + 1 + 2 * th);
    const int H = bar[3] - bar[2] + 1;
    const QRgb top = frame.pixel(bar[0] + 7, bar[2] + th + 1);
    const QRgb bottom = frame.pixel(bar[0] + 7, bar[3] + th);
    EXPECT_NEAR(LitShare(top, f.view.palette.table[BarIndex(1, H)]), 1.0, 0.02);
    EXPECT_NEAR(LitShare(bottom, f.view.palette.table[0]), 1.0, 0.02);
    EXPECT_EQ(frame.pixel(bar[0], bar[2] + th + 40), qRgb(0, 0, 0));

    // The buffers are not built per frame; new limits rebuild them once.
    const int builds = f.chart->bufferBuilds();
    f.chart->grabFramebuffer();
    EXPECT_EQ(f.chart->bufferBuilds(), builds);
    f.state.colorLimits[0] = {10, 100};
    f.view.FreeColorScale();
    f.chart->grabFramebuffer();
    EXPECT_EQ(f.chart->bufferBuilds(), builds + 1);
}

// Every label of the colour scale is whole in its picture, the longest ones included: the
// picture reaches past each label's end, and its last column holds no ink.
TEST(Chart3, EveryLabelOfTheColourScaleIsWhole) {
    const complex limits[] = {{100, 71000}, {0.001, 99999}, {-71000, -100}, {1, 1000}};
    for (const complex& lim : limits) {
        SCOPED_TRACE(std::to_string(lim.re) + " .. " + std::to_string(lim.im));
        ViewFixture f;
        f.state.logFlags.assign(4, false);
        f.state.colorLimits[0] = lim;
        f.view.FreeColorScale();
        SectionViewerState copy = f.state;
        f.makeScale();
        const QImage& picture = f.chart->colorBarBitmap();
        ASSERT_FALSE(picture.isNull());
        ColorScaleLayout layout;
        ASSERT_TRUE(LayoutColorScale(copy, 10, 10, 150, 60, f.chart->colorScaleTextHeight(), layout));
        QFont font;
        font.setPixelSize(11);
        const QFontMetrics metrics(font);
        for (const std::string& label : layout.labels)
            EXPECT_LE(20 + metrics.boundingRect(QString::fromStdString(label)).right(), picture.width() - 1) << label;
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(picture.width() - 1, y)) < 200) ++ink;
        EXPECT_EQ(ink, 0);
        EXPECT_GE(picture.width(), 51);  // never narrower than its rectangle
    }
}

TEST(Chart3, TurnedRoundTheSectionsStayLit) {
    if (!Chart3::OpenGLAvailable()) GTEST_SKIP() << "no OpenGL context on this display";
    ViewFixture f;
    const int32_t low = TexelOf(*f.chart, f.state, 1);
    for (int rotation : {180, 200, 340}) {
        f.chart->view.rotation = rotation;
        const QImage frame = f.chart->grabFramebuffer();
        const ScreenPoint p = f.chart->projectPoint(50, 50, 20);
        // Ambient alone would give 0.35 of the colour: the reversed normal faces the light.
        EXPECT_GT(LitShare(frame.pixel(RoundToInt(p.x), RoundToInt(p.y)), low), 0.6) << rotation;
    }
    // A section of zero height in its first corners has no normal: drawn unlit, in full colour.
    f.chart->view.rotation = 360;
    f.state.sections[1].corners = {{0, 50, 0}, {50, 50, 0}, {100, 50, 0}, {100, 50, 0}};
    const QImage frame = f.chart->grabFramebuffer();
    const ScreenPoint p = f.chart->projectPoint(50, 50, 20);
    EXPECT_NEAR(LitShare(frame.pixel(RoundToInt(p.x), RoundToInt(p.y)), low), 1.0, 0.03);
}

TEST(Chart3, PrintoutPaintsTheColourScaleThroughTheHook) {
    if (!Chart3::OpenGLAvailable()) GTEST_SKIP() << "no OpenGL context on this display";
    ViewFixture f;
    QImage page(f.chart->width() * 2, f.chart->height() * 2, QImage::Format_RGB32);
    page.fill(Qt::gray);
    {
        QPainter painter(&page);
        f.chart->renderPanel(painter, page.rect());
    }
    const auto& bar = f.state.colorBarRect;
    const int th = f.chart->colorScaleTextHeight();
    // The bar at twice its place and size: its top row holds the palette's last colour.
    const QRgb top = page.pixel(2 * (bar[0] + 7), 2 * (bar[2] + th + 1) + 1);
    EXPECT_NEAR(LitShare(top, f.view.palette.table[BarIndex(1, bar[3] - bar[2] + 1)]), 1.0, 0.02);
    // The frame itself, scaled, fills the rest of the page.
    const ScreenPoint p = f.chart->projectPoint(200, 50, 20);
    EXPECT_GT(LitShare(page.pixel(RoundToInt(2 * p.x), RoundToInt(2 * p.y)), TexelOf(*f.chart, f.state, 1000)), 0.6);
}

TEST(Sections3DView, TypedAndAutomaticLimits) {
    ViewFixture f;
    f.makeScale();
    EXPECT_FALSE(f.view.MSextmin->isEnabled());
    f.view.MSuseext->click();
    ASSERT_FALSE(f.view.MSuseext->isChecked());
    EXPECT_TRUE(f.view.MSextmin->isEnabled());
    f.view.MSextmin->clear();
    QTest::keyClicks(f.view.MSextmin, "20");
    EXPECT_EQ(f.state.colorLimits[0].re, 20);
    EXPECT_TRUE(f.chart->colorBarBitmap().isNull());  // the picture is made again
    f.view.MSextmax->clear();
    QTest::keyClicks(f.view.MSextmax, "500");
    EXPECT_EQ(f.state.colorLimits[0].im, 500);
    // No logarithm of a limit <= 0: refused for the logarithmic resistivity.
    f.view.MSextmin->clear();
    QTest::keyClicks(f.view.MSextmin, "-5");
    EXPECT_EQ(f.state.colorLimits[0].re, 20);
    // Text set by the program is not a typed limit.
    f.view.MSextmax->setText("7");
    EXPECT_EQ(f.state.colorLimits[0].im, 500);
    // Automatic again: recomputed from the points, edits disabled.
    f.view.MSuseext->click();
    EXPECT_FALSE(f.view.MSextmin->isEnabled());
    EXPECT_EQ(f.state.colorLimits[0].re, 1);
    EXPECT_EQ(f.state.colorLimits[0].im, 1000);
    EXPECT_EQ(f.view.MSextmax->text(), "1000");
}

TEST(Sections3DView, PaletteDialogRebuildsTheStrip) {
    ViewFixture f;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    int shown = 0;
    dialogs.onExec = [&](QDialog* d) {
        auto* dialog = qobject_cast<Tgradfrmsetup*>(d);
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_EQ(dialog->palette, &f.view.palette);
        }
        ++shown;
        ApplyPalettePreset(f.view.palette, 2);  // "Gray scale": white to black
        return 1;
    };
    f.makeScale();
    ASSERT_FALSE(f.chart->colorBarBitmap().isNull());
    QTest::mouseClick(f.view.PaletteButton, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.chart->paletteStrip()[0], 0xFFFFFF);
    EXPECT_EQ(f.chart->paletteStrip()[511] & 0xFF, 1);  // entry 511 of 514 from white to black
    EXPECT_TRUE(f.chart->colorBarBitmap().isNull());
}

TEST(Sections3DView, EqualScaleAndAxisFactors) {
    ViewFixture f;
    const AxisRanges3 plain = f.chart->axes;
    EXPECT_FALSE(f.view.TrackBar1->isEnabled());
    EXPECT_TRUE(f.view.Edit2->isHidden());
    QTest::mouseClick(f.view.SpeedButton10, Qt::LeftButton);
    EXPECT_TRUE(f.state.equalScale);
    EXPECT_TRUE(f.view.TrackBar2->isEnabled());
    EXPECT_FALSE(f.view.Edit2->isHidden());
    EXPECT_EQ(f.view.Edit2->text(), "1:1:1");
    // The plan Y extent of one unit is widened to the units per pixel of X.
    const double uX = 250 / f.chart->bottomAxisLength();
    EXPECT_NEAR((f.chart->axes.depth.max - f.chart->axes.depth.min) / f.chart->depthAxisLength(), uX, 1e-9);
    EXPECT_EQ(f.chart->axes.bottom, plain.bottom);

    f.view.TrackBar1->setValue(100);
    EXPECT_DOUBLE_EQ(f.state.axisFactors[0], 10);
    EXPECT_EQ(f.view.Edit2->text(), "10:1:1");
    EXPECT_NEAR(f.chart->axes.bottom.max - f.chart->axes.bottom.min, 2500, 1e-6);

    f.view.Edit2->clear();
    QTest::keyClicks(f.view.Edit2, "2:1:0.5");
    EXPECT_EQ(f.state.axisFactors, (std::array<double, 3>{2, 1, 0.5}));
    EXPECT_EQ(f.view.TrackBar1->value(), 65);
    EXPECT_EQ(f.view.TrackBar2->value(), 50);
    EXPECT_EQ(f.view.TrackBar3->value(), 35);
    EXPECT_NEAR(f.chart->axes.bottom.max - f.chart->axes.bottom.min, 500, 1e-6);
    // A new size of the chart keeps the units per pixel equal.
    const QSize old = f.chart->size();
    f.chart->resize(500, 400);
    QResizeEvent resized(f.chart->size(), old);
    QCoreApplication::sendEvent(f.chart, &resized);
    const double uY = (f.chart->axes.depth.max - f.chart->axes.depth.min) / f.chart->depthAxisLength();
    EXPECT_NEAR(uY, 250 / f.chart->bottomAxisLength(), 1e-9);  // the X extent's units per pixel

    QTest::mouseClick(f.view.SpeedButton10, Qt::LeftButton);
    EXPECT_FALSE(f.state.equalScale);
    EXPECT_FALSE(f.view.TrackBar3->isEnabled());
    EXPECT_TRUE(f.view.Edit2->isHidden());
    EXPECT_EQ(f.chart->axes.bottom, plain.bottom);
    EXPECT_EQ(f.chart->axes.depth, plain.depth);
}

}  // namespace
}  // namespace quor
