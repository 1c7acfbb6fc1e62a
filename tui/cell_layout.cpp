#include "tui/cell_layout.h"

#include <cwchar>

#include "text/cells.h"
#include "text/unicode.h"

namespace korvane::tui {

std::vector<PlacedCell> PlaceText(int x, int rowWidth, std::u16string_view text) {
  std::vector<PlacedCell> cells;
  for (const text::PlacedCell& placed : text::PlaceCells(x, rowWidth, text)) {
    const std::wstring wide = text::Utf16ToWide(placed.chars);
    std::wstring chars(1, wide[0]);
    // Marks the locale does not join to their character are left out.
    for (std::size_t i = 1; i < wide.size(); ++i)
      if (::wcwidth(wide[i]) == 0) chars += wide[i];
    const int counted = ::wcwidth(chars[0]);
    if (counted == placed.width) {
      cells.push_back({placed.x, placed.width, std::move(chars)});
      continue;
    }
    // One cell holds a narrow character or the '?'; the second cell of a
    // wide one then stays blank.
    cells.push_back({placed.x, 1, counted == 1 ? std::wstring(1, chars[0]) : L"?"});
    if (placed.width == 2) cells.push_back({placed.x + 1, 1, L" "});
  }
  return cells;
}

}  // namespace korvane::tui
