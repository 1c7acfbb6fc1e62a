/*
 * Reads a folder through one open descriptor, keeps the names that match a pattern, describes each
 * from its own metadata and sorts the result. Matching and sorting share Fold, so both treat
 * letter case alike. Sorting comes last because readdir promises no order.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "text/unicode.h"

namespace korvane::platform {
namespace {

// Works on unsigned bytes and leaves those above ASCII alone, so the locale plays no part and
// UTF-8 names sort after ASCII ones.
unsigned char Fold(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
}

// Folded bytes first; names equal but for case then by plain bytes, so that
// the order is total and the same on every run.
bool FoldedLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]);
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::uint32_t Attributes(std::string_view name, const struct stat& st) {
  std::uint32_t attributes = 0;
  if (S_ISLNK(st.st_mode)) attributes |= kAttributeReparsePoint;
  if (S_ISDIR(st.st_mode)) attributes |= kAttributeDirectory;
  // A link's own mode bits do not tell whether its target may be written, so a link is not marked
  // read-only.
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) attributes |= kAttributeReadOnly;
  if (name.starts_with('.')) attributes |= kAttributeHidden;
  return attributes;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  // Greedy matching with one point to return to: the last "*" seen.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // On a mismatch the last "*" takes one more character and matching resumes behind it.
      // "*.asx" on "x.a.asx" first matches ".a", fails at the second dot, goes back, and then
      // matches ".asx" from there to the end.
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && Fold(pattern[p]) == Fold(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<DirectoryEntry> ListDirectory(const std::string& folder, std::string_view pattern) {
  std::vector<DirectoryEntry> entries;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return entries;
  // On success the stream owns fd and closedir closes it; on failure fd is still ours and is
  // closed by hand.
  const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
  if (!dir) {
    ::close(fd);
    return entries;
  }
  while (const dirent* d = ::readdir(dir.get())) {
    const std::string_view name = d->d_name;
    if (name == "." || name == ".." || !MatchesPattern(name, pattern)) continue;
    struct stat st {};
    // Looks the name up in the folder already open, so a folder renamed meanwhile does not lead
    // elsewhere.
    if (::fstatat(::dirfd(dir.get()), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entries.push_back({std::string(name), text::FileNameToUtf16(name), Attributes(name, st), S_ISREG(st.st_mode)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return FoldedLess(a.name, b.name); });
  return entries;
}

}  // namespace korvane::platform
