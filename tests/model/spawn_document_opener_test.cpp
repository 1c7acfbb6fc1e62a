#include "platform/spawn_document_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "platform/desktop_player.h"
#include "platform/started_children.h"
#include "text/unicode.h"

namespace korvane::platform {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Args = std::vector<std::string>;
using namespace std::chrono_literals;

// Waits (boundedly) until the child `pid` has ended and waits to be reaped.
void WaitUntilEnded(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') return;
    ::usleep(10000);
  }
}

// Whether `pid` is no child of ours any more, not even a zombie.
bool Reaped(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD; }

TEST(SpawnDocumentOpenerExecTest, ExecLinesGiveTheProgramWithoutFieldCodes) {
  struct Case {
    const char* exec;
    Args arguments;
  };
  const Case cases[] = {
      {"vlc --started-from-file %U", {"vlc", "--started-from-file"}},
      {"totem %U", {"totem"}},
      {"  celluloid   --new-window %F ", {"celluloid", "--new-window"}},
      {"/opt/My Player/bin/play", {"/opt/My", "Player/bin/play"}},
      {R"("/opt/My Player/bin/play" %f)", {"/opt/My Player/bin/play"}},
      {R"("a \"quoted\" \$name \`x\` \\\\ end")",
       {R"(a "quoted" $name `x` \ end)"}},  // \\\\ is \\ after the string escapes
      {R"("a\sb" c)", {"a b", "c"}},        // \s is a space, which separates unless quoted
      {"play --rate=100%% --icon%i x%c", {"play", "--rate=100%", "--icon", "x"}},
      {"flatpak run org.example.Player @@u %U @@", {"flatpak", "run", "org.example.Player", "@@u", "@@"}},
      {"sh -c 'rm -rf ~'", {"sh", "-c", "'rm", "-rf", "~'"}},  // no shell: plain words
      // malformed or empty: nothing to start
      {R"("unclosed arg)", {}},
      {"", {}},
      {"   %U", {}},
      {R"("" x)", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExecArguments(c.exec), c.arguments) << c.exec;
}

TEST(SpawnDocumentOpenerExecTest, OnlyTheDesktopEntryGroupsExecCounts) {
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nName=VLC\nExec = vlc %U\r\nExec=other\n"), "vlc %U");
  EXPECT_EQ(DesktopEntryExec("[Desktop Action new]\nExec=vlc --new\n[Desktop Entry]\nTryExec=x\nExec=vlc\n"), "vlc");
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nName=x\n[Desktop Action a]\nExec=y\n"), std::nullopt);
  EXPECT_EQ(DesktopEntryExec("Exec=no group\n"), std::nullopt);
}

// Programs of our own, first in PATH, that write their arguments to a file.
class SpawnDocumentOpenerTest : public ::testing::Test {
 protected:
  SpawnDocumentOpenerTest() {
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data / "applications");
    Keep("PATH");
    Keep("XDG_DATA_HOME");
    Keep("XDG_DATA_DIRS");
    ::setenv("PATH", bin.c_str(), 1);  // only ours: no real player or xdg tool
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir / "none").c_str(), 1);
  }
  ~SpawnDocumentOpenerTest() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Keep(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  void Script(const std::string& name, const std::string& body) {
    WriteFile(bin / name, "#!/bin/sh\n" + body);
    ::chmod((bin / name).c_str(), 0755);
  }
  // A program that records its name, "<arg>" for each argument and a final
  // line end.
  void Recorder(const std::string& name) {
    Script(name, "{ printf '%s' '" + name + "'; for a in \"$@\"; do printf '<%s>' \"$a\"; done; printf '\\n'; } > '" +
                     record.string() + "'\n");
  }
  // A program that tells its pid, then goes on with `body`.
  void PidTeller(const std::string& name, const std::string& body) {
    Script(name, "echo $$ > '" + pidFile.string() + "'\n" + body);
  }
  // The pid the last PidTeller told.
  pid_t ToldPid() {
    for (int i = 0; i < 1000; ++i) {
      const std::string text = ReadFile(pidFile);
      if (!text.empty() && text.back() == '\n') return std::stoi(text);
      ::usleep(10000);
    }
    return -1;
  }
  // What the recorder wrote, once it has finished (the child runs on its own).
  std::string Recorded() {
    for (int i = 0; i < 1000; ++i) {
      const std::string text = ReadFile(record);
      if (!text.empty() && text.back() == '\n') return text;
      ::usleep(10000);
    }
    return "(nothing recorded)";
  }

  TempDir dir;
  std::filesystem::path bin = dir / "bin";
  std::filesystem::path data = dir / "data";
  std::filesystem::path record = dir / "record";
  std::filesystem::path pidFile = dir / "pid";
  SpawnDocumentOpener opener{true};  // with a display

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SpawnDocumentOpenerTest, APathWithSpacesAndQuotesIsOneArgumentOfXdgOpen) {
  Recorder("xdg-open");
  const std::u16string path = u"/card/My \"best\" 'songs' $(id) ; x.asx";
  EXPECT_TRUE(opener.OpenDocument(path));
  EXPECT_EQ(Recorded(), "xdg-open<" + text::Utf16ToFileName(path) + ">\n");
}

TEST_F(SpawnDocumentOpenerTest, OpeningNeverWaitsForTheChildWhoseFailureIsCountedOnceItEnds) {
  const std::filesystem::path gate = dir / "gate";
  // No program for the file, found out slowly: xdg-open fails once the
  // test lets it, which it can only do after OpenDocument returned.
  PidTeller("xdg-open", "while [ ! -e '" + gate.string() + "' ]; do /bin/sleep 0.05; done\nexit 3\n");
  EXPECT_TRUE(opener.OpenDocument(u"/card/x.asx"));
  const pid_t pid = ToldPid();
  EXPECT_EQ(opener.TakeFailedStarts(), 0);  // still running
  WriteFile(gate, "");
  WaitUntilEnded(pid);
  EXPECT_EQ(opener.TakeFailedStarts(), 1);
  EXPECT_EQ(opener.TakeFailedStarts(), 0);
  EXPECT_TRUE(Reaped(pid));
}

TEST_F(SpawnDocumentOpenerTest, AFailureReapedWhileOpeningTheNextDocumentIsStillTold) {
  PidTeller("xdg-open", "exit 3\n");
  EXPECT_TRUE(opener.OpenDocument(u"/card/x.asx"));
  WaitUntilEnded(ToldPid());
  EXPECT_TRUE(opener.OpenDocument(u"/help/index.html"));  // whose failure is none of ours
  EXPECT_EQ(opener.TakeFailedStarts(), 1);
}

TEST_F(SpawnDocumentOpenerTest, OnlyAFailedExitOfAPlaylistOpenOrAPlayerStartIsAFailure) {
  struct Case {
    bool display;
    std::u16string_view path;
    const char* program;
    const char* end;
    int failures;
  };
  const Case cases[] = {
      {true, u"/card/x.asx", "xdg-open", "exit 3", 1},  // nothing can open playlists
      {true, u"/card/x.asx", "xdg-open", "exit 0", 0},
      {true, u"/help/index.html", "xdg-open", "exit 3", 0},  // not ours to tell
      {true, u"wmplayer.exe", "vlc", "exit 1", 1},
      {false, u"/card/x.asx", "cvlc", "exit 1", 1},  // as VLC does when run as root
      {false, u"/card/x.asx", "cvlc", "exit 0", 0},
      {false, u"/card/x.asx", "cvlc", "kill -TERM $$", 0},  // stopped by the user
      {false, u"wmplayer.exe", "cvlc", "exit 1", 1},
  };
  for (const auto& c : cases) {
    const std::string label = text::Utf16ToFileName(c.path) + " " + c.program + " " + c.end;
    std::filesystem::remove(pidFile);
    PidTeller(c.program, std::string(c.end) + "\n");
    SpawnDocumentOpener startingOpener(c.display);
    ASSERT_TRUE(startingOpener.OpenDocument(c.path)) << label;
    const pid_t pid = ToldPid();
    WaitUntilEnded(pid);
    EXPECT_EQ(startingOpener.TakeFailedStarts(), c.failures) << label;
    EXPECT_TRUE(Reaped(pid)) << label;
    std::filesystem::remove(bin / c.program);
  }
}

TEST_F(SpawnDocumentOpenerTest, TheSessionsOfTheStartedChildrenAreKnownAfterTheyEnded) {
  // The child and what it starts share its session.
  PidTeller("xdg-open", "/usr/bin/cut -d' ' -f6 /proc/self/stat > '" + record.string() + "'\n");
  EXPECT_TRUE(opener.OpenDocument(u"/card/x.asx"));
  const pid_t pid = ToldPid();
  const std::string grandchildSession = Recorded();
  WaitUntilEnded(pid);
  opener.TakeFailedStarts();
  ASSERT_TRUE(Reaped(pid));
  EXPECT_TRUE(opener.StartedSession(pid));
  EXPECT_EQ(grandchildSession, std::to_string(pid) + "\n");
  EXPECT_FALSE(opener.StartedSession(::getsid(0)));
  EXPECT_FALSE(opener.StartedSession(0));
  EXPECT_FALSE(opener.StartedSession(pid + 1));
}

TEST_F(SpawnDocumentOpenerTest, ANameStartingWithADashIsNoOptionOfXdgOpen) {
  Recorder("xdg-open");
  EXPECT_TRUE(opener.OpenDocument(u"--help"));
  EXPECT_EQ(Recorded(), "xdg-open<./--help>\n");
}

TEST_F(SpawnDocumentOpenerTest, ThePlayerIsTheDesktopDefaultForAsxStartedWithoutAFile) {
  Script("xdg-mime", "[ \"$*\" = 'query default audio/x-ms-asx' ] && printf 'my-player.desktop\\n'\n");
  WriteFile(data / "applications" / "my-player.desktop",
            "[Desktop Entry]\nType=Application\nExec=\"my player\" --start %U\n");
  Recorder("my player");
  Recorder("vlc");
  EXPECT_TRUE(opener.OpenDocument(u"wmplayer.exe"));
  EXPECT_EQ(Recorded(), "my player<--start>\n");
}

TEST_F(SpawnDocumentOpenerTest, WithoutADesktopDefaultTheFirstKnownPlayerInPathStarts) {
  Script("xdg-mime", "printf '../../evil.desktop\\n'\n");  // not a plain desktop file name
  Recorder("audacious");                                   // it cannot play our playlists: never tried
  EXPECT_FALSE(opener.OpenDocument(u"wmplayer.exe"));
  Recorder("totem");
  EXPECT_TRUE(opener.OpenDocument(u"wmplayer.exe"));
  EXPECT_EQ(Recorded(), "totem\n");  // with no argument
}

TEST_F(SpawnDocumentOpenerTest, NothingToStartIsFalse) {
  EXPECT_FALSE(opener.OpenDocument(u"/card/x.asx"));
  EXPECT_FALSE(opener.OpenDocument(u"wmplayer.exe"));
}

TEST_F(SpawnDocumentOpenerTest, WithoutADisplayPlaylistsAndThePlayerGoToVlcWithoutInterface) {
  Script("xdg-mime", "printf 'my-player.desktop\\n'\n");
  WriteFile(data / "applications" / "my-player.desktop", "[Desktop Entry]\nExec=my-player --start %U\n");
  for (const char* program : {"xdg-open", "cvlc", "my-player"}) Recorder(program);
  struct Case {
    bool display;
    std::u16string_view path;
    std::string recorded;
  };
  const Case cases[] = {
      {true, u"/card/x.asx", "xdg-open</card/x.asx>\n"},
      {true, u"wmplayer.exe", "my-player<--start>\n"},
      {false, u"/card/x.asx", "cvlc<--dbus><file:///card/x.asx>\n"},
      {false, u"/card/a://b c.asx", "cvlc<--dbus><file:///card/a%3A//b%20c.asx>\n"},
      {false, u"-x.ASX", "cvlc<--dbus><file://" + std::filesystem::current_path().string() + "/-x.ASX>\n"},
      {false, u"wmplayer.exe", "cvlc<--dbus>\n"},
      {false, u"/help/index.html", "xdg-open</help/index.html>\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(record);
    SpawnDocumentOpener startingOpener(c.display);
    EXPECT_TRUE(startingOpener.OpenDocument(c.path)) << text::Utf16ToFileName(c.path);
    EXPECT_EQ(Recorded(), c.recorded) << c.display;
  }
}

TEST_F(SpawnDocumentOpenerTest, WithoutADisplayAndWithoutCvlcNoPlayerStarts) {
  // None of them plays without a display.
  for (const char* program : {"xdg-open", "vlc", "totem", "celluloid", "audacious"}) Recorder(program);
  SpawnDocumentOpener withoutDisplay(false);
  EXPECT_FALSE(withoutDisplay.OpenDocument(u"/card/x.asx"));
  EXPECT_FALSE(withoutDisplay.OpenDocument(u"wmplayer.exe"));
}

TEST_F(SpawnDocumentOpenerTest, APathWithAControlCharacterIsRefused) {
  // It could read as two arguments.
  Recorder("xdg-open");
  for (std::u16string_view path : {u"/card/x\n.asx", u"/card/a\nhttp://example.org", u"/card/\tx.asx",
                                   u"/card/x\x7f.asx", u"/card/x\x85.asx", u"\r"})
    EXPECT_FALSE(opener.OpenDocument(path)) << text::Utf16ToFileName(path);
}

// A player that fails long after its start did play; so did the player
// that xdg-open may run until it ends.
TEST(StartedChildrenTest, APlayersFailureCountsOnlySoonAfterItsStart) {
  struct Case {
    ChildRole role;
    int exitStatus;
    std::chrono::seconds ended;
    int failures;
  };
  const Case cases[] = {
      {ChildRole::Player, 1, 1s, 1},   {ChildRole::Player, 1, 11s, 0},  {ChildRole::Player, 0, 1s, 0},
      {ChildRole::Playlist, 3, 1s, 1}, {ChildRole::Playlist, 3, 1h, 0}, {ChildRole::Document, 3, 1s, 0},
  };
  for (const auto& c : cases) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(c.exitStatus);
    ASSERT_GT(pid, 0);
    StartedChildren children;
    const auto started = StartedChildren::Clock::now();
    children.Add(pid, c.role, started);
    WaitUntilEnded(pid);
    EXPECT_EQ(children.Reap(started + c.ended), c.failures) << c.exitStatus << " after " << c.ended.count() << " s";
    EXPECT_TRUE(Reaped(pid));
  }
}

TEST(StartedChildrenTest, OnlyTheLatestSessionsAreKept) {
  StartedChildren children;
  // Pids of no child here: only kept, never waited for.
  constexpr pid_t kFirst = 4000000;
  for (pid_t pid = kFirst; pid < kFirst + 17; ++pid) children.Add(pid, ChildRole::Player);
  EXPECT_FALSE(children.Started(kFirst));
  for (pid_t pid = kFirst + 1; pid < kFirst + 17; ++pid) EXPECT_TRUE(children.Started(pid)) << pid;
}

}  // namespace
}  // namespace korvane::platform
