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

#include "long_line.h"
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

using bench::GenerateLine;
using bench::PrepareLineProfile;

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
        PrepareLineProfile();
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
    const std::vector<StationData> line = GenerateLine(n);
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
