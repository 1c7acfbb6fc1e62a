#include "catalogue/album_loader.h"

#include <string>

#include "catalogue/asx_element.h"
#include "platform/directory.h"
#include "platform/same_file.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

// The one-title playlist the program writes for itself; never an album.
bool IsTemporaryPlaylist(std::string_view name) { return platform::MatchesPattern(name, "temp.asx"); }

// The entries left in the file, each read into a row that is not kept:
// with a table full, what tells a complete album from one that lost titles,
// and how many titles the user does not see.
int CountRemainingEntries(PlaylistReader& reader, int row) {
  int entries = 0;
  while (!reader.AtEnd()) entries += reader.ReadEntry(row) ? 1 : 0;
  return entries;
}

// A playlist the album table has no room for: counted with its entries, so
// the user can be told what is missing.
void CountLeftOut(Catalogue& catalogue, PlaylistReader& reader, std::u16string_view path) {
  if (!reader.OpenPlaylist(path)) return;
  ++catalogue.AlbumsNotShown;
  catalogue.TitlesNotShown += CountRemainingEntries(reader, catalogue.AlbumCount);
  reader.ClosePlaylist();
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

// The name of an album whose file names none: the file's name without
// ".asx" (in any letter case), in the file's own letters. Other tools'
// playlists hold no Name parameter.
std::u16string_view NameOfFile(std::u16string_view path) {
  std::u16string_view name = path.substr(path.rfind(u'/') + 1);  // the whole path when it has no "/"
  constexpr std::u16string_view kExtension = u".asx";
  if (name.size() > kExtension.size() &&
      playlist::EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension))
    name.remove_suffix(kExtension.size());
  return name;
}

}  // namespace

bool ScanStorageRoot(const LoadContext& context, std::u16string_view root) {
  PlaylistReader reader(context.catalogue, root);
  MovedPaths moved(root);
  LoadContext withMoved = context;
  withMoved.movedPaths = &moved;
  std::u16string path;
  for (const auto& entry : platform::ListDirectory(text::Utf16ToFileName(root), "*.asx")) {
    if (!entry.isRegularFile || IsTemporaryPlaylist(entry.name)) continue;
    path.assign(root).append(u"/").append(entry.wideName);
    LoadAlbumFile(withMoved, reader, path);
  }
  return true;
}

int LoadAlbumFile(const LoadContext& context, PlaylistReader& reader, std::u16string_view path) {
  Catalogue& catalogue = context.catalogue;
  if (!NextAlbumRow(catalogue)) {
    CountLeftOut(catalogue, reader, path);
    return -1;
  }
  if (!reader.OpenPlaylist(path)) return -1;
  int row = reader.ReadAlbumParameters(path, catalogue.AlbumCount);
  // Without a Name the reader stands where the entries begin, and a marker
  // counts only after a Name.
  const bool namedAfterFile = row < 0;
  if (namedAfterFile)
    row = reader.NameAlbum(path, catalogue.AlbumCount, NameOfFile(path));
  else
    reader.ReadMarker(row);
  if (row >= 0) {
    ++catalogue.AlbumCount;
    if (!context.mySelectionName.empty() && catalogue.Albums[row].DisplayName == context.mySelectionName &&
        IsSelectionFile(context, path))
      catalogue.MySelectionIndex = row;
    // Once the title table is full nothing more can be kept: stop reading
    // rather than estimate durations that would be dropped.
    bool titlesLeftOut = false;
    bool titlesMoved = false;
    while (!reader.AtEnd() && catalogue.TrackCount < catalogue.TrackCapacity) {
      if (!reader.ReadEntry(row)) {
        titlesLeftOut = titlesLeftOut || reader.EntryLeftOut();
        continue;
      }
      TrackRecord& track = PendingTrackRow(catalogue);
      // Where a card that moved holds the file now; a path too long for
      // its field keeps the href as read.
      if (context.movedPaths)
        if (const auto moved = context.movedPaths->Find(track.Href.View()))
          titlesMoved = track.Href.AssignWhole(*moved) || titlesMoved;
      std::uint32_t seconds = 0;
      if (track.Duration == 0 && context.estimator.Estimate(track.Href.View(), seconds)) track.Duration = seconds;
      CommitTrackRow(catalogue);
    }
    const int remaining = catalogue.TrackCount >= catalogue.TrackCapacity ? CountRemainingEntries(reader, row) : 0;
    catalogue.TitlesNotShown += remaining;
    titlesLeftOut = titlesLeftOut || remaining > 0;
    // A file that names no album is another tool's: a rewrite would make
    // it ours.
    catalogue.Albums[row].PartlyLoaded = titlesLeftOut || namedAfterFile || !reader.ReadWhole();
    catalogue.Albums[row].TitlesMoved = titlesMoved;
  }
  reader.ClosePlaylist();
  return row;
}

}  // namespace korvane::catalogue
