/*
 * Drives the model table window through its menu actions, caption buttons, keys and mouse, and
 * checks how each one changes the stations of a three-station project. Covered are saving and
 * opening a model table file, the precision box, stepping between stations, switching pages and
 * editing bounds on the limits page. The fixture installs two two-kind stations and one one-kind
 * station and shows the first one in the form's grid. File, input, popup and modal dialog calls go
 * to scripted answers, and those calls are recorded for the checks. The host records its goto and
 * update calls as strings, and the tests count them.
 */
#include "views/station/modeltableform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "core/project/startmodel.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "../../views/station/modeltable_fixtures.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "grid_fit.h"
#include "views/station/datatable.h"
#include "views/station/tablecolorsdialog.h"

namespace quor {
namespace {

// Returns an empty array when the file cannot be opened, so a file that was never written compares
// unequal to a non-empty golden file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are built in declaration order, so the dialogs exist before scope takes them, and the
// form is built last in SetUp.
class ModelTableFormTest : public ::testing::Test {
protected:
    test::ScopedTableHost h;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope{dialogs};
    // Holds the files the tests save; it is removed with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<TableFormContent> form;

    void SetUp() override {
        // The caption pairs are filled after the language is set, so the caption and prompt texts
        // compared below come from that language.
        language = 0;
        FillCaptionPairs();
        // With this set, the goto calls from the Next and Previous buttons also move
        // project.currentStation, which NextAndPreviousButtons checks.
        h->followGoto = true;
        // The third station has a single parameter kind, 30, 40 and 50, over thicknesses 2 and 3;
        // TableFileRules and OneKindStation rely on these values.
        StationData one = test::makeModelStation({30, 40, 50}, {}, {2, 3}, 0, "C");
        test::installProject({test::twoKindStation("A"), test::twoKindStation("B"), one}, 0);
        form = std::make_unique<TableFormContent>();
        grid()->SetProfile(project);
        h->grid = grid();
        // Also sets project.currentStation, so the project and the grid agree on station 0 before
        // the window is shown.
        show(0);
        form->resize(520, 360);
        form->show();
        // The clicks and key presses of the tests need a mapped window; the ASSERT stops the test
        // when the form never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        // The form is destroyed while the project still holds the stations it shows; only then is
        // the project emptied for the next test.
        form.reset();
        project = po{};
    }
    TDataTable* grid() { return form->DataTable1; }
    StationData& st(int i = 0) { return test::lineStation(i); }
    // Puts the project and the grid on the same station and refills the grid from it.
    void show(int s) {
        project.currentStation = s;
        grid()->SetStation(s);
        grid()->RefreshTable();
    }
    QString path(const QString& name) { return dir.filePath(name); }
};

TEST_F(ModelTableFormTest, SavedTableEqualsTheGoldenFile) {
    // The dialog is answered with a .txt name and filter 1, yet the form writes model.mdl. The
    // extension therefore comes from the chosen filter, not from the typed name.
    dialogs.fileAnswers = {{path("model.txt"), 1}};
    project.profile.fileName = path("data/line.qlf").toStdString();
    form->action("Savetabletofile1")->trigger();
    EXPECT_EQ(dialogs.calls.back().text, "Model table files|*.mdl");
    EXPECT_EQ(dialogs.calls.back().extra, path("data"));  // the data file's folder
    EXPECT_FALSE(QFile::exists(path("model.txt")));
    EXPECT_EQ(fileBytes(path("model.mdl")),
              fileBytes(QString::fromStdString(test::dataPath("modeltable/two_kinds.mdl"))));
    // The file's first line gives the units in km and ends with CR LF.
    EXPECT_EQ(ModelTableFileBytes(*grid(), true).left(10), "units km\r\n");
}

TEST_F(ModelTableFormTest, OpenedTableReplacesTheModelAndClearsLimits) {
    StationData& b = st(1);
    b.params[0] = {7, 8, 9};
    b.params[1] = {0.5, 0.6, 0.7};
    // Non-empty bounds and one fixed flag are set first, so the checks below can tell cleared
    // values from kept ones.
    b.paramLimits[0][1] = {1, 10};
    b.paramRanges[1][2] = {0.1, 5};
    b.thicknessRanges[0] = {1, 3};
    b.depthLimits[2] = {104, 120};
    b.paramFixed[0][0] = true;
    show(1);
    dialogs.fileAnswers = {{QString::fromStdString(test::dataPath("modeltable/two_kinds.mdl")), 1}};
    form->action("Opentable1")->trigger();
    EXPECT_EQ(b.params[0], (arofdoubleM{100, 20, 500}));
    EXPECT_EQ(b.params[1], (arofdoubleM{1, 5, 2}));
    EXPECT_EQ(b.thickness, (arofdoubleM{5, 10}));
    // Each depth adds the next thickness to the one above: 105 = 100 + 5 and 115 = 105 + 10.
    EXPECT_EQ(b.depth, (arofdoubleM{100, 105, 115}));
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(b.paramLimits[k][i], complex{});
            EXPECT_EQ(b.paramRanges[k][i], complex{});
        }
    for (const complex& c : b.thicknessRanges) EXPECT_EQ(c, complex{});
    for (const complex& c : b.depthLimits) EXPECT_EQ(c, complex{});
    EXPECT_TRUE(b.paramFixed[0][0]);  // fixed flags stay
    // The open sends exactly one update, for station 1, with the flags 1111.
    EXPECT_EQ(h->count("update 1 1111"), 1);
    // The grid is refilled, so the third layer's new value, 500, is shown.
    EXPECT_EQ(grid()->cell(1, 3), "500");
}

TEST_F(ModelTableFormTest, TableFileRules) {
    const std::vector<std::string> file = {"units km", " 100 1 5 0/100", " 20 5 10 5", " 500 2   15"};
    // The third column holds the thickness, so the rows give 5 and 10. In the plain variant, km
    // thicknesses are stored in metres: 5 km becomes 5000.
    ASSERT_TRUE(ReadModelTableLines(file, 5, 1, false));
    EXPECT_EQ(st(1).thickness, (arofdoubleM{5000, 10000}));
    ASSERT_TRUE(ReadModelTableLines(file, 5, 1, true));  // the MT variant counts in km
    EXPECT_EQ(st(1).thickness, (arofdoubleM{5, 10}));
    // The unit keyword is matched regardless of case. In the MT variant a metre thickness is
    // stored in km: 5 m becomes 0.005. The second row's 10 is dropped because the last row is the
    // half-space.
    ASSERT_TRUE(ReadModelTableLines({"UNITS M", " 100 1 5 0", " 20 5 10 5"}, 5, 1, true));
    EXPECT_EQ(st(1).thickness, (arofdoubleM{0.005}));
    // One row only, or too few thicknesses: nothing changes.
    const StationData before = st(1);
    EXPECT_FALSE(ReadModelTableLines({"units m", " 100 1 5 0/100"}, 5, 1, false));
    EXPECT_FALSE(ReadModelTableLines({"units m", " 500 2 15", " 20 5 7"}, 5, 1, false));
    EXPECT_FALSE(ReadModelTableLines({}, 5, 1, false));
    EXPECT_EQ(st(1).params[0], before.params[0]);
    EXPECT_EQ(st(1).thickness, before.thickness);
    // A thickness on every row: the half-space gets none.
    ASSERT_TRUE(ReadModelTableLines({" 1 2 3 0", " 4 5 6 3", " 7 8 9 9"}, 5, 1, false));
    EXPECT_EQ(st(1).thickness, (arofdoubleM{3, 6}));
    EXPECT_EQ(st(1).params[0], (arofdoubleM{1, 4, 7}));
    // One parameter kind: the value after it is the thickness, never a chargeability.
    ASSERT_TRUE(ReadModelTableLines({" 30 2 0/0", " 40 3 2", " 50   5"}, 4, 2, false));
    EXPECT_EQ(st(2).params[0], (arofdoubleM{30, 40, 50}));
    EXPECT_EQ(st(2).thickness, (arofdoubleM{2, 3}));
}

TEST_F(ModelTableFormTest, PrecisionBox) {
    // An input of 2.5 becomes precision 2, and 3.5 becomes 4 at the end, so halves round to the
    // even digit.
    dialogs.inputAnswers = {"2.5"};
    form->action("Dataprecision1")->trigger();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "Data presision");
    EXPECT_EQ(dialogs.calls[0].text, "Set precision value 0..5");
    // The box opens with the precision before the change, 1.
    EXPECT_EQ(dialogs.calls[0].extra, "1");
    EXPECT_EQ(grid()->precision, 2);
    // An empty popup answer chooses nothing, yet opening the caption menu renames the action after
    // the current precision.
    dialogs.popupAnswers = {""};
    form->captionButton(0)->click();
    EXPECT_EQ(form->action("Dataprecision1")->text(), "Significant digits 2");
    EXPECT_EQ(dialogs.kinds().back(), "popup");
    // Values that round past 5, negative values and text that is not a number leave the precision
    // as it was.
    for (const char* answer : {"5.5", "-1", "x"}) {
        dialogs.inputAnswers = {answer};
        form->action("Dataprecision1")->trigger();
        EXPECT_EQ(grid()->precision, 2) << answer;
    }
    dialogs.inputAnswers = {"3.5"};
    form->action("Dataprecision1")->trigger();
    EXPECT_EQ(grid()->precision, 4);
}

TEST_F(ModelTableFormTest, NextAndPreviousButtons) {
    EXPECT_EQ(form->captionButton(1)->toolTip(), "Next");
    EXPECT_EQ(form->captionButton(2)->toolTip(), "Previous");
    // Previous on the first station stays on station 0.
    form->captionButton(2)->click();
    EXPECT_EQ(project.currentStation, 0);
    form->captionButton(1)->click();
    EXPECT_EQ(project.currentStation, 1);
    // The step is made through the host, whose last recorded call is a goto to station 1.
    EXPECT_EQ(h->calls.back(), "goto 1 0");
}

TEST_F(ModelTableFormTest, PagesSetTheCaptionAndLimitsToggle) {
    form->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(form->windowTitle(), "Limits");
    form->PageControl1->setCurrentIndex(0);
    // Back on the table: the caption with the current station's misfit, as the refresh writes it.
    EXPECT_TRUE(form->windowTitle().startsWith("Model table Err=")) << form->windowTitle().toStdString();
    QAction* limits = form->action("Displaylimits1");
    EXPECT_TRUE(limits->isChecked());
    // Each trigger flips both the grid's showLimits and the action's check mark, and the two stay
    // equal.
    limits->trigger();
    EXPECT_FALSE(grid()->showLimits);
    EXPECT_FALSE(limits->isChecked());
    limits->trigger();
    EXPECT_TRUE(grid()->showLimits);
    EXPECT_TRUE(limits->isChecked());
    // Every analysis item has its window.
    EXPECT_TRUE(form->action("Equalenceplot1")->isEnabled());
    int opened = 0;
    // The program's own command comes back afterwards: later tests of this process use it.
    const auto programs = TableFormContent::analysisCommand("Equalenceplot1");
    TableFormContent::setAnalysisCommand("Equalenceplot1", [&](TableFormContent*) { ++opened; });
    // The popup answer picks the menu item by its text, so this click runs the replaced command
    // once.
    dialogs.popupAnswers = {"Equalence plot"};
    form->captionButton(0)->click();
    EXPECT_EQ(opened, 1);
    TableFormContent::setAnalysisCommand("Equalenceplot1", programs);
    EXPECT_TRUE(form->action("Correlationmatrix1")->isEnabled());
    EXPECT_TRUE(form->action("Refoc1")->isEnabled());
}

TEST_F(ModelTableFormTest, StartModelFromTheSettings) {
    StationData expected = st(0);
    // The same curves are set on the copy and on the station, so the start model built here from
    // the copy equals the one the action builds from the station.
    test::setCurves(expected, {1, 2, 4, 8, 16, 32}, {100, 120, 80, 50, 60, 90}, {});
    st(0) = expected;
    BuildStartModels(expected, ForwardModelDefaultFieldCurveIndex, ForwardModelDefaultDivideType,
                     ForwardModelDefaultParamType, ForwardModelDefaultDimensionType, ForwardModelDefaultDimensionIndex,
                     ForwardModelDefaultLayer_numb, ForwardModelDefaultThicknessKoeff, ForwardModelDefaultParamKoeff);
    form->action("Returntostartmodel1")->trigger();
    EXPECT_EQ(st(0).params[0], expected.params[0]);
    EXPECT_EQ(st(0).thickness, expected.thickness);
    // Returning to the start model sends one update for station 0 and refills the grid with one
    // row per layer, plus one more.
    EXPECT_EQ(h->count("update 0 1111"), 1);
    EXPECT_EQ(grid()->rowCount(), static_cast<int>(expected.depth.size()) + 1);
}

TEST_F(ModelTableFormTest, TableColorsDialogEditsTheGridsColours) {
    // A non-default colour is set first, so the reset done by the Default button can be seen.
    grid()->colors.lockColor = 0x010203;
    dialogs.onExec = [](QDialog* d) {
        auto* dialog = static_cast<TtblcolSetfrm*>(d);
        EXPECT_EQ(dialog->windowTitle(), "Table colors");
        dialog->defaultButton->click();
        return int(QDialog::Rejected);  // closed with the close box
    };
    form->action("Options1")->trigger();
    // The reset holds even though the dialog was rejected, so the Default button writes to the
    // grid at once rather than on OK.
    EXPECT_EQ(grid()->colors, Ttablecolors());
}

// ---- limits page ----

class LimitsPageTest : public ModelTableFormTest {
protected:
    void showLimits(int quantityItem = 0) {
        form->PageControl1->setCurrentIndex(1);
        form->ComboBox2->setCurrentIndex(quantityItem);
        // Called directly, so the page refills even when the item was already selected;
        // setCurrentIndex alone gives no change signal in that case.
        form->ComboBox2Change();
        QApplication::processEvents();
        // Processing events and replotting update the axes, so the pixel positions computed next
        // match the drawn chart.
        form->Chart3->replot();
    }
    StringGrid* lg() { return form->AdvStringGrid2; }
    // A point on the line of a bound series in the middle of layer `layer`.
    QPoint boundPoint(ChartSeries* s, int layer) {
        // Each layer owns two consecutive points of a bound series, 2 * layer and 2 * layer + 1;
        // their midpoint lies on that layer's segment.
        const QPointF a = s->pointPixel(2 * layer), b = s->pointPixel(2 * layer + 1);
        return ((a + b) / 2).toPoint();
    }
    // Converts a data value to chart pixels, with x on the bottom axis and y on the left axis.
    QPoint valuePixel(double x, double y) {
        return QPointF(form->Chart3->bottomAxis()->valueToPixel(x), form->Chart3->leftAxis()->valueToPixel(y)).toPoint();
    }
};

TEST_F(LimitsPageTest, AutoRanges) {
    // The first layer's chargeability is set to 0 to show how a zero value gets its range.
    st(0).params[1][0] = 0;
    showLimits(0);
    form->Edit2->setText("25");
    form->abcToolbarButton6->click();
    // A percentage of 25 around the value 100 gives 100 / 1.25 = 80 and 100 * 1.25 = 125.
    EXPECT_EQ(st(0).paramRanges[0][0], (complex{80, 125}));
    EXPECT_EQ(lg()->cell(2, 1), "80");
    EXPECT_EQ(lg()->cell(3, 1), "125");
    showLimits(1);
    form->Edit2->setText("5");
    form->abcToolbarButton6->click();
    // With the value 0, the percentage 5 gives the range 0 to 5.
    EXPECT_EQ(st(0).paramRanges[1][0], (complex{0, 5}));
    const StationData before = st(0);
    const int updates = h->count("update");
    // These three entries send no update and leave the ranges as they were.
    for (const char* p : {"0", "2001", "x"}) {
        form->Edit2->setText(p);
        form->abcToolbarButton6->click();
    }
    EXPECT_EQ(h->count("update"), updates);
    EXPECT_EQ(st(0).paramRanges[1], before.paramRanges[1]);
}

TEST_F(LimitsPageTest, RangesListedAndThicknessPage) {
    st(0).thicknessRanges[0] = {0, 10};
    st(0).paramRanges[0][1] = {0, 10};
    showLimits(0);
    // One header row plus one row per layer. Column 2 holds the minimum and column 3 the maximum,
    // and "*" marks a layer without a range.
    EXPECT_EQ(lg()->rowCount(), 4);
    EXPECT_EQ(lg()->cell(1, 0), "r");
    EXPECT_EQ(lg()->cell(2, 2), "0");
    EXPECT_EQ(lg()->cell(3, 2), "10");
    EXPECT_EQ(lg()->cell(2, 1), "*");
    // Column 4 carries the fix check box of each layer row.
    EXPECT_TRUE(lg()->hasCheckBox(4, 3));
    EXPECT_TRUE(form->Chart3->bottomAxis()->logarithmic());  // resistivity: logarithmic
    showLimits(2);
    EXPECT_EQ(form->ComboBox2->currentText(), "Thickness");
    EXPECT_EQ(lg()->rowCount(), 3);  // n - 1 thicknesses
    EXPECT_EQ(lg()->cell(1, 0), "H");
    EXPECT_EQ(lg()->cell(2, 1), "*");
    EXPECT_EQ(lg()->cell(3, 1), "*");
    EXPECT_TRUE(form->Chart3->bottomAxis()->logarithmic());
    EXPECT_TRUE(form->Chart3->topAxis()->logarithmic());
    // The depth axis runs from 0 to 1.1 x 15; the last thickness step reaches its bottom.
    EXPECT_EQ(form->Chart3->leftAxis()->minimum(), 0);
    EXPECT_DOUBLE_EQ(form->Chart3->leftAxis()->maximum(), 16.5);
    EXPECT_EQ(form->Series10->count(), 4);
    EXPECT_DOUBLE_EQ(form->Series10->yValue(3), 16.5);
    EXPECT_EQ(form->Series10->yValue(2), 5);
    // Polarizability is linear.
    showLimits(1);
    EXPECT_FALSE(form->Chart3->bottomAxis()->logarithmic());
}

TEST_F(LimitsPageTest, ColumnsFitFiveDigitValuesAndLimits) {
    // Values and bounds up to 123456.5 give the fit check long texts to measure.
    st(0).params[0] = {12345.67, 408.99, 99999.5};
    st(0).paramRanges[0][0] = {10000.25, 20000.75};
    st(0).paramRanges[0][2] = {50000.5, 123456.5};
    showLimits(0);
    EXPECT_EQ(test::expectTextsFit(*lg(), "limits grid"), 5 + 3 * 4);  // headers, and per layer its number, value and range
    showLimits(2);
    test::expectTextsFit(*lg(), "thickness limits");
}

TEST_F(LimitsPageTest, GridEdits) {
    st(0).paramRanges[0][1] = {10, 30};
    st(0).paramLimits[0][1] = {10, 30};
    showLimits(0);
    const int updates = h->count("update");
    // A minimum above the value, or text that is not a number, stays without effect.
    EXPECT_TRUE(lg()->editCell(2, 2, "25"));
    EXPECT_EQ(lg()->cell(2, 2), "25");
    EXPECT_TRUE(lg()->editCell(3, 2, "abc"));
    EXPECT_EQ(h->count("update"), updates);
    EXPECT_EQ(st(0).paramRanges[0][1], (complex{10, 30}));
    // A negative bound is refused.
    EXPECT_FALSE(lg()->editCell(2, 2, "-5"));
    EXPECT_EQ(lg()->cell(2, 2), "25");
    EXPECT_EQ(h->count("update"), updates);
    // A usable pair is sent.
    lg()->setCell(3, 2, "30");
    EXPECT_TRUE(lg()->editCell(2, 2, "12"));
    EXPECT_EQ(st(0).paramRanges[0][1], (complex{12, 30}));
    // Exactly one update is sent for the usable pair.
    EXPECT_EQ(h->count("update"), updates + 1);
    // The value and header columns are not edited.
    EXPECT_FALSE(lg()->canEditCell(1, 2));
}

TEST_F(LimitsPageTest, FixCheckBoxSendsFixAndFree) {
    showLimits(0);
    lg()->setCell(2, 1, "marker");
    // The cell rectangle is in grid coordinates and is moved by the viewport's offset, so the
    // click lands inside the viewport.
    const QRect r = lg()->cellRect(4, 2).translated(-lg()->viewport()->geometry().topLeft());
    QTest::mouseClick(lg()->viewport(), Qt::LeftButton, {}, r.center());
    // The check box in column 4, row 2 fixes the first kind's value of layer 1.
    EXPECT_TRUE(st(0).paramFixed[0][1]);
    EXPECT_EQ(lg()->cell(2, 1), "marker");  // not refilled
    QTest::mouseClick(lg()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(st(0).paramFixed[0][1]);
}

TEST_F(LimitsPageTest, DraggingABound) {
    st(0).paramRanges[0][1] = {10, 30};
    st(0).paramLimits[0][1] = {10, 30};
    showLimits(0);
    ChartSeries* minimum = form->Series8;
    const int updates = h->count("update");
    // Above the value (20) the minimum does not move; the release sends the bounds unchanged.
    QPoint p = boundPoint(minimum, 1);
    QTest::mousePress(form->Chart3, Qt::LeftButton, {}, p);
    // The press on layer 1's segment starts a drag of that layer.
    EXPECT_EQ(form->dragLayer, 1);
    // Only the x pixel of the value position is used; y stays on the bound's line.
    QTest::mouseMove(form->Chart3, QPoint(valuePixel(25, 7).x(), p.y()));
    // Point 2 is the first point of layer 1 on the minimum series, and it stays at 10.
    EXPECT_DOUBLE_EQ(minimum->xValue(2), 10);
    QTest::mouseRelease(form->Chart3, Qt::LeftButton, {}, QPoint(valuePixel(25, 7).x(), p.y()));
    EXPECT_EQ(form->dragLayer, -1);
    EXPECT_EQ(h->count("update"), updates + 1);
    EXPECT_EQ(st(0).paramRanges[0][1], (complex{10, 30}));
    // A valid drag sends (x, max).
    p = boundPoint(minimum, 1);
    QTest::mousePress(form->Chart3, Qt::LeftButton, {}, p);
    const QPoint to(valuePixel(15, 7).x(), p.y());
    QTest::mouseMove(form->Chart3, to);
    QTest::mouseRelease(form->Chart3, Qt::LeftButton, {}, to);
    const complex r = st(0).paramRanges[0][1];
    // The tolerance of 1 covers the rounding of the drop position to whole pixels.
    EXPECT_NEAR(r.re, 15, 1.0);
    EXPECT_LT(r.re, 20);
    EXPECT_EQ(r.im, 30);
}

TEST_F(LimitsPageTest, DraggingABoundOfALayerWithoutRange) {
    showLimits(0);
    ChartSeries* maximum = form->Series9;
    const int updates = h->count("update");
    // A plain click sends nothing.
    QPoint p = boundPoint(maximum, 2);
    // A click without a move is no drag, so nothing is sent and the range stays empty.
    QTest::mouseClick(form->Chart3, Qt::LeftButton, {}, p);
    EXPECT_EQ(h->count("update"), updates);
    EXPECT_EQ(st(0).paramRanges[0][2], complex{});
    // A drag pairs the bound with the value: (value, x).
    QTest::mousePress(form->Chart3, Qt::LeftButton, {}, p);
    const QPoint to(valuePixel(700, 12).x(), p.y());
    QTest::mouseMove(form->Chart3, to);
    QTest::mouseRelease(form->Chart3, Qt::LeftButton, {}, to);
    const complex r = st(0).paramRanges[0][2];
    // The value of layer 2, 500, becomes the minimum, and the dragged maximum lands near 700
    // within the pixel tolerance.
    EXPECT_EQ(r.re, 500);
    EXPECT_NEAR(r.im, 700, 30);
}

TEST_F(LimitsPageTest, OneKindStation) {
    show(2);
    showLimits(0);
    // A one-kind station offers only its parameter and the thickness, so item 1 is the thickness
    // page.
    ASSERT_EQ(form->ComboBox2->count(), 2);  // no chargeability offered
    EXPECT_EQ(form->ComboBox2->itemText(1), "Thickness");
    showLimits(1);
    EXPECT_EQ(form->limitColumn(), 2);
    // The maximum is set without sending anything; the edited minimum is then paired with it.
    lg()->setCell(3, 1, "4");
    EXPECT_TRUE(lg()->editCell(2, 1, "1"));
    EXPECT_EQ(st(2).thicknessRanges[0], (complex{1, 4}));
    // Editing a thickness range leaves every depth range empty.
    for (const complex& c : st(2).depthRanges) EXPECT_EQ(c, complex{});
}

TEST_F(LimitsPageTest, SeriesLooksSavedAtDestruction) {
    ProgramStyle = 0;
    // Destroying the form writes the look of the three limit series into the settings file, one
    // section each.
    form.reset();
    IniFile ini(h.settingsPath().toStdString());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ini.sectionExists("0table_lim_" + std::to_string(i) + "_serie")) << i;
}

}  // namespace
}  // namespace quor

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/mainform.h"

namespace quor {
namespace {

// In the program the window is an MDI child of the main window, whose key commands see every
// key first: the model keys typed in the table still run once.
TEST_F(ModelTableFormTest, ModelKeysRunOnceInsideTheMainWindow) {
    // Only the table inside the main window is used here.
    form.reset();
    TMainForm main;
    // Created without a parent; addSubWindow reparents it into the sub-window, so the main
    // window's destruction also deletes it.
    auto* table = new TableFormContent(nullptr);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(table);
    table->DataTable1->setKeyHost(sub);
    table->DataTable1->SetProfile(project);
    h->grid = table->DataTable1;
    table->DataTable1->SetStation(0);
    table->DataTable1->RefreshTable();
    main.show();
    sub->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    table->DataTable1->setFocus();
    // Cell (1, 2) is selected so that the key has a layer to act on.
    table->DataTable1->setCurrentCell(1, 2);
    const size_t layers = st(0).depth.size();
    QTest::keyClick(table->DataTable1, Qt::Key_S);
    // One more layer shows that the key ran once; running it both in the main window and in the
    // table would add two.
    EXPECT_EQ(st(0).depth.size(), layers + 1);
    // Also from the cell editor.
    table->DataTable1->setCurrentCell(1, 2);
    QTest::keyClick(table->DataTable1, Qt::Key_F2);
    ASSERT_TRUE(table->DataTable1->isEditing());
    QTest::keyClick(table->DataTable1->cellEditor(), Qt::Key_S);
    // The key typed in the cell editor also runs its command once.
    EXPECT_EQ(st(0).depth.size(), layers + 2);
    // And from another control of the window (the tab bar).
    table->PageControl1->tabBar()->setFocus();
    QTest::keyClick(table->PageControl1->tabBar(), Qt::Key_D);
    // The D key from the tab bar removes one of the two added layers.
    EXPECT_EQ(st(0).depth.size(), layers + 1);
    // Cleared before main and the table it owns are destroyed at the end of the scope, so the host
    // keeps no pointer to the deleted grid.
    h->grid = nullptr;
}

}  // namespace
}  // namespace quor
