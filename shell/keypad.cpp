#include "shell/keypad.h"

#include <array>
#include <utility>

namespace korvane::shell {
namespace {

constexpr std::array<std::pair<ui::VirtualKey, std::uint32_t>, 9> kKeypad = {{
    {ui::DigitKey(0), 40038},  // memorize the selection
    {ui::DigitKey(1), 40062},  // open the player
    {ui::DigitKey(2), 40078},  // tick the current item
    {ui::DigitKey(3), 40066},  // close the player
    {ui::DigitKey(5), 102},    // quit
    {ui::DigitKey(7), 40059},  // shuffled saving on or off
    {ui::DigitKey(9), 40071},  // random selection
    {ui::vk::Star, 40078},     // tick the current item
    {ui::vk::Pound, 40057},    // play the selection
}};

}  // namespace

std::optional<std::uint32_t> KeypadCommand(ui::VirtualKey key) {
  for (const auto& [k, command] : kKeypad)
    if (k == key) return command;
  return std::nullopt;
}

}  // namespace korvane::shell
