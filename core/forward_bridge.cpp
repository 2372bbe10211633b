#include "core/forward_bridge.h"

namespace quor {

// Weak, so that the forward engine's own definition takes precedence when it is linked.
[[gnu::weak]] double waterResistivity = 0.0;

}  // namespace quor
