// The edit box's caret keys and its drawing in screen cells.
#include "ui/edit_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/unicode.h"
#include "ui/text_grid.h"

namespace korvane::ui {
namespace {

using text::U16;

constexpr KeyEvent kEsc{vk::Back, 0, false};
constexpr KeyEvent kBackspace{vk::Back, kBackspaceText, false};

KeyEvent Key(VirtualKey key) { return {key, 0, false}; }
KeyEvent Typed(char32_t ch) { return {vk::None, ch, false}; }

// The box's text with the caret shown as '|'.
std::string WithCaret(const EditBox& box) {
  std::u16string text(box.Text());
  text.insert(box.Caret(), u"|");
  return text::U8(text);
}

struct Editing {
  const char* start;
  std::vector<KeyEvent> keys;
  const char* result;  // '|' marks the caret
};

TEST(EditBoxCaret, MovesAndEditsAtTheCaretByWholeCharacters) {
  const std::vector<Editing> cases = {
      // typing and erasing in the middle
      {"Blue", {Key(vk::Left), Key(vk::Left), Typed(U'x')}, "Blx|ue"},
      {"Blue", {Key(vk::Left), kBackspace}, "Bl|e"},
      {"Blue", {Key(vk::Left), kEsc}, "Bl|e"},
      {"Blue", {Key(vk::Home), Key(vk::Delete)}, "|lue"},
      {"Blue", {Key(vk::Home), Key(vk::Right), Key(vk::Delete), Key(vk::End), Typed(U's')}, "Bues|"},
      // nothing to move to or erase at either end
      {"Blue", {Key(vk::Right), Key(vk::Delete)}, "Blue|"},
      {"Blue", {Key(vk::Home), Key(vk::Left), kBackspace, kEsc}, "|Blue"},
      // a pair of surrogates and a letter with its combining accent are one
      // character for the caret keys and Delete
      {"a😀e\u0301b", {Key(vk::Home), Key(vk::Right), Key(vk::Right)}, "a😀|e\u0301b"},
      {"a😀e\u0301b", {Key(vk::Left), Key(vk::Left)}, "a😀|e\u0301b"},
      {"a😀e\u0301b", {Key(vk::Left), Key(vk::Left), Key(vk::Delete)}, "a😀|b"},
      {"a😀e\u0301b", {Key(vk::Left), Key(vk::Left), kBackspace}, "a|e\u0301b"},
      // Backspace after the accent takes the accent off its letter
      {"e\u0301", {kBackspace}, "e|"},
      // a CJK name is edited as any other
      {"東京の夜", {Key(vk::Left), Key(vk::Left), Typed(U'景')}, "東京景|の夜"},
  };
  for (const Editing& c : cases) {
    EditBox box(1, 0);
    box.SetText(U16(c.start));
    for (const KeyEvent& key : c.keys) EXPECT_TRUE(box.OnKey(key)) << c.start;
    EXPECT_EQ(WithCaret(box), c.result) << c.start;
  }
}

TEST(EditBoxCaret, BackspaceInAnEmptyBoxIsSwallowedWhileEscKeepsItsMeaning) {
  EditBox box(1, 0);
  box.SetText(u"ab");
  EXPECT_TRUE(box.OnKey(kBackspace));
  EXPECT_TRUE(box.OnKey(kBackspace));
  EXPECT_EQ(box.Text(), u"");
  // Held down, Backspace goes on erasing nothing: the dialog stays.
  EXPECT_TRUE(box.OnKey(kBackspace));
  // Esc, the handset's Back, leaves the dialog from an empty box.
  EXPECT_FALSE(box.OnKey(kEsc));
}

TEST(EditBoxCaret, SpinnerBoxStepsWithLeftAndRightAndEditsAtTheCaret) {
  EditBox minutes(1, 0);
  minutes.SetNumbersOnly(true);
  minutes.SetSpinRange(60, 0);
  minutes.SetText(u"30");
  minutes.OnKey(Key(vk::Right));
  EXPECT_EQ(WithCaret(minutes), "31|");
  for (KeyEvent key : {Key(vk::Home), Typed(U'4'), Typed(U'x')}) minutes.OnKey(key);
  EXPECT_EQ(WithCaret(minutes), "4|31");
  minutes.OnKey(Key(vk::Left));
  EXPECT_EQ(WithCaret(minutes), "60|");  // clamped to the range
}

TEST(EditBoxCaret, TextSetByTheProgramPutsTheCaretAtItsEndWithinTheLimit) {
  EditBox box(1, 0);
  box.SetLimit(3);
  box.SetText(u"ab😀");  // three units would cut the pair in two
  EXPECT_EQ(WithCaret(box), "ab|");
  box.OnKey(Key(vk::Home));
  box.OnKey(Typed(U'x'));
  EXPECT_EQ(WithCaret(box), "x|ab");
  box.OnKey(Typed(U'y'));  // full
  EXPECT_EQ(WithCaret(box), "x|ab");
}

// --- Drawing in screen cells ----------------------------------------------------

struct Shown {
  std::string row;
  std::string styles;
};

// The focused box, 8 cells wide, after `keys` on `text`.
Shown Draw(const std::string& text, const std::vector<KeyEvent>& keys = {}, int width = 8) {
  EditBox box(1, 0);
  box.SetBounds({0, 0, width, 1});
  box.SetText(U16(text));
  TextGrid grid(width + 2, 1);
  box.Draw(grid, true);
  for (const KeyEvent& key : keys) {
    box.OnKey(key);
    grid.Clear();
    box.Draw(grid, true);
  }
  return {grid.Row(0), grid.StyleString()};
}

TEST(EditBoxCells, TheEndOfAWideNameShowsWithTheCaretAfterIt) {
  // Six wide characters take twelve cells: three and the caret fit in eight.
  EXPECT_EQ(Draw("東京の夜景色").row, "夜景色_");
  // One cell left over is never half of a character.
  EXPECT_EQ(Draw("a東京の夜景色").row, "夜景色_");
  EXPECT_EQ(Draw("東京の夜景", {}, 9).row, "京の夜景_");
  EXPECT_EQ(Draw("😀🎵x").row, "😀🎵x_");
  EXPECT_EQ(Draw("e\u0301te\u0301").row, "e\u0301te\u0301_");  // accents take no cell
}

TEST(EditBoxCells, TheCaretInTheTextShowsOnItsCharacterAndTheViewFollowsIt) {
  // At the start the view moves back to the start.
  EXPECT_EQ(Draw("東京の夜景色", {Key(vk::Home)}).row, "東京の夜");
  EXPECT_EQ(Draw("東京の夜景色", {Key(vk::Home)}).styles, "..rrrrrr");
  // Moving right keeps the view until the caret would leave it.
  const std::vector<KeyEvent> right(4, Key(vk::Right));
  std::vector<KeyEvent> keys{Key(vk::Home)};
  keys.insert(keys.end(), right.begin(), right.end());
  EXPECT_EQ(Draw("東京の夜景色", keys).row, "京の夜景");
  EXPECT_EQ(Draw("東京の夜景色", keys).styles, "rrrrrr");  // the caret's two cells end the row
  // A box that holds everything shows it all whatever the caret.
  EXPECT_EQ(Draw("ab", {Key(vk::Left)}).row, "ab");
  EXPECT_EQ(Draw("ab", {Key(vk::Left)}).styles, "r.rrrrrr");
}

TEST(EditBoxCells, TypingWideCharactersLeavesNoTrail) {
  EditBox box(1, 0);
  box.SetBounds({0, 0, 8, 1});
  TextGrid grid(10, 1);
  const std::vector<std::string> expected = {"東_", "東京_", "東京の_", "京の夜_", "の夜景_"};
  const std::u32string typed = U"東京の夜景";
  for (std::size_t i = 0; i < typed.size(); ++i) {
    box.OnKey(Typed(typed[i]));
    box.Draw(grid, true);  // over the last drawing, as the terminal keeps it
    EXPECT_EQ(grid.Row(0), expected[i]);
  }
}

TEST(EditBoxCells, WrappedTextIsCutInCellsNeverInsideAWideCharacter) {
  EditBox box(1, style::Multiline);
  box.SetReadOnly(true);
  box.SetBounds({0, 0, 5, 3});
  box.SetText(u"東京の夜景\nab");
  TextGrid grid(5, 3);
  box.Draw(grid, false);
  EXPECT_EQ(grid.ToString(), "東京\nの夜\n景");
}

}  // namespace
}  // namespace korvane::ui
