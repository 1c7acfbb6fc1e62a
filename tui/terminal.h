// The terminal front end: draws the toolkit's frames with ncursesw and turns
// terminal input into the handset's keys. The only place that knows curses.
#pragma once

#include <functional>
#include <memory>

#include "tui/screen_size.h"
#include "ui/events.h"

namespace korvane::tui {

class Terminal : public ui::Renderer, public ui::EventSource {
 public:
  // `handOverFd` (or -1) becomes readable when a second launch signals;
  // `takeHandOver` reads that signal and says whether it was a real one;
  // `tooSmall` words the notice shown on a screen below the minimum.
  Terminal(int handOverFd, std::function<bool()> takeHandOver, TooSmallWords tooSmall = {});
  ~Terminal() override;  // gives the terminal back as it was
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // False when the terminal could not be taken over (an unknown TERM, or
  // one that cannot place its cursor, as TERM=dumb); Next() then says
  // Close at once.
  bool Ready() const;

  // Below the minimum size the frame goes to a surface of the minimum size
  // that is never shown, and the screen shows a one-line notice instead.
  ui::Surface& BeginFrame() override;
  void EndFrame() override;
  void Beep() override;
  // Each key press is followed by its release on the next call. SIGWINCH,
  // SIGCONT (back from a stop, when the size may have changed unheard) and
  // Ctrl+L give Resize, and the next frame is drawn whole; SIGCHLD gives
  // ChildEnded; SIGTERM, SIGHUP, SIGINT and the end of the input give
  // Close, and so does every call after that.
  ui::Event Next() override;
  // True once Next() would say Close because of a signal or has said it.
  bool EndAsked() override;
  // Next() sleeps no longer than `delay` from now, and says WakeUp once it
  // has passed and no other event is due.
  void WakeAfter(std::chrono::milliseconds delay) override;

  static constexpr int kMinWidth = 30;
  static constexpr int kMinHeight = 12;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace korvane::tui
