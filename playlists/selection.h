// Writing the "My Selection" playlist: the ticked titles of the catalogue
// tree, in catalogue order or shuffled, or a random choice from one album,
// from all of them or from the ticked titles, limited by a number of titles
// or by a target duration, approached as the titles are drawn or as closely
// as the titles allow.
//
// Every operation refills the shared TrackIndexList, then writes a complete
// playlist to the path it is given: the header names it with text 40035
// ("My Selection") and carries the marker, so the next refresh shows it as
// the "My Selection" album. The file replaces the old one only when it was
// written whole; after any failure the previous playlist is still there as it
// was. The callers refresh the catalogue afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/shown_tree.h"
#include "playlists/random_source.h"
#include "playlists/track_index_list.h"
#include "resources/texts.h"

namespace korvane::playlists {

// The album selector for every album that is not marked: those generated
// from folders or written outside the program, never "My Selection" or a
// selection saved under a name of its own.
inline constexpr int AllAlbums = -1;

// The source selector for the ticked titles of the catalogue tree, which the
// random makers then draw from as from all albums; never an album row.
inline constexpr int TickedTitles = -2;

struct SelectionContext {
  catalogue::Catalogue& catalogue;
  // The catalogue as shown, whose ticked titles are the selection; only
  // the selection savers, CollectTickedTitles and the random makers from
  // TickedTitles read it.
  const catalogue::ShownTree* tree;
  resources::Texts& texts;
  TrackIndexList& list;
  RandomSource& random;
};

// "<storageRoot>/<text 40051>.asx": MaSelection.asx with French texts,
// MySelection.asx with English ones.
std::u16string SelectionPlaylistPath(std::u16string_view storageRoot, resources::Texts& texts);

// The selection's file name alone, "<text 40051>.asx".
std::u16string SelectionFileName(resources::Texts& texts);

// Whether the file at `path` was loaded as an album other than "My
// Selection" (a card that ignores letter case holds "myselection.asx" as
// the selection's file): writing the selection there would destroy it.
bool IsAnotherAlbumsFile(const catalogue::Catalogue& catalogue, std::u16string_view path);

// Refills the list with the ticked title rows, in title-table order.
void CollectTickedTitles(const SelectionContext& context);

// Refills the list with the title rows of album row `selector`, or of every
// unmarked album for AllAlbums, in title-table order.
void CollectAlbumTitles(const SelectionContext& context, int selector);

// Refills the list with the titles of a random maker's source: those of
// CollectAlbumTitles for an album row or AllAlbums, those of
// CollectTickedTitles for TickedTitles.
void CollectSourceTitles(const SelectionContext& context, int selector);

// The random makers take titles of `selector` (an album row, AllAlbums or
// TickedTitles) in random order and return 0 when the limit is not positive
// (nothing is written, an existing file stays untouched), -1 when the
// playlist could not be written, 1 when it was. A source without suitable
// titles gives a playlist without entries and 1. The playlist takes the
// folder of the album chosen; from all albums or the ticked titles, none.

// Draws titles until their durations reach `targetSeconds`: a title drawn
// is written when it brings the sum closer to the target, so the playlist
// may end a little over it, or below it when the titles run out. Titles of
// duration 0 are never written.
int MakeRandomByDuration(const SelectionContext& context, std::u16string_view path, std::int32_t targetSeconds,
                         int selector);

// Draws `count` titles, or all of them when there are fewer.
int MakeRandomByCount(const SelectionContext& context, std::u16string_view path, std::int32_t count, int selector);

// Draws every title of the source (one call of Random each, as drawing them
// all by count does), then writes, in drawn order, the titles of the closest
// fill to `targetSeconds` (playlists/closest_fill.h): the total nearest the
// target, the lower of two as near.
int MakeRandomClosest(const SelectionContext& context, std::u16string_view path, std::int32_t targetSeconds,
                      int selector);

// The selection savers write every ticked title once; the caller ensures at
// least one is ticked. They return false when the playlist could not be
// written, and the main window then shows error box 60008 (caption 60003).

// In the order of successive random picks.
bool SaveSelectionShuffled(const SelectionContext& context, std::u16string_view path);

// In title-table order: albums in load order, titles in playlist order.
bool SaveSelectionInOrder(const SelectionContext& context, std::u16string_view path);

}  // namespace korvane::playlists
