// korvane-inspect playlist FILE [--json]: one playlist read as album loading
// reads it.
#include <cstdio>
#include <memory>
#include <string>

#include "app/inspect/commands.h"
#include "app/inspect/json.h"
#include "app/inspect/track_json.h"
#include "catalogue/album_loader.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

// Reads a single playlist file into a catalogue of its own and prints the one album that results.
// The file is opened once just to see whether it is a playlist, closed, and then loaded properly
// through the same reader. Since nothing else is loaded, every track in the catalogue belongs to
// that album, and the printers walk the track table without looking at album indexes.
constexpr const char* kUsage =
    "usage: korvane-inspect playlist FILE [--json]\n"
    "\n"
    "Reads FILE as Korvane reads an album and prints the album's DisplayName,\n"
    "SourceFolder and Marked, then each title's Title, Author, Href and\n"
    "Duration (seconds; 0 when the file gives none); --json gives one object\n"
    "with these names, the titles in an array under Titles. Exit 1 when FILE\n"
    "is not a playlist Korvane can read.\n";

void PrintText(const catalogue::Catalogue& cat, int row) {
  const auto& album = cat.Albums[row];
  std::printf("DisplayName: %s\nSourceFolder: %s\nMarked: %d\nTitles: %d\n",
              text::PrintableUtf8(album.DisplayName.View()).c_str(),
              text::PrintableUtf8(album.SourceFolder.View()).c_str(), album.Marked, cat.TrackCount);
  for (int i = 0; i < cat.TrackCount; ++i) {
    const auto& t = cat.Tracks[i];
    // Titles are numbered from 1 here, so the first table row prints as [1].
    std::printf("\n[%d]\nTitle: %s\nAuthor: %s\nHref: %s\nDuration: %u\n", i + 1,
                text::PrintableUtf8(t.Title.View()).c_str(), text::PrintableUtf8(t.Author.View()).c_str(),
                text::PrintableUtf8(t.Href.View()).c_str(), t.Duration);
  }
}

void PrintJson(const catalogue::Catalogue& cat, int row) {
  const auto& album = cat.Albums[row];
  JsonWriter json;
  BeginAlbumJson(json, album).Key("Titles").BeginArray();
  for (int i = 0; i < cat.TrackCount; ++i) TrackJson(json, cat.Tracks[i]);
  json.EndArray().EndObject();
  std::printf("%s\n", json.Text().c_str());
}

}  // namespace

int RunPlaylist(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Args rest = args;
  const bool asJson = TakeFlag(rest, "--json");
  std::string error;
  const auto operands = TakeOperands(rest, "playlist", error);
  if (!operands) return Fail(error);
  rest = *operands;
  if (rest.size() > 1) return Fail("unexpected argument '" + rest[1] + "'");
  // A missing operand and an empty one both become the empty string and share one message.
  const std::string file = rest.empty() ? std::string() : rest[0];
  if (file.empty()) return Fail("missing FILE (see playlist --help)");

  auto cat = std::make_unique<catalogue::Catalogue>();
  catalogue::PlaylistReader reader(*cat);
  const std::u16string path = text::FileNameToUtf16(file);
  // This trial opening separates "not a playlist" from the failure reported after loading, which
  // has another cause. The reader is closed again before LoadAlbumFile receives it with the same
  // path.
  if (!reader.OpenPlaylist(path))
    return Fail(file + ": not a playlist (unreadable, or no \"<Asx Version\" first line)");
  reader.ClosePlaylist();
  // With no estimates, a title without a duration in the file shows 0, so the output reflects what
  // the playlist itself says.
  catalogue::NoDurationEstimates asWritten;
  const int row = catalogue::LoadAlbumFile({*cat, asWritten, {}}, reader, path);
  // A negative value is no row, and the printers use row as an index into Albums, so it has to
  // stop here.
  if (row < 0) return Fail(file + ": not an album (its path is too long to keep)");
  asJson ? PrintJson(*cat, row) : PrintText(*cat, row);
  return 0;
}

}  // namespace korvane::inspect
