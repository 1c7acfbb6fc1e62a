#include "shell/menu_state.h"

#include <array>
#include <cstdint>

namespace korvane::shell {
namespace {

using catalogue::ItemKind;

bool Is(const MenuFacts& f, ItemKind kind) { return f.currentKind == kind; }

struct Rule {
  std::uint32_t command;
  bool (*greyed)(const MenuFacts&);
};

// In the order they apply. With no caret item (an empty tree) the five
// item commands are greyed, like every command that needs an item.
constexpr std::array<Rule, 14> kRules = {{
    {40088, [](const MenuFacts& f) { return !f.helpAvailable; }},
    {40071, [](const MenuFacts& f) { return f.treeItems == 0; }},
    {40073, [](const MenuFacts& f) { return f.treeItems == 0; }},
    {40038, [](const MenuFacts& f) { return f.checkedCount == 0; }},
    {40057, [](const MenuFacts& f) { return f.checkedCount == 0 && !f.hasMySelection; }},
    {40085, [](const MenuFacts& f) { return !f.hasMySelection; }},
    {40058, [](const MenuFacts& f) { return !Is(f, ItemKind::Album); }},
    {40063, [](const MenuFacts& f) { return !Is(f, ItemKind::Album); }},
    {40072, [](const MenuFacts& f) { return !Is(f, ItemKind::Title); }},
    {40076, [](const MenuFacts& f) { return !(Is(f, ItemKind::Title) && f.currentAlbumMarked); }},
    {40075,
     [](const MenuFacts& f) {
       return !(Is(f, ItemKind::Album) && f.currentAlbumMarked && f.singleCheckedFromOtherAlbum);
     }},
    {40066, [](const MenuFacts& f) { return !f.playerRunning; }},
    {40062, [](const MenuFacts& f) { return !f.playerRunning; }},
    {40092, [](const MenuFacts& f) { return !f.playerRunning; }},
}};

}  // namespace

MenuFacts GatherMenuFacts(const catalogue::Catalogue& catalogue, std::optional<catalogue::ItemData> current,
                          std::optional<catalogue::ItemData> singleChecked) {
  MenuFacts facts;
  facts.checkedCount = catalogue.Totals.CheckedCount;
  facts.hasMySelection = catalogue.MySelectionIndex >= 0;
  if (!current) return facts;
  const int row = catalogue::ItemRow(*current);
  facts.currentKind = catalogue::ItemKindOf(*current);
  switch (*facts.currentKind) {
    case ItemKind::Album:
      facts.currentAlbumMarked = row < catalogue.AlbumCount && catalogue.Albums[row].Marked != 0;
      if (singleChecked && catalogue::ItemKindOf(*singleChecked) == ItemKind::Title) {
        const int title = catalogue::ItemRow(*singleChecked);
        facts.singleCheckedFromOtherAlbum = title < catalogue.TrackCount && catalogue.Tracks[title].AlbumIndex != row;
      }
      break;
    case ItemKind::Title:
      if (row < catalogue.TrackCount) {
        const int album = catalogue.Tracks[row].AlbumIndex;
        facts.currentAlbumMarked = album >= 0 && album < catalogue.AlbumCount && catalogue.Albums[album].Marked != 0;
      }
      break;
    case ItemKind::AuthorLine:
      break;
  }
  return facts;
}

void MenuState(ui::MenuItem& popup, const MenuFacts& facts) {
  for (const Rule& rule : kRules) ui::EnableMenuItem(popup, rule.command, rule.greyed(facts));
}

}  // namespace korvane::shell
