/*
 * Converts between UTF-8, UTF-16, wchar_t and Windows-1252. The UTF-8 readers share DecodeUtf8At
 * and differ in what they do when it fails: IsValidUtf8 stops, Utf8ToUtf16 puts U+FFFD, and
 * FileNameToUtf16 keeps the byte as a lone surrogate. The writers read UTF-16 through
 * NextCodePoint, which replaces unpaired surrogates, so Utf16ToFileName has to cut its raw-byte
 * surrogates out before it calls Utf16ToUtf8.
 */
#include "text/unicode.h"

#include <array>

namespace korvane::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`; returns the code point and advances `i`,
// or returns nothing (and advances by one byte) for an ill-formed sequence.
bool DecodeUtf8At(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  }
  std::size_t extra;
  char32_t min;
  // C0 and C1 are left out because they could only begin two-byte forms of values below 0x80.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, min = 0x80, cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, min = 0x800, cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, min = 0x10000, cp = b0 & 0x07u;
  } else {
    ++i;
    return false;
  }
  // The bytes left include the lead byte, so a sequence of extra + 1 bytes needs more than `extra`
  // of them.
  if (s.size() - i <= extra) {
    ++i;
    return false;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // E0 80 AF gives 0x2F, below the minimum 0x800, and is refused as overlong. Refusing surrogates
  // also keeps file names reversible: ED B2 80 would decode to U+DC80, which stands for the raw
  // byte 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    // Only the lead byte is passed over, so the bytes after it are tried again as starts of their
    // own.
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

// Windows-1252 bytes 0x80..0x9F; the unassigned ones keep their C1 value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Reads one code point from UTF-16 at `i`; unpaired surrogates give U+FFFD.
char32_t NextCodePoint(std::u16string_view s, std::size_t& i) {
  const char16_t u = s[i++];
  if (u >= 0xD800 && u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
    // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i] - 0xDC00u);
    ++i;
    return cp;
  }
  if (u >= 0xD800 && u <= 0xDFFF) return kReplacement;
  return u;
}

}  // namespace

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // The 20 bits left are split into two tens: U+1F600 leaves 0xF600, whose halves 0x3D and 0x200
    // give D83D DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  char32_t cp;
  while (i < bytes.size())
    if (!DecodeUtf8At(bytes, i, cp)) return false;
  return true;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  // Enough for any input, as no UTF-8 sequence gives more UTF-16 units than it has bytes.
  out.reserve(bytes.size());
  std::size_t i = 0;
  char32_t cp;
  while (i < bytes.size()) AppendCodePoint(out, DecodeUtf8At(bytes, i, cp) ? cp : kReplacement);
  return out;
}

std::u16string FileNameToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A failed decode has already moved `i` on, so the offending byte is found through `start`.
    const std::size_t start = i;
    char32_t cp;
    if (DecodeUtf8At(bytes, i, cp))
      AppendCodePoint(out, cp);
    else
      out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[start])));
  }
  return out;
}

std::string Utf16ToFileName(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  // Start of the run not yet encoded; what lies between raw bytes goes through Utf16ToUtf8 in one
  // piece.
  std::size_t start = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // A low surrogate right after a high one is half of a real character, not a raw byte, even
    // when it lies in U+DC80-U+DCFF.
    const bool pairedLow = i > 0 && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF;
    if (u >= 0xDC80 && u <= 0xDCFF && !pairedLow) {
      out += Utf16ToUtf8(units.substr(start, i - start));
      out.push_back(static_cast<char>(u - 0xDC00));
      start = i + 1;
    }
  }
  out += Utf16ToUtf8(units.substr(start));
  return out;
}

std::u16string Windows1252ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Outside 0x80-0x9F a Windows-1252 byte equals its code point, so only those 32 need the
    // table.
    out.push_back(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : static_cast<char16_t>(b));
  }
  return out;
}

std::u16string DecodeLine(std::string_view bytes) {
  // The whole line is decoded one way: a single ill-formed byte makes all of it Windows-1252.
  return IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : Windows1252ToUtf16(bytes);
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  std::size_t i = 0;
  while (i < units.size()) {
    const char32_t cp = NextCodePoint(units, i);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+00E9 becomes C3 A9: its top bits 0x03 go into the lead byte and its low six, 0x29, into
      // the second.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::wstring Utf16ToWide(std::u16string_view units) {
  static_assert(sizeof(wchar_t) == 4, "Linux wchar_t holds whole code points");
  std::wstring out;
  out.reserve(units.size());
  std::size_t i = 0;
  while (i < units.size()) out.push_back(static_cast<wchar_t>(NextCodePoint(units, i)));
  return out;
}

std::u16string WideToUtf16(std::wstring_view wide) {
  std::u16string out;
  out.reserve(wide.size());
  for (wchar_t w : wide) AppendCodePoint(out, static_cast<char32_t>(w));
  return out;
}

}  // namespace korvane::text
