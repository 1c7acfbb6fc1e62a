// What every window of the program does first when it opens: its soft-key
// bar, and its place as the dialog in front.
#pragma once

#include "session/app.h"
#include "ui/dialog.h"

namespace korvane::session {

// Gives `dialog` soft-key bar `frenchBarId` in the language of the texts
// (the English bar is 500 further on) and makes it the dialog in front,
// the one a hand-over from a second launch cancels. False when there is no
// such bar: the dialog cannot open.
bool OpenInFront(ui::Dialog& dialog, App& app, int frenchBarId);

}  // namespace korvane::session
