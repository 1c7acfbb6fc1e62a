#include "session/app.h"

#include <filesystem>
#include <string_view>

#include "platform/leftover_files.h"
#include "platform/program_files.h"
#include "resources/text_ids.h"
#include "text/unicode.h"

namespace korvane::session {
namespace {

// "fr", "fr_CA.UTF-8", "fr@euro": the language is the part before "_", "." or "@".
bool LocaleSpeaksFrench(std::string_view locale) {
  return locale.starts_with("fr") &&
         (locale.size() == 2 || std::string_view("_.@").find(locale[2]) != std::string_view::npos);
}

}  // namespace

App::App(platform::Environment environment, platform::CardSource cardSource)
    : env(std::move(environment)),
      cards(std::move(cardSource)),
      registry(settings::RegistryFilesIn(platform::ConfigHome(env))),
      catalogue(std::make_unique<catalogue::Catalogue>()),
      mp3(texts),
      asf(texts) {}

void App::Start(std::string_view privateTempFolder) {
  if (!settings::ReadSettings(settings, storageRoot, registry, settings::FindStoragePlaces(env, cards))) {
    // The language the user chose is in that file: the locale's is the best guess.
    settings.LanguageOffset =
        LocaleSpeaksFrench(env.messagesLocale) ? resources::FrenchOffset : resources::EnglishOffset;
    unusedSettingsFile = registry.Files().currentUser.string();
  }
  texts.LanguageOffset = settings.LanguageOffset;
  // Still empty: the tables take the capacities the settings give, in place,
  // so whoever holds the catalogue keeps holding it.
  *catalogue = catalogue::Catalogue({static_cast<int>(settings.MaxAlbums), static_cast<int>(settings.MaxTracks)});
  tempFolder = text::FileNameToUtf16(privateTempFolder);
  const std::u16string_view page = texts.ShortText(resources::text_id::kHelpTitle);
  if (!page.empty()) {
    const std::string relative =
        std::string(settings.LanguageOffset != 0 ? "help/en/" : "help/fr/") + text::Utf16ToFileName(page) + ".htm";
    helpFile = text::FileNameToUtf16(platform::FindProgramFile(relative));
  }
}

void App::ClearLeftovers() {
  platform::RemoveLeftoverTempFiles(text::Utf16ToFileName(storageRoot.View()));
  const std::filesystem::path settingsFolder = registry.Files().currentUser.parent_path();
  platform::RemoveLeftoverTempFiles(settingsFolder.string());
  // A settings file that is a link (a dotfiles folder) is replaced in its
  // target's folder, where a killed write leaves its temporary file.
  for (const auto& file : {registry.Files().currentUser, registry.Files().localMachine}) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(file, error);
    if (!error && target.parent_path() != std::filesystem::weakly_canonical(settingsFolder, error))
      platform::RemoveLeftoverTempFiles(target.parent_path().string());
  }
  platform::RemoveLeftoverRenameCopies(text::Utf16ToFileName(tempFolder));
}

void App::LocateStorageRoot() { settings::LocateStorageRoot(settings::FindStoragePlaces(env, cards), storageRoot); }

}  // namespace korvane::session
