#include "audio/id3v2_text.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/tbytevector.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfile.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace korvane::audio {

namespace {

// Title and artist are among the first frames of nearly every tag: the rest
// of a larger one (its pictures, above all) is read only when either of
// them is not in its first bytes.
constexpr std::size_t kFirstReadBytes = 16 * 1024;

// TagLib's frame loop takes a frame header's size off the bytes left in the
// tag without checking that they hold one, so it is never given fewer: a
// smaller tag gets zero bytes after its own, which end the frames as padding
// does, and of a smaller tag cut short, whose last frame would take those
// zeros for its own bytes, nothing is read. 64 bytes still hold a frame
// header once unsynchronisation has halved them and a footer has taken 10.
constexpr std::size_t kLeastBodyBytes = 64;

// The tag's bytes as the file TagLib reads a tag from.
class TagBytes final : public TagLib::File {
 public:
  explicit TagBytes(TagLib::ByteVectorStream* stream) : File(stream) {}
  TagLib::Tag* tag() const override { return nullptr; }
  TagLib::AudioProperties* audioProperties() const override { return nullptr; }
  bool save() override { return false; }
};

// TagLib's frames, of which only the title and the artist are decoded: every
// other frame, and a compressed or encrypted one, stays bytes, with its
// format flags cleared so that TagLib does not inflate it either. zlib
// inflates without bound: a few MiB of hostile frames would take gigabytes.
// Once both are found, or after kMostFrames frames (far more than tags hold;
// a few MiB of tiny frames took over a second and 150 MiB), the next frame
// is given the size 0, which ends TagLib's walk.
class TitleAndArtistFrames final : public TagLib::ID3v2::FrameFactory {
  // TagLib names the frame header's class for its frame factories only: the
  // type comes from the function overridden here.
  template <typename Function>
  struct HeaderOf;
  template <typename Factory, typename Header>
  struct HeaderOf<bool (Factory::*)(Header*) const> {
    using Type = Header;
  };
  using FrameHeader = HeaderOf<decltype(&TitleAndArtistFrames::updateFrame)>::Type;

  static constexpr std::size_t kMostFrames = 1024;

 protected:
  bool updateFrame(FrameHeader* header) const override {
    // Gives ID3v2.2's names (TT2, TP1) their later ones.
    const bool known = FrameFactory::updateFrame(header);
    const TagLib::ByteVector id = header->frameID();
    const bool done = (title_ && artist_) || ++frames_ > kMostFrames;
    const bool wanted =
        !done && known && (id == "TIT2" || id == "TPE1") && !header->compression() && !header->encryption();
    // A header renders without flags; ID3v2.2 frames have none.
    if (!wanted && header->version() >= 3) header->setData(header->render(), header->version());
    if (done) header->setFrameSize(0);
    if (wanted) (id == "TIT2" ? title_ : artist_) = true;
    return wanted;
  }

 private:
  // TagLib gives the factory no state of its own: one factory per tag.
  mutable std::size_t frames_ = 0;
  mutable bool title_ = false;
  mutable bool artist_ = false;
};

TagLib::ByteVector Bytes(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned int>(bytes.size())};
}

// The first title and artist frames of a tag, as TagLib decoded them.
struct TextFrames {
  std::optional<TagLib::String> title;
  std::optional<TagLib::String> artist;
};

std::optional<TagLib::String> FirstText(const TagLib::ID3v2::Tag& tag, const char* id) {
  const TagLib::ID3v2::FrameList& frames = tag.frameList(id);
  if (frames.isEmpty()) return std::nullopt;
  return frames.front()->toString();
}

// The text frames among `body`, the frames of the tag whose header is `head`
// (`cut` when `body` is only their start).
TextFrames DecodeFrames(std::span<const std::uint8_t, kId3v2HeaderBytes> head, std::span<const std::uint8_t> body,
                        bool cut) {
  if (cut && body.size() < kLeastBodyBytes) return {};
  // The header TagLib reads claims the bytes that are here, not the file's
  // claim, which may be far more.
  constexpr std::size_t kSizeAt = 6;
  const std::size_t padding = kLeastBodyBytes - std::min(body.size(), kLeastBodyBytes);
  TagLib::ByteVector bytes = Bytes(head.first<kSizeAt>());
  bytes.append(TagLib::ID3v2::SynchData::fromUInt(static_cast<unsigned int>(body.size() + padding)));
  bytes.append(Bytes(body));
  bytes.append(TagLib::ByteVector(static_cast<unsigned int>(padding), '\0'));

  TagLib::ByteVectorStream stream(bytes);
  TagBytes file(&stream);
  const TitleAndArtistFrames factory;
  const TagLib::ID3v2::Tag tag(&file, 0, &factory);
  return {FirstText(tag, "TIT2"), FirstText(tag, "TPE1")};
}

void Store(const std::optional<TagLib::String>& text, TagText& out) {
  if (!text) return;
  // One unit more than the room, so that the cut sees a pair it would split.
  std::array<char16_t, TagText::Capacity + 1> units{};
  std::size_t length = 0;
  // TagLib's strings hold UTF-16 units.
  for (auto unit = text->begin(); unit != text->end() && length < units.size(); ++unit) {
    units[length++] = static_cast<char16_t>(*unit);
  }
  out.Assign({units.data(), length});
}

}  // namespace

bool DecodeId3v2Texts(std::span<const std::uint8_t> tag, Id3v2Texts& texts) {
  texts = {};
  if (tag.size() < kId3v2HeaderBytes) return false;
  const auto head = tag.first<kId3v2HeaderBytes>();
  const std::uint32_t length = Id3v2TagLength(head);
  if (length == 0) return false;
  const bool cut = tag.size() < length;
  const auto body = tag.first(std::min<std::size_t>(tag.size(), length)).subspan(kId3v2HeaderBytes);
  const TextFrames frames = DecodeFrames(head, body, cut);
  // TagLib takes a frame that runs up to 10 bytes past the bytes it is given
  // for whole. Of a tag cut short, a frame counts only when the tag cut 10
  // bytes shorter holds it too, which proves it ends inside `body`; 20 where
  // the whole tag is unsynchronised, as 20 of its bytes may decode to 10.
  constexpr std::uint8_t kUnsynchronisedFlag = 0x80;
  const bool unsynchronised = (head[5] & kUnsynchronisedFlag) != 0 && head[3] <= 3;
  const std::size_t margin = std::min<std::size_t>(body.size(), unsynchronised ? 20 : 10);
  const TextFrames whole = cut ? DecodeFrames(head, body.first(body.size() - margin), cut) : frames;
  if (whole.title) Store(frames.title, texts.title);
  if (whole.artist) Store(frames.artist, texts.artist);
  return true;
}

bool ReadId3v2Texts(AudioFile& file, Id3v2Texts& texts) {
  texts = {};
  std::vector<std::uint8_t> bytes(kId3v2HeaderBytes);
  file.Seek(0);
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  const std::uint32_t length = Id3v2TagLength(std::span(bytes).first<kId3v2HeaderBytes>());
  if (length == 0) return false;
  for (const std::size_t room : {kFirstReadBytes, kId3v2TextReadBytes}) {
    const std::size_t wanted = std::min<std::size_t>(length, room);
    if (wanted <= bytes.size()) break;  // the whole tag was read
    const std::size_t had = bytes.size();
    bytes.resize(wanted);
    bytes.resize(had + file.Read(bytes.data() + had, wanted - had));
    DecodeId3v2Texts(bytes, texts);
    if (bytes.size() < wanted || (!texts.title.Empty() && !texts.artist.Empty())) break;
  }
  return true;
}

}  // namespace korvane::audio
