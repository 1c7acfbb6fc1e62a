// The file:// URI by which a player is told what to play.
#pragma once

#include <string>

namespace korvane::platform {

// The URI of the file at `path` (bytes, made absolute against the working
// folder): every byte but the unreserved characters and "/" percent-encoded.
// Empty when the path is empty or cannot be made absolute.
std::string FileUri(const std::string& path);

}  // namespace korvane::platform
