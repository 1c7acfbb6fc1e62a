// Which cells of a screen hold the two halves of wide characters. A terminal
// given only one half of a wide character still draws the whole of it and
// shifts the rest of the row by a cell, so whatever overwrites one half must
// blank the other; a surface asks here which cell that is.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane::ui {

class WideHalves {
 public:
  // A screen of plain cells.
  void Reset(int width, int height);

  // Cells [from, to) of row `y` are about to be overwritten (both inside the
  // screen). Returns the cells just outside them, from - 1 and to, that hold
  // the other half of a wide character cut by this: the caller blanks them.
  // All of them are plain cells afterwards.
  std::vector<int> Cover(int y, int from, int to);

  // Records a wide character written over (x, y) and (x + 1, y).
  void MarkWide(int x, int y);

 private:
  enum class Half : std::uint8_t { None, Left, Right };
  Half& At(int x, int y) { return halves_[static_cast<std::size_t>(y * width_ + x)]; }

  int width_ = 0;
  int height_ = 0;
  std::vector<Half> halves_;
};

}  // namespace korvane::ui
