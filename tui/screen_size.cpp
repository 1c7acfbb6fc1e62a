/*
 * Checks a screen against the terminal's minimum size and words the one-line notice for a screen
 * that falls short.
 */
#include "tui/screen_size.h"

#include <array>
#include <string>

#include "text/unicode.h"
#include "tui/terminal.h"

namespace korvane::tui {

bool ScreenFits(int width, int height) { return width >= Terminal::kMinWidth && height >= Terminal::kMinHeight; }

std::u16string TooSmallNotice(int width, int height, const TooSmallWords& words) {
  const std::u16string needed =
      text::U16(std::to_string(Terminal::kMinWidth) + "x" + std::to_string(Terminal::kMinHeight));
  const std::u16string now =
      u" (" + words.now + u" " + text::U16(std::to_string(width) + "x" + std::to_string(height)) + u")";
  // From the fullest form down to the bare size, the first that fits.
  const std::array<std::u16string, 4> forms = {words.needs + u" " + needed + now,
                                               words.shortNeeds + u" " + needed + now, words.shortNeeds + u" " + needed,
                                               needed};
  // Length is counted in UTF-16 units, one per cell. With the default words, 80x8 takes the first
  // form (30 units), while 24x8 skips it for the second (22).
  for (const std::u16string& form : forms)
    if (static_cast<int>(form.size()) <= width) return form;
  return forms.back();
}

}  // namespace korvane::tui
