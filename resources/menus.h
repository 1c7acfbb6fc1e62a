// Korvane's menus and soft-key bars as data, French at N and English at
// N + 500 like the texts.
#pragma once

#include <optional>

#include "resources/texts.h"
#include "ui/menu.h"

namespace korvane::resources {

// The soft-key bars by their French number; the English bar is 500 above.
inline constexpr int kMainBar = 140;        // the main window: Action, Menu
inline constexpr int kGenerationBar = 142;  // generation, random selection
inline constexpr int kAlbumNameBar = 143;   // album name: Save, Cancel
inline constexpr int kCloseBar = 175;       // about box, first start's options
inline constexpr int kOptionsBar = 176;     // options: Save, Cancel
inline constexpr int kEnglishBarOffset = 500;

// Soft-key bar `id` with its menu, captions looked up in `texts`; nothing
// when there is no such bar.
std::optional<ui::SoftKeyBar> LoadSoftKeyBar(int id, Texts& texts);

}  // namespace korvane::resources
