#include "audio/asf_reader.h"

#include <cstdint>
#include <limits>

#include "audio/asf_header.h"
#include "audio/text_fields.h"

namespace korvane::audio {
namespace {

// Characters of a title or author looked at before trimming and shortening.
constexpr std::size_t kStoredChars = 29;

// fileSize × 8 ÷ maxBitrate, truncated. In 64 bits, so that files of
// 512 MiB and more do not overflow the product and files of 4 GiB and more
// do not wrap round to a short duration; a duration beyond the 32-bit field
// stays at its largest value rather than wrapping.
std::uint32_t DurationFromSize(std::uint64_t fileSize, std::uint32_t maxBitrate) {
  constexpr std::uint64_t kLongest = std::numeric_limits<std::uint32_t>::max();
  if (fileSize > std::numeric_limits<std::uint64_t>::max() / 8) return kLongest;
  const std::uint64_t seconds = fileSize * 8 / maxBitrate;
  return static_cast<std::uint32_t>(seconds < kLongest ? seconds : kLongest);
}

// The emptiness test comes before the trimming: a text of spaces only is
// stored empty, without the fallback.
template <std::size_t N>
void StoreFieldText(text::FixedText<N>& field, std::u16string_view found) {
  StoreTagText(field, found.substr(0, text::FittingLength(found, kStoredChars)));
}

}  // namespace

AsfReader::AsfReader(resources::Texts& texts) : texts_(texts) { Clear(); }

void AsfReader::Clear() {
  Channels = 0;
  Valid = 0;
  FileSize = 0;
  SampleRate = 0;
  DurationSeconds = 0;
  AverageBitrate = 0;
  Title.Clear();
  Author.Clear();
}

bool AsfReader::Inspect(std::u16string_view path, std::uint32_t trackNumber) {
  Clear();
  AsfSummary summary;
  if (!WalkHeader(path, summary) || !IsPlausible(summary)) return false;

  Valid = 1;
  // The field keeps the low 32 bits, as declared; the duration below uses
  // the whole size.
  FileSize = static_cast<std::uint32_t>(summary.FileSize);
  Channels = summary.Channels;
  SampleRate = static_cast<std::uint32_t>(summary.SampleRate);
  DurationSeconds = DurationFromSize(summary.FileSize, static_cast<std::uint32_t>(summary.MaxBitrate));
  AverageBitrate = static_cast<std::uint32_t>(summary.BytesPerSecond) * 8 / 1000;

  if (summary.Title.Empty()) {
    StoreNumberedTitle(Title, NumberedTitleFormat(texts_), trackNumber);
  } else {
    StoreFieldText(Title, summary.Title.View());
  }
  if (summary.Author.Empty()) {
    Author.Assign(UnknownArtistText(texts_));
  } else {
    StoreFieldText(Author, summary.Author.View());
  }
  return true;
}

}  // namespace korvane::audio
