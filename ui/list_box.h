// A list box with its up-down spinner, as the handset shows them: one entry
// at a time, the left and right keys step through the entries (wrapping).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace korvane::ui {

// A spinner's arrows, ‹ and › (< and > on an ASCII terminal), at the two ends
// of the one-row `row`, with a blank between each arrow and a value of
// `valueRoom` cells when the row has room for them, right beside it when
// it has room only for the arrows. Returns the cells left for the value: the
// whole row when even the arrows would leave it too few, so that a value is
// never cut for their sake.
Rect DrawSpinnerArrows(Surface& surface, const Rect& row, int valueRoom, const Style& style);

class ListBox : public Control {
 public:
  ListBox(int id, bool sorted) : Control(id), sorted_(sorted) {}

  // Adds an entry (in its sorted place when the list is sorted); returns
  // its index.
  int AddString(std::u16string_view text);
  void ResetContent();
  int Count() const { return static_cast<int>(items_.size()); }
  void SetItemData(int index, std::int32_t data);
  std::int32_t ItemData(int index) const;
  std::u16string_view ItemText(int index) const;
  // -1: no entry selected.
  int CurSel() const { return selected_; }
  void SetCurSel(int index);

  // Told when the user moves to another entry (a notifying list box).
  std::function<void()> onSelectionChange;

  void Draw(Surface& surface, bool focused) const override;
  bool OnKey(const KeyEvent& key) override;
  bool TakesFocus() const override { return Visible() && Enabled(); }

 private:
  struct Entry {
    std::u16string text;
    std::int32_t data = 0;
  };
  bool sorted_;
  std::vector<Entry> items_;
  int selected_ = -1;
};

}  // namespace korvane::ui
