// The resident memory of the MPRIS window system while players with a huge
// Identity are on the session bus and after they have left. Lists the
// windows ROUNDS times, one command each, then closes every player and
// lists until they are gone. Prints one "figure value" line per
// measurement, in KiB: the resident set (VmRSS) before the first listing,
// after each round and after the players left, the peak (VmHWM), and the
// heap glibc holds and has handed out at the end.
//   usage: korvane_mpris_rss [ROUNDS]   (on the bus of DBUS_SESSION_BUS_ADDRESS)
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/dbus/mpris_window_system.h"

namespace {

// A "Vm...: N kB" line of /proc/self/status; 0 when absent.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return 0;
}

void Print(const std::string& figure, long kib) { std::printf("%s %ld\n", figure.c_str(), kib); }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  korvane::platform::MprisWindowSystem windows;
  Print("rss_before", StatusKiB("VmRSS"));
  std::size_t players = 0, titleUnits = 0;
  for (int round = 1; round <= rounds; ++round) {
    windows.BeginCommand();
    const auto listed = windows.TopLevelWindows();
    players = listed.size();
    titleUnits = 0;
    for (const auto& window : listed) titleUnits += window.title.size();
    Print("rss_round_" + std::to_string(round), StatusKiB("VmRSS"));
  }
  Print("players_listed", static_cast<long>(players));
  Print("title_units_listed", static_cast<long>(titleUnits));
  windows.BeginCommand();
  for (const auto& window : windows.TopLevelWindows()) windows.SendClose(window.handle);
  for (int tries = 0; tries < 100; ++tries) {
    windows.BeginCommand();
    if (windows.TopLevelWindows().empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  windows.BeginCommand();
  windows.TopLevelWindows();
  Print("rss_after_they_left", StatusKiB("VmRSS"));
  Print("rss_peak", StatusKiB("VmHWM"));
  const struct mallinfo2 heap = mallinfo2();
  Print("heap_held", static_cast<long>((heap.arena + heap.hblkhd) / 1024));
  Print("heap_in_use", static_cast<long>((heap.uordblks + heap.hblkhd) / 1024));
  return 0;
}
