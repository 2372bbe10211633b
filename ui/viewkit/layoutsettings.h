// The one flag of the layer edits that the views and the view refresh still share as a global.
// Everything else the views of a layout share is the display state (ui/viewkit/displaystate.h).
#pragma once

namespace quor {

// Cleared by the model chart and the model section while a mouse button is held on them;
// layer edits made meanwhile are not recorded for undo.
inline bool modelMouseUp = true;

}  // namespace quor
