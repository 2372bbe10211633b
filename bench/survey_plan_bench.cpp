// The station plan: redrawing 2000 labelled stations and two lines, and the picture of it; the
// elevation picture of the 2000 stations' heights.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "core/files/nativefile.h"
#include "ui/viewkit/displaystate.h"
#include "views/survey/stationplan.h"

namespace {

using namespace quor;

// display is declared before form, so it is constructed first and form can take it by reference.
struct Plan {
    SurveyPlan plan;
    ProfileData profile;
    DisplayState display;
    TFormsurv form{display};
    Plan() {
        newProjectFlag = true;
        // Places 2000 stations on a 100 by 20 grid. x runs from 0 to 990 in 10 m steps with a
        // small sine jitter, y from 0 to 475 in 25 m steps, and the heights are 100 ± 20 from a
        // smooth sine and cosine surface.
        for (int i = 0; i < 2000; ++i) {
            p3 s;
            s.name = "st" + std::to_string(i);
            s.x = 10.0 * (i % 100) + 0.3 * std::sin(i);
            s.y = 25.0 * (i / 100);
            s.z = 100 + 20 * std::sin(s.x / 200) * std::cos(s.y / 150);
            // The first station of each row, 20 stations in all, is marked as on a line.
            s.onLine = i % 100 == 0;
            plan.stations.push_back(s);
        }
        plan.lines = {{{0, 0}, {500, 250}, {1000, 475}}, {{0, 400}, {990, 400}}};
        // The profile gets one line entry for each of the two plan lines, and the second plan line
        // is the active one.
        profile.lines.resize(2);
        plan.activeLine = 1;
        form.Attach(plan, profile);
        form.resize(1000, 700);
        form.ResetPlanView(false);
    }
};

void BM_RedrawPlan2000(benchmark::State& state) {
    Plan p;
    for (auto _ : state) {
        p.form.RedrawPlan();
        // Reading the series count after each redraw keeps the redraw from being optimised away.
        benchmark::DoNotOptimize(p.form.Series1->count());
    }
}
BENCHMARK(BM_RedrawPlan2000)->Unit(benchmark::kMillisecond);

void BM_RedrawAndRenderPlan2000(benchmark::State& state) {
    Plan p;
    for (auto _ : state) {
        p.form.RedrawPlan();
        const QImage img = p.form.Chart1->renderToImage(QSize(1000, 650));
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_RedrawAndRenderPlan2000)->Unit(benchmark::kMillisecond);

// Points, triangulation, 30 grey levels and the picture of the bands (the bands themselves are
// kept while their inputs stay the same).
void BM_DrawTopography2000(benchmark::State& state) {
    Plan p;
    for (auto _ : state) {
        p.form.drawtopo();
        benchmark::DoNotOptimize(p.form.backgroundTool->picture.constBits());
    }
}
BENCHMARK(BM_DrawTopography2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
