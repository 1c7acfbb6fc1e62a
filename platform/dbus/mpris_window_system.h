// The Linux windows: every MPRIS media player on the D-Bus session bus is
// one top-level window. Its class is the part of the bus name right after
// "org.mpris.MediaPlayer2." ("vlc" for org.mpris.MediaPlayer2.vlc and for
// org.mpris.MediaPlayer2.vlc.instance123), its title the player's Identity.
// Close is Quit, any command is PlayPause, bringing forward is Raise.
//
// The bus is opened on first use and again after it went away. Every bus
// call has a short time limit, so no bus, no player or a player that does
// not answer gives no window (or does nothing) instead of a hang.
// Not thread-safe; use one object from one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window_system.h"

struct sd_bus;

namespace korvane::platform {

class MprisWindowSystem : public WindowSystem {
 public:
  MprisWindowSystem() = default;
  ~MprisWindowSystem() override;
  MprisWindowSystem(const MprisWindowSystem&) = delete;
  MprisWindowSystem& operator=(const MprisWindowSystem&) = delete;

  WindowHandle FindWindow(std::u16string_view className, std::u16string_view title) override;
  void BringToFront(WindowHandle window) override;
  void SendClose(WindowHandle window) override;
  void SendCommand(WindowHandle window, std::uint32_t command) override;
  std::vector<WindowInfo> TopLevelWindows() override;

 private:
  sd_bus* Bus();  // nullptr when the session bus cannot be reached
  void Drop();
  // Calls a method without arguments on a player; the reply is not used.
  void CallPlayer(WindowHandle window, const char* interface, const char* member);
  // A handle stays with its bus name for the life of this object.
  WindowHandle HandleFor(const std::string& busName);

  sd_bus* bus_ = nullptr;
  std::vector<std::string> names_;  // handle = index + 1
};

std::unique_ptr<WindowSystem> MakeMprisWindowSystem();

}  // namespace korvane::platform
