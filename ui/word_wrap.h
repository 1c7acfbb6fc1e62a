// Breaking a text into the lines of rows a number of cells wide, as labels
// and check boxes show it: each line ends before the last blank that lets
// it fit, a word longer than a row is cut at a whole character, and the
// blanks at a break are dropped, so that a line is aligned by its text. The
// layout counts the rows a label needs with the same breaks that draw it.
#pragma once

#include <string_view>
#include <vector>

namespace korvane::ui {

// The lines of `text` in rows of `cells` cells; none when `cells` < 1.
std::vector<std::u16string_view> WrapToCells(std::u16string_view text, int cells);

}  // namespace korvane::ui
