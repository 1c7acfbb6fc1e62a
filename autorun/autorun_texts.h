// The launcher's own texts, by number. The launcher shares no code with
// Korvane, so it keeps its texts here instead of in Korvane's table.
// They are UTF-8, what the launcher writes out, and each string literal
// carries its terminating zero, so a text can be used where it is stored.
//
// The launcher knows no language (it reads no settings): the reasons it
// gives for starting nothing are written in French and in English at once.
#pragma once

#include <cstdint>

namespace korvane::autorun {

inline constexpr std::uint32_t ErrorCaption = 102;
inline constexpr std::uint32_t BadCommandLine = 105;
inline constexpr std::uint32_t NoShortcut = 106;
inline constexpr std::uint32_t NoInstalledProgram = 107;
inline constexpr std::uint32_t NotTheInstalledProgram = 108;

struct LauncherText {
  std::uint32_t number;
  const char* text;
};

inline constexpr LauncherText LauncherTexts[] = {
    {ErrorCaption, "Autorun Error"},
    {BadCommandLine, "Commande incorrecte"},
    {NoShortcut,
     "aucun raccourci *.lnk utilisable dans le dossier, rien n'est lancé / "
     "no usable *.lnk shortcut in the folder, nothing started"},
    {NoInstalledProgram,
     "korvane n'est pas installé à côté du lanceur, rien n'est lancé / "
     "korvane is not installed beside the launcher, nothing started"},
    {NotTheInstalledProgram,
     "le raccourci ne nomme pas le korvane installé, rien n'est lancé / "
     "the shortcut does not name the installed korvane, nothing started"},
};

// The stored text `number`, or nullptr when the launcher has none.
constexpr const char* FindLauncherText(std::uint32_t number) {
  for (const LauncherText& entry : LauncherTexts)
    if (entry.number == number) return entry.text;
  return nullptr;
}

}  // namespace korvane::autorun
