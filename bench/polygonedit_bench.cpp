// Hover in the polygon edit modes on a model of 100 bodies and 600 nodes: one mouse move in
// "Move node" (the nearest node and its marker) and one in "Uncouple sub-polygon from polygon"
// (the body under the cursor and its red pen). Aim: 0.2 ms at most per move.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/geology/polygonedit.h"
#include "core/geology/polygontopology.h"
#include "core/geology/recordingeditview.h"

namespace {

using namespace quor;

// Hexagons of six nodes on a 10 x 10 grid in a box of 1000 x 1000 units shown at one pixel per
// unit.
struct HoverModel {
    PolygonModel m;
    RecordingEditView view{m};
    PolygonEditController c{m, view};
    std::vector<complex> cursor;

    HoverModel() {
        m.NewModel({}, false, 0, 1000, 0, 1000);
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                arofcomplexM hexagon;
                for (int v = 0; v < 6; ++v) {
                    const double a = v * 3.14159265358979 / 3;
                    hexagon.push_back({50 + 100 * i + 30 * std::cos(a), 50 + 100 * j + 30 * std::sin(a)});
                }
                AddPolygon(hexagon, m.polygons, m.nodes);
            }
        }
        view.RebuildShapes();
        c.SetEditMode();
        // A walk over the model: over bodies, between them, near nodes.
        for (int k = 0; k < 997; ++k) cursor.push_back({std::fmod(k * 37.3, 1000.0), std::fmod(k * 61.7, 1000.0)});
    }
};

void hover(benchmark::State& state, int mode) {
    HoverModel h;
    if (h.m.polygons.size() != 101 || h.m.nodes.size() != 604) state.SkipWithError("model of the wrong size");
    size_t k = 0;
    for (auto _ : state) {
        const complex p = h.cursor[k++ % h.cursor.size()];
        h.c.MouseMove(mode, p.re, p.im);
    }
    benchmark::DoNotOptimize(h.c.state().markPoints.data());
}

void BM_HoverMoveNode(benchmark::State& state) { hover(state, ModeMoveNode); }
void BM_HoverUncoupleSubPolygon(benchmark::State& state) { hover(state, ModeUncoupleSubPolygon); }

BENCHMARK(BM_HoverMoveNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverUncoupleSubPolygon)->Unit(benchmark::kMicrosecond);

}  // namespace
