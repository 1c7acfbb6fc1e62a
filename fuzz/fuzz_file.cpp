#include "fuzz/fuzz_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace korvane::fuzz {

const std::filesystem::path& PrivateFolder() {
  static const std::filesystem::path folder = [] {
    // In memory where the system offers it: the settings store flushes
    // every file it writes, which on a disk would cost most of the time.
    std::error_code ec;
    std::string pattern = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    pattern += "/korvane-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  // Registered after the path is made, so it runs before the path is gone.
  static const int removal = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  if (removal != 0) std::abort();
  return folder;
}

void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

const std::filesystem::path& WriteInputPath(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = PrivateFolder() / "input";
  WriteBytes(file, data, size);
  return file;
}

const std::u16string& WriteInputFile(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& file = WriteInputPath(data, size);
  // The path is ASCII (the folder patterns and what mkdtemp fills in), so its
  // UTF-16 is unit for unit; this keeps the helper free of Korvane's code for
  // the targets that link none of it.
  static const std::u16string file16(file.native().begin(), file.native().end());
  return file16;
}

}  // namespace korvane::fuzz
