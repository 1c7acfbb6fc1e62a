// Runs Korvane's main window until the user quits.
#pragma once

#include "session/app.h"
#include "ui/ui.h"

namespace korvane::shell {

// Exit codes: 1 after a normal run (and when another instance runs or the
// lock cannot be made, which the caller sees first), 0 when the main window
// could not be created.
inline constexpr int kExitNormal = 1;
inline constexpr int kExitNoWindow = 0;

// Shows the main window on `ui` and returns the exit code.
int RunMainWindow(session::App& app, ui::Ui& ui);

// Tells the user, once, in a message box over the dialog in front, which
// settings file could not be used this run; nothing when none.
void TellUnusedSettings(session::App& app, ui::Ui& ui);

}  // namespace korvane::shell
