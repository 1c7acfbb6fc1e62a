#include "audio/mp3_reader.h"

#include <array>
#include <limits>
#include <span>

#include "audio/frame_scanner.h"
#include "audio/id3.h"
#include "audio/id3v2_text.h"
#include "audio/mpeg_header.h"
#include "audio/sampled_bitrate.h"
#include "audio/text_fields.h"
#include "audio/vbr_header.h"

namespace korvane::audio {

namespace {

// Three hours: the longest duration an extrapolation is trusted with.
constexpr std::uint32_t kMaxValidSeconds = 10800;

// Whole seconds, or whole kbit/s, truncated.
std::uint32_t Truncated(double value) {
  // Beyond the field's range only for files of terabytes (or a wrapped
  // size): keep such a figure huge rather than let it wrap.
  constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
  return value >= kMax ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(value);
}

// Seconds that `bytes` of audio last at `kbps` kbit/s.
double SecondsAt(std::uint64_t bytes, double kbps) { return static_cast<double>(bytes) * 8.0 / (kbps * 1000.0); }

// The bytes an extrapolation takes as audio: everything but the leading
// ID3v2 tags and the 128 bytes an ID3v1 tag would take, whether or not the
// file ends with one. Below 4 GiB the size is 32 bits wide, so a file shorter
// than 128 bytes wraps round to a size far too long to be valid. From 4 GiB
// on the true size counts, so that no such file wraps into a plausible one.
std::uint64_t ExtrapolatedBytes(std::uint64_t fileSize, std::uint64_t tagsV2Length) {
  const std::uint64_t bytes = fileSize - kId3v1Bytes - tagsV2Length;
  return fileSize <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(bytes) : bytes;
}

}  // namespace

Mp3Reader::Mp3Reader(resources::Texts& texts) : texts_(texts) { Clear(); }

void Mp3Reader::Clear() {
  Flags = 0;
  Author.Clear();
  Title.Clear();
  Album.Clear();
  FrameCount = 0;
  DurationSeconds = 0;
  VersionCode = 0;
  Layer = 0;
  ProtectionBit = 0;
  AverageBitrate = 0;
  SampleRate = 0;
  ChannelMode = 0;
  Emphasis = 0;
  CopyrightBit = 0;
  OriginalBit = 0;
}

bool Mp3Reader::InspectPrecise(std::u16string_view path, std::uint32_t trackNumber) {
  Clear();
  if (!file_.Open(path)) return false;
  SkipId3v2Tags(file_);
  WalkFrames();
  ReadTagTexts();
  ApplyFallbacks(trackNumber);
  file_.Close();
  return DurationSeconds > 0;
}

bool Mp3Reader::InspectFast(std::u16string_view path, std::uint32_t trackNumber) {
  return Extrapolate(path, trackNumber);
}

bool Mp3Reader::EstimateDuration(std::u16string_view path) { return Extrapolate(path, std::nullopt); }

bool Mp3Reader::Extrapolate(std::u16string_view path, std::optional<std::uint32_t> tagTrackNumber) {
  Clear();
  if (!file_.Open(path)) return false;
  ExtrapolateFromFirstFrame(SkipId3v2Tags(file_));
  if (tagTrackNumber) {
    ReadTagTexts();
    ApplyFallbacks(*tagTrackNumber);
  }
  file_.Close();
  return IsValid();
}

bool Mp3Reader::IsValid() const {
  return DurationSeconds > 0 && DurationSeconds <= kMaxValidSeconds && Flags != 0 && VersionCode != 0;
}

std::uint32_t Mp3Reader::GetDuration(catalogue::DurationText* displayText) const {
  if (displayText != nullptr) catalogue::FormatDisplayDuration(DurationSeconds, *displayText);
  return DurationSeconds;
}

// Adds up the duration of every frame. Version and layer come from the first
// frame and hold for the whole file; every other field is each frame's own.
void Mp3Reader::WalkFrames() {
  std::uint64_t bitrateSum = 0;
  double seconds = 0.0;
  std::uint32_t word = 0;
  bool found = FindFrameHeader(file_, word, 0);
  while (found) {
    const FrameHeader header = DecodeFrameHeader(word);
    if (FrameCount == 0) {
      VersionCode = header.versionCode;
      Layer = header.layer;
      ProtectionBit = header.protectionBit;
    }
    const std::int32_t bitrate = LookupBitrate(VersionCode, Layer, header.bitrateIndex);
    if (bitrate > 0) bitrateSum += static_cast<std::uint32_t>(bitrate);
    // A frame without a rate of its own keeps the previous frame's; with no
    // rate at all (a reserved version, or the first frame's reserved index)
    // nothing can be measured.
    if (const std::int32_t rate = LookupSampleRate(VersionCode, header.sampleRateIndex); rate != 0) SampleRate = rate;
    if (SampleRate == 0) break;
    ChannelMode = header.channelMode;
    CopyrightBit = header.copyrightBit;
    OriginalBit = header.originalBit;
    Emphasis = header.emphasis;
    const std::int64_t length = FrameLength(VersionCode, Layer, bitrate, SampleRate, header.paddingBit);
    ++FrameCount;
    if (bitrate > 0) seconds += SecondsAt(static_cast<std::uint64_t>(length), bitrate);
    // The position is just past this header: land on the byte after the
    // frame. A free-format or bad bitrate gives a length of 4 or less, and
    // the search then resumes right after the header.
    found = FindFrameHeader(file_, word, length - 4);
  }
  if (FrameCount > 0) {
    Flags |= kDurationComputed;
    AverageBitrate = static_cast<std::uint32_t>(bitrateSum / FrameCount);
    DurationSeconds = Truncated(seconds);
  }
}

// The whole file from the first frame: its header's frame count when it has
// one, else the file's audio bytes at the mean bitrate of frames sampled
// over the file (the first frame's own bitrate when they all have it, or
// when none could be sampled).
void Mp3Reader::ExtrapolateFromFirstFrame(std::uint64_t tagsV2Length) {
  double seconds = 0.0;
  std::uint32_t word = 0;
  if (FindFrameHeader(file_, word, 0)) {
    const FrameHeader header = DecodeFrameHeader(word);
    VersionCode = header.versionCode;
    Layer = header.layer;
    const std::uint64_t frameStart = file_.Position() - 4;
    const std::uint64_t audioBytes = ExtrapolatedBytes(file_.Size(), tagsV2Length);
    std::array<std::uint8_t, kVbrHeaderBytes> frame{};
    file_.Seek(frameStart);
    seconds = VbrHeaderSeconds(std::span(frame).first(file_.Read(frame.data(), frame.size())));
    if (seconds > 0.0) {
      AverageBitrate = Truncated(static_cast<double>(audioBytes) * 8.0 / (seconds * 1000.0));
    } else if (const std::int32_t bitrate = LookupBitrate(VersionCode, Layer, header.bitrateIndex); bitrate > 0) {
      const double sampled = SampledMeanBitrate(file_, frameStart, header);
      const double kbps = sampled > 0.0 ? sampled : bitrate;
      AverageBitrate = Truncated(kbps);
      seconds = SecondsAt(audioBytes, kbps);
    }
  }
  Flags |= kDurationComputed;
  DurationSeconds = Truncated(seconds);
}

// The ID3v1 texts; a title or an artist missing there comes from the ID3v2
// tag, the only one of most files tagged today.
void Mp3Reader::ReadTagTexts() {
  Id3v1Tag tag;
  if (ReadId3v1Tag(file_, tag)) {
    StoreTagText(Title, tag.title.View());
    StoreTagText(Author, tag.artist.View());
    StoreTagText(Album, tag.album.View());
  }
  Id3v2Texts front;
  if ((Title.Empty() || Author.Empty()) && ReadId3v2Texts(file_, front)) {
    if (Title.Empty()) StoreTagText(Title, front.title.View());
    if (Author.Empty()) StoreTagText(Author, front.artist.View());
  }
}

void Mp3Reader::ApplyFallbacks(std::uint32_t trackNumber) {
  if (Author.Empty()) Author.Assign(UnknownArtistText(texts_));
  if (Title.Empty()) StoreNumberedTitle(Title, NumberedTitleFormat(texts_), trackNumber);
}

}  // namespace korvane::audio
