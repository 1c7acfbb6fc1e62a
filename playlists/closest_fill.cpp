#include "playlists/closest_fill.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <numeric>

namespace korvane::playlists {
namespace {

using Positions = std::vector<std::size_t>;

// The titles of `from` that can bring a total closer to `target`.
Positions Usable(std::span<const std::int64_t> durations, const Positions& from, std::int64_t target) {
  Positions usable;
  for (const std::size_t p : from)
    if (durations[p] > 0 && durations[p] < 2 * target) usable.push_back(p);
  return usable;
}

std::int64_t Total(std::span<const std::int64_t> durations, const Positions& titles) {
  std::int64_t total = 0;
  for (const std::size_t p : titles) total += durations[p];
  return total;
}

// The most sums an exact table may follow for `count` titles.
std::uint64_t SumsAllowed(std::size_t count, const FillLimits& limits) {
  const std::uint64_t words = limits.maxWork / std::max<std::size_t>(count, 1);
  return std::min<std::uint64_t>(limits.maxSums, words > UINT64_MAX / 64 ? UINT64_MAX : words * 64);
}

// The sums an exact table needs: none above the total, none at twice the
// target or above (no better than no title at all).
std::int64_t SumsNeeded(std::int64_t total, std::int64_t target) { return std::min(total, 2 * target - 1) + 1; }

// Whether `titles` (all usable) can be settled exactly within the limits.
bool FitsExactly(std::span<const std::int64_t> durations, const Positions& titles, std::int64_t target,
                 const FillLimits& limits) {
  const std::int64_t total = Total(durations, titles);
  return total <= target || static_cast<std::uint64_t>(SumsNeeded(total, target)) <= SumsAllowed(titles.size(), limits);
}

// The reachable sums, one bit each, and for each sum the title that first
// reached it: following those back from a sum gives the set that reaches it
// ending earliest in the drawn order, as each title is tried in that order.
class SumTable {
 public:
  explicit SumTable(std::size_t sums) : reached_((sums + 63) / 64, 0), by_(sums, 0), last_(sums - 1) {
    reached_[0] = 1;  // the empty set
  }

  bool Has(std::size_t sum) const { return sum <= last_ && (reached_[sum / 64] >> (sum % 64) & 1) != 0; }

  // Every sum reached so far plus `duration` (1 to the last sum) is reached,
  // those for the first time by title `title`. The words go from the top
  // down, so that each one reads the sums as they were before this title.
  void Add(std::size_t duration, std::uint32_t title) {
    const std::size_t top = std::min(top_ + duration, last_);
    const std::size_t q = duration / 64;
    const unsigned r = duration % 64;
    for (std::size_t w = top / 64 + 1; w-- > q;) {
      std::uint64_t shifted = reached_[w - q] << r;
      if (r != 0 && w > q) shifted |= reached_[w - q - 1] >> (64 - r);
      std::uint64_t fresh = shifted & ~reached_[w];
      if (w == top / 64 && top % 64 != 63) fresh &= (std::uint64_t{1} << (top % 64 + 1)) - 1;
      reached_[w] |= fresh;
      for (; fresh != 0; fresh &= fresh - 1) by_[w * 64 + static_cast<std::size_t>(std::countr_zero(fresh))] = title;
    }
    top_ = top;
  }

  std::uint32_t By(std::size_t sum) const { return by_[sum]; }

 private:
  std::vector<std::uint64_t> reached_;
  std::vector<std::uint32_t> by_;
  std::size_t last_;
  std::size_t top_ = 0;  // the highest sum reached
};

// The exact fill of `titles` (usable, in drawn order) towards `target`.
Positions FillExactly(std::span<const std::int64_t> durations, const Positions& titles, std::int64_t target) {
  const std::int64_t total = Total(durations, titles);
  if (total <= target) return titles;
  SumTable table(static_cast<std::size_t>(SumsNeeded(total, target)));
  const auto goal = static_cast<std::size_t>(target);
  // Once the target itself is reached, no later title can do better.
  for (std::uint32_t k = 0; k < titles.size() && !table.Has(goal); ++k)
    table.Add(static_cast<std::size_t>(durations[titles[k]]), k);
  // The nearest sum reached, the lower of two as near; 0 always is.
  std::size_t best = 0;
  for (std::size_t gap = 0;; ++gap) {
    if (table.Has(goal - gap)) {
      best = goal - gap;
      break;
    }
    if (table.Has(goal + gap)) {
      best = goal + gap;
      break;
    }
  }
  Positions chosen;
  for (std::size_t sum = best; sum != 0;) {
    const std::size_t p = titles[table.By(sum)];
    chosen.push_back(p);
    sum -= static_cast<std::size_t>(durations[p]);
  }
  return chosen;
}

// Each title of `titles`, in order, that brings the total closer to `target`.
Positions FillCloser(std::span<const std::int64_t> durations, const Positions& titles, std::int64_t target) {
  Positions chosen;
  std::int64_t sum = 0;
  for (const std::size_t p : titles) {
    if (std::llabs(sum + durations[p] - target) < std::llabs(target - sum)) {
      chosen.push_back(p);
      sum += durations[p];
    }
  }
  return chosen;
}

}  // namespace

std::vector<std::size_t> ClosestFill(std::span<const std::int64_t> durations, std::int32_t target,
                                     const FillLimits& limits) {
  Positions chosen;
  if (target <= 0) return chosen;
  Positions all(durations.size());
  std::iota(all.begin(), all.end(), std::size_t{0});
  Positions titles = Usable(durations, all, target);
  std::int64_t goal = target;
  if (!FitsExactly(durations, titles, goal, limits)) {
    const auto reserve = static_cast<std::int64_t>(SumsAllowed(titles.size(), limits) / 4);
    Positions rest;
    std::int64_t sum = 0;
    for (const std::size_t p : titles) {
      if (sum + durations[p] <= goal - reserve) {
        chosen.push_back(p);
        sum += durations[p];
      } else {
        rest.push_back(p);
      }
    }
    goal -= sum;
    titles = Usable(durations, rest, goal);
  }
  const Positions last = FitsExactly(durations, titles, goal, limits) ? FillExactly(durations, titles, goal)
                                                                      : FillCloser(durations, titles, goal);
  chosen.insert(chosen.end(), last.begin(), last.end());
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

}  // namespace korvane::playlists
