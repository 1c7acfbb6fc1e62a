// Text as a search compares it, so that what a user types on a plain
// keyboard finds names written with accents: lower case, Latin letters
// without their diacritics ("Été" and "ETE" both become "ete", "Ł" becomes
// "l"), ligatures and the sharp s spelt out ("æ" → "ae", "œ" → "oe", "ß" →
// "ss"), combining marks dropped (a name stored decomposed folds as its
// composed form does), Greek and Cyrillic capitals made small. Any other
// unit stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace korvane::text {

// Appends the folded form of `text` to `out`.
void AppendFoldedForSearch(std::u16string& out, std::u16string_view text);

inline std::u16string FoldForSearch(std::u16string_view text) {
  std::u16string out;
  AppendFoldedForSearch(out, text);
  return out;
}

}  // namespace korvane::text
