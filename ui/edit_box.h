// A one-line (or wrapping) edit box: typed characters go in at the end, the
// Back key erases the last one, the view scrolls so the end stays visible.
// With a spinner range, left and right step its number.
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

  void SetText(std::u16string_view text) override;
  void Draw(Surface& surface, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  bool TakesFocus() const override { return Visible() && Enabled() && !readOnly_; }

 private:
  std::uint32_t style_;
  Align align_;
  std::size_t limit_ = 0;  // 0: no limit
  bool numbers_ = false;
  bool readOnly_ = false;
  std::optional<std::pair<int, int>> spin_;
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
