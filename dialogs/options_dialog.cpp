#include "dialogs/options_dialog.h"

#include <sys/stat.h>

#include <array>

#include "platform/directory.h"
#include "platform/program_files.h"
#include "resources/templates/templates.h"
#include "session/front_dialog.h"
#include "settings/settings.h"
#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/ui.h"

namespace korvane::dialogs {
namespace {

constexpr int kLanguageLabel = 1051;
constexpr int kLanguageList = 40202;
constexpr int kRandomOrderBox = 1053;
constexpr int kCloseOthersBox = 1054;
constexpr int kSkinLabel = 1055;
constexpr int kPlayerHint = 1057;  // where the media player is named
constexpr int kSkinList = 40207;
constexpr int kAutoPlayBox = 1052;  // never shown, never read
constexpr int kSkinsParent = 1056;  // carries the folder of "skins" to the confirmation
constexpr std::uint32_t kClose = 1;
constexpr std::uint32_t kSaveKey = 102;
constexpr std::uint32_t kCancelKey = 50002;
constexpr std::uint32_t kQuit = 102;  // the main window's command that ends the program

struct LanguageEntry {
  std::uint32_t text;
  std::int32_t languageOffset;
};
constexpr auto kLanguages =
    std::to_array<LanguageEntry>({{60012, resources::FrenchOffset}, {60013, resources::EnglishOffset}});

// Each control the dialog fills: its text (0 for none), the flag of the
// settings a check box shows and saves, and whether the first start, which
// asks only for the language, shows it.
struct OptionControl {
  int id;
  std::uint32_t text;
  bool settings::Settings::*flag;
  bool shownAtFirstStart;
};
constexpr auto kOptionControls = std::to_array<OptionControl>({
    {kLanguageLabel, 60009, nullptr, true},
    {kRandomOrderBox, 60014, &settings::Settings::RandomOrder, false},
    {kCloseOthersBox, 60017, &settings::Settings::CloseOthersFirst, false},
    {kSkinLabel, 60019, nullptr, false},
    {kSkinList, 0, nullptr, false},
    {kPlayerHint, 60020, nullptr, false},
    {kAutoPlayBox, 60010, nullptr, false},
});

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The folder holding "skins": beside the program, else the installed data
// folder; the program's folder when neither has one.
std::u16string DefaultSkinsParent() {
  std::string skins = platform::FindProgramFile("skins");
  if (skins.empty()) return text::FileNameToUtf16(platform::ProgramFolder());
  skins.erase(skins.rfind('/'));
  return text::FileNameToUtf16(skins);
}

}  // namespace

void FillSkinList(ui::ListBox& list, const std::string& skinsFolder) {
  list.AddString(kDefaultSkinName);
  for (const auto& entry : platform::ListDirectory(skinsFolder)) {
    if (entry.attributes != platform::kAttributeDirectory) continue;
    if (FileExists(skinsFolder + "/" + entry.name + "/wmplayer.skn")) list.AddString(entry.wideName);
  }
}

OptionsDialog::OptionsDialog(ui::Ui& ui, session::App& app)
    : Dialog(ui, resources::kTemplate402), app_(app), skinsParent_(DefaultSkinsParent()) {}

bool OptionsDialog::OnInit() {
  resources::Texts& texts = app_.texts;
  const bool firstRun = app_.settings.FirstRun;
  if (!session::OpenInFront(*this, app_, firstRun ? 175 : 176)) return false;

  SetTitle(std::u16string(texts.Text(60011)));
  for (const auto& control : kOptionControls) {
    if (control.text != 0) Item(control.id)->SetText(texts.Text(control.text));
    if (control.flag) ItemAs<ui::CheckBox>(control.id)->SetChecked(app_.settings.*control.flag);
  }
  Item(kSkinsParent)->SetText(skinsParent_);
  FillSkinList(*ItemAs<ui::ListBox>(kSkinList), text::Utf16ToFileName(skinsParent_) + "/skins");

  auto& languages = *ItemAs<ui::ListBox>(kLanguageList);
  for (const auto& language : kLanguages)
    languages.SetItemData(languages.AddString(texts.Text(language.text)), language.languageOffset);
  languages.SetCurSel(texts.LanguageOffset != 0 ? 1 : 0);

  if (firstRun)
    for (const auto& control : kOptionControls)
      if (!control.shownAtFirstStart) Item(control.id)->Show(false);
  SetFocus(&languages);
  OverrideKey(ui::vk::Back);
  return true;
}

void OptionsDialog::OnHotKey(const ui::KeyEvent& key) {
  if (key.key == ui::vk::Back && key.up) SendBackToFocus(key);
}

void OptionsDialog::OnCommand(std::uint32_t command) {
  if (command == kClose || command == kSaveKey)
    Confirm(command);
  else if (command == ui::IdCancel || command == kCancelKey)
    EndDialog(static_cast<int>(command));
}

void OptionsDialog::Confirm(std::uint32_t command) {
  // Each flag is written only when the box differs from the flag in memory;
  // the flag follows the box even when the write fails.
  for (const auto& control : kOptionControls) {
    if (!control.flag) continue;
    const bool ticked = ItemAs<ui::CheckBox>(control.id)->Checked();
    bool& setting = app_.settings.*control.flag;
    if (ticked == setting) continue;
    setting = ticked;
    settings::WriteFlag(app_.registry, control.flag, ticked);
  }
  SaveLanguage();
  SaveSkin();
  EndDialog(static_cast<int>(command));
}

void OptionsDialog::SaveLanguage() {
  const auto& languages = *ItemAs<ui::ListBox>(kLanguageList);
  if (languages.CurSel() < 0) return;
  const std::int32_t chosen = languages.ItemData(languages.CurSel());
  resources::Texts& texts = app_.texts;
  if (chosen == texts.LanguageOffset && !app_.settings.FirstRun) return;
  // Without the write there is no restart message and the program goes on.
  if (!settings::WriteLanguage(app_.registry, chosen)) return;
  // The message speaks the newly chosen language; the run keeps the old one.
  const std::int32_t previous = texts.LanguageOffset;
  texts.LanguageOffset = chosen;
  const std::u16string_view caption = texts.ShortText(60009);
  const std::u16string_view message = texts.Text(60015);
  GetUi().MessageBox(message, caption, ui::MessageIcon::None, ui::MessageButtons::Ok);
  texts.LanguageOffset = previous;
  // Posted, so this dialog ends before the main window quits.
  GetUi().Stack().front()->PostCommand(kQuit);
}

void OptionsDialog::SaveSkin() {
  const auto& skins = *ItemAs<ui::ListBox>(kSkinList);
  const int selected = skins.CurSel();
  if (selected < 0) return;
  std::u16string folder(kDefaultSkinFolder);
  if (selected > 0) {
    folder = std::u16string(Item(kSkinsParent)->Text()) + u"/skins/";
    folder += skins.ItemText(selected);
    folder += u'/';
  }
  settings::WriteSkinChoice(app_.registry, folder);
}

}  // namespace korvane::dialogs
