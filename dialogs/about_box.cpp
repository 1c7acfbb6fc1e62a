#include "dialogs/about_box.h"

#include <algorithm>
#include <string>

#include "resources/templates/templates.h"
#include "shell/front_dialog.h"
#include "ui/edit_box.h"

namespace korvane::dialogs {
namespace {

constexpr int kVersion = 1046;
constexpr int kDescription = 1012;
constexpr int kCredits = 1048;

// Passes drawing on to `target` only inside the rows of `area`, so that
// controls scrolled partly out of the client area are cut at its edges.
class RowClip : public ui::Surface {
 public:
  RowClip(ui::Surface& target, const ui::Rect& area) : target_(target), area_(area) {}
  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }
  bool Unicode() const override { return target_.Unicode(); }
  void Put(int x, int y, std::u16string_view text, const ui::Style& style) override {
    if (y >= area_.y && y < area_.y + area_.height) target_.Put(x, y, text, style);
  }
  void Fill(const ui::Rect& area, const ui::Style& style) override {
    const int top = std::max(area.y, area_.y);
    const int bottom = std::min(area.y + area.height, area_.y + area_.height);
    if (bottom > top) target_.Fill({area.x, top, area.width, bottom - top}, style);
  }

 private:
  ui::Surface& target_;
  ui::Rect area_;
};

}  // namespace

AboutBox::AboutBox(ui::Ui& ui, shell::App& app) : ui::Dialog(ui, resources::kTemplate174), app_(app) {}

bool AboutBox::OnInit() {
  if (!shell::OpenInFront(*this, app_, 175)) return false;
  SetTitle(std::u16string(app_.texts.Text(50025)));
  Item(kVersion)->SetText(app_.texts.Text(50030));
  for (const auto& [id, text] : {std::pair{kDescription, 50029u}, std::pair{kCredits, 50031u}}) {
    auto& box = *ItemAs<ui::EditBox>(id);
    box.SetReadOnly(true);
    box.SetText(app_.texts.Text(text));
  }
  return true;
}

void AboutBox::OnCommand(std::uint32_t command) {
  if (command == ui::IdOk || command == ui::IdCancel) EndDialog(static_cast<int>(command));
}

void AboutBox::OnUnhandledKey(const ui::KeyEvent& key) {
  if (key.key == ui::vk::Up || key.key == ui::vk::Down) {
    scroll_ = std::clamp(scroll_ + (key.key == ui::vk::Down ? 1 : -1), 0, maxScroll_);
    return;
  }
  ui::Dialog::OnUnhandledKey(key);
}

void AboutBox::Layout(const ui::Rect& client) {
  client_ = client;
  maxScroll_ = std::max(0, ui::UnitsToRows(Template().height) - client.height);
  scroll_ = std::min(scroll_, maxScroll_);
  // Laid out over the template's whole height, moved up by the scroll; Draw
  // cuts what lies off the screen.
  ui::Dialog::Layout({client.x, client.y - scroll_, client.width, std::max(client.height + maxScroll_, 1)});
}

void AboutBox::Draw(ui::Surface& surface) const {
  RowClip clip(surface, client_);
  ui::Dialog::Draw(clip);
  // Arrows at the right edge say that there is more above or below.
  const int right = client_.x + client_.width - 1;
  if (scroll_ > 0) surface.Put(right, client_.y, surface.Unicode() ? u"↑" : u"^", {});
  if (scroll_ < maxScroll_) surface.Put(right, client_.y + client_.height - 1, surface.Unicode() ? u"↓" : u"v", {});
}

}  // namespace korvane::dialogs
