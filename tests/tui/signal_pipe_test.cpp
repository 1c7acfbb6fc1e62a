/*
 * Raises real signals in the test process and checks that each makes the pipe's descriptor
 * readable and that Take() names what came and empties it. The handlers belong to the whole
 * process, so a test that depends on their state sets it before it makes the pipe, and the pipe
 * gives the earlier handlers back when it is destroyed.
 */
#include "tui/signal_pipe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace korvane::tui {
namespace {

// A zero timeout makes this a look and not a wait, and nothing is read, so it can be asked before
// and after Take().
bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

void (*CurrentHandler(int signal))(int) {
  struct sigaction action {};
  ::sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

// Never raised here: it only has to be an address that differs from SIG_DFL and SIG_IGN.
void Recorded(int) {}

// A test run may inherit the signals ignored (a shell's background job
// ignores SIGINT, nohup SIGHUP), and the pipe rightly keeps them so: the
// tests that raise them start from the default handlers.
void TakeDefaultHandlers() {
  for (int signal : {SIGWINCH, SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
}

TEST(SignalPipe, ResizeAndTerminationSignalsWakeThePipeAndSayWhichCame) {
  TakeDefaultHandlers();
  SignalPipe pipe;
  ASSERT_GE(pipe.Fd(), 0);
  for (int signal : {SIGWINCH, SIGTERM, SIGHUP, SIGINT})
    ASSERT_NE(CurrentHandler(signal), SIG_DFL) << "raising would end the test";
  EXPECT_FALSE(Readable(pipe.Fd()));

  // raise() returns only after the handler has run, so the pipe can be checked at once without
  // waiting.
  ASSERT_EQ(std::raise(SIGWINCH), 0);
  EXPECT_TRUE(Readable(pipe.Fd()));
  SignalPipe::Arrived arrived = pipe.Take();
  EXPECT_TRUE(arrived.resized);
  EXPECT_FALSE(arrived.ended);
  EXPECT_FALSE(Readable(pipe.Fd())) << "taking empties the pipe";

  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(Readable(pipe.Fd()));
    arrived = pipe.Take();
    EXPECT_FALSE(arrived.resized) << signal;
    EXPECT_TRUE(arrived.ended) << signal;
  }
  arrived = pipe.Take();
  EXPECT_FALSE(arrived.resized || arrived.ended) << "nothing new arrived";
}

TEST(SignalPipe, ComingBackFromAStopCountsAsAResize) {
  // Resized while stopped, the program hears no SIGWINCH: the shell held
  // the terminal. SIGCONT is its one chance to measure the screen again.
  SignalPipe pipe;
  ASSERT_EQ(std::raise(SIGCONT), 0);
  EXPECT_TRUE(Readable(pipe.Fd()));
  const SignalPipe::Arrived arrived = pipe.Take();
  EXPECT_TRUE(arrived.resized);
  EXPECT_FALSE(arrived.ended || arrived.childEnded);
}

TEST(SignalPipe, AChildThatEndsWakesThePipeEvenWhenSigchldWasIgnored) {
  std::signal(SIGCHLD, SIG_IGN);  // ignored, children would be reaped unheard
  SignalPipe pipe;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit() keeps the child from running the test program's exit handlers or flushing its copy of
  // the output buffers.
  if (child == 0) ::_exit(3);
  pollfd p{pipe.Fd(), POLLIN, 0};
  int ready = -1;
  // The awaited SIGCHLD can itself interrupt poll() with EINTR; the next round then finds the pipe
  // readable.
  while ((ready = ::poll(&p, 1, 10'000)) < 0 && errno == EINTR) {
  }
  ASSERT_EQ(ready, 1) << "no wake within 10 s";
  const SignalPipe::Arrived arrived = pipe.Take();
  EXPECT_TRUE(arrived.childEnded);
  EXPECT_FALSE(arrived.resized || arrived.ended);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child) << "the child is left to be reaped";
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::signal(SIGCHLD, SIG_DFL);
}

TEST(SignalPipe, ManySignalsBeforeATakeAreNotLost) {
  TakeDefaultHandlers();
  SignalPipe pipe;
  // Take() answers with flags, not counts: a hundred resizes come back as one, and the SIGTERM
  // behind them must still show.
  for (int i = 0; i < 100; ++i) std::raise(SIGWINCH);
  std::raise(SIGTERM);
  const SignalPipe::Arrived arrived = pipe.Take();
  EXPECT_TRUE(arrived.resized);
  EXPECT_TRUE(arrived.ended);
}

TEST(SignalPipe, PreviousHandlersComeBackAndIgnoredSignalsStayIgnored) {
  std::signal(SIGTERM, Recorded);
  std::signal(SIGHUP, SIG_IGN);
  {
    // The inner scope ends the pipe, so the checks after it see what its destructor put back.
    SignalPipe pipe;
    EXPECT_NE(CurrentHandler(SIGTERM), &Recorded);
    EXPECT_EQ(CurrentHandler(SIGHUP), SIG_IGN) << "as under nohup";
    EXPECT_NE(CurrentHandler(SIGWINCH), SIG_DFL);
  }
  EXPECT_EQ(CurrentHandler(SIGTERM), &Recorded);
  EXPECT_EQ(CurrentHandler(SIGHUP), SIG_IGN);
  EXPECT_EQ(CurrentHandler(SIGWINCH), SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace korvane::tui
