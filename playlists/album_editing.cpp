#include "playlists/album_editing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "catalogue/playlist_writer.h"
#include "platform/directory.h"
#include "platform/folder_sync.h"
#include "resources/text_ids.h"
#include "text/unicode.h"

namespace korvane::playlists {
namespace {

using catalogue::ItemKind;

// The titles met walking from `first` along its next siblings, up to the
// first item that is not a title.
template <class Visit>
void WalkTitles(const catalogue::ShownTree& tree, catalogue::TreeItemHandle first, Visit visit) {
  for (catalogue::TreeItemHandle item = first; item != catalogue::kNoTreeItem; item = tree.NextSibling(item)) {
    const catalogue::ItemData data = tree.Data(item);
    if (catalogue::ItemKindOf(data) != ItemKind::Title) break;
    visit(catalogue::ItemRow(data));
  }
}

// The titles of album `row` that the tree does not show, in playlist order.
// They have no duration because their file is missing or unreadable just
// now (a card mounted elsewhere, a folder being copied): the user was never
// offered them, so a rewrite keeps them rather than drop them unseen.
void WriteHiddenTitles(const catalogue::Catalogue& catalogue, int row, catalogue::PlaylistWriter& writer) {
  for (int title = 0; title < catalogue.TrackCount; ++title) {
    const catalogue::TrackRecord& track = catalogue.Tracks[static_cast<std::size_t>(title)];
    if (track.AlbumIndex == row && track.Duration == 0) writer.WriteTrackEntry(title);
  }
}

// Writes album `row` again: its name, marker and folder, the entries
// `writeEntries` gives, then the titles the tree hides.
RewriteResult Rewrite(const EditContext& context, int row, catalogue::NameText* name,
                      const std::function<void(catalogue::PlaylistWriter&)>& writeEntries) {
  const catalogue::AlbumRecord& album = context.catalogue.Albums[static_cast<std::size_t>(row)];
  if (album.PartlyLoaded) return RewriteResult::PartlyLoaded;
  catalogue::PlaylistWriter writer(context.catalogue);
  if (!writer.CreatePlaylist(album.PlaylistPath.View())) return RewriteResult::Failed;
  if (name) *name = album.DisplayName;
  writer.WriteHeader(album.DisplayName.View(), album.Marked != 0, row);
  writeEntries(writer);
  WriteHiddenTitles(context.catalogue, row, writer);
  writer.WriteFooter();
  // A failed close leaves the old playlist in place: nothing to delete.
  return writer.ClosePlaylist() ? RewriteResult::Written : RewriteResult::Failed;
}

bool IsAlbumRow(const catalogue::Catalogue& catalogue, int row) { return row >= 0 && row < catalogue.AlbumCount; }

}  // namespace

RewriteResult AddTitleToAlbum(const EditContext& context, catalogue::TreeItemHandle titleItem,
                              catalogue::TreeItemHandle albumItem, catalogue::NameText& name) {
  const int row = catalogue::ItemRow(context.tree.Data(albumItem));
  if (titleItem == catalogue::kNoTreeItem || !IsAlbumRow(context.catalogue, row)) return RewriteResult::Refused;
  const catalogue::TreeItemHandle first = context.tree.FirstChild(albumItem);
  const int added = catalogue::ItemRow(context.tree.Data(titleItem));
  return Rewrite(context, row, &name, [&](catalogue::PlaylistWriter& writer) {
    WalkTitles(context.tree, first, [&](int title) { writer.WriteTrackEntry(title); });
    writer.WriteTrackEntry(added);
  });
}

RewriteResult RemoveTitleFromAlbum(const EditContext& context, catalogue::TreeItemHandle titleItem,
                                   catalogue::NameText& name) {
  if (titleItem == catalogue::kNoTreeItem) return RewriteResult::Refused;
  const catalogue::ItemData data = context.tree.Data(titleItem);
  const int removed = catalogue::ItemRow(data);
  if (catalogue::ItemKindOf(data) != ItemKind::Title || removed >= context.catalogue.TrackCount)
    return RewriteResult::Refused;
  const int row = context.catalogue.Tracks[static_cast<std::size_t>(removed)].AlbumIndex;
  if (!IsAlbumRow(context.catalogue, row) || context.catalogue.Albums[static_cast<std::size_t>(row)].Marked == 0)
    return RewriteResult::Refused;
  const catalogue::TreeItemHandle parent = context.tree.Parent(titleItem);
  const catalogue::TreeItemHandle first = context.tree.FirstChild(parent);
  if (first == catalogue::kNoTreeItem) return RewriteResult::Refused;
  return Rewrite(context, row, &name, [&](catalogue::PlaylistWriter& writer) {
    WalkTitles(context.tree, first, [&](int title) {
      if (title != removed) writer.WriteTrackEntry(title);
    });
  });
}

RewriteResult RewriteAlbumInTreeOrder(const EditContext& context, catalogue::TreeItemHandle firstChild, int row) {
  if (firstChild == catalogue::kNoTreeItem || !IsAlbumRow(context.catalogue, row)) return RewriteResult::Refused;
  return Rewrite(context, row, nullptr, [&](catalogue::PlaylistWriter& writer) {
    WalkTitles(context.tree, firstChild, [&](int title) { writer.WriteTrackEntry(title); });
  });
}

bool WriteSingleTitlePlaylist(const catalogue::Catalogue& catalogue, resources::Texts& texts, int titleRow,
                              std::u16string_view path) {
  catalogue::PlaylistWriter writer(catalogue);
  if (!writer.CreatePlaylist(path)) return false;
  writer.WriteHeader(texts.Text(resources::text_id::kOneTitleAlbumName), true, -1);
  writer.WriteTrackEntry(titleRow);
  writer.WriteFooter();
  writer.ClosePlaylist();
  return true;
}

bool WriteAlbumAsLoaded(const catalogue::Catalogue& catalogue, int row, std::u16string_view path) {
  if (!IsAlbumRow(catalogue, row)) return false;
  const catalogue::AlbumRecord& album = catalogue.Albums[row];
  catalogue::PlaylistWriter writer(catalogue);
  if (!writer.CreatePlaylist(path)) return false;
  writer.WriteHeader(album.DisplayName.View(), album.Marked != 0, row);
  for (int title = 0; title < catalogue.TrackCount; ++title)
    if (catalogue.Tracks[title].AlbumIndex == row) writer.WriteTrackEntry(title);
  writer.WriteFooter();
  return writer.ClosePlaylist();
}

int DeleteAlbumFolder(std::u16string_view storageRoot, std::u16string_view mask, std::u16string_view folder) {
  if (folder.empty()) return 0;
  const bool plainName = folder != u"." && folder != u".." && folder.find(u'/') == std::u16string_view::npos &&
                         folder.find(u'\0') == std::u16string_view::npos;
  if (!plainName || storageRoot.empty()) return -1;
  const std::string root = text::Utf16ToFileName(storageRoot);
  const std::string path = root + "/" + text::Utf16ToFileName(folder);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  for (const auto& entry : platform::ListDirectory(path, text::Utf16ToFileName(mask))) {
    // unlink removes a link itself and refuses a sub-folder: nothing is
    // followed and nothing below the album folder is reached.
    ::unlink((path + "/" + entry.name).c_str());
  }
  const bool removed = ::rmdir(path.c_str()) == 0;
  // The deletions are on the card before the user is told: the root once
  // the folder is gone from it, else the folder that lost files; then the
  // whole file system, which a kernel driver needs for the clusters of many
  // files (a FUSE driver hears only of the folder's own fsync).
  platform::SyncFolder(removed ? root : path);
  platform::SyncFileSystem(root);
  return removed ? 1 : 0;
}

}  // namespace korvane::playlists
