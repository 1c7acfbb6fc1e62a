// The closest fill to a target duration. From titles in the order they were
// drawn, the set whose total is closest to the target, the lower total of
// two equally close; among the sets of that total, the one that ends
// earliest in the drawn order (its last title as early as can be, then the
// one before it, and so on), so that the draw decides which one is taken.
//
// Only titles of a positive duration below twice the target can be chosen:
// any other leaves the total at least as far off as no title at all. When
// those titles add up to no more than the target, all of them are chosen.
//
// The search is exact over whole seconds while its table of sums fits the
// limits. Past them (a target of hundreds of hours over many titles), titles
// go in, in drawn order, while the total stays a reserve under the target (a
// quarter of the sums the limits allow for those titles), and the gap left
// is then filled exactly from the titles not taken. Should even that table
// not fit, which takes titles all longer than the reserve, the titles left
// go in, in drawn order, each one that brings the total closer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvane::playlists {

struct FillLimits {
  // Sums the exact table follows (0 to maxSums - 1 seconds), each a bit and
  // four bytes: 16 MiB at most, exact up to targets of 582 hours.
  std::size_t maxSums = std::size_t{1} << 22;
  // Titles times 64-bit words of the table: what bounds the time, tens of
  // milliseconds at most.
  std::uint64_t maxWork = std::uint64_t{1} << 26;
};

// The positions in `durations` (seconds, in drawn order) of the titles
// chosen, ascending; none when `target` is not positive.
std::vector<std::size_t> ClosestFill(std::span<const std::int64_t> durations, std::int32_t target,
                                     const FillLimits& limits = {});

}  // namespace korvane::playlists
