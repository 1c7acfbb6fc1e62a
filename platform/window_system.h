// The other programs' windows, as far as Korvane drives them: find a window
// by class and title, bring it forward, ask it to close, send it a command,
// and list the top-level windows. On Linux the windows are the media
// players on the D-Bus session bus (MPRIS); tests use a simulated table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

using WindowHandle = std::uint64_t;  // 0: no window
inline constexpr WindowHandle kNoWindow = 0;

// What a player window says it is doing.
enum class Playback { Unknown, Stopped, Playing, Paused };

struct WindowInfo {
  WindowHandle handle = kNoWindow;
  std::u16string className;
  std::u16string title;
  bool visible = true;
  bool enabled = true;
  int clientWidth = 0;
  int clientHeight = 0;
  // The session of the process behind the window (0: unknown). Every
  // program the document opener starts leads a session of its own, which
  // the programs it starts in turn share.
  std::int64_t session = 0;
  Playback playback = Playback::Unknown;
};

// Whether `window` bears this class and title, as FindWindow looks: an
// empty text matches any.
inline bool BearsNames(const WindowInfo& window, std::u16string_view className, std::u16string_view title) {
  return (className.empty() || window.className == className) && (title.empty() || window.title == title);
}

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // A command of the user begins: the calls that follow, until the next
  // BeginCommand, share one time budget, so that programs that do not
  // answer hold the screen no longer than that, however many they are.
  virtual void BeginCommand() = 0;
  // The first top-level window of this class and title; an empty text
  // matches any. kNoWindow when there is none (or no way to look).
  virtual WindowHandle FindWindow(std::u16string_view className, std::u16string_view title) = 0;
  virtual void BringToFront(WindowHandle window) = 0;
  // Asks the window to close (the close message).
  virtual void SendClose(WindowHandle window) = 0;
  // Sends a menu command number (the play/stop command of a player).
  virtual void SendCommand(WindowHandle window, std::uint32_t command) = 0;
  virtual std::vector<WindowInfo> TopLevelWindows() = 0;
  // Has the window play `path` instead of what it plays; false when it did
  // not take it.
  virtual bool OpenFile(WindowHandle window, std::u16string_view path) = 0;
};

// Opens documents and starts programs for the user.
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  // Opens `path` with the desktop's program for it; the program name
  // "wmplayer.exe" starts the configured media player without a file.
  // False when nothing could be started.
  virtual bool OpenDocument(std::u16string_view path) = 0;
  // Whether `session` is that of a program started here (WindowInfo::session).
  virtual bool StartedSession(std::int64_t session) const = 0;
  // Reaps the programs that have ended (call it when a child ended) and
  // says how many of them could not play a playlist or start the player: a
  // failure reported on exit, soon after their start. Other documents (the
  // help page) are not counted.
  virtual int TakeFailedStarts() = 0;
};

}  // namespace korvane::platform
