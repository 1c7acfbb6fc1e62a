/*
 * Drives dialogs, popup menus, message boxes and a tree view with scripted keys, and compares the
 * text drawn and the callbacks recorded with what is expected. The dialog tests mostly build a
 * Recorder, queue presses and checks on the scripted events, and then call RunModal, which plays
 * the queue; the script therefore has to be complete before that call. A check queued with Then
 * runs between the presses around it, while the dialog is still open. The tree key, sorting,
 * wrapping and grid tests call their classes directly and need no loop.
 */
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "text/unicode.h"
#include "ui/message_box.h"
#include "ui/scripted_events.h"
#include "ui/static_text.h"
#include "ui/text_grid.h"
#include "ui/tree_view.h"

namespace korvane::ui {
namespace {

// On the 30 by 12 grid of the fixture, 8 template units make one row: the tree's 64 units fill
// rows 1 to 8 below the title, and the status text at 64 lands on row 9.
constexpr std::array<ControlTemplate, 2> kControls = {{
    {10, ControlKind::TreeView, 0, 0, 120, 64},
    {11, ControlKind::Static, 0, 64, 120, 8, u"status", Align::Centre},
}};
constexpr DialogTemplate kTemplate{1, 120, 72, kControls};

// A dialog that records what reaches it.
class Recorder : public Dialog {
 public:
  explicit Recorder(Ui& ui) : Dialog(ui, kTemplate) {
    SetTitle(u"Recorder");
    SoftKeyBar bar;
    // The left key opens the popup and no command 500 reaches the dialog; the right key delivers
    // 501.
    bar.left = {500, u"Action", 0};
    bar.right = {501, u"Quit", -1};
    bar.menu.items = {MenuItem::Popup(
        u"Action", {MenuItem::Entry(41, u"First"), MenuItem::Separator(), MenuItem::Entry(42, u"Greyed"),
                    MenuItem::Popup(u"More", {MenuItem::Entry(43, u"Inner")})})};
    SetSoftKeyBar(std::move(bar));
  }
  // Records before it ends the dialog, so the closing command is in the list too. A RunModal
  // result of 1 thus means Quit, and IdCancel means the dialog was cancelled.
  void OnCommand(std::uint32_t command) override {
    commands.push_back(command);
    if (command == 501) EndDialog(1);
    if (command == IdCancel) EndDialog(IdCancel);
  }
  bool OnKeyNotify(int id, const KeyEvent& key) override {
    // Releases are left out, so one press gives one entry. Returning false lets the control handle
    // the key as well.
    if (!key.up) notified.push_back({id, key.key});
    return false;
  }
  void OnInitMenuPopup(MenuItem& popup) override {
    // Passing true greys the entry. This runs while the popup opens, so entry 42 is already grey
    // when the caret can reach it.
    EnableMenuItem(popup, 42, true);
    opened.push_back(popup.text);
  }
  // Stores false for a press and true for a release.
  void OnHotKey(const KeyEvent& key) override { hotKeys.push_back(key.up); }
  void OnHandOver() override { ++handOvers; }

  std::vector<std::uint32_t> commands;
  std::vector<std::pair<int, VirtualKey>> notified;
  std::vector<std::u16string> opened;
  std::vector<bool> hotKeys;
  int handOvers = 0;
};

struct UiTest : ::testing::Test {
  ScriptedEvents events;
  TextGridRenderer renderer{30, 12};
  // Holds on to the two members above, so it must be declared after them.
  Ui ui{events, renderer};
};

TEST_F(UiTest, TreeDrawsItsItemsWithCaretBoldAndGlyphs) {
  Recorder dialog(ui);
  auto* tree = dialog.ItemAs<TreeView>(10);
  tree->SetImageList({{u"♪", u"~"}, {u"•", u"-"}});
  const ItemHandle album = tree->InsertItem(kNoItem, u"Album", 0, 7);
  const ItemHandle title = tree->InsertItem(album, u"Song (03'25\")", 0, 9);
  tree->InsertItem(title, u"Artist", 1, 10);
  tree->SetBold(title, true);
  tree->SelectItem(title);  // opens the way to it
  events.Then([&] {
    EXPECT_EQ(renderer.Grid().ToString(),
              " Recorder\n"
              "♪ Album\n"
              " ♪ Song (03'25\")\n"
              "\n\n\n\n\n\n"
              "            status\n"
              "\n"
              " Action                  Quit");
    EXPECT_EQ(renderer.Grid().Row(2), " ♪ Song (03'25\")");
    // Column 3 of row 2 is the S of Song, after one cell of indentation, the glyph and a blank.
    EXPECT_TRUE(renderer.Grid().StyleAt(3, 2).bold);
    EXPECT_TRUE(renderer.Grid().StyleAt(3, 2).reverse);
  });
  // Action opens the title, Down moves into it, and the digit leaves the caret where it is.
  events.Press(vk::Action).Press(vk::Down).Press(DigitKey(2)).Then([&] {
    // Handles rise by one with each insertion here, so title + 1 is the Artist item inserted
    // straight after it.
    EXPECT_EQ(tree->GetNextItem(kNoItem, TreeRelation::Caret), title + 1);
    EXPECT_EQ(renderer.Grid().Row(3), "  • Artist");
  });
  events.Press(vk::SoftRight);
  EXPECT_EQ(ui.RunModal(dialog), 1);
  // Every press reached the owner first, the digit included.
  ASSERT_EQ(dialog.notified.size(), 3u);
  EXPECT_EQ(dialog.notified[2], (std::pair<int, VirtualKey>{10, DigitKey(2)}));
}

TEST_F(UiTest, TreeSortsChildrenIgnoringCaseAndKeepsEqualOrder) {
  TreeView tree(1);
  const ItemHandle parent = tree.InsertItem(kNoItem, u"p", 0, 0);
  for (auto text : {u"beta", u"Alpha", u"alpha", u"Gamma"}) tree.InsertItem(parent, text, 0, 0);
  tree.SortChildren(parent);
  std::vector<std::u16string> order;
  for (ItemHandle c = tree.GetNextItem(parent, TreeRelation::Child); c; c = tree.GetNextItem(c, TreeRelation::Next))
    order.emplace_back(tree.ItemText(c));
  // Ordering by character code would put Gamma before alpha. Alpha and alpha count as equal and
  // keep the order in which they were inserted.
  EXPECT_EQ(order, (std::vector<std::u16string>{u"Alpha", u"alpha", u"beta", u"Gamma"}));
}

// Left steps out (closing an open item first), Right steps in (opening a
// closed item first), Up and Down follow the visible lines; at every edge
// the caret stays where it is.
TEST(TreeKeys, LeftStepsOutRightStepsInUpAndDownStopAtTheEdges) {
  // A (a1, a2) and B (b1); which items are open is each case's own.
  struct Case {
    const char* what;
    const char* caret;
    bool aOpen;
    bool bOpen;
    VirtualKey key;
    const char* caretAfter;
    bool aOpenAfter;
  } cases[] = {
      {"Down into an open item", "A", true, false, vk::Down, "a1", true},
      {"Down over a closed item", "A", false, false, vk::Down, "B", false},
      {"Down out of the last child", "a2", true, false, vk::Down, "B", true},
      {"Down on the last line", "B", false, false, vk::Down, "B", false},
      {"Down on the last child of the last item", "b1", false, true, vk::Down, "b1", false},
      {"Up into the last child above", "B", true, false, vk::Up, "a2", true},
      {"Up out of the first child", "a1", true, false, vk::Up, "A", true},
      {"Up on the first line", "A", true, false, vk::Up, "A", true},
      {"Right opens a closed item", "A", false, false, vk::Right, "A", true},
      {"Right steps into an open item", "A", true, false, vk::Right, "a1", true},
      {"Right on a leaf", "a2", true, false, vk::Right, "a2", true},
      {"Left closes an open item", "A", true, false, vk::Left, "A", false},
      {"Left steps out of a child", "a2", true, false, vk::Left, "A", true},
      {"Left on a closed top-level item", "B", false, false, vk::Left, "B", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TreeView tree(1);
    const ItemHandle a = tree.InsertItem(kNoItem, u"A", 0, 0);
    const ItemHandle b = tree.InsertItem(kNoItem, u"B", 0, 0);
    // The elements of a braced list are evaluated from left to right, so a1 is inserted before a2
    // and stands above it.
    const std::map<std::string, ItemHandle> items = {{"A", a},
                                                     {"a1", tree.InsertItem(a, u"a1", 0, 0)},
                                                     {"a2", tree.InsertItem(a, u"a2", 0, 0)},
                                                     {"B", b},
                                                     {"b1", tree.InsertItem(b, u"b1", 0, 0)}};
    tree.SelectItem(items.at(c.caret));  // opens the way to it
    // Selecting a child has already opened its parent, so the state is compared now and toggled
    // only where it differs. With the caret on a2, A is open and stays so; with the caret on B and
    // aOpen true, A is toggled open here.
    if (c.aOpen != tree.IsExpanded(a)) tree.Expand(a, ExpandAction::Toggle);
    if (c.bOpen != tree.IsExpanded(b)) tree.Expand(b, ExpandAction::Toggle);
    EXPECT_TRUE(tree.OnKey({c.key, 0, false}));
    EXPECT_EQ(tree.ItemText(tree.GetNextItem(kNoItem, TreeRelation::Caret)), text::U16(c.caretAfter));
    EXPECT_EQ(tree.IsExpanded(a), c.aOpenAfter);
  }
  // With no item at all, every key keeps the tree without a caret.
  TreeView empty(1);
  for (VirtualKey key : {vk::Up, vk::Down, vk::Left, vk::Right}) {
    // The key counts as handled even when there is nothing to move to.
    EXPECT_TRUE(empty.OnKey({key, 0, false}));
    EXPECT_EQ(empty.GetNextItem(kNoItem, TreeRelation::Caret), kNoItem);
  }
}

TEST_F(UiTest, PopupGreysOnOpenSkipsSeparatorsAndPostsTheChosenCommand) {
  Recorder dialog(ui);
  events.Press(vk::SoftLeft).Then([&] { EXPECT_NE(renderer.Grid().ToString().find("First"), std::string::npos); });
  // Down passes over the separator to the greyed entry. Action there neither posts a command nor
  // closes the popup, so the next Down goes on from the same place to "More".
  events.Press(vk::Down).Press(vk::Action);                   // on the greyed entry: nothing
  events.Press(vk::Down).Press(vk::Right).Press(vk::Action);  // into "More", choose "Inner"
  events.Press(vk::SoftLeft).Press(vk::Back);                 // open and close again
  events.Press(vk::SoftLeft).Press(vk::Action);               // "First"
  events.Press(vk::SoftRight);
  ui.RunModal(dialog);
  EXPECT_EQ(dialog.commands, (std::vector<std::uint32_t>{43, 41, 501}));
  // The first pass opens two popups, "Action" and then "More" inside it; the two later passes open
  // "Action" once each. The pass closed with Back adds no command to the list above.
  EXPECT_EQ(dialog.opened, (std::vector<std::u16string>{u"Action", u"More", u"Action", u"Action"}));
}

TEST_F(UiTest, MessageBoxAnswersWithSoftKeysActionAndBack) {
  const struct {
    VirtualKey key;
    MessageButtons buttons;
    int result;
  } cases[] = {
      {vk::SoftLeft, MessageButtons::YesNo, IdYes}, {vk::SoftRight, MessageButtons::YesNo, IdNo},
      {vk::Action, MessageButtons::YesNo, IdYes},   {vk::Back, MessageButtons::YesNo, IdNo},
      {vk::Back, MessageButtons::Ok, IdOk},         {vk::SoftLeft, MessageButtons::Ok, IdOk},
  };
  for (const auto& c : cases) {
    // One press is queued per box, so that key alone has to answer it. Back means No where the box
    // offers one, and OK where it does not.
    events.Press(c.key);
    EXPECT_EQ(ui.MessageBox(u"Remove the album ?", u"Blue", MessageIcon::Question, c.buttons), c.result);
  }
}

TEST_F(UiTest, MessageBoxShowsCaptionTextAndButtonsOverTheDialog) {
  Recorder dialog(ui);
  ui.SetMessageBoxCaptions({u"OK", u"Oui", u"Non"});
  dialog.PostCommand(900);  // the recorder opens the box from a command
  struct Opener : Recorder {
    using Recorder::Recorder;
    void OnCommand(std::uint32_t command) override {
      Recorder::OnCommand(command);
      if (command == 900)
        answer = GetUi().MessageBox(u"Voulez vous supprimer ?", u"Blue", MessageIcon::Question, MessageButtons::YesNo);
    }
    int answer = 0;
  } opener(ui);
  // The command waits in the queue until RunModal runs, so the box opens from inside the dialog's
  // loop.
  opener.PostCommand(900);
  events.Then([&] {
    const std::string screen = renderer.Grid().ToString();
    EXPECT_NE(screen.find("Blue"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(?) Voulez vous"), std::string::npos) << screen;
    // The bottom row shows the box's own buttons, in the captions set above, in place of the
    // dialog's Action and Quit.
    EXPECT_EQ(renderer.Grid().Row(11), " Oui                      Non");
  });
  // The first press answers the box with No; the second reaches the dialog and quits it.
  events.Press(vk::SoftRight).Press(vk::SoftRight);
  EXPECT_EQ(ui.RunModal(opener), 1);
  EXPECT_EQ(opener.answer, IdNo);
}

TEST(MessageBoxWrap, BreaksAtBlanksAndLineFeeds) {
  // "one two" takes 7 of the 8 cells and " three" no longer fits. The second line feed in a row
  // yields an empty line.
  EXPECT_EQ(MessageBoxDialog::Wrap(u"one two three\n\nfour", 8),
            (std::vector<std::u16string>{u"one two", u"three", u"", u"four"}));
  // A word longer than the width is cut into pieces of 4, 4 and 2 characters.
  EXPECT_EQ(MessageBoxDialog::Wrap(u"abcdefghij", 4), (std::vector<std::u16string>{u"abcd", u"efgh", u"ij"}));
}

TEST_F(UiTest, NestedDialogsShareThePostedQueueAndHandOverReachesTheBottom) {
  Recorder outer(ui), inner(ui);
  struct Opener : Recorder {
    Opener(Ui& u, Recorder& child) : Recorder(u), child_(child) {}
    void OnCommand(std::uint32_t command) override {
      Recorder::OnCommand(command);
      // Does not return until the child has ended, so the outer command is still being handled
      // while the child runs.
      if (command == 900) innerResult = GetUi().RunModal(child_);
    }
    void OnHandOver() override {
      Recorder::OnHandOver();
      // As a second launch does: cancel the dialog in front.
      if (GetUi().Front() != this) GetUi().Front()->SendCommand(IdCancel);
    }
    Recorder& child_;
    int innerResult = 0;
  } opener(ui, inner);
  opener.PostCommand(900);
  events.Then([&] { opener.PostCommand(77); });  // posted to the bottom while the inner one runs
  // The bottom dialog gets the hand-over and sends IdCancel to the inner one, whose RunModal then
  // returns IdCancel to the command handler above.
  events.HandOver();
  events.Press(vk::SoftRight);
  EXPECT_EQ(ui.RunModal(opener), 1);
  EXPECT_EQ(opener.innerResult, IdCancel);
  EXPECT_EQ(opener.handOvers, 1);
  // 77 arrives at the dialog it was posted to although another was in front. The inner dialog's
  // IdCancel is absent, as it went into that dialog's own list.
  EXPECT_EQ(opener.commands, (std::vector<std::uint32_t>{900, 77, 501}));
  (void)outer;
}

TEST_F(UiTest, OverriddenKeyArrivesOnPressAndReleaseAndCloseEndsEveryLoop) {
  Recorder dialog(ui);
  dialog.OverrideKey(vk::Record);
  // Press and release are queued apart, so that the check between them sees the press alone.
  events.Down(vk::Record).Then([&] { EXPECT_EQ(dialog.hotKeys, std::vector<bool>{false}); });
  events.Up(vk::Record);
  // The script ends here: Close ends the dialog as cancelled.
  EXPECT_EQ(ui.RunModal(dialog), IdCancel);
  EXPECT_EQ(dialog.hotKeys, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, BackThatAnswersAMessageBoxNeverReachesTheDialogBeneath) {
  // The dialog takes Back over and acts on its release, as the dialogs with
  // a name box do; the box ends on the press.
  struct Asker : Recorder {
    using Recorder::Recorder;
    void OnCommand(std::uint32_t command) override {
      Recorder::OnCommand(command);
      if (command == 900)
        answers.push_back(GetUi().MessageBox(u"Overwrite ?", u"Blue", MessageIcon::Question, buttons));
    }
    MessageButtons buttons = MessageButtons::YesNo;
    std::vector<int> answers;
  };
  const struct {
    const char* what;
    char32_t text;
    MessageButtons buttons;
    int answer;
  } cases[] = {
      {"Esc as No", 0, MessageButtons::YesNo, IdNo},
      {"Backspace as No", kBackspaceText, MessageButtons::YesNo, IdNo},
      {"Esc as OK", 0, MessageButtons::Ok, IdOk},
      {"Backspace as OK", kBackspaceText, MessageButtons::Ok, IdOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own script and Ui, so events left over from one cannot answer the next;
    // the renderer is shared.
    ScriptedEvents script;
    Ui screen(script, renderer);
    Asker dialog(screen);
    dialog.buttons = c.buttons;
    dialog.OverrideKey(vk::Back);
    dialog.PostCommand(900);
    // Once Back has been pressed and released, the box is gone and the dialog is in front again.
    script.Press(vk::Back, c.text).Then([&] { EXPECT_EQ(screen.Front(), &dialog); });
    script.Press(vk::SoftRight);
    EXPECT_EQ(screen.RunModal(dialog), 1);
    EXPECT_EQ(dialog.answers, std::vector<int>{c.answer});
    // Neither half of the key may arrive: a release alone would already make a dialog that acts on
    // it go back.
    EXPECT_EQ(dialog.hotKeys, std::vector<bool>{});
  }
}

TEST_F(UiTest, ReleaseBelongsToTheWindowThatTookThePress) {
  // The press opens a second dialog at once; its release arrives there.
  struct Opener : Recorder {
    Opener(Ui& u, Recorder& child) : Recorder(u), child_(child) {}
    void OnHotKey(const KeyEvent& key) override {
      Recorder::OnHotKey(key);
      // Reacts to the press alone, and the Ended test keeps a child that has finished from being
      // run again.
      if (!key.up && !child_.Ended()) GetUi().RunModal(child_);
    }
    Recorder& child_;
  };
  Recorder inner(ui);
  Opener outer(ui, inner);
  outer.OverrideKey(vk::Record);
  inner.OverrideKey(vk::Record);
  // Outer records the press and runs inner from within its handler, so inner is in front when the
  // release comes. Inner did not take the press and so is not told of the release.
  events.Press(vk::Record).Then([&] { EXPECT_EQ(ui.Front(), &inner); });
  events.Press(vk::SoftRight).Then([&] { EXPECT_EQ(ui.Front(), &outer); });
  events.Press(vk::SoftRight);
  EXPECT_EQ(ui.RunModal(outer), 1);
  EXPECT_EQ(outer.hotKeys, std::vector<bool>{false});  // the release came while inner was in front
  EXPECT_EQ(inner.hotKeys, std::vector<bool>{});
}

TEST_F(UiTest, FailedInitEndsWithMinusOne) {
  struct Failing : Recorder {
    using Recorder::Recorder;
    bool OnInit() override { return false; }
  } dialog(ui);
  // No event is queued: had the loop started, the end of the script would have given IdCancel
  // instead of -1.
  EXPECT_EQ(ui.RunModal(dialog), -1);
}

TEST(TextGrid, CutsAtTheEdgeAndReportsStyles) {
  TextGrid grid(6, 2);
  // Columns 4 and 5 are the last of the six, so "ab" is kept and the rest is cut.
  grid.Put(4, 0, u"abcdef", Style{true});
  // Starting at -2, x and y fall left of the grid and z lands in column 0.
  grid.Put(-2, 1, u"xyz", Style{false, true});
  Style red;
  red.foreground = Colour::DarkRed;
  grid.Put(3, 1, u"!", red);
  EXPECT_EQ(grid.ToString(), "    ab\nz  !");
  // One letter per cell: b for bold, r for reverse, R for dark red and a dot for a plain cell. As
  // in the text, plain cells at the end of a row are left off.
  EXPECT_EQ(grid.StyleString(), "....bb\nr..R");
}

}  // namespace
}  // namespace korvane::ui
