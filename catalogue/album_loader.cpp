#include "catalogue/album_loader.h"

#include <string>

#include "platform/directory.h"
#include "platform/same_file.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

// The one-title playlist the program writes for itself; never an album.
bool IsTemporaryPlaylist(std::string_view name) { return platform::MatchesPattern(name, "temp.asx"); }

// Whether another entry follows, read into the spare row, which is never
// kept: with the title table full, this is what tells a complete album from
// one that lost titles.
bool EntryRemains(PlaylistReader& reader, int row) {
  while (!reader.AtEnd())
    if (reader.ReadEntry(row)) return true;
  return false;
}

// Whether `path` is the file the program writes the selection to, beside
// it; asked of the file system, since a card ignores letter case.
bool IsSelectionFile(const LoadContext& context, std::u16string_view path) {
  if (context.mySelectionFile.empty()) return true;
  const auto slash = path.rfind(u'/');
  if (slash == std::u16string_view::npos) return false;
  std::u16string selection(path.substr(0, slash + 1));
  selection += context.mySelectionFile;
  return platform::SameFile(text::Utf16ToFileName(path), text::Utf16ToFileName(selection));
}

}  // namespace

bool ScanStorageRoot(const LoadContext& context, std::u16string_view root) {
  PlaylistReader reader(context.catalogue, root);
  std::u16string path;
  for (const auto& entry : platform::ListDirectory(text::Utf16ToFileName(root), "*.asx")) {
    if (!entry.isRegularFile || IsTemporaryPlaylist(entry.name)) continue;
    path.assign(root).append(u"/").append(entry.wideName);
    LoadAlbumFile(context, reader, path);
  }
  return true;
}

int LoadAlbumFile(const LoadContext& context, PlaylistReader& reader, std::u16string_view path) {
  Catalogue& catalogue = context.catalogue;
  if (catalogue.AlbumCount >= MaxAlbums) return -1;
  if (!reader.OpenPlaylist(path)) return -1;
  const int row = reader.ReadAlbumParameters(path, catalogue.AlbumCount);
  if (row >= 0) {
    ++catalogue.AlbumCount;
    if (!context.mySelectionName.empty() && catalogue.Albums[row].DisplayName == context.mySelectionName &&
        IsSelectionFile(context, path))
      catalogue.MySelectionIndex = row;
    reader.ReadMarker(row);
    // Once the title table is full nothing more can be kept: stop reading
    // rather than estimate durations that would be dropped.
    bool titlesLeftOut = false;
    while (!reader.AtEnd() && catalogue.TrackCount < MaxTracks) {
      if (!reader.ReadEntry(row)) {
        titlesLeftOut = titlesLeftOut || reader.EntryPathTooLong();
        continue;
      }
      TrackRecord& track = PendingTrackRow(catalogue);
      std::uint32_t seconds = 0;
      if (track.Duration == 0 && context.estimator.Estimate(track.Href.View(), seconds)) track.Duration = seconds;
      CommitTrackRow(catalogue);
    }
    titlesLeftOut = titlesLeftOut || (catalogue.TrackCount >= MaxTracks && EntryRemains(reader, row));
    catalogue.Albums[row].PartlyLoaded = titlesLeftOut || !reader.ReadWhole();
  }
  reader.ClosePlaylist();
  return row;
}

}  // namespace korvane::catalogue
