#include "tui/key_map.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

#include "tui/curses_api.h"

namespace korvane::tui {
namespace {

namespace vk = ui::vk;

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kRedraw = 0x0C;  // Ctrl+L
// Longer sequences are swallowed to their end but can match nothing.
constexpr std::size_t kMaxSequence = 16;
// An X10 mouse report is Esc [ M and then three bytes, of any value, for the
// button and the position.
constexpr std::string_view kX10MouseReport = "[M";
constexpr int kX10ReportBytes = 3;

// Key codes that curses decodes by the terminfo entry.
struct CodeKey {
  int code;
  ui::VirtualKey key;
  char32_t text = 0;
};
constexpr auto kCodes = std::to_array<CodeKey>({
    {KEY_F(1), vk::SoftLeft},
    {KEY_F(2), vk::SoftRight},
    {KEY_F(8), vk::Star},
    {KEY_F(9), vk::Pound},
    {KEY_F(10), vk::Record},
    {KEY_UP, vk::Up},
    {KEY_DOWN, vk::Down},
    {KEY_LEFT, vk::Left},
    {KEY_RIGHT, vk::Right},
    {KEY_ENTER, vk::Action},
    {KEY_BACKSPACE, vk::Back, ui::kBackspaceText},
    {KEY_HOME, vk::Home},
    {KEY_END, vk::End},
    {KEY_DC, vk::Delete},
    // the keypad's corners and centre, as xterm's entry names them, for
    // an entry that binds them to bytes the table below does not know
    {KEY_A1, ui::DigitKey(7), U'7'},
    {KEY_A3, ui::DigitKey(9), U'9'},
    {KEY_B2, ui::DigitKey(5), U'5'},
    {KEY_C1, ui::DigitKey(1), U'1'},
    {KEY_C3, ui::DigitKey(3), U'3'},
});

// Characters with a key of their own; digits are keys too, by their value.
struct CharacterKey {
  char32_t ch;
  ui::VirtualKey key;
  char32_t text;  // the character the key also types, for edit boxes
};
constexpr auto kCharacters = std::to_array<CharacterKey>({
    {U'*', vk::Star, U'*'},
    {U'#', vk::Pound, U'#'},
    {U'\r', vk::Action, 0},
    {U'\n', vk::Action, 0},
    {0x7F, vk::Back, ui::kBackspaceText},  // Backspace as most terminals send it
    {0x08, vk::Back, ui::kBackspaceText},  // Backspace as Ctrl+H
});

// Escape sequences that curses leaves undecoded, by what follows the Esc.
// A key with a modifier (Ctrl+Up is "[1;5A") is a key the handset lacks, as
// curses also reports it.
struct SequenceKey {
  std::string_view sequence;
  ui::VirtualKey key;
  char32_t text = 0;
};
constexpr auto kSequences = std::to_array<SequenceKey>({
    // ANSI cursor keys, and SS3 ones in application mode
    {"[A", vk::Up},
    {"[B", vk::Down},
    {"[C", vk::Right},
    {"[D", vk::Left},
    {"OA", vk::Up},
    {"OB", vk::Down},
    {"OC", vk::Right},
    {"OD", vk::Left},
    // Home, End and Delete: xterm in both cursor modes, VT220 and the Linux
    // console, rxvt
    {"[H", vk::Home},
    {"[F", vk::End},
    {"OH", vk::Home},
    {"OF", vk::End},
    {"[1~", vk::Home},
    {"[4~", vk::End},
    {"[7~", vk::Home},
    {"[8~", vk::End},
    {"[3~", vk::Delete},
    // function keys: VT220 and rxvt, xterm, the Linux console
    {"[11~", vk::SoftLeft},
    {"[12~", vk::SoftRight},
    {"[19~", vk::Star},
    {"[20~", vk::Pound},
    {"[21~", vk::Record},
    {"OP", vk::SoftLeft},
    {"OQ", vk::SoftRight},
    {"[[A", vk::SoftLeft},
    {"[[B", vk::SoftRight},
    // the numeric keypad in application mode, the same bytes on every
    // terminal whatever name its entry gives them (VT100's calls keypad 0
    // KEY_C1, 2 KEY_B2, 7 F9 and the comma F8): digits, star and Enter are
    // the handset's keys, the others type their character
    {"OM", vk::Action},
    {"Oj", vk::Star, U'*'},
    {"Op", ui::DigitKey(0), U'0'},
    {"Oq", ui::DigitKey(1), U'1'},
    {"Or", ui::DigitKey(2), U'2'},
    {"Os", ui::DigitKey(3), U'3'},
    {"Ot", ui::DigitKey(4), U'4'},
    {"Ou", ui::DigitKey(5), U'5'},
    {"Ov", ui::DigitKey(6), U'6'},
    {"Ow", ui::DigitKey(7), U'7'},
    {"Ox", ui::DigitKey(8), U'8'},
    {"Oy", ui::DigitKey(9), U'9'},
    {"Ok", vk::None, U'+'},
    {"Ol", vk::None, U','},
    {"Om", vk::None, U'-'},
    {"On", vk::None, U'.'},
    {"Oo", vk::None, U'/'},
    {"OX", vk::None, U'='},
    // the keypad's centre with Num Lock off: xterm in application and
    // normal mode, the Linux console
    {"OE", ui::DigitKey(5), U'5'},
    {"[E", ui::DigitKey(5), U'5'},
    {"[G", ui::DigitKey(5), U'5'},
});

const SequenceKey* FindSequence(std::string_view sequence) {
  const auto row =
      std::find_if(kSequences.begin(), kSequences.end(), [&](const SequenceKey& r) { return r.sequence == sequence; });
  return row != kSequences.end() ? &*row : nullptr;
}

bool IsFinalByte(char32_t ch) { return ch >= 0x40 && ch <= 0x7E; }
bool IsParameterByte(char32_t ch) { return ch >= 0x20 && ch <= 0x3F; }

// A character that an edit box could take: no control, no surrogate.
bool IsPrintable(char32_t ch) {
  return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF;
}

}  // namespace

void KeyDecoder::Feed(const TerminalInput& input) {
  if (input.keyCode) {
    Settle();
    FeedCode(input.value, input.sequence);
    return;
  }
  const char32_t ch = input.value;
  if (reportLeft_ > 0)
    --reportLeft_;
  else if (inSequence_)
    FeedSequence(ch);
  else
    FeedCharacter(ch);
}

void KeyDecoder::Settle() {
  if (inSequence_ && sequence_.empty()) keys_.push_back({vk::Back, 0, false});
  inSequence_ = false;
  sequence_.clear();
  reportLeft_ = 0;
}

void KeyDecoder::FeedCode(std::uint32_t code, std::string_view bound) {
  if (code == KEY_MOUSE) {
    // Curses stops after the report's first bytes and hands the rest over
    // as characters: read the first ones as if they had come so too, and
    // the whole report is swallowed.
    for (const char byte : bound) Feed({false, static_cast<unsigned char>(byte), {}});
    return;
  }
  if (bound.size() > 1 && static_cast<unsigned char>(bound.front()) == kEscape) {
    if (const SequenceKey* row = FindSequence(bound.substr(1))) {
      keys_.push_back({row->key, row->text, false});
      return;
    }
  }
  const auto row = std::find_if(kCodes.begin(), kCodes.end(),
                                [&](const CodeKey& r) { return static_cast<std::uint32_t>(r.code) == code; });
  if (row != kCodes.end()) keys_.push_back({row->key, row->text, false});
}

ui::KeyEvent KeyDecoder::TakeKey() {
  assert(HasKey());
  const ui::KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::FeedCharacter(char32_t ch) {
  if (ch == kEscape) {
    inSequence_ = true;
    return;
  }
  if (ch == kRedraw) {
    redraw_ = true;
    return;
  }
  if (ch >= U'0' && ch <= U'9') {
    keys_.push_back({ui::DigitKey(static_cast<int>(ch - U'0')), ch, false});
    return;
  }
  const auto row =
      std::find_if(kCharacters.begin(), kCharacters.end(), [&](const CharacterKey& r) { return r.ch == ch; });
  if (row != kCharacters.end())
    keys_.push_back({row->key, row->text, false});
  else if (IsPrintable(ch))
    keys_.push_back({vk::None, ch, false});
}

void KeyDecoder::FeedSequence(char32_t ch) {
  if (sequence_.empty()) {
    if (ch == U'[' || ch == U'O') {
      sequence_ += static_cast<char>(ch);
      return;
    }
    if (ch == kEscape) {
      // The first Esc was a lone one; the second may begin a sequence.
      keys_.push_back({vk::Back, 0, false});
      return;
    }
    // Esc before any other key is that key with Alt: no key of the handset.
    inSequence_ = false;
    return;
  }
  const bool consoleForm = sequence_.starts_with("[[");
  if (sequence_ == "[" && ch == U'[') {
    sequence_ += '[';
  } else if (IsFinalByte(ch)) {
    sequence_ += static_cast<char>(ch);
    EndSequence();
  } else if (IsParameterByte(ch) && !consoleForm) {
    if (sequence_.size() < kMaxSequence) sequence_ += static_cast<char>(ch);
  } else {
    // Not part of a sequence: the unfinished one is dropped and this
    // character is read afresh.
    inSequence_ = false;
    sequence_.clear();
    FeedCharacter(ch);
  }
}

void KeyDecoder::EndSequence() {
  if (sequence_ == kX10MouseReport)
    reportLeft_ = kX10ReportBytes;
  else if (const SequenceKey* row = FindSequence(sequence_))
    keys_.push_back({row->key, row->text, false});
  inSequence_ = false;
  sequence_.clear();
}

}  // namespace korvane::tui
