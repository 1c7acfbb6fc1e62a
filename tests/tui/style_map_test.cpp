/*
 * Checks how a style and a terminal's palette together become curses attributes and a colour pair.
 * Bold, reverse and dim carry over whatever the palette, while colours depend on how many the
 * terminal has and whether it allows its own defaults, which are written as -1. Red gets extra
 * attributes where its colour cannot be shown in full.
 */
#include "tui/style_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane::tui {
namespace {

using ui::Colour;
using ui::Style;

// By position: whether there are colours, how many, and whether the default colours can be used.
// kNoDefaults differs from kEight only in the last, so a different result comes from that flag
// alone.
constexpr Palette kMonochrome{false, 0, false};
constexpr Palette kEight{true, 8, true};
constexpr Palette kSixteen{true, 256, true};
constexpr Palette kNoDefaults{true, 8, false};

Style Text(Colour foreground, Colour background = Colour::Default) {
  Style style;
  style.foreground = foreground;
  style.background = background;
  return style;
}

TEST(MapStyle, BoldReverseAndDimBecomeTheirAttributes) {
  struct Case {
    Style style;
    attr_t attributes;
  };
  // The flags stand in the order bold, reverse, dim; the colours stay at their default, so no
  // attribute can come from them.
  const std::vector<Case> cases = {
      {Style{}, A_NORMAL},
      {Style{true, false, false}, A_BOLD},
      {Style{false, true, false}, A_REVERSE},
      {Style{false, false, true}, A_DIM},
      {Style{true, true, false}, A_BOLD | A_REVERSE},
  };
  for (const Palette& palette : {kMonochrome, kEight, kSixteen})
    for (const Case& c : cases) EXPECT_EQ(MapStyle(c.style, palette).attributes, c.attributes);
}

TEST(MapStyle, RedTextStandsOutWithoutColours) {
  // The low free space is red: on a monochrome terminal it is underlined
  // and bold instead, and no colour is asked for.
  for (Colour red : {Colour::DarkRed, Colour::Red}) {
    const Look look = MapStyle(Text(red, Colour::Grey), kMonochrome);
    EXPECT_EQ(look.attributes, A_BOLD | A_UNDERLINE);
    EXPECT_EQ(look.foreground, -1);
    EXPECT_EQ(look.background, -1);
  }
  // Other colours leave plain text plain.
  const Look status = MapStyle(Text(Colour::Black, Colour::Grey), kMonochrome);
  EXPECT_EQ(status.attributes, A_NORMAL);
  EXPECT_EQ(status.foreground, -1);
  EXPECT_EQ(status.background, -1);
}

TEST(MapStyle, ColoursBecomeCursesColours) {
  struct Case {
    Colour colour;
    Palette palette;
    short expected;
  };
  const std::vector<Case> cases = {
      {Colour::Default, kEight, -1},
      {Colour::Black, kEight, COLOR_BLACK},
      {Colour::Grey, kEight, COLOR_WHITE},
      {Colour::White, kEight, COLOR_WHITE},
      {Colour::White, kSixteen, COLOR_WHITE + 8},
      {Colour::DarkRed, kEight, COLOR_RED},
      {Colour::Red, kEight, COLOR_RED},
      {Colour::Red, kSixteen, COLOR_RED + 8},
      {Colour::Blue, kEight, COLOR_BLUE},
      {Colour::Green, kSixteen, COLOR_GREEN},
  };
  // Each colour is tried on both sides, as the two must map alike. With 8 colours White falls
  // together with Grey at COLOR_WHITE (7); with more it becomes 7 + 8 = 15.
  for (const Case& c : cases) {
    EXPECT_EQ(MapStyle(Text(c.colour), c.palette).foreground, c.expected) << static_cast<int>(c.colour);
    EXPECT_EQ(MapStyle(Text(Colour::Default, c.colour), c.palette).background, c.expected)
        << static_cast<int>(c.colour);
  }
}

TEST(MapStyle, RedKeepsItsColourAndBrightensOnEightColours) {
  // On eight colours Red and DarkRed share COLOR_RED, so bold alone tells them apart; with a
  // bright red of its own, Red needs no bold.
  EXPECT_EQ(MapStyle(Text(Colour::Red), kEight).attributes, A_BOLD);
  EXPECT_EQ(MapStyle(Text(Colour::Red), kSixteen).attributes, A_NORMAL);
  EXPECT_EQ(MapStyle(Text(Colour::DarkRed, Colour::Grey), kEight).attributes, A_NORMAL);
}

TEST(MapStyle, TerminalWithoutDefaultColoursGetsWhiteOnBlack) {
  // Here -1 would name a colour the terminal does not offer, so both sides need a real one.
  const Look look = MapStyle(Style{}, kNoDefaults);
  EXPECT_EQ(look.foreground, COLOR_WHITE);
  EXPECT_EQ(look.background, COLOR_BLACK);
}

}  // namespace
}  // namespace korvane::tui
