/*
 * Checks how desktop entry text becomes a command line and which program a document opener starts
 * for a path. The first two tests call the parsing functions on plain strings. The others use a
 * fixture that points PATH and the XDG data variables into a temporary folder and fills it with
 * small shell scripts in place of the real tools; they call OpenDocument, check its result and,
 * where a recorder script was written, the arguments it got. The environment belongs to the whole
 * process, so the fixture saves it first and puts it back at the end.
 */
#include "platform/spawn_document_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "text/unicode.h"

namespace korvane::platform {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Args = std::vector<std::string>;

// Field codes vanish even in the middle of a word: `--icon%i` becomes `--icon` and `x%c` becomes
// `x`, while `%%` stands for one percent sign, so `--rate=100%%` gives `--rate=100%`.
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
  // The first Exec of the group wins; the blanks around `=` and the carriage return at the line's
  // end are dropped.
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nName=VLC\nExec = vlc %U\r\nExec=other\n"), "vlc %U");
  // TryExec must not be taken for Exec, nor may the Exec of a group that comes earlier.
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
    // The old values must be kept before the setenv calls below, or the destructor would put back
    // the test's own folders.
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
  // Copies the value, because a later setenv may invalidate the pointer from getenv. An unset
  // variable is kept as nullopt, so it is unset again afterwards and not left empty.
  void Keep(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  void Script(const std::string& name, const std::string& body) {
    // The interpreter is named by its full path, and the mode is set afterwards because a newly
    // written file has no execute permission.
    WriteFile(bin / name, "#!/bin/sh\n" + body);
    ::chmod((bin / name).c_str(), 0755);
  }
  // A program that records "<arg>" for each argument and a final line end.
  void Recorder(const std::string& name) {
    // The line end is written last, so its presence tells Recorded that the arguments are
    // complete.
    Script(name, "{ for a in \"$@\"; do printf '<%s>' \"$a\"; done; printf '\\n'; } > '" + record.string() + "'\n");
  }
  // What the recorder wrote, once it has finished (the child runs on its own).
  std::string Recorded() {
    // Polls up to 1000 times with 10 ms between, about ten seconds. A file not there yet reads as
    // empty and counts as unfinished.
    for (int i = 0; i < 1000; ++i) {
      const std::string text = ReadFile(record);
      if (!text.empty() && text.back() == '\n') return text;
      ::usleep(10000);
    }
    return "(nothing recorded)";
  }

  // Must stay the first member: the three paths below are built from it.
  TempDir dir;
  std::filesystem::path bin = dir / "bin";
  std::filesystem::path data = dir / "data";
  std::filesystem::path record = dir / "record";
  SpawnDocumentOpener opener;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SpawnDocumentOpenerTest, APathWithSpacesAndQuotesIsOneArgumentOfXdgOpen) {
  Recorder("xdg-open");
  const std::u16string path = u"/card/My \"best\" 'songs' $(id) ; x.asx";
  EXPECT_TRUE(opener.OpenDocument(path));
  EXPECT_EQ(Recorded(), "<" + text::Utf16ToFileName(path) + ">\n");
}

TEST_F(SpawnDocumentOpenerTest, AnOpenThatFailsAtOnceIsReportedSoItCanBeShown) {
  Script("xdg-open", "exit 3\n");  // no program for the file
  EXPECT_FALSE(opener.OpenDocument(u"/card/x.asx"));
  Script("xdg-open", "exec /bin/sleep 3\n");  // a program that keeps running
  EXPECT_TRUE(opener.OpenDocument(u"/card/x.asx"));
}

TEST_F(SpawnDocumentOpenerTest, ANameStartingWithADashIsNoOptionOfXdgOpen) {
  Recorder("xdg-open");
  EXPECT_TRUE(opener.OpenDocument(u"--help"));
  EXPECT_EQ(Recorded(), "<./--help>\n");
}

TEST_F(SpawnDocumentOpenerTest, ThePlayerIsTheDesktopDefaultForAsxStartedWithoutAFile) {
  // `$*` joins the arguments with blanks, so the script answers this one query and prints nothing
  // for another.
  Script("xdg-mime", "[ \"$*\" = 'query default audio/x-ms-asx' ] && printf 'my-player.desktop\\n'\n");
  WriteFile(data / "applications" / "my-player.desktop",
            "[Desktop Entry]\nType=Application\nExec=\"my player\" --start %U\n");
  Recorder("my player");
  Recorder("vlc");
  EXPECT_TRUE(opener.OpenDocument(u"wmplayer.exe"));
  EXPECT_EQ(Recorded(), "<--start>\n");
}

TEST_F(SpawnDocumentOpenerTest, WithoutADesktopDefaultTheFirstKnownPlayerInPathStarts) {
  Script("xdg-mime", "printf '../../evil.desktop\\n'\n");  // not a plain desktop file name
  Recorder("totem");
  Recorder("audacious");
  EXPECT_TRUE(opener.OpenDocument(u"wmplayer.exe"));
  EXPECT_EQ(Recorded(), "\n");  // totem, with no argument
}

// No script is written here, so the folder in PATH is empty and neither kind of document finds a
// program.
TEST_F(SpawnDocumentOpenerTest, NothingToStartIsFalse) {
  EXPECT_FALSE(opener.OpenDocument(u"/card/x.asx"));
  EXPECT_FALSE(opener.OpenDocument(u"wmplayer.exe"));
}

}  // namespace
}  // namespace korvane::platform
