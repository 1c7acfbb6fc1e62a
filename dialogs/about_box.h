// The about box: the program's glyph, name, version, description and
// credits, and one soft key that closes it. Its template is taller than most
// terminals: Up and Down scroll it by a row when the screen is too short, as
// any dialog taller than the screen where nothing takes the focus. It ends
// with 1 (the soft key) or 2 (cancel, also a hand-over).
#pragma once

#include <cstdint>

#include "session/app.h"
#include "ui/dialog.h"

namespace korvane::dialogs {

class AboutBox : public ui::Dialog {
 public:
  // `app` outlives the dialog.
  AboutBox(ui::Ui& ui, session::App& app);

  bool OnInit() override;
  void OnCommand(std::uint32_t command) override;

 private:
  session::App& app_;
};

}  // namespace korvane::dialogs
