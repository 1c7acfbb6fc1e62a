// Wide characters (CJK, emoji), combining marks and invisible characters on
// the text grid, laid out as the terminal lays them out.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "text/cells.h"
#include "text/unicode.h"
#include "ui/frame.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/tree_view.h"
#include "ui/ui.h"

namespace korvane::ui {
namespace {

using text::U16;

TEST(WideTextGrid, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
  struct Case {
    const char* name;
    int x;
    std::string over;
    std::string row;
  };
  // Each case starts from "漢字ab" at column 0: 漢 in cells 0-1, 字 in 2-3.
  const Case cases[] = {
      {"right half", 1, "|", " |字ab"},          {"left half", 2, "|", "漢| ab"},
      {"both halves of two", 1, "||", " || ab"}, {"a wide one shifted by a cell", 1, "字", " 字 ab"},
      {"whole characters", 2, "ab", "漢abab"},
  };
  for (const Case& c : cases) {
    TextGrid grid(8, 1);
    grid.Put(0, 0, U16("漢字ab"), {});
    grid.Put(c.x, 0, U16(c.over), {});
    EXPECT_EQ(grid.Row(0), c.row) << c.name;
  }
  TextGrid grid(8, 1);
  grid.Put(0, 0, U16("漢字ab"), {});
  grid.Fill({1, 0, 2, 1}, {});  // from the right half of 漢 to the left half of 字
  EXPECT_EQ(grid.Row(0), "    ab");
}

TEST(WideTextGrid, BidiControlsAndInvisibleCharactersShowAsQuestionMarks) {
  TextGrid grid(20, 3);
  grid.Put(0, 0, U16("evil\u202Eabc.mp3"), {});
  grid.Put(0, 1, U16("Ab\u200Bba \u2066x\u2069\uFEFF"), {});
  grid.Put(0, 2, U16("e\u0301t\u200D!"), {});  // a combining accent stays
  EXPECT_EQ(grid.ToString(), "evil?abc.mp3\nAb?ba ?x??\ne\u0301t?!");
}

TEST(WideTextGrid, ABoxCaptionIsCutBeforeItsCorner) {
  struct Case {
    std::string caption;
    std::string top;
  };
  const Case cases[] = {
      {"坂本龍一", "┌ 坂本龍 ┐"},
      {"a坂本龍一", "┌ a坂本 ─┐"},  // no room for half of 龍
      {"🎵🎵🎵🎵", "┌ 🎵🎵🎵 ┐"},
  };
  for (const Case& c : cases) {
    TextGrid grid(10, 3);
    DrawBox(grid, {0, 0, 10, 3}, U16(c.caption), {});
    EXPECT_EQ(grid.Row(0), c.top) << c.caption;
    EXPECT_EQ(grid.Row(1), "│        │");
  }
}

constexpr std::array<ControlTemplate, 1> kControls = {{{10, ControlKind::TreeView, 0, 0, 120, 72}}};
constexpr DialogTemplate kTemplate{1, 120, 72, kControls};

constexpr std::uint32_t kPlay = 41, kDelete = 42, kRename = 43, kQuit = 501;

// A tree of albums with a menu on the left soft key whose Delete is greyed.
class Albums : public Dialog {
 public:
  explicit Albums(Ui& ui) : Dialog(ui, kTemplate) {
    SetTitle(u"Albums");
    SoftKeyBar bar;
    bar.left = {500, u"Menu", 0};
    bar.right = {kQuit, u"Quit", -1};
    bar.menu.items = {MenuItem::Popup(u"Menu", {MenuItem::Entry(kPlay, u"Play"), MenuItem::Entry(kDelete, u"Delete"),
                                                MenuItem::Popup(u"More", {MenuItem::Entry(kRename, u"Rename")})})};
    SetSoftKeyBar(std::move(bar));
  }
  void OnCommand(std::uint32_t command) override {
    if (command == kQuit) EndDialog(1);
  }
  void OnInitMenuPopup(MenuItem& popup) override { EnableMenuItem(popup, kDelete, true); }

  TreeView& Tree() const { return *ItemAs<TreeView>(10); }
};

struct WideTextUi : ::testing::Test {
  void SetUp() override { renderer.Grid().SetShowsDim(true); }

  // Fills the tree's nine rows with albums, CJK names starting at an even
  // and at an odd cell.
  void AddAlbums(Albums& dialog) {
    TreeView& tree = dialog.Tree();
    tree.SetImageList({{u"♪", u"~"}});
    for (const char* name : {"坂本龍一 戦場のメリークリスマス", "a宇多田ヒカル 初恋", "ABBA", "久石譲 千と千尋の神隠し",
                             "x美空ひばり 川の流れのように", "椎名林檎 無罪モラトリアム", "b安室奈美恵 Finally",
                             "中島みゆき 時代", "Y坂本九 上を向いて歩こう"})
      tree.InsertItem(kNoItem, U16(name), 0, 0);
  }

  ScriptedEvents events;
  TextGridRenderer renderer{30, 12};
  Ui ui{events, renderer};
};

TEST_F(WideTextUi, CjkNamesInTheTreeAreCutInCells) {
  Albums dialog(ui);
  AddAlbums(dialog);
  events.Then([&] {
    const TextGrid& grid = renderer.Grid();
    EXPECT_EQ(grid.Row(1), "♪ 坂本龍一 戦場のメリークリス");  // the half of マ that fits is blank
    EXPECT_EQ(grid.Row(2), "♪ a宇多田ヒカル 初恋");
    EXPECT_EQ(grid.Row(5), "♪ x美空ひばり 川の流れのように");  // to the last cell
    for (int y = 1; y <= 9; ++y) EXPECT_LE(text::CellsOf(U16(grid.Row(y))), 30) << y;
  });
  events.Press(vk::SoftRight);
  EXPECT_EQ(ui.RunModal(dialog), 1);
}

// The menu's frame falls on halves of the names' characters: the other
// halves become blanks, and each row keeps its right part in place.
TEST_F(WideTextUi, AMenuOverCjkNamesKeepsItsEdgesAndTheRowsInPlace) {
  Albums dialog(ui);
  AddAlbums(dialog);
  events.Press(vk::SoftLeft).Then([&] {
    EXPECT_EQ(renderer.Grid().ToString(),
              " Albums\n"
              "♪ 坂本龍一 戦場のメリークリス\n"
              "♪ a宇多田ヒカル 初恋\n"
              "♪ ABBA\n"
              "♪ 久石譲 千と千尋の神隠し\n"
              "♪ x美空ひばり 川の流れのように\n"
              "┌────────┐ 無罪モラトリアム\n"
              "│Play    │ 恵 Finally\n"
              "│Delete  │き 時代\n"
              "│More ›  │上を向いて歩こう\n"
              "└────────┘\n"
              " Menu                    Quit");
  });
  events.Press(vk::Back).Press(vk::SoftRight);
  EXPECT_EQ(ui.RunModal(dialog), 1);
}

TEST_F(WideTextUi, AMessageBoxKeepsCjkTextAndCaptionInsideItsFrame) {
  events.Then([&] {
    EXPECT_EQ(renderer.Grid().ToString(),
              "\n\n\n"
              " ┌ 坂本龍一の戦場のメリーク ┐\n"
              " │ (?)                      │\n"
              " │ アルバム「坂本龍一の戦場 │\n"
              " │ のメリークリスマス」を削 │\n"
              " │ 除しますか？             │\n"
              " └──────────────────────────┘\n"
              "\n\n"
              " Yes                       No");
  });
  events.Press(vk::SoftRight);
  ui.MessageBox(U16("アルバム「坂本龍一の戦場のメリークリスマス」を削除しますか？"),
                U16("坂本龍一の戦場のメリークリスマス"), MessageIcon::Question, MessageButtons::YesNo);
}

TEST_F(WideTextUi, GreyedEntriesAreBracketedWhereTheTerminalHasNoDim) {
  Albums dialog(ui);
  events.Press(vk::SoftLeft).Then([&] {
    const TextGrid& grid = renderer.Grid();
    EXPECT_EQ(grid.Row(8), "│Delete  │");
    EXPECT_TRUE(grid.StyleAt(1, 8).dim);
  });
  events.Press(vk::Back).Then([&] { renderer.Grid().SetShowsDim(false); });
  events.Press(vk::SoftLeft).Then([&] {
    const TextGrid& grid = renderer.Grid();
    EXPECT_EQ(grid.Row(7), "│Play      │");
    EXPECT_EQ(grid.Row(8), "│[Delete]  │");
    EXPECT_EQ(grid.Row(9), "│More ›    │");
  });
  events.Press(vk::Back).Press(vk::SoftRight);
  EXPECT_EQ(ui.RunModal(dialog), 1);
}

}  // namespace
}  // namespace korvane::ui
