/*
 * Checks how the shell finds, starts, feeds and closes the media player, with simulated windows
 * and a recording opener in place of a real desktop. The fixture puts both into the application as
 * plain pointers. A test calls a bridge function, then compares the messages the windows received
 * and the paths the opener was given with the expected lists. Where a message box or the main
 * window takes part, the keys and checks are queued as events first, since the call under test
 * reads them while it runs. Messages add up over a test, so later expectations include the earlier
 * ones.
 */
#include "shell/player_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/app_on_card.h"
#include "platform/simulated_window_system.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "text/unicode.h"

namespace korvane::shell {
namespace {

using platform::SentMessage;
using platform::SimulatedWindow;
using platform::WindowMessage;

// Width and height differ on purpose: a window of kH by kW must fail the full-screen test, which a
// square area could not show.
constexpr int kW = 176, kH = 180;  // a full-screen window's client area

// Stands in for the desktop. It accepts every document, so a path in `opened` proves that the
// bridge chose the opener over a message to a window. Tests fill `sessions` and `failures`
// beforehand to act out programs that were started here or that failed to start.
struct RecordingOpener : platform::DocumentOpener {
  bool OpenDocument(std::u16string_view path) override {
    opened.emplace_back(path);
    return true;
  }
  bool StartedSession(std::int64_t session) const override {
    return std::find(sessions.begin(), sessions.end(), session) != sessions.end();
  }
  // Reading takes the count away: with failures at 1 the first call returns 1 and the next returns
  // 0. The tests rely on this to see that a failure was collected.
  int TakeFailedStarts() override { return std::exchange(failures, 0); }
  std::vector<std::u16string> opened;
  std::vector<std::int64_t> sessions;  // of the programs "started"
  int failures = 0;                    // of the starts, told on the next TakeFailedStarts
};

// An application on a card of two albums, with simulated windows and a
// recording opener in place of the desktop.
class PlayerBridgeTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the application can take their addresses. The
  // albums are only described here; a test that reads the catalogue directly calls card.Load()
  // itself, while those going through the main window do not.
  PlayerBridgeTest() {
    card.Album("a.asx", "Blue", false, {{"Intro", 205}, {"Outro", 60}});
    card.Album("b.asx", "Mix", false, {{"Alone", 3845}});
    app().windows = &windows;
    app().opener = &opener;
  }
  session::App& app() { return *card.app; }
  // Class and title are those FindPlayerWindow looks for under the default settings. With
  // closesOnRequest false the window stays after a Close message, which is how the second attempt
  // of ClosePlayer is reached.
  platform::WindowHandle AddPlayer(bool closesOnRequest = true) {
    return windows.Add({u"WMP8.0 for SmartPhone", u"Windows Media", kW, kH, true, true, closesOnRequest});
  }
  // The remaining members keep their defaults, and the tests count on such a window being a close
  // candidate unless its title is one of those kept.
  platform::WindowHandle AddFullScreen(std::u16string title) { return windows.Add({u"App", std::move(title), kW, kH}); }
  // Plays `file` with a screen whose script answers a question with `key`;
  // `asked` tells whether the question came.
  void PlayAnswering(ui::VirtualKey key, const std::u16string& file, bool& asked) {
    ui::Ui& ui = card.NewScreen();
    // Queued before PlayPlaylist is called, because that call returns only after a question has
    // been answered. If no question comes, nobody reads the event and `asked` keeps the value the
    // caller gave it, so a caller expecting no question must pass it in as false.
    card.Events().Then([&] {
      asked = true;
      EXPECT_NE(card.Screen().find("Stop non system applications"), std::string::npos) << card.Screen();
      EXPECT_NE(card.Screen().find("KORVANE"), std::string::npos) << card.Screen();
    });
    card.Events().Press(key);
    PlayPlaylist(app(), ui, file);
  }

  // The messages sent of one kind, in order.
  std::vector<SentMessage> Sent(WindowMessage kind) const {
    // A copy filtered by kind: the order of sending is kept, and messages sent afterwards do not
    // change a list already taken.
    std::vector<SentMessage> sent;
    for (const SentMessage& m : windows.Messages())
      if (m.message == kind) sent.push_back(m);
    return sent;
  }

  testing::AppOnCard card;
  platform::SimulatedWindowSystem windows;
  RecordingOpener opener;
};

// Each row changes one thing about a window that qualifies, so a failing row points at the rule
// that broke. The size has to match exactly: one pixel less in width or one more in height is
// enough to spare the window. The second argument is the application's own window title, kept like
// the fixed ones.
TEST(PlayerBridgeCandidateTest, OnlyTitledFullScreenWindowsOfOthersAreClosed) {
  const std::u16string own = u"Korvane Explorer";
  const std::u16string k49(49, u'k');
  struct Case {
    platform::WindowInfo window;
    bool candidate;
  };
  const Case cases[] = {
      {{1, u"c", u"Notes", true, true, kW, kH}, true},
      // hidden, disabled, untitled or not full-screen: never closed
      {{1, u"c", u"Notes", false, true, kW, kH}, false},
      {{1, u"c", u"Notes", true, false, kW, kH}, false},
      {{1, u"c", u"", true, true, kW, kH}, false},
      {{1, u"c", u"Notes", true, true, kW - 1, kH}, false},
      {{1, u"c", u"Notes", true, true, kW, kH + 1}, false},
      {{1, u"c", u"Notes", true, true, kH, kW}, false},
      // the kept titles in any case, whole titles only
      {{1, u"c", u"ActiveSync", true, true, kW, kH}, false},
      {{1, u"c", u"aCTIVEsYNC", true, true, kW, kH}, false},
      {{1, u"c", u"ActiveSync 2", true, true, kW, kH}, true},
      {{1, u"c", u"WINDOWS MEDIA", true, true, kW, kH}, false},
      {{1, u"c", u"Windows Media Player", true, true, kW, kH}, true},
      {{1, u"c", u"korvane EXPLORER", true, true, kW, kH}, false},
      {{1, u"c", u"Korvane", true, true, kW, kH}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCloseCandidate(c.window, own), c.candidate) << text::U8(c.window.title);
  // A title over 49 characters takes part with its first 49 only.
  EXPECT_FALSE(IsCloseCandidate({1, u"c", std::u16string(49, u'K') + u"tail", true, true, kW, kH}, k49));
  // Here the first 49 characters are 48 times K and the t of "tail", which differ from 49 times k,
  // so the titles do not match and the window may be closed. One K more, as in the line above, and
  // the cut titles are equal.
  EXPECT_TRUE(IsCloseCandidate({1, u"c", std::u16string(48, u'K') + u"tail", true, true, kW, kH}, k49));
}

// Notes would be a candidate, so the silence here comes from the setting being off and not from a
// lack of windows to close.
TEST_F(PlayerBridgeTest, CloseOthersFirstOffExaminesNoWindowAndAsksNothing) {
  AddFullScreen(u"Notes");
  bool asked = false;
  PlayAnswering(ui::vk::SoftLeft, u"/card/x.asx", asked);
  EXPECT_FALSE(asked);
  EXPECT_LE(windows.Enumerations(), 1);  // only the look for a running player
  EXPECT_TRUE(windows.Messages().empty());
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{u"/card/x.asx"});
  // The flag goes up once something was handed to the opener. CloseHelpBrowser looks at it later
  // to decide whether there is any browser to search for.
  EXPECT_TRUE(app().shellLaunched);
}

// Each window is spared for its own reason: the player and the two others by title, the last by
// its size of 100 by 100. With no candidate left the question is skipped altogether, even though
// the setting is on.
TEST_F(PlayerBridgeTest, OnlyThePlayerSyncAndKorvaneOpenAsksNothing) {
  app().settings.CloseOthersFirst = true;
  AddPlayer();
  AddFullScreen(u"ActiveSync");
  AddFullScreen(u"Korvane Explorer");
  windows.Add({u"App", u"Small", 100, 100});
  bool asked = false;
  PlayAnswering(ui::vk::SoftLeft, u"/card/x.asx", asked);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(Sent(WindowMessage::Close).empty());
}

// Plays twice over the same windows, first answering No and then Yes. Of the four windows only
// Notes and Windows Media Player qualify: the player is kept, activesync matches a kept title in
// another letter case, and "Windows Media Player" is longer than the kept "Windows Media".
TEST_F(PlayerBridgeTest, YesClosesEveryCandidateInOrderAndNoClosesNothing) {
  app().settings.CloseOthersFirst = true;
  const auto player = AddPlayer();
  const auto notes = AddFullScreen(u"Notes");
  AddFullScreen(u"activesync");
  const auto wmp = AddFullScreen(u"Windows Media Player");
  bool asked = false;
  PlayAnswering(ui::vk::SoftRight, u"/card/x.asx", asked);  // No
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Sent(WindowMessage::Close).empty());
  // No budget was begun, since refusing leaves nothing to close. The Yes below brings the count to
  // 1.
  EXPECT_EQ(windows.Commands(), 0);
  EXPECT_EQ(Sent(WindowMessage::Open).size(), 1u);  // played all the same

  asked = false;
  PlayAnswering(ui::vk::SoftLeft, u"/card/x.asx", asked);  // Yes
  EXPECT_TRUE(asked);
  const std::vector<SentMessage> closed = {{notes, WindowMessage::Close}, {wmp, WindowMessage::Close}};
  EXPECT_EQ(Sent(WindowMessage::Close), closed);
  // The answer took the user's time: the closing has a budget of its own.
  EXPECT_EQ(windows.Commands(), 1);
  EXPECT_TRUE(windows.Exists(player));
  // Both rounds count here: the playlist went to the running player once after No and once after
  // Yes. As that player took the file, the opener was not needed.
  EXPECT_EQ(Sent(WindowMessage::Open).size(), 2u);
  EXPECT_TRUE(opener.opened.empty());
}

// Replaces the default player names by settings of the test's own. VLC media player is not a kept
// title, so only the match with the settings protects the window; the second window shows that the
// class has to match as well.
TEST_F(PlayerBridgeTest, ThePlayerOfTheSettingsIsNeverClosedWhateverItsTitle) {
  app().settings.CloseOthersFirst = true;
  app().settings.PlayerClass.Assign(u"vlc");
  app().settings.PlayerTitle.Assign(u"VLC media player");
  const auto player = windows.Add({u"vlc", u"VLC media player", kW, kH});
  bool asked = false;
  PlayAnswering(ui::vk::SoftLeft, u"/card/x.asx", asked);
  EXPECT_FALSE(asked);

  // Another player of the same title but another class is another application.
  const auto other = windows.Add({u"totem", u"VLC media player", kW, kH});
  // `asked` is still false from the first round, which the check above confirmed, so a true value
  // after this call can only come from the new question.
  PlayAnswering(ui::vk::SoftLeft, u"/card/x.asx", asked);  // Yes
  EXPECT_TRUE(asked);
  EXPECT_EQ(Sent(WindowMessage::Close), (std::vector<SentMessage>{{other, WindowMessage::Close}}));
  EXPECT_TRUE(windows.Exists(player));
  EXPECT_EQ(Sent(WindowMessage::Open).size(), 2u);
}

// While the player's names are the defaults, which no player here bears.
TEST_F(PlayerBridgeTest, WithoutNamedPlayerTheOneStartedHereElseOneThatPlaysIsThePlayer) {
  using platform::Playback;
  // Marks session 4242 as a program started from here. Sessions 1 and 2 belong to others, and 0
  // means that the session is not known.
  opener.sessions = {4242};
  struct Player {
    std::int64_t session;
    Playback playback;
  };
  struct Case {
    const char* what;
    std::vector<Player> players;
    int found;  // the index of the player found, -1 for none
  };
  // The rows fix an order of preference. A player started here wins even when stopped and listed
  // behind one that plays: in the third row session 1 is playing, yet index 1 with session 4242 is
  // found. Failing that, one that is playing or paused is taken. Stopped or unknown playback does
  // not qualify a stranger's player.
  const Case cases[] = {
      {"an idle player only", {{1, Playback::Stopped}}, -1},
      {"the one started here, behind an idle one", {{1, Playback::Stopped}, {4242, Playback::Stopped}}, 1},
      {"the one started here before one that plays", {{1, Playback::Playing}, {4242, Playback::Stopped}}, 1},
      {"one that plays, behind an idle one", {{1, Playback::Stopped}, {2, Playback::Playing}}, 1},
      {"one that pauses", {{1, Playback::Unknown}, {2, Playback::Paused}}, 1},
      {"an unknown session is nobody's", {{0, Playback::Stopped}}, -1},
  };
  for (const Case& c : cases) {
    platform::SimulatedWindowSystem bus;
    // Points the application at a system that lives for one pass of the loop. Each pass sets it
    // anew before searching, and the fixture's own windows are put back before the last check.
    app().windows = &bus;
    std::vector<platform::WindowHandle> handles;
    for (const Player& p : c.players) {
      platform::SimulatedWindow w{u"vlc", u"VLC media player", kW, kH};
      w.session = p.session;
      w.playback = p.playback;
      handles.push_back(bus.Add(w));
    }
    const platform::WindowHandle expected = c.found < 0 ? platform::kNoWindow : handles[c.found];
    EXPECT_EQ(FindPlayerWindow(app()), expected) << c.what;
  }
  // Names the user set are matched as they stand: a player started here
  // but of other names is not the one meant.
  platform::SimulatedWindow ours{u"vlc", u"VLC media player", kW, kH};
  ours.session = 4242;
  windows.Add(ours);
  app().windows = &windows;
  app().settings.PlayerClass.Assign(u"totem");
  app().settings.PlayerTitle.Assign(u"Videos");
  EXPECT_EQ(FindPlayerWindow(app()), platform::kNoWindow);
}

// The player's names stay at their defaults, which this window does not bear, so it is recognised
// by session 77 alone. By title and size it would be a close candidate, which makes it a test that
// the player is found before the others are gathered.
TEST_F(PlayerBridgeTest, PlayingAgainGivesThePlaylistToTheRunningPlayerElseStartsOne) {
  app().settings.CloseOthersFirst = true;
  opener.sessions = {77};
  platform::SimulatedWindow ours{u"vlc", u"VLC media player", kW, kH};
  ours.session = 77;
  const auto player = windows.Add(ours);
  bool asked = false;
  PlayAnswering(ui::vk::SoftLeft, u"/card/MySelection.asx", asked);
  EXPECT_FALSE(asked);  // the player about to play is no other application
  // Comparing the whole list also proves that no Close and no Front went along with the file. The
  // third value is the message's number, which stays 0 for Open, and the fourth carries the path.
  EXPECT_EQ(windows.Messages(), (std::vector<SentMessage>{{player, WindowMessage::Open, 0, u"/card/MySelection.asx"}}));
  EXPECT_TRUE(opener.opened.empty());

  // A player that refuses the file leaves it to the desktop.
  platform::SimulatedWindowSystem refusing;
  ours.opensFiles = false;
  refusing.Add(ours);
  app().windows = &refusing;
  PlayAnswering(ui::vk::SoftLeft, u"/card/MySelection.asx", asked);
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{u"/card/MySelection.asx"});
  // `refusing` ends with this test body while the application lives on in the fixture, so the
  // pointer goes back to a system that is still there.
  app().windows = &windows;
}

TEST_F(PlayerBridgeTest, AStartThatFailsLaterSaysWhatToInstallOrThatThePlayerRefusesRoot) {
  struct Case {
    bool superuser;
    const char* words;
  };
  for (const Case& c : {Case{false, "vlc-plugin-base"}, Case{true, "as root"}}) {
    // Only this flag decides which words are shown, so both messages can be tested whatever user
    // runs the tests.
    app().env.superuser = c.superuser;
    ui::Ui& ui = card.NewScreen();
    bool shown = false;
    card.Events().Then([&] {
      shown = true;
      EXPECT_NE(card.Screen().find(c.words), std::string::npos) << card.Screen();
      EXPECT_NE(card.Screen().find("Impossible Play"), std::string::npos) << card.Screen();
    });
    // Closes the box once the check above has looked at it. Without this key ReportFailedStarts
    // would be left waiting for an answer.
    card.Events().Press(ui::vk::Action);
    opener.failures = 1;
    ReportFailedStarts(app(), ui);
    EXPECT_TRUE(shown);
    // The count was taken when the failure was told, so the same failed start is not reported a
    // second time.
    EXPECT_EQ(opener.failures, 0);
  }
  // Nothing failed: nothing is said.
  ui::Ui& ui = card.NewScreen();
  // Runs only if something reads events, which a message box would do. Without a failure
  // ReportFailedStarts returns at once and the callback stays in the queue.
  card.Events().Then([&] { ADD_FAILURE() << "a box came up:\n" << card.Screen(); });
  ReportFailedStarts(app(), ui);
}

// The failure is in place before the window runs, yet it is told only when the end of a child
// process is reported. This ties the message to that event and not to the start of the window.
TEST_F(PlayerBridgeTest, TheMainWindowHearsOfAFailedStartWhenAChildEnds) {
  ui::Ui& ui = card.NewScreen();
  opener.failures = 1;
  bool shown = false;
  card.Events().ChildEnded().Then([&] {
    shown = card.Screen().find("vlc-bin") != std::string::npos;
    EXPECT_EQ(opener.failures, 0);
  });
  // The first key closes the message box, the second leaves the main window so that RunMainWindow
  // returns.
  card.Events().Press(ui::vk::Action).Press(ui::DigitKey(5));
  RunMainWindow(app(), ui);
  EXPECT_TRUE(shown);
}

// The count is read inside the running window, as opening it may have begun budgets already. The
// menu then adds one and the command on key 3 another, while the Back in between, which closes the
// menu, adds none: before + 2 in all.
TEST_F(PlayerBridgeTest, EveryCommandAndMenuOfTheMainWindowBeginsOneBudget) {
  ui::Ui& ui = card.NewScreen();
  int before = 0;
  card.Events().Then([&] { before = windows.Commands(); });
  card.Events().Press(ui::vk::SoftRight).Then([&] { EXPECT_EQ(windows.Commands(), before + 1); });
  card.Events().Press(ui::vk::Back).Press(ui::DigitKey(3)).Then([&] { EXPECT_EQ(windows.Commands(), before + 2); });
  card.Events().Press(ui::DigitKey(5));
  RunMainWindow(app(), ui);
}

// Two decoys each match in one of the two names, and neither may be taken. The last check covers
// an application without any window system, where the search answers kNoWindow.
TEST_F(PlayerBridgeTest, ThePlayerIsFoundByItsClassAndTitleBoth) {
  windows.Add({u"WMP8.0 for SmartPhone", u"Other"});
  windows.Add({u"Other", u"Windows Media"});
  EXPECT_EQ(FindPlayerWindow(app()), platform::kNoWindow);
  const auto player = AddPlayer();
  EXPECT_EQ(FindPlayerWindow(app()), player);
  app().windows = nullptr;
  EXPECT_EQ(FindPlayerWindow(app()), platform::kNoWindow);
}

TEST_F(PlayerBridgeTest, CloseStopsAndClosesAgainOnlyAPlayerThatStayed) {
  // Any number would do: it only has to come back unchanged in the Command message.
  app().settings.PlayCommand = 123;
  const auto quits = AddPlayer(true);
  ClosePlayer(app());
  EXPECT_EQ(windows.Messages(), (std::vector<SentMessage>{{quits, WindowMessage::Close}}));

  const auto stays = AddPlayer(false);
  // The first window closed on request, so this call finds `stays`. That one outlives its first
  // Close, is sent the play command to stop it, and then a second Close; the player that quit got
  // a single message.
  ClosePlayer(app());
  const std::vector<SentMessage> expected = {{quits, WindowMessage::Close},
                                             {stays, WindowMessage::Close},
                                             {stays, WindowMessage::Command, 123},
                                             {stays, WindowMessage::Close}};
  EXPECT_EQ(windows.Messages(), expected);
}

// With a player running both calls reach it through its window: the first sends the command number
// of the settings, the second brings it to the front. Nothing is started, so shellLaunched stays
// false.
TEST_F(PlayerBridgeTest, PlayStopAndOpenActOnTheRunningPlayer) {
  app().settings.PlayCommand = 123;
  const auto player = AddPlayer();
  PlayOrStop(app());
  OpenPlayer(app());
  const std::vector<SentMessage> expected = {{player, WindowMessage::Command, 123}, {player, WindowMessage::Front}};
  EXPECT_EQ(windows.Messages(), expected);
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_FALSE(app().shellLaunched);
}

// Notes is open to show that closing and play/stop do not fall back on some other window when no
// player is found. Only OpenPlayer goes to the opener, and that raises shellLaunched.
TEST_F(PlayerBridgeTest, WithoutAPlayerCloseAndPlayStopDoNothingAndOpenStartsIt) {
  AddFullScreen(u"Notes");
  ClosePlayer(app());
  PlayOrStop(app());
  EXPECT_TRUE(windows.Messages().empty());
  EXPECT_TRUE(opener.opened.empty());
  OpenPlayer(app());
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{u"wmplayer.exe"});
  EXPECT_TRUE(app().shellLaunched);
}

// An empty path stands for no help page and must leave the flag alone, or closing would later look
// for a browser that was not opened. Otherwise the path is handed over as it is, spaces included.
TEST_F(PlayerBridgeTest, HelpOpensTheHelpPageOnlyWhenThereIsOne) {
  app().helpFile.clear();
  OpenHelp(app());
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_FALSE(app().shellLaunched);
  app().helpFile = u"/usr/share/korvane/help/en/Korvane Help.htm";
  OpenHelp(app());
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{app().helpFile});
  EXPECT_TRUE(app().shellLaunched);
}

TEST_F(PlayerBridgeTest, TheHelpBrowserTitledKorvaneHelpIsClosedAndOthersStay) {
  struct Case {
    std::int32_t language;
    std::u16string title;
  };
  for (const Case& c :
       {Case{resources::EnglishOffset, u"Korvane Help"}, Case{resources::FrenchOffset, u"Aide Korvane"}}) {
    platform::SimulatedWindowSystem browsers;
    app().windows = &browsers;
    // The title searched for follows the language in use, so it is switched before the call. The
    // News window has the same class, which leaves the title as the only thing that tells the two
    // apart.
    card.SetLanguage(c.language);
    browsers.Add({u"IExplore", u"News"});
    app().shellLaunched = false;
    const auto help = browsers.Add({u"IExplore", c.title});
    CloseHelpBrowser(app());  // nothing was opened: nothing is looked for
    EXPECT_TRUE(browsers.Messages().empty());
    app().shellLaunched = true;
    CloseHelpBrowser(app());
    EXPECT_EQ(browsers.Messages(), (std::vector<SentMessage>{{help, WindowMessage::Close}}));
    EXPECT_FALSE(app().shellLaunched);
    app().shellLaunched = true;
    CloseHelpBrowser(app());  // gone now: the flag stays
    EXPECT_TRUE(app().shellLaunched);
    EXPECT_EQ(browsers.Messages().size(), 1u);
  }
}

// The help window is added first and yet closed second: the order comes from
// CloseOnMainWindowDestroy and not from the order of the windows.
TEST_F(PlayerBridgeTest, DestroyClosesThePlayerThenTheHelpBrowser) {
  const auto help = windows.Add({u"IExplore", u"Korvane Help"});
  const auto player = AddPlayer();
  app().shellLaunched = true;
  CloseOnMainWindowDestroy(app());
  const std::vector<SentMessage> expected = {{player, WindowMessage::Close}, {help, WindowMessage::Close}};
  EXPECT_EQ(windows.Messages(), expected);
}

TEST_F(PlayerBridgeTest, PlayTitleWritesTempAsxInTheTempFolderAndOpensIt) {
  card.Load();
  ui::Ui& ui = card.NewScreen();
  // The names are simply joined, so tempFolder has to end with its separator.
  const std::u16string temp = app().tempFolder + u"temp.asx";
  PlayCurrentTitle(app(), ui, catalogue::MakeItemData(0, catalogue::ItemKind::Album));
  PlayCurrentTitle(app(), ui, std::nullopt);
  EXPECT_TRUE(opener.opened.empty());
  // A row of the loaded Tracks. The check below looks up the title in the same row, so it does not
  // depend on the order in which the albums were loaded.
  const int row = 1;
  PlayCurrentTitle(app(), ui, catalogue::MakeItemData(row, catalogue::ItemKind::Title));
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{temp});
  const std::string written = testing::ReadFile(text::Utf16ToFileName(temp));
  EXPECT_NE(written.find(text::U8(app().catalogue->Tracks[static_cast<std::size_t>(row)].Title.View())),
            std::string::npos)
      << written;
}

// Makes `folder` the current one for the life of the guard.
class InCurrentFolder {
 public:
  // Remembers the old folder before anything changes, then creates the new one, since a process
  // cannot move into a folder that does not exist. The current folder belongs to the whole
  // process, so other tests would feel it if it were not put back.
  explicit InCurrentFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  // Also runs when a failed ASSERT leaves the test early, so the next test starts in the usual
  // folder.
  ~InCurrentFolder() { std::filesystem::current_path(before_); }
  InCurrentFolder(const InCurrentFolder&) = delete;
  InCurrentFolder& operator=(const InCurrentFolder&) = delete;

 private:
  std::filesystem::path before_;
};

TEST_F(PlayerBridgeTest, PlayTitleWhereAnotherUserMadeTheTempFolderWritesInAFreshPrivateOneNeverHere) {
  namespace fs = std::filesystem;
  const fs::path shared = card.dir / "shared-tmp";
  // The name the application tries first: "korvane-" and the user's number, for example
  // korvane-1000. Having it taken forces the choice of another name.
  const fs::path taken = shared / ("korvane-" + std::to_string(::getuid()));
  fs::create_directories(taken);
  fs::permissions(taken, fs::perms::all);  // as if made first by someone else, for all to read
  // Works on a copy, so that only the folder for temporary files differs; the application itself
  // is given the resulting path and keeps its environment.
  platform::Environment env = app().env;
  env.tmpDir = shared.string();
  app().tempFolder = text::FileNameToUtf16(platform::PrivateTempFolder(env));
  card.Load();
  const fs::path here = card.dir / "started-here";
  InCurrentFolder current(here);

  PlayCurrentTitle(app(), card.NewScreen(), catalogue::MakeItemData(1, catalogue::ItemKind::Title));
  // An ASSERT, because the next line reads the first entry and must not do so on an empty list.
  ASSERT_EQ(opener.opened.size(), 1u);
  const fs::path played = text::Utf16ToFileName(opener.opened[0]);
  EXPECT_TRUE(played.is_absolute()) << played;
  EXPECT_EQ(played.filename(), "temp.asx");
  // For a taken folder korvane-1000 the file has to lie in one named korvane-1000- followed by
  // something more.
  EXPECT_TRUE(played.parent_path().string().starts_with(taken.string() + "-")) << played;
  EXPECT_TRUE(fs::is_regular_file(played)) << played;
  // A relative path would have put the file here, and reuse of the taken folder would have put it
  // there. Both being empty rules out either slip.
  EXPECT_TRUE(fs::is_empty(here));
  EXPECT_TRUE(fs::is_empty(taken));
}

TEST_F(PlayerBridgeTest, PlayTitleWithoutATempFolderSaysSoInTheUsersLanguageAndWritesNothing) {
  card.Load();
  app().tempFolder.clear();
  const std::filesystem::path here = card.dir / "started-here";
  InCurrentFolder current(here);
  const struct {
    std::int32_t language;
    const char* said;
  } cases[] = {{resources::EnglishOffset, "no temporary"}, {resources::FrenchOffset, "pas de dossier"}};
  for (const auto& c : cases) {
    card.SetLanguage(c.language);
    ui::Ui& ui = card.NewScreen();
    bool told = false;
    card.Events().Then([&] {
      told = true;
      EXPECT_NE(card.Screen().find(c.said), std::string::npos) << card.Screen();
    });
    card.Events().Press(ui::vk::Back);
    PlayCurrentTitle(app(), ui, catalogue::MakeItemData(1, catalogue::ItemKind::Title));
    EXPECT_TRUE(told) << c.said;
  }
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(std::filesystem::is_empty(here));
  // Searches the whole test folder and not only the current one, so a temp.asx written anywhere
  // below it is found.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(card.dir.Path()))
    EXPECT_NE(entry.path().filename(), "temp.asx") << entry.path();
}

// Through the main window, with the keys a user presses.
TEST_F(PlayerBridgeTest, PoundPlaysExactlyTheSavedSelectionFile) {
  ui::Ui& ui = card.NewScreen();
  card.Events().Press(ui::vk::Down).Press(ui::DigitKey(2));  // tick "Blue"
  card.Events().Press(ui::vk::Pound).Then([&] {
    const auto saved = card.card / "MySelection.asx";
    EXPECT_TRUE(std::filesystem::exists(saved));
    // The player gets the saved file itself and no temp.asx, since its path is plain and its
    // titles need no new paths.
    EXPECT_EQ(opener.opened, std::vector<std::u16string>{text::U16(saved.string())});
  });
  card.Events().Press(ui::DigitKey(5));
  EXPECT_EQ(RunMainWindow(app(), ui), kExitNormal);
}

// A file name with a line break reads as two arguments to the programs that
// open it (the line after the break as a web address): the playlist is
// handed over as a copy of our own instead.
TEST_F(PlayerBridgeTest, APlaylistWhosePathHoldsAControlCharacterIsPlayedThroughAPrivateCopy) {
  const auto odd = card.card / "two\nlines.asx";
  testing::WriteFile(odd, "<Asx Version = \"3.0\" >\n</Asx>");
  ui::Ui& ui = card.NewScreen();
  PlayPlaylist(app(), ui, text::U16(odd.string()));
  const std::u16string copy = app().tempFolder + u"temp.asx";
  // The odd name does not reach the opener at all. The comparison below shows that the copy holds
  // the same bytes as the playlist.
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{copy});
  EXPECT_EQ(testing::ReadFile(text::Utf16ToFileName(copy)), testing::ReadFile(odd));
}

// A card mounted elsewhere when its selection was saved: the player gets
// the selection as loaded, its titles where the card holds them now, and
// the card's own file stays as it was.
TEST_F(PlayerBridgeTest, ASelectionOfACardThatMovedIsPlayedWithThePathsThatWork) {
  // The audio exists at Rock/a.mp3 on the card as it is mounted now, while the playlist names the
  // same file under an older mount folder. The shared ending is what lets the title be found
  // again.
  const auto now = card.card / "Rock/a.mp3";
  std::filesystem::create_directories(now.parent_path());
  testing::WriteFile(now, "audio");
  const std::string written =
      testing::PlaylistText("My Selection", true, {{"a", "X", "/media/ann/CARD/Rock/a.mp3", 10}});
  testing::WriteFile(card.card / "MySelection.asx", written);
  card.Load();
  catalogue::PathText saved;
  // Stops the test if the loaded catalogue has no selection, as `saved` would then hold no path
  // worth playing.
  ASSERT_TRUE(catalogue::GetMySelectionPath(*app().catalogue, saved));

  ui::Ui& ui = card.NewScreen();
  PlayPlaylist(app(), ui, saved.View());
  const std::u16string copy = app().tempFolder + u"temp.asx";
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{copy});
  const std::string handed = testing::ReadFile(text::Utf16ToFileName(copy));
  EXPECT_NE(handed.find(now.string()), std::string::npos) << handed;
  EXPECT_EQ(handed.find("/media/ann"), std::string::npos) << handed;
  EXPECT_EQ(testing::ReadFile(card.card / "MySelection.asx"), written);
}

TEST_F(PlayerBridgeTest, PoundWithoutMySelectionTellsNoSelectionAndOpensNothing) {
  ui::Ui& ui = card.NewScreen();
  card.Events().Press(ui::vk::Pound).Then([&] {
    EXPECT_NE(card.Screen().find("No selection"), std::string::npos) << card.Screen();
  });
  // Back closes the message, then key 5 leaves the main window.
  card.Events().Press(ui::vk::Back).Press(ui::DigitKey(5));
  RunMainWindow(app(), ui);
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(PlayerBridgeTest, RecordKeyPlaysTheCurrentTitleOnReleaseOnly) {
  ui::Ui& ui = card.NewScreen();
  // Press and release are queued apart, with a check after each, to see which of the two acts. On
  // an album neither does; on a title nothing may open until the key comes up.
  card.Events().Down(ui::vk::Record).Then([&] { EXPECT_TRUE(opener.opened.empty()); });  // on an album
  card.Events().Up(ui::vk::Record).Then([&] { EXPECT_TRUE(opener.opened.empty()); });
  card.Events().Press(ui::vk::Action).Press(ui::vk::Down);  // open "Blue", caret on "Intro"
  card.Events().Down(ui::vk::Record).Then([&] { EXPECT_TRUE(opener.opened.empty()); });
  card.Events().Up(ui::vk::Record).Then([&] {
    EXPECT_EQ(opener.opened, std::vector<std::u16string>{app().tempFolder + u"temp.asx"});
  });
  card.Events().Press(ui::DigitKey(5));
  RunMainWindow(app(), ui);
}

// The list holds this one message: nothing was handed to the opener, so no help browser is looked
// for on the way out.
TEST_F(PlayerBridgeTest, QuittingClosesThePlayer) {
  const auto player = AddPlayer();
  ui::Ui& ui = card.NewScreen();
  card.Events().Press(ui::DigitKey(5));
  RunMainWindow(app(), ui);
  EXPECT_EQ(windows.Messages(), (std::vector<SentMessage>{{player, WindowMessage::Close}}));
}

}  // namespace
}  // namespace korvane::shell
