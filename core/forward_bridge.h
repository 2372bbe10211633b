// Forward-engine globals that the readers and the preparation write (the water layer, the
// electrode geometry): their owner is core/forwardstate.h.
#pragma once

#include "core/forwardstate.h"
