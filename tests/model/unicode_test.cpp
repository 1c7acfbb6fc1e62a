/*
 * Checks fixed-size UTF-16 text and the conversions between UTF-8, UTF-16, wide strings and file
 * names. Text conversions replace what is ill-formed with U+FFFD, whereas file names keep their
 * bytes so that the name still opens the same file.
 */
#include "text/unicode.h"

#include <gtest/gtest.h>

#include "text/fixed_text.h"

namespace korvane::text {
namespace {

TEST(FixedText, CutsToCapacityWithoutSplittingSurrogatePairs) {
  FixedText<4> t;  // three units of text
  EXPECT_FALSE(t.Assign(u"abcd"));
  EXPECT_EQ(t.View(), u"abc");
  // The terminator takes the fourth unit, even when the text was cut.
  EXPECT_EQ(t.CStr()[3], u'\0');
  // U+1F3B5 is a pair; it would straddle the end, so it goes entirely.
  EXPECT_FALSE(t.Assign(u"ab\U0001F3B5"));
  EXPECT_EQ(t.View(), u"ab");
  // One unit and a pair fill the three units exactly, so nothing is cut.
  EXPECT_TRUE(t.Assign(u"a\U0001F3B5"));
  EXPECT_EQ(t.Size(), 3u);
}

TEST(FixedText, AssignWholeRefusesWhatDoesNotFitAndKeepsTheOldText) {
  FixedText<4> t(u"old");
  EXPECT_FALSE(t.AssignWhole(u"toolong"));
  EXPECT_EQ(t.View(), u"old");
  EXPECT_TRUE(t.AssignWhole(u"new"));
  EXPECT_EQ(t.View(), u"new");
}

TEST(Unicode, Utf8RoundTripsEveryPlane) {
  // Takes two, three, four and one bytes in UTF-8, so each sequence length is covered.
  const std::u16string s = u"é€\U0001F3B5x";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  EXPECT_EQ(Utf16ToUtf8(u"é"), "\xC3\xA9");
  EXPECT_EQ(WideToUtf16(Utf16ToWide(s)), s);
  // One wide character, not two: this expects a wchar_t of 32 bits, as on Linux.
  EXPECT_EQ(Utf16ToWide(u"\U0001F3B5"), std::wstring(1, static_cast<wchar_t>(0x1F3B5)));
}

TEST(Unicode, IllFormedInputNeverEscapesAsGarbage) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"\xC3\xA9", true},
      {"\xC3", false},              // cut sequence
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // encoded surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE9t\xE9", false},         // Windows-1252 "été"
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(Unicode, InvalidUtf8LineReadsAsWindows1252) {
  // One invalid sequence makes the whole line Windows-1252, where 0x80 is the euro sign.
  EXPECT_EQ(DecodeLine("\xE9t\xE9 \x80"), u"été €");
  EXPECT_EQ(DecodeLine("\xC3\xA9t\xC3\xA9"), u"été");
}

}  // namespace
}  // namespace korvane::text

namespace korvane::text {
namespace {

TEST(Unicode, FileNamesThatAreNotUtf8SurviveTheRoundTrip) {
  for (std::string name : {"plain.mp3", "\xC3\xA9t\xC3\xA9.mp3", "\xE9t\xE9.mp3", "a\xFF\xFE", "\xF0\x9F\x8E\xB5"}) {
    EXPECT_EQ(Utf16ToFileName(FileNameToUtf16(name)), name);
  }
  // The byte is kept as 0xDC00 + 0xE9, a lone low surrogate. Valid UTF-8 cannot produce one, so
  // the way back is unambiguous.
  EXPECT_EQ(FileNameToUtf16("\xE9"), std::u16string(1, char16_t{0xDCE9}));
}

}  // namespace
}  // namespace korvane::text
