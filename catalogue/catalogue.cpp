/*
 * Keeps the album and title tables that a load fills and the tree reads. A title goes in by steps:
 * BeginTrackRow clears a row, the caller fills it, and CommitTrackRow counts it. Until the commit,
 * PendingTrackRow returns that same row; afterwards it names the next one. The counters, not the
 * vector sizes, say which rows are valid.
 */
#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdio>

namespace korvane::catalogue {
namespace {

// Makes row `row` when it does not exist yet; the memory is reserved, so no
// row moves.
template <typename Row>
Row& RowAt(std::vector<Row>& rows, int row) {
  const auto at = static_cast<std::size_t>(row);
  // Growing stays within the reserved memory only while `row` is below the table's capacity, so
  // callers test that first.
  if (at >= rows.size()) rows.resize(at + 1);
  return rows[at];
}

}  // namespace

Catalogue::Catalogue(Capacity capacity)
    : AlbumCapacity(std::clamp(capacity.albums, 1, MaxRows)), TrackCapacity(std::clamp(capacity.tracks, 1, MaxRows)) {
  Albums.reserve(static_cast<std::size_t>(AlbumCapacity));
  Tracks.reserve(static_cast<std::size_t>(TrackCapacity));
  // A capacity of 10 albums makes 10 rows here; one of 1000 makes 30 and leaves the others to
  // RowAt.
  Albums.resize(static_cast<std::size_t>(std::min(AlbumCapacity, MaxAlbums)));
  Tracks.resize(static_cast<std::size_t>(std::min(TrackCapacity, MaxTracks)));
}

void ResetCatalogue(Catalogue& catalogue) {
  catalogue.AlbumCount = 0;
  catalogue.TrackCount = 0;
  catalogue.MySelectionIndex = -1;
  catalogue.Totals = SelectionTotals{};
  catalogue.AlbumsNotShown = 0;
  catalogue.TitlesNotShown = 0;
}

AlbumRecord* NextAlbumRow(Catalogue& catalogue) {
  if (catalogue.AlbumCount >= catalogue.AlbumCapacity) return nullptr;
  return &RowAt(catalogue.Albums, catalogue.AlbumCount);
}

TrackRecord& PendingTrackRow(Catalogue& catalogue) {
  // With the table full the caller still gets a row to read into, so loading needs no special
  // case.
  if (catalogue.TrackCount >= catalogue.TrackCapacity) return catalogue.SpareTrack;
  return RowAt(catalogue.Tracks, catalogue.TrackCount);
}

TrackRecord& BeginTrackRow(Catalogue& catalogue, int albumRow) {
  TrackRecord& row = PendingTrackRow(catalogue);
  // A row may still hold an entry from before a reset or one never committed, so every field is
  // set anew.
  row.Href.Clear();
  row.Title.Clear();
  row.Author.Clear();
  row.Duration = 0;
  row.TreeItem = 0;
  row.AlbumIndex = albumRow;
  return row;
}

bool CommitTrackRow(Catalogue& catalogue) {
  // The same test as in PendingTrackRow, so the spare row is never counted.
  if (catalogue.TrackCount >= catalogue.TrackCapacity) return false;
  ++catalogue.TrackCount;
  return true;
}

TreeItemHandle GetSingleChecked(const Catalogue& catalogue) { return catalogue.Totals.SingleChecked; }

TreeItemHandle GetMySelectionItem(const Catalogue& catalogue) {
  return catalogue.MySelectionIndex < 0 ? 0 : catalogue.Albums[catalogue.MySelectionIndex].TreeItem;
}

bool GetMySelectionPath(const Catalogue& catalogue, PathText& out) {
  if (catalogue.MySelectionIndex < 0) {
    out.Clear();
    return false;
  }
  out = catalogue.Albums[catalogue.MySelectionIndex].PlaylistPath;
  return true;
}

std::int32_t GetCheckedCount(const Catalogue& catalogue) { return catalogue.Totals.CheckedCount; }

std::int32_t GetCheckedDuration(const Catalogue& catalogue, DurationText* out) {
  if (out) FormatDisplayDuration(static_cast<std::uint32_t>(catalogue.Totals.CheckedDuration), *out);
  return catalogue.Totals.CheckedDuration;
}

void FormatDisplayDuration(std::uint32_t seconds, DurationText& out) {
  const unsigned hours = seconds / 3600, rest = seconds % 3600;
  const unsigned minutes = rest / 60, secs = rest % 60;
  // The largest input gives 1193046 hours, 14 characters in all, which fits.
  char buffer[32];
  if (hours >= 1)
    std::snprintf(buffer, sizeof buffer, "%02uh%02u'%02u\"", hours, minutes, secs);
  else
    std::snprintf(buffer, sizeof buffer, "%02u'%02u\"", minutes, secs);
  std::u16string units;
  for (const char* p = buffer; *p; ++p) units.push_back(static_cast<char16_t>(*p));
  out.Assign(units);
}

}  // namespace korvane::catalogue
