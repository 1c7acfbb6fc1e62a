// Writes a file that replaces another only when it is complete: the bytes go
// to a temporary file in the same folder, which is flushed to the disk and
// renamed over the target by Commit(). Until then, and whenever anything
// fails, the old file stays exactly as it was and no temporary file remains.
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
  // folder does not exist or cannot be written.
  bool Open(const std::string& target);

  // Buffers bytes; false once any write has failed.
  bool Write(std::string_view bytes);

  // Flushes, syncs and renames into place; true only when all of it worked.
  bool Commit();

  // Drops the temporary file; the target is left untouched.
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }

 private:
  bool Flush();

  int fd_ = -1;
  bool failed_ = false;
  std::string target_;
  std::string temp_;
  std::string buffer_;
};

}  // namespace korvane::platform
