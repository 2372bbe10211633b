// Where the profile windows get their panes from: the view libraries register one factory per
// pane kind (and one for the model table window's content); the window layout asks
// CreatePane (ui/viewkit/panes.h), which falls back to a plain stub pane for a kind that
// nobody registered. A factory hands its view the display state of the window layout (owned by
// the main window), which the view keeps and reads. Header-only: a view library registers
// without linking the main window.
//
// A view library registers from a static object of one of its .cpp files, e.g.
//
//     namespace {
//     const bool registered = [] {
//         quor::RegisterPaneFactory(quor::PaneModelChart, [](QWidget* host, quor::DisplayState& display) {
//             auto* chart = new TModelChart(display, host);
//             return quor::PaneObject{chart, chart};
//         });
//         return true;
//     }();
//     }
//
// (the program links the view libraries whole, so such objects are never dropped).
#pragma once

#include <array>
#include <functional>

#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewinterfaces.h"

class QWidget;

namespace quor {

// One pane: the widget placed in the window's pane host (owned by that host) and its view
// interface (usually the same object).
struct PaneObject {
    QWidget* widget = nullptr;
    PaneView* view = nullptr;
};
using PaneFactory = std::function<PaneObject(QWidget* host, DisplayState& display)>;

inline std::array<PaneFactory, PaneKindCount>& paneFactories() {
    static std::array<PaneFactory, PaneKindCount> factories;
    return factories;
}

// Registers the factory of a pane kind (a later registration replaces an earlier one; an
// empty function restores the stub).
inline void RegisterPaneFactory(int kind, PaneFactory factory) {
    if (kind >= 0 && kind < PaneKindCount) paneFactories()[static_cast<size_t>(kind)] = std::move(factory);
}

// The content of the model table window: its widget (owned by the window) and its layer grid.
struct ModelTableContent {
    QWidget* widget = nullptr;
    LayerGridView* grid = nullptr;
};
using ModelTableFactory = std::function<ModelTableContent(QWidget* window)>;

inline ModelTableFactory& modelTableFactory() {
    static ModelTableFactory factory;
    return factory;
}
inline void RegisterModelTableFactory(ModelTableFactory factory) { modelTableFactory() = std::move(factory); }

}  // namespace quor
