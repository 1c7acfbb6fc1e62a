// The programs a test runs, looked up on PATH as the shell does. A test
// that cannot run for want of one says so and names the Debian package that
// gives it; it is skipped, except where the environment variable CI is set:
// there it fails, for CI must prove that every test ran.
//
//   if (const auto missing = korvane::testing::MissingTool("dbus-daemon", "dbus-daemon")) {
//     if (korvane::testing::UnderCi()) FAIL() << *missing;
//     GTEST_SKIP() << *missing;
//   }
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace korvane::testing {

// Whether `tool` is an executable file in one of PATH's folders.
inline bool OnPath(const std::string& tool) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');)
    if (!folder.empty() && ::access((std::filesystem::path(folder) / tool).c_str(), X_OK) == 0) return true;
  return false;
}

// "TOOL is not installed (Debian package PACKAGE)" when `tool` is not on
// PATH; nothing when it is.
inline std::optional<std::string> MissingTool(const std::string& tool, const std::string& package) {
  if (OnPath(tool)) return std::nullopt;
  return tool + " is not installed (Debian package " + package + ")";
}

// Whether a test that cannot run here fails instead of being skipped.
inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace korvane::testing
