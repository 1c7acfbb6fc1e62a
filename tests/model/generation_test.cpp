/*
 * Runs album generation against a storage root built in a temporary folder, and against a mounted
 * exFAT card where case folding and a lack of room matter. The flow under test is to plan the
 * paths from a title and a source, gather the root's loose music into a new folder, write the
 * playlist from that folder, and undo the gathering when the writing fails. Results are read back
 * from disk, so each failure case can also show that old playlists, loose files and folders are as
 * they were. Generation answers with a count of entries, -1 for a playlist that could not be
 * written, or kGenerationStopped.
 */
#include "playlists/generation.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/playlist_format.h"
#include "core/exfat_card.h"
#include "core/full_card.h"
#include "core/immutable_flag.h"
#include "core/temp_dir.h"
#include "platform/replacing_file.h"
#include "resources/texts.h"
#include "support/asf_bytes.h"
#include "support/mpeg_bytes.h"
#include "text/unicode.h"

namespace korvane::playlists {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using text::U16;

// MPEG-1 Layer III frames at 44100 Hz, without padding.
constexpr std::uint32_t k64 = 0xFFFB5000;   // 64 kbit/s: 208-byte frames
// A Layer III frame holds 1152 samples, which makes its size 144 * bitrate / sample rate, rounded
// down: 144 * 128000 / 44100 = 417.9, so 417 bytes. A header and the size given to Frames must
// agree.
constexpr std::uint32_t k128 = 0xFFFB9064;  // 128 kbit/s: 417
constexpr std::uint32_t k320 = 0xFFFBE000;  // 320 kbit/s: 1044

// 100 frames, 2.6 s, no tag: the reader gives it the numbered fallback title.
const std::string kMp3 = testing::Frames(k128, 417, 100);
// Bitrates that change along the file, after a first frame whose Xing header
// counts 1000 frames: a fast inspection takes that count (26 s), a precise
// one adds up every frame (7 s).
const std::string kVbrMp3 = testing::FrameHolding(k128, 417, 36, testing::XingHeader(1000)) +
                            testing::Frames(k64, 208, 100) + testing::Frames(k128, 417, 100) +
                            testing::Frames(k320, 1044, 100);
// Used under .mp3 and .wma names alike, for files that are picked by name and then rejected by
// their reader.
const std::string kNotAudio = "not audio at all";

// Holds just the header objects with a title and the author "Ann". An empty title makes the
// generator fall back to a numbered one, and the playlists expected here give such a file a
// duration of zero.
std::string Wma(std::u16string_view title) {
  namespace asf = testing::asf;
  return asf::Header({asf::FileProperties(), asf::StreamProperties(), asf::ContentDescription(title, u"Ann")});
}

std::u16string Path16(const fs::path& path) { return text::FileNameToUtf16(path.string()); }

// A directory_iterator promises no order, so the names are sorted by their bytes, where capitals
// come first: "B.WMA" before "a.mp3". This differs from the case-folded order of the program's own
// listings.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The exit status of a child that runs `work` (0 when it is true) in a
// mount namespace of its own where `folder` is mounted read-only;
// kNoPrivateMounts when the child cannot have one.
constexpr int kNoPrivateMounts = 77;
// Only the exit status comes back from the child. Whatever `work` changes in memory, such as names
// recorded in a sink, is lost, so it has to return its verdict. A failed fork or a child killed by
// a signal gives -1, which is neither a verdict nor kNoPrivateMounts.
int InReadOnlyMount(const fs::path& folder, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  // The child leaves through _exit, so it never returns into the test run it was copied from and
  // runs none of the exit handlers it inherited.
  if (child == 0) {
    const char* at = folder.c_str();
    // The order matters. The process first gets its own mount namespace, then makes every mount
    // private so that nothing spreads back to the parent. The bind turns the folder into a mount
    // point, and the read-only flag needs the second call because Linux does not apply it while
    // making a plain bind mount.
    const bool readOnly = ::unshare(CLONE_NEWNS) == 0 &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                          ::mount(at, at, nullptr, MS_BIND, nullptr) == 0 &&
                          ::mount(nullptr, at, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    ::_exit(!readOnly ? kNoPrivateMounts : work() ? 0 : 1);
  }
  int status = 0;
  // WEXITSTATUS means something only for a child that exited by itself, hence the WIFEXITED test
  // first.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Copies each accepted name, in the order reported. The list is never cleared, so the names of
// several generations with the same sink add up.
class Recorder : public ProgressSink {
 public:
  void Accepted(std::u16string_view fileName) override { names.emplace_back(fileName); }
  std::vector<std::u16string> names;
};

// What a written playlist says of each entry.
struct Entry {
  std::string title;
  std::string file;  // the last part of its href
  std::string duration;
  // Lets EXPECT_EQ compare whole vectors of entries. The author is not part of the comparison.
  bool operator==(const Entry&) const = default;
};

// Reads the playlist line by line and relies on its layout: an entry's opening line has to come
// before its title, reference and duration, because those are stored in the last entry opened.
// Values are returned as written, with any escapes still in them.
std::vector<Entry> Entries(const fs::path& playlist) {
  namespace f = catalogue::playlist;
  // The text after the value counts the line break, which `line` has already lost, hence the + 1.
  // For "<Title>Aria</Title>" that is 19 - 7 - 9 + 1 = 4 characters.
  const auto value = [](std::string_view line, const f::LineForm& form) {
    return std::string(line.substr(form.before.size(), line.size() - form.before.size() - form.after.size() + 1));
  };
  std::vector<Entry> entries;
  const std::string text = ReadFile(playlist);
  for (std::size_t at = 0; at < text.size();) {
    // The closing "</Asx>" has no line break: find then gives npos, min turns it into the text's
    // size, and the step to end + 1 ends the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    if (std::string(line) + '\n' == f::kEntryOpen) entries.emplace_back();
    if (line.starts_with(f::kTitle.before)) entries.back().title = value(line, f::kTitle);
    if (line.starts_with(f::kRef.before)) {
      const std::string href = value(line, f::kRef);
      // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole href.
      entries.back().file = href.substr(href.rfind('/') + 1);
    }
    if (line.starts_with(f::kDuration.before)) entries.back().duration = value(line, f::kDuration);
    at = end + 1;
  }
  return entries;
}

// A storage root in a temporary folder, with the program's two readers.
class Card : public ::testing::Test {
 protected:
  Card() { fs::create_directory(card); }

  // Also creates the folders above the file, including the card itself when a test has removed it.
  void Put(const std::string& relative, const std::string& bytes) {
    fs::create_directories((card / relative).parent_path());
    testing::WriteFile(card / relative, bytes);
  }

  // Generates "Album.asx" at the root from the folder `folder`.
  int Generate(const std::string& folder, bool fast = true) {
    // The title and the playlist's path stay the same whatever the folder, so repeated calls write
    // to the same "Album.asx".
    return GenerateAlbumPlaylist(mp3, wma, u"Album", Path16(playlist), Path16(card / folder), &sink, fast, U16(folder));
  }

  std::vector<std::string> RootNames() const { return Names(card); }

  // Looks for the prefix of unfinished files at the root, which is where the playlists go. Tests
  // call it after failures as well as after success, since neither may leave such a file.
  bool TempFileLeft() const {
    for (const auto& name : RootNames())
      if (name.starts_with(platform::kTempFilePrefix)) return true;
    return false;
  }

  // Members are initialised in this order: the paths are built from `dir`, `root` from `card`, and
  // both readers take `texts`. Moving one above what it uses would read an object not yet
  // constructed.
  testing::TempDir dir;
  const fs::path card = dir / "SD CARD";
  const fs::path playlist = card / "Album.asx";
  std::u16string root = Path16(card);
  resources::Texts texts;
  audio::Mp3Reader mp3{texts};
  audio::AsfReader wma{texts};
  Recorder sink;
};

using Generation = Card;
using GenerationFolders = Card;
using LooseMusic = Card;
using MusicSources = Card;

// --- The playlist ------------------------------------------------------------

TEST_F(Generation, WritesMp3EntriesFirstEachPassInListingOrder) {
  // "a.wma" sorts first by name but must come last, because the MP3 files are written in a pass of
  // their own before the WMA files.
  Put("Mix/b.mp3", kMp3);
  Put("Mix/a.wma", Wma(u"Aria"));
  Put("Mix/c.mp3", kMp3);
  ASSERT_EQ(GenerateAlbumPlaylist(mp3, wma, u"My \"Mix\"", Path16(playlist), Path16(card / "Mix"), &sink, true, u"Mix"),
            3);
  // "@" stands for the folder's path.
  std::string expected =
      "<Asx Version = \"3.0\" >\n"
      "<Param Name = \"ZLDPath\" Value = \"Mix\" />\n"
      "<Param Name = \"Name\" Value = \"My &quot;Mix&quot;\" />\n"
      "<Param Name = \"PlaylistAttribute\" Value = \"0\" />\n"
      "<Param Name = \"AllowShuffle\" Value = \"yes\" />\n"
      "<Entry>\n<Title>Track n°01</Title>\n<Author>Unkown Artist</Author>\n<Ref href = \"@/b.mp3\"/>\n"
      "<Duration value = \"00:00:02.000\"/>\n</Entry>\n"
      "<Entry>\n<Title>Track n°02</Title>\n<Author>Unkown Artist</Author>\n<Ref href = \"@/c.mp3\"/>\n"
      "<Duration value = \"00:00:02.000\"/>\n</Entry>\n"
      "<Entry>\n<Title>Aria</Title>\n<Author>Ann</Author>\n<Ref href = \"@/a.wma\"/>\n"
      "<Duration value = \"00:00:00.000\"/>\n</Entry>\n"
      "</Asx>";
  // Each round searches from the start again, so this ends only if the folder's path has no "@" of
  // its own.
  for (std::size_t at; (at = expected.find('@')) != std::string::npos;)
    expected.replace(at, 1, (card / "Mix").string());
  EXPECT_EQ(ReadFile(playlist), expected);
  EXPECT_EQ(sink.names, (std::vector<std::u16string>{u"b.mp3", u"c.mp3", u"a.wma"}));
  EXPECT_FALSE(TempFileLeft());
}

TEST_F(Generation, RejectedFileUsesNoTrackNumber) {
  Put("Mix/1.mp3", kMp3);
  Put("Mix/2.mp3", kNotAudio);
  Put("Mix/3.mp3", kMp3);
  Put("Mix/4.wma", kNotAudio);
  Put("Mix/5.wma", Wma(u""));
  // "2.mp3" is rejected, so "3.mp3" becomes track 02. The untitled "5.wma" becomes 03, which shows
  // that numbering runs on from the MP3 pass into the WMA pass.
  ASSERT_EQ(Generate("Mix"), 3);
  EXPECT_EQ(Entries(playlist), (std::vector<Entry>{{"Track n°01", "1.mp3", "00:00:02.000"},
                                                   {"Track n°02", "3.mp3", "00:00:02.000"},
                                                   {"Track n°03", "5.wma", "00:00:00.000"}}));
  EXPECT_EQ(sink.names, (std::vector<std::u16string>{u"1.mp3", u"3.mp3", u"5.wma"}));
}

TEST_F(Generation, TakesRegularFilesOfTheFolderItselfWhateverTheCase) {
  Put("Mix/x.MP3", kMp3);
  Put("Mix/Y.Wma", Wma(u"Why"));
  // Real MP3 bytes under another extension are left out: files are chosen by name before their
  // content counts.
  Put("Mix/notes.txt", kMp3);
  Put("Mix/sub/z.mp3", kMp3);
  // A folder whose own name ends in .mp3 must not be taken for a music file, nor its content
  // searched.
  Put("Mix/folder.mp3/inner.mp3", kMp3);
  Put("elsewhere.mp3", kMp3);
  fs::create_symlink(card / "elsewhere.mp3", card / "Mix" / "link.mp3");
  ASSERT_EQ(::mkfifo((card / "Mix" / "pipe.mp3").c_str(), 0644), 0);  // never opened, so never waited on
  ASSERT_EQ(Generate("Mix"), 2);
  EXPECT_EQ(sink.names, (std::vector<std::u16string>{u"x.MP3", u"Y.Wma"}));
}

TEST_F(Generation, SkipsFilesWhosePathThePlaylistCannotHoldWhole) {
  // The file name itself is valid at 250 + 4 = 254 characters. Together with the 240 of the folder
  // it makes the path too long for a playlist line.
  const std::string longFolder(240, 'f');
  Put(longFolder + "/" + std::string(250, 'n') + ".mp3", kMp3);  // the line would be cut
  Put("Mix/line\nbreak.mp3", kMp3);                              // would be written as a blank
  Put("Mix/\xE9t\xE9.mp3", kMp3);                                // Latin-1 bytes: no UTF-8 to write
  Put("Mix/ok.mp3", kMp3);
  // Skipping the only file counts as nothing accepted, which gives 0 and not the -1 of a failed
  // write.
  EXPECT_EQ(Generate(longFolder), 0);
  ASSERT_EQ(Generate("Mix"), 1);
  EXPECT_EQ(Entries(playlist), (std::vector<Entry>{{"Track n°01", "ok.mp3", "00:00:02.000"}}));
}

TEST_F(Generation, FastModeTakesTheFirstFramesCountPreciseWalksThemAll) {
  Put("Mix/vbr.mp3", kVbrMp3);
  for (const auto& [fast, duration] : {std::pair{true, "00:00:26.000"}, std::pair{false, "00:00:07.000"}}) {
    // A frame lasts 1152 / 44100 s. The 1000 frames of the Xing header give 26.1 s and the 300
    // frames that follow it about 7.8 s; both are cut to whole seconds. The second round replaces
    // the playlist of the first.
    ASSERT_EQ(Generate("Mix", fast), 1);
    EXPECT_EQ(Entries(playlist), (std::vector<Entry>{{"Track n°01", "vbr.mp3", duration}})) << fast;
  }
}

TEST_F(Generation, NoAcceptedFileGivesZeroAndKeepsWhatWasThere) {
  Put("Mix/notes.txt", kMp3);
  Put("Mix/bad.mp3", kNotAudio);
  Put("Mix/bad.wma", kNotAudio);
  EXPECT_EQ(Generate("Mix"), 0);
  EXPECT_FALSE(fs::exists(playlist));
  const std::string old = "an album generated before";
  // Repeats the case with a playlist already in place. Its text is no valid playlist, so finding
  // it unchanged means that no generation rewrote it.
  Put("Album.asx", old);
  EXPECT_EQ(Generate("Mix"), 0);
  // A source folder that does not exist is treated like one without music: 0, not -1.
  EXPECT_EQ(Generate("missing folder"), 0);
  EXPECT_EQ(ReadFile(playlist), old);
  EXPECT_TRUE(sink.names.empty());
  EXPECT_FALSE(TempFileLeft());
}

// A generation asked to stop (the program is ending) gives up before the
// next file: nothing is written and the album of that name stays whole.
TEST_F(Generation, StopAskedBeforeAFileGivesUpAndKeepsTheOldPlaylist) {
  // Asks for a stop once `files` names have been accepted, and counts how often the generator
  // asks.
  class StopAfter : public Recorder {
   public:
    explicit StopAfter(std::size_t files) : files_(files) {}
    bool StopAsked() override {
      ++asked;
      return names.size() >= files_;
    }
    int asked = 0;

   private:
    std::size_t files_;
  };
  Put("Mix/a.mp3", kMp3);
  Put("Mix/b.mp3", kMp3);
  Put("Mix/c.wma", Wma(u"Late"));
  const std::string old = "the album generated before";
  Put("Album.asx", old);
  // The value 2 stops before "c.wma", the first file of the WMA pass, so both passes are shown to
  // ask. Each round expects one question more than accepted files: with 2, the question comes
  // before a, b and c, which makes 3.
  for (std::size_t files : {0u, 1u, 2u}) {
    SCOPED_TRACE(files);
    StopAfter stopping(files);
    EXPECT_EQ(
        GenerateAlbumPlaylist(mp3, wma, u"Album", Path16(playlist), Path16(card / "Mix"), &stopping, false, u"Mix"),
        kGenerationStopped);
    EXPECT_EQ(stopping.names.size(), files);
    EXPECT_EQ(stopping.asked, static_cast<int>(files) + 1);  // asked before each file, none after the stop
    EXPECT_EQ(ReadFile(playlist), old);
    EXPECT_FALSE(TempFileLeft());
  }
}

// A full card: writes beyond `bytes` fail, as they do when no space is left.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // The signal is ignored before the limit is lowered, so no write can meet the limit while the
    // signal still has its old effect. Writes past the limit then fail with an error the program
    // can handle.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // else the write kills the process
    rlimit limit = old_;
    // Only the soft limit changes. The hard one stays, which lets the destructor raise the limit
    // again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int);
};

TEST_F(Generation, PlaylistThatCannotBeCompletedGivesMinusOneAndKeepsTheOldOne) {
  Put("Mix/a.mp3", kMp3);
  Put("Album.asx", "the old album");
  {
    // The playlist's opening lines alone take more than 100 bytes, so the write fails partway. The
    // limit ends with this block, which leaves the folder as the one cause of the second failure
    // below.
    const FileSizeLimit full(100);
    EXPECT_EQ(Generate("Mix"), -1);
  }
  EXPECT_EQ(ReadFile(playlist), "the old album");
  EXPECT_FALSE(TempFileLeft());

  // A folder of that name is in the way of the finished file.
  fs::remove(playlist);
  fs::create_directory(playlist);
  EXPECT_EQ(Generate("Mix"), -1);
  // The folder in the way must be left alone, neither replaced nor used to hold the playlist.
  EXPECT_TRUE(fs::is_empty(playlist));
  EXPECT_FALSE(TempFileLeft());
}

TEST_F(Generation, PlaylistThatCannotBeCreatedGivesMinusOne) {
  Put("Mix/a.mp3", kMp3);
  EXPECT_EQ(GenerateAlbumPlaylist(mp3, wma, u"Album", Path16(dir / "gone" / "Album.asx"), Path16(card / "Mix"), &sink,
                                  true, u"Mix"),
            -1);
  // The missing parent folder is not created to make room for the playlist.
  EXPECT_FALSE(fs::exists(dir / "gone"));

  Put("Album.asx", "the old album");
  if (::geteuid() == 0) {
    // Root writes through any permission: the card is made read-only as a
    // write-protected card is mounted, in a child of its own mounts.
    const int status = InReadOnlyMount(card, [&] { return Generate("Mix") == -1; });
    // Where namespaces are not permitted, the skip leaves the test here, so the checks at the end
    // do not run.
    if (status == kNoPrivateMounts) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(status, 0) << "the generation gave -1";
  } else {
    // Read and execute rights stay, so the music can still be listed and opened; what fails is
    // creating a file at the root. The rights come back right after the call, as nothing in the
    // card could be removed without them.
    fs::permissions(card, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Generate("Mix"), -1);
    fs::permissions(card, fs::perms::owner_all);
  }
  EXPECT_EQ(ReadFile(playlist), "the old album");
  EXPECT_FALSE(TempFileLeft());
}

// --- Folder names ------------------------------------------------------------

TEST_F(GenerationFolders, TitlesThatCannotBeAFolderAtTheRootAreRefused) {
  Put("a.mp3", kMp3);
  Put("x/a.mp3", kMp3);
  const std::vector<std::string> before = RootNames();
  // Each with the text that says why: not one name, a character the
  // playlist cannot give back, or too long.
  constexpr std::uint32_t kNotOneName = 60021, kNotKeptWhole = 60049, kTooLong = 60033;
  // Rows cover the three reasons for refusal. A leading dot or a slash means the title is not one
  // plain, visible name. Control characters and text without a valid UTF-8 form would not come
  // back unchanged from the playlist. The last title is too long only once ".asx" is added: 252 +
  // 4 = 256, one over the 255 units a file name may have.
  const struct {
    const char* name;
    std::u16string title;
    std::uint32_t why;
  } refused[] = {
      {"empty", u"", kNotOneName},
      {"dot", u".", kNotOneName},
      {"dot dot", u"..", kNotOneName},
      {"hidden", u".mix", kNotOneName},
      {"slash", u"x/y", kNotOneName},
      {"upwards", u"../escaped", kNotOneName},
      {"control", u"a\tb", kNotKeptWhole},
      {"line break", u"Live\nTapes", kNotKeptWhole},
      {"unpaired surrogate", u"a\xD800", kNotKeptWhole},
      {"byte that is not UTF-8", text::FileNameToUtf16("Caf\xe9"), kNotKeptWhole},
      {"playlist name too long", std::u16string(252, u'n'), kTooLong},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IsUsableFolderName(c.title));
    EXPECT_EQ(UnusableFolderNameText(c.title), c.why);
    // Planning still gives paths for a refused title, so gathering and generating must each refuse
    // it themselves instead of relying on an earlier check by the caller.
    const GenerationPlan plan = PlanGeneration(root, {u"SD CARD", true}, c.title);
    EXPECT_EQ(GatherRootMusic(root, plan.folderPath).fault, GatheringFault::FolderNotMade);
    EXPECT_EQ(
        GenerateAlbumPlaylist(mp3, wma, c.title, plan.playlistPath, plan.folderPath, &sink, true, plan.folderName), -1);
  }
  EXPECT_EQ(RootNames(), before);
  EXPECT_FALSE(fs::exists(dir / "escaped"));
  EXPECT_FALSE(fs::exists(dir / "escaped.asx"));
  // Also a path outside the root or below a folder of it.
  EXPECT_EQ(GatherRootMusic(root, Path16(dir / "outside")).fault, GatheringFault::FolderNotMade);
  // The parent folder "x" exists, so it is the depth that is refused: the new folder has to lie
  // directly in the root.
  EXPECT_EQ(GatherRootMusic(root, Path16(card / "x" / "deeper")).fault, GatheringFault::FolderNotMade);
  EXPECT_FALSE(fs::exists(dir / "outside"));

  // The 251 letters plus ".asx" make exactly 255 units. The 200 accented letters take 400 bytes in
  // UTF-8 but count as 200.
  for (const std::u16string& title :
       std::vector<std::u16string>{u"Korvane 01", u"Best of: 2020?", u"Été \\ hiver", std::u16string(251, u'n'),
                                   std::u16string(200, u'\u00e9')}) {  // a card counts UTF-16 units, not bytes
    EXPECT_TRUE(IsUsableFolderName(title)) << text::U8(title);
    EXPECT_EQ(UnusableFolderNameText(title), 0u) << text::U8(title);
  }
}

// When the source is a plain folder, its own name sets the folder and the playlist file, and the
// title "My jazz" appears in neither path.
TEST_F(GenerationFolders, PlanNamesTheFolderAfterTheTitleOnlyForTheRoot) {
  const std::u16string base = root + u"/";
  const GenerationPlan fromRoot = PlanGeneration(root, {u"SD CARD", true}, u"Korvane 03");
  EXPECT_EQ(fromRoot.folderName, u"Korvane 03");
  EXPECT_EQ(fromRoot.folderPath, base + u"Korvane 03");
  EXPECT_EQ(fromRoot.playlistPath, base + u"Korvane 03.asx");
  const GenerationPlan fromFolder = PlanGeneration(root, {u"Jazz", false}, u"My jazz");
  EXPECT_EQ(fromFolder.folderName, u"Jazz");
  EXPECT_EQ(fromFolder.folderPath, base + u"Jazz");
  EXPECT_EQ(fromFolder.playlistPath, base + u"Jazz.asx");
}

TEST_F(GenerationFolders, NextFreeNameSkipsEverythingThatExists) {
  EXPECT_EQ(NextFreeAlbumFolderName(root), u"Korvane 01");
  Put("Korvane 01", "a file, not a folder");
  EXPECT_EQ(NextFreeAlbumFolderName(root), u"Korvane 02");
  fs::create_directory(card / "Korvane 02");
  // The link points to nothing, so a check that follows links would call this name free. It has to
  // count as taken.
  fs::create_symlink(card / "nowhere", card / "Korvane 03");
  fs::create_directory(card / "Korvane 05");
  // The first gap is used, not the number after the highest one: 01 to 03 are taken and 05 exists,
  // so the answer is 04.
  EXPECT_EQ(NextFreeAlbumFolderName(root), u"Korvane 04");
  EXPECT_EQ(NextFreeAlbumFolderName(Path16(dir / "no card")), u"Korvane 01");
}

// --- Gathering the root's loose music ------------------------------------------

TEST_F(LooseMusic, MovesEveryLooseMusicFileIntoTheNewFolderMp3First) {
  // Every file gets MP3 bytes, even "B.WMA", because gathering goes by the extension and does not
  // read the content.
  for (const char* name : {"a.mp3", "B.WMA", "c.Mp3", "notes.txt", "old.asx", "sub/d.mp3"}) Put(name, kMp3);
  fs::create_symlink(card / "a.mp3", card / "link.mp3");
  fs::create_directory(card / "folder.wma");
  const playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
  ASSERT_TRUE(gathering.Done());
  // This list has the MP3 files first and then the WMA files, the order in which the playlist
  // takes them, whereas Names below sorts by bytes.
  EXPECT_EQ(gathering.inFolder, (std::vector<std::string>{"a.mp3", "c.Mp3", "B.WMA"}));
  EXPECT_EQ(GatheringStopText(gathering), 0u);
  // The link stays at the root although its target has moved away. The folder named like a music
  // file stays too.
  EXPECT_EQ(RootNames(),
            (std::vector<std::string>{"Korvane 01", "folder.wma", "link.mp3", "notes.txt", "old.asx", "sub"}));
  EXPECT_EQ(Names(card / "Korvane 01"), (std::vector<std::string>{"B.WMA", "a.mp3", "c.Mp3"}));
  EXPECT_TRUE(fs::exists(card / "sub" / "d.mp3"));
}

TEST_F(LooseMusic, IntoSomethingThatExistsMovesNothingAndSaysSo) {
  Put("a.mp3", kMp3);
  Put("Korvane 02", "a file");
  Put("Korvane 01/old.mp3", kMp3);
  fs::create_symlink(card / "nowhere", card / "Korvane 03");
  const std::vector<std::string> before = RootNames();
  // A folder, a plain file and a link to nothing all block the name in the same way. Not even an
  // existing folder is reused, so its old files never mix with gathered ones.
  for (const char16_t* name : {u"/Korvane 01", u"/Korvane 02", u"/Korvane 03"}) {
    const playlists::Gathering gathering = GatherRootMusic(root, root + name);
    EXPECT_EQ(gathering.fault, GatheringFault::FolderExists) << text::U8(name);
    EXPECT_TRUE(gathering.inFolder.empty());
    EXPECT_EQ(GatheringStopText(gathering), 60041u);
  }
  EXPECT_EQ(RootNames(), before);
  EXPECT_EQ(Names(card / "Korvane 01"), std::vector<std::string>{"old.mp3"});
}

TEST_F(LooseMusic, UndoingPutsEveryFileBackAndRemovesTheFolder) {
  for (const char* name : {"a.mp3", "b.wma", "c.mp3"}) Put(name, kMp3);
  const std::vector<std::string> before = RootNames();
  playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
  ASSERT_TRUE(gathering.Done());
  // Undoing empties `inFolder` as files go back and takes the reason as an argument, which then
  // decides the message that GatheringStopText gives.
  EXPECT_TRUE(UndoGathering(gathering, GatheringFault::AlbumNotWritten));
  EXPECT_TRUE(gathering.inFolder.empty());
  EXPECT_EQ(GatheringStopText(gathering), 60043u);
  EXPECT_EQ(RootNames(), before);

  // With no title accepted the result already says it all.
  gathering = GatherRootMusic(root, root + u"/Korvane 01");
  EXPECT_TRUE(UndoGathering(gathering, GatheringFault::NoTitleAccepted));
  EXPECT_EQ(GatheringStopText(gathering), 0u);
  EXPECT_EQ(RootNames(), before);
}

// A file that came to the root under a gathered file's name meanwhile is
// never replaced: the gathered one stays in the folder, which stays too.
TEST_F(LooseMusic, UndoingNeverReplacesAFileAndTellsWhatIsLeftInTheFolder) {
  Put("a.mp3", "gathered a");
  Put("b.mp3", "gathered b");
  playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
  ASSERT_TRUE(gathering.Done());
  // This file takes the place that the gathered "a.mp3" would go back to.
  Put("a.mp3", "a new file");
  EXPECT_FALSE(UndoGathering(gathering, GatheringFault::AlbumNotWritten));
  // After a partial undo the list names just the files still in the folder. "b.mp3" has gone back,
  // so one blocked file does not hold up the others.
  EXPECT_EQ(gathering.inFolder, std::vector<std::string>{"a.mp3"});
  EXPECT_EQ(GatheringStopText(gathering), 60044u);
  EXPECT_EQ(ReadFile(card / "a.mp3"), "a new file");
  EXPECT_EQ(ReadFile(card / "b.mp3"), "gathered b");
  EXPECT_EQ(ReadFile(card / "Korvane 01" / "a.mp3"), "gathered a");
}

// Files that the file system will not let go (immutable, which stops root
// too): one move that fails undoes the others; a folder that cannot be made
// moves nothing; a file that cannot go back is told.
TEST_F(LooseMusic, AFailedStepLeavesTheRootAsItWasOrTellsWhatIsLeft) {
  for (const char* name : {"a.mp3", "b.mp3", "c.wma"}) Put(name, kMp3);
  const std::vector<std::string> before = RootNames();
  {
    // "b.mp3" comes second in gathering order, so "a.mp3" has already moved when this step fails
    // and has to be put back.
    const testing::ImmutableFlag stuck(card / "b.mp3");
    if (!stuck.Held()) GTEST_SKIP() << "no immutable files here (root on ext4 needed)";
    const playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
    EXPECT_EQ(gathering.fault, GatheringFault::FileNotMoved);
    EXPECT_TRUE(gathering.inFolder.empty());
    EXPECT_EQ(GatheringStopText(gathering), 60042u);
    EXPECT_EQ(RootNames(), before);
  }
  {
    // An immutable folder accepts no new entries, so the failure comes at making the album folder,
    // before any file moves.
    const testing::ImmutableFlag stuck(card);
    const playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
    EXPECT_EQ(gathering.fault, GatheringFault::FolderNotMade);
    EXPECT_EQ(GatheringStopText(gathering), 60040u);
    EXPECT_EQ(RootNames(), before);
  }
  playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
  ASSERT_TRUE(gathering.Done());
  {
    // The flag is set after the gathering, so that moving back is what fails. It is released at
    // the end of the block, while the file stays in the folder.
    const testing::ImmutableFlag stuck(card / "Korvane 01" / "c.wma");
    EXPECT_FALSE(UndoGathering(gathering, GatheringFault::AlbumNotWritten));
  }
  EXPECT_EQ(gathering.inFolder, std::vector<std::string>{"c.wma"});
  EXPECT_EQ(GatheringStopText(gathering), 60044u);
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Korvane 01", "a.mp3", "b.mp3"}));
  EXPECT_EQ(Names(card / "Korvane 01"), std::vector<std::string>{"c.wma"});
}

// On a real exFAT card: names without case, and no room.
class GatheringOnExfat : public testing::ExfatCardTest {
 protected:
  void Put(const std::string& relative, const std::string& bytes = kMp3) {
    fs::create_directories((Card() / relative).parent_path());
    testing::WriteFile(Card() / relative, bytes);
  }
  // Runs while the fixture is being constructed, before SetUp, so the base class must already be
  // able to give the card's path by then.
  std::u16string root = Path16(Card());
  resources::Texts texts;
  audio::Mp3Reader mp3{texts};
  audio::AsfReader wma{texts};
};

TEST_F(GatheringOnExfat, AnExistingFolderSpeltOtherwiseIsNeverTakenAsTheAlbumsFolder) {
  Put("Rock/old.mp3");
  Put("loose.mp3");
  // On exFAT "ROCK" and "Rock" name the same folder. Looking for the exact spelling would find the
  // name free and mix the loose file with the old album.
  const playlists::Gathering gathering = GatherRootMusic(root, root + u"/ROCK");
  EXPECT_EQ(gathering.fault, GatheringFault::FolderExists);
  EXPECT_EQ(Names(Card()), (std::vector<std::string>{"Rock", "loose.mp3"}));
  EXPECT_EQ(Names(Card() / "Rock"), std::vector<std::string>{"old.mp3"});
}

TEST_F(GatheringOnExfat, AFullCardMakesNoFolderAndMovesNothing) {
  Put("loose.mp3");
  // A new folder needs space of its own on exFAT, so a card without any fails at the first step.
  // The "filler" file expected below is what took up the space.
  ASSERT_TRUE(testing::FillCard(Card()));
  const playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
  EXPECT_EQ(gathering.fault, GatheringFault::FolderNotMade);
  EXPECT_EQ(Names(Card()), (std::vector<std::string>{"filler", "loose.mp3"}));
}

// Room for the folder but not for the playlist: the generation fails after
// the files moved, and undoing it puts them back.
TEST_F(GatheringOnExfat, APlaylistThatFindsNoRoomIsUndoneToTheRoot) {
  Put("a.mp3");
  Put("b.wma", Wma(u"B"));
  // The 1 leaves enough for the new folder but not for the playlist after it. Moving the files
  // stays within one file system and copies no data, so the gathering still succeeds.
  ASSERT_TRUE(testing::FillCard(Card(), 1));
  playlists::Gathering gathering = GatherRootMusic(root, root + u"/Korvane 01");
  ASSERT_TRUE(gathering.Done());
  // A null sink is accepted: progress reports are optional.
  EXPECT_EQ(GenerateAlbumPlaylist(mp3, wma, u"Korvane 01", root + u"/Korvane 01.asx", root + u"/Korvane 01", nullptr,
                                  true, u"Korvane 01"),
            -1);
  // Putting the files back has to work on a card that is still full.
  EXPECT_TRUE(UndoGathering(gathering, GatheringFault::AlbumNotWritten));
  EXPECT_EQ(Names(Card()), (std::vector<std::string>{"a.mp3", "b.wma", "filler"}));
}

// --- Music sources -----------------------------------------------------------

TEST_F(MusicSources, RootFirstThenPlainFoldersHoldingMusicDirectly) {
  Put("loose.wma", Wma(u"Loose"));
  Put("Alpha/x.mp3", kMp3);
  Put("beta/y.WMA", Wma(u"Y"));
  Put("Gamma/notes.txt", kMp3);
  Put("Deep/inner/z.mp3", kMp3);
  Put(".hidden/x.mp3", kMp3);
  Put("Locked/x.mp3", kMp3);
  Put("Odd/folder.mp3/x.mp3", kMp3);
  Put("Empty.mp3/x.txt", "");
  fs::create_directory_symlink(card / "Alpha", card / "Shortcut");
  // The folder can still be read and entered, so what keeps it out of the list is the missing
  // write permission. The rights are restored before the expectations, so a failed one cannot
  // leave the folder locked.
  fs::permissions(card / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
  const auto sources = ListMusicSources(root);
  fs::permissions(card / "Locked", fs::perms::owner_all);
  std::vector<std::pair<std::u16string, bool>> seen;
  for (const auto& s : sources) seen.emplace_back(s.text, s.isRoot);
  // "beta" follows "Alpha" as the case-folded order asks. The root is shown under its folder's own
  // name.
  EXPECT_EQ(seen,
            (std::vector<std::pair<std::u16string, bool>>{{u"SD CARD", true}, {u"Alpha", false}, {u"beta", false}}));
}

TEST_F(MusicSources, RootIsOfferedOnlyWhenItHoldsMusicFilesItself) {
  const struct {
    const char* name;
    const char* path;
    bool isFolder;
    bool offered;
  } cases[] = {
      {"an MP3 file", "a.mp3", false, true},
      {"a WMA file, any case", "A.WMA", false, true},
      {"a folder named like one", "x.mp3", true, false},
      {"a file of another kind", "a.ogg", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the card as well; the next Put creates it again. Each row thus starts from an empty
    // root.
    fs::remove_all(card);
    Put(c.isFolder ? std::string(c.path) + "/inner.txt" : c.path, kMp3);
    // "Album" is a valid source in every row, so the list is never empty and its last element is
    // known. When the root is not offered, the first element is a plain folder.
    Put("Album/x.mp3", kMp3);
    const auto sources = ListMusicSources(root);
    ASSERT_FALSE(sources.empty());
    EXPECT_EQ(sources.front().isRoot, c.offered);
    EXPECT_EQ(sources.back().text, u"Album");
  }
  // A root that does not exist gives no sources at all, not even the root itself.
  EXPECT_TRUE(ListMusicSources(Path16(dir / "no card")).empty());
}

}  // namespace
}  // namespace korvane::playlists
