// What the demo card holds: its audio files, each with the tag and duration
// it is written with, and its album playlists.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/demo_card/mp3_file.h"
#include "app/demo_card/wma_file.h"

namespace korvane::resources {
class Texts;
}

namespace korvane::demo_card {

struct DemoTrack {
  std::u16string_view folder;  // below the card root; empty for the root itself
  std::u16string_view file;
  std::u16string_view title;  // empty: an MP3 file without a tag
  std::u16string_view author;
  std::uint32_t seconds;
  std::variant<Mp3Format, WmaFormat> format;
  bool inSelection = false;  // one of the titles of the "My Selection" album
};

// Grouped by folder; within a folder in the order album generation lists
// them: the MP3 files by name, then the WMA files by name.
std::span<const DemoTrack> DemoTracks();

// Where `track` lies on the card at `root`.
std::u16string TrackPath(std::u16string_view root, const DemoTrack& track);

// The whole file of `track`.
std::string TrackFileBytes(const DemoTrack& track);

enum class EntryForm {
  Inspected,       // as album generation writes a file it has just read
  Title,           // as a catalogue title is rewritten: its Duration line
  TitleNoDuration  // a title whose duration the playlist does not give
};

struct DemoAlbum {
  std::u16string playlist;  // file name at the card root, without ".asx"
  std::u16string name;
  bool marked = false;
  // The album's folder (its ZLDPath), whose tracks it holds; none for a
  // selection, which holds the tracks marked inSelection.
  std::optional<std::u16string> folder;
  EntryForm form = EntryForm::Inspected;
};

// The albums, "My Selection" named in the language of `texts`.
std::vector<DemoAlbum> DemoAlbums(resources::Texts& texts);

// Whether `album` has `track` among its titles.
bool HoldsTrack(const DemoAlbum& album, const DemoTrack& track);

}  // namespace korvane::demo_card
