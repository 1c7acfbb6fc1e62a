// Terminal input as curses reads it, one unit at a time, with what the key
// decoder needs to know of a key code: the bytes the terminal's entry binds
// to it.
#pragma once

#include <optional>

#include "tui/curses_api.h"
#include "tui/key_map.h"

namespace korvane::tui {

// The next unit of input that curses has at hand for `window` (which is in
// no-delay mode), or none.
std::optional<TerminalInput> ReadTerminalInput(WINDOW* window);

}  // namespace korvane::tui
