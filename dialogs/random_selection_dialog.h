// The random selection dialog: a random "My Selection" playlist from one
// album, from all of them or from the ticked titles, either a number of
// titles or a duration in hours and minutes, approached as the titles are
// drawn or as closely as they allow. It ends after one generation with 40054,
// or with 2 (cancel, also a hand-over) or 50002 (the right soft key); the
// caller refreshes the catalogue whatever the result.
#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/shown_tree.h"
#include "session/app.h"
#include "ui/dialog.h"

namespace korvane::dialogs {

// "h:m" in seconds, (h * 60 + m) * 60: the hours and then, after a colon,
// the minutes as unsigned decimal numbers; an empty text, or a number that
// cannot be read, counts as 0.
std::int32_t ParseHoursMinutes(std::u16string_view text);

class RandomSelectionDialog : public ui::Dialog {
 public:
  // `app` holds a loaded catalogue and outlives the dialog, as does `tree`,
  // the catalogue as shown: when it has ticked titles, the album list offers
  // them first. Without a tree it offers none.
  RandomSelectionDialog(ui::Ui& ui, session::App& app, const catalogue::ShownTree* tree = nullptr);

  bool OnInit() override;
  void OnCommand(std::uint32_t command) override;
  void OnSelectionChange(int controlId) override;
  void OnHotKey(const ui::KeyEvent& key) override;
  void Layout(const ui::Rect& client) override;

 private:
  // 0: by number of titles; 1 and 2: by duration, approximate or closest;
  // other values change nothing.
  void ShowMode(int mode);
  void Generate();

  session::App& app_;
  const catalogue::ShownTree* tree_;
};

}  // namespace korvane::dialogs
