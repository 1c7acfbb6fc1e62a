// Changes to album playlists made from what the tree shows: add a ticked
// title, remove a title, write an album in the order of its tree children,
// write a one-title playlist, and delete an album's folder. Every change
// writes the whole playlist again; the old file is replaced only once the
// new one is complete, so a failed write leaves the album as it was.
#pragma once

#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/shown_tree.h"
#include "resources/texts.h"

namespace korvane::playlists {

enum class RewriteResult {
  Written,
  Refused,  // the items do not allow the change; nothing was written
  Failed,   // the playlist could not be written; the caller shows box 60008
  // The album has titles the catalogue could not hold (a full table, a path
  // too long): written from the catalogue it would lose them, so it is left
  // as it is.
  PartlyLoaded,
};

struct EditContext {
  catalogue::Catalogue& catalogue;
  const catalogue::ShownTree& tree;
};

// Appends the title of `titleItem` to the album of `albumItem`; the album's
// name goes to `name` for its reselection after the refresh.
RewriteResult AddTitleToAlbum(const EditContext& context, catalogue::TreeItemHandle titleItem,
                              catalogue::TreeItemHandle albumItem, catalogue::NameText& name);

// Writes the album of `titleItem` (a title of a marked album) without it.
RewriteResult RemoveTitleFromAlbum(const EditContext& context, catalogue::TreeItemHandle titleItem,
                                   catalogue::NameText& name);

// Writes album `row` with the titles from `firstChild` on, in tree order.
RewriteResult RewriteAlbumInTreeOrder(const EditContext& context, catalogue::TreeItemHandle firstChild, int row);

// A marked playlist of one title (text 40039 as its name) at `path`, to play
// that title alone. False when it cannot be created.
bool WriteSingleTitlePlaylist(const catalogue::Catalogue& catalogue, resources::Texts& texts, int titleRow,
                              std::u16string_view path);

// Album `row` as the catalogue holds it, titles in table order, at `path`:
// the album's file may name its titles where a card that moved had them.
// False when it cannot be written whole.
bool WriteAlbumAsLoaded(const catalogue::Catalogue& catalogue, int row, std::u16string_view path);

// Deletes the entries matching `mask` in the album folder `folder` under
// `storageRoot`, then the folder: 1 when the folder went, 0 when not (or
// `folder` is empty), -1 when there is no such folder. The folder name comes
// from a playlist file, so only one plain folder directly under the root is
// touched: a name with "/", "." or "..", or a link, deletes nothing (-1).
// Links inside are removed as links, never followed; sub-folders stay.
// What it changed is synced before it returns.
int DeleteAlbumFolder(std::u16string_view storageRoot, std::u16string_view mask, std::u16string_view folder);

}  // namespace korvane::playlists
