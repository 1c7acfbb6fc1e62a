// The working list from which selection and random playlists are written:
// title rows in the order they were gathered, and a cursor. Random picking
// seeks the k-th node, writes its title and removes the node, so no title
// is picked twice; ordered saving walks the nodes from the first.
//
// Positions count from 0. After a removal the cursor rests on the node that
// followed the removed one, or on none when the removed node was the last;
// Clear relies on that to empty the list from its front.
#pragma once

#include <cstdint>

namespace korvane::playlists {

struct TrackIndexNode {
  std::int32_t value;    // a row of the title table
  TrackIndexNode* prev;  // none for the first node
  TrackIndexNode* next;  // none for the last node
};

// Owns its nodes, one allocation each. The lists are at most as long as the
// title table (its capacity, at most 65535 rows), so running out of memory
// here ends the program like any other failed allocation.
class TrackIndexList {
 public:
  TrackIndexList() = default;
  virtual ~TrackIndexList();
  TrackIndexList(const TrackIndexList&) = delete;
  TrackIndexList& operator=(const TrackIndexList&) = delete;

  // Adds a last node; returns its position (the count before the call).
  // The cursor does not move.
  std::uint32_t Append(std::int32_t value);

  // Puts the cursor on the node at position n; the caller ensures n < Count().
  // It walks from the nearest of the first node, the last and the cursor, so
  // that picking every title of a large table in turn stays affordable.
  TrackIndexList& SeekTo(std::uint32_t n);

  // Unlinks and frees the node under the cursor, which the caller ensures is
  // on a node; the cursor moves to the following node, or to none.
  void RemoveAtCursor();

  // Removes every node; the cursor becomes none.
  void Clear();

  const TrackIndexNode* First() const { return first_; }
  const TrackIndexNode* Last() const { return last_; }
  const TrackIndexNode* Cursor() const { return cursor_; }
  std::uint32_t Count() const { return count_; }

 private:
  TrackIndexNode* first_ = nullptr;
  TrackIndexNode* last_ = nullptr;
  TrackIndexNode* cursor_ = nullptr;
  std::uint32_t cursorAt_ = 0;  // the cursor's position, while it is on a node
  std::uint32_t count_ = 0;
};

}  // namespace korvane::playlists
