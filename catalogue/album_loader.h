// Fills the emptied catalogue from the storage root: every "*.asx" file
// there (in name order, letter case ignored; "temp.asx" in any case left
// out; regular files only) becomes an album row, every entry a title row.
// A title without a duration gets one estimated from its audio file, so that
// the tree can show it.
#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/moved_paths.h"
#include "catalogue/playlist_reader.h"

namespace korvane::catalogue {

// Estimates the duration of an audio file (the MP3 reader's estimate).
class DurationEstimator {
 public:
  virtual ~DurationEstimator() = default;
  // True, with `seconds` set, when the file gave a plausible duration.
  virtual bool Estimate(std::u16string_view path, std::uint32_t& seconds) = 0;
};

// For reading playlists as they are, without looking at the audio files.
class NoDurationEstimates final : public DurationEstimator {
 public:
  bool Estimate(std::u16string_view, std::uint32_t&) override { return false; }
};

struct LoadContext {
  Catalogue& catalogue;
  DurationEstimator& estimator;
  // The "My Selection" album's name in the current language (text 40035),
  // compared exactly. Empty: no album is "My Selection" (a missing text must
  // not make an album with an empty name the selection).
  std::u16string_view mySelectionName;
  // The file the program writes the selection to ("MySelection.asx", text
  // 40051 with ".asx"), beside the albums: only the album loaded from that
  // file is the selection, so that another file bearing its name never
  // takes its place. Empty: the name alone decides (one playlist read by
  // itself, as a tool reads it).
  std::u16string_view mySelectionFile = {};
  // Where titles of a card that moved are found; none: hrefs stay as read.
  MovedPaths* movedPaths = nullptr;
};

// Loads every playlist at `root`, a folder path without a trailing "/";
// an absolute href that names nothing becomes the file below `root` that
// its last steps name (see moved_paths.h). True always (a missing or
// unreadable root loads nothing). Once a table is full, further files or
// entries are left out and counted in the catalogue's AlbumsNotShown and
// TitlesNotShown.
bool ScanStorageRoot(const LoadContext& context, std::u16string_view root);

// Loads one playlist file through `reader` (a reader of context.catalogue;
// its storage root maps hrefs written on the handset) into the next album
// row and the following title rows, estimating the durations the file does
// not give. A file without a Name parameter is the album named after the
// file (its name without ".asx", in its own letters). Returns the album
// row, or -1 when the file is not a playlist, its path does not fit its
// field, or the album table is full (a playlist then counts in
// AlbumsNotShown, its entries in TitlesNotShown). Entries beyond the title
// table's capacity are left out and count in TitlesNotShown. The album is
// PartlyLoaded when it must not be rewritten from the catalogue: it lost
// titles, is named after its file, or was not read whole.
int LoadAlbumFile(const LoadContext& context, PlaylistReader& reader, std::u16string_view path);

}  // namespace korvane::catalogue
