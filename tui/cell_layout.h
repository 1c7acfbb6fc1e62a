// Where text lands on a row of character cells of the terminal. The layout
// is text::PlaceCells, the one the toolkit measures with; this only makes
// sure curses agrees with it: curses counts a character's cells with
// wcwidth() in the current locale, and a character it counts otherwise (or
// cannot show, as any non-ASCII one in the C locale) would move the rest of
// the row. Such a character is shown as '?', in the cells it was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane::tui {

struct PlacedCell {
  int x = 0;      // the first cell it covers
  int width = 1;  // 1, or 2 for a wide character
  // The character followed by its combining marks (at most four, as a curses
  // cell holds five).
  std::wstring chars;
};

// The cells that `text`, put at column `x`, covers on a row `rowWidth`
// cells wide, left to right; every cell of text::PlaceCells is covered.
std::vector<PlacedCell> PlaceText(int x, int rowWidth, std::u16string_view text);

}  // namespace korvane::tui
