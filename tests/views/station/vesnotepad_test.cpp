// The VES notepad's grid, geometric factors, checks, chart, levelling and editing commands.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/pointtools.h"
#include "grid_fit.h"
#include "vesnotepad_fixture.h"

namespace quor::test {

// ---- geometric factors ----

struct FactorCase {
    int type;
    const char* s;
    const char* mn;  // "" when not typed
    const char* k;   // expected column 5 ("" none)
};

TEST_F(NotepadTest, GeometricFactorsOfTheSixArrays) {
    const FactorCase cases[] = {
        {0, "10", "2", "155.51"},  // 2 pi / (1/9 - 1/11 - 1/11 + 1/9)
        {2, "30", "", "125.66"},   // 2 pi * 20
        {3, "10", "2", "753.98"},  // |2 pi / (1/10 - 1/12 - 1/8 + 1/10)|
        {3, "10", "", ""},         // dipole-dipole without MN
        {4, "5", "", "31.42"},     // 2 pi * 5 (the far electrodes at 1e10)
        {1, "10", "2", "311.02"},  // A far away: 2 pi / (1/9 - 1/11)
    };
    for (const FactorCase& c : cases) {
        f->ClearData();
        setArray(c.type);
        typeRow(1, c.s, c.mn, "", "");
        EXPECT_EQ(cell(5, 1), c.k) << c.type << " " << c.s << " " << c.mn;
    }
}

TEST_F(NotepadTest, NoFactorWhereTheElectrodesCannotGiveOne) {
    // Dipole-dipole with OO = MN puts B on M; the Sapozhnikov array with binf 0 puts B on N,
    // with binf = -MN on M.
    EXPECT_TRUE(IsMissing(Tfrmeditor::GeometricFactor(3, 10, 10, 500)));
    EXPECT_TRUE(IsMissing(Tfrmeditor::GeometricFactor(5, 10, 2, 0)));
    EXPECT_TRUE(IsMissing(Tfrmeditor::GeometricFactor(5, 10, 2, -2)));
    EXPECT_FALSE(IsMissing(Tfrmeditor::GeometricFactor(5, 10, 2, 300)));

    setArray(3);
    typeRow(1, "10", "", "", "");
    EXPECT_FALSE(type(2, 1, "10"));  // an MN the array cannot have is refused
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(5, 1), "");

    setArray(5);
    setBinf("0");
    EXPECT_TRUE(f->Label3->isVisibleTo(f.get()));
    EXPECT_FALSE(type(2, 1, "2"));
    EXPECT_EQ(cell(5, 1), "");
}

TEST_F(NotepadTest, SchlumbergerRefusesAnMnAsLongAsTheLine) {
    typeRow(1, "10", "2", "", "");
    EXPECT_EQ(cell(5, 1), "155.51");
    EXPECT_FALSE(type(2, 1, "20"));
    EXPECT_EQ(cell(2, 1), "2");
    EXPECT_EQ(cell(5, 1), "155.51");
    // A spacing shorter than MN/2 is taken, and the row has no factor any more.
    EXPECT_TRUE(type(1, 1, "0.5"));
    EXPECT_EQ(cell(5, 1), "");
    EXPECT_TRUE(type(1, 1, "10"));
    EXPECT_EQ(cell(5, 1), "155.51");
}

TEST_F(NotepadTest, WennerHidesAndIgnoresTheMnColumn) {
    typeRow(1, "", "100", "", "");
    typeRow(1, "30", "", "", "");
    EXPECT_EQ(cell(5, 1), "");  // 2 * 30 > 100 does not hold
    setArray(2);
    EXPECT_TRUE(grid().gridColumnHidden(2));
    EXPECT_EQ(cell(1, 0), "AB/2");
    EXPECT_EQ(f->Chart1->bottomAxis()->title(), "AB/2");
    EXPECT_EQ(cell(5, 1), "125.66");
    setArray(4);
    EXPECT_TRUE(grid().gridColumnHidden(2));
    EXPECT_EQ(cell(1, 0), "AM");
    setArray(3);
    EXPECT_FALSE(grid().gridColumnHidden(2));
    EXPECT_EQ(cell(1, 0), "OO");
    EXPECT_EQ(cell(2, 1), "100");  // the hidden column kept its text
}

TEST_F(NotepadTest, TheSapozhnikovArrayShowsBinfAndRecalculatesOnItsChange) {
    EXPECT_FALSE(f->Edit5->isVisibleTo(f.get()));
    setArray(5);
    EXPECT_TRUE(f->Edit5->isVisibleTo(f.get()));
    EXPECT_TRUE(f->Label3->isVisibleTo(f.get()));
    EXPECT_EQ(cell(1, 0), "NA");
    typeRow(1, "10", "2", "", "");
    const QString at500 = QString::fromStdString(FloatToTextDigits(1, true, std::fabs(Tfrmeditor::GeometricFactor(5, 10, 2, 500))));
    EXPECT_EQ(cell(5, 1), at500);
    // The user types into the edit.
    f->Edit5->clear();
    QTest::keyClicks(f->Edit5, "300");
    const QString at300 = QString::fromStdString(FloatToTextDigits(1, true, std::fabs(Tfrmeditor::GeometricFactor(5, 10, 2, 300))));
    EXPECT_NE(at300, at500);
    EXPECT_EQ(cell(5, 1), at300);
    setArray(0);
    EXPECT_FALSE(f->Edit5->isVisibleTo(f.get()));
}

// ---- apparent resistivity and the checks ----

TEST_F(NotepadTest, ResistivityIsPositiveWhateverTheSignOfTheVoltage) {
    setArray(4);
    typeRow(1, "5", "", "", "1");
    const double k = std::fabs(Tfrmeditor::GeometricFactor(4, 5, 0, 500));
    const QString expected = QString::fromStdString(FloatToTextDigits(1, true, 1.5 * k));
    EXPECT_TRUE(type(3, 1, "-1.5"));
    EXPECT_EQ(cell(6, 1), expected);
    EXPECT_TRUE(type(4, 1, "1"));
    EXPECT_EQ(cell(6, 1), expected);
    f->RecalcRow(1);
    EXPECT_EQ(cell(6, 1), expected);
    // With K = 100, dU = -1.5 and I = 1 the resistivity is 150.
    EXPECT_EQ(FloatToTextDigits(1, true, std::fabs(100 * -1.5 / 1)), "150");
}

TEST_F(NotepadTest, OutOfRangeTextsAreRefusedInEveryColumn) {
    typeRow(1, "10", "2", "1", "1");
    EXPECT_TRUE(type(7, 1, "5"));
    EXPECT_TRUE(type(6, 1, "300"));
    const struct {
        int col;
        const char* text;
        bool taken;
    } cases[] = {
        {1, "0.001", false}, {1, "10001", false}, {1, "abc", false}, {1, "", false}, {1, "0.01", true},
        {2, "0", false},     {2, "1,5", true},    {3, "-10001", false}, {3, "-10000", true},
        {4, "10001", false}, {4, "x", false},     {6, "0", false},      {6, "2e8", false},  {6, "0.001", true},
        {7, "101", false},   {7, "-100", true},   {7, "-100.5", false},
    };
    for (const auto& c : cases) {
        const QString before = cell(c.col, 1);
        EXPECT_EQ(type(c.col, 1, c.text), c.taken) << c.col << " '" << c.text << "'";
        if (!c.taken) {
            EXPECT_EQ(cell(c.col, 1), before) << c.col << " " << c.text;
        }
        // Put the row back.
        f->ClearData();
        typeRow(1, "10", "2", "1", "1");
        type(7, 1, "5");
        type(6, 1, "300");
    }
    EXPECT_FALSE(grid().canEditCell(5, 1));
}

TEST_F(NotepadTest, TheGridHasItsHeadersHintAndCentredCells) {
    EXPECT_EQ(grid().colCount(), 8);
    EXPECT_EQ(grid().rowCount(), 50);
    EXPECT_EQ(cell(0, 49), "49");
    EXPECT_EQ(cell(3, 0), "<font name=symbol>D<font name=arial>U");
    EXPECT_EQ(cell(6, 0), "<font name=symbol>r<font name=arial size=-2>a");
    EXPECT_EQ(grid().toolTip(), "Use Ctrl+C and Ctrl+V to copy/paste columns");
    EXPECT_EQ(grid().cellAlignment(4, 7), Qt::AlignCenter);
    EXPECT_EQ(f->windowTitle(), "VES notepad");
    EXPECT_EQ(f->size(), QSize(1035, 860));
    // The header of column 6 is drawn as rho with its index, not as the tag text.
    const QImage img = grid().renderImage();
    const QRect r = grid().cellRect(6, 0);
    int dark = 0;
    for (int y = 0; y < img.height() && y < 21; ++y)
        for (int x = r.left(); x <= r.right() && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 5);
    EXPECT_LT(dark, 200);  // a tag text would fill the cell with letters
}

TEST_F(NotepadTest, ColumnsFitFiveDigitReadings) {
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    typeRow(1, "10000", "2500.5", "-9999.99", "0.015");
    typeRow(2, "9999.5", "2.5", "9999.99", "10000");
    typeRow(3, "0.01", "0.01", "0.5", "1");
    EXPECT_TRUE(type(7, 1, "-99.99"));
    EXPECT_GE(test::expectTextsFit(grid(), "notepad"), 49 + 12);  // row numbers and typed readings
    setArray(1);  // another array hides or shows columns and computes other factors
    test::expectTextsFit(grid(), "another array");
}

// ---- the chart ----

TEST_F(NotepadTest, TheEmptyChartLabelsItsLogarithmicAxesWithPositiveValues) {
    f->RedrawChart();
    f->Chart1->replot();
    for (ChartAxis* a : {f->Chart1->bottomAxis(), f->Chart1->leftAxis()}) {
        ASSERT_TRUE(a->logarithmic());
        QVector<double> ticks;
        QVector<QString> labels;
        a->generateTicks(a->qcpAxis()->range(), ticks, nullptr, &labels);
        ASSERT_FALSE(ticks.isEmpty());
        for (int i = 0; i < ticks.size(); ++i) {
            EXPECT_GT(a->inverse(ticks[i]), 0) << labels[i].toStdString();
            EXPECT_FALSE(labels[i] == "0" || labels[i].startsWith('-') || labels[i].startsWith(QChar(0x2212)))
                << labels[i].toStdString();
        }
    }
}

TEST_F(NotepadTest, ChartRowsNeedASpacingAndAResistivity) {
    typeRow(1, "3", "1", "10", "10");
    typeRow(2, "5", "1", "", "");  // no resistivity
    type(6, 3, "50");              // no spacing
    typeRow(4, "10", "1", "1", "10");
    type(7, 4, "4");
    grid().setCell(1, 5, "20");
    grid().setCell(6, 5, "0");  // a resistivity of 0, e.g. from a file
    f->RedrawChart();
    ASSERT_EQ(f->Series1->count(), 2);
    EXPECT_EQ(f->Series1->xValue(0), 3);
    EXPECT_EQ(f->Series1->valueList("ind1").values, (arofdoubleM{1, 4}));
    ASSERT_EQ(f->Series2->count(), 1);
    EXPECT_EQ(f->Series2->yValue(0), 4);
    EXPECT_EQ(f->Series2->valueList("ind2").values, (arofdoubleM{4}));
}

TEST_F(NotepadTest, EachMnSegmentIsALineOfItsOwnAndWennerIsOne) {
    typeRow(1, "10", "4", "1", "1");
    typeRow(2, "3", "1", "1", "1");
    typeRow(3, "5", "1", "1", "1");
    typeRow(4, "20", "4", "1", "1");
    for (int r = 1; r <= 4; ++r) type(7, r, "2");
    f->RedrawChart();
    // Sorted by MN, then spacing: 3, 5 | 10, 20.
    EXPECT_EQ(f->Series1->xValues(), (arofdoubleM{3, 5, 10, 20}));
    EXPECT_EQ(f->Series1->pointColor(1), ChartColorNone);
    for (int i : {0, 2, 3}) EXPECT_NE(f->Series1->pointColor(i), ChartColorNone) << i;
    EXPECT_EQ(f->Series2->pointColor(1), ChartColorNone);
    EXPECT_NE(f->Series2->pointColor(0), ChartColorNone);

    setArray(2);  // Wenner: every spacing has its own MN, the curve is still one line
    ASSERT_EQ(f->Series1->count(), 4);
    EXPECT_EQ(f->Series1->xValues(), (arofdoubleM{3, 5, 10, 20}));
    for (int i = 0; i < 4; ++i) EXPECT_NE(f->Series1->pointColor(i), ChartColorNone) << i;
}

// ---- segment levelling ----

class LevellingTest : public NotepadTest {
protected:
    void SetUp() override {
        NotepadTest::SetUp();
        // Three MN segments: 1 (3, 5, 10), 4 (10, 20, 30), 10 (30, 50); they overlap at 10 and 30.
        const struct {
            const char *s, *mn, *rho;
        } rows[] = {{"3", "1", "100"},  {"5", "1", "120"},  {"10", "1", "150"}, {"10", "4", "200"},
                    {"20", "4", "220"}, {"30", "4", "260"}, {"30", "10", "300"}, {"50", "10", "350"}};
        int r = 1;
        for (const auto& row : rows) {
            typeRow(r, row.s, row.mn, "", "");
            EXPECT_TRUE(type(6, r, row.rho));
            ++r;
        }
    }
    void expectRho(std::initializer_list<double> values) {
        int r = 1;
        for (double v : values) {
            EXPECT_NEAR(value(6, r), v, 0.006) << "row " << r;
            ++r;
        }
    }
};

TEST_F(LevellingTest, ToTheLastSegment) {
    dialogs.popupAnswers.push_back("Shift segments to last");
    f->Chart1->resize(500, 400);
    f->Chart1->prepare();
    // A right press left of the plot opens the segment menu.
    QTest::mousePress(f->Chart1, Qt::RightButton, {}, QPoint(2, 200));
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "popup");
    // MN 4 moves onto MN 10 by 300/260; MN 1 onto MN 4 by 200/150, plus MN 4's shift.
    const double up4 = 300.0 / 260, up1 = 200.0 / 150 * up4;
    expectRho({100 * up1, 120 * up1, 150 * up1, 200 * up4, 220 * up4, 260 * up4, 300, 350});
    EXPECT_EQ(cell(6, 8), "350");
}

TEST_F(LevellingTest, ToTheFirstAndToAChosenSegment) {
    f->Shiftsegmentstofirst1Click();
    const double down4 = 150.0 / 200, down10 = 260.0 / 300 * down4;
    expectRho({100, 120, 150, 200 * down4, 220 * down4, 260 * down4, 300 * down10, 350 * down10});
}

TEST_F(LevellingTest, ToTheUsersSegmentAndNothingOnABadAnswer) {
    // A text that is no whole number is reported; Cancel and a segment that does not exist do
    // nothing.
    struct Case {
        QString answer;  // null: Cancel
        QString error;   // the message shown, if any
    } cases[] = {{QString(), ""},
                 {"1.5", "'1.5' is not a valid integer value"},
                 {"two", "'two' is not a valid integer value"},
                 {"", "'' is not a valid integer value"},
                 {"0", ""},
                 {"7", ""}};
    for (const Case& c : cases) {
        dialogs.calls.clear();
        dialogs.inputAnswers = {c.answer};
        f->Shiftsegmentstouser1Click();
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.front().caption, "Set segment index");
        EXPECT_EQ(dialogs.calls.front().extra, "1");
        if (c.error.isEmpty()) {
            EXPECT_EQ(dialogs.calls.size(), 1u) << c.answer.toStdString();
        } else {
            ASSERT_EQ(dialogs.calls.size(), 2u) << c.answer.toStdString();
            EXPECT_EQ(dialogs.calls[1].kind, "message");
            EXPECT_EQ(dialogs.calls[1].caption, "Error");
            EXPECT_EQ(dialogs.calls[1].text, c.error);
            EXPECT_EQ(dialogs.calls[1].parent, f.get());
        }
        expectRho({100, 120, 150, 200, 220, 260, 300, 350});
    }
    dialogs.inputAnswers = {"2"};
    f->Shiftsegmentstouser1Click();
    expectRho({100 * 200.0 / 150, 120 * 200.0 / 150, 200, 200, 220, 260, 260, 350 * 260.0 / 300});
}

TEST_F(NotepadTest, OneMnValueLevelsNothing) {
    typeRow(1, "3", "1", "", "");
    typeRow(2, "10", "1", "", "");
    type(6, 1, "100");
    type(6, 2, "123.45");
    f->Shiftsegmentstolast1Click();
    f->Shiftsegmentstofirst1Click();
    EXPECT_EQ(cell(6, 1), "100");
    EXPECT_EQ(cell(6, 2), "123.45");
}

// ---- dragging ----

TEST_F(NotepadTest, DraggingAResistivityPointWithCtrlScalesItsSegment) {
    typeRow(1, "3", "1", "", "");
    typeRow(2, "5", "1", "", "");
    typeRow(3, "10", "4", "", "");
    type(6, 1, "100");
    type(6, 2, "200");
    type(6, 3, "50");
    // Point 0 (row 1) moved to 150: its segment (row 2) follows by the same factor, MN 4 stays.
    f->shiftState = Qt::ControlModifier;
    f->Series1->setXY(0, 3, 150);
    f->ChartTool1DragPoint(f->Series1, 0);
    EXPECT_EQ(cell(6, 1), "150");
    EXPECT_EQ(cell(6, 2), "300");
    EXPECT_EQ(cell(6, 3), "50");
    // Without Ctrl only the point moves.
    f->shiftState = Qt::NoModifier;
    f->Series1->setXY(1, 5, 250);
    f->ChartTool1DragPoint(f->Series1, 1);
    EXPECT_EQ(cell(6, 1), "150");
    EXPECT_EQ(cell(6, 2), "250");
}

TEST_F(NotepadTest, TheMouseDragsResistivityAndChargeabilityPoints) {
    typeRow(1, "3", "1", "", "");
    typeRow(2, "5", "1", "", "");
    typeRow(3, "10", "4", "", "");
    type(6, 1, "100");
    type(6, 2, "200");
    type(6, 3, "50");
    type(7, 3, "5");
    type(7, 1, "2");
    f->show();
    QApplication::processEvents();
    f->Chart1->replot();
    Chart* c = f->Chart1;
    // Ctrl and a drag of the first resistivity point upwards: its MN segment follows.
    const QPoint p0 = f->Series1->pointPixel(0).toPoint();
    QTest::mouseMove(c, p0);
    QTest::mousePress(c, Qt::LeftButton, Qt::ControlModifier, p0);
    EXPECT_EQ(grid().row(), 1);  // the grid goes to the point's row
    QTest::mouseMove(c, p0 - QPoint(0, 20));
    QTest::mouseMove(c, p0 - QPoint(0, 40));
    QTest::mouseRelease(c, Qt::LeftButton, Qt::ControlModifier, p0 - QPoint(0, 40));
    const double v1 = value(6, 1);
    EXPECT_GT(v1, 110);
    EXPECT_NEAR(value(6, 2), 200 * v1 / 100, 0.02);
    EXPECT_EQ(cell(6, 3), "50");
    EXPECT_TRUE(c->leftAxis()->look().automatic);  // scaling itself again after the release
    // A chargeability point: the marker picks its curve, the drag moves only that value.
    f->RedrawChart();
    c->replot();
    const QPoint e = f->Series2->pointPixel(1).toPoint();
    QTest::mouseMove(c, e);
    EXPECT_EQ(f->ChartTool1->series, f->Series2);
    QTest::mousePress(c, Qt::LeftButton, {}, e);
    QTest::mouseMove(c, e + QPoint(0, 30));
    QTest::mouseRelease(c, Qt::LeftButton, {}, e + QPoint(0, 30));
    EXPECT_LT(value(7, 3), 5);
    EXPECT_EQ(cell(7, 1), "2");
    EXPECT_NEAR(value(6, 1), v1, 0.006);
}

// ---- line commands, clipboard and fill-down ----

TEST_F(NotepadTest, LineCommandsWorkAtTheFirstAndTheLastRow) {
    typeRow(1, "1", "0.5", "", "");
    typeRow(2, "2", "0.5", "", "");
    typeRow(49, "49", "1", "", "");
    f->clickedRow = 1;
    f->Deletepoint1Click();
    EXPECT_EQ(cell(1, 1), "2");
    EXPECT_EQ(cell(1, 48), "49");
    EXPECT_EQ(cell(1, 49), "");
    f->Insertpoint1Click();
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(1, 2), "2");
    EXPECT_EQ(cell(1, 49), "49");
    f->clickedRow = 49;
    f->Copyline1Click();
    f->Insertpoint1Click();  // the last row is emptied
    EXPECT_EQ(cell(1, 49), "");
    f->Pasteline1Click();
    EXPECT_EQ(cell(1, 49), "49");
    f->clickedRow = 1;
    f->Pasteline1Click();
    EXPECT_EQ(cell(1, 1), "49");
    EXPECT_EQ(cell(2, 1), "1");
    f->clickedRow = 49;
    f->Deletepoint1Click();
    EXPECT_EQ(cell(1, 49), "");
    EXPECT_EQ(cell(1, 2), "2");
}

TEST_F(NotepadTest, RightPressesOpenTheLineAndPasteMenus) {
    grid().resize(500, 600);
    grid().show();
    QApplication::processEvents();
    typeRow(1, "1", "0.5", "", "");
    typeRow(2, "2", "0.5", "", "");
    dialogs.popupAnswers = {"Delete line"};
    // The row numbers are the row header.
    QHeaderView* vheader = grid().verticalHeader();
    const int y1 = vheader->sectionViewportPosition(0) + vheader->sectionSize(0) / 2;
    QTest::mousePress(vheader->viewport(), Qt::RightButton, {}, QPoint(5, y1));
    EXPECT_EQ(cell(1, 1), "2");
    // A data cell: the paste menu.
    QApplication::clipboard()->setText("7\t0.5\n");
    dialogs.popupAnswers = {"Paste from Excel"};
    const QRect c = grid().cellRect(1, 3);
    QTest::mousePress(grid().viewport(), Qt::RightButton, {}, grid().viewport()->mapFrom(&grid(), c.center()));
    EXPECT_EQ(cell(1, 3), "7");
    EXPECT_EQ(cell(2, 3), "0.5");
}

TEST_F(NotepadTest, APasteFillsTheShownColumnsAndNeverGrowsTheGrid) {
    QString text;
    for (int i = 1; i <= 60; ++i) text += QString("%1\t1\t\t10\r\n").arg(i);
    grid().setCurrentCell(1, 1);
    f->pasteText(text);
    EXPECT_EQ(grid().rowCount(), 50);
    EXPECT_EQ(cell(1, 49), "49");
    EXPECT_EQ(cell(4, 49), "10");
    EXPECT_EQ(cell(5, 49), QString::fromStdString(FloatToTextDigits(1, true, std::fabs(Tfrmeditor::GeometricFactor(0, 49, 1, 0)))));
    // Invalid texts are refused as if typed; an empty cell clears.
    grid().setCurrentCell(3, 2);
    f->pasteText("abc\t\n");
    EXPECT_EQ(cell(3, 2), "");
    EXPECT_EQ(cell(4, 2), "");
    // Wenner: the hidden MN column is passed over in both directions.
    setArray(2);
    grid().selectRange(1, 5, 4, 6);
    const QString copied = f->selectionText();
    EXPECT_EQ(copied, "5\t\t10\n6\t\t10\n");
    f->ClearData();
    grid().setCurrentCell(1, 1);
    f->pasteText("30\t2\t4\n");
    EXPECT_EQ(cell(1, 1), "30");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(3, 1), "2");
    EXPECT_EQ(cell(4, 1), "4");
    EXPECT_EQ(cell(6, 1), QString::fromStdString(FloatToTextDigits(1, true, 125.66370614359172 * 2 / 4)));
}

TEST_F(NotepadTest, KeysCopyPasteAndDelete) {
    grid().show();
    grid().setFocus();
    typeRow(1, "10", "2", "1", "1");
    grid().selectRange(1, 1, 2, 1);
    QTest::keyClick(&grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "10\t2\n");
    grid().setCurrentCell(1, 2);
    QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 2), "10");
    EXPECT_EQ(cell(5, 2), "155.51");
    grid().setCurrentCell(2, 1);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(5, 1), "");  // RecalcRow: no K without MN
}

TEST_F(NotepadTest, FillDownValidatesEveryCell) {
    grid().resize(500, 800);
    grid().show();
    QApplication::processEvents();
    for (int r = 1; r <= 5; ++r) typeRow(r, QString::number(r * 2), "1", "1", "");
    EXPECT_TRUE(type(4, 2, "4"));
    // Drag from row 2 down to row 5 in the current column.
    auto at = [&](int c, int r) { return grid().viewport()->mapFrom(&grid(), grid().cellRect(c, r).center()); };
    QTest::mousePress(grid().viewport(), Qt::LeftButton, {}, at(4, 2));
    QTest::mouseMove(grid().viewport(), at(4, 5));
    QTest::mouseRelease(grid().viewport(), Qt::LeftButton, {}, at(4, 5));
    for (int r = 2; r <= 5; ++r) {
        EXPECT_EQ(cell(4, r), "4") << r;
        // Each cell went through the check of a typed current: the resistivity follows.
        const double k = std::fabs(Tfrmeditor::GeometricFactor(0, r * 2, 1, 0));
        EXPECT_EQ(cell(6, r), QString::fromStdString(FloatToTextDigits(1, true, k / 4))) << r;
    }
    EXPECT_EQ(cell(4, 1), "");
    // A move after the release fills nothing.
    QTest::mouseMove(grid().viewport(), at(4, 1));
    EXPECT_EQ(cell(4, 1), "");
    // A current that is out of range is refused in every cell it would reach.
    f->FillDown(4, 1, 3);
    EXPECT_EQ(cell(4, 2), "4");
    grid().setCell(4, 1, "0");
    f->FillDown(4, 1, 3);
    EXPECT_EQ(cell(4, 2), "0");  // I 0 is a valid text for the column, it only gives no resistivity
    grid().setCell(4, 1, "20000");
    f->FillDown(4, 1, 3);
    EXPECT_EQ(cell(4, 2), "0");
}

}  // namespace quor::test
