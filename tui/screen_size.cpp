#include "tui/screen_size.h"

#include <array>
#include <string>

#include "text/unicode.h"
#include "tui/terminal.h"

namespace korvane::tui {

bool ScreenFits(int width, int height) { return width >= Terminal::kMinWidth && height >= Terminal::kMinHeight; }

std::u16string TooSmallNotice(int width, int height) {
  const std::string needed = std::to_string(Terminal::kMinWidth) + "x" + std::to_string(Terminal::kMinHeight);
  const std::string now = " (now " + std::to_string(width) + "x" + std::to_string(height) + ")";
  // From the fullest form down to the bare size, the first that fits.
  const std::array<std::string, 4> forms = {"Korvane needs " + needed + now, "Needs " + needed + now, "Needs " + needed,
                                            needed};
  for (const std::string& form : forms)
    if (static_cast<int>(form.size()) <= width) return text::U16(form);
  return text::U16(forms.back());
}

}  // namespace korvane::tui
