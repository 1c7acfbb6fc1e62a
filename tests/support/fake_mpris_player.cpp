// A small MPRIS player for the tests of the real window system. It owns
// org.mpris.MediaPlayer2.fakeplayer on the session bus, answers Identity,
// PlaybackStatus, Raise, Quit, PlayPause and OpenUri, appends every call
// received as a line to the call log ("OpenUri <uri>" for that one), and
// exits after answering Quit.
//   korvane-fake-player [OPTION]... <call log>
//   --name SUFFIX       owns org.mpris.MediaPlayer2.SUFFIX instead
//   --names N           owns SUFFIX1 to SUFFIXN instead, as N players
//   --identity TEXT     the Identity (default "Fake Player")
//   --identity-bytes N  the Identity is TEXT repeated as often as N bytes hold
//   --status STATUS     the PlaybackStatus at the start (default Stopped);
//                       PlayPause toggles Playing and Paused, OpenUri plays
//   --delay MS          every answer comes MS milliseconds late
//   --silent            reads nothing once it owns its names, so answers
//                       nothing; exits when the bus goes away
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kPrefix = "org.mpris.MediaPlayer2.";

struct Player {
  std::string log;
  std::vector<std::string> names;
  std::string identity = "Fake Player";
  std::string status = "Stopped";
  unsigned delayMs = 0;
  bool silent = false;
  bool quit = false;
};

Player& Of(void* userdata) { return *static_cast<Player*>(userdata); }

// Every answer goes through here, so that --delay holds for all of them.
void Delay(const Player& player) {
  if (player.delayMs > 0) usleep(player.delayMs * 1000);
}

void Record(const Player& player, const std::string& call) {
  std::ofstream(player.log, std::ios::app) << call << '\n';
  Delay(player);
}

int OnRaise(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
  Record(Of(userdata), "Raise");
  return sd_bus_reply_method_return(m, "");
}

int OnPlayPause(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
  Player& player = Of(userdata);
  Record(player, "PlayPause");
  player.status = player.status == "Playing" ? "Paused" : "Playing";
  return sd_bus_reply_method_return(m, "");
}

int OnOpenUri(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
  Player& player = Of(userdata);
  const char* uri = nullptr;
  const int r = sd_bus_message_read(m, "s", &uri);
  if (r < 0) return r;
  Record(player, std::string("OpenUri ") + uri);
  player.status = "Playing";
  return sd_bus_reply_method_return(m, "");
}

// Gives up the names before answering, as a player that has quit no longer
// appears once its answer has arrived.
int OnQuit(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
  Player& player = Of(userdata);
  Record(player, "Quit");
  player.quit = true;
  for (const std::string& name : player.names) sd_bus_release_name(sd_bus_message_get_bus(m), name.c_str());
  return sd_bus_reply_method_return(m, "");
}

int GetIdentity(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/, const char* /*property*/,
                sd_bus_message* reply, void* userdata, sd_bus_error* /*error*/) {
  Delay(Of(userdata));
  return sd_bus_message_append(reply, "s", Of(userdata).identity.c_str());
}

int GetStatus(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/, const char* /*property*/,
              sd_bus_message* reply, void* userdata, sd_bus_error* /*error*/) {
  Delay(Of(userdata));
  return sd_bus_message_append(reply, "s", Of(userdata).status.c_str());
}

const sd_bus_vtable kRootVtable[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("Identity", "s", GetIdentity, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Raise", "", "", OnRaise, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", OnQuit, SD_BUS_VTABLE_UNPRIVILEGED), SD_BUS_VTABLE_END};

const sd_bus_vtable kPlayerVtable[] = {SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("PlaybackStatus", "s", GetStatus, 0, 0),
                                       SD_BUS_METHOD("PlayPause", "", "", OnPlayPause, SD_BUS_VTABLE_UNPRIVILEGED),
                                       SD_BUS_METHOD("OpenUri", "s", "", OnOpenUri, SD_BUS_VTABLE_UNPRIVILEGED),
                                       SD_BUS_VTABLE_END};

// The options into `player`; false on a malformed command line.
bool ReadOptions(int argc, char** argv, Player& player) {
  std::string suffix = "fakeplayer";
  unsigned long count = 0, identityBytes = 0;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string option = argv[i];
    if (option == "--silent") {
      player.silent = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (option == "--name") {
      suffix = value;
    } else if (option == "--names") {
      count = std::strtoul(value, nullptr, 10);
    } else if (option == "--identity") {
      player.identity = value;
    } else if (option == "--identity-bytes") {
      identityBytes = std::strtoul(value, nullptr, 10);
    } else if (option == "--status") {
      player.status = value;
    } else if (option == "--delay") {
      player.delayMs = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
    } else {
      return false;
    }
  }
  if (i + 1 != argc) return false;
  player.log = argv[i];
  if (identityBytes > 0 && !player.identity.empty()) {
    const std::string text = player.identity;
    player.identity.clear();
    while (player.identity.size() + text.size() <= identityBytes) player.identity += text;
  }
  if (count == 0) player.names.push_back(kPrefix + suffix);
  for (unsigned long n = 1; n <= count; ++n) player.names.push_back(kPrefix + suffix + std::to_string(n));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Player player;
  if (!ReadOptions(argc, argv, player)) {
    std::fprintf(stderr, "usage: korvane-fake-player [OPTION]... <call log>\n");
    return 2;
  }
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return 1;
  const char* path = "/org/mpris/MediaPlayer2";
  if (sd_bus_add_object_vtable(bus, nullptr, path, "org.mpris.MediaPlayer2", kRootVtable, &player) < 0 ||
      sd_bus_add_object_vtable(bus, nullptr, path, "org.mpris.MediaPlayer2.Player", kPlayerVtable, &player) < 0) {
    sd_bus_unref(bus);
    return 1;
  }
  for (const std::string& name : player.names) {
    if (sd_bus_request_name(bus, name.c_str(), 0) < 0) {
      sd_bus_unref(bus);
      return 1;
    }
  }
  if (player.silent) {
    // Asking for no event still reports the hang-up of the bus.
    pollfd hangUp{sd_bus_get_fd(bus), 0, 0};
    while (poll(&hangUp, 1, -1) < 1) continue;
    sd_bus_close_unref(bus);
    return 0;
  }
  while (!player.quit) {
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0) break;
    if (r == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) break;
  }
  sd_bus_flush_close_unref(bus);
  return 0;
}
