#include "catalogue/playlist_reader.h"

#include <cassert>

#include "catalogue/playlist_format.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

using std::u16string_view;
constexpr auto npos = u16string_view::npos;

bool StartsWith(u16string_view line, u16string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

bool IsBlank(u16string_view line) { return line.find_first_not_of(u" \t") == npos; }

// The parameters the writer writes: a rewrite writes each of them again.
bool IsOwnParameter(u16string_view line) {
  if (!StartsWith(line, playlist::kParamPrefix)) return false;
  for (const auto name : {playlist::kZldPathName, playlist::kNameName, playlist::kMarkerName,
                          playlist::kPlaylistAttributeName, playlist::kAllowShuffleName})
    if (line.find(name) != npos) return true;
  return false;
}

// The text after the first `open` at or after `from`, up to the next
// `close`, with entities turned back. False when a delimiter is missing.
bool Delimited(u16string_view line, std::size_t from, u16string_view open, u16string_view close,
               std::u16string& value) {
  if (from == npos) return false;
  const auto start = line.find(open, from);
  if (start == npos) return false;
  const auto first = start + open.size();
  const auto end = line.find(close, first);
  if (end == npos) return false;
  value = playlist::UnescapeValue(line.substr(first, end - first));
  return true;
}

// A parameter's value: between the first two quotes after its first "Value".
bool ParameterValue(u16string_view line, std::u16string& value) {
  return Delimited(line, line.find(u"Value"), u"\"", u"\"", value);
}

// An element's text: after the first ">" up to the first "</" after it.
bool ElementText(u16string_view line, std::u16string& value) { return Delimited(line, 0, u">", u"</", value); }

// An attribute's text: between the first double quote and the next one.
bool QuotedText(u16string_view line, std::u16string& value) { return Delimited(line, 0, u"\"", u"\"", value); }

// A handset path "\\Card\\rest\\of\\path" becomes "<root>/rest/of/path".
void MakeHrefLocal(std::u16string& href, u16string_view root) {
  if (href.empty() || href[0] != u'\\') return;
  if (!root.empty()) {
    const auto second = href.find(u'\\', 1);
    href.replace(0, second == npos ? href.size() : second, root);
  }
  for (auto& c : href)
    if (c == u'\\') c = u'/';
}

}  // namespace

PlaylistReader::PlaylistReader(Catalogue& catalogue, std::u16string_view storageRoot)
    : catalogue_(catalogue), storageRoot_(storageRoot) {
  line_.reserve(LinePieceChars);
}

bool PlaylistReader::ReadLine() {
  if (!lines_.Next(line_)) return false;
  if (!lines_.PieceIsWholeLine()) whole_ = false;
  return true;
}

void PlaylistReader::SkipOutsideEntry() {
  // "</Entry>" is where the entry before it left the reader.
  if (!IsBlank(line_) && !IsOwnParameter(line_) && !StartsWith(line_, playlist::kEntryEndPrefix) &&
      !StartsWith(line_, playlist::kFooterPrefix))
    whole_ = false;
}

bool PlaylistReader::OpenPlaylist(std::u16string_view path) {
  line_.clear();
  whole_ = true;
  if (!lines_.Open(text::Utf16ToFileName(path))) return false;
  if (ReadLine() && StartsWith(line_, playlist::kAsxPrefix)) return true;
  lines_.Close();
  return false;
}

int PlaylistReader::ReadAlbumParameters(std::u16string_view path, int row) {
  assert(row >= 0 && row < MaxAlbums);
  AlbumRecord& album = catalogue_.Albums[row];
  ReadLine();
  album.SourceFolder.Clear();
  std::u16string value;
  while (StartsWith(line_, playlist::kParamPrefix) && !AtEnd()) {
    SkipOutsideEntry();
    if (line_.find(playlist::kZldPathName) != npos && ParameterValue(line_, value)) album.SourceFolder.Assign(value);
    if (line_.find(playlist::kNameName) != npos && ParameterValue(line_, value)) {
      if (!album.PlaylistPath.AssignWhole(path)) return -1;
      album.DisplayName.Assign(value);
      album.TreeItem = 0;
      album.Marked = 0;
      return row;
    }
    ReadLine();
  }
  return -1;
}

void PlaylistReader::ReadMarker(int row) {
  ReadLine();
  while (StartsWith(line_, playlist::kParamPrefix) && !AtEnd()) {
    SkipOutsideEntry();
    if (line_.find(playlist::kMarkerName) != npos) {
      catalogue_.Albums[row].Marked = 1;
      return;
    }
    ReadLine();
  }
}

bool PlaylistReader::TakeField(TrackRecord& track) {
  std::u16string value;
  if (StartsWith(line_, u"<Aut")) {
    if (!ElementText(line_, value)) return false;
    track.Author.Assign(value);
  } else if (StartsWith(line_, u"<Tit")) {
    if (!ElementText(line_, value)) return false;
    track.Title.Assign(value);
  } else if (StartsWith(line_, u"<Dur")) {
    if (!QuotedText(line_, value)) return false;
    track.Duration = playlist::ParseAsxDuration(value) / 1000;
  } else if (StartsWith(line_, u"<Ref")) {
    if (!QuotedText(line_, value)) return false;
    // A path is never cut: one that does not fit leaves the entry out.
    MakeHrefLocal(value, storageRoot_);
    hrefTooLong_ = !track.Href.AssignWhole(value);
  } else {
    return false;
  }
  return true;
}

bool PlaylistReader::ReadEntry(int row) {
  if (AtEnd()) return false;
  while (!StartsWith(line_, playlist::kEntryPrefix) && !AtEnd()) {
    SkipOutsideEntry();
    ReadLine();
  }
  if (!StartsWith(line_, playlist::kEntryPrefix)) SkipOutsideEntry();
  if (AtEnd()) return false;
  TrackRecord& track = BeginTrackRow(catalogue_, row);
  if (StartsWith(line_, playlist::kEntryEndPrefix)) return false;
  bool seen = false;
  hrefTooLong_ = false;
  while (!AtEnd()) {
    ReadLine();
    if (TakeField(track)) seen = true;
    else if (!StartsWith(line_, playlist::kEntryEndPrefix) && !IsBlank(line_)) whole_ = false;
    if (StartsWith(line_, playlist::kEntryEndPrefix)) break;
  }
  return seen && !hrefTooLong_;
}

bool PlaylistReader::ClosePlaylist() {
  lines_.Close();
  return true;
}

}  // namespace korvane::catalogue
