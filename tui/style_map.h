// How a toolkit style looks on a terminal: curses attributes and colours,
// with a monochrome fallback that keeps red text recognisable.
#pragma once

#include "tui/curses_api.h"
#include "ui/style.h"

namespace korvane::tui {

// What the terminal can show.
struct Palette {
  bool colours = false;           // has_colors() and colours are wanted
  int count = 8;                  // COLORS: 16 or more gives bright variants
  bool terminalDefaults = false;  // use_default_colors() worked: -1 is allowed
};

struct Look {
  attr_t attributes = A_NORMAL;
  // Curses colour numbers, -1 for the terminal's own; both -1 without colours.
  short foreground = -1;
  short background = -1;
};

Look MapStyle(const ui::Style& style, const Palette& palette);

}  // namespace korvane::tui
