#include "tui/cell_layout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace korvane::tui {
namespace {

// Widths as a UTF-8 terminal counts them.
class PlaceTextTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    saved_ = previous ? previous : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};

// The row as the cells show it (characters without their marks): '_' for
// the right half of a wide character, '.' for a cell left untouched.
std::wstring Show(int x, int rowWidth, std::u16string_view text) {
  std::wstring row(static_cast<std::size_t>(rowWidth), L'.');
  int last = -1;
  for (const PlacedCell& cell : PlaceText(x, rowWidth, text)) {
    EXPECT_GT(cell.x, last) << "cells go left to right";
    EXPECT_GE(cell.x, 0);
    EXPECT_LE(cell.x + cell.width, rowWidth) << "inside the row";
    row[static_cast<std::size_t>(cell.x)] = cell.chars[0];
    if (cell.width == 2) row[static_cast<std::size_t>(cell.x + 1)] = L'_';
    last = cell.x + cell.width - 1;
  }
  return row;
}

TEST_F(PlaceTextTest, TextIsCutAtBothEdges) {
  struct Case {
    int x;
    std::u16string text;
    std::wstring row;
  };
  const std::vector<Case> cases = {
      {0, u"abc", L"abc..."}, {2, u"abcdef", L"..abcd"}, {-2, u"abcdef", L"cdef.."},
      {6, u"abc", L"......"}, {-9, u"abc", L"......"},   {0, u"", L"......"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.x, 6, c.text), c.row) << c.x;
  }
}

TEST_F(PlaceTextTest, WideCharactersTakeTwoCellsAndNeverOverflow) {
  struct Case {
    int x;
    std::u16string text;
    std::wstring row;
  };
  const std::vector<Case> cases = {
      {0, u"漢字", L"漢_字_.."},
      {1, u"a漢字", L".a漢_字_"},
      // the last cell cannot hold a whole wide character: it is left blank
      {3, u"漢字", L"...漢_ "},
      {5, u"漢", L"..... "},
      // cut on the left, the right half's cell is blank
      {-1, u"漢ab", L" ab..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.x, 6, c.text), c.row) << c.x;
  }
}

TEST_F(PlaceTextTest, CombiningMarksJoinTheCharacterBefore) {
  // "é" written as e + U+0301 takes one cell.
  const std::vector<PlacedCell> cells = PlaceText(0, 6, u"e\u0301t\u0301\u0302");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].chars, L"e\u0301");
  EXPECT_EQ(cells[1].x, 1);
  EXPECT_EQ(cells[1].chars, L"t\u0301\u0302");
  // A curses cell holds five characters: more marks are dropped.
  const std::vector<PlacedCell> many = PlaceText(0, 6, u"a\u0301\u0301\u0301\u0301\u0301\u0301b");
  ASSERT_EQ(many.size(), 2u);
  EXPECT_EQ(many[0].chars.size(), 5u);
  // Marks with nothing before them on the row are dropped.
  EXPECT_EQ(Show(-1, 6, u"a\u0301b"), L"b.....");
  EXPECT_EQ(Show(0, 6, u"\u0301b"), L"b.....");
}

TEST_F(PlaceTextTest, ControlsAndUnshowableCharactersBecomeQuestionMarks) {
  // A line feed or tab would move the curses cursor and clear the row.
  EXPECT_EQ(Show(0, 6, u"a\nb\tc"), L"a?b?c.");
  EXPECT_EQ(Show(0, 6, u"\x1b[2J"), L"?[2J..");
  // Bidi controls and zero-width characters would rearrange or hide
  // letters, so that one name passes for another.
  EXPECT_EQ(Show(0, 6, u"a\u202Eb\u200Bc\u2066"), L"a?b?c?");
  EXPECT_EQ(Show(0, 6, u"\u200E\u200F\u061C\uFEFF\u2060\u200D"), L"??????");
}

TEST(PlaceTextAscii, WithoutUtf8EveryNonAsciiCharacterIsAQuestionMark) {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_CTYPE, "C");
  // A wide character keeps its two cells, so the row is laid out as it was
  // measured: '?' and a blank.
  EXPECT_EQ(Show(0, 6, u"é漢a"), L"?? a..");
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace korvane::tui
