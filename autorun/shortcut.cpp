/*
 * Checks and splits shortcut text already in memory, returning the path only when its character
 * count matches the number before it.
 */
#include "shortcut.h"

#include <algorithm>
#include <charconv>

namespace korvane::autorun {

std::size_t CharacterCount(std::string_view text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "/é" is three bytes but
  // counts 2.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::optional<std::string> ParseShortcut(std::string_view bytes) {
  if (bytes.size() > kMaxShortcutBytes) return std::nullopt;
  if (bytes.ends_with("\r\n"))
    bytes.remove_suffix(2);
  else if (bytes.ends_with('\n'))
    bytes.remove_suffix(1);

  // The first "#" separates, so the path may contain others.
  const std::size_t hash = bytes.find('#');
  if (hash == std::string_view::npos || hash == 0) return std::nullopt;
  std::size_t length = 0;
  const char* const end = bytes.data() + hash;
  const auto [stop, error] = std::from_chars(bytes.data(), end, length);
  // An overflowing number gives an error; in "12a#" parsing stops before the "#".
  if (error != std::errc() || stop != end) return std::nullopt;

  const std::string_view path = bytes.substr(hash + 1);
  if (!path.starts_with('/') || path.find('\0') != std::string_view::npos) return std::nullopt;
  if (CharacterCount(path) != length) return std::nullopt;
  return std::string(path);
}

}  // namespace korvane::autorun
