// How much of a terminal row a text takes, counted in cells: East Asian
// wide and fullwidth characters and emoji take two, combining marks none
// (they join the character before them), every other character one.
// Characters the screen must not pass on as they are (controls, bidi
// controls, invisible formatting characters) are drawn as one '?' and so
// take one cell. The tables are this program's own, the same in every
// locale, so a layout measured here is the layout drawn.
//
// Everything that measures or cuts text for the screen goes through here:
// UTF-16 units and bytes are not cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane::text {

// The cells `cp` takes on the screen: 0, 1 or 2.
int CellWidth(char32_t cp);

// True for the characters the screen shows as '?': C0 controls, DEL, C1
// controls, the bidi controls (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069), zero-width spaces and joiners (U+200B-U+200D, U+2060,
// U+FEFF) and the other invisible formatting characters. A bidi override
// would let one name pass for another, an invisible character would make
// two names look alike, and a control would be obeyed by the terminal.
bool ShownAsQuestionMark(char32_t cp);

// The cells `text` takes (lone surrogates count as one U+FFFD each).
int CellsOf(std::u16string_view text);

// The longest start of `text` that fits in `cells` cells, with the
// combining marks of its last character: never half of a wide character.
std::u16string_view CutToCells(std::u16string_view text, int cells);

// One character as drawn on a row.
struct PlacedCell {
  int x = 0;      // the first cell it covers
  int width = 1;  // 1, or 2 for a wide character
  // The character followed by its combining marks (at most four, as a
  // curses cell holds five): '?' for a character shown so, a blank for each
  // cell of a wide character cut by an edge.
  std::u16string chars;
};

// The cells that `text`, put at column `x`, covers on a row `rowWidth`
// cells wide, left to right. Nothing lands outside the row; combining marks
// with no character before them on the row are dropped.
std::vector<PlacedCell> PlaceCells(int x, int rowWidth, std::u16string_view text);

}  // namespace korvane::text
