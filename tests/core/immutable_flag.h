// A file or folder marked immutable (chattr +i) for the life of the object:
// then not even root may rename or remove it, nor make or remove anything
// in it if it is a folder, so a move or a mkdir fails where a test wants it
// to. Only root may set the flag, on a file system that knows it (ext4).
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace korvane::testing {

class ImmutableFlag {
 public:
  explicit ImmutableFlag(const std::filesystem::path& path) : path_(path) { held_ = Change(true); }
  // Cleared again, so that the test's folder can be removed.
  ~ImmutableFlag() {
    if (held_) Change(false);
  }
  ImmutableFlag(const ImmutableFlag&) = delete;
  ImmutableFlag& operator=(const ImmutableFlag&) = delete;

  // False where the flag could not be set: the test then skips.
  bool Held() const { return held_; }

 private:
  bool Change(bool on) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool changed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    changed = changed && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return changed;
  }

  std::filesystem::path path_;
  bool held_ = false;
};

}  // namespace korvane::testing
