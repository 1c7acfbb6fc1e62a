/*
 * Replaces control characters in UTF-8 text with question marks; the two UTF-16 entry points
 * convert their text first and then share this one filter.
 */
#include <string>
#include <string_view>

#include "app/inspect/commands.h"
#include "text/unicode.h"

namespace korvane::inspect {

std::string Printable(std::string_view utf8) {
  std::string shown;
  // Enough for any input, as each step appends one byte for the one or two it consumes.
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // C1 controls are two bytes in UTF-8: C2 80 to C2 9F.
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) {
      shown.push_back('?');
      // Passes over the second byte as well, so C2 85 gives a single question mark.
      if (c1) ++i;
    } else {
      shown.push_back(utf8[i]);
    }
  }
  return shown;
}

std::string PrintableText(std::u16string_view text) { return Printable(text::U8(text)); }

std::string PrintableFileName(std::u16string_view path) { return Printable(text::Utf16ToFileName(path)); }

}  // namespace korvane::inspect
