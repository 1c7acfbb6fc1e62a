// The keypad's direct commands: the keys whose numbers the menu texts show.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/keys.h"

namespace korvane::shell {

// The command a key press in the tree gives, if any; other keys keep their
// ordinary meaning in the tree.
std::optional<std::uint32_t> KeypadCommand(ui::VirtualKey key);

// The record key plays the current title, on its release.
inline constexpr std::uint32_t kRecordKeyCommand = 40072;

}  // namespace korvane::shell
