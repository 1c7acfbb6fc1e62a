// The program's state for one run, gathered in one owned object so that a
// test can make a fresh one: settings, texts, the catalogue, the readers,
// the folders start-up works out, and the flags the main window reads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audio/asf_reader.h"
#include "audio/mp3_reader.h"
#include "catalogue/catalogue.h"
#include "platform/card_source.h"
#include "platform/user_dirs.h"
#include "platform/window_system.h"
#include "playlists/random_source.h"
#include "playlists/track_index_list.h"
#include "resources/texts.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/storage_root.h"

namespace korvane::ui {
class Dialog;
}

namespace korvane::session {

struct App {
  App(platform::Environment environment, platform::CardSource cardSource);

  platform::Environment env;
  platform::CardSource cards;
  settings::Registry registry;

  resources::Texts texts;
  settings::Settings settings;
  settings::StorageRoot storageRoot;
  std::unique_ptr<catalogue::Catalogue> catalogue;
  audio::Mp3Reader mp3;
  audio::AsfReader asf;
  playlists::TrackIndexList tracks;
  playlists::SystemRandom random;

  std::u16string windowTitle = u"Korvane Explorer";
  std::u16string tempFolder;  // absolute, ends with "/"; empty when none could be had
  std::u16string helpFile;    // empty when the help page is missing
  // The settings file that could not be used this run (the values then are
  // the defaults, the language the locale's); empty when none.
  std::string unusedSettingsFile;
  bool lowSpace = false;
  bool shellLaunched = false;
  // The user was told this run of albums and titles the tables left out.
  bool toldWhatIsNotShown = false;
  // The dialog in front; a hand-over from a second launch cancels it.
  ui::Dialog* activeDialog = nullptr;
  // The other programs' windows and the document opener, owned by whoever
  // runs the program (main, or a test); null: no windows, nothing opens.
  platform::WindowSystem* windows = nullptr;
  platform::DocumentOpener* opener = nullptr;

  // Reads the settings (which locates the storage root) and gives the
  // catalogue the capacities they name, takes the private
  // temporary folder (PrivateTempFolder's answer, found once for the run by
  // whoever also puts the lock there) and finds the help page. When the
  // settings file cannot be used, the run speaks the locale's language
  // (French for a locale of "fr", else English) and the file is named in
  // unusedSettingsFile.
  void Start(std::string_view privateTempFolder);
  // Removes what a killed run left behind beside the albums and the
  // settings (also in the folder a linked settings file lives in), and in
  // the temporary folder. Call it after Start; a write that another process
  // still has in progress holds its file locked and is left alone.
  void ClearLeftovers();
  // Locates the storage root again (the Refresh command).
  void LocateStorageRoot();
};

}  // namespace korvane::session
