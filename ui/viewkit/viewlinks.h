// How a view reaches the other views of the layout: the shell's view registry answers. A view
// never keeps its own list of the others, and the project record holds none.
#pragma once

#include "ui/viewkit/viewinterfaces.h"

namespace quor {

class ViewLinks {
public:
    virtual ~ViewLinks() = default;
    // The linked model charts and curve plots (0..2), null where the layout has none.
    virtual ModelChartView* modelChart(int k) const { return nullptr; }
    virtual CurvePlotView* curvePlot(int k) const { return nullptr; }
    // Sections and profile charts by slot (0..1): the first kind of the layout's kinds array
    // that is not -1 has slot 0.
    virtual ModelSectionView* modelSection(int slot) const { return nullptr; }
    virtual PseudoSectionView* pseudoSection(int slot) const { return nullptr; }
    virtual ProfileChartView* profileChart(int slot) const { return nullptr; }
    // A view that goes away takes itself out wherever it is listed.
    virtual void forget(const PaneView* view) {}
};

// The links in use: none until the shell installs its registry.
ViewLinks& viewLinks();
// Installs the links (nullptr restores the empty ones). The caller keeps ownership.
void setViewLinks(ViewLinks* links);

}  // namespace quor
