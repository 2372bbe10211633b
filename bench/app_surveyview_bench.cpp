// A survey of 8,000 to 32,000 stations opened through the main window (offscreen, the layout of
// a first start): the time from "Goto Interpretation mode" in the lines dialog to the full view
// drawn, against the whole open through the host without windows. Two layouts, both with a plan
// spread, so that the lines dialog is shown: stations along a bent line (two straight legs) and
// stations spread over an area. Reports both times, their ratio (program / headless) and the
// process's peak memory.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "long_line.h"
#include "app/mainform.h"
#include "app/views/viewregistry.h"
#include "core/files/opendata.h"
#include "core/project/project.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"
#include "tests/scripted_dialogs.h"
#include "views/survey/stationplan.h"

namespace {

using namespace quor;

// The survey's file, written once per size and layout into the temporary folder.
std::string SurveyFile(int n, bool bent) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("quor_view_" + std::to_string(n) + (bent ? "_bent" : "_plan") + ".qlf"))
                                 .string();
    const std::string text = bench::GenerateLineText(n);
    std::ofstream(file, std::ios::binary) << (bent ? bench::BentLine(text, n) : bench::SpreadOverPlan(text));
    return file;
}

double HeadlessSeconds(const std::string& file, int n) {
    ScopedHeadlessHost headless;
    project = po();
    RestoreDefaultSettings();
    QElapsedTimer t;
    t.start();
    const bool ok = OpenDataFile(0, file) && project.profile.lineStations.size() == static_cast<size_t>(n);
    const double seconds = t.nsecsElapsed() * 1e-9;
    project = po();
    return ok ? seconds : NAN;
}

double ProgramSeconds(const std::string& file, int n) {
    QTemporaryDir dir;
    SetSettingsFilePath(dir.filePath("QuorIP1D.in").toStdString());
    project = po();
    RestoreDefaultSettings();
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    double seconds = NAN;
    {
        TMainForm form;
        form.resize(1280, 1000);
        form.show();
        QApplication::processEvents();
        QElapsedTimer t;
        bool clicked = false;
        dialogs.onExec = [&](QDialog* d) {
            auto* lines = dynamic_cast<TFormsurv*>(d);
            if (!lines) return int(QDialog::Rejected);
            lines->resize(900, 600);
            QApplication::processEvents();  // the plan drawn
            clicked = true;
            t.start();
            lines->SpeedButton4->click();  // "Goto Interpretation mode"
            return lines->result();
        };
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        form.action("Opendatafile1")->trigger();
        // The full view drawn.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (clicked && project.profile.lineStations.size() == static_cast<size_t>(n)) seconds = t.nsecsElapsed() * 1e-9;
        viewRegistry().clearLayout();
    }
    viewRegistry().clear();
    SetSettingsFilePath("");
    project = po();
    return seconds;
}

void BM_GotoInterpretationToFullView(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool bent = state.range(1) != 0;
    const std::string file = SurveyFile(n, bent);
    RegisterModellingEngine();
    double program = 0, headless = 0;
    for (auto _ : state) {
        headless = HeadlessSeconds(file, n);
        program = ProgramSeconds(file, n);
        if (std::isnan(program) || std::isnan(headless)) state.SkipWithError("open failed");
        state.SetIterationTime(std::isnan(program) ? 0.0 : program);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["program_s"] = program;
    state.counters["headless_s"] = headless;
    state.counters["ratio"] = program / headless;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_GotoInterpretationToFullView)
    ->ArgNames({"stations", "bent"})
    ->ArgsProduct({{8000, 32000}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
