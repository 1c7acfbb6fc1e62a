/*
 * Hands out window handles for bus names and finds the name again from a handle; NameOf knows only
 * the names of the last Relist.
 */
#include "platform/dbus/player_handles.h"

#include <algorithm>
#include <utility>

namespace korvane::platform::dbus {

std::vector<WindowHandle> PlayerHandles::Relist(const std::vector<std::string>& listed) {
  std::map<std::string, WindowHandle> kept;
  std::vector<WindowHandle> handles;
  handles.reserve(listed.size());
  for (const std::string& name : listed) {
    const auto held = handles_.find(name);
    const WindowHandle handle = held != handles_.end() ? held->second : ++last_;
    kept.emplace(name, handle);
    handles.push_back(handle);
  }
  // last_ is not reset with the table, so a name that left and comes back gets a fresh number.
  handles_ = std::move(kept);
  return handles;
}

const std::string* PlayerHandles::NameOf(WindowHandle handle) const {
  if (handle == kNoWindow) return nullptr;
  const auto held =
      std::find_if(handles_.begin(), handles_.end(), [handle](const auto& h) { return h.second == handle; });
  // Points into the table, so it is good only until the next Relist.
  return held != handles_.end() ? &held->first : nullptr;
}

}  // namespace korvane::platform::dbus
