// Terminal input as the handset's keys: the front end's one translation
// table. Curses decodes the key sequences its terminfo entry knows and
// hands over KEY_* codes; any other escape sequence reaches us character by
// character and is decoded here. A code whose bytes this table knows is read
// by those bytes, so both paths give the same keys whatever the terminal
// type; only bytes it does not know are read by the entry's name for them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "ui/keys.h"

namespace korvane::tui {

// One unit of input as curses delivers it (the two results of wget_wch).
struct TerminalInput {
  bool keyCode = false;     // true: a curses KEY_* code; false: a character
  std::uint32_t value = 0;  // the code, or the character's code point
  // For a code, the bytes the terminal's entry binds to it: the bytes that
  // came. Entries name the keypad's keys after different layouts (VT100's
  // calls keypad 7 F9), so the keypad is known by its bytes, not its name.
  std::string sequence;
};

// Turns a stream of terminal input into key presses. Malformed or unknown
// sequences give no key and never hold up the keys after them; mouse
// reports (which an earlier program may have left switched on) give none.
class KeyDecoder {
 public:
  void Feed(const TerminalInput& input);
  // Says that no more input is at hand for now: a lone Esc becomes the Back
  // key, a sequence or mouse report cut off before its end is dropped.
  void Settle();

  // True while an escape sequence or a mouse report has begun and not yet
  // ended.
  bool InSequence() const { return inSequence_ || reportLeft_ > 0; }
  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded press; only when HasKey().
  ui::KeyEvent TakeKey();
  // Whether Ctrl+L, the terminal user's way of asking for the screen to be
  // drawn afresh, came since the last call.
  bool TakeRedraw() { return std::exchange(redraw_, false); }

 private:
  void FeedCode(std::uint32_t code, std::string_view bound);
  void FeedCharacter(char32_t ch);
  void FeedSequence(char32_t ch);
  void EndSequence();

  bool inSequence_ = false;
  std::string sequence_;  // what followed the Esc, ASCII only
  int reportLeft_ = 0;    // bytes of a mouse report still to swallow
  bool redraw_ = false;
  std::deque<ui::KeyEvent> keys_;
};

}  // namespace korvane::tui
