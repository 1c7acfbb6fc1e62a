#include "platform/dbus/mpris_window_system.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/dbus/bus_calls.h"
#include "platform/dbus/heap_return.h"
#include "platform/dbus/player_names.h"
#include "platform/dbus/reply_readers.h"
#include "platform/file_uri.h"
#include "text/unicode.h"

namespace korvane::platform {
namespace {

constexpr const char* kPlayerPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kDriver = "org.freedesktop.DBus";  // the bus itself, its name and its interface
constexpr const char* kDriverPath = "/org/freedesktop/DBus";

// Players count as full-screen windows of the handset (176 x 180 pixels),
// so that "close other applications" offers to quit them.
constexpr int kScreenWidth = 176;
constexpr int kScreenHeight = 180;

struct PlayerAnswers {
  std::string identity;  // empty when the player did not say
  Playback playback = Playback::Unknown;
  pid_t pid = 0;  // of the name's owner, as the bus says; 0 when it did not
};

Playback PlaybackOf(std::string_view status) {
  if (status == "Playing") return Playback::Playing;
  if (status == "Paused") return Playback::Paused;
  if (status == "Stopped") return Playback::Stopped;
  return Playback::Unknown;
}

dbus::Message PropertyQuestion(sd_bus* bus, const std::string& player, const char* interface, const char* property) {
  return dbus::NewCall(bus, player.c_str(), kPlayerPath, "org.freedesktop.DBus.Properties", "Get",
                       {interface, property});
}

// Asks `player` its Identity and PlaybackStatus, and the bus the process
// that owns the name.
void Ask(dbus::CallBatch& batch, sd_bus* bus, const std::string& player, PlayerAnswers& answers) {
  batch.Send(bus, PropertyQuestion(bus, player, kRootInterface, "Identity"),
             [&answers](sd_bus_message* reply) { answers.identity = dbus::ReadPropertyText(reply); });
  batch.Send(bus, PropertyQuestion(bus, player, kPlayerInterface, "PlaybackStatus"),
             [&answers](sd_bus_message* reply) { answers.playback = PlaybackOf(dbus::ReadPropertyText(reply)); });
  batch.Send(bus, dbus::NewCall(bus, kDriver, kDriverPath, kDriver, "GetConnectionUnixProcessID", {player.c_str()}),
             [&answers](sd_bus_message* reply) {
               const std::uint32_t pid = dbus::ReadUint32(reply);
               answers.pid = pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
             });
}

// The session of the process behind a player; 0 when unknown. A bus that
// does not tell the process leaves the one a second instance names.
std::int64_t SessionOf(const std::string& player, pid_t pid) {
  if (pid <= 0) pid = dbus::InstanceProcessId(player);
  if (pid <= 0) return 0;
  const pid_t session = getsid(pid);
  return session > 0 ? session : 0;
}

}  // namespace

MprisWindowSystem::~MprisWindowSystem() { Drop(); }

// Closes without flushing: a flush could wait on a peer that does not read.
void MprisWindowSystem::Drop() {
  if (bus_ != nullptr) sd_bus_close_unref(bus_);
  bus_ = nullptr;
  answersOnTheirWay_ = false;
}

sd_bus* MprisWindowSystem::Bus() {
  if (bus_ != nullptr && sd_bus_is_open(bus_) <= 0) Drop();
  if (bus_ == nullptr) bus_ = dbus::Connect(deadline_);
  return bus_;
}

void MprisWindowSystem::BeginCommand() {
  // Answers given up in the last command may still come, a huge one perhaps
  // half read: on a new connection this command neither waits behind them
  // nor keeps them in memory.
  if (answersOnTheirWay_) Drop();
  deadline_.Begin();
}

void MprisWindowSystem::Await(sd_bus* bus, dbus::CallBatch& batch) {
  if (!batch.Await(bus)) answersOnTheirWay_ = true;
  dbus::ReturnFreedHeap();
}

std::optional<std::vector<std::string>> MprisWindowSystem::ListPlayers(sd_bus* bus) {
  std::optional<std::vector<std::string>> players;
  dbus::CallBatch listing(deadline_);
  listing.Send(bus, dbus::NewCall(bus, kDriver, kDriverPath, kDriver, "ListNames"),
               [&players](sd_bus_message* reply) { players = dbus::ReadPlayerNames(reply); });
  Await(bus, listing);
  return players;
}

std::vector<WindowInfo> MprisWindowSystem::TopLevelWindows() {
  std::vector<WindowInfo> windows;
  sd_bus* bus = Bus();
  if (bus == nullptr) return windows;
  const std::optional<std::vector<std::string>> players = ListPlayers(bus);
  if (!players) return windows;
  const std::vector<WindowHandle> handles = handles_.Relist(*players);
  std::vector<PlayerAnswers> answers(players->size());
  dbus::CallBatch questions(deadline_);
  for (std::size_t i = 0; i < players->size(); ++i) Ask(questions, bus, (*players)[i], answers[i]);
  Await(bus, questions);
  for (std::size_t i = 0; i < players->size(); ++i) {
    WindowInfo info;
    info.handle = handles[i];
    info.className = text::Utf8ToUtf16(dbus::PlayerClass((*players)[i]));
    info.title = text::Utf8ToUtf16(answers[i].identity);
    info.clientWidth = kScreenWidth;
    info.clientHeight = kScreenHeight;
    info.session = SessionOf((*players)[i], answers[i].pid);
    info.playback = answers[i].playback;
    windows.push_back(std::move(info));
  }
  return windows;
}

WindowHandle MprisWindowSystem::FindWindow(std::u16string_view className, std::u16string_view title) {
  for (const WindowInfo& window : TopLevelWindows())
    if (BearsNames(window, className, title)) return window.handle;
  return kNoWindow;
}

bool MprisWindowSystem::CallPlayer(WindowHandle window, const char* interface, const char* member,
                                   const char* argument) {
  const std::string* player = handles_.NameOf(window);
  if (player == nullptr) return false;
  sd_bus* bus = Bus();
  if (bus == nullptr) return false;
  bool taken = false;
  dbus::CallBatch call(deadline_);
  call.Send(bus,
            argument != nullptr ? dbus::NewCall(bus, player->c_str(), kPlayerPath, interface, member, {argument})
                                : dbus::NewCall(bus, player->c_str(), kPlayerPath, interface, member),
            [&taken](sd_bus_message*) { taken = true; });
  Await(bus, call);
  return taken;
}

void MprisWindowSystem::BringToFront(WindowHandle window) { CallPlayer(window, kRootInterface, "Raise"); }

// Once the command's time has passed the Quit still goes out, unawaited,
// so that a slow player closes all the same.
void MprisWindowSystem::SendClose(WindowHandle window) { CallPlayer(window, kRootInterface, "Quit"); }

// A player has one play/stop command, whatever its number.
void MprisWindowSystem::SendCommand(WindowHandle window, std::uint32_t /*command*/) {
  CallPlayer(window, kPlayerInterface, "PlayPause");
}

bool MprisWindowSystem::OpenFile(WindowHandle window, std::u16string_view path) {
  const std::string uri = FileUri(text::Utf16ToFileName(path));
  return !uri.empty() && CallPlayer(window, kPlayerInterface, "OpenUri", uri.c_str());
}

std::unique_ptr<WindowSystem> MakeMprisWindowSystem() { return std::make_unique<MprisWindowSystem>(); }

}  // namespace korvane::platform
