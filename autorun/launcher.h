// The launcher's logic, apart from the process it runs in. The hook that
// watches for the card runs the launcher installed beside Korvane with
// "install" and the card's autorun folder; the launcher copied onto the card
// keeps the handset's form, "install" alone, and reads its own folder.
//
// A card is anyone's: whatever folder the shortcut comes from, the only
// program ever started is the korvane installed beside the launcher, and
// only when the shortcut names that very file.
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
  // The korvane installed beside the launcher, the one program the launcher
  // may start; empty when there is none.
  std::string program;
  // Starts `program` with no arguments and no shell. Its failure is not
  // reported.
  std::function<void(const std::string& program)> start;
  // The default sound.
  std::function<void()> beep;
  // The error message `text` with its caption.
  std::function<void(std::string_view caption, std::string_view text)> showError;
};

// The whole run for the command line `commandLine`: "install" or
// "uninstall" (compared exactly and with case), alone or followed by one
// blank and the absolute path of the folder to read instead of the
// launcher's own:
//   "install"   -> starts `program` when the first shortcut of the folder
//                  names that same file (by device and inode, so through
//                  any path or link); otherwise beeps and shows, with
//                  caption 102, why nothing started: no usable shortcut
//                  (none, malformed, a link), no installed program, or a
//                  shortcut naming anything else. What is started is
//                  `program` itself, never the shortcut's path, which a
//                  card could point elsewhere between the check and the
//                  start;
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

// True when `a` and `b` (links followed) are one file: same device, same
// inode.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace korvane::autorun
