// Writes a file that replaces another only when it is complete: the bytes go
// to a temporary file in the same folder, which is flushed to the disk and
// renamed over the target by Commit(). Until then, and whenever anything
// fails, the old file stays exactly as it was and no temporary file remains.
//
// Everything after Open() happens relative to the folder opened there, so a
// folder that is moved or unmounted meanwhile never sends a rename or an
// unlink somewhere else. The temporary file holds an exclusive flock while
// it is open, which tells a live replacement from a killed one's leftover.
#pragma once

#include <string>
#include <string_view>

namespace korvane::platform {

// Temporary files are named ".korvane-tmp-XXXXXX" so that leftovers of a
// killed process are recognisable and can be cleared at the next start.
inline constexpr std::string_view kTempFilePrefix = ".korvane-tmp-";

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // abandons an uncommitted file
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Starts a replacement of `target` (a path in bytes); false when the
  // folder does not exist or cannot be written. The new file takes the
  // permission bits of the regular file it replaces (never a link's target,
  // never set-user-id, set-group-id or sticky), else 0666 less the umask.
  bool Open(const std::string& target);

  // Buffers bytes; false once any write has failed.
  bool Write(std::string_view bytes);

  // Flushes and syncs the file, renames it into place and syncs the folder,
  // so that the new file is on the disk when this returns true.
  bool Commit();

  // Drops the temporary file; the target is left untouched.
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }

 private:
  bool Flush();
  void Close();

  int folderFd_ = -1;
  int fd_ = -1;
  bool failed_ = false;
  std::string targetName_;  // within the folder
  std::string tempName_;    // within the folder
  std::string buffer_;
};

}  // namespace korvane::platform
