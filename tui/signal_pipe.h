// Signals as a readable file: the handlers only note what arrived and write
// a byte to a pipe, so the input loop waits for them with its other files
// and never misses one that comes just before it waits.
#pragma once

#include <array>
#include <csignal>

namespace korvane::tui {

class SignalPipe {
 public:
  // Takes SIGWINCH, SIGCONT, SIGCHLD, SIGTERM, SIGHUP and SIGINT; a
  // termination signal that was ignored when the program started (SIGHUP
  // under nohup) stays ignored. One SignalPipe at a time.
  SignalPipe();
  ~SignalPipe();  // puts the previous handlers back
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Readable once a signal has arrived; -1 when no pipe could be made (a
  // signal then still interrupts a wait).
  int Fd() const { return readFd_; }

  struct Arrived {
    bool resized = false;     // SIGWINCH, or SIGCONT: the size may have changed while stopped
    bool childEnded = false;  // SIGCHLD
    bool ended = false;       // SIGTERM, SIGHUP or SIGINT
  };
  // What arrived since the last call; empties the pipe.
  Arrived Take();
  // Whether SIGTERM, SIGHUP or SIGINT arrived since the last Take(), which
  // still reports it: asked during long work, between two waits.
  bool EndArrived() const;

 private:
  struct Saved {
    int signal = 0;
    struct sigaction previous {};
    bool installed = false;
  };
  std::array<Saved, 6> saved_;
  int readFd_ = -1;
  int writeFd_ = -1;
};

}  // namespace korvane::tui
