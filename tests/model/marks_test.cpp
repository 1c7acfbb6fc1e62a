/*
 * Checks that FillMarks puts the values, in order, in place of %s and %u, and leaves other percent
 * signs as they are.
 */
#include "text/marks.h"

#include <gtest/gtest.h>

namespace korvane::text {
namespace {

TEST(FillMarks, EachMarkTakesTheNextValueAndValuesAreNeverReadForMarks) {
  // In the row with %d the value goes unused: a value left over is dropped, not appended.
  const struct {
    std::u16string_view text;
    std::initializer_list<std::u16string_view> values;
    std::u16string_view filled;
  } cases[] = {
      {u"Find: %s", {u"abc"}, u"Find: abc"},
      {u"%u album(s) and %u title(s) in %s", {u"3", u"40", u"/a"}, u"3 album(s) and 40 title(s) in /a"},
      {u"Find: %s", {u"%s%u"}, u"Find: %s%u"},  // a typed mark stays as typed
      {u"%s and %s", {u"one"}, u"one and %s"},  // no value left: the mark stays
      {u"no mark", {u"x"}, u"no mark"},
      {u"100% sure, %d %", {u"x"}, u"100% sure, %d %"},
      {u"", {}, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(FillMarks(c.text, c.values), c.filled);
}

}  // namespace
}  // namespace korvane::text
