// Finding albums and titles by typing in the main window's tree, on a small
// card whose names differ by case, accents, ligatures and artists.
#include "shell/find_as_you_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/app_on_card.h"
#include "resources/menus.h"
#include "shell/keypad.h"
#include "shell/main_window.h"
#include "ui/keys.h"

namespace korvane::shell {
namespace {

using namespace std::chrono_literals;
using testing::EntryText;
using testing::PlaylistText;
namespace vk = ui::vk;

constexpr int kStatusRow = 18;  // of the 40 x 20 screen

class FindAsYouTypeTest : public ::testing::Test, public testing::AppOnCard {
 protected:
  FindAsYouTypeTest() {
    // In the tree: Été 2024, Soleil, Plage, Hiver, Noël blanc, Neige, Mix,
    // Ete indien, Cœur, AC/DC Live, Thunder, Rock, Song (live), L'amour. The
    // caret starts on Été 2024.
    Write("a.asx", "Été 2024", {{"Soleil", "Ann"}, {"Plage", "Ann"}});
    Write("b.asx", "Hiver", {{"Noël blanc", "Bob"}, {"Neige", "Ann"}});
    Write("c.asx", "Mix", {{"Ete indien", "Zoë Straße"}, {"Cœur", "Ann"}});
    Write("d.asx", "AC/DC Live", {{"Thunder", "Ann"}});
    Write("e.asx", "Rock", {{"Song (live)", "Ann"}, {"L'amour", "Ann"}});
  }

  void Write(const std::string& file, const std::string& name,
             const std::vector<std::pair<std::string, std::string>>& titles) {
    std::vector<EntryText> entries;
    for (const auto& [title, author] : titles) entries.push_back({title, author, (card / "x.mp3").string(), 205});
    testing::WriteFile(card / file, PlaylistText(name, false, entries));
  }

  // A main window on a fresh screen, its clock at `now`.
  MainWindow& Open() {
    window.reset();  // before the screen it runs on
    NewScreen();
    window = std::make_unique<MainWindow>(screen->ui, *app, [this] { return now; });
    return *window;
  }
  void Run() { screen->ui.RunModal(*window); }

  // The text of the caret item, without a title's duration.
  std::string Caret() const {
    const ui::TreeView& tree = window->Tree();
    const std::string text = text::U8(tree.ItemText(tree.GetNextItem(ui::kNoItem, ui::TreeRelation::Caret)));
    return text.substr(0, text.rfind(" ("));
  }
  bool CaretAlbumOpen() const {
    const ui::TreeView& tree = window->Tree();
    const ui::ItemHandle album =
        tree.GetNextItem(tree.GetNextItem(ui::kNoItem, ui::TreeRelation::Caret), ui::TreeRelation::Parent);
    return album != ui::kNoItem && tree.IsExpanded(album);
  }
  // The status line, without the blanks that centre it.
  std::string Status() {
    const std::string row = Row(kStatusRow);
    const auto first = row.find_first_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1);
  }

  // A search on the card's tree, without a window.
  struct TreeAlone {
    TreeAlone(catalogue::Catalogue& tables, FindAsYouType::Now clock) : shown(tables, tree), find(shown, clock) {
      shown.BuildCatalogueTree();
    }
    ui::TreeView tree{157};
    catalogue::CatalogueTree shown;
    FindAsYouType find;
  };

  FindAsYouType::Clock::time_point now{};
  std::unique_ptr<MainWindow> window;
};

TEST_F(FindAsYouTypeTest, TypingFindsTheNextAlbumOrTitleByNameOrArtistWhateverCaseAndAccents) {
  struct Case {
    const char16_t* typed;
    const char* caret;
    bool title;  // in its album, opened
    const char* why;
  };
  const Case cases[] = {
      {u"hiver", "Hiver", false, "an album by its name"},
      {u"HiVeR", "Hiver", false, "case ignored"},
      {u"noel", "Noël blanc", true, "a title, its accent ignored, in a closed album"},
      {u"NOËL B", "Noël blanc", true, "accent typed, blank typed"},
      {u"bob", "Noël blanc", true, "a title by its artist"},
      {u"zoe", "Ete indien", true, "an artist with an accent"},
      {u"strasse", "Ete indien", true, "ß spelt ss"},
      {u"coeur", "Cœur", true, "œ spelt oe"},
      {u"ete", "Ete indien", true, "the next match, after the caret's own album"},
      {u"mix", "Mix", false, "an album whose titles hold no such text"},
      {u"ac/dc", "AC/DC Live", false, "punctuation"},
      {u"thunder", "Thunder", true, "a title of another album"},
      {u"(live)", "Song (live)", true, "brackets of the name, not of the duration"},
      {u"'", "L'amour", true, "an apostrophe of the name, not of a duration"},
  };
  for (const Case& c : cases) {
    Open();
    Events().Type(c.typed).Then([&] {
      EXPECT_EQ(Caret(), c.caret) << c.why;
      EXPECT_EQ(CaretAlbumOpen(), c.title) << c.why;
      EXPECT_EQ(Status(), "Find: " + text::U8(c.typed)) << c.why;
    });
    Run();
  }
}

TEST_F(FindAsYouTypeTest, NoMatchKeepsTheCaretAndSaysSoInBothLanguages) {
  for (const auto& language : {std::pair{resources::EnglishOffset, "Find: hivers (no match)"},
                               std::pair{resources::FrenchOffset, "Recherche : hivers (introuvable)"}}) {
    SetLanguage(language.first);
    Open();
    Events().Type(u"hivers").Then([&] {
      EXPECT_EQ(Caret(), "Hiver") << "the last match stays";
      EXPECT_EQ(Status(), language.second);
    });
    Run();
  }
  SetLanguage(resources::EnglishOffset);
  Open();
  Events().Type(u"qz").Then([&] {
    EXPECT_EQ(Caret(), "Été 2024");
    EXPECT_EQ(Status(), "Find: qz (no match)");
  });
  Run();
}

TEST_F(FindAsYouTypeTest, DownAndTheSameTextTypedAgainGoToTheNextMatchRoundTheEnd) {
  Open();
  Events().Type(u"ete").Then([&] { EXPECT_EQ(Caret(), "Ete indien"); });
  Events().Press(vk::Down).Then([&] {
    EXPECT_EQ(Caret(), "Été 2024") << "round the end";
    EXPECT_EQ(Status(), "Find: ete");
  });
  Events().Press(vk::Down).Then([&] { EXPECT_EQ(Caret(), "Ete indien"); });
  Events().Then([&] { now += FindAsYouType::kClearAfter; }).WakeUp();
  Events().Type(u"ete").Then([&] { EXPECT_EQ(Caret(), "Été 2024") << "typed again after it cleared"; });
  Run();
}

TEST_F(FindAsYouTypeTest, BackspaceTakesACharacterBackAndEndsAnEmptySearch) {
  Open();
  Events().Type(u"hiverx").Then([&] { EXPECT_EQ(Status(), "Find: hiverx (no match)"); });
  Events().Press(vk::Back, ui::kBackspaceText).Then([&] {
    EXPECT_EQ(Status(), "Find: hiver");
    EXPECT_EQ(Caret(), "Hiver");
  });
  for (int i = 0; i < 5; ++i) Events().Press(vk::Back, ui::kBackspaceText);
  Events().Then([&] {
    EXPECT_EQ(Status(), "Find:");
    EXPECT_EQ(Caret(), "Hiver") << "an empty text moves nothing";
  });
  Events().Press(vk::Back, ui::kBackspaceText).Then([&] {
    EXPECT_EQ(Status().find("Find"), std::string::npos) << Status();
    EXPECT_FALSE(window->Ended());
  });
  Run();
}

TEST_F(FindAsYouTypeTest, BackClearsTheTextAndDoesNothingElse) {
  Open();
  Events().Type(u"noel").Press(vk::Back).Then([&] {
    EXPECT_EQ(Status().find("Find"), std::string::npos) << Status();
    EXPECT_EQ(Caret(), "Noël blanc");
    EXPECT_FALSE(window->Ended());
  });
  // The next letters start afresh, after the caret.
  Events().Type(u"n").Then([&] { EXPECT_EQ(Caret(), "Neige"); });
  Run();
}

TEST_F(FindAsYouTypeTest, TheTextClearsTwoSecondsAfterTheLastKey) {
  Open();
  Events().Type(u"hi").Then([&] {
    EXPECT_EQ(Status(), "Find: hi");
    EXPECT_EQ(Events().WakeAsked(), FindAsYouType::kClearAfter);
  });
  Events().Then([&] { now += 1500ms; }).Type(u"v").Then([&] {
    EXPECT_EQ(Status(), "Find: hiv") << "each key starts the two seconds again";
  });
  Events().Then([&] { now += 1999ms; }).WakeUp().Then([&] {
    EXPECT_EQ(Status(), "Find: hiv");
    EXPECT_EQ(Events().WakeAsked(), 1ms) << "woken early, it asks for the rest";
  });
  Events().Then([&] { now += 1ms; }).WakeUp().Then([&] {
    EXPECT_EQ(Status().find("Find"), std::string::npos) << Status();
    EXPECT_EQ(Caret(), "Hiver");
  });
  // Without a wake-up, a key after two seconds starts a new text.
  Events().Type(u"mi").Then([&] { now += 2s; }).Type(u"q").Then([&] { EXPECT_EQ(Status(), "Find: q (no match)"); });
  Run();
}

TEST_F(FindAsYouTypeTest, SlashStartsAnEmptySearchAndIsTypedOnceOneShows) {
  Open();
  Events().Type(u"/").Then([&] {
    EXPECT_EQ(Status(), "Find:");
    EXPECT_EQ(Caret(), "Été 2024");
  });
  Events().Type(u"ac/dc").Then([&] { EXPECT_EQ(Caret(), "AC/DC Live"); });
  Run();
}

TEST_F(FindAsYouTypeTest, OtherKeysKeepTheirMeaningAndEndTheSearch) {
  Open();
  // Key 2 ticks the title found.
  Events().Type(u"noel").Press(ui::DigitKey(2)).Then([&] {
    EXPECT_EQ(app->catalogue->Totals.CheckedCount, 1);
    EXPECT_EQ(Status().find("Find"), std::string::npos) << Status();
  });
  // Up moves the caret up; Down with no text moves it down.
  Events().Type(u"neige").Press(vk::Up).Then([&] { EXPECT_EQ(Caret(), "Noël blanc"); });
  Events().Type(u"/").Press(vk::Down).Then([&] {
    EXPECT_EQ(Caret(), "Neige");
    EXPECT_EQ(Status().find("Find"), std::string::npos) << Status();
  });
  // Star unticks, with or without a search.
  Events().Type(u"noel").Press(vk::Star).Then([&] { EXPECT_EQ(app->catalogue->Totals.CheckedCount, 0); });
  Run();
}

// Every key the tree and the keypad answer is left to them, and ends a
// search that shows: only Down with a text and Back are the search's.
TEST_F(FindAsYouTypeTest, EveryKeyOfTheTreeAndTheKeypadIsLeftToThem) {
  Load();
  TreeAlone alone(*app->catalogue, [this] { return now; });
  FindAsYouType& find = alone.find;
  std::vector<ui::KeyEvent> others;
  for (const KeypadKey& key : KeypadKeys()) others.push_back({key.key, 0, false});
  for (int digit = 0; digit <= 9; ++digit)
    others.push_back({ui::DigitKey(digit), static_cast<char32_t>(U'0' + digit), false});
  for (const ui::VirtualKey key : {vk::Up, vk::Left, vk::Right, vk::Action, vk::SoftLeft, vk::SoftRight, vk::Record,
                                   vk::Home, vk::End, vk::Delete})
    others.push_back({key, 0, false});
  others.push_back({vk::Star, U'*', false});
  others.push_back({vk::Pound, U'#', false});
  for (const ui::KeyEvent& key : others) {
    EXPECT_FALSE(find.OnKey(key)) << "with no search: " << key.key;
    ASSERT_TRUE(find.OnKey({vk::None, U'h', false}));
    EXPECT_FALSE(find.OnKey(key)) << key.key;
    EXPECT_FALSE(find.Active()) << key.key;
  }
  // Back, Backspace and Down are the tree's when no search shows.
  for (const ui::KeyEvent& key :
       {ui::KeyEvent{vk::Back}, ui::KeyEvent{vk::Back, ui::kBackspaceText}, ui::KeyEvent{vk::Down}})
    EXPECT_FALSE(find.OnKey(key)) << key.key;
  // A release is nobody's.
  EXPECT_FALSE(find.OnKey({vk::None, U'h', true}));
}

// A key held down takes its characters but stops growing the text once it
// is longer than any name could hold.
TEST_F(FindAsYouTypeTest, AKeyHeldDownStopsGrowingTheText) {
  Load();
  TreeAlone alone(*app->catalogue, [this] { return now; });
  FindAsYouType& find = alone.find;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(find.OnKey({vk::None, U'a', false}));
  EXPECT_EQ(find.Typed(), std::u16string(4 * catalogue::NameChars, u'a'));
  EXPECT_FALSE(find.Found());
}

TEST_F(FindAsYouTypeTest, AnOpenMenuStillTakesTheLetters) {
  Open();
  Events().Press(vk::SoftLeft).Type(u"mix").Then([&] {
    EXPECT_EQ(Status().find("Find"), std::string::npos) << Screen();
    EXPECT_EQ(Caret(), "Été 2024");
  });
  Events().Press(vk::Back).Type(u"mix").Then([&] { EXPECT_EQ(Caret(), "Mix"); });
  Run();
}

}  // namespace
}  // namespace korvane::shell
