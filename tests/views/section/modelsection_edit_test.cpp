// Editing on the model section through the mouse: boundary picking, drags, the value box, the
// strip left of the plot, boundary drawing and the interpolation commands.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "recording_route.h"
#include "scripted_dialogs.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/viewkit/boundarydrawing.h"
#include "ui/viewkit/displaystate.h"
#include "views/section/interpdialog.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

// Builds a station with models of both parameter kinds; depths are layer tops, and thicknesses are
// their differences, so {0, 4, 8, 12, 16} gives four thicknesses of 4 for five layers, the last
// layer having none. The elevation is the first top.
StationData layered(double pos, const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& depths) {
    StationData st;
    st.name = "S" + std::to_string(static_cast<int>(pos));
    st.linePos = pos;
    st.hasParamKind[0] = st.hasParamKind[1] = true;
    st.params[0] = rho;
    st.params[1] = eta;
    st.depth = depths;
    for (size_t k = 1; k < depths.size(); ++k) st.thickness.push_back(depths[k] - depths[k - 1]);
    st.elevation = depths.front();
    return st;
}

// Records the presses the section hands to the boundary tool; a right press ends the line, as
// the main window's tool does by releasing "Add new boundary".
class FakeBoundaryTool : public BoundaryDrawing {
public:
    // Reports drawing until a right press arrives, so the section hands presses to the tool only
    // while a line is under way.
    bool down = true;
    // Each press with its section position (line position, depth) and whether it was a right
    // press.
    std::vector<std::pair<QPointF, bool>> presses;
    // Registers itself in the global slot and clears it on destruction, so the section never calls
    // a tool that is gone once the test returns.
    FakeBoundaryTool() { boundaryDrawing() = this; }
    ~FakeBoundaryTool() override { boundaryDrawing() = nullptr; }
    bool drawing() const override { return down; }
    void sectionPress(Chart*, double x, double z, bool right) override {
        presses.push_back({QPointF(x, z), right});
        if (right) down = false;
    }
    void sectionMove(Chart*, double, double) override {}
};

// Fixture for mouse editing. Its line has two five-layer stations at 0 and 100 with the same
// models and a one-layer station at 200, so boundaries sit at depths 4, 8, 12 and 16 under the
// first two columns.
class ModelSectionEdit : public ::testing::Test {
protected:
    // The settings file lives in this throwaway folder and goes with it.
    QTemporaryDir dir;
    DisplayState display;
    std::unique_ptr<TModelSection> view;
    std::unique_ptr<test::RecordingRoute> route;

    // Globals are reset first, so no test sees a project, topography or scale left by another.
    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 0;
        noLoadChartLooks = true;
        project = po{};
        topographyPoints.clear();
        lineTopElevation = 0;
        paramScale = SettingsByte2{0, 1};
        display.modelSectionKinds = {0, -1};
        display.pseudoSectionKinds = {-1, -1};
        setLine({layered(0, {10, 100, 30, 300, 20}, {1, 2, 3, 4, 5}, {0, 4, 8, 12, 16}),
                 layered(100, {10, 100, 30, 300, 20}, {1, 2, 3, 4, 5}, {0, 4, 8, 12, 16}),
                 layered(200, {50}, {1}, {0})});
    }
    void TearDown() override {
        // The view goes before the route and the project it was built on.
        view.reset();
        route.reset();
        project = po{};
        SetSettingsFilePath("");
    }
    // The line's stations share storage with the project's stations, so an edit through either is
    // seen by both.
    void setLine(const std::vector<StationData>& line) {
        project.profile.stations = StationArray(line);
        project.profile.lineStations.shareWith(project.profile.stations);
    }
    // The size is set before SetProfile and DrawSection, so the picture is laid out at its final
    // size. The route is made last, so its records start only once the section is built.
    void open() {
        view = std::make_unique<TModelSection>(display);
        view->resize(700, 450);
        view->drawLabels = false;
        view->SetProfile(project);
        view->DrawSection();
        route = std::make_unique<test::RecordingRoute>(&display);
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Qt reports no buttons held on a release and the pressed button otherwise; the event
        // copies that.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, modifiers);
        QApplication::sendEvent(view.get(), &e);
    }
    // Widget column of line position x, rounded to the nearest pixel.
    int chartX(double x) const { return static_cast<int>(std::lround(view->bottomAxis()->valueToPixel(x))); }
    // The chart row whose picture row lies `offset` rows below the picture row of depth z.
    int rowNear(double z, int offset) const {
        // The picture and the chart axis each round depth to rows their own way, so the search
        // tries rows within 3 of the axis's guess until one maps back to the wanted picture row.
        const int target = view->DepthToPixel(z) + offset;
        const int guess = static_cast<int>(std::lround(view->leftAxis()->valueToPixel(z))) + offset;
        for (int y = guess - 3; y <= guess + 3; ++y)
            if (view->DepthToPixel(view->PixelToDepth(y)) == target) return y;
        ADD_FAILURE() << "no row " << offset << " from depth " << z;
        return guess;
    }
};

TEST_F(ModelSectionEdit, BoundariesArePickedCloserThanThreePixels) {
    open();
    struct Case {
        const char* name;
        double x, depth;
        int offset, boundary;
    };
    // Boundaries are numbered by the layer bottoms: depth 4 is 1, depth 8 is 2 and depth 16 is 4.
    // Two rows off still picks one and three do not. The surface and the station with a single
    // layer have no boundary to pick.
    const std::vector<Case> cases = {
        {"2 px below depth 8", 100, 8, 2, 2},
        {"2 px above depth 8", 100, 8, -2, 2},
        {"3 px below depth 8", 100, 8, 3, -1},
        {"3 px above depth 8", 100, 8, -3, -1},
        {"last boundary from the layer above", 100, 16, -2, 4},
        {"bottom of the first layer", 100, 4, -1, 1},
        {"the surface", 100, 0, 1, -1},
        {"one-layer station", 200, 0, 2, -1},
    };
    for (const Case& c : cases) {
        send(QEvent::MouseMove, QPoint(chartX(c.x), rowNear(c.depth, c.offset)));
        // Zone 0 is inside the plot; the cursor turns into the vertical split only while a
        // boundary is picked.
        EXPECT_EQ(view->mouseZone, 0) << c.name;
        EXPECT_EQ(view->hoverBoundary, c.boundary) << c.name;
        EXPECT_EQ(view->cursor().shape(), c.boundary == -1 ? Qt::ArrowCursor : Qt::SplitVCursor) << c.name;
    }
    // The status text names the station and the layer (1-based).
    send(QEvent::MouseMove, QPoint(chartX(100), rowNear(10, 0)));
    // Depth 10 lies between 8 and 12, in the third layer, and x = 100 is the second station.
    EXPECT_NE(view->statusText().find(" station 2 layer 3"), std::string::npos) << view->statusText();
}

TEST_F(ModelSectionEdit, BoundaryDragsAreOneUndoStepAndApplyAtRelease) {
    // The right button drags a thickness and the left a depth; the view is rebuilt for each
    // button.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        open();
        // One row below depth 8 picks boundary 2.
        const QPoint press(chartX(100), rowNear(8, 1));
        send(QEvent::MouseMove, press);
        ASSERT_EQ(view->hoverBoundary, 2);
        send(QEvent::MouseButtonPress, press, button);
        // A left press sets mode 3 and a right press mode 2; the release sets mode 0 again.
        EXPECT_EQ(view->editMode, button == Qt::LeftButton ? 3 : 2);
        const QPoint moved(press.x(), rowNear(10, 0));
        send(QEvent::MouseMove, moved, button);
        send(QEvent::MouseButtonRelease, moved, button);
        EXPECT_EQ(view->editMode, 0);
        const double z = view->PixelToDepth(moved.y());
        // The move and the release each send an edit, and both are marked as inside the drag.
        ASSERT_EQ(route->edits.size(), 2u) << "the move and the release";
        for (const auto& e : route->edits) {
            EXPECT_TRUE(e.inDrag);
            EXPECT_EQ(e.station, 1);
            EXPECT_EQ(e.field, 0);
            if (button == Qt::RightButton) {
                // The right drag changes the thickness of layer 1, which starts at 4. A release
                // near depth 10 therefore gives it a thickness of about 6, and the layers below
                // keep their thicknesses.
                EXPECT_EQ(e.mode, EditMode::WChangeThickness);
                EXPECT_EQ(e.layer, 1);
                EXPECT_NEAR(e.values[1], z - 4, 1e-4);
                EXPECT_DOUBLE_EQ(e.values[2], 4);  // the layers below keep their thicknesses
            } else {
                // The left drag moves the top of layer 2 to the release depth; the next top stays
                // at 12.
                EXPECT_EQ(e.mode, EditMode::WChangeDepth);
                EXPECT_EQ(e.layer, 2);
                EXPECT_NEAR(e.values[2], z, 1e-4);
                EXPECT_DOUBLE_EQ(e.values[3], 12);
            }
        }
        // The press picks station 1 and the drag is bracketed by begin and end, so the whole drag
        // is one undo step.
        const std::vector<std::string> calls{"goto 1 0", "begin drag", "edit", "edit", "end drag"};
        EXPECT_EQ(route->calls, calls);
        view.reset();
        route.reset();
    }
}

TEST_F(ModelSectionEdit, ReleaseWithoutDragRunsTheMoveOnce) {
    open();
    int statusMoves = 0;
    view->onStatusMouseMove = [&](Qt::KeyboardModifiers, int, int) { ++statusMoves; };
    const QPoint cell(chartX(100), rowNear(10, 0));
    send(QEvent::MouseMove, cell);
    send(QEvent::MouseButtonPress, cell, Qt::LeftButton);
    // Cleared after the press, so only what the release runs is counted.
    statusMoves = 0;
    const QPoint elsewhere(chartX(0), rowNear(2, 0));
    send(QEvent::MouseButtonRelease, elsewhere, Qt::LeftButton);
    EXPECT_EQ(statusMoves, 1);
    // The move runs at the release point, not at the press: the cursor follows it and x = 0 picks
    // station 0.
    EXPECT_NEAR(view->cursorX, view->PixelToX(elsewhere.x()), 1e-3);
    EXPECT_EQ(view->hoverStation, 0);
    EXPECT_TRUE(route->edits.empty());
    EXPECT_EQ(route->calls, std::vector<std::string>{"goto 1 0"});
    // A press with Shift does nothing.
    send(QEvent::MouseButtonPress, elsewhere, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(route->calls.size(), 1u);
}

TEST_F(ModelSectionEdit, DoubleClickAsksForTheCellsValue) {
    struct Case {
        const char* answer;
        bool applied;
        double value;
    };
    // "abc" is no number, and "2e7" and "0.0001" are refused; 1e7 written out in full is applied,
    // so that value is accepted.
    const std::vector<Case> cases = {
        {"25", true, 25}, {"abc", false, 0}, {"2e7", false, 0}, {"10000000", true, 1e7}, {"0.0001", false, 0},
    };
    for (const Case& c : cases) {
        // Only two stations here, so x = 75 lies in the column of the station at 100. Depth 6 lies
        // in its layer from 4 to 8, whose value of 100 the box offers.
        setLine({layered(0, {10, 100, 30, 300, 20}, {1, 2, 3, 4, 5}, {0, 4, 8, 12, 16}),
                 layered(100, {10, 100, 30, 300, 20}, {1, 2, 3, 4, 5}, {0, 4, 8, 12, 16})});
        open();
        // The core's edit, as the shell applies it.
        view->onChangeLayerParameter = [](int s, int field, EditMode, int, const arofdoubleM& values) {
            project.profile.lineStations[static_cast<size_t>(s)].params[static_cast<size_t>(field)] = values;
        };
        test::ScriptedDialogs dialogs;
        test::ScopedDialogs scoped(dialogs);
        dialogs.inputAnswers.push_back(c.answer);
        const QPoint cell(chartX(75), rowNear(6, 0));
        send(QEvent::MouseMove, cell);
        send(QEvent::MouseButtonDblClick, cell, Qt::LeftButton);
        ASSERT_EQ(dialogs.calls.size(), 1u) << c.answer;
        EXPECT_EQ(dialogs.calls[0].caption, "Parameter value");
        EXPECT_EQ(dialogs.calls[0].text, "Enter new");
        EXPECT_EQ(dialogs.calls[0].extra, "100");
        if (c.applied) {
            ASSERT_EQ(route->edits.size(), 1u) << c.answer;
            EXPECT_EQ(route->edits[0].mode, EditMode::WChangeParam);
            EXPECT_EQ(route->edits[0].layer, 1);
            EXPECT_DOUBLE_EQ(route->edits[0].values[1], c.value);
            EXPECT_DOUBLE_EQ(route->edits[0].values[0], 10);
            // The column was painted with the new value (the highlight outline aside).
            const QRgb painted = view->sectionImage().pixel(view->XToPixel(75), view->DepthToPixel(6));
            const int32_t color = view->ValueToColor(c.value);
            EXPECT_EQ(painted, qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF)) << c.answer;
        } else {
            EXPECT_TRUE(route->edits.empty()) << c.answer;
        }
        view.reset();
        route.reset();
    }
}

// Axes narrowed to a millionth of a cell, as typed in the axis dialog: the section's picture
// reaches far beyond the plot, but only the plot shows cells. A double click beside the plot
// opens the menu and picks no station; inside it, it edits the cell shown.
TEST_F(ModelSectionEdit, ZoomedIntoACellOnlyThePlotHoldsCells) {
    open();
    view->onChangeLayerParameter = [](int s, int field, EditMode, int, const arofdoubleM& values) {
        project.profile.lineStations[static_cast<size_t>(s)].params[static_cast<size_t>(field)] = values;
    };
    // Stations at 100 and 200 split at 150, so 120 lies in the column of the station at 100.
    view->bottomAxis()->setMinMax(120, 120.000001);  // station 2 (at 100)
    view->leftAxis()->setMinMax(6, 6.000001);        // its second layer (4 to 8)
    view->replot();
    const QRect plot = view->plotRect();
    ASSERT_FALSE(plot.isEmpty());
    // The picture reaches at least 20 pixels past every side of the plot, so the points 8 pixels
    // outside lie on the picture but off the plot.
    ASSERT_TRUE(view->imageTool->plotRect().normalized().contains(QRectF(plot).adjusted(-20, -20, 20, 20)));
    const int middleX = plot.left() + plot.width() / 2, middleY = plot.top() + plot.height() / 2;
    // The events Qt delivers for a double click: press, release, double click, release.
    const auto doubleClick = [this](QPoint at) {
        send(QEvent::MouseMove, at);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    };
    struct Beside {
        const char* name;
        QPoint at;
        int zone;
    };
    // Zones 1 to 4 are left, right, above and below the plot; the corner above and to the left
    // counts as above.
    const Beside besides[] = {
        {"left", QPoint(plot.left() - 8, middleY), 1},
        {"right", QPoint(plot.left() + plot.width() + 8, middleY), 2},
        {"above", QPoint(middleX, plot.top() - 8), 3},
        {"below", QPoint(middleX, plot.top() + plot.height() + 8), 4},
        {"upper left corner", QPoint(plot.left() - 8, plot.top() - 8), 3},
    };
    for (const Beside& b : besides) {
        SCOPED_TRACE(b.name);
        test::ScriptedDialogs dialogs;
        test::ScopedDialogs scoped(dialogs);
        send(QEvent::MouseMove, QPoint(middleX, middleY));  // from the cell shown
        doubleClick(b.at);
        EXPECT_EQ(view->mouseZone, b.zone);
        // Beside the plot a double click shows only the menu: no value box, no station picked and
        // no hover station.
        EXPECT_EQ(dialogs.kinds(), QStringList{"popup"});
        EXPECT_TRUE(route->calls.empty());
        EXPECT_TRUE(route->edits.empty());
        EXPECT_EQ(view->hoverStation, -1);
    }
    // A right press in a corner reached from the cell is not one on the strip left of the plot.
    const float bottom = view->zBottom;
    send(QEvent::MouseMove, QPoint(middleX, middleY));
    send(QEvent::MouseButtonPress, QPoint(plot.left() - 8, plot.top() - 8), Qt::RightButton);
    send(QEvent::MouseButtonRelease, QPoint(plot.left() - 8, plot.top() - 8), Qt::RightButton);
    EXPECT_EQ(view->zBottom, bottom);
    EXPECT_TRUE(route->calls.empty());

    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    dialogs.inputAnswers.push_back("55");
    doubleClick(QPoint(middleX, middleY));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "Parameter value");
    EXPECT_EQ(dialogs.calls[0].extra, "100");
    // Inside the plot the press picks station 1, and the double click edits layer 1 of its column
    // with the typed value.
    EXPECT_EQ(route->calls, (std::vector<std::string>{"goto 1 0", "edit"}));
    ASSERT_EQ(route->edits.size(), 1u);
    EXPECT_EQ(route->edits[0].layer, 1);
    EXPECT_DOUBLE_EQ(route->edits[0].values[1], 55);
}

TEST_F(ModelSectionEdit, StripLeftOfThePlotMovesTheBottom) {
    struct Case {
        const char* name;
        double share;  // of the plot's height from its top
        Qt::MouseButton button;
        double factor;
    };
    // In the strip, a right press in the upper third divides the bottom by 1.1, in the lower third
    // multiplies it by 1.1, and in the middle does nothing. A left press does nothing.
    const std::vector<Case> cases = {
        {"upper third, right", 0.1, Qt::RightButton, 1 / 1.1},
        {"lower third, right", 0.9, Qt::RightButton, 1.1},
        {"middle, right", 0.5, Qt::RightButton, 1.0},
        {"upper third, left", 0.1, Qt::LeftButton, 1.0},
    };
    for (const Case& c : cases) {
        open();
        const float bottom = view->zBottom;
        const QRect plot = view->plotRect();
        // Five pixels left of the plot, at the share of its height given by the case.
        const QPoint at(plot.left() - 5, plot.top() + static_cast<int>(c.share * plot.height()));
        send(QEvent::MouseMove, at);
        EXPECT_EQ(view->mouseZone, 1) << c.name;
        send(QEvent::MouseButtonPress, at, c.button);
        send(QEvent::MouseButtonRelease, at, c.button);
        EXPECT_NEAR(view->zBottom, bottom * c.factor, 1e-4) << c.name;
        // The section's height follows the new bottom.
        EXPECT_NEAR(view->sectionHeight, view->zBottom - view->zTop, 1e-4) << c.name;
        view.reset();
        route.reset();
    }
}

TEST_F(ModelSectionEdit, MovingOffTheCellsLeavesNoHighlight) {
    open();
    // A detached copy, so later paints of the section picture do not change the picture compared
    // against.
    const QImage before = view->sectionImage().copy();
    send(QEvent::MouseMove, QPoint(chartX(100), rowNear(6, 0)));
    // Over depth 6 at x = 100 the cell of station 1, layer 1, is marked, and its frame changes the
    // picture.
    EXPECT_EQ(view->markedStation, 1);
    EXPECT_EQ(view->markedLayer, 1);
    EXPECT_NE(view->sectionImage(), before);
    const QRect plot = view->plotRect();
    // Moving onto the strip clears the mark and restores the picture as it was before.
    send(QEvent::MouseMove, QPoint(plot.left() - 5, plot.top() + plot.height() / 2));
    EXPECT_EQ(view->markedStation, -1);
    EXPECT_EQ(view->markedLayer, -1);
    EXPECT_EQ(view->sectionImage(), before);
}

// The mouse leaves the section from a cell: its frame goes (it would stay on screen and in
// the saved picture).
TEST_F(ModelSectionEdit, LeavingTheSectionLeavesNoHighlight) {
    open();
    const QImage before = view->sectionImage().copy();
    send(QEvent::MouseMove, QPoint(chartX(100), rowNear(6, 0)));
    ASSERT_EQ(view->markedStation, 1);
    ASSERT_NE(view->sectionImage(), before);
    QEvent leave(QEvent::Leave);
    // A leave event sent straight to the view, as Qt sends when the mouse leaves the widget.
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(view->markedStation, -1);
    EXPECT_EQ(view->markedLayer, -1);
    EXPECT_EQ(view->sectionImage(), before);
}

TEST_F(ModelSectionEdit, BoundaryDrawingTakesThePresses) {
    open();
    FakeBoundaryTool tool;
    // Both points lie on cells; a is in the column of station 0.
    const QPoint a(chartX(25), rowNear(5, 0)), b(chartX(150), rowNear(9, 0));
    send(QEvent::MouseMove, a);
    send(QEvent::MouseButtonPress, a, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, a, Qt::LeftButton);
    send(QEvent::MouseMove, b);
    send(QEvent::MouseButtonPress, b, Qt::RightButton);
    send(QEvent::MouseButtonRelease, b, Qt::RightButton);
    ASSERT_EQ(tool.presses.size(), 2u);
    // The first press is a left one, the second the right press that ends the line.
    EXPECT_FALSE(tool.presses[0].second);
    EXPECT_TRUE(tool.presses[1].second);
    // Presses reach the tool as line position and depth, not as pixels.
    EXPECT_NEAR(tool.presses[0].first.x(), view->PixelToX(a.x()), 1e-3);
    EXPECT_NEAR(tool.presses[1].first.y(), view->PixelToDepth(b.y()), 1e-3);
    EXPECT_TRUE(route->calls.empty()) << "drawing presses pick no station";
    // The line ended: a later press adds nothing and picks a station again.
    send(QEvent::MouseButtonPress, a, Qt::LeftButton);
    EXPECT_EQ(tool.presses.size(), 2u);
    EXPECT_EQ(route->calls, std::vector<std::string>{"goto 0 0"});
}

// ---- interpolation ----

class ModelSectionInterp : public ModelSectionEdit {
protected:
    // Stations 10 m apart with two layers, tops 0 and 5. All but the last have {10, 10} and {1,
    // 2}; the last has 1000 and 8 in its second layer, so interpolation runs between different
    // second-layer values at the ends.
    void line(const std::vector<double>& misfits) {
        std::vector<StationData> st;
        for (size_t i = 0; i < misfits.size(); ++i) {
            const bool end = i == 0 || i + 1 == misfits.size();
            StationData s = layered(10.0 * i, {10, end && i > 0 ? 1000.0 : 10.0}, {1, end && i > 0 ? 8.0 : 2.0}, {0, 5});
            s.misfit = misfits[i];
            st.push_back(s);
        }
        setLine(st);
        open();
    }
    // The second layer's value of parameter 0 at station s.
    static double rho(int s) { return project.profile.lineStations[static_cast<size_t>(s)].params[0][1]; }
};

TEST_F(ModelSectionInterp, StationsBetweenTwoAreInterpolated) {
    line({0, 0, 0, 0});
    view->InterpolateModels(0, 3);
    // Between 10 at station 0 and 1000 at station 3, parameter 0 follows equal ratios: 10 ×
    // 100^(1/3) ≈ 46.4 and 10 × 100^(2/3) ≈ 215.4. Parameter 1 goes linearly from 2 to 8: 4 and 6.
    EXPECT_NEAR(rho(1), 46.4, 0.05);
    EXPECT_NEAR(rho(2), 215.4, 0.05);
    EXPECT_NEAR(project.profile.lineStations[1].params[1][1], 4, 1e-9);
    EXPECT_NEAR(project.profile.lineStations[2].params[1][1], 6, 1e-9);
    // Each interpolated station gets its own undo record before its update.
    const std::vector<std::string> calls{"undo 1", "update 1", "undo 2", "update 2"};
    EXPECT_EQ(route->calls, calls);
    route->calls.clear();
    view->InterpolateModels(1, 2);  // neighbours: nothing between
    EXPECT_TRUE(route->calls.empty());
}

TEST_F(ModelSectionInterp, DialogStationsFiveAndTwo) {
    line({0, 0, 0, 0, 0, 0});
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    bool openWhileShown = false;
    // Other dialogs run during the command get 0, a rejection; only the interpolation dialog is
    // answered.
    dialogs.onExec = [&](QDialog* d) {
        auto* dialog = dynamic_cast<Tinterpfrm*>(d);
        if (!dialog) return 0;
        // The global points at the dialog only while it is shown; after the command it is null
        // again.
        openWhileShown = interpfrm() == dialog;
        // The spin boxes count stations from 1, up to the line's 6 stations, and start at 1.
        EXPECT_EQ(dialog->SpinEdit1->maximum(), 6);
        EXPECT_EQ(dialog->SpinEdit1->value(), 1);
        dialog->SpinEdit1->setValue(5);
        dialog->SpinEdit2->setValue(2);
        int first = 0, second = 0;
        EXPECT_TRUE(view->interpolationMarks && view->interpolationMarks(first, second));
        EXPECT_EQ(first, 5);
        // The marks callback reports the spin values as they stand, in their order.
        EXPECT_EQ(second, 2);
        return static_cast<int>(QDialog::Accepted);
    };
    view->PopupMenuClick(22);
    EXPECT_TRUE(openWhileShown);
    EXPECT_EQ(interpfrm(), nullptr);
    EXPECT_FALSE(view->interpolationMarks);
    // Spins 5 and 2 in either order give stations 2 and 3 (0-based) between them.
    const std::vector<std::string> calls{"undo 2", "update 2", "undo 3", "update 3"};
    EXPECT_EQ(route->calls, calls);
}

TEST_F(ModelSectionInterp, BadDataInterpolation) {
    struct Case {
        std::vector<double> misfits;
        const char* answer;
        std::vector<std::string> calls;
    };
    // With threshold 30, stations whose misfit is above it are interpolated from good neighbours:
    // in {5, 40, 50, 6} stations 1 and 2. A bad first station has no good one before it, so
    // nothing runs. "abc", 41 (above every misfit) and 40 (none strictly above) change nothing.
    const std::vector<Case> cases = {
        {{5, 40, 50, 6}, "30", {"undo 1", "update 1", "undo 2", "update 2"}},
        {{40, 5, 6}, "30", {}},
        {{5, 40, 6}, "abc", {}},
        {{5, 40, 6}, "41", {}},  // above the largest misfit
        {{5, 40, 6}, "40", {}},  // no misfit above it
    };
    for (const Case& c : cases) {
        line(c.misfits);
        test::ScriptedDialogs dialogs;
        test::ScopedDialogs scoped(dialogs);
        dialogs.inputAnswers.push_back(c.answer);
        view->PopupMenuClick(23);
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].caption, "Set error RMS threshold for model interpolation");
        EXPECT_EQ(route->calls, c.calls) << c.answer << " " << c.misfits.size();
        view.reset();
        route.reset();
    }
}

}  // namespace
}  // namespace quor
