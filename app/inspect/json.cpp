/*
 * Builds compact JSON text from calls and parses JSON text into a tree of values. The writer
 * appends to one string and carries a single flag, needComma_, from call to call: a finished value
 * sets it and the next key or value uses it up, so the order of the calls alone decides the shape.
 * The reader moves one position over a borrowed text; Value chooses by the first character, and
 * Array and Object call it again one level deeper. A failure travels up as an empty result, and
 * Document adds the offset to its message.
 */
#include "app/inspect/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {

// Called before whatever starts a new element, never before a closing bracket. Clearing the flag
// is what keeps a comma from following an opening bracket: in [1,2] the 1 finds it clear, sets it,
// and the 2 writes the comma.
void JsonWriter::Separate() {
  if (needComma_) out_ += ',';
  needComma_ = false;
}

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  out_ += '}';
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  needComma_ = true;
  return *this;
}

// The name goes through String for its escaping, which leaves the flag set as after any value; it
// is cleared again so that no comma comes between the colon and the value.
JsonWriter& JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ':';
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  Separate();
  out_ += '"';
  // Escaped by character, not by byte: the C1 controls (U+0080-U+009F) and
  // the bidi controls are whole UTF-8 sequences, which a terminal showing
  // the output would obey. Ill-formed bytes become U+FFFD, so the text is
  // always UTF-8.
  std::u16string plain;
  // Units that need no escape gather in plain and are converted as a run, because a surrogate pair
  // turned into UTF-8 one unit at a time would be torn apart.
  for (const char16_t unit : text::Utf8ToUtf16(utf8)) {
    if (unit != u'"' && unit != u'\\' && !text::IsUnprintable(unit)) {
      plain.push_back(unit);
      continue;
    }
    out_ += text::U8(plain);
    plain.clear();
    if (unit == u'"' || unit == u'\\') {
      out_ += '\\';
      out_ += static_cast<char>(unit);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(unit));
      out_ += buf;
    }
  }
  out_ += text::U8(plain);
  out_ += '"';
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t n) {
  Separate();
  out_ += std::to_string(n);
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::Bool(bool b) {
  Separate();
  out_ += b ? "true" : "false";
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Separate();
  out_ += "null";
  needComma_ = true;
  return *this;
}

// Also gives nullptr when this value is no object, so callers need not test first. The pointer
// leads into this value and lasts no longer than it does.
const JsonValue* JsonValue::Find(std::string_view key) const {
  const auto* object = AsObject();
  if (!object) return nullptr;
  const auto it = object->find(key);
  return it == object->end() ? nullptr : &it->second;
}

namespace {

// Recursive descent over the text; depth is bounded so hostile input cannot
// exhaust the stack.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  // The offset is where reading stopped, not where the faulty part began: "[1 2]" is reported at
  // 3, on the 2. Text left after a complete value is an error too, but only white space may follow
  // it.
  std::optional<JsonValue> Document(std::string& error) {
    auto value = Value(0);
    SkipSpace();
    if (value && pos_ != s_.size()) error_ = "trailing characters";
    if (!error_.empty()) {
      error = error_ + " at offset " + std::to_string(pos_);
      return std::nullopt;
    }
    return value;
  }

 private:
  // The outermost value has depth 0, so 65 nested arrays are accepted and a value inside the
  // innermost one is refused.
  static constexpr int kMaxDepth = 64;

  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }

  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Keeps the first message, so the innermost cause is not replaced while callers unwind.
  std::optional<JsonValue> Fail(const char* what) {
    if (error_.empty()) error_ = what;
    return std::nullopt;
  }

  std::optional<JsonValue> Value(int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    SkipSpace();
    if (pos_ >= s_.size()) return Fail("unexpected end");
    const char c = s_[pos_];
    if (c == '{') return Object(depth);
    if (c == '[') return Array(depth);
    if (c == '"') {
      std::string str;
      if (!String(str)) return Fail("bad string");
      return JsonValue{std::move(str)};
    }
    // Only the word itself is matched. In "nullx" the x stays unread and is refused by whoever
    // looks for a comma, a bracket or the end.
    if (Literal("null")) return JsonValue{nullptr};
    if (Literal("true")) return JsonValue{true};
    if (Literal("false")) return JsonValue{false};
    return Number();
  }

  // Also the last resort for anything Value did not recognise: a letter gives an empty run and so
  // "bad value", as does the "]" in "[1,]".
  std::optional<JsonValue> Number() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[pos_]) != std::string_view::npos) ++pos_;
    const std::string digits(s_.substr(start, pos_ - start));
    char* end = nullptr;
    const double d = std::strtod(digits.c_str(), &end);
    // The whole run must be one number, so "1-2" fails, and "1e999" fails because strtod returns
    // infinity for it.
    if (digits.empty() || end != digits.c_str() + digits.size() || !std::isfinite(d)) return Fail("bad value");
    return JsonValue{d};
  }

  // Moves past the digits as it reads them and shifts each in as four bits: "00e9" gives 0xE9.
  bool Hex4(std::uint32_t& out) {
    if (s_.size() - pos_ < 4) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[pos_++];
      out <<= 4;
      if (h >= '0' && h <= '9')
        out |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        out |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        out |= static_cast<std::uint32_t>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Expects the position on the opening quote and leaves it after the closing one. Plain bytes
  // gather in raw and are converted together, so a UTF-8 sequence of several bytes is never split.
  bool String(std::string& out) {
    ++pos_;  // opening quote
    std::u16string units;
    std::string raw;
    auto flushRaw = [&] {
      units += text::Utf8ToUtf16(raw);
      raw.clear();
    };
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') {
        flushRaw();
        out = text::Utf16ToUtf8(units);
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        raw += c;
        continue;
      }
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      switch (e) {
        case '"':
          raw += '"';
          break;
        case '\\':
          raw += '\\';
          break;
        case '/':
          raw += '/';
          break;
        case 'b':
          raw += '\b';
          break;
        case 'f':
          raw += '\f';
          break;
        case 'n':
          raw += '\n';
          break;
        case 'r':
          raw += '\r';
          break;
        case 't':
          raw += '\t';
          break;
        case 'u': {
          std::uint32_t unit;
          if (!Hex4(unit)) return false;
          flushRaw();
          units.push_back(static_cast<char16_t>(unit));  // pairs join on output
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  std::optional<JsonValue> Array(int depth) {
    ++pos_;
    JsonArray items;
    SkipSpace();
    // The empty array is handled apart because the loop demands a value each time round, which
    // also rules out a comma before the bracket.
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return JsonValue{std::move(items)};
    }
    while (true) {
      auto item = Value(depth + 1);
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
      SkipSpace();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        return JsonValue{std::move(items)};
      }
      return Fail("expected ',' or ']'");
    }
  }

  std::optional<JsonValue> Object(int depth) {
    ++pos_;
    JsonObject members;
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return JsonValue{std::move(members)};
    }
    while (true) {
      SkipSpace();
      std::string key;
      if (pos_ >= s_.size() || s_[pos_] != '"' || !String(key)) return Fail("expected a key");
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("expected ':'");
      ++pos_;
      auto value = Value(depth + 1);
      if (!value) return std::nullopt;
      // When a key occurs twice the later value wins: {"a":1,"a":2} holds 2.
      members.insert_or_assign(std::move(key), std::move(*value));
      SkipSpace();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == '}') {
        ++pos_;
        return JsonValue{std::move(members)};
      }
      return Fail("expected ',' or '}'");
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

// The parser only views the text during this call; the strings in the result are copies, so the
// text may go afterwards. The error is left alone on success.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error) { return Parser(text).Document(error); }

}  // namespace korvane::inspect
