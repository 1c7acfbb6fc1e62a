// Any bytes as a shortcut file on a card: the reader must neither crash nor
// hang, and must accept exactly the well-formed shortcuts, spelled out here
// apart from the parser, whether it is given the bytes or the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "autorun/launcher.h"
#include "autorun/shortcut.h"
#include "fuzz/fuzz_file.h"

namespace {

using namespace korvane::autorun;

// The program path of a well-formed shortcut: decimal digits, "#", then an
// absolute path without NUL whose number of UTF-8 characters the digits
// give, and at most one line break after it.
std::optional<std::string> WellFormed(std::string_view bytes) {
  if (bytes.size() > kMaxShortcutBytes) return std::nullopt;
  if (bytes.ends_with("\r\n"))
    bytes.remove_suffix(2);
  else if (bytes.ends_with('\n'))
    bytes.remove_suffix(1);
  std::size_t digits = 0;
  while (digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9') ++digits;
  if (digits == 0 || digits == bytes.size() || bytes[digits] != '#') return std::nullopt;
  const std::string_view path = bytes.substr(digits + 1);
  if (!path.starts_with('/') || path.find('\0') != std::string_view::npos) return std::nullopt;
  std::size_t characters = 0;
  for (char c : path) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // Compared as text, so that no length overflows: leading zeros apart.
  std::string_view length = bytes.substr(0, digits);
  while (length.size() > 1 && length.front() == '0') length.remove_prefix(1);
  if (length != std::to_string(characters)) return std::nullopt;
  return std::string(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseShortcut(bytes);
  if (parsed != WellFormed(bytes)) __builtin_trap();
  if (CharacterCount(bytes) > size) __builtin_trap();
  if (parsed && CharacterCount(*parsed) > parsed->size()) __builtin_trap();
  const auto& file = korvane::fuzz::WriteInputPath(data, size);
  if (ReadShortcut(file.string()) != parsed) __builtin_trap();
  return 0;
}
