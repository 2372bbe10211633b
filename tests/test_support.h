// Helpers shared by the tests.
#pragma once

#include <string>

namespace quor::test {

// Path of a fixture under tests/data.
inline std::string dataPath(const std::string& name) { return std::string(QUOR_TEST_DATA_DIR) + "/" + name; }

}  // namespace quor::test
