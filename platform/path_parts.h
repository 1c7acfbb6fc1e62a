// A path in bytes split at its last "/": the folder that holds it ("/" for
// "/x", "." for a bare name) and its own name, for the operations that open
// the folder and then work on the name within it.
#pragma once

#include <string>

namespace korvane::platform {

struct PathParts {
  std::string folder;
  std::string name;  // empty for a path ending in "/"
};

inline PathParts SplitPath(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace korvane::platform
