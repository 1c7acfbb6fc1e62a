/*
 * Reads bytes and little-endian integers from a window of a file, with every integer read going
 * through Bytes, which moves the offset only after a full read.
 */
#include "audio/bounded_reader.h"

#include <array>
#include <cstddef>

namespace korvane::audio {
namespace {

template <typename T>
std::optional<T> LittleEndian(BoundedReader& reader) {
  std::array<std::uint8_t, sizeof(T)> bytes{};
  if (!reader.Bytes(bytes)) return std::nullopt;
  T value = 0;
  // Runs from the last byte to the first, so bytes 34 12 give 0x12, then 0x1234.
  for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>(value << 8 | bytes[i]);
  return value;
}

}  // namespace

bool BoundedReader::Bytes(std::span<std::uint8_t> out) {
  if (out.size() > Remaining()) return false;
  // Seeks before each read because readers of other windows can share the file and move its
  // position.
  file_.Seek(start_ + offset_);
  // The file may hold less than the window claims (a cut file, a read error).
  if (file_.Read(out.data(), out.size()) != out.size()) return false;
  offset_ += out.size();
  return true;
}

std::optional<std::uint16_t> BoundedReader::U16() { return LittleEndian<std::uint16_t>(*this); }
std::optional<std::uint32_t> BoundedReader::U32() { return LittleEndian<std::uint32_t>(*this); }
std::optional<std::uint64_t> BoundedReader::U64() { return LittleEndian<std::uint64_t>(*this); }

}  // namespace korvane::audio
