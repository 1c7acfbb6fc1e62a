#include "tui/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tui/curses_api.h"

namespace korvane::tui {
namespace {

namespace vk = ui::vk;

struct Key {
  ui::VirtualKey key;
  char32_t text = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

std::vector<Key> Drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (decoder.HasKey()) {
    const ui::KeyEvent event = decoder.TakeKey();
    EXPECT_FALSE(event.up);
    keys.push_back({event.key, event.text});
  }
  return keys;
}

// The keys that characters give when they arrive together, as a terminal
// writes one key's sequence.
std::vector<Key> Decode(std::u32string_view input) {
  KeyDecoder decoder;
  for (char32_t ch : input) decoder.Feed({false, ch, {}});
  decoder.Settle();
  return Drain(decoder);
}

std::vector<Key> DecodeCode(int code) {
  KeyDecoder decoder;
  decoder.Feed({true, static_cast<std::uint32_t>(code), {}});
  return Drain(decoder);
}

struct Case {
  std::u32string input;
  std::vector<Key> keys;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string shown;
    for (char32_t ch : c.input) shown += ch == 0x1B ? std::string("\\e") : std::string(1, static_cast<char>(ch));
    EXPECT_EQ(Decode(c.input), c.keys) << shown;
  }
}

TEST(KeyDecoder, CharactersBecomeTheHandsetKeys) {
  ExpectCases({
      {U"0", {{vk::Digit0, U'0'}}},
      {U"5", {{ui::DigitKey(5), U'5'}}},
      {U"9", {{ui::DigitKey(9), U'9'}}},
      {U"*", {{vk::Star, U'*'}}},
      {U"#", {{vk::Pound, U'#'}}},
      {U"\r", {{vk::Action}}},
      {U"\n", {{vk::Action}}},
      // Backspace is the Back key typing BS, Esc the Back key alone
      {U"\x7f", {{vk::Back, ui::kBackspaceText}}},
      {U"\b", {{vk::Back, ui::kBackspaceText}}},
      {U"\x1b", {{vk::Back}}},
      // typed text for edit boxes, without a key of its own
      {U"a", {{vk::None, U'a'}}},
      {U"é", {{vk::None, U'é'}}},
      {U"漢", {{vk::None, U'漢'}}},
      // and for finding in the tree: blanks, capitals and punctuation too
      {U" ", {{vk::None, U' '}}},
      {U"/", {{vk::None, U'/'}}},
      {U"Z'.", {{vk::None, U'Z'}, {vk::None, U'\''}, {vk::None, U'.'}}},
      // controls that are no key give nothing
      {U"\t", {}},
      {U"\x01", {}},
      {U"\x85", {}},
      {U"\xd800", {}},
      {std::u32string(1, char32_t{0x110000}), {}},
  });
}

TEST(KeyDecoder, CursesKeyCodesBecomeTheHandsetKeys) {
  const std::vector<std::pair<int, Key>> cases = {
      {KEY_F(1), {vk::SoftLeft}},
      {KEY_F(2), {vk::SoftRight}},
      {KEY_F(8), {vk::Star}},
      {KEY_F(9), {vk::Pound}},
      {KEY_F(10), {vk::Record}},
      {KEY_UP, {vk::Up}},
      {KEY_DOWN, {vk::Down}},
      {KEY_LEFT, {vk::Left}},
      {KEY_RIGHT, {vk::Right}},
      {KEY_ENTER, {vk::Action}},
      {KEY_BACKSPACE, {vk::Back, ui::kBackspaceText}},
      {KEY_HOME, {vk::Home}},
      {KEY_END, {vk::End}},
      {KEY_DC, {vk::Delete}},
      // the keypad in application mode, as its sequences below
      {KEY_A1, {ui::DigitKey(7), U'7'}},
      {KEY_A3, {ui::DigitKey(9), U'9'}},
      {KEY_B2, {ui::DigitKey(5), U'5'}},
      {KEY_C1, {ui::DigitKey(1), U'1'}},
      {KEY_C3, {ui::DigitKey(3), U'3'}},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(DecodeCode(code), std::vector<Key>{key}) << code;
  // Keys the handset does not have, Shift+F8 (F20) among them.
  for (int code : {KEY_F(3), KEY_F(11), KEY_F(20), KEY_IC, KEY_NPAGE, KEY_RESIZE, KEY_MOUSE, KEY_MAX + 7})
    EXPECT_EQ(DecodeCode(code), std::vector<Key>{}) << code;
}

TEST(KeyDecoder, EscapeSequencesThatCursesLeavesUndecoded) {
  ExpectCases({
      // cursor keys, normal and application mode
      {U"\x1b[A", {{vk::Up}}},
      {U"\x1b[B", {{vk::Down}}},
      {U"\x1b[C", {{vk::Right}}},
      {U"\x1b[D", {{vk::Left}}},
      {U"\x1bOA", {{vk::Up}}},
      {U"\x1bOD", {{vk::Left}}},
      // Home, End and Delete of xterm, VT220 and rxvt
      {U"\x1b[H", {{vk::Home}}},
      {U"\x1bOF", {{vk::End}}},
      {U"\x1b[1~", {{vk::Home}}},
      {U"\x1b[4~", {{vk::End}}},
      {U"\x1b[8~", {{vk::End}}},
      {U"\x1b[3~", {{vk::Delete}}},
      // function keys of VT220 and rxvt, xterm, the Linux console
      {U"\x1b[11~", {{vk::SoftLeft}}},
      {U"\x1b[12~", {{vk::SoftRight}}},
      {U"\x1bOP", {{vk::SoftLeft}}},
      {U"\x1bOQ", {{vk::SoftRight}}},
      {U"\x1b[[A", {{vk::SoftLeft}}},
      {U"\x1b[[B", {{vk::SoftRight}}},
      {U"\x1b[19~", {{vk::Star}}},
      {U"\x1b[20~", {{vk::Pound}}},
      {U"\x1b[21~", {{vk::Record}}},
      // the numeric keypad in application mode
      {U"\x1bOp", {{vk::Digit0, U'0'}}},
      {U"\x1bOu", {{ui::DigitKey(5), U'5'}}},
      {U"\x1bOy", {{ui::DigitKey(9), U'9'}}},
      {U"\x1bOj", {{vk::Star, U'*'}}},
      {U"\x1bOM", {{vk::Action}}},
  });
}

TEST(KeyDecoder, EveryKeypadKeyInApplicationModeIsItsDigitOrCharacter) {
  ExpectCases({
      {U"\x1bOp", {{vk::Digit0, U'0'}}},
      {U"\x1bOq", {{ui::DigitKey(1), U'1'}}},
      {U"\x1bOr", {{ui::DigitKey(2), U'2'}}},
      {U"\x1bOs", {{ui::DigitKey(3), U'3'}}},
      {U"\x1bOt", {{ui::DigitKey(4), U'4'}}},
      {U"\x1bOu", {{ui::DigitKey(5), U'5'}}},
      {U"\x1bOv", {{ui::DigitKey(6), U'6'}}},
      {U"\x1bOw", {{ui::DigitKey(7), U'7'}}},
      {U"\x1bOx", {{ui::DigitKey(8), U'8'}}},
      {U"\x1bOy", {{ui::DigitKey(9), U'9'}}},
      {U"\x1bOj", {{vk::Star, U'*'}}},
      {U"\x1bOM", {{vk::Action}}},
      // keys the handset lacks type their character, as the main keyboard's do
      {U"\x1bOk", {{vk::None, U'+'}}},
      {U"\x1bOl", {{vk::None, U','}}},
      {U"\x1bOm", {{vk::None, U'-'}}},
      {U"\x1bOn", {{vk::None, U'.'}}},
      {U"\x1bOo", {{vk::None, U'/'}}},
      {U"\x1bOX", {{vk::None, U'='}}},
      // the centre with Num Lock off: xterm in both modes, the Linux console
      {U"\x1bOE", {{ui::DigitKey(5), U'5'}}},
      {U"\x1b[E", {{ui::DigitKey(5), U'5'}}},
      {U"\x1b[G", {{ui::DigitKey(5), U'5'}}},
  });
}

// A key code with the bytes the terminal's entry binds to it.
std::vector<Key> DecodeBound(int code, std::string bound) {
  KeyDecoder decoder;
  decoder.Feed({true, static_cast<std::uint32_t>(code), std::move(bound)});
  return Drain(decoder);
}

TEST(KeyDecoder, KeyCodesAreReadByTheBytesTheyStandForWhatEverTheirName) {
  const int xtermKc2 = KEY_MAX + 12;  // an extended capability's code, made at run time
  const std::vector<std::tuple<int, std::string, Key>> cases = {
      // VT100's entry names its keypad after another layout: 2 is the
      // centre, 7 is F9 (play), 0 and . are corners, the comma is F8 (tick)
      {KEY_B2, "\x1bOr", {ui::DigitKey(2), U'2'}},
      {KEY_F(9), "\x1bOw", {ui::DigitKey(7), U'7'}},
      {KEY_F(10), "\x1bOx", {ui::DigitKey(8), U'8'}},
      {KEY_F(0), "\x1bOy", {ui::DigitKey(9), U'9'}},
      {KEY_C1, "\x1bOp", {vk::Digit0, U'0'}},
      {KEY_A1, "\x1bOq", {ui::DigitKey(1), U'1'}},
      {KEY_C3, "\x1bOn", {vk::None, U'.'}},
      {KEY_F(8), "\x1bOl", {vk::None, U','}},
      // xterm's: corners, the centre, and extended codes (kc2, kpZRO, kpMUL)
      {KEY_A1, "\x1bOw", {ui::DigitKey(7), U'7'}},
      {KEY_B2, "\x1bOu", {ui::DigitKey(5), U'5'}},
      {xtermKc2, "\x1bOr", {ui::DigitKey(2), U'2'}},
      {xtermKc2 + 8, "\x1bOp", {vk::Digit0, U'0'}},
      {xtermKc2 + 6, "\x1bOj", {vk::Star, U'*'}},
      // bytes the table does not know: the code's own meaning
      {KEY_B2, "\x1b[218z", {ui::DigitKey(5), U'5'}},
      {KEY_F(1), "\x1b[M", {vk::SoftLeft}},  // F1 of the SCO console, no mouse report
      {KEY_F(8), "\x1b[W", {vk::Star}},
      {KEY_ENTER, "\x1bOM", {vk::Action}},
  };
  for (const auto& [code, bound, key] : cases) EXPECT_EQ(DecodeBound(code, bound), std::vector<Key>{key}) << code;
  // A code of a key the handset lacks stays without a key.
  EXPECT_EQ(DecodeBound(xtermKc2 + 20, "\x1b[1;5A"), std::vector<Key>{});
}

TEST(KeyDecoder, MouseReportsGiveNoKeyAndHideNoneAfterThem) {
  // An X10 report's three bytes are button and position plus 32: a click
  // at column 21 is '5', which must not quit.
  ExpectCases({
      {U"\x1b[M 5%7", {{ui::DigitKey(7), U'7'}}},
      {U"\x1b[M#99\x1b[M 99\r", {{vk::Action}}},
      {U"\x1b[M\033\033\0332", {{ui::DigitKey(2), U'2'}}},
      // SGR reports end at their M or m
      {U"\x1b[<0;21;5M\x1b[<0;21;5m7", {{ui::DigitKey(7), U'7'}}},
      // cut off: the keys after the pause are keys again
      {U"\x1b[M 5", {}},
  });
  KeyDecoder decoder;
  decoder.Feed({false, 0x1B, {}});
  decoder.Feed({false, U'[', {}});
  decoder.Feed({false, U'M', {}});
  EXPECT_TRUE(decoder.InSequence()) << "the report is read to its end before the keys are handed on";
  decoder.Settle();
  decoder.Feed({false, U'5', {}});
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{{ui::DigitKey(5), U'5'}}));

  // Where the entry knows the report's first bytes, curses hands them over
  // as KEY_MOUSE and the rest as characters.
  for (const auto& [bound, rest] : {std::pair{"\x1b[M", U" 5%"}, std::pair{"\x1b[<", U"0;21;5M"}}) {
    KeyDecoder mouse;
    mouse.Feed({true, static_cast<std::uint32_t>(KEY_MOUSE), bound});
    for (char32_t ch : std::u32string_view(rest)) mouse.Feed({false, ch, {}});
    mouse.Feed({false, U'7', {}});
    EXPECT_EQ(Drain(mouse), (std::vector<Key>{{ui::DigitKey(7), U'7'}})) << bound;
  }
}

TEST(KeyDecoder, CtrlLAsksForARedrawAndIsNoKey) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.TakeRedraw());
  for (char32_t ch : std::u32string_view(U"a\f\f5")) decoder.Feed({false, ch, {}});
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{{vk::None, U'a'}, {ui::DigitKey(5), U'5'}}));
  EXPECT_TRUE(decoder.TakeRedraw());
  EXPECT_FALSE(decoder.TakeRedraw()) << "once per call, however many came";
}

TEST(KeyDecoder, UnknownAndMalformedSequencesGiveNoKeyAndHoldUpNothing) {
  ExpectCases({
      // keys the handset does not have
      {U"\x1b[2~", {}},
      {U"\x1b[6~", {}},
      {U"\x1b[13~", {}},
      {U"\x1bOR", {}},
      {U"\x1b[Z", {}},
      // a modifier makes a key the handset lacks, as curses reports it
      {U"\x1b[1;5A", {}},
      {U"\x1b[1;2P", {}},
      {U"\x1b[19;2~", {}},
      // Alt with a key is not that key
      {U"\x1b\x35", {}},  // Alt+5
      {U"\x1bx2", {{ui::DigitKey(2), U'2'}}},
      // cut off before the end
      {U"\x1b[", {}},
      {U"\x1b[1;5", {}},
      {U"\x1bO", {}},
      // a control inside a sequence ends it and counts on its own
      {U"\x1b[1\r", {{vk::Action}}},
      {U"\x1b[\x1b[A", {{vk::Up}}},
      {U"\x1b[[\x1b[B", {{vk::Down}}},
      // an over-long one is swallowed to its end, not read as digits
      {U"\x1b[" + std::u32string(200, U'1') + U"~5", {{ui::DigitKey(5), U'5'}}},
      {U"\x1b[" + std::u32string(200, U'?') + U"A", {}},
      // Esc Esc is one Back, then a sequence or a second Back
      {U"\x1b\x1b[A", {{vk::Back}, {vk::Up}}},
      {U"\x1b\x1b", {{vk::Back}, {vk::Back}}},
  });
}

TEST(KeyDecoder, KeysInOneBurstComeOutInOrder) {
  ExpectCases({
      {U"2*\x1b[A#", {{ui::DigitKey(2), U'2'}, {vk::Star, U'*'}, {vk::Up}, {vk::Pound, U'#'}}},
      {U"\x1bOP\x1b[21~\r", {{vk::SoftLeft}, {vk::Record}, {vk::Action}}},
  });
}

TEST(KeyDecoder, LoneEscWaitsOnlyForTheInputAtHand) {
  KeyDecoder decoder;
  decoder.Feed({false, 0x1B, {}});
  EXPECT_TRUE(decoder.InSequence());
  EXPECT_FALSE(decoder.HasKey());
  decoder.Settle();
  EXPECT_FALSE(decoder.InSequence());
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{{vk::Back}}));
}

TEST(KeyDecoder, KeyCodeAfterEscEndsTheEsc) {
  KeyDecoder decoder;
  decoder.Feed({false, 0x1B, {}});
  decoder.Feed({true, static_cast<std::uint32_t>(KEY_UP), {}});
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{{vk::Back}, {vk::Up}}));
  // A cut-off sequence before a key code is dropped.
  decoder.Feed({false, 0x1B, {}});
  decoder.Feed({false, U'[', {}});
  decoder.Feed({true, static_cast<std::uint32_t>(KEY_F(1)), {}});
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{{vk::SoftLeft}}));
}

TEST(KeyDecoder, AnySequenceOfBytesNeverStopsTheKeysAfterIt) {
  // Every short string over the bytes that sequences are made of, then a
  // digit after a settle: the digit always comes through.
  const std::u32string alphabet = U"\x1b[O1;~A\r";
  std::u32string input;
  for (int n = 0; n < 8 * 8 * 8 * 8; ++n) {
    input.clear();
    for (int i = 0, v = n; i < 4; ++i, v /= 8) input += alphabet[static_cast<std::size_t>(v % 8)];
    KeyDecoder decoder;
    for (char32_t ch : input) decoder.Feed({false, ch, {}});
    decoder.Settle();
    Drain(decoder);
    decoder.Feed({false, U'7', {}});
    EXPECT_EQ(Drain(decoder), (std::vector<Key>{{ui::DigitKey(7), U'7'}})) << n;
  }
}

}  // namespace
}  // namespace korvane::tui
