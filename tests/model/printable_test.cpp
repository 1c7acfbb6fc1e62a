#include "text/printable.h"

#include <gtest/gtest.h>

#include <string>

#include "text/unicode.h"

namespace korvane::text {
namespace {

// Bytes from outside as the filter passes them on: a terminal must never
// receive a byte it would obey.
TEST(Printable, EveryControlAsACharacterOrARawByteIsShownAsAQuestionMark) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      // C0 and DEL.
      {"escape sequence", "a\x1b[31mred", "a?[31mred"},
      {"OSC 52 clipboard", "\x1b]52;c;aGk=\x07", "?]52;c;aGk=?"},
      {"NUL in the middle", std::string("a\0b", 3), "a?b"},
      {"tab", "a\tb", "a?b"},
      {"line break in a name", "a\nb\rc", "a?b?c"},
      {"DEL", "a\x7f", "a?"},
      // C1 as characters, one '?' for the two bytes.
      {"U+0080", "\xc2\x80", "?"},
      {"CSI U+009B", "x\xc2\x9b[31m", "x?[31m"},
      {"U+009F", "\xc2\x9f", "?"},
      // C1 as raw bytes of a name that is not UTF-8.
      {"bare CSI byte", "x\x9b[31m", "x?[31m"},
      {"bare 0x80", "\x80", "?"},
      {"0x9B after a cut sequence", "\xe2\x9b", "\xe2?"},
      {"0x9B as the last byte of U+201B", "\xe2\x80\x9b", "\xe2\x80\x9b"},
      {"overlong escape", "\xc0\x9b", "\xc0?"},
      // Bidi controls.
      {"U+202E right-to-left override", "txt\xe2\x80\xae.exe", "txt?.exe"},
      {"U+202A", "\xe2\x80\xaa", "?"},
      {"U+2066 isolate", "\xe2\x81\xa6", "?"},
      {"U+2069 pop isolate", "\xe2\x81\xa9", "?"},
      {"U+200E and U+200F marks", "\xe2\x80\x8e\xe2\x80\x8f", "??"},
      {"U+061C Arabic letter mark", "\xd8\x9c", "?"},
      // What passes unchanged.
      {"plain", "Abbey Road - 1969", "Abbey Road - 1969"},
      {"U+00A0 and U+00FF", "\xc2\xa0\xc3\xbf", "\xc2\xa0\xc3\xbf"},
      {"CJK", "\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac"},
      {"emoji outside the first plane", "\xf0\x9f\x8e\xb5", "\xf0\x9f\x8e\xb5"},
      {"U+2029 beside the bidi range", "\xe2\x80\xa9\xe2\x80\xaf", "\xe2\x80\xa9\xe2\x80\xaf"},
      {"U+2065 and U+206A beside the isolates", "\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x81\xa5\xe2\x81\xaa"},
      {"Latin-1 letter of a name that is not UTF-8", "caf\xe9", "caf\xe9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintableBytes(c.bytes), c.shown) << c.what;
    // The file-name form keeps the same bytes through UTF-16.
    EXPECT_EQ(PrintableFileName(FileNameToUtf16(c.bytes)), c.shown) << c.what;
  }
}

TEST(Printable, KeepsALineBreakOnlyWhereOneIsMeant) {
  EXPECT_EQ(PrintableBytes("one\ntwo\x1b", LineBreaks::Keep), "one\ntwo?");
  EXPECT_EQ(PrintableBytes("one\r\ntwo\t", LineBreaks::Keep), "one?\ntwo?");
  EXPECT_EQ(PrintableUtf8(u"a\nb", LineBreaks::Keep), "a\nb");
  EXPECT_EQ(PrintableUtf8(u"a\nb"), "a?b");
}

TEST(Printable, TextsInUtf16AreFilteredAsTheirCharacters) {
  EXPECT_EQ(PrintableUnits(u"a\u009b\u202eb\U0001F3B5\u00e9"), u"a??b\U0001F3B5\u00e9");
  // A lone surrogate standing for a raw C1 byte is one; for another byte it
  // stays, and the UTF-8 form gives U+FFFD for it.
  EXPECT_EQ(PrintableUnits(u"x\xdc9b"), u"x?");
  EXPECT_EQ(PrintableUnits(u"x\xdce9"), u"x\xdce9");
  EXPECT_EQ(PrintableUtf8(u"x\xdce9"), "x\xef\xbf\xbd");
  // A pair whose low half alone would read as a raw C1 byte is a character.
  EXPECT_EQ(PrintableUnits(u"\xd83d\xdc9b"), u"\xd83d\xdc9b");
}

}  // namespace
}  // namespace korvane::text
