#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "core/fault_card.h"

namespace korvane::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A child that has just started `rewrite`: the pipe tells the parent the
// moment, so that the kill lands within the rewrite rather than in fork, and
// then the end of the rewrite, before the child's own exit.
struct Started {
  pid_t pid;
  int pipe;  // read end
  Clock::time_point at;
};

Started Start(FaultCard& card, const Rewrite& rewrite) {
  int signals[2];
  if (::pipe(signals) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(signals[0]);
    const char mark = 1;
    if (::write(signals[1], &mark, 1) != 1) ::_exit(2);
    const bool written = rewrite.run(card);
    if (::write(signals[1], &mark, 1) != 1) ::_exit(2);
    ::_exit(written ? 0 : 1);
  }
  ::close(signals[1]);
  char mark = 0;
  if (::read(signals[0], &mark, 1) != 1) std::abort();
  return {pid, signals[0], Clock::now()};
}

int Wait(const Started& child) {
  ::close(child.pipe);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return status;
}

// The card after the whole rewrite, and the longest time it took.
std::pair<FileTree, Clock::duration> Complete(FaultCard& card, const Rewrite& rewrite) {
  Clock::duration longest{};
  for (int run = 0; run < 3; ++run) {
    const Started child = Start(card, rewrite);
    char mark = 0;
    EXPECT_EQ(::read(child.pipe, &mark, 1), 1);
    longest = std::max(longest, Clock::now() - child.at);
    EXPECT_TRUE(ExitedWith(Wait(child), 0));
  }
  return {card.Files(), longest};
}

// Every playlist on the card still reads as an album.
void ExpectPlaylistsLoad(FaultCard& card) {
  for (const auto& entry : std::filesystem::directory_iterator(card.card)) {
    if (entry.path().extension() != ".asx") continue;
    catalogue::Catalogue back;
    catalogue::PlaylistReader reader(back);
    catalogue::NoDurationEstimates none;
    EXPECT_GE(catalogue::LoadAlbumFile({back, none, {}}, reader, text::U16(entry.path().string())), 0) << entry.path();
  }
}

// A rename stopped after its new file was in place and before the old one
// went keeps both: the album is there twice, never lost.
FileTree BothOf(const FileTree& before, FileTree after) {
  after.insert(before.begin(), before.end());
  return after;
}

TEST(KilledRewrite, EveryFileIsItsOldOrItsNewSelfAndTheNextStartLeavesNoTemporaryFile) {
#if defined(__SANITIZE_ADDRESS__)
  // A sanitized process takes tens of milliseconds to fork and to end:
  // there the kills check the paths for memory faults, the plain build
  // their spread over the rewrite.
  constexpr int kKillsPerRewrite = 8;
#else
  constexpr int kKillsPerRewrite = 40;
#endif
  FaultCard card;
  const FileTree before = card.Files();
  ExpectPlaylistsLoad(card);
  std::mt19937 random(1789);
  for (const auto& rewrite : kRewrites) {
    SCOPED_TRACE(rewrite.what);
    const auto [after, span] = Complete(card, rewrite);
    ASSERT_NE(Differences(after, before), "");
    ExpectPlaylistsLoad(card);
    Restore(card.dir.Path(), before);

    // Delays from nothing to a little beyond the longest complete rewrite,
    // so that kills fall on every step: writing, syncing, renaming, removing.
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(span).count() * 5 / 4);
    int asBefore = 0, asAfter = 0, both = 0, withLeftovers = 0;
    for (int kill = 0; kill < kKillsPerRewrite; ++kill) {
      const auto wait = std::chrono::microseconds(delay(random));
      const Started child = Start(card, rewrite);
      while (Clock::now() - child.at < wait) {
      }
      ::kill(child.pid, SIGKILL);
      Wait(child);

      int leftovers = 0;
      const FileTree stopped = card.Files(&leftovers);
      withLeftovers += leftovers > 0;
      if (stopped == before)
        ++asBefore;
      else if (stopped == after)
        ++asAfter;
      else if (stopped == BothOf(before, after))
        ++both;
      else
        ADD_FAILURE() << "kill " << kill << " after " << wait.count() << " us left a card neither old nor new";

      // The next start clears what the kill left, and nothing else.
      card.app->ClearLeftovers();
      EXPECT_EQ(Differences(card.Files(&leftovers), stopped), "");
      EXPECT_EQ(leftovers, 0);
      Restore(card.dir.Path(), before);
    }
    std::printf("[ killed   ] %-30s %3d as before, %3d as after, %3d both, %3d with leftovers (longest run %ld us)\n",
                rewrite.what, asBefore, asAfter, both, withLeftovers,
                static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(span).count()));
  }
}

}  // namespace
}  // namespace korvane::testing
