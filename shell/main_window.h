// The one screen of Korvane: the catalogue tree, the status line under it,
// and the soft-key bar whose pop-ups carry every command. Commands come
// from the menus, the keypad, the record key and a second launch.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue_tree.h"
#include "catalogue/refresh.h"
#include "playlists/album_editing.h"
#include "session/app.h"
#include "shell/find_as_you_type.h"
#include "ui/dialog.h"
#include "ui/tree_view.h"
#include "ui/ui.h"

namespace korvane::shell {

inline constexpr int kMainWindowTemplate = 119;

class MainWindow : public ui::Dialog {
 public:
  // `now` is the clock that clears what was typed to find.
  MainWindow(ui::Ui& ui, session::App& app, FindAsYouType::Now now = FindAsYouType::Clock::now);
  ~MainWindow() override;

  bool OnInit() override;
  void OnCommand(std::uint32_t command) override;
  bool OnKeyNotify(int controlId, const ui::KeyEvent& key) override;
  void OnHotKey(const ui::KeyEvent& key) override;
  void OnInitMenuPopup(ui::MenuItem& popup) override;
  void OnHandOver() override;
  // Hears how the programs started from here ended.
  void OnChildEnded() override;
  void OnClose() override;
  // Clears what was typed to find once its time is up.
  void OnWakeUp() override;
  // Closes the media player and the help browser.
  void OnDestroy() override;
  void Layout(const ui::Rect& client) override;
  void Draw(ui::Surface& surface) const override;

  // Whether OnCommand acts on `command`.
  static bool HandlesCommand(std::uint32_t command);

  int Refresh(bool selectMySelection);
  ui::TreeView& Tree() const;

 private:
  // What the window does for one command, beside the menu rules.
  struct CommandHandler {
    std::uint32_t command;
    void (*handle)(MainWindow& window);
  };
  static std::span<const CommandHandler> CommandHandlers();

  // The caret item's ItemData, when there is a caret.
  std::optional<catalogue::ItemData> CurrentItem() const;
  // The album row of the caret, or nothing (after the album warning).
  std::optional<int> CurrentAlbumOrWarn();
  void ShowAlbumWarning();
  // The box of a playlist that could not be written.
  void ShowWriteError();
  // Tells why a rewrite of an album left it as it was, unless the user's
  // own items made it pointless.
  void ReportRewrite(playlists::RewriteResult result);
  // Saves the ticked titles as "My Selection", shuffled when asked.
  void SaveSelection();
  // Whether the selection's file is another album's, which saving the
  // selection would destroy; the user is told so.
  bool SelectionFileIsAnotherAlbums();
  // The first half of playing the selection: saved, found and there.
  bool PrepareSelectionToPlay();
  void SortAlbum();
  // Runs a dialog of the window; the window is in front again afterwards.
  void RunDialog(ui::Dialog& dialog);
  void DeleteAlbum();
  // Add or Remove a title (command::kAddTitle or kRemoveTitle).
  void EditAlbum(std::uint32_t command);
  void ShowMessage(std::uint32_t text, std::uint32_t caption, ui::MessageIcon icon);
  // Lays text `text` over the status line until the next key or command.
  void ShowStatusNotice(std::uint32_t text);
  // What was typed to find, over the status line, until it clears.
  void ShowFind();
  void WithTreeRedrawOff(void (catalogue::CatalogueTree::*action)(bool), bool value);

  session::App& app_;
  std::unique_ptr<catalogue::DurationEstimator> estimator_;
  std::unique_ptr<catalogue::LoadContext> load_;
  std::unique_ptr<catalogue::CatalogueTree> tree_;
  std::unique_ptr<catalogue::RefreshContext> refresh_;
  FindAsYouType::Now now_;
  std::unique_ptr<FindAsYouType> find_;
  std::u16string mySelectionName_;
  std::u16string mySelectionFile_;
};

}  // namespace korvane::shell
