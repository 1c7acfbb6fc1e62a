/*
 * Draws the frame parts that windows share: a bordered box, and the two reverse rows at the top
 * and bottom of the screen. Each function paints its background first and its text after, so what
 * is put later wins where two pieces meet. Nothing is kept between calls; sizes come from the box
 * or the surface.
 */
#include "ui/frame.h"

#include <algorithm>
#include <string>

#include "text/cells.h"

namespace korvane::ui {
namespace {

struct BoxChars {
  char16_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr BoxChars kLines{u'┌', u'┐', u'└', u'┘', u'─', u'│'};
constexpr BoxChars kAscii{u'+', u'+', u'+', u'+', u'-', u'|'};

constexpr Style kBar{false, true};

}  // namespace

void DrawBox(Surface& surface, const Rect& box, std::u16string_view caption, const Style& style) {
  if (box.width < 2 || box.height < 2) return;
  const BoxChars& c = surface.Unicode() ? kLines : kAscii;
  surface.Fill(box, style);
  const auto inner = static_cast<std::size_t>(box.width - 2);
  std::u16string edge(inner, c.horizontal);
  surface.Put(box.x, box.y, std::u16string(1, c.topLeft) + edge + c.topRight, style);
  surface.Put(box.x, box.y + box.height - 1, std::u16string(1, c.bottomLeft) + edge + c.bottomRight, style);
  for (int y = box.y + 1; y < box.y + box.height - 1; ++y) {
    surface.Put(box.x, y, std::u16string(1, c.vertical), style);
    surface.Put(box.x + box.width - 1, y, std::u16string(1, c.vertical), style);
  }
  // The caption needs a blank on both sides and at least one cell between the corners. In a box 10
  // wide it is cut to 6 cells and, with its blanks, covers columns 1 to 8.
  if (!caption.empty() && inner >= 3) {
    Style bold = style;
    bold.bold = true;
    // Cut in cells, between characters: the corner stays.
    const std::u16string_view shown = text::CutToCells(caption, box.width - 4);
    surface.Put(box.x + 1, box.y, u" " + std::u16string(shown) + u" ", bold);
  }
}

void DrawTitleRow(Surface& surface, std::u16string_view title, bool busy) {
  surface.Fill({0, 0, surface.Width(), 1}, kBar);
  Style bold = kBar;
  bold.bold = true;
  surface.Put(1, 0, title, bold);
  if (busy) surface.Put(std::max(0, surface.Width() - 5), 0, u"[..]", kBar);
}

void DrawSoftKeyRow(Surface& surface, const SoftKeyBar& bar) {
  const int y = surface.Height() - 1;
  surface.Fill({0, y, surface.Width(), 1}, kBar);
  surface.Put(1, y, bar.left.caption, kBar);
  // Measured in cells, so that wide characters still end one column short of the edge: at width 40
  // a 6-cell caption starts at column 33.
  const int right = surface.Width() - 1 - text::CellsOf(bar.right.caption);
  surface.Put(std::max(right, 1), y, bar.right.caption, kBar);
}

}  // namespace korvane::ui
