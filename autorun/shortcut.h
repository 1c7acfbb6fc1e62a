// A shortcut file in the handset's own form: "<length>#<program path>",
// where <length> is the number of characters of the path written in
// decimal. The file comes from a storage card, so it may be anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::autorun {

// The largest shortcut file read; anything longer is not a shortcut.
inline constexpr std::size_t kMaxShortcutBytes = 4096;

// The program path of shortcut text `bytes`, or nothing when it is not a
// well-formed shortcut: <length> is plain decimal digits (no sign, no
// blank), "#" follows them, the path is absolute, holds no NUL and has
// exactly <length> characters (UTF-8 characters, not bytes). One line break
// ("\n" or "\r\n") after the path is allowed, as text editors add one.
std::optional<std::string> ParseShortcut(std::string_view bytes);

// The number of UTF-8 characters of `text`: its bytes that do not continue
// a character.
std::size_t CharacterCount(std::string_view text);

}  // namespace korvane::autorun
