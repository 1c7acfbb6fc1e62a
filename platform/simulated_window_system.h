// A WindowSystem over a table of windows, for tests: windows are added with
// their class, title, client size and state, and every message sent to a
// window is recorded in order so that a test can say exactly what was sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

namespace korvane::platform {

struct SimulatedWindow {
  std::u16string className;
  std::u16string title;
  int clientWidth = 0;
  int clientHeight = 0;
  bool visible = true;
  bool enabled = true;
  // False: the window ignores a close request and stays (a busy player).
  bool closesOnRequest = true;
  std::int64_t session = 0;
  Playback playback = Playback::Unknown;
  // False: the window refuses files to play.
  bool opensFiles = true;
};

enum class WindowMessage { Front, Close, Command, Open };

struct SentMessage {
  WindowHandle window = kNoWindow;
  WindowMessage message = WindowMessage::Front;
  std::uint32_t command = 0;  // for Command only
  std::u16string path = {};   // for Open only
  friend bool operator==(const SentMessage&, const SentMessage&) = default;
};

class SimulatedWindowSystem : public WindowSystem {
 public:
  // Adds a top-level window after the others; its handle is never kNoWindow.
  WindowHandle Add(SimulatedWindow window);
  bool Exists(WindowHandle window) const;

  WindowHandle FindWindow(std::u16string_view className, std::u16string_view title) override;
  void BringToFront(WindowHandle window) override;
  void SendClose(WindowHandle window) override;
  void SendCommand(WindowHandle window, std::uint32_t command) override;
  std::vector<WindowInfo> TopLevelWindows() override;
  void BeginCommand() override { ++commands_; }
  bool OpenFile(WindowHandle window, std::u16string_view path) override;

  const std::vector<SentMessage>& Messages() const { return messages_; }
  // How many times the window list was asked for.
  int Enumerations() const { return enumerations_; }
  int Commands() const { return commands_; }

 private:
  struct Entry {
    WindowHandle handle;
    SimulatedWindow window;
  };
  std::vector<Entry> windows_;
  std::vector<SentMessage> messages_;
  WindowHandle next_ = 1;
  int enumerations_ = 0;
  int commands_ = 0;
};

}  // namespace korvane::platform
