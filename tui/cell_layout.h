// Where text lands on a row of character cells: East Asian wide characters
// take two cells, combining marks join the character before them, and
// nothing goes past either edge. Widths come from wcwidth() in the current
// locale, as curses counts them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane::tui {

struct PlacedCell {
  int x = 0;      // the first cell it covers
  int width = 1;  // 1, or 2 for a wide character
  // The character followed by its combining marks (at most four, as a curses
  // cell holds five); a character that cannot be shown becomes '?', and a
  // wide one cut by an edge a blank.
  std::wstring chars;
};

// The cells that `text`, put at column `x`, covers on a row `rowWidth`
// cells wide, left to right.
std::vector<PlacedCell> PlaceText(int x, int rowWidth, std::wstring_view text);

}  // namespace korvane::tui
