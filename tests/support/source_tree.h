// Where tests find the repository's own files (the shipped assets, fixtures): the source tree the
// build was configured from, which the build passes in as QUIBZY_SOURCE_DIR. It never depends on
// the name the compiler was given for a test's own file, which distribution builds remap.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

inline std::filesystem::path SourceTree() {
  return QUIBZY_SOURCE_DIR;
}

inline std::filesystem::path ShippedAssets() {
  return SourceTree() / "assets";
}

// The build tree the tests were built in (QUIBZY_BUILD_DIR), where the compiled catalogues are.
inline std::filesystem::path BuiltCatalogues() {
  return std::filesystem::path(QUIBZY_BUILD_DIR) / "locale";
}

// Fails the calling test with a message when `path` is missing; use it as
// ASSERT_TRUE(Found(path)) before reading a fixture.
inline ::testing::AssertionResult Found(const std::filesystem::path& path) {
  if (std::filesystem::exists(path))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the test's files are not at " << path << " (QUIBZY_SOURCE_DIR names the source tree)";
}

}  // namespace testsupport
