// Where controls draw: a grid of character cells. The terminal front end
// implements it over curses, tests over a TextGrid.
#pragma once

#include <string_view>

#include "ui/style.h"

namespace korvane::ui {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Surface {
 public:
  virtual ~Surface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // False when only ASCII can be shown: glyphs then take their fallbacks.
  virtual bool Unicode() const = 0;
  // False when the terminal cannot draw dim text, so that greyed entries
  // need another mark.
  virtual bool ShowsDim() const { return true; }
  // Puts `text` at (x, y) in cells as text::PlaceCells lays them out (wide
  // characters take two, combining marks none, controls and invisible
  // characters show as '?'), cut at the right edge; nothing outside the
  // surface is touched. Overwriting one half of a wide character blanks the
  // other.
  virtual void Put(int x, int y, std::u16string_view text, const Style& style) = 0;
  // Fills a rectangle with blanks of `style`.
  virtual void Fill(const Rect& area, const Style& style) = 0;
};

}  // namespace korvane::ui
