// Korvane's dialog templates as data: controls by number, places in dialog
// units, initial texts.
#pragma once

#include <span>

#include "ui/dialog_template.h"

namespace korvane::resources {

// Every template, in the order of their numbers.
std::span<const ui::DialogTemplate* const> AllDialogTemplates();

// The template with this number, or nullptr.
const ui::DialogTemplate* FindDialogTemplate(int id);

}  // namespace korvane::resources
