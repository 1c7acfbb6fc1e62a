// An album and a title of the catalogue as korvane-inspect's JSON gives
// them, the same in every command that lists them.
#pragma once

#include "app/inspect/json.h"
#include "catalogue/catalogue.h"

namespace korvane::inspect {

// Opens an album's object with its "DisplayName", "SourceFolder" and
// "Marked"; the caller adds what else it shows and closes the object.
JsonWriter& BeginAlbumJson(JsonWriter& json, const catalogue::AlbumRecord& album);

// Appends {"Title", "Author", "Href", "Duration"} of `track` to `json`.
JsonWriter& TrackJson(JsonWriter& json, const catalogue::TrackRecord& track);

}  // namespace korvane::inspect
