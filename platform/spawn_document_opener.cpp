#include "platform/spawn_document_opener.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_spawn.h"
#include "platform/desktop_player.h"
#include "platform/file_uri.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::platform {
namespace {

constexpr std::u16string_view kPlayerProgram = u"wmplayer.exe";
// Tried in this order when the desktop names no player for ASX playlists:
// the players that read our playlists, whose entries are plain paths
// (players built on mpv have no ASX reader; Audacious wants file:// URIs).
constexpr std::array<const char*, 2> kKnownPlayers = {"vlc", "totem"};
// VLC without an interface; its MPRIS player, which Korvane drives, is off
// unless asked for.
const std::vector<std::string> kPlayerWithoutDisplay = {"cvlc", "--dbus"};

// A playlist of ours: a name ending in ".asx", in any case.
bool IsPlaylist(std::string_view file) {
  if (file.size() < 4) return false;
  std::string end(file.substr(file.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return end == ".asx";
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool DisplayInEnvironment() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

SpawnDocumentOpener::SpawnDocumentOpener(bool display) : display_(display) {}

bool SpawnDocumentOpener::Start(const std::vector<std::string>& arguments, ChildRole role) {
  const pid_t pid = SpawnChild(arguments);
  if (pid < 0) return false;
  children_.Add(pid, role);
  return true;
}

bool SpawnDocumentOpener::StartPlayer(const std::string* file) {
  // A player reads an argument holding "://" as an address: it gets the
  // file's URI, which no name can turn into another address or an option.
  const std::string uri = file ? FileUri(*file) : std::string();
  const auto withFile = [&](std::vector<std::string> command) {
    if (file) command.push_back(uri);
    return command;
  };
  if (file && uri.empty()) return false;
  if (!display_) return Start(withFile(kPlayerWithoutDisplay), ChildRole::Player);
  if (!file && Start(DesktopPlayerCommand(), ChildRole::Player)) return true;
  return std::any_of(kKnownPlayers.begin(), kKnownPlayers.end(),
                     [&](const char* player) { return Start(withFile({player}), ChildRole::Player); });
}

bool SpawnDocumentOpener::OpenDocument(std::u16string_view path) {
  // Children that ended since the last look are reaped now, their failures
  // kept for TakeFailedStarts.
  failedStarts_ += children_.Reap();
  // A line break (or any control character) in an argument could read as a
  // second argument to the programs that take it, xdg-open among them.
  if (path.empty() || text::HasControlCharacter(path)) return false;
  if (path == kPlayerProgram) return StartPlayer(nullptr);
  const std::string file = text::Utf16ToFileName(path);
  // A name starting with "-" would read as an option of xdg-open.
  const std::string argument = file.front() == '-' ? "./" + file : file;
  if (!IsPlaylist(file)) return Start({"xdg-open", argument}, ChildRole::Document);
  // The desktop's own player for playlists is reached through xdg-open;
  // without one a known player is given the playlist directly.
  if (display_ && !DesktopPlayerCommand().empty()) return Start({"xdg-open", argument}, ChildRole::Playlist);
  return StartPlayer(&file) || (display_ && Start({"xdg-open", argument}, ChildRole::Playlist));
}

bool SpawnDocumentOpener::StartedSession(std::int64_t session) const { return children_.Started(session); }

int SpawnDocumentOpener::TakeFailedStarts() { return std::exchange(failedStarts_, 0) + children_.Reap(); }

}  // namespace korvane::platform
