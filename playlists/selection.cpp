#include "playlists/selection.h"

#include <cassert>
#include <cstdlib>
#include <vector>

#include "catalogue/playlist_writer.h"
#include "platform/same_file.h"
#include "playlists/closest_fill.h"
#include "playlists/draw_order.h"
#include "resources/text_ids.h"
#include "text/unicode.h"

namespace korvane::playlists {
namespace {

using catalogue::PlaylistWriter;
namespace text_id = resources::text_id;

// Writes one "My Selection" playlist around `entries(writer)`: the header
// (the name "My Selection", marked, the ZLDPath of `albumRow` or none for AllAlbums),
// the entries, the footer. False when the file could not be created or put
// in place. A failed close deletes nothing: the writer has already dropped
// its temporary file, nothing half-written remains, and deleting the path
// would only destroy the previous "My Selection" playlist, which is whole.
template <typename Entries>
bool WriteSelectionPlaylist(const SelectionContext& context, std::u16string_view path, int albumRow,
                            const Entries& entries) {
  PlaylistWriter writer(context.catalogue);
  if (!writer.CreatePlaylist(path)) return false;
  writer.WriteHeader(context.texts.Text(text_id::kMySelection), true, albumRow);
  entries(writer);
  writer.WriteFooter();
  return writer.ClosePlaylist();
}

// Puts the cursor on a node drawn at random and returns its title row: one
// call of Random per pick, the position Random() mod count in unsigned
// 32-bit arithmetic.
std::int32_t SeekRandomTitle(const SelectionContext& context) {
  context.list.SeekTo(context.random.Random() % context.list.Count());
  return context.list.Cursor()->value;
}

// The album row a random maker's playlist names in its header: the one
// chosen, or none for a source of several albums.
int HeaderAlbumRow(int selector) { return selector == TickedTitles ? AllAlbums : selector; }

}  // namespace

std::u16string SelectionFileName(resources::Texts& texts) {
  return std::u16string(texts.Text(text_id::kMySelectionFile)) + u".asx";
}

std::u16string SelectionPlaylistPath(std::u16string_view storageRoot, resources::Texts& texts) {
  std::u16string path(storageRoot);
  path += u'/';
  path += SelectionFileName(texts);
  return path;
}

bool IsAnotherAlbumsFile(const catalogue::Catalogue& catalogue, std::u16string_view path) {
  const std::string file = text::Utf16ToFileName(path);
  for (int row = 0; row < catalogue.AlbumCount; ++row)
    if (row != catalogue.MySelectionIndex &&
        platform::SameFile(text::Utf16ToFileName(catalogue.Albums[row].PlaylistPath.View()), file))
      return true;
  return false;
}

void CollectTickedTitles(const SelectionContext& context) {
  assert(context.tree != nullptr);
  context.list.Clear();
  const auto& cat = context.catalogue;
  for (std::int32_t row = 0; row < cat.TrackCount; ++row) {
    const auto item = cat.Tracks[row].TreeItem;
    if (item != catalogue::kNoTreeItem && context.tree->IsTicked(item)) context.list.Append(row);
  }
}

void CollectAlbumTitles(const SelectionContext& context, int selector) {
  const auto& cat = context.catalogue;
  assert(selector == AllAlbums || (selector >= 0 && selector < cat.AlbumCount));
  context.list.Clear();
  for (std::int32_t row = 0; row < cat.TrackCount; ++row) {
    const int album = cat.Tracks[row].AlbumIndex;
    if (selector == AllAlbums ? cat.Albums[album].Marked == 0 : album == selector) context.list.Append(row);
  }
}

void CollectSourceTitles(const SelectionContext& context, int selector) {
  if (selector == TickedTitles)
    CollectTickedTitles(context);
  else
    CollectAlbumTitles(context, selector);
}

int MakeRandomByDuration(const SelectionContext& context, std::u16string_view path, std::int32_t targetSeconds,
                         int selector) {
  if (targetSeconds <= 0) return 0;
  CollectSourceTitles(context, selector);
  const bool written = WriteSelectionPlaylist(context, path, HeaderAlbumRow(selector), [&](PlaylistWriter& writer) {
    // A title goes in when it brings the sum closer to the target (strictly),
    // that is when 0 < d < 2 * (target - sum). Computed in 64 bits so that
    // no duration read from a file can overflow the sum or the differences.
    const std::int64_t target = targetSeconds;
    std::int64_t sum = 0;
    while (context.list.Count() > 0 && sum < target) {
      const std::int32_t row = SeekRandomTitle(context);
      const std::int64_t d = context.catalogue.Tracks[row].Duration;
      if (std::llabs(sum + d - target) < std::llabs(target - sum)) {
        writer.WriteTrackEntry(row);
        sum += d;
      }
      context.list.RemoveAtCursor();  // drawn once, written or not
    }
  });
  return written ? 1 : -1;
}

int MakeRandomByCount(const SelectionContext& context, std::u16string_view path, std::int32_t count, int selector) {
  if (count <= 0) return 0;
  CollectSourceTitles(context, selector);
  const bool written = WriteSelectionPlaylist(context, path, HeaderAlbumRow(selector), [&](PlaylistWriter& writer) {
    for (auto left = static_cast<std::uint32_t>(count); left > 0 && context.list.Count() > 0; --left) {
      writer.WriteTrackEntry(SeekRandomTitle(context));
      context.list.RemoveAtCursor();
    }
  });
  return written ? 1 : -1;
}

int MakeRandomClosest(const SelectionContext& context, std::u16string_view path, std::int32_t targetSeconds,
                      int selector) {
  if (targetSeconds <= 0) return 0;
  CollectSourceTitles(context, selector);
  std::vector<std::int32_t> rows;
  rows.reserve(context.list.Count());
  for (const TrackIndexNode* node = context.list.First(); node; node = node->next) rows.push_back(node->value);
  const std::vector<std::int32_t> drawn = DrawOrder(rows, context.random);
  std::vector<std::int64_t> durations;
  durations.reserve(drawn.size());
  for (const std::int32_t row : drawn) durations.push_back(context.catalogue.Tracks[row].Duration);
  const std::vector<std::size_t> chosen = ClosestFill(durations, targetSeconds);
  const bool written = WriteSelectionPlaylist(context, path, HeaderAlbumRow(selector), [&](PlaylistWriter& writer) {
    for (const std::size_t at : chosen) writer.WriteTrackEntry(drawn[at]);
  });
  return written ? 1 : -1;
}

bool SaveSelectionShuffled(const SelectionContext& context, std::u16string_view path) {
  CollectTickedTitles(context);
  assert(context.list.Count() > 0);
  return WriteSelectionPlaylist(context, path, AllAlbums, [&](PlaylistWriter& writer) {
    while (context.list.Count() > 1) {
      writer.WriteTrackEntry(SeekRandomTitle(context));
      context.list.RemoveAtCursor();
    }
    // The last title left needs no draw.
    if (const TrackIndexNode* last = context.list.First()) writer.WriteTrackEntry(last->value);
  });
}

bool SaveSelectionInOrder(const SelectionContext& context, std::u16string_view path) {
  CollectTickedTitles(context);
  assert(context.list.Count() > 0);
  return WriteSelectionPlaylist(context, path, AllAlbums, [&](PlaylistWriter& writer) {
    for (const TrackIndexNode* node = context.list.First(); node; node = node->next)
      writer.WriteTrackEntry(node->value);
  });
}

}  // namespace korvane::playlists
