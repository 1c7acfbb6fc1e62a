/*
 * Pairs each command with a predicate in one table and greys menu entries by running the
 * predicates over a MenuFacts. GatherMenuFacts supplies what the catalogue and the caret item
 * tell; help, tree size and player keep their defaults until the caller sets them, which has to
 * happen before MenuState. RuledCommands and MenuState walk the same table, so a new rule reaches
 * both.
 */
#include "shell/menu_state.h"

#include <array>
#include <cstdint>

#include "resources/commands.h"

namespace korvane::shell {
namespace {

using catalogue::ItemKind;
namespace command = resources::command;

// An empty currentKind equals no kind, so without a caret item this is false and the rules that
// negate it grey their commands.
bool Is(const MenuFacts& f, ItemKind kind) { return f.currentKind == kind; }

struct Rule {
  std::uint32_t command;
  // True means greyed. The lambdas in the table capture nothing, which lets them convert to this
  // plain pointer.
  bool (*greyed)(const MenuFacts&);
};

// In the order they apply. With no caret item (an empty tree) the five
// item commands are greyed, like every command that needs an item.
constexpr auto kRules = std::to_array<Rule>({
    {command::kHelp, [](const MenuFacts& f) { return !f.helpAvailable; }},
    {command::kRandomSelection, [](const MenuFacts& f) { return f.treeItems == 0; }},
    {command::kSortAlbum, [](const MenuFacts& f) { return f.treeItems == 0; }},
    {command::kMemorizeSelection, [](const MenuFacts& f) { return f.checkedCount == 0; }},
    {command::kPlaySelection, [](const MenuFacts& f) { return f.checkedCount == 0 && !f.hasMySelection; }},
    {command::kRenameMySelection, [](const MenuFacts& f) { return !f.hasMySelection; }},
    {command::kDeleteAlbum, [](const MenuFacts& f) { return !Is(f, ItemKind::Album); }},
    {command::kRenameAlbum, [](const MenuFacts& f) { return !Is(f, ItemKind::Album); }},
    {command::kPlayTitle, [](const MenuFacts& f) { return !Is(f, ItemKind::Title); }},
    {command::kRemoveTitle, [](const MenuFacts& f) { return !(Is(f, ItemKind::Title) && f.currentAlbumMarked); }},
    {command::kAddTitle,
     [](const MenuFacts& f) {
       return !(Is(f, ItemKind::Album) && f.currentAlbumMarked && f.singleCheckedFromOtherAlbum);
     }},
    {command::kClosePlayer, [](const MenuFacts& f) { return !f.playerRunning; }},
    {command::kOpenPlayer, [](const MenuFacts& f) { return !f.playerRunning; }},
    {command::kPlayOrStop, [](const MenuFacts& f) { return !f.playerRunning; }},
});

}  // namespace

MenuFacts GatherMenuFacts(const catalogue::Catalogue& catalogue, std::optional<catalogue::ItemData> current,
                          std::optional<catalogue::ItemData> singleChecked) {
  MenuFacts facts;
  facts.checkedCount = catalogue.Totals.CheckedCount;
  facts.hasMySelection = catalogue.MySelectionIndex >= 0;
  // Leaves currentKind empty and both album flags false; the two catalogue-wide facts above are
  // already set.
  if (!current) return facts;
  const int row = catalogue::ItemRow(*current);
  facts.currentKind = catalogue::ItemKindOf(*current);
  switch (*facts.currentKind) {
    case ItemKind::Album:
      facts.currentAlbumMarked = row < catalogue.AlbumCount && catalogue.Albums[row].Marked != 0;
      if (singleChecked && catalogue::ItemKindOf(*singleChecked) == ItemKind::Title) {
        const int title = catalogue::ItemRow(*singleChecked);
        // With the caret on album row 2, a ticked title whose AlbumIndex is 5 gives true and one
        // whose AlbumIndex is 2 gives false. A title row past TrackCount leaves the flag false.
        facts.singleCheckedFromOtherAlbum = title < catalogue.TrackCount && catalogue.Tracks[title].AlbumIndex != row;
      }
      break;
    case ItemKind::Title:
      if (row < catalogue.TrackCount) {
        const int album = catalogue.Tracks[row].AlbumIndex;
        // AlbumIndex is checked at both ends before it indexes Albums, so a title without a valid
        // album counts as unmarked.
        facts.currentAlbumMarked = album >= 0 && album < catalogue.AlbumCount && catalogue.Albums[album].Marked != 0;
      }
      break;
    // The kind is set but no flag is, so the album and title commands stay greyed as they do
    // without an item.
    case ItemKind::AuthorLine:
      break;
  }
  return facts;
}

std::vector<std::uint32_t> RuledCommands() {
  std::vector<std::uint32_t> commands;
  commands.reserve(kRules.size());
  for (const Rule& rule : kRules) commands.push_back(rule.command);
  return commands;
}

void MenuState(ui::MenuItem& popup, const MenuFacts& facts) {
  for (const Rule& rule : kRules) ui::EnableMenuItem(popup, rule.command, rule.greyed(facts));
}

}  // namespace korvane::shell
