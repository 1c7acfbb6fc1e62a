// What the toolkit waits for, and where it draws: the two seams between the
// toolkit and a front end (the terminal, or a test's script and grid).
#pragma once

#include <chrono>

#include "ui/keys.h"
#include "ui/surface.h"

namespace korvane::ui {

struct Event {
  enum class Kind {
    Key,         // a key press or release
    Resize,      // the screen changed size: lay out and draw again
    HandOver,    // a second launch asked the running program to come forward
    ChildEnded,  // a program started from here ended: reap it, hear its outcome
    Close,       // the session ends (terminal closed, termination asked)
    WakeUp,      // the time asked for with EventSource::WakeAfter has passed
  };
  Kind kind = Kind::Key;
  KeyEvent key;
};

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Waits for the next event.
  virtual Event Next() = 0;
  // Without waiting or taking any event: whether the end of the session has
  // been asked for (a termination signal) and a Close is on its way. Long
  // work that keeps the loop from running asks between its steps.
  virtual bool EndAsked() { return false; }
  // Asks for one WakeUp once `delay` has passed; the events that come
  // meanwhile come as they would, and a new request replaces the one
  // before. A source that cannot wait gives none.
  virtual void WakeAfter(std::chrono::milliseconds /*delay*/) {}
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // The surface of the next frame, cleared, at the current screen size.
  virtual Surface& BeginFrame() = 0;
  // Shows what was drawn since BeginFrame.
  virtual void EndFrame() = 0;
  // The default sound.
  virtual void Beep() = 0;
};

}  // namespace korvane::ui
