#include "tui/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "tui/curses_api.h"
#include "tui/curses_input.h"
#include "tui/curses_surface.h"
#include "tui/key_map.h"
#include "tui/screen_size.h"
#include "tui/signal_pipe.h"
#include "ui/text_grid.h"

namespace korvane::tui {
namespace {

// Long enough for the rest of a key's sequence to arrive, short enough that
// Esc (the Back key) feels immediate.
constexpr int kEscapeDelayMs = 25;

// Takes the locale from the environment (once) and says whether its
// characters are UTF-8; if not, glyphs fall back to ASCII.
bool UseLocale() {
  static const bool done = [] {
    std::setlocale(LC_ALL, "");
    // Numbers stay formatted as the program writes them ("1.5 M", not "1,5 M").
    std::setlocale(LC_NUMERIC, "C");
    return true;
  }();
  return done && std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
}

Palette DetectPalette() {
  Palette palette;
  // The common convention for asking programs not to colour their output.
  const char* noColour = std::getenv("NO_COLOR");
  if (!::has_colors() || (noColour && *noColour) || ::start_color() != OK) return palette;
  palette.colours = true;
  palette.count = COLORS;
  palette.terminalDefaults = ::use_default_colors() == OK;
  return palette;
}

// A terminal that cannot move its cursor (TERM=dumb, a printing terminal)
// can only add lines at the bottom, never draw a screen.
bool CanDrawScreens() {
  const char* move = ::tigetstr("cup");
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  return move != nullptr && move != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// Readable with nothing to read is the end of the input: a hung-up
// terminal, a closed pipe, a file read to its end.
bool InputEnded(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  int pending = 0;
  return ::ioctl(fd, FIONREAD, &pending) != 0 || pending == 0;
}

}  // namespace

struct Terminal::State {
  State(int fd, std::function<bool()> take, TooSmallWords words)
      : handOverFd(fd),
        takeHandOver(std::move(take)),
        tooSmall(std::move(words)),
        offscreen(kMinWidth, kMinHeight, unicode) {}

  bool ReadInput();
  bool Wait();
  // Whether the wake-up asked for is due; it is then given, once.
  bool TakeWakeUp();
  void Resize();

  // First, so its handlers stay until curses has given the terminal back;
  // made before curses starts, so curses keeps its hands off these signals.
  SignalPipe signals;
  int handOverFd;
  std::function<bool()> takeHandOver;
  TooSmallWords tooSmall;
  const bool unicode = UseLocale();  // before curses starts, which reads it
  SCREEN* screen = nullptr;
  std::optional<CursesSurface> surface;
  // Drawn into, never shown, while the screen is too small.
  ui::TextGrid offscreen;
  bool fits = false;        // whether the frame being drawn is shown
  bool parkCursor = false;  // the terminal cannot hide its cursor
  KeyDecoder decoder;
  std::optional<ui::KeyEvent> release;                          // of the last press, due next
  bool closed = false;                                          // for good: every later Next() says Close
  bool childEnded = false;                                      // heard of but not yet told
  std::optional<std::chrono::steady_clock::time_point> wakeAt;  // of the wake-up asked for
};

// Feeds what curses has at hand to the decoder, up to the first whole key;
// says whether anything came.
bool Terminal::State::ReadInput() {
  if (!screen) return false;
  bool any = false;
  for (;;) {
    const std::optional<TerminalInput> input = ReadTerminalInput(stdscr);
    if (!input) {
      decoder.Settle();
      return any;
    }
    any = true;
    decoder.Feed(*input);
    if (decoder.HasKey() && !decoder.InSequence()) return true;
  }
}

// Sleeps until the terminal, a signal or a second launch has something, or
// the wake-up asked for is due; says whether a second launch asked to hand
// over.
bool Terminal::State::Wait() {
  std::array<pollfd, 3> fds{{{STDIN_FILENO, POLLIN, 0}, {signals.Fd(), POLLIN, 0}, {handOverFd, POLLIN, 0}}};
  int timeoutMs = -1;
  if (wakeAt) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - std::chrono::steady_clock::now());
    timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  }
  // A signal, or the time: seen on the next turn.
  if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return false;
  if (fds[2].revents & POLLIN) return takeHandOver();
  // A broken hand-over file is no longer watched, so it cannot wake us in a loop.
  if (fds[2].revents) handOverFd = -1;
  return false;
}

bool Terminal::State::TakeWakeUp() {
  if (!wakeAt || std::chrono::steady_clock::now() < *wakeAt) return false;
  wakeAt.reset();
  return true;
}

// Measures the screen afresh and has the next frame drawn whole.
void Terminal::State::Resize() {
  if (!screen) return;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 && ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_row == 0 || size.ws_col == 0) return;
  ::resizeterm(size.ws_row, size.ws_col);
  // What the terminal shows after a resize is unknown: draw all of it again.
  ::clearok(curscr, TRUE);
}

Terminal::Terminal(int handOverFd, std::function<bool()> takeHandOver, TooSmallWords tooSmall)
    : state_(std::make_unique<State>(handOverFd, std::move(takeHandOver), std::move(tooSmall))) {
  State& s = *state_;
  s.screen = ::newterm(nullptr, stdout, stdin);
  if (s.screen && !CanDrawScreens()) {
    ::endwin();
    ::delscreen(s.screen);
    s.screen = nullptr;
  }
  if (!s.screen) {
    s.closed = true;
    return;
  }
  ::set_escdelay(kEscapeDelayMs);
  ::cbreak();  // Ctrl+C and Ctrl+Z keep their meaning
  ::noecho();
  ::nonl();
  ::keypad(stdscr, TRUE);
  ::meta(stdscr, TRUE);
  ::nodelay(stdscr, TRUE);  // waiting happens in poll(), with the other files
  s.parkCursor = ::curs_set(0) == ERR;
  s.surface.emplace(stdscr, DetectPalette(), s.unicode);
}

Terminal::~Terminal() {
  if (state_->screen) {
    ::endwin();
    ::delscreen(state_->screen);
  }
}

bool Terminal::Ready() const { return state_->screen != nullptr; }

ui::Surface& Terminal::BeginFrame() {
  State& s = *state_;
  s.fits = false;
  if (s.screen) {
    s.surface->SetSize(::getmaxx(stdscr), ::getmaxy(stdscr));
    s.fits = ScreenFits(s.surface->Width(), s.surface->Height());
  }
  if (!s.fits) {
    s.offscreen.Clear();
    return s.offscreen;
  }
  ::werase(stdscr);
  return *s.surface;
}

void Terminal::EndFrame() {
  State& s = *state_;
  if (!s.screen) return;
  if (!s.fits) {
    ::werase(stdscr);
    s.surface->Put(0, 0, TooSmallNotice(s.surface->Width(), s.surface->Height(), s.tooSmall), {});
  }
  // A cursor that cannot be hidden waits in the bottom right corner rather
  // than wherever the last change was drawn, in the middle of the text.
  if (s.parkCursor) ::wmove(stdscr, ::getmaxy(stdscr) - 1, ::getmaxx(stdscr) - 1);
  ::wnoutrefresh(stdscr);
  ::doupdate();
}

void Terminal::Beep() { ::beep(); }

ui::Event Terminal::Next() {
  State& s = *state_;
  if (s.release) {
    const ui::KeyEvent release = *s.release;
    s.release.reset();
    return {ui::Event::Kind::Key, release};
  }
  for (;;) {
    const SignalPipe::Arrived arrived = s.signals.Take();
    if (arrived.ended) s.closed = true;
    if (s.closed) return {ui::Event::Kind::Close, {}};
    if (arrived.resized) {
      s.Resize();
      // A child that ended at the same time is still heard of next.
      if (arrived.childEnded) s.childEnded = true;
      return {ui::Event::Kind::Resize, {}};
    }
    if (arrived.childEnded || std::exchange(s.childEnded, false)) return {ui::Event::Kind::ChildEnded, {}};
    if (s.decoder.TakeRedraw()) {
      s.Resize();
      return {ui::Event::Kind::Resize, {}};
    }
    if (s.decoder.HasKey()) {
      const ui::KeyEvent press = s.decoder.TakeKey();
      s.release = press;
      s.release->up = true;
      return {ui::Event::Kind::Key, press};
    }
    if (s.ReadInput()) continue;
    if (InputEnded(STDIN_FILENO)) {
      s.closed = true;
      continue;
    }
    if (s.TakeWakeUp()) return {ui::Event::Kind::WakeUp, {}};
    if (s.Wait()) return {ui::Event::Kind::HandOver, {}};
  }
}

void Terminal::WakeAfter(std::chrono::milliseconds delay) { state_->wakeAt = std::chrono::steady_clock::now() + delay; }

bool Terminal::EndAsked() { return state_->closed || state_->signals.EndArrived(); }

}  // namespace korvane::tui
