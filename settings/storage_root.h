// Which folder holds the shelf of albums: the first storage card that does
// not hold the user's documents, or a fallback.
#pragma once

#include <string>
#include <vector>

#include "platform/card_source.h"
#include "platform/user_dirs.h"
#include "text/fixed_text.h"

namespace korvane::settings {

// The folder at whose root the album playlists live. Once located it is an
// absolute path that starts with "/" and does not end with "/" ("/" itself
// is never a root); others append "/name". Empty before the first
// LocateStorageRoot, and also when not even the fallback folder can be
// named (no HOME): an empty root holds no albums.
using StorageRoot = text::FixedText<260>;

// What the platform offers for the choice, UTF-8 as the file system spells
// it: the cards in order, the documents folder and the music folder.
struct StoragePlaces {
  std::vector<std::string> cards;
  std::string documents;
  std::string music;
};

StoragePlaces FindStoragePlaces(const platform::Environment& env, const platform::CardSource& cards);

// Sets `root` and returns 1 when a card was chosen, 0 for a fallback:
//   no card                                   -> the music folder, 0
//   first card's path not inside documents    -> the first card, 1
//     (a case-sensitive substring test of the whole path)
//   else a second card                        -> the second card, 1
//   else                                      -> the documents folder, 0
// The root holds the folder's bytes as text::FileNameToUtf16 spells them.
// A folder that cannot be a root whole (relative, "/", more than 259 units)
// is never cut: a card falls back as if it had not been found, the
// documents folder as if there were no card at all.
int LocateStorageRoot(const StoragePlaces& places, StorageRoot& root);

}  // namespace korvane::settings
