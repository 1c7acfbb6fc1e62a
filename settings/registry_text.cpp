/*
 * Turns a settings text into an index of its lines and edits the text itself, so that lines it
 * can't read are carried along as they are. Parse settles the encoding, checks the header and
 * holds the text as UTF-8; Index then records each line's offsets and, where it can be read, its
 * key, folded name and value. Lookups use that index alone, while AddKey and SetValue change
 * bytes_ and run Index again, since an edit makes the offsets stale. FileBytes puts back the
 * encoding the text came in.
 */
#include "settings/registry_text.h"

#include <cstdio>

#include "text/unicode.h"

namespace korvane::settings {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
// The header the registry editor writes since it saves UTF-16.
constexpr std::string_view kUnicodeHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// Folds ASCII letters only: "Volume" and "VOLUME" are one name, while accented letters that differ
// in case stay different.
std::string Fold(std::string_view s) {
  std::string folded(s);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::string_view TrimEnd(std::string_view s) {
  while (s.ends_with('\r') || s.ends_with(' ') || s.ends_with('\t')) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- quoted texts: \\ and \" are the only escapes -------------------------

// `s` starts just after an opening quote; takes the text up to the closing
// quote and leaves `s` after it.
std::optional<std::string> TakeQuoted(std::string_view& s) {
  // s moves only on success. From a\"b"=1 the result is a"b and s is left at =1; a missing closing
  // quote or another escape gives nothing.
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') {
      s.remove_prefix(i + 1);
      return out;
    }
    if (s[i] == '\\') {
      if (++i == s.size() || (s[i] != '\\' && s[i] != '"')) return std::nullopt;
    }
    out += s[i];
  }
  return std::nullopt;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// ---- the value forms, reader beside writer --------------------------------

std::optional<RegistryValue> ParseText(std::string_view s) {
  auto text = TakeQuoted(s);
  // Anything after the closing quote spoils the value. The terminator is added because REG_SZ data
  // carries it: "A" becomes 41 00 00 00.
  if (!text || !s.empty()) return std::nullopt;
  std::u16string units = text::U16(*text);
  units += u'\0';
  return RegistryValue{kRegSz, BytesOfUnits(units)};
}

// The UTF-8 of a REG_SZ that the quoted form spells exactly, if it does.
std::optional<std::string> QuotableText(const RegistryValue& v) {
  if (v.type != kRegSz || v.data.size() < 2 || v.data.size() % 2 != 0) return std::nullopt;
  std::u16string units = UnitsOfBytes(v.data);
  if (units.back() != u'\0') return std::nullopt;
  units.pop_back();
  for (char16_t u : units)
    if (u < 0x20) return std::nullopt;  // also the zero: the text would end there
  std::string utf8 = text::U8(units);
  if (text::U16(utf8) != units) return std::nullopt;  // an unpaired surrogate
  return utf8;
}

std::optional<RegistryValue> ParseDword(std::string_view s) {
  // Exactly eight digits fill the 32 bits. 000001f4 gives 500, stored low byte first as f4 01 00
  // 00.
  if (s.size() != 8) return std::nullopt;
  std::uint32_t n = 0;
  for (char c : s) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    n = n << 4 | static_cast<std::uint32_t>(d);
  }
  return RegistryValue{kRegDword,
                       {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                        static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)}};
}

std::string FormatDword(const RegistryValue& v) {
  const std::uint32_t n = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<std::uint32_t>(v.data[3]) << 24;
  char buf[16];
  std::snprintf(buf, sizeof buf, "dword:%08x", n);
  return buf;
}

// "aa,bb,cc": two hex digits per byte; nothing at all for no bytes.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view s) {
  std::vector<std::uint8_t> bytes;
  while (!s.empty()) {
    // A comma is wanted before each byte but the first, so a leading, doubled or trailing comma is
    // refused, as is a space.
    if (!bytes.empty()) {
      if (s[0] != ',') return std::nullopt;
      s.remove_prefix(1);
    }
    if (s.size() < 2 || HexDigit(s[0]) < 0 || HexDigit(s[1]) < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(HexDigit(s[0]) * 16 + HexDigit(s[1])));
    s.remove_prefix(2);
  }
  return bytes;
}

std::string FormatHexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  char buf[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%02x" : ",%02x", b);
    out += buf;
  }
  return out;
}

std::optional<RegistryValue> ParseBinary(std::string_view s) {
  auto bytes = ParseHexBytes(s);
  if (!bytes) return std::nullopt;
  return RegistryValue{kRegBinary, std::move(*bytes)};
}

// "N):aa,bb" after "hex(".
std::optional<RegistryValue> ParseTypedHex(std::string_view s) {
  const auto close = s.find("):");
  // One to eight digits, so the type fits in 32 bits. 7):41,00 gives type 7 with the bytes 41 00.
  if (close == std::string_view::npos || close == 0 || close > 8) return std::nullopt;
  std::uint32_t type = 0;
  for (char c : s.substr(0, close)) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    type = type << 4 | static_cast<std::uint32_t>(d);
  }
  auto bytes = ParseHexBytes(s.substr(close + 2));
  if (!bytes) return std::nullopt;
  return RegistryValue{type, std::move(*bytes)};
}

// Picks the most readable form that reads back as the same type and bytes. A dword that isn't four
// bytes long, or a text that quotes can't spell (no terminator, an odd size), falls through to
// hex(N), with N in hex.
std::string FormatData(const RegistryValue& v) {
  if (v.type == kRegDword && v.data.size() == 4) return FormatDword(v);
  if (auto text = QuotableText(v)) return Quote(*text);
  if (v.type == kRegBinary) return "hex:" + FormatHexBytes(v.data);
  char type[16];
  std::snprintf(type, sizeof type, "hex(%x):", v.type);
  return type + FormatHexBytes(v.data);
}

struct Form {
  std::string_view prefix;
  std::optional<RegistryValue> (*parse)(std::string_view rest);
};

// No text starts with two of these prefixes, so their order doesn't matter and a failed parse is
// final.
constexpr Form kForms[] = {
    {"\"", ParseText},
    {"dword:", ParseDword},
    {"hex:", ParseBinary},
    {"hex(", ParseTypedHex},
};

// ---- lines ----------------------------------------------------------------

struct ValueLine {
  std::string name;
  RegistryValue value;
};

// `"name"=data`, on a line already trimmed.
std::optional<ValueLine> ParseValueLine(std::string_view s) {
  if (!s.starts_with('"') || !text::IsValidUtf8(s)) return std::nullopt;
  s.remove_prefix(1);
  auto name = TakeQuoted(s);
  if (!name || !s.starts_with('=')) return std::nullopt;
  s.remove_prefix(1);
  for (const auto& form : kForms) {
    if (!s.starts_with(form.prefix)) continue;
    auto value = form.parse(s.substr(form.prefix.size()));
    if (!value) return std::nullopt;
    return ValueLine{std::move(*name), std::move(*value)};
  }
  return std::nullopt;
}

std::string FormatValueLine(std::string_view name, const RegistryValue& value) {
  return Quote(name) + "=" + FormatData(value);
}

// The folded key path of "[path]"; nothing for a deletion "[-path]" or a
// line that is not a key line at all.
std::optional<std::string> ParseKeyLine(std::string_view s) {
  if (s.size() < 3 || !s.ends_with(']') || s[1] == '-' || !text::IsValidUtf8(s)) return std::nullopt;
  return Fold(s.substr(1, s.size() - 2));
}

}  // namespace

std::vector<std::uint8_t> BytesOfUnits(std::u16string_view units) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return bytes;
}

std::u16string UnitsOfBytes(std::span<const std::uint8_t> bytes) {
  std::u16string units;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    // An odd last byte becomes a unit with a zero high byte: 41 00 42 gives 0x0041 and 0x0042.
    const unsigned high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    units += static_cast<char16_t>(bytes[i] | high << 8);
  }
  return units;
}

RegistryText::RegistryText(std::string bytes, Encoding encoding) : bytes_(std::move(bytes)), encoding_(encoding) {
  Index();
}

std::optional<RegistryText> RegistryText::Parse(std::string bytes) {
  Encoding encoding = Encoding::Utf8;
  if (bytes.starts_with(kUtf8Mark)) {
    encoding = Encoding::Utf8WithMark;
    bytes.erase(0, kUtf8Mark.size());
  } else if (bytes.starts_with(kUtf16LeMark)) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).subspan(2);
    const std::u16string units = UnitsOfBytes(data);
    std::string utf8 = text::U8(units);
    // Lines are kept byte for byte: text that UTF-8 cannot give back (an
    // unpaired surrogate) would change at the first write.
    if (text::U16(utf8) != units) return std::nullopt;
    encoding = Encoding::Utf16Le;
    bytes = std::move(utf8);
  }
  // An empty text passes, as does one holding just a mark; AddKey writes the header when the first
  // key is added. Either header is accepted in each encoding.
  const std::string_view first = TrimEnd(std::string_view(bytes).substr(0, bytes.find('\n')));
  if (!bytes.empty() && first != kHeader && first != kUnicodeHeader) return std::nullopt;
  return RegistryText(std::move(bytes), encoding);
}

std::string RegistryText::FileBytes() const {
  switch (encoding_) {
    case Encoding::Utf8:
      return bytes_;
    case Encoding::Utf8WithMark:
      return std::string(kUtf8Mark) + bytes_;
    case Encoding::Utf16Le: {
      const std::vector<std::uint8_t> data = BytesOfUnits(text::U16(bytes_));
      return std::string(kUtf16LeMark) + std::string(data.begin(), data.end());
    }
  }
  return bytes_;
}

// One pass, in which section holds the key path that value lines belong to. It must run after
// every change of bytes_, or the offsets describe the old text.
void RegistryText::Index() {
  lines_.clear();
  std::optional<std::string> section;
  for (std::size_t pos = 0; pos < bytes_.size();) {
    const std::size_t newline = bytes_.find('\n', pos);
    // For [A] ended by \r\n at the start of the text, begin is 0, contentEnd 3 and next 5.
    // contentEnd leaves out the line end, so a replaced line keeps its own.
    Line line;
    line.begin = pos;
    line.next = newline == std::string::npos ? bytes_.size() : newline + 1;
    std::size_t end = newline == std::string::npos ? bytes_.size() : newline;
    if (end > pos && bytes_[end - 1] == '\r') --end;
    line.contentEnd = end;
    const std::string_view content = TrimEnd(std::string_view(bytes_).substr(pos, end - pos));

    if (content.empty()) {
      line.kind = Kind::Blank;
    } else if (content.starts_with('[')) {
      // A bracketed line that isn't a usable key ends the section too, so values under a deletion
      // aren't credited to the key above it.
      section = ParseKeyLine(content);
      line.kind = section ? Kind::Key : Kind::NotAKey;
      line.key = section.value_or("");
    } else if (auto value = section ? ParseValueLine(content) : std::nullopt) {
      line.kind = Kind::Value;
      line.key = *section;
      line.name = Fold(value->name);
      line.value = std::move(value->value);
    }
    lines_.push_back(std::move(line));
    pos = lines_.back().next;
  }
}

bool RegistryText::HasKey(std::string_view keyPath) const {
  const std::string key = Fold(keyPath);
  for (const auto& line : lines_)
    if (line.kind == Kind::Key && line.key == key) return true;
  return false;
}

std::optional<RegistryValue> RegistryText::Find(std::string_view keyPath, std::string_view name) const {
  const std::string key = Fold(keyPath);
  const std::string folded = Fold(name);
  // Searched from the end: of repeated lines for one value the last counts, also across several
  // sections of the same key.
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
    if (it->kind == Kind::Value && it->key == key && it->name == folded) return it->value;
  return std::nullopt;
}

// New lines follow the file's own line ends.
std::string RegistryText::LineEnd() const {
  // The first newline decides for the whole text, even when later lines end differently; a text
  // without one gets "\n".
  const auto newline = bytes_.find('\n');
  return newline != std::string::npos && newline > 0 && bytes_[newline - 1] == '\r' ? "\r\n" : "\n";
}

void RegistryText::InsertAfter(const Line& line, const std::string& text) {
  const std::string end = LineEnd();
  // A last line without a newline needs one first, or the new text would run on from it.
  const bool ended = line.next > 0 && bytes_[line.next - 1] == '\n';
  bytes_.insert(line.next, (ended ? "" : end) + text + end);
  // line is an element of lines_, which Index rebuilds, so it must not be used after this call.
  Index();
}

void RegistryText::AddKey(std::string_view keyPath) {
  if (HasKey(keyPath)) return;
  const std::string end = LineEnd();
  // In an empty store the result is the header, a blank line, then [path].
  if (bytes_.empty()) bytes_ = std::string(encoding_ == Encoding::Utf16Le ? kUnicodeHeader : kHeader) + end;
  if (!bytes_.ends_with('\n')) bytes_ += end;
  bytes_ += end + "[" + std::string(keyPath) + "]" + end;
  Index();
}

void RegistryText::SetValue(std::string_view keyPath, std::string_view name, const RegistryValue& value) {
  const std::string text = FormatValueLine(name, value);
  const std::string key = Fold(keyPath);
  const std::string folded = Fold(name);
  // Same direction as Find, so the line replaced is the one a lookup returns; earlier duplicates
  // stay.
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (it->kind == Kind::Value && it->key == key && it->name == folded) {
      // The line end is outside the replaced range, and the name takes the case given now. Index
      // invalidates the iterator, hence the return right after it.
      bytes_.replace(it->begin, it->contentEnd - it->begin, text);
      Index();
      return;
    }
  }
  AddKey(keyPath);
  // After the last line of the key's last section that is not blank, so the
  // blank line that parts sections stays where it was.
  std::size_t last = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Key && lines_[i].key == key) last = i;
  // With the lines header, [A], "x"="1", blank, [B], a new value of A starts with last at 1, moves
  // it to 2, passes the blank and stops at [B], so it goes in after "x". Lines that couldn't be
  // read count as part of the section too.
  for (std::size_t i = last + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Key || lines_[i].kind == Kind::NotAKey) break;
    if (lines_[i].kind != Kind::Blank) last = i;
  }
  InsertAfter(lines_[last], text);
}

}  // namespace korvane::settings
