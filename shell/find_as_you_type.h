// Finding in the catalogue tree by typing: the letters, blanks and
// punctuation typed move the caret to the next album or title whose name or
// artist holds them, whatever their case and accents, and open the album of
// a title found. The digits, star and pound stay the keypad's; what was
// typed clears two seconds after the last key.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/catalogue_tree.h"
#include "ui/keys.h"

namespace korvane::shell {

class FindAsYouType {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  // What was typed clears after this long without a key.
  static constexpr std::chrono::milliseconds kClearAfter{2000};

  FindAsYouType(catalogue::CatalogueTree& tree, Now now) : tree_(tree), now_(std::move(now)) {}

  // Takes a key press in the tree when it belongs to the search: a
  // character to find ("/" also starts an empty search when none shows),
  // and while a search shows, Backspace (takes a character back; on an
  // empty text it ends the search), Back (ends it) and Down (the next
  // match, round the end). Any other key ends the search and is left to
  // the tree and the keypad.
  bool OnKey(const ui::KeyEvent& key);
  // Ends the search once kClearAfter has passed since its last key; says
  // whether it did.
  bool Expire();
  void End();
  // The tree was built again: the search ends, and the next one compares
  // the new items.
  void TreeRebuilt();

  bool Active() const { return active_; }
  std::u16string_view Typed() const { return typed_; }
  // False when no album or title holds what was typed; the caret has then
  // stayed where it was.
  bool Found() const { return found_; }
  // Until the text clears.
  std::chrono::milliseconds TimeLeft() const;

 private:
  void Start();
  // Moves the caret to the first item from place `from` on that holds the
  // text typed.
  void Search(std::size_t from);
  // The place after the caret's album or title (a caret on an author line
  // stands for its title).
  std::size_t AfterCaret();
  const catalogue::TreeSearchIndex& Index();

  catalogue::CatalogueTree& tree_;
  Now now_;
  std::optional<catalogue::TreeSearchIndex> index_;
  bool active_ = false;
  bool found_ = true;
  std::u16string typed_;
  std::size_t from_ = 0;  // where this search looks first
  Clock::time_point lastKey_{};
};

}  // namespace korvane::shell
