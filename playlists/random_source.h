// The pseudo-random numbers of the selection makers: one unsigned 32-bit
// value per call. Tests put a fixed sequence in its place.
#pragma once

#include <cstdint>
#include <random>

namespace korvane::playlists {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual std::uint32_t Random() = 0;
};

// The program's source: a Mersenne twister seeded once from the system.
class SystemRandom final : public RandomSource {
 public:
  SystemRandom() : engine_(std::random_device{}()) {}
  explicit SystemRandom(std::uint32_t seed) : engine_(seed) {}
  std::uint32_t Random() override { return static_cast<std::uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};

}  // namespace korvane::playlists
