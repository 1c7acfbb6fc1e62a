/*
 * Drives a list box, an edit box and a check box on their own, without a dialog: keys go straight
 * to OnKey, and the checks read back the control's state or the row it draws into a text grid.
 * OnKey's answer counts too: true means the control used the key, false leaves it to the caller.
 * Steps within a test build on the state left by those before.
 */
#include <gtest/gtest.h>

#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/text_grid.h"

namespace korvane::ui {
namespace {

KeyEvent Key(VirtualKey key, char32_t text = 0) { return {key, text, false}; }

TEST(ListBox, SortedInsertKeepsTheSelectionAndArrowsWrapAndNotify) {
  ListBox list(1, true);
  int changes = 0;
  list.onSelectionChange = [&] { ++changes; };
  list.AddString(u"beta");
  list.SetCurSel(0);
  EXPECT_EQ(list.AddString(u"Alpha"), 0);  // sorted without regard to case
  // Alpha pushes beta from 0 to 1, and the selection goes with it.
  EXPECT_EQ(list.ItemText(list.CurSel()), u"beta");
  list.SetItemData(1, 7);
  EXPECT_EQ(list.ItemData(1), 7);
  EXPECT_TRUE(list.OnKey(Key(vk::Right)));
  EXPECT_EQ(list.CurSel(), 0);  // wrapped
  EXPECT_TRUE(list.OnKey(Key(vk::Left)));
  EXPECT_EQ(list.CurSel(), 1);
  // Only the two wrapping keys count: neither SetCurSel nor the insert notified.
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(list.OnKey(Key(vk::Down)));  // moves the focus instead
  list.ResetContent();
  EXPECT_EQ(list.CurSel(), -1);
}

TEST(EditBox, TypesErasesLimitsAndSpins) {
  EditBox edit(2, 0);
  edit.SetLimit(5);
  // The loop takes in the literal's closing zero, so a seventh event without text follows the six
  // characters.
  for (char32_t c : U"Blue!!") edit.OnKey(Key(vk::None, c));
  EXPECT_EQ(edit.Text(), u"Blue!");  // the limit holds
  EXPECT_TRUE(edit.OnKey(Key(vk::Back)));
  EXPECT_EQ(edit.Text(), u"Blue");
  edit.SetText(u"");
  EXPECT_FALSE(edit.OnKey(Key(vk::Back)));  // nothing to erase: Back keeps its meaning

  EditBox number(3, 0);
  number.SetNumbersOnly(true);
  // The upper bound comes first.
  number.SetSpinRange(500, 1);
  number.SetText(u"12");
  number.OnKey(Key(vk::None, U'x'));
  EXPECT_EQ(number.Text(), u"12");
  number.OnKey(Key(DigitKey(3), U'3'));
  EXPECT_EQ(number.Text(), u"123");
  number.SetText(u"500");
  number.OnKey(Key(vk::Right));
  EXPECT_EQ(number.Text(), u"500");  // stays in range
  number.SetText(u"");
  number.OnKey(Key(vk::Left));
  EXPECT_EQ(number.Text(), u"1");
}

TEST(EditBox, ScrollsSoTheEndStaysVisible) {
  EditBox edit(2, 0);
  edit.SetBounds({0, 0, 6, 1});
  edit.SetText(u"abcdefghij");
  TextGrid grid(8, 1);
  edit.Draw(grid, true);
  // Six cells hold the last five letters and the caret's underscore.
  EXPECT_EQ(grid.Row(0), "fghij_");
}

TEST(CheckBox, ActionTogglesAndTheMarkShows) {
  CheckBox box(4, false);
  box.SetText(u"Quick");
  box.SetBounds({0, 0, 12, 1});
  EXPECT_TRUE(box.OnKey(Key(vk::Action)));
  EXPECT_TRUE(box.Checked());
  TextGrid grid(12, 1);
  box.Draw(grid, false);
  EXPECT_EQ(grid.Row(0), "[x] Quick");
}

}  // namespace
}  // namespace korvane::ui
