#include "shell/main_window.h"

#include <unistd.h>

#include <algorithm>

#include "audio/duration_estimator.h"
#include "dialogs/about_box.h"
#include "dialogs/album_name_dialog.h"
#include "dialogs/generation_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/random_selection_dialog.h"
#include "platform/folder_sync.h"
#include "platform/free_space.h"
#include "platform/program_files.h"
#include "playlists/album_editing.h"
#include "playlists/selection.h"
#include "resources/dialog_templates.h"
#include "shell/autorun_installation.h"
#include "shell/front_dialog.h"
#include "shell/keypad.h"
#include "shell/menu_state.h"
#include "shell/player_bridge.h"
#include "text/unicode.h"
#include "ui/static_text.h"
#include "ui/ui.h"

namespace korvane::shell {
namespace {

using catalogue::ItemKind;

constexpr int kTree = 1011, kCount = 1027, kDuration = 1028, kFreeSpace = 1029, kStatusPicture = 157;
// Not in the template: a notice laid over the whole status line until the
// next key or command, so that a key with no other echo says what it did.
constexpr int kStatusNotice = 1030;
// The state of the random order, shown when key 7 switches it.
constexpr std::uint32_t kRandomOrderOn = 60046, kRandomOrderOff = 60047;
// Shown when an album cannot be rewritten without losing titles it holds.
constexpr std::uint32_t kAlbumPartlyLoaded = 60029;
constexpr std::uint32_t kSelectionFileIsAnAlbum = 60035;

// The status line: black on light grey, the free space dark red while low.
constexpr ui::Style kStatus{false, false, false, ui::Colour::Black, ui::Colour::Grey};
constexpr ui::Style kStatusLow{false, false, false, ui::Colour::DarkRed, ui::Colour::Grey};

const ui::DialogTemplate& MainTemplate() { return *resources::FindDialogTemplate(kMainWindowTemplate); }

}  // namespace

MainWindow::MainWindow(ui::Ui& ui, App& app) : Dialog(ui, MainTemplate()), app_(app) {}

MainWindow::~MainWindow() = default;

ui::TreeView& MainWindow::Tree() const { return *ItemAs<ui::TreeView>(kTree); }

bool MainWindow::OnInit() {
  if (!OpenInFront(*this, app_, 140)) return false;
  SetTitle(app_.windowTitle);
  GetUi().SetMessageBoxCaptions(app_.texts.LanguageOffset == resources::FrenchOffset
                                    ? ui::MessageBoxCaptions{u"OK", u"Oui", u"Non"}
                                    : ui::MessageBoxCaptions{u"OK", u"Yes", u"No"});

  mySelectionName_ = app_.texts.Text(40035);
  mySelectionFile_ = playlists::SelectionFileName(app_.texts);
  estimator_ = std::make_unique<audio::Mp3DurationEstimator>(app_.mp3);
  load_ = std::make_unique<catalogue::LoadContext>(
      catalogue::LoadContext{*app_.catalogue, *estimator_, mySelectionName_, mySelectionFile_});
  tree_ = std::make_unique<catalogue::CatalogueTree>(*app_.catalogue, Tree());
  refresh_ = std::make_unique<catalogue::RefreshContext>(catalogue::RefreshContext{
      *tree_,
      {*Item(kCount), *Item(kDuration), *Item(kFreeSpace)},
      *load_,
      app_.storageRoot.View(),
      [](std::u16string_view path) { return platform::FreeBytes(text::Utf16ToFileName(path)); },
      [this] { SetFocus(&Tree()); },
      app_.lowSpace,
  });
  AddControl(std::make_unique<ui::StaticText>(kStatusNotice, ui::Align::Centre)).Show(false);
  tree_->InitCatalogueTree();
  if (app_.settings.FirstRun) {
    app_.settings.LanguageOffset = resources::EnglishOffset;
    app_.texts.LanguageOffset = resources::EnglishOffset;
    PostCommand(40077);
  }
  Refresh(false);
  OverrideKey(ui::vk::Record);
  return true;
}

int MainWindow::Refresh(bool selectMySelection) {
  // The root may have moved since the context was made (Refresh locates it).
  refresh_->storageRoot = app_.storageRoot.View();
  return catalogue::RefreshCatalogue(*refresh_, selectMySelection);
}

std::optional<catalogue::ItemData> MainWindow::CurrentItem() const {
  const ui::ItemHandle caret = Tree().GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  if (caret == ui::kNoItem) return std::nullopt;
  return Tree().ItemData(caret);
}

void MainWindow::ShowMessage(std::uint32_t text, std::uint32_t caption, ui::MessageIcon icon) {
  GetUi().MessageBox(app_.texts.Text(text), app_.texts.ShortText(caption), icon,
                     ui::MessageButtons::Ok);
}

void MainWindow::ShowAlbumWarning() { ShowMessage(40054, 40055, ui::MessageIcon::Warning); }

std::optional<int> MainWindow::CurrentAlbumOrWarn() {
  const auto current = CurrentItem();
  if (!current || catalogue::ItemKindOf(*current) != ItemKind::Album) {
    ShowAlbumWarning();
    return std::nullopt;
  }
  return catalogue::ItemRow(*current);
}

void MainWindow::WithTreeRedrawOff(void (catalogue::CatalogueTree::*action)(bool), bool value) {
  Tree().SetRedraw(false);
  (tree_.get()->*action)(value);
  Tree().SetRedraw(true);
  catalogue::UpdateStatusLine(*refresh_);
}

void MainWindow::ShowStatusNotice(std::uint32_t text) {
  ui::Control& notice = *Item(kStatusNotice);
  notice.SetText(app_.texts.Text(text));
  notice.Show(true);
}

void MainWindow::OnCommand(std::uint32_t command) {
  BeginPlayerCommand(app_);
  Item(kStatusNotice)->Show(false);
  switch (command) {
    case ui::IdCancel:
      // The Back key hands the screen to the previous application; in a
      // terminal there is none, and Korvane keeps running.
      return;
    case 102:
      EndDialog(1);
      return;
    case 1009:
      app_.LocateStorageRoot();
      Refresh(false);
      return;
    case 40041:
      WithTreeRedrawOff(&catalogue::CatalogueTree::SetAllTicks, true);
      return;
    case 40042:
      WithTreeRedrawOff(&catalogue::CatalogueTree::SetAllTicks, false);
      return;
    case 40078:
      WithTreeRedrawOff(&catalogue::CatalogueTree::ToggleCaretTick, true);
      return;
    case 40059:
      app_.settings.RandomOrder = !app_.settings.RandomOrder;  // in memory only
      ShowStatusNotice(app_.settings.RandomOrder ? kRandomOrderOn : kRandomOrderOff);
      return;
    // The checks that come before the work, which arrives later.
    case 40038:
      if (catalogue::GetCheckedCount(*app_.catalogue) < 1) {
        ShowMessage(40060, 40061, ui::MessageIcon::Error);
        return;
      }
      if (SelectionFileIsAnotherAlbums()) return;
      SaveSelection();
      Refresh(true);
      return;
    case 40057:
      if (PrepareSelectionToPlay()) {
        catalogue::PathText path;
        catalogue::GetMySelectionPath(*app_.catalogue, path);
        PlayPlaylist(app_, GetUi(), path.View());
      }
      return;
    case 40062:
      OpenPlayer(app_);
      return;
    case 40066:
      ClosePlayer(app_);
      return;
    case 40072:
      PlayCurrentTitle(app_, GetUi(), CurrentItem());
      return;
    case 40088:
      OpenHelp(app_);
      return;
    case 40092:
      PlayOrStop(app_);
      return;
    case 40058:
      DeleteAlbum();
      return;
    case 40073:
      SortAlbum();
      return;
    case 40075:
    case 40076:
      EditAlbum(command);
      return;
    case 40039: {
      dialogs::GenerationDialog dialog(GetUi(), app_);
      RunDialog(dialog);
      Refresh(false);
      return;
    }
    case 40063:
      if (const auto row = CurrentAlbumOrWarn()) {
        dialogs::AlbumNameDialog dialog(GetUi(), app_, *row);
        RunDialog(dialog);
        Refresh(false);
      }
      return;
    case 40071:
      if (Tree().Count() == 0) {
        GetUi().Beep();
        return;
      }
      {
        dialogs::RandomSelectionDialog dialog(GetUi(), app_);
        RunDialog(dialog);
      }
      Refresh(true);
      return;
    case 40077: {
      dialogs::OptionsDialog dialog(GetUi(), app_);
      RunDialog(dialog);
      return;
    }
    case 40085:
      if (app_.catalogue->MySelectionIndex == -1) return;
      {
        dialogs::AlbumNameDialog dialog(GetUi(), app_, app_.catalogue->MySelectionIndex);
        RunDialog(dialog);
      }
      Refresh(false);
      return;
    case 40086: {
      dialogs::AboutBox dialog(GetUi(), app_);
      RunDialog(dialog);
      return;
    }
    case 40093:
      if (RunAutorunCommand(GetUi(), app_, platform::FindProgramFile(kAutorunFolderName)))
        catalogue::UpdateStatusLine(*refresh_);
      return;
    default:
      return;
  }
}

void MainWindow::RunDialog(ui::Dialog& dialog) {
  GetUi().RunModal(dialog);
  app_.activeDialog = this;
}

void MainWindow::ShowWriteError() { ShowMessage(60008, 60003, ui::MessageIcon::Error); }

void MainWindow::ReportRewrite(playlists::RewriteResult result) {
  if (result == playlists::RewriteResult::Failed) ShowWriteError();
  if (result == playlists::RewriteResult::PartlyLoaded) ShowMessage(kAlbumPartlyLoaded, 60003, ui::MessageIcon::Warning);
}

bool MainWindow::SelectionFileIsAnotherAlbums() {
  const std::u16string path = playlists::SelectionPlaylistPath(app_.storageRoot.View(), app_.texts);
  if (!playlists::IsAnotherAlbumsFile(*app_.catalogue, path)) return false;
  ShowMessage(kSelectionFileIsAnAlbum, 60003, ui::MessageIcon::Warning);
  return true;
}

void MainWindow::SaveSelection() {
  const playlists::SelectionContext context{*app_.catalogue, tree_.get(), app_.texts, app_.tracks, app_.random};
  const std::u16string path = playlists::SelectionPlaylistPath(app_.storageRoot.View(), app_.texts);
  const bool saved = app_.settings.RandomOrder ? playlists::SaveSelectionShuffled(context, path)
                                               : playlists::SaveSelectionInOrder(context, path);
  if (!saved) ShowWriteError();
}

bool MainWindow::PrepareSelectionToPlay() {
  if (Tree().Count() == 0) {
    GetUi().Beep();
    return false;
  }
  // With nothing ticked, the selection saved before is played again.
  if (catalogue::GetCheckedCount(*app_.catalogue) > 0) {
    if (SelectionFileIsAnotherAlbums()) return false;
    SaveSelection();
    Refresh(true);
  }
  catalogue::PathText path;
  if (!catalogue::GetMySelectionPath(*app_.catalogue, path)) {
    ShowMessage(40057, 40058, ui::MessageIcon::Error);
    return false;
  }
  if (::access(text::Utf16ToFileName(path.View()).c_str(), F_OK) != 0) {
    GetUi().MessageBox(path.View(), app_.texts.ShortText(40059), ui::MessageIcon::Error,
                       ui::MessageButtons::Ok);
    return false;
  }
  return true;
}

void MainWindow::SortAlbum() {
  const ui::ItemHandle album = Tree().GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  const auto row = CurrentAlbumOrWarn();
  if (!row) return;
  const std::u16string name(Tree().ItemText(album).substr(0, 100));
  Tree().SortChildren(album);
  const ui::ItemHandle first = Tree().GetNextItem(album, ui::TreeRelation::Child);
  ReportRewrite(playlists::RewriteAlbumInTreeOrder({*app_.catalogue, *tree_}, first, *row));
  Refresh(false);
  tree_->ReselectByName(name);
}

void MainWindow::EditAlbum(std::uint32_t command) {
  const ui::ItemHandle current = Tree().GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  const playlists::EditContext context{*app_.catalogue, *tree_};
  catalogue::NameText name;
  const auto result = command == 40075
                          ? playlists::AddTitleToAlbum(context, catalogue::GetSingleChecked(*app_.catalogue), current, name)
                          : playlists::RemoveTitleFromAlbum(context, current, name);
  ReportRewrite(result);
  if (result != playlists::RewriteResult::Written) return;
  Refresh(false);
  tree_->ReselectByName(name.View());
}

void MainWindow::DeleteAlbum() {
  const auto row = CurrentAlbumOrWarn();
  if (!row) return;
  // Copies: the refresh below reloads the rows.
  const catalogue::AlbumRecord album = app_.catalogue->Albums[static_cast<std::size_t>(*row)];
  auto ask = [&](std::uint32_t text) {
    return GetUi().MessageBox(app_.texts.Text(text), album.DisplayName.View(), ui::MessageIcon::Question,
                              ui::MessageButtons::YesNo) == ui::IdYes;
  };
  if (!ask(40056)) return;
  if (!album.SourceFolder.Empty() && ask(60006))
    playlists::DeleteAlbumFolder(app_.storageRoot.View(), u"*.*", album.SourceFolder.View());
  // A card that cannot be written keeps the album: said as for any rewrite.
  // One already gone, removed meanwhile by someone else, is what was asked.
  const std::string playlist = text::Utf16ToFileName(album.PlaylistPath.View());
  if (!platform::RemoveAndSync(playlist) && ::access(playlist.c_str(), F_OK) == 0) ShowWriteError();
  Refresh(false);
}

void MainWindow::OnKeyNotify(int controlId, const ui::KeyEvent& key) {
  if (controlId != kTree) return;
  Item(kStatusNotice)->Show(false);
  if (const auto command = KeypadCommand(key.key)) PostCommand(*command);
}

void MainWindow::OnHotKey(const ui::KeyEvent& key) {
  // The record key plays on its release, at once.
  if (key.key == ui::vk::Record && key.up) SendCommand(kRecordKeyCommand);
}

void MainWindow::OnInitMenuPopup(ui::MenuItem& popup) {
  const ui::ItemHandle single = catalogue::GetSingleChecked(*app_.catalogue);
  std::optional<catalogue::ItemData> singleData;
  if (single != ui::kNoItem) singleData = Tree().ItemData(single);
  MenuFacts facts = GatherMenuFacts(*app_.catalogue, CurrentItem(), singleData);
  BeginPlayerCommand(app_);
  facts.helpAvailable = !app_.helpFile.empty();
  facts.treeItems = Tree().Count();
  facts.playerRunning = FindPlayerWindow(app_) != platform::kNoWindow;
  MenuState(popup, facts);
}

void MainWindow::OnHandOver() {
  if (app_.activeDialog && app_.activeDialog != this) app_.activeDialog->SendCommand(ui::IdCancel);
  app_.activeDialog = this;
  Refresh(false);
}

void MainWindow::OnChildEnded() { ReportFailedStarts(app_, GetUi()); }

void MainWindow::OnClose() { EndDialog(1); }

// The toolkit reports no change of the window's place; it would close the
// help browser, which the Linux window system never finds, so nothing is lost.
void MainWindow::OnDestroy() {
  BeginPlayerCommand(app_);
  CloseOnMainWindowDestroy(app_);
}

void MainWindow::Layout(const ui::Rect& client) {
  // The tree takes every row but the status line's.
  const int statusRow = client.y + std::max(client.height - 1, 0);
  Tree().SetBounds({client.x, client.y, client.width, std::max(client.height - 1, 0)});
  Item(kStatusPicture)->SetBounds({client.x, statusRow, client.width, 1});
  const int third = client.width / 3;
  Item(kCount)->SetBounds({client.x, statusRow, third, 1});
  Item(kDuration)->SetBounds({client.x + third, statusRow, third, 1});
  Item(kFreeSpace)->SetBounds({client.x + 2 * third, statusRow, client.width - 2 * third, 1});
  Item(kStatusNotice)->SetBounds({client.x, statusRow, client.width, 1});
}

void MainWindow::Draw(ui::Surface& surface) const {
  // The colours are chosen as the statics are painted.
  ItemAs<ui::Picture>(kStatusPicture)->SetStyle(kStatus);
  ItemAs<ui::StaticText>(kCount)->SetStyle(kStatus);
  ItemAs<ui::StaticText>(kDuration)->SetStyle(kStatus);
  ItemAs<ui::StaticText>(kFreeSpace)->SetStyle(app_.lowSpace ? kStatusLow : kStatus);
  ItemAs<ui::StaticText>(kStatusNotice)->SetStyle(kStatus);
  Dialog::Draw(surface);
}

}  // namespace korvane::shell
