/*
 * Runs the about box as a modal dialog on a 40 by 20 text screen and checks the drawn rows, the
 * scrolling and the result it closes with. A test queues key presses and checks as scripted events
 * before the modal loop starts, and the loop then plays them in order. The checks therefore run
 * while the box is still open, and RunModal returns the id of the command that closed it.
 */
#include "dialogs/about_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app_on_card.h"

namespace korvane::dialogs {
namespace {

class AboutBoxTest : public ::testing::Test, public testing::AppOnCard {
 protected:
  // The script is queued before RunModal, which consumes it. The box lives until the run ends, so
  // queued callbacks may hold references to it.
  int RunWith(const std::function<void(AboutBox&)>& script) {
    AboutBox box{NewScreen(), *app};
    script(box);
    return screen->ui.RunModal(box);
  }
};

// Taller than the screen, the box is laid out without its empty rows and a
// column narrower, the last column left to the scroll marks.
TEST_F(AboutBoxTest, FirstScreenInBothLanguages) {
  // 39 blanks and the mark fill the 40 columns, so the down mark sits in the last one.
  const std::string more = std::string(39, ' ') + "↓";
  const struct {
    std::int32_t offset;
    std::vector<std::string> rows;  // 0 to 5, then 16, 18 and the soft key
  } cases[] = {
      {resources::FrenchOffset,
       {" A Propos", "♫   KORVANE EXPLORER", "    Version 1.0 Fr", "  Logiciel de gestion d'albums",
        "  CD sur SD Card incluant :", "- la détection automatiques de MP3.", "Korvane Explorer pour terminal Linux.",
        more, " Fermer"}},
      {resources::EnglishOffset,
       {" About", "♫   KORVANE EXPLORER", "    Version 1.0 En", "Manages CD albums on SD Card",
        "including :", "- automatic detection of MP3/WMA", "Korvane Explorer for the Linux terminal", more, " Close"}},
  };
  for (const auto& c : cases) {
    SetLanguage(c.offset);
    RunWith([&](AboutBox& box) {
      Events().Then([&] {
        for (int y = 0; y < 6; ++y) EXPECT_EQ(Row(y), c.rows[static_cast<std::size_t>(y)]) << Screen();
        EXPECT_EQ(Row(16), c.rows[6]) << Screen();
        EXPECT_EQ(Row(18), c.rows[7]);
        EXPECT_EQ(Row(19), c.rows[8]);
        EXPECT_EQ(app->activeDialog, &box);
      });
    });
  }
}

TEST_F(AboutBoxTest, UpAndDownScrollTheTallTemplateWithinItsEnds) {
  RunWith([&](AboutBox&) {
    // Four presses against two hidden rows: the last two must change nothing. The row first seen
    // at 3 ends at 1, and the one at 16 ends at 14.
    for (int i = 0; i < 4; ++i) Events().Press(ui::vk::Down);  // two rows overflow
    Events().Then([&] {
      EXPECT_EQ(Row(1), "Manages CD albums on SD Card           ↑") << Screen();
      EXPECT_EQ(Row(14), "Korvane Explorer for the Linux terminal");
      EXPECT_EQ(Row(15), ".");
      EXPECT_EQ(Row(18), "");
    });
    // Again more presses than rows to go back, so the top must hold as well.
    for (int i = 0; i < 4; ++i) Events().Press(ui::vk::Up);
    Events().Then([&] { EXPECT_EQ(Row(1), "♫   KORVANE EXPLORER"); });
  });
}

// The program's icon is a glyph in the picture's cell, with a stand-in for
// terminals without UTF-8.
TEST_F(AboutBoxTest, ShowsTheProgramGlyphInItsIconSlot) {
  for (const bool unicode : {true, false}) {
    // The fixture's screen is not used here because the renderer takes the unicode choice when it
    // is built.
    ui::ScriptedEvents events;
    ui::TextGridRenderer renderer{40, 20, unicode};
    ui::Ui ui{events, renderer};
    AboutBox box{ui, *app};
    events.Then([&] {
      EXPECT_EQ(box.Item(-1)->Bounds().x, 0);
      EXPECT_EQ(renderer.Grid().Row(1), unicode ? "♫   KORVANE EXPLORER" : "K   KORVANE EXPLORER");
    });
    ui.RunModal(box);
  }
}

TEST_F(AboutBoxTest, ClosesWithTheSoftKeyBackOrAHandOver) {
  const struct {
    std::function<void(AboutBox&)> script;
    int result;
  } cases[] = {
      {[&](AboutBox&) { Events().Press(ui::vk::SoftLeft); }, ui::IdOk},
      {[&](AboutBox&) { Events().Press(ui::vk::Back); }, ui::IdCancel},
      {[&](AboutBox& box) {
         Events().Then([&] {
           ASSERT_EQ(app->activeDialog, &box);  // what a hand-over cancels
           app->activeDialog->SendCommand(ui::IdCancel);
         });
       },
       ui::IdCancel},
  };
  // The result is the command's id, so a hand-over that sends IdCancel looks the same to the
  // caller as the Back key.
  for (const auto& c : cases) EXPECT_EQ(RunWith(c.script), c.result);
}

}  // namespace
}  // namespace korvane::dialogs
