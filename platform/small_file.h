// Reading small files that come from outside: settings, mount tables, sysfs
// attributes. Bounded, and never blocking on something that is not a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

// Owns one file descriptor and closes it.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release();
  // Closes now; false when close() reports an error (a write may be lost).
  bool Close();

 private:
  int fd_ = -1;
};

struct SmallFile {
  enum class Status {
    Read,        // `bytes` holds the whole file
    Missing,     // no such file (or a parent is missing)
    Unreadable,  // exists but is not a regular file, cannot be read, or is over the limit
  };
  Status status = Status::Missing;
  std::string bytes;
};

// Reads the whole of a regular file of at most `limit` bytes. FIFOs and
// devices are refused without reading, so a stray FIFO cannot hang the
// caller; files of /proc and /sys (which report size 0) are read to their end.
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

// The lines of `text` without their "\n"; a last line without one counts.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace korvane::platform
