// A control of a dialog: it draws itself into the cells the layout gave it
// and says whether it handled a key.
#pragma once

#include <string>
#include <string_view>

#include "ui/keys.h"
#include "ui/surface.h"

namespace korvane::ui {

class Control {
 public:
  explicit Control(int id) : id_(id) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Id() const { return id_; }

  // Draws into `Bounds()`; `focused` when it holds the keyboard focus.
  virtual void Draw(Surface& surface, bool focused) const = 0;
  // True when the key was handled; unhandled keys go to the dialog.
  virtual bool OnKey(const KeyEvent&) { return false; }
  // Whether the focus can rest on it (a tab stop).
  virtual bool TakesFocus() const { return false; }

  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& cells) { bounds_ = cells; }

  bool Visible() const { return visible_; }
  void Show(bool visible) { visible_ = visible; }
  bool Enabled() const { return enabled_; }
  void Enable(bool enabled) { enabled_ = enabled; }

  // The window text (a static's text, an edit box's content).
  virtual std::u16string_view Text() const { return text_; }
  virtual void SetText(std::u16string_view text) { text_ = text; }

  // While off, the control keeps its last drawing (WM_SETREDRAW).
  bool Redraws() const { return redraw_; }
  void SetRedraw(bool on) { redraw_ = on; }

 private:
  int id_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  bool redraw_ = true;
  std::u16string text_;
};

}  // namespace korvane::ui
