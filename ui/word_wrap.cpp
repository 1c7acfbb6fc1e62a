#include "ui/word_wrap.h"

#include "text/cells.h"

namespace korvane::ui {
namespace {

void DropLeadingBlanks(std::u16string_view& text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
}

// The UTF-16 units of the code point `text` starts with.
std::size_t FirstCodePoint(std::u16string_view text) {
  const bool pair =
      text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF;
  return pair ? 2 : 1;
}

}  // namespace

std::vector<std::u16string_view> WrapToCells(std::u16string_view text, int cells) {
  std::vector<std::u16string_view> lines;
  if (cells < 1) return lines;
  DropLeadingBlanks(text);
  while (!text.empty()) {
    std::size_t take = text::CutToCells(text, cells).size();
    if (take < text.size()) {
      const std::size_t blank = text.rfind(u' ', take);
      if (blank != std::u16string_view::npos && blank > 0) take = blank;
    }
    // A character wider than the row still takes a line of its own, which
    // the row's edge cuts, so that every line moves on.
    if (take == 0) take = FirstCodePoint(text);
    std::u16string_view line = text.substr(0, take);
    while (!line.empty() && line.back() == u' ') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(take);
    DropLeadingBlanks(text);
  }
  return lines;
}

}  // namespace korvane::ui
