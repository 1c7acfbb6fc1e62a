// Bounded, zero-terminated UTF-16 text fields.
//
// A FixedText<N> holds at most N - 1 code units followed by a terminator,
// like the handset's WCHAR[N] buffers. Every cut goes through Assign(), which
// never leaves half of a surrogate pair behind. A BoundedText<N> keeps the
// same bound and cuts, but takes only the room its text needs: for fields
// with a large bound that most texts use little of, as paths.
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

template <std::size_t N>
class BoundedText {
  static_assert(N >= 1, "room for the terminator");

 public:
  static constexpr std::size_t Capacity = N - 1;  // units of text

  BoundedText() = default;
  BoundedText(std::u16string_view s) { Assign(s); }  // NOLINT: implicit on purpose

  // As FixedText's.
  bool Assign(std::u16string_view s) {
    units_.assign(s.substr(0, FittingLength(s, Capacity)));
    return units_.size() == s.size();
  }
  bool AssignWhole(std::u16string_view s) {
    if (s.size() > Capacity) return false;
    units_.assign(s);
    return true;
  }

  void Clear() { units_.clear(); }

  std::u16string_view View() const { return units_; }
  const char16_t* CStr() const { return units_.c_str(); }
  std::size_t Size() const { return units_.size(); }
  bool Empty() const { return units_.empty(); }
  std::u16string Str() const { return units_; }

  friend bool operator==(const BoundedText& a, const BoundedText& b) { return a.units_ == b.units_; }
  friend bool operator==(const BoundedText& a, std::u16string_view b) { return a.View() == b; }

 private:
  std::u16string units_;
};

}  // namespace korvane::text
