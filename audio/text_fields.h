// Titles, artists and albums as the audio readers store them: trailing
// spaces dropped, long texts shortened with "...", and the numbered fallback
// title for a file that names none.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/fixed_text.h"

namespace korvane::resources {
class Texts;
}

namespace korvane::audio {

// The fallbacks of a file whose tags name no artist or no title, in the
// language of `texts`: "Unkown Artist" (text 40037), and the format of the
// numbered title "Track n°%02u" (text 40038). Empty when a text is missing.
std::u16string_view UnknownArtistText(resources::Texts& texts);
std::u16string_view NumberedTitleFormat(resources::Texts& texts);

// `text` without its trailing U+0020 characters; tabs and other blanks stay.
// A text of spaces only becomes empty.
constexpr std::u16string_view TrimTrailingSpaces(std::u16string_view text) {
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == u' ') --length;
  return text.substr(0, length);
}

// A text longer than this keeps its first kShortenedChars characters followed
// by "...", so a list shows that it was cut.
inline constexpr std::size_t kShortenedChars = 26;

// Stores `text` in `field` without its trailing spaces, shortened when it is
// still longer than kShortenedChars (29 characters in all then).
template <std::size_t N>
void StoreTagText(text::FixedText<N>& field, std::u16string_view text) {
  static_assert(N > kShortenedChars + 3, "room for a shortened text");
  text = TrimTrailingSpaces(text);
  if (text.size() <= kShortenedChars) {
    field.Assign(text);
    return;
  }
  constexpr std::u16string_view kEllipsis = u"...";
  std::array<char16_t, kShortenedChars + kEllipsis.size()> shortened{};
  // Never half of a surrogate pair before the dots.
  const std::size_t kept = text::FittingLength(text, kShortenedChars);
  std::copy_n(text.data(), kept, shortened.data());
  std::copy(kEllipsis.begin(), kEllipsis.end(), shortened.data() + kept);
  field.Assign({shortened.data(), kept + kEllipsis.size()});
}

// Writes `format` into `out` with each "%02u" replaced by `number` in at
// least two digits ("Track n°%02u" and 7 give "Track n°07"); everything else
// is copied. Stops when `out` is full; returns the units written.
std::size_t FormatNumbered(std::u16string_view format, std::uint32_t number, std::span<char16_t> out);

// The fallback title of a file without one: `format` (text 40038) filled with
// its track number, cut to the field.
template <std::size_t N>
void StoreNumberedTitle(text::FixedText<N>& field, std::u16string_view format, std::uint32_t number) {
  // More room than the field, so that the field's own cut decides what stays.
  std::array<char16_t, N + 16> buffer{};
  field.Assign({buffer.data(), FormatNumbered(format, number, buffer)});
}

}  // namespace korvane::audio
