// The options dialog: the language, shuffled saving of the ticked titles,
// closing other players first, and the media player's skin. Confirming
// writes to the settings store what changed; a new language is written, told
// in that language, and ends the program (it takes effect at the next
// start). At the first start only the language is shown and always written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/app.h"
#include "ui/dialog.h"
#include "ui/list_box.h"

namespace korvane::dialogs {

// The skin entry that stands for the player's own look: the handset folder
// "\windows\", kept as written because it is what the player's skin value
// expects for its default.
inline constexpr std::u16string_view kDefaultSkinName = u"Default";
inline constexpr std::u16string_view kDefaultSkinFolder = u"\\windows\\";

// Adds "Default", then the name of every plain folder (no other attribute:
// not hidden, not read-only, not a link) directly under `skinsFolder` that
// holds a file "wmplayer.skn", in the order of the listing. Selects nothing.
void FillSkinList(ui::ListBox& list, const std::string& skinsFolder);

class OptionsDialog : public ui::Dialog {
 public:
  OptionsDialog(ui::Ui& ui, session::App& app);

  bool OnInit() override;
  void OnCommand(std::uint32_t command) override;
  void OnHotKey(const ui::KeyEvent& key) override;

  // Where the skins are looked for: "<folder>/skins". By default the
  // program's folder, or the installed data folder when the skins are there.
  void SetSkinsParent(std::u16string folder) { skinsParent_ = std::move(folder); }

 private:
  void Confirm(std::uint32_t command);
  void SaveLanguage();
  void SaveSkin();

  session::App& app_;
  std::u16string skinsParent_;
};

}  // namespace korvane::dialogs
