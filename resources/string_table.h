// Korvane's string table: every numbered text the program shows, French at
// number N and English at N + 500, as the resource script of the handset
// program held them. The wording is kept letter for letter, slips included:
// the name of "My Selection" is matched against playlists already on cards,
// and the other texts are what the program's users know.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvane::resources {

struct StringEntry {
  std::uint32_t number;
  std::u16string_view text;
};

// Korvane's texts, sorted by number, each number once.
std::span<const StringEntry> StringTable();

// Copies text `number` of `module` (a table sorted by number) into `buffer`
// the way the platform's string loader does: at most sizeInChars - 1 units,
// never half of a surrogate pair, then a terminator. Returns the units
// copied; 0 when the text is missing or empty, and then the buffer holds an
// empty text. A null buffer or a size below 1 copies nothing and returns 0.
int LoadString(std::span<const StringEntry> module, std::uint32_t number, char16_t* buffer, int sizeInChars);

// The same from Korvane's own table.
int LoadString(std::uint32_t number, char16_t* buffer, int sizeInChars);

}  // namespace korvane::resources
