// The one way the view comes back in line with the card: empty the
// catalogue, load every playlist again, rebuild the tree, place the caret
// and update the status line (ticked count, ticked duration, free space).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/album_loader.h"
#include "catalogue/catalogue_tree.h"
#include "ui/control.h"

namespace korvane::catalogue {

// Free space of the storage root is low at or below this many bytes.
inline constexpr std::uint64_t kLowSpaceBytes = 154000;

// "%.3g M" from 1000000 bytes (divided by 2^20), and past 999 M "%.3g G",
// then past 999 G "%.3g T" and so on (each 1024 times larger); "%.3g K"
// from 1000 (by 1024), else "%lu o"; always with a decimal point, whatever
// the locale.
std::u16string FormatFreeSpace(std::uint64_t bytes);

struct StatusLine {
  ui::Control& count;      // 1027
  ui::Control& duration;   // 1028
  ui::Control& freeSpace;  // 1029
};

struct RefreshContext {
  CatalogueTree& tree;
  StatusLine status;
  const LoadContext& load;
  std::u16string_view storageRoot;
  // Free bytes of the volume holding a path; 0 when it cannot be read.
  std::function<std::uint64_t(std::u16string_view)> freeBytes;
  // Gives the keyboard focus to the tree.
  std::function<void()> focusTree;
  // Set while the last status update saw low free space.
  bool& lowSpace;
};

// Reloads everything with the tree's drawing off, clearing every tick, and
// updates the status line. With `selectMySelection` and a "My Selection"
// album, opens and selects it and leaves the focus where it is; otherwise
// puts the caret on the first visible item and focuses the tree. Returns
// AlbumCount.
int RefreshCatalogue(const RefreshContext& context, bool selectMySelection);

// Writes the ticked count ("%u"), the ticked duration and the free space of
// the storage root, setting `lowSpace` first.
void UpdateStatusLine(const RefreshContext& context);

}  // namespace korvane::catalogue
