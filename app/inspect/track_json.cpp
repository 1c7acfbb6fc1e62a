/*
 * Writes album and track records as JSON objects, converting their UTF-16 text to UTF-8, and
 * returns the writer it was given so that calls can be chained.
 */
#include "app/inspect/track_json.h"

#include "text/unicode.h"

namespace korvane::inspect {

JsonWriter& BeginAlbumJson(JsonWriter& json, const catalogue::AlbumRecord& album) {
  // Any nonzero Marked becomes true. The object stays open here, unlike in TrackJson.
  return json.BeginObject()
      .Key("DisplayName")
      .String(text::U8(album.DisplayName.View()))
      .Key("SourceFolder")
      .String(text::U8(album.SourceFolder.View()))
      .Key("Marked")
      .Bool(album.Marked != 0);
}

JsonWriter& TrackJson(JsonWriter& json, const catalogue::TrackRecord& track) {
  return json.BeginObject()
      .Key("Title")
      .String(text::U8(track.Title.View()))
      .Key("Author")
      .String(text::U8(track.Author.View()))
      .Key("Href")
      .String(text::U8(track.Href.View()))
      .Key("Duration")
      .Number(track.Duration)
      .EndObject();
}

}  // namespace korvane::inspect
