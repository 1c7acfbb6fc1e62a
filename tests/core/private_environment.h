// The environment of an application under test: its home, settings,
// temporary and runtime folders all inside the test's own folder, so that no
// test reads or clears the files of a Korvane the user is running.
#pragma once

#include <filesystem>

#include "core/temp_dir.h"
#include "platform/user_dirs.h"

namespace korvane::testing {

inline platform::Environment PrivateEnvironment(const TempDir& dir, const std::filesystem::path& card) {
  std::filesystem::create_directories(dir / "tmp");
  std::filesystem::create_directories(dir / "run");
  return {(dir / "home").string(), (dir / "config").string(), card.string(), (dir / "tmp").string(),
          (dir / "run").string()};
}

}  // namespace korvane::testing
