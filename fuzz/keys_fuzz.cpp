// Any key presses on the main window of a small card: whatever menus,
// dialogs and commands they reach (generation, random selections, renames,
// deletions, options, the player's keys), nothing may crash or hang, and
// the card must still load afterwards. Each input gets a fresh card,
// settings and temporary folder; nothing opens a program.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/album_loader.h"
#include "catalogue/playlist_reader.h"
#include "catalogue/playlist_writer.h"
#include "fuzz/fuzz_file.h"
#include "platform/simulated_window_system.h"
#include "session/app.h"
#include "shell/startup.h"
#include "tests/core/temp_dir.h"
#include "tests/support/mpeg_bytes.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;
using text::U16;

// One byte, one event: the handset's keys and the terminal's editing keys,
// letters for the edit boxes, Backspace, the record key held and let go on
// its own, a resize, a child's end and a hand-over.
void AddEvent(ui::ScriptedEvents& events, std::uint8_t byte) {
  static constexpr ui::VirtualKey kKeys[] = {ui::vk::Back,     ui::vk::Action,    ui::vk::Left, ui::vk::Up,
                                             ui::vk::Right,    ui::vk::Down,      ui::vk::Down, ui::vk::Action,
                                             ui::vk::SoftLeft, ui::vk::SoftRight, ui::vk::Star, ui::vk::Pound,
                                             ui::vk::Record,   ui::vk::Home,      ui::vk::End,  ui::vk::Delete};
  static constexpr char32_t kLetters[] = {U'a', U'Z', U'é', U'/', U'.', U' '};
  constexpr unsigned kKeyCount = sizeof kKeys / sizeof kKeys[0];
  constexpr unsigned kLetterCount = sizeof kLetters / sizeof kLetters[0];
  unsigned pick = byte % (kKeyCount + 10 + kLetterCount + 6);
  if (pick < kKeyCount) {
    events.Press(kKeys[pick]);
  } else if ((pick -= kKeyCount) < 10) {
    events.Press(ui::DigitKey(static_cast<int>(pick)));
  } else if ((pick -= 10) < kLetterCount) {
    events.Press(ui::vk::None, kLetters[pick]);
  } else {
    switch (pick - kLetterCount) {
      case 0:
        events.Down(ui::vk::Record);
        break;
      case 1:
        events.Up(ui::vk::Record);
        break;
      case 2:
        events.Resize();
        break;
      case 3:
        events.Press(ui::vk::Back, ui::kBackspaceText);
        break;
      case 4:
        events.ChildEnded();
        break;
      default:
        events.HandOver();
        break;
    }
  }
}

void WriteAlbum(const fs::path& file, std::u16string_view name, bool marked, const fs::path& audio) {
  catalogue::PlaylistWriter writer;
  if (!writer.CreatePlaylist(U16(file.string()))) return;
  writer.WriteHeaderWithFolder(name, marked, std::nullopt);
  writer.WriteInspectedEntry(U16(audio.string()), u"Intro", u"Ann", 205);
  writer.WriteInspectedEntry(U16(audio.string()), u"Outro", u"Bob", 60);
  writer.WriteFooter();
  writer.ClosePlaylist();
}

// Two albums, a folder of music to generate from and a loose file at the
// root, in a folder of their own with the settings and temporary folders.
fs::path FreshCard() {
  fs::path base = fuzz::PrivateFolder() / "keys";
  std::error_code ignored;
  fs::remove_all(base, ignored);
  const fs::path card = base / "card";
  fs::create_directories(card / "Jazz");
  fs::create_directories(base / "config");
  fs::create_directories(base / "tmp");
  fs::create_directories(base / "home");
  // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417-byte frames.
  const std::string music = testing::Frames(0xFFFB9000u, 417, 40);
  testing::WriteFile(card / "Jazz" / "one.mp3", music);
  testing::WriteFile(card / "Jazz" / "two.mp3", music);
  testing::WriteFile(card / "loose.mp3", music);
  WriteAlbum(card / "blue.asx", u"Blue", false, card / "Jazz" / "one.mp3");
  WriteAlbum(card / "mix.asx", u"Mix", true, card / "loose.mp3");
  return base;
}

// The card's playlists still read as playlists.
bool CardLoads(session::App& app) {
  auto catalogue = std::make_unique<catalogue::Catalogue>();
  catalogue::NoDurationEstimates none;
  return catalogue::ScanStorageRoot({*catalogue, none, {}}, app.storageRoot.View());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Long scripts say nothing short ones do not, and each key may generate.
  if (size > 256) return 0;
  const fs::path base = FreshCard();
  platform::Environment env{(base / "home").string(), (base / "config").string(), (base / "card").string(),
                            (base / "tmp").string(), (base / "tmp").string()};
  session::App app(env, platform::SystemCardSource(env));
  app.Start(platform::PrivateTempFolder(env));
  app.settings.FirstRun = false;
  platform::SimulatedWindowSystem windows;
  app.windows = &windows;

  ui::ScriptedEvents events;
  for (std::size_t i = 0; i < size; ++i) AddEvent(events, data[i]);
  ui::TextGridRenderer renderer(40, 20);
  ui::Ui ui(events, renderer);
  shell::RunMainWindow(app, ui);
  if (!CardLoads(app)) __builtin_trap();
  return 0;
}
