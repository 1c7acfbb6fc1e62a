#include "catalogue/moved_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

// The file and the folder that holds it.
constexpr std::size_t kShortestTail = 2;
// Enough for the mount points one card goes through in a session.
constexpr std::size_t kRememberedMoves = 8;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }

// The steps of an absolute path of a file, without empty ones; none for a
// path that is not absolute, ends in "/", is too long, holds control
// characters or steps back.
std::optional<std::vector<std::string_view>> StepsOf(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.back() == '/' || path.size() >= PATH_MAX ||
      std::ranges::any_of(path, IsControl))
    return std::nullopt;
  std::vector<std::string_view> steps;
  for (std::size_t start = 0; start < path.size();) {
    const auto end = std::min(path.find('/', start), path.size());
    const auto step = path.substr(start, end - start);
    start = end + 1;
    if (step == "." || step == "..") return std::nullopt;
    if (!step.empty()) steps.push_back(step);
  }
  return steps;
}

std::string Joined(const std::vector<std::string_view>& steps, std::size_t first, std::size_t last) {
  std::string path;
  for (std::size_t i = first; i < last; ++i) path.append("/").append(steps[i]);
  return path;
}

// Whether `path` is a folder, links followed as opening a file in it would.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The kind of what `path` itself is: a link is a link, never what it names.
bool IsOfKind(const std::string& path, mode_t kind) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

}  // namespace

MovedPaths::MovedPaths(std::u16string_view storageRoot) : root_(text::Utf16ToFileName(storageRoot)) {}

std::optional<std::u16string> MovedPaths::Find(std::u16string_view href) {
  if (root_.empty() || InFolderThatIsThere(href)) return std::nullopt;
  const std::string path = text::Utf16ToFileName(href);
  const auto steps = StepsOf(path);
  if (!steps || steps->size() < kShortestTail) return std::nullopt;
  const auto move = std::ranges::find_if(moves_, [&](const Move& m) {
    return m.droppedSteps + kShortestTail <= steps->size() && Joined(*steps, 0, m.droppedSteps) == m.oldPrefix;
  });
  if (move != moves_.end() && IsFileBelowRoot(*steps, move->droppedSteps)) {
    std::rotate(moves_.begin(), move, move + 1);
    return text::FileNameToUtf16(BelowRoot(*steps, moves_.front().droppedSteps));
  }
  for (std::size_t dropped = 0; dropped + kShortestTail <= steps->size(); ++dropped) {
    if (!IsFileBelowRoot(*steps, dropped)) continue;
    Remember(*steps, dropped);
    return text::FileNameToUtf16(BelowRoot(*steps, dropped));
  }
  return std::nullopt;
}

bool MovedPaths::InFolderThatIsThere(std::u16string_view href) {
  const auto slash = href.rfind(u'/');
  if (slash == std::u16string_view::npos || slash == 0) return false;
  const std::u16string_view folder = href.substr(0, slash);
  if (folder != lastFolder_) {
    lastFolder_.assign(folder);
    lastFolderThere_ = IsFolder(text::Utf16ToFileName(folder));
  }
  return lastFolderThere_;
}

bool MovedPaths::IsFileBelowRoot(const std::vector<std::string_view>& steps, std::size_t first) {
  std::string path = root_;
  // Step by step, so that a link is met as itself before anything is
  // looked up through it.
  for (std::size_t i = first; i + 1 < steps.size(); ++i) {
    path.append("/").append(steps[i]);
    if (folders_.contains(path)) continue;
    if (!IsOfKind(path, S_IFDIR)) return false;
    folders_.insert(path);
  }
  path.append("/").append(steps.back());
  return IsOfKind(path, S_IFREG);
}

std::string MovedPaths::BelowRoot(const std::vector<std::string_view>& steps, std::size_t first) const {
  return root_ + Joined(steps, first, steps.size());
}

void MovedPaths::Remember(const std::vector<std::string_view>& steps, std::size_t droppedSteps) {
  Move move{Joined(steps, 0, droppedSteps), droppedSteps};
  std::erase_if(moves_, [&](const Move& m) { return m.oldPrefix == move.oldPrefix; });
  moves_.insert(moves_.begin(), std::move(move));
  if (moves_.size() > kRememberedMoves) moves_.pop_back();
}

}  // namespace korvane::catalogue
