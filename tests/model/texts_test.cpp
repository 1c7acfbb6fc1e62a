/*
 * Checks the built-in table of French and English texts and the two layers that read it.
 * LoadString copies one entry into a buffer of the caller's and returns the units copied. Texts
 * adds its LanguageOffset to the number asked for, loads that entry into a buffer of its own and
 * returns a pointer, or null if there is nothing to show. Small tables passed in as modules cover
 * the cuts and empty texts that the built-in one does not contain.
 */
#include "resources/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "resources/string_table.h"

namespace korvane {
namespace {

using resources::StringEntry;
using resources::Texts;

// A string view must not be built from a null pointer, so a missing text becomes an empty view and
// shows up as a failed comparison, not a crash.
std::u16string_view View(const char16_t* text) { return text == nullptr ? std::u16string_view() : text; }

// --- Korvane's table --------------------------------------------------------

TEST(StringTable, AscendsAndPairsEveryFrenchTextWithItsEnglishOne) {
  const auto table = resources::StringTable();
  std::set<std::uint32_t> numbers;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      // Strictly less, so a number that occurs twice fails as well as one out of order.
      EXPECT_LT(table[i - 1].number, table[i].number) << "at " << table[i].number;
    }
    numbers.insert(table[i].number);
  }
  // French texts sit in the lower half of each thousand, English 500 above.
  for (const std::uint32_t n : numbers) {
    // For 60008 the remainder is 8, so the partner is 60508; for 604 it is 604, so the partner is
    // 104.
    const bool french = n % 1000 < 500;
    const std::uint32_t partner = french ? n + 500 : n - 500;
    EXPECT_TRUE(numbers.count(partner)) << n << " has no " << (french ? "English" : "French") << " text " << partner;
  }
}

TEST(StringTable, EveryTextIsShownWholeAndHoldsRealLineEndsNotEscapes) {
  for (const StringEntry& e : resources::StringTable()) {
    EXPECT_FALSE(e.text.empty()) << e.number;
    // LoadText keeps 399 units at most, so a longer entry would lose its end on screen.
    EXPECT_LE(e.text.size(), 399u) << e.number << " would be cut by LoadText";
    // These are a backslash followed by a letter or a quote, as left behind when an escape is
    // copied as text.
    for (const std::u16string_view escape : {u"\\n", u"\\r", u"\\\""})
      EXPECT_EQ(e.text.find(escape), std::u16string_view::npos) << e.number;
  }
}

TEST(StringTable, KeepsTheWordingLetterForLetter) {
  struct Case {
    std::uint32_t number;
    std::u16string_view text;
  };
  const Case cases[] = {
      {60008, u"SD Card introuvable ou Espace insuffisant sur la SD Card"},
      {60508, u"SD Card not found or no more space on SD Card"},
      {60003, u"Erreur"},
      {60503, u"Error"},
      {40051, u"MaSelection"},
      {40551, u"MySelection"},
      {40537, u"Unkown Artist"},  // the slip is part of the text
      {40038, u"Piste n°%02u"},   // a format, kept for the caller
      {604, u"Close"},
  };
  for (const Case& c : cases) {
    char16_t buffer[400];
    // The count leaves out the terminator, so a full text of 399 units just fits the 400 of the
    // buffer.
    const int copied = resources::LoadString(c.number, buffer, 400);
    EXPECT_EQ(std::u16string_view(buffer, static_cast<std::size_t>(copied)), c.text) << c.number;
  }
  // Line ends are the characters themselves; the one backslash of 40544 too.
  char16_t buffer[400];
  resources::LoadString(40544, buffer, 400);
  EXPECT_NE(std::u16string_view(buffer).find(u"minutes\n\\Launch"), std::u16string_view::npos);
  resources::LoadString(50029, buffer, 400);
  EXPECT_EQ(std::u16string_view(buffer).substr(0, 33), u"  Logiciel de gestion d'albums\r\n ");
}

// --- LoadString, the platform's loader --------------------------------------

TEST(StringTable, LoadStringCutsTerminatesAndNeverSplitsAPair) {
  // Four units: with a size of 4 one goes to the terminator, and the third unit would be half of
  // the pair, so two are copied.
  const std::u16string withPair = u"ab\U0001F3B5";  // a, b, high, low
  const StringEntry module[] = {{1, withPair}};
  struct Case {
    int size;
    int copied;
    std::u16string_view kept;
  };
  const Case cases[] = {
      {5, 4, withPair},  // room for all four units
      {4, 2, u"ab"},     // three would keep only the high surrogate
      {3, 2, u"ab"},
      {1, 0, u""},  // room for the terminator only
  };
  for (const Case& c : cases) {
    char16_t buffer[8];
    // Filled with a visible character, so that a missing terminator shows up as extra text in the
    // view.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(resources::LoadString(module, 1, buffer, c.size), c.copied) << c.size;
    EXPECT_EQ(std::u16string_view(buffer), c.kept) << c.size;
  }
}

TEST(StringTable, LoadStringOfAMissingTextGivesZeroAndAnEmptyBuffer) {
  // The old content must go even when nothing is found, or a caller that ignores the 0 would show
  // it.
  char16_t buffer[8] = u"stale";
  EXPECT_EQ(resources::LoadString(12345, buffer, 8), 0);
  EXPECT_EQ(buffer[0], u'\0');
  // 40035 does exist, so the 0 here comes from the lack of room, and below from the null buffer.
  EXPECT_EQ(resources::LoadString(40035, buffer, 0), 0);
  EXPECT_EQ(resources::LoadString(40035, nullptr, 8), 0);
}

// --- Texts ------------------------------------------------------------------

TEST(Texts, SelectionNameFollowsTheLanguageAndADamagedOffsetReadsAsEnglish) {
  // With 500 the entry read is 40535, with 0 it is 40035. Other offsets must neither reach an
  // unrelated entry nor overflow the sum, and read as 500.
  struct Case {
    std::int32_t offset;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {500, u"My Selection"},
      {0, u"Ma Sélection"},
      {7, u"My Selection"},
      {-500, u"My Selection"},
      {std::numeric_limits<std::int32_t>::min(), u"My Selection"},
  };
  for (const Case& c : cases) {
    Texts texts;
    texts.LanguageOffset = c.offset;
    EXPECT_EQ(View(texts.LoadText(40035)), c.expected) << c.offset;
    EXPECT_EQ(View(texts.LoadShortText(40035)), c.expected) << c.offset;
  }
}

TEST(Texts, StartsInEnglish) { EXPECT_EQ(View(Texts().LoadText(60003)), u"Error"); }

TEST(Texts, MissingTextGivesNull) {
  Texts texts;
  EXPECT_EQ(texts.LoadText(12345), nullptr);
  EXPECT_EQ(texts.LoadShortText(12345), nullptr);
  // An English number is not a French one: 40535 + 500 has no text.
  EXPECT_EQ(texts.LoadText(40535), nullptr);
  // Adding the offset must not wrap round onto caption 104.
  EXPECT_EQ(texts.LoadText(std::numeric_limits<std::uint32_t>::max() - 395), nullptr);
}

TEST(Texts, EmptyTextGivesNull) {
  // Both languages are present but empty, so the null comes from the empty text and not from a
  // missing number.
  const StringEntry module[] = {{1, u""}, {501, u""}};
  Texts texts(module);
  EXPECT_EQ(texts.LoadText(1), nullptr);
  EXPECT_EQ(texts.LoadShortText(1), nullptr);
}

// Captions and messages have separate buffers, so a message box can be given both pointers at
// once. A pointer from LoadText is good only until the next LoadText on the same object: below,
// message reads the new text without being assigned again.
TEST(Texts, CaptionAndMessageStayValidTogether) {
  Texts texts;
  const char16_t* caption = texts.LoadShortText(60003);
  const char16_t* message = texts.LoadText(60008);
  EXPECT_EQ(View(caption), u"Error");
  EXPECT_EQ(View(message), u"SD Card not found or no more space on SD Card");
  // A second message overwrites the first message, never the caption.
  texts.LoadText(40035);
  EXPECT_EQ(View(caption), u"Error");
  EXPECT_EQ(View(message), u"My Selection");
}

TEST(Texts, CutsMessagesTo399AndCaptionsTo99) {
  const std::u16string longText(500, u'x');
  // 398 + 2 units are one too many for a message, and the next line's 98 + 2 one too many for a
  // caption. Either cut would fall inside the pair.
  const std::u16string pairAtMessageEnd = std::u16string(398, u'm') + u"\U0001F3B5";
  const std::u16string pairAtCaptionEnd = std::u16string(98, u'c') + u"\U0001F3B5";
  // Texts starts with offset 500, so ids 1 to 3 read entries 501 to 503; the lower three hold the
  // same texts.
  const StringEntry module[] = {
      {1, longText},   {2, pairAtMessageEnd},   {3, pairAtCaptionEnd},
      {501, longText}, {502, pairAtMessageEnd}, {503, pairAtCaptionEnd},
  };
  struct Case {
    std::uint32_t id;
    std::size_t message;
    std::size_t caption;
  };
  const Case cases[] = {
      {1, 399, 99},
      {2, 398, 99},  // the pair would straddle unit 399: it goes entirely
      {3, 100, 98},
  };
  Texts texts(module);
  for (const Case& c : cases) {
    EXPECT_EQ(View(texts.LoadText(c.id)).size(), c.message) << c.id;
    EXPECT_EQ(View(texts.LoadShortText(c.id)).size(), c.caption) << c.id;
  }
}

}  // namespace
}  // namespace korvane
