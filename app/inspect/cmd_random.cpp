// korvane-inspect random ROOT (--count N | --minutes M) [--album NAME]
// [--seed S] [--lang fr|en]: the random "My Selection" playlist written as
// the random selection dialog writes it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/inspect/commands.h"
#include "catalogue/album_loader.h"
#include "playlists/random_source.h"
#include "playlists/selection.h"
#include "playlists/track_index_list.h"
#include "resources/texts.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

constexpr const char* kUsage =
    "usage: korvane-inspect random ROOT (--count N | --minutes M) [--album NAME]\n"
    "                              [--seed S] [--lang fr|en]\n"
    "\n"
    "Loads every album of the storage root ROOT as a refresh of Korvane does\n"
    "(durations the playlists do not give estimated from the MP3 files), then\n"
    "writes the random \"My Selection\" playlist as the random selection dialog\n"
    "does: ROOT/MySelection.asx, or ROOT/MaSelection.asx with --lang fr.\n"
    "\n"
    "  --count N     N titles drawn at random (all of them when there are fewer)\n"
    "  --minutes M   titles drawn at random while each one brings the total\n"
    "                closer to M minutes\n"
    "  --album NAME  from the first album named NAME, as the dialog offers them\n"
    "                (the \"My Selection\" album itself is not offered); without\n"
    "                it, from every album that Korvane did not compose\n"
    "  --seed S      repeatable draws (0 to 4294967295)\n"
    "\n"
    "Prints Result (1 written; 0 when N or M is not positive: nothing written, an\n"
    "existing playlist untouched; -1 when the playlist could not be written: the\n"
    "previous one is kept), then Path, Titles, Duration (seconds in all) and each\n"
    "title written as \"SECONDS<tab>TITLE<tab>HREF\". Exit 1 on -1, when no album\n"
    "is named NAME, or on usage errors.\n";

using catalogue::Catalogue;

template <typename Number>
std::optional<Number> ParseWhole(std::string_view word) {
  Number value{};
  const auto [end, failed] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || failed != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// The album row the dialog's list gives for `name`: the first row with that
// DisplayName other than "My Selection", which the list leaves out.
std::optional<int> AlbumNamed(const Catalogue& cat, std::u16string_view name) {
  for (int row = 0; row < cat.AlbumCount; ++row)
    if (row != cat.MySelectionIndex && cat.Albums[row].DisplayName == name) return row;
  return std::nullopt;
}

// The titles of the playlist just written, read back from the file.
int PrintWritten(const std::u16string& path) {
  auto back = std::make_unique<Catalogue>();
  catalogue::PlaylistReader reader(*back);
  catalogue::NoDurationEstimates asWritten;
  const std::string file = text::Utf16ToFileName(path);
  if (catalogue::LoadAlbumFile({*back, asWritten, {}}, reader, path) < 0) return Fail(file + ": not readable back");
  std::uint64_t seconds = 0;
  for (int row = 0; row < back->TrackCount; ++row) seconds += back->Tracks[row].Duration;
  std::printf("Path: %s\nTitles: %d\nDuration: %llu\n", text::PrintableBytes(file).c_str(), back->TrackCount,
              static_cast<unsigned long long>(seconds));
  for (int row = 0; row < back->TrackCount; ++row) {
    const auto& track = back->Tracks[row];
    std::printf("%u\t%s\t%s\n", track.Duration, text::PrintableUtf8(track.Title.View()).c_str(),
                text::PrintableFileName(track.Href.View()).c_str());
  }
  return 0;
}

}  // namespace

int RunRandom(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Args rest = args;
  std::string error;
  const auto language = TakeLanguage(rest, error);
  if (!language) return Fail(error);
  std::optional<std::string> count, minutes, album, seed;
  if (!TakeValue(rest, "--count", count, error) || !TakeValue(rest, "--minutes", minutes, error) ||
      !TakeValue(rest, "--album", album, error) || !TakeValue(rest, "--seed", seed, error))
    return Fail(error);
  const auto operands = TakeOperands(rest, "random", error);
  if (!operands) return Fail(error);
  rest = *operands;
  if (rest.empty()) return Fail("missing ROOT (see random --help)");
  if (rest.size() > 1) return Fail("unexpected argument '" + rest[1] + "'");
  if (count.has_value() == minutes.has_value()) return Fail("give one of --count N and --minutes M");

  // The limit as the dialog hands it over: a number of titles, or seconds.
  constexpr std::int32_t kMaxMinutes = std::numeric_limits<std::int32_t>::max() / 60;
  const std::string& given = count ? *count : *minutes;
  const auto limit = ParseWhole<std::int32_t>(given);
  if (!limit || (minutes && (*limit > kMaxMinutes || *limit < -kMaxMinutes)))
    return Fail(std::string(count ? "not a number of titles: '" : "not a number of minutes: '") + given + "'");
  std::optional<std::uint32_t> seedValue;
  if (seed && !(seedValue = ParseWhole<std::uint32_t>(*seed))) return Fail("not a seed: '" + *seed + "'");
  resources::Texts texts = TextsIn(*language);
  auto cat = std::make_unique<Catalogue>();
  const auto root = LoadCard(rest[0], texts, *cat, error);
  if (!root) return Fail(error);

  int selector = playlists::AllAlbums;
  if (album) {
    const auto row = AlbumNamed(*cat, text::U16(*album));
    if (!row) return Fail("no album named '" + *album + "' in " + rest[0]);
    selector = *row;
  }
  playlists::SystemRandom random = seedValue ? playlists::SystemRandom(*seedValue) : playlists::SystemRandom();
  playlists::TrackIndexList list;
  const playlists::SelectionContext context{*cat, nullptr, texts, list, random};
  const std::u16string path = playlists::SelectionPlaylistPath(*root, texts);
  if (playlists::IsAnotherAlbumsFile(*cat, path))
    return Fail(text::Utf16ToFileName(path) + ": is another album's file; the selection would destroy it");
  const int result = count ? playlists::MakeRandomByCount(context, path, *limit, selector)
                           : playlists::MakeRandomByDuration(context, path, *limit * 60, selector);
  std::printf("Result: %d\n", result);
  if (result < 0) return Fail(text::Utf16ToFileName(path) + ": could not be written; the previous playlist is kept");
  return result == 0 ? 0 : PrintWritten(path);
}

}  // namespace korvane::inspect
