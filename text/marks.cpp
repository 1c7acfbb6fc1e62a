/*
 * Copies the text in one left-to-right pass, and each mark it meets takes the next value,
 * whichever letter the mark has.
 */
#include "text/marks.h"

namespace korvane::text {

std::u16string FillMarks(std::u16string_view text, std::initializer_list<std::u16string_view> values) {
  std::u16string out;
  out.reserve(text.size());
  auto value = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool mark = text[i] == u'%' && i + 1 < text.size() && (text[i + 1] == u'u' || text[i + 1] == u's');
    // Once the values run out, the '%' is copied like any unit and its letter follows on the next
    // round.
    if (mark && value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace korvane::text
