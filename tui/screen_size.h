// The smallest screen Korvane draws on, and what it shows below that.
#pragma once

#include <string>

namespace korvane::tui {

// True when a screen of `width` x `height` cells holds the program's screens.
bool ScreenFits(int width, int height);

// The words of that notice, in the user's language.
struct TooSmallWords {
  std::u16string needs = u"Korvane needs";
  std::u16string shortNeeds = u"Needs";
  std::u16string now = u"now";
};

// The one line shown instead on a smaller screen: "Korvane needs 30x12
// (now 80x8)", or as much of its sense as `width` cells hold ("Needs 30x12
// (now 24x8)", "Needs 30x12", "30x12"; the screen cuts the last form).
std::u16string TooSmallNotice(int width, int height, const TooSmallWords& words = {});

}  // namespace korvane::tui
