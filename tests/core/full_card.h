// Takes the free space of a card in a test: a filler file written until the
// card refuses a single byte, then cut back to give `clusters` of the card's
// allocation units free again. A card refuses a write it cannot take whole,
// so the pieces get smaller towards the end.
#pragma once

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace korvane::testing {

// False when the filler could not be made or cut.
inline bool FillCard(const std::filesystem::path& card, unsigned clusters = 0) {
  struct statvfs fs {};
  const int filler = ::open((card / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (filler < 0 || ::fstatvfs(filler, &fs) != 0) return false;
  const std::string block(64 << 10, 'x');
  off_t size = 0;
  for (std::size_t piece = block.size(); piece > 0; piece /= 2)
    for (ssize_t n; (n = ::write(filler, block.data(), piece)) > 0;) size += n;
  const off_t freed = static_cast<off_t>(clusters) * static_cast<off_t>(fs.f_frsize);
  const bool cut = size >= freed && ::ftruncate(filler, size - freed) == 0 && ::fsync(filler) == 0;
  ::close(filler);
  return cut;
}

}  // namespace korvane::testing
