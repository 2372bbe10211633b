// A small hand-written project for the station view tests: two stations with both data kinds,
// two curves of kind 0, several MN values, and three-layer models; a private settings file;
// a display state of one curve plot and one model chart; a recording edit route and the test's
// views as the shell would list them.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/displaystate.h"
#include "core/project/project.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "recording_route.h"
#include "ui/viewkit/stationglobals.h"

namespace quor::test {

inline StationData makeStation(const std::string& name, double pos, int kind0Curves, size_t m) {
    StationData s;
    s.name = name;
    s.linePos = pos;
    s.elevation = 100;
    s.hasDataKind = {true, true};
    s.hasParamKind = {true, true};
    s.params[0] = {10, 100, 20};
    s.params[1] = {1, 5, 2};
    s.thickness = {2, 8};
    s.depth = {100, 102, 110};
    for (int k = 0; k < 2; ++k) {
        s.paramLimits[k].assign(3, complex{});
        s.paramFixed[k].assign(3, false);
        s.paramRanges[k].assign(3, complex{});
    }
    s.thicknessLimits.assign(2, complex{});
    s.thicknessFixed.assign(2, false);
    s.thicknessRanges.assign(2, complex{});
    s.depthLimits.assign(3, complex{});
    s.depthFixed.assign(3, false);
    s.depthRanges.assign(3, complex{});
    for (int k = 0; k < 2; ++k) {
        const int curves = k == 0 ? kind0Curves : 1;
        s.observed[k].assign(curves, arofdoubleM(m, 0));
        s.computed[k].assign(curves, arofdoubleM(m, 0));
        s.weights[k].assign(curves, arofdoubleM(m, 1));
        for (int c = 0; c < curves; ++c)
            for (size_t p = 0; p < m; ++p) {
                s.observed[k][c][p] = (k == 0 ? 50.0 : 2.0) * (1 + 0.2 * p) * (1 + c);
                s.computed[k][c][p] = s.observed[k][c][p] * 1.1;
            }
    }
    return s;
}

// The fixture: project with stations "P1" (two curves of kind 0) and "P2" (one curve).
class StationViewTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RecordingRoute recorder{&display};
    TestLinks links;
    // What the views under test show (each view is given it).
    DisplayState display;

    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 3;
        language = 0;
        display.curvePlotKinds = {0, 1};
        display.curvePlotCount = 1;
        display.modelChartKinds = {0, 1};
        display.modelChartCurveKinds = {0, 1};
        display.modelChartCount = 1;
        display.curvePlotAxisScale = {0, 1};
        display.modelChartAxisScale = {0, 1};
        noLoadViewOptions = false;
        biLogScale = false;
        project = po{};
        ProfileData& p = project.profile;
        p.sp = {1, 2, 5, 10, 20, 50};
        p.mn = {0.5, 0.5, 0.5, 2, 2, 5};
        p.hasMn = true;
        p.hasDataKind = {true, true};
        p.hasParamKind = {true, true};
        const size_t m = p.sp.size();
        p.lineStations.push_back(makeStation("P1", 100, 2, m));
        p.lineStations.push_back(makeStation("P2", 150, 1, m));
        for (auto& s : p.lineStations) s.spacings = p.sp;
        project.currentStation = 0;
    }
    void TearDown() override {
        project = po{};
        SetSettingsFilePath("");
        language = 0;
        ProgramStyle = 0;
    }
    StationData& st(int i) { return project.profile.lineStations[i]; }
};

inline void sendMouse(QWidget& w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent ev(type, pos, w.mapToGlobal(pos), button, buttons, mods);
    QCoreApplication::sendEvent(&w, &ev);
}

}  // namespace quor::test
