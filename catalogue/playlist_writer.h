// Writes one playlist file in the program's dialect. A playlist is written
// as CreatePlaylist, one header, any number of entries, WriteFooter and
// ClosePlaylist; only CreatePlaylist and ClosePlaylist decide success.
//
// The file replaces any old one only when ClosePlaylist succeeds: until then
// the bytes go to a temporary file beside it, so a failed or interrupted
// write leaves the old playlist whole. Written as UTF-8 without a byte order
// mark, lines ending in "\n"; values are escaped for the format.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/playlist_format.h"
#include "platform/replacing_file.h"

namespace korvane::catalogue {

class PlaylistWriter {
 public:
  // A writer of given folders and inspected entries alone: without a
  // catalogue a header names no folder and a title entry is refused.
  PlaylistWriter() = default;
  explicit PlaylistWriter(const Catalogue& catalogue) : catalogue_(&catalogue) {}

  bool CreatePlaylist(std::u16string_view path);

  // The ZLDPath line carries the SourceFolder of `albumRow` when the row is
  // 0 or more and its folder is not empty; else it is empty.
  bool WriteHeader(std::u16string_view displayName, bool marked, int albumRow);

  // The same lines with the given folder (also an empty one), or an empty
  // ZLDPath when none is given.
  bool WriteHeaderWithFolder(std::u16string_view displayName, bool marked, std::optional<std::u16string_view> folder);

  // An entry from a title row; its Duration line only when it is not 0.
  // False, with nothing written, for a writer without a catalogue.
  bool WriteTrackEntry(int titleRow);

  // An entry for a file just inspected; the Duration line always.
  bool WriteInspectedEntry(std::u16string_view path, std::u16string_view title, std::u16string_view author,
                           std::uint32_t seconds);

  bool WriteFooter();

  // Flushes and puts the file in place; true only when all of it worked.
  // On false the old file, if any, is still there as it was.
  bool ClosePlaylist();

  // Drops what was written; the old file, if any, stays as it was. For a
  // playlist that turned out to have nothing worth keeping.
  void AbandonPlaylist();

 private:
  bool Write(std::string_view bytes);
  bool WriteValueLine(const playlist::LineForm& form, std::u16string_view value);
  bool WriteEntry(std::u16string_view path, std::u16string_view title, std::u16string_view author,
                  std::optional<std::uint32_t> seconds);

  const Catalogue* catalogue_ = nullptr;
  platform::ReplacingFile file_;
};

}  // namespace korvane::catalogue
