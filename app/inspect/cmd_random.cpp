// korvane-inspect random ROOT (--count N | --minutes M [--closest])
// [--album NAME | --titles FILE] [--seed S] [--lang fr|en]: the random "My
// Selection" playlist written as the random selection dialog writes it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/inspect/commands.h"
#include "catalogue/album_loader.h"
#include "catalogue/catalogue_tree.h"
#include "playlists/random_source.h"
#include "playlists/selection.h"
#include "playlists/track_index_list.h"
#include "resources/control_ids.h"
#include "resources/texts.h"
#include "text/printable.h"
#include "text/unicode.h"
#include "ui/tree_view.h"

namespace korvane::inspect {
namespace {

// Writes a random selection playlist for a storage root and then prints what ended up in the file.
// Arguments are checked first, including pairs of options that exclude each other, then the whole
// root is loaded and its tree built. Titles to draw from are named by one selector value: an album
// row, every album, or the titles ticked in the tree from a list file. The drawing functions write
// the playlist and return a result, and only a positive one leads to reading the file back. The
// tree must exist before any ticking, since a title is ticked through its tree item.
constexpr const char* kUsage =
    "usage: korvane-inspect random ROOT (--count N | --minutes M [--closest])\n"
    "                              [--album NAME | --titles FILE] [--seed S]\n"
    "                              [--lang fr|en]\n"
    "\n"
    "Loads every album of the storage root ROOT as a refresh of Korvane does\n"
    "(durations the playlists do not give estimated from the MP3 files), then\n"
    "writes the random \"My Selection\" playlist as the random selection dialog\n"
    "does: ROOT/MySelection.asx, or ROOT/MaSelection.asx with --lang fr.\n"
    "\n"
    "  --count N     N titles drawn at random (all of them when there are fewer)\n"
    "  --minutes M   titles drawn at random while each one brings the total\n"
    "                closer to M minutes\n"
    "  --closest     with --minutes: every title drawn, then those whose total is\n"
    "                the nearest to M minutes that they can make (the lower of\n"
    "                two as near), written in the order they were drawn\n"
    "  --album NAME  from the first album named NAME, as the dialog offers them\n"
    "                (the \"My Selection\" album itself is not offered); without\n"
    "                it, from every album that Korvane did not compose\n"
    "  --titles FILE from the titles FILE ticks, as the dialog's \"Ticked titles\":\n"
    "                one line \"ALBUM<tab>TITLE\" per title, names as the tree\n"
    "                shows them. A line ticks the first title so named that is not\n"
    "                ticked yet; repeated once all are, it changes nothing. Empty\n"
    "                lines are skipped; a line without a tab or naming no title\n"
    "                shown (titles without a duration are not) is an error\n"
    "  --seed S      repeatable draws (0 to 4294967295)\n"
    "\n"
    "Prints Result (1 written; 0 when N or M is not positive: nothing written, an\n"
    "existing playlist untouched; -1 when the playlist could not be written: the\n"
    "previous one is kept), then Path, Titles, Duration (seconds in all) and each\n"
    "title written as \"SECONDS<tab>TITLE<tab>HREF\". Exit 1 on -1, when no album\n"
    "is named NAME, when FILE ticks no title or has a wrong line, or on usage\n"
    "errors.\n";

using catalogue::Catalogue;

// Accepts a word only if all of it is a number that fits the type. std::from_chars takes no
// leading blank or plus sign and reports overflow: "12x" fails because parsing stops at the x, and
// 4294967296 fails for a 32-bit unsigned seed. A minus sign is accepted for signed types only, so
// "-5" is a valid count but not a valid seed.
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
  // When there is no "My Selection" album the index is -1, which equals no row, so nothing is left
  // out.
  for (int row = 0; row < cat.AlbumCount; ++row)
    if (row != cat.MySelectionIndex && cat.Albums[row].DisplayName == name) return row;
  return std::nullopt;
}

// Ticks in `tree` the titles the lines of `file` name ("ALBUM<tab>TITLE",
// names compared as the catalogue holds them), as the user ticks them in
// the program's tree. False, with the message for Fail in `error`, when the
// file cannot be read, has a wrong line or ticks nothing.
bool TickListedTitles(const std::string& file, const Catalogue& cat, catalogue::CatalogueTree& tree,
                      std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  // The rows of the shown titles by album name and title, in table order,
  // and how many of each the lines have ticked.
  using Key = std::pair<std::u16string, std::u16string>;
  // A new key starts with no rows and a ticked count of zero. The count doubles as the position of
  // the next row to tick.
  std::map<Key, std::pair<std::vector<int>, std::size_t>> shown;
  for (int row = 0; row < cat.TrackCount; ++row) {
    const auto& track = cat.Tracks[row];
    // A title without a tree item has nothing to tick. This relies on BuildCatalogueTree having
    // run before.
    if (track.TreeItem == catalogue::kNoTreeItem) continue;
    shown[{cat.Albums[track.AlbumIndex].DisplayName.Str(), track.Title.Str()}].first.push_back(row);
  }
  bool ticked = false;
  std::string line;
  // The number goes up for empty lines too, so an error message gives the line as a text editor
  // counts it.
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    // Lines ending in CR LF keep the CR after getline, and it would otherwise become part of the
    // title and spoil the match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string where = file + " line " + std::to_string(number) + ": ";
    // The first tab splits the line and any later one belongs to the title: "A<tab>B<tab>C" means
    // title "B<tab>C" in album "A".
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      error = where + "not \"ALBUM<tab>TITLE\"";
      return false;
    }
    const catalogue::NameText album(text::U16(std::string_view(line).substr(0, tab)));
    const catalogue::NameText title(text::U16(std::string_view(line).substr(tab + 1)));
    const auto found = shown.find({album.Str(), title.Str()});
    if (found == shown.end()) {
      error =
          where + "no title '" + text::U8(title.View()) + "' shown in an album named '" + text::U8(album.View()) + "'";
      // Lines before the wrong one have already ticked their titles. The caller ends the run on
      // false, so those ticks are not used.
      return false;
    }
    auto& [rows, taken] = found->second;
    // If rows 4 and 9 bear the same names, the first such line ticks row 4, the second row 9, and
    // a third finds the count at 2 and ticks nothing.
    if (taken < rows.size()) tree.SetTick(cat.Tracks[rows[taken++]].TreeItem, true, false);
    // Set for a repeated line as well: its title is already ticked, so the file does tick
    // something.
    ticked = true;
  }
  // Reached with nothing ticked only when the file is empty or holds nothing but empty lines.
  if (!ticked) error = file + ": ticks no title";
  return ticked;
}

// The titles of the playlist just written, read back from the file.
int PrintWritten(const std::u16string& path) {
  // A second catalogue, so that its counts and rows cover the written playlist alone and not the
  // albums loaded from ROOT.
  auto back = std::make_unique<Catalogue>(CapacitiesOfSettings());
  catalogue::PlaylistReader reader(*back);
  // Durations are shown as the file gives them, with no estimate from the MP3 files mixed in.
  catalogue::NoDurationEstimates asWritten;
  const std::string file = text::Utf16ToFileName(path);
  if (catalogue::LoadAlbumFile({*back, asWritten, {}}, reader, path) < 0) return Fail(file + ": not readable back");
  // A 64-bit sum, because the durations of many titles could add up to more than 32 bits hold.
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
  std::optional<std::string> count, minutes, album, titles, seed;
  // The chain stops at the first option that fails, so error holds the message for that one.
  if (!TakeValue(rest, "--count", count, error) || !TakeValue(rest, "--minutes", minutes, error) ||
      !TakeValue(rest, "--album", album, error) || !TakeValue(rest, "--titles", titles, error) ||
      !TakeValue(rest, "--seed", seed, error))
    return Fail(error);
  const bool closest = TakeFlag(rest, "--closest");
  const auto operands = TakeOperands(rest, "random", error);
  if (!operands) return Fail(error);
  rest = *operands;
  if (rest.empty()) return Fail("missing ROOT (see random --help)");
  if (rest.size() > 1) return Fail("unexpected argument '" + rest[1] + "'");
  // Equal means both given or neither, and both cases are refused. From here on, exactly one of
  // the two has a value.
  if (count.has_value() == minutes.has_value()) return Fail("give one of --count N and --minutes M");
  if (closest && !minutes) return Fail("--closest goes with --minutes M");
  if (album && titles) return Fail("give at most one of --album NAME and --titles FILE");

  // The limit as the dialog hands it over: a number of titles, or seconds.
  constexpr std::int32_t kMaxMinutes = std::numeric_limits<std::int32_t>::max() / 60;
  const std::string& given = count ? *count : *minutes;
  const auto limit = ParseWhole<std::int32_t>(given);
  // Minutes are multiplied by 60 later in 32 bits, so they are bounded here. The bound is
  // 2147483647 / 60 = 35791394, which gives 2147483640 seconds, while one minute more would
  // overflow. Zero and negative values pass: they lead to Result 0, not to a usage error.
  if (!limit || (minutes && (*limit > kMaxMinutes || *limit < -kMaxMinutes)))
    return Fail(std::string(count ? "not a number of titles: '" : "not a number of minutes: '") + given + "'");
  std::optional<std::uint32_t> seedValue;
  // The assignment inside the condition is intended: it stores the parsed seed and tests it at
  // once. Without --seed, seedValue stays empty.
  if (seed && !(seedValue = ParseWhole<std::uint32_t>(*seed))) return Fail("not a seed: '" + *seed + "'");
  resources::Texts texts = TextsIn(*language);
  auto cat = std::make_unique<Catalogue>(CapacitiesOfSettings());
  const auto root = LoadCard(rest[0], texts, *cat, error);
  if (!root) return Fail(error);

  // The tree as the program shows the catalogue, where titles are ticked.
  ui::TreeView view{resources::control::main_window::kTree};
  catalogue::CatalogueTree tree{*cat, view};
  // Needs the loaded rows, and must come before TickListedTitles, which skips titles that have no
  // tree item.
  tree.BuildCatalogueTree();
  // One int carries the whole choice: either an album row or one of the special values AllAlbums
  // and TickedTitles.
  int selector = playlists::AllAlbums;
  if (album) {
    const auto row = AlbumNamed(*cat, text::U16(*album));
    if (!row) return Fail("no album named '" + *album + "' in " + rest[0]);
    selector = *row;
  } else if (titles) {
    if (!TickListedTitles(*titles, *cat, tree, error)) return Fail(error);
    selector = playlists::TickedTitles;
  }
  // A given seed makes the draws repeatable. Otherwise the default constructor is used.
  playlists::SystemRandom random = seedValue ? playlists::SystemRandom(*seedValue) : playlists::SystemRandom();
  playlists::TrackIndexList list;
  const playlists::SelectionContext context{*cat, &tree, texts, list, random};
  const std::u16string path = playlists::SelectionPlaylistPath(*root, texts);
  // Checked before drawing, because the functions below replace whatever playlist is at this path.
  if (playlists::IsAnotherAlbumsFile(*cat, path))
    return Fail(text::Utf16ToFileName(path) + ": is another album's file; the selection would destroy it");
  // Both functions take the same arguments, so the choice is made once. It matters only with
  // --minutes, since --closest is refused without it.
  const auto byDuration = closest ? playlists::MakeRandomClosest : playlists::MakeRandomByDuration;
  // Durations are handed over in seconds: --minutes 45 becomes 2700. A count is passed on
  // unchanged.
  const int result = count ? playlists::MakeRandomByCount(context, path, *limit, selector)
                           : byDuration(context, path, *limit * 60, selector);
  std::printf("Result: %d\n", result);
  if (result < 0) return Fail(text::Utf16ToFileName(path) + ": could not be written; the previous playlist is kept");
  // With 0 nothing was written. Reading the path back could then show an older playlist as if it
  // were new.
  return result == 0 ? 0 : PrintWritten(path);
}

}  // namespace korvane::inspect
