// Readers of answers that keep a bounded part of them: a peer's huge answer
// costs no more than a small one once it has been read.
#pragma once

#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::platform::dbus {

// The most bytes kept of a text read from an answer.
inline constexpr std::size_t kTextRoom = 256;

// `text` cut to at most `room` bytes, never inside a UTF-8 character.
std::string_view CutAtCharacter(std::string_view text, std::size_t room);

// The text of a property's answer (a variant holding a string), cut to
// kTextRoom bytes; empty when it holds none.
std::string ReadPropertyText(sd_bus_message* reply);

// The number of an answer that holds one unsigned 32-bit integer; 0 when
// it holds none.
std::uint32_t ReadUint32(sd_bus_message* reply);

}  // namespace korvane::platform::dbus
