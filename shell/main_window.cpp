/*
 * Runs the main screen: it builds the catalogue tree and its helpers, turns menu commands and keys
 * into actions, and keeps the status line current. Commands pass through OnCommand, which looks
 * them up in a single table of handlers; keys in the tree go first to the search by typing, then
 * to the keypad table, which posts a command back. Changes to playlists are followed by Refresh,
 * which rebuilds the tree, so item handles and album rows taken before it do not hold after it.
 * OnInit has to succeed first, as it creates the objects the other methods use.
 */
#include "shell/main_window.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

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
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "resources/dialog_templates.h"
#include "resources/menus.h"
#include "resources/text_ids.h"
#include "session/front_dialog.h"
#include "shell/autorun_installation.h"
#include "shell/keypad.h"
#include "shell/menu_state.h"
#include "shell/not_shown_notice.h"
#include "shell/player_bridge.h"
#include "text/marks.h"
#include "text/unicode.h"
#include "ui/static_text.h"
#include "ui/ui.h"

namespace korvane::shell {
namespace {

using catalogue::ItemKind;
namespace command = resources::command;
namespace text_id = resources::text_id;
namespace id = resources::control::main_window;

// Not in the template: a notice laid over the whole status line until the
// next key or command, so that a key with no other echo says what it did.
constexpr int kStatusNotice = 1030;

// The status line: black on light grey, the free space dark red while low.
constexpr ui::Style kStatus{false, false, false, ui::Colour::Black, ui::Colour::Grey};
constexpr ui::Style kStatusLow{false, false, false, ui::Colour::DarkRed, ui::Colour::Grey};

// The result is dereferenced unchecked, so the template numbered kMainWindowTemplate must exist in
// the resources before a window is constructed.
const ui::DialogTemplate& MainTemplate() { return *resources::FindDialogTemplate(kMainWindowTemplate); }

}  // namespace

// Only the template, the application and the clock are set here. The tree, the contexts and the
// search stay null until OnInit, which needs the template's controls to make them.
MainWindow::MainWindow(ui::Ui& ui, session::App& app, FindAsYouType::Now now)
    : Dialog(ui, MainTemplate()), app_(app), now_(std::move(now)) {}

MainWindow::~MainWindow() = default;

ui::TreeView& MainWindow::Tree() const { return *ItemAs<ui::TreeView>(id::kTree); }

bool MainWindow::OnInit() {
  // A refusal stops the start before any helper is made, so find_ is still null then.
  if (!session::OpenInFront(*this, app_, resources::kMainBar)) return false;
  SetTitle(app_.windowTitle);
  GetUi().SetMessageBoxCaptions(app_.texts.LanguageOffset == resources::FrenchOffset
                                    ? ui::MessageBoxCaptions{u"OK", u"Oui", u"Non"}
                                    : ui::MessageBoxCaptions{u"OK", u"Yes", u"No"});

  mySelectionName_ = app_.texts.Text(text_id::kMySelection);
  mySelectionFile_ = playlists::SelectionFileName(app_.texts);
  // The order of creation follows what each object needs: the estimator goes into the load
  // context, the tree and the load context into the refresh context, and the tree into the search.
  // These members are declared in the same order, so they are destroyed in reverse, users before
  // what they use.
  estimator_ = std::make_unique<audio::Mp3DurationEstimator>(app_.mp3);
  load_ = std::make_unique<catalogue::LoadContext>(
      catalogue::LoadContext{*app_.catalogue, *estimator_, mySelectionName_, mySelectionFile_});
  tree_ = std::make_unique<catalogue::CatalogueTree>(*app_.catalogue, Tree());
  refresh_ = std::make_unique<catalogue::RefreshContext>(catalogue::RefreshContext{
      *tree_,
      {*Item(id::kCount), *Item(id::kDuration), *Item(id::kFreeSpace)},
      *load_,
      app_.storageRoot.View(),
      [](std::u16string_view path) { return platform::FreeBytes(text::Utf16ToFileName(path)); },
      [this] { SetFocus(&Tree()); },
      app_.lowSpace,
  });
  find_ = std::make_unique<FindAsYouType>(*tree_, now_);
  // Made here because the template lacks it, and hidden until there is something to say. It must
  // exist before the first key or command, whose handling reaches it through Item without a check.
  AddControl(std::make_unique<ui::StaticText>(kStatusNotice, ui::Align::Centre)).Show(false);
  tree_->InitCatalogueTree();
  // On a first run the settings and the texts each hold a language offset, and both are set so
  // that they agree. The options dialog is posted, not run here, so that the window can finish its
  // start first.
  if (app_.settings.FirstRun) {
    app_.settings.LanguageOffset = resources::EnglishOffset;
    app_.texts.LanguageOffset = resources::EnglishOffset;
    PostCommand(command::kOptions);
  }
  Refresh(false);
  OverrideKey(ui::vk::Record);
  return true;
}

int MainWindow::Refresh(bool selectMySelection) {
  // The root may have moved since the context was made (Refresh locates it).
  refresh_->storageRoot = app_.storageRoot.View();
  // Asked before TreeRebuilt, which ends the search: afterwards Active would be false and the
  // typed text would stay on the status line. A notice that is not the search's is left showing.
  if (find_->Active()) Item(kStatusNotice)->Show(false);
  // Drops the search index along with the search, as its places refer to items of the tree about
  // to be replaced.
  find_->TreeRebuilt();
  const int albums = catalogue::RefreshCatalogue(*refresh_, selectMySelection);
  TellWhatIsNotShown(app_, GetUi());
  return albums;
}

std::optional<catalogue::ItemData> MainWindow::CurrentItem() const {
  const ui::ItemHandle caret = Tree().GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  if (caret == ui::kNoItem) return std::nullopt;
  return Tree().ItemData(caret);
}

void MainWindow::ShowMessage(std::uint32_t text, std::uint32_t caption, ui::MessageIcon icon) {
  GetUi().MessageBox(app_.texts.Text(text), app_.texts.ShortText(caption), icon, ui::MessageButtons::Ok);
}

void MainWindow::ShowAlbumWarning() {
  ShowMessage(text_id::kSelectAnAlbum, text_id::kImpossibleAction, ui::MessageIcon::Warning);
}

std::optional<int> MainWindow::CurrentAlbumOrWarn() {
  const auto current = CurrentItem();
  // No caret, a title and an author line all end in the warning, so a caller has only to test the
  // result and return. The row given otherwise indexes the catalogue's Albums until the next
  // refresh.
  if (!current || catalogue::ItemKindOf(*current) != ItemKind::Album) {
    ShowAlbumWarning();
    return std::nullopt;
  }
  return catalogue::ItemRow(*current);
}

// Takes a pointer to a member function so that ticking one item and ticking all share the same
// steps: drawing is off while the ticks change, and the status line is worked out once at the end.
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

void MainWindow::ShowFind() {
  ui::Control& notice = *Item(kStatusNotice);
  if (!find_->Active()) {
    notice.Show(false);
    return;
  }
  // The text chosen tells whether the typed characters were found; FillMarks puts those characters
  // into it.
  notice.SetText(
      text::FillMarks(app_.texts.Text(find_->Found() ? text_id::kFindTyped : text_id::kFindNoMatch), {find_->Typed()}));
  notice.Show(true);
  // Asks to be woken when the text is due to clear. OnWakeUp measures the time again, so a wake-up
  // asked for by an earlier key does not clear the text too soon.
  WakeAfter(find_->TimeLeft());
}

// OnCommand and HandlesCommand both read this table, so a command added here is known to both. The
// lambdas capture nothing, which lets them become plain function pointers in a constant table; the
// window arrives as their argument.
std::span<const MainWindow::CommandHandler> MainWindow::CommandHandlers() {
  // In the order of the menus; the keypad's own command last.
  static constexpr auto kHandlers = std::to_array<CommandHandler>({
      // The checks that come before the work, which arrives later.
      {command::kPlaySelection,
       [](MainWindow& w) {
         if (!w.PrepareSelectionToPlay()) return;
         // PrepareSelectionToPlay has looked this path up and checked its file, but returns only
         // yes or no, so it is fetched again.
         catalogue::PathText path;
         catalogue::GetMySelectionPath(*w.app_.catalogue, path);
         PlayPlaylist(w.app_, w.GetUi(), path.View());
       }},
      {command::kRandomSelection,
       [](MainWindow& w) {
         if (w.Tree().Count() == 0) {
           w.GetUi().Beep();
           return;
         }
         {
           // The braces end the dialog, which was given the tree, before Refresh rebuilds that
           // tree.
           dialogs::RandomSelectionDialog dialog(w.GetUi(), w.app_, w.tree_.get());
           w.RunDialog(dialog);
         }
         w.Refresh(true);
       }},
      {command::kMemorizeSelection,
       [](MainWindow& w) {
         if (catalogue::GetCheckedCount(*w.app_.catalogue) < 1) {
           w.ShowMessage(text_id::kTickAtLeastOneTitle, text_id::kImpossibleRecording, ui::MessageIcon::Error);
           return;
         }
         if (w.SelectionFileIsAnotherAlbums()) return;
         w.SaveSelection();
         w.Refresh(true);
       }},
      {command::kFindAlbums,
       [](MainWindow& w) {
         dialogs::GenerationDialog dialog(w.GetUi(), w.app_);
         w.RunDialog(dialog);
         w.Refresh(false);
       }},
      {command::kRefresh,
       [](MainWindow& w) {
         // The root is located first because Refresh copies the application's storage root into
         // its context before it loads.
         w.app_.LocateStorageRoot();
         w.Refresh(false);
       }},
      {command::kAutoRun,
       [](MainWindow& w) {
         // False means that there was no card and nothing was tried. After true only the status
         // line is updated; the tree is not loaded again.
         if (RunAutorunCommand(w.GetUi(), w.app_, platform::FindProgramFile(kAutorunFolderName)))
           catalogue::UpdateStatusLine(*w.refresh_);
       }},
      {command::kSortAlbum, [](MainWindow& w) { w.SortAlbum(); }},
      {command::kRenameAlbum,
       [](MainWindow& w) {
         const auto row = w.CurrentAlbumOrWarn();
         if (!row) return;
         dialogs::AlbumNameDialog dialog(w.GetUi(), w.app_, *row);
         w.RunDialog(dialog);
         w.Refresh(false);
       }},
      {command::kDeleteAlbum, [](MainWindow& w) { w.DeleteAlbum(); }},
      {command::kRenameMySelection,
       [](MainWindow& w) {
         // An index of -1 means that the catalogue has no saved selection, so there is nothing to
         // rename and the command ends silently.
         if (w.app_.catalogue->MySelectionIndex == -1) return;
         {
           dialogs::AlbumNameDialog dialog(w.GetUi(), w.app_, w.app_.catalogue->MySelectionIndex);
           w.RunDialog(dialog);
         }
         w.Refresh(false);
       }},
      {command::kPlayTitle, [](MainWindow& w) { PlayCurrentTitle(w.app_, w.GetUi(), w.CurrentItem()); }},
      {command::kAddTitle, [](MainWindow& w) { w.EditAlbum(command::kAddTitle); }},
      {command::kRemoveTitle, [](MainWindow& w) { w.EditAlbum(command::kRemoveTitle); }},
      {command::kPlayOrStop, [](MainWindow& w) { PlayOrStop(w.app_); }},
      {command::kOpenPlayer, [](MainWindow& w) { OpenPlayer(w.app_); }},
      {command::kClosePlayer, [](MainWindow& w) { ClosePlayer(w.app_); }},
      {command::kToggleTick,
       [](MainWindow& w) { w.WithTreeRedrawOff(&catalogue::CatalogueTree::ToggleCaretTick, true); }},
      {command::kUntickAll, [](MainWindow& w) { w.WithTreeRedrawOff(&catalogue::CatalogueTree::SetAllTicks, false); }},
      {command::kTickAll, [](MainWindow& w) { w.WithTreeRedrawOff(&catalogue::CatalogueTree::SetAllTicks, true); }},
      {command::kOptions,
       [](MainWindow& w) {
         dialogs::OptionsDialog dialog(w.GetUi(), w.app_);
         w.RunDialog(dialog);
       }},
      {command::kHelp, [](MainWindow& w) { OpenHelp(w.app_); }},
      {command::kAbout,
       [](MainWindow& w) {
         dialogs::AboutBox dialog(w.GetUi(), w.app_);
         w.RunDialog(dialog);
       }},
      {command::kQuit, [](MainWindow& w) { w.EndDialog(1); }},
      {command::kToggleRandomOrder,
       [](MainWindow& w) {
         w.app_.settings.RandomOrder = !w.app_.settings.RandomOrder;  // in memory only
         w.ShowStatusNotice(w.app_.settings.RandomOrder ? text_id::kRandomOrderOn : text_id::kRandomOrderOff);
       }},
  });
  return kHandlers;
}

bool MainWindow::HandlesCommand(std::uint32_t command) {
  const auto handlers = CommandHandlers();
  return std::ranges::any_of(handlers, [command](const CommandHandler& h) { return h.command == command; });
}

// A command outside the table still hides the notice and ends the search, but does nothing more.
void MainWindow::OnCommand(std::uint32_t command) {
  BeginPlayerCommand(app_);
  // Hidden before the handler runs, because a handler may put up a notice of its own, as the
  // random order command does.
  Item(kStatusNotice)->Show(false);
  if (find_) find_->End();
  // The Back key (ui::IdCancel) hands the screen to the previous
  // application; in a terminal there is none, and Korvane keeps running.
  for (const CommandHandler& handler : CommandHandlers())
    if (handler.command == command) return handler.handle(*this);
}

void MainWindow::RunDialog(ui::Dialog& dialog) {
  GetUi().RunModal(dialog);
  // The dialog may have made itself the active one while it ran. Without this line OnHandOver
  // could send its cancel through a pointer to a dialog that has since been destroyed.
  app_.activeDialog = this;
}

void MainWindow::ShowWriteError() {
  ShowMessage(text_id::kCardNotWritable, text_id::kErrorCaption, ui::MessageIcon::Error);
}

// Results other than these two pass in silence, so a caller that must know whether the album was
// written compares with Written itself, as EditAlbum does.
void MainWindow::ReportRewrite(playlists::RewriteResult result) {
  if (result == playlists::RewriteResult::Failed) ShowWriteError();
  if (result == playlists::RewriteResult::PartlyLoaded)
    ShowMessage(text_id::kAlbumPartlyLoaded, text_id::kErrorCaption, ui::MessageIcon::Warning);
}

bool MainWindow::SelectionFileIsAnotherAlbums() {
  const std::u16string path = playlists::SelectionPlaylistPath(app_.storageRoot.View(), app_.texts);
  if (!playlists::IsAnotherAlbumsFile(*app_.catalogue, path)) return false;
  ShowMessage(text_id::kSelectionFileIsAnAlbum, text_id::kErrorCaption, ui::MessageIcon::Warning);
  return true;
}

// Does not check whose file it writes: callers ask SelectionFileIsAnotherAlbums first. A failed
// write is told to the user here but not returned, so callers go on to their refresh either way.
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
    // The catalogue is loaded again so that the path asked for below takes in the file just saved.
    Refresh(true);
  }
  catalogue::PathText path;
  if (!catalogue::GetMySelectionPath(*app_.catalogue, path)) {
    ShowMessage(text_id::kNoSelection, text_id::kImpossiblePlay, ui::MessageIcon::Error);
    return false;
  }
  // The catalogue can still list a file that has since gone from the card. F_OK asks only whether
  // it exists, not whether it can be read; the box shows the path as its message.
  if (::access(text::Utf16ToFileName(path.View()).c_str(), F_OK) != 0) {
    GetUi().MessageBox(path.View(), app_.texts.ShortText(text_id::kSelectionNotFound), ui::MessageIcon::Error,
                       ui::MessageButtons::Ok);
    return false;
  }
  return true;
}

void MainWindow::SortAlbum() {
  const ui::ItemHandle album = Tree().GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  const auto row = CurrentAlbumOrWarn();
  if (!row) return;
  // A copy taken before the refresh, since the handle does not outlast the rebuilt tree and the
  // name is what finds the album again. A name of 130 units is cut to its first 100.
  const std::u16string name(Tree().ItemText(album).substr(0, 100));
  // The sort happens in the tree alone; the rewrite below then walks the children from the first
  // one and puts that order into the playlist.
  Tree().SortChildren(album);
  const ui::ItemHandle first = Tree().GetNextItem(album, ui::TreeRelation::Child);
  ReportRewrite(playlists::RewriteAlbumInTreeOrder({*app_.catalogue, *tree_}, first, *row));
  // Runs after a failed rewrite too, so the tree shows what was loaded from the card instead of an
  // order that was not saved.
  Refresh(false);
  tree_->ReselectByName(name);
}

void MainWindow::EditAlbum(std::uint32_t command) {
  const ui::ItemHandle current = Tree().GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  const playlists::EditContext context{*app_.catalogue, *tree_};
  // Filled by whichever edit runs, and used after the refresh to put the caret back, when the
  // handle in `current` no longer serves.
  catalogue::NameText name;
  const auto result =
      command == command::kAddTitle
          ? playlists::AddTitleToAlbum(context, catalogue::GetSingleChecked(*app_.catalogue), current, name)
          : playlists::RemoveTitleFromAlbum(context, current, name);
  ReportRewrite(result);
  // Without a written playlist there is nothing new to load, so the tree keeps its items, ticks
  // and caret.
  if (result != playlists::RewriteResult::Written) return;
  Refresh(false);
  tree_->ReselectByName(name.View());
}

void MainWindow::DeleteAlbum() {
  const auto row = CurrentAlbumOrWarn();
  if (!row) return;
  // Copies: the refresh below reloads the rows.
  const catalogue::AlbumRecord album = app_.catalogue->Albums[static_cast<std::size_t>(*row)];
  // The album's name is the caption of both questions, and any answer but Yes counts as no.
  auto ask = [&](std::uint32_t text) {
    return GetUi().MessageBox(app_.texts.Text(text), album.DisplayName.View(), ui::MessageIcon::Question,
                              ui::MessageButtons::YesNo) == ui::IdYes;
  };
  if (!ask(text_id::kRemoveTheAlbum)) return;
  // The second question is put only for an album that has a source folder. A No here keeps the
  // folder, while the playlist is still removed below.
  if (!album.SourceFolder.Empty() && ask(text_id::kAlsoRemoveTheFolder))
    playlists::DeleteAlbumFolder(app_.storageRoot.View(), u"*.*", album.SourceFolder.View());
  // A card that cannot be written keeps the album: said as for any rewrite.
  // One already gone, removed meanwhile by someone else, is what was asked.
  const std::string playlist = text::Utf16ToFileName(album.PlaylistPath.View());
  if (!platform::RemoveAndSync(playlist) && ::access(playlist.c_str(), F_OK) == 0) ShowWriteError();
  Refresh(false);
}

bool MainWindow::OnKeyNotify(int controlId, const ui::KeyEvent& key) {
  if (controlId != id::kTree) return false;
  Item(kStatusNotice)->Show(false);
  // The search sees the key before the keypad does. With "ab" typed, a "c" is taken and shown; a 1
  // ends the search and is refused, so it goes on to the keypad table and posts the command that
  // opens the player.
  if (find_->OnKey(key)) {
    ShowFind();
    return true;
  }
  if (const auto command = KeypadCommand(key.key)) PostCommand(*command);
  return false;
}

void MainWindow::OnHotKey(const ui::KeyEvent& key) {
  // The record key plays on its release, at once.
  if (key.key == ui::vk::Record && key.up) SendCommand(kRecordKeyCommand);
}

void MainWindow::OnInitMenuPopup(ui::MenuItem& popup) {
  const ui::ItemHandle single = catalogue::GetSingleChecked(*app_.catalogue);
  std::optional<catalogue::ItemData> singleData;
  if (single != ui::kNoItem) singleData = Tree().ItemData(single);
  // The catalogue, the caret and the single ticked item give part of the facts. The fields set
  // below come from the application, the tree and the player, and must be filled before MenuState
  // applies the facts to the pop-up.
  MenuFacts facts = GatherMenuFacts(*app_.catalogue, CurrentItem(), singleData);
  BeginPlayerCommand(app_);
  facts.helpAvailable = !app_.helpFile.empty();
  facts.treeItems = Tree().Count();
  facts.playerRunning = FindPlayerWindow(app_) != platform::kNoWindow;
  MenuState(popup, facts);
}

void MainWindow::OnHandOver() {
  // A dialog in front is told to cancel before the tree is rebuilt beneath it. The window does not
  // cancel itself, and a null pointer is passed over.
  if (app_.activeDialog && app_.activeDialog != this) app_.activeDialog->SendCommand(ui::IdCancel);
  app_.activeDialog = this;
  Refresh(false);
}

void MainWindow::OnChildEnded() { ReportFailedStarts(app_, GetUi()); }

void MainWindow::OnClose() { EndDialog(1); }

void MainWindow::OnWakeUp() {
  // A wake-up can arrive after a key or command has ended the search; the status line may then
  // hold another notice, which must stay.
  if (!find_ || !find_->Active()) return;
  // Keys at 0 and 1500 ms show why the time is checked again: a wake-up at 2000 ms comes 500 ms
  // after the last key, so the text stays and the next wake-up is asked for 1500 ms later.
  if (find_->Expire())
    Item(kStatusNotice)->Show(false);
  else
    WakeAfter(find_->TimeLeft());
}

// The toolkit reports no change of the window's place; it would close the
// help browser, which the Linux window system never finds, so nothing is lost.
void MainWindow::OnDestroy() {
  BeginPlayerCommand(app_);
  CloseOnMainWindowDestroy(app_);
}

void MainWindow::Layout(const ui::Rect& client) {
  // The tree takes every row but the status line's.
  const int statusRow = client.y + std::max(client.height - 1, 0);
  // With a client height of 0 the tree gets no rows rather than a negative number, and the status
  // row falls on client.y.
  Tree().SetBounds({client.x, client.y, client.width, std::max(client.height - 1, 0)});
  Item(id::kStatusPicture)->SetBounds({client.x, statusRow, client.width, 1});
  // The last field takes what the division leaves over: a width of 80 gives 26 columns each to the
  // count and the duration, and 28, from column 52, to the free space.
  const int third = client.width / 3;
  Item(id::kCount)->SetBounds({client.x, statusRow, third, 1});
  Item(id::kDuration)->SetBounds({client.x + third, statusRow, third, 1});
  Item(id::kFreeSpace)->SetBounds({client.x + 2 * third, statusRow, client.width - 2 * third, 1});
  Item(kStatusNotice)->SetBounds({client.x, statusRow, client.width, 1});
}

void MainWindow::Draw(ui::Surface& surface) const {
  // The colours are chosen as the statics are painted.
  ItemAs<ui::Picture>(id::kStatusPicture)->SetStyle(kStatus);
  ItemAs<ui::StaticText>(id::kCount)->SetStyle(kStatus);
  ItemAs<ui::StaticText>(id::kDuration)->SetStyle(kStatus);
  // Read at each drawing, so a change of lowSpace shows the next time the window is painted.
  ItemAs<ui::StaticText>(id::kFreeSpace)->SetStyle(app_.lowSpace ? kStatusLow : kStatus);
  ItemAs<ui::StaticText>(kStatusNotice)->SetStyle(kStatus);
  // The base class does the painting, so the styles above have to be set before this call.
  Dialog::Draw(surface);
}

}  // namespace korvane::shell
