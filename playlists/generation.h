// Album generation: a folder of MP3 and WMA files on the card becomes an
// album playlist at the storage root, each entry with the title, artist and
// duration read from its file. Around it, what the generation dialog needs:
// the places that hold music, the next free folder name for loose music at
// the root, and the gathering of that music into a new folder.
//
// Paths are UTF-16 as text::FileNameToUtf16 spells them; the storage root is
// absolute and has no trailing "/". Nothing here writes or moves anything
// outside the storage root given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/asf_reader.h"
#include "audio/mp3_reader.h"

namespace korvane::playlists {

// One place that holds music, as the user is offered it.
struct MusicSource {
  // A folder's own name; for the root entry the root's last path component
  // ("SD CARD" for "/media/u/SD CARD"), as the handset showed its root
  // "\Storage Card" as "Storage Card".
  std::u16string text;
  bool isRoot = false;
};

// The root entry first when the root itself holds an MP3 (or else a WMA)
// file, then every folder directly under the root that holds one, in listing
// order. Only plain folders are offered: hidden ones ("." names), read-only
// ones and symbolic links are not. Holding music means holding a regular
// file that generation would inspect; subfolders are not looked into.
std::vector<MusicSource> ListMusicSources(std::u16string_view storageRoot);

// "Korvane %02u" for the smallest n from 1 for which nothing of that name
// exists at the root: a file or a dangling symbolic link counts as taken.
std::u16string NextFreeAlbumFolderName(std::u16string_view storageRoot);

// True when `name` can be the folder and playlist name of an album at the
// root: one name (no "/"), not empty, not starting with "." (so neither "."
// nor ".." nor a hidden name that the source list would never offer), with
// no control character and nothing that a playlist line could not give back
// whole, and short enough that "<name>.asx" is a valid file name.
bool IsUsableFolderName(std::u16string_view name);

// Why IsUsableFolderName(name) is false, as a text (French number): it
// holds what a playlist cannot give back whole (a control character such as
// a line break, a byte that is not UTF-8), it is too long, or it is empty,
// holds "/" or starts with "."; 0 when the name is usable.
std::uint32_t UnusableFolderNameText(std::u16string_view name);

// Why gathering the root's loose music stopped, or was undone.
enum class GatheringFault {
  None,
  // Something of that name is at the root already, in a spelling the card
  // takes for it (a card ignores letter case): nothing moved. Such a folder
  // is never taken as the gathering's own.
  FolderExists,
  // The folder could not be made (a full card, a name it refuses, a path
  // that is not one usable name directly under the root): nothing moved.
  FolderNotMade,
  FileNotMoved,     // a loose file could not be moved: the gathering was undone
  AlbumNotWritten,  // the album's playlist could not be written: undone
  NoTitleAccepted,  // no gathered file was accepted as music: undone
};

// What a gathering did, so that it can be undone, and why it stopped. Paths
// and names are file-name bytes.
struct Gathering {
  GatheringFault fault = GatheringFault::None;
  std::string root;
  std::string folder;                 // the folder made; empty when none was
  std::vector<std::string> inFolder;  // the root's files now in that folder
  bool Done() const { return fault == GatheringFault::None; }
};

// Creates `folderPath` and moves every MP3, then every WMA, regular file of
// the root into it, each move checked and none replacing a file, then syncs
// both folders. The gathering is all or nothing: when a file cannot be
// moved, the files moved so far go back (UndoGathering, FileNotMoved).
Gathering GatherRootMusic(std::u16string_view storageRoot, std::u16string_view folderPath);

// Moves the gathered files back to the root, the last moved first, removes
// the folder once it is empty, syncs what changed, and records `why`. A file
// that cannot go back stays in `inFolder`; true when none is left there.
bool UndoGathering(Gathering& gathering, GatheringFault why);

// The text (French number) that tells the user why a generation from the
// root stopped and where the loose files are now; 0 when there is nothing
// to tell beyond the result (done, or no title accepted with every file
// back at the root).
std::uint32_t GatheringStopText(const Gathering& gathering);

// Told the name (no folder) of each file that generation accepts, right
// after its entry is written, and asked before each file whether to give
// the generation up (a precise one can take minutes).
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void Accepted(std::u16string_view fileName) = 0;
  virtual bool StopAsked() { return false; }
};

// Where a generation from one source goes. The folder name F is the title
// for the root entry (its loose files are gathered into that folder) and
// the source's text for a folder; the playlist is named after F, while the
// album's displayed name is the title. Check IsUsableFolderName(folderName)
// before using the plan: a title can be anything the user typed.
struct GenerationPlan {
  std::u16string folderName;    // F, also the playlist's ZLDPath value
  std::u16string folderPath;    // "<root>/<F>"
  std::u16string playlistPath;  // "<root>/<F>.asx"
};

GenerationPlan PlanGeneration(std::u16string_view storageRoot, const MusicSource& source, std::u16string_view title);

// Writes the playlist `playlistPath` for the folder `folderPath`: the header
// with `title` as its name and `folderName` as its folder, then one entry
// per accepted MP3 file and one per accepted WMA file, each pass in listing
// order, regular files only. Each file is inspected with the track number it
// would get (accepted so far + 1; a rejected file uses none), MP3 files with
// InspectFast when `fastMode`, else InspectPrecise. `sink` may be null.
//
// Returns the number of entries written; 0 when no file was accepted; -1
// when the playlist cannot be created or completed, or when `folderName` is
// not usable; kGenerationStopped when the sink asked to stop. On all but
// the first an existing playlist of that path stays exactly as it was.
inline constexpr int kGenerationStopped = -2;
int GenerateAlbumPlaylist(audio::Mp3Reader& mp3, audio::AsfReader& wma, std::u16string_view title,
                          std::u16string_view playlistPath, std::u16string_view folderPath, ProgressSink* sink,
                          bool fastMode, std::u16string_view folderName);

}  // namespace korvane::playlists
