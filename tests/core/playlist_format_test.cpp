#include "catalogue/playlist_format.h"

#include <gtest/gtest.h>

#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

// Writing spells four characters as entities and keeps the apostrophe, as
// values stand between double quotes; reading takes all five back.
TEST(PlaylistFormat, TheWrittenEntitiesReadBackAndTheApostropheStaysAsItIs) {
  const struct {
    const char16_t* value;
    const char16_t* written;
  } cases[] = {
      // clang-format off
      {u"Tom & Jerry", u"Tom &amp; Jerry"},
      {u"<a>", u"&lt;a&gt;"},
      {u"\"q\"", u"&quot;q&quot;"},
      {u"it's", u"it's"},
      {u"a\nb\tc\x7f", u"a b c "},
      {u"&amp;", u"&amp;amp;"},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::U8(c.value));
    EXPECT_EQ(playlist::EscapeValue(c.value), c.written);
  }
  EXPECT_EQ(playlist::UnescapeValue(u"&amp;&lt;&gt;&quot;&apos;"), u"&<>\"'");
  for (const char16_t* value : {u"Tom & Jerry", u"<a>", u"\"q\"", u"it's", u"&amp;"})
    EXPECT_EQ(playlist::UnescapeValue(playlist::EscapeValue(value)), value) << text::U8(value);
}

TEST(PlaylistFormat, AFormStartsALineOnlyAtItsFirstCharacterAndInItsLetterCase) {
  EXPECT_TRUE(playlist::StartsWithForm(u"<Author>x</Author>", "<Aut"));
  EXPECT_TRUE(playlist::StartsWithForm(u"<Aut", "<Aut"));
  EXPECT_FALSE(playlist::StartsWithForm(u"<Au", "<Aut"));
  EXPECT_FALSE(playlist::StartsWithForm(u" <Author>", "<Aut"));
  EXPECT_FALSE(playlist::StartsWithForm(u"<author>", "<Aut"));
  // A character beyond ASCII never matches a byte of the form.
  EXPECT_FALSE(playlist::StartsWithForm(u"\u013cAut", "<Aut"));
  EXPECT_TRUE(playlist::StartsWithForm(u"", ""));
}

// The reader knows the writer's lines by these starts, taken from the forms
// it writes; a change of a form's spacing must not change what is read.
TEST(PlaylistFormat, TheReaderKnowsLinesByTheTagAndFirstAttributeOfEachForm) {
  EXPECT_EQ(playlist::kAsxPrefix, "<Asx Version");
  EXPECT_EQ(playlist::kParamPrefix, "<Param Name");
  EXPECT_EQ(playlist::kEntryPrefix, "<Entry");
  EXPECT_EQ(playlist::kEntryEndPrefix, "</Entry");
  EXPECT_EQ(playlist::kFooterPrefix, "</Asx");
  EXPECT_EQ(playlist::TagStart("<Ref href = \"x\"/>"), "<Ref href");
  EXPECT_EQ(playlist::TagStart("no tag"), "no tag");
}

}  // namespace
}  // namespace korvane::catalogue
