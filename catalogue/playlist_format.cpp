/*
 * Converts playlist values to and from the text of their lines. Escaping and unescaping share one
 * entity table, so what one writes the other reads back, except control characters, which become
 * blanks for good. Parameter lines are first tried in the writer's own form and otherwise handed
 * to the element reader; both ways end in one Parameter, which Is then compares with a quoted
 * name. Values cut out between delimiters are unescaped only after the cut, so an escaped quote
 * cannot end a value early. Nothing here keeps state between calls.
 */
#include "catalogue/playlist_format.h"

#include <array>
#include <cstdio>

#include "catalogue/asx_element.h"
#include "catalogue/catalogue.h"
#include "text/unicode.h"

namespace korvane::catalogue::playlist {
namespace {

struct Entity {
  char16_t character;
  std::u16string_view name;  // between "&" and ";"
  bool written;              // the writer spells this character so
};

// The named entities read back. The writer leaves the apostrophe as it is,
// since its values stand between double quotes.
constexpr auto kEntities = std::to_array<Entity>({
    {u'&', u"amp", true},
    {u'<', u"lt", true},
    {u'>', u"gt", true},
    {u'"', u"quot", true},
    {u'\'', u"apos", false},
});

// Null means the character has no entity that the writer uses, as for the apostrophe.
const Entity* WrittenEntity(char16_t c) {
  for (const Entity& e : kEntities)
    if (e.written && e.character == c) return &e;
  return nullptr;
}

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// Value of a numeric entity body such as "#233" or "#xE9"; 0 when malformed.
char32_t NumericEntity(std::u16string_view body) {
  if (body.size() < 2 || body[0] != u'#') return 0;
  const bool hex = body[1] == u'x' || body[1] == u'X';
  const std::u16string_view digits = body.substr(hex ? 2 : 1);
  // Eight digits at most keep the value within 32 bits even in hexadecimal, so the loop below
  // cannot overflow. "#xE9" leaves "E9", which is 14 * 16 + 9 = 233.
  if (digits.empty() || digits.size() > 8) return 0;
  char32_t value = 0;
  for (char16_t d : digits) {
    unsigned digit;
    if (d >= u'0' && d <= u'9')
      digit = d - u'0';
    else if (hex && d >= u'a' && d <= u'f')
      digit = d - u'a' + 10u;
    else if (hex && d >= u'A' && d <= u'F')
      digit = d - u'A' + 10u;
    else
      return 0;
    value = value * (hex ? 16u : 10u) + digit;
  }
  // Entities stand for characters; a control or an impossible code point
  // would bring back what the writer took out.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) || value < 0x20 || value == 0x7F) return 0;
  return value;
}

}  // namespace

std::u16string EscapeValue(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  for (char16_t c : value) {
    if (const Entity* entity = WrittenEntity(c)) {
      out += u'&';
      out += entity->name;
      out += u';';
    } else {
      out.push_back(IsControl(c) ? u' ' : c);
    }
  }
  return out;
}

// One pass from left to right: text already put out is not looked at again, so "&amp;lt;" becomes
// "&lt;" and not "<".
std::u16string UnescapeValue(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  std::size_t i = 0;
  while (i < value.size()) {
    if (value[i] == u'&') {
      const std::size_t semicolon = value.find(u';', i + 1);
      // The body may hold nine characters at most, enough for the highest code point as "#1114111"
      // or "#x10FFFF". A stray "&" far before some semicolon is thus plain text.
      if (semicolon != std::u16string_view::npos && semicolon - i <= 10) {
        const std::u16string_view body = value.substr(i + 1, semicolon - i - 1);
        bool replaced = false;
        for (const auto& e : kEntities) {
          if (body == e.name) {
            out.push_back(e.character);
            replaced = true;
            break;
          }
        }
        if (!replaced) {
          if (const char32_t cp = NumericEntity(body)) {
            text::AppendCodePoint(out, cp);
            replaced = true;
          }
        }
        if (replaced) {
          i = semicolon + 1;
          continue;
        }
      }
    }
    // An "&" that starts no entity is copied alone and reading resumes right after it, so "&&lt;"
    // still gives "&<".
    out.push_back(value[i++]);
  }
  return out;
}

std::string FormatAsxDuration(std::uint32_t seconds) {
  // Computed from the seconds directly, so no length can wrap around the
  // 32-bit millisecond count and come out as another duration.
  char buffer[40];
  // 3725 seconds give "01:02:05.000". The hours are not limited to two digits: the largest count
  // has 1193046 of them, which the buffer holds.
  std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u.%03u", seconds / 3600, seconds / 60 % 60, seconds % 60, 0u);
  return buffer;
}

std::uint32_t ParseAsxDuration(std::u16string_view text) {
  std::uint32_t numbers[4] = {0, 0, 0, 0};
  constexpr char16_t kSeparators[4] = {u':', u':', u'.', u'\0'};
  std::size_t i = 0;
  for (int n = 0; n < 4; ++n) {
    // Like %u: blanks and a sign may come first; the number saturates.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9') break;
    std::uint64_t value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      value = value * 10 + (text[i++] - u'0');
      // One above the 32-bit limit marks an overflow. Further digits are clamped to it again, so
      // the 64-bit value cannot wrap however many follow.
      if (value > UINT32_MAX) value = UINT32_MAX + std::uint64_t{1};
    }
    std::uint32_t number = value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
    numbers[n] = negative ? 0u - number : number;
    // A wrong separator ends the reading but keeps the number before it. "3:25" stops after two
    // numbers: (3 * 60 + 25) * 60 * 1000 is 12300000.
    if (n == 3 || i >= text.size() || text[i] != kSeparators[n]) break;
    ++i;
  }
  return ((numbers[0] * 60u + numbers[1]) * 60u + numbers[2]) * 1000u + numbers[3];
}

// The quotes in the name matter in the writer's form: without them, the attribute word Name in the
// tag itself would match. Elsewhere the attribute value carries no quotes, so they are taken off
// before comparing.
bool Parameter::Is(std::u16string_view quotedName) const {
  if (writersForm) return line.find(quotedName) != std::u16string_view::npos;
  return quotedName.size() >= 2 && name == quotedName.substr(1, quotedName.size() - 2);
}

std::optional<Parameter> ReadParameter(std::u16string_view line) {
  Parameter parameter;
  parameter.line = line;
  if (StartsWithForm(line, kParamPrefix)) {
    for (const auto own : {kZldPathName, kNameName, kMarkerName, kPlaylistAttributeName, kAllowShuffleName})
      parameter.writersForm = parameter.writersForm || line.find(own) != std::u16string_view::npos;
  }
  if (parameter.writersForm) {
    // A line without "Value", such as the marker, passes npos on and stays a parameter with no
    // value.
    parameter.value = DelimitedText(line, line.find(u"Value"), u"\"", u"\"");
    return parameter;
  }
  // Also reached by lines that begin like the writer's but hold none of its quoted names.
  const auto element = ReadAsxElement(line);
  if (!element || element->closing || element->name != u"param") return std::nullopt;
  const std::u16string* name = element->Attribute(u"name");
  if (!name) return std::nullopt;
  parameter.name = *name;
  // A value counts only from a tag read to its end.
  const std::u16string* value = element->Attribute(u"value");
  if (value && element->complete) parameter.value = *value;
  return parameter;
}

// No value is required, so a name whose closing quote lies beyond this piece still counts.
bool IsNameParameterLine(std::u16string_view line) {
  const auto parameter = ReadParameter(line);
  return parameter && parameter->Is(kNameName);
}

std::optional<std::u16string> DelimitedText(std::u16string_view line, std::size_t from, std::u16string_view open,
                                            std::u16string_view close) {
  constexpr auto npos = std::u16string_view::npos;
  if (from == npos) return std::nullopt;
  const auto start = line.find(open, from);
  if (start == npos) return std::nullopt;
  const auto first = start + open.size();
  // The search starts behind the opening delimiter, so the same quote can serve as both.
  const auto end = line.find(close, first);
  if (end == npos) return std::nullopt;
  return UnescapeValue(line.substr(first, end - first));
}

bool HrefFitsLine(std::u16string_view href) {
  // The frame is 13 + 4 - 1 = 16 characters. The path is measured escaped because it can grow:
  // each "&" takes five.
  const std::size_t frame = kRef.before.size() + kRef.after.size() - 1;  // the line end is not read
  return EscapeValue(href).size() + frame <= LinePieceChars;
}

}  // namespace korvane::catalogue::playlist
