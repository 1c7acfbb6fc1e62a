// A small MPRIS player for the tests of the real window system: owns
// org.mpris.MediaPlayer2.fakeplayer on the session bus, answers Identity
// ("Fake Player"), Raise, Quit and PlayPause, appends the name of every call
// received as a line to the file named on its command line, and exits after
// answering Quit. Usage: korvane-fake-player <call log>
#include <systemd/sd-bus.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Player {
  std::string log;
  bool quit = false;
};

void Record(const Player& player, const char* call) {
  std::ofstream out(player.log, std::ios::app);
  out << call << '\n';
}

int OnRaise(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
  Record(*static_cast<Player*>(userdata), "Raise");
  return sd_bus_reply_method_return(m, "");
}

int OnPlayPause(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
  Record(*static_cast<Player*>(userdata), "PlayPause");
  return sd_bus_reply_method_return(m, "");
}

// Gives up the name before answering, as a player that has quit no longer
// appears once its answer has arrived.
int OnQuit(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
  auto* player = static_cast<Player*>(userdata);
  Record(*player, "Quit");
  player->quit = true;
  sd_bus_release_name(sd_bus_message_get_bus(m), "org.mpris.MediaPlayer2.fakeplayer");
  return sd_bus_reply_method_return(m, "");
}

int GetIdentity(sd_bus* /*bus*/, const char* /*path*/, const char* /*interface*/, const char* /*property*/,
                sd_bus_message* reply, void* /*userdata*/, sd_bus_error* /*error*/) {
  return sd_bus_message_append(reply, "s", "Fake Player");
}

const sd_bus_vtable kRootVtable[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("Identity", "s", GetIdentity, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Raise", "", "", OnRaise, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", OnQuit, SD_BUS_VTABLE_UNPRIVILEGED), SD_BUS_VTABLE_END};

const sd_bus_vtable kPlayerVtable[] = {SD_BUS_VTABLE_START(0),
                                       SD_BUS_METHOD("PlayPause", "", "", OnPlayPause, SD_BUS_VTABLE_UNPRIVILEGED),
                                       SD_BUS_VTABLE_END};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane-fake-player <call log>\n");
    return 2;
  }
  Player player{argv[1]};
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return 1;
  const char* path = "/org/mpris/MediaPlayer2";
  if (sd_bus_add_object_vtable(bus, nullptr, path, "org.mpris.MediaPlayer2", kRootVtable, &player) < 0 ||
      sd_bus_add_object_vtable(bus, nullptr, path, "org.mpris.MediaPlayer2.Player", kPlayerVtable, &player) < 0 ||
      sd_bus_request_name(bus, "org.mpris.MediaPlayer2.fakeplayer", 0) < 0) {
    sd_bus_unref(bus);
    return 1;
  }
  while (!player.quit) {
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0) break;
    if (r == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) break;
  }
  sd_bus_flush_close_unref(bus);
  return 0;
}
