#include "playlists/track_index_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane::playlists {
namespace {

// The values from first to last, checking every prev link and the count on
// the way, so a broken link fails here rather than as a crash later.
std::vector<std::int32_t> Values(const TrackIndexList& list) {
  std::vector<std::int32_t> values;
  const TrackIndexNode* before = nullptr;
  for (const TrackIndexNode* node = list.First(); node; node = node->next) {
    EXPECT_EQ(node->prev, before);
    values.push_back(node->value);
    before = node;
  }
  EXPECT_EQ(list.Last(), before);
  EXPECT_EQ(list.Count(), values.size());
  return values;
}

void Fill(TrackIndexList& list, const std::vector<std::int32_t>& values) {
  for (const auto v : values) list.Append(v);
}

TEST(TrackIndexList, AppendToEmptyMakesFirstAndLastAndLeavesCursorNone) {
  TrackIndexList list;
  EXPECT_EQ(list.Append(7), 0u);
  EXPECT_EQ(list.First(), list.Last());
  EXPECT_EQ(list.First()->value, 7);
  EXPECT_EQ(list.Cursor(), nullptr);
  EXPECT_EQ(Values(list), std::vector<std::int32_t>{7});
}

TEST(TrackIndexList, RemovalLeavesCursorOnFollowingNodeOrNone) {
  const struct {
    std::vector<std::int32_t> before;
    std::uint32_t position;
    std::vector<std::int32_t> after;
    std::optional<std::int32_t> cursor;  // none: no node under the cursor
  } cases[] = {
      {{7, 3, 9}, 0, {3, 9}, 3},   // first: its successor becomes first
      {{7, 3, 9}, 1, {7, 9}, 9},   // middle: relinked around it
      {{7, 3, 9}, 2, {7, 3}, {}},  // last: its predecessor becomes last
      {{5}, 0, {}, {}},            // the only node: the list is empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << " of " << c.before.size());
    TrackIndexList list;
    Fill(list, c.before);
    EXPECT_EQ(list.SeekTo(c.position).Cursor()->value, c.before[c.position]);
    list.RemoveAtCursor();
    EXPECT_EQ(Values(list), c.after);
    if (c.cursor) {
      ASSERT_NE(list.Cursor(), nullptr);
      EXPECT_EQ(list.Cursor()->value, *c.cursor);
    } else {
      EXPECT_EQ(list.Cursor(), nullptr);
    }
  }
}

// Seeks reach the node at their position whichever end or cursor they walk
// from: forwards and backwards from the cursor, from either end, across
// removals that shift the positions after the cursor.
TEST(TrackIndexList, SeekFindsThePositionFromAnyStartingPoint) {
  TrackIndexList list;
  std::vector<std::int32_t> model;
  for (std::int32_t v = 0; v < 12; ++v) {
    list.Append(v * 10);
    model.push_back(v * 10);
  }
  const struct {
    std::uint32_t seek;
    bool remove;
  } steps[] = {
      {7, false}, {6, false}, {8, false}, {0, false}, {11, false}, {10, true}, {10, false}, {3, true},
      {3, false}, {9, true},  {4, false}, {5, true},  {0, true},   {0, false}, {6, false},  {1, false},
      {6, true},  {2, false}, {4, false}, {0, false}, {3, true},   {2, true},  {1, true},   {0, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.seek);
    ASSERT_LT(step.seek, model.size());
    list.SeekTo(step.seek);
    ASSERT_NE(list.Cursor(), nullptr);
    EXPECT_EQ(list.Cursor()->value, model[step.seek]);
    if (step.remove) {
      list.RemoveAtCursor();
      model.erase(model.begin() + step.seek);
    }
    EXPECT_EQ(Values(list), model);
  }
}

TEST(TrackIndexList, ClearEmptiesAndAppendCountsFromZeroAgain) {
  TrackIndexList list;
  list.Clear();  // on an empty list: nothing to do
  EXPECT_EQ(list.Count(), 0u);
  Fill(list, {4, 8, 15});
  list.SeekTo(1);
  list.Clear();
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Cursor(), nullptr);
  EXPECT_EQ(Values(list), std::vector<std::int32_t>{});
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(list.Append(16), i);
}

}  // namespace
}  // namespace korvane::playlists
