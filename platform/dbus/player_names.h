// What the bus names of the MPRIS players say: which names are players, a
// player's class, and the process a second instance names.
#pragma once

#include <sys/types.h>
#include <systemd/sd-bus.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform::dbus {

inline constexpr std::string_view kPlayerPrefix = "org.mpris.MediaPlayer2.";
// The most players one listing considers, however many names a bus holds.
inline constexpr std::size_t kPlayersListed = 128;

// The class of a player: its bus name's element right after the prefix
// ("vlc" for org.mpris.MediaPlayer2.vlc and for ...vlc.instance1234); empty
// for a name that is no player's.
std::string_view PlayerClass(std::string_view busName);

// The process id in a name's last element "instanceNNN", which a player's
// second instance takes; 0 when there is none.
pid_t InstanceProcessId(std::string_view busName);

// The players' names of a ListNames answer: the kPlayersListed first in
// sorted order, so that "the first" is always the same one.
std::vector<std::string> ReadPlayerNames(sd_bus_message* listing);

}  // namespace korvane::platform::dbus
