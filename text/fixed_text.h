// Fixed-width, zero-terminated UTF-16 text fields.
//
// A FixedText<N> holds at most N - 1 code units followed by a terminator,
// like the handset's WCHAR[N] buffers. Every cut goes through Assign(), which
// never leaves half of a surrogate pair behind.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::text {

// Number of units of `s` that fit into `room` units without splitting a
// surrogate pair.
constexpr std::size_t FittingLength(std::u16string_view s, std::size_t room) {
  std::size_t n = std::min(s.size(), room);
  // A high surrogate as the last kept unit would lose its partner. A false
  // report: GCC 12 at -O2 inlines a short literal as `s` and warns of
  // s[n - 1] with n = room, not seeing that n < s.size() failed first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  if (n < s.size() && n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
#pragma GCC diagnostic pop
  return n;
}

template <std::size_t N>
class FixedText {
  static_assert(N >= 1, "room for the terminator");

 public:
  static constexpr std::size_t Capacity = N - 1;  // units of text

  constexpr FixedText() = default;
  constexpr FixedText(std::u16string_view s) { Assign(s); }  // NOLINT: implicit on purpose

  // Copies `s`, cut to fit. Returns false when something was cut.
  constexpr bool Assign(std::u16string_view s) {
    length_ = FittingLength(s, Capacity);
    std::copy_n(s.data(), length_, units_.data());
    units_[length_] = u'\0';
    return length_ == s.size();
  }

  // Copies `s` only when all of it fits; otherwise leaves the field as it
  // was. Paths go through here: a cut path would name another file.
  constexpr bool AssignWhole(std::u16string_view s) {
    if (s.size() > Capacity) return false;
    Assign(s);
    return true;
  }

  constexpr void Clear() { Assign({}); }

  constexpr std::u16string_view View() const { return {units_.data(), length_}; }
  constexpr const char16_t* CStr() const { return units_.data(); }
  constexpr std::size_t Size() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  std::u16string Str() const { return std::u16string(View()); }

  friend constexpr bool operator==(const FixedText& a, const FixedText& b) { return a.View() == b.View(); }
  friend constexpr bool operator==(const FixedText& a, std::u16string_view b) { return a.View() == b; }

 private:
  std::array<char16_t, N> units_{};
  std::size_t length_ = 0;
};

}  // namespace korvane::text
