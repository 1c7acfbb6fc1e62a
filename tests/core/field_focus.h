// Reaching a dialog's field by its control id, so that a test does not
// depend on how many fields stand before the one it wants.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "ui/dialog.h"
#include "ui/scripted_events.h"
#include "ui/ui.h"

namespace korvane::testing {

// When the script reaches this point, moves the focus of the dialog in
// front forward as Down presses do until it is on control `id`; a failure
// when no visible control `id` takes the focus.
inline void FocusField(ui::ScriptedEvents& events, ui::Ui& ui, int id) {
  events.Then([&ui, id] {
    ASSERT_FALSE(ui.Stack().empty());
    ui::Dialog& dialog = *ui.Stack().back();
    const ui::KeyEvent down{ui::vk::Down};
    for (std::size_t i = 0; i <= dialog.Template().controls.size(); ++i) {
      if (dialog.Focus() && dialog.Focus()->Id() == id) return;
      dialog.OnUnhandledKey(down);
    }
    ADD_FAILURE() << "no field " << id << " takes the focus";
  });
}

}  // namespace korvane::testing
