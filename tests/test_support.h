// Helpers shared by the tests.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace quor::test {

// Path of a fixture under tests/data.
inline std::string dataPath(const std::string& name) { return std::string(QUOR_TEST_DATA_DIR) + "/" + name; }

// A scratch folder of this test process: ctest runs tests in parallel
// processes, so a fixed name would be shared and removed under a neighbour.
inline std::filesystem::path scratchDir(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

}  // namespace quor::test
