/*
 * Tests for the model buffer menu, the buffer window (Tbufffrm) and the equivalence window
 * (TForm1), run against the global project. Each test builds its line with installLine. The
 * fixture routes every dialog through scripted answers and resets the project afterwards, so no
 * test sees another's stations. Menu commands are run through TMainForm. The windows are either
 * fed data directly (ShowBufferModels, drawPlot) or driven by clicks and wheel events, and the
 * tests then read back chart series, colours, legend entries and axis settings.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "app/bufferwindow.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "app/equivalencewindow.h"
#include "app/mainform.h"
#include "core/project/modelbuffer.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

// Builds a station with two parameter kinds over three layers. Kind 0 holds base, 10·base and
// 100·base, and kind 1 holds 1, 2 and 3. The thicknesses are 5 and 20, with depths 0, 5 and 25.
// The limit, range and fixed vectors are sized per layer (3 parameters, 2 thicknesses, 3 depths),
// so code that indexes them layer by layer finds an entry for each.
StationData station3(const std::string& name, double base) {
    StationData s;
    s.name = name;
    s.hasParamKind = {true, true};
    s.params[0] = {base, base * 10, base * 100};
    s.params[1] = {1, 2, 3};
    s.thickness = {5, 20};
    s.depth = {0, 5, 25};
    for (int k = 0; k < 2; ++k) {
        s.paramLimits[k].assign(3, {});
        s.paramRanges[k].assign(3, {});
        s.paramFixed[k].assign(3, false);
    }
    s.thicknessLimits.assign(2, {});
    s.thicknessRanges.assign(2, {});
    s.thicknessFixed.assign(2, false);
    s.depthLimits.assign(3, {});
    s.depthRanges.assign(3, {});
    s.depthFixed.assign(3, false);
    return s;
}

// Replaces the global project with a line of count stations named S0, S1 and so on, with bases
// 10+i. Station 2 therefore starts with params[0][0] == 12, the value the buffer test expects
// restored.
void installLine(int count, int current) {
    project = po{};
    std::vector<StationData> v;
    for (int i = 0; i < count; ++i) v.push_back(station3("S" + std::to_string(i), 10 + i));
    project.profile.stations = StationArray(std::move(v));
    project.profile.lineStations.shareWith(project.profile.stations);
    project.currentStation = current;
}

// d is declared before scope, so scope is built after d and destroyed before it, and the scripted
// answers outlive their installation.
struct BufferWindows : ::testing::Test {
    test::ScriptedDialogs d;
    test::ScopedDialogs scope{d};
    // Resets the global project so a later test does not see this test's stations.
    void TearDown() override { project = po{}; }
};

TEST_F(BufferWindows, MenuTicksAndCaptionsFollowTheCurrentStation) {
    TMainForm form;
    installLine(3, 1);
    // Copying the station's LayerModel part into models[1] fills that slot. The name "A&B" checks
    // how an ampersand reaches a menu caption.
    project.profile.lineStations[1].models[1] = modrec{};
    static_cast<LayerModel&>(project.profile.lineStations[1].models[1]) = project.profile.lineStations[1];
    project.profile.lineStations[1].models[1].name = "A&B";
    Buffer1Click(form);
    EXPECT_FALSE(form.action("Model11")->isChecked());
    EXPECT_EQ(form.action("Model11")->text(), "Model 1");
    EXPECT_TRUE(form.action("Model21")->isChecked());
    // Qt reads a single & in an action text as a mnemonic marker, so the caption doubles it to
    // show a literal ampersand.
    EXPECT_EQ(form.action("Model21")->text(), "A&&B");  // shown as "A&B"
}

TEST_F(BufferWindows, SlotItemStoresThenAsksToOrFromBuffer) {
    TMainForm form;
    installLine(4, 2);
    d.inputAnswers = {QStringLiteral("first")};
    // Slot 2 is empty, so the command only asks for a name ("model 3"), and the name lands in slot
    // 2 of every station on the line.
    form.runCommand("Model31");  // empty slot 2: stored at once
    ASSERT_EQ(d.kinds(), QStringList{"inputQuery"});
    EXPECT_EQ(d.calls[0].extra, "model 3");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(project.profile.lineStations[size_t(i)].models[2].name, "first");

    for (auto& s : project.profile.lineStations) s.params[0][0] = 999;
    // Button answer 1 picks "From buffer": the stored model overwrites the 999s, bringing back
    // 10+i.
    d.buttonAnswers = {1};  // "From buffer"
    form.runCommand("Model31");
    EXPECT_EQ(d.calls.back().kind, "twoButtons");
    EXPECT_EQ(d.calls.back().caption, "Working with buffer");
    EXPECT_EQ(d.calls.back().extra, "To buffer|From buffer");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(project.profile.lineStations[size_t(i)].params[0][0], 10.0 + i);

    // An answer of -1 stands for the dialog being closed, so neither direction runs and the 999s
    // stay.
    d.buttonAnswers = {-1};  // closed: nothing
    for (auto& s : project.profile.lineStations) s.params[0][0] = 999;
    form.runCommand("Model31");
    EXPECT_EQ(project.profile.lineStations[0].params[0][0], 999.0);
}

TEST_F(BufferWindows, ModelsFromBufferDrawsFilledSlots) {
    installLine(1, 0);
    StationData& s = project.profile.lineStations[0];
    static_cast<LayerModel&>(s.models[0]) = s;
    s.models[0].name = "one";
    Tbufffrm w;
    w.resize(528, 442);
    w.station = s;
    w.ShowBufferModels();
    EXPECT_TRUE(w.Chart1->leftAxis()->logarithmic());
    EXPECT_TRUE(w.Chart1->leftAxis()->look().inverted);
    EXPECT_TRUE(w.Chart1->bottomAxis()->logarithmic());
    // Each layer gives two points, so three layers make 6. Point 2 is (100, 5): the second layer's
    // value 10·10 at its top depth 5.
    ASSERT_EQ(w.series[0]->count(), 6);
    EXPECT_EQ(w.series[0]->xValue(2), 100.0);
    EXPECT_EQ(w.series[0]->yValue(2), 5.0);
    EXPECT_EQ(w.series[0]->title(), "one");
    EXPECT_EQ(w.Chart1->chartLegend()->entries().size(), 1u);
    // Index 1 switches to kind 1 (values 1, 2, 3), drawn on a linear axis, so point 0 reads 1.
    w.ComboBox1->setCurrentIndex(1);  // polarizability: linear values
    EXPECT_FALSE(w.Chart1->bottomAxis()->logarithmic());
    EXPECT_EQ(w.series[0]->xValue(0), 1.0);
}

TEST_F(BufferWindows, EquivalencePlotDrawsShadesAndRedStartModel) {
    TForm1 w;
    w.resize(448, 327);
    arofdoubleM misfits = {2.0, 1.0, 3.0, 1.5};
    arararofdoubleM models = {{{10, 100}, {5}}, {{11, 100}, {5}}, {{12, 100}, {5}}, {{10, 90}, {6}}};
    // Model 0 is the start model (misfit 2.0) and is drawn last, in red. The other three come in
    // falling misfit, 3.0, 1.5 and 1.0, so series 0 is the palest and series 2, with misfit 1.0,
    // is black.
    EquivalencePlot plot = DrawEquivalencePlot(0, misfits, models);
    w.drawPlot(plot);
    ASSERT_EQ(w.Chart1->seriesCount(), 4);
    ChartSeries* start = w.Chart1->series(3);
    EXPECT_EQ(start->color(), QColor(255, 0, 0));
    EXPECT_EQ(start->look().pen.width, 2);
    EXPECT_FALSE(start->showInLegend);
    EXPECT_EQ(w.Chart1->series(0)->color(), QColor(252, 252, 252));  // largest misfit first: shade 99 of 100
    EXPECT_EQ(w.Chart1->series(2)->color(), QColor(0, 0, 0));        // best fit black
    EXPECT_TRUE(w.Chart1->bottomAxis()->logarithmic());
    EXPECT_EQ(w.Chart1->bottomAxis()->look().minDecade, plot.depthBiLogConstant);
    EXPECT_EQ(w.Chart1->title()->lines.value(0).toStdString(), plot.title);
}

TEST_F(BufferWindows, WheelOverTheLegendMovesTheTickedPattern) {
    TForm1 w;
    w.resize(448, 327);
    arofdoubleM misfits = {4, 3, 2, 1, 1};
    arararofdoubleM models(5, {{10, 100}, {5}});
    w.drawPlot(DrawEquivalencePlot(0, misfits, models));
    w.show();
    QApplication::processEvents();
    w.Chart1->replot();
    const auto entries = w.Chart1->chartLegend()->entries();
    // There are five series but four legend entries, because the start model is left out of the
    // legend.
    ASSERT_EQ(entries.size(), 4u);
    // Find a point on the legend.
    QPoint onLegend;
    // Scans rows from the top, and within each row the right half from right to left, in steps of
    // 2. The outer condition stops once a legend hit has been found.
    for (int y = 0; y < w.Chart1->height() && onLegend.isNull(); y += 2)
        for (int x = w.Chart1->width() - 1; x > w.Chart1->width() / 2; x -= 2)
            if (w.Chart1->hitTest(QPointF(x, y)).kind == ChartHit::Legend) {
                onLegend = QPoint(x, y);
                break;
            }
    ASSERT_FALSE(onLegend.isNull());
    auto wheel = [&](int dy, QPoint at) {
        // The angle delta (0, dy) is one wheel notch for ±120, in Qt's units of eighths of a
        // degree.
        QWheelEvent ev(at, w.Chart1->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.Chart1, &ev);
    };
    auto pattern = [&] {
        std::string p;
        for (int i = 0; i < w.Chart1->seriesCount(); ++i) p += w.Chart1->series(i)->active() ? '1' : '0';
        return p;
    };
    wheel(120, onLegend);
    // The patterns below read series 0 to 4. Series 4 is the start model, which no wheel step
    // unticks.
    EXPECT_EQ(pattern(), "11111");  // all ticked: nothing changes
    w.Chart1->series(0)->setActive(false);
    wheel(-120, onLegend);
    EXPECT_EQ(pattern(), "01111");  // the last model is ticked: down changes nothing
    wheel(120, onLegend);
    EXPECT_EQ(pattern(), "11101");  // the gap moves one place; the start model stays
    wheel(-120, onLegend);
    EXPECT_EQ(pattern(), "01111");
    // A point near the left edge is outside the legend, so the wheel must not move the ticks
    // there.
    wheel(120, QPoint(5, w.Chart1->height() / 2));  // off the legend: only taken
    EXPECT_EQ(pattern(), "01111");
}

TEST_F(BufferWindows, CalcTicksSetTheThreshold) {
    installLine(1, 0);
    project.profile.lineStations[0].misfit = 9.0909;
    TForm1 w;
    w.show();
    // The click lands 4 pixels in, on the box itself, which unticks it. The edit then shows the
    // station's misfit in FloatToTextDigits form.
    QTest::mouseClick(w.CheckBox1, Qt::LeftButton, {}, QPoint(4, w.CheckBox1->height() / 2));
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.Edit1->text().toStdString(), FloatToTextDigits(0, true, 9.0909));
    w.CheckBox1->click();
    EXPECT_EQ(w.Edit1->text(), "1");
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(BufferWindows, FullyFixedStationDrawsItsStartModelAloneInRed) {
    installLine(1, 0);
    StationData& s = project.profile.lineStations[0];
    // With every parameter and thickness fixed, nothing is left to vary, so inversion must not
    // start.
    for (int k = 0; k < 2; ++k) s.paramFixed[k].assign(3, true);
    s.thicknessFixed.assign(2, true);
    s.spacings = {1, 2, 5};
    s.hasDataKind = {true, false};
    for (int k = 0; k < 2; ++k) {
        s.observed[k] = {{10, 12, 20}};
        s.computed[k] = {{10, 12, 20}};
        s.weights[k] = {{1, 1, 1}};
    }
    TForm1 w;
    int trials = 0;
    // The inverter is swapped for a counter, so the test can see that SpeedButton1 ran no trial.
    w.inverter = [&](StationData&) { ++trials; };
    w.SpeedButton1->click();
    EXPECT_EQ(trials, 0);
    ASSERT_EQ(w.Chart1->seriesCount(), 1);
    EXPECT_EQ(w.Chart1->series(0)->color(), QColor(255, 0, 0));
    EXPECT_FALSE(w.Chart1->series(0)->showInLegend);
    // Screenshots of both windows are taken only when QUOR_SHOTS is set; the assertions above do
    // not depend on them.
    if (qEnvironmentVariableIsSet("QUOR_SHOTS")) {
        w.resize(448, 327);
        w.show();
        w.grab().save("/tmp/eqplot.png");
        Tbufffrm b;
        static_cast<LayerModel&>(s.models[0]) = s;
        s.models[0].name = "first";
        static_cast<LayerModel&>(s.models[2]) = s;
        s.models[2].params[0] = {30, 5, 300};
        s.models[2].name = "second";
        b.station = s;
        b.ShowBufferModels();
        b.show();
        b.grab().save("/tmp/buffer.png");
    }
}

}  // namespace
}  // namespace quor
