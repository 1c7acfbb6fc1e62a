#include "dialogs/generation_dialog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "playlists/album_names.h"
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "resources/menus.h"
#include "resources/templates/templates.h"
#include "resources/text_ids.h"
#include "session/front_dialog.h"
#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"

namespace korvane::dialogs {
namespace {

namespace id = resources::control::generation;
namespace command = resources::command;
namespace text_id = resources::text_id;

constexpr std::int32_t kRootEntry = 1;
constexpr std::size_t kTitleRoom = 99;

std::u16string Number(unsigned n) {
  std::u16string digits;
  for (char c : std::to_string(n)) digits.push_back(static_cast<char16_t>(c));
  return digits;
}

// `format` with its "%u" replaced by `n`.
std::u16string FillCount(std::u16string_view format, unsigned n) {
  std::u16string text(format);
  if (const auto at = text.find(u"%u"); at != std::u16string::npos) text.replace(at, 2, Number(n));
  return text;
}

// Whether anything of that name is there, a dangling symbolic link too.
bool SomethingAt(std::u16string_view path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(text::Utf16ToFileName(path), error));
}

}  // namespace

// Shows each accepted file as it comes: "In progress... 3 : song.mp3" on the
// status line, the name added to the result list (shown while it fills), and
// the screen drawn again at once, since the generation keeps the thread.
class GenerationDialog::Progress : public playlists::ProgressSink {
 public:
  explicit Progress(GenerationDialog& dialog)
      : dialog_(dialog), inProgress_(dialog.app_.texts.Text(text_id::kInProgress)) {}

  void Accepted(std::u16string_view fileName) override {
    auto& list = *dialog_.ItemAs<ui::ListBox>(id::kAdded);
    list.SetCurSel(list.AddString(fileName));
    dialog_.SetStatus(inProgress_ + u" " + Number(++count_) + u" : " + std::u16string(fileName));
    dialog_.GetUi().Repaint();
  }

  // A termination signal is obeyed at once, not when the last file is done.
  bool StopAsked() override { return dialog_.GetUi().EndAsked(); }

 private:
  GenerationDialog& dialog_;
  std::u16string inProgress_;
  unsigned count_ = 0;
};

GenerationDialog::GenerationDialog(ui::Ui& ui, session::App& app) : Dialog(ui, resources::kTemplate111), app_(app) {}

bool GenerationDialog::OnInit() {
  if (!session::OpenInFront(*this, app_, resources::kGenerationBar)) return false;

  auto& sources = *ItemAs<ui::ListBox>(id::kSources);
  for (const auto& source : playlists::ListMusicSources(app_.storageRoot.View()))
    sources.SetItemData(sources.AddString(source.text), source.isRoot ? kRootEntry : 0);
  sources.SetCurSel(0);
  auto& title = *ItemAs<ui::EditBox>(id::kTitle);
  title.SetLimit(kTitleRoom);
  if (sources.Count() > 0) title.SetText(DefaultTitle());

  SetTitle(std::u16string(app_.texts.Text(text_id::kGenerationTitle)));
  ItemAs<ui::CheckBox>(id::kQuick)->SetChecked(true);
  ShowResultList(false);
  constexpr std::array<std::pair<int, std::uint32_t>, 4> kLabels = {{{id::kSourceLabel, text_id::kMusicFolderLabel},
                                                                     {id::kTitleLabel, text_id::kAlbumTitleLabel},
                                                                     {id::kQuick, text_id::kQuickCalculationLabel},
                                                                     {id::kResultGroup, text_id::kResultLabel}}};
  for (const auto& [control, text] : kLabels) Item(control)->SetText(app_.texts.Text(text));

  OverrideKey(ui::vk::Back);
  SetFocus(&sources);
  return true;
}

void GenerationDialog::OnCommand(std::uint32_t command) {
  if (command == command::kConfirm || command == command::kQuit)
    Generate();
  else if (command == ui::IdCancel || command == command::kCancel)
    EndDialog(static_cast<int>(command));
}

void GenerationDialog::OnSelectionChange(int controlId) {
  if (controlId == id::kSources) SourceChosen();
}

void GenerationDialog::OnHotKey(const ui::KeyEvent& key) {
  // Back acts on release, in the focused control: it erases in the title box.
  if (key.key == ui::vk::Back && key.up) SendBackToFocus(key);
}

std::u16string GenerationDialog::DefaultTitle() const {
  const auto& sources = *ItemAs<ui::ListBox>(id::kSources);
  const int entry = sources.CurSel();
  if (sources.ItemData(entry) == kRootEntry) return playlists::NextFreeAlbumFolderName(app_.storageRoot.View());
  return std::u16string(sources.ItemText(entry));
}

void GenerationDialog::SourceChosen() {
  if (ItemAs<ui::ListBox>(id::kSources)->CurSel() < 0) return;
  Item(id::kTitle)->SetText(DefaultTitle());
  ItemAs<ui::ListBox>(id::kAdded)->ResetContent();
  ShowResultList(false);
  SetStatus({});
}

void GenerationDialog::Generate() {
  const auto& sources = *ItemAs<ui::ListBox>(id::kSources);
  if (sources.Count() == 0) {
    GetUi().Beep();
    return;
  }
  const int entry = sources.CurSel();
  if (entry < 0) return;
  const std::u16string title(Item(id::kTitle)->Text());
  if (title.empty()) {
    Message(app_.texts.Text(text_id::kEnterTheAlbumName), text_id::kErrorCaption, ui::MessageIcon::Warning);
    return;
  }
  const playlists::MusicSource source{std::u16string(sources.ItemText(entry)), sources.ItemData(entry) == kRootEntry};
  const auto plan = playlists::PlanGeneration(app_.storageRoot.View(), source, title);
  // The folder name becomes the playlist's name and its ZLDPath value: for
  // the root entry it is the title typed, the folder the loose files go
  // into; for a folder its own name, which the card holds but a playlist
  // may not (a line break, a byte that is not UTF-8). Either is refused with
  // its reason before anything is asked or moved; a folder's playlist must
  // not be one of Korvane's own either.
  if (const std::uint32_t why = playlists::UnusableFolderNameText(plan.folderName)) {
    Message(app_.texts.Text(why), text_id::kErrorCaption, ui::MessageIcon::Warning);
    return;
  }
  const playlists::AlbumNameFault fault = source.isRoot ? playlists::CheckTypedAlbumName(title)
                                          : playlists::IsKorvanesOwnPlaylistName(plan.folderName)
                                              ? playlists::AlbumNameFault::KorvanesOwn
                                              : playlists::AlbumNameFault::None;
  if (fault != playlists::AlbumNameFault::None) {
    Message(app_.texts.Text(playlists::AlbumNameFaultText(fault)), text_id::kErrorCaption, ui::MessageIcon::Warning);
    return;
  }
  SetStatus(app_.texts.Text(text_id::kInProgress));

  const auto refused = [this] { SetStatus(app_.texts.Text(text_id::kActionCanceled)); };
  if (SomethingAt(plan.playlistPath) &&
      GetUi().MessageBox(app_.texts.Text(text_id::kFileNameTaken), plan.folderName, ui::MessageIcon::Information,
                         ui::MessageButtons::YesNo) != ui::IdYes) {
    refused();
    return;
  }
  // From the root, gathering the loose files and writing their album is one
  // step: when any part of it fails, the files go back to the root and the
  // user is told why and where they are.
  std::optional<playlists::Gathering> gathering;
  const auto tellStopped = [this](const playlists::Gathering& stopped) {
    if (const std::uint32_t text = playlists::GatheringStopText(stopped))
      Message(app_.texts.Text(text), text_id::kErrorCaption, ui::MessageIcon::Error);
  };
  if (source.isRoot) {
    gathering = playlists::GatherRootMusic(app_.storageRoot.View(), plan.folderPath);
    if (!gathering->Done()) {
      tellStopped(*gathering);
      refused();
      return;
    }
  }
  const bool fastMode = ItemAs<ui::CheckBox>(id::kQuick)->Checked();
  if (!fastMode && GetUi().MessageBox(app_.texts.Text(text_id::kPreciseDurationIsSlow),
                                      app_.texts.ShortText(text_id::kBeCarefulCaption), ui::MessageIcon::Information,
                                      ui::MessageButtons::YesNo) != ui::IdYes) {
    // Nothing is generated: told as the refused overwrite is, the result
    // list left as it was. The gathered files stay in their new folder.
    refused();
    return;
  }
  const bool listWasShown = Item(id::kAdded)->Visible();
  const int result = Run(std::u16string(Item(id::kTitle)->Text()), plan, fastMode);
  // The program is ending: nothing was written, and the files gathered so
  // far stay in their new folder rather than keep the end waiting.
  if (result == playlists::kGenerationStopped) return;
  if (gathering && result <= 0) {
    playlists::UndoGathering(*gathering, result < 0 ? playlists::GatheringFault::AlbumNotWritten
                                                    : playlists::GatheringFault::NoTitleAccepted);
    tellStopped(*gathering);
  } else if (result < 0) {
    Message(app_.texts.Text(text_id::kCardNotWritable), text_id::kErrorCaption, ui::MessageIcon::Error);
  }
  ShowResult(result, listWasShown);
}

int GenerationDialog::Run(const std::u16string& title, const playlists::GenerationPlan& plan, bool fastMode) {
  Progress progress(*this);
  ShowResultList(true);
  GetUi().SetWaitCursor(true);
  const int result = playlists::GenerateAlbumPlaylist(app_.mp3, app_.asf, title, plan.playlistPath, plan.folderPath,
                                                      &progress, fastMode, plan.folderName);
  GetUi().SetWaitCursor(false);
  return result;
}

void GenerationDialog::ShowResult(int result, bool listWasShown) {
  if (result <= 0) {
    // Nothing was written: the list goes back to how it was before.
    ShowResultList(listWasShown);
    SetStatus(app_.texts.Text(text_id::kNoFileFound));
    return;
  }
  SetStatus(FillCount(app_.texts.Text(text_id::kTitlesAdded), static_cast<unsigned>(result)));
  auto& added = *ItemAs<ui::ListBox>(id::kAdded);
  added.SetCurSel(0);
  ShowResultList(true);
  SetFocus(&added);
}

void GenerationDialog::SetStatus(std::u16string_view text) { Item(id::kStatus)->SetText(text); }

void GenerationDialog::ShowResultList(bool visible) {
  Item(id::kAdded)->Show(visible);
  Item(id::kAddedSpinner)->Show(visible);
}

void GenerationDialog::Message(std::u16string_view text, std::uint32_t caption, ui::MessageIcon icon) {
  GetUi().MessageBox(text, app_.texts.ShortText(caption), icon, ui::MessageButtons::Ok);
}

}  // namespace korvane::dialogs
