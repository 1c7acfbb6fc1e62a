// The process environment Korvane looks at, and the user's folders that the
// XDG conventions derive from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {

// The environment variables the program uses, and who runs it.
// ProcessEnvironment() is the one reader of the real environment; tests fill
// the record themselves.
struct Environment {
  std::string home;                         // HOME
  std::string xdgConfigHome;                // XDG_CONFIG_HOME
  std::optional<std::string> korvaneCards;  // KORVANE_CARDS, when set (even empty)
  std::string tmpDir = {};                  // TMPDIR
  std::string xdgRuntimeDir = {};           // XDG_RUNTIME_DIR
  std::string messagesLocale = {};          // LC_ALL, else LC_MESSAGES, else LANG: the first not empty
  bool superuser = false;                   // the effective user is root
};

Environment ProcessEnvironment();

// An absolute folder path in its one lexical spelling: no repeated "/", no
// "." component, each ".." taking off the component before it (at "/" it
// stays at "/"), and no trailing "/"; so "/x//./y/" and "/x/z/../y" both give
// "/x/y". The file system is never asked, so a link before a ".." is not
// followed. Empty when `path` is relative or names "/" itself in any
// spelling ("/.", "//", "/a/.."), which cannot serve as a folder of
// Korvane's own.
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

// Korvane's private temporary folder, an absolute path with its final "/":
// "<base>/korvane-UID/", created with mode 0700, when it is a folder (not a
// link) of ours that only we can enter; else, as another user may have made
// that folder first, a fresh "<base>/korvane-UID-XXXXXX/" made by mkdtemp.
// The base is TMPDIR when it is absolute, then /tmp. Empty when no folder of
// ours can be had in either. Every call may make a fresh folder: find it
// once per run.
std::string PrivateTempFolder(const Environment& env);

// Where the single-instance lock lives: XDG_RUNTIME_DIR when it is an
// absolute folder of ours closed to group and others (as the XDG rules ask),
// else `privateTempFolder` (PrivateTempFolder's answer) without its final
// "/". Empty when neither can serve.
std::string RuntimeFolder(const Environment& env, std::string_view privateTempFolder);

}  // namespace korvane::platform
