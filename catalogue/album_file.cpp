/*
 * Drives the caller's reader through one playlist, with no duration estimates or search for moved
 * files.
 */
#include "catalogue/album_file.h"

namespace korvane::catalogue {

int ReadAlbumFile(Catalogue& catalogue, PlaylistReader& reader, std::u16string_view path) {
  if (catalogue.AlbumCount >= MaxAlbums) return -1;
  if (!reader.OpenPlaylist(path)) return -1;
  const int row = reader.ReadAlbumParameters(path, catalogue.AlbumCount);
  if (row >= 0) {
    // Counted only after the parameters were read, so a refused file uses up no row.
    ++catalogue.AlbumCount;
    reader.ReadMarker(row);
    while (!reader.AtEnd())
      if (reader.ReadEntry(row)) CommitTrackRow(catalogue);
  }
  reader.ClosePlaylist();
  return row;
}

}  // namespace korvane::catalogue
