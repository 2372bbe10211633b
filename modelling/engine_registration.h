// Makes the forward engine reachable from the core (see core/engine.h): the program's main and
// the tests that need real responses call this once.
#pragma once

namespace quor {

void RegisterModellingEngine();

}  // namespace quor
