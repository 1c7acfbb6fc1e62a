#include "ui/edit_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/cells.h"
#include "text/unicode.h"
#include "ui/dialog_template.h"
#include "ui/frame.h"
#include "ui/list_box.h"
#include "ui/word_wrap.h"

namespace korvane::ui {
namespace {

// The number an edit box holds, or `fallback` when it holds none.
int NumberOf(std::u16string_view text, int fallback) {
  if (text.empty() || text.size() > 9) return fallback;
  int n = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return fallback;
    n = n * 10 + (c - u'0');
  }
  return n;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where the code point that starts at `at` ends.
std::size_t AfterCodePoint(std::u16string_view text, std::size_t at) {
  return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]) ? at + 2 : at + 1;
}

// Where the code point that ends at `at` starts.
std::size_t BeforeCodePoint(std::u16string_view text, std::size_t at) {
  return at >= 2 && IsLowSurrogate(text[at - 1]) && IsHighSurrogate(text[at - 2]) ? at - 2 : at - 1;
}

// A combining mark: it takes no cell of its own but joins the one before.
bool IsMarkAt(std::u16string_view text, std::size_t at) {
  return text::CellsOf(text.substr(at, AfterCodePoint(text, at) - at)) == 0;
}

// Where the character at `at` ends: its code point and the marks after it.
std::size_t NextCharacter(std::u16string_view text, std::size_t at) {
  std::size_t end = AfterCodePoint(text, at);
  while (end < text.size() && IsMarkAt(text, end)) end = AfterCodePoint(text, end);
  return end;
}

// Where the character that ends at `at` starts, its marks included.
std::size_t PreviousCharacter(std::u16string_view text, std::size_t at) {
  std::size_t start = at;
  do start = BeforeCodePoint(text, start);
  while (start > 0 && IsMarkAt(text, start));
  return start;
}

}  // namespace

void EditBox::SetSpinRange(int low, int high) { spin_ = std::make_pair(std::min(low, high), std::max(low, high)); }

void EditBox::SetText(std::u16string_view text) {
  if (limit_ && text.size() > limit_) {
    text = text.substr(0, limit_);
    if (IsHighSurrogate(text.back())) text.remove_suffix(1);  // never half of a pair
  }
  Control::SetText(text);
  caret_ = text.size();
  firstShown_ = 0;
}

void EditBox::Edit(std::u16string_view text, std::size_t caret) {
  Control::SetText(text);
  caret_ = caret;
  // What lies before the caret's old place is unchanged, but the caret may
  // have moved back past the first character in view.
  firstShown_ = std::min(firstShown_, caret_);
}

bool EditBox::OnKey(const KeyEvent& key) {
  if (key.up || readOnly_) return false;
  if (spin_ && (key.key == vk::Left || key.key == vk::Right)) return Step(key);
  if (MoveCaret(key.key)) return true;
  if (key.key == vk::Back || key.key == vk::Delete) return Erase(key);
  if (key.text < 0x20 || key.text == 0x7F) return false;
  return Insert(key.text);
}

bool EditBox::Step(const KeyEvent& key) {
  const auto [low, high] = *spin_;
  const int n = std::clamp(NumberOf(Text(), low) + (key.key == vk::Right ? 1 : -1), low, high);
  std::u16string digits;
  for (char c : std::to_string(n)) digits.push_back(static_cast<char16_t>(c));
  SetText(digits);
  return true;
}

bool EditBox::MoveCaret(VirtualKey key) {
  const std::u16string_view text = Text();
  switch (key) {
    case vk::Left:
      if (caret_ > 0) caret_ = PreviousCharacter(text, caret_);
      return true;
    case vk::Right:
      if (caret_ < text.size()) caret_ = NextCharacter(text, caret_);
      return true;
    case vk::Home:
      caret_ = 0;
      return true;
    case vk::End:
      caret_ = text.size();
      return true;
    default:
      return false;
  }
}

bool EditBox::Erase(const KeyEvent& key) {
  std::u16string text(Text());
  if (key.key == vk::Delete) {
    if (caret_ < text.size()) Edit(text.erase(caret_, NextCharacter(text, caret_) - caret_), caret_);
    return true;
  }
  // Back from an empty box keeps its usual meaning, unless it is Backspace.
  if (text.empty()) return IsBackspace(key);
  if (caret_ > 0) {
    // One code point, so that Backspace takes a typed accent off its letter.
    const std::size_t from = BeforeCodePoint(text, caret_);
    Edit(text.erase(from, caret_ - from), from);
  }
  return true;
}

bool EditBox::Insert(char32_t ch) {
  if (numbers_ && (ch < U'0' || ch > U'9')) return true;  // swallowed: digits only
  std::u16string added;
  text::AppendCodePoint(added, ch);
  std::u16string text(Text());
  if (limit_ && text.size() + added.size() > limit_) return true;
  Edit(text.insert(caret_, added), caret_ + added.size());
  return true;
}

void EditBox::ScrollToCaret(int cells) const {
  const std::u16string_view text = Text();
  firstShown_ = std::min(firstShown_, caret_);
  const int caretCells =
      caret_ < text.size() ? text::CellsOf(text.substr(caret_, NextCharacter(text, caret_) - caret_)) : 1;
  while (firstShown_ < caret_ && text::CellsOf(text.substr(firstShown_, caret_ - firstShown_)) + caretCells > cells)
    firstShown_ = std::min(NextCharacter(text, firstShown_), caret_);
  // Back while the rest of the text, and a caret after its end, still fits:
  // the end of the text stays in view.
  while (firstShown_ > 0) {
    const std::size_t before = PreviousCharacter(text, firstShown_);
    if (text::CellsOf(text.substr(before)) + 1 > cells) break;
    firstShown_ = before;
  }
}

void EditBox::Draw(Surface& surface, bool focused) const {
  const Rect& r = Bounds();
  if (r.width <= 0 || r.height <= 0) return;
  Style style;
  style.reverse = focused;
  const std::u16string_view text = Text();
  if (style_ & style::Multiline) {
    // Lines at "\n" (a "\r" before it dropped), wrapped to the width.
    int y = r.y;
    std::size_t start = 0;
    while (start <= text.size() && y < r.y + r.height) {
      std::size_t end = text.find(u'\n', start);
      std::u16string_view line = text.substr(start, end == std::u16string_view::npos ? text.npos : end - start);
      if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
      do {
        std::size_t take = text::CutToCells(line, r.width).size();
        if (take == 0 && !line.empty()) take = NextCharacter(line, 0);  // wider than the box
        surface.Put(r.x, y++, line.substr(0, take), style);
        line.remove_prefix(take);
      } while (!line.empty() && y < r.y + r.height);
      if (end == std::u16string_view::npos) break;
      start = end + 1;
    }
    return;
  }
  Rect line{r.x, r.y, r.width, 1};
  surface.Fill(line, style);
  // A spinner's arrows, when its widest number and the caret fit between them.
  if (spin_) line = DrawSpinnerArrows(surface, line, static_cast<int>(std::to_string(spin_->second).size()) + 1, style);
  ScrollToCaret(line.width);
  const std::u16string_view shown = text::CutToCells(text.substr(firstShown_), line.width);
  // Aligned when all of it fits with the caret after it; a scrolled text
  // starts at the left edge.
  const int free = std::max(line.width - 1 - text::CellsOf(shown), 0);
  const bool whole = firstShown_ == 0 && shown.size() == text.size();
  const int x = line.x + (!whole ? 0 : align_ == Align::Right ? free : align_ == Align::Centre ? free / 2 : 0);
  surface.Put(x, r.y, shown, style);
  if (!focused) return;
  const int caretX = x + text::CellsOf(text.substr(firstShown_, caret_ - firstShown_));
  if (caret_ == text.size()) {
    surface.Put(caretX, r.y, u"_", style);
  } else {
    // The character at the caret, out of the box's reverse video.
    surface.Put(caretX, r.y, text.substr(caret_, NextCharacter(text, caret_) - caret_), Style{});
  }
}

bool CheckBox::OnKey(const KeyEvent& key) {
  if (key.up || (key.key != vk::Action && key.key != vk::Left && key.key != vk::Right)) return false;
  checked_ = !checked_;
  return true;
}

void CheckBox::Draw(Surface& surface, bool focused) const {
  const Rect& r = Bounds();
  if (r.width <= 4 || r.height <= 0) return;
  Style style;
  style.reverse = focused;
  surface.Put(r.x, r.y, checked_ ? u"[x] " : u"[ ] ", style);
  // One row cuts the text at its edge; a multi-line box wraps it with the
  // breaks the layout counted its rows by.
  const int room = r.width - 4;
  const std::vector<std::u16string_view> lines =
      multiline_ ? WrapToCells(Text(), room) : std::vector<std::u16string_view>{Text()};
  for (std::size_t line = 0; line < lines.size() && static_cast<int>(line) < r.height; ++line)
    surface.Put(r.x + 4, r.y + static_cast<int>(line), text::CutToCells(lines[line], room), style);
}

void GroupBox::Draw(Surface& surface, bool) const { DrawBox(surface, Bounds(), Text(), Style{}); }

}  // namespace korvane::ui
