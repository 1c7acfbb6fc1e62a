/*
 * Checks the texts made from track tags and numbers: trimming, shortening to a fixed field, and
 * filling a number into a title format. The results must fit their buffers and stay well-formed
 * UTF-16.
 */
#include "audio/text_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "text/fixed_text.h"
#include "text/unicode.h"

namespace korvane {
namespace {

TEST(AudioTextFields, TrimTrailingSpacesDropsOnlyTrailingU0020) {
  struct Case {
    std::u16string_view in, out;
  };
  const Case cases[] = {
      {u"Hello   ", u"Hello"},        {u"   ", u""},     {u"", u""}, {u"  lead", u"  lead"}, {u"tab\t", u"tab\t"},
      {u"nbsp\u00A0", u"nbsp\u00A0"}, {u"a b ", u"a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(audio::TrimTrailingSpaces(c.in), c.out) << text::U8(c.in);
}

TEST(AudioTextFields, ShortenedTextNeverEndsInHalfAPair) {
  // A character outside the BMP across the 26th unit is dropped whole.
  const std::u16string text = std::u16string(25, u'x') + u"\U0001F3B5" + u"yyy";
  // The field holds 29 units and the text has 25 + 2 + 3 = 30, so 26 units and "..." would remain.
  // Unit 26 is the first half of the pair, so only 25 are kept.
  text::FixedText<30> field;
  audio::StoreTagText(field, text);
  EXPECT_EQ(field, std::u16string(25, u'x') + u"...");
}

TEST(AudioTextFields, NumberedTitleFillsTheTwoDigitFormat) {
  struct Case {
    std::u16string_view format;
    std::uint32_t number;
    std::u16string_view out;
  };
  const Case cases[] = {
      {u"Track n°%02u", 7, u"Track n°07"},
      {u"Track n°%02u", 123, u"Track n°123"},
      {u"Piste n°%02u", 4294967295u, u"Piste n°4294967295"},
      {u"100% %02u", 0, u"100% 00"},  // a lone % stays as it is
      {u"no number", 5, u"no number"},
  };
  for (const Case& c : cases) {
    text::FixedText<30> field;
    audio::StoreNumberedTitle(field, c.format, c.number);
    EXPECT_EQ(field, c.out) << text::U8(c.out);
  }
  // A small buffer is filled, never overrun.
  std::array<char16_t, 6> small{};
  // "Track 07" needs eight units. Six are written, with no terminator, so the view below needs an
  // explicit length.
  ASSERT_EQ(audio::FormatNumbered(u"Track %02u", 7, small), 6u);
  EXPECT_EQ(std::u16string_view(small.data(), 6), u"Track ");
}

}  // namespace
}  // namespace korvane
