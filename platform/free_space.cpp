/*
 * Multiplies the free block count that statvfs reports by the block size.
 */
#include "platform/free_space.h"

#include <sys/statvfs.h>

#include <limits>

namespace korvane::platform {

std::uint64_t FreeBytes(const std::string& path) {
  struct statvfs st {};
  if (path.empty() || ::statvfs(path.c_str(), &st) != 0) return 0;
  std::uint64_t bytes = 0;
  // A product beyond 64 bits becomes the largest value instead of wrapping round.
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(st.f_bavail), static_cast<std::uint64_t>(st.f_frsize), &bytes))
    return std::numeric_limits<std::uint64_t>::max();
  return bytes;
}

}  // namespace korvane::platform
