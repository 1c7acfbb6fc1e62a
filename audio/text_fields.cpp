/*
 * Fetches two fallback texts by number and expands the "%02u" of a UTF-16 format by hand, so no
 * other conversion in the format is interpreted.
 */
#include "audio/text_fields.h"

#include <cstdio>

#include "resources/texts.h"

namespace korvane::audio {

std::u16string_view UnknownArtistText(resources::Texts& texts) { return texts.Text(40037); }

std::u16string_view NumberedTitleFormat(resources::Texts& texts) { return texts.Text(40038); }

std::size_t FormatNumbered(std::u16string_view format, std::uint32_t number, std::span<char16_t> out) {
  constexpr std::u16string_view kPlaceholder = u"%02u";
  char digits[16];
  // A 32-bit number has at most ten digits, so the buffer holds it with its terminating zero.
  const int digitCount = std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(number));
  std::size_t written = 0;
  const auto put = [&](char16_t unit) {
    // Units past the end are dropped, so a number may be cut between its digits.
    if (written < out.size()) out[written++] = unit;
  };
  while (!format.empty()) {
    if (format.starts_with(kPlaceholder)) {
      for (int i = 0; i < digitCount; ++i) put(static_cast<char16_t>(digits[i]));
      format.remove_prefix(kPlaceholder.size());
    } else {
      put(format.front());
      format.remove_prefix(1);
    }
  }
  return written;
}

}  // namespace korvane::audio
