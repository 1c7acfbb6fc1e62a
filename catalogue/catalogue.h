// The in-memory picture of the card: one table of albums, one of titles,
// their counters and the totals of the ticked titles. It is a cache of the
// playlist files: changes go to the files first and the whole catalogue is
// then emptied and loaded again, so no row is ever edited in place and kept.
//
// Each table has a capacity, set when the catalogue is made (from the
// settings) and kept for its life; rows beyond it are read into a spare row
// and dropped, so no input can overflow them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/fixed_text.h"

namespace korvane::catalogue {

// The capacities a catalogue has unless the settings raise them.
inline constexpr int MaxAlbums = 30;
inline constexpr int MaxTracks = 500;
// The most rows a table may have: a tree item holds its row in 16 bits.
inline constexpr int MaxRows = 65535;
// Names, titles and authors: 29 units of text and the terminator.
inline constexpr std::size_t NameChars = 30;
// One read of a playlist line takes at most this many units; any value found
// in such a piece fits a path field, so a path read from a file is never cut.
inline constexpr std::size_t LinePieceChars = 498;
inline constexpr std::size_t PathRoom = LinePieceChars + 2;

using NameText = text::FixedText<NameChars>;
using PathText = text::BoundedText<PathRoom>;
using DurationText = text::FixedText<24>;

// A tree item as the tree view hands it out; 0 means none.
using TreeItemHandle = std::uint32_t;

struct AlbumRecord {
  PathText PlaylistPath;  // the file every rewrite of the album goes to
  PathText SourceFolder;  // folder name relative to the storage root, or empty
  NameText DisplayName;
  TreeItemHandle TreeItem = 0;
  std::int32_t Marked = 0;  // 1: composed by the program from catalogue titles
  // Its file holds more than the catalogue does: the title table was full,
  // a path was too long for its field, or the file held lines the reader
  // could not take whole. Never rewritten from the catalogue.
  bool PartlyLoaded = false;
  // Some of its titles were found where a card that moved holds them now:
  // its file still names them where they were.
  bool TitlesMoved = false;
};

struct TrackRecord {
  PathText Href;               // full path of the audio file
  std::uint32_t Duration = 0;  // seconds; 0: not known, never shown
  NameText Title;
  NameText Author;
  std::int32_t AlbumIndex = 0;
  TreeItemHandle TreeItem = 0;
};

struct SelectionTotals {
  std::int32_t CheckedCount = 0;
  std::int32_t CheckedDuration = 0;  // seconds
  TreeItemHandle SingleChecked = 0;  // the title ticked while no other was
};

// Kinds of tree item, stored in the low half of ItemData.
enum class ItemKind : std::uint16_t { Album = 0, AuthorLine = 1, Title = 2 };

// The 32-bit value stored with every tree item: row * 65536 + kind.
using ItemData = std::uint32_t;

constexpr ItemData MakeItemData(int row, ItemKind kind) {
  return (static_cast<std::uint32_t>(row) << 16) | static_cast<std::uint16_t>(kind);
}
constexpr int ItemRow(ItemData data) { return static_cast<int>(data >> 16); }
constexpr ItemKind ItemKindOf(ItemData data) { return static_cast<ItemKind>(data & 0xFFFFu); }

// Rows of each table; a number outside 1 .. MaxRows is held at the nearer end.
struct Capacity {
  int albums = MaxAlbums;
  int tracks = MaxTracks;
};

// The tables' memory is reserved to their capacities once, so a row never
// moves; rows up to the default capacities exist from the start (about
// 650 KB), the rows beyond them are made as loading first needs them and
// kept, so a large capacity costs only the rows a card fills. Allocate it
// once and keep it.
struct Catalogue {
  explicit Catalogue(Capacity capacity = {});

  std::vector<AlbumRecord> Albums;  // rows 0 .. AlbumCount - 1 are valid
  std::vector<TrackRecord> Tracks;  // rows 0 .. TrackCount - 1 are valid
  std::int32_t AlbumCapacity = MaxAlbums;
  std::int32_t TrackCapacity = MaxTracks;
  std::int32_t AlbumCount = 0;
  std::int32_t TrackCount = 0;
  std::int32_t MySelectionIndex = -1;
  SelectionTotals Totals;
  // What the last loading left out for want of room: playlists beyond the
  // album table, and entries beyond the title table (those of the playlists
  // left out included).
  std::int32_t AlbumsNotShown = 0;
  std::int32_t TitlesNotShown = 0;
  // Where an entry is read while the title table is full.
  TrackRecord SpareTrack;
};

// Empties the counters; row contents stay as they are.
void ResetCatalogue(Catalogue& catalogue);

// Row AlbumCount made ready to be filled, or nothing when the album table is
// full; AlbumCount does not change.
AlbumRecord* NextAlbumRow(Catalogue& catalogue);

// Prepares row TrackCount (or the spare row when the table is full) for a
// new entry of `albumRow` and returns it; TrackCount does not change.
TrackRecord& BeginTrackRow(Catalogue& catalogue, int albumRow);

// The row BeginTrackRow prepared last.
TrackRecord& PendingTrackRow(Catalogue& catalogue);

// Commits the prepared row; false (and nothing counted) when the table is full.
bool CommitTrackRow(Catalogue& catalogue);

TreeItemHandle GetSingleChecked(const Catalogue& catalogue);
TreeItemHandle GetMySelectionItem(const Catalogue& catalogue);

// The "My Selection" playlist's path; empty and false when there is none.
bool GetMySelectionPath(const Catalogue& catalogue, PathText& out);

std::int32_t GetCheckedCount(const Catalogue& catalogue);

// The ticked duration in seconds; also its display form when `out` is given.
std::int32_t GetCheckedDuration(const Catalogue& catalogue, DurationText* out = nullptr);

// "%02dh%02d'%02d\"" with hours, else "%02d'%02d\"": 3845 -> 01h04'05".
void FormatDisplayDuration(std::uint32_t seconds, DurationText& out);

}  // namespace korvane::catalogue
