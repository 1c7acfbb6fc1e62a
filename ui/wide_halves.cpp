/*
 * Records for each cell which half of a wide character it holds; Reset must size the record before
 * MarkWide is used.
 */
#include "ui/wide_halves.h"

namespace korvane::ui {

void WideHalves::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  halves_.assign(static_cast<std::size_t>(width * height), Half::None);
}

std::vector<int> WideHalves::Cover(int y, int from, int to) {
  std::vector<int> orphans;
  if (y < 0 || y >= height_ || from >= to) return orphans;
  // Both edges are read before the range is cleared: with a wide character over 4 and 5, covering
  // [5, 6) returns 4.
  if (from > 0 && At(from, y) == Half::Right) orphans.push_back(from - 1);
  if (to < width_ && At(to - 1, y) == Half::Left) orphans.push_back(to);
  for (int x : orphans) At(x, y) = Half::None;
  for (int x = from; x < to; ++x) At(x, y) = Half::None;
  return orphans;
}

void WideHalves::MarkWide(int x, int y) {
  At(x, y) = Half::Left;
  At(x + 1, y) = Half::Right;
}

}  // namespace korvane::ui
