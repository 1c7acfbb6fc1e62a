// An EventSource that plays a script, for tests. When the script runs out
// it answers Close, so a test can never wait for a key that will not come.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/events.h"

namespace korvane::ui {

class ScriptedEvents : public EventSource {
 public:
  // A press followed by its release.
  ScriptedEvents& Press(VirtualKey key, char32_t text = 0);
  // Only the press, or only the release (a key held down).
  ScriptedEvents& Down(VirtualKey key);
  ScriptedEvents& Up(VirtualKey key);
  // Presses for each character (digits as their keys).
  ScriptedEvents& Type(std::u16string_view text);
  ScriptedEvents& Resize();
  ScriptedEvents& HandOver();
  ScriptedEvents& ChildEnded();
  ScriptedEvents& Close();
  // The wake-up a front end gives when the time asked for has passed; the
  // script says when, whatever was asked.
  ScriptedEvents& WakeUp();
  // Runs `check` when the script reaches this point (the screen is drawn
  // before each event is taken), to look at state in the middle of a run.
  ScriptedEvents& Then(std::function<void()> check);

  Event Next() override;
  bool Done() const { return script_.empty(); }
  void WakeAfter(std::chrono::milliseconds delay) override { wakeAsked_ = delay; }
  // The delay of the last wake-up asked for, if any.
  std::optional<std::chrono::milliseconds> WakeAsked() const { return wakeAsked_; }

 private:
  struct Step {
    Event event;
    std::function<void()> check;
  };
  std::deque<Step> script_;
  std::optional<std::chrono::milliseconds> wakeAsked_;
};

}  // namespace korvane::ui
