#include "dialogs/generation_dialog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "playlists/album_names.h"
#include "resources/dialog_templates.h"
#include "session/front_dialog.h"
#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"

namespace korvane::dialogs {
namespace {

constexpr int kTemplate = 111;
constexpr int kSourceLabel = 1014, kSources = 40202, kTitleLabel = 1015, kTitle = 1010, kQuick = 1032,
              kResultGroup = 1043, kStatus = 1016, kAdded = 40204, kAddedSpinner = 40205;
constexpr std::uint32_t kGenerate = 40054, kQuit = 102, kClose = 50002;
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
  explicit Progress(GenerationDialog& dialog) : dialog_(dialog), inProgress_(dialog.app_.texts.Text(40041)) {}

  void Accepted(std::u16string_view fileName) override {
    auto& list = *dialog_.ItemAs<ui::ListBox>(kAdded);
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

GenerationDialog::GenerationDialog(ui::Ui& ui, session::App& app)
    : Dialog(ui, *resources::FindDialogTemplate(kTemplate)), app_(app) {}

bool GenerationDialog::OnInit() {
  if (!session::OpenInFront(*this, app_, 142)) return false;

  auto& sources = *ItemAs<ui::ListBox>(kSources);
  for (const auto& source : playlists::ListMusicSources(app_.storageRoot.View()))
    sources.SetItemData(sources.AddString(source.text), source.isRoot ? kRootEntry : 0);
  sources.SetCurSel(0);
  auto& title = *ItemAs<ui::EditBox>(kTitle);
  title.SetLimit(kTitleRoom);
  if (sources.Count() > 0) title.SetText(DefaultTitle());

  SetTitle(std::u16string(app_.texts.Text(40040)));
  ItemAs<ui::CheckBox>(kQuick)->SetChecked(true);
  ShowResultList(false);
  constexpr std::array<std::pair<int, std::uint32_t>, 4> kLabels = {
      {{kSourceLabel, 40064}, {kTitleLabel, 40065}, {kQuick, 40066}, {kResultGroup, 40067}}};
  for (const auto& [id, text] : kLabels) Item(id)->SetText(app_.texts.Text(text));

  OverrideKey(ui::vk::Back);
  SetFocus(&sources);
  return true;
}

void GenerationDialog::OnCommand(std::uint32_t command) {
  if (command == kGenerate || command == kQuit)
    Generate();
  else if (command == ui::IdCancel || command == kClose)
    EndDialog(static_cast<int>(command));
}

void GenerationDialog::OnSelectionChange(int controlId) {
  if (controlId == kSources) SourceChosen();
}

void GenerationDialog::OnHotKey(const ui::KeyEvent& key) {
  // Back acts on release, in the focused control: it erases in the title box.
  if (key.key == ui::vk::Back && key.up) SendBackToFocus(key);
}

std::u16string GenerationDialog::DefaultTitle() const {
  const auto& sources = *ItemAs<ui::ListBox>(kSources);
  const int entry = sources.CurSel();
  if (sources.ItemData(entry) == kRootEntry) return playlists::NextFreeAlbumFolderName(app_.storageRoot.View());
  return std::u16string(sources.ItemText(entry));
}

void GenerationDialog::SourceChosen() {
  if (ItemAs<ui::ListBox>(kSources)->CurSel() < 0) return;
  Item(kTitle)->SetText(DefaultTitle());
  ItemAs<ui::ListBox>(kAdded)->ResetContent();
  ShowResultList(false);
  SetStatus({});
}

void GenerationDialog::Generate() {
  const auto& sources = *ItemAs<ui::ListBox>(kSources);
  if (sources.Count() == 0) {
    GetUi().Beep();
    return;
  }
  const int entry = sources.CurSel();
  if (entry < 0) return;
  const std::u16string title(Item(kTitle)->Text());
  if (title.empty()) {
    Message(app_.texts.Text(60004), 60003, ui::MessageIcon::Warning);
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
    Message(app_.texts.Text(why), 60003, ui::MessageIcon::Warning);
    return;
  }
  const playlists::AlbumNameFault fault = source.isRoot ? playlists::CheckTypedAlbumName(title)
                                          : playlists::IsKorvanesOwnPlaylistName(plan.folderName)
                                              ? playlists::AlbumNameFault::KorvanesOwn
                                              : playlists::AlbumNameFault::None;
  if (fault != playlists::AlbumNameFault::None) {
    Message(app_.texts.Text(playlists::AlbumNameFaultText(fault)), 60003, ui::MessageIcon::Warning);
    return;
  }
  SetStatus(app_.texts.Text(40041));

  const auto refused = [this] { SetStatus(app_.texts.Text(40043)); };
  if (SomethingAt(plan.playlistPath) &&
      GetUi().MessageBox(app_.texts.Text(40042), plan.folderName, ui::MessageIcon::Information,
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
      Message(app_.texts.Text(text), 60003, ui::MessageIcon::Error);
  };
  if (source.isRoot) {
    gathering = playlists::GatherRootMusic(app_.storageRoot.View(), plan.folderPath);
    if (!gathering->Done()) {
      tellStopped(*gathering);
      refused();
      return;
    }
  }
  const bool fastMode = ItemAs<ui::CheckBox>(kQuick)->Checked();
  if (!fastMode && GetUi().MessageBox(app_.texts.Text(40044), app_.texts.ShortText(40045), ui::MessageIcon::Information,
                                      ui::MessageButtons::YesNo) != ui::IdYes) {
    // Nothing is generated: told as the refused overwrite is, the result
    // list left as it was. The gathered files stay in their new folder.
    refused();
    return;
  }
  const bool listWasShown = Item(kAdded)->Visible();
  const int result = Run(std::u16string(Item(kTitle)->Text()), plan, fastMode);
  // The program is ending: nothing was written, and the files gathered so
  // far stay in their new folder rather than keep the end waiting.
  if (result == playlists::kGenerationStopped) return;
  if (gathering && result <= 0) {
    playlists::UndoGathering(*gathering, result < 0 ? playlists::GatheringFault::AlbumNotWritten
                                                    : playlists::GatheringFault::NoTitleAccepted);
    tellStopped(*gathering);
  } else if (result < 0) {
    Message(app_.texts.Text(60008), 60003, ui::MessageIcon::Error);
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
    SetStatus(app_.texts.Text(40047));
    return;
  }
  SetStatus(FillCount(app_.texts.Text(40046), static_cast<unsigned>(result)));
  auto& added = *ItemAs<ui::ListBox>(kAdded);
  added.SetCurSel(0);
  ShowResultList(true);
  SetFocus(&added);
}

void GenerationDialog::SetStatus(std::u16string_view text) { Item(kStatus)->SetText(text); }

void GenerationDialog::ShowResultList(bool visible) {
  Item(kAdded)->Show(visible);
  Item(kAddedSpinner)->Show(visible);
}

void GenerationDialog::Message(std::u16string_view text, std::uint32_t caption, ui::MessageIcon icon) {
  GetUi().MessageBox(text, app_.texts.ShortText(caption), icon, ui::MessageButtons::Ok);
}

}  // namespace korvane::dialogs
