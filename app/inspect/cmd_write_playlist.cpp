// korvane-inspect write-playlist OUT < album.json: writes a playlist through
// Korvane's writer, so scripts and tests can make cards of any shape.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "app/inspect/commands.h"
#include "app/inspect/json.h"
#include "catalogue/playlist_writer.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

constexpr const char* kUsage =
    "usage: korvane-inspect write-playlist OUT < album.json\n"
    "\n"
    "Writes the playlist OUT from a JSON album on standard input:\n"
    "  {\"name\": \"...\", \"marked\": false, \"folder\": \"...\" or null,\n"
    "   \"entries\": [{\"title\": \"...\", \"author\": \"...\", \"href\": \"...\",\n"
    "                \"duration\": 205, \"form\": \"T\" or \"I\"}]}\n"
    "Form T writes the entry as a catalogue title (no Duration line for 0,\n"
    "texts cut to their fields); form I as a freshly inspected file (the\n"
    "default). An existing OUT is replaced only when the write succeeds.\n"
    "Exit 1, OUT untouched, on JSON that is not such an album or a failed\n"
    "write.\n";

using catalogue::Catalogue;
using text::U16;

// A missing member, a null and a value of another type all give the empty string, so an entry
// without a title is no error.
std::string StringField(const JsonValue& object, const char* key) {
  const JsonValue* v = object.Find(key);
  return v && v->AsString() ? *v->AsString() : std::string();
}

// A duration in whole seconds, or false when it is not one.
bool DurationField(const JsonValue& entry, std::uint32_t& seconds) {
  // Only a missing member counts as 0; a duration that is present but null or a string is refused.
  const JsonValue* v = entry.Find("duration");
  if (!v) {
    seconds = 0;
    return true;
  }
  const double* d = v->AsNumber();
  // The range is checked before the cast because converting a double outside the target's range is
  // undefined. 4294967295 is the largest value a uint32_t holds. 205 passes, while 205.5 fails
  // because its floor is 205.
  if (!d || *d < 0 || *d > 4294967295.0 || std::floor(*d) != *d) return false;
  seconds = static_cast<std::uint32_t>(*d);
  return true;
}

}  // namespace

// Standard input is read and parsed whole before the playlist is created, so text that is not a
// JSON object ends the run without the writer having been asked for anything. The entries are
// checked one by one while writing, and ClosePlaylist is reached only when every entry was
// accepted.
int RunWritePlaylist(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string error;
  const auto operands = TakeOperands(args, "write-playlist", error);
  if (!operands) return Fail(error);
  if (operands->size() != 1) return Fail("write-playlist takes one OUT path (see write-playlist --help)");
  const std::string& out = operands->front();
  // Stream buffer iterators take every byte, white space included, which formatted reading would
  // skip.
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const auto album = ParseJson(input, error);
  if (!album) return Fail("album JSON: " + error);
  if (!album->AsObject()) return Fail("album JSON: expected an object");

  // The writer is built on this catalogue, and the title rows filled below are passed to it by
  // index, so both must use the same one. Declared first, it also outlives the writer.
  auto cat = std::make_unique<Catalogue>();
  catalogue::PlaylistWriter writer(*cat);
  std::optional<std::u16string> folder;
  // A missing, null or non-string folder leaves the optional empty, whereas "" is passed on as a
  // folder that is present but empty.
  if (const JsonValue* f = album->Find("folder"); f && f->AsString()) folder = U16(*f->AsString());
  const JsonValue* marked = album->Find("marked");
  const bool isMarked = marked && marked->AsBool() && *marked->AsBool();

  const JsonValue* entriesValue = album->Find("entries");
  // Gives the reference below something lasting to bind to when entries is missing or not an
  // array; the playlist then gets a header and a footer only.
  static const JsonArray kNone;
  const JsonArray& entries = entriesValue && entriesValue->AsArray() ? *entriesValue->AsArray() : kNone;

  if (!writer.CreatePlaylist(text::FileNameToUtf16(out))) return Fail(out + ": cannot be created");
  writer.WriteHeaderWithFolder(U16(StringField(*album, "name")), isMarked, folder);
  int index = 0;
  for (const JsonValue& entry : entries) {
    // Counted from 1 for the error messages.
    ++index;
    std::uint32_t seconds;
    if (!entry.AsObject() || !DurationField(entry, seconds))
      return Fail("entry " + std::to_string(index) + ": expected an object with a whole-second duration");
    const std::u16string href = U16(StringField(entry, "href"));
    bool written;
    // Any other form, a missing or misspelt one included, takes the branch for inspected files.
    if (StringField(entry, "form") == "T") {
      // Through a title row, as the program's own rewrites do.
      auto& row = cat->Tracks[0];
      // Row 0 is reused for every entry, so all four fields are set each time and nothing of the
      // entry before remains.
      row.Title.Assign(U16(StringField(entry, "title")));
      row.Author.Assign(U16(StringField(entry, "author")));
      written = row.Href.AssignWhole(href);
      row.Duration = seconds;
      // The row is written only when the whole href fitted; a shortened one would name another
      // file.
      written = written && writer.WriteTrackEntry(0);
    } else {
      written = writer.WriteInspectedEntry(href, U16(StringField(entry, "title")), U16(StringField(entry, "author")),
                                           seconds);
    }
    if (!written) return Fail("entry " + std::to_string(index) + ": href too long for a playlist line");
  }
  writer.WriteFooter();
  // The result matters: the write as a whole can still fail here after every entry was accepted.
  if (!writer.ClosePlaylist()) return Fail(out + ": write failed; any old file is unchanged");
  return 0;
}

}  // namespace korvane::inspect
