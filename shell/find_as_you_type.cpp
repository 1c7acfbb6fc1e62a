#include "shell/find_as_you_type.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "text/search_fold.h"
#include "text/unicode.h"

namespace korvane::shell {
namespace {

// Far more than any name folds to (each unit of a name gives at most two):
// a key held down cannot make every later key slower.
constexpr std::size_t kMaxTyped = 4 * catalogue::NameChars;

// A character typed to be found: what a key types beside the keypad's and
// the edit keys, none of the controls.
bool IsSearchCharacter(const ui::KeyEvent& key) {
  return key.key == ui::vk::None && key.text >= U' ' && key.text != 0x7F;
}

// Takes the last character off `text`, both halves of a surrogate pair.
void DropLastCharacter(std::u16string& text) {
  const bool pair = text.size() >= 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF &&
                    text[text.size() - 2] >= 0xD800 && text[text.size() - 2] <= 0xDBFF;
  text.resize(text.size() - (pair ? 2 : 1));
}

}  // namespace

bool FindAsYouType::OnKey(const ui::KeyEvent& key) {
  if (key.up) return false;
  Expire();
  if (IsSearchCharacter(key)) {
    const bool starts = !active_;
    if (starts) Start();
    lastKey_ = now_();
    // A "/" that starts a search only shows it.
    if ((starts && key.text == U'/') || typed_.size() >= kMaxTyped) return true;
    text::AppendCodePoint(typed_, key.text);
    Search(from_);
    return true;
  }
  if (!active_) return false;
  if (ui::IsBackspace(key)) {
    if (typed_.empty()) {
      End();
      return true;
    }
    DropLastCharacter(typed_);
    lastKey_ = now_();
    Search(from_);
    return true;
  }
  if (key.key == ui::vk::Back) {
    End();
    return true;
  }
  if (key.key == ui::vk::Down && !typed_.empty()) {
    from_ = AfterCaret();
    lastKey_ = now_();
    Search(from_);
    return true;
  }
  End();
  return false;
}

bool FindAsYouType::Expire() {
  if (!active_ || now_() - lastKey_ < kClearAfter) return false;
  End();
  return true;
}

void FindAsYouType::End() {
  active_ = false;
  found_ = true;
  typed_.clear();
}

void FindAsYouType::TreeRebuilt() {
  End();
  index_.reset();
}

std::chrono::milliseconds FindAsYouType::TimeLeft() const {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(kClearAfter - (now_() - lastKey_));
  return std::max(left, std::chrono::milliseconds{0});
}

void FindAsYouType::Start() {
  active_ = true;
  found_ = true;
  typed_.clear();
  from_ = AfterCaret();
}

const catalogue::TreeSearchIndex& FindAsYouType::Index() {
  if (!index_) index_ = tree_.BuildSearchIndex();
  return *index_;
}

std::size_t FindAsYouType::AfterCaret() {
  const ui::TreeView& tree = tree_.Tree();
  ui::ItemHandle caret = tree.GetNextItem(ui::kNoItem, ui::TreeRelation::Caret);
  if (caret != ui::kNoItem && catalogue::ItemKindOf(tree.ItemData(caret)) == catalogue::ItemKind::AuthorLine)
    caret = tree.GetNextItem(caret, ui::TreeRelation::Parent);
  const std::size_t at = Index().IndexOf(caret);
  return at == catalogue::TreeSearchIndex::npos ? 0 : at + 1;
}

void FindAsYouType::Search(std::size_t from) {
  const std::u16string folded = text::FoldForSearch(typed_);
  found_ = true;
  if (folded.empty()) return;
  const catalogue::TreeSearchIndex& index = Index();
  const std::size_t at = index.Find(folded, from);
  if (at == catalogue::TreeSearchIndex::npos) {
    found_ = false;
    return;
  }
  ui::TreeView& tree = tree_.Tree();
  const ui::ItemHandle item = index.ItemAt(at);
  const ui::ItemHandle album = tree.GetNextItem(item, ui::TreeRelation::Parent);
  if (album != ui::kNoItem) tree.Expand(album, ui::ExpandAction::Expand);
  tree.SelectItem(item);
}

}  // namespace korvane::shell
