#include "playlists/closest_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "playlists/draw_order.h"
#include "playlists/random_source.h"
#include "playlists/track_index_list.h"

namespace korvane::playlists {
namespace {

using Durations = std::vector<std::int64_t>;
using Positions = std::vector<std::size_t>;

std::int64_t TotalOf(const Durations& durations, const Positions& chosen) {
  std::int64_t total = 0;
  for (const std::size_t p : chosen) total += durations[p];
  return total;
}

// Every subset of the titles of a positive duration: the one whose total is
// nearest the target, then the lower total, then the one whose positions,
// from the last down, come earliest.
Positions BruteForce(const Durations& durations, std::int64_t target) {
  Positions positive;
  for (std::size_t p = 0; p < durations.size(); ++p)
    if (durations[p] > 0) positive.push_back(p);
  using Key = std::tuple<std::int64_t, std::int64_t, Positions>;  // distance, total, positions from the last
  Key best{target, 0, {}};                                        // no title at all
  for (std::uint32_t mask = 1; mask < (1u << positive.size()); ++mask) {
    Positions downwards;
    std::int64_t total = 0;
    for (std::size_t i = positive.size(); i-- > 0;) {
      if ((mask >> i & 1) == 0) continue;
      downwards.push_back(positive[i]);
      total += durations[positive[i]];
    }
    best = std::min(best, Key{total > target ? total - target : target - total, total, downwards});
  }
  Positions chosen = std::get<2>(best);
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

TEST(ClosestFill, MatchesEverySubsetTriedOnSmallDraws) {
  // Small durations make many ties, between totals and between sets.
  const struct {
    std::int64_t lowest, highest;  // durations
    std::int64_t targetAtMost;
  } kinds[] = {{1, 6, 30}, {-2, 12, 40}, {0, 40, 150}, {50, 400, 1200}};
  for (const auto& kind : kinds) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
      std::mt19937 engine(seed);
      const auto count = std::uniform_int_distribution<std::size_t>(0, 12)(engine);
      Durations durations(count);
      for (auto& d : durations) d = std::uniform_int_distribution<std::int64_t>(kind.lowest, kind.highest)(engine);
      const auto target =
          static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(1, kind.targetAtMost)(engine));
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", target " << target << ", durations "
                                        << ::testing::PrintToString(durations));
      ASSERT_EQ(ClosestFill(durations, target), BruteForce(durations, target));
    }
  }
}

TEST(ClosestFill, RulesShownOnHandPickedDraws) {
  const struct {
    const char* what;
    Durations durations;
    std::int32_t target;
    Positions chosen;
  } cases[] = {
      {"under rather than over on a tie", {12, 8}, 10, {1}},
      {"under rather than over, whatever the order", {8, 12}, 10, {0}},
      {"the exact total, not the first title that fits", {6, 5, 5}, 10, {1, 2}},
      {"of two exact sets, the one that ends earliest", {6, 3, 7, 4}, 10, {1, 2}},
      {"then the one whose last but one comes earliest", {3, 2, 1, 4}, 7, {0, 3}},
      {"every title when they add up to no more", {3, 4, 2}, 10, {0, 1, 2}},
      {"a title over the target when it is nearer", {15}, 10, {0}},
      {"twice the target or more is never taken", {20, 4}, 10, {1}},
      {"durations not positive are never taken", {0, -5, 3, 0}, 3, {2}},
      {"no title nearer than none", {20, 25}, 10, {}},
      {"target not positive", {5, 10}, 0, {}},
      {"negative target", {5, 10}, -60, {}},
      {"no titles", {}, 100, {}},
      {"the largest durations a file can give", {2147483647, 2147483647}, 2147483647, {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ClosestFill(c.durations, c.target), c.chosen) << c.what;
}

TEST(ClosestFill, PastTheLimitsFillsInDrawnOrderAndThenTheGapExactly) {
  // With 64 sums the reserve is 16: the titles go in while the total stays
  // at most 84, then the gap of 17 left is filled exactly by 7 and 10.
  const Durations tens = {10, 10, 10, 10, 10, 10, 10, 10, 7, 9, 3, 10};
  const struct {
    const char* what;
    Durations durations;
    std::int32_t target;
    FillLimits limits;
    Positions chosen;
  } cases[] = {
      {"too many sums", tens, 100, {64, 1000}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
      {"too much work for that many titles", tens, 100, {1000, 12}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
      // With 16 sums the reserve is 4: 50 goes in, the gap of 10 is then too
      // small for 30, where exactly 30 + 30 would have hit 60.
      {"the gap takes no title longer than twice itself", {50, 30, 30}, 60, {16, 1000}, {0}},
      // Nothing leaves a reserve of 4 under 12 and the table for 12 does not
      // fit: each title that brings the total closer goes in.
      {"every title longer than the reserve", {20, 9, 11}, 12, {16, 1000}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Positions chosen = ClosestFill(c.durations, c.target, c.limits);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(TotalOf(c.durations, chosen), TotalOf(c.durations, c.chosen));
  }
}

TEST(ClosestFill, LargestSourcesAndTargetsStayWithinTheDefaultLimits) {
  // 65535 titles of one second to ten minutes: a target of 1000 hours is
  // past the exact table, yet the gap left is filled to the second; 9999
  // hours is more than they hold, so all of them go in.
  std::mt19937 engine(7);
  Durations durations(65535);
  for (auto& d : durations) d = std::uniform_int_distribution<std::int64_t>(1, 600)(engine);
  EXPECT_EQ(TotalOf(durations, ClosestFill(durations, 1000 * 3600)), 1000 * 3600);
  EXPECT_EQ(ClosestFill(durations, 9999 * 3600).size(), durations.size());
  // Durations as large as a file can give, with the largest target.
  const Durations huge(65535, std::numeric_limits<std::int32_t>::max() - 1);
  EXPECT_EQ(ClosestFill(huge, std::numeric_limits<std::int32_t>::max()), Positions{0});
}

TEST(DrawOrder, PicksAsTheTrackIndexListDoes) {
  for (const std::size_t count : {0u, 1u, 2u, 7u, 300u}) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      std::vector<std::int32_t> values(count);
      for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int32_t>(i * 3 + 1);
      TrackIndexList list;
      for (const auto v : values) list.Append(v);
      SystemRandom forList(seed);
      std::vector<std::int32_t> picked;
      while (list.Count() > 0) {
        picked.push_back(list.SeekTo(forList.Random() % list.Count()).Cursor()->value);
        list.RemoveAtCursor();
      }
      SystemRandom forOrder(seed);
      EXPECT_EQ(DrawOrder(values, forOrder), picked) << count << " values, seed " << seed;
      EXPECT_EQ(forOrder.Random(), forList.Random()) << "one draw per value";
    }
  }
}

}  // namespace
}  // namespace korvane::playlists
