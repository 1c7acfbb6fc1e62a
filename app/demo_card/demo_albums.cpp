/*
 * Reads the card's audio files back and turns the results into playlists. ReadTracks runs once the
 * files are on disk and fills one list for the whole card; WriteAlbum then runs once per album and
 * picks that album's tracks from the list with HoldsTrack. Each ReadTrack points back to its
 * DemoTrack, which carries the folder and selection mark that this choice needs.
 */
#include "app/demo_card/demo_albums.h"

#include <algorithm>

#include "audio/asf_reader.h"
#include "audio/mp3_reader.h"
#include "catalogue/playlist_writer.h"
#include "text/unicode.h"

namespace korvane::demo_card {

bool ReadTracks(std::u16string_view root, resources::Texts& texts, std::vector<ReadTrack>& tracks, std::string& error) {
  audio::Mp3Reader mp3(texts);
  audio::AsfReader wma(texts);
  const auto all = DemoTracks();
  for (auto it = all.begin(); it != all.end(); ++it) {
    const DemoTrack& track = *it;
    // Counts the earlier tracks of the same folder and adds one: "Chœur du soir.wma" comes after
    // two other Jazz tracks and gets 3.
    const auto number = static_cast<std::uint32_t>(
        std::count_if(all.begin(), it, [&](const DemoTrack& t) { return t.folder == track.folder; }) + 1);
    ReadTrack read;
    read.track = &track;
    read.path = TrackPath(root, track);
    bool accepted;
    if (std::holds_alternative<WmaFormat>(track.format)) {
      accepted = wma.Inspect(read.path, number);
      // The texts are copied into `read` because the same reader goes on to inspect the next file.
      read.title = wma.Title.View();
      read.author = wma.Author.View();
      read.seconds = wma.DurationSeconds;
    } else {
      accepted = mp3.InspectPrecise(read.path, number);
      read.title = mp3.Title.View();
      read.author = mp3.Author.View();
      read.seconds = mp3.GetDuration();
    }
    if (!accepted || read.seconds != track.seconds) {
      error = text::U8(read.path) + ": read as " + (accepted ? std::to_string(read.seconds) + " s" : "no audio") +
              ", written as " + std::to_string(track.seconds) + " s";
      return false;
    }
    tracks.push_back(std::move(read));
  }
  return true;
}

bool WriteAlbum(std::u16string_view root, const DemoAlbum& album, std::span<const ReadTrack> tracks,
                catalogue::Catalogue& rows) {
  catalogue::PlaylistWriter writer(rows);
  if (!writer.CreatePlaylist(std::u16string(root) + u"/" + album.playlist + u".asx")) return false;
  std::optional<std::u16string_view> folder;
  if (album.folder) folder = *album.folder;
  writer.WriteHeaderWithFolder(album.name, album.marked, folder);
  // An entry is refused only when its path is too long for a playlist line.
  bool allWritten = true;
  for (const ReadTrack& t : tracks) {
    if (!HoldsTrack(album, *t.track)) continue;
    if (album.form == EntryForm::Inspected) {
      // The writer call stands left of `&& allWritten`, so one refused entry does not keep the
      // later ones from being written.
      allWritten = writer.WriteInspectedEntry(t.path, t.title, t.author, t.seconds) && allWritten;
      continue;
    }
    // Row 0 is a scratch row, overwritten for every title; whatever it held before the call is
    // lost.
    catalogue::TrackRecord& row = rows.Tracks[0];
    row.Title.Assign(t.title);
    row.Author.Assign(t.author);
    // A duration of 0 marks the title as having none, which is what TitleNoDuration asks for.
    row.Duration = album.form == EntryForm::Title ? t.seconds : 0;
    allWritten = row.Href.AssignWhole(t.path) && writer.WriteTrackEntry(0) && allWritten;
  }
  writer.WriteFooter();
  // ClosePlaylist comes first so that the playlist is closed even after a refused entry.
  return writer.ClosePlaylist() && allWritten;
}

}  // namespace korvane::demo_card
