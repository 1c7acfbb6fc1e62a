// A Surface over a curses window: cells of wide characters with curses
// attributes and colour pairs.
#pragma once

#include <map>
#include <utility>

#include "tui/curses_api.h"
#include "tui/style_map.h"
#include "ui/surface.h"

namespace korvane::tui {

class CursesSurface : public ui::Surface {
 public:
  CursesSurface(WINDOW* window, const Palette& palette, bool unicode);

  // The size of the frame about to be drawn.
  void SetSize(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Unicode() const override { return unicode_; }
  void Put(int x, int y, std::u16string_view text, const ui::Style& style) override;
  void Fill(const ui::Rect& area, const ui::Style& style) override;

 private:
  // A style as curses attributes (without colour) and a colour pair.
  struct Attributes {
    attr_t attributes = A_NORMAL;
    short pair = 0;
  };
  Attributes Resolve(const ui::Style& style);
  short Pair(short foreground, short background);

  WINDOW* window_;
  Palette palette_;
  bool unicode_;
  int width_ = 0;
  int height_ = 0;
  // Colour pairs are made as the colours are first used.
  std::map<std::pair<short, short>, short> pairs_;
};

}  // namespace korvane::tui
