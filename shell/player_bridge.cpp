#include "shell/player_bridge.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/replacing_file.h"
#include "platform/small_file.h"
#include "playlists/album_editing.h"
#include "resources/text_ids.h"
#include "resources/texts.h"
#include "settings/settings.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::shell {
namespace {

// The client size of a full-screen application window on the handset.
constexpr int kFullScreenWidth = 176, kFullScreenHeight = 180;
// The title is read with room for 50 units, the terminator included.
constexpr std::size_t kTitleRoom = 49;
using namespace resources::text_id;
constexpr std::uint32_t kCannotPlay = kImpossiblePlay;  // the caption of the player's failures
// A playlist copied to be handed over is one of ours or a card's album.
constexpr std::size_t kLargestPlaylist = 64 * 1024 * 1024;

// Letters of ASCII and Latin-1 in small letters, enough for the titles
// compared here.
char16_t Folded(char16_t c) {
  const bool latin1Capital = c >= 0xC0 && c <= 0xDE && c != 0xD7;
  return (c >= u'A' && c <= u'Z') || latin1Capital ? static_cast<char16_t>(c + 0x20) : c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

// The player that is about to play is no other application. On the handset
// its title was one of the kept ones; here it is whatever the settings name.
bool IsConfiguredPlayer(const session::App& app, const platform::WindowInfo& window) {
  return window.className == app.settings.PlayerClass.View() && window.title == app.settings.PlayerTitle.View();
}

// Whether CloseOtherApplications closes `window`; `player` is the one about
// to play.
bool IsOtherApplication(const session::App& app, const platform::WindowInfo& window, platform::WindowHandle player) {
  return window.handle != player && !IsConfiguredPlayer(app, window) && IsCloseCandidate(window, app.windowTitle);
}

bool StartedHere(const session::App& app, const platform::WindowInfo& window) {
  return window.session != 0 && app.opener && app.opener->StartedSession(window.session);
}

bool PlaysOrPauses(const platform::WindowInfo& window) {
  return window.playback == platform::Playback::Playing || window.playback == platform::Playback::Paused;
}

// The player among `windows`, as FindPlayerWindow says.
platform::WindowHandle PlayerAmong(const session::App& app, const std::vector<platform::WindowInfo>& windows) {
  const auto named = std::find_if(windows.begin(), windows.end(), [&](const auto& w) {
    return platform::BearsNames(w, app.settings.PlayerClass.View(), app.settings.PlayerTitle.View());
  });
  if (named != windows.end()) return named->handle;
  if (!settings::PlayerNamesAreDefault(app.settings)) return platform::kNoWindow;
  // No player here bears the handset's names. Until the user names one, the
  // player is the one started from here, else one that is playing or
  // paused: never merely the first one on the bus, which may sit idle.
  auto player = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return StartedHere(app, w); });
  if (player == windows.end()) player = std::find_if(windows.begin(), windows.end(), PlaysOrPauses);
  return player == windows.end() ? platform::kNoWindow : player->handle;
}

void ShowCannotPlay(session::App& app, ui::Ui& ui, std::uint32_t text) {
  ui.MessageBox(app.texts.Text(text), app.texts.ShortText(kCannotPlay), ui::MessageIcon::Error, ui::MessageButtons::Ok);
}

// A player already running takes the playlist itself, so that playing
// again changes what it plays instead of starting a second player.
bool HandToRunningPlayer(session::App& app, std::u16string_view playlist) {
  const platform::WindowHandle player = FindPlayerWindow(app);
  return player != platform::kNoWindow && app.windows->OpenFile(player, playlist);
}

// Copies the regular file `from` whole to `to`, replacing it only when
// the copy is complete.
bool CopyFile(std::u16string_view from, std::u16string_view to) {
  const platform::SmallFile source = platform::ReadSmallFile(text::Utf16ToFileName(from), kLargestPlaylist);
  if (source.status != platform::SmallFile::Status::Read) return false;
  platform::ReplacingFile copy;
  return copy.Open(text::Utf16ToFileName(to)) && copy.Write(source.bytes) && copy.Commit();
}

// The album whose playlist is `playlist` when the card moved since it was
// written, so that its file names titles where they no longer are; -1
// otherwise.
int AlbumWithMovedTitles(const catalogue::Catalogue& catalogue, std::u16string_view playlist) {
  for (int row = 0; row < catalogue.AlbumCount; ++row)
    if (catalogue.Albums[row].TitlesMoved && catalogue.Albums[row].PlaylistPath == playlist) return row;
  return -1;
}

}  // namespace

void BeginPlayerCommand(session::App& app) {
  if (app.windows) app.windows->BeginCommand();
}

// One listing serves every rule: on the bus each listing asks every player.
platform::WindowHandle FindPlayerWindow(session::App& app) {
  return app.windows ? PlayerAmong(app, app.windows->TopLevelWindows()) : platform::kNoWindow;
}

bool OpenDocument(session::App& app, std::u16string_view path) {
  const bool started = app.opener && app.opener->OpenDocument(path);
  app.shellLaunched = true;
  return started;
}

bool IsCloseCandidate(const platform::WindowInfo& window, std::u16string_view ownTitle) {
  if (!window.visible || !window.enabled || window.title.empty()) return false;
  if (window.clientWidth != kFullScreenWidth || window.clientHeight != kFullScreenHeight) return false;
  const std::u16string_view title = std::u16string_view(window.title).substr(0, kTitleRoom);
  const std::array<std::u16string_view, 3> kept = {ownTitle, u"windows media", u"activesync"};
  return std::none_of(kept.begin(), kept.end(), [&](std::u16string_view k) { return EqualIgnoringCase(title, k); });
}

void CloseOtherApplications(session::App& app, ui::Ui& ui) {
  if (!app.settings.CloseOthersFirst || !app.windows) return;
  // The player and the candidates come from one listing.
  const std::vector<platform::WindowInfo> windows = app.windows->TopLevelWindows();
  const platform::WindowHandle player = PlayerAmong(app, windows);
  if (std::none_of(windows.begin(), windows.end(), [&](const auto& w) { return IsOtherApplication(app, w, player); }))
    return;
  if (ui.MessageBox(app.texts.Text(kCloseOtherPlayers), u"KORVANE", ui::MessageIcon::Question,
                    ui::MessageButtons::YesNo) != ui::IdYes)
    return;
  // The user's answer took its own time: what follows is a fresh start.
  BeginPlayerCommand(app);
  for (const platform::WindowInfo& window : app.windows->TopLevelWindows())
    if (IsOtherApplication(app, window, player)) app.windows->SendClose(window.handle);
}

void PlayPlaylist(session::App& app, ui::Ui& ui, std::u16string_view playlist) {
  // A path with a line break or another control character reads as more
  // than one argument to the programs that open it (xdg-open took the line
  // after a break for a web address): such a playlist is handed over as a
  // copy in the private temporary folder, under a name of our own. So is
  // an album of a card that moved, written as loaded, with the paths its
  // titles have now.
  std::u16string handed(playlist);
  const int moved = app.catalogue ? AlbumWithMovedTitles(*app.catalogue, playlist) : -1;
  if (moved >= 0 || text::HasControlCharacter(handed)) {
    if (!app.tempFolder.starts_with(u'/') || text::HasControlCharacter(app.tempFolder)) {
      ShowCannotPlay(app, ui, kNoTempFolder);
      return;
    }
    handed = app.tempFolder + u"temp.asx";
    const bool copied =
        moved >= 0 ? playlists::WriteAlbumAsLoaded(*app.catalogue, moved, handed) : CopyFile(playlist, handed);
    if (!copied) {
      ui.MessageBox(app.texts.Text(kCardNotWritable), app.texts.ShortText(kErrorCaption), ui::MessageIcon::Error,
                    ui::MessageButtons::Ok);
      return;
    }
  }
  CloseOtherApplications(app, ui);
  if (HandToRunningPlayer(app, handed)) return;
  // With no program able to open a playlist, the user is told rather than
  // left waiting for a player that never comes; one that fails later is
  // heard of when it ends (ReportFailedStarts).
  if (!OpenDocument(app, handed)) ShowCannotPlay(app, ui, kNoPlayerForPlaylists);
}

void PlayCurrentTitle(session::App& app, ui::Ui& ui, std::optional<catalogue::ItemData> current) {
  if (!current || catalogue::ItemKindOf(*current) != catalogue::ItemKind::Title) return;
  // Without a folder of our own the playlist would land wherever Korvane
  // was started from, or where others could read or replace it.
  if (!app.tempFolder.starts_with(u'/')) {
    ShowCannotPlay(app, ui, kNoTempFolder);
    return;
  }
  const std::u16string path = app.tempFolder + u"temp.asx";
  if (playlists::WriteSingleTitlePlaylist(*app.catalogue, app.texts, catalogue::ItemRow(*current), path))
    PlayPlaylist(app, ui, path);
}

void OpenPlayer(session::App& app) {
  const platform::WindowHandle player = FindPlayerWindow(app);
  if (player != platform::kNoWindow)
    app.windows->BringToFront(player);
  else
    OpenDocument(app, u"wmplayer.exe");
}

void ClosePlayer(session::App& app) {
  const platform::WindowHandle player = FindPlayerWindow(app);
  if (player == platform::kNoWindow) return;
  app.windows->SendClose(player);
  // A player that ignored the request (while playing) is stopped first.
  const platform::WindowHandle still = FindPlayerWindow(app);
  if (still == platform::kNoWindow) return;
  app.windows->SendCommand(still, app.settings.PlayCommand);
  app.windows->SendClose(still);
}

void PlayOrStop(session::App& app) {
  const platform::WindowHandle player = FindPlayerWindow(app);
  if (player != platform::kNoWindow) app.windows->SendCommand(player, app.settings.PlayCommand);
}

void ReportFailedStarts(session::App& app, ui::Ui& ui) {
  if (!app.opener || app.opener->TakeFailedStarts() == 0) return;
  ShowCannotPlay(app, ui, app.env.superuser ? kNoPlayerAsRoot : kNoPlayerForPlaylists);
}

void OpenHelp(session::App& app) {
  if (!app.helpFile.empty()) OpenDocument(app, app.helpFile);
}

void CloseHelpBrowser(session::App& app) {
  if (!app.shellLaunched || !app.windows) return;
  const platform::WindowHandle browser =
      app.windows->FindWindow(app.settings.BrowserClass.View(), app.texts.Text(kHelpTitle));
  if (browser == platform::kNoWindow) return;
  app.windows->SendClose(browser);
  app.shellLaunched = false;
}

void CloseOnMainWindowDestroy(session::App& app) {
  const platform::WindowHandle player = FindPlayerWindow(app);
  if (player != platform::kNoWindow) app.windows->SendClose(player);
  CloseHelpBrowser(app);
}

}  // namespace korvane::shell
