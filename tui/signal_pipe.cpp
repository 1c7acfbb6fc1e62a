#include "tui/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>

namespace korvane::tui {
namespace {

// Shared with the handlers, so lock-free atomics only.
std::atomic<int> gWakeFd{-1};
std::atomic<bool> gResized{false};
std::atomic<bool> gEnded{false};
std::atomic<bool> gChildEnded{false};
std::atomic<bool> gInUse{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

constexpr std::array<int, 6> kSignals = {SIGWINCH, SIGCONT, SIGCHLD, SIGTERM, SIGHUP, SIGINT};

// While the program was stopped the terminal may have changed size without
// telling it (the shell had the terminal): coming back counts as a resize.
bool MeansResize(int signal) { return signal == SIGWINCH || signal == SIGCONT; }

void OnSignal(int signal) {
  const int savedErrno = errno;
  (MeansResize(signal) ? gResized : signal == SIGCHLD ? gChildEnded : gEnded).store(true);
  const int fd = gWakeFd.load();
  const unsigned char byte = 1;
  // A full pipe already wakes the loop, and the flags say the rest, so a
  // failed write loses nothing.
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

SignalPipe::SignalPipe() {
  [[maybe_unused]] const bool wasInUse = gInUse.exchange(true);
  assert(!wasInUse);
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    readFd_ = fds[0];
    writeFd_ = fds[1];
  }
  gWakeFd.store(writeFd_);
  gResized.store(false);
  gEnded.store(false);
  gChildEnded.store(false);

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes elsewhere go on; poll() still wakes.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    Saved& saved = saved_[i];
    saved.signal = kSignals[i];
    if (::sigaction(saved.signal, nullptr, &saved.previous) != 0) continue;
    // An ignored SIGCHLD would reap children before anyone hears how they ended.
    if (!MeansResize(saved.signal) && saved.signal != SIGCHLD && saved.previous.sa_handler == SIG_IGN) continue;
    saved.installed = ::sigaction(saved.signal, &action, nullptr) == 0;
  }
}

SignalPipe::~SignalPipe() {
  for (const Saved& saved : saved_)
    if (saved.installed) ::sigaction(saved.signal, &saved.previous, nullptr);
  gWakeFd.store(-1);
  if (readFd_ >= 0) ::close(readFd_);
  if (writeFd_ >= 0) ::close(writeFd_);
  gInUse.store(false);
}

SignalPipe::Arrived SignalPipe::Take() {
  if (readFd_ >= 0) {
    unsigned char buffer[64];
    while (::read(readFd_, buffer, sizeof buffer) > 0) {
    }
  }
  return {gResized.exchange(false), gChildEnded.exchange(false), gEnded.exchange(false)};
}

bool SignalPipe::EndArrived() const { return gEnded.load(); }

}  // namespace korvane::tui
