/*
 * Checks that EngineComputeStation does nothing while no entry point is registered and calls a
 * registered computeStation with its flags; the saved entry points are restored at the end.
 */
#include "core/project/engine.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(Engine, UnregisteredCallsDoNothingRegisteredOnesAreUsed) {
    const EngineEntryPoints saved = engine();
    engine() = {};
    StationData s;
    EngineComputeStation(s, true, true);  // no engine: no effect
    EXPECT_EQ(s.misfit, 0.0);
    engine().computeStation = [](StationData& st, bool, bool withMisfit) { st.misfit = withMisfit ? 5 : 1; };
    EngineComputeStation(s, false, true);
    EXPECT_EQ(s.misfit, 5);
    engine() = saved;
}

}  // namespace
}  // namespace quor
