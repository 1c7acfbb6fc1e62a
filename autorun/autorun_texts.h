// The launcher's own texts, by number. The launcher shares no code with
// Korvane, so it keeps its two texts here instead of in Korvane's table.
// They are UTF-8, what the launcher writes out, and each string literal
// carries its terminating zero, so a text can be used where it is stored.
#pragma once

#include <cstdint>

namespace korvane::autorun {

inline constexpr std::uint32_t ErrorCaption = 102;
inline constexpr std::uint32_t BadCommandLine = 105;

struct LauncherText {
  std::uint32_t number;
  const char* text;
};

inline constexpr LauncherText LauncherTexts[] = {
    {ErrorCaption, "Autorun Error"},
    {BadCommandLine, "Commande incorrecte"},
};

// The stored text `number`, or nullptr when the launcher has none.
constexpr const char* FindLauncherText(std::uint32_t number) {
  for (const LauncherText& entry : LauncherTexts)
    if (entry.number == number) return entry.text;
  return nullptr;
}

}  // namespace korvane::autorun
