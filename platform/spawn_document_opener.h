// Opens documents with xdg-open and starts the user's media player, always
// as a program with its arguments (never through a shell): the child runs in
// a session of its own with stdin, stdout and stderr on /dev/null, so it can
// neither read nor draw on Korvane's terminal, and outlives Korvane. Nothing
// here waits for a child: how each one ended is learnt when it is reaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/started_children.h"
#include "platform/window_system.h"

namespace korvane::platform {

// Whether a graphical display is there to show a player in: DISPLAY or
// WAYLAND_DISPLAY set and not empty.
bool DisplayInEnvironment();

class SpawnDocumentOpener : public DocumentOpener {
 public:
  // `display`: whether the players started can show a window.
  explicit SpawnDocumentOpener(bool display = DisplayInEnvironment());

  // A playlist (a name ending in ".asx") goes, with a display, to xdg-open
  // when the desktop has a default program for ASX playlists, else to the
  // first of vlc and totem that can be started from
  // PATH, else to xdg-open still. Without a display it goes to "cvlc
  // --dbus", VLC without an interface and with its MPRIS player on the bus;
  // no other known player runs without a display. "wmplayer.exe" starts the
  // same player without a file (with a display, the desktop default's Exec
  // line first). Other documents go to xdg-open. The path is one argument;
  // a path with a control character is refused. True when a child was
  // started; whether it then manages to open the file is told by
  // TakeFailedStarts.
  bool OpenDocument(std::u16string_view path) override;
  bool StartedSession(std::int64_t session) const override;
  int TakeFailedStarts() override;

 private:
  bool Start(const std::vector<std::string>& arguments, ChildRole role);
  // The player, given `file` when there is one.
  bool StartPlayer(const std::string* file);

  const bool display_;
  StartedChildren children_;
  int failedStarts_ = 0;  // reaped but not yet taken
};

}  // namespace korvane::platform
