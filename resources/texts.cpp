#include "resources/texts.h"

#include <limits>

namespace korvane::resources {

const char16_t* Texts::LoadText(std::uint32_t id) { return Load(id, text_); }

const char16_t* Texts::LoadShortText(std::uint32_t id) { return Load(id, shortText_); }

const char16_t* Texts::Load(std::uint32_t id, std::span<char16_t> buffer) {
  // A damaged setting must not leave the program without any text, so every
  // value but French's reads as English.
  const std::uint32_t offset = LanguageOffset == FrenchOffset ? 0u : static_cast<std::uint32_t>(EnglishOffset);
  // A number past the end would wrap round onto a small, unrelated text.
  if (id > std::numeric_limits<std::uint32_t>::max() - offset) return nullptr;
  const int copied = resources::LoadString(module_, id + offset, buffer.data(), static_cast<int>(buffer.size()));
  return copied > 0 ? buffer.data() : nullptr;
}

}  // namespace korvane::resources
