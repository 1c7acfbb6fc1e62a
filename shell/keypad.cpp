/*
 * Maps keypad keys to menu commands through one constant table, which is handed out whole or
 * scanned for a single key.
 */
#include "shell/keypad.h"

#include <array>

namespace korvane::shell {
namespace {

namespace command = resources::command;

// 2 and star give the same command; 4, 6 and 8 have no entry, so looking them up gives nothing.
constexpr auto kKeypad = std::to_array<KeypadKey>({
    {ui::DigitKey(0), command::kMemorizeSelection},
    {ui::DigitKey(1), command::kOpenPlayer},
    {ui::DigitKey(2), command::kToggleTick},
    {ui::DigitKey(3), command::kClosePlayer},
    {ui::DigitKey(5), command::kQuit},
    {ui::DigitKey(7), command::kToggleRandomOrder},
    {ui::DigitKey(9), command::kRandomSelection},
    {ui::vk::Star, command::kToggleTick},
    {ui::vk::Pound, command::kPlaySelection},
});

}  // namespace

std::span<const KeypadKey> KeypadKeys() { return kKeypad; }

std::optional<std::uint32_t> KeypadCommand(ui::VirtualKey key) {
  for (const KeypadKey& entry : kKeypad)
    if (entry.key == key) return entry.command;
  return std::nullopt;
}

}  // namespace korvane::shell
