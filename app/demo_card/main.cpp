// korvane-demo-card DIR: writes a demo card to try Korvane on, made of
// generated files only.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_card/card_folder.h"
#include "app/demo_card/demo_albums.h"
#include "app/demo_card/demo_content.h"
#include "catalogue/catalogue.h"
#include "resources/texts.h"
#include "text/unicode.h"

namespace korvane::demo_card {
namespace {

namespace fs = std::filesystem;

// The marker's name, the exit codes and the description of the playlists are repeated here by hand
// and must change together with kMarkerName, Run and DemoAlbums.
constexpr const char* kUsage =
    "usage: korvane-demo-card DIR\n"
    "       korvane-demo-card -h | --help\n"
    "\n"
    "Writes a demo card into DIR: album folders of silent MP3 files (MPEG-1\n"
    "and MPEG-2, ID3v1 tags) and WMA files, two loose MP3 files at the root,\n"
    "and album playlists written by Korvane's own writer: one per folder, one\n"
    "without durations (Korvane estimates them) and \"My Selection\". Every\n"
    "file is read back with Korvane's readers before the playlists are written.\n"
    "\n"
    "DIR is created when missing. An existing DIR must be empty or a demo card\n"
    "written before (it holds the file .korvane-demo), whose contents are then\n"
    "replaced; any other folder is left untouched. Exit 0 when the card is\n"
    "written, 1 otherwise.\n";

// Returns the exit code, so that callers can report and leave in one statement. The message is
// passed as an argument, not as the format, so a "%" in a path prints as it is.
int Fail(const std::string& message) {
  std::fprintf(stderr, "korvane-demo-card: %s\n", message.c_str());
  return 1;
}

// The absolute path of DIR, without a trailing "/": playlists name their
// files by absolute paths.
fs::path CardRoot(const char* dir) {
  // Normalising works on the text alone and keeps a trailing slash, which leaves the path without
  // a file name; parent_path then drops the slash. Run in /tmp, "x/../card/" becomes "/tmp/card/"
  // and then "/tmp/card".
  fs::path root = fs::absolute(dir).lexically_normal();
  return root.has_filename() ? root : root.parent_path();
}

// Writes the card at `dir`; the exit code.
int WriteDemoCard(const char* dir) {
  const fs::path root = CardRoot(dir);
  std::string error;
  if (!ClaimCardFolder(root, error)) return Fail(error);
  const std::u16string root16 = text::FileNameToUtf16(root.string());
  for (const DemoTrack& track : DemoTracks()) {
    const std::string path = text::Utf16ToFileName(TrackPath(root16, track));
    if (!WriteCardFile(path, TrackFileBytes(track))) return Fail("cannot write " + path);
  }

  resources::Texts texts;
  // Has to precede ReadTracks and DemoAlbums, which both take their texts from this object.
  texts.LanguageOffset = resources::EnglishOffset;  // the demo's settings answer the language question in English
  std::vector<ReadTrack> tracks;
  if (!ReadTracks(root16, texts, tracks, error)) return Fail(error);
  const auto albums = DemoAlbums(texts);
  // One catalogue serves all albums, since WriteAlbum needs only a row to fill for each title.
  auto rows = std::make_unique<catalogue::Catalogue>();
  for (const DemoAlbum& album : albums)
    if (!WriteAlbum(root16, album, tracks, *rows)) return Fail("cannot write the playlist " + text::U8(album.playlist));

  std::printf("Demo card written to %s: %zu albums, %zu audio files\n", root.c_str(), albums.size(), tracks.size());
  return 0;
}

int Run(int argc, char** argv) {
  // Any wrong number of arguments becomes an empty string and so meets the same usage error as an
  // empty DIR. Help is tested before the check for a leading "-", which would reject it. A folder
  // whose name starts with "-" can be given as "./-name".
  const std::string_view arg = argc == 2 ? argv[1] : "";
  if (arg == "--help" || arg == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (arg.empty() || arg.starts_with("-")) return Fail("usage: korvane-demo-card DIR (see --help)");
  return WriteDemoCard(argv[1]);
}

}  // namespace
}  // namespace korvane::demo_card

int main(int argc, char** argv) { return korvane::demo_card::Run(argc, argv); }
