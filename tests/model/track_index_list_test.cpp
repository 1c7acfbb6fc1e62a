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
