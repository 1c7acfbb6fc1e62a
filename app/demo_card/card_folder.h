// The folder a demo card is written into. The generator writes only into a
// folder it may call its own: a missing or empty one, or one that holds the
// marker of a demo card it wrote before. A user's folder is never touched.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::demo_card {

// The file at the root of every demo card that marks it as one.
inline constexpr std::string_view kMarkerName = ".korvane-demo";

// Leaves `root` an existing folder that holds only the marker: creates it
// when missing, empties it when it is a previous demo card. False, with
// `error` saying why and nothing changed, when `root` is not a folder or
// holds anything without being a demo card.
bool ClaimCardFolder(const std::filesystem::path& root, std::string& error);

// Writes one file of the card whole, creating its folder when needed.
bool WriteCardFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvane::demo_card
