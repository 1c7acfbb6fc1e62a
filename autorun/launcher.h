// The launcher's logic, apart from the process it runs in: the shell of the
// desktop runs it from the card's autorun folder with "install" when the
// card arrives and "uninstall" when it goes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::autorun {

// What the logic does to the outside world. main() gives the real ones;
// tests record them.
struct LauncherActions {
  // The folder holding the launcher, without a final "/"; empty when it
  // cannot be found.
  std::string folder;
  // Starts `program` with no arguments and no shell. Its failure is not
  // reported.
  std::function<void(const std::string& program)> start;
  // The default sound.
  std::function<void()> beep;
  // The error message `text` with its caption.
  std::function<void(std::string_view caption, std::string_view text)> showError;
};

// The whole run for the command line `commandLine` (compared exactly and
// with case):
//   "install"   -> starts the program of the first shortcut of the folder,
//                  or beeps when there is none, it is malformed, or its
//                  target is not an executable regular file;
//   "uninstall" -> nothing;
//   otherwise   -> the error message 105 with caption 102.
// Returns the exit code, 0 in every case.
int RunLauncher(std::string_view commandLine, const LauncherActions& actions);

// The path of the first "*.lnk" entry of `folder` (extension in any case),
// in the order of names with ASCII letters folded, or nothing.
std::optional<std::string> FirstShortcut(const std::string& folder);

// The program named by the shortcut file at `path`, when the file is a
// readable regular file (a link is not followed) holding a well-formed
// shortcut.
std::optional<std::string> ReadShortcut(const std::string& path);

// True when `path` names a regular file (links followed: the target of a
// shortcut may be a link to the program) that this user may execute.
bool IsExecutableFile(const std::string& path);

}  // namespace korvane::autorun
