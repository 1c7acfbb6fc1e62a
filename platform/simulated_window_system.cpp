/*
 * Keeps a table of windows in the order they were added and a log of the messages sent to them.
 * Each send is logged without checking the handle, so one to an unknown window is recorded too.
 * Closing and opening a file can then change the table, while bringing to front and commands leave
 * only their record.
 */
#include "platform/simulated_window_system.h"

#include <algorithm>

namespace korvane::platform {

WindowHandle SimulatedWindowSystem::Add(SimulatedWindow window) {
  // A handle is not given out again after its window closes.
  windows_.push_back({next_, std::move(window)});
  return next_++;
}

bool SimulatedWindowSystem::Exists(WindowHandle window) const {
  return std::any_of(windows_.begin(), windows_.end(), [&](const Entry& e) { return e.handle == window; });
}

WindowHandle SimulatedWindowSystem::FindWindow(std::u16string_view className, std::u16string_view title) {
  for (const Entry& e : windows_) {
    // An empty class or title matches any window, so with both empty the oldest one left is
    // returned.
    if ((className.empty() || e.window.className == className) && (title.empty() || e.window.title == title))
      return e.handle;
  }
  return kNoWindow;
}

void SimulatedWindowSystem::BringToFront(WindowHandle window) { messages_.push_back({window, WindowMessage::Front}); }

void SimulatedWindowSystem::SendClose(WindowHandle window) {
  messages_.push_back({window, WindowMessage::Close});
  // A window that ignores the request stays in the table and Exists still finds it.
  std::erase_if(windows_, [&](const Entry& e) { return e.handle == window && e.window.closesOnRequest; });
}

void SimulatedWindowSystem::SendCommand(WindowHandle window, std::uint32_t command) {
  messages_.push_back({window, WindowMessage::Command, command});
}

std::vector<WindowInfo> SimulatedWindowSystem::TopLevelWindows() {
  ++enumerations_;
  std::vector<WindowInfo> list;
  for (const Entry& e : windows_) {
    list.push_back({e.handle, e.window.className, e.window.title, e.window.visible, e.window.enabled,
                    e.window.clientWidth, e.window.clientHeight, e.window.session, e.window.playback});
  }
  return list;
}

bool SimulatedWindowSystem::OpenFile(WindowHandle window, std::u16string_view path) {
  messages_.push_back({window, WindowMessage::Open, 0, std::u16string(path)});
  const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Entry& e) { return e.handle == window; });
  // A refusal leaves the playback state as it was.
  if (it == windows_.end() || !it->window.opensFiles) return false;
  it->window.playback = Playback::Playing;
  return true;
}

}  // namespace korvane::platform
