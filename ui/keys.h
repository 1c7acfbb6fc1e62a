// The handset's keys as virtual key codes, and the events the toolkit
// delivers. The terminal front end turns its keys into these; tests script
// them directly.
#pragma once

#include <cstdint>

namespace korvane::ui {

using VirtualKey = std::uint16_t;

namespace vk {
inline constexpr VirtualKey Back = 0x1B;    // the Back key (Esc and Backspace in a terminal, see below)
inline constexpr VirtualKey Action = 0x0D;  // the action key at the centre of the pad (Enter)
inline constexpr VirtualKey Left = 0x25;
inline constexpr VirtualKey Up = 0x26;
inline constexpr VirtualKey Right = 0x27;
inline constexpr VirtualKey Down = 0x28;
// Keys a terminal has beyond the handset's, for moving the caret in edit boxes.
inline constexpr VirtualKey End = 0x23;
inline constexpr VirtualKey Home = 0x24;
inline constexpr VirtualKey Delete = 0x2E;
inline constexpr VirtualKey Digit0 = 0x30;     // '0' .. '9' are 0x30 .. 0x39
inline constexpr VirtualKey SoftLeft = 0x70;   // F1
inline constexpr VirtualKey SoftRight = 0x71;  // F2
inline constexpr VirtualKey Star = 0x77;       // F8
inline constexpr VirtualKey Pound = 0x78;      // F9
inline constexpr VirtualKey Record = 0x79;     // F10
// A key that is only text (a letter typed into an edit box).
inline constexpr VirtualKey None = 0;
}  // namespace vk

inline constexpr VirtualKey DigitKey(int digit) { return static_cast<VirtualKey>(vk::Digit0 + digit); }

struct KeyEvent {
  VirtualKey key = vk::None;
  char32_t text = 0;  // the character the key types, 0 when it types none
  bool up = false;    // every press is followed by its release
};

// Backspace is the Back key that types BS; Esc is the Back key alone. Both
// erase in an edit box and answer No in a message box, but only Esc leaves
// a dialog from an empty box, so that holding Backspace to clear a field
// never drops the user out of the dialog.
inline constexpr char32_t kBackspaceText = 0x08;
inline constexpr bool IsBackspace(const KeyEvent& key) { return key.key == vk::Back && key.text == kBackspaceText; }

}  // namespace korvane::ui
