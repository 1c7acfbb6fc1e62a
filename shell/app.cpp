/*
 * Gathers the program's shared state and fills it at start: the stored settings give the language,
 * which in turn selects the help page, while the storage root and temporary folder set there are
 * what the later clean-up works on.
 */
#include "shell/app.h"

#include "platform/leftover_files.h"
#include "platform/program_files.h"
#include "text/unicode.h"

namespace korvane::shell {

// Members initialise in declaration order, so env must be declared before registry, which is built
// from it.
App::App(platform::Environment environment, platform::CardSource cardSource)
    : env(std::move(environment)),
      cards(std::move(cardSource)),
      registry(settings::RegistryFilesIn(platform::ConfigHome(env))),
      catalogue(std::make_unique<catalogue::Catalogue>()),
      mp3(texts),
      asf(texts) {}

void App::Start(std::string_view privateTempFolder) {
  settings::ReadSettings(settings, storageRoot, registry, settings::FindStoragePlaces(env, cards));
  // Must come before the ShortText call below, which looks up the page name in this language.
  texts.LanguageOffset = settings.LanguageOffset;
  tempFolder = text::FileNameToUtf16(privateTempFolder);
  const std::u16string_view page = texts.ShortText(60016);
  if (!page.empty()) {
    // ReadSettings lets only 0 (help/fr/) or 500 (help/en/) through.
    const std::string relative = std::string(settings.LanguageOffset != 0 ? "help/en/" : "help/fr/") +
                                 text::Utf16ToFileName(page) + ".htm";
    helpFile = text::FileNameToUtf16(platform::FindProgramFile(relative));
  }
}

void App::ClearLeftovers() {
  platform::RemoveLeftoverTempFiles(text::Utf16ToFileName(storageRoot.View()));
  platform::RemoveLeftoverTempFiles(registry.Files().currentUser.parent_path().string());
  platform::RemoveLeftoverRenameCopies(text::Utf16ToFileName(tempFolder));
}

// Unlike Start, this leaves the stored SD_Path as it was.
void App::LocateStorageRoot() {
  settings::LocateStorageRoot(settings::FindStoragePlaces(env, cards), storageRoot);
}

}  // namespace korvane::shell
