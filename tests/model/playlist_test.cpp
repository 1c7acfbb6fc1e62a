/*
 * Exercises writing and reading of .asx playlists against a real temporary folder, from
 * single-value helpers up to whole files. PlaylistWriter creates a file between CreatePlaylist and
 * ClosePlaylist, and LoadAlbumFile with a PlaylistReader turns such a file into an album row and
 * track rows of a Catalogue. Most tests are tables of cases that feed bytes in and compare the
 * rows, the return value and the PartlyLoaded flag. The remaining ones compare written bytes,
 * check capacity limits, or look at the file system for temporary files and read offsets. Tests
 * that share the fixture rely on the catalogue being reset before each load, so row 0 is the file
 * just read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/album_loader.h"
#include "catalogue/asx_element.h"
#include "catalogue/line_source.h"
#include "catalogue/playlist_format.h"
#include "catalogue/playlist_reader.h"
#include "catalogue/playlist_writer.h"
#include "core/temp_dir.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

using korvane::testing::ReadFile;
using korvane::testing::TempDir;
using korvane::testing::WriteFile;
using text::U16;

namespace fs = std::filesystem;

// Holds a temporary folder and one catalogue for each test. Load and LoadBytes may be called many
// times in one test, and each call throws away the rows of the one before, so a test must compare
// or copy what it needs before it loads again.
class PlaylistTest : public ::testing::Test {
 protected:
  std::u16string PathOf(const std::string& name) const { return U16((dir / name).string()); }

  // Loads one file into a fresh catalogue; returns the album row.
  int Load(const std::string& name, std::u16string_view root = {}) {
    // Without the reset a second load in the same test would be added behind the first, and the
    // expected row 0 and the track counts would be wrong.
    ResetCatalogue(*cat);
    PlaylistReader reader(*cat, root);
    return LoadAlbumFile(Context(), reader, PathOf(name));
  }

  int LoadBytes(const std::string& bytes, std::u16string_view root = {}) {
    // The name is fixed, so every call overwrites the same file. A test that depends on the file's
    // name writes its own file and calls Load instead.
    WriteFile(dir / "album.asx", bytes);
    return Load("album.asx", root);
  }

  // The reader's tests look at what the file says: no estimates.
  LoadContext Context() { return {*cat, asWritten, {}}; }

  TempDir dir;
  std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
  NoDurationEstimates asWritten;
};

// A header in the writer's own form, for reader tests that vary the entries.
const std::string kHeader =
    "<Asx Version = \"3.0\" >\n"
    "<Param Name = \"ZLDPath\" Value = \"Korvane 01\" />\n"
    "<Param Name = \"Name\" Value = \"Blue\" />\n"
    "<Param Name = \"PlaylistAttribute\" Value = \"0\" />\n"
    "<Param Name = \"AllowShuffle\" Value = \"yes\" />\n";

// Compares the whole file, so the order of lines, the blanks around "=" and the missing line break
// after the footer are all part of what is checked.
TEST_F(PlaylistTest, WriterEmitsEveryLineFormByteForByte) {
  cat->Albums[0].SourceFolder.Assign(u"Korvane 01");
  cat->AlbumCount = 1;
  TrackRecord& t = cat->Tracks[0];
  t.Title.Assign(u"Side A/B");
  t.Author.Assign(u"Élise");
  t.Href.Assign(u"/card/Korvane 01/a.mp3");
  // A row with Duration 0 is written without a Duration line, while an inspected entry with 0
  // further down gets "00:00:00.000". The expected text shows both.
  t.Duration = 0;
  cat->TrackCount = 1;

  PlaylistWriter w(*cat);
  ASSERT_TRUE(w.CreatePlaylist(PathOf("out.asx")));
  // True adds the Param line named Korvane at the end of the header. The 0 is the album row whose
  // SourceFolder becomes the ZLDPath value.
  w.WriteHeader(u"Ma Sélection", true, 0);
  w.WriteTrackEntry(0);
  w.WriteInspectedEntry(u"/card/b.mp3", u"B", u"X", 0);
  // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, hence "01:02:05.000".
  w.WriteInspectedEntry(u"/card/c.mp3", u"C", u"Y", 3725);
  w.WriteFooter();
  ASSERT_TRUE(w.ClosePlaylist());

  EXPECT_EQ(ReadFile(dir / "out.asx"),
            "<Asx Version = \"3.0\" >\n"
            "<Param Name = \"ZLDPath\" Value = \"Korvane 01\" />\n"
            "<Param Name = \"Name\" Value = \"Ma S\xC3\xA9lection\" />\n"
            "<Param Name = \"PlaylistAttribute\" Value = \"0\" />\n"
            "<Param Name = \"AllowShuffle\" Value = \"yes\" />\n"
            "<Param Name = \"Korvane\" />\n"
            "<Entry>\n<Title>Side A/B</Title>\n<Author>\xC3\x89lise</Author>\n"
            "<Ref href = \"/card/Korvane 01/a.mp3\"/>\n</Entry>\n"
            "<Entry>\n<Title>B</Title>\n<Author>X</Author>\n<Ref href = \"/card/b.mp3\"/>\n"
            "<Duration value = \"00:00:00.000\"/>\n</Entry>\n"
            "<Entry>\n<Title>C</Title>\n<Author>Y</Author>\n<Ref href = \"/card/c.mp3\"/>\n"
            "<Duration value = \"01:02:05.000\"/>\n</Entry>\n"
            "</Asx>");
}

// The ZLDPath line is written in every case, and only its value changes. A row of -1, a row
// without a folder, no folder and an empty folder all give the same empty value, so a reader
// cannot tell them apart.
TEST_F(PlaylistTest, ZldPathLineDependsOnRowAndFolder) {
  cat->Albums[0].SourceFolder.Assign(u"x");
  cat->Albums[1].SourceFolder.Clear();
  const std::string empty = "<Param Name = \"ZLDPath\" Value = \"\" />\n";
  const std::string withX = "<Param Name = \"ZLDPath\" Value = \"x\" />\n";
  struct Case {
    const char* what;
    // Wraps the call in a function so that WriteHeader, which takes an album row, and
    // WriteHeaderWithFolder, which takes the folder itself, can stand in one table.
    std::function<void(PlaylistWriter&)> header;
    std::string line;
  } cases[] = {
      {"row -1", [](PlaylistWriter& w) { w.WriteHeader(u"n", false, -1); }, empty},
      {"row with empty folder", [](PlaylistWriter& w) { w.WriteHeader(u"n", false, 1); }, empty},
      {"row with folder", [](PlaylistWriter& w) { w.WriteHeader(u"n", false, 0); }, withX},
      {"no folder given", [](PlaylistWriter& w) { w.WriteHeaderWithFolder(u"n", false, std::nullopt); }, empty},
      {"empty folder given", [](PlaylistWriter& w) { w.WriteHeaderWithFolder(u"n", false, u""); }, empty},
      {"folder given", [](PlaylistWriter& w) { w.WriteHeaderWithFolder(u"n", false, u"x"); }, withX},
  };
  for (const auto& c : cases) {
    PlaylistWriter w(*cat);
    ASSERT_TRUE(w.CreatePlaylist(PathOf("h.asx")));
    c.header(w);
    w.WriteFooter();
    ASSERT_TRUE(w.ClosePlaylist());
    const std::string bytes = ReadFile(dir / "h.asx");
    // Takes the text just behind the first line break, cut to the length of the expected line.
    // This pins ZLDPath to the second line of the file and not merely somewhere in it.
    EXPECT_EQ(bytes.substr(bytes.find('\n') + 1, c.line.size()), c.line) << c.what;
    // The headers are all written with false, so the marker line must be missing. The folders used
    // here are empty or "x", so this search cannot hit a folder value by chance.
    EXPECT_EQ(bytes.find("Korvane\" />"), std::string::npos) << c.what;
  }
}

// A default-constructed writer has no rows to look into. Calls that pass all their values still
// work, and calls that pass only a row number have nothing to write.
TEST_F(PlaylistTest, AWriterWithoutCatalogueNamesNoFolderAndRefusesTitleEntries) {
  cat->Albums[0].SourceFolder.Assign(u"x");
  // The fixture's catalogue is filled although the writer is not given it. If the writer reached
  // these rows in some other way, a.mp3 would show up in the file and the test would fail.
  cat->Tracks[0].Href.Assign(u"/card/x/a.mp3");
  cat->Tracks[0].Title.Assign(u"A");
  PlaylistWriter w;
  ASSERT_TRUE(w.CreatePlaylist(PathOf("n.asx")));
  w.WriteHeader(u"n", false, 0);
  // The refusal is told by the return value and writes nothing, so the file stays open and the
  // next entry follows normally.
  EXPECT_FALSE(w.WriteTrackEntry(0));
  EXPECT_TRUE(w.WriteInspectedEntry(u"/card/b.mp3", u"B", u"", 7));
  w.WriteFooter();
  ASSERT_TRUE(w.ClosePlaylist());
  const std::string bytes = ReadFile(dir / "n.asx");
  EXPECT_NE(bytes.find("<Param Name = \"ZLDPath\" Value = \"\" />\n"), std::string::npos);
  EXPECT_EQ(bytes.find("a.mp3"), std::string::npos);
  EXPECT_NE(bytes.find("b.mp3"), std::string::npos);
}

// Parsing gives milliseconds and formatting takes seconds, so the two are not direct inverses: a
// parsed value has to be divided by 1000 to get back what was formatted.
TEST(PlaylistFormat, DurationTextsInBothDirections) {
  // Parts are read from the left as hours, minutes and seconds, so "12" is 12 hours. Reading stops
  // at the first part that is no number: "1:x:3" keeps the hour and drops the 3. In the last case
  // the hours stop at 4294967295, and the product wraps to 4291367296.
  const struct {
    const char16_t* text;
    std::uint32_t ms;
  } reads[] = {
      {u"", 0},
      {u"00:03:25.000", 205000},
      {u"01:02:05.000", 3725000},
      {u"1:2:3", 3723000},
      {u"3:25", (3u * 60 + 25) * 60 * 1000},  // hours and minutes, not minutes and seconds
      {u"0:0:1.5", 1005},                     // the fraction counts as written
      {u"12", 12u * 3600 * 1000},
      {u"abc", 0},
      {u"1:x:3", 3600000},
      {u"99999999999:0:0", 4294967295u * 3600000u},  // saturates, then wraps in 32 bits
  };
  for (const auto& r : reads) EXPECT_EQ(playlist::ParseAsxDuration(r.text), r.ms) << text::U8(r.text);

  EXPECT_EQ(playlist::FormatAsxDuration(205), "00:03:25.000");
  EXPECT_EQ(playlist::FormatAsxDuration(3725), "01:02:05.000");
  EXPECT_EQ(playlist::FormatAsxDuration(0), "00:00:00.000");
  // 360000 seconds are exactly 100 hours: two digits are the least width of the hours, not a
  // limit, and nothing is carried over into days.
  EXPECT_EQ(playlist::FormatAsxDuration(360000), "100:00:00.000");
  // The largest value, 2000000 seconds, is 555:33:20 and becomes 2000000000 milliseconds, which
  // still fits in 32 bits. Seconds above 4294967 would wrap when parsed and could not come back
  // equal.
  for (std::uint32_t s : {0u, 59u, 3725u, 86399u, 2000000u})
    EXPECT_EQ(playlist::ParseAsxDuration(U16(playlist::FormatAsxDuration(s))) / 1000, s);
}

// A numeric entity stands for a character that the writer could have
// written; one for a control (a line break above all) or for no character
// at all stays as written, so that a value never gains what writing takes out.
TEST(PlaylistFormat, NumericEntitiesStandOnlyForPrintableCharacters) {
  // Pairs each escaped value with what it must read as. The refused entities are controls below
  // 32, 127, lone surrogates, numbers above U+10FFFF and malformed ones such as "&#1a;", where a
  // hex digit follows without an x. U+0080 is accepted, so the limit is not simply ASCII.
  const struct {
    const char16_t* value;
    const char16_t* read;
  } cases[] = {
      {u"&#233;&#xE9;&#XE9;", u"\u00e9\u00e9\u00e9"},
      {u"&#32;&#x7E;&#x80;", u" ~\u0080"},
      {u"&#x1F3B5;", u"\U0001F3B5"},
      {u"a&#10;b", u"a&#10;b"},
      {u"a&#xA;b", u"a&#xA;b"},
      {u"&#13;&#9;&#0;&#31;", u"&#13;&#9;&#0;&#31;"},
      {u"&#127;&#x7f;", u"&#127;&#x7f;"},
      {u"&#xD800;&#xDFFF;", u"&#xD800;&#xDFFF;"},
      {u"&#x110000;&#99999999;", u"&#x110000;&#99999999;"},
      {u"&#;&#x;&#1a;&#xG;", u"&#;&#x;&#1a;&#xG;"},
  };
  for (const auto& c : cases) EXPECT_EQ(playlist::UnescapeValue(c.value), c.read) << text::U8(c.value);
}

// Goes through both kinds of entry: first from values passed in, then from the rows that the
// reader made of them.
TEST_F(PlaylistTest, RoundTripKeepsEveryFieldOfBothEntryForms) {
  // No catalogue is needed here, because the folder and the entries are all passed in as values.
  PlaylistWriter w;
  ASSERT_TRUE(w.CreatePlaylist(PathOf("rt.asx")));
  w.WriteHeaderWithFolder(u"Blue Album", false, u"Korvane 07");
  w.WriteInspectedEntry(u"/card/Korvane 07/01.mp3", u"First", u"Artist", 205);
  w.WriteInspectedEntry(u"/card/Korvane 07/02.mp3", u"Second", u"", 0);
  w.WriteFooter();
  ASSERT_TRUE(w.ClosePlaylist());

  ASSERT_EQ(Load("rt.asx"), 0);
  // This refers to the catalogue's own row and is no copy. The next Load resets that row, so the
  // checks after it go to the catalogue again instead of using this name.
  const AlbumRecord& a = cat->Albums[0];
  EXPECT_EQ(a.DisplayName, u"Blue Album");
  EXPECT_EQ(a.SourceFolder, u"Korvane 07");
  // The row remembers the file it was read from, which is not a value written in the file.
  EXPECT_EQ(a.PlaylistPath.View(), PathOf("rt.asx"));
  EXPECT_EQ(a.Marked, 0);
  ASSERT_EQ(cat->TrackCount, 2);
  EXPECT_EQ(cat->Tracks[0].Title, u"First");
  EXPECT_EQ(cat->Tracks[0].Author, u"Artist");
  EXPECT_EQ(cat->Tracks[0].Href, u"/card/Korvane 07/01.mp3");
  // Back to seconds: 205 is written as "00:03:25.000", parsed as 205000 milliseconds and stored as
  // 205.
  EXPECT_EQ(cat->Tracks[0].Duration, 205u);
  EXPECT_EQ(cat->Tracks[1].Duration, 0u);
  EXPECT_EQ(cat->Tracks[1].AlbumIndex, 0);

  // Form T from the rows just read writes the same entries back.
  PlaylistWriter again(*cat);
  // The rows have to be written out before the next Load, since that Load resets the very
  // catalogue this writer takes them from.
  ASSERT_TRUE(again.CreatePlaylist(PathOf("rt2.asx")));
  again.WriteHeader(a.DisplayName.View(), true, 0);
  again.WriteTrackEntry(0);
  again.WriteTrackEntry(1);
  again.WriteFooter();
  ASSERT_TRUE(again.ClosePlaylist());
  ASSERT_EQ(Load("rt2.asx"), 0);
  // The second header was written with true, so the marker line is there now, whereas the first
  // file gave 0.
  EXPECT_EQ(cat->Albums[0].Marked, 1);
  EXPECT_EQ(cat->Albums[0].SourceFolder, u"Korvane 07");
  EXPECT_EQ(cat->TrackCount, 2);
  EXPECT_EQ(ReadFile(dir / "rt2.asx").find("00:00:00.000"), std::string::npos);  // Duration 0: no line
}

// Two defences work together: characters with a meaning in XML are escaped and come back
// unchanged, while control characters become blanks for good, because a line break inside a value
// would start a new line for a reader that works line by line.
TEST_F(PlaylistTest, HostileValuesRoundTripWithoutAddingLinesOrBreakingXml) {
  const std::u16string injected = u"x\n<Ref href = \"/etc/passwd\"/>";
  const std::u16string name = u"Say \"hi\" & <go>";
  const std::u16string path = u"/card/../odd \"name\" & <1>.mp3";
  PlaylistWriter w(*cat);
  ASSERT_TRUE(w.CreatePlaylist(PathOf("h.asx")));
  w.WriteHeaderWithFolder(name, false, u"a\"b");
  w.WriteInspectedEntry(path, u"</Title> & \"q\"", injected, 1);
  // Covers the controls other than the line feed: \x01 and \x1f in the path, a tab in the title
  // and a carriage return in the author. Each one turns into one blank, so the path comes back
  // with two.
  w.WriteInspectedEntry(u"/card/\x01\x1f.mp3", u"tab\there", u"cr\rlf", 2);
  w.WriteFooter();
  ASSERT_TRUE(w.ClosePlaylist());

  const std::string bytes = ReadFile(dir / "h.asx");
  // The quote and the ">" of the injected text must be escaped, so this raw end of a Ref line may
  // not appear anywhere in the file.
  EXPECT_EQ(bytes.find("/etc/passwd\"/>\n"), std::string::npos);
  EXPECT_NE(bytes.find("<Title>&lt;/Title&gt; &amp; &quot;q&quot;</Title>"), std::string::npos);

  ASSERT_EQ(Load("h.asx"), 0);
  EXPECT_EQ(cat->Albums[0].DisplayName, name);
  EXPECT_EQ(cat->Albums[0].SourceFolder, u"a\"b");
  ASSERT_EQ(cat->TrackCount, 2);
  // Quotes, "&", angle brackets and even ".." come back as given: an absolute path is neither
  // normalised nor shortened.
  EXPECT_EQ(cat->Tracks[0].Href, path);
  EXPECT_EQ(cat->Tracks[0].Title, u"</Title> & \"q\"");
  // The line break has become a blank, and the rest is plain text in the author's field. The text
  // is exactly 29 characters long, so the substr takes all of it.
  EXPECT_EQ(cat->Tracks[0].Author.View(), std::u16string(u"x <Ref href = \"/etc/passwd\"/>").substr(0, 29));
  EXPECT_EQ(cat->Tracks[1].Href, u"/card/  .mp3");
  EXPECT_EQ(cat->Tracks[1].Title, u"tab here");
  EXPECT_EQ(cat->Tracks[1].Author, u"cr lf");
}

// A shortened title is still a usable title, but a shortened path names another file or none. So
// texts are cut and an entry with too long a path is refused.
TEST_F(PlaylistTest, LongTextsAreCutToTheirFieldsButPathsNeverAre) {
  const std::u16string longName(40, u'n');
  // This path has 410 characters. With the 13 characters of '<Ref href = "' and the 3 of '"/>' the
  // line has 426, which is below the 498 that the reader takes as one piece.
  const std::u16string longPath = u"/card/" + std::u16string(400, u'p') + u".mp3";
  // This path has 490 characters and its line would have 506, so the reader would split it and
  // find no closing quote in the first piece.
  const std::u16string tooLong = u"/card/" + std::u16string(480, u'p') + u".mp3";
  EXPECT_TRUE(playlist::HrefFitsLine(longPath));
  EXPECT_FALSE(playlist::HrefFitsLine(tooLong));

  PlaylistWriter w(*cat);
  ASSERT_TRUE(w.CreatePlaylist(PathOf("l.asx")));
  w.WriteHeaderWithFolder(longName, false, std::nullopt);
  EXPECT_TRUE(w.WriteInspectedEntry(longPath, longName, longName, 5));
  EXPECT_FALSE(w.WriteInspectedEntry(tooLong, u"t", u"a", 5));  // could not be read back whole
  w.WriteFooter();
  ASSERT_TRUE(w.ClosePlaylist());

  ASSERT_EQ(Load("l.asx"), 0);
  // 40 characters go in and 29 come out. The title below is cut to the same length.
  EXPECT_EQ(cat->Albums[0].DisplayName.View(), longName.substr(0, 29));
  // Only the accepted entry is in the file: the refused one has left no empty or half-written
  // entry behind.
  ASSERT_EQ(cat->TrackCount, 1);
  EXPECT_EQ(cat->Tracks[0].Href.View(), longPath);
  EXPECT_EQ(cat->Tracks[0].Title.Size(), 29u);
}

TEST_F(PlaylistTest, ReaderEdgeCasesOfTheLineRules) {
  // Each case gives the bytes of a file and what a load makes of them. Two pairs are worth
  // comparing: the marker counts behind the Name but not before it, and an entry without </Entry>
  // runs on into the next one, so that one row with the later title is left.
  struct Case {
    const char* what;
    // A std::string with a stated length can hold NUL bytes. The binary case needs this: its 16
    // bytes begin with a NUL, where a plain literal would end at once.
    std::string bytes;
    // The expected return value: 0 for the first row of the freshly reset catalogue, -1 for a file
    // that is not taken as a playlist.
    int row;
    int marked;
    int titles;
    const char16_t* lastTitle;
  } cases[] = {
      // Element names in any case and blanks around a line, as other tools
      // write them.
      {"capital first line", "<ASX VERSION = \"3.0\" >\n" + kHeader.substr(kHeader.find('\n') + 1), 0, 0, 0, u""},
      {"leading blank before the header", " " + kHeader, 0, 0, 0, u""},
      {"empty file", "", -1, 0, 0, u""},
      {"binary garbage", std::string("\x00\xFF\x13<Asx Version\n", 16), -1, 0, 0, u""},
      {"marker before Name is not seen",
       "<Asx Version = \"3.0\" >\n<Param Name = \"Korvane\" />\n<Param Name = \"Name\" Value = \"A\" />\n</Asx>", 0, 0,
       0, u""},
      {"marker after Name", kHeader + "<Param Name = \"Korvane\" />\n</Asx>", 0, 1, 0, u""},
      // Another tool's file names no album: it takes the file's name.
      {"no Name gives the album of the file",
       "<Asx Version = \"3.0\" >\n<Param Name = \"ZLDPath\" Value = \"\" "
       "/>\n<Entry>\n<Title>t</Title>\n</Entry>\n</Asx>",
       0, 0, 1, u"t"},
      {"Name after a break in the parameter run",
       "<Asx Version = \"3.0\" >\n\n<Param Name = \"Name\" Value = \"A\" />\n</Asx>", 0, 0, 0, u""},
      {"missing </Entry merges two entries, later values win",
       kHeader + "<Entry>\n<Title>one</Title>\n<Author>a</Author>\n<Entry>\n<Title>two</Title>\n</Entry>\n</Asx>", 0, 0,
       1, u"two"},
      {"entry cut off by the end still counts", kHeader + "<Entry>\n<Title>cut</Title>", 0, 0, 1, u"cut"},
      {"entry without field lines gives no row", kHeader + "<Entry>\n<Foo/>\n</Entry>\n</Asx>", 0, 0, 0, u""},
      {"malformed field lines are ignored",
       kHeader + "<Entry>\n<Title no end\n<Ref nothing/>\n<Dur x/>\n</Entry>\n</Asx>", 0, 0, 0, u""},
      {"indented field lines are read",
       kHeader + "<Entry>\n  <Title>x</Title>\n</Entry>\n<Entry>\n<Title>y</Title>\n</Entry>\n</Asx>", 0, 0, 2, u"y"},
      {"Name without Value is skipped",
       "<Asx Version = \"3.0\" >\n<Param Name = \"Name\" />\n"
       "<Param Name = \"Name\" Value = \"B\" />\n</Asx>",
       0, 0, 0, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadBytes(c.bytes), c.row) << c.what;
    if (c.row < 0) {
      // A refused file must not leave a row behind, and the remaining checks would have no row to
      // look at.
      EXPECT_EQ(cat->AlbumCount, 0) << c.what;
      continue;
    }
    EXPECT_EQ(cat->Albums[0].Marked, c.marked) << c.what;
    EXPECT_EQ(cat->TrackCount, c.titles) << c.what;
    if (c.titles > 0) {
      // Looks at the last row, so with two entries, as in the indented case, the count and this
      // title together show that both were read.
      EXPECT_EQ(cat->Tracks[cat->TrackCount - 1].Title, c.lastTitle) << c.what;
    }
  }
}

// A rewrite works from the catalogue: a file holding anything the reader
// did not take whole must be marked so, or the rewrite would lose it.
TEST_F(PlaylistTest, AFileIsWholeOnlyWhenEveryLineWasTakenWhole) {
  const std::string entry = "<Entry>\n<Title>t</Title>\n<Author>a</Author>\n<Ref href = \"/c/t.mp3\"/>\n</Entry>\n";
  // 497 characters of path make a Ref line of 513, which is longer than one piece of 498, so the
  // href cannot be taken whole.
  const std::string longPath = "/c/" + std::string(490, 'p') + ".mp3";
  struct Case {
    const char* what;
    std::string bytes;
    // True means that PartlyLoaded stays unset. Blank lines between entries, Windows line ends and
    // a missing Duration or </Entry> do not count as loss, whereas a line in other letter case or
    // with indentation does, even though it may be read correctly.
    bool whole;
  } cases[] = {
      {"the writer's own form", kHeader + "<Param Name = \"Korvane\" />\n" + entry + entry + "</Asx>", true},
      {"line ends of Windows and blank lines", kHeader + "\r\n" + entry + "  \r\n" + entry + "</Asx>\n\n", true},
      {"an entry without a Duration or an end", kHeader + "<Entry>\n<Title>cut</Title>", true},
      {"a Ref line longer than one piece",
       kHeader + "<Entry>\n<Title>t</Title>\n<Ref href = \"" + longPath + "\"/>\n</Entry>\n</Asx>", false},
      {"a long title line", kHeader + "<Entry>\n<Title>" + std::string(600, 'x') + "</Title>\n</Entry>\n</Asx>", false},
      {"indented entries", kHeader + "  <Entry>\n  <Title>t</Title>\n  </Entry>\n" + entry + "</Asx>", false},
      {"entries in another letter case", kHeader + "<entry>\n<title>t</title>\n</entry>\n</Asx>", false},
      {"a field in another letter case",
       kHeader + "<Entry>\n<Title>t</Title>\n<ref href=\"/c/t.mp3\"/>\n</Entry>\n</Asx>", false},
      {"an element the catalogue does not keep",
       kHeader + "<Entry>\n<Title>t</Title>\n<Param Name = \"Rating\" Value = \"5\" />\n</Entry>\n</Asx>", false},
      {"a malformed field line", kHeader + "<Entry>\n<Title>t</Title>\n<Ref nowhere/>\n</Entry>\n</Asx>", false},
      {"a parameter of another name", kHeader + "<Param Name = \"Banner\" Value = \"x\" />\n" + entry + "</Asx>",
       false},
      {"text behind a NUL", kHeader + "<Entry>\n<Title>t</Title>" + std::string(1, '\0') + "x\n</Entry>\n</Asx>",
       false},
      {"lines after the footer", kHeader + entry + "</Asx>\n<Entry>\n", false},
      // The writer's prefixes with other spacing read the same, and a value
      // cut at a quote or a stray "</" reads as shown: a rewrite keeps it so.
      {"fields without blanks around =",
       kHeader + "<Entry>\n<Ref href=\"/c/t.mp3\"/>\n<Duration value=\"1\"/>\n</Entry>\n</Asx>", true},
      {"a name cut at a quote",
       "<Asx Version = \"3.0\" >\n<Param Name = \"Name\" Value = \"Say \"hi\" & <go>\" />\n" + entry + "</Asx>", true},
      {"a title cut at a stray </", kHeader + "<Entry>\n<Title>a</b</Title>\n</Entry>\n</Asx>", true},
      // Read only thanks to the tolerant rules: rewritten, it would become
      // Korvane's own file.
      {"a first line in capitals", "<ASX VERSION = \"3.0\" >\n" + kHeader.substr(kHeader.find('\n') + 1) + entry,
       false},
      {"a Name in single quotes",
       "<Asx Version = \"3.0\" >\n<Param Name = 'Name' Value = 'Blue' />\n" + entry + "</Asx>", false},
      {"no Name", "<Asx Version = \"3.0\" >\n" + entry + "</Asx>", false},
      {"a blank line before the Name", "<Asx Version = \"3.0\" >\n\n<Param Name = \"Name\" Value = \"A\" />\n</Asx>",
       false},
      {"a marker after a blank line", kHeader + "\n<Param Name = \"Korvane\" />\n" + entry + "</Asx>", false},
      {"a relative href", kHeader + "<Entry>\n<Ref href = \"t.mp3\"/>\n</Entry>\n</Asx>", false},
      {"a relative href leading out", kHeader + "<Entry>\n<Ref href = \"../t.mp3\"/>\n</Entry>\n" + entry + "</Asx>",
       false},
      // Lines that hold more than the reader keeps of them.
      {"two fields on one line", kHeader + "<Entry>\n<Title>t</Title><Author>a</Author>\n</Entry>\n</Asx>", false},
      {"an entry on the first line",
       "<Asx Version = \"3.0\" ><Entry>\n" + kHeader.substr(kHeader.find('\n') + 1) + entry, false},
      {"a field on the entry's line", kHeader + "<Entry><Title>t</Title>\n</Entry>\n</Asx>", false},
      {"an attribute the catalogue does not keep",
       kHeader + "<Entry ClientSkip = \"no\">\n<Title>t</Title>\n</Entry>\n</Asx>", false},
  };
  for (const auto& c : cases) {
    // Stops at the first file that does not load, since the flag of an empty row would say
    // nothing.
    ASSERT_EQ(LoadBytes(c.bytes), 0) << c.what;
    EXPECT_EQ(!cat->Albums[0].PartlyLoaded, c.whole) << c.what;
  }
}

// The order of the header lines matters to the reader: a ZLDPath behind the Name is passed over,
// while the Korvane marker is looked for behind the Name. The writer puts its lines out in just
// this order.
TEST_F(PlaylistTest, ZldPathCountsOnlyBeforeTheName) {
  ASSERT_EQ(LoadBytes("<Asx Version = \"3.0\" >\n<Param Name = \"Name\" Value = \"A\" />\n"
                      "<Param Name = \"ZLDPath\" Value = \"late\" />\n</Asx>"),
            0);
  EXPECT_TRUE(cat->Albums[0].SourceFolder.Empty());
}

// One line, one element, as other tools and people write it.
TEST(AsxElement, OneLineElementsAsToolsAndPeopleWriteThem) {
  const struct {
    const char16_t* line;
    // Expected in lower case whatever the line has, so callers can compare element names directly.
    const char16_t* name;  // nullptr: no element at all
    bool closing;
    // Unset when the end is missing, when a closing tag does not match, when a value has no
    // quotes, or when more text follows the element. What was read up to that point may still be
    // filled in, such as "a" from a line with a title and an author.
    bool complete;
    // Attribute names are in lower case too, but values keep theirs and have their entities
    // resolved. When a name comes twice the first one wins: name='a' NAME='b' gives only
    // "name=a;".
    const char16_t* attributes;  // "name=value;" in order
    const char16_t* text;
  } cases[] = {
      {u"<entry>", u"entry", false, true, u"", u""},
      {u" \t<ENTRY >  ", u"entry", false, true, u"", u""},
      {u"</Entry>", u"entry", true, true, u"", u""},
      {u"</ASX >", u"asx", true, true, u"", u""},
      {u"<ref href = 'a \"b\".mp3' />", u"ref", false, true, u"href=a \"b\".mp3;", u""},
      {u"<REF HREF=\"it's&amp;x.mp3\"/>", u"ref", false, true, u"href=it's&x.mp3;", u""},
      {u"<param\tNAME='Name'\tvalue =\"x\"/>", u"param", false, true, u"name=Name;value=x;", u""},
      {u"<param name='a' NAME='b' value='v'/>", u"param", false, true, u"name=a;value=v;", u""},
      {u"<asx version=\"3.0\">", u"asx", false, true, u"version=3.0;", u""},
      {u"<TITLE>Side A/B</title>", u"title", false, true, u"", u"Side A/B"},
      {u"<Title>a<b &lt;c&gt;</Title >", u"title", false, true, u"", u"a<b <c>"},
      {u"<title></title>", u"title", false, true, u"", u""},
      {u"<title/>", u"title", false, true, u"", u""},
      // Elements whose line says more or less than the element.
      {u"<title>x</author>", u"title", false, false, u"", u"x"},
      {u"<title>x", u"title", false, false, u"", u""},
      {u"<title>a</title><author>b</author>", u"title", false, false, u"", u"a"},
      {u"<ref href=\"x\"/> <ref href=\"y\"/>", u"ref", false, false, u"href=x;", u""},
      {u"<ref href=x.mp3/>", u"ref", false, false, u"", u""},
      {u"<ref href=\"x.mp3", u"ref", false, false, u"", u""},
      {u"<ref", u"ref", false, false, u"", u""},
      {u"</entry x='1'>", u"entry", true, false, u"", u""},
      // No element.
      {u"", nullptr, false, false, u"", u""},
      {u"text", nullptr, false, false, u"", u""},
      {u"< entry>", nullptr, false, false, u"", u""},
      {u"<!-- a comment -->", nullptr, false, false, u"", u""},
      {u"<?xml version=\"1.0\"?>", nullptr, false, false, u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::U8(c.line));
    const auto element = playlist::ReadAsxElement(c.line);
    ASSERT_EQ(element.has_value(), c.name != nullptr);
    // Lines without an element end here, because the fields below may be read only when there is a
    // value.
    if (!element) continue;
    EXPECT_EQ(element->name, c.name);
    EXPECT_EQ(element->closing, c.closing);
    EXPECT_EQ(element->complete, c.complete);
    std::u16string attributes;
    // Joining the attributes into one text checks their number, order, names and values in a
    // single comparison.
    for (const auto& a : element->attributes) attributes += a.name + u"=" + a.value + u";";
    EXPECT_EQ(attributes, c.attributes);
    EXPECT_EQ(element->text, c.text);
  }
}

// Files that other tools and people write: every line whose meaning is
// beyond doubt is read as it says, and the album is never rewritten.
TEST_F(PlaylistTest, ForeignLineFormsAreReadAsTheySay) {
  // What is missing from a file is expected as an empty text or 0, so each case also shows that
  // nothing is filled in from somewhere else. The title and author of the playlist itself, for
  // instance, must not end up in the track.
  struct Case {
    const char* what;
    std::string bytes;
    const char16_t* name;
    const char16_t* folder;
    int marked;
    const char16_t* title;
    const char16_t* author;
    const char16_t* href;
    std::uint32_t duration;
  } cases[] = {
      {"lower case, no blanks",
       "<asx version=\"3.0\">\n<param name=\"Name\" value=\"Lower\"/>\n<entry>\n<title>T</title>\n"
       "<author>A</author>\n<ref href=\"/c/t.mp3\"/>\n<duration value=\"00:01:05\"/>\n</entry>\n</asx>",
       u"Lower", u"", 0, u"T", u"A", u"/c/t.mp3", 65},
      {"capitals and tabs",
       "<ASX VERSION = \"3.0\">\n\t<PARAM NAME = \"Name\" VALUE = \"Caps\" />\n\t<ENTRY>\n\t\t<TITLE>T</TITLE>\n"
       "\t\t<AUTHOR>A</AUTHOR>\n\t\t<REF HREF = \"/c/t.mp3\" />\n\t\t<DURATION VALUE = \"00:00:09.000\" />\n"
       "\t</ENTRY>\n</ASX>",
       u"Caps", u"", 0, u"T", u"A", u"/c/t.mp3", 9},
      {"the writer's lines indented by hand, blanks after them",
       "<Asx Version = \"3.0\" >\n  <Param Name = \"ZLDPath\" Value = \"F\" />  \n"
       "  <Param Name = \"Name\" Value = \"Hand\" />\n  <Param Name = \"Korvane\" />\n  <Entry>\n    "
       "<Title>T</Title>\t\n    <Author>A</Author>\n"
       "    <Ref href = \"/c/t.mp3\"/>\n    <Duration value = \"00:00:02.000\"/>\n  </Entry>\n</Asx>",
       u"Hand", u"F", 1, u"T", u"A", u"/c/t.mp3", 2},
      {"single quotes in the writer's lines",
       "<Asx Version = '3.0' >\n<Param Name = 'ZLDPath' Value = 'F' />\n<Param Name = 'Name' Value = 'Say \"hi\"' />\n"
       "<Param Name = 'Korvane' />\n<Entry>\n<Ref href = '/c/t.mp3'/>\n"
       "<Duration value = '00:00:03.000'/>\n</Entry>\n</Asx>",
       u"Say \"hi\"", u"F", 1, u"", u"", u"/c/t.mp3", 3},
      {"blanks around = and mixed case",
       "<Asx Version = \"3.0\" >\n<pArAm nAmE   =\t'Name'   vAlUe=   \"Mixed\"/>\n<Entry>\n"
       "<rEf HrEf  =  \"/c/t.mp3\"  />\n</eNtRy>\n</Asx>",
       u"Mixed", u"", 0, u"", u"", u"/c/t.mp3", 0},
      {"entities in values read by the tolerant rules",
       "<asx version='3.0'>\n<param name='Name' value='R&amp;B'/>\n<entry>\n<title>&lt;1&gt; &#233;</title>\n"
       "<ref href='/c/a&amp;b.mp3'/>\n</entry>\n</asx>",
       u"R&B", u"", 0, u"<1> \u00e9", u"", u"/c/a&b.mp3", 0},
      {"elements of the playlist that the catalogue does not keep",
       "<asx version=\"3.0\">\n<title>Mix</title>\n<author>Me</author>\n<param name=\"Name\" value=\"Kept\"/>\n"
       "<entry>\n<copyright>c</copyright>\n<title>T</title>\n<moreinfo href=\"http://example.com\"/>\n</entry>\n</asx>",
       u"Kept", u"", 0, u"T", u"", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(LoadBytes(c.bytes), 0);
    const AlbumRecord& album = cat->Albums[0];
    EXPECT_EQ(album.DisplayName, c.name);
    EXPECT_EQ(album.SourceFolder, c.folder);
    EXPECT_EQ(album.Marked, c.marked);
    // Holds for every case, because none of these files is in the writer's own form. The values
    // are correct all the same: the flag speaks of rewriting, not of reading.
    EXPECT_TRUE(album.PartlyLoaded);
    ASSERT_EQ(cat->TrackCount, 1);
    EXPECT_EQ(cat->Tracks[0].Title, c.title);
    EXPECT_EQ(cat->Tracks[0].Author, c.author);
    EXPECT_EQ(cat->Tracks[0].Href, c.href);
    // In seconds: "00:01:05" gives 65, with or without a fraction behind it.
    EXPECT_EQ(cat->Tracks[0].Duration, c.duration);
  }
}

// Where a line leaves doubt, the tolerant rules read nothing of it.
TEST_F(PlaylistTest, LinesInDoubtAreNotRead) {
  // Ends inside an open entry that already has a title. The doubtful lines are added there, and
  // the title shows that the entry itself survives them.
  const std::string head = "<asx version=\"3.0\">\n<param name=\"Name\" value=\"N\"/>\n<entry>\n<title>kept</title>\n";
  const struct {
    const char* what;
    std::string lines;
  } cases[] = {
      {"a value without quotes", "<ref href=/c/t.mp3/>\n"},
      {"an element over two lines", "<ref\nhref=\"/c/t.mp3\"/>\n"},
      {"a closing tag of another element", "<author>x</title>\n"},
      {"two elements on one line", "<author>x</author><ref href=\"/c/t.mp3\"/>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(LoadBytes(head + c.lines + "</entry>\n</asx>"), 0);
    EXPECT_EQ(cat->Albums[0].Marked, 0);
    ASSERT_EQ(cat->TrackCount, 1);
    EXPECT_EQ(cat->Tracks[0].Title, u"kept");
    EXPECT_TRUE(cat->Tracks[0].Author.Empty());
    // In the case with two elements on one line both are dropped, so neither the author nor this
    // href may be filled.
    EXPECT_TRUE(cat->Tracks[0].Href.Empty());
  }
  // The names of our parameters are values, compared as written.
  ASSERT_EQ(LoadBytes("<asx version=\"3.0\">\n<param name=\"name\" value=\"x\"/>\n<param name=\"Name\" value=\"N\"/>\n"
                      "<param name=\"KORVANE\"/>\n</asx>"),
            0);
  // The lower-case "name" parameter comes first, yet its "x" is not taken: element and attribute
  // names ignore letter case, but the value "Name" has to match exactly. For the same reason
  // "KORVANE" is no marker.
  EXPECT_EQ(cat->Albums[0].DisplayName, u"N");
  EXPECT_EQ(cat->Albums[0].Marked, 0);
  // A first line that is no asx element with a version is no playlist.
  for (const char* first : {"<?xml version=\"1.0\"?>", "<asx>", "<asxversion=\"3.0\">", "</asx version=\"3.0\">",
                            "asx version=\"3.0\"", "<Asx"}) {
    // Only the first line is replaced and the rest is a good playlist, so the -1 comes from that
    // line alone.
    EXPECT_EQ(LoadBytes(std::string(first) + "\n" + head.substr(head.find('\n') + 1) + "</entry>\n</asx>"), -1)
        << first;
  }
}

// Other tools write hrefs relative to the playlist, whose folder is the
// card's root: they are taken from there, and never lead above it.
TEST_F(PlaylistTest, RelativeHrefsAreTakenFromThePlaylistsFolder) {
  // Built from the temporary folder, since LoadBytes puts the playlist there. The slash at the end
  // allows the file part to be added directly.
  const std::u16string folder = U16(dir.Path().string()) + u"/";
  // What counts is where the path ends up, not whether it contains "..": "a/../b.mp3" stays inside
  // and is kept, while "a/../../x.mp3" goes one step too far. The entity "&#46;" is resolved
  // before this is judged, so it cannot hide a dot.
  const struct {
    const char* href;
    std::u16string expected;  // empty: the entry is left out
  } cases[] = {
      {"01.mp3", folder + u"01.mp3"},
      {"Road Trip/01 Highway.mp3", folder + u"Road Trip/01 Highway.mp3"},
      {"./a/./b//c.mp3", folder + u"a/b/c.mp3"},
      {"a/../b.mp3", folder + u"b.mp3"},
      {"Evening\\01.mp3", folder + u"Evening/01.mp3"},  // as tools of Windows write them
      {"&#46;&#46;/x.mp3", u""},
      {"../x.mp3", u""},
      {"a/../../x.mp3", u""},
      {"..\\x.mp3", u""},
      {".", u""},
      {"a/..", u""},
      // Places of their own, kept as written.
      {"/media/card/x.mp3", u"/media/card/x.mp3"},
      {"http://example.com/x.mp3", u"http://example.com/x.mp3"},
      {"file:///media/card/x.mp3", u"file:///media/card/x.mp3"},
      {"C:\\Music\\x.mp3", u"C:\\Music\\x.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.href);
    const std::string entry = "<Entry>\n<Title>t</Title>\n<Ref href = \"" + std::string(c.href) + "\"/>\n</Entry>\n";
    // The second entry shows that a refused href costs only its own entry and that reading goes on
    // behind it.
    ASSERT_EQ(LoadBytes(kHeader + entry + "<Entry>\n<Title>next</Title>\n</Entry>\n</Asx>"), 0);
    if (c.expected.empty()) {
      // The refused entry had a title, and still no row is made of it: "next" has moved up to row
      // 0.
      ASSERT_EQ(cat->TrackCount, 1);
      EXPECT_EQ(cat->Tracks[0].Title, u"next");
      EXPECT_TRUE(cat->Albums[0].PartlyLoaded);
    } else {
      ASSERT_EQ(cat->TrackCount, 2);
      EXPECT_EQ(cat->Tracks[0].Href.View(), c.expected);
    }
  }
  // A relative href that no longer fits its field once it is taken from
  // the folder is left out, never cut.
  ASSERT_EQ(LoadBytes(kHeader + "<Entry>\n<Ref href = \"" + std::string(250, 'r') + "/" + std::string(240, 'r') +
                      "\"/>\n</Entry>\n</Asx>"),
            0);
  EXPECT_EQ(cat->TrackCount, 0);
  EXPECT_TRUE(cat->Albums[0].PartlyLoaded);
}

// A playlist without a Name is the album of its file's name, as the file
// spells it; what a Name alone gives (the marker) it does not have.
TEST_F(PlaylistTest, APlaylistWithoutNameTakesItsFilesName) {
  const std::string entries = "<entry>\n<title>t</title>\n</entry>\n</asx>";
  const struct {
    const char* file;
    std::string bytes;
    const char16_t* name;
    const char16_t* folder;
  } cases[] = {
      {"Road Trip.asx", "<asx version=\"3.0\">\n" + entries, u"Road Trip", u""},
      {"LOUD.ASX", "<asx version=\"3.0\">\n<title>Not the name</title>\n" + entries, u"LOUD", u""},
      {"Été.AsX", "<asx version=\"3.0\">\n<param name=\"Banner\" value=\"x\"/>\n" + entries, u"Été", u""},
      {"a.b.asx", "<asx version=\"3.0\">\n<param name=\"Name\"/>\n" + entries, u"a.b", u""},  // a Name without value
      {"no extension", "<asx version=\"3.0\">\n" + entries, u"no extension", u""},
      {"kept.asx",
       "<Asx Version = \"3.0\" >\n<Param Name = \"ZLDPath\" Value = \"F\" />\n<Param Name = \"Korvane\" />\n" + entries,
       u"kept", u"F"},
      {"A name longer than a name can be.asx", "<asx version=\"3.0\">\n" + entries, u"A name longer than a name can",
       u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Written under the name of the case, because LoadBytes would call every file album.asx.
    WriteFile(dir / c.file, c.bytes);
    ASSERT_EQ(Load(c.file), 0);
    EXPECT_EQ(cat->Albums[0].DisplayName, c.name);
    // The folder does not depend on the Name: in the kept.asx case "F" is taken although no Name
    // follows.
    EXPECT_EQ(cat->Albums[0].SourceFolder, c.folder);
    // The kept.asx case does hold a marker line, but without a Name before it the marker has no
    // effect.
    EXPECT_EQ(cat->Albums[0].Marked, 0);
    EXPECT_TRUE(cat->Albums[0].PartlyLoaded);
    ASSERT_EQ(cat->TrackCount, 1);  // the first entry is not lost to the search for a Name
    EXPECT_EQ(cat->Tracks[0].Title, u"t");
  }
}

TEST_F(PlaylistTest, LongLinesAreReadInPiecesOf498) {
  // The second piece of a long line counts as a line of its own.
  const std::string filler(498, 'z');
  // The megabyte of q is 1048576 characters, which makes 2105 full pieces and a rest of 286. None
  // of them is a known element, so they are passed over and the Author still belongs to the same
  // entry.
  const std::string bytes = kHeader + "<Entry>\n" + filler + "<Title>piece</Title>\n" + std::string(1 << 20, 'q') +
                            "\n<Author>after a megabyte</Author>\n</Entry>\n</Asx>";
  ASSERT_EQ(LoadBytes(bytes), 0);
  ASSERT_EQ(cat->TrackCount, 1);
  EXPECT_EQ(cat->Tracks[0].Title, u"piece");
  EXPECT_EQ(cat->Tracks[0].Author, u"after a megabyte");

  // A line of exactly 498 characters is one piece: no empty line follows it
  // to break the parameter run.
  std::string name = "<Param Name = \"Name\" Value = \"N\" />";
  // Blanks bring the line to 498 characters without changing what it says. If the reader gave out
  // an empty piece after it, the marker would stand behind a break and Marked would be 0.
  name += std::string(498 - name.size(), ' ');
  ASSERT_EQ(LoadBytes("<Asx Version = \"3.0\" >\n" + name + "\n<Param Name = \"Korvane\" />\n</Asx>"), 0);
  EXPECT_EQ(cat->Albums[0].Marked, 1);
}

// The same text in five encodings must give the same rows, so differences in byte order, byte
// order mark and line end have to be gone before the line rules apply.
TEST_F(PlaylistTest, ByteFormsOfOtherToolsReadTheSame) {
  const std::u16string body =
      u"<Asx Version = \"3.0\" >\n<Param Name = \"Name\" Value = \"Été\" />\n"
      u"<Entry>\n<Title>Noël</Title>\n<Ref href = \"/c/\U0001F3B5.mp3\"/>\n<Duration value = \"00:00:07.000\"/>\n"
      u"</Entry>\n</Asx>";
  // Encodes the body with a byte order mark in front. The note character lies above U+FFFF and
  // takes two units, so the swapped bytes of a surrogate pair are tested as well.
  auto utf16 = [&](bool le) {
    std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : body) {
      const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
      out += le ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
  };
  std::string crlf = text::U8(body);
  // After the insertion the line feed stands at p + 1. Going on by 2 steps over it, as a smaller
  // step would find the same line feed again and never end.
  for (std::size_t p = 0; (p = crlf.find('\n', p)) != std::string::npos; p += 2) crlf.insert(p, "\r");
  const struct {
    const char* what;
    std::string bytes;
  } forms[] = {
      {"UTF-8", text::U8(body)},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + text::U8(body)},
      {"UTF-16 LE", utf16(true)},
      {"UTF-16 BE", utf16(false)},
      {"CRLF", crlf},
  };
  for (const auto& f : forms) {
    ASSERT_EQ(LoadBytes(f.bytes), 0) << f.what;
    EXPECT_EQ(cat->Albums[0].DisplayName, u"Été") << f.what;
    ASSERT_EQ(cat->TrackCount, 1) << f.what;
    EXPECT_EQ(cat->Tracks[0].Title, u"Noël") << f.what;
    EXPECT_EQ(cat->Tracks[0].Href, u"/c/\U0001F3B5.mp3") << f.what;
    EXPECT_EQ(cat->Tracks[0].Duration, 7u) << f.what;
  }

  // A Windows-1252 line: invalid as UTF-8, read byte by byte.
  ASSERT_EQ(LoadBytes("<Asx Version = \"3.0\" >\n<Param Name = \"Name\" Value = \"\xC9t\xE9 \x80\" />\n</Asx>"), 0);
  EXPECT_EQ(cat->Albums[0].DisplayName, u"Été €");
}

// The first folder of a handset path stands for the card. It is replaced by the storage root, and
// the backslashes become slashes. A path that is only this first folder becomes the root itself,
// with no slash at the end.
TEST_F(PlaylistTest, HandsetHrefsMoveOntoTheStorageRoot) {
  const std::string bytes = kHeader +
                            "<Entry>\n<Ref href = \"\\Storage Card\\Korvane 01\\a.mp3\"/>\n</Entry>\n"
                            "<Entry>\n<Ref href = \"\\Storage Card\"/>\n</Entry>\n"
                            "<Entry>\n<Ref href = \"\\Card\\" +
                            std::string(476, 'x') + "\"/>\n</Entry>\n</Asx>";
  // The third href has 482 characters and its line exactly 498, so it is read in one piece. On
  // this root of 42 characters it grows to 42 + 1 + 476 = 519.
  const std::u16string root = u"/media/user/SD CARD of a rather long label";
  ASSERT_EQ(LoadBytes(bytes, root), 0);
  ASSERT_EQ(cat->TrackCount, 2);  // the third no longer fits once on the root
  EXPECT_EQ(cat->Tracks[0].Href, root + u"/Korvane 01/a.mp3");
  EXPECT_EQ(cat->Tracks[1].Href, root);
  EXPECT_TRUE(cat->Albums[0].PartlyLoaded);  // rewritten, it would lose the third

  ASSERT_EQ(LoadBytes(bytes), 0);  // on a short root all three fit
  EXPECT_EQ(cat->TrackCount, 3);
  // Changed hrefs alone do not make a file partly loaded: no entry was lost.
  EXPECT_FALSE(cat->Albums[0].PartlyLoaded);
}

TEST_F(PlaylistTest, NulCutsTheLineWhereTheWideStringEnds) {
  // The length has to be given, or the string would end at the NUL in the title and the author
  // behind it would not be in the file.
  ASSERT_EQ(
      LoadBytes(kHeader + std::string("<Entry>\n<Title>ab\0cd</Title>\n<Author>ok</Author>\n</Entry>\n</Asx>", 62)), 0);
  // The entry still gets its row, because the Author line is a field that can be read. The NUL
  // ends only its own line, not the file.
  ASSERT_EQ(cat->TrackCount, 1);
  EXPECT_TRUE(cat->Tracks[0].Title.Empty());  // no "</" before the NUL
  EXPECT_EQ(cat->Tracks[0].Author, u"ok");
}

// Where the reading of the file stands, as the kernel has it for the one
// descriptor open on `path`; -1 when none is.
long long ReadOffsetOf(const fs::path& path) {
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    // With an error code, a link that cannot be read gives an empty path instead of an exception.
    // It then matches nothing and the loop goes on.
    std::error_code failed;
    if (fs::read_symlink(fd.path(), failed) != path) continue;
    const std::string info = ReadFile(fs::path("/proc/self/fdinfo") / fd.path().filename());
    // The line has the form "pos:", a tab and the number. The 4 skips "pos:", and stoll skips the
    // tab by itself.
    return std::stoll(info.substr(info.find("pos:") + 4));
  }
  return -1;
}

// Uses LineSource directly, because the question is how far the file has been read after each
// piece, which the rows of a catalogue could not show.
TEST_F(PlaylistTest, ZerosAreNotReadToTheirEndForOnePiece) {
  // A card's .asx of a gigabyte of zeros (sparse, so nothing is written):
  // its first piece must not wait for the end of that one long "line".
  const fs::path zeros = dir / "zeros.asx";
  WriteFile(zeros, "<Asx Version = \"3.0\" >");
  // Growing the file fills it with zeros up to 1 GiB right behind the first tag, with no line
  // break anywhere.
  fs::resize_file(zeros, std::uintmax_t{1} << 30);
  LineSource lines;
  ASSERT_TRUE(lines.Open(zeros.string()));
  std::u16string piece;
  ASSERT_TRUE(lines.Next(piece));
  EXPECT_EQ(piece, u"<Asx Version = \"3.0\" >");
  EXPECT_FALSE(lines.AtEnd());
  // The kernel's offset counts everything fetched so far, including what was read ahead. One
  // megabyte leaves room for buffering and is still a thousandth of the file.
  EXPECT_LE(ReadOffsetOf(zeros), 1 << 20);
  // A second piece has to come just as cheaply: reading goes on from where the first stopped and
  // does not look for the end of the line either.
  ASSERT_TRUE(lines.Next(piece));
  EXPECT_EQ(piece, u"");  // the next segment begins among the zeros
  EXPECT_LE(ReadOffsetOf(zeros), 1 << 20);
}

// Both tables have a fixed size and behave differently when full: surplus tracks are dropped while
// the album still loads, but a surplus album makes the load fail with -1.
TEST_F(PlaylistTest, TablesStayWithinCapacity) {
  std::string many = kHeader;
  for (int i = 0; i < MaxTracks + 20; ++i) many += "<Entry>\n<Title>t" + std::to_string(i) + "</Title>\n</Entry>\n";
  ASSERT_EQ(LoadBytes(many + "</Asx>"), 0);
  EXPECT_EQ(cat->TrackCount, MaxTracks);
  // Titles count from t0, so with 500 rows the last is t499. The first entries are the ones kept,
  // and the 20 beyond them, t500 to t519, are dropped.
  EXPECT_EQ(cat->Tracks[MaxTracks - 1].Title, u"t499");

  WriteFile(dir / "a.asx", kHeader + "</Asx>");
  // This loop calls LoadAlbumFile itself, as Load would reset the catalogue each time and the rows
  // could never pile up.
  ResetCatalogue(*cat);
  PlaylistReader reader(*cat);
  // The one reader serves all the loads, one after another. Loading the same path again gives a
  // new row each time: there is no search for an album already present.
  for (int i = 0; i < MaxAlbums; ++i) EXPECT_EQ(LoadAlbumFile(Context(), reader, PathOf("a.asx")), i);
  EXPECT_EQ(LoadAlbumFile(Context(), reader, PathOf("a.asx")), -1);
  // The refused load has not changed the count.
  EXPECT_EQ(cat->AlbumCount, MaxAlbums);
}

TEST_F(PlaylistTest, OnlyRegularFilesAreOpened) {
  // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
  // so here, so a reader without its own check would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo.asx").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.asx");
  PlaylistReader reader(*cat);
  EXPECT_FALSE(reader.OpenPlaylist(PathOf("fifo.asx")));  // and does not block
  EXPECT_FALSE(reader.OpenPlaylist(PathOf("folder.asx")));
  EXPECT_FALSE(reader.OpenPlaylist(PathOf("missing.asx")));
}

// The text goes to a temporary file in the same folder and takes the place of the old playlist
// only when ClosePlaylist succeeds. Until then the old file must stay as it was, whichever way the
// writing ends.
TEST_F(PlaylistTest, FailedWritesLeaveTheOldPlaylistAndNoTemporaryFile) {
  WriteFile(dir / "keep.asx", "old");
  // Counts by name prefix in the test's folder. If the writer's temporary names change, this
  // prefix has to change too, or the checks for 0 would pass without looking at anything.
  auto tempFiles = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
      if (e.path().filename().string().starts_with(".korvane-tmp-")) ++n;
    return n;
  };
  {
    PlaylistWriter w(*cat);
    ASSERT_TRUE(w.CreatePlaylist(PathOf("keep.asx")));
    w.WriteHeaderWithFolder(u"new", false, std::nullopt);
    // Proves that there is a temporary file at this point, which gives the later count of 0 its
    // meaning.
    EXPECT_EQ(tempFiles(), 1);
    // Never closed: the writer goes away mid-write.
  }
  // Leaving the block has destroyed the writer without a close, and the old contents are still
  // there.
  EXPECT_EQ(ReadFile(dir / "keep.asx"), "old");
  EXPECT_EQ(tempFiles(), 0);

  fs::create_directory(dir / "taken.asx");
  fs::create_directory(dir / "taken.asx" / "inside");
  PlaylistWriter w(*cat);
  // Creating still succeeds with a folder in the way, because the target is not touched before the
  // close. That is why the result of ClosePlaylist has to be checked too.
  ASSERT_TRUE(w.CreatePlaylist(PathOf("taken.asx")));
  w.WriteFooter();
  EXPECT_FALSE(w.ClosePlaylist());  // cannot be renamed over a folder
  EXPECT_EQ(tempFiles(), 0);
  // With no parent folder there is no place for the temporary file, so this fails at creation
  // already.
  EXPECT_FALSE(w.CreatePlaylist(PathOf("no such folder/x.asx")));

  // The same writer is used again after a failed close and a failed create, so neither may leave
  // it in a state that blocks the next playlist.
  ASSERT_TRUE(w.CreatePlaylist(PathOf("keep.asx")));
  w.WriteFooter();
  ASSERT_TRUE(w.ClosePlaylist());
  // The old text is replaced as a whole, and nothing of the abandoned header from the first block
  // has found its way in.
  EXPECT_EQ(ReadFile(dir / "keep.asx"), "</Asx>");
  EXPECT_EQ(tempFiles(), 0);
}

}  // namespace
}  // namespace korvane::catalogue
