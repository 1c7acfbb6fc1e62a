// Commands whose work arrives in later versions (playlist operations,
// dialogs, the player bridge, the card's autorun): the one place that says
// so honestly, instead of pretending to work.
#pragma once

#include <cstdint>

#include "shell/texts.h"
#include "ui/ui.h"

namespace korvane::shell {

// True when `command` is one of them.
bool IsLaterCommand(std::uint32_t command);

// Tells the user that the command is not in this version yet.
void ShowLaterCommand(ui::Ui& ui, const Texts& texts, std::uint32_t command);

}  // namespace korvane::shell
