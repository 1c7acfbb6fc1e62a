#include "dialogs/album_name_dialog.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "catalogue/album_loader.h"
#include "core/fault_card.h"
#include "private_environment.h"
#include "resources/commands.h"
#include "session/app.h"
#include "temp_dir.h"
#include "text/unicode.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"
#include "ui/ui.h"

namespace korvane::dialogs {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using text::U16;
using ui::vk::Back;
using ui::vk::SoftLeft;
using ui::vk::SoftRight;

constexpr int kSaved = static_cast<int>(resources::command::kConfirm);
constexpr int kCancelled = static_cast<int>(resources::command::kCancel);

// A playlist whose last line has no line end; `name` goes in as written.
std::string Playlist(const std::string& name) {
  return "<Asx Version = \"3.0\" >\n"
         "<Param Name = \"ZLDPath\" Value = \"\" />\n"
         "<Param Name = \"Name\" Value = \"" +
         name +
         "\" />\n"
         "<Param Name = \"Korvane\" />\n"
         "<Entry>\n"
         "<Title>One</Title>\n"
         "<Ref href = \"/music/one.mp3\"/>\n"
         "</Entry>\n"
         "</Asx>";
}

class AlbumNameDialogTest : public ::testing::Test {
 protected:
  AlbumNameDialogTest() {
    fs::create_directories(dir / "card");
    fs::create_directories(dir / "tmp");
    const platform::Environment env = testing::PrivateEnvironment(dir, dir / "card");
    app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    app->tempFolder = U16((dir / "tmp").string() + "/");
    Album("Rock.asx", "Rock");
  }

  // Adds an album row over a playlist file of the card.
  void Album(const std::string& file, const std::string& name) {
    WriteFile(dir / "card" / file, Playlist(name));
    auto& row = app->catalogue->Albums[app->catalogue->AlbumCount++];
    row.PlaylistPath.Assign(U16((dir / "card" / file).string()));
    row.DisplayName.Assign(U16(name));
  }

  // Clears "Rock" from the name box with Back and types `name`.
  void Retype(std::u16string_view name) { events.Press(Back).Press(Back).Press(Back).Press(Back).Type(name); }

  int Run(int row = 0) {
    AlbumNameDialog dialog(ui, *app, row);
    return ui.RunModal(dialog);
  }
  // The run ends by the main window's hand-over cancel once the script
  // gets this far; saving instead would have ended it before.
  void CancelByHandOver() {
    events.Then([&] { app->activeDialog->SendCommand(ui::IdCancel); });
  }

  std::string Screen() { return renderer.Grid().ToString(); }
  std::string Card(const std::string& file) { return ReadFile(dir / "card" / file); }
  std::set<std::string> CardFiles() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "card")) names.insert(e.path().filename().string());
    return names;
  }
  bool TempFolderEmpty() { return fs::is_empty(dir / "tmp"); }

  TempDir dir;
  std::unique_ptr<session::App> app;
  ui::ScriptedEvents events;
  ui::TextGridRenderer renderer{40, 20};
  ui::Ui ui{events, renderer};
};

// The screen of a fresh dialog: title, label, the name box with the caret,
// the hidden file path left out, and the soft keys.
std::string FirstScreen(const std::string& title, const std::string& label, const std::string& keys) {
  return " " + title + "\n " + label + "\nRock_\n" + std::string(16, '\n') + keys;
}

TEST_F(AlbumNameDialogTest, FirstScreenInFrench) {
  app->texts.LanguageOffset = resources::FrenchOffset;
  events.Then([&] {
    EXPECT_EQ(Screen(), FirstScreen("Renommer l'album", "Nouveau titre :", " Enregistrer                    Annuler"));
  });
  CancelByHandOver();
  EXPECT_EQ(Run(), ui::IdCancel);
}

TEST_F(AlbumNameDialogTest, FirstScreenInEnglish) {
  events.Then([&] {
    EXPECT_EQ(Screen(), FirstScreen("Album Rename", "New title:", " Save                            Cancel"));
    EXPECT_EQ(app->activeDialog, ui.Front());
  });
  CancelByHandOver();
  EXPECT_EQ(Run(), ui::IdCancel);
}

TEST_F(AlbumNameDialogTest, RenameWritesTheNewFileWithTheNameEscapedAndRemovesTheOld) {
  Retype(u"Tom & Jerry's");
  events.Press(SoftLeft);
  EXPECT_EQ(Run(), kSaved);
  EXPECT_EQ(CardFiles(), std::set<std::string>{"Tom & Jerry's.asx"});
  EXPECT_EQ(Card("Tom & Jerry's.asx"), Playlist("Tom &amp; Jerry's"));
  EXPECT_TRUE(TempFolderEmpty());
}

// The album was written where the card was mounted before ("/music"): the
// renamed copy names the title's file where the card holds it now.
TEST_F(AlbumNameDialogTest, RenameOfACardThatMovedStoresThePathThatWorks) {
  fs::create_directories(dir / "card/music");
  WriteFile(dir / "card/music/one.mp3", "audio");
  app->LocateStorageRoot();
  ASSERT_EQ(app->storageRoot.View(), U16((dir / "card").string()));
  Retype(u"Jazz");
  events.Press(SoftLeft);
  EXPECT_EQ(Run(), kSaved);
  std::string moved = Playlist("Jazz");
  const std::string old = "/music/one.mp3";
  moved.replace(moved.find(old), old.size(), (dir / "card/music/one.mp3").string());
  EXPECT_EQ(Card("Jazz.asx"), moved);
}

TEST_F(AlbumNameDialogTest, SameNameRewritesInPlaceWithoutAsking) {
  WriteFile(dir / "card" / "Rock.asx", "<Param Name = \"Name\" Value = \"Old\" />\n<Entry>\r\n</Asx>\n");
  events.Press(SoftLeft);
  events.Then([&] { ADD_FAILURE() << "still open:\n" << Screen(); });
  EXPECT_EQ(Run(), kSaved);
  EXPECT_EQ(Card("Rock.asx"), "<Param Name = \"Name\" Value = \"Rock\" />\n<Entry>\n</Asx>\n");
}

// Deep folders copied from a computer make lines longer than the reader's
// pieces: a rename that broke them would leave paths that name no file. Only
// the album's Name parameter changes, never a title that mentions "Name".
TEST_F(AlbumNameDialogTest, RenameCopiesLongLinesWholeAndChangesOnlyTheNameParameter) {
  const std::string longRef = "<Ref href = \"/music/" + std::string(1200, 'd') + "/one.mp3\"/>\n";
  const std::string longTitle = "<Title>" + std::string(700, 't') + "</Title>\n";
  const auto file = [&](const std::string& name) {
    return "<Asx Version = \"3.0\" >\n<Param Name = \"Name\" Value = \"" + name +
           "\" />\n<Entry>\n<Title>\"Name\" of the song</Title>\n" + longTitle + longRef + "</Entry>\n</Asx>";
  };
  WriteFile(dir / "card" / "Rock.asx", file("Rock"));
  app->tempFolder.clear();  // a rename needs no temporary folder
  Retype(u"Jazz");
  events.Press(SoftLeft);
  EXPECT_EQ(Run(), kSaved);
  EXPECT_EQ(CardFiles(), std::set<std::string>{"Jazz.asx"});
  EXPECT_EQ(Card("Jazz.asx"), file("Jazz"));
}

// Other tools' files and hand edits: the rename finds their Name line in
// whatever form the reader takes it, and gives a file without one a Name
// line after its first line; every other line stays as it was.
TEST_F(AlbumNameDialogTest, RenameGivesForeignPlaylistsTheNewNameAndKeepsTheirOtherLines) {
  const std::string jazz = "<Param Name = \"Jazz\" Value = \"\" />";  // never mistaken for the Name line
  const std::string nameLine = "<Param Name = \"Name\" Value = \"Jazz\" />\n";
  const std::string entry = "  <entry>\n    <ref href='one.mp3'/>\n  </entry>\n</asx>";
  const struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"a Name in lower case and single quotes", "<asx version='3.0'>\n  <param name='Name' value='Rock'/>\n" + entry,
       "<asx version='3.0'>\n" + nameLine + entry},
      {"a Name in capitals", "<ASX VERSION=\"3.0\">\n<PARAM NAME = \"Name\" VALUE = \"Rock\" />\n" + entry,
       "<ASX VERSION=\"3.0\">\n" + nameLine + entry},
      {"no Name", "<asx version=\"3.0\">\n\t<title>Mix</title>\n" + jazz + "\n" + entry,
       "<asx version=\"3.0\">\n" + nameLine + "\t<title>Mix</title>\n" + jazz + "\n" + entry},
      {"no Name and a first line without a line end", "<asx version=\"3.0\">", "<asx version=\"3.0\">\n" + nameLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "card" / "Jazz.asx");
    WriteFile(dir / "card" / "Rock.asx", c.before);
    Retype(u"Jazz");
    events.Press(SoftLeft);
    EXPECT_EQ(Run(), kSaved);
    EXPECT_EQ(CardFiles(), std::set<std::string>{"Jazz.asx"});
    EXPECT_EQ(Card("Jazz.asx"), c.after);

    // Read back, the album bears the new name.
    const auto back = std::make_unique<catalogue::Catalogue>();
    catalogue::PlaylistReader reader(*back);
    catalogue::NoDurationEstimates none;
    ASSERT_EQ(catalogue::LoadAlbumFile({*back, none, {}}, reader, U16((dir / "card" / "Jazz.asx").string())), 0);
    EXPECT_EQ(back->Albums[0].DisplayName, u"Jazz");
    fs::rename(dir / "card" / "Jazz.asx", dir / "card" / "Rock.asx");
  }
}

TEST_F(AlbumNameDialogTest, BackErasesOneCharacterOfTheName) {
  events.Press(Back).Then([&] { EXPECT_NE(Screen().find("\nRoc_\n"), std::string::npos) << Screen(); });
  events.Press(SoftLeft);
  EXPECT_EQ(Run(), kSaved);
  EXPECT_EQ(CardFiles(), std::set<std::string>{"Roc.asx"});
}

TEST_F(AlbumNameDialogTest, ClashWithAnotherAlbumAsksAndNoKeepsBoth) {
  Album("Pop.asx", "Pop");
  Retype(u"Pop");
  events.Press(SoftLeft).Then([&] {
    EXPECT_NE(Screen().find("A album with the same name"), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("Do you want to overwrite it ?"), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("(i)"), std::string::npos) << Screen();
    // The caption is the last 20 characters of the new path.
    const std::string path = (dir / "card" / "Pop.asx").string();
    EXPECT_NE(Screen().find("┌ " + path.substr(path.size() - 20) + " ─"), std::string::npos) << Screen();
  });
  events.Press(SoftRight);  // No
  CancelByHandOver();
  EXPECT_EQ(Run(), ui::IdCancel);
  EXPECT_EQ(Card("Rock.asx"), Playlist("Rock"));
  EXPECT_EQ(Card("Pop.asx"), Playlist("Pop"));
  EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(AlbumNameDialogTest, ClashWithAnotherAlbumAndYesReplacesIt) {
  Album("Pop.asx", "Pop");
  Retype(u"Pop");
  events.Press(SoftLeft).Press(SoftLeft);  // Save, Yes
  EXPECT_EQ(Run(), kSaved);
  EXPECT_EQ(CardFiles(), std::set<std::string>{"Pop.asx"});
  EXPECT_EQ(Card("Pop.asx"), Playlist("Pop"));
}

TEST_F(AlbumNameDialogTest, NamesThatAreEmptyOrLeaveTheFolderAreRefusedWithAWarning) {
  struct Case {
    std::int32_t languageOffset;
    std::u16string name;
    std::string warning;
  };
  const Case cases[] = {
      {resources::EnglishOffset, u"", "Enter the album name"},
      {resources::FrenchOffset, u"", "Veuillez saisir un nom d'album"},
      {resources::EnglishOffset, u"a/b", "cannot contain"},
      {resources::EnglishOffset, u"..", "cannot contain"},
      {resources::EnglishOffset, u".", "cannot contain"},
      {resources::FrenchOffset, u"/x", "ne peut contenir"},
      // What exFAT and FAT refuse, said before anything is written.
      {resources::EnglishOffset, u"a:b", "A card cannot hold"},
      {resources::EnglishOffset, u"Why?", "A card cannot hold"},
      {resources::FrenchOffset, u"a\\b", "Une carte ne peut pas"},
      {resources::EnglishOffset, u"Rock.", "A card cannot hold"},
      {resources::EnglishOffset, u"Rock ", "A card cannot hold"},
      {resources::EnglishOffset, std::u16string(252, u'a'), "too long for a card"},
      {resources::FrenchOffset, std::u16string(252, u'\u00e9'), "trop long pour une carte"},
      // Korvane's own files at the root, in any letter case and language.
      {resources::EnglishOffset, u"TEMP", "Korvane's own files"},
      {resources::EnglishOffset, u"myselection", "Korvane's own files"},
      {resources::FrenchOffset, u"MASELECTION", "fichier de Korvane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::U8(c.name));
    app->texts.LanguageOffset = c.languageOffset;
    Retype(c.name);
    events.Press(SoftLeft).Then([&] {
      EXPECT_NE(Screen().find(c.warning), std::string::npos) << Screen();
      EXPECT_NE(Screen().find("(!)"), std::string::npos) << Screen();
    });
    events.Press(ui::vk::Action);  // OK; the dialog stays open
    CancelByHandOver();
    EXPECT_EQ(Run(), ui::IdCancel);
    EXPECT_EQ(CardFiles(), std::set<std::string>{"Rock.asx"});
    EXPECT_EQ(Card("Rock.asx"), Playlist("Rock"));
    EXPECT_TRUE(TempFolderEmpty());
  }
}

TEST_F(AlbumNameDialogTest, FailedWriteLeavesTheOldAlbumAndNoTemporaryFile) {
  fs::create_directories(dir / "card" / "Dir.asx");  // the file system cannot put a file there
  Retype(u"Dir");
  events.Press(SoftLeft).Press(SoftLeft);  // Save, Yes to the clash
  events.Then([&] { EXPECT_NE(Screen().find("SD Card not found"), std::string::npos) << Screen(); });
  events.Press(ui::vk::Action);
  EXPECT_EQ(Run(), kSaved);
  EXPECT_EQ(CardFiles(), (std::set<std::string>{"Dir.asx", "Rock.asx"}));
  EXPECT_TRUE(fs::is_directory(dir / "card" / "Dir.asx"));
  EXPECT_EQ(Card("Rock.asx"), Playlist("Rock"));
  EXPECT_TRUE(TempFolderEmpty());
}

// The longest name a card holds with ".asx" is taken (here 255 bytes, as
// ext4 counts them); one unit more was refused above.
TEST_F(AlbumNameDialogTest, TheLongestNameACardHoldsIsTaken) {
  const std::u16string longest(251, u'a');
  Retype(longest);
  events.Press(SoftLeft);
  EXPECT_EQ(Run(), kSaved);
  EXPECT_EQ(CardFiles(), std::set<std::string>{text::U8(longest) + ".asx"});
}

// A card that refuses to remove the old file (here: a file the kernel
// holds busy as a mount point) keeps the album under both names; the user
// is told so rather than left to find a double.
TEST_F(AlbumNameDialogTest, AnOldFileThatCannotBeRemovedIsToldAndBothNamesStay) {
  const std::string old = (dir / "card" / "Rock.asx").string();
  const int status = testing::RunInChild([&] {
    if (!testing::EnterPrivateMounts() || ::mount(old.c_str(), old.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return testing::kCannotSetUp;
    bool told = false;
    Retype(u"Jazz");
    events.Press(SoftLeft).Then([&] { told = Screen().find("there twice.") != std::string::npos; });
    events.Press(ui::vk::Action);
    const bool saved = Run() == kSaved;
    return told && saved && CardFiles() == std::set<std::string>{"Jazz.asx", "Rock.asx"} ? 0 : 1;
  });
  if (testing::ExitedWith(status, testing::kCannotSetUp)) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_TRUE(testing::ExitedWith(status, 0));
}

TEST_F(AlbumNameDialogTest, MissingPlaylistMakesSaveDoNothing) {
  fs::remove(dir / "card" / "Rock.asx");
  events.Press(SoftLeft);
  CancelByHandOver();
  EXPECT_EQ(Run(), ui::IdCancel);
  EXPECT_TRUE(CardFiles().empty());
  EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(AlbumNameDialogTest, SaveMySelectionMakesAnAlbumOfItsOwn) {
  Album("MySelection.asx", "My Selection");
  app->catalogue->MySelectionIndex = 1;
  events.Press(SoftLeft);
  EXPECT_EQ(Run(app->catalogue->MySelectionIndex), kSaved);
  EXPECT_EQ(CardFiles(), (std::set<std::string>{"My Selection.asx", "Rock.asx"}));
  EXPECT_EQ(Card("My Selection.asx"), Playlist("My Selection"));
}

TEST_F(AlbumNameDialogTest, RightSoftKeyCancelsAndWritesNothing) {
  Retype(u"Jazz");
  events.Press(SoftRight);
  EXPECT_EQ(Run(), kCancelled);
  EXPECT_EQ(CardFiles(), std::set<std::string>{"Rock.asx"});
}

}  // namespace
}  // namespace korvane::dialogs
