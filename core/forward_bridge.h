// Forward-engine globals that the readers and the preparation write. Their owner is the
// forward engine's state; until that is part of the core the weak definitions of
// forward_bridge.cpp stand in for it.
#pragma once

namespace quor {

extern double waterResistivity;  // water layer above the electrodes; 0 = none

}  // namespace quor
