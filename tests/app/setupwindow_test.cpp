/*
 * Tests of the setup window, which the form's toolbar command opens inside tool window 1: values
 * typed into its edits, spin boxes, lists and defaults grid are read into global program settings
 * when that tool window closes, with out-of-range or unreadable text leaving the earlier value.
 * Each test sets globals, opens the window through SetupTest::open, changes controls, closes it
 * through closeWindow and checks the globals, the form's timer or the calls a HeadlessHost
 * recorded. One test also saves the settings, restores defaults and loads them back, comparing
 * snapshots. Others drive the lateral-options dialog through dialogs.onExec, and the form's line
 * selector.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include "ui/grid/stringgrid.h"
#include "app/qthost.h"
#include "app/setupwindow.h"
#include "core/numerics/numtext.h"
#include "core/project/lines.h"
#include "core/project/startmodel.h"
#include "core/settings/headless_host.h"
#include "mainform_fixture.h"

namespace quor {
namespace {

using test::MainFormTest;

struct SetupTest : MainFormTest {
    // The window is reached only through the form's command and is then found as a child of tool
    // window 1; the expectations record a missing or hidden window, but the pointer is returned
    // either way.
    SetupWindow* open() {
        TMainForm& f = makeForm();
        f.runCommand("abcToolbarButton8");
        auto* w = f.toolWindow(1)->findChild<SetupWindow*>();
        EXPECT_TRUE(w);
        EXPECT_TRUE(f.toolWindow(1)->isVisible());
        return w;
    }
    // Closing the tool window is what makes the setup window read its boxes into the globals, so
    // every check of a taken value comes after this call.
    void closeWindow() { form->toolWindow(1)->close(); }
};

TEST_F(SetupTest, TypedNumbersAreReadWithTheirBoundsOnClosing) {
    struct Case {
        const char* text;
        double expected;
    } alarms[] = {{"0.1", 0.1}, {"0.09", 90}, {"100", 100}, {"100.5", 90}, {"", 90}, {"abc", 90}};
    for (const auto& c : alarms) {
        // Reset on each pass so a rejected text shows 90, not the value the previous case left
        // behind.
        eps_Alarm = 90;
        SetupWindow* w = open();
        w->Edit4->setText(c.text);
        closeWindow();
        EXPECT_EQ(eps_Alarm, c.expected) << c.text;
    }
    SetupWindow* w = open();
    // A comma decimal is read too: "0,5" becomes 0.5.
    w->Edit1->setText("0,5");
    w->SpinEdit2->setValue(3);
    closeWindow();
    EXPECT_EQ(alpha, 0.5);
    EXPECT_EQ(time_autosaving, 3);
    // The spin box is in minutes and the timer in milliseconds: 3 gives 180000.
    EXPECT_EQ(form->timer()->interval(), 3 * 60000);
}

// The ends of every box of the window, typed in, taken on closing, written at the end of the
// session and read at the next start: each comes back as it was taken. The smoothing factor and
// the polarizability have no lower bound in the window.
TEST_F(SetupTest, TheExtremesTypedIntoTheWindowSurviveARestart) {
    struct Ends {
        bool largest;
        const char *step, *alarm, *alpha, *rms, *reduction, *threshold, *paramFactor, *thicknessFactor, *depth;
        const char* grid[3][3];  // value, minimum, maximum of resistivity, polarizability, thickness
    };
    // Three sets: every box at its lowest end, every box at its highest, and an ordinary middle
    // set; "-1E300" for the smoothing factor and the polarizability shows they take any negative
    // value.
    const Ends ends[] = {
        {false, "0.01", "0.1", "-1E300", "0.00001", "0.00001", "0.001", "1", "0.0001", "1",
         {{"0.001", "0.001", "0.002"}, {"-1E300", "-1E300", "-1E299"}, {"0.01", "0.01", "0.02"}}},
        {true, "1000", "100", "100", "5", "10", "1", "5", "4", "10",
         {{"10000000", "9999999", "10000000"}, {"99", "98", "99"}, {"100000", "99999", "100000"}}},
        {false, "1", "90", "-1", "0.1", "0.1", "0.01", "1.4", "0.5", "2",
         {{"100", "0.1", "100000"}, {"-5", "-10", "-2"}, {"1", "0.1", "1000"}}},
    };
    for (const Ends& e : ends) {
        SCOPED_TRACE(e.alpha);
        RestoreDefaultSettings();
        SetupWindow* w = open();
        // The spin boxes and lists are put at their own limits rather than at typed numbers, so
        // the test follows whatever range each box has.
        for (QSpinBox* box : {w->SpinEdit2, w->SpinEdit4, w->SpinEdit6, w->SpinEdit3, w->SpinEdit1})
            box->setValue(e.largest ? box->maximum() : box->minimum());
        for (QComboBox* box : {w->ComboBox2, w->ComboBox5, w->ComboBox1})
            box->setCurrentIndex(e.largest ? box->count() - 1 : 0);
        w->Edit2->setText(e.step);
        w->Edit4->setText(e.alarm);
        w->Edit1->setText(e.alpha);
        w->Edit3->setText(e.rms);
        w->Edit7->setText(e.reduction);
        w->Edit8->setText(e.threshold);
        w->Edit6->setText(e.paramFactor);
        w->Edit5->setText(e.thicknessFactor);
        w->CheckBox7->setChecked(true);
        w->Edit9->setText(e.depth);
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col <= 3; ++col) w->StringGrid1->setCell(col, row, e.grid[row - 1][col - 1]);
        closeWindow();
        // Every typed value was taken.
        EXPECT_EQ(alpha, TextToFloatChecked(e.alpha, true, 0, 0));
        EXPECT_EQ(LinearAxisDivideStep, TextToFloatChecked(e.step, true, 0, 0));
        for (int row = 0; row < 3; ++row) {
            const double v = TextToFloatChecked(e.grid[row][0], true, 0, 0);
            const double lo = TextToFloatChecked(e.grid[row][1], true, 0, 0);
            const double hi = TextToFloatChecked(e.grid[row][2], true, 0, 0);
            // Rows 0 and 1 are the two parameters, held in arrays; row 2 is the thickness, with
            // globals of its own.
            EXPECT_EQ(row < 2 ? parametersInitialValues[size_t(row)] : thicknessinitialValue, v) << row;
            EXPECT_EQ(row < 2 ? parametersDefaultMin[size_t(row)] : MinThicknessDefault, lo) << row;
            EXPECT_EQ(row < 2 ? ParametersDefaultMax[size_t(row)] : MaxThicknessDefault, hi) << row;
        }
        const SettingsSnapshot taken = CaptureSettings();
        ASSERT_TRUE(SaveProgramSettings());
        // Defaults are restored between saving and loading, so any value that matches afterwards
        // can only have come back from the saved settings.
        RestoreDefaultSettings();
        LoadProgramSettings();
        SettingsSnapshot read = CaptureSettings();
        // What the project file keeps instead is not read here.
        read.focusParameter = taken.focusParameter;
        read.thicknessMode = taken.thicknessMode;
        read.referenceModelMode = taken.referenceModelMode;
        EXPECT_TRUE(read == taken);
        EXPECT_EQ(alpha, taken.alpha);
        EXPECT_EQ(LinearAxisDivideStep, taken.LinearAxisDivideStep);
        EXPECT_EQ(parametersInitialValues, taken.parametersInitialValues);
        EXPECT_EQ(parametersDefaultMin, taken.parametersDefaultMin);
        EXPECT_EQ(ParametersDefaultMax, taken.ParametersDefaultMax);
        EXPECT_EQ(maxiter, taken.maxiter);
        EXPECT_EQ(depthresolution, taken.depthresolution);
    }
}

TEST_F(SetupTest, DefaultsGridTakesLimitsOnlyAsAPair) {
    SetupWindow* w = open();
    EXPECT_EQ(w->StringGrid1->cell(1, 0), "Value");
    EXPECT_EQ(w->StringGrid1->cell(0, 1), "r");
    // Minimum and maximum of r both 10 are not taken as a pair, so r keeps 0.1 and 100000, while
    // the thickness pair 2 and 500 is taken.
    w->StringGrid1->setCell(2, 1, "10");
    w->StringGrid1->setCell(3, 1, "10");
    w->StringGrid1->setCell(2, 3, "2");
    w->StringGrid1->setCell(3, 3, "500");
    w->StringGrid1->setCell(1, 2, "150");  // above the allowed chargeability
    // Column 4 is "Fixed"; row 3 is the thickness, so defaultFixed[2] turns on.
    w->StringGrid1->setCheckBoxState(4, 3, true);
    closeWindow();
    EXPECT_EQ(parametersDefaultMin[0], 0.1);
    EXPECT_EQ(ParametersDefaultMax[0], 100000.0);
    EXPECT_EQ(MinThicknessDefault, 2.0);
    EXPECT_EQ(MaxThicknessDefault, 500.0);
    // The rejected 150 leaves the chargeability's starting value at 1.
    EXPECT_EQ(parametersInitialValues[1], 1.0);
    EXPECT_TRUE(defaultFixed[2]);
}

// The "Fixed" and "Invert" columns of the Defaults page: every check box follows a click, the
// second press of a double click and Space, and closing the window takes the ticks over.
TEST_F(SetupTest, FixedAndInvertBoxesFollowClickDoubleClickAndSpace) {
    enum class How { Click, DoubleClickPress, Space };
    // The two columns start from opposite patterns, so a click landing in the wrong column would
    // change the other array and fail the check below.
    const SettingsBool3 fixedBefore{false, true, false}, invertBefore{true, false, true};
    for (const int col : {4, 5}) {
        for (const How how : {How::Click, How::DoubleClickPress, How::Space}) {
            for (int row = 1; row <= 3; ++row) {
                SCOPED_TRACE("col " + std::to_string(col) + " row " + std::to_string(row) + " how " +
                             std::to_string(int(how)));
                defaultFixed = fixedBefore;
                invertFlags = invertBefore;
                SettingsBool3& flags = col == 4 ? defaultFixed : invertFlags;
                const bool was = flags[size_t(row - 1)];
                SetupWindow* w = open();
                w->PageControl1->setCurrentIndex(1);
                StringGrid* g = w->StringGrid1;
                // cellRect is in grid coordinates; taking away the viewport's offset gives the
                // point in the viewport that receives the mouse events.
                const QPoint at = g->cellRect(col, row).center() - g->viewport()->geometry().topLeft();
                switch (how) {
                    case How::Click: QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at); break;
                    case How::DoubleClickPress: QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at); break;
                    case How::Space:
                        g->setCurrentCell(col, row);
                        QTest::keyClick(g, Qt::Key_Space);
                        break;
                }
                // The box flips at once in the grid, and only closing the window copies the flip
                // into the global flags.
                EXPECT_EQ(g->checkBoxState(col, row), !was);
                closeWindow();
                EXPECT_EQ(flags[size_t(row - 1)], !was);
                EXPECT_EQ(col == 4 ? invertFlags : defaultFixed, col == 4 ? invertBefore : fixedBefore);
            }
        }
    }
}

TEST_F(SetupTest, DepthSmoothingOffKeepsZero) {
    depthresolution = 0;
    SetupWindow* w = open();
    // With depthresolution 0 the smoothing box opens unticked, and a depth typed while it stays
    // unticked is dropped.
    EXPECT_FALSE(w->CheckBox7->isChecked());
    w->Edit9->setText("5");
    closeWindow();
    EXPECT_EQ(depthresolution, 0.0);
    // The command reopens the same window object, so w still points at it.
    form->runCommand("abcToolbarButton8");
    EXPECT_FALSE(w->CheckBox7->isChecked());
    w->CheckBox7->setChecked(true);
    w->Edit9->setText("5");
    closeWindow();
    EXPECT_EQ(depthresolution, 5.0);
}

TEST_F(SetupTest, FilterListAndFocusRules) {
    SetupWindow* w = open();
    ASSERT_EQ(w->ComboBox4->count(), 3);
    EXPECT_EQ(w->ComboBox4->itemText(0), "from Resistivity");
    EXPECT_EQ(w->ComboBox4->itemText(1), "from Polarizability");
    EXPECT_EQ(w->ComboBox4->itemText(2), "from Any");
    w->ComboBox4->setCurrentIndex(2);
    closeWindow();
    // "from Any" at index 2 is stored as -1, and FillSetupWindow maps -1 back to index 2.
    EXPECT_EQ(focusParameter, -1);
    w->FillSetupWindow();
    EXPECT_EQ(w->ComboBox4->currentIndex(), 2);

    w->ComboBox6->setCurrentIndex(2);
    w->ComboBox1->setCurrentIndex(2);
    // Choosing index 2 in ComboBox1 resets ComboBox6 to its first choice in the change handler.
    w->ComboBox1Change();
    EXPECT_EQ(w->ComboBox6->currentIndex(), 0);
    w->ComboBox1->setCurrentIndex(0);
    w->ComboBox6->setCurrentIndex(1);
    // Ticking CheckBox3 puts ComboBox1 at index 2, resets ComboBox6 and turns on layer minimizing
    // in the form's host.
    w->CheckBox3->click();
    EXPECT_EQ(w->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(w->ComboBox6->currentIndex(), 0);
    EXPECT_TRUE(form->qtHost()->layersMinimize());
}

// Every choice of a list is seen whole in the window as it opens (none clipped).
TEST_F(SetupTest, ListsShowTheirLongestChoiceWhole) {
    SetupWindow* w = open();
    for (QComboBox* box : w->findChildren<QComboBox*>()) {
        // Boxes hidden in the window are skipped, as no text of theirs is seen.
        if (!box->isVisibleTo(w)) continue;
        SCOPED_TRACE(box->objectName().toStdString());
        int longest = 0;
        for (int i = 0; i < box->count(); ++i)
            longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
        // The text's room: the box less its frame and its arrow, as the style lays it out.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.rect = box->rect();
        // The edit-field rectangle is the room left for the text once the style takes out the
        // frame and the arrow.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        EXPECT_GE(field.width(), longest);
    }
}

TEST_F(SetupTest, MaximalDepthAndConstructionKind) {
    ForwardModelDefaultLayer_numb = 4;
    thicknessinitialValue = 1;
    ForwardModelDefaultThicknessKoeff = 2;
    ForwardModelDefaultDivideType = 1;
    SetupWindow* w = open();
    // Four layers starting at thickness 1 with factor 2: the 7 shown equals 1 + 2 + 4, the three
    // layers above the last.
    EXPECT_EQ(w->abcSuperLabel6->text(), "    Maximal depth : 7 meters");
    EXPECT_FALSE(w->Edit6->isEnabled());
    w->ComboBox2->setCurrentIndex(0);
    // With construction kind 0 the depth cannot be given, the factor 2 is replaced by 0.5, and
    // Edit6 is enabled.
    w->ComboBox2Change();
    EXPECT_EQ(w->abcSuperLabel6->text(), "    Maximal depth :  *");
    EXPECT_EQ(w->Edit5->text(), "0.5");  // a factor above 1 is replaced
    EXPECT_TRUE(w->Edit6->isEnabled());
    w->ComboBox2->setCurrentIndex(1);
    w->ComboBox2Change();
    EXPECT_EQ(w->Edit5->text(), "1.4");
    w->Edit5->setText("x");
    // An unreadable factor still leaves the label's leading text in place.
    EXPECT_TRUE(w->abcSuperLabel6->text().startsWith("    Maximal depth : "));
}

TEST_F(SetupTest, LateralOptionsRoundTripThroughTheDialog) {
    lateralWindow = 3;
    lateralWeighPower = 2;
    SetupWindow* w = open();
    dialogs.onExec = [](QDialog* d) {
        auto* dlg = static_cast<Tsupinvfrm*>(d);
        EXPECT_EQ(dlg->windowSize->value(), 3);
        EXPECT_EQ(dlg->weighPower->text(), "2");
        dlg->enable->setChecked(true);
        dlg->windowSize->setValue(7);
        dlg->weighPower->setText("1,5");
        // The values are read whatever the dialog returns; the second pass shows that an
        // unreadable power such as "heavy" keeps the earlier 1.5.
        return 0;  // closed however: the values are taken
    };
    w->SpeedButton2Click();
    EXPECT_TRUE(lateralEnabled);
    EXPECT_EQ(lateralWindow, 7);
    EXPECT_EQ(lateralWeighPower, 1.5);
    dialogs.onExec = [](QDialog* d) {
        static_cast<Tsupinvfrm*>(d)->weighPower->setText("heavy");
        return 1;
    };
    w->SpeedButton2Click();
    EXPECT_EQ(lateralWeighPower, 1.5);
}

TEST_F(SetupTest, ReconstructRebuildsEveryStationAndRefreshesEachOnce) {
    SetupWindow* w = open();
    std::vector<StationData> v(3);
    for (auto& s : v) {
        s.spacings = {1, 2, 4, 8, 16, 32};
        s.hasDataKind = {true, false};
        s.observed[0] = {{100, 80, 50, 40, 60, 90}};
        // Only the first data kind is present; every value of the second is the no-value marker.
        s.observed[1] = {{NoValueMarker, NoValueMarker, NoValueMarker, NoValueMarker, NoValueMarker, NoValueMarker}};
        s.computed[0] = s.computed[1] = s.observed[1];
        s.weights[0] = s.weights[1] = {{1, 1, 1, 1, 1, 1}};
    }
    project.profile.sp = v[0].spacings;
    project.profile.stations = StationArray(v);
    project.profile.lineStations.shareWith(project.profile.stations);
    project.currentStation = 0;
    // The headless host records each update the reconstruction asks for, so the test can count
    // them per station.
    HeadlessHost h;
    setHost(&h);
    w->SpinEdit3->setValue(5);
    w->ComboBox2->setCurrentIndex(1);
    w->SpeedButton1->click();
    EXPECT_EQ(ForwardModelDefaultLayer_numb, 5);
    // Each station is updated once, in order, and every rebuilt model has the five layers set in
    // SpinEdit3.
    EXPECT_EQ(h.calls, (std::vector<std::string>{"update 0 1111", "update 1 1111", "update 2 1111"}));
    for (const auto& s : project.profile.lineStations) EXPECT_EQ(s.params[0].size(), 5u);
}

TEST_F(SetupTest, LineSelectorSwitchesOnlyToAnotherLine) {
    TMainForm& f = makeForm();
    std::vector<StationData> v(4);
    for (int i = 0; i < 4; ++i) {
        v[size_t(i)].name = "S" + std::to_string(i);
        v[size_t(i)].x = i * 10;
    }
    project.profile.stations = StationArray(v);
    project.profile.lines.resize(2);
    project.profile.lines[0].stations = {0, 1};
    project.profile.lines[0].values = {0, 10};
    project.profile.lines[1].stations = {2, 3};
    project.profile.lines[1].values = {0, 10};
    SelectLine(0, true);
    f.qtHost()->setLineSelector(2, 0);
    // A counter of 5 marks the undo record, so a reset shows as a changed value.
    project.undoRecord.useCounters[0] = 5;
    f.lineSelector()->setCurrentIndex(0);  // the current line: nothing
    EXPECT_EQ(project.undoRecord.useCounters[0], 5);
    f.lineSelector()->setCurrentIndex(1);
    EXPECT_EQ(project.profile.currentLine, 1);
    // The record was reset (the views of the new line may then record its first station).
    EXPECT_NE(project.undoRecord.useCounters[0], 5);
    EXPECT_LE(*std::max_element(project.undoRecord.useCounters.begin(), project.undoRecord.useCounters.end()), 2);
    // After the switch the line's stations are S2 and S3, so the first one is S2.
    EXPECT_EQ(project.profile.lineStations[0].name, "S2");
}

}  // namespace
}  // namespace quor
