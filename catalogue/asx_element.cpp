#include "catalogue/asx_element.h"

#include "catalogue/playlist_format.h"

namespace korvane::catalogue::playlist {
namespace {

using std::u16string_view;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\f' || c == u'\v'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsNameChar(char16_t c) {
  return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.' || c == u':';
}
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Reads over one line from a position, never past its end.
class Cursor {
 public:
  explicit Cursor(u16string_view line) : line_(line) {}

  bool AtEnd() const { return pos_ >= line_.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : line_[pos_]; }
  bool Take(char16_t c) {
    if (AtEnd() || line_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool Take(u16string_view text) {
    if (line_.substr(pos_).substr(0, text.size()) != text) return false;
    pos_ += text.size();
    return true;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(line_[pos_])) ++pos_;
  }
  // A name (a letter or "_", then name characters), in lower case; empty
  // when none stands here.
  std::u16string Name() {
    std::u16string name;
    if (AtEnd() || !(IsLetter(line_[pos_]) || line_[pos_] == u'_')) return name;
    while (!AtEnd() && IsNameChar(line_[pos_])) name.push_back(Lower(line_[pos_++]));
    return name;
  }
  // The text up to `end`, which is taken too; none when `end` never comes.
  std::optional<u16string_view> Until(u16string_view end) {
    const auto at = line_.find(end, pos_);
    if (at == u16string_view::npos) return std::nullopt;
    const auto text = line_.substr(pos_, at - pos_);
    pos_ = at + end.size();
    return text;
  }
  bool RestIsBlank() {
    SkipBlanks();
    return AtEnd();
  }

 private:
  u16string_view line_;
  std::size_t pos_ = 0;
};

// One attribute `name = "value"` or `name='value'`; false when it is not
// whole.
bool ReadAttribute(Cursor& at, AsxAttribute& attribute) {
  attribute.name = at.Name();
  if (attribute.name.empty()) return false;
  at.SkipBlanks();
  if (!at.Take(u'=')) return false;
  at.SkipBlanks();
  const char16_t quote = at.Peek();
  if (quote != u'"' && quote != u'\'') return false;
  at.Take(quote);
  const auto value = at.Until(u16string_view(&quote, 1));
  if (!value) return false;
  attribute.value = UnescapeValue(*value);
  return true;
}

// The rest of a closing tag of `name` (after its "</"), then nothing but
// blanks.
bool ClosesLine(Cursor& at, u16string_view name) {
  if (!EqualsIgnoringCase(at.Name(), name)) return false;
  at.SkipBlanks();
  return at.Take(u'>') && at.RestIsBlank();
}

}  // namespace

const std::u16string* AsxElement::Attribute(std::u16string_view lowerName) const {
  for (const auto& a : attributes)
    if (a.name == lowerName) return &a.value;
  return nullptr;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::optional<AsxElement> ReadAsxElement(std::u16string_view line) {
  Cursor at(line);
  at.SkipBlanks();
  if (!at.Take(u'<')) return std::nullopt;
  AsxElement element;
  element.closing = at.Take(u'/');
  element.name = at.Name();
  if (element.name.empty()) return std::nullopt;
  for (;;) {
    at.SkipBlanks();
    if (at.Take(u"/>")) {
      element.complete = !element.closing && at.RestIsBlank();
      return element;
    }
    if (at.Take(u'>')) break;
    AsxAttribute attribute;
    if (element.closing || !ReadAttribute(at, attribute)) return element;  // a tag cut or malformed
    if (!element.Attribute(attribute.name)) element.attributes.push_back(std::move(attribute));
  }
  if (element.closing || at.RestIsBlank()) {
    element.complete = element.closing ? at.RestIsBlank() : true;
    return element;
  }
  // An element with text: the text runs to the first "</", which must
  // close this element and end the line.
  const auto text = at.Until(u"</");
  if (!text) return element;
  element.text = UnescapeValue(*text);
  element.complete = ClosesLine(at, element.name);
  return element;
}

}  // namespace korvane::catalogue::playlist
