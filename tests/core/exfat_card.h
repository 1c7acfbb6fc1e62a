// A real exFAT card, for tests of what such a card does to the files Korvane
// writes: names compared without case, no modes, no links, no FIFOs, some
// characters refused. A small sparse image in a folder of the test's own is
// formatted with mkfs.exfat, attached to a loop device and mounted with
// exfat-fuse (there is no kernel driver to count on); everything is taken
// down again when the card goes, after a failed assertion too.
//
//   class RenameOnExfat : public korvane::testing::ExfatCardTest {};
//   TEST_F(RenameOnExfat, CaseOnlyKeepsTheAlbum) {
//     WriteFile(Card() / "Rock.asx", ...);   // Card(): the mounted card's root
//     ...
//   }
//
// Without root the test is skipped, and so it is without the tools (named
// with their Debian packages) or the devices, unless the environment
// variable CI is set: there they fail it, for CI must prove that the card
// can be had. A step that fails where everything is present is always a
// failure, with the tool's output.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/temp_dir.h"
#include "support/missing_tool.h"

extern char** environ;

namespace korvane::testing {

class ExfatCard {
 public:
  // What came of mounting: the card, or why there is none.
  // kRefused: the machine does not let a card be attached or mounted (no
  // loop or FUSE device, or the kernel refuses them), which no package
  // mends; kMissing: a tool is missing, which the set-up installs.
  enum class State { kMounted, kNotRoot, kRefused, kMissing, kFailed };

  ExfatCard() { Mount(); }
  ~ExfatCard() {
    if (state_ == State::kMounted && Run({"umount", card_}) != 0) Run({"umount", "-l", card_});
    if (!device_.empty()) {
      Run({"losetup", "-d", device_});
      WaitDetached();
    }
  }
  ExfatCard(const ExfatCard&) = delete;
  ExfatCard& operator=(const ExfatCard&) = delete;

  State Outcome() const { return state_; }
  // Why there is no card (a missing tool, a step's output); empty when mounted.
  const std::string& Problem() const { return problem_; }

  // The root of the mounted card, and the image file behind it.
  const std::filesystem::path& Path() const { return card_; }
  const std::filesystem::path& Image() const { return image_; }

 private:
  // Room for a few albums of short titles, small enough to stay sparse.
  static constexpr std::uintmax_t kImageBytes = 32u << 20;
  // The tools that make and mount the card, each with its Debian package.
  static constexpr std::pair<const char*, const char*> kTools[] = {
      {"mkfs.exfat", "exfatprogs"}, {"mount.exfat-fuse", "exfat-fuse"}, {"losetup", "mount"}, {"umount", "mount"}};

  void Mount() {
    if (::geteuid() != 0) return Stop(State::kNotRoot, "mounting an exFAT card needs root");
    for (const auto& [tool, package] : kTools)
      if (const auto missing = MissingTool(tool, package)) return Stop(State::kMissing, *missing);
    for (const char* device : {"/dev/fuse", "/dev/loop-control"})
      if (::access(device, R_OK | W_OK) != 0) return Stop(State::kRefused, std::string(device) + " cannot be used");
    std::error_code error;
    WriteFile(image_, "");
    std::filesystem::resize_file(image_, kImageBytes, error);
    if (error || !std::filesystem::create_directory(card_, error))
      return Stop(State::kFailed, "the image and its mount point: " + error.message());
    if (Run({"mkfs.exfat", "-L", "KORVANE", image_}) != 0) return Stop(State::kFailed, "mkfs.exfat: " + Log());
    if (Run({"losetup", "-f", "--show", image_}) != 0) return Stop(State::kRefused, "losetup: " + Log());
    std::istringstream(Log()) >> device_;
    if (Run({"mount.exfat-fuse", device_, card_}) != 0) return Stop(State::kRefused, "mount.exfat-fuse: " + Log());
    state_ = State::kMounted;
  }

  // The FUSE driver lets go of the device a moment after the unmount, and
  // the loop device is freed only then: wait for it (2 s at the most), so
  // that a card that went is gone.
  void WaitDetached() const {
    const std::filesystem::path backing =
        std::filesystem::path("/sys/block") / std::filesystem::path(device_).filename() / "loop" / "backing_file";
    for (int wait = 0; wait < 200 && std::filesystem::exists(backing); ++wait) ::usleep(10 * 1000);
  }

  void Stop(State state, std::string problem) {
    state_ = state;
    problem_ = std::move(problem);
  }

  // Runs a tool found on PATH with its output in the log; its exit status,
  // or -1 when it did not run or was killed.
  int Run(std::vector<std::string> args) const {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&output, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const bool spawned = posix_spawnp(&child, argv[0], &output, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&output);
    int status = 0;
    if (!spawned || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string Log() const { return ReadFile(log_); }

  // The folder goes after the card is unmounted: members are destroyed
  // after the destructor's body.
  TempDir dir_;
  std::filesystem::path image_ = dir_ / "card.img";
  std::filesystem::path card_ = dir_ / "card";
  std::filesystem::path log_ = dir_ / "tool.log";
  std::string device_;
  State state_ = State::kFailed;
  std::string problem_;
};

// A test with an exFAT card of its own, skipped or failed in SetUp (before
// its body runs) when the card cannot be had.
class ExfatCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using State = ExfatCard::State;
    const State state = card_.Outcome();
    if (state == State::kMounted) return;
    if (state == State::kNotRoot || state == State::kRefused || (state == State::kMissing && !UnderCi()))
      GTEST_SKIP() << "no exFAT card: " << card_.Problem();
    FAIL() << "no exFAT card: " << card_.Problem();
  }

  const std::filesystem::path& Card() const { return card_.Path(); }

 private:
  ExfatCard card_;
};

}  // namespace korvane::testing
