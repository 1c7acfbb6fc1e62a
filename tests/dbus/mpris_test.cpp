// The MPRIS window system against a real dbus-daemon of its own and our
// fake players: finding, raising, toggling, quitting and handing a file to
// one, its session and playback, players that do not answer (one or a
// hundred), a huge Identity, names that come and go, and no bus at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/time.h>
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
#include "text/unicode.h"

extern char** environ;

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

// Starts `argv`, as the leader of a session of its own when asked; -1 when
// it could not be started.
pid_t Spawn(const std::vector<std::string>& args, bool ownSession = false) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? pid : -1;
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
    for (pid_t& fake : fakes_) Stop(fake);
    Stop(daemon_);
    if (oldAddress_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A private session bus at `<dir>/<name>`, made this test process's
  // session bus; `rules` are added to its policy.
  bool StartBus(const std::string& name, const std::string& rules = "") {
    Stop(daemon_);
    const fs::path config = dir_ / (name + ".conf");
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << (dir_ / name).string()
                          << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                          << rules << "</policy></busconfig>\n";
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

  // A fake player with `options` in a session of its own, its calls to `log`.
  pid_t SpawnFake(std::vector<std::string> options, const fs::path& log) {
    options.insert(options.begin(), KORVANE_FAKE_PLAYER);
    options.push_back(log.string());
    return Spawn(options, true);
  }

  static bool Owned(const std::string& last) {
    const std::string name = "org.mpris.MediaPlayer2." + last;
    return Eventually([&] { return NameHasOwner(name.c_str()); });
  }

  bool StartPlayer() {
    player_ = SpawnFake({}, log_);
    return player_ > 0 && Owned("fakeplayer");
  }

  // Another fake player, once it owns org.mpris.MediaPlayer2.<last>; -1
  // when it did not come up. It is stopped after the test.
  pid_t StartFake(const std::vector<std::string>& options, const std::string& last) {
    const pid_t pid = SpawnFake(options, dir_ / ("calls-" + last));
    if (pid > 0) fakes_.push_back(pid);
    return pid > 0 && Owned(last) ? pid : -1;
  }

  fs::path dir_;
  fs::path log_;  // the fake player's calls, one a line
  std::optional<std::string> oldAddress_;
  pid_t daemon_ = -1;
  pid_t player_ = -1;         // org.mpris.MediaPlayer2.fakeplayer
  std::vector<pid_t> fakes_;  // the other fake players
};

// Without BeginCommand, the first call begins the one command.
TEST_F(MprisTest, FindsThePlayerByBusNameAndByIdentity) {
  MprisWindowSystem windows;
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  EXPECT_NE(player, kNoWindow);
  EXPECT_EQ(windows.FindWindow(u"", u"Fake Player"), player);
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u"Fake Player"), player);
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u"Other Player"), kNoWindow);
  EXPECT_EQ(windows.FindWindow(u"vlc", u""), kNoWindow);
}

TEST_F(MprisTest, ListsThePlayerAsAFullScreenWindowWithItsSessionAndPlayback) {
  MprisWindowSystem windows;
  windows.BeginCommand();
  const std::vector<WindowInfo> all = windows.TopLevelWindows();
  ASSERT_EQ(all.size(), 1u);  // the private bus has no other player
  EXPECT_EQ(all[0].handle, windows.FindWindow(u"fakeplayer", u""));
  EXPECT_EQ(all[0].className, u"fakeplayer");
  EXPECT_EQ(all[0].title, u"Fake Player");
  EXPECT_TRUE(all[0].visible);
  EXPECT_TRUE(all[0].enabled);
  EXPECT_EQ(all[0].clientWidth, 176);
  EXPECT_EQ(all[0].clientHeight, 180);
  EXPECT_EQ(all[0].session, player_);  // it leads a session of its own
  EXPECT_EQ(all[0].playback, Playback::Stopped);
}

TEST_F(MprisTest, PlaybackIsWhatEachPlayerSays) {
  ASSERT_GT(StartFake({"--name", "paused", "--status", "Paused"}, "paused"), 0);
  ASSERT_GT(StartFake({"--name", "odd", "--status", "Buffering"}, "odd"), 0);
  MprisWindowSystem windows;
  windows.BeginCommand();
  const std::vector<WindowInfo> all = windows.TopLevelWindows();
  ASSERT_EQ(all.size(), 3u);  // sorted by bus name
  EXPECT_EQ(all[0].playback, Playback::Stopped);
  EXPECT_EQ(all[1].playback, Playback::Unknown);
  EXPECT_EQ(all[2].playback, Playback::Paused);
  windows.SendCommand(all[0].handle, 40029);
  windows.BeginCommand();
  EXPECT_EQ(windows.TopLevelWindows()[0].playback, Playback::Playing);
  windows.SendCommand(all[0].handle, 40029);
  windows.BeginCommand();
  EXPECT_EQ(windows.TopLevelWindows()[0].playback, Playback::Paused);
}

// The bus says which process owns a name; where it will not, a second
// instance's name ("...instanceNNN") still tells it.
TEST_F(MprisTest, TheSessionIsThatOfTheNamesOwnerElseOfTheProcessAnInstanceNames) {
  const std::string instance = "fakeplayer.instance" + std::to_string(getpid());
  const pid_t fake = StartFake({"--name", instance}, instance);
  ASSERT_GT(fake, 0);
  MprisWindowSystem windows;
  windows.BeginCommand();
  std::vector<WindowInfo> all = windows.TopLevelWindows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].className, u"fakeplayer");
  EXPECT_EQ(all[1].session, fake);

  Stop(player_);
  ASSERT_TRUE(StartBus("bus2",
                       "<deny send_destination=\"org.freedesktop.DBus\" send_interface=\"org.freedesktop.DBus\" "
                       "send_member=\"GetConnectionUnixProcessID\"/>"));
  ASSERT_GT(StartFake({"--name", instance}, instance), 0);
  ASSERT_GT(StartFake({"--name", "fakeplayer.instanceX"}, "fakeplayer.instanceX"), 0);
  MprisWindowSystem onTheNewBus;
  all = onTheNewBus.TopLevelWindows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].title, u"Fake Player");
  EXPECT_EQ(all[0].session, getsid(0));  // this test's, which the name holds
  EXPECT_EQ(all[1].session, 0);          // no number, no session
}

TEST_F(MprisTest, RaiseCommandAndCloseReachThePlayerWhichThenIsGone) {
  MprisWindowSystem windows;
  windows.BeginCommand();
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  ASSERT_NE(player, kNoWindow);
  windows.BringToFront(player);
  windows.SendCommand(player, 40029);
  windows.SendClose(player);
  EXPECT_EQ(Lines(log_), (std::vector<std::string>{"Raise", "PlayPause", "Quit"}));
  windows.BeginCommand();
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u""), kNoWindow);
  EXPECT_EQ(WaitExit(player_), 0);
  player_ = -1;
  // Nothing answers for the old handle any more; this must not restart it.
  windows.SendClose(player);
  EXPECT_FALSE(NameHasOwner("org.mpris.MediaPlayer2.fakeplayer"));
}

TEST_F(MprisTest, OpenFileHandsThePlayerTheFilesPercentEncodedUri) {
  struct Case {
    std::u16string path;
    std::string uri;
  };
  const std::vector<Case> cases = {
      {u"/music/Ma Sélection.asx", "file:///music/Ma%20S%C3%A9lection.asx"},
      {u"/cards/100% #1?.asx", "file:///cards/100%25%20%231%3F.asx"},
      {u"/A-z_0.9~/€𝄞+&=:;,'@!$().asx",
       "file:///A-z_0.9~/%E2%82%AC%F0%9D%84%9E%2B%26%3D%3A%3B%2C%27%40%21%24%28%29.asx"},
      {text::FileNameToUtf16("/raw/\xff\x80.asx"), "file:///raw/%FF%80.asx"},  // not UTF-8: its bytes as they are
      {u"tmp/relative.asx", "file:///tmp/relative.asx"},                       // against the working folder, "/"
  };
  MprisWindowSystem windows;
  windows.BeginCommand();
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  ASSERT_NE(player, kNoWindow);
  const fs::path workingFolder = fs::current_path();
  fs::current_path("/");
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    windows.BeginCommand();
    EXPECT_TRUE(windows.OpenFile(player, c.path)) << c.uri;
    expected.push_back("OpenUri " + c.uri);
  }
  fs::current_path(workingFolder);
  EXPECT_FALSE(windows.OpenFile(player, u""));
  EXPECT_EQ(Lines(log_), expected);
  windows.BeginCommand();
  EXPECT_EQ(windows.TopLevelWindows()[0].playback, Playback::Playing);
}

TEST_F(MprisTest, PlayerThatDoesNotAnswerIsFoundByNameOnlyAndNeverHangs) {
  ASSERT_EQ(kill(player_, SIGSTOP), 0);
  MprisWindowSystem windows;
  windows.BeginCommand();
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  EXPECT_NE(player, kNoWindow);  // its name is on the bus, its Identity is not known
  windows.BeginCommand();
  EXPECT_EQ(windows.FindWindow(u"", u"Fake Player"), kNoWindow);
  windows.BeginCommand();
  windows.BringToFront(player);
  windows.SendCommand(player, 40029);
  windows.SendClose(player);
  EXPECT_FALSE(windows.OpenFile(player, u"/music/a.asx"));
  EXPECT_TRUE(Lines(log_).empty());
}

// One command's time for them all: the questions go out together, and once
// the time has passed a Quit is sent without waiting, yet still arrives.
TEST_F(MprisTest, AHundredSilentPlayersHoldOneCommandAndAQuitAfterThemStillArrives) {
  const pid_t silent = StartFake({"--name", "silent", "--names", "100", "--silent"}, "silent100");
  ASSERT_GT(silent, 0);
  MprisWindowSystem windows;
  windows.BeginCommand();
  const std::vector<WindowInfo> all = windows.TopLevelWindows();
  ASSERT_EQ(all.size(), 101u);
  EXPECT_EQ(all[0].title, u"Fake Player");
  EXPECT_EQ(all[100].className, u"silent99");
  EXPECT_EQ(all[100].title, u"");
  EXPECT_EQ(all[100].session, silent);  // the bus answers for them
  EXPECT_FALSE(windows.OpenFile(all[1].handle, u"/music/a.asx"));
  for (auto window = all.rbegin(); window != all.rend(); ++window) windows.SendClose(window->handle);
  EXPECT_TRUE(Eventually([&] { return Lines(log_) == std::vector<std::string>{"Quit"}; }));
  EXPECT_EQ(WaitExit(player_), 0);
  player_ = -1;
}

TEST_F(MprisTest, ListsNoMoreThanABoundedNumberOfPlayers) {
  ASSERT_GT(StartFake({"--name", "many", "--names", "200", "--silent"}, "many200"), 0);
  MprisWindowSystem windows;
  windows.BeginCommand();
  const std::vector<WindowInfo> all = windows.TopLevelWindows();
  ASSERT_EQ(all.size(), 128u);
  EXPECT_EQ(all[0].className, u"fakeplayer");
}

TEST_F(MprisTest, AHugeIdentityIsCutAtAWholeCharacter) {
  ASSERT_GT(StartFake({"--name", "huge", "--identity", "€", "--identity-bytes", "1000000"}, "huge"), 0);
  MprisWindowSystem windows;
  windows.BeginCommand();
  const std::vector<WindowInfo> all = windows.TopLevelWindows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].title, std::u16string(85, u'€'));  // 255 of the 256 bytes kept
  EXPECT_EQ(all[1].playback, Playback::Stopped);
}

// A name that left is forgotten: its handle reaches no one, not even a new
// owner of the same name, which gets a handle of its own.
TEST_F(MprisTest, NamesThatComeAndGoGetNewHandlesAndTheOldOnesReachNoOne) {
  MprisWindowSystem windows;
  std::vector<WindowHandle> handles;
  for (int round = 0; round < 3; ++round) {
    windows.BeginCommand();
    const WindowHandle player = windows.FindWindow(u"fakeplayer", u"Fake Player");
    ASSERT_NE(player, kNoWindow);
    for (const WindowHandle old : handles) {
      EXPECT_NE(player, old);
      windows.BeginCommand();
      EXPECT_FALSE(windows.OpenFile(old, u"/music/old.asx"));
      windows.SendCommand(old, 40029);
      windows.BringToFront(old);
    }
    handles.push_back(player);
    windows.BeginCommand();
    windows.SendClose(player);
    ASSERT_EQ(WaitExit(player_), 0);
    EXPECT_EQ(Lines(log_), std::vector<std::string>{"Quit"});
    windows.BeginCommand();
    EXPECT_TRUE(windows.TopLevelWindows().empty());
    fs::remove(log_);
    ASSERT_TRUE(StartPlayer());
  }
}

// SIGCHLD arrives whenever a started program ends: it must not cut a wait
// short. The player answers late while signals keep coming.
TEST_F(MprisTest, SignalsDuringAWaitDoNotEndIt) {
  ASSERT_GT(StartFake({"--name", "slow", "--delay", "50"}, "slow"), 0);
  struct sigaction ignore {};
  ignore.sa_handler = [](int) {};
  struct sigaction old {};
  ASSERT_EQ(sigaction(SIGALRM, &ignore, &old), 0);  // no SA_RESTART
  const itimerval every5ms{{0, 5000}, {0, 5000}};
  ASSERT_EQ(setitimer(ITIMER_REAL, &every5ms, nullptr), 0);
  MprisWindowSystem windows;
  windows.BeginCommand();
  const std::vector<WindowInfo> all = windows.TopLevelWindows();
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &old, nullptr);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].title, u"Fake Player");
}

TEST_F(MprisTest, ReconnectsWhenTheBusComesBack) {
  MprisWindowSystem windows;
  windows.BeginCommand();
  const WindowHandle player = windows.FindWindow(u"fakeplayer", u"");
  ASSERT_NE(player, kNoWindow);
  Stop(player_);
  Stop(daemon_);
  windows.BeginCommand();
  EXPECT_EQ(windows.FindWindow(u"fakeplayer", u""), kNoWindow);
  ASSERT_TRUE(StartBus("bus2"));
  ASSERT_TRUE(StartPlayer());
  // The same bus name keeps its handle.
  windows.BeginCommand();
  EXPECT_EQ(windows.FindWindow(u"", u"Fake Player"), player);
}

TEST(MprisNoBusTest, NoBusGivesNoWindowsAndIgnoresCommands) {
  const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
  {
    std::unique_ptr<WindowSystem> windows = MakeMprisWindowSystem();
    windows->BeginCommand();
    EXPECT_EQ(windows->FindWindow(u"fakeplayer", u""), kNoWindow);
    EXPECT_TRUE(windows->TopLevelWindows().empty());
    windows->BringToFront(1);
    windows->SendCommand(1, 40029);
    windows->SendClose(1);
    EXPECT_FALSE(windows->OpenFile(1, u"/music/a.asx"));
  }
  if (saved) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
}  // namespace korvane::platform
