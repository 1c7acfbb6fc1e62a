// An EventSource that plays a script, for tests. When the script runs out
// it answers Close, so a test can never wait for a key that will not come.
#pragma once

#include <deque>
#include <functional>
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
  // Runs `check` when the script reaches this point (the screen is drawn
  // before each event is taken), to look at state in the middle of a run.
  ScriptedEvents& Then(std::function<void()> check);

  Event Next() override;
  bool Done() const { return script_.empty(); }

 private:
  struct Step {
    Event event;
    std::function<void()> check;
  };
  std::deque<Step> script_;
};

}  // namespace korvane::ui
