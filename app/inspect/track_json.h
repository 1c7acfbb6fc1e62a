// A title of the catalogue as korvane-inspect's JSON gives it, the same in
// every command that lists titles.
#pragma once

#include "app/inspect/json.h"
#include "catalogue/catalogue.h"

namespace korvane::inspect {

// Appends {"Title", "Author", "Href", "Duration"} of `track` to `json`.
JsonWriter& TrackJson(JsonWriter& json, const catalogue::TrackRecord& track);

}  // namespace korvane::inspect
