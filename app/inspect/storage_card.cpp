// The storage root a command is given, the tables as large as a start of
// Korvane makes them, and the albums on it loaded as a refresh loads them.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/inspect/commands.h"
#include "audio/duration_estimator.h"
#include "audio/mp3_reader.h"
#include "catalogue/album_loader.h"
#include "platform/user_dirs.h"
#include "playlists/selection.h"
#include "resources/text_ids.h"
#include "resources/texts.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "text/unicode.h"

namespace korvane::inspect {

std::optional<std::u16string> StorageRootOf(const std::string& given, std::string& error) {
  std::error_code failed;
  std::string root = std::filesystem::absolute(given, failed).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (failed || root == "/") {
    error = given + ": not a storage root (a folder other than /)";
    return std::nullopt;
  }
  if (!std::filesystem::is_directory(root, failed)) {
    error = given + ": not a folder";
    return std::nullopt;
  }
  return text::FileNameToUtf16(root);
}

catalogue::Capacity CapacitiesOfSettings() {
  settings::Settings s;
  settings::ReadCapacities(
      s, settings::Registry(settings::RegistryFilesIn(platform::ConfigHome(platform::ProcessEnvironment()))));
  return {static_cast<int>(s.MaxAlbums), static_cast<int>(s.MaxTracks)};
}

std::optional<std::u16string> LoadCard(const std::string& given, resources::Texts& texts, catalogue::Catalogue& cat,
                                       std::string& error) {
  auto root = StorageRootOf(given, error);
  if (!root) return std::nullopt;
  // A copy: the lookup's buffer is the next lookup's too.
  const std::u16string mySelection(texts.Text(resources::text_id::kMySelection));
  audio::Mp3Reader mp3(texts);
  audio::Mp3DurationEstimator estimator(mp3);
  const std::u16string mySelectionFile = playlists::SelectionFileName(texts);
  catalogue::ScanStorageRoot({cat, estimator, mySelection, mySelectionFile}, *root);
  return root;
}

}  // namespace korvane::inspect
