#include "text/search_fold.h"

#include <algorithm>
#include <array>

namespace korvane::text {
namespace {

// One unit for each code point of a Latin block: its base letter in lower
// case, '*' for a letter spelt with two (kTwoLetters), '.' for a unit that
// stays as it is (a sign, or a letter with no plain base).
constexpr std::u16string_view kLatinFrom00C0 =
    u"aaaaaa*ceeeeiiiidnooooo.ouuuuy**"  // U+00C0
    u"aaaaaa*ceeeeiiiidnooooo.ouuuuy*y"  // U+00E0
    u"aaaaaaccccccccddddeeeeeeeeeegggg"  // U+0100
    u"gggghhhhiiiiiiiiii**jjkkqlllllll"  // U+0120
    u"lllnnnnnnnnnoooooo**rrrrrrssssss"  // U+0140
    u"ssttttttuuuuuuuuuuuuwwyyyzzzzzzs"  // U+0160
    u"bb.....cc.d......ffg...ikkl..nno"  // U+0180
    u"oo..pp.....ttttuu.vyyzz........."  // U+01A0
    u"....*********aaiioouuuuuuuuuu.aa"  // U+01C0
    u"aa**ggggkkoooo..j***gg..nnaa**oo"  // U+01E0
    u"aaaaeeeeiiiioooorrrruuuusstt..hh"  // U+0200
    u".d....aaeeooooooooyylntj..acclts"  // U+0220
    u"z..bu.eejj..rryy"                  // U+0240
    ;
constexpr std::u16string_view kLatinFrom1E00 =
    u"aabbbbbbccddddddddddeeeeeeeeeeff"  // U+1E00
    u"gghhhhhhhhhhiiiikkkkkkllllllllmm"  // U+1E20
    u"mmmmnnnnnnnnoooooooopppprrrrrrrr"  // U+1E40
    u"ssssssssssttttttttuuuuuuuuuuvvvv"  // U+1E60
    u"wwwwwwwwwwxxxxyyzzzzzzhtwy....*."  // U+1E80
    u"aaaaaaaaaaaaaaaaaaaaaaaaeeeeeeee"  // U+1EA0
    u"eeeeeeeeiiiioooooooooooooooooooo"  // U+1EC0
    u"oooouuuuuuuuuuuuuuyyyyyyyy......"  // U+1EE0
    ;
static_assert(kLatinFrom00C0.size() == 0x250 - 0xC0 && kLatinFrom1E00.size() == 0x100);

struct TwoLetters {
  char16_t unit;
  std::u16string_view letters;
};
constexpr auto kTwoLetters = std::to_array<TwoLetters>({
    {0x00C6, u"ae"},  // Æ
    {0x00DE, u"th"},  // Þ
    {0x00DF, u"ss"},  // ß
    {0x00E6, u"ae"},  // æ
    {0x00FE, u"th"},  // þ
    {0x0132, u"ij"},  // Ĳ
    {0x0133, u"ij"},  // ĳ
    {0x0152, u"oe"},  // Œ
    {0x0153, u"oe"},  // œ
    {0x01C4, u"dz"},  // Ǆ
    {0x01C5, u"dz"},  // ǅ
    {0x01C6, u"dz"},  // ǆ
    {0x01C7, u"lj"},  // Ǉ
    {0x01C8, u"lj"},  // ǈ
    {0x01C9, u"lj"},  // ǉ
    {0x01CA, u"nj"},  // Ǌ
    {0x01CB, u"nj"},  // ǋ
    {0x01CC, u"nj"},  // ǌ
    {0x01E2, u"ae"},  // Ǣ
    {0x01E3, u"ae"},  // ǣ
    {0x01F1, u"dz"},  // Ǳ
    {0x01F2, u"dz"},  // ǲ
    {0x01F3, u"dz"},  // ǳ
    {0x01FC, u"ae"},  // Ǽ
    {0x01FD, u"ae"},  // ǽ
    {0x1E9E, u"ss"},  // ẞ
});

static_assert(std::ranges::all_of(kTwoLetters, [](const TwoLetters& r) { return r.letters.size() == 2; }));

constexpr char16_t kFirstCombiningMark = 0x0300;
constexpr char16_t kLastCombiningMark = 0x036F;

// The entry of `unit` in a block table that starts at `first`, or 0.
char16_t InBlock(std::u16string_view table, char16_t first, char16_t unit) {
  if (unit < first || unit - first >= static_cast<int>(table.size())) return 0;
  return table[static_cast<std::size_t>(unit - first)];
}

// A capital of the scripts with simple case pairs, made small; any other
// unit as it is.
char16_t Small(char16_t unit) {
  if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit + 0x20);
  if (unit >= 0x0391 && unit <= 0x03A9 && unit != 0x03A2) return static_cast<char16_t>(unit + 0x20);  // Greek
  if (unit >= 0x0410 && unit <= 0x042F) return static_cast<char16_t>(unit + 0x20);                    // Cyrillic
  if (unit >= 0x0400 && unit <= 0x040F) return static_cast<char16_t>(unit + 0x50);                    // Ѐ .. Џ
  return unit;
}

}  // namespace

void AppendFoldedForSearch(std::u16string& out, std::u16string_view text) {
  // Written in place: a unit folds to at most two.
  const std::size_t start = out.size();
  out.resize(start + 2 * text.size());
  char16_t* next = out.data() + start;
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      *next++ = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
      continue;
    }
    if (unit >= kFirstCombiningMark && unit <= kLastCombiningMark) continue;
    char16_t entry = InBlock(kLatinFrom00C0, 0x00C0, unit);
    if (entry == 0) entry = InBlock(kLatinFrom1E00, 0x1E00, unit);
    if (entry == u'*') {
      const auto* row =
          std::find_if(kTwoLetters.begin(), kTwoLetters.end(), [unit](const TwoLetters& r) { return r.unit == unit; });
      *next++ = row->letters[0];
      *next++ = row->letters[1];
    } else if (entry != 0 && entry != u'.') {
      *next++ = entry;
    } else {
      *next++ = Small(unit);
    }
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
}

}  // namespace korvane::text
