// One line of an ASX file that holds one element, read the way other tools
// and people write it: blanks around the line, element and attribute names
// in any letter case, blanks around "=", values in single or double quotes.
//
//   <entry>   </entry>   <ref href = 'x.mp3' />   <TITLE>Side A/B</TITLE>
//
// Nothing here spans lines: an element is read only when its tag (and, for
// an element with text, its closing tag) stands on the one line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::catalogue::playlist {

struct AsxAttribute {
  std::u16string name;   // in lower case
  std::u16string value;  // entities turned back into characters
};

struct AsxElement {
  std::u16string name;   // in lower case
  bool closing = false;  // "</name>"
  // The attributes read before the tag ended or could be read no further;
  // a name given twice keeps its first value.
  std::vector<AsxAttribute> attributes;
  // The text between the tag and "</" when the tag is followed by one.
  std::u16string text;
  // Whether the line is this element and nothing else: its tag ends with
  // ">" or "/>", and what follows it is blank or its text and closing tag.
  bool complete = false;

  // The value of an attribute (its name in lower case), or null.
  const std::u16string* Attribute(std::u16string_view lowerName) const;
};

// The element a line begins with, blanks aside; none when the line does not
// begin with "<" and an element's name (a comment, a declaration, text).
std::optional<AsxElement> ReadAsxElement(std::u16string_view line);

// Whether two names are equal without regard to ASCII letter case.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace korvane::catalogue::playlist
