// The "Line settings" dialog driven with the mouse on an offscreen plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "ui/chart/chart.h"
#include "core/settings/inifile.h"
#include "plan_fixture.h"

namespace quor {
namespace {

using test::PlanFixture;
using test::Station;

ar3 sevenStations() {
    return {Station("a", 0, 0), Station("b", 100, 0), Station("c", 200, 0), Station("d", 300, 0),
            Station("e", 0, 200), Station("f", 100, 200), Station("g", 200, 200)};
}

TEST(StationPlan, TheRightButtonOfNewLineAsksItsMenuThroughTheDialogs) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}});
    t.scripted.dialogs.popupChoice = t.form->Cursortonearpoint1->text();
    const bool ticked = t.form->Cursortonearpoint1->isChecked();
    QTest::mouseClick(t.form->SpeedButton1, Qt::RightButton);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2));
    QApplication::sendEvent(t.form->SpeedButton1, &event);
    ASSERT_EQ(t.scripted.dialogs.popupMenus.size(), 1);
    EXPECT_TRUE(t.scripted.dialogs.popupMenus[0].contains(t.form->Setlinecoordinates1->text()));
    EXPECT_NE(t.form->Cursortonearpoint1->isChecked(), ticked);
}

TEST(StationPlan, NamesOfALongLineStandClearOfEachOther) {
    PlanFixture t;
    ar3 stations;
    for (int i = 0; i < 200; ++i) stations.push_back(Station("VES" + std::to_string(i + 1), 5.0 * i, 0.5 * i));
    t.open(stations);
    const std::vector<MarkPlace> names = t.form->Series1->markPlaces();
    std::vector<int> drawn;
    for (size_t a = 0; a < names.size(); ++a) {
        drawn.push_back(names[a].index);
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_FALSE(names[a].bounds.intersects(names[b].bounds)) << names[a].index << " " << names[b].index;
    }
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 0);
    EXPECT_EQ(drawn.back(), 199);
    EXPECT_GT(drawn.size(), 5u);
    EXPECT_LT(drawn.size(), 200u);
}

TEST(StationPlan, DrawingALineWithTheMouse) {
    PlanFixture t;
    t.open(sevenStations());
    QTest::mouseClick(t.form->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(t.form->drawing());
    const QPoint clicks[4] = {t.pixel(20, 50), t.pixel(120, 60), t.pixel(220, 70), t.pixel(280, 150)};
    for (int i = 0; i < 3; ++i) t.click(clicks[i]);
    t.click(clicks[3], Qt::RightButton);
    EXPECT_FALSE(t.form->drawing());
    ASSERT_EQ(t.plan.lines.size(), 1u);
    ASSERT_EQ(t.plan.lines[0].size(), 4u);
    const QPointF last = t.form->PixelToPlan(clicks[3]);
    EXPECT_EQ(t.plan.lines[0][3], (complex{last.x(), last.y()}));
    EXPECT_EQ(t.profile.lines[0].points, t.plan.lines[0]);
    EXPECT_EQ(t.form->Series2->count(), 4);
    EXPECT_EQ(t.form->Series2->label(3), "1*");
    EXPECT_EQ(t.form->Series2->label(0), "1");
}

TEST(StationPlan, CursorToNearPointSnapsInPixels) {
    // Kilometre-size coordinates with a long, flat plan: the nearer station on screen wins.
    PlanFixture t;
    t.open({Station("s1", 5000000, 6000000), Station("s2", 5000100, 6000000), Station("s3", 5000050, 6000040)});
    t.form->Cursortonearpoint1->setChecked(true);
    QTest::mouseClick(t.form->SpeedButton1, Qt::LeftButton);
    const QPoint a = t.pixel(5000000, 6000000), b = t.pixel(5000100, 6000000);
    t.click(QPoint(a.x() + (b.x() - a.x()) / 3, a.y() - 2));
    t.click(QPoint(a.x() + 2 * (b.x() - a.x()) / 3, a.y() + 3), Qt::RightButton);
    ASSERT_EQ(t.plan.lines.back().size(), 2u);
    EXPECT_EQ(t.plan.lines.back()[0], (complex{5000000, 6000000}));
    EXPECT_EQ(t.plan.lines.back()[1], (complex{5000100, 6000000}));
}

TEST(StationPlan, TwoLinesDoNotJoinAndTheActiveOneIsRed) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}, {{0, 200}, {200, 200}}});
    t.form->SetActiveLine(1);
    t.form->RedrawPlan();
    Chart& c = *t.form->Chart1;
    ASSERT_EQ(t.form->Series2->count(), 5);
    EXPECT_EQ(t.form->Series2->pointColor(1), ChartColorBlack);
    EXPECT_EQ(t.form->Series2->pointColor(2), ChartColorNone);
    EXPECT_EQ(t.form->Series2->pointColor(3), RgbColor(255, 0, 0));
    EXPECT_EQ(t.form->Series2->label(1), "1*");
    EXPECT_EQ(t.form->Series2->label(4), "2*");
    // On the picture: red along line 2, nothing between the end of line 1 and the start of line 2.
    t.form->Series5->clear();
    c.replot(QCustomPlot::rpImmediateRefresh);
    const QImage img = c.grab().toImage();
    if (qEnvironmentVariableIsSet("QUOR_SHOT")) img.save(qEnvironmentVariable("QUOR_SHOT"));
    auto isRed = [&](QPoint p) {
        const QRgb px = img.pixel(p);
        return qRed(px) > 200 && qGreen(px) < 80 && qBlue(px) < 80;
    };
    const QPoint onLine2 = t.pixel(150, 200);
    EXPECT_TRUE(isRed(onLine2) || isRed(onLine2 + QPoint(0, 1)) || isRed(onLine2 - QPoint(0, 1)));
    const QPoint join = t.pixel(150, 100);  // midway from (300, 0) to (0, 200)
    const QRgb j = img.pixel(join);
    EXPECT_GT(qRed(j) + qGreen(j) + qBlue(j), 3 * 180);
}

TEST(StationPlan, StationClicksToggleTheFlag) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}});
    for (size_t i : {0u, 1u, 2u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    t.form->RedrawPlan();
    EXPECT_EQ(t.form->StatusPanels[1]->text(), "3/7 selected");
    t.clickStation(3);
    EXPECT_TRUE(t.plan.stations[3].onLine);
    EXPECT_EQ(t.form->StatusPanels[1]->text(), "4/7 selected");
    EXPECT_EQ(t.profile.lines[0].stations, (arofintM{0, 1, 2, 3}));
    t.clickStation(3);
    EXPECT_FALSE(t.plan.stations[3].onLine);
    EXPECT_EQ(t.form->StatusPanels[1]->text(), "3/7 selected");
    EXPECT_EQ(t.profile.lines[0].stations, (arofintM{0, 1, 2}));
    EXPECT_EQ(t.form->Series1->pointColor(0), RgbColor(0, 0, 255));
    EXPECT_EQ(t.form->Series1->pointColor(3), ChartColorWhite);
}

TEST(StationPlan, SetXyzOfAStationAndTheLabelFactor) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}});
    t.scripted.dialogs.inputAnswers = {"1 2"};
    t.clickStation(1, Qt::RightButton);
    EXPECT_EQ(t.plan.stations[1].x, 100);
    EXPECT_EQ(t.plan.stations[1].y, 0);
    ASSERT_EQ(t.scripted.dialogs.inputPrompts.size(), 1);
    EXPECT_EQ(t.scripted.dialogs.inputPrompts[0], " [100 0 0]");

    // Kilometres shown for metres stored: shown and typed values carry the factor.
    t.form->Chart1->leftAxis()->displayFactor = 1000;
    t.form->Chart1->bottomAxis()->displayFactor = 1000;
    t.scripted.dialogs.inputAnswers = {"150 2500,5 7"};
    t.clickStation(2, Qt::RightButton);
    EXPECT_EQ(t.scripted.dialogs.inputPrompts[1], " [200000 0 0]");
    EXPECT_DOUBLE_EQ(t.plan.stations[2].x, 0.15);
    EXPECT_DOUBLE_EQ(t.plan.stations[2].y, 2.5005);
    EXPECT_DOUBLE_EQ(t.plan.stations[2].z, 0.007);
    t.form->PlanMouseMove(t.pixel(200, 100));
    const QPointF at = t.form->PixelToPlan(t.pixel(200, 100));
    EXPECT_EQ(t.form->StatusPanels[0]->text().toStdString(),
              "x: " + FloatToTextDigits(0, true, at.x() * 1000) + ", y: " + FloatToTextDigits(0, true, at.y() * 1000));
    EXPECT_NEAR(at.x() * 1000, 200000, 2000);
}

TEST(StationPlan, GotoInterpretationMode) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}, {{0, 100}, {300, 100}}, {{0, 200}, {200, 200}}});
    // No station on any line: the dialog stays open.
    QTest::mouseClick(t.form->SpeedButton4, Qt::LeftButton);
    EXPECT_TRUE(t.form->isVisible());
    EXPECT_EQ(t.form->result(), QDialog::Rejected);
    // Lines 1 and 3 get stations, line 2 none.
    for (size_t i : {0u, 1u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    t.form->SetActiveLine(2);
    for (size_t i : {4u, 5u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    t.form->RedrawPlan();
    QTest::mouseClick(t.form->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(t.form->result(), QDialog::Accepted);
    EXPECT_FALSE(t.form->isVisible());
    ASSERT_EQ(t.profile.lines.size(), 2u);
    ASSERT_EQ(t.plan.lines.size(), 2u);
    EXPECT_EQ(t.profile.lines[0].stations, (arofintM{0, 1}));
    EXPECT_EQ(t.profile.lines[1].stations, (arofintM{4, 5}));
    EXPECT_EQ(t.plan.lines[1][0], (complex{0, 200}));
}

// A vertex dragged with the mouse moves its project line at once, the active one or another, so
// the move is kept when another line is active at "Goto Interpretation mode".
TEST(StationPlan, ADraggedVertexStaysWhenAnotherLineIsActive) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {350, 0}}, {{0, 200}, {250, 200}}});
    for (size_t i : {0u, 1u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    t.form->SetActiveLine(1);
    for (size_t i : {4u, 5u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    t.form->SetActiveLine(0);
    t.form->RedrawPlan();
    t.layout();
    auto drag = [&](complex from, complex to) {
        const QPoint a = t.pixel(from.re, from.im), b = t.pixel(to.re, to.im);
        QTest::mousePress(t.form->Chart1, Qt::LeftButton, {}, a);
        QTest::mouseMove(t.form->Chart1, b);
        QTest::mouseRelease(t.form->Chart1, Qt::LeftButton, {}, b);
    };
    // The end of the active line 1, then the end of line 2 while line 1 is active.
    drag({350, 0}, {350, 60});
    drag({250, 200}, {250, 140});
    const QPointF end1 = t.form->PixelToPlan(t.pixel(350, 60)), end2 = t.form->PixelToPlan(t.pixel(250, 140));
    t.form->SpinEdit2->setValue(2);
    QTest::mouseClick(t.form->SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(t.form->result(), QDialog::Accepted);
    ASSERT_EQ(t.profile.lines.size(), 2u);
    ASSERT_EQ(t.profile.lines[0].points.size(), 2u);
    ASSERT_EQ(t.profile.lines[1].points.size(), 2u);
    EXPECT_EQ(t.profile.lines[0].points[1], (complex{end1.x(), end1.y()}));
    EXPECT_EQ(t.profile.lines[1].points[1], (complex{end2.x(), end2.y()}));
    EXPECT_EQ(t.profile.lines[0].points, t.plan.lines[0]);
    EXPECT_EQ(t.profile.lines[1].points, t.plan.lines[1]);
}

// Every line drawn through two stations has its ends on stations: a press there that moves
// drags the point and leaves the stations' flags alone; pressed and released without moving (a
// pixel of jitter allowed) it is a click on the station, which toggles it for the active line.
TEST(StationPlan, APointOnAStationDragsAndAClickTogglesTheStation) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}, {{0, 200}, {200, 200}}});
    for (size_t i : {0u, 1u, 2u, 3u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    t.form->SetActiveLine(1);
    for (size_t i : {4u, 5u, 6u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    t.form->SetActiveLine(0);
    t.form->RedrawPlan();
    t.layout();
    const arofintM line1{0, 1, 2, 3}, line2{4, 5, 6};

    struct Case {
        const char* what;
        complex at;           // where the press is (a station)
        QPoint move;          // the mouse's move before the release, in pixels
        size_t line, vertex;  // the point of a line at the press
        bool vertexMoves;
        arofintM line1After;  // the active line's stations afterwards
    };
    const Case cases[] = {
        {"drag the end of line 2 (on g)", {200, 200}, {0, -30}, 1, 1, true, line1},
        {"drag the start of line 1 (on a, on line 1)", {0, 0}, {25, 25}, 0, 0, true, line1},
        {"click the end of line 1 (on d)", {300, 0}, {0, 0}, 0, 1, false, {0, 1, 2}},
        {"click d again, a pixel of jitter", {300, 0}, {1, 0}, 0, 1, false, line1},
        {"click the start of line 2 (on e)", {0, 200}, {0, 0}, 1, 0, false, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const complex vertexBefore = t.plan.lines[c.line][c.vertex];
        const QPoint a = t.pixel(c.at.re, c.at.im), b = a + c.move;
        QTest::mousePress(t.form->Chart1, Qt::LeftButton, {}, a);
        if (!c.move.isNull()) QTest::mouseMove(t.form->Chart1, b);
        QTest::mouseRelease(t.form->Chart1, Qt::LeftButton, {}, b);
        const QPointF moved = t.form->PixelToPlan(b);
        const complex vertexAfter = c.vertexMoves ? complex{moved.x(), moved.y()} : vertexBefore;
        EXPECT_EQ(t.plan.lines[c.line][c.vertex], vertexAfter);
        EXPECT_EQ(t.profile.lines[c.line].points, t.plan.lines[c.line]);
        arofintM on1 = t.profile.lines[0].stations;  // in the order along the line
        std::sort(on1.begin(), on1.end());
        EXPECT_EQ(on1, c.line1After);
        EXPECT_EQ(t.profile.lines[1].stations, line2);
        for (size_t i = 0; i < t.plan.stations.size(); ++i)
            EXPECT_EQ(t.plan.stations[i].onLine,
                      std::find(c.line1After.begin(), c.line1After.end(), static_cast<int32_t>(i)) != c.line1After.end())
                << i;
        t.layout();
    }
}

TEST(StationPlan, InvertLineAndRemoveLines) {
    PlanFixture t;
    const arofcomplexM five{{0, 0}, {100, 10}, {200, 0}, {300, 10}, {400, 0}};
    t.open(sevenStations(), {five});
    for (size_t i : {0u, 1u, 2u}) t.plan.stations[i].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    // Each station's chainage (the line's lists follow the order along the line, which inverting
    // reverses).
    auto chainages = [&] {
        std::map<int32_t, double> out;
        const linedata& line = t.profile.lines[0];
        for (size_t j = 0; j < line.stations.size(); ++j) out[line.stations[j]] = line.values[j];
        return out;
    };
    const auto before = chainages();
    t.form->Invertline1->trigger();
    const arofcomplexM& inv = t.plan.lines[0];
    EXPECT_EQ(inv, (arofcomplexM{five[4], five[3], five[2], five[1], five[0]}));
    EXPECT_EQ(t.profile.lines[0].points, inv);
    double length = 0;
    for (size_t i = 0; i + 1 < five.size(); ++i) length += std::hypot(five[i + 1].re - five[i].re, five[i + 1].im - five[i].im);
    ASSERT_EQ(t.profile.lines[0].values.size(), 3u);
    const auto after = chainages();
    ASSERT_EQ(after.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(after.at(i), length - before.at(i), 1e-9) << i;

    // The only line removed: a new drawing starts on an empty line.
    QTest::mouseClick(t.form->SpeedButton7, Qt::LeftButton);
    EXPECT_TRUE(t.form->drawing());
    ASSERT_EQ(t.plan.lines.size(), 1u);
    EXPECT_TRUE(t.plan.lines[0].empty());
    ASSERT_EQ(t.profile.lines.size(), 1u);
    EXPECT_EQ(t.form->SpinEdit2->value(), 1);
    // While drawing, the remove commands and "Invert line " do nothing.
    t.click(t.pixel(0, 0));
    QTest::mouseClick(t.form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(t.plan.lines[0].size(), 1u);
}

TEST(StationPlan, RemoveActiveLineOfTwo) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}, {{0, 200}, {200, 200}}});
    t.form->SetActiveLine(1);
    t.form->RedrawPlan();
    QTest::mouseClick(t.form->SpeedButton7, Qt::LeftButton);
    ASSERT_EQ(t.plan.lines.size(), 1u);
    EXPECT_EQ(t.plan.lines[0][1], (complex{300, 0}));
    EXPECT_EQ(t.form->SpinEdit2->value(), 1);
    EXPECT_FALSE(t.form->drawing());
}

// A station without a location on the line, its chainage 5 given: "Invert line " measures it from
// the other end (35 on a line 40 long), a second time gives 5 back; "Select" leaves it on the line
// (it has no point on the plan, inside the rectangle or outside it).
TEST(StationPlan, AGivenChainageOfAStationWithoutALocationFollowsInvertAndSelect) {
    PlanFixture t;
    const double M = NoValueMarker;
    t.open({Station("S1", 0, 5), Station("S2", 10, 5), Station("U", M, M), Station("S4", 30, 5), Station("S5", 40, 5)},
           {{{0, 5}, {40, 5}}});
    const PositionSource L = PositionSource::Located, G = PositionSource::Given;
    t.profile.lines[0].stations = {0, 1, 2, 3, 4};
    t.profile.lines[0].values = {0, 10, 5, 30, 40};
    t.profile.lines[0].sources = {L, L, G, L, L};
    for (p3& st : t.plan.stations) st.onLine = true;
    auto chainageOf = [&](int32_t station) {
        const linedata& line = t.profile.lines[0];
        for (size_t j = 0; j < line.stations.size(); ++j)
            if (line.stations[j] == station) return line.values[j];
        ADD_FAILURE() << "station " << station << " is not on the line";
        return M;
    };
    auto chainageOfU = [&] { return chainageOf(2); };
    t.form->Invertline1->trigger();
    EXPECT_EQ(chainageOfU(), 35);
    EXPECT_EQ(chainageOf(0), 40);  // S1, projected anew
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(t.profile.lines[0].stations.size(), 5u);
    EXPECT_EQ(chainageOfU(), 35);
    t.form->Invertline1->trigger();
    EXPECT_EQ(chainageOfU(), 5);
}

TEST(StationPlan, CorridorSelectsTheStationsAlongTheLine) {
    PlanFixture t;
    t.open(sevenStations(), {{{-10, 5}, {310, 5}}});
    QTest::mouseClick(t.form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(t.profile.lines[0].stations, (arofintM{0, 1, 2, 3}));
    EXPECT_EQ(t.flagged(), 4);
    EXPECT_EQ(t.form->Series5->count(), 5);
    // The height spin box only redraws the outline, wider now; the flags stay.
    const double before = t.form->Series5->yValue(0);
    t.form->SpinEdit1->setValue(100);
    EXPECT_EQ(t.flagged(), 4);
    EXPECT_LT(t.form->Series5->yValue(0), before - 10);
}

TEST(StationPlan, SetLineCoordinatesTypesAStraightLine) {
    PlanFixture t;
    t.open(sevenStations());
    t.form->Chart1->leftAxis()->displayFactor = 10;
    t.scripted.dialogs.onExec = [](QDialog* d) {
        auto edits = d->findChildren<QLineEdit*>();
        for (QLineEdit* e : edits) {
            if (e->objectName() == "Edit1") e->setText("10");
            if (e->objectName() == "Edit2") e->setText("20");
            if (e->objectName() == "Edit3") e->setText("3000");
            if (e->objectName() == "Edit4") e->setText("40,5");
        }
        return int(QDialog::Rejected);
    };
    t.form->Setlinecoordinates1->trigger();  // not drawing: nothing
    EXPECT_TRUE(t.plan.lines.empty() || t.plan.lines.back().empty());
    QTest::mouseClick(t.form->SpeedButton1, Qt::LeftButton);
    t.form->Setlinecoordinates1->trigger();
    EXPECT_FALSE(t.form->drawing());
    EXPECT_EQ(t.plan.lines.back(), (arofcomplexM{{1, 2}, {300, 4.05}}));
    EXPECT_EQ(t.profile.lines.back().points, t.plan.lines.back());
}

TEST(StationPlan, CaptionsFollowTheProgramVariant) {
    DisplayState display;
    struct Case {
        const char* exe;
        const char* start;
    };
    for (const Case& c : {Case{"quortem", "time,s:   Min"}, Case{"quormt1d", "per,s:    Min"}, Case{"quorip1d", "spg,m:   Min"},
                          Case{"temmtip", "spg,m:   Min"}}) {
        SetProgramVariantName(c.exe);
        TFormsurv f(display);
        EXPECT_TRUE(f.Panel1->text().startsWith(c.start)) << c.exe;
        EXPECT_TRUE(f.Panel1->text().endsWith("Min" + QString(26, ' ') + "Max" + QString(20, ' '))) << c.exe;
    }
    SetProgramVariantName("quormt");
    display.lengthUnitFactor = 1000;
    {
        TFormsurv f(display);
        EXPECT_EQ(f.Chart1->bottomAxis()->title(), "<font name=arial>X<font name=arial size=-2>km");
    }
    display.lengthUnitFactor = 1;
    SetProgramVariantName("");
    TFormsurv f(display);
    EXPECT_EQ(f.Chart1->leftAxis()->title(), "<font name=arial>Y<font name=arial size=-2>m");
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST(StationPlan, LooksKeptInTheSettings) {
    test::PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}});
    t.form->Series1->seriesLook().pointer.horizSize = 7;
    t.form->Chart1->leftAxis()->axisLook().grid.color = RgbColor(10, 20, 30);
    t.plan.stations[0].onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    QTest::mouseClick(t.form->SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(t.form->result(), QDialog::Accepted);
    TFormsurv again(t.display);
    EXPECT_EQ(again.Series1->look().pointer.horizSize, 7);
    EXPECT_EQ(again.Chart1->leftAxis()->look().grid.color, RgbColor(10, 20, 30));
}

// An axis text in the settings that has the range follow stored limits (0..0 in the damaged
// text) on the plan's axes, which keep none: the plan still spans its stations, also when it
// is fitted to them anew (stations given in latitude and longitude, turned into UTM).
TEST(StationPlan, AStoredLimitsFlagInTheLooksLeavesThePlanOnItsStations) {
    const ar3 stations = {Station("a", 55.75, 37.60), Station("b", 55.76, 37.62), Station("c", 55.77, 37.61)};
    PlanFixture t;
    t.open(stations);
    const auto axes = t.form->Chart1->chartAxes();
    {
        IniFile ini(SettingsFilePath());
        for (size_t i = 0; i < axes.size(); ++i) {
            AxisLook damaged = axes[i]->look();
            ASSERT_FALSE(damaged.useStoredLimits);
            damaged.useStoredLimits = true;
            damaged.storedMinimum = damaged.storedMaximum = 0;
            ini.writeString("lineselector", "axis" + std::to_string(i), AxisToText(damaged));
        }
    }
    t.open(stations);
    for (ChartAxis* a : t.form->Chart1->chartAxes()) EXPECT_FALSE(a->look().useStoredLimits);
    auto expectStationsShown = [&] {
        // A station at the end of a range fitted without a margin stands on the plot's edge.
        const QRect plot = t.form->Chart1->plotRect().adjusted(-1, -1, 1, 1);
        for (const p3& s : t.plan.stations)
            EXPECT_TRUE(plot.contains(t.pixel(s.x, s.y))) << s.name << " at " << t.pixel(s.x, s.y).x() << ", "
                                                          << t.pixel(s.x, s.y).y();
    };
    expectStationsShown();
    QTest::mouseClick(t.form->SpeedButton5, Qt::LeftButton);
    t.layout();
    ASSERT_GT(t.plan.stations[0].y, 1e6);  // the northing
    expectStationsShown();
}

// 24 stations over 450 x 576 m in UTM coordinates; with `farStation` the first one stands at
// X = Y = 0, as a coordinate left out of a survey file reads.
ar3 utmSurvey(bool farStation) {
    ar3 stations;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j)
            stations.push_back(Station("S" + std::to_string(stations.size() + 1), 500000 + 150.0 * i, 6000000 + 115.2 * j));
    if (farStation) stations[0].x = stations[0].y = 0;
    return stations;
}

// Opens the plan of the stations as "Set lines/coordinates" does (the dialog is first drawn
// by its view reset, before it is shown), flags them for the line and closes it with OK, as
// "Goto Interpretation mode" does (the looks go to the settings file).
void openAndAccept(PlanFixture& t, const ar3& stations) {
    t.open(stations, {{{stations[1].x, stations[1].y}, {stations.back().x, stations.back().y}}}, true);
    for (p3& s : t.plan.stations) s.onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    QTest::mouseClick(t.form->SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(t.form->result(), QDialog::Accepted);
}

double labelStep(const ChartAxis* a) {
    const QVector<double> ticks = a->qcpAxis()->tickVector();
    return ticks.size() >= 2 ? ticks[1] - ticks[0] : 0;
}

// The label step that equal scales give one drawing is not the user's choice: the next
// survey's plan is fitted to its stations with labels at its own steps.
TEST(StationPlan, ThePlanAfterAFarStationIsFittedToItsSurvey) {
    PlanFixture t;
    openAndAccept(t, utmSurvey(true));
    ASSERT_GE(labelStep(t.form->Chart1->leftAxis()), 100000);  // the far station's plan
    t.open(utmSurvey(false));
    for (ChartAxis* a : {t.form->Chart1->bottomAxis(), t.form->Chart1->leftAxis()}) {
        SCOPED_TRACE(a->isHorizontal() ? "bottom" : "left");
        const double lo = a->isHorizontal() ? 500000 : 6000000, hi = lo + (a->isHorizontal() ? 450 : 576);
        EXPECT_LE(a->minimum(), lo);
        EXPECT_GE(a->maximum(), hi);
        EXPECT_LT(a->maximum() - a->minimum(), 1500);
        EXPECT_GE(a->qcpAxis()->tickVector().size(), 3);
        EXPECT_LE(labelStep(a), 200);
    }
    const QRect plot = t.form->Chart1->plotRect();
    const QRect spread = QRect(t.pixel(500000, 6000576), t.pixel(500450, 6000000)).normalized();
    EXPECT_GT(spread.height(), plot.height() / 2);
}

// A plan left wide (an earlier survey's limits in the looks) is fitted to its stations by a
// view reset: the selection corridor, as wide as the plan, does not hold the ranges open.
TEST(StationPlan, AViewResetFitsAPlanLeftWide) {
    PlanFixture t;
    t.open(utmSurvey(false), {{{500000, 6000000}, {500450, 6000576}}});
    t.form->Chart1->bottomAxis()->setMinMax(-6.5e6, 7e6);
    t.form->Chart1->leftAxis()->setMinMax(0, 6.3e6);
    t.form->RedrawPlan();
    t.form->ResetPlanView(false);
    t.layout();
    for (ChartAxis* a : {t.form->Chart1->bottomAxis(), t.form->Chart1->leftAxis()})
        EXPECT_LT(a->maximum() - a->minimum(), 1500) << (a->isHorizontal() ? "bottom" : "left");
}

// A label step the user set in the axis settings stays, through the drawing and the settings.
TEST(StationPlan, AUserSetLabelStepStays) {
    PlanFixture t;
    t.open(utmSurvey(false), {{{500000, 6000000}, {500450, 6000576}}});
    t.form->Chart1->leftAxis()->axisLook().increment = 250;
    t.layout();
    EXPECT_EQ(labelStep(t.form->Chart1->leftAxis()), 250);
    EXPECT_EQ(labelStep(t.form->Chart1->bottomAxis()), 250);  // equal scales: the larger step on both
    for (p3& s : t.plan.stations) s.onLine = true;
    AssignStationsToLine(t.plan, t.profile, false);
    QTest::mouseClick(t.form->SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(t.form->result(), QDialog::Accepted);
    t.open(utmSurvey(false));
    EXPECT_EQ(t.form->Chart1->leftAxis()->look().increment, 250);
    EXPECT_EQ(t.form->Chart1->bottomAxis()->look().increment, 0);
    EXPECT_EQ(labelStep(t.form->Chart1->leftAxis()), 250);
}

// Whether an axis covers the stations of utmSurvey(false) in its direction, at the scale of
// that survey (not a zoom, not a far plan).
void expectFittedToTheUtmSurvey(const ChartAxis* a) {
    SCOPED_TRACE(a->isHorizontal() ? "bottom" : "left");
    const double lo = a->isHorizontal() ? 500000 : 6000000, hi = lo + (a->isHorizontal() ? 450 : 576);
    EXPECT_LE(a->minimum(), lo);
    EXPECT_GE(a->maximum(), hi);
    EXPECT_LT(a->maximum() - a->minimum(), 1500);
}

// The dialog lives as long as the program: a zoom made over the next survey is undone to that
// survey, not to the ranges the survey before it had.
TEST(StationPlan, AnUndoneZoomReturnsToTheSurveyShownNow) {
    PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}});
    Chart& c = *t.form->Chart1;
    c.zoomToRect(QRect(t.pixel(50, 150), t.pixel(150, 50)));
    t.layout();
    ASSERT_TRUE(c.zoomed());
    // The next project's stations in the same dialog, reset as its preparation does.
    t.plan.stations = utmSurvey(false);
    t.plan.lines = {{{500000, 6000000}, {500450, 6000576}}};
    t.profile.lines.assign(1, linedata{});
    t.profile.lines[0].points = t.plan.lines[0];
    t.form->ResetPlanView(false);
    t.layout();
    for (ChartAxis* a : {c.bottomAxis(), c.leftAxis()}) expectFittedToTheUtmSurvey(a);
    c.zoomToRect(QRect(t.pixel(500100, 6000300), t.pixel(500200, 6000200)));
    t.layout();
    ASSERT_LT(c.bottomAxis()->maximum() - c.bottomAxis()->minimum(), 400);
    c.undoZoom();
    t.layout();
    for (ChartAxis* a : {c.bottomAxis(), c.leftAxis()}) expectFittedToTheUtmSurvey(a);
}

// The rubber band of a line drawn over one project's plan is no part of the next project's
// plan in the same dialog: it neither holds the ranges open to the earlier plan's extent nor
// stays drawn until the mouse moves.
TEST(StationPlan, AnEarlierPlansRubberBandIsGoneFromTheNextPlan) {
    PlanFixture t;
    t.open(sevenStations());
    Chart& c = *t.form->Chart1;
    QTest::mouseClick(t.form->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(t.form->drawing());
    t.click(t.pixel(20, 50));
    t.click(t.pixel(120, 60));
    t.form->PlanMouseMove(t.pixel(280, 150));
    ASSERT_EQ(t.form->Series4->count(), 2);
    ASSERT_FALSE(t.form->StatusPanels[0]->text().isEmpty());
    t.click(t.pixel(220, 70), Qt::RightButton);
    ASSERT_FALSE(t.form->drawing());
    // The next project's stations in the same dialog, reset as its preparation does.
    t.plan.stations = utmSurvey(false);
    t.plan.lines = {{{500000, 6000000}, {500450, 6000576}}};
    t.plan.activeLine = 1;
    t.profile.lines.assign(1, linedata{});
    t.profile.lines[0].points = t.plan.lines[0];
    t.form->ResetPlanView(false);
    t.form->FormShow();
    t.layout();
    EXPECT_EQ(t.form->Series4->count(), 0);
    EXPECT_TRUE(t.form->StatusPanels[0]->text().isEmpty());  // no mouse position of the earlier plan
    for (ChartAxis* a : {c.bottomAxis(), c.leftAxis()}) expectFittedToTheUtmSurvey(a);
}

// "Default" of a plan axis after a zoom: the plan's look (linear, upright) and a range fitted
// to the stations, whichever axis it is.
TEST(StationPlan, DefaultOfAnAxisAfterAZoomFitsItToTheStations) {
    for (const bool bottom : {true, false}) {
        SCOPED_TRACE(bottom ? "Default of the bottom axis" : "Default of the left axis");
        PlanFixture t;
        t.open(utmSurvey(false), {{{500000, 6000000}, {500450, 6000576}}});
        Chart& c = *t.form->Chart1;
        c.zoomToRect(QRect(t.pixel(500100, 6000300), t.pixel(500200, 6000200)));
        t.layout();
        ChartAxis* axis = bottom ? c.bottomAxis() : c.leftAxis();
        c.clickedAxis = axis;
        c.AxisMenuClick(1);
        t.layout();
        EXPECT_FALSE(axis->look().logarithmic);
        EXPECT_FALSE(axis->look().inverted);
        expectFittedToTheUtmSurvey(axis);
    }
}

// After "Table" closes the plan's axes are automatic again. Stations that all share one Y give
// the left axis a range of zero: it gets a margin (the bottom axis' scale, the scales being
// equal), and both axes keep labels and grid, with the stations inside the plot and clear of its
// border; so does a plan of stations all at one X, and one with the equal scale switched off.
TEST(StationPlan, AfterTheTableClosesAPlanOnOneYOrOneXKeepsLabelsAndGrid) {
    struct Case {
        const char* what;
        bool alongX;  // the stations share a Y (else an X)
        double at;    // that Y or X
        bool equalScale;
    } cases[] = {
        {"Y 0", true, 0, true},
        {"Y 100", true, 100, true},
        {"Y 6000000", true, 6000000, true},
        {"X 500000", false, 500000, true},
        {"Y 6000000, scales not equal", true, 6000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ar3 stations;
        for (int i = 0; i < 4; ++i) {
            const double along = 500000 + 100.0 * i;
            stations.push_back(Station("S" + std::to_string(i + 1), c.alongX ? along : c.at, c.alongX ? c.at : along));
        }
        PlanFixture t;
        t.open(stations, {{{stations[0].x, stations[0].y}, {stations[3].x, stations[3].y}}});
        if (!c.equalScale) QTest::mouseClick(t.form->SpeedButton6, Qt::LeftButton);
        ASSERT_EQ(t.form->Chart1->leftAxis()->equalScale, c.equalScale);
        QTest::mouseClick(t.form->SpeedButton9, Qt::LeftButton);  // "Table", closed at once
        t.layout();
        t.form->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        const QRect plot = t.form->Chart1->plotRect();
        // Each station whole inside the plot, none on its border where half its mark is cut off.
        for (const p3& s : t.plan.stations) EXPECT_TRUE(plot.adjusted(5, 5, -5, -5).contains(t.pixel(s.x, s.y))) << s.name;
        for (ChartAxis* a : {t.form->Chart1->bottomAxis(), t.form->Chart1->leftAxis()}) {
            SCOPED_TRACE(a->isHorizontal() ? "bottom" : "left");
            const QCPAxis* q = a->qcpAxis();
            EXPECT_GE(q->tickVector().size(), 2);
            EXPECT_EQ(q->tickVectorLabels().size(), q->tickVector().size());
            EXPECT_TRUE(q->grid()->visible());
            EXPECT_GT(q->range().size(), 0);
        }
    }
}

TEST(StationPlan, CloseOnlyWithStationsOnTheLines) {
    test::PlanFixture t;
    t.open(sevenStations(), {{{0, 0}, {300, 0}}});
    t.form->close();
    EXPECT_TRUE(t.form->isVisible());
    t.clickStation(0);
    QTest::keyClick(t.form.get(), Qt::Key_Escape);
    EXPECT_FALSE(t.form->isVisible());
    EXPECT_EQ(t.form->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace quor
