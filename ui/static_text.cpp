#include "ui/static_text.h"

#include <algorithm>
#include <vector>

#include "text/cells.h"
#include "ui/word_wrap.h"

namespace korvane::ui {

void StaticText::Draw(Surface& surface, bool) const {
  const Rect& r = Bounds();
  if (r.width <= 0 || r.height <= 0) return;
  surface.Fill(r, style_);
  // Given more than one row, a label wraps at its blanks; in one row it is
  // cut at the edge.
  std::vector<std::u16string_view> lines;
  if (r.height > 1)
    lines = WrapToCells(Text(), r.width);
  else
    lines.push_back(Text());
  const int rows = std::min(r.height, static_cast<int>(lines.size()));
  for (int row = 0; row < rows; ++row) {
    const std::u16string_view line = text::CutToCells(lines[static_cast<std::size_t>(row)], r.width);
    const int free = r.width - text::CellsOf(line);
    const int x = r.x + (align_ == Align::Centre ? free / 2 : align_ == Align::Right ? free : 0);
    surface.Put(std::max(x, r.x), r.y + row, line, style_);
  }
}

void Picture::Draw(Surface& surface, bool) const {
  const Rect& r = Bounds();
  surface.Fill(r, style_);
  if (r.width > 0 && r.height > 0 && !unicode_.empty())
    surface.Put(r.x, r.y, surface.Unicode() ? unicode_ : ascii_, style_);
}

}  // namespace korvane::ui
