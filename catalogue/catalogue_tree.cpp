/*
 * Turns the catalogue's tables into tree items, keeps the ticks and their totals in step, and
 * copies the items' texts into a folded index for searching. Each item's data leads back to its
 * row, and each row's TreeItem leads to its item, so ticking can go either way. InitCatalogueTree
 * comes first, then a build after each load. A build makes every item plain but leaves Totals
 * alone, so they must have been reset before it. A search index holds item handles and serves only
 * the build it was made from.
 */
#include "catalogue/catalogue_tree.h"

#include <cassert>
#include <string>
#include <vector>

#include "resources/icons.h"
#include "text/search_fold.h"

namespace korvane::catalogue {
namespace {

// The icons of the image list, in TreeImage order.
constexpr int kIconIds[] = {137, 139, 134, 151, 148};

// The item texts the tree compares with a name are read into a buffer of
// this many units.
constexpr std::size_t kCompareUnits = 100;

}  // namespace

// Handles index placeOf_ directly; those that were never added, such as author lines, hold npos or
// lie beyond its end.
std::size_t TreeSearchIndex::IndexOf(ui::ItemHandle item) const {
  return item < placeOf_.size() ? placeOf_[item] : npos;
}

std::size_t TreeSearchIndex::Find(std::u16string_view folded, std::size_t from) const {
  const std::size_t count = items_.size();
  if (count == 0) return npos;
  // A caller may pass the place after the last hit: with 5 items, 5 becomes 0 and the search goes
  // on from the start.
  from %= count;
  const std::u16string_view all = texts_;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t i = (from + step) % count;
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    // Neighbouring items' texts adjoin in texts_ with nothing between them, so each is searched as
    // its own slice. With ends_ of 5 and 12, item 1 is the 7 units from 5.
    if (all.substr(begin, ends_[i] - begin).find(folded) != std::u16string_view::npos) return i;
  }
  return npos;
}

void TreeSearchIndex::Add(ui::ItemHandle item, std::u16string_view name, std::u16string_view author) {
  if (item >= placeOf_.size()) placeOf_.resize(item + std::size_t{1}, npos);
  // Taken before the push, while the size is still the new item's index.
  placeOf_[item] = items_.size();
  items_.push_back(item);
  text::AppendFoldedForSearch(texts_, name);
  if (!author.empty()) {
    // `folded` holds no line break, so no match can run from the title into the author.
    texts_ += u'\n';
    text::AppendFoldedForSearch(texts_, author);
  }
  ends_.push_back(texts_.size());
}

void CatalogueTree::InitCatalogueTree() {
  ResetCatalogue(catalogue_);
  tree_.SetIndent(0);
  std::vector<ui::TreeGlyph> glyphs;
  // An icon that fails to load leaves a blank glyph, so that later ones keep their TreeImage
  // positions.
  for (const int id : kIconIds) glyphs.push_back(resources::LoadIcon(id).value_or(ui::TreeGlyph{u" ", u" "}));
  tree_.SetImageList(std::move(glyphs));
}

ui::ItemHandle CatalogueTree::AppendAlbum(int row, TreeImage image) {
  AlbumRecord& album = catalogue_.Albums[row];
  album.TreeItem = tree_.InsertItem(ui::kNoItem, album.DisplayName.View(), image, MakeItemData(row, ItemKind::Album));
  return album.TreeItem;
}

int CatalogueTree::BuildCatalogueTree() {
  tree_.DeleteAllItems();
  const int mySelection = catalogue_.MySelectionIndex;
  if (mySelection != -1) AppendAlbum(mySelection, MySelectionImage);
  // Two passes over the rows put marked albums first and keep load order within each group.
  for (const int marked : {1, 0})
    for (int row = 0; row < catalogue_.AlbumCount; ++row)
      if (row != mySelection && catalogue_.Albums[row].Marked == marked)
        AppendAlbum(row, marked ? MarkedAlbumImage : AlbumImage);

  std::u16string text;
  DurationText shown;
  for (int row = 0; row < catalogue_.TrackCount; ++row) {
    TrackRecord& track = catalogue_.Tracks[row];
    // Cleared before the skip below, or a title that is not shown would keep a handle from an
    // earlier build.
    track.TreeItem = 0;
    if (track.Duration == 0) continue;
    assert(track.AlbumIndex >= 0 && track.AlbumIndex < catalogue_.AlbumCount);
    FormatDisplayDuration(track.Duration, shown);
    // A Duration of 205 gives "Title (03'25")"; the tail to keep whole is its last 9 units.
    text.assign(track.Title.View()).append(u" (").append(shown.View()).append(u")");
    track.TreeItem = tree_.InsertItem(catalogue_.Albums[track.AlbumIndex].TreeItem, text, TitleImage,
                                      MakeItemData(row, ItemKind::Title));
    // On a narrow row the title gives way, never its duration.
    tree_.KeepTailWhole(track.TreeItem, text.size() - track.Title.View().size());
    // Added even when the author is empty, and it carries the title's row, not one of its own.
    tree_.InsertItem(track.TreeItem, track.Author.View(), AuthorImage, MakeItemData(row, ItemKind::AuthorLine));
  }
  return catalogue_.TrackCount;
}

void CatalogueTree::SetTick(ui::ItemHandle item, bool ticked, bool recurse) {
  const int image = tree_.ItemImage(item);
  if (image != AuthorImage) {
    const bool bold = tree_.IsBold(item);
    // Totals move only when the bold state really changes. Ticking an album whose 200-second title
    // is already ticked and whose 100-second one is not adds 1 and 100, not 2 and 300.
    if (image == TitleImage && bold != ticked) {
      const int row = ItemRow(tree_.ItemData(item));
      assert(row < catalogue_.TrackCount);
      const auto duration = static_cast<std::int32_t>(catalogue_.Tracks[row].Duration);
      SelectionTotals& totals = catalogue_.Totals;
      totals.CheckedCount += ticked ? 1 : -1;
      totals.CheckedDuration += ticked ? duration : -duration;
    }
    // Set after the comparison above, which needs the old state.
    tree_.SetBold(item, ticked);
  }
  if (!recurse) return;
  for (auto child = tree_.GetNextItem(item, ui::TreeRelation::Child); child != ui::kNoItem;
       child = tree_.GetNextItem(child, ui::TreeRelation::Next))
    SetTick(child, ticked, recurse);
}

void CatalogueTree::SetAllTicks(bool ticked) {
  for (int row = 0; row < catalogue_.AlbumCount; ++row)
    if (catalogue_.Albums[row].TreeItem != 0) SetTick(catalogue_.Albums[row].TreeItem, ticked, true);
  // SetTick leaves this field alone, so whoever starts a tick has to set it.
  catalogue_.Totals.SingleChecked = 0;
}

void CatalogueTree::ToggleCaretTick(bool recurse) {
  const ui::ItemHandle item = tree_.GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  if (item == ui::kNoItem) return;
  const bool bold = tree_.IsBold(item);
  // Read before the toggle: only a first tick makes a single title.
  const bool firstTitle = catalogue_.Totals.CheckedCount == 0 && ItemKindOf(tree_.ItemData(item)) == ItemKind::Title;
  // Ticking A first names A; ticking B then clears it, and unticking B does not bring A back, as
  // the count was 2 at that moment.
  catalogue_.Totals.SingleChecked = firstTitle ? item : 0;
  SetTick(item, !bold, recurse);
}

void CatalogueTree::ReselectByName(std::u16string_view name) {
  for (auto item = tree_.GetNextItem(ui::kNoItem, ui::TreeRelation::Root); item != ui::kNoItem;
       item = tree_.GetNextItem(item, ui::TreeRelation::Next)) {
    // A `name` longer than the compared units can never match.
    if (tree_.ItemText(item).substr(0, kCompareUnits) != name) continue;
    tree_.SelectItem(item);
    tree_.Expand(item, ui::ExpandAction::Expand);
    return;
  }
}

TreeSearchIndex CatalogueTree::BuildSearchIndex() const {
  TreeSearchIndex index;
  // Read from the items, which lie close together, rather than from the
  // rows, which are far apart: on a large card that is most of the time.
  for (const ui::ItemHandle album : tree_.Children(ui::kNoItem)) {
    index.Add(album, tree_.ItemText(album));
    for (const ui::ItemHandle title : tree_.Children(album)) {
      // "Title (03'25")": the duration holds no " (".
      std::u16string_view name = tree_.ItemText(title);
      // The last " (" is the one the build added, so "Intro (Live) (03'25")" yields "Intro
      // (Live)".
      name = name.substr(0, name.rfind(u" ("));
      const auto author = tree_.Children(title);
      // The author line is the title's only child, so the first one is it.
      index.Add(title, name, author.empty() ? std::u16string_view() : tree_.ItemText(author.front()));
    }
  }
  return index;
}

}  // namespace korvane::catalogue
