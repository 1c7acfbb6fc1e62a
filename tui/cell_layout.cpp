#include "tui/cell_layout.h"

#include <algorithm>
#include <cwchar>

namespace korvane::tui {
namespace {

constexpr std::size_t kMaxMarks = 4;

}  // namespace

std::vector<PlacedCell> PlaceText(int x, int rowWidth, std::wstring_view text) {
  std::vector<PlacedCell> cells;
  bool lastShown = false;  // whether the character before is on the row, for its marks
  for (wchar_t ch : text) {
    if (x >= rowWidth) break;
    int width = ::wcwidth(ch);
    if (width == 0) {
      if (lastShown && cells.back().chars.size() <= kMaxMarks) cells.back().chars += ch;
      continue;
    }
    std::wstring chars(1, ch);
    if (width < 0) {
      // A control character or one the locale cannot show.
      chars = L"?";
      width = 1;
    }
    lastShown = x >= 0 && x + width <= rowWidth;
    if (lastShown) {
      cells.push_back({x, width, std::move(chars)});
    } else {
      // A wide character across an edge: its cell on the row is left blank.
      for (int cell = std::max(x, 0); cell < std::min(x + width, rowWidth); ++cell) cells.push_back({cell, 1, L" "});
    }
    x += width;
  }
  return cells;
}

}  // namespace korvane::tui
