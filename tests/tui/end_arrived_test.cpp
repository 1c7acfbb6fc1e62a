// Long work asks whether the end was asked for without taking any signal:
// the loop that runs afterwards must still hear of it.
#include <gtest/gtest.h>

#include <csignal>

#include "tui/signal_pipe.h"

namespace korvane::tui {
namespace {

TEST(EndArrived, TerminationSignalsAreToldWithoutBeingTaken) {
  SignalPipe pipe;
  ASSERT_EQ(std::raise(SIGWINCH), 0);
  EXPECT_FALSE(pipe.EndArrived()) << "a resize is no end";
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(pipe.EndArrived()) << signal;
    EXPECT_TRUE(pipe.EndArrived()) << "asking takes nothing";
    EXPECT_TRUE(pipe.Take().ended) << signal;
    EXPECT_FALSE(pipe.EndArrived()) << "taken";
  }
}

}  // namespace
}  // namespace korvane::tui
