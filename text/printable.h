// The one filter for every text that leaves the program for a terminal or a
// stream read by one: the screen, stdout and stderr of both programs. Names,
// titles and settings come from files anyone can write, and a control
// character among them would be obeyed, not shown: ESC or the one-byte CSI
// 0x9B starts a sequence that can recolour the terminal, write its clipboard
// (OSC 52) or make a link (OSC 8); a bidi override makes one name read as
// another. Each such character is shown as one '?'.
//
// Unprintable: C0 (U+0000-U+001F, a line break only where one is meant), DEL,
// C1 (U+0080-U+009F, and a raw byte 0x80-0x9F of a name that is not UTF-8,
// which 8-bit terminals read as C1), and the bidi controls U+061C, U+200E,
// U+200F, U+202A-U+202E and U+2066-U+2069. Every other character, and every
// other byte of a name that is not UTF-8 (a Latin-1 letter reads as itself on
// a Latin-1 terminal), passes unchanged. Zero-width characters are printable
// here: how they are drawn is the screen's business.
#pragma once

#include <string>
#include <string_view>

namespace korvane::text {

// Whether a line break ("\n") in the text is meant (a message of several
// lines) or is a character of a name that must stay on one line.
enum class LineBreaks { Replace, Keep };

// True when the terminal would act on `cp` rather than show it.
bool IsUnprintable(char32_t cp);

// C0, DEL or C1: what no name handed to another program may hold, since a
// line break or the like reads as a second argument there.
bool IsControlCharacter(char32_t cp);
bool HasControlCharacter(std::u16string_view text);

// `units` with each unprintable character as '?', still UTF-16. A lone
// surrogate U+DC80-U+DC9F (the raw byte 0x80-0x9F of a file name, see
// FileNameToUtf16) is one too; other lone surrogates stay as they are.
std::u16string PrintableUnits(std::u16string_view units, LineBreaks breaks = LineBreaks::Replace);

// A text as UTF-8 for an outside stream, filtered.
std::string PrintableUtf8(std::u16string_view text, LineBreaks breaks = LineBreaks::Replace);

// Bytes from outside (UTF-8 or not, a file name, an environment value),
// filtered; valid UTF-8 stays UTF-8 and other bytes stay bytes.
std::string PrintableBytes(std::string_view bytes, LineBreaks breaks = LineBreaks::Replace);

// A path as its file-name bytes (Utf16ToFileName), filtered.
std::string PrintableFileName(std::u16string_view path);

}  // namespace korvane::text
