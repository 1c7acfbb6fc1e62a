/*
 * Takes the players' bus names apart at their dots and picks the players out of a ListNames
 * answer, with PlayerClass as the test of what is a player.
 */
#include "platform/dbus/player_names.h"

#include <charconv>
#include <iterator>
#include <set>

namespace korvane::platform::dbus {

std::string_view PlayerClass(std::string_view busName) {
  if (!busName.starts_with(kPlayerPrefix)) return {};
  const std::string_view rest = busName.substr(kPlayerPrefix.size());
  return rest.substr(0, rest.find('.'));
}

pid_t InstanceProcessId(std::string_view busName) {
  constexpr std::string_view kInstance = ".instance";
  const std::size_t at = busName.rfind('.');
  if (at == std::string_view::npos || busName.substr(at, kInstance.size()) != kInstance) return 0;
  const std::string_view digits = busName.substr(at + kInstance.size());
  pid_t pid = 0;
  // For "...vlc.instance1234" this parses "1234"; letters after the digits or a number too big for
  // pid_t give 0.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  const bool whole = error == std::errc() && end == digits.data() + digits.size();
  return whole && pid > 0 ? pid : 0;
}

std::vector<std::string> ReadPlayerNames(sd_bus_message* listing) {
  std::set<std::string> players;
  if (sd_bus_message_enter_container(listing, 'a', "s") <= 0) return {};
  const char* name = nullptr;
  while (sd_bus_message_read_basic(listing, SD_BUS_TYPE_STRING, &name) > 0) {
    if (name == nullptr || PlayerClass(name).empty()) continue;
    // Once the set is full, a name not below the greatest one kept is skipped; a smaller new one
    // goes in and pushes the greatest out.
    if (players.size() == kPlayersListed && name >= *players.rbegin()) continue;
    players.emplace(name);
    if (players.size() > kPlayersListed) players.erase(std::prev(players.end()));
  }
  return {players.begin(), players.end()};
}

}  // namespace korvane::platform::dbus
