/*
 * Turns albums and titles into the markup lines of a playlist and hands them, piece by piece, to
 * one replacing file. Both header calls end in WriteHeaderWithFolder and both entry calls in
 * WriteEntry, which fix the order of the lines. Blocks return the result of their last write, so
 * the caller learns the outcome of the whole from ClosePlaylist.
 */
#include "catalogue/playlist_writer.h"

#include "catalogue/playlist_format.h"
#include "text/unicode.h"

namespace korvane::catalogue {

bool PlaylistWriter::CreatePlaylist(std::u16string_view path) { return file_.Open(text::Utf16ToFileName(path)); }

bool PlaylistWriter::Write(std::string_view bytes) { return file_.Write(bytes); }

// Only the value is escaped, while it is still UTF-16; the two halves of the form are markup and
// go out as they are.
bool PlaylistWriter::WriteValueLine(const playlist::LineForm& form, std::u16string_view value) {
  Write(form.before);
  Write(text::Utf16ToUtf8(playlist::EscapeValue(value)));
  return Write(form.after);
}

bool PlaylistWriter::WriteHeader(std::u16string_view displayName, bool marked, int albumRow) {
  std::optional<std::u16string_view> folder;
  // A negative row means no album and is caught before Albums is indexed; a row of 0 or more must
  // exist.
  if (catalogue_ && albumRow >= 0 && !catalogue_->Albums[albumRow].SourceFolder.Empty())
    folder = catalogue_->Albums[albumRow].SourceFolder.View();
  return WriteHeaderWithFolder(displayName, marked, folder);
}

bool PlaylistWriter::WriteHeaderWithFolder(std::u16string_view displayName, bool marked,
                                           std::optional<std::u16string_view> folder) {
  Write(playlist::kAsxHeader);
  // ZLDPath has to come before Name and the marker after it, because the reader takes each only on
  // that side of the Name line.
  WriteValueLine(playlist::kZldPath, folder.value_or(u""));
  WriteValueLine(playlist::kName, displayName);
  Write(playlist::kPlaylistAttribute);
  bool ok = Write(playlist::kAllowShuffle);
  if (marked) ok = Write(playlist::kMarker);
  return ok;
}

bool PlaylistWriter::WriteEntry(std::u16string_view path, std::u16string_view title, std::u16string_view author,
                                std::optional<std::uint32_t> seconds) {
  // An entry whose path the reader could not take back whole would name
  // another file; it is left out rather than written cut.
  if (!playlist::HrefFitsLine(path)) return false;
  Write(playlist::kEntryOpen);
  WriteValueLine(playlist::kTitle, title);
  WriteValueLine(playlist::kAuthor, author);
  WriteValueLine(playlist::kRef, path);
  if (seconds) {
    Write(playlist::kDuration.before);
    Write(playlist::FormatAsxDuration(*seconds));
    Write(playlist::kDuration.after);
  }
  return Write(playlist::kEntryClose);
}

bool PlaylistWriter::WriteTrackEntry(int titleRow) {
  if (!catalogue_) return false;
  const TrackRecord& track = catalogue_->Tracks[titleRow];
  std::optional<std::uint32_t> seconds;
  if (track.Duration != 0) seconds = track.Duration;
  return WriteEntry(track.Href.View(), track.Title.View(), track.Author.View(), seconds);
}

bool PlaylistWriter::WriteInspectedEntry(std::u16string_view path, std::u16string_view title,
                                         std::u16string_view author, std::uint32_t seconds) {
  // The number always fills the optional, so 0 seconds still gets a Duration line, while a title
  // row's 0 leaves the optional empty.
  return WriteEntry(path, title, author, seconds);
}

bool PlaylistWriter::WriteFooter() { return Write(playlist::kFooter); }

bool PlaylistWriter::ClosePlaylist() { return file_.Commit(); }

void PlaylistWriter::AbandonPlaylist() { file_.Abandon(); }

}  // namespace korvane::catalogue
