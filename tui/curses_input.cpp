/*
 * Reads one unit with wget_wch and, for a key code, attaches the first byte string curses binds to
 * it, which KeyDecoder::FeedCode consults before the code itself.
 */
#include "tui/curses_input.h"

#include <cstdlib>

namespace korvane::tui {

std::optional<TerminalInput> ReadTerminalInput(WINDOW* window) {
  wint_t ch = 0;
  const int got = ::wget_wch(window, &ch);
  if (got == ERR) return std::nullopt;
  TerminalInput input{got == KEY_CODE_YES, static_cast<std::uint32_t>(ch), {}};
  if (input.keyCode) {
    // A copy that is ours to free.
    if (char* bound = ::keybound(static_cast<int>(ch), 0)) {
      input.sequence = bound;
      std::free(bound);
    }
  }
  return input;
}

}  // namespace korvane::tui
