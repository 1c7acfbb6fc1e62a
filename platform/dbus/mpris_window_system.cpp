#include "platform/dbus/mpris_window_system.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/unicode.h"

namespace korvane::platform {
namespace {

constexpr std::string_view kPlayerPrefix = "org.mpris.MediaPlayer2.";
constexpr const char* kPlayerPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// Every wait on the bus (connecting, one call, one round of Identity
// questions) ends after this long; a player that is slower is not there.
constexpr std::chrono::milliseconds kTimeout{300};
constexpr std::uint64_t kTimeoutUsec = 300'000;

// Players count as full-screen windows of the handset (176 x 180 pixels),
// so that "close other applications" offers to quit them.
constexpr int kScreenWidth = 176;
constexpr int kScreenHeight = 180;

struct MessageDeleter {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

struct SlotDeleter {
  void operator()(sd_bus_slot* s) const { sd_bus_slot_unref(s); }
};
using Slot = std::unique_ptr<sd_bus_slot, SlotDeleter>;

struct Error {
  sd_bus_error value{};  // SD_BUS_ERROR_NULL, without its C compound literal
  Error() = default;
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  ~Error() { sd_bus_error_free(&value); }
};

// A call to `destination` that never starts a program through bus
// activation: a player that has gone stays gone.
Message NewCall(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member) {
  sd_bus_message* m = nullptr;
  if (sd_bus_message_new_method_call(bus, &m, destination, path, interface, member) < 0) return nullptr;
  Message call(m);
  if (sd_bus_message_set_auto_start(m, 0) < 0) return nullptr;
  return call;
}

// Runs the bus until `done()` holds or the time limit has passed (a bus
// that floods us with messages does not keep us past it); false then.
template <typename Done>
bool RunUntil(sd_bus* bus, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (!done()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline || sd_bus_is_open(bus) <= 0) return false;
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0) return false;
    if (r > 0) continue;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
    if (sd_bus_wait(bus, static_cast<std::uint64_t>(left.count())) < 0) return false;
  }
  return true;
}

// The class of a player: the bus name's element right after the prefix;
// empty for names that are not players.
std::string_view PlayerClass(std::string_view busName) {
  if (!busName.starts_with(kPlayerPrefix)) return {};
  std::string_view rest = busName.substr(kPlayerPrefix.size());
  return rest.substr(0, rest.find('.'));
}

// The players' bus names, sorted so that "the first" is always the same.
std::vector<std::string> ListPlayers(sd_bus* bus) {
  std::vector<std::string> players;
  Message call = NewCall(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames");
  if (!call) return players;
  Error error;
  sd_bus_message* m = nullptr;
  if (sd_bus_call(bus, call.get(), kTimeoutUsec, &error.value, &m) < 0) return players;
  Message reply(m);
  if (sd_bus_message_enter_container(m, 'a', "s") <= 0) return players;
  const char* name = nullptr;
  while (sd_bus_message_read(m, "s", &name) > 0) {
    if (name != nullptr && !PlayerClass(name).empty()) players.emplace_back(name);
  }
  std::sort(players.begin(), players.end());
  return players;
}

struct IdentityQuestion {
  Slot slot;
  bool answered = false;
  std::string identity;  // empty when the player did not say
};

int OnIdentity(sd_bus_message* reply, void* userdata, sd_bus_error* /*error*/) {
  auto* question = static_cast<IdentityQuestion*>(userdata);
  question->answered = true;
  const char* identity = nullptr;
  if (!sd_bus_message_is_method_error(reply, nullptr) && sd_bus_message_read(reply, "v", "s", &identity) > 0 &&
      identity != nullptr) {
    question->identity = identity;
  }
  return 0;
}

// Asks every player for its Identity at once and waits for the answers
// within one time limit, so many silent players cost no more than one.
std::vector<std::string> Identities(sd_bus* bus, const std::vector<std::string>& players) {
  std::vector<IdentityQuestion> questions(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    Message call = NewCall(bus, players[i].c_str(), kPlayerPath, "org.freedesktop.DBus.Properties", "Get");
    sd_bus_slot* slot = nullptr;
    if (!call || sd_bus_message_append(call.get(), "ss", kRootInterface, "Identity") < 0 ||
        sd_bus_call_async(bus, &slot, call.get(), OnIdentity, &questions[i], kTimeoutUsec) < 0) {
      questions[i].answered = true;
      continue;
    }
    questions[i].slot.reset(slot);
  }
  RunUntil(bus, [&] {
    return std::all_of(questions.begin(), questions.end(), [](const IdentityQuestion& q) { return q.answered; });
  });
  std::vector<std::string> identities;
  identities.reserve(questions.size());
  // Dropping the slots cancels the questions still open.
  for (IdentityQuestion& q : questions) identities.push_back(std::move(q.identity));
  return identities;
}

// Opens the session bus and waits, within the time limit, until the bus
// has accepted us; nullptr otherwise.
sd_bus* Connect() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  sd_bus_set_method_call_timeout(bus, kTimeoutUsec);
  if (RunUntil(bus, [bus] { return sd_bus_is_ready(bus) != 0; }) && sd_bus_is_ready(bus) > 0) return bus;
  sd_bus_close_unref(bus);
  return nullptr;
}

}  // namespace

MprisWindowSystem::~MprisWindowSystem() { Drop(); }

// Closes without flushing: every call has had its answer or was given up,
// and a flush could wait on a peer that does not read.
void MprisWindowSystem::Drop() {
  if (bus_ != nullptr) sd_bus_close_unref(bus_);
  bus_ = nullptr;
}

sd_bus* MprisWindowSystem::Bus() {
  if (bus_ != nullptr && sd_bus_is_open(bus_) <= 0) Drop();
  if (bus_ == nullptr) bus_ = Connect();
  return bus_;
}

WindowHandle MprisWindowSystem::HandleFor(const std::string& busName) {
  auto it = std::find(names_.begin(), names_.end(), busName);
  if (it == names_.end()) it = names_.insert(names_.end(), busName);
  return static_cast<WindowHandle>(it - names_.begin()) + 1;
}

std::vector<WindowInfo> MprisWindowSystem::TopLevelWindows() {
  std::vector<WindowInfo> windows;
  sd_bus* bus = Bus();
  if (bus == nullptr) return windows;
  const std::vector<std::string> players = ListPlayers(bus);
  const std::vector<std::string> identities = Identities(bus, players);
  for (std::size_t i = 0; i < players.size(); ++i) {
    WindowInfo info;
    info.handle = HandleFor(players[i]);
    info.className = text::Utf8ToUtf16(PlayerClass(players[i]));
    info.title = text::Utf8ToUtf16(identities[i]);
    info.clientWidth = kScreenWidth;
    info.clientHeight = kScreenHeight;
    windows.push_back(std::move(info));
  }
  return windows;
}

WindowHandle MprisWindowSystem::FindWindow(std::u16string_view className, std::u16string_view title) {
  for (const WindowInfo& window : TopLevelWindows()) {
    if ((className.empty() || window.className == className) && (title.empty() || window.title == title)) {
      return window.handle;
    }
  }
  return kNoWindow;
}

void MprisWindowSystem::CallPlayer(WindowHandle window, const char* interface, const char* member) {
  if (window == kNoWindow || window > names_.size()) return;
  sd_bus* bus = Bus();
  if (bus == nullptr) return;
  Message call = NewCall(bus, names_[window - 1].c_str(), kPlayerPath, interface, member);
  if (!call) return;
  // Waits for the answer, as a sent window message does; a failure or a
  // silent player is the same as no window.
  Error error;
  sd_bus_message* reply = nullptr;
  if (sd_bus_call(bus, call.get(), kTimeoutUsec, &error.value, &reply) >= 0) sd_bus_message_unref(reply);
}

void MprisWindowSystem::BringToFront(WindowHandle window) { CallPlayer(window, kRootInterface, "Raise"); }

void MprisWindowSystem::SendClose(WindowHandle window) { CallPlayer(window, kRootInterface, "Quit"); }

// A player has one play/stop command, whatever its number.
void MprisWindowSystem::SendCommand(WindowHandle window, std::uint32_t /*command*/) {
  CallPlayer(window, kPlayerInterface, "PlayPause");
}

std::unique_ptr<WindowSystem> MakeMprisWindowSystem() { return std::make_unique<MprisWindowSystem>(); }

}  // namespace korvane::platform
