/*
 * Checks how text is laid out on a grid of character cells, where a character takes no cell, one
 * or two. CellWidth gives the width of a code point, CellsOf adds widths up, CutToCells shortens a
 * text to a number of cells, and PlaceCells assigns characters to positions in a row. The last two
 * must never show half of a wide character.
 */
#include "text/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/unicode.h"

namespace korvane::text {
namespace {

TEST(CellWidth, WideCombiningAndShownAsQuestionMark) {
  struct Case {
    char32_t cp;
    int width;
    bool question;
  };
  // Characters shown as a question mark have width 1, the cell of the mark itself, even those like
  // U+200B that normally take no room.
  const std::vector<Case> cases = {
      {U'a', 1, false},    {U'é', 1, false},    {U'\u0301', 0, false},                         // combining acute
      {U'漢', 2, false},   {U'가', 2, false},   {U'ｱ', 1, false},                              // halfwidth katakana
      {U'Ａ', 2, false},   {U'😀', 2, false},    {U'🎵', 2, false},      {U'\u20AC', 1, false},  // euro sign
      {U'\n', 1, true},    {0x1B, 1, true},     {0x7F, 1, true},       {0x9B, 1, true},       {0x202E, 1, true},
      {0x2066, 1, true},   {0x200E, 1, true},   {0x061C, 1, true},     {0x200B, 1, true},     {0x200D, 1, true},
      {0x2060, 1, true},   {0xFEFF, 1, true},   {0x2029, 1, true},     {0xE0041, 1, true},  // a tag character
      {0x20000, 2, false}, {0x3FFFD, 2, false}, {0x10FFFF, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellWidth(c.cp), c.width) << std::hex << static_cast<unsigned>(c.cp);
    EXPECT_EQ(ShownAsQuestionMark(c.cp), c.question) << std::hex << static_cast<unsigned>(c.cp);
  }
}

TEST(CellsOf, CountsCellsNotUnits) {
  EXPECT_EQ(CellsOf(u""), 0);
  EXPECT_EQ(CellsOf(U16("Abba")), 4);
  EXPECT_EQ(CellsOf(U16("坂本龍一")), 8);
  EXPECT_EQ(CellsOf(U16("😀x")), 3);  // two UTF-16 units, two cells
  EXPECT_EQ(CellsOf(U16("e\u0301")), 1);
  EXPECT_EQ(CellsOf(std::u16string(1, char16_t{0xDC9B})), 1);  // a lone surrogate is one U+FFFD
}

TEST(CutToCells, NeverKeepsHalfAWideCharacter) {
  struct Case {
    std::string text;
    int cells;
    std::string kept;
  };
  // Two wide characters fill 4 of 5 cells and a third would need 6, so one cell stays unused. A
  // combining mark has width 0 and still fits when the cells are used up.
  const std::vector<Case> cases = {
      {"abcdef", 3, "abc"},         {"abc", 10, "abc"},      {"abc", 0, ""},  {"abc", -1, ""},
      {"坂本龍一", 5, "坂本"},      {"坂本龍一", 4, "坂本"}, {"a坂", 2, "a"}, {"😀😀", 3, "😀"},
      {"e\u0301f", 1, "e\u0301"},  // the mark stays with its letter
      {"ab\u202Ec", 3, "ab\u202E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U8(CutToCells(U16(c.text), c.cells)), c.kept) << c.text << " " << c.cells;
  }
}

// The row as PlaceCells fills it: '_' for the right half of a wide
// character, '.' for a cell left untouched.
std::string Show(int x, int rowWidth, std::string_view text) {
  std::u16string row(static_cast<std::size_t>(rowWidth), u'.');
  for (const PlacedCell& cell : PlaceCells(x, rowWidth, U16(text))) {
    EXPECT_GE(cell.x, 0);
    EXPECT_LE(cell.x + cell.width, rowWidth);
    // Just the first UTF-16 unit is kept, so the texts given to Show must not contain surrogate
    // pairs.
    row[static_cast<std::size_t>(cell.x)] = cell.chars[0];
    if (cell.width == 2) row[static_cast<std::size_t>(cell.x + 1)] = u'_';
  }
  return U8(row);
}

TEST(PlaceCells, WideCharactersAcrossAnEdgeLeaveBlanks) {
  EXPECT_EQ(Show(0, 6, "漢字"), "漢_字_..");
  // The second character would need cells 5 and 6 of a row that ends at 5, so cell 5 becomes a
  // space, not an untouched dot. Starting at -1, the visible right half is blanked likewise.
  EXPECT_EQ(Show(3, 6, "漢字"), "...漢_ ");
  EXPECT_EQ(Show(-1, 6, "漢ab"), " ab...");
}

TEST(PlaceCells, HiddenAndControlCharactersAreQuestionMarks) {
  EXPECT_EQ(Show(0, 8, "a\u202Eb\u200Bc\u2066"), "a?b?c?..");
  // The escape character alone is replaced; the rest of the sequence is ordinary text.
  EXPECT_EQ(Show(0, 6, "\x1b[2J"), "?[2J..");
}

}  // namespace
}  // namespace korvane::text
