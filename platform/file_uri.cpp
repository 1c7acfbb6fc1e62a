/*
 * Makes a file URI of a path by percent-encoding its bytes one at a time, with the slashes kept as
 * separators.
 */
#include "platform/file_uri.h"

#include <filesystem>
#include <system_error>

namespace korvane::platform {
namespace {

// RFC 3986's unreserved characters, in ASCII whatever the locale.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string FileUri(const std::string& path) {
  if (path.empty()) return {};
  std::error_code error;
  // A file URI has no current folder to start from, so a relative path is completed first; the
  // file need not exist.
  const std::string absolute = std::filesystem::absolute(path, error).native();
  if (error) return {};
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char byte : absolute) {
    // Unsigned, as a negative char would give a wrong index into kHex: "é" is the bytes C3 A9 and
    // becomes "%C3%A9".
    const auto c = static_cast<unsigned char>(byte);
    if (Unreserved(c) || c == '/') {
      uri += byte;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

}  // namespace korvane::platform
