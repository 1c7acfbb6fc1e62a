// The names an album may take. Its playlist is "<name>.asx" at the root of
// a card, and a generated album's folder is "<name>": a card is exFAT or
// FAT32, so the name must be one those hold, and it must not be the name of
// a file that Korvane keeps for itself there.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane::playlists {

enum class AlbumNameFault {
  None,
  Empty,
  LeavesTheFolder,  // holds "/", or is "." or ".."
  RefusedByCards,   // " * : < > ? \ | or a control character, or ends in a dot or a blank
  TooLong,          // over 255 UTF-16 units with ".asx", as exFAT and FAT count
  KorvanesOwn,      // the playlist would be one that Korvane keeps for itself
};

// The first rule that a name typed by the user breaks, in the order above.
AlbumNameFault CheckTypedAlbumName(std::u16string_view name);

// Whether "<name>.asx" is, letter case aside, a file Korvane keeps for itself
// at the root: "temp.asx", which loading leaves out, or the selection's file
// in either language, which every selection overwrites.
bool IsKorvanesOwnPlaylistName(std::u16string_view name);

// The text (French number) that tells the user what is wrong; 0 for None.
std::uint32_t AlbumNameFaultText(AlbumNameFault fault);

}  // namespace korvane::playlists
