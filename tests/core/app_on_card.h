// An application on a fresh temporary card, for tests that run its dialogs
// on a text grid: albums are written in the playlist format and loaded into
// the catalogue as a refresh would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue.h"
#include "core/field_focus.h"
#include "core/playlist_text.h"
#include "core/private_environment.h"
#include "core/temp_dir.h"
#include "session/app.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::testing {

class AppOnCard {
 public:
  AppOnCard() {
    std::filesystem::create_directories(card);
    const platform::Environment env = PrivateEnvironment(dir, card);
    app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    app->Start(platform::PrivateTempFolder(env));
    app->settings.FirstRun = false;
    SetLanguage(resources::EnglishOffset);
  }

  void SetLanguage(std::int32_t offset) {
    app->settings.LanguageOffset = offset;
    app->texts.LanguageOffset = offset;
  }

  // Writes album `file` with titles of the given names and seconds.
  void Album(const std::string& file, const std::string& name, bool marked,
             const std::vector<std::pair<std::string, std::uint32_t>>& titles) {
    std::vector<EntryText> entries;
    for (const auto& [title, seconds] : titles)
      entries.push_back({title, "Ann", (card / (title + ".mp3")).string(), seconds});
    WriteFile(card / file, PlaylistText(name, marked, entries));
  }

  // Loads every album of the card into the catalogue.
  void Load() {
    catalogue::NoDurationEstimates none;
    const std::u16string mySelection(app->texts.LoadText(40035));
    catalogue::ScanStorageRoot({*app->catalogue, none, mySelection}, app->storageRoot.View());
  }

  // The titles of playlist `file` of the card, in file order.
  std::vector<std::string> TitlesOf(const std::string& file) {
    auto read = std::make_unique<catalogue::Catalogue>();
    catalogue::PlaylistReader reader(*read);
    catalogue::NoDurationEstimates none;
    catalogue::LoadAlbumFile({*read, none, {}}, reader, text::U16((card / file).string()));
    std::vector<std::string> titles;
    for (int row = 0; row < read->TrackCount; ++row) titles.push_back(text::U8(read->Tracks[row].Title.View()));
    return titles;
  }

  // A fresh screen for each dialog run: a Ui that met the end of its script
  // closes every later dialog at once.
  struct TextScreen {
    ui::ScriptedEvents events;
    ui::TextGridRenderer renderer{40, 20};
    ui::Ui ui{events, renderer};
  };
  ui::Ui& NewScreen() {
    screen = std::make_unique<TextScreen>();
    return screen->ui;
  }
  ui::ScriptedEvents& Events() { return screen->events; }
  // Puts the focus of the dialog in front on control `id`, as Down presses would.
  void Focus(int id) { FocusField(screen->events, screen->ui, id); }
  std::string Row(int y) { return screen->renderer.Grid().Row(y); }
  std::string Screen() { return screen->renderer.Grid().ToString(); }

  TempDir dir;
  std::filesystem::path card = dir / "card";
  std::unique_ptr<session::App> app;
  std::unique_ptr<TextScreen> screen;
};

}  // namespace korvane::testing
