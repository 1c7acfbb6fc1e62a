#include "playlists/draw_order.h"

#include <bit>
#include <cstddef>

namespace korvane::playlists {

std::vector<std::int32_t> DrawOrder(std::span<const std::int32_t> values, RandomSource& random) {
  const std::size_t n = values.size();
  // A Fenwick tree over positions 1..n: left[i] counts the positions not yet
  // taken in (i - lowbit(i), i].
  std::vector<std::uint32_t> left(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    left[i] += 1;
    if (const std::size_t up = i + (i & (~i + 1)); up <= n) left[up] += left[i];
  }
  const std::size_t top = std::bit_floor(n);
  std::vector<std::int32_t> drawn;
  drawn.reserve(n);
  for (auto count = static_cast<std::uint32_t>(n); count > 0; --count) {
    std::uint32_t rank = random.Random() % count;
    // The last position whose count of untaken positions up to it is at most
    // `rank`; the one after it is the position of that rank.
    std::size_t at = 0;
    for (std::size_t step = top; step != 0; step >>= 1) {
      if (at + step <= n && left[at + step] <= rank) {
        at += step;
        rank -= left[at];
      }
    }
    drawn.push_back(values[at]);
    for (std::size_t i = at + 1; i <= n; i += i & (~i + 1)) left[i] -= 1;
  }
  return drawn;
}

}  // namespace korvane::playlists
