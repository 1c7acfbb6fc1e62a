/*
 * Defines the card's contents in one constant table and derives paths, file bytes and album
 * membership from it. The generator walks the table twice, once to write each file and once to
 * read it back, and both passes build the path with TrackPath, so they agree on where a file lies.
 * Albums hold no track list of their own: HoldsTrack works out membership from a track's folder or
 * its selection mark. A new row therefore reaches the right playlists by itself, in table order.
 */
#include "app/demo_card/demo_content.h"

#include <array>

#include "audio/mpeg_header.h"
#include "resources/texts.h"

namespace korvane::demo_card {
namespace {

using audio::kMpeg1;
constexpr std::int32_t kMpeg2 = 2;
// Names for the last field of Mp3Format, so that the rows below need no bare true or false.
constexpr bool kMono = true, kStereo = false;
constexpr bool kInSelection = true;

// Low bitrates keep the card small: about 4 MB for 17 minutes of audio.
const std::array kTracks = {
    // Generated from a folder of MPEG-1 files: several rates, one title too
    // long for the tree, one file without a tag.
    DemoTrack{u"Korvane 01", u"01 Sunrise.mp3", u"Sunrise", u"Mira Okonde", 95, Mp3Format{kMpeg1, 32, 44100, kStereo},
              kInSelection},
    DemoTrack{u"Korvane 01", u"02 Café au lait.mp3", u"Café au lait", u"Les Matins Clairs", 62,
              Mp3Format{kMpeg1, 40, 48000, kStereo}},
    DemoTrack{u"Korvane 01", u"03 Harbour Walk.mp3", u"Walking Along the Old Harbour", u"Mira Okonde", 183,
              Mp3Format{kMpeg1, 32, 32000, kMono}, kInSelection},
    DemoTrack{u"Korvane 01", u"04 Untitled.mp3", u"", u"", 24, Mp3Format{kMpeg1, 48, 44100, kMono}},
    // MPEG-2 files and WMA files together, MP3 first as generation lists them.
    DemoTrack{u"Jazz", u"Blue Hour.mp3", u"Blue Hour", u"Trio Nordvind", 40, Mp3Format{kMpeg2, 64, 22050, kStereo}},
    DemoTrack{u"Jazz", u"Rain & Smoke.mp3", u"Rain & Smoke", u"Trio Nordvind", 32, Mp3Format{kMpeg2, 64, 24000, kMono}},
    DemoTrack{u"Jazz", u"Chœur du soir.wma", u"Chœur du soir", u"Ensemble Vespéral", 120,
              WmaFormat{2, 22050, 20000, 2500}, kInSelection},
    DemoTrack{u"Jazz", u"Night Train.wma", u"Night Train", u"Zoë Quintana", 95, WmaFormat{1, 16000, 16000, 2000}},
    // Its playlist gives no durations: Korvane estimates them when loading.
    DemoTrack{u"Classique", u"01 Prélude.mp3", u"Prélude en ré", u"Hélène Marchetti", 150,
              Mp3Format{kMpeg1, 32, 32000, kMono}},
    DemoTrack{u"Classique", u"02 Menuet.mp3", u"Menuet à la française", u"Orchestre Sélène", 128,
              Mp3Format{kMpeg1, 32, 44100, kStereo}},
    DemoTrack{u"Classique", u"03 Nocturne.mp3", u"Nocturne n°2", u"Hélène Marchetti", 45,
              Mp3Format{kMpeg1, 56, 48000, kStereo}},
    // Loose at the root, for album generation to gather into a folder.
    DemoTrack{u"", u"Field Recording.mp3", u"Field Recording", u"Mira Okonde", 20, Mp3Format{kMpeg1, 32, 32000, kMono}},
    DemoTrack{u"", u"Voice Memo.mp3", u"Voice Memo", u"Zoë Quintana", 12, Mp3Format{kMpeg2, 64, 22050, kMono}},
};

std::u16string Text(resources::Texts& texts, std::uint32_t id) { return std::u16string(texts.Text(id)); }

}  // namespace

// The span looks into a constant array that lives as long as the program, so pointers to its
// elements, such as ReadTrack::track, stay valid.
std::span<const DemoTrack> DemoTracks() { return kTracks; }

std::u16string TrackPath(std::u16string_view root, const DemoTrack& track) {
  std::u16string path{root};
  // A loose track adds no folder part, which avoids a double slash: with root "/card" the paths
  // are "/card/Jazz/Blue Hour.mp3" and "/card/Voice Memo.mp3".
  if (!track.folder.empty()) path.append(u"/").append(track.folder);
  return path.append(u"/").append(track.file);
}

std::string TrackFileBytes(const DemoTrack& track) {
  if (const auto* wma = std::get_if<WmaFormat>(&track.format))
    return WmaFileBytes(*wma, track.seconds, track.title, track.author);
  std::optional<Id3v1Texts> tag;
  // An empty title alone decides that there is no tag, whatever the author says. The folder name
  // doubles as the tag's album, so title, author and folder of an MP3 row must each fit 30 ISO
  // 8859-1 characters. WMA rows are free of that limit and may use letters such as "œ".
  if (!track.title.empty()) tag = Id3v1Texts{track.title, track.author, track.folder};
  return Mp3FileBytes(std::get<Mp3Format>(track.format), track.seconds, tag);
}

std::vector<DemoAlbum> DemoAlbums(resources::Texts& texts) {
  constexpr std::uint32_t kMySelectionName = 40035, kMySelectionFile = 40051;
  // The selection's file name and title are looked up here, so the language of `texts` must be set
  // before the call; the other albums have fixed names.
  return {
      {u"Korvane 01", u"Morning Songs", false, u"Korvane 01", EntryForm::Inspected},
      {u"Jazz", u"Late Jazz", false, u"Jazz", EntryForm::Inspected},
      {u"Classique", u"Classique", false, u"Classique", EntryForm::TitleNoDuration},
      {Text(texts, kMySelectionFile), Text(texts, kMySelectionName), true, std::nullopt, EntryForm::Title},
  };
}

bool HoldsTrack(const DemoAlbum& album, const DemoTrack& track) {
  // Without a folder only inSelection counts, and with one it is ignored: "Sunrise" belongs to
  // both "Morning Songs" and the selection. The two loose tracks have an empty folder and no mark,
  // so none of the albums above holds them.
  return album.folder ? *album.folder == track.folder : track.inSelection;
}

}  // namespace korvane::demo_card
