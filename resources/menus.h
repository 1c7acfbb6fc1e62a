// Korvane's menus and soft-key bars as data, French at N and English at
// N + 500 like the texts.
#pragma once

#include <optional>

#include "resources/texts.h"
#include "ui/menu.h"

namespace korvane::resources {

// Soft-key bar `id` with its menu, captions looked up in `texts`; nothing
// when there is no such bar.
std::optional<ui::SoftKeyBar> LoadSoftKeyBar(int id, Texts& texts);

}  // namespace korvane::resources
