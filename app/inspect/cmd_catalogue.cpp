// korvane-inspect catalogue ROOT [--lang fr|en] [--json] [--tree]: every
// album of a storage root loaded as a refresh loads it, or the tree built
// from it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/inspect/commands.h"
#include "app/inspect/json.h"
#include "app/inspect/track_json.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_tree.h"
#include "resources/control_ids.h"
#include "resources/texts.h"
#include "text/printable.h"
#include "text/unicode.h"
#include "ui/tree_view.h"

namespace korvane::inspect {
namespace {

// Turns one storage root into a printed listing, either of the loaded tables or of the tree built
// from them. The command line is taken apart first, and any mistake in it ends the run before
// anything is loaded. The catalogue is then emptied, filled from ROOT and handed to one printer,
// chosen by the two output flags. Table output groups the title rows by album beforehand, while
// tree output builds the view after loading and walks it recursively. Text and JSON output share
// the grouping and the walk and differ only in how each row or item is written.
constexpr const char* kUsage =
    "usage: korvane-inspect catalogue ROOT [--lang fr|en] [--json] [--tree]\n"
    "\n"
    "Loads every playlist at the root of the folder ROOT as a refresh of Korvane\n"
    "does (files *.asx in name order, temp.asx left out; durations the playlists\n"
    "do not give are estimated from the MP3 files) and prints AlbumCount,\n"
    "TrackCount, MySelectionIndex (the row of the album named \"My Selection\"\n"
    "in the language of --lang, en by default; -1 when there is none),\n"
    "AlbumsNotShown and TitlesNotShown (the playlists and entries left out once\n"
    "the tables were full: their rows are MaxAlbums and MaxTracks of the settings\n"
    "file $XDG_CONFIG_HOME/korvane/registry.reg, 30 and 500 by default), then each\n"
    "album in row order with DisplayName, SourceFolder, Marked, PlaylistPath and\n"
    "its titles with Title, Author, Href (the path in use: for a card that\n"
    "moved, the file found on it) and Duration (seconds; 0 for a title that the\n"
    "tree does not show).\n"
    "\n"
    "With --tree, prints the catalogue tree instead, every item expanded, one\n"
    "line per item in display order: its kind (album, title or author) and its\n"
    "text, indented two blanks per level; --json gives an array of objects with\n"
    "Depth, Kind, Image and Text. Writes nothing. Exit 1 when ROOT is not a\n"
    "folder or is \"/\".\n";

using catalogue::Catalogue;
using text::U8;

// The title rows of each album row, in row order, gathered in one pass: a
// large card has thousands of albums and tens of thousands of titles.
std::vector<std::vector<int>> TitlesByAlbum(const Catalogue& cat) {
  // One list per album row, made up front, so an album without titles still has an empty list to
  // print.
  std::vector<std::vector<int>> titles(static_cast<std::size_t>(cat.AlbumCount));
  for (int t = 0; t < cat.TrackCount; ++t) {
    const int album = cat.Tracks[t].AlbumIndex;
    // A title whose AlbumIndex is no album row is left out, which also keeps the index into the
    // outer vector in range. With 3 albums and AlbumIndex values 0, 2, 0 the result is {0, 2}, {},
    // {1}.
    if (album >= 0 && album < cat.AlbumCount) titles[static_cast<std::size_t>(album)].push_back(t);
  }
  return titles;
}

void PrintText(const Catalogue& cat) {
  std::printf("AlbumCount: %d\nTrackCount: %d\nMySelectionIndex: %d\nAlbumsNotShown: %d\nTitlesNotShown: %d\n",
              cat.AlbumCount, cat.TrackCount, cat.MySelectionIndex, cat.AlbumsNotShown, cat.TitlesNotShown);
  const auto titles = TitlesByAlbum(cat);
  for (int row = 0; row < cat.AlbumCount; ++row) {
    const auto& album = cat.Albums[row];
    const auto& rows = titles[static_cast<std::size_t>(row)];
    // The Titles figure is the size of the grouped list, so the figures add up to less than
    // TrackCount if a title belongs to no album row. Names and paths go through different
    // printable conversions, because a path is a file name and not plain text.
    std::printf("\n[album %d]\nDisplayName: %s\nSourceFolder: %s\nMarked: %d\nPlaylistPath: %s\nTitles: %zu\n", row,
                text::PrintableUtf8(album.DisplayName.View()).c_str(),
                text::PrintableFileName(album.SourceFolder.View()).c_str(), album.Marked,
                text::PrintableFileName(album.PlaylistPath.View()).c_str(), rows.size());
    // The number in brackets is the row in the whole track table, not a position within the album,
    // so numbering does not restart at each album.
    for (const int t : rows) {
      const auto& track = cat.Tracks[t];
      std::printf("  [title %d]\n  Title: %s\n  Author: %s\n  Href: %s\n  Duration: %u\n", t,
                  text::PrintableUtf8(track.Title.View()).c_str(), text::PrintableUtf8(track.Author.View()).c_str(),
                  text::PrintableFileName(track.Href.View()).c_str(), track.Duration);
    }
  }
}

void PrintJson(const Catalogue& cat) {
  JsonWriter json;
  // The object and its Albums array stay open across the loop below and are closed after it.
  json.BeginObject()
      .Key("AlbumCount")
      .Number(cat.AlbumCount)
      .Key("TrackCount")
      .Number(cat.TrackCount)
      .Key("MySelectionIndex")
      .Number(cat.MySelectionIndex)
      .Key("AlbumsNotShown")
      .Number(cat.AlbumsNotShown)
      .Key("TitlesNotShown")
      .Number(cat.TitlesNotShown)
      .Key("Albums")
      .BeginArray();
  const auto titles = TitlesByAlbum(cat);
  for (int row = 0; row < cat.AlbumCount; ++row) {
    const auto& album = cat.Albums[row];
    // The album object is still open after BeginAlbumJson, so PlaylistPath and Titles become
    // further keys of the same object. Each pass must close the Titles array and then the object,
    // or the next album would nest inside this one.
    BeginAlbumJson(json, album).Key("PlaylistPath").String(U8(album.PlaylistPath.View())).Key("Titles").BeginArray();
    for (const int t : titles[static_cast<std::size_t>(row)]) TrackJson(json, cat.Tracks[t]);
    json.EndArray().EndObject();
  }
  json.EndArray().EndObject();
  std::printf("%s\n", json.Text().c_str());
}

const char* KindName(catalogue::ItemData data) {
  // There is no default case, so a compiler that checks enum switches can report a kind added
  // later. A value matching none of the cases falls out of the switch to the "?" below.
  switch (catalogue::ItemKindOf(data)) {
    case catalogue::ItemKind::Album:
      return "album";
    case catalogue::ItemKind::AuthorLine:
      return "author";
    case catalogue::ItemKind::Title:
      return "title";
  }
  return "?";
}

// Depth first, children in order: the display order with every item open.
template <typename Visit>
void WalkTree(const ui::TreeView& tree, ui::ItemHandle first, int depth, const Visit& visit) {
  // An item is visited before its children, and its children before its next sibling. An album
  // with titles X and Y followed by a second album gives depths 0, 1, 1, 0. A branch ends when
  // GetNextItem gives kNoItem, so a leaf costs one call that loops zero times.
  for (auto item = first; item != ui::kNoItem; item = tree.GetNextItem(item, ui::TreeRelation::Next)) {
    visit(item, depth);
    WalkTree(tree, tree.GetNextItem(item, ui::TreeRelation::Child), depth + 1, visit);
  }
}

void PrintTree(const ui::TreeView& tree, bool asJson) {
  // Asking for the root relation needs no starting item. Should the answer be kNoItem, the walk
  // visits nothing: text output is then empty and JSON output is an empty array.
  const auto root = tree.GetNextItem(ui::kNoItem, ui::TreeRelation::Root);
  if (!asJson) {
    WalkTree(tree, root, 0, [&](ui::ItemHandle item, int depth) {
      // The empty string padded to a width of 2 * depth makes the indent: depth 2 gives four
      // blanks, depth 0 gives none.
      std::printf("%*s%s: %s\n", 2 * depth, "", KindName(tree.ItemData(item)),
                  text::PrintableUtf8(tree.ItemText(item)).c_str());
    });
    return;
  }
  JsonWriter json;
  json.BeginArray();
  // The array is flat. Nesting shows only in Depth, so a reader rebuilds the tree from the order
  // of the objects and their depths.
  WalkTree(tree, root, 0, [&](ui::ItemHandle item, int depth) {
    json.BeginObject()
        .Key("Depth")
        .Number(depth)
        .Key("Kind")
        .String(KindName(tree.ItemData(item)))
        .Key("Image")
        .Number(tree.ItemImage(item))
        .Key("Text")
        .String(U8(tree.ItemText(item)))
        .EndObject();
  });
  json.EndArray();
  std::printf("%s\n", json.Text().c_str());
}

}  // namespace

int RunCatalogue(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The Take helpers need a list they can change, and args is const.
  Args rest = args;
  // Flags and the language are taken out before TakeOperands looks at what is left, so an option
  // added later must also be taken above that call.
  const bool asJson = TakeFlag(rest, "--json");
  const bool asTree = TakeFlag(rest, "--tree");
  std::string error;
  const auto language = TakeLanguage(rest, error);
  if (!language) return Fail(error);
  const auto operands = TakeOperands(rest, "catalogue", error);
  if (!operands) return Fail(error);
  rest = *operands;
  if (rest.empty()) return Fail("missing ROOT (see catalogue --help)");
  // Together with the check above this leaves exactly one operand, so rest[0] below is ROOT.
  if (rest.size() > 1) return Fail("unexpected argument '" + rest[1] + "'");

  resources::Texts texts = TextsIn(*language);
  auto cat = std::make_unique<Catalogue>(CapacitiesOfSettings());
  ui::TreeView tree(resources::control::main_window::kTree);
  // The view works on the catalogue and the tree control it is given here. Both are declared
  // before it and so are destroyed after it.
  catalogue::CatalogueTree view(*cat, tree);
  // Before the loading: it empties the catalogue.
  view.InitCatalogueTree();
  // A root that cannot be loaded ends the run before any output, so stdout never holds half a
  // listing on this path.
  if (!LoadCard(rest[0], texts, *cat, error)) return Fail(error);
  if (!asTree) {
    asJson ? PrintJson(*cat) : PrintText(*cat);
    return 0;
  }
  // The tree is built from the loaded rows, so this must come after LoadCard. The table printers
  // above read the catalogue directly and do without it.
  view.BuildCatalogueTree();
  PrintTree(tree, asJson);
  return 0;
}

}  // namespace korvane::inspect
