// Terminal input as the handset's keys: the front end's one translation
// table. Curses decodes the key sequences its terminfo entry knows and
// hands over KEY_* codes; any other escape sequence reaches us character by
// character and is decoded here, so both paths give the same keys.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "ui/keys.h"

namespace korvane::tui {

// One unit of input as curses delivers it (the two results of wget_wch).
struct TerminalInput {
  bool keyCode = false;     // true: a curses KEY_* code; false: a character
  std::uint32_t value = 0;  // the code, or the character's code point
};

// Turns a stream of terminal input into key presses. Malformed or unknown
// sequences give no key and never hold up the keys after them.
class KeyDecoder {
 public:
  void Feed(TerminalInput input);
  // Says that no more input is at hand for now: a lone Esc becomes the Back
  // key, a sequence cut off before its end is dropped.
  void Settle();

  // True while an escape sequence has begun and not yet ended.
  bool InSequence() const { return inSequence_; }
  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded press; only when HasKey().
  ui::KeyEvent TakeKey();

 private:
  void FeedCharacter(char32_t ch);
  void FeedSequence(char32_t ch);
  void EndSequence();

  bool inSequence_ = false;
  std::string sequence_;  // what followed the Esc, ASCII only
  std::deque<ui::KeyEvent> keys_;
};

}  // namespace korvane::tui
