/*
 * Checks the playlists written from the catalogue: ticked titles in table order or shuffled, and
 * random picks limited by a number of titles or a duration. Most tests go from file to file: Load
 * writes albums to a temporary card and scans them into catalogue and tree, Tick chooses titles, a
 * save or a random maker writes the playlist at Path(), and Written reads it back with the real
 * reader. The scripted random source makes the picks predictable; it lives as long as the fixture,
 * so a test with several cases has to reset its counter between them.
 */
#include "playlists/selection.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue_tree.h"
#include "core/playlist_text.h"
#include "core/temp_dir.h"
#include "platform/replacing_file.h"
#include "resources/control_ids.h"
#include "resources/texts.h"
#include "text/unicode.h"

namespace korvane::playlists {
namespace {

using catalogue::Catalogue;
using testing::EntryText;
using testing::PlaylistText;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using text::U16;
using text::U8;

using Titles = std::vector<std::string>;

// Hands out a fixed sequence and counts the draws.
class ScriptedRandom final : public RandomSource {
 public:
  // A draw past the end records a failure and returns 0 instead of reading outside the script.
  // Tests compare calls with the size of the script as well, which catches too few draws.
  std::uint32_t Random() override {
    if (calls >= script.size()) {
      ADD_FAILURE() << "drawn more often than scripted";
      return 0;
    }
    return script[calls++];
  }
  std::vector<std::uint32_t> script;
  std::size_t calls = 0;
};

struct AlbumFile {
  std::string file;
  std::string name;
  bool marked;
  std::vector<std::pair<std::string, std::uint32_t>> titles;  // title, seconds (0: none given)
  std::string folder = {};
};

// Alpha and Beta as generated albums, Saved as a selection kept under a name
// of its own. Title rows in this order: a1 a2 a3 b1 b2 s1.
const std::vector<AlbumFile> kCard = {
    {"a.asx", "Alpha", false, {{"a1", 100}, {"a2", 200}, {"a3", 300}}, "Korvane 01"},
    {"b.asx", "Beta", false, {{"b1", 400}, {"b2", 0}}},
    {"s.asx", "Saved", true, {{"s1", 50}}},
};

class SelectionTest : public ::testing::Test {
 protected:
  // The tree is set up once, before the first Load; the catalogue and view it works on are already
  // built when this body runs.
  SelectionTest() { tree.InitCatalogueTree(); }

  // Writes the album files and loads the card as a refresh does.
  void Load(const std::vector<AlbumFile>& albums) {
    namespace f = catalogue::playlist;
    for (const auto& album : albums) {
      std::vector<EntryText> entries;
      for (const auto& [title, seconds] : album.titles) entries.push_back({title, "", "/c/" + title + ".mp3", seconds});
      std::string text = PlaylistText(album.name, album.marked, entries);
      // PlaylistText leaves the folder field empty, so the empty field is searched for and
      // replaced by one that holds the album's folder. If the text had no such field, find would
      // return npos and replace would throw.
      const std::string noFolder = std::string(f::kZldPath.before) + std::string(f::kZldPath.after);
      text.replace(text.find(noFolder), noFolder.size(),
                   std::string(f::kZldPath.before) + album.folder + std::string(f::kZldPath.after));
      WriteFile(card / album.file, text);
    }
    Reload();
  }

  // One album of titles named after their seconds ("d300"), and the draws
  // the random source will give.
  void LoadDurations(const std::vector<std::uint32_t>& durations, const std::vector<std::uint32_t>& script) {
    AlbumFile album{"a.asx", "Alpha", false, {}};
    // Equal durations give equal titles, as with the two d0 in one of the duration cases.
    for (const auto d : durations) album.titles.emplace_back("d" + std::to_string(d), d);
    Load({album});
    random.script = script;
    random.calls = 0;
  }

  // Reset, scan and build belong in this order, since the tree is built from the rows the scan
  // leaves in the catalogue. The name that identifies My Selection is looked up on each call, so a
  // new LanguageOffset reaches the catalogue only with the next Reload.
  void Reload() {
    catalogue::NoDurationEstimates none;
    catalogue::ResetCatalogue(*cat);
    catalogue::ScanStorageRoot({*cat, none, TextOf(40035)}, Root());
    tree.BuildCatalogueTree();
  }

  std::u16string TextOf(std::uint32_t id) { return texts.LoadText(id); }
  std::u16string Root() const { return U16(card.Path().string()); }
  std::u16string Path() { return SelectionPlaylistPath(Root(), texts); }

  // An unknown name records a failure and returns -1, so a misspelt album in a test does not go
  // unnoticed.
  int AlbumRow(const std::string& name) const {
    for (int row = 0; row < cat->AlbumCount; ++row)
      if (cat->Albums[row].DisplayName == U16(name)) return row;
    ADD_FAILURE() << "no album " << name;
    return -1;
  }

  // Works through the tree item of each matching row, so the card must be loaded first. A title
  // found in several albums is ticked in each of them, and the order of the argument has no effect
  // on the table order.
  void Tick(const Titles& titles) {
    for (const auto& title : titles)
      for (int row = 0; row < cat->TrackCount; ++row)
        if (cat->Tracks[row].Title == U16(title)) tree.SetTick(cat->Tracks[row].TreeItem, true, false);
  }

  // The titles of the playlist at Path(), in file order.
  Titles Written() {
    // The file is read into a catalogue of its own, which leaves the rows and ticks of *cat as
    // they are for the next case.
    auto back = std::make_unique<Catalogue>();
    catalogue::PlaylistReader reader(*back);
    catalogue::NoDurationEstimates none;
    EXPECT_EQ(catalogue::LoadAlbumFile({*back, none, {}}, reader, Path()), 0);
    Titles titles;
    for (int row = 0; row < back->TrackCount; ++row) titles.push_back(U8(back->Tracks[row].Title.View()));
    return titles;
  }

  SelectionContext Context(RandomSource& source) { return {*cat, &tree, texts, list, source}; }
  SelectionContext Context() { return Context(random); }

  TempDir card;
  std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
  ui::TreeView treeView{resources::control::main_window::kTree};
  catalogue::CatalogueTree tree{*cat, treeView};
  resources::Texts texts;
  TrackIndexList list;
  ScriptedRandom random;
};

TEST_F(SelectionTest, PlaylistPathFollowsTheLanguage) {
  const struct {
    std::int32_t offset;
    std::u16string_view file;
  } cases[] = {{resources::FrenchOffset, u"/MaSelection.asx"}, {resources::EnglishOffset, u"/MySelection.asx"}};
  for (const auto& c : cases) {
    texts.LanguageOffset = c.offset;
    EXPECT_EQ(SelectionPlaylistPath(u"/media/card", texts), u"/media/card" + std::u16string(c.file));
  }
}

TEST_F(SelectionTest, TicksFromTheTreeInTableOrderOrInTheOrderOfTheDraws) {
  Load(kCard);
  // The draw is taken modulo the number of titles left, and the gap closes without changing their
  // order. With 4 and 7, a1 a3 b1 gives index 1 (a3), then a1 b1 gives index 1 (b1), and a1 is
  // left over without a draw. 0xFFFFFFFF mod 3 is 0 and mod 2 is 1, hence a1, b1, a3; read as a
  // signed -1 it would give a negative index.
  const struct {
    const char* what;
    Titles ticked;
    bool shuffled;
    std::vector<std::uint32_t> script;
    Titles expected;
  } cases[] = {
      {"in order across two albums", {"b1", "a3", "a1"}, false, {}, {"a1", "a3", "b1"}},
      {"shuffled", {"a1", "a3", "b1"}, true, {4, 7}, {"a3", "b1", "a1"}},  // 4 mod 3, then 7 mod 2
      {"shuffled, draws unsigned", {"a1", "a3", "b1"}, true, {0xFFFFFFFF, 0xFFFFFFFF}, {"a1", "b1", "a3"}},
      {"shuffled, one title needs no draw", {"b1"}, true, {}, {"b1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ticks stay set from one case to the next unless they are cleared.
    tree.SetAllTicks(false);
    Tick(c.ticked);
    random.script = c.script;
    random.calls = 0;
    EXPECT_TRUE(c.shuffled ? SaveSelectionShuffled(Context(), Path()) : SaveSelectionInOrder(Context(), Path()));
    EXPECT_EQ(Written(), c.expected);
    EXPECT_EQ(random.calls, c.script.size());
  }
}

TEST_F(SelectionTest, HeaderNamesMySelectionSoTheNextRefreshShowsIt) {
  Load(kCard);
  // Merely a supply of zeros large enough for every case; this test checks the header and not the
  // number of draws.
  random.script.assign(10, 0);
  const struct {
    const char* what;
    std::int32_t language;
    std::function<bool()> write;
    std::u16string_view folder;  // the chosen album's, for a random pick from it
  } cases[] = {
      {"saved selection", resources::EnglishOffset, [&] { return SaveSelectionInOrder(Context(), Path()); }, u""},
      {"in French", resources::FrenchOffset, [&] { return SaveSelectionShuffled(Context(), Path()); }, u""},
      {"random from all albums", resources::EnglishOffset,
       [&] { return MakeRandomByCount(Context(), Path(), 2, AllAlbums) == 1; }, u""},
      {"random from one album", resources::EnglishOffset,
       [&] { return MakeRandomByDuration(Context(), Path(), 600, AlbumRow("Alpha")) == 1; }, u"Korvane 01"},
      {"closest from one album", resources::EnglishOffset,
       [&] { return MakeRandomClosest(Context(), Path(), 600, AlbumRow("Alpha")) == 1; }, u"Korvane 01"},
      {"random from the ticked titles, one of Alpha", resources::EnglishOffset,
       [&] { return MakeRandomByCount(Context(), Path(), 2, TickedTitles) == 1; }, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    texts.LanguageOffset = c.language;
    // Follows the change of language, so that the catalogue is scanned with the My Selection name
    // of this case, and comes before Tick, which needs the new tree items.
    Reload();
    Tick({"a2"});
    random.calls = 0;
    ASSERT_TRUE(c.write());
    Reload();
    // Stops the test here if no album was recognised, before a negative index is used on the next
    // line.
    ASSERT_GE(cat->MySelectionIndex, 0);
    const auto& album = cat->Albums[cat->MySelectionIndex];
    EXPECT_EQ(album.PlaylistPath, Path());
    EXPECT_EQ(album.DisplayName, TextOf(40035));
    EXPECT_EQ(album.Marked, 1);
    EXPECT_EQ(album.SourceFolder, c.folder);
  }
}

// Runs `reportsFailure` in a child process whose files cannot grow beyond a
// few bytes, so that the playlist fails when it is flushed at the close;
// true when the operation reported the failure.
bool ReportsFailureOnAFullCard(const std::function<bool()>& reportsFailure) {
  // The child works on a copy of the fixture's memory but on the same card directory, so the
  // parent can inspect the files it leaves. It ends through _exit, which runs no destructors or
  // exit handlers, so its copies of the fixture cannot touch the card on the way out.
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    // The limit of 64 bytes holds for the child alone; the parent can still write files of any
    // size.
    const rlimit tiny{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    ::_exit(reportsFailure() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit status 0 stands for a reported failure. A child that crashed or was killed by a signal
  // gives false, so it cannot pass for a report.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SelectionTest, FullCardKeepsThePreviousSelectionWholeAndNoTemporaryFile) {
  Load(kCard);
  Tick({"a1", "b1"});
  const std::u16string path = Path();
  const std::string previous = PlaylistText("My Selection", true, {{"old", "", "/c/old.mp3", 10}});
  WriteFile(U8(path), previous);
  // A failure recorded inside the child would be lost with it, so the scripted source, which
  // signals a missing draw that way, would be of little use here.
  SystemRandom any(1);
  const SelectionContext context = Context(any);
  // The two save functions report failure as false, the random makers as -1, so each case turns
  // its own result into one yes or no.
  const struct {
    const char* what;
    std::function<bool()> reportsFailure;
  } cases[] = {
      {"in order", [&] { return !SaveSelectionInOrder(context, path); }},
      {"shuffled", [&] { return !SaveSelectionShuffled(context, path); }},
      {"by count", [&] { return MakeRandomByCount(context, path, 5, AllAlbums) == -1; }},
      {"by duration", [&] { return MakeRandomByDuration(context, path, 3600, AllAlbums) == -1; }},
      {"closest", [&] { return MakeRandomClosest(context, path, 3600, AllAlbums) == -1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(ReportsFailureOnAFullCard(c.reportsFailure));
    // The old playlist must be unchanged byte for byte after each attempt, which also gives every
    // case the same starting point.
    EXPECT_EQ(ReadFile(U8(path)), previous);
    for (const auto& entry : std::filesystem::directory_iterator(card.Path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with(platform::kTempFilePrefix)) << entry.path();
  }
}

using RandomSelectionTest = SelectionTest;

TEST_F(RandomSelectionTest, ByCountDrawsEachTitleOnceUpToTheNumberAsked) {
  Load(kCard);
  // In the first case the draws 2, 0, 2, 0, 0 act on a1 a2 a3 b1 b2: a3 goes, then a1 from a1 a2
  // b1 b2, then b2 from a2 b1 b2, then a2, then b1. Unlike the shuffle, a single remaining title
  // still costs a draw: 5 mod 1 takes b1 and 9 mod 1 takes s1. Saved is marked, so s1 appears only
  // when that album is chosen by row. The title b2, without a duration, counts like the others.
  const struct {
    const char* what;
    std::int32_t count;
    const char* album;  // null: all albums
    std::vector<std::uint32_t> script;
    Titles expected;
  } cases[] = {
      {"more than there are: every unmarked title", 10, nullptr, {2, 0, 2, 0, 0}, {"a3", "a1", "b2", "a2", "b1"}},
      {"fewer than there are", 2, "Alpha", {1, 1}, {"a2", "a3"}},
      {"from one album", 2, "Beta", {1, 5}, {"b2", "b1"}},
      {"from a marked album chosen by name", 3, "Saved", {9}, {"s1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    random.script = c.script;
    random.calls = 0;
    EXPECT_EQ(MakeRandomByCount(Context(), Path(), c.count, c.album ? AlbumRow(c.album) : AllAlbums), 1);
    EXPECT_EQ(Written(), c.expected);
    EXPECT_EQ(random.calls, c.script.size());
  }
}

TEST_F(RandomSelectionTest, ByDurationWritesATitleOnlyWhenItBringsTheSumCloser) {
  // A drawn title goes in only if it makes the gap to the target strictly smaller. For 600, d500
  // cuts the gap to 100 and d450 would raise it to 350, so it stays out. For 300, d500 leaves 200
  // and goes in, while d600 leaves 300, the same as an empty list, and does not. A rejected title
  // is used up as well: with 0, 60, 0 all three are drawn. Reaching the target ends the drawing,
  // so d50 costs no draw.
  const struct {
    const char* what;
    std::int32_t target;
    std::vector<std::uint32_t> durations;
    std::vector<std::uint32_t> script;
    Titles expected;
  } cases[] = {
      {"500 first, then 450 would overshoot more", 600, {500, 450}, {0, 0}, {"d500"}},
      {"450 first, then 500 would overshoot more", 600, {500, 450}, {1, 0}, {"d450"}},
      {"over the target but closer to it", 300, {500}, {0}, {"d500"}},
      {"exactly twice the gap is not closer", 300, {600}, {0}, {}},
      {"duration 0 never goes in", 100, {0, 60, 0}, {0, 0, 0}, {"d60"}},
      {"stops once the target is reached", 100, {100, 50}, {0}, {"d100"}},
      {"titles run out below the target", 1000, {100, 200}, {1, 0}, {"d200", "d100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // From the second case on, the card also holds the selection written by the case before. It is
    // marked, so AllAlbums leaves it out and the draws still match the script.
    LoadDurations(c.durations, c.script);
    EXPECT_EQ(MakeRandomByDuration(Context(), Path(), c.target, AllAlbums), 1);
    EXPECT_EQ(Written(), c.expected);
    EXPECT_EQ(random.calls, c.script.size());  // one draw per title examined
  }
}

// The random makers, with the limit they are given.
const struct {
  const char* what;
  // The third argument is a number of titles for the first maker and seconds for the other two.
  // The last one names the source: an album row, AllAlbums or TickedTitles.
  int (*make)(const SelectionContext&, std::u16string_view, std::int32_t, int);
} kMakers[] = {{"by count", MakeRandomByCount}, {"by duration", MakeRandomByDuration}, {"closest", MakeRandomClosest}};

TEST_F(RandomSelectionTest, ClosestDrawsEveryTitleThenWritesTheNearestSetInDrawnOrder) {
  // The draws 2, 0, 1, 0 take d100, d300, d250, d200 in that order.
  const std::vector<std::uint32_t> durations = {300, 200, 100, 250};
  const std::vector<std::uint32_t> script = {2, 0, 1, 0};
  // Drawn order is 100, 300, 250, 200. Only 250 + 200 makes 450. For 475, the totals 450 and 500
  // (300 + 200) are both 25 away and the lower wins. For 550, 300 + 250 is complete at the third
  // title and 100 + 250 + 200 only at the fourth, so the first set is written. All four add up to
  // 850, below 3600, so every one goes in.
  const struct {
    const char* what;
    std::vector<std::uint32_t> durations;
    std::int32_t target;
    std::vector<std::uint32_t> script;
    Titles expected;
  } cases[] = {
      {"the one set that hits the target", durations, 450, script, {"d250", "d200"}},
      {"of two sets as near, the lower total", durations, 475, script, {"d250", "d200"}},
      {"of two sets that hit it, the one ending earlier", durations, 550, script, {"d300", "d250"}},
      {"titles of duration 0 are drawn, never written", {0, 60}, 60, {1, 0}, {"d60"}},
      {"every title when they add up to less", durations, 3600, script, {"d100", "d300", "d250", "d200"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadDurations(c.durations, c.script);
    EXPECT_EQ(MakeRandomClosest(Context(), Path(), c.target, AllAlbums), 1);
    EXPECT_EQ(Written(), c.expected);
    EXPECT_EQ(random.calls, c.script.size());  // one draw per title of the source
  }
}

TEST_F(RandomSelectionTest, TickedTitlesAreTheSourceOfEveryMakerWhateverTheirAlbum) {
  Load(kCard);
  Tick({"s1", "b1", "a3", "a1"});  // in table order a1 a3 b1 s1, of 100, 300, 400 and 50 seconds
  // By duration, a3 leaves a gap of 50 to 350; a1 would make 400, again 50 away, and is refused;
  // s1 then hits 350 and b1 is never drawn. Closest draws b1, s1, a1, a3: both 400 + 50 and 50 +
  // 100 + 300 make 450, and the set that ends earlier wins. The marked album's s1 takes part
  // because it is ticked.
  const struct {
    const char* what;
    std::function<int()> make;
    std::vector<std::uint32_t> script;
    Titles expected;
  } cases[] = {
      {"by count",
       [&] { return MakeRandomByCount(Context(), Path(), 3, TickedTitles); },
       {3, 0, 1},
       {"s1", "a1", "b1"}},
      {"by duration",
       [&] { return MakeRandomByDuration(Context(), Path(), 350, TickedTitles); },
       {1, 0, 1},
       {"a3", "s1"}},
      {"closest", [&] { return MakeRandomClosest(Context(), Path(), 450, TickedTitles); }, {2, 2, 0, 0}, {"b1", "s1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    random.script = c.script;
    random.calls = 0;
    EXPECT_EQ(c.make(), 1);
    EXPECT_EQ(Written(), c.expected);
    EXPECT_EQ(random.calls, c.script.size());
  }
}

TEST_F(RandomSelectionTest, AllAlbumsNeverTakesMarkedTitlesEvenWhenOnlyTheyExist) {
  Load({{"e.asx", "Empty", false, {}}, {"s.asx", "Saved", true, {{"s1", 50}}}});
  for (const auto& maker : kMakers) {
    SCOPED_TRACE(maker.what);
    // An empty source is a success: a playlist without titles is written and 1 returned. No script
    // is set, so a single draw would already record a failure.
    EXPECT_EQ(maker.make(Context(), Path(), 3600, AllAlbums), 1);
    EXPECT_EQ(Written(), Titles{});
    EXPECT_EQ(random.calls, 0u);
  }
}

TEST_F(RandomSelectionTest, LimitNotPositiveLeavesThePreviousSelectionUntouched) {
  Load(kCard);
  const std::string previous = PlaylistText("My Selection", true, {{"old", "", "/c/old.mp3", 10}});
  WriteFile(U8(Path()), previous);
  for (const auto& maker : kMakers) {
    for (const std::int32_t limit : {0, -60}) {
      SCOPED_TRACE(::testing::Message() << maker.what << " " << limit);
      // 0 tells that nothing was written, as opposed to 1 for a written playlist and -1 for a
      // failed one. The limit is refused before any title is drawn, and the old file keeps its
      // exact contents.
      EXPECT_EQ(maker.make(Context(), Path(), limit, AllAlbums), 0);
      EXPECT_EQ(ReadFile(U8(Path())), previous);
      EXPECT_EQ(random.calls, 0u);
    }
  }
}

}  // namespace
}  // namespace korvane::playlists
