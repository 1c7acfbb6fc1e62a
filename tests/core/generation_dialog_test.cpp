#include "dialogs/generation_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/exfat_card.h"
#include "core/field_focus.h"
#include "core/full_card.h"
#include "core/immutable_flag.h"
#include "core/private_environment.h"
#include "core/temp_dir.h"
#include "resources/commands.h"
#include "resources/control_ids.h"
#include "resources/dialog_templates.h"
#include "support/mpeg_bytes.h"
#include "text/unicode.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/scripted_events.h"
#include "ui/text_grid.h"

namespace korvane::dialogs {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;
using ui::vk::Back;
using ui::vk::SoftLeft;
using ui::vk::SoftRight;

namespace id = resources::control::generation;
constexpr int kClosed = static_cast<int>(resources::command::kCancel);  // the right soft key

// 100 MPEG-1 Layer III frames at 128 kbit/s, 44100 Hz: an accepted MP3.
const std::string kMp3 = testing::Frames(0xFFFB9064, 417, 100);

// Keeps every screen drawn, also those drawn while a generation runs.
class RecordingRenderer : public ui::TextGridRenderer {
 public:
  RecordingRenderer() : TextGridRenderer(40, 20) {}
  void EndFrame() override {
    screens.push_back(Grid().ToString());
    TextGridRenderer::EndFrame();
  }
  std::vector<std::string> screens;
};

// A script whose end is asked for, as a termination signal asks it, once
// long work has asked `endAfter` times whether it was.
class EndAskingEvents : public ui::ScriptedEvents {
 public:
  bool EndAsked() override { return endAfter && asked_++ >= *endAfter; }
  std::optional<int> endAfter;

 private:
  int asked_ = 0;
};

// A card in a folder of the test's own.
class FolderCard : public ::testing::Test {
 protected:
  FolderCard() { fs::create_directories(Card()); }
  fs::path Card() const { return holder / "SD CARD"; }

 private:
  testing::TempDir holder;
};

// The application on the card of `CardTest` (a folder, or a real exFAT
// card), in English unless a test says otherwise.
template <class CardTest>
class GenerationDialogOn : public CardTest {
 protected:
  void Put(const std::string& relative, const std::string& bytes = kMp3) {
    fs::create_directories((card / relative).parent_path());
    WriteFile(card / relative, bytes);
  }

  session::App& App(std::int32_t offset = resources::EnglishOffset) {
    const platform::Environment env = testing::PrivateEnvironment(dir, card);
    app = std::make_unique<session::App>(env, platform::SystemCardSource(env));
    app->Start(platform::PrivateTempFolder(env));
    app->settings.LanguageOffset = app->texts.LanguageOffset = offset;
    return *app;
  }

  int Run(std::int32_t offset = resources::EnglishOffset) {
    dialog = std::make_unique<GenerationDialog>(ui, App(offset));
    return ui.RunModal(*dialog);
  }

  std::string Row(int y) { return renderer.Grid().Row(y); }
  std::string Screen() { return renderer.Grid().ToString(); }
  std::u16string TitleBox() const { return std::u16string(dialog->Item(id::kTitle)->Text()); }
  const ui::ListBox& Added() const { return *dialog->ItemAs<ui::ListBox>(id::kAdded); }
  bool SawScreenWith(const std::string& text) const {
    for (const auto& s : renderer.screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // Chooses the source of that text and types `title`, once the dialog is up.
  void Choose(std::u16string_view source, std::u16string_view title) {
    events.Then([this, source = std::u16string(source), title = std::u16string(title)] {
      auto& sources = *dialog->ItemAs<ui::ListBox>(id::kSources);
      for (int i = 0; i < sources.Count(); ++i)
        if (sources.ItemText(i) == source) sources.SetCurSel(i);
      dialog->Item(id::kTitle)->SetText(title);
    });
  }
  std::u16string RootEntry() const { return text::FileNameToUtf16(card.filename().string()); }
  // Generates, expects a message box that starts with `message` and closes it.
  void GenerateAndExpect(const std::string& message) {
    events.Press(SoftLeft).Then([this, message] {
      EXPECT_NE(Screen().find(message), std::string::npos) << message << "\n" << Screen();
    });
    events.Press(ui::vk::Action);
  }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDir dir;  // home, settings and temporary folders
  const fs::path card = this->Card();
  std::unique_ptr<session::App> app;
  std::unique_ptr<GenerationDialog> dialog;
  EndAskingEvents events;
  RecordingRenderer renderer;
  ui::Ui ui{events, renderer};
};

using GenerationDialogTest = GenerationDialogOn<FolderCard>;
using GenerationDialogOnExfat = GenerationDialogOn<testing::ExfatCardTest>;

// --- The first screen ----------------------------------------------------------

struct FirstScreen {
  std::int32_t offset;
  std::vector<std::string> rows;  // rows 0 to 12, then the soft keys
};

TEST_F(GenerationDialogTest, FirstScreenShowsEveryLabelWholeInBothLanguages) {
  Put("Jazz/a.mp3");
  const std::vector<FirstScreen> cases = {
      {resources::FrenchOffset,
       {" Génération de l'album", "Répertoire contenant les titres :", "‹ Jazz                                 ›",
        "Titre de l'album à générer :", "", "Jazz", "[x] Calcul rapide de la durée", "",
        "┌ Résultat ────────────────────────────┐", "│                                      │",
        "│                                      │", "│                                      │",
        "└──────────────────────────────────────┘", " Générer                         Fermer"}},
      {resources::EnglishOffset,
       {" Album Generation", "Folder with music titles", "‹ Jazz                                 ›",
        "Album title to generate :", "", "Jazz", "[x] Quick calculation of duration", "",
        "┌ Result ──────────────────────────────┐", "│                                      │",
        "│                                      │", "│                                      │",
        "└──────────────────────────────────────┘", " Generate                         Close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    events.Then([&] {
      for (int y = 0; y < 13; ++y) EXPECT_EQ(Row(y), c.rows[static_cast<std::size_t>(y)]) << Screen();
      EXPECT_EQ(Row(19), c.rows.back());
      EXPECT_EQ(app->activeDialog, dialog.get());
      EXPECT_EQ(dialog->Focus(), dialog->Item(id::kSources));
      EXPECT_FALSE(dialog->Item(id::kAdded)->Visible());
      EXPECT_FALSE(dialog->Item(id::kAddedSpinner)->Visible());
    });
    events.Press(SoftRight);
    EXPECT_EQ(Run(c.offset), kClosed);
  }
}

// --- Generating ----------------------------------------------------------------

TEST_F(GenerationDialogTest, FolderEntryNamesThePlaylistAfterTheFolderAndTheAlbumAfterTheTypedTitle) {
  Put("Jazz/b.mp3");
  Put("Jazz/a.mp3");
  testing::FocusField(events, ui, id::kTitle);
  events.Press(Back).Press(Back).Press(Back).Press(Back).Type(u"Blue").Press(SoftLeft);
  events.Then([&] {
    const std::string playlist = ReadFile(card / "Jazz.asx");
    EXPECT_NE(playlist.find("<Param Name = \"Name\" Value = \"Blue\" />"), std::string::npos) << playlist;
    EXPECT_NE(playlist.find("<Param Name = \"ZLDPath\" Value = \"Jazz\" />"), std::string::npos) << playlist;
    EXPECT_EQ(Row(10), "│          2 title(s) added :          │");
    EXPECT_TRUE(Row(11).starts_with("│‹ a.mp3 ")) << Screen();  // inside the result's frame
    EXPECT_EQ(dialog->Focus(), dialog->Item(id::kAdded));
    EXPECT_TRUE(dialog->Item(id::kAddedSpinner)->Visible());
    EXPECT_FALSE(ui.WaitCursor());
  });
  events.Press(SoftRight);
  EXPECT_EQ(Run(), kClosed);
  // The work could be followed: each file with its count, the list filling,
  // the busy mark in the title row.
  EXPECT_TRUE(SawScreenWith("In progress... 1 : a.mp3"));
  EXPECT_TRUE(SawScreenWith("In progress... 2 : b.mp3"));
  EXPECT_TRUE(SawScreenWith("[..]"));
}

TEST_F(GenerationDialogTest, RootEntryGathersLooseFilesIntoTheNextFreeKorvaneFolderInFrench) {
  Put("loose.mp3");
  Put("Korvane 01", "a file takes the name too");
  events.Then([&] {
    EXPECT_TRUE(Row(2).starts_with("‹ SD CARD ")) << Screen();
    EXPECT_EQ(TitleBox(), u"Korvane 02");
  });
  events.Press(SoftLeft).Then([&] { EXPECT_NE(Row(10).find("1 titre(s) ajoutés :"), std::string::npos) << Screen(); });
  events.Press(SoftRight);
  Run(resources::FrenchOffset);
  EXPECT_EQ(Names(card / "Korvane 02"), std::vector<std::string>{"loose.mp3"});
  EXPECT_FALSE(fs::exists(card / "loose.mp3"));
  const std::string playlist = ReadFile(card / "Korvane 02.asx");
  EXPECT_NE(playlist.find("Value = \"Korvane 02\""), std::string::npos) << playlist;
  EXPECT_TRUE(SawScreenWith("En cours... 1 : loose.mp3"));
}

TEST_F(GenerationDialogTest, RefusedOverwriteWritesAndMovesNothing) {
  Put("loose.mp3");
  Put("Korvane 01.asx", "old playlist");
  events.Press(SoftLeft).Then([&] {
    EXPECT_NE(Screen().find("(i) A file with the same name"), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("Korvane 01"), std::string::npos);  // the caption
    EXPECT_NE(Screen().find("(i)"), std::string::npos);
  });
  events.Press(SoftRight).Then([&] { EXPECT_EQ(Row(10), "│          Action canceled !           │"); });
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(ReadFile(card / "Korvane 01.asx"), "old playlist");
  EXPECT_TRUE(fs::exists(card / "loose.mp3"));
  EXPECT_FALSE(fs::exists(card / "Korvane 01"));
}

TEST_F(GenerationDialogTest, NoToThePreciseQuestionKeepsTheGatheredFilesAndWritesNoPlaylist) {
  Put("loose.mp3");
  testing::FocusField(events, ui, id::kQuick);
  events.Press(ui::vk::Action);  // untick the quick calculation
  events.Press(SoftLeft).Then([&] { EXPECT_NE(Screen().find("(i) Be careful"), std::string::npos) << Screen(); });
  events.Press(SoftRight).Then([&] {
    EXPECT_EQ(Row(10), "│          Action canceled !           │");
    EXPECT_FALSE(dialog->Item(id::kAdded)->Visible());
  });
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(Names(card / "Korvane 01"), std::vector<std::string>{"loose.mp3"});
  EXPECT_FALSE(fs::exists(card / "Korvane 01.asx"));
}

TEST_F(GenerationDialogTest, YesToThePreciseQuestionGenerates) {
  Put("Jazz/a.mp3");
  testing::FocusField(events, ui, id::kQuick);
  events.Press(ui::vk::Action).Press(SoftLeft).Press(SoftLeft);
  events.Then([&] { EXPECT_EQ(Row(10), "│          1 title(s) added :          │") << Screen(); });
  events.Press(SoftRight);
  Run();
  EXPECT_TRUE(fs::exists(card / "Jazz.asx"));
}

TEST_F(GenerationDialogTest, ASecondGenerationAsksToOverwriteAndListsTheNamesAgain) {
  Put("Jazz/a.mp3");
  events.Press(SoftLeft).Press(SoftLeft).Then(
      [&] { EXPECT_NE(Screen().find("Do you want to overwrite it ?"), std::string::npos) << Screen(); });
  events.Press(SoftLeft).Then([&] { EXPECT_EQ(Added().Count(), 2); });
  events.Press(SoftRight);
  Run();
}

TEST_F(GenerationDialogTest, AnotherSourceReplacesTheTitleAndClearsTheResult) {
  Put("A/a.mp3");
  Put("B/b.mp3");
  testing::FocusField(events, ui, id::kTitle);
  events.Type(u"x").Press(SoftLeft);  // generates "A", focus on the result list
  events.Press(ui::vk::Up).Press(ui::vk::Up).Press(ui::vk::Up).Press(ui::vk::Right).Then([&] {
    EXPECT_EQ(TitleBox(), u"B");
    EXPECT_EQ(Added().Count(), 0);
    EXPECT_FALSE(dialog->Item(id::kAdded)->Visible());
    EXPECT_FALSE(dialog->Item(id::kAddedSpinner)->Visible());
    EXPECT_EQ(dialog->Item(id::kStatus)->Text(), u"");
  });
  events.Press(SoftRight);
  Run();
}

// --- Refusals and messages -------------------------------------------------------

TEST_F(GenerationDialogTest, EmptyTitleIsRefusedWithTheAlbumNameWarning) {
  Put("Jazz/a.mp3");
  testing::FocusField(events, ui, id::kTitle);
  events.Press(Back).Press(Back).Press(Back).Press(Back).Press(SoftLeft).Then([&] {
    EXPECT_NE(Screen().find("(!) Enter the album name"), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("Error"), std::string::npos);
  });
  events.Press(ui::vk::Action).Press(SoftRight);
  EXPECT_EQ(Run(), kClosed);
  EXPECT_FALSE(fs::exists(card / "Jazz.asx"));
}

TEST_F(GenerationDialogTest, RootTitleThatCannotNameAFolderIsRefusedBeforeAnythingMoves) {
  Put("loose.mp3");
  testing::FocusField(events, ui, id::kTitle);
  events.Type(u"/x").Press(SoftLeft).Then([&] {
    EXPECT_NE(Screen().find("(!) This title cannot be used as"), std::string::npos) << Screen();
    EXPECT_EQ(dialog->Item(id::kStatus)->Text(), u"");
  });
  events.Press(ui::vk::Action).Press(SoftRight);
  Run();
  EXPECT_EQ(Names(card), std::vector<std::string>{"loose.mp3"});
}

// A title the card cannot hold, or one that would make one of Korvane's own
// files, is refused with its reason before the loose files move; a folder
// named like the selection's file gives no album either.
TEST_F(GenerationDialogTest, NamesACardRefusesOrKorvaneKeepsAreRefusedBeforeAnythingMoves) {
  Put("loose.mp3");
  Put("MySelection/a.mp3");
  const struct {
    const char16_t* source;
    const char16_t* title;
    const char* message;
  } cases[] = {{u"SD CARD", u"a:b", "(!) A card cannot hold this"},
               {u"SD CARD", u"Mix.", "(!) A card cannot hold this"},
               {u"SD CARD", u"Temp", "(!) This name is one of"},
               {u"SD CARD", u"maselection", "(!) This name is one of"},
               {u"MySelection", u"Anything", "(!) This name is one of"}};
  for (const auto& c : cases) {
    Choose(c.source, c.title);
    events.Press(SoftLeft).Then([&] {
      EXPECT_NE(Screen().find(c.message), std::string::npos) << text::U8(c.title) << "\n" << Screen();
    });
    events.Press(ui::vk::Action);
  }
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(Names(card), (std::vector<std::string>{"MySelection", "loose.mp3"}));
}

// --- A generation from the root is one step -------------------------------------
//
// Gathering the loose files and writing their album either both happen or
// neither: the files go back to the root when a later step fails, and the
// user is told the real cause.

// The folder of a title that exists already is never taken as the album's:
// its titles are not added, and the loose files stay where they are.
TEST_F(GenerationDialogTest, RootTitleOfAnExistingFolderIsRefusedAndMovesNothing) {
  Put("loose.mp3");
  Put("Jazz/a.mp3");
  Choose(RootEntry(), u"Jazz");
  GenerateAndExpect("(X) A folder or file of");
  events.Then([&] {
    EXPECT_EQ(Row(10), "│          Action canceled !           │") << Screen();
    EXPECT_EQ(Added().Count(), 0);
  });
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(Names(card), (std::vector<std::string>{"Jazz", "loose.mp3"}));
  EXPECT_EQ(Names(card / "Jazz"), std::vector<std::string>{"a.mp3"});
}

TEST_F(GenerationDialogTest, RootPlaylistThatCannotBeWrittenPutsTheFilesBackInFrench) {
  Put("loose.mp3");
  fs::create_directory(card / "Korvane 01.asx");  // something of that name that no playlist can replace
  events.Press(SoftLeft).Press(SoftLeft);         // Yes to the overwrite question
  events.Then([&] { EXPECT_NE(Screen().find("(X) L'album n'a pas pu"), std::string::npos) << Screen(); });
  events.Press(ui::vk::Action).Then([&] { EXPECT_NE(Row(10).find("Pas de fichier trouvé"), std::string::npos); });
  events.Press(SoftRight);
  Run(resources::FrenchOffset);
  EXPECT_EQ(Names(card), (std::vector<std::string>{"Korvane 01.asx", "loose.mp3"}));
}

TEST_F(GenerationDialogTest, RootFilesThatCannotAllBeMovedAreAllPutBack) {
  Put("a.mp3");
  Put("b.mp3");
  const testing::ImmutableFlag stuck(card / "b.mp3");
  if (!stuck.Held()) GTEST_SKIP() << "no immutable files here (root on ext4 needed)";
  GenerateAndExpect("(X) A file could not be");
  events.Then([&] { EXPECT_EQ(Row(10), "│          Action canceled !           │") << Screen(); });
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(Names(card), (std::vector<std::string>{"a.mp3", "b.mp3"}));
}

// On a card that ignores letter case, "ROCK" is the folder "Rock": the
// album is not built from that folder's titles over its playlist.
TEST_F(GenerationDialogOnExfat, RootTitleOfAFolderSpeltOtherwiseKeepsThatAlbum) {
  Put("loose.mp3");
  Put("Rock/a.mp3");
  Put("Rock.asx", "the Rock album");
  Choose(RootEntry(), u"ROCK");
  events.Press(SoftLeft).Then([&] { EXPECT_NE(Screen().find("(i) A file with the same name"), std::string::npos); });
  GenerateAndExpect("(X) A folder or file of");  // Yes, overwrite: the folder is still not taken
  events.Then([&] { EXPECT_EQ(Added().Count(), 0); });
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(ReadFile(card / "Rock.asx"), "the Rock album");
  EXPECT_EQ(Names(card), (std::vector<std::string>{"Rock", "Rock.asx", "loose.mp3"}));
  EXPECT_EQ(Names(card / "Rock"), std::vector<std::string>{"a.mp3"});
}

TEST_F(GenerationDialogOnExfat, FullCardSaysTheFolderCouldNotBeMade) {
  Put("loose.mp3");
  ASSERT_TRUE(testing::FillCard(card));
  GenerateAndExpect("(X) The album's folder");
  events.Then([&] { EXPECT_EQ(Row(10), "│          Action canceled !           │") << Screen(); });
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(Names(card), (std::vector<std::string>{"filler", "loose.mp3"}));
}

TEST_F(GenerationDialogOnExfat, CardWithRoomForTheFolderOnlyPutsTheFilesBack) {
  Put("loose.mp3");
  ASSERT_TRUE(testing::FillCard(card, 1));
  GenerateAndExpect("(X) The album could not");
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(Names(card), (std::vector<std::string>{"filler", "loose.mp3"}));
}

TEST_F(GenerationDialogTest, PlaylistThatCannotBeWrittenShowsTheCardErrorThenNoFileFound) {
  Put("Jazz/a.mp3");
  fs::create_directory(card / "Jazz.asx");  // something of that name that no playlist can replace
  events.Press(SoftLeft).Press(SoftLeft).Then(
      [&] { EXPECT_NE(Screen().find("(X) SD Card not found"), std::string::npos) << Screen(); });
  events.Press(ui::vk::Action).Then([&] {
    EXPECT_EQ(Row(10), "│           No file found !            │");
    EXPECT_FALSE(dialog->Item(id::kAdded)->Visible());
  });
  events.Press(SoftRight);
  Run();
}

// A folder the card holds whose name no playlist can give back whole: the
// generation is refused with that reason, not as a card that is missing.
TEST_F(GenerationDialogTest, FolderWhoseNameCannotBeAnAlbumNameSaysWhy) {
  for (const std::string folder : {"Live\nTapes", "Caf\xe9"}) {
    SCOPED_TRACE(folder);
    Put(folder + "/a.mp3");
    for (const auto& [offset, message] : {std::pair{resources::EnglishOffset, "(!) This name cannot become"},
                                          std::pair{resources::FrenchOffset, "(!) Ce nom ne peut pas devenir"}}) {
      GenerateAndExpect(message);
      events.Then([&] { EXPECT_EQ(dialog->Item(id::kStatus)->Text(), u""); }).Press(SoftRight);
      Run(offset);
    }
    EXPECT_FALSE(SawScreenWith("SD Card not found"));
    EXPECT_FALSE(SawScreenWith("SD Card introuvable"));
    EXPECT_EQ(Names(card), std::vector<std::string>{folder});
    fs::remove_all(card / folder);
  }
}

TEST_F(GenerationDialogTest, FolderWithoutAcceptedFilesSaysNoFileFound) {
  Put("Jazz/a.mp3", "not audio");
  events.Press(SoftLeft).Then([&] { EXPECT_EQ(Row(10), "│           No file found !            │"); });
  events.Press(SoftRight);
  Run();
  EXPECT_FALSE(fs::exists(card / "Jazz.asx"));
}

TEST_F(GenerationDialogTest, NoSourceToGenerateFromBeeps) {
  events.Press(SoftLeft).Then([&] { EXPECT_EQ(renderer.Beeps(), 1); });
  events.Press(SoftRight);
  Run();
  EXPECT_EQ(TitleBox(), u"");
}

// --- The end of the program asked for during a generation -----------------------

// The end comes at the next file: the old playlist stays whole, nothing more
// is asked or told, and the dialog closes with the session.
TEST_F(GenerationDialogTest, EndAskedDuringAGenerationKeepsTheOldPlaylist) {
  Put("Jazz/a.mp3");
  Put("Jazz/b.mp3");
  Put("Jazz.asx", "old playlist");
  events.endAfter = 1;
  events.Press(SoftLeft).Press(SoftLeft);  // generate, then Yes to the overwrite question
  events.Then([&] { EXPECT_EQ(Added().Count(), 1); }).Close();
  EXPECT_EQ(Run(), ui::IdCancel);
  EXPECT_EQ(ReadFile(card / "Jazz.asx"), "old playlist");
  EXPECT_EQ(Names(card), (std::vector<std::string>{"Jazz", "Jazz.asx"}));
  EXPECT_FALSE(SawScreenWith("No file found"));
  EXPECT_FALSE(SawScreenWith("(X)"));
}

// From the root, the files gathered stay in their new folder: putting them
// back would keep the end waiting.
TEST_F(GenerationDialogTest, EndAskedDuringAGenerationFromTheRootLeavesTheFilesGathered) {
  Put("a.mp3");
  Put("b.mp3");
  events.endAfter = 1;
  events.Press(SoftLeft).Close();
  EXPECT_EQ(Run(), ui::IdCancel);
  EXPECT_EQ(Names(card), std::vector<std::string>{"Korvane 01"});
  EXPECT_EQ(Names(card / "Korvane 01"), (std::vector<std::string>{"a.mp3", "b.mp3"}));
  EXPECT_FALSE(SawScreenWith("(X)"));
}

// --- Keys and closing -------------------------------------------------------------

TEST_F(GenerationDialogTest, BackErasesOneCharacterInTheTitleBoxOnRelease) {
  Put("Jazz/a.mp3");
  testing::FocusField(events, ui, id::kTitle);
  events.Down(Back).Then([&] { EXPECT_EQ(TitleBox(), u"Jazz"); });
  events.Up(Back).Then([&] { EXPECT_EQ(TitleBox(), u"Jaz"); });
  events.Press(SoftRight);
  EXPECT_EQ(Run(), kClosed);
}

struct Closing {
  const char* what;
  ui::VirtualKey key;
  int result;
};

TEST_F(GenerationDialogTest, ClosesWithTheCommandThatEndedIt) {
  Put("Jazz/a.mp3");
  for (const Closing& c :
       {Closing{"right soft key", SoftRight, kClosed}, Closing{"Back on the source list", Back, 2}}) {
    SCOPED_TRACE(c.what);
    events.Press(c.key);
    EXPECT_EQ(Run(), c.result);
  }
}

// The main window's part in a hand-over: it cancels the dialog in front.
class HandOverHarness : public ui::Dialog {
 public:
  HandOverHarness(ui::Ui& ui, GenerationDialog& dialog, session::App& app)
      : Dialog(ui, *resources::FindDialogTemplate(119)), dialog_(dialog), app_(app) {}
  bool OnInit() override {
    PostCommand(1);
    return true;
  }
  void OnCommand(std::uint32_t) override {
    result = GetUi().RunModal(dialog_);
    EndDialog(0);
  }
  void OnHandOver() override { app_.activeDialog->SendCommand(ui::IdCancel); }
  int result = 0;

 private:
  GenerationDialog& dialog_;
  session::App& app_;
};

TEST_F(GenerationDialogTest, HandOverCancelsTheDialog) {
  Put("Jazz/a.mp3");
  dialog = std::make_unique<GenerationDialog>(ui, App());
  HandOverHarness harness(ui, *dialog, *app);
  events.Then([&] { EXPECT_EQ(app->activeDialog, dialog.get()); }).HandOver();
  ui.RunModal(harness);
  EXPECT_EQ(harness.result, ui::IdCancel);
}

}  // namespace
}  // namespace korvane::dialogs
