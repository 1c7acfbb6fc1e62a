#include "resources/dialog_templates.h"

#include <array>

#include "resources/templates/templates.h"

namespace korvane::resources {

const ui::DialogTemplate* FindDialogTemplate(int id) {
  static const std::array<const ui::DialogTemplate*, 6> kTemplates = {
      &kTemplate111, &kTemplate119, &kTemplate120, &kTemplate121, &kTemplate174, &kTemplate402,
  };
  for (const auto* t : kTemplates)
    if (t->id == id) return t;
  return nullptr;
}

}  // namespace korvane::resources
