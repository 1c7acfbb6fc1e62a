/*
 * Queues steps through chainable calls and replays them in order from Next. A step with a null
 * check is an event to hand out; one with a check is run on the way to the next event.
 */
#include "ui/scripted_events.h"

namespace korvane::ui {

ScriptedEvents& ScriptedEvents::Down(VirtualKey key) {
  script_.push_back({{Event::Kind::Key, {key, 0, false}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::Up(VirtualKey key) {
  script_.push_back({{Event::Kind::Key, {key, 0, true}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::Press(VirtualKey key, char32_t text) {
  script_.push_back({{Event::Kind::Key, {key, text, false}}, nullptr});
  script_.push_back({{Event::Kind::Key, {key, text, true}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::Type(std::u16string_view text) {
  for (char16_t c : text) {
    // A '7' goes out as its digit key with the text '7', an 'a' as vk::None with the text 'a'.
    const bool digit = c >= u'0' && c <= u'9';
    Press(digit ? DigitKey(c - u'0') : vk::None, c);
  }
  return *this;
}

ScriptedEvents& ScriptedEvents::Resize() {
  script_.push_back({{Event::Kind::Resize, {}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::HandOver() {
  script_.push_back({{Event::Kind::HandOver, {}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::ChildEnded() {
  script_.push_back({{Event::Kind::ChildEnded, {}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::Close() {
  script_.push_back({{Event::Kind::Close, {}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::WakeUp() {
  script_.push_back({{Event::Kind::WakeUp, {}}, nullptr});
  return *this;
}

ScriptedEvents& ScriptedEvents::Then(std::function<void()> check) {
  // The Resize is only a filler: Next drops the event of a step that has a check.
  script_.push_back({{Event::Kind::Resize, {}}, std::move(check)});
  return *this;
}

Event ScriptedEvents::Next() {
  while (!script_.empty()) {
    // The step leaves the queue before its check runs, so the check may append steps, and Done()
    // can already be true inside the last one.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.check) {
      step.check();
      continue;
    }
    return step.event;
  }
  return {Event::Kind::Close, {}};
}

}  // namespace korvane::ui
