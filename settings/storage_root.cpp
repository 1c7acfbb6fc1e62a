#include "settings/storage_root.h"

#include "text/unicode.h"

namespace korvane::settings {
namespace {

// Puts `folder` into `root` only when all of it fits: a cut path would name
// another folder.
bool TakeRoot(const std::string& folder, StorageRoot& root) {
  if (folder.empty() || folder != platform::NormalFolder(folder)) return false;
  return root.AssignWhole(text::FileNameToUtf16(folder));
}

int NoCard(const StoragePlaces& places, StorageRoot& root) {
  if (!TakeRoot(places.music, root)) root.Clear();
  return 0;
}

}  // namespace

StoragePlaces FindStoragePlaces(const platform::Environment& env, const platform::CardSource& cards) {
  return {platform::ListCards(cards), platform::DocumentsFolder(env), platform::MusicFolder(env)};
}

int LocateStorageRoot(const StoragePlaces& places, StorageRoot& root) {
  if (places.cards.empty()) return NoCard(places, root);
  const std::string& first = places.cards[0];
  if (places.documents.find(first) == std::string::npos) return TakeRoot(first, root) ? 1 : NoCard(places, root);
  // The documents folder lies on the first card, which is then not a shelf.
  if (places.cards.size() > 1 && TakeRoot(places.cards[1], root)) return 1;
  return TakeRoot(places.documents, root) ? 0 : NoCard(places, root);
}

}  // namespace korvane::settings
