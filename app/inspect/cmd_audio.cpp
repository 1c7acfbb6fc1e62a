// korvane-inspect audio FILE... [--precise|--fast|--estimate] [--lang fr|en]
// [--json]: audio files inspected as album generation or album loading
// inspects them.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/inspect/commands.h"
#include "app/inspect/json.h"
#include "audio/asf_reader.h"
#include "audio/mp3_reader.h"
#include "catalogue/catalogue.h"
#include "resources/texts.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

constexpr const char* kUsage =
    "usage: korvane-inspect audio FILE... [--precise|--fast|--estimate] [--lang fr|en] [--json]\n"
    "\n"
    "Inspects each FILE as Korvane does: --fast (the default) and --precise as\n"
    "album generation does with quick calculation on and off, --estimate as\n"
    "album loading does for a title without a duration. A name ending in .wma\n"
    "(any case) goes to the WMA reader, which has one way of reading for all\n"
    "three; any other file goes to the MP3 reader. The files get the track\n"
    "numbers 1, 2, ... in the order given; a file without a title of its own\n"
    "gets the fallback title for its number, in the language of --lang (en by\n"
    "default).\n"
    "\n"
    "Prints for each file: Reader (mp3 or wma), TrackNumber, Result (true when\n"
    "the reader accepts the file), Title, Author, DurationSeconds and\n"
    "DisplayDuration; then for MP3 VersionCode, Layer, SampleRate,\n"
    "AverageBitrate and FrameCount, for WMA Channels, Valid, FileSize,\n"
    "SampleRate and AverageBitrate. Plain text gives a \"[FILE]\" line and\n"
    "\"Name: value\" lines per file, a blank line between files; --json an array\n"
    "of objects with the file name under \"file\". Exit 0 once every file was\n"
    "inspected, whatever the results; 1 on a usage error.\n";

// Selects the Mp3Reader method that InspectMp3 calls; files that go to the WMA reader are read the
// same way in every mode.
enum class Mode { Precise, Fast, Estimate };

struct ModeFlag {
  const char* flag;
  Mode mode;
};
// RunAudio finds the mode flags through this table, so a new mode needs a row here as well as a
// case in InspectMp3.
constexpr ModeFlag kModeFlags[] = {
    {"--precise", Mode::Precise}, {"--fast", Mode::Fast}, {"--estimate", Mode::Estimate}};

using Value = std::variant<std::string, std::int64_t, bool>;

// One named result. The type held in `value` decides how both printers show it, so a new field
// needs no change to them as long as it is a text, an integer or a bool.
struct Field {
  const char* name;
  Value value;
};

// What one inspection says about one file, fields in print order.
struct Report {
  std::string file;  // as given on the command line
  std::vector<Field> fields;
};

using text::U8;

// The length test comes first because stepping back four characters from the end of a shorter name
// would leave the string. Only the name's side is lowered, so kSuffix must stay in lower case;
// "SONG.WMA" matches, and so does a file called just ".wma". The cast to unsigned char is needed
// because tolower is undefined for negative values, which bytes of accented letters can have.
bool IsWmaName(std::string_view name) {
  constexpr std::string_view kSuffix = ".wma";
  return name.size() >= kSuffix.size() &&
         std::equal(kSuffix.begin(), kSuffix.end(), name.end() - kSuffix.size(),
                    [](char lower, char c) { return lower == std::tolower(static_cast<unsigned char>(c)); });
}

std::string DisplayDuration(std::uint32_t seconds) {
  catalogue::DurationText shown;
  catalogue::FormatDisplayDuration(seconds, shown);
  return U8(shown.View());
}

// Runs the one method that `mode` selects, then takes the fields from the reader's members. This
// happens after a rejection too, so a refused file still gets a full report with Result false. The
// values are copied into the report because RunAudio uses the same reader for the next MP3 file.
std::vector<Field> InspectMp3(audio::Mp3Reader& reader, Mode mode, std::u16string_view path, std::uint32_t track) {
  bool result = false;
  switch (mode) {
    case Mode::Precise:
      result = reader.InspectPrecise(path, track);
      break;
    case Mode::Fast:
      result = reader.InspectFast(path, track);
      break;
    case Mode::Estimate:
      // The estimate takes no track number; in this mode `track` only appears in the report.
      result = reader.EstimateDuration(path);
      break;
  }
  // The explicit types pick the variant's alternative: a bare literal could become a bool under
  // older variant rules, and the braces of std::int64_t{...} make the compiler refuse a value that
  // might not fit.
  return {{"Reader", std::string("mp3")},
          {"TrackNumber", std::int64_t{track}},
          {"Result", result},
          {"Title", U8(reader.Title.View())},
          {"Author", U8(reader.Author.View())},
          {"DurationSeconds", std::int64_t{reader.GetDuration()}},
          {"DisplayDuration", DisplayDuration(reader.GetDuration())},
          {"VersionCode", std::int64_t{reader.VersionCode}},
          {"Layer", std::int64_t{reader.Layer}},
          {"SampleRate", std::int64_t{reader.SampleRate}},
          {"AverageBitrate", std::int64_t{reader.AverageBitrate}},
          {"FrameCount", std::int64_t{reader.FrameCount}}};
}

// The counterpart of InspectMp3 for the other reader. The first seven fields have the same names
// and order in both, and only those after DisplayDuration differ.
std::vector<Field> InspectWma(audio::AsfReader& reader, std::u16string_view path, std::uint32_t track) {
  const bool result = reader.Inspect(path, track);
  return {{"Reader", std::string("wma")},
          {"TrackNumber", std::int64_t{track}},
          {"Result", result},
          {"Title", U8(reader.Title.View())},
          {"Author", U8(reader.Author.View())},
          {"DurationSeconds", std::int64_t{reader.DurationSeconds}},
          {"DisplayDuration", DisplayDuration(reader.DurationSeconds)},
          {"Channels", std::int64_t{reader.Channels}},
          {"Valid", std::int64_t{reader.Valid}},
          {"FileSize", std::int64_t{reader.FileSize}},
          {"SampleRate", std::int64_t{reader.SampleRate}},
          {"AverageBitrate", std::int64_t{reader.AverageBitrate}}};
}

void PrintText(const std::vector<Report>& reports) {
  for (std::size_t i = 0; i < reports.size(); ++i) {
    // The blank line is printed before every report but the first, so the output does not end with
    // one.
    std::printf("%s[%s]\n", i > 0 ? "\n" : "", text::PrintableBytes(reports[i].file).c_str());
    for (const auto& f : reports[i].fields) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The visitor is compiled once for each type in Value, and `if constexpr` keeps only
            // the branch that fits. The last branch takes whatever is neither text nor bool, today
            // only std::int64_t; another type added to Value would land there.
            if constexpr (std::is_same_v<T, std::string>)
              std::printf("%s: %s\n", f.name, text::PrintableBytes(v).c_str());
            else if constexpr (std::is_same_v<T, bool>)
              std::printf("%s: %s\n", f.name, v ? "true" : "false");
            else
              std::printf("%s: %lld\n", f.name, static_cast<long long>(v));
          },
          f.value);
    }
  }
}

// Builds the whole array in memory and prints it in one go at the end.
void PrintJson(const std::vector<Report>& reports) {
  JsonWriter json;
  json.BeginArray();
  for (const auto& r : reports) {
    // The name is kept as the bytes given on the command line; here it passes through UTF-16 to
    // become UTF-8, whereas PrintText works on the bytes themselves.
    json.BeginObject().Key("file").String(U8(text::FileNameToUtf16(r.file)));
    for (const auto& f : r.fields) {
      json.Key(f.name);
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
              json.String(v);
            else if constexpr (std::is_same_v<T, bool>)
              json.Bool(v);
            else
              json.Number(v);
          },
          f.value);
    }
    json.EndObject();
  }
  json.EndArray();
  std::printf("%s\n", json.Text().c_str());
}

}  // namespace

// Works in three stages: options, inspection, output. Flags and language are taken from a copy of
// the arguments first, so that TakeOperands comes last and deals with what remains. Every usage
// error returns before a file is inspected, and from then on the exit code is 0 whatever the
// readers say.
int RunAudio(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Args files = args;
  const bool asJson = TakeFlag(files, "--json");
  std::string error;
  const auto language = TakeLanguage(files, error);
  if (!language) return Fail(error);
  Mode mode = Mode::Fast;
  int modes = 0;
  // The loop goes on after a match so that a second mode flag is noticed: "--fast --precise"
  // brings `modes` to 2 and is refused below, while no flag at all leaves the default, Fast.
  for (const auto& m : kModeFlags) {
    if (TakeFlag(files, m.flag)) {
      mode = m.mode;
      ++modes;
    }
  }
  if (modes > 1) return Fail("choose one of --precise, --fast and --estimate");
  const auto operands = TakeOperands(files, "audio", error);
  if (!operands) return Fail(error);
  files = *operands;
  if (files.empty()) return Fail("missing FILE (see audio --help)");

  // Declared before the two readers, which are built on it, and therefore destroyed after them.
  resources::Texts texts = TextsIn(*language);
  audio::Mp3Reader mp3(texts);
  audio::AsfReader wma(texts);
  std::vector<Report> reports;
  std::uint32_t track = 0;
  for (const auto& file : files) {
    const std::u16string path = text::FileNameToUtf16(file);
    // One counter serves both readers and advances for rejected files too: a.mp3, b.wma and c.mp3
    // get 1, 2 and 3.
    ++track;
    reports.push_back({file, IsWmaName(file) ? InspectWma(wma, path, track) : InspectMp3(mp3, mode, path, track)});
  }
  asJson ? PrintJson(reports) : PrintText(reports);
  return 0;
}

}  // namespace korvane::inspect
