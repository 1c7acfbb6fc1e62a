/*
 * Judges a typed album name and turns the verdict into a text number. CheckTypedAlbumName returns
 * at the first test that fails, leaving the reserved names for last, where
 * IsKorvanesOwnPlaylistName compares against texts loaded anew on each call. AlbumNameFaultText
 * then maps the fault. No state is kept between calls.
 */
#include "playlists/album_names.h"

#include <array>
#include <string>

#include "resources/string_table.h"
#include "resources/text_ids.h"
#include "resources/texts.h"

namespace korvane::playlists {
namespace {

constexpr std::u16string_view kRefusedByCards = u"\"*:<>?\\|";
constexpr std::size_t kLongestName = 255;
constexpr std::u16string_view kPlaylistExtension = u".asx";
namespace text_id = resources::text_id;

// Only A to Z fold, so "TEMP" equals "temp" while "É" and "é" stay different.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualLetterCaseAside(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

std::u16string TableText(std::uint32_t text) {
  std::array<char16_t, 100> buffer{};
  const int n = resources::LoadString(text, buffer.data(), static_cast<int>(buffer.size()));
  return std::u16string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

AlbumNameFault CheckTypedAlbumName(std::u16string_view name) {
  if (name.empty()) return AlbumNameFault::Empty;
  if (name.find(u'/') != std::u16string_view::npos || name == u"." || name == u"..")
    return AlbumNameFault::LeavesTheFolder;
  for (const char16_t c : name)
    if (c < 0x20 || c == 0x7F || kRefusedByCards.find(c) != std::u16string_view::npos)
      return AlbumNameFault::RefusedByCards;
  // back() needs a non-empty name, which the first test guarantees.
  if (name.back() == u'.' || name.back() == u' ') return AlbumNameFault::RefusedByCards;
  // The extension takes 4 of the 255 units, so a name of 251 passes and one of 252 is too long.
  if (name.size() + kPlaylistExtension.size() > kLongestName) return AlbumNameFault::TooLong;
  if (IsKorvanesOwnPlaylistName(name)) return AlbumNameFault::KorvanesOwn;
  return AlbumNameFault::None;
}

bool IsKorvanesOwnPlaylistName(std::u16string_view name) {
  // An empty table text is passed over, as it would otherwise match an empty name.
  for (const std::u16string& own : {std::u16string(u"temp"), TableText(text_id::kMySelectionFile),
                                    TableText(text_id::kMySelectionFile + resources::EnglishOffset)})
    if (!own.empty() && EqualLetterCaseAside(name, own)) return true;
  return false;
}

std::uint32_t AlbumNameFaultText(AlbumNameFault fault) {
  switch (fault) {
    case AlbumNameFault::None:
      return 0;
    case AlbumNameFault::Empty:
      return text_id::kEnterTheAlbumName;
    case AlbumNameFault::LeavesTheFolder:
      return text_id::kNameLeavesTheFolder;
    case AlbumNameFault::RefusedByCards:
      return text_id::kNameRefusedByCards;
    case AlbumNameFault::TooLong:
      return text_id::kNameTooLong;
    case AlbumNameFault::KorvanesOwn:
      return text_id::kNameIsKorvanesOwn;
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return 0;
}

}  // namespace korvane::playlists
