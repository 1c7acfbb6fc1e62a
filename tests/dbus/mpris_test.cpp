// The MPRIS window system against a real dbus-daemon of its own and our
// fake player: finding, raising, toggling and quitting it, a player that
// does not answer, and no bus at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/missing_tool.h"
#include "platform/dbus/mpris_window_system.h"

extern char** environ;

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

// Starts `argv`; -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Waits (a bounded time, so that a broken test fails instead of hanging)
// until `done()` holds.
template <typename Done>
bool Eventually(Done done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The exit status once the process has ended, within a bounded wait.
std::optional<int> WaitExit(pid_t pid) {
  int status = 0;
  if (!Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; })) return std::nullopt;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

bool NameHasOwner(const char* name) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return false;
  sd_bus_set_method_call_timeout(bus, 1'000'000);
  sd_bus_error error{};  // SD_BUS_ERROR_NULL
  sd_bus_message* reply = nullptr;
  int owned = 0;
  if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         &error, &reply, "s", name) >= 0) {
    sd_bus_message_read(reply, "b", &owned);
  }
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  sd_bus_close_unref(bus);
  return owned != 0;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MprisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = korvane::testing::MissingTool("dbus-daemon", "dbus-daemon")) {
      if (korvane::testing::UnderCi()) FAIL() << *missing;
      GTEST_SKIP() << *missing;
    }
    std::string pattern = (fs::temp_directory_path() / "korvane-mpris-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    log_ = dir_ / "calls";
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (old != nullptr) oldAddress_ = old;
    ASSERT_TRUE(StartBus("bus1"));
    ASSERT_TRUE(StartPlayer());
  }

  void TearDown() override {
    Stop(player_);
    Stop(daemon_);
    if (oldAddress_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A private session bus at `<dir>/<name>`, made this test process's
  // session bus.
  bool StartBus(const std::string& name) {
    Stop(daemon_);
    const fs::path config = dir_ / (name + ".conf");
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << (dir_ / name).string()
                          << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    fcntl(fds[1], F_SETFD, 0);  // the daemon writes its address here
    daemon_ = Spawn(
        {"dbus-daemon", "--nofork", "--config-file=" + config.string(), "--print-address=" + std::to_string(fds[1])});
    close(fds[1]);
    std::string address;
    pollfd readable{fds[0], POLLIN, 0};
    char buffer[512];
    while (daemon_ > 0 && address.find('\n') == std::string::npos && poll(&readable, 1, 10'000) > 0) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      address.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (address.find('\n') == std::string::npos) return false;
    address.resize(address.find('\n'));
    return setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1) == 0;
  }

  bool StartPlayer() {
    player_ = Spawn({KORVANE_FAKE_PLAYER, log_.string()});
    return player_ > 0 && Eventually([] { return NameHasOwner("org.mpris.MediaPlayer2.fakeplayer"); });
  }

  fs::path dir_;
  fs::path log_;  // the fake player's calls, one a line
  std::optional<std::string> oldAddress_;
  pid_t daemon_ = -1;
  pid_t player_ = -1;
};

TEST_F(MprisTest, FindsThePlayerByBusNameAndByIdentity) {
  MprisWindowSystem windows;
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  EXPECT_NE(player, kNoWindow);
  EXPECT_EQ(windows.FindWindow(u"", u"Fake Player"), player);
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u"Fake Player"), player);
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u"Other Player"), kNoWindow);
  EXPECT_EQ(windows.FindWindow(u"vlc", u""), kNoWindow);
}

TEST_F(MprisTest, ListsThePlayerAsAFullScreenWindow) {
  MprisWindowSystem windows;
  const std::vector<WindowInfo> all = windows.TopLevelWindows();
  ASSERT_EQ(all.size(), 1u);  // the private bus has no other player
  EXPECT_EQ(all[0].handle, windows.FindWindow(u"fakeplayer", u""));
  EXPECT_EQ(all[0].className, u"fakeplayer");
  EXPECT_EQ(all[0].title, u"Fake Player");
  EXPECT_TRUE(all[0].visible);
  EXPECT_TRUE(all[0].enabled);
  EXPECT_EQ(all[0].clientWidth, 176);
  EXPECT_EQ(all[0].clientHeight, 180);
}

TEST_F(MprisTest, RaiseCommandAndCloseReachThePlayerWhichThenIsGone) {
  MprisWindowSystem windows;
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  ASSERT_NE(player, kNoWindow);
  windows.BringToFront(player);
  windows.SendCommand(player, 40029);
  windows.SendClose(player);
  EXPECT_EQ(Lines(log_), (std::vector<std::string>{"Raise", "PlayPause", "Quit"}));
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u""), kNoWindow);
  EXPECT_EQ(WaitExit(player_), 0);
  player_ = -1;
  // Nothing answers for the old handle any more; this must not restart it.
  windows.SendClose(player);
  EXPECT_FALSE(NameHasOwner("org.mpris.MediaPlayer2.fakeplayer"));
}

TEST_F(MprisTest, PlayerThatDoesNotAnswerIsFoundByNameOnlyAndNeverHangs) {
  ASSERT_EQ(kill(player_, SIGSTOP), 0);
  MprisWindowSystem windows;
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  EXPECT_NE(player, kNoWindow);  // its name is on the bus, its Identity is not known
  EXPECT_EQ(windows.FindWindow(u"", u"Fake Player"), kNoWindow);
  windows.BringToFront(player);
  windows.SendCommand(player, 40029);
  windows.SendClose(player);
  EXPECT_TRUE(Lines(log_).empty());
}

TEST_F(MprisTest, ReconnectsWhenTheBusComesBack) {
  MprisWindowSystem windows;
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  ASSERT_NE(player, kNoWindow);
  Stop(player_);
  Stop(daemon_);
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u""), kNoWindow);
  ASSERT_TRUE(StartBus("bus2"));
  ASSERT_TRUE(StartPlayer());
  // The same bus name keeps its handle.
  EXPECT_EQ(windows.FindWindow(u"", u"Fake Player"), player);
}

TEST(MprisNoBusTest, NoBusGivesNoWindowsAndIgnoresCommands) {
  const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
  {
    std::unique_ptr<WindowSystem> windows = MakeMprisWindowSystem();
    EXPECT_EQ(windows->FindWindow(u"fakeplayer", u""), kNoWindow);
    EXPECT_TRUE(windows->TopLevelWindows().empty());
    windows->BringToFront(1);
    windows->SendCommand(1, 40029);
    windows->SendClose(1);
  }
  if (saved) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
}  // namespace korvane::platform
