// Creating the panes of the profile windows and the content of the model table window from
// the registered factories, with plain stub views for what nobody registered.
#pragma once

#include "ui/viewkit/panefactory.h"

namespace quor {

// A pane of the kind on host, showing what display says: the registered view, else a stub that
// shows the kind's name and does nothing.
PaneObject CreatePane(int kind, QWidget* host, DisplayState& display);
// The model table window's content: the registered one, else an empty widget without a grid.
ModelTableContent CreateModelTableContent(QWidget* window);

}  // namespace quor
