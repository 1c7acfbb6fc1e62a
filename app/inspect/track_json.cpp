#include "app/inspect/track_json.h"

#include "text/unicode.h"

namespace korvane::inspect {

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
