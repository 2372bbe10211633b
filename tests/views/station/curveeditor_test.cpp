/*
 * Tests the curve editor form Tedidfrm by driving it with synthetic input. Each test loads an
 * EditedCurve, built by hand over the profile spacings or taken from a station's observed data. It
 * then acts through the grid, the chart or the buttons, and reads the result back from Series2,
 * the grid cells and the exclusion flags. The fixture makes a fresh form for each test on the
 * shared station display and destroys it before the base fixture tears down. Mouse tests call
 * showLaidOut first, because point pixels only exist once the chart is laid out.
 */
#include "views/station/curveeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "ui/chart/chart.h"
#include "ui/chart/pointtools.h"
#include "ui/grid/stringgrid.h"
#include "core/numerics/numtext.h"
#include "core/project/modelundo.h"
#include "views/station/curvefill.h"
#include "scripted_dialogs.h"
#include "station_fixture.h"

namespace quor {
namespace {

using test::StationViewTest;

// A hand-made curve: values at spacings `sp` indexes 0.., segment ends where given.
EditedCurve handCurve(const std::vector<double>& values, const std::vector<int>& ends = {}, int kind = 0,
                      bool logLeft = false) {
    EditedCurve c;
    c.logLeft = logLeft;
    c.station = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        EditedCurvePoint p;
        // Each value becomes one point at spacing index i, so values must not outnumber
        // project.profile.sp. The x comes from the profile and y is stored as given, including a
        // missing-value marker.
        p.x = project.profile.sp[i];
        p.y = values[i];
        p.kind = kind;
        p.curve = 0;
        p.spacing = static_cast<int>(i);
        // A point ends its segment only if its index is listed in ends; with the default empty
        // list the whole curve is one segment.
        p.segmentEnd = std::find(ends.begin(), ends.end(), static_cast<int>(i)) != ends.end();
        c.points.push_back(p);
    }
    return c;
}

// The observed curve of a station as the curve plot hands it over.
EditedCurve stationCurve(int station, int kind, int curve) {
    EditedCurve c;
    c.station = station;
    const StationData& st = project.profile.lineStations[station];
    const arofdoubleM& obs = st.observed[kind][curve];
    // Missing observations are skipped, so once one is missing the point index falls behind the
    // spacing index, while spacing keeps the original index.
    for (size_t p = 0; p < obs.size(); ++p) {
        if (IsMissing(obs[p])) continue;
        EditedCurvePoint e;
        e.x = project.profile.sp[p];
        e.y = obs[p];
        e.kind = kind;
        e.curve = curve;
        e.spacing = static_cast<int>(p);
        // Segment ends come from NextPointChangesMn over the observed array, so the editor gets
        // the segment split the profile's MN values define.
        e.segmentEnd = NextPointChangesMn(project.profile, obs, nullptr, static_cast<int>(p));
        c.points.push_back(e);
    }
    return c;
}

class CurveEditorTest : public StationViewTest {
protected:
    std::unique_ptr<Tedidfrm> form;
    // The form is created after the base SetUp so that display exists, and reset in TearDown
    // before the base teardown so it never outlives it.
    void SetUp() override {
        StationViewTest::SetUp();
        form = std::make_unique<Tedidfrm>(display);
    }
    void TearDown() override {
        form.reset();
        StationViewTest::TearDown();
    }
    // Reads the edited values back in point order from Series2; every value comparison in these
    // tests goes through it.
    std::vector<double> values() const {
        std::vector<double> v;
        for (int i = 0; i < form->Series2->count(); ++i) v.push_back(form->Series2->yValue(i));
        return v;
    }
    // Shows the window and lays the chart out, so that points have pixel positions.
    void showLaidOut() {
        form->show();
        QApplication::processEvents();
        // processEvents lets the show and the layout take place; the replot then fixes the axis
        // mapping that pix and valueToPixel rely on.
        form->Chart1->replot();
    }
    QPointF pix(int i) const { return form->Series2->pointPixel(i); }
    void dragPoint(int i, double toValue, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Chart& c = *form->Chart1;
        const QPointF from = pix(i);
        // The target is converted through the left axis, so toValue is reached in value terms
        // whatever the axis scale.
        const double y = c.leftAxis()->valueToPixel(toValue);
        test::sendMouse(c, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        // The halfway move means the release point is reached after two move events, as in a real
        // drag, not in a single jump.
        test::sendMouse(c, QEvent::MouseMove, QPointF(from.x(), (from.y() + y) / 2), Qt::NoButton, Qt::LeftButton, mods);
        test::sendMouse(c, QEvent::MouseMove, QPointF(from.x(), y), Qt::NoButton, Qt::LeftButton, mods);
        test::sendMouse(c, QEvent::MouseButtonRelease, QPointF(from.x(), y), Qt::LeftButton, Qt::NoButton, mods);
    }
};

TEST_F(CurveEditorTest, WindowAndTableAsOpened) {
    // Station 0, kind 0, curve 0: six points, so the grid has a header row plus six rows.
    form->LoadCurve(stationCurve(0, 0, 0));
    EXPECT_EQ(form->windowTitle(), "Edit data");
    EXPECT_EQ(form->size(), QSize(706, 529));
    StringGrid* g = form->AdvStringGrid1;
    ASSERT_EQ(g->rowCount(), 7);
    EXPECT_EQ(g->colCount(), 4);
    // Cells are addressed as (column, row). Column 0 holds N, column 2 the MN and column 3 the
    // value, and row 0 holds the headers; point i sits in row i + 1.
    EXPECT_EQ(g->cell(0, 0), "N");
    EXPECT_EQ(g->cell(2, 0), "MN");
    EXPECT_EQ(g->cell(0, 3), "3");
    EXPECT_EQ(g->cell(1, 3), "5");
    EXPECT_EQ(g->cell(2, 4), "2");
    EXPECT_EQ(g->cell(3, 2), "60");
    EXPECT_FALSE(g->gridColumnHidden(2));
    // Only the value column is editable, and only while editable is true; row 1 is checked in both
    // columns.
    EXPECT_TRUE(g->canEditCell(3, 1));
    EXPECT_FALSE(g->canEditCell(1, 1));
    form->editable = false;
    EXPECT_FALSE(g->canEditCell(3, 1));
    // Without several MN the MN column is hidden.
    project.profile.hasMn = false;
    form->DrawdataTotable();
    EXPECT_TRUE(g->gridColumnHidden(2));
    // The segment ends are drawn and draggable; the reference copy is the same curve.
    EXPECT_EQ(form->Series2->pointColor(2), ChartColorNone);
    EXPECT_EQ(form->Series1->count(), 6);
    EXPECT_TRUE(SeriesPointShown(form->Series2, 2));
    // The left axis no longer scales itself.
    EXPECT_FALSE(form->Chart1->leftAxis()->automatic());
}

// One smoothing scenario: input values, indexes of segment ends, points excluded before smoothing,
// whether the left axis is logarithmic, and the values expected after one smoothing pass.
struct SmoothCase {
    const char* name;
    std::vector<double> values;
    std::vector<int> ends;
    std::vector<int> excludedPoints;
    bool logAxis;
    std::vector<double> expected;
};

TEST_F(CurveEditorTest, SmoothingByRuns) {
    const double l1 = std::log(1.0), l4 = std::log(4.0);
    // The expected values follow a 5:1 weighting at run ends and 1:3:1 inside. For 1, 1, 4 that
    // gives (5*1+1)/6 = 1, (1+3*1+4)/5 = 1.6 and (5*4+1)/6 = 3.5. On a log axis the same weights
    // apply to the logarithms and the result is exponentiated. Runs of fewer than three kept
    // points come back unchanged. Excluded points keep their value, while the kept points around
    // them are smoothed as if adjacent; for example 1, 7, 1, 4 with point 1 excluded smooths 1, 1,
    // 4.
    const SmoothCase cases[] = {
        {"linear", {1, 1, 4}, {}, {}, false, {1, 1.6, 3.5}},
        {"log", {1, 1, 4}, {}, {}, true,
         {std::exp((5 * l1 + l1) / 6), std::exp((l1 + 3 * l1 + l4) / 5), std::exp((5 * l4 + l1) / 6)}},
        {"short runs", {1, 4, 2, 8, 3}, {1}, {4}, false, {1, 4, 2, 8, 3}},
        {"excluded inside", {1, 7, 1, 4}, {}, {1}, false, {1, 7, 1.6, 3.5}},
        {"excluded last", {1, 1, 4, 9}, {}, {3}, false, {1, 1.6, 3.5, 9}},
        {"two segments", {1, 1, 4, 10, 10, 40}, {2}, {}, false, {1, 1.6, 3.5, 10, 16, 35}},
        {"excluded segment end", {1, 1, 4, 10, 10, 40}, {2}, {2}, false, {1, 1, 4, 10, 16, 35}},
    };
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        form->LoadCurve(handCurve(c.values, c.ends, 0, c.logAxis));
        for (int i : c.excludedPoints) form->ToggleExcluded(i);
        // SpeedButton3Click is the smoothing action, called directly instead of through a button
        // click.
        form->SpeedButton3Click();
        const auto v = values();
        ASSERT_EQ(v.size(), c.expected.size());
        // A tolerance of 1e-12 allows only rounding, so any change to the weights shows up here.
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-12) << i;
    }
}

TEST_F(CurveEditorTest, MissingValueTakesNoPartInSmoothing) {
    // The missing point at index 1 is hidden on the chart and skipped by smoothing. The rest
    // smooths as the run 1, 1, 4, and the grid shows an asterisk in the missing point's value
    // cell.
    form->LoadCurve(handCurve({1, NoValueMarker, 1, 4}));
    EXPECT_FALSE(SeriesPointShown(form->Series2, 1));
    form->SpeedButton3Click();
    const auto v = values();
    EXPECT_EQ(v[1], NoValueMarker);
    EXPECT_NEAR(v[2], 1.6, 1e-12);
    EXPECT_NEAR(v[3], 3.5, 1e-12);
    EXPECT_EQ(form->AdvStringGrid1->cell(3, 2), "*");
}

TEST_F(CurveEditorTest, GroupShiftOnlyForShiftableKindAndWithinTheSegment) {
    // kind is given to every point, hasMn says whether several MN exist, shiftButton is the Shift
    // toggle state, and mods are the keys held during the drag.
    struct Case {
        const char* name;
        int kind;
        bool hasMn;
        bool shiftButton;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"kind 1, Shift", 1, true, true, Qt::NoModifier},
        {"kind 1, Ctrl", 1, false, false, Qt::ControlModifier},
        {"kind 0, several MN, Ctrl", 0, true, false, Qt::ControlModifier},
        {"kind 0, one MN, Shift button", 0, false, true, Qt::NoModifier},
    };
    // Every case drags point 1 to twice its value. Group shift is expected for kind 0 only, by the
    // toggle or by Ctrl, and with several MN it stays within the dragged point's segment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.profile.hasMn = c.hasMn;
        EditedCurve curve = stationCurve(0, 0, 0);
        for (auto& p : curve.points) p.kind = c.kind;
        form->LoadCurve(curve);
        form->SpeedButton1->setChecked(c.shiftButton);
        showLaidOut();
        const auto before = values();
        dragPoint(1, before[1] * 2, c.mods);
        const auto after = values();
        // A tolerance of 0.05 is used because the target is reached through pixel positions; the
        // other moved points must then follow exactly the factor the drag produced.
        EXPECT_NEAR(after[1] / before[1], 2, 0.05);
        const double factor = after[1] / before[1];
        for (int i = 0; i < static_cast<int>(after.size()); ++i) {
            if (i == 1) continue;
            const bool sameSegment = i <= 2;  // spacings 0..2 share MN 0.5
            const bool moves = c.kind == 0 && (!c.hasMn || sameSegment);
            if (moves) EXPECT_NEAR(after[i] / before[i], factor, 1e-9) << i;
            else EXPECT_EQ(after[i], before[i]) << i;
        }
        // The form is hidden so that the next case's showLaidOut shows and lays it out again.
        form->hide();
    }
    // The Shift toggle survives LoadCurve (the modal test checks this), so it is cleared after the
    // loop.
    form->SpeedButton1->setChecked(false);
}

TEST_F(CurveEditorTest, LinearAxisShiftAddsTheSameDelta) {
    // With a single MN the whole curve is one segment. On a linear axis the shift adds the dragged
    // point's delta instead of scaling: moving 10 to about 15 turns 20 and 40 into about 25 and
    // 45.
    project.profile.hasMn = false;
    form->LoadCurve(handCurve({10, 20, 30, 40}, {}, 0, false));
    showLaidOut();
    dragPoint(0, 15, Qt::ControlModifier);
    const auto v = values();
    const double delta = v[0] - 10;
    // The 0.3 allows for pixel rounding of the drag target; the other points must match the same
    // delta exactly.
    EXPECT_NEAR(delta, 5, 0.3);
    EXPECT_NEAR(v[1], 20 + delta, 1e-9);
    EXPECT_NEAR(v[3], 40 + delta, 1e-9);
}

TEST_F(CurveEditorTest, DragWithoutGroupShiftRefillsTheTableOnceAtRelease) {
    form->LoadCurve(stationCurve(0, 0, 0));
    showLaidOut();
    const auto before = values();
    // tableFillCount counts grid refills. It must stay the same during the moves, with the cell
    // text stale, and rise by exactly one at release.
    const int fills = form->tableFillCount;
    QString cellBefore = form->AdvStringGrid1->cell(3, 3);
    Chart& c = *form->Chart1;
    const QPointF from = pix(2);
    test::sendMouse(c, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    test::sendMouse(c, QEvent::MouseMove, from - QPointF(0, 20), Qt::NoButton, Qt::LeftButton);
    test::sendMouse(c, QEvent::MouseMove, from - QPointF(0, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form->tableFillCount, fills);
    EXPECT_EQ(form->AdvStringGrid1->cell(3, 3), cellBefore);
    test::sendMouse(c, QEvent::MouseButtonRelease, from - QPointF(0, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->tableFillCount, fills + 1);
    const auto after = values();
    EXPECT_GT(after[2], before[2]);
    for (int i : {0, 1, 3, 4, 5}) EXPECT_EQ(after[i], before[i]);
    // The cell text must equal FloatToTextDigits with 2 digits of the new value, so the grid and
    // the formatting routine agree.
    EXPECT_EQ(form->AdvStringGrid1->cell(3, 3), QString::fromStdString(FloatToTextDigits(2, true, after[2])));
    // The press made the dragged point's row current.
    EXPECT_EQ(form->AdvStringGrid1->row(), 3);
}

TEST_F(CurveEditorTest, ExclusionsByTableChartAndCircleThenUndoRestoresAll) {
    form->LoadCurve(stationCurve(0, 0, 0));
    showLaidOut();
    const auto before = values();
    StringGrid* g = form->AdvStringGrid1;
    // A click in column 0 of row 2 excludes point 1; its row turns silver.
    const QRect r = g->cellRect(0, 2);
    QWidget* header = g->verticalHeader()->viewport();
    QTest::mouseClick(header, Qt::LeftButton, {}, header->mapFrom(g, r.center()));
    EXPECT_TRUE(form->excluded(1));
    // The value cell of row 2 reports the silver background of an excluded row.
    EXPECT_EQ(g->cellLook(3, 2, {}).background, QColor(0xC0, 0xC0, 0xC0));
    // A right click on a point of the edited curve toggles it.
    test::sendMouse(*form->Chart1, QEvent::MouseButtonPress, pix(4), Qt::RightButton, Qt::RightButton);
    test::sendMouse(*form->Chart1, QEvent::MouseButtonRelease, pix(4), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(form->excluded(4));
    // A right click where the excluded point was (on the reference curve) brings it back.
    test::sendMouse(*form->Chart1, QEvent::MouseButtonPress, pix(4), Qt::RightButton, Qt::RightButton);
    test::sendMouse(*form->Chart1, QEvent::MouseButtonRelease, pix(4), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(form->excluded(4));
    test::sendMouse(*form->Chart1, QEvent::MouseButtonPress, pix(4), Qt::RightButton, Qt::RightButton);
    test::sendMouse(*form->Chart1, QEvent::MouseButtonRelease, pix(4), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(form->excluded(4));
    // Alt with the left button excludes every point in the circle, the right button restores.
    form->curstool->circleRadius = 4;
    test::sendMouse(*form->Chart1, QEvent::MouseButtonPress, pix(5), Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    test::sendMouse(*form->Chart1, QEvent::MouseButtonRelease, pix(5), Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_TRUE(form->excluded(5));
    EXPECT_FALSE(form->excluded(3));
    test::sendMouse(*form->Chart1, QEvent::MouseButtonPress, pix(4), Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    test::sendMouse(*form->Chart1, QEvent::MouseButtonRelease, pix(4), Qt::RightButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_FALSE(form->excluded(4));
    // An edit, then "UnDo".
    EXPECT_TRUE(form->SetRowValue(1, "77"));
    EXPECT_EQ(values()[0], 77);
    form->SpeedButton3Click();
    // SpeedButton10 undoes everything since loading: values, exclusions and grid text return to
    // the loaded state, with point 0 at 50.
    QTest::mouseClick(form->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(values(), before);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(form->excluded(i)) << i;
    EXPECT_EQ(g->cell(3, 1), "50");
}

TEST_F(CurveEditorTest, ErrorBarsFollowTheirPoints) {
    // Point 1 carries error bounds 15 and 25 around its value 20. Setting it to 40 doubles it, and
    // the test expects both bounds doubled to 30 and 50.
    EditedCurve c = handCurve({10, 20, 40});
    c.points[1].errLow = 15;
    c.points[1].errHigh = 25;
    form->LoadCurve(c);
    EXPECT_TRUE(form->SetRowValue(2, "40"));
    EXPECT_EQ(form->Series2->errorLow.values[1], 30);
    EXPECT_EQ(form->Series2->errorHigh.values[1], 50);
    // The hand-over lists keep the values the curve came with.
    EXPECT_EQ(form->Series2->valueList("ind1").values[1], 15);
    // Undo restores the bounds together with the value.
    QTest::mouseClick(form->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(form->Series2->errorLow.values[1], 15);
}

TEST_F(CurveEditorTest, TypedValueOutsideTheRangeIsRefused) {
    // Point 1 (row 2) starts at 60, and each refused input must leave it there. 0 and 2e10 are
    // refused while 1e10 is accepted, and a comma is read as the decimal separator.
    form->LoadCurve(stationCurve(0, 0, 0));
    for (const char* bad : {"0", "2e10", "abc", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(form->SetRowValue(2, bad));
        EXPECT_EQ(values()[1], 60);
    }
    EXPECT_TRUE(form->SetRowValue(2, "1e10"));
    EXPECT_EQ(values()[1], 1e10);
    EXPECT_TRUE(form->SetRowValue(2, "1,5"));
    EXPECT_EQ(values()[1], 1.5);
}

TEST_F(CurveEditorTest, PasteOnlyIntoTheValueColumnAndNeverAddsRows) {
    form->LoadCurve(stationCurve(0, 0, 0));
    showLaidOut();
    StringGrid* g = form->AdvStringGrid1;
    const auto before = values();
    // Tab-separated text pasted while column 1 is current changes no value, and column 1 still
    // shows 1.
    QGuiApplication::clipboard()->setText("1\t2\t3\n4\t5\t6\n");
    g->setFocus();
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(values(), before);
    EXPECT_EQ(g->cell(1, 1), "1");
    // Column 3: more lines than rows, one not a number.
    QGuiApplication::clipboard()->setText("11\nx\n13\n14\n15\n16\n17\n18\n");
    // Pasting from row 2 down puts the lines on points 1 to 5: 11 on point 1, the non-number makes
    // point 2 the missing marker, and 15 reaches point 5. The three surplus lines are dropped and
    // the grid keeps its size.
    g->setCurrentCell(3, 2);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->rowCount(), 7);
    EXPECT_EQ(g->colCount(), 4);
    const auto v = values();
    EXPECT_EQ(v[0], before[0]);
    EXPECT_EQ(v[1], 11);
    EXPECT_EQ(v[2], NoValueMarker);
    EXPECT_EQ(v[5], 15);
}

TEST_F(CurveEditorTest, ApplyWritesKeptValuesAndTheMarkerThenRefreshes) {
    // This uses curve 1 of kind 0: row 1 sets point 0 to 33, and point 3 is excluded before
    // SpeedButton2 applies.
    form->LoadCurve(stationCurve(0, 0, 1));
    form->SetRowValue(1, "33");
    form->ToggleExcluded(3);
    // The recorder is cleared so that only the calls made by the apply are compared.
    recorder.calls.clear();
    recorder.refreshes.clear();
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    const arofdoubleM& obs = st(0).observed[0][1];
    EXPECT_EQ(obs[0], 33);
    EXPECT_EQ(obs[3], NoValueMarker);
    // Points that were neither edited nor excluded are written back with their fixture values.
    EXPECT_EQ(obs[2], 100 * 1.4);
    EXPECT_EQ(st(0).observed[0][0][0], 50);  // the other curve untouched
    // Every view refills its curves, then the station is visited again (forced).
    EXPECT_EQ(recorder.refreshes, std::vector<std::string>{"refresh -1 0"});
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"goto 0 1"});
    // Every point excluded: the whole curve becomes the marker.
    for (int i = 0; i < 6; ++i)
        if (!form->excluded(i)) form->ToggleExcluded(i);
    form->SpeedButton2Click();
    for (double v : obs) EXPECT_EQ(v, NoValueMarker);
}

TEST_F(CurveEditorTest, RowSelectionMarksTheRowsOwnPoint) {
    // The first spacing is missing: row 2 is point 1, spacing index 2.
    st(0).observed[0][0][0] = NoValueMarker;
    form->LoadCurve(stationCurve(0, 0, 0));
    // Five points, because the missing observation is skipped.
    ASSERT_EQ(form->Series2->count(), 5);
    showLaidOut();
    form->ToggleExcluded(1);
    // The marked index is the series point of the row (row r marks point r - 1), even for the
    // excluded point 1.
    form->AdvStringGrid1->setCurrentCell(3, 2);
    EXPECT_EQ(form->ChartTool2->markedSeries(), form->Series2);
    EXPECT_EQ(form->ChartTool2->markedIndex(), 1);
    form->AdvStringGrid1->setCurrentCell(3, 5);
    EXPECT_EQ(form->ChartTool2->markedIndex(), 4);
}

TEST_F(CurveEditorTest, ModalThroughTheSeamOkGivesOne) {
    // While scoped is alive, ScriptedDialogs stands in for the modal loop. onExec runs with the
    // dialog shown, and its return value is passed back as the exec result.
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    form->LoadCurve(stationCurve(0, 0, 0));
    form->SpeedButton1->setChecked(true);
    dialogs.onExec = [&](QDialog* d) {
        EXPECT_TRUE(d->isVisible());
        // Clicking SpeedButton9 inside the loop closes the dialog with a result that Execute
        // reports as 1.
        QTest::mouseClick(form->SpeedButton9, Qt::LeftButton);
        return d->result();
    };
    EXPECT_EQ(form->Execute(), 1);
    // The Shift toggle stays for the next opening.
    form->LoadCurve(stationCurve(0, 0, 1));
    EXPECT_TRUE(form->groupShift());
}

TEST_F(CurveEditorTest, CircleRadiusByAltWheelWithinLimits) {
    form->LoadCurve(stationCurve(0, 0, 0));
    showLaidOut();
    // Each notch is a separate Alt wheel event at chart position (50, 50). Twenty notches down
    // stop at radius 4 and two hundred up stop at 100.
    auto wheel = [&](int delta, int times) {
        for (int k = 0; k < times; ++k) {
            QWheelEvent ev(QPointF(50, 50), form->Chart1->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                           Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(form->Chart1, &ev);
        }
    };
    wheel(-120, 20);
    EXPECT_EQ(form->curstool->circleRadius, 4);
    wheel(120, 200);
    EXPECT_EQ(form->curstool->circleRadius, 100);
    // Alt on a mouse move shows the circle, its release hides it.
    test::sendMouse(*form->Chart1, QEvent::MouseMove, QPointF(60, 60), Qt::NoButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_TRUE(form->curstool->active);
    test::sendMouse(*form->Chart1, QEvent::MouseMove, QPointF(61, 60), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(form->curstool->active);
}

TEST_F(CurveEditorTest, AltKeyOverTheChartShowsTheCircleUntilAKeyIsReleased) {
    form->LoadCurve(stationCurve(0, 0, 0));
    showLaidOut();
    // The cursor is the platform's: put back where it was for the tests that follow.
    struct CursorBack {
        QPoint old = QCursor::pos();
        ~CursorBack() { QCursor::setPos(old); }
    } back;
    QCursor::setPos(form->Chart1->mapToGlobal(QPoint(100, 100)));
    // The test needs the platform to report the cursor position it was given; where it cannot, the
    // test is skipped.
    if (!form->IsMouseOverChart()) GTEST_SKIP() << "no cursor position on this platform";
    // The move gives the tool a position, which the Alt press then uses to centre the circle at
    // (100, 100).
    test::sendMouse(*form->Chart1, QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(form->Chart1, &down);
    EXPECT_TRUE(form->curstool->active);
    EXPECT_EQ(form->curstool->position, QPointF(100, 100));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Chart1, &up);
    EXPECT_FALSE(form->curstool->active);
}

TEST_F(CurveEditorTest, SplitKeepsItsProportion) {
    form->show();
    QApplication::processEvents();
    // At the default width of 706, the left pane starts with 376 pixels. After a resize its share,
    // counted with the handle width, must stay within 0.02 of that.
    const double f0 = form->splitFraction();
    EXPECT_NEAR(f0, 376.0 / 706.0, 1e-9);
    form->resize(1000, 600);
    QApplication::processEvents();
    const auto sizes = form->abcBiSplit1->sizes();
    EXPECT_NEAR(static_cast<double>(sizes[0]) / (sizes[0] + sizes[1] + form->abcBiSplit1->handleWidth()), f0, 0.02);
}

}  // namespace
}  // namespace quor
