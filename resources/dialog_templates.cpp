/*
 * Gathers the dialog templates in one fixed table and finds a template by comparing numbers along
 * it.
 */
#include "resources/dialog_templates.h"

#include <array>

#include "resources/templates/templates.h"

namespace korvane::resources {

std::span<const ui::DialogTemplate* const> AllDialogTemplates() {
  // Static, because the returned span only points into this array.
  static const auto kTemplates = std::to_array<const ui::DialogTemplate*>({
      &kTemplate111,
      &kTemplate119,
      &kTemplate120,
      &kTemplate121,
      &kTemplate174,
      &kTemplate402,
  });
  return kTemplates;
}

const ui::DialogTemplate* FindDialogTemplate(int id) {
  for (const auto* t : AllDialogTemplates())
    if (t->id == id) return t;
  return nullptr;
}

}  // namespace korvane::resources
