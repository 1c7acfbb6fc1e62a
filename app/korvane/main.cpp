// Korvane Explorer: one running instance per user, a second launch hands
// over to it; then the main window in the terminal until the user quits.
#include <cstdio>
#include <cstring>

#include "platform/card_source.h"
#include "platform/dbus/mpris_window_system.h"
#include "platform/single_instance.h"
#include "platform/spawn_document_opener.h"
#include "platform/user_dirs.h"
#include "shell/app.h"
#include "shell/startup.h"
#include "tui/terminal.h"
#include "ui/ui.h"

namespace {

constexpr const char* kUsage =
    "usage: korvane [--help | --version]\n"
    "\n"
    "Korvane Explorer, the music-album manager of your storage card. It shows\n"
    "every album playlist at the card's root in one tree. Keys: the arrows,\n"
    "Enter, F1/F2 for the two soft-key menus, Esc or Backspace as Back, and\n"
    "the keypad keys shown in the menus (2 or * ticks, 5 quits).\n"
    "\n"
    "The card is the first folder of KORVANE_CARDS (colon-separated), else the\n"
    "first removable volume under /media or /run/media, else your music folder.\n"
    "Any other argument is ignored.\n";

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
  platform::SingleInstance instance(platform::RuntimeFolder(env));
  if (instance.Acquire() != platform::SingleInstance::Outcome::Running) return shell::kExitNormal;

  shell::App app(env, platform::SystemCardSource(env));
  const auto windows = platform::MakeMprisWindowSystem();
  platform::SpawnDocumentOpener opener;
  app.windows = windows.get();
  app.opener = &opener;
  app.Start();
  tui::Terminal terminal(instance.HandOverFd(), [&instance] { return instance.TakeHandOver(); });
  // No terminal to draw in: the main window cannot be created.
  if (!terminal.Ready()) return shell::kExitNoWindow;
  ui::Ui ui(terminal, terminal);
  return shell::RunMainWindow(app, ui);
}
