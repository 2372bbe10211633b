/*
 * Keeps the registry's view lists. When built, it installs itself as the views' ViewLinks, and on
 * destruction it removes that link only while it is still installed. It clears the layout's views,
 * and drops the MT plot only on a full clear. It nulls each slot that holds a departing pane, and
 * lookups outside an array return null.
 */
#include "app/views/viewregistry.h"

namespace quor {

namespace {

template <class View, size_t N>
View* at(const std::array<View*, N>& views, int k) {
    // An out-of-range slot gives null, for example k = 3 on a 3-slot array, or k = -1.
    return k >= 0 && static_cast<size_t>(k) < N ? views[static_cast<size_t>(k)] : nullptr;
}

template <class View, size_t N>
void forgetIn(std::array<View*, N>& views, const PaneView* view) {
    // A pane listed in several slots is cleared in each of them.
    for (View*& v : views)
        if (v != nullptr && static_cast<const PaneView*>(v) == view) v = nullptr;
}

}  // namespace

ViewRegistry::ViewRegistry() { setViewLinks(this); }

ViewRegistry::~ViewRegistry() {
    if (&viewLinks() == this) setViewLinks(nullptr);
}

void ViewRegistry::clearLayout() {
    modelCharts = {};
    curvePlots = {};
    modelSections = {};
    pseudoSections = {};
    profileCharts = {};
    dataTable = nullptr;
    tableForm = nullptr;
}

void ViewRegistry::clear() {
    clearLayout();
    mtPlot = nullptr;
}

void ViewRegistry::forget(const PaneView* view) {
    if (view == nullptr) return;
    forgetIn(modelCharts, view);
    forgetIn(curvePlots, view);
    forgetIn(modelSections, view);
    forgetIn(pseudoSections, view);
    forgetIn(profileCharts, view);
}

ModelChartView* ViewRegistry::modelChart(int k) const { return at(modelCharts, k); }
CurvePlotView* ViewRegistry::curvePlot(int k) const { return at(curvePlots, k); }
ModelSectionView* ViewRegistry::modelSection(int slot) const { return at(modelSections, slot); }
PseudoSectionView* ViewRegistry::pseudoSection(int slot) const { return at(pseudoSections, slot); }
ProfileChartView* ViewRegistry::profileChart(int slot) const { return at(profileCharts, slot); }

ViewRegistry& viewRegistry() {
    // Built on the first call, which also makes it the views' ViewLinks.
    static ViewRegistry registry;
    return registry;
}

}  // namespace quor
