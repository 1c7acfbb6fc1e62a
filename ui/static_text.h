// A line of text in a style of its own, aligned in its cells.
#pragma once

#include <string>
#include <utility>

#include "ui/control.h"
#include "ui/dialog_template.h"

namespace korvane::ui {

class StaticText : public Control {
 public:
  StaticText(int id, Align align) : Control(id), align_(align) {}

  // The colours the owner chooses (its WM_CTLCOLORSTATIC answer).
  void SetStyle(const Style& style) { style_ = style; }
  const Style& GetStyle() const { return style_; }

  void Draw(Surface& surface, bool focused) const override;

 private:
  Align align_;
  Style style_;
};

// A plain background area (the status line's bitmap), or an icon: a glyph
// in its first cell, with an ASCII stand-in for terminals without UTF-8.
class Picture : public Control {
 public:
  explicit Picture(int id) : Control(id) {}
  void SetStyle(const Style& style) { style_ = style; }
  void SetGlyph(std::u16string unicode, std::u16string ascii) {
    unicode_ = std::move(unicode);
    ascii_ = std::move(ascii);
  }
  void Draw(Surface& surface, bool focused) const override;

 private:
  Style style_;
  std::u16string unicode_, ascii_;
};

}  // namespace korvane::ui
