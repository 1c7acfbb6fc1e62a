#include "resources/icons.h"

#include <string_view>

namespace korvane::resources {
namespace {

struct Icon {
  int id;
  std::u16string_view unicode;
  std::u16string_view ascii;
};

// Characters of neutral or narrow width where one fits the picture, so
// that terminals with wide ambiguous characters still draw one cell; none
// has an emoji form that a terminal might draw two cells wide.
constexpr Icon kIcons[] = {
    {130, u"\u266B", u"K"},  // the program: a pair of notes, its initial without UTF-8
    {134, u"\u266A", u"~"},  // title: music notes
    {137, u"\u25C9", u"o"},  // album: a compact disc
    {139, u"\u2023", u"-"},  // author line: a small figure
    {148, u"\u25BA", u">"},  // "My Selection": a play triangle
    {151, u"\u266B", u"+"},  // marked album: a folder with a music note
};

}  // namespace

std::optional<ui::TreeGlyph> LoadIcon(int id) {
  for (const auto& icon : kIcons)
    if (icon.id == id) return ui::TreeGlyph{std::u16string(icon.unicode), std::u16string(icon.ascii)};
  return std::nullopt;
}

}  // namespace korvane::resources
