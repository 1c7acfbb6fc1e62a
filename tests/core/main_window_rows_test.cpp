/*
 * Drives the main window through scripted keys and reads the result from a text grid of 30 columns
 * and 12 rows. A test first queues presses and checks in `events`; they take effect once Run()
 * enters the window, so a check sees the screen as the presses queued before it left it. Key 5
 * ends each script and lets Run() return.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app_on_card.h"
#include "shell/startup.h"
#include "text/cells.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::shell {
namespace {

using ui::vk::Down;

// The main window at the smallest size Korvane draws, on a card of its own.
class MainWindowRowsTest : public ::testing::Test, public testing::AppOnCard {
 protected:
  int Run() { return RunMainWindow(*app, ui); }
  std::string Row(int y) { return renderer.Grid().Row(y); }
  std::string Screen() { return renderer.Grid().ToString(); }
  static constexpr int kStatusRow = 10;

  ui::ScriptedEvents events;
  ui::TextGridRenderer renderer{30, 12};
  ui::Ui ui{events, renderer};
};

TEST_F(MainWindowRowsTest, KeySevenSaysWhetherTheRandomOrderIsOnUntilTheNextKey) {
  Album("a.asx", "Blue", false, {{"Intro", 205}});
  for (const bool french : {false, true}) {
    SetLanguage(french ? resources::FrenchOffset : resources::EnglishOffset);
    // The pass before leaves the order on, since its three presses of 7 turn it on, off and on
    // again; each language has to start from off.
    app->settings.RandomOrder = false;
    const char* on = french ? "Ordre aléatoire : activé" : "Random order: on";
    const char* off = french ? "Ordre aléatoire : désactivé" : "Random order: off";
    events.Then([&] { EXPECT_NE(Row(kStatusRow).find("00'00\""), std::string::npos) << Screen(); });
    events.Press(ui::DigitKey(7)).Then([&] { EXPECT_NE(Row(kStatusRow).find(on), std::string::npos) << Screen(); });
    events.Press(ui::DigitKey(7)).Then([&] { EXPECT_NE(Row(kStatusRow).find(off), std::string::npos) << Screen(); });
    // Any other key gives the status line its totals back.
    events.Press(Down).Then([&] {
      EXPECT_EQ(Row(kStatusRow).find(off), std::string::npos) << Screen();
      EXPECT_NE(Row(kStatusRow).find("00'00\""), std::string::npos) << Screen();
    });
    events.Press(ui::DigitKey(7)).Press(ui::vk::SoftRight).Press(ui::vk::Back).Then([&] {
      EXPECT_NE(Row(kStatusRow).find(on), std::string::npos) << Screen();  // a pop-up opened and closed
    });
    events.Press(ui::DigitKey(5));
    EXPECT_EQ(Run(), kExitNormal);
    EXPECT_TRUE(app->settings.RandomOrder);
  }
}

TEST_F(MainWindowRowsTest, ALongTitleShowsItsDurationWholeAndOpeningItsAlbumShowsIt) {
  // Nine marked albums shown first, Zen last, one line below the tree.
  for (const char c : std::string("ABCDEFGHI")) Album(std::string(1, c) + ".asx", std::string("Album ") + c, true, {});
  Album("z.asx", "Zen", false,
        {{"A title far too long for thirty columns", 205}, {"東京の夜の長い歌の名前です", 3845}, {"Short", 60}});
  events.Then([&] {
    EXPECT_EQ(Screen().find("Zen"), std::string::npos) << Screen();
    EXPECT_NE(Row(9).find("▼"), std::string::npos) << Screen();
  });
  // The caret starts on the first album, so nine presses reach the tenth, Zen, and scroll it into
  // view.
  for (int i = 0; i < 9; ++i) events.Press(Down);
  events.Press(ui::vk::Right).Then([&] {
    const std::string shown = Screen();
    EXPECT_NE(shown.find("◉ Zen"), std::string::npos) << shown;
    // 205 seconds are 3 minutes 25, and 3845 are 1 hour, 4 minutes and 5 seconds; the title is
    // cut, not the duration.
    EXPECT_NE(shown.find("(03'25\")"), std::string::npos) << shown;
    EXPECT_NE(shown.find("(01h04'05\")"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Short (01'00\")"), std::string::npos) << shown;
    // Widths are counted in cells, not characters, because each Japanese character fills two.
    for (int y = 1; y < kStatusRow; ++y) EXPECT_LE(text::CellsOf(text::U16(Row(y))), 30) << Row(y);
    EXPECT_NE(Row(1).find("▲"), std::string::npos) << shown;  // the albums before Zen
  });
  events.Press(ui::DigitKey(5));
  Run();
}

}  // namespace
}  // namespace korvane::shell
