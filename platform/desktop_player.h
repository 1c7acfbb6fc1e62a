// The desktop's default program for ASX playlists, as its desktop entry
// starts it without a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

// The command of the desktop's default program for ASX playlists (asked of
// xdg-mime within a few seconds, its desktop entry looked up in the XDG
// application folders), without a file. Empty when there is none.
std::vector<std::string> DesktopPlayerCommand();

// The Exec value of the "[Desktop Entry]" group of a desktop file's text.
std::optional<std::string> DesktopEntryExec(std::string_view desktopFile);

// The arguments of an Exec value after the desktop entry rules (string
// escapes, then double-quoted arguments), with the field codes for files,
// URLs, icon, name and location dropped and "%%" made "%": the command that
// starts the program without a file. Empty when the value is malformed
// (an unclosed quote) or names no program.
std::vector<std::string> ExecArguments(std::string_view exec);

}  // namespace korvane::platform
