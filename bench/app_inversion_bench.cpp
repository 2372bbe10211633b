// "To end" from the inversion button through the main window (offscreen, the layout of a first
// start: no settings file) against the same range through the host without windows, on a
// generated line of 5-layer stations with chargeability at 30 spacings, each station starting
// from a uniform model. Reports both times and their ratio (program / headless).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

#include "station_model.h"
#include "app/mainform.h"
#include "app/qthost.h"
#include "app/views/modelcommands.h"
#include "app/views/viewregistry.h"
#include "core/project/forwardstate.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "core/project/startmodel.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "modelling/stationcompute.h"
#include "modelling/stationinversion.h"
#include "modelling/vesforward.h"

namespace {

using namespace quor;

constexpr int kSpacings = 30;

void PrepareProfile() {
    project = po();
    ProfileData& p = project.profile;
    p.frequencies = {0, 0};
    for (int i = 0; i < kSpacings; ++i) p.sp.push_back(1.5 * std::pow(1000.0 / 1.5, double(i) / (kSpacings - 1)));
    for (double s : p.sp) p.mn.push_back(s / 5);
    p.hasMn = true;
    p.hasDataKind = {true, true};
    p.hasParamKind = {true, true};
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(kSpacings, 0.0);
    RestoreDefaultSettings();
    waterResistivity = 0.0;
    maxiter = 50;
    eps_Alarm = 1e30;  // no question between stations
    PrepareElectrodeGeometry(p);
}

using bench::SetModel;

// Station i of the line: the data of a 5-layer earth that changes slowly along the line.
StationData Station(int i, int n) {
    const double f = 1.0 + 0.5 * i / n;
    StationData st;
    st.name = "S" + std::to_string(i + 1);
    st.linePos = 25.0 * i;
    st.hasDataKind = {true, true};
    st.hasParamKind = {true, true};
    SetStationSpacings(st);
    SetModel(st, {120 * f, 35, 400 * f, 15, 800}, {2, 8, 1, 12 * f, 3}, {3 * f, 12, 25, 60 * f});
    st.computed = {ararofdoubleM{arofdoubleM(kSpacings, 0.0)}, ararofdoubleM{arofdoubleM(kSpacings, 0.0)}};
    st.weights = {ararofdoubleM{arofdoubleM(kSpacings, 1.0)}, ararofdoubleM{arofdoubleM(kSpacings, 1.0)}};
    ComputeStation(st, false, false);
    st.observed = st.computed;
    SetModel(st, {100, 100, 100, 100, 100}, {4, 4, 4, 4, 4}, {4, 10, 20, 50});
    ComputeStation(st, false, true);
    return st;
}

std::vector<StationData> Line(int n) {
    PrepareProfile();
    std::vector<StationData> line;
    for (int i = 0; i < n; ++i) line.push_back(Station(i, n));
    return line;
}

void Install(const std::vector<StationData>& line) {
    project.profile.stations = StationArray(line);
    project.profile.lineStations.shareWith(project.profile.stations);
    project.currentStation = 0;
    ResetUndo(project.undoRecord);
    PushUndo(project.undoRecord);
}

double HeadlessSeconds(const std::vector<StationData>& line) {
    ScopedHeadlessHost headless;
    headless->followGoto = true;
    Install(line);
    QElapsedTimer t;
    t.start();
    InvertStationRange(0, static_cast<int>(line.size()) - 1);
    return t.nsecsElapsed() * 1e-9;
}

double ProgramSeconds(const std::vector<StationData>& line) {
    QTemporaryDir dir;
    SetSettingsFilePath(dir.filePath("QuorIP1D.in").toStdString());
    double seconds = 0;
    {
        TMainForm form;
        form.resize(1280, 1000);
        form.show();
        // The settings of a first start, then the line as an open leaves it.
        PrepareProfile();
        Install(line);
        form.qtHost()->createLayout(ProgramStyle);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        form.action("ostart1")->trigger();
        QElapsedTimer t;
        t.start();
        InversionButtonDown(&form, Qt::LeftButton);
        // The final state drawn.
        QApplication::processEvents();
        seconds = t.nsecsElapsed() * 1e-9;
        if (project.currentStation != static_cast<int>(line.size()) - 1) seconds = NAN;
        viewRegistry().clearLayout();
    }
    viewRegistry().clear();
    SetSettingsFilePath("");
    return seconds;
}

void BM_ToEndProgramAndHeadless(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<StationData> line = Line(n);
    double program = 0, headless = 0;
    for (auto _ : state) {
        headless = HeadlessSeconds(line);
        program = ProgramSeconds(line);
        state.SetIterationTime(program);
    }
    state.counters["program_s"] = program;
    state.counters["headless_s"] = headless;
    state.counters["ratio"] = program / headless;
}
BENCHMARK(BM_ToEndProgramAndHeadless)->Arg(200)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
