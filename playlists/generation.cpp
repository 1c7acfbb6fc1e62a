#include "playlists/generation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>

#include "catalogue/catalogue.h"
#include "catalogue/playlist_format.h"
#include "catalogue/playlist_writer.h"
#include "platform/directory.h"
#include "platform/folder_sync.h"
#include "resources/text_ids.h"
#include "text/unicode.h"

namespace korvane::playlists {
namespace {

// Each pass of a generation and of the gathering, in this order: every MP3
// entry of an album comes before every WMA entry, whatever the names.
constexpr std::string_view kMp3Pattern = "*.mp3";
constexpr std::string_view kWmaPattern = "*.wma";

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  path += u'/';
  path += name;
  return path;
}

std::string FileName(std::u16string_view path) { return text::Utf16ToFileName(path); }

bool HoldsMusic(const std::string& folder, std::string_view pattern) {
  for (const auto& entry : platform::ListDirectory(folder, pattern))
    if (entry.isRegularFile) return true;
  return false;
}

bool HoldsMusic(const std::string& folder) {
  return HoldsMusic(folder, kMp3Pattern) || HoldsMusic(folder, kWmaPattern);
}

// True when the playlist can give `value` back as it is: the writer turns
// control characters into blanks, and an unpaired surrogate (a file-name
// byte that is not UTF-8) cannot be written as UTF-8 at all.
bool PlaylistKeepsWhole(std::u16string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == value.size() || value[i + 1] < 0xDC00 || value[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// An entry whose path the playlist cannot hold whole would name another file,
// or none: such a file is left out like one its reader rejects.
bool EntryPathFits(std::u16string_view path) {
  return catalogue::playlist::HrefFitsLine(path) && PlaylistKeepsWhole(path);
}

namespace text_id = resources::text_id;

// Moves `from` to `to`, never over a file that is there: where the file
// system cannot refuse that itself (exFAT through FUSE knows no
// RENAME_NOREPLACE), a file found at `to` stops the move.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st {};
  return ::lstat(to.c_str(), &st) != 0 && errno == ENOENT && std::rename(from.c_str(), to.c_str()) == 0;
}

// Puts a gathering, or its undoing, on the card before anyone is told. A
// move writes two folders, and a card pulled between the two writes can
// lose the file from both: each folder is synced (the folder made fails
// harmlessly once it is gone). Many files moved, so the whole file system
// follows: a kernel driver then writes its allocation tables too, while a
// FUSE driver hears only of a folder's own fsync.
void SyncGathering(const Gathering& gathering) {
  platform::SyncFolder(gathering.folder);
  platform::SyncFolder(gathering.root);
  platform::SyncFileSystem(gathering.root);
}

// What a reader found in a file it accepted.
struct Inspected {
  std::u16string_view title;
  std::u16string_view author;
  std::uint32_t seconds;
};

}  // namespace

std::vector<MusicSource> ListMusicSources(std::u16string_view storageRoot) {
  std::vector<MusicSource> sources;
  const std::string root = FileName(storageRoot);
  // The handset offered its root "\Storage Card" without the backslash; a
  // Linux root is a longer path, of which the last part is the card's name.
  if (HoldsMusic(root)) sources.push_back({std::u16string(storageRoot.substr(storageRoot.rfind(u'/') + 1)), true});
  for (const auto& entry : platform::ListDirectory(root)) {
    if (entry.attributes != platform::kAttributeDirectory) continue;
    if (HoldsMusic(root + '/' + entry.name)) sources.push_back({entry.wideName, false});
  }
  return sources;
}

std::u16string NextFreeAlbumFolderName(std::u16string_view storageRoot) {
  const std::string root = FileName(storageRoot);
  for (unsigned n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Korvane %02u", n);
    // lstat, so that a dangling symbolic link counts as taken; any failure
    // counts as free, so an unreadable root ends the search at once.
    struct stat st {};
    if (::lstat((root + '/' + name).c_str(), &st) != 0) return text::U16(name);
  }
}

bool IsUsableFolderName(std::u16string_view name) { return UnusableFolderNameText(name) == 0; }

std::uint32_t UnusableFolderNameText(std::u16string_view name) {
  if (name.empty() || name.front() == u'.' || name.find(u'/') != std::u16string_view::npos)
    return text_id::kNotOneFolderName;
  // The name also goes into the playlist as its ZLDPath value, which must
  // name this folder and no other when the album is deleted.
  if (!PlaylistKeepsWhole(name)) return text_id::kNameNotKeptWhole;
  // Cards count a name in UTF-16 units, as the name is here.
  constexpr std::size_t kPlaylistExtension = 4;  // ".asx"
  return name.size() + kPlaylistExtension <= NAME_MAX ? 0 : text_id::kNameTooLong;
}

Gathering GatherRootMusic(std::u16string_view storageRoot, std::u16string_view folderPath) {
  Gathering gathering;
  gathering.root = FileName(storageRoot);
  // A title typed by the user becomes this folder: it must be one new folder
  // directly under the root, never a path that leads elsewhere.
  if (storageRoot.empty() || folderPath.size() <= storageRoot.size() || !folderPath.starts_with(storageRoot) ||
      folderPath[storageRoot.size()] != u'/' || !IsUsableFolderName(folderPath.substr(storageRoot.size() + 1))) {
    gathering.fault = GatheringFault::FolderNotMade;
    return gathering;
  }
  const std::string folder = FileName(folderPath);
  // Only the file system knows which spellings name one folder: an existing
  // one, however it is spelt, makes mkdir fail and is left alone.
  if (::mkdir(folder.c_str(), 0777) != 0) {
    gathering.fault = errno == EEXIST ? GatheringFault::FolderExists : GatheringFault::FolderNotMade;
    return gathering;
  }
  gathering.folder = folder;
  for (const std::string_view pattern : {kMp3Pattern, kWmaPattern}) {
    for (const auto& entry : platform::ListDirectory(gathering.root, pattern)) {
      if (!entry.isRegularFile) continue;
      if (!MoveWithoutReplacing(gathering.root + '/' + entry.name, folder + '/' + entry.name)) {
        UndoGathering(gathering, GatheringFault::FileNotMoved);
        return gathering;
      }
      gathering.inFolder.push_back(entry.name);
    }
  }
  SyncGathering(gathering);
  return gathering;
}

bool UndoGathering(Gathering& gathering, GatheringFault why) {
  gathering.fault = why;
  if (gathering.folder.empty()) return true;
  std::vector<std::string> stranded;
  for (auto name = gathering.inFolder.rbegin(); name != gathering.inFolder.rend(); ++name)
    if (!MoveWithoutReplacing(gathering.folder + '/' + *name, gathering.root + '/' + *name)) stranded.push_back(*name);
  gathering.inFolder.assign(stranded.rbegin(), stranded.rend());
  // Fails, and keeps the folder, while anything is left in it.
  ::rmdir(gathering.folder.c_str());
  SyncGathering(gathering);
  return gathering.inFolder.empty();
}

std::uint32_t GatheringStopText(const Gathering& gathering) {
  if (gathering.fault == GatheringFault::None) return 0;
  if (!gathering.inFolder.empty()) return text_id::kFilesLeftInFolder;
  switch (gathering.fault) {
    case GatheringFault::FolderExists:
      return text_id::kFolderExists;
    case GatheringFault::FolderNotMade:
      return text_id::kFolderNotMade;
    case GatheringFault::FileNotMoved:
      return text_id::kFileNotMoved;
    case GatheringFault::AlbumNotWritten:
      return text_id::kAlbumNotWritten;
    case GatheringFault::None:
    case GatheringFault::NoTitleAccepted:
      return 0;
  }
  return 0;
}

GenerationPlan PlanGeneration(std::u16string_view storageRoot, const MusicSource& source, std::u16string_view title) {
  GenerationPlan plan;
  plan.folderName = source.isRoot ? title : source.text;
  plan.folderPath = Join(storageRoot, plan.folderName);
  plan.playlistPath = plan.folderPath + u".asx";
  return plan;
}

int GenerateAlbumPlaylist(audio::Mp3Reader& mp3, audio::AsfReader& wma, std::u16string_view title,
                          std::u16string_view playlistPath, std::u16string_view folderPath, ProgressSink* sink,
                          bool fastMode, std::u16string_view folderName) {
  // For the root entry the folder name is the user's title; one that could
  // lead outside the root is refused before anything is written.
  if (!IsUsableFolderName(folderName)) return -1;
  // A generation writes inspected entries alone: no catalogue rows.
  catalogue::PlaylistWriter writer;
  // The writer fills a temporary file and puts it in place only when it is
  // complete, so a failed generation never destroys an album of that name.
  if (!writer.CreatePlaylist(playlistPath)) return -1;
  writer.WriteHeaderWithFolder(title, false, folderName);

  int accepted = 0;
  bool stopped = false;
  const std::string folder = FileName(folderPath);
  const auto pass = [&](std::string_view pattern, auto inspect) {
    for (const auto& entry : platform::ListDirectory(folder, pattern)) {
      if (stopped || (sink && sink->StopAsked())) {
        stopped = true;
        return;
      }
      if (!entry.isRegularFile) continue;
      const std::u16string path = Join(folderPath, entry.wideName);
      if (!EntryPathFits(path)) continue;
      const std::optional<Inspected> found = inspect(path, static_cast<std::uint32_t>(accepted) + 1);
      if (!found) continue;
      writer.WriteInspectedEntry(path, found->title, found->author, found->seconds);
      if (sink) sink->Accepted(entry.wideName);
      ++accepted;
    }
  };
  pass(kMp3Pattern, [&](std::u16string_view path, std::uint32_t track) -> std::optional<Inspected> {
    if (!(fastMode ? mp3.InspectFast(path, track) : mp3.InspectPrecise(path, track))) return std::nullopt;
    return Inspected{mp3.Title.View(), mp3.Author.View(), mp3.GetDuration()};
  });
  pass(kWmaPattern, [&](std::u16string_view path, std::uint32_t track) -> std::optional<Inspected> {
    if (!wma.Inspect(path, track)) return std::nullopt;
    return Inspected{wma.Title.View(), wma.Author.View(), wma.DurationSeconds};
  });

  // An album without titles, or one given up, is not written at all:
  // dropping the write keeps an existing playlist of that name, which
  // deleting the file would destroy.
  if (stopped || accepted == 0) {
    writer.AbandonPlaylist();
    return stopped ? kGenerationStopped : 0;
  }
  writer.WriteFooter();
  return writer.ClosePlaylist() ? accepted : -1;
}

}  // namespace korvane::playlists
