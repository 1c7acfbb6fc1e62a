// A Surface over a curses window: cells of wide characters with curses
// attributes and colour pairs. Curses is never left with half of a wide
// character: the terminal would draw all of it and shift the rest of the
// row, after a full repaint too.
#pragma once

#include <map>
#include <utility>

#include "tui/curses_api.h"
#include "tui/style_map.h"
#include "ui/surface.h"
#include "ui/wide_halves.h"

namespace korvane::tui {

class CursesSurface : public ui::Surface {
 public:
  CursesSurface(WINDOW* window, const Palette& palette, bool unicode);

  // The size of the frame about to be drawn, on an erased window.
  void SetSize(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Unicode() const override { return unicode_; }
  bool ShowsDim() const override { return showsDim_; }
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
  // Blanks the cells left with the other half of a wide character when
  // [from, to) of row y is written, keeping their look.
  void BlankOrphans(int y, int from, int to);

  WINDOW* window_;
  Palette palette_;
  bool unicode_;
  bool showsDim_;  // the terminal type has the dim attribute
  int width_ = 0;
  int height_ = 0;
  // Colour pairs are made as the colours are first used.
  std::map<std::pair<short, short>, short> pairs_;
  ui::WideHalves halves_;  // of what this frame has drawn
};

}  // namespace korvane::tui
