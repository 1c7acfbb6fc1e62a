// The settings store: named, typed values under keys, in the manner of the
// registry, kept as one REGEDIT4-style text file per hive (the text form is
// described in registry_text.h).
//
// As with the registry, a key is opened and closed within one operation. An
// open key answers from the file as it was read at opening (and after its
// own writes); every write takes an advisory lock (flock on "<file>.lock",
// beside the path named here), reads the file again, changes the one line it
// must and replaces the file atomically (temporary file in the same folder,
// flushed, renamed). So two processes never interleave, a write keeps what
// another wrote meanwhile, and an interrupted write leaves the old file whole.
//
// A missing file is an empty store. A file that cannot be used (not a
// regular file, unreadable, over 4 MiB, or not a settings text) holds no
// keys for reading and is never written: whatever it holds stays its owner's.
// The file may be a symbolic link, as dotfiles make it: reading follows it,
// and a write replaces the regular file the links end at, in that file's own
// folder, leaving the links as they are. A link that names nothing, loops,
// or ends at anything but a regular file of the current user reads as that
// would and is never written through. A lock file that is a link, or not a
// regular file, makes every write fail; it is never followed.
// Reading never creates anything; writing creates the folder (mode 0700)
// when it is missing, and a rewritten file keeps its permissions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/registry_text.h"

namespace korvane::settings {

enum class Hive { CurrentUser, LocalMachine };

struct RegistryFiles {
  std::filesystem::path currentUser;   // HKEY_CURRENT_USER
  std::filesystem::path localMachine;  // what stands in for HKEY_LOCAL_MACHINE
};

// <configHome>/korvane/registry.reg and machine.reg beside it. An empty or
// relative configHome gives empty paths: a store that reads as empty and
// refuses every write, rather than one in the current folder.
RegistryFiles RegistryFilesIn(const std::string& configHome);

class RegistryKey {
 public:
  // RegQueryValueExW: the value `name` when it exists and its data fits in
  // `room` bytes. The bytes are as stored, whatever the type; for a REG_SZ
  // the room counts its UTF-16 bytes with the terminator it was stored with.
  std::optional<RegistryValue> Query(std::u16string_view name, std::size_t room) const;

  // RegSetValueExW: stores `data`, exactly that many bytes, as value `name`
  // of `type`. False when the file cannot be written or the name cannot be
  // stored (a control character or an unpaired surrogate).
  bool Set(std::u16string_view name, std::uint32_t type, std::span<const std::uint8_t> data);

  // RegCloseKey is the end of the object: an open key holds no file open.

 private:
  friend class Registry;
  RegistryKey(std::filesystem::path file, std::string keyPath, RegistryText snapshot);

  std::filesystem::path file_;
  std::string keyPath_;  // as on the key line: "HKEY_CURRENT_USER\\Software\\..."
  RegistryText snapshot_;
};

class Registry {
 public:
  explicit Registry(RegistryFiles files) : files_(std::move(files)) {}

  const RegistryFiles& Files() const { return files_; }

  // RegCreateKeyExW: opens key `path` of `hive`, creating it when missing.
  std::optional<RegistryKey> CreateKey(Hive hive, std::u16string_view path) const;
  // RegOpenKeyExW: opens the key only when it exists; never writes.
  std::optional<RegistryKey> OpenKey(Hive hive, std::u16string_view path) const;

 private:
  const std::filesystem::path& FileOf(Hive hive) const;

  RegistryFiles files_;
};

}  // namespace korvane::settings
