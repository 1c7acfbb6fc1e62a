/*
 * Runs the card's rewrites where writing cannot succeed: under a file size limit, on a full tmpfs
 * and on read-only mounts. The tests share one helper, which snapshots the files, runs the
 * rewrites the test selects and compares the tree with the snapshot after each one. Where mounts
 * are needed, the work happens in a child whose exit status carries the result.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "core/fault_card.h"

namespace korvane::testing {
namespace {

// Every rewrite of the table fails where it runs, is told as a failure, and
// leaves every file as it was with no temporary file beside it.
void ExpectEveryRewriteFails(FaultCard& card, bool (*applies)(const Rewrite&),
                             const std::function<void()>& prepare = {}) {
  const FileTree before = card.Files();
  for (const auto& rewrite : kRewrites) {
    if (!applies(rewrite)) continue;
    SCOPED_TRACE(rewrite.what);
    EXPECT_TRUE(ReportsFailure(card, rewrite, prepare));
    int leftovers = 0;
    EXPECT_EQ(Differences(card.Files(&leftovers), before), "");
    EXPECT_EQ(leftovers, 0);
  }
}

TEST(FullCard, FilesThatCannotGrowFailEveryRewriteAndKeepEveryFile) {
  FaultCard card;
  ExpectEveryRewriteFails(
      card, [](const Rewrite&) { return true; },
      [] {
        std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        // Writes past byte 64 fail: a 100-byte write to an empty file stores 64 bytes, and the
        // next one gets EFBIG.
        const rlimit tiny{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &tiny);
      });
}

TEST(FullCard, NoSpaceLeftFailsEveryRewriteOfTheCard) {
  FaultCard card;
  const FileTree before = card.Files();
  const int status = RunInChild([&] {
    // The new tmpfs hides the files already in the card's folder, so they have to be restored onto
    // it before it is filled.
    if (!EnterPrivateMounts() || ::mount("tmpfs", card.card.c_str(), "tmpfs", 0, "size=1m") != 0) return kCannotSetUp;
    Restore(card.dir.Path(), before);
    // Fill what is left of the card.
    const int filler = ::open((card.card / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(4096, 'x');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
    // The helper takes its own snapshot here, after the filler was written, so the filler does not
    // count as a difference.
    ExpectEveryRewriteFails(card, [](const Rewrite& r) { return r.onCard; });
    // Expectations that fail in a forked child are not recorded in the parent, so the exit status
    // must tell it.
    return ::testing::Test::HasFailure() ? 1 : 0;
  });
  if (ExitedWith(status, kCannotSetUp)) GTEST_SKIP() << "no private mount namespace for a small card";
  EXPECT_TRUE(ExitedWith(status, 0));
}

TEST(ReadOnlyCard, EveryRewriteFailsAndNothingChanges) {
  FaultCard card;
  const int status = RunInChild([&] {
    if (!EnterPrivateMounts() || !MountReadOnly(card.card) || !MountReadOnly(card.dir / "config")) return kCannotSetUp;
    ExpectEveryRewriteFails(card, [](const Rewrite&) { return true; });
    return ::testing::Test::HasFailure() ? 1 : 0;
  });
  if (ExitedWith(status, kCannotSetUp)) GTEST_SKIP() << "no private mount namespace for a read-only card";
  EXPECT_TRUE(ExitedWith(status, 0));
}

}  // namespace
}  // namespace korvane::testing
