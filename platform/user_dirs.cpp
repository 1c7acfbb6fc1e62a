#include "platform/user_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/directory.h"
#include "platform/small_file.h"

namespace korvane::platform {
namespace {

// user-dirs.dirs holds a dozen short lines; anything far larger is not one.
constexpr std::size_t kUserDirsLimit = 64 * 1024;

// HOME ready to take "/..." after it: no trailing "/", so HOME=/ gives "".
// Nothing when HOME is unset or relative.
std::optional<std::string> HomePrefix(const Environment& env) {
  std::string_view home = env.home;
  if (!home.starts_with('/')) return std::nullopt;
  while (home.ends_with('/')) home.remove_suffix(1);
  return std::string(home);
}

// The folder of a line `XDG_..._DIR="value"` as xdg-user-dirs-update writes
// it: the value is "$HOME/..." or an absolute path, with shell \-escapes.
// Any other line, or one that would need more of the shell than that,
// gives "" and is ignored.
std::string UserDirOfLine(std::string_view line, std::string_view variable, const std::optional<std::string>& home) {
  while (line.starts_with(' ') || line.starts_with('\t')) line.remove_prefix(1);
  while (line.ends_with('\r') || line.ends_with(' ') || line.ends_with('\t')) line.remove_suffix(1);
  if (!line.starts_with(variable) || line.substr(variable.size(), 2) != "=\"") return {};
  line.remove_prefix(variable.size() + 2);

  std::string path;
  if (line.starts_with("$HOME") && (line.substr(5).starts_with('/') || line.substr(5).starts_with('"'))) {
    if (!home) return {};
    path = *home;
    line.remove_prefix(5);
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') return i + 1 == line.size() ? NormalFolder(path) : std::string();
    if (c == '$' || c == '`') return {};  // another expansion: not ours to guess
    if (c == '\\') {
      if (++i == line.size()) return {};
      path += line[i];
    } else {
      path += c;
    }
  }
  return {};  // no closing quote
}

std::string UserDir(const Environment& env, std::string_view variable, std::string_view fallbackName) {
  const auto home = HomePrefix(env);
  std::string found;
  if (const std::string config = ConfigHome(env); !config.empty()) {
    const SmallFile file = ReadSmallFile(config + "/user-dirs.dirs", kUserDirsLimit);
    // As in the shell that the file is written for, the last assignment wins.
    for (const auto line : SplitLines(file.bytes))
      if (std::string dir = UserDirOfLine(line, variable, home); !dir.empty()) found = std::move(dir);
  }
  if (!found.empty() || !home) return found;
  return NormalFolder(*home + "/" + std::string(fallbackName));
}

// A folder of ours that only we can enter, read and write; any other
// user could read or plant files in one that is open to them.
bool IsOursAlone(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700;
}

// The first "<usual>-XXXXXX" that an earlier run made and that is still
// ours alone, so that every run meets the same lock and the folders do not
// pile up; empty when there is none.
std::string EarlierFreshFolder(const std::string& base, const std::string& usualName) {
  const std::string pattern = usualName + "-*";
  for (const auto& entry : ListDirectory(base, pattern)) {
    struct stat st {};
    std::string folder = base + "/" + entry.name;
    if (entry.name.size() == usualName.size() + 7 && entry.name.starts_with(usualName + "-") &&
        ::lstat(folder.c_str(), &st) == 0 && IsOursAlone(st))
      return folder;
  }
  return {};
}

// "<base>/korvane-UID" when it is, or can be made, ours alone; else a fresh
// "<base>/korvane-UID-XXXXXX" (one an earlier run made, or a new one), since
// another user may have made the usual one first to read what we write
// there or to keep us from starting. Empty when neither can be had.
std::string PrivateFolderIn(const std::string& base) {
  const std::string usualName = "korvane-" + std::to_string(::getuid());
  std::string usual = base + "/" + usualName;
  ::mkdir(usual.c_str(), 0700);
  struct stat st {};
  if (::lstat(usual.c_str(), &st) == 0 && IsOursAlone(st)) return usual;
  if (std::string earlier = EarlierFreshFolder(base, usualName); !earlier.empty()) return earlier;
  std::string fresh = usual + "-XXXXXX";
  if (!::mkdtemp(fresh.data())) return {};
  if (::lstat(fresh.c_str(), &st) == 0 && IsOursAlone(st)) return fresh;
  ::rmdir(fresh.c_str());  // a umask that takes our own rights leaves it of no use
  return {};
}

}  // namespace

Environment ProcessEnvironment() {
  const auto get = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  Environment env;
  env.home = get("HOME").value_or("");
  env.xdgConfigHome = get("XDG_CONFIG_HOME").value_or("");
  env.korvaneCards = get("KORVANE_CARDS");
  env.tmpDir = get("TMPDIR").value_or("");
  env.xdgRuntimeDir = get("XDG_RUNTIME_DIR").value_or("");
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (env.messagesLocale.empty()) env.messagesLocale = get(name).value_or("");
  env.superuser = ::geteuid() == 0;
  return env;
}

std::string PrivateTempFolder(const Environment& env) {
  for (const std::string& base : {NormalFolder(env.tmpDir), std::string("/tmp")}) {
    if (base.empty()) continue;
    if (std::string folder = PrivateFolderIn(base); !folder.empty()) return folder + "/";
  }
  return {};
}

std::string RuntimeFolder(const Environment& env, std::string_view privateTempFolder) {
  struct stat st {};
  // The session sets XDG_RUNTIME_DIR and may name the folder through a link,
  // which is followed.
  if (std::string runtime = NormalFolder(env.xdgRuntimeDir);
      !runtime.empty() && ::stat(runtime.c_str(), &st) == 0 && IsOursAlone(st))
    return runtime;
  while (privateTempFolder.ends_with('/')) privateTempFolder.remove_suffix(1);
  return std::string(privateTempFolder);
}

std::string NormalFolder(std::string_view path) {
  if (!path.starts_with('/') || path.find('\0') != std::string_view::npos) return {};
  std::vector<std::string_view> components;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  std::string folder;
  for (const auto component : components) (folder += '/') += component;
  return folder;
}

std::string ConfigHome(const Environment& env) {
  if (std::string config = NormalFolder(env.xdgConfigHome); !config.empty()) return config;
  const auto home = HomePrefix(env);
  return home ? *home + "/.config" : std::string();
}

std::string DocumentsFolder(const Environment& env) { return UserDir(env, "XDG_DOCUMENTS_DIR", "Documents"); }

std::string MusicFolder(const Environment& env) { return UserDir(env, "XDG_MUSIC_DIR", "Music"); }

}  // namespace korvane::platform
