/*
 * Turns the desktop's choice of program for a playlist into an argument list. DesktopPlayerCommand
 * asks xdg-mime for a desktop file name, reads the first file of that name in the application
 * folders, and passes its text through DesktopEntryExec and then ExecArguments. A step that finds
 * nothing ends the chain with an empty result. The two parsers work on text alone and touch
 * neither files nor processes.
 */
#include "platform/desktop_player.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/child_spawn.h"
#include "platform/small_file.h"

namespace korvane::platform {
namespace {

constexpr std::string_view kPlaylistType = "audio/x-ms-asx";
constexpr std::size_t kDesktopFileLimit = 64 * 1024;
constexpr std::size_t kQueryOutputLimit = 4096;
constexpr std::chrono::seconds kQueryTimeLimit{3};

// The first line a short-lived program writes, read within a time limit;
// the program (and whatever it started) is killed when it takes longer.
std::string FirstOutputLine(const std::vector<std::string>& arguments) {
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) return {};
  UniqueFd readEnd(fds[0]);
  pid_t pid = -1;
  {
    // The write end lives only in this block: as long as the parent held it open, read could not
    // report the end of the output after the child exits.
    UniqueFd writeEnd(fds[1]);
    pid = SpawnChild(arguments, writeEnd.Get());
  }
  if (pid < 0) return {};
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + kQueryTimeLimit;
  while (output.size() < kQueryOutputLimit && output.find('\n') == std::string::npos) {
    // Worked out anew each round, so that interrupted calls and output in small pieces share one
    // time limit instead of restarting it.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{readEnd.Get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = ::read(readEnd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  // 0 means the child still runs, which can also be so when its line came in time. It is killed
  // then, and the waiting loop below reaps it so that no zombie stays behind.
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(-pid, SIGKILL);  // its own session: the group is its own too
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return output.substr(0, output.find('\n'));
}

// A variable set to nothing counts as unset.
std::string EnvOr(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::move(fallback);
}

// The folders where desktop entries live, most personal first.
std::vector<std::string> ApplicationFolders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("HOME");
  // With neither XDG_DATA_HOME nor HOME set there is no personal folder, and the search starts
  // with the shared ones.
  const std::string dataHome = EnvOr("XDG_DATA_HOME", home ? std::string(home) + "/.local/share" : "");
  if (!dataHome.empty()) folders.push_back(dataHome + "/applications/");
  const std::string dirs = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  for (std::size_t start = 0; start <= dirs.size();) {
    // Empty elements are skipped: "/a::/b" has elements at 0 to 2, 3 to 3 and 4 to 6, and gives
    // "/a/applications/" and "/b/applications/".
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (end > start) folders.push_back(dirs.substr(start, end - start) + "/applications/");
    start = end + 1;
  }
  return folders;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The string escapes of desktop entry values; unknown ones stay as written.
std::string UnescapeValue(std::string_view value) {
  constexpr std::array<std::pair<char, char>, 5> kEscapes = {
      {{'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'\\', '\\'}}};
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash that ends the value has no letter to pair with and is kept as it stands.
    const auto escape =
        i + 1 < value.size() && value[i] == '\\'
            ? std::find_if(kEscapes.begin(), kEscapes.end(), [&](auto e) { return e.first == value[i + 1]; })
            : kEscapes.end();
    if (escape == kEscapes.end()) {
      out += value[i];
    } else {
      out += escape->second;
      ++i;
    }
  }
  return out;
}

bool IsFieldCode(std::string_view argument) {
  return argument.size() == 2 && argument[0] == '%' &&
         std::string_view("fFuUdDnNickvm").find(argument[1]) != std::string_view::npos;
}

// "%%" gives "%"; any other field code inside an argument is dropped.
std::string WithoutFieldCodes(std::string_view argument) {
  std::string out;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    // The increment in the second condition also steps over the code's letter: "--file=%f" becomes
    // "--file=", and a lone "%" at the end vanishes.
    if (argument[i] != '%') {
      out += argument[i];
    } else if (i + 1 < argument.size() && argument[++i] == '%') {
      out += '%';
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> DesktopPlayerCommand() {
  const std::string id = FirstOutputLine({"xdg-mime", "query", "default", std::string(kPlaylistType)});
  // A desktop file name only: nothing that could lead out of the folders.
  if (id.empty() || id.front() == '.' || id.find('/') != std::string::npos || !id.ends_with(".desktop")) return {};
  for (const std::string& folder : ApplicationFolders()) {
    const SmallFile file = ReadSmallFile(folder + id, kDesktopFileLimit);
    // Only a missing file lets the search go on. The first entry found decides, so one that cannot
    // be read or has no Exec gives no command, rather than that of a less personal folder.
    if (file.status == SmallFile::Status::Missing) continue;
    if (file.status != SmallFile::Status::Read) return {};
    const auto exec = DesktopEntryExec(file.bytes);
    return exec ? ExecArguments(*exec) : std::vector<std::string>{};
  }
  return {};
}

std::optional<std::string> DesktopEntryExec(std::string_view desktopFile) {
  bool inEntry = false;
  for (std::string_view line : SplitLines(desktopFile)) {
    line = Trim(line);
    if (line.starts_with('[')) {
      // Other groups, such as the "[Desktop Action ...]" ones, may have Exec lines of their own;
      // those start something other than the plain program.
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inEntry && equals != std::string_view::npos && Trim(line.substr(0, equals)) == "Exec")
      return std::string(Trim(line.substr(equals + 1)));
  }
  return std::nullopt;
}

std::vector<std::string> ExecArguments(std::string_view exec) {
  // This must come before the quotes are read, as both layers use backslashes: four of them in a
  // quoted argument become two here and one in the loop below.
  const std::string value = UnescapeValue(exec);
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < value.size()) {
    if (value[i] == ' ' || value[i] == '\t') {
      ++i;
      continue;
    }
    std::string argument;
    if (value[i] == '"') {
      // Inside quotes a backslash escapes '"', '`', '$' and '\'.
      for (++i;; ++i) {
        if (i == value.size()) return {};
        if (value[i] == '"') break;
        if (value[i] == '\\' && i + 1 < value.size() &&
            std::string_view("\"`$\\").find(value[i + 1]) != std::string_view::npos)
          ++i;
        argument += value[i];
      }
      ++i;
      // Quoted text is taken as it is: an empty pair of quotes gives an empty argument, and "%"
      // has no special meaning in it.
      arguments.push_back(std::move(argument));
      continue;
    }
    while (i < value.size() && value[i] != ' ' && value[i] != '\t') argument += value[i++];
    // An argument that is nothing but a field code goes entirely, as an empty string left in its
    // place would reach the program as an argument: "player --new %U" gives "player" and "--new".
    // "%%" is no such code and stays as "%".
    if (!IsFieldCode(argument)) arguments.push_back(WithoutFieldCodes(argument));
  }
  if (arguments.empty() || arguments.front().empty()) return {};
  return arguments;
}

}  // namespace korvane::platform
