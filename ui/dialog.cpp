/*
 * Builds a dialog's controls from its template, tracks which one has the focus, and scrolls the
 * layout when it is taller than the client area. The key handling here changes only the focus, the
 * scroll offset or the end flag. Layout turns focus and offset into control positions, and Draw
 * relies on the client area and scroll limit that Layout stored, so a moved focus or offset shifts
 * the controls only at the next Layout.
 */
#include "ui/dialog.h"

#include <algorithm>

#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/static_text.h"
#include "ui/template_layout.h"
#include "ui/tree_view.h"
#include "ui/ui.h"

namespace korvane::ui {
namespace {

// Each kind needs a case here, because the shared setup after the switch dereferences the result.
std::unique_ptr<Control> MakeControl(const ControlTemplate& t) {
  std::unique_ptr<Control> control;
  switch (t.kind) {
    case ControlKind::Static:
      control = std::make_unique<StaticText>(t.id, t.align);
      break;
    case ControlKind::TreeView:
      control = std::make_unique<TreeView>(t.id);
      break;
    case ControlKind::Picture:
      control = std::make_unique<Picture>(t.id);
      break;
    case ControlKind::ListBox:
      control = std::make_unique<ListBox>(t.id, (t.style & style::Sorted) != 0);
      break;
    case ControlKind::UpDown:
      control = std::make_unique<UpDown>(t.id);
      break;
    case ControlKind::Edit: {
      auto edit = std::make_unique<EditBox>(t.id, t.style, t.align);
      edit->SetNumbersOnly((t.style & style::Numbers) != 0);
      control = std::move(edit);
      break;
    }
    case ControlKind::CheckBox:
      control = std::make_unique<CheckBox>(t.id, (t.style & style::Multiline) != 0);
      break;
    case ControlKind::GroupBox:
      control = std::make_unique<GroupBox>(t.id);
      break;
  }
  control->SetText(t.text);
  // Visibility must be set before AddControl sees the control, since a hidden one is passed over
  // for the initial focus.
  control->Show((t.style & style::Hidden) == 0);
  control->Enable((t.style & style::Disabled) == 0);
  return control;
}

// Passes drawing on to `target` only inside the rows of `area`, so that
// controls scrolled partly out of the client area are cut at its edges.
class RowClip : public Surface {
 public:
  RowClip(Surface& target, const Rect& area) : target_(target), area_(area) {}
  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }
  bool Unicode() const override { return target_.Unicode(); }
  bool ShowsDim() const override { return target_.ShowsDim(); }
  void Put(int x, int y, std::u16string_view text, const Style& style) override {
    if (y >= area_.y && y < area_.y + area_.height) target_.Put(x, y, text, style);
  }
  void Fill(const Rect& area, const Style& style) override {
    // The overlap of both row ranges: with rows 2 to 6 visible, a fill of rows 0 to 3 becomes rows
    // 2 and 3. No overlap leaves bottom at or above top, and nothing is drawn.
    const int top = std::max(area.y, area_.y);
    const int bottom = std::min(area.y + area.height, area_.y + area_.height);
    if (bottom > top) target_.Fill({area.x, top, area.width, bottom - top}, style);
  }

 private:
  Surface& target_;
  Rect area_;
};

}  // namespace

Dialog::Dialog(Ui& ui, const DialogTemplate& dialogTemplate) : ui_(ui), template_(dialogTemplate) {
  for (const auto& t : template_.controls) {
    Control& control = AddControl(MakeControl(t));
    if (auto* list = dynamic_cast<ListBox*>(&control); list && (t.style & style::Notify)) {
      const int id = t.id;
      list->onSelectionChange = [this, id] { OnSelectionChange(id); };
    }
  }
}

// PostCommand and WakeAfter hand this dialog to the Ui by reference, so the Ui is told before the
// object goes.
Dialog::~Dialog() { ui_.Forget(*this); }

Control& Dialog::AddControl(std::unique_ptr<Control> control) {
  if (auto* tree = dynamic_cast<TreeView*>(control.get())) {
    const int id = tree->Id();
    tree->onKeyDown = [this, id](const KeyEvent& key) { return OnKeyNotify(id, key); };
  }
  controls_.push_back(std::move(control));
  // The first visible control that takes the focus gets it; later additions don't move it.
  if (!focus_ && controls_.back()->TakesFocus() && controls_.back()->Visible()) focus_ = controls_.back().get();
  return *controls_.back();
}

// With duplicate ids the first one added wins; an unknown id gives null.
Control* Dialog::Item(int id) const {
  for (const auto& c : controls_)
    if (c->Id() == id) return c.get();
  return nullptr;
}

void Dialog::OnCommand(std::uint32_t command) {
  if (command == IdCancel) EndDialog(IdCancel);
}

bool Dialog::OnKeyNotify(int, const KeyEvent&) { return false; }

void Dialog::OnClose() { EndDialog(IdCancel); }

void Dialog::OnUnhandledKey(const KeyEvent& key) {
  if (key.key == vk::Back) {
    SendCommand(IdCancel);
  } else if (key.key == vk::Up || key.key == vk::Down) {
    // Arrows scroll by a row only when nothing can take the focus; otherwise the scroll follows
    // the focus in FollowFocus. The limit is the one from the last Layout, so a dialog that fits
    // stays at 0.
    if (!FocusStops().empty())
      MoveFocus(key.key == vk::Down);
    else
      scroll_ = std::clamp(scroll_ + (key.key == vk::Down ? 1 : -1), 0, maxScroll_);
  }
}

// Only records the end and its result; a later call replaces the result.
void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

void Dialog::SetSoftKeyBar(SoftKeyBar bar) {
  bar_ = std::move(bar);
  hasBar_ = true;
}

// The order in which controls were added is the tab order. The list is built afresh because
// visibility can change between calls.
std::vector<Control*> Dialog::FocusStops() const {
  std::vector<Control*> stops;
  for (const auto& c : controls_)
    if (c->Visible() && c->TakesFocus()) stops.push_back(c.get());
  return stops;
}

void Dialog::MoveFocus(bool forward) {
  const std::vector<Control*> stops = FocusStops();
  if (stops.empty()) return;
  auto at = std::find(stops.begin(), stops.end(), focus_);
  // The focus is unset or its control is no longer a stop: start at the first stop, whichever the
  // direction.
  if (at == stops.end()) {
    focus_ = stops.front();
    return;
  }
  const auto index = static_cast<std::size_t>(at - stops.begin());
  // Going back adds size - 1 rather than subtracting 1, which would wrap the unsigned index below
  // zero: of three stops, back from 0 gives (0 + 2) % 3 = 2.
  focus_ = stops[(index + (forward ? 1 : stops.size() - 1)) % stops.size()];
}

void Dialog::PostCommand(std::uint32_t command) { ui_.Post(*this, command); }

void Dialog::WakeAfter(std::chrono::milliseconds delay) { ui_.WakeAfter(*this, delay); }

void Dialog::SendBackToFocus(const KeyEvent& back) {
  const KeyEvent press{vk::Back, back.text, false};  // Backspace stays Backspace
  // The focused control has first say; if it is missing, hidden or declines the key, Back cancels
  // the dialog.
  if (!focus_ || !focus_->Visible() || !focus_->OnKey(press)) OnUnhandledKey(press);
}

void Dialog::Layout(const Rect& client) {
  client_ = client;
  const auto find = [this](int id) { return Item(id); };
  maxScroll_ = std::max(0, PlaceTemplateControls(template_, find, client) - client.height);
  if (maxScroll_ == 0) {
    scroll_ = 0;
    return;
  }
  // Too tall: laid out whole a column narrower, then moved up by the scroll.
  const Rect narrower{client.x, client.y, std::max(client.width - 1, 1), client.height};
  // Measured again because the lost column, kept for the scroll arrows, can change the number of
  // rows needed. With 14 rows in a client area 10 high, the scroll limit is 4.
  const int rows = PlaceTemplateControls(template_, find, narrower);
  maxScroll_ = std::max(0, rows - client.height);
  // FollowFocus reads control bounds as unscrolled positions, so the controls are placed without
  // the offset first and shifted up only afterwards.
  PlaceTemplateControls(template_, find, {narrower.x, narrower.y, narrower.width, rows});
  FollowFocus(rows);
  if (scroll_ > 0) PlaceTemplateControls(template_, find, {narrower.x, narrower.y - scroll_, narrower.width, rows});
}

void Dialog::FollowFocus(int rows) {
  const std::vector<Control*> stops = FocusStops();
  // Without a visible focus to follow, the offset set by the arrow keys stays, lowered if the
  // limit has shrunk.
  if (stops.empty() || !focus_ || !focus_->Visible()) {
    scroll_ = std::min(scroll_, maxScroll_);
    return;
  }
  // The first and the last stop bring the labels above and below them too.
  const int top = focus_->Bounds().y - client_.y;
  // Between the end stops the offset moves just far enough to show the control: in a client area
  // 10 high, one on rows 12 and 13 has bottom 14, so an offset of 0 becomes 4, while 6 stays.
  const int bottom = std::min(top + focus_->Bounds().height, rows);
  if (focus_ == stops.front())
    scroll_ = 0;
  else if (focus_ == stops.back())
    scroll_ = maxScroll_;
  else
    scroll_ = std::clamp(scroll_, bottom - client_.height, top);
  scroll_ = std::clamp(scroll_, 0, maxScroll_);
}

void Dialog::Draw(Surface& surface) const {
  RowClip clip(surface, client_);
  // Only a scrolled layout can put controls outside the client rows, so otherwise they draw
  // straight to the surface.
  Surface& target = maxScroll_ > 0 ? static_cast<Surface&>(clip) : surface;
  for (const auto& c : controls_)
    if (c->Visible() && c->Redraws()) c->Draw(target, c.get() == focus_);
  if (maxScroll_ == 0) return;
  // Arrows in the last column say that there is more above or below.
  const int right = client_.x + client_.width - 1;
  // Both arrows show in the middle of the range, and only the lower one at offset 0.
  if (scroll_ > 0) surface.Put(right, client_.y, surface.Unicode() ? u"↑" : u"^", {});
  if (scroll_ < maxScroll_) surface.Put(right, client_.y + client_.height - 1, surface.Unicode() ? u"↓" : u"v", {});
}

}  // namespace korvane::ui
