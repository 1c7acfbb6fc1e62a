/*
 * Takes over a folder for a new card and writes files into it. ClaimCardFolder has to run first:
 * it judges from the folder's state whether the folder may be emptied, empties it, and ends by
 * writing the marker through WriteCardFile, which serves for the card's other files too. The
 * marker is thus in place before them, and a run that stops after the claim leaves a folder that
 * the next run can claim again.
 */
#include "app/demo_card/card_folder.h"

#include <optional>
#include <system_error>
#include <vector>

#include "platform/replacing_file.h"

namespace korvane::demo_card {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarkerText =
    "This folder is a Korvane demo card written by korvane-demo-card.\n"
    "Each run of korvane-demo-card on it replaces everything it holds.\n";

bool HoldsMarker(const fs::path& root) {
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link with the marker's name does not count
  // as a marker. A missing file or an error yields another file type and so false.
  return fs::is_regular_file(fs::symlink_status(root / kMarkerName, ec));
}

// The entries of `root`, or nothing when it cannot be listed.
std::optional<std::vector<fs::path>> Entries(const fs::path& root) {
  std::error_code ec;
  std::vector<fs::path> entries;
  // The paths are collected before the caller removes anything, so the iteration never runs over a
  // folder that is changing.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) return std::nullopt;
  return entries;
}

}  // namespace

bool ClaimCardFolder(const fs::path& root, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(root, ec);
  if (!fs::exists(status)) {
    if (!fs::create_directories(root, ec)) {
      error = "cannot create " + root.string() + ": " + ec.message();
      return false;
    }
  } else if (!fs::is_directory(status)) {
    error = root.string() + " is not a folder";
    return false;
  } else {
    const auto entries = Entries(root);
    if (!entries) {
      error = "cannot list " + root.string();
      return false;
    }
    if (!entries->empty() && !HoldsMarker(root)) {
      error = root.string() + " is not empty and is no demo card; nothing was changed";
      return false;
    }
    // A previous demo card: all of it goes. Symbolic links are removed, not followed.
    for (const fs::path& entry : *entries) {
      if (fs::remove_all(entry, ec) == static_cast<std::uintmax_t>(-1)) {
        error = "cannot remove " + entry.string() + ": " + ec.message();
        return false;
      }
    }
  }
  if (!WriteCardFile(root / kMarkerName, kMarkerText)) {
    error = "cannot write in " + root.string();
    return false;
  }
  return true;
}

bool WriteCardFile(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  platform::ReplacingFile file;
  // The chain stops at the first failure, so a file whose bytes were not all written is not
  // committed.
  return file.Open(path.string()) && file.Write(bytes) && file.Commit();
}

}  // namespace korvane::demo_card
