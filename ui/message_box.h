// The message box dialog behind Ui::MessageBox: a caption, an icon, a text
// wrapped to the box, and its buttons on the soft keys.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/ui.h"

namespace korvane::ui {

class MessageBoxDialog : public Dialog {
 public:
  MessageBoxDialog(Ui& ui, std::u16string_view text, std::u16string_view caption, MessageIcon icon,
                   MessageButtons buttons, const MessageBoxCaptions& captions);

  void OnCommand(std::uint32_t command) override;
  void OnUnhandledKey(const KeyEvent& key) override;
  bool IsOverlay() const override { return true; }
  void Layout(const Rect&) override {}
  void Draw(Surface& surface) const override;

  // `text` broken into lines of at most `width` cells, at blanks where it
  // can and at "\n" always.
  static std::vector<std::u16string> Wrap(std::u16string_view text, int width);

 private:
  std::u16string text_;
  std::u16string caption_;
  MessageButtons buttons_;
};

}  // namespace korvane::ui
