// The text form of the settings store, in the style of REGEDIT4 files:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Brindlecot\Korvane]
//   "Lang"=dword:000001f4
//   "CWMP"="vlc"
//   "SD_Path"=hex(1):2f,00,6d,00,6e,00,74,00
//
// Each value's type and exact size come back as they were stored, so the
// writer picks the one form that spells the value exactly:
//   dword:XXXXXXXX  type 4 of exactly 4 bytes: the little-endian number.
//   "text"          type 1 whose bytes are UTF-16 text followed by one
//                   terminating zero, with no other zero and no control
//                   character; \\ and \" are escaped; the file holds UTF-8.
//   hex:aa,bb       type 3, any size, also none.
//   hex(N):aa,bb    any other type (N in hex), and every value of types 1
//                   and 4 that the forms above cannot spell: above all a
//                   text stored without its terminating zero (SD_Path),
//                   which "text" would give back two bytes longer.
//
// Reading is lenient about what it does not use and strict about what it
// does. The first line must be REGEDIT4, or "Windows Registry Editor
// Version 5.00" (the same text form, as the registry editor saves it); an
// empty file is an empty store. The file is UTF-8, also after a byte order
// mark, or UTF-16LE after its byte order mark (as the version 5 form is
// saved); a write keeps the file's encoding and mark. Lines end in "\n" or
// "\r\n"; trailing blanks are ignored. Key names and
// value names compare without regard to ASCII case, as the registry's do.
// Lines it does not understand (comments, "@=" defaults, deletions, hex
// continued over several lines, anything malformed or not UTF-8) are
// ignored and kept byte for byte. A value line before the first key line, or
// after a "[" line that is not a key line, belongs to no key. When a name
// occurs more than once in a key (also across repeated sections of one
// key), the last line wins, both for reading and for the line a write
// changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::settings {

// Value types, numbered as the registry numbers them.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

struct RegistryValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const RegistryValue&) const = default;
};

// UTF-16 units as the little-endian bytes a REG_SZ holds, and back. An odd
// last byte reads as a unit whose high byte is zero.
std::vector<std::uint8_t> BytesOfUnits(std::u16string_view units);
std::u16string UnitsOfBytes(std::span<const std::uint8_t> bytes);

// One store file as text. Key paths are written as on the key line
// ("HKEY_CURRENT_USER\\Software\\..."); names and paths are UTF-8 without
// control characters (the caller makes sure).
class RegistryText {
 public:
  // Nothing when `bytes` is neither empty nor a settings text (or UTF-16LE
  // that does not give the same units back through UTF-8): such a file is
  // not one of ours and must be left alone.
  static std::optional<RegistryText> Parse(std::string bytes);

  // The text, as UTF-8 without a byte order mark.
  const std::string& Bytes() const { return bytes_; }
  // The file's bytes: the text in the encoding it was read in.
  std::string FileBytes() const;
  bool HasKey(std::string_view keyPath) const;
  std::optional<RegistryValue> Find(std::string_view keyPath, std::string_view name) const;

  // The edits change only the lines they must; every other byte stays.
  // AddKey appends a section for a key that has none.
  void AddKey(std::string_view keyPath);
  // Replaces the line that Find reads, or adds one at the end of the key's
  // last section (adding the key first when needed).
  void SetValue(std::string_view keyPath, std::string_view name, const RegistryValue& value);

 private:
  enum class Kind { Blank, Key, NotAKey, Value, Other };
  struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;  // before any "\r" and "\n"
    std::size_t next = 0;        // start of the next line
    Kind kind = Kind::Other;
    std::string key;   // folded key path of its section (Key and Value lines)
    std::string name;  // folded value name (Value lines)
    RegistryValue value;
  };

  enum class Encoding { Utf8, Utf8WithMark, Utf16Le };

  RegistryText(std::string bytes, Encoding encoding);
  void Index();
  std::string LineEnd() const;
  void InsertAfter(const Line& line, const std::string& text);

  std::string bytes_;
  Encoding encoding_;
  std::vector<Line> lines_;
};

}  // namespace korvane::settings
