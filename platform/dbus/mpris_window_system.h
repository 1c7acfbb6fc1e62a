// The Linux windows: every MPRIS media player on the D-Bus session bus is
// one top-level window. Its class is the part of the bus name right after
// "org.mpris.MediaPlayer2." ("vlc" for org.mpris.MediaPlayer2.vlc and for
// org.mpris.MediaPlayer2.vlc.instance123), its title the player's Identity,
// its playback its PlaybackStatus, its session that of the process owning
// the name. Close is Quit, any command is PlayPause, bringing forward is
// Raise, opening a file OpenUri.
//
// The bus is opened on first use and again after it went away. Every wait
// on the bus ends at the deadline of the command (BeginCommand), so no bus,
// no player or any number of players that do not answer give no window (or
// do nothing) instead of a hang; the questions to the players go out at
// once and are awaited together. What a peer says is read in bounded parts.
// Not thread-safe; use one object from one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbus/command_deadline.h"
#include "platform/dbus/player_handles.h"
#include "platform/window_system.h"

struct sd_bus;

namespace korvane::platform {
namespace dbus {
class CallBatch;
}

class MprisWindowSystem : public WindowSystem {
 public:
  MprisWindowSystem() = default;
  ~MprisWindowSystem() override;
  MprisWindowSystem(const MprisWindowSystem&) = delete;
  MprisWindowSystem& operator=(const MprisWindowSystem&) = delete;

  void BeginCommand() override;
  WindowHandle FindWindow(std::u16string_view className, std::u16string_view title) override;
  void BringToFront(WindowHandle window) override;
  void SendClose(WindowHandle window) override;
  void SendCommand(WindowHandle window, std::uint32_t command) override;
  std::vector<WindowInfo> TopLevelWindows() override;
  bool OpenFile(WindowHandle window, std::u16string_view path) override;

 private:
  sd_bus* Bus();  // nullptr when the session bus cannot be reached
  void Drop();
  // Waits for `batch` within the command's time.
  void Await(sd_bus* bus, dbus::CallBatch& batch);
  // The players' bus names; nothing when the bus did not say in time.
  std::optional<std::vector<std::string>> ListPlayers(sd_bus* bus);
  // Calls `member` of a player, with `argument` as its one string unless
  // null, and waits for the answer while the command's time lasts; true
  // when it came and was no error.
  bool CallPlayer(WindowHandle window, const char* interface, const char* member, const char* argument = nullptr);

  sd_bus* bus_ = nullptr;
  dbus::CommandDeadline deadline_;
  // Calls were given up on this connection: their answers may still come.
  bool answersOnTheirWay_ = false;
  dbus::PlayerHandles handles_;
};

std::unique_ptr<WindowSystem> MakeMprisWindowSystem();

}  // namespace korvane::platform
