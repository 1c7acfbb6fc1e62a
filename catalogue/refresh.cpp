#include "catalogue/refresh.h"

#include <charconv>
#include <string>

namespace korvane::catalogue {
namespace {

std::u16string Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// "%.3g" of `value` followed by `unit`. std::to_chars formats as printf does
// in the C locale, so the separator is a point whatever locale the terminal
// front end sets.
std::u16string ThreeDigits(double value, std::string_view unit) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
  return Widen(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer))) + Widen(unit);
}

}  // namespace

std::u16string FormatFreeSpace(std::uint64_t bytes) {
  // The thresholds are powers of ten and the divisors powers of two, so
  // 1000000 bytes show as 0.954 M and 999999 as 977 K.
  if (bytes >= 1000000) {
    // Past 999 of a unit the next one, 1024 times larger, so that "%.3g"
    // never turns to its exponent form: 1024 M show as 1 G, and the largest
    // count, 2^64 - 1 bytes, as 16 E.
    double value = static_cast<double>(bytes) / 1048576.0;
    std::string_view unit = " M";
    for (const std::string_view larger : {" G", " T", " P", " E"}) {
      if (value <= 999.0) break;
      value /= 1024.0;
      unit = larger;
    }
    return ThreeDigits(value, unit);
  }
  if (bytes >= 1000) return ThreeDigits(static_cast<double>(bytes) / 1024.0, " K");
  return Widen(std::to_string(static_cast<std::uint32_t>(bytes)) + " o");
}

int RefreshCatalogue(const RefreshContext& context, bool selectMySelection) {
  CatalogueTree& tree = context.tree;
  ui::TreeView& view = tree.Tree();
  Catalogue& catalogue = context.load.catalogue;
  view.SetRedraw(false);
  ResetCatalogue(catalogue);
  ScanStorageRoot(context.load, context.storageRoot);
  tree.BuildCatalogueTree();
  if (catalogue.AlbumCount > 0) {
    const ui::ItemHandle mySelection = selectMySelection ? GetMySelectionItem(catalogue) : ui::kNoItem;
    if (mySelection != ui::kNoItem) {
      // Just built collapsed, so the toggle opens it.
      view.Expand(mySelection, ui::ExpandAction::Toggle);
      view.SelectItem(mySelection);
      // The refresh cleared every tick: bring the status line up to date
      // here too, or it would go on showing the totals from before.
      UpdateStatusLine(context);
      view.SetRedraw(true);
      return catalogue.AlbumCount;
    }
    view.SelectItem(view.GetNextItem(ui::kNoItem, ui::TreeRelation::FirstVisible));
  }
  UpdateStatusLine(context);
  view.SetRedraw(true);
  if (context.focusTree) context.focusTree();
  return catalogue.AlbumCount;
}

void UpdateStatusLine(const RefreshContext& context) {
  const Catalogue& catalogue = context.load.catalogue;
  context.status.count.SetText(Widen(std::to_string(static_cast<std::uint32_t>(GetCheckedCount(catalogue)))));
  DurationText duration;
  GetCheckedDuration(catalogue, &duration);
  context.status.duration.SetText(duration.View());
  const std::uint64_t bytes = context.freeBytes ? context.freeBytes(context.storageRoot) : 0;
  // Set before the text changes, so the repaint the new text causes already
  // has the right colour.
  context.lowSpace = bytes <= kLowSpaceBytes;
  context.status.freeSpace.SetText(FormatFreeSpace(bytes));
}

}  // namespace korvane::catalogue
