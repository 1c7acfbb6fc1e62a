// Playlist files in the writer's own line forms, for tests that need a card
// of albums rather than the reader's corner cases. Values go in verbatim.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/playlist_format.h"

namespace korvane::testing {

struct EntryText {
  std::string title;
  std::string author;
  std::string href;
  std::uint32_t duration = 0;  // 0: no Duration line, as for a title still to estimate
};

inline std::string PlaylistText(std::string_view name, bool marked, const std::vector<EntryText>& entries) {
  namespace f = catalogue::playlist;
  auto line = [](const f::LineForm& form, std::string_view value) {
    return std::string(form.before) + std::string(value) + std::string(form.after);
  };
  std::string text = std::string(f::kAsxHeader) + line(f::kZldPath, "") + line(f::kName, name) +
                     std::string(f::kPlaylistAttribute) + std::string(f::kAllowShuffle);
  if (marked) text += f::kMarker;
  for (const auto& e : entries) {
    text += f::kEntryOpen;
    text += line(f::kTitle, e.title) + line(f::kAuthor, e.author) + line(f::kRef, e.href);
    if (e.duration != 0) text += line(f::kDuration, f::FormatAsxDuration(e.duration));
    text += f::kEntryClose;
  }
  return text + std::string(f::kFooter);
}

}  // namespace korvane::testing
