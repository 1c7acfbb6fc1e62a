// The bridge to the media player and the help browser: playing playlists
// through the document opener, finding the player's window to raise, stop
// or close it, offering to close other full-screen applications first, and
// closing the help browser again. Windows are looked up afresh every time;
// nothing of another program is held between commands. App::windows and
// App::opener may be null: then no window is ever found and nothing opens.
#pragma once

#include <optional>
#include <string_view>

#include "catalogue/catalogue.h"
#include "platform/window_system.h"
#include "session/app.h"
#include "ui/ui.h"

namespace korvane::shell {

// A command of the user begins: whatever the bridge asks of other programs
// until the next one shares one time budget, so that none of them can hold
// the screen for long.
void BeginPlayerCommand(session::App& app);

// The window of class PlayerClass and title PlayerTitle; while both keep
// their defaults, which no player here bears, else the player started from
// here, else one that is playing or paused; else kNoWindow.
platform::WindowHandle FindPlayerWindow(session::App& app);

// Opens `path` with the desktop's program for it ("wmplayer.exe": starts
// the player) and sets ShellLaunched, whether or not that worked; false when
// nothing could be started.
bool OpenDocument(session::App& app, std::u16string_view path);

// Whether CloseOtherApplications would close `window`: visible, enabled,
// titled, exactly 176 x 180, and not titled (ignoring case, on the first 49
// characters) as Korvane's own window, "windows media" or "activesync".
bool IsCloseCandidate(const platform::WindowInfo& window, std::u16string_view ownTitle);

// When CloseOthersFirst is on and candidates exist, asks (60018, Yes/No) and
// on Yes sends every candidate the close request. The configured player
// (PlayerClass and PlayerTitle) and the one FindPlayerWindow finds are
// never candidates.
void CloseOtherApplications(session::App& app, ui::Ui& ui);

// The playing half of 40057 once the selection file is known to exist, and
// of 40072: CloseOtherApplications, then the player FindPlayerWindow finds
// is given `playlist`; without one (or when it refuses), OpenDocument on it;
// when nothing can be started, an error box says what to install. A
// playlist whose path holds a control character goes as a private copy.
void PlayPlaylist(session::App& app, ui::Ui& ui, std::u16string_view playlist);

// 40072: plays the title of `current` alone through "<TempFolder>temp.asx";
// any other item does nothing. Without a temporary folder an error box
// (60030) says so and nothing is written.
void PlayCurrentTitle(session::App& app, ui::Ui& ui, std::optional<catalogue::ItemData> current);

// 40062: raises the player, or starts it when it is not running.
void OpenPlayer(session::App& app);
// 40066: close; when the player is still there, play/stop and close again.
void ClosePlayer(session::App& app);
// 40092: the player's play/stop command; nothing without a player.
void PlayOrStop(session::App& app);
// A program started from here ended: when one of them could not open its
// playlist or start the player, an error box says so (that the player
// refuses root, when it runs as root; else what to install).
void ReportFailedStarts(session::App& app, ui::Ui& ui);

// 40088: opens HelpFile when there is one.
void OpenHelp(session::App& app);

// After ShellLaunched, closes the browser window titled with text 60016 and
// clears the flag; when there is no such window the flag stays set. (The
// browser is no window of the Linux window system, so the flag stays set
// for good once a document was opened, which only means that later looks
// find nothing.)
void CloseHelpBrowser(session::App& app);

// The main window's destruction: closes the player, then the help browser.
void CloseOnMainWindowDestroy(session::App& app);

}  // namespace korvane::shell
