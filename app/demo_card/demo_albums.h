// The card's playlists, written through Korvane's own playlist writer from
// what Korvane's own readers make of the files just written, as album
// generation does: the card holds what Korvane itself would write, and a
// file that the readers do not take as it was meant stops the generator.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_card/demo_content.h"
#include "catalogue/catalogue.h"

namespace korvane::resources {
class Texts;
}

namespace korvane::demo_card {

// A track as the readers give it back.
struct ReadTrack {
  const DemoTrack* track = nullptr;
  std::u16string path;  // absolute
  std::u16string title;
  std::u16string author;
  std::uint32_t seconds = 0;
};

// Reads every track of the card at `root` as album generation does in
// precise mode, each with its 1-based number in its folder. False, with
// `error` naming the file, when a reader rejects one or reads another
// duration than the one it was written with.
bool ReadTracks(std::u16string_view root, resources::Texts& texts, std::vector<ReadTrack>& tracks, std::string& error);

// Writes `album` as a playlist at `root` with the tracks it holds, in the
// order given. `rows` lends title rows to the entries written as catalogue
// titles.
bool WriteAlbum(std::u16string_view root, const DemoAlbum& album, std::span<const ReadTrack> tracks,
                catalogue::Catalogue& rows);

}  // namespace korvane::demo_card
