// The playlist dialect: a small line-oriented ASX that the writer emits and
// the reader recognises by the first characters of each line. Both sides take
// their line forms from here so that they cannot drift apart.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::catalogue::playlist {

// A line with one value: the text before it and the text after it. The
// blanks around "=" and before "/>" are part of the format.
struct LineForm {
  std::string_view before;
  std::string_view after;
};

inline constexpr std::string_view kAsxHeader = "<Asx Version = \"3.0\" >\n";
inline constexpr LineForm kZldPath{"<Param Name = \"ZLDPath\" Value = \"", "\" />\n"};
inline constexpr LineForm kName{"<Param Name = \"Name\" Value = \"", "\" />\n"};
inline constexpr std::string_view kPlaylistAttribute = "<Param Name = \"PlaylistAttribute\" Value = \"0\" />\n";
inline constexpr std::string_view kAllowShuffle = "<Param Name = \"AllowShuffle\" Value = \"yes\" />\n";
inline constexpr std::string_view kMarker = "<Param Name = \"Korvane\" />\n";
inline constexpr std::string_view kEntryOpen = "<Entry>\n";
inline constexpr LineForm kTitle{"<Title>", "</Title>\n"};
inline constexpr LineForm kAuthor{"<Author>", "</Author>\n"};
inline constexpr LineForm kRef{"<Ref href = \"", "\"/>\n"};
inline constexpr LineForm kDuration{"<Duration value = \"", "\"/>\n"};
inline constexpr std::string_view kEntryClose = "</Entry>\n";
inline constexpr std::string_view kFooter = "</Asx>";

// Whether `line` begins with the plain ASCII `prefix`, such as the start of
// one of the line forms above.
constexpr bool StartsWithForm(std::u16string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), line.begin(), [](char a, char16_t b) {
           return static_cast<char16_t>(static_cast<unsigned char>(a)) == b;
         });
}

// The start of a line form by which the reader knows it: the tag with its
// first attribute's name, up to the " =" or ">" after it.
constexpr std::string_view TagStart(std::string_view form) {
  return form.substr(0, std::min(form.find(" ="), form.find('>')));
}

// Prefixes by which the reader recognises lines, at the very first character
// and in this letter case only.
inline constexpr std::string_view kAsxPrefix = TagStart(kAsxHeader);
inline constexpr std::string_view kParamPrefix = TagStart(kZldPath.before);
inline constexpr std::string_view kEntryPrefix = TagStart(kEntryOpen);
inline constexpr std::string_view kEntryEndPrefix = TagStart(kEntryClose);
inline constexpr std::u16string_view kZldPathName = u"\"ZLDPath\"";
inline constexpr std::u16string_view kNameName = u"\"Name\"";
inline constexpr std::u16string_view kMarkerName = u"\"Korvane\"";
inline constexpr std::u16string_view kPlaylistAttributeName = u"\"PlaylistAttribute\"";
inline constexpr std::u16string_view kAllowShuffleName = u"\"AllowShuffle\"";
inline constexpr std::string_view kFooterPrefix = TagStart(kFooter);

// A parameter line as the reader takes it. In the writer's form it is a
// line beginning "<Param Name" that holds one of the writer's quoted names
// anywhere, with the value between the first two double quotes after the
// first "Value". Any other line is read as a param element the way other
// tools write it (see asx_element.h), names and value from its "name" and
// "value" attributes.
struct Parameter {
  std::u16string_view line;  // the line it was read from, which must outlive it
  bool writersForm = false;
  std::u16string name;  // the name attribute, when not in the writer's form
  std::optional<std::u16string> value;

  // Whether this is the parameter of a quoted name such as kNameName: in
  // the writer's form when the line holds that text anywhere, else when the
  // name attribute is that name, in the same letter case.
  bool Is(std::u16string_view quotedName) const;
};

// The parameter a line holds, or none.
std::optional<Parameter> ReadParameter(std::u16string_view line);

// Whether a line (or the first piece of a long one) is a Name parameter:
// the line that holds an album's name.
bool IsNameParameterLine(std::u16string_view line);

// The text after the first `open` at or after `from`, up to the next
// `close`, with entities turned back; none when a delimiter is missing.
std::optional<std::u16string> DelimitedText(std::u16string_view line, std::size_t from, std::u16string_view open,
                                            std::u16string_view close);

// Makes a value safe inside a line: "&", "<", ">" and '"' become entities
// and control characters (line breaks included) become blanks, so that no
// title or file name can add lines or break the XML that players read.
std::u16string EscapeValue(std::u16string_view value);

// Turns the five named entities and numeric ones back into characters;
// anything that is not a well-formed entity stays as written.
std::u16string UnescapeValue(std::u16string_view value);

// "%02d:%02d:%02d.%03d" of whole seconds (the milliseconds are always 000).
std::string FormatAsxDuration(std::uint32_t seconds);

// Reads "%u:%u:%u.%u" from the left into milliseconds, in 32-bit arithmetic;
// numbers not read count as 0, so "1:2:3" is 3723000 and "3:25" is 3h25m.
std::uint32_t ParseAsxDuration(std::u16string_view text);

// True when an entry's Ref line with this path stays within one line piece
// once escaped, so that the reader can take the whole path back.
bool HrefFitsLine(std::u16string_view href);

}  // namespace korvane::catalogue::playlist
