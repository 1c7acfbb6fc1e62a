// Reads one playlist file into the next album row and the title rows after
// it: the order of reader steps that every load of an album follows.
#pragma once

#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/playlist_reader.h"

namespace korvane::catalogue {

// Returns the album row, or -1 when the file is not a playlist, names no
// album (its entries are then not read: they would belong to no row), or the
// album table is full. Entries beyond the title table's capacity are read
// and dropped.
int ReadAlbumFile(Catalogue& catalogue, PlaylistReader& reader, std::u16string_view path);

}  // namespace korvane::catalogue
