// Korvane's dialog templates as data: controls by number, places in dialog
// units, initial texts.
#pragma once

#include "ui/dialog_template.h"

namespace korvane::resources {

// The template with this number, or nullptr.
const ui::DialogTemplate* FindDialogTemplate(int id);

}  // namespace korvane::resources
