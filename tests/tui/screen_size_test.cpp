/*
 * Checks the smallest screen that is accepted and the notice for a smaller one, whose wording
 * shortens in steps to suit the width.
 */
#include "tui/screen_size.h"

#include <gtest/gtest.h>

#include "text/unicode.h"
#include "tui/terminal.h"

namespace korvane::tui {
namespace {

TEST(ScreenFits, TheMinimumIsThirtyByTwelve) {
  struct Case {
    int width, height;
    bool fits;
  };
  // Both sides must reach their minimum: 200x5 fails for its height alone, and zero or negative
  // sizes do not fit either.
  const Case cases[] = {
      {30, 12, true},  {80, 24, true}, {29, 12, false}, {30, 11, false},
      {200, 5, false}, {1, 1, false},  {0, 0, false},   {-1, 40, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenFits(c.width, c.height), c.fits) << c.width << "x" << c.height;
  EXPECT_TRUE(ScreenFits(Terminal::kMinWidth, Terminal::kMinHeight));
}

TEST(TooSmallNotice, SaysWhatIsNeededAndWhatThereIsInTheWidthAtHand) {
  struct Case {
    int width, height;
    const char* notice;
  };
  // The widths sit on the edges: the long form at 31x11 takes exactly 31 cells and the middle one
  // at 22x8 exactly 22, so width 21 loses the current size.
  const Case cases[] = {
      {120, 3, "Korvane needs 30x12 (now 120x3)"},
      {31, 11, "Korvane needs 30x12 (now 31x11)"},
      {29, 11, "Needs 30x12 (now 29x11)"},
      {22, 8, "Needs 30x12 (now 22x8)"},
      {21, 8, "Needs 30x12"},
      {10, 2, "30x12"},
      {3, 1, "30x12"},  // cut by the screen
  };
  for (const Case& c : cases) EXPECT_EQ(text::U8(TooSmallNotice(c.width, c.height)), c.notice) << c.width;
}

TEST(TooSmallNotice, SpeaksTheWordsItIsGiven) {
  const TooSmallWords french{u"Korvane a besoin de", u"Il faut", u"maintenant"};
  EXPECT_EQ(text::U8(TooSmallNotice(80, 8, french)), "Korvane a besoin de 30x12 (maintenant 80x8)");
  // Also exactly 31 characters, so the current size is still told.
  EXPECT_EQ(text::U8(TooSmallNotice(31, 8, french)), "Il faut 30x12 (maintenant 31x8)");
  EXPECT_EQ(text::U8(TooSmallNotice(20, 8, french)), "Il faut 30x12");
}

}  // namespace
}  // namespace korvane::tui
