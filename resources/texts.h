// Texts by number in the language of the run. Callers name a text by its
// French number N; the text shown is N + LanguageOffset (0 French, 500
// English). Two buffers, one per lookup: a message from LoadText and its
// caption from LoadShortText can be held at the same time, while a second
// call of the same lookup overwrites the first result.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "resources/string_table.h"

namespace korvane::resources {

inline constexpr std::int32_t FrenchOffset = 0;
inline constexpr std::int32_t EnglishOffset = 500;

class Texts {
 public:
  // `module` is the table texts are loaded from, sorted by number.
  explicit Texts(std::span<const StringEntry> module = StringTable()) : module_(module) {}

  // Replaced once at start-up from the settings; the options dialog changes
  // it only around one message box.
  std::int32_t LanguageOffset = EnglishOffset;

  // Message texts and labels: at most 399 units, in a buffer of 400. Null
  // when the text is missing or empty. Valid until the next LoadText.
  const char16_t* LoadText(std::uint32_t id);

  // Captions: at most 99 units, in a buffer of 100. Null when the text is
  // missing or empty. Valid until the next LoadShortText.
  const char16_t* LoadShortText(std::uint32_t id);

  // The same lookups as views, empty where a text is missing: a place that
  // shows a missing text shows nothing.
  std::u16string_view Text(std::uint32_t id) { return View(LoadText(id)); }
  std::u16string_view ShortText(std::uint32_t id) { return View(LoadShortText(id)); }

 private:
  static std::u16string_view View(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
  }
  const char16_t* Load(std::uint32_t id, std::span<char16_t> buffer);

  std::span<const StringEntry> module_;
  std::array<char16_t, 400> text_{};
  std::array<char16_t, 100> shortText_{};
};

}  // namespace korvane::resources
