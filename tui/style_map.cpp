#include "tui/style_map.h"

#include <algorithm>
#include <array>

namespace korvane::tui {
namespace {

using ui::Colour;

struct ColourRow {
  Colour colour;
  short basic;   // on an eight-colour terminal
  short bright;  // when sixteen or more colours exist
};
constexpr auto kColours = std::to_array<ColourRow>({
    {Colour::Black, COLOR_BLACK, COLOR_BLACK},
    {Colour::White, COLOR_WHITE, COLOR_WHITE + 8},
    {Colour::Grey, COLOR_WHITE, COLOR_WHITE},  // most terminals draw colour 7 light grey
    {Colour::DarkRed, COLOR_RED, COLOR_RED},
    {Colour::Red, COLOR_RED, COLOR_RED + 8},
    {Colour::Blue, COLOR_BLUE, COLOR_BLUE},
    {Colour::Green, COLOR_GREEN, COLOR_GREEN},
});

short CursesColour(Colour colour, bool background, const Palette& palette) {
  if (colour == Colour::Default) {
    if (palette.terminalDefaults) return -1;
    return background ? COLOR_BLACK : COLOR_WHITE;
  }
  const auto row =
      std::find_if(kColours.begin(), kColours.end(), [&](const ColourRow& r) { return r.colour == colour; });
  return palette.count >= 16 ? row->bright : row->basic;
}

}  // namespace

Look MapStyle(const ui::Style& style, const Palette& palette) {
  Look look;
  if (style.bold) look.attributes |= A_BOLD;
  if (style.reverse) look.attributes |= A_REVERSE;
  if (style.dim) look.attributes |= A_DIM;
  const bool red = style.foreground == Colour::Red || style.foreground == Colour::DarkRed;
  if (!palette.colours) {
    // Red marks a warning (the low free space): without colours it must
    // still stand out.
    if (red) look.attributes |= A_BOLD | A_UNDERLINE;
    return look;
  }
  look.foreground = CursesColour(style.foreground, false, palette);
  look.background = CursesColour(style.background, true, palette);
  // Eight-colour terminals show bright red as bold red.
  if (style.foreground == Colour::Red && palette.count < 16) look.attributes |= A_BOLD;
  return look;
}

}  // namespace korvane::tui
