// Korvane's icons as the terminal draws them: one glyph of one cell each,
// with an ASCII stand-in for terminals without UTF-8. Icons are named by
// their resource numbers, as the handset program named them.
#pragma once

#include <optional>

#include "ui/tree_view.h"

namespace korvane::resources {

// The glyph of icon `id`; nothing when there is no such icon.
std::optional<ui::TreeGlyph> LoadIcon(int id);

}  // namespace korvane::resources
