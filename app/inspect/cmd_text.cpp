// korvane-inspect text N [--lang fr|en]: prints text N as Korvane shows it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/inspect/commands.h"
#include "resources/texts.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

constexpr const char* Usage =
    "usage: korvane-inspect text N [--lang fr|en]\n"
    "\n"
    "Prints resource text N (its French number) in UTF-8: the French text with\n"
    "--lang fr, the English one (number N + 500) with --lang en, the default.\n"
    "Exit 1 when there is no such text.\n";

// Takes plain decimal digits only: from_chars skips no spaces and accepts no sign for an unsigned
// type. "12a" is refused because parsing stops before the end of the word, and "4294967296"
// because it does not fit in 32 bits.
std::optional<std::uint32_t> ParseNumber(std::string_view word) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

int RunText(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(Usage, stdout);
    return 0;
  }
  Args rest = args;
  std::string error;
  // Must precede TakeOperands, which would take a remaining --lang for an unknown option.
  const auto language = TakeLanguage(rest, error);
  if (!language) return Fail(error);
  const auto operands = TakeOperands(rest, "text", error);
  if (!operands) return Fail(error);
  rest = *operands;
  if (rest.empty()) return Fail("missing text number (see text --help)");
  const std::optional<std::uint32_t> number = ParseNumber(rest[0]);
  if (!number) return Fail("not a text number: '" + rest[0] + "'");
  if (rest.size() > 1) return Fail("unexpected argument '" + rest[1] + "'");

  // The number is passed as typed; the language acts only through the offset that TextsIn has set
  // in this object.
  resources::Texts texts = TextsIn(*language);
  const char16_t* found = texts.LoadText(*number);
  if (found == nullptr) return Fail("no text " + std::to_string(*number) + " in '" + std::string(language->name) + "'");
  const std::string utf8 = text::Utf16ToUtf8(found);
  // Written by length and without the filter for printable characters, so line breaks inside a
  // text reach stdout as they are.
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

}  // namespace korvane::inspect
