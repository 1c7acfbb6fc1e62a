#include "dialogs/options_dialog.h"

#include <sys/stat.h>

#include <array>

#include "platform/directory.h"
#include "platform/program_files.h"
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "resources/menus.h"
#include "resources/templates/templates.h"
#include "resources/text_ids.h"
#include "session/front_dialog.h"
#include "settings/settings.h"
#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/ui.h"

namespace korvane::dialogs {
namespace {

namespace id = resources::control::options;
namespace command = resources::command;
namespace text_id = resources::text_id;

struct LanguageEntry {
  std::uint32_t text;
  std::int32_t languageOffset;
};
constexpr auto kLanguages = std::to_array<LanguageEntry>(
    {{text_id::kFrench, resources::FrenchOffset}, {text_id::kEnglish, resources::EnglishOffset}});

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
    {id::kLanguageLabel, text_id::kLanguageLabel, nullptr, true},
    {id::kRandomOrderBox, text_id::kRandomOrderLabel, &settings::Settings::RandomOrder, false},
    {id::kCloseOthersBox, text_id::kCloseOthersLabel, &settings::Settings::CloseOthersFirst, false},
    {id::kSkinLabel, text_id::kSkinLabel, nullptr, false},
    {id::kSkinList, 0, nullptr, false},
    {id::kPlayerHint, text_id::kPlayerHint, nullptr, false},
    {id::kAutoPlayBox, text_id::kAutoPlayLabel, nullptr, false},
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
  if (!session::OpenInFront(*this, app_, firstRun ? resources::kCloseBar : resources::kOptionsBar)) return false;

  SetTitle(std::u16string(texts.Text(text_id::kOptionsTitle)));
  for (const auto& control : kOptionControls) {
    if (control.text != 0) Item(control.id)->SetText(texts.Text(control.text));
    if (control.flag) ItemAs<ui::CheckBox>(control.id)->SetChecked(app_.settings.*control.flag);
  }
  Item(id::kSkinsParent)->SetText(skinsParent_);
  FillSkinList(*ItemAs<ui::ListBox>(id::kSkinList), text::Utf16ToFileName(skinsParent_) + "/skins");

  auto& languages = *ItemAs<ui::ListBox>(id::kLanguageList);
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
  if (command == command::kClose || command == command::kSaveOptions)
    Confirm(command);
  else if (command == ui::IdCancel || command == command::kCancel)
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
  const auto& languages = *ItemAs<ui::ListBox>(id::kLanguageList);
  if (languages.CurSel() < 0) return;
  const std::int32_t chosen = languages.ItemData(languages.CurSel());
  resources::Texts& texts = app_.texts;
  if (chosen == texts.LanguageOffset && !app_.settings.FirstRun) return;
  // Without the write there is no restart message and the program goes on.
  if (!settings::WriteLanguage(app_.registry, chosen)) return;
  // The message speaks the newly chosen language; the run keeps the old one.
  const std::int32_t previous = texts.LanguageOffset;
  texts.LanguageOffset = chosen;
  const std::u16string_view caption = texts.ShortText(text_id::kLanguageLabel);
  const std::u16string_view message = texts.Text(text_id::kRestartForTheLanguage);
  GetUi().MessageBox(message, caption, ui::MessageIcon::None, ui::MessageButtons::Ok);
  texts.LanguageOffset = previous;
  // Posted, so this dialog ends before the main window quits.
  GetUi().Stack().front()->PostCommand(command::kQuit);
}

void OptionsDialog::SaveSkin() {
  const auto& skins = *ItemAs<ui::ListBox>(id::kSkinList);
  const int selected = skins.CurSel();
  if (selected < 0) return;
  std::u16string folder(kDefaultSkinFolder);
  if (selected > 0) {
    folder = std::u16string(Item(id::kSkinsParent)->Text()) + u"/skins/";
    folder += skins.ItemText(selected);
    folder += u'/';
  }
  settings::WriteSkinChoice(app_.registry, folder);
}

}  // namespace korvane::dialogs
