// The 3D sections viewer window: loading result files into grid rows, adding and deleting rows,
// embedded mode, the plan of the section lines, the mouse arithmetic of the 3D view, saving and
// opening, and the printout with the project's stamp. The window is shown with the page "Lines"
// in front, so the OpenGL chart on the page "3D View" stays hidden (see chart3.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cfloat>
#include <filesystem>
#include <functional>
#include <fstream>

#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"
#include "ui/chart/axiseditor.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/printpreview.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "ui/viewkit/projectinfolink.h"
#include "views/viewer3d/chart3.h"
#include "views/viewer3d/sections3dview.h"
#include "views/viewer3d/sectionsviewer.h"

namespace quor {
namespace {

const QString kData = QStringLiteral(QUOR_TEST_DATA_DIR "/viewer3d/");

// A result file of two columns whose line runs from (x0, y0) to (x1, y1).
std::string ResultFile(double x0, double y0, double x1, double y1) {
    return "Resistivity section\ngeocoord " + FloatToTextDigits(0, true, x0) + " " + FloatToTextDigits(0, true, y0) +
           " " + FloatToTextDigits(0, true, x1) + " " + FloatToTextDigits(0, true, y1) +
           "\nmodel\n1 2 3 0\n0 50 100\n0 10 30\nskipped\n10 20\n30 40\n";
}

struct Viewer : ::testing::Test {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped{dialogs};
    QTemporaryDir dir;
    std::unique_ptr<Tsect3dfrm> form;
    StringGrid* grid = nullptr;

    void SetUp() override {
        SetSettingsFilePath((dir.path() + "/settings.in").toStdString());
        form = std::make_unique<Tsect3dfrm>();
        grid = form->AdvStringGrid1;
        form->resize(1100, 700);
        ASSERT_EQ(form->PageControl1->currentIndex(), 0);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        SetSettingsFilePath(std::string());
    }
    QString write(const QString& name, const std::string& text) {
        const QString path = dir.path() + "/" + name;
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }
    // Presses a mouse button on a cell, header cells included.
    void press(int col, int row, Qt::MouseButton button) {
        QWidget* target = grid->viewport();
        QPoint origin = grid->viewport()->geometry().topLeft();
        if (col == 0) target = grid->verticalHeader()->viewport(), origin = grid->verticalHeader()->geometry().topLeft();
        QTest::mouseClick(target, button, {}, grid->cellRect(col, row).center() - origin);
    }
    // Rows 1..n loaded with result files "r1.q2d".. whose lines start at x = 100 k.
    void loadRows(int n) {
        for (int k = 1; k <= n; ++k) {
            if (k > 1) QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            dialogs.fileAnswers.push_back({write(QString("r%1.q2d").arg(k), ResultFile(100 * k, 0, 100 * k + 50, 10)), 1});
            press(1, k, Qt::RightButton);
        }
    }
    std::string fileOf(size_t n) const { return FileNamePart(form->viewerState().sections[n].fileName); }
};

TEST_F(Viewer, CreationState) {
    const SectionViewerState& s = form->viewerState();
    EXPECT_EQ(form->windowTitle(), "3D sections viewer");
    ASSERT_EQ(s.sections.size(), 1u);
    EXPECT_TRUE(s.sections[0].visible);
    EXPECT_EQ(s.colorBarRect, (std::array<int32_t, 4>{10, 60, 10, 150}));
    EXPECT_EQ(form->chart3()->view.zoom, 20);
    EXPECT_FALSE(form->embedded());
    EXPECT_EQ(grid->colCount(), 7);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cell(0, 1), "1");
    const QStringList headers = {"#", "File Name", "X0", "Y0", "X1", "Y1", "v"};
    const int widths[] = {20, 127, 70, 71, 66, 72, 27};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(grid->cell(c, 0), headers[c]);
        EXPECT_EQ(grid->colWidths(c), widths[c]);
        EXPECT_EQ(grid->cellAlignment(c, 1), Qt::AlignCenter);
    }
    // The toolbar in its order with its hints.
    QStringList order;
    for (QAction* a : form->ToolBar1->actions())
        if (a->isSeparator()) order << "|";
        else if (QWidget* w = form->ToolBar1->widgetForAction(a)) order << w->objectName();
    EXPECT_EQ(order, (QStringList{"SpeedButton4", "SpeedButton5", "SpeedButton1", "SpeedButton6", "|", "SpeedButton2",
                                  "SpeedButton11", "SpeedButton9", "Edit1", "SpinButton1", "Panel1", "SpeedButton10",
                                  "Edit2", "Panel2", "SpeedButton3"}));
    EXPECT_EQ(form->SpeedButton2->toolTip(), "Show print preview dialog");
    EXPECT_EQ(form->SpeedButton9->toolTip(), "Show/Hide XY plane dor specified depth");
    EXPECT_EQ(form->SpeedButton3->toolTip(), "Settings for Zaxis");
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_FALSE(form->view()->Edit2->isVisible());
    // The equal scale shows the X:Y:Z factors in a box of a few characters, not across the bar.
    QTest::mouseClick(form->view()->SpeedButton10, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->view()->Edit2->isVisible());
    EXPECT_LE(form->view()->Edit2->width(), 100);
    QTest::mouseClick(form->view()->SpeedButton10, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->view()->Edit2->isVisible());
    EXPECT_EQ(form->PageControl1->tabText(0), "Lines");
    EXPECT_EQ(form->PageControl1->tabText(1), "3D View");
    EXPECT_EQ(form->PageControl1->tabText(2), "Options");
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_EQ(form->Timer2->interval(), 100);
}

// The viewer's own dialogs ("Palette", the z axis editor), shown for real and closed again, make
// no widget of the viewer or of its view native: a native neighbour of the OpenGL chart is a
// raster window that the window's OpenGL composition cannot draw (under a window manager the
// viewer stopped repainting everything but the chart).
TEST_F(Viewer, ItsDialogsLeaveNoWidgetOfTheViewerNative) {
    form->PageControl1->setCurrentIndex(2);
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d == form.get()) return;
        shown << d->windowTitle();
        d->close();
    });
    setModal(nullptr);
    poll.start(10);
    QTest::mouseClick(form->view()->PaletteButton, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    poll.stop();
    setModal(&dialogs);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Color palette");
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets << form->view() << form->view()->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w->isWindow()) continue;
        EXPECT_FALSE(w->testAttribute(Qt::WA_NativeWindow)) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // The pages still change.
    form->PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(form->AdvStringGrid1->isVisible());
}

// "X=Y=Z" shows the "1:1:1" box on the toolbar with the option on and hides it with the option
// off, every time; the button shows the option's state, and factors typed into the box reach
// the track bars and the axes.
TEST_F(Viewer, TheFactorBoxFollowsTheEqualScaleOptionAndItsFactorsReachTheAxes) {
    loadRows(2);
    Sections3DView* v = form->view();
    const QAction* boxAction = nullptr;
    for (QAction* a : form->ToolBar1->actions())
        if (form->ToolBar1->widgetForAction(a) == v->Edit2) boxAction = a;
    ASSERT_NE(boxAction, nullptr);
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(v->SpeedButton10, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->viewerState().equalScale) << round;
        EXPECT_TRUE(v->SpeedButton10->isChecked()) << round;
        EXPECT_TRUE(boxAction->isVisible()) << round;
        EXPECT_TRUE(v->Edit2->isVisible()) << round;
        EXPECT_TRUE(v->TrackBar2->isEnabled()) << round;
        QTest::mouseClick(v->SpeedButton10, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->viewerState().equalScale) << round;
        EXPECT_FALSE(v->SpeedButton10->isChecked()) << round;
        EXPECT_FALSE(boxAction->isVisible()) << round;
        EXPECT_FALSE(v->Edit2->isVisible()) << round;
        EXPECT_FALSE(v->TrackBar2->isEnabled()) << round;
    }
    QTest::mouseClick(v->SpeedButton10, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(v->Edit2->isVisible());
    v->chart()->resize(600, 400);
    v->ApplyAxisScales();
    const AxisRanges3 equal = v->chart()->axes;
    v->Edit2->setFocus();
    v->Edit2->selectAll();
    QTest::keyClicks(v->Edit2, QStringLiteral("1:10:1"));
    EXPECT_EQ(form->viewerState().axisFactors, (std::array<double, 3>{1.0, 10.0, 1.0}));
    EXPECT_EQ(v->TrackBar2->value(), 100);
    EXPECT_EQ(v->TrackBar1->value(), 50);
    const AxisRanges3 typed = v->chart()->axes;
    // A factor above 1 shrinks that direction: its axis range widens; the others stay.
    EXPECT_GT(typed.depth.max - typed.depth.min, equal.depth.max - equal.depth.min);
    EXPECT_EQ(typed.bottom, equal.bottom);
}

TEST_F(Viewer, RightPressLoadsAResultFileIntoARowAndALeftPressOnlySelects) {
    press(1, 1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(form->viewerState().sections.size(), 1u);

    dialogs.fileAnswers.push_back({kData + "eta_line.q2d", 1});
    press(1, 1, Qt::RightButton);
    ASSERT_EQ(dialogs.kinds(), QStringList{"open"});
    EXPECT_EQ(dialogs.calls[0].text, "QuorRes2D data files|*.q2d;*.cht");
    const SectionViewerState& s = form->viewerState();
    ASSERT_EQ(s.sections.size(), 2u);
    EXPECT_EQ(fileOf(1), "eta_line.q2d");
    EXPECT_FALSE(s.sections[1].cells.empty());
    EXPECT_EQ(grid->cell(1, 1), "eta_line.q2d");
    EXPECT_EQ(grid->cell(2, 1), "1000");
    EXPECT_EQ(grid->cell(5, 1), "2030");
    EXPECT_TRUE(grid->checkBoxState(6, 1));
    // A polarizability block offers both parameters.
    QCoreApplication::processEvents();  // the toolbar lays its widgets out
    EXPECT_TRUE(form->Panel2->isVisible());
    ASSERT_EQ(form->ComboBox1->count(), 2);
    EXPECT_EQ(form->ComboBox1->itemText(1), "Polarizability");
    // The extents take the line ends.
    EXPECT_EQ(s.extents[0], 1000);
    EXPECT_EQ(s.extents[3], 2030);

    // A right press on the number column loads too; a file that cannot be read changes nothing.
    dialogs.fileAnswers.push_back({dir.path() + "/missing.q2d", 1});
    press(0, 1, Qt::RightButton);
    EXPECT_EQ(dialogs.kinds(), (QStringList{"open", "open", "message"}));
    EXPECT_EQ(dialogs.calls.back().text, "File not found missing.q2d");
    EXPECT_EQ(fileOf(1), "eta_line.q2d");
    // A file that is there but holds no model is an error in it, not a missing file.
    dialogs.fileAnswers.push_back({write("no model.q2d", "Resistivity section\ngeocoord 1 2 3 4\n"), 1});
    press(1, 1, Qt::RightButton);
    EXPECT_EQ(dialogs.calls.back().kind, "message");
    EXPECT_EQ(dialogs.calls.back().text, "Error in data file no model.q2d");
    EXPECT_EQ(fileOf(1), "eta_line.q2d");
    // Cancelled: nothing.
    press(1, 1, Qt::RightButton);
    EXPECT_EQ(fileOf(1), "eta_line.q2d");
    // Columns beyond 1 load nothing.
    press(3, 1, Qt::RightButton);
    EXPECT_EQ(dialogs.kinds().size(), 6);
}

TEST_F(Viewer, DeletingARowMovesTheRowsBelowUpAndRowOneStays) {
    loadRows(4);
    ASSERT_EQ(form->viewerState().sections.size(), 5u);
    ASSERT_EQ(grid->rowCount(), 5);
    grid->setCheckBoxState(6, 3, false);
    form->viewerState().sections[3].visible = false;

    grid->setCurrentCell(1, 2);
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    ASSERT_EQ(form->viewerState().sections.size(), 4u);
    EXPECT_EQ(fileOf(2), "r3.q2d");
    EXPECT_EQ(fileOf(3), "r4.q2d");
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->cell(1, 2), "r3.q2d");
    EXPECT_EQ(grid->cell(2, 2), "300");
    EXPECT_FALSE(grid->checkBoxState(6, 2));
    EXPECT_EQ(grid->cell(1, 3), "r4.q2d");
    EXPECT_TRUE(grid->checkBoxState(6, 3));
    EXPECT_EQ(grid->cell(0, 3), "3");

    // Row 1 cannot be deleted.
    grid->setCurrentCell(1, 1);
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(form->viewerState().sections.size(), 4u);
    EXPECT_EQ(fileOf(1), "r1.q2d");

    // The last row goes with its element.
    grid->setCurrentCell(1, 3);
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(form->viewerState().sections.size(), 3u);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(1, 2), "r3.q2d");
}

TEST_F(Viewer, NothingIsDeletedWithFewerThanThreeElements) {
    loadRows(1);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form->viewerState().sections.size(), 3u);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(0, 2), "2");
    grid->setCurrentCell(1, 2);
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(form->viewerState().sections.size(), 2u);
    grid->setCurrentCell(1, 1);
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(form->viewerState().sections.size(), 2u);
}

TEST_F(Viewer, LineEndCellsTakeNumbersAndRefuseOtherText) {
    loadRows(1);
    EXPECT_FALSE(grid->editCell(2, 1, "abc"));
    EXPECT_EQ(grid->cell(2, 1), "100");
    EXPECT_EQ(form->viewerState().sections[1].vertices[0].re, 100);
    EXPECT_TRUE(grid->editCell(5, 1, "-7,5"));
    EXPECT_EQ(form->viewerState().sections[1].vertices[1].im, -7.5);
    EXPECT_EQ(form->viewerState().extents[2], -7.5);
    EXPECT_EQ(form->Series1->yValue(1), -7.5);
    // The check box sets the visibility.
    press(6, 1, Qt::LeftButton);
    EXPECT_FALSE(form->viewerState().sections[1].visible);
}

TEST_F(Viewer, AnAddedRowTakesLineEndsTypedIntoIt) {
    // A row added empty has no line ends yet: typing one gives it both, the other at the origin.
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(form->viewerState().sections.size(), 2u);
    EXPECT_TRUE(grid->editCell(4, 1, "30"));
    EXPECT_EQ(form->viewerState().sections[1].vertices, (arofcomplexM{{0, 0}, {30, 0}}));
    EXPECT_TRUE(form->viewerState().sections[1].cells.empty());
    EXPECT_EQ(form->Series1->count(), 2);
}

TEST_F(Viewer, ZAxisSettingsTakeTheRangeFixedInTheAxisEditor) {
    loadRows(1);
    const AxisRange before = form->chart3()->axes.left;
    dialogs.onExec = [](QDialog* d) {
        auto* editor = dynamic_cast<AxisEditor*>(d);
        if (!editor) return 0;
        EXPECT_TRUE(editor->axis()->automatic());
        editor->axis()->setMinMax(-10, 50);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(form->chart3()->axes.left, (AxisRange{-10, 50}));
    // It stays when the scales are set again, and the editor shows it fixed.
    form->ApplyAxisScales();
    EXPECT_EQ(form->chart3()->axes.left, (AxisRange{-10, 50}));
    dialogs.onExec = [](QDialog* d) {
        auto* editor = dynamic_cast<AxisEditor*>(d);
        EXPECT_TRUE(editor && !editor->axis()->automatic());
        return 0;
    };
    // Cancelled: the range stays.
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(form->chart3()->axes.left, (AxisRange{-10, 50}));
    // Accepted with the automatic range: the range from the extents again.
    dialogs.onExec = [](QDialog* d) {
        dynamic_cast<AxisEditor*>(d)->axis()->setAutomatic(true);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(form->chart3()->axes.left, before);
}

TEST_F(Viewer, EmbeddedModeHidesTheFileButtonsAndLeavesOnlyTheCheckColumnEditable) {
    loadRows(2);
    form->SetEmbeddedMode();
    EXPECT_TRUE(form->embedded());
    for (QToolButton* b : {form->SpeedButton4, form->SpeedButton5, form->SpeedButton1, form->SpeedButton6})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_FALSE(form->fileSeparator->isVisible());
    EXPECT_TRUE(form->SpeedButton2->isVisible());
    for (int c = 1; c <= 5; ++c) EXPECT_FALSE(grid->canEditCell(c, 1)) << c;
    EXPECT_FALSE(grid->editCell(2, 1, "5"));
    EXPECT_EQ(form->viewerState().sections[1].vertices[0].re, 100);
    press(6, 2, Qt::LeftButton);
    EXPECT_FALSE(form->viewerState().sections[2].visible);
    // No file is loaded into a row.
    const size_t asked = dialogs.calls.size();
    press(1, 1, Qt::RightButton);
    EXPECT_EQ(dialogs.calls.size(), asked);
    EXPECT_EQ(grid->row(), 1);
}

TEST_F(Viewer, ThePlanDrawsEachSectionAloneWithItsNumberAndTheCurrentRowInRed) {
    SectionViewerState& s = form->viewerState();
    s.sections.resize(3);
    s.sections[1].vertices = {{0, 0}, {10, 5}, {20, 0}};
    s.sections[2].vertices = {{0, 50}, {20, 50}};
    grid->setRowCount(3);
    grid->setCurrentCell(1, 2);
    form->DrawLinesPlan();
    ChartSeries* p = form->Series1;
    ASSERT_EQ(p->count(), 5);
    EXPECT_EQ(p->label(0), "1");
    EXPECT_EQ(p->label(1), "");
    EXPECT_EQ(p->label(3), "2");
    EXPECT_EQ(p->xValue(1), 10);
    EXPECT_EQ(p->yValue(1), 5);
    EXPECT_EQ(p->pointColor(0), RgbColor(0, 0, 0));
    EXPECT_EQ(p->pointColor(2), ChartColorNone);
    EXPECT_EQ(p->pointColor(3), RgbColor(255, 0, 0));
    EXPECT_EQ(p->pointColor(4), ChartColorNone);
    // The third point of section 1 is drawn, but no line leads on to section 2.
    EXPECT_TRUE(p->noneEndsSegment);
    EXPECT_FALSE(p->nullPoint(2));
}

TEST_F(Viewer, WheelZoomRotationTimerAndColourBarDrag) {
    Chart3* chart = form->chart3();
    // The mouse works on the chart whether it is shown or not.
    for (int k = 0; k < 3; ++k) {
        QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &wheel);
    }
    EXPECT_EQ(chart->view.zoom, 26);
    form->Chart3Wheel(-1);
    EXPECT_EQ(chart->view.zoom, 24);

    chart->view.rotation = 352;
    form->Timer2Timer();
    EXPECT_EQ(chart->view.rotation, 356);
    form->Timer2Timer();
    EXPECT_EQ(chart->view.rotation, 0);
    QTest::mouseClick(form->SpeedButton11, Qt::LeftButton);
    EXPECT_TRUE(form->Timer2->isActive());
    QTest::mouseClick(form->SpeedButton11, Qt::LeftButton);
    EXPECT_FALSE(form->Timer2->isActive());

    // A diagonal right drag from inside the bar moves it, keeping its size.
    auto& bar = form->viewerState().colorBarRect;
    QTest::mousePress(chart, Qt::RightButton, {}, QPoint(30, 50));
    EXPECT_TRUE(form->draggingColorBar());
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 55), QPointF(40, 55), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    EXPECT_EQ(bar, (std::array<int32_t, 4>{20, 70, 15, 155}));
    // A horizontal one does not move it.
    QMouseEvent across(QEvent::MouseMove, QPointF(60, 55), QPointF(60, 55), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &across);
    EXPECT_EQ(bar, (std::array<int32_t, 4>{20, 70, 15, 155}));
    EXPECT_EQ(form->lastMouse(), QPoint(60, 55));
    QTest::mouseRelease(chart, Qt::RightButton, {}, QPoint(60, 55));
    EXPECT_FALSE(form->draggingColorBar());
    EXPECT_EQ(chart->view.horizOffset, 0);

    // A left drag turns the view: across about the vertical axis, up and down the elevation.
    chart->view.rotation = 10;
    chart->view.elevation = 340;
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(200, 200));
    QMouseEvent turn(QEvent::MouseMove, QPointF(185, 195), QPointF(185, 195), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &turn);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(185, 195));
    EXPECT_EQ(chart->view.rotation, 355);
    EXPECT_EQ(chart->view.elevation, 345);
    EXPECT_EQ(bar, (std::array<int32_t, 4>{20, 70, 15, 155}));

    // On the bar's edge the press pans the view instead.
    form->Chart3MouseDown(Qt::RightButton, QPoint(20, 50));
    EXPECT_FALSE(form->draggingColorBar());
    form->Chart3MouseMove(Qt::RightButton, QPoint(25, 47));
    EXPECT_EQ(chart->view.horizOffset, 5);
    EXPECT_EQ(chart->view.vertOffset, -3);
    EXPECT_EQ(bar, (std::array<int32_t, 4>{20, 70, 15, 155}));
    form->Chart3MouseUp();
}

// A viewer project whose view line was damaged or made by hand opens with a view the mouse could
// have made: rotation modulo 360 (0..360), elevation 270..360 (an angle beyond it at the nearer
// end: 0 and a small upward look are level), zoom 1..2000; an item that is no number keeps its
// place and gives the viewer's first view there. A frame, a left drag, a "Rotate" tick and a
// wheel step then work on it, whether the project came through "Open data" or the command line.
TEST_F(Viewer, AProjectsDamagedViewLineOpensInTheRangesTheMouseKeeps) {
    const struct {
        const char* line;             // line 4: zoom rotation elevation
        std::array<int, 3> opened;    // zoom, rotation, elevation after the opening
    } cases[] = {
        {"1e12 1e12 1e12", {2000, 280, 280}},
        {"-1e12 -1e12 -1e12", {1, 80, 360}},
        {"nan nan nan", {20, 360, 360}},
        {"* * *", {20, 360, 360}},
        {"inf -inf 1e400", {20, 360, 360}},
        {"20 * 315", {20, 360, 315}},
        {"0.4 1e300 -1e300", {1, 0, 360}},
        {"20 -2147483649 315", {20, 231, 315}},
        {"2147483648 2147483647 2147483647", {2000, 127, 360}},
        {"0 725 720.4", {1, 5, 360}},
        {"-8 -90 -90", {1, 270, 270}},
        {"2001 359.6 200", {2000, 360, 270}},
        {"3 -0.4 10", {3, 0, 360}},
        {"30 340 370", {30, 340, 360}},
        // What the mouse keeps reads as it stands.
        {"1 0 270", {1, 0, 270}},
        {"2000 360 360", {2000, 360, 360}},
        {"42 345 348", {42, 345, 348}},
    };
    // A frame as the window draws it (without OpenGL on this display, its projection).
    const bool openGL = Chart3::OpenGLAvailable();
    const auto paint = [this, openGL] {
        Chart3* chart = form->chart3();
        chart->projection();
        if (openGL) chart->grabFramebuffer();
    };
    const auto view = [this] {
        const View3DState& v = form->chart3()->view;
        return std::array<int, 3>{v.zoom, v.rotation, v.elevation};
    };
    for (const auto& c : cases) {
        for (const bool commandLine : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (commandLine ? " (command line)" : " (Open data)"));
            const QString prj = write("view.prj", std::string("\r\n\r\n0\r\n") + c.line + "\r\n-1\r\n");
            form->chart3()->view = View3DState{};
            std::array<int, 3> opened{};
            if (commandLine) {
                dialogs.onExec = [&](QDialog*) {
                    paint();
                    opened = view();
                    return 0;
                };
                form->setCommandLineFile(prj);
                for (int i = 0; i < 100 && dialogs.kinds().count("exec") == 0; ++i) QTest::qWait(10);
                dialogs.onExec = nullptr;
            } else {
                dialogs.fileAnswers.push_back({prj, 1});
                QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
                paint();
                opened = view();
            }
            EXPECT_FALSE(dialogs.kinds().contains("message"));
            dialogs.calls.clear();
            EXPECT_EQ(opened, c.opened);
            EXPECT_EQ(form->viewerState().viewZoom, c.opened[0]);
            EXPECT_EQ(form->viewerState().viewRotation, c.opened[1]);
            EXPECT_EQ(form->viewerState().viewElevation, c.opened[2]);

            // Up and to the right: rotation + 10, elevation + 10 (at most level).
            Chart3* chart = form->chart3();
            form->Chart3MouseDown(Qt::LeftButton, QPoint(200, 200));
            form->Chart3MouseMove(Qt::LeftButton, QPoint(210, 190));
            form->Chart3MouseUp();
            const int turned = (c.opened[1] + 10) % 360;
            EXPECT_EQ(chart->view.rotation, turned);
            EXPECT_EQ(chart->view.elevation, std::min(c.opened[2] + 10, 360));
            form->Timer2Timer();
            EXPECT_EQ(chart->view.rotation, turned + 4 >= 360 ? 0 : turned + 4);
            QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(chart, &wheel);
            EXPECT_EQ(chart->view.zoom, std::min(c.opened[0] + 2, 2000));
            paint();
        }
    }
}

// The wheel keeps the zoom within 1..2000, and what the viewer saves comes back as it was.
TEST_F(Viewer, SavedViewsReadBackAsTheyWere) {
    Chart3* chart = form->chart3();
    for (int k = 0; k < 20; ++k) form->Chart3Wheel(-1);
    EXPECT_EQ(chart->view.zoom, 1);
    form->Chart3Wheel(1000);
    EXPECT_EQ(chart->view.zoom, 2000);
    const std::array<int, 3> views[] = {{1, 0, 270}, {2000, 360, 360}, {42, 345, 348}, {3, 359, 271}};
    for (const auto& v : views) {
        chart->view.zoom = v[0];
        chart->view.rotation = v[1];
        chart->view.elevation = v[2];
        dialogs.fileAnswers.push_back({dir.path() + "/kept", 1});
        QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
        Tsect3dfrm other;
        dialogs.fileAnswers.push_back({dir.path() + "/kept.prj", 1});
        QTest::mouseClick(other.SpeedButton4, Qt::LeftButton);
        const View3DState& r = other.chart3()->view;
        EXPECT_EQ((std::array<int, 3>{r.zoom, r.rotation, r.elevation}), v);
    }
    EXPECT_FALSE(dialogs.kinds().contains("message"));
}

TEST_F(Viewer, ParameterChangeTakesAutomaticLimitsOnceAndKeepsTheCheckBox) {
    dialogs.fileAnswers.push_back({kData + "eta_line.q2d", 1});
    press(1, 1, Qt::RightButton);
    Sections3DView* v = form->view();
    v->MSuseext->setChecked(false);
    form->viewerState().colorLimits[1] = {1e10, -1e10};
    form->ParameterChange(1);
    EXPECT_EQ(form->viewerState().parameterIndex, 1);
    EXPECT_FALSE(v->MSuseext->isChecked());
    EXPECT_LE(form->viewerState().colorLimits[1].re, 1);
    EXPECT_GE(form->viewerState().colorLimits[1].im, 6);
    // An index outside the list changes nothing.
    form->ParameterChange(5);
    EXPECT_EQ(form->viewerState().parameterIndex, 1);
}

TEST_F(Viewer, PlaneControls) {
    form->Edit1->setText("10");
    form->SpinButton1Click(false);
    EXPECT_EQ(form->Edit1->text(), "12");
    form->SpinButton1Click(true);
    EXPECT_EQ(form->Edit1->text(), "10");
    form->Edit1->setText("x");
    form->SpinButton1Click(false);
    EXPECT_EQ(form->Edit1->text(), "x");
    form->Edit1->setText("1e300");  // a level near the largest double: the short form
    form->SpinButton1Click(false);
    EXPECT_EQ(form->Edit1->text(), "1.2E300");
    form->Edit1->setText("10");
    QTest::mouseClick(form->SpeedButton9, Qt::LeftButton);
    EXPECT_FALSE(form->viewerState().sections[0].visible);
    QTest::mouseClick(form->SpeedButton9, Qt::LeftButton);
    EXPECT_TRUE(form->viewerState().sections[0].visible);
    form->Edit3->setText("15");
    QTest::mouseClick(form->SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(form->viewerState().maximalDepthText, "15");
}

// Enter in an edit of the viewer applies that edit and opens nothing (the "Palette" button is not
// the button Enter presses); Escape leaves the viewer open.
TEST_F(Viewer, EnterInAnEditAppliesItAndEscapeKeepsTheViewerOpen) {
    loadRows(1);
    Sections3DView* v = form->view();
    QTest::mouseClick(v->MSuseext, Qt::LeftButton);  // limits of the user's own
    ASSERT_FALSE(v->MSuseext->isChecked());
    QTest::mouseClick(v->SpeedButton10, Qt::LeftButton);  // shows the factors edit
    form->PageControl1->setCurrentIndex(2);               // "Options", with the palette button
    ASSERT_TRUE(v->PaletteButton->isVisible());
    dialogs.calls.clear();  // the file dialog of the loading
    const SectionViewerState& st = form->viewerState();
    const auto planeAt = [&st](double z) {
        const arp3d& corners = st.sections[0].corners;
        return !corners.empty() && std::all_of(corners.begin(), corners.end(), [z](const point3d& p) { return p.z == z; });
    };
    struct Case {
        QLineEdit* edit;
        const char* text;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {form->Edit1, "5", [&] { return planeAt(-5); }},
        {v->MSextmin, "3", [&] { return st.colorLimits[0].re == 3; }},
        {v->MSextmax, "45", [&] { return st.colorLimits[0].im == 45; }},
        {v->Edit2, "1:2:3", [&] { return st.axisFactors == std::array<double, 3>{1, 2, 3}; }},
        {form->Edit3, "15", [&] { return st.maximalDepthText == "15"; }},
    };
    for (const Case& c : cases)
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(c.edit->objectName().toStdString() + (key == Qt::Key_Enter ? " keypad Enter" : " Return"));
            ASSERT_TRUE(c.edit->isVisible());
            c.edit->setFocus();
            c.edit->setText(QString::fromLatin1(c.text));  // not typed: only Enter applies it
            if (key == Qt::Key_Return) {
                EXPECT_FALSE(c.applied());
            }
            QTest::keyClick(c.edit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(c.applied());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            QTest::keyClick(c.edit, Qt::Key_Escape);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.text));
        }
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.kinds(), QStringList());
}

TEST_F(Viewer, SaveAndOpenTheViewerProjectAndThePointTable) {
    loadRows(3);
    form->chart3()->view.zoom = 42;
    dialogs.fileAnswers.push_back({dir.path() + "/views", 1});
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    ASSERT_EQ(dialogs.calls.back().kind, "save");
    EXPECT_EQ(dialogs.calls.back().text, "Project file|*.prj|Picture|*.bmp|Base|*.dat");
    ASSERT_TRUE(QFile::exists(dir.path() + "/views.prj"));

    dialogs.fileAnswers.push_back({dir.path() + "/plane.txt", 3});
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(dir.path() + "/plane.dat"));

    Tsect3dfrm other;
    dialogs.fileAnswers.push_back({dir.path() + "/views.prj", 1});
    QTest::mouseClick(other.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(dialogs.calls.back().text, "Project file|*.prj");
    // Every loaded row is kept, row 1 too; a project puts its sections at rows 2 onward.
    const SectionViewerState& s = other.viewerState();
    ASSERT_EQ(s.sections.size(), 5u);
    EXPECT_EQ(FileNamePart(s.sections[2].fileName), "r1.q2d");
    EXPECT_EQ(FileNamePart(s.sections[3].fileName), "r2.q2d");
    EXPECT_EQ(FileNamePart(s.sections[4].fileName), "r3.q2d");
    EXPECT_EQ(other.chart3()->view.zoom, 42);
    StringGrid* g = other.AdvStringGrid1;
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->cell(0, 4), "4");
    EXPECT_EQ(g->cell(1, 4), "r3.q2d");
    EXPECT_EQ(g->cell(2, 4), "300");
    EXPECT_TRUE(g->checkBoxState(6, 2));
    EXPECT_EQ(other.Series1->count(), 6);

    // Cancelled dialogs change nothing.
    QTest::mouseClick(other.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(other.viewerState().sections.size(), 5u);
}

// The file dialogs start in the folder of the viewer project in use, else of the result file
// loaded last, else of the project's data; Save offers the viewer project in use.
TEST_F(Viewer, ItsFileDialogsStartInTheFolderOfTheFileInUse) {
    QDir(dir.path()).mkpath("data");
    QDir(dir.path()).mkpath("results");
    QDir(dir.path()).mkpath("views");
    const std::string savedData = project.profile.fileName;
    project.profile.fileName = write("data/day.qlf", "data\n").toStdString();
    struct Restore {
        std::string data;
        ~Restore() { project.profile.fileName = data; }
    } restore{savedData};

    // Nothing in use yet: the project's data folder.
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(dialogs.calls.back().kind, "open");
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("data"));
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    ASSERT_EQ(dialogs.calls.back().kind, "save");
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("data"));

    // A result file loaded: its folder.
    dialogs.fileAnswers.push_back({write("results/r1.q2d", ResultFile(100, 0, 150, 10)), 1});
    press(1, 1, Qt::RightButton);
    ASSERT_EQ(form->viewerState().sections.size(), 2u);
    press(1, 1, Qt::RightButton);
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("results"));
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("results"));

    // A viewer project saved: its folder, and Save offers it again.
    dialogs.fileAnswers.push_back({dir.filePath("views/lines"), 1});
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(dir.filePath("views/lines.prj")));
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("views"));
    press(1, 1, Qt::RightButton);
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("views"));
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("views/lines.prj"));

    // Another viewer that opens the project: the same.
    Tsect3dfrm other;
    dialogs.fileAnswers.push_back({dir.filePath("views/lines.prj"), 1});
    QTest::mouseClick(other.SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(other.viewerState().sections.size(), 3u);
    QTest::mouseClick(other.SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(dialogs.calls.back().extra, dir.filePath("views/lines.prj"));
}

// A viewer holding only the file loaded into row 1 saves it and opens again with it.
TEST_F(Viewer, OnlyRowOneIsSavedAndComesBack) {
    loadRows(1);
    dialogs.fileAnswers.push_back({dir.path() + "/one", 1});
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(dir.path() + "/one.prj"));
    Tsect3dfrm other;
    dialogs.fileAnswers.push_back({dir.path() + "/one.prj", 1});
    QTest::mouseClick(other.SpeedButton4, Qt::LeftButton);
    const SectionViewerState& s = other.viewerState();
    ASSERT_EQ(s.sections.size(), 3u);
    EXPECT_EQ(FileNamePart(s.sections[2].fileName), "r1.q2d");
    EXPECT_EQ(s.sections[2].vertices, form->viewerState().sections[1].vertices);
    EXPECT_EQ(other.AdvStringGrid1->cell(1, 2), "r1.q2d");
}

TEST_F(Viewer, PrintPreviewPlacesTheViewAndTheStampAndKeepsThePlacements) {
    StringGrid info;
    info.setGridSize(2, 4);
    for (int r = 0; r < 4; ++r) info.setCell(0, r, QString("line %1").arg(r));
    projectInfoLink().grid = [&info] { return &info; };
    int edits = 0;
    projectInfoLink().edit = [&edits](PrintPanel*) { ++edits; };

    std::vector<std::pair<int, PrintMargins>> seen;
    bool stampHidden = false, panel2Hidden = false;
    QString caption;
    int orientation = 0;
    bool asBitmap = false;
    dialogs.onExec = [&](QDialog* d) {
        auto* preview = qobject_cast<TChartPreview*>(d);
        if (!preview) return 0;
        caption = preview->windowTitle();
        panel2Hidden = preview->Panel2->isHidden();
        orientation = preview->TeePreviewPanel1->Orientation;
        asBitmap = preview->TeePreviewPanel1->AsBitmap;
        for (PrintPanel* p : preview->TeePreviewPanel1->panels()) seen.push_back({p->panelId, p->printMargins});
        PrintPanel* stamp = preview->TeePreviewPanel1->panels().back();
        stampHidden = !qobject_cast<QWidget*>(stamp->panelObject())->isVisible();
        // The stamp's picture from the information table; its second callback edits it.
        stamp->previewRect = QRect(0, 0, 600, 60);
        stamp->onDrawPicture(stamp);
        // Without an information table the stamp is empty.
        EXPECT_EQ(stamp->picture.isNull(), !projectInfoLink().grid);
        if (!stamp->picture.isNull()) {
            EXPECT_EQ(stamp->picture.size(), QSize(600, 60));
        }
        stamp->onPanelRightClick(stamp);
        EXPECT_EQ(form->previewForm(), preview);
        preview->TeePreviewPanel1->panels().front()->printMargins.top = 12;
        return 0;
    };
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    projectInfoLink() = {};

    EXPECT_EQ(caption, "Print preview");
    EXPECT_TRUE(panel2Hidden);
    EXPECT_EQ(orientation, 2);
    EXPECT_TRUE(asBitmap);
    EXPECT_TRUE(stampHidden);
    EXPECT_EQ(edits, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 0);
    EXPECT_EQ(seen[0].second, (PrintMargins{5, 20, 5, 25}));
    EXPECT_EQ(seen[1].first, 2);
    EXPECT_EQ(seen[1].second, (PrintMargins{1, 85, 1, 1}));
    EXPECT_EQ(form->previewForm(), nullptr);
    // The placements are kept ("sectdata3d" and the panel id), and the view's own print
    // settings are as before.
    IniFile ini(SettingsFilePath());
    EXPECT_EQ(ini.readInteger("sectdata3d0", "top", -1), 12);
    EXPECT_EQ(ini.readInteger("sectdata3d2", "top", -1), 85);
    EXPECT_EQ(form->chart3()->printMargins, PrintMargins{});

    // The stored placement is read the next time.
    seen.clear();
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second.top, 12);
}

StationData Station(double z, arofdoubleM depths, arofdoubleM rho, arofdoubleM eta) {
    StationData s;
    s.z = z;
    s.depth = std::move(depths);
    s.params[0] = std::move(rho);
    s.hasParamKind[0] = true;
    s.params[1] = std::move(eta);
    s.hasParamKind[1] = !s.params[1].empty();
    return s;
}

// Two lines of two stations each; the second line bends once.
ProfileData TwoLines() {
    ProfileData p;
    p.stations.push_back(Station(2, {0, 5, 20}, {100, 10, 1000}, {1, 2, 3}));
    p.stations.push_back(Station(5, {0, 5, 20}, {50, 5, 500}, {4, 5, 6}));
    p.stations.push_back(Station(1, {0, 10}, {30, 300}, {}));
    p.stations.push_back(Station(3, {0, 10}, {40, 400}, {}));
    linedata a;
    a.stations = {0, 1};
    a.values = {0.0, 60.0};
    a.points = {{100.0, 200.0}, {100.0, 260.0}};
    linedata b;
    b.stations = {2, 3};
    b.values = {0.0, 80.0};
    b.points = {{0.0, 0.0}, {40.0, 0.5}, {80.0, 0.0}};
    p.lines = {a, b};
    // Working copies of the current line.
    p.lineStations.push_back(p.stations[0]);
    p.lineStations.push_back(p.stations[1]);
    p.lineStations[0].lineIndex = 0;
    p.lineStations[1].lineIndex = 1;
    return p;
}

// The steps of the main window's "3D sections ", in its order.
TEST_F(Viewer, FilledFromTheProjectItShowsTheLinesAndTurnsEmbedded) {
    ProfileData profile = TwoLines();
    ProjectSectionsFill fill;
    ASSERT_TRUE(FillSectionsFromProject(form->viewerState(), profile, fill));
    form->SetSectionRows(fill.nameHeader, fill.rows);
    form->SetParameterChoice(fill.showParameterChoice, fill.parameterItems);
    form->SetEmbeddedMode();
    form->FreeCachedPicture();
    form->ComputeSectionExtents();
    form->UpdateColorLimits();
    form->DrawLinesPlan();
    form->ApplyAxisScales();
    form->ShowModal();
    EXPECT_EQ(dialogs.kinds(), QStringList{"exec"});
    EXPECT_EQ(dialogs.calls[0].caption, "3D sections viewer");

    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(1, 0), "Line");
    const QStringList row1 = {"1", "line1", "100", "200", "100", "260"};
    const QStringList row2 = {"2", "line2", "0", "0", "80", "0"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid->cell(c, 1), row1[c]) << c;
        EXPECT_EQ(grid->cell(c, 2), row2[c]) << c;
    }
    EXPECT_TRUE(grid->checkBoxState(6, 1));
    EXPECT_TRUE(grid->checkBoxState(6, 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Panel2->isVisible());
    ASSERT_EQ(form->ComboBox1->count(), 2);
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_TRUE(form->embedded());
    EXPECT_FALSE(form->SpeedButton4->isVisible());
    // The plan: two points of line 1, three of line 2.
    EXPECT_EQ(form->Series1->count(), 5);
    EXPECT_EQ(form->viewerState().extents[1], 100);
    EXPECT_EQ(form->viewerState().extents[3], 260);
    // Filled again with one line: one row, without the check box of the row that went.
    profile.lines.pop_back();
    ASSERT_TRUE(FillSectionsFromProject(form->viewerState(), profile, fill));
    form->SetSectionRows(fill.nameHeader, fill.rows);
    EXPECT_EQ(grid->rowCount(), 2);
    grid->setRowCount(3);
    EXPECT_FALSE(grid->hasCheckBox(6, 2));
    grid->setRowCount(2);
    ProfileData again = TwoLines();
    ASSERT_TRUE(FillSectionsFromProject(form->viewerState(), again, fill));
    form->SetSectionRows(fill.nameHeader, fill.rows);
    form->DrawLinesPlan();
    // The colour limits of the resistivity, computed and shown.
    const complex limits = form->viewerState().colorLimits[0];
    EXPECT_GT(limits.re, 0);
    EXPECT_LT(limits.re, limits.im);
    EXPECT_EQ(form->view()->MSextmax->text().toStdString(), ColorLimitText(limits.im));
}

// Line ends near the largest double in the Lines table, from each source of a row: the project's
// lines, a result file loaded into a row, and a viewer project opened: the short form that reads
// back as the number (as in the status bar and "Stations locations"), never hundreds of digits.
TEST_F(Viewer, LineEndsNearTheLargestDoubleAreShownShort) {
    const std::string far = "-1.7E308|2.5|1.7E308|-1.7976931348623157E308";
    auto ends = [&](StringGrid* g, int row) {
        QStringList cells;
        for (int c = 2; c <= 5; ++c) cells << g->cell(c, row);
        return cells.join('|').toStdString();
    };
    // The project's lines, in the steps of the main window's "3D sections ".
    ProfileData profile = TwoLines();
    profile.lines[0].points = {{-1.7e308, 2.5}, {1.7e308, -DBL_MAX}};
    ProjectSectionsFill fill;
    ASSERT_TRUE(FillSectionsFromProject(form->viewerState(), profile, fill));
    form->SetSectionRows(fill.nameHeader, fill.rows);
    form->DrawLinesPlan();
    EXPECT_EQ(ends(grid, 1), far);
    EXPECT_EQ(ends(grid, 2), "0|0|80|0");  // ordinary ends as before
    form->SetEmbeddedMode();
    form->SetFileMode();  // back to the viewer of result files, a blank row 1

    // A result file loaded into row 1.
    dialogs.fileAnswers.push_back(
        {write("far.q2d", "Resistivity section\ngeocoord -1.7e308 2.5 1.7e308 -1.7976931348623157e308\n"
                          "model\n1 2 3 0\n0 50 100\n0 10 30\nskipped\n10 20\n30 40\n"),
         1});
    press(1, 1, Qt::RightButton);
    ASSERT_EQ(fileOf(1), "far.q2d");
    EXPECT_EQ(ends(grid, 1), "-1.7E308|2.50|1.7E308|-1.7976931348623157E308");  // one digit more, as ever

    // Saved as a viewer project and opened again: the project's rows start at row 2.
    dialogs.fileAnswers.push_back({dir.path() + "/far", 1});
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(dir.path() + "/far.prj"));
    Tsect3dfrm other;
    dialogs.fileAnswers.push_back({dir.path() + "/far.prj", 1});
    QTest::mouseClick(other.SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(other.AdvStringGrid1->rowCount(), 3);
    // The project file keeps 15 digits: the largest double comes back one step below it.
    EXPECT_EQ(ends(other.AdvStringGrid1, 2), "-1.7E308|2.5|1.7E308|-1.79769313486231E308");
    // Each number reads back as the end it shows.
    for (int c = 2; c <= 5; ++c) {
        double v = 0;
        ASSERT_TRUE(TryParseNumber(other.AdvStringGrid1->cell(c, 2).toStdString(), v)) << c;
        const complex end = c < 4 ? other.viewerState().sections[2].vertices.front() : other.viewerState().sections[2].vertices.back();
        EXPECT_EQ(v, c % 2 == 0 ? end.re : end.im) << c;
    }
}

TEST_F(Viewer, AResultFileWithoutPolarizabilityOffersNoParameterChoice) {
    dialogs.fileAnswers.push_back({kData + "rho_line.q2d", 1});
    press(1, 1, Qt::RightButton);
    ASSERT_EQ(form->viewerState().sections.size(), 2u);
    EXPECT_EQ(form->viewerState().sections[1].parameterCount, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_EQ(form->ComboBox1->count(), 0);
    EXPECT_EQ(grid->cell(4, 1), "100");
}

TEST_F(Viewer, APictureIsWrittenOrItsFailureIsReported) {
    loadRows(1);
    dialogs.fileAnswers.push_back({dir.path() + "/view", 2});
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    const bool written = QFile::exists(dir.path() + "/view.bmp");
    // Without an OpenGL context there is no frame to write: the user is told so.
    EXPECT_NE(written, dialogs.kinds().contains("message"));
    EXPECT_EQ(written, Chart3::OpenGLAvailable());
}

// Rows of the stamp at the grey lines down the middle of the picture.
std::vector<int> GreyRows(const QImage& img) {
    std::vector<int> rows;
    const int x = img.width() / 2 + 3;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == QColor(128, 128, 128)) rows.push_back(y);
    return rows;
}

TEST(SectionsViewerStamp, RowHeightsKeepWithinTenAndFortyPixels) {
    StringGrid info;
    info.setGridSize(2, 3);
    info.setCell(0, 0, "Project");
    struct Case {
        int height;
        int row;  // expected row height
    };
    for (const Case c : {Case{400, 40}, Case{30, 10}, Case{100, 30}}) {
        QImage picture;
        Tsect3dfrm::PaintInfoStamp(info, QRect(0, 0, 500, c.height), picture);
        ASSERT_EQ(picture.size(), QSize(500, c.height));
        const std::vector<int> rows = GreyRows(picture);
        ASSERT_GE(rows.size(), 2u) << c.height;
        EXPECT_EQ(rows[1] - rows[0], c.row) << c.height;
        for (size_t k = 1; k < rows.size(); ++k) {
            EXPECT_GE(rows[k] - rows[k - 1], 10);
            EXPECT_LE(rows[k] - rows[k - 1], 40);
        }
        EXPECT_EQ(rows[0], 1);  // one pixel from the top
    }
}

}  // namespace
}  // namespace quor
