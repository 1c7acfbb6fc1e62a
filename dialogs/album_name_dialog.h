// The album name dialog: gives an album a new name. The album's playlist is
// copied with a new Name line and put in place under a file named after the
// new name, in the same folder; the old file goes once the new one is in
// place. The same dialog saves "My Selection" as an album of its own (the
// row MySelectionIndex). Ends with 40054 after Save, or with the cancelling
// command (2 or 50002).
#pragma once

#include <cstdint>

#include "session/app.h"
#include "ui/dialog.h"

namespace korvane::dialogs {

class AlbumNameDialog : public ui::Dialog {
 public:
  // `albumRow` is a row of the catalogue; a row that is not one (-1) makes
  // Save end the dialog without writing anything.
  AlbumNameDialog(ui::Ui& ui, session::App& app, int albumRow);

  bool OnInit() override;
  void OnCommand(std::uint32_t command) override;
  void OnHotKey(const ui::KeyEvent& key) override;

 private:
  void Save();
  // Shows a warning and keeps the dialog open; false when `name` may be
  // saved.
  bool RefuseName(std::u16string_view name);

  session::App& app_;
  int albumRow_;
};

}  // namespace korvane::dialogs
