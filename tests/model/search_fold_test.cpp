/*
 * Checks the search folding with fixed samples, with an append to existing text, and with a sweep
 * over the 65536 UTF-16 units. The samples are UTF-8, so they pass through U16 before the fold and
 * U8 after it. The sweep works on units directly, because a lone surrogate is no valid text to
 * convert.
 */
#include "text/search_fold.h"

#include <gtest/gtest.h>

#include <string>

#include "text/unicode.h"

namespace korvane::text {
namespace {

TEST(SearchFold, FoldsCaseAccentsLigaturesAndMarksToPlainSmallLetters) {
  struct Case {
    const char* name;
    const char* folded;
  };
  const Case cases[] = {
      {"ÉTÉ 2024", "ete 2024"},
      {"Noël", "noel"},
      {"Ça ira", "ca ira"},
      {"Ærø", "aero"},
      {"Cœur", "coeur"},
      {"Œuvre", "oeuvre"},
      {"Straße", "strasse"},
      {"STRAẞE", "strasse"},
      {"Þórr", "thorr"},
      {"Łódź", "lodz"},
      {"Dvořák", "dvorak"},
      {"Ørsted Đurđević", "orsted durdevic"},
      {"Ştefan Ţară Ș Ț", "stefan tara s t"},
      {"Nguyễn Phương", "nguyen phuong"},
      {"İstanbul ıi", "istanbul ii"},
      {"ĲSSEL", "ijssel"},
      // decomposed: e + combining acute
      {"e\xcc\x81te\xcc\x81", "ete"},
      // signs and other scripts
      {"AC/DC & Co. (live!)", "ac/dc & co. (live!)"},
      {"½ × 3 ÷ 2 ¿?", "½ × 3 ÷ 2 ¿?"},
      {"ΑΒΓ Ωμέγα", "αβγ ωμέγα"},
      {"ПРИВЕТ Ёлка", "привет ёлка"},
      {"日本語 🎵", "日本語 🎵"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(FoldForSearch(U16(c.name))), c.folded) << c.name;
}

TEST(SearchFold, AppendsToWhatIsThere) {
  std::u16string out = u"x\n";
  AppendFoldedForSearch(out, u"Été");
  EXPECT_EQ(out, u"x\nete");
}

// A name may hold any unit, lone surrogates included: each folds to at
// most two units, and a folded text folds to itself.
TEST(SearchFold, EveryUnitFoldsToAtMostTwoUnitsThatFoldToThemselves) {
  // The counter is wider than char16_t, since a 16-bit one would wrap from 0xFFFF to 0 and never
  // leave the loop.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string one(1, static_cast<char16_t>(unit));
    const std::u16string folded = FoldForSearch(one);
    // ß and Æ reach the limit, as ss and ae. ASSERT ends the sweep at the first unit that fails.
    ASSERT_LE(folded.size(), 2u) << std::hex << static_cast<unsigned>(unit);
    ASSERT_EQ(FoldForSearch(folded), folded) << std::hex << static_cast<unsigned>(unit);
  }
}

}  // namespace
}  // namespace korvane::text
