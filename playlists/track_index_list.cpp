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
  cursor_ = first_;
  for (; n > 0; --n) cursor_ = cursor_->next;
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
  while (first_) RemoveAtCursor();
}

}  // namespace korvane::playlists
