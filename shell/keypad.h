// The keypad's direct commands: the keys whose numbers the menu texts show.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "resources/commands.h"
#include "ui/keys.h"

namespace korvane::shell {

struct KeypadKey {
  ui::VirtualKey key;
  std::uint32_t command;
};

// Every key with a command of its own in the tree.
std::span<const KeypadKey> KeypadKeys();

// The command a key press in the tree gives, if any; other keys keep their
// ordinary meaning in the tree.
std::optional<std::uint32_t> KeypadCommand(ui::VirtualKey key);

// The record key plays the current title, on its release.
inline constexpr std::uint32_t kRecordKeyCommand = resources::command::kPlayTitle;

}  // namespace korvane::shell
