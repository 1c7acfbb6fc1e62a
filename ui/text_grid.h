// A Surface kept in memory, for tests: the characters as lines of text and,
// beside them, one style letter per cell, so a screen can be compared with
// an expected one. Cells are laid out as on the terminal (text::PlaceCells):
// a wide character takes two, and overwriting one half blanks the other.
#pragma once

#include <string>
#include <vector>

#include "ui/events.h"
#include "ui/surface.h"
#include "ui/wide_halves.h"

namespace korvane::ui {

class TextGrid : public Surface {
 public:
  TextGrid(int width, int height, bool unicode = true);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Unicode() const override { return unicode_; }
  bool ShowsDim() const override { return showsDim_; }
  void Put(int x, int y, std::u16string_view text, const Style& style) override;
  void Fill(const Rect& area, const Style& style) override;

  void Clear();
  void Resize(int width, int height);
  // As a terminal without dim text (vt100, xterm-mono).
  void SetShowsDim(bool shows) { showsDim_ = shows; }

  // The screen as UTF-8 lines, trailing blanks removed, joined by "\n"; a
  // wide character appears once for its two cells.
  std::string ToString() const;
  // One letter per cell (two for a wide character): '.' plain, 'b' bold, 'r' reverse, 'd' dim, 'R'
  // red text, 'B' bold and reverse; the same shape as ToString().
  std::string StyleString() const;
  // The text of row `y`, trailing blanks removed.
  std::string Row(int y) const;
  const Style& StyleAt(int x, int y) const;

 private:
  struct Cell {
    std::u16string chars = u" ";  // a character and its combining marks; empty for a right half
    Style style;
  };
  Cell& At(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }

  int width_, height_;
  bool unicode_;
  bool showsDim_ = true;
  std::vector<Cell> cells_;
  WideHalves halves_;
};

// A Renderer over a TextGrid, counting beeps.
class TextGridRenderer : public Renderer {
 public:
  TextGridRenderer(int width, int height, bool unicode = true) : grid_(width, height, unicode) {}
  Surface& BeginFrame() override;
  void EndFrame() override { ++frames_; }
  void Beep() override { ++beeps_; }

  TextGrid& Grid() { return grid_; }
  int Beeps() const { return beeps_; }
  int Frames() const { return frames_; }

 private:
  TextGrid grid_;
  int beeps_ = 0;
  int frames_ = 0;
};

}  // namespace korvane::ui
