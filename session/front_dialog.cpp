/*
 * Loads the bar before touching anything, so a missing one leaves both the dialog and
 * app.activeDialog as they were.
 */
#include "session/front_dialog.h"

#include <utility>

#include "resources/menus.h"

namespace korvane::session {

bool OpenInFront(ui::Dialog& dialog, App& app, int frenchBarId) {
  auto bar = resources::LoadSoftKeyBar(frenchBarId + app.texts.LanguageOffset, app.texts);
  if (!bar) return false;
  dialog.SetSoftKeyBar(std::move(*bar));
  app.activeDialog = &dialog;
  return true;
}

}  // namespace korvane::session
