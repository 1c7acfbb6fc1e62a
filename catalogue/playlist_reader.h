// Reads one playlist file back into the catalogue, line by line, recognising
// lines by their first characters. It reads reliably what the writer writes
// and skips everything it does not recognise; nothing in a file makes it fail
// once the first line is right.
//
// The reader keeps the last piece read as its current line between
// operations: each step starts from the line the previous one left.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/line_source.h"

namespace korvane::catalogue {

class PlaylistReader {
 public:
  // `storageRoot` replaces the card name of hrefs written on the handset
  // ("\Card\Album\x.mp3" becomes "<root>/Album/x.mp3").
  explicit PlaylistReader(Catalogue& catalogue, std::u16string_view storageRoot = {});

  // Opens the file and reads its first line; true only when that line
  // begins with "<Asx Version". On false nothing stays open.
  bool OpenPlaylist(std::u16string_view path);

  // Reads the leading run of parameter lines into album row `row` and
  // returns the row once its "Name" line is found, else -1. A ZLDPath counts
  // only before the Name. -1 also when `path` does not fit its field.
  int ReadAlbumParameters(std::u16string_view path, int row);

  // Marks the row when the marker parameter follows the Name in the same run.
  void ReadMarker(int row);

  // Reads the next entry into the prepared title row (BeginTrackRow); true
  // when at least one field line was seen and its path fits. Does not commit.
  bool ReadEntry(int row);
  // Whether the entry ReadEntry last refused had a path too long to keep.
  bool EntryPathTooLong() const { return hrefTooLong_; }

  bool AtEnd() const { return lines_.AtEnd(); }
  bool ClosePlaylist();

  // Whether everything read of the file since OpenPlaylist was taken whole:
  // false once a line was longer than one piece or hid text behind a NUL,
  // a line inside an entry was not one of its fields, a line between
  // entries was neither blank, a parameter of ours nor the footer, or a
  // parameter of another name was read over. Rewriting such a file from
  // the catalogue would lose what the catalogue does not hold.
  bool ReadWhole() const { return whole_; }

 private:
  bool ReadLine();
  bool TakeField(TrackRecord& track);
  // Notes a line read over between entries or in the header.
  void SkipOutsideEntry();

  Catalogue& catalogue_;
  std::u16string storageRoot_;
  LineSource lines_;
  std::u16string line_;
  bool hrefTooLong_ = false;
  bool whole_ = true;
};

}  // namespace korvane::catalogue
