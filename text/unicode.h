// The one place where text changes form: UTF-8 at the file-system boundary,
// UTF-16 inside the program, wchar_t at the terminal boundary, and the
// Windows-1252 of files written by older Windows tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::text {

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Decodes UTF-8; each ill-formed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);

// Decodes Windows-1252 (the five unassigned bytes map to the C1 controls).
std::u16string Windows1252ToUtf16(std::string_view bytes);

// Decodes a line as UTF-8 when it is valid, else as Windows-1252.
std::u16string DecodeLine(std::string_view bytes);

// Encodes UTF-16; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

std::wstring Utf16ToWide(std::u16string_view units);
std::u16string WideToUtf16(std::wstring_view wide);

// Appends the UTF-16 form of one code point (U+FFFD for invalid ones).
void AppendCodePoint(std::u16string& out, char32_t cp);

// File names on Linux are bytes, not always UTF-8. These two keep every name
// intact: a byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC80..U+DCFF and turns back into that byte, so a listed name can always
// be opened again.
std::u16string FileNameToUtf16(std::string_view bytes);
std::string Utf16ToFileName(std::u16string_view units);

// Convenience for literals.
inline std::u16string U16(std::string_view utf8) { return Utf8ToUtf16(utf8); }
inline std::string U8(std::u16string_view units) { return Utf16ToUtf8(units); }

}  // namespace korvane::text
