#include "catalogue/playlist_reader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "catalogue/asx_element.h"
#include "catalogue/playlist_format.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

using std::u16string_view;
constexpr auto npos = u16string_view::npos;

bool IsBlank(u16string_view line) { return line.find_first_not_of(u" \t") == npos; }

// How a line was recognised: by the writer's form (a prefix at its first
// character, as the writer writes it) or only by the tolerant rules.
enum class Match { None, WritersForm, Tolerant };

// The first occurrence of `text` at or after `from`, letters of any case.
std::size_t FindIgnoringCase(u16string_view line, u16string_view text, std::size_t from) {
  for (std::size_t at = from; at < line.size() && line.size() - at >= text.size(); ++at)
    if (playlist::EqualsIgnoringCase(line.substr(at, text.size()), text)) return at;
  return npos;
}

// Whether a line in the writer's form holds more than its own element: text
// after the first `end` at or after `from` (where its value begins). A
// rewrite would lose it. A value cut at a quote or at a "</" stays whole,
// read as the description reads it.
bool MoreAfter(u16string_view line, std::size_t from, u16string_view end) {
  const auto at = from == npos ? npos : FindIgnoringCase(line, end, from);
  return at != npos && !IsBlank(line.substr(at + end.size()));
}

Match Tag(u16string_view line, std::string_view prefix, u16string_view name, bool closing) {
  if (playlist::StartsWithForm(line, prefix)) return Match::WritersForm;
  const auto element = playlist::ReadAsxElement(line);
  const bool tolerant = element && element->name == name && element->closing == closing && element->text.empty();
  return tolerant ? Match::Tolerant : Match::None;
}

Match EntryOpen(u16string_view line) { return Tag(line, playlist::kEntryPrefix, u"entry", false); }
Match EntryClose(u16string_view line) { return Tag(line, playlist::kEntryEndPrefix, u"entry", true); }
Match Footer(u16string_view line) { return Tag(line, playlist::kFooterPrefix, u"asx", true); }

// Where the leading part of a file, its header's parameters, ends.
bool EndsLeadingPart(u16string_view line) { return EntryOpen(line) != Match::None || Footer(line) != Match::None; }

// The parameters the writer writes: a rewrite writes each of them again.
bool IsOwnParameter(u16string_view line) {
  const auto parameter = playlist::ReadParameter(line);
  if (!parameter || !parameter->writersForm) return false;
  const auto value = line.find(u"Value");
  return !MoreAfter(line, value == npos ? 0 : value, u"/>");
}

// The four fields of an entry: the prefix of the writer's form (its first
// four characters, so that a line in other spacing is still its field),
// then the element and the attribute that hold the value by the tolerant
// rules.
enum class Field { Author, Title, Duration, Ref };
struct FieldForm {
  Field field;
  std::string_view prefix;
  u16string_view element;
  u16string_view attribute;  // empty: the element's text
};
constexpr std::size_t kFieldPrefixLength = 4;
constexpr auto kFields = std::to_array<FieldForm>({
    {Field::Author, playlist::kAuthor.before.substr(0, kFieldPrefixLength), u"author", u""},
    {Field::Title, playlist::kTitle.before.substr(0, kFieldPrefixLength), u"title", u""},
    {Field::Duration, playlist::kDuration.before.substr(0, kFieldPrefixLength), u"duration", u"value"},
    {Field::Ref, playlist::kRef.before.substr(0, kFieldPrefixLength), u"ref", u"href"},
});

// By the writer's form, an element's text is after the first ">" up to the
// first "</" after it, an attribute's between the first double quote and
// the next one.
std::optional<std::u16string> WritersFormValue(u16string_view line, const FieldForm& form) {
  if (form.attribute.empty()) return playlist::DelimitedText(line, 0, u">", u"</");
  return playlist::DelimitedText(line, 0, u"\"", u"\"");
}

// A handset path "\\Card\\rest\\of\\path" becomes "<root>/rest/of/path".
void MakeHandsetHrefLocal(std::u16string& href, u16string_view root) {
  if (!root.empty()) {
    const auto second = href.find(u'\\', 1);
    href.replace(0, second == npos ? href.size() : second, root);
  }
  for (auto& c : href)
    if (c == u'\\') c = u'/';
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// An href that names a place by itself: an absolute path, a handset path,
// a URL ("http:", "file:") or a drive ("C:"); the rest is relative.
bool IsRelative(u16string_view href) {
  if (href.empty() || href[0] == u'/' || href[0] == u'\\') return false;
  if (!IsAsciiLetter(href[0])) return true;
  for (char16_t c : href) {
    if (c == u':') return false;
    if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return true;
  }
  return true;
}

// A relative href from the playlist's folder ("folder/" or empty): "." and
// empty steps go, ".." takes one step back, and "\\" separates steps as
// "/" does (tools of Windows write them; a card holds no name with one).
// False when it steps out of the folder or names no file below it: the
// card's root is as far up as a playlist on it may lead.
bool ResolveRelative(std::u16string& href, u16string_view folder) {
  for (auto& c : href)
    if (c == u'\\') c = u'/';
  std::vector<u16string_view> steps;
  const u16string_view rest(href);
  for (std::size_t start = 0; start <= rest.size();) {
    const auto end = std::min(rest.find(u'/', start), rest.size());
    const auto step = rest.substr(start, end - start);
    start = end + 1;
    if (step.empty() || step == u".") continue;
    if (step != u"..") {
      steps.push_back(step);
    } else if (steps.empty()) {
      return false;
    } else {
      steps.pop_back();
    }
  }
  if (steps.empty()) return false;
  std::u16string resolved(folder);
  for (std::size_t i = 0; i < steps.size(); ++i) resolved.append(i ? u"/" : u"").append(steps[i]);
  href = std::move(resolved);
  return true;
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
  if (IsBlank(line_) || IsOwnParameter(line_)) return;
  if (EntryClose(line_) == Match::WritersForm && !MoreAfter(line_, 0, u">")) return;
  if (Footer(line_) == Match::WritersForm && !MoreAfter(line_, 0, u">")) return;
  whole_ = false;
}

bool PlaylistReader::TakeHeader() {
  if (playlist::StartsWithForm(line_, playlist::kAsxPrefix)) {
    if (MoreAfter(line_, 0, u">")) whole_ = false;
    return true;
  }
  const auto element = playlist::ReadAsxElement(line_);
  if (!element || element->closing || element->name != u"asx" || !element->Attribute(u"version")) return false;
  whole_ = false;
  return true;
}

bool PlaylistReader::OpenPlaylist(std::u16string_view path) {
  line_.clear();
  whole_ = true;
  leadingBroken_ = false;
  const auto slash = path.rfind(u'/');
  folder_.assign(slash == npos ? u16string_view() : path.substr(0, slash + 1));
  if (!lines_.Open(text::Utf16ToFileName(path))) return false;
  if (ReadLine() && TakeHeader()) return true;
  lines_.Close();
  return false;
}

std::optional<playlist::Parameter> PlaylistReader::SeekParameter() {
  for (; !AtEnd(); ReadLine()) {
    auto parameter = playlist::ReadParameter(line_);
    if (parameter) {
      if (parameter->writersForm)
        SkipOutsideEntry();
      else
        whole_ = false;
      return parameter;
    }
    if (EndsLeadingPart(line_)) break;
    SkipOutsideEntry();
    leadingBroken_ = true;
  }
  return std::nullopt;
}

void PlaylistReader::TakeParameter() {
  // Past a break the writer's run of parameters has ended: only the
  // tolerant rules go on reading there.
  if (leadingBroken_) whole_ = false;
}

int PlaylistReader::ReadAlbumParameters(std::u16string_view path, int row) {
  assert(row >= 0 && static_cast<std::size_t>(row) < catalogue_.Albums.size());
  AlbumRecord& album = catalogue_.Albums[row];
  ReadLine();
  album.SourceFolder.Clear();
  for (; auto parameter = SeekParameter(); ReadLine()) {
    if (!parameter->value) continue;
    if (parameter->Is(playlist::kZldPathName)) {
      TakeParameter();
      album.SourceFolder.Assign(*parameter->value);
    }
    if (parameter->Is(playlist::kNameName)) {
      TakeParameter();
      return NameAlbum(path, row, *parameter->value);
    }
  }
  return -1;
}

int PlaylistReader::NameAlbum(std::u16string_view path, int row, std::u16string_view name) {
  assert(row >= 0 && static_cast<std::size_t>(row) < catalogue_.Albums.size());
  AlbumRecord& album = catalogue_.Albums[row];
  if (!album.PlaylistPath.AssignWhole(path)) return -1;
  album.DisplayName.Assign(name);
  album.TreeItem = 0;
  album.Marked = 0;
  return row;
}

void PlaylistReader::ReadMarker(int row) {
  ReadLine();
  for (; auto parameter = SeekParameter(); ReadLine()) {
    if (parameter->Is(playlist::kMarkerName)) {
      TakeParameter();
      catalogue_.Albums[row].Marked = 1;
      return;
    }
  }
}

void PlaylistReader::TakeHref(TrackRecord& track, std::u16string href) {
  if (!href.empty() && href[0] == u'\\') {
    MakeHandsetHrefLocal(href, storageRoot_);
  } else if (IsRelative(href)) {
    whole_ = false;
    if (!ResolveRelative(href, folder_)) {
      entryLeftOut_ = true;
      return;
    }
  }
  // A path is never cut: one that does not fit leaves the entry out.
  if (!track.Href.AssignWhole(href)) entryLeftOut_ = true;
}

bool PlaylistReader::TakeField(TrackRecord& track) {
  const FieldForm* form = nullptr;
  std::optional<std::u16string> value;
  for (const auto& f : kFields) {
    if (!playlist::StartsWithForm(line_, f.prefix)) continue;
    value = WritersFormValue(line_, f);
    if (value) {
      form = &f;
      if (f.attribute.empty() ? MoreAfter(line_, line_.find(u'>'), u"</" + std::u16string(f.element) + u">")
                              : MoreAfter(line_, line_.find(u'"'), u"/>"))
        whole_ = false;
    }
    break;
  }
  if (!form) {
    const auto element = playlist::ReadAsxElement(line_);
    if (!element || element->closing || !element->complete) return false;
    for (const auto& f : kFields) {
      if (element->name != f.element) continue;
      const std::u16string* text = f.attribute.empty() ? &element->text : element->Attribute(f.attribute);
      if (!text) return false;
      form = &f;
      value = *text;
      whole_ = false;
      break;
    }
    if (!form) return false;
  }
  switch (form->field) {
    case Field::Author:
      track.Author.Assign(*value);
      break;
    case Field::Title:
      track.Title.Assign(*value);
      break;
    case Field::Duration:
      track.Duration = playlist::ParseAsxDuration(*value) / 1000;
      break;
    case Field::Ref:
      TakeHref(track, std::move(*value));
      break;
  }
  return true;
}

bool PlaylistReader::ReadEntry(int row) {
  if (AtEnd()) return false;
  Match open;
  while ((open = EntryOpen(line_)) == Match::None && !AtEnd()) {
    SkipOutsideEntry();
    ReadLine();
  }
  if (open == Match::None) SkipOutsideEntry();
  if (AtEnd()) return false;
  // The writer's "<Entry>" holds nothing to keep; any other line that
  // begins so (attributes, an element after it) would lose it.
  constexpr std::string_view kWritersEntry = playlist::kEntryOpen.substr(0, playlist::kEntryOpen.size() - 1);
  if (open == Match::Tolerant || !playlist::StartsWithForm(line_, kWritersEntry) ||
      !IsBlank(u16string_view(line_).substr(kWritersEntry.size())))
    whole_ = false;
  TrackRecord& track = BeginTrackRow(catalogue_, row);
  if (playlist::StartsWithForm(line_, playlist::kEntryEndPrefix)) return false;
  bool seen = false;
  entryLeftOut_ = false;
  while (!AtEnd()) {
    ReadLine();
    const Match close = EntryClose(line_);
    if (TakeField(track))
      seen = true;
    else if (close == Match::None && !IsBlank(line_))
      whole_ = false;
    if (close == Match::Tolerant || (close == Match::WritersForm && MoreAfter(line_, 0, u">"))) whole_ = false;
    if (close != Match::None) break;
  }
  return seen && !entryLeftOut_;
}

bool PlaylistReader::ClosePlaylist() {
  lines_.Close();
  return true;
}

}  // namespace korvane::catalogue
