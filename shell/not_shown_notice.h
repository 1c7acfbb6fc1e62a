// The notice that a card holds more than the catalogue's tables: after a
// refresh that left playlists or entries out for want of room, the user is
// told how many albums and titles are not shown and which settings raise
// the tables, once a run, so that later refreshes do not ask again.
#pragma once

#include "session/app.h"
#include "ui/ui.h"

namespace korvane::shell {

// A warning box over the dialog in front with the counts of the last
// loading, the capacities and the settings file; nothing when everything
// was shown or the user was already told this run.
void TellWhatIsNotShown(session::App& app, ui::Ui& ui);

}  // namespace korvane::shell
