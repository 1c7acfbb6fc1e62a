/*
 * Runs several instances within one process on a temporary folder, which stands for launches of
 * the program by one user. Acquire decides whether an instance runs or hands over to the one that
 * does, and TakeHandOver lets the running one learn of it.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/temp_dir.h"

namespace korvane::platform {
namespace {

TEST(SingleInstance, SecondLaunchHandsOverAndTheLockGoesWithTheFirst) {
  testing::TempDir dir;
  ::chmod(dir.Path().c_str(), 0700);
  {
    SingleInstance first(dir.Path().string());
    ASSERT_EQ(first.Acquire(), SingleInstance::Outcome::Running);
    EXPECT_FALSE(first.TakeHandOver());  // nothing waiting

    SingleInstance second(dir.Path().string());
    // Acquire itself delivers the message: nothing else is called on second before first finds it.
    EXPECT_EQ(second.Acquire(), SingleInstance::Outcome::AnotherRuns);
    EXPECT_TRUE(first.TakeHandOver());
    EXPECT_FALSE(first.TakeHandOver());  // read once
  }
  // The block above has destroyed first, which frees the folder for next.
  SingleInstance next(dir.Path().string());
  EXPECT_EQ(next.Acquire(), SingleInstance::Outcome::Running);
}

TEST(SingleInstance, OnlyTheKnownMessageCounts) {
  testing::TempDir dir;
  ::chmod(dir.Path().c_str(), 0700);
  SingleInstance running(dir.Path().string());
  ASSERT_EQ(running.Acquire(), SingleInstance::Outcome::Running);
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (dir.Path() / "korvane.sock").string();
  // The copy brings no terminator; the zeroed address supplies it.
  std::copy(path.begin(), path.end(), address.sun_path);
  const char junk[] = "refresh please";
  ::sendto(fd, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::close(fd);
  EXPECT_FALSE(running.TakeHandOver());
}

TEST(SingleInstance, RefusesAFolderOthersCanEnter) {
  testing::TempDir dir;
  ::chmod(dir.Path().c_str(), 0755);
  // Mode 0755 lets group and others in, so Acquire fails where 0700 was accepted.
  SingleInstance instance(dir.Path().string());
  EXPECT_EQ(instance.Acquire(), SingleInstance::Outcome::Failed);
  EXPECT_EQ(SingleInstance("").Acquire(), SingleInstance::Outcome::Failed);
}

}  // namespace
}  // namespace korvane::platform
