#include "ui/edit_box.h"

#include <algorithm>
#include <string>

#include "ui/dialog_template.h"
#include "ui/frame.h"
#include "ui/list_box.h"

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

}  // namespace

void EditBox::SetSpinRange(int low, int high) { spin_ = std::make_pair(std::min(low, high), std::max(low, high)); }

void EditBox::SetText(std::u16string_view text) {
  Control::SetText(limit_ ? text.substr(0, limit_) : text);
}

bool EditBox::OnKey(const KeyEvent& key) {
  if (key.up || readOnly_) return false;
  std::u16string text(Text());
  if (spin_ && (key.key == vk::Left || key.key == vk::Right)) {
    const auto [low, high] = *spin_;
    int n = NumberOf(text, low) + (key.key == vk::Right ? 1 : -1);
    n = std::clamp(n, low, high);
    std::u16string digits;
    for (char c : std::to_string(n)) digits.push_back(static_cast<char16_t>(c));
    SetText(digits);
    return true;
  }
  if (key.key == vk::Back) {
    if (text.empty()) return false;  // Back on an empty box keeps its usual meaning
    // Never leave half of a surrogate pair.
    text.pop_back();
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
    SetText(text);
    return true;
  }
  if (key.text == 0 || key.text < 0x20 || key.text == 0x7F) return false;
  if (numbers_ && (key.text < U'0' || key.text > U'9')) return true;  // swallowed: digits only
  std::u16string added;
  if (key.text < 0x10000) {
    added.push_back(static_cast<char16_t>(key.text));
  } else {
    const char32_t v = key.text - 0x10000;
    added.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
    added.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
  }
  if (limit_ && text.size() + added.size() > limit_) return true;
  SetText(text + added);
  return true;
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
        const auto take = std::min<std::size_t>(line.size(), static_cast<std::size_t>(r.width));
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
  // The end of the text stays in view: the box scrolls horizontally.
  const std::size_t width = static_cast<std::size_t>(std::max(line.width - 1, 1));
  const std::u16string_view shown = text.size() > width ? text.substr(text.size() - width) : text;
  const int free = static_cast<int>(width - shown.size());
  const int x = line.x + (align_ == Align::Right ? free : align_ == Align::Centre ? free / 2 : 0);
  surface.Put(x, r.y, shown, style);
  if (focused) surface.Put(x + static_cast<int>(shown.size()), r.y, u"_", style);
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
  std::u16string_view text = Text();
  surface.Put(r.x, r.y, checked_ ? u"[x] " : u"[ ] ", style);
  const auto width = static_cast<std::size_t>(r.width - 4);
  for (int line = 0; line < (multiline_ ? r.height : 1) && !text.empty(); ++line) {
    std::size_t take = std::min(text.size(), width);
    if (multiline_ && take < text.size()) {
      const auto blank = text.rfind(u' ', take);
      if (blank != std::u16string_view::npos && blank > 0) take = blank;
    }
    surface.Put(r.x + 4, r.y + line, text.substr(0, take), style);
    text.remove_prefix(take);
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  }
}

void GroupBox::Draw(Surface& surface, bool) const { DrawBox(surface, Bounds(), Text(), Style{}); }

}  // namespace korvane::ui
