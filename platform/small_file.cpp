/*
 * Reads a bounded regular file into memory through a descriptor that closes itself on every
 * return, and cuts text into lines.
 */
#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvane::platform {

UniqueFd::~UniqueFd() { Close(); }

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-move would close the descriptor it should keep.
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool UniqueFd::Close() {
  if (fd_ < 0) return true;
  // Linux releases the descriptor even when close() fails with EINTR, so
  // it is never retried.
  return ::close(Release()) == 0;
}

SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t limit) {
  using Status = SmallFile::Status;
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) return {errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, {}};
  struct stat st {};
  // Asked of the open descriptor, so the type is that of the file being read even if the path is
  // replaced meanwhile.
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {Status::Unreadable, {}};

  SmallFile file{Status::Read, {}};
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {Status::Unreadable, {}};
    if (n == 0) return file;
    // The bytes held never exceed the limit, so the subtraction cannot wrap: with a limit of 10
    // and 8 held, 2 more fit and 3 are refused.
    if (static_cast<std::size_t>(n) > limit - file.bytes.size()) return {Status::Unreadable, {}};
    file.bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// The views point into the caller's text, which must outlive them. "a\n\nb" gives "a", "" and "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace korvane::platform
