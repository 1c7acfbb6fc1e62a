// Opens documents with xdg-open and starts the user's media player, always
// as a program with its arguments (never through a shell): the child runs in
// a session of its own with stdin, stdout and stderr on /dev/null, so it can
// neither read nor draw on Korvane's terminal, and outlives Korvane.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

namespace korvane::platform {

class SpawnDocumentOpener : public DocumentOpener {
 public:
  // "xdg-open <path>", the path one argument. "wmplayer.exe" starts the
  // desktop's default program for ASX playlists without a file (its desktop
  // entry's Exec line), else the first of vlc, totem, celluloid and
  // audacious that can be started from PATH. True when a child was started;
  // whether it then manages to open the file is not known here.
  bool OpenDocument(std::u16string_view path) override;

 private:
  // Reaps the children that have ended, without waiting for the others.
  void ReapFinished();
  bool Start(const std::vector<std::string>& arguments);
  // Starts and watches the start briefly: false when it fails at once.
  bool StartAndWatch(const std::vector<std::string>& arguments);

  std::vector<pid_t> children_;
};

// The Exec value of the "[Desktop Entry]" group of a desktop file's text.
std::optional<std::string> DesktopEntryExec(std::string_view desktopFile);

// The arguments of an Exec value after the desktop entry rules (string
// escapes, then double-quoted arguments), with the field codes for files,
// URLs, icon, name and location dropped and "%%" made "%": the command that
// starts the program without a file. Empty when the value is malformed
// (an unclosed quote) or names no program.
std::vector<std::string> ExecArguments(std::string_view exec);

}  // namespace korvane::platform
