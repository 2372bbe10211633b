// A project of hand-made stations with recording views in every slot of the layout.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ui/viewkit/displaystate.h"
#include "app/views/shelledits.h"
#include "app/views/viewrefresh.h"
#include "core/model_fixtures.h"
#include "core/project/engine.h"
#include "core/settings/headless_host.h"
#include "core/settings/messages.h"
#include "recording_views.h"

namespace quor::test {

// Saves the globals the view refresh reads besides the display state and restores them when the
// test ends.
struct LayoutGuard {
    bool inv = inversionRunning;
    int32_t lang = language;
    ~LayoutGuard() {
        inversionRunning = inv;
        language = lang;
    }
};

class ViewFixture : public ::testing::Test {
protected:
    CallLog log;
    ScopedHeadlessHost h;
    ShellEdits edits{&display};  // the shell's edit route, installed for the views
    LayoutGuard layout;
    DisplayState display;  // what the layout of the recording views shows
    ModelGlobalsGuard globals;
    EngineEntryPoints savedEngine = engine();
    int computeCount = 0;
    std::vector<std::unique_ptr<RecModelChart>> charts;
    std::vector<std::unique_ptr<RecCurvePlot>> plots;
    std::vector<std::unique_ptr<RecModelSection>> sections;
    std::vector<std::unique_ptr<RecPseudoSection>> pseudos;
    std::vector<std::unique_ptr<RecProfileChart>> profiles;
    RecGrid grid{log};
    RecTable table;
    RecMtPlot mt{log};

    ViewFixture() {
        // A fake engine: the response is the first resistivity, the misfit counts the calls.
        engine().computeStation = [this](StationData& st, bool, bool) {
            ++computeCount;
            for (auto& v : st.computed[0][0]) v = st.params[0].empty() ? 0 : st.params[0][0];
            st.kindMisfit = {double(computeCount), NoValueMarker};
        };
    }
    ~ViewFixture() override {
        engine() = savedEngine;
        project = po{};
        viewRegistry().clear();
    }

    // n stations of three layers (station i: name "P<i>", position 50 i), each with one
    // resistivity curve over four spacings, and a view of every kind.
    void build(int n, int current = 0) {
        std::vector<StationData> st;
        for (int i = 0; i < n; ++i) {
            StationData s = makeModelStation({100, 10, 1000}, {}, {5, 20}, 0.0, "P" + std::to_string(i));
            setCurves(s, {1, 2, 5, 10}, {100, 90, 80, 70}, {});
            s.linePos = 50.0 * i;
            s.computedModel.params = s.params;
            s.computedModel.thickness = s.thickness;
            st.push_back(std::move(s));
        }
        installProject(std::move(st), current);
        project.profile.sp = {1, 2, 5, 10};
        attach();
    }

    void attach() {
        for (int k = 0; k < 3; ++k) {
            charts.push_back(std::make_unique<RecModelChart>(log, "mc" + num(k)));
            plots.push_back(std::make_unique<RecCurvePlot>(log, "cp" + num(k)));
            viewRegistry().modelCharts[k] = charts.back().get();
            viewRegistry().curvePlots[k] = plots.back().get();
        }
        for (int k = 0; k < 2; ++k) {
            sections.push_back(std::make_unique<RecModelSection>(log, "ms" + num(k)));
            pseudos.push_back(std::make_unique<RecPseudoSection>(log, "ps" + num(k)));
            profiles.push_back(std::make_unique<RecProfileChart>(log, "pc" + num(k)));
            viewRegistry().modelSections[k] = sections.back().get();
            viewRegistry().pseudoSections[k] = pseudos.back().get();
            viewRegistry().profileCharts[k] = profiles.back().get();
        }
        viewRegistry().dataTable = &grid;
        viewRegistry().tableForm = &table;
        viewRegistry().mtPlot = &mt;
    }

    // Charts (or plots) 0..2 show first, first + 1, first + 2.
    void place(int first, int current) {
        for (int k = 0; k < 3; ++k) {
            charts[k]->station = first + k;
            plots[k]->station = first + k;
        }
        project.currentStation = current;
        project.activeModelChart = current - first;
        project.activeCurvePlot = current - first;
    }

    int undoCounter() const {
        int m = -1;
        for (int c : project.undoRecord.useCounters) m = std::max(m, c);
        return m;
    }
};

}  // namespace quor::test
