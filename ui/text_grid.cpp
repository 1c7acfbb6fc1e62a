/*
 * Keeps a screen as a row-major array of cells and turns it back into text for comparison. Put and
 * Fill first ask halves_ which cells just outside the write lose their partner, blank those, and
 * then store their own cells. Clear resets the cells and the halves together, so the two records
 * stay in step.
 */
#include "ui/text_grid.h"

#include <algorithm>

#include "text/cells.h"
#include "text/unicode.h"

namespace korvane::ui {

TextGrid::TextGrid(int width, int height, bool unicode) : width_(width), height_(height), unicode_(unicode) { Clear(); }

void TextGrid::Clear() {
  cells_.assign(static_cast<std::size_t>(width_ * height_), Cell{});
  halves_.Reset(width_, height_);
}

void TextGrid::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  Clear();
}

void TextGrid::Put(int x, int y, std::u16string_view text, const Style& style) {
  if (y < 0 || y >= height_) return;
  for (text::PlacedCell& placed : text::PlaceCells(x, width_, text)) {
    // Only the orphan's characters change; its style stays. With a wide character over cells 2 and
    // 3, a narrow one put at 3 makes cell 2 a blank.
    for (int orphan : halves_.Cover(y, placed.x, placed.x + placed.width)) At(orphan, y).chars = u" ";
    At(placed.x, y) = {std::move(placed.chars), style};
    if (placed.width == 2) {
      halves_.MarkWide(placed.x, y);
      At(placed.x + 1, y) = {u"", style};
    }
  }
}

void TextGrid::Fill(const Rect& area, const Style& style) {
  // Cover and At do not clip x, so the area is cut to the screen here; one wholly outside gives
  // left >= right and changes nothing.
  const int left = std::max(area.x, 0);
  const int right = std::min(area.x + area.width, width_);
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height_); ++y) {
    for (int orphan : halves_.Cover(y, left, right)) At(orphan, y).chars = u" ";
    for (int x = left; x < right; ++x) At(x, y) = {u" ", style};
  }
}

const Style& TextGrid::StyleAt(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)].style; }

std::string TextGrid::Row(int y) const {
  std::u16string units;
  for (int x = 0; x < width_; ++x) units += cells_[static_cast<std::size_t>(y * width_ + x)].chars;
  while (!units.empty() && units.back() == u' ') units.pop_back();
  return text::Utf16ToUtf8(units);
}

std::string TextGrid::ToString() const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    if (y) out += '\n';
    out += Row(y);
  }
  return out;
}

std::string TextGrid::StyleString() const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    if (y) out += '\n';
    std::string row;
    for (int x = 0; x < width_; ++x) {
      const Style& s = StyleAt(x, y);
      char c = '.';
      // The first match wins: red hides the other attributes, and a dim reversed cell reads 'r'.
      if (s.foreground == Colour::Red || s.foreground == Colour::DarkRed)
        c = 'R';
      else if (s.bold && s.reverse)
        c = 'B';
      else if (s.bold)
        c = 'b';
      else if (s.reverse)
        c = 'r';
      else if (s.dim)
        c = 'd';
      row += c;
    }
    while (!row.empty() && row.back() == '.') row.pop_back();
    out += row;
  }
  return out;
}

Surface& TextGridRenderer::BeginFrame() {
  grid_.Clear();
  return grid_;
}

}  // namespace korvane::ui
