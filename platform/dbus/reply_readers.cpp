/*
 * Copies texts and numbers out of bus answers; a failed read gives an empty text or 0.
 */
#include "platform/dbus/reply_readers.h"

#include <cstring>

namespace korvane::platform::dbus {

std::string_view CutAtCharacter(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text;
  // Steps back while the first byte left out continues a character: "abé" with room 3 would split
  // the two bytes of "é", so the cut moves to 2.
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string ReadPropertyText(sd_bus_message* reply) {
  const char* text = nullptr;
  if (sd_bus_message_read(reply, "v", "s", &text) <= 0 || text == nullptr) return {};
  // One byte past the room tells whether the cut falls inside a character.
  return std::string(CutAtCharacter(std::string_view(text, strnlen(text, kTextRoom + 1)), kTextRoom));
}

std::uint32_t ReadUint32(sd_bus_message* reply) {
  std::uint32_t value = 0;
  return sd_bus_message_read_basic(reply, SD_BUS_TYPE_UINT32, &value) > 0 ? value : 0;
}

}  // namespace korvane::platform::dbus
