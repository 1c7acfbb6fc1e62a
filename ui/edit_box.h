// A one-line (or wrapping) edit box with a caret: typed characters go in at
// the caret, Left and Right move it by a character (with its combining
// marks), Home and End to either end, Delete erases the character at it and
// the Back key the one before it. Text is measured in screen cells: the view
// scrolls by whole characters so that the caret stays in view, and the end
// of the text while there is room. With a spinner range, Left and Right step
// its number instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/control.h"
#include "ui/dialog_template.h"

namespace korvane::ui {

class EditBox : public Control {
 public:
  EditBox(int id, std::uint32_t style, Align align = Align::Left) : Control(id), style_(style), align_(align) {}

  void SetLimit(std::size_t units) { limit_ = units; }
  // Digits only (the keypad's number mode).
  void SetNumbersOnly(bool on) { numbers_ = on; }
  // A spinner's range: left and right step the number in [low, high].
  void SetSpinRange(int low, int high);
  // Read only (a text shown in a box without a frame, like the about box).
  void SetReadOnly(bool on) { readOnly_ = on; }

  // Replaces the text; the caret goes to its end.
  void SetText(std::u16string_view text) override;
  // The caret, in UTF-16 units from the start; always between characters.
  std::size_t Caret() const { return caret_; }
  void Draw(Surface& surface, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  bool TakesFocus() const override { return Visible() && Enabled() && !readOnly_; }

 private:
  bool Step(const KeyEvent& key);
  bool MoveCaret(VirtualKey key);
  bool Erase(const KeyEvent& key);
  bool Insert(char32_t ch);
  void Edit(std::u16string_view text, std::size_t caret);
  // Moves the view's first character so that the caret, and from it as much
  // of the text as the `cells` allow, is shown.
  void ScrollToCaret(int cells) const;

  std::uint32_t style_;
  Align align_;
  std::size_t limit_ = 0;  // 0: no limit
  bool numbers_ = false;
  bool readOnly_ = false;
  std::optional<std::pair<int, int>> spin_;
  std::size_t caret_ = 0;
  // The first character in view (UTF-16 units); the drawing keeps it, so the
  // view moves only when the caret would leave it, as a scrolling box does.
  mutable std::size_t firstShown_ = 0;
};

// A check box: the action key (or left and right) ticks and unticks it.
class CheckBox : public Control {
 public:
  CheckBox(int id, bool multiline) : Control(id), multiline_(multiline) {}
  bool Checked() const { return checked_; }
  void SetChecked(bool on) { checked_ = on; }
  void Draw(Surface& surface, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  bool TakesFocus() const override { return Visible() && Enabled(); }

 private:
  bool multiline_;
  bool checked_ = false;
};

// A frame with a caption around other controls.
class GroupBox : public Control {
 public:
  explicit GroupBox(int id) : Control(id) {}
  void Draw(Surface& surface, bool focused) const override;
};

// The spinner beside a list box or an edit box. It draws nothing of its own
// here: its buddy shows the arrows and takes the left and right keys.
class UpDown : public Control {
 public:
  explicit UpDown(int id) : Control(id) {}
  void Draw(Surface&, bool) const override {}
};

}  // namespace korvane::ui
