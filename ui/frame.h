// Drawing shared by the toolkit's own windows: framed boxes, the title row
// and the soft-key bar.
#pragma once

#include <string_view>

#include "ui/menu.h"
#include "ui/surface.h"

namespace korvane::ui {

// A framed box (lines when the surface shows Unicode, "+-|" otherwise)
// with `caption` in its top edge; the inside is cleared.
void DrawBox(Surface& surface, const Rect& box, std::u16string_view caption, const Style& style);

// The title row at the top of a full-screen dialog; `busy` adds a mark.
void DrawTitleRow(Surface& surface, std::u16string_view title, bool busy);

// The two soft-key captions on the last row.
void DrawSoftKeyRow(Surface& surface, const SoftKeyBar& bar);

}  // namespace korvane::ui
