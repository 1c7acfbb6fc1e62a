// korvane-inspect generate ROOT SOURCE NAME [--precise] [--lang fr|en]: an
// album generated from one music source as the generation dialog generates
// it once its questions are answered.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/inspect/commands.h"
#include "audio/asf_reader.h"
#include "audio/mp3_reader.h"
#include "playlists/album_names.h"
#include "playlists/generation.h"
#include "resources/texts.h"
#include "text/printable.h"
#include "text/unicode.h"

namespace korvane::inspect {
namespace {

// Makes one album playlist from a chosen music source and reports progress and outcome on stdout.
// Everything that can be refused from the arguments is refused before a file is touched. A source
// that is the root entry first has its loose files gathered into a new folder, and that step is
// undone if generation yields no playlist. The gathering record is what ties these steps together:
// it exists only for the root entry, and it decides both the undo and the final message.
constexpr const char* kUsage =
    "usage: korvane-inspect generate ROOT SOURCE NAME [--precise] [--lang fr|en]\n"
    "\n"
    "Generates the album NAME from SOURCE, one of the texts that sources ROOT\n"
    "prints (the first one when two are the same). For a folder the playlist\n"
    "is ROOT/SOURCE.asx; for the root entry the loose MP3 and WMA files of ROOT\n"
    "are first moved into the new folder ROOT/NAME and the playlist is\n"
    "ROOT/NAME.asx. Nothing moves when something of that name exists (in any\n"
    "spelling the card takes for it); when a file cannot be moved or no\n"
    "playlist is written, the moved files go back to ROOT and the folder goes.\n"
    "An existing playlist of that name is replaced, without the question the\n"
    "dialog asks. Durations come from the frame count in the first frame of\n"
    "each MP3 file or from frames sampled over it, or are added up frame by\n"
    "frame with --precise; titles that a file lacks get the fallback of --lang\n"
    "(en by default), and so do the messages that say why a generation from\n"
    "the root stopped.\n"
    "\n"
    "Prints \"Accepted: FILE\" for each file added, as it is added, then\n"
    "\"Result: N\": the number of titles written, 0 when no file was accepted\n"
    "(no playlist is written, an old one stays), -1 when the playlist could not\n"
    "be written (an old one stays). Exit 1 on -1, on a usage error, an unknown\n"
    "SOURCE, a NAME that cannot name a folder at the root, or a gathering\n"
    "that stopped (without a Result line when it stopped before generating).\n";

// Each accepted file as it comes, for people watching a long generation.
class PrintingSink : public playlists::ProgressSink {
 public:
  // Called back during GenerateAlbumPlaylist, so these lines come out before the Result line.
  void Accepted(std::u16string_view fileName) override {
    std::printf("Accepted: %s\n", text::PrintableFileName(fileName).c_str());
    // Output to a pipe or file is normally buffered in blocks. Without the flush the lines would
    // appear late and in bursts.
    std::fflush(stdout);
  }
};

}  // namespace

int RunGenerate(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Args rest = args;
  const bool precise = TakeFlag(rest, "--precise");
  std::string error;
  const auto language = TakeLanguage(rest, error);
  if (!language) return Fail(error);
  const auto operands = TakeOperands(rest, "generate", error);
  if (!operands) return Fail(error);
  rest = *operands;
  // All three operands are required, so rest[0] to rest[2] are valid from here on.
  if (rest.size() != 3) return Fail("generate takes ROOT, SOURCE and NAME (see generate --help)");
  const auto root = StorageRootOf(rest[0], error);
  if (!root) return Fail(error);
  const std::u16string title = text::U16(rest[2]);
  if (title.empty()) return Fail("NAME is empty");

  const auto sources = playlists::ListMusicSources(*root);
  // SOURCE is converted as a file name and must equal a listed text exactly. The search runs in
  // list order, so the first of two equal texts wins.
  const std::u16string wanted = text::FileNameToUtf16(rest[1]);
  const auto source =
      std::find_if(sources.begin(), sources.end(), [&](const playlists::MusicSource& s) { return s.text == wanted; });
  if (source == sources.end()) return Fail("'" + rest[1] + "' is not a music source of " + rest[0] + " (see sources)");
  // The plan fixes the folder name, folder path and playlist path once. The checks below test the
  // planned folder name and not NAME itself, because the planned name is what reaches the disk.
  const playlists::GenerationPlan plan = playlists::PlanGeneration(*root, *source, title);
  if (!playlists::IsUsableFolderName(plan.folderName))
    return Fail("'" + text::Utf16ToFileName(plan.folderName) +
                "' cannot name an album folder at the root (it starts with '.', holds '/' or a control character, "
                "or is too long)");
  if (playlists::IsKorvanesOwnPlaylistName(plan.folderName))
    return Fail("'" + text::Utf16ToFileName(plan.folderName) +
                ".asx' is one of Korvane's own files at the root (temp, MaSelection, MySelection)");

  resources::Texts texts = TextsIn(*language);
  // Why a generation from the root stopped, in the words the dialog uses.
  const auto stopped = [&](const playlists::Gathering& gathering) {
    return Fail(text::Utf16ToFileName(plan.folderPath) + ": " +
                text::U8(texts.Text(playlists::GatheringStopText(gathering))));
  };
  // Stays empty for a folder source. The tests further down use that to tell whether files were
  // moved at all.
  std::optional<playlists::Gathering> gathering;
  if (source->isRoot) {
    gathering = playlists::GatherRootMusic(*root, plan.folderPath);
    // Stops before generating, so no Result line is printed on this path.
    if (!gathering->Done()) return stopped(*gathering);
  }
  audio::Mp3Reader mp3(texts);
  audio::AsfReader wma(texts);
  PrintingSink sink;
  // The flag passed is the reverse of --precise: true lets durations be estimated, false has them
  // added up frame by frame. The result is the number of titles written, 0 when none was accepted,
  // or negative when the playlist could not be written.
  const int result = playlists::GenerateAlbumPlaylist(mp3, wma, title, plan.playlistPath, plan.folderPath, &sink,
                                                      !precise, plan.folderName);
  // Only a positive result leaves the gathered files in their new folder. A result of 0 is undone
  // as NoTitleAccepted and -1 as AlbumNotWritten, so that the message can tell the two apart.
  if (gathering && result <= 0)
    playlists::UndoGathering(*gathering, result < 0 ? playlists::GatheringFault::AlbumNotWritten
                                                    : playlists::GatheringFault::NoTitleAccepted);
  std::printf("Result: %d\n", result);
  // Asked after the undo, which is handed the same gathering and the reason. It comes before the
  // test on result, so a root generation with a stop text reports that text and not the general
  // one below.
  if (gathering && playlists::GatheringStopText(*gathering) != 0) return stopped(*gathering);
  if (result < 0)
    return Fail(text::Utf16ToFileName(plan.playlistPath) + ": cannot be written; any old file is unchanged");
  // A folder source with Result 0 also ends here: no title accepted counts as an answer, not as an
  // error.
  return 0;
}

}  // namespace korvane::inspect
