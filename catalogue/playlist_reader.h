// Reads one playlist file back into the catalogue, line by line. It reads
// what the writer writes by the writer's line forms, recognised by their
// first characters, and other tools' ASX files by tolerant rules where a
// line leaves no doubt (see asx_element.h): blanks around the line, names
// in any letter case, other spacing and quotes, relative hrefs. It skips
// everything else; nothing in a file makes it fail once the first line is
// right.
//
// The reader keeps the last piece read as its current line between
// operations: each step starts from the line the previous one left.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/line_source.h"
#include "catalogue/playlist_format.h"

namespace korvane::catalogue {

class PlaylistReader {
 public:
  // `storageRoot` replaces the card name of hrefs written on the handset
  // ("\Card\Album\x.mp3" becomes "<root>/Album/x.mp3").
  explicit PlaylistReader(Catalogue& catalogue, std::u16string_view storageRoot = {});

  // Opens the file and reads its first line; true only when that line
  // begins with "<Asx Version", or is an asx element with a version by the
  // tolerant rules. On false nothing stays open.
  bool OpenPlaylist(std::u16string_view path);

  // Reads the parameter lines of the file's leading part (up to its first
  // entry or its footer) into album row `row` (one that exists, such as
  // NextAlbumRow makes) and returns the row once its
  // "Name" line is found, else -1. A ZLDPath counts only before the Name.
  // -1 also when `path` does not fit its field. After -1 the current line
  // is where the entries begin.
  int ReadAlbumParameters(std::u16string_view path, int row);

  // Fills album row `row` as a Name parameter of `name` does, for a file
  // that names no album; -1 when `path` does not fit its field.
  int NameAlbum(std::u16string_view path, int row, std::u16string_view name);

  // Marks the row when the marker parameter follows the Name in the
  // leading part.
  void ReadMarker(int row);

  // Reads the next entry into the prepared title row (BeginTrackRow); true
  // when at least one field line was seen and its path can be kept. A
  // relative href is taken from the playlist's folder. Does not commit.
  bool ReadEntry(int row);
  // Whether the entry ReadEntry last refused named a file it cannot keep:
  // a path too long for its field, or a relative one leading out of the
  // playlist's folder.
  bool EntryLeftOut() const { return entryLeftOut_; }

  bool AtEnd() const { return lines_.AtEnd(); }
  bool ClosePlaylist();

  // Whether everything read of the file since OpenPlaylist was taken whole
  // by the writer's line forms: false once a line was longer than one piece
  // or hid text behind a NUL, a line was read only by the tolerant rules
  // (a relative href included), a line held more than its one element, a
  // line inside an entry was not one of its fields, a line between entries
  // was neither blank, a parameter of ours nor the footer, or a parameter
  // of another name was read over. Rewriting such a file from the catalogue
  // would lose what the catalogue does not hold, or turn another tool's
  // file into ours.
  bool ReadWhole() const { return whole_; }

 private:
  bool ReadLine();
  // Whether the current line is a header; notes how it was read.
  bool TakeHeader();
  // The next parameter line of the leading part, from the current line on;
  // none once an entry, the footer or the end of the file is met.
  std::optional<playlist::Parameter> SeekParameter();
  // Notes that the value of the current parameter line is taken.
  void TakeParameter();
  bool TakeField(TrackRecord& track);
  void TakeHref(TrackRecord& track, std::u16string href);
  // Notes a line read over between entries or in the header.
  void SkipOutsideEntry();

  Catalogue& catalogue_;
  std::u16string storageRoot_;
  std::u16string folder_;  // the playlist's folder with its "/", or empty
  LineSource lines_;
  std::u16string line_;
  bool entryLeftOut_ = false;
  bool whole_ = true;
  bool leadingBroken_ = false;  // a line other than a parameter was met in the leading part
};

}  // namespace korvane::catalogue
