// The marks a text of the string table leaves for what only the moment
// knows: "%s" for a name, "%u" for a number.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvane::text {

// `text` with its "%u" and "%s" marks replaced, in order, by `values`; a
// mark without a value is left as it is, and what a value holds is never
// read for marks.
std::u16string FillMarks(std::u16string_view text, std::initializer_list<std::u16string_view> values);

}  // namespace korvane::text
