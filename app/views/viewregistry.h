// The shell's registry of the views of the current layout: the linked model charts and curve
// plots, the sections and profile charts by slot, the layer grid and the model table window,
// and the main window's MT plot. The layout fills it as it builds its windows and a window
// takes its views out when it goes; the refresh routines and the edit route work through it,
// and the views reach each other through it (ViewLinks).
#pragma once

#include <array>

#include "ui/viewkit/viewlinks.h"

namespace quor {

class ViewRegistry : public ViewLinks {
public:
    ViewRegistry();
    ~ViewRegistry() override;

    // Views of the layout, null where it has none. Sections and profile charts take their
    // slot from the layout's kinds arrays: the first kind that is not -1 is slot 0.
    std::array<ModelChartView*, 3> modelCharts{};
    std::array<CurvePlotView*, 3> curvePlots{};
    std::array<ModelSectionView*, 2> modelSections{};
    std::array<PseudoSectionView*, 2> pseudoSections{};
    std::array<ProfileChartView*, 2> profileCharts{};
    LayerGridView* dataTable = nullptr;         // the layer grid of the model table window
    ModelTableWindowView* tableForm = nullptr;  // the model table window (its caption)
    MtPlotView* mtPlot = nullptr;               // the MT plot of the main window

    // Forgets the views of the layout (the MT plot stays: it belongs to the main window).
    void clearLayout();
    // Forgets every view.
    void clear();
    // Forgets a pane wherever it is listed.
    void forget(const PaneView* view) override;

    ModelChartView* modelChart(int k) const override;
    CurvePlotView* curvePlot(int k) const override;
    ModelSectionView* modelSection(int slot) const override;
    PseudoSectionView* pseudoSection(int slot) const override;
    ProfileChartView* profileChart(int slot) const override;
};

// The program's registry; the views reach it as their ViewLinks from its first use on.
ViewRegistry& viewRegistry();

}  // namespace quor
