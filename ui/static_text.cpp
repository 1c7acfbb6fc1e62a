#include "ui/static_text.h"

#include <algorithm>

namespace korvane::ui {

void StaticText::Draw(Surface& surface, bool) const {
  const Rect& r = Bounds();
  if (r.width <= 0 || r.height <= 0) return;
  surface.Fill(r, style_);
  const std::u16string_view text = Text().substr(0, static_cast<std::size_t>(r.width));
  const int free = r.width - static_cast<int>(text.size());
  const int x = r.x + (align_ == Align::Centre ? free / 2 : align_ == Align::Right ? free : 0);
  surface.Put(std::max(x, r.x), r.y, text, style_);
}

void Picture::Draw(Surface& surface, bool) const { surface.Fill(Bounds(), style_); }

}  // namespace korvane::ui
