/*
 * Filters UTF-16 unit by unit in PrintableUnits; the functions after it only convert before and
 * after. PrintableUtf8 encodes plainly, so a lone surrogate that passed the filter comes out as
 * U+FFFD, while PrintableBytes and PrintableFileName use the file-name form, which turns
 * U+DC80-U+DCFF back into raw bytes.
 */
#include "text/printable.h"

#include <algorithm>

#include "text/unicode.h"

namespace korvane::text {
namespace {

bool IsBidiControl(char32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// The lone surrogate that stands for a raw file-name byte 0x80-0x9F.
bool IsRawC1Byte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDC9F; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool IsControlCharacter(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool HasControlCharacter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return IsControlCharacter(c); });
}

bool IsUnprintable(char32_t cp) { return IsControlCharacter(cp) || IsBidiControl(cp); }

std::u16string PrintableUnits(std::u16string_view units, LineBreaks breaks) {
  std::u16string shown;
  shown.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // A pair is copied whole, or its low half could be taken for a raw byte: U+1F480 is D83D DC80,
    // and DC80 alone would become '?'.
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // No unprintable character lies outside the first plane.
      shown.push_back(unit);
      shown.push_back(units[++i]);
      continue;
    }
    const bool meantBreak = unit == u'\n' && breaks == LineBreaks::Keep;
    // The raw byte 0x9B arrives as U+DC9B and is replaced; 0xE9 arrives as U+DCE9 and passes.
    shown.push_back((IsUnprintable(unit) && !meantBreak) || IsRawC1Byte(unit) ? u'?' : unit);
  }
  return shown;
}

std::string PrintableUtf8(std::u16string_view text, LineBreaks breaks) { return U8(PrintableUnits(text, breaks)); }

std::string PrintableBytes(std::string_view bytes, LineBreaks breaks) {
  return Utf16ToFileName(PrintableUnits(FileNameToUtf16(bytes), breaks));
}

std::string PrintableFileName(std::u16string_view path) { return Utf16ToFileName(PrintableUnits(path)); }

}  // namespace korvane::text
