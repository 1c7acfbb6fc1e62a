/*
 * Keeps a doubly linked list with one remembered place, the cursor and its position, through which
 * seeking and removal work. A pick is SeekTo followed by RemoveAtCursor, and Clear is a run of
 * removals at the front. First and last are null together, exactly when the list is empty.
 */
#include "playlists/track_index_list.h"

#include <cassert>

namespace korvane::playlists {

TrackIndexList::~TrackIndexList() {
  if (count_ != 0) Clear();
}

std::uint32_t TrackIndexList::Append(std::int32_t value) {
  auto* node = new TrackIndexNode{value, last_, nullptr};
  if (last_)
    last_->next = node;
  else
    first_ = node;
  last_ = node;
  return count_++;
}

TrackIndexList& TrackIndexList::SeekTo(std::uint32_t n) {
  assert(n < count_);
  // Positions only shift after a removal, which leaves the cursor at the
  // position of the node it removed: cursorAt_ stays true.
  std::uint32_t at = 0;
  TrackIndexNode* node = first_;
  if (count_ - 1 - n < n) {
    at = count_ - 1;
    node = last_;
  }
  // The positions are unsigned, so each distance subtracts the smaller from the larger. With 10
  // nodes and n = 7, the last node is 2 steps away, but a cursor at 6 is nearer and wins.
  if (cursor_ && (cursorAt_ > n ? cursorAt_ - n : n - cursorAt_) < (at > n ? at - n : n - at)) {
    at = cursorAt_;
    node = cursor_;
  }
  for (; at < n; ++at) node = node->next;
  for (; at > n; --at) node = node->prev;
  cursor_ = node;
  cursorAt_ = n;
  return *this;
}

void TrackIndexList::RemoveAtCursor() {
  assert(cursor_ != nullptr);
  TrackIndexNode* const node = cursor_;
  if (node == first_ && node == last_) {
    first_ = last_ = cursor_ = nullptr;
  } else if (node == first_) {
    first_ = node->next;
    first_->prev = nullptr;
    cursor_ = first_;
  } else {
    TrackIndexNode* const before = node->prev;
    before->next = node->next;
    if (node == last_) {
      last_ = before;
      // cursorAt_ means nothing from here on; SeekTo tests cursor_ before using it.
      cursor_ = nullptr;
    } else {
      node->next->prev = before;
      cursor_ = node->next;
    }
  }
  --count_;
  delete node;
}

void TrackIndexList::Clear() {
  cursor_ = first_;
  cursorAt_ = 0;
  while (first_) RemoveAtCursor();
}

}  // namespace korvane::playlists
