/*
 * Draws styled text and blank areas into a curses window. Put and Fill clip to the size given by
 * SetSize, which must come first since both dimensions start at zero. Each resolves its style to
 * attributes and a colour pair, then has BlankOrphans clear split wide characters before it
 * writes. The colour pairs outlive a frame, while SetSize resets the record of wide characters.
 */
#include "tui/curses_surface.h"

#include <algorithm>

#include "tui/cell_layout.h"

namespace korvane::tui {
namespace {

cchar_t MakeCell(const wchar_t* chars, attr_t attributes, short pair) {
  cchar_t cell{};
  ::setcchar(&cell, chars, attributes, pair, nullptr);
  return cell;
}

}  // namespace

CursesSurface::CursesSurface(WINDOW* window, const Palette& palette, bool unicode)
    : window_(window), palette_(palette), unicode_(unicode), showsDim_((::termattrs() & A_DIM) != 0) {}

void CursesSurface::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  halves_.Reset(width, height);
}

void CursesSurface::BlankOrphans(int y, int from, int to) {
  for (int x : halves_.Cover(y, from, to)) {
    cchar_t old{};
    wchar_t chars[CCHARW_MAX + 1] = {};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    // When the old cell cannot be read, the blank falls back to the plain look, whatever the
    // failed calls left in the variables.
    if (::mvwin_wch(window_, y, x, &old) != OK || ::getcchar(&old, chars, &attributes, &pair, nullptr) == ERR) {
      attributes = A_NORMAL;
      pair = 0;
    }
    const cchar_t blank = MakeCell(L" ", attributes, pair);
    ::mvwadd_wch(window_, y, x, &blank);
  }
}

short CursesSurface::Pair(short foreground, short background) {
  if (foreground < 0 && background < 0) return 0;
  const auto found = pairs_.find({foreground, background});
  if (found != pairs_.end()) return found->second;
  // Numbers start at 1 because curses keeps pair 0 for the terminal's own colours. A pair that
  // fails is not stored, so the map's size stays the last number in use.
  const auto pair = static_cast<short>(pairs_.size() + 1);
  // Out of pairs, the text keeps its attributes in the terminal's colours.
  if (pair >= COLOR_PAIRS || ::init_pair(pair, foreground, background) != OK) return 0;
  pairs_.emplace(std::pair{foreground, background}, pair);
  return pair;
}

CursesSurface::Attributes CursesSurface::Resolve(const ui::Style& style) {
  const Look look = MapStyle(style, palette_);
  // Without colours in the palette no pair is ever made, and the attributes alone carry the style.
  return {look.attributes, palette_.colours ? Pair(look.foreground, look.background) : short{0}};
}

void CursesSurface::Put(int x, int y, std::u16string_view text, const ui::Style& style) {
  if (y < 0 || y >= height_) return;
  const Attributes look = Resolve(style);
  for (const PlacedCell& placed : PlaceText(x, width_, text)) {
    // This has to precede the write, because the look of an orphaned half is read back from the
    // window.
    BlankOrphans(y, placed.x, placed.x + placed.width);
    const cchar_t cell = MakeCell(placed.chars.c_str(), look.attributes, look.pair);
    // At the bottom right curses reports that it cannot move on, but the
    // character is written.
    ::mvwadd_wch(window_, y, placed.x, &cell);
    if (placed.width == 2) halves_.MarkWide(placed.x, y);
  }
}

void CursesSurface::Fill(const ui::Rect& area, const ui::Style& style) {
  const int left = std::max(area.x, 0);
  const int right = std::min(area.x + area.width, width_);
  // An area wholly outside the window ends here, before it can use up a colour pair or give a
  // negative length below.
  if (left >= right) return;
  const Attributes look = Resolve(style);
  const cchar_t blank = MakeCell(L" ", look.attributes, look.pair);
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height_); ++y) {
    BlankOrphans(y, left, right);
    ::mvwhline_set(window_, y, left, &blank, right - left);
  }
}

}  // namespace korvane::tui
