#include "catalogue/catalogue.h"

#include <cstdio>

namespace korvane::catalogue {

void ResetCatalogue(Catalogue& catalogue) {
  catalogue.AlbumCount = 0;
  catalogue.TrackCount = 0;
  catalogue.MySelectionIndex = -1;
  catalogue.Totals = SelectionTotals{};
}

TrackRecord& PendingTrackRow(Catalogue& catalogue) {
  return catalogue.TrackCount < MaxTracks ? catalogue.Tracks[catalogue.TrackCount] : catalogue.SpareTrack;
}

TrackRecord& BeginTrackRow(Catalogue& catalogue, int albumRow) {
  TrackRecord& row = PendingTrackRow(catalogue);
  row.Href.Clear();
  row.Title.Clear();
  row.Author.Clear();
  row.Duration = 0;
  row.TreeItem = 0;
  row.AlbumIndex = albumRow;
  return row;
}

bool CommitTrackRow(Catalogue& catalogue) {
  if (catalogue.TrackCount >= MaxTracks) return false;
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
