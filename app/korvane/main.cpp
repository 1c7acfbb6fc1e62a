// Korvane Explorer: one running instance per user, a second launch hands
// over to it; then the main window in the terminal until the user quits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/card_source.h"
#include "platform/dbus/mpris_window_system.h"
#include "platform/single_instance.h"
#include "platform/spawn_document_opener.h"
#include "platform/user_dirs.h"
#include "session/app.h"
#include "shell/startup.h"
#include "text/printable.h"
#include "tui/terminal.h"
#include "ui/ui.h"

namespace {

constexpr const char* kUsage =
    "usage: korvane [-h | --help | --version]\n"
    "\n"
    "Korvane Explorer, the music-album manager of a storage card, in the\n"
    "terminal. Every album is an ASX playlist at the card's root; Korvane shows\n"
    "them all in one tree and hands playlists to your media player.\n"
    "\n"
    "  -h, --help   print this text and exit\n"
    "  --version    print the version and exit\n"
    "Neither touches a running Korvane. Any other argument is ignored.\n"
    "\n"
    "Keys: arrows move (right opens, left closes), Enter opens or closes the\n"
    "item under the caret, F1 and F2 open the Action and Menu soft-key menus,\n"
    "Esc or Backspace is Back. In the tree: 2 or * (F8) ticks, # (F9) plays the\n"
    "selection, 0 memorizes it as \"My Selection\", 9 draws a random selection,\n"
    "7 turns shuffled saving on or off, 1 and 3 open and close the media\n"
    "player, F10 plays the title under the caret, 5 quits.\n"
    "\n"
    "The card is the first folder of KORVANE_CARDS (colon-separated), else the\n"
    "first removable volume mounted under /media or /run/media, else your music\n"
    "folder. Settings: $XDG_CONFIG_HOME/korvane/registry.reg (~/.config by\n"
    "default). One Korvane runs per user: a second start brings the running one\n"
    "forward and exits. Exit status: 1 after a normal end or a hand-over, 0\n"
    "without a terminal to draw in. See korvane(1).\n";

// Prints one of the user's texts to stderr, its "%s" replaced by `detail`:
// a value from outside (TERM, a folder named by XDG_RUNTIME_DIR or TMPDIR),
// shown through the printable filter so that it cannot drive the terminal.
void Complain(korvane::session::App& app, std::uint32_t text, std::string_view detail) {
  std::string message = korvane::text::PrintableUtf8(app.texts.Text(text), korvane::text::LineBreaks::Keep);
  if (const auto at = message.find("%s"); at != std::string::npos)
    message.replace(at, 2, korvane::text::PrintableBytes(detail));
  std::fprintf(stderr, "%s\n", message.c_str());
}

constexpr std::uint32_t kCannotUseTerminal = 60024, kCannotMakeLock = 60028, kNoLockFolder = 60031;

}  // namespace

int main(int argc, char** argv) {
  using namespace korvane;
  // Only these two answer without touching the running instance.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("korvane %s\n", KORVANE_VERSION);
      return 0;
    }
  }

  const platform::Environment env = platform::ProcessEnvironment();
  // Found once: a fresh folder, when the usual one is refused, must be the
  // same for the lock and for the files.
  const std::string tempFolder = platform::PrivateTempFolder(env);
  const std::string lockFolder = platform::RuntimeFolder(env, tempFolder);
  platform::SingleInstance instance(lockFolder);
  const auto outcome = instance.Acquire();
  if (outcome == platform::SingleInstance::Outcome::AnotherRuns) return shell::kExitNormal;

  session::App app(env, platform::SystemCardSource(env));
  app.Start(tempFolder);
  // Without the lock nothing is safe to touch; the settings were read only
  // to say so in the user's language.
  if (outcome != platform::SingleInstance::Outcome::Running) {
    if (lockFolder.empty())
      Complain(app, kNoLockFolder, "");
    else
      Complain(app, kCannotMakeLock, lockFolder);
    return shell::kExitNormal;
  }
  const auto windows = platform::MakeMprisWindowSystem();
  platform::SpawnDocumentOpener opener;
  app.windows = windows.get();
  app.opener = &opener;
  app.ClearLeftovers();
  const auto text = [&app](std::uint32_t id) { return std::u16string(app.texts.Text(id)); };
  tui::Terminal terminal(instance.HandOverFd(), [&instance] { return instance.TakeHandOver(); },
                         {text(60025), text(60026), text(60027)});
  // No terminal to draw in: the main window cannot be created.
  if (!terminal.Ready()) {
    const char* term = std::getenv("TERM");
    Complain(app, kCannotUseTerminal, term ? term : "");
    return shell::kExitNoWindow;
  }
  ui::Ui ui(terminal, terminal);
  return shell::RunMainWindow(app, ui);
}
