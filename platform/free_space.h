// Free space of the volume that holds a path, as the status line shows it.
#pragma once

#include <cstdint>
#include <string>

namespace korvane::platform {

// Bytes available to this user on the volume holding `path` (statvfs:
// f_bavail * f_frsize); 0 when it cannot be read.
std::uint64_t FreeBytes(const std::string& path);

}  // namespace korvane::platform
