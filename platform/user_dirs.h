// The process environment Korvane looks at, and the user's folders that the
// XDG conventions derive from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {

// The environment variables the program uses. ProcessEnvironment() is the one
// reader of the real environment; tests fill the record themselves.
struct Environment {
  std::string home;                         // HOME
  std::string xdgConfigHome;                // XDG_CONFIG_HOME
  std::optional<std::string> korvaneCards;  // KORVANE_CARDS, when set (even empty)
  std::string tmpDir = {};                  // TMPDIR
  std::string xdgRuntimeDir = {};           // XDG_RUNTIME_DIR
};

Environment ProcessEnvironment();

// An absolute folder path without trailing "/" (so "/x//" gives "/x"), or
// empty when `path` is relative or names "/" itself, which cannot serve as a
// folder of Korvane's own.
std::string NormalFolder(std::string_view path);

// The per-user configuration folder: XDG_CONFIG_HOME when it is absolute
// (a relative one is ignored, as the XDG rules say), else $HOME/.config.
// Empty when neither names a folder.
std::string ConfigHome(const Environment& env);

// XDG_DOCUMENTS_DIR and XDG_MUSIC_DIR from <ConfigHome>/user-dirs.dirs, else
// $HOME/Documents and $HOME/Music. A result is a NormalFolder, empty when no
// folder can be named (no HOME).
std::string DocumentsFolder(const Environment& env);
std::string MusicFolder(const Environment& env);

// Korvane's private temporary folder, "<TMPDIR or /tmp>/korvane-UID/" with
// its final "/", created with mode 0700. Empty when it cannot be made ours
// (it exists but belongs to someone else or is open to others, or is a link).
std::string PrivateTempFolder(const Environment& env);

// Where the single-instance lock lives: XDG_RUNTIME_DIR when it names a
// folder, else the private temporary folder (without its final "/").
std::string RuntimeFolder(const Environment& env);

}  // namespace korvane::platform
