// The about box: the program's glyph, name, version, description and
// credits, and one soft key that closes it. Its template is taller than most terminals:
// Up and Down scroll it by a row when the screen is too short. It ends with
// 1 (the soft key) or 2 (cancel, also a hand-over).
#pragma once

#include <cstdint>

#include "shell/app.h"
#include "ui/dialog.h"

namespace korvane::dialogs {

class AboutBox : public ui::Dialog {
 public:
  // `app` outlives the dialog.
  AboutBox(ui::Ui& ui, shell::App& app);

  bool OnInit() override;
  void OnCommand(std::uint32_t command) override;
  void OnUnhandledKey(const ui::KeyEvent& key) override;
  void Layout(const ui::Rect& client) override;
  void Draw(ui::Surface& surface) const override;

 private:
  shell::App& app_;
  ui::Rect client_;
  int scroll_ = 0;     // rows of the template above the screen
  int maxScroll_ = 0;  // rows the template overflows the screen by
};

}  // namespace korvane::dialogs
